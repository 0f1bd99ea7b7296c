#include "platform/db/drivers/FbCommon.h"

#include "platform/db/drivers/DbDriver.h"

#include <cstring>

using namespace Firebird;

namespace DbDriver {

IMaster *Master() {
  static IMaster *const M = fb_get_master_interface();
  return M;
}

QString FbStatusText(const IStatus *AStatus) {
  char Buffer[4096] = {};
  Master()->getUtilInterface()->formatStatus(Buffer, sizeof Buffer - 1,
                                             const_cast<IStatus *>(AStatus));
  return QString::fromUtf8(Buffer, static_cast<qsizetype>(strnlen(Buffer, sizeof Buffer)))
      .trimmed();
}

bool FbStatusSaysConnectionLost(const IStatus *AStatus) {
  const intptr_t *V = const_cast<IStatus *>(AStatus)->getErrors();
  while (V && V[0] != isc_arg_end) {
    if (V[0] == isc_arg_gds) {
      switch (V[1]) {
      case isc_network_error:
      case isc_net_read_err:
      case isc_net_write_err:
      case isc_lost_db_connection:
      case isc_conn_lost:
      case isc_shutdown:
      case isc_att_shutdown:
        return true;
      default:
        break;
      }
    }
    V += V[0] == isc_arg_cstring ? 3 : 2;
  }
  return false;
}

void FbRaise(const IStatus *AStatus) {
  const intptr_t *V = const_cast<IStatus *>(AStatus)->getErrors();
  const int Code = (V[0] == isc_arg_gds) ? static_cast<int>(V[1]) : 0;
  throw EDbEngineError(FbStatusText(AStatus), Code, static_cast<int>(isc_sqlcode(V)),
                       FbStatusSaysConnectionLost(AStatus));
}

} // namespace DbDriver

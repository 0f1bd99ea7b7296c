// The online reservation channel's state in the hotel database.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Exceptions.h"

bool TD_Genel::GetOnlineRzvDurumu() {
  // The channel is set up when its trigger exists; a query that fails (another kind of
  // database, no connection) counts as no channel.
  try {
    if (!Ana_DB || !Ana_DB->Connected())
      return false;
    TDkAdQuery Q(nullptr);
    Q.SetConnection(Ana_DB);
    Q.SetTransaction(Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :P1"));
    Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("OTEL_REZERVASYON_ONLRZV"));
    Q.Open();
    const bool Var = Q.Fields().Fields(0)->AsInteger() > 0;
    Q.Close();
    return Var;
  } catch (const Exception &) {
    return false;
  }
}

#include "platform/rtl/SysErrors.h"

#include <QFileDevice>

#include <cerrno>

QString SysErrorCause(int AErrno) {
  switch (AErrno) {
  case ENOSPC:
  case EDQUOT:
    return QStringLiteral("Diskte yer kalmadı; dosya yazılamadı.");
  case EFBIG:
    return QStringLiteral("Dosya, izin verilen en büyük boyuta ulaştı; dosya yazılamadı.");
  default:
    return QString();
  }
}

QString WithCause(const QString &ACause, const QString &ADetail) {
  if (ACause.isEmpty())
    return ADetail;
  if (ADetail.isEmpty())
    return ACause;
  return ACause + QStringLiteral("\r\n") + ADetail;
}

QString FileErrorText(const QFileDevice &AFile) {
  const QString Detail = AFile.errorString();
  for (const int E : {ENOSPC, EDQUOT, EFBIG})
    if (Detail == qt_error_string(E))
      return WithCause(SysErrorCause(E), Detail);
  return Detail;
}

/*
 * Turns system error numbers into Turkish sentences, joins them with the system's own text, and
 * writes a whole byte array through a QSaveFile. WriteAndCommit loops over short writes and asks
 * FileErrorText for the reason when the data did not get through. An empty result means success.
 */
#include "platform/rtl/SysErrors.h"

#include <QFileDevice>
#include <QSaveFile>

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

QString WriteAndCommit(QSaveFile &AFile, const QByteArray &AData) {
  qint64 Done = 0;
  while (Done < AData.size()) {
    const qint64 N = AFile.write(AData.constData() + Done, AData.size() - Done);
    if (N <= 0)
      break;
    Done += N;
  }
  if (Done < AData.size()) {
    // The commit forgets the text of the failed write: it is taken first.
    const QString Text = AFile.error() != QFileDevice::NoError ? FileErrorText(AFile)
                                                                : QStringLiteral("Dosya sonuna kadar yazılamadı.");
    AFile.cancelWriting();
    // After cancelWriting the commit only discards the temporary file, so the target keeps its
    // former content.
    AFile.commit();
    return Text;
  }
  if (!AFile.commit())
    return FileErrorText(AFile);
  return QString();
}

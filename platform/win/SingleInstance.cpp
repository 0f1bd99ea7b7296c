#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString LockFolder() {
  QString Dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (Dir.isEmpty())
    Dir = QDir::tempPath();
  QDir().mkpath(Dir);
  return Dir;
}

QString SafeName(const QString &AName) {
  QString R;
  for (const QChar C : AName)
    R += (C.isLetterOrNumber() || C == QLatin1Char('-') || C == QLatin1Char('.')) ? C : QLatin1Char('_');
  return R;
}

} // namespace

TNamedLock::TNamedLock(const QString &AName)
    : FFileName(LockFolder() + QLatin1Char('/') + SafeName(AName) + QStringLiteral(".lock")) {
  // The system's lock goes with the process that holds it: a file left by one that no
  // longer runs is nobody's. The file is never removed, so that every process locks the
  // same one.
  FFile = ::open(QFile::encodeName(FFileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FFile >= 0 && ::flock(FFile, LOCK_EX | LOCK_NB) == 0) {
    FAcquired = true;
  } else if (FFile >= 0) {
    ::close(FFile);
    FFile = -1;
  }
}

TNamedLock::~TNamedLock() {
  if (FFile >= 0)
    ::close(FFile);
}

#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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
    : FFileName(LockFolder() + QLatin1Char('/') + SafeName(AName) + QStringLiteral(".lock")),
      FLock(std::make_unique<QLockFile>(FFileName)) {
  // A lock file left by a process that no longer runs is stale at once.
  FLock->setStaleLockTime(0);
  FAcquired = FLock->tryLock(0);
}

TNamedLock::~TNamedLock() {
  if (FAcquired)
    FLock->unlock();
}

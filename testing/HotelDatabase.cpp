/*
 * Gives each test its own writable copy of a master database, so that changes never reach the
 * master. The requested kind goes to Master, which finds or builds the file and remembers its
 * path, and CopyTo then places the copy in the test's home folder. A missing cache folder or a
 * failed copy raises std::runtime_error.
 */
#include "testing/HotelDatabase.h"

#include "testing/TestDatabases.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

namespace Testing {

namespace {

#ifndef MISAFIRA_FB_PACK
#error "MISAFIRA_FB_PACK names the built procedure pack (set in tools/CMakeLists.txt)"
#endif

// The masters the build made for the whole test run; a program started outside the build
// (or with its masters missing) makes its own once, in a cache folder of its own.
QString PrebuiltMaster(TMasterKind AKind) {
  // The environment variable wins over the compiled-in folder. The check is per kind: one absent
  // file yields an empty path for that kind alone.
  QString Folder = qEnvironmentVariable("MISAFIRA_TEST_DATABASES");
#ifdef MISAFIRA_TEST_DATABASES_DIR
  if (Folder.isEmpty())
    Folder = Testing::BuildPath(MISAFIRA_TEST_DATABASES_DIR);
#endif
  if (Folder.isEmpty())
    return QString();
  const QString Path = Folder + QLatin1Char('/') + MasterFileName(AKind);
  return QFileInfo(Path).isFile() ? Path : QString();
}

// Created on first use and removed at normal exit, so a run that finds its masters makes no
// folder.
QTemporaryDir &CacheDir() {
  static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/misafira-dbcache-XXXXXX"));
  return Dir;
}

QString Master(TMasterKind AKind) {
  static std::map<TMasterKind, QString> Made;
  if (auto It = Made.find(AKind); It != Made.end())
    return It->second;
  QString Path = PrebuiltMaster(AKind);
  if (Path.isEmpty()) {
    if (!CacheDir().isValid())
      throw std::runtime_error("no cache folder for the test databases");
    Path = CacheDir().path() + QLatin1Char('/') + MasterFileName(AKind);
    MakeMaster(AKind, Path, ProcedurePackPath(), CacheDir().path());
  }
  // Recorded last: an exception above leaves no entry, and the next call tries again.
  Made[AKind] = Path;
  return Path;
}

QString CopyTo(const QString &AMaster, const QString &AFileName) {
  const QString Target = Home() + AFileName;
  // QFile::copy refuses to overwrite, so a repeated name needs this and starts fresh.
  QFile::remove(Target);
  if (!QFile::copy(AMaster, Target))
    throw std::runtime_error(("cannot copy the test database to " + Target).toStdString());
  // The copy inherits the master's permissions, which may be read-only.
  QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
  return Target;
}

} // namespace

QString HotelDatabase(THotelDbLevel ALevel, const QString &AFileName) {
  return CopyTo(Master(ALevel == THotelDbLevel::Base ? TMasterKind::HotelBase : TMasterKind::Hotel), AFileName);
}

QString FileDatabase(const QString &AFileName) { return CopyTo(Master(TMasterKind::Files), AFileName); }

QString ProcedurePackPath() { return Testing::BuildPath(MISAFIRA_FB_PACK); }

QString DbUser() { return QStringLiteral("SYSDBA"); }
QString DbPassword() { return QStringLiteral("masterkey"); }

} // namespace Testing

#include "testing/HotelDatabase.h"

#include "misafira/database/DatabaseSetup.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>

namespace Testing {

namespace {

QTemporaryDir &CacheDir() {
  static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/misafira-dbcache-XXXXXX"));
  return Dir;
}

// Creates the cached master of a kind once per test program.
QString Master(const QString &AKey, void (*ACreate)(const QString &, const DatabaseSetup::TSetupOptions &),
               const DatabaseSetup::TSetupOptions &AOptions) {
  static std::map<QString, QString> Made;
  if (auto It = Made.find(AKey); It != Made.end())
    return It->second;
  if (!CacheDir().isValid())
    throw std::runtime_error("no cache folder for the test databases");
  const QString Path = CacheDir().path() + QLatin1Char('/') + AKey + QStringLiteral(".FDB");
  ACreate(Path, AOptions);
  Made[AKey] = Path;
  return Path;
}

QString CopyTo(const QString &AMaster, const QString &AFileName) {
  const QString Target = Home() + AFileName;
  QFile::remove(Target);
  if (!QFile::copy(AMaster, Target))
    throw std::runtime_error(("cannot copy the test database to " + Target).toStdString());
  QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
  return Target;
}

#ifndef MISAFIRA_FB_PACK
#error "MISAFIRA_FB_PACK names the built procedure pack (set in tools/CMakeLists.txt)"
#endif

DatabaseSetup::TSetupOptions Options() {
  DatabaseSetup::TSetupOptions O;
  O.UserName = DbUser();
  O.Password = DbPassword();
  O.PackPath = QStringLiteral(MISAFIRA_FB_PACK);
  O.LogFolder = CacheDir().path();
  return O;
}

} // namespace

QString HotelDatabase(THotelDbLevel ALevel, const QString &AFileName) {
  DatabaseSetup::TSetupOptions O = Options();
  const bool Base = ALevel == THotelDbLevel::Base;
  O.RunUpdates = !Base;
  O.LoadProcedures = !Base;
  return CopyTo(Master(Base ? QStringLiteral("MISAFIRA_V0") : QStringLiteral("MISAFIRA"),
                       &DatabaseSetup::CreateHotelDatabase, O),
                AFileName);
}

QString FileDatabase(const QString &AFileName) {
  const DatabaseSetup::TSetupOptions O = Options();
  return CopyTo(Master(QStringLiteral("DOSYA"), &DatabaseSetup::CreateFileDatabase, O), AFileName);
}

QString ProcedurePackPath() { return QStringLiteral(MISAFIRA_FB_PACK); }

QString DbUser() { return QStringLiteral("SYSDBA"); }
QString DbPassword() { return QStringLiteral("masterkey"); }

} // namespace Testing

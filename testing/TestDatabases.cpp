#include "testing/TestDatabases.h"

#include "misafira/database/DatabaseSetup.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/HotelDatabase.h"

#include <QFile>
#include <stdexcept>

namespace Testing {

QString MasterFileName(TMasterKind AKind) {
  switch (AKind) {
  case TMasterKind::Hotel:
    return QStringLiteral("MISAFIRA.FDB");
  case TMasterKind::HotelBase:
    return QStringLiteral("MISAFIRA_V0.FDB");
  case TMasterKind::Files:
    return QStringLiteral("DOSYA.FDB");
  }
  return QString();
}

void MakeMaster(TMasterKind AKind, const QString &APath, const QString &APackPath, const QString &ALogFolder) {
  DatabaseSetup::TSetupOptions O;
  O.UserName = DbUser();
  O.Password = DbPassword();
  O.PackPath = APackPath;
  O.LogFolder = ALogFolder;
  const bool Base = AKind == TMasterKind::HotelBase;
  O.RunUpdates = !Base;
  O.LoadProcedures = !Base;
  const QString Temporary = APath + QStringLiteral(".tmp");
  QFile::remove(Temporary);
  if (AKind == TMasterKind::Files)
    DatabaseSetup::CreateFileDatabase(Temporary, O);
  else
    DatabaseSetup::CreateHotelDatabase(Temporary, O);
  DbDriver::SetFirebirdForcedWrites(Temporary, QString(), O.UserName, O.Password, false);
  QFile::remove(APath);
  if (!QFile::rename(Temporary, APath))
    throw std::runtime_error(("cannot name the test database " + APath).toStdString());
}

} // namespace Testing

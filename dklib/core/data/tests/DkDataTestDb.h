#pragma once
// Embedded Firebird databases for the tests of the connection and query components:
// a new database file in the test's program folder, and connections to it.
#include "dklib/core/data/DkAdConnectionU.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QFile>

namespace DkDataTest {

using Testing::CPassword;
using Testing::CUser;

// Creates ANAME.fdb (default character set ACharset) and answers its path.
inline QString CreateDatabase(const QString &AName, const QString &ACharset = QStringLiteral("WIN1254")) {
  const QString Path = Testing::Home() + AName + QStringLiteral(".fdb");
  QFile::remove(Path);
  DbDriver::CreateFirebirdDatabase(Path, QString(), CUser, CPassword, 8192, ACharset);
  return Path;
}

// Points a connection at a database file with the "IB" driver.
inline void SetUpConnection(TADConnection &AConnection, const QString &APath) {
  AConnection.SetDriverName(QStringLiteral("IB"));
  AConnection.LoginPrompt = false;
  AConnection.Params()->Clear();
  AConnection.Params()->Add(QStringLiteral("Database=") + APath);
  AConnection.Params()->Add(QStringLiteral("User_Name=") + CUser);
  AConnection.Params()->Add(QStringLiteral("Password=") + CPassword);
}

inline QString ReadText(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(F.readAll());
}

inline void WriteText(const QString &APath, const QByteArray &AData) {
  QFile F(APath);
  if (F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    F.write(AData);
}

} // namespace DkDataTest

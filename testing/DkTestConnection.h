#pragma once
// The library's connection to a Firebird test database, as the tests of the data, update
// and sign-in code open it: with the embedded engine, or on the tests' database server.
#include "dklib/core/data/DkAdConnectionU.h"

#include <QString>
#include <memory>

namespace Testing {

// The embedded engine's owner login, under which the test databases are created.
inline const QString CUser = QStringLiteral("SYSDBA");
inline const QString CPassword = QStringLiteral("masterkey");

// Opens APath with the embedded engine, in UTF8.
inline std::unique_ptr<TDkAdConnection> OpenConnection(const QString &APath) {
  auto C = std::make_unique<TDkAdConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->LoginPrompt = false;
  C->Params()->Add(QStringLiteral("Database=") + APath);
  C->Params()->Add(QStringLiteral("User_Name=") + CUser);
  C->Params()->Add(QStringLiteral("Password=") + CPassword);
  C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  C->Open();
  return C;
}

// Opens APath on the Firebird server AServer ("host/port") as AUser with APassword, in
// UTF8; without a server, with the embedded engine as above.
inline std::unique_ptr<TDkAdConnection> OpenConnection(const QString &APath, const QString &AServer,
                                                       const QString &AUser, const QString &APassword) {
  if (AServer.isEmpty())
    return OpenConnection(APath);
  auto C = std::make_unique<TDkAdConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->LoginPrompt = false;
  for (const QString &P : {QStringLiteral("Database=") + APath, QStringLiteral("Server=") + AServer,
                           QStringLiteral("User_Name=") + AUser, QStringLiteral("Password=") + APassword,
                           QStringLiteral("CharacterSet=UTF8")})
    C->Params()->Add(P);
  C->Open();
  return C;
}

} // namespace Testing

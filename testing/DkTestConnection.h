#pragma once
// The library's connection to an embedded Firebird test database, as the tests of the
// data, update and sign-in code open it.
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

} // namespace Testing

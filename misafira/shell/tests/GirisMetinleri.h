#pragma once
// The sign-in texts the shell's tests type and expect.

#include <QString>

namespace ShellTest {

// The installation's default administrator password (the build setting's value).
inline const QString CFabrikaSifresi = QStringLiteral("qopwiruxe");
// The sign-in dialog's answer to a wrong user name or password.
inline const QString CHataliGiris = QStringLiteral("Kullanıcı adınızı ve şifrenizi kontrol edin.");

} // namespace ShellTest

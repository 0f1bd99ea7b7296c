// Unit Genel: registering a program to start with the desktop session.
//
// The value goes under the Run key of the registry (RunOnce for a single start), as the
// program has always kept it, and the desktop's autostart folder gets an entry that
// starts the program when the user's session begins. The entry of a single start
// removes itself before it starts the program, as the session does with a RunOnce value.
#include "misafira/shell/GenelU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Registry.h"

#include <QDir>

namespace {

const QString CRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// The user's autostart folder, with a trailing "/".
QString AutostartDizini() {
  const QString Config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!Config.isEmpty() && QDir::isAbsolutePath(Config))
    return Config + QStringLiteral("/autostart/");
  return QDir::homePath() + QStringLiteral("/.config/autostart/");
}

// The entry's file name from the value name: ASCII letters, digits, "-", "_" and "."
// stay, everything else (blanks, "/", letters outside ASCII) becomes "-"; a single start
// has an entry of its own, as RunOnce is a key of its own.
QString GirdiDosyaAdi(const QString &AAd, bool ABirKez) {
  QString Ad;
  for (const QChar C : AAd) {
    const char16_t U = C.unicode();
    const bool Kalir = (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') ||
                       U == u'-' || U == u'_' || U == u'.';
    Ad += Kalir ? C : QLatin1Char('-');
  }
  // No hidden file and no name of dots only.
  while (Ad.startsWith(QLatin1Char('.')) || Ad.startsWith(QLatin1Char('-')))
    Ad.remove(0, 1);
  if (Ad.isEmpty())
    Ad = QStringLiteral("program");
  return Ad + (ABirKez ? QStringLiteral("-once.desktop") : QStringLiteral(".desktop"));
}

// One argument of the Exec line: quoted when it holds a reserved character, with the
// double quote, the backquote, the dollar sign and the backslash escaped inside the
// quotes; a percent sign is doubled (it starts the field codes).
QString ExecArgumani(const QString &AArg) {
  static const QString Ayrilmis = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
  bool Tirnak = AArg.isEmpty();
  for (const QChar C : AArg)
    if (Ayrilmis.contains(C))
      Tirnak = true;
  QString R;
  for (const QChar C : AArg) {
    if (C == QLatin1Char('%')) {
      R += QStringLiteral("%%");
      continue;
    }
    if (Tirnak && (C == QLatin1Char('"') || C == QLatin1Char('`') || C == QLatin1Char('$') || C == QLatin1Char('\\')))
      R += QLatin1Char('\\');
    R += C;
  }
  return Tirnak ? QLatin1Char('"') + R + QLatin1Char('"') : R;
}

// A value of the desktop file: the backslash and the control characters escaped, a blank
// at the start kept.
QString DegerMetni(const QString &AValue) {
  QString R;
  for (qsizetype I = 0; I < AValue.size(); ++I) {
    const QChar C = AValue[I];
    if (C == QLatin1Char('\\'))
      R += QStringLiteral("\\\\");
    else if (C == QLatin1Char('\n'))
      R += QStringLiteral("\\n");
    else if (C == QLatin1Char('\r'))
      R += QStringLiteral("\\r");
    else if (C == QLatin1Char('\t'))
      R += QStringLiteral("\\t");
    else if (I == 0 && C == QLatin1Char(' '))
      R += QStringLiteral("\\s");
    else
      R += C;
  }
  return R;
}

QString ExecSatiri(const QStringList &AArgs) {
  QStringList Parcalar;
  for (const QString &A : AArgs)
    Parcalar << ExecArgumani(A);
  return Parcalar.join(QLatin1Char(' '));
}

} // namespace

namespace Genel {

void WindowsBaslangicKaydet(const QString &Ad, const QString &Deger, bool Bir_Kez) {
  // 1. The registry value; a key that cannot be written raises the registry's error.
  const QString Anahtar = Bir_Kez ? CRunKey + QStringLiteral("Once") : CRunKey;
  {
    TRegistry Reg;
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!Reg.OpenKey(Anahtar, true))
      throw ERegistryException(QStringLiteral("Failed to create key %1").arg(Anahtar));
    Reg.WriteString(Ad, Deger);
    Reg.CloseKey();
  }

  // 2. The autostart entry, written whole (a temporary file renamed into place).
  const QString Dizin = AutostartDizini();
  ForceDirectories(Dizin);
  const QString Dosya = Dizin + GirdiDosyaAdi(Ad, Bir_Kez);
  QStringList Komut;
  if (Bir_Kez)
    // The shell removes the entry ($0), then becomes the program ($1).
    Komut << QStringLiteral("/bin/sh") << QStringLiteral("-c") << QStringLiteral("rm -f -- \"$0\"; exec \"$1\"")
          << Dosya << Deger;
  else
    Komut << Deger;
  QStringList Satirlar;
  Satirlar << QStringLiteral("[Desktop Entry]") << QStringLiteral("Type=Application")
           << QStringLiteral("Version=1.0") << QStringLiteral("Name=") + DegerMetni(Ad)
           << QStringLiteral("Exec=") + DegerMetni(ExecSatiri(Komut)) << QStringLiteral("Terminal=false")
           << QStringLiteral("X-GNOME-Autostart-enabled=true");
  WriteTextFile(Dosya, Satirlar.join(QLatin1Char('\n')) + QLatin1Char('\n'), TEncoding::UTF8NoBOM, false);
}

} // namespace Genel

// Machine information of the general component: computer and user names, addresses,
// processes, the operating system's edition and install data, disk serial numbers and
// the internet time. The Windows sources (system calls, WMI, WOW64, NetBIOS) have Linux
// stand-ins in platform/win; what each operation answers here is said at its code.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/util/SabitlerU.h"
#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Machine.h"
#include "platform/win/Process.h"
#include "platform/win/Registry.h"

using namespace DkGenel;

QString TDkGenelCmp::GetMachine() const {
  // The registry value wins, as on Windows; else the short host name (at most 15
  // characters: it goes into the 20-character machine column of the logs and into
  // file names).
  try {
    TRegistry Reg;
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    if (Reg.OpenKeyReadOnly(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName")) &&
        Reg.ValueExists(QStringLiteral("ComputerName")))
      return Reg.ReadString(QStringLiteral("ComputerName"));
  } catch (...) {
  }
  return Machine::ComputerName();
}

QString TDkGenelCmp::GetWindowsCurrentUser() const {
  // The user the program runs as.
  return Machine::UserName().left(1024);
}

QString TDkGenelCmp::GetLocalIP() const {
  const QStringList A = Machine::HostIPv4Addresses();
  return A.isEmpty() ? QString() : A.last();
}

QString TDkGenelCmp::GetMACAddress() const {
  // The first card with a hardware address (the adapter status list of Windows).
  const QStringList A = Machine::MacAddresses();
  return A.isEmpty() ? QString() : A.first();
}

int TDkGenelCmp::CalisanProgramSay(const QString &ExeName) const {
  if (ExeName.isEmpty())
    return 0;
  QList<TProcessEntry> List;
  if (!ProcessSnapshot(List))
    return 0;
  int N = 0;
  for (const TProcessEntry &E : List)
    if (E.ProcessID != 0 && E.ExeFile.compare(ExeName, Qt::CaseInsensitive) == 0)
      ++N;
  return N;
}

bool TDkGenelCmp::Is64BitOS() const {
  // The WOW64 question: a 32-bit program on a 64-bit system. The program is built for
  // the machine's own word size, so a 64-bit build answers false.
  return Machine::IsWow64Process();
}

bool TDkGenelCmp::IsOSNT() const {
  // The system has the traits the NT family stands for (users, rights, services).
  return true;
}

QList<QVariantMap> TDkGenelCmp::GetWIN32_WBEM(const QString &aTable) const {
  try {
    return Machine::WbemInstances(aTable);
  } catch (...) {
    return {};
  }
}

QList<QVariantMap> TDkGenelCmp::GetWIN32_WBEM_DiskDrive() const {
  return GetWIN32_WBEM(QStringLiteral("CIM_DiskDrive"));
}

QList<QVariantMap> TDkGenelCmp::GetWIN32_WBEM_Windows() const {
  return GetWIN32_WBEM(QStringLiteral("CIM_OperatingSystem"));
}

TWindowsVersion TDkGenelCmp::WindowsVersionOf(const QString &ACaption, const QString &AVersion) {
  const int First = AVersion.indexOf(QLatin1Char('.'));
  const int Second = First < 0 ? -1 : AVersion.indexOf(QLatin1Char('.'), First + 1);
  const QString V = Second < 0 ? AVersion : AVersion.left(Second);
  const bool Server = ACaption.toLower().contains(QLatin1String("server"));
  struct TRow {
    const char *Version;
    TWindowsVersion Server, Desktop;
  };
  static const TRow Rows[] = {
      {"4.0", wvNT40, wvWin95},           {"4.1", wvWin98, wvWin98},
      {"4.9", wvWinME, wvWinME},          {"5.0", wvServer2000, wvServer2000},
      {"5.1", wvWinXP, wvWinXP},          {"5.2", wvServer2003, wvWinXP64},
      {"6.0", wvServer2008, wvVista},     {"6.1", wvServer2008R2, wvWindows7},
      {"6.2", wvServer2012, wvWindows8},  {"6.3", wvServer2012R2, wvWindows81},
      {"10.0", wvServer2019, wvWindows10},
  };
  for (const TRow &R : Rows)
    if (V == QLatin1String(R.Version))
      return Server ? R.Server : R.Desktop;
  double Number = 0;
  if (TryStrToFloat(V, Number, InvariantFormatSettings()) && Number > 10)
    return wvNewer;
  return wvOlder;
}

TWindowsVersion TDkGenelCmp::GetWindowsVersion() const {
  // The operating-system instance of the stand-in reports Version "10.0.<kernel>" and
  // the distribution's name: a current desktop system, Windows 10 (servers whose name
  // holds "server" give wvServer2019).
  try {
    QString Caption, Version;
    for (const QVariantMap &M : GetWIN32_WBEM_Windows()) {
      Caption = M.value(QStringLiteral("Caption")).toString();
      Version = M.value(QStringLiteral("Version")).toString();
    }
    return WindowsVersionOf(Caption, Version);
  } catch (...) {
    return wvOlder;
  }
}

bool TDkGenelCmp::ProgramOSControl(TWindowsVersion MaxVers, const QString &ProgramAdi) {
  if (GetWindowsVersion() <= MaxVers)
    return true;
  UtilMesajBilgi(_(QStringLiteral("%s kullandığınız işletim sistemini desteklememektedir.^MLütfen Dolmatek "
                                  "yetkili birimleriyle irtibata geçiniz."))
                     .replace(QStringLiteral("%s"), ProgramAdi),
                 1);
  return false;
}

QString TDkGenelCmp::GetWindowsInstallDate() const {
  // The creation time of the root file system.
  for (const QVariantMap &M : GetWIN32_WBEM_Windows()) {
    const QString D = M.value(QStringLiteral("InstallDate")).toString();
    const int Dot = D.indexOf(QLatin1Char('.'));
    return Dot < 0 ? D : D.left(Dot);
  }
  return QString();
}

QString TDkGenelCmp::GetWindowsSerialNumber() const {
  // The machine id of the installation (/etc/machine-id).
  for (const QVariantMap &M : GetWIN32_WBEM_Windows())
    return M.value(QStringLiteral("SerialNumber")).toString();
  return QString();
}

QString TDkGenelCmp::GetDiskSerialNumber(int aDiskNo) const {
  // The disks of /sys/block numbered in name order as physical drives.
  const QString No = QString::number(aDiskNo);
  for (const QVariantMap &M : GetWIN32_WBEM_DiskDrive()) {
    const QString Name = M.value(QStringLiteral("Name")).toString();
    if (Name.contains(QLatin1String("PHYSICAL"), Qt::CaseInsensitive) && Name.contains(No))
      return M.value(QStringLiteral("SerialNumber")).toString();
  }
  return QString();
}

std::uint8_t TDkGenelCmp::GetZenvaraVersion() const {
  return gSabitler ? gSabitler->ZenvaraVersion : 0;
}

TDateTime TDkZenvaraGenelCmp::GetInternetTime() const {
  try {
    return TUtils::GetInternetDateAfter(EncodeDate(2000, 1, 1));
  } catch (...) {
    return 0;
  }
}

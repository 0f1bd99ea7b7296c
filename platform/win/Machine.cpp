/*
 * Answers questions about the workstation from Qt, the password database and the files below /etc
 * and /sys. Nothing is kept between calls, so each call looks again and a changed host name or
 * disk shows at once. WbemInstances is the way in to the property maps that the private helpers
 * build, with the property names of the Windows management classes. Information that cannot be
 * found becomes an empty text or a shorter list, not an error.
 */
#include "platform/win/Machine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace Machine {

// Cuts at the dot first and then at 15, so "workstation-long-name.lan" gives "workstation-lon".
QString ComputerName() {
  QString Name = QHostInfo::localHostName();
  const int Dot = Name.indexOf(QLatin1Char('.'));
  if (Dot >= 0)
    Name.truncate(Dot);
  return Name.left(15);
}

QString UserName() {
  // Asks for the effective user, under whose rights the process acts. getpwuid returns storage
  // that a later call may overwrite, so the name is copied at once. Without an entry the USER
  // variable is taken, which may be unset and then gives "".
  if (const passwd *P = getpwuid(geteuid()); P && P->pw_name)
    return QString::fromLocal8Bit(P->pw_name);
  return qEnvironmentVariable("USER");
}

QStringList HostIPv4Addresses() {
  QStringList Result;
  // Blocks until the resolver answers, so a slow name server delays the caller. A failed lookup
  // carries no addresses and gives an empty list.
  const QHostInfo Info = QHostInfo::fromName(QHostInfo::localHostName());
  for (const QHostAddress &A : Info.addresses())
    if (A.protocol() == QAbstractSocket::IPv4Protocol)
      Result << A.toString();
  return Result;
}

QStringList MacAddresses() {
  QStringList Result;
  for (const QNetworkInterface &I : QNetworkInterface::allInterfaces()) {
    if (I.flags() & QNetworkInterface::IsLoopBack)
      continue;
    // Not const, because replace below changes it in place: "00:1a:2b:3c:4d:5e" becomes
    // "00-1A-2B-3C-4D-5E". Virtual interfaces with an address of their own are listed too.
    QString Mac = I.hardwareAddress();
    if (Mac.isEmpty() || Mac == QLatin1String("00:00:00:00:00:00"))
      continue;
    Result << Mac.replace(QLatin1Char(':'), QLatin1Char('-')).toUpper();
  }
  return Result;
}

bool IsWow64Process() {
  // A process with 8-byte pointers is itself 64-bit, so the question is settled here. Otherwise
  // the architecture's name decides: "x86_64" and "arm64" contain "64", "i386" does not.
  if (sizeof(void *) >= 8)
    return false;
  const QString Arch = QSysInfo::currentCpuArchitecture();
  return Arch.contains(QLatin1String("64"));
}

namespace {

// Reads at most 4096 bytes and drops the line end. A file that cannot be opened looks the same as
// an empty one, which the callers use to try another source.
QString ReadSmallFile(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(F.read(4096)).trimmed();
}

QString OsReleaseValue(const QString &AName) {
  const QString Text = ReadSmallFile(QStringLiteral("/etc/os-release"));
  for (const QString &Line : Text.split(QLatin1Char('\n'))) {
    // The "=" belongs to the comparison, so that asking for VERSION does not find VERSION_ID.
    if (!Line.startsWith(AName + QLatin1Char('=')))
      continue;
    QString V = Line.mid(AName.size() + 1).trimmed();
    if (V.size() >= 2 && (V.startsWith(QLatin1Char('"')) || V.startsWith(QLatin1Char('\''))))
      V = V.mid(1, V.size() - 2);
    return V;
  }
  return QString();
}

QString ManagementDate(const QDateTime &ATime) {
  const QDateTime Local = ATime.toLocalTime();
  // The form wants minutes with a sign and three digits: UTC+3 is 10800 / 60 = 180 and gives
  // "+180", UTC+1 gives "+060", UTC-5 gives "-300". The sign is written apart so that the zero
  // padding applies to the digits alone.
  const int Offset = Local.offsetFromUtc() / 60;
  return Local.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".000000") +
         (Offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
         QStringLiteral("%1").arg(qAbs(Offset), 3, 10, QLatin1Char('0'));
}

QVariantMap OperatingSystem() {
  QVariantMap M;
  QString Caption = OsReleaseValue(QStringLiteral("PRETTY_NAME"));
  if (Caption.isEmpty())
    Caption = QSysInfo::prettyProductName();
  M[QStringLiteral("Caption")] = Caption;
  M[QStringLiteral("Version")] = QStringLiteral("10.0.") + QSysInfo::kernelVersion();
  // Not every file system records a creation time. The date of /etc/machine-id then stands in, and
  // if that is missing too, InstallDate is "".
  QDateTime Installed = QFileInfo(QStringLiteral("/")).birthTime();
  if (!Installed.isValid())
    Installed = QFileInfo(QStringLiteral("/etc/machine-id")).lastModified();
  M[QStringLiteral("InstallDate")] = Installed.isValid() ? ManagementDate(Installed) : QString();
  M[QStringLiteral("SerialNumber")] = ReadSmallFile(QStringLiteral("/etc/machine-id"));
  return M;
}

QList<QVariantMap> DiskDrives() {
  QList<QVariantMap> Result;
  QDir Block(QStringLiteral("/sys/block"));
  QStringList Names = Block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
  int N = 0;
  for (const QString &Name : Names) {
    // Told apart by the start of the name alone; software RAID ("md") is left out as well.
    // Anything else in the folder counts as a disk.
    if (Name.startsWith(QLatin1String("loop")) || Name.startsWith(QLatin1String("ram")) ||
        Name.startsWith(QLatin1String("zram")) || Name.startsWith(QLatin1String("dm-")) ||
        Name.startsWith(QLatin1String("md")))
      continue;
    const QString Dev = Block.absoluteFilePath(Name) + QStringLiteral("/device/");
    QVariantMap M;
    // N grows only for entries that are kept: with loop0, nvme0n1 and sda, nvme0n1 gets 0 and sda
    // gets 1. Adding a disk that sorts earlier therefore shifts the numbers.
    M[QStringLiteral("Name")] = QStringLiteral("\\\\.\\PHYSICALDRIVE%1").arg(N++);
    M[QStringLiteral("Model")] = ReadSmallFile(Dev + QStringLiteral("model"));
    QString Serial = ReadSmallFile(Dev + QStringLiteral("serial"));
    // Some drivers give the serial number in the block device's own folder instead of its device
    // folder.
    if (Serial.isEmpty())
      Serial = ReadSmallFile(Block.absoluteFilePath(Name) + QStringLiteral("/serial"));
    M[QStringLiteral("SerialNumber")] = Serial;
    Result << M;
  }
  return Result;
}

} // namespace

QList<QVariantMap> WbemInstances(const QString &AClass) {
  // Spaces around the class name and its case do not matter, and the CIM and Win32 names give the
  // same maps.
  const QString C = AClass.trimmed();
  if (C.compare(QLatin1String("CIM_OperatingSystem"), Qt::CaseInsensitive) == 0 ||
      C.compare(QLatin1String("Win32_OperatingSystem"), Qt::CaseInsensitive) == 0)
    return {OperatingSystem()};
  if (C.compare(QLatin1String("CIM_DiskDrive"), Qt::CaseInsensitive) == 0 ||
      C.compare(QLatin1String("Win32_DiskDrive"), Qt::CaseInsensitive) == 0)
    return DiskDrives();
  return {};
}

} // namespace Machine

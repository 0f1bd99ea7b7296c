#pragma once
// What the program asks the operating system about the workstation. On Windows these
// come from the system calls, WMI and NetBIOS; here each has a stand-in, said below.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace Machine {

// The host name up to its first "." (the short name), cut to 15 characters as a
// Windows computer name is, so that it always fits the 20-character machine column of
// the logs and can be part of a file name.
QString ComputerName();
// The name of the user the program runs as ("" when it cannot be found).
QString UserName();
// The IPv4 addresses the host name resolves to, in the resolver's order.
QStringList HostIPv4Addresses();
// The hardware addresses of the network cards that have one (loopback left out), as
// "00-1A-2B-3C-4D-5E", in the system's order.
QStringList MacAddresses();
// True when this process is a 32-bit program on a 64-bit system (the program is built
// for the machine's own word size, so this is false for a 64-bit build).
bool IsWow64Process();

// Instances of a management class, each as property name -> value. Stand-ins:
//  - "CIM_OperatingSystem" / "Win32_OperatingSystem": one instance with Caption (the
//    distribution's PRETTY_NAME of /etc/os-release), Version "10.0.<kernel release>"
//    (the program treats the system as a current desktop system: Windows 10),
//    InstallDate (the creation time of the root file system in the management form
//    yyyymmddHHMMSS.000000+mmm) and SerialNumber (/etc/machine-id);
//  - "CIM_DiskDrive" / "Win32_DiskDrive": one instance per disk of /sys/block (loop,
//    RAM and device-mapper devices left out), in name order, with Name
//    "\\.\PHYSICALDRIVE<n>", Model and SerialNumber (from the disk's device folder,
//    "" when the kernel does not give one);
//  - anything else: nothing.
QList<QVariantMap> WbemInstances(const QString &AClass);

} // namespace Machine

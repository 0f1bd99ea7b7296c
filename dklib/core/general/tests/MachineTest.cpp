// The machine information of the general component and the registry, version and
// process stand-ins it stands on.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/tests/UtilMessageCapture.h"
#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/CodePage.h"
#include "platform/win/Machine.h"
#include "platform/win/Registry.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace DkGenel;

namespace {

// Checks what the component and its utility class report about the machine: names, registry
// entries, version data, running programs, system edition and addresses. The fixture points the
// registry at a file in the test home before a test and withdraws it afterwards, so keys are
// written and read back without a real registry. Where the answer depends on the host, only its
// form is checked. Program version and registry file are process-wide settings, so they are reset
// after use.
class MachineTest : public testing::Test {
protected:
  void SetUp() override { SetRegistryFileName(Testing::Home() + "Registry.ini"); }
  void TearDown() override { SetRegistryFileName(QString()); }
  TDkZenvaraGenelCmp G;
};

TEST_F(MachineTest, ComputerNameIsTheShortHostNameUnlessTheRegistryHoldsOne) {
  // The name is cut at the first dot and then to 15 characters, the length limit of a NetBIOS
  // name: desk.example.org gives desk.
  QString Host = QHostInfo::localHostName().section('.', 0, 0).left(15);
  EXPECT_EQ(G.GetMachine(), Host);
  EXPECT_LE(G.GetMachine().size(), 15);

  TRegistry Reg;
  Reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(Reg.OpenKey("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName", true));
  Reg.WriteString("ComputerName", "RESEPSIYON-1");
  Reg.CloseKey();
  // The same object answered with the host name before, so the name is looked up anew and a
  // registry value takes precedence.
  EXPECT_EQ(G.GetMachine(), "RESEPSIYON-1");
}

TEST_F(MachineTest, RegistryKeysValuesAndTheClassFunctionsOverThem) {
  EXPECT_FALSE(TUtils::FireBirdIsInstall());
  EXPECT_FALSE(TUtils::GetRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Yok", {}));
  {
    TRegistry Reg;
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(Reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FBDBServer_2_5_is1", true));
    // The key is left without values; its existence alone makes FireBirdIsInstall answer true.
    Reg.CloseKey();
    ASSERT_TRUE(Reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Misafira", true));
    Reg.WriteString("DisplayVersion", "3.2.1");
    Reg.WriteString("InstallLocation", Testing::Home());
    // The Misafira key is still open here. The writes that follow must go to Eski, otherwise
    // Misafira would answer 1.0 below.
    ASSERT_TRUE(Reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Eski", true));
    Reg.WriteString("DisplayVersion", "1.0");
    // This folder is never created, and a version counts only while its install folder exists.
    Reg.WriteString("InstallLocation", Testing::Home() + "silinmis");
  }
  EXPECT_TRUE(TUtils::FireBirdIsInstall());
  EXPECT_EQ(TUtils::ExeVersionRegistry("Misafira"), "3.2.1");
  EXPECT_EQ(TUtils::ExeVersionRegistry("Eski"), ""); // its folder is gone
  EXPECT_EQ(TUtils::ExeVersionRegistry("Yok"), "");
  QString Seen;
  // Key path and value name are given in lower case and must still match. The callback gets the
  // key opened for reading, so a write inside it raises.
  EXPECT_TRUE(TUtils::GetRegistry(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows\\currentversion\\uninstall\\misafira",
                                  [&](TRegistry &R) {
                                    Seen = R.ReadString("displayversion");
                                    EXPECT_THROW(R.WriteString("x", "y"), ERegistryException);
                                  }));
  EXPECT_EQ(Seen, "3.2.1");
  TRegistry Other;
  Other.RootKey = HKEY_CURRENT_USER;
  // The root keys are separate trees: what was written under the local machine does not appear
  // under the current user.
  EXPECT_FALSE(Other.KeyExists("SOFTWARE\\Microsoft"));
}

TEST_F(MachineTest, VersionResourcesComeFromTheFileBesideTheProgram) {
  const QString Exe = Testing::Home() + "Tanitor";
  // The content does not matter for the version; the text file beside the program supplies it, and
  // until that exists the answer is empty.
  WriteFileBytes(Exe, "ELF");
  EXPECT_EQ(TUtils::ExeVersion(Exe, "FileVersion"), "");
  WriteTextFile(Exe + ".version", "FileVersion= 1.4.0.7 \r\nProductName=Tanitor\r\n", TEncoding::UTF8);
  // The blanks around the value in the file are trimmed, and the next line shows that names match
  // in any case.
  EXPECT_EQ(TUtils::ExeVersion(Exe, "FileVersion"), "1.4.0.7");
  EXPECT_EQ(TUtils::ExeVersion(Exe, "productname"), "Tanitor");
  EXPECT_EQ(TUtils::ExeVersion(Exe, "Comments"), "");
  EXPECT_EQ(TUtils::ExeVersion(Testing::Home() + "yok", "FileVersion"), "");
  QCoreApplication::setApplicationVersion("9.8.7");
  // The running program needs no file beside it: its version comes from the application object.
  EXPECT_EQ(TUtils::ExeVersion(QCoreApplication::applicationFilePath(), "FileVersion"), "9.8.7");
  QCoreApplication::setApplicationVersion(QString());
}

TEST_F(MachineTest, RunningCopiesAreCountedWhateverTheCase) {
  // The process id makes the name unique, so copies started by another test run are not counted.
  const QString Name = QStringLiteral("DkSayac%1").arg(QCoreApplication::applicationPid());
  const QString Copy = Testing::Home() + Name;
  // A renamed copy of sleep gives a harmless process that shows up under the chosen name.
  ASSERT_TRUE(QFile::copy("/bin/sleep", Copy));
  QFile::setPermissions(Copy, QFile::permissions(Copy) | QFileDevice::ExeOwner);
  EXPECT_EQ(G.CalisanProgramSay(Name), 0);
  std::unique_ptr<QProcess> P[2];
  for (auto &Proc : P) {
    Proc = std::make_unique<QProcess>();
    Proc->start(Copy, {"30"});
    // Counting before the process has really started could miss it.
    ASSERT_TRUE(Proc->waitForStarted());
  }
  EXPECT_EQ(G.CalisanProgramSay(Name), 2);
  EXPECT_EQ(G.CalisanProgramSay(Name.toUpper()), 2);
  EXPECT_EQ(G.CalisanProgramSay(Name.toLower()), 2);
  EXPECT_EQ(G.CalisanProgramSay(""), 0);
  for (auto &Proc : P) {
    Proc->kill();
    // Waiting lets the killed process be collected, so it has left the process list before the
    // last count.
    Proc->waitForFinished();
  }
  EXPECT_EQ(G.CalisanProgramSay(Name), 0);
}

TEST_F(MachineTest, WindowsEditionsAndTheStandInAnswers) {
  // Desktop and server editions share version numbers, so the caption decides: 6.1 is Windows 7
  // or, with Server in the caption, Server 2008 R2. Unknown numbers fall to the ends of the scale:
  // 11.0 gives wvNewer, 3.51 gives wvOlder.
  struct Case {
    const char *Caption, *Version;
    TWindowsVersion Expected;
  } Cases[] = {
      {"Microsoft Windows 10 Pro", "10.0.19045", wvWindows10},
      {"Microsoft Windows Server 2016 Standard", "10.0.14393", wvServer2019},
      {"Microsoft Windows 7 Professional", "6.1.7601", wvWindows7},
      {"Microsoft Windows Server 2008 R2", "6.1.7601", wvServer2008R2},
      {"Microsoft Windows XP", "5.2.3790", wvWinXP64},
      {"Windows 95", "4.0.950", wvWin95},
      {"Gelecek", "11.0.1", wvNewer},
      {"Eski", "3.51", wvOlder},
      {"", "", wvOlder},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(TDkGenelCmp::WindowsVersionOf(C.Caption, C.Version), C.Expected) << C.Caption;

  // This system stands for a current desktop system.
  EXPECT_EQ(G.GetWindowsVersion(), wvWindows10);
  EXPECT_FALSE(G.Is64BitOS());
  EXPECT_TRUE(G.IsOSNT());
  DkGenelTest::TMessageCapture Capture;
  // This system counts as wvWindows10, so the check passes silently for that version, while asking
  // with wvWindows81 refuses and shows exactly one message.
  EXPECT_TRUE(G.ProgramOSControl(wvWindows10, "Misafira"));
  EXPECT_TRUE(Capture.Messages.isEmpty());
  EXPECT_FALSE(G.ProgramOSControl(wvWindows81, "Misafira"));
  ASSERT_EQ(Capture.Messages.size(), 1);
  EXPECT_EQ(Capture.Messages[0], QStringLiteral("Misafira kullandığınız işletim sistemini desteklememektedir.\r\n"
                                                "Lütfen Dolmatek yetkili birimleriyle irtibata geçiniz."));
}

TEST_F(MachineTest, InstallDataUserAndAddresses) {
  const QString Installed = G.GetWindowsInstallDate();
  // The install date may be unknown on the host; when present it is fourteen digits without
  // separators.
  EXPECT_TRUE(Installed.isEmpty() || QRegularExpression("^\\d{14}$").match(Installed).hasMatch()) << Installed.toStdString();
  // value(0) yields an empty row when the query returns none, so both sides agree even without
  // data.
  EXPECT_EQ(G.GetWindowsSerialNumber(), G.GetWIN32_WBEM_Windows().value(0).value("SerialNumber").toString());
  EXPECT_TRUE(G.GetWIN32_WBEM("Win32_Yok").isEmpty());
  EXPECT_FALSE(G.GetWindowsCurrentUser().isEmpty());
  const QString Ip = G.GetLocalIP();
  EXPECT_TRUE(Ip.isEmpty() || QHostAddress(Ip).protocol() == QAbstractSocket::IPv4Protocol);
  const QString Mac = G.GetMACAddress();
  // Six pairs of upper-case hex digits joined by dashes, such as 0A-1B-2C-3D-4E-5F, or nothing
  // when no address is found.
  EXPECT_TRUE(Mac.isEmpty() || QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$").match(Mac).hasMatch());
  // A disk number that does not exist answers with empty text and raises nothing.
  EXPECT_EQ(G.GetDiskSerialNumber(999), "");
  EXPECT_EQ(G.GetZenvaraVersion(), 0);
}

} // namespace

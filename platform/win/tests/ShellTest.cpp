// The shell start through its launcher seam: what would be started, and that nothing is
// started for what cannot be.
#include "platform/win/Shell.h"

#include "platform/rtl/ProgramEnd.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <pthread.h>

#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &APath, const QByteArray &AData, bool AExecutable = false) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
  F.close();
  if (AExecutable)
    QFile::setPermissions(APath, QFile::permissions(APath) | QFileDevice::ExeOwner);
}

// Takes every start in place of the launch and answers Result.
class ShellSeamTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return Result;
    });
    Home = Testing::Home();
    // The desktop's settings of this test only.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home + "config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Home + "config-sys"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Home + "data"));
    // The system's folders stay after the test's own: the MIME types are read there.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Home + "data-sys") + ":/usr/local/share:/usr/share");
  }
  void TearDown() override {
    SetShellLauncher({});
    for (const char *V : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
      qunsetenv(V);
  }
  // A desktop entry for the MIME type whose program is AProgram (made executable).
  void DefaultApp(const QString &AMime, const QString &AId, const QString &AExec) {
    WriteFile(Home + "config/mimeapps.list",
              ("[Added Associations]\n" + AMime + "=yanlis.desktop;\n\n[Default Applications]\n" + AMime + "=yok.desktop;" +
               AId + ";\n")
                  .toUtf8());
    WriteFile(Home + "data/applications/" + AId,
              ("[Desktop Entry]\nType=Application\nName=Duzenleyici\nExec=" + AExec + "\n").toUtf8());
  }

  std::vector<TShellStart> Starts;
  int Result = 0;
  QString Home;
};

TEST_F(ShellSeamTest, ProgramsStartWithTheirParametersAndDocumentsGoToTheDesktop) {
  const QString Script = Home + "araclar/yaz.sh";
  WriteFile(Script, "#!/bin/sh\n", true);
  WriteFile(Home + "belge.pdf", "%PDF-1.4\n");
  qputenv("DK_SHELL_KLASOR", QFile::encodeName(Home));

  ASSERT_TRUE(ShellExecuteEx(Script, "\"iki kelime\" tek %DK_SHELL_KLASOR%x", 1, QString()));
  ASSERT_TRUE(ShellExecuteEx("$DK_SHELL_KLASOR/belge.pdf", QString(), 1, "open"));
  ASSERT_TRUE(ShellExecuteEx("https://ornek.example/yol?a=1", QString(), 1, QString()));
  // A program on the PATH by its name.
  ASSERT_TRUE(ShellExecuteEx("sh", "-c true", 1, QString()));
  ASSERT_EQ(Starts.size(), 4u);

  EXPECT_EQ(Starts[0].Program, QFileInfo(Script).absoluteFilePath());
  // The file name's variables are expanded, never the parameters'.
  EXPECT_EQ(Starts[0].Arguments, (QStringList{"iki kelime", "tek", "%DK_SHELL_KLASOR%x"}));
  EXPECT_FALSE(Starts[0].Wait);
  EXPECT_EQ(Starts[0].Verb, "open");

  EXPECT_TRUE(Starts[1].Program.isEmpty());
  EXPECT_EQ(Starts[1].Document, QUrl::fromLocalFile(Home + "belge.pdf"));
  EXPECT_EQ(Starts[2].Document, QUrl("https://ornek.example/yol?a=1"));
  EXPECT_TRUE(Starts[3].Program.endsWith("/sh"));
  EXPECT_EQ(Starts[3].Arguments, (QStringList{"-c", "true"}));

  // What cannot be started never reaches the launcher.
  Starts.clear();
  EXPECT_FALSE(ShellExecuteEx(Home + "olmayan.pdf", QString(), 1, QString()));
  EXPECT_FALSE(ShellExecuteEx("olmayan-program-adi-xyz", QString(), 1, QString()));
  EXPECT_FALSE(ShellExecuteEx(QString(), QString(), 1, QString()));
  EXPECT_EQ(ShellExecuteAndWait(Home + "olmayan.pdf", QString()), -1);
  EXPECT_TRUE(Starts.empty());

  // The launcher's answer is the shell's: a failed start is false.
  Result = -1;
  EXPECT_FALSE(ShellExecuteEx(Script, QString(), 1, QString()));
}

TEST_F(ShellSeamTest, TheWaitedDocumentRunsTheDesktopsDefaultProgramForItsType) {
  const QString Editor = Home + "bin/duzenle";
  WriteFile(Editor, "#!/bin/sh\n", true);
  DefaultApp("text/plain", "duzenle.desktop", ShellQuote(Editor) + " --yeni-pencere %f --son");
  WriteFile(Home + "geçici dosya.txt", "metin\n");

  Result = 3;
  EXPECT_EQ(ShellExecuteAndWait(Home + "geçici dosya.txt", QString(), "open"), 3);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_TRUE(Starts[0].Wait);
  EXPECT_EQ(Starts[0].Program, Editor);
  EXPECT_EQ(Starts[0].Arguments, (QStringList{"--yeni-pencere", Home + "geçici dosya.txt", "--son"}));

  // Without a file code the file comes last; other field codes are left out.
  DefaultApp("text/plain", "kde-duzenle.desktop", Editor + " %i --caption %c");
  WriteFile(Home + "data/applications/kde/duzenle.desktop",
            ("[Desktop Entry]\nExec=" + Editor + " -x %U\n").toUtf8());
  QFile::remove(Home + "data/applications/kde-duzenle.desktop");
  EXPECT_EQ(DesktopDefaultCommand("text/plain", "/tmp/a b.txt"), (QStringList{Editor, "-x", "/tmp/a b.txt"}));
  DefaultApp("text/plain", "duz2.desktop", Editor + " %i --caption %c");
  EXPECT_EQ(DesktopDefaultCommand("text/plain", "/tmp/a.txt"), (QStringList{Editor, "--caption", "/tmp/a.txt"}));
  EXPECT_TRUE(DesktopDefaultCommand("image/png", "/tmp/a.png").isEmpty());
}

// Without a default for the type, a program added for it in mimeapps.list serves, and
// without that one the desktop's cache of the entries that name the type; a default wins.
TEST_F(ShellSeamTest, WithoutADefaultAnAddedProgramOrOneTheDesktopsCacheNamesServes) {
  const QString Tur = "application/x-misafira-deneme";
  EXPECT_TRUE(DesktopDefaultCommand(Tur, "/tmp/a").isEmpty());
  for (const char *Ad : {"onbellek", "eklenen", "varsayilan"})
    WriteFile(Home + "data/applications/" + Ad + ".desktop",
              ("[Desktop Entry]\nType=Application\nExec=/bin/" + QByteArray(Ad) + " %f\n"));
  WriteFile(Home + "data-sys/applications/mimeinfo.cache", ("[MIME Cache]\n" + Tur + "=yok.desktop;onbellek.desktop;\n").toUtf8());
  EXPECT_EQ(DesktopDefaultCommand(Tur, "/tmp/a"), (QStringList{"/bin/onbellek", "/tmp/a"}));
  WriteFile(Home + "config/mimeapps.list", ("[Added Associations]\n" + Tur + "=eklenen.desktop;\n").toUtf8());
  EXPECT_EQ(DesktopDefaultCommand(Tur, "/tmp/a"), (QStringList{"/bin/eklenen", "/tmp/a"}));
  WriteFile(Home + "config/mimeapps.list", ("[Added Associations]\n" + Tur + "=eklenen.desktop;\n\n[Default Applications]\n" +
                                            Tur + "=varsayilan.desktop;\n")
                                               .toUtf8());
  EXPECT_EQ(DesktopDefaultCommand(Tur, "/tmp/a"), (QStringList{"/bin/varsayilan", "/tmp/a"}));
}

TEST_F(ShellSeamTest, AWaitedProgramIsWaitedForAndAQuotedWordSurvivesTheCommandLine) {
  const QString Script = Home + "bekle.sh";
  WriteFile(Script, "#!/bin/sh\n", true);
  Result = 0;
  EXPECT_EQ(ShellExecuteAndWait(Script, ShellQuote("a \"b\" c") + " " + ShellQuote("düz")), 0);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_TRUE(Starts[0].Wait);
  EXPECT_EQ(Starts[0].Program, Script);
  EXPECT_EQ(Starts[0].Arguments, (QStringList{"a \"b\" c", "düz"}));
}

// Parameters built from user text reach the started program word for word: no variable
// is expanded and no shell runs them, in the plain start and in the waited one.
TEST(ShellStartTest, ParametersFromUserTextReachTheProgramAsTheyStand) {
  const QString Home = Testing::Home();
  const QString Script = Home + "yaz.sh";
  WriteFile(Script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$DK_SHELL_CIKTI.yeni\"\nmv \"$DK_SHELL_CIKTI.yeni\" \"$DK_SHELL_CIKTI\"\n",
            true);
  const QString Kept = Home + "korunan";
  QDir().mkpath(Kept);
  const QStringList Words = {"$HOME",
                             "%PATH%",
                             "${PATH}x",
                             "; rm -rf " + Kept,
                             "$(touch " + Home + "yapildi)",
                             "`touch " + Home + "yapildi`",
                             "a\"b",
                             "|",
                             "&&"};
  QStringList Quoted;
  for (const QString &W : Words)
    Quoted << ShellQuote(W);
  const QString Parameters = Quoted.join(' ') + " %HOME% $HOME";
  const QStringList Expected = Words + QStringList{"%HOME%", "$HOME"};
  const QString Out = Home + "cikti.txt";
  qputenv("DK_SHELL_CIKTI", QFile::encodeName(Out));
  // The words as the program got them, one a line.
  auto Lines = [&] {
    QFile F(Out);
    return F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string();
  };
  const std::string Literal = (Expected.join('\n') + '\n').toStdString();

  ASSERT_EQ(ShellExecuteAndWait(Script, Parameters), 0);
  EXPECT_EQ(Lines(), Literal);

  QFile::remove(Out);
  ASSERT_TRUE(ShellExecuteEx(Script, Parameters, 1, "open"));
  ASSERT_TRUE(Testing::WaitFor([&] { return QFile::exists(Out); }, 10000));
  EXPECT_EQ(Lines(), Literal);

  EXPECT_TRUE(QFileInfo(Kept).isDir());
  EXPECT_FALSE(QFile::exists(Home + "yapildi"));
  qunsetenv("DK_SHELL_CIKTI");
}

// The program's window thread blocks SIGINT and SIGTERM (they are taken on the signal's
// own thread); a program it starts, waited for or not, gets both open, so that it ends at
// the session's SIGTERM as it would when started from a shell, while the window's thread
// keeps them blocked, also while it waits for the program and runs its events.
TEST(ShellStartTest, AStartedProgramTakesTheEndSignalsThatTheStartingThreadBlocks) {
  const QString Home = Testing::Home();
  // The started program copies its own status (a shell would clear its mask itself); its
  // blocked signals once the copy holds them.
  auto Mask = [](const QString &AFile, unsigned long long &AMask) {
    QFile F(AFile);
    if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
      return false;
    for (const QByteArray &L : F.readAll().split('\n'))
      if (L.startsWith("SigBlk:") && L.mid(7).trimmed().size() == 16) {
        AMask = L.mid(7).trimmed().toULongLong(nullptr, 16);
        return true;
      }
    return false;
  };
  sigset_t Before;
  pthread_sigmask(SIG_SETMASK, nullptr, &Before);
  BlockEndSignals();
  const QString Waited = Home + "bekleyen.txt", Plain = Home + "bekleyensiz.txt", Go = Home + "devam";
  // While the waited program runs, the application's events run on this thread: the end
  // signals stay blocked there (the program is let go on once that was seen).
  int Olay = 0;
  bool TermAcik = false, IntAcik = false;
  auto Bak = std::make_shared<std::function<void()>>();
  *Bak = [&, Bak] {
    if (!QFile::exists(Waited)) {
      QTimer::singleShot(10, *Bak);
      return;
    }
    sigset_t Now;
    pthread_sigmask(SIG_SETMASK, nullptr, &Now);
    ++Olay;
    TermAcik = sigismember(&Now, SIGTERM) == 0;
    IntAcik = sigismember(&Now, SIGINT) == 0;
    QFile F(Go);
    F.open(QIODevice::WriteOnly);
  };
  QTimer::singleShot(0, *Bak);
  EXPECT_EQ(ShellExecuteAndWait("/bin/sh", "-c " +
                                               ShellQuote("cp /proc/self/status \"$0\"; while [ ! -e \"$1\" ]; do "
                                                          "sleep 0.01; done") +
                                               " " + ShellQuote(Waited) + " " + ShellQuote(Go)),
            0);
  EXPECT_EQ(Olay, 1);
  // The look holds itself (to look again later): let it go.
  *Bak = nullptr;
  EXPECT_FALSE(TermAcik) << "SIGTERM open on the window's thread while the wait ran its events";
  EXPECT_FALSE(IntAcik) << "SIGINT open on the window's thread while the wait ran its events";
  EXPECT_TRUE(ShellExecuteEx("/bin/cp", ShellQuote("/proc/self/status") + " " + ShellQuote(Plain), 1, "open"));
  // And after either start, as before it.
  sigset_t After;
  pthread_sigmask(SIG_SETMASK, nullptr, &After);
  EXPECT_EQ(sigismember(&After, SIGTERM), 1);
  EXPECT_EQ(sigismember(&After, SIGINT), 1);
  pthread_sigmask(SIG_SETMASK, &Before, nullptr);
  for (const QString &F : {Waited, Plain}) {
    SCOPED_TRACE(F.toStdString());
    unsigned long long M = 0;
    ASSERT_TRUE(Testing::WaitFor([&] { return Mask(F, M); }, 10000));
    EXPECT_EQ((M >> (SIGINT - 1)) & 1, 0u) << "SIGINT blocked";
    EXPECT_EQ((M >> (SIGTERM - 1)) & 1, 0u) << "SIGTERM blocked";
  }
}

} // namespace

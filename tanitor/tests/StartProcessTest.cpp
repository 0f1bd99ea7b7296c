// The program's start as a host starts it: the built program (or a copy whose version
// section objcopy changed) runs as a process on the offscreen platform, with the test
// hooks of its main block: TANITOR_TEST_KAYIT collects the boxes (closed at once) and
// the main form's showing, TANITOR_TEST_KUCULT shows the main form minimised.
#include "tanitor/TekKopyaU.h"
#include "platform/rtl/IniFiles.h"
#include "testing/TestHome.h"
#include "testing/Xvfb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString CSurumKutusu = QStringLiteral("Kutu: Bilgi: Exe versiyonunu kontrol et");

class StartProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Testing::NewHome();
    // The running instance is found by user and display: every test has a display of its
    // own, and its lock and socket folder.
    static int Sayac = 0;
    FEski.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    FEski.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    qputenv("DISPLAY", QStringLiteral(":tanitor-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++Sayac).toUtf8());
    const QString Run = FDir.path() + QStringLiteral("/run");
    QDir().mkpath(Run);
    QFile::setPermissions(Run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", Run.toUtf8());
    FKayit = FDir.path() + QStringLiteral("/kayit.txt");
  }

  void TearDown() override {
    for (auto &P : FSurecler)
      if (P->state() != QProcess::NotRunning) {
        P->kill();
        P->waitForFinished(10000);
      }
    // The socket a killed instance leaves goes with the test's display.
    QLocalServer::removeServer(Tanitor::TTekKopya::KanalAdi());
    FXvfb.reset();
    for (auto It = FEski.cbegin(); It != FEski.cend(); ++It)
      qputenv(It.key().toUtf8().constData(), It.value().toUtf8());
  }

  // A copy of the program whose version section holds AValue, or has none when AValue
  // is empty.
  QString Kopya(const QString &AValue) {
    const QString Dosya = FDir.path() + QStringLiteral("/Tanitor-") + (AValue.isEmpty() ? QStringLiteral("yok") : AValue);
    QFile::remove(Dosya);
    EXPECT_TRUE(QFile::copy(Testing::BuildPath(TANITOR_EXE), Dosya));
    QStringList Args;
    if (AValue.isEmpty()) {
      Args << QStringLiteral("--remove-section") << QStringLiteral(".ProductVersion");
    } else {
      const QString Icerik = FDir.path() + QStringLiteral("/surum.bin");
      QFile F(Icerik);
      EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      F.write(AValue.toUtf8() + QByteArray(1, '\0'));
      F.close();
      Args << QStringLiteral("--update-section") << QStringLiteral(".ProductVersion=") + Icerik;
    }
    Args << Dosya;
    EXPECT_EQ(QProcess::execute(QStringLiteral("objcopy"), Args), 0);
    return Dosya;
  }

  // AEkran: the X display the program shows on (the offscreen platform without); AEk:
  // further values of its environment.
  QProcess *Baslat(const QString &AProgram, const QStringList &AArgs, bool AKucult = false,
                   const QString &AEkran = QString(), const QHash<QString, QString> &AEk = {}) {
    auto P = std::make_unique<QProcess>();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), AEkran.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!AEkran.isEmpty())
      Env.insert(QStringLiteral("DISPLAY"), AEkran);
    for (auto It = AEk.cbegin(); It != AEk.cend(); ++It)
      Env.insert(It.key(), It.value());
    Env.insert(QStringLiteral("TANITOR_TEST_KAYIT"), FKayit);
    if (AKucult)
      Env.insert(QStringLiteral("TANITOR_TEST_KUCULT"), QStringLiteral("1"));
    P->setProcessEnvironment(Env);
    P->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    P->start(AProgram, AArgs);
    EXPECT_TRUE(P->waitForStarted(10000));
    FSurecler.push_back(std::move(P));
    return FSurecler.back().get();
  }

  QStringList Kayit() const {
    QFile F(FKayit);
    if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
      return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void KayitSil() { QFile::remove(FKayit); }

  // Waits for the main form's showing in the test record.
  bool PencereBekle(QProcess *P, int AMs = 60000) {
    const QDeadlineTimer Son(AMs);
    while (!Son.hasExpired()) {
      if (!Kayit().filter(QStringLiteral("Pencere: ")).isEmpty())
        return true;
      if (P->state() == QProcess::NotRunning)
        return false;
      P->waitForFinished(50);
    }
    return false;
  }

  // The first instance's answer to "DURUM" once it is AState (within AMs).
  QString DurumBekle(const QString &AState, int AMs = 60000) {
    const QDeadlineTimer Son(AMs);
    QString Durum;
    while (!Son.hasExpired()) {
      Durum = Tanitor::TTekKopya::IstekGonder(QStringLiteral("DURUM"), 1000);
      if (Durum == AState)
        break;
      QThread::msleep(50);
    }
    return Durum;
  }

  // Starts a virtual X server on a display number it finds free itself: ":N", or "" when
  // it did not start (AHata says why; empty when there is no Xvfb at all).
  QString XvfbBaslat(QString &AHata) {
    FXvfb = std::make_unique<Testing::TXvfb>();
    AHata = FXvfb->Error();
    return FXvfb->Display();
  }

  QTemporaryDir FDir;
  QString FKayit;
  std::unique_ptr<Testing::TXvfb> FXvfb;
  QHash<QString, QString> FEski;
  std::vector<std::unique_ptr<QProcess>> FSurecler;
};

TEST_F(StartProcessTest, WithoutArgumentAndWithoutInstanceNothingOpens) {
  QProcess *P = Baslat(Testing::BuildPath(TANITOR_EXE), {});
  ASSERT_TRUE(P->waitForFinished(30000));
  EXPECT_EQ(P->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(P->exitCode(), 0);
  EXPECT_EQ(Kayit(), QStringList());
  // Nobody listens afterwards.
  EXPECT_EQ(Tanitor::TTekKopya::IstekGonder(QStringLiteral("DURUM"), 200), QString());
}

// The end of the session or Ctrl+C on the hotel road, the main form and its login on the
// screen: the program ends at once with 0 and shows nothing more on the way (the wait's
// limit only tells a program that never ends from a slow end on a loaded machine).
TEST_F(StartProcessTest, SigtermAndSigintEndTheProgramAtOnce) {
  for (const int Sinyal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(Sinyal);
    KayitSil();
    QProcess *P = Baslat(Testing::BuildPath(TANITOR_EXE), {QStringLiteral("-misafira")});
    ASSERT_TRUE(PencereBekle(P)) << Kayit().join(QLatin1Char('\n')).toStdString();
    const QStringList Once = Kayit();
    ::kill(pid_t(P->processId()), Sinyal);
    ASSERT_TRUE(P->waitForFinished(20000));
    EXPECT_EQ(P->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P->exitCode(), 0);
    EXPECT_EQ(Kayit(), Once);
    // Nobody listens afterwards: the next start is the first instance again.
    EXPECT_EQ(Tanitor::TTekKopya::IstekGonder(QStringLiteral("DURUM"), 200), QString());
  }
}

// The end of the session on the program itself, at its login dialog: the settings it read
// at the start are written back on the way out, whole and with the sealed password's key
// beside them, not left as they were read nor blanked.
TEST_F(StartProcessTest, SigtermWritesTheSettingsItReadBackOnTheWayOut) {
  const QString Dosya = Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(Dosya).absolutePath()));
  {
    QFile F(Dosya);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[AnaF]\r\nEditKullaniciAdi.Text=4711\r\nEditKullaniciTCNo.Text=10000000146\r\n"
            "RadioGrup_BildirimTuru.ItemIndex=1\r\n");
  }
  EXPECT_FALSE(TIniFile(Dosya).ValueExists(QStringLiteral("AnaF\\Values"), QStringLiteral("EditKullaniciSifresi")));
  QProcess *P = Baslat(Testing::BuildPath(TANITOR_EXE), {QStringLiteral("-misafira")});
  ASSERT_TRUE(PencereBekle(P)) << Kayit().join(QLatin1Char('\n')).toStdString();
  ::kill(pid_t(P->processId()), SIGTERM);
  ASSERT_TRUE(P->waitForFinished(20000));
  EXPECT_EQ(P->exitCode(), 0);
  TIniFile Ini(Dosya);
  EXPECT_EQ(Ini.ReadString(QStringLiteral("AnaF"), QStringLiteral("EditKullaniciAdi.Text"), QString()),
            QStringLiteral("4711"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("AnaF"), QStringLiteral("EditKullaniciTCNo.Text"), QString()),
            QStringLiteral("10000000146"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("AnaF"), QStringLiteral("RadioGrup_BildirimTuru.ItemIndex"), QString()),
            QStringLiteral("1"));
  EXPECT_TRUE(Ini.ValueExists(QStringLiteral("AnaF\\Values"), QStringLiteral("EditKullaniciSifresi")));
}

// A program file whose ProductVersion differs (or is missing) starts only on the hotel
// road; every other first argument ends with the box before any window.
TEST_F(StartProcessTest, ChangedVersionSectionStopsEveryRoadButTheHotelRoad) {
  struct TCase {
    QStringList Args;
    bool Pencere;
  };
  const TCase Cases[] = {
      {{QStringLiteral("-pelorin")}, false},
      {{QStringLiteral("-MISAFIRA")}, false},
      {{QStringLiteral("x")}, false},
      {{QStringLiteral("-misafira")}, true},
      {{QStringLiteral("-misafira"), QStringLiteral("-s5.06.09")}, true},
  };
  for (const QString &Surum : {QStringLiteral("1.02.14"), QString()}) {
    const QString Program = Kopya(Surum);
    for (const TCase &C : Cases) {
      SCOPED_TRACE((Surum + QStringLiteral(" / ") + C.Args.join(QLatin1Char(' '))).toStdString());
      KayitSil();
      QProcess *P = Baslat(Program, C.Args);
      if (C.Pencere) {
        ASSERT_TRUE(PencereBekle(P));
        EXPECT_TRUE(Kayit().filter(QStringLiteral("Exe versiyonunu")).isEmpty());
        P->kill();
        P->waitForFinished(10000);
      } else {
        ASSERT_TRUE(P->waitForFinished(30000));
        EXPECT_EQ(P->exitCode(), 0);
        EXPECT_EQ(Kayit(), QStringList({CSurumKutusu}));
      }
    }
  }
}

// With the version it was built with, the company roads pass the check; the company
// road then needs the accounting-integration library of its product generation, which
// is not there: the core's message and the end.
TEST_F(StartProcessTest, BuiltVersionPassesTheCheckOnTheCompanyRoads) {
  for (const QString &Ilk : {QStringLiteral("-pelorin"), QStringLiteral("-MISAFIRA"), QStringLiteral("x")}) {
    SCOPED_TRACE(Ilk.toStdString());
    KayitSil();
    QProcess *P = Baslat(Testing::BuildPath(TANITOR_EXE), {Ilk});
    ASSERT_TRUE(P->waitForFinished(60000));
    EXPECT_EQ(P->exitCode(), 0);
    EXPECT_FALSE(Kayit().filter(QStringLiteral("zenvaraent.dll dosyası yüklenemedi.")).isEmpty());
    EXPECT_TRUE(Kayit().filter(QStringLiteral("Pencere: ")).isEmpty());
    EXPECT_TRUE(Kayit().filter(QStringLiteral("Exe versiyonunu")).isEmpty());
  }
}

// A second start, with any arguments, restores and raises the minimised first instance
// and ends without a window of its own.
TEST_F(StartProcessTest, SecondStartRestoresTheMinimisedFirstAndEnds) {
  const QStringList Cases[] = {
      {},
      {QStringLiteral("-misafira")},
      {QStringLiteral("-misafira"), QStringLiteral("-s5.06.09")},
      {QStringLiteral("-pelorin")},
  };
  for (const QStringList &Args : Cases) {
    SCOPED_TRACE(Args.join(QLatin1Char(' ')).toStdString());
    KayitSil();
    QProcess *Ilk = Baslat(Testing::BuildPath(TANITOR_EXE), {QStringLiteral("-misafira")}, true);
    ASSERT_TRUE(PencereBekle(Ilk));
    ASSERT_EQ(DurumBekle(QStringLiteral("wsMinimized")), QStringLiteral("wsMinimized"));

    QProcess *Ikinci = Baslat(Testing::BuildPath(TANITOR_EXE), Args);
    ASSERT_TRUE(Ikinci->waitForFinished(30000));
    EXPECT_EQ(Ikinci->exitCode(), 0);
    EXPECT_EQ(Tanitor::TTekKopya::IstekGonder(QStringLiteral("DURUM")), QStringLiteral("wsNormal"));
    EXPECT_EQ(Ilk->state(), QProcess::Running);
    EXPECT_EQ(Kayit().filter(QStringLiteral("Pencere: ")),
              QStringList({QStringLiteral("Pencere: Dolmatek Tanitor Sistemi s1.02.13f")}));
    Ilk->kill();
    Ilk->waitForFinished(10000);
  }
}

// A second start shown on another screen of the X display of the first one is the same
// display: it raises the first and ends at once.
TEST_F(StartProcessTest, ASecondStartOnAnotherScreenNameOfTheSameXDisplayRaisesTheFirstAndEnds) {
  QString Hata;
  const QString Ekran = XvfbBaslat(Hata);
  if (Ekran.isEmpty()) {
    ASSERT_TRUE(Hata.isEmpty()) << Hata.toStdString();
    GTEST_SKIP() << "Xvfb is missing (package xvfb, which scripts/install-deps.sh installs)";
  }
  // This process asks the first instance by the name of the display it shows on.
  qputenv("DISPLAY", Ekran.toUtf8());
  QProcess *Ilk = Baslat(Testing::BuildPath(TANITOR_EXE), {QStringLiteral("-misafira")}, true, Ekran);
  ASSERT_TRUE(PencereBekle(Ilk));
  ASSERT_EQ(DurumBekle(QStringLiteral("wsMinimized")), QStringLiteral("wsMinimized"));

  QElapsedTimer Sure;
  Sure.start();
  // It shows no window: the X platform goes without GL (whose driver the instrumented
  // build sees leak).
  QProcess *Ikinci = Baslat(Testing::BuildPath(TANITOR_EXE), {QStringLiteral("-misafira")}, false, Ekran + ".0",
                            {{QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none")}});
  ASSERT_TRUE(Ikinci->waitForFinished(30000));
  [[maybe_unused]] const qint64 Gecen = Sure.elapsed();
  EXPECT_EQ(Ikinci->exitCode(), 0);
#if !defined(__SANITIZE_ADDRESS__)
  // It only asks the first one (the instrumented build starts too slowly to be timed).
  EXPECT_LT(Gecen, 2000);
#endif
  EXPECT_EQ(Tanitor::TTekKopya::IstekGonder(QStringLiteral("DURUM")), QStringLiteral("wsNormal"));
  EXPECT_EQ(Ilk->state(), QProcess::Running);
  EXPECT_EQ(Kayit().filter(QStringLiteral("Pencere: ")).size(), 1);
}

TEST(TekKopyaTest, TheScreensAndWritingsOfOneDisplayAreOneName) {
  const struct {
    const char *X, *Wayland, *Ad;
  } Cases[] = {
      {":100", "", ":100"},
      {":100.0", "", ":100"},
      {":100.1", "", ":100"},
      {"unix:100.0", "", ":100"},
      {" :100 ", "", ":100"},
      {"localhost:10.0", "", "localhost:10"},
      {"Sunucu:3", "", "sunucu:3"},
      {"", "", ""},
      {"", "wayland-0", "wayland-0"},
      {":1", "wayland-0", ":1"},
      {":tanitor-test-1", "", ":tanitor-test-1"},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(Tanitor::TTekKopya::EkranAdi(QString::fromLatin1(C.X), QString::fromLatin1(C.Wayland)),
              QString::fromLatin1(C.Ad))
        << C.X << " / " << C.Wayland;
  // Different displays keep different names.
  EXPECT_NE(Tanitor::TTekKopya::EkranAdi(QStringLiteral(":10"), QString()),
            Tanitor::TTekKopya::EkranAdi(QStringLiteral(":1"), QString()));
  EXPECT_NE(Tanitor::TTekKopya::EkranAdi(QStringLiteral("localhost:10"), QString()),
            Tanitor::TTekKopya::EkranAdi(QStringLiteral(":10"), QString()));
}

} // namespace

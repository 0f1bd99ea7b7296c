// The end of the built program as the desktop ends it: Misafira runs as a process on the
// offscreen platform in a program folder of its own, signs in by itself with the
// remembered password ("Şifremi Hatırla") and is sent SIGTERM or SIGINT while a window is
// open (the login dialog, the settings form of a new hotel, the main window). The window
// record MISAFIRA_PENCERE_KAYDI tells when the window is on the screen.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "misafira/shell/tests/GirisMetinleri.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "misafira/database/DatabaseSetup.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/SlowTransactionStart.h"
#include "testing/TestHome.h"
#include "testing/VirtualXServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using ShellTest::CFabrikaSifresi;

namespace {


bool IniAnahtariVar(const QString &AFile, const QString &AKey) {
  QFile F(AFile);
  if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  return QString::fromUtf8(F.readAll()).contains(QRegularExpression(QStringLiteral("(^|\n)") + AKey + QStringLiteral("=.+")));
}

class ProgramSonuTest : public ::testing::Test {
protected:
  void TearDown() override {
    if (FProgram && FProgram->state() != QProcess::NotRunning) {
      FProgram->kill();
      FProgram->waitForFinished(10000);
    }
  }

  // A program folder as the set-up leaves it, AKlasor inside the test's folder: both
  // databases, the procedure pack and the installation settings; with AHatirla the
  // administrator's password (ASifre) is remembered, so the program signs in by itself.
  // Returns the hotel database's path.
  static QString Hazirla(const QString &AAltKlasor, bool AHatirla, const QString &ASifre = CFabrikaSifresi) {
    const QString AKlasor = Testing::Home() + AAltKlasor;
    QDir().mkpath(AKlasor + QStringLiteral("Database_FB"));
    const QString Yol =
        Testing::HotelDatabase(Testing::THotelDbLevel::Current, AAltKlasor + QStringLiteral("Database_FB/MISAFIRA.FDB"));
    Testing::FileDatabase(AAltKlasor + QStringLiteral("Database_FB/DOSYA.FDB"));
    QFile::copy(Testing::ProcedurePackPath(), AKlasor + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(AKlasor);
    if (AHatirla) {
      TDkKPassword K;
      K.SetName(QStringLiteral("DkKPassword1"));
      K.IniFilePath = AKlasor + QStringLiteral("Settings/");
      TKPasswordData D;
      D.KullaniciAdi = QStringLiteral("SYSDBA");
      D.KullaniciSifresi = ASifre;
      D.SifremiHatirla = true;
      D.ServerCalisma = true;
      D.ServerPort = QStringLiteral("3060");
      D.GuncellemePortu = QStringLiteral("3061");
      K.IniKaydet(D);
    }
    return Yol;
  }

  static void Calistir(const QString &AYol, const QString &ASql) {
    auto C = Testing::OpenConnection(AYol);
    C->ExecSQL(ASql);
    C->Commit();
  }
  static Variant Oku(const QString &AYol, const QString &ASql) {
    auto C = Testing::OpenConnection(AYol);
    return C->ExecSQLScalar(ASql);
  }

  // Starts the program; AOrtam: values of its environment to set (an empty value removes
  // the name).
  void Baslat(const QHash<QString, QString> &AOrtam = {}) {
    FKayit = Testing::Home() + QStringLiteral("pencereler.txt");
    QFile::remove(FKayit);
    FProgram = std::make_unique<QProcess>();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Env.insert(QStringLiteral("MISAFIRA_PENCERE_KAYDI"), FKayit);
    for (auto It = AOrtam.cbegin(); It != AOrtam.cend(); ++It)
      if (It.value().isEmpty())
        Env.remove(It.key());
      else
        Env.insert(It.key(), It.value());
    FProgram->setProcessEnvironment(Env);
    FProgram->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    FProgram->start(Testing::BuildPath(MISAFIRA_EXE), {QStringLiteral("-sp")});
    ASSERT_TRUE(FProgram->waitForStarted(10000));
  }

  QStringList Kayit() const {
    QFile F(FKayit);
    if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
      return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Waits until a line of the window record starts with ABaslangic.
  bool Bekle(const QString &ABaslangic) {
    return Testing::WaitFor(
        [&] {
          FProgram->waitForFinished(20);
          return FProgram->state() == QProcess::NotRunning ||
                 !Kayit().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(ABaslangic)))
                      .isEmpty();
        },
        120000) &&
           FProgram->state() != QProcess::NotRunning;
  }
  // Sends ASinyal; true when the program ended within two seconds with exit code 0.
  ::testing::AssertionResult SinyalleKapanir(int ASinyal) {
    ::kill(pid_t(FProgram->processId()), ASinyal);
    // It ends at once; the limit only tells a program that never ends from a slow end on a
    // loaded machine (the sanitizer build's leak check runs at the end).
    if (!FProgram->waitForFinished(20000))
      return ::testing::AssertionFailure() << "still running twenty seconds after the signal";
    if (FProgram->exitStatus() != QProcess::NormalExit)
      return ::testing::AssertionFailure() << "ended by a signal (" << FProgram->exitCode() << ")";
    if (FProgram->exitCode() != 0)
      return ::testing::AssertionFailure() << "exit code " << FProgram->exitCode();
    // The closing road ended by itself, not cut at its limit.
    const QString Hata = QString::fromUtf8(FProgram->readAllStandardError());
    if (Hata.contains(QStringLiteral("Program kapanırken")))
      return ::testing::AssertionFailure() << "the closing road was cut at its limit: " << Hata.toStdString();
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<QProcess> FProgram;
  QString FKayit;
};

// SIGTERM and SIGINT with each of the windows a desk has open: the program ends at once
// with 0, nothing comes on the screen after the signal (no error of a connection shut
// under it), the settings row is as the window left it and the next start reaches the
// same window again.
TEST_F(ProgramSonuTest, SigtermAndSigintEndTheProgramWithAnyWindowOpen) {
  enum TAyar { Tam, Eksik, Yok }; // company data complete, incomplete, no settings row
  const struct {
    const char *Ad;
    bool Hatirla; // signs in by itself
    TAyar Ayar;
    const char *Pencere;
    int Sinyal;
  } Durumlar[] = {
      {"login dialog, SIGTERM", false, Tam, "Pencere: TALK_PasswordF", SIGTERM},
      {"login dialog, SIGINT", false, Tam, "Pencere: TALK_PasswordF", SIGINT},
      {"the box asking for the company data, SIGTERM", true, Eksik, "Kutu: ", SIGTERM},
      {"settings form of a new hotel, SIGTERM", true, Yok, "Pencere: TK_PrgAyarF", SIGTERM},
      {"settings form of a new hotel, SIGINT", true, Yok, "Pencere: TK_PrgAyarF", SIGINT},
      {"signed in, the backup reminder open, SIGTERM", true, Tam, "Pencere: TDKIBOtoYedekF", SIGTERM},
      {"signed in, the backup reminder open, SIGINT", true, Tam, "Pencere: TDKIBOtoYedekF", SIGINT},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Testing::NewHome();
    const QString Yol = Hazirla(QString(), D.Hatirla);
    if (D.Ayar == Tam)
      Calistir(Yol, QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                                   "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                                   "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
    else if (D.Ayar == Yok)
      Calistir(Yol, QStringLiteral("DELETE FROM AYAR"));
    Baslat();
    ASSERT_TRUE(Bekle(QString::fromLatin1(D.Pencere))) << Kayit().join(QLatin1Char('\n')).toStdString();
    const QStringList Once = Kayit();
    EXPECT_TRUE(SinyalleKapanir(D.Sinyal));
    EXPECT_EQ(Kayit().join(QLatin1Char('\n')).toStdString(), Once.join(QLatin1Char('\n')).toStdString());
    // The settings row: one at most, the company's short name as it was.
    EXPECT_LE(Oku(Yol, QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
    EXPECT_EQ(Oku(Yol, QStringLiteral("SELECT COALESCE(MAX(KISAADI), '') FROM AYAR")).toString(),
              D.Ayar == Tam ? QStringLiteral("Deniz Otel") : QString());
    // The next start is not blocked.
    Baslat();
    ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TALK_PasswordF"))) << Kayit().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(SinyalleKapanir(SIGTERM));
  }
}

// SIGTERM while the sign-in waits on a long statement of the database engine (a busy
// server): the statement is cancelled, the program ends at once with 0, nothing comes on
// the screen after the signal, nothing was written, and the next start reaches the login.
TEST_F(ProgramSonuTest, SigtermWhileTheSignInWaitsOnALongStatementEndsTheProgramAtOnce) {
  const QString Yol = Hazirla(QString(), true);
  Calistir(Yol, QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                               "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                               "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
  Testing::MakeTransactionStartSlow(Yol, true);
  Baslat();
  ASSERT_TRUE(Testing::WaitForSlowTransactionStart(Yol, 120000)) << Kayit().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(FProgram->state(), QProcess::Running);
  const QStringList Once = Kayit();
  EXPECT_TRUE(SinyalleKapanir(SIGTERM));
  EXPECT_EQ(Kayit().join(QLatin1Char('\n')).toStdString(), Once.join(QLatin1Char('\n')).toStdString());
  // The database answers again: the settings row is as it was, and the next start is not
  // blocked.
  auto C = Testing::OpenWatchingConnection(Yol);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM YAVAS_GIRIS")).toInt(), 1);
  C->ExecSQL(QStringLiteral("DELETE FROM YAVAS_ACIK"));
  C->Commit();
  C.reset();
  EXPECT_EQ(Oku(Yol, QStringLiteral("SELECT KISAADI FROM AYAR")).toString(), QStringLiteral("Deniz Otel"));
  Baslat();
  ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TDKIBOtoYedekF"))) << Kayit().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(SinyalleKapanir(SIGTERM));
}

// The window record names the forms that open inside the main window too: a workstation
// that opens the room rack after the sign-in (BASLANGIC=2) records it as it comes.
TEST_F(ProgramSonuTest, TheWindowRecordNamesTheFormsInsideTheMainWindow) {
  // The administrator's own password: no reminder to change the factory one comes first.
  const QString Sifre = QStringLiteral("Deniz.2026");
  const QString Yol = Hazirla(QString(), true, Sifre);
  Calistir(Yol, QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                               "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                               "TELEFON='0252 000 00 00', ADMINPASSWORD='%1' WHERE BLKODU=1")
                    .arg(QString::fromLatin1(QCryptographicHash::hash(Sifre.toUtf8(), QCryptographicHash::Md5)
                                                 .toHex()
                                                 .toUpper())));
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
  QFile Ayar(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
  ASSERT_TRUE(Ayar.open(QIODevice::WriteOnly));
  Ayar.write("[DkStored]\r\nBASLANGIC=2\r\nOTOYEDEK=False\r\n");
  Ayar.close();
  Baslat();
  ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TK_RezervasyonF: "))) << Kayit().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(SinyalleKapanir(SIGTERM));
}

// The X server goes away under the signed-in program (the end of the X session): Qt's X11
// plug-in ends the process through exit(), and it ends with that code, not with an abort
// (134) and a core on the end signals' thread; the database is not blocked, and the next
// start reaches the login again.
TEST_F(ProgramSonuTest, TheEndOfTheXServerEndsTheSignedInProgramWithoutAnAbort) {
  Testing::TVirtualXServer X;
  QString Hata;
  const QString Ekran = X.Start(Hata);
  if (Ekran.isEmpty()) {
    ASSERT_TRUE(Hata.isEmpty()) << Hata.toStdString();
    GTEST_SKIP() << "Xvfb is missing (package xvfb, which scripts/install-deps.sh installs)";
  }
  const QString Yol = Hazirla(QString(), true);
  Calistir(Yol, QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                               "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                               "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
  Baslat({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
          {QStringLiteral("DISPLAY"), Ekran},
          {QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none")}});
  ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TDKIBOtoYedekF"))) << Kayit().join(QLatin1Char('\n')).toStdString();
  X.Kill();
  ASSERT_TRUE(FProgram->waitForFinished(60000));
  // A process that no signal ended left no core.
  EXPECT_EQ(FProgram->exitStatus(), QProcess::NormalExit) << "ended by signal " << FProgram->exitCode();
  EXPECT_NE(FProgram->exitCode(), 134);
  EXPECT_EQ(Oku(Yol, QStringLiteral("SELECT KISAADI FROM AYAR")).toString(), QStringLiteral("Deniz Otel"));
  Baslat();
  ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TDKIBOtoYedekF"))) << Kayit().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(SinyalleKapanir(SIGTERM));
}

// Started from the build folder without MISAFIRA_HOME, the program works in the folder
// ./run.sh sets up, ~/.local/share/Misafira (HOME is a folder of the test): it signs in on
// the databases there and keeps its settings there.
TEST_F(ProgramSonuTest, WithoutMisafiraHomeTheProgramOpensTheDataOfTheUsersProgramFolder) {
  const QString Ev = Testing::Home() + QStringLiteral("ev");
  const QString Yol = Hazirla(QStringLiteral("ev/.local/share/Misafira/"), true);
  Calistir(Yol, QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                               "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                               "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
  const QString Ini = Ev + QStringLiteral("/.local/share/Misafira/Settings/Ini/DkKPassword1.ini");
  ASSERT_FALSE(IniAnahtariVar(Ini, QStringLiteral("DBADMINPSW")));
  Baslat({{QStringLiteral("MISAFIRA_HOME"), QString()}, {QStringLiteral("HOME"), Ev}});
  // Signed in on that hotel database: the first sign-in's backup reminder comes, no box.
  ASSERT_TRUE(Bekle(QStringLiteral("Pencere: TDKIBOtoYedekF"))) << Kayit().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Kayit().filter(QRegularExpression(QStringLiteral("^Kutu: "))).isEmpty())
      << Kayit().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(SinyalleKapanir(SIGTERM));
  // The accepted administrator's password is kept in that folder's settings.
  EXPECT_TRUE(IniAnahtariVar(Ini, QStringLiteral("DBADMINPSW")));
}

} // namespace

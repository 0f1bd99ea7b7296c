// From the hotel program's stay card to the authorities: the front office's test program,
// run as a child process, checks a stay in on the stay card ("AKBS Giriş İşlemi", Yes) and
// leaves its database with the queued guest; Tanitor's main form signs nothing in by hand
// but works on that database as the program does, and its next tick sends the guest to the
// gendarmerie service or fills the police web application's citizen form, both played on
// the loopback over HTTPS.
#include "tanitor/jandarma/tests/JandarmaSunucusu.h"
#include "tanitor/polis/tests/PolisSaati.h"
#include "tanitor/polis/tests/PolisUygulamasi.h"
#include "tanitor/tests/AktarimFixture.h"

#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AktarimYoluU.h"
#include "testing/BrowserTrust.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The browser engine of this test program trusts the test authority (an NSS database under
// a home folder of the program, made before the engine starts); the programs it starts and
// libcurl trust it through SSL_CERT_FILE.
class TUctanUcaOrtami : public Testing::TBrowserTrustEnvironment {
public:
  void SetUp() override {
    TBrowserTrustEnvironment::SetUp();
    qputenv("SSL_CERT_FILE", TanitorTest::TJandarmaSunucusu::CaDosyasi().toLocal8Bit());
  }
};

[[maybe_unused]] testing::Environment *const gOrtam = testing::AddGlobalTestEnvironment(new TUctanUcaOrtami);

// The database the stay card left: made once per test program by the front office's test,
// copied for each test.
QString KuyrukluVeritabani(QString &AHata) {
  static std::unique_ptr<QTemporaryDir> Klasor;
  static QString Dosya, Hata;
  if (Klasor)
    return AHata = Hata, Dosya;
  Klasor = std::make_unique<QTemporaryDir>();
  Dosya = Klasor->path() + QStringLiteral("/KUYRUK.FDB");
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("MISAFIRA_UCTAN_UCA_VT"), Dosya);
  Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  P.setProcessEnvironment(Env);
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Testing::BuildPath(MISAFIRA_FRONTOFFICE_TEST_EXE),
          {QStringLiteral("--gtest_filter=K_RezKAKBSKuyrukTesti.ACheckedInStayQueuesItsGuestForTanitor")});
  if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0 ||
      !QFile::exists(Dosya))
    Hata = QStringLiteral("the stay card's test did not leave its database:\n") + QString::fromLocal8Bit(P.readAll());
  return AHata = Hata, Dosya;
}

class UctanUcaTest : public TanitorTest::TAktarimTesti {
protected:
  void SetUp() override {
    QString Hata;
    const QString Kaynak = KuyrukluVeritabani(Hata);
    ASSERT_TRUE(Hata.isEmpty()) << Hata.toStdString();
    // The fixture opens the database the environment names (the second copy's switch).
    const QString Hedef = Testing::Home() + QStringLiteral("MISAFIRA.FDB");
    QFile::remove(Hedef);
    ASSERT_TRUE(QFile::copy(Kaynak, Hedef));
    QFile::setPermissions(Hedef, QFile::ReadOwner | QFile::WriteOwner);
    qputenv(TanitorTest::CCocukVeritabani, Hedef.toUtf8());
    TAktarimTesti::SetUp();
    qunsetenv(TanitorTest::CCocukVeritabani);
    // The queue holds the stay card's one row, pending.
    Kod = Baglanti->ExecSQLScalar(QStringLiteral("SELECT MIN(BLKODU) FROM OTEL_AKBS WHERE COALESCE(ISLEM_SONUC,0)=0"))
              .toLongLong();
    Baglanti->Commit();
    ASSERT_GT(Kod, 0);
    // No tick of the timer's own between the test's ticks.
    F->TimerMusteriAktar->SetInterval(3600000);
  }

  qint64 Kod = 0;
};

TEST_F(UctanUcaTest, TheGuestCheckedInOnTheStayCardGoesToTheGendarmerieServiceAtTheNextTick) {
  TanitorTest::TJandarmaSunucusu Servis;
  AdresYaz(QStringLiteral("JANDARMA"), Servis.Adres());
  F->RadioGrup_BildirimTuru->SetItemIndex(1);
  F->BildirimTuruUygula();
  F->EditKullaniciAdi->SetText(QStringLiteral("12345"));
  F->EditKullaniciSifresi->SetText(QStringLiteral("s3cr3t"));
  F->EditKullaniciTCNo->SetText(QStringLiteral("11111111110"));
  F->SetAktarimYolu(false, std::make_unique<TJandarmaYolu>());

  TikYap();
  const auto Cagrilar = Servis.Cagrilar();
  ASSERT_EQ(Cagrilar.size(), 1);
  const auto &C = Cagrilar[0];
  EXPECT_EQ(C.Islem, QStringLiteral("MusteriKimlikNoGiris"));
  EXPECT_EQ(C.KullaniciTC, QStringLiteral("11111111110"));
  EXPECT_EQ(C.TssKod, QStringLiteral("12345"));
  EXPECT_EQ(C.Uye("KIMLIKNO"), QStringLiteral("12345678901"));
  EXPECT_EQ(C.Uye("ODANO"), QStringLiteral("101"));
  EXPECT_EQ(C.Uye("PLKNO"), QStringLiteral("34 ABC 12"));
  // Two nights from the day of the check-in.
  EXPECT_EQ(C.Uye("KULLANIMSEKLI"), QStringLiteral("KONAKLAMA"));
  EXPECT_TRUE(C.Uye("GRSTRH").startsWith(QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00")))
      << C.Uye("GRSTRH").toStdString();
  EXPECT_EQ(C.Uye("ULKKOD"), QStringLiteral("TURKIYE"));
  EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(Kod, "ISLEM_MESAJ").toString(), QStringLiteral("Müşteri giriş işlemi yapıldı."));
  // Sent once: the next tick finds nothing pending.
  TikYap();
  EXPECT_EQ(Servis.CagriSayisi(), 1);
}

TEST_F(UctanUcaTest, TheGuestCheckedInOnTheStayCardFillsThePoliceApplicationsCitizenFormOnce) {
  TanitorTest::TPolisUygulamasi Uygulama;
  ASSERT_TRUE(Uygulama.Error.isEmpty()) << Uygulama.Error.toStdString();
  AdresYaz(QStringLiteral("POLIS"), Uygulama.Kok());
  F->SetAktarimYolu(true, std::make_unique<TPolisYolu>());
  // The search's limit passes on the road's clock once the page shows no such stay.
  TanitorTest::TPolisSaati Saat(F, Uygulama);
  F->DkChromium1->SetShowAlert(false);
  F->Show();
  F->DkChromium1->Initialized();
  ASSERT_TRUE(F->DkChromium1->InitializedState());
  // The sign-in with the settings leads to the home page and on to the add-guest page.
  F->KBSisLogin = false;
  F->SayfaAc(Uygulama.Kok());
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return F->KBSisLogin && F->WURL.contains(QLatin1String("konaklayanekle.aspx")) &&
                   F->MyPageSource.contains(QLatin1String("btnSorgula")); },
      30000))
      << Uygulama.Yollar().join(QLatin1Char(',')).toStdString();

  TikYap();
  const auto Islemler = Uygulama.Islemler();
  ASSERT_EQ(Islemler.size(), 1);
  const auto &A = Islemler[0].Alanlar;
  EXPECT_EQ(A.value(QStringLiteral("islem")), QStringLiteral("Turk"));
  EXPECT_EQ(A.value(QStringLiteral("txttcno")), QStringLiteral("12345678901"));
  EXPECT_EQ(A.value(QStringLiteral("drpil")), QStringLiteral("34"));
  EXPECT_EQ(A.value(QStringLiteral("txt_harf")), QStringLiteral("ABC"));
  EXPECT_EQ(A.value(QStringLiteral("txt_rakam")), QStringLiteral("12"));
  EXPECT_EQ(A.value(QStringLiteral("txtVerilenOda")), QStringLiteral("101"));
  EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(Kod, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
  TikYap();
  EXPECT_EQ(Uygulama.Islemler().size(), 1);
}

} // namespace

// The police road of Tanitor's main form in the real browser engine (headless) against the
// police web application played on the loopback over HTTPS: the sign-in and its error
// pages, the console reports, the add-guest page's search, check-in and check-out with the
// application's answer dialogs, the read-backs, the waits that leave a row pending, the
// plate split and the masked numbers. Queue rows are written by SQL; the worker's ticks
// hand them to the road.
#include "tanitor/polis/tests/PolisSaati.h"
#include "tanitor/polis/tests/PolisUygulamasi.h"
#include "tanitor/tests/AktarimFixture.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "testing/BrowserTrust.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QWebEnginePage>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The engine trusts the test authority through an NSS database made before it starts.
[[maybe_unused]] testing::Environment *const gGuven =
    testing::AddGlobalTestEnvironment(new Testing::TBrowserTrustEnvironment);

// --- The texts of the road.

TEST(PolisMetinleri, PlatesSplitByTheTurkishPatternAndNumbersAreMaskedAsTheGridShowsThem) {
  const struct {
    const char *Plaka;
    bool Uyar;
    const char *Il, *Harf, *Rakam;
  } Plakalar[] = {
      {"34 abc 12", true, "34", "ABC", "12"},   {"34 A 123", false, "", "", ""},
      {"06A1234", true, "06", "A", "1234"},     {" 01 ab 123 ", true, "01", "AB", "123"},
      {"81 AB 1234", true, "81", "AB", "1234"}, {"00 A 1234", false, "", "", ""},
      {"82 A 1234", false, "", "", ""},         {"34 ABCD 1", false, "", "", ""},
      {"34 AB 12", false, "", "", ""},          {"34 ABC 123", false, "", "", ""},
      {"34 Ç 1234", false, "", "", ""},         {"", false, "", "", ""},
  };
  for (const auto &P : Plakalar) {
    QString Il = QStringLiteral("x"), Harf = QStringLiteral("x"), Rakam = QStringLiteral("x");
    EXPECT_EQ(Tanitor::PlakaAyir(QString::fromUtf8(P.Plaka), Il, Harf, Rakam), P.Uyar) << P.Plaka;
    // A plate that does not split sets nothing.
    EXPECT_EQ(Il, P.Uyar ? QString::fromUtf8(P.Il) : QStringLiteral("x")) << P.Plaka;
    EXPECT_EQ(Harf, P.Uyar ? QString::fromUtf8(P.Harf) : QStringLiteral("x")) << P.Plaka;
    EXPECT_EQ(Rakam, P.Uyar ? QString::fromUtf8(P.Rakam) : QStringLiteral("x")) << P.Plaka;
  }
  const struct {
    const char *Numara, *Maske;
  } Maskeler[] = {
      {"12345678901", ">12******901<"},
      {"U1234567", ">U1***567<"},
      {"123456", ">12*456<"},
      {"12345", ">12345<"},
  };
  for (const auto &M : Maskeler)
    EXPECT_EQ(TAnaF::MaskeliNumara(QString::fromUtf8(M.Numara)), QString::fromUtf8(M.Maske)) << M.Numara;
}

// --- The road in the browser.

// A queue row as the hotel program's hand-off writes it.
struct TPolisSatiri {
  qint64 BLKODU = 0;
  int ISLEM_TURU = 1;
  QString TC_NO, BELGE_NO;
  QString PLAKA;
  QString ODA_NO = QStringLiteral("101");
  int CINSIYET = 0;
  QString ULKE_KODU = QStringLiteral("DEU");
};

class PolisYoluTest : public TanitorTest::TAktarimTesti {
protected:
  void SetUp() override {
    TAktarimTesti::SetUp();
    ASSERT_TRUE(Uygulama.Error.isEmpty()) << Uygulama.Error.toStdString();
    AdresYaz(QStringLiteral("POLIS"), Uygulama.Kok());
    // The real road, as a login on the police road leaves the browser.
    F->SetAktarimYolu(true, std::make_unique<TPolisYolu>());
    Polis = nullptr;
    F->DkChromium1->SetShowAlert(false);
    F->TabSheetLog->SetTabVisible(true);
    // No tick of the timer's own between the test's ticks.
    F->TimerMusteriAktar->SetInterval(3600000);
    F->Show();
    F->DkChromium1->Initialized();
    ASSERT_TRUE(F->DkChromium1->InitializedState());
    Saat = std::make_unique<TanitorTest::TPolisSaati>(F, Uygulama);
  }

  void Satir(const TPolisSatiri &S) {
    Calistir(QStringLiteral(
                 "INSERT INTO OTEL_AKBS (BLKODU, BLREZERVASYONKODU, ODA_NO, TC_NO, BELGE_NO, ADI, SOYADI, BABA_ADI, "
                 "ANNE_ADI, DOGUM_TARIHI, DOGUM_YERI, CINSIYET, GIRIS_TARIHI, CIKIS_TARIHI, ULKE_KODU, PLAKA, "
                 "SUBE_KODU, MEDENI_HALI, ISLEM_TURU, ISLEM_SONUC, ISLEM_MESAJ) VALUES (?, 7, ?, ?, ?, 'Hans', "
                 "'Müller', 'Otto', 'Eva', '1980-05-17', 'Bremen', ?, '2026-03-01', '2026-03-04', ?, ?, '', 1, ?, "
                 "0, '')"),
             {S.BLKODU, S.ODA_NO, S.TC_NO, S.BELGE_NO, S.CINSIYET, S.ULKE_KODU, S.PLAKA, S.ISLEM_TURU});
  }

  // Opens the add-guest page and waits for its source.
  void EklemeSayfasiniAc() {
    const int Once = F->YuklemeSayaci;
    F->SayfaAc(Uygulama.Kok() + QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    ASSERT_TRUE(Testing::WaitFor(
        [&] {
          return F->YuklemeSayaci > Once && F->WURL.contains(QLatin1String("konaklayanekle.aspx")) &&
                 F->MyPageSourceYukleme == F->YuklemeSayaci;
        },
        15000));
  }

  // The value of an element of the page.
  // The value of a script expression in the page, read straight from the engine (a busy
  // machine may take longer than the control's own read-back waits).
  QString Ifade(const QString &AIfade) {
    auto Cevap = std::make_shared<std::optional<QString>>();
    F->DkChromium1->Chromium()->Page()->runJavaScript(AIfade, [Cevap](const QVariant &V) { *Cevap = V.toString(); });
    EXPECT_TRUE(Testing::WaitFor([&] { return Cevap->has_value(); }, 15000)) << AIfade.toStdString();
    return Cevap->value_or(QString());
  }
  // The value of an element of the page.
  QString SayfaDegeri(const QString &AId) {
    return Ifade(QStringLiteral("document.getElementById('%1').value").arg(AId));
  }
  // The list row's message.
  QString ListeMesaji(qint64 ABlKodu) {
    EXPECT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(ABlKodu))) << ABlKodu;
    return F->Musteri_M->FieldByName(QStringLiteral("ISLEM_MESAJ"))->AsString();
  }
  // The diagnostic log holds a line of the place with the text.
  bool Logda(int AYer, const QString &AMetin) {
    return F->MemoLog->Text().contains(QStringLiteral("Satır Numarası: %1 : %2 - URL : ").arg(AYer).arg(AMetin));
  }
  // Runs AIs once, on the first turn the condition holds while a tick waits.
  void Oldugunda(std::function<bool()> AKosul, std::function<void()> AIs) {
    auto *T = new QTimer(F);
    T->setInterval(10);
    QObject::connect(T, &QTimer::timeout, T, [T, AKosul = std::move(AKosul), AIs = std::move(AIs)] {
      if (!AKosul())
        return;
      T->stop();
      T->deleteLater();
      AIs();
    });
    T->start();
  }
  bool AramaGeldi() const { return AramaSayisi() > 0; }
  // The searches that reached the application.
  int AramaSayisi() const {
    int N = 0;
    for (const auto &I : Uygulama.Gonderimler(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")))
      if (I.Alanlar.contains(QStringLiteral("btnSorgula")))
        ++N;
    return N;
  }
  // The page the application answered its last save or delete with is the form's source.
  bool IslemCevabiGeldi() const {
    const auto Islemler = Uygulama.Islemler();
    return !Islemler.isEmpty() && F->MyPageSourceYukleme == F->YuklemeSayaci &&
           F->MyPageSource.contains(TanitorTest::TPolisUygulamasi::YanitIsareti(Islemler.last().Yanit));
  }

  TanitorTest::TPolisUygulamasi Uygulama;
  std::unique_ptr<TanitorTest::TPolisSaati> Saat;
};

TEST_F(PolisYoluTest, SignInWithTheTrimmedSettingsThenTheHomePageOpensTheAddGuestPage) {
  F->KBSisLogin = false;
  F->EditKullaniciAdi->SetText(QStringLiteral("  polis1 "));
  F->EditKullaniciTCNo->SetText(QStringLiteral(" 10000000146"));
  F->EditKullaniciSifresi->SetText(QStringLiteral("gizli \"şifre\" "));
  F->SayfaAc(Uygulama.Kok());
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return F->KBSisLogin && F->ConsoleMsg->Values(QStringLiteral("page")) == QLatin1String("konaklayanekle"); },
      20000))
      << Uygulama.Yollar().join(QLatin1Char(',')).toStdString();
  const QStringList Beklenen{QStringLiteral("/"), QStringLiteral("/my.policy"), QStringLiteral("POST /my.policy"),
                             QStringLiteral("/ProjeDosya/homepage.aspx"),
                             QStringLiteral("/ProjeDosya/konaklayanekle.aspx")};
  EXPECT_EQ(Uygulama.Yollar(), Beklenen);
  const auto Giris = Uygulama.Gonderimler(QStringLiteral("/my.policy"));
  ASSERT_EQ(Giris.size(), 1);
  EXPECT_EQ(Giris[0].Alanlar.value(QStringLiteral("input_1")), QStringLiteral("polis1"));
  EXPECT_EQ(Giris[0].Alanlar.value(QStringLiteral("input_2")), QStringLiteral("10000000146"));
  EXPECT_EQ(Giris[0].Alanlar.value(QStringLiteral("input_3")), QStringLiteral("gizli \"şifre\""));
  // The report of the add-guest page: every page object has its id; the label without one
  // is not among them.
  EXPECT_EQ(F->ConsoleMsg->Values(QStringLiteral("islem")), QStringLiteral("pagechange"));
  const QStringList Nesneler = F->ConsoleObj->ToStringList();
  EXPECT_EQ(Nesneler.value(0), QStringLiteral("title=Konaklayan Ekle"));
  EXPECT_TRUE(Nesneler.contains(QStringLiteral("lblAraKimlik=T.C. Kimlik No")));
  EXPECT_TRUE(Nesneler.contains(QStringLiteral("lblYDogum=Doğum Tarihi")));
  for (const QString &N : Nesneler) {
    EXPECT_GT(N.indexOf(QLatin1Char('=')), 0) << N.toStdString();
    EXPECT_FALSE(N.contains(QStringLiteral("Araç Bilgileri"))) << N.toStdString();
  }
  EXPECT_TRUE(F->WURL.endsWith(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")));
  EXPECT_TRUE(F->WebBrowserLoadEnd);
  ASSERT_TRUE(Testing::WaitFor([&] { return F->MyPageSourceYukleme == F->YuklemeSayaci; }, 5000));
  EXPECT_TRUE(F->MyPageSource.contains(QStringLiteral("id=\"btnSorgula\"")));
  // The view paints the page a moment after it has loaded.
  F->SetWindowState(wsNormal);
  F->resize(1280, 900);
  Testing::WaitFor([] { return false; }, 1500);
  const QString Resim = Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_polis_konaklayanekle.png"));
  EXPECT_FALSE(Resim.isEmpty());
}

TEST_F(PolisYoluTest, AFailedSessionStartsAgainFromTheRootAndAnAccessPolicyErrorFollowsThePagesRedirect) {
  F->KBSisLogin = false;
  Uygulama.Degistir([](auto &D) {
    D.OturumHatasi = 1;
    D.ErisimPolitikasi = 1;
  });
  F->SayfaAc(Uygulama.Kok());
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return F->KBSisLogin && Uygulama.Istendi(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")); }, 30000))
      << Uygulama.Yollar().join(QLatin1Char(',')).toStdString();
  const QStringList Beklenen{QStringLiteral("/"),
                             QStringLiteral("/my.policy"),
                             QStringLiteral("POST /my.policy"),
                             QStringLiteral("/vdesk/hangup.php3"),
                             QStringLiteral("/"),
                             QStringLiteral("/my.policy"),
                             QStringLiteral("POST /my.policy"),
                             QStringLiteral("/ProjeDosya/homepage.aspx"),
                             QStringLiteral("/my.policy?erisim=1"),
                             QStringLiteral("POST /my.policy"),
                             QStringLiteral("/ProjeDosya/homepage.aspx"),
                             QStringLiteral("/ProjeDosya/konaklayanekle.aspx")};
  EXPECT_EQ(Uygulama.Yollar(), Beklenen);
}

TEST_F(PolisYoluTest, TheOneTimePasswordFormIsClearedForTheUserOnlyAfterItsOwnErrorHeading) {
  const struct {
    const char *Baslik;
    bool Gonderilir;
  } Cases[] = {
      {"Hatalı tek kullanımlık parola. Lütfen tekrar deneyiniz.", true},
      {"Oturumunuzun süresi doldu.", false},
  };
  for (const auto &C : Cases) {
    const int Once = Uygulama.Gonderimler(QStringLiteral("/my.policy")).size();
    Uygulama.Degistir([&](auto &D) {
      D.TekKullanimlikHatasi = 1;
      D.TekKullanimlikBasligi = QString::fromUtf8(C.Baslik);
    });
    const int Yukleme = F->YuklemeSayaci;
    F->SayfaAc(Uygulama.Kok() + QStringLiteral("/my.policy"));
    ASSERT_TRUE(Testing::WaitFor([&] { return F->YuklemeSayaci > Yukleme; }, 10000)) << C.Baslik;
    if (C.Gonderilir) {
      // The password's input emptied, the choice set to 1, and the page's own SubmitResult.
      ASSERT_TRUE(
          Testing::WaitFor([&] { return Uygulama.Gonderimler(QStringLiteral("/my.policy")).size() > Once; }, 10000));
      const auto G = Uygulama.Gonderimler(QStringLiteral("/my.policy")).last();
      EXPECT_EQ(G.Alanlar.value(QStringLiteral("input_1"), QStringLiteral("?")), QString());
      EXPECT_EQ(G.Alanlar.value(QStringLiteral("input_2")), QStringLiteral("1"));
      EXPECT_EQ(G.Alanlar.value(QStringLiteral("sonuc")), QStringLiteral("1"));
      // Not the sign-in's credentials.
      EXPECT_FALSE(G.Alanlar.contains(QStringLiteral("input_3")));
      // The application goes on to its home page, and the road to the add-guest page.
      ASSERT_TRUE(Testing::WaitFor([&] { return F->WURL.contains(QLatin1String("konaklayanekle.aspx")); }, 10000));
    } else {
      Testing::WaitFor([] { return false; }, 1500);
      EXPECT_EQ(Uygulama.Gonderimler(QStringLiteral("/my.policy")).size(), Once) << C.Baslik;
      EXPECT_EQ(SayfaDegeri(QStringLiteral("input_1")), QStringLiteral("123456"));
      EXPECT_EQ(SayfaDegeri(QStringLiteral("input_2")), QStringLiteral("0"));
    }
  }
}

TEST_F(PolisYoluTest, AReportWithTheFirstInputsLabelStopsLoadingAndOnlyTheOneTimePasswordFormIsTouched) {
  Uygulama.Degistir([](auto &D) {
    D.Gecikmeler.insert(QStringLiteral("/ProjeDosya/logout.aspx"), 2000);
    D.Sayfalar.insert(QStringLiteral("/deneme.html"),
                      QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Deneme</title></head><body>"
                                     "<input type=\"text\" id=\"input_1\" value=\"eski1\">"
                                     "<input type=\"text\" id=\"input_2\" value=\"eski2\"></body></html>"));
  });
  const struct {
    const char *Nesneler;
    bool Durur;
    const char *Giris1, *Giris2;
  } Cases[] = {
      {"=Deneme|ITEM|label_input_1= Tek Kullanımlık Parola |ITEM|=Adsız", true, "", "1"},
      {"=Deneme|ITEM|label_input_1=Kullanıcı Adı", true, "eski1", "eski2"},
      {"=Deneme|ITEM|label_input_1=  ", false, "eski1", "eski2"},
      {"=Deneme|ITEM|lblBaska=Kullanıcı Adı", false, "eski1", "eski2"},
  };
  // The loads stopped on their way (the form outlives the test's body: the handler holds
  // its own count).
  auto Durdurulan = std::make_shared<int>(0);
  F->DkChromium1->OnLoadError = [Durdurulan](TObject *, int AKod, const QString &, const QString &) {
    if (AKod == -3)
      ++*Durdurulan;
  };
  for (const auto &C : Cases) {
    const int Yukleme = F->YuklemeSayaci;
    F->SayfaAc(Uygulama.Kok() + QStringLiteral("/deneme.html"));
    ASSERT_TRUE(Testing::WaitFor(
        [&] { return F->YuklemeSayaci > Yukleme && F->WURL.endsWith(QLatin1String("deneme.html")); }, 10000))
        << C.Nesneler;
    // A page on its way elsewhere (the application has the request and keeps it waiting)
    // reports the sign-in's objects.
    const QString Hedef = QStringLiteral("/ProjeDosya/logout.aspx");
    const qsizetype Istek = Uygulama.Yollar().count(Hedef);
    F->DkChromium1->ExecuteJavaScript(QStringLiteral("location.href=\"%1%2\";").arg(Uygulama.Kok(), Hedef));
    ASSERT_TRUE(Testing::WaitFor([&] { return Uygulama.Yollar().count(Hedef) > Istek; }, 5000)) << C.Nesneler;
    const int Durdurulmus = *Durdurulan;
    F->DkChromium1->ExecuteJavaScript(
        QStringLiteral("console.log(\"dklog_islem=pagechange^Mpage=login^Mpageobject=title") +
        QString::fromUtf8(C.Nesneler) + QStringLiteral("\");"));
    // The way elsewhere ends: stopped, or the page comes once the application lets it go.
    ASSERT_TRUE(Testing::WaitFor([&] { return F->WURL.endsWith(Hedef) || *Durdurulan > Durdurulmus; }, 10000))
        << C.Nesneler;
    const bool Gitti = F->WURL.endsWith(Hedef);
    EXPECT_EQ(Gitti, !C.Durur) << C.Nesneler;
    if (C.Durur) {
      EXPECT_EQ(SayfaDegeri(QStringLiteral("input_1")), QString::fromUtf8(C.Giris1)) << C.Nesneler;
      EXPECT_EQ(SayfaDegeri(QStringLiteral("input_2")), QString::fromUtf8(C.Giris2)) << C.Nesneler;
    }
  }
  // The objects of the first report: nameless parts dropped, the text as it stood.
  F->PolisKonsolMesaji(QStringLiteral("dklog_islem=pagechange^Mpage=yok^Mpageobject=title=Deneme|ITEM|=Adsız|ITEM|"
                                      "lblSatir=bir\nsatır|ITEM|lbl2=a=b|ITEM|yalniz"));
  EXPECT_EQ(
      F->ConsoleObj->ToStringList(),
      QStringList({QStringLiteral("title=Deneme"), QStringLiteral("lblSatir=bir satır"), QStringLiteral("lbl2=a=b")}));
  EXPECT_EQ(F->ConsoleMsg->Values(QStringLiteral("page")), QStringLiteral("yok"));
  // After the close sequence freed the lists a report changes nothing.
  F->ConsoleMsg.reset();
  F->ConsoleObj.reset();
  F->PolisKonsolMesaji(QStringLiteral("dklog_islem=pagechange^Mpage=homepage^Mpageobject=title=X"));
}

TEST_F(PolisYoluTest, CitizenAndForeignerCheckInsAndACheckOutWithTheirFieldsAndTheApplicationsAnswers) {
  // A citizen with a document number too, a foreigner leaving, a foreigner arriving.
  TPolisSatiri Vatandas;
  Vatandas.BLKODU = 10;
  Vatandas.TC_NO = QStringLiteral("12345678901");
  Vatandas.BELGE_NO = QStringLiteral("P123");
  Vatandas.PLAKA = QStringLiteral("34 abc 12");
  Vatandas.ULKE_KODU = QStringLiteral("TC");
  Satir(Vatandas);
  TPolisSatiri Cikan;
  Cikan.BLKODU = 11;
  Cikan.ISLEM_TURU = 2;
  Cikan.BELGE_NO = QStringLiteral("U7654321");
  Satir(Cikan);
  Uygulama.KonaklamaEkle(QStringLiteral("U7654321"), QStringLiteral("Jan Novak"));
  TPolisSatiri Yabanci;
  Yabanci.BLKODU = 12;
  Yabanci.BELGE_NO = QStringLiteral("U1234567");
  Yabanci.PLAKA = QStringLiteral("34 A 123");
  Yabanci.ODA_NO = QStringLiteral("205");
  Yabanci.CINSIYET = 1;
  Satir(Yabanci);
  EklemeSayfasiniAc();

  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
  auto Islemler = Uygulama.Islemler();
  // Only the citizen's form went, with the plate split.
  ASSERT_EQ(Islemler.size(), 1);
  const auto &T = Islemler[0].Alanlar;
  EXPECT_EQ(T.value(QStringLiteral("islem")), QStringLiteral("Turk"));
  const struct {
    const char *Alan, *Deger;
  } TurkAlanlari[] = {{"txttcno", "12345678901"}, {"drpil", "34"},          {"txt_harf", "ABC"},
                      {"txt_rakam", "12"},        {"txtVerilenOda", "101"}, {"aktifSekme", "home"}};
  for (const auto &A : TurkAlanlari)
    EXPECT_EQ(T.value(QString::fromLatin1(A.Alan)), QString::fromUtf8(A.Deger)) << A.Alan;
  // Before it the search by the T.C. number and the identity lookup.
  const auto Gonderimler = Uygulama.Gonderimler(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
  ASSERT_GE(Gonderimler.size(), 3);
  EXPECT_EQ(Gonderimler[0].Alanlar.value(QStringLiteral("txtAraKimlik")), QStringLiteral("12345678901"));
  EXPECT_EQ(Gonderimler[0].Alanlar.value(QStringLiteral("txtAraGecer"), QStringLiteral("?")), QString());
  EXPECT_TRUE(Gonderimler[1].Alanlar.contains(QStringLiteral("imgmernis.x")));
  EXPECT_EQ(Gonderimler[1].Alanlar.value(QStringLiteral("txttcno")), QStringLiteral("12345678901"));
  for (const auto &[Yer, Metin] :
       {std::pair{1401, "\"KonaklayanGirisCikisPolis\" işlemi başladı."},
        std::pair{1405, "Sayfanın Açılması Bekleniyor..."}, std::pair{1407, "Müşteri Hata İşlemleri Yapılıyor"},
        std::pair{1410, "Müşterinin Giriş İşlemi Yapılıyor"}})
    EXPECT_TRUE(Logda(Yer, QString::fromUtf8(Metin))) << Metin;

  // The foreigner leaving is searched by the document number alone (the T.C. number of
  // the search before is emptied), found and deleted.
  TikYap();
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 2);
  EXPECT_EQ(Deger(11, "ISLEM_MESAJ").toString(), QStringLiteral("Çıkışı Yapıldı."));
  EXPECT_EQ(Uygulama.Silinenler(), QStringList({QStringLiteral("U7654321")}));
  EXPECT_TRUE(Logda(1409, QStringLiteral("Müşterinin Çıkış İşlemi Yapılıyor")));

  TikYap();
  EXPECT_EQ(Deger(12, "ISLEM_SONUC").toInt(), 1);
  Islemler = Uygulama.Islemler();
  ASSERT_EQ(Islemler.size(), 3);
  const auto &Y = Islemler[2].Alanlar;
  EXPECT_EQ(Y.value(QStringLiteral("islem")), QStringLiteral("Yabanci"));
  const struct {
    const char *Alan, *Deger;
  } YabanciAlanlari[] = {{"txtPasaport", "U1234567"},
                         {"txtYAdi", "Hans"},
                         {"txtYSoyadi", "Müller"},
                         {"txtYBabaadi", "Otto"},
                         {"txtYAnaadi", "Eva"},
                         {"txtYDogum", "17.05.1980"},
                         {"txtYDogumYeri", "Bremen"},
                         {"drpUyrugu", "82"},
                         {"txtYVerilenOda", "205"},
                         {"drp_listCinsiyet", "2"},
                         {"aktifSekme", "profile"},
                         {"drpil", ""},
                         {"txt_harf", ""},
                         {"txt_rakam", ""},
                         {"txtAraKimlik", ""},
                         {"txtAraGecer", "U1234567"}};
  for (const auto &A : YabanciAlanlari)
    EXPECT_EQ(Y.value(QString::fromLatin1(A.Alan), QStringLiteral("?")), QString::fromUtf8(A.Deger)) << A.Alan;
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
}

TEST_F(PolisYoluTest, ACheckOutDeletesTheStayOfTheGridRowThatShowsTheNumberAndNoneWhenTwoRowsShowIt) {
  Uygulama.Degistir([](auto &D) { D.AramaHepsi = true; });
  for (const char *N : {"11111111111", "12345678901", "98765432109"})
    Uygulama.KonaklamaEkle(QString::fromLatin1(N));
  for (const qint64 K : {10, 11}) {
    TPolisSatiri S;
    S.BLKODU = K;
    S.ISLEM_TURU = 2;
    S.TC_NO = QStringLiteral("12345678901");
    Satir(S);
  }
  EklemeSayfasiniAc();
  // The delete button stands before the number in its row: the row of the match decides.
  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 2);
  EXPECT_EQ(Uygulama.Silinenler(), QStringList({QStringLiteral("12345678901")}));
  const auto Islemler = Uygulama.Islemler();
  ASSERT_EQ(Islemler.size(), 1);
  EXPECT_EQ(Islemler[0].Alanlar.value(QStringLiteral("satir")), QStringLiteral("_ctl03_"));

  // Two stays whose numbers look alike in the grid: nothing is deleted.
  Uygulama.KonaklamaEkle(QStringLiteral("12000000901"));
  Uygulama.KonaklamaEkle(QStringLiteral("12345678901"));
  TikYap();
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 3);
  EXPECT_EQ(Deger(11, "ISLEM_MESAJ").toString(),
            QStringLiteral("Birden fazla konaklama kaydı bulundu; çıkışı elle yapınız."));
  EXPECT_EQ(Uygulama.Silinenler().size(), 1);
  EXPECT_EQ(Uygulama.Islemler().size(), 1);
}

TEST_F(PolisYoluTest, OnlyTheSourceOfTheSearchsOwnLoadDecidesNotAnEarlierPageNorALateSource) {
  // The page shows the number before the search and the search is slow; meanwhile the
  // source of the load before the search arrives late, holding the number again.
  Uygulama.Degistir([](auto &D) {
    D.OnceGosterilenler = {QStringLiteral("12345678901")};
    D.AramaGecikmesi = 2000;
  });
  TPolisSatiri S;
  S.BLKODU = 10;
  S.ISLEM_TURU = 2;
  S.TC_NO = QStringLiteral("12345678901");
  Satir(S);
  EklemeSayfasiniAc();
  ASSERT_TRUE(F->MyPageSource.contains(QStringLiteral(">12******901<")));
  bool Verildi = false;
  Oldugunda([this] { return AramaGeldi(); },
            [this, &Verildi] {
              F->PolisSayfaKaynagi(F->YuklemeSayaci,
                                   QStringLiteral("<table><tr><td><input id=\"grdkonaklayan_ctl02_Sil\">"
                                                  "</td><td>12******901</td></tr></table>"));
              Verildi = true;
            });
  TikYap();
  EXPECT_TRUE(Verildi);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 3);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(),
            QStringLiteral("Müşteriye ait giriş kaydı bulunamadığı için çıkış yapılamadı."));
  EXPECT_TRUE(Uygulama.Islemler().isEmpty());
  // The search's own source is the one kept.
  EXPECT_EQ(F->MyPageSourceYukleme, F->YuklemeSayaci);
  EXPECT_FALSE(F->MyPageSource.contains(QStringLiteral(">12******901<")));
}

TEST_F(PolisYoluTest, AStayAlreadyThereAGuestWithoutNumbersAndALookupError) {
  Uygulama.KonaklamaEkle(QStringLiteral("12345678901"));
  TPolisSatiri Var;
  Var.BLKODU = 10;
  Var.TC_NO = QStringLiteral("12345678901");
  Satir(Var);
  TPolisSatiri Numarasiz;
  Numarasiz.BLKODU = 11;
  Numarasiz.ISLEM_TURU = 2;
  Satir(Numarasiz);
  TPolisSatiri Hatali;
  Hatali.BLKODU = 12;
  Hatali.TC_NO = QStringLiteral("22222222222");
  Hatali.ULKE_KODU = QStringLiteral("TC");
  Satir(Hatali);
  const QString Hata = QStringLiteral("Kimlik numarası doğrulanamadı.");
  Uygulama.Degistir([&](auto &D) { D.KimlikHatasi = Hata; });
  EklemeSayfasiniAc();

  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 4);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(),
            QStringLiteral("Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı."));
  // Without either number there is nothing to search by.
  const int Aramalar = Uygulama.Gonderimler().size();
  TikYap();
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 3);
  EXPECT_EQ(Deger(11, "ISLEM_MESAJ").toString(),
            QStringLiteral("Müşterinin T.C. kimlik veya belge numarası olmadığı için çıkış yapılamadı."));
  EXPECT_EQ(Uygulama.Gonderimler().size(), Aramalar);

  // The lookup's error text goes to the list row only; the row waits for the next tick.
  TikYap();
  EXPECT_EQ(ListeMesaji(12), Hata);
  EXPECT_EQ(Deger(12, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(Deger(12, "ISLEM_MESAJ").toString(), QString());
  EXPECT_TRUE(Uygulama.Islemler().isEmpty());
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
}

TEST_F(PolisYoluTest, APageWithoutItsSearchButtonFor20SecondsGivesTheNoticeAndAReload) {
  Uygulama.Degistir([](auto &D) { D.SorgulaYok = true; });
  TPolisSatiri S;
  S.BLKODU = 10;
  S.TC_NO = QStringLiteral("12345678901");
  Satir(S);
  EklemeSayfasiniAc();
  const int Sayfalar = Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
  // The page has answered that its button is missing: the 20 seconds pass on the clock.
  Saat->Gecince([this] { return !F->WebConsoleMessage.isEmpty(); }, 20001);
  TikYap();
  EXPECT_EQ(Bildirimler, QStringList({QStringLiteral("AKBS İşlemleri|Sayfa yüklenemedi. Lütfen bağlantınızı kontrol "
                                                     "ediniz.|AKBSISLEM|20000|0|0|0|")}));
  EXPECT_TRUE(Testing::WaitFor(
      [&] { return Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")) > Sayfalar; }, 10000));
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_TRUE(Uygulama.Gonderimler().isEmpty());
  EXPECT_TRUE(Logda(1406, QStringLiteral("Sayfa yüklenemedi. Lütfen bağlantınızı kontrol ediniz.")));
}

TEST_F(PolisYoluTest, DurdurDuringAWaitLeavesTheRowPending) {
  Uygulama.Degistir([](auto &D) { D.AramaGecikmesi = 1000; });
  TPolisSatiri S;
  S.BLKODU = 10;
  S.TC_NO = QStringLiteral("12345678901");
  Satir(S);
  EklemeSayfasiniAc();
  Oldugunda([this] { return AramaGeldi(); }, [this] { F->actDurdur->Execute(); });
  TikYap();
  EXPECT_EQ(F->TimerMusteriAktar->Tag(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
  // The search that was under way is all that reached the application.
  Testing::WaitFor([] { return false; }, 1500);
  EXPECT_EQ(Uygulama.Gonderimler().size(), 1);
}

TEST_F(PolisYoluTest, ASiteWithAnUntrustedCertificateGetsNothingAndTheRowStaysPending) {
  TanitorTest::TPolisUygulamasi Sahte(TanitorTest::TPolisUygulamasi::TSertifika::Guvenilmez);
  ASSERT_TRUE(Sahte.Error.isEmpty());
  AdresYaz(QStringLiteral("POLIS"), Sahte.Kok());
  F->KBSisLogin = false;
  F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
  F->EditKullaniciTCNo->SetText(QStringLiteral("10000000146"));
  F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
  TPolisSatiri S;
  S.BLKODU = 10;
  S.TC_NO = QStringLiteral("12345678901");
  Satir(S);
  // The form outlives the test's body: the handler holds its own count.
  auto Hata = std::make_shared<int>(0);
  F->DkChromium1->OnLoadError = [Hata](TObject *, int AKod, const QString &, const QString &) { *Hata = AKod; };
  F->SayfaAc(Sahte.Kok());
  // The engine refuses the certificate: the load fails, the site never sees a request.
  ASSERT_TRUE(Testing::WaitFor([&] { return *Hata != 0; }, 15000));
  EXPECT_EQ(*Hata, -202);
  Testing::WaitFor([] { return false; }, 1500);
  TikYap();
  EXPECT_FALSE(F->KBSisLogin);
  EXPECT_TRUE(Sahte.Yollar().isEmpty()) << Sahte.Yollar().join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
}

TEST_F(PolisYoluTest, WithoutTheAnswerInItsOwnWordNothingIsRecordedAndTheNextSearchFindsTheStay) {
  // Once the application's answer page has come without the answer, the wait for it passes
  // on the clock.
  const auto CevapBeklemesi = [this] { Saat->Gecince([this] { return IslemCevabiGeldi(); }, F->PolisSonucZamanAsimi + 1); };
  // A stray save message on the search's page, and the save answered in the delete's word.
  Uygulama.Degistir([](auto &D) {
    D.AramaUyarisi = QStringLiteral("Önceki konaklayan kaydedildi.");
    D.KayitCevabi = QStringLiteral("Konaklayan düşümü yapıldı.");
    D.SilCevabi = QStringLiteral("Konaklayan kaydedildi.");
  });
  TPolisSatiri Giren;
  Giren.BLKODU = 10;
  Giren.TC_NO = QStringLiteral("12345678901");
  Satir(Giren);
  TPolisSatiri Cikan;
  Cikan.BLKODU = 11;
  Cikan.ISLEM_TURU = 2;
  Cikan.TC_NO = QStringLiteral("33333333333");
  Satir(Cikan);
  Uygulama.KonaklamaEkle(QStringLiteral("33333333333"));
  EklemeSayfasiniAc();

  CevapBeklemesi();
  TikYap();
  EXPECT_EQ(Uygulama.Islemler().size(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 0);
  EXPECT_EQ(ListeMesaji(10), QString());
  EXPECT_TRUE(Logda(1412, QStringLiteral("Uygulamadan işlem sonucu gelmedi.")));
  // The stay went in all the same: the next tick finds this copy's own check-in, done.
  TikYap();
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
  EXPECT_EQ(Uygulama.Islemler().size(), 1);

  // The delete answered in the save's word.
  CevapBeklemesi();
  TikYap();
  EXPECT_EQ(Uygulama.Silinenler(), QStringList({QStringLiteral("33333333333")}));
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 0);
  // A dialog of the application with no submission waiting records nothing either.
  ASSERT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(11))));
  F->AktifKayitAl();
  F->PolisDiyalogMetni(QStringLiteral("Konaklayan düşümü yapıldı."));
  F->PolisDiyalogMetni(QStringLiteral("Kaydedildi"));
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 0);
  // The stay is gone at the next search: this copy's own check-out, done.
  TikYap();
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 2);
  EXPECT_EQ(Deger(11, "ISLEM_MESAJ").toString(), QStringLiteral("Çıkışı Yapıldı."));
  EXPECT_EQ(Uygulama.Islemler().size(), 2);
}

TEST_F(PolisYoluTest, ASearchThatDoesNotLoadDecidesNothingAndTheRowGoesOnceTheApplicationAnswers) {
  using TDurum = TanitorTest::TPolisUygulamasi::TDurum;
  const struct {
    const char *Ad;
    int Tur;
    std::function<void(TDurum &)> Bozuk;
  } Cases[] = {
      // The error page of a 500 is the add-guest page without any stay.
      {"check-out, HTTP 500", 2, [](TDurum &D) { D.AramaDurumu = 500; }},
      {"check-out, connection closed", 2, [](TDurum &D) { D.AramaKopuk = true; }},
      {"check-out, silence", 2, [](TDurum &D) { D.AramaGecikmesi = 30000; }},
      {"check-in, HTTP 500", 1, [](TDurum &D) { D.AramaDurumu = 500; }},
  };
  qint64 Kod = 10;
  QStringList Silinenler;
  // The loads that failed (the form outlives the test's body: the handler holds its own count).
  auto Hatalar = std::make_shared<int>(0);
  F->DkChromium1->OnLoadError = [Hatalar](TObject *, int, const QString &, const QString &) { ++*Hatalar; };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Ad);
    const QString Numara = QStringLiteral("3333333333%1").arg(Kod - 10);
    TPolisSatiri S;
    S.BLKODU = Kod;
    S.ISLEM_TURU = C.Tur;
    S.TC_NO = Numara;
    Satir(S);
    if (C.Tur == 2)
      Uygulama.KonaklamaEkle(Numara);
    EklemeSayfasiniAc();
    Uygulama.Degistir(C.Bozuk);
    const int Aramalar = int(Uygulama.Gonderimler().size());
    const int Islemler = int(Uygulama.Islemler().size());
    const qsizetype Sayfalar = Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    F->MemoLog->SetText(QString());
    if (Uygulama.Durum().AramaGecikmesi > 0) {
      // A silent search: once it has reached the application, the page's wait and then the
      // search's pass on the clock.
      const int Once = AramaSayisi();
      Saat->Gecince([this, Once] { return AramaSayisi() > Once; }, F->PolisSayfaZamanAsimi + 1,
                    [this] { Saat->Gecince([] { return true; }, F->PolisAramaZamanAsimi + 1); });
    } else if (Uygulama.Durum().AramaKopuk) {
      // A dropped search: once its load has failed, the search's wait passes on the clock.
      const int Once = *Hatalar;
      Saat->Gecince([Hatalar, Once] { return *Hatalar > Once; }, F->PolisAramaZamanAsimi + 1);
    }
    TikYap();
    const int Yukleme = F->YuklemeSayaci;
    // The search went out; nothing is recorded, nothing deleted or saved.
    EXPECT_EQ(Uygulama.Gonderimler().size(), Aramalar + 1);
    EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 0);
    EXPECT_EQ(Deger(Kod, "ISLEM_MESAJ").toString(), QString());
    EXPECT_TRUE(Deger(Kod, "ISLEM_ZAMANI").isNull());
    EXPECT_EQ(ListeMesaji(Kod), QString());
    EXPECT_EQ(Uygulama.Silinenler(), Silinenler);
    EXPECT_EQ(Uygulama.Islemler().size(), Islemler);
    EXPECT_EQ(F->TalepEdilenKayit(), 0);
    EXPECT_TRUE(Logda(1414, QStringLiteral("Arama sonucu alınamadı; kayıt sonraki aktarımda tekrar denenecek.")));
    // The road opens the add-guest page afresh for the next tick.
    ASSERT_TRUE(Testing::WaitFor(
        [&] {
          return Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")) > Sayfalar &&
                 F->WURL.endsWith(QLatin1String("/ProjeDosya/konaklayanekle.aspx")) &&
                 F->YuklemeSayaci > Yukleme && F->MyPageSourceYukleme == F->YuklemeSayaci;
        },
        15000));

    // The application answers again: the next tick sends the row.
    Uygulama.Degistir([](TDurum &D) {
      D.AramaDurumu = 0;
      D.AramaKopuk = false;
      D.AramaGecikmesi = 0;
    });
    TikYap();
    if (C.Tur == 2) {
      Silinenler << Numara;
      EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 2);
      EXPECT_EQ(Deger(Kod, "ISLEM_MESAJ").toString(), QStringLiteral("Çıkışı Yapıldı."));
    } else {
      EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 1);
      EXPECT_EQ(Deger(Kod, "ISLEM_MESAJ").toString(), QStringLiteral("Girişi Yapıldı."));
    }
    EXPECT_EQ(Uygulama.Silinenler(), Silinenler);
    ++Kod;
  }
}

TEST_F(PolisYoluTest, TheCredentialsGoOnlyIntoPagesOfTheConfiguredHttpsSite) {
  TanitorTest::TPolisUygulamasi Duz(TanitorTest::TPolisUygulamasi::TSertifika::Yok);
  const QString Kok = Uygulama.Kok();
  const QString Yerel = QString(Kok).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
  F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
  const struct {
    const char *Ad;
    QString Kok, Sayfa;
    bool Doldurulur;
  } Cases[] = {
      {"another host of the same server", Yerel, Kok + QStringLiteral("/my.policy"), false},
      {"a plain http page of the host", Kok, Duz.Kok() + QStringLiteral("/my.policy"), false},
      {"a plain http site root", Duz.Kok(), Duz.Kok() + QStringLiteral("/my.policy"), false},
      {"the configured site", Kok, Kok + QStringLiteral("/my.policy"), true},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Ad);
    AdresYaz(QStringLiteral("POLIS"), C.Kok);
    F->KBSisLogin = false;
    F->ConsoleMsg->Clear();
    const int Yukleme = F->YuklemeSayaci;
    F->DkChromium1->LoadURL(C.Sayfa);
    if (C.Doldurulur) {
      // Filled and sent; the application's home page signs the road in.
      ASSERT_TRUE(Testing::WaitFor(
          [&] { return F->KBSisLogin && Uygulama.Istendi(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")); },
          15000));
      const auto G = Uygulama.Gonderimler(QStringLiteral("/my.policy"));
      ASSERT_EQ(G.size(), 1);
      EXPECT_EQ(G[0].Alanlar.value(QStringLiteral("input_1")), QStringLiteral("polis1"));
      EXPECT_EQ(G[0].Alanlar.value(QStringLiteral("input_3")), QStringLiteral("gizli"));
      continue;
    }
    // The sign-in page's report has been handled: the inputs are as the page made them.
    ASSERT_TRUE(Testing::WaitFor(
        [&] {
          return F->YuklemeSayaci > Yukleme && F->ConsoleMsg->Values(QStringLiteral("page")) == QLatin1String("login");
        },
        15000));
    EXPECT_EQ(SayfaDegeri(QStringLiteral("input_1")), QString());
    EXPECT_EQ(SayfaDegeri(QStringLiteral("input_2")), QString());
    EXPECT_EQ(SayfaDegeri(QStringLiteral("input_3")), QString());
    EXPECT_FALSE(F->KBSisLogin);
  }
  EXPECT_TRUE(Duz.Gonderimler().isEmpty());
  EXPECT_EQ(Uygulama.Gonderimler(QStringLiteral("/my.policy")).size(), 1);

  // A home page of another host is no sign-in.
  AdresYaz(QStringLiteral("POLIS"), Yerel);
  F->KBSisLogin = false;
  const qsizetype Sayfalar = Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
  F->ConsoleMsg->Clear();
  F->DkChromium1->LoadURL(Kok + QStringLiteral("/ProjeDosya/homepage.aspx"));
  ASSERT_TRUE(Testing::WaitFor(
      [&] { return F->ConsoleMsg->Values(QStringLiteral("page")) == QLatin1String("homepage"); }, 15000));
  EXPECT_FALSE(F->KBSisLogin);
  EXPECT_EQ(Uygulama.Yollar().count(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")), Sayfalar);

  // A site root that is no https address is not loaded; the status bar says why.
  AdresYaz(QStringLiteral("POLIS"), Duz.Kok());
  const int Istekler = int(Duz.Yollar().size());
  EXPECT_FALSE(F->PolisSayfasiAc(QStringLiteral("/ProjeDosya/homepage.aspx")));
  EXPECT_EQ(F->StatusBar1->Panels(0)->Text(),
            QStringLiteral("Polis uygulamasının adresi https ile başlamalıdır: ") + Duz.Kok());
  AdresYaz(QStringLiteral("POLIS"), QString());
  EXPECT_FALSE(F->PolisSayfasiAc());
  EXPECT_EQ(F->StatusBar1->Panels(0)->Text(), QStringLiteral("Polis uygulamasının adresi tanımlı değil."));
  Testing::Settle();
  EXPECT_EQ(Duz.Yollar().size(), Istekler);
}

TEST_F(PolisYoluTest, ReadBacksTakeOnlyTheAnswerOfTheirOwnNumber) {
  EklemeSayfasiniAc();
  const struct {
    const char *Ifade;
    bool Cevap;
  } Cases[] = {
      {"1", true},  {"'TRUE'", true},  {"true", true}, {"document.getElementById(\"btnSorgula\")==null", false},
      {"0", false}, {"'evet'", false}, {"null", false}};
  for (const auto &C : Cases)
    EXPECT_EQ(F->JSDegerOku(QString::fromLatin1(C.Ifade)), C.Cevap) << C.Ifade;
  EXPECT_TRUE(F->WebConsoleMessage.endsWith(QStringLiteral("|null")));
  // A query that gets no answer in time abandons the operation (its limit passes on the
  // clock while the page is busy); its late answer serves no later query.
  Saat->Gecince([] { return true; }, F->PolisOkumaZamanAsimi + 1);
  EXPECT_THROW(F->JSDegerOku(QStringLiteral("(function(){var t=Date.now();while(Date.now()-t<1000){}return 1;})()")),
               EAbort);
  EXPECT_TRUE(Logda(1481, QStringLiteral("Sayfa sorguya cevap vermedi.")));
  EXPECT_FALSE(F->JSDegerOku(QStringLiteral("1==2")));
}

TEST_F(PolisYoluTest, PageHelpersWriteValuesAsStringLiteralsAndLeaveMissingElementsAlone) {
  EklemeSayfasiniAc();
  const QString Metinler[] = {QStringLiteral("tırnak \" ve ' ters \\ bölü"), QStringLiteral("satır\nsonu\r\nve devamı"),
                              QStringLiteral("</script><b>x</b>"), QStringLiteral("şğüİı\u2028son")};
  // Every text arrives as it was written (a text input drops line breaks itself).
  for (const QString &M : Metinler) {
    F->JSDegerAta(QStringLiteral("txtYAdi"), M);
    EXPECT_EQ(Ifade(QStringLiteral("encodeURIComponent(document.getElementById('txtYAdi').value)")),
              QString::fromLatin1(
                  QUrl::toPercentEncoding(QString(M).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')), "-_.!~*'()")))
        << M.toStdString();
  }
  // An id that is not on the page changes nothing and raises nothing.
  F->JSDegerAta(QStringLiteral("yokBoyle"), QStringLiteral("x"));
  F->JSTikla(QStringLiteral("yokBoyle"));
  F->JSFormGonder(QStringLiteral("yokBoyle"));
  F->JSTikla(QStringLiteral("profile-tab"));
  EXPECT_EQ(SayfaDegeri(QStringLiteral("aktifSekme")), QStringLiteral("profile"));
  EXPECT_TRUE(Mesaj.Mesajlar.isEmpty() && CekirdekMesajlari.isEmpty());
}

TEST_F(PolisYoluTest, OffTheAddGuestPageOrWithNothingToSendTheRoadOnlyLooksAtThePage) {
  F->WURL = Uygulama.Kok() + QStringLiteral("/ProjeDosya/homepage.aspx");
  TikYap();
  EXPECT_TRUE(Logda(1401, QStringLiteral("\"KonaklayanGirisCikisPolis\" işlemi başladı.")));
  EXPECT_TRUE(Logda(1402, QStringLiteral("\"konaklayanekle.aspx\" sayfasına erişilemedi.")));
  F->WURL = Uygulama.Kok() + QStringLiteral("/ProjeDosya/konaklayanekle.aspx");
  TikYap();
  EXPECT_TRUE(Logda(1404, QStringLiteral("İşlem yapılacak müşteri kaydı bulunamadı.")));
  EXPECT_TRUE(Uygulama.Yollar().isEmpty());
  // A page left by a submission is opened afresh.
  F->WURL = Uygulama.Kok() + QStringLiteral("/ProjeDosya/konaklayanekle.aspx?Tq7mVbRsNe3Wd8p=1");
  TikYap();
  EXPECT_TRUE(Logda(1403, QStringLiteral("İşlem yapılacak müşteri ve akbs kaydı bulunamadı.")));
  EXPECT_TRUE(
      Testing::WaitFor([&] { return Uygulama.Istendi(QStringLiteral("/ProjeDosya/konaklayanekle.aspx")); }, 10000));
}

} // namespace

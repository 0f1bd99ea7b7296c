// The gendarmerie road of the main form against a test service over HTTPS: what each kind
// of row sends (operation, credentials, the members set and their order, dates in local
// time with the offset, enumerations by name), the service's answer recorded as the
// row's result, calls that get no answer leaving the row pending without a box, numbers
// that are no whole numbers stopping before any call, and the password kept out of
// every log and file.
#include "tanitor/jandarma/tests/JandarmaSunucusu.h"

#include "tanitor/tests/AktarimFixture.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/Fields.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AktarimYoluU.h"
#include "tanitor/jandarma/SrvShsYtkTml.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFontMetrics>
#include <QFile>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace {

using TanitorTest::TJandarmaSunucusu;
using TCagri = TJandarmaSunucusu::TCagri;
using TCevap = TJandarmaSunucusu::TCevap;
using TCevapTuru = TJandarmaSunucusu::TCevapTuru;

// SetUp types this password into the form, OrtakKontrol expects it back in a call, and the last
// test of the form searches the log and the program folder for it. A replacement must be a text
// that does not turn up in those files for another reason, or that search fails without cause.
const QString CSifre = QStringLiteral("s3cr3t");

// One queue row as the hotel's hand-off writes it; a null QVariant is NULL.
struct TSatir {
  // The key by which a test finds its row again, through Deger in the database and through Locate
  // in the form's list. Rows that are in the table together need different values.
  qint64 BLKODU = 10;
  // 1 is a check-in and 2 a check-out. Together with TC_NO it decides which of the four operations
  // the row is sent with.
  int ISLEM_TURU = 1;
  // Any text but blanks here makes the row a citizen's, even when BELGE_NO is filled too. It is a
  // text and not a number, so that a test can also store one that does not convert.
  QVariant TC_NO = QStringLiteral("12345678901");
  QVariant BELGE_NO;
  QString ADI = QStringLiteral("Ali");
  QString SOYADI = QStringLiteral("Yılmaz");
  QString BABA_ADI = QStringLiteral("Veli");
  QString ANNE_ADI = QStringLiteral("Ayşe");
  QVariant DOGUM_TARIHI = QDate(1980, 5, 17);
  // The meaning depends on gMisafiraModu: with it on, 0 is a man and 1 a woman; with it off, 1 is
  // a man and 2 a woman. Other values and NULL go out as TANIMSIZ.
  QVariant CINSIYET = 0;
  // With CIKIS this decides a citizen's KULLANIMSEKLI: 10 to 12 March is KONAKLAMA, while the same
  // day in both gives GUNICI. A check-in sends this date and a check-out sends CIKIS.
  QDate GIRIS = QDate(2026, 3, 10);
  QDate CIKIS = QDate(2026, 3, 12);
  QString ULKE_KODU = QStringLiteral("TC");
  QString PLAKA = QStringLiteral("34 ABC 12");
  QString ODA_NO = QStringLiteral("101");
  // 1 goes out as EVLI and 2 as BEKAR. 0, 3 and NULL are expected as TANIMSIZ.
  QVariant MEDENI_HALI = 1;
};

// Turns the default citizen into a foreigner by emptying TC_NO and giving a document number. Sex,
// birth date, stay, room, plate and marital status stay as TSatir has them, and ISLEM_TURU stays
// 1, so the result is a check-in until the caller changes it.
TSatir Yabanci(qint64 ABlKodu) {
  TSatir S;
  S.BLKODU = ABlKodu;
  S.TC_NO = QString();
  S.BELGE_NO = QStringLiteral("P123");
  S.ADI = QStringLiteral("Hans");
  S.SOYADI = QStringLiteral("Müller");
  S.BABA_ADI = QStringLiteral("Otto");
  S.ANNE_ADI = QStringLiteral("Eva");
  S.ULKE_KODU = QStringLiteral("DEU");
  return S;
}

// A citizen's (or with AYabanci a foreigner's) check-in (1) or check-out (2).
TSatir Kayit(qint64 ABlKodu, int ATur, bool AYabanci = false) {
  TSatir S = AYabanci ? Yabanci(ABlKodu) : TSatir();
  S.BLKODU = ABlKodu;
  S.ISLEM_TURU = ATur;
  return S;
}

// Runs the real form and the real TJandarmaYolu against a service of its own for each test. The
// usual course is SatirEkle for the row, Sirala on Sunucu for the answer, then TikYap for one run
// of the form; after that the test compares what Sunucu read with what the database, the list, the
// log and the notices show. Answers are used up in order, so one that is queued and not fetched
// would go to a later call.
class JandarmaYoluTest : public TanitorTest::TAktarimTesti {
protected:
  // The order matters. The log switches, the certificate file and the time zone are in place
  // before the base SetUp, and the form F is touched only after it. The service is started last,
  // once its certificates are known to exist.
  void SetUp() override {
    // The diagnostic log and the SQL log of every statement are on.
    Yaz(QStringLiteral("akbslog.txt"), "");
    Yaz(QStringLiteral("sqldebug.txt"), "ALLSQL=1\r\n");
    // libcurl trusts the test authority; dates go out in a zone 3 hours east of UTC.
    FEskiSertifika = qgetenv("SSL_CERT_FILE");
    FEskiSaat = qgetenv("TZ");
    // qgetenv gives an empty array both for a variable that is not set and for one set to nothing.
    // The two mean different zones to the C library, so TearDown needs this flag to put back the
    // right one.
    FSaatVardi = qEnvironmentVariableIsSet("TZ");
    qputenv("SSL_CERT_FILE", TJandarmaSunucusu::CaDosyasi().toLocal8Bit());
    // The sign in a POSIX zone is the offset to be added to local time to reach UTC, so -3 lies
    // east of it. Midnight of 10 March 2026 is therefore expected in a message as
    // 2026-03-10T00:00:00+03:00, whatever the zone of the machine.
    qputenv("TZ", "<+03>-3");
    // The C library may have read TZ already and kept the zone; this makes it take the new value.
    tzset();
    TAktarimTesti::SetUp();
    // Without certificates no HTTPS peer can be built. A fatal failure in SetUp keeps the test's
    // body from running, but TearDown still runs and restores the environment.
    ASSERT_TRUE(TJandarmaSunucusu::SertifikaHatasi().isEmpty()) << qPrintable(TJandarmaSunucusu::SertifikaHatasi());
    F->RadioGrup_BildirimTuru->SetItemIndex(1);
    F->BildirimTuruUygula();
    F->SetAktarimYolu(false, std::make_unique<TJandarmaYolu>());
    // The form now has a real TJandarmaYolu, so tests of this class look at Sunucu for what was
    // sent and not at this member.
    Jandarma = nullptr;
    // In spite of its name this field holds the facility code on this road: 12345 arrives as
    // TssKod. The user's number comes from EditKullaniciTCNo and arrives as KullaniciTC.
    F->EditKullaniciAdi->SetText(QStringLiteral("12345"));
    F->EditKullaniciSifresi->SetText(CSifre);
    F->EditKullaniciTCNo->SetText(QStringLiteral("11111111110"));
    Sunucu = std::make_unique<TJandarmaSunucusu>();
    // The address is written once the service is up, since it comes from the running server. A
    // test that points the form elsewhere calls AdresYaz again before its next tick.
    AdresYaz(QStringLiteral("JANDARMA"), Sunucu->Adres());
  }

  // The base part is taken down first, while the service still stands; only then are the service
  // and the environment let go.
  void TearDown() override {
    TAktarimTesti::TearDown();
    Sunucu.reset();
    qputenv("SSL_CERT_FILE", FEskiSertifika);
    if (FSaatVardi)
      qputenv("TZ", FEskiSaat);
    else
      qunsetenv("TZ");
    tzset();
    // This is a global and outlives the test. The test of the enumerations switches it off for
    // some rows, and a failed ASSERT there would leave before its own reset.
    gMisafiraModu = true;
  }

  // Replaces the file of that name in the program's folder. A failed ASSERT returns from this
  // helper only, so the calling test goes on.
  static void Yaz(const QString &AAd, const QByteArray &AMetin) {
    QFile D(Testing::Home() + AAd);
    ASSERT_TRUE(D.open(QIODevice::WriteOnly));
    D.write(AMetin);
  }

  // Stores the row as pending, with ISLEM_SONUC 0 and an empty ISLEM_MESAJ. The 16 bound values
  // must stand in the order of the question marks, which skip the five columns given as literals:
  // the reservation code 7, the birthplace, the branch and the two result columns. A column added
  // in one place has to be added in the same position in the other.
  void SatirEkle(const TSatir &S) {
    Calistir(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, BLREZERVASYONKODU, ODA_NO, TC_NO, BELGE_NO, ADI, SOYADI, "
                            "BABA_ADI, ANNE_ADI, DOGUM_TARIHI, DOGUM_YERI, CINSIYET, GIRIS_TARIHI, CIKIS_TARIHI, "
                            "ULKE_KODU, PLAKA, SUBE_KODU, MEDENI_HALI, ISLEM_TURU, ISLEM_SONUC, ISLEM_MESAJ) VALUES "
                            "(?, 7, ?, ?, ?, ?, ?, ?, ?, ?, 'Bremen', ?, ?, ?, ?, ?, '', ?, ?, 0, '')"),
             {S.BLKODU, S.ODA_NO, S.TC_NO, S.BELGE_NO, S.ADI, S.SOYADI, S.BABA_ADI, S.ANNE_ADI, S.DOGUM_TARIHI,
              S.CINSIYET, S.GIRIS, S.CIKIS, S.ULKE_KODU, S.PLAKA, S.MEDENI_HALI, S.ISLEM_TURU});
  }

  // The row is still pending: nothing recorded in the database nor in the list.
  void Bekliyor(qint64 ABlKodu, const QString &ANe) {
    EXPECT_EQ(Deger(ABlKodu, "ISLEM_SONUC").toInt(), 0) << qPrintable(ANe);
    EXPECT_EQ(Deger(ABlKodu, "ISLEM_MESAJ").toString(), QString()) << qPrintable(ANe);
    EXPECT_TRUE(Deger(ABlKodu, "ISLEM_ZAMANI").isNull()) << qPrintable(ANe);
    // Locate also moves the list to the row, so the FieldByName after it reads this row's result.
    // Without the ASSERT it would read whichever row was current.
    ASSERT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(ABlKodu))) << qPrintable(ANe);
    EXPECT_EQ(F->Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), 0) << qPrintable(ANe);
    // Nothing may be left marked as requested and the timer must be running again; otherwise the
    // row would be pending but no later tick would send it.
    EXPECT_EQ(F->TalepEdilenKayit(), 0) << qPrintable(ANe);
    EXPECT_TRUE(F->TimerMusteriAktar->Enabled()) << qPrintable(ANe);
  }

  // The first panel of the status bar. A number that does not convert is reported here, while a
  // call without an answer leaves it empty and uses LabelBeklemeNedeni.
  QString Durum() const { return F->StatusBar1->Panels(0)->Text(); }
  QString Log() const { return F->MemoLog->Text(); }

  std::unique_ptr<TJandarmaSunucusu> Sunucu;

private:
  QByteArray FEskiSertifika, FEskiSaat;
  // Tells whether TZ was set at all before the test, which FEskiSaat alone cannot show.
  bool FSaatVardi = false;
};

// What every call carries: the address's path, the quoted SOAPAction of the operation,
// the content type, the operation and its arguments in WCF's default namespace and
// order with the facility's credentials, the guest's members in their data contract's
// namespace and in the ordinal order of their names.
void OrtakKontrol(const TCagri &C, const char *AIslem) {
  const QString Islem = QString::fromLatin1(AIslem);
  EXPECT_TRUE(C.Okundu) << C.Govde.constData();
  EXPECT_EQ(C.Yol, "/KBS_Tesis_Servis/SrvShsYtkTml.svc");
  // SOAP 1.1 has the action as a quoted string, so the quotes are part of the header's value and
  // are compared too.
  EXPECT_EQ(C.SoapAction, "\"http://tempuri.org/ISrvShsYtkTml/" + QByteArray(AIslem) + "\"");
  EXPECT_EQ(C.ContentType, "text/xml; charset=utf-8");
  EXPECT_EQ(C.Islem, Islem);
  EXPECT_EQ(C.IslemNs, QStringLiteral("http://tempuri.org/"));
  EXPECT_EQ(C.Argumanlar, QStringList({"KullaniciTC", "TssKod", "Sifre", "musteri"})) << qPrintable(Islem);
  EXPECT_EQ(C.ArgumanNs, QStringList(4, QStringLiteral("http://tempuri.org/"))) << qPrintable(Islem);
  EXPECT_EQ(C.KullaniciTC, QStringLiteral("11111111110"));
  EXPECT_EQ(C.TssKod, QStringLiteral("12345"));
  EXPECT_EQ(C.Sifre, CSifre);
  QStringList Sirali = C.UyeSirasi;
  Sirali.sort(Qt::CaseSensitive);
  // The data contract reader of WCF expects members in this order and passes over one that comes
  // too late without an error, so a wrong order would lose a value silently. Comparing with a
  // sorted copy catches that for whatever set of members the call has.
  EXPECT_EQ(C.UyeSirasi, Sirali) << qPrintable(Islem);
  EXPECT_EQ(C.UyeNs, QStringList(C.UyeSirasi.size(), TJandarmaSunucusu::CVeriNs)) << qPrintable(Islem);
  // No queue row of these tests leads to a telephone number, so the member must be absent rather
  // than empty. That it can be sent is shown by the tests of the proxy.
  EXPECT_FALSE(C.UyeVar("TELNO")) << qPrintable(Islem);
}

TEST_F(JandarmaYoluTest, ACitizensCheckInGoesOutOnceWithTheFacilitysCredentialsAndOnlyItsMembers) {
  TSatir S;
  SatirEkle(S);
  TikYap();
  QList<TCagri> Cagrilar = Sunucu->Cagrilar();
  ASSERT_EQ(Cagrilar.size(), 1);
  const TCagri &C = Cagrilar[0];
  OrtakKontrol(C, "MusteriKimlikNoGiris");
  EXPECT_EQ(C.UyeSirasi,
            QStringList({"GRSTRH", "ILERITARIHLI", "KIMLIKNO", "KULLANIMSEKLI", "ODANO", "PLKNO", "ULKKOD"}));
  EXPECT_EQ(C.Uye("GRSTRH"), QStringLiteral("2026-03-10T00:00:00+03:00"));
  EXPECT_EQ(C.Uye("ILERITARIHLI"), QStringLiteral("false"));
  EXPECT_EQ(C.Uye("KIMLIKNO"), QStringLiteral("12345678901"));
  EXPECT_EQ(C.Uye("KULLANIMSEKLI"), QStringLiteral("KONAKLAMA"));
  EXPECT_EQ(C.Uye("ODANO"), QStringLiteral("101"));
  EXPECT_EQ(C.Uye("PLKNO"), QStringLiteral("34 ABC 12"));
  EXPECT_EQ(C.Uye("ULKKOD"), QStringLiteral("TURKIYE"));
  // Accepted: code 1 in the database and in the list, no notice.
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Müşteri giriş işlemi yapıldı."));
  EXPECT_EQ(Deger(10, "ISLEM_ZAMANI").toDate(), QDate::currentDate());
  ASSERT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(qint64(10))));
  EXPECT_EQ(F->Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), 1);
  EXPECT_TRUE(Bildirimler.isEmpty());
  EXPECT_TRUE(F->TimerMusteriAktar->Enabled());
  EXPECT_EQ(F->TalepEdilenKayit(), 0);
  // Sent once: the next tick has nothing to send.
  TikYap();
  EXPECT_EQ(Sunucu->CagriSayisi(), 1);

  // A stay that ends on the day it starts.
  S.BLKODU = 11;
  // With arrival and departure both on 10 March the same citizen goes out as GUNICI instead of
  // KONAKLAMA.
  S.CIKIS = S.GIRIS;
  SatirEkle(S);
  TikYap();
  // Cagrilar() gives a copy, so it has to be fetched again to see the second call. The assignment
  // replaces the list that C refers to, and C must not be used after it.
  Cagrilar = Sunucu->Cagrilar();
  ASSERT_EQ(Cagrilar.size(), 2);
  EXPECT_EQ(Cagrilar[1].Uye("KULLANIMSEKLI"), QStringLiteral("GUNICI"));
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 1);
}

TEST_F(JandarmaYoluTest, TheServicesAnswerDecidesTheResultAndARefusalIsNotSentAgain) {
  // Longer than the result column. The fixed text up to and including "E99 - " takes 40
  // characters, so 460 of these 600 letters are expected to be stored.
  const QString Uzun = QStringLiteral("Ç").repeated(600);
  const struct {
    const char *Ad;
    TSatir Satir;
    TCevap Cevap;
    const char *Islem;
    QStringList Uyeler;
    // The expected ISLEM_SONUC: 1 for an accepted check-in, 2 for an accepted check-out, 3 for a
    // refused check-out and 4 for a refused check-in.
    int Kod;
    QString Mesaj;
    // The beginning of the notice expected after a refusal, or nullptr where an accepted call must
    // raise none.
    const char *Bildirim;
  } Cases[] = {
      {"foreigner's check-out refused",
       Kayit(20, 2, true),
       TJandarmaSunucusu::Ret(QStringLiteral("E12"), QStringLiteral("Kayıt yok")),
       "MusteriYabanciCikis",
       {"BELGENO", "CKSTIP", "CKSTRH"},
       3,
       QStringLiteral("Müşteri çıkış işlemi yapılamadı.\r\nE12 - Kayıt yok"),
       "AKBS Çıkış İşlemleri"},
      {"citizen's check-out accepted",
       Kayit(21, 2),
       TJandarmaSunucusu::Kabul(),
       "MusteriKimlikNoCikis",
       {"CKSTIP", "CKSTRH", "KIMLIKNO"},
       2,
       QStringLiteral("Müşteri çıkış işlemi yapıldı."),
       nullptr},
      {"citizen's check-in refused",
       Kayit(22, 1),
       TJandarmaSunucusu::Ret(QStringLiteral("E7"), QStringLiteral("Tesiste açık kaydı var")),
       "MusteriKimlikNoGiris",
       {"GRSTRH", "ILERITARIHLI", "KIMLIKNO", "KULLANIMSEKLI", "ODANO", "PLKNO", "ULKKOD"},
       4,
       QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\nE7 - Tesiste açık kaydı var"),
       "AKBS Giriş İşlemleri"},
      {"foreigner's check-in accepted",
       Kayit(23, 1, true),
       TJandarmaSunucusu::Kabul(),
       "MusteriYabanciGiris",
       {"ADI", "ANAADI", "BABADI", "BELGENO", "CINSIYET", "DOGUMTARIHI", "GRSTRH", "ILERITARIHLI", "KULLANIMSEKLI",
        "MEDENIHAL", "ODANO", "PLKNO", "SOYADI", "ULKKOD"},
       1,
       QStringLiteral("Müşteri giriş işlemi yapıldı."),
       nullptr},
      // The result column holds 500 characters: a longer refusal is cut, not lost.
      {"refusal longer than the column",
       Kayit(24, 2),
       TJandarmaSunucusu::Ret(QStringLiteral("E99"), Uzun),
       "MusteriKimlikNoCikis",
       {"CKSTIP", "CKSTRH", "KIMLIKNO"},
       3,
       (QStringLiteral("Müşteri çıkış işlemi yapılamadı.\r\nE99 - ") + Uzun).left(500),
       "AKBS Çıkış İşlemleri"},
      {"refusal without code and text",
       Kayit(25, 1),
       TJandarmaSunucusu::Ret(QString(), QString()),
       "MusteriKimlikNoGiris",
       {"GRSTRH", "ILERITARIHLI", "KIMLIKNO", "KULLANIMSEKLI", "ODANO", "PLKNO", "ULKKOD"},
       4,
       QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\n - "),
       "AKBS Giriş İşlemleri"},
  };
  // Counts the calls the service should have read so far. Rows of earlier cases stay in the table,
  // so the count also shows that none of them was sent again.
  int Sayi = 0;
  for (const auto &C : Cases) {
    SatirEkle(C.Satir);
    Sunucu->Sirala(C.Cevap);
    // Notices are gathered over the whole test; emptied here, the list holds just those of this
    // case.
    Bildirimler.clear();
    TikYap();
    const QList<TCagri> Cagrilar = Sunucu->Cagrilar();
    ASSERT_EQ(Cagrilar.size(), ++Sayi) << C.Ad;
    OrtakKontrol(Cagrilar.last(), C.Islem);
    EXPECT_EQ(Cagrilar.last().UyeSirasi, C.Uyeler) << C.Ad;
    EXPECT_EQ(Deger(C.Satir.BLKODU, "ISLEM_SONUC").toInt(), C.Kod) << C.Ad;
    EXPECT_EQ(Deger(C.Satir.BLKODU, "ISLEM_MESAJ").toString(), C.Mesaj) << C.Ad;
    ASSERT_TRUE(F->Musteri_M->Locate(QStringLiteral("BLKODU"), Variant(C.Satir.BLKODU))) << C.Ad;
    EXPECT_EQ(F->Musteri_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger(), C.Kod) << C.Ad;
    // A refusal is followed by the worker's notice.
    EXPECT_EQ(Bildirimler.size(), C.Bildirim ? 1 : 0) << C.Ad;
    // The size was checked with EXPECT, which does not stop the test, so an empty list is kept
    // from being indexed here.
    if (C.Bildirim && !Bildirimler.isEmpty()) {
      EXPECT_TRUE(Bildirimler[0].startsWith(QString::fromUtf8(C.Bildirim))) << C.Ad;
    }
    if (Sayi == 1) {
      // The list fills the page on this road; the refused row in its colour and text.
      F->Show();
      Testing::Settle();
      Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_jandarma_ret.png"));
    }
    // The next tick sends nothing for the row.
    TikYap();
    EXPECT_EQ(Sunucu->CagriSayisi(), Sayi) << C.Ad;
  }
  // The check-outs carry the check-out date, the kind TESISTENCIKIS and the person's number.
  const QList<TCagri> Cagrilar = Sunucu->Cagrilar();
  // The calls stand in the order of the cases: 0 is the foreigner's check-out and 1 the citizen's.
  // Both carry the departure of 12 March, not the arrival.
  EXPECT_EQ(Cagrilar[0].Uye("BELGENO"), QStringLiteral("P123"));
  EXPECT_EQ(Cagrilar[0].Uye("CKSTIP"), QStringLiteral("TESISTENCIKIS"));
  EXPECT_EQ(Cagrilar[0].Uye("CKSTRH"), QStringLiteral("2026-03-12T00:00:00+03:00"));
  EXPECT_EQ(Cagrilar[1].Uye("KIMLIKNO"), QStringLiteral("12345678901"));
  EXPECT_EQ(Cagrilar[1].Uye("CKSTIP"), QStringLiteral("TESISTENCIKIS"));
  EXPECT_EQ(Cagrilar[1].Uye("CKSTRH"), QStringLiteral("2026-03-12T00:00:00+03:00"));
}

TEST_F(JandarmaYoluTest, AForeignersCheckInCarriesThePersonAndItsEnumerationsByName) {
  const struct {
    const char *Ad;
    // The value for gMisafiraModu. It changes how the stored sex is read: 1 is a woman in the
    // hotel rows and a man in the company rows. The marital status is read alike in both.
    bool Otel;
    QVariant Cinsiyet, Medeni;
    // The country code as stored. It is matched with its case, so TC is a known code but tc is not
    // and ends as TANIMSIZ, just as an empty or unknown code does. The row is sent all the same.
    const char *Ulke;
    bool AyniGun;
    const char *CinsiyetAdi, *MedeniAdi, *UlkeAdi;
  } Cases[] = {
      // The hotel stores 0 for men and 1 for women.
      {"hotel man, married, DEU, one day", true, 0, 1, "DEU", true, "ERKEK", "EVLI", "GERMANY"},
      {"hotel woman, single, KKTC", true, 1, 2, "KKTC", false, "KADIN", "BEKAR", "KUZEY_KIBRIS_TURK_CUMHURIYETI"},
      {"hotel other values, unknown code", true, 7, 0, "XYZ", false, "TANIMSIZ", "TANIMSIZ", "TANIMSIZ"},
      {"hotel NULLs, no code", true, QVariant(), QVariant(), "", false, "TANIMSIZ", "TANIMSIZ", "TANIMSIZ"},
      {"company man, code 3, ZIM", false, 1, 3, "ZIM", false, "ERKEK", "TANIMSIZ", "ZIMBABWE"},
      {"company woman, lower-case code", false, 2, 2, "tc", true, "KADIN", "BEKAR", "TANIMSIZ"},
      {"company 0", false, 0, 1, "KS", false, "TANIMSIZ", "EVLI", "REPUBLIC_OF_KOSOVO"},
  };
  qint64 Kod = 30;
  for (const auto &C : Cases) {
    // Has to be set before the tick, as the stored sex is turned into its member only when the row
    // is sent.
    gMisafiraModu = C.Otel;
    TSatir S = Yabanci(Kod);
    S.CINSIYET = C.Cinsiyet;
    S.MEDENI_HALI = C.Medeni;
    S.ULKE_KODU = QString::fromUtf8(C.Ulke);
    if (C.AyniGun)
      S.CIKIS = S.GIRIS;
    SatirEkle(S);
    TikYap();
    const QList<TCagri> Cagrilar = Sunucu->Cagrilar();
    // Keys start at 30 and every case adds one call, so Kod - 29 is the number of calls so far: 1
    // for key 30, 7 for key 36.
    ASSERT_EQ(Cagrilar.size(), int(Kod - 29)) << C.Ad;
    const TCagri &G = Cagrilar.last();
    OrtakKontrol(G, "MusteriYabanciGiris");
    EXPECT_EQ(G.Uye("CINSIYET"), QString::fromLatin1(C.CinsiyetAdi)) << C.Ad;
    EXPECT_EQ(G.Uye("MEDENIHAL"), QString::fromLatin1(C.MedeniAdi)) << C.Ad;
    EXPECT_EQ(G.Uye("ULKKOD"), QString::fromLatin1(C.UlkeAdi)) << C.Ad;
    // Every foreigner's stay goes as KONAKLAMA, a same-day one too.
    EXPECT_EQ(G.Uye("KULLANIMSEKLI"), QStringLiteral("KONAKLAMA")) << C.Ad;
    EXPECT_EQ(Deger(Kod, "ISLEM_SONUC").toInt(), 1) << C.Ad;
    ++Kod;
  }
  gMisafiraModu = true;
  // Taken as a copy, because the list it comes from is a temporary that is gone after this
  // statement. This is the first case, with the default names, dates and room.
  const TCagri G = Sunucu->Cagrilar().first();
  EXPECT_EQ(G.Uye("ADI"), QStringLiteral("Hans"));
  EXPECT_EQ(G.Uye("SOYADI"), QStringLiteral("Müller"));
  EXPECT_EQ(G.Uye("ANAADI"), QStringLiteral("Eva"));
  EXPECT_EQ(G.Uye("BABADI"), QStringLiteral("Otto"));
  EXPECT_EQ(G.Uye("BELGENO"), QStringLiteral("P123"));
  EXPECT_EQ(G.Uye("DOGUMTARIHI"), QStringLiteral("1980-05-17T00:00:00+03:00"));
  EXPECT_EQ(G.Uye("GRSTRH"), QStringLiteral("2026-03-10T00:00:00+03:00"));
  EXPECT_EQ(G.Uye("ILERITARIHLI"), QStringLiteral("false"));
  EXPECT_EQ(G.Uye("ODANO"), QStringLiteral("101"));
  EXPECT_EQ(G.Uye("PLKNO"), QStringLiteral("34 ABC 12"));
  // The member belongs to the citizens' requests; the foreigner is identified by BELGENO alone.
  EXPECT_FALSE(G.UyeVar("KIMLIKNO"));

  // A row with both numbers goes as a citizen's: its document number is not sent, and
  // its country is Turkey.
  TSatir Iki = Yabanci(40);
  // The row keeps DEU as its country code. That TURKIYE is sent nevertheless shows that a
  // citizen's country does not come from the row.
  Iki.TC_NO = QStringLiteral("12345678901");
  SatirEkle(Iki);
  TikYap();
  const TCagri V = Sunucu->Cagrilar().last();
  OrtakKontrol(V, "MusteriKimlikNoGiris");
  EXPECT_EQ(V.Uye("KIMLIKNO"), QStringLiteral("12345678901"));
  EXPECT_FALSE(V.UyeVar("BELGENO"));
  EXPECT_EQ(V.Uye("ULKKOD"), QStringLiteral("TURKIYE"));
  // A blank T.C. number is a foreigner's row.
  TSatir Bos = Yabanci(41);
  // Yabanci gives an empty text; blanks must count the same and not be reported as a number that
  // does not convert.
  Bos.TC_NO = QStringLiteral("   ");
  SatirEkle(Bos);
  TikYap();
  EXPECT_EQ(Sunucu->Cagrilar().last().Islem, QStringLiteral("MusteriYabanciGiris"));
}

TEST_F(JandarmaYoluTest, ACallWithoutAnAnswerRecordsNothingShowsNoBoxAndTheRowGoesAgain) {
  // In milliseconds, and well below the 8000 the silent answer waits, so the client gives up first
  // even on a slow machine. Keep the two far apart.
  F->JandarmaZamanAsimi = 1500;
  TSatir S;
  SatirEkle(S);
  // A port where nothing listens.
  QString Kapali;
  {
    // The server takes a port and gives it up at the end of the block; its address stays valid in
    // form, but connecting to it fails.
    TJandarmaSunucusu Gecici;
    Kapali = Gecici.Adres();
  }
  TJandarmaSunucusu Guvenilmez(false);
  Testing::TLoopbackHttpServer Duz;
  // The start of a proper check-in reply, cut off inside the still open result element. The cases
  // below add different endings to it, so that each differs from a good answer in its outcome part
  // only.
  const QByteArray Cevapsiz =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><MusteriKimlikNoGirisResponse "
      "xmlns=\"http://tempuri.org/\"><MusteriKimlikNoGirisResult xmlns:a=\"http://schemas.datacontract.org/2004/07/"
      "KBS_Tesis_Servis\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">";
  auto Bozuk = [](const QByteArray &AGovde) {
    TCevap C = TJandarmaSunucusu::Turu(TCevapTuru::Bozuk);
    C.Govde = AGovde;
    return C;
  };
  TCevap Sessiz = TJandarmaSunucusu::Turu(TCevapTuru::Sessiz);
  Sessiz.GecikmeMs = 8000;
  TCevap Hata = TJandarmaSunucusu::Turu(TCevapTuru::Hata);
  const struct {
    const char *Ad;
    QString Adres;
    // Empty where the call does not reach Sunucu. An answer queued for such a case would stay in
    // the queue and be given to the next one.
    std::optional<TCevap> Cevap;
    int Tikler;
    // Counts only what Sunucu reads, so it is 0 for the closed port, the self-signed peer and the
    // plain HTTP peer. Those two peers are checked by their own counters after the loop.
    int Cagrilar; // calls the test service reads meanwhile
  } Cases[] = {
      {"service down", Kapali, std::nullopt, 2, 0},
      {"SOAP fault", Sunucu->Adres(), Hata, 1, 1},
      {"HTTP 500", Sunucu->Adres(), TJandarmaSunucusu::Turu(TCevapTuru::Http500), 1, 1},
      {"connection closed", Sunucu->Adres(), TJandarmaSunucusu::Turu(TCevapTuru::Kopuk), 1, 1},
      {"silence past the time-out", Sunucu->Adres(), Sessiz, 1, 1},
      {"no XML", Sunucu->Adres(), Bozuk("<html><body>Bakım çalışması</body></html>"), 1, 1},
      {"cut short", Sunucu->Adres(), Bozuk(Cevapsiz + "<a:sonuc><a:Basa"), 1, 1},
      {"another operation's answer", Sunucu->Adres(),
       Bozuk("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><MusteriKimlikNoCikisResponse "
             "xmlns=\"http://tempuri.org/\"><MusteriKimlikNoCikisResult><Basarili>true</Basarili>"
             "</MusteriKimlikNoCikisResult></MusteriKimlikNoCikisResponse></s:Body></s:Envelope>"),
       1, 1},
      {"no outcome", Sunucu->Adres(),
       Bozuk(Cevapsiz + "<a:ADI i:nil=\"true\"/></MusteriKimlikNoGirisResult></MusteriKimlikNoGirisResponse>"
                        "</s:Body></s:Envelope>"),
       1, 1},
      {"null outcome", Sunucu->Adres(),
       Bozuk(Cevapsiz + "<a:sonuc i:nil=\"true\"/></MusteriKimlikNoGirisResult></MusteriKimlikNoGirisResponse>"
                        "</s:Body></s:Envelope>"),
       1, 1},
      {"outcome without a boolean", Sunucu->Adres(),
       Bozuk(Cevapsiz + "<a:sonuc><a:Basarili>evet</a:Basarili></a:sonuc></MusteriKimlikNoGirisResult>"
                        "</MusteriKimlikNoGirisResponse></s:Body></s:Envelope>"),
       1, 1},
      {"empty body", Sunucu->Adres(), Bozuk(QByteArray()), 1, 1},
      // Refused certificates and plain HTTP: nothing leaves the program.
      {"self-signed service", Guvenilmez.Adres(), std::nullopt, 1, 0},
      {"plain http", Duz.Url(TJandarmaSunucusu::CYol), std::nullopt, 1, 0},
  };
  bool Kutu = false;
  // Closes any modal box and remembers that there was one. Without it a box would wait for a user
  // and the test would hang instead of failing.
  Testing::TModalDriver Kutucu([&](QWidget *W) {
    Kutu = true;
    W->close();
    return true;
  });
  int Beklenen = 0;
  for (const auto &C : Cases) {
    // Row 10 was added once, before the loop. It goes out again in each case because the previous
    // one left it pending, so a case that recorded a result would make the following ones fail
    // too.
    AdresYaz(QStringLiteral("JANDARMA"), C.Adres);
    if (C.Cevap)
      Sunucu->Sirala(*C.Cevap);
    // Emptied so that the count of diagnostic lines at the end of the loop covers the ticks of
    // this case only.
    F->MemoLog->SetText(QString());
    for (int I = 0; I < C.Tikler; ++I)
      TikYap();
    Beklenen += C.Cagrilar;
    EXPECT_EQ(Sunucu->CagriSayisi(), Beklenen) << C.Ad;
    Bekliyor(10, QString::fromLatin1(C.Ad));
    EXPECT_FALSE(Kutu) << C.Ad;
    EXPECT_TRUE(Mesaj.Mesajlar.isEmpty()) << C.Ad;
    EXPECT_TRUE(Bildirimler.isEmpty()) << C.Ad;
    EXPECT_EQ(Durum(), QString()) << C.Ad;
    // The list's reason line in Turkish: no exception class, no network library's words.
    const QString Neden = F->LabelBeklemeNedeni->Caption();
    EXPECT_TRUE(Neden.startsWith(QStringLiteral("Jandarma servisinden sonuç alınamadı: "))) << C.Ad << ": " << Neden.toStdString();
    EXPECT_FALSE(Neden.contains(QStringLiteral("ESOAP"))) << C.Ad << ": " << Neden.toStdString();
    // C.Ad is a plain pointer; string_view makes this compare the characters and not the
    // addresses. The exact wording and the layout are checked for this case, the others only for
    // the beginning of the line.
    if (std::string_view(C.Ad) == "service down") {
      EXPECT_EQ(Neden, QStringLiteral("Jandarma servisinden sonuç alınamadı: Sunucuya bağlanılamadı"));
      // A narrow window: the line breaks at the list's right edge and stays whole.
      TLabel *L = F->LabelBeklemeNedeni;
      QWidget *Bar = L->parentWidget();
      F->Show();
      ASSERT_TRUE(Testing::WaitFor([Bar] { return Bar->isVisible(); }));
      // Lifts the form's own minimum, which could otherwise keep the window wider than the 500
      // asked for.
      F->setMinimumSize(0, 0);
      F->resize(500, F->height());
      Testing::Settle();
      QFont Kalin = L->font();
      Kalin.setBold(true);
      // Checks the premise first: on one line the text must be wider than the label. If it fitted,
      // the checks below would pass without any line having been broken.
      EXPECT_GT(QFontMetrics(Kalin).horizontalAdvance(Neden), L->width()) << "the window leaves the line too short";
      EXPECT_LE(L->geometry().right(), Bar->width());
      // A broken text needs more height. heightForWidth gives what the text takes at the present
      // width, and a lower label would hide its last line.
      EXPECT_GE(L->height(), L->heightForWidth(L->width()));
      EXPECT_LE(L->geometry().bottom(), Bar->height());
      Testing::SaveScreenshot(Bar->grab(), QStringLiteral("Tanitor_neden_satiri.png"));
    }
    // One diagnostic line a tick.
    EXPECT_EQ(Log().count(QStringLiteral("Satır Numarası: 1301 : Jandarma servisinden sonuç alınamadı")), C.Tikler)
        << C.Ad << "\n"
        << Log().toStdString();
  }
  // The certificate is refused during the TLS handshake, before the client has sent a request, so
  // no credentials reach this peer.
  EXPECT_EQ(Guvenilmez.Istekler(), 0);
  EXPECT_EQ(Duz.Requests(), 0);
  // The service answers again: one call, code 1.
  AdresYaz(QStringLiteral("JANDARMA"), Sunucu->Adres());
  TikYap();
  // Eleven of the cases were read by the service, so this is the twelfth call. The failures before
  // it neither blocked the row nor caused a call besides the expected ones.
  EXPECT_EQ(Sunucu->CagriSayisi(), Beklenen + 1);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(), QStringLiteral("Müşteri giriş işlemi yapıldı."));
  EXPECT_FALSE(Kutu);
}

TEST_F(JandarmaYoluTest, ARefusalTextTheColumnCannotHoldIsStoredFittedAndTheGuestIsSentOnce) {
  SatirEkle(TSatir());
  Sunucu->Sirala(TJandarmaSunucusu::Ret(QStringLiteral("E7"), QStringLiteral("Kayıt mevcut: Иван 😀 →")));
  // Only the first tick may send. If storing the text failed, the row would stay pending and the
  // next two ticks would notify the same guest again.
  for (int I = 0; I < 3; ++I)
    TikYap();
  EXPECT_EQ(Sunucu->CagriSayisi(), 1);
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 4);
  // Each character the column cannot hold becomes one question mark: four for the Cyrillic name,
  // one for the arrow and also one for the emoji, although a QString holds that as two units.
  EXPECT_EQ(Deger(10, "ISLEM_MESAJ").toString(),
            QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\nE7 - Kayıt mevcut: ???? ? ?"));
  EXPECT_EQ(F->BekleyenSonucSayisi(), 0);
}

TEST_F(JandarmaYoluTest, AfterALateOrCutAnswerTheServicesAlreadyThereRecordsThisCopysOwnNotification) {
  F->JandarmaZamanAsimi = 1500;
  // The service's codes for a notification it has already.
  TIniFile(Testing::Home() + QStringLiteral("Settings/Ini/Tanitor.ini"))
      .WriteString(QStringLiteral("Jandarma"), QStringLiteral("ZATEN_BILDIRILMIS"), QStringLiteral("K1, K2"));
  TCevap Sessiz = TJandarmaSunucusu::Turu(TCevapTuru::Sessiz);
  Sessiz.GecikmeMs = 8000;
  TCevap Kesik = TJandarmaSunucusu::Turu(TCevapTuru::Bozuk);
  // Ends in the middle of an element's name, so the reply cannot be read. The service may have
  // recorded the guest all the same, which puts it with the silence and the closed connection.
  Kesik.Govde = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><MusteriKimlikNoGiris";
  const TCevap Var = TJandarmaSunucusu::Ret(QStringLiteral("K1"), QStringLiteral("Kayıt mevcut"));
  // Two things decide what a refusal means: whether the call before it ended without a known
  // outcome, and whether the code is one of those set above. Silence and then K1 gives 1, a
  // success. A cut answer and then E7 gives 4, since that code is not listed. A fault and then K1
  // gives 4 as well, because a fault is a definite refusal, and so does K1 on the very first call.
  const struct {
    const char *Ad;
    TSatir Satir;
    // What the first call gets, or nothing where the row is sent for the first time with the
    // second answer.
    std::optional<TCevap> Ilk;
    TCevap Ikinci;
    int Kod;
    QString Mesaj;
  } Cases[] = {
      {"check-in after silence", Kayit(10, 1), Sessiz, Var, 1, QStringLiteral("Müşteri giriş işlemi yapıldı.")},
      {"foreigner's check-out after a closed connection", Kayit(11, 2, true),
       TJandarmaSunucusu::Turu(TCevapTuru::Kopuk), TJandarmaSunucusu::Ret(QStringLiteral("K2"), QStringLiteral("Yok")),
       2, QStringLiteral("Müşteri çıkış işlemi yapıldı.")},
      // Another refusal is the service's word as it stands.
      {"check-in after a cut answer, another code", Kayit(12, 1), Kesik,
       TJandarmaSunucusu::Ret(QStringLiteral("E7"), QStringLiteral("Tesiste açık kaydı var")), 4,
       QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\nE7 - Tesiste açık kaydı var")},
      // A fault refused the call: the refusal after it is the service's word.
      {"check-in after a fault", Kayit(13, 1), TJandarmaSunucusu::Turu(TCevapTuru::Hata), Var, 4,
       QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\nK1 - Kayıt mevcut")},
      {"check-in sent the first time", Kayit(14, 1), std::nullopt, Var, 4,
       QStringLiteral("Müşteri giriş işlemi yapılamadı.\r\nK1 - Kayıt mevcut")},
  };
  int Cagrilar = 0;
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Ad);
    SatirEkle(C.Satir);
    if (C.Ilk) {
      Sunucu->Sirala(*C.Ilk);
      TikYap();
      EXPECT_EQ(Sunucu->CagriSayisi(), ++Cagrilar);
      // The uncertain outcome itself must not be recorded yet; it is settled only by the next
      // answer.
      Bekliyor(C.Satir.BLKODU, QString::fromLatin1(C.Ad));
    }
    // Queued after the first tick has fetched its own answer, so the second one cannot be taken by
    // the wrong call.
    Sunucu->Sirala(C.Ikinci);
    TikYap();
    EXPECT_EQ(Sunucu->CagriSayisi(), ++Cagrilar);
    EXPECT_EQ(Deger(C.Satir.BLKODU, "ISLEM_SONUC").toInt(), C.Kod);
    EXPECT_EQ(Deger(C.Satir.BLKODU, "ISLEM_MESAJ").toString(), C.Mesaj);
  }
}

TEST_F(JandarmaYoluTest, ANumberThatIsNoWholeNumberStopsTheRunBeforeAnyCall) {
  // Each case spoils one of the three numbers and leaves the others good, so the message names the
  // one at fault. 12.5 is refused and not rounded.
  const struct {
    const char *Ad;
    const char *TcNo, *TesisKodu;
    QVariant SatirTcNo;
    const char *Hata;
  } Cases[] = {
      {"user's T.C. number", "12a", "12345", QStringLiteral("12345678901"),
       "Kullanıcı T.C. No bir tam sayı değil: '12a'"},
      {"facility code with a fraction", "11111111110", "12.5", QStringLiteral("12345678901"),
       "Tesis Kodu bir tam sayı değil: '12.5'"},
      {"facility code of letters", "11111111110", "Tesis", QStringLiteral("12345678901"),
       "Tesis Kodu bir tam sayı değil: 'Tesis'"},
      {"row's T.C. number", "11111111110", "12345", QStringLiteral("1234567890X"),
       "T.C. No bir tam sayı değil: '1234567890X'"},
  };
  for (const auto &C : Cases) {
    // The row of the previous case is still pending under key 10, which is used again here.
    Calistir(QStringLiteral("DELETE FROM OTEL_AKBS"));
    TSatir S;
    S.TC_NO = C.SatirTcNo;
    SatirEkle(S);
    F->EditKullaniciTCNo->SetText(QString::fromUtf8(C.TcNo));
    F->EditKullaniciAdi->SetText(QString::fromUtf8(C.TesisKodu));
    // The message stays on the panel, so it is emptied to make sure that the text read below comes
    // from this case.
    F->StatusBar1->Panels(0)->SetText(QString());
    // It recurs at every tick until corrected.
    for (int I = 0; I < 2; ++I) {
      TikYap();
      // Istekler also counts requests that are no SOAP calls, so 0 here is stronger than an empty
      // list of calls.
      EXPECT_EQ(Sunucu->Istekler(), 0) << C.Ad;
      EXPECT_EQ(Durum(), QString::fromUtf8(C.Hata)) << C.Ad;
      Bekliyor(10, QString::fromLatin1(C.Ad));
    }
    EXPECT_TRUE(Log().contains(QStringLiteral("Satır Numarası: 1032 : ") + QString::fromUtf8(C.Hata))) << C.Ad;
    EXPECT_TRUE(Mesaj.Mesajlar.isEmpty()) << C.Ad;
  }
  // Corrected settings and row: the row goes.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET TC_NO = '12345678901'"));
  F->EditKullaniciTCNo->SetText(QStringLiteral("11111111110"));
  F->EditKullaniciAdi->SetText(QStringLiteral("12345"));
  TikYap();
  // The first call of the whole test, so the faulty rows before it sent nothing at all.
  ASSERT_EQ(Sunucu->CagriSayisi(), 1);
  OrtakKontrol(Sunucu->Cagrilar()[0], "MusteriKimlikNoGiris");
  EXPECT_EQ(Deger(10, "ISLEM_SONUC").toInt(), 1);
}

TEST_F(JandarmaYoluTest, ThePasswordIsInNoLogAndInNoFileOfTheProgramFolder) {
  // A call that is accepted, a fault whose text names the password, a refusal.
  TSatir S;
  SatirEkle(S);
  SatirEkle(Kayit(11, 2, true));
  // One tick sends one row. Here row 10 is accepted; the second tick sends row 11 and gets the
  // fault, and the third sends row 11 again and gets the refusal.
  TikYap();
  TCevap Hata = TJandarmaSunucusu::Turu(TCevapTuru::Hata);
  // The service's own text can repeat the password, and fault texts go into the log. The log must
  // show the asterisks in its place.
  Hata.FaultString = QStringLiteral("Şifre hatalı: ") + CSifre;
  Sunucu->Sirala(Hata);
  TikYap();
  Sunucu->Sirala(TJandarmaSunucusu::Ret(QStringLiteral("E12"), QStringLiteral("Kayıt yok")));
  TikYap();
  ASSERT_EQ(Sunucu->CagriSayisi(), 3);
  // Shows that the password really went out with the call that failed, so its absence below is not
  // for want of use.
  EXPECT_EQ(Sunucu->Cagrilar()[1].Sifre, CSifre);
  EXPECT_EQ(Deger(11, "ISLEM_SONUC").toInt(), 3);
  // The settings are written as the program writes them when it closes.
  F->AyarlariKaydet();
  // Both logs were on.
  EXPECT_TRUE(Log().contains(QStringLiteral("Şifre hatalı: *****"))) << Log().toStdString();
  EXPECT_FALSE(Log().contains(CSifre));
  // Makes sure that the SQL log was written; otherwise the search below would pass because there
  // was nothing to find.
  ASSERT_TRUE(QFile::exists(Testing::Home() + QStringLiteral("sqlquery.txt")));
  QStringList Dosyalar;
  // Hidden files and subfolders are included, so a file the program adds later is searched without
  // a change here.
  QDirIterator It(Testing::Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Yol = It.next();
    QFile D(Yol);
    ASSERT_TRUE(D.open(QIODevice::ReadOnly)) << qPrintable(Yol);
    const QByteArray Icerik = D.readAll();
    EXPECT_FALSE(Icerik.contains(CSifre.toUtf8())) << qPrintable(Yol);
    // The same text as a QString holds it in memory, two bytes to a character, in case a file was
    // written as UTF-16. The search for the UTF-8 form would not find it there.
    EXPECT_FALSE(Icerik.contains(QByteArray(reinterpret_cast<const char *>(CSifre.utf16()), CSifre.size() * 2)))
        << qPrintable(Yol);
    Dosyalar << QDir(Testing::Home()).relativeFilePath(Yol);
  }
  // The files that were looked at include the settings and the SQL log.
  EXPECT_TRUE(Dosyalar.contains(QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini")))
      << qPrintable(Dosyalar.join(' '));
  EXPECT_TRUE(Dosyalar.contains(QStringLiteral("sqlquery.txt")));
}

// --- The proxy on its own.

class JandarmaServisiTest : public testing::Test {
protected:
  // Only the certificate file is set: these tests need neither the form nor a fixed time zone, and
  // they do not compare the dates that are sent.
  void SetUp() override {
    FEskiSertifika = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", TJandarmaSunucusu::CaDosyasi().toLocal8Bit());
  }
  void TearDown() override { qputenv("SSL_CERT_FILE", FEskiSertifika); }
  QByteArray FEskiSertifika;
};

TEST_F(JandarmaServisiTest, EveryRequestSendsItsSetMembersAndOnlyThoseInNameOrder) {
  using namespace SrvShsYtkTml;
  TJandarmaSunucusu Sunucu;
  auto Servis = GetISrvShsYtkTml(Sunucu.Adres(), 20000);
  const TDateTime T = EncodeDate(2026, 3, 10);
  MusteriKimlikNoGirisTalep KG;
  KG.GRSTRH = T;
  KG.ILERITARIHLI = true;
  KG.KIMLIKNO = 1;
  KG.KULLANIMSEKLI = snfEnum_KonaklayanKullanimSekli::GUNICI;
  KG.ODANO = QStringLiteral("1");
  // Set but empty, which is not the same as left out: PLKNO must appear in the message with no
  // text.
  KG.PLKNO = QString();
  KG.TELNO = QStringLiteral("5551234");
  // Positions count from 0, and 81 is GERMANY in UlkeSatirlari. The message carries the name, not
  // the number.
  KG.ULKKOD = snfEnum_Ulkeler(81);
  MusteriKimlikNoCikisTalep KC;
  KC.CKSTIP = snfEnum_KonaklayanCikisTurleri::SEHVEN;
  KC.CKSTRH = T;
  KC.KIMLIKNO = 2;
  MusteriYabanciGirisTalep YG;
  YG.ADI = QStringLiteral("A");
  YG.ANAADI = QStringLiteral("B");
  YG.BABADI = QStringLiteral("C");
  YG.BELGENO = QStringLiteral("D");
  YG.CINSIYET = snfEnum_Cinsiyet::KADIN;
  YG.DOGUMTARIHI = T;
  YG.GRSTRH = T;
  YG.ILERITARIHLI = false;
  // The first value of its enumeration is still a set value, so it is sent by name and not dropped
  // as a default.
  YG.KULLANIMSEKLI = snfEnum_KonaklayanKullanimSekli::TANIMSIZ;
  YG.MEDENIHAL = snfEnum_MedeniHal::BEKAR;
  YG.ODANO = QStringLiteral("E");
  YG.PLKNO = QStringLiteral("F");
  // Characters with a meaning in XML must be escaped on the way out; the service has to read back
  // exactly this text.
  YG.SOYADI = QStringLiteral("G & <H>");
  YG.TELNO = QStringLiteral("I");
  YG.ULKKOD = snfEnum_Ulkeler(244); // past the last member
  MusteriYabanciCikisTalep YC;
  YC.BELGENO = QStringLiteral("J");
  YC.CKSTIP = snfEnum_KonaklayanCikisTurleri::TANIMSIZ;
  YC.CKSTRH = T;
  EXPECT_TRUE(Servis->MusteriKimlikNoGiris(1, 2, QStringLiteral("x"), KG).sonuc.Basarili);
  EXPECT_TRUE(Servis->MusteriKimlikNoCikis(1, 2, QStringLiteral("x"), KC).Basarili);
  EXPECT_TRUE(Servis->MusteriYabanciGiris(1, 2, QStringLiteral("x"), YG).sonuc.Basarili);
  EXPECT_TRUE(Servis->MusteriYabanciCikis(1, 2, QStringLiteral("x"), YC).Basarili);
  // Nothing set: an empty guest.
  EXPECT_TRUE(Servis->MusteriYabanciCikis(1, 2, QStringLiteral("x"), MusteriYabanciCikisTalep()).Basarili);
  const QList<TCagri> C = Sunucu.Cagrilar();
  // Stops the test when a call is missing, as the loop and the checks after it index the list up
  // to 4.
  ASSERT_EQ(C.size(), 5);
  const struct {
    const char *Islem;
    QStringList Uyeler;
  } Beklenen[] = {
      {"MusteriKimlikNoGiris",
       {"GRSTRH", "ILERITARIHLI", "KIMLIKNO", "KULLANIMSEKLI", "ODANO", "PLKNO", "TELNO", "ULKKOD"}},
      {"MusteriKimlikNoCikis", {"CKSTIP", "CKSTRH", "KIMLIKNO"}},
      {"MusteriYabanciGiris",
       {"ADI", "ANAADI", "BABADI", "BELGENO", "CINSIYET", "DOGUMTARIHI", "GRSTRH", "ILERITARIHLI", "KULLANIMSEKLI",
        "MEDENIHAL", "ODANO", "PLKNO", "SOYADI", "TELNO", "ULKKOD"}},
      {"MusteriYabanciCikis", {"BELGENO", "CKSTIP", "CKSTRH"}},
      {"MusteriYabanciCikis", {}},
  };
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(C[I].Islem, QString::fromLatin1(Beklenen[I].Islem));
    EXPECT_EQ(C[I].UyeSirasi, Beklenen[I].Uyeler) << Beklenen[I].Islem;
    QStringList Sirali = C[I].UyeSirasi;
    Sirali.sort(Qt::CaseSensitive);
    EXPECT_EQ(C[I].UyeSirasi, Sirali) << Beklenen[I].Islem;
  }
  EXPECT_EQ(C[0].Uye("ILERITARIHLI"), QStringLiteral("true"));
  EXPECT_EQ(C[0].Uye("ULKKOD"), QStringLiteral("GERMANY"));
  // An absent member would read as an empty text too; that PLKNO was sent is shown by the list of
  // members compared above.
  EXPECT_EQ(C[0].Uye("PLKNO"), QString());
  EXPECT_EQ(C[0].Uye("TELNO"), QStringLiteral("5551234"));
  EXPECT_EQ(C[1].Uye("CKSTIP"), QStringLiteral("SEHVEN"));
  EXPECT_EQ(C[2].Uye("CINSIYET"), QStringLiteral("KADIN"));
  EXPECT_EQ(C[2].Uye("MEDENIHAL"), QStringLiteral("BEKAR"));
  EXPECT_EQ(C[2].Uye("KULLANIMSEKLI"), QStringLiteral("TANIMSIZ"));
  EXPECT_EQ(C[2].Uye("SOYADI"), QStringLiteral("G & <H>"));
  // The list has 244 entries, so 243 is the last valid position and 244 falls back to TANIMSIZ
  // instead of reading past the end.
  EXPECT_EQ(C[2].Uye("ULKKOD"), QStringLiteral("TANIMSIZ"));
  EXPECT_EQ(C[3].Uye("CKSTIP"), QStringLiteral("TANIMSIZ"));
}

TEST_F(JandarmaServisiTest, TheRepliesAreReadAsWcfWritesThem) {
  using namespace SrvShsYtkTml;
  TJandarmaSunucusu Sunucu;
  auto Servis = GetISrvShsYtkTml(Sunucu.Adres(), 20000);
  Sunucu.Sirala(TJandarmaSunucusu::Ret(QStringLiteral("E1"), QStringLiteral("Geçersiz & hatalı <kayıt>")));
  Sonuc S = Servis->MusteriYabanciGiris(1, 2, QStringLiteral("x"), MusteriYabanciGirisTalep()).sonuc;
  EXPECT_FALSE(S.Basarili);
  EXPECT_EQ(S.HataKodu, QStringLiteral("E1"));
  EXPECT_EQ(S.Mesaj, QStringLiteral("Geçersiz & hatalı <kayıt>"));
  // Null members read as empty texts.
  S = Servis->MusteriKimlikNoCikis(1, 2, QStringLiteral("x"), MusteriKimlikNoCikisTalep());
  // No answer was queued, so the test service accepts and writes both texts as i:nil elements.
  EXPECT_TRUE(S.Basarili);
  EXPECT_EQ(S.HataKodu, QString());
  EXPECT_EQ(S.Mesaj, QString());
  // Another prefix, the members in the default namespace, "1" for true.
  TCevap B = TJandarmaSunucusu::Turu(TCevapTuru::Bozuk);
  // Elements have to be recognised by namespace and local name. The prefixes differ from those of
  // the test service, the members have none, and a header comes before the body.
  B.Govde = "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope "
            "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>"
            "<q:MusteriYabanciCikisResponse xmlns:q=\"http://tempuri.org/\"><q:MusteriYabanciCikisResult "
            "xmlns=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\"><Basarili>1</Basarili>"
            "<HataKodu>K</HataKodu><Mesaj>M</Mesaj></q:MusteriYabanciCikisResult></q:MusteriYabanciCikisResponse>"
            "</env:Body></env:Envelope>";
  Sunucu.Sirala(B);
  S = Servis->MusteriYabanciCikis(1, 2, QStringLiteral("x"), MusteriYabanciCikisTalep());
  EXPECT_TRUE(S.Basarili);
  EXPECT_EQ(S.HataKodu, QStringLiteral("K"));
  EXPECT_EQ(S.Mesaj, QStringLiteral("M"));
  // A fault carries the service's code and text.
  TCevap H = TJandarmaSunucusu::Turu(TCevapTuru::Hata);
  H.FaultString = QStringLiteral("Kullanıcı doğrulanamadı");
  Sunucu.Sirala(H);
  try {
    Servis->MusteriKimlikNoGiris(1, 2, QStringLiteral("x"), MusteriKimlikNoGirisTalep());
    // Reached only when the call returns; without it the test would pass although no exception was
    // raised.
    ADD_FAILURE() << "no fault";
  } catch (const ESOAPFault &E) {
    // The code is kept as it came, prefix included.
    EXPECT_EQ(E.FaultCode, QStringLiteral("a:InternalServiceFault"));
    EXPECT_EQ(E.FaultString, QStringLiteral("Kullanıcı doğrulanamadı"));
    EXPECT_EQ(E.StatusCode, 500);
  }
}

TEST_F(JandarmaServisiTest, TheCountryMembersStandAtTheirPositions) {
  using namespace SrvShsYtkTml;
  const QStringList &L = UlkeSatirlari();
  ASSERT_EQ(L.size(), 244);
  // An entry has the form code=MEMBER=position, so section 2 is the position. An inserted or moved
  // line would shift all countries after it to a wrong name, and the first line that is off fails
  // here.
  for (int I = 0; I < L.size(); ++I)
    EXPECT_EQ(L[I].section(QLatin1Char('='), 2, 2), QString::number(I)) << qPrintable(L[I]);
  // The first and the last entry, some in between, one with a letter outside ASCII, and the two
  // values just beyond either end, 244 and -1, which must both give TANIMSIZ.
  const struct {
    int Sira;
    const char *Ad;
  } Cases[] = {{0, "TANIMSIZ"},   {1, "TURKIYE"},  {54, "CÔTE_DIVOIRE_Ivory_Coast"}, {81, "GERMANY"}, {243, "ZIMBABWE"},
               {244, "TANIMSIZ"}, {-1, "TANIMSIZ"}};
  for (const auto &C : Cases)
    EXPECT_EQ(UlkeAdi(snfEnum_Ulkeler(C.Sira)), QString::fromUtf8(C.Ad)) << C.Sira;
}

} // namespace

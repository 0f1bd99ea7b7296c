// The online reservation channel of the data module against a stand-in service on loopback
// HTTPS: the gate, the reservation import with its acknowledgement and its refusals, a large
// import's progress, the SQL log of the channel, the availability push and the service's
// room types. What the program wrote is read on connections of its own.
#include "misafira/shell/tests/OnlineServis.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/filter/K_FiltreFormU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "testing/Screenshot.h"
#include "testing/SqlLogClock.h"
#include "testing/TestHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace {

using ShellTest::TOnlineServis;

class D_GenelOnline : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    ShellTest::TVeriModuluTesti::SetUp();
    ASSERT_TRUE(TOnlineServis::SertifikaHatasi().isEmpty()) << TOnlineServis::SertifikaHatasi().toStdString();
    G->Yetkili = true;
    Calistir(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='tok-123', GELISSAATI='14:00:00', "
                            "CIKISSAATI='12:00:00', MUSAITLIK_ADET_KONTROL=0, MUSAITLIK_ADET_KONTROL_ADETI=0"));
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI, ONLINE_ODAKODU) VALUES (1, 'Standart', 'STD')"));
    Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI, ONLINE_ODAKODU) VALUES (2, 'Suit', 'STE')"));
    DM->Ana_DB->Open();
    Servis = std::make_unique<TOnlineServis>();
  }
  void TearDown() override {
    Servis.reset();
    ShellTest::TVeriModuluTesti::TearDown();
  }

  // A reservation of the service as it sends one.
  static QJsonObject Rez(const QString &AKod, const QString &ADurum, const QJsonArray &AOdalar,
                         const QString &AGiris = QStringLiteral("2026-05-10T00:00:00"),
                         const QString &ACikis = QStringLiteral("2026-05-13")) {
    return QJsonObject{{QStringLiteral("rese_code"), AKod},
                       {QStringLiteral("rese_state"), ADurum},
                       {QStringLiteral("rese_startdate"), AGiris},
                       {QStringLiteral("rese_enddate"), ACikis},
                       {QStringLiteral("customer_fullname"), QStringLiteral(" O'Brien ")},
                       {QStringLiteral("customer_phone"), QStringLiteral("0555 111 22 33")},
                       {QStringLiteral("rese_note"), QStringLiteral("not")},
                       {QStringLiteral("rooms"), AOdalar}};
  }
  static QJsonObject Oda(const QString &ATip, const QString &AOzel, const QList<double> &AFiyatlar = {100, 100, 100}) {
    QJsonArray F;
    for (double D : AFiyatlar)
      F.append(QJsonObject{{QStringLiteral("amount"), D}});
    return QJsonObject{{QStringLiteral("roomtype_code"), ATip},
                       {QStringLiteral("special_code"), AOzel},
                       {QStringLiteral("prices"), F}};
  }
  static QByteArray Veri(const QJsonArray &A) {
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), A}}).toJson(QJsonDocument::Compact);
  }
  QStringList Log() const {
    const QString F = Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/Log.txt");
    if (!QFile::exists(F))
      return {};
    TStringList L;
    L.LoadFromFile(F);
    return L.ToStringList();
  }
  bool LogVar(const QString &AParca) const {
    for (const QString &S : Log())
      if (S.contains(AParca))
        return true;
    return false;
  }
  QStringList Onaylanan() const {
    QStringList L;
    for (const QJsonValue &V : Servis->SonGovde(TOnlineServis::RezervasyonDurumu).value(QStringLiteral("reservations")).toArray())
      L << V.toString();
    return L;
  }
  int Say(const QString &ASql) { return Oku(ASql).toInt(); }
  // The import run the timers and the reservation list make.
  void IceAl(const QByteArray &ACevap) {
    Servis->Cevap(TOnlineServis::Rezervasyonlar, ACevap);
    DM->OnlineRezervasyonlariAl();
  }

  std::unique_ptr<TOnlineServis> Servis;
};

TEST_F(D_GenelOnline, ABookedReservationBecomesOneRowPerRoomAndIsAcknowledged) {
  const QString Not = QString(145, QLatin1Char('a')) + QString(145, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
  QJsonObject R = Rez(QStringLiteral("R1"), QStringLiteral("Reserved"),
                      {Oda(QStringLiteral("STD"), QStringLiteral("R1-1")), Oda(QStringLiteral("STE"), QStringLiteral("R1-2"))});
  R[QStringLiteral("rese_note")] = Not;
  IceAl(Veri({R}));
  EXPECT_FALSE(gOnlineIslemMesgul);

  // The request carried the token and the content type.
  const auto Get = Servis->Istekler(TOnlineServis::Rezervasyonlar);
  ASSERT_EQ(Get.size(), 1);
  EXPECT_EQ(Get[0].Method, "GET");
  EXPECT_EQ(Get[0].Headers.value("token"), "tok-123");
  EXPECT_EQ(Get[0].Headers.value("content-type"), "application/json");

  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='R1'")), 2);
  for (const auto &[Ozel, Tip] : {std::pair{"R1-1", "Standart"}, std::pair{"R1-2", "Suit"}}) {
    SCOPED_TRACE(Ozel);
    const QVariantMap S = Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD2='%1'").arg(QLatin1String(Ozel)));
    EXPECT_EQ(S.value(QStringLiteral("REZERVE")).toInt(), 2);
    EXPECT_EQ(S.value(QStringLiteral("GUNLUKUCRET")).toDouble(), 100);
    EXPECT_EQ(S.value(QStringLiteral("UCRET")).toDouble(), 300);
    EXPECT_EQ(S.value(QStringLiteral("ODATIPI")).toString(), QString::fromLatin1(Tip));
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD2='%1' AND GELIS_TARIHI='2026-05-10' "
                                 "AND GIDIS_TARIHI='2026-05-13' AND GELIS_SAAT='14:00:00' AND GIDIS_SAAT='12:00:00'")
                      .arg(QLatin1String(Ozel))),
              1);
    EXPECT_EQ(S.value(QStringLiteral("REZERVASYONYAPTIRAN")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(S.value(QStringLiteral("REZERVASYONTEL")).toString(), QStringLiteral("0555 111 22 33"));
    EXPECT_EQ(S.value(QStringLiteral("NOT1")).toString(), Not.mid(0, 145));
    EXPECT_EQ(S.value(QStringLiteral("NOT2")).toString(), Not.mid(145, 145));
    EXPECT_EQ(S.value(QStringLiteral("KAYDEDEN")).toString(), QStringLiteral("RESEPSIYON"));
  }
  // The code acknowledged once; the reply kept as it came.
  const auto Post = Servis->Istekler(TOnlineServis::RezervasyonDurumu);
  ASSERT_EQ(Post.size(), 1);
  EXPECT_EQ(Post[0].Body, QByteArrayLiteral(R"({"reservations":["R1"]})"));
  EXPECT_EQ(Post[0].Headers.value("token"), "tok-123");
  const QStringList Kayitlar = QDir(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon"))
                                   .entryList({QStringLiteral("Rez-*.txt")}, QDir::Files);
  ASSERT_EQ(Kayitlar.size(), 1);
  QFile F(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/") + Kayitlar[0]);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), Veri({R}));
  EXPECT_TRUE(LogVar(QStringLiteral("Kayıt listesine alınan rezervasyonlar Otel programına kayıt edildi.")));

  // The same rooms again: the rows are updated, a cancellation gives state 3.
  R[QStringLiteral("rese_state")] = QStringLiteral("Canceled");
  R[QStringLiteral("rese_enddate")] = QStringLiteral("2026-05-14");
  IceAl(Veri({R}));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='R1'")), 2);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='R1' AND REZERVE=3 AND "
                               "GIDIS_TARIHI='2026-05-14' AND DEGISTIREN='RESEPSIYON'")),
            2);
  EXPECT_TRUE(LogVar(QStringLiteral("\"R1 - R1-2\" nolu rezervasyon Otel programında güncellenmek üzere listeye alındı.")));
  EXPECT_EQ(Onaylanan(), QStringList{QStringLiteral("R1")});
}

TEST_F(D_GenelOnline, OnlyReservationsTakenWholeAreAcknowledged) {
  // A reservation without a code, one whose second room has a type the hotel does not know,
  // one in a state the program does not know, and a good one (its nights' prices given).
  IceAl(Veri({Rez(QStringLiteral("null"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("N-1"))}),
              Rez(QStringLiteral("R2"), QStringLiteral("Reserved"),
                  {Oda(QStringLiteral("STD"), QStringLiteral("R2-1")), Oda(QStringLiteral("XXX"), QStringLiteral("R2-2")),
                   Oda(QStringLiteral("STE"), QStringLiteral("R2-3"))}),
              Rez(QStringLiteral("R3"), QStringLiteral("Waiting"), {Oda(QStringLiteral("STD"), QStringLiteral("R3-1"))}),
              Rez(QStringLiteral("R4"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("R4-1"), {0, 0})})}));
  EXPECT_EQ(Onaylanan(), QStringList{QStringLiteral("R4")});
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD2 IN ('N-1','R2-2','R2-3','R3-1')")), 0);
  // The earlier room of R2 is taken; the service sends R2 again and it is updated then.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD2='R2-1'")), 1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD2='R4-1' AND UCRET=0 AND GUNLUKUCRET=0")), 1);
  EXPECT_TRUE(LogVar(QStringLiteral("rezervasyonda rezervasyon numarası bulunmamaktadır. (Rez No : null)")));
  EXPECT_TRUE(LogVar(QStringLiteral("Lütfen Oda Tiplerini kontrol ediniz. (Rez No : R2)")));
  EXPECT_TRUE(LogVar(QStringLiteral("\"R3\" nolu rezervasyon Otel programına alınmadı: Durumu (\"Waiting\") tanınmıyor.")));
}

// Each reservation is checked on its own: the bad ones are refused and logged with their
// reason, once, also when the service sends them again; the good ones of the same reply
// are stored once each and only they are acknowledged. A name too long for its column is
// cut to it (it stopped every reservation of its reply: the inserts ran as one and the
// engine refused the name with "string right truncation").
TEST_F(D_GenelOnline, EachReservationIsTakenOrRefusedOnItsOwn) {
  const QString Alinmadi = QStringLiteral("nolu rezervasyon Otel programına alınmadı: ");
  auto Fiyatli = [](const char *AKod, const QJsonValue &AFiyat) {
    QJsonObject O = Oda(QStringLiteral("STD"), QString::fromLatin1(AKod) + QStringLiteral("-1"));
    O[QStringLiteral("prices")] = QJsonArray{QJsonObject{{QStringLiteral("amount"), 100}},
                                             QJsonObject{{QStringLiteral("amount"), AFiyat}}};
    return Rez(QString::fromLatin1(AKod), QStringLiteral("Reserved"), {O});
  };
  auto Adli = [](const char *AKod, const QString &AAd) {
    QJsonObject R = Rez(QString::fromLatin1(AKod), QStringLiteral("Reserved"),
                        {Oda(QStringLiteral("STD"), QString::fromLatin1(AKod) + QStringLiteral("-1"))});
    R[QStringLiteral("customer_fullname")] = AAd;
    return R;
  };
  const QString UzunAd = QStringLiteral("Ayşe ") + QString(19995, QLatin1Char('y'));
  QJsonObject Ikinci = Adli("D1", QStringLiteral("Sonraki Ad"));
  Ikinci[QStringLiteral("rese_enddate")] = QStringLiteral("2026-05-15");
  const struct {
    const char *Kod;
    QJsonObject Rezervasyon;
    const char *Neden; // empty: taken
  } Durumlar[] = {
      {"G1", Rez(QStringLiteral("G1"), QStringLiteral("Reserved"),
                 {Oda(QStringLiteral("STD"), QStringLiteral("G1-1")), Oda(QStringLiteral("STE"), QStringLiteral("G1-2"))}),
       ""},
      {"D1", Adli("D1", QStringLiteral("Önceki Ad")), ""},
      {"GERI", Rez(QStringLiteral("GERI"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("GERI-1"))},
                   QStringLiteral("2026-05-13"), QStringLiteral("2026-05-10")),
       "Çıkış tarihi giriş tarihinden önce."},
      {"UZUN", Rez(QStringLiteral("UZUN"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("UZUN-1"))},
                   QStringLiteral("2026-05-10"), QStringLiteral("2027-05-11")),
       "Konaklama 365 geceden uzun olamaz (366 gece)."},
      {"TARIH", Rez(QStringLiteral("TARIH"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("TARIH-1"))},
                    QStringLiteral("2026-13-40")),
       "Tarih okunamadı: '2026-13-40' geçerli bir tarih değil"},
      {"ABC", Fiyatli("ABC", QStringLiteral("abc")), "Gecelik fiyat sayı değil: \"abc\""},
      {"BOS", Fiyatli("BOS", QJsonValue()), "Gecelik fiyat sayı değil: null"},
      {"EKSI", Fiyatli("EKSI", -500), "Gecelik fiyat eksi olamaz: -500"},
      {"BUYUK", Fiyatli("BUYUK", 1e300), "Gecelik fiyat 10.000.000'dan büyük olamaz: 1e+300"},
      {"ISIM", Adli("ISIM", UzunAd), ""},
      {"CIN", Adli("CIN", QStringLiteral("李小龍")), ""},
      {"G2", Rez(QStringLiteral("G2"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("G2-1"))}), ""},
  };
  QJsonArray Cevap;
  for (const auto &D : Durumlar)
    Cevap.append(D.Rezervasyon);
  // The same reservation again further on: one row, with the later data.
  Cevap.append(Ikinci);
  IceAl(Veri(Cevap));
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
  EXPECT_FALSE(gOnlineIslemMesgul);
  EXPECT_EQ(Onaylanan(), (QStringList{QStringLiteral("G1"), QStringLiteral("D1"), QStringLiteral("ISIM"),
                                      QStringLiteral("CIN"), QStringLiteral("G2")}));
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Kod);
    const QString Kod = QString::fromLatin1(D.Kod);
    const QString Neden = QString::fromUtf8(D.Neden);
    const int Satir = Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='%1'").arg(Kod));
    EXPECT_EQ(Satir, Neden.isEmpty() ? (Kod == QLatin1String("G1") ? 2 : 1) : 0);
    const QString Red = QLatin1Char('"') + Kod + QStringLiteral("\" ") + Alinmadi;
    const QStringList Satirlar = Log().filter(Red);
    if (Neden.isEmpty())
      EXPECT_TRUE(Satirlar.isEmpty()) << Satirlar.join('\n').toStdString();
    else {
      ASSERT_EQ(Satirlar.size(), 1) << Log().join('\n').toStdString();
      EXPECT_TRUE(Satirlar[0].startsWith(QStringLiteral("Hata : ")));
      EXPECT_TRUE(Satirlar[0].contains(Red + Neden)) << Satirlar[0].toStdString();
    }
  }
  const QVariantMap D1 = Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD1='D1'"));
  EXPECT_EQ(D1.value(QStringLiteral("REZERVASYONYAPTIRAN")).toString(), QStringLiteral("Sonraki Ad"));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='D1' AND GIDIS_TARIHI='2026-05-15'")), 1);
  EXPECT_EQ(Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD1='ISIM'")).value(QStringLiteral("REZERVASYONYAPTIRAN")),
            UzunAd.left(50));
  // A name of letters the column's character set lacks, and no Latin table for them.
  EXPECT_EQ(Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD1='CIN'")).value(QStringLiteral("REZERVASYONYAPTIRAN")),
            QStringLiteral("???"));
  // The keys are the generator's, one each.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(DISTINCT BLRZKODU) FROM REZERVASYON")), 6);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MAX(BLRZKODU) FROM REZERVASYON")).toLongLong(),
            Oku(QStringLiteral("SELECT GEN_ID(REZERVASYON_GEN, 0) FROM RDB$DATABASE")).toLongLong());

  // The service sends the same again: the good ones are updated, nothing is logged twice.
  const int Satirlar = int(Log().filter(Alinmadi).size());
  IceAl(Veri(Cevap));
  EXPECT_EQ(Log().filter(Alinmadi).size(), Satirlar);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")), 6);
  EXPECT_EQ(Onaylanan().size(), 5);
  EXPECT_TRUE(Mesajlar.isEmpty());
}

// Replies the channel sends in the wild, each reservation with its row (or none), its
// acknowledgement (or none) and its log line: a guest named in Cyrillic or Greek letters
// is stored in Latin ones (the column's character set has neither; the reply file keeps
// the name as it came), two rooms without a code of their own are two rows, a room without
// a price, a booking without rooms and a stay outside 2000-2100 are refused.
TEST_F(D_GenelOnline, EveryReservationOfTheReplyGetsItsRowAcknowledgementAndLogLine) {
  auto Adli = [](const char *AKod, const QString &AAd) {
    QJsonObject R = Rez(QString::fromLatin1(AKod), QStringLiteral("Reserved"),
                        {Oda(QStringLiteral("STD"), QString::fromLatin1(AKod) + QStringLiteral("-1"))});
    R[QStringLiteral("customer_fullname")] = AAd;
    return R;
  };
  auto Odali = [](const char *AKod, const QJsonArray &AOdalar) {
    QJsonObject R = Rez(QString::fromLatin1(AKod), QStringLiteral("Reserved"), AOdalar);
    if (AOdalar.isEmpty())
      R.remove(QStringLiteral("rooms"));
    return R;
  };
  QJsonObject FiyatsizOda = Oda(QStringLiteral("STD"), QStringLiteral("F1-1"));
  FiyatsizOda.remove(QStringLiteral("prices"));
  QJsonObject Kodsuz = Oda(QStringLiteral("STD"), QString(), {120, 120, 120});
  Kodsuz.remove(QStringLiteral("special_code"));
  const struct {
    const char *Kod;
    QJsonObject Rezervasyon;
    int Satir;         // its rows
    const char *Kayit; // the log line of each of its rows, or of its refusal
  } Durumlar[] = {
      {"RUS", Adli("RUS", QStringLiteral("Иван Петров")), 1, "\"RUS - RUS-1\" nolu rezervasyon Otel programına kayıt edilmek üzere"},
      {"YUN", Adli("YUN", QStringLiteral("Νίκος Παπαδόπουλος")), 1, "\"YUN - YUN-1\" nolu rezervasyon Otel programına kayıt"},
      {"IKI", Odali("IKI", {Kodsuz, Oda(QStringLiteral("STE"), QStringLiteral("null"), {200, 200, 200})}), 2,
       "\"IKI - \" nolu rezervasyon Otel programına kayıt edilmek üzere"},
      {"F1", Odali("F1", {Oda(QStringLiteral("STD"), QStringLiteral("F0-1")), FiyatsizOda}), 0,
       "\"F1\" nolu rezervasyon Otel programına alınmadı: 2. odanın (\"F1-1\") fiyatı yok."},
      {"F2", Odali("F2", {Oda(QStringLiteral("STD"), QStringLiteral("F2-1"), {})}), 0,
       "\"F2\" nolu rezervasyon Otel programına alınmadı: 1. odanın (\"F2-1\") fiyatı yok."},
      {"IPTAL", Rez(QStringLiteral("IPTAL"), QStringLiteral("Canceled"), {Oda(QStringLiteral("STD"), QStringLiteral("IP-1"), {})}),
       1, "\"IPTAL - IP-1\" nolu rezervasyon Otel programına kayıt edilmek üzere"},
      {"BOS", Odali("BOS", {}), 0, "\"BOS\" nolu rezervasyon Otel programına alınmadı: Rezervasyonda oda bilgisi yok."},
      {"BOS2", Rez(QStringLiteral("BOS2"), QStringLiteral("Reserved"), {}), 0,
       "\"BOS2\" nolu rezervasyon Otel programına alınmadı: Rezervasyonda oda bilgisi yok."},
      {"ESKI", Rez(QStringLiteral("ESKI"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("E-1"))},
                   QStringLiteral("1999-12-31"), QStringLiteral("2000-01-02")),
       0, "\"ESKI\" nolu rezervasyon Otel programına alınmadı: Konaklama tarihleri 2000 ile 2100 yılları arasında olmalı: "
          "1999-12-31 - 2000-01-02."},
      {"ILK", Rez(QStringLiteral("ILK"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("I-1"))},
                  QStringLiteral("0001-01-01"), QStringLiteral("0001-01-03")),
       0, "\"ILK\" nolu rezervasyon Otel programına alınmadı: Konaklama tarihleri 2000 ile 2100"},
      {"SON", Rez(QStringLiteral("SON"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("S-1"))},
                  QStringLiteral("2100-12-30"), QStringLiteral("2101-01-02")),
       0, "\"SON\" nolu rezervasyon Otel programına alınmadı: Konaklama tarihleri 2000 ile 2100"},
      {"SINIR", Rez(QStringLiteral("SINIR"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("SN-1"))},
                    QStringLiteral("2100-12-30"), QStringLiteral("2100-12-31")),
       1, "\"SINIR - SN-1\" nolu rezervasyon Otel programına kayıt edilmek üzere"},
  };
  QJsonArray Cevap;
  for (const auto &D : Durumlar)
    Cevap.append(D.Rezervasyon);
  IceAl(Veri(Cevap));
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('|').toStdString();
  QStringList Alinan;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Kod);
    const QString Kod = QString::fromLatin1(D.Kod);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='%1'").arg(Kod)), D.Satir);
    EXPECT_EQ(Onaylanan().contains(Kod), D.Satir > 0);
    if (D.Satir > 0)
      Alinan << Kod;
    // One line a room taken, one for a refusal.
    EXPECT_EQ(Log().filter(QString::fromUtf8(D.Kayit)).size(), std::max(D.Satir, 1)) << Log().join('\n').toStdString();
  }
  EXPECT_EQ(Onaylanan(), Alinan);
  EXPECT_EQ(Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD1='RUS'")).value(QStringLiteral("REZERVASYONYAPTIRAN")),
            QStringLiteral("Ivan Petrov"));
  EXPECT_EQ(Satir(QStringLiteral("SELECT * FROM REZERVASYON WHERE OZELKOD1='YUN'")).value(QStringLiteral("REZERVASYONYAPTIRAN")),
            QStringLiteral("Nikos Papadopoulos"));
  // The reply file keeps the names as they came.
  const QStringList Kayitlar = QDir(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon"))
                                   .entryList({QStringLiteral("Rez-*.txt")}, QDir::Files);
  ASSERT_EQ(Kayitlar.size(), 1);
  QFile F(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/") + Kayitlar[0]);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(F.readAll()).contains(QStringLiteral("Иван Петров")));
  // The two rooms without a code: a row each, with its own type and price.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='IKI' AND OZELKOD2='' AND "
                               "ODATIPI='Standart' AND UCRET=360")),
            1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='IKI' AND OZELKOD2='' AND "
                               "ODATIPI='Suit' AND UCRET=600")),
            1);

  // The same booking again, its rooms' prices changed: the two rows are updated in their
  // order, none is added. A cancellation without prices keeps the stored ones.
  Kodsuz[QStringLiteral("prices")] = QJsonArray{QJsonObject{{QStringLiteral("amount"), 130}}};
  QJsonObject Iptal = Adli("RUS", QStringLiteral("Иван Петров"));
  Iptal[QStringLiteral("rese_state")] = QStringLiteral("Canceled");
  Iptal[QStringLiteral("rooms")] = QJsonArray{Oda(QStringLiteral("STD"), QStringLiteral("RUS-1"), {})};
  IceAl(Veri({Odali("IKI", {Kodsuz, Oda(QStringLiteral("STE"), QString(), {210})}), Iptal}));
  EXPECT_EQ(Onaylanan(), (QStringList{QStringLiteral("IKI"), QStringLiteral("RUS")}));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='RUS' AND REZERVE=3 AND UCRET=300 AND "
                               "GUNLUKUCRET=100")),
            1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='IKI'")), 2);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='IKI' AND ODATIPI='Standart' AND "
                               "UCRET=130")),
            1);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE OZELKOD1='IKI' AND ODATIPI='Suit' AND UCRET=210")), 1);
}

// A reply past the bound of a peer's answer (60 MB, the size the service once sent) is
// refused unread, as an integrator's is: nothing is written or acknowledged, the log says
// why.
TEST_F(D_GenelOnline, AReplyPastTheBoundIsRefusedUnread) {
  QJsonObject R = Rez(QStringLiteral("B1"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("B1-1"))});
  R[QStringLiteral("rese_note")] = QString(60 * 1024 * 1024, QLatin1Char('x'));
  const QByteArray Buyuk = Veri({R});
  ASSERT_GT(Buyuk.size(), 60 * 1024 * 1024);
  EXPECT_ANY_THROW(IceAl(Buyuk));
  EXPECT_FALSE(gOnlineIslemMesgul);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")), 0);
  EXPECT_TRUE(Servis->Istekler(TOnlineServis::RezervasyonDurumu).isEmpty());
  EXPECT_TRUE(LogVar(QStringLiteral("TD_Genel.GetDataToServer(Sunucunun cevabı 16 MB sınırından büyük; okunmadı.)")))
      << Log().join('\n').toStdString();
  // The next reply is read as ever.
  IceAl(Veri({Rez(QStringLiteral("B2"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("B2-1"))})}));
  EXPECT_EQ(Onaylanan(), QStringList{QStringLiteral("B2")});
}

// A reply of 20,000 reservations: the program's wait form shows the import's progress and
// the events go on meanwhile (a timer of the window keeps ticking while the gauge moves);
// every reservation is stored and acknowledged. (A suite of its own: the import takes a
// while.)
class D_GenelOnlineYuk : public D_GenelOnline {};

TEST_F(D_GenelOnlineYuk, TwentyThousandReservationsShowTheirProgressAndLeaveTheWindowDrawing) {
  constexpr int CAdet = 20000;
  TK_FiltreFormF Bekleme(nullptr);
  G->K_FiltreForm = &Bekleme;
  QJsonArray Cevap;
  for (int I = 0; I < CAdet; ++I)
    Cevap.append(Rez(QStringLiteral("Y%1").arg(I), QStringLiteral("Reserved"),
                     {Oda(QStringLiteral("STD"), QStringLiteral("Y%1-1").arg(I))}));
  Servis->Cevap(TOnlineServis::Rezervasyonlar, Veri(Cevap));
  // What a timer of the window sees while the import runs.
  int Tik = 0, Azami = 0;
  QList<int> Degerler;
  bool Resimli = false;
  QTimer Saat;
  QObject::connect(&Saat, &QTimer::timeout, [&] {
    ++Tik;
    if (!Bekleme.isVisible() || !Bekleme.sGauge1()->isVisible())
      return;
    Azami = Bekleme.sGauge1()->maximum();
    if (Degerler.isEmpty() || Degerler.last() != Bekleme.sGauge1()->value())
      Degerler << Bekleme.sGauge1()->value();
    if (!Resimli && Bekleme.sGauge1()->value() > Bekleme.sGauge1()->maximum() / 3) {
      Resimli = true;
      EXPECT_FALSE(Testing::SaveScreenshot(Bekleme.grab(), QStringLiteral("OnlineRezervasyonIlerleme.png")).isEmpty());
    }
  });
  Saat.start(10);
  DM->OnlineRezervasyonlariAl();
  Saat.stop();
  G->K_FiltreForm = nullptr;
  EXPECT_GE(Tik, 20);
  ASSERT_GE(Degerler.size(), 5) << "the gauge did not move";
  EXPECT_TRUE(std::is_sorted(Degerler.begin(), Degerler.end()));
  EXPECT_EQ(Azami, 2 * CAdet);
  EXPECT_TRUE(Resimli);
  // The wait form it showed is gone again.
  EXPECT_FALSE(Bekleme.isVisible());
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")), CAdet);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(DISTINCT BLRZKODU) FROM REZERVASYON")), CAdet);
  EXPECT_EQ(Onaylanan().size(), CAdet);
  EXPECT_TRUE(Mesajlar.isEmpty());
}

// With the SQL log on, the token written by a statement (as a parameter or as its text)
// and a T.C. identity number that came in a reservation's note do not reach the log; the
// guest's phone number, 11 digits with its leading 0, stays readable there.
TEST_F(D_GenelOnline, TheSqlLogHoldsNeitherTheTokenNorAnIdentityNumber) {
  {
    QFile Anahtar(Testing::Home() + QStringLiteral("sqldebug.txt"));
    ASSERT_TRUE(Anahtar.open(QIODevice::WriteOnly));
    Anahtar.write("ALLSQL=1\r\n");
  }
  Testing::TSqlLogTestClock Saat;
  Saat.Pass();
  TDkAdQuery Q(nullptr);
  Q.SetConnection(DM->Ana_DB);
  Q.SQL()->SetText(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID = :TOKEN WHERE BLKODU = 1"));
  Q.ParamByName(QStringLiteral("TOKEN"))->SetAsString(QStringLiteral("tok-yeni-777"));
  Q.ExecSQL();
  Q.SQL()->SetText(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID = 'tok-metin-888' WHERE BLKODU = 1"));
  Q.ExecSQL();
  G->TrsCommit(DM->Ana_DB);
  QJsonObject R = Rez(QStringLiteral("L1"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("L1-1"))});
  R[QStringLiteral("customer_phone")] = QStringLiteral("05321234516");
  R[QStringLiteral("rese_note")] = QStringLiteral("TC 12345678950 ile geliyor");
  IceAl(Veri({R}));
  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON WHERE REZERVASYONTEL='05321234516'")), 1);
  QFile Log(Testing::Home() + QStringLiteral("sqlquery.txt"));
  ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
  const QByteArray Kayit = Log.readAll();
  EXPECT_TRUE(Kayit.contains("OTELONLINE_TOKENID = '*****'")) << Kayit.toStdString();
  EXPECT_TRUE(Kayit.contains("INSERT INTO REZERVASYON"));
  EXPECT_TRUE(Kayit.contains("'05321234516'"));
  for (const char *Gizli : {"tok-yeni-777", "tok-metin-888", "12345678950"})
    EXPECT_FALSE(Kayit.contains(Gizli)) << Gizli;
}

TEST_F(D_GenelOnline, AReplyThatCannotBeTakenWritesNothingAndAcknowledgesNothing) {
  const struct {
    const char *Ad;
    QByteArray Cevap;
    bool Hata;
  } Durumlar[] = {
      {"no reservations", R"({"data":[]})", false},
      {"not JSON", "<html>bakım</html>", true},
      {"no data array", R"({"data":{}})", true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    if (D.Hata)
      EXPECT_ANY_THROW(IceAl(D.Cevap));
    else
      EXPECT_NO_THROW(IceAl(D.Cevap));
    EXPECT_FALSE(gOnlineIslemMesgul);
  }
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")), 0);
  EXPECT_TRUE(Servis->Istekler(TOnlineServis::RezervasyonDurumu).isEmpty());
  EXPECT_TRUE(LogVar(QStringLiteral("RezervasyonKayitKontrol(Yeni rezervasyon kaydı bulunmamaktadır.)")));
}

TEST_F(D_GenelOnline, AServerTheProgramCannotVerifyGetsNoRequest) {
  // A certificate of nobody's authority, and one of the tests' authority for another host.
  const auto &C = Testing::TestCertificates();
  for (const auto &[Sertifika, Anahtar] : {std::pair{C.UntrustedCertPem, C.UntrustedKeyPem},
                                           std::pair{C.OtherHostCertPem, C.OtherHostKeyPem}}) {
    Testing::TLoopbackHttpServer Baska(Sertifika, Anahtar);
    Baska.Route(TOnlineServis::Rezervasyonlar, 200,
                Veri({Rez(QStringLiteral("R7"), QStringLiteral("Reserved"), {Oda(QStringLiteral("STD"), QStringLiteral("R7-1"))})}));
    TOnlineServis::AdresYaz(Baska.Url(QString()));
    QString Cevap;
    DM->GetDataToServer(TD_Genel::OnlineRezervasyonYolu, {}, Cevap);
    EXPECT_TRUE(Baska.Received().isEmpty());
    EXPECT_FALSE(Cevap.isEmpty());
    EXPECT_TRUE(LogVar(QStringLiteral("TD_Genel.GetDataToServer(")));
  }
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")), 0);
}

TEST_F(D_GenelOnline, TheGateLetsOnlyTheAdministratorWithATokenThrough) {
  // Staff: a silent end.
  G->Yetkili = false;
  EXPECT_THROW(DM->OnlineGenelBilgileriKontrolEt(nullptr), EAbort);
  EXPECT_TRUE(Mesajlar.isEmpty());
  // The administrator without a token, from a command: the message names the page.
  G->Yetkili = true;
  Calistir(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='   '"));
  EXPECT_THROW(DM->OnlineGenelBilgileriKontrolEt(nullptr), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("\"Online Otel Token ID\" giriniz!\r\n\"Genel Ayarlar - Online Rez. "
                                                 "Ayarları - Online Otel Token ID\" belirtiniz.")});
  // No channel in the database.
  Calistir(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='tok'"));
  EXPECT_NO_THROW(DM->OnlineGenelBilgileriKontrolEt(nullptr));
  DM->Ana_DB->Close();
  Calistir(QStringLiteral("DROP TRIGGER OTEL_REZERVASYON_ONLRZV"));
  DM->Ana_DB->Open();
  EXPECT_THROW(DM->OnlineGenelBilgileriKontrolEt(nullptr), EAbort);
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Availability

class D_GenelMusaitlik : public D_GenelOnline {
protected:
  void SetUp() override {
    D_GenelOnline::SetUp();
    // Three rooms of "Standart", one of "Suit".
    for (int I = 1; I <= 4; ++I)
      Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, ODA_TIP) VALUES (?, ?, ?)"),
               {I, QStringLiteral("10%1").arg(I), I <= 3 ? QStringLiteral("Standart") : QStringLiteral("Suit")});
  }
  // A stay of the types from today + AGiris to today + ACikis (the trigger queues it).
  void Konaklama(int AKod, int AGiris, int ACikis, const QString &ATipler = QStringLiteral("Standart"), int ADurum = 2) {
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GIDIS_TARIHI, REZERVE, ODATIPI) "
                            "VALUES (?, CURRENT_DATE + %1, CURRENT_DATE + %2, ?, ?)")
                 .arg(AGiris)
                 .arg(ACikis),
             {AKod, ADurum, ATipler});
  }
  void Kuyruk(int AKod, int AGiris, int ACikis, const QString &ATipler = QStringLiteral("Standart")) {
    Calistir(QStringLiteral("INSERT INTO OTEL_ONLINE_RZV (BLKODU, BLREZERVASYONKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI) "
                            "VALUES (?, 0, CURRENT_DATE + %1, CURRENT_DATE + %2, ?)")
                 .arg(AGiris)
                 .arg(ACikis),
             {AKod, ATipler});
  }
  void KuyruguBosalt() { Calistir(QStringLiteral("DELETE FROM OTEL_ONLINE_RZV")); }
  static QString Gun(int AFark) { return QDate::currentDate().addDays(AFark).toString(QStringLiteral("yyyy-MM-dd")); }
  // The last push as type code -> (day -> count).
  QMap<QString, QMap<QString, QString>> Gonderilen() const {
    QMap<QString, QMap<QString, QString>> M;
    for (const QJsonValue &R : Servis->SonGovde(TOnlineServis::Musaitlik).value(QStringLiteral("rooms")).toArray())
      for (const QJsonValue &A : R.toObject().value(QStringLiteral("availabilities")).toArray())
        M[R.toObject().value(QStringLiteral("roomtype_code")).toString()][A.toObject().value(QStringLiteral("date")).toString()] =
            A.toObject().value(QStringLiteral("available_roomcount")).toString();
    return M;
  }
};

TEST_F(D_GenelMusaitlik, TheNightsOfAQueuedRangeFromTodayOnGoWithTheRoomsLeft) {
  // Two stays hold Standart rooms on day 10 (one leaves that day), four on day 11 (more than
  // there are); the queue row says days 10 to 12 changed, another one a range from yesterday.
  Konaklama(1, 9, 10);
  Konaklama(2, 10, 12);
  Konaklama(3, 11, 12, QStringLiteral("Standart|Standart"));
  Konaklama(4, 11, 13, QStringLiteral("Standart|Suit"));
  Konaklama(5, 10, 12, QStringLiteral("Standart"), 3); // cancelled: holds nothing
  KuyruguBosalt();
  Kuyruk(100, 10, 12);
  Kuyruk(101, -1, 1, QStringLiteral(" Suit |"));
  DM->ZOtelMusaitlikKontrolEt();
  EXPECT_FALSE(gOnlineIslemMesgul);
  const QMap<QString, QMap<QString, QString>> B = Gonderilen();
  EXPECT_EQ(B.value(QStringLiteral("STD")),
            (QMap<QString, QString>{{Gun(10), QStringLiteral("1")}, {Gun(11), QStringLiteral("0")}}));
  EXPECT_EQ(B.value(QStringLiteral("STE")), (QMap<QString, QString>{{Gun(0), QStringLiteral("1")}}));
  EXPECT_EQ(B.size(), 2);
  const auto Post = Servis->Istekler(TOnlineServis::Musaitlik);
  ASSERT_EQ(Post.size(), 1);
  EXPECT_EQ(Post[0].Headers.value("token"), "tok-123");
  EXPECT_EQ(Post[0].Headers.value("content-type"), "application/json");
  // The work table as it was sent.
  EXPECT_EQ(DM->MMusaitlik->RecordCount(), 3);
  // Accepted: the queue is empty.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM OTEL_ONLINE_RZV")), 0);
  EXPECT_TRUE(LogVar(QStringLiteral("Güncelleme listesine alınan müsaitlik bilgileri güncellendi.")));
}

TEST_F(D_GenelMusaitlik, TheThresholdStartsSmallTypesAtNone) {
  const struct {
    int Acik, Esik;
    const char *Beklenen;
  } Durumlar[] = {{1, 5, "0"}, {0, 5, "3"}, {1, 3, "3"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Acik * 10 + D.Esik);
    Calistir(QStringLiteral("UPDATE AYAR SET MUSAITLIK_ADET_KONTROL=?, MUSAITLIK_ADET_KONTROL_ADETI=?"), {D.Acik, D.Esik});
    Kuyruk(200, 2, 3);
    DM->ZOtelMusaitlikKontrolEt();
    EXPECT_EQ(Gonderilen().value(QStringLiteral("STD")).value(Gun(2)), QString::fromLatin1(D.Beklenen));
  }
}

TEST_F(D_GenelMusaitlik, FortyOneDaysAreCountedInTwoStatements) {
  // A stay on the first and on the last day of the range: both days count it.
  Konaklama(1, 0, 0);
  Konaklama(2, 40, 40);
  KuyruguBosalt();
  Kuyruk(300, 0, 41);
  DM->ZOtelMusaitlikKontrolEt();
  const QMap<QString, QString> B = Gonderilen().value(QStringLiteral("STD"));
  EXPECT_EQ(B.size(), 41);
  EXPECT_EQ(B.value(Gun(0)), QStringLiteral("2"));
  EXPECT_EQ(B.value(Gun(20)), QStringLiteral("3"));
  EXPECT_EQ(B.value(Gun(40)), QStringLiteral("2"));
}

TEST_F(D_GenelMusaitlik, OnlyAnAcceptedPushEmptiesTheRowsItRead) {
  KuyruguBosalt();
  Kuyruk(400, 1, 2);
  // Refused in any other words: the queue stays for the next push.
  for (const QByteArray &Cevap : {QByteArrayLiteral(R"({"success":true,"message":"Tamam"})"),
                                  QByteArrayLiteral(R"({"success":false,"message":"İşlem Başarılı"})"),
                                  QByteArrayLiteral("bakım")}) {
    SCOPED_TRACE(Cevap.toStdString());
    Servis->Cevap(TOnlineServis::Musaitlik, Cevap);
    DM->ZOtelMusaitlikKontrolEt();
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM OTEL_ONLINE_RZV")), 1);
  }
  // Accepted: a row the trigger queued while the push waited for the answer stays.
  Servis->Sunucu.SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
    if (R.Path != TOnlineServis::Musaitlik)
      return false;
    Kuyruk(401, 3, 4);
    A.Body = TOnlineServis::Basarili();
    A.ContentType = "application/json";
    return true;
  });
  DM->ZOtelMusaitlikKontrolEt();
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM OTEL_ONLINE_RZV")), 1);
  EXPECT_EQ(Say(QStringLiteral("SELECT BLKODU FROM OTEL_ONLINE_RZV")), 401);
}

TEST_F(D_GenelMusaitlik, NothingIsSentForAnEmptyQueueOrPastDaysOrATypeWithoutCode) {
  // An empty queue: no request, no log.
  KuyruguBosalt();
  DM->ZOtelMusaitlikKontrolEt();
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
  EXPECT_TRUE(Log().isEmpty());
  // Only past days: nothing sent, the queue emptied with the success line.
  Kuyruk(500, -5, -2);
  DM->ZOtelMusaitlikKontrolEt();
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM OTEL_ONLINE_RZV")), 0);
  EXPECT_TRUE(LogVar(QStringLiteral("Güncelleme listesine alınan müsaitlik bilgileri güncellendi.")));
  // A type without an online code stops the push with its message; the queue stays.
  Calistir(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (3, 'Aile')"));
  Kuyruk(501, 1, 2, QStringLiteral("Aile"));
  EXPECT_THROW(DM->ZOtelMusaitlikKontrolEt(), EAbort);
  EXPECT_FALSE(gOnlineIslemMesgul);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Aile oda tipi online otel rezervasyon oda tipleri ile eşleşmiyor.")});
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM OTEL_ONLINE_RZV")), 1);
}

TEST_F(D_GenelOnline, TheServicesRoomTypesComeAsCodeAndName) {
  Servis->Cevap(TOnlineServis::OdaTipleri,
                R"({"data":[{"code":"DLX","name":"Deluxe"},{"code":"STD","name":"Standart"}]})");
  EXPECT_EQ(DM->OnlineOdaTipleri(),
            (QList<QPair<QString, QString>>{{QStringLiteral("DLX"), QStringLiteral("Deluxe")},
                                            {QStringLiteral("STD"), QStringLiteral("Standart")}}));
  Servis->Cevap(TOnlineServis::OdaTipleri, "yok");
  EXPECT_ANY_THROW(DM->OnlineOdaTipleri());
}

} // namespace

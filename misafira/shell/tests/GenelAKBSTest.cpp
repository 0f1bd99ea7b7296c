// The identity notifications on a real hotel database: the queue rows of a stay's guests,
// the guests refused for missing or too long data, the guests queued before, a failing
// row that takes the batch back, the start of Tanitor and the running-program test.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Process.h"
#include "testing/EventLoop.h"
#include "testing/SqlLogClock.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

const qint64 CRez = 100;
const QString CSoru = QStringLiteral("Vevor iduvov izodadar programı çalışmıyor.\r\nÇalıştırmak İster misiniz?");
const QString CEksikSonu =
    QStringLiteral("\r\nKonaklayan müşterilere ait eksik bilgiler var.\r\nLütfen Bilgilerini kontrol ediniz.");
const QString CMukerrerSonu = QStringLiteral("\r\nYukarıdaki misafirler AKBS sistemine daha önce aktarılmıştır.\r\n");

// A Turkish citizen and a foreign guest with a passport, each with every value the check
// asks of them.
QVariantMap Vatandas(const char *ATcNo = "12345678901") {
  return {{"ADI", "Mehmet"},  {"SOYADI", "Yılmaz"}, {"N_TCKIMLIKNO", ATcNo}, {"UYRUGU", "TC"},
          {"N_BABAADI", "Ali"}, {"N_ANAADI", "Ayşe"}, {"N_DOGUMYERI", "Ankara"}};
}
QVariantMap Yabanci(const char *APasNo = "P7654321") {
  return {{"ADI", "Hans"},          {"SOYADI", "Müller"}, {"PAS_NO", APasNo},       {"UYRUGU", "DE"},
          {"N_DOGTAR", "1980-05-17"}, {"N_DOGUMYERI", "Berlin"}, {"CINSIYET", 0}};
}
QVariantMap Degistir(QVariantMap AMap, const QVariantMap &ADegisen) {
  for (auto I = ADegisen.cbegin(); I != ADegisen.cend(); ++I)
    AMap[I.key()] = I.value();
  return AMap;
}

void Calistirilabilir(const QString &AYol, const QByteArray &AMetin) {
  QFile F(AYol);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AMetin);
  F.close();
  F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class GenelAKBS : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    // Date literals without a time part, as the main form sets the component up.
    G->DBDateType = DkGenel::dtDateOrTime;
    Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO) VALUES (5, '101')"));
    Konaklama(CRez, QStringLiteral("TIME '14:30:00'"));
    DM->Ana_DB->Open();
    // Tanitor's start is declined unless a test answers otherwise.
    Cevap = mrNo;
    // No Tanitor of ours runs, whatever other tests on the machine start.
    SetProcessSnapshotSource([](QList<TProcessEntry> &) { return true; });
  }
  void TearDown() override {
    SetProcessSnapshotSource({});
    delete AnaF;
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }

  // A checked-in stay in room 101 from 14.03.2026 to 17.03.2026 11:00.
  void Konaklama(qint64 AKod, const QString &AGelisSaat, qint64 AOda = 5) {
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "ODAKODU, REZERVE) VALUES (:K, DATE '2026-03-14', %1, DATE '2026-03-17', "
                            "TIME '11:00:00', :O, 0)")
                 .arg(AGelisSaat),
             {AKod, AOda});
  }
  // A guest of the stay.
  void Misafir(qint64 AKod, const QVariantMap &ADegerler, qint64 ARez = CRez) {
    QStringList Kolonlar{QStringLiteral("BLKODU")}, Yerler{QStringLiteral(":BLKODU")};
    QVariantList Degerler{AKod};
    for (auto I = ADegerler.cbegin(); I != ADegerler.cend(); ++I) {
      Kolonlar << I.key();
      Yerler << QLatin1Char(':') + I.key();
      Degerler << I.value();
    }
    Calistir(QStringLiteral("INSERT INTO MUSTERI (%1) VALUES (%2)").arg(Kolonlar.join(','), Yerler.join(',')),
             Degerler);
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU) "
                            "VALUES (:K, :R, :M, 5)"),
             {AKod + 1000 * ARez, ARez, AKod});
  }
  // The committed queue rows in key order, each as its values joined by "|" ("-" for NULL),
  // the key and the generator left out.
  QStringList Kuyruk(const QString &AKolonlar = QStringLiteral(
                         "BLREZERVASYONKODU,ODA_NO,TC_NO,BELGE_NO,ADI,SOYADI,BABA_ADI,ANNE_ADI,DOGUM_TARIHI,"
                         "DOGUM_YERI,CINSIYET,GIRIS_TARIHI,CIKIS_TARIHI,ULKE_KODU,PLAKA,SUBE_KODU,MEDENI_HALI,"
                         "ISLEM_ZAMANI,ISLEM_TURU,ISLEM_SONUC,ISLEM_MESAJ"),
                     const QString &ASart = QStringLiteral("1=1")) {
    QStringList Parcalar;
    for (const QString &K : AKolonlar.split(','))
      Parcalar << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(500)), '-')").arg(K);
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT %1 AS S FROM OTEL_AKBS WHERE %2 ORDER BY BLKODU")
                         .arg(Parcalar.join("||'|'||"), ASart));
    Q.Open();
    QStringList R;
    for (Q.First(); !Q.Eof(); Q.Next())
      R << Q.FieldByName(QStringLiteral("S"))->AsString();
    return R;
  }
  int Satirlar() { return Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_AKBS")).toInt(); }
  // What the program's own connection sees (its transaction, not only what is committed).
  int KendiGordugu() {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(DM->Ana_DB);
    Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS N FROM OTEL_AKBS"));
    Q.Open();
    return Q.FieldByName(QStringLiteral("N"))->AsInteger();
  }
};

} // namespace

TEST_F(GenelAKBS, CitizensAreQueuedOneRowPerGuestForCheckInAndCheckOut) {
  // Whatever a citizen lacks beyond the identity number, the room and the nationality.
  Misafir(1, Degistir(Vatandas(), {{"N_DOGTAR", "1975-01-02"}, {"PLAKA", "34 ABC 12"}, {"CINSIYET", 1},
                                   {"N_MEDENIHAL", 2}}));
  Misafir(2, {{"ADI", "Elif"}, {"N_TCKIMLIKNO", "22222222222"}, {"UYRUGU", "TC"}});
  const struct {
    bool Giris;
    const char *Tur;
  } Durumlar[] = {{true, "1"}, {false, "2"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tur);
    Calistir(QStringLiteral("DELETE FROM OTEL_AKBS"));
    Sorular.clear();
    EXPECT_TRUE(Genel::AKBSAktar(D.Giris, CRez));
    EXPECT_EQ(Sorular, QStringList{CSoru});
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('\n').toStdString();
    const QString T = QString::fromLatin1(D.Tur);
    QStringList Beklenen{
        "100|101|12345678901|-|Mehmet|Yılmaz|Ali|Ayşe|1975-01-02|Ankara|1|2026-03-14|2026-03-17|TC|34 ABC 12|-|2|-|" +
            T + "|0|-",
        "100|101|22222222222|-|Elif|-|-|-|-|-|0|2026-03-14|2026-03-17|TC|-|-|0|-|" + T + "|0|-"};
    QStringList Kayitlar = Kuyruk();
    Kayitlar.sort();
    Beklenen.sort();
    EXPECT_EQ(Kayitlar, Beklenen);
  }
  // The keys come from the generator.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(DISTINCT BLKODU) FROM OTEL_AKBS WHERE BLKODU>0")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MAX(BLKODU) FROM OTEL_AKBS")).toLongLong(),
            Oku(QStringLiteral("SELECT GEN_ID(OTEL_AKBS_GEN, 0) FROM RDB$DATABASE")).toLongLong());
}

TEST_F(GenelAKBS, AGuestWithMissingOrTooLongDataStopsTheWholeStay) {
  const QString Uzun20 = QStringLiteral("Abdurrahmanşerafetti"); // 20 characters
  const struct {
    const char *Ne;
    QVariantMap Misafir;
    const char *Etiket;
  } Durumlar[] = {
      {"a foreigner without birth place", Degistir(Yabanci(), {{"N_DOGUMYERI", "  "}}), "Doğum Yeri"},
      {"a foreigner of gender 2", Degistir(Yabanci(), {{"CINSIYET", 2}}), "Cinsiyeti"},
      {"a foreigner of a negative gender", Degistir(Yabanci(), {{"CINSIYET", -1}}), "Cinsiyeti"},
      {"a foreigner without name and birth date: the last label stands",
       Degistir(Yabanci(), {{"ADI", QVariant()}, {"N_DOGTAR", QVariant()}}), "Doğum Tarihi"},
      {"a foreigner without surname", Degistir(Yabanci(), {{"SOYADI", ""}}), "Soyadı"},
      {"\"tc\" in small letters is foreign", Degistir(Yabanci(), {{"UYRUGU", "tc"}, {"N_DOGUMYERI", ""}}),
       "Doğum Yeri"},
      {"neither identity nor document number", Degistir(Vatandas(), {{"N_TCKIMLIKNO", " "}}),
       "T.C. Kimlik No veya Belge No"},
      {"no nationality", Degistir(Vatandas(), {{"UYRUGU", ""}}), "Ülke Kodu"},
      {"a father's name of 25 characters", Degistir(Vatandas(), {{"N_BABAADI", Uzun20 + "hanım"}}),
       "Baba Adı (en fazla 20 karakter)"},
      {"an identity number of 12 digits", Vatandas("123456789012"), "T.C. Kimlik No (en fazla 11 karakter)"},
      {"a mother's name of 21 characters", Degistir(Vatandas(), {{"N_ANAADI", Uzun20 + "n"}}),
       "Anne Adı (en fazla 20 karakter)"},
      {"a birth place of 21 characters", Degistir(Vatandas(), {{"N_DOGUMYERI", Uzun20 + "x"}}),
       "Doğum Yeri (en fazla 20 karakter)"},
      {"a plate of 11 characters", Degistir(Vatandas(), {{"PLAKA", "34 ABC 1234"}}), "Plaka (en fazla 10 karakter)"},
      {"a foreigner without birth place and a long plate: the length label comes last",
       Degistir(Yabanci(), {{"N_DOGUMYERI", QVariant()}, {"PLAKA", "34 ABC 1234"}}), "Plaka (en fazla 10 karakter)"},
  };
  qint64 Kod = 10;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    Mesajlar.clear();
    Sorular.clear();
    // A guest with complete data first: nothing of the stay is queued either.
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Misafir(++Kod, Vatandas("99999999999"));
    Misafir(++Kod, D.Misafir);
    EXPECT_FALSE(Genel::AKBSAktar(true, CRez));
    EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(D.Etiket) + QStringLiteral("\r\n") + CEksikSonu});
    EXPECT_TRUE(Sorular.isEmpty());
    EXPECT_EQ(Satirlar(), 0);
  }
}

TEST_F(GenelAKBS, WhatPassesTheCheck) {
  const struct {
    const char *Ne;
    QVariantMap Misafir;
    const char *Beklenen; // TC_NO|BELGE_NO|BABA_ADI|DOGUM_YERI|CINSIYET|PLAKA
  } Durumlar[] = {
      {"a foreigner with an identity number and no passport needs no birth place",
       Degistir(Yabanci(), {{"PAS_NO", QVariant()}, {"N_TCKIMLIKNO", "98765432109"}, {"N_DOGUMYERI", QVariant()}}),
       "98765432109|-|-|-|0|-"},
      {"an empty gender counts as 0", Degistir(Yabanci(), {{"CINSIYET", QVariant()}}), "-|P7654321|-|Berlin|0|-"},
      {"a female foreigner", Degistir(Yabanci(), {{"CINSIYET", 1}}), "-|P7654321|-|Berlin|1|-"},
      {"values of exactly the column's length",
       Degistir(Vatandas("12345678901"), {{"N_BABAADI", "Abdurrahmanşerafetti"}, {"PLAKA", "34 ABC 123"}}),
       "12345678901|-|Abdurrahmanşerafetti|Ankara|0|34 ABC 123"},
      {"blanks around a value are not written and do not count",
       Degistir(Vatandas(" 12345678901"), {{"N_BABAADI", "  Abdurrahmanşerafetti  "}, {"N_DOGUMYERI", " Van "}}),
       "12345678901|-|Abdurrahmanşerafetti|Van|0|-"},
  };
  qint64 Kod = 10;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    Mesajlar.clear();
    Calistir(QStringLiteral("DELETE FROM OTEL_AKBS"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
    Misafir(++Kod, D.Misafir);
    EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
    EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('\n').toStdString();
    EXPECT_EQ(Kuyruk(QStringLiteral("TC_NO,BELGE_NO,BABA_ADI,DOGUM_YERI,CINSIYET,PLAKA")),
              QStringList{QString::fromUtf8(D.Beklenen)});
  }
}

TEST_F(GenelAKBS, AStayWithoutArrivalTimeHasNoArrival) {
  Konaklama(200, QStringLiteral("NULL"));
  Misafir(1, Yabanci(), 200);
  EXPECT_FALSE(Genel::AKBSAktar(true, 200));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Giriş Tarihi\r\n") + CEksikSonu});
  EXPECT_EQ(Satirlar(), 0);

  // A citizen is queued without the arrival date.
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
  Misafir(2, Vatandas(), 200);
  Mesajlar.clear();
  EXPECT_TRUE(Genel::AKBSAktar(true, 200));
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Kuyruk(QStringLiteral("BLREZERVASYONKODU,TC_NO,GIRIS_TARIHI,CIKIS_TARIHI")),
            QStringList{QStringLiteral("200|12345678901|-|2026-03-17")});
}

TEST_F(GenelAKBS, ACheckInIsQueuedOnceAndACheckOutEveryTime) {
  Misafir(1, Vatandas());
  Misafir(2, Yabanci());
  // A check-in of the same guest in another stay does not count.
  Konaklama(300, QStringLiteral("TIME '10:00:00'"));
  Misafir(3, Vatandas("33333333333"), 300);
  Misafir(4, Degistir(Vatandas(), {{"ADI", "Kemal"}}), 300);
  ASSERT_TRUE(Genel::AKBSAktar(true, 300));
  ASSERT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(Satirlar(), 4);
  // Tanitor delivered the citizen's row meanwhile; the foreigner's is still pending.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC=1 WHERE TC_NO='12345678901' AND BLREZERVASYONKODU=100"));
  auto Satir = [](const QString &AAd, int ASonuc) {
    QString Metin;
    Genel::AKBSIslemSonucMetni(ASonuc, Metin);
    return AAd + QStringLiteral(" - ") + Metin + QStringLiteral("\r\n");
  };
  // The listed order is the guests' order in the queue.
  const QStringList Adlar = Kuyruk(QStringLiteral("ADI,SOYADI,ISLEM_SONUC"), QStringLiteral("BLREZERVASYONKODU=100"));
  ASSERT_EQ(Adlar.size(), 2);
  QString Liste;
  for (const QString &A : Adlar) {
    const QStringList P = A.split('|');
    Liste += Satir(P[0] + ' ' + P[1], P[2].toInt());
  }
  EXPECT_TRUE(Liste.contains(QStringLiteral("Mehmet Yılmaz - AKBS Giriş işlemi başarılı.\r\n")));
  EXPECT_TRUE(Liste.contains(QStringLiteral("Hans Müller - AKBS İşlemi yapılmadı.\r\n")));

  Mesajlar.clear();
  EXPECT_FALSE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(Mesajlar, QStringList{Liste + CMukerrerSonu});
  EXPECT_EQ(Satirlar(), 4);

  // A guest added later is queued; the others are listed.
  Misafir(5, Vatandas("55555555555"));
  Mesajlar.clear();
  EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(Mesajlar, QStringList{Liste + CMukerrerSonu});
  EXPECT_EQ(Satirlar(), 5);

  // A check-out goes in every time, without a list.
  for (int I = 1; I <= 2; ++I) {
    Mesajlar.clear();
    EXPECT_TRUE(Genel::AKBSAktar(false, CRez));
    EXPECT_TRUE(Mesajlar.isEmpty());
    EXPECT_EQ(Kuyruk(QStringLiteral("TC_NO"), QStringLiteral("ISLEM_TURU=2 AND BLREZERVASYONKODU=100")).size(), 3 * I);
  }
  // The room matters: the same guest queued for another room is no duplicate.
  Calistir(QStringLiteral("UPDATE OTEL_AKBS SET ODA_NO='999' WHERE BLREZERVASYONKODU=100"));
  Mesajlar.clear();
  EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_TRUE(Mesajlar.isEmpty());
}

// With the SQL log on, queueing a guest writes the queue's statements there, never the
// guest's identity number: neither as the value of TC_NO nor as a value elsewhere.
TEST_F(GenelAKBS, TheSqlLogHoldsNoIdentityNumber) {
  {
    QFile Anahtar(Testing::Home() + QStringLiteral("sqldebug.txt"));
    ASSERT_TRUE(Anahtar.open(QIODevice::WriteOnly));
    Anahtar.write("ALLSQL=1\r\n");
  }
  Testing::TSqlLogTestClock Saat;
  Saat.Pass();
  Misafir(1, Vatandas("12345678950"));
  ASSERT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(Kuyruk(QStringLiteral("TC_NO")), QStringList{QStringLiteral("12345678950")});
  // The queries' log and the script runner's.
  QByteArray Kayit;
  for (const char *Ad : {"sqlquery.txt", "sqlquery2.txt"}) {
    QFile Log(Testing::Home() + QString::fromLatin1(Ad));
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << Ad;
    Kayit += Log.readAll();
  }
  EXPECT_TRUE(Kayit.contains("AND TC_NO=")) << Kayit.toStdString();
  EXPECT_TRUE(Kayit.contains("INSERT INTO OTEL_AKBS"));
  EXPECT_TRUE(Kayit.contains("Mehmet"));
  EXPECT_FALSE(Kayit.contains("12345678950")) << Kayit.toStdString();
}

TEST_F(GenelAKBS, AFailingRowTakesTheWholeBatchBack) {
  Calistir(QStringLiteral("CREATE EXCEPTION AKBS_DENEME_HATASI 'Deneme satiri reddedildi'"));
  Calistir(QStringLiteral("CREATE TRIGGER AKBS_DENEME FOR OTEL_AKBS BEFORE INSERT AS BEGIN "
                          "IF (NEW.ADI = 'İkinci') THEN EXCEPTION AKBS_DENEME_HATASI; END"));
  // The program's connection sees the new trigger after it connects again.
  DM->Ana_DB->Close();
  DM->Ana_DB->Open();
  Misafir(1, Vatandas("11111111111"));
  Misafir(2, Degistir(Vatandas("22222222222"), {{"ADI", "İkinci"}}));
  Misafir(3, Vatandas("33333333333"));
  EXPECT_FALSE(Genel::AKBSAktar(true, CRez));
  ASSERT_EQ(Mesajlar.size(), 1);
  EXPECT_TRUE(Mesajlar[0].startsWith(QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\n")))
      << Mesajlar[0].toStdString();
  EXPECT_TRUE(Mesajlar[0].contains(QStringLiteral("Deneme satiri reddedildi"))) << Mesajlar[0].toStdString();
  EXPECT_EQ(Satirlar(), 0);
  EXPECT_EQ(KendiGordugu(), 0);

  // Without the fault the same stay goes in whole on the same connection.
  Calistir(QStringLiteral("DROP TRIGGER AKBS_DENEME"));
  DM->Ana_DB->Close();
  DM->Ana_DB->Open();
  Mesajlar.clear();
  EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Satirlar(), 3);
}

TEST_F(GenelAKBS, TextsArriveAsTyped) {
  const struct {
    const char *Kolon, *Yazilan, *Tablo, *Beklenen;
  } Durumlar[] = {
      {"ADI", "A#003B", "ADI", "A#003B"},
      {"SOYADI", "O'Neil; DROP", "SOYADI", "O'Neil; DROP"},
      {"N_BABAADI", "--Ali", "BABA_ADI", "--Ali"},
      {"N_ANAADI", "/* Ayşe", "ANNE_ADI", "/* Ayşe"},
      {"N_DOGUMYERI", "İzmir\r\nKarşıyaka", "DOGUM_YERI", "İzmir Karşıyaka"},
      {"PLAKA", "null", "PLAKA", "-"},
  };
  QVariantMap Deger = Vatandas();
  for (const auto &D : Durumlar)
    Deger[QString::fromLatin1(D.Kolon)] = QString::fromUtf8(D.Yazilan);
  Misafir(1, Deger);
  EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('\n').toStdString();
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tablo);
    EXPECT_EQ(Kuyruk(QString::fromLatin1(D.Tablo)), QStringList{QString::fromUtf8(D.Beklenen)});
  }
  // The duplicate test takes the same values and finds the row.
  Mesajlar.clear();
  EXPECT_FALSE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("A#003B O'Neil; DROP - AKBS İşlemi yapılmadı.\r\n") + CMukerrerSonu});
}

TEST_F(GenelAKBS, TheStartQuestionAndTanitor) {
  Misafir(1, Vatandas());
  ASSERT_EQ(ProgramSurumu(), QStringLiteral("s5.06.09"));
  const QString Argumanlar = Testing::Home() + QStringLiteral("tanitor-args.txt");

  // Yes without the program: the message, and the rows are queued all the same.
  Cevap = mrYes;
  EXPECT_TRUE(Genel::AKBSAktar(false, CRez));
  EXPECT_EQ(Sorular, QStringList{CSoru});
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Tanitor Programı Bulunamadı.")});
  EXPECT_EQ(Satirlar(), 1);

  // Yes with the program: it starts with the program's version.
  Calistirilabilir(ProgramFolder() + QStringLiteral("Tanitor"),
                   "#!/bin/sh\n"
                   "d=$(dirname \"$0\")\n"
                   "printf '%s\\n' \"$@\" > \"$d/tanitor-args.tmp\" && mv \"$d/tanitor-args.tmp\" "
                   "\"$d/tanitor-args.txt\"\n");
  Mesajlar.clear();
  Sorular.clear();
  EXPECT_TRUE(Genel::AKBSAktar(false, CRez));
  EXPECT_EQ(Sorular, QStringList{CSoru});
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join('\n').toStdString();
  EXPECT_EQ(Satirlar(), 2);
  ASSERT_TRUE(Testing::WaitFor([&Argumanlar] { return QFileInfo::exists(Argumanlar); }, 10000));
  QFile A(Argumanlar);
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  EXPECT_EQ(A.readAll(), QByteArray("-misafira\n-s5.06.09\n"));
  A.close();

  // No: nothing is started and the rows are queued.
  QFile::remove(Argumanlar);
  Cevap = mrNo;
  EXPECT_TRUE(Genel::AKBSAktar(false, CRez));
  EXPECT_EQ(Satirlar(), 3);
  Testing::Settle();
  EXPECT_FALSE(QFileInfo::exists(Argumanlar));
}

TEST_F(GenelAKBS, TanitorIsStartedOnlyWhenItIsAProgram) {
  EXPECT_FALSE(Genel::TanitorCalistir());
  QFile Duz(ProgramFolder() + QStringLiteral("tanitor"));
  ASSERT_TRUE(Duz.open(QIODevice::WriteOnly));
  Duz.close();
  // Found whatever its letter case.
  EXPECT_EQ(Genel::TanitorDosyasi(), ProgramFolder() + QStringLiteral("tanitor"));
  EXPECT_FALSE(Genel::TanitorCalistir());
}

TEST_F(GenelAKBS, AStayWithoutGuestsQueuesNothingAndSaysNothing) {
  for (qint64 Rez : {CRez, qint64(999)}) {
    EXPECT_FALSE(Genel::AKBSAktar(true, Rez));
    EXPECT_FALSE(Genel::AKBSAktar(false, Rez));
  }
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Satirlar(), 0);
}

TEST_F(GenelAKBS, EveryCommittedBatchCountsOnceInTheUsageStatistics) {
  // The main form's statistics collector (its creation step makes it at the program's start).
  AnaF = new TAnaF(nullptr);
  ASSERT_EQ(AnaF->DkAnalyzerClient, nullptr);
  AnaF->DkAnalyzerClient = new TDkAnalyzerClient2(AnaF);
  Misafir(1, Vatandas());
  // Counters off: nothing is counted.
  EXPECT_TRUE(Genel::AKBSAktar(false, CRez));
  EXPECT_EQ(AnaF->DkAnalyzerClient->CollectedCount(), 0);
  AnaF->DkAnalyzerClient->SetCounter(true);
  // A check-in queued before is no batch.
  EXPECT_TRUE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(AnaF->DkAnalyzerClient->CollectedCount(), 1);
  EXPECT_FALSE(Genel::AKBSAktar(true, CRez));
  EXPECT_EQ(AnaF->DkAnalyzerClient->CollectedCount(), 1);
  EXPECT_EQ(Satirlar(), 2);
}

TEST(GenelAKBSMetin, StatusTexts) {
  const struct {
    int Kod;
    const char *Metin;
  } Durumlar[] = {{0, "AKBS İşlemi yapılmadı."},      {1, "AKBS Giriş işlemi başarılı."},
                  {2, "AKBS Çıkış işlemi başarılı."}, {3, "AKBS Çıkış işlemi hatalı."},
                  {4, "AKBS Giriş işlemi hatalı."},   {5, "Kullanıcı tarafından silindi."},
                  {6, "önceki"},                      {-1, "önceki"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Kod);
    QString Metin = QStringLiteral("önceki");
    Genel::AKBSIslemSonucMetni(D.Kod, Metin);
    EXPECT_EQ(Metin, QString::fromUtf8(D.Metin));
  }
}

TEST(GenelAKBSSurec, ARunningProgramIsFoundByItsFileName) {
  const QString Kendi = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  ASSERT_FALSE(Kendi.isEmpty());
  const struct {
    QString Ad;
    bool Calisiyor;
  } Durumlar[] = {
      {Kendi, true},
      {Kendi.toUpper(), true},
      {Kendi.toLower() + QStringLiteral(".exe"), true},
      {Kendi + QStringLiteral(".EXE"), true},
      {Kendi.left(Kendi.size() - 1), false},
      {Kendi + QStringLiteral("x"), false},
      {QStringLiteral("YokBoyleBirProgram.exe"), false},
      {QStringLiteral(".exe"), false},
      {QString(), false},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad.toStdString());
    EXPECT_EQ(Genel::ProgramCalisiyorMu(D.Ad), D.Calisiyor);
  }
}

// A program of the name that another user runs is not this user's: the hand-off offers to
// start the user's own. The list is handed in, and, as root, a real process runs as nobody.
TEST(GenelAKBSSurec, AnotherUsersProgramIsNotTheUsersOwn) {
  const qint64 Ben = CurrentUserId();
  const struct {
    QList<TProcessEntry> Liste;
    bool Calisiyor;
  } Durumlar[] = {
      {{{42, QStringLiteral("Tanitor"), Ben}}, true},
      {{{42, QStringLiteral("Tanitor"), Ben + 1}}, false},
      {{{42, QStringLiteral("Tanitor"), -1}}, false},
      {{{42, QStringLiteral("Tanitor"), Ben + 1}, {43, QStringLiteral("TANITOR"), Ben}}, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Calisiyor);
    SetProcessSnapshotSource([&D](QList<TProcessEntry> &AList) {
      AList = D.Liste;
      return true;
    });
    EXPECT_EQ(Genel::ProgramCalisiyorMu(QStringLiteral("Tanitor.exe")), D.Calisiyor);
  }
  SetProcessSnapshotSource({});

  if (::getuid() != 0)
    GTEST_SKIP() << "the run as another user needs root (setpriv)";
  const QString SetPriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  const QString Uyku = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  const passwd *Nobody = ::getpwnam("nobody");
  if (SetPriv.isEmpty() || Uyku.isEmpty() || !Nobody)
    GTEST_SKIP() << "setpriv, sleep or the user nobody is missing";
  // A program of a name nobody else uses, in a folder the other user can reach.
  QTemporaryDir Klasor(QDir::tempPath() + QStringLiteral("/misafira-baska-XXXXXX"));
  ASSERT_TRUE(Klasor.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(Klasor.path()).constData(), 0755), 0);
  const QString Ad = QStringLiteral("Tnt%1").arg(QCoreApplication::applicationPid());
  const QString Program = Klasor.path() + QLatin1Char('/') + Ad;
  ASSERT_TRUE(QFile::copy(Uyku, Program));
  ASSERT_TRUE(QFile::setPermissions(Program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  QProcess Baskasi;
  Baskasi.start(SetPriv, {QStringLiteral("--reuid=%1").arg(Nobody->pw_uid), QStringLiteral("--regid=%1").arg(Nobody->pw_gid),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), Program, QStringLiteral("60")});
  ASSERT_TRUE(Baskasi.waitForStarted());
  const auto Goruldu = [&Ad](qint64 AUid) {
    QList<TProcessEntry> L;
    ProcessSnapshot(L);
    for (const TProcessEntry &E : L)
      if (E.ExeFile == Ad && E.Uid == AUid)
        return true;
    return false;
  };
  ASSERT_TRUE(Testing::WaitFor([&] { return Goruldu(Nobody->pw_uid); }, 10000));
  EXPECT_FALSE(Genel::ProgramCalisiyorMu(Ad + QStringLiteral(".exe")));
  // The same program of the user's own is seen.
  QProcess Kendi;
  Kendi.start(Program, {QStringLiteral("60")});
  ASSERT_TRUE(Kendi.waitForStarted());
  ASSERT_TRUE(Testing::WaitFor([&] { return Goruldu(Ben); }, 10000));
  EXPECT_TRUE(Genel::ProgramCalisiyorMu(Ad + QStringLiteral(".exe")));
  for (QProcess *P : {&Baskasi, &Kendi}) {
    P->kill();
    P->waitForFinished();
  }
}

// Document numbers, the counters of SAYAC_TANIM, the delete log, the e-document log and
// the online channel's text log of unit Genel.
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Registry.h"
#include "platform/db/drivers/DbDriver.h"
#include "testing/HookedDbConnection.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <memory>

using namespace ShellTest;

namespace {

// ---------------------------------------------------------------------------------------
// Number texts

TEST(GenelNumara, NumbersArePaddedOnTheLeftAndNeverCut) {
  struct TCase {
    int Width;
    long double Value;
    const char *Text;
  };
  const TCase Cases[] = {{7, 15, "0000015"}, {0, 15, "15"}, {-3, 15, "15"}, {3, 12345, "12345"},
                         {5, 0, "00000"},    {8, 12345678, "12345678"}};
  for (const TCase &C : Cases) {
    QString Text = QStringLiteral("önceki");
    Genel::SayiDoldur(C.Width, C.Value, Text);
    EXPECT_EQ(Text, QString::fromLatin1(C.Text)) << C.Width << " " << double(C.Value);
  }
}

TEST(GenelNumara, TheFixedTextStandsLeftOnlyForTheSideSol) {
  struct TCase {
    const char *Sabit, *Sayi;
    int Basamak;
    const char *Taraf, *Sonuc;
  };
  const TCase Cases[] = {
      {"FT", "15", 7, "SOL", "FT0000015"},   {"FT", "15", 7, "sol", "FT0000015"},
      {"FT", "15", 7, "Sol", "FT0000015"},   {"FT", "15", 7, "SAG", "0000015FT"},
      {"FT", "15", 7, "", "0000015FT"},      {"FT", "15", 7, " SOL", "0000015FT"},
      {"FT", "abc", 3, "SOL", "FT000"},      {"FT", "", 0, "SOL", "FT0"},
      {"", "12345678", 7, "SOL", "12345678"}, {"A-", " 42", 4, "SOL", "A-0042"},
  };
  for (const TCase &C : Cases) {
    QString Sonuc;
    Genel::EvrakNoOlustur(QString::fromLatin1(C.Sabit), QString::fromLatin1(C.Sayi), C.Basamak,
                          QString::fromLatin1(C.Taraf), Sonuc);
    EXPECT_EQ(Sonuc, QString::fromLatin1(C.Sonuc)) << C.Sabit << "/" << C.Sayi << "/" << C.Taraf;
  }
}

// ---------------------------------------------------------------------------------------
// Counters

class GenelSayac : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                            "VALUES (1, 'FT', 'FT', NULL, 7, 15, 1)"));
    Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                            "VALUES (2, 'CR', 'FT', 'A', 7, 15, 1)"));
    Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                            "VALUES (3, 'BY', 'B', '', 7, 12345678, 1)"));
    Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, SONEK, BSMKSAYI, OTONO, OTOVER) "
                            "VALUES (4, 'YK', 'Y', NULL, NULL, NULL, 1)"));
    DM->Ana_DB->Open();
  }
  double OtoNo(int ABlKodu) {
    return Oku(QStringLiteral("SELECT OTONO FROM SAYAC_TANIM WHERE BLKODU=%1").arg(ABlKodu)).toDouble();
  }
};

TEST_F(GenelSayac, ACounterGivesItsNumberAndIsRaisedAndCommittedInTheSameStep) {
  QString No;
  Genel::SayacNoAl(QStringLiteral("FT"), No);
  EXPECT_EQ(No, QStringLiteral("FT0000015"));
  EXPECT_EQ(OtoNo(1), 16);
  Genel::SayacNoAl(QStringLiteral("FT"), No);
  EXPECT_EQ(No, QStringLiteral("FT0000016"));
  EXPECT_EQ(OtoNo(1), 17);

  Genel::SayacNoAl(QStringLiteral("CR"), No);
  EXPECT_EQ(No, QStringLiteral("FT0000015A"));
  Genel::SayacNoAl(QStringLiteral("BY"), No);
  EXPECT_EQ(No, QStringLiteral("B12345678"));
  EXPECT_EQ(OtoNo(3), 12345679);
  // No digits and no number yet: "0" unpadded, then 1.
  Genel::SayacNoAl(QStringLiteral("YK"), No);
  EXPECT_EQ(No, QStringLiteral("Y0"));
  Genel::SayacNoAl(QStringLiteral("YK"), No);
  EXPECT_EQ(No, QStringLiteral("Y1"));
}

TEST_F(GenelSayac, AModuleWithoutACounterGivesZeroAndChangesNothing) {
  for (const QString &Modul : {QStringLiteral("XX"), QStringLiteral("FT' OR '1'='1"), QString()}) {
    QString No = QStringLiteral("önceki");
    Genel::SayacNoAl(Modul, No);
    EXPECT_EQ(No, QStringLiteral("0")) << qPrintable(Modul);
  }
  EXPECT_EQ(OtoNo(1), 15);
  EXPECT_EQ(OtoNo(2), 15);
}

// A number taken in the record's own transaction: the counter is raised with the record's
// commit only, and a record given up leaves its number for the next one. Meanwhile another
// workstation's taker waits a bounded time, once (no spin), and is told so in Turkish.
TEST_F(GenelSayac, ANumberTakenInTheRecordsTransactionStaysWithItAndOthersWaitBoundedly) {
  struct TSure {
    int Eski = Genel::SayacBeklemeSuresi;
    ~TSure() { Genel::SayacBeklemeSuresi = Eski; }
  } Sure;
  Genel::SayacBeklemeSuresi = 1;
  QString No;
  Genel::SayacNoAl(QStringLiteral("FT"), No, false);
  EXPECT_EQ(No, QStringLiteral("FT0000015"));
  EXPECT_EQ(OtoNo(1), 15); // not committed
  // Another workstation's taker, its statements counted.
  int Sayac = 0;
  TADConnection::DriverFactory = [&Sayac](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    auto H = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
    H->OnPrepare = [&Sayac](QString &ASql) {
      if (ASql.startsWith(QLatin1String("UPDATE SAYAC_TANIM")))
        ++Sayac;
    };
    return H;
  };
  auto Baska = Testing::OpenConnection(Yol);
  QString Mesaj;
  QString Onun;
  try {
    Genel::SayacNoAl(Baska.get(), QStringLiteral("FT"), Onun);
  } catch (const Exception &E) {
    Mesaj = E.Message;
  }
  TADConnection::DriverFactory = nullptr;
  EXPECT_EQ(Mesaj, Genel::SayacMesgulMesaji());
  EXPECT_TRUE(Mesaj.startsWith(QStringLiteral("Belge numarası sayacı şu anda başka bir kullanıcının kaydı")));
  EXPECT_GE(Sayac, 1);
  EXPECT_LE(Sayac, 3) << "the taker spun";
  EXPECT_EQ(Onun, QStringLiteral("0"));
  // The record is given up: its number is the other workstation's now.
  G->TrsRollBack(DM->Ana_DB);
  Genel::SayacNoAl(Baska.get(), QStringLiteral("FT"), Onun);
  EXPECT_EQ(Onun, QStringLiteral("FT0000015"));
  EXPECT_EQ(OtoNo(1), 16);
  // Taken in the record's transaction and committed with it.
  Genel::SayacNoAl(QStringLiteral("FT"), No, false);
  EXPECT_EQ(No, QStringLiteral("FT0000016"));
  G->TrsCommit(DM->Ana_DB);
  EXPECT_EQ(OtoNo(1), 17);
}

TEST_F(GenelSayac, TwoWorkstationsTakingNumbersAtOnceNeverGetTheSameOne) {
  constexpr int CAdet = 200;
  QStringList Alinan[2];
  QString Hata[2];
  QThread *Is[2];
  for (int K = 0; K < 2; ++K)
    Is[K] = QThread::create([this, K, &Alinan, &Hata] {
      try {
        auto C = Testing::OpenConnection(Yol);
        for (int I = 0; I < CAdet; ++I) {
          QString No;
          Genel::SayacNoAl(C.get(), QStringLiteral("FT"), No);
          Alinan[K] << No;
        }
      } catch (const std::exception &E) {
        Hata[K] = ExceptionMessage(E);
      }
    });
  for (QThread *T : Is)
    T->start();
  for (QThread *T : Is) {
    ASSERT_TRUE(T->wait(300000));
    delete T;
  }
  EXPECT_TRUE(Hata[0].isEmpty()) << qPrintable(Hata[0]);
  EXPECT_TRUE(Hata[1].isEmpty()) << qPrintable(Hata[1]);
  const QStringList Hepsi = Alinan[0] + Alinan[1];
  EXPECT_EQ(Hepsi.size(), 2 * CAdet);
  const QSet<QString> Farkli(Hepsi.begin(), Hepsi.end());
  EXPECT_EQ(Farkli.size(), 2 * CAdet);
  EXPECT_TRUE(Farkli.contains(QStringLiteral("FT0000015")));
  EXPECT_TRUE(Farkli.contains(QStringLiteral("FT0000414")));
  EXPECT_EQ(OtoNo(1), 15 + 2 * CAdet);
}

// ---------------------------------------------------------------------------------------
// The delete log

class GenelSilmeLogu : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
  }
  void TearDown() override {
    SetRegistryFileName(QString());
    TVeriModuluTesti::TearDown();
  }
  void BilgisayarAdi(const QString &AName) {
    TRegistry Reg;
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(Reg.OpenKey(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName"), true));
    Reg.WriteString(QStringLiteral("ComputerName"), AName);
    Reg.CloseKey();
  }
};

TEST_F(GenelSilmeLogu, ADeletedStayAndAFolioLineAreLoggedAndCommittedAlsoFromALongComputerName) {
  const QString Uzun = QStringLiteral("RESEPSIYON-ON-BURO-BILGISAYARI-KAT-2-A40");
  ASSERT_EQ(Uzun.size(), 40);
  BilgisayarAdi(Uzun);
  DM->Ana_DB->Open();
  TDkAdQuery Rez(nullptr);
  Rez.SetConnection(DM->Ana_DB);
  Rez.SetTransaction(DM->Ana_TR);
  Rez.SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON"));
  Rez.Open();

  struct TCase {
    const char *Tablo, *Islem, *Kodu, *Aciklama;
  };
  const TCase Cases[] = {{"REZERVASYON", "REZERVASYON", "15", "  Rezervasyon Silindi  "},
                         {"CARIHR", "CARIHR", "2041", "Folio satırı silindi"}};
  int BlKodu = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Tablo);
    Genel::SilmeLoguYaz(&Rez, QString::fromLatin1(C.Tablo), QString::fromLatin1(C.Islem), QString::fromLatin1(C.Kodu),
                        QString::fromUtf8(C.Aciklama));
    EXPECT_EQ(DM->DelLog_Ds->Transaction(), Rez.Transaction());
    ++BlKodu;
    const QVariantMap R = Satir(QStringLiteral("SELECT * FROM DELETE_LOG WHERE BLKODU=%1").arg(BlKodu));
    ASSERT_FALSE(R.isEmpty());
    EXPECT_EQ(R[QStringLiteral("TABLO")].toString(), QString::fromLatin1(C.Tablo));
    EXPECT_EQ(R[QStringLiteral("ISLEM")].toString(), QString::fromLatin1(C.Islem));
    EXPECT_EQ(R[QStringLiteral("KODU")].toString(), QString::fromLatin1(C.Kodu));
    EXPECT_EQ(R[QStringLiteral("ACIKLAMA")].toString(), QString::fromUtf8(C.Aciklama).trimmed());
    EXPECT_EQ(R[QStringLiteral("USERNAME")].toString(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(R[QStringLiteral("ADI")].toString(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(R[QStringLiteral("SOYADI")].toString(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(R[QStringLiteral("MAKINA_ADI")].toString(), Uzun.left(15));
    EXPECT_EQ(R[QStringLiteral("TARIHI")].toDate(), QDate(2026, 3, 14));
    EXPECT_EQ(R[QStringLiteral("SAATI")].toTime(), QTime(9, 26, 53));
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG")).toInt(), 2);
}

TEST_F(GenelSilmeLogu, AFailedLogRowReachesTheCallerAndLeavesNothingForTheNextOne) {
  BilgisayarAdi(QStringLiteral("RESEPSIYON-1"));
  DM->Ana_DB->Open();
  // A code longer than its column: the database refuses the row.
  EXPECT_ANY_THROW(Genel::SilmeLoguYaz(DM->Genel_Q2, QStringLiteral("REZERVASYON"), QStringLiteral("REZERVASYON"),
                                       QString(31, QLatin1Char('9')), QStringLiteral("Rezervasyon Silindi")));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG")).toInt(), 0);
  Genel::SilmeLoguYaz(DM->Genel_Q2, QStringLiteral("REZERVASYON"), QStringLiteral("REZERVASYON"), QStringLiteral("16"),
                      QStringLiteral("Rezervasyon Silindi"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG")).toInt(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KODU FROM DELETE_LOG")).toString(), QStringLiteral("16"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT MAKINA_ADI FROM DELETE_LOG")).toString(), QStringLiteral("RESEPSIYON-1"));
}

TEST_F(GenelSilmeLogu, TheTestDatabasesHoldOperationNamesOfFiftyCharacters) {
  const QString Sql = QStringLiteral(
      "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
      "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'DELETE_LOG' "
      "AND RF.RDB$FIELD_NAME = 'ISLEM'");
  EXPECT_EQ(Oku(Sql).toInt(), 50);
  auto Taban = Testing::OpenConnection(Testing::HotelDatabase(Testing::THotelDbLevel::Base, QStringLiteral("T.FDB")));
  EXPECT_EQ(Taban->ExecSQLScalar(Sql).toInt(), 50);
}

// ---------------------------------------------------------------------------------------
// The e-document log

class GenelEFaturaLogu : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    gDkSQLHelper = new TSQLHelper();
    DM->Ana_DB->Open();
  }
  void TearDown() override {
    delete gDkSQLHelper;
    gDkThreadDBParams->Clear();
    gDkThreadStrParams->Clear();
    TVeriModuluTesti::TearDown();
  }
};

TEST_F(GenelEFaturaLogu, ARowHoldsTheFirstHundredCharactersOfTheMessageAsTheyStand) {
  const QString Mesaj =
      QStringLiteral("O'Neil #003 yazdı; ") + QString(231, QLatin1Char('x')) + QStringLiteral("SON");
  ASSERT_EQ(Mesaj.size(), 253);
  const TDateTime Once = Now();
  Genel::EFaturaLogYaz(Mesaj, 3);
  Genel::EFaturaLogYaz(QStringLiteral("e-Fatura müşterileri güncellendi."), 1);
  const TDateTime Sonra = Now();

  EXPECT_EQ(gDkSQLHelper->Count(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG")).toInt(), 2);
  const QVariantMap R = Satir(QStringLiteral("SELECT * FROM EFATURA_LOG WHERE BLKODU=1"));
  EXPECT_EQ(R[QStringLiteral("MESAJ")].toString(), Mesaj.left(100));
  EXPECT_EQ(R[QStringLiteral("LOG_TIPI")].toInt(), 3);
  EXPECT_EQ(R[QStringLiteral("MODUL")].toInt(), 4);
  const TDateTime Tarih = QDateTimeToDateTime(R[QStringLiteral("TARIHI")].toDateTime());
  EXPECT_GE(Tarih, Once - 1.0 / 86400);
  EXPECT_LE(Tarih, Sonra + 1.0 / 86400);
  const QVariantMap Iki = Satir(QStringLiteral("SELECT * FROM EFATURA_LOG WHERE BLKODU=2"));
  EXPECT_EQ(Iki[QStringLiteral("MESAJ")].toString(), QStringLiteral("e-Fatura müşterileri güncellendi."));
  EXPECT_EQ(Iki[QStringLiteral("LOG_TIPI")].toInt(), 1);
}

TEST_F(GenelEFaturaLogu, AFailedWriteReachesTheCaller) {
  Calistir(QStringLiteral("ALTER TABLE EFATURA_LOG DROP MESAJ"));
  EXPECT_ANY_THROW(Genel::EFaturaLogYaz(QStringLiteral("yazılamaz"), 3));
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG")).toInt(), 0);
}

TEST_F(GenelEFaturaLogu, ABackgroundThreadWritesThroughAConnectionAndABuilderOfItsOwn) {
  gDkThreadDBParams->SetText(DM->Ana_DB->Params()->Text());
  gDkThreadStrParams->SetValue(QStringLiteral("DriverName"), QStringLiteral("IB"));
  // The program's builder holds the user-interface thread's half-built statement.
  gDkSQLHelper->Add(DkGenel::TFieldClass::TStringField, QStringLiteral("ADI"), QStringLiteral("Yarım"));
  QString Hata;
  QThread *Is = QThread::create([&Hata] {
    try {
      Genel::EFaturaLogYaz(QStringLiteral("e-Fatura müşterileri güncellendi."), 1);
    } catch (const std::exception &E) {
      Hata = ExceptionMessage(E);
    }
  });
  Is->start();
  ASSERT_TRUE(Is->wait(60000));
  delete Is;
  EXPECT_TRUE(Hata.isEmpty()) << qPrintable(Hata);
  EXPECT_EQ(gDkSQLHelper->Count(), 1);
  EXPECT_EQ(Oku(QStringLiteral("SELECT MESAJ FROM EFATURA_LOG WHERE LOG_TIPI=1 AND MODUL=4")).toString(),
            QStringLiteral("e-Fatura müşterileri güncellendi."));

  // A database the thread cannot reach: the error reaches the thread's caller.
  gDkThreadDBParams->SetValue(QStringLiteral("Database"), Testing::Home() + QStringLiteral("yok.fdb"));
  Is = QThread::create([&Hata] {
    try {
      Genel::EFaturaLogYaz(QStringLiteral("yazılamaz"), 3);
    } catch (const std::exception &E) {
      Hata = ExceptionMessage(E);
    }
  });
  Is->start();
  ASSERT_TRUE(Is->wait(60000));
  delete Is;
  EXPECT_FALSE(Hata.isEmpty());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG")).toInt(), 1);
}

// ---------------------------------------------------------------------------------------
// The online channel's log

class GenelOnlineLog : public TVeriModuluTesti {
protected:
  QString Klasor() const { return Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/"); }
  QStringList Satirlar(const QString &AFile) const {
    TStringList L;
    L.LoadFromFile(AFile);
    return L.ToStringList();
  }
  QString Zaman() const { return DateToStr(G->ServerDate) + QLatin1Char(' ') + TimeToStr(G->ServerDate); }
};

TEST_F(GenelOnlineLog, EveryEventGoesOnTopOfTheLog) {
  Genel::OnlineRezLogYaz(0, QStringLiteral("TOnlineOtel"), QStringLiteral("RezervasyonKontrol"),
                         QStringLiteral("3 rezervasyon alındı"));
  Genel::OnlineRezLogYaz(1, QStringLiteral("TOnlineOtel"), QStringLiteral("MusaitlikGonder"),
                         QStringLiteral("Sunucu yanıt vermedi (zaman aşımı)"));
  EXPECT_TRUE(QDir(Klasor() + QStringLiteral("Arsiv")).exists());
  EXPECT_EQ(Satirlar(Klasor() + QStringLiteral("Log.txt")),
            (QStringList{QStringLiteral("Hata : ") + Zaman() +
                             QStringLiteral(" = TOnlineOtel.MusaitlikGonder(Sunucu yanıt vermedi (zaman aşımı))"),
                         QStringLiteral("Bilgi : ") + Zaman() +
                             QStringLiteral(" = TOnlineOtel.RezervasyonKontrol(3 rezervasyon alındı)")}));
}

TEST_F(GenelOnlineLog, TheFiveHundredthLineMovesTheWholeLogIntoTheArchive) {
  for (int I = 1; I <= 499; ++I)
    Genel::OnlineRezLogYaz(0, QStringLiteral("T"), QStringLiteral("M"), QString::number(I));
  const QString Log = Klasor() + QStringLiteral("Log.txt");
  EXPECT_EQ(Satirlar(Log).size(), 499);
  EXPECT_TRUE(QDir(Klasor() + QStringLiteral("Arsiv")).isEmpty());

  Genel::OnlineRezLogYaz(0, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("500"));
  const QString Arsiv = Klasor() + QStringLiteral("Arsiv/202603140926.txt");
  ASSERT_TRUE(QFile::exists(Arsiv));
  const QStringList A = Satirlar(Arsiv);
  ASSERT_EQ(A.size(), 500);
  EXPECT_TRUE(A.first().endsWith(QStringLiteral("T.M(500)")));
  EXPECT_TRUE(A.last().endsWith(QStringLiteral("T.M(1)")));
  EXPECT_TRUE(QFile::exists(Log));
  EXPECT_EQ(QFile(Log).size(), 0);
  // No temporary file is left beside them.
  EXPECT_EQ(QDir(Klasor()).entryList(QDir::Files), QStringList{QStringLiteral("Log.txt")});
  EXPECT_EQ(QDir(Klasor() + QStringLiteral("Arsiv")).entryList(QDir::Files),
            QStringList{QStringLiteral("202603140926.txt")});

  // The log starts again; a second archive of the same minute keeps the first one.
  for (int I = 501; I <= 1000; ++I)
    Genel::OnlineRezLogYaz(0, QStringLiteral("T"), QStringLiteral("M"), QString::number(I));
  EXPECT_EQ(Satirlar(Arsiv).size(), 500);
  EXPECT_TRUE(Satirlar(Arsiv).first().endsWith(QStringLiteral("T.M(500)")));
  const QStringList Ikinci = Satirlar(Klasor() + QStringLiteral("Arsiv/202603140926_2.txt"));
  ASSERT_EQ(Ikinci.size(), 500);
  EXPECT_TRUE(Ikinci.first().endsWith(QStringLiteral("T.M(1000)")));
  EXPECT_EQ(QFile(Log).size(), 0);
}

// Lines written together end up as the same lines one by one would: 1200 of them give
// two archives of 500 and a log of the last 200, newest first.
TEST_F(GenelOnlineLog, LinesWrittenTogetherAreArchivedAsSingleLinesWouldBe) {
  Genel::OnlineRezLogYaz(0, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("0"));
  QList<Genel::TOnlineRezLogSatiri> Toplu;
  for (int I = 1; I < 1200; ++I)
    Toplu.append({I % 2, QStringLiteral("T"), QStringLiteral("M"), QString::number(I)});
  Genel::OnlineRezLogYaz(Toplu);
  const QStringList Birinci = Satirlar(Klasor() + QStringLiteral("Arsiv/202603140926.txt"));
  const QStringList Ikinci = Satirlar(Klasor() + QStringLiteral("Arsiv/202603140926_2.txt"));
  const QStringList Log = Satirlar(Klasor() + QStringLiteral("Log.txt"));
  ASSERT_EQ(Birinci.size(), 500);
  ASSERT_EQ(Ikinci.size(), 500);
  ASSERT_EQ(Log.size(), 200);
  EXPECT_TRUE(Birinci.first().endsWith(QStringLiteral("T.M(499)")));
  EXPECT_TRUE(Birinci.last().endsWith(QStringLiteral("T.M(0)")));
  EXPECT_TRUE(Ikinci.first().endsWith(QStringLiteral("T.M(999)")));
  EXPECT_TRUE(Log.first().startsWith(QStringLiteral("Hata : ")) && Log.first().endsWith(QStringLiteral("T.M(1199)")));
  EXPECT_TRUE(Log.last().startsWith(QStringLiteral("Bilgi : ")) && Log.last().endsWith(QStringLiteral("T.M(1000)")));
  Genel::OnlineRezLogYaz({});
  EXPECT_EQ(Satirlar(Klasor() + QStringLiteral("Log.txt")).size(), 200);
}

TEST_F(GenelOnlineLog, AFolderThatCannotBeMadeReachesTheCaller) {
  QFile Engel(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon"));
  ASSERT_TRUE(Engel.open(QIODevice::WriteOnly));
  Engel.close();
  EXPECT_ANY_THROW(Genel::OnlineRezLogYaz(0, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("x")));
}

} // namespace

// The save and delete of a current-account movement through the data module: its cash and
// bank rows follow its kind, amounts and dates; the commission of a POS receipt; the delete
// log; and one action is one transaction.
#include "misafira/accounting/tests/MuhasebeTestDb.h"

#include "platform/db/ADConnection.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "testing/HookedDbConnection.h"

using MuhasebeTest::TMuhasebeTesti;

namespace {

// Runs the movement rules against a real test database: a test saves or deletes through the data
// module, then reads CARIHR, KASAHR, BANKAHR and DELETE_LOG back with SQL. SetUp plants two POS
// plans and a foreign bank row, 9000, which carries the key the first movement of the test will
// get. TearDown compares that row with its snapshot, so a rule that finds bank rows by BLCHRKODU
// alone fails here even when the test's own checks pass.
class HareketKurallari : public TMuhasebeTesti {
protected:
  void SetUp() override {
    TMuhasebeTesti::SetUp();
    // P3 takes 2.5 percent and P0 has a zero rate; the commission tests pick a plan by this TANIMI
    // text, not by its key.
    Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI) "
                            "VALUES (1, 3, 4, 'P3', 2.5)"));
    Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI) "
                            "VALUES (2, 3, 4, 'P0', 0)"));
    // The next movement's key, and a bank-cash transfer row whose cash row has that key.
    Sonraki = Oku(QStringLiteral("SELECT GEN_ID(CARIHR_GEN, 0) + 1 FROM RDB$DATABASE")).toLongLong();
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLCHRKODU, BLCRKODU, BLHSKODU, KARTTIPI, ISLEM_TURU, "
                            "TUTAR_BORC, ACIKLAMA) VALUES (9000, ?, -1, 4, 3, 1, 77, 'Kasadan bankaya')"),
             {Sonraki});
    // The snapshot is read back from the table rather than built from the inserted values, so
    // columns the insert left out are compared too.
    Transfer = Satir(QStringLiteral("SELECT * FROM BANKAHR WHERE BLKODU=9000"));
  }
  void TearDown() override {
    // Must run before the base TearDown, while the test can still query the database.
    EXPECT_EQ(Satir(QStringLiteral("SELECT * FROM BANKAHR WHERE BLKODU=9000")), Transfer);
    TMuhasebeTesti::TearDown();
  }

  // Leaves out row 9000, which shares BLCHRKODU with the first movement and would otherwise be
  // taken for its bank row.
  QVariantMap BankaSatiri(qint64 AKod) {
    return Satir(QStringLiteral("SELECT * FROM BANKAHR WHERE BLCHRKODU=%1 AND BLKODU<>9000").arg(AKod));
  }
  int BankaSayisi(qint64 AKod) {
    return Say(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLCHRKODU=%1 AND BLKODU<>9000").arg(AKod));
  }

  // GEN_ID with step 0 reads the generator without advancing it, so this is the key the next
  // insert draws.
  qint64 Sonraki = 0;
  QVariantMap Transfer;
};

// One movement is taken through the kinds in turn, and a save sets just the fields it names. Later
// expectations therefore rest on earlier steps: the 500, account 7 and the date all come from the
// first save.
TEST_F(HareketKurallari, TheSideRowsFollowTheMovementsKind) {
  // A Nakit credit of 500 to account 7.
  const qint64 K = HareketKaydet(0, [](TDataSet *D) {
    Yaz(D, "BLCRKODU", 7);
    Yaz(D, "ISLEM_TURU", 1);
    Yaz(D, "ALACAK", 500);
    Yaz(D, "KAYIT_TARIHI", QDate(2026, 3, 10));
    // Left empty on purpose: the save is expected to fill the due date from KAYIT_TARIHI.
    Yaz(D, "VADE_TARIHI", QVariant());
    Yaz(D, "ACIKLAMA1", QStringLiteral("Ön ödeme"));
  });
  // Without this match row 9000 would not share the movement's key, and the check in TearDown
  // would prove nothing.
  ASSERT_EQ(K, Sonraki);
  const QVariantMap H = Satir(QStringLiteral("SELECT * FROM CARIHR WHERE BLKODU=%1").arg(K));
  // No number was entered, so the save makes one from the key padded to six digits: key 42 gives
  // CH000042.
  EXPECT_EQ(H.value("EVRAK_NO").toString(), QStringLiteral("CH%1").arg(K, 6, 10, QLatin1Char('0')));
  EXPECT_EQ(H.value("VADE_TARIHI").toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), 1);
  const QVariantMap Kasa = Satir(QStringLiteral("SELECT * FROM KASAHR WHERE BLCHKODU=%1").arg(K));
  EXPECT_DOUBLE_EQ(Kasa.value("GLTUT").toDouble(), 500);
  // The unused side of a cash row stays null, while a bank row gets 0 there.
  EXPECT_TRUE(Kasa.value("GDTUT").isNull());
  EXPECT_EQ(Kasa.value("TARIHI").toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(Kasa.value("ACIKLAMA").toString(), QStringLiteral("Ön ödeme"));
  EXPECT_EQ(Kasa.value("EVRAK_NO").toString(), H.value("EVRAK_NO").toString());
  EXPECT_EQ(Kasa.value("ENTEGRASYON").toString(), QStringLiteral("CARIHR"));
  EXPECT_EQ(Kasa.value("BLCRKODU").toLongLong(), 7);
  EXPECT_EQ(BankaSayisi(K), 0);

  // Dekont with a bank: the cash row goes, the bank row comes.
  HareketKaydet(K, [](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 2);
    Yaz(D, "BLBNKODU", 3);
    Yaz(D, "BLBNHSKODU", 4);
    Yaz(D, "OZEL_KODU", QStringLiteral("Havale"));
  });
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), 0);
  ASSERT_EQ(BankaSayisi(K), 1);
  QVariantMap B = BankaSatiri(K);
  // Kept to show below that the change to kind 8 updates this row in place instead of deleting it
  // and inserting another.
  const qint64 BankaKodu = B.value("BLKODU").toLongLong();
  EXPECT_EQ(B.value("ISLEM_TURU").toInt(), 4);
  // The sides swap: a credit of 500 on the account is a debit of 500 on the bank.
  EXPECT_DOUBLE_EQ(B.value("TUTAR_BORC").toDouble(), 500);
  EXPECT_DOUBLE_EQ(B.value("TUTAR_ALACAK").toDouble(), 0);
  EXPECT_DOUBLE_EQ(B.value("ISLEM_TUTARI").toDouble(), 500);
  EXPECT_EQ(B.value("KARTTIPI").toInt(), 0);
  EXPECT_EQ(B.value("BLCRKODU").toLongLong(), 7);
  EXPECT_EQ(B.value("BLBNKODU").toLongLong(), 3);
  EXPECT_EQ(B.value("BLHSKODU").toLongLong(), 4);
  EXPECT_EQ(B.value("TARIHI").toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(B.value("VADESI").toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(B.value("OZEL_KODU").toString(), QStringLiteral("Havale"));
  EXPECT_EQ(B.value("EVRAK_NO").toString(), H.value("EVRAK_NO").toString());

  // Pos: the same row rewritten.
  HareketKaydet(K, [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 8); });
  ASSERT_EQ(BankaSayisi(K), 1);
  B = BankaSatiri(K);
  EXPECT_EQ(B.value("BLKODU").toLongLong(), BankaKodu);
  EXPECT_EQ(B.value("ISLEM_TURU").toInt(), 8);
  // No POS_DETAY has been set, so no commission comes off and the full 500 stays.
  EXPECT_DOUBLE_EQ(B.value("TUTAR_BORC").toDouble(), 500);

  // Evrak: no bank row.
  HareketKaydet(K, [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 7); });
  EXPECT_EQ(BankaSayisi(K), 0);

  // Dekont without a bank: the row written with a bank is neither rewritten nor deleted.
  HareketKaydet(K, [](TDataSet *D) { Yaz(D, "ISLEM_TURU", 2); });
  // Kind 7 removed the earlier row, so this is a fresh one, made because the movement still names
  // bank 3.
  const QVariantMap Once = BankaSatiri(K);
  HareketKaydet(K, [](TDataSet *D) {
    Yaz(D, "BLBNKODU", 0);
    // The new amount would show in the bank row as 650 if the save rewrote it.
    Yaz(D, "ALACAK", 650);
  });
  EXPECT_EQ(BankaSatiri(K), Once);

  // A credit card movement never has one.
  HareketKaydet(K, [](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 5);
    // The bank is set again so that the missing row is due to the kind and not to a missing bank.
    Yaz(D, "BLBNKODU", 3);
  });
  EXPECT_EQ(BankaSayisi(K), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), 0);
}

TEST_F(HareketKurallari, APosReceiptTakesItsPlansCommission) {
  // Provizyon is Alacak times the plan's rate, rounded to two places, and Borc is what remains:
  // 1000 gives 25 and 975. In the last case 2.5 percent of 493.7998 is 12.344995; plain rounding
  // to two places would give 12.34, but the rule must give 12.35. Borc itself is not rounded
  // there.
  const struct {
    const char *Ad;
    const char *Plan;
    double Alacak, OncekiProvizyon;
    double Provizyon, Borc;
  } Durumlar[] = {{"2.5 percent of 1000", "P3", 1000, 0, 25, 975},
                  {"a plan without a rate keeps the commission", "P0", 1000, 7, 7, 993},
                  {"near half rounds up", "P3", 493.7998, 0, 12.35, 493.7998 - 12.35}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    const qint64 K = HareketKaydet(0, [&](TDataSet *Ds) {
      Yaz(Ds, "BLCRKODU", 7);
      Yaz(Ds, "ISLEM_TURU", 8);
      Yaz(Ds, "ALACAK", D.Alacak);
      Yaz(Ds, "BLBNKODU", 3);
      Yaz(Ds, "BLBNHSKODU", 4);
      Yaz(Ds, "POS_DETAY", QString::fromLatin1(D.Plan));
      // The commission already on the movement: with P0 the 7 must survive, leaving 993 for the
      // bank.
      Yaz(Ds, "PROVIZYON_TUTARI", D.OncekiProvizyon);
    });
    EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT PROVIZYON_TUTARI FROM CARIHR WHERE BLKODU=%1").arg(K)).toDouble(),
                     D.Provizyon);
    const QVariantMap B = BankaSatiri(K);
    EXPECT_DOUBLE_EQ(B.value("PROVIZYON_TUTARI").toDouble(), D.Provizyon);
    EXPECT_DOUBLE_EQ(B.value("TUTAR_BORC").toDouble(), D.Borc);
    EXPECT_DOUBLE_EQ(B.value("TUTAR_ALACAK").toDouble(), 0);
    // The gross amount stays here while TUTAR_BORC holds the net, so 975 plus the commission of 25
    // gives back 1000.
    EXPECT_DOUBLE_EQ(B.value("ISLEM_TUTARI").toDouble(), D.Alacak);
    EXPECT_EQ(B.value("POS_TANIMI").toString(), QString::fromLatin1(D.Plan));
  }
}

TEST_F(HareketKurallari, TextsLongerThanTheSideColumnsAreCut) {
  const QString Uzun = QString(150, QLatin1Char('a'));
  const QString UzunNo = QString(30, QLatin1Char('7'));
  const qint64 K = HareketKaydet(0, [&](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 1);
    Yaz(D, "ALACAK", 10);
    Yaz(D, "ACIKLAMA1", Uzun);
    // An entered document number is kept instead of the generated one, which would be too short to
    // test the cut.
    Yaz(D, "EVRAK_NO", UzunNo);
  });
  const QVariantMap Kasa = Satir(QStringLiteral("SELECT * FROM KASAHR WHERE BLCHKODU=%1").arg(K));
  EXPECT_EQ(Kasa.value("ACIKLAMA").toString(), Uzun.left(100));
  EXPECT_EQ(Kasa.value("EVRAK_NO").toString(), UzunNo.left(20));
  // The same movement now goes through the bank row's path, which has to cut the 30-character
  // number to 20 on its own.
  HareketKaydet(K, [](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 2);
    Yaz(D, "BLBNKODU", 3);
    Yaz(D, "OZEL_KODU", QString(30, QLatin1Char('o')));
  });
  const QVariantMap B = BankaSatiri(K);
  EXPECT_EQ(B.value("EVRAK_NO").toString(), UzunNo.left(20));
  EXPECT_EQ(B.value("OZEL_KODU").toString(), QString(20, QLatin1Char('o')));
}

TEST_F(HareketKurallari, DeletingAMovementTakesItsSideRowsAndLogsIt) {
  const qint64 K = HareketKaydet(0, [](TDataSet *D) {
    Yaz(D, "BLCRKODU", 7);
    Yaz(D, "ISLEM_TURU", 1);
    Yaz(D, "ALACAK", 500);
    Yaz(D, "KAYIT_TARIHI", QDate(2026, 3, 10));
    Yaz(D, "ACIKLAMA1", QStringLiteral("Ön ödeme"));
  });
  const qint64 Dekont = HareketKaydet(0, [](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 2);
    Yaz(D, "BORC", 80);
    Yaz(D, "BLBNKODU", 3);
  });
  // Proves the bank row exists first; otherwise the count of 0 after the delete would say nothing.
  ASSERT_EQ(BankaSayisi(Dekont), 1);
  HareketSil(K);
  HareketSil(Dekont);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR")), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR")), 0);
  EXPECT_EQ(BankaSayisi(Dekont), 0);
  // The log is found by the movement's document number, not by its bare key.
  const QVariantMap L = Satir(QStringLiteral("SELECT * FROM DELETE_LOG WHERE KODU='%1'").arg(
      QStringLiteral("CH%1").arg(K, 6, 10, QLatin1Char('0'))));
  EXPECT_EQ(L.value("TABLO").toString(), QStringLiteral("CARIHR"));
  EXPECT_EQ(L.value("ISLEM").toString(), QStringLiteral("CARIHR"));
  // Date, amount and description are joined in this order, with a comma as the decimal sign.
  EXPECT_EQ(L.value("ACIKLAMA").toString(), QStringLiteral("Islem Tarihi : 10.03.2026  Alacak Tutarı : 500,00 Ön ödeme"));
  EXPECT_EQ(L.value("USERNAME").toString(), QStringLiteral("RESEPSIYON"));
  // This movement has a debit and no description, so the text must end at the amount; the leading
  // % covers the date, which the test did not set.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG WHERE ACIKLAMA LIKE '%Borç Tutarı : 80,00'")), 1);
}

// One action is one transaction: a refused row takes the rows written before it along.
TEST_F(HareketKurallari, ARefusedRowLeavesNothingOfTheAction) {
  // Makes the engine itself refuse the row, so the failure comes in the middle of the action.
  // Ana_DB is reopened afterwards, so its statements run on a connection made after the trigger.
  const auto Reddet = [this](const char *ATablo, const char *AOlay) {
    Calistir(QStringLiteral("CREATE TRIGGER TEST_RED FOR %1 BEFORE %2 AS BEGIN EXCEPTION TEST_RED; END")
                 .arg(QString::fromLatin1(ATablo), QString::fromLatin1(AOlay)));
    DM->Ana_DB->Close();
    DM->Ana_DB->Open();
  };
  const auto Kaldir = [this] {
    // Closed before the drop, so that this connection holds nothing on the table while the trigger
    // goes.
    DM->Ana_DB->Close();
    Calistir(QStringLiteral("DROP TRIGGER TEST_RED"));
    DM->Ana_DB->Open();
  };
  // Has to exist before the first Reddet, because the trigger's body names it.
  Calistir(QStringLiteral("CREATE EXCEPTION TEST_RED 'Kayıt reddedildi'"));

  // The movement's insert refused: no cash row, and the movement stays in edit.
  Reddet("CARIHR", "INSERT");
  EXPECT_THROW(HareketKaydet(0, [](TDataSet *D) {
                 Yaz(D, "ISLEM_TURU", 1);
                 Yaz(D, "ALACAK", 500);
               }),
               Exception);
  EXPECT_EQ(DM->CariHrEnt_Ds->State(), dsEdit);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR")), 0);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR")), 0);
  // Drops the refused entry, still in edit, before Kaldir closes the connection and the next
  // movement is begun.
  DM->CariHrEnt_Ds->Cancel();
  Kaldir();

  // The delete log refused: the movement and its side rows stay.
  const qint64 K = HareketKaydet(0, [](TDataSet *D) {
    Yaz(D, "ISLEM_TURU", 1);
    Yaz(D, "ALACAK", 500);
  });
  ASSERT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), 1);
  Reddet("DELETE_LOG", "INSERT");
  EXPECT_THROW(HareketSil(K), Exception);
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLKODU=%1").arg(K)), 1);
  // The cash row must be back together with the movement, whatever the delete had already removed
  // when the log row was refused.
  EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), 1);
  Kaldir();
}

// The rules' statements are prepared once for the connection: a movement of a kind saved
// after the first of its kind prepares none, its side rows and key included.
TEST_F(HareketKurallari, LaterMovementsOfAKindPrepareNoStatementAgain) {
  // Not owned: the factory hands the object over in a unique_ptr, so this pointer is good only
  // while the connection keeps that driver.
  Testing::THookedDbConnection *Hook = nullptr;
  // Closing first makes the next Open ask the factory for a driver, which wraps the real one.
  DM->Ana_DB->Close();
  TADConnection::DriverFactory = [&Hook](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    auto H = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
    Hook = H.get();
    return H;
  };
  DM->Ana_DB->Open();
  // The factory is static and its lambda refers to a local of this test, so it is reset as soon as
  // the connection is open.
  TADConnection::DriverFactory = nullptr;
  ASSERT_NE(Hook, nullptr);
  QStringList Hazirlanan;
  Hook->OnPrepare = [&Hazirlanan](QString &ASql) { Hazirlanan << ASql; };

  const struct {
    const char *Ad;
    int Tur;
    const char *Plan;
  } Turler[] = {{"Pos", 8, "P3"}, {"Nakit", 1, ""}, {"Dekont", 2, ""}, {"Evrak", 7, ""}};
  for (const auto &T : Turler) {
    SCOPED_TRACE(T.Ad);
    const auto Kaydet = [&T, this] {
      return HareketKaydet(0, [&T](TDataSet *D) {
        Yaz(D, "BLCRKODU", 7);
        Yaz(D, "ISLEM_TURU", T.Tur);
        Yaz(D, "ALACAK", 1000);
        // All four kinds name a bank, so the kinds without a bank row lack it because of their
        // rule.
        Yaz(D, "BLBNKODU", 3);
        Yaz(D, "BLBNHSKODU", 4);
        Yaz(D, "POS_DETAY", QString::fromLatin1(T.Plan));
      });
    };
    Kaydet();
    // Forgets what the first save of the kind prepared; from here on the list must stay empty
    // through two more saves.
    Hazirlanan.clear();
    const qint64 K = Kaydet();
    Kaydet();
    EXPECT_EQ(Hazirlanan, QStringList());
    // What the later ones wrote is what the first wrote.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM KASAHR WHERE BLCHKODU=%1").arg(K)), T.Tur == 1 ? 1 : 0);
    EXPECT_EQ(BankaSayisi(K), T.Tur == 2 || T.Tur == 8 ? 1 : 0);
    if (T.Tur == 8) {
      // The reused statements must still work out the commission: 1000 less 2.5 percent is 975.
      EXPECT_DOUBLE_EQ(BankaSatiri(K).value("TUTAR_BORC").toDouble(), 975);
    }
  }
}

} // namespace

// The bank movement card inside the running program: the menu's road through the account
// search to a new movement, the balance against the credit limit and its colour, the rows
// other parts of the program wrote, the new-movement message and the delete of one side of
// a bank-to-bank transfer.
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/KayitKartiU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Messages.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QDate>
#include <QTest>

namespace {

// Drives the real card form against a test database: rows enter BANKAHR by SQL or through the
// card, and results are read back from the card's datasets and from the table. A card is reached
// by the menu, by KartAc, or by filling gKartBlKodu (account) and gKartBlKodu2 (movement) before
// Genel::FormAc. Messages collect in Mesajlar and questions in Sorular, while Cevap holds the
// answer to give, so a test clears the lists and sets the answer before the step it checks.
// Testing::Settle stands between an opening or a posted message and the checks, so that pending
// events are handled first.
class K_BankaHrkKartTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void TearDown() override {
    // The card goes before the base fixture is taken down. Deleting a null pointer does nothing,
    // so a test that failed before opening a card ends here as well.
    delete K_BankaHrkF;
    TBankaKartTesti::TearDown();
  }
  // Leaves the card in a new, unsaved movement of AHesap, so a test that wants an existing row
  // cancels that insert first. The result can be null when no card opened, which is why the
  // callers assert it.
  TK_BankaHrkF *KartAc(qint64 AHesap) {
    Genel::FormAc(K_BankaHrkF);
    Testing::Settle();
    if (K_BankaHrkF)
      K_BankaHrkF->YeniKayit(AHesap);
    return K_BankaHrkF;
  }
  // A row written straight into BANKAHR.
  void Satir(qint64 AKod, qint64 AHesap, double ABorc, double AAlacak, const QVariant &AVade, int ATur = 4,
             const QString &AEk = QString(), const QString &AEkDeger = QString()) {
    // Bank key 3 and KARTTIPI 3 are fixed, so the tests put their accounts under bank 3. AEk and
    // AEkDeger are spliced in as SQL text, names and values in the same order: "BLCHRKODU,
    // BLCRKODU" with "71, -1" fills two more columns. The order of the bound values has to follow
    // the question marks, with the maturity before the kind.
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, ISLEM_TURU, TUTAR_BORC, "
                            "TUTAR_ALACAK, KARTTIPI%1) VALUES (?, 3, ?, CURRENT_DATE, ?, ?, ?, ?, 3%2)")
                 .arg(AEk.isEmpty() ? QString() : QStringLiteral(", ") + AEk,
                      AEk.isEmpty() ? QString() : QStringLiteral(", ") + AEkDeger),
             {AKod, AHesap, AVade, ATur, ABorc, AAlacak});
  }
  // Maturities are given relative to today, because the balance depends on the current day:
  // Gun(-3) is three days ago, Gun(1) tomorrow.
  static QString Gun(int AFark) { return QDate::currentDate().addDays(AFark).toString(Qt::ISODate); }
};

TEST_F(K_BankaHrkKartTesti, TheMenuSearchesAnAccountAndBeginsADekont) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  // The account to be picked is set before the click, since the menu goes through the account
  // search before the card appears.
  HesapSecilecek(4);
  AnaF->MenuItem(QStringLiteral("YBankaHareketGirisi1"))->Click();
  Testing::Settle();
  TK_BankaHrkF *F = K_BankaHrkF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->FormLoaded);
  EXPECT_EQ(F->LabelBANKA_ADI->Caption(), QStringLiteral("GARANTI"));
  EXPECT_EQ(F->LabelHESAP_TIPI->Caption(), QStringLiteral("Vadesiz"));
  ASSERT_EQ(F->BankaHr_Ds->State(), dsInsert);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "ISLEM_TURU").toInt(), 4);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "KARTTIPI").toInt(), 3);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "BLHSKODU").toLongLong(), 4);
  EXPECT_EQ(F->BankaHr_Ds->FieldByName(QStringLiteral("TARIHI"))->AsDateTime(), Date());
  EXPECT_EQ(F->BankaHr_Ds->FieldByName(QStringLiteral("VADESI"))->AsDateTime(), Date());
  // A date-time value counts in days, so 60.0 / 86400 is one minute. The record took its time when
  // it began, a little before this line runs.
  EXPECT_LT(std::abs(F->BankaHr_Ds->FieldByName(QStringLiteral("SAATI"))->AsDateTime() - Time()), 60.0 / 86400);
  EXPECT_TRUE(F->DBComboISLEM_TURU->isVisibleTo(F));
  // The kind goes with Up and Down only, into the record at once.
  F->DBComboISLEM_TURU->setFocus();
  QTest::keyClicks(F->DBComboISLEM_TURU, QStringLiteral("de"));
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_End);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "ISLEM_TURU").toInt(), 4);
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_Down);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "ISLEM_TURU").toInt(), 9);
  QTest::keyClick(F->DBComboISLEM_TURU, Qt::Key_Up);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "ISLEM_TURU").toInt(), 4);
  // Both amounts 0.
  Mesajlar.clear();
  // The refused save leaves the new record open, and the typing below goes on in the same one.
  EXPECT_FALSE(Kaydet(F->BankaHr_Ds));
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Eksik Bilgi İşlem Tutarı")});
  // A typed debit, then a credit typed over it: only the credit stays.
  F->DBEditTUTAR_BORC->setFocus();
  QTest::keyClicks(F->DBEditTUTAR_BORC, QStringLiteral("300"));
  F->DBEditTUTAR_ALACAK->setFocus();
  // Ctrl+A selects what the editor holds, so that 120 replaces it instead of being added to its
  // digits.
  QTest::keyClick(F->DBEditTUTAR_ALACAK, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(F->DBEditTUTAR_ALACAK, QStringLiteral("120"));
  // Moving the focus away makes the credit editor hand its text to the record before the save.
  F->DBEditACIKLAMA->setFocus();
  ASSERT_TRUE(Kaydet(F->BankaHr_Ds)) << Mesajlar.join('|').toStdString();
  const qint64 K = Deger(F->BankaHr_Ds, "BLKODU").toLongLong();
  EXPECT_DOUBLE_EQ(Oku(QStringLiteral("SELECT TUTAR_ALACAK FROM BANKAHR WHERE BLKODU=?"), {K}).toDouble(), 120);
  // The replaced debit of 300 is stored as NULL, not as 0.
  EXPECT_TRUE(Oku(QStringLiteral("SELECT TUTAR_BORC FROM BANKAHR WHERE BLKODU=?"), {K}).isNull());
  EXPECT_EQ(Oku(QStringLiteral("SELECT KAYDEDEN FROM BANKAHR WHERE BLKODU=?"), {K}).toString(), QStringLiteral("SYSDBA"));
  // The balance follows the save by itself; the test does not reopen Bakiye_T.
  EXPECT_EQ(F->Bakiye_T->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 120);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("K_BankaHrk_kart.png")).isEmpty());
}

TEST_F(K_BankaHrkKartTesti, TheBalanceCountsTheLimitAndOnlyDueRows) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"), 1000);
  // The rows below use the fixed keys 1 to 5; raising the generator to 100 keeps a key drawn from
  // it for the card's own record clear of them.
  Calistir(QStringLiteral("SET GENERATOR BANKAHR_GEN TO 100"));
  Satir(1, 4, 300, 0, Gun(0));
  Satir(2, 4, 0, 1500, Gun(-3));
  Satir(3, 4, 0, 900, Gun(1));    // due tomorrow
  Satir(4, 4, 0, 700, QVariant()); // no maturity
  Satir(5, 9, 5000, 0, Gun(0));   // another account
  TK_BankaHrkF *F = KartAc(4);
  ASSERT_NE(F, nullptr);
  TDataSet *B = F->Bakiye_T;
  ASSERT_FALSE(B->IsEmpty());
  // Rows 1 and 2 alone count. Were the maturity ignored, the credit would be 1500 + 900 + 700 =
  // 3100, and without the account filter the debit would be 5300.
  EXPECT_DOUBLE_EQ(B->FieldByName(QStringLiteral("BORC"))->AsFloat(), 300);
  EXPECT_DOUBLE_EQ(B->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 1500);
  EXPECT_DOUBLE_EQ(B->FieldByName(QStringLiteral("KREDI_LIMITI"))->AsFloat(), 1000);
  // The limit is added to the debit side: 300 + 1000 - 1500 = -200. BAKIYE carries the amount
  // without its sign, and BTR tells the side.
  EXPECT_DOUBLE_EQ(B->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 200);
  EXPECT_EQ(B->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Alacak"));
  // The grid paints the row in #CEFFE8 (a selected cell keeps the system's colours).
  TFont Yazi;
  TColor Renk = clWindow;
  // The handler is called directly, as the grid would for a cell that is not selected. Renk starts
  // as clWindow, so the expected colour can only come from the handler.
  F->DBGridBakiye->OnGetCellParams(F->DBGridBakiye, B->FieldByName(QStringLiteral("BAKIYE")), Yazi, Renk, false);
  // TColor keeps blue in the high byte and red in the low one, so #CEFFE8 is written 0xE8FFCE.
  EXPECT_EQ(Renk, TColor(0xE8FFCE));
  // A debit of 300 makes it even; the colour follows.
  F->BankaHr_Ds->FieldByName(QStringLiteral("TUTAR_BORC"))->SetAsFloat(200);
  ASSERT_TRUE(Kaydet(F->BankaHr_Ds)) << Mesajlar.join('|').toStdString();
  EXPECT_EQ(B->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Sıfır"));
  EXPECT_EQ(F->BakiyeRengi(), TColor(0xCEF3FF));
}

TEST_F(K_BankaHrkKartTesti, RowsOfOtherPartsAreNeitherEditedNorDeleted) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  // Each of the four rows is barred by a mark of its own. Rows 12 and 14 have kind 4, the same as
  // the card's own new movements, so the kind alone cannot decide; the link or ENTEGRASYON has to
  // be looked at too.
  Satir(11, 4, 100, 0, Gun(0), 8);                                                     // POS collection
  Satir(12, 4, 100, 0, Gun(0), 4, QStringLiteral("BLCHRKODU"), QStringLiteral("70"));  // a movement's row
  Satir(13, 4, 0, 50, QVariant(), 1, QStringLiteral("BLCHRKODU, BLCRKODU"), QStringLiteral("71, -1")); // bank-cash
  Satir(14, 4, 0, 50, Gun(0), 4, QStringLiteral("ENTEGRASYON"), QStringLiteral("2"));
  TK_BankaHrkF *F = KartAc(4);
  ASSERT_NE(F, nullptr);
  // KartAc left a new movement open; it is dropped before existing rows are shown, and so adds
  // nothing to the count at the end.
  F->BankaHr_Ds->Cancel();
  const QString Mesaj = QStringLiteral("Bu hareket entegrasyon hareketidir.\r\nLütfen ilgili bölümü kullanınız.");
  const struct {
    qint64 Kod;
    QString Etiket;
  } Durumlar[] = {{11, QStringLiteral("Pos")}, {12, QString()}, {13, QStringLiteral("Nakit")}, {14, QString()}};
  // With yes as the answer, a delete that got as far as its question would go through, so the rows
  // survive only by the refusal.
  Cevap = mrYes;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Kod);
    F->HareketAc(D.Kod);
    ASSERT_FALSE(F->BankaHr_Ds->IsEmpty());
    if (!D.Etiket.isEmpty()) {
      EXPECT_TRUE(F->LabelISLEM_TURU_C->isVisibleTo(F));
      EXPECT_EQ(F->LabelISLEM_TURU_C->Caption(), D.Etiket);
    }
    Mesajlar.clear();
    EXPECT_THROW(F->BankaHr_Ds->Edit(), EAbort);
    EXPECT_EQ(Mesajlar, QStringList{Mesaj});
    Mesajlar.clear();
    Sorular.clear();
    Bas(F->DsDelete);
    EXPECT_EQ(Mesajlar, QStringList{Mesaj});
    // The refusal comes before the confirmation: the user is not asked about a row that cannot be
    // deleted.
    EXPECT_TRUE(Sorular.isEmpty());
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 4);
}

TEST_F(K_BankaHrkKartTesti, TheNewMovementMessageAndTheOpeningKeys) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Banka(3, QStringLiteral("GARANTI"), 5, QStringLiteral("Döviz"));
  Satir(21, 5, 40, 0, Gun(0));
  // Opened on a movement through the handed keys.
  gKartBlKodu = 5;
  gKartBlKodu2 = 21;
  Genel::FormAc(K_BankaHrkF);
  Testing::Settle();
  TK_BankaHrkF *F = K_BankaHrkF;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->FormLoaded);
  // The form clears the key once it has used it; otherwise the next opening would jump to this
  // movement again.
  EXPECT_EQ(gKartBlKodu, 0);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "BLKODU").toLongLong(), 21);
  EXPECT_EQ(F->HesapKodu(), 5);
  // WM_YENIKAYIT with 0 changes nothing.
  PostMessage(F->Handle(), WM_YENIKAYIT, 0);
  Testing::Settle();
  EXPECT_EQ(F->BankaHr_Ds->State(), dsBrowse);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "BLKODU").toLongLong(), 21);
  // With account 4: a new movement of that account.
  PostMessage(F->Handle(), WM_YENIKAYIT, 4);
  Testing::Settle();
  EXPECT_EQ(F->BankaHr_Ds->State(), dsInsert);
  EXPECT_EQ(Deger(F->BankaHr_Ds, "BLHSKODU").toLongLong(), 4);
  // Shown again while inserting, the handed keys are dropped.
  gKartBlKodu = 5;
  gKartBlKodu2 = 21;
  // The form already exists here, so this only shows it again. The unsaved movement has to stay,
  // and the keys are cleared all the same so that they cannot act later.
  Genel::FormAc(K_BankaHrkF);
  Testing::Settle();
  EXPECT_EQ(F->BankaHr_Ds->State(), dsInsert);
  EXPECT_EQ(gKartBlKodu, 0);
  EXPECT_EQ(gKartBlKodu2, 0);
}

TEST_F(K_BankaHrkKartTesti, DeletingOneSideOfATransferDeletesAllItsRows) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Banka(3, QStringLiteral("GARANTI"), 5, QStringLiteral("Döviz"));
  // The shared BLTRSKODU 31 ties the three rows into one transfer: credits of 1000 and 5 on
  // account 4, and a debit of 1000 on account 5. Row 34 lies on account 5 without that link and
  // must survive.
  Satir(31, 4, 0, 1000, Gun(0), 4, QStringLiteral("BLTRSKODU"), QStringLiteral("31"));
  Satir(32, 4, 0, 5, Gun(0), 4, QStringLiteral("BLTRSKODU"), QStringLiteral("31"));
  Satir(33, 5, 1000, 0, Gun(0), 4, QStringLiteral("BLTRSKODU"), QStringLiteral("31"));
  Satir(34, 5, 10, 0, Gun(0));
  gKartBlKodu = 5;
  gKartBlKodu2 = 33;
  Genel::FormAc(K_BankaHrkF);
  Testing::Settle();
  TK_BankaHrkF *F = K_BankaHrkF;
  ASSERT_NE(F, nullptr);
  // One side alone is not edited.
  Mesajlar.clear();
  EXPECT_THROW(F->BankaHr_Ds->Edit(), EAbort);
  EXPECT_EQ(Mesajlar.size(), 1);
  Mesajlar.clear();
  Cevap = mrYes;
  // Deleting row 33 on account 5 also takes rows 31 and 32 of the other account, found by their
  // BLTRSKODU.
  F->BankaHr_Ds->Delete();
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Bankaya bağlı transfer hareketleride silindi.")});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLTRSKODU=31")).toInt(), 0);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR")).toInt(), 1);
  // The whole transfer leaves one log entry, not one for each of its three rows.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG WHERE TABLO='BANKAHR'")).toInt(), 1);
}

TEST_F(K_BankaHrkKartTesti, ARefusedDeleteOfOneSideLeavesEveryRow) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Ticari"));
  Banka(3, QStringLiteral("GARANTI"), 5, QStringLiteral("Döviz"));
  Satir(31, 4, 0, 1000, Gun(0), 4, QStringLiteral("BLTRSKODU"), QStringLiteral("31"));
  Satir(33, 5, 1000, 0, Gun(0), 4, QStringLiteral("BLTRSKODU"), QStringLiteral("31"));
  // Only row 33 refuses its delete. Row 31 could be deleted, so a delete that kept its partial
  // work would leave half a transfer behind.
  Reddet(QStringLiteral("BANKAHR"), QStringLiteral("DELETE"), QStringLiteral("OLD.BLKODU=33"));
  gKartBlKodu = 5;
  gKartBlKodu2 = 33;
  Genel::FormAc(K_BankaHrkF);
  Testing::Settle();
  TK_BankaHrkF *F = K_BankaHrkF;
  ASSERT_NE(F, nullptr);
  Cevap = mrYes;
  EXPECT_ANY_THROW(F->BankaHr_Ds->Delete());
  // Both sides are still there and the log is empty: the rows and the log entry stand or fall
  // together.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM BANKAHR WHERE BLTRSKODU=31")).toInt(), 2);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM DELETE_LOG")).toInt(), 0);
}

} // namespace

// "Sistem Logları" inside the running program: the kinds as texts, the kind and date
// filters, and deleting the listed rows in scripts of 500 statements.
#include "misafira/frontoffice/F_EFaturaLogU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QTest>

namespace {

using OnBuroTest::TOnBuroKartTesti;

// Drives the system log list through its menu row, keys and mouse, and compares what it shows with
// what the EFATURA_LOG table holds. A test first writes its rows with Loglar, then signs in with
// GirisYap and opens the list with Ac, whose F2 reads the rows already stored. The program's
// questions and messages are collected in Sorular and Mesajlar, and Cevap supplies the answer to a
// question. The open list is reached through the global F_EFaturaLogF, which is null again once
// Esc has closed it.
class TEFaturaLogTesti : public TOnBuroKartTesti {
protected:
  void TearDown() override {
    // The list goes before the base fixture is taken down. Where a test has already closed it, the
    // pointer is null and the delete does nothing.
    delete F_EFaturaLogF;
    TOnBuroKartTesti::TearDown();
  }
  // ASayi rows of the kind, from the key AIlk on, one day apart back from 19.12.2026.
  void Loglar(int AIlk, int ASayi, int ATipi) {
    // The loop runs inside the database, so even 1234 rows take one call. MOD(I, 30) folds the
    // dates: I = 0 and I = 30 both give 19.12.2026 and I = 29 gives 20.11.2026.
    Calistir(QStringLiteral("EXECUTE BLOCK (ILK INTEGER = ?, SAYI INTEGER = ?, TIPI INTEGER = ?) AS "
                            "DECLARE I INTEGER = 0; BEGIN WHILE (I < SAYI) DO BEGIN "
                            "INSERT INTO EFATURA_LOG (BLKODU, TARIHI, LOG_TIPI, MODUL, MESAJ) VALUES (:ILK + :I, "
                            "DATEADD(-MOD(:I, 30) DAY TO TIMESTAMP '2026-12-19 10:00:00'), :TIPI, 4, "
                            "'Kayıt ' || (:ILK + :I)); I = I + 1; END END"),
             {AIlk, ASayi, ATipi});
  }
  // The list from its menu row, filtered with F2.
  TF_EFaturaLogF *Ac() {
    AnaF->SistemLoglar1->Click();
    Testing::Settle();
    // Returning null here keeps F2 from being sent to a missing window; the tests check the result
    // with ASSERT_NE before they touch the list.
    if (!F_EFaturaLogF)
      return nullptr;
    QTest::keyClick(F_EFaturaLogF, Qt::Key_F2);
    Testing::Settle();
    return F_EFaturaLogF;
  }
  // Key and kind text of every listed row.
  QStringList Listelenen() {
    QStringList R;
    TDataSet *Q = F_EFaturaLogF->Rapor_Q;
    // DisplayText gives the text shown for the kind instead of the stored number, so key 3 of kind
    // 3 reads "3:Hata". The walk moves the list's own cursor, which is put back on the first row
    // afterwards.
    for (Q->First(); !Q->Eof(); Q->Next())
      R << Q->FieldByName(QStringLiteral("BLKODU"))->AsString() + QLatin1Char(':') +
               Q->FieldByName(QStringLiteral("LOG_TIPI"))->DisplayText();
    Q->First();
    return R;
  }
  // Counts the table whatever the filter is, which tells deleted rows from rows that are merely
  // not listed.
  int Sayi() { return Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG")).toInt(); }
  void Tikla(QWidget *AButon) {
    QTest::mouseClick(AButon, Qt::LeftButton);
    Testing::Settle();
  }
};

} // namespace

TEST_F(TEFaturaLogTesti, KindsShowTheirTextsAndTheKindFilterListsOnlyTheCheckedOnes) {
  Loglar(1, 1, 1);
  Loglar(2, 1, 2);
  Loglar(3, 1, 3);
  Loglar(4, 1, 0);
  Loglar(5, 1, 3);
  // LOG_TIPI is left out, so the kind is null. It must show as blank, just as kind 0 does: "6:"
  // beside "4:".
  Calistir(QStringLiteral("INSERT INTO EFATURA_LOG (BLKODU, TARIHI, MESAJ) VALUES (6, CURRENT_TIMESTAMP, 'boş')"));
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  EXPECT_EQ(F_EFaturaLogF->Caption(), QStringLiteral("Sistem Logları"));
  EXPECT_EQ(Listelenen(), (QStringList{"1:Bilgi", "2:Uyarı", "3:Hata", "4:", "5:Hata", "6:"}));
  EXPECT_EQ(F_EFaturaLogF->StatusBar1->Panels(1)->Text(), QStringLiteral("6"));
  F_EFaturaLogF->resize(900, 500);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F_EFaturaLogF->grab(), QStringLiteral("EFaturaLog_Liste.png")).isEmpty());

  // "Hata" checked in the drop-down of "Tipi".
  TDkFiltreLangEdit *Tipi = F_EFaturaLogF->EditLOG_TIPI;
  QTest::mouseClick(Tipi->Button(), Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([&] { return Tipi->PopupForm()->isVisible(); }));
  TCheckListBox *L = Tipi->CheckList();
  // Index 2 is the third entry, "Hata". The click goes 8 pixels in from the left edge of the entry
  // to hit its check box.
  const QRect R = L->visualItemRect(L->item(2));
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(R.left() + 8, R.center().y()));
  ASSERT_TRUE(Testing::WaitFor([&] { return Tipi->PopupForm()->isActiveWindow(); }));
  QTest::keyClick(L, Qt::Key_Escape);
  ASSERT_TRUE(Testing::WaitFor([&] { return !Tipi->PopupForm()->isVisible(); }));
  EXPECT_EQ(Tipi->text(), QStringLiteral("Hata"));
  Tikla(F_EFaturaLogF->btnFiltrele);
  EXPECT_EQ(Listelenen(), (QStringList{"3:Hata", "5:Hata"}));

  // "Temizle" (F3) empties the filter: every row again.
  QTest::keyClick(F_EFaturaLogF, Qt::Key_F3);
  // The list is read again with the emptied filter; six rows mean that the choice of kind 3 is
  // gone.
  QTest::keyClick(F_EFaturaLogF, Qt::Key_F2);
  Testing::Settle();
  EXPECT_EQ(Listelenen().size(), 6);
}

TEST_F(TEFaturaLogTesti, TheDateFilterBoundsBothEnds) {
  Loglar(1, 30, 1); // 19.12.2026 back to 20.11.2026
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  // Key k lies k - 1 days before 19.12, so key 7 (13.12) and key 11 (9.12) fall just outside the
  // two bounds.
  F_EFaturaLogF->DateTARIHI1->SetDate(EncodeDate(2026, 12, 10));
  F_EFaturaLogF->DateTARIHI2->SetDate(EncodeDate(2026, 12, 12));
  QTest::keyClick(F_EFaturaLogF, Qt::Key_F2);
  Testing::Settle();
  // Keys 8..10 are 12.12 (10:00), 11.12 and 10.12; the end day counts whole.
  EXPECT_EQ(Listelenen(), (QStringList{"8:Bilgi", "9:Bilgi", "10:Bilgi"}));
}

TEST_F(TEFaturaLogTesti, TheListedRowsGoInScriptsOf500) {
  Loglar(1, 1234, 3);
  // Keys 2001 to 2003 stay clear of 1 to 1234, and their different kind lets the filter part them
  // later: 1234 + 3 = 1237.
  Loglar(2001, 3, 1);
  ASSERT_TRUE(GirisYap());
  ASSERT_NE(Ac(), nullptr);
  ASSERT_EQ(F_EFaturaLogF->Rapor_Q->RecordCount(), 1237);

  // No keeps every row.
  Cevap = mrNo;
  Tikla(F_EFaturaLogF->sBitBtnDK1);
  EXPECT_EQ(Sorular, (QStringList{"Listelenmiş tüm kayıtlar silinecektir.\r\nDevam etmek istiyor musunuz?"}));
  EXPECT_EQ(Sayi(), 1237);
  EXPECT_EQ(F_EFaturaLogF->Rapor_Q->RecordCount(), 1237);

  // Only the listed kind 3 rows: 500, 500 and 234 statements.
  F_EFaturaLogF->EditLOG_TIPI->DK_SetCheckedValue(QStringLiteral("3"));
  Tikla(F_EFaturaLogF->btnFiltrele);
  ASSERT_EQ(F_EFaturaLogF->Rapor_Q->RecordCount(), 1234);
  Cevap = mrYes;
  Mesajlar.clear();
  Tikla(F_EFaturaLogF->sBitBtnDK1);
  // One entry for each script of the last deletion, holding its statement count: 500 + 500 + 234 =
  // 1234. Without the short last script 234 rows would stay.
  EXPECT_EQ(F_EFaturaLogF->SonSilmeBetikleri, (QList<int>{500, 500, 234}));
  // The three rows of kind 1 were not listed, so the deletion must leave them alone.
  EXPECT_EQ(Sayi(), 3);
  EXPECT_TRUE(F_EFaturaLogF->Rapor_Q->IsEmpty());
  EXPECT_EQ(Mesajlar, QStringList{"İşlem tamamlandı."});

  // An empty list asks nothing.
  Sorular.clear();
  Mesajlar.clear();
  // The filter still stands on kind 3, so the list is empty although the table holds three rows.
  Tikla(F_EFaturaLogF->sBitBtnDK1);
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_EQ(Mesajlar, QStringList{"Listelenmiş kayıt bulunamadı."});
  EXPECT_EQ(Sayi(), 3);

  // Esc closes the list.
  QTest::keyClick(F_EFaturaLogF, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_EQ(F_EFaturaLogF, nullptr);
}

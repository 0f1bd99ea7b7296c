// The bank balances list inside the running program: the totals of every movement of an open
// demand account (a future one included), its balance, side and usable amount, and the
// subtotals of exactly the listed accounts.
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

namespace {

// Drives the bank balances list through the main menu, keys and buttons, over accounts and
// movements the tests write by SQL, and checks its rows, filters and header. The fixture's helpers
// insert movements, send keys and read amounts. Data has to be in the tables before F2 runs the
// list into Arama_Q, and Alt_T stays empty until the subtotals are asked for, so the tests keep
// that order. The open form is reached through the global F_BankaBakiyeF, which TearDown deletes
// before the base fixture cleans up.
class F_BankaBakiyeTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void TearDown() override {
    // Deleting a null pointer does nothing, so a test that stopped before the list opened ends the
    // same way.
    delete F_BankaBakiyeF;
    BankaKartTest::TBankaKartTesti::TearDown();
  }
  void Hr(qint64 AKod, qint64 AHesap, double ABorc, double AAlacak, int AGun = 0) {
    // The SELECT takes the bank key from the account row, so the account must be written first: an
    // unknown AHesap inserts nothing. AGun moves only the maturity VADESI; the movement date stays
    // today.
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, TUTAR_BORC, TUTAR_ALACAK) "
                            "SELECT ?, BLBNKODU, BLKODU, CURRENT_DATE, ?, ?, ? FROM BANKA_HESAP WHERE BLKODU=?"),
             {AKod, QDate::currentDate().addDays(AGun), ABorc, AAlacak, AHesap});
  }
  static void Tus(QWidget *AOdak, int AKey) {
    // Keyboard focus takes effect only in the active window, and another form may be the active
    // one by now.
    if (QApplication::activeWindow() != AOdak->window()) {
      QApplication::setActiveWindow(AOdak->window());
      Testing::Settle();
    }
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  static double Alan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsFloat(); }
};

// Account 11 carries 300 debit and 1500 credit, account 22 carries 100 debit. The 50 on time
// deposit 12 and the 70 on closed account 21 must not reach a row or a subtotal.
TEST_F(F_BankaBakiyeTesti, OpenDemandAccountsWithAllTheirMovementsAndTheSubtotalsOfTheListedOnes) {
  ASSERT_TRUE(Gir());
  Banka(1, QStringLiteral("GARANTI"), 11, QStringLiteral("Vadesiz TL"), 1000);
  Banka(1, QStringLiteral("GARANTI"), 12, QStringLiteral("Vadeli TL"), 0);
  Banka(2, QStringLiteral("ZIRAAT"), 21, QStringLiteral("Kapanan"), 0);
  Banka(2, QStringLiteral("ZIRAAT"), 22, QStringLiteral("Ana Hesap"), 500);
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET VADELI='1' WHERE BLKODU=12"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET KAPANIS_TARIHI=CURRENT_DATE WHERE BLKODU=21"));
  Hr(1, 11, 300, 0);
  Hr(2, 11, 0, 1000);
  Hr(3, 11, 0, 500, 30); // matures next month: counts here
  Hr(4, 12, 50, 0);
  Hr(5, 21, 70, 0);
  Hr(6, 22, 100, 0);
  AnaF->MenuItem(QStringLiteral("YBankaBakiyelerListesi1"))->Click();
  Testing::Settle();
  TF_BankaBakiyeF *F = F_BankaBakiyeF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ComboVADELI->Text(), QStringLiteral("Vadesiz"));
  Tus(F->EditBLKODU1, Qt::Key_F2);
  // Open demand accounts only.
  QStringList Hesaplar;
  for (F->Arama_Q->First(); !F->Arama_Q->Eof(); F->Arama_Q->Next())
    Hesaplar << F->Arama_Q->FieldByName(QStringLiteral("BLKODUH"))->AsString();
  EXPECT_EQ(Hesaplar, (QStringList{QStringLiteral("11"), QStringLiteral("22")}));
  // The loop above left the dataset at its end, so the row is located again before its fields are
  // read.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODUH"), 11, {}));
  EXPECT_DOUBLE_EQ(Alan(F->Arama_Q, "TOPLAMBORC"), 300);
  EXPECT_DOUBLE_EQ(Alan(F->Arama_Q, "TOPLAMALACAK"), 1500);
  EXPECT_DOUBLE_EQ(Alan(F->Arama_Q, "BAKIYE"), 1200);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Alacak"));
  // Limit plus debit minus credit: 1000 + 300 - 1500 = -200. The usable amount keeps its sign,
  // while BAKIYE is 1200 without one and BTR names the side.
  EXPECT_DOUBLE_EQ(Alan(F->Arama_Q, "KULLANILABILIRLIMIT"), -200);
  // BLKODU is the bank's key here, BLKODUH the account's: 1 and 11.
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  // The subtotals come on "Hesapla": exactly the two listed accounts.
  EXPECT_TRUE(F->Alt_T->IsEmpty());
  QTest::mouseClick(F->BtnHesapla, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(F->Alt_T->RecordCount(), 1);
  // 300 + 100; the time deposit would make it 450, the closed account 470.
  EXPECT_DOUBLE_EQ(Alan(F->Alt_T, "TOPLAMBORC"), 400);
  EXPECT_DOUBLE_EQ(Alan(F->Alt_T, "TOPLAMALACAK"), 1500);
  EXPECT_DOUBLE_EQ(Alan(F->Alt_T, "TOPLAMLIMIT"), 1500);
  // The sum of both rows' usable amounts: -200 for account 11 and 500 + 100 = 600 for account 22.
  EXPECT_DOUBLE_EQ(Alan(F->Alt_T, "KULLANILABILIRBAKIYE"), 400);
  EXPECT_DOUBLE_EQ(Alan(F->Alt_T, "BAKIYE"), 1100);
  EXPECT_EQ(F->Alt_T->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Alacak"));
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("BANKABAKIYEALT")), F->Alt_T);
  F->MDIWindow()->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaBakiye_liste.png")).isEmpty());
  // No rows: no subtotals.
  QTest::keyClicks(F->EditBLKODU1, QStringLiteral("9"));
  // The listed accounts belong to banks 1 and 2, so the 9 typed as key leaves nothing.
  Tus(F->EditBLKODU1, Qt::Key_Return);
  EXPECT_TRUE(F->Arama_Q->IsEmpty());
  QTest::mouseClick(F->BtnHesapla, Qt::LeftButton);
  Testing::Settle();
  // The subtotals row counted earlier must be gone, not kept and not replaced by a row of zeros.
  EXPECT_TRUE(F->Alt_T->IsEmpty());
}

} // namespace

namespace {

TEST_F(F_BankaBakiyeTesti, TheBankCardOpenedFromTheListListsItsOwnAccountOnF9) {
  ASSERT_TRUE(Gir());
  Banka(1, QStringLiteral("GARANTI"), 11, QStringLiteral("Vadesiz TL"), 1000);
  Banka(2, QStringLiteral("ZIRAAT"), 22, QStringLiteral("Ana Hesap"), 500);
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET HESAP_NO='TR22' WHERE BLKODU=22"));
  Hr(1, 22, 100, 0);
  AnaF->MenuItem(QStringLiteral("YBankaBakiyelerListesi1"))->Click();
  Testing::Settle();
  TF_BankaBakiyeF *F = F_BankaBakiyeF;
  ASSERT_NE(F, nullptr);
  Tus(F->EditBLKODU1, Qt::Key_F2);
  // Account 11 has no movement and is listed all the same.
  ASSERT_EQ(F->Arama_Q->RecordCount(), 2);
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODUH"), 22, {}));
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_BankaF, nullptr);
  EXPECT_EQ(K_BankaF->Banka_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 2);
  // F9 in the card's account grid.
  Tus(K_BankaF->findChild<TDKRXDBGrid *>(), Qt::Key_F9);
  // F was taken before the card opened; F9 fills the filters of that same window and runs it,
  // without F2 being pressed.
  EXPECT_EQ(F->EditBANKA_ADI->Text(), QStringLiteral("ZIRAAT"));
  EXPECT_EQ(F->EditHESAP_NO->Text(), QStringLiteral("TR22"));
  ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODUH"))->AsLargeInt(), 22);
  delete K_BankaF;
}

// The header's tool bar is as wide as its buttons and stands clear of the title "Banka
// Bakiyeler Listesi" at the list's size; in a window too narrow for both the title is cut
// short before the buttons instead of lying under them.
TEST_F(F_BankaBakiyeTesti, TheHeaderButtonsStandClearOfTheTitle) {
  ASSERT_TRUE(Gir());
  AnaF->MenuItem(QStringLiteral("YBankaBakiyelerListesi1"))->Click();
  Testing::Settle();
  TF_BankaBakiyeF *F = F_BankaBakiyeF;
  ASSERT_NE(F, nullptr);
  TDKFormHeader *H = F->DKFormHeader1;
  TToolBar *T = F->ToolBar1;
  int Sag = 0, Dugme = 0;
  for (int I = 0; I < T->ButtonCount(); ++I)
    if (T->Buttons(I)->isVisibleTo(T)) {
      // QRect's right() is x + width - 1, so 1 is added to get the edge: a button at 0, 50 wide,
      // gives 49 + 1 = 50.
      Sag = std::max(Sag, T->Buttons(I)->geometry().right() + 1);
      ++Dugme;
    }
  EXPECT_EQ(Dugme, 7);
  EXPECT_EQ(T->width(), Sag) << "no room for buttons that are not there";
  const int BaslikSonu = H->TitlePosition().x() + QFontMetrics(H->TitleFont()).horizontalAdvance(H->Title());
  EXPECT_GT(T->x(), BaslikSonu);
  EXPECT_EQ(H->ShownTitle(), QStringLiteral("Banka Bakiyeler Listesi"));
  EXPECT_FALSE(Testing::SaveScreenshot(H->grab(), QStringLiteral("F_BankaBakiye_baslik.png")).isEmpty());

  F->MDIWindow()->resize(720, 500);
  Testing::Settle();
  const QString Kisa = H->ShownTitle();
  EXPECT_TRUE(Kisa.endsWith(QChar(0x2026))) << Kisa.toStdString();
  // T->x() is read again because the resize may have moved the tool bar; the shortened text is
  // measured in the title's own font.
  EXPECT_LT(H->TitlePosition().x() + QFontMetrics(H->TitleFont()).horizontalAdvance(Kisa), T->x());
  EXPECT_FALSE(Testing::SaveScreenshot(H->grab(), QStringLiteral("F_BankaBakiye_baslik_dar.png")).isEmpty());
}

} // namespace

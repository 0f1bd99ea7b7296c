// The POS plan table: the lines of the POS-enabled open accounts, the commission and the
// remainder of an amount typed in, the POS and bank filters, the maturity difference, the
// choice handed back and the menu item that opens it.
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/accounting/tests/MuhasebeTestDb.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace K_BankaPosHesaplaU;
using MuhasebeTest::TMuhasebeTesti;

namespace {

// Fills bank accounts and their POS plans by SQL, opens the calculator form on them and compares
// the grid's displayed text with amounts worked out by hand. Planlar gives the common data, Ac
// shows the form and Satirlar reads the grid back, so filters, sorting and number formats are
// checked together. The data has to be in place before Ac. DurumAyarla then switches the same open
// form between its modes, and the line chosen is read from the current record of Hesap_T.
class PosHesapTablosu : public TMuhasebeTesti {
protected:
  void SetUp() override {
    TMuhasebeTesti::SetUp();
    Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (1, 'GARANTI')"));
    Calistir(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (2, 'AKBANK')"));
  }
  void TearDown() override {
    delete K_BankaPosHesaplaF;
    TMuhasebeTesti::TearDown();
  }
  // POS_KULLAN is passed as the text "1" or "0". An open account has NULL as its KAPANIS_TARIHI; a
  // closed one gets a date.
  void Hesap(int AKod, int ABanka, const char *ATanimi, const char *APos, bool AKapali) {
    Calistir(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_TURU, POS_KULLAN, KAPANIS_TARIHI) "
                            "VALUES (?, ?, ?, 'TL', ?, ?)"),
             {AKod, ABanka, QString::fromLatin1(ATanimi), QString::fromLatin1(APos),
              AKapali ? QVariant(QDate(2025, 12, 31)) : QVariant()});
  }
  void Plan(int AKod, int ABanka, int AHesap, const char *ATanimi, double AOran, int AGun, int ATaksit) {
    Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI, VADE_GUNU, "
                            "TAKSIT_SAYISI) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {AKod, ABanka, AHesap, QString::fromLatin1(ATanimi), AOran, AGun, ATaksit});
  }
  // Accounts 10 and 11 are open and use POS. Account 12 is closed and 13 has no POS, so their
  // plans KAPALI and POSSUZ must not appear anywhere. TAM has a rate of 100 percent, the edge
  // where the commission takes the whole amount.
  void Planlar() {
    Hesap(10, 1, "Ticari", "1", false);
    Hesap(11, 2, "Pos Hesabi", "1", false);
    Hesap(12, 2, "Eski", "1", true);
    Hesap(13, 1, "Vadeli", "0", false);
    Plan(1, 1, 10, "P3", 2.5, 30, 3);
    Plan(2, 1, 10, "P6", 4, 45, 6);
    Plan(3, 2, 11, "T1", 1.8, 1, 1);
    Plan(4, 2, 12, "KAPALI", 1, 1, 1);
    Plan(5, 1, 13, "POSSUZ", 1, 1, 1);
    Plan(6, 2, 11, "TAM", 100, 1, 1);
  }
  // The table as the menu opens it, shown.
  TK_BankaPosHesaplaF *Ac() {
    // The form is shown without a modal loop here, so that the test can go on driving it. Waiting
    // for the active window matters because the focus checks and typed keys depend on it.
    Genel::FormAcModal(K_BankaPosHesaplaF, false);
    EXPECT_NE(K_BankaPosHesaplaF, nullptr);
    K_BankaPosHesaplaF->show();
    K_BankaPosHesaplaF->activateWindow();
    EXPECT_TRUE(Testing::WaitFor([] { return QApplication::activeWindow() == K_BankaPosHesaplaF; }));
    Testing::Settle();
    return K_BankaPosHesaplaF;
  }
  // The grid's lines as the user sees them: bank, POS, commission, remainder.
  static std::string Metin(const QStringList &AL) { return AL.join(QLatin1Char('\n')).toStdString(); }
  // Reads the display text of the grid's model in its present order, so a filter shows as missing
  // lines and a sort as moved ones. Columns 6 and 7 hold the two calculated amounts, whose meaning
  // and titles change with the mode.
  QStringList Satirlar(TK_BankaPosHesaplaF *F) {
    Testing::Settle();
    QAbstractItemModel *M = F->DKRXDBGrid1->model();
    QStringList L;
    for (int R = 0; R < M->rowCount(); ++R)
      L << QStringLiteral("%1 | %2 | %3 | %4")
               .arg(M->index(R, 0).data().toString(), M->index(R, 1).data().toString(),
                    M->index(R, 6).data().toString(), M->index(R, 7).data().toString());
    return L;
  }
  // The amount typed in as the user does: a click into the editor, the digits, Enter.
  static void Tutar(TK_BankaPosHesaplaF *F, const QString &AText) {
    QTest::mouseClick(F->EditISLEMTUTARI, Qt::LeftButton);
    // Keys go on only once the editor has the focus. A failed wait ends this helper alone, not the
    // test that called it.
    ASSERT_TRUE(Testing::WaitFor([F] { return F->EditISLEMTUTARI->hasFocus(); }));
    QTest::keyClick(F->EditISLEMTUTARI, Qt::Key_Home);
    // Home and then Shift+End select the old amount, so that the typed one replaces it.
    QTest::keyClick(F->EditISLEMTUTARI, Qt::Key_End, Qt::ShiftModifier);
    Testing::TypeText(F->EditISLEMTUTARI, AText);
    QTest::keyClick(F->EditISLEMTUTARI, Qt::Key_Return);
  }
};

TEST_F(PosHesapTablosu, TheCalculatorShowsEachPlansCommissionAndFilters) {
  Planlar();
  TK_BankaPosHesaplaF *F = Ac();
  EXPECT_EQ(F->HesapTipi(), htPosMenu);
  EXPECT_TRUE(F->EditISLEMTUTARI->Enabled());
  // The amount editor has the focus from the start; what is typed there counts.
  EXPECT_TRUE(F->EditISLEMTUTARI->hasFocus());
  Tutar(F, QStringLiteral("1000"));
  // Enter moved on to the POS list.
  EXPECT_EQ(F->ActiveControl(), F->ComboPOSTANIMI);
  EXPECT_EQ(F->ComboPOSTANIMI->Items().ToStringList(),
            (QStringList{QString(), QStringLiteral("P3"), QStringLiteral("P6"), QStringLiteral("T1"), QStringLiteral("TAM")}));
  // The rate is a percentage of the amount: 1000 at 2.5 gives 25 and leaves 975, and at 100 it
  // gives 1000 and leaves 0.
  const QStringList Hepsi{QStringLiteral("GARANTI - Ticari - TL | P3 | 25,00 | 975,00"),
                          QStringLiteral("GARANTI - Ticari - TL | P6 | 40,00 | 960,00"),
                          QStringLiteral("AKBANK - Pos Hesabi - TL | T1 | 18,00 | 982,00"),
                          QStringLiteral("AKBANK - Pos Hesabi - TL | TAM | 1.000,00 | 0,00")};
  EXPECT_EQ(Metin(Satirlar(F)), Metin(Hepsi));
  Testing::SaveScreenshot(F->grab(), QStringLiteral("pos-hesap-tablosu.png"));

  // One POS name shows only its lines; the blank item all again.
  QTest::keyClick(F->ComboPOSTANIMI, Qt::Key_Down);
  EXPECT_EQ(Metin(Satirlar(F)), Metin(QStringList{Hepsi.at(0)}));
  QTest::keyClick(F->ComboPOSTANIMI, Qt::Key_Up);
  EXPECT_EQ(Metin(Satirlar(F)), Metin(Hepsi));

  // The bank filter folds both sides alike.
  QTest::keyClick(F->ComboPOSTANIMI, Qt::Key_Return);
  EXPECT_EQ(F->ActiveControl(), F->EditBANKAADI);
  // Small letters find the name stored in capitals, and part of the line's bank text is enough:
  // "garanti" keeps both lines of "GARANTI - Ticari - TL".
  Testing::TypeText(F->EditBANKAADI, QStringLiteral("garanti"));
  EXPECT_EQ(Metin(Satirlar(F)), Metin(Hepsi.mid(0, 2)));

  // An amount of 0 gives 0 everywhere.
  Tutar(F, QStringLiteral("0"));
  EXPECT_EQ(Metin(Satirlar(F)), Metin({QStringLiteral("GARANTI - Ticari - TL | P3 | 0,00 | 0,00"),
                                       QStringLiteral("GARANTI - Ticari - TL | P6 | 0,00 | 0,00")}));

  // A title click sorts by its column.
  F->EditBANKAADI->SetText(QString());
  Tutar(F, QStringLiteral("1000"));
  QHeaderView *H = F->DKRXDBGrid1->horizontalHeader();
  QTest::mouseClick(H->viewport(), Qt::LeftButton, {}, QPoint(H->sectionViewportPosition(6) + 5, H->height() / 2));
  // The order is by value: 18, 25, 40, 1000. Sorted as text, "1.000,00" would come before "18,00".
  EXPECT_EQ(Metin(Satirlar(F)), Metin((QStringList{Hepsi.at(2), Hepsi.at(0), Hepsi.at(1), Hepsi.at(3)})));
}

TEST_F(PosHesapTablosu, TheMaturityDifferenceAndThePaymentsChoice) {
  Planlar();
  TK_BankaPosHesaplaF *F = Ac();
  F->DurumAyarla(htVadeFarki, 1000);
  // The difference is raised so that the full amount remains after the commission: 1000 / (1 -
  // 0.025) = 1025.64, which is 25.64 more than 1000.
  EXPECT_EQ(Satirlar(F).at(0), QStringLiteral("GARANTI - Ticari - TL | P3 | 25,64 | 1.025,64"));
  // At 100 percent the divisor would be 1 - 1 = 0; such a line shows 0 in both columns instead.
  EXPECT_EQ(Satirlar(F).at(3), QStringLiteral("AKBANK - Pos Hesabi - TL | TAM | 0,00 | 0,00"));
  QAbstractItemModel *M = F->DKRXDBGrid1->model();
  EXPECT_EQ(M->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Satış Vade Oranı"));
  EXPECT_EQ(M->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Vade Farkı"));
  EXPECT_EQ(M->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Toplam Tutar"));
  EXPECT_TRUE(F->DKRXDBGrid1->isColumnHidden(3));
  // A line without a difference is not taken.
  F->Hesap_T->Last();
  QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  EXPECT_EQ(F->ModalResult(), mrNone);

  // A payment: the amount fixed, Enter on a line takes it.
  F->DurumAyarla(htPos, 500);
  EXPECT_FALSE(F->EditISLEMTUTARI->Enabled());
  EXPECT_TRUE(F->BtnIptal->Visible());
  EXPECT_EQ(Satirlar(F).at(0), QStringLiteral("GARANTI - Ticari - TL | P3 | 12,50 | 487,50"));
  F->DKRXDBGrid1->setFocus();
  // After the switch of mode the cursor is on the first line again, not on TAM where Last left it,
  // so one step down reaches P6.
  QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Down);
  QTest::keyClick(F->DKRXDBGrid1, Qt::Key_Return);
  EXPECT_EQ(F->ModalResult(), mrOk);
  EXPECT_EQ(F->Hesap_T->FieldByName(QStringLiteral("POS_TANIMI"))->AsString(), QStringLiteral("P6"));
  // The keys of the bank and the account come with the chosen line; a caller needs no further
  // lookup by name.
  EXPECT_EQ(F->Hesap_T->FieldByName(QStringLiteral("BLBNKODU"))->AsLargeInt(), 1);
  EXPECT_EQ(F->Hesap_T->FieldByName(QStringLiteral("BLBNHSKODU"))->AsLargeInt(), 10);
}

TEST_F(PosHesapTablosu, WithoutAPosAccountTheTableIsEmptyAndOkTakesNothing) {
  Hesap(13, 1, "Vadeli", "0", false);
  Plan(5, 1, 13, "POSSUZ", 1, 1, 1);
  TK_BankaPosHesaplaF *F = Ac();
  F->DurumAyarla(htPos, 500);
  EXPECT_TRUE(Satirlar(F).isEmpty());
  QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  // In this mode an empty table still closes with mrOk, so the result alone does not tell that a
  // line was chosen.
  EXPECT_EQ(F->ModalResult(), mrOk);
  EXPECT_TRUE(F->Hesap_T->IsEmpty());
  // Without a record the key reads as 0, which is how a caller can tell that nothing was taken.
  EXPECT_EQ(F->Hesap_T->FieldByName(QStringLiteral("BLBNKODU"))->AsLargeInt(), 0);
}

TEST_F(PosHesapTablosu, TheBankMenuOpensTheTable) {
  Muhasebe::MuhasebeKaydet();
  // Both registrations come before the main form is built, and the menu item is then expected to
  // have its handler.
  MuhasebeKurallariKaydet(Kurallar);
  std::unique_ptr<TAnaF> A(new TAnaF(nullptr));
  // The global only borrows the form, which A owns until the end of the test.
  AnaF = A.get();
  auto *Item = dynamic_cast<TMenuItem *>(A->FindComponent(QStringLiteral("YPosHesapTablosu1")));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Caption(), QStringLiteral("Pos Hesap Tablosu"));
  EXPECT_EQ(Item->Parent(), A->YBanka1);
  EXPECT_EQ(A->YBanka1->Caption(), QStringLiteral("Banka"));
  ASSERT_TRUE(bool(Item->OnClick));
  // The table opens modally; it is closed with "Kapat".
  bool Goruldu = false;
  // The driver has to exist before the click, because OnClick does not return until the table is
  // closed. It answers false for other windows and while the table is not yet visible, and true
  // once it has pressed the button.
  Testing::TModalDriver Surucu([&](QWidget *W) {
    auto *F = dynamic_cast<TK_BankaPosHesaplaF *>(W);
    if (!F || !F->isVisible())
      return false;
    // Mode and title are noted while the form is open; after OnClick returns there is no form left
    // to ask.
    Goruldu = F->HesapTipi() == htPosMenu && F->windowTitle() == QStringLiteral("Pos Hesap Tablosu");
    QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
    return true;
  });
  Item->OnClick(Item);
  EXPECT_TRUE(Surucu.Acted);
  EXPECT_TRUE(Goruldu);
  // Closing the table also frees it and clears the global pointer.
  EXPECT_EQ(K_BankaPosHesaplaF, nullptr);
  // Cleared before A destroys the main form, so that the global does not point at a dead object
  // during the teardown.
  AnaF = nullptr;
}

} // namespace

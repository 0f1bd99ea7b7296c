// The invoice report: the VAT choice ("Dahil", "Hariç", "Hepsi") with an empty VAT mark read
// as "Hariç" and listed only under "Hepsi", the summary footer over the listed rows, the
// guest search of "Adı Soyadı" and "Rezervasyonu Aç" on a stay key beyond 32 bits.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "misafira/frontoffice/A_MusteriAraU.h"
#include "misafira/frontoffice/F_FaturaRapU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace K_RezKFixture;

// Opens the report through the main form's menu and drives it with real key presses and mouse
// clicks. The helpers activate the window, send input and let events settle, so each check sees
// the finished result.
class F_FaturaRapTesti : public K_RezKartTesti {
protected:
  // The report form goes before the base fixture tears down its own state. Deleting a null pointer
  // does nothing, so a test that stopped before opening the form ends normally too.
  void TearDown() override {
    delete F_FaturaRapF;
    K_RezKartTesti::TearDown();
  }
  // Qt gives a widget keyboard focus only in the active window, so this must come before
  // setFocus().
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // An unknown caption records a failure but does not stop the test, which goes on with the former
  // choice.
  static void RadyoSec(TDkFiltreRadioGroup *R, const QString &AMetin) {
    for (QRadioButton *B : R->findChildren<QRadioButton *>())
      if (B->text() == AMetin) {
        Etkin(B);
        // The click lands near the left edge, on the indicator, because a radio button does not
        // react to clicks on empty space beyond its text.
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
        Testing::Settle();
        return;
      }
    ADD_FAILURE() << "no radio button " << AMetin.toStdString();
  }
  // Walks the dataset to its end, so callers must Locate a row again before reading fields. A
  // closed dataset gives an empty list, just like one without rows.
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
  // ATutar is the net amount and 10 % is added whatever ADahil says: 100 is stored with VAT 10 and
  // total 110. A null QVariant leaves KDVDAHIL empty.
  void Fatura(qint64 AKod, qint64 ARez, const char *ANo, const QVariant &ADahil, double ATutar) {
    Calistir(QStringLiteral("INSERT INTO RZFATURA (BLKODU, BLRZKODU, FATURANO, ADI, SOYADI, MIKTAR, FIYAT, ARATOPLAM, "
                            "KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KDVDAHIL) VALUES (?, ?, ?, 'Ali', 'Veli', 1, ?, ?, 10, ?, ?, ?)"),
             {AKod, ARez, QString::fromLatin1(ANo), ATutar, ATutar, ATutar / 10, ATutar * 1.1, ADahil});
  }
};

} // namespace

TEST_F(F_FaturaRapTesti, TheVatChoiceTheFooterTheGuestSearchAndTheStayOfAWideKey) {
  ASSERT_TRUE(GirisYap());
  // A stay whose key lies beyond the 32-bit range.
  Calistir(QStringLiteral("SET GENERATOR REZERVASYON_GEN TO 4294967300"));
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Rez = Kayit(0, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDateTime(QDate(2026, 3, 12), QTime(12, 0)),
                           {{Ali, Oda101, 1, 1}}, 500);
  // The generator stood at 4294967300, which is 2^32 + 4, so the next key is 2^32 + 5. Cut to 32
  // bits it would read 5.
  ASSERT_EQ(Rez, (qint64(1) << 32) + 5);
  Fatura(1, Rez, "A-1", 1, 100);
  Fatura(2, Rez, "B-2", 0, 200);
  Fatura(3, Rez, "C-3", QVariant(), 400);

  AnaF->MenuItem(QStringLiteral("YFaturaRaporu1"))->Click();
  Testing::Settle();
  TF_FaturaRapF *F = F_FaturaRapF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->RadioKDV->ItemIndex(), 2);
  auto *Ac = dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("ToolButtonKartiniAc")));
  ASSERT_NE(Ac, nullptr);
  EXPECT_EQ(Ac->Caption(), QStringLiteral("Rezervasyonu Aç"));
  // "Hepsi" must stay last: the row lookup and the footer sums after the loop need all three
  // invoices listed.
  struct TDurum {
    const char *Secim;
    QStringList Satirlar;
  } Durumlar[] = {
      {"Dahil", {QStringLiteral("A-1")}},
      {"Hariç", {QStringLiteral("B-2")}},
      {"Hepsi", {QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3")}},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Secim);
    RadyoSec(F->RadioKDV, QString::fromUtf8(D.Secim));
    Tus(F->EditFATURANO, Qt::Key_F2);
    QStringList L = Satirlar(F->Arama_Q, "FATURANO");
    // Sorted because the check is about which invoices are listed, not their order.
    L.sort();
    EXPECT_EQ(L, D.Satirlar);
  }
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 3));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("KDVDAHIL_STR"))->AsString(), QStringLiteral("Hariç"));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("ADISOYADI"))->AsString(), QStringLiteral("Ali Veli"));

  // The footer starts off; switched on it sums the listed rows.
  EXPECT_FALSE(F->DKRXDBGrid1->Dk_SummaryFooter());
  F->DKRXDBGrid1->SetDk_SummaryFooter(true);
  Testing::Settle();
  // 110 + 220 + 440; the tolerance absorbs the rounding of the multiplication by 1.1.
  EXPECT_NEAR(F->DKRXDBGrid1->GetSummaryFooterValue(QStringLiteral("TOPLAMTUTAR")), 770, 1e-9);
  EXPECT_NEAR(F->DKRXDBGrid1->GetSummaryFooterValue(QStringLiteral("MIKTAR")), 3, 1e-9);
  RadyoSec(F->RadioKDV, QStringLiteral("Hariç"));
  Tus(F->EditFATURANO, Qt::Key_F2);
  // Only B-2 counts. C-3 shows "Hariç" too, but including it would give 660.
  EXPECT_NEAR(F->DKRXDBGrid1->GetSummaryFooterValue(QStringLiteral("TOPLAMTUTAR")), 220, 1e-9);
  F->resize(1100, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("F_FaturaRaporu.png")).isEmpty());

  // A click on "Adı Soyadı" opens the guest search; closed without a choice the edit stays.
  F->EditADISOYADI->SetText(QStringLiteral("Ece"));
  bool Arandi = false;
  // Registered before the click, so the handler is ready when the search window opens.
  Testing::WhenModal<TA_MusteriAraF>([&](TA_MusteriAraF *A) {
    Arandi = true;
    QTest::keyClick(A, Qt::Key_Escape);
  });
  Etkin(F->EditADISOYADI);
  QTest::mouseClick(F->EditADISOYADI, Qt::LeftButton);
  // Both conditions are needed: the pointer is also null before the window opens, and Arandi is
  // already set while it is still closing.
  EXPECT_TRUE(Testing::WaitFor([&] { return Arandi && !A_MusteriAraF; }, 5000));
  EXPECT_EQ(F->EditADISOYADI->Text(), QStringLiteral("Ece"));
  // The name typed instead: "Ece" lists nothing, "Veli" every invoice of Ali Veli.
  Tus(F->EditADISOYADI, Qt::Key_F2);
  EXPECT_TRUE(Satirlar(F->Arama_Q, "FATURANO").isEmpty());
  // Selecting the old text makes the typing replace it; otherwise "Veli" would be added to "Ece".
  F->EditADISOYADI->selectAll();
  QTest::keyClicks(F->EditADISOYADI, QStringLiteral("Veli"));
  // "Hariç" is still chosen from the footer check and would leave one row instead of three.
  RadyoSec(F->RadioKDV, QStringLiteral("Hepsi"));
  Tus(F->EditADISOYADI, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "FATURANO").size(), 3);

  // F5 opens the stay of the selected invoice with its whole key.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 2));
  Tus(F->DKRXDBGrid1, Qt::Key_F5);
  ASSERT_NE(K_RezKF, nullptr);
  EXPECT_EQ(K_RezKF->Rez_Ds->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), Rez);
}

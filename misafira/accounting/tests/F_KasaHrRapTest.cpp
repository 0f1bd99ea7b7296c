// The cash movement report inside the running program: the carry-over from before the
// period and the totals row, the income-only view, the daily report of the menu (the last
// minute of the day included) and the cash card opened from a row.
#include "misafira/accounting/F_KasaHrRapU.h"
#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the cash movement report the way a user does and checks the data sets behind it. Each
// test writes KASAHR rows straight into the database with Kh, opens the report from the main menu
// with Ac, sets the filters by mouse and keys, and runs the search. The results are then read from
// Arama_Q (the listed rows), MDevir (the carry-over) and MAlt (the totals). Row dates are offsets
// from the current day, so the expected periods follow the day of the run.
class F_KasaHrRapTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // The accounting registration comes before the base set-up, and TearDown passes nullptr to the
  // rules only after the base tear-down, so the registration covers the fixture's whole run.
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  // The forms go before the base fixture is torn down. Deleting a null pointer does nothing, so a
  // test that never opened the cash card needs no check.
  void TearDown() override {
    delete F_KasaHrRapF;
    delete K_KasaHrF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  // A cash row ADays from today at ASaat.
  void Kh(qint64 AKod, int AGun, double AGelir, double AGider, const QTime &ASaat = QTime(10, 0),
          const QString &AEntegrasyon = QString()) {
    // An empty AEntegrasyon is stored as NULL, not as an empty text. The document number follows
    // the key: key 3 gives "K3". The change date is not set here.
    Calistir(QStringLiteral("INSERT INTO KASAHR (BLKODU, TARIHI, SAATI, GLTUT, GDTUT, ENTEGRASYON, EVRAK_NO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {AKod, QDate::currentDate().addDays(AGun), ASaat, AGelir, AGider,
              AEntegrasyon.isEmpty() ? QVariant() : QVariant(AEntegrasyon), QStringLiteral("K%1").arg(AKod)});
  }
  TF_KasaHrRapF *Ac(const char *AItem = "YKasaHareketRaporu1") {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    return F_KasaHrRapF;
  }
  // Focus and key presses need an active window, so the control's window is activated first;
  // events are settled only when the window really changes.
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
  // Types a date (today + AGun) into a date box from its start.
  static void Tarih(QWidget *AEdit, int AGun) {
    Etkin(AEdit);
    AEdit->setFocus();
    // Home puts the cursor on the first digit, so the eight digits fill the box from the day
    // onwards; 5 March 2024 is typed as 05032024.
    QTest::keyClick(AEdit, Qt::Key_Home);
    QTest::keyClicks(AEdit, QDate::currentDate().addDays(AGun).toString(QStringLiteral("ddMMyyyy")));
    Testing::Settle();
  }
  static double Alan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsFloat(); }
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    if (!D->Active())
      return L;
    // The walk leaves the data set at its end, so a caller that needs a certain row must locate it
    // afterwards.
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
};

TEST_F(F_KasaHrRapTesti, TheCarryOverAndThePeriodMakeTheCashBalance) {
  ASSERT_TRUE(GirisYap());
  TF_KasaHrRapF *F = Ac();
  ASSERT_NE(F, nullptr);
  // The balance is the carry-over plus income minus expense. In the second case 800 - 300 carries
  // over 500, and 500 + 100 - 400 gives 200. Both cases without period rows expect an empty BTR,
  // although their balances are 500 and -150.
  const struct {
    const char *Ad;
    QList<QPair<double, double>> Once, Donem; // before the period, in it
    double Devir, Gelir, Gider, Bakiye;
    const char *Btr;
  } Durumlar[] = {
      {"carry-over only", {{800, 0}, {0, 300}}, {}, 500, 0, 0, 500, ""},
      {"carry-over and period", {{800, 0}, {0, 300}}, {{100, 0}, {0, 400}}, 500, 100, 400, 200, "Alacak"},
      {"expense before the period", {{100, 0}, {0, 250}}, {}, -150, 0, 0, -150, ""},
  };
  Tarih(F->DateTARIH1, 0);
  Tarih(F->DateTARIH2, 0);
  Etkin(F->CheckDEVIR);
  QTest::mouseClick(F->CheckDEVIR, Qt::LeftButton);
  ASSERT_TRUE(F->CheckDEVIR->Checked());
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The form and its filters stay as they are between the cases, so only the table is emptied;
    // keys can then start at 1 again.
    Calistir(QStringLiteral("DELETE FROM KASAHR"));
    qint64 K = 1;
    for (const auto &[G, C] : D.Once)
      Kh(K++, -3, G, C);
    for (const auto &[G, C] : D.Donem)
      Kh(K++, 0, G, C);
    Tus(F->EditEVRAK_NO1, Qt::Key_F2);
    // Rows from before the period count in the carry-over but are not listed, so the totals row
    // must exist even when the list is empty.
    EXPECT_EQ(F->Arama_Q->RecordCount(), D.Donem.size());
    ASSERT_EQ(F->MAlt->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Alan(F->MAlt, "DEVIR"), D.Devir);
    EXPECT_DOUBLE_EQ(Alan(F->MAlt, "GELIR"), D.Gelir);
    EXPECT_DOUBLE_EQ(Alan(F->MAlt, "GIDER"), D.Gider);
    EXPECT_DOUBLE_EQ(Alan(F->MAlt, "BAKIYE"), D.Bakiye);
    EXPECT_EQ(F->MAlt->FieldByName(QStringLiteral("BTR"))->AsString(), QString::fromUtf8(D.Btr));
    EXPECT_TRUE(F->DKRXDBGridUst->isVisible());
    EXPECT_DOUBLE_EQ(Alan(F->MDevir, "BAKIYE"), D.Devir);
    EXPECT_FALSE(F->LabelTARIH->Caption().isEmpty());
  }
  // The reports must get the form's own data sets, hence the comparison of pointers.
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("KASAHRALT")), F->MAlt);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("KASAHRUST")), F->MDevir);
  F->MDIWindow()->resize(1100, 700);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_KasaHrRap_devir.png")).isEmpty());
}

TEST_F(F_KasaHrRapTesti, IncomeOnlyKeepsBothSidesInTheCarryOverAndNoStartDateMeansNoCarryOver) {
  ASSERT_TRUE(GirisYap());
  Kh(1, -3, 800, 0);
  Kh(2, -3, 0, 300);
  Kh(3, 0, 100, 0);
  Kh(4, 0, 0, 40);
  // Only the two rows of today get a change date. If that filter also reached the carry-over, rows
  // 1 and 2 would be lost from it.
  Calistir(QStringLiteral("UPDATE KASAHR SET DEGISTIRME_TARIHI=CURRENT_DATE WHERE BLKODU IN (3, 4)"));
  TF_KasaHrRapF *F = Ac();
  ASSERT_NE(F, nullptr);
  Tarih(F->DateTARIH1, 0);
  Etkin(F->CheckDEVIR);
  QTest::mouseClick(F->CheckDEVIR, Qt::LeftButton);
  QTest::mouseClick(F->RadioHESAP->Buttons(0), Qt::LeftButton);
  ASSERT_EQ(F->RadioHESAP->ItemIndex(), 0);
  // A change-date filter bounds the list, not the carry-over.
  Tarih(F->DateDEGS1, 0);
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU"), QStringList{QStringLiteral("3")});
  // The income-only choice drops row 4 from the list and the totals, yet the carry-over keeps its
  // expense: 800 - 300 = 500, and 500 + 100 - 0 = 600.
  EXPECT_DOUBLE_EQ(Alan(F->MDevir, "GELIR"), 800);
  EXPECT_DOUBLE_EQ(Alan(F->MDevir, "GIDER"), 300);
  EXPECT_DOUBLE_EQ(Alan(F->MAlt, "DEVIR"), 500);
  EXPECT_DOUBLE_EQ(Alan(F->MAlt, "GELIR"), 100);
  EXPECT_DOUBLE_EQ(Alan(F->MAlt, "GIDER"), 0);
  EXPECT_DOUBLE_EQ(Alan(F->MAlt, "BAKIYE"), 600);
  // Without a start date: no carry-over.
  Tus(F->EditEVRAK_NO1, Qt::Key_F3);
  // F3 empties the filters and F2 searches again; four rows show that the dates and the
  // income-only choice are both gone.
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_EQ(F->Arama_Q->RecordCount(), 4);
  EXPECT_FALSE(F->DKRXDBGridUst->isVisible());
  EXPECT_TRUE(F->MDevir->IsEmpty());
  EXPECT_DOUBLE_EQ(Alan(F->MAlt, "DEVIR"), 0);
}

TEST_F(F_KasaHrRapTesti, TheDailyReportListsTheLastMinuteOfTodayAndATransferRowOpensTheTransferCard) {
  ASSERT_TRUE(GirisYap());
  // Rows 1 and 4 lie just outside today on either side, rows 2 and 3 just inside it.
  Kh(1, -1, 10, 0, QTime(23, 59, 30));
  Kh(2, 0, 20, 0, QTime(0, 0));
  Kh(3, 0, 0, 30, QTime(23, 59, 30), QStringLiteral("BANKAHR"));
  Kh(4, 1, 40, 0, QTime(0, 0));
  TF_KasaHrRapF *F = Ac("YGunlukKasaRaporu1");
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->TimeTARIH1->Text(), QStringLiteral("00:00"));
  // The box shows minutes only, yet row 3 at 23:59:30 must be listed, so the upper limit has to
  // take in the whole last minute.
  EXPECT_EQ(F->TimeTARIH2->Text(), QStringLiteral("23:59"));
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU"), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_EQ(Satirlar(F->Arama_Q, "ENTEGRASYON_STR").value(1), QStringLiteral("< Banka Hareket Entegrasyonu >"));
  // The bank-cash transfer row: the cash card in transfer mode on it.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 3, {}));
  // F8 opens the card for the current row, so the row has to be located first.
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_KasaHrF, nullptr);
  EXPECT_TRUE(K_KasaHrF->TransferModunda());
  EXPECT_EQ(K_KasaHrF->KasaHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 3);
}

} // namespace

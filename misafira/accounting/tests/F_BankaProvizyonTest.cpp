// The POS and provision report inside the running program: the POS collections of open and
// closed accounts with their net amount, commission and gross amount, its filters, the one
// totals row over accounts of several types, and a POS receipt saved as the movement card
// saves it, seen here and in the bank balances list.
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaProvizyonU.h"
#include "misafira/accounting/tests/BankaKartFixture.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// Checks the POS and provision report over collections written straight into BANKAHR, and over one
// that the data module's posting creates from a receipt. The helpers insert a collection, open the
// report from the menu, type into its filters and read back the listed keys and amounts. Each
// change of a filter needs a new run, by F2 or Return, before Arama_Q is read; the totals in
// AltTop_T are a separate step on Ctrl+F2. TearDown deletes both forms these tests can open before
// the base fixture cleans up.
class F_BankaProvizyonTesti : public BankaKartTest::TBankaKartTesti {
protected:
  void TearDown() override {
    delete F_BankaProvizyonF;
    delete F_BankaBakiyeF;
    BankaKartTest::TBankaKartTesti::TearDown();
  }
  // A POS collection as the posting rules write it: net, commission, gross.
  void Pos(qint64 AKod, qint64 AHesap, double ANet, double AProvizyon, double AIslem, int ATur = 8) {
    // The three amounts are stored as given, nothing is calculated, so the caller keeps net +
    // commission = gross. ATur is the last argument but the second value bound. An account that
    // does not exist inserts no row, as the bank key comes from its record.
    Calistir(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, ISLEM_TURU, TUTAR_BORC, "
                            "PROVIZYON_TUTARI, ISLEM_TUTARI, POS_TANIMI, KARTTIPI, BLCRKODU) "
                            "SELECT ?, BLBNKODU, BLKODU, CURRENT_DATE, CURRENT_DATE + 3, ?, ?, ?, ?, 'P1', 0, 7 "
                            "FROM BANKA_HESAP WHERE BLKODU=?"),
             {AKod, ATur, ANet, AProvizyon, AIslem, AHesap});
  }
  // Returns the global as the click left it, so callers check it for null before use.
  static TF_BankaProvizyonF *Ac() {
    AnaF->MenuItem(QStringLiteral("YPosveProvizyonRaporu1"))->Click();
    Testing::Settle();
    return F_BankaProvizyonF;
  }
  static void Etkin(QWidget *AOdak) {
    if (QApplication::activeWindow() != AOdak->window()) {
      QApplication::setActiveWindow(AOdak->window());
      Testing::Settle();
    }
    AOdak->setFocus();
  }
  static void Tus(QWidget *AOdak, int AKey, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
    Etkin(AOdak);
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey), AMod);
    Testing::Settle();
  }
  // Ctrl+A selects what the box holds, so the typed text replaces it; without that, the second
  // range would be typed into the first one's digits.
  static void Yaz(QWidget *AKutu, const QString &AMetin) {
    Etkin(AKutu);
    QTest::keyClick(AKutu, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(AKutu, AMetin);
    Testing::Settle();
  }
  // Keys come back in list order, so comparing them checks the sorting too. The dataset ends on
  // its first row: a test that needs another row has to Locate it afterwards.
  static QStringList Kodlar(TDataSet *D) {
    QStringList L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QStringLiteral("BLKODU"))->AsString();
    D->First();
    return L;
  }
  static double Sayi(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A))->AsFloat(); }
};

// Collections 1, 2 and 4 have the net amounts 970, 500 and 200, and only the first has a
// commission, 30. They lie on a TL, a USD and a closed TL account, so the filters and the single
// totals row each have something to tell apart.
TEST_F(F_BankaProvizyonTesti, PosCollectionsWithTheirCommissionFiltersAndOneTotalsRow) {
  ASSERT_TRUE(Gir());
  Banka(1, QStringLiteral("GARANTI"), 11, QStringLiteral("Vadesiz TL"));
  Banka(1, QStringLiteral("GARANTI"), 12, QStringLiteral("Vadeli USD"));
  Banka(2, QStringLiteral("ZIRAAT"), 21, QStringLiteral("Kapanan"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET VADELI='1', HESAP_TURU='USD' WHERE BLKODU=12"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET HESAP_TURU='TL' WHERE BLKODU IN (11, 21)"));
  Calistir(QStringLiteral("UPDATE BANKA_HESAP SET KAPANIS_TARIHI=CURRENT_DATE WHERE BLKODU=21"));
  Pos(1, 11, 970, 30, 1000);
  Pos(2, 12, 500, 0, 500);
  Pos(3, 11, 400, 0, 400, 4); // a "Dekont": not a POS collection
  Pos(4, 21, 200, 0, 200);    // a closed account's: listed here
  TF_BankaProvizyonF *F = Ac();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->RadioPROVIZYON->ItemIndex(), 2);
  Tus(F->EditBLKODU1, Qt::Key_F2);
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "2", "4"}));
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 1, {}));
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "TUTARI_C"), 970);
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "PROVIZYON_TUTARI_C"), 30);
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "ISLEM_TUTARI_C"), 1000);
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("TANIMI"))->AsString(), QStringLiteral("Vadesiz TL"));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BANKA_ADI"))->AsString(), QStringLiteral("GARANTI"));
  // Every cell on #AEFFD7 (TColor is BGR).
  TFont Yazi;
  // Starts from a different colour, so a handler that leaves the background alone fails the check.
  TColor Zemin = clWindow;
  F->DKRXDBGrid1->OnGetCellParams(F->DKRXDBGrid1, F->Arama_Q->FieldByName(QStringLiteral("TUTARI_C")), Yazi, Zemin,
                                  false);
  EXPECT_EQ(Zemin, TColor(0x00D7FFAE));
  // One totals row over the demand and the time-deposit accounts.
  Tus(F->DKRXDBGrid1, Qt::Key_F2, Qt::ControlModifier);
  ASSERT_EQ(F->AltTop_T->RecordCount(), 1);
  // 970 + 500 + 200, TL and USD added as plain numbers. The 400 of the "Dekont" would make it
  // 2070.
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "TUTARI_T"), 1670);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "PROVIZYON_T"), 30);
  EXPECT_DOUBLE_EQ(Sayi(F->AltTop_T, "ISLEM_TUTARI_T"), 1700);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("BANKAPROVIZYON")), F->Arama_Q);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("PROVIZYONALT")), F->AltTop_T);
  F->MDIWindow()->resize(1200, 620);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaProvizyon_liste.png")).isEmpty());
  // "Provizyon Kesintisi".
  const struct {
    // Index of the radio button: 0 lists rows with a commission, 1 those without, 2 both.
    int Secim;
    QStringList Kodlar;
  } Kesintiler[] = {{1, {"2", "4"}}, {0, {"1"}}, {2, {"1", "2", "4"}}};
  // The last pass selects 2 again, so the range checks below start with no commission filter.
  for (const auto &K : Kesintiler) {
    F->RadioPROVIZYON->SetItemIndex(K.Secim);
    Tus(F->EditBLKODU1, Qt::Key_F2);
    EXPECT_EQ(Kodlar(F->Arama_Q), K.Kodlar) << K.Secim;
    // The first pass has the totals row from above to drop; a new run must not leave old totals
    // under a different list.
    EXPECT_TRUE(F->AltTop_T->IsEmpty());
  }
  // "İşlem Tutarı" is on the net amount: 960-980 finds the gross 1000, 990-1010 not.
  F->PageControl1->SetActivePage(F->TabARALIK);
  Testing::Settle();
  const struct {
    const char *Alt, *Ust;
    QStringList Kodlar;
  } Araliklar[] = {{"960", "980", {"1"}}, {"990", "1010", {}}};
  // Row 1 is 970 net and 1000 gross, so the second range would find it if the gross amount were
  // compared. The 500 and 200 of the other rows lie outside both ranges.
  for (const auto &A : Araliklar) {
    Yaz(F->CalcTUTAR1, QString::fromLatin1(A.Alt));
    Yaz(F->CalcTUTAR2, QString::fromLatin1(A.Ust));
    Tus(F->CalcTUTAR2, Qt::Key_Return);
    EXPECT_EQ(Kodlar(F->Arama_Q), A.Kodlar) << A.Alt;
  }
  // Clearing: "Hepsi" again, the ranges empty.
  Tus(F->CalcTUTAR2, Qt::Key_F3);
  EXPECT_EQ(F->RadioPROVIZYON->ItemIndex(), 2);
  Tus(F->CalcTUTAR2, Qt::Key_F2);
  // All three rows return only if F3 emptied the range boxes, which last held 990 and 1010.
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "2", "4"}));
  // "Banka bul" (F5): the chosen account's bank filters.
  HesapSecilecek(12);
  Tus(F->EditBLKODU1, Qt::Key_F5);
  EXPECT_EQ(F->EditBANKA_ADI->Text(), QStringLiteral("GARANTI"));
  EXPECT_EQ(F->EditSUBESI->Text(), QStringLiteral("Merkez"));
  Tus(F->EditBLKODU1, Qt::Key_F2);
  // The filters name the bank, not the chosen account 12: row 1 of account 11 stays, and only
  // ZIRAAT's row 4 drops out.
  EXPECT_EQ(Kodlar(F->Arama_Q), (QStringList{"1", "2"}));
  F->PageControl1->SetActivePage(F->TabARALIK);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_BankaProvizyon_aralik.png")).isEmpty());
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("2"));
  // Esc closes and frees it.
  QPointer<TF_BankaProvizyonF> Acik(F);
  Tus(F->DKRXDBGrid1, Qt::Key_Escape);
  // Qt carries out a deleteLater only when the event loop gets to it, so the pending deletions are
  // delivered here before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Acik.isNull());
  // The global must be null as well, or TearDown would delete the form a second time.
  EXPECT_EQ(F_BankaProvizyonF, nullptr);
}

// No BANKAHR row is inserted by hand here: the movement both lists show has to come from posting
// the receipt. At 2.5 % the 1000 splits into 25 commission and 975 net.
TEST_F(F_BankaProvizyonTesti, APosReceiptOfTheMovementCardInThisReportAndInTheBalancesList) {
  ASSERT_TRUE(Gir());
  Banka(3, QStringLiteral("GARANTI"), 4, QStringLiteral("Vadesiz TL"));
  Calistir(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADE_GUNU, VADEORANI) "
                          "VALUES (1, 3, 4, 'P3', 1, 2.5)"));
  // A payment of 1000 by POS at 2.5 %, saved through the data module's posting dataset.
  TDkAdQuery *Q = D_Genel->CariHrEnt_Ds;
  Q->Close();
  // The parameter is set while the dataset is closed, so that Open runs with it.
  Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
  Q->Open();
  Q->Append();
  const auto Alan = [Q](const char *A, const QVariant &V) { Q->FieldByName(QString::fromLatin1(A))->SetValue(V); };
  Alan("BLCRKODU", 7);
  Alan("ISLEM_TURU", 8);
  Alan("ALACAK", 1000);
  Alan("BLBNKODU", 3);
  Alan("BLBNHSKODU", 4);
  // Matches the TANIMI of the POS record inserted above, as the two keys before it match its bank
  // 3 and account 4.
  Alan("POS_DETAY", QStringLiteral("P3"));
  Alan("KAYIT_TARIHI", QDate::currentDate());
  Q->Post();
  Q->Close();
  TF_BankaProvizyonF *F = Ac();
  ASSERT_NE(F, nullptr);
  Tus(F->EditBLKODU1, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "TUTARI_C"), 975);
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "PROVIZYON_TUTARI_C"), 25);
  EXPECT_DOUBLE_EQ(Sayi(F->Arama_Q, "ISLEM_TUTARI_C"), 1000);
  AnaF->MenuItem(QStringLiteral("YBankaBakiyelerListesi1"))->Click();
  Testing::Settle();
  ASSERT_NE(F_BankaBakiyeF, nullptr);
  Tus(F_BankaBakiyeF->EditBLKODU1, Qt::Key_F2);
  ASSERT_TRUE(F_BankaBakiyeF->Arama_Q->Locate(QStringLiteral("BLKODUH"), 4, {}));
  // The bank is debited with the net 975, not the 1000 credited to the current account.
  EXPECT_DOUBLE_EQ(Sayi(F_BankaBakiyeF->Arama_Q, "TOPLAMBORC"), 975);
}

} // namespace

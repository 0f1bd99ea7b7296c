// The two movement lists inside the running program: the movements with their accounts
// (kept when the account is gone), the kind texts, the payment report's kinds and its totals
// per kind, the time bounds that replace every other filter, "Kartını Aç" on the movement or
// the payment card, and the report data names.
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/accounting/F_KasaHrU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_RezKFixture.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace K_RezKFixture;

// Drives both lists as a user would, with menu clicks, keys and typed text, over rows put straight
// into the database. A test signs in, inserts accounts and movements with Cari and Hr, opens a
// form with ListeAc and presses F2 or Enter through Tus to run the filter. The results are read
// from the form's own datasets with Satirlar, not from the painted grid. The forms sit in global
// pointers that the tests and TearDown share, so a form deleted inside a test must leave its
// pointer null.
class F_CariHrListeTesti : public K_RezKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    K_RezKartTesti::SetUp();
  }
  void TearDown() override {
    // Deleting a null pointer does nothing, so a test need not have opened all four forms. The
    // forms go before the base fixture takes down what they were opened in.
    delete F_CariHrF;
    delete F_KasaHrF;
    delete K_CariHrF;
    delete K_OdemeF;
    K_RezKartTesti::TearDown();
    // The null comes after the base tear-down, so that no accounting rules stay set for the next
    // test of the same process.
    MuhasebeKurallariKaydet(nullptr);
  }
  // The code is the bare key after "CR", so account 1 is "CR1". The surname is fixed, which is why
  // the full name of "Ali" reads "Ali Bey" in the checks.
  void Cari(qint64 AKod, const QString &AAdi) {
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, FLAG) VALUES (?, ?, ?, 'Bey', ?, 0)"),
             {AKod, QStringLiteral("CR%1").arg(AKod), AAdi, AAdi + QStringLiteral(" Ltd.")});
  }
  // A movement of today at ASaat (or none), of kind ATur.
  void Hr(qint64 AKod, qint64 ACari, int ATur, double ABorc, double AAlacak, const QString &AEvrak = QString(),
          const QVariant &ASaat = QVariant(), const QVariant &ARez = QVariant()) {
    // The account key is inserted as given, even when CARI has no such row; the deleted account
    // test relies on this. The date is the database's own, so the rows belong to the day of the
    // run.
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, BLRZNO, KAYIT_TARIHI, KAYIT_SAATI, EVRAK_NO, BORC, "
                            "ALACAK, ISLEM_TURU) VALUES (?, ?, ?, CURRENT_DATE, ?, ?, ?, ?, ?)"),
             {AKod, ACari, ARez, ASaat, AEvrak, ABorc, AAlacak, ATur});
  }
  // AForm is a reference to the form's global pointer, because the menu click is what fills it.
  // Reading it after Settle gives the opened form, or null when nothing opened, so callers assert
  // on the result.
  template <class T> T *ListeAc(const char *AItem, T *&AForm) {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    return AForm;
  }
  // A widget gets keyboard focus only in the active window, so the window is activated before any
  // key is sent. Nothing happens when it already is the active one.
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  // Settle at the end lets the work started by the key finish, so the caller can read the datasets
  // on its next line.
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // Typing alone does not filter; a Tus must follow. The box is not emptied first, so a test that
  // types into it twice presses F3 in between.
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    Etkin(AEdit);
    QTest::mouseClick(AEdit, Qt::LeftButton);
    Testing::Settle();
    QTest::keyClicks(AEdit, AMetin);
  }
  // A closed dataset gives an empty list, the same as an open one without rows. The walk leaves
  // the dataset at its end, so a test that needs a certain row afterwards has to locate it.
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
  // The item is found by its text, so the checks do not hang on the combo's order. The assertion
  // leaves only this helper: the test is marked failed but carries on.
  static void Sec(TDkFiltreComboBox *C, const QString &AItem) {
    const int I = C->Items().IndexOf(AItem);
    ASSERT_GE(I, 0) << AItem.toStdString();
    C->SetItemIndex(I);
  }
  // The fixed size keeps the pictures comparable from run to run, and Settle lets the layout
  // follow before the grab.
  static void Kaydet(QWidget *W, const char *ADosya) {
    W->resize(1100, 700);
    Testing::Settle();
    EXPECT_FALSE(Testing::SaveScreenshot(W->grab(), QString::fromLatin1(ADosya)).isEmpty());
  }
};

TEST_F(F_CariHrListeTesti, TheMovementListKeepsAMovementOfADeletedAccountNamesTheKindsAndTotalsThem) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"));
  Hr(11, 1, 1, 100, 0, QStringLiteral("A1"));
  Hr(12, 1, 6, 0, 30, QStringLiteral("A2"));
  Hr(13, 77, 0, 0, 20, QStringLiteral("A3")); // account 77 is gone
  TF_CariHrF *F = ListeAc("YCariHareketListesi1", F_CariHrF);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ClassName(), QStringLiteral("TF_CariHrF"));
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabHAREKET);
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  // BLKODU_1 is the movement's key in the joined rows. Movement 13 is listed although account 77
  // has no row in CARI.
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
  // The texts follow the row order: kind 1 is "Nakit", 6 is "Rehin Hareketi" and 0 is "Fatura".
  EXPECT_EQ(Satirlar(F->Arama_Q, "ISLEM_TURU_C"),
            (QStringList{QStringLiteral("Nakit"), QStringLiteral("Rehin Hareketi"), QStringLiteral("Fatura")}));
  // The movement without an account keeps its row and shows an empty code.
  EXPECT_EQ(Satirlar(F->Arama_Q, "CARIKODU"), (QStringList{QStringLiteral("CR1"), QStringLiteral("CR1"), QString()}));
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI_SOYADI_STR").value(0), QStringLiteral("Ali Bey"));
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 50);
  // The debit is 100 and the credit 30 + 20 = 50, so the balance is 50. The debit is the larger
  // side, hence "Borç".
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 50);
  EXPECT_EQ(F->Alt_T->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Borç"));
  // The kind combo and an account filter.
  Sec(F->ComboISLEM_TURU, QStringLiteral("Rehin Hareketi"));
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), QStringList{QStringLiteral("12")});
  // The totals are those of the listed rows.
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 30);
  EXPECT_EQ(F->Alt_T->FieldByName(QStringLiteral("BTR"))->AsString(), QStringLiteral("Alacak"));
  // F3 also puts the kind combo back. Otherwise the name filter below could not find movement 11,
  // which is of another kind.
  Tus(F->EditEVRAK_NO1, Qt::Key_F3);
  // "al" finds "Ali" whatever the case. Movement 13 drops out here because it has no account name
  // to match.
  Yaz(F->EditADI, QStringLiteral("al"));
  Tus(F->EditADI, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
  // Without movement 13 the credit is 30, so the balance is 100 - 30 = 70.
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 70);
  // "?" counts the listed rows.
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("2"));
  // The report data: the list and its totals while active, the list while open.
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("CARIHRLISTE")), F->Arama_Q);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("CARIHRLISTEALT")), F->Alt_T);
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("CARIHRLISTECARI")), F->Arama_Q);
  Kaydet(F->MDIWindow(), "F_CariHr_liste.png");
  // Once the form is gone its name must answer null, not a dataset that was deleted with it.
  delete F_CariHrF;
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("CARIHRLISTECARI")), nullptr);
}

TEST_F(F_CariHrListeTesti, ThePaymentReportLeavesOutInvoicesAndDepositsAndTotalsPerKind) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"));
  Hr(11, 1, 1, 40, 0);
  Hr(12, 1, 1, 0, 100);
  Hr(13, 1, 0, 500, 0);
  // Kinds 0 and 6 carry amounts of their own, so either one slipping into the report would also
  // change the sums below.
  Hr(14, 1, 6, 0, 70);
  TF_KasaHrF *F = ListeAc("YHareketIslemRaporu1", F_KasaHrF);
  ASSERT_NE(F, nullptr);
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
  // Cash only: the kind row and the grand total with the same sums.
  EXPECT_EQ(Satirlar(F->MAlt, "ISLEM_TURU_C"), (QStringList{QStringLiteral("Nakit"), QStringLiteral("Genel Toplam")}));
  EXPECT_EQ(Satirlar(F->MAlt, "BORC"), (QStringList{QStringLiteral("40"), QStringLiteral("40")}));
  EXPECT_EQ(Satirlar(F->MAlt, "ALACAK"), (QStringList{QStringLiteral("100"), QStringLiteral("100")}));
  // The balance is the size of the difference, |40 - 100| = 60.
  EXPECT_EQ(Satirlar(F->MAlt, "BAKIYE"), (QStringList{QStringLiteral("60"), QStringLiteral("60")}));
  // The side words differ from the movement list's: more credit than debit reads "Gelir" here, not
  // "Alacak".
  EXPECT_EQ(Satirlar(F->MAlt, "BTR"), (QStringList{QStringLiteral("Gelir"), QStringLiteral("Gelir")}));
  EXPECT_EQ(RaporVeriKumesi(QStringLiteral("KASAHRLISTEALT")), F->MAlt);
  Kaydet(F->MDIWindow(), "F_KasaHr_liste.png");
  // Whatever the kind combo says, kinds 0 and 6 stay out: "Fatura" lists nothing, and the
  // totals are the grand total of nothing.
  Sec(F->ComboISLEM_TURU, QStringLiteral("Fatura"));
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_TRUE(Satirlar(F->Arama_Q, "BLKODU_1").isEmpty());
  // With no movement listed there is no kind row, but the grand total row stays, with zeros and
  // "Sıfır".
  EXPECT_EQ(Satirlar(F->MAlt, "ISLEM_TURU_C"), QStringList{QStringLiteral("Genel Toplam")});
  EXPECT_EQ(Satirlar(F->MAlt, "BORC"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Satirlar(F->MAlt, "ALACAK"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Satirlar(F->MAlt, "BAKIYE"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Satirlar(F->MAlt, "BTR"), QStringList{QStringLiteral("Sıfır")});
  Sec(F->ComboISLEM_TURU, QStringLiteral("Hepsi"));
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
}

TEST_F(F_CariHrListeTesti, ATimeBoundReplacesEveryOtherFilterAndOnlyTheMovementListClearsIt) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"));
  Hr(11, 1, 1, 10, 0, QStringLiteral("X"), QTime(9, 0));
  Hr(12, 1, 2, 20, 0, QStringLiteral("Y"), QTime(18, 0));
  Hr(13, 1, 1, 30, 0, QStringLiteral("Z"), QTime(18, 1));
  for (bool Islem : {false, true}) {
    SCOPED_TRACE(Islem ? "Cari İşlem Raporu" : "Cari Hareket Listesi");
    // Both forms derive from TCariHrListesi. The cast gives the two branches of the conditional
    // one type, so the same steps run on either list.
    TCariHrListesi *F = Islem ? static_cast<TCariHrListesi *>(ListeAc("YHareketIslemRaporu1", F_KasaHrF))
                              : ListeAc("YCariHareketListesi1", F_CariHrF);
    ASSERT_NE(F, nullptr);
    // An account filter and a kind that would find nothing are not applied.
    Yaz(F->EditEVRAK_NO1, QStringLiteral("Z"));
    Sec(F->ComboISLEM_TURU, QStringLiteral("Çek"));
    Etkin(F->TimeISLEM2);
    F->TimeISLEM2->setFocus();
    // Home puts the caret at the start, so the four digits fill the hour and then the minute; the
    // check below expects "18:00".
    QTest::keyClick(F->TimeISLEM2, Qt::Key_Home);
    QTest::keyClicks(F->TimeISLEM2, QStringLiteral("1800"));
    Tus(F->EditEVRAK_NO1, Qt::Key_F2);
    EXPECT_EQ(F->TimeISLEM2->Text(), QStringLiteral("18:00")) << F->Arama_Q->SQL()->Text().toStdString();
    // The bound includes its own minute: 18:00 is listed and 18:01 is not. Movement 13 is the only
    // one with document "Z", so its absence shows that the document filter was left out.
    EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), (QStringList{QStringLiteral("11"), QStringLiteral("12")}))
        << F->Arama_Q->SQL()->Text().toStdString();
    // "Temizle": the payment report keeps the time, so it still bounds alone.
    Tus(F->EditEVRAK_NO1, Qt::Key_F3);
    EXPECT_EQ(F->TimeISLEM2->IsEmpty(), !Islem);
    Yaz(F->EditEVRAK_NO1, QStringLiteral("Z"));
    Tus(F->EditEVRAK_NO1, Qt::Key_F2);
    // The movement list has lost its time, so "Z" works again and finds 13. The payment report
    // still has 18:00, which pushes "Z" aside and gives 11 and 12 once more.
    EXPECT_EQ(Satirlar(F->Arama_Q, "BLKODU_1"), Islem ? (QStringList{QStringLiteral("11"), QStringLiteral("12")})
                                                       : QStringList{QStringLiteral("13")});
    if (Islem)
      Kaydet(F->MDIWindow(), "F_KasaHr_saat.png");
    // The next round opens the other list, and TearDown deletes the global pointers again, which
    // is harmless only because the form's pointer is null by then.
    delete F;
  }
}

TEST_F(F_CariHrListeTesti, KartiniAcOpensTheMovementCardOrThePaymentCardOnTheRow) {
  ASSERT_TRUE(GirisYap());
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"));
  const qint64 Oda101 = Oda(QStringLiteral("101"));
  const qint64 Rez = Kayit(0, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDateTime(QDate(2026, 3, 13), QTime(12, 0)),
                           {{Ali, Oda101, 1, 1}});
  const qint64 Hesap = CariHesap(Ali);
  Cari(901, QStringLiteral("Firma"));
  Hr(11, 901, 1, 0, 25, QStringLiteral("C1"));
  Hr(12, 901, 1, 0, 35, QStringLiteral("C2"));
  // These two carry the stay's key, the first two do not. That is what decides which card opens.
  Hr(21, Hesap, 1, 0, 40, QStringLiteral("R1"), QVariant(), Rez);
  Hr(22, Hesap, 1, 0, 45, QStringLiteral("R2"), QVariant(), Rez);
  TF_CariHrF *F = ListeAc("YCariHareketListesi1", F_CariHrF);
  ASSERT_NE(F, nullptr);
  Tus(F->EditEVRAK_NO1, Qt::Key_F2);
  ASSERT_EQ(F->Arama_Q->RecordCount(), 4);
  // The second account movement: the movement card on it.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU_1"), 12, {}));
  // The second movement of each pair is chosen, so a card that merely opened on its first record
  // would fail the check.
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_CariHrF, nullptr);
  EXPECT_EQ(K_CariHrF->CariHr_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 12);
  EXPECT_EQ(K_CariHrF->Cari_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 901);
  // The second folio movement: the payment card of the stay on it.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU_1"), 22, {}));
  // Enter opens the row's card as F8 did above. Here the row belongs to a stay, so both the stay
  // and the movement are checked.
  Tus(F->DKRXDBGrid1, Qt::Key_Return);
  ASSERT_NE(K_OdemeF, nullptr);
  EXPECT_EQ(K_OdemeF->RezKodu(), Rez);
  EXPECT_EQ(K_OdemeF->Odeme_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 22);
}

} // namespace

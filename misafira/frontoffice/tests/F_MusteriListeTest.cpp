// The guest list: its sex and marital-status texts, the equal and the containing filters,
// the black-list choice, the special-code labels under the workstation's names and
// "Kartını Aç" loading the row's guest into the guest card.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "misafira/frontoffice/F_MusteriU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Stores three guests and drives the guest list by menu, keys and mouse, checking the query's rows
// and the card opened from them. The single test is one long sequence in which filters stay set
// until F3 clears them, so its steps cannot be reordered freely. Yaz only types; the filter runs
// when Tus sends Return or F2. Satirlar leaves the dataset at its end, so a row is located before
// F8 opens its card.
class F_MusteriListeTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // The list and the card may each still be null if the test stopped early; deleting null does
  // nothing. Both go before the base class tears down.
  void TearDown() override {
    delete F_MusteriF;
    delete K_MusteriF;
    TOnBuroKartTesti::TearDown();
  }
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
  // The click puts the caret into the edit, and the keys are added to whatever text is there. A
  // caller that wants only AMetin must clear the field first, as the test does with F3.
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    Etkin(AEdit);
    QTest::mouseClick(AEdit, Qt::LeftButton);
    Testing::Settle();
    QTest::keyClicks(AEdit, AMetin);
  }
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
  // Sex and marital status are QVariant so that a test can store NULL by passing an empty one. The
  // surname is fixed, which is why the full name reads "Ali Kaya".
  void Misafir(int AKod, const char *AAdi, const QVariant &ACinsiyet, const QVariant &AHal, const char *AVergiNo,
               int AKara) {
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, CINSIYET, N_MEDENIHAL, VERGI_NO, KARALISTE) "
                            "VALUES (?, ?, 'Kaya', ?, ?, ?, ?)"),
             {AKod, QString::fromUtf8(AAdi), ACinsiyet, AHal, QString::fromUtf8(AVergiNo), AKara});
  }
};

TEST_F(F_MusteriListeTesti, TheGuestListNamesSexAndStatusAndFiltersAsItsControlsSay) {
  ASSERT_TRUE(GirisYap());
  // All three tax numbers contain "123", so only an equal filter can return Ali alone. The sexes
  // cover NULL, 1 and 0, and the marital states 1, 2 and NULL.
  Misafir(1, "Ali", QVariant(), 1, "123", 0);
  Misafir(2, "Alican", 1, 2, "1234", 1);
  Misafir(3, "Veli", 0, QVariant(), "0123", 0);
  // Set before the list is opened. Only the first label gets a name, so the second one shows the
  // default caption.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("MisafirOZELKOD1"), QStringLiteral("Firma Kodu"));
  AnaF->MenuItem(QStringLiteral("YMisafirListesi1"))->Click();
  Testing::Settle();
  TF_MusteriF *F = F_MusteriF;
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->LabelOZELKOD1->Caption(), QStringLiteral("Firma Kodu"));
  EXPECT_EQ(F->LabelOZELKOD2->Caption(), QStringLiteral("Özel Kod 2"));

  Tus(F->EditADI, Qt::Key_F2);
  // Both NULL and 0 read "Bay"; only 1 reads "Bayan". A NULL marital status, in contrast, gives an
  // empty text.
  EXPECT_EQ(Satirlar(F->Arama_Q, "CINSIYET_STR"),
            (QStringList{QStringLiteral("Bay"), QStringLiteral("Bayan"), QStringLiteral("Bay")}));
  EXPECT_EQ(Satirlar(F->Arama_Q, "MEDENI_HAL"), (QStringList{QStringLiteral("Evli"), QStringLiteral("Bekar"), QString()}));
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI_SOYADI_STR").first(), QStringLiteral("Ali Kaya"));

  // "Vergi Nosu" equal only, "Adı" containing.
  Yaz(F->EditVERGI_NO, QStringLiteral("123"));
  Tus(F->EditVERGI_NO, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Ali")});
  // Without this reset the tax number would still hold the list to Ali when the name filter runs.
  Tus(F->EditVERGI_NO, Qt::Key_F3);
  // "li" starts none of the names: it ends "Ali" and "Veli" and lies inside "Alican", so a filter
  // on the beginning would find nothing.
  Yaz(F->EditADI, QStringLiteral("li"));
  Tus(F->EditADI, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"),
            (QStringList{QStringLiteral("Ali"), QStringLiteral("Alican"), QStringLiteral("Veli")}));

  // "Kara Listeye Alındı" "Evet": the black-listed guest only.
  Tus(F->EditADI, Qt::Key_F3);
  for (QRadioButton *B : F->RadioKARALISTE->findChildren<QRadioButton *>())
    if (B->text() == QStringLiteral("Evet")) {
      Etkin(B);
      QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
    }
  Testing::Settle();
  // Also catches a missing "Evet" button, which the loop above would pass over silently.
  EXPECT_EQ(F->RadioKARALISTE->ItemIndex(), 0);
  Tus(F->EditADI, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Alican")});
  Tus(F->EditADI, Qt::Key_F3);
  EXPECT_EQ(F->RadioKARALISTE->ItemIndex(), 2);
  // Run again without filters: the last result held only Alican, and guest 3 is located further
  // down.
  Tus(F->EditADI, Qt::Key_F2);

  F->MDIWindow()->resize(1000, 600);
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_Musteri_liste.png")).isEmpty());
  // Reports read the list's query as "MUSTERI" while it is the active form.
  TDataSet *D = nullptr;
  // D starts as null and is passed to be filled in, so the check fails if the handler does not
  // know the name.
  AnaF->DkRapor->OnGetDataSet(nullptr, QStringLiteral("MUSTERI"), D);
  EXPECT_EQ(D, F->Arama_Q);

  // "Kartını Aç" (F8 in the grid) loads the row's guest; again with the card open.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 3));
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_MusteriF, nullptr);
  EXPECT_EQ(K_MusteriF->Musteri_Ds->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Veli"));
  // The card still shows Veli here; the second F8 must replace that guest and not merely bring the
  // open card forward.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 2));
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_MusteriF, nullptr);
  EXPECT_EQ(K_MusteriF->Musteri_Ds->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Alican"));
}

} // namespace

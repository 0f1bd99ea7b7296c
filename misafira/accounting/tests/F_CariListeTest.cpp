// The two account lists on the list form frame, inside the running program: a list opens
// empty and fills on F2 or Enter, the sort clause never reaches the totals or the count,
// the audit page and columns follow the right, a reopened list keeps its filters and rows,
// the balances and the totals row with their side words, the general-search choice handed
// from one list to the next, and the report data names.
#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/accounting/F_CariU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Shell.h"
#include "testing/TestHome.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "dklib/navigation/K_AKFKisayolFormU.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QTest>

namespace {

// Runs the account list and the balance list through the main menu and the keyboard, with accounts
// and movements inserted by SQL. A test signs in, fills CARI and CARIHR, opens a list with
// ListeAc, sets filters and presses F2 or Enter through Tus. It then compares the list query
// Arama_Q and, for balances, the totals row in Alt_T. The forms are held in global pointers, so
// one that a test closes or deletes must leave its pointer null before TearDown deletes it again.
class F_CariListeTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  void SetUp() override {
    Muhasebe::MuhasebeKaydet();
    TOnBuroKartTesti::SetUp();
  }
  void TearDown() override {
    // A form that the test never opened, or has already closed, is a null pointer here, and
    // deleting that does nothing.
    delete F_CariF;
    delete F_CariBakiyeF;
    delete K_CariF;
    TOnBuroKartTesti::TearDown();
    MuhasebeKurallariKaydet(nullptr);
  }
  // The code is padded to six digits, so account 1 becomes "CR000001". The title is the first name
  // with " Ltd." after it.
  void Cari(qint64 AKod, const QString &AAdi, const QString &ASoyadi) {
    Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI, FLAG) VALUES (?, ?, ?, ?, ?, 0)"),
             {AKod, QStringLiteral("CR%1").arg(AKod, 6, 10, QLatin1Char('0')), AAdi, ASoyadi,
              AAdi + QStringLiteral(" Ltd.")});
  }
  void Hareket(qint64 ACari, double ABorc, double AAlacak) {
    // The counter is static and keeps rising through all tests of the process, so two movements
    // never share a key. The first one gets 1001.
    static qint64 Kod = 1000;
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, BORC, ALACAK, ISLEM_TURU) "
                            "VALUES (?, ?, CURRENT_DATE, ?, ?, 1)"),
             {++Kod, ACari, ABorc, AAlacak});
  }
  // Opens the list through its menu item, as the user does.
  template <class T> T *ListeAc(const char *AItem, T *&AForm) {
    // The click fills the global pointer that AForm refers to, so it is read only after Settle. It
    // stays null when the form did not open.
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    // The program's window has the keyboard (the focus moves as the user's does).
    return AForm;
  }
  // The program's window has the keyboard again (the wait window of a filtering took it).
  static void Etkin(QWidget *AKontrol) {
    if (QApplication::activeWindow() != AKontrol->window()) {
      QApplication::setActiveWindow(AKontrol->window());
      Testing::Settle();
    }
  }
  static void Tus(QWidget *AOdak, int AKey) {
    Etkin(AOdak);
    AOdak->setFocus();
    // The key goes to the widget itself once its window is active and it has the focus. Settle
    // then lets the filtering end before the caller reads rows.
    QTest::keyClick(AOdak, static_cast<Qt::Key>(AKey));
    Testing::Settle();
  }
  // Clicks into the box and types, as the user does.
  static void Yaz(QWidget *AEdit, const QString &AMetin) {
    Etkin(AEdit);
    QTest::mouseClick(AEdit, Qt::LeftButton);
    Testing::Settle();
    // The text is added without a Settle and without filtering; the test sends F2 or Enter
    // afterwards. Old text is not removed, so F3 comes first when a box is used again.
    QTest::keyClicks(AEdit, AMetin);
  }
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    // A list that has not been filtered yet may have its query closed. It then counts as having no
    // rows.
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
  static QString Metin(TDataSet *D, const char *AAlan) { return D->FieldByName(QString::fromLatin1(AAlan))->AsString(); }
  // On success the dataset stays on the row found, so the caller can read its other fields
  // straight away. Without a match it is left at the end.
  static bool Bul(TDataSet *D, const char *AAlan, const QString &ADeger) {
    for (D->First(); !D->Eof(); D->Next())
      if (Metin(D, AAlan) == ADeger)
        return true;
    return false;
  }
};

TEST_F(F_CariListeTesti, TheAccountListOpensEmptyAndFiltersOnF2AndEnterWithoutASortClause) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
  Cari(2, QStringLiteral("Veli"), QStringLiteral("Demir"));
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ClassName(), QStringLiteral("TF_CariF"));
  // A closed query and an open one without rows both pass as an empty list.
  EXPECT_FALSE(F->Arama_Q->Active() && !F->Arama_Q->IsEmpty());
  // F2 in the first filter box lists every account.
  Tus(F->EditCARIKODU1, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), (QStringList{QStringLiteral("Ali"), QStringLiteral("Veli")}));
  // No sort field was chosen, so the statement must not carry a sort clause at all.
  EXPECT_FALSE(F->Arama_Q->SQL()->Text().contains(QStringLiteral("ORDER BY")));
  // Enter in a filter box filters by it.
  Yaz(F->EditADI, QStringLiteral("vel"));
  // "vel" in lower case finds "Veli": the filter matches part of the name and ignores case.
  Tus(F->EditADI, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Veli")});
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI_SOYADI_STR"), QStringList{QStringLiteral("Veli Demir")});
  // "?" counts the listed rows.
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("1"));
  // "Temizle" empties the filters and leaves the rows.
  Tus(F->EditADI, Qt::Key_F3);
  EXPECT_TRUE(F->EditADI->Text().isEmpty());
  // F3 does not run the query again, so the one row of the last filtering is still there although
  // the box is empty.
  EXPECT_EQ(F->Arama_Q->RecordCount(), 1);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_Cari_liste.png")).isEmpty());
}

TEST_F(F_CariListeTesti, ASortFieldOrdersTheListButNeitherTheCountNorTheTotals) {
  ASSERT_TRUE(GirisYap());
  // The keys run against the names: in key order Zeki comes first, in name order Ali. The expected
  // order can therefore only come from the sort.
  Cari(1, QStringLiteral("Zeki"), QStringLiteral("Kaya"));
  Cari(2, QStringLiteral("Ali"), QStringLiteral("Demir"));
  Hareket(1, 100, 0);
  Hareket(2, 0, 40);
  TF_CariBakiyeF *F = ListeAc("YCariBakiyeListesi1", F_CariBakiyeF);
  ASSERT_NE(F, nullptr);
  // The sort frame is looked up by its component name. The cast gives null if it is absent or of
  // another type, which the assertion catches.
  auto *Sira = dynamic_cast<TFR_FiltreSiralama *>(F->FindComponent(QStringLiteral("FR_FilterSort1")));
  ASSERT_NE(Sira, nullptr);
  TDkLangComboBox *Combo = Sira->ComboSIRA(0);
  // FieldList holds the column names that go into the statement. The position found there also
  // serves as the item index of the combo.
  const int Adi = Combo->FieldList().IndexOf(QStringLiteral("CARI.ADI"));
  ASSERT_GE(Adi, 0) << Combo->FieldList().Text().toStdString();
  Combo->SetItemIndex(Adi);
  Tus(F->EditADI, Qt::Key_F2);
  EXPECT_TRUE(F->Arama_Q->SQL()->Text().contains(QStringLiteral("ORDER BY")));
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), (QStringList{QStringLiteral("Ali"), QStringLiteral("Zeki")}));
  // Arama_QSQL_Text is the list's statement before the sort clause is added. Arama_Q has the
  // clause at this point, while this text and the totals query must not.
  EXPECT_FALSE(F->Arama_QSQL_Text.contains(QStringLiteral("ORDER BY")));
  EXPECT_FALSE(F->Alt_Q->SQL()->Text().contains(QStringLiteral("ORDER BY")));
  // Debit 100 is from Zeki's movement and credit 40 from Ali's; sorting leaves the sums as they
  // are.
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 40);
  // A COUNT cannot carry the sort clause: the count is over the list's own conditions.
  QTest::mouseClick(F->BtnKAYIT_SAYI, Qt::LeftButton);
  EXPECT_EQ(F->StatusBar1->Panels(1)->Text(), QStringLiteral("2"));
}

TEST_F(F_CariListeTesti, WithoutTheAuditRightThePageAndTheColumnsAreHidden) {
  // The user gets two rights only, enough to reach the list through the menu. The right to the
  // audit data is not among them.
  Personel(31, QStringLiteral("AYSE"), QStringLiteral("ayse1"),
           {QStringLiteral("MUSTAHSILMUSTERIMENU"), QStringLiteral("CARIARAMA")});
  ASSERT_TRUE(GirisYap(QStringLiteral("AYSE"), QStringLiteral("ayse1")));
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  EXPECT_FALSE(F->TabYETKILI->TabVisible());
  // The columns are found by field name, so their order in the grid does not matter.
  for (int I = 0; I < F->DKRXDBGrid1->Columns().Count(); ++I) {
    const QString A = F->DKRXDBGrid1->Columns().Items(I)->FieldName();
    if (A == QStringLiteral("KAYDEDEN") || A == QStringLiteral("DEGISTIREN") || A == QStringLiteral("DEGISTIRME_TARIHI")) {
      EXPECT_FALSE(F->DKRXDBGrid1->Columns().Items(I)->Visible()) << A.toStdString();
    }
  }
  // The form is deleted while its user is still signed in, and only then is the session closed.
  delete F_CariF;
  ShellTest::TGirisSurucusu::Kapat();
}

TEST_F(F_CariListeTesti, TheAdministratorSeesTheAuditPageAndReopeningKeepsFiltersAndRows) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
  Cari(2, QStringLiteral("Veli"), QStringLiteral("Demir"));
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->TabYETKILI->TabVisible());
  // "kay" is part of "Kaya" alone, so one row stays listed and the reopening below has both a
  // filter and a result to keep.
  Yaz(F->EditSOYADI, QStringLiteral("kay"));
  Tus(F->EditSOYADI, Qt::Key_Return);
  ASSERT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Ali")});
  // The second click must bring back the same form object. A new one would start with empty boxes
  // and no rows.
  EXPECT_EQ(ListeAc("YCariListe1", F_CariF), F);
  EXPECT_EQ(F->EditSOYADI->Text(), QStringLiteral("kay"));
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Ali")});
  // Enter in the grid opens the row's card.
  Tus(F->DKRXDBGrid1, Qt::Key_Return);
  ASSERT_NE(K_CariF, nullptr);
  // Only Ali is listed, so the grid's current row can be no other than account 1.
  EXPECT_EQ(K_CariF->Cari_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
}

TEST_F(F_CariListeTesti, BalancesAreOverRoundedSumsAndTheFiltersFindTheirSide) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Bos"), QStringLiteral("Hesap"));    // no movements
  Cari(2, QStringLiteral("Denk"), QStringLiteral("Hesap"));   // 100.10 + 0.20 against 100.30
  Cari(3, QStringLiteral("Borclu"), QStringLiteral("Hesap")); // 150 debit
  Cari(4, QStringLiteral("Alacakli"), QStringLiteral("Hesap")); // 150 credit
  Cari(5, QStringLiteral("Buyuk"), QStringLiteral("Hesap"));  // 500 debit
  // 100.10 and 0.20 have no exact double, so their sum need not meet 100.30 to the last bit.
  // Rounding each side first makes the two equal.
  Hareket(2, 100.10, 0);
  Hareket(2, 0.20, 0);
  Hareket(2, 0, 100.30);
  Hareket(3, 150, 0);
  Hareket(4, 0, 150);
  Hareket(5, 500, 0);
  TF_CariF *L = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(L, nullptr);
  Tus(L->EditADI, Qt::Key_F2);
  // The account list shows an account without movements; the balance list below leaves "Bos" out.
  EXPECT_TRUE(Satirlar(L->Arama_Q, "ADI").contains(QStringLiteral("Bos")));

  TF_CariBakiyeF *F = ListeAc("YCariBakiyeListesi1", F_CariBakiyeF);
  ASSERT_NE(F, nullptr);
  Tus(F->EditADI, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"),
            (QStringList{QStringLiteral("Denk"), QStringLiteral("Borclu"), QStringLiteral("Alacakli"),
                         QStringLiteral("Buyuk")}));
  ASSERT_TRUE(Bul(F->Arama_Q, "ADI", QStringLiteral("Denk")));
  // The comparison is exact on purpose. A residue would also turn the side word from "Sıfır" into
  // one of the other two.
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 0.0);
  EXPECT_EQ(Metin(F->Arama_Q, "BTR"), QStringLiteral("Sıfır"));
  ASSERT_TRUE(Bul(F->Arama_Q, "ADI", QStringLiteral("Alacakli")));
  EXPECT_EQ(Metin(F->Arama_Q, "BTR"), QStringLiteral("Alacak"));
  // The balance has no sign: 150 of credit is 150, and only the side word tells it from a debit.
  EXPECT_DOUBLE_EQ(F->Arama_Q->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 150);

  // "Bakiye Türü" = "Sıfır" (by key in the combo).
  F->ComboBTR->setFocus();
  // Item 3 is "Sıfır" and item 0 is the unfiltered state, to which F3 brings the combo back
  // further down.
  F->ComboBTR->SetItemIndex(3);
  Tus(F->ComboBTR, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Denk")});

  // "Bakiye Tutarı" 100 to 200: the debit and the credit balance of 150.
  Tus(F->EditADI, Qt::Key_F3);
  EXPECT_EQ(F->ComboBTR->ItemIndex(), 0);
  Yaz(F->CalcBAKIYE1, QStringLiteral("100"));
  Yaz(F->CalcBAKIYE2, QStringLiteral("200"));
  Tus(F->EditADI, Qt::Key_F2);
  // The values are read after filtering, so a failure here shows that the typed text did not
  // become a number, before the rows are blamed.
  EXPECT_EQ(F->CalcBAKIYE1->Value(), 100.0) << F->CalcBAKIYE1->text().toStdString();
  EXPECT_EQ(F->CalcBAKIYE2->Value(), 200.0) << F->CalcBAKIYE2->text().toStdString() << F->Arama_QSQL_Text.toStdString();
  // The range is tested against the size of the balance, so both sides of 150 are inside. "Denk"
  // with 0 is below it and "Buyuk" with 500 above it.
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), (QStringList{QStringLiteral("Borclu"), QStringLiteral("Alacakli")}));
  // Their totals: equal sides, 0 and "Sıfır", coloured as such.
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat(), 150);
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("ALACAK"))->AsFloat(), 150);
  // The totals cover the two listed accounts only: 150 debit against 150 credit leaves 0. With
  // "Buyuk" included the debit would be 650.
  EXPECT_DOUBLE_EQ(F->Alt_T->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), 0);
  EXPECT_EQ(Metin(F->Alt_T, "BTR"), QStringLiteral("Sıfır"));
  EXPECT_EQ(TListeFormu::BakiyeRengi(Metin(F->Alt_T, "BTR")), 0x00CEF3FFu);
  F->MDIWindow()->resize(F->width(), F->height());
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(F->MDIWindow()->grab(), QStringLiteral("F_CariBakiye_liste.png")).isEmpty());

  // No account listed: 0, 0, 0, "Sıfır".
  Tus(F->EditADI, Qt::Key_F3);
  Yaz(F->EditADI, QStringLiteral("yokboyle"));
  Tus(F->EditADI, Qt::Key_Return);
  EXPECT_TRUE(F->Arama_Q->IsEmpty());
  // The totals row exists even for an empty list, so the totals always have one record to show.
  EXPECT_EQ(Satirlar(F->Alt_T, "BTR"), QStringList{QStringLiteral("Sıfır")});
  for (const char *A : {"BORC", "ALACAK", "BAKIYE"})
    EXPECT_EQ(F->Alt_T->FieldByName(QString::fromLatin1(A))->AsFloat(), 0.0) << A;
}

// The balance list goes to a workbook from its own context menu, as the card grids' does:
// the grid's captions, the amounts as numbers, the file read back and, where the office
// suite is there, the workbook as the spreadsheet shows it.
TEST_F(F_CariListeTesti, TheBalanceListGoesToAWorkbookFromItsContextMenu) {
  ASSERT_TRUE(GirisYap());
  Cari(3, QStringLiteral("Borclu"), QStringLiteral("Hesap"));
  Cari(5, QStringLiteral("Buyuk"), QStringLiteral("Hesap"));
  Hareket(3, 150.25, 0);
  Hareket(5, 500, 0);
  QList<TShellStart> Acilanlar;
  // The replaced launcher notes what would be opened and returns 0 without starting a program, so
  // the test can check the document handed over.
  SetShellLauncher([&Acilanlar](const TShellStart &S) {
    Acilanlar << S;
    return 0;
  });
  TF_CariBakiyeF *F = ListeAc("YCariBakiyeListesi1", F_CariBakiyeF);
  ASSERT_NE(F, nullptr);
  Tus(F->EditADI, Qt::Key_F2);
  ASSERT_EQ(Satirlar(F->Arama_Q, "ADI"), (QStringList{QStringLiteral("Borclu"), QStringLiteral("Buyuk")}));
  TDKRXDBGrid *G = F->DKRXDBGrid1;
  ASSERT_EQ(G->PopupMenu(), AnaF->PopupGrid);
  // The right click on the list, the item clicked.
  QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(40, 40), G->viewport()->mapToGlobal(QPoint(40, 40)));
  // The grid is a scroll area, so the right click has to reach its viewport, as a real one would.
  // The event carries both the local and the screen position, the latter being where a menu is
  // placed.
  QApplication::sendEvent(G->viewport(), &E);
  QMenu *M = AnaF->PopupGrid->QtMenu();
  // The menu may appear a little after the event, and its items can be clicked only once it is
  // visible.
  ASSERT_TRUE(M && Testing::WaitFor([M] { return M->isVisible(); }));
  QAction *Formatli = nullptr;
  // The popup is shared with other grids, so hidden items are passed over and the entry is picked
  // by its text.
  for (QAction *A : M->actions())
    if (A->isVisible() && A->text() == QStringLiteral("Excel'e Formatlı Aktar"))
      Formatli = A;
  ASSERT_NE(Formatli, nullptr);
  // Clicking the middle of the item's rectangle goes through the menu itself, which also closes
  // it, as a direct trigger of the action would not.
  QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(Formatli).center());
  Testing::Settle();
  const QString Dosya = ProgramFolder() + QStringLiteral("TEMP/Temp1.xlsx");
  ASSERT_TRUE(QFileInfo::exists(Dosya));
  // One export must open exactly one document, the file just written.
  ASSERT_EQ(Acilanlar.size(), 1);
  EXPECT_EQ(Acilanlar[0].Document, QUrl::fromLocalFile(Dosya));
  SetShellLauncher({});
  // Read back: the captions the grid shows (never the field names), the names and the
  // amounts as numbers.
  const auto Parca = [&](const QString &AParca) {
    // A workbook is a zip archive, and "unzip -p" writes one part of it to the standard output.
    // When the tool or the part is missing the result is empty, which the assertion after the
    // first call catches.
    QProcess P;
    P.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Dosya, AParca});
    P.waitForFinished(30000);
    return QString::fromUtf8(P.readAllStandardOutput());
  };
  const QString Metinler = Parca(QStringLiteral("xl/sharedStrings.xml"));
  ASSERT_FALSE(Metinler.isEmpty()) << "unzip could not read the workbook";
  for (int I = 0; I < G->Columns().Count(); ++I) {
    TColumn *C = G->Columns().Items(I);
    // Hidden columns and columns without a field are not expected in the workbook.
    if (C->Visible() && C->Field()) {
      // The part is XML, so a caption holding a character such as "&" stands there in escaped form
      // and has to be compared that way.
      EXPECT_TRUE(Metinler.contains(C->Title().Caption().toHtmlEscaped())) << C->Title().Caption().toStdString();
    }
  }
  // The angle brackets limit the match to a cell whose whole text is the field name.
  EXPECT_FALSE(Metinler.contains(QStringLiteral(">BLKODU<")));
  EXPECT_TRUE(Metinler.contains(QStringLiteral("Borclu")));
  const QString Sayfa = Parca(QStringLiteral("xl/worksheets/sheet1.xml"));
  // A number stands in the cell's value as such, while a shared text leaves only its index there.
  // Finding 150.25 shows that the amount was not written as text.
  EXPECT_TRUE(Sayfa.contains(QStringLiteral("<v>150.25</v>"))) << Sayfa.left(2000).toStdString();
  EXPECT_TRUE(Sayfa.contains(QStringLiteral("<v>500</v>")));
  // The workbook as the spreadsheet shows it.
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "no office suite (soffice) and pdftoppm to show the workbook";
  const QString Klasor = Testing::Home() + QStringLiteral("xlsx_resim/");
  QDir().mkpath(Klasor);
  QProcess Office;
  // The suite gets a profile of its own under the test's home, so neither the user's settings nor
  // an instance already running affects the conversion.
  Office.start(QStringLiteral("soffice"),
               {QStringLiteral("-env:UserInstallation=file://") + Testing::Home() + QStringLiteral("office_profil"),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                QStringLiteral("--outdir"), Klasor, Dosya});
  ASSERT_TRUE(Office.waitForFinished(45000));
  QProcess Sayfa1;
  // With "-singlefile" only one page is drawn and the name gets no page number, so the picture is
  // exactly Temp1.png.
  Sayfa1.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                            QStringLiteral("-singlefile"), Klasor + QStringLiteral("Temp1.pdf"),
                                            Klasor + QStringLiteral("Temp1")});
  ASSERT_TRUE(Sayfa1.waitForFinished(30000));
  QImage Resim(Klasor + QStringLiteral("Temp1.png"));
  // The picture is missing if either program failed, so the messages of both are printed.
  ASSERT_FALSE(Resim.isNull()) << Office.readAllStandardError().toStdString() << Sayfa1.readAllStandardError().toStdString();
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Resim), QStringLiteral("F_CariBakiye_xlsx.png")).isEmpty());
}

TEST_F(F_CariListeTesti, TheGeneralSearchChoiceOfOneListIsTheNextListsStart) {
  ASSERT_TRUE(GirisYap());
  Cari(1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
  // "Kaya" is the surname of account 1 and the first name of account 2. A search over surnames
  // must find only the first, so any search in the first names would show up as a second row.
  Cari(2, QStringLiteral("Kaya"), QStringLiteral("Demir"));
  // Each account gets a movement because the balance list leaves out accounts without one.
  Hareket(1, 10, 0);
  Hareket(2, 10, 0);
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  // Ticks "Cari Kodu" and "Soyadı" in the drop-down by key.
  F->EditGNLARM->DropDown();
  TCheckListBox *Liste = F->EditGNLARM->CheckList();
  // The space bar toggles the current item, so each row is made current first. Items 0 and 2 are
  // the code and the surname.
  for (int I : {0, 2}) {
    Liste->setCurrentRow(I);
    QTest::keyClick(Liste, Qt::Key_Space);
  }
  // The ticked columns come back in list order, joined by "!".
  EXPECT_EQ(F->EditGNLARM->DK_GetCheckedValue(), QStringLiteral("CARI.CARIKODU!CARI.SOYADI"));
  Yaz(F->EditGNLARM, QStringLiteral("kaya"));
  Tus(F->EditGNLARM, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ADI"), QStringList{QStringLiteral("Ali")});
  F->Close();
  Testing::Settle();
  // Closing destroys the form and clears its global pointer. F must not be used from here on.
  EXPECT_EQ(F_CariF, nullptr);
  // The balance list offers no "Cari Kodu": it starts with "Soyadı" alone.
  TF_CariBakiyeF *B = ListeAc("YCariBakiyeListesi1", F_CariBakiyeF);
  ASSERT_NE(B, nullptr);
  // The column the second list does not offer is dropped, and the rest of the choice is kept.
  EXPECT_EQ(B->EditGNLARM->DK_GetCheckedValue(), QStringLiteral("CARI.SOYADI"));
  Yaz(B->EditGNLARM, QStringLiteral("kaya"));
  Tus(B->EditGNLARM, Qt::Key_Return);
  EXPECT_EQ(Satirlar(B->Arama_Q, "ADI"), QStringList{QStringLiteral("Ali")});
}

TEST_F(F_CariListeTesti, F12OpensTheShortcutEditorOverTheListsActions) {
  ASSERT_TRUE(GirisYap());
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  QStringList Adlar;
  // The handler is set up before the key is pressed, because the modal dialog holds up Tus until
  // it is closed. The handler collects the names and closes the dialog itself, otherwise the test
  // would not go on.
  Testing::WhenModal<TK_AKFKisayolFormF>([&](TK_AKFKisayolFormF *D) {
    EXPECT_EQ(D->ActionList, F->ActionList1);
    for (D->Kisayol_T->First(); !D->Kisayol_T->Eof(); D->Kisayol_T->Next())
      Adlar << D->Kisayol_T->FieldByName(QStringLiteral("NAME"))->AsString();
    D->Close();
  });
  Tus(F->EditADI, Qt::Key_F12);
  // The names are checked after the dialog is gone. Other actions may be present too; these five
  // must be.
  for (const char *A : {"FiltreleA", "TemizleA", "KartiniAc", "FiltreCustomize", "Kapat"})
    EXPECT_TRUE(Adlar.contains(QString::fromLatin1(A))) << A;
}

TEST_F(F_CariListeTesti, TheReportDataNamesAnswerWhileTheirFormIsActive) {
  ASSERT_TRUE(GirisYap());
  // The question goes through the report component's own event, the way a report asks for its
  // data. D starts as null and stays so when no form answers to the name.
  auto Veri = [](const char *AAd) {
    TDataSet *D = nullptr;
    AnaF->DkRapor->OnGetDataSet(nullptr, QString::fromLatin1(AAd), D);
    return D;
  };
  TF_CariBakiyeF *B = ListeAc("YCariBakiyeListesi1", F_CariBakiyeF);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(Veri("CARIBAKIYE"), B->Arama_Q);
  EXPECT_EQ(Veri("CARIBAKIYEALT"), B->Alt_T);
  // The account list has not been opened yet, so its name finds nothing.
  EXPECT_EQ(Veri("CARILISTE"), nullptr);
  TF_CariF *F = ListeAc("YCariListe1", F_CariF);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(Veri("CARILISTE"), F->Arama_Q);
  // The balance list is still open but no longer the active form, so its name falls silent.
  EXPECT_EQ(Veri("CARIBAKIYE"), nullptr);
}

} // namespace

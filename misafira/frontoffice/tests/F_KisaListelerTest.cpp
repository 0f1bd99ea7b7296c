// The complaint and lost-property lists: their texts for states, priorities and hand-backs,
// the blank state item that lists every state, the radio filters and their reset,
// "Kartını Aç" opening the card on the row, and which of them counts after a filter run.
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "misafira/frontoffice/F_KayipU.h"
#include "misafira/frontoffice/F_SikayetU.h"
#include "misafira/frontoffice/K_KayipU.h"
#include "misafira/frontoffice/K_SikayetU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the two list forms through their menu items, keys and mouse clicks, then compares the
// query's rows, the status bar and the opened cards with what was inserted by SQL. A test logs in,
// stores its rows, opens the form with ListeAc and only then runs the filter. Tus and RadyoSec
// activate the window through Etkin and settle the event loop, so the checks after them see
// finished work. Satirlar moves the dataset to its end, so a row must be located again before its
// fields are read or its card is opened.
class F_KisaListeTesti : public OnBuroTest::TOnBuroKartTesti {
protected:
  // Deleting a null pointer does nothing, so a test that opened only one list or no card needs no
  // special case. The forms go before the base class tears down what they were opened on.
  void TearDown() override {
    delete F_SikayetF;
    delete F_KayipF;
    delete K_SikayetF;
    delete K_KayipF;
    TOnBuroKartTesti::TearDown();
  }
  // AForm refers to the global form pointer and is read after the click. Passed by value, it would
  // still hold what the pointer was before the menu item opened the form.
  template <class T> T *ListeAc(const char *AItem, T *&AForm) {
    AnaF->MenuItem(QString::fromLatin1(AItem))->Click();
    Testing::Settle();
    return AForm;
  }
  // Qt gives a widget keyboard focus only once its window is active, so this must run before
  // setFocus. Nothing is done when the window is active already.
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
  // Picks the button by its shown text and clicks 6 pixels from its left edge, on the indicator,
  // because a radio button wider than its text ignores clicks in the empty part. A text that
  // matches no button is recorded as a failure, but the test goes on with the old choice.
  static void RadyoSec(TDkFiltreRadioGroup *R, const QString &AMetin) {
    for (QRadioButton *B : R->findChildren<QRadioButton *>())
      if (B->text() == AMetin) {
        Etkin(B);
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
        Testing::Settle();
        return;
      }
    ADD_FAILURE() << "no radio button " << AMetin.toStdString();
  }
  // A closed dataset and an open one without rows both give an empty list, so an empty result
  // alone does not prove that the query ran.
  static QStringList Satirlar(TDataSet *D, const char *AAlan) {
    QStringList L;
    if (!D->Active())
      return L;
    for (D->First(); !D->Eof(); D->Next())
      L << D->FieldByName(QString::fromLatin1(AAlan))->AsString();
    return L;
  }
};

// Neither list has a report button, and F4 opens no report menu.
TEST_F(F_KisaListeTesti, NeitherListHasAReportButton) {
  ASSERT_TRUE(GirisYap());
  TPopupMenu *Menu = dynamic_cast<TPopupMenu *>(AnaF->FindComponent(QStringLiteral("PopupOzelRapor")));
  ASSERT_NE(Menu, nullptr);
  // Both forms are opened while the list is built, before the first pass of the loop. The casts
  // give them the common type the loop needs, and a null form stays null for the check below.
  for (TListeFormu *F : {static_cast<TListeFormu *>(ListeAc("YSikayetListesi1", F_SikayetF)),
                         static_cast<TListeFormu *>(ListeAc("YKayipEsyaRaporu1", F_KayipF))}) {
    ASSERT_NE(F, nullptr);
    SCOPED_TRACE(F->Name().toStdString());
    // Asked relative to the form, so the answer depends on the button's own state and not on
    // whether the form itself is on screen.
    EXPECT_FALSE(F->ToolButtonYazdir->isVisibleTo(F));
    Tus(F->BtnFiltrele, Qt::Key_F4);
    EXPECT_FALSE(Menu->QtMenu()->isVisible());
    // A failed EXPECT does not stop the loop, so a menu left open by the first form would make the
    // second one fail too.
    Menu->QtMenu()->hide();
  }
}

TEST_F(F_KisaListeTesti, TheComplaintListNamesStatesAndPrioritiesAndItsBlankStateListsEveryState) {
  ASSERT_TRUE(GirisYap());
  Calistir(QStringLiteral("INSERT INTO SIKAYET (BLKODU, KONU, DURUMU, ONCELIK) VALUES (1, 'Klima', 3, 4)"));
  Calistir(QStringLiteral("INSERT INTO SIKAYET (BLKODU, KONU, DURUMU, ONCELIK) VALUES (2, 'Su', 9, 0)"));
  Calistir(QStringLiteral("INSERT INTO SIKAYET (BLKODU, KONU, DURUMU, ONCELIK) VALUES (3, 'Isik', 0, 1)"));
  TF_SikayetF *F = ListeAc("YSikayetListesi1", F_SikayetF);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ComboDURUMU->ItemIndex(), 0);
  EXPECT_EQ(F->ComboDURUMU->Text(), QString());
  Tus(F->EditODAADI, Qt::Key_F2);
  // The blank state stands for 0 to 6: the row in state 9 is not listed.
  EXPECT_EQ(Satirlar(F->Arama_Q, "KONU"), (QStringList{QStringLiteral("Klima"), QStringLiteral("Isik")}));
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 1));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("DURUMU_STR"))->AsString(), QStringLiteral("İşlem Sürüyor"));
  // The text shows one more than the stored value: ONCELIK 4 reads "5.Öncelik".
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("ONCELIK_STR"))->AsString(), QStringLiteral("5.Öncelik"));
  EXPECT_EQ(TF_SikayetF::DurumMetni(9), QString());

  // One state: its rows only.
  F->ComboDURUMU->setFocus();
  // The blank item takes index 0, so an item's index is its state plus one: index 1 lists state 0,
  // which is row 3.
  F->ComboDURUMU->SetItemIndex(1); // "İlk Kayıt"
  Tus(F->ComboDURUMU, Qt::Key_Return);
  EXPECT_EQ(Satirlar(F->Arama_Q, "KONU"), QStringList{QStringLiteral("Isik")});

  // "Kartını Aç" opens the card on the row; again on another row the open card follows.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 3));
  F->KartiniAc->Execute();
  Testing::Settle();
  ASSERT_NE(K_SikayetF, nullptr);
  EXPECT_EQ(K_SikayetF->Sikayet_Ds->FieldByName(QStringLiteral("KONU"))->AsString(), QStringLiteral("Isik"));
  // No row's code may be left in this shared variable once the card is open.
  EXPECT_EQ(SecilenBlKodu, 0);
  // Row 1 is in state 3 and was filtered out by "İlk Kayıt"; without the blank item and a new run
  // the Locate below would fail.
  F->ComboDURUMU->SetItemIndex(0);
  F->FiltreleA->Execute();
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 1));
  F->KartiniAc->Execute();
  Testing::Settle();
  EXPECT_EQ(K_SikayetF->Sikayet_Ds->FieldByName(QStringLiteral("KONU"))->AsString(), QStringLiteral("Klima"));
}

TEST_F(F_KisaListeTesti, TheLostPropertyListFiltersByItsRadioGroupsAndResetsThemToAll) {
  ASSERT_TRUE(GirisYap());
  // The three rows differ in their pair of flags: found and handed back, found and kept, reported
  // lost. Each filter choice below therefore gives a different set.
  Calistir(QStringLiteral("INSERT INTO KAYIP_ESYA (BLKODU, ESYA, KAYIP_BULUNAN, TESLIMEDILDI) VALUES (1, 'Saat', 1, 1)"));
  Calistir(QStringLiteral("INSERT INTO KAYIP_ESYA (BLKODU, ESYA, KAYIP_BULUNAN, TESLIMEDILDI) VALUES (2, 'Canta', 1, 0)"));
  Calistir(QStringLiteral("INSERT INTO KAYIP_ESYA (BLKODU, ESYA, KAYIP_BULUNAN, TESLIMEDILDI) VALUES (3, 'Kolye', 0, 0)"));
  TF_KayipF *F = ListeAc("YKayipEsyaRaporu1", F_KayipF);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->RadioKAYIT->ItemIndex(), 2);
  EXPECT_EQ(F->RadioTESLIM->ItemIndex(), 2);
  Tus(F->EditESYA, Qt::Key_F2);
  EXPECT_EQ(Satirlar(F->Arama_Q, "ESYA").size(), 3);
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 1));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("TESLIM_STR"))->AsString(), QStringLiteral("Evet"));
  EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("KAYIP_STR"))->AsString(), QStringLiteral("Bulundu"));

  // Each case sets both groups, so nothing carries over from the case before. The rows are
  // compared in order as well, here by rising BLKODU.
  const struct {
    const char *Kayit, *Teslim;
    QStringList Beklenen;
  } Durumlar[] = {
      {"Bulundu", "Hepsi", {QStringLiteral("Saat"), QStringLiteral("Canta")}},
      {"Bulundu", "Teslim Edildi", {QStringLiteral("Saat")}},
      {"Hepsi", "Teslim Edilmedi", {QStringLiteral("Canta"), QStringLiteral("Kolye")}},
      {"Kayıp Bildirimi", "Hepsi", {QStringLiteral("Kolye")}},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Kayit) + " / " + D.Teslim);
    RadyoSec(F->RadioKAYIT, QString::fromUtf8(D.Kayit));
    RadyoSec(F->RadioTESLIM, QString::fromUtf8(D.Teslim));
    Tus(F->EditESYA, Qt::Key_F2);
    EXPECT_EQ(Satirlar(F->Arama_Q, "ESYA"), D.Beklenen);
  }

  // "Temizle": both groups back to "Hepsi".
  RadyoSec(F->RadioKAYIT, QStringLiteral("Bulundu"));
  // Both groups are moved off index 2 first, otherwise the checks after F3 would pass even if the
  // key did nothing.
  RadyoSec(F->RadioTESLIM, QStringLiteral("Teslim Edildi"));
  Tus(F->EditESYA, Qt::Key_F3);
  EXPECT_EQ(F->RadioKAYIT->ItemIndex(), 2);
  EXPECT_EQ(F->RadioTESLIM->ItemIndex(), 2);

  // "Kartını Aç" on the listed row.
  Tus(F->EditESYA, Qt::Key_F2);
  // The last run in the loop listed only "Kolye"; row 2 can be found because the list was run
  // again after the reset.
  ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 2));
  Tus(F->DKRXDBGrid1, Qt::Key_F8);
  ASSERT_NE(K_KayipF, nullptr);
  EXPECT_EQ(K_KayipF->Kayip_Ds->FieldByName(QStringLiteral("ESYA"))->AsString(), QStringLiteral("Canta"));
}

TEST_F(F_KisaListeTesti, WithTheCountSettingOnTheLostPropertyListCountsAfterAFilterRunTheComplaintListOnlyOnAsking) {
  ASSERT_TRUE(GirisYap());
  // Stored before either list is opened, so the forms already find the setting when they are
  // created.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI"), QStringLiteral("True"));
  // Both tables get the same three codes, so the lists differ only in what the status bar shows.
  for (int N = 1; N <= 3; ++N) {
    Calistir(QStringLiteral("INSERT INTO SIKAYET (BLKODU, KONU, DURUMU, ONCELIK) VALUES (?, 'Klima', 0, 0)"), {N});
    Calistir(QStringLiteral("INSERT INTO KAYIP_ESYA (BLKODU, ESYA, KAYIP_BULUNAN, TESLIMEDILDI) VALUES (?, 'Saat', 0, 0)"),
             {N});
  }
  TF_SikayetF *S = ListeAc("YSikayetListesi1", F_SikayetF);
  TF_KayipF *K = ListeAc("YKayipEsyaRaporu1", F_KayipF);
  ASSERT_TRUE(S && K);
  // Sayi is the panel's text right after the filter run: empty for the complaints, "3" for the
  // lost property.
  const struct {
    const char *Ad;
    TListeFormu *F;
    QWidget *Odak;
    QString Sayi;
  } Durumlar[] = {{"complaints", S, S->EditODAADI, QString()}, {"lost property", K, K->EditESYA, QStringLiteral("3")}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The marker shows that the run itself writes the panel: the complaint list has to clear "x",
    // and a "3" cannot be left from earlier.
    D.F->StatusBar1->Panels(1)->SetText(QStringLiteral("x"));
    Tus(D.Odak, Qt::Key_F2);
    EXPECT_EQ(Satirlar(D.F->Arama_Q, "BLKODU").size(), 3);
    EXPECT_EQ(D.F->StatusBar1->Panels(1)->Text(), D.Sayi);
    // "?" counts in both.
    Etkin(D.F->BtnKAYIT_SAYI);
    QTest::mouseClick(D.F->BtnKAYIT_SAYI, Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(D.F->StatusBar1->Panels(1)->Text(), QStringLiteral("3"));
  }
}

} // namespace

// The filter customisation form on a list form's filter controls: the operator lists of
// text and number filters, the wildcard window and what "Tamam" writes back.
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/K_PGFFiltreCutomizeU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// A list form with a text filter and a number filter the user added.
class TListeF : public TForm {
public:
  explicit TListeF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_CariListeF"));
    resize(400, 200);
    // Field type and filter type come in as plain numbers and are cast to the enums. The same
    // filter number reads differently by field type: 8 is "LIKE %%" for the text field (type 0)
    // and "NULL AND ZERO" for the number field (type 1).
    auto Kutu = [this](const char *AName, int AFieldType, int AFilterType, int ATop) {
      auto *E = new TDkFiltreEdit(this);
      E->SetName(QString::fromLatin1(AName));
      E->SetParent(this);
      E->SetBounds(10, ATop, 200, 24);
      E->SetF_FieldName(QStringLiteral("CARI.ADI"));
      E->SetF_FieldType(static_cast<DkEdit::TDkFFieldType>(AFieldType));
      E->SetF_FilterType(static_cast<DkFiltre::TFilterType>(AFilterType));
      E->SetF_Ayirac(QLatin1Char(','));
      E->SetF_Customized(true);
      return E;
    };
    Metin = Kutu("EditADI", 0, 12, 10);
    Metin->SetText(QStringLiteral("Ahmet,Mehmet"));
    Sayi = Kutu("EditBAKIYE", 1, 8, 40);
    Sabit = Kutu("EditSOYADI", 0, 0, 70);
    // Kutu marks each edit as customized, so the flag is taken back here, after the call.
    Sabit->SetF_Customized(false);
  }
  TDkFiltreEdit *Metin = nullptr;
  TDkFiltreEdit *Sayi = nullptr;
  TDkFiltreEdit *Sabit = nullptr;
};

class FiltreOzellestir : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Service = std::make_unique<TDkProjeGenelForm>();
    // Service receives Genel as a bare pointer, so Genel is created before it and released after
    // it in TearDown.
    Service->SetComponent(Genel.get(), nullptr, 3, 4, nullptr);
    Liste.reset(CreateForm<TListeF>(nullptr));
    Liste->Show();
    Liste->activateWindow();
    Testing::Settle();
  }
  void TearDown() override {
    Liste.reset();
    Service.reset();
    Genel.reset();
    Testing::Settle();
  }
  // ExecuteFiltreCustomizeForm takes no argument: the list form's active control decides which
  // filter is edited. A test therefore calls this before opening the window, and pending events
  // are run so that the focus change has arrived.
  void Sec(TControl *AControl) {
    Liste->SetActiveControl(AControl);
    Testing::Settle();
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TDkProjeGenelForm> Service;
  std::unique_ptr<TListeF> Liste;
};

TEST_F(FiltreOzellestir, TheOperatorListFollowsTheFieldTypeAndTamamWritesTheControl) {
  Sec(Liste->Metin);
  // The window is gone once the call returns (K_FiltreCustomizeF is null again), so the handler
  // copies what it sees into these locals. The flags start at the opposite of the expected value,
  // so a handler that did not run fails the test.
  QString Shown, Aciklama;
  int Count = 0;
  bool Eslestir = true, JokerLike2 = false, JokerEsit = true;
  Testing::WhenModal<TK_PGFFiltreCutomizeF>([&](TK_PGFFiltreCutomizeF *F) {
    EXPECT_EQ(Service->K_FiltreCustomizeF, F);
    Shown = F->ComboTYPE->Text();
    Count = F->ComboTYPE->Items().Count();
    Aciklama = F->LabelACK->Caption();
    Eslestir = F->TabEslestir->TabVisible();
    // The user steps through the comparisons with the keys.
    F->ComboTYPE->SetFocus();
    QTest::keyClick(F->ComboTYPE, Qt::Key_Home);
    JokerEsit = F->BtnWILLCARD->isEnabled();
    // Home selects entry 0 and eight steps down reach entry 8, "LIKE %%"; the same 8 is read back
    // below as the filter type.
    for (int I = 0; I < 8; ++I)
      QTest::keyClick(F->ComboTYPE, Qt::Key_Down);
    JokerLike2 = F->BtnWILLCARD->isEnabled() && F->ComboTYPE->Text() == QStringLiteral("LIKE %%");
    // Two steps down from the comma that Kutu set end at '-', the separator expected in the
    // control afterwards.
    QTest::keyClick(F->ComboAYIRAC, Qt::Key_Down);
    QTest::keyClick(F->ComboAYIRAC, Qt::Key_Down);
    // Selecting everything first lets the typed text replace the old names; without it the control
    // would not end up with exactly "Ali-Veli".
    F->Memo1->selectAll();
    Testing::TypeText(F->Memo1, QStringLiteral("Ali-Veli"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("filter_customisation.png")).isEmpty());
    QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  });
  Service->ExecuteFiltreCustomizeForm();
  Testing::Settle();
  EXPECT_EQ(Shown, QStringLiteral("NULL AND EMPTY"));
  EXPECT_EQ(Count, 13);
  EXPECT_EQ(Aciklama, QStringLiteral("Veri değeri null ve boş olanlar"));
  EXPECT_FALSE(Eslestir);
  EXPECT_FALSE(JokerEsit);
  EXPECT_TRUE(JokerLike2);
  EXPECT_EQ(Liste->Metin->Text(), QStringLiteral("Ali-Veli"));
  EXPECT_EQ(int(Liste->Metin->F_FilterType()), 8);
  EXPECT_EQ(Liste->Metin->F_Ayirac(), QLatin1Char('-'));
  EXPECT_EQ(Service->K_FiltreCustomizeF, nullptr);

  // A number filter: the nine number comparisons; Esc changes nothing.
  Sec(Liste->Sayi);
  Testing::WhenModal<TK_PGFFiltreCutomizeF>([&](TK_PGFFiltreCutomizeF *F) {
    Shown = F->ComboTYPE->Text();
    Count = F->ComboTYPE->Items().Count();
    // Home moves the choice from 8 to 0, so a write-back on Esc would show up below as filter type
    // 0.
    QTest::keyClick(F->ComboTYPE, Qt::Key_Home);
    QTest::keyClick(F->ComboTYPE, Qt::Key_Escape);
  });
  Service->ExecuteFiltreCustomizeForm();
  Testing::Settle();
  EXPECT_EQ(Shown, QStringLiteral("NULL AND ZERO"));
  EXPECT_EQ(Count, 9);
  EXPECT_EQ(int(Liste->Sayi->F_FilterType()), 8);
}

TEST_F(FiltreOzellestir, TheWildcardWindowSavesBothListsAlsoWhenLeftWithEsc) {
  Genel->DatabaseType = DkGenel::dbtSQLServer;
  // Both lists are reached through free functions, not through the fixture, so they are emptied
  // before and after the test; the count of 12 further down needs an empty start.
  DkFiltreSQLWildCard().Clear();
  DkFiltreSQLWildCard2().Clear();
  Liste->Metin->SetF_FilterType(DkFiltre::ftLike1);
  Sec(Liste->Metin);
  bool Eslestir = false;
  QStringList Turkce;
  // The wildcard window: a form holding the panel.
  Testing::TModalDriver Joker([&](QWidget *W) {
    auto *F = dynamic_cast<TForm *>(W);
    // Two modal windows are open at once here. Returning false passes over the customisation form
    // and any window lacking the wanted controls; Acted, checked later, tells that the right one
    // was found and handled.
    if (!F || dynamic_cast<TK_PGFFiltreCutomizeF *>(W))
      return false;
    auto *P = F->findChild<TK_PGFFiltreCutomizeF *>();
    Q_UNUSED(P);
    auto *Memo = F->findChild<TMemo *>(QStringLiteral("MemoWildCard"));
    auto *Link = F->findChild<QLabel *>(QStringLiteral("LabelTurkce"));
    auto *Sayfalar = F->findChild<TPageControl *>(QStringLiteral("PageControl1"));
    if (!Memo || !Link || !Sayfalar)
      return false;
    Testing::TypeText(Memo, QStringLiteral("."));
    // The link is looked at on the second page, so that page is brought to the front before its
    // visibility is read and it is clicked.
    Sayfalar->SetActivePageIndex(1);
    Testing::Settle();
    Eslestir = Link->isVisible();
    QTest::mouseClick(Link, Qt::LeftButton, {}, QPoint(10, Link->height() / 2));
    if (auto *Memo2 = F->findChild<TMemo *>(QStringLiteral("MemoWildCard2")))
      Turkce = Memo2->Lines();
    // The window is left with Esc, not with a button; the two files read below must have been
    // written all the same.
    QTest::keyClick(Memo, Qt::Key_Escape);
    return true;
  });
  Testing::WhenModal<TK_PGFFiltreCutomizeF>([&](TK_PGFFiltreCutomizeF *F) {
    EXPECT_TRUE(F->BtnWILLCARD->isEnabled());
    QTest::mouseClick(F->BtnWILLCARD, Qt::LeftButton);
    F->Close();
  });
  Service->ExecuteFiltreCustomizeForm();
  Testing::Settle();
  EXPECT_TRUE(Joker.Acted);
  EXPECT_TRUE(Eslestir);
  const QStringList Beklenen{QStringLiteral("İ,I"), QStringLiteral("i,ı"), QStringLiteral("O,Ö"), QStringLiteral("o,ö"),
                             QStringLiteral("U,Ü"), QStringLiteral("u,ü"), QStringLiteral("S,Ş"), QStringLiteral("s,ş"),
                             QStringLiteral("C,Ç"), QStringLiteral("c,ç"), QStringLiteral("G,Ğ"), QStringLiteral("g,ğ")};
  EXPECT_EQ(Turkce, Beklenen);
  TStringList Yoksay, Eslesen;
  ASSERT_TRUE(QFile::exists(Genel->IniDizini() + QStringLiteral("SQLWildCard.Ini")));
  Yoksay.LoadFromFile(Genel->IniDizini() + QStringLiteral("SQLWildCard.Ini"));
  Eslesen.LoadFromFile(Genel->IniDizini() + QStringLiteral("SQLWildCard2.Ini"));
  // One typed dot is stored as one line with its line end, and the twelve pairs put in by the link
  // make twelve lines in the other file.
  EXPECT_EQ(Yoksay.Text(), QStringLiteral(".\r\n"));
  EXPECT_EQ(Eslesen.Count(), 12);
  EXPECT_EQ(DkFiltreSQLWildCard2().Count(), 12);
  DkFiltreSQLWildCard().Clear();
  DkFiltreSQLWildCard2().Clear();
}

} // namespace

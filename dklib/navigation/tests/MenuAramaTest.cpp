// The menu search as the user drives it: typed text, Down and Enter in the search box, the
// results the panel lists and the command that runs.
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/K_PGMenuAramaU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

// A main form with a menu of commands, a hidden branch, a command without handler and a
// report menu of fifteen commands.
class TAnaF : public TForm {
public:
  explicit TAnaF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("AnaF"));
    resize(700, 400);
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    Bar = new TPanel(this);
    Bar->SetName(QStringLiteral("Bar"));
    Bar->SetParent(this);
    Bar->SetAlign(alTop);
    Bar->SetHeight(30);
    Button = new TSpeedButton(this);
    Button->SetName(QStringLiteral("BtnArama"));
    Button->SetParent(Bar);
    Button->SetBounds(2, 2, 26, 26);
    TMenuItem *Rez = Add(MainMenu1->Items(), "Rezervasyon", false);
    Add(Rez, "Rezervasyon &Kartı");
    Add(Rez, "Rezervasyon Listesi");
    Add(Rez, "(Yeni) Kayıt");
    TMenuItem *Oda = Add(MainMenu1->Items(), "Oda", false);
    Add(Oda, "Oda Rapor Kartı");
    Add(Oda, "Park Yeri");
    Add(Oda, "Kart Okuyucu", false);
    TMenuItem *Gizli = Add(MainMenu1->Items(), "Gizli", false);
    Gizli->SetVisible(false);
    Add(Gizli, "Gizli Kart");
    TMenuItem *Rapor = Add(MainMenu1->Items(), "Raporlar", false);
    for (int I = 1; I <= 15; ++I)
      Add(Rapor, QStringLiteral("Rapor %1").arg(I).toUtf8().constData());
  }
  TMenuItem *Add(TMenuItem *AParent, const char *ACaption, bool AClick = true) {
    auto *I = new TMenuItem(this);
    I->SetName(QStringLiteral("M%1").arg(ComponentCount()));
    I->SetCaption(QString::fromUtf8(ACaption));
    if (AClick)
      I->OnClick = [this](TObject *Sender) {
        auto *Item = dynamic_cast<TMenuItem *>(Sender);
        Calisan << (Item ? Item->Caption() : QString());
        PopupAcikken = TGenelArama::Form()->DkPopup1->PopupShowing();
      };
    AParent->Add(I);
    return I;
  }
  TMainMenu *MainMenu1 = nullptr;
  TPanel *Bar = nullptr;
  TSpeedButton *Button = nullptr;
  QStringList Calisan;
  bool PopupAcikken = true;
};

class MenuArama : public testing::Test {
protected:
  void SetUp() override {
    Genel = std::make_unique<TDkGenelCmp>();
    Ana.reset(CreateForm<TAnaF>(nullptr));
    Ana->Show();
    TGenelArama::AramaKisayolOlustur(Genel.get());
  }
  void TearDown() override {
    if (TK_PGMenuAramaF *F = TGenelArama::Form())
      F->DkPopup1->ClosePopup();
    Ana.reset();
    Genel.reset();
    Testing::Settle();
  }
  // Types the text over the search box's text and runs the search at once with Down.
  QStringList Search(const QString &AText) {
    TK_PGMenuAramaF *F = TGenelArama::Form();
    F->EditGenelMenuArama->SetFocus();
    F->EditGenelMenuArama->selectAll();
    Testing::TypeText(F->EditGenelMenuArama, AText);
    QTest::keyClick(F->EditGenelMenuArama, Qt::Key_Down);
    return F->ResultCaptions();
  }
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TAnaF> Ana;
};

TEST_F(MenuArama, FindsCommandsByCaptionOrInitialsAndShowsTheFirstTen) {
  TGenelArama::Execute(Ana->Button, Ana->MainMenu1);
  TK_PGMenuAramaF *F = TGenelArama::Form();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_NEAR(F->DkPopup1->PopupWindow()->windowOpacity(), 230.0 / 255.0, 0.01);
  EXPECT_EQ(F->EditGenelMenuArama->Text(), QStringLiteral("Arama..."));
  EXPECT_EQ(F->PanelMenuArama->Width(), Ana->Bar->Width());
  EXPECT_TRUE(F->ResultCaptions().isEmpty());

  const struct {
    const char *Text;
    QStringList Results;
  } Cases[] = {
      // Under three characters only initials count: "Park Yeri" holds RK but its initials PY.
      {"rk", {QStringLiteral("Rezervasyon Kartı - (Rezervasyon)"), QStringLiteral("Oda Rapor Kartı - (Oda)")}},
      // A hidden branch and a command without handler never show.
      {"kart", {QStringLiteral("Rezervasyon Kartı - (Rezervasyon)"), QStringLiteral("Oda Rapor Kartı - (Oda)")}},
      {"rezervasyon kartı", {QStringLiteral("Rezervasyon Kartı - (Rezervasyon)")}},
      {"yk", {QStringLiteral("(Yeni) Kayıt - (Rezervasyon)")}},
      {"   ", {}},
      {"xyz", {}},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(Search(QString::fromUtf8(C.Text)), C.Results) << C.Text;

  // Sixteen commands hold RAPOR: the first ten in menu order.
  QStringList Ten{QStringLiteral("Oda Rapor Kartı - (Oda)")};
  for (int I = 1; I <= 9; ++I)
    Ten << QStringLiteral("Rapor %1 - (Raporlar)").arg(I);
  EXPECT_EQ(Search(QStringLiteral("rapor")), Ten);
  EXPECT_FALSE(Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("menu_search.png")).isEmpty());
  EXPECT_TRUE(Ana->Calisan.isEmpty());
}

// Under a narrow button bar (the main form's search button sits in a panel 300 pixels wide
// at the right of the tab strip) every result stands whole inside the list.
TEST_F(MenuArama, EveryResultIsShownWholeUnderANarrowBar) {
  auto *Dar = new TPanel(Ana.get());
  Dar->SetParent(Ana->Bar);
  Dar->SetAlign(alRight);
  Dar->SetWidth(300);
  Ana->Button->SetParent(Dar);
  Testing::Settle();
  TGenelArama::Execute(Ana->Button, Ana->MainMenu1);
  TK_PGMenuAramaF *F = TGenelArama::Form();
  ASSERT_TRUE(F->DkPopup1->PopupShowing());
  EXPECT_EQ(F->PanelMenuArama->Width(), 300);
  ASSERT_EQ(Search(QStringLiteral("kart")).size(), 2);
  Testing::Settle();
  TEasyListview *L = F->EList;
  const QRect Gorunen = L->viewport()->rect();
  for (int I = 0; I < L->Items()->Count(); ++I) {
    SCOPED_TRACE(I);
    const QRect R = L->visualRect(L->IndexOfItem(I));
    EXPECT_TRUE(Gorunen.contains(R)) << R.x() << "," << R.width() << " in " << Gorunen.width();
    EXPECT_LE(L->fontMetrics().horizontalAdvance(L->Items()->Caption(I)), R.width());
  }
  EXPECT_FALSE(
      Testing::SaveScreenshot(F->DkPopup1->PopupWindow()->grab(), QStringLiteral("menu_search_narrow.png")).isEmpty());
}

TEST_F(MenuArama, EnterRunsTheFirstResultOnceAfterThePanelClosed) {
  TGenelArama::Execute(Ana->Button, Ana->MainMenu1);
  TK_PGMenuAramaF *F = TGenelArama::Form();
  // Typed and left to the pause: the results come without Down.
  F->EditGenelMenuArama->selectAll();
  Testing::TypeText(F->EditGenelMenuArama, QStringLiteral("kart"));
  ASSERT_TRUE(WaitFor([&] { return F->ResultCaptions().size() == 2; }));
  // Enter acts on the results as they stand, even with a new search waiting.
  Testing::TypeText(F->EditGenelMenuArama, QStringLiteral("x"));
  QTest::keyClick(F->EditGenelMenuArama, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !Ana->Calisan.isEmpty(); }));
  Testing::Settle();
  EXPECT_EQ(Ana->Calisan, QStringList{QStringLiteral("Rezervasyon &Kartı")});
  EXPECT_FALSE(Ana->PopupAcikken);
  EXPECT_FALSE(F->DkPopup1->PopupShowing());

  // In the list: Down into it, Down to the second entry, Enter runs that one.
  Ana->Calisan.clear();
  TGenelArama::Execute(Ana->Button, Ana->MainMenu1);
  Search(QStringLiteral("kart"));
  QTest::keyClick(F->EList, Qt::Key_Down);
  QTest::keyClick(F->EList, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !Ana->Calisan.isEmpty(); }));
  EXPECT_EQ(Ana->Calisan, QStringList{QStringLiteral("Oda Rapor Kartı")});
}

TEST_F(MenuArama, TheHostFillsItsOwnGroupAfterEverySearchAndRunsItsChosenResult) {
  QStringList Aranan;
  QString Calisan;
  TObject *Veri = Ana->Bar;
  TGenelArama::AramaKisayolOlustur(
      Genel.get(),
      [&](const QString &AArama, TK_PGMenuAramaF *ASender) {
        Aranan << AArama;
        ASender->ItemEkle(QStringLiteral("Ali Kaya (101)"), QStringLiteral("MISAFIR"), QStringLiteral("MIS"), -1, Veri);
        // A key no group has: nothing is added.
        EXPECT_EQ(ASender->ItemEkle(QStringLiteral("Yok"), QStringLiteral("X"), QStringLiteral("YOK"), -1, nullptr), -1);
      },
      [&](TAramaItem *AItem) { Calisan = AItem->Prefix + QLatin1Char('|') + AItem->GrupPrefix; });
  TGenelArama::Execute(Ana->Button, Ana->MainMenu1, {QStringLiteral("MIS"), QStringLiteral("BOS")},
                       {QStringLiteral("Misafirler"), QStringLiteral("Boş Grup")});
  TK_PGMenuAramaF *F = TGenelArama::Form();
  // The host's pause is the longer one.
  F->EditGenelMenuArama->selectAll();
  Testing::TypeText(F->EditGenelMenuArama, QStringLiteral("yk"));
  EXPECT_EQ(F->Timer1->Interval(), 350);
  QTest::keyClick(F->EditGenelMenuArama, Qt::Key_Down);
  EXPECT_EQ(Aranan, QStringList{QStringLiteral("yk")});
  // The menu's group first, then the host's; the empty group is gone.
  EXPECT_EQ(F->ResultCaptions(),
            (QStringList{QStringLiteral("(Yeni) Kayıt - (Rezervasyon)"), QStringLiteral("Ali Kaya (101)")}));
  ASSERT_EQ(F->EList->Groups()->Count(), 2);
  EXPECT_EQ(F->EList->Groups()->Caption(1), QStringLiteral("Misafirler"));
  EXPECT_EQ(F->EntryItem(1)->Data, Veri);
  // The host's result chosen in the list runs through the host.
  QTest::keyClick(F->EList, Qt::Key_Down);
  QTest::keyClick(F->EList, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !Calisan.isEmpty(); }));
  EXPECT_EQ(Calisan, QStringLiteral("MISAFIR|MIS"));
  EXPECT_TRUE(Ana->Calisan.isEmpty());
}

} // namespace

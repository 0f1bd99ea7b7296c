// The smart tab bar's menu search box: matching by initials, caption and macro, the hidden
// branches left out, the keys in the box and running the chosen command after the list
// has closed; without a core component only captions match.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkSmartTabsU.h"
#include "dklib/navigation/F_SmartTabsU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

class SmartSearch : public testing::Test {
protected:
  void Build(bool ACore) {
    if (ACore) {
      Genel = std::make_unique<TDkGenelCmp>();
      ASSERT_EQ(gDkGenelCmp, Genel.get());
    }
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaF"));
    Main->resize(800, 400);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    auto Item = [&](TMenuItem *AParent, const QString &AName, const QString &ACaption, bool AClick = true) {
      auto *I = new TMenuItem(&Menu);
      I->SetName(AName);
      I->SetCaption(ACaption);
      if (AClick)
        I->OnClick = [this, I](TObject *S) {
          EXPECT_EQ(S, I);
          // The list has closed before the command runs.
          ListOpenWhenRun = Bar->ResultsVisible();
          Runs << I->Caption();
        };
      AParent->Add(I);
      return I;
    };
    TMenuItem *Rez = Item(Menu.Items(), QStringLiteral("YRezervasyon1"), QStringLiteral("&Rezervasyon"), false);
    // The menu's pictures: the reservation card has one, the account card none.
    Images.SetSize(32, 32);
    QPixmap Red(32, 32);
    Red.fill(Qt::red);
    Images.Add(Red);
    Menu.SetImages(&Images);
    Item(Rez, QStringLiteral("YRezKart1"), QStringLiteral("Rezervasyon Kartı"))->SetImageIndex(0);
    Item(Rez, QStringLiteral("YCariKart1"), QStringLiteral("Cari Kart"));
    Item(Rez, QStringLiteral("YKartsiz1"), QStringLiteral("Kart Listesi"), false);
    TMenuItem *Gizli = Item(Menu.Items(), QStringLiteral("YGizli1"), QStringLiteral("Gizli"), false);
    Gizli->SetVisible(false);
    Item(Gizli, QStringLiteral("YGizliKart1"), QStringLiteral("Gizli Kart"));
    Bar = new TDkSmartTabs(Main.get());
    Bar->SetParent(Main.get());
    Bar->SetAlign(alTop);
    Bar->SetDk_MainMenu(&Menu);
    Bar->BeginLoading();
    Bar->EndLoading();
    Main->Show();
    Testing::Settle();
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    Main.reset();
    Genel.reset();
    Testing::Settle();
  }
  TEdit *Box() const { return Bar->Dk_AramaBtnEdit(); }
  // Into the box: it widens, then the text is typed.
  void Search(const QString &AText) {
    if (Bar->AramaDurum) {
      QTest::mouseClick(Box(), Qt::LeftButton);
      Box()->SetFocus();
      ASSERT_TRUE(WaitFor([&] { return Box()->width() >= 240 && Box()->hasFocus(); }));
    }
    Box()->selectAll();
    QTest::keyClick(Box(), Qt::Key_Backspace);
    Testing::TypeText(Box(), AText);
    Testing::Settle();
  }
  QStringList Results() const { return Bar->ResultForm()->ResultCaptions(); }

  TImageList Images;
  TMainMenu Menu;
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TForm> Main;
  TDkSmartTabs *Bar = nullptr;
  QStringList Runs;
  bool ListOpenWhenRun = true;
};

TEST_F(SmartSearch, InitialsCaptionsAndMacrosFindVisibleCommands) {
  Build(true);
  EXPECT_EQ(Box()->Text(), QStringLiteral("Arama..."));
  EXPECT_EQ(Box()->width(), 80);
  Search(QStringLiteral("rk"));
  EXPECT_EQ(Results().value(0), QStringLiteral("Rezervasyon Kartı"));
  EXPECT_TRUE(Bar->ResultsVisible());
  EXPECT_FALSE(Testing::SaveScreenshot(Main->grab(), QStringLiteral("smart_tabs_search.png")).isEmpty());
  // By caption, case and Turkish letters aside; hidden branches and items without handler
  // never appear.
  Search(QStringLiteral("KART"));
  EXPECT_EQ(Results(), (QStringList{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Cari Kart")}));
  // Each result shows its item's picture from the menu's images.
  TListBox *List = Bar->ResultForm()->JvImageListBox1;
  EXPECT_EQ(List->item(0)->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
  EXPECT_TRUE(List->item(1)->icon().isNull());
  EXPECT_EQ(List->visualItemRect(List->item(1)).height(), 40);
  EXPECT_FALSE(Testing::SaveScreenshot(List->grab(), QStringLiteral("smart_tabs_search_results.png")).isEmpty());
  Search(QStringLiteral("kartı"));
  EXPECT_TRUE(Results().contains(QStringLiteral("Rezervasyon Kartı")));

  // A macro takes the place of the initials.
  QDir().mkpath(Genel->KisayolDizini());
  TStringList L;
  L.Add(QStringLiteral("YRezKart1=rz"));
  L.SaveToFile(Genel->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini"), TEncoding::UTF8);
  Bar->RefreshData();
  Search(QStringLiteral("rz"));
  EXPECT_EQ(Results(), QStringList{QStringLiteral("Rezervasyon Kartı")});
  Search(QStringLiteral("rk"));
  EXPECT_FALSE(Results().contains(QStringLiteral("Rezervasyon Kartı")));
}

TEST_F(SmartSearch, KeysInTheBoxAndRunningTheChosenCommand) {
  Build(true);
  Search(QStringLiteral("kart"));
  ASSERT_EQ(Results().size(), 2);
  ASSERT_TRUE(Bar->ResultsVisible());
  // Clearing the text keeps the results.
  QTest::keyClick(Box(), Qt::Key_Backspace);
  QTest::keyClick(Box(), Qt::Key_Backspace);
  QTest::keyClick(Box(), Qt::Key_Backspace);
  QTest::keyClick(Box(), Qt::Key_Backspace);
  Testing::Settle();
  EXPECT_EQ(Results().size(), 2);
  // Up and Down move the selection and leave the caret.
  QTest::keyClicks(Box(), QStringLiteral("kart"));
  Box()->setCursorPosition(2);
  QTest::keyClick(Box(), Qt::Key_Down);
  Testing::Settle();
  EXPECT_EQ(Bar->ResultForm()->JvImageListBox1->ItemIndex(), 1);
  EXPECT_EQ(Box()->cursorPosition(), 2);
  QTest::keyClick(Box(), Qt::Key_Up);
  QTest::keyClick(Box(), Qt::Key_Down);
  Testing::Settle();
  EXPECT_EQ(Box()->cursorPosition(), 2);
  // Enter runs the selected command once the list has closed.
  QTest::keyClick(Box(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !Runs.isEmpty(); }));
  EXPECT_EQ(Runs, QStringList{QStringLiteral("Cari Kart")});
  EXPECT_FALSE(ListOpenWhenRun);
  EXPECT_TRUE(Bar->AramaDurum);

  // Without results Enter selects the text; Esc hides the results.
  Search(QStringLiteral("zzz"));
  EXPECT_TRUE(Results().isEmpty());
  QTest::keyClick(Box(), Qt::Key_Return);
  EXPECT_EQ(Box()->selectedText(), QStringLiteral("ZZZ"));
  Search(QStringLiteral("kart"));
  ASSERT_TRUE(Bar->ResultsVisible());
  QTest::keyClick(Box(), Qt::Key_Escape);
  Testing::Settle();
  EXPECT_FALSE(Bar->ResultsVisible());
  EXPECT_EQ(Runs.size(), 1);
}

TEST_F(SmartSearch, WithoutCoreComponentOnlyCaptionsMatch) {
  ASSERT_EQ(gDkGenelCmp, nullptr);
  Build(false);
  EXPECT_EQ(Box()->Text(), QStringLiteral("Arama..."));
  Search(QStringLiteral("rk"));
  EXPECT_TRUE(Results().isEmpty());
  Search(QStringLiteral("cari"));
  EXPECT_EQ(Results(), QStringList{QStringLiteral("Cari Kart")});
}

} // namespace

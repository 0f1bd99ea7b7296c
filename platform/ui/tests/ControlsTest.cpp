// Controls: Delphi alignment, lifting a control into another window and back, page
// controls, status bars, menus, the balloon hint and the wait cursor.
#include "UiTestUtil.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DrawnIcon.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QTabBar>

#include <functional>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Owner and parent differ here: the form F owns every panel and frees it, while AParent is the
// widget it sits in and is aligned against. The size goes in before the alignment, and what
// remains of it later depends on the edge: an alTop panel keeps AHeight and is stretched in width,
// an alLeft one keeps AWidth, and an alClient one keeps neither.
TPanel *MakePanel(TForm *F, QWidget *AParent, const char *AName, TAlign AAlign, int AWidth, int AHeight) {
  auto *P = new TPanel(F);
  P->SetName(QString::fromLatin1(AName));
  P->resize(AWidth, AHeight);
  P->SetAlign(AAlign);
  P->SetParent(AParent);
  return P;
}

// Each test starts from a shown 400 x 300 form with six docked panels. The tops take 30 + 40 and
// the bottom 20, which leaves 300 - 90 = 210 of height; the sides take 60 + 70, which leaves 400 -
// 130 = 270 of width. Expected rectangles in the tests follow from these numbers, so changing a
// size here means working them out again.
class AlignLayout : public testing::Test {
protected:
  void SetUp() override {
    F.reset(CreateForm<TForm>(nullptr));
    F->resize(400, 300);
    // Creation order decides who gets the outer edge: Top1 is made before Top2 and lies above it.
    // Bottom is made between them but docks at the other edge, so it does not push Top2 down.
    Top1 = MakePanel(F.get(), F.get(), "Top1", alTop, 50, 30);
    Bottom = MakePanel(F.get(), F.get(), "Bottom", alBottom, 50, 20);
    Top2 = MakePanel(F.get(), F.get(), "Top2", alTop, 50, 40);
    Left = MakePanel(F.get(), F.get(), "Left", alLeft, 60, 10);
    Right = MakePanel(F.get(), F.get(), "Right", alRight, 70, 10);
    Client = MakePanel(F.get(), F.get(), "Client", alClient, 10, 10);
    F->Show();
  }
  // Owns the form and, through it, the panels below; the raw pointers are good just as long as F
  // holds that form.
  std::unique_ptr<TForm> F;
  TPanel *Top1, *Bottom, *Top2, *Left, *Right, *Client;
};

// The full-width panels are placed before the side ones get their height, so Left and Right start
// at y = 70, under both tops, and end at 280, above Bottom. Right begins at 400 - 70 = 330, and
// Client fills from x = 60 up to there.
TEST_F(AlignLayout, ControlsDockInCreationOrderAndClientTakesTheRest) {
  EXPECT_EQ(Top1->BoundsRect(), QRect(0, 0, 400, 30));
  EXPECT_EQ(Top2->BoundsRect(), QRect(0, 30, 400, 40));
  EXPECT_EQ(Bottom->BoundsRect(), QRect(0, 280, 400, 20));
  EXPECT_EQ(Left->BoundsRect(), QRect(0, 70, 60, 210));
  EXPECT_EQ(Right->BoundsRect(), QRect(330, 70, 70, 210));
  EXPECT_EQ(Client->BoundsRect(), QRect(60, 70, 270, 210));
}

TEST_F(AlignLayout, ResizingHidingAndNewHeightsLayOutAgain) {
  // The client panel absorbs the whole change: width 500 - 60 - 70 = 370 and height 400 - 30 - 40
  // - 20 = 310, while the docked panels keep their own thickness.
  F->resize(500, 400);
  EXPECT_EQ(Bottom->BoundsRect(), QRect(0, 380, 500, 20));
  EXPECT_EQ(Client->BoundsRect(), QRect(60, 70, 370, 310));
  // A hidden panel gives up its strip, so Top2 moves to 0 and Client gains 30, from 310 to 340.
  // Making Top2 higher, from 40 to 60, then takes 20 back.
  Top1->SetVisible(false);
  EXPECT_EQ(Top2->Top(), 0);
  EXPECT_EQ(Client->BoundsRect(), QRect(60, 40, 370, 340));
  Top2->SetHeight(60);
  EXPECT_EQ(Client->BoundsRect(), QRect(60, 60, 370, 320));
  // Shown again, Top1 must return above Top2 with its old height of 30, not be appended below it.
  // Both tops now sit at y = 0, so an order taken from their current positions alone would be
  // ambiguous.
  Top1->SetVisible(true);
  EXPECT_EQ(Top1->BoundsRect(), QRect(0, 0, 500, 30));
  EXPECT_EQ(Top2->BoundsRect(), QRect(0, 30, 500, 60));
}

TEST_F(AlignLayout, ControlsInsideAPanelAlignInItsInnerArea) {
  auto *Inner = MakePanel(F.get(), Client, "Inner", alTop, 10, 25);
  // The bar gets no SetAlign call: a status bar docks at the bottom by itself.
  auto *Bar = new TStatusBar(F.get());
  Bar->SetParent(Client);
  // With the outer bevel gone the inner area is the whole panel, so Inner starts at (0, 0) and the
  // bar ends exactly at the panel's lower edge. This also relies on the children being laid out
  // again when the bevel changes, since both were added before it.
  Client->SetBevelOuter(bvNone);
  EXPECT_EQ(Inner->BoundsRect(), QRect(0, 0, Client->width(), 25));
  EXPECT_EQ(Bar->Top() + Bar->Height(), Client->height());
  EXPECT_EQ(Bar->Width(), Client->width());
}

TEST_F(AlignLayout, ALiftedControlComesBackWithItsPlaceSizeAlignmentParentAndVisibility) {
  // As a popup does: lift the client panel into a borderless window and put it back.
  auto *Child = new TEdit(F.get());
  Child->SetName(QStringLiteral("Child"));
  Child->SetParent(Client);
  Child->SetBounds(5, 6, 70, 21);
  // All four values have to be read before the first change below, because SetAlign, SetParent and
  // SetBounds overwrite them.
  const QRect OldBounds = Client->BoundsRect();
  QWidget *OldParent = Client->Parent();
  const TAlign OldAlign = Client->Align();
  const bool OldVisible = Client->Visible();

  auto Popup = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  Popup->SetBorderStyle(bsNone);
  Popup->SetFormStyle(fsStayOnTop);
  // Alignment comes off first: while it is alClient the panel takes its rectangle from its
  // parent's layout, and the 200 x 100 given by hand would not be its own.
  Client->SetAlign(alNone);
  Client->SetParent(Popup.get());
  Client->SetBounds(0, 0, 200, 100);
  Popup->resize(200, 100);
  Popup->ShowNoActivate();
  // The two lookups follow different links. GetParentForm goes up the parents and finds the popup;
  // FindComponent goes through the owner, which the move leaves alone, so code that searches the
  // form by name still works.
  EXPECT_EQ(GetParentForm(Client), Popup.get());
  EXPECT_EQ(F->FindComponent(QStringLiteral("Child")), Child) << "owner walks still find it";
  EXPECT_EQ(Left->Width() + Right->Width() + 0, 130);
  EXPECT_EQ(Right->Left(), 330) << "the form lays out without the lifted panel";

  Popup->Hide();
  // The way back runs in a fixed order. The parent comes before the bounds, since bounds are
  // relative to it, and the alignment comes last, so that the old rectangle is in place before the
  // form docks the panel again. The result is (60, 70, 270, 210) as before.
  Client->SetVisible(OldVisible);
  Client->SetParent(OldParent);
  Client->SetBounds(OldBounds.x(), OldBounds.y(), OldBounds.width(), OldBounds.height());
  Client->SetAlign(OldAlign);
  EXPECT_EQ(Client->BoundsRect(), OldBounds);
  EXPECT_EQ(Client->Parent(), OldParent);
  EXPECT_TRUE(Client->isVisible());
  // The edit's bounds are relative to Client, and Client went through both moves with its
  // children, so nothing had to be saved for it.
  EXPECT_EQ(Child->BoundsRect(), QRect(5, 6, 70, 21));
  EXPECT_EQ(Child->Parent(), Client);
}

// The splitter has no reference to the tree set by the test: it finds the control it resizes from
// the layout, the one docked just before it. It lies 3 pixels wide at x = 100, right after the
// tree's 100, and the grid takes what is left.
TEST(Splitters, DraggingResizesTheControlBeforeItAndTheClientFollows) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  F->resize(400, 200);
  auto *Tree = MakePanel(F.get(), F.get(), "Tree", alLeft, 100, 10);
  auto *Split = new TSplitter(F.get());
  Split->SetParent(F.get());
  auto *Grid = MakePanel(F.get(), F.get(), "Grid", alClient, 10, 10);
  F->Show();
  EXPECT_EQ(Split->BoundsRect(), QRect(100, 0, 3, 200));
  EXPECT_EQ(Split->ResizedControl(), Tree);
  int Moved = 0;
  Split->OnMoved = [&](TObject *) { ++Moved; };
  // Builds the mouse event by hand, because a drag needs local and global positions that agree.
  // Both start from the point (1, 50) inside the splitter and are shifted by Dx. B holds the
  // buttons still down after the event, hence NoButton for the release.
  auto Send = [&](QEvent::Type T, int Dx, Qt::MouseButtons B) {
    const QPointF L(1 + Dx, 50), G = Split->mapToGlobal(QPointF(1, 50)) + QPointF(Dx, 0);
    QMouseEvent E(T, L, G, Qt::LeftButton, B, Qt::NoModifier);
    QCoreApplication::sendEvent(Split, &E);
  };
  Send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  Send(QEvent::MouseMove, 40, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 40, Qt::NoButton);
  // A drag of 40 makes the tree 100 + 40 = 140 wide; the splitter follows to 140 and the grid
  // starts at 143 with 400 - 143 = 257. OnMoved counts one for the whole press, move and release.
  EXPECT_EQ(Tree->Width(), 140);
  EXPECT_EQ(Split->Left(), 140);
  EXPECT_EQ(Grid->BoundsRect(), QRect(143, 0, 257, 200));
  EXPECT_EQ(Moved, 1);
  Send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  // Taken literally this would give the tree a width of 140 - 500 = -360; the splitter stops at
  // MinSize instead.
  Send(QEvent::MouseMove, -500, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, -500, Qt::NoButton);
  EXPECT_EQ(Tree->Width(), Split->MinSize());
}

TEST(PageControls, UserChangesAskOnChangingAndReportOnChangeWhileCodeChangesStayQuiet) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  F->resize(400, 300);
  auto *PC = new TPageControl(F.get());
  PC->SetParent(F.get());
  PC->SetAlign(alClient);
  QList<TTabSheet *> Sheets;
  // Giving a sheet its page control appends it, so the pages stand in the order of this list and
  // the first one becomes active. The handlers are assigned after the loop, which keeps anything
  // that happens while filling out of the counts.
  for (const char *C : {"Genel", "Adres", "Notlar"}) {
    auto *S = new TTabSheet(F.get());
    S->SetCaption(QString::fromUtf8(C));
    S->SetPageControl(PC);
    Sheets << S;
  }
  F->Show();
  int Changes = 0;
  bool Allow = false;
  PC->OnChange = [&](TObject *) { ++Changes; };
  // The second parameter is a reference the handler writes its answer to. Allow is captured by
  // reference too, so the test can turn the refusal off later without replacing the handler.
  PC->OnChanging = [&](TObject *, bool &A) { A = Allow; };
  ASSERT_EQ(PC->PageCount(), 3);
  EXPECT_EQ(PC->ActivePage(), Sheets[0]);

  // tabRect is in the tab bar's coordinates, so the click has to go to the tab bar and not to the
  // page control.
  auto ClickTab = [&](int I) { QTest::mouseClick(PC->tabBar(), Qt::LeftButton, {}, PC->tabBar()->tabRect(I).center()); };
  ClickTab(1);
  EXPECT_EQ(PC->ActivePage(), Sheets[0]) << "OnChanging refused";
  EXPECT_EQ(Changes, 0);
  Allow = true;
  ClickTab(1);
  EXPECT_EQ(PC->ActivePage(), Sheets[1]);
  EXPECT_EQ(Changes, 1);

  // The page changes but the count stays at 1: a switch made in code does not report OnChange, so
  // a handler may set the page without calling itself again.
  PC->SetActivePage(Sheets[2]);
  EXPECT_EQ(PC->ActivePageIndex(), 2);
  EXPECT_EQ(Changes, 1);

  // Two numberings part here. PageIndex counts all pages, TabIndex just those with a visible tab.
  // With the middle one hidden, Sheets[1] has page 1 and tab -1, and Sheets[2] has page 2 but tab
  // 1.
  Sheets[1]->SetTabVisible(false);
  EXPECT_FALSE(PC->isTabVisible(1));
  EXPECT_EQ(Sheets[1]->PageIndex(), 1);
  EXPECT_EQ(Sheets[1]->TabIndex(), -1);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  // The search passes over the page whose tab is hidden and lands on the third.
  EXPECT_EQ(PC->FindNextPage(Sheets[0], true, true), Sheets[2]);
  // Moving a page has to carry its caption along: the tab text at 0 and the sheet's own Caption
  // must both still read the same afterwards.
  Sheets[2]->SetPageIndex(0);
  EXPECT_EQ(PC->Pages(0), Sheets[2]);
  EXPECT_EQ(PC->tabText(0), QStringLiteral("Notlar"));
  EXPECT_EQ(Sheets[2]->Caption(), QStringLiteral("Notlar"));
}

TEST(StatusBars, PanelsAndSimpleText) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *Bar = new TStatusBar(F.get());
  Bar->SetParent(F.get());
  Bar->AddPanel(QStringLiteral("Kayıt: 0"), 100);
  Bar->AddPanel(QStringLiteral("Hazır"), 80);
  F->Show();
  EXPECT_EQ(Bar->Align(), alBottom);
  ASSERT_EQ(Bar->PanelCount(), 2);
  // The text set on a panel must reach the label that draws it, so the check reads the label and
  // not the panel's own value.
  Bar->Panels(0)->SetText(QStringLiteral("Kayıt: 12"));
  EXPECT_EQ(Bar->Panels(0)->Label()->text(), QStringLiteral("Kayıt: 12"));
  EXPECT_EQ(Bar->Panels(1)->Width(), 80);
  // The simple text can be set while the panels are showing; switching to the simple panel then
  // puts it up as the Qt status bar's message.
  Bar->SetSimpleText(QStringLiteral("Yükleniyor"));
  Bar->SetSimplePanel(true);
  EXPECT_EQ(Bar->currentMessage(), QStringLiteral("Yükleniyor"));
  // With two panels the valid indexes are 0 and 1, so 2 is the first that raises.
  EXPECT_THROW(Bar->Panels(2), EListError);
}

TEST(Menus, APopupMenuItemClickRunsItsOnClickWithTheItemAsSender) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *PM = new TPopupMenu(F.get());
  auto *Copy = new TMenuItem(F.get());
  Copy->SetCaption(QStringLiteral("&Kopyala"));
  Copy->SetName(QStringLiteral("Kopyala1"));
  auto *Line = new TMenuItem(F.get());
  Line->SetCaption(QStringLiteral("-"));
  auto *Paste = new TMenuItem(F.get());
  Paste->SetCaption(QStringLiteral("Yapıştır"));
  // Paste is added at 1 and pushed to 2 by the line inserted there, which is why MenuIndex has to
  // be worked out from the list's present order.
  PM->Items()->Add(Copy);
  PM->Items()->Add(Paste);
  PM->Items()->Insert(1, Line);
  ASSERT_EQ(PM->Items()->Count(), 3);
  EXPECT_EQ(PM->Items()->Items(1), Line);
  EXPECT_EQ(Paste->MenuIndex(), 2);
  TObject *Sender = nullptr;
  int Popups = 0;
  Paste->OnClick = [&](TObject *S) { Sender = S; };
  PM->OnPopup = [&](TObject *) { ++Popups; };
  F->Show();
  // Popup returns while the menu is still open, so the test can go on and click in it. The wait
  // covers the time the window needs to appear.
  PM->Popup(100, 100);
  QMenu *M = PM->QtMenu();
  ASSERT_TRUE(WaitFor([&] { return M->isVisible(); }));
  EXPECT_EQ(Popups, 1);
  EXPECT_TRUE(Line->QtAction()->isSeparator());
  // A line, not a row of its own with a "-" in it.
  EXPECT_TRUE(Line->QtAction()->text().isEmpty());
  EXPECT_LT(M->actionGeometry(Line->QtAction()).height(), M->actionGeometry(Paste->QtAction()).height() / 2);
  // A menu is one widget with no child per row, so the row is hit through its action's geometry.
  // The click must both run OnClick and close the menu.
  QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(Paste->QtAction()).center());
  EXPECT_EQ(Sender, Paste);
  EXPECT_FALSE(M->isVisible());

  // Hidden and deleted items leave the menu.
  Copy->SetVisible(false);
  EXPECT_FALSE(Copy->QtAction()->isVisible());
  // Delete takes the item out of the list but does not free it; Copy is still valid and is deleted
  // by hand below. That second step leaves the count at 2, while deleting Paste, still in the
  // list, makes it remove itself and leaves just the line.
  PM->Items()->Delete(0);
  EXPECT_EQ(PM->Items()->Count(), 2);
  EXPECT_EQ(M->actions().size(), 2);
  delete Copy;
  delete Paste;
  EXPECT_EQ(PM->Items()->Count(), 1);
}

TEST(Menus, AControlsPopupMenuOpensOnRightClickAndAFreedMenuIsForgotten) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *E = new TEdit(F.get());
  E->SetParent(F.get());
  auto *PM = new TPopupMenu(F.get());
  auto *Item = new TMenuItem(F.get());
  Item->SetCaption(QStringLiteral("Kopyala"));
  PM->Items()->Add(Item);
  E->SetPopupMenu(PM);
  EXPECT_EQ(E->PopupMenu(), PM);
  F->Show();
  // The position is given twice, in the edit's coordinates and on the screen, and both must name
  // the same point. Sending the event straight to the edit leaves the choice of menu to the
  // control.
  QContextMenuEvent Click(QContextMenuEvent::Mouse, QPoint(5, 5), E->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(E, &Click);
  ASSERT_TRUE(WaitFor([&] { return PM->QtMenu()->isVisible(); }));
  // The menu records which control opened it, so that a handler shared by several controls can
  // tell them apart.
  EXPECT_EQ(PM->PopupComponent(), E);
  PM->QtMenu()->hide();

  // The edit merely refers to the menu. Freeing the menu must clear that reference, or the second
  // right click would open a deleted object.
  delete PM;
  EXPECT_EQ(E->PopupMenu(), nullptr);
  QContextMenuEvent Again(QContextMenuEvent::Mouse, QPoint(5, 5), E->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(E, &Again); // nothing to open
}

TEST(Menus, MainMenuShortCutsRunVisibleEnabledItemsAndShowTheirText) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *MM = new TMainMenu(F.get());
  auto *File = new TMenuItem(F.get());
  File->SetCaption(QStringLiteral("&Dosya"));
  auto *Open = new TMenuItem(F.get());
  Open->SetCaption(QStringLiteral("Aç"));
  Open->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Alt+F9")));
  int Runs = 0;
  Open->OnClick = [&](TObject *) { ++Runs; };
  File->Add(Open);
  MM->Items()->Add(File);
  // The menu is given to the form after its items are in place, and the bar shows one entry, File,
  // since Open sits one level down.
  F->SetMenu(MM);
  auto *E = new TEdit(F.get());
  E->SetParent(F.get());
  E->SetAlign(alClient);
  F->Show();
  EXPECT_EQ(F->MenuBar()->actions().size(), 1);
  EXPECT_EQ(E->Top(), F->MenuBar()->height()) << "the client area starts below the menu bar";
  // Qt draws what follows the tab character in the shortcut column of the row, so the caption and
  // the key text travel in one string.
  EXPECT_EQ(Open->QtAction()->text(), QStringLiteral("Aç\tCtrl+Alt+F9"));
  // The key is sent to the edit and not to the menu, which was never opened: the shortcut has to
  // be found from whichever control has the focus.
  QTest::keyClick(E, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(Runs, 1);
  // Disabling the item must silence its shortcut as well, so the same key leaves the count at 1.
  Open->SetEnabled(false);
  QTest::keyClick(E, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(Runs, 1);
}

// The captions of a Qt menu's visible rows ("-" for a line).
QStringList MenuRows(const QMenu *AMenu) {
  QStringList R;
  // Hiding an item leaves its action in the menu, so hidden ones are filtered here. Row numbers
  // from this list can therefore differ from indexes into actions().
  for (const QAction *A : AMenu->actions())
    if (A->isVisible())
      R << (A->isSeparator() ? QStringLiteral("-") : A->text());
  return R;
}

TEST(Menus, AMenuMadeBeforeItOpensShowsItsItemsInOrderAndFollowsChangesWhileOpen) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  // The new item belongs to the form but to no menu yet; the caller decides where it goes.
  auto Item = [&](const char *ACaption) {
    auto *I = new TMenuItem(F.get());
    I->SetCaption(QString::fromUtf8(ACaption));
    return I;
  };
  auto *MM = new TMainMenu(F.get());
  TMenuItem *Dosya = Item("Dosya"), *Ac = Item("Aç"), *Kaydet = Item("Kaydet"), *Son = Item("Son Açılanlar"),
            *Cikis = Item("Çıkış");
  MM->Items()->Add(Dosya);
  Dosya->Add(Ac);
  Dosya->Add(Cikis);
  // A sub-menu made on its own and put in the middle, an item put before it.
  Son->Add(Item("bir.txt"));
  Son->Add(Item("iki.txt"));
  // Both inserts use position 1, so the later one ends up first. The list goes from Aç, Çıkış to
  // Aç, Son Açılanlar, Çıkış and then to Aç, Kaydet, Son Açılanlar, Çıkış.
  Dosya->Insert(1, Son);
  Dosya->Insert(1, Kaydet);
  // An item that got a sub-item and lost it again is a command again.
  TMenuItem *Gecici = Item("geçici");
  Ac->Add(Gecici);
  delete Gecici;
  TObject *Tiklanan = nullptr;
  Ac->OnClick = [&](TObject *S) { Tiklanan = S; };
  F->SetMenu(MM);
  F->Show();

  QMenuBar *Bar = F->MenuBar();
  ASSERT_EQ(Bar->actions().size(), 1);
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Bar->actions().at(0)).center());
  QMenu *M = Bar->actions().at(0)->menu();
  ASSERT_NE(M, nullptr);
  ASSERT_TRUE(WaitFor([&] { return M->isVisible(); }));
  EXPECT_EQ(MenuRows(M), (QStringList{"Aç", "Kaydet", "Son Açılanlar", "Çıkış"}));
  // No sub-menu may be left over from the temporary item, or a click on this row would open an
  // empty menu instead of running the command.
  EXPECT_EQ(M->actions().at(0)->menu(), nullptr);
  QMenu *Alt = M->actions().at(2)->menu();
  ASSERT_NE(Alt, nullptr);
  // Clicking a row that has a sub-menu opens it and leaves the parent menu up, so both are on
  // screen for the changes that follow.
  QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(M->actions().at(2)).center());
  ASSERT_TRUE(WaitFor([&] { return Alt->isVisible(); }));
  EXPECT_EQ(MenuRows(Alt), (QStringList{"bir.txt", "iki.txt"}));

  // Open menus follow at once: an item put first, a sub-item taken away, one hidden.
  Dosya->Insert(0, Item("Yeni"));
  // Takes bir.txt out of the list without freeing it, whereas further down the last sub-item is
  // freed outright. Both ways have to update the open menu.
  Son->Delete(0);
  Kaydet->SetVisible(false);
  EXPECT_EQ(MenuRows(M), (QStringList{"Yeni", "Aç", "Son Açılanlar", "Çıkış"}));
  EXPECT_EQ(MenuRows(Alt), QStringList{"iki.txt"});
  // The last sub-item gone, "Son Açılanlar" is a row without a sub-menu.
  delete Son->Items(0);
  // Index 3, though it is the third visible row: the hidden Kaydet still holds index 2 among the
  // actions, after Yeni at 0 and Aç at 1.
  EXPECT_EQ(M->actions().at(3)->menu(), nullptr);
  EXPECT_EQ(MenuRows(M), (QStringList{"Yeni", "Aç", "Son Açılanlar", "Çıkış"}));
  // Aç moved from index 0 to 1 when Yeni was put before it. Its click must still reach the same
  // item.
  QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(M->actions().at(1)).center());
  EXPECT_EQ(Tiklanan, Ac);
}

// Each item's action goes into a Qt menu a bounded number of times, however the menu grows
// (every added item rebuilt the menus up to the bar before: a menu of n items took n² steps).
TEST(Menus, AThousandItemsGoIntoTheQtMenusOnceEach) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *MM = new TMainMenu(F.get());
  F->SetMenu(MM);
  F->Show();
  // Counts actions arriving in Qt menus and menu bars anywhere in the program. ActionAdded also
  // goes to other widgets that receive an action, so the receiver's type is checked; returning
  // false lets each event go on to its target.
  struct TSayac : QObject {
    int Eklenen = 0;
    bool eventFilter(QObject *O, QEvent *E) override {
      if (E->type() == QEvent::ActionAdded && (qobject_cast<QMenu *>(O) || qobject_cast<QMenuBar *>(O)))
        ++Eklenen;
      return false;
    }
  } Sayac;
  // Installed after the empty menu is on the form and shown, so that the count covers the items
  // added below and the filling of their menus.
  qApp->installEventFilter(&Sayac);
  int Ogeler = 0;
  auto Ekle = [&](TMenuItem *AParent) {
    auto *I = new TMenuItem(F.get());
    I->SetCaption(QStringLiteral("Öğe %1").arg(++Ogeler));
    AParent->Add(I);
    return I;
  };
  // Three levels: 10 on the bar, 10 x 10 = 100 below them and 100 x 9 = 900 at the bottom, 1010 in
  // all. Each item is added to a parent that is already in place, so growth happens inside an
  // attached menu.
  for (int A = 0; A < 10; ++A) {
    TMenuItem *Ust = Ekle(MM->Items());
    for (int B = 0; B < 10; ++B) {
      TMenuItem *Orta = Ekle(Ust);
      for (int C = 0; C < 9; ++C)
        Ekle(Orta);
    }
  }
  // Every menu made and filled, as the user opening each would.
  std::function<void(TMenuItem *)> Ac = [&](TMenuItem *I) {
    // Asking for the Qt menu is what has it made and filled, so the walk goes down level by level.
    // An item that has none ends its branch.
    if (QMenu *M = I->QtMenu()) {
      EXPECT_EQ(M->actions().size(), I->Count());
      for (int K = 0; K < I->Count(); ++K)
        Ac(I->Items(K));
    }
  };
  Ac(MM->Items());
  qApp->removeEventFilter(&Sayac);
  EXPECT_EQ(Ogeler, 1010);
  // The bound is 2 x 1010 = 2020 additions, which leaves room for an action to be put in twice but
  // not for menus rebuilt at each new item.
  EXPECT_LE(Sayac.Eklenen, 2 * Ogeler) << "added " << Sayac.Eklenen << " times";
  EXPECT_EQ(F->MenuBar()->actions().size(), 10);
}

TEST(DrawnIcons, TheSizesAreDrawnOnceAtTheFirstQuestionAndAWindowShownOffscreenAsksNone) {
  int Cizilen = 0;
  const QIcon Simge = DrawnIcon(
      [&](int ABoyut) {
        // Counts the calls, which is how the test sees when drawing happens. Each size gets its
        // own colour, so a single pixel later tells which image a pixmap was made from.
        ++Cizilen;
        QImage I(ABoyut, ABoyut, QImage::Format_ARGB32_Premultiplied);
        I.fill(ABoyut == 16 ? Qt::red : Qt::blue);
        return I;
      },
      {16, 32});
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  F->setWindowIcon(Simge);
  F->Show();
  // The copy comes from the window and not from Simge. Questions to either must share one set of
  // images: the drawing is set off through Kopya and Simge is then read without a further call.
  const QIcon Kopya = F->windowIcon();
  EXPECT_FALSE(Kopya.isNull());
  EXPECT_EQ(Cizilen, 0);
  // Asking for the sizes is the first question that needs the images. It draws 16 and 32 together,
  // so the count jumps from 0 to 2.
  EXPECT_EQ(Kopya.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  EXPECT_EQ(Cizilen, 2);
  EXPECT_EQ(Simge.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
  // A size between them is the larger one made smaller.
  const QPixmap Orta = Kopya.pixmap(24);
  EXPECT_EQ(Orta.size(), QSize(24, 24));
  EXPECT_EQ(Orta.toImage().pixelColor(12, 12), QColor(Qt::blue));
  EXPECT_EQ(Cizilen, 2);
}

TEST(Actions, LinkedMenuItemsAndButtonsFollowTheActionAndRunIt) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *List = new TActionList(F.get());
  auto *A = new TAction(F.get());
  // The action is owned by the form and listed in List, two separate ties; the deletion near the
  // end depends on the second.
  A->SetActionList(List);
  A->SetCaption(QStringLiteral("Kaydet"));
  A->SetShortCut(TextToShortCut(QStringLiteral("Alt+F2")));
  int Runs = 0;
  A->OnExecute = [&](TObject *) { ++Runs; };
  auto *Item = new TMenuItem(F.get());
  // Linking copies the action's caption and shortcut to the item at once, and changes made to the
  // action later, such as Enabled, come through as well.
  Item->SetAction(A);
  auto *B = new TButton(F.get());
  B->SetParent(F.get());
  B->SetAction(A);
  EXPECT_EQ(Item->Caption(), QStringLiteral("Kaydet"));
  EXPECT_EQ(Item->ShortCut(), A->ShortCut());
  EXPECT_EQ(B->Caption(), QStringLiteral("Kaydet"));
  A->SetEnabled(false);
  EXPECT_FALSE(Item->Enabled());
  EXPECT_FALSE(B->isEnabled());
  A->SetEnabled(true);
  F->Show();
  // One run comes from the button and one from the menu item, neither of which has an OnClick of
  // its own here.
  QTest::mouseClick(B, Qt::LeftButton);
  Item->QtAction()->trigger();
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(List->ActionCount(), 1);
  delete List; // an action list frees its actions
  // The form owned four components: list, action, item and button. Freeing the list takes the
  // action with it, and both must leave the form's list, which leaves 2.
  EXPECT_EQ(F->ComponentCount(), 2);
  // The button forgets the freed action: a click runs nothing.
  EXPECT_EQ(B->Action(), nullptr);
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(Runs, 2);
}

TEST(ComboAndListBoxes, ItemsAreStringListsAndOnChangeFollowsTheUser) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *C = new TComboBox(F.get());
  C->SetParent(F.get());
  C->SetStyle(csDropDownList);
  C->Items().Add(QStringLiteral("Tek"));
  // The combo box itself serves as the attached object, simply as a pointer that can be recognised
  // when read back.
  C->Items().AddObject(QStringLiteral("Çift"), C);
  C->Items().Add(QStringLiteral("Üç"));
  EXPECT_EQ(C->ItemIndex(), -1) << "adding lines chooses none";
  // The search ignores case, also for letters outside ASCII: a small ç finds the line written with
  // a capital one.
  EXPECT_EQ(C->Items().IndexOf(QStringLiteral("çift")), 1);
  EXPECT_EQ(C->Items().Objects(1), C);
  int Changes = 0;
  C->OnChange = [&](TObject *) { ++Changes; };
  C->SetItemIndex(2);
  EXPECT_EQ(C->Text(), QStringLiteral("Üç"));
  EXPECT_EQ(Changes, 0) << "a choice made in code fires nothing";
  F->Show();
  C->setFocus();
  QTest::keyClick(C, Qt::Key_Up);
  EXPECT_EQ(C->ItemIndex(), 1);
  EXPECT_EQ(Changes, 1);

  auto *L = new TListBox(F.get());
  L->SetParent(F.get());
  L->Items().SetCommaText(QStringLiteral("a,b,c"));
  EXPECT_EQ(L->Count(), 3);
  L->Items().Delete(0);
  // Each line ends in a carriage return and line feed, the last one too, so code comparing this
  // text must expect the trailing pair.
  EXPECT_EQ(L->Items().Text(), QStringLiteral("b\r\nc\r\n"));

  // A line outside the list raises with its index in the message.
  for (TStrings *Lines : {static_cast<TStrings *>(&C->Items()), static_cast<TStrings *>(&L->Items())}) {
    try {
      Lines->Delete(7);
      ADD_FAILURE() << "no error for line 7";
    } catch (const EListError &E) {
      EXPECT_EQ(E.Message, QStringLiteral("List index out of bounds (7)"));
    }
  }

  auto *RG = new TRadioGroup(F.get());
  RG->SetParent(F.get());
  RG->Items().Add(QStringLiteral("Nakit"));
  RG->Items().Add(QStringLiteral("Kredi Kartı"));
  int Clicks = 0;
  RG->OnClick = [&](TObject *) { ++Clicks; };
  // Choosing in code is quiet here too; the count starts with the real click on button 0.
  RG->SetItemIndex(1);
  EXPECT_EQ(Clicks, 0);
  // Aims near the left edge at half height, where the radio mark is, since the middle of a wide
  // button can lie outside its clickable part.
  QTest::mouseClick(RG->Buttons(0), Qt::LeftButton, {}, QPoint(5, RG->Buttons(0)->height() / 2));
  EXPECT_EQ(RG->ItemIndex(), 0);
  EXPECT_EQ(Clicks, 1);
}

TEST(ComboAndListBoxes, DroppedDownFollowsTheListTheUserOpensAndCloses) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *C = new TComboBox(F.get());
  C->SetParent(F.get());
  C->SetStyle(csDropDownList);
  C->Items().SetCommaText(QStringLiteral("Nakit,Kredi Kartı,Havale"));
  auto *E = new TEdit(F.get());
  E->SetParent(F.get());
  E->SetBounds(0, 60, 120, 24);
  F->Show();
  // The keys below rely on focus, which needs an active window; without one the later waits would
  // fail for the wrong reason.
  ASSERT_TRUE(Testing::ActivateWindow(F.get()));
  // A box whose list was never opened is not dropped down.
  EXPECT_FALSE(C->DroppedDown());
  int Acilis = 0;
  C->OnDropDown = [&](TObject *) { ++Acilis; };
  // Two rounds close the list in two ways. The second also shows that the box opens again after
  // the first and that DroppedDown did not stay stuck.
  for (int Tur = 0; Tur < 2; ++Tur) {
    C->setFocus();
    QTest::keyClick(C, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([C] { return C->DroppedDown(); })) << "round " << Tur;
    // The opened list is a popup window of its own, so the closing key has to go there and not to
    // the combo box.
    QWidget *Liste = QApplication::activePopupWidget();
    ASSERT_NE(Liste, nullptr);
    if (Tur == 0)
      QTest::keyClick(Liste, Qt::Key_Escape); // closed by the user's key
    else
      Liste->close(); // closed by the list itself, as a click elsewhere closes it
    EXPECT_TRUE(WaitFor([C] { return !C->DroppedDown(); })) << "round " << Tur;
  }
  EXPECT_EQ(Acilis, 2);
}

TEST(ComboAndListBoxes, TypingInAnEditableComboFiresOnChangeAlsoAfterItWasAListOnly) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *C = new TComboBox(F.get());
  C->SetParent(F.get());
  int Changes = 0;
  C->OnChange = [&](TObject *) { ++Changes; };
  F->Show();
  C->setFocus();
  // Each typed character is one change, hence 2 for two letters.
  QTest::keyClicks(C->lineEdit(), QStringLiteral("ab"));
  EXPECT_EQ(Changes, 2);
  // Going list-only removes the line edit, and going back makes a new one. Whatever listened to
  // the old one has to be connected to the new one, and a pointer kept from before is no longer
  // usable. The new edit starts empty, so the text is just "c".
  C->SetStyle(csDropDownList);
  EXPECT_EQ(C->lineEdit(), nullptr);
  C->SetStyle(csDropDown);
  ASSERT_NE(C->lineEdit(), nullptr);
  QTest::keyClicks(C->lineEdit(), QStringLiteral("c"));
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(C->Text(), QStringLiteral("c"));
}

TEST(ComboAndListBoxes, ABoxMadeInItsStyleIsTheBoxSetToItAfterwards) {
  // Made list-only or editable from the start, or made and then set: the same box to the
  // user (a list-only one has no line edit), and a list-only one made editable later takes
  // typing.
  struct TCase {
    const char *Name;
    TComboBoxStyle Style;
    bool MadeInStyle;
  };
  // The flag tells whether the style goes to the constructor or is set afterwards. The checks in
  // the loop are shared, so a difference between the two ways shows up as a failure under the
  // case's name.
  for (const TCase &Case : {TCase{"list-only, set", csDropDownList, false}, TCase{"list-only, made", csDropDownList, true},
                            TCase{"editable, made", csDropDown, true}}) {
    SCOPED_TRACE(Case.Name);
    auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
    auto *C = Case.MadeInStyle ? new TComboBox(F.get(), Case.Style) : new TComboBox(F.get());
    C->SetParent(F.get());
    if (!Case.MadeInStyle)
      C->SetStyle(Case.Style);
    EXPECT_EQ(C->Style(), Case.Style);
    EXPECT_EQ(C->isEditable(), Case.Style == csDropDown);
    EXPECT_EQ(C->lineEdit() != nullptr, Case.Style == csDropDown);
    // Changing between the styles must not disturb the starting size of 145 x 21.
    EXPECT_EQ(C->size(), QSize(145, 21));
    C->Items().SetCommaText(QStringLiteral("Tek,Çift,Üç"));
    int Changes = 0;
    C->OnChange = [&](TObject *) { ++Changes; };
    F->Show();
    C->setFocus();
    if (Case.Style == csDropDownList) {
      QTest::keyClick(C, Qt::Key_Down);
      EXPECT_EQ(C->Text(), QStringLiteral("Tek"));
      EXPECT_EQ(Changes, 1);
      C->SetStyle(csDropDown);
      ASSERT_NE(C->lineEdit(), nullptr);
    }
    C->lineEdit()->clear();
    QTest::keyClicks(C->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(C->Text(), QStringLiteral("ab"));
    // Two letters give two changes, plus the one from the Down key in the list-only cases, so 3 or
    // 2. Emptying the line edit in code adds none.
    EXPECT_EQ(Changes, Case.Style == csDropDownList ? 3 : 2);
    EXPECT_EQ(C->count(), 3) << "typing adds no line to the list";
  }
}

TEST(Buttons, TheGlyphComesFromTheImageListAndAFreedListIsForgotten) {
  TForm F;
  auto *B = new TButton(&F);
  // Held apart from the form, so the list can be freed while the button still refers to it.
  auto Images = std::make_unique<TImageList>();
  QPixmap P(16, 16);
  P.fill(Qt::red);
  Images->Add(P);
  // The index may be set before there is a list; it is kept and takes effect once SetImages
  // supplies one.
  B->SetImageIndex(0);
  EXPECT_TRUE(B->icon().isNull()) << "no list, no glyph";
  B->SetImages(Images.get());
  EXPECT_FALSE(B->icon().isNull());
  B->SetImageIndex(3);
  EXPECT_TRUE(B->icon().isNull()) << "an index outside the list shows none";
  B->SetImageIndex(0);
  // The button must drop its pointer when the list goes. The icon survives because it holds its
  // own copy of the picture, not a reference into the list.
  Images.reset();
  EXPECT_EQ(B->Images(), nullptr);
  EXPECT_FALSE(B->icon().isNull()) << "the glyph shown stays";
  // The same index once more is not skipped as unchanged: it looks the glyph up again, finds no
  // list and clears the icon.
  B->SetImageIndex(0);
  EXPECT_TRUE(B->icon().isNull());
}

TEST(Labels, AnAutoSizedCaptionTakesTheSizeOfQtsOwnHint) {
  // A label sized to its caption measures it once; the size is the one a plain Qt label
  // with the same caption, font and settings asks for, whatever the alignment, margins,
  // lines, letters, minimum width or frame.
  QFont Kalin = QApplication::font();
  Kalin.setPixelSize(16);
  Kalin.setBold(true);
  QFont Sabit = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Sabit.setPixelSize(9);
  QFont Piksel = QApplication::font();
  Piksel.setPixelSize(12);
  // One row per label. MinWidth 0 sets no minimum, and Frame is both switch and line width: 0
  // leaves the label without a frame.
  struct TCase {
    const char *Name;
    QString Caption;
    QFont Font;
    Qt::Alignment Align;
    int Margin;
    QMargins Contents;
    int MinWidth;
    bool Wrap;
    int Frame;
  };
  const Qt::Alignment SolUst = Qt::AlignLeft | Qt::AlignTop;
  const QFont Varsayilan = QApplication::font();
  const TCase Cases[] = {
      {"one word", QStringLiteral("Şifre"), Varsayilan, SolUst, 0, {}, 0, false, 0},
      {"Turkish letters, pixel font", QStringLiteral("Güncelleme Portu İĞÜŞÖÇ ığüşöç"), Piksel, SolUst, 0, {}, 0, false, 0},
      {"two lines, bold", QStringLiteral("Server \nBağlantı Ayarları"), Kalin, SolUst, 0, {}, 0, false, 0},
      {"fixed font, three lines", QStringLiteral("Parmak izi:\nAB:CD:EF\n01:23:45"), Sabit, SolUst, 0, {}, 0, false, 0},
      {"trailing blanks", QStringLiteral("Kullanıcı Adı :  "), Varsayilan, SolUst, 0, {}, 0, false, 0},
      {"right aligned", QStringLiteral("Toplam"), Piksel, Qt::AlignRight | Qt::AlignVCenter, 0, {}, 0, false, 0},
      {"centred", QStringLiteral("Kayıt Bilgileri"), Kalin, Qt::AlignCenter, 0, {}, 0, false, 0},
      {"margin and contents margins", QStringLiteral("Tutar"), Piksel, SolUst, 3, {2, 1, 4, 3}, 0, false, 0},
      {"minimum width", QStringLiteral("Kısa"), Piksel, Qt::AlignRight | Qt::AlignTop, 0, {}, 150, false, 0},
      {"word wrap", QStringLiteral("Bir satıra sığmayacak kadar uzun bir açıklama metni burada durur"), Piksel, SolUst,
       0, {}, 0, true, 0},
      {"framed", QStringLiteral("Çerçeve"), Piksel, SolUst, 0, {}, 0, false, 1},
  };
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Takes the Qt base class, so the label under test and the plain one get the same settings by
    // the same code and a difference in size can come just from the measuring.
    auto Ayarla = [&](QLabel *L) {
      L->setFont(Case.Font);
      L->setAlignment(Case.Align);
      L->setMargin(Case.Margin);
      L->setContentsMargins(Case.Contents);
      L->setMinimumWidth(Case.MinWidth);
      L->setWordWrap(Case.Wrap);
      if (Case.Frame) {
        L->setFrameShape(QFrame::Box);
        L->setLineWidth(Case.Frame);
      }
    };
    auto *L = new TLabel(F.get());
    L->SetParent(F.get());
    Ayarla(L);
    L->SetCaption(Case.Caption);
    // Child of the same form, so that it inherits the same surroundings as the tested label. It
    // lives on the stack and leaves the form at the end of each pass, before the form is freed.
    QLabel Ornek(F.get());
    Ayarla(&Ornek);
    Ornek.setText(Case.Caption);
    EXPECT_EQ(L->size(), Ornek.sizeHint());
    // The same caption again in another label: the size measured before.
    auto *Ikinci = new TLabel(F.get());
    Ikinci->SetParent(F.get());
    Ayarla(Ikinci);
    Ikinci->SetCaption(Case.Caption);
    EXPECT_EQ(Ikinci->size(), Ornek.sizeHint());
  }
}

TEST(EditControls, OnKeyPressCanDropOrChangeCharactersAndMaxLengthLimitsTheText) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *E = new TEdit(F.get());
  E->SetParent(F.get());
  E->SetMaxLength(4);
  // The character comes in by reference: a null one drops the key, another value replaces it
  // before it reaches the text.
  E->OnKeyPress = [](TObject *, QChar &K) {
    if (K == QLatin1Char('\''))
      K = QChar();
    else if (K == QLatin1Char(','))
      K = QLatin1Char('.');
  };
  int Changes = 0;
  E->OnChange = [&](TObject *) { ++Changes; };
  F->Show();
  // Traced: 1 stays, the quote is dropped, 2 stays, the comma becomes a point and 5 makes "12.5",
  // which is the limit of 4. The 6 and 7 find no room. Four characters went in, so OnChange ran 4
  // times; dropped and refused keys do not count.
  QTest::keyClicks(E, QStringLiteral("1'2,567"));
  EXPECT_EQ(E->Text(), QStringLiteral("12.5"));
  EXPECT_EQ(Changes, 4);
  E->SetReadOnly(true);
  QTest::keyClicks(E, QStringLiteral("9"));
  EXPECT_EQ(E->Text(), QStringLiteral("12.5"));
}

TEST(EditControls, APasswordCharIsShownForEveryTypedCharacter) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  const QChar Chars[] = {QLatin1Char('*'), QLatin1Char('#')};
  for (QChar C : Chars) {
    auto *E = new TEdit(F.get());
    E->SetParent(F.get());
    E->SetPasswordChar(C);
    QTest::keyClicks(E, QStringLiteral("gizli"));
    EXPECT_EQ(E->Text(), QStringLiteral("gizli"));
    // Five letters give five mask characters, while Text still returns what was typed.
    EXPECT_EQ(E->displayText(), QString(5, C));
    // A null character turns the masking off, and the text shows again because it was masked for
    // display alone.
    E->SetPasswordChar(QChar());
    EXPECT_EQ(E->displayText(), QStringLiteral("gizli"));
  }
}

TEST(BalloonHints, ShowTitleAndTextUnderTheControlAndHideAfterTheirTime) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *E = new TEdit(F.get());
  E->SetParent(F.get());
  E->SetBounds(10, 10, 100, 21);
  F->Show();
  TBalloonHint B(nullptr);
  B.ActivateHint(E, QStringLiteral("Bilgi"), QStringLiteral("Bu alan boş geçilemez"), biInfo, 30);
  ASSERT_TRUE(B.ShowingHint());
  // The texts are looked for among all labels in the balloon, so the test does not depend on how
  // they are arranged.
  const auto Labels = B.Window()->findChildren<QLabel *>();
  QStringList Texts;
  for (QLabel *L : Labels)
    Texts << L->text();
  EXPECT_TRUE(Texts.contains(QStringLiteral("Bilgi")));
  EXPECT_TRUE(Texts.contains(QStringLiteral("Bu alan boş geçilemez")));
  // The balloon must start at the control's lower edge or below it, compared in screen coordinates
  // because it is a window of its own; one pixel of overlap is let through.
  EXPECT_GE(B.Window()->y(), E->mapToGlobal(QPoint(0, E->height())).y() - 1);
  EXPECT_TRUE(WaitFor([&] { return !B.ShowingHint(); }));

  B.SetHideAfter(0); // stays until hidden
  B.ShowHint(E);
  // Waits longer than the 30 given to the first hint, so a timer left over from that one would be
  // caught hiding this one.
  QTest::qWait(40);
  EXPECT_TRUE(B.ShowingHint());
  B.HideHint();
  EXPECT_FALSE(B.ShowingHint());
}

TEST(WaitCursor, TheGuardSetsScreenCursorOneAndPutsThePreviousBack) {
  ASSERT_NE(Screen, nullptr);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  {
    // Without an argument the guard chooses crDkWait; the inner one below names its own cursor.
    // Each puts back what it found, so the inner one returns to crDkWait and not to the default,
    // which holds as long as guards end in reverse order.
    TCursorGuard Wait;
    EXPECT_EQ(Screen->Cursor(), crDkWait);
    {
      TCursorGuard Arrow(crHourGlass);
      EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crDkWait);
  }
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Qt keeps override cursors on a stack of its own. It must be empty again, or the program would
  // go on showing a wait cursor even though Screen reports the default.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

// The popup: where it opens beside a control or a grid cell on a 1024 x 768 screen, lifting
// a control into the popup window and putting it back exactly, owner walks while lifted,
// closing by Esc, by a new showing and on losing the activation.
#include "dklib/controls/DkPopupU.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include "testing/EventLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::Settle;
using Testing::WaitFor;

// The owner and the parent are separate arguments: the list stands on Host yet belongs to the
// form, which is what the owner walk test relies on. The pointer returned is not the caller's to
// delete.
TPanel *MakePanel(TForm *AOwner, QWidget *AParent, const char *AName, TAlign AAlign,
                  const QRect &ABounds) {
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  P->SetAlign(AAlign);
  P->SetParent(AParent);
  return P;
}

// A form with an anchor button and a list panel to lift (200 x 150 with an edit on it), on a
// stand-in 1024 x 768 screen.
class PopupTest : public testing::Test {
protected:
  void SetUp() override {
    SetPopupScreenArea([](const QPoint &) { return QRect(0, 0, 1024, 768); });
    F.reset(CreateForm<TForm>(nullptr));
    F->SetName(QStringLiteral("HostForm"));
    F->resize(600, 400);
    Host = MakePanel(F.get(), F.get(), "Host", alClient, QRect(0, 0, 10, 10));
    Anchor = new TButton(F.get());
    Anchor->SetName(QStringLiteral("Anchor"));
    Anchor->SetBounds(10, 10, 80, 25);
    Anchor->SetParent(F.get());
    List = MakePanel(F.get(), Host, "List", alNone, QRect(40, 50, 200, 150));
    Edit = new TEdit(F.get());
    Edit->SetName(QStringLiteral("ListEdit"));
    Edit->SetParent(List);
    Edit->SetBounds(5, 6, 70, 21);
    Popup = std::make_unique<TDkPopup>(F.get());
    F->move(100, 100);
    F->Show();
    Settle();
  }
  void TearDown() override {
    Popup.reset();
    F.reset();
    SetPopupScreenArea(nullptr);
    Settle();
  }
  // Read from the widget at each call, so the expectations follow the form after a move.
  QPoint AnchorOrigin() const { return Anchor->Widget()->mapToGlobal(QPoint(0, 0)); }
  // In Qt, geometry() leaves out any window frame, so this is the corner of the content. A popup
  // must be showing, since the window pointer is used unchecked.
  QPoint PopupPos() const { return Popup->PopupWindow()->geometry().topLeft(); }
  // The old window is released through the event loop, so settling here keeps one case's leftovers
  // out of the next.
  void CloseAndSettle() {
    Popup->ClosePopup();
    Settle();
  }

  // Declared ahead of Popup: members are destroyed in reverse order, which also keeps the form
  // alive longer than the popup.
  std::unique_ptr<TForm> F;
  TPanel *Host = nullptr;
  TButton *Anchor = nullptr;
  TPanel *List = nullptr;
  TEdit *Edit = nullptr;
  std::unique_ptr<TDkPopup> Popup;
};

// The side codes, as the cases use them: 1 above, 2 below, 3 left, 4 right. An offset is the
// anchor's own size when opening below or right (25 or 80) and minus the list's size when opening
// above or left (-150 or -200).
struct SideCase {
  const char *Name;
  QPoint FormPos;
  uint8_t Asked;
  uint8_t Taken;
  // Expected top left relative to the anchor's screen origin (anchor 80 x 25, list 200 x 150).
  QPoint Offset;
};

// Four cases have room and four must flip. With the form at y 650 the anchor starts at 660 or
// lower, and 660 + 25 + 150 = 835 passes 768, so the list goes above. With the form at x 900, 910
// + 80 + 200 = 1190 passes 1024, so it goes left.
TEST_F(PopupTest, OpensOnTheAskedSideOrTheOppositeOneWhenTheScreenHasNoRoom) {
  const SideCase Cases[] = {
      {"below near the top", QPoint(100, 20), 2, 2, QPoint(0, 25)},
      {"below near the bottom opens above", QPoint(100, 650), 2, 1, QPoint(0, -150)},
      {"above near the top opens below", QPoint(100, 20), 1, 2, QPoint(0, 25)},
      {"above with room", QPoint(100, 400), 1, 1, QPoint(0, -150)},
      {"left at the left edge opens right", QPoint(0, 300), 3, 4, QPoint(80, 0)},
      {"left with room", QPoint(400, 300), 3, 3, QPoint(-200, 0)},
      {"right with room", QPoint(100, 300), 4, 4, QPoint(80, 0)},
      {"right at the right edge opens left", QPoint(900, 300), 4, 3, QPoint(-200, 0)},
  };
  for (const SideCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    F->move(C.FormPos);
    Settle();
    Popup->ShowPopup(List, Anchor, C.Asked);
    ASSERT_TRUE(Popup->PopupShowing());
    // The request and the outcome are kept apart: a flip changes ControlPositionAlign and leaves
    // PopupAlign as asked.
    EXPECT_EQ(Popup->PopupAlign, C.Asked);
    EXPECT_EQ(Popup->ControlPositionAlign, C.Taken);
    EXPECT_EQ(PopupPos(), AnchorOrigin() + C.Offset);
    EXPECT_EQ(Popup->PopupWindow()->size(), QSize(200, 150));
    CloseAndSettle();
  }
}

TEST_F(PopupTest, APopupBeyondTheScreenEdgeIsPulledBackOntoTheScreen) {
  // Below the anchor, but the list would stick out of the right edge.
  F->move(950, 100);
  Settle();
  // There is room below, so the side stays and just the horizontal position gives way: the anchor
  // is at x 960 or more, 960 + 200 passes 1024, and the left edge moves back to 824.
  Popup->ShowPopup(List, Anchor, 2);
  ASSERT_TRUE(Popup->PopupShowing());
  EXPECT_EQ(PopupPos(), QPoint(1024 - 200, AnchorOrigin().y() + 25));
  CloseAndSettle();

  // A point given outright stays where it is asked.
  Popup->ShowPopup(List, QPoint(990, 700));
  // The list would reach 990 + 200 = 1190 across and 700 + 150 = 850 down, past both edges, and
  // still neither coordinate is adjusted.
  EXPECT_EQ(PopupPos(), QPoint(990, 700));
  CloseAndSettle();
}

// The cell is given in the coordinates of the host, not of the screen. The last argument is added
// to the cell's top, so 18 opens right under the cell and 0 covers it.
TEST_F(PopupTest, UnderAGridCellOrAboveItNearTheScreenBottom) {
  // The host panel stands in for the grid; a cell at (30, 40) of 60 x 18, row 1 is 18 high.
  const QRect Cell(30, 40, 60, 18);
  F->move(100, 100);
  Settle();
  QPoint O = Host->Widget()->mapToGlobal(QPoint(0, 0));
  Popup->ShowPopupAtCell(List, Host, Cell, 18);
  EXPECT_EQ(PopupPos(), QPoint(O.x() + 30, O.y() + 40 + 18));
  CloseAndSettle();
  Popup->ShowPopupAtCell(List, Host, Cell, 0);
  EXPECT_EQ(PopupPos(), QPoint(O.x() + 30, O.y() + 40)) << "over the cell itself";
  CloseAndSettle();

  // At this height the cell starts at y 640 or lower, and 640 + 18 + 150 = 808 passes 768. The
  // list then ends at the cell's top edge, and the row height no longer enters the sum.
  F->move(100, 600);
  Settle();
  O = Host->Widget()->mapToGlobal(QPoint(0, 0));
  Popup->ShowPopupAtCell(List, Host, Cell, 18);
  EXPECT_EQ(PopupPos(), QPoint(O.x() + 30, O.y() + 40 - 150)) << "just above the cell";
  CloseAndSettle();
}

struct RestoreCase {
  const char *Name;
  TAlign Align;
  bool Visible;
};

TEST_F(PopupTest, TheLiftedControlComesBackWithItsPlaceSizeAlignmentParentAndVisibility) {
  const RestoreCase Cases[] = {
      {"placed by hand", alNone, true},
      {"hidden", alNone, false},
      {"docked left", alLeft, true},
      {"filling its parent", alClient, true},
      {"docked bottom and hidden", alBottom, false},
  };
  // A second docked panel shows that the parent lays out again once the list is back.
  TPanel *Top = MakePanel(F.get(), Host, "TopBar", alTop, QRect(0, 0, 10, 30));
  for (const RestoreCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // The alignment comes off first, because a docked panel's bounds are set by its parent's
    // layout. Each case thus starts from the same 200 x 150 place whatever the case before it did.
    List->SetAlign(alNone);
    List->SetBounds(40, 50, 200, 150);
    List->SetAlign(C.Align);
    List->SetVisible(C.Visible);
    Settle();
    // Taken after the layout has run: a docked or filling list no longer measures 200 x 150, and
    // the popup has to match the size it really has.
    const QRect Bounds = List->BoundsRect();
    const QRect TopBounds = Top->BoundsRect();

    Popup->ShowPopup(List, Anchor, 2);
    ASSERT_TRUE(Popup->PopupShowing());
    TPopupForm *W = Popup->PopupWindow();
    EXPECT_EQ(GetParentForm(List), W);
    EXPECT_TRUE(List->isVisible()) << "shown in the popup even when hidden on its form";
    EXPECT_EQ(W->size(), Bounds.size());
    // Inside the popup window the control sits at the origin, so its place on the form has to be
    // remembered elsewhere and restored on closing.
    EXPECT_EQ(List->BoundsRect(), QRect(QPoint(0, 0), Bounds.size()));

    CloseAndSettle();
    EXPECT_FALSE(Popup->PopupShowing());
    EXPECT_EQ(List->Parent(), Host);
    EXPECT_EQ(List->Align(), C.Align);
    // Visible() is the control's own setting and isVisible() is what Qt really shows. Lifting a
    // hidden control makes the two differ from the start state, so both are checked.
    EXPECT_EQ(List->Visible(), C.Visible);
    EXPECT_EQ(List->isVisible(), C.Visible);
    EXPECT_EQ(List->BoundsRect(), Bounds);
    EXPECT_EQ(Top->BoundsRect(), TopBounds);
    EXPECT_EQ(Edit->Parent(), List);
    EXPECT_EQ(Edit->BoundsRect(), QRect(5, 6, 70, 21));
  }
}

// Lifting changes the parent and leaves the owner alone. Code that looks controls up through the
// form's components therefore keeps working while the list stands in another window.
TEST_F(PopupTest, OwnerWalksFindTheControlWhileItIsLifted) {
  Popup->ShowPopup(List, Anchor, 2);
  ASSERT_TRUE(Popup->PopupShowing());
  ASSERT_NE(GetParentForm(List), F.get());
  EXPECT_EQ(List->Owner(), F.get());
  EXPECT_EQ(List->Owner()->FindComponent(QStringLiteral("List")), List);
  EXPECT_EQ(F->FindComponent(QStringLiteral("ListEdit")), Edit) << "and what stands on it";
  bool Found = false;
  for (int I = 0; I < F->ComponentCount(); ++I)
    Found = Found || F->Components(I) == List;
  EXPECT_TRUE(Found);
  EXPECT_EQ(Popup->PopupWindow()->FindComponent(QStringLiteral("List")), nullptr)
      << "the popup window does not own it";
  CloseAndSettle();
}

TEST_F(PopupTest, EscClosesWhenAllowedAndTheCloseEventSeesTheControlStillLifted) {
  int Shows = 0, Closes = 0;
  QWidget *ParentAtClose = nullptr;
  Popup->OnPopupShow = [&](TObject *) { ++Shows; };
  // The handlers hold references to locals of this test, so each showing is closed before the body
  // ends.
  Popup->OnPopupClose = [&](TObject *, TCloseAction &) {
    ++Closes;
    ParentAtClose = List->Parent();
    EXPECT_TRUE(Popup->PopupShowing());
  };
  Popup->ShowPopup(List, Anchor, 2);
  TPopupForm *W = Popup->PopupWindow();
  ASSERT_TRUE(W);
  EXPECT_EQ(Shows, 1);
  EXPECT_TRUE(W->AFormClose->Enabled());
  // The guard turns null when the window is deleted. W itself can still be read after Execute
  // because the deletion waits for the event loop.
  QPointer<TPopupForm> Gone(W);
  // Runs the close action directly instead of sending a key, so the result does not depend on
  // which window has the focus.
  W->AFormClose->Execute();
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(ParentAtClose, W->ContainerWidget());
  EXPECT_EQ(List->Parent(), Host) << "back before the window goes";
  EXPECT_TRUE(WaitFor([&] { return Gone.isNull(); })) << "the window is released afterwards";

  // Set before the next showing, whose new window then has its close action disabled. ClosePopup
  // still works and raises the same event, which brings the count to 2.
  Popup->SetEscPopupClose(false);
  Popup->ShowPopup(List, Anchor, 2);
  ASSERT_TRUE(Popup->PopupWindow());
  EXPECT_FALSE(Popup->PopupWindow()->AFormClose->Enabled());
  CloseAndSettle();
  EXPECT_EQ(Closes, 2);
}

TEST_F(PopupTest, ANewShowingClosesTheOldOneAndPutsItsControlBack) {
  TPanel *Other = MakePanel(F.get(), F.get(), "Other", alBottom, QRect(0, 0, 10, 40));
  Settle();
  const QRect ListBounds = List->BoundsRect();
  Popup->ShowPopup(List, Anchor, 2);
  QPointer<TPopupForm> First(Popup->PopupWindow());
  // Shown with no close in between: the first list must be home before the second control is
  // lifted.
  Popup->ShowPopup(Other, Anchor, 2);
  EXPECT_EQ(List->Parent(), Host);
  EXPECT_EQ(List->BoundsRect(), ListBounds);
  EXPECT_EQ(Popup->PopupControl(), Other);
  EXPECT_NE(Popup->PopupWindow(), First.data());
  EXPECT_TRUE(WaitFor([&] { return First.isNull(); }));
  CloseAndSettle();
  EXPECT_EQ(Other->Parent(), F.get());
  EXPECT_EQ(Other->Align(), alBottom);
}

TEST_F(PopupTest, FreeingThePopupComponentWhileShownPutsTheControlBack) {
  const QRect Bounds = List->BoundsRect();
  Popup->ShowPopup(List, Anchor, 2);
  QPointer<TPopupForm> W(Popup->PopupWindow());
  Popup.reset();
  // Checked without running the event loop: freeing the component takes the window down at once,
  // unlike an ordinary close.
  EXPECT_TRUE(W.isNull());
  EXPECT_EQ(List->Parent(), Host);
  EXPECT_EQ(List->BoundsRect(), Bounds);
}

TEST_F(PopupTest, NotClosePopupKeepsItOpenWhenTheActivationMovesToABorderedForm) {
  std::unique_ptr<TForm> Other(CreateForm<TForm>(nullptr));
  Other->resize(100, 100);
  Other->move(700, 100);
  Popup->ShowPopup(List, Anchor, 2);
  TPopupForm *W = Popup->PopupWindow();
  ASSERT_TRUE(W);
  // Some platforms never activate a window; the wait is cut to 500 ms and the test skipped there,
  // since nothing below could happen.
  if (!WaitFor([&] { return QApplication::activeWindow() == W; }, 500))
    GTEST_SKIP() << "this platform does not move the activation";

  Popup->NotClosePopup = true;
  Other->Show();
  Other->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == Other.get(); }));
  // A close may come a tick after the activation moves, so the events must run before "still open"
  // means anything.
  Settle();
  ASSERT_TRUE(Popup->PopupShowing()) << "NotClosePopup holds it open";
  EXPECT_FALSE(W->ShouldClose());

  Popup->NotClosePopup = false;
  // The flag is read at each call, so the answer changes at once. Clearing it does not close the
  // popup; the activation has to leave it again, hence the round trip through W.
  EXPECT_TRUE(W->ShouldClose());
  W->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == W; }));
  Other->activateWindow();
  EXPECT_TRUE(WaitFor([&] { return !Popup->PopupShowing(); })) << "a bordered form closes it";
  EXPECT_EQ(List->Parent(), Host);
}

TEST_F(PopupTest, ABorderlessActiveFormKeepsThePopupOpen) {
  std::unique_ptr<TForm> Second(CreateForm<TForm>(nullptr));
  // The missing border is what sets this form apart from the one in the test before, which closes
  // the popup.
  Second->SetBorderStyle(bsNone);
  Second->resize(100, 100);
  Second->move(700, 100);
  Popup->ShowPopup(List, Anchor, 2);
  TPopupForm *W = Popup->PopupWindow();
  ASSERT_TRUE(W);
  if (!WaitFor([&] { return QApplication::activeWindow() == W; }, 500))
    GTEST_SKIP() << "this platform does not move the activation";
  Second->Show();
  Second->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == Second.get(); }));
  Settle();
  EXPECT_TRUE(Popup->PopupShowing()) << "another popup of the program keeps this one open";
  CloseAndSettle();
}

} // namespace

namespace {

TEST_F(PopupTest, AnotherProgramTakingTheActivationClosesThePopupOneTickLater) {
  Popup->ShowPopup(List, Anchor, 2);
  TPopupForm *W = Popup->PopupWindow();
  ASSERT_TRUE(W);
  Popup->NotClosePopup = true;
  // Called directly, as a test cannot rely on another program taking the activation.
  W->ApplicationDeactivated();
  Settle();
  ASSERT_TRUE(Popup->PopupShowing()) << "NotClosePopup holds it open";

  Popup->NotClosePopup = false;
  W->ApplicationDeactivated();
  // The call merely schedules the close. The popup is still up when it returns and goes once the
  // event loop runs.
  EXPECT_TRUE(Popup->PopupShowing()) << "not at once";
  EXPECT_TRUE(WaitFor([&] { return !Popup->PopupShowing(); }));
  EXPECT_EQ(List->Parent(), Host);
}

} // namespace

// The MDI host: MDI order, activation, restore through the client's messages, centring,
// and the close rules of MDI children.
#include "UiTestUtil.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Fixture that gives each test its own 800 by 600 MDI main form with a 40 high panel at its top.
// Tests open children through Child, whose handlers write activations to Log as "A+" and
// deactivations as "A-", and compare Log and Order with what they expect.
class MdiHost : public testing::Test {
protected:
  void SetUp() override {
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaForm"));
    Main->resize(800, 600);
    Main->SetFormStyle(fsMDIForm);
    auto *ToolBar = new TPanel(Main.get());
    ToolBar->resize(10, 40);
    ToolBar->SetAlign(alTop);
    // Aligned to the top, the panel needs only its height: the MDI client starts at y 40 and keeps
    // 600 - 40 = 560 of the form's height.
    ToolBar->SetParent(Main.get());
    Application->SetMainForm(Main.get());
    Main->Show();
  }
  void TearDown() override {
    // Application lets go of the form before it is destroyed, so it never holds a pointer to a
    // dead main form.
    Application->SetMainForm(nullptr);
    // Destroyed here and not with the fixture's members: Log is declared after Main and would go
    // first, while the children's handlers write to it.
    Main.reset();
  }
  // Main owns the returned form, so a test need not delete it. The name serves as caption and as
  // the text in Log and Order.
  TForm *Child(const char *AName, int AWidth = 300, int AHeight = 200) {
    auto *F = CreateForm<TForm>(Main.get());
    F->SetName(QString::fromLatin1(AName));
    F->SetCaption(QString::fromLatin1(AName));
    F->resize(AWidth, AHeight);
    F->OnActivate = [this, F](TObject *S) {
      EXPECT_EQ(S, F);
      Log << F->Name() + QStringLiteral("+");
    };
    F->OnDeactivate = [this, F](TObject *) { Log << F->Name() + QStringLiteral("-"); };
    // Comes last because this call shows and activates the child: handlers set after it would miss
    // the first "A+".
    F->SetFormStyle(fsMDIChild);
    return F;
  }
  // Names from the front child to the back one: after A, B and C are opened in turn the result is
  // C, B, A.
  QStringList Order() const {
    QStringList L;
    for (int I = 0; I < Main->MDIChildCount(); ++I)
      L << Main->MDIChildren(I)->Name();
    return L;
  }
  std::unique_ptr<TForm> Main;
  QStringList Log;
};

TEST_F(MdiHost, ChildrenComeInMdiOrderAndActivationMovesAChildToTheFront) {
  TForm *A = Child("A");
  TForm *B = Child("B");
  TForm *C = Child("C");
  EXPECT_TRUE(A->isVisible()) << "an MDI child shows when it becomes one";
  EXPECT_EQ(Main->MDIChildCount(), 3);
  EXPECT_EQ(Order(), QStringList({"C", "B", "A"}));
  EXPECT_EQ(Main->ActiveMDIChild(), C);
  // Each new child takes activation from the one before: A opens (A+), B opens (A-, B+), C opens
  // (B-, C+).
  EXPECT_EQ(Log, QStringList({"A+", "A-", "B+", "B-", "C+"}));
  Log.clear();
  A->SetFocus();
  EXPECT_EQ(Main->ActiveMDIChild(), A);
  // Only the activated child moves; the others keep their order among themselves, so C, B, A
  // becomes A, C, B.
  EXPECT_EQ(Order(), QStringList({"A", "C", "B"}));
  EXPECT_EQ(Log, QStringList({"C-", "A+"}));
  // The search for the parent form stops at the child itself and does not go on to the main form
  // around it.
  EXPECT_EQ(GetParentForm(A), A);
  EXPECT_EQ(Main->FindComponent(QStringLiteral("B")), B) << "children stay components of their owner";
}

TEST_F(MdiHost, PostedRestoreAndActivateMessagesReachTheClient) {
  TForm *A = Child("A");
  TForm *B = Child("B");
  A->SetWindowState(wsMinimized);
  EXPECT_EQ(A->WindowState(), wsMinimized);
  PostMessage(Main->ClientHandle(), WM_MDIRESTORE, static_cast<WPARAM>(A->Handle()), 0);
  // WaitFor lets the posted message be handled. ASSERT stops the test here, since the later steps
  // need A restored.
  ASSERT_TRUE(WaitFor([&] { return A->WindowState() == wsNormal; }));
  EXPECT_EQ(Main->ActiveMDIChild(), A) << "a restored child comes forward";
  PostMessage(Main->ClientHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(B->Handle()), 0);
  EXPECT_EQ(Main->ActiveMDIChild(), A) << "posted: nothing happens before the queue runs";
  ASSERT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == B; }));
  EXPECT_EQ(Order(), QStringList({"B", "A"}));
  B->SetWindowState(wsMaximized);
  EXPECT_EQ(B->WindowState(), wsMaximized);
  B->SetWindowState(wsNormal);
  EXPECT_EQ(B->WindowState(), wsNormal);
}

TEST_F(MdiHost, CentredChildrenStandInTheMiddleOfTheMdiClient) {
  EXPECT_EQ(Main->MDIClient()->geometry(), QRect(0, 40, 800, 560)) << "the client takes what the tool bar leaves";
  // Not made with Child, which would set the form style before the position could be chosen.
  auto *F = CreateForm<TForm>(Main.get());
  F->resize(300, 200);
  F->SetPosition(poMainFormCenter);
  F->SetFormStyle(fsMDIChild);
  const QSize Area = Main->MDIClient()->viewport()->size();
  // Centring uses the outer width, frame included. A frame 310 wide in an area 800 wide would
  // stand at (800 - 310) / 2 = 245.
  EXPECT_EQ(F->Left(), (Area.width() - F->Width()) / 2);
  EXPECT_EQ(F->Top(), (Area.height() - F->Height()) / 2);
  EXPECT_EQ(F->ClientWidth(), 300) << "the frame is added around the designed client size";

  auto *D = CreateForm<TForm>(Main.get());
  // With no centring position asked for, the left and top set before the form becomes a child are
  // kept.
  D->SetBounds(12, 34, 200, 100);
  D->SetFormStyle(fsMDIChild);
  EXPECT_EQ(D->Left(), 12);
  EXPECT_EQ(D->Top(), 34);
}

TEST_F(MdiHost, ClosingAChildMinimisesItByDefaultAndCaFreeFreesIt) {
  TForm *A = Child("A");
  // A QPointer turns null when its form is destroyed, which is how the wait below sees that caFree
  // has worked.
  QPointer<TForm> B = Child("B");
  A->Close();
  EXPECT_EQ(A->WindowState(), wsMinimized) << "caMinimize: an MDI child with a minimise icon";
  A->SetWindowState(wsNormal);
  // Leaves out the minimise icon, on which the default close action depends: the same Close that
  // minimised A now leaves it as it is.
  A->SetBorderIcons(biSystemMenu);
  EXPECT_TRUE(A->MDIWindow()->isVisible()) << "new border icons keep the child on screen";
  EXPECT_FALSE(A->MDIWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  A->Close();
  EXPECT_EQ(A->WindowState(), wsNormal) << "caNone without the minimise icon";
  B->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  // Closes through the frame window instead of the form's own Close, so the path from the frame to
  // OnClose is covered too.
  CloseBox(B->MDIWindow());
  ASSERT_TRUE(WaitFor([&] { return B.isNull(); }));
  EXPECT_EQ(Main->MDIChildCount(), 1);
  EXPECT_EQ(Main->MDIClient()->subWindowList().size(), 1) << "the frame window went with its form";
  EXPECT_EQ(Main->ActiveMDIChild(), A);
}

TEST_F(MdiHost, TileAndCascadeArrangeTheChildren) {
  TForm *A = Child("A");
  TForm *B = Child("B");
  Main->Tile();
  const QRect Area = Main->MDIClient()->viewport()->rect();
  EXPECT_TRUE(Area.contains(A->BoundsRect()));
  EXPECT_TRUE(Area.contains(B->BoundsRect()));
  // Rectangles that merely touch side by side do not intersect, so tiles may share an edge line
  // but not a pixel.
  EXPECT_FALSE(A->BoundsRect().intersects(B->BoundsRect()));
  Main->Cascade();
  EXPECT_NE(A->Left(), B->Left());
  EXPECT_TRUE(A->BoundsRect().intersects(B->BoundsRect()));
}

TEST_F(MdiHost, TheMdiFormAsksItsChildrenBeforeClosing) {
  TForm *A = Child("A");
  bool Allow = false;
  // Allow is captured by reference, so changing it below changes the child's answer without a new
  // handler.
  A->OnCloseQuery = [&](TObject *, bool &CanClose) { CanClose = Allow; };
  EXPECT_FALSE(Main->CloseQuery());
  Allow = true;
  EXPECT_TRUE(Main->CloseQuery());
}

// A child hides in its destructor and the focus leaves its control then: the control's
// handlers, which belong to the form being destroyed, are not run.
TEST_F(MdiHost, AChildBeingDestroyedRunsNoHandlerOfTheControlThatLosesTheFocus) {
  TForm *F = Child("A");
  auto *Edit = new TEdit(F);
  Edit->SetParent(F);
  Edit->SetBounds(8, 8, 120, 21);
  auto *Other = new TEdit(F);
  Other->SetParent(F);
  Other->SetBounds(8, 40, 120, 21);
  Edit->setFocus();
  // Without the focus really in Edit, deleting the form would take no focus away and the zero
  // below would prove nothing.
  ASSERT_TRUE(WaitFor([&] { return Edit->hasFocus(); }));
  int Runs = 0;
  // The handlers are set after the focus has settled, so entering Edit is not counted. Other
  // offers the focus a next place, whose OnEnter must stay silent as well.
  Edit->OnExit = [&](TObject *) { ++Runs; };
  Other->OnEnter = [&](TObject *) { ++Runs; };
  delete F;
  EXPECT_EQ(Runs, 0);
}

// A child opened while the keyboard's focus is elsewhere (an edit of the main form, as the
// shortcut bar's search or the menu leaves it) takes the focus in its first control of the
// tab order, or in its active control when it names one: the first keys typed reach it.
TEST_F(MdiHost, AChildOpenedWhileTheFocusIsElsewhereTakesTheFirstKeysInItsFirstControl) {
  auto *Search = new TEdit(Main.get());
  Search->SetParent(Main.get());
  Search->SetBounds(8, 8, 120, 21);
  Search->setFocus();
  ASSERT_TRUE(WaitFor([&] { return Search->hasFocus(); }));
  for (const bool Named : {false, true}) {
    SCOPED_TRACE(Named ? "active control named" : "no active control");
    auto *F = CreateForm<TForm>(Main.get());
    F->resize(300, 200);
    auto *First = new TEdit(F);
    First->SetParent(F);
    First->SetBounds(8, 8, 120, 21);
    auto *Second = new TEdit(F);
    Second->SetParent(F);
    Second->SetBounds(8, 40, 120, 21);
    // Must be named before the form style is set, as that call opens the child and places the
    // focus.
    if (Named)
      F->SetActiveControl(Second);
    F->SetFormStyle(fsMDIChild);
    TEdit *Target = Named ? Second : First;
    ASSERT_TRUE(WaitFor([&] { return Target->hasFocus(); }));
    // The keys go to whichever widget holds the focus, not to Target directly, so text in the
    // wrong edit would show.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("350"));
    EXPECT_EQ(Target->text(), QStringLiteral("350"));
    EXPECT_EQ(Search->text(), QString());
    delete F;
    // Puts the focus back in the main form, so the second pass starts from the same state as the
    // first.
    Search->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Search->hasFocus(); }));
  }
}

// Needs Application to have no MDI main form, which the fixture's TearDown sees to after each of
// its tests. The refused change must leave the form style as it was.
TEST(MdiChildWithoutHost, RaisesWithoutAnMdiMainForm) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  EXPECT_THROW(F->SetFormStyle(fsMDIChild), EInvalidOperation);
  EXPECT_EQ(F->FormStyle(), fsNormal);
}

} // namespace

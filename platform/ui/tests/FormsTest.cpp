// Forms: the Delphi life cycle, modal results, closing rules and the key routing.
#include "UiTestUtil.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// A small dialog built in code, as the program's forms are.
class TSampleF : public TForm {
public:
  // PublishedProperties below compares ClassName() with this very text, so the two have to change
  // together.
  QString ClassName() const override { return QStringLiteral("TSampleF"); }
  explicit TSampleF(TComponent *AOwner) : TForm(AOwner) {
    // Under this name the life cycle test looks the form up in Application after it has been
    // freed. Change it and that lookup would find nothing whether or not the form was really gone.
    SetName(QStringLiteral("SampleF"));
    SetCaption(QStringLiteral("Örnek"));
    resize(300, 120);
    // The constructor argument makes the form the owner, while SetParent puts the control inside
    // it; the two are separate steps. The creation order Edit1, BtnOk, BtnCancel is also the tab
    // order the form starts with, and the expected numbers in TabOrderDecidesWhereTabGoes rest on
    // it.
    Edit1 = new TEdit(this);
    Edit1->SetName(QStringLiteral("Edit1"));
    Edit1->SetParent(this);
    Edit1->SetBounds(8, 8, 200, 21);
    BtnOk = new TButton(this);
    BtnOk->SetName(QStringLiteral("BtnOk"));
    BtnOk->SetParent(this);
    BtnOk->SetCaption(QStringLiteral("Tamam"));
    // Clicking a button with a modal result ends ShowModal with that value, so no OnClick handler
    // is needed to close the form.
    BtnOk->SetModalResult(mrOk);
    // Enter pressed in Edit1 reaches this button because it is the default one; Esc reaches
    // BtnCancel through SetCancel in the same way.
    BtnOk->SetDefault(true);
    BtnOk->SetBounds(8, 80, 75, 25);
    BtnCancel = new TButton(this);
    BtnCancel->SetName(QStringLiteral("BtnCancel"));
    BtnCancel->SetParent(this);
    BtnCancel->SetCaption(QStringLiteral("İptal"));
    BtnCancel->SetModalResult(mrCancel);
    BtnCancel->SetCancel(true);
    BtnCancel->SetBounds(90, 80, 75, 25);
  }
  // Owned by the form and freed with it; the tests use these pointers only while the form is
  // alive.
  TEdit *Edit1;
  TButton *BtnOk;
  TButton *BtnCancel;
};

// Each handler adds its word to one list, so a single comparison at the end checks both that every
// event came and that they came in order.
TEST(FormLifeCycle, EventsComeInDelphiOrderAndCaFreeFreesTheForm) {
  QStringList Log;
  // Made with new and not through CreateForm, so that the handlers are in place before
  // AfterConstruction is called and "Create" can be logged. QPointer turns null when the form is
  // destroyed, which is how the test learns of it; nothing here deletes the form.
  QPointer<TSampleF> F = new TSampleF(Application);
  F->OnCreate = [&](TObject *) { Log << "Create"; };
  F->OnShow = [&](TObject *) { Log << "Show"; };
  F->OnCloseQuery = [&](TObject *, bool &) { Log << "CloseQuery"; };
  F->OnClose = [&](TObject *, TCloseAction &A) {
    Log << "Close";
    EXPECT_EQ(A, caHide); // the default of a normal form
    // The action is passed by reference, and the value left in it when the handler returns decides
    // what happens to the form: here it is freed instead of hidden.
    A = caFree;
  };
  F->OnDestroy = [&](TObject *) { Log << "Destroy"; };
  F->AfterConstruction();
  F->Show();
  EXPECT_TRUE(F->isVisible());
  F->Close();
  // The form may outlive the Close call for a while, so the event loop is run until the pointer is
  // null. Past this point F must not be used.
  ASSERT_TRUE(WaitFor([&] { return F.isNull(); }));
  EXPECT_EQ(Log, QStringList({"Create", "Show", "CloseQuery", "Close", "Destroy"}));
  // Freeing the form must also take it off its owner's list, or Application would go on finding a
  // dead component by name.
  EXPECT_EQ(Application->FindComponent(QStringLiteral("SampleF")), nullptr);
}

TEST(FormLifeCycle, CloseActionsHideKeepOrMinimise) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  TCloseAction Action = caHide;
  // Action is captured by reference, so this one handler answers each Close below with whatever
  // was assigned just before it.
  F->OnClose = [&](TObject *, TCloseAction &A) { A = Action; };
  F->Show();
  // With caNone the close goes through its events and still leaves the form on the screen.
  Action = caNone;
  F->Close();
  EXPECT_TRUE(F->isVisible());
  Action = caHide;
  F->Close();
  EXPECT_FALSE(F->isVisible());
  // Visible() is the form's own property and isVisible() is Qt's; after a close the two have to
  // agree.
  EXPECT_FALSE(F->Visible());

  // Action is still caHide here, so a close that got as far as OnClose would hide the form. That
  // it stays visible shows that the refusal in OnCloseQuery ends the matter first.
  bool Allow = false;
  F->OnCloseQuery = [&](TObject *, bool &CanClose) { CanClose = Allow; };
  F->Show();
  F->Close();
  EXPECT_TRUE(F->isVisible()) << "OnCloseQuery refused";
}

TEST(ModalForms, AButtonWithAModalResultClosesTheFormAndShowModalReturnsIt) {
  struct TCase {
    const char *Button;
    TModalResult Expected;
  } Cases[] = {{"BtnOk", mrOk}, {"BtnCancel", mrCancel}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Button);
    auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
    // No button gives -1, so a run in which OnClose was never called cannot pass the comparison
    // below.
    TModalResult SeenInClose = -1;
    F->OnClose = [&](TObject *, TCloseAction &) { SeenInClose = F->ModalResult(); };
    // ShowModal does not return until the form is closed, so the click has to be arranged before
    // it. WhenModal keeps the function and runs it on the form once that is modal; the other modal
    // tests follow the same order.
    WhenModal([&](TForm *M) { QTest::mouseClick(Find<TButton>(M, C.Button), Qt::LeftButton); });
    EXPECT_EQ(F->ShowModal(), C.Expected);
    // The result is already set while OnClose runs, so a handler can tell OK from Cancel there.
    EXPECT_EQ(SeenInClose, C.Expected);
    EXPECT_FALSE(F->isVisible());
    EXPECT_FALSE(F->Modal());
  }
}

TEST(ModalForms, CloseQueryFalseKeepsTheModalFormOpenUntilItAgrees) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  int Asked = 0;
  // The count goes up before it is compared: the first question gives 1 > 1, a refusal, and the
  // second 2 > 1, an agreement.
  F->OnCloseQuery = [&](TObject *, bool &CanClose) { CanClose = ++Asked > 1; };
  WhenModal([&](TForm *M) {
    CloseBox(M); // refused: still open, ModalResult back to mrNone
    WaitFor([&] { return Asked == 1; });
    EXPECT_TRUE(M->isVisible());
    // A result left over from the refused close would end the modal loop although the form is
    // still open.
    EXPECT_EQ(M->ModalResult(), mrNone);
    // This asks OnCloseQuery a second time, which now agrees, so ShowModal returns the button's
    // result and not that of the earlier close box.
    QTest::mouseClick(Find<TButton>(M, "BtnOk"), Qt::LeftButton);
  });
  EXPECT_EQ(F->ShowModal(), mrOk);
  EXPECT_EQ(Asked, 2);
}

// Each case gets a fresh form and one user action. The keys are sent to the edit and not to the
// buttons, so the results show that the form hands on Enter and Esc from whichever control has
// them.
TEST(ModalForms, CloseBoxGivesCancelAndEnterAndEscPressTheDefaultAndCancelButtons) {
  struct TCase {
    std::function<void(TForm *)> Act;
    TModalResult Expected;
  } Cases[] = {
      {[](TForm *M) { CloseBox(M); }, mrCancel},
      {[](TForm *M) { QTest::keyClick(Find<TEdit>(M, "Edit1"), Qt::Key_Return); }, mrOk},
      {[](TForm *M) { QTest::keyClick(Find<TEdit>(M, "Edit1"), Qt::Key_Escape); }, mrCancel},
  };
  for (const TCase &C : Cases) {
    auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
    // Set before the form is shown, so that the focus is in the edit and not on a button that
    // would take Enter for itself.
    F->SetActiveControl(F->Edit1);
    WhenModal(C.Act);
    EXPECT_EQ(F->ShowModal(), C.Expected);
  }
}

TEST(FormKeys, AnActionShortCutRunsOnExecuteThroughAKeyPressUnlessTheActionIsDisabled) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  auto *List = new TActionList(F.get());
  auto *Post = new TAction(F.get());
  Post->SetName(QStringLiteral("DsPost"));
  Post->SetActionList(List);
  Post->SetShortCut(TextToShortCut(QStringLiteral("Alt+F2")));
  int Runs = 0;
  bool Enabled = true;
  // The sender is the action itself, not the edit in which the key was pressed.
  Post->OnExecute = [&](TObject *S) {
    EXPECT_EQ(S, Post);
    ++Runs;
  };
  // Setting the local Enabled does not touch the action; only this handler carries it over. That
  // the action is found disabled at the end shows that OnUpdate ran before the last shortcut was
  // decided.
  Post->OnUpdate = [&](TObject *) { Post->SetEnabled(Enabled); };
  F->Show();
  F->Edit1->setFocus();
  QTest::keyClick(F->Edit1, Qt::Key_F2, Qt::AltModifier);
  EXPECT_EQ(Runs, 1);
  QTest::keyClick(F->Edit1, Qt::Key_F2); // F2 alone is another shortcut
  EXPECT_EQ(Runs, 1);
  // From here the same key press must find the action disabled, so Runs stays at 1.
  Enabled = false;
  QTest::keyClick(F->Edit1, Qt::Key_F2, Qt::AltModifier);
  EXPECT_EQ(Runs, 1);
  EXPECT_FALSE(Post->Enabled());
}

// Typing "xay" takes three ways through the form. For x the key is set to zero in OnKeyDown and no
// character follows; for a the key passes and OnKeyPress turns the character into b; y goes
// through unchanged. The edit ends up with "by", while OnKeyDown has seen all three keys.
TEST(FormKeys, KeyPreviewSeesKeysFirstAndAZeroKeyStopsThem) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  F->SetKeyPreview(true);
  QList<WORD> Keys;
  F->OnKeyDown = [&](TObject *, WORD &Key, TShiftState) {
    Keys << Key;
    // OnKeyDown gets key codes, which for letters are the capitals whatever the case typed, so 'X'
    // is compared here while OnKeyPress below compares the character 'a'.
    if (Key == 'X')
      Key = 0;
  };
  F->OnKeyPress = [&](TObject *, QChar &C) {
    if (C == QLatin1Char('a'))
      C = QLatin1Char('b');
  };
  F->Show();
  QTest::keyClicks(F->Edit1, QStringLiteral("xay"));
  EXPECT_EQ(Keys, QList<WORD>({'X', 'A', 'Y'}));
  EXPECT_EQ(F->Edit1->Text(), QStringLiteral("by"));
}

TEST(FormKeys, KeysPostedAsMessagesToAControlRunTheFormsShortCutsEachTime) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  auto *List = new TActionList(F.get());
  auto *Cancel = new TAction(F.get());
  Cancel->SetActionList(List);
  Cancel->SetShortCut(TextToShortCut(QStringLiteral("F3")));
  int Runs = 0;
  Cancel->OnExecute = [&](TObject *) { ++Runs; };
  F->Show();
  // Function keys have consecutive codes, so VK_F1 + 2 is F3, the action's shortcut. The message
  // is posted twice because the second must run the action as well and not be taken for a repeat
  // of the first.
  PostMessage(F->Edit1->Handle(), WM_KEYDOWN, VK_F1 + 2);
  PostMessage(F->Edit1->Handle(), WM_KEYDOWN, VK_F1 + 2);
  // PostMessage only queues, so nothing has run yet when it returns; the count is waited for.
  ASSERT_TRUE(WaitFor([&] { return Runs == 2; }));
}

TEST(FormKeys, TabOrderDecidesWhereTabGoes) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  F->Show();
  // Focus only really moves in an active window, so the Tab presses below would prove nothing
  // before this.
  ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  // Moving a control to a place pushes the others back without changing their order: Edit1, BtnOk,
  // BtnCancel at 0, 1, 2 become BtnCancel 0, Edit1 1, BtnOk 2.
  F->BtnCancel->SetTabOrder(0);
  EXPECT_EQ(F->BtnCancel->TabOrder(), 0);
  EXPECT_EQ(F->Edit1->TabOrder(), 1);
  EXPECT_EQ(F->BtnOk->TabOrder(), 2);
  F->BtnCancel->setFocus();
  QStringList Log;
  F->Edit1->OnEnter = [&](TObject *S) { Log << "enter:" + static_cast<TEdit *>(S)->Name(); };
  F->Edit1->OnExit = [&](TObject *) { Log << "exit:Edit1"; };
  QTest::keyClick(F->BtnCancel, Qt::Key_Tab);
  EXPECT_TRUE(F->Edit1->hasFocus());
  EXPECT_EQ(ScreenActiveControl(), F->Edit1);
  QTest::keyClick(F->Edit1, Qt::Key_Tab);
  EXPECT_TRUE(F->BtnOk->hasFocus());
  // One entry for each direction: the first Tab enters the edit and the second leaves it.
  EXPECT_EQ(Log, QStringList({"enter:Edit1", "exit:Edit1"}));
  // Log is declared after F and so is destroyed before it. Handlers left in place could write to a
  // dead list when the form goes and its focus with it.
  F->Edit1->OnEnter = nullptr;
  F->Edit1->OnExit = nullptr;
  // The posted Tab of Enter-as-Tab moves on the same way.
  F->Edit1->setFocus();
  PostMessage(F->Edit1->Handle(), WM_KEYDOWN, VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return F->BtnOk->hasFocus(); }));
}

TEST(FormKeys, TheControlAWindowFocusesAsItShowsIsEnteredOnceNotAgainOnReactivation) {
  // What is typed into the first control of a new window counts only if that control
  // was entered: a data or calculator edit begins its editing in its enter step.
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  QStringList Log;
  F->Edit1->OnEnter = [&](TObject *) { Log << "enter"; };
  F->Edit1->OnExit = [&](TObject *) { Log << "exit"; };
  // The focus is given while the window is still hidden, so the enter step cannot come from a
  // later focus change; it has to come with the showing.
  F->Edit1->setFocus();
  F->Show();
  ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow() && F->Edit1->hasFocus(); }));
  EXPECT_EQ(Log, QStringList({"enter"}));
  // Another window takes the activation and gives it back: the control was never left.
  auto G = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  // A second form takes the activation. Qt moves the focus out and back with it, but neither
  // handler of Edit1 may run for that.
  G->Show();
  G->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return G->isActiveWindow(); }));
  F->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow() && F->Edit1->hasFocus(); }));
  EXPECT_EQ(Log, QStringList({"enter"}));
  // Moving to another control of the same form is what counts as leaving.
  QTest::keyClick(F->Edit1, Qt::Key_Tab);
  EXPECT_EQ(Log, QStringList({"enter", "exit"}));
  // Cleared for the same reason as in the tab order test: the list dies before the form.
  F->Edit1->OnEnter = nullptr;
  F->Edit1->OnExit = nullptr;
}

TEST(FormEvents, ExceptionsOfClickHandlersReachOnExceptionAndAbortIsSilent) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  QStringList Seen;
  // An exception leaving a click handler is caught before it reaches Qt's event loop and passed
  // here together with the control whose handler threw it.
  Application->OnException = [&](TObject *S, const Exception &E) {
    Seen << E.Message;
    EXPECT_EQ(S, F->BtnOk);
  };
  F->Show();
  F->BtnOk->OnClick = [](TObject *) { throw Exception(QStringLiteral("kayıt bulunamadı")); };
  QTest::mouseClick(F->BtnOk, Qt::LeftButton);
  // Abort also ends the handler by an exception, but one that is not reported, so Seen keeps only
  // the first message.
  F->BtnOk->OnClick = [](TObject *) { Abort(); };
  QTest::mouseClick(F->BtnOk, Qt::LeftButton);
  // Application outlives this test while the handler refers to the local Seen and F, so it has to
  // be taken off before they go.
  Application->OnException = nullptr;
  EXPECT_EQ(Seen, QStringList({"kayıt bulunamadı"}));
}

TEST(FormMessages, NumberedMessagesReachTheFormAndWmCloseClosesIt) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  int Loaded = 0;
  // The handler answers through M.Result, which SendMessage returns to its caller.
  F->SetMessageHandler(5120, [&](TMessage &M) {
    ++Loaded;
    M.Result = 7;
  });
  F->Show();
  // SendMessage runs the handler before it returns, so the count can be checked at once, unlike
  // with PostMessage below.
  EXPECT_EQ(SendMessage(F->Handle(), 5120), 7);
  EXPECT_EQ(Loaded, 1);
  PostMessage(F->Handle(), WM_CLOSE);
  // The posted WM_CLOSE is still in the queue here; the form closes only when the wait below runs
  // the event loop.
  EXPECT_TRUE(F->isVisible());
  ASSERT_TRUE(WaitFor([&] { return !F->isVisible(); }));

  int Resized = 0;
  F->OnResize = [&](TObject *) { ++Resized; };
  F->Show();
  F->resize(333, 222);
  // One resize may bring more than one event, so only a lower bound is checked.
  EXPECT_GE(Resized, 1);
  EXPECT_EQ(F->Width(), 333);
  EXPECT_EQ(F->ClientHeight(), 222);
}

TEST(FormStyles, BorderlessStayOnTopWindowsAndBorderIcons) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  F->SetBorderStyle(bsNone);
  F->SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(F->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(F->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  F->SetBorderStyle(bsSizeable);
  // Setting the icons replaces the whole set: with the system menu alone the close box stays and
  // the maximise box goes.
  F->SetBorderIcons(biSystemMenu);
  EXPECT_FALSE(F->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(F->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  F->SetBorderIcons(biSystemMenu | biMaximize);
  EXPECT_TRUE(F->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  F->SetBorderIcons(0);
  EXPECT_FALSE(F->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "no system menu, no close box";
}

TEST(FormPositions, CentredFormsStandInTheMiddleOfTheScreenOrTheirOwner) {
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  auto Owner = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  Owner->SetBounds(100, 80, 500, 400);
  Owner->Show();
  struct TCase {
    TPosition Position;
    QRect Area;
  } Cases[] = {{poScreenCenter, Screen}, {poOwnerFormCenter, Owner->frameGeometry()}};
  for (const TCase &C : Cases) {
    // The form has two keepers, the owner and this pointer. It is deleted inside the loop, before
    // Owner itself goes.
    auto F = std::unique_ptr<TForm>(CreateForm<TForm>(Owner.get()));
    F->resize(200, 100);
    F->SetPosition(C.Position);
    F->Show();
    // Half of the space left over on each side. With an owner at 100, 80 of 500 by 400 and no
    // frame around it, a form of 200 by 100 stands at 100 + 150 = 250 and 80 + 150 = 230.
    EXPECT_EQ(F->pos(), QPoint(C.Area.x() + (C.Area.width() - 200) / 2, C.Area.y() + (C.Area.height() - 100) / 2));
    F.reset();
  }
  auto D = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  D->SetBounds(30, 40, 200, 100);
  D->SetWindowState(wsMaximized);
  D->Show();
  EXPECT_EQ(D->WindowState(), wsMaximized);
  D->SetWindowState(wsNormal);
  EXPECT_EQ(D->WindowState(), wsNormal);
}

TEST(FormActivation, ShowingAnotherFormDeactivatesTheActiveOne) {
  QStringList Log;
  auto Make = [&](const QString &AName) {
    auto *F = CreateForm<TForm>(nullptr);
    F->SetName(AName);
    // F is captured by value because the variable ends with Make, while Log is captured by
    // reference and is declared before both forms, so it outlives them.
    F->OnActivate = [&Log, F](TObject *) { Log << F->Name() + QStringLiteral("+"); };
    F->OnDeactivate = [&Log, F](TObject *) { Log << F->Name() + QStringLiteral("-"); };
    return std::unique_ptr<TForm>(F);
  };
  auto A = Make(QStringLiteral("A"));
  auto B = Make(QStringLiteral("B"));
  A->Show();
  ASSERT_TRUE(WaitFor([&] { return A->Active(); }));
  B->Show();
  ASSERT_TRUE(WaitFor([&] { return B->Active(); }));
  EXPECT_FALSE(A->Active());
  // The form losing the activation is told before the one gaining it.
  EXPECT_EQ(Log, QStringList({"A+", "A-", "B+"}));
}

TEST(BitButtons, KindsGiveCaptionResultAndDialogKeys) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  auto *Ok = new TBitBtn(F.get());
  Ok->SetParent(F.get());
  Ok->SetKind(bkOK);
  auto *No = new TBitBtn(F.get());
  No->SetParent(F.get());
  No->SetKind(bkNo);
  EXPECT_EQ(Ok->ModalResult(), mrOk);
  EXPECT_TRUE(Ok->Default());
  // Compared with the message dialogs' own caption for OK and not with a fixed text, so the two
  // cannot drift apart.
  EXPECT_EQ(Ok->Caption(), MsgDlgButtonCaption(mbOK));
  EXPECT_EQ(No->ModalResult(), mrNo);
  EXPECT_TRUE(No->Cancel());
  F->BtnCancel->SetVisible(false); // leaves the bkNo button as the cancel button
  WhenModal([&](TForm *M) { QTest::mouseClick(No, Qt::LeftButton); (void)M; });
  EXPECT_EQ(F->ShowModal(), mrNo);
}

TEST(Memos, TextJoinsLinesWithCrLf) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *M = new TMemo(F.get());
  M->SetParent(F.get());
  // A lone carriage return counts as a line break just like the pair, and Text() gives both back
  // as the pair, so the text read can be longer than the text set.
  M->SetText(QStringLiteral("bir\r\niki\rüç"));
  EXPECT_EQ(M->Lines(), QStringList({"bir", "iki", "üç"}));
  EXPECT_EQ(M->Text(), QStringLiteral("bir\r\niki\r\nüç"));
}

TEST(Memos, TabMovesToTheNextControlUnlessTheMemoWantsTabs) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  auto *M = new TMemo(F.get());
  M->SetParent(F.get());
  M->SetBounds(8, 32, 200, 40);
  // Place 1 puts the memo between Edit1 and BtnOk, so Tab has a control to go to.
  M->SetTabOrder(1);
  F->Show();
  ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  M->setFocus();
  QTest::keyClicks(M, QStringLiteral("Sahil Cad."));
  QTest::keyClick(M, Qt::Key_Tab);
  EXPECT_FALSE(M->hasFocus());
  EXPECT_EQ(M->Text(), QStringLiteral("Sahil Cad."));
  // From now on the same key stays in the memo and adds a tab character to the text.
  M->SetWantTabs(true);
  M->setFocus();
  QTest::keyClick(M, Qt::Key_Tab);
  EXPECT_TRUE(M->hasFocus());
  EXPECT_EQ(M->Text(), QStringLiteral("Sahil Cad.\t"));
}

TEST(ScrollBoxes, ControlsGoIntoTheInnerAreaWhichGrowsToHoldThem) {
  auto F = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  F->resize(200, 150);
  auto *Box = new TScrollBox(F.get());
  Box->SetParent(F.get());
  Box->SetAlign(alClient);
  auto *E = new TEdit(F.get());
  E->SetParent(Box);
  E->SetBounds(10, 400, 100, 21);
  F->Show();
  // SetParent was given the box, but the control lands in the box's inner widget, and Parent()
  // reports that one. Code comparing Parent() with the box itself would not match.
  EXPECT_EQ(E->Parent(), Box->ContainerWidget());
  EXPECT_EQ(GetParentForm(E), F.get());
  // The edit's lower edge is at 400 + 21 = 421, so the inner area must be at least that high. The
  // form is only 150 high, hence the scroll range checked next.
  ASSERT_TRUE(WaitFor([&] { return Box->ContainerWidget()->height() >= 421; }));
  EXPECT_GT(Box->verticalScrollBar()->maximum(), 0);
}

TEST(PublishedProperties, ControlsPublishTheirDelphiNames) {
  auto F = std::unique_ptr<TSampleF>(CreateForm<TSampleF>(nullptr));
  F->Edit1->SetTextHint(QStringLiteral("Ara..."));
  EXPECT_EQ(GetPropValue(F->Edit1, QStringLiteral("TextHint")).toString(), QStringLiteral("Ara..."));
  SetPropValue(F->BtnOk, QStringLiteral("Caption"), QStringLiteral("Kaydet"));
  EXPECT_EQ(F->BtnOk->text(), QStringLiteral("Kaydet"));
  // Property names are found whatever their case: "hint" sets Hint.
  SetPropValue(F->BtnOk, QStringLiteral("hint"), QStringLiteral("Kaydeder"));
  EXPECT_EQ(F->BtnOk->Hint(), QStringLiteral("Kaydeder"));
  for (const char *P : {"Caption", "Hint", "Visible", "Enabled", "Left", "Top", "Width", "Height", "Align",
                        "TabOrder", "TabStop", "ShowHint", "Font", "ModalResult", "Name", "Tag"})
    EXPECT_TRUE(IsPublishedProp(F->BtnOk, QString::fromLatin1(P))) << P;
  EXPECT_EQ(GetPropValue(F.get(), QStringLiteral("Caption")).toString(), QStringLiteral("Örnek"));
  SetPropValue(F->Edit1, QStringLiteral("Left"), 20);
  EXPECT_EQ(F->Edit1->Left(), 20);
  EXPECT_EQ(F->ClassName(), QStringLiteral("TSampleF"));
}

TEST(MessageBoxes, YesNoCancelWithDefaultNoFocusesNoAndItsCloseBoxAnswersCancel) {
  QString FocusedName;
  // Runs while MessageBox below is waiting. FocusedName is carried out of it by reference and
  // compared after the box has closed.
  WhenModal([&](TForm *M) {
    WaitFor([&] { return M->ActiveControl() != nullptr; });
    // If nothing got the focus in time the name stays empty, and the comparison at the end fails
    // instead of a null pointer being followed here.
    FocusedName = M->ActiveControl() ? M->ActiveControl()->Name() : QString();
    // MB_DEFBUTTON2 counts from the left: of Yes, No and Cancel the second is No.
    EXPECT_TRUE(Find<TButton>(M, "No")->Default());
    EXPECT_EQ(M->Caption(), QStringLiteral("Soru"));
    CloseBox(M);
  });
  EXPECT_EQ(MessageBox(QStringLiteral("Kaydedilsin mi?"), QStringLiteral("Soru"), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDCANCEL);
  EXPECT_EQ(FocusedName, QStringLiteral("No"));
}

TEST(MessageBoxes, ButtonsAnswerWithTheirIdsAndBoxesWithoutASafeAnswerIgnoreTheCloseBox) {
  struct TCase {
    // The button set, the icon and the default button are combined in one number, as MessageBox
    // takes them.
    int Flags;
    const char *Press; // nullptr: the close box, else a button name or "Esc"
    int Expected;
    QStringList Buttons;
  } Cases[] = {
      {MB_OK, nullptr, IDOK, {"OK"}},
      {MB_OK, "Esc", IDOK, {"OK"}},
      {MB_OKCANCEL, "Esc", IDCANCEL, {"OK", "Cancel"}},
      {MB_YESNO, "Yes", IDYES, {"Yes", "No"}},
      {MB_YESNO | MB_DEFBUTTON2, "No", IDNO, {"Yes", "No"}},
      // A Yes/No question: Esc and the close box answer No, also with Yes the default.
      {MB_YESNO, "Esc", IDNO, {"Yes", "No"}},
      {MB_YESNO | MB_ICONQUESTION, nullptr, IDNO, {"Yes", "No"}},
      {MB_YESNOCANCEL, "Cancel", IDCANCEL, {"Yes", "No", "Cancel"}},
      {MB_RETRYCANCEL, "Retry", IDRETRY, {"Retry", "Cancel"}},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "Ignore", IDIGNORE, {"Abort", "Retry", "Ignore"}},
      {MB_ABORTRETRYIGNORE, "Abort", IDABORT, {"Abort", "Retry", "Ignore"}},
  };
  // Each box is checked twice over: inside for the names and order of its buttons, and by the id
  // it returns once it has been answered.
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Flags);
    WhenModal([&](TForm *M) {
      QStringList Names;
      for (int I = 0; I < M->ComponentCount(); ++I)
        if (dynamic_cast<TButton *>(M->Components(I)))
          Names << M->Components(I)->Name();
      EXPECT_EQ(Names, C.Buttons);
      // The low four bits hold the button set, so the mask drops the icon and default button and
      // both Abort/Retry/Ignore cases are caught, with and without MB_DEFBUTTON3.
      if ((C.Flags & 0xF) == MB_ABORTRETRYIGNORE) {
        // No safe answer: the close box and Esc do nothing.
        CloseBox(M);
        QTest::keyClick(M->ActiveControl()->Widget(), Qt::Key_Escape);
        // A close that was only queued would get its chance here, so the box being visible
        // afterwards means that both attempts were really ignored.
        QCoreApplication::processEvents();
        EXPECT_TRUE(M->isVisible());
      }
      if (!C.Press)
        CloseBox(M);
      else if (QByteArray(C.Press) == "Esc")
        QTest::keyClick(M->ActiveControl()->Widget(), Qt::Key_Escape);
      else
        QTest::mouseClick(Find<TButton>(M, C.Press), Qt::LeftButton);
    });
    EXPECT_EQ(MessageBox(QStringLiteral("Metin"), QStringLiteral("Başlık"), C.Flags), C.Expected);
  }
}

TEST(MessageDialogs, ButtonsComeInVclOrderWithTheDefaultFocusedAndTheCloseBoxAnswersCancel) {
  WhenModal([&](TForm *M) {
    QStringList Names;
    // Starting at -1 lets the first button stand at 0; each later one must lie further right, so
    // the order of creation is also the order on the screen.
    int LastX = -1;
    for (int I = 0; I < M->ComponentCount(); ++I)
      if (auto *B = dynamic_cast<TButton *>(M->Components(I))) {
        Names << B->Name();
        EXPECT_GT(B->Left(), LastX);
        LastX = B->Left();
      }
    EXPECT_EQ(Names, QStringList({"Yes", "No", "Cancel"}));
    WaitFor([&] { return M->ActiveControl() != nullptr; });
    EXPECT_EQ(M->ActiveControl()->Name(), QStringLiteral("No"));
    EXPECT_NE(M->FindComponent(QStringLiteral("Image")), nullptr);
    EXPECT_EQ(Find<TLabel>(M, "Message")->Caption(), QStringLiteral("Silinsin mi?"));
    CloseBox(M);
  });
  // The last argument names the default button, which is why No has the focus and not Yes, the
  // first one.
  EXPECT_EQ(MessageDlg(QStringLiteral("Silinsin mi?"), mtConfirmation, mbYesNoCancel, 0, mbNo), mrCancel);

  // Yes/No: the close box still answers mrCancel; Esc presses No; Enter the default Yes.
  WhenModal([](TForm *M) { CloseBox(M); });
  EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo, 0), mrCancel);
  WhenModal([](TForm *M) { QTest::keyClick(M->ActiveControl()->Widget(), Qt::Key_Escape); });
  EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo, 0), mrNo);
  WhenModal([](TForm *M) { QTest::keyClick(M->ActiveControl()->Widget(), Qt::Key_Return); });
  EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtWarning, mbYesNo, 0), mrYes);
}

} // namespace

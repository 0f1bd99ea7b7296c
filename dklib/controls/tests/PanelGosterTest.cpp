// Child-form sizing by display kind inside the MDI host, the modal panel window (Esc, its
// buttons, the panel back in its parent with its old or the window's size, the header) and
// the panel popup under a control (placement at the work area's edges, the panel back on
// close, Esc, losing the activation).
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/K_PanelPopupFormU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"

#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DkGenel;

namespace {

using Testing::Settle;
using Testing::WaitFor;

// The keys go to the child that holds the focus within the window, or to the window itself when
// there is none. sendEvent delivers at once, so whatever Esc triggers directly has run when this
// returns.
void PressEsc(QWidget *AWidget) {
  QWidget *W = AWidget->focusWidget() ? AWidget->focusWidget() : AWidget;
  QKeyEvent Down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(W, &Down);
  QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(W, &Up);
}

// Runs AAct on the modal window once it is up; a window still open after five seconds is
// closed with mrAbort so that a failing test cannot hang.
void WithModalWindow(std::function<void(TForm *)> AAct) {
  // Must be called before the modal window is opened, since that call blocks. The timer then ticks
  // inside the modal window's own event loop, and AAct runs there while the test waits for the
  // call to return; the locals AAct captures by reference are therefore still alive.
  auto *Poll = new QTimer(QCoreApplication::instance());
  auto Started = std::make_shared<QElapsedTimer>();
  Started->start();
  QObject::connect(Poll, &QTimer::timeout, [Poll, Started, AAct] {
    auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget());
    if (F && F->isVisible() && F->Modal()) {
      // Stopped before AAct runs: AAct may itself run the event loop, as the amount test does
      // while it waits for the focus, and a further tick would start it a second time.
      Poll->stop();
      Poll->deleteLater();
      AAct(F);
      return;
    }
    // No modal window came up at all: the polling ends and AAct never runs, so the values the test
    // wanted to collect keep their initial state and its checks fail.
    if (Started->elapsed() > 5000) {
      Poll->stop();
      Poll->deleteLater();
    }
  });
  Poll->start(10);
  // A timer apart from the polling, because the window can also stay open after AAct has run.
  // mrAbort is neither mrOk nor mrCancel, so a test that checks the result fails on a forced
  // close.
  QTimer::singleShot(5000, QCoreApplication::instance(), [] {
    if (auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget()))
      F->SetModalResult(mrAbort);
  });
}

// --- Sizing of child forms.

class FormBoyutTest : public testing::Test {
protected:
  // The main form becomes the MDI host, and Client, the inside of its MDI area, is the base of the
  // sizes expected below. It is measured after Show and Settle, when the layout is final. The two
  // lower bounds make sure that a 400 x 300 child has room to grow.
  void SetUp() override {
    Main.reset(CreateForm<TForm>(nullptr));
    Main->resize(900, 560);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    Main->Show();
    Settle();
    Genel = std::make_unique<TDkGenelCmp>();
    Client = Main->MDIClient()->viewport()->size();
    ASSERT_GT(Client.width(), 600);
    ASSERT_GT(Client.height(), 400);
  }
  // The child goes before the host it stands in, and Application lets go of the main form before
  // that form is freed.
  void TearDown() override {
    Genel.reset();
    Child.reset();
    Application->SetMainForm(nullptr);
    Main.reset();
    Settle();
  }
  // A child of the MDI host in its designed size, with system menu and minimise icon.
  TForm *MakeChild(int AWidth, int AHeight) {
    // Frees the child of an earlier call, so a pointer from that call must not be used any more;
    // the tests assign F anew each time.
    Child.reset(CreateForm<TForm>(nullptr));
    Child->SetBorderIcons(biSystemMenu | biMinimize);
    Child->resize(AWidth, AHeight);
    Child->SetFormStyle(fsMDIChild);
    // The outer size, as the sizing measures it.
    Child->SetWidth(AWidth);
    Child->SetHeight(AHeight);
    // Away from the corner on purpose: a Left and Top of 0 after the sizing then prove that the
    // form was moved.
    Child->SetLeft(40);
    Child->SetTop(30);
    Settle();
    return Child.get();
  }
  std::unique_ptr<TForm> Main;
  std::unique_ptr<TForm> Child;
  std::unique_ptr<TDkGenelCmp> Genel;
  QSize Client;
};

TEST_F(FormBoyutTest, EachDisplayKindSetsIconsWidthAndHeight) {
  // The original-size kind also leaves room for a scroll bar. With an extent of 16, a client of
  // 880 x 500 gives a form of 859 x 464.
  const int SB = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Maximized is what the caller asks for, State what comes of it: only afgtSigdir obeys the
  // request, the other two kinds stay wsNormal. Icons starts from the child's system menu and
  // minimise icon, which afgtSigdir extends, afgtOrjBoyut keeps and afgtSigdirBaslikGizle takes
  // away.
  struct TCase {
    TDkFormGosterimTipi Kind;
    bool Maximized;
    TBorderIcons Icons;
    int WidthLess, HeightLess; // below the MDI client's width and height
    TWindowState State;
  } Cases[] = {
      {afgtSigdirBaslikGizle, true, 0, 5, 28, wsNormal},
      {afgtSigdir, false, biSystemMenu | biMinimize | biMaximize, 5, 28, wsNormal},
      {afgtSigdir, true, biSystemMenu | biMinimize | biMaximize, 5, 28, wsMaximized},
      {afgtOrjBoyut, true, biSystemMenu | biMinimize, SB + 5, SB + 20, wsNormal},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << C.Kind << " maximized " << C.Maximized);
    TForm *F = MakeChild(400, 300);
    Genel->FormBoyutlandir(F, C.Kind, C.Maximized);
    Settle();
    EXPECT_EQ(F->Position(), poDefaultSizeOnly);
    EXPECT_EQ(F->BorderIcons(), C.Icons);
    EXPECT_EQ(F->WindowState(), C.State);
    // A maximised window gets its size from its state, so the margins do not apply to it.
    if (C.State == wsMaximized)
      continue;
    EXPECT_EQ(F->Left(), 0);
    EXPECT_EQ(F->Top(), 0);
    EXPECT_EQ(F->Width(), Client.width() - C.WidthLess);
    EXPECT_EQ(F->Height(), Client.height() - C.HeightLess);
  }
}

TEST_F(FormBoyutTest, AFormSizedOnCreationFitsTheClientOnceItIsAChild) {
  // Forms size themselves when they are created, before they become MDI children: the
  // fitted size must then be that of the child's window, frame included.
  Child.reset(CreateForm<TForm>(nullptr));
  Child->resize(400, 300);
  Genel->FormBoyutlandir(Child.get(), afgtSigdir, false);
  Child->SetFormStyle(fsMDIChild);
  Settle();
  // The child's window exists only after the style change, thus after the sizing; without this
  // check the next line would go through a null pointer.
  ASSERT_NE(Child->MDIWindow(), nullptr);
  EXPECT_EQ(Child->MDIWindow()->geometry(), QRect(0, 0, Client.width() - 5, Client.height() - 28));
  EXPECT_EQ(Child->Width(), Client.width() - 5);
}

TEST_F(FormBoyutTest, TheDesignedSizeIsTheSmallestSizeOfAFormInItsOriginalSize) {
  TForm *F = MakeChild(400, 300);
  Genel->FormBoyutlandir(F, afgtOrjBoyut, false);
  // The limit is the size from before the call, 400 x 300, not the fitted one. Had it been taken
  // after the growth, the form would now stop near the client's size.
  F->SetWidth(100);
  F->SetHeight(100);
  EXPECT_EQ(F->Width(), 400);
  EXPECT_EQ(F->Height(), 300);
}

TEST_F(FormBoyutTest, AFormLargerThanTheClientKeepsItsHeight) {
  TForm *F = MakeChild(500, Client.height() + 100);
  // Width and height are judged apart here: the 500 wide form is still widened to the client less
  // 5, while its height, already 100 above the client's, is left alone.
  const int Tall = F->Height();
  Genel->FormBoyutlandir(F, afgtSigdir, false);
  EXPECT_EQ(F->Width(), Client.width() - 5);
  EXPECT_EQ(F->Height(), Tall);

  // Designed wider than the client: the designed width holds, and so does the height.
  F = MakeChild(Client.width() + 50, 300);
  // In the original-size kind one side that is too large stops the other from growing too: the
  // height stays at 300 and is not stretched to the client's less the scroll bar and 20.
  const int Wide = F->Width();
  Genel->FormBoyutlandir(F, afgtOrjBoyut, false);
  EXPECT_EQ(F->Width(), Wide);
  EXPECT_EQ(F->Height(), 300);
}

TEST_F(FormBoyutTest, TheHandlerRunsFirstOnThePlacedForm) {
  TForm *F = MakeChild(400, 300);
  int Calls = 0;
  // Called between placing and sizing: Left and Top are already 0 while the width is still the
  // designed 400.
  Genel->OnFormBoyutlandir = [&](TObject *AForm, TDkFormGosterimTipi AKind, bool AMax) {
    ++Calls;
    EXPECT_EQ(AForm, F);
    EXPECT_EQ(AKind, afgtSigdir);
    EXPECT_FALSE(AMax);
    EXPECT_EQ(F->Left(), 0);
    EXPECT_EQ(F->Top(), 0);
    EXPECT_EQ(F->Width(), 400) << "not yet sized";
    // What the handler changes the sizing then overrides.
    F->SetBorderIcons(biSystemMenu);
  };
  Genel->FormBoyutlandir(F, afgtSigdir, false);
  EXPECT_EQ(Calls, 1);
  // The sizing adds to the icons the handler left and does not start from the designed ones: the
  // handler dropped biMinimize, so system menu plus maximise remains.
  EXPECT_EQ(F->BorderIcons(), biSystemMenu | biMaximize);

  // afgtNull: placed and the handler told, nothing else.
  F = MakeChild(400, 300);
  // A new handler, as the first one insists on afgtSigdir. It goes on with the same counter, hence
  // the 2 below.
  Genel->OnFormBoyutlandir = [&](TObject *, TDkFormGosterimTipi AKind, bool AMax) {
    ++Calls;
    EXPECT_EQ(AKind, afgtNull);
    EXPECT_TRUE(AMax);
  };
  Genel->FormBoyutlandir(F, afgtNull, true);
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(F->Left(), 0);
  EXPECT_EQ(F->Top(), 0);
  EXPECT_EQ(F->Width(), 400);
  EXPECT_EQ(F->Height(), 300);
  EXPECT_EQ(F->BorderIcons(), biSystemMenu | biMinimize);
}

TEST_F(FormBoyutTest, TheTabBarsHeightIsKeptFreeAboveTheForm) {
  TPanel Bar;
  Bar.SetHeight(40);
  TComponent NotAControl;
  // TabMenu takes any object, but only a control has a height to keep free: 40 for the bar plus 5
  // gives 45. A plain component or null falls back to 28.
  struct TCase {
    TObject *TabMenu;
    int Reserve;
  } Cases[] = {{&Bar, 45}, {&NotAControl, 28}, {nullptr, 28}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Reserve);
    Genel->TabMenu = C.TabMenu;
    TForm *F = MakeChild(400, 300);
    Genel->FormBoyutlandir(F, afgtSigdirBaslikGizle, false);
    EXPECT_EQ(F->Height(), Client.height() - C.Reserve);
  }
  // Bar is a local and Genel lives until TearDown, so the pointer is let go here.
  Genel->TabMenu = nullptr;
}

TEST_F(FormBoyutTest, TheStoredKindAndStateAreUsedByTheShortForm) {
  Genel->FormGosterimTipi = afgtSigdir;
  Genel->FormMaximized = true;
  TForm *F = MakeChild(400, 300);
  Genel->FormBoyutlandirA(F);
  Settle();
  // The state shows that FormMaximized was used, and the maximise icon that the kind was:
  // MakeChild gives the form no such icon.
  EXPECT_EQ(F->WindowState(), wsMaximized);
  EXPECT_TRUE(F->BorderIcons() & biMaximize);
}

// --- The panel window and the panel popup.

// A host form with a panel (200 x 120, an edit and an OK button on it) inside a container
// panel, on a stand-in 1024 x 768 work area.
class PanelGosterTest : public testing::Test {
protected:
  void SetUp() override {
    SetPopupScreenArea([](const QPoint &) { return QRect(0, 0, 1024, 768); });
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetCaption(QStringLiteral("Misafira Otel"));
    Main->resize(300, 200);
    Application->SetMainForm(Main.get());
    Host.reset(CreateForm<TForm>(nullptr));
    Host->SetName(QStringLiteral("HostForm"));
    Host->resize(600, 400);
    Container = new TPanel(Host.get());
    Container->SetName(QStringLiteral("Container"));
    Container->SetParent(Host.get());
    Container->SetAlign(alClient);
    Panel = new TPanel(Host.get());
    Panel->SetName(QStringLiteral("PanelAyar"));
    Panel->SetParent(Container);
    Panel->SetBounds(30, 40, 200, 120);
    // Hidden from the start, as ExpectPanelBack wants it after each closing: the window or popup
    // shows the panel only while it holds it.
    Panel->Hide();
    Edit = new TEdit(Host.get());
    Edit->SetName(QStringLiteral("EditAyar"));
    Edit->SetParent(Panel);
    Edit->SetBounds(5, 5, 100, 22);
    Ok = new TButton(Host.get());
    Ok->SetName(QStringLiteral("BtnTamam"));
    Ok->SetParent(Panel);
    Ok->SetBounds(110, 80, 80, 25);
    Ok->SetModalResult(mrOk);
    Anchor = new TButton(Host.get());
    Anchor->SetName(QStringLiteral("Anchor"));
    Anchor->SetParent(Container);
    Anchor->SetBounds(10, 10, 80, 25);
    Host->move(100, 100);
    Host->Show();
    Settle();
    Genel = std::make_unique<TDkZenvaraGenelCmp>();
  }
  void TearDown() override {
    Genel.reset();
    Settle();
    Host.reset();
    Application->SetMainForm(nullptr);
    Main.reset();
    SetPopupScreenArea(nullptr);
    Settle();
  }
  QRect AnchorOnScreen() const {
    return QRect(Anchor->Widget()->mapToGlobal(QPoint(0, 0)), QSize(Anchor->Width(), Anchor->Height()));
  }
  // Puts the anchor button at a point of the work area.
  void MoveAnchorTo(const QPoint &AScreen) {
    // The anchor's bounds are relative to its parent, so the screen point is converted first. The
    // check then reads the position back; a failed ASSERT leaves only this helper, not the calling
    // test.
    Anchor->SetBounds(Anchor->Widget()->parentWidget()->mapFromGlobal(AScreen).x(),
                      Anchor->Widget()->parentWidget()->mapFromGlobal(AScreen).y(), 80, 25);
    ASSERT_EQ(AnchorOnScreen().topLeft(), AScreen);
  }
  // What holds after every closing, whatever way it came about: old parent, hidden, no alignment,
  // and the edit still on the panel. Only the size depends on the call, so it is passed in.
  void ExpectPanelBack(const QSize &ASize) {
    EXPECT_EQ(Panel->Parent(), Container);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_EQ(Panel->Align(), alNone);
    EXPECT_EQ(Panel->Width(), ASize.width());
    EXPECT_EQ(Panel->Height(), ASize.height());
    EXPECT_EQ(Edit->Parent(), Panel);
  }
  std::unique_ptr<TForm> Main, Host;
  // Owned by Host and gone with it; the fixture frees none of them itself.
  TPanel *Container, *Panel;
  TEdit *Edit;
  TButton *Ok, *Anchor;
  std::unique_ptr<TDkZenvaraGenelCmp> Genel;
};

// A copy of what the modal window looked like. It is filled while the window is up, because the
// window is freed before the checks run. HeaderHeight starts at -1 so that a missing header
// differs from one of height 0.
struct TSeen {
  QString Caption;
  TBorderIcons Icons = 0;
  QWidget *PanelParent = nullptr;
  TAlign PanelAlign = alNone;
  bool PanelShown = false;
  QSize ClientSize;
  bool Header = false;
  bool HeaderVisible = false;
  int HeaderHeight = -1;
  QString Title;
};

// The header is found by its component name. A missing one is only noted in Header, and the tests
// assert on that before they rely on the header's other values.
TSeen Look(TForm *F, TPanel *APanel) {
  TSeen S;
  S.Caption = F->Caption();
  S.Icons = F->BorderIcons();
  S.PanelParent = APanel->Parent();
  S.PanelAlign = APanel->Align();
  S.PanelShown = APanel->isVisible();
  S.ClientSize = QSize(F->ClientWidth(), F->ClientHeight());
  auto *H = dynamic_cast<TDKFormHeader *>(F->FindComponent(QStringLiteral("DKFormHeader1")));
  S.Header = H != nullptr;
  if (H) {
    S.HeaderVisible = H->isVisible();
    S.HeaderHeight = H->Height();
    S.Title = H->Title();
  }
  return S;
}

TEST_F(PanelGosterTest, EscClosesThePanelWindowAndThePanelReturnsWithItsOldSize) {
  TSeen S;
  // Two views of the same window: the QPointer turns null when the window is freed, the plain
  // pointer keeps the address, so that the panel's parent can still be compared afterwards. It is
  // never followed.
  QPointer<TForm> Window;
  QWidget *WindowSeen = nullptr;
  WithModalWindow([&](TForm *F) {
    Window = F;
    WindowSeen = F;
    S = Look(F, Panel);
    PressEsc(F);
  });
  const int R = Genel->PanelFormGoster(Panel, QStringLiteral("Ayarlar"), true, true, true);
  EXPECT_EQ(R, mrCancel);
  ASSERT_TRUE(S.Header);
  // The window's own caption is that of the main form; the title passed in the call appears in the
  // header instead.
  EXPECT_EQ(S.Caption, QStringLiteral("Misafira Otel"));
  EXPECT_EQ(S.Icons, biSystemMenu);
  EXPECT_EQ(S.PanelParent, WindowSeen);
  EXPECT_EQ(S.PanelAlign, alClient);
  EXPECT_TRUE(S.PanelShown);
  EXPECT_TRUE(S.HeaderVisible);
  EXPECT_EQ(S.HeaderHeight, 30);
  EXPECT_EQ(S.Title, QStringLiteral("Ayarlar"));
  // The panel's 200 x 120 plus 5 in width and 10 in height, with the 30 of the header on top: 205
  // x 160.
  EXPECT_EQ(S.ClientSize, QSize(205, 30 + 120 + 10));
  ExpectPanelBack(QSize(200, 120));
  // The window is deleted through the event loop, so the loop has to run before the pointer can be
  // null.
  Settle();
  EXPECT_TRUE(Window.isNull()) << "the window is freed";
}

TEST_F(PanelGosterTest, AButtonsModalResultIsReturnedAndTheWindowsSizeKeptWhenAsked) {
  TSeen S;
  WithModalWindow([&](TForm *F) {
    S = Look(F, Panel);
    // Stands for a user who resizes the window before pressing OK.
    F->SetClientWidth(305);
    F->SetClientHeight(250);
    Ok->Click();
  });
  const int R = Genel->PanelFormGoster(Panel, QStringLiteral("Başlıksız"), false, false, false);
  EXPECT_EQ(R, mrOk);
  ASSERT_TRUE(S.Header);
  EXPECT_FALSE(S.HeaderVisible);
  EXPECT_EQ(S.HeaderHeight, 0);
  // A hidden header takes no height: 120 plus 10 is 130.
  EXPECT_EQ(S.ClientSize, QSize(205, 130));
  // The same margins taken off again: 305 less 5 is 300, and 250 less 10 is 240.
  ExpectPanelBack(QSize(300, 240));
}

// A panel window that opens on an amount ("Hızlı Ödeme"): the amount edit the window focuses
// holds its whole value selected, so the first keys replace the "0,00" (its decimals are
// full, and a key after them would be refused).
TEST_F(PanelGosterTest, TheAmountAPanelWindowOpensOnTakesTheFirstKeysOverItsValue) {
  auto *Odeme = new TPanel(Host.get());
  Odeme->SetParent(Container);
  Odeme->SetBounds(0, 150, 300, 80);
  Odeme->Hide();
  auto *Etiket = new TLabel(Host.get());
  Etiket->SetParent(Odeme);
  Etiket->SetCaption(QStringLiteral("Ödeme Tutarı"));
  Etiket->SetBounds(10, 12, 110, 22);
  auto *Tutar = new TCalcEdit(Host.get());
  Tutar->SetParent(Odeme);
  Tutar->SetBounds(130, 10, 140, 22);
  // As a shown card's amount edits are: every decimal shown, also while typing.
  Tutar->SetDecimalPlacesAlwaysShown(true);
  Tutar->SetFormatOnEditing(true);
  // A zero must be shown as "0,00" and not as an empty field, otherwise there would be no text for
  // the window to select.
  Tutar->SetZeroEmpty(false);
  Tutar->SetValue(0);
  auto *Tamam = new TButton(Host.get());
  Tamam->SetParent(Odeme);
  Tamam->SetBounds(190, 45, 80, 25);
  Tamam->SetCaption(QStringLiteral("Tamam"));
  Tamam->SetModalResult(mrOk);
  QString Secili;
  bool Odakta = false;
  WithModalWindow([&](TForm *F) {
    // A failed ASSERT leaves only this lambda. The window then stays open until the five-second
    // abort, and Odakta, still false, reports the failure after the call.
    ASSERT_TRUE(WaitFor([&] { return Tutar->hasFocus(); }));
    Odakta = true;
    // Read before the keys are sent, since the first of them replaces the selection.
    Secili = Tutar->selectedText();
    QTest::keyClicks(Tutar, QStringLiteral("350"));
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("hizli_odeme_350.png")).isEmpty());
    QTest::mouseClick(Tamam, Qt::LeftButton);
  });
  EXPECT_EQ(Genel->PanelFormGoster(Odeme, QStringLiteral("Hızlı Ödeme"), true, true, false), mrOk);
  EXPECT_TRUE(Odakta);
  EXPECT_EQ(Secili, QStringLiteral("0,00"));
  EXPECT_DOUBLE_EQ(Tutar->Value(), 350.0);
  // Without the selection the keys would have met the full decimals of "0,00". The typed 350 has
  // become the whole part, with the decimals still shown behind it.
  EXPECT_EQ(Tutar->Text(), QStringLiteral("350,00"));
}

TEST_F(PanelGosterTest, TheHeaderTakesTheColoursOfTheNinthGeneration) {
  struct TCase {
    TZenvaraVersion Version;
    QColor Start, End;
  } Cases[] = {
      {ZenVrs9, QColor(0x00, 0x4C, 0x8D), QColor(0xF0, 0xF0, 0xF0)},
      {ZenVrs8, ColorToQColor(13538147), ColorToQColor(16773093)},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Version);
    Genel->ZenvaraVersion = C.Version;
    // Filled while the window is open. If the header is not found they stay invalid colours, which
    // equal none of the expected ones, so the test fails.
    QColor Start, End, Font;
    WithModalWindow([&](TForm *F) {
      if (auto *H = dynamic_cast<TDKFormHeader *>(F->FindComponent(QStringLiteral("DKFormHeader1")))) {
        Start = H->StartColor();
        End = H->EndColor();
        Font = H->TitleFontColor();
      }
      PressEsc(F);
    });
    Genel->PanelFormGoster(Panel, QStringLiteral("Renk"), true, true, false);
    EXPECT_EQ(Start, C.Start);
    EXPECT_EQ(End, C.End);
    EXPECT_EQ(Font, QColor(Qt::white));
  }
}

TEST_F(PanelGosterTest, APopupOpensBelowTheControlWithItsHeaderAndThePanel) {
  const QRect A = AnchorOnScreen();
  // Unlike the panel window this call does not block: it returns with the popup open, and
  // K_PanelPopupFormF points to it.
  Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Oda Seçimi"), true, true);
  TK_PanelPopupFormF *P = K_PanelPopupFormF;
  ASSERT_TRUE(P);
  EXPECT_EQ(P->Owner(), Genel.get());
  EXPECT_TRUE(P->isVisible());
  EXPECT_EQ(P->BorderStyle(), bsNone);
  EXPECT_EQ(Panel->Parent(), P->ContainerWidget());
  EXPECT_TRUE(Panel->isVisible());
  // The header is 31 high and one pixel is left under it, so the panel starts at 32; 32 plus 120
  // gives the client height of 152 checked below.
  EXPECT_EQ(Panel->BoundsRect(), QRect(0, 32, 200, 120));
  EXPECT_EQ(P->DKFormHeader1->Align(), alNone);
  EXPECT_EQ(P->DKFormHeader1->BoundsRect(), QRect(0, 0, 200, 31));
  EXPECT_EQ(P->DKFormHeader1->Title(), QStringLiteral("Oda Seçimi"));
  EXPECT_EQ(P->ExTsPanel.data(), Panel);
  EXPECT_EQ(P->ExTsPanelOldParent.data(), Container);
  EXPECT_EQ(QSize(P->ClientWidth(), P->ClientHeight()), QSize(200, 152));
  // bottom() is the last row inside the button, so the first 1 leads to the row under it and the
  // second leaves a gap. A button at 200 with height 25 has its bottom at 224 and the popup at
  // 226.
  EXPECT_EQ(P->geometry().topLeft(), QPoint(A.left(), A.bottom() + 1 + 1));
  EXPECT_EQ(Host->FindComponent(QStringLiteral("EditAyar")), Edit) << "the panel keeps its owner";

  // Without a title the panel stands at the top, one pixel down.
  QPointer<TK_PanelPopupFormF> First(P);
  // Opened for the same panel while the first popup still holds it: the first must close, yet the
  // panel has to end up in the new one.
  Genel->PanelPopupGoster(Panel, Anchor, QString(), false, true);
  P = K_PanelPopupFormF;
  ASSERT_TRUE(P);
  EXPECT_TRUE(WaitFor([&] { return First.isNull(); })) << "the first popup closed";
  EXPECT_FALSE(P->DKFormHeader1->Visible());
  EXPECT_EQ(Panel->BoundsRect(), QRect(0, 1, 200, 120));
  EXPECT_EQ(QSize(P->ClientWidth(), P->ClientHeight()), QSize(200, 121));
  P->Close();
  Settle();
  // Closing the second popup must lead to the container and not to the first popup, from which the
  // panel was taken over.
  ExpectPanelBack(QSize(200, 120));
  EXPECT_EQ(Panel->BoundsRect(), QRect(30, 40, 200, 120)) << "in its old place";
}

TEST_F(PanelGosterTest, NearTheWorkAreasEdgesThePopupMovesInOrGoesAbove) {
  // Popup 200 x 152 on a 1024 x 768 area; the anchor is 80 x 25.
  struct TCase {
    // Worked through for the last row: 950 + 200 passes the right edge at 1024, so the left
    // becomes 1024 - 10 - 200 = 814; 726 + 152 passes the bottom at 768, so the top becomes 700 -
    // 152 - 1 = 547.
    QPoint Anchor;
    QPoint Expected;
  } Cases[] = {
      {QPoint(300, 200), QPoint(300, 226)},             // room below
      {QPoint(900, 200), QPoint(1024 - 10 - 200, 226)}, // pulled left
      {QPoint(300, 650), QPoint(300, 650 - 152 - 1)},   // pulled up over the anchor: above it
      {QPoint(950, 700), QPoint(814, 700 - 152 - 1)},   // both
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Anchor.x() << "," << C.Anchor.y());
    // The host covers the whole work area, so that each anchor point of the table lies inside it.
    Host->move(0, 0);
    Host->resize(1024, 768);
    Settle();
    MoveAnchorTo(C.Anchor);
    Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Kenar"), true, false);
    ASSERT_TRUE(K_PanelPopupFormF);
    EXPECT_EQ(K_PanelPopupFormF->geometry().topLeft(), C.Expected);
    K_PanelPopupFormF->Close();
    Settle();
    EXPECT_EQ(Panel->Parent(), Container);
  }
}

TEST_F(PanelGosterTest, EscClosesThePopupOnceAndClearsItsVariable) {
  Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Esc"), true, true);
  // A QPointer, because the form may be freed while this test still asks about it.
  QPointer<TK_PanelPopupFormF> P(K_PanelPopupFormF);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->Kapat->ShortCut(), ShortCut(VK_ESCAPE, TShiftState()));
  PressEsc(P);
  // The form may be gone at once or only marked as closed and freed later; both count. The panel,
  // however, must be back already, with no event loop run in between.
  EXPECT_TRUE(P.isNull() || P->Closed);
  ExpectPanelBack(QSize(200, 120));
  // The panel may go elsewhere in between; a second close does not pull it back.
  Panel->SetParent(Host.get());
  // The panel now has a new parent. If closing gave it back each time and not just the first, it
  // would jump to Container here.
  if (P)
    P->Close();
  EXPECT_EQ(Panel->Parent(), Host.get());
  EXPECT_TRUE(WaitFor([&] { return P.isNull(); }));
  EXPECT_EQ(K_PanelPopupFormF, nullptr);
}

TEST_F(PanelGosterTest, ThePopupClosesWhenAnotherProgramOrABorderedFormTakesTheActivation) {
  Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Aktif"), true, true);
  QPointer<TK_PanelPopupFormF> P(K_PanelPopupFormF);
  ASSERT_TRUE(P);
  // Called directly in place of a real switch to another program, which a test cannot bring about
  // reliably.
  P->ApplicationDeactivated();
  EXPECT_TRUE(P->isVisible()) << "one timer tick later";
  EXPECT_TRUE(WaitFor([&] { return P.isNull(); }));
  ExpectPanelBack(QSize(200, 120));

  Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Aktif"), true, true);
  P = K_PanelPopupFormF;
  ASSERT_TRUE(P);
  // The second half needs a platform that really moves the activation. Where it does not, the
  // popup is closed first so that the panel is back before the test is skipped.
  if (!WaitFor([&] { return QApplication::activeWindow() == P.data(); }, 500)) {
    P->Close();
    GTEST_SKIP() << "this platform does not move the activation";
  }
  std::unique_ptr<TForm> Borderless(CreateForm<TForm>(nullptr));
  Borderless->SetBorderStyle(bsNone);
  Borderless->resize(100, 100);
  Borderless->Show();
  Borderless->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == Borderless.get(); }));
  // Losing the activation closes the popup only after a timer tick, so the loop has to run before
  // its staying open means anything.
  Settle();
  ASSERT_FALSE(P.isNull()) << "another borderless window keeps it open";
  EXPECT_TRUE(P->isVisible());
  // The popup must be active again first, since only then does activating Host take the activation
  // from it.
  P->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == P.data(); }));
  Host->activateWindow();
  EXPECT_TRUE(WaitFor([&] { return P.isNull(); })) << "a bordered form closes it";
  ExpectPanelBack(QSize(200, 120));
}

TEST_F(PanelGosterTest, FreeingTheGeneralComponentGivesThePanelBack) {
  Genel->PanelPopupGoster(Panel, Anchor, QStringLiteral("Sahip"), true, false);
  ASSERT_TRUE(K_PanelPopupFormF);
  // The popup is owned by this component and goes with it. The reset in TearDown then finds an
  // empty pointer and does nothing.
  Genel.reset();
  EXPECT_EQ(K_PanelPopupFormF, nullptr);
  ExpectPanelBack(QSize(200, 120));
}

TEST(DkFormHeaderTest, DefaultsTitleEventsAndColours) {
  TDKFormHeader H;
  EXPECT_EQ(H.Align(), alTop);
  EXPECT_EQ(H.Height(), 30);
  EXPECT_EQ(H.BevelOuter(), bvLowered);
  EXPECT_EQ(H.StartColor(), QColor(0x63, 0x93, 0xCE));
  EXPECT_EQ(H.EndColor(), QColor(0xE5, 0xEF, 0xFF));
  EXPECT_TRUE(H.TitleFont().bold());
  EXPECT_EQ(H.TitleFontColor(), QColor(Qt::white));
  EXPECT_EQ(H.About(), QStringLiteral("s1.02"));
  int Changes = 0;
  H.OnTitleChange = [&](TObject *S) {
    EXPECT_EQ(S, &H);
    ++Changes;
  };
  H.SetTitle(QStringLiteral("Kasa"));
  // The same title again is no change, so the event must not come a second time.
  H.SetTitle(QStringLiteral("Kasa"));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(H.TitlePosition().x(), 10);

  TDKFormHeader Other;
  Other.SetStartColor(Qt::red);
  Other.SetEndColor(Qt::green);
  Other.SetTitleFontColor(Qt::black);
  // Without a second argument the colours are taken over; the test with images further down shows
  // what that argument adds.
  H.AssignComponent(&Other);
  EXPECT_EQ(H.StartColor(), QColor(Qt::red));
  EXPECT_EQ(H.EndColor(), QColor(Qt::green));
  EXPECT_EQ(H.TitleFontColor(), QColor(Qt::black));
  // The colour conversion there and back must give the same number again.
  EXPECT_EQ(QColorToColor(ColorToQColor(3484708)), 3484708u);
}

TEST(DkFormHeaderTest, TheBandRunsFromTheStartToTheEndColourUnderTheTitle) {
  TForm F;
  F.resize(400, 60);
  auto *H = new TDKFormHeader(&F);
  H->SetParent(&F);
  H->SetTitle(QStringLiteral("Başlık"));
  F.Show();
  Settle();
  const QImage Img = H->grab().toImage();
  // The three channel differences together may reach 12, so a deviation of 4 in each still passes.
  // The samples lie a few pixels inside the band, where the gradient has already moved a little
  // from its end colours.
  auto Near = [](const QColor &A, const QColor &B) {
    return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue()) <= 12;
  };
  EXPECT_TRUE(Near(Img.pixelColor(3, 27), H->StartColor()));
  EXPECT_TRUE(Near(Img.pixelColor(H->width() - 4, 27), H->EndColor()));
  // Some title pixels are white.
  bool White = false;
  // Looks only where the title can be, from x 10 on and inside the band, and stops at the first
  // pure white pixel.
  for (int X = 10; X < 120 && !White; ++X)
    for (int Y = 2; Y < 28 && !White; ++Y)
      White = Img.pixelColor(X, Y) == QColor(Qt::white);
  EXPECT_TRUE(White);
}

TEST(DkFormHeaderTest, TheImageComesFromTheListOrTheMenuItemAndMovesTheTitle) {
  TForm F;
  F.resize(400, 60);
  auto *H = new TDKFormHeader(&F);
  H->SetParent(&F);
  H->SetHeight(40);
  auto List = std::make_unique<TImageList>();
  List->SetSize(32, 32);
  QPixmap Red(32, 32), Green(32, 32);
  Red.fill(Qt::red);
  Green.fill(Qt::green);
  List->Add(Red);
  List->Add(Green);
  int IndexChanges = 0;
  H->OnImageIndexChange = [&](TObject *) { ++IndexChanges; };

  H->SetImageList(List.get());
  // With neither image nor circle the title starts at 10.
  EXPECT_EQ(H->TitlePosition().x(), 10) << "index -1 draws no image";
  H->SetElipsCiz(true);
  EXPECT_EQ(H->TitlePosition().x(), 40) << "the circle takes the place of the image";
  H->SetImageIndex(0);
  EXPECT_EQ(IndexChanges, 1);
  // The image's width plus 8. This happens to equal the place beside the circle in a header 40
  // high, so the index event above is the sign that the image was taken.
  EXPECT_EQ(H->TitlePosition().x(), 32 + 8);

  TMenuItem Item;
  Item.SetCaption(QStringLiteral("&Rezervasyon Kartı"));
  Item.SetImageIndex(1);
  int TitleChanges = 0;
  H->OnTitleChange = [&](TObject *) { ++TitleChanges; };
  H->SetMenuItem(&Item);
  // The ampersand marks the menu item's shortcut letter and must not reach the title.
  EXPECT_EQ(H->Title(), QStringLiteral("Rezervasyon Kartı"));
  EXPECT_EQ(H->ImageIndex(), 1);
  EXPECT_EQ(TitleChanges, 1);
  // One event came from SetImageIndex and one from the menu item, whose index 1 replaces the 0.
  EXPECT_EQ(IndexChanges, 2);
  F.Show();
  Settle();
  const QImage Img = H->grab().toImage();
  // The image starts 5 from the left and is 32 wide, so its middle lies at 21; 20 is half the
  // header's height.
  EXPECT_EQ(Img.pixelColor(5 + 16, 20), QColor(Qt::green)) << "the menu item's image, centred";

  // Freed list: no image, no failure.
  List.reset();
  EXPECT_EQ(H->ImageList(), nullptr);
  // The title does not fall back to 10: the circle is still switched on and keeps its place.
  EXPECT_EQ(H->TitlePosition().x(), 40);
  H->repaint();
  // Item is destroyed before F and its header, as it was declared later, so the header lets it go
  // first.
  H->SetMenuItem(nullptr);
}

TEST(DkFormHeaderTest, AssigningWithImagesTakesTheListAndIndexSilentlyAndHearsTheListFreed) {
  auto List = std::make_unique<TImageList>();
  List->SetSize(16, 16);
  QPixmap Img(16, 16);
  Img.fill(Qt::blue);
  List->Add(Img);
  TDKFormHeader Other;
  Other.SetImageList(List.get());
  Other.SetImageIndex(0);

  TDKFormHeader H;
  int IndexChanges = 0;
  H.OnImageIndexChange = [&](TObject *) { ++IndexChanges; };
  H.AssignComponent(&Other);
  EXPECT_EQ(H.ImageList(), nullptr) << "colours only without AImageAktar";
  // The flag adds the list and the index to the colours. The index goes from -1 to 0 here, yet
  // OnImageIndexChange stays silent, unlike with SetImageIndex.
  H.AssignComponent(&Other, true);
  EXPECT_EQ(H.ImageList(), List.get());
  EXPECT_EQ(H.ImageIndex(), 0);
  EXPECT_EQ(IndexChanges, 0);
  EXPECT_EQ(H.TitlePosition().x(), 16 + 8);

  // The list came by assignment and not through SetImageList; the header must hear of its end all
  // the same, and the title moves from 24 back to 10.
  List.reset();
  EXPECT_EQ(H.ImageList(), nullptr);
  EXPECT_EQ(H.TitlePosition().x(), 10);
}

TEST(DkFormHeaderTest, AFreedMenuItemIsForgotten) {
  TDKFormHeader H;
  {
    // Lives only in this block, so it is destroyed while the header still points to it.
    TMenuItem Item;
    Item.SetCaption(QStringLiteral("Kasa"));
    H.SetMenuItem(&Item);
    EXPECT_EQ(H.MenuItem(), &Item);
  }
  EXPECT_EQ(H.MenuItem(), nullptr);
  // The index falls back to the header's own, which was never set. The title, in contrast, was
  // copied and outlives the item.
  EXPECT_EQ(H.EffectiveImageIndex(), -1);
  EXPECT_EQ(H.Title(), QStringLiteral("Kasa"));
}

TEST(DkFormHeaderTest, LoadedFromItsFormTheHeaderTakesTheToolbarSkinSection) {
  TForm F;
  auto *H = new TDKFormHeader(&F);
  EXPECT_EQ(H->SkinSection(), QString());
  // The pair acts out the reading of a form; the header sets its skin section when the loading
  // ends, not when it is made.
  F.BeginLoading();
  F.EndLoading();
  EXPECT_EQ(H->SkinSection(), QStringLiteral("TOOLBAR"));
  EXPECT_EQ(H->property("SkinSection").toString(), QStringLiteral("TOOLBAR"));
}

TEST(DkFormHeaderTest, ReplacingAnImageOfASharedListRepaintsEveryHeaderWithTheNewImage) {
  TForm F;
  F.resize(400, 90);
  TImageList List;
  List.SetSize(32, 32);
  QPixmap Red(32, 32), Blue(32, 32);
  Red.fill(Qt::red);
  Blue.fill(Qt::blue);
  List.Add(Red);
  // The form's own handler of the list stays its own.
  int FormHandler = 0;
  // The list has a single OnChange, taken here by the form. The headers must hear of changes by
  // another way, or one of them would push this handler out.
  List.OnChange = [&](TObject *) { ++FormHandler; };
  TDKFormHeader *Headers[2];
  for (int I = 0; I < 2; ++I) {
    Headers[I] = new TDKFormHeader(&F);
    Headers[I]->SetParent(&F);
    Headers[I]->SetHeight(40);
    Headers[I]->SetImageList(&List);
    Headers[I]->SetImageIndex(0);
  }
  F.Show();
  Settle();
  for (TDKFormHeader *H : Headers)
    EXPECT_EQ(H->grab().toImage().pixelColor(5 + 16, 20), QColor(Qt::red));
  // Each header is repainted by itself (the list asks), and paints the new image.
  Testing::TPaintCounter Paints0(Headers[0]), Paints1(Headers[1]);
  Testing::TPaintCounter *const Paints[] = {&Paints0, &Paints1};
  List.Replace(0, Blue);
  EXPECT_EQ(FormHandler, 1);
  for (int I = 0; I < 2; ++I) {
    // The count is checked before the grab: a grab draws the header anyway and would show the new
    // image even if no repaint had been asked for.
    ASSERT_TRUE(WaitFor([&] { return Paints[I]->Count > 0; })) << I;
    EXPECT_EQ(Headers[I]->grab().toImage().pixelColor(5 + 16, 20), QColor(Qt::blue));
  }
  // A header that let the list go no longer hears it.
  Headers[1]->SetImageList(nullptr);
  // Letting the list go may itself cause a repaint. It has to be over before the counters go back
  // to zero, or it would be taken for a reaction to the next Replace.
  Settle();
  Paints[0]->Count = Paints[1]->Count = 0;
  List.Replace(0, Red);
  EXPECT_EQ(FormHandler, 2);
  // The first header's repaint shows that the change has arrived. After one more Settle a count of
  // 0 for the second means that it was not told, and not merely that it is late.
  ASSERT_TRUE(WaitFor([&] { return Paints[0]->Count > 0; }));
  Settle();
  EXPECT_EQ(Paints[1]->Count, 0);
}

} // namespace

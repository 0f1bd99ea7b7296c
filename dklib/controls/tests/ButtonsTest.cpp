// The library's buttons, clicked and keyed on shown forms: the bit button that swallows a
// quick second click, the self-drawn button with its modal result, drop-down menu, keys and
// face, the speed buttons with list images and gradient faces, and the bit button whose
// caption turns bold.
#include "dklib/controls/DkButtonsU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace DkButtons;
using Testing::WaitFor;

namespace {

// A form shown and active, with the buttons of a test on it.
class Buttons : public testing::Test {
protected:
  // Focus and key handling depend on an active window, so the fixture waits for activation before
  // a test sends input.
  void SetUp() override {
    F.reset(CreateForm<TForm>(nullptr));
    F->resize(320, 160);
    F->Show();
    ASSERT_TRUE(WaitFor([&] { return F->isActiveWindow(); }));
  }
  // The clock is shared by the whole class and the tests install lambdas that refer to their own
  // locals, so it must be cleared before another test clicks a button.
  void TearDown() override { TsBitBtnDK::SetTickClock(nullptr); }
  // The form is both owner and parent of the button, so a test need not free it.
  template <class T> T *Place(int ALeft = 10, int ATop = 10) {
    auto *B = new T(F.get());
    B->SetParent(F.get());
    B->SetLeft(ALeft);
    B->SetTop(ATop);
    return B;
  }
  // The event goes straight to the widget, so the hover state can be tested without moving the
  // real pointer.
  static void Enter(QWidget *W) {
    QEnterEvent E(QPointF(2, 2), QPointF(2, 2), W->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(W, &E);
  }
  static void Leave(QWidget *W) {
    QEvent E(QEvent::Leave);
    QCoreApplication::sendEvent(W, &E);
  }
  std::unique_ptr<TForm> F;
};

// The gap is measured in unsigned 32-bit arithmetic, so it survives the wrap of the counter:
// 0x000000F0 - 0xFFFFFF00 is 0x1F0, or 496 ms, and the click is dropped, while 0x00000100 gives
// 0x200, or 512 ms, and it counts. A gap of exactly 500 ms counts as a new click.
TEST_F(Buttons, ASecondClickWithinHalfASecondIsDropped) {
  struct {
    const char *Why;
    std::uint32_t First, Second;
    int Runs;
  } Cases[] = {
      {"300 ms apart", 10000, 10300, 1},
      {"600 ms apart", 10000, 10600, 2},
      {"exactly 500 ms", 10000, 10500, 2},
      {"496 ms across the wrap of the counter", 0xFFFFFF00u, 0x000000F0u, 1},
      {"512 ms across the wrap of the counter", 0xFFFFFF00u, 0x00000100u, 2},
  };
  for (const auto &C : Cases) {
    // A new button for each case carries no click time over from the case before.
    auto *B = Place<TsBitBtnDK>();
    int Runs = 0;
    B->OnClick = [&](TObject *) { ++Runs; };
    std::uint32_t Now = C.First;
    // The lambda reads Now by reference, so assigning to it moves the clock without any waiting.
    TsBitBtnDK::SetTickClock([&Now] { return Now; });
    QTest::mouseClick(B, Qt::LeftButton);
    Now = C.Second;
    QTest::mouseClick(B, Qt::LeftButton);
    EXPECT_EQ(Runs, C.Runs) << C.Why;
    // A dropped click must leave the stored time alone: at 10000 and 10300 it stays 10000, so the
    // half second runs from the last accepted click.
    EXPECT_EQ(B->LatestClickTime, C.Runs == 2 ? C.Second : C.First) << C.Why;
    delete B;
  }
}

TEST_F(Buttons, ADroppedClickGivesNoModalResultAndRunsNoAction) {
  auto *B = Place<TsBitBtnDK>();
  TAction Action;
  int Runs = 0;
  Action.OnExecute = [&](TObject *) { ++Runs; };
  TImageList List;
  QPixmap P(16, 16);
  P.fill(Qt::red);
  List.Add(P);
  // The second entry makes both index 0 and index 1 valid, so the button's index and the action's
  // can differ.
  List.Add(P);
  B->SetImages(&List);
  B->SetImageIndex(1);
  Action.SetImageIndex(0);
  B->SetAction(&Action);
  Action.SetCaption(QStringLiteral("Kaydet"));
  // The action's image does not replace the button's own.
  EXPECT_EQ(B->ImageIndex(), 1);
  EXPECT_EQ(B->Images(), &List);
  std::uint32_t Now = 5000;
  TsBitBtnDK::SetTickClock([&Now] { return Now; });
  B->SetModalResult(mrOk);
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(F->ModalResult(), mrOk);
  // The result is cleared so that a second click which got through would show up as mrOk again.
  F->SetModalResult(mrNone);
  // The clock goes from 5000 to 5100, inside the half second, and the Space key has to obey the
  // same limit as the mouse.
  Now += 100;
  QTest::keyClick(B, Qt::Key_Space);
  EXPECT_EQ(F->ModalResult(), mrNone);
  EXPECT_EQ(Runs, 1);
}

TEST_F(Buttons, AWinButtonsModalResultClosesItsModalForm) {
  auto Modal = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  auto *B = new TDkWinButton(Modal.get());
  B->SetParent(Modal.get());
  B->SetCaption(QStringLiteral("Tamam"));
  B->SetModalResult(1);
  int Clicks = 0;
  B->OnClick = [&](TObject *) { ++Clicks; };
  // ShowModal blocks, so the click is queued beforehand and runs inside the modal event loop.
  QTimer::singleShot(0, [&] {
    WaitFor([&] { return Modal->isVisible(); });
    QTest::mouseClick(B, Qt::LeftButton);
  });
  // The button's modal result, 1, must both close the form and come back as the return value;
  // without it this call would not end.
  EXPECT_EQ(Modal->ShowModal(), 1);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(Buttons, AWinButtonsDropDownMenuOpensInsteadOfTheClick) {
  auto *B = Place<TDkWinButton>();
  TPopupMenu Menu;
  auto *Item = new TMenuItem(&Menu);
  Item->SetCaption(QStringLiteral("Temizle"));
  Menu.Items()->Add(Item);
  B->SetDropDownMenu(&Menu);
  int Clicks = 0, Downs = 0;
  B->OnClick = [&](TObject *) { ++Clicks; };
  // The comparison adds 1 for a left press and 0 for another button.
  B->OnMouseDown = [&](TObject *, TMouseButton Btn, TShiftState, int, int) { Downs += Btn == mbLeft; };
  struct {
    const char *How;
    std::function<void()> Do;
  } Ways[] = {
      {"left click", [&] { QTest::mouseClick(B, Qt::LeftButton); }},
      {"Space", [&] { QTest::keyClick(B, Qt::Key_Space); }},
      {"Enter", [&] { QTest::keyClick(B, Qt::Key_Return); }},
  };
  for (const auto &W : Ways) {
    W.Do();
    ASSERT_TRUE(WaitFor([&] { return Menu.QtMenu()->isVisible(); })) << W.How;
    EXPECT_EQ(Menu.PopupComponent(), B) << W.How;
    // The menu opens one pixel in from the button's left edge and one pixel below its bottom.
    EXPECT_EQ(Menu.PopupPoint(), B->mapToGlobal(QPoint(1, B->height() + 1))) << W.How;
    // The button must already be up while its menu is open, or it would stay drawn as pressed.
    EXPECT_FALSE(B->ButtonDown()) << W.How;
    Menu.QtMenu()->close();
    // The next way has to start with the menu closed, otherwise its visibility check would pass on
    // the old popup.
    ASSERT_TRUE(WaitFor([&] { return !Menu.QtMenu()->isVisible(); }));
  }
  EXPECT_EQ(Clicks, 0);
  // Of the three ways just the mouse click raises OnMouseDown; Space and Enter open the menu
  // without it.
  EXPECT_EQ(Downs, 1);
  // Without the menu the same ways click.
  B->SetDropDownMenu(nullptr);
  for (const auto &W : Ways)
    W.Do();
  // Clicks was still 0 after the menu rounds, so the three ways now add one each.
  EXPECT_EQ(Clicks, 3);
}

TEST_F(Buttons, AWinButtonLeftWhilePressedDoesNotClickAndOtherKeysReleaseIt) {
  auto *B = Place<TDkWinButton>();
  int Clicks = 0;
  B->OnClick = [&](TObject *) { ++Clicks; };
  QTest::mousePress(B, Qt::LeftButton);
  EXPECT_TRUE(B->ButtonDown());
  EXPECT_TRUE(B->hasFocus());
  // Leaving lifts the button while the mouse button is still held.
  Leave(B);
  EXPECT_FALSE(B->ButtonDown());
  // Back over it while the mouse is still down: pressed again.
  Enter(B);
  EXPECT_TRUE(B->ButtonDown());
  Leave(B);
  // The release lands at (-5, -5), outside the button, and so must not count as a click.
  QTest::mouseRelease(B, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(Clicks, 0);
  QTest::keyPress(B, Qt::Key_Space);
  EXPECT_TRUE(B->ButtonDown());
  // Another key pressed while Space is held cancels the press, so the later release of Space finds
  // nothing to complete.
  QTest::keyPress(B, Qt::Key_A);
  EXPECT_FALSE(B->ButtonDown());
  QTest::keyRelease(B, Qt::Key_Space);
  EXPECT_EQ(Clicks, 0);
  // A freed drop-down menu is forgotten.
  auto *Menu = new TPopupMenu(F.get());
  B->SetDropDownMenu(Menu);
  // The menu is deleted while still attached; the button has to drop its pointer by itself, and
  // the next click is an ordinary one again.
  delete Menu;
  EXPECT_EQ(B->DropDownMenu(), nullptr);
  QTest::mouseClick(B, Qt::LeftButton);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(Buttons, AWinButtonFollowsItsActionAndForgetsItWhenFreed) {
  auto *B = Place<TDkWinButton>();
  auto *A = new TAction(nullptr);
  A->SetCaption(QStringLiteral("Kaydet"));
  int Runs = 0;
  A->OnExecute = [&](TObject *) { ++Runs; };
  B->SetAction(A);
  EXPECT_EQ(B->Caption(), QStringLiteral("Kaydet"));
  B->Click();
  EXPECT_EQ(Runs, 1);
  // The action is deleted while the button still uses it, so the Click() that follows must find no
  // action and leave Runs at 1.
  delete A;
  EXPECT_EQ(B->Action(), nullptr);
  B->Click();
  EXPECT_EQ(Runs, 1);
}

// The expected values fit 0.7 of a channel for Darker and 0.7 of it plus 76 for Lighter, with
// halves going to the even number. A channel of 5 gives 3.5 and 79.5, stored as 4 and 80; 255
// gives 178.5 and 254.5, stored as 178 and 254.
TEST_F(Buttons, WinButtonShades) {
  struct {
    QColor In, Darker, Lighter;
  } Cases[] = {
      {QColor(255, 255, 255), QColor(178, 178, 178), QColor(254, 254, 254)}, // 178.5 rounds to 178
      {QColor(100, 5, 0), QColor(70, 4, 0), QColor(146, 80, 76)},            // 3.5 rounds to 4
      {QColor(0xD4, 0xD0, 0xC8), QColor(148, 146, 140), QColor(224, 222, 216)},
  };
  for (const auto &C : Cases) {
    EXPECT_EQ(TDkWinButton::Darker(C.In), C.Darker) << C.In.name().toStdString();
    EXPECT_EQ(TDkWinButton::Lighter(C.In), C.Lighter) << C.In.name().toStdString();
  }
}

TEST_F(Buttons, WinButtonFacesEnabledPressedAndDisabled) {
  TImageList List;
  QPixmap Glyph(16, 16);
  Glyph.fill(Qt::transparent);
  {
    QPainter P(&Glyph);
    // The red square covers 4 to 11 in both directions, so the probe at the glyph's (8, 8) hits
    // red and the transparent rim stays out of it.
    P.fillRect(4, 4, 8, 8, QColor(200, 0, 0));
  }
  List.Add(Glyph);
  auto *B = Place<TDkWinButton>(10, 10);
  B->SetColor(QColor(0xD4, 0xD0, 0xC8));
  B->SetCaption(QStringLiteral("Süz"));
  B->SetImages(&List);
  B->SetImageIndex(0);
  auto *Off = Place<TDkWinButton>(150, 10);
  Off->SetColor(QColor(0xD4, 0xD0, 0xC8));
  Off->SetCaption(QStringLiteral("Süz"));
  Off->SetImages(&List);
  Off->SetImageIndex(0);
  Off->SetGrayedFontColor(QColor(0, 128, 0));
  Off->SetEnabled(false);
  auto *Grad = Place<TDkWinButton>(10, 60);
  Grad->SetGradient(grLeftToRight);
  Grad->SetGradStartCl(QColor(0, 0, 255));
  Grad->SetGradEndCl(QColor(255, 255, 0));
  Grad->SetCaption(QStringLiteral("Temizle"));
  // Focus goes to the form, so that no button shows a focus frame in the pictures compared below.
  F->setFocus();
  Testing::Settle();
  const QPixmap Shot = F->grab();
  EXPECT_FALSE(Testing::SaveScreenshot(Shot, QStringLiteral("dk_win_buttons.png")).isEmpty());

  // The probe points count on the button's default size: x 99 is its right edge and y 15 its
  // middle row.
  const QImage Up = B->grab().toImage();
  const QColor Face(0xD4, 0xD0, 0xC8);
  EXPECT_EQ(Up.pixelColor(1, 15), TDkWinButton::Lighter(Face)) << "the light strip on the left";
  EXPECT_EQ(Up.pixelColor(50, 0), TDkWinButton::Lighter(Face)) << "the light strip at the top";
  EXPECT_EQ(Up.pixelColor(99, 15), TDkWinButton::Darker(Face)) << "the dark frame";
  // The image left of the caption: x = 100/2 - (16 + tw)/2.
  const int Tw = QFontMetrics(B->font()).horizontalAdvance(B->Caption());
  // Image and caption are centred together: with a caption 24 pixels wide, Gx is 50 - 20 = 30 and
  // the probe at Gx + 8 reads column 38.
  const int Gx = 50 - (16 + Tw) / 2;
  EXPECT_EQ(Up.pixelColor(Gx + 8, 15 - 8 + 8), QColor(200, 0, 0));
  // Pressed: the image moves two pixels right and down, the frame is black.
  B->SetTabStop(false); // no focus frame over the pressed one
  QTest::mousePress(B, Qt::LeftButton);
  const QImage Down = B->grab().toImage();
  EXPECT_EQ(Down.pixelColor(Gx + 8 + 2, 15 + 2), QColor(200, 0, 0));
  EXPECT_EQ(Down.pixelColor(0, 15), QColor(Qt::black));
  QTest::mouseRelease(B, Qt::LeftButton);
  // Disabled: the image embossed in the shadow colour, the caption in the grayed colour.
  const QImage Dis = Off->grab().toImage();
  EXPECT_EQ(Dis.pixelColor(Gx + 8, 15), Off->palette().color(QPalette::Dark));
  bool Grayed = false;
  // The scan starts right of the image and looks for one pixel of the exact colour, because
  // smoothed glyph edges are blends of text and face.
  for (int X = Gx + 16; X < 100 && !Grayed; ++X)
    for (int Y = 5; Y < 25 && !Grayed; ++Y)
      Grayed = Dis.pixelColor(X, Y) == QColor(0, 128, 0);
  EXPECT_TRUE(Grayed);
  // The gradient runs from the start colour at the left to the end colour at the right.
  const QImage G = Grad->grab().toImage();
  // The differences of the three channels are added up and may reach 16, since the probes lie
  // slightly inside the ends of the gradient.
  auto Near = [](const QColor &A, const QColor &B) {
    return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue()) <= 16;
  };
  EXPECT_TRUE(Near(G.pixelColor(3, 26), QColor(0, 0, 255)));
  EXPECT_TRUE(Near(G.pixelColor(97, 26), QColor(255, 255, 0)));
  // Halfway between (0, 0, 255) and (255, 255, 0) each channel is 127.5, a medium grey.
  EXPECT_TRUE(Near(G.pixelColor(50, 26), QColor(128, 128, 128)));
}

TEST_F(Buttons, ASpeedButtonsGlyphFollowsItsImageList) {
  auto *B = Place<TDkSpeedButton>();
  auto List = std::make_unique<TImageList>();
  QPixmap Red(16, 16), Blue(16, 16);
  Red.fill(Qt::red);
  Blue.fill(Qt::blue);
  List->Add(Red);
  B->SetImageList(List.get());
  EXPECT_TRUE(B->Glyph().isNull()) << "index -1 shows no glyph";
  B->SetImageIndex(0);
  EXPECT_EQ(B->Glyph().toImage().pixelColor(8, 8), QColor(Qt::red));
  // Replacing the picture inside the list must reach the button without a new SetImageIndex.
  List->Replace(0, Blue);
  EXPECT_EQ(B->Glyph().toImage().pixelColor(8, 8), QColor(Qt::blue));
  // The list is destroyed while attached, so the button has to forget both the list and the glyph
  // taken from it.
  List.reset();
  EXPECT_EQ(B->ImageList(), nullptr);
  EXPECT_TRUE(B->Glyph().isNull());
}

TEST_F(Buttons, SpeedButton2PaintsTheGradientOfItsStateAndThenOnPaint) {
  auto *B = Place<TDkSpeedButton2>();
  B->resize(60, 30);
  B->SetCaption(QStringLiteral("Oda"));
  TColors C;
  C.ActiveColor = true;
  C.NormalStart = C.NormalEnd = QColor(10, 200, 10);
  C.PressedStart = C.PressedEnd = QColor(200, 10, 10);
  B->SetColors(C);
  int Paints = 0;
  Leave(B); // wherever the pointer was left
  B->OnPaint = [&](TObject *) {
    ++Paints;
    ASSERT_NE(B->Canvas(), nullptr);
    // The square covers x 56 to 59 and y 0 to 3, so the probe at (57, 1) sees OnPaint and the one
    // at (4, 15) sees the gradient.
    B->Canvas()->fillRect(QRect(56, 0, 4, 4), QColor(1, 2, 3));
  };
  QImage Img = B->grab().toImage();
  EXPECT_EQ(Img.pixelColor(4, 15), QColor(10, 200, 10));
  EXPECT_EQ(Img.pixelColor(57, 1), QColor(1, 2, 3)) << "OnPaint draws over the face";
  // One grab may paint more than once, so the test asks for at least one call instead of an exact
  // number.
  EXPECT_GT(Paints, 0);
  C.HotStart = C.HotEnd = QColor(10, 10, 200);
  B->SetColors(C);
  Enter(B);
  EXPECT_EQ(B->grab().toImage().pixelColor(4, 15), QColor(10, 10, 200));
  Leave(B);
  B->SetGroupIndex(1);
  B->SetDown(true);
  Img = B->grab().toImage();
  // The simulated pointer has left, so the pressed colours are tested here without the hot ones.
  EXPECT_EQ(Img.pixelColor(4, 15), QColor(200, 10, 10));
  // Without ActiveColor the platform's face, OnPaint still after it.
  B->SetActiveColor(false);
  Paints = 0;
  Img = B->grab().toImage();
  EXPECT_NE(Img.pixelColor(4, 15), QColor(200, 10, 10));
  EXPECT_EQ(Img.pixelColor(57, 1), QColor(1, 2, 3));
  EXPECT_GT(Paints, 0);
  // The handler refers to the local Paints, while the form and its button outlive the test body,
  // so a later repaint must not find it.
  B->OnPaint = nullptr;
}

TEST_F(Buttons, BitBtnCaptionIsBoldWhileTheMouseIsOver) {
  auto *B = Place<TDkBitBtn>();
  Leave(B); // wherever the pointer was left
  // The starting state is checked first, or a font that was bold from the beginning would pass the
  // hover check.
  EXPECT_FALSE(B->font().bold());
  Enter(B);
  EXPECT_TRUE(B->font().bold());
  Leave(B);
  EXPECT_FALSE(B->font().bold());
  EXPECT_EQ(B->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(TDkBitBtn::GetTanim().startsWith(QStringLiteral("Dolmatek TDkBitBtn\r\n")));
}

} // namespace

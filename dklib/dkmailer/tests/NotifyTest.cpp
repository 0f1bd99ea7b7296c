// The notices of TDkNotify: small top-most windows that slide up in the cells of the work
// area, take no activation, wait in the queue beyond MaxNotify, report their click and
// close by themselves.
#include "dklib/dkmailer/DkNotify.h"
#include "dklib/dkmailer/NotifyU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace {

using Testing::WaitFor;

// The notices a component has open.
QList<TNotifyForm *> Notices(TDkNotify &N) {
  QList<TNotifyForm *> L;
  for (int I = 0; I < N.ComponentCount(); ++I)
    if (auto *F = dynamic_cast<TNotifyForm *>(N.Components(I)))
      L.append(F);
  return L;
}

class Notify : public testing::Test {
protected:
  void SetUp() override {
    // A main form that has the activation, as the program's.
    Main = std::make_unique<TForm>(nullptr);
    Main->SetCaption(QStringLiteral("Misafira"));
    Main->resize(400, 300);
    Main->Show();
    Main->activateWindow();
    Testing::Settle();
    N.SetNotifyWidth(300);
    N.SetNotifyHeight(150);
  }
  std::unique_ptr<TForm> Main;
  TDkNotify N;
};

} // namespace

TEST_F(Notify, ANoticeStandsAtTheBottomRightOnTopWithoutTakingTheActivation) {
  QStringList Heard;
  N.OnNotify = [&](const QString &T, const QString &M, const QString &ID, int D, TColor S, TColor E, bool P,
                   const QString &Snd) {
    Heard << T << M << ID << QString::number(D) << QString::number(S) << QString::number(E)
          << QString::number(P) << Snd;
  };
  EXPECT_EQ(N.NotifyWidth(), 300);
  N.Notify(QStringLiteral("Rezervasyon"), QStringLiteral("Yeni rezervasyon: Oda 101"), QStringLiteral("R-7"), -1,
           0xFF8000, 0xFFFF80, false, QStringLiteral("DING"));
  ASSERT_EQ(Notices(N).size(), 1);
  TNotifyForm *F = Notices(N).first();
  // It slides up on the program's own slide timer until it stands at its full height.
  ASSERT_TRUE(WaitFor([&] { return F->isVisible() && F->FDurum == 2; }, 5000));
  EXPECT_EQ(N.NotifyCount(), 1);
  // The arguments come back in the order of the call.
  EXPECT_EQ(Heard, (QStringList{"Rezervasyon", "Yeni rezervasyon: Oda 101", "R-7", "-1",
                                QString::number(0xFF8000), QString::number(0xFFFF80), "0", "DING"}));
  // Borderless, top-most, a tool window that takes no focus; not activated.
  const Qt::WindowFlags Flags = F->windowFlags();
  EXPECT_TRUE(Flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(Flags & Qt::WindowType_Mask, Qt::Tool);
  // What the notice asks of the window system: to be shown without activation and never
  // to take the focus. (The off-screen platform of the tests focuses every window it
  // shows, whatever it is asked, so the active window itself proves nothing here.)
  EXPECT_TRUE(F->testAttribute(Qt::WA_ShowWithoutActivating));
  ASSERT_TRUE(F->windowHandle());
  EXPECT_TRUE(F->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  // Its size (grown 4 pixels a step to 152), in the bottom-right corner of the work area.
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(F->geometry().size(), QSize(300, 152));
  EXPECT_EQ(F->frameGeometry().bottomRight(), Work.bottomRight());
  // Title and message; the call's colours; no options button without a menu.
  EXPECT_EQ(F->LabelTitle->Caption(), QStringLiteral("Rezervasyon"));
  EXPECT_EQ(F->LabelNotify->Caption(), QStringLiteral("Yeni rezervasyon: Oda 101"));
  EXPECT_EQ(F->FStartColor, 0xFF8000);
  EXPECT_EQ(F->FEndColor, 0xFFFF80);
  EXPECT_TRUE(F->ButtonSecenek->isHidden());
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify.png")).isEmpty());

  // The close mark closes it without a click report.
  int Clicks = 0;
  N.OnDkNotifyClick = [&](TObject *, const QString &) { ++Clicks; };
  QTest::mouseClick(F->Image1, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return N.NotifyCount() == 0 && Notices(N).isEmpty(); }));
  EXPECT_EQ(Clicks, 0);
}

TEST_F(Notify, AClickReportsTheIdentifierAndANoticeClosesAfterItsDelay) {
  QString ClickedId;
  TObject *ClickedSender = nullptr;
  N.OnDkNotifyClick = [&](TObject *S, const QString &ID) {
    ClickedSender = S;
    ClickedId = ID;
  };
  // The component's colours where the call gives none.
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Tıklayın"), QStringLiteral("ID-42"), -1, 0, 0, false, QString());
  ASSERT_EQ(Notices(N).size(), 1);
  TNotifyForm *F = Notices(N).first();
  EXPECT_EQ(F->FStartColor, N.StartColor);
  EXPECT_EQ(F->FEndColor, N.EndColor);
  QTest::mouseClick(F->LabelNotify, Qt::LeftButton);
  EXPECT_EQ(ClickedId, QStringLiteral("ID-42"));
  EXPECT_EQ(ClickedSender, static_cast<TObject *>(F));
  EXPECT_TRUE(WaitFor([&] { return Notices(N).isEmpty(); }));
  EXPECT_EQ(N.NotifyCount(), 0);

  // One that stays and one of 100 ms: the second closes by itself, the first stays.
  N.Notify(QStringLiteral("Kalıcı"), QStringLiteral("Kapatılana kadar"), QStringLiteral("A"), -1, 0, 0, false,
           QString());
  N.Notify(QStringLiteral("Kısa"), QStringLiteral("Kendiliğinden kapanır"), QStringLiteral("B"), 100, 0, 0, false,
           QString());
  EXPECT_EQ(N.NotifyCount(), 2);
  EXPECT_TRUE(WaitFor([&] { return N.NotifyCount() == 1; }, 5000));
  Testing::Settle();
  ASSERT_EQ(Notices(N).size(), 1);
  EXPECT_EQ(Notices(N).first()->FId, QStringLiteral("A"));
  EXPECT_TRUE(Notices(N).first()->isVisible());
}

TEST_F(Notify, TheOptionsButtonNeedsAMenuAndTheCallsConsent) {
  TPopupMenu Menu;
  N.SetPopupMenu(&Menu);
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Menüsüz"), QStringLiteral("1"), -1, 0, 0, false, QString());
  N.Notify(QStringLiteral("Bilgi"), QStringLiteral("Menülü"), QStringLiteral("2"), -1, 0, 0, true, QString());
  const QList<TNotifyForm *> L = Notices(N);
  ASSERT_EQ(L.size(), 2);
  for (TNotifyForm *F : L) {
    if (F->FId == QStringLiteral("1"))
      EXPECT_TRUE(F->ButtonSecenek->isHidden());
    else {
      EXPECT_FALSE(F->ButtonSecenek->isHidden());
      EXPECT_EQ(F->ButtonSecenek->Caption(), QStringLiteral("Seçenekler"));
      EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify_options.png")).isEmpty());
    }
  }
  // A menu that goes away is forgotten.
  {
    auto Gone = std::make_unique<TPopupMenu>();
    N.SetPopupMenu(Gone.get());
  }
  EXPECT_EQ(N.PopupMenu(), nullptr);
}

namespace {

// Notices on a fixed work area; the tests drive the slide step themselves (without the
// event loop between the steps the program's own timer does not tick).
class NotifyCells : public testing::Test {
protected:
  void SetUp() override { Ready(N); }
  void Ready(TDkNotify &A, QRect AWork = QRect(0, 0, 1920, 1040)) {
    A.SetNotifyWidth(300);
    A.SetNotifyHeight(150);
    A.WorkArea = [AWork] { return AWork; };
    A.SoundPlayer = [this](const QString &S, bool R) { Played << (R ? "res:" : "file:") + S; };
  }
  // Opens a notice and returns it (the last created).
  TNotifyForm *Open(TDkNotify &A, const QString &ID, int Delay = -1, const QString &Sound = QString()) {
    A.Notify(QStringLiteral("Başlık"), QStringLiteral("Mesaj ") + ID, ID, Delay, 0, 0, false, Sound);
    const QList<TNotifyForm *> L = Notices(A);
    return L.isEmpty() ? nullptr : L.last();
  }
  // Slide steps until the notice stands at its full height; the number of steps taken.
  static int OpenFully(TDkNotify &A, TNotifyForm *F) {
    int Steps = 0;
    while (F->FDurum == 1 && Steps < 1000) {
      A.SlideStep();
      ++Steps;
    }
    return Steps;
  }
  TDkNotify N;
  QStringList Played;
};

} // namespace

TEST_F(NotifyCells, CellsCountFromTheBottomRightCornerOfTheWorkArea) {
  // Where a notice ends: its cell from the corner of the work area, wherever that stands.
  struct Case {
    QRect Work;
    int Count; // notices opened; the last one is checked
    int Col, Row;
    QRect Final;
  };
  const Case Cases[] = {
      {QRect(0, 0, 1920, 1040), 1, 1, 1, QRect(1620, 888, 300, 152)},
      {QRect(0, 0, 1920, 1040), 2, 1, 2, QRect(1620, 738, 300, 152)},
      {QRect(0, 0, 1920, 1040), 6, 1, 6, QRect(1620, 138, 300, 152)},
      // 6 rows of 150 in 1040: the seventh goes to the bottom of column 2.
      {QRect(0, 0, 1920, 1040), 7, 2, 1, QRect(1320, 888, 300, 152)},
      // A work area beside a panel at the left and below one at the top.
      {QRect(100, 50, 1820, 990), 1, 1, 1, QRect(1620, 888, 300, 152)},
      {QRect(100, 50, 1820, 990), 2, 1, 2, QRect(1620, 738, 300, 152)},
      // Two screens side by side: the right one's corner.
      {QRect(1920, 0, 1280, 1000), 1, 1, 1, QRect(2900, 848, 300, 152)},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4, notice %5")
                     .arg(C.Work.x()).arg(C.Work.y()).arg(C.Work.width()).arg(C.Work.height()).arg(C.Count)
                     .toStdString());
    auto A = std::make_unique<TDkNotify>();
    Ready(*A, C.Work);
    TNotifyForm *F = nullptr;
    for (int I = 1; I <= C.Count; ++I)
      F = Open(*A, QString::number(I));
    ASSERT_TRUE(F);
    EXPECT_EQ(A->NotifyCount(), C.Count);
    EXPECT_EQ(F->FNotifyCol, C.Col);
    EXPECT_EQ(F->FNotifyRow, C.Row);
    EXPECT_TRUE(gNotifySlots.IsBusy(C.Col, C.Row));
    // Placed at the bottom of its cell with no height, hidden until it grows.
    EXPECT_EQ(F->FTop1, C.Final.bottom() + 1);
    EXPECT_EQ(F->SlideHeight(), 0);
    EXPECT_FALSE(F->isVisible());
    // 38 steps of 4 pixels to 152, the first multiple of 4 not below 150; one more to stand.
    EXPECT_EQ(OpenFully(*A, F), 39);
    EXPECT_EQ(F->FDurum, 2);
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(F->geometry(), C.Final);
  }
}

TEST_F(NotifyCells, AFreedCellIsTakenAgainAndANoticeWithoutACellTakesNone) {
  TNotifyForm *A = Open(N, "A");
  TNotifyForm *B = Open(N, "B");
  ASSERT_EQ(B->FNotifyRow, 2);
  A->Close();
  EXPECT_EQ(N.NotifyCount(), 1);
  EXPECT_FALSE(gNotifySlots.IsBusy(1, 1));
  TNotifyForm *C = Open(N, "C");
  EXPECT_EQ(C->FNotifyCol, 1);
  EXPECT_EQ(C->FNotifyRow, 1);
  EXPECT_TRUE(gNotifySlots.IsBusy(1, 2));
  EXPECT_TRUE(WaitFor([&] { return Notices(N).size() == 2; }));

  // No cell free: a work area of one cell. The second notice stands over cell 1,1 without
  // taking it, so its closing leaves the first notice's cell busy.
  TDkNotify One;
  Ready(One, QRect(0, 0, 300, 150));
  TNotifyForm *First = Open(One, "1");
  TNotifyForm *Over = Open(One, "2");
  EXPECT_EQ(One.NotifyCount(), 2);
  EXPECT_EQ(First->FTop1, Over->FTop1);
  EXPECT_EQ(OpenFully(One, Over), 39);
  EXPECT_EQ(Over->geometry(), QRect(0, -2, 300, 152));
  Over->Close();
  EXPECT_TRUE(gNotifySlots.IsBusy(1, 1));
  EXPECT_EQ(One.NotifyCount(), 1);
  // A notice larger than the work area (no column at all) takes no cell either.
  One.SetNotifyWidth(2000);
  TNotifyForm *Wide = Open(One, "3");
  EXPECT_EQ(Wide->FTop1, 150);
  Wide->Close();
  EXPECT_TRUE(gNotifySlots.IsBusy(1, 1));
}

TEST(NotifySlots, TheTableNeverGoesBeyondSixtyFourColumnsOrRows) {
  struct Case {
    int Cols, Rows;
    bool Found;
    int Col, Row;
  };
  // On a table whose cells are all busy but for the ones named per case.
  const Case Cases[] = {
      {64, 64, true, 64, 64}, {100, 100, true, 64, 64}, {63, 100, false, 0, 0}, {100, 63, false, 0, 0},
      {0, 10, false, 0, 0},   {10, 0, false, 0, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Cols << " x " << C.Rows);
    TNotifySlots T;
    for (auto &Column : T.Busy)
      for (bool &Cell : Column)
        Cell = true;
    T.Free(64, 64);
    T.Free(65, 1); // outside the table: ignored
    T.Free(0, 0);
    int Col = 0, Row = 0;
    EXPECT_EQ(T.Take(C.Cols, C.Rows, Col, Row), C.Found);
    EXPECT_EQ(Col, C.Col);
    EXPECT_EQ(Row, C.Row);
  }
  // Column by column, the bottom row first.
  TNotifySlots T;
  int Col = 0, Row = 0;
  T.Busy[0][0] = T.Busy[0][1] = true;
  ASSERT_TRUE(T.Take(2, 2, Col, Row));
  EXPECT_EQ(QPoint(Col, Row), QPoint(2, 1));
  T.Busy[0][1] = false;
  ASSERT_TRUE(T.Take(2, 2, Col, Row));
  EXPECT_EQ(QPoint(Col, Row), QPoint(1, 2));
}

TEST_F(NotifyCells, DelayDecidesWhenTheNoticeShrinksAndItClosesWhenGone) {
  struct Case {
    int Delay;
    int StepsShown; // steps in the shown state before the shrinking starts (-1: never)
  };
  // After the 39 steps of opening: delay 0 turns closing on the first shown step and shrinks
  // on the second; 40 counts 20 and 40 first.
  const Case Cases[] = {{0, 2}, {40, 4}, {100, 7}, {-1, -1}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << "delay " << C.Delay);
    TNotifyForm *F = Open(N, QStringLiteral("D"), C.Delay);
    ASSERT_EQ(OpenFully(N, F), 39);
    int Steps = 0;
    while (F->SlideHeight() == 152 && Steps < 600) {
      N.SlideStep();
      ++Steps;
    }
    if (C.StepsShown < 0) {
      EXPECT_EQ(F->FDurum, 2);
      EXPECT_EQ(F->SlideHeight(), 152);
      // Only ClosePopup (or a click, or the close mark) ends it.
      N.ClosePopup(QStringLiteral("D"));
      N.SlideStep();
    } else
      EXPECT_EQ(Steps, C.StepsShown);
    EXPECT_EQ(F->FDurum, 3);
    EXPECT_EQ(F->SlideHeight(), 148);
    EXPECT_EQ(F->geometry().top(), 892);
    // Down to nothing, then closed: its cell is free, the close request comes.
    for (int I = 0; I < 37; ++I)
      N.SlideStep();
    EXPECT_EQ(F->SlideHeight(), 0);
    EXPECT_FALSE(F->isVisible());
    N.SlideStep();
    EXPECT_EQ(F->FDurum, -1);
    EXPECT_FALSE(gNotifySlots.IsBusy(1, 1));
    EXPECT_EQ(N.NotifyCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return Notices(N).isEmpty(); }));
    EXPECT_EQ(N.NotifyCount(), 0);
  }
  // With no notice left the slide timer stops.
  EXPECT_TRUE(WaitFor([&] { return !N.SlideTimerRunning(); }));
}

TEST_F(NotifyCells, ClosePopupShrinksFromWhereTheNoticeStandsAndFindPopupSeesOpenNotices) {
  EXPECT_FALSE(N.FindPopup(QStringLiteral("-1")));
  TNotifyForm *A = Open(N, QStringLiteral("A"), 5000);
  TNotifyForm *B = Open(N, QStringLiteral("B"), -1);
  for (int I = 0; I < 10; ++I)
    N.SlideStep();
  ASSERT_EQ(A->SlideHeight(), 40);
  struct Find {
    const char *ID;
    bool Found;
  };
  for (const Find &C : {Find{"A", true}, Find{"B", true}, Find{"-1", true}, Find{"C", false}, Find{"", false}})
    EXPECT_EQ(N.FindPopup(QString::fromLatin1(C.ID)), C.Found) << C.ID;
  // Nobody has "C": nothing changes.
  N.ClosePopup(QStringLiteral("C"));
  EXPECT_EQ(A->FDurum, 1);
  EXPECT_EQ(B->FDurum, 1);
  // "A" still opening: it shrinks at once from its 40 pixels, its counter at its delay.
  N.ClosePopup(QStringLiteral("A"));
  EXPECT_EQ(A->FDurum, 3);
  EXPECT_EQ(A->FCounter, 5000);
  const int Top = A->SlideTop();
  N.SlideStep();
  EXPECT_EQ(A->SlideHeight(), 36);
  EXPECT_EQ(A->SlideTop(), Top + 4);
  EXPECT_EQ(B->SlideHeight(), 44);
  // "-1" closes everything, whatever its state.
  OpenFully(N, B);
  N.ClosePopup(QStringLiteral("-1"));
  EXPECT_EQ(B->FDurum, 3);
  EXPECT_EQ(B->FCounter, -1);
}

TEST_F(NotifyCells, RequestsBeyondMaxNotifyWaitInTheQueueAndComeBackWithTheirSound) {
  QStringList Heard;
  N.OnNotify = [&](const QString &, const QString &, const QString &ID, int D, TColor, TColor, bool,
                   const QString &S) { Heard << ID + "/" + QString::number(D) + "/" + S; };
  EXPECT_EQ(N.QueueTimer()->Interval(), 10000);
  EXPECT_TRUE(N.QueueTimer()->Enabled());
  // No limit: every request opens at once (with its sound), none waits.
  Open(N, QStringLiteral("1"), -1, QStringLiteral("DING"));
  Open(N, QStringLiteral("2"), -1, QString());
  EXPECT_EQ(N.NotifyCount(), 2);
  EXPECT_EQ(N.QueuedCount(), 0);
  N.QueueTimerTimer();
  EXPECT_EQ(N.NotifyCount(), 2);
  EXPECT_EQ(Played, QStringList{"res:DING"});
  EXPECT_EQ(Heard, (QStringList{"1/-1/DING", "2/-1/"}));

  // MaxNotify 0: nothing ever opens; every call still fires OnNotify once, and no sound.
  TDkNotify Q;
  Ready(Q);
  QStringList QHeard;
  Q.OnNotify = [&](const QString &, const QString &, const QString &ID, int, TColor, TColor, bool,
                   const QString &) { QHeard << ID; };
  Q.MaxNotify = 0;
  Played.clear();
  for (const char *ID : {"a", "b", "c"})
    Q.Notify(QStringLiteral("T"), QStringLiteral("M"), QString::fromLatin1(ID), 1000, 0xFF, 0xFF00, true,
             QStringLiteral("ZIL"));
  EXPECT_TRUE(Notices(Q).isEmpty());
  EXPECT_EQ(Q.NotifyCount(), 0);
  EXPECT_EQ(Q.QueuedCount(), 3);
  EXPECT_EQ(QHeard, (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(Played.isEmpty());
  Q.QueueTimerTimer();
  EXPECT_EQ(Q.QueuedCount(), 3);

  // Room for one: the oldest comes back through Notify with all it held (sound, colours,
  // delay) and fires OnNotify again.
  Q.MaxNotify = 1;
  Q.QueueTimerTimer();
  EXPECT_EQ(Q.QueuedCount(), 2);
  ASSERT_EQ(Notices(Q).size(), 1);
  TNotifyForm *F = Notices(Q).first();
  EXPECT_EQ(F->FId, QStringLiteral("a"));
  EXPECT_EQ(F->FBekleme, 1000);
  EXPECT_EQ(F->FStartColor, 0xFFu);
  EXPECT_EQ(F->FEndColor, 0xFF00u);
  EXPECT_EQ(QHeard, (QStringList{"a", "b", "c", "a"}));
  EXPECT_EQ(Played, QStringList{"res:ZIL"});
  // Full again: a further tick opens nothing; the list cleared drops the rest and closes all.
  Q.QueueTimerTimer();
  EXPECT_EQ(Q.QueuedCount(), 2);
  Q.NotifyListClear();
  EXPECT_EQ(Q.QueuedCount(), 0);
  EXPECT_EQ(F->FDurum, 3);
}

TEST_F(NotifyCells, AClickReportsAndClosesUnlessTheNoticeIsClosingAlready) {
  QStringList Clicked;
  TObject *Sender = nullptr;
  N.OnDkNotifyClick = [&](TObject *S, const QString &ID) {
    Sender = S;
    Clicked << ID;
  };
  TNotifyForm *F = Open(N, QStringLiteral("K1"));
  OpenFully(N, F);
  // Pressing the background is a click as well.
  QTest::mousePress(F, Qt::LeftButton, {}, QPoint(20, 140));
  EXPECT_EQ(Clicked, QStringList{"K1"});
  EXPECT_EQ(Sender, static_cast<TObject *>(F));
  EXPECT_EQ(N.NotifyCount(), 0);
  EXPECT_FALSE(gNotifySlots.IsBusy(1, 1));
  ASSERT_TRUE(WaitFor([&] { return Notices(N).isEmpty(); }));

  // Closing: the click is reported, the notice finishes its slide; the close mark waits too.
  TNotifyForm *G = Open(N, QStringLiteral("K2"));
  OpenFully(N, G);
  N.ClosePopup(QStringLiteral("K2"));
  QTest::mouseClick(G->LabelNotify, Qt::LeftButton);
  QTest::mouseClick(G->Image1, Qt::LeftButton);
  EXPECT_EQ(Clicked, (QStringList{"K1", "K2"}));
  EXPECT_EQ(N.NotifyCount(), 1);
  EXPECT_EQ(G->FDurum, 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(Notices(N).size(), 1);

  // The message is underlined while the pointer is over it.
  QEvent Enter(QEvent::Enter), Leave(QEvent::Leave);
  QApplication::sendEvent(G->LabelNotify, &Enter);
  EXPECT_TRUE(G->LabelNotify->font().underline());
  QApplication::sendEvent(G->LabelNotify, &Leave);
  EXPECT_FALSE(G->LabelNotify->font().underline());
}

TEST_F(NotifyCells, ASecondNotifierClearsTheSharedTableAndADestroyedOneGivesItsCellsBack) {
  TNotifyForm *A = Open(N, QStringLiteral("A"));
  ASSERT_TRUE(gNotifySlots.IsBusy(1, 1));
  {
    TDkNotify Second;
    Ready(Second);
    // The first still shows its notice, yet its cell is free again: both stand in cell 1.
    EXPECT_FALSE(gNotifySlots.IsBusy(1, 1));
    TNotifyForm *B = Open(Second, QStringLiteral("B"));
    EXPECT_EQ(B->FNotifyRow, 1);
    EXPECT_EQ(B->FTop1, A->FTop1);
    Open(Second, QStringLiteral("C"));
    EXPECT_TRUE(gNotifySlots.IsBusy(1, 2));
  }
  // The notices still open went with their component, and their cells with them.
  EXPECT_FALSE(gNotifySlots.IsBusy(1, 2));
  EXPECT_EQ(N.NotifyCount(), 1);
  EXPECT_EQ(Notices(N).size(), 1);
}

TEST_F(NotifyCells, APaintedNoticeShowsItsGradientInsideItsFrame) {
  // Misafira's DkNotify1: 300 × 150, $FF8000 to $FFFF80.
  N.StartColor = 0xFF8000;
  N.EndColor = 0xFFFF80;
  N.Notify(QStringLiteral("Vadesi Gelen Çekler"), QStringLiteral("Bugün vadesi gelen 3 çek var."),
           QStringLiteral("CEK"), -1, 0, 0, false, QString());
  TNotifyForm *F = Notices(N).last();
  OpenFully(N, F);
  const QImage I = F->grab().toImage();
  ASSERT_EQ(I.size(), QSize(300, 152));
  struct Px {
    int X, Y;
    QColor C;
  };
  const Px Pixels[] = {
      {150, 0, QColor(0xC0, 0xC0, 0xC0)}, {0, 70, QColor(0xC0, 0xC0, 0xC0)}, {150, 1, Qt::white},
      {1, 70, Qt::white},                  {150, 2, QColor(0x80, 0x80, 0x80)}, {150, 3, QColor(0x80, 0x80, 0x80)},
      {150, 149, Qt::white},               {297, 70, Qt::white},               {150, 148, QColor(0xC0, 0xC0, 0xC0)},
      // The grey outline of the gradient, then its first and last bands.
      {150, 4, QColor(0x80, 0x80, 0x80)},  {6, 5, ColorToQColor(0xFF8000)},     {6, 146, ColorToQColor(0xFFFF80)},
  };
  for (const Px &P : Pixels)
    EXPECT_EQ(I.pixelColor(P.X, P.Y), P.C) << P.X << "," << P.Y;
  // 50 bands: the gradient steps down the notice, never back.
  QSet<QRgb> Bands;
  for (int Y = 5; Y < 147; ++Y) // inside the outline
    Bands.insert(I.pixel(2 + 4, Y));
  EXPECT_EQ(Bands.size(), 50);
  EXPECT_FALSE(F->Image1->isHidden());
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify_dknotify1.png")).isEmpty());
}

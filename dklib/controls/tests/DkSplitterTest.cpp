// The library's splitter: collapsing and restoring its neighbour by double click and by its
// action, dragging after a toggle, the chained double-click handler, the references it lets
// go, and its face (gradient, grip, cursors).
#include "dklib/controls/DkSplitterU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "testing/EventLoop.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TPanel *Panel(TForm *AForm, TAlign AAlign, int ASize) {
  auto *P = new TPanel(AForm);
  P->SetParent(AForm);
  P->SetAlign(AAlign);
  if (AAlign == alLeft || AAlign == alRight)
    P->SetWidth(ASize);
  else
    P->SetHeight(ASize);
  return P;
}

// A form with a neighbour of ASize pixels on the splitter's side, the splitter and a client
// panel, loaded and shown.
struct TSplitForm {
  std::unique_ptr<TForm> Form{CreateForm<TForm>(nullptr)};
  TPanel *Neighbour = nullptr;
  TDkSplitter *Split = nullptr;
  TPanel *Client = nullptr;

  TSplitForm(TAlign AAlign, int ASize, const std::function<void(TDkSplitter *)> &ABeforeLoad = {}) {
    Form->resize(600, 400);
    Neighbour = Panel(Form.get(), AAlign, ASize);
    Split = new TDkSplitter(Form.get());
    Split->SetParent(Form.get());
    Split->SetAlign(AAlign);
    if (AAlign == alTop || AAlign == alBottom)
      Split->SetHeight(7);
    Client = Panel(Form.get(), alClient, 0);
    Form->Show();
    AlignControls(Form.get());
    if (ABeforeLoad)
      ABeforeLoad(Split);
    Form->BeginLoading();
    Form->EndLoading();
  }
  int Size() const {
    return Split->Align() == alLeft || Split->Align() == alRight ? Neighbour->Width() : Neighbour->Height();
  }
  QPoint Middle() const { return QPoint(Split->width() / 2, Split->height() / 2); }
  void DoubleClick() const { QTest::mouseDClick(Split, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); }
  // A drag of ADelta pixels across the bar, as the mouse sends it.
  void Drag(int ADelta) const {
    const bool Vert = Split->Align() == alLeft || Split->Align() == alRight;
    auto Send = [&](QEvent::Type T, int D, Qt::MouseButtons B) {
      const QPointF L(2, 2), G = Split->mapToGlobal(L) + (Vert ? QPointF(D, 0) : QPointF(0, D));
      QMouseEvent E(T, L, G, Qt::LeftButton, B, Qt::NoModifier);
      QCoreApplication::sendEvent(Split, &E);
    };
    Send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    Send(QEvent::MouseMove, ADelta, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, ADelta, Qt::NoButton);
  }
};

// The mouse passing over the bar with no button down.
void MoveOver(QWidget *AWidget, const QPoint &APos) {
  QMouseEvent E(QEvent::MouseMove, APos, AWidget->mapToGlobal(APos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(AWidget, &E);
}

} // namespace

TEST(DkSplitter, CreationValues) {
  TDkSplitter S;
  EXPECT_EQ(S.ClassName(), QStringLiteral("TDkSplitter"));
  EXPECT_EQ(S.Width(), 7);
  EXPECT_EQ(S.Align(), alLeft);
  EXPECT_EQ(S.MinSize(), 1);
  EXPECT_EQ(S.HideMinSize(), 1);
  EXPECT_FALSE(S.ShowHint());
  EXPECT_TRUE(S.Dk_AutoResize());
  EXPECT_EQ(S.Dk_ColorA(), QColor(255, 255, 255));
  EXPECT_EQ(S.Dk_ColorB(), QColor(192, 192, 192));
  EXPECT_FALSE(S.About().isEmpty());
  EXPECT_EQ(S.Action(), nullptr);
  EXPECT_EQ(S.ControlNeighbour(), nullptr);
}

TEST(DkSplitter, DoubleClickCollapsesTheNeighbourAndGivesItsLoadedSizeBack) {
  for (TAlign A : {alLeft, alRight, alTop, alBottom}) {
    SCOPED_TRACE(int(A));
    TSplitForm F(A, 200);
    ASSERT_EQ(F.Split->ControlNeighbour(), F.Neighbour);
    F.DoubleClick();
    EXPECT_EQ(F.Size(), 1);
    F.DoubleClick();
    EXPECT_EQ(F.Size(), 200);
    // The splitter stays against its neighbour, the client fills the rest.
    switch (A) {
    case alLeft: EXPECT_EQ(F.Split->Left(), F.Neighbour->Left() + F.Neighbour->Width()); break;
    case alRight: EXPECT_EQ(F.Split->Left() + F.Split->Width(), F.Neighbour->Left()); break;
    case alTop: EXPECT_EQ(F.Split->Top(), F.Neighbour->Top() + F.Neighbour->Height()); break;
    default: EXPECT_EQ(F.Split->Top() + F.Split->Height(), F.Neighbour->Top()); break;
    }
  }
}

TEST(DkSplitter, AfterADragADoubleClickRestoresTheLoadedWidth) {
  TSplitForm F(alLeft, 200);
  F.Drag(150);
  ASSERT_EQ(F.Neighbour->Width(), 350);
  F.DoubleClick();
  EXPECT_EQ(F.Neighbour->Width(), 200) << "350 is not near 200: the loaded width comes back";
  // Dragged a little: still near its loaded width, so it collapses.
  F.Drag(60);
  ASSERT_EQ(F.Neighbour->Width(), 260);
  F.DoubleClick();
  EXPECT_EQ(F.Neighbour->Width(), 1);
  // A top splitter knows only collapsed or not: any other height collapses.
  TSplitForm T(alTop, 120);
  T.Drag(80);
  ASSERT_EQ(T.Neighbour->Height(), 200);
  T.DoubleClick();
  EXPECT_EQ(T.Neighbour->Height(), 1);
}

TEST(DkSplitter, TheDoubleClicksPressStartsNoDrag) {
  TSplitForm F(alLeft, 200);
  auto Send = [&](QEvent::Type T, int Dx, Qt::MouseButtons B) {
    const QPointF L(2, 2), G = F.Split->mapToGlobal(L) + QPointF(Dx, 0);
    QMouseEvent E(T, L, G, Qt::LeftButton, B, Qt::NoModifier);
    QCoreApplication::sendEvent(F.Split, &E);
  };
  // The mouse goes on moving with the button down after the second click.
  Send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 0, Qt::NoButton);
  Send(QEvent::MouseButtonDblClick, 0, Qt::LeftButton);
  Send(QEvent::MouseMove, 100, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 100, Qt::NoButton);
  EXPECT_EQ(F.Neighbour->Width(), 1) << "the toggle stands, the move dragged nothing";
  // The next press drags again.
  F.Drag(100);
  EXPECT_EQ(F.Neighbour->Width(), 101);
}

TEST(DkSplitter, TheFormsDoubleClickHandlerRunsFirstAndWithoutNeighbourAlone) {
  QStringList Calls;
  TSplitForm F(alLeft, 200, [&](TDkSplitter *S) {
    S->OnDblClick = [&, S](TObject *Sender) {
      EXPECT_EQ(Sender, S);
      Calls << QString::number(F.Neighbour ? F.Neighbour->Width() : -1);
    };
  });
  F.DoubleClick();
  EXPECT_EQ(Calls, QStringList{QStringLiteral("200")}) << "called before the toggle";
  EXPECT_EQ(F.Neighbour->Width(), 1);

  // Off: no neighbour is looked for; the double click reaches the form's handler only.
  int Plain = 0;
  TSplitForm N(alLeft, 200, [&](TDkSplitter *S) {
    S->SetDk_AutoResize(false);
    S->OnDblClick = [&](TObject *) { ++Plain; };
  });
  EXPECT_EQ(N.Split->ControlNeighbour(), nullptr);
  N.DoubleClick();
  EXPECT_EQ(Plain, 1);
  EXPECT_EQ(N.Neighbour->Width(), 200);
}

TEST(DkSplitter, TheActionToggles_ShowsItsShortcutInTheHint_AndGetsItsHandlerBack) {
  struct TCase {
    const char *ActionHint;
    const char *Hint;
  } Cases[] = {{"Listeyi gizle", "Listeyi gizle (F6)"}, {"  ", "(F6)"}, {"", "(F6)"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.ActionHint);
    TAction Act;
    Act.SetHint(QString::fromUtf8(C.ActionHint));
    Act.SetShortCut(ShortCut(VK_F1 + 5, TShiftState()));
    int Own = 0;
    Act.OnExecute = [&](TObject *) { ++Own; };
    {
      TSplitForm F(alLeft, 200, [&](TDkSplitter *S) { S->SetAction(&Act); });
      EXPECT_EQ(F.Split->Hint(), QString::fromUtf8(C.Hint));
      EXPECT_TRUE(Act.Execute());
      EXPECT_EQ(F.Neighbour->Width(), 1);
      EXPECT_TRUE(Act.Execute());
      EXPECT_EQ(F.Neighbour->Width(), 200);
      EXPECT_EQ(Own, 0);
    }
    // The splitter is gone: the action runs its own handler again.
    EXPECT_TRUE(Act.Execute());
    EXPECT_EQ(Own, 1);
  }
  // A disabled action is left alone.
  TAction Off;
  Off.SetEnabled(false);
  Off.SetShortCut(ShortCut(VK_F1 + 5, TShiftState()));
  TSplitForm F(alLeft, 200, [&](TDkSplitter *S) { S->SetAction(&Off); });
  EXPECT_TRUE(F.Split->Hint().isEmpty());
  EXPECT_FALSE(Off.OnExecute);
}

TEST(DkSplitter, RemovingTheNeighbourOrTheActionClearsTheReference) {
  auto Act = std::make_unique<TAction>();
  TSplitForm F(alLeft, 200, [&](TDkSplitter *S) { S->SetAction(Act.get()); });
  Act.reset();
  EXPECT_EQ(F.Split->Action(), nullptr);
  delete F.Neighbour;
  F.Neighbour = nullptr;
  EXPECT_EQ(F.Split->ControlNeighbour(), nullptr);
  F.DoubleClick(); // nothing to toggle, nothing breaks
  F.Split->Toggle(F.Split);
}

TEST(DkSplitter, TheNeighbourIsTheEnabledVisibleControlJustOutside) {
  // A disabled control at the probe point is passed over for the next one there.
  auto Form = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
  Form->resize(500, 300);
  auto *Off = Panel(Form.get(), alLeft, 150);
  Off->SetEnabled(false);
  auto *S = new TDkSplitter(Form.get());
  S->SetParent(Form.get());
  auto *On = new TPanel(Form.get());
  On->SetParent(Form.get());
  On->SetBounds(20, 0, 130, 300);
  Form->Show();
  AlignControls(Form.get());
  ASSERT_EQ(S->Left(), 150);
  Form->BeginLoading();
  Form->EndLoading();
  EXPECT_EQ(S->ControlNeighbour(), On);
  EXPECT_EQ(S->ControlWidth(), 130);
  EXPECT_EQ(S->ControlHeight(), 300);
  // An unaligned splitter has no resizing side: no neighbour.
  S->SetAlign(alNone);
  S->SetBounds(150, 0, 7, 300);
  Form->BeginLoading();
  Form->EndLoading();
  EXPECT_EQ(S->ControlNeighbour(), nullptr);
}

TEST(DkSplitter, FaceGradientGripAndCursors) {
  TSplitForm F(alLeft, 200, [](TDkSplitter *S) {
    S->SetDk_ColorA(QColor(255, 0, 0));
    S->SetDk_ColorB(QColor(0, 0, 255));
  });
  F.Split->SetWidth(20);
  AlignControls(F.Form.get());
  const QImage Img = F.Split->grab().toImage();
  const int H = F.Split->height();
  EXPECT_EQ(Img.pixelColor(0, 5), QColor(255, 0, 0));
  EXPECT_EQ(Img.pixelColor(19, 5), QColor(0, 0, 255));
  const QColor Mid = Img.pixelColor(10, 5);
  EXPECT_GT(Mid.red(), 0);
  EXPECT_GT(Mid.blue(), 0);
  // The grip: ten dots, 4 pixels apart, down the middle.
  const QColor Dark = F.Split->palette().color(QPalette::Shadow);
  for (int I = 0; I < 10; ++I) {
    const int Y = H / 2 - 20 + 4 * I;
    EXPECT_EQ(Img.pixelColor(9, Y).rgb(), Dark.rgb()) << I;
    EXPECT_EQ(Img.pixelColor(10, Y + 1), QColor(255, 0, 0)) << "Dk_ColorA in the white square's corner";
    EXPECT_EQ(Img.pixelColor(11, Y + 2), QColor(Qt::white)) << I;
  }
  EXPECT_EQ(F.Split->GripStart(), H / 2 - 20);
  EXPECT_EQ(F.Split->GripEnd(), H / 2 - 20 + 36 + 2);

  MoveOver(F.Split, QPoint(10, H / 2));
  EXPECT_EQ(F.Split->cursor().shape(), Qt::SizeHorCursor);
  MoveOver(F.Split, QPoint(10, 3));
  EXPECT_EQ(F.Split->cursor().shape(), Qt::PointingHandCursor);

  // A top splitter: the gradient runs downwards, the grip across, the cursor north-south.
  TSplitForm T(alTop, 100);
  T.Split->SetHeight(12);
  AlignControls(T.Form.get());
  const QImage TI = T.Split->grab().toImage();
  EXPECT_EQ(TI.pixelColor(3, 0), QColor(255, 255, 255));
  EXPECT_EQ(TI.pixelColor(3, 11), QColor(192, 192, 192));
  const int W = T.Split->width();
  EXPECT_EQ(TI.pixelColor(W / 2 - 20, 5).rgb(), T.Split->palette().color(QPalette::Shadow).rgb());
  MoveOver(T.Split, QPoint(W / 2, 6));
  EXPECT_EQ(T.Split->cursor().shape(), Qt::SizeVerCursor);
}

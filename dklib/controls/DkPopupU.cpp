/*
 * Moves a live control into a temporary borderless window and back again. Each way of opening
 * works out a screen point and ends in Showing, which saves the control's parent, bounds,
 * alignment and visibility before moving it. A closing window runs DoClose, which calls
 * FormPopupClose to restore the control and cut the pointers between popup and window. Either
 * object may be destroyed first, so both destructors go through FormPopupClose as well. Loss of
 * activation is judged at once by ShouldClose, or one timer tick later when another program takes
 * over.
 */
#include "dklib/controls/DkPopupU.h"

#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// A function-local static exists from the first call on, however early that comes, even while
// other static objects are being initialised.
TPopupScreenAreaFunc &ScreenAreaFunc() {
  static TPopupScreenAreaFunc F;
  return F;
}

} // namespace

void SetPopupScreenArea(TPopupScreenAreaFunc AFunc) { ScreenAreaFunc() = std::move(AFunc); }

QRect PopupScreenArea(const QPoint &APoint) {
  if (ScreenAreaFunc())
    return ScreenAreaFunc()(APoint);
  // screenAt gives null for a point on no screen, such as a gap between monitors. The primary
  // screen then stands in, and a fixed 1024 x 768 area when there is no screen at all.
  QScreen *S = QGuiApplication::screenAt(APoint);
  if (!S)
    S = QGuiApplication::primaryScreen();
  return S ? S->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool PopupActivationLost(const QWidget *APopup) {
  TControl *Active = ScreenActiveControl();
  QWidget *ActiveForm = Screen ? Screen->ActiveForm() : QApplication::activeWindow();
  // The focus is tested before the windows, so a focused control on another form counts as lost
  // activation even when that form is borderless.
  if (Active && GetParentForm(Active->Widget()) != APopup)
    return true;
  if (ActiveForm && ActiveForm != APopup) {
    // A borderless active window (another popup) keeps this one open.
    if (auto *F = dynamic_cast<TForm *>(ActiveForm))
      return F->BorderStyle() != bsNone;
    return !ActiveForm->windowFlags().testFlag(Qt::FramelessWindowHint);
  }
  // Reached when APopup is active or when no window is. The second case gives false, so a switch
  // to another program is left to TimerClose.
  return ActiveForm == APopup;
}

// --- TPopupForm.

TPopupForm::TPopupForm(TComponent *AOwner, TDkPopup *ADkPopup) : TForm(AOwner), DkPopup(ADkPopup) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, Qt::white);
  setPalette(Pal);
  setAutoFillBackground(true);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  // Only a starting size: Showing fits the window to the lifted control.
  SetClientWidth(429);
  SetClientHeight(291);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  AFormClose = new TAction(this);
  AFormClose->SetName(QStringLiteral("AFormClose"));
  AFormClose->SetCaption(QStringLiteral("AFormClose"));
  AFormClose->SetShortCut(ShortCut(VK_ESCAPE, TShiftState()));
  AFormClose->SetActionList(ActionList1);
  AFormClose->OnExecute = [this](TObject *Sender) { AFormCloseExecute(Sender); };

  TimerClose = new TTimer(this);
  TimerClose->SetName(QStringLiteral("TimerClose"));
  TimerClose->SetEnabled(false);
  // ApplicationDeactivated starts the timer and its first tick stops it, so it works as a one-shot
  // delay.
  TimerClose->SetInterval(1);
  TimerClose->SetOnTimer([this](TObject *Sender) { TimerCloseTimer(Sender); });
}

TPopupForm::~TPopupForm() {
  // A window going away while it still holds the control (its popup freed first, the
  // program closing) gives the control back before its widgets go.
  if (DkPopup && DkPopup->FPopupWindow == this)
    DkPopup->FormPopupClose();
}

void TPopupForm::DoShow() {
  CloseCall = false;
  CancelState = false;
  Deactivated = false;
  FDeactivateClosed = false;
  // The Esc setting is read here, so a change made while the popup is open counts from the next
  // showing.
  AFormClose->SetEnabled(DkPopup && DkPopup->EscPopupClose());
  TForm::DoShow();
  if (DkPopup && DkPopup->OnPopupShow)
    DkPopup->OnPopupShow(this);
}

bool TPopupForm::ShouldClose() const {
  if (!PopupActivationLost(this) || (DkPopup && DkPopup->NotClosePopup))
    return false;
  QWidget *ActiveForm = Screen ? Screen->ActiveForm() : QApplication::activeWindow();
  if (DkPopup && ActiveForm) {
    const QPoint P = QCursor::pos();
    for (TControl *N : DkPopup->NotCloseControls()) {
      // A listed control counts only when it stands in the window that is now active; the mouse
      // must also be over it.
      if (!N || N->Widget()->window() != ActiveForm)
        continue;
      // A control of 80 x 20 at screen point (100, 50) keeps the popup open for x from 100 to 180
      // and y from 50 to 70.
      const QRect R(N->Widget()->mapToGlobal(QPoint(0, 0)), N->Widget()->size());
      // Edges included: the right and bottom edge lines too.
      if (P.x() >= R.left() && P.x() <= R.left() + R.width() && P.y() >= R.top() &&
          P.y() <= R.top() + R.height())
        return false;
    }
  }
  return true;
}

void TPopupForm::Deactivate() {
  TForm::Deactivate();
  Deactivated = true;
  if (!isVisible() || CloseCall)
    return;
  if (!QApplication::activeWindow()) {
    // Another program was activated.
    ApplicationDeactivated();
    return;
  }
  if (ShouldClose()) {
    // Set before Close, so that a timer tick still pending does nothing.
    FDeactivateClosed = true;
    Close();
  }
}

void TPopupForm::ApplicationDeactivated() {
  if (isVisible())
    TimerClose->SetEnabled(true);
}

void TPopupForm::TimerCloseTimer(TObject *) {
  TimerClose->SetEnabled(false);
  // The window may have been closed or hidden between the start of the timer and this tick, so its
  // state is tested again.
  if (FDeactivateClosed || CloseCall || !isVisible())
    return;
  // Another program is active: nothing of this program holds the activation.
  if (DkPopup && DkPopup->NotClosePopup)
    return;
  Close();
}

void TPopupForm::AFormCloseExecute(TObject *) {
  // Set before Close so that an OnPopupClose handler can tell Esc from other ways of closing;
  // DoClose clears it again afterwards.
  CancelState = true;
  Close();
}

void TPopupForm::DoClose(TCloseAction &Action) {
  // A close asked for from inside the closing, for example by an OnPopupClose handler, is refused
  // here. ClosePopup notices the refusal and restores the control itself.
  if (CloseCall) {
    Action = caNone;
    return;
  }
  CloseCall = true;
  TForm::DoClose(Action);
  Action = caFree;
  // The local copy is needed because FormPopupClose clears DkPopup, and Kapatiliyor must still be
  // reset after that.
  TDkPopup *P = DkPopup;
  if (P) {
    if (P->OnPopupClose)
      CallGuarded(this, [&] { P->OnPopupClose(this, Action); });
    P->Kapatiliyor = true;
    P->FormPopupClose();
    P->Kapatiliyor = false;
  }
  CancelState = false;
  // The window is released once its close processing is done.
  Action = caFree;
}

// --- TDkPopup.

TDkPopup::TDkPopup(TComponent *AOwner) : TComponent(AOwner) {}

TDkPopup::~TDkPopup() {
  Destroying();
  if (FPopupWindow) {
    TPopupForm *W = FPopupWindow;
    // The control has to leave before the delete: as a child widget of the window it would be
    // destroyed with it.
    FormPopupClose();
    W->DkPopup = nullptr;
    delete W;
  }
}

void TDkPopup::Notification(TComponent *AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove)
    return;
  // Drops a removed control from the list, so that ShouldClose does not follow a dead pointer.
  for (auto &N : FNotCloseControls)
    if (static_cast<TComponent *>(N) == AComponent)
      N = nullptr;
  FNotCloseControls.erase(std::remove(FNotCloseControls.begin(), FNotCloseControls.end(),
                                      static_cast<TControl *>(nullptr)),
                          FNotCloseControls.end());
}

QPoint TDkPopup::ControlPositionAyarla(TControl *APositionControl, const QSize &ASize,
                                       uint8_t AAlign) {
  // Stays 0 when the cursor position is used or AAlign is not 1 to 4, although the latter also
  // opens below.
  ControlPositionAlign = 0;
  if (!APositionControl)
    return QCursor::pos();
  QWidget *W = APositionControl->Widget();
  const QPoint O = W->mapToGlobal(QPoint(0, 0));
  const int CW = W->width(), CH = W->height();
  const QRect S = PopupScreenArea(O);
  const int Below = O.y() + CH, Above = O.y() - ASize.height();
  const int Right = O.x() + CW, Left = O.x() - ASize.width();
  switch (AAlign) {
  case 1: // above; below when there is no room above
    if (Above < S.top()) {
      ControlPositionAlign = 2;
      return QPoint(O.x(), Below);
    }
    ControlPositionAlign = 1;
    return QPoint(O.x(), Above);
  case 2: // below; above near the screen bottom
    // It turns upward only if the popup fits there. On a screen 768 high, a control at y 700 with
    // height 20 and a popup of 200 give Below 720 and Above 500; 920 passes the bottom, so y is
    // 500.
    if (Below + ASize.height() > S.top() + S.height() && Above >= S.top()) {
      ControlPositionAlign = 1;
      return QPoint(O.x(), Above);
    }
    ControlPositionAlign = 2;
    return QPoint(O.x(), Below);
  case 3: // left; right at the left screen edge
    if (Left < S.left()) {
      ControlPositionAlign = 4;
      return QPoint(Right, O.y());
    }
    ControlPositionAlign = 3;
    return QPoint(Left, O.y());
  case 4: // right; left at the right screen edge
    if (Right + ASize.width() > S.left() + S.width() && Left >= S.left()) {
      ControlPositionAlign = 3;
      return QPoint(Left, O.y());
    }
    ControlPositionAlign = 4;
    return QPoint(Right, O.y());
  default:
    return QPoint(O.x(), Below);
  }
}

QPoint TDkPopup::PositionTasmaAyarla(const QPoint &APoint, const QSize &ASize) const {
  const QRect S = PopupScreenArea(APoint);
  QPoint P = APoint;
  if (P.x() + ASize.width() > S.left() + S.width())
    P.setX(S.left() + S.width() - ASize.width());
  // The left edge is tested after the right one and so wins for a popup wider than the screen:
  // width 1200 at x 100 on a 1024 screen starting at 0 goes to -176, then to 0. The vertical tests
  // work alike.
  if (P.x() < S.left())
    P.setX(S.left());
  if (P.y() + ASize.height() > S.top() + S.height())
    P.setY(S.top() + S.height() - ASize.height());
  if (P.y() < S.top())
    P.setY(S.top());
  return P;
}

void TDkPopup::ShowPopup(TControl *APopupControl, const QPoint &APoint) {
  FPositionControl = nullptr;
  Showing(APopupControl, APoint);
}

void TDkPopup::ShowPopup(TControl *APopupControl, TControl *APositionControl, uint8_t AAlign) {
  if (!APopupControl)
    return;
  const QSize Size(APopupControl->Width(), APopupControl->Height());
  QPoint P = ControlPositionAyarla(APositionControl, Size, AAlign);
  // PopupAlign keeps the side asked for, while ControlPositionAlign holds the side taken.
  PopupAlign = AAlign;
  FPositionControl = APositionControl;
  P = PositionTasmaAyarla(P, Size);
  Showing(APopupControl, P);
}

void TDkPopup::ShowPopupAtCell(TControl *APopupControl, TControl *AGrid, const QRect &ACellRect,
                               int ARowOffset) {
  if (!APopupControl || !AGrid)
    return;
  const int H = APopupControl->Height();
  const QPoint O = AGrid->Widget()->mapToGlobal(QPoint(0, 0));
  const QRect S = PopupScreenArea(O);
  QPoint P(O.x() + ACellRect.left(), 0);
  // With the screen bottom at 768, a grid at y 500, a cell top of 100, a height of 200 and an
  // offset of 20 make 820, so the popup goes above the cell, at y 400.
  if (O.y() + ACellRect.top() + H + ARowOffset < S.top() + S.height())
    P.setY(O.y() + ACellRect.top() + ARowOffset);
  else
    P.setY(O.y() + ACellRect.top() - H);
  // The returned point is not used. The call sets ControlPositionAlign, judged by the bounds of
  // the whole grid, not of the cell.
  ControlPositionAyarla(AGrid, QSize(APopupControl->Width(), H), 2);
  PopupAlign = 2;
  FPositionControl = AGrid;
  Showing(APopupControl, P);
}

void TDkPopup::Showing(TControl *APopupControl, const QPoint &APoint) {
  if (!APopupControl)
    return;
  // One popup at a time: a new showing closes the old one.
  if (FPopupWindow)
    ClosePopup();
  if (FPopupWindow)
    return;
  try {
    FPopupControl = APopupControl;
    // The place is noted before anything moves, because the calls below change the alignment,
    // parent and bounds that RestoreControl needs.
    OldParent = APopupControl->Parent();
    OldAling = APopupControl->Align();
    OldVisible = APopupControl->Visible();
    OldLeft = APopupControl->Left();
    OldTop = APopupControl->Top();
    OldWidth = APopupControl->Width();
    OldHeight = APopupControl->Height();

    // The window gets no owner; its own close or the destructor of TDkPopup frees it.
    // OnPopupCreate then runs while the control still stands in its old parent.
    FPopupWindow = CreateForm<TPopupForm>(nullptr, this);
    if (OnPopupCreate)
      OnPopupCreate(FPopupWindow);
    APopupControl->SetAlign(alNone);
    APopupControl->SetParent(FPopupWindow->ContainerWidget());
    APopupControl->SetBounds(0, 0, OldWidth, OldHeight);
    APopupControl->SetVisible(true);
    FPopupWindow->SetClientWidth(OldWidth);
    FPopupWindow->SetClientHeight(OldHeight);
    FPopupWindow->resize(OldWidth, OldHeight);
    FPopupWindow->move(APoint);
    if (FFocusOnShow) {
      FPopupWindow->Show();
      FPopupWindow->activateWindow();
      if (APopupControl->CanFocus())
        APopupControl->SetFocus();
    } else
      FPopupWindow->ShowNoActivate();
    // Runs after both kinds of showing, also when the window was not activated.
    if (OnPopupActive)
      OnPopupActive(FPopupWindow);
  } catch (...) {
    // A failed showing leaves the control in the window until the window closes.
  }
}

void TDkPopup::ClosePopup() {
  if (!FPopupWindow)
    return;
  TPopupForm *W = FPopupWindow;
  W->Close();
  if (FPopupWindow == W) {
    // The window refused to close (already closing): put the control back regardless.
    FormPopupClose();
    W->Release();
  }
}

void TDkPopup::RestoreControl() {
  TControl *C = FPopupControl;
  if (!C)
    return;
  C->SetVisible(OldVisible);
  // OldParent is a QPointer, so a parent destroyed meanwhile reads as null here. The parent is set
  // before the bounds, which are relative to it, and the alignment comes last.
  C->SetParent(OldParent.data());
  C->SetBounds(OldLeft, OldTop, OldWidth, OldHeight);
  C->SetAlign(OldAling);
}

void TDkPopup::FormPopupClose() {
  TPopupForm *W = FPopupWindow;
  // A repeated call ends here, so DoClose, ClosePopup and the destructors can each call this
  // without restoring twice.
  if (!W)
    return;
  W->hide();
  // Must run before FPopupControl is cleared, since it finds the control through that field.
  RestoreControl();
  FPopupWindow = nullptr;
  FPopupControl = nullptr;
  // The window may outlive this component until its deferred release.
  W->DkPopup = nullptr;
}

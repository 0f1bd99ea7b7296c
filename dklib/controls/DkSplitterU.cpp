/*
 * Paints a gradient splitter bar and adds collapsing to the platform's dragging. Loaded does the
 * wiring: it takes over the action's execute handler and the form's double-click handler and looks
 * up the neighbour, whose size at that moment is the measure for every later Toggle. Painting
 * records where the grip lies, and the cursor logic depends on those values. Toggle and the mouse
 * handlers share FDBState, which cancels the press that ends a double click.
 */
#include "dklib/controls/DkSplitterU.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int GripDots = 10;
// Ten dots four pixels apart cover 9 * 4 + 2 = 38 pixels, which is why painting starts 20 before
// the middle.
constexpr int GripStep = 4;
} // namespace

TDkSplitter::TDkSplitter(TComponent *AOwner)
    : TSplitter(AOwner), FColorA(QColor(255, 255, 255)), FColorB(QColor(192, 192, 192)) {
  SetMinSize(1);
  SetShowHint(false);
  SetWidth(7);
  // Move events are needed without a pressed button too, so that the cursor can follow the
  // pointer.
  setMouseTracking(true);
}

TDkSplitter::~TDkSplitter() {
  // The action's execute handler points here: give the action its own back.
  if (FAction && FActionHooked)
    FAction->OnExecute = FOldActionExecute;
}

TAction *TDkSplitter::Action() const { return FAction; }

void TDkSplitter::SetAction(TAction *AValue) {
  if (FAction == AValue)
    return;
  // The old action gets its handler back before the stored copy is cleared. The new one is not
  // hooked here but in Loaded, so it should be assigned before loading ends.
  if (FAction && FActionHooked)
    FAction->OnExecute = FOldActionExecute;
  FActionHooked = false;
  FOldActionExecute = nullptr;
  FAction = AValue;
}

void TDkSplitter::SetDk_ColorA(const QColor &AValue) {
  FColorA = AValue;
  update();
}

void TDkSplitter::SetDk_ColorB(const QColor &AValue) {
  FColorB = AValue;
  update();
}

QString TDkSplitter::About() const { return QStringLiteral("Dolmatek Yazılım"); }

TControl *TDkSplitter::ControlNeighbour() const { return FControlNeighbour; }

// Every alignment other than top and bottom counts as upright.
bool TDkSplitter::Vertical() const { return Align() != alTop && Align() != alBottom; }

void TDkSplitter::Loaded() {
  TSplitter::Loaded();
  if (ComponentState().Contains(csDesigning))
    return;
  // 1. The action's shortcut goes into the hint, and the action toggles.
  if (FAction && FAction->Enabled()) {
    QString H;
    // The hint "Menu" with the shortcut F4 becomes "Menu (F4)"; a blank hint leaves just "(F4)".
    if (!FAction->Hint().trimmed().isEmpty())
      H = FAction->Hint() + QLatin1Char(' ');
    SetHint(H + QLatin1Char('(') + ShortCutToText(FAction->ShortCut()) + QLatin1Char(')'));
    // Stores the action's handler only once, so that a repeated call cannot save the toggle as the
    // original. While hooked, the action's own handler does not run.
    if (!FActionHooked) {
      FOldActionExecute = FAction->OnExecute;
      FActionHooked = true;
    }
    FAction->OnExecute = [this](TObject *Sender) { Toggle(Sender); };
  }
  // 2. The neighbour; the form's double-click handler is chained behind the toggle.
  FindNeighbour();
  if (FControlNeighbour) {
    FOldDblClick = OnDblClick;
    OnDblClick = [this](TObject *Sender) { Toggle(Sender); };
  }
}

void TDkSplitter::FindNeighbour() {
  FControlNeighbour = nullptr;
  QWidget *P = parentWidget();
  if (!FAutoResize || !P)
    return;
  QPoint Probe;
  // The probe is the pixel just beyond the bar at its top or left end. A left bar at x 200 tests x
  // 199; a right bar at 300 with width 7 tests 307.
  switch (Align()) {
  case alTop: Probe = QPoint(Left(), Top() - 1); break;
  case alBottom: Probe = QPoint(Left(), Top() + Height()); break;
  case alLeft: Probe = QPoint(Left() - 1, Top()); break;
  case alRight: Probe = QPoint(Left() + Width(), Top()); break;
  default: return;
  }
  for (QObject *O : P->children()) {
    TControl *C = ControlOf(O);
    if (!C || C == this || !C->Visible() || !C->Enabled())
      continue;
    QRect R = C->BoundsRect();
    // A control without width or height still takes the pixel before it.
    if (R.width() == 0)
      R = QRect(R.left() - 1, R.top(), 1, R.height());
    // Runs after the width case, so a control of size zero at 200, 50 ends as the single pixel
    // 199, 49.
    if (R.height() == 0)
      R = QRect(R.left(), R.top() - 1, R.width(), 1);
    if (R.contains(Probe)) {
      FControlNeighbour = C;
      // These sizes stay fixed until the next search; dragging the splitter does not update them.
      FControlWidth = C->Width();
      FControlHeight = C->Height();
      return;
    }
  }
}

void TDkSplitter::Toggle(TObject *Sender) {
  // 1. The mouse-down that follows a double click starts no drag.
  FDBState = true;
  // 2. The form's own handler.
  if (FOldDblClick)
    FOldDblClick(Sender);
  // Read only after the form's handler has run, since that handler may have removed the neighbour.
  TControl *N = FControlNeighbour;
  if (!N)
    return;
  switch (Align()) {
  case alTop:
  case alBottom:
    // 3. Collapsed or given its height back.
    N->SetHeight(N->Height() == FHideMinSize ? FControlHeight : FHideMinSize);
    // The bar is put against the neighbour's new edge first; AlignControls below then settles the
    // whole parent.
    if (Align() == alBottom)
      SetTop(N->Top() - Height());
    else
      SetTop(N->Top() + N->Height());
    break;
  case alLeft:
  case alRight: {
    // 4. Near its loaded width it collapses; anything else gets the loaded width back.
    const int W = N->Width();
    // Near means from half up to, but not including, one and a half times the loaded width,
    // doubled to stay in whole numbers. Loaded at 200, widths 100 to 299 collapse, while 99 or 300
    // go back to 200.
    const bool Near = 2 * W >= FControlWidth && 2 * W < 3 * FControlWidth;
    N->SetWidth(Near ? FHideMinSize : FControlWidth);
    if (Align() == alRight)
      SetLeft(N->Left() - Width());
    else
      SetLeft(N->Left() + N->Width());
    break;
  }
  default: return;
  }
  AlignControls(parentWidget());
  if (OnMoved)
    Guarded([&] { OnMoved(this); });
}

void TDkSplitter::paintEvent(QPaintEvent *) {
  QPainter Pn(this);
  const int W = width(), H = height();
  // The face: one band per pixel across the bar (at most 255 bands).
  const bool Vert = Vertical();
  const int Extent = Vert ? W : H;
  // At least one band, so the divisions below never meet zero. The default width of 7 gives seven
  // bands of one pixel.
  const int Bands = std::max(1, Extent % 256);
  for (int I = 0; I < Bands; ++I) {
    // Runs from 0 at the first band to 1 at the last, so the edges carry exactly FColorA and
    // FColorB; a single band is FColorA.
    const double T = Bands > 1 ? double(I) / (Bands - 1) : 0.0;
    const QColor C(FColorA.red() + qRound((FColorB.red() - FColorA.red()) * T),
                   FColorA.green() + qRound((FColorB.green() - FColorA.green()) * T),
                   FColorA.blue() + qRound((FColorB.blue() - FColorA.blue()) * T));
    // Each band ends where the next begins, so rounding leaves no gaps.
    const int From = Extent * I / Bands, To = Extent * (I + 1) / Bands;
    if (Vert)
      Pn.fillRect(QRect(From, 0, To - From, H), C);
    else
      Pn.fillRect(QRect(0, From, W, To - From), C);
  }
  // A disabled bar shows no grip and keeps the grip range of its last enabled painting.
  if (!isEnabled())
    return;
  // The grip: ten dots along the middle.
  const QColor Dark = palette().color(QPalette::Shadow);
  int X = Vert ? W / 2 - 1 : W / 2 - 20;
  int Y = Vert ? H / 2 - 20 : H / 2 - 1;
  // On an upright bar 400 high the grip starts at 180, the last dot sits at 216 and the recorded
  // end is 218.
  FGripStart = Vert ? Y : X;
  for (int I = 0; I < GripDots; ++I) {
    Pn.fillRect(QRect(X, Y, 2, 2), Dark);
    Pn.fillRect(QRect(X + 1, Y + 1, 2, 2), Qt::white);
    // Covers the pixel where the dark and the white square overlap.
    Pn.fillRect(QRect(X + 1, Y + 1, 1, 1), FColorA);
    // No step after the last dot, because the end of the grip is computed from its position.
    if (I < GripDots - 1)
      (Vert ? Y : X) += GripStep;
  }
  FGripEnd = (Vert ? Y : X) + 2;
}

void TDkSplitter::UpdateCursor(const QPoint &APos) {
  if (!FAutoResize)
    return;
  const int At = Vertical() ? APos.y() : APos.x();
  if (At >= FGripStart && At <= FGripEnd)
    setCursor(Vertical() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
  else
    setCursor(Qt::PointingHandCursor);
}

void TDkSplitter::mousePressEvent(QMouseEvent *AEvent) {
  // The mark is used up by one press, so the next one can drag again.
  if (FDBState) {
    FDBState = false;
    return;
  }
  TSplitter::mousePressEvent(AEvent);
}

void TDkSplitter::mouseMoveEvent(QMouseEvent *AEvent) {
  UpdateCursor(AEvent->position().toPoint());
  TSplitter::mouseMoveEvent(AEvent);
}

void TDkSplitter::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  // After loading with a neighbour this runs Toggle, which sets the mark that the press below
  // consumes. Without a neighbour the mark is not set here and the press goes on to the platform
  // splitter.
  if (AEvent->button() == Qt::LeftButton && OnDblClick)
    Guarded([&] { OnDblClick(this); });
  // As a plain press afterwards (which the toggle's mark turns away from dragging).
  mousePressEvent(AEvent);
}

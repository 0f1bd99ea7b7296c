#include "platform/ui/Controls.h"

#include "platform/ui/AlignOnShow.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QToolTip>

// --- Keys.

namespace {
struct TKeyPair {
  int Qt;
  WORD VK;
};
constexpr TKeyPair KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},        {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},   {Qt::Key_Slash, VK_DIVIDE},
};
} // namespace

WORD KeyEventToVK(const QKeyEvent &AEvent) {
  const int K = AEvent.key();
  const bool Keypad = AEvent.modifiers().testFlag(Qt::KeypadModifier);
  if (K >= Qt::Key_0 && K <= Qt::Key_9)
    return static_cast<WORD>(Keypad ? VK_NUMPAD0 + (K - Qt::Key_0) : '0' + (K - Qt::Key_0));
  if (K >= Qt::Key_A && K <= Qt::Key_Z)
    return static_cast<WORD>('A' + (K - Qt::Key_A));
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24)
    return static_cast<WORD>(VK_F1 + (K - Qt::Key_F1));
  if (Keypad && K == Qt::Key_Period)
    return VK_DECIMAL;
  for (const TKeyPair &P : KeyTable)
    if (P.Qt == K)
      return P.VK;
  return 0;
}

TShiftState KeyEventShift(const QKeyEvent &AEvent) {
  unsigned S = 0;
  const Qt::KeyboardModifiers M = AEvent.modifiers();
  if (M.testFlag(Qt::ShiftModifier))
    S |= ssShift;
  if (M.testFlag(Qt::ControlModifier))
    S |= ssCtrl;
  if (M.testFlag(Qt::AltModifier))
    S |= ssAlt;
  return TShiftState(S);
}

int VKToQtKey(WORD AKey) {
  if (AKey >= '0' && AKey <= '9')
    return Qt::Key_0 + (AKey - '0');
  if (AKey >= 'A' && AKey <= 'Z')
    return Qt::Key_A + (AKey - 'A');
  if (AKey >= VK_F1 && AKey <= VK_F24)
    return Qt::Key_F1 + (AKey - VK_F1);
  if (AKey >= VK_NUMPAD0 && AKey <= VK_NUMPAD0 + 9)
    return Qt::Key_0 + (AKey - VK_NUMPAD0);
  for (const TKeyPair &P : KeyTable)
    if (P.VK == AKey)
      return P.Qt;
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers ShiftToModifiers(TShiftState AShift) {
  Qt::KeyboardModifiers M;
  if (AShift.Contains(ssShift))
    M |= Qt::ShiftModifier;
  if (AShift.Contains(ssCtrl))
    M |= Qt::ControlModifier;
  if (AShift.Contains(ssAlt))
    M |= Qt::AltModifier;
  return M;
}

// --- Alignment.

namespace {
QSet<QWidget *> &Aligning() {
  static QSet<QWidget *> S;
  return S;
}
} // namespace

void AlignControls(QWidget *AParent) {
  if (!AParent || Aligning().contains(AParent))
    return;
  Aligning().insert(AParent);
  QRect R = AParent->contentsRect();
  auto *Form = CrossCast<TForm>(AParent);
  if (Form)
    R = Form->ClientRect();
  QList<TControl *> Aligned;
  for (QObject *O : AParent->children()) {
    TControl *C = ControlOf(O);
    if (!C || C->Align() == alNone || C->Align() == alCustom || !C->Visible() || C->Widget()->isWindow())
      continue;
    Aligned.append(C);
  }
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient})
    for (TControl *C : Aligned) {
      if (C->Align() != A)
        continue;
      QWidget *W = C->Widget();
      const int H = W->height(), Wd = W->width();
      switch (A) {
      case alTop:
        W->setGeometry(R.left(), R.top(), R.width(), H);
        R.setTop(R.top() + H);
        break;
      case alBottom:
        W->setGeometry(R.left(), R.bottom() + 1 - H, R.width(), H);
        R.setBottom(R.bottom() - H);
        break;
      case alLeft:
        W->setGeometry(R.left(), R.top(), Wd, std::max(0, R.height()));
        R.setLeft(R.left() + Wd);
        break;
      case alRight:
        W->setGeometry(R.right() + 1 - Wd, R.top(), Wd, std::max(0, R.height()));
        R.setRight(R.right() - Wd);
        break;
      case alClient:
        W->setGeometry(R.left(), R.top(), std::max(0, R.width()), std::max(0, R.height()));
        break;
      default:
        break;
      }
    }
  // An MDI form's client window takes what the aligned controls leave.
  if (Form && Form->MDIClient())
    Form->MDIClient()->setGeometry(R);
  Aligning().remove(AParent);
}

// Watches controls and their parents: resizes fire OnResize and lay out aligned controls.
class TControlWatch : public QObject {
  // Set on a control widget from its enter step to its exit step.
  static constexpr const char *kEnteredProperty = "dkEntered";
  static constexpr const char *kEnteringProperty = "dkEntering";

public:
  static TControlWatch *Instance() {
    static QPointer<TControlWatch> W;
    if (!W)
      W = new TControlWatch(QCoreApplication::instance());
    return W;
  }
  explicit TControlWatch(QObject *AParent) : QObject(AParent) {}

  // The control widget that has the focus as the watch saw it, and the one whose exit step
  // is running.
  QPointer<QWidget> FEntered;
  QPointer<QWidget> FExiting;

  // The forms being shown (TAlignOnShow), the widgets of theirs shown since, and those
  // whose layout waits for their own show.
  QList<QPointer<QWidget>> FShowing;
  QSet<QWidget *> FShown;
  QHash<QWidget *, QPointer<QWidget>> FPending;

  // Lays AParent out now, or when it is shown if it belongs to a form being shown and has
  // not been shown yet.
  void Align(QWidget *AParent) {
    if (AParent && !FShowing.isEmpty() && !FShown.contains(AParent))
      for (const QPointer<QWidget> &F : std::as_const(FShowing))
        if (F && (F == AParent || F->isAncestorOf(AParent))) {
          FPending.insert(AParent, AParent);
          return;
        }
    AlignControls(AParent);
  }
  void BeginShow(QWidget *AForm) { FShowing.append(AForm); }
  void EndShow() {
    FShowing.removeLast();
    if (!FShowing.isEmpty())
      return;
    FShown.clear();
    const QList<QPointer<QWidget>> Rest = FPending.values();
    FPending.clear();
    for (const QPointer<QWidget> &P : Rest)
      if (P)
        AlignControls(P);
  }

  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    auto *W = qobject_cast<QWidget *>(AObject);
    if (!W)
      return false;
    switch (AEvent->type()) {
    case QEvent::Resize:
      Align(W);
      if (TControl *C = ControlOf(W)) {
        if (C->Align() != alNone)
          Align(W->parentWidget());
        C->Resize();
      }
      break;
    case QEvent::Show:
      if (!FShowing.isEmpty()) {
        FShown.insert(W);
        if (const auto It = FPending.constFind(W); It != FPending.constEnd()) {
          FPending.erase(It);
          AlignControls(W);
        }
      }
      break;
    case QEvent::FocusIn: {
      TControl *C = ControlOf(W);
      if (!C)
        break;
      const Qt::FocusReason R = static_cast<QFocusEvent *>(AEvent)->reason();
      FEntered = W;
      // A control that takes the focus back while it is being left was never left, nor
      // one that gets it back from a popup or as its window is activated again. The
      // control a window focuses as it first shows is entered.
      const bool Entered = W->property(kEnteredProperty).toBool();
      if (R == Qt::PopupFocusReason || (R == Qt::ActiveWindowFocusReason && Entered) ||
          W == FExiting)
        break;
      // A control being destroyed with its form is neither entered nor left: the focus
      // moves through the controls while the form hides in its destructor, and their steps
      // (a data control writing its text, the handlers) belong to a form partly gone.
      if (C->ComponentState().Contains(csDestroying))
        break;
      W->setProperty(kEnteredProperty, true);
      // The widget's own focus step sees that this focus is an entry (an edit selects its
      // text on entry, also when the entry comes with its window's first activation).
      W->setProperty(kEnteringProperty, true);
      C->Guarded([&] { C->DoEnter(); });
      break;
    }
    case QEvent::FocusOut: {
      TControl *C = ControlOf(W);
      const Qt::FocusReason R = static_cast<QFocusEvent *>(AEvent)->reason();
      if (!C || R == Qt::PopupFocusReason || R == Qt::ActiveWindowFocusReason)
        break;
      // Only the control that was entered is left (one that got the focus back from a
      // failed exit loses it again without ever having had it).
      if (W != FEntered)
        break;
      FEntered = nullptr;
      // The widget handles its focus loss first; then the control's exit step runs.
      QPointer<QWidget> Guard(W);
      static_cast<QObject *>(W)->event(AEvent);
      if (!Guard)
        return true;
      if (C->ComponentState().Contains(csDestroying))
        return true;
      W->setProperty(kEnteredProperty, false);
      const QPointer<QWidget> OldExiting = FExiting;
      FExiting = W;
      C->Guarded([&] { C->DoExit(); });
      FExiting = OldExiting;
      return true;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (TControl *C = ControlOf(W); C && C->Align() != alNone)
        Align(W->parentWidget());
      break;
    case QEvent::ChildRemoved:
      AlignControls(W);
      break;
    case QEvent::ParentChange:
      if (QWidget *P = W->parentWidget()) {
        P->installEventFilter(this);
        // A control that is not aligned takes no room among the aligned ones.
        if (TControl *C = ControlOf(W); !C || C->Align() != alNone)
          AlignControls(P);
      }
      break;
    default:
      break;
    }
    return false;
  }
};

TAlignOnShow::TAlignOnShow(QWidget *AForm) {
  if (QCoreApplication::instance())
    TControlWatch::Instance()->BeginShow(AForm);
}

TAlignOnShow::~TAlignOnShow() {
  if (QCoreApplication::instance())
    TControlWatch::Instance()->EndShow();
}

TControl::TControl(TComponent *AOwner, QWidget *ASelf) : TComponent(AOwner), FWidget(ASelf) {
  if (QCoreApplication::instance())
    FWidget->installEventFilter(TControlWatch::Instance());
}

TControl::~TControl() {
  // The rest of the destruction (owned components, child widgets) runs on an object that
  // is no control any more: the watch must not treat it as one.
  if (QCoreApplication::instance())
    FWidget->removeEventFilter(TControlWatch::Instance());
}

TControl *ControlOf(QObject *AObject) { return CrossCast<TControl>(AObject); }

TControl *FindControl(QWidget *AWidget) {
  for (QWidget *W = AWidget; W; W = W->parentWidget()) {
    if (TControl *C = ControlOf(W))
      return C;
    if (W->isWindow())
      break;
  }
  return nullptr;
}

TControl *ScreenActiveControl() { return FindControl(QApplication::focusWidget()); }

QWidget *TControl::Parent() const { return FWidget->parentWidget(); }

void TControl::SetParent(QWidget *AParent) {
  if (TControl *C = ControlOf(AParent))
    AParent = C->ContainerWidget();
  QWidget *Old = FWidget->parentWidget();
  if (Old == AParent)
    return;
  const QRect G = FWidget->geometry();
  const Qt::WindowFlags Flags = FWidget->windowFlags() & ~Qt::WindowType_Mask;
  FWidget->setParent(AParent, AParent ? (Flags | Qt::Widget) : FWidget->windowFlags());
  FWidget->setGeometry(G);
  if (AParent) {
    AParent->installEventFilter(TControlWatch::Instance());
    FWidget->setVisible(FVisible);
    if (FAlign != alNone)
      AlignControls(AParent);
  }
  if (Old && FAlign != alNone)
    AlignControls(Old);
}

void TControl::SetAlign(TAlign AValue) {
  if (FAlign == AValue)
    return;
  FAlign = AValue;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (QWidget *P = FWidget->parentWidget()) {
    P->installEventFilter(TControlWatch::Instance());
    AlignControls(P);
  }
}

void TControl::Resize() {
  if (OnResize)
    Guarded([&] { OnResize(this); });
}

int TControl::Left() const { return BoundsWidget()->x(); }
void TControl::SetLeft(int AValue) { SetBounds(AValue, Top(), Width(), Height()); }
int TControl::Top() const { return BoundsWidget()->y(); }
void TControl::SetTop(int AValue) { SetBounds(Left(), AValue, Width(), Height()); }
int TControl::Width() const { return BoundsWidget()->width(); }
void TControl::SetWidth(int AValue) { SetBounds(Left(), Top(), AValue, Height()); }
int TControl::Height() const { return BoundsWidget()->height(); }
void TControl::SetHeight(int AValue) { SetBounds(Left(), Top(), Width(), AValue); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  BoundsWidget()->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  if (FAlign != alNone)
    RequestAlign();
}

int TControl::ClientWidth() const { return FWidget->contentsRect().width(); }
int TControl::ClientHeight() const { return FWidget->contentsRect().height(); }
void TControl::SetClientWidth(int AValue) { SetWidth(AValue + Width() - ClientWidth()); }
void TControl::SetClientHeight(int AValue) { SetHeight(AValue + Height() - ClientHeight()); }
QPoint TControl::ClientToScreen(const QPoint &APoint) const { return FWidget->mapToGlobal(APoint); }
QPoint TControl::ScreenToClient(const QPoint &APoint) const { return FWidget->mapFromGlobal(APoint); }

void TControl::SetVisible(bool AValue) {
  FVisible = AValue;
  if (FWidget->parentWidget() || !AValue)
    FWidget->setVisible(AValue);
}

bool TControl::Showing() const { return FWidget->isVisible(); }
bool TControl::Enabled() const { return !FWidget->testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool AValue) { FWidget->setEnabled(AValue); }

void TControl::SetHint(const QString &AValue) {
  FHint = AValue;
  FWidget->setToolTip(FShowHint ? AValue : QString());
}

void TControl::SetShowHint(bool AValue) {
  FShowHint = AValue;
  FWidget->setToolTip(FShowHint ? FHint : QString());
}

namespace {
// The controls of a parent in their tab order: numbered ones by number, the others after
// them in creation order.
QList<TControl *> TabList(QWidget *AParent) {
  QList<TControl *> L;
  if (!AParent)
    return L;
  for (QObject *O : AParent->children())
    if (TControl *C = ControlOf(O); C && !C->Widget()->isWindow())
      L.append(C);
  std::stable_sort(L.begin(), L.end(), [](TControl *A, TControl *B) {
    const int X = A->TabOrderValue(), Y = B->TabOrderValue();
    if ((X < 0) != (Y < 0))
      return X >= 0;
    return X >= 0 && X < Y;
  });
  return L;
}
} // namespace

int TControl::TabOrder() const {
  const QList<TControl *> L = TabList(FWidget->parentWidget());
  const int I = static_cast<int>(L.indexOf(const_cast<TControl *>(this)));
  return I >= 0 ? I : FTabOrder;
}

void TControl::SetTabOrder(int AValue) {
  QWidget *P = FWidget->parentWidget();
  if (!P) {
    FTabOrder = AValue;
    return;
  }
  QList<TControl *> L = TabList(P);
  L.removeOne(this);
  L.insert(std::clamp(AValue, 0, static_cast<int>(L.size())), this);
  for (int I = 0; I < L.size(); ++I) {
    L[I]->FTabOrder = I;
    if (I > 0)
      QWidget::setTabOrder(L[I - 1]->Widget(), L[I]->Widget());
  }
}

bool TControl::TabStop() const { return (FWidget->focusPolicy() & Qt::TabFocus) != 0; }
void TControl::SetTabStop(bool AValue) {
  FWidget->setFocusPolicy(AValue ? Qt::StrongFocus : (FWidget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus));
}

QFont TControl::Font() const { return FWidget->font(); }
void TControl::SetFont(const QFont &AValue) { FWidget->setFont(AValue); }

void TControl::SetCursor(TCursor AValue) {
  FCursor = AValue;
  if (AValue == crDefault)
    FWidget->unsetCursor();
  else if (Screen)
    FWidget->setCursor(Screen->Cursors(AValue));
}

TPopupMenu *TControl::PopupMenu() const { return FPopupMenu; }

void TControl::SetPopupMenu(TPopupMenu *AMenu) {
  FPopupMenu = AMenu;
  QObject::disconnect(FPopupLink);
  if (!AMenu) {
    FWidget->setContextMenuPolicy(Qt::DefaultContextMenu);
    return;
  }
  FWidget->setContextMenuPolicy(Qt::CustomContextMenu);
  FPopupLink = QObject::connect(FWidget, &QWidget::customContextMenuRequested, FWidget, [this](const QPoint &P) {
    Guarded([&] {
      TPopupMenu *M = PopupMenu();
      if (!M)
        return;
      M->SetPopupComponent(this);
      const QPoint G = FWidget->mapToGlobal(P);
      M->Popup(G.x(), G.y());
    });
  });
}

bool TControl::CanFocus() const {
  return FWidget->isVisible() && FWidget->isEnabled() && FWidget->focusPolicy() != Qt::NoFocus;
}
bool TControl::Focused() const { return FWidget->hasFocus() || QApplication::focusWidget() == FWidget; }
void TControl::SetFocus() {
  if (TForm *F = ParentForm())
    F->SetActiveControl(this);
  else
    FWidget->setFocus(Qt::OtherFocusReason);
}
void TControl::BringToFront() {
  QWidget *W = BoundsWidget();
  // The offscreen platform (tests) has no window stacking to change.
  if (W->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen"))
    return;
  W->raise();
}
void TControl::SendToBack() { FWidget->lower(); }
void TControl::Invalidate() { FWidget->update(); }
void TControl::Repaint() { FWidget->repaint(); }
void TControl::Update() { FWidget->update(); }

TForm *TControl::ParentForm() const {
  for (QWidget *W = FWidget->parentWidget(); W; W = W->parentWidget())
    if (auto *F = dynamic_cast<TForm *>(W))
      return F;
  return nullptr;
}

void TControl::DoEnter() {
  if (OnEnter)
    OnEnter(this);
}

void TControl::DoExit() {
  if (OnExit)
    OnExit(this);
}

void TControl::WndProc(TMessage &Message) {
  switch (Message.Msg) {
  case WM_KEYDOWN:
  case WM_KEYUP: {
    const int Key = VKToQtKey(static_cast<WORD>(Message.WParam));
    QWidget *Target = FWidget;
    if (Key == Qt::Key_Tab && Message.Msg == WM_KEYDOWN) {
      // The dialog key Tab moves the focus on, as the window manager does.
      if (TForm *F = ParentForm(); F && FWidget->hasFocus())
        F->SelectNext(this, true, true);
      else if (QWidget *N = FWidget->nextInFocusChain())
        N->setFocus(Qt::TabFocusReason);
      Message.Result = 0;
      return;
    }
    QKeyEvent E(Message.Msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &E);
    Message.Result = 0;
    return;
  }
  case WM_CHAR: {
    const QChar C(static_cast<char16_t>(Message.WParam));
    QKeyEvent E(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
    QCoreApplication::sendEvent(FWidget, &E);
    Message.Result = 0;
    return;
  }
  case CM_EXIT:
    DoExit();
    Message.Result = 0;
    return;
  case CM_ENTER:
    DoEnter();
    Message.Result = 0;
    return;
  case CM_COLORCHANGED:
    // A changed colour repaints the control and what stands on it.
    Invalidate();
    Message.Result = 0;
    return;
  default:
    TMessageReceiver::WndProc(Message);
  }
}

// --- The wait cursor.

TCursorGuard::TCursorGuard(TCursor ACursor) : FOld(Screen ? Screen->Cursor() : crDefault) {
  if (Screen)
    Screen->SetCursor(ACursor);
}

TCursorGuard::~TCursorGuard() {
  if (Screen)
    Screen->SetCursor(FOld);
}

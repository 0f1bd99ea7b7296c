/*
 * Gives Qt widgets the behaviour of Delphi forms: creation, showing, activation, closing, modal
 * loops, MDI children, key dispatch and a scrolling container. The first form constructed installs
 * one application-wide filter, which sees key presses before the widgets do and offers them to
 * shortcuts, form handlers and dialog buttons. A top-level form is its own window, while an MDI
 * child sits in a frame window inside the main form's client, so code that moves, shows or resizes
 * a form first asks which of the two it has. Visibility changes go through SetVisible, which makes
 * sure OnCreate has run before OnShow. A modal form stays in a local event loop until a non-zero
 * ModalResult survives the close questions, which are asked from a posted check rather than inside
 * the handler that set it.
 */
#include "platform/ui/Forms.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/AlignOnShow.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <utility>

// --- Key routing.

// Sees every key press of the program before its widget (see the header: shortcuts,
// KeyPreview, dialog keys).
class TFormKeyFilter : public QObject {
public:
  // Called by each form's constructor, but installs one filter only. The QPointer turns null when
  // the application object deletes the filter, so a later application object would get a new one.
  static void Install() {
    static QPointer<TFormKeyFilter> F;
    if (!F && QCoreApplication::instance()) {
      F = new TFormKeyFilter(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(F);
    }
  }
  explicit TFormKeyFilter(QObject *AParent) : QObject(AParent) {}

  // The filter sees every object of the application, also those of libraries built without
  // run-time type information (the browser engine's): the object is taken for a widget
  // through ObjectAsWidget, and only widgets are used.
  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    const QEvent::Type T = AEvent->type();
    // ShortcutOverride precedes the KeyPress of the same key. Forgetting the last event here
    // matters because FLast is only an address: a new press may be allocated where the old one
    // stood and would be taken for it.
    if (T == QEvent::ShortcutOverride || T == QEvent::KeyRelease) {
      FLast = nullptr;
      if (T == QEvent::KeyRelease)
        return KeyUp(AObject, static_cast<QKeyEvent *>(AEvent));
      return false;
    }
    // FSending is set while KeyDown sends its replacement key; filtering that one too would run
    // the form's handlers a second time.
    if (T != QEvent::KeyPress || FSending)
      return false;
    QWidget *W = ObjectAsWidget(AObject);
    if (!W)
      return false;
    // Qt hands a key that a widget leaves to its parents: the same event, seen once here.
    if (AEvent == FLast && FLastReceiver && W->isAncestorOf(FLastReceiver))
      return false;
    FLast = AEvent;
    FLastReceiver = W;
    TForm *Form = GetParentForm(W);
    // Keys of another window (a combo box's list, a menu) are not the form's.
    if (!Form || Form->window() != W->window())
      return false;
    auto *E = static_cast<QKeyEvent *>(AEvent);
    bool Consumed = false;
    // The result is kept outside the lambda, so a handler that fails before KeyDown returns leaves
    // the key unconsumed and the widget still gets it.
    CallGuarded(Form, [&] { Consumed = KeyDown(W, Form, E); });
    return Consumed;
  }

private:
  bool KeyUp(QObject *AObject, QKeyEvent *E) {
    QWidget *W = ObjectAsWidget(AObject);
    TForm *Form = W ? GetParentForm(W) : nullptr;
    // A release that the widget ignores travels up to its parents as well. Accepting it only at
    // the focus widget makes OnKeyUp fire once per release.
    if (!Form || !Form->FKeyPreview || !Form->OnKeyUp || AObject != QApplication::focusWidget())
      return false;
    WORD Key = KeyEventToVK(*E);
    if (!Key)
      return false;
    CallGuarded(Form, [&] { Form->OnKeyUp(Form, Key, KeyEventShift(*E)); });
    // The handler gets Key by reference; setting it to 0 swallows the release.
    return Key == 0;
  }

  // Tells whether Enter belongs to a text editor instead of the Default button. The walk up to the
  // window is needed because the receiver may be a widget inside the editor. An editable editor
  // keeps Enter; a read-only one does so only when its WantReturns property is true.
  static bool WantsReturn(QWidget *W) {
    for (QWidget *P = W; P; P = P->parentWidget()) {
      if (qobject_cast<QPlainTextEdit *>(P) || qobject_cast<QTextEdit *>(P))
        return !static_cast<QAbstractScrollArea *>(P)->property("readOnly").toBool() ||
               P->property("WantReturns").toBool();
      if (P->isWindow())
        break;
    }
    return false;
  }

  // Returns true when the key is used up, so the widget does not see it. The order of the steps is
  // the precedence: shortcuts, then the KeyPreview handlers, then the dialog keys.
  bool KeyDown(QWidget *W, TForm *Form, QKeyEvent *E) {
    WORD Key = KeyEventToVK(*E);
    const TShiftState Shift = KeyEventShift(*E);
    // Shift, Ctrl and Alt pressed alone are not looked up as shortcuts, but they do reach
    // OnKeyDown below.
    if (Key && Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU) {
      TWMKey Msg;
      Msg.CharCode = Key;
      Msg.Shift = Shift;
      if (Form->IsShortCut(Msg))
        return true;
      if (Application && Application->IsShortCut(Msg))
        return true;
      if (Form->FormStyle() == fsMDIChild)
        if (auto *Main = ApplicationMainForm(); Main && Main != Form && Main->IsShortCut(Msg))
          return true;
    }
    if (Key && Form->FKeyPreview && Form->OnKeyDown) {
      // Key set to 0 ends the matter. Changing it to another key affects only the Enter and Esc
      // test further down, because the character is still read from the original event.
      Form->OnKeyDown(Form, Key, Shift);
      if (Key == 0)
        return true;
    }
    const QString Text = E->text();
    // Keys without a character, such as the arrows, and events carrying several characters skip
    // OnKeyPress.
    if (Text.size() == 1 && Form->FKeyPreview && Form->OnKeyPress) {
      QChar C = Text.at(0);
      Form->OnKeyPress(Form, C);
      if (C.isNull())
        return true;
      // The event's text cannot be swapped in place, so the original is swallowed and a copy with
      // the new character goes straight to the widget. With 'a' turned into 'A', the widget
      // receives the same key code and modifiers but the text "A". A replaced key does not reach
      // the dialog keys below.
      if (C != Text.at(0)) {
        QKeyEvent Changed(QEvent::KeyPress, E->key(), E->modifiers(), QString(C));
        FSending = true;
        QCoreApplication::sendEvent(W, &Changed);
        FSending = false;
        return true;
      }
    }
    // Dialog keys.
    if ((Key == VK_RETURN || Key == VK_ESCAPE) && Shift.Bits() == 0) {
      // While the list is open, Enter picks an entry and Esc closes the list; neither may close
      // the form.
      if (auto *Combo = qobject_cast<QComboBox *>(W); Combo && Combo->view() && Combo->view()->isVisible())
        return false;
      if (Key == VK_RETURN && WantsReturn(W))
        return false;
      // A focused button wins over the Default one: Enter on a focused Cancel button clicks
      // Cancel, not OK.
      if (Key == VK_RETURN)
        if (auto *B = dynamic_cast<TButton *>(ControlOf(W)); B && B->isEnabled()) {
          B->Click();
          return true;
        }
      for (int I = 0; I < Form->ComponentCount(); ++I) {
        auto *B = dynamic_cast<TButton *>(Form->Components(I));
        // The form may own a button that stands on another form; that one must not react to this
        // form's keys. Among several matching buttons the first in component order is clicked.
        if (!B || !B->isVisible() || !B->isEnabled() || GetParentForm(B) != Form)
          continue;
        if ((Key == VK_RETURN && B->Default()) || (Key == VK_ESCAPE && B->Cancel())) {
          B->Click();
          return true;
        }
      }
    }
    return false;
  }

  // The press seen last, used for comparison only and not dereferenced, since the event is gone
  // once its delivery ends.
  QEvent *FLast = nullptr;
  QPointer<QWidget> FLastReceiver;
  bool FSending = false;
};

__attribute__((no_sanitize("vptr"))) QWidget *ObjectAsWidget(QObject *AObject) {
  // Not isWidgetType(): an inline function of Qt's header carries its own check.
  if (!AObject || !AObject->metaObject()->inherits(&QWidget::staticMetaObject))
    return nullptr;
  return static_cast<QWidget *>(AObject);
}

// The search starts at the widget itself and stops at the nearest form. A control on an MDI child
// therefore gives the child, although the main form is also among its parents.
TForm *GetParentForm(QWidget *AWidget) {
  for (QWidget *W = AWidget; W; W = W->parentWidget())
    if (auto *F = CrossCast<TForm>(W))
      return F;
  return nullptr;
}

TForm *ApplicationMainForm() { return CrossCast<TForm>(Application ? Application->MainForm() : nullptr); }

// --- The MDI client.

// The frame window of an MDI child: tells its form when it goes first.
class TMDIChildWindow : public QMdiSubWindow {
public:
  // The frame outlives a close; the form decides when the two are destroyed.
  explicit TMDIChildWindow(TForm *AForm) : FForm(AForm) { setAttribute(Qt::WA_DeleteOnClose, false); }
  // Runs when the frame goes first, for example together with its MDI area. The form is a child of
  // the frame and is deleted right after this, so its pointer must be cleared or its destructor
  // would delete the frame again.
  ~TMDIChildWindow() override {
    if (FForm && FForm->FSubWindow == this)
      FForm->FSubWindow = nullptr;
  }
  // Called by the form's destructor when the form goes first, so that the frame no longer reaches
  // into it.
  void Forget() { FForm = nullptr; }
  // The frame shows no title while it is made, sized and shown: a titled frame elides its
  // title again for every region and size it works out on the way. Its form's caption
  // comes back once the frame stands; a caption the form gets meanwhile the frame takes
  // at once, as always.
  void HoldTitle() {
    if (windowTitle().isEmpty())
      return;
    FTitleHeld = true;
    setWindowTitle(QString());
  }
  void ReleaseTitle() {
    // SetVisible and the guard in SetFormStyle may both call this; the exchange makes the second
    // call do nothing.
    if (!std::exchange(FTitleHeld, false))
      return;
    // A title that is no longer empty was set in the meantime and is kept.
    if (FForm && windowTitle().isEmpty())
      setWindowTitle(FForm->windowTitle());
  }

private:
  TForm *FForm;
  bool FTitleHeld = false;
};

TMDIClient::TMDIClient(TForm *AForm) : QMdiArea(AForm), FForm(AForm) {
  setObjectName(QStringLiteral("MDIClient"));
  connect(this, &QMdiArea::subWindowActivated, this, &TMDIClient::SubWindowActivated);
}

// Turns Qt's activation signal into Deactivate on the old child followed by Activate on the new
// one. FActive changes before either handler runs, so a nested activation is compared with the new
// child. A deleted child leaves it null and gets no Deactivate.
void TMDIClient::SubWindowActivated(QMdiSubWindow *AWindow) {
  TForm *New = AWindow ? dynamic_cast<TForm *>(AWindow->widget()) : nullptr;
  if (!New && currentSubWindow())
    return; // the program lost the activation; the current child stays the active one
  if (New == FActive.data())
    return;
  TForm *Old = FActive.data();
  FActive = New;
  if (Old)
    Old->SetActive(false);
  if (New)
    New->SetActive(true);
}

void TMDIClient::WndProc(TMessage &Message) {
  // Finds the child by its message handle. Forms that have no handle yet are passed over, and an
  // unknown handle makes the message do nothing.
  auto ChildOf = [this](WPARAM AHandle) -> TForm * {
    for (QMdiSubWindow *S : subWindowList())
      if (auto *F = dynamic_cast<TForm *>(S->widget()); F && F->HandleAllocated() &&
                                                        F->Handle() == static_cast<HWND>(AHandle))
        return F;
    return nullptr;
  };
  Message.Result = 0;
  switch (Message.Msg) {
  case WM_MDIACTIVATE:
    if (TForm *F = ChildOf(Message.WParam))
      F->SetFocus();
    return;
  case WM_MDIRESTORE:
    if (TForm *F = ChildOf(Message.WParam))
      F->SetWindowState(wsNormal);
    return;
  case WM_MDIMAXIMIZE:
    if (TForm *F = ChildOf(Message.WParam))
      F->SetWindowState(wsMaximized);
    return;
  case WM_MDIDESTROY:
    // Releases the child directly, without CloseQuery or OnClose.
    if (TForm *F = ChildOf(Message.WParam))
      F->Release();
    return;
  case WM_MDINEXT:
    // A non-zero LParam means backwards, as in the Windows message.
    if (Message.LParam)
      activatePreviousSubWindow();
    else
      activateNextSubWindow();
    return;
  case WM_MDITILE:
    tileSubWindows();
    return;
  case WM_MDICASCADE:
    cascadeSubWindows();
    return;
  case WM_MDIICONARRANGE:
    return;
  default:
    TMessageReceiver::WndProc(Message);
  }
}

// --- TForm.

TForm::TForm(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  TFormKeyFilter::Install();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::NoFocus);
  // Both Qt's and TControl's visibility start as hidden. The widget is not visible here, so
  // SetVisible takes its early exit and OnHide does not fire.
  QWidget::setVisible(false);
  SetVisible(false);
  resize(320, 240);
  ApplyWindowFlags();
  if (Screen)
    Screen->AddForm(this);
}

TForm::~TForm() {
  if (Screen)
    Screen->RemoveForm(this);
  Destroying();
  // OnDestroy is the counterpart of OnCreate: a form whose creation did not finish does not get
  // it.
  if (FCreated)
    CallGuarded(this, [&] { DoDestroy(); });
  // Lets a running ShowModal leave its loop; its QPointer then tells it that the form is gone.
  if (FModalLoop)
    FModalLoop->exit();
  // The order matters. The frame owns the form as its child widget, so the form must be detached
  // before the frame is deleted, or the frame would destroy a form that is already in its
  // destructor.
  if (auto *S = static_cast<TMDIChildWindow *>(FSubWindow)) {
    FSubWindow = nullptr;
    S->Forget();
    QWidget::hide();
    setParent(nullptr);
    delete S;
  }
}

void TForm::AfterConstruction() {
  // FCreating covers an OnCreate handler that calls Show: SetVisible comes back here and must not
  // start OnCreate again.
  if (FCreated || FCreating)
    return;
  FCreating = true;
  DoCreate();
  FCreating = false;
  FCreated = true;
}

void TForm::SetName(const QString &AName) {
  QString N = AName;
  TComponent *O = Owner();
  if (!FCreated && !FCreating && O && !N.isEmpty()) {
    TComponent *Taken = O->FindComponent(N);
    // Also stops when the component found is this form itself, so giving a form the name it
    // already has adds no number.
    for (int I = 1; Taken && Taken != this; ++I) {
      N = AName + QStringLiteral("_") + QString::number(I);
      Taken = O->FindComponent(N);
    }
  }
  TComponent::SetName(N);
}

void TForm::DoCreate() {
  if (OnCreate)
    OnCreate(this);
}
void TForm::DoShow() {
  if (OnShow)
    OnShow(this);
}
void TForm::DoHide() {
  if (OnHide)
    OnHide(this);
}
void TForm::Activate() {
  if (OnActivate)
    OnActivate(this);
}
void TForm::Deactivate() {
  if (OnDeactivate)
    OnDeactivate(this);
}
void TForm::DoClose(TCloseAction &Action) {
  if (OnClose)
    OnClose(this, Action);
}
void TForm::DoDestroy() {
  if (OnDestroy)
    OnDestroy(this);
}

// Fires OnActivate or OnDeactivate only on a real change. The flag and Screen are updated first,
// so the handler already finds the new state.
void TForm::SetActive(bool AActive) {
  if (FActive == AActive)
    return;
  FActive = AActive;
  if (AActive && Screen)
    Screen->FormActivated(this);
  CallGuarded(this, [&] {
    if (AActive)
      Activate();
    else
      Deactivate();
  });
}

bool TForm::Active() const { return FActive; }

namespace {

// The flags of an MDI child's frame window for the form's border.
Qt::WindowFlags MDIChildFlags(TFormBorderStyle ABorderStyle, TBorderIcons ABorderIcons) {
  Qt::WindowFlags F = Qt::SubWindow;
  if (ABorderStyle != bsNone) {
    F |= Qt::WindowTitleHint;
    if (ABorderIcons & biSystemMenu) {
      F |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (ABorderIcons & biMinimize)
        F |= Qt::WindowMinimizeButtonHint;
      if (ABorderIcons & biMaximize)
        F |= Qt::WindowMaximizeButtonHint;
    }
  } else
    F |= Qt::FramelessWindowHint;
  return F;
}

} // namespace

// Three cases: an MDI child passes its flags to its frame, a form embedded in another widget is
// left alone, and a top-level form sets its own.
void TForm::ApplyWindowFlags() {
  if (FFormStyle == fsMDIChild) {
    if (!FSubWindow)
      return;
    const Qt::WindowFlags F = MDIChildFlags(FBorderStyle, FBorderIcons);
    // The same flags again would only hide the frame, make it anew and show it.
    if (FSubWindow->windowFlags() == F)
      return;
    // setWindowFlags hides a visible window, so it has to be shown again afterwards.
    const bool WasVisible = FSubWindow->isVisible();
    FSubWindow->setWindowFlags(F);
    if (WasVisible)
      FSubWindow->show();
    return;
  }
  // Window flags would tear an embedded form out of its parent and make it a separate window.
  if (parentWidget())
    return;
  Qt::WindowFlags F = Qt::Window;
  if (FBorderStyle == bsNone)
    F |= Qt::FramelessWindowHint;
  else {
    if (FBorderStyle == bsDialog)
      F = Qt::Dialog;
    else if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
      F = Qt::Tool;
    // CustomizeWindowHint switches off Qt's default decorations, so only the buttons added below
    // appear.
    F |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (FBorderIcons & biSystemMenu) {
      F |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
        if (FBorderIcons & biMinimize)
          F |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons & biMaximize)
          F |= Qt::WindowMaximizeButtonHint;
      }
      if (FBorderIcons & biHelp)
        F |= Qt::WindowContextHelpButtonHint;
    }
  }
  if (FFormStyle == fsStayOnTop)
    F |= Qt::WindowStaysOnTopHint;
  const bool WasVisible = isVisible();
  setWindowFlags(F);
  // Qt's show, not the form's Show: the window only returns with new flags, and OnShow must not
  // fire for that.
  if (WasVisible)
    QWidget::show();
}

void TForm::SetBorderStyle(TFormBorderStyle AValue) {
  FBorderStyle = AValue;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons AValue) {
  FBorderIcons = AValue;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle AValue) {
  if (FFormStyle == AValue)
    return;
  const TFormStyle Old = FFormStyle;
  FFormStyle = AValue;
  // The client is made once and placed behind the form's other controls; it stays if the style
  // changes later.
  if (AValue == fsMDIForm && !FMDIClient) {
    FMDIClient = new TMDIClient(this);
    FMDIClient->setGeometry(ClientRect());
    FMDIClient->lower();
    FMDIClient->show();
  }
  if (AValue == fsMDIChild) {
    try {
      // FFormStyle is already fsMDIChild here because ApplyWindowFlags, called on the way, decides
      // by it. If there is no MDI client, the old style is restored before the exception goes on.
      AttachToMDIClient();
    } catch (...) {
      FFormStyle = Old;
      throw;
    }
    // Gives the frame its title back even when Show is left by an exception.
    const auto Title = qScopeGuard([this] {
      if (auto *S = static_cast<TMDIChildWindow *>(FSubWindow))
        S->ReleaseTitle();
    });
    Show();
    return;
  }
  ApplyWindowFlags();
}

void TForm::AttachToMDIClient() {
  if (FSubWindow)
    return;
  auto *Main = ApplicationMainForm();
  if (!Main || !Main->FMDIClient)
    throw EInvalidOperation(QStringLiteral("Cannot create form. No MDI forms are currently active"));
  // Read before the form enters the frame, because its geometry is relative to the frame
  // afterwards.
  const QRect G = geometry();
  auto *S = new TMDIChildWindow(this);
  FSubWindow = S;
  // The frame goes into the client's area and takes its flags while it is still empty:
  // moved there with the form inside, or given other flags then, it would carry every one
  // of the form's widgets along each time.
  S->setParent(Main->FMDIClient->viewport());
  S->setWindowFlags(MDIChildFlags(FBorderStyle, FBorderIcons));
  S->setWidget(this);
  S->HoldTitle();
  Main->FMDIClient->addSubWindow(S);
  ApplyWindowFlags();
  // The designed size is normally the form's own, so the frame's borders are added. If they take 8
  // by 30 pixels, a 320 x 240 form gets a 328 x 270 frame; with FMDIFrameSized the frame itself is
  // 320 x 240.
  const int FrameW = FMDIFrameSized ? 0 : S->width() - S->contentsRect().width();
  const int FrameH = FMDIFrameSized ? 0 : S->height() - S->contentsRect().height();
  S->setGeometry(G.x(), G.y(), G.width() + FrameW, G.height() + FrameH);
  // Lets the next show place the form again, now relative to the MDI client.
  FPositioned = false;
}

// The widget whose position, size and window state stand for the form: the frame for an MDI child,
// else the form itself.
QWidget *TForm::BoundsWidget() const {
  if (FSubWindow)
    return FSubWindow;
  return const_cast<TForm *>(this);
}

QRect TForm::ClientRect() const {
  QRect R = rect();
  // Moves only the top edge: in a 240 pixel high form with a 22 pixel menu bar the client area
  // starts at 22 and is 218 high.
  if (FMenuBar && FMenuBar->isVisible())
    R.setTop(FMenuBar->height());
  return R;
}

void TForm::SetClientWidth(int AValue) {
  // Frame width minus form width is the border, which must be kept. A 328 wide frame around a 320
  // wide form becomes 408 for a client width of 400.
  if (FSubWindow)
    FSubWindow->resize(FSubWindow->width() - width() + AValue, FSubWindow->height());
  else
    resize(AValue, height());
}

void TForm::SetClientHeight(int AValue) {
  // The height taken by the menu bar. With 240 - 218 = 22, a client height of 300 needs a form 322
  // high.
  const int Extra = height() - ClientHeight();
  if (FSubWindow)
    FSubWindow->resize(FSubWindow->width(), FSubWindow->height() - height() + AValue + Extra);
  else
    resize(width(), AValue + Extra);
}

// The bar is placed by hand across the full width. The controls are aligned after it because
// ClientRect starts below the bar.
void TForm::LayoutMenuBar() {
  if (!FMenuBar)
    return;
  FMenuBar->setGeometry(0, 0, width(), FMenuBar->sizeHint().height());
  AlignControls(this);
}

void TForm::SetMenu(TMainMenu *AMenu) {
  FMenu = AMenu;
  if (!AMenu) {
    // The form lays its controls out while the bar leaves it: it must not see the bar then.
    delete std::exchange(FMenuBar, nullptr);
    AlignControls(this);
    return;
  }
  // An existing bar is reused when one menu replaces another.
  if (!FMenuBar) {
    FMenuBar = new QMenuBar(this);
    // The bar must stand inside the form, since ClientRect subtracts its height.
    FMenuBar->setNativeMenuBar(false);
  }
  AMenu->AttachTo(FMenuBar);
  FMenuBar->show();
  LayoutMenuBar();
}

TWindowState TForm::WindowState() const {
  const QWidget *W = BoundsWidget();
  // A hidden top-level form reports the state it will be shown in; Qt's own state is only brought
  // up to date on showing.
  if (!W->isVisible() && !FSubWindow)
    return FWindowState;
  // Tested before maximised, because a minimised window can still carry the maximised state it
  // will return to.
  if (W->isMinimized())
    return wsMinimized;
  if (W->isMaximized())
    return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState AValue) {
  FWindowState = AValue;
  QWidget *W = BoundsWidget();
  // For a hidden top-level form the value is only stored; SetVisible applies it.
  if (!W->isVisible() && !FSubWindow)
    return;
  switch (AValue) {
  case wsMinimized: W->showMinimized(); break;
  case wsMaximized: W->showMaximized(); break;
  case wsNormal: W->showNormal(); break;
  }
}

// Places the form on its first show only, so that a form hidden and shown again stays where the
// user moved it.
void TForm::ApplyPosition() {
  if (FPositioned)
    return;
  FPositioned = true;
  QWidget *W = BoundsWidget();
  QRect Area;
  if (FSubWindow) {
    if (FPosition == poDesigned || FPosition == poDefault || FPosition == poDefaultSizeOnly)
      return;
    if (QMdiArea *A = FSubWindow->mdiArea())
      Area = A->viewport()->rect();
  } else {
    TForm *Center = nullptr;
    if (FPosition == poMainFormCenter)
      Center = ApplicationMainForm();
    else if (FPosition == poOwnerFormCenter)
      Center = dynamic_cast<TForm *>(Owner());
    // The main or owner form counts only while visible; otherwise these two positions fall back to
    // the centre of the primary screen.
    if (Center && Center != this && Center->isVisible())
      Area = Center->frameGeometry();
    else if (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter ||
             FPosition == poOwnerFormCenter) {
      if (QScreen *S = QGuiApplication::primaryScreen())
        Area = S->availableGeometry();
    }
  }
  if (Area.isNull())
    return;
  // Centres by half the difference. A 320 x 240 window in an area of 1920 x 1040 at 0,0 goes to
  // 800,400.
  W->move(Area.x() + (Area.width() - W->width()) / 2, Area.y() + (Area.height() - W->height()) / 2);
}

// Also useful on a form that is already visible: SetVisible then changes nothing, but the form
// still comes to the front and is activated.
void TForm::Show() {
  SetVisible(true);
  BringToFront();
  if (FSubWindow) {
    if (QMdiArea *A = FSubWindow->mdiArea())
      A->setActiveSubWindow(FSubWindow);
  } else
    activateWindow();
}

void TForm::ShowNoActivate() {
  // Set only around this one show, so that a later Show activates the form normally.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  SetVisible(true);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TForm::Hide() { SetVisible(false); }

void TForm::SetVisible(bool AValue) {
  if (AValue)
    AfterConstruction();
  // Both records must agree that the form is visible. When nothing changes, only TControl's flag
  // is brought in line, and no event fires.
  const bool Was = TControl::Visible() && BoundsWidget()->isVisible();
  if (AValue == Was) {
    TControl::SetVisible(AValue);
    return;
  }
  if (AValue) {
    // OnShow runs before placing, so a handler may still change the size or Position and the form
    // is centred with the final values.
    CallGuarded(this, [&] { DoShow(); });
    ApplyPosition();
    const TAlignOnShow OnceEach(this);
    TControl::SetVisible(true);
    // The form is made visible inside its frame first and the frame follows in the stored state;
    // the title returns last.
    QWidget::setVisible(true);
    if (FSubWindow) {
      switch (FWindowState) {
      case wsMinimized: FSubWindow->showMinimized(); break;
      case wsMaximized: FSubWindow->showMaximized(); break;
      default: FSubWindow->show(); break;
      }
      static_cast<TMDIChildWindow *>(FSubWindow)->ReleaseTitle();
    } else {
      switch (FWindowState) {
      case wsMinimized: QWidget::showMinimized(); break;
      case wsMaximized: QWidget::showMaximized(); break;
      default: break;
      }
    }
    // The remembered widget may have moved to another window since; focusing it then would pull
    // the focus away from this form.
    if (FActiveControl && FActiveControl->window() == window())
      FActiveControl->setFocus(Qt::OtherFocusReason);
  } else {
    CallGuarded(this, [&] { DoHide(); });
    TControl::SetVisible(false);
    if (FSubWindow)
      FSubWindow->hide();
    else
      QWidget::setVisible(false);
    // A hidden top-level form is deactivated at once. An MDI child is left to the client's
    // activation signal.
    if (FActive && !FSubWindow)
      SetActive(false);
  }
}

void TForm::showEvent(QShowEvent *AEvent) {
  QWidget::showEvent(AEvent);
  // The menu bar counts as visible only once the form is shown, so earlier alignments ignored it.
  // AlignControls follows separately because LayoutMenuBar does nothing without a bar.
  LayoutMenuBar();
  AlignControls(this);
}

void TForm::SetFocus() {
  if (FSubWindow) {
    if (FSubWindow->isMinimized())
      FSubWindow->showNormal();
    if (QMdiArea *A = FSubWindow->mdiArea())
      A->setActiveSubWindow(FSubWindow);
  } else {
    BringToFront();
    activateWindow();
  }
}

// The first refusal ends the questions: the remaining children and the form's own handler are then
// not asked.
bool TForm::CloseQuery() {
  bool CanClose = true;
  // MDI children are asked first, as the MDI form closes them with itself.
  if (FFormStyle == fsMDIForm)
    for (int I = 0; I < MDIChildCount(); ++I)
      if (!MDIChildren(I)->CloseQuery())
        return false;
  if (OnCloseQuery)
    OnCloseQuery(this, CanClose);
  return CanClose;
}

void TForm::Close() {
  // For a modal form Close only sets the result; CloseQuery and OnClose follow from the posted
  // CheckModal.
  if (FModal) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery())
    return;
  TCloseAction Action;
  if (FFormStyle == fsMDIChild)
    Action = (FBorderIcons & biMinimize) ? caMinimize : caNone;
  else
    Action = caHide;
  DoClose(Action);
  if (Action == caNone)
    return;
  // For the main form any action except caNone ends the program, caMinimize included.
  if (Application && Application->MainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  switch (Action) {
  case caHide: Hide(); break;
  case caMinimize: SetWindowState(wsMinimized); break;
  case caFree: Release(); break;
  default: break;
  }
}

// The deletion waits for the event loop, so the calling handler can still use the form. The
// QPointer makes a repeated Release, or a form deleted earlier, end in deleting null. An MDI
// child's frame disappears from view at once.
void TForm::Release() {
  QPointer<TForm> Self(this);
  if (FSubWindow)
    FSubWindow->hide();
  QTimer::singleShot(0, QCoreApplication::instance(), [Self] { delete Self.data(); });
}

void TForm::CloseBoxClick() { Close(); }

void TForm::closeEvent(QCloseEvent *AEvent) {
  // Qt must not close the window itself; whether it goes is decided by Close and its questions.
  AEvent->ignore();
  CallGuarded(this, [&] { CloseBoxClick(); });
}

namespace {
// The active top-level form: a newly active form first deactivates it (Delphi's order).
QPointer<TForm> &ActiveTopForm() {
  static QPointer<TForm> F;
  return F;
}
} // namespace

void TForm::changeEvent(QEvent *AEvent) {
  QWidget::changeEvent(AEvent);
  // MDI children get their activation from TMDIClient, and embedded forms are not windows, so
  // neither is handled here.
  if (AEvent->type() != QEvent::ActivationChange || FSubWindow || !isWindow())
    return;
  if (isActiveWindow()) {
    // The old form may not have received its own change yet. When that arrives, its FActive is
    // already false and SetActive does nothing.
    if (TForm *Old = ActiveTopForm(); Old && Old != this)
      Old->SetActive(false);
    ActiveTopForm() = this;
    SetActive(true);
  } else {
    if (ActiveTopForm() == this)
      ActiveTopForm() = nullptr;
    SetActive(false);
  }
}

// The check is posted so that the handler setting the result can finish first. Several results set
// before it runs share one check and the last one counts; setting mrNone again in time keeps the
// form open.
void TForm::SetModalResult(TModalResult AValue) {
  FModalResult = AValue;
  if (FModal && AValue != mrNone && !FModalCheckPosted) {
    FModalCheckPosted = true;
    QPointer<TForm> Self(this);
    QTimer::singleShot(0, this, [Self] {
      if (Self) {
        Self->FModalCheckPosted = false;
        Self->CheckModal();
      }
    });
  }
}

void TForm::CheckModal() {
  if (!FModal || FModalResult == mrNone)
    return;
  CallGuarded(this, [&] { CloseModal(); });
  // CloseModal clears the result when the form refuses to close, so the loop ends only if the
  // result is still there.
  if (FModalResult != mrNone && FModalLoop)
    FModalLoop->exit();
}

void TForm::CloseModal() {
  // caNone stands for a refused CloseQuery and is replaced only when the form agrees.
  TCloseAction Action = caNone;
  try {
    if (CloseQuery()) {
      Action = caHide;
      DoClose(Action);
    }
  } catch (...) {
    // An exception in a close handler keeps the form open, as a refusal would.
    FModalResult = mrNone;
    throw;
  }
  if (Action == caNone)
    FModalResult = mrNone;
  else if (Action == caFree)
    Release();
}

TModalResult TForm::ShowModal() {
  // The program is ending (Terminate, an end signal): no form comes on the screen any more,
  // as if it had been cancelled at once.
  if (Application && Application->Ending())
    return mrCancel;
  if (TControl::Visible() && isVisible())
    throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  if (FModal || FFormStyle == fsMDIChild)
    throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  // Handlers running in the loop may delete the form, so after the loop no member may be touched
  // before Self is tested.
  QPointer<TForm> Self(this);
  QEventLoop Loop;
  FModal = true;
  FModalResult = mrNone;
  FModalLoop = &Loop;
  // Set before Show, because Qt applies the modality when the window is shown.
  setWindowModality(Qt::ApplicationModal);
  Show();
  // A result set while showing, for example in OnShow, makes the call return without entering the
  // loop. The posted check then finds FModal false and does nothing.
  if (FModalResult == mrNone)
    Loop.exec(QEventLoop::DialogExec);
  if (!Self)
    return mrCancel;
  // Loop is a local variable, so the pointer must not outlive this call.
  FModalLoop = nullptr;
  FModal = false;
  Hide();
  setWindowModality(Qt::NonModal);
  return FModalResult;
}

TControl *TForm::ActiveControl() const {
  QWidget *W = FActiveControl.data();
  // While visible, the real focus counts; otherwise the remembered control does. The focus may be
  // on an inner widget, so the loop climbs to the first parent that belongs to a control.
  if (isVisible() && focusWidget())
    W = focusWidget();
  for (; W && W != this; W = W->parentWidget())
    if (TControl *C = ControlOf(W))
      return C;
  return nullptr;
}

void TForm::SetActiveControl(TControl *AControl) {
  // Before the form is visible this is only remembered; SetVisible gives the focus later.
  FActiveControl = AControl ? AControl->Widget() : nullptr;
  if (AControl && isVisible())
    AControl->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::SelectNext(TControl *ACurrent, bool AGoForward, bool ACheckTabStop) {
  QWidget *Start = ACurrent ? ACurrent->Widget() : this;
  QWidget *W = Start;
  do {
    W = AGoForward ? W->nextInFocusChain() : W->previousInFocusChain();
    // The focus chain is a ring, so coming back to the start means that no other widget qualifies
    // and the focus stays.
    if (W == Start)
      return;
    // The chain covers the whole window. For an MDI child it also holds the main form's widgets
    // and those of other children, which must be skipped.
    if (W->window() != window() || !isAncestorOf(W) || !W->isVisible() || !W->isEnabled())
      continue;
    // With ACheckTabStop only widgets reachable by Tab qualify; without it any widget that can
    // take the focus does.
    if (ACheckTabStop ? (W->focusPolicy() & Qt::TabFocus) : W->focusPolicy() != Qt::NoFocus) {
      W->setFocus(AGoForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  } while (W && W != Start);
}

bool TForm::IsShortCut(TWMKey &AMessage) {
  bool Handled = false;
  if (OnShortCut) {
    OnShortCut(AMessage, Handled);
    if (Handled)
      return true;
  }
  const TShortCut SC = ShortCut(AMessage.CharCode, AMessage.Shift);
  if (FMenu && FMenu->IsShortCut(SC))
    return true;
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto *L = dynamic_cast<TActionList *>(Components(I)))
      if (L->IsShortCut(SC))
        return true;
  return false;
}

int TForm::MDIChildCount() const { return static_cast<int>(MDIChildList().size()); }

// Gives nullptr for an index out of range. The list is built anew on each call, so indexes shift
// when a child is activated or goes away.
TForm *TForm::MDIChildren(int AIndex) const { return MDIChildList().value(AIndex); }

QList<TForm *> TForm::MDIChildList() const {
  QList<TForm *> L;
  if (!FMDIClient)
    return L;
  const QList<QMdiSubWindow *> Stack = FMDIClient->subWindowList(QMdiArea::StackingOrder);
  // The current child first, then the others from the top of the stack down.
  QMdiSubWindow *Cur = FMDIClient->currentSubWindow();
  if (Cur)
    if (auto *F = dynamic_cast<TForm *>(Cur->widget()))
      L.append(F);
  // Qt lists the topmost window last, hence the backward walk; the current child is already in the
  // list and is left out.
  for (qsizetype I = Stack.size() - 1; I >= 0; --I)
    if (auto *F = dynamic_cast<TForm *>(Stack.at(I)->widget()); F && Stack.at(I) != Cur)
      L.append(F);
  return L;
}

TForm *TForm::ActiveMDIChild() const {
  if (!FMDIClient)
    return nullptr;
  QMdiSubWindow *S = FMDIClient->currentSubWindow();
  return S ? dynamic_cast<TForm *>(S->widget()) : nullptr;
}

void TForm::Cascade() {
  if (FMDIClient)
    FMDIClient->cascadeSubWindows();
}
void TForm::Tile() {
  if (FMDIClient)
    FMDIClient->tileSubWindows();
}
void TForm::ArrangeIcons() {}
void TForm::Next() {
  if (FMDIClient)
    FMDIClient->activateNextSubWindow();
}
void TForm::Previous() {
  if (FMDIClient)
    FMDIClient->activatePreviousSubWindow();
}

void TForm::WndProc(TMessage &Message) {
  // Goes directly to Close, so an overridden CloseBoxClick is not involved.
  if (Message.Msg == WM_CLOSE) {
    Close();
    Message.Result = 0;
    return;
  }
  TControl::WndProc(Message);
}

// --- TScrollBox.

TScrollBox::TScrollBox(TComponent *AOwner) : QScrollArea(nullptr), TControl(AOwner, this) {
  FInner = new QWidget;
  // Reports controls that are added to or removed from the inner area, so that its size can
  // follow.
  FInner->installEventFilter(this);
  setWidget(FInner);
  // UpdateScrollRange sizes the inner widget itself; Qt would otherwise fit it to the visible
  // area.
  setWidgetResizable(false);
  setFrameShape(QFrame::StyledPanel);
}

void TScrollBox::UpdateScrollRange() {
  QRect R;
  for (QObject *O : FInner->children())
    if (auto *W = qobject_cast<QWidget *>(O); W && !W->isHidden())
      if (TControl *C = ControlOf(W); !C || C->Align() == alNone)
        R = R.united(W->geometry());
  const QSize V = viewport()->size();
  // A control at 10,10 of 100 x 400 has right 109 and bottom 409; with a 200 x 150 viewport the
  // inner area becomes 200 x 410. Without controls the empty rectangle gives 0 x 0 and the
  // viewport size is used.
  FInner->resize(std::max(V.width(), R.right() + 1), std::max(V.height(), R.bottom() + 1));
}

void TScrollBox::resizeEvent(QResizeEvent *AEvent) {
  QScrollArea::resizeEvent(AEvent);
  UpdateScrollRange();
}

bool TScrollBox::eventFilter(QObject *AObject, QEvent *AEvent) {
  // ChildAdded comes before the new control is fully built and placed, so measuring waits for the
  // event loop. The timer is bound to the box and lapses if the box is destroyed first.
  if (AObject == FInner && (AEvent->type() == QEvent::ChildAdded || AEvent->type() == QEvent::ChildRemoved))
    QTimer::singleShot(0, this, [this] { UpdateScrollRange(); });
  return QScrollArea::eventFilter(AObject, AEvent);
}

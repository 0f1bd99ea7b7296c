#pragma once
// The control part of every visual component. A control is a Qt widget first, then a
// TControl (a TComponent that knows its widget):
//
//   class TPanel : public QFrame, public TControl { Q_OBJECT VCL_CONTROL_PROPERTIES ... };
//   TPanel(TComponent *AOwner) : QFrame(nullptr), TControl(AOwner, this) {}
//
// TControl keeps what the forms expect of a control: Align (really laid out: controls
// docked top, bottom, left, right and client in creation order, as the parent resizes),
// Left/Top/Width/Height, Parent, Visible (the control's own flag, not whether it is on
// screen), Enabled, Hint/ShowHint, TabOrder/TabStop. A control is a message receiver too:
// WM_KEYDOWN/WM_KEYUP/WM_CHAR reach its widget as key events.
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Screen.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QKeyEvent;
class TForm;
class TPopupMenu;

// --- Keys and shift states.
using WORD = uint16_t;

enum TShiftStateItem : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
// A set of TShiftStateItem ("ssCtrl in Shift" is Shift.Contains(ssCtrl)).
class TShiftState {
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(unsigned ABits) : FBits(ABits) {}
  constexpr bool Contains(TShiftStateItem AItem) const { return (FBits & AItem) != 0; }
  constexpr unsigned Bits() const { return FBits; }
  constexpr bool operator==(const TShiftState &) const = default;

private:
  unsigned FBits = 0;
};

// Virtual key codes (as the forms and the shortcut files know them).
constexpr WORD VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
               VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
               VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
               VK_RIGHT = 39, VK_DOWN = 40, VK_SNAPSHOT = 44, VK_INSERT = 45, VK_DELETE = 46,
               VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109,
               VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_F12 = 123, VK_F24 = 135;

// The virtual key of a Qt key event (0 when it has none) and its shift state.
WORD KeyEventToVK(const QKeyEvent &AEvent);
TShiftState KeyEventShift(const QKeyEvent &AEvent);
// The Qt key for a virtual key (Qt::Key_unknown when none).
int VKToQtKey(WORD AKey);
Qt::KeyboardModifiers ShiftToModifiers(TShiftState AShift);

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;

using TKeyEvent = std::function<void(TObject *Sender, WORD &Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;

// --- Alignment.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// Lays out the aligned controls among AParent's child widgets: top ones from the top down,
// bottom ones from the bottom up, then left, right, and client fills what remains; each
// group in creation (child) order; hidden controls take no room.
void AlignControls(QWidget *AParent);

// Messages a control understands.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT CM_EXIT = 0xB01B;
constexpr UINT CM_ENTER = 0xB01A;

class TControl : public TComponent, public TMessageReceiver {
public:
  TControl(TComponent *AOwner, QWidget *ASelf);
  ~TControl() override;

  QWidget *Widget() const { return FWidget; }
  // The widget whose geometry Left/Top/Width/Height are (an MDI child's frame window).
  virtual QWidget *BoundsWidget() const { return FWidget; }
  // The widget that controls parented to this one go into (a scroll box's inner area).
  virtual QWidget *ContainerWidget() const { return FWidget; }

  // The parent widget. Setting it moves the control (keeping its place and size), shows it
  // when Visible, and lays out the aligned controls of the old and the new parent.
  QWidget *Parent() const;
  void SetParent(QWidget *AParent);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign AValue);
  int AlignInt() const { return FAlign; }
  void SetAlignInt(int AValue) { SetAlign(static_cast<TAlign>(AValue)); }

  int Left() const;
  void SetLeft(int AValue);
  int Top() const;
  void SetTop(int AValue);
  int Width() const;
  void SetWidth(int AValue);
  int Height() const;
  void SetHeight(int AValue);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  QRect BoundsRect() const { return QRect(Left(), Top(), Width(), Height()); }
  int ClientWidth() const;
  void SetClientWidth(int AValue);
  int ClientHeight() const;
  void SetClientHeight(int AValue);
  QPoint ClientToScreen(const QPoint &APoint) const;
  QPoint ScreenToClient(const QPoint &APoint) const;

  // The control's own visibility flag (a control of a hidden parent may be Visible).
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool AValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent up to the window shown.
  bool Showing() const;
  bool Enabled() const;
  void SetEnabled(bool AValue);

  QString Hint() const { return FHint; }
  void SetHint(const QString &AValue);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);

  // Position in the parent's tab order (moving the control there, the others shift).
  int TabOrder() const;
  void SetTabOrder(int AValue);
  bool TabStop() const;
  void SetTabStop(bool AValue);

  QFont Font() const;
  void SetFont(const QFont &AValue);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor AValue);

  // The menu a right click opens (nullptr: the widget's own, if any).
  TPopupMenu *PopupMenu() const;
  void SetPopupMenu(TPopupMenu *AMenu);

  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  void BringToFront();
  void SendToBack();
  void Invalidate();
  void Repaint();
  void Update();

  // The form the control stands on (nullptr when none).
  TForm *ParentForm() const;
  // The stored tab number (-1 until one is set).
  int TabOrderValue() const { return FTabOrder; }

  // The control gets and loses the focus (a popup menu or another window taking the focus
  // for a moment does not count); CM_ENTER/CM_EXIT sent to the control fire them too.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  // The steps behind OnEnter and OnExit. A control whose leaving writes its value (the
  // data-aware edits) overrides DoExit; what it raises reaches the program's exception
  // handler (or the sender of CM_EXIT). DoExit runs after the widget has handled its focus
  // loss, so a control that takes the focus back (SetFocus) keeps its caret and selection,
  // and taking it back fires no second OnEnter.
  virtual void DoEnter();
  virtual void DoExit();
  TNotifyEvent OnResize;

  void WndProc(TMessage &Message) override;

protected:
  // Runs a Delphi event fired from Qt code with exceptions kept out of Qt.
  template <class F> bool Guarded(F &&AProc) { return CallGuarded(this, std::forward<F>(AProc)); }
  void RequestAlign();
  // Called by the widget's resize (the watcher on aligned controls calls it).
  virtual void Resize();

private:
  friend class TControlWatch;
  QWidget *FWidget;
  TAlign FAlign = alNone;
  bool FVisible = true;
  QString FHint;
  bool FShowHint = false;
  int FTabOrder = -1;
  TCursor FCursor = crDefault;
  TComponentRef<TPopupMenu> FPopupMenu{this};
  QMetaObject::Connection FPopupLink;
};

// The control of a widget, or nullptr.
TControl *ControlOf(QObject *AObject);
// The control of a widget or of its nearest parent that is one (a combo box's inner edit
// gives the combo box), or nullptr.
TControl *FindControl(QWidget *AWidget);
// The control that has the keyboard focus in the program, or nullptr.
TControl *ScreenActiveControl();

// Properties every control publishes under its Delphi name (place after Q_OBJECT).
#define VCL_CONTROL_PROPERTIES                                                                  \
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                                \
  Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)                                       \
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                          \
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                          \
  Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                    \
  Q_PROPERTY(int Top READ Top WRITE SetTop)                                                       \
  Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                 \
  Q_PROPERTY(int Height READ Height WRITE SetHeight)                                              \
  Q_PROPERTY(int Align READ AlignInt WRITE SetAlignInt)                                           \
  Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)                                        \
  Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)                                          \
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)

// Sets the screen cursor for a scope and puts the previous one back:
//   { TCursorGuard Wait; ... }   // the program's wait cursor (screen cursor 1)
class TCursorGuard {
public:
  explicit TCursorGuard(TCursor ACursor = crDkWait);
  ~TCursorGuard();
  TCursorGuard(const TCursorGuard &) = delete;
  TCursorGuard &operator=(const TCursorGuard &) = delete;

private:
  TCursor FOld;
};

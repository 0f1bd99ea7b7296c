#pragma once
// Forms: TForm with the Delphi life cycle on a QWidget, the MDI host on QMdiArea, and the
// scroll box.
//
// Life cycle. A form built in code makes its controls in its constructor; OnCreate
// (DoCreate) runs in AfterConstruction, which CreateForm<T>() calls (and which the first
// Show calls when nobody did). Show fires OnShow before the window appears, activation
// fires OnActivate/OnDeactivate (MDI children as the MDI client switches between them).
// Close asks OnCloseQuery(CanClose), then OnClose(Action) with the default action (caHide;
// an MDI child caMinimize when it has a minimise icon, else caNone); caFree releases the
// form (deleted once the current event is done), caMinimize minimises it. Closing the main
// form terminates the application. OnDestroy runs in the destructor, before the owned
// components go.
//
// ShowModal shows the form application-modal and runs a local event loop until ModalResult
// becomes non-zero (a button with a ModalResult sets it; Close sets mrCancel), the form
// agrees to close (OnCloseQuery, OnClose; caNone keeps it open and clears ModalResult) and
// then returns ModalResult. The window's close box calls CloseBoxClick (Close by default).
//
// Keys. While a form or any control on it has the focus, a key press goes first to the
// form's shortcuts (OnShortCut, the main menu, the actions of the action lists the form
// owns), then to the application's OnShortCut (an MDI child's keys then to the MDI form's
// shortcuts), then with KeyPreview to the form's
// OnKeyDown/OnKeyPress, then to the control; Enter and Esc that the control does not take
// click the form's Default and Cancel buttons.
#include "platform/ui/Controls.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QEventLoop;
class QMenuBar;
class TMainMenu;
class TForm;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10,
                       mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned; // a set of TBorderIcon

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;

// A key as the shortcut handlers see it.
struct TWMKey {
  WORD CharCode = 0;
  TShiftState Shift;
  LRESULT Result = 0;
};

// MDI client messages (wParam: the child form's Handle).
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_MDIDESTROY = 0x0221, WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223,
               WM_MDINEXT = 0x0224, WM_MDIMAXIMIZE = 0x0225, WM_MDITILE = 0x0226,
               WM_MDICASCADE = 0x0227, WM_MDIICONARRANGE = 0x0228;

// The MDI client window of an MDI form.
class TMDIClient : public QMdiArea, public TMessageReceiver {
  Q_OBJECT
public:
  explicit TMDIClient(TForm *AForm);
  TForm *Form() const { return FForm; }
  void WndProc(TMessage &Message) override;

private:
  void SubWindowActivated(QMdiSubWindow *AWindow);
  TForm *FForm;
  QPointer<TForm> FActive;
};

class TForm : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int FormStyle READ FormStyleInt WRITE SetFormStyleInt)
  Q_PROPERTY(int Position READ PositionInt WRITE SetPositionInt)
  Q_PROPERTY(int WindowState READ WindowStateInt WRITE SetWindowStateInt)
  Q_PROPERTY(int BorderStyle READ BorderStyleInt WRITE SetBorderStyleInt)
  Q_PROPERTY(int BorderIcons READ BorderIconsInt WRITE SetBorderIconsInt)
  Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
  Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
  Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
public:
  explicit TForm(TComponent *AOwner = nullptr);
  ~TForm() override;

  // Runs DoCreate (OnCreate) once. CreateForm calls it; so does the first Show.
  void AfterConstruction();

  // Before OnCreate (while the constructor gives the form its designed name), a name that
  // another component of the owner already has becomes the first free "<Name>_1",
  // "<Name>_2" ...: a second form of a class under the same owner is not refused. Later
  // renames raise on a taken name as for every component.
  void SetName(const QString &AName);

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString &AValue) { setWindowTitle(AValue); }

  TFormStyle FormStyle() const { return FFormStyle; }
  // fsMDIChild puts the form into the main form's MDI client and shows it (the main form
  // must be an fsMDIForm: EInvalidOperation otherwise); fsMDIForm gives the form its MDI
  // client, aligned to the client area.
  void SetFormStyle(TFormStyle AValue);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition AValue) { FPosition = AValue; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState AValue);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool AValue) { FKeyPreview = AValue; }

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue);
  bool Modal() const { return FModal; }

  // The control that has (or gets, on show) the focus.
  TControl *ActiveControl() const;
  void SetActiveControl(TControl *AControl);
  // Moves the focus to the next (or previous) control that takes it.
  void SelectNext(TControl *ACurrent, bool AGoForward, bool ACheckTabStop);

  TMainMenu *Menu() const { return FMenu; }
  void SetMenu(TMainMenu *AMenu);
  QMenuBar *MenuBar() const { return FMenuBar; }

  // The client area that aligned controls share (below the menu bar).
  QRect ClientRect() const;
  int ClientWidth() const { return ClientRect().width(); }
  void SetClientWidth(int AValue);
  int ClientHeight() const { return ClientRect().height(); }
  void SetClientHeight(int AValue);

  void Show();
  void Hide();
  void SetVisible(bool AValue) override;
  void Close();
  // Deletes the form once the current event is done (forms freeing themselves in handlers).
  void Release();
  TModalResult ShowModal();
  // Shows the form without taking the activation (popups beside a control).
  void ShowNoActivate();
  bool CloseQuery();
  bool Active() const;
  void SetFocus() override;
  bool IsShortCut(TWMKey &AMessage);

  // --- MDI host.
  TMDIClient *MDIClient() const { return FMDIClient; }
  // The MDI client's message handle (0 for a form that is not an MDI form).
  HWND ClientHandle() const { return FMDIClient ? FMDIClient->Handle() : 0; }
  int MDIChildCount() const;
  // The MDI children in MDI order: the active (topmost) child first.
  TForm *MDIChildren(int AIndex) const;
  TForm *ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();
  // The frame window of an MDI child (nullptr otherwise).
  QMdiSubWindow *MDIWindow() const { return FSubWindow; }
  // A form sized to fit the MDI client before it becomes a child: its bounds are then those
  // of its MDI window, frame included (otherwise the frame is added around the designed size).
  void SetMDIFrameSized(bool AValue) { FMDIFrameSized = AValue; }
  bool MDIFrameSized() const { return FMDIFrameSized; }

  QWidget *BoundsWidget() const override;

  void WndProc(TMessage &Message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TShortCutEvent OnShortCut;

protected:
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoClose(TCloseAction &Action);
  virtual void DoDestroy();
  // The close box of the window (and the window manager's close request).
  virtual void CloseBoxClick();

  void closeEvent(QCloseEvent *AEvent) override;
  void changeEvent(QEvent *AEvent) override;
  void showEvent(QShowEvent *AEvent) override;

private:
  friend class TMDIClient;
  friend class TFormKeyFilter;
  friend class TMDIChildWindow;
  int FormStyleInt() const { return FFormStyle; }
  void SetFormStyleInt(int A) { SetFormStyle(static_cast<TFormStyle>(A)); }
  int PositionInt() const { return FPosition; }
  void SetPositionInt(int A) { SetPosition(static_cast<TPosition>(A)); }
  int WindowStateInt() const { return WindowState(); }
  void SetWindowStateInt(int A) { SetWindowState(static_cast<TWindowState>(A)); }
  int BorderStyleInt() const { return FBorderStyle; }
  void SetBorderStyleInt(int A) { SetBorderStyle(static_cast<TFormBorderStyle>(A)); }
  int BorderIconsInt() const { return static_cast<int>(FBorderIcons); }
  void SetBorderIconsInt(int A) { SetBorderIcons(static_cast<TBorderIcons>(A)); }

  void AttachToMDIClient();
  void ApplyWindowFlags();
  void ApplyPosition();
  void CheckModal();
  void CloseModal();
  void SetActive(bool AActive);
  void LayoutMenuBar();
  // The MDI children in MDI order (empty for a form that is not an MDI form).
  QList<TForm *> MDIChildList() const;

  bool FCreated = false;
  bool FCreating = false;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  bool FKeyPreview = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FModalCheckPosted = false;
  bool FPositioned = false;
  bool FMDIFrameSized = false;
  bool FActive = false;
  bool FShowing = false;
  QEventLoop *FModalLoop = nullptr;
  QPointer<QWidget> FActiveControl;
  TMainMenu *FMenu = nullptr;
  QMenuBar *FMenuBar = nullptr;
  TMDIClient *FMDIClient = nullptr;
  QMdiSubWindow *FSubWindow = nullptr;
};

// Makes a form of class T owned by AOwner and runs its AfterConstruction (OnCreate).
template <class T, class... TArgs> T *CreateForm(TComponent *AOwner, TArgs &&...AArgs) {
  T *F = new T(AOwner, std::forward<TArgs>(AArgs)...);
  F->AfterConstruction();
  return F;
}

// The form a widget stands on (the widget itself when it is a form), or nullptr.
TForm *GetParentForm(QWidget *AWidget);
// AObject as a widget, or nullptr when it is none. For filters that see every object of the
// application, also those of libraries built without run-time type information (the
// browser engine's): it reads the object's class through its meta-object, without the
// sanitizer's dynamic type check, which cannot tell such an object from a broken one.
QWidget *ObjectAsWidget(QObject *AObject);
// The application's main form (nullptr without an application or a main form that is a TForm).
TForm *ApplicationMainForm();

// A scrolling container: controls parented to it stand in its inner area, which grows to
// hold them all.
class TScrollBox : public QScrollArea, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TScrollBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TScrollBox"); }
  QWidget *ContainerWidget() const override { return FInner; }
  // Grows the inner area to the controls' extent (at least the visible area).
  void UpdateScrollRange();

protected:
  void resizeEvent(QResizeEvent *AEvent) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  QWidget *FInner;
};

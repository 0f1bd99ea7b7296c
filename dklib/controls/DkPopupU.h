#pragma once
// TDkPopup shows an existing control of a form (a grid, a panel, a list) in a borderless
// stay-on-top window beside another control or under a grid cell, and puts it back when the
// window closes. The control keeps its owner throughout: owner walks (FindComponent,
// Components) find it while it stands in the popup window. After every close it is back in
// its parent with its exact place, size, alignment and visibility.
//
//   Popup->ShowPopup(Panel, Button, 2);   // below the button; above it near the screen bottom
//
// Sides (PopupAlign / ControlPositionAlign): 1 above, 2 below, 3 left, 4 right, 0 none.
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Timer.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class TDkPopup;

// The screen area a popup must stay in (the available geometry of the screen at a point).
// Tests put a stand-in screen here; an empty function restores the real screens.
using TPopupScreenAreaFunc = std::function<QRect(const QPoint &APoint)>;
void SetPopupScreenArea(TPopupScreenAreaFunc AFunc);
QRect PopupScreenArea(const QPoint &APoint);

// The close rule the program's borderless popup windows share on losing the activation:
// true when the focused control stands on another form, or another window that has a border
// is active (another borderless window of the program, another popup, keeps APopup open),
// or APopup itself is still the active window.
bool PopupActivationLost(const QWidget *APopup);

// The borderless window made for each showing of a TDkPopup.
class TPopupForm : public TForm {
  Q_OBJECT
public:
  TPopupForm(TComponent *AOwner, TDkPopup *ADkPopup);
  ~TPopupForm() override;
  QString ClassName() const override { return QStringLiteral("TPopupForm"); }

  TActionList *ActionList1;
  TAction *AFormClose;
  TTimer *TimerClose;

  bool Deactivated = false;
  bool CloseCall = false;
  TDkPopup *DkPopup;
  // Set when Esc closed the window.
  bool CancelState = false;

  // Whether losing the activation closes the window now.
  bool ShouldClose() const;
  // Another program took the activation: close one timer tick later.
  void ApplicationDeactivated();

protected:
  void DoShow() override;
  void Deactivate() override;
  void DoClose(TCloseAction &Action) override;

private:
  void AFormCloseExecute(TObject *Sender);
  void TimerCloseTimer(TObject *Sender);
  bool FDeactivateClosed = false;
};

class TDkPopup : public TComponent {
public:
  explicit TDkPopup(TComponent *AOwner = nullptr);
  ~TDkPopup() override;
  QString ClassName() const override { return QStringLiteral("TDkPopup"); }

  bool EscPopupClose() const { return FEsc; }
  void SetEscPopupClose(bool AValue) { FEsc = AValue; }

  // Shows the control with its top left corner at a screen point.
  void ShowPopup(TControl *APopupControl, const QPoint &APoint);
  // Shows the control beside APositionControl on the side AAlign (1 above, 2 below, 3 left,
  // 4 right); a side without room gives the opposite one, and the window is kept on the
  // screen.
  void ShowPopup(TControl *APopupControl, TControl *APositionControl, uint8_t AAlign);
  // Shows the control under (or, near the screen bottom, above) a cell of a grid. ACellRect
  // is the cell in grid coordinates; ARowOffset is added below the cell's top (the height of
  // the grid's row 1 when the popup should leave the cell visible, else 0).
  void ShowPopupAtCell(TControl *APopupControl, TControl *AGrid, const QRect &ACellRect,
                       int ARowOffset);

  // Closes the current popup (nothing when none is shown).
  void ClosePopup();
  bool PopupShowing() const { return FPopupWindow != nullptr; }
  TPopupForm *PopupWindow() const { return FPopupWindow; }
  TControl *PopupControl() const { return FPopupControl; }
  TControl *PositionControl() const { return FPositionControl; }

  // Controls under which the mouse keeps the popup open when the activation moves away.
  const std::vector<TControl *> &NotCloseControls() const { return FNotCloseControls; }
  void SetNotCloseControls(const std::vector<TControl *> &AControls) { FNotCloseControls = AControls; }

  bool FocusOnShow() const { return FFocusOnShow; }
  void SetFocusOnShow(bool AValue) { FFocusOnShow = AValue; }

  // The point beside APositionControl for a popup of ASize on side AAlign; sets
  // ControlPositionAlign to the side taken.
  QPoint ControlPositionAyarla(TControl *APositionControl, const QSize &ASize, uint8_t AAlign);
  // Pulls a popup of ASize at APoint back onto the screen.
  QPoint PositionTasmaAyarla(const QPoint &APoint, const QSize &ASize) const;

  // Puts the lifted control back and lets the window go (the popup window's close calls it).
  void FormPopupClose();

  TNotifyEvent OnPopupShow;
  TNotifyEvent OnPopupActive;
  TNotifyEvent OnPopupCreate;
  TCloseEvent OnPopupClose;

  // While true the popup does not close on losing the activation.
  bool NotClosePopup = false;
  uint8_t PopupAlign = 0;
  uint8_t ControlPositionAlign = 0;
  // True while the popup closes.
  bool Kapatiliyor = false;

protected:
  void Notification(TComponent *AComponent, TOperation AOperation) override;

private:
  friend class TPopupForm;
  void Showing(TControl *APopupControl, const QPoint &APoint);
  void RestoreControl();

  TPopupForm *FPopupWindow = nullptr;
  bool FEsc = true;
  bool FAnimate = false;
  QPointer<QWidget> OldParent;
  TAlign OldAling = alNone;
  bool OldVisible = true;
  int OldLeft = 0, OldTop = 0, OldWidth = 0, OldHeight = 0;
  std::vector<TControl *> FNotCloseControls;
  TComponentRef<TControl> FPopupControl{this};
  TComponentRef<TControl> FPositionControl{this};
  bool FFocusOnShow = true;
};

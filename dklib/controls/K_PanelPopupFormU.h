#pragma once
// TK_PanelPopupFormF: a borderless window with a header in which the general component
// shows an existing panel of a form under a control (TDkGenelCmp::PanelPopupGoster). The
// panel keeps its owner while it stands here; when the window closes (Esc, losing the
// activation, Close) the panel goes back to its old parent, with its old place, size,
// alignment and visibility, once.
//
// The window closes when the activation moves away as the program's other popups do: to a
// control of another form, to a bordered form, or to another program (one timer tick
// later). Another borderless window of the program taking the activation keeps it open.
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

#include <QPointer>

class TDKFormHeader;

class TK_PanelPopupFormF : public TForm {
  Q_OBJECT
public:
  explicit TK_PanelPopupFormF(TComponent *AOwner = nullptr);
  ~TK_PanelPopupFormF() override;
  QString ClassName() const override { return QStringLiteral("TK_PanelPopupFormF"); }

  TDKFormHeader *DKFormHeader1;
  TActionList *ActionList1;
  TAction *Kapat;

  // Set once the panel has been given back.
  bool Closed = false;
  // The panel shown (not owned) and its parent before it came here.
  QPointer<TPanel> ExTsPanel;
  QPointer<QWidget> ExTsPanelOldParent;

  // Moves the panel into the window at (ALeft, ATop), remembering where it stood.
  void TakePanel(TPanel *APanel, int ALeft, int ATop);
  // Gives the panel back to its old parent (only the first call acts).
  void RestorePanel();
  // Sizes the client area to hold the visible controls.
  void SizeToContents();

  // Whether losing the activation closes the window now.
  bool ShouldClose() const;
  // Another program took the activation: close one timer tick later.
  void ApplicationDeactivated();

protected:
  void Deactivate() override;
  void DoClose(TCloseAction &Action) override;

private:
  void KapatExecute(TObject *Sender);
  QRect FOldBounds;
  TAlign FOldAlign = alNone;
  bool FOldVisible = false;
  bool FCloseTimerPending = false;
};

// The window of the panel popup now shown (nullptr when none); cleared by the window itself.
extern TK_PanelPopupFormF *K_PanelPopupFormF;

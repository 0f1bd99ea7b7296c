/*
 * Borrows a panel that lives on another form and hands it back when the popup ends. TakePanel
 * notes the panel's state before changing it, and SizeToContents then fits the window around what
 * it holds. Esc, a lost activation and Close all run through DoClose, while a window destroyed
 * unclosed goes through its destructor; both end in RestorePanel. The Closed flag ties these paths
 * together, so whichever comes first does the work and the later ones do nothing.
 */
#include "dklib/controls/K_PanelPopupFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"

#include <QApplication>
#include <QTimer>

TK_PanelPopupFormF *K_PanelPopupFormF = nullptr;

TK_PanelPopupFormF::TK_PanelPopupFormF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PanelPopupFormF"));
  SetBorderStyle(bsNone);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(355);
  SetClientHeight(113);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(31);
  DKFormHeader1->SetBevelOuter(bvLowered);
  QFont T(QStringLiteral("Tahoma"));
  T.setPixelSize(19);
  T.setBold(true);
  DKFormHeader1->SetTitleFont(T);
  DKFormHeader1->SetTitleFontColor(ColorToQColor(3484708));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Kapat = new TAction(this);
  Kapat->SetName(QStringLiteral("Kapat"));
  Kapat->SetCaption(QStringLiteral("Kapat"));
  Kapat->SetShortCut(ShortCut(VK_ESCAPE, TShiftState()));
  Kapat->SetActionList(ActionList1);
  Kapat->OnExecute = [this](TObject *Sender) { KapatExecute(Sender); };
}

TK_PanelPopupFormF::~TK_PanelPopupFormF() {
  // Going away unclosed (its owner freed first, the program ending): the panel must not go
  // with the window's widgets.
  RestorePanel();
  // A newer popup may hold the global by now, and its pointer must survive this one's end.
  if (K_PanelPopupFormF == this)
    K_PanelPopupFormF = nullptr;
}

void TK_PanelPopupFormF::TakePanel(TPanel *APanel, int ALeft, int ATop) {
  ExTsPanel = APanel;
  ExTsPanelOldParent = APanel ? APanel->Parent() : nullptr;
  if (!APanel)
    return;
  // Read before SetAlign and SetParent below, which can change all three.
  FOldBounds = APanel->BoundsRect();
  FOldAlign = APanel->Align();
  FOldVisible = APanel->Visible();
  APanel->SetAlign(alNone);
  APanel->SetParent(ContainerWidget());
  APanel->SetBounds(ALeft, ATop, FOldBounds.width(), FOldBounds.height());
  APanel->Show();
}

void TK_PanelPopupFormF::RestorePanel() {
  if (Closed)
    return;
  // Set before the panel moves, so a deactivation or second close arriving meanwhile returns at
  // once.
  Closed = true;
  TPanel *P = ExTsPanel.data();
  // A panel that was deleted, or that has moved elsewhere in the meantime, is left alone.
  if (!P || P->Parent() != ContainerWidget())
    return;
  P->SetVisible(FOldVisible);
  P->SetParent(ExTsPanelOldParent.data());
  P->SetBounds(FOldBounds.x(), FOldBounds.y(), FOldBounds.width(), FOldBounds.height());
  // Comes last: the old bounds are set while the panel is still unaligned.
  P->SetAlign(FOldAlign);
}

void TK_PanelPopupFormF::SizeToContents() {
  int W = 0, H = 0;
  for (QObject *O : ContainerWidget()->children()) {
    auto *C = qobject_cast<QWidget *>(O);
    if (!C || C->isWindow() || !ControlOf(C) || !ControlOf(C)->Visible())
      continue;
    // QRect::right() is the last pixel inside, hence the 1: a control at x 0 and 200 wide ends at
    // 199 and gives W 200.
    W = std::max(W, C->geometry().right() + 1);
    H = std::max(H, C->geometry().bottom() + 1);
  }
  SetClientWidth(W);
  SetClientHeight(H);
}

bool TK_PanelPopupFormF::ShouldClose() const { return PopupActivationLost(this); }

void TK_PanelPopupFormF::Deactivate() {
  TForm::Deactivate();
  if (Closed || !isVisible())
    return;
  // No active window in this program means that another program has the activation.
  if (!QApplication::activeWindow()) {
    ApplicationDeactivated();
    return;
  }
  if (ShouldClose())
    Close();
}

void TK_PanelPopupFormF::ApplicationDeactivated() {
  if (Closed || !isVisible() || FCloseTimerPending)
    return;
  FCloseTimerPending = true;
  QPointer<TK_PanelPopupFormF> Self(this);
  // The window can be closed or hidden before the tick, so the state is tested again then.
  QTimer::singleShot(1, this, [Self] {
    if (!Self)
      return;
    Self->FCloseTimerPending = false;
    if (!Self->Closed && Self->isVisible())
      Self->Close();
  });
}

void TK_PanelPopupFormF::KapatExecute(TObject *) { Close(); }

void TK_PanelPopupFormF::DoClose(TCloseAction &Action) {
  if (Closed) {
    // The first close is already giving the panel back and freeing the window.
    Action = caNone;
    return;
  }
  TForm::DoClose(Action);
  RestorePanel();
  hide();
  // The window is released once its close processing is done.
  Action = caFree;
}

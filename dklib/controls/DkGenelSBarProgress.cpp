// The general component's routine that puts a progress bar into a status bar.
#include "dklib/controls/DKProgressU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/ComCtrls.h"

void TDkGenelCmp::SBarProgressOlst(TDKProgress *DkPBar, TStatusBar *StBar, int Left, const QString &Statement) {
  if (!DkPBar || !StBar)
    return;
  // Hidden while it is placed, so that it does not show in between.
  const bool WasVisible = DkPBar->Visible();
  DkPBar->SetVisible(false);
  DkPBar->SetParent(StBar);
  DkPBar->SetMax(0);
  DkPBar->SetBounds(Left, 2, StBar->Width() - Left, StBar->Height() - 2);
  DkPBar->SetForeColor(QColor(0, 0, 255));
  DkPBar->SetPosition(0);
  DkPBar->SetStatement(Statement);
  DkPBar->SetVisible(WasVisible);
  // The status bar repaints itself (and the bar on it).
  PostMessage(StBar->Handle(), CM_COLORCHANGED);
}

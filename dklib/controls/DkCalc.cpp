/*
 * Creates the calculator form on demand, links form and component both ways and shows it modally
 * or as a free window, which itself lowers FExecuting when it closes.
 */
#include "dklib/controls/DkCalc.h"

#include "dklib/controls/DkCalcMainU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

TDkCalc::TDkCalc(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkCalc::~TDkCalc() {
  if (FForm)
    FForm->SetCalc(nullptr);
}

void TDkCalc::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

void TDkCalc::Execute() {
  if (FExecuting) {
    if (FNewWindow && FForm) {
      FForm->Show();
      FForm->raise();
      FForm->activateWindow();
    }
    return;
  }
  FExecuting = true;
  auto *F = CreateForm<TDkCalcMainF>(Application);
  FForm = F;
  if (FDkGenel)
    FDkGenel->ControlDilYukle(F);
  F->SetCalc(this);
  F->SetName(QStringLiteral("DkCalcMainF"));
  // Set before showing, because DoShow reads it.
  F->LabelCAP->SetCaption(FCalcCaption);
  if (FNewWindow) {
    // A window of its own with its own taskbar button.
    F->setWindowFlag(Qt::Tool, false);
    F->Show();
    return;
  }
  // The form may be destroyed during the modal loop; the guard is then null and the delete below
  // does nothing.
  QPointer<TDkCalcMainF> Guard(F);
  F->ShowModal();
  FExecuting = false;
  delete Guard.data();
}

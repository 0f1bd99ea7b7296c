// Closing forms: the save-on-close check of a card's datasets, closing MDI children, and
// the parent-chain lookups the close and focus code use.
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace DkGenel;

bool TDkGenelCmp::FormClose_DsKontrol(TDataSet *Ds) {
  if (!Ds || (Ds->State() != dsEdit && Ds->State() != dsInsert))
    return true;
  Cevap = static_cast<std::uint16_t>(MesajGosterONAY(mtFormClose, 256));
  if (Cevap == 7) // No
    Ds->Cancel();
  else if (Cevap == 6) // Yes
    Ds->Post();
  else
    Abort();
  return true;
}

bool TDkGenelCmp::FormClose_DsKontrolArray(const QList<TDataSet *> &Queries) {
  for (TDataSet *Q : Queries)
    if (Q && !FormClose_DsKontrol(Q))
      return false;
  return true;
}

bool TDkGenelCmp::ChildFormClose(TForm *AForm) {
  if (!AForm)
    return true;
  QElapsedTimer Started;
  Started.start();
  while (TForm *Child = AForm->ActiveMDIChild()) {
    Child->Close();
    if (Started.elapsed() > 20000)
      break;
    QCoreApplication::processEvents();
    // A child that refused to close (or only hid itself) is still the active one.
    if (AForm->ActiveMDIChild() == Child && Child->isVisible())
      break;
  }
  return AForm->MDIChildCount() == 0 || !AForm->ActiveMDIChild();
}

void TDkGenelCmp::ChildFormCloseB(TForm *AForm, const QStringList &AKeep) {
  if (!AForm)
    return;
  QList<TForm *> Close;
  for (int I = 0; I < AForm->MDIChildCount(); ++I)
    if (TForm *F = AForm->MDIChildren(I); F && !AKeep.contains(F->ClassName()))
      Close << F;
  for (TForm *F : Close)
    F->Close();
}

namespace {
// The next component up the parent chain of a control (nullptr above a form).
TComponent *ParentOf(TComponent *AComp) {
  auto *C = dynamic_cast<TControl *>(AComp);
  if (!C || dynamic_cast<TForm *>(AComp))
    return nullptr;
  for (QWidget *W = C->Parent(); W; W = W->parentWidget())
    if (TComponent *P = ComponentOf(W))
      return P;
  return nullptr;
}
} // namespace

TComponent *TDkGenelCmp::ComponentParentBulClass(TComponent *ActiveComp, const QString &ACompClass) {
  // Classes are matched by their Delphi class name.
  for (TComponent *P = ParentOf(ActiveComp); P; P = ParentOf(P)) {
    if (dynamic_cast<TForm *>(P))
      return nullptr;
    if (P->ClassName() == ACompClass)
      return P;
  }
  return nullptr;
}

bool TDkGenelCmp::ComponentParentBulComp(TComponent *ActiveComp, TComponent *ParentComponent) {
  if (!ParentComponent)
    return false;
  for (TComponent *P = ParentOf(ActiveComp); P; P = ParentOf(P))
    if (P == ParentComponent)
      return true;
  return false;
}

/*
 * Runs the two-list form modally and copies its lines back when the user confirms.
 */
#include "dklib/controls/DkDualListDialogU.h"

#include "dklib/controls/DkDualListBoxU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <memory>

TDkDualListDialog::TDkDualListDialog(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkDualListDialog::~TDkDualListDialog() = default;

TDkGenelCmp *TDkDualListDialog::DkGenel() const { return FDkGenel; }

void TDkDualListDialog::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

bool TDkDualListDialog::Execute() {
  std::unique_ptr<TDkDualListBoxF> Form(CreateForm<TDkDualListBoxF>(Application));
  Form->DkDualListDialog = this;
  const bool Ok = Form->ShowModal() == mrOk;
  if (Ok) {
    // Copied while the form still exists, since the unique_ptr frees it on return. The lines come
    // back in the form's sorted order, not in the caller's.
    FList1.Assign(&Form->ListBox1->Items());
    FList2.Assign(&Form->ListBox2->Items());
  }
  return Ok;
}

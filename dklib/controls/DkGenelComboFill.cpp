// The drop-down list of a combo box is widened to its longest item.
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

void TDkGenelCmp::ComboBoxAutoDropDownWidht(TObject *Sender) {
  auto *Combo = dynamic_cast<TComboBox *>(Sender);
  if (!Combo)
    return;
  // Measured in the form's font, as the list shows the items.
  QWidget *FontOf = Combo->ParentForm() ? static_cast<QWidget *>(Combo->ParentForm()) : static_cast<QWidget *>(Combo);
  int Width = 0;
  for (int I = 0; I < Combo->Items().Count(); ++I) {
    const int W = GetTextWidth(FontOf, Combo->Items().Get(I));
    if (W > Width)
      Width = W + 40;
  }
  Combo->SetDropDownWidth(Width);
}

void TDkGenelCmp::ComboDropDown(TObject *Sender) { ComboBoxAutoDropDownWidht(Sender); }

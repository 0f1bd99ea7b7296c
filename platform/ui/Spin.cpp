#include "platform/ui/Spin.h"

TSpinEdit::TSpinEdit(TComponent *AOwner) : QSpinBox(nullptr), TControl(AOwner, this) {
  resize(121, 22);
  // Delphi's spin edit starts at 0 with no bounds of its own.
  setRange(-2147483647 - 1, 2147483647);
  setValue(0);
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (OnChange)
      Guarded([&] { OnChange(this); });
  });
}

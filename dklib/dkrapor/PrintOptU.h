#pragma once
// TPrintOptF: on which pages a control prints; the item index is the PRINTOPTION value of
// the control's hint (0 first page only ... 4 every page).
#include "platform/ui/Forms.h"

class TRadioGroup;
class TDkGenelCmp;

class TPrintOptF : public TForm {
  Q_OBJECT
public:
  explicit TPrintOptF(TDkGenelCmp *ADkGenel = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TPrintOptF"); }
  TRadioGroup *RadioGroup1;
};

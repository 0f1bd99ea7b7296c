#pragma once
// TMailSorF ("Mail Adresi"): the recipient of a mailed report and the two sending options.
// The mail road reads the edit and the check boxes after an OK.
#include "platform/ui/Forms.h"

class TCheckBox;
class TDkGenelCmp;
class TEdit;

class TMailSorF : public TForm {
  Q_OBJECT
public:
  explicit TMailSorF(TDkGenelCmp *ADkGenel = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TMailSorF"); }
  TEdit *Edit1;
  TCheckBox *ChkOutlook, *ChkAlternatif;
};

#pragma once
// The check list box: a list box whose every line carries a check box. A click on a line's
// check box, or Space on the current line, toggles it and fires OnClickCheck; setting
// Checked from the program fires nothing. Lines added through Items start unchecked.
#include "platform/ui/StdCtrls.h"

class TCheckListBox : public TListBox {
  Q_OBJECT
public:
  explicit TCheckListBox(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TCheckListBox"); }
  bool Checked(int AIndex) const;
  void SetChecked(int AIndex, bool AValue);
  TCheckBoxState State(int AIndex) const;
  void SetState(int AIndex, TCheckBoxState AValue);
  // Unchecks every line.
  void CheckNone();
  TNotifyEvent OnClickCheck;

private:
  void PrepareRows(int AFirst, int ALast);
  bool FSetting = false;
};

#pragma once
// TDkCheckListBox: a check list whose items carry a hidden value each (Values, line i for
// item i). The checked items' values are read and set as one text:
//
//   L->Items().Add("Oda"); L->Values().Add("1"); ...
//   L->Dk_CheckedValues();          // "1,3,"  (a comma after every value)
//   L->GetChecked(";");             // "1;3"
//   L->SetChecked("1;3", ";");      // exactly the items with those values
//
// Without values the items' texts stand for them in Dk_CheckedValues. GetChecked needs a
// value for every checked item (EListError otherwise).
#include "platform/ui/CheckLst.h"

class TDkCheckListBox : public TCheckListBox {
  Q_OBJECT
  Q_PROPERTY(QString Dk_CheckedValues READ Dk_CheckedValues WRITE SetDk_CheckedValues)
public:
  explicit TDkCheckListBox(TComponent *AOwner = nullptr);
  ~TDkCheckListBox() override;
  QString ClassName() const override { return QStringLiteral("TDkCheckListBox"); }

  // One value per item.
  TStringList &Values() { return FValues; }
  void SetValues(const TStrings *AValue) { FValues.Assign(AValue); }

  // The values of the checked items in list order, joined by ASeparator ("," when blank).
  QString GetChecked(const QString &ASeparator) const;
  int GetCheckedCount() const;
  using TCheckListBox::SetChecked;
  // Checks exactly the items whose value is among the pieces of AValues.
  void SetChecked(const QString &AValues, const QString &ASeparator);

  // Every checked item's value (its text without values), each followed by ",".
  QString Dk_CheckedValues() const;
  void SetDk_CheckedValues(const QString &AValue);

private:
  // The value an item stands for in Dk_CheckedValues.
  QString ItemValue(int AIndex) const;
  TStringList FValues;
};

/*
 * Turns the ticks of a list into one separated text and back, pairing items with hidden values by
 * index. GetChecked and SetChecked use the values alone and a separator of the caller's choice.
 * The Dk_CheckedValues pair fixes the separator to a comma and goes through ItemValue. Both
 * setters cut their text with Pieces.
 */
#include "dklib/controls/DkCheckListBoxU.h"

namespace {

// The pieces of a text split at the separator ("," when blank); empty pieces are none.
QStringList Pieces(const QString &AValues, const QString &ASeparator) {
  return AValues.split(ASeparator.isEmpty() ? QStringLiteral(",") : ASeparator, Qt::SkipEmptyParts);
}

} // namespace

TDkCheckListBox::TDkCheckListBox(TComponent *AOwner) : TCheckListBox(AOwner) {}

TDkCheckListBox::~TDkCheckListBox() = default;

QString TDkCheckListBox::ItemValue(int AIndex) const {
  return FValues.Count() == 0 ? item(AIndex)->text() : FValues[AIndex];
}

QString TDkCheckListBox::GetChecked(const QString &ASeparator) const {
  const QString Sep = ASeparator.isEmpty() ? QStringLiteral(",") : ASeparator;
  QStringList R;
  for (int I = 0; I < count(); ++I)
    if (Checked(I))
      R << FValues[I];
  return R.join(Sep);
}

int TDkCheckListBox::GetCheckedCount() const {
  int N = 0;
  for (int I = 0; I < count(); ++I)
    if (Checked(I))
      ++N;
  return N;
}

void TDkCheckListBox::SetChecked(const QString &AValues, const QString &ASeparator) {
  const QStringList P = Pieces(AValues, ASeparator);
  // An item past the end of the values is unchecked; two items with the same value are checked
  // together.
  for (int I = 0; I < count(); ++I)
    TCheckListBox::SetChecked(I, I < FValues.Count() && P.contains(FValues[I]));
}

QString TDkCheckListBox::Dk_CheckedValues() const {
  QString R;
  for (int I = 0; I < count(); ++I)
    if (Checked(I))
      R += ItemValue(I) + QLatin1Char(',');
  return R;
}

void TDkCheckListBox::SetDk_CheckedValues(const QString &AValue) {
  const QStringList P = Pieces(AValue, QString());
  Items().BeginUpdate();
  // Clearing first makes the text the whole selection: "1,3," leaves only the items of 1 and 3
  // checked.
  CheckNone();
  for (int I = 0; I < count(); ++I)
    if (P.contains(ItemValue(I)))
      TCheckListBox::SetChecked(I, true);
  Items().EndUpdate();
}

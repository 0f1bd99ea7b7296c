/*
 * Turns the selected combo item into an SQL condition, using the item's index to look up its SQL
 * value in FValues. GetFilterCode checks the group, takes the field from FieldOf, lets
 * FiltreKoduBul write the condition and puts " AND " before it. GetFilterCodeEx passes the same
 * field and value to DkFiltreKriter as separate parts. Items and values are tied only by index, so
 * both lists must keep the same order.
 */
#include "dklib/controls/filter/DkFiltreLangComboU.h"

#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

TDkFiltreLangCombo::TDkFiltreLangCombo(TComponent *AOwner)
    : TComboBox(AOwner), FValues(std::make_unique<TStringList>()) {}

TDkFiltreLangCombo::~TDkFiltreLangCombo() { Destroying(); }

QString TDkFiltreLangCombo::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreLangCombo"), QStringLiteral("29.06.2005"));
}

QObject *TDkFiltreLangCombo::F_LabelObject() const { return FLabel.Get(); }

void TDkFiltreLangCombo::SetF_LabelObject(QObject *AValue) { FLabel = dynamic_cast<TLabel *>(AValue); }

QString TDkFiltreLangCombo::GetValue() const {
  const int I = ItemIndex();
  return I >= 0 && I < FValues->Count() ? FValues->Get(I) : QString();
}

// A match beyond the last item counts as none. With values 1 and 2, asking for 3 selects
// ADefIndex, or leaves the selection alone when that is negative.
void TDkFiltreLangCombo::SetValue(const QString &AValue, int ADefIndex) {
  const int I = FValues->IndexOf(AValue);
  if (I >= 0 && I < count())
    SetItemIndex(I);
  else if (ADefIndex >= 0)
    SetItemIndex(ADefIndex);
}

QString TDkFiltreLangCombo::FiltreKoduBul(const QString &AValue, const QString &AFieldName) const {
  switch (FFilterType) {
  // AValue goes in as it is: "1,2" gives "F IN(1,2)", and text values must bring their own quotes.
  case dftEsit: return AFieldName + QStringLiteral(" IN(") + AValue + QLatin1Char(')');
  case dftKucuk: return AFieldName + QLatin1Char('<') + AValue;
  case dftBuyuk: return AFieldName + QLatin1Char('>') + AValue;
  case dftEsitDegil: return AFieldName + QStringLiteral("<>") + AValue;
  case dftKucukEsit: return AFieldName + QStringLiteral("<=") + AValue;
  case dftBuyukEsit: return AFieldName + QStringLiteral(">=") + AValue;
  case dftIsNull: return AFieldName + QStringLiteral(" IS NULL");
  case dftIsNotNull: return AFieldName + QStringLiteral(" IS NOT NULL");
  case dftEmpty: break; // no condition of its own
  }
  return QString();
}

QString TDkFiltreLangCombo::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString Field = FieldOf(AFieldName);
  const int I = ItemIndex();
  // An item with a blank caption acts as the "no filter" choice.
  if (Trim(Field).isEmpty() || I < 0 || Trim(itemText(I)).isEmpty())
    return QString();
  const QString Value = GetValue();
  // This holds for the null tests too: their item needs a non-blank value, although FiltreKoduBul
  // ignores it.
  if (Trim(Value).isEmpty())
    return QString();
  const QString C = FiltreKoduBul(Value, Field);
  return C.isEmpty() ? QString() : QStringLiteral(" AND ") + C;
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreLangCombo::GetFilterCodeEx(const QString &AFieldName,
                                                                               const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  const QString Field = FieldOf(AFieldName);
  const int I = ItemIndex();
  if (I < 0 || Trim(itemText(I)).isEmpty())
    return nullptr;
  return DkFiltreKriter(Field, GetValue(), QLatin1Char(','), FilterTypeOf(FFilterType));
}

/*
 * Builds the SQL condition for a time of day and keeps the two-way link to a date edit. The link
 * decides who writes the condition: while it stands, GetFilterCode gives nothing here, and
 * GetFilterCodeEx, which is built on it, passes on an empty condition.
 */
#include "dklib/controls/filter/DkFiltreTimeEditU.h"

#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

TDkFiltreTimeEdit::TDkFiltreTimeEdit(TComponent *AOwner) : TDkTimeEdit(AOwner) {}

TDkFiltreTimeEdit::~TDkFiltreTimeEdit() { Destroying(); }

QString TDkFiltreTimeEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreTimeEdit"), QStringLiteral("22.09.2008"));
}

// The field changes before the partners are told, so a call back with the same value ends at the
// first test instead of going round. The old partner is released only if it still points here.
void TDkFiltreTimeEdit::SetF_DkFltDateEdit(TDkFiltreDateEdit *AValue) {
  if (FDateEdit.Get() == AValue)
    return;
  TDkFiltreDateEdit *Old = FDateEdit;
  FDateEdit = AValue;
  if (Old && Old->F_DkFltTimeEdit() == this)
    Old->SetF_DkFltTimeEdit(nullptr);
  if (AValue && AValue->F_DkFltTimeEdit() != this)
    AValue->SetF_DkFltTimeEdit(this);
}

QObject *TDkFiltreTimeEdit::DateEditObject() const { return FDateEdit.Get(); }

// An object of another type casts to nullptr and so removes the link.
void TDkFiltreTimeEdit::SetDateEditObject(QObject *AValue) {
  SetF_DkFltDateEdit(dynamic_cast<TDkFiltreDateEdit *>(AValue));
}

QString TDkFiltreTimeEdit::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  // The linked date edit writes the time with its date.
  if (FDateEdit || FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString Field = FieldOf(AFieldName);
  if (Trim(Field).isEmpty())
    return QString();
  QString Expr = Field;
  const QString Upper = UpperCase(Field);
  // The search runs on the upper-case copy, so "cast(" is found too, while the field keeps its
  // spelling: H.SAAT becomes #005H.SAAT#005.
  if (FFieldType == DkGenel::dtTimeStamp && !Upper.contains(QLatin1String("CAST")) &&
      !Upper.contains(QLatin1String("CONVERT")))
    Expr = QStringLiteral("#005") + Field + QStringLiteral("#005");
  // These operators need no entered time, so they are handled before the empty test.
  switch (FFilterType) {
  case dftIsNull: return QStringLiteral(" AND ") + Expr + QStringLiteral(" IS NULL");
  case dftIsNotNull: return QStringLiteral(" AND ") + Expr + QStringLiteral(" IS NOT NULL");
  case dftEmpty: return QStringLiteral(" AND COALESCE(") + Expr + QStringLiteral(",0)=0");
  default: break;
  }
  if (IsEmpty())
    return QString();
  return QStringLiteral(" AND ") + Expr + DkFiltreOperator(FFilterType) + QLatin1Char('\'') +
         DkFiltreSaatMetni(Time(), FDatabaseType) + QLatin1Char('\'');
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreTimeEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                             const QString &AFilterGroup) {
  // The fragment without " AND" is the condition.
  return DkFiltreSQLKriter(GetFilterCode(AFieldName, AFilterGroup).mid(4),
                           FieldOf(AFieldName));
}

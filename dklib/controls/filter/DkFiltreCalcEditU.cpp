/*
 * Turns the number in the edit into an SQL condition on one field. GetFilterCode first checks the
 * group and the field, builds the null and empty tests itself and takes the comparisons from
 * FiltreKoduBul. GetFilterCodeEx wraps the same fragment, so both follow the same rules.
 */
#include "dklib/controls/filter/DkFiltreCalcEditU.h"

#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

TDkFiltreCalcEdit::TDkFiltreCalcEdit(TComponent *AOwner) : TCalcEdit(AOwner) {}

QString TDkFiltreCalcEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreCalcEdit"), QStringLiteral("29.06.2005"));
}

QString TDkFiltreCalcEdit::FiltreKoduBul(double AValue) const {
  const QString Op = DkFiltreOperator(FFilterType);
  return Op.isEmpty() ? QString() : Op + TDkGenelCmp::SQLSayiCevir(AValue);
}

QString TDkFiltreCalcEdit::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString Field = FieldOf(AFieldName);
  if (Trim(Field).isEmpty())
    return QString();
  // Decided before the value is read, so these tests also work while the edit holds zero.
  switch (FFilterType) {
  case dftIsNull: return QStringLiteral(" AND ") + Field + QStringLiteral(" IS NULL");
  case dftIsNotNull: return QStringLiteral(" AND ") + Field + QStringLiteral(" IS NOT NULL");
  // COALESCE turns null into 0, so one comparison finds both.
  case dftEmpty: return QStringLiteral(" AND COALESCE(") + Field + QStringLiteral(",0)=0");
  default: break;
  }
  // Zero stands for no value.
  const double V = Value();
  if (V == 0)
    return QString();
  return QStringLiteral(" AND ") + Field + FiltreKoduBul(V);
}

// Dropping four characters turns " AND X=5" into " X=5"; an empty fragment stays empty.
std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreCalcEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                             const QString &AFilterGroup) {
  // The fragment without " AND" is the condition.
  return DkFiltreSQLKriter(GetFilterCode(AFieldName, AFilterGroup).mid(4),
                           FieldOf(AFieldName));
}

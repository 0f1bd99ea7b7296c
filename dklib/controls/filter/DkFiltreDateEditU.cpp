/*
 * Writes the WHERE fragment of a date control, such as " AND F='5.Jan.2024'". GetFilterCode builds
 * it from the field, filter type and database type, using the free functions here for the date,
 * time and operator texts. GetFilterCodeEx wraps the same fragment as criteria. A linked time edit
 * adds its time when filled, and the setter keeps that link on both sides.
 */
#include "dklib/controls/filter/DkFiltreDateEditU.h"

#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

using namespace DkFiltre;

namespace {

// Fixed English abbreviations, so the date literal does not vary with the user's locale.
const char *const CMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QString DkFiltreTarihMetni(TDateTime ADate) {
  int Y, M, D;
  DecodeDate(ADate, Y, M, D);
  return QStringLiteral("%1.%2.%3").arg(D).arg(QLatin1String(CMonths[M - 1])).arg(Y);
}

QString DkFiltreSaatMetni(TDateTime ATime, DkGenel::TDatabaseType ADatabaseType) {
  int H, N, S, MS;
  DecodeTime(ATime, H, N, S, MS);
  const QChar Sep = ADatabaseType == DkGenel::dbtSQLServer ? QLatin1Char(':') : QLatin1Char('.');
  // Milliseconds are dropped: 08:05:00.250 becomes "8.5.0" on Firebird.
  return QStringLiteral("%1%2%3%4%5").arg(H).arg(Sep).arg(N).arg(Sep).arg(S);
}

QString DkFiltreOperator(TDateFilterType AType) {
  switch (AType) {
  case dftEsit: return QStringLiteral("=");
  case dftKucuk: return QStringLiteral("<");
  case dftBuyuk: return QStringLiteral(">");
  case dftEsitDegil: return QStringLiteral("<>");
  case dftKucukEsit: return QStringLiteral("<=");
  case dftBuyukEsit: return QStringLiteral(">=");
  case dftIsNull:
  case dftIsNotNull:
  case dftEmpty: break;
  }
  return QString();
}

// --- TDkFiltreDateEdit.

TDkFiltreDateEdit::TDkFiltreDateEdit(TComponent *AOwner) : TDateEdit(AOwner) {}

TDkFiltreDateEdit::~TDkFiltreDateEdit() { Destroying(); }

QString TDkFiltreDateEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreDateEdit"), QStringLiteral("29.06.2005"));
}

void TDkFiltreDateEdit::SetF_DkFltTimeEdit(TDkFiltreTimeEdit *AValue) {
  if (FTimeEdit.Get() == AValue)
    return;
  TDkFiltreTimeEdit *Old = FTimeEdit;
  // Stored before either partner is told, so that a call back with the same value ends at the test
  // above. The old partner is released only while it still points here, as it may already belong
  // to another edit.
  FTimeEdit = AValue;
  if (Old && Old->F_DkFltDateEdit() == this)
    Old->SetF_DkFltDateEdit(nullptr);
  if (AValue && AValue->F_DkFltDateEdit() != this)
    AValue->SetF_DkFltDateEdit(this);
}

QObject *TDkFiltreDateEdit::TimeEditObject() const { return FTimeEdit.Get(); }

void TDkFiltreDateEdit::SetTimeEditObject(QObject *AValue) {
  // An object of another class casts to null and so clears the link.
  SetF_DkFltTimeEdit(dynamic_cast<TDkFiltreTimeEdit *>(AValue));
}

QString TDkFiltreDateEdit::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString Field = FieldOf(AFieldName);
  if (Trim(Field).isEmpty())
    return QString();
  // 1. The field, cut to its date unless a filled time edit gives the time.
  const bool WithTime = FTimeEdit && !FTimeEdit->IsEmpty();
  QString Expr = Field;
  // Both forms set the time to midnight, so a row of 5 January 14:30 equals '5.Jan.2024'; uncut,
  // "=" would find only the midnight rows.
  if (!WithTime && FFieldType == DkGenel::dtTimeStamp)
    Expr = FDatabaseType == DkGenel::dbtSQLServer ? QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%1),0)").arg(Field)
                                                   : QStringLiteral("CAST(CAST(%1 AS DATE) AS TIMESTAMP)").arg(Field);
  // 2. The null tests.
  switch (FFilterType) {
  case dftIsNull: return QStringLiteral(" AND ") + Expr + QStringLiteral(" IS NULL");
  case dftIsNotNull: return QStringLiteral(" AND ") + Expr + QStringLiteral(" IS NOT NULL");
  case dftEmpty: return QStringLiteral(" AND COALESCE(") + Expr + QStringLiteral(",0)=0");
  default: break;
  }
  // 3. A comparison with the entered date (and time).
  const TDateTime D = Date();
  // Tested only after the null tests, which must answer for an empty edit too.
  if (D <= 0)
    return QString();
  const QString Op = DkFiltreOperator(FFilterType);
  if (!WithTime)
    return QStringLiteral(" AND ") + Expr + Op + QLatin1Char('\'') + DkFiltreTarihMetni(D) + QLatin1Char('\'');
  // With dftBuyukEsit and 08:05 on Firebird this gives " AND F >='5.Jan.2024 8.5.0'".
  return QStringLiteral(" AND ") + Expr + QLatin1Char(' ') + Op + QLatin1Char('\'') + DkFiltreTarihMetni(D) +
         QLatin1Char(' ') + DkFiltreSaatMetni(FTimeEdit->Time(), FDatabaseType) + QLatin1Char('\'');
}

// The criteria carry finished SQL, not an operator and a value. An empty fragment (other group, no
// date) stays empty after mid(4), and DkFiltreSQLKriter then returns null.
std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreDateEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                             const QString &AFilterGroup) {
  // The fragment without " AND" is the condition.
  return DkFiltreSQLKriter(GetFilterCode(AFieldName, AFilterGroup).mid(4),
                           FieldOf(AFieldName));
}

/*
 * Runs one SQL statement and reads its result row by row. ExecQuery binds the parameters by name,
 * executes, takes the column names and fetches the first row; Next then overwrites FRow in place.
 * A TIBXSQLVAR is just a pointer to its TIBSQL and a column index, so it shows whichever row is
 * current and must not outlive that TIBSQL.
 */
#include "platform/db/IBSQL.h"

#include "platform/rtl/SysUtils.h"

QString TIBXSQLVAR::Name() const { return FOwner->FColumns.value(FIndex); }
// QVector::value gives an invalid QVariant for an index out of range, so once FRow is cleared, at
// the end or by Close, columns read as null. The converters below rely on this check before they
// index FRow directly.
bool TIBXSQLVAR::IsNull() const { return !FOwner->FRow.value(FIndex).isValid() || FOwner->FRow.value(FIndex).isNull(); }
Variant TIBXSQLVAR::AsVariant() const { return IsNull() ? Null() : FOwner->FRow.value(FIndex); }

QString TIBXSQLVAR::AsString() const {
  if (IsNull())
    return QString();
  const QVariant &V = FOwner->FRow[FIndex];
  if (V.typeId() == QMetaType::Double)
    return FloatToStr(V.toDouble());
  if (V.typeId() == QMetaType::QDateTime)
    return DateTimeToStr(QDateTimeToDateTime(V.toDateTime()));
  if (V.typeId() == QMetaType::QDate)
    return DateToStr(QDateToDateTime(V.toDate()));
  return V.toString();
}

qint64 TIBXSQLVAR::AsInt64() const {
  if (IsNull())
    return 0;
  const QVariant &V = FOwner->FRow[FIndex];
  if (V.typeId() == QMetaType::QString)
    return StrToInt64(V.toString().trimmed());
  // Rounds to the nearest whole number: 2.7 gives 3.
  if (V.typeId() == QMetaType::Double)
    return qint64(qRound64(V.toDouble()));
  return V.toLongLong();
}

int TIBXSQLVAR::AsInteger() const { return int(AsInt64()); }

double TIBXSQLVAR::AsDouble() const {
  if (IsNull())
    return 0;
  const QVariant &V = FOwner->FRow[FIndex];
  if (V.typeId() == QMetaType::QString)
    return StrToFloat(V.toString().trimmed());
  return V.toDouble();
}

TDateTime TIBXSQLVAR::AsDateTime() const {
  if (IsNull())
    return 0;
  const QVariant &V = FOwner->FRow[FIndex];
  switch (V.typeId()) {
  case QMetaType::QDateTime: return QDateTimeToDateTime(V.toDateTime());
  case QMetaType::QDate: return QDateToDateTime(V.toDate());
  case QMetaType::QTime: return QTimeToDateTime(V.toTime());
  case QMetaType::QString: return StrToDateTime(V.toString());
  default: return V.toDouble();
  }
}

TIBSQL::~TIBSQL() {
  Destroying();
  FStatement.reset();
}

void TIBSQL::SetDatabase(TIBDatabase *AValue) {
  Close();
  FStatement.reset();
  FDatabase = AValue;
}

void TIBSQL::SetTransaction(TIBTransaction *AValue) {
  FTransaction = AValue;
  if (FTransaction && !FDatabase && FTransaction->DefaultDatabase())
    SetDatabase(FTransaction->DefaultDatabase());
}

TParams &TIBSQL::Params() {
  QString Text = FSQL.Text();
  // Parses again only after the text has changed, so values set through ParamByName are still
  // there when the same SQL runs again.
  if (Text != FParamsFor) {
    CreateParamsFromSql(FParams, Text);
    FParamsFor = Text;
  }
  return FParams;
}

void TIBSQL::ExecQuery() {
  if (!FDatabase)
    throw EDatabaseError(QStringLiteral("%1: database not assigned").arg(Name().isEmpty() ? ClassName() : Name()));
  Close();
  if (!FDatabase->Connected())
    FDatabase->Open();
  // Called for its effect: it brings FParams in line with the SQL before the lookups below.
  Params();
  TSqlParseResult P = ParseSqlParams(FSQL.Text());
  FStatement = FDatabase->Connection()->DbConnection()->Prepare(P.Sql);
  // One value for each entry of P.Names, in that order, so a name listed twice is bound twice. An
  // entry without a name or without a matching parameter is sent as an invalid QVariant.
  QVector<QVariant> V;
  for (const QString &N : P.Names) {
    TParam *Par = N.isEmpty() ? nullptr : FParams.FindParam(N);
    V.append(Par ? Par->BindValue() : QVariant());
  }
  FStatement->Execute(V);
  // Must be read here, as a statement without result columns is released further down.
  FRowsAffected = FStatement->RowsAffected();
  FColumns.clear();
  for (const auto &C : FStatement->Columns())
    FColumns << C.Name;
  FOpen = !FColumns.isEmpty();
  FEof = true;
  if (FOpen)
    Next();
  else
    FStatement.reset(); // statements live no longer than their results
}

void TIBSQL::ReadRow() {
  FRow.resize(FColumns.size());
  for (int I = 0; I < FColumns.size(); ++I)
    FRow[I] = FStatement->IsNull(I) ? QVariant() : FStatement->Value(I);
}

bool TIBSQL::Next() {
  if (!FOpen || !FStatement)
    return false;
  if (FStatement->Fetch()) {
    ReadRow();
    FEof = false;
    return true;
  }
  FEof = true;
  // The columns and FOpen stay as they are at the end, so Fields still works there and its values
  // read as null.
  FRow.clear();
  return false;
}


void TIBSQL::Close() {
  // The statement can already be gone while FOpen is true, because the FDatabase reference drops
  // it along with the database.
  if (FStatement && FOpen) {
    try {
      FStatement->CloseCursor();
    } catch (EDatabaseError &) {
      // a lost connection: nothing left to close
    }
  }
  FStatement.reset();
  FOpen = false;
  FEof = true;
  FRow.clear();
}

TIBXSQLVAR TIBSQL::Fields(int AIndex) const {
  if (AIndex < 0 || AIndex >= FColumns.size())
    throw EDatabaseError(QStringLiteral("Column index out of range (%1)").arg(AIndex));
  return TIBXSQLVAR(this, AIndex);
}

TIBXSQLVAR TIBSQL::FieldByName(const QString &AName) const {
  for (int I = 0; I < FColumns.size(); ++I)
    if (FColumns[I].compare(AName, Qt::CaseInsensitive) == 0)
      return TIBXSQLVAR(this, I);
  throw EDatabaseError(QStringLiteral("Field \"%1\" not found").arg(AName));
}

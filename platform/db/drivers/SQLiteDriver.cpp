/*
 * Runs SQL against an SQLite file through the C API, with a connection class and a prepared
 * statement class. Prepare compiles the text and types the columns; Execute binds the values and
 * already makes the first step; Fetch hands out that row, then steps on; the value methods read
 * the current row straight from SQLite. Statements enter themselves in the connection's
 * FStatements, which does not own them, so that closing can finalise them and the end of a
 * transaction can reset the cursors opened inside it. Dates are bound as text in fixed formats
 * that the reading side parses back.
 */
#include "platform/db/drivers/SQLiteDriver.h"
#include "platform/rtl/Variants.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace DbDriver {

namespace {

[[noreturn]] void RaiseClosed() {
  throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed database"));
}

// Column type from a declared type; ftUnknown when the declaration says nothing we
// know (the first row decides then).
TFieldType TypeOfDeclared(const QString &ADecl, int &ASize, int &APrecision, int &AScale) {
  // Cleared first because most branches return without setting them: only a CHAR type with a
  // length and a decimal with a scale fill them in.
  ASize = APrecision = AScale = 0;
  const QString D = ADecl.trimmed().toUpper();
  if (D.isEmpty())
    return ftUnknown;
  // Takes one or two numbers in brackets: "NUMERIC(10, 2)" gives A1 = 10 and A2 = 2, "VARCHAR(40)"
  // gives 40 and -1, and a plain "TEXT" gives -1 for both.
  static const QRegularExpression Args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
  const QRegularExpressionMatch M = Args.match(D);
  const int A1 = M.hasMatch() ? M.captured(1).toInt() : -1;
  const int A2 = M.hasMatch() && !M.captured(2).isEmpty() ? M.captured(2).toInt() : -1;
  // The order of the tests from here on decides: "INT" counts anywhere in the name, and DATETIME
  // and TIMESTAMP must come before the shorter DATE and TIME, which are prefixes of them.
  if (D.startsWith(QLatin1String("BOOL")))
    return ftBoolean;
  if (D.contains(QLatin1String("INT")))
    return ftLargeint;
  if (D.startsWith(QLatin1String("DATETIME")) || D.startsWith(QLatin1String("TIMESTAMP")))
    return ftDateTime;
  if (D.startsWith(QLatin1String("DATE")))
    return ftDate;
  if (D.startsWith(QLatin1String("TIME")))
    return ftTime;
  if (D.contains(QLatin1String("TEXT")) || D.contains(QLatin1String("CLOB")))
    return ftWideMemo;
  if (D.contains(QLatin1String("CHAR"))) {
    // Without a usable length there is no size to report, so a bare VARCHAR becomes a memo, while
    // VARCHAR(40) becomes a string of size 40.
    if (A1 <= 0)
      return ftWideMemo;
    ASize = A1;
    return ftWideString;
  }
  if (D.contains(QLatin1String("BLOB")))
    return ftBlob;
  if (D.contains(QLatin1String("REAL")) || D.contains(QLatin1String("FLOA")) ||
      D.contains(QLatin1String("DOUB")))
    return ftFloat;
  if (D.startsWith(QLatin1String("NUMERIC")) || D.startsWith(QLatin1String("DECIMAL")) ||
      D.startsWith(QLatin1String("NUMBER")) || D.startsWith(QLatin1String("MONEY")) ||
      D.startsWith(QLatin1String("CURRENCY"))) {
    // The scale picks the type: NUMERIC(10,2) is a decimal with precision 10 and scale 2,
    // NUMERIC(10) and NUMERIC(10,0) are integers, and a bare NUMERIC is a float.
    if (A2 > 0) {
      APrecision = A1;
      AScale = A2;
      return ftFMTBcd;
    }
    if (A1 > 0)
      return ftLargeint;
    return ftFloat;
  }
  return ftUnknown;
}

// Types an expression column by the storage class of its first value. The caller leaves NULL out,
// so the default stands for text.
TFieldType TypeOfStorage(int AStorage) {
  switch (AStorage) {
  case SQLITE_INTEGER: return ftLargeint;
  case SQLITE_FLOAT: return ftFloat;
  case SQLITE_BLOB: return ftBlob;
  default: return ftWideMemo;
  }
}

bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

// Tries date with time first, then date alone, then time alone, and takes the first format that
// fits the whole trimmed text. A text that fits none goes to ConvertError as it was given.
TDateTime ParseDateTime(const QString &AText) {
  const QString S = AText.trimmed();
  static const char *const Formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                        "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss.zzz",
                                        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"};
  for (const char *F : Formats) {
    const QDateTime D = QDateTime::fromString(S, QLatin1String(F));
    if (D.isValid())
      return QDateTimeToDateTime(D);
  }
  const QDate D = QDate::fromString(S, QStringLiteral("yyyy-MM-dd"));
  if (D.isValid())
    return QDateToDateTime(D);
  for (const char *F : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
    const QTime T = QTime::fromString(S, QLatin1String(F));
    if (T.isValid())
      return QTimeToDateTime(T);
  }
  ConvertError(TConvertKind::DateTime, AText);
}

// Writes the same formats that Bind sends and ParseDateTime reads, so a date stored as a number
// reads like one stored as text.
QString DateTimeText(TDateTime AValue, TFieldType AType) {
  switch (AType) {
  case ftDate: return DateTimeToQDate(AValue).toString(QStringLiteral("yyyy-MM-dd"));
  case ftTime: return DateTimeToQTime(AValue).toString(QStringLiteral("HH:mm:ss.zzz"));
  default: return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  }
}

} // namespace

// ---------------------------------------------------------------------------------

class TSQLiteStatement final : public IDbStatement {
public:
  TSQLiteStatement(TSQLiteConnection *AConnection, const QString &ASql)
      : FConnection(AConnection), FSql(ASql) {
    // Entered before DoPrepare runs, so if preparing raises, the destructor finds the entry and
    // takes it out again.
    FConnection->FStatements.push_back(this);
  }
  ~TSQLiteStatement() override {
    // After Orphan there is nothing left to free or to leave: the connection's Close has already
    // finalised the handle, and the list is gone.
    if (FConnection) {
      Detach();
      auto &L = FConnection->FStatements;
      L.erase(std::remove(L.begin(), L.end(), this), L.end());
    }
  }

  void DoPrepare();
  // Frees the SQLite handle but leaves the object in the connection's list. With the flags
  // cleared, Fetch returns false and the value methods raise "No current row".
  void Detach() {
    if (FStmt)
      sqlite3_finalize(FStmt);
    FStmt = nullptr;
    FHasRow = FPendingRow = FOpen = false;
  }
  // Looks at the transaction state noted by Execute, so a cursor opened before StartTransaction is
  // not counted as part of that transaction.
  bool OpenInTransaction() const { return FOpen && FInTransaction; }
  // The connection is being destroyed before this statement: forget it.
  void Orphan() { FConnection = nullptr; }

  QString Sql() const override { return FSql; }
  int ParamCount() const override { return FStmt ? sqlite3_bind_parameter_count(FStmt) : 0; }
  // SQLite parameters carry no declared type, so after the range check (indexes start at 0) a
  // default description is returned.
  TDbParamInfo ParamInfo(int AIndex) const override {
    if (AIndex < 0 || AIndex >= ParamCount())
      throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(AIndex));
    return TDbParamInfo();
  }
  void Execute(const QVector<QVariant> &AParams) override;
  const QVector<TDbColumn> &Columns() const override { return FColumns; }
  bool Fetch() override;
  bool IsNull(int ACol) const override { return Storage(ACol) == SQLITE_NULL; }
  qint64 AsInt64(int ACol) const override;
  double AsDouble(int ACol) const override;
  QString AsString(int ACol) const override;
  QByteArray AsBytes(int ACol) const override;
  TDateTime AsDateTime(int ACol) const override;
  QVariant Value(int ACol) const override;
  void CloseCursor() override;
  qint64 RowsAffected() const override { return FRowsAffected; }

private:
  sqlite3 *Db() const {
    if (!FConnection || !FConnection->FDb)
      RaiseClosed();
    return FConnection->FDb;
  }
  // The gate of the value methods: it checks the index and the current row before SQLite is asked,
  // and returns the storage class of this very value, which in SQLite may differ from row to row
  // within a column.
  int Storage(int ACol) const {
    if (ACol < 0 || ACol >= FColumns.size())
      throw EDatabaseError(QStringLiteral("Column index %1 out of range").arg(ACol));
    if (!FHasRow)
      throw EDatabaseError(QStringLiteral("No current row"));
    return sqlite3_column_type(FStmt, ACol);
  }
  QString Text(int ACol) const {
    // The text must be asked for before the byte count: this call may convert the value to UTF-8,
    // and the count then belongs to the converted form.
    const auto *P = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, ACol));
    return QString::fromUtf8(P, sqlite3_column_bytes(FStmt, ACol));
  }
  void Bind(int AIndex, const QVariant &AValue);
  int Step();

  // Not owned; null once the connection has been destroyed first.
  TSQLiteConnection *FConnection;
  QString FSql;
  sqlite3_stmt *FStmt = nullptr;
  QVector<TDbColumn> FColumns;
  std::vector<bool> FUntyped; // columns typed from the first row
  bool FOpen = false;         // the statement holds a cursor (stepped, not reset)
  // The connection's state at the last Execute, not its present one.
  bool FInTransaction = false;
  bool FPendingRow = false;   // the first row, stepped by Execute, waits for Fetch
  // True only while FStmt stands on a row that Fetch has handed out; a first row still pending
  // does not count.
  bool FHasRow = false;
  // Stays -1 until a statement that writes has been executed.
  qint64 FRowsAffected = -1;
};

// Called once, by Prepare. Whatever it raises, a handle already made is finalised by the
// destructor.
void TSQLiteStatement::DoPrepare() {
  const QByteArray Sql = FSql.toUtf8();
  const char *Tail = nullptr;
  const int Rc = sqlite3_prepare_v2(FConnection->FDb, Sql.constData(), static_cast<int>(Sql.size()),
                                    &FStmt, &Tail);
  if (Rc != SQLITE_OK)
    FConnection->RaiseLast(Rc);
  // Tail points into Sql behind the first statement. Semicolons and blanks may follow, so "SELECT
  // 1; " passes, while "SELECT 1; SELECT 2" leaves "SELECT 2" and is refused.
  if (Tail && !QByteArray(Tail).replace(';', ' ').trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("Only one statement can be prepared at a time: %1").arg(FSql));
  if (!FStmt)
    return; // empty text or only a comment
  const int N = sqlite3_column_count(FStmt);
  for (int I = 0; I < N; ++I) {
    TDbColumn C;
    C.Name = QString::fromUtf8(sqlite3_column_name(FStmt, I));
    // An expression such as count(*) has no table or origin column: SQLite returns null, Relation
    // stays empty and the lookup below is skipped.
    C.Relation = QString::fromUtf8(sqlite3_column_table_name(FStmt, I));
    C.Field = QString::fromUtf8(sqlite3_column_origin_name(FStmt, I));
    const char *Decl = sqlite3_column_decltype(FStmt, I);
    C.DataType = TypeOfDeclared(QString::fromUtf8(Decl), C.Size, C.Precision, C.Scale);
    FUntyped.push_back(C.DataType == ftUnknown);
    // A provisional type, which Execute replaces when the first row holds a value. FUntyped keeps
    // the mark, in step with FColumns.
    if (C.DataType == ftUnknown)
      C.DataType = ftWideMemo;
    if (!C.Relation.isEmpty()) {
      const char *DeclType = nullptr, *Coll = nullptr;
      int NotNull = 0, Pk = 0, AutoInc = 0;
      const QByteArray DbName = sqlite3_column_database_name(FStmt, I);
      // SQLite lets NULL into a primary key column that is not declared NOT NULL, except for
      // INTEGER PRIMARY KEY, which is the row id. So "id INTEGER PRIMARY KEY" is not nullable, but
      // "code TEXT PRIMARY KEY" is. If the lookup fails, Nullable keeps its default.
      if (sqlite3_table_column_metadata(FConnection->FDb, DbName.constData(),
                                        C.Relation.toUtf8().constData(), C.Field.toUtf8().constData(),
                                        &DeclType, &Coll, &NotNull, &Pk, &AutoInc) == SQLITE_OK)
        C.Nullable = !NotNull && !(Pk && C.DataType == ftLargeint &&
                                   QByteArray(DeclType).toUpper() == "INTEGER");
    }
    FColumns.push_back(C);
  }
}

void TSQLiteStatement::Bind(int AIndex, const QVariant &V) {
  int Rc = SQLITE_OK;
  // SQLite numbers its parameters from 1.
  const int I = AIndex + 1;
  auto BindText = [&](const QString &S) {
    const QByteArray B = S.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because B is gone when the
    // lambda returns, before the statement is stepped.
    return sqlite3_bind_text64(FStmt, I, B.constData(), static_cast<sqlite3_uint64>(B.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
  };
  if (VarIsClear(V)) {
    Rc = sqlite3_bind_null(FStmt, I);
  } else {
    switch (V.typeId()) {
    case QMetaType::Bool: Rc = sqlite3_bind_int(FStmt, I, V.toBool() ? 1 : 0); break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong:
      Rc = sqlite3_bind_int64(FStmt, I, V.toLongLong());
      break;
    case QMetaType::ULongLong:
      // SQLite integers are signed 64-bit. 9223372036854775807 still fits; 9223372036854775808
      // would turn negative, so it is sent as decimal text.
      if (V.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        Rc = BindText(QString::number(V.toULongLong()));
      else
        Rc = sqlite3_bind_int64(FStmt, I, V.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float: Rc = sqlite3_bind_double(FStmt, I, V.toDouble()); break;
    case QMetaType::QByteArray: {
      const QByteArray B = V.toByteArray();
      Rc = sqlite3_bind_blob64(FStmt, I, B.constData(), static_cast<sqlite3_uint64>(B.size()),
                               SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDate: Rc = BindText(V.toDate().toString(QStringLiteral("yyyy-MM-dd"))); break;
    case QMetaType::QTime: Rc = BindText(V.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))); break;
    case QMetaType::QDateTime:
      Rc = BindText(V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
      break;
    default: Rc = BindText(V.toString()); break;
    }
  }
  if (Rc != SQLITE_OK)
    FConnection->RaiseLast(Rc);
}

int TSQLiteStatement::Step() {
  const int Rc = sqlite3_step(FStmt);
  if (Rc == SQLITE_ROW || Rc == SQLITE_DONE)
    return Rc;
  // Code and message are copied before the reset, since a later call on the same connection may
  // replace them.
  const int Code = sqlite3_extended_errcode(FConnection->FDb);
  const QString Text = QString::fromUtf8(sqlite3_errmsg(FConnection->FDb));
  // A failed statement is reset here and its flags cleared, so it holds no cursor and can be
  // executed again.
  sqlite3_reset(FStmt);
  FOpen = FHasRow = FPendingRow = false;
  throw EDbEngineError(Text, Code);
}

void TSQLiteStatement::Execute(const QVector<QVariant> &AParams) {
  // Called only for its check. It comes before the count, because a statement detached by Close
  // reports no parameters and would give a misleading message.
  Db();
  if (AParams.size() != ParamCount())
    throw EDatabaseError(QStringLiteral("The statement needs %1 parameter values, %2 given")
                             .arg(ParamCount())
                             .arg(AParams.size()));
  // SQLite refuses to bind values to a statement that has been stepped and not reset.
  CloseCursor();
  FRowsAffected = -1;
  if (!FStmt)
    return;
  sqlite3_clear_bindings(FStmt);
  for (int I = 0; I < AParams.size(); ++I)
    Bind(I, AParams[I]);
  // RowsAffected is the difference of the connection's running total, which also counts rows
  // changed by triggers: 40 before and 43 after gives 3. With RETURNING, SQLite makes all changes
  // in the first step, so the count is complete before the rows are fetched.
  const qint64 ChangesBefore = sqlite3_total_changes64(FConnection->FDb);
  FInTransaction = FConnection->FInTransaction;
  const int Rc = Step();
  const bool Writes = !sqlite3_stmt_readonly(FStmt);
  if (Writes)
    FRowsAffected = sqlite3_total_changes64(FConnection->FDb) - ChangesBefore;
  // Remembered for Commit, which passes it on in CommitDone; Rollback drops it.
  if (Writes && FInTransaction)
    FConnection->FTransactionWrote = true;
  if (Rc == SQLITE_ROW && !FColumns.isEmpty()) {
    FOpen = true;
    FPendingRow = true;
    // An undeclared column takes its type from the first row, so count(*) becomes ftLargeint here
    // and Columns() can differ from what it was after Prepare. If that row holds NULL, the column
    // stays a memo and the next Execute tries again.
    for (int I = 0; I < FColumns.size(); ++I)
      if (FUntyped[static_cast<size_t>(I)] && sqlite3_column_type(FStmt, I) != SQLITE_NULL) {
        FColumns[I].DataType = TypeOfStorage(sqlite3_column_type(FStmt, I));
        FUntyped[static_cast<size_t>(I)] = false;
      }
  } else {
    // Statements without rows run to their end (a DML statement with RETURNING
    // gives its rows through the cursor above).
    sqlite3_reset(FStmt);
    // Outside a transaction the statement's own one has committed with it.
    if (Writes && !FInTransaction)
      CommitDone({FConnection, false, true, true});
  }
}

bool TSQLiteStatement::Fetch() {
  if (!FOpen) {
    FHasRow = false;
    return false;
  }
  // Execute has already stepped to this row; stepping again would lose it.
  if (FPendingRow) {
    FPendingRow = false;
    FHasRow = true;
    return true;
  }
  Db();
  if (Step() == SQLITE_ROW) {
    FHasRow = true;
    return true;
  }
  // Resetting at the last row ends the statement's hold on the database; further calls to Fetch
  // return false.
  CloseCursor();
  return false;
}

// Keeps the statement prepared for another Execute, unlike Detach, and does nothing harmful when
// called twice.
void TSQLiteStatement::CloseCursor() {
  FHasRow = FPendingRow = false;
  if (FOpen && FStmt)
    sqlite3_reset(FStmt);
  FOpen = false;
}

qint64 TSQLiteStatement::AsInt64(int ACol) const {
  switch (Storage(ACol)) {
  case SQLITE_NULL: return 0;
  case SQLITE_INTEGER: return sqlite3_column_int64(FStmt, ACol);
  // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  case SQLITE_FLOAT: return std::llround(sqlite3_column_double(FStmt, ACol));
  default:
    // A date stored as text gives its whole days; the time of day is cut off.
    if (IsDateType(FColumns[ACol].DataType))
      return static_cast<qint64>(std::trunc(AsDateTime(ACol)));
    return TextToInt64(Text(ACol));
  }
}

double TSQLiteStatement::AsDouble(int ACol) const {
  switch (Storage(ACol)) {
  case SQLITE_NULL: return 0;
  case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(FStmt, ACol));
  case SQLITE_FLOAT: return sqlite3_column_double(FStmt, ACol);
  default:
    if (IsDateType(FColumns[ACol].DataType))
      return AsDateTime(ACol);
    return TextToDouble(Text(ACol));
  }
}

QString TSQLiteStatement::AsString(int ACol) const {
  // value() returns a default column for an index out of range, so that Storage below raises the
  // proper error.
  const TDbColumn &C = FColumns.value(ACol);
  switch (Storage(ACol)) {
  case SQLITE_NULL: return QString();
  case SQLITE_INTEGER:
    if (C.DataType == ftBoolean)
      return sqlite3_column_int64(FStmt, ACol) ? QStringLiteral("True") : QStringLiteral("False");
    if (IsDateType(C.DataType))
      return DateTimeText(static_cast<double>(sqlite3_column_int64(FStmt, ACol)), C.DataType);
    // The declared scale fixes the decimals, even for a value stored as an integer: 5 in a
    // NUMERIC(10,2) column reads "5.00".
    if (C.DataType == ftFMTBcd)
      return QString::number(static_cast<double>(sqlite3_column_int64(FStmt, ACol)), 'f', C.Scale);
    return QString::number(sqlite3_column_int64(FStmt, ACol));
  case SQLITE_FLOAT:
    if (IsDateType(C.DataType))
      return DateTimeText(sqlite3_column_double(FStmt, ACol), C.DataType);
    if (C.DataType == ftFMTBcd)
      return QString::number(sqlite3_column_double(FStmt, ACol), 'f', C.Scale);
    // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 reads "0.3".
    return QString::number(sqlite3_column_double(FStmt, ACol), 'g', 15);
  case SQLITE_BLOB:
    // Latin-1 maps each byte to one character, so no byte of the blob is lost.
    return QString::fromLatin1(static_cast<const char *>(sqlite3_column_blob(FStmt, ACol)),
                               sqlite3_column_bytes(FStmt, ACol));
  default: return Text(ACol);
  }
}

QByteArray TSQLiteStatement::AsBytes(int ACol) const {
  switch (Storage(ACol)) {
  case SQLITE_NULL: return QByteArray();
  case SQLITE_BLOB:
  case SQLITE_TEXT: {
    const void *P = sqlite3_column_blob(FStmt, ACol);
    // Copies the bytes, because SQLite's pointer holds only until the next step, reset or
    // conversion of the column.
    return QByteArray(static_cast<const char *>(P), sqlite3_column_bytes(FStmt, ACol));
  }
  default: return AsString(ACol).toUtf8();
  }
}

TDateTime TSQLiteStatement::AsDateTime(int ACol) const {
  switch (Storage(ACol)) {
  case SQLITE_NULL: return 0;
  // A number in a date column is taken as a TDateTime, days with the time as fraction.
  case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(FStmt, ACol));
  case SQLITE_FLOAT: return sqlite3_column_double(FStmt, ACol);
  default: return ParseDateTime(Text(ACol));
  }
}

QVariant TSQLiteStatement::Value(int ACol) const {
  const int St = Storage(ACol);
  if (St == SQLITE_NULL)
    return QVariant();
  try {
    switch (FColumns[ACol].DataType) {
    // A fraction in an integer column is kept as a double: 2.5 stays 2.5, where AsInt64 would
    // round it to 3.
    case ftLargeint: return St == SQLITE_FLOAT ? QVariant(AsDouble(ACol))
                                               : QVariant::fromValue<qlonglong>(AsInt64(ACol));
    case ftFloat:
    case ftFMTBcd: return AsDouble(ACol);
    case ftBoolean: return AsInt64(ACol) != 0;
    case ftDate: return DateTimeToQDate(AsDateTime(ACol));
    case ftTime: return DateTimeToQTime(AsDateTime(ACol));
    case ftDateTime: return DateTimeToQDateTime(AsDateTime(ACol));
    case ftBlob: return AsBytes(ACol);
    default: return St == SQLITE_BLOB ? QVariant(AsBytes(ACol)) : QVariant(AsString(ACol));
    }
  } catch (const EConvertError &) {
    // SQLite keeps any value in any column: what does not fit the type stays text.
    return AsString(ACol);
  }
}

// ---------------------------------------------------------------------------------

TSQLiteConnection::TSQLiteConnection() = default;

TSQLiteConnection::~TSQLiteConnection() {
  // An exception must not leave a destructor. Statements that outlive the connection are then
  // orphaned, so that their own destructors do not reach into the freed list.
  try {
    Close();
  } catch (...) {
  }
  for (TSQLiteStatement *S : FStatements)
    S->Orphan();
}

void TSQLiteConnection::Open(const TDbConnectParams &AParams) {
  if (FDb)
    Close();
  int BusyTimeout = 5000;
  bool ForeignKeys = false;
  for (const QString &Line : AParams.Extra) {
    const QString Key = Line.section(QLatin1Char('='), 0, 0).trimmed();
    // Takes all that follows the first "=", so a value may itself contain one.
    const QString Val = Line.section(QLatin1Char('='), 1).trimmed();
    if (Key.compare(QLatin1String("BusyTimeout"), Qt::CaseInsensitive) == 0)
      BusyTimeout = Val.toInt();
    else if (Key.compare(QLatin1String("ForeignKeys"), Qt::CaseInsensitive) == 0)
      ForeignKeys = Val == QLatin1String("1") || Val.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  sqlite3 *Db = nullptr;
  const int Rc = sqlite3_open_v2(AParams.Database.toUtf8().constData(), &Db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (Rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It holds the message and must be
    // closed, so both texts are taken first. FDb is set only after success.
    const QString Text = Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QString::fromUtf8(sqlite3_errstr(Rc));
    const int Code = Db ? sqlite3_extended_errcode(Db) : Rc;
    sqlite3_close_v2(Db);
    throw EDbEngineError(QStringLiteral("%1: %2").arg(Text, AParams.Database), Code);
  }
  FDb = Db;
  FInTransaction = false;
  sqlite3_extended_result_codes(FDb, 1);
  sqlite3_busy_timeout(FDb, BusyTimeout);
  if (ForeignKeys)
    Run("PRAGMA foreign_keys = ON");
}

void TSQLiteConnection::Close() {
  if (!FDb)
    return;
  // Statements are finalised first, so none still runs when the transaction is rolled back and the
  // handle closed. They stay in the list until they are destroyed.
  for (TSQLiteStatement *S : std::vector<TSQLiteStatement *>(FStatements))
    S->Detach();
  // Open work is discarded, not committed; the result is ignored so that closing goes on.
  if (FInTransaction)
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  FInTransaction = false;
  sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void TSQLiteConnection::CheckConnected() const {
  if (!FDb)
    RaiseClosed();
}

// Prefers the connection's extended code and message; ACode serves when there is no connection or
// it reports no error.
void TSQLiteConnection::RaiseLast(int ACode) const {
  const int Code = FDb ? sqlite3_extended_errcode(FDb) : ACode;
  throw EDbEngineError(FDb ? QString::fromUtf8(sqlite3_errmsg(FDb))
                           : QString::fromUtf8(sqlite3_errstr(ACode)),
                       Code ? Code : ACode);
}

void TSQLiteConnection::Run(const char *ASql) {
  const int Rc = sqlite3_exec(FDb, ASql, nullptr, nullptr, nullptr);
  if (Rc != SQLITE_OK)
    RaiseLast(Rc);
}

void TSQLiteConnection::CloseTransactionCursors() {
  for (TSQLiteStatement *S : std::vector<TSQLiteStatement *>(FStatements))
    if (S->OpenInTransaction())
      S->CloseCursor();
}

void TSQLiteConnection::StartTransaction() {
  CheckConnected();
  if (FInTransaction)
    throw EDatabaseError(QStringLiteral("A transaction is already active"));
  Run("BEGIN");
  FInTransaction = true;
}

// Does nothing without a transaction. Retaining leaves the cursors open and begins a new
// transaction at once. If COMMIT raises, FInTransaction stays true, so the caller can still try
// again or roll back.
void TSQLiteConnection::Commit(bool ARetaining) {
  if (!FInTransaction)
    return;
  CheckConnected();
  if (!ARetaining)
    CloseTransactionCursors();
  Run("COMMIT");
  FInTransaction = false;
  // Read and cleared in one go, so that a retained transaction starts with a clean mark.
  const bool Wrote = std::exchange(FTransactionWrote, false);
  if (ARetaining) {
    Run("BEGIN");
    FInTransaction = true;
  }
  // Told last, when the flags already describe the state after the commit.
  CommitDone({this, ARetaining, false, Wrote});
}

// Cursors close even when retaining, unlike in Commit, and no CommitDone is sent.
void TSQLiteConnection::Rollback(bool ARetaining) {
  if (!FInTransaction)
    return;
  CheckConnected();
  // SQLite aborts the cursors of a rolled back transaction: close them first.
  CloseTransactionCursors();
  Run("ROLLBACK");
  FInTransaction = false;
  FTransactionWrote = false;
  if (ARetaining) {
    Run("BEGIN");
    FInTransaction = true;
  }
}

std::unique_ptr<IDbStatement> TSQLiteConnection::Prepare(const QString &ASql) {
  CheckConnected();
  // The caller owns the statement; the connection keeps only a plain pointer.
  auto S = std::make_unique<TSQLiteStatement>(this, ASql);
  S->DoPrepare();
  return S;
}

QStringList TSQLiteConnection::PrimaryKeyFields(const QString &ATable) {
  // One pair of quotes or brackets is removed, so [Orders] is looked up as Orders: the name is
  // passed as a value, not as SQL.
  QString Name = ATable.trimmed();
  if (Name.size() >= 2 && ((Name.startsWith(QLatin1Char('"')) && Name.endsWith(QLatin1Char('"'))) ||
                           (Name.startsWith(QLatin1Char('[')) && Name.endsWith(QLatin1Char(']')))))
    Name = Name.mid(1, Name.size() - 2);
  // pk is 0 outside the key and otherwise the column's place in it, counted from 1, so PRIMARY KEY
  // (B, A) gives B, A whatever the column order. An unknown table gives an empty list.
  auto S = Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
  S->Execute({Name});
  QStringList Result;
  while (S->Fetch())
    Result << S->AsString(0);
  return Result;
}

// There is no server: this is the version of the SQLite library in use, available without a
// connection.
QString TSQLiteConnection::ServerVersion() { return QString::fromUtf8(sqlite3_libversion()); }

} // namespace DbDriver

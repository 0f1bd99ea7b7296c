#include "platform/db/ADQuery.h"

#include <QSet>

#include <algorithm>
#include <cstring>

using namespace DbDriver;
using namespace DbRecord;

namespace {
const QString SavepointName = QStringLiteral("DK_APPLY_UPDATES");

// "TABLE.FIELD" split in its parts.
void SplitOrigin(const QString &AOrigin, QString &ATable, QString &AField) {
  int Dot = AOrigin.lastIndexOf(QLatin1Char('.'));
  if (Dot < 0) {
    ATable.clear();
    AField = AOrigin;
  } else {
    ATable = AOrigin.left(Dot);
    AField = AOrigin.mid(Dot + 1);
  }
}

QString ColumnOf(const TField *F) {
  QString T, C;
  SplitOrigin(F->Origin, T, C);
  return C.isEmpty() ? F->FieldName() : C;
}

QString TableOf(const TField *F) {
  QString T, C;
  SplitOrigin(F->Origin, T, C);
  return T;
}

// The table changes are written to: the one the update options name, else that of the
// first field that comes from a table.
QString UpdateTableOf(const QString &AUpdateTableName, const std::vector<TField *> &AFields) {
  if (!AUpdateTableName.isEmpty())
    return AUpdateTableName;
  for (TField *F : AFields) {
    const QString T = TableOf(F);
    if (!T.isEmpty())
      return T;
  }
  return QString();
}
} // namespace

TADQuery::TADQuery(TComponent *AOwner) : TADDataSet(AOwner) {
  FSQL.OnChange = [this](TObject *S) { SqlChanged(S); };
}

TADQuery::~TADQuery() {
  Destroying();
  DropStatements();
  if (FConnection)
    FConnection->UnregisterDataSet(this);
  FSQL.OnChange = nullptr;
}

void TADQuery::SetConnection(TADConnection *AValue) {
  if (AValue == FConnection)
    return;
  if (Active())
    Close();
  Unprepare();
  if (FConnection)
    FConnection->UnregisterDataSet(this);
  FConnection = AValue;
  if (FConnection)
    FConnection->RegisterDataSet(this);
}

void TADQuery::SetTransaction(TADTransaction *AValue) { FTransaction = AValue; }

void TADQuery::ConnectionClosing() {
  if (Active()) {
    try {
      Close();
    } catch (...) {
      // a closing connection takes its datasets with it
    }
  }
  DropStatements();
}

void TADQuery::DropStatements() {
  FUpdateStatements.clear();
  FStatement.reset();
}

TADConnection *TADQuery::CheckConnection() const {
  if (!FConnection)
    DatabaseError(QStringLiteral("Connection is not set"), Name());
  FConnection->CheckConnected();
  return FConnection;
}

void TADQuery::SqlChanged(TObject *) {
  if (Active())
    Close();
  Unprepare();
  if (ResourceOptions.ParamCreate)
    CreateParamsFromSql(FParams, SqlText());
}

QString TADQuery::SqlText() const {
  QString S = FSQL.Text();
  while (S.endsWith(QLatin1Char('\n')) || S.endsWith(QLatin1Char('\r')))
    S.chop(1);
  return S;
}

void TADQuery::Open(const QString &ASql) {
  Close();
  FSQL.SetText(ASql);
  Open();
}

void TADQuery::Prepare() {
  CheckConnection();
  QString Text = SqlText();
  if (Text.trimmed().isEmpty())
    DatabaseError(QStringLiteral("Command text must not be empty"), Name());
  TSqlParseResult P = ParseSqlParams(Text);
  FStatement.reset();
  FStatement = FConnection->DbConnection()->Prepare(P.Sql);
  FPreparedSql = Text;
  FParamOrder = P.Names;
}

void TADQuery::Unprepare() {
  DropStatements();
  FPreparedSql.clear();
  FParamOrder.clear();
}

QVector<QVariant> TADQuery::BindValues() const {
  QVector<QVariant> V;
  V.reserve(FParamOrder.size());
  int Unnamed = 0;
  for (const QString &N : FParamOrder) {
    const TParam *P = nullptr;
    if (N.isEmpty()) {
      int K = 0;
      for (const auto &Q : FParams)
        if (Q->Name.isEmpty() && K++ == Unnamed) {
          P = Q.get();
          break;
        }
      ++Unnamed;
    } else
      P = FParams.FindParam(N);
    if (!P)
      DatabaseError(QStringLiteral("Parameter '%1' not found").arg(N), Name());
    V.append(P->BindValue());
  }
  return V;
}

void TADQuery::ExecuteStatement(bool) {
  CheckConnection();
  for (;;) {
    try {
      if (!FStatement || FPreparedSql != SqlText())
        Prepare();
      FStatement->Execute(BindValues());
      break;
    } catch (EDatabaseError &E) {
      if (!OnExecuteError)
        throw;
      TADErrorAction Action = eaFail;
      OnExecuteError(this, 1, 0, E, Action);
      if (Action == eaRetry)
        continue;
      throw;
    }
  }
  FRowsAffected = FStatement->RowsAffected();
}

void TADQuery::DoBeforeExecute() {
  if (BeforeExecute)
    BeforeExecute(this);
}

void TADQuery::DoAfterExecute() {
  if (AfterExecute)
    AfterExecute(this);
}

void TADQuery::ExecSQL() {
  DoBeforeExecute();
  ExecuteStatement(false);
  const QVector<TDbColumn> &Cols = FStatement->Columns();
  if (!Cols.isEmpty()) {
    // output values of procedures and RETURNING clauses go to the output parameters
    if (FStatement->Fetch()) {
      for (int I = 0; I < Cols.size(); ++I) {
        TParam *P = FParams.FindParam(Cols[I].Name);
        if (!P) {
          P = FParams.CreateParam(Cols[I].DataType, Cols[I].Name, ptOutput);
        } else if (P->ParamType == ptInput)
          continue;
        P->SetValue(FStatement->IsNull(I) ? Null() : FStatement->Value(I));
      }
    }
    FStatement->CloseCursor();
  }
  DoAfterExecute();
}

qint64 TADQuery::ExecSQL(const QString &ASql) {
  Close();
  FSQL.SetText(ASql);
  ExecSQL();
  return FRowsAffected;
}

void TADQuery::InternalInitFieldDefs() {
  ExecuteStatement(true);
  if (FStatement->Columns().isEmpty())
    FStatement->CloseCursor();
  FieldDefsFromColumns();
}

void TADQuery::DescribeFieldDefs() {
  if (Active())
    DatabaseError(QStringLiteral("Cannot describe the fields of an open dataset"), Name());
  DoBeforeOpen();
  CheckConnection();
  if (!FStatement || FPreparedSql != SqlText())
    Prepare();
  FieldDefsFromColumns();
}

namespace {

TFieldType DefType(const TDbColumn &C) { return C.DataType == ftUnknown ? ftWideString : C.DataType; }
int DefSize(const TDbColumn &C) { return (C.DataType == ftBCD || C.DataType == ftFMTBcd) ? C.Scale : C.Size; }

// Whether the definitions are those the columns make, as they stand (a query opened again
// on its prepared statement describes the same columns).
bool SameDefinitions(const TFieldDefs &ADefs, const QVector<TDbColumn> &ACols) {
  if (ADefs.Count() != ACols.size())
    return false;
  for (int I = 0; I < ADefs.Count(); ++I) {
    const TFieldDef &D = ADefs.Items(I);
    const TDbColumn &C = ACols.at(I);
    if (C.Name.isEmpty() || D.Name != C.Name || D.DataType != DefType(C) || D.Size != DefSize(C) ||
        D.Precision != C.Precision || D.Required || D.FieldNo != I + 1)
      return false;
    if (C.Relation.isEmpty() || C.Field.isEmpty()) {
      if (!D.Origin.isEmpty())
        return false;
    } else if (D.Origin.size() != C.Relation.size() + 1 + C.Field.size() || !D.Origin.startsWith(C.Relation) ||
               D.Origin.at(C.Relation.size()) != QLatin1Char('.') || !D.Origin.endsWith(C.Field))
      return false;
  }
  return true;
}

} // namespace

void TADQuery::FieldDefsFromColumns() {
  const QVector<TDbColumn> &Cols = FStatement->Columns();
  if (Cols.isEmpty())
    DatabaseError(QStringLiteral("Cannot open a statement that returns no rows; use ExecSQL"), Name());
  TFieldDefs &Defs = FieldDefs();
  // Described by this statement before and not changed since: they stay.
  if (FDescribedBy == FStatement.get() && SameDefinitions(Defs, Cols))
    return;
  FDescribedBy = nullptr;
  Defs.Clear();
  // The names taken so far, case-folded (a name is unique without regard to case).
  QSet<QString> Taken;
  Taken.reserve(Cols.size());
  for (const TDbColumn &C : Cols) {
    QString N = C.Name.isEmpty() ? QStringLiteral("COLUMN%1").arg(Defs.Count() + 1) : C.Name;
    const QString Base = N;
    for (int K = 1; Taken.contains(FoldedFieldName(N)); ++K)
      N = Base + QLatin1Char('_') + QString::number(K);
    Taken.insert(FoldedFieldName(N));
    TFieldDef &D = Defs.AddFieldDef();
    D.Name = N;
    D.DataType = DefType(C);
    D.Size = DefSize(C);
    D.Precision = C.Precision;
    D.Required = false; // NOT NULL is the database's check (keys may come from triggers)
    if (!C.Relation.isEmpty() && !C.Field.isEmpty())
      D.Origin = C.Relation + QLatin1Char('.') + C.Field;
  }
  FDescribedBy = FStatement.get();
}

void TADQuery::SetKeyFlags() {
  if (!UpdateOptions.KeyFields.isEmpty()) {
    for (const QString &K : UpdateOptions.KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (TField *F = FindField(K.trimmed()))
        F->ProviderFlags |= pfInKey;
    return;
  }
  const QString Table = UpdateTableOf(UpdateOptions.UpdateTableName, DataFields());
  if (Table.isEmpty() || !FConnection)
    return;
  QStringList Keys;
  try {
    Keys = FConnection->PrimaryKeyFields(Table);
  } catch (EDatabaseError &) {
    return; // a table the engine cannot describe has no key flags
  }
  for (TField *F : DataFields())
    if (TableOf(F).compare(Table, Qt::CaseInsensitive) == 0 && Keys.contains(ColumnOf(F), Qt::CaseInsensitive))
      F->ProviderFlags |= pfInKey;
}

void TADQuery::InternalOpen() {
  SetKeyFlags();
  FetchAll();
}

namespace {

// How one field of the fetch loop is read: in place from the driver's row buffer, or
// (Generic) through the typed getters.
enum class TReadKind : unsigned char {
  Generic,
  Int16, Int32, Int64,                   // whole numbers into an integer slot
  Bool,                                  // a boolean into an integer slot
  ScaledInt16, ScaledInt32, ScaledInt64, // exact numbers into a floating slot
  Float32, Float64,
  Day, Ticks, DayTicks,                  // dates and times into a floating slot
  VaryingUtf8, FixedUtf8,                // text
  VaryingBytes, FixedBytes,              // binary values
};

struct TFieldReader {
  TReadKind Kind = TReadKind::Generic;
  bool Var = false; // a text or binary slot
  int Slot = 0;
  int At = 0;       // the slot's offset in the record
  quint64 Bit = 0;  // 1 << Slot (of the first 64 slots)
  int Col = -1; // -1: no column (the slot stays null)
  unsigned Offset = 0, NullOffset = 0, Length = 0;
  int DayBase = 0;
  double Divisor = 1, Multiplier = 1; // of scaled numbers
  TFieldStorage Storage = TFieldStorage::Int;
  bool Date = false, Boolean = false; // of the generic reading
};

double PowerOfTen(int N) {
  qint64 P = 1;
  for (int I = 0; I < N; ++I)
    P *= 10;
  return static_cast<double>(P);
}

// The in-place reading of a field from the cell of its column, when there is one that
// gives the same value as the typed getter.
TReadKind InPlaceKind(const TDbCell &C, TFieldStorage AStorage, bool ADate, bool ABoolean) {
  using K = TDbCell;
  switch (AStorage) {
  case TFieldStorage::Int:
    if (ABoolean)
      return C.Kind == K::Boolean ? TReadKind::Bool : TReadKind::Generic;
    if (C.Scale != 0)
      return TReadKind::Generic;
    return C.Kind == K::Int16 ? TReadKind::Int16 : C.Kind == K::Int32 ? TReadKind::Int32
         : C.Kind == K::Int64 ? TReadKind::Int64 : TReadKind::Generic;
  case TFieldStorage::Float:
    if (ADate)
      return C.Kind == K::DayNumber ? TReadKind::Day : C.Kind == K::TimeTicks ? TReadKind::Ticks
           : C.Kind == K::DayAndTicks ? TReadKind::DayTicks : TReadKind::Generic;
    switch (C.Kind) {
    case K::Int16: return TReadKind::ScaledInt16;
    case K::Int32: return TReadKind::ScaledInt32;
    case K::Int64: return TReadKind::ScaledInt64;
    case K::Float32: return TReadKind::Float32;
    case K::Float64: return TReadKind::Float64;
    default: return TReadKind::Generic;
    }
  case TFieldStorage::Text:
    return C.Kind == K::VaryingUtf8 ? TReadKind::VaryingUtf8 : C.Kind == K::FixedUtf8 ? TReadKind::FixedUtf8
                                                                                       : TReadKind::Generic;
  case TFieldStorage::Bytes:
    return C.Kind == K::VaryingBytes ? TReadKind::VaryingBytes : C.Kind == K::FixedBytes ? TReadKind::FixedBytes
                                                                                         : TReadKind::Generic;
  }
  return TReadKind::Generic;
}

template <typename T> inline T ReadAt(const unsigned char *P) {
  T V;
  std::memcpy(&V, P, sizeof V);
  return V;
}

// An exact number as the double of its scale.
inline double Scaled(const TFieldReader &M, qint64 V) {
  return M.Divisor != 1 ? static_cast<double>(V) / M.Divisor : static_cast<double>(V) * M.Multiplier;
}

// The value of one in-place cell of the row buffer given to ASink (the builder's or the
// row writer's adapter below).
template <class TSink> inline void ReadCell(const TFieldReader &M, const unsigned char *ARow, TSink &ASink) {
  if (ReadAt<qint16>(ARow + M.NullOffset) != 0) {
    ASink.Null(M);
    return;
  }
  const unsigned char *P = ARow + M.Offset;
  switch (M.Kind) {
  case TReadKind::Int16: ASink.Int(M, ReadAt<qint16>(P)); break;
  case TReadKind::Int32: ASink.Int(M, ReadAt<qint32>(P)); break;
  case TReadKind::Int64: ASink.Int(M, ReadAt<qint64>(P)); break;
  case TReadKind::Bool: ASink.Int(M, *P ? 1 : 0); break;
  case TReadKind::ScaledInt16: ASink.Float(M, Scaled(M, ReadAt<qint16>(P))); break;
  case TReadKind::ScaledInt32: ASink.Float(M, Scaled(M, ReadAt<qint32>(P))); break;
  case TReadKind::ScaledInt64: ASink.Float(M, Scaled(M, ReadAt<qint64>(P))); break;
  case TReadKind::Float32: ASink.Float(M, ReadAt<float>(P)); break;
  case TReadKind::Float64: ASink.Float(M, ReadAt<double>(P)); break;
  case TReadKind::Day: ASink.Float(M, DbDayTicksToDateTime(ReadAt<qint32>(P) - M.DayBase, 0)); break;
  case TReadKind::Ticks: ASink.Float(M, DbDayTicksToDateTime(0, ReadAt<quint32>(P))); break;
  case TReadKind::DayTicks:
    ASink.Float(M, DbDayTicksToDateTime(ReadAt<qint32>(P) - M.DayBase, ReadAt<quint32>(P + 4)));
    break;
  case TReadKind::VaryingUtf8: ASink.Utf8(M, P + 2, ReadAt<quint16>(P)); break;
  case TReadKind::FixedUtf8: {
    unsigned Len = M.Length;
    while (Len > 0 && P[Len - 1] == ' ')
      --Len;
    ASink.Utf8(M, P, Len);
    break;
  }
  case TReadKind::VaryingBytes: ASink.Bytes(M, P + 2, ReadAt<quint16>(P)); break;
  case TReadKind::FixedBytes: ASink.Bytes(M, P, M.Length); break;
  case TReadKind::Generic: break;
  }
}

// Values into the builder (slots start null).
struct TBuilderSink {
  TBuilder &B;
  void Null(const TFieldReader &) {}
  void Int(const TFieldReader &M, qint64 V) { B.SetInt(M.Slot, V); }
  void Float(const TFieldReader &M, double V) { B.SetFloat(M.Slot, V); }
  void Utf8(const TFieldReader &M, const unsigned char *P, unsigned N) {
    B.SetUtf8(M.Slot, reinterpret_cast<const char *>(P), N, true);
  }
  void Bytes(const TFieldReader &M, const unsigned char *P, unsigned N) {
    B.SetBytes(M.Slot, reinterpret_cast<const char *>(P), N);
  }
};

// Values straight into the record of the row writer (every slot written once).
struct TWriterSink {
  TRowWriter &W;
  void Null(const TFieldReader &M) {
    if (M.Var)
      W.NullVar(M.At);
  }
  void Int(const TFieldReader &M, qint64 V) { W.Number(M.At, M.Bit, quint64(V)); }
  void Float(const TFieldReader &M, double V) {
    quint64 Bits;
    std::memcpy(&Bits, &V, 8);
    W.Number(M.At, M.Bit, Bits);
  }
  void Utf8(const TFieldReader &M, const unsigned char *P, unsigned N) { W.Var(M.At, M.Bit, P, N, true); }
  void Bytes(const TFieldReader &M, const unsigned char *P, unsigned N) { W.Var(M.At, M.Bit, P, N, false); }
};

// A field read through the typed getters.
void ReadGeneric(IDbStatement *S, const TFieldReader &M, int ASlot, TBuilder &B) {
  if (S->IsNull(M.Col))
    return; // slots start null
  switch (M.Storage) {
  case TFieldStorage::Int:
    B.SetInt(ASlot, M.Boolean ? (S->Value(M.Col).toBool() ? 1 : 0) : S->AsInt64(M.Col));
    break;
  case TFieldStorage::Float:
    B.SetFloat(ASlot, M.Date ? S->AsDateTime(M.Col) : S->AsDouble(M.Col));
    break;
  case TFieldStorage::Text: {
    const QString V = S->AsString(M.Col);
    B.SetText(ASlot, V);
    break;
  }
  case TFieldStorage::Bytes: {
    const QByteArray V = S->AsBytes(M.Col);
    B.SetBytes(ASlot, V.constData(), V.size());
    break;
  }
  }
}

} // namespace

void TADQuery::FetchAll() {
  IDbStatement *S = FStatement.get();
  const std::vector<TField *> &DF = DataFields();
  const int NCols = int(S->Columns().size());
  std::vector<TDbCell> Cells;
  const bool InPlace = S->DescribeCells(Cells) && int(Cells.size()) == NCols;
  // 1. Each field's reading, resolved once for the statement.
  std::vector<TFieldReader> Map;
  Map.reserve(DF.size());
  for (TField *F : DF) {
    TFieldReader M;
    M.Slot = int(Map.size());
    const int C = F->FieldNo() - 1;
    M.Col = C >= 0 && C < NCols ? C : -1;
    M.Storage = F->Storage();
    M.Date = IsDateTimeType(F->DataType());
    M.Boolean = F->DataType() == ftBoolean;
    if (InPlace && M.Col >= 0) {
      const TDbCell &Cell = Cells[size_t(M.Col)];
      M.Kind = InPlaceKind(Cell, M.Storage, M.Date, M.Boolean);
      M.Offset = Cell.Offset;
      M.NullOffset = Cell.NullOffset;
      M.Length = Cell.Length;
      M.DayBase = Cell.DayBase;
      if (Cell.Scale < 0)
        M.Divisor = PowerOfTen(-Cell.Scale);
      else
        M.Multiplier = PowerOfTen(Cell.Scale);
    }
    Map.push_back(M);
  }
  // 2. The rows, each built from the row buffer; in place in the arena when every text
  // and binary value comes from the buffer (its size is bounded by the column's).
  size_t MaxVar = 0;
  bool Bounded = InPlace;
  for (const TFieldReader &M : Map) {
    if (M.Col < 0 || (M.Storage != TFieldStorage::Text && M.Storage != TFieldStorage::Bytes))
      continue;
    if (M.Kind == TReadKind::Generic)
      Bounded = false;
    MaxVar += M.Length;
  }
  TBuilder &B = Builder();
  TArena *Arena = Bounded ? &RowArena() : nullptr;
  // Every field read in place and at most 64 of them: the rows are written straight
  // into the arena.
  bool Straight = Arena && Map.size() <= 64;
  for (const TFieldReader &M : Map)
    Straight = Straight && M.Kind != TReadKind::Generic;
  try {
    if (Straight) {
      const TLayout &L = Layout();
      for (TFieldReader &M : Map) {
        M.At = L.Offsets[size_t(M.Slot)];
        M.Bit = quint64(1) << M.Slot;
        M.Var = L.VarIndex[size_t(M.Slot)] >= 0;
      }
      TRowWriter W(L, *Arena, MaxVar);
      TWriterSink Sink{W};
      while (S->Fetch()) {
        const unsigned char *Row = S->RowData();
        if (!Row)
          DatabaseError(QStringLiteral("The driver gave no row buffer"), Name());
        W.Start();
        for (const TFieldReader &M : Map)
          ReadCell(M, Row, Sink);
        FRows.push_back(W.Finish(NextRecordId()));
      }
    } else {
      TBuilderSink Sink{B};
      while (S->Fetch()) {
        const unsigned char *Row = InPlace ? S->RowData() : nullptr;
        if (Arena)
          B.StartIn(*Arena, MaxVar);
        for (const TFieldReader &M : Map) {
          if (M.Kind == TReadKind::Generic || !Row) {
            if (M.Col >= 0)
              ReadGeneric(S, M, M.Slot, B);
          } else
            ReadCell(M, Row, Sink);
        }
        if (Arena)
          AppendFetchedRecord(B.Finish(NextRecordId(), usUnmodified, Arena));
        else
          AppendBuiltRecord();
      }
    }
  } catch (...) {
    B.Reset(); // a record begun in the arena is left there unused
    throw;
  }
  B.Reset();
  TrimFetchedRows();
}

void TADQuery::InternalClose() {
  // The update statements stay prepared with the query's own (a query closed and opened
  // again writes its rows with the same few texts); a new text or connection drops them.
  if (FStatement) {
    try {
      FStatement->CloseCursor();
    } catch (EDatabaseError &) {
      FStatement.reset(); // a lost connection: prepare again next time
      FUpdateStatements.clear();
    }
  }
}

void TADQuery::InternalRefresh() {
  if (UpdatesPending())
    DatabaseError(QStringLiteral("Must apply updates before refreshing data"), Name());
  // the key of the current record, to find it again
  std::vector<std::pair<TField *, Variant>> Key;
  int OldRow = CurrentRow();
  if (OldRow >= 0)
    for (TField *F : DataFields())
      if (F->ProviderFlags & pfInKey)
        Key.emplace_back(F, GetFieldValue(F));
  ExecuteStatement(true);
  ClearRows();
  FetchAll();
  ApplyIndex();
  int Row = -1;
  if (!Key.empty())
    for (int I = 0; I < int(FRows.size()) && Row < 0; ++I) {
      bool Same = true;
      for (auto &K : Key)
        if (RecordValue(FRows[size_t(I)], K.first) != K.second) {
          Same = false;
          break;
        }
      if (Same)
        Row = I;
    }
  SetCurrentRow(Row >= 0 ? Row : OldRow);
}

// Generated update statements ------------------------------------------------------------

TADQuery::TUpdateTarget TADQuery::UpdateTarget() const {
  TUpdateTarget T;
  T.Table = UpdateTableOf(UpdateOptions.UpdateTableName, DataFields());
  for (TField *F : DataFields()) {
    QString Tab = TableOf(F);
    bool Own = Tab.isEmpty() ? !UpdateOptions.UpdateTableName.isEmpty() && F->Origin.isEmpty()
                             : Tab.compare(T.Table, Qt::CaseInsensitive) == 0;
    if (!Own)
      continue;
    if (F->ProviderFlags & pfInUpdate)
      T.Columns.push_back(F);
    if (F->ProviderFlags & pfInKey)
      T.Keys.push_back(F);
  }
  if (T.Keys.empty()) // no key: the record is found by all its comparable values
    for (TField *F : T.Columns)
      if ((F->ProviderFlags & pfInWhere) && !IsBlobType(F->DataType()))
        T.Keys.push_back(F);
  return T;
}

// Firebird is given dates, times and time stamps as the record's TDateTime, which the
// driver rounds to the engine's unit of 1/10000 s: what a save writes and what the next
// save looks for are then the same value, fractions of a millisecond included. The other
// engines get them as dates (SQLite keeps them as text of whole milliseconds).
static bool EngineTakesTDateTime(TADRDBMSKind AKind) { return AKind == mkFirebird; }

static QVariant DriverValue(const TField *F, const Variant &AStored, TADRDBMSKind AKind) {
  if (VarIsClear(AStored))
    return QVariant();
  switch (F->Storage()) {
  case TFieldStorage::Int:
    return F->DataType() == ftBoolean ? QVariant(AStored.toLongLong() != 0) : QVariant(AStored.toLongLong());
  case TFieldStorage::Float:
    if (IsDateTimeType(F->DataType()))
      return EngineTakesTDateTime(AKind) ? QVariant(AStored.toDouble()) : QVariant(F->ExternalValue(AStored));
    return AStored.toDouble();
  default:
    return AStored;
  }
}

bool TADQuery::WriteChange(TUpdateStatus AKind, TRecord *ANew, const TRecord *AOld, QString *ASqlOnly) const {
  TUpdateTarget T = UpdateTarget();
  if (T.Table.isEmpty())
    DatabaseError(QStringLiteral("The table to update is not known (set UpdateOptions.UpdateTableName)"), Name());
  const TADRDBMSKind Kind = FConnection ? FConnection->RDBMSKind() : mkFirebird;
  auto Q = [Kind](const QString &N) { return QuoteSqlName(N, Kind); };
  QString Sql;
  QVector<QVariant> Values;
  std::vector<TField *> Returned;
  // The record as it was read: its key, and in the modes that find a record changed
  // meanwhile also the values read of the columns being set (upWhereChanged) or of every
  // comparable column (upWhereAll). On Firebird dates and times are compared at the
  // engine's precision (DriverValue) and blobs by their value, so that a second desk
  // saving a date, a time or a text that the first changed meanwhile is refused; the other
  // engines leave dates, times and blobs out of the comparison (SQLite's dates are text,
  // MS SQL Server compares no text or image columns).
  const bool AllComparable = Kind == mkFirebird;
  QStringList KeyText;
  auto AddWhere = [&](const TRecord *R, const std::vector<TField *> &AOld) {
    if (T.Keys.empty())
      DatabaseError(QStringLiteral("No key fields to find the record in table %1").arg(T.Table), Name());
    QStringList Conds;
    auto Cond = [&](TField *F) {
      Variant V = RecordValue(R, F);
      if (VarIsClear(V))
        Conds << Q(ColumnOf(F)) + QStringLiteral(" IS NULL");
      else {
        Conds << Q(ColumnOf(F)) + QStringLiteral(" = ?");
        Values.append(DriverValue(F, V, Kind));
      }
    };
    for (TField *F : T.Keys) {
      Cond(F);
      const Variant V = RecordValue(R, F);
      KeyText << ColumnOf(F) + QStringLiteral(" = ") + (VarIsClear(V) ? QStringLiteral("NULL") : V.toString());
    }
    for (TField *F : AOld)
      if (std::find(T.Keys.begin(), T.Keys.end(), F) == T.Keys.end() && (F->ProviderFlags & pfInWhere) &&
          (AllComparable || (!IsBlobType(F->DataType()) && !IsDateTimeType(F->DataType()))))
        Cond(F);
    Sql += QStringLiteral(" WHERE ") + Conds.join(QStringLiteral(" AND "));
  };
  switch (AKind) {
  case usInserted: {
    if (!UpdateOptions.EnableInsert)
      DatabaseError(QStringLiteral("Inserting records is not allowed"), Name());
    QStringList Cols, Marks;
    for (TField *F : T.Columns) {
      Variant V = RecordValue(ANew, F);
      if (VarIsClear(V))
        continue; // the column keeps its default
      Cols << Q(ColumnOf(F));
      Marks << QStringLiteral("?");
      Values.append(DriverValue(F, V, Kind));
    }
    Sql = Cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(T.Table))
                         : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Q(T.Table), Cols.join(QStringLiteral(", ")), Marks.join(QStringLiteral(", ")));
    // keys the database makes (identity columns, triggers, SQLite's rowid)
    QStringList Ret;
    for (TField *F : T.Keys)
      if ((F->ProviderFlags & pfInKey) && F->Storage() != TFieldStorage::Text && F->Storage() != TFieldStorage::Bytes &&
          VarIsClear(RecordValue(ANew, F))) {
        Ret << Q(ColumnOf(F));
        Returned.push_back(F);
      }
    if (!Ret.isEmpty() && Kind != mkMSSQL)
      Sql += QStringLiteral(" RETURNING ") + Ret.join(QStringLiteral(", "));
    else
      Returned.clear();
    break;
  }
  case usModified: {
    if (!UpdateOptions.EnableUpdate)
      DatabaseError(QStringLiteral("Changing records is not allowed"), Name());
    QStringList Sets;
    std::vector<TField *> Changed;
    for (TField *F : T.Columns) {
      Variant V = RecordValue(ANew, F);
      const bool Same = V == RecordValue(AOld, F);
      if (!Same)
        Changed.push_back(F);
      if (UpdateOptions.UpdateChangedFields && Same)
        continue;
      Sets << Q(ColumnOf(F)) + QStringLiteral(" = ?");
      Values.append(DriverValue(F, V, Kind));
    }
    if (Sets.isEmpty())
      return false;
    Sql = QStringLiteral("UPDATE %1 SET %2").arg(Q(T.Table), Sets.join(QStringLiteral(", ")));
    AddWhere(AOld, UpdateOptions.UpdateMode == upWhereAll       ? T.Columns
                   : UpdateOptions.UpdateMode == upWhereChanged ? Changed
                                                                : std::vector<TField *>());
    break;
  }
  case usDeleted:
    if (!UpdateOptions.EnableDelete)
      DatabaseError(QStringLiteral("Deleting records is not allowed"), Name());
    Sql = QStringLiteral("DELETE FROM %1").arg(Q(T.Table));
    AddWhere(AOld, UpdateOptions.UpdateMode == upWhereAll ? T.Columns : std::vector<TField *>());
    break;
  default:
    return false;
  }
  if (ASqlOnly) {
    *ASqlOnly = Sql;
    return true;
  }
  CheckConnection();
  IDbStatement *S = UpdateStatement(Sql);
  S->Execute(Values);
  if (!Returned.empty()) {
    if (S->Fetch())
      for (size_t I = 0; I < Returned.size(); ++I) {
        PatchNumber(Layout(), ANew, Returned[I]->FRecordSlot, S->IsNull(int(I)) ? Variant() : S->Value(int(I)));
        FPatched.emplace_back(ANew, Returned[I]->FRecordSlot);
      }
    S->CloseCursor();
  }
  qint64 N = S->RowsAffected();
  if (AKind != usInserted && N == 0)
    DatabaseError(QStringLiteral("The record was not found in table %1 (%2): it was changed or deleted by another user")
                      .arg(T.Table, KeyText.join(QStringLiteral(", "))),
                  Name());
  return true;
}

IDbStatement *TADQuery::UpdateStatement(const QString &ASql) const {
  for (size_t I = 0; I < FUpdateStatements.size(); ++I)
    if (FUpdateStatements[I].first == ASql) {
      if (I > 0) // most recently used first
        std::rotate(FUpdateStatements.begin(), FUpdateStatements.begin() + long(I), FUpdateStatements.begin() + long(I) + 1);
      return FUpdateStatements.front().second.get();
    }
  std::unique_ptr<IDbStatement> S = FConnection->DbConnection()->Prepare(ASql);
  if (FUpdateStatements.size() >= 8)
    FUpdateStatements.pop_back();
  FUpdateStatements.emplace(FUpdateStatements.begin(), ASql, std::move(S));
  return FUpdateStatements.front().second.get();
}

QString TADQuery::GeneratedSql(TUpdateStatus AKind) const {
  QString Sql;
  TRecord *Cur = CurrentRow() >= 0 ? FRows[size_t(CurrentRow())] : nullptr;
  if (!Cur)
    return Sql;
  const TRecord *Old = Cur;
  if (const TChange *C = FindChange(RecordId(Cur)))
    if (C->Original)
      Old = C->Original;
  WriteChange(AKind, Cur, Old, &Sql);
  return Sql;
}

void TADQuery::InternalApplyRecord(TUpdateStatus AKind, TRecord *ANew, const TRecord *AOld) {
  if (UpdateOptions.ReadOnly)
    DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), Name());
  WriteChange(AKind, ANew, AOld);
}

int TADQuery::ApplyUpdates(int AMaxErrors) {
  CheckActive();
  CheckBrowseMode();
  FLastApplyError.clear();
  if (!UpdatesPending())
    return 0;
  IDbConnection *Db = CheckConnection()->DbConnection();
  const bool Own = !Db->InTransaction();
  const bool Savepoint = !Own && FConnection->RDBMSKind() != mkMSSQL;
  // The savepoint's statements are prepared once, with the update statements.
  auto Run = [this](const QString &ASql) { UpdateStatement(ASql)->Execute({}); };
  if (Own)
    Db->StartTransaction();
  else if (Savepoint)
    Run(QStringLiteral("SAVEPOINT ") + SavepointName);
  int Errors = 0;
  FPatched.clear();
  try {
    for (quint32 Id : std::vector<quint32>(ChangeOrder())) {
      const TChange *C = FindChange(Id);
      if (!C)
        continue;
      TRecord *Cur = C->Status == usDeleted ? nullptr : FindCurrentRecord(Id);
      const TRecord *Old = C->Status == usInserted ? nullptr : C->Original;
      if (C->Status != usDeleted && !Cur)
        continue;
      TADUpdateRequest Request = C->Status == usInserted ? arInsert : C->Status == usDeleted ? arDelete : arUpdate;
      for (;;) {
        try {
          WriteChange(C->Status, Cur, Old);
          break;
        } catch (EDatabaseError &E) {
          TADErrorAction Action = eaDefault;
          if (OnUpdateError)
            OnUpdateError(this, E, C->Status, Request, Action);
          if (Action == eaRetry)
            continue;
          if (Action != eaSkip && Action != eaApplied) {
            ++Errors;
            if (FLastApplyError.isEmpty()) {
              FLastApplyError = E.Message;
              FLastApplyKind = C->Status;
            }
          }
          break;
        }
      }
      if (AMaxErrors >= 0 && Errors > AMaxErrors)
        break;
    }
  } catch (...) {
    // something other than a database error: undo and let it through
    try {
      if (Own)
        Db->Rollback(false);
      else if (Savepoint)
        Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + SavepointName);
    } catch (...) {
    }
    throw;
  }
  if (Errors > 0) {
    // all or nothing: the database stays as it was, the changes stay pending (also
    // without the keys the undone inserts took)
    for (auto &P : FPatched)
      PatchNumber(Layout(), P.first, P.second, Variant());
    if (Own)
      Db->Rollback(false);
    else if (Savepoint) {
      Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + SavepointName);
      Run(QStringLiteral("RELEASE SAVEPOINT ") + SavepointName);
    }
  } else {
    if (Own)
      Db->Commit(false);
    else if (Savepoint)
      Run(QStringLiteral("RELEASE SAVEPOINT ") + SavepointName);
  }
  return Errors;
}

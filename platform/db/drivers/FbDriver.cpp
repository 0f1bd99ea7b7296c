/*
 * Runs SQL on a Firebird server and hands the rows back as Qt and TDateTime values. A connection
 * owns the attachment, the transaction options built in Open and one shared transaction; a
 * statement runs in that transaction, or starts its own and ends it once its rows are done.
 * Execute turns the parameters into a message buffer and leaves a cursor or a single row, and
 * Fetch must succeed before a column is read. Connection and statements point at each other, so
 * closing or losing the connection detaches its statements first. At the program's end a thread
 * keeps cancelling what still runs.
 */
#include "platform/db/drivers/FbDriver.h"

#include "platform/db/drivers/FbCommon.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/Variants.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

using namespace Firebird;

namespace DbDriver {

namespace {

// Character set numbers of the engine.
constexpr unsigned CsNone = 0;
constexpr unsigned CsOctets = 1;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;

// Statement types of the engine (isc_info_sql_stmt_*) that only read.
constexpr unsigned StmtSelect = 1;
constexpr unsigned StmtSelectForUpdate = 12;

// Types of a newer server that this client does not know are fetched as text.
constexpr unsigned CoercedTextLength = 128;

// The part of a message field's description the driver works with. Type is kept without the
// nullable bit, Length counts bytes, and a negative Scale means decimals: NUMERIC(9,2) has Scale
// -2.
struct TFbType {
  unsigned Type = 0;
  int SubType = 0;
  unsigned Length = 0;
  unsigned CharSet = 0;
  int Scale = 0;
  // Bind uses this to see whether the last message layout still fits. Length takes part, so a text
  // of another byte length counts as another type.
  bool operator==(const TFbType &) const = default;
};

TFbType TypeOf(IMessageMetadata *AMeta, ThrowStatusWrapper *AStatus, unsigned AIndex) {
  TFbType T;
  // The lowest bit of an engine type code can flag a nullable field; with it left in, no
  // comparison with a SQL_ constant would match.
  T.Type = AMeta->getType(AStatus, AIndex) & ~1u;
  T.SubType = AMeta->getSubType(AStatus, AIndex);
  T.Length = AMeta->getLength(AStatus, AIndex);
  T.CharSet = AMeta->getCharSet(AStatus, AIndex);
  T.Scale = AMeta->getScale(AStatus, AIndex);
  return T;
}

// DoPrepare asks for result columns outside this list as text. A type added here therefore needs
// its own case in FieldTypeOf and in the column getters.
bool KnownType(unsigned AType) {
  switch (AType) {
  case SQL_TEXT: case SQL_VARYING: case SQL_SHORT: case SQL_LONG: case SQL_INT64:
  case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: case SQL_TIMESTAMP:
  case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_BLOB: case SQL_BOOLEAN: case SQL_NULL:
    return true;
  default:
    return false;
  }
}

bool IsIntType(unsigned AType) {
  return AType == SQL_SHORT || AType == SQL_LONG || AType == SQL_INT64;
}
bool IsFloatType(unsigned AType) {
  return AType == SQL_FLOAT || AType == SQL_DOUBLE || AType == SQL_D_FLOAT;
}
bool IsTextType(unsigned AType) { return AType == SQL_TEXT || AType == SQL_VARYING; }
bool IsDateType(unsigned AType) {
  return AType == SQL_TYPE_DATE || AType == SQL_TYPE_TIME || AType == SQL_TIMESTAMP;
}

// The engine gives text lengths in bytes for the widest character; this is the divisor that turns
// them into characters.
int BytesPerChar(unsigned ACharSet) {
  switch (ACharSet) {
  case CsUtf8: return 4;
  case CsUnicodeFss: return 3;
  default: return 1;
  }
}

// Field type, size and precision of a described column or parameter.
TFieldType FieldTypeOf(const TFbType &T, int &ASize, int &APrecision) {
  ASize = 0;
  APrecision = 0;
  switch (T.Type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64: {
    // The number of digits that fits the storage whatever the digits are. It is kept for columns
    // with decimals and set back to 0 for plain integers.
    APrecision = T.Type == SQL_SHORT ? 4 : T.Type == SQL_LONG ? 9 : 18;
    // Two decimals (Scale -2) give ftBCD, six (Scale -6) give ftFMTBcd.
    if (T.Scale < 0)
      return -T.Scale <= 4 ? ftBCD : ftFMTBcd;
    APrecision = 0;
    return T.Type == SQL_SHORT ? ftSmallint : T.Type == SQL_LONG ? ftInteger : ftLargeint;
  }
  case SQL_FLOAT:
  case SQL_DOUBLE:
  case SQL_D_FLOAT:
    return ftFloat;
  case SQL_TEXT:
  case SQL_VARYING:
    // OCTETS holds bytes, not characters, so the size stays in bytes and the field becomes a
    // binary one.
    if (T.CharSet == CsOctets) {
      ASize = static_cast<int>(T.Length);
      return T.Type == SQL_TEXT ? ftBytes : ftVarBytes;
    }
    // A VARCHAR(20) in UTF-8 is described with 80 bytes: 80 / 4 gives a size of 20 characters.
    ASize = static_cast<int>(T.Length) / BytesPerChar(T.CharSet);
    return ftWideString;
  case SQL_BLOB:
    return T.SubType == isc_blob_text ? ftWideMemo : ftBlob;
  case SQL_TYPE_DATE: return ftDate;
  case SQL_TYPE_TIME: return ftTime;
  case SQL_TIMESTAMP: return ftDateTime;
  case SQL_BOOLEAN: return ftBoolean;
  // The engine gives a parameter such as the one in "? IS NULL" no type of its own; it is reported
  // as text of one character.
  case SQL_NULL:
    ASize = 1;
    return ftWideString;
  default:
    return ftUnknown;
  }
}

qint64 Pow10(int N) {
  static const qint64 Table[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL,
                                 10000000LL, 100000000LL, 1000000000LL, 10000000000LL,
                                 100000000000LL, 1000000000000LL, 10000000000000LL,
                                 100000000000000LL, 1000000000000000LL, 10000000000000000LL,
                                 100000000000000000LL, 1000000000000000000LL};
  // The clamp keeps the index inside the table; 10^18 is the largest power of ten a qint64 holds.
  return Table[std::clamp(N, 0, 18)];
}

// An unscaled integer with ADecimals decimals, rounded half away from zero.
qint64 RoundScaled(qint64 AValue, int ADecimals) {
  if (ADecimals <= 0)
    return AValue;
  if (ADecimals > 18)
    return 0;
  const qint64 P = Pow10(ADecimals);
  // Division cuts towards zero and the remainder takes the sign of the value. For -1250 with 2
  // decimals Q is -12 and R is -50; 50 reaches half of 100, so the result is -13.
  qint64 Q = AValue / P;
  qint64 R = AValue % P;
  if (R >= 0 ? R >= (P + 1) / 2 : -R >= (P + 1) / 2)
    Q += AValue < 0 ? -1 : 1;
  return Q;
}

// Exact text of an unscaled integer with ADecimals decimals: "-12.50".
QString ScaledToString(qint64 AValue, int ADecimals) {
  if (ADecimals <= 0)
    return QString::number(AValue);
  const bool Negative = AValue < 0;
  // Negating as an unsigned number also works for the smallest qint64, whose positive counterpart
  // does not fit a qint64.
  const quint64 Abs = Negative ? 0 - static_cast<quint64>(AValue) : static_cast<quint64>(AValue);
  QString Digits = QString::number(Abs);
  // Leading zeros leave at least one digit before the point: -5 with 2 decimals goes from "5" to
  // "005" and ends as "-0.05".
  if (Digits.size() <= ADecimals)
    Digits = QString(ADecimals + 1 - Digits.size(), QLatin1Char('0')) + Digits;
  Digits.insert(Digits.size() - ADecimals, QLatin1Char('.'));
  return Negative ? QLatin1Char('-') + Digits : Digits;
}

// ISC_DATE counts days from 17 Nov 1858; TDateTime from 30 Dec 1899.
constexpr int IscDateEpochOffset = 15018;
constexpr double IscTimeUnitsPerDay = 864000000.0; // 1/10000 s

// Day number 15018 becomes day 0 of TDateTime, so a time without a date is passed with
// IscDateEpochOffset as its date.
TDateTime IscToDateTime(ISC_DATE ADate, ISC_TIME ATime) {
  static_assert(IscTimeUnitsPerDay == 864000000.0, "the time unit of DbDayTicksToDateTime");
  return DbDayTicksToDateTime(ADate - IscDateEpochOffset, ATime);
}

void DateTimeToIsc(TDateTime AValue, ISC_DATE &ADate, ISC_TIME &ATime) {
  // Before day 0 a TDateTime still counts its time forwards: -1.25 is 06:00 on day -1. The
  // fraction is therefore taken without its sign, here 0.25, which makes 216000000 units.
  const double Whole = std::trunc(AValue);
  const double Frac = std::fabs(AValue - Whole);
  qint64 Days = static_cast<qint64>(Whole);
  qint64 Units = std::llround(Frac * IscTimeUnitsPerDay);
  if (Units >= static_cast<qint64>(IscTimeUnitsPerDay)) {
    Units -= static_cast<qint64>(IscTimeUnitsPerDay);
    Days += AValue < 0 ? -1 : 1;
  }
  ADate = static_cast<ISC_DATE>(Days + IscDateEpochOffset);
  ATime = static_cast<ISC_TIME>(Units);
}

// An invalid date becomes 30 Dec 1899, day 0 of TDateTime, and an invalid time becomes midnight,
// so a lone date or a lone time can be passed with the other part empty. Milliseconds times 10
// give the engine's units.
void QDateTimeToIsc(const QDate &ADate, const QTime &ATime, ISC_DATE &AIscDate,
                    ISC_TIME &AIscTime) {
  AIscDate = ADate.isValid() ? static_cast<ISC_DATE>(DateTimeEpoch().daysTo(ADate) +
                                                      IscDateEpochOffset)
                             : IscDateEpochOffset;
  AIscTime = ATime.isValid() ? static_cast<ISC_TIME>(ATime.msecsSinceStartOfDay()) * 10u : 0u;
}

QDate IscToQDate(ISC_DATE ADate) { return DateTimeEpoch().addDays(ADate - IscDateEpochOffset); }
// QTime holds milliseconds, so the engine's last decimal, the tenth of a millisecond, is cut off.
QTime IscToQTime(ISC_TIME ATime) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ATime / 10));
}

// Keeps all four decimals of the engine: 495005000 units are 49500 whole seconds and 5000 left
// over, which gives "13:45:00.5000".
QString IscTimeToString(ISC_TIME ATime) {
  const unsigned Secs = ATime / 10000;
  return QStringLiteral("%1:%2:%3.%4")
      .arg(Secs / 3600, 2, 10, QLatin1Char('0'))
      .arg(Secs / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(Secs % 60, 2, 10, QLatin1Char('0'))
      .arg(ATime % 10000, 4, 10, QLatin1Char('0'));
}

QString IscDateToString(ISC_DATE ADate) {
  return IscToQDate(ADate).toString(QStringLiteral("yyyy-MM-dd"));
}

// Text given for a date, time or time stamp.
TDateTime ParseDateTimeText(const QString &AText) {
  const QString S = AText.trimmed();
  static const char *const Formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                        "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss.zzz",
                                        "yyyy-MM-ddTHH:mm:ss", "dd.MM.yyyy HH:mm:ss",
                                        "dd.MM.yyyy HH:mm"};
  // The first format that fits the whole text wins: date with time, then date alone, then time
  // alone. Text that fits none ends in ConvertError, which is why nothing is returned after it.
  for (const char *F : Formats) {
    const QDateTime D = QDateTime::fromString(S, QLatin1String(F));
    if (D.isValid())
      return QDateTimeToDateTime(D);
  }
  for (const char *F : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
    const QDate D = QDate::fromString(S, QLatin1String(F));
    if (D.isValid())
      return QDateToDateTime(D);
  }
  for (const char *F : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
    const QTime T = QTime::fromString(S, QLatin1String(F));
    if (T.isValid())
      return QTimeToDateTime(T);
  }
  ConvertError(TConvertKind::DateTime, AText);
}

// Values are copied out of the message byte by byte, since a pointer into a byte buffer may not
// simply be read as another type.
template <typename T> T Read(const unsigned char *AData) {
  T R;
  std::memcpy(&R, AData, sizeof R);
  return R;
}
template <typename T> void Write(unsigned char *AData, T AValue) {
  std::memcpy(AData, &AValue, sizeof AValue);
}

// Releases an engine object after a failure, without asking the engine again.
template <typename T> void ReleaseQuietly(T *&AObject) {
  if (AObject) {
    AObject->release();
    AObject = nullptr;
  }
}

// Rolls back a transaction after a failure; the handle is freed also when that fails.
void RollbackQuietly(ITransaction *ATransaction) {
  // A status of its own keeps a failing rollback from disturbing the error that is being handled.
  FbQuietStatus Q;
  ATransaction->rollback(Q.W());
  if (Q.Failed())
    ATransaction->release();
}

// Reads a whole blob into memory. The handle is freed by close, or by release when any call before
// that throws.
QByteArray ReadBlob(IAttachment *AAttachment, ITransaction *ATransaction, ISC_QUAD AId) {
  FbStatus St;
  IBlob *Blob = AAttachment->openBlob(St.W(), ATransaction, &AId, 0, nullptr);
  QByteArray Result;
  try {
    const unsigned char Items[] = {isc_info_blob_total_length};
    unsigned char Info[32] = {};
    Blob->getInfo(St.W(), sizeof Items, Items, sizeof Info, Info);
    // The answer is the item code, a two-byte length and then the value of that length. It is used
    // merely to reserve memory, so a missing or odd total does no harm to the result.
    if (Info[0] == isc_info_blob_total_length) {
      const short Len = static_cast<short>(isc_portable_integer(Info + 1, 2));
      const ISC_INT64 Total = isc_portable_integer(Info + 3, Len);
      if (Total > 0 && Total < std::numeric_limits<int>::max())
        Result.reserve(static_cast<qsizetype>(Total));
    }
    char Chunk[65535];
    for (;;) {
      unsigned Got = 0;
      // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes with
      // the next call, so that part is appended like a full segment. Any other result ends the
      // loop.
      const int R = Blob->getSegment(St.W(), sizeof Chunk, Chunk, &Got);
      if (R == IStatus::RESULT_OK || R == IStatus::RESULT_SEGMENT)
        Result.append(Chunk, Got);
      else
        break;
    }
    Blob->close(St.W());
  } catch (...) {
    ReleaseQuietly(Blob);
    throw;
  }
  return Result;
}

// Stores the bytes as a new blob and returns its id for the parameter message. Empty data still
// makes a blob, an empty one, which is not the same as null.
ISC_QUAD WriteBlob(IAttachment *AAttachment, ITransaction *ATransaction, const QByteArray &AData) {
  FbStatus St;
  ISC_QUAD Id{};
  IBlob *Blob = AAttachment->createBlob(St.W(), ATransaction, &Id, 0, nullptr);
  try {
    // A segment's length must fit 16 bits, so the data goes in pieces: 100000 bytes make three of
    // 32768 and one of 1696.
    constexpr qsizetype Segment = 32768;
    for (qsizetype Pos = 0; Pos < AData.size(); Pos += Segment) {
      const qsizetype N = std::min(Segment, AData.size() - Pos);
      Blob->putSegment(St.W(), static_cast<unsigned>(N), AData.constData() + Pos);
    }
    Blob->close(St.W());
  } catch (...) {
    ReleaseQuietly(Blob);
    throw;
  }
  return Id;
}

[[noreturn]] void RaiseClosed() {
  throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed database"));
}

} // namespace

// ---------------------------------------------------------------------------------
// Statement

namespace {

// From the program's end until the window's thread has left its loop statements fail at
// once (StartCancellingOperations).
std::atomic<bool> GCancelling{false};

// Called by Execute and Fetch but not by CloseCursor, so open cursors can still be closed while
// the program ends. The flag guards no other data, so a relaxed read is enough.
void RaiseIfCancelling() {
  if (GCancelling.load(std::memory_order_relaxed)) [[unlikely]]
    throw EDbEngineError(QStringLiteral("İşlem iptal edildi: program kapanıyor."), isc_cancelled);
}

} // namespace

class TFbStatement final : public IDbStatement {
public:
  // The statement enters itself in the connection's list, through which the connection detaches or
  // orphans it later.
  TFbStatement(TFbConnection *AConnection, const QString &ASql)
      : FConnection(AConnection), FSql(ASql) {
    FConnection->FStatements.push_back(this);
  }
  // An orphaned statement has nothing left to do here: the connection detached it before it forgot
  // it. Otherwise the handles go first and then the entry in the list.
  ~TFbStatement() override {
    if (FConnection) {
      Detach(true);
      auto &L = FConnection->FStatements;
      L.erase(std::remove(L.begin(), L.end(), this), L.end());
    }
  }

  void DoPrepare();
  // Frees the engine handles; AQuietly after a lost connection or on destruction.
  void Detach(bool AQuietly);
  // Null while no cursor is open, so CloseCursorsOf passes over statements that merely wait or
  // hold a single row.
  ITransaction *CursorTransaction() const { return FCursor ? FCursorTransaction : nullptr; }
  // The connection is being destroyed before this statement: forget it, so that the
  // statement's later calls raise instead of reaching freed memory.
  void Orphan() { FConnection = nullptr; }

  QString Sql() const override { return FSql; }
  int ParamCount() const override { return FParamInfo.size(); }
  TDbParamInfo ParamInfo(int AIndex) const override {
    if (AIndex < 0 || AIndex >= FParamInfo.size())
      throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(AIndex));
    return FParamInfo[AIndex];
  }
  void Execute(const QVector<QVariant> &AParams) override;
  const QVector<TDbColumn> &Columns() const override { return FColumns; }
  bool Fetch() override;
  bool IsNull(int ACol) const override;
  qint64 AsInt64(int ACol) const override;
  double AsDouble(int ACol) const override;
  QString AsString(int ACol) const override;
  QByteArray AsBytes(int ACol) const override;
  TDateTime AsDateTime(int ACol) const override;
  QVariant Value(int ACol) const override;
  bool DescribeCells(std::vector<TDbCell> &ACells) const override;
  // Points into the buffer that the next Fetch or Execute overwrites, so it is good for the
  // current row alone.
  const unsigned char *RowData() const override { return FHasRow ? FOutBuffer.data() : nullptr; }
  void CloseCursor() override;
  qint64 RowsAffected() const override { return FRowsAffected; }

private:
  // Where a result column and its null indicator lie in the output message, in bytes from its
  // start.
  struct TOutCol {
    TFbType Type;
    unsigned Offset = 0;
    unsigned NullOffset = 0;
  };
  // One parameter value on its way from ChooseBinding to Bind. The members that belong to the
  // chosen type are filled, the others keep their defaults.
  struct TBindValue {
    bool Null = true;
    qint64 Int = 0;
    double Float = 0;
    bool Bool = false;
    ISC_DATE Date = 0;
    ISC_TIME Time = 0;
    QByteArray Bytes;
  };

  // The way to the connection for calls that need the engine: it raises both when the connection
  // is closed and when it has been destroyed.
  TFbConnection *Connection() const {
    if (!FConnection || !FConnection->FAttachment)
      RaiseClosed();
    return FConnection;
  }
  const TOutCol &Col(int ACol) const;
  const unsigned char *Data(const TOutCol &C) const { return FOutBuffer.data() + C.Offset; }
  QByteArray RawText(const TOutCol &C) const;
  QByteArray BlobData(int ACol) const;
  qint64 ScaledValue(const TOutCol &C) const; // SHORT/LONG/INT64 unscaled
  void Bind(const QVector<QVariant> &AParams, ITransaction *ATransaction);
  void ChooseBinding(const TFbType &ADescribed, const QVariant &AValue, TFbType &ABind,
                     TBindValue &AData) const;
  void FinishOwnTransaction(bool ACommit);
  [[noreturn]] void Fail(const FbException &E);

  // Not owned; null once the connection has been destroyed.
  TFbConnection *FConnection;
  QString FSql;
  IStatement *FStatement = nullptr;
  IMessageMetadata *FInMeta = nullptr;
  IMessageMetadata *FOutMeta = nullptr;
  // The engine's statement flags; Execute asks them whether the statement opens a cursor.
  unsigned FFlags = 0;
  QVector<TDbParamInfo> FParamInfo;
  std::vector<TFbType> FInTypes;
  // The input message as last bound (types chosen from the values).
  IMessageMetadata *FBindMeta = nullptr;
  std::vector<TFbType> FBindTypes;
  // Offsets of the values and of the null indicators in FInBuffer. They belong to FBindMeta and
  // change together with it.
  std::vector<unsigned> FBindOffsets, FBindNullOffsets;
  std::vector<unsigned char> FInBuffer;

  QVector<TDbColumn> FColumns;
  std::vector<TOutCol> FOut;
  std::vector<unsigned char> FOutBuffer;
  // Blobs of the current row, read on first use. It is mutable because the getters that fill it
  // are const.
  mutable std::vector<std::optional<QByteArray>> FBlobCache;
  bool FHasBlobs = false; // a blob column: the cache is cleared at every row
  FbStatus FFetchStatus;  // the status of every fetch of the statement

  IResultSet *FCursor = nullptr;
  ITransaction *FCursorTransaction = nullptr; // the cursor's transaction
  ITransaction *FOwnTransaction = nullptr;    // started for this statement alone
  bool FSingleton = false;                    // a single output row waits for Fetch
  bool FWrites = false;                       // not a query (see TCommitEvent::Wrote)
  bool FHasRow = false;
  // Stays -1 for a statement that opened a cursor or has not run.
  qint64 FRowsAffected = -1;
};

// RaiseStatus may find the connection lost and then detaches every statement, this one too. The
// handles must be null by then, or they would be released twice.
void TFbStatement::Fail(const FbException &E) {
  // Free what this statement holds in the failed run before the error is raised.
  if (FCursor)
    ReleaseQuietly(FCursor);
  if (FOwnTransaction) {
    RollbackQuietly(FOwnTransaction);
    FOwnTransaction = nullptr;
  }
  FCursorTransaction = nullptr;
  FHasRow = false;
  FSingleton = false;
  FConnection->RaiseStatus(E.getStatus());
}

// Prepares the SQL and reads the layout of parameters and result once, so that Execute and Fetch
// need not ask again. Handles already made when a call fails stay in the members and are freed by
// Detach.
void TFbStatement::DoPrepare() {
  FbStatus St;
  ITransaction *Own = nullptr;
  try {
    // The engine prepares within a transaction. Without an active one a short one is started and
    // committed right after, as the prepared statement outlives it.
    ITransaction *Tra = FConnection->FTransaction;
    if (!Tra)
      Tra = Own = FConnection->NewTransaction();
    const QByteArray Text = FConnection->Encode(FSql);
    FStatement = FConnection->FAttachment->prepare(St.W(), Tra, static_cast<unsigned>(Text.size()),
                                                   Text.constData(), SQL_DIALECT_V6,
                                                   IStatement::PREPARE_PREFETCH_METADATA);
    if (Own)
      FConnection->EndTransaction(Own, true);
    // EndTransaction has set Own to null by now, so a failure from here on does not roll back a
    // transaction that is already gone.
    FFlags = FStatement->getFlags(St.W());
    const unsigned Type = FStatement->getType(St.W());
    FWrites = Type != StmtSelect && Type != StmtSelectForUpdate;
    FInMeta = FStatement->getInputMetadata(St.W());
    FOutMeta = FStatement->getOutputMetadata(St.W());

    const unsigned InCount = FInMeta->getCount(St.W());
    for (unsigned I = 0; I < InCount; ++I) {
      const TFbType T = TypeOf(FInMeta, St.W(), I);
      FInTypes.push_back(T);
      TDbParamInfo P;
      int Precision;
      P.DataType = FieldTypeOf(T, P.Size, Precision);
      // The engine's scale is negative for decimals; callers get the count of decimals, so -2
      // becomes 2.
      P.Scale = T.Scale < 0 ? -T.Scale : 0;
      FParamInfo.push_back(P);
    }

    unsigned OutCount = FOutMeta->getCount(St.W());
    // Types this client cannot decode are asked for as text.
    bool Unknown = false;
    for (unsigned I = 0; I < OutCount; ++I)
      Unknown = Unknown || !KnownType(FOutMeta->getType(St.W(), I) & ~1u);
    if (Unknown) {
      // The builder starts as a copy of the described layout, so the columns not touched in the
      // loop keep their types.
      IMetadataBuilder *B = FOutMeta->getBuilder(St.W());
      try {
        for (unsigned I = 0; I < OutCount; ++I)
          if (!KnownType(FOutMeta->getType(St.W(), I) & ~1u)) {
            B->setType(St.W(), I, SQL_VARYING);
            B->setLength(St.W(), I, CoercedTextLength);
            B->setCharSet(St.W(), I, CsUtf8);
            B->setScale(St.W(), I, 0);
          }
        IMessageMetadata *M = B->getMetadata(St.W());
        B->release();
        // The old layout goes only after the new one has been made; if that fails, FOutMeta still
        // holds a valid handle for Detach.
        FOutMeta->release();
        FOutMeta = M;
      } catch (...) {
        B->release();
        throw;
      }
    }
    for (unsigned I = 0; I < OutCount; ++I) {
      TOutCol C;
      C.Type = TypeOf(FOutMeta, St.W(), I);
      C.Offset = FOutMeta->getOffset(St.W(), I);
      C.NullOffset = FOutMeta->getNullOffset(St.W(), I);
      FOut.push_back(C);
      TDbColumn D;
      D.Name = QString::fromUtf8(FOutMeta->getAlias(St.W(), I));
      // A column without an alias takes the name of its field.
      if (D.Name.isEmpty())
        D.Name = QString::fromUtf8(FOutMeta->getField(St.W(), I));
      D.Relation = QString::fromUtf8(FOutMeta->getRelation(St.W(), I));
      D.Field = QString::fromUtf8(FOutMeta->getField(St.W(), I));
      // Without a table behind it a column is an expression; its field name is cleared so that it
      // is not taken for a column that can be written to.
      if (D.Relation.isEmpty())
        D.Field.clear();
      D.DataType = FieldTypeOf(C.Type, D.Size, D.Precision);
      D.Scale = C.Type.Scale < 0 ? -C.Type.Scale : 0;
      D.Nullable = FOutMeta->isNullable(St.W(), I);
      FColumns.push_back(D);
    }
    // Sized by the layout as changed above, not as first described. A statement without result
    // columns gets an empty buffer.
    FOutBuffer.assign(OutCount ? FOutMeta->getMessageLength(St.W()) + RowDataSlack : 0, 0);
    FBlobCache.assign(OutCount, std::nullopt);
    FHasBlobs = std::any_of(FOut.begin(), FOut.end(), [](const TOutCol &C) { return C.Type.Type == SQL_BLOB; });
  } catch (const FbException &E) {
    if (Own)
      RollbackQuietly(Own);
    FConnection->RaiseStatus(E.getStatus());
  }
}

// Can be called repeatedly, since each handle is set to null once it is freed. The order matters:
// the cursor depends on its transaction and on the statement, so it goes first.
void TFbStatement::Detach(bool AQuietly) {
  FbQuietStatus Q;
  if (FCursor) {
    if (!AQuietly) {
      FCursor->close(Q.W());
      if (Q.Failed())
        FCursor->release();
    } else {
      // Releasing gives up the handle without asking the engine to close the cursor and without an
      // error to report.
      FCursor->release();
    }
    FCursor = nullptr;
  }
  // DropLostConnection clears the attachment before it calls here, so this is false for a lost
  // connection and the engine is not called for the commit and the free below.
  const bool Attached = FConnection && FConnection->FAttachment;
  if (FOwnTransaction) {
    Q.Reset();
    // Quietly too, a statement of a live attachment commits what it did.
    if (!AQuietly || Attached) {
      FOwnTransaction->commit(Q.W());
      if (Q.Failed())
        FOwnTransaction->release();
      else
        CommitDone({FConnection, false, true, FWrites});
    } else {
      FOwnTransaction->release();
    }
    FOwnTransaction = nullptr;
  }
  FCursorTransaction = nullptr;
  if (FStatement) {
    Q.Reset();
    // Freeing on the server needs a live attachment; without one the handle is merely released.
    if (Attached) {
      FStatement->free(Q.W());
      if (Q.Failed())
        FStatement->release();
    } else {
      FStatement->release();
    }
    FStatement = nullptr;
  }
  ReleaseQuietly(FInMeta);
  ReleaseQuietly(FOutMeta);
  ReleaseQuietly(FBindMeta);
  FHasRow = false;
  FSingleton = false;
}

// Called whenever a run is over. In the connection's transaction it just forgets the cursor's
// transaction and ends nothing; EndTransaction sets FOwnTransaction to null.
void TFbStatement::FinishOwnTransaction(bool ACommit) {
  FCursorTransaction = nullptr;
  if (FOwnTransaction) {
    FConnection->EndTransaction(FOwnTransaction, ACommit);
    if (ACommit)
      CommitDone({FConnection, false, true, FWrites});
  }
}

// Decides in which type a value is sent and leaves the conversion to the column's type to the
// engine. P starts as the described type and is replaced where the value has a better fit; the
// switch goes by the type of the value, not by that of the column.
void TFbStatement::ChooseBinding(const TFbType &D, const QVariant &V, TFbType &P,
                                 TBindValue &X) const {
  P = D;
  X = TBindValue();
  // A null keeps the described type, so it needs no change of the layout.
  if (VarIsClear(V))
    return;
  X.Null = false;
  if (D.Type == SQL_NULL) // only the null indicator counts ("? IS NULL")
    return;
  const int Id = V.typeId();
  // The type stays a blob; Bind stores these bytes as a new blob and sends its id.
  if (D.Type == SQL_BLOB) {
    if (Id == QMetaType::QByteArray)
      X.Bytes = V.toByteArray();
    else
      X.Bytes = D.SubType == isc_blob_text ? FConnection->Encode(V.toString())
                                           : V.toString().toUtf8();
    return;
  }
  // Sends the bytes as VARYING of exactly their length, not the column's. An empty text still gets
  // length 1, while the length written into the message stays 0.
  auto AsText = [&](const QByteArray &ABytes) {
    X.Bytes = ABytes;
    P = TFbType{SQL_VARYING, 0, static_cast<unsigned>(std::max<qsizetype>(1, ABytes.size())),
                D.CharSet == CsOctets ? CsOctets : CsUtf8, 0};
  };
  auto AsDate = [&](ISC_DATE ADate, ISC_TIME ATime) {
    X.Date = ADate;
    X.Time = ATime;
  };
  const bool DateParam = IsDateType(D.Type);
  switch (Id) {
  case QMetaType::Bool:
    // A number column gets 1 or 0, as the engine does not turn a boolean into a number.
    if (IsIntType(D.Type) || IsFloatType(D.Type)) {
      P = TFbType{SQL_INT64, 0, 8, 0, 0};
      X.Int = V.toBool() ? 1 : 0;
    } else {
      P = TFbType{SQL_BOOLEAN, 0, 1, 0, 0};
      X.Bool = V.toBool();
    }
    return;
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
  case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
  case QMetaType::Long: case QMetaType::ULong: case QMetaType::ULongLong:
    if (Id == QMetaType::ULongLong &&
        V.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
      // Above the largest qint64 the cast would turn negative, so the digits go as text:
      // 18446744073709551615 arrives as written.
      AsText(QByteArray::number(V.toULongLong()));
      return;
    }
    if (DateParam) {
      ISC_DATE Dt;
      ISC_TIME Tm;
      // A plain number given for a date is a TDateTime day count: 2 is 1 Jan 1900.
      DateTimeToIsc(static_cast<double>(V.toLongLong()), Dt, Tm);
      AsDate(Dt, Tm);
      return;
    }
    // Sent with scale 0, not with the column's scale: 5 for a NUMERIC(9,2) must arrive as 5.00,
    // whereas with scale -2 the same integer would mean 0.05.
    P = TFbType{SQL_INT64, 0, 8, 0, 0};
    X.Int = V.toLongLong();
    return;
  case QMetaType::Double:
  case QMetaType::Float:
    if (DateParam) {
      ISC_DATE Dt;
      ISC_TIME Tm;
      DateTimeToIsc(V.toDouble(), Dt, Tm);
      AsDate(Dt, Tm);
      return;
    }
    if (IsTextType(D.Type)) {
      // Fifteen digits hide the binary remainder of a double, so 0.1 goes as "0.1".
      AsText(QByteArray::number(V.toDouble(), 'g', 15));
      return;
    }
    P = TFbType{SQL_DOUBLE, 0, 8, 0, 0};
    X.Float = V.toDouble();
    return;
  case QMetaType::QDate:
  case QMetaType::QTime:
  case QMetaType::QDateTime: {
    // A lone time leaves the date invalid, which QDateTimeToIsc turns into day 0; a lone date gets
    // midnight.
    const QDate Dv = Id == QMetaType::QDate ? V.toDate()
                     : Id == QMetaType::QDateTime ? V.toDateTime().date()
                                                 : QDate();
    const QTime Tv = Id == QMetaType::QTime ? V.toTime()
                     : Id == QMetaType::QDateTime ? V.toDateTime().time()
                                                 : QTime(0, 0);
    if (DateParam) {
      ISC_DATE Dt;
      ISC_TIME Tm;
      QDateTimeToIsc(Dv, Tv, Dt, Tm);
      // The described type is kept here, so Bind writes the date, the time or both, as the column
      // needs.
      AsDate(Dt, Tm);
      return;
    }
    if (IsTextType(D.Type)) {
      QString S = Id == QMetaType::QDate   ? Dv.toString(QStringLiteral("yyyy-MM-dd"))
                  : Id == QMetaType::QTime ? Tv.toString(QStringLiteral("HH:mm:ss.zzz"))
                                           : QStringLiteral("%1 %2").arg(
                                                 Dv.toString(QStringLiteral("yyyy-MM-dd")),
                                                 Tv.toString(QStringLiteral("HH:mm:ss.zzz")));
      AsText(S.toUtf8());
      return;
    }
    // For a column that is neither date nor text the value goes as its TDateTime number.
    P = TFbType{SQL_DOUBLE, 0, 8, 0, 0};
    ISC_DATE Dt;
    ISC_TIME Tm;
    QDateTimeToIsc(Dv, Tv, Dt, Tm);
    X.Float = IscToDateTime(Dt, Tm);
    return;
  }
  case QMetaType::QByteArray:
    AsText(V.toByteArray());
    return;
  default:
    // Sent in UTF-8, which the engine brings into the column's set: on a connection in a
    // code page the text is brought into it first, so that a character the code page lacks
    // is not refused ("Cannot transliterate"); bytes (OCTETS) go as they are.
    AsText((D.CharSet == CsOctets ? V.toString() : FConnection->FitText(V.toString())).toUtf8());
    return;
  }
}

// Fills the input message: first the types for all values, then a new layout if they changed, then
// the values. Execute has checked the count before, so AParams can be indexed freely.
void TFbStatement::Bind(const QVector<QVariant> &AParams, ITransaction *ATransaction) {
  const size_t N = FInTypes.size();
  if (N == 0)
    return;
  FbStatus St;
  std::vector<TFbType> Types(N);
  std::vector<TBindValue> Values(N);
  for (size_t I = 0; I < N; ++I)
    ChooseBinding(FInTypes[I], AParams[static_cast<qsizetype>(I)], Types[I], Values[I]);

  // The layout is reused while the types stay the same, as with numbers in a loop. Texts carry
  // their length in the type, so "ab" followed by "abc" builds a new one.
  if (!FBindMeta || Types != FBindTypes) {
    IMetadataBuilder *B = FInMeta->getBuilder(St.W());
    IMessageMetadata *M = nullptr;
    try {
      for (unsigned I = 0; I < N; ++I) {
        // A field that keeps its described type already stands right in the builder's copy.
        if (Types[I] == FInTypes[I])
          continue;
        B->setType(St.W(), I, Types[I].Type);
        B->setSubType(St.W(), I, Types[I].SubType);
        B->setLength(St.W(), I, Types[I].Length);
        B->setCharSet(St.W(), I, Types[I].CharSet);
        B->setScale(St.W(), I, Types[I].Scale);
      }
      M = B->getMetadata(St.W());
      B->release();
    } catch (...) {
      B->release();
      throw;
    }
    ReleaseQuietly(FBindMeta);
    FBindMeta = M;
    FBindTypes = Types;
    FBindOffsets.resize(N);
    FBindNullOffsets.resize(N);
    for (unsigned I = 0; I < N; ++I) {
      // Changing the type or length of one field can move the fields behind it, so the offsets are
      // read anew for every layout.
      FBindOffsets[I] = M->getOffset(St.W(), I);
      FBindNullOffsets[I] = M->getNullOffset(St.W(), I);
    }
    FInBuffer.assign(M->getMessageLength(St.W()), 0);
  }

  unsigned char *Buf = FInBuffer.data();
  for (size_t I = 0; I < N; ++I) {
    const TBindValue &X = Values[I];
    // The indicator is written for every field, since the buffer still holds those of the last
    // run. -1 means null, and the value's bytes are then left as they are.
    Write<ISC_SHORT>(Buf + FBindNullOffsets[I], X.Null ? -1 : 0);
    if (X.Null)
      continue;
    unsigned char *P = Buf + FBindOffsets[I];
    switch (Types[I].Type) {
    case SQL_VARYING:
      // A VARYING is a two-byte length followed by the bytes, hence the offset of 2 below.
      Write<ISC_USHORT>(P, static_cast<ISC_USHORT>(X.Bytes.size()));
      std::memcpy(P + 2, X.Bytes.constData(), static_cast<size_t>(X.Bytes.size()));
      break;
    case SQL_INT64: Write<ISC_INT64>(P, X.Int); break;
    case SQL_DOUBLE: Write<double>(P, X.Float); break;
    case SQL_BOOLEAN: Write<FB_BOOLEAN>(P, X.Bool ? FB_TRUE : FB_FALSE); break;
    case SQL_TYPE_DATE: Write<ISC_DATE>(P, X.Date); break;
    case SQL_TYPE_TIME: Write<ISC_TIME>(P, X.Time); break;
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP Ts{X.Date, X.Time};
      Write<ISC_TIMESTAMP>(P, Ts);
      break;
    }
    case SQL_BLOB:
      // The blob has to be created in the transaction that runs the statement, which is why Bind
      // gets it as a parameter.
      Write<ISC_QUAD>(P, WriteBlob(FConnection->FAttachment, ATransaction, X.Bytes));
      break;
    default: // SQL_NULL: the indicator is all
      break;
    }
  }
}

// Runs the statement in the connection's transaction, or in one of its own that is committed once
// the result is finished. A query leaves an open cursor; any other statement is complete on
// return, its possible single row waiting in the buffer.
void TFbStatement::Execute(const QVector<QVariant> &AParams) {
  TFbConnection *C = Connection();
  RaiseIfCancelling();
  if (AParams.size() != static_cast<qsizetype>(FInTypes.size()))
    throw EDatabaseError(QStringLiteral("The statement needs %1 parameter values, %2 given")
                             .arg(FInTypes.size())
                             .arg(AParams.size()));
  // The last run's cursor and own transaction must end first, as their members are about to be
  // overwritten.
  CloseCursor();
  FRowsAffected = -1;
  FbStatus St;
  try {
    // The connection's transaction remembers that something was written in it; FinishTransaction
    // passes this on with the commit. A statement's own transaction reports its own FWrites
    // instead.
    ITransaction *Tra = C->FTransaction;
    if (!Tra)
      Tra = FOwnTransaction = C->NewTransaction();
    else
      C->FTransactionWrote = C->FTransactionWrote || FWrites;
    Bind(AParams, Tra);
    if (FFlags & IStatement::FLAG_HAS_CURSOR) {
      FCursor = FStatement->openCursor(St.W(), Tra, FBindMeta, FInBuffer.data(), FOutMeta, 0);
      // The transaction stays open with the cursor; Fetch ends it after the last row, or
      // CloseCursor before that.
      FCursorTransaction = Tra;
      return;
    }
    // Without a cursor there can still be one row of output, as from INSERT ... RETURNING; the
    // engine writes it straight into FOutBuffer.
    const bool HasRow = !FOut.empty();
    FStatement->execute(St.W(), Tra, FBindMeta, FInBuffer.empty() ? nullptr : FInBuffer.data(),
                        HasRow ? FOutMeta : nullptr, HasRow ? FOutBuffer.data() : nullptr);
    FRowsAffected = static_cast<qint64>(FStatement->getAffectedRecords(St.W()));
    if (HasRow) {
      // The single row is kept in full (blobs too): its transaction ends now.
      FCursorTransaction = Tra;
      for (size_t I = 0; I < FOut.size(); ++I) {
        // Blob ids can no longer be opened once the transaction has ended, so the contents are
        // read now. Nulls stay uncached, since the getters test for null before they ask for a
        // blob.
        FBlobCache[I].reset();
        if (FOut[I].Type.Type == SQL_BLOB && !IsNull(static_cast<int>(I)))
          FBlobCache[I] = ReadBlob(C->FAttachment, Tra, Read<ISC_QUAD>(Data(FOut[I])));
      }
      // FHasRow stays false until Fetch is called, so a single row is read in the same way as the
      // rows of a cursor.
      FSingleton = true;
    }
    FinishOwnTransaction(true);
  } catch (const FbException &E) {
    Fail(E);
  }
}

bool TFbStatement::Fetch() {
  if (FSingleton) {
    // The single row is given out once; the next call finds no cursor and returns false.
    FSingleton = false;
    FHasRow = true;
    return true;
  }
  if (!FCursor) {
    FHasRow = false;
    return false;
  }
  // Called just for its check: it raises if the connection has gone since Execute.
  Connection();
  RaiseIfCancelling();
  FbStatus &St = FFetchStatus;
  try {
    // The cached blobs belong to the row that is about to be overwritten.
    if (FHasBlobs)
      for (auto &B : FBlobCache)
        B.reset();
    if (FCursor->fetchNext(St.W(), FOutBuffer.data()) == IStatus::RESULT_OK) {
      FHasRow = true;
      return true;
    }
    // After the last row the cursor is closed and an own transaction committed, so a caller that
    // reads to the end need not call CloseCursor.
    FHasRow = false;
    FCursor->close(St.W());
    FCursor = nullptr;
    FinishOwnTransaction(true);
    return false;
  } catch (const FbException &E) {
    Fail(E);
  }
}

// Ends the run before its last row and commits an own transaction. Nothing happens when neither a
// cursor nor an own transaction is left, so it can be called at any time.
void TFbStatement::CloseCursor() {
  FHasRow = false;
  FSingleton = false;
  if (!FCursor && !FOwnTransaction)
    return;
  if (!FConnection || !FConnection->FAttachment) {
    Detach(true);
    return;
  }
  FbStatus St;
  try {
    if (FCursor) {
      IResultSet *R = FCursor;
      // The member is cleared before the close, so that Fail does not release the same cursor
      // again when the close throws.
      FCursor = nullptr;
      try {
        R->close(St.W());
      } catch (...) {
        R->release();
        throw;
      }
    }
    FinishOwnTransaction(true);
  } catch (const FbException &E) {
    Fail(E);
  }
}

// The gate of the getters: it checks the index and that a row is there, since the buffer may still
// hold an old row.
const TFbStatement::TOutCol &TFbStatement::Col(int ACol) const {
  if (ACol < 0 || ACol >= static_cast<int>(FOut.size()))
    throw EDatabaseError(QStringLiteral("Column index %1 out of range").arg(ACol));
  if (!FHasRow)
    throw EDatabaseError(QStringLiteral("No current row"));
  return FOut[static_cast<size_t>(ACol)];
}

// Does not ask for a current row as Col does, because Execute calls it for a single row before
// Fetch has made that row current. A column of type SQL_NULL counts as null whatever its indicator
// says.
bool TFbStatement::IsNull(int ACol) const {
  const TOutCol &C = FOut.at(static_cast<size_t>(ACol));
  return Read<ISC_SHORT>(FOutBuffer.data() + C.NullOffset) != 0 || C.Type.Type == SQL_NULL;
}

QByteArray TFbStatement::RawText(const TOutCol &C) const {
  const unsigned char *P = Data(C);
  if (C.Type.Type == SQL_VARYING)
    return QByteArray(reinterpret_cast<const char *>(P + 2), Read<ISC_USHORT>(P));
  qsizetype Len = C.Type.Length;
  // The engine fills a CHAR with blanks up to its full length; they are cut off, so "AB" in a
  // CHAR(5) comes back as "AB". In OCTETS a byte 32 is data and stays.
  if (C.Type.CharSet != CsOctets)
    while (Len > 0 && P[Len - 1] == ' ')
      --Len;
  return QByteArray(reinterpret_cast<const char *>(P), Len);
}

// Reads a blob the first time it is asked for and keeps it until the next row, so a query pays
// nothing for blobs nobody looks at.
QByteArray TFbStatement::BlobData(int ACol) const {
  auto &Cache = FBlobCache[static_cast<size_t>(ACol)];
  if (!Cache) {
    // Null once the run has finished. A single row still works then, as Execute has put its blobs
    // into the cache.
    if (!FCursorTransaction)
      throw EDatabaseError(QStringLiteral("The blob's transaction has ended"));
    FbStatus St;
    try {
      Cache = ReadBlob(Connection()->FAttachment, FCursorTransaction,
                       Read<ISC_QUAD>(Data(FOut[static_cast<size_t>(ACol)])));
    } catch (const FbException &E) {
      FConnection->RaiseStatus(E.getStatus());
    }
  }
  return *Cache;
}

// The integer as stored, without its scale: 12.50 in a NUMERIC(9,2) gives 1250.
qint64 TFbStatement::ScaledValue(const TOutCol &C) const {
  switch (C.Type.Type) {
  case SQL_SHORT: return Read<ISC_SHORT>(Data(C));
  case SQL_LONG: return Read<ISC_LONG>(Data(C));
  default: return Read<ISC_INT64>(Data(C));
  }
}

qint64 TFbStatement::AsInt64(int ACol) const {
  const TOutCol &C = Col(ACol);
  if (IsNull(ACol))
    return 0;
  switch (C.Type.Type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64:
    // 1250 with Scale -2 is 12.50 and rounds to 13; a positive scale multiplies instead.
    return C.Type.Scale < 0 ? RoundScaled(ScaledValue(C), -C.Type.Scale)
                            : ScaledValue(C) * Pow10(C.Type.Scale);
  case SQL_FLOAT: return std::llround(Read<float>(Data(C)));
  case SQL_DOUBLE:
  case SQL_D_FLOAT: return std::llround(Read<double>(Data(C)));
  case SQL_BOOLEAN: return Read<FB_BOOLEAN>(Data(C)) ? 1 : 0;
  case SQL_TYPE_DATE:
  case SQL_TYPE_TIME:
  // A date or time stamp gives its whole day number; the time of day is cut off, not rounded.
  case SQL_TIMESTAMP: return static_cast<qint64>(std::trunc(AsDateTime(ACol)));
  default: return TextToInt64(AsString(ACol));
  }
}

double TFbStatement::AsDouble(int ACol) const {
  const TOutCol &C = Col(ACol);
  if (IsNull(ACol))
    return 0;
  switch (C.Type.Type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64:
    // 1250 with Scale -2 gives 1250 / 100 = 12.5.
    if (C.Type.Scale < 0)
      return static_cast<double>(ScaledValue(C)) / static_cast<double>(Pow10(-C.Type.Scale));
    return static_cast<double>(ScaledValue(C)) * static_cast<double>(Pow10(C.Type.Scale));
  case SQL_FLOAT: return Read<float>(Data(C));
  case SQL_DOUBLE:
  case SQL_D_FLOAT: return Read<double>(Data(C));
  case SQL_BOOLEAN: return Read<FB_BOOLEAN>(Data(C)) ? 1 : 0;
  case SQL_TYPE_DATE:
  case SQL_TYPE_TIME:
  case SQL_TIMESTAMP: return AsDateTime(ACol);
  default: return TextToDouble(AsString(ACol));
  }
}

QString TFbStatement::AsString(int ACol) const {
  const TOutCol &C = Col(ACol);
  // Null gives a null QString; callers that must tell it from an empty text use IsNull.
  if (IsNull(ACol))
    return QString();
  const unsigned char *P = Data(C);
  switch (C.Type.Type) {
  case SQL_TEXT:
  case SQL_VARYING: {
    const QByteArray B = RawText(C);
    // Latin-1 maps each byte to the character of the same number, so no byte is lost on the way
    // into the string.
    if (C.Type.CharSet == CsOctets)
      return QString::fromLatin1(B);
    if (C.Type.CharSet == CsUtf8 || C.Type.CharSet == CsUnicodeFss)
      return QString::fromUtf8(B);
    return FConnection->Decode(B.constData(), static_cast<int>(B.size()));
  }
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64:
    // Decimals are written from the integer itself and not through a double, so all 18 digits stay
    // exact.
    return C.Type.Scale < 0 ? ScaledToString(ScaledValue(C), -C.Type.Scale)
                            : QString::number(ScaledValue(C) * Pow10(C.Type.Scale));
  // Seven digits are what a float surely carries beyond six; fifteen below are what a double keeps
  // without loss.
  case SQL_FLOAT: return QString::number(static_cast<double>(Read<float>(P)), 'g', 7);
  case SQL_DOUBLE:
  case SQL_D_FLOAT: return QString::number(Read<double>(P), 'g', 15);
  case SQL_BOOLEAN:
    return Read<FB_BOOLEAN>(P) ? QStringLiteral("True") : QStringLiteral("False");
  case SQL_TYPE_DATE: return IscDateToString(Read<ISC_DATE>(P));
  case SQL_TYPE_TIME: return IscTimeToString(Read<ISC_TIME>(P));
  case SQL_TIMESTAMP: {
    const ISC_TIMESTAMP Ts = Read<ISC_TIMESTAMP>(P);
    return IscDateToString(Ts.timestamp_date) + QLatin1Char(' ') +
           IscTimeToString(Ts.timestamp_time);
  }
  case SQL_BLOB: {
    const QByteArray B = BlobData(ACol);
    if (C.Type.SubType != isc_blob_text)
      return QString::fromLatin1(B);
    if (C.Type.CharSet == CsOctets)
      return QString::fromLatin1(B);
    return FConnection->Decode(B.constData(), static_cast<int>(B.size()));
  }
  default:
    return QString();
  }
}

QByteArray TFbStatement::AsBytes(int ACol) const {
  const TOutCol &C = Col(ACol);
  if (IsNull(ACol))
    return QByteArray();
  if (C.Type.Type == SQL_BLOB)
    return BlobData(ACol);
  if (IsTextType(C.Type.Type))
    return RawText(C);
  return AsString(ACol).toUtf8();
}

TDateTime TFbStatement::AsDateTime(int ACol) const {
  const TOutCol &C = Col(ACol);
  if (IsNull(ACol))
    return 0;
  const unsigned char *P = Data(C);
  switch (C.Type.Type) {
  case SQL_TYPE_DATE: return IscToDateTime(Read<ISC_DATE>(P), 0);
  // A time alone is put on day 0, which leaves just the fraction of the day.
  case SQL_TYPE_TIME: return IscToDateTime(IscDateEpochOffset, Read<ISC_TIME>(P));
  case SQL_TIMESTAMP: {
    const ISC_TIMESTAMP Ts = Read<ISC_TIMESTAMP>(P);
    return IscToDateTime(Ts.timestamp_date, Ts.timestamp_time);
  }
  case SQL_TEXT:
  case SQL_VARYING:
  case SQL_BLOB: return ParseDateTimeText(AsString(ACol));
  // Numbers are taken as day counts. AsDouble sends date types back here, but those are handled
  // above, so the two do not call each other in a circle.
  default: return AsDouble(ACol);
  }
}

// Describes the row's layout so that cells can be read straight from RowData. Offsets and scales
// are those of FOut, so the description holds for every row of the statement.
bool TFbStatement::DescribeCells(std::vector<TDbCell> &ACells) const {
  ACells.clear();
  for (const TOutCol &C : FOut) {
    TDbCell D;
    D.Offset = C.Offset;
    D.NullOffset = C.NullOffset;
    D.Scale = C.Type.Scale;
    D.Length = C.Type.Length;
    // The day number that stands for day 0 of TDateTime, to be subtracted from the raw dates.
    D.DayBase = IscDateEpochOffset;
    const bool Utf8 = C.Type.CharSet == CsUtf8 || C.Type.CharSet == CsUnicodeFss;
    switch (C.Type.Type) {
    case SQL_SHORT: D.Kind = TDbCell::Int16; break;
    case SQL_LONG: D.Kind = TDbCell::Int32; break;
    case SQL_INT64: D.Kind = TDbCell::Int64; break;
    case SQL_FLOAT: D.Kind = TDbCell::Float32; break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: D.Kind = TDbCell::Float64; break;
    case SQL_BOOLEAN: D.Kind = TDbCell::Boolean; break;
    case SQL_TYPE_DATE: D.Kind = TDbCell::DayNumber; break;
    case SQL_TYPE_TIME: D.Kind = TDbCell::TimeTicks; break;
    case SQL_TIMESTAMP: D.Kind = TDbCell::DayAndTicks; break;
    case SQL_VARYING:
      // Text in a code page is marked Generic, because it needs the connection's decoder and
      // cannot be read from the bytes alone; blobs are Generic as the row holds nothing but their
      // id.
      D.Kind = C.Type.CharSet == CsOctets ? TDbCell::VaryingBytes : Utf8 ? TDbCell::VaryingUtf8 : TDbCell::Generic;
      break;
    case SQL_TEXT:
      D.Kind = C.Type.CharSet == CsOctets ? TDbCell::FixedBytes : Utf8 ? TDbCell::FixedUtf8 : TDbCell::Generic;
      break;
    default: D.Kind = TDbCell::Generic; break;
    }
    ACells.push_back(D);
  }
  return true;
}

QVariant TFbStatement::Value(int ACol) const {
  const TOutCol &C = Col(ACol);
  if (IsNull(ACol))
    return QVariant();
  const unsigned char *P = Data(C);
  switch (FColumns[ACol].DataType) {
  case ftSmallint:
  case ftInteger: return static_cast<int>(ScaledValue(C));
  case ftLargeint: return static_cast<qlonglong>(ScaledValue(C));
  // Columns with decimals come back as double; AsString gives their exact digits.
  case ftBCD:
  case ftFMTBcd:
  case ftFloat: return AsDouble(ACol);
  case ftBoolean: return Read<FB_BOOLEAN>(P) != 0;
  case ftDate: return IscToQDate(Read<ISC_DATE>(P));
  case ftTime: return IscToQTime(Read<ISC_TIME>(P));
  case ftDateTime: {
    const ISC_TIMESTAMP Ts = Read<ISC_TIMESTAMP>(P);
    return QDateTime(IscToQDate(Ts.timestamp_date), IscToQTime(Ts.timestamp_time));
  }
  case ftBlob:
  case ftBytes:
  case ftVarBytes: return AsBytes(ACol);
  default: return AsString(ACol);
  }
}

// ---------------------------------------------------------------------------------
// Connection

namespace {

// The connections that hold an attachment, for the cancel of the program's end: an entry
// is added once the attachment is made and taken out before it is detached, under the
// lock the canceller holds while it calls the engine.
struct TLiveAttachment {
  // Identifies the entry when SetAttachment takes it out again.
  TFbConnection *Connection;
  IAttachment *Attachment;
  std::thread::id Owner; // the thread that opened it
  // Set once a cancel has been sent, so DropPendingCancels leaves attachments alone that never got
  // one.
  bool Cancelled = false;
};
std::mutex GLiveLock;
std::vector<TLiveAttachment> GLive;

// Errors are swallowed: an attachment that runs nothing, or is already broken, is no reason to
// stop cancelling the others.
void CancelQuietly(IAttachment *A, int AOption) {
  FbQuietStatus St;
  A->cancelOperation(St.W(), AOption);
}

// A thread cancels what the engine runs every 50 ms while the program ends: the engine
// drops a cancel that comes while it runs nothing, so a statement just starting would miss
// a single one.
struct TCanceller {
  std::mutex Lock;
  std::condition_variable Cv;
  bool Stop = false;
  std::thread Thread;
};
std::mutex GCancellerLock;
std::unique_ptr<TCanceller> GCanceller;

} // namespace

// The lock is held during the calls to the engine, so SetAttachment in another thread has to wait
// and no attachment is detached while it is being cancelled.
void CancelRunningOperations() {
  std::lock_guard L(GLiveLock);
  for (TLiveAttachment &A : GLive) {
    CancelQuietly(A.Attachment, fb_cancel_raise);
    A.Cancelled = true;
  }
}

// Clears cancels that are still waiting, which would otherwise break the next statement. It
// touches just the attachments the calling thread opened, as those of other threads may be in the
// middle of a call.
void DropPendingCancels() {
  std::lock_guard L(GLiveLock);
  const auto Me = std::this_thread::get_id();
  for (TLiveAttachment &A : GLive)
    if (A.Cancelled && A.Owner == Me) {
      // Switching the cancel off and on again drops one that no call has taken.
      CancelQuietly(A.Attachment, fb_cancel_disable);
      CancelQuietly(A.Attachment, fb_cancel_enable);
      A.Cancelled = false;
    }
}

void StartCancellingOperations() {
  std::lock_guard L(GCancellerLock);
  // The flag goes up before the first cancel: a statement that has not started yet then fails by
  // itself, and one already running is broken off by the engine.
  GCancelling.store(true);
  CancelRunningOperations();
  // A second call cancels once more but starts no second thread.
  if (GCanceller)
    return;
  GCanceller = std::make_unique<TCanceller>();
  TCanceller *C = GCanceller.get();
  C->Thread = std::thread([C] {
    std::unique_lock L(C->Lock);
    // Waits 50 ms at a time and cancels again for as long as Stop is not set; setting it ends the
    // wait at once.
    while (!C->Cv.wait_for(L, std::chrono::milliseconds(50), [C] { return C->Stop; }))
      CancelRunningOperations();
  });
}

void StopCancellingOperations() {
  std::unique_ptr<TCanceller> C;
  {
    std::lock_guard L(GCancellerLock);
    GCancelling.store(false);
    // Taken out under the lock and joined outside it, so that the lock is not held while waiting
    // for the thread.
    C = std::move(GCanceller);
  }
  if (C) {
    {
      std::lock_guard L(C->Lock);
      C->Stop = true;
    }
    C->Cv.notify_one();
    // The object must outlive its thread, which uses its lock and flag; C is destroyed after this.
    C->Thread.join();
  }
  // Comes after the join, when the thread can send no further cancel that would have to be dropped
  // again.
  DropPendingCancels();
}

// The static is initialised by the first connection made, so the pair is registered once, however
// many connections follow.
TFbConnection::TFbConnection() {
  // The end of the program breaks a running statement off (the window's thread then
  // leaves its loop) and, once the loop is left, lets the closing road's statements run.
  static const bool Registered = (AddProgramEndInterrupt(&StartCancellingOperations, &StopCancellingOperations), true);
  (void)Registered;
}

TFbConnection::~TFbConnection() {
  // A destructor must not throw; if the orderly close fails, the handles are dropped without the
  // engine.
  try {
    Close();
  } catch (...) {
    DropLostConnection();
  }
  for (TFbStatement *S : FStatements)
    S->Orphan();
}

// The one place where FAttachment changes, so that it and its entry in GLive change together under
// the lock. The calling thread is noted as the owner.
void TFbConnection::SetAttachment(IAttachment *AAttachment) {
  std::lock_guard L(GLiveLock);
  if (FAttachment)
    GLive.erase(std::remove_if(GLive.begin(), GLive.end(),
                               [this](const TLiveAttachment &A) { return A.Connection == this; }),
                GLive.end());
  FAttachment = AAttachment;
  if (FAttachment)
    GLive.push_back({this, FAttachment, std::this_thread::get_id()});
}

// Without a server the database name stands alone; otherwise the result looks like
// "host/3050:employee", or "host:employee" when no port is given.
QString TFbConnection::ConnectionString(const TDbConnectParams &AParams) {
  if (AParams.Server.isEmpty())
    return AParams.Database;
  if (AParams.Port > 0)
    return QStringLiteral("%1/%2:%3").arg(AParams.Server).arg(AParams.Port).arg(AParams.Database);
  return QStringLiteral("%1:%2").arg(AParams.Server, AParams.Database);
}

void TFbConnection::Open(const TDbConnectParams &AParams) {
  // Opening an open connection closes it first, which detaches its statements and rolls back its
  // transaction.
  if (FAttachment)
    Close();
  const QString Charset =
      AParams.CharacterSet.isEmpty() ? QStringLiteral("UTF8") : AParams.CharacterSet.toUpper();
  // With these sets text travels as UTF-8 and no converter is needed; FCharset is then empty.
  FUtf8 = Charset == QLatin1String("UTF8") || Charset == QLatin1String("UNICODE_FSS") ||
          Charset == QLatin1String("NONE");
  FCharset = FUtf8 ? QString() : Charset;
  if (!FUtf8) {
    const QByteArray Name = CharacterSetCodecName(Charset);
    FEncoder = QStringEncoder(Name.constData());
    FDecoder = QStringDecoder(Name.constData());
    // Checked before the attachment is made, so an unknown character set leaves nothing to undo on
    // the server.
    if (!FEncoder.isValid() || !FDecoder.isValid())
      throw EDatabaseError(QStringLiteral("Unsupported connection character set %1").arg(Charset));
  }

  QStringList Config;
  // -1 waits without limit for a locked record, 0 does not wait, and a positive number waits that
  // many seconds.
  int LockTimeout = -1;
  bool ReadOnly = false;
  for (const QString &Line : AParams.Extra) {
    const qsizetype Eq = Line.indexOf(QLatin1Char('='));
    const QString Key = Line.left(Eq).trimmed();
    if (Key.compare(QLatin1String("LockTimeout"), Qt::CaseInsensitive) == 0)
      LockTimeout = Line.mid(Eq + 1).trimmed().toInt();
    else if (Key.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0)
      ReadOnly = Line.mid(Eq + 1).trimmed() == QLatin1String("1");
    else if (!Line.trimmed().isEmpty())
      Config << Line.trimmed();
  }

  FbStatus St;
  try {
    SetAttachment(FbAttach(St.W(), ConnectionString(AParams), false, [&](IXpbBuilder *Dpb) {
      FbPutConnectDpb(St.W(), Dpb, AParams.Server, AParams.UserName, AParams.Password,
                      AParams.Role, Charset, Config);
    }));
  } catch (const FbException &E) {
    SetAttachment(nullptr);
    RaiseStatus(E.getStatus());
  }

  // The options for every transaction NewTransaction starts, the statements' own ones as well.
  // With read committed and record versions, a reader gets the last committed version of a row
  // instead of waiting for an open change.
  FTpb = QByteArray();
  FTpb.append(char(isc_tpb_version3));
  FTpb.append(char(ReadOnly ? isc_tpb_read : isc_tpb_write));
  FTpb.append(char(isc_tpb_read_committed));
  FTpb.append(char(isc_tpb_rec_version));
  if (LockTimeout == 0) {
    FTpb.append(char(isc_tpb_nowait));
  } else {
    FTpb.append(char(isc_tpb_wait));
    if (LockTimeout > 0) {
      FTpb.append(char(isc_tpb_lock_timeout));
      FTpb.append(char(4));
      const qint32 T = LockTimeout;
      // The engine expects the number in four bytes, lowest first: 300 is sent as 2C 01 00 00.
      FTpb.append(char(T & 0xFF)).append(char((T >> 8) & 0xFF));
      FTpb.append(char((T >> 16) & 0xFF)).append(char((T >> 24) & 0xFF));
    }
  }
}

// Goes from the inside out: statements, the connection's transaction, then the attachment. The
// open transaction is rolled back, while statements in transactions of their own commit them in
// Detach.
void TFbConnection::Close() {
  if (!FAttachment) {
    DropLostConnection();
    return;
  }
  for (TFbStatement *S : std::vector<TFbStatement *>(FStatements))
    S->Detach(false);
  FbStatus St;
  try {
    FPrepared = false;
    if (FTransaction)
      EndTransaction(FTransaction, false);
    IAttachment *A = FAttachment;
    // Taken out of GLive before the detach, so the cancelling thread can no longer reach an
    // attachment that is going away.
    SetAttachment(nullptr);
    FbEndAttachment(St.W(), A);
  } catch (const FbException &E) {
    RaiseStatus(E.getStatus());
  }
}

// Frees everything without a call that needs the server. It also works with nothing attached, as
// all its releases skip null handles.
void TFbConnection::DropLostConnection() {
  IAttachment *A = FAttachment;
  SetAttachment(nullptr); // statements now free their handles without the engine
  for (TFbStatement *S : std::vector<TFbStatement *>(FStatements))
    S->Detach(true);
  ReleaseQuietly(FTransaction);
  FPrepared = false;
  ReleaseQuietly(A);
}

void TFbConnection::CheckConnected() const {
  if (!FAttachment)
    RaiseClosed();
}

// Needs the options that Open builds. The caller owns the handle and ends it with EndTransaction.
ITransaction *TFbConnection::NewTransaction() {
  FbStatus St;
  return FAttachment->startTransaction(St.W(), static_cast<unsigned>(FTpb.size()),
                                       reinterpret_cast<const unsigned char *>(FTpb.constData()));
}

void TFbConnection::EndTransaction(ITransaction *&ATransaction, bool ACommit, bool APrepared) {
  ITransaction *T = ATransaction;
  // Cleared before the engine is called, so the caller's handle is gone whether the call succeeds
  // or throws.
  ATransaction = nullptr;
  FbStatus St;
  try {
    if (ACommit)
      T->commit(St.W());
    else
      T->rollback(St.W());
  } catch (...) {
    // A failed commit leaves the transaction open, so it is rolled back to free its locks. A
    // prepared one must not be undone here, and after a failed rollback there is nothing left but
    // to release the handle.
    if (ACommit && !APrepared)
      RollbackQuietly(T);
    else
      T->release();
    throw;
  }
}

// The handles of a lost connection are dropped before the error is raised, so whoever catches it
// finds the connection closed and can open it again.
void TFbConnection::RaiseStatus(const IStatus *AStatus) {
  if (FbStatusSaysConnectionLost(AStatus))
    DropLostConnection();
  FbRaise(AStatus);
}

// Cursors of statements in their own transactions do not match and stay open.
void TFbConnection::CloseCursorsOf(ITransaction *ATransaction) {
  for (TFbStatement *S : std::vector<TFbStatement *>(FStatements))
    if (S->CursorTransaction() == ATransaction)
      S->CloseCursor();
}

void TFbConnection::StartTransaction() {
  CheckConnected();
  if (FTransaction)
    throw EDatabaseError(QStringLiteral("A transaction is already active"));
  try {
    FTransaction = NewTransaction();
    FPrepared = false;
    // What was written in an earlier transaction must not count for this one.
    FTransactionWrote = false;
  } catch (const FbException &E) {
    RaiseStatus(E.getStatus());
  }
}

// Shared by Commit and Rollback; without an active transaction it does nothing. A retaining call
// keeps the transaction and its open cursors, the others close the cursors first.
void TFbConnection::FinishTransaction(bool ACommit, bool ARetaining) {
  if (!FTransaction)
    return;
  CheckConnected();
  // Remembered here because the error path below still has to know it.
  const bool Prepared = FPrepared;
  FbStatus St;
  try {
    if (ARetaining) {
      if (ACommit)
        FTransaction->commitRetaining(St.W());
      else
        FTransaction->rollbackRetaining(St.W());
    } else {
      // The cursors must be closed while their transaction still exists.
      CloseCursorsOf(FTransaction);
      EndTransaction(FTransaction, ACommit, Prepared);
    }
    FPrepared = false;
  } catch (const FbException &E) {
    // A prepared transaction that did not commit stays prepared in the engine: the
    // handle goes, the engine's decision waits for whoever resolves it.
    if (ACommit && Prepared) {
      FPrepared = false;
      if (FTransaction) {
        CloseCursorsOf(FTransaction);
        ReleaseQuietly(FTransaction);
      }
    }
    RaiseStatus(E.getStatus());
  }
  // Read and cleared in one step, so work after a retaining commit is counted afresh. Listeners
  // hear of commits, not of rollbacks.
  const bool Wrote = std::exchange(FTransactionWrote, false);
  if (ACommit)
    CommitDone({this, ARetaining, false, Wrote});
}

// The first phase of a two-phase commit: after it the engine holds the changes ready until a
// commit or rollback decides. A second call does nothing.
void TFbConnection::PrepareCommit() {
  if (!FTransaction || FPrepared)
    return;
  CheckConnected();
  FbStatus St;
  try {
    FTransaction->prepare(St.W(), 0, nullptr);
    FPrepared = true;
  } catch (const FbException &E) {
    RaiseStatus(E.getStatus());
  }
}

void TFbConnection::Commit(bool ARetaining) { FinishTransaction(true, ARetaining); }

void TFbConnection::Rollback(bool ARetaining) { FinishTransaction(false, ARetaining); }

std::unique_ptr<IDbStatement> TFbConnection::Prepare(const QString &ASql) {
  CheckConnected();
  // If preparing fails, the unique_ptr destroys the statement, whose destructor frees what was
  // made and leaves the connection's list.
  auto S = std::make_unique<TFbStatement>(this, ASql);
  S->DoPrepare();
  return S;
}

QStringList TFbConnection::PrimaryKeyFields(const QString &ATable) {
  QString Name = ATable.trimmed();
  // A quoted name is taken as written, with doubled quotes made single; an unquoted one is stored
  // by the engine in capitals, so employee is looked up as EMPLOYEE.
  if (Name.size() >= 2 && Name.startsWith(QLatin1Char('"')) && Name.endsWith(QLatin1Char('"')))
    Name = Name.mid(1, Name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  else
    Name = Name.toUpper();
  auto S = Prepare(QStringLiteral(
      "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
      "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND C.RDB$RELATION_NAME = ? "
      "ORDER BY S.RDB$FIELD_POSITION"));
  // The name is a parameter and not part of the SQL, so quotes inside it need no escaping. A table
  // without a primary key gives an empty list; a composite key comes in the order of its fields.
  S->Execute({Name});
  QStringList Result;
  while (S->Fetch())
    Result << S->AsString(0).trimmed();
  return Result;
}

QString TFbConnection::ServerVersion() {
  auto S = Prepare(
      QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"));
  S->Execute({});
  QString Result;
  if (S->Fetch())
    Result = S->AsString(0);
  // One row is read and not the end of the cursor, so the cursor and its transaction are ended
  // here explicitly.
  S->CloseCursor();
  return Result;
}

// With UTF-8 every character can be sent, so the text stays unchanged.
QString TFbConnection::FitText(const QString &AText) const {
  return FUtf8 ? AText : FitToCharacterSet(AText, FCharset);
}

QByteArray TFbConnection::Encode(const QString &AText) const {
  if (FUtf8)
    return AText.toUtf8();
  // A character the code page lacks is written as the column can hold it (a Cyrillic name
  // in Latin letters, else "?"), never as the converter's substitute byte.
  return FEncoder.encode(FitText(AText));
}

QString TFbConnection::Decode(const char *AData, int ALength) const {
  if (FUtf8)
    return QString::fromUtf8(AData, ALength);
  // The decoder is kept between calls and remembers an unfinished character; without the reset the
  // end of one text could spoil the start of the next.
  FDecoder.resetState();
  return FDecoder.decode(QByteArrayView(AData, ALength));
}

} // namespace DbDriver

#pragma once
// The driver layer under the dataset engine: one connection and statement interface
// that the Firebird ("IB") and SQLite ("SQLite") drivers implement. The dataset
// engine (TADConnection, TADQuery ...) is written against these interfaces only.
//
// Statements use positional "?" parameters; the dataset layer turns named
// parameters (":ID") into them before it prepares a statement.
//
// Tests: SetCommitHook (below) gives a test program a call after every commit of every
// driver in the process, with whether the transaction wrote; a kill test ends a child
// process there (_exit) and checks the database the kill left. The programs never set it.
// testing/HookedDbConnection.h wraps one connection instead (a step before it commits).
//
// Common rules of every driver:
// - Errors of the engine raise EDbEngineError with the engine's own message text (for
//   the known causes, a full disk or a damaged file, below their Turkish sentence);
//   misuse of the interface (a statement of a closed connection, a wrong number of
//   parameter values, reading a column out of range) raises EDatabaseError.
// - A connection may be closed while statements prepared on it still exist: they
//   are detached (their cursors close, their engine handles are freed) and raise
//   EDatabaseError when used again; destroying them stays safe.
// - Value() types by DataType: ftSmallint/ftInteger -> int, ftLargeint -> qlonglong,
//   ftFloat/ftBCD/ftFMTBcd -> double, ftBoolean -> bool, ftWideString/ftWideMemo ->
//   QString, ftBlob/ftBytes/ftVarBytes -> QByteArray, ftDate -> QDate, ftTime ->
//   QTime, ftDateTime -> QDateTime; a NULL column gives a null QVariant of no type.
//   QTime/QDateTime keep milliseconds: use AsDateTime for Firebird's 1/10 ms.
// - Typed getters convert as a field would: AsInt64 of a decimal or floating value
//   rounds half away from zero; AsDouble of an exact decimal divides by its scale;
//   AsString of an exact decimal gives its exact text with "." and all its decimals
//   ("12.50"), of a floating value 15 significant digits ("0.1"), of a boolean
//   "True"/"False", of dates ISO text ("2024-02-29", "13:45:12.3456",
//   "2024-02-29 13:45:12.3456"; Firebird keeps 4 decimals of the second, SQLite
//   3); AsString of a binary blob maps each byte to one character (Latin-1).
//   AsInt64/AsDouble/AsDateTime of text parse it (EConvertError when it is not a
//   number or date). Every getter of a NULL column gives 0 / "" / empty.
#include "platform/db/FieldTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace DbDriver {

// A failure reported by the database engine. Message is the engine's own text, below the
// Turkish sentence of its cause when the cause is a known one.
class EDbEngineError : public EDatabaseError {
public:
  EDbEngineError(const QString &AMessage, int AErrorCode = 0, int ASqlCode = 0,
                 bool AConnectionLost = false, const QString &ACause = QString())
      : EDatabaseError(AMessage), ErrorCode(AErrorCode), SqlCode(ASqlCode),
        ConnectionLost(AConnectionLost), Cause(ACause) {}
  QString ClassName() const override { return QStringLiteral("EDbEngineError"); }
  // Another transaction holds or changed the row (Firebird: a deadlock, a lock conflict,
  // an update conflict or a lock wait that timed out): the statement changed nothing and
  // may run again once the other transaction has ended.
  bool IsLockConflict() const {
    constexpr int isc_deadlock = 335544336, isc_lock_conflict = 335544345, isc_update_conflict = 335544451,
                  isc_lock_timeout = 335544510;
    return !ConnectionLost && (ErrorCode == isc_deadlock || ErrorCode == isc_lock_conflict ||
                               ErrorCode == isc_update_conflict || ErrorCode == isc_lock_timeout);
  }
  int ErrorCode; // engine error number (Firebird ISC/GDS code, SQLite extended result code)
  int SqlCode;   // Firebird SQLCODE (0 where the engine has none)
  // The connection to the server was lost (network error, server shut down): the
  // connection has closed itself; Connected() is false and it must be opened again.
  bool ConnectionLost;
  // The Turkish sentence of a known cause (a full disk, a damaged file), which Message
  // starts with; empty for any other error.
  QString Cause;
};

// CommitTogether: every database had prepared its transaction, but committing it failed
// in some of them (as a rule a lost connection). The save is decided: the others have
// committed, and in each failed one the transaction stays prepared ("in limbo") on the
// server until it is committed there (gfix -list / -commit); it must not be applied
// again. Message holds the engine's texts; ConnectionLost is set when any was a lost
// connection.
class EDbCommitInDoubt : public EDbEngineError {
public:
  EDbCommitInDoubt(const QString &AMessage, const QVector<int> &AFailed, bool AConnectionLost)
      : EDbEngineError(AMessage, 0, 0, AConnectionLost), Failed(AFailed) {}
  QString ClassName() const override { return QStringLiteral("EDbCommitInDoubt"); }
  QVector<int> Failed; // positions, in the list given to CommitTogether, of the failed ones
};

// One column of a result set.
struct TDbColumn {
  QString Name;     // the name (alias) the statement gives the column
  QString Relation; // table the column comes from ("" for expressions)
  QString Field;    // column of that table ("" for expressions)
  TFieldType DataType = ftUnknown;
  int Size = 0;      // characters for text, bytes for fixed binary; 0 for numbers and blobs
  int Precision = 0; // digits of exact numbers (Firebird: 4, 9 or 18 by storage)
  int Scale = 0;     // decimals of exact numbers (2 for NUMERIC(15,2))
  bool Nullable = true;
};
// Firebird ("IB") column types: SMALLINT/INTEGER/BIGINT -> ftSmallint/ftInteger/
// ftLargeint; NUMERIC/DECIMAL with decimals -> ftBCD (up to 4 decimals) or ftFMTBcd;
// FLOAT/DOUBLE PRECISION -> ftFloat; CHAR/VARCHAR -> ftWideString (CHAR values lose
// their trailing blanks); CHAR/VARCHAR CHARACTER SET OCTETS -> ftBytes/ftVarBytes;
// BLOB SUB_TYPE TEXT -> ftWideMemo, other blobs -> ftBlob; DATE -> ftDate, TIME ->
// ftTime, TIMESTAMP -> ftDateTime; BOOLEAN -> ftBoolean; a NULL literal -> ftWideString.
//
// SQLite ("SQLite") column types come from the declared type: INT/INTEGER/BIGINT...
// -> ftLargeint; CHAR/VARCHAR(n) -> ftWideString of n; TEXT/CLOB -> ftWideMemo;
// REAL/DOUBLE/FLOAT -> ftFloat; NUMERIC/DECIMAL(p,s) -> ftFMTBcd with that scale
// (values are REAL in SQLite: exact only to 15 digits); BOOL/BOOLEAN -> ftBoolean;
// DATE -> ftDate, TIME -> ftTime, DATETIME/TIMESTAMP -> ftDateTime; BLOB -> ftBlob.
// Without a declared type (expressions) the type comes from the storage class of the
// first row: integer ftLargeint, real ftFloat, text ftWideMemo, blob ftBlob.
// Dates are stored as ISO text: "yyyy-MM-dd", "HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss.zzz";
// reading also accepts REAL/INTEGER values as TDateTime days.

// One input parameter of a prepared statement, as the engine describes it.
// SQLite describes no parameter types: every ParamInfo is ftUnknown there.
struct TDbParamInfo {
  TFieldType DataType = ftUnknown; // ftUnknown where the engine does not say
  int Size = 0;
  int Scale = 0;
};

struct TDbConnectParams {
  QString Database;      // file name or alias
  QString Server;        // empty: embedded / local file; else host name or address
  int Port = 0;          // 0: the engine's default
  QString UserName;
  QString Password;
  QString CharacterSet = QStringLiteral("UTF8");
  QString Role;
  // Further NAME=VALUE lines, driver specific.
  //  IB: "LockTimeout=N" waits N seconds for a locked row (default: wait without
  //      limit); "ReadOnly=1" makes every transaction read only; every other line is passed to the engine's configuration
  //      (isc_dpb_config, firebird.conf names such as "Providers=...").
  //      An embedded connection (Server empty) uses "Providers=Engine12".
  //  SQLite: "BusyTimeout=ms" (default 5000), "ForeignKeys=1".
  QStringList Extra;
};

// Where a column of the current row lies in a driver's row buffer, for fetch loops that
// read many rows in place (see IDbStatement::DescribeCells). Numbers are in the
// machine's byte order; a column is NULL when the 16-bit value at NullOffset is not 0.
struct TDbCell {
  enum TKind : quint8 {
    Generic,     // read with the typed getters
    Int16,       // signed whole numbers; the value is v * 10^Scale
    Int32,
    Int64,
    Float32,
    Float64,
    Boolean,     // one byte, 0 false
    DayNumber,   // int32 days; TDateTime day = value - DayBase
    TimeTicks,   // uint32 1/10000 s since midnight
    DayAndTicks, // DayNumber at Offset, TimeTicks at Offset + 4
    VaryingUtf8, // uint16 byte length at Offset, the UTF-8 bytes after it
    FixedUtf8,   // Length UTF-8 bytes at Offset, trailing blanks not part of the value
    VaryingBytes, // uint16 length at Offset, the bytes after it
    FixedBytes,   // Length bytes at Offset
  };
  TKind Kind = Generic;
  int Scale = 0;
  unsigned Offset = 0;
  unsigned NullOffset = 0;
  unsigned Length = 0;
  int DayBase = 0;
};

// The TDateTime of a day number and a time of day in 1/10000 s (a day before the epoch
// keeps its time as a positive fraction, as TDateTime does).
inline TDateTime DbDayTicksToDateTime(int ADays, unsigned ATicks) {
  const double Days = static_cast<double>(ADays);
  const double Frac = ATicks / 864000000.0;
  return Days >= 0 ? Days + Frac : Days - Frac;
}

class IDbStatement {
public:
  virtual ~IDbStatement() = default;

  virtual QString Sql() const = 0;
  virtual int ParamCount() const = 0;
  virtual TDbParamInfo ParamInfo(int AIndex) const = 0;

  // Binds the parameter values (in order; Null or Unassigned QVariant = SQL NULL)
  // and runs the statement. A statement that returns rows opens its cursor (an
  // open cursor of an earlier Execute closes first). The number of values must be
  // ParamCount(). Values convert to the described parameter type: text to numbers
  // and dates as the engine's own conversion accepts them, numbers and TDateTime
  // doubles to dates, QByteArray and long text into blobs, qlonglong exactly.
  // Firebird statements with a single output row (EXECUTE PROCEDURE,
  // INSERT ... RETURNING) give that row through Fetch as a one-row cursor.
  virtual void Execute(const QVector<QVariant> &AParams) = 0;

  // Result set description; empty for statements that return no rows. Known after
  // Prepare; SQLite types columns without a declared type at Execute, from the
  // first row.
  virtual const QVector<TDbColumn> &Columns() const = 0;

  // Moves to the next row of the open cursor; false at the end (the cursor closes,
  // and outside an explicit transaction the statement's transaction commits).
  virtual bool Fetch() = 0;
  // Access to the current row after a successful Fetch; blobs are read in full on
  // access. Read the values before the next Fetch.
  virtual bool IsNull(int ACol) const = 0;
  virtual qint64 AsInt64(int ACol) const = 0;
  virtual double AsDouble(int ACol) const = 0;
  virtual QString AsString(int ACol) const = 0;
  virtual QByteArray AsBytes(int ACol) const = 0;     // blobs and binary columns
  virtual TDateTime AsDateTime(int ACol) const = 0;   // dates, times and time stamps
  virtual QVariant Value(int ACol) const = 0;         // any column, typed by DataType

  // Reading rows in place: fills ACells with one entry per column and returns true when
  // every Fetch leaves the row in one buffer (RowData) laid out so; false (the default)
  // when the driver has none. Valid from Execute until the next Execute or Prepare.
  virtual bool DescribeCells(std::vector<TDbCell> &ACells) const { return false; }
  // The current row's buffer (after a successful Fetch), or nullptr. It can be read
  // RowDataSlack bytes past its last column (fetch loops copy eight bytes at a time).
  virtual const unsigned char *RowData() const { return nullptr; }
  static constexpr int RowDataSlack = 8;

  virtual void CloseCursor() = 0;
  // Rows changed by the last INSERT/UPDATE/DELETE; -1 when unknown.
  virtual qint64 RowsAffected() const = 0;
};

class IDbConnection {
public:
  virtual ~IDbConnection() = default;

  virtual QString DriverName() const = 0; // "IB", "SQLite"
  virtual void Open(const TDbConnectParams &AParams) = 0;
  virtual void Close() = 0;
  virtual bool Connected() const = 0;

  // Transactions. Outside StartTransaction every statement runs in a transaction of
  // its own that is committed when the statement ends (for a query: when its cursor
  // closes). Commit/Rollback with ARetaining keep the transaction (and open cursors)
  // alive with a new snapshot.
  // StartTransaction while one is active raises EDatabaseError; Commit/Rollback
  // without one do nothing. A Commit/Rollback that is not retaining first closes the
  // cursors opened in that transaction. Close() rolls back an active transaction.
  // Firebird transactions are READ COMMITTED (record versions), read-write, waiting
  // on locks (see LockTimeout).
  virtual void StartTransaction() = 0;
  virtual bool InTransaction() const = 0;
  virtual void Commit(bool ARetaining) = 0;
  virtual void Rollback(bool ARetaining) = 0;
  // The first phase of a two-phase commit (see CommitTogether): the engine runs what a
  // commit runs before it decides (ON TRANSACTION COMMIT triggers, deferred work) and
  // records the transaction as prepared, so that it can still commit after a crash or a
  // lost connection. A failure raises and leaves the transaction active, to be rolled
  // back. After it the transaction takes no more statements: only Commit or Rollback
  // (retaining or not) end it. Without a transaction it does nothing. A driver that
  // cannot prepare (SQLite) raises EDatabaseError and leaves the transaction as it was.
  virtual void PrepareCommit();

  virtual std::unique_ptr<IDbStatement> Prepare(const QString &ASql) = 0;

  // Primary-key columns of a table, in key order (upper case for Firebird; a name in
  // double quotes keeps its case). Empty when the table has no primary key.
  virtual QStringList PrimaryKeyFields(const QString &ATable) = 0;
  // The engine's version text (Firebird: "3.0.11", SQLite: "3.40.1").
  virtual QString ServerVersion() = 0;
};

// A commit that has just succeeded, as the commit hook sees it (see SetCommitHook).
struct TCommitEvent {
  IDbConnection *Connection = nullptr;
  bool Retaining = false; // a commit retaining of the explicit transaction
  bool Statement = false; // the transaction of a statement run outside an explicit one
  // Something other than a query ran in the transaction (INSERT, UPDATE, DELETE, DDL,
  // EXECUTE PROCEDURE ...): a commit after queries alone changes nothing in the database.
  bool Wrote = false;
};
using TCommitHook = void (*)(const TCommitEvent &AEvent);

// A test's seam of the whole process, never set by the programs: every driver calls the
// hook right after each commit that succeeded (explicit, retaining or not, and the commit
// that ends a statement run outside an explicit transaction, which SQLite tells only for
// a statement that writes; each connection of a CommitTogether), on the thread that
// committed, before the commit call returns. A kill
// test sets it in a child process and ends the process there with _exit(), so that the
// database is left exactly as that commit left it; the parent then opens it and checks
// that every user action is there whole or not at all. Other uses: counting the commits
// of a road, failing a step right after a commit. nullptr (the default) switches it off;
// it costs the drivers one test of a pointer per commit. Returns the hook it replaces.
TCommitHook SetCommitHook(TCommitHook AHook);
// Called by the drivers after a commit; does nothing while no hook is set.
void CommitDone(const TCommitEvent &AEvent);

// Commits the transactions of several connections as one: all of them or none. The
// connections without a transaction are left out (so are repeated ones); a single one
// commits as Commit does. Otherwise every one prepares (PrepareCommit) in the order
// given: when one fails, nothing is committed, the error is raised and every
// transaction stays active (some prepared) for the caller to roll back. Then every one
// commits; when some fail, the others still commit and EDbCommitInDoubt is raised.
void CommitTogether(const QVector<IDbConnection *> &AConnections, bool ARetaining);

// "IB" (also "FB"), "SQLite". Raises EDatabaseError for an unknown driver name.
std::unique_ptr<IDbConnection> CreateDbConnection(const QString &ADriverName);

// The cancel of the program's end (platform/rtl/ProgramEnd.h registers the two below).
// StartCancellingOperations: from any thread; until StopCancellingOperations, Execute and
// Fetch of every Firebird statement fail at once with EDbEngineError (the engine's cancel
// code), and what the engine runs on any connection is cancelled at once and then every
// 50 ms (it fails with the engine's "operation was cancelled"); an open transaction stays
// open, for its owner to roll back or for the engine when the connection closes.
// StopCancellingOperations: on the window's thread once it has left the program's loop;
// statements run again (the closing road's), and cancels that the engine keeps for the
// connections of the calling thread are dropped.
void StartCancellingOperations();
void StopCancellingOperations();
// One round of it: cancels what the engine runs on every connection now (any thread).
void CancelRunningOperations();
// Drops the cancels that the engine keeps for the calling thread's connections.
void DropPendingCancels();

// Shuts the Firebird client down: ends what is still attached and stops the embedded
// engine's threads, while the program still runs normally. Every program calls it at
// the end of main, after its connections are closed (TClientShutdown does that); left
// to the client library's own clean-up at exit, the engine is stopped from inside the
// process's exit handlers instead. Does nothing when the client was never used; later
// attachments fail.
void ShutdownClient();

// Calls ShutdownClient when it goes out of scope: the first object of main, so that it
// ends after everything that may hold a connection (the application object as well).
class TClientShutdown {
public:
  TClientShutdown() = default;
  ~TClientShutdown() { ShutdownClient(); }
  TClientShutdown(const TClientShutdown &) = delete;
  TClientShutdown &operator=(const TClientShutdown &) = delete;
};

// The typed getters' reading of a text column: a whole number (a decimal text rounds half
// away from zero) or a floating value; EConvertError when the text is no number.
qint64 TextToInt64(const QString &AText);
double TextToDouble(const QString &AText);

} // namespace DbDriver

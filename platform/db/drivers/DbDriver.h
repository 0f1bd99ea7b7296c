#pragma once
// The driver layer under the dataset engine: one connection and statement interface
// that the Firebird ("IB") and SQLite ("SQLite") drivers implement. The dataset
// engine (TADConnection, TADQuery ...) is written against these interfaces only.
//
// Statements use positional "?" parameters; the dataset layer turns named
// parameters (":ID") into them before it prepares a statement.
#include "platform/db/FieldTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace DbDriver {

// A failure reported by the database engine. Message is the engine's own text.
class EDbEngineError : public EDatabaseError {
public:
  EDbEngineError(const QString &AMessage, int AErrorCode = 0, int ASqlCode = 0)
      : EDatabaseError(AMessage), ErrorCode(AErrorCode), SqlCode(ASqlCode) {}
  QString ClassName() const override { return QStringLiteral("EDbEngineError"); }
  int ErrorCode; // engine error number (Firebird ISC/GDS code, SQLite result code)
  int SqlCode;   // Firebird SQLCODE (0 where the engine has none)
};

// One column of a result set.
struct TDbColumn {
  QString Name;     // the name (alias) the statement gives the column
  QString Relation; // table the column comes from ("" for expressions)
  QString Field;    // column of that table ("" for expressions)
  TFieldType DataType = ftUnknown;
  int Size = 0;      // characters for text, bytes for binary
  int Precision = 0; // digits of exact numbers
  int Scale = 0;     // decimals of exact numbers
  bool Nullable = true;
};

// One input parameter of a prepared statement, as the engine describes it.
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
  QStringList Extra;     // further NAME=VALUE lines, driver specific
};

class IDbStatement {
public:
  virtual ~IDbStatement() = default;

  virtual QString Sql() const = 0;
  virtual int ParamCount() const = 0;
  virtual TDbParamInfo ParamInfo(int AIndex) const = 0;

  // Binds the parameter values (in order; Null or Unassigned QVariant = SQL NULL)
  // and runs the statement. A statement that returns rows opens its cursor.
  virtual void Execute(const QVector<QVariant> &AParams) = 0;

  // Result set description; empty for statements that return no rows.
  virtual const QVector<TDbColumn> &Columns() const = 0;

  // Moves to the next row of the open cursor; false at the end (the cursor closes).
  virtual bool Fetch() = 0;
  // Access to the current row after a successful Fetch.
  virtual bool IsNull(int ACol) const = 0;
  virtual qint64 AsInt64(int ACol) const = 0;
  virtual double AsDouble(int ACol) const = 0;
  virtual QString AsString(int ACol) const = 0;
  virtual QByteArray AsBytes(int ACol) const = 0;     // blobs and binary columns
  virtual TDateTime AsDateTime(int ACol) const = 0;   // dates, times and time stamps
  virtual QVariant Value(int ACol) const = 0;         // any column, typed by DataType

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
  virtual void StartTransaction() = 0;
  virtual bool InTransaction() const = 0;
  virtual void Commit(bool ARetaining) = 0;
  virtual void Rollback(bool ARetaining) = 0;

  virtual std::unique_ptr<IDbStatement> Prepare(const QString &ASql) = 0;

  // Primary-key columns of a table, in key order (upper case for Firebird).
  virtual QStringList PrimaryKeyFields(const QString &ATable) = 0;
  // The engine's version text.
  virtual QString ServerVersion() = 0;
};

// "IB" (also "FB"), "SQLite". Raises EDatabaseError for an unknown driver name.
std::unique_ptr<IDbConnection> CreateDbConnection(const QString &ADriverName);

} // namespace DbDriver

#pragma once
// AnyDAC-style connection and transaction on the driver layer (drivers/DbDriver.h).
// Driver names: "IB" (Firebird), "SQLite", and "MSSQL" (the dialect only: no SQL
// Server driver exists on this system, so connecting raises EDatabaseError while the
// driver name and the dialect answers stay usable for the SQL translation).
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/Params.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

class TADQuery;
class TADTransaction;

enum TADRDBMSKind { mkUnknown, mkInterbase, mkFirebird, mkSQLite, mkMSSQL };
enum TADTxIsolation { xiUnspecified, xiDirtyRead, xiReadCommitted, xiRepeatableRead, xiSnapshot, xiSerializible };

struct TADTxOptions {
  TADTxIsolation Isolation = xiReadCommitted;
  bool ReadOnly = false;
  bool AutoCommit = true;
};

using TADConnectionEvent = std::function<void(TObject *Sender)>;

class TADConnection : public TComponent {
public:
  explicit TADConnection(TComponent *AOwner = nullptr);
  ~TADConnection() override;
  QString ClassName() const override { return QStringLiteral("TADConnection"); }

  // "IB", "SQLite", "MSSQL"; the parameter DriverID stands in when empty.
  QString DriverName() const;
  void SetDriverName(const QString &AValue);
  TADRDBMSKind RDBMSKind() const;
  // NAME=VALUE lines: Database, Server, Port, User_Name, Password, CharacterSet,
  // RoleName, DriverID; other lines go to the driver (LockTimeout, BusyTimeout ...).
  TStringList *Params() { return &FParams; }
  const TStringList *Params() const { return &FParams; }
  bool LoginPrompt = true; // there is no login dialog: the parameters must hold the login
  TADTxOptions TxOptions;

  bool Connected() const;
  virtual void SetConnected(bool AValue);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // The transaction component of the connection (nullptr when none is assigned).
  TADTransaction *Transaction() const { return FTransaction; }
  void SetTransaction(TADTransaction *AValue);

  // The connection's transaction (there is one per connection).
  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();
  bool InTransaction() const;
  // Commits the transactions of several connections as one: all of them or none
  // (DbDriver::CommitTogether, whose failures it raises). Connections without an active
  // transaction are left out; a single one commits as Commit/CommitRetaining does.
  static void CommitTogether(const QList<TADConnection *> &AConnections, bool ARetaining);

  // Runs a statement with positional values for its ":NAME" or "?" markers; answers
  // the rows changed (-1 when the engine does not say).
  qint64 ExecSQL(const QString &ASql, const QVariantList &AParams = QVariantList());
  // The first column of the first row (Null() when there is no row).
  Variant ExecSQLScalar(const QString &ASql, const QVariantList &AParams = QVariantList());
  QString ServerVersion();
  // Primary-key columns of a table (cached until the connection closes).
  QStringList PrimaryKeyFields(const QString &ATable);
  // A text from outside (a peer's answer, an import) brought into the character set of the
  // column it is written to (FitToCharacterSet, platform/rtl/CodePage.h), so that the
  // database takes it whatever the connection's own set: in a WIN1254 column a Cyrillic
  // name in Latin letters, a character without a stand-in as "?". The column's set is read
  // from the schema once (until the connection closes); a column the schema does not name,
  // or a database other than Firebird, leaves the text as it is.
  QString ColumnText(const QString &ATable, const QString &AColumn, const QString &AText);

  TADConnectionEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // Engine use: the driver connection (nullptr while disconnected).
  DbDriver::IDbConnection *DbConnection() const { return FDb.get(); }
  void CheckConnected(); // connects when needed
  void RegisterDataSet(TADQuery *AQuery);
  void UnregisterDataSet(TADQuery *AQuery);
  // The queries on this connection, in the order they were made.
  const std::vector<TADQuery *> &DataSets() const { return FDataSets; }
  // Test seam: makes the driver connections (the default is DbDriver::CreateDbConnection).
  static std::function<std::unique_ptr<DbDriver::IDbConnection>(const QString &ADriverName)> DriverFactory;

protected:
  virtual void DoConnect();
  virtual void DoDisconnect();

private:
  DbDriver::TDbConnectParams ConnectParams() const;
  // A driver connection the engine lost (closed underneath): its statements go
  // before it does.
  void DropLostConnection();
  QString FDriverName;
  TStringList FParams;
  std::unique_ptr<DbDriver::IDbConnection> FDb;
  TComponentRef<TADTransaction> FTransaction{this};
  std::vector<TADQuery *> FDataSets;
  std::vector<std::pair<QString, QStringList>> FKeyCache;
  QHash<QString, QString> FCharsetCache; // "TABLE.COLUMN" -> its character set
};

class TADTransaction : public TComponent {
public:
  explicit TADTransaction(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TADTransaction() override;
  QString ClassName() const override { return QStringLiteral("TADTransaction"); }

  TADConnection *Connection() const { return FConnection; }
  void SetConnection(TADConnection *AValue);
  TADTxOptions Options;

  bool Active() const;
  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();

private:
  TADConnection *CheckConnection() const;
  TComponentRef<TADConnection> FConnection{this};
};

// Identifier as the dialect writes it in generated SQL (quoted when needed).
QString QuoteSqlName(const QString &AName, TADRDBMSKind AKind);

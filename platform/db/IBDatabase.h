#pragma once
// IBX-style database and transaction: thin layers over TADConnection with the "IB"
// (Firebird) driver, for the few Firebird-only routines written against IBX.
// DatabaseName is "path", "host:path" or "host/port:path"; Params hold the IBX lines
// user_name=, password=, lc_ctype=, sql_role_name=. A database has one transaction
// in the engine: every TIBTransaction of a database drives that one.
#include "platform/db/ADConnection.h"

#include <memory>

class TIBTransaction;

class TIBDatabase : public TComponent {
public:
  explicit TIBDatabase(TComponent *AOwner = nullptr);
  ~TIBDatabase() override;
  QString ClassName() const override { return QStringLiteral("TIBDatabase"); }

  QString DatabaseName;
  TStringList *Params() { return &FParams; }
  bool LoginPrompt = true;
  int SQLDialect = 3;
  TIBTransaction *DefaultTransaction() const { return FDefaultTransaction; }
  void SetDefaultTransaction(TIBTransaction *AValue);

  bool Connected() const { return FConnection->Connected(); }
  void SetConnected(bool AValue);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }
  bool TestConnected() const { return Connected(); }

  // The engine connection underneath (queries and statements run on it).
  TADConnection *Connection() const { return FConnection.get(); }

private:
  std::unique_ptr<TADConnection> FConnection;
  TStringList FParams;
  TComponentRef<TIBTransaction> FDefaultTransaction{this};
};

class TIBTransaction : public TComponent {
public:
  explicit TIBTransaction(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TIBTransaction() override;
  QString ClassName() const override { return QStringLiteral("TIBTransaction"); }

  TIBDatabase *DefaultDatabase() const { return FDatabase; }
  void SetDefaultDatabase(TIBDatabase *AValue);
  // "read_committed", "rec_version", "nowait" ...: the engine's transactions are read
  // committed with record versions; the lines are kept for the callers.
  TStringList *Params() { return &FParams; }

  bool Active() const { return InTransaction(); }
  void SetActive(bool AValue);
  bool InTransaction() const;
  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();

private:
  TADConnection *Con() const;
  TComponentRef<TIBDatabase> FDatabase{this};
  TStringList FParams;
};

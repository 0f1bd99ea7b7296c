#pragma once
// The SQLite driver ("SQLite") on libsqlite3: Database is the file name (created when
// missing) or ":memory:". Column types come from the declared types (see
// DbDriver.h); dates are stored as ISO text.
#include "platform/db/drivers/DbDriver.h"

#include <vector>

struct sqlite3;

namespace DbDriver {

class TSQLiteStatement;

class TSQLiteConnection final : public IDbConnection {
public:
  TSQLiteConnection();
  ~TSQLiteConnection() override;

  QString DriverName() const override { return QStringLiteral("SQLite"); }
  void Open(const TDbConnectParams &AParams) override;
  void Close() override;
  bool Connected() const override { return FDb != nullptr; }

  void StartTransaction() override;
  bool InTransaction() const override { return FInTransaction; }
  void Commit(bool ARetaining) override;
  void Rollback(bool ARetaining) override;

  std::unique_ptr<IDbStatement> Prepare(const QString &ASql) override;
  QStringList PrimaryKeyFields(const QString &ATable) override;
  QString ServerVersion() override;

private:
  friend class TSQLiteStatement;

  void CheckConnected() const;
  void Run(const char *ASql);
  [[noreturn]] void RaiseLast(int ACode) const;
  void CloseTransactionCursors();

  sqlite3 *FDb = nullptr;
  bool FInTransaction = false;
  bool FTransactionWrote = false; // a statement that writes ran in the transaction
  std::vector<TSQLiteStatement *> FStatements;
};

} // namespace DbDriver

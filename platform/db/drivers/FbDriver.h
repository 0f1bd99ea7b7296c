#pragma once
// The Firebird driver ("IB"): Firebird 3 client object API. A connection without a
// server name opens the database file with the embedded engine (provider Engine12,
// no server process needed); with a server name it connects over TCP as
// "host/port:path" ("host:path" on the default port).
#include "platform/db/drivers/DbDriver.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatus;
} // namespace Firebird

namespace DbDriver {

class TFbStatement;

class TFbConnection final : public IDbConnection {
public:
  TFbConnection();
  ~TFbConnection() override;

  QString DriverName() const override { return QStringLiteral("IB"); }
  void Open(const TDbConnectParams &AParams) override;
  void Close() override;
  bool Connected() const override { return FAttachment != nullptr; }

  void StartTransaction() override;
  bool InTransaction() const override { return FTransaction != nullptr; }
  void Commit(bool ARetaining) override;
  void Rollback(bool ARetaining) override;
  void PrepareCommit() override;

  std::unique_ptr<IDbStatement> Prepare(const QString &ASql) override;
  QStringList PrimaryKeyFields(const QString &ATable) override;
  QString ServerVersion() override;

  // The connection string the engine is given ("path" or "host/port:path").
  static QString ConnectionString(const TDbConnectParams &AParams);

private:
  friend class TFbStatement;

  void CheckConnected() const;
  // Sets FAttachment and keeps the list of attachments the program's end cancels.
  void SetAttachment(Firebird::IAttachment *AAttachment);
  // Starts a transaction with the connection's options.
  Firebird::ITransaction *NewTransaction();
  // Ends a transaction this connection or a statement started; failures are
  // raised, the handle is freed in every case. A commit that fails rolls back, except
  // for a prepared transaction (APrepared), which the engine keeps prepared.
  void EndTransaction(Firebird::ITransaction *&ATransaction, bool ACommit, bool APrepared = false);
  // Commit or Rollback of the explicit transaction, retaining or not.
  void FinishTransaction(bool ACommit, bool ARetaining);
  // Raises the engine error in AStatus; when it says that the connection is lost,
  // the connection first frees every handle and closes.
  [[noreturn]] void RaiseStatus(const Firebird::IStatus *AStatus);
  void DropLostConnection();
  void CloseCursorsOf(Firebird::ITransaction *ATransaction);

  QByteArray Encode(const QString &AText) const;
  // A text as this connection's code page holds it (the text itself on a Unicode one).
  QString FitText(const QString &AText) const;
  QString Decode(const char *AData, int ALength) const;

  Firebird::IAttachment *FAttachment = nullptr;
  Firebird::ITransaction *FTransaction = nullptr; // the explicit transaction
  bool FPrepared = false;                          // FTransaction passed PrepareCommit
  bool FTransactionWrote = false;                  // FTransaction ran more than queries
  std::vector<TFbStatement *> FStatements;        // live statements of this connection
  QByteArray FTpb;
  bool FUtf8 = true;
  // The code page of a connection that is not in Unicode ("WIN1254"), whose texts are
  // brought into it before they are sent (FitToCharacterSet).
  QString FCharset;
  mutable QStringEncoder FEncoder;
  mutable QStringDecoder FDecoder;
};

} // namespace DbDriver

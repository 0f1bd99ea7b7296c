#pragma once
// A driver connection that hands every call to a real one and runs a test's own step just
// before a transaction ends, so that a test can kill the attachment at that very moment
// (between the two phases of a commit, say). Header only: the test program links the
// drivers. A step after every commit of the whole process (to end it there, in a child
// process) is DbDriver::SetCommitHook.
#include "platform/db/drivers/DbDriver.h"

#include <functional>
#include <memory>
#include <utility>

namespace Testing {

class THookedDbConnection final : public DbDriver::IDbConnection {
public:
  explicit THookedDbConnection(std::unique_ptr<DbDriver::IDbConnection> AInner) : FInner(std::move(AInner)) {}

  std::function<void()> BeforePrepareCommit; // run once, then cleared
  std::function<void()> BeforeCommit;        // run once, then cleared
  // Run before every statement is prepared, with its text: it may change the text or
  // raise the engine's error.
  std::function<void(QString &ASql)> OnPrepare;

  QString DriverName() const override { return FInner->DriverName(); }
  void Open(const DbDriver::TDbConnectParams &AParams) override { FInner->Open(AParams); }
  void Close() override { FInner->Close(); }
  bool Connected() const override { return FInner->Connected(); }
  void StartTransaction() override { FInner->StartTransaction(); }
  bool InTransaction() const override { return FInner->InTransaction(); }
  void Commit(bool ARetaining) override {
    Run(BeforeCommit);
    FInner->Commit(ARetaining);
  }
  void Rollback(bool ARetaining) override { FInner->Rollback(ARetaining); }
  void PrepareCommit() override {
    Run(BeforePrepareCommit);
    FInner->PrepareCommit();
  }
  std::unique_ptr<DbDriver::IDbStatement> Prepare(const QString &ASql) override {
    QString Sql = ASql;
    if (OnPrepare)
      OnPrepare(Sql);
    return FInner->Prepare(Sql);
  }
  QStringList PrimaryKeyFields(const QString &ATable) override { return FInner->PrimaryKeyFields(ATable); }
  QString ServerVersion() override { return FInner->ServerVersion(); }

private:
  static void Run(std::function<void()> &AStep) {
    if (auto Step = std::exchange(AStep, nullptr))
      Step();
  }
  std::unique_ptr<DbDriver::IDbConnection> FInner;
};

} // namespace Testing

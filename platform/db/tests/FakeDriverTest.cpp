// The engine on a small scripted driver: a lost connection reaches the caller, the
// rows already fetched stay, the next use connects again, and no statement outlives
// the driver connection it was prepared on.
#include "platform/db/ADQuery.h"

#include <gtest/gtest.h>

using namespace DbDriver;

namespace {

// Scripts an in-memory driver and runs TADQuery on it, so that a vanishing server can be staged at
// a chosen statement. The fixture's factory builds TFakeConnection objects, their Prepare hands
// out TFakeStatement objects, and these objects report to one TFakeState held by the fixture. That
// state outlives the connections, so it can still be read when they are gone. The last test leaves
// the fake driver aside and checks how a connection and a transaction forget each other.
struct TFakeState {
  int Connections = 0;          // connections made
  int LiveStatements = 0;       // statements of the current connection not yet freed
  bool StatementsOutlived = false;
  bool LoseNext = false;        // the next Execute finds the server gone
};

class TFakeStatement;

class TFakeConnection : public IDbConnection {
public:
  explicit TFakeConnection(TFakeState &AState) : FState(AState) {}
  // A statement still counted here would later decrement FLive of a destroyed object through its
  // reference, so the destructor notes it for the test's last check.
  ~TFakeConnection() override {
    if (FLive > 0)
      FState.StatementsOutlived = true;
  }
  QString DriverName() const override { return QStringLiteral("IB"); }
  void Open(const TDbConnectParams &) override {
    FOpen = true;
    ++FState.Connections;
  }
  void Close() override { FOpen = false; }
  bool Connected() const override { return FOpen; }
  void StartTransaction() override { FTx = true; }
  bool InTransaction() const override { return FTx; }
  // Retaining keeps the transaction open: Commit(true) leaves InTransaction() true, Commit(false)
  // ends it.
  void Commit(bool ARetaining) override { FTx = ARetaining; }
  void Rollback(bool ARetaining) override { FTx = ARetaining; }
  std::unique_ptr<IDbStatement> Prepare(const QString &ASql) override;
  QStringList PrimaryKeyFields(const QString &) override { return {QStringLiteral("ID")}; }
  QString ServerVersion() override { return QStringLiteral("3.0.11"); }

  TFakeState &FState;
  int FLive = 0;
  bool FOpen = false, FTx = false;
};

class TFakeStatement : public IDbStatement {
public:
  TFakeStatement(TFakeConnection &AConnection, const QString &ASql) : FCon(AConnection), FSql(ASql) {
    ++FCon.FLive;
    // Text that does not start with SELECT gets no columns, and Fetch then reports no row at all.
    if (ASql.startsWith(QLatin1String("SELECT"))) {
      FColumns = {TDbColumn{QStringLiteral("ID"), QStringLiteral("T"), QStringLiteral("ID"), ftLargeint},
                  TDbColumn{QStringLiteral("ADI"), QStringLiteral("T"), QStringLiteral("ADI"), ftWideString, 20}};
    }
  }
  ~TFakeStatement() override { --FCon.FLive; }
  QString Sql() const override { return FSql; }
  int ParamCount() const override { return 0; }
  TDbParamInfo ParamInfo(int) const override { return {}; }
  void Execute(const QVector<QVariant> &) override {
    if (!FCon.FOpen)
      throw EDatabaseError(QStringLiteral("connection is closed"));
    // The flag is cleared before the throw, so one arming costs one statement. FOpen goes false as
    // well, which makes Prepare and Execute fail until Open has run again.
    if (FCon.FState.LoseNext) {
      FCon.FState.LoseNext = false;
      FCon.FOpen = false;
      throw EDbEngineError(QStringLiteral("connection lost to database"), 335544726, -902, true);
    }
    FRow = 0;
  }
  const QVector<TDbColumn> &Columns() const override { return FColumns; }
  // Execute sets FRow to 0, three calls give rows 1, 2 and 3, and the fourth makes it 4 and
  // returns false.
  bool Fetch() override { return !FColumns.isEmpty() && ++FRow <= 3; }
  bool IsNull(int) const override { return false; }
  qint64 AsInt64(int) const override { return FRow; }
  double AsDouble(int) const override { return FRow; }
  QString AsString(int ACol) const override { return ACol == 0 ? QString::number(FRow) : QStringLiteral("Satır %1").arg(FRow); }
  QByteArray AsBytes(int) const override { return {}; }
  TDateTime AsDateTime(int) const override { return 0; }
  QVariant Value(int ACol) const override { return ACol == 0 ? QVariant(qlonglong(FRow)) : QVariant(AsString(ACol)); }
  void CloseCursor() override {}
  // One affected row makes a generated UPDATE look as if it found its record.
  qint64 RowsAffected() const override { return 1; }

private:
  TFakeConnection &FCon;
  QString FSql;
  QVector<TDbColumn> FColumns;
  int FRow = 0;
};

std::unique_ptr<IDbStatement> TFakeConnection::Prepare(const QString &ASql) {
  if (!FOpen)
    throw EDatabaseError(QStringLiteral("connection is closed"));
  return std::make_unique<TFakeStatement>(*this, ASql);
}

class FakeDriverTest : public testing::Test {
protected:
  void SetUp() override {
    TADConnection::DriverFactory = [this](const QString &) { return std::make_unique<TFakeConnection>(State); };
  }
  // DriverFactory is static and its lambda holds a pointer to this fixture, so it must not stay
  // set after the test.
  void TearDown() override { TADConnection::DriverFactory = nullptr; }
  TFakeState State;
};

} // namespace

// Query and connection live in an inner block so that their destructors have run before
// StatementsOutlived is read at the end.
TEST_F(FakeDriverTest, LostConnectionReachesTheCallerAndTheNextUseReconnects) {
  {
    TADConnection C;
    C.SetDriverName(QStringLiteral("IB"));
    TADQuery Q;
    Q.SetConnection(&C);
    Q.Open(QStringLiteral("SELECT ID, ADI FROM T"));
    EXPECT_EQ(Q.RecordCount(), 3);
    EXPECT_EQ(State.Connections, 1);

    // Armed after the open, so the loss strikes the statement that Post sends, not the SELECT.
    State.LoseNext = true;
    Q.Edit();
    Q.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("x"));
    try {
      Q.Post();
      FAIL();
    } catch (DbDriver::EDbEngineError &E) {
      EXPECT_TRUE(E.ConnectionLost);
      EXPECT_EQ(E.Message, QStringLiteral("connection lost to database"));
    }
    EXPECT_FALSE(C.Connected());
    EXPECT_EQ(Q.State(), dsEdit); // the edit is still there
    EXPECT_EQ(Q.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("x"));
    // The arming was used up by the failed Post, so the same edit now goes through on connection
    // number 2.
    Q.Post(); // the next statement connects again
    EXPECT_TRUE(C.Connected());
    EXPECT_EQ(State.Connections, 2);
    EXPECT_EQ(Q.RecordCount(), 3);

    State.LoseNext = true;
    EXPECT_THROW(Q.Refresh(), EDatabaseError);
    Q.Close();
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 3);
    EXPECT_EQ(State.Connections, 3);
  }
  EXPECT_FALSE(State.StatementsOutlived);
}

// A connection and its transaction name each other through one free-notification link:
// when one side lets go of the other, the side that still holds a reference must still
// hear of the other's destruction.
TEST(ConnectionTransactionLinkTest, TheSideThatStillHoldsForgetsAFreedPartner) {
  for (const bool ConnectionLetsGo : {true, false}) {
    SCOPED_TRACE(ConnectionLetsGo ? "the connection lets go" : "the transaction lets go");
    auto Con = std::make_unique<TADConnection>();
    auto Tr = std::make_unique<TADTransaction>();
    Con->SetTransaction(Tr.get()); // the transaction takes the connection as well
    ASSERT_EQ(Tr->Connection(), Con.get());
    if (ConnectionLetsGo) {
      Con->SetTransaction(nullptr);
      // Letting go clears one side only: the transaction still points at the connection and
      // depends on being told when it is freed.
      EXPECT_EQ(Tr->Connection(), Con.get());
      Con.reset();
      EXPECT_EQ(Tr->Connection(), nullptr);
    } else {
      Tr->SetConnection(nullptr);
      EXPECT_EQ(Con->Transaction(), Tr.get());
      Tr.reset();
      EXPECT_EQ(Con->Transaction(), nullptr);
    }
  }
}

// The SQLite driver on database files in the test's program folder.
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Variants.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

using namespace DbDriver;

namespace {

// Six of these letters (İ ı Ş ş Ğ ğ) lie outside Latin-1, so a text that passed through an 8-bit
// Latin conversion on its way in or out would not compare equal.
const QString Turkish = QStringLiteral("İı Şş Ğğ Üü Öö Çç");

// Db is one open connection on scratch.db, and Exec and Count run SQL through it or through a
// connection handed to them. The tests create their tables without IF NOT EXISTS, so each needs a
// database file that does not hold them yet.
class SQLiteDriverTest : public testing::Test {
protected:
  void SetUp() override {
    // Path has to be set before Open, which reads it.
    Path = Testing::Home() + QStringLiteral("scratch.db");
    Db = Open();
  }
  // Opens a further connection to the same file on each call and gives it to the caller, which is
  // how a test gets a second, independent view of the data.
  std::unique_ptr<IDbConnection> Open() {
    auto C = CreateDbConnection(QStringLiteral("SQLite"));
    TDbConnectParams P;
    P.Database = Path;
    P.Extra << QStringLiteral("BusyTimeout=200");
    C->Open(P);
    return C;
  }
  // Runs a statement whose rows nobody wants. A null AC means the fixture's Db. CloseCursor ends
  // the statement at once, so it cannot hold a read or a lock open into the steps that follow.
  void Exec(const QString &ASql, const QVector<QVariant> &AParams = {}, IDbConnection *AC = nullptr) {
    auto S = (AC ? AC : Db.get())->Prepare(ASql);
    S->Execute(AParams);
    S->CloseCursor();
  }
  // The count is what connection C can see, uncommitted rows of its own included. A table name
  // cannot be bound as a parameter, so it is joined into the SQL and must be a plain name.
  qint64 Count(IDbConnection &C, const QString &ATable) {
    auto S = C.Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + ATable);
    S->Execute({});
    EXPECT_TRUE(S->Fetch());
    return S->AsInt64(0);
  }
  QString Path;
  std::unique_ptr<IDbConnection> Db;
};

TEST_F(SQLiteDriverTest, DeclaredTypesGiveTheColumnTypes) {
  Exec(QStringLiteral(
      "CREATE TABLE T (ID INTEGER PRIMARY KEY, B BIGINT NOT NULL, AD VARCHAR(30), NOTLAR TEXT, "
      "F DOUBLE, R REAL, TUTAR NUMERIC(15,2), TARIH DATE, SAAT TIME, ZAMAN DATETIME, "
      "DAMGA TIMESTAMP, RESIM BLOB, AKTIF BOOLEAN, SERBEST)"));
  // SERBEST has no declared type, and its expected ftFloat fits the 3.5 stored here. The columns
  // left null by this row still have to report the type they were declared with.
  Exec(QStringLiteral("INSERT INTO T (ID, B, SERBEST) VALUES (1, 2, 3.5)"));
  auto S = Db->Prepare(QStringLiteral("SELECT T.*, B + 1 AS SONRAKI, 'x' AS HARF, AD AS ISIM FROM T"));
  // Name is the column's label in the result and Field the table column behind it, empty for an
  // expression. AD AS ISIM therefore gives Name ISIM, Field AD and the size 30 of VARCHAR(30).
  struct Expect {
    const char *Name, *Field;
    TFieldType Type;
    int Size, Scale;
    bool Nullable;
  };
  // In the order of the SELECT: the 14 columns of T, then the three extra ones. NUMERIC(15,2)
  // reports its scale 2 but size 0, and an expression counts as nullable even when its operand B
  // is NOT NULL.
  const Expect E[] = {
      {"ID", "ID", ftLargeint, 0, 0, false},    {"B", "B", ftLargeint, 0, 0, false},
      {"AD", "AD", ftWideString, 30, 0, true},  {"NOTLAR", "NOTLAR", ftWideMemo, 0, 0, true},
      {"F", "F", ftFloat, 0, 0, true},          {"R", "R", ftFloat, 0, 0, true},
      {"TUTAR", "TUTAR", ftFMTBcd, 0, 2, true}, {"TARIH", "TARIH", ftDate, 0, 0, true},
      {"SAAT", "SAAT", ftTime, 0, 0, true},     {"ZAMAN", "ZAMAN", ftDateTime, 0, 0, true},
      {"DAMGA", "DAMGA", ftDateTime, 0, 0, true}, {"RESIM", "RESIM", ftBlob, 0, 0, true},
      {"AKTIF", "AKTIF", ftBoolean, 0, 0, true}, {"SERBEST", "SERBEST", ftFloat, 0, 0, true},
      {"SONRAKI", "", ftLargeint, 0, 0, true},  {"HARF", "", ftWideMemo, 0, 0, true},
      {"ISIM", "AD", ftWideString, 30, 0, true},
  };
  S->Execute({});
  // An assertion that stops the test, because the loop below indexes E by the column number and
  // would run past its end if there were more columns.
  ASSERT_EQ(S->Columns().size(), int(std::size(E)));
  for (int I = 0; I < S->Columns().size(); ++I) {
    const TDbColumn &C = S->Columns()[I];
    SCOPED_TRACE(E[I].Name);
    EXPECT_EQ(C.Name, QLatin1String(E[I].Name));
    EXPECT_EQ(C.Field, QLatin1String(E[I].Field));
    EXPECT_EQ(C.Relation, QLatin1String(*E[I].Field ? "T" : ""));
    EXPECT_EQ(C.DataType, E[I].Type);
    EXPECT_EQ(C.Size, E[I].Size);
    EXPECT_EQ(C.Scale, E[I].Scale);
    EXPECT_EQ(C.Nullable, E[I].Nullable);
  }
}

TEST_F(SQLiteDriverTest, ValuesRoundTrip) {
  Exec(QStringLiteral(
      "CREATE TABLE T (ID INTEGER PRIMARY KEY, B BIGINT, AD VARCHAR(30), NOTLAR TEXT, F DOUBLE, "
      "TUTAR NUMERIC(15,2), TARIH DATE, SAAT TIME, ZAMAN DATETIME, RESIM BLOB, AKTIF BOOLEAN)"));
  QString Memo;
  // One pass adds 19 characters, so the loop stops after 5390 passes with 102410. The CR LF pairs
  // must come back as they are, with no line end rewritten.
  while (Memo.size() < 100 * 1024)
    Memo += Turkish + QStringLiteral("\r\n");
  QByteArray Bin;
  // 13 is odd, so the low byte runs through all 256 values before it repeats. The first byte is 0,
  // so code that took the data for a zero-terminated string would return nothing.
  for (int I = 0; I < 100 * 1024; ++I)
    Bin.append(char(I * 13 & 0xFF));
  const QDateTime Zaman(QDate(2024, 2, 29), QTime(13, 45, 12, 345));
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point
  // would return ...992. 2147483648 is 2^31, one more than a signed 32-bit integer can take.
  Exec(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {QVariant::fromValue<qlonglong>(9007199254740993LL), QVariant::fromValue<qlonglong>(2147483648LL),
        Turkish, Memo, 0.1, 12.5, QDate(2024, 2, 29), QTime(8, 30, 1, 250), Zaman, Bin, true});
  Exec(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
  auto S = Db->Prepare(QStringLiteral("SELECT * FROM T WHERE ID = ?"));
  S->Execute({QVariant::fromValue<qlonglong>(9007199254740993LL)});
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), 9007199254740993LL);
  EXPECT_EQ(S->Value(1).toLongLong(), 2147483648LL);
  EXPECT_EQ(S->AsString(2), Turkish);
  EXPECT_EQ(S->Value(3).toString(), Memo);
  EXPECT_EQ(S->AsString(4), QStringLiteral("0.1"));
  // 12.5 gains its second decimal from the scale of NUMERIC(15,2), while the DOUBLE above prints
  // in its shortest form.
  EXPECT_EQ(S->AsString(5), QStringLiteral("12.50"));
  EXPECT_EQ(S->AsString(6), QStringLiteral("2024-02-29"));
  EXPECT_EQ(S->Value(6).toDate(), QDate(2024, 2, 29));
  EXPECT_EQ(S->Value(7).toTime(), QTime(8, 30, 1, 250));
  EXPECT_EQ(S->AsString(8), QStringLiteral("2024-02-29 13:45:12.345"));
  EXPECT_EQ(S->Value(8).toDateTime(), Zaman);
  // The value counts days, so 1e-9 is about 0.09 milliseconds: rounding of the double passes, a
  // lost millisecond does not.
  EXPECT_NEAR(S->AsDateTime(8), QDateTimeToDateTime(Zaman), 1e-9);
  EXPECT_EQ(S->AsBytes(9), Bin);
  EXPECT_EQ(S->Value(9).toByteArray(), Bin);
  // SQLite has no boolean storage class, so the bool can come from nothing but the declared type
  // of the column.
  EXPECT_EQ(S->Value(10).typeId(), QMetaType::Bool);
  EXPECT_EQ(S->AsString(10), QStringLiteral("True"));
  EXPECT_FALSE(S->Fetch());
  // Turkish text is found by equality.
  auto Q = Db->Prepare(QStringLiteral("SELECT COUNT(*) FROM T WHERE AD = ?"));
  Q->Execute({Turkish});
  ASSERT_TRUE(Q->Fetch());
  EXPECT_EQ(Q->AsInt64(0), 1);
  // NULLs.
  S->Execute({1});
  ASSERT_TRUE(S->Fetch());
  // Starts at 1 because ID is the one column with a value. AsInt64 turns a null into 0, so a
  // caller who must tell the two apart has to ask IsNull.
  for (int I = 1; I < S->Columns().size(); ++I) {
    EXPECT_TRUE(S->IsNull(I));
    EXPECT_FALSE(S->Value(I).isValid());
    EXPECT_EQ(S->AsInt64(I), 0);
  }
}

TEST_F(SQLiteDriverTest, TransactionsSeenFromASecondConnection) {
  Exec(QStringLiteral("CREATE TABLE K (ID INTEGER PRIMARY KEY)"));
  auto Other = Open();
  Exec(QStringLiteral("INSERT INTO K VALUES (1)"));
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);
  Db->StartTransaction();
  // Transactions do not nest. The refused call leaves the first one open, as the insert and
  // rollback below depend on it.
  EXPECT_THROW(Db->StartTransaction(), EDatabaseError);
  Exec(QStringLiteral("INSERT INTO K VALUES (2)"));
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 2);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);
  Db->Rollback(false);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);

  Db->StartTransaction();
  // Ten rows, 3 to 12, which with the committed row 1 make the 11 expected below.
  for (int I = 3; I <= 12; ++I)
    Exec(QStringLiteral("INSERT INTO K VALUES (?)"), {I});
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K ORDER BY ID"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  Db->Commit(true); // the cursor goes on
  // A retaining commit publishes the rows to the other connection yet leaves a transaction open.
  // The cursor opened before it must also survive and deliver its remaining rows.
  EXPECT_TRUE(Db->InTransaction());
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 11);
  // Starts at 1 for the row fetched before the commit; ten more follow.
  int N = 1;
  while (S->Fetch())
    ++N;
  EXPECT_EQ(N, 11);
  Db->Commit(false);
  EXPECT_FALSE(Db->InTransaction());
}

TEST_F(SQLiteDriverTest, ErrorsKeysAndRowsAffected) {
  // The key names B before A, against the order of the columns, so PrimaryKeyFields has to answer
  // in key order and not in table order.
  Exec(QStringLiteral("CREATE TABLE K (A INTEGER NOT NULL, B TEXT NOT NULL, C TEXT, PRIMARY KEY (B, A))"));
  Exec(QStringLiteral("INSERT INTO K VALUES (1, 'x', 'ş')"));
  try {
    Exec(QStringLiteral("INSERT INTO K VALUES (?, ?, NULL)"), {1, QStringLiteral("x")});
    FAIL();
  } catch (const EDbEngineError &E) {
    // An extended result code: 19 for a constraint plus 6 * 256 for the primary key. The message
    // still speaks of UNIQUE, so the code is what identifies the key.
    EXPECT_EQ(E.ErrorCode, 1555); // SQLITE_CONSTRAINT_PRIMARYKEY
    EXPECT_TRUE(E.Message.contains(QStringLiteral("UNIQUE constraint failed"))) << E.Message.toStdString();
  }
  EXPECT_THROW(Db->Prepare(QStringLiteral("SELEC 1")), EDbEngineError);
  // SQLite compiles the first statement of a text and hands back the rest, so the driver has to
  // raise here or the second SELECT would be dropped without a word.
  EXPECT_THROW(Db->Prepare(QStringLiteral("SELECT 1; SELECT 2")), EDatabaseError);
  // SQLite itself treats an unbound parameter as NULL, so the count of values is checked before
  // anything runs.
  EXPECT_THROW(Exec(QStringLiteral("INSERT INTO K VALUES (?, ?, ?)"), {1}), EDatabaseError);
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("K")), QStringList({QStringLiteral("B"), QStringLiteral("A")}));
  EXPECT_TRUE(Db->PrimaryKeyFields(QStringLiteral("K' OR 1=1 --")).isEmpty());
  Exec(QStringLiteral("INSERT INTO K VALUES (2, 'x', NULL), (3, 'y', NULL)"));
  auto U = Db->Prepare(QStringLiteral("UPDATE K SET C = ? WHERE B = ?"));
  U->Execute({QStringLiteral("z"), QStringLiteral("x")});
  // Rows (1, 'x') and (2, 'x') match and (3, 'y') does not; the insert refused above left no row
  // behind.
  EXPECT_EQ(U->RowsAffected(), 2);
  EXPECT_FALSE(Db->ServerVersion().isEmpty());
  EXPECT_EQ(Db->DriverName(), QStringLiteral("SQLite"));
  // Statements of a closed connection fail cleanly.
  auto S = Db->Prepare(QStringLiteral("SELECT * FROM K"));
  Db->Close();
  EXPECT_THROW(S->Execute({}), EDatabaseError);
}

TEST_F(SQLiteDriverTest, TwoDatabasesCannotCommitAsOne) {
  // SQLite cannot prepare a transaction: a commit across two files is refused, and
  // nothing is committed in either.
  const QString SecondPath = Testing::Home() + QStringLiteral("second.db");
  auto Second = CreateDbConnection(QStringLiteral("SQLite"));
  TDbConnectParams P;
  P.Database = SecondPath;
  Second->Open(P);
  // Both sides get a table outside the transaction and one uncommitted row inside it, so each has
  // something to lose and the table itself outlives the rollback.
  for (IDbConnection *C : {Db.get(), Second.get()}) {
    Exec(QStringLiteral("CREATE TABLE K (ID INTEGER)"), {}, C);
    C->StartTransaction();
    Exec(QStringLiteral("INSERT INTO K VALUES (1)"), {}, C);
  }
  EXPECT_THROW(CommitTogether({Db.get(), Second.get()}, false), EDatabaseError);
  // The refusal ends neither transaction: the caller still has to roll back or commit each one.
  EXPECT_TRUE(Db->InTransaction());
  EXPECT_TRUE(Second->InTransaction());
  Db->Rollback(false);
  Second->Rollback(false);
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 0);
  EXPECT_EQ(Count(*Second, QStringLiteral("K")), 0);
  // One of them alone commits as before.
  Db->StartTransaction();
  Exec(QStringLiteral("INSERT INTO K VALUES (1)"));
  // Second has no transaction open now, so there is one to commit and nothing to coordinate. The
  // count then goes through a fresh connection, which sees committed rows only.
  CommitTogether({Db.get(), Second.get()}, false);
  EXPECT_EQ(Count(*Open(), QStringLiteral("K")), 1);
}

TEST(SQLiteMemoryTest, InMemoryDatabaseAndUntypedColumns) {
  // The driver's name is found in lower case too.
  auto C = CreateDbConnection(QStringLiteral("sqlite"));
  TDbConnectParams P;
  P.Database = QStringLiteral(":memory:");
  C->Open(P);
  // No column here has a declaration, so the types come from the values: integer, real, text and
  // blob.
  auto S = C->Prepare(QStringLiteral("SELECT 1 + 1, 2.5 * 2, 'ab' || 'c', X'00FF', NULL"));
  S->Execute({});
  EXPECT_EQ(S->Columns()[0].DataType, ftLargeint);
  EXPECT_EQ(S->Columns()[1].DataType, ftFloat);
  EXPECT_EQ(S->Columns()[2].DataType, ftWideMemo);
  EXPECT_EQ(S->Columns()[3].DataType, ftBlob);
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->Value(0).toLongLong(), 2);
  EXPECT_DOUBLE_EQ(S->Value(1).toDouble(), 5.0);
  EXPECT_EQ(S->Value(2).toString(), QStringLiteral("abc"));
  // The length is passed because the data begins with a zero byte, at which the constructor would
  // otherwise stop.
  EXPECT_EQ(S->Value(3).toByteArray(), QByteArray("\x00\xff", 2));
  EXPECT_TRUE(S->IsNull(4));
}

// A statement kept after its connection was freed raises on use and frees cleanly.
TEST(SQLiteMemoryTest, StatementOutlivingItsConnectionRaises) {
  auto C = CreateDbConnection(QStringLiteral("SQLite"));
  TDbConnectParams P;
  P.Database = QStringLiteral(":memory:");
  C->Open(P);
  auto S = C->Prepare(QStringLiteral("SELECT 1"));
  C.reset();
  EXPECT_THROW(S->Execute({}), EDatabaseError);
  S.reset();
}

QStringList gCommits;
// Turns an event into words in a fixed order: an explicit commit that keeps the transaction and
// wrote nothing becomes "explicit retaining".
void RecordCommit(const TCommitEvent &E) {
  gCommits << QStringLiteral("%1%2%3")
                  .arg(E.Statement ? QStringLiteral("statement") : QStringLiteral("explicit"))
                  .arg(E.Retaining ? QStringLiteral(" retaining") : QString())
                  .arg(E.Wrote ? QStringLiteral(" wrote") : QString());
}

TEST_F(SQLiteDriverTest, TheCommitHookSeesEveryCommitAndWhetherItWrote) {
  Exec(QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  // SetCommitHook returns the hook it replaces, null at first. It is set after the CREATE TABLE,
  // which is why that statement is missing from the list.
  EXPECT_EQ(SetCommitHook(RecordCommit), nullptr);
  Exec(QStringLiteral("INSERT INTO K VALUES (1)"));
  Count(*Db, QStringLiteral("K")); // a query on its own: not told
  Db->StartTransaction();
  Count(*Db, QStringLiteral("K"));
  Db->Commit(true);
  // Runs in the transaction that the retaining commit left open, so the next commit reports
  // "explicit wrote". Whether something was written is thus counted anew after a retaining commit.
  Exec(QStringLiteral("INSERT INTO K VALUES (2)"));
  Db->Commit(false);
  Db->StartTransaction();
  Exec(QStringLiteral("INSERT INTO K VALUES (3)"));
  Db->Rollback(false);
  // Removes the hook so that commits of later tests are not recorded. The rolled back insert
  // before it has left no entry.
  EXPECT_EQ(SetCommitHook(nullptr), RecordCommit);
  EXPECT_EQ(gCommits, (QStringList{QStringLiteral("statement wrote"), QStringLiteral("explicit retaining"),
                                   QStringLiteral("explicit wrote")}));
}

} // namespace

// The Firebird driver on real embedded databases in the test's program folder.
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbCommon.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/db/drivers/FbDriver.h"
#include "platform/rtl/Variants.h"
#include "testing/DamagedDatabase.h"
#include "testing/HookedDbConnection.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <vector>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <ibase.h>
#include <thread>
#include <unistd.h>

using namespace DbDriver;

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");
// Twelve Turkish letters and five blanks. In windows-1254 that is 17 bytes, one for each
// character. In UTF-8 each letter takes two bytes, which makes 29. Tests that compare octet
// lengths with Turkish.size() rely on this difference to show which encoding was stored.
const QString Turkish = QStringLiteral("İı Şş Ğğ Üü Öö Çç");

// Server, Port, CharacterSet and Extra keep their defaults, so the path alone is the connection
// string. Tests that need another character set or a read-only connection change the returned copy
// before they open it.
TDbConnectParams ParamsFor(const QString &APath) {
  TDbConnectParams P;
  P.Database = APath;
  P.UserName = User;
  P.Password = Password;
  return P;
}

// The caller owns the result. When Open raises, the unique_ptr frees the unopened connection on
// the way out, so a test can call this inside a try block and needs no cleanup.
std::unique_ptr<IDbConnection> Connect(const QString &APath) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  C->Open(ParamsFor(APath));
  return C;
}

// AParams are bound in the order of the question marks. The cursor is closed before the statement
// is freed, so outside an explicit transaction the work is finished when Exec returns. An error
// from Prepare or Execute goes straight to the caller.
void Exec(IDbConnection &C, const QString &ASql, const QVector<QVariant> &AParams = {}) {
  auto S = C.Prepare(ASql);
  S->Execute(AParams);
  S->CloseCursor();
}

// All rows of a query, each value through Value().
QVector<QVector<QVariant>> Rows(IDbConnection &C, const QString &ASql,
                                const QVector<QVariant> &AParams = {}) {
  // The values are collected as QVariants, so the result can be used after the statement is freed
  // at the return. A NULL arrives as an invalid QVariant.
  auto S = C.Prepare(ASql);
  S->Execute(AParams);
  QVector<QVector<QVariant>> R;
  while (S->Fetch()) {
    QVector<QVariant> Row;
    for (int I = 0; I < S->Columns().size(); ++I)
      Row << S->Value(I);
    R << Row;
  }
  return R;
}

// ATable is pasted into the SQL as it stands, so a caller can add a condition to it: "K WHERE ID =
// 5" counts the rows with that key. The fetch is checked with EXPECT because gtest's ASSERT macros
// return without a value and do not compile in a function that returns one.
qint64 Count(IDbConnection &C, const QString &ATable) {
  auto S = C.Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + ATable);
  S->Execute({});
  EXPECT_TRUE(S->Fetch());
  const qint64 N = S->AsInt64(0);
  S->CloseCursor();
  return N;
}

class FbDriverTest : public testing::Test {
protected:
  // The database stores WIN1254 while Connect names no character set, so text is converted on its
  // way in and out. Creating a database over an existing file raises, so Path must be free
  // whenever SetUp runs.
  void SetUp() override {
    Path = Testing::Home() + QStringLiteral("test.fdb");
    CreateFirebirdDatabase(Path, QString(), User, Password, 8192, QStringLiteral("WIN1254"));
    Db = Connect(Path);
  }
  // Some tests free Db themselves; resetting an empty pointer does nothing, so this holds for them
  // too.
  void TearDown() override { Db.reset(); }

  QString Path;
  std::unique_ptr<IDbConnection> Db;
};

TEST(FbDatabaseToolsTest, CreatesAndDropsEmbeddedDatabases) {
  const QString Path = Testing::Home() + QStringLiteral("new.fdb");
  CreateFirebirdDatabase(Path, QString(), User, Password, 16384, QStringLiteral("WIN1254"));
  EXPECT_TRUE(QFile::exists(Path));
  {
    auto C = Connect(Path);
    // MON$DATABASE and RDB$DATABASE hold one row each, so the cross join gives exactly one row
    // with the page size, the dialect and the character set. The name column is a padded CHAR,
    // hence the TRIM.
    auto R = Rows(*C, QStringLiteral(
        "SELECT MON$PAGE_SIZE, MON$SQL_DIALECT, TRIM(RDB$CHARACTER_SET_NAME) "
        "FROM MON$DATABASE CROSS JOIN RDB$DATABASE"));
    ASSERT_EQ(R.size(), 1);
    EXPECT_EQ(R[0][0].toInt(), 16384);
    EXPECT_EQ(R[0][1].toInt(), 3);
    EXPECT_EQ(R[0][2].toString(), QStringLiteral("WIN1254"));
  }
  // An existing file is never overwritten.
  try {
    // FAIL() leaves the test with a return and not with an exception, so the handler below sees
    // only what the call itself raises.
    CreateFirebirdDatabase(Path, QString(), User, Password);
    FAIL() << "created over an existing file";
  } catch (const EDbEngineError &E) {
    EXPECT_NE(E.ErrorCode, 0);
    EXPECT_FALSE(E.Message.isEmpty());
  }
  DropFirebirdDatabase(Path, QString(), User, Password);
  EXPECT_FALSE(QFile::exists(Path));
  // With the file gone, a second drop raises; it does not pass as already done.
  EXPECT_THROW(DropFirebirdDatabase(Path, QString(), User, Password), EDbEngineError);

  EXPECT_EQ(ClientVersion(), QStringLiteral("3.0"));
  // The major version stands in the high byte and the minor in the low byte: 3.0 gives 0x0300.
  EXPECT_EQ(ClientVersionNumber(), 0x0300u);
}

TEST(FbDriverNamesTest, DriverNamesAndConnectionStrings) {
  EXPECT_EQ(CreateDbConnection(QStringLiteral("IB"))->DriverName(), QStringLiteral("IB"));
  // "fb" is accepted as a second name of the same driver, and the connection still reports "IB". A
  // name the factory does not know raises and gives no null pointer.
  EXPECT_EQ(CreateDbConnection(QStringLiteral("fb"))->DriverName(), QStringLiteral("IB"));
  EXPECT_THROW(CreateDbConnection(QStringLiteral("Oracle")), EDatabaseError);

  // The string grows with what is set: the path alone, then server:path, then server/port:path.
  // While Port has its default, nothing is written for it.
  TDbConnectParams P;
  P.Database = QStringLiteral("/data/MISAFIRA.FDB");
  EXPECT_EQ(TFbConnection::ConnectionString(P), QStringLiteral("/data/MISAFIRA.FDB"));
  P.Server = QStringLiteral("127.0.0.1");
  EXPECT_EQ(TFbConnection::ConnectionString(P), QStringLiteral("127.0.0.1:/data/MISAFIRA.FDB"));
  P.Port = 3051;
  EXPECT_EQ(TFbConnection::ConnectionString(P), QStringLiteral("127.0.0.1/3051:/data/MISAFIRA.FDB"));
}

TEST(FbDriverNamesTest, MissingDatabaseRaisesTheEngineText) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  try {
    C->Open(ParamsFor(Testing::Home() + QStringLiteral("missing.fdb")));
    FAIL();
  } catch (const EDbEngineError &E) {
    EXPECT_TRUE(E.Message.contains(QStringLiteral("missing.fdb"))) << E.Message.toStdString();
    EXPECT_NE(E.ErrorCode, 0);
  }
  // After the failed Open the object still exists but is not connected, and Prepare on it raises.
  EXPECT_FALSE(C->Connected());
  EXPECT_THROW(C->Prepare(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), EDatabaseError);
}

TEST_F(FbDriverTest, ServerVersionIsTheEnginesAnswer) {
  // The expected value is asked from the engine at run time, so the test fixes no more of the
  // version than its leading "3.".
  auto R = Rows(*Db, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"));
  EXPECT_EQ(Db->ServerVersion(), R[0][0].toString());
  EXPECT_TRUE(Db->ServerVersion().startsWith(QStringLiteral("3.")));
}

// A statement kept after its connection was freed raises on use and frees cleanly.
TEST_F(FbDriverTest, StatementOutlivingItsConnectionRaises) {
  auto S = Db->Prepare(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
  Db.reset();
  EXPECT_THROW(S->Execute({}), EDatabaseError);
  S.reset();
}

TEST_F(FbDriverTest, ColumnMetadataFromTheEngine) {
  Exec(*Db, QStringLiteral(
      "CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, "
      "N NUMERIC(15,2), N4 NUMERIC(9,4), N6 DECIMAL(18,6), NS NUMERIC(4,1), D DOUBLE PRECISION, "
      "F FLOAT, VC VARCHAR(40), CH CHAR(5), DT DATE, TM TIME, TS TIMESTAMP, BL BOOLEAN, "
      "MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, OCT CHAR(16) CHARACTER SET OCTETS)"));
  // The last two columns test what the engine says of a select list. I + 1 is an expression, so it
  // has an alias but no field or relation, and in dialect 3 the sum of two integers is 64 bits
  // wide. VC AS NAME has a new name but keeps VC as its field.
  auto S = Db->Prepare(QStringLiteral("SELECT T.*, I + 1 AS NEXT_I, VC AS NAME FROM T"));
  // The expected description of one column, in select order. An empty Field marks an expression,
  // and the loop below then expects an empty Relation as well.
  struct Expect {
    const char *Name;
    const char *Field;
    TFieldType Type;
    int Size, Scale;
    bool Nullable;
  };
  // The scale decides between the two decimal types: scales 1, 2 and 4 come as ftBCD, scale 6 as
  // ftFMTBcd. Size counts characters for text, so VARCHAR(40) gives 40 whatever the connection's
  // encoding needs in bytes, and it is 0 for numbers, dates and blobs. CHAR in OCTETS is bytes and
  // not text. ID alone is declared NOT NULL.
  const Expect E[] = {
      {"ID", "ID", ftLargeint, 0, 0, false}, {"S", "S", ftSmallint, 0, 0, true},
      {"I", "I", ftInteger, 0, 0, true},     {"N", "N", ftBCD, 0, 2, true},
      {"N4", "N4", ftBCD, 0, 4, true},       {"N6", "N6", ftFMTBcd, 0, 6, true},
      {"NS", "NS", ftBCD, 0, 1, true},       {"D", "D", ftFloat, 0, 0, true},
      {"F", "F", ftFloat, 0, 0, true},       {"VC", "VC", ftWideString, 40, 0, true},
      {"CH", "CH", ftWideString, 5, 0, true}, {"DT", "DT", ftDate, 0, 0, true},
      {"TM", "TM", ftTime, 0, 0, true},      {"TS", "TS", ftDateTime, 0, 0, true},
      {"BL", "BL", ftBoolean, 0, 0, true},   {"MEMO", "MEMO", ftWideMemo, 0, 0, true},
      {"BIN", "BIN", ftBlob, 0, 0, true},    {"OCT", "OCT", ftBytes, 16, 0, true},
      {"NEXT_I", "", ftLargeint, 0, 0, true}, {"NAME", "VC", ftWideString, 40, 0, true},
  };
  // An ASSERT and not an EXPECT: with a different number of columns the loop below would read past
  // the end of E.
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
  EXPECT_EQ(S->Columns()[3].Precision, 18); // NUMERIC(15,2) is stored in 64 bits

  // The parameters are described as soon as the statement is prepared, before a value is bound.
  // Each takes the type of the column it goes into, with the scale for N and the length in
  // characters for VC.
  auto Ins = Db->Prepare(QStringLiteral("INSERT INTO T (ID, N, DT, VC) VALUES (?, ?, ?, ?)"));
  ASSERT_EQ(Ins->ParamCount(), 4);
  EXPECT_EQ(Ins->ParamInfo(0).DataType, ftLargeint);
  EXPECT_EQ(Ins->ParamInfo(1).DataType, ftBCD);
  EXPECT_EQ(Ins->ParamInfo(1).Scale, 2);
  EXPECT_EQ(Ins->ParamInfo(2).DataType, ftDate);
  EXPECT_EQ(Ins->ParamInfo(3).DataType, ftWideString);
  EXPECT_EQ(Ins->ParamInfo(3).Size, 40);
}

class FbValuesTest : public FbDriverTest {
protected:
  // The base class comes first because it opens Db. T has ID and 14 columns that accept NULL;
  // NullsInAndOut inserts without a column list and depends on that number and order.
  void SetUp() override {
    FbDriverTest::SetUp();
    Exec(*Db, QStringLiteral(
        "CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
        "N NUMERIC(15,2), N4 NUMERIC(18,4), D DOUBLE PRECISION, VC VARCHAR(40), CH CHAR(5), "
        "DT DATE, TM TIME, TS TIMESTAMP, BL BOOLEAN, MEMO BLOB SUB_TYPE TEXT, "
        "BIN BLOB SUB_TYPE BINARY)"));
  }
  // Inserts one row with ID and the value in column ACol, returns the select of it.
  std::unique_ptr<IDbStatement> RoundTrip(qint64 AId, const QString &ACol, const QVariant &AValue) {
    // ACol is pasted in as a column name, while the key and the value are bound as parameters. AId
    // must be new in T, since ID is the primary key.
    Exec(*Db, QStringLiteral("INSERT INTO T (ID, %1) VALUES (?, ?)").arg(ACol),
         {QVariant::fromValue<qlonglong>(AId), AValue});
    auto S = Db->Prepare(QStringLiteral("SELECT %1 FROM T WHERE ID = ?").arg(ACol));
    S->Execute({QVariant::fromValue<qlonglong>(AId)});
    // The statement is returned standing on its row with the cursor still open, so the caller
    // reads it without another Fetch. The caller closes the cursor or frees the statement.
    EXPECT_TRUE(S->Fetch());
    return S;
  }
};

TEST_F(FbValuesTest, ParametersConvertToTheColumnType) {
  // Col takes In as a parameter, and AsString is what reading it back as text must give. A null
  // AsString means that the text of In itself is expected, as for the Turkish strings.
  struct Case {
    const char *Col;
    QVariant In;
    const char *AsString;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so any detour through floating point
  // would show. Numbers bound to dates count days from 1899-12-30: 45351.75 is 2024-02-29 and
  // three quarters of a day, 18:00. For -1.25 the whole part goes back one day to 1899-12-29,
  // while the fraction still counts forward from midnight and gives 06:00. 0.125 at scale 2 is
  // rounded away from zero to 0.13.
  const Case Cases[] = {
      {"S", QVariant(-1234), "-1234"},
      {"I", QStringLiteral(" 42 "), "42"},
      {"I", QVariant(2.5), "3"}, // rounded half away from zero by the engine
      {"I", QVariant(true), "1"},
      {"B", QVariant::fromValue<qlonglong>(2147483648LL), "2147483648"},
      {"B", QVariant::fromValue<qlonglong>(9007199254740993LL), "9007199254740993"},
      {"B", QStringLiteral("9007199254740993"), "9007199254740993"},
      {"B", QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1), "-9223372036854775808"},
      {"N", QVariant(12.5), "12.50"},
      {"N", QStringLiteral("-0.05"), "-0.05"},
      {"N", QVariant(0.125), "0.13"},
      {"N", QVariant::fromValue<qlonglong>(7), "7.00"},
      {"N4", QStringLiteral("92233720368.5477"), "92233720368.5477"},
      {"D", QVariant(0.1), "0.1"},
      {"D", QStringLiteral("1e300"), "1e+300"},
      {"VC", QVariant(123), "123"},
      {"VC", Turkish, nullptr},
      {"CH", QStringLiteral("ab"), "ab"}, // CHAR loses its padding
      {"DT", QStringLiteral("2024-02-29"), "2024-02-29"},
      {"DT", QStringLiteral("29.02.2024"), "2024-02-29"},
      {"DT", QVariant(QDate(1899, 12, 30)), "1899-12-30"},
      {"DT", QVariant(45351.75), "2024-02-29"}, // TDateTime: the date part
      {"DT", QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59))), "2024-02-29"},
      {"TM", QStringLiteral("13:45:12.3456"), "13:45:12.3456"},
      {"TM", QVariant(0.5), "12:00:00.0000"},
      {"TM", QVariant(QTime(8, 30, 1, 250)), "08:30:01.2500"},
      {"TS", QStringLiteral("2024-02-29 13:45:12.3456"), "2024-02-29 13:45:12.3456"},
      {"TS", QVariant(45351.75), "2024-02-29 18:00:00.0000"},
      {"TS", QVariant(-1.25), "1899-12-29 06:00:00.0000"},
      {"TS", QVariant(QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5, 678))), "2000-01-02 03:04:05.6780"},
      {"BL", QVariant(true), "True"},
      {"BL", QStringLiteral("false"), "False"},
      {"MEMO", Turkish, nullptr},
      {"BIN", QByteArray("\x00\x01\xff", 3), "\x00\x01\xc3\xbf"}, // Latin-1 per byte
  };
  qint64 Id = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(C.Col) + " <- " + C.In.toString().toStdString());
    // A fresh key for each case, because the rows of earlier cases stay in the table.
    auto S = RoundTrip(++Id, QLatin1String(C.Col), C.In);
    // The length 4 is given for BIN because its text begins with a zero byte, where a C string
    // would end. The three bytes 00 01 FF are read as Latin-1; FF becomes one character that takes
    // the two bytes C3 BF in the UTF-8 literal, hence four.
    const QString Want = C.AsString ? QString::fromUtf8(C.AsString, C.Col == std::string("BIN") ? 4 : -1)
                                    : C.In.toString();
    EXPECT_EQ(S->AsString(0), Want);
  }
}

TEST_F(FbValuesTest, LargeIntegersStayExact) {
  // 2147483648 is the first value beyond a signed 32-bit integer. 9007199254740993 would turn into
  // 9007199254740992 in a double. Each value serves as the key and as the content of B, so
  // parameter and result are both tested twice.
  for (qint64 V : {2147483648LL, 9007199254740993LL, -9007199254740993LL}) {
    auto S = RoundTrip(V, QStringLiteral("B"), QVariant::fromValue<qlonglong>(V));
    EXPECT_EQ(S->AsInt64(0), V);
    // The variant's type matters as well as its value: a BIGINT must come as LongLong, not as a
    // double that merely prints alike.
    EXPECT_EQ(S->Value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(S->Value(0).toLongLong(), V);
    S->CloseCursor();
    // The key itself is 64-bit as well.
    auto K = Db->Prepare(QStringLiteral("SELECT ID FROM T WHERE ID = ?"));
    K->Execute({QVariant::fromValue<qlonglong>(V)});
    ASSERT_TRUE(K->Fetch());
    EXPECT_EQ(K->AsInt64(0), V);
  }
}

TEST_F(FbValuesTest, TypedGettersDecodeTheRow) {
  // The row is written with literals, so the engine parses the values and no parameter conversion
  // of the driver takes part. What the getters return then depends on reading alone.
  Exec(*Db, QStringLiteral(
      "INSERT INTO T (ID, S, I, N, N4, D, VC, DT, TM, TS, BL) VALUES "
      "(1, -7, 100000, -12.35, 2.5, 1.5, '17', '2024-02-29', '13:45:12.3456', "
      "'2024-02-29 13:45:12.3456', TRUE)"));
  auto S = Db->Prepare(QStringLiteral("SELECT S, I, N, N4, D, VC, DT, TM, TS, BL FROM T"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), -7);
  // A SMALLINT is widened to Int in Value(); no narrower variant type is handed out.
  EXPECT_EQ(S->Value(0).typeId(), QMetaType::Int);
  EXPECT_EQ(S->Value(1).toInt(), 100000);
  EXPECT_EQ(S->AsInt64(2), -12); // rounds half away from zero
  EXPECT_DOUBLE_EQ(S->AsDouble(2), -12.35);
  EXPECT_EQ(S->AsString(2), QStringLiteral("-12.35"));
  EXPECT_EQ(S->AsInt64(3), 3);
  EXPECT_EQ(S->AsString(3), QStringLiteral("2.5000"));
  EXPECT_DOUBLE_EQ(S->Value(3).toDouble(), 2.5);
  EXPECT_EQ(S->AsInt64(4), 2);
  // VC holds the text '17'; the numeric getters convert text and not just numeric columns.
  EXPECT_EQ(S->AsInt64(5), 17);
  EXPECT_DOUBLE_EQ(S->AsDouble(5), 17.0);
  EXPECT_EQ(S->Value(6).toDate(), QDate(2024, 2, 29));
  EXPECT_DOUBLE_EQ(S->AsDateTime(6), EncodeDate(2024, 2, 29));
  // The engine keeps 12.3456 seconds, but QTime holds whole milliseconds. The rest is cut off, so
  // 345 is expected and not the rounded 346.
  EXPECT_EQ(S->Value(7).toTime(), QTime(13, 45, 12, 345));
  EXPECT_EQ(S->Value(8).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 12, 345)));
  EXPECT_EQ(S->Value(9).typeId(), QMetaType::Bool);
  EXPECT_TRUE(S->Value(9).toBool());
  // A column index outside the row raises. So does a getter after Fetch has returned false: the
  // last row's values are not served again.
  EXPECT_THROW(S->AsInt64(99), EDatabaseError);
  EXPECT_FALSE(S->Fetch());
  EXPECT_THROW(S->AsInt64(0), EDatabaseError);
}

TEST_F(FbValuesTest, TimeStampsKeepATenthOfAMillisecond) {
  // 13:45:12.3456 as a TDateTime: written, read back and written again unchanged.
  const TDateTime V = EncodeDate(2024, 2, 29) + (13 * 3600 + 45 * 60 + 12.3456) / 86400.0;
  auto S = RoundTrip(1, QStringLiteral("TS"), V);
  EXPECT_EQ(S->AsString(0), QStringLiteral("2024-02-29 13:45:12.3456"));
  // The tolerance is half of the engine's step of 0.0001 seconds, expressed in days. A larger
  // error could round to a neighbouring step when the value is written again, which the second
  // round trip below checks.
  EXPECT_NEAR(S->AsDateTime(0), V, 0.00005 / 86400.0);
  const TDateTime Back = S->AsDateTime(0);
  S->CloseCursor();
  auto S2 = RoundTrip(2, QStringLiteral("TS"), Back);
  EXPECT_EQ(S2->AsString(0), QStringLiteral("2024-02-29 13:45:12.3456"));
  S2->CloseCursor();
  // The last step of the day. Rounding it up would give 24:00:00, which is no time of day.
  auto T = RoundTrip(3, QStringLiteral("TM"), (23 * 3600 + 59 * 60 + 59.9999) / 86400.0);
  EXPECT_EQ(T->AsString(0), QStringLiteral("23:59:59.9999"));
}

TEST_F(FbValuesTest, NullsInAndOut) {
  // The first parameter is the key, which cannot be NULL. The 14 others alternate between
  // Unassigned() and Null(), since both have to arrive in the table as NULL.
  QVector<QVariant> P{QVariant::fromValue<qlonglong>(1)};
  for (int I = 0; I < 14; ++I)
    P << (I % 2 ? Null() : Unassigned());
  Exec(*Db, QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), P);
  auto S = Db->Prepare(QStringLiteral("SELECT * FROM T"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  // Column 0 is the key and is skipped. For a NULL the getters raise nothing: text is empty and
  // numbers are 0, so IsNull or an invalid Value is what tells a NULL from a real 0 or an empty
  // text.
  for (int I = 1; I < S->Columns().size(); ++I) {
    SCOPED_TRACE(S->Columns()[I].Name.toStdString());
    EXPECT_TRUE(S->IsNull(I));
    EXPECT_FALSE(S->Value(I).isValid());
    EXPECT_EQ(S->AsString(I), QString());
    EXPECT_EQ(S->AsInt64(I), 0);
  }
  EXPECT_FALSE(S->IsNull(0));
  // "? IS NULL" parameters carry only their null flag.
  auto Q = Db->Prepare(QStringLiteral("SELECT COUNT(*) FROM T WHERE ? IS NULL OR ID = ?"));
  // With NULL the first condition holds for the one row, so the count is 1 although no ID is 5.
  // With "x" it is false and the key must match, so the count is 0. The same statement is executed
  // twice without closing its cursor in between.
  Q->Execute({Null(), 5});
  ASSERT_TRUE(Q->Fetch());
  EXPECT_EQ(Q->AsInt64(0), 1);
  Q->Execute({QStringLiteral("x"), 5});
  ASSERT_TRUE(Q->Fetch());
  EXPECT_EQ(Q->AsInt64(0), 0);
}

TEST_F(FbValuesTest, BlobsAndMemosOf100KB) {
  QString Memo;
  // Each line carries its own offset, so a piece lost, doubled or moved makes the texts differ.
  // The size exceeds the 64 KB limit of one blob segment, so the value has to travel in several
  // pieces.
  while (Memo.size() < 100 * 1024)
    Memo += Turkish + QStringLiteral(" satır %1\r\n").arg(Memo.size());
  QByteArray Bin;
  // The pattern runs through all byte values, zero included. I / 256 shifts it from one block of
  // 256 to the next: byte 0 is 0, while byte 256 is 1792 + 1, of which the low byte is 1. A block
  // read twice in a row would therefore show.
  for (int I = 0; I < 100 * 1024; ++I)
    Bin.append(char((I * 7 + I / 256) & 0xFF));
  Exec(*Db, QStringLiteral("INSERT INTO T (ID, MEMO, BIN) VALUES (1, ?, ?)"), {Memo, Bin});
  // A QByteArray into a text blob is taken as it stands (UTF-8 on this connection).
  Exec(*Db, QStringLiteral("INSERT INTO T (ID, MEMO, BIN) VALUES (2, ?, ?)"),
       {Memo.toUtf8(), QString::fromLatin1(Bin.left(1000))});
  // The lengths are computed by the engine from the stored blob, so they check what was written
  // independently of how the driver reads it back.
  auto S = Db->Prepare(QStringLiteral("SELECT MEMO, BIN, CHAR_LENGTH(MEMO), OCTET_LENGTH(MEMO) FROM T ORDER BY ID"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsString(0), Memo);
  EXPECT_EQ(S->Value(0).toString(), Memo);
  EXPECT_EQ(S->AsBytes(1), Bin);
  EXPECT_EQ(S->Value(1).toByteArray(), Bin);
  EXPECT_EQ(S->AsInt64(2), Memo.size());
  EXPECT_EQ(S->AsInt64(3), Memo.size()); // stored in WIN1254: one byte a character
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsString(0), Memo);
  // Text into a binary blob goes as UTF-8.
  EXPECT_EQ(S->AsBytes(1), QString::fromLatin1(Bin.left(1000)).toUtf8());
  EXPECT_FALSE(S->Fetch());
}

TEST_F(FbDriverTest, TurkishTextRoundTripsThroughAWin1254Database) {
  Exec(*Db, QStringLiteral("CREATE TABLE TR (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(30), KOD CHAR(20))"));
  Exec(*Db, QStringLiteral("INSERT INTO TR VALUES (1, ?, ?)"), {Turkish, Turkish});
  // Here the Turkish letters are part of the statement's text and not parameters, so the
  // conversion of the SQL itself is tested.
  Exec(*Db, QStringLiteral("INSERT INTO TR VALUES (2, 'İSTANBUL ığdır', 'ŞĞ')"));
  // The cast to OCTETS returns the stored bytes without converting them to the connection's
  // character set, so they can be compared with Qt's own windows-1254 encoder.
  auto R = Rows(*Db, QStringLiteral(
      "SELECT AD, KOD, CAST(AD AS VARCHAR(30) CHARACTER SET OCTETS), OCTET_LENGTH(AD) FROM TR ORDER BY ID"));
  ASSERT_EQ(R.size(), 2);
  EXPECT_EQ(R[0][0].toString(), Turkish);
  // KOD is a CHAR(20) and the text has 17 characters, so the three blanks of padding must be gone.
  EXPECT_EQ(R[0][1].toString(), Turkish);
  QStringEncoder Cp1254("windows-1254");
  EXPECT_EQ(R[0][2].toByteArray(), QByteArray(Cp1254.encode(Turkish)));
  EXPECT_EQ(R[0][3].toInt(), Turkish.size());
  EXPECT_EQ(R[1][0].toString(), QStringLiteral("İSTANBUL ığdır"));
  EXPECT_EQ(R[1][1].toString(), QStringLiteral("ŞĞ"));
  // The same through a connection in the database's own character set.
  TDbConnectParams P = ParamsFor(Path);
  // The same row read, and searched by a parameter, without a change of character set between
  // connection and column.
  P.CharacterSet = QStringLiteral("WIN1254");
  auto C = CreateDbConnection(QStringLiteral("IB"));
  C->Open(P);
  auto R2 = Rows(*C, QStringLiteral("SELECT AD FROM TR WHERE AD = ? ORDER BY ID"), {Turkish});
  ASSERT_EQ(R2.size(), 1);
  EXPECT_EQ(R2[0][0].toString(), Turkish);
}

// Through a connection in the database's code page, a text the code page lacks is written
// as the column holds it, as a parameter, in a statement's text and in a text blob: a
// Cyrillic name in Latin letters, a check mark as "?" (a parameter was refused by the
// engine, "Cannot transliterate character between character sets"; a literal was stored
// with the converter's substitute byte).
TEST_F(FbDriverTest, ACodePageConnectionWritesWhatTheCodePageLacksAsItsColumnHoldsIt) {
  Exec(*Db, QStringLiteral("CREATE TABLE YABANCI (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(30), NOTU BLOB SUB_TYPE TEXT)"));
  TDbConnectParams P = ParamsFor(Path);
  P.CharacterSet = QStringLiteral("WIN1254");
  auto C = CreateDbConnection(QStringLiteral("IB"));
  C->Open(P);
  // One text with all three kinds of character: a sign with no equivalent, Cyrillic letters that
  // can be written in Latin ones, and Turkish letters that the code page has and that must stay as
  // they are.
  const QString Ad = QStringLiteral("✓ Иван Şükrü");
  Exec(*C, QStringLiteral("INSERT INTO YABANCI (ID, AD, NOTU) VALUES (1, ?, ?)"), {Ad, Ad});
  // The name is put into the statement's text on purpose, to take the road of a literal; the row
  // above took that of a parameter.
  Exec(*C, QStringLiteral("INSERT INTO YABANCI (ID, AD) VALUES (2, '") + Ad + QStringLiteral("')"));
  // Read through Db, which is not in the code page, so the result shows what the table holds and
  // not something the writing connection converted back.
  auto R = Rows(*Db, QStringLiteral("SELECT AD, NOTU FROM YABANCI ORDER BY ID"));
  ASSERT_EQ(R.size(), 2);
  EXPECT_EQ(R[0][0].toString(), QStringLiteral("? Ivan Şükrü"));
  EXPECT_EQ(R[0][1].toString(), QStringLiteral("? Ivan Şükrü"));
  EXPECT_EQ(R[1][0].toString(), QStringLiteral("? Ivan Şükrü"));
  // A search by the same text finds it.
  EXPECT_EQ(Rows(*C, QStringLiteral("SELECT ID FROM YABANCI WHERE AD = ? ORDER BY ID"), {Ad}).size(), 2u);
}

TEST_F(FbDriverTest, AutocommitAndExplicitTransactionsSeenFromASecondConnection) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(10))"));
  // A second attachment to the same file sees what has been committed and nothing else, so its
  // counts tell whether a commit took place.
  auto Other = Connect(Path);

  // Outside a transaction every statement commits at once.
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1, 'a')"));
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);

  Db->StartTransaction();
  EXPECT_TRUE(Db->InTransaction());
  // Transactions do not nest. The second start raises and leaves the first one running, and the
  // insert that follows still belongs to it.
  EXPECT_THROW(Db->StartTransaction(), EDatabaseError);
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2, 'b')"));
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 2);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);
  Db->Rollback(false);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 1);

  Db->StartTransaction();
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (3, 'c')"));
  // With true the work is committed and visible to others, but the transaction goes on, so no new
  // StartTransaction is needed. With false the transaction ends.
  Db->Commit(true);
  EXPECT_TRUE(Db->InTransaction());
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 2);
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (4, 'd')"));
  // Takes back row 4 alone: row 3 was made permanent by the retaining commit before it. The final
  // commit therefore has nothing to add, and the other connection still counts two rows, 1 and 3.
  Db->Rollback(true);
  EXPECT_TRUE(Db->InTransaction());
  Db->Commit(false);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 2);

  // Closing a connection rolls its transaction back.
  Db->StartTransaction();
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (5, 'e')"));
  // Row 5 was not committed, so the count below must stay at 2.
  Db->Close();
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 2);
  Db->Commit(false); // nothing to commit: no error
}

// "ReadOnly=1": every transaction of the connection reads only; the engine refuses changes
// and definitions, a query still answers.
TEST_F(FbDriverTest, AReadOnlyConnectionChangesNothing) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  TDbConnectParams P = ParamsFor(Path);
  // Set before Open, because the parameters are handed over there.
  P.Extra << QStringLiteral("ReadOnly=1");
  auto R = CreateDbConnection(QStringLiteral("IB"));
  R->Open(P);
  EXPECT_EQ(Count(*R, QStringLiteral("K")), 1);
  for (const char *Sql : {"INSERT INTO K VALUES (2)", "DELETE FROM K", "DROP TABLE K"}) {
    EXPECT_THROW(Exec(*R, QString::fromLatin1(Sql)), EDatabaseError) << Sql;
    // Should a refused statement leave a transaction open, it is ended here, so that the next
    // statement starts from the same state.
    if (R->InTransaction())
      R->Rollback(false);
  }
  // The same within an explicit transaction: it can be started, but the change in it is refused.
  R->StartTransaction();
  EXPECT_THROW(Exec(*R, QStringLiteral("INSERT INTO K VALUES (3)")), EDatabaseError);
  R->Rollback(false);
  R.reset();
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 1);
}

TEST_F(FbDriverTest, CommitRetainingKeepsTheCursorOpen) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  for (int I = 1; I <= 50; ++I)
    Exec(*Db, QStringLiteral("INSERT INTO K VALUES (?)"), {I});
  auto Other = Connect(Path);
  Db->StartTransaction();
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K ORDER BY ID"));
  S->Execute({});
  // Reads ten of the fifty rows, so the cursor is in the middle of its result when the transaction
  // is committed.
  for (int I = 1; I <= 10; ++I) {
    ASSERT_TRUE(S->Fetch());
    EXPECT_EQ(S->AsInt64(0), I);
  }
  Exec(*Db, QStringLiteral("DELETE FROM K WHERE ID = 50"));
  Db->Commit(true);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 49);
  int N = 10;
  while (S->Fetch())
    EXPECT_EQ(S->AsInt64(0), ++N);
  // Row 50 was deleted while the cursor was open. The test accepts both outcomes, that the cursor
  // still returns it or that it does not, so N may end at 49 or 50; the numbers up to there must
  // come without a gap.
  EXPECT_GE(N, 49);
  // A full commit closes the cursors of its transaction.
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  Db->Commit(false);
  // Fetching from a cursor that a full commit has closed returns false, as at the end of the rows,
  // and raises nothing.
  EXPECT_FALSE(S->Fetch());
}

TEST_F(FbDriverTest, CursorOutsideATransactionCommitsWhenItCloses) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  Exec(*Db, QStringLiteral("CREATE SEQUENCE G"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2)"));
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K ORDER BY ID"));
  // No transaction was started, so this cursor runs in one of the driver's own, which has to last
  // until the cursor is closed.
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  // Other statements run while the cursor is open.
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (3)"));
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), 2);
  S->CloseCursor();
  // A closed cursor has no more rows. The prepared statement remains usable, and executing it
  // again finds all three rows, including the one inserted meanwhile.
  EXPECT_FALSE(S->Fetch());
  S->Execute({});
  int N = 0;
  while (S->Fetch())
    ++N;
  EXPECT_EQ(N, 3);
}

TEST_F(FbDriverTest, RowsAffectedAndSingleRowResults) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(10), M BLOB SUB_TYPE TEXT)"));
  Exec(*Db, QStringLiteral("CREATE SEQUENCE G"));
  // INSERT with RETURNING gives its one row as a result that is fetched like a query's. The
  // sequence starts at 1, so the keys returned are equal to the loop's counter.
  auto Ins = Db->Prepare(QStringLiteral("INSERT INTO K (ID, AD, M) VALUES (NEXT VALUE FOR G, ?, ?) RETURNING ID, M"));
  for (int I = 1; I <= 3; ++I) {
    Ins->Execute({QStringLiteral("x"), Turkish});
    EXPECT_EQ(Ins->RowsAffected(), 1);
    ASSERT_TRUE(Ins->Fetch());
    EXPECT_EQ(Ins->AsInt64(0), I);
    EXPECT_EQ(Ins->AsString(1), Turkish); // read before its transaction ended
    EXPECT_FALSE(Ins->Fetch());
  }
  auto Up = Db->Prepare(QStringLiteral("UPDATE K SET AD = ? WHERE ID >= ?"));
  Up->Execute({QStringLiteral("y"), 2});
  // Rows 2 and 3 match the condition. A statement without a result has no columns, and Fetch on it
  // returns false.
  EXPECT_EQ(Up->RowsAffected(), 2);
  EXPECT_TRUE(Up->Columns().isEmpty());
  EXPECT_FALSE(Up->Fetch());

  Exec(*Db, QStringLiteral(
      "CREATE PROCEDURE P (A INTEGER) RETURNS (B BIGINT, C VARCHAR(10)) AS "
      "BEGIN B = A * 2; C = 'ş'; END"));
  // The output parameters of the procedure come as the columns of a single row: 21 * 2 gives 42,
  // then the text.
  auto P = Db->Prepare(QStringLiteral("EXECUTE PROCEDURE P(?)"));
  P->Execute({21});
  ASSERT_TRUE(P->Fetch());
  EXPECT_EQ(P->AsInt64(0), 42);
  EXPECT_EQ(P->AsString(1), QStringLiteral("ş"));
  EXPECT_FALSE(P->Fetch());
}

TEST_F(FbDriverTest, EngineErrorsCarryCodeAndText) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(3))"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1, 'a')"));
  // The key 1 exists already, so the insert must fail in the engine. The checks cover the numeric
  // code, the SQL code, the text with the table's name and that the connection is not reported as
  // lost.
  try {
    Exec(*Db, QStringLiteral("INSERT INTO K VALUES (?, ?)"), {1, QStringLiteral("b")});
    FAIL() << "duplicate key accepted";
  } catch (const EDbEngineError &E) {
    EXPECT_EQ(E.ErrorCode, 335544665); // isc_unique_key_violation
    EXPECT_EQ(E.SqlCode, -803);
    EXPECT_TRUE(E.Message.contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")))
        << E.Message.toStdString();
    EXPECT_TRUE(E.Message.contains(QStringLiteral("\"K\""))) << E.Message.toStdString();
    EXPECT_FALSE(E.ConnectionLost);
  }
  try {
    Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2, ?)"), {QStringLiteral("abcd")});
    FAIL() << "truncated";
  } catch (const EDbEngineError &E) {
    EXPECT_EQ(E.ErrorCode, 335544569); // isc_dsql_error, then the arithmetic exception
    EXPECT_LT(E.SqlCode, 0);
    EXPECT_TRUE(E.Message.contains(QStringLiteral("truncation"))) << E.Message.toStdString();
  }
  try {
    // A syntax error is raised by Prepare already; nothing has to be executed.
    Db->Prepare(QStringLiteral("SELEC * FROM K"));
    FAIL();
  } catch (const EDbEngineError &E) {
    EXPECT_EQ(E.SqlCode, -104);
    EXPECT_TRUE(E.Message.contains(QStringLiteral("SELEC"))) << E.Message.toStdString();
  }
  // One value for two parameters raises. In the next statement the number of values is right, but
  // "abc" cannot become the integer ID needs.
  EXPECT_THROW(Exec(*Db, QStringLiteral("INSERT INTO K VALUES (?, ?)"), {3}), EDatabaseError);
  EXPECT_THROW(Exec(*Db, QStringLiteral("INSERT INTO K VALUES (?, 'x')"), {QStringLiteral("abc")}),
               EDbEngineError);
  // The connection and an explicit transaction stay usable after errors.
  Db->StartTransaction();
  // The duplicate key undoes this statement alone. The transaction goes on, row 4 is committed,
  // and with row 1 from the start the count is 2.
  EXPECT_THROW(Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1, 'c')")), EDbEngineError);
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (4, 'd')"));
  Db->Commit(false);
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 2);
}

// The known causes of engine errors come as a Turkish sentence above the engine's text.
TEST_F(FbDriverTest, KnownCausesOfEngineErrorsAreNamedInTurkish) {
  const QString Cause = QStringLiteral("Veritabanı dosyası bozuk.");
  // A file that is no database, and a database cut short (as a copy that stopped).
  QFile Own(Path);
  ASSERT_TRUE(Own.open(QIODevice::ReadOnly));
  // A copy of a real database. Its first half still has the header, so that case looks like a
  // database whose later pages are gone, unlike the random bytes.
  const QByteArray Bytes = Own.readAll();
  // Cause is the Turkish sentence the message must begin with, and Detail a piece of the engine's
  // own text that must still follow it.
  struct TCase {
    const char *Name;
    QByteArray Content;
    const char *Cause, *Detail;
  } Cases[] = {{"random bytes", QByteArray(64 * 1024, char(0x33)), "Dosya geçerli bir veritabanı değil.",
                "is not a valid database"},
               {"cut short", Bytes.left(Bytes.size() / 2),
                "Veritabanı dosyası eksik ya da bozuk: dosya, olması gerekenden kısa.", "less than expected"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString NoDb = Testing::Home() + QStringLiteral("bozuk.fdb");
    // The cases share one file name, so the old content is truncated. The file is closed before
    // the engine opens it; otherwise bytes could still sit in Qt's buffer.
    QFile F(NoDb);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(C.Content);
    F.close();
    try {
      Connect(NoDb);
      FAIL() << "a file of no database opened";
    } catch (const EDbEngineError &E) {
      EXPECT_TRUE(E.Message.startsWith(QString::fromUtf8(C.Cause) + QStringLiteral("\r\n"))) << E.Message.toStdString();
      EXPECT_TRUE(E.Message.contains(QLatin1String(C.Detail))) << E.Message.toStdString();
    }
  }
  // A database one of whose data pages is broken: it opens, reading the table fails.
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(60))"));
  // A distinctive text stored in the single row of K. It is handed to DamageDatabasePage to tell
  // which page of the file to break.
  const QByteArray Marker = QByteArrayLiteral("BOZUK-SAYFA-7f3a9c2e41d8b6057e19a4c3d2f0b8e6");
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1, ?)"), {QString::fromLatin1(Marker)});
  // The connection is freed before the file is changed, so that its pages are written out and none
  // is served from a cache afterwards. The new connection has to read the broken page from the
  // file.
  Db.reset();
  ASSERT_TRUE(Testing::DamageDatabasePage(Path, Marker));
  Db = Connect(Path);
  try {
    Count(*Db, QStringLiteral("K"));
    FAIL() << "a broken page was read";
  } catch (const EDbEngineError &E) {
    EXPECT_TRUE(E.Message.startsWith(Cause + QStringLiteral("\r\n"))) << E.Message.toStdString();
    // More than ten characters beyond the cause: the line break takes two of them, so some text of
    // the engine must follow.
    EXPECT_GT(E.Message.size(), Cause.size() + 10) << "the engine's text is kept";
  }
}

TEST_F(FbDriverTest, OtherAttachmentsAreCountedAndAFileOfNoDatabaseHasNone) {
  // Db is open: one other attachment.
  EXPECT_EQ(FirebirdOtherAttachments(Path, QString(), User, Password), 1);
  // The function does not count the attachment it makes itself: with Db alone the answer is 1,
  // with Second it is 2, and with both freed it is 0.
  auto Second = Connect(Path);
  EXPECT_EQ(FirebirdOtherAttachments(Path, QString(), User, Password), 2);
  Second.reset();
  Db.reset();
  EXPECT_EQ(FirebirdOtherAttachments(Path, QString(), User, Password), 0);
  QFile Whole(Path);
  // Read after both connections are gone, so the copy is that of a database at rest.
  ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
  const QByteArray Bytes = Whole.readAll();
  struct TCase {
    const char *Name;
    QByteArray Content;
  } Cases[] = {{"zero bytes", QByteArray()},
               {"cut short", Bytes.left(Bytes.size() / 2)},
               {"random bytes", QByteArray(70000, char(0x6B))}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString P = Testing::Home() + QStringLiteral("bozuk.fdb");
    QFile F(P);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(C.Content);
    F.close();
    // -1 says that the file is no usable database, which differs from 0 for a whole database
    // nobody has open. A missing file gives neither: it raises.
    EXPECT_EQ(FirebirdOtherAttachments(P, QString(), User, Password), -1);
  }
  EXPECT_THROW(FirebirdOtherAttachments(Testing::Home() + QStringLiteral("yok.fdb"), QString(), User, Password),
               EDbEngineError);
}

// A full disk reaches the user as the engine reports it: an input/output error whose
// system error, after the texts of the operation and the file, is the cause. (The
// embedded engine itself keeps trying to write its pages after such an error, so the
// status is built here.)
TEST(FbDriverDiskFull, TheSystemErrorBeneathAnIOErrorNamesTheCause) {
  // An empty Cause stands for a system error without a Turkish sentence; the message must then be
  // the engine's text and nothing else.
  struct TCase {
    int Errno;
    const char *Cause;
  } Cases[] = {{ENOSPC, "Diskte yer kalmadı; dosya yazılamadı."},
               {EFBIG, "Dosya, izin verilen en büyük boyuta ulaştı; dosya yazılamadı."},
               {EACCES, ""}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Errno);
    FbQuietStatus St;
    // A status vector is a list of tags, each followed by its value. The first code is the I/O
    // error, and the two strings after it fill in its text with the operation and the file. The
    // second code tells that writing failed, the system's error number follows, and isc_arg_end
    // closes the list. Strings are passed as pointers cast to integers.
    const intptr_t V[] = {isc_arg_gds, isc_io_error, isc_arg_string, intptr_t("write"), isc_arg_string,
                          intptr_t("/veri/MISAFIRA.FDB"), isc_arg_gds, isc_io_write_err, isc_arg_unix, C.Errno,
                          isc_arg_end};
    St.W()->setErrors(V);
    try {
      FbRaise(St.W());
    } catch (const EDbEngineError &E) {
      const QString Detail = FbStatusText(St.W());
      EXPECT_TRUE(Detail.contains(QString::fromLocal8Bit(strerror(C.Errno)))) << Detail.toStdString();
      const QString Cause = QString::fromUtf8(C.Cause);
      // With a cause the message is the cause, a line break and the engine's text. For EACCES
      // there is none, and no empty first line may appear.
      EXPECT_EQ(E.Message, Cause.isEmpty() ? Detail : Cause + QStringLiteral("\r\n") + Detail);
      EXPECT_EQ(E.ErrorCode, isc_io_error);
    }
  }
}

// The errors a restore of the services ends in, as the engine gives them for bad backups
// (random bytes, a file cut short, a block overwritten, a database file, a backup of an
// unknown version) and a full disk: each has its Turkish cause above the engine's text.
TEST(FbDriverCauses, EveryErrorOfARestoreOfABadBackupHasItsTurkishCause) {
  // Ends the status of every case. Where no other gbak code stands before it, the general sentence
  // Tamamlanamadi is expected; a more telling code wins over it.
  constexpr intptr_t Exit = 336330835; // "Exiting before completion due to errors"
  const QString Yedegi = QStringLiteral("Dosya bir veritabanı yedeği değil.");
  const QString Kesik = QStringLiteral("Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı.");
  const QString Bozuk = QStringLiteral("Yedek dosyası bozuk: içindeki kayıtlar okunamadı.");
  const QString Tamamlanamadi =
      QStringLiteral("Yedekleme ya da geri yükleme tamamlanamadı: yedek dosyası ya da veritabanı bozuk.");
  // Codes are the errors in the order the engine stacks them, and Cause is the one sentence
  // expected for the whole stack.
  const struct {
    const char *Name;
    std::vector<intptr_t> Codes; // isc_arg_gds codes in order (then the exit)
    QString Cause;
  } Cases[] = {
      {"random bytes, a database file, a text, zero bytes", {isc_gbak_missing_bkup_desc}, Yedegi},
      {"an unknown backup version", {isc_gbak_inv_bkup_ver}, Yedegi},
      {"a newer backup version", {isc_gbak_inv_bkup_ver2},
       QStringLiteral("Yedek dosyası, bu programın veritabanı sunucusunun okuyamadığı bir sürümde.")},
      {"random bytes read as a text", {isc_gbak_string_trunc}, Bozuk},
      {"cut short", {isc_gbak_read_error}, Kesik},
      {"cut short at a record", {isc_gbak_unexp_eof}, Kesik},
      {"a record of no known kind", {isc_gbak_unk_rec_type}, Bozuk},
      {"a record without its length", {isc_gbak_rec_len_exp}, Bozuk},
      {"a data attribute missing", {isc_gbak_exp_data_type}, Bozuk},
      {"an XDR length missing", {isc_gbak_xdr_len_expected}, Bozuk},
      {"the database description missing", {isc_gbak_no_db_desc}, Bozuk},
      {"a blob's column missing", {isc_gbak_blob_col_missing}, Bozuk},
      {"a malformed name", {isc_gbak_invalid_metadata, isc_malformed_string}, Bozuk},
      {"a record the database refuses", {isc_not_valid, isc_gbak_cant_rest_record}, Bozuk},
      {"a column gone from a table", {isc_field_disappeared, isc_gbak_send_failed}, Bozuk},
      {"a constraint of no known kind", {isc_integ_fail, isc_invld_cnstrnt_type}, Tamamlanamadi},
      {"a page of no database's size", {isc_io_error, isc_io_read_err}, Tamamlanamadi},
      {"a full disk", {isc_gbak_disk_space_ex}, QStringLiteral("Diskte yer kalmadı; dosya yazılamadı.")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each code needs its own isc_arg_gds tag. "cut short" becomes isc_arg_gds,
    // isc_gbak_read_error, isc_arg_gds, Exit, isc_arg_end.
    std::vector<intptr_t> V;
    for (intptr_t Code : C.Codes)
      V.insert(V.end(), {isc_arg_gds, Code});
    V.insert(V.end(), {isc_arg_gds, Exit, isc_arg_end});
    FbQuietStatus St;
    St.W()->setErrors(V.data());
    // The cause is checked three ways: as computed from the status, as a field of the exception,
    // and as the first line of its message.
    EXPECT_EQ(FbKnownCause(St.W()), C.Cause);
    try {
      FbRaise(St.W());
    } catch (const EDbEngineError &E) {
      EXPECT_EQ(E.Cause, C.Cause);
      EXPECT_EQ(E.Message, C.Cause + QStringLiteral("\r\n") + FbStatusText(St.W()));
    }
  }
  // The same engine errors outside a backup or a restore say nothing of backups.
  for (intptr_t Code : {isc_not_valid, isc_integ_fail, isc_field_disappeared}) {
    SCOPED_TRACE(Code);
    const intptr_t V[] = {isc_arg_gds, Code, isc_arg_end};
    FbQuietStatus St;
    St.W()->setErrors(V);
    EXPECT_EQ(FbKnownCause(St.W()), QString());
  }
}

TEST_F(FbDriverTest, PrimaryKeyFieldsInKeyOrder) {
  // The columns are declared as TARIH, ODA_NO but the key as ODA_NO, TARIH. The result must follow
  // the key, since the table's order would give the two the other way round.
  Exec(*Db, QStringLiteral("CREATE TABLE ODA_FIYAT (TARIH DATE NOT NULL, ODA_NO VARCHAR(5) NOT NULL, "
                           "FIYAT NUMERIC(15,2), CONSTRAINT PK_ODA_FIYAT PRIMARY KEY (ODA_NO, TARIH))"));
  Exec(*Db, QStringLiteral("CREATE TABLE \"karisik\" (\"id\" INTEGER NOT NULL PRIMARY KEY)"));
  Exec(*Db, QStringLiteral("CREATE TABLE NOKEY (A INTEGER)"));
  // An unquoted name is taken in upper case, as the engine does, so oda_fiyat finds ODA_FIYAT. A
  // quoted one is looked up exactly as written, without its quotes. A table without a key gives an
  // empty list, and so does a name that no table has, even one with quote characters in it.
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("oda_fiyat")),
            QStringList({QStringLiteral("ODA_NO"), QStringLiteral("TARIH")}));
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("\"karisik\"")), QStringList{QStringLiteral("id")});
  EXPECT_TRUE(Db->PrimaryKeyFields(QStringLiteral("NOKEY")).isEmpty());
  EXPECT_TRUE(Db->PrimaryKeyFields(QStringLiteral("X' OR '1'='1")).isEmpty());
}

TEST_F(FbDriverTest, StatementsOutliveTheirConnectionSafely) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  // Here the connection is closed but its object lives on, unlike the test that frees it. Execute
  // on the old statement raises, Fetch returns false, and the statement can be freed before the
  // same object is opened again.
  Db->Close();
  EXPECT_FALSE(Db->Connected());
  EXPECT_THROW(S->Execute({}), EDatabaseError);
  EXPECT_FALSE(S->Fetch());
  S.reset();
  Db->Open(ParamsFor(Path));
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 1);
}

TEST_F(FbDriverTest, TwoConnectionsShareTheEmbeddedFile) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  auto Other = Connect(Path);
  // Both transactions are open at the same time and write to the same table. The keys differ, so
  // neither stands in the way of the other.
  Db->StartTransaction();
  Other->StartTransaction();
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  Exec(*Other, QStringLiteral("INSERT INTO K VALUES (2)"));
  Db->Commit(false);
  Other->Commit(false);
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 2);
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 2);
}

TEST_F(FbDriverTest, AKilledAttachmentReportsTheLostConnection) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  // The engine's number of this attachment. Deleting the row with that number from
  // MON$ATTACHMENTS, which Other does below, makes the engine end the attachment.
  auto Id = Rows(*Db, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))[0][0];
  // Prepared before the attachment is killed, so the loss is met by a statement already in use and
  // not by Prepare.
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K"));
  Db->StartTransaction();
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2)"));
  auto Other = Connect(Path);
  Exec(*Other, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {Id});
  try {
    // The loss may show at the execution or at a later fetch, so both stand in the try block.
    S->Execute({});
    while (S->Fetch()) {
    }
    FAIL() << "the killed attachment still answers";
  } catch (const EDbEngineError &E) {
    EXPECT_TRUE(E.ConnectionLost) << E.Message.toStdString();
    EXPECT_FALSE(E.Message.isEmpty());
  }
  // The driver must notice the loss by itself: nobody has called Close, yet the connection reports
  // neither a link nor a transaction. The later Close on the lost connection must not raise.
  EXPECT_FALSE(Db->Connected());
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_THROW(S->Execute({}), EDatabaseError);
  EXPECT_THROW(Db->Prepare(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), EDatabaseError);
  S.reset();
  Db->Close();
  // What was committed stays; the open transaction's row is gone.
  EXPECT_EQ(Count(*Other, QStringLiteral("K")), 1);
}

} // namespace

namespace {

// Commits across two databases. A database is made to refuse a connection's commits in the
// engine itself: its ON TRANSACTION COMMIT trigger raises while a marker row names that
// connection (set and cleared by another one).
class FbTwoDatabasesTest : public FbDriverTest {
protected:
  // The trigger is created last because its body names the table and the exception made before it.
  // Both databases get the same objects, so either can play the one that refuses.
  void SetUp() override {
    FbDriverTest::SetUp();
    SecondPath = Testing::Home() + QStringLiteral("second.fdb");
    CreateFirebirdDatabase(SecondPath, QString(), User, Password);
    Second = Connect(SecondPath);
    for (IDbConnection *C : {Db.get(), Second.get()})
      for (const char *Sql : {
               "CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)",
               "CREATE TABLE COMMIT_REFUSAL (VICTIM BIGINT)",
               "CREATE EXCEPTION COMMIT_REFUSED 'commit refused'",
               "CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
               "IF (EXISTS (SELECT 1 FROM COMMIT_REFUSAL WHERE VICTIM = CURRENT_CONNECTION)) "
               "THEN EXCEPTION COMMIT_REFUSED; END",
           })
        Exec(*C, QString::fromUtf8(Sql));
    // Watch[0] looks at the first database and Watch[1] at the second. They also set the refusal
    // marker; it names the victim's connection, so their own commits pass the trigger.
    Watch[0] = Connect(Path);
    Watch[1] = Connect(SecondPath);
  }
  void TearDown() override {
    Watch[0].reset();
    Watch[1].reset();
    Second.reset();
    FbDriverTest::TearDown();
  }
  // Row ID of K in both databases, each in its connection's explicit transaction.
  void InsertInBoth(int AId) {
    for (IDbConnection *C : {Db.get(), Second.get()}) {
      // After a retaining rollback the transaction is still open, and starting another would
      // raise.
      if (!C->InTransaction())
        C->StartTransaction();
      Exec(*C, QStringLiteral("INSERT INTO K VALUES (?)"), {AId});
    }
  }
  // How often row ID is in database I, seen through an independent connection.
  qint64 Stored(int I, int AId) { return Count(*Watch[I], QStringLiteral("K WHERE ID = %1").arg(AId)); }

  QString SecondPath;
  std::unique_ptr<IDbConnection> Second;
  std::unique_ptr<IDbConnection> Watch[2];
};

TEST_F(FbTwoDatabasesTest, CommitTogetherCommitsInBothDatabasesOrInNeither) {
  struct TCase {
    // Also the index into Watch, so the marker is written to the database that is to refuse.
    int Refusing; // database whose engine refuses the commit, -1 none
    bool Retaining;
  };
  const TCase Cases[] = {{-1, false}, {-1, true}, {0, false}, {1, false}, {1, true}};
  int Id = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << "refusing " << C.Refusing << " retaining " << C.Retaining);
    // The rows of earlier cases remain committed, so each case needs a key of its own.
    ++Id;
    InsertInBoth(Id);
    if (C.Refusing < 0) {
      CommitTogether({Db.get(), Second.get()}, C.Retaining);
      EXPECT_EQ(Stored(0, Id), 1);
      EXPECT_EQ(Stored(1, Id), 1);
      EXPECT_EQ(Db->InTransaction(), C.Retaining);
      EXPECT_EQ(Second->InTransaction(), C.Retaining);
      // Ends the transactions that a retaining commit left open. In the case without retaining
      // there is none any more, and the rollback then does nothing.
      Db->Rollback(false);
      Second->Rollback(false);
      continue;
    }
    IDbConnection *Victim = C.Refusing == 0 ? Db.get() : Second.get();
    Exec(*Watch[C.Refusing], QStringLiteral("INSERT INTO COMMIT_REFUSAL VALUES (?)"),
         {Rows(*Victim, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))[0][0]});
    // The two handlers tell the outcomes apart. In doubt would mean that one database had
    // committed and the other had not; a refusal has to come as a plain engine error instead, with
    // both still uncommitted.
    try {
      CommitTogether({Db.get(), Second.get()}, C.Retaining);
      FAIL() << "committed although a database refused";
    } catch (const EDbCommitInDoubt &E) {
      FAIL() << "in doubt: " << E.Message.toStdString();
    } catch (const EDbEngineError &E) {
      EXPECT_TRUE(E.Message.contains(QLatin1String("commit refused"))) << E.Message.toStdString();
      EXPECT_FALSE(E.ConnectionLost);
    }
    // Nothing is committed; both transactions (the first one prepared when the second
    // refused) are still there to be rolled back.
    EXPECT_TRUE(Db->InTransaction());
    EXPECT_TRUE(Second->InTransaction());
    EXPECT_EQ(Stored(0, Id), 0);
    EXPECT_EQ(Stored(1, Id), 0);
    // With true the transactions stay open after the rollback, with false they end. InsertInBoth
    // copes with either, and the same key can be inserted again because nothing was stored.
    Db->Rollback(C.Retaining);
    Second->Rollback(C.Retaining);
    EXPECT_EQ(Stored(0, Id), 0);
    EXPECT_EQ(Stored(1, Id), 0);
    // Once the cause is gone the same work commits, each row once.
    Exec(*Watch[C.Refusing], QStringLiteral("DELETE FROM COMMIT_REFUSAL"));
    InsertInBoth(Id);
    CommitTogether({Db.get(), Second.get()}, false);
    EXPECT_EQ(Stored(0, Id), 1);
    EXPECT_EQ(Stored(1, Id), 1);
  }
}

TEST_F(FbTwoDatabasesTest, CommitTogetherOfOneTransactionIsAPlainCommit) {
  // A connection without a transaction, a repeated one and none at all are left out.
  CommitTogether({}, false);
  // A null pointer and a connection without a transaction are skipped, so this call has nothing to
  // commit and must not raise.
  CommitTogether({nullptr, Second.get()}, false);
  Db->StartTransaction();
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  // Db is named twice and Second has no transaction, so one transaction is left. It is committed
  // once and, because of true, stays open.
  CommitTogether({Db.get(), Second.get(), Db.get()}, true);
  EXPECT_EQ(Stored(0, 1), 1);
  EXPECT_TRUE(Db->InTransaction());
  EXPECT_FALSE(Second->InTransaction());
  // Prepared and then committed by hand: the cursor of a retained transaction goes on.
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2)"));
  auto S = Db->Prepare(QStringLiteral("SELECT ID FROM K ORDER BY ID"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  // The first half of a commit in two steps: the transaction is prepared here and finished by
  // Commit below. The cursor opened before it must survive both, so the next fetch gives row 2.
  Db->PrepareCommit();
  Db->PrepareCommit(); // once prepared, again is nothing
  Db->Commit(true);
  EXPECT_EQ(Stored(0, 2), 1);
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), 2);
  S->CloseCursor();
  Db->Commit(false);
  Db->PrepareCommit(); // without a transaction: nothing
}

// The attachment of database Victim is killed (from an independent connection) just
// before it prepares or before it commits.
TEST(FbTwoDatabasesLost, ALostConnectionIsAFailureNeverASuccess) {
  // AfterPrepare chooses the moment of the loss: false is before the victim prepares, true is
  // after both have prepared and before the victim commits.
  struct TCase {
    int Victim;
    bool AfterPrepare;
  };
  const TCase Cases[] = {{0, false}, {1, false}, {0, true}, {1, true}};
  int N = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << "victim " << C.Victim << " after prepare " << C.AfterPrepare);
    QString Paths[2];
    std::unique_ptr<IDbConnection> Watch[2];
    Testing::THookedDbConnection *Hooked[2];
    std::unique_ptr<IDbConnection> Cons[2];
    for (int I = 0; I < 2; ++I) {
      // N grows with every file and not just with every case, giving lost1-0, lost2-1, lost3-0 and
      // so on. No name repeats, which matters because an existing file is not overwritten.
      Paths[I] = Testing::Home() + QStringLiteral("lost%1-%2.fdb").arg(++N).arg(I);
      CreateFirebirdDatabase(Paths[I], QString(), User, Password);
      // The wrapper runs a function of the test just before it prepares or commits. Its raw
      // pointer is kept in Hooked before ownership moves to Cons, and it is valid as long as Cons
      // holds the object.
      auto H = std::make_unique<Testing::THookedDbConnection>(Connect(Paths[I]));
      Hooked[I] = H.get();
      Cons[I] = std::move(H);
      Exec(*Cons[I], QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
      Watch[I] = Connect(Paths[I]);
    }
    // Asked now, while the connection is alive; Kill captures the number by value and uses it
    // later, in the middle of CommitTogether.
    const QVariant Id = Rows(*Cons[C.Victim], QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))[0][0];
    IDbConnection *Killer = Watch[C.Victim].get();
    const auto Kill = [Killer, Id] {
      Exec(*Killer, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {Id});
    };
    (C.AfterPrepare ? Hooked[C.Victim]->BeforeCommit : Hooked[C.Victim]->BeforePrepareCommit) = Kill;
    for (auto &Con : Cons) {
      Con->StartTransaction();
      Exec(*Con, QStringLiteral("INSERT INTO K VALUES (7)"));
    }
    const int Other = 1 - C.Victim;
    try {
      CommitTogether({Cons[0].get(), Cons[1].get()}, true);
      FAIL() << "a lost connection was taken for a commit";
    } catch (const EDbCommitInDoubt &E) {
      // Both had prepared: the other database committed, the victim's part waits.
      EXPECT_TRUE(C.AfterPrepare) << E.Message.toStdString();
      // Failed holds positions in the list given to CommitTogether, so the victim's index is
      // expected and nothing else.
      EXPECT_EQ(E.Failed, QVector<int>{C.Victim});
      EXPECT_TRUE(E.ConnectionLost);
      EXPECT_EQ(Count(*Watch[Other], QStringLiteral("K")), 1);
    } catch (const EDbEngineError &E) {
      // Before both had prepared: nothing committed anywhere.
      EXPECT_FALSE(C.AfterPrepare) << E.Message.toStdString();
      EXPECT_TRUE(E.ConnectionLost);
      // The surviving connection keeps its transaction, and the caller has to roll it back. After
      // that neither database has the row.
      EXPECT_TRUE(Cons[Other]->InTransaction());
      Cons[Other]->Rollback(false);
      for (auto &W : Watch)
        EXPECT_EQ(Count(*W, QStringLiteral("K")), 0);
    }
    EXPECT_FALSE(Cons[C.Victim]->Connected());
  }
}

// The commits the hook saw, as "statement/explicit retaining wrote" words.
QStringList gCommits;
// Turns an event into words such as "explicit retaining wrote". The optional words bring their own
// leading blank, so one that does not apply leaves no gap. It is a named function so that the test
// can compare it with what SetCommitHook returns.
void RecordCommit(const TCommitEvent &E) {
  gCommits << QStringLiteral("%1%2%3")
                  .arg(E.Statement ? QStringLiteral("statement") : QStringLiteral("explicit"))
                  .arg(E.Retaining ? QStringLiteral(" retaining") : QString())
                  .arg(E.Wrote ? QStringLiteral(" wrote") : QString());
}

TEST_F(FbDriverTest, TheCommitHookSeesEveryCommitAndWhetherItWrote) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  // Seen lists the expected commits in order. An empty list means that the work must end without
  // any commit.
  struct TCase {
    const char *Name;
    std::function<void(IDbConnection &)> Run;
    QStringList Seen;
  };
  const auto Insert = [](IDbConnection &C, int AId) { Exec(C, QStringLiteral("INSERT INTO K VALUES (?)"), {AId}); };
  const auto Read = [](IDbConnection &C) { Rows(C, QStringLiteral("SELECT COUNT(*) FROM K")); };
  // The cases build on each other's rows and have to run in this order: row 2 comes from the
  // procedure block, the update turns it into 12, and the failing insert needs that 12 for its
  // duplicate key. The block also shows that Wrote is cleared by a retaining commit: the query
  // after it ends in a plain "explicit".
  const TCase Cases[] = {
      {"a query on its own", Read, {QStringLiteral("statement")}},
      {"an insert on its own", [&](IDbConnection &C) { Insert(C, 1); }, {QStringLiteral("statement wrote")}},
      {"DDL on its own",
       [](IDbConnection &C) { Exec(C, QStringLiteral("CREATE TABLE L (ID INTEGER)")); },
       {QStringLiteral("statement wrote")}},
      {"a transaction of queries",
       [&](IDbConnection &C) {
         C.StartTransaction();
         Read(C);
         C.Commit(false);
       },
       {QStringLiteral("explicit")}},
      {"a procedure block, retaining, then a query",
       [&](IDbConnection &C) {
         C.StartTransaction();
         Exec(C, QStringLiteral("EXECUTE BLOCK AS BEGIN INSERT INTO K VALUES (2); END"));
         C.Commit(true);
         Read(C);
         C.Commit(false);
       },
       {QStringLiteral("explicit retaining wrote"), QStringLiteral("explicit")}},
      {"a rollback, then an update",
       [&](IDbConnection &C) {
         C.StartTransaction();
         Insert(C, 3);
         // A rollback is no commit, so it leaves no entry in the list.
         C.Rollback(false);
         C.StartTransaction();
         Exec(C, QStringLiteral("UPDATE K SET ID = ID + 10 WHERE ID = 2"));
         C.Commit(false);
       },
       {QStringLiteral("explicit wrote")}},
      {"a statement that fails",
       [](IDbConnection &C) {
         EXPECT_THROW(Exec(C, QStringLiteral("INSERT INTO K VALUES (12)")), EDbEngineError); // a duplicate key
       },
       {}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    gCommits.clear();
    // SetCommitHook returns the hook it replaces: none when this one is installed, RecordCommit
    // when it is taken out again.
    EXPECT_EQ(SetCommitHook(RecordCommit), nullptr);
    Case.Run(*Db);
    EXPECT_EQ(SetCommitHook(nullptr), RecordCommit);
    EXPECT_EQ(gCommits, Case.Seen);
  }
  // Without a hook nothing is called.
  gCommits.clear();
  Insert(*Db, 20);
  EXPECT_TRUE(gCommits.isEmpty());
}

// Started by the test below: one row committed on its own, two in a transaction whose
// commit ends the process from the commit hook, one more never reached.
TEST(FbKilledAfterCommit, DISABLED_Writes) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_SHARED_FDB"));
  // Static, so that the lambda can use it without capturing anything.
  static int Writes = 0;
  SetCommitHook([](const TCommitEvent &E) {
    // The first writing commit is the insert of row 1 on its own, the second the one that ends the
    // transaction with rows 2 and 3. The process stops there, so row 4 is not inserted.
    if (E.Wrote && ++Writes == 2) {
      // _exit runs no destructors and flushes no buffers. The output is therefore flushed by hand,
      // and the connection is left without being closed, which is the situation under test.
      fflush(stdout);
      ::_exit(77);
    }
  });
  Exec(*C, QStringLiteral("INSERT INTO K VALUES (1)"));
  C->StartTransaction();
  Exec(*C, QStringLiteral("INSERT INTO K VALUES (2)"));
  Exec(*C, QStringLiteral("INSERT INTO K VALUES (3)"));
  C->Commit(true);
  Exec(*C, QStringLiteral("INSERT INTO K VALUES (4)"));
  C->Commit(false);
  SetCommitHook(nullptr);
}

// A process that ends right after a commit (on a database without forced writes, as the
// test databases are) leaves every committed row and nothing after it, for the engine of
// the next process.
TEST_F(FbDriverTest, AProcessEndedFromTheCommitHookLeavesWhatItCommitted) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  // Closed so that the other process works with the file alone and its engine, not this one's, is
  // responsible for the pages.
  Db->Close();
  SetFirebirdForcedWrites(Path, QString(), User, Password, false);
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("MISAFIRA_SHARED_FDB"), Path);
  P.setProcessEnvironment(Env);
  // The test program starts itself, with a filter that picks one disabled test. The path travels
  // in the environment variable, because gtest offers a test no arguments.
  P.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"),
           QStringLiteral("--gtest_filter=FbKilledAfterCommit.DISABLED_Writes")});
  ASSERT_TRUE(P.waitForFinished(60000));
  // _exit counts as a normal exit. The code 77 proves that the hook ended the process, not a
  // failed check or the end of the test.
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(P.exitCode(), 77) << P.readAllStandardOutput().constData() << P.readAllStandardError().constData();
  Db = Connect(Path);
  QStringList Ids;
  for (const auto &R : Rows(*Db, QStringLiteral("SELECT ID FROM K ORDER BY ID")))
    Ids << R[0].toString();
  EXPECT_EQ(Ids, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// Started as a second process by the test below: opens the database it is given
// and prints the number of rows of K.
TEST(FbSecondProcess, DISABLED_CountRows) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_SHARED_FDB"));
  // The parent test looks for this line in the output, between the lines that gtest prints itself.
  printf("ROWS=%lld\n", static_cast<long long>(Count(*C, QStringLiteral("K"))));
  fflush(stdout);
}

TEST_F(FbDriverTest, AnotherProcessOpensTheFileWhileWeHoldIt) {
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (1)"));
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (2)"));
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("MISAFIRA_SHARED_FDB"), Path);
  P.setProcessEnvironment(Env);
  // Db stays open during this, so the second process has to attach to a file that this one is
  // using.
  P.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"),
           QStringLiteral("--gtest_filter=FbSecondProcess.DISABLED_CountRows")});
  ASSERT_TRUE(P.waitForFinished(60000));
  const QString Out = QString::fromUtf8(P.readAllStandardOutput());
  EXPECT_TRUE(Out.contains(QStringLiteral("ROWS=2"))) << Out.toStdString();
  EXPECT_EQ(P.exitCode(), 0);
  // Still ours afterwards.
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 2);
}

// The cancel of the program's end: a statement the engine works on (an endless loop of
// the engine's own) fails with the engine's cancel, also when the cancel comes before the
// engine has started it; so does the next fetch of an open cursor. The connection and its
// open transaction stay whole, and once the cancelling stops the next statements run.
TEST_F(FbDriverTest, CancellingOperationsEndsWhatRunsAndStatementsRunAgainAfterIt) {
  const int CCancelled = 335544794; // isc_cancelled
  Exec(*Db, QStringLiteral("CREATE TABLE K (ID INTEGER)"));
  for (int I = 0; I < 50; ++I)
    Exec(*Db, QStringLiteral("INSERT INTO K VALUES (?)"), {I});
  Db->StartTransaction();
  // An uncommitted row besides the 50 committed ones. It shows later whether the transaction
  // survived the cancelling.
  Exec(*Db, QStringLiteral("INSERT INTO K VALUES (100)"));
  auto Cursor = Db->Prepare(QStringLiteral("SELECT ID FROM K"));
  Cursor->Execute({});
  ASSERT_TRUE(Cursor->Fetch());
  // N counts up from 0, so the condition keeps holding and SUSPEND, which would give a row, is not
  // reached in any sensible time. The cancel is what ends it.
  auto Endless = Db->Prepare(QStringLiteral("EXECUTE BLOCK RETURNS (N BIGINT) AS BEGIN N = 0; "
                                            "WHILE (N >= 0) DO N = N + 1; SUSPEND; END"));
  // From another thread, as the signal's road does, at any moment around the statement.
  std::thread Start([] { StartCancellingOperations(); });
  // The cancel may arrive before Execute, during it or in a fetch, so all of it is inside the try
  // block. ADD_FAILURE is used because FAIL would return from the test with the thread not joined,
  // and destroying such a std::thread ends the program.
  try {
    Endless->Execute({});
    while (Endless->Fetch()) {
    }
    ADD_FAILURE() << "the loop was not cancelled";
  } catch (const EDbEngineError &E) {
    EXPECT_EQ(E.ErrorCode, CCancelled) << E.Message.toStdString();
    EXPECT_FALSE(E.ConnectionLost);
  }
  // From here on the cancelling has surely been started, and it is still in force, so the fetch
  // below must fail too.
  Start.join();
  try {
    Cursor->Fetch();
    ADD_FAILURE() << "the cursor goes on fetching";
  } catch (const EDbEngineError &E) {
    EXPECT_EQ(E.ErrorCode, CCancelled);
  }
  StopCancellingOperations();
  // The connection and its transaction are whole: the insert is there until rolled back.
  EXPECT_TRUE(Db->Connected());
  EXPECT_TRUE(Db->InTransaction());
  // The 50 committed rows and the one inserted in the open transaction; after the rollback 50 are
  // left.
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 51);
  Db->Rollback(false);
  EXPECT_EQ(Count(*Db, QStringLiteral("K")), 50);
  // A statement of some length runs whole again, on this connection and on a new one.
  const auto RunsWhole = [](IDbConnection &C) {
    const auto R = Rows(C, QStringLiteral("EXECUTE BLOCK RETURNS (N BIGINT) AS BEGIN N = 0; "
                                          "WHILE (N < 2000000) DO N = N + 1; SUSPEND; END"));
    return R.size() == 1 && R[0][0].toLongLong() == 2000000;
  };
  EXPECT_TRUE(RunsWhole(*Db));
  auto Other = Connect(Path);
  EXPECT_TRUE(RunsWhole(*Other));
}

} // namespace

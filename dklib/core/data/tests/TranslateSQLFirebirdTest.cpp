// Translated Firebird statements run on a real embedded database: generator calls through
// SP_GEN_ID and the dialect markers.
#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

using namespace DbDriver;

namespace {

using Testing::CPassword;
using Testing::CUser;

// Gives a test the sequence, the table and the procedure that translated statements call. The
// procedure builds its query as text because GEN_ID takes a generator name in its syntax and not
// as a parameter.
class TranslateSQLFirebirdTest : public testing::Test {
protected:
  void SetUp() override {
    // With the switch off TranslateSQL returns its input unchanged, and the markers would reach
    // the server.
    gDkTranslateSQL = true;
    const QString Path = Testing::Home() + QStringLiteral("translate.fdb");
    CreateFirebirdDatabase(Path, QString(), CUser, CPassword);
    TDbConnectParams P;
    P.Database = Path;
    P.UserName = CUser;
    P.Password = CPassword;
    Db = CreateDbConnection(QStringLiteral("IB"));
    Db->Open(P);
    Exec(QStringLiteral("CREATE SEQUENCE CARI_GEN"));
    Exec(QStringLiteral("CREATE TABLE CARI (ID BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(40), "
                        "KAYIT_TARIHI TIMESTAMP)"));
    // The generator procedure of the hotel database: the step may be left out.
    Exec(QStringLiteral(
        "CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), STEP BIGINT = 1) "
        "RETURNS (GEN_VALUE BIGINT) AS BEGIN "
        "EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ', ' || STEP || ') FROM RDB$DATABASE' "
        "INTO :GEN_VALUE; SUSPEND; END"));
  }
  void TearDown() override { Db.reset(); }

  // Sends the text untranslated. A test that wants the translation calls TranslateSQL itself.
  void Exec(const QString &ASql) {
    auto S = Db->Prepare(ASql);
    S->Execute({});
    S->CloseCursor();
  }

  // The first column of the first row of the translated statement.
  QVariant Scalar(const QString &ASql) {
    auto S = Db->Prepare(TranslateSQL(QStringLiteral("IB"), ASql));
    S->Execute({});
    EXPECT_TRUE(S->Fetch()) << ASql.toStdString();
    // Read before the cursor is closed, while the row is still there.
    const QVariant V = S->Value(0);
    S->CloseCursor();
    return V;
  }

  std::unique_ptr<IDbConnection> Db;
};

// The calls share one sequence, so their order matters: 1, then 1 + 5 = 6, then 6 + 1 = 7 with the
// procedure's default step.
TEST_F(TranslateSQLFirebirdTest, GeneratorCallsRunThroughTheProcedure) {
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(CARI_GEN, 1) FROM RDB$DATABASE")).toLongLong(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(CARI_GEN, 5) FROM RDB$DATABASE")).toLongLong(), 6);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(CARI_GEN) FROM RDB$DATABASE")).toLongLong(), 7);
  // Keys beyond 32 bits.
  Exec(QStringLiteral("ALTER SEQUENCE CARI_GEN RESTART WITH 3000000000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT !GEN_ID(CARI_GEN, 1) FROM RDB$DATABASE")).toLongLong(),
            3000000001LL);

  // On Firebird the "#3" mark just disappears. The step of 1 takes the sequence from 3000000001 to
  // 3000000002.
  Exec(TranslateSQL(QStringLiteral("IB"),
                    QStringLiteral("INSERT INTO CARI (ID, ADI) VALUES (#3GEN_ID(CARI_GEN, 1), 'ALİ')")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM CARI WHERE ADI = 'ALİ'")).toLongLong(), 3000000002LL);
}

TEST_F(TranslateSQLFirebirdTest, MarkersRun) {
  Exec(QStringLiteral("INSERT INTO CARI (ID, ADI, KAYIT_TARIHI) "
                      "VALUES (1, 'A', CAST('2024-05-06 13:45:10' AS TIMESTAMP))"));
  // The date part is cast back to TIMESTAMP, so the time reads as midnight. The text is exactly 24
  // characters long, which VARCHAR(24) just holds.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(#001KAYIT_TARIHI#001 AS VARCHAR(24)) FROM CARI")).toString(),
            QStringLiteral("2024-05-06 00:00:00.0000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(#005KAYIT_TARIHI#005 AS VARCHAR(13)) FROM CARI")).toString(),
            QStringLiteral("13:45:10.0000"));
  // The "#004" pair becomes nothing on Firebird, leaving LIKE 'A'. The "#003" pair goes with its
  // text; if "AND 1 = 0" stayed, the count would be 0.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE ADI LIKE 'A#004#004' #003AND 1 = 0#003"))
                .toLongLong(),
            1);
}

} // namespace

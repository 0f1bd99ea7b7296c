/*
 * Exercises a store of keyed values kept in the KEYDATA table of a Firebird database. The fixture
 * builds a fresh database for a test and keeps one open connection, which is handed to the stores;
 * values are then read and written through the objects that Data returns. Most results are checked
 * twice: through the store itself and by plain SQL on a second, short-lived connection, which sees
 * only what has been committed. The store creates its table, index and generator in its
 * constructor, so the state of the connection at that moment matters.
 */
#include "dklib/core/util/DkKeyDataU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class DkKeyDataTest : public testing::Test {
protected:
  void SetUp() override {
    Path = Testing::Home() + QStringLiteral("keydata.fdb");
    DbDriver::CreateFirebirdDatabase(Path, QString(), Testing::CUser, Testing::CPassword);
    Con = Open();
    // Objects the new database lacks. SP_GEN_ID creates a missing sequence in an autonomous
    // transaction, because the GEN_ID statement after it can only use the sequence once its
    // creation is committed.
    for (const char *Sql : {
             "CREATE COLLATION PXW_TURK_CI_AI FOR WIN1254 FROM PXW_TURK CASE INSENSITIVE ACCENT INSENSITIVE",
             "CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), STEP BIGINT = 1) RETURNS (GEN_VALUE BIGINT) AS "
             "BEGIN IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :GEN_NAME)) THEN "
             "EXECUTE STATEMENT 'CREATE SEQUENCE ' || GEN_NAME WITH AUTONOMOUS TRANSACTION; "
             "EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ', ' || STEP || ') FROM RDB$DATABASE' "
             "INTO :GEN_VALUE; SUSPEND; END",
         })
      Con->ExecSQL(QString::fromUtf8(Sql));
    // Attached only after the setup statements, so those do not run under Trs.
    Con->SetTransaction(&Trs);
  }

  std::unique_ptr<TDkAdConnection> Open() { return Testing::OpenConnection(Path); }

  // Opens a new attachment for each query. It cannot see uncommitted work of Con, so an expected
  // value found here proves that the store committed it.
  Variant Seen(const QString &ASql) { return Open()->ExecSQLScalar(ASql); }

  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  TADTransaction Trs;
  TDkGenelCmp Genel;
};

TEST_F(DkKeyDataTest, TableIndexAndGeneratorAreMadeOnce) {
  // Constructing the store is enough to create the table; nothing has been read or written when
  // the next checks run.
  TDkKeyData Store(nullptr, &Genel, Con.get(), QStringLiteral("TELEMETRI"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KEYDATA'")).toInt(), 1);
  EXPECT_EQ(Seen(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'KEYDATA_IDX1'"))
                .toString()
                .trimmed(),
            QStringLiteral("KEYDATA"));
  // GEN_ID with step 0 reads the generator without advancing it. It stands at 1 after creation,
  // and the first write below takes it to 2.
  EXPECT_EQ(Seen(QStringLiteral("SELECT GEN_ID(KEYDATA_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 1);

  Store.Data(QStringLiteral("SonGonderim"), 0)->SetAsInteger(7);
  const qint64 Gen = Seen(QStringLiteral("SELECT GEN_ID(KEYDATA_GEN, 0) FROM RDB$DATABASE")).toLongLong();
  EXPECT_EQ(Gen, 2);
  // A second store finds the table: rows and generator stay.
  TDkKeyData Second(nullptr, &Genel, Con.get(), QStringLiteral("TELEMETRI"));
  EXPECT_EQ(Second.Data(QStringLiteral("SonGonderim"), 0)->AsInteger(), 7);
  // Equal to Gen, so neither opening a second store nor reading from it uses up a generator value.
  EXPECT_EQ(Seen(QStringLiteral("SELECT GEN_ID(KEYDATA_GEN, 0) FROM RDB$DATABASE")).toLongLong(), Gen);
}

TEST_F(DkKeyDataTest, OneRowPerKeyHoldingTheLastWrittenType) {
  TDkKeyData Store(nullptr, &Genel, Con.get(), QStringLiteral("P"));
  // The default -1 belongs to the returned object and comes back whenever the row holds no
  // integer, as the end of this test shows.
  auto V = Store.Data(QStringLiteral("anahtar"), -1);
  V->SetAsInteger(5);
  EXPECT_EQ(V->AsInteger(), 5);
  V->SetAsString(QStringLiteral("x"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM KEYDATA")).toInt(), 1);
  EXPECT_EQ(Seen(QStringLiteral("SELECT VALUE_STRING FROM KEYDATA")).toString(), QStringLiteral("x"));
  // Writing a text empties the integer column of the same row, so the old 5 cannot be read back
  // beside the new "x".
  EXPECT_TRUE(VarIsNull(Seen(QStringLiteral("SELECT VALUE_INTEGER FROM KEYDATA"))));
  EXPECT_EQ(V->AsInteger(), -1);
  EXPECT_EQ(V->AsString(), QStringLiteral("x"));
}

TEST_F(DkKeyDataTest, EveryTypeRoundTripsAndMissingKeysGiveTheDefault) {
  TDkKeyData Store(nullptr, &Genel, Con.get(), QStringLiteral("AYAR"));
  // The default comes back in the type it was given. Reading "yok" adds no row, which the count of
  // 4 further down depends on.
  EXPECT_EQ(Store.Data(QStringLiteral("yok"), 42)->AsInteger(), 42);
  EXPECT_EQ(Store.Data(QStringLiteral("yok"), QStringLiteral("boş"))->AsString(), QStringLiteral("boş"));

  // 9000000000 does not fit in 32 bits, so a value narrowed on the way in or out would show.
  Store.Data(QStringLiteral("buyuk"), 0)->SetAsLargeInt(9000000000LL);
  EXPECT_EQ(Store.Data(QStringLiteral("buyuk"), 0)->AsLargeInt(), 9000000000LL);
  Store.Data(QStringLiteral("oran"), 0)->SetAsFloat(1234.5678);
  EXPECT_DOUBLE_EQ(Store.Data(QStringLiteral("oran"), 0)->AsFloat(), 1234.5678);
  const TDateTime When = EncodeDateTime(2026, 12, 14, 9, 5, 7, 0);
  Store.Data(QStringLiteral("zaman"), 0)->SetAsDateTime(When);
  // A TDateTime counts days, so 1.0 / 86400000 is a tolerance of one millisecond.
  EXPECT_NEAR(Store.Data(QStringLiteral("zaman"), 0)->AsDateTime(), When, 1.0 / 86400000);
  // Texts with apostrophes and Turkish letters are stored as they are, and so are keys.
  const QString Odd = QStringLiteral("O'Neil'); DELETE FROM KEYDATA; -- ŞĞÜİ");
  Store.Data(Odd, QString())->SetAsString(Odd);
  EXPECT_EQ(Store.Data(Odd, QString())->AsString(), Odd);
  // Four keys were written: buyuk, oran, zaman and the odd text. A count of 4 also shows that the
  // statement inside that text was stored and not run.
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM KEYDATA")).toInt(), 4);

  // Prefixes keep their keys apart.
  TDkKeyData Other(nullptr, &Genel, Con.get(), QStringLiteral("BASKA"));
  EXPECT_EQ(Other.Data(QStringLiteral("buyuk"), 3)->AsLargeInt(), 3);
  Other.Data(QStringLiteral("buyuk"), 0)->SetAsLargeInt(1);
  EXPECT_EQ(Store.Data(QStringLiteral("buyuk"), 0)->AsLargeInt(), 9000000000LL);
}

TEST_F(DkKeyDataTest, NullPrefixAndKeyMatchTheEmptyText) {
  TDkKeyData Store(nullptr, &Genel, Con.get(), QString());
  // Plants a row with real NULLs in both columns, past the store, so that its lookup with a null
  // prefix and key has something to match.
  Con->ExecSQL(QStringLiteral("INSERT INTO KEYDATA (BLKODU, PREFIX, KEY_VAL, VALUE_INTEGER) VALUES (100, NULL, NULL, 9)"));
  Con->Commit();
  EXPECT_EQ(Store.Data(QString(), 0)->AsInteger(), 9);
  Store.Data(QString(), 0)->SetAsInteger(10);
  // Still one row: the write found the planted NULL row and replaced its value. A plain "="
  // comparison never matches NULL and would have led to a second row.
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM KEYDATA")).toInt(), 1);
  EXPECT_EQ(Store.Data(QString(), 0)->AsInteger(), 10);
}

// A write that cannot be made changes nothing: when the new row is refused (a text
// longer than the column) and without a new key (the generator and the procedure that
// makes missing ones are gone; last, as it breaks every later write).
TEST_F(DkKeyDataTest, AFailedWriteKeepsTheOldRow) {
  struct TCase {
    const char *Key;
    QStringList Breaking; // run on the database before the write
    int Length;           // of the text written
  };
  // The order counts, since "nokey" drops the objects that later writes need. Its text has only 10
  // characters, so the length cannot be what makes that write fail.
  const TCase Cases[] = {
      {"refused", {}, 501},
      {"nokey", {QStringLiteral("DROP PROCEDURE SP_GEN_ID"), QStringLiteral("DROP SEQUENCE KEYDATA_GEN")}, 10},
  };
  TDkKeyData Store(nullptr, &Genel, Con.get(), QStringLiteral("P"));
  for (const TCase &C : Cases) {
    const QString Key = QString::fromLatin1(C.Key);
    SCOPED_TRACE(C.Key);
    Store.Data(Key, QString())->SetAsString(QStringLiteral("eski"));
    // LIST joins all rows of the key as "id/text", for example "3/eski". One comparison thus
    // notices a changed text, a new id, an extra row or a lost one.
    const QString Row =
        QStringLiteral("SELECT LIST(BLKODU || '/' || VALUE_STRING) FROM KEYDATA WHERE KEY_VAL = '%1'").arg(Key);
    const QString Before = Seen(Row).toString();
    ASSERT_TRUE(Before.endsWith(QStringLiteral("/eski"))) << qPrintable(Before);
    if (!C.Breaking.isEmpty()) {
      // The objects are dropped and committed on a separate attachment, so the store's own
      // transaction has no part in it.
      auto Other = Open();
      for (const QString &Sql : C.Breaking)
        Other->ExecSQL(Sql);
      Other->Commit();
      // The store's attachment forgets the metadata it has seen.
      Con->Close();
      Con->Open();
    }

    Store.Data(Key, QString())->SetAsString(QString(C.Length, QLatin1Char('y')));
    // Both views must agree: the committed row is untouched, and the store does not hand back the
    // text it failed to write.
    EXPECT_EQ(Seen(Row).toString(), Before);
    EXPECT_EQ(Store.Data(Key, QString())->AsString(), QStringLiteral("eski"));
    if (C.Breaking.isEmpty()) { // the store works on afterwards
      Store.Data(Key, QString())->SetAsString(QStringLiteral("yeni"));
      EXPECT_EQ(Store.Data(Key, QString())->AsString(), QStringLiteral("yeni"));
    }
  }
  // One row for each of the two keys; the refused writes left none behind.
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM KEYDATA")).toInt(), 2);
}

TEST_F(DkKeyDataTest, AClosedConnectionCreatesNothingAndReadsDefaults) {
  // Closed before the store is built, so its constructor finds no open connection. Seen still
  // works, as it opens its own.
  Con->Close();
  TDkKeyData Store(nullptr, &Genel, Con.get(), QStringLiteral("P"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KEYDATA'")).toInt(), 0);
  EXPECT_EQ(Store.Data(QStringLiteral("k"), 11)->AsInteger(), 11);
  // Writing through a closed connection is silently ignored; callers get no exception to tell them
  // that the value was not kept.
  EXPECT_NO_THROW(Store.Data(QStringLiteral("k"), 11)->SetAsInteger(1));
}

} // namespace

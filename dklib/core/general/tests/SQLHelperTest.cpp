// The statement builder: literals by field kind, its defaults, its refusals, and the
// statements it writes run on an embedded Firebird database.
#include "dklib/core/general/SQLHelperU.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

using namespace DkGenel;
using namespace DbDriver;

namespace {

// GoogleTest builds a new fixture for every test, so a test may switch Genel to another database
// or date type without affecting the next one. Helper refers to Genel by pointer; it is declared
// after it and therefore destroyed first.
class SQLHelperTest : public testing::Test {
protected:
  void SetUp() override {
    // Baseline for the expected texts: with dtTimeStamp even a TDateField gets a time part, as in
    // '5.Mar.2024 0.0.0'. Tests that need plain dates change DBDateType themselves.
    Genel.DatabaseType = dbtFirebird;
    Genel.DBDateType = dtTimeStamp;
    Helper.SetDkGenel(&Genel);
  }
  TDkGenelCmp Genel;
  TSQLHelper Helper;
};

} // namespace

TEST_F(SQLHelperTest, ValuesWrittenByFieldKind) {
  const TDateTime When = EncodeDateTime(2024, 3, 5, 9, 5, 0, 0);
  struct TCase {
    TFieldClass Class;
    Variant Value;
    bool Quoted;
    // An empty Variant means no default. A given default goes into the statement as raw SQL, so
    // the text '' stands for an empty string literal and 0 for a bare number.
    Variant Default;
    const char *Expected;
  } Cases[] = {
      {TFieldClass::TIntegerField, 42, true, Variant(), "42"},
      {TFieldClass::TIntegerField, Null(), true, Variant(), "NULL"},
      {TFieldClass::TSmallintField, QStringLiteral("abc"), true, Variant(), "0"},
      {TFieldClass::TIntegerField, QStringLiteral(" 17 "), true, Variant(), "17"},
      {TFieldClass::TLargeIntField, qlonglong(9000000000LL), true, Variant(), "9000000000"},
      {TFieldClass::TLargeIntField, Null(), true, QStringLiteral("0"), "0"},
      // A float 0 is written as the default: NULL unless a default is given.
      {TFieldClass::TFloatField, 0.0, true, Variant(), "NULL"},
      {TFieldClass::TFloatField, 0.0, true, QStringLiteral("0"), "0"},
      {TFieldClass::TFloatField, 12.5, true, Variant(), "'12.5'"},
      {TFieldClass::TFloatField, QStringLiteral("x"), true, Variant(), "NULL"},
      {TFieldClass::TDateTimeField, When, true, Variant(), "'5.Mar.2024 9.5.0'"},
      {TFieldClass::TSQLTimeStampField, Null(), true, QStringLiteral("0"), "NULL"},
      {TFieldClass::TDateField, QDate(2024, 3, 5), true, Variant(), "'5.Mar.2024 0.0.0'"},
      {TFieldClass::TTimeField, EncodeTime(14, 30, 0, 0), true, Variant(), "'14.30.0'"},
      {TFieldClass::TTimeField, Null(), true, Variant(), "'0.0.0'"},
      {TFieldClass::TStringField, QStringLiteral("Ali"), true, Variant(), "'Ali'"},
      {TFieldClass::TWideStringField, QStringLiteral("O'Brien"), true, Variant(), "'O''Brien'"},
      {TFieldClass::TStringField, QStringLiteral("nUlL"), true, QStringLiteral("''"), "''"},
      {TFieldClass::TStringField, QStringLiteral("   "), true, Variant(), "NULL"},
      {TFieldClass::TStringField, QStringLiteral("a\r\nb\rc\nd"), true, Variant(), "'a b c d'"},
      {TFieldClass::TStringField, QStringLiteral("GEN_ID(EFATURA_LOG_GEN, 1)"), false, Variant(),
       "GEN_ID(EFATURA_LOG_GEN, 1)"},
      {TFieldClass::TBooleanField, true, true, Variant(), ""},
  };
  // Each case fills its own item and calls ValueText directly, so the helper's item list stays
  // empty for the statements built below.
  for (const TCase &C : Cases) {
    RSQLHelper Item;
    Item.FieldClass = C.Class;
    Item.FieldName = QStringLiteral("F");
    Item.FieldValue = C.Value;
    Item.AddQuoted = C.Quoted;
    Item.DefaultValue = C.Default;
    EXPECT_EQ(Helper.ValueText(Item), QString::fromUtf8(C.Expected)) << C.Expected;
  }
  // The date-only database writes dates without their time.
  Genel.DBDateType = dtDateOrTime;
  // The same When, 9:05 included, loses its time here because the field is a TDateField.
  Helper.Add(TFieldClass::TDateField, QStringLiteral("D"), When);
  EXPECT_EQ(Helper.GetInsertSQL(QStringLiteral("T")), QStringLiteral("INSERT INTO T (D) VALUES('5.Mar.2024')"));
  // MS SQL Server separates the time with colons.
  Genel.DatabaseType = dbtSQLServer;
  // GetInsertSQL emptied the list, so D appears once rather than twice. DBDateType is still
  // dtDateOrTime, yet a TDateTimeField keeps its time.
  Helper.Add(TFieldClass::TDateTimeField, QStringLiteral("D"), When);
  EXPECT_EQ(Helper.GetInsertSQL(QStringLiteral("T")), QStringLiteral("INSERT INTO T (D) VALUES('5.Mar.2024 9:5:0')"));
}

TEST_F(SQLHelperTest, InsertAndUpdateStatements) {
  EXPECT_EQ(Helper.GetInsertSQL(QStringLiteral("T")), QString());
  Helper.Add(TFieldClass::TIntegerField, QStringLiteral("ID"), 1, false);
  Helper.Add(TFieldClass::TStringField, QStringLiteral("AD"), QStringLiteral("x"), true);
  // A default given as a text or a number is the default, never AddQuoted.
  Helper.Add(TFieldClass::TFloatField, QStringLiteral("TUTAR"), 0, 0);
  // In C++ a string literal converts to bool more readily than to a class type such as Variant.
  // Add therefore needs an overload that takes the text, or this default would silently become
  // AddQuoted = true.
  Helper.Add(TFieldClass::TStringField, QStringLiteral("KOD"), QString(), "''");
  // Passing false keeps the items after the statement is built, which lets the UPDATE below reuse
  // the same four.
  EXPECT_EQ(Helper.GetInsertSQL(QStringLiteral("T"), false),
            QStringLiteral("INSERT INTO T (ID,AD,TUTAR,KOD) VALUES(1,'x',0,'')"));
  EXPECT_EQ(Helper.Count(), 4);
  // Names match without regard to case, so "ad" changes AD. The unknown name YOK is ignored and
  // adds no column, and the returned pointer allows chaining.
  Helper.ChangeValue(QStringLiteral("ad"), QStringLiteral("y"))->ChangeValue(QStringLiteral("YOK"), 5);
  EXPECT_EQ(Helper.GetUpdateSQL(QStringLiteral("T"), QStringLiteral("ID=1")),
            QStringLiteral("UPDATE T SET ID=1,AD='y',TUTAR=0,KOD='' WHERE ID=1"));
  // Without the extra argument the call clears the list. The next call then has nothing to set and
  // returns an empty string.
  EXPECT_EQ(Helper.Count(), 0);
  EXPECT_EQ(Helper.GetUpdateSQL(QStringLiteral("T"), QStringLiteral("ID=1")), QString());
}

TEST_F(SQLHelperTest, BlankWhereClauseIsRefusedBeforeAnythingElse) {
  Helper.Add(TFieldClass::TIntegerField, QStringLiteral("ID"), 1);
  // Spaces alone count as blank too: an UPDATE without a condition would change every row of the
  // table.
  for (const QString &Where : {QString(), QStringLiteral("   ")}) {
    try {
      Helper.GetUpdateSQL(QStringLiteral("T"), Where);
      ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, QStringLiteral("Şart cümleciği belirtilmemiş."));
    }
  }
  // The check comes before the items are touched, so both refused calls leave the list as it was.
  EXPECT_EQ(Helper.Count(), 1);
  Helper.Clear();
  // With no items and no condition the exception wins over the empty string that an empty list
  // otherwise gives.
  EXPECT_THROW(Helper.GetUpdateSQL(QStringLiteral("T"), QString()), Exception);
}

TEST_F(SQLHelperTest, ValueThatCannotBeWrittenRaisesTheAssertion) {
  // Add accepts the text unchecked; the failure comes only when the statement is written.
  // Unreadable numbers behave differently: "abc" becomes 0 in a TSmallintField and "x" becomes
  // NULL in a TFloatField.
  Helper.Add(TFieldClass::TDateTimeField, QStringLiteral("TARIH"), QStringLiteral("yarın"));
  try {
    Helper.GetInsertSQL(QStringLiteral("T"));
    ADD_FAILURE() << "no error";
  } catch (const EDkAssertionFailed &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Not Assigned Value in SQLHelper.\r\nFieldClass = TDateTimeField\r\n"
                                        "FieldName = TARIH\r\nFieldValue = yarın\r\n"));
  }
}

TEST_F(SQLHelperTest, FieldClassByName) {
  // The class name is matched after trimming and without regard to case. The last argument here is
  // AddQuoted, while StrToAdd2 takes the default value in that place.
  Helper.StrToAdd1(QStringLiteral(" tintegerfield "), QStringLiteral("ID"), 3, false);
  Helper.StrToAdd2(QStringLiteral("TFloatField"), QStringLiteral("T"), 0, QStringLiteral("0"));
  Helper.StrToAdd1(QStringLiteral("TNoSuchField"), QStringLiteral("X"), 3, false);
  EXPECT_EQ(Helper.Items(0).FieldClass, TFieldClass::TIntegerField);
  // An unknown class name raises no error; the item stays in the list with class None.
  EXPECT_EQ(Helper.Items(2).FieldClass, TFieldClass::None);
  EXPECT_EQ(Helper.GetInsertSQL(QStringLiteral("T")), QStringLiteral("INSERT INTO T (ID,T,X) VALUES(3,0,)"));
}

TEST_F(SQLHelperTest, GeneralComponentGoneLeavesNoDanglingReference) {
  // A heap object replaces the fixture's Genel so that it can be destroyed while Helper is still
  // alive.
  auto G = std::make_unique<TDkGenelCmp>();
  Helper.SetDkGenel(G.get());
  G.reset();
  EXPECT_EQ(Helper.DkGenel(), nullptr);
}

// The statements run on a real database: every kind of value, quotes that cannot end
// their literal, and an unquoted generator call.
TEST_F(SQLHelperTest, StatementsRunOnFirebird) {
  const QString Path = Testing::Home() + QStringLiteral("helper.fdb");
  CreateFirebirdDatabase(Path, QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
  auto Db = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = Path;
  P.UserName = QStringLiteral("SYSDBA");
  P.Password = QStringLiteral("masterkey");
  Db->Open(P);
  // No parameters are passed, so every value has to survive as text inside the statement.
  auto Exec = [&](const QString &ASql) {
    auto S = Db->Prepare(ASql);
    S->Execute({});
    S->CloseCursor();
  };
  Exec(QStringLiteral("CREATE TABLE LOG_ (ID INTEGER NOT NULL PRIMARY KEY, BUYUK BIGINT, AD VARCHAR(60), "
                      "TUTAR DOUBLE PRECISION, TARIH TIMESTAMP, GUN DATE, SAAT TIME, KOD SMALLINT)"));
  Exec(QStringLiteral("CREATE GENERATOR EFATURA_LOG_GEN"));

  // A date-only database: DATE columns take no time part.
  Genel.DBDateType = dtDateOrTime;
  // The quote is doubled when written, giving 'x''); DELETE FROM LOG_; --', so the whole text
  // stays one literal and is stored unchanged.
  const QString Evil = QStringLiteral("x'); DELETE FROM LOG_; --");
  // AddQuoted = false writes the call as SQL for Firebird to evaluate; in quotes it would be plain
  // text that cannot become an INTEGER.
  Helper.Add(TFieldClass::TStringField, QStringLiteral("ID"), QStringLiteral("GEN_ID(EFATURA_LOG_GEN, 1)"), false);
  Helper.Add(TFieldClass::TLargeIntField, QStringLiteral("BUYUK"), qlonglong(9000000000LL));
  Helper.Add(TFieldClass::TStringField, QStringLiteral("AD"), Evil, true);
  Helper.Add(TFieldClass::TFloatField, QStringLiteral("TUTAR"), 1234.56);
  Helper.Add(TFieldClass::TDateTimeField, QStringLiteral("TARIH"), EncodeDateTime(2024, 3, 5, 9, 5, 7, 0));
  Helper.Add(TFieldClass::TDateField, QStringLiteral("GUN"), EncodeDate(2024, 12, 31));
  Helper.Add(TFieldClass::TTimeField, QStringLiteral("SAAT"), EncodeTime(23, 59, 58, 0));
  Helper.Add(TFieldClass::TSmallintField, QStringLiteral("KOD"), Null());
  Exec(Helper.GetInsertSQL(QStringLiteral("LOG_")));
  // The second generator call gives ID 2. Columns not added here are left out of the INSERT and
  // become NULL.
  Helper.Add(TFieldClass::TStringField, QStringLiteral("ID"), QStringLiteral("GEN_ID(EFATURA_LOG_GEN, 1)"), false);
  Helper.Add(TFieldClass::TStringField, QStringLiteral("AD"), QStringLiteral("ikinci"), true);
  Exec(Helper.GetInsertSQL(QStringLiteral("LOG_")));

  Helper.Add(TFieldClass::TStringField, QStringLiteral("AD"), QStringLiteral("İkinci 'kayıt'"), true);
  // Without the default "0" this zero would be written as NULL.
  Helper.Add(TFieldClass::TFloatField, QStringLiteral("TUTAR"), 0, QStringLiteral("0"));
  Exec(Helper.GetUpdateSQL(QStringLiteral("LOG_"), QStringLiteral("ID=2")));

  auto S = Db->Prepare(QStringLiteral("SELECT ID, BUYUK, AD, TUTAR, TARIH, GUN, SAAT, KOD FROM LOG_ ORDER BY ID"));
  S->Execute({});
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), 1);
  EXPECT_EQ(S->AsInt64(1), 9000000000LL);
  EXPECT_EQ(S->AsString(2), Evil);
  EXPECT_DOUBLE_EQ(S->AsDouble(3), 1234.56);
  EXPECT_DOUBLE_EQ(S->AsDateTime(4), EncodeDateTime(2024, 3, 5, 9, 5, 7, 0));
  EXPECT_DOUBLE_EQ(S->AsDateTime(5), EncodeDate(2024, 12, 31));
  // Only hours, minutes and seconds are compared, whatever fraction the driver appends.
  EXPECT_EQ(S->AsString(6).left(8), QStringLiteral("23:59:58"));
  EXPECT_TRUE(S->IsNull(7));
  ASSERT_TRUE(S->Fetch());
  EXPECT_EQ(S->AsInt64(0), 2);
  EXPECT_EQ(S->AsString(2), QStringLiteral("İkinci 'kayıt'"));
  // AsDouble alone might not tell a stored zero from NULL, hence the IsNull check beside it.
  EXPECT_TRUE(!S->IsNull(3) && S->AsDouble(3) == 0);
  EXPECT_TRUE(S->IsNull(4));
  // Exactly two rows remain, so the DELETE inside the text never ran.
  EXPECT_FALSE(S->Fetch());
}

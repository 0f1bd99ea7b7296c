// The SQL parameter parser, parameter values and the script splitter.
#include "platform/db/ADScript.h"
#include "platform/db/Params.h"

#include <gtest/gtest.h>

// Checks the parts of parameter and script handling that work on text alone, without a database.
// ParseSqlParams turns named markers into question marks, CreateParamsFromSql keeps a TParams list
// in step with such a text, TParam converts its value when it is bound, and SplitSqlScript cuts a
// script into statements. The tests share no state and can run in any order.
TEST(SqlParams, ParserFindsMarkersOutsideQuotesAndComments) {
  struct Case {
    // Names is a comma list with one entry per marker, repeats included and spelled as written. A
    // plain question mark gives an empty entry, so ",N," means three markers.
    const char *Sql, *Expected, *Names;
  };
  // Besides quotes and comments, a doubled colon becomes a single one, a colon followed by a blank
  // is no marker, and the body of a procedure or block keeps its colons. In EXECUTE BLOCK only the
  // head before AS is replaced.
  const Case Cases[] = {
      {"SELECT * FROM T WHERE ID=:ID", "SELECT * FROM T WHERE ID=?", "ID"},
      {"WHERE A=:A AND B=:b AND C=:A", "WHERE A=? AND B=? AND C=?", "A,b,A"},
      {"WHERE S=':NOT' AND T=\":NOT\" AND U=:YES", "WHERE S=':NOT' AND T=\":NOT\" AND U=?", "YES"},
      {"WHERE S='it''s :NOT' AND U=:YES", "WHERE S='it''s :NOT' AND U=?", "YES"},
      {"SELECT 1 -- :NOT here\nFROM T WHERE X=:X", "SELECT 1 -- :NOT here\nFROM T WHERE X=?", "X"},
      {"SELECT /* :NOT */ 1 FROM T WHERE X=:X", "SELECT /* :NOT */ 1 FROM T WHERE X=?", "X"},
      {"SELECT '10:30' FROM T WHERE A::B", "SELECT '10:30' FROM T WHERE A:B", ""},
      {"INSERT INTO T VALUES (?, :N, ?)", "INSERT INTO T VALUES (?, ?, ?)", ",N,"},
      {"WHERE ADI=:ADI_1 AND SOYADI=:\"Soy Adı\"", "WHERE ADI=? AND SOYADI=?", "ADI_1,Soy Adı"},
      {"WHERE A=:ŞİFRE", "WHERE A=?", "ŞİFRE"},
      {"EXECUTE BLOCK (X INT = :X) AS DECLARE V INT; BEGIN SELECT 1 FROM RDB$DATABASE INTO :V; END",
       "EXECUTE BLOCK (X INT = ?) AS DECLARE V INT; BEGIN SELECT 1 FROM RDB$DATABASE INTO :V; END", "X"},
      {"CREATE OR ALTER PROCEDURE P (A INT) AS BEGIN SUSPEND; :A = 1; END",
       "CREATE OR ALTER PROCEDURE P (A INT) AS BEGIN SUSPEND; :A = 1; END", ""},
      {"SELECT a.x AS y FROM T WHERE Z=:Z", "SELECT a.x AS y FROM T WHERE Z=?", "Z"},
      {"WHERE A = : B", "WHERE A = : B", ""},
  };
  for (const Case &C : Cases) {
    TSqlParseResult R = ParseSqlParams(QString::fromUtf8(C.Sql));
    EXPECT_EQ(R.Sql, QString::fromUtf8(C.Expected)) << C.Sql;
    QString Names = QString::fromUtf8(C.Names);
    // Splitting an empty string would give a list with one empty entry, so the case without
    // markers is turned into an empty list by hand.
    EXPECT_EQ(R.Names, Names.isEmpty() && !Names.contains(QLatin1Char(',')) ? QStringList() : Names.split(QLatin1Char(',')))
        << C.Sql;
  }
}

TEST(SqlParams, ParamsAreFoundCaseBlindAndKeepTheirValues) {
  TParams P;
  // Three markers make two parameters, because :a and :A are the same name.
  CreateParamsFromSql(P, QStringLiteral("WHERE A=:A AND B=:B AND C=:a"));
  ASSERT_EQ(P.Count(), 2);
  P.ParamByName(QStringLiteral("a"))->SetAsInteger(5);
  TParam *Kept = P.ParamByName(QStringLiteral("A"));
  try {
    P.ParamByName(QStringLiteral("YOK"));
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Parameter 'YOK' not found"));
  }
  EXPECT_EQ(P.FindParam(QStringLiteral("YOK")), nullptr);
  // In the new text A moves from index 0 to index 1 and D is new, so the match must go by name and
  // not by position.
  CreateParamsFromSql(P, QStringLiteral("WHERE D=:D AND A=:A"));
  EXPECT_EQ(P.ParamByName(QStringLiteral("A")), Kept); // the same object: pointers held by callers stay good
  EXPECT_EQ(P[1], Kept);
  EXPECT_EQ(P.ParamByName(QStringLiteral("A"))->AsInteger(), 5);
  EXPECT_EQ(P.ParamByName(QStringLiteral("A"))->DataType, ftInteger);
  EXPECT_TRUE(P.ParamByName(QStringLiteral("D"))->IsNull());
  TParams Copy;
  Copy.Assign(P);
  EXPECT_EQ(Copy.ParamByName(QStringLiteral("A"))->AsString(), QStringLiteral("5"));
}

TEST(SqlParams, ValuesConvertToTheirTypeOrRaise) {
  TParam P(QStringLiteral("X"));
  P.SetValue(QStringLiteral("12"));
  EXPECT_EQ(P.DataType, ftWideString);
  // The conversion waits for BindValue: text may be set first and the type changed afterwards.
  P.DataType = ftInteger;
  EXPECT_EQ(P.BindValue(), QVariant(qlonglong(12)));
  P.SetValue(QStringLiteral("abc"));
  EXPECT_THROW(P.BindValue(), EDatabaseError);
  P.DataType = ftSmallint;
  // 40000 is above 32767, the largest smallint. The error comes at the bind, not when the value is
  // set.
  P.SetValue(40000);
  EXPECT_THROW(P.BindValue(), EDatabaseError); // never silently cut
  P.SetAsLargeInt(5000000000LL);
  EXPECT_EQ(P.BindValue().toLongLong(), 5000000000LL);
  P.SetAsFloat(1.5);
  EXPECT_EQ(P.AsString(), QStringLiteral("1,5"));
  P.SetAsDateTime(EncodeDate(2024, 3, 1));
  EXPECT_EQ(P.BindValue().toDateTime().date(), QDate(2024, 3, 1));
  P.Clear();
  EXPECT_TRUE(P.IsNull());
  EXPECT_FALSE(P.BindValue().isValid());
  P.SetAsBlob(QByteArray("\x01\x02", 2));
  EXPECT_EQ(P.DataType, ftBlob);
  EXPECT_EQ(P.AsBlob().size(), 2);
}

TEST(SqlScript, SplitsAtTheSeparatorWithSetTerm) {
  auto C = SplitSqlScript(QStringLiteral("CREATE TABLE A (X INT);\n"
                                         "INSERT INTO A VALUES (';');  -- a; comment\n"
                                         "/* only ; a comment */\n"
                                         "SET TERM ^ ;\n"
                                         "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
                                         "SET TERM ; ^\n"
                                         "COMMIT;\n"
                                         "UPDATE A SET X = 1"));
  ASSERT_EQ(C.size(), 5u);
  EXPECT_EQ(C[0].Text, QStringLiteral("CREATE TABLE A (X INT)"));
  EXPECT_EQ(C[1].Text, QStringLiteral("INSERT INTO A VALUES (';')"));
  EXPECT_EQ(C[2].Text, QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
  EXPECT_EQ(C[2].Line, 5);
  EXPECT_EQ(C[3].Text, QStringLiteral("COMMIT"));
  EXPECT_EQ(C[4].Text, QStringLiteral("UPDATE A SET X = 1"));
  EXPECT_EQ(C[4].Line, 8);
}

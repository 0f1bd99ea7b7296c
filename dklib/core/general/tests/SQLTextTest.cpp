// SQL literals and text builders of the general component, in both dialects.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"

#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace DkGenel;

namespace {

// Builds the test dates with zero milliseconds. Leaving out the time gives midnight, so At(2024,
// 3, 5) is a whole number of days.
TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0) {
  return EncodeDateTime(Y, M, D, H, N, S, 0);
}

// Every call returns a new component owned by the caller, so the dialect and date type of one case
// cannot leak into the next.
std::unique_ptr<TDkGenelCmp> Genel(TDatabaseType ADialect, TFiltreDateType ADateType = dtTimeStamp) {
  auto G = std::make_unique<TDkGenelCmp>();
  G->DatabaseType = ADialect;
  G->DBDateType = ADateType;
  return G;
}

} // namespace

// Day, month and time parts carry no leading zeros, and the month is a short English name.
// Firebird separates the time parts with points and SQL Server with colons. The component's date
// type matters just for adtDefault: the dtDateOrTime row with an explicit adtTimeStamp still
// prints 23:59:59.
TEST(SQLTextTest, DateLiteralsByDialectAndDateType) {
  struct TCase {
    TDatabaseType Dialect;
    TFiltreDateType DBDate;
    TDkGenelDateType Kind;
    TDateTime Value;
    const char *Expected;
  } Cases[] = {
      {dbtFirebird, dtTimeStamp, adtTimeStamp, At(2024, 3, 5, 9, 5, 0), "5.Mar.2024 9.5.0"},
      {dbtSQLServer, dtTimeStamp, adtTimeStamp, At(2024, 3, 5, 9, 5, 0), "5.Mar.2024 9:5:0"},
      {dbtFirebird, dtTimeStamp, adtDateOrTime, At(2024, 3, 5, 9, 5, 0), "5.Mar.2024"},
      // adtDefault follows the component's date type.
      {dbtFirebird, dtTimeStamp, adtDefault, At(2024, 3, 5, 9, 5, 0), "5.Mar.2024 9.5.0"},
      {dbtFirebird, dtDateOrTime, adtDefault, At(2024, 3, 5, 9, 5, 0), "5.Mar.2024"},
      {dbtSQLServer, dtDateOrTime, adtTimeStamp, At(2024, 12, 31, 23, 59, 59), "31.Dec.2024 23:59:59"},
      {dbtFirebird, dtTimeStamp, adtTimeStamp, At(2024, 1, 1), "1.Jan.2024 0.0.0"},
  };
  for (const TCase &C : Cases) {
    auto G = Genel(C.Dialect, C.DBDate);
    EXPECT_EQ(G->SQLTarihCevir(C.Value, C.Kind), QString::fromUtf8(C.Expected)) << C.Expected;
  }
  auto G = Genel(dbtFirebird);
  // No date: the null text, or NULL for the quoted form.
  EXPECT_EQ(G->SQLTarihCevir(0, QStringLiteral("NULL"), adtTimeStamp), QStringLiteral("NULL"));
  // A negative value counts as no date, just as 0 does, and the given null text comes back as it
  // is.
  EXPECT_EQ(G->SQLTarihCevir(-5, QStringLiteral("x")), QStringLiteral("x"));
  // NULL has to stay outside the quotes, since 'NULL' would be a four-letter string to the server.
  EXPECT_EQ(G->SQLTarihCevirQ(0), QStringLiteral("NULL"));
  EXPECT_EQ(G->SQLTarihCevirQ(At(2024, 3, 5), adtDateOrTime), QStringLiteral("'5.Mar.2024'"));
}

TEST(SQLTextTest, TimeLiterals) {
  auto Fb = Genel(dbtFirebird);
  auto Ms = Genel(dbtSQLServer);
  // The value 1.0 means that there is no time and gives an empty text. Zero cannot have that role
  // because it is midnight, a real time that prints as 0.0.0.
  EXPECT_EQ(Fb->SQLSaatCevir1(1.0), QString());
  EXPECT_EQ(Fb->SQLSaatCevir1(0.0), QStringLiteral("0.0.0"));
  EXPECT_EQ(Ms->SQLSaatCevir1(EncodeTime(14, 7, 9, 0)), QStringLiteral("14:7:9"));
  // The quoted form also returns an empty text here, not a pair of quotes.
  EXPECT_EQ(Fb->SQLSaatCevirIns2(1.0), QString());
  EXPECT_EQ(Fb->SQLSaatCevirIns2(EncodeTime(8, 30, 0, 0)), QStringLiteral("'8.30.0'"));

  // The record is posted without a value, so SAAT is null. The variants that take a field then
  // answer NULL without quotes, while the ones that take a plain value answer with an empty text.
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("SAAT"), ftTime);
  T.CreateDataSet();
  T.Append();
  T.Post();
  TField *F = T.FieldByName(QStringLiteral("SAAT"));
  EXPECT_EQ(Fb->SQLSaatCevir2(F), QStringLiteral("NULL"));
  EXPECT_EQ(Fb->SQLSaatCevirIns1(F), QStringLiteral("NULL"));
  // F belongs to the dataset and reads its current record, so the pointer fetched while the field
  // was null now sees the posted time.
  T.Edit();
  F->SetAsDateTime(EncodeTime(8, 30, 15, 0));
  T.Post();
  EXPECT_EQ(Fb->SQLSaatCevir2(F), QStringLiteral("8.30.15"));
  EXPECT_EQ(Ms->SQLSaatCevirIns1(F), QStringLiteral("'8:30:15'"));
}

TEST(SQLTextTest, NumberLiteralsUseThePointWhateverTheLocale) {
  // With a point as the locale's separator the rows below would pass even if the code used the
  // locale, so the test stops here unless the separator is a comma.
  ASSERT_EQ(FormatSettings.DecimalSeparator, QLatin1Char(','));
  // 1234567.891 shows that no thousands separator is written, and 1e20 that large values switch to
  // an exponent without a plus sign.
  struct TCase {
    Extended Value;
    const char *Expected;
  } Cases[] = {{12.5, "12.5"}, {-3, "-3"}, {0.1, "0.1"}, {1234567.891, "1234567.891"}, {1e20, "1E20"}};
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::SQLSayiCevir(C.Value), QString::fromLatin1(C.Expected));
  // Zero is replaced by the given null text, unquoted. Other values are put in quotes.
  EXPECT_EQ(TDkGenelCmp::SQLSayiCevirIns(0, QStringLiteral("NULL")), QStringLiteral("NULL"));
  EXPECT_EQ(TDkGenelCmp::SQLSayiCevirIns(2.25, QStringLiteral("NULL")), QStringLiteral("'2.25'"));

  // The second argument is what comes back when the text is not a number. An empty text counts as
  // not a number, hence the 7 in the last check.
  EXPECT_DOUBLE_EQ(double(TDkGenelCmp::SQLdenSayiCevir(QStringLiteral("12.5"), -1)), 12.5);
  EXPECT_DOUBLE_EQ(double(TDkGenelCmp::SQLdenSayiCevir(QStringLiteral("abc"), -1)), -1);
  EXPECT_DOUBLE_EQ(double(TDkGenelCmp::SQLdenSayiCevir(QString(), 7)), 7);
}

TEST(SQLTextTest, DateLiteralsReadBack) {
  // Reading back ignores the case of the month name, accepts a time with colons and takes midnight
  // when the time is missing.
  EXPECT_DOUBLE_EQ(TDkGenelCmp::SQLDateStrToDate(QStringLiteral("5.Mar.2024")), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(TDkGenelCmp::SQLDateStrToDate(QStringLiteral("5.MAR.2024 9:5:0")),
                   At(2024, 3, 5, 9, 5, 0));
  EXPECT_DOUBLE_EQ(TDkGenelCmp::SQLDateStrToDate(QStringLiteral("31.dec.1999")), EncodeDate(1999, 12, 31));
  // An unknown month raises an error. There is no fallback value here, unlike in SQLdenSayiCevir.
  EXPECT_THROW(TDkGenelCmp::SQLDateStrToDate(QStringLiteral("5.Foo.2024")), EConvertError);
}

TEST(SQLTextTest, TextValuesAndInLists) {
  // Empty text, blanks and the word null in any mix of case turn into the null text, with or
  // without quoting. With Quote false a value passes as it stands, which lets an expression such
  // as GEN_ID(G, 1) reach the statement.
  struct TCase {
    const char *Value;
    bool Quote;
    const char *Expected;
  } Texts[] = {{"", true, "NULL"},       {"   ", true, "NULL"},   {"null", true, "NULL"},
               {"NuLL", false, "NULL"},  {"Ali", true, "'Ali'"}, {"O'Brien", true, "'O''Brien'"},
               {"GEN_ID(G, 1)", false, "GEN_ID(G, 1)"}};
  for (const TCase &C : Texts)
    EXPECT_EQ(TDkGenelCmp::SQLGetStr(QString::fromUtf8(C.Value), C.Quote, QStringLiteral("NULL")),
              QString::fromUtf8(C.Expected))
        << C.Value;

  // A separator at the end adds no item, but an empty item in the middle is kept as ''. Blank
  // input still gives one item, because IN () without any is not valid SQL. Line breaks separate
  // items as well, whatever Sep is, and CR LF counts as one break. Quotes inside an item are
  // doubled, so the last row stays a single literal.
  struct TInCase {
    const char *Value;
    char Sep;
    const char *Expected;
  } Ins[] = {{"A,B,", ',', "'A','B'"},
             {"", ',', "''"},
             {"  ", ',', "''"},
             {"A", ',', "'A'"},
             {"A,,B", ',', "'A','','B'"},
             {"O'Brien;X", ';', "'O''Brien','X'"},
             {"A\r\nB\nC", ',', "'A','B','C'"},
             {"x') OR (1=1", ',', "'x'') OR (1=1'"}};
  for (const TInCase &C : Ins)
    EXPECT_EQ(TDkGenelCmp::SQLInOlustur(QString::fromUtf8(C.Value), QLatin1Char(C.Sep)),
              QString::fromUtf8(C.Expected))
        << C.Value;
}

TEST(SQLTextTest, ConditionTails) {
  // The quote in the value makes each comparison row check the doubling too. Like1 puts the
  // wildcard at the end and so matches a beginning, Like2 matches anywhere, and the two null tests
  // ignore the value. Word operators start with a blank, so a tail can directly follow a column
  // name: AD becomes AD LIKE 'A''B%'.
  const QString V = QStringLiteral("A'B");
  struct TCase {
    TSQLFilterTypeA Kind;
    const char *Expected;
  } Cases[] = {{sftEsitA, "='A''B'"},
               {sftKucukA, "<'A''B'"},
               {sftBuyukA, ">'A''B'"},
               {sftEsitDegilA, "<>'A''B'"},
               {sftKucukEsitA, "<='A''B'"},
               {sftBuyukEsitA, ">='A''B'"},
               {sftLike1A, " LIKE 'A''B%'"},
               {sftNotLike1A, " NOT LIKE 'A''B%'"},
               {sftLike2A, " LIKE '%A''B%'"},
               {sftNotLike2A, " NOT LIKE '%A''B%'"},
               {sftIsNullA, " IS NULL"},
               {sftIsNotNullA, " IS NOT NULL"}};
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::SQLFiltreKodOlustur(V, C.Kind), QString::fromUtf8(C.Expected)) << int(C.Kind);
}

TEST(SQLTextTest, SubstringAndRowLimits) {
  // With false as the last argument AD stays a column name. With true the text becomes a quoted
  // literal.
  EXPECT_EQ(Genel(dbtFirebird)->SQLSubStr(QStringLiteral("AD"), 1, 3, false),
            QStringLiteral("SUBSTRING(AD FROM 1 FOR 3)"));
  // The %1 in the value has to survive. Chained QString::arg calls would take it for a placeholder
  // and put a later argument there.
  EXPECT_EQ(Genel(dbtSQLServer)->SQLSubStr(QStringLiteral("A'%1"), 2, 5, true),
            QStringLiteral("SUBSTRING('A''%1',2,5)"));
  EXPECT_TRUE(TDkGenelCmp::IsSQLFirst(QStringLiteral("SELECT FIRST 10 * FROM T")));
  EXPECT_TRUE(TDkGenelCmp::IsSQLFirst(QStringLiteral("SELECT TOP 5 * FROM T")));
  EXPECT_TRUE(TDkGenelCmp::IsSQLFirst(QStringLiteral("SELECT * FROM T ROWS 1 TO 5")));
  // FIRSTNAME starts with FIRST but is a column, so the keyword must match as a whole word.
  EXPECT_FALSE(TDkGenelCmp::IsSQLFirst(QStringLiteral("SELECT FIRSTNAME FROM T")));
}

TEST(SQLTextTest, SchemaStatementsAdaptToTheDatabase) {
  // The statement has one example of each thing that differs: a collation, a text blob and a
  // timestamp.
  const QString Sql = QStringLiteral(
      "CREATE TABLE X (A VARCHAR(20) COLLATE PXW_TURK_CI_AI, B BLOB SUB_TYPE 1 SEGMENT SIZE 80, C TIMESTAMP)");
  auto Ms = Genel(dbtSQLServer);
  // The COLLATE clause goes, but the blank before it stays, which explains the gap before the
  // comma.
  EXPECT_EQ(Ms->UpdateSQLReplaceStr(Sql), QStringLiteral("CREATE TABLE X (A VARCHAR(20) , B [text], C datetime)"));
  // Unicode changes VARCHAR to NVARCHAR and [text] to [ntext]. The datetime column is the same
  // either way.
  Ms->SetDBIsUnicode(true);
  EXPECT_EQ(Ms->UpdateSQLReplaceStr(Sql),
            QStringLiteral("CREATE TABLE X (A NVARCHAR(20) , B [ntext], C datetime)"));
  Ms->SetDBIsUnicode(false);

  auto Fb = Genel(dbtFirebird);
  // On Firebird the text is unchanged until DBCollate is set, and then just the collation name is
  // exchanged.
  EXPECT_EQ(Fb->UpdateSQLReplaceStr(Sql), Sql);
  Fb->DBCollate = QStringLiteral("UNICODE_CI");
  EXPECT_EQ(Fb->UpdateSQLReplaceStr(Sql),
            QStringLiteral("CREATE TABLE X (A VARCHAR(20) COLLATE UNICODE_CI, B BLOB SUB_TYPE 1 "
                           "SEGMENT SIZE 80, C TIMESTAMP)"));
}

TEST(SQLTextTest, ConditionLineGoesBeforeGroupingOrOrdering) {
  struct TCase {
    const char *Text;
    const char *Expected;
  } Cases[] = {
      {"SELECT * FROM T\nWHERE 1=1\nORDER BY A", "SELECT * FROM T\nWHERE 1=1\nAND B=1\nORDER BY A\n"},
      // GROUP BY wins over ORDER BY; a double blank still matches, lower case lines too.
      {"SELECT A FROM T\nWHERE 1=1\ngroup  by A\nORDER BY A",
       "SELECT A FROM T\nWHERE 1=1\nAND B=1\ngroup  by A\nORDER BY A\n"},
      {"SELECT * FROM T\nWHERE 1=1", "SELECT * FROM T\nWHERE 1=1\nAND B=1\n"},
  };
  for (const TCase &C : Cases) {
    TStringList L;
    L.SetText(QString::fromUtf8(C.Text));
    // The condition becomes a line of its own. Without grouping or ordering it goes to the end.
    TDkGenelCmp::SqlSartEkle(&L, QStringLiteral("AND B=1"));
    // Text() closes the last line with the line break too, so each expected text ends in \n.
    L.SetLineBreak(QStringLiteral("\n"));
    EXPECT_EQ(L.Text(), QString::fromUtf8(C.Expected)) << C.Text;
  }
}

TEST(SQLTextTest, InsertLinesAndAliases) {
  TStringList L;
  // Values are copied into the statement as given, so the caller has to quote them beforehand, as
  // with 'x' here.
  TDkGenelCmp::SQLInsertEkle(&L, QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")},
                             {QStringLiteral("1"), QStringLiteral("'x'")});
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L[0], QStringLiteral("INSERT INTO T(A,B) VALUES(1,'x');"));

  // The search is for M followed by a point, in that case. MM.AD therefore becomes MK.AD, m.X
  // stays, and so does the declaration MUSTERI M, which has no point after it.
  EXPECT_EQ(TDkGenelCmp::AliasReplaceStr(QStringLiteral("SELECT M.AD, MM.AD, m.X FROM MUSTERI M"),
                                         {QStringLiteral("M")}, {QStringLiteral("K")}),
            QStringLiteral("SELECT K.AD, MK.AD, m.X FROM MUSTERI M"));
}

TEST(SQLTextTest, AliasesReplacedInAQuery) {
  TDkAdQuery Q;
  Q.SQL()->SetText(QStringLiteral("SELECT M.AD FROM MUSTERI M\r\nWHERE M.ID=1 AND H.ID=2"));
  // This entry must be gone afterwards: the call replaces the list with the old=new pairs it was
  // given.
  Q.AliasList->Add(QStringLiteral("old"));
  TDkGenelCmp::AliasReplace(&Q, {QStringLiteral("M"), QStringLiteral("H")}, {QStringLiteral("K"), QStringLiteral("X")});
  EXPECT_EQ(Q.SQL()->ToStringList(),
            (QStringList{QStringLiteral("SELECT K.AD FROM MUSTERI M"), QStringLiteral("WHERE K.ID=1 AND X.ID=2")}));
  EXPECT_EQ(Q.AliasList->ToStringList(), (QStringList{QStringLiteral("M=K"), QStringLiteral("H=X")}));
}

// Each test gets a new fixture and with it an empty table in memory.
class SQLTextDataSetTest : public testing::Test {
protected:
  void SetUp() override {
    T.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 20);
    T.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    T.FieldDefs().Add(QStringLiteral("NOT_"), ftWideMemo);
    T.CreateDataSet();
  }
  TADMemTable T;
};

TEST_F(SQLTextDataSetTest, ListOfDistinctValues) {
  // Without records the list holds -1, so an IN (...) built around it remains valid SQL.
  EXPECT_EQ(TDkGenelCmp::DkSQLListFunc(&T, QStringLiteral("AD"), true), QStringLiteral("'-1'"));
  EXPECT_EQ(TDkGenelCmp::DkSQLListFunc(&T, QStringLiteral("AD"), false), QStringLiteral("-1"));
  for (const char *V : {"A", "A", "", "B", "O'N"})
    T.AppendRecord({QString::fromUtf8(V), 1.0, QString()});
  // The cursor is moved to the third of five records. The result must still hold A from the
  // records before it, and the position must be 3 again afterwards, with the controls enabled. The
  // second A and the empty value are left out.
  T.First();
  T.Next();
  T.Next();
  EXPECT_EQ(TDkGenelCmp::DkSQLListFunc(&T, QStringLiteral("AD"), true), QStringLiteral("'A','B','O''N'"));
  EXPECT_EQ(T.RecNo(), 3);
  EXPECT_FALSE(T.ControlsDisabled());
}

TEST_F(SQLTextDataSetTest, ListStopsAt1300Values) {
  // The numbers are all different, so dropping duplicates cannot shorten the list, and they
  // contain no comma that would upset the count.
  for (int I = 0; I < 1400; ++I)
    T.AppendRecord({QString::number(I), 1.0, QString()});
  EXPECT_EQ(TDkGenelCmp::DkSQLListFunc(&T, QStringLiteral("AD"), false).split(QLatin1Char(',')).size(), 1300);
}

TEST_F(SQLTextDataSetTest, PlaceholdersFilledFromTheCurrentRecord) {
  T.AppendRecord({QStringLiteral("Ali [TUTAR]"), 12.5, QStringLiteral("satır")});
  // A format stands before the semicolon and the field name after it, with blanks around either
  // ignored. Field names match in any case. A placeholder with an unknown field and a bracket that
  // is not closed stay in the text.
  struct TCase {
    const char *Text;
    const char *Expected;
  } Cases[] = {
      {"[#0.00;TUTAR]", "12.50"},
      {"Tutar: [ #0.000; TUTAR ] TL", "Tutar: 12.500 TL"},
      {"[#,0.00;TUTAR]", "12.50"},
      {"[YOK] ve [#0.00;YOK]", "[YOK] ve [#0.00;YOK]"},
      // The value of a field is not searched again for placeholders.
      {"[AD]/[NOT_]", "Ali [TUTAR]/satır"},
      {"[ad] [", "Ali [TUTAR] ["},
  };
  // Patterns write with the locale's separators.
  TFormatSettings Saved = FormatSettings;
  // FormatSettings is global, so the change reaches other code until it is undone below.
  FormatSettings.DecimalSeparator = QLatin1Char('.');
  FormatSettings.ThousandSeparator = QLatin1Char(',');
  for (const TCase &C : Cases)
    EXPECT_EQ(TDkGenelCmp::StringToDataSetReplace(QString::fromUtf8(C.Text), &T), QString::fromUtf8(C.Expected))
        << C.Text;
  // A failed EXPECT does not leave the test, so the settings are restored even when a case above
  // fails. The last check then needs the comma back.
  FormatSettings = Saved;
  EXPECT_EQ(TDkGenelCmp::StringToDataSetReplace(QStringLiteral("[#0.00;TUTAR]"), &T), QStringLiteral("12,50"));
}

TEST_F(SQLTextDataSetTest, TextWrappedIntoRecords) {
  // Lines hold at most 12 characters: "satır uzun" has 10, and adding "bir" would make 14. The
  // line break starts a new record. The part in quotes is 18 long but is not split.
  TDkGenelCmp::StringToDataSet(&T, QStringLiteral("AD"),
                               QStringLiteral("Birinci satır uzun bir metin\r\nikinci 'tırnak içi metin' son"),
                               QStringLiteral(" "), 12);
  QStringList Lines;
  for (T.First(); !T.Eof(); T.Next())
    Lines << T.FieldByName(QStringLiteral("AD"))->AsString();
  EXPECT_EQ(Lines, (QStringList{QStringLiteral("Birinci"), QStringLiteral("satır uzun"), QStringLiteral("bir metin"),
                                QStringLiteral("ikinci"), QStringLiteral("'tırnak içi metin'"),
                                QStringLiteral("son")}));
}

TEST_F(SQLTextDataSetTest, SelectListFromFieldOrigins) {
  // AD needs no alias because its origin already ends in the field's name, while BORC gets AS
  // TUTAR. NOT_ has no origin and is left out.
  T.FieldByName(QStringLiteral("AD"))->Origin = QStringLiteral("M.AD");
  T.FieldByName(QStringLiteral("TUTAR"))->Origin = QStringLiteral("H.BORC");
  EXPECT_EQ(TDkGenelCmp::GetQuerySelectSQL(&T), QStringLiteral("M.AD,H.BORC AS TUTAR"));
}

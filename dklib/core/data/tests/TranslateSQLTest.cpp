// Run-time rewrite of the program's Firebird-dialect SQL for MS SQL Server and Firebird.
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// The cases hold letters such as "İ" in UTF-8, which a Latin-1 conversion would split into wrong
// characters.
QString Q(const char *AUtf8) { return QString::fromUtf8(AUtf8); }

// Stands at the head of translated MS SQL Server texts that contain INSERT INTO. @GEN_VALUE2 is
// the variable of an unmarked call, @GEN_VALUE3 that of a call marked "#3". The line break belongs
// to the expected text.
const char *const CDeclare = "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\n";

// One translation with the settings it runs under. The defaults let most cases name just driver,
// input and expected output. The strings are plain pointers, so a text built at run time has to
// outlive the call that uses the case.
struct TCase {
  const char *Driver;
  const char *In;
  const char *Out;
  // Goes to gDkDBIsUnicode.
  bool Unicode = false;
  // Goes to gDkMSSQLSequence.
  bool Sequence = false;
  const char *Version = nullptr; // engine version; nullptr: the connection has none
};

// The rules depend on three program-wide switches. The fixture saves them, starts a test from
// known values and puts them back, so neither the order of the tests nor a failed one changes the
// result of another.
class TranslateSQLTest : public testing::Test {
protected:
  void SetUp() override {
    FTranslate = gDkTranslateSQL;
    FUnicode = gDkDBIsUnicode;
    FSequence = gDkMSSQLSequence;
    gDkTranslateSQL = true;
    gDkDBIsUnicode = false;
    gDkMSSQLSequence = false;
  }
  void TearDown() override {
    gDkTranslateSQL = FTranslate;
    gDkDBIsUnicode = FUnicode;
    gDkMSSQLSequence = FSequence;
  }

  // Sets both optional switches from the case on each call, so a case does not inherit them from
  // the one before. They keep these values after the return, which matters to a test that later
  // calls TranslateSQL directly.
  static QString Run(const TCase &C) {
    gDkDBIsUnicode = C.Unicode;
    gDkMSSQLSequence = C.Sequence;
    // Stays empty for a case without a version, which is how TranslateSQL is told that the engine
    // version is unknown.
    TDkEngineVersionFunc Version;
    if (C.Version) {
      const QString V = Q(C.Version);
      // Captured by value, because V ends with this block while the function is called later.
      Version = [V] { return V; };
    }
    return TranslateSQL(Q(C.Driver), Q(C.In), Version);
  }

  static void Check(const std::vector<TCase> &ACases) {
    for (const TCase &C : ACases) {
      // The cases of a table share one EXPECT line, so the trace is what tells which driver and
      // input failed.
      SCOPED_TRACE(testing::Message() << C.Driver << ": " << C.In);
      // Compared as UTF-8 std::string, which the test framework prints readably on a mismatch.
      EXPECT_EQ(Run(C).toStdString(), std::string(C.Out));
    }
  }

private:
  bool FTranslate = true, FUnicode = false, FSequence = false;
};

// Plain text replacements for MS SQL Server. FIRST becomes TOP, "FROM RDB$DATABASE" is removed
// with its leading blank, and the program's own functions get the prefix "dbo." and a trailing 1.
// STARTING WITH turns into LIKE with nothing added to the operand. The PTMP_ prefix becomes "##",
// the mark of a global temporary table.
TEST_F(TranslateSQLTest, MSSQLReplacements) {
  // WITH RECURSIVE is replaced just once: in the case with two of them the second stays as it was.
  // The lower-case input at the end passes through untouched.
  Check({
      {"MSSQL", "SELECT FIRST 10 * FROM CARI", "SELECT TOP 10 * FROM CARI"},
      {"MSSQL", "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE", "SELECT CURRENT_TIMESTAMP"},
      {"MSSQL", "SELECT SAYIYUVARLA(TUTAR, 2), TELEFONDUZENLE(TEL) FROM CARI",
       "SELECT dbo.SAYIYUVARLA1(TUTAR, 2), dbo.TELEFONDUZENLE1(TEL) FROM CARI"},
      {"MSSQL", "SELECT * FROM ODA O LEFT JOIN1 (SELECT FIRST 1 * FROM KONAK K) X ON 1=1",
       "SELECT * FROM ODA O OUTER APPLY (SELECT TOP 1 * FROM KONAK K) X ON 1=1"},
      {"MSSQL", "SELECT ADI || ' ' || SOYADI FROM CARI", "SELECT ADI + ' ' + SOYADI FROM CARI"},
      {"MSSQL", "SELECT * FROM CARI WHERE ADI STARTING WITH :ADI",
       "SELECT * FROM CARI WHERE ADI LIKE :ADI"},
      {"MSSQL",
       "SELECT ANALIZGUNBUL(A), ANALIZGUNBULSIRA(A), MAXMINVAL(A, B), ENDECRYPT(A), "
       "NUMARAURET(A)",
       "SELECT dbo.ANALIZGUNBUL1(A), dbo.ANALIZGUNBULSIRA1(A), dbo.MAXMINVAL1(A, B), "
       "dbo.ENDECRYPT1(A), dbo.NUMARAURET1(A)"},
      {"MSSQL", "WITH RECURSIVE A AS (SELECT 1 X) SELECT * FROM A; WITH RECURSIVE B AS (SELECT 2 X)",
       "WITH A AS (SELECT 1 X) SELECT * FROM A; WITH RECURSIVE B AS (SELECT 2 X)"},
      {"MSSQL", "SELECT POSITION('A', ADI), STRLEN(ADI), CHAR_LENGTH(ADI) FROM CARI",
       "SELECT CHARINDEX('A', ADI), LEN(ADI), LEN(ADI) FROM CARI"},
      {"MSSQL", "SELECT * FROM PTMP_LISTE", "SELECT * FROM ##LISTE"},
      {"MSSQL", "EXECUTE PROCEDURE SP_HESAPLA(1)", "EXEC SP_HESAPLA(1)"},
      {"MSSQL", "SELECT CAST(GIRIS AS TIMESTAMP) FROM KONAK",
       "SELECT CAST(GIRIS AS DATETIME) FROM KONAK"},
      // Every replacement matches case-sensitively.
      {"MSSQL", "select first 10 * from rdb$database where a starting with b",
       "select first 10 * from rdb$database where a starting with b"},
  });
}

// GEN_ID(name, step) becomes a subselect on the procedure SP_GEN_ID. The generator name is put in
// quotes, because the procedure takes it as a string, and the step is copied as written. To find
// the end of the call the brackets are matched, so "GEN_ID(G, (1 + 2))" keeps its whole step.
TEST_F(TranslateSQLTest, FirebirdRules) {
  // GM_FISNOURET is written with two closing brackets. The translation opens one bracket of its
  // own before SELECT, and the second closing bracket pairs with it: "GM_FISNOURET(5))" gives
  // "(SELECT FIS_NO FROM FISNO_URET(5))".
  Check({
      {"IB", "SELECT GEN_ID(CARI_GEN, 1) FROM RDB$DATABASE",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('CARI_GEN', 1)) FROM RDB$DATABASE"},
      {"IB", "SELECT * FROM ODA O LEFT JOIN1 KONAK K ON K.ODA_ID = O.ID",
       "SELECT * FROM ODA O LEFT JOIN KONAK K ON K.ODA_ID = O.ID"},
      {"IB", "INSERT INTO T (ID, A) SELECT !GEN_ID(T_GEN, 1), A FROM S",
       "INSERT INTO T (ID, A) SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('T_GEN', 1)), A FROM S"},
      {"IB", "INSERT INTO T (ID, NO) VALUES (GEN_ID(A_GEN, 1), #3GEN_ID(B_GEN, 1))",
       "INSERT INTO T (ID, NO) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('A_GEN', 1)), "
       "(SELECT GEN_VALUE FROM SP_GEN_ID('B_GEN', 1)))"},
      // Any variable digit is a mark for MS SQL Server only.
      {"IB", "SELECT #2GEN_ID(G, 1) FROM RDB$DATABASE",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G', 1)) FROM RDB$DATABASE"},
      {"IB", "SELECT GM_FISNOURET(5)) AS NO FROM RDB$DATABASE",
       "SELECT (SELECT FIS_NO FROM FISNO_URET(5)) AS NO FROM RDB$DATABASE"},
      // A nested step expression; a call without a step (SP_GEN_ID allows it).
      {"IB", "SELECT GEN_ID(G, (1 + 2)) FROM RDB$DATABASE",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G', (1 + 2))) FROM RDB$DATABASE"},
      {"IB", "SELECT GEN_ID(G) FROM RDB$DATABASE",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G')) FROM RDB$DATABASE"},
      // A call already written through the procedure stops the rule: later calls stay.
      {"IB", "SELECT SP_GEN_ID('A', 1), GEN_ID(B, 1) FROM RDB$DATABASE",
       "SELECT SP_GEN_ID('A', 1), GEN_ID(B, 1) FROM RDB$DATABASE"},
      {"IB", "SELECT GEN_ID(A, 1), (SELECT GEN_VALUE FROM SP_GEN_ID('B', 1)), GEN_ID(C, 1)",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('A', 1)), (SELECT GEN_VALUE FROM SP_GEN_ID('B', 1)), "
       "GEN_ID(C, 1)"},
      // An unclosed call is left to the server.
      {"IB", "SELECT GEN_ID(G, 1 FROM RDB$DATABASE", "SELECT GEN_ID(G, 1 FROM RDB$DATABASE"},
      // Translating twice changes nothing more.
      {"IB", "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G', 1)) FROM RDB$DATABASE",
       "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G', 1)) FROM RDB$DATABASE"},
      // The MS SQL Server rules do not apply on Firebird.
      {"IB", "SELECT FIRST 10 ADI || SOYADI FROM PTMP_LISTE",
       "SELECT FIRST 10 ADI || SOYADI FROM PTMP_LISTE"},
  });
}

// A marker is "#" with three digits and stands on both sides of the text it applies to. The
// enclosed text is put into the template of the driver: "#001" cuts a timestamp to its date,
// "#005" takes the time, "#002" keeps the text as it is, and an empty "#004" pair stands for "%"
// on MS SQL Server and for nothing on Firebird.
TEST_F(TranslateSQLTest, DialectMarkers) {
  // In "!001!TR KAYIT_TARIHI!001" the name is TR and the fragment is the rest, including its
  // leading blank; hence two blanks after SELECT in the result. The reference "#001#TR#001" is
  // replaced by the fragment without the date template. A name that was not defined, such as YOK,
  // is left as plain text. SQLite has no templates, so even the text between "#003" marks stays
  // there.
  Check({
      {"IB", "SELECT #001KAYIT_TARIHI#001 FROM CARI",
       "SELECT CAST(CAST(KAYIT_TARIHI AS DATE) AS TIMESTAMP) FROM CARI"},
      {"MSSQL", "SELECT #001KAYIT_TARIHI#001 FROM CARI",
       "SELECT DATEADD(DAY,DATEDIFF(DAY,0,KAYIT_TARIHI),0) FROM CARI"},
      {"IB", "SELECT #002ADI#002 FROM CARI", "SELECT ADI FROM CARI"},
      {"MSSQL", "SELECT #002ADI#002 FROM CARI", "SELECT ADI FROM CARI"},
      // TranslateSQL drops the text between two "#003" on both dialects.
      {"IB", "SELECT ADI#003, SOYADI#003 FROM CARI", "SELECT ADI FROM CARI"},
      {"MSSQL", "SELECT ADI#003, SOYADI#003 FROM CARI", "SELECT ADI FROM CARI"},
      {"IB", "WHERE ADI LIKE 'A#004#004'", "WHERE ADI LIKE 'A'"},
      {"MSSQL", "WHERE ADI LIKE 'A#004#004'", "WHERE ADI LIKE 'A%'"},
      {"IB", "SELECT #005GIRIS#005 FROM KONAK", "SELECT CAST(GIRIS AS TIME) FROM KONAK"},
      {"MSSQL", "SELECT #005GIRIS#005 FROM KONAK", "SELECT CAST(GIRIS AS TIME) FROM KONAK"},
      // Several pairs of one marker, and the enclosed text taken literally (no "%s" in it
      // is read as a template).
      {"IB", "#001A#001 + #001B#001", "CAST(CAST(A AS DATE) AS TIMESTAMP) + CAST(CAST(B AS DATE) AS TIMESTAMP)"},
      {"MSSQL", "SELECT '#002%s %%#002'", "SELECT '%s %%'"},
      // Without a closing marker the template gets an empty text and the rest stays.
      {"IB", "SELECT #001KAYIT_TARIHI FROM CARI",
       "SELECT CAST(CAST( AS DATE) AS TIMESTAMP)KAYIT_TARIHI FROM CARI"},
      // Named fragments: the definition stays in place, the reference gets a copy.
      {"IB", "SELECT !001!TR KAYIT_TARIHI!001 AS T, #001#TR#001 AS G FROM X",
       "SELECT  KAYIT_TARIHI AS T,  KAYIT_TARIHI AS G FROM X"},
      {"MSSQL", "WHERE #002#F#002 = 1 AND !002!F A.ADI!002 = 2",
       "WHERE  A.ADI = 1 AND  A.ADI = 2"},
      {"IB", "SELECT #001#YOK#001 FROM X", "SELECT YOK FROM X"},
      // A driver with no templates keeps the enclosed text.
      {"SQLite", "SELECT #001KAYIT_TARIHI#001, #003ADI#003 FROM CARI",
       "SELECT KAYIT_TARIHI, ADI FROM CARI"},
  });
}

TEST_F(TranslateSQLTest, SwitchedOffChangesNothing) {
  // Holds something for several rules at once: FIRST, GEN_ID, two kinds of marker, "||" and
  // RDB$DATABASE. If a rule still ran, the text would differ.
  const QString Script =
      Q("SELECT FIRST 1 GEN_ID(G, 1), #001A#001, ADI || 'x', #003B#003 FROM RDB$DATABASE");
  // The other two switches are turned on as well, to show that this one overrules them. An engine
  // version in the second call makes no difference either.
  gDkTranslateSQL = false;
  gDkDBIsUnicode = true;
  gDkMSSQLSequence = true;
  EXPECT_EQ(TranslateSQL(Q("IB"), Script), Script);
  EXPECT_EQ(TranslateSQL(Q("MSSQL"), Script, [] { return Q("15.0.2000.5"); }), Script);
  EXPECT_EQ(TranslateSQL(Q("MSSQL"), Q("INSERT INTO T VALUES (GEN_ID(G, 1))")),
            Q("INSERT INTO T VALUES (GEN_ID(G, 1))"));
}

// MS SQL Server cannot call the generator procedure inside a VALUES list. The call is therefore
// replaced by a variable, and an EXECUTE line that fills the variable is put directly before the
// INSERT line. This form applies when sequences are switched off, when the version is unknown or
// when the engine is too old for them.
TEST_F(TranslateSQLTest, InsertGeneratorVariableForm) {
  const std::string D = CDeclare;
  // The blank in "@INCREMENT= 1" comes from the source: whatever follows the comma in
  // "GEN_ID(CARI_GEN, 1)" is copied, blank included. The DECLARE line depends on the words INSERT
  // INTO being somewhere in the text, so even the UPDATE with those words in a literal gets it. A
  // text that already begins with a DECLARE does not get a second one.
  const std::vector<std::pair<const char *, std::string>> Cases = {
      // Every statement with "INSERT INTO" gets the DECLARE line, with or without a call.
      {"INSERT INTO T (A) VALUES (1)", D + "INSERT INTO T (A) VALUES (1)"},
      {"UPDATE T SET A = 'INSERT INTO'", D + "UPDATE T SET A = 'INSERT INTO'"},
      {"DECLARE @X INT\r\nINSERT INTO T (A) VALUES (1)", "DECLARE @X INT\r\nINSERT INTO T (A) VALUES (1)"},
      {"INSERT INTO CARI (ID, ADI) VALUES (GEN_ID(CARI_GEN, 1), :ADI)",
       D + "EXECUTE SP_GEN_ID @GEN_NAME=CARI_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "INSERT INTO CARI (ID, ADI) VALUES (@GEN_VALUE2, :ADI)"},
      // "#3" gives the second call its own variable; the EXECUTE lines stand in the
      // reverse order of the calls.
      {"INSERT INTO T (ID, NO) VALUES (GEN_ID(A_GEN, 1), #3GEN_ID(B_GEN, 5))",
       D + "EXECUTE SP_GEN_ID @GEN_NAME=B_GEN,@INCREMENT= 5,@GEN_VALUE=@GEN_VALUE3 OUTPUT\r\n"
           "EXECUTE SP_GEN_ID @GEN_NAME=A_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "INSERT INTO T (ID, NO) VALUES (@GEN_VALUE2, @GEN_VALUE3)"},
      // Two unmarked calls share @GEN_VALUE2.
      {"INSERT INTO T (ID, NO) VALUES (GEN_ID(A_GEN, 1), GEN_ID(B_GEN, 1))",
       D + "EXECUTE SP_GEN_ID @GEN_NAME=B_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "EXECUTE SP_GEN_ID @GEN_NAME=A_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "INSERT INTO T (ID, NO) VALUES (@GEN_VALUE2, @GEN_VALUE2)"},
      // "#2" names the default variable; the mark does not stay in the text.
      {"INSERT INTO T (ID) VALUES (#2GEN_ID(A_GEN, 1))",
       D + "EXECUTE SP_GEN_ID @GEN_NAME=A_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "INSERT INTO T (ID) VALUES (@GEN_VALUE2)"},
      // "!": one value per row of an INSERT ... SELECT.
      {"  INSERT INTO T (ID, A) SELECT !GEN_ID(T_GEN, 1), A FROM S",
       D + "EXECUTE SP_GEN_ID @GEN_NAME=T_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "  INSERT INTO T (ID, A) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID "
           "FROM SYS.DATABASES)) + @GEN_VALUE2, A FROM S"},
      // Only lines that begin with INSERT INTO take part; each line keeps its own break.
      {"DELETE FROM T;\nINSERT INTO T (ID)\nSELECT GEN_ID(G, 1) FROM S;\nINSERT INTO U (ID) VALUES (GEN_ID(H, 1))\n",
       D + "DELETE FROM T;\nINSERT INTO T (ID)\nSELECT GEN_ID(G, 1) FROM S;\n"
           "EXECUTE SP_GEN_ID @GEN_NAME=H,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
           "INSERT INTO U (ID) VALUES (@GEN_VALUE2)\n"},
  };
  // Six combinations of version and switch must give the same output. Versions 9 and 10.50 come
  // before the generation with sequences, so the switch has no effect on them. The cast gives the
  // null pointer the type of the other list elements, without which the list type could not be
  // deduced.
  for (const char *Version : {static_cast<const char *>(nullptr), "10.50.1600.1", "9.00.1399.06"})
    for (const bool Sequence : {false, true}) {
      for (const auto &[In, Out] : Cases) {
        SCOPED_TRACE(testing::Message() << (Version ? Version : "-") << " " << Sequence << ": " << In);
        // Run does not read the expected text of a case, so it is left empty and the comparison is
        // made here.
        EXPECT_EQ(Run({"MSSQL", In, "", false, Sequence, Version}).toStdString(), Out);
      }
    }
  // Sequences are used only when the product generation supports them.
  EXPECT_EQ(Run({"MSSQL", "INSERT INTO T (ID) VALUES (GEN_ID(G, 1))", "", false, false, "16.0.1000.6"})
                .toStdString(),
            D + "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                "INSERT INTO T (ID) VALUES (@GEN_VALUE2)");
}

// With the switch on and an engine from version 11 up, the call becomes NEXT VALUE FOR with the
// generator name. An EXECUTE line per call still stands before the INSERT, now with a step of 0,
// and the step written in the call is not carried over.
TEST_F(TranslateSQLTest, InsertGeneratorSequenceForm) {
  const std::string D = CDeclare;
  // Version 11 is the lowest generation tested with sequences and 16 a later one, so the rule has
  // to compare the leading number and not look for one release.
  for (const char *Version : {"11.0.2100.60", "16.0.1000.6"}) {
    SCOPED_TRACE(Version);
    // The expected text is a temporary string behind c_str(). It lives until the end of this whole
    // statement, so the pointer is valid throughout Check.
    Check({
        {"MSSQL", "INSERT INTO CARI (ID, ADI) VALUES (GEN_ID(CARI_GEN, 1), :ADI)",
         (D + "EXECUTE SP_GEN_ID @GEN_NAME=CARI_GEN, @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT\r\n"
              "INSERT INTO CARI (ID, ADI) VALUES (NEXT VALUE FOR CARI_GEN, :ADI)")
             .c_str(),
         false, true, Version},
    });
    // The marks give way to blanks, one per character: "!" leaves one and "#3" leaves two, which
    // explains the two blanks after SELECT and the three before the second NEXT. Both EXECUTE
    // lines use @GEN_VALUE2 here, even the one for the call marked "#3".
    EXPECT_EQ(Run({"MSSQL", "INSERT INTO T (ID, NO, A) SELECT !GEN_ID(A_GEN, 1), #3GEN_ID(B_GEN, 1), A FROM S",
                   "", false, true, Version})
                  .toStdString(),
              D + "EXECUTE SP_GEN_ID @GEN_NAME=B_GEN, @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT\r\n"
                  "EXECUTE SP_GEN_ID @GEN_NAME=A_GEN, @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT\r\n"
                  "INSERT INTO T (ID, NO, A) SELECT  NEXT VALUE FOR A_GEN,   NEXT VALUE FOR B_GEN, A FROM S");
  }
}

// Two kinds of failure reach the caller as exceptions, while a call of unknown form is no error
// and passes through. In "#XGEN_ID(" the X stands where the variable digit belongs, so its
// conversion to a number fails.
TEST_F(TranslateSQLTest, InsertGeneratorErrors) {
  // A "#" two characters before GEN_ID( must be followed by a digit.
  EXPECT_THROW(Run({"MSSQL", "INSERT INTO T (ID) VALUES (#XGEN_ID(G, 1))", ""}), EConvertError);
  // The connection error of reading the engine version reaches the caller.
  gDkMSSQLSequence = true;
  // This call does not go through Run, so the switch set just above stays on and the version is
  // asked for. The lambda needs its return type written out because its body has no return
  // statement to deduce it from.
  EXPECT_THROW(TranslateSQL(Q("MSSQL"), Q("INSERT INTO T (ID) VALUES (GEN_ID(G, 1))"),
                            []() -> QString { throw EDatabaseError(Q("bağlantı yok")); }),
               EDatabaseError);
  // A call that is not of the form GEN_ID(name, step) is left to the server.
  EXPECT_EQ(TranslateSQL(Q("MSSQL"), Q("INSERT INTO T (ID) VALUES (GEN_ID(G))")).toStdString(),
            std::string(CDeclare) + "INSERT INTO T (ID) VALUES (GEN_ID(G))");
}

// DAY, MONTH and YEAR have functions of their own on MS SQL Server, the other supported units go
// through DATEPART. Blanks around the unit and its case do not matter: " weekday " gives WEEKDAY.
// YEARDAY needs the "- 1" because Firebird counts 1 January as 0 and DAYOFYEAR counts it as 1.
TEST_F(TranslateSQLTest, Extract) {
  // The bracket inside CAST(GIRIS AS TIMESTAMP) must not end the EXTRACT early. Its content is
  // still subject to the other rules, so TIMESTAMP becomes DATETIME within the same statement.
  Check({
      {"MSSQL", "SELECT EXTRACT(DAY FROM TARIH), EXTRACT(MONTH FROM TARIH), EXTRACT(YEAR FROM TARIH)",
       "SELECT DAY(TARIH), MONTH(TARIH), YEAR(TARIH)"},
      {"MSSQL", "SELECT EXTRACT(HOUR FROM T), EXTRACT( weekday  FROM T ), EXTRACT(MINUTE FROM T)",
       "SELECT DATEPART(HOUR, T), DATEPART(WEEKDAY, T), DATEPART(MINUTE, T)"},
      {"MSSQL", "WHERE EXTRACT(YEAR FROM CAST(GIRIS AS TIMESTAMP)) = 2024",
       "WHERE YEAR(CAST(GIRIS AS DATETIME)) = 2024"},
      {"MSSQL", "SELECT EXTRACT(SECOND FROM T), EXTRACT(WEEK FROM T), EXTRACT(YEARDAY FROM T)",
       "SELECT DATEPART(SECOND, T), DATEPART(ISO_WEEK, T), (DATEPART(DAYOFYEAR, T) - 1)"},
      // A unit without an MS SQL Server form is dropped.
      {"MSSQL", "SELECT EXTRACT(QUARTER FROM T) AS Q", "SELECT  AS Q"},
      {"IB", "SELECT EXTRACT(DAY FROM TARIH) FROM RDB$DATABASE",
       "SELECT EXTRACT(DAY FROM TARIH) FROM RDB$DATABASE"},
  });
}

// "FROM " and "FOR " inside the call are each replaced by a comma, and the blank before them
// stays, which gives "ADI ,1 ,3". The form with commas has neither word and is left as it is.
TEST_F(TranslateSQLTest, Substring) {
  // With nested calls the words have to be matched to their own bracket level: the outer call
  // takes "FROM 2 FOR 2" and the inner one "FROM 1 FOR 5". A call without a closing bracket is not
  // changed at all.
  Check({
      {"MSSQL", "SELECT SUBSTRING(ADI FROM 1 FOR 3) FROM CARI", "SELECT SUBSTRING(ADI ,1 ,3) FROM CARI"},
      {"MSSQL", "SELECT SUBSTRING(ADI, 1, 3) FROM CARI", "SELECT SUBSTRING(ADI, 1, 3) FROM CARI"},
      {"MSSQL", "SELECT SUBSTRING(UPPER(ADI) FROM 2 FOR 5), SUBSTRING(SOYADI FROM 1 FOR 1) FROM CARI",
       "SELECT SUBSTRING(UPPER(ADI) ,2 ,5), SUBSTRING(SOYADI ,1 ,1) FROM CARI"},
      {"MSSQL", "SELECT SUBSTRING(SUBSTRING(ADI FROM 1 FOR 5) FROM 2 FOR 2) FROM CARI",
       "SELECT SUBSTRING(SUBSTRING(ADI ,1 ,5) ,2 ,2) FROM CARI"},
      {"MSSQL", "SELECT SUBSTRING(ADI FROM 1", "SELECT SUBSTRING(ADI FROM 1"},
      {"IB", "SELECT SUBSTRING(ADI FROM 1 FOR 3) FROM CARI", "SELECT SUBSTRING(ADI FROM 1 FOR 3) FROM CARI"},
  });
}

// On a Unicode database an N goes before the opening quote of a literal, and VARCHAR( becomes
// NVARCHAR(. This needs both MS SQL Server and the switch; the last case shows that Firebird
// ignores it.
TEST_F(TranslateSQLTest, UnicodeLiterals) {
  // A doubled quote belongs to the literal and does not open a new one, so 'O''NEİL' gets a single
  // N, while the empty literal '' gets its own. A literal that already has its N does not get
  // another. The case that starts with a quote covers a literal with no character before it.
  Check({
      {"MSSQL", "SELECT * FROM CARI WHERE ADI='ALİ'", "SELECT * FROM CARI WHERE ADI=N'ALİ'", true},
      {"MSSQL", "SELECT * FROM CARI WHERE ADI='ALİ'", "SELECT * FROM CARI WHERE ADI='ALİ'", false},
      {"MSSQL", "WHERE ADI=N'ALİ'", "WHERE ADI=N'ALİ'", true},
      {"MSSQL", "WHERE ADI='O''NEİL' AND B=''", "WHERE ADI=N'O''NEİL' AND B=N''", true},
      {"MSSQL", "'Ş' + ADI", "N'Ş' + ADI", true},
      // Every literal, up to the last one.
      {"MSSQL", "WHERE K IN ('A','B','Ç','D')", "WHERE K IN (N'A',N'B',N'Ç',N'D')", true},
      {"MSSQL", "SELECT CAST(ADI AS VARCHAR(50))", "SELECT CAST(ADI AS NVARCHAR(50))", true},
      {"MSSQL", "SELECT CAST(ADI AS VARCHAR(50))", "SELECT CAST(ADI AS VARCHAR(50))", false},
      {"IB", "WHERE ADI='ALİ'", "WHERE ADI='ALİ'", true},
  });
}

// The document number follows the pattern of the generator calls: the call becomes @GM_FISNO, an
// EXECUTE before the statement fills it, and a DECLARE is added at the top unless the text has
// one. For two calls the EXECUTE lines again stand in reverse order, kind 2 before kind 1.
TEST_F(TranslateSQLTest, DocumentNumber) {
  // The call ends with two brackets and both are removed. In "GM_FISNOURET(3)))" the third one
  // closes the VALUES list and has to stay. When the INSERT rule applies too, the DECLARE of
  // @GM_FISNO comes first, and its EXECUTE stands after the one for the generator.
  Check({
      {"MSSQL", "SELECT GM_FISNOURET(5)) AS NO FROM RDB$DATABASE",
       "DECLARE @GM_FISNO BIGINT;\r\nEXECUTE FISNO_URET @FISTIPI=5,@FIS_NO=@GM_FISNO OUTPUT\r\n"
       "SELECT @GM_FISNO AS NO"},
      {"MSSQL", "DECLARE @GM_FISNO BIGINT;\nUPDATE F SET NO = GM_FISNOURET(1)), B = GM_FISNOURET(2)) WHERE ID = 1",
       "DECLARE @GM_FISNO BIGINT;\n"
       "EXECUTE FISNO_URET @FISTIPI=2,@FIS_NO=@GM_FISNO OUTPUT\r\n"
       "EXECUTE FISNO_URET @FISTIPI=1,@FIS_NO=@GM_FISNO OUTPUT\r\n"
       "UPDATE F SET NO = @GM_FISNO, B = @GM_FISNO WHERE ID = 1"},
      // A quoted kind removes just the call, not the text after it.
      {"MSSQL", "SELECT GM_FISNOURET('A')) AS NO, 1 AS X",
       "DECLARE @GM_FISNO BIGINT;\r\nEXECUTE FISNO_URET @FISTIPI='A',@FIS_NO=@GM_FISNO OUTPUT\r\n"
       "SELECT @GM_FISNO AS NO, 1 AS X"},
      // Together with the INSERT rule.
      {"MSSQL", "INSERT INTO FIS (ID, NO) VALUES (GEN_ID(FIS_GEN, 1), GM_FISNOURET(3)))",
       "DECLARE @GM_FISNO BIGINT;\r\nDECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\n"
       "EXECUTE SP_GEN_ID @GEN_NAME=FIS_GEN,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
       "EXECUTE FISNO_URET @FISTIPI=3,@FIS_NO=@GM_FISNO OUTPUT\r\n"
       "INSERT INTO FIS (ID, NO) VALUES (@GEN_VALUE2, @GM_FISNO)"},
  });
}

// TranslateSQL looks for its patterns inside literals too, so a value containing one would be
// altered on its way to the database. SQLLiteralText prevents this by cutting the pattern in two:
// "PTMP_" becomes 'P' || 'TMP_', which no rule matches and which the server joins to the same
// value.
TEST_F(TranslateSQLTest, LiteralTextIsLeftAlone) {
  // Quotes are doubled; a text a rule would rewrite is cut into two joined literals.
  const struct {
    const char *In;
    // The body alone, without the outer quotes.
    const char *Out;
  } Bodies[] = {
      {"Ayşe", "Ayşe"},
      {"O'Brien", "O''Brien"},
      {"x#004y", "x#' || '004y"},
      {"##001", "##' || '001"},
      {"a||b", "a|' || '|b"},
      {"a|||b", "a|' || '|' || '|b"},
      {"SP_GEN_ID(G)", "SP_G' || 'EN_ID(G)"},
      {" FIRST", " ' || 'FIRST"},
      {"PTMP_", "P' || 'TMP_"},
  };
  // In "a|||b" two neighbouring bars would still look like a join after a single cut, so there is
  // a cut between each pair: "a|", "|" and "|b".
  for (const auto &B : Bodies)
    EXPECT_EQ(SQLLiteralText(Q(B.In)), Q(B.Out)) << B.In;
  // In a statement the literal passes both translations as it stands (on MS SQL Server only
  // its joins become "+").
  for (const char *V : {"LEFT JOIN1 #001#X#001 !GEN_ID(G,1) #3GEN_ID(G,1) GM_FISNOURET(1)) #005a#005",
                        "INSERT INTO T SAYIYUVARLA( TELEFONDUZENLE( STARTING WITH ANALIZGUNBULSIRA( MAXMINVAL(",
                        "ENDECRYPT( NUMARAURET( WITH RECURSIVE POSITION( EXTRACT(DAY FROM X) SUBSTRING(A FROM 1)",
                        "EXECUTE PROCEDURE STRLEN( CHAR_LENGTH( AS TIMESTAMP) VARCHAR(1) DECLARE @GM_FISNO",
                        "x FROM RDB$DATABASE || FIRST"}) {
    // The outer quotes are added here, since SQLLiteralText returns what goes between them. The
    // values together hold the triggers of many rules; INSERT INTO, for one, would otherwise bring
    // a DECLARE line in front of this UPDATE.
    const QString Sql = QStringLiteral("UPDATE T SET A='") + SQLLiteralText(Q(V)) + QStringLiteral("' WHERE B=1");
    EXPECT_EQ(TranslateSQL(QStringLiteral("IB"), Sql), Sql) << V;
    QString Ms = Sql;
    // The pattern includes the quotes, so this turns the joins between the pieces into "+" and
    // leaves bars that belong to the value alone.
    Ms.replace(QStringLiteral("' || '"), QStringLiteral("' + '"));
    EXPECT_EQ(TranslateSQL(QStringLiteral("MSSQL"), Sql), Ms) << V;
  }
}

} // namespace

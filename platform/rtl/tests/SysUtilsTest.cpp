/*
 * Checks the text, integer, rounding, path, file and GUID routines of SysUtils.h by calling them
 * with literal inputs and comparing with literal results. Where one routine has many edge cases, a
 * local table holds a row per case and a loop runs it, with the input streamed into the failure
 * message so that a broken row can be told. Failing conversions are expected to throw
 * EConvertError, whose Message is compared word for word. The tests share no variables, but the
 * file test runs as a sequence on real files below Testing::Home(), where each step relies on what
 * the one before left on disk.
 */
#include "platform/rtl/SysUtils.h"

#include "testing/TestHome.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {
// One row: Copy(Text, Index, Count) must give Expected. The texts are UTF-8 literals, turned into
// QString only in the loop.
struct TCopyCase {
  const char *Text;
  int Index, Count;
  const char *Expected;
};
} // namespace

// An index below 1 is moved up to 1 without shortening the count, so Copy("abcdef", -5, 2) is "ab"
// and not empty. A count that runs past the end is cut, as in 4, 100 giving "def". Index 7 of a
// six-letter text, a zero or negative count and an empty text give the empty text.
TEST(SysUtilsStrings, CopyIsOneBasedAndClamps) {
  const TCopyCase Cases[] = {
      {"abcdef", 1, 3, "abc"}, {"abcdef", 4, 100, "def"}, {"abcdef", 0, 2, "ab"},
      {"abcdef", -5, 2, "ab"}, {"abcdef", 6, 1, "f"},     {"abcdef", 7, 1, ""},
      {"abcdef", 2, 0, ""},    {"abcdef", 2, -1, ""},     {"", 1, 1, ""},
  };
  for (const TCopyCase &C : Cases)
    EXPECT_EQ(Copy(QString::fromUtf8(C.Text), C.Index, C.Count), QString::fromUtf8(C.Expected))
        << C.Text << " " << C.Index << " " << C.Count;
  // Without a count the copy runs to the end of the text.
  EXPECT_EQ(Copy(QStringLiteral("abcdef"), 3), QStringLiteral("cdef"));
}

// The text sought comes first and the text searched second. Positions start at 1, which leaves 0
// free to mean "not found".
TEST(SysUtilsStrings, PosIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos(QStringLiteral("c"), QStringLiteral("abcabc")), 3);
  EXPECT_EQ(Pos(QStringLiteral("x"), QStringLiteral("abc")), 0);
  // An empty needle counts as absent. QString::indexOf finds it at index 0, so a bare indexOf plus
  // one would answer 1 here.
  EXPECT_EQ(Pos(QString(), QStringLiteral("abc")), 0);
  EXPECT_EQ(Pos(QStringLiteral("a"), QString()), 0);
  EXPECT_EQ(Pos(QStringLiteral("C"), QStringLiteral("abc")), 0); // case-sensitive
  // The start position is one-based and itself searched: from 4 the next "c" is at 6, from 3 it is
  // the "c" at 3. The result counts from the start of the text, not from the start position.
  EXPECT_EQ(PosEx(QStringLiteral("c"), QStringLiteral("abcabc"), 4), 6);
  EXPECT_EQ(PosEx(QStringLiteral("c"), QStringLiteral("abcabc"), 3), 3);
  // A start past the end or below 1 finds nothing; it is not clamped as Copy clamps its index.
  EXPECT_EQ(PosEx(QStringLiteral("c"), QStringLiteral("abcabc"), 7), 0);
  EXPECT_EQ(PosEx(QStringLiteral("c"), QStringLiteral("abcabc"), 0), 0);
  EXPECT_EQ(Pos(u'b', QStringLiteral("abc")), 2);
}

// Both routines change S in place, and each step works on what the previous one left, so the steps
// cannot be reordered alone.
TEST(SysUtilsStrings, DeleteAndInsertWorkOnOneBasedPositions) {
  QString S = QStringLiteral("abcdef");
  // Two characters from position 2 are "b" and "c". The next call asks for 100 from position 3 and
  // takes the "ef" that is there.
  Delete(S, 2, 2);
  EXPECT_EQ(S, QStringLiteral("adef"));
  Delete(S, 3, 100);
  EXPECT_EQ(S, QStringLiteral("ad"));
  Delete(S, 0, 1); // out of the text: nothing
  Delete(S, 3, 1);
  EXPECT_EQ(S, QStringLiteral("ad"));
  // The new text goes in front of the character at the position, here between "a" and "d".
  Insert(QStringLiteral("XY"), S, 2);
  EXPECT_EQ(S, QStringLiteral("aXYd"));
  // Unlike Delete, Insert clamps a position outside the text: 99 appends, and -3 below puts the
  // text at the front.
  Insert(QStringLiteral("!"), S, 99);
  EXPECT_EQ(S, QStringLiteral("aXYd!"));
  Insert(QStringLiteral("<"), S, -3);
  EXPECT_EQ(S, QStringLiteral("<aXYd!"));
}

// Blanks inside the text stay; only the ends are cut. The \x01 goes too, as it is a control
// character lying between the last letter and the line end.
TEST(SysUtilsStrings, TrimRemovesBlanksAndControlCharacters) {
  const QString S = QStringLiteral(" \t\r\n ab c \x01\n");
  EXPECT_EQ(Trim(S), QStringLiteral("ab c"));
  EXPECT_EQ(TrimLeft(S), QStringLiteral("ab c \x01\n"));
  EXPECT_EQ(TrimRight(S), QStringLiteral(" \t\r\n ab c"));
  // QString() compares equal to an empty QString, so this asks for an empty result and not for a
  // null one.
  EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
  // A no-break space is no blank for Trim.
  EXPECT_EQ(Trim(QStringLiteral("\u00A0a")), QStringLiteral("\u00A0a"));
}

TEST(SysUtilsStrings, TurkishCasingOfTheAnsiRoutines) {
  struct TCase {
    QString In, Upper, Lower;
  };
  const TCase Cases[] = {
      {QStringLiteral("istanbul"), QStringLiteral("İSTANBUL"), QStringLiteral("istanbul")},
      {QStringLiteral("ılık"), QStringLiteral("ILIK"), QStringLiteral("ılık")},
      {QStringLiteral("IŞIK"), QStringLiteral("IŞIK"), QStringLiteral("ışık")},
      {QStringLiteral("İZMİR"), QStringLiteral("İZMİR"), QStringLiteral("izmir")},
      {QStringLiteral("çğöşü"), QStringLiteral("ÇĞÖŞÜ"), QStringLiteral("çğöşü")},
      {QStringLiteral("Straße"), QStringLiteral("STRAßE"), QStringLiteral("straße")}, // keeps length
      {QString(), QString(), QString()},
  };
  // Upper and Lower are both made from In, not one from the other, so a row needs no way back.
  for (const TCase &C : Cases) {
    EXPECT_EQ(AnsiUpperCase(C.In), C.Upper) << qPrintable(C.In);
    EXPECT_EQ(AnsiLowerCase(C.In), C.Lower) << qPrintable(C.In);
  }
}

TEST(SysUtilsStrings, PlainCasingTouchesOnlyAscii) {
  EXPECT_EQ(UpperCase(QStringLiteral("istanbul çay")), QStringLiteral("ISTANBUL çAY"));
  EXPECT_EQ(LowerCase(QStringLiteral("İSTANBUL IŞIK")), QStringLiteral("İstanbul iŞik"));
}

// For the ordering routines a less-than or greater-than result is tested by its sign, so callers
// should not count on a certain size.
TEST(SysUtilsStrings, Comparisons) {
  EXPECT_TRUE(SameText(QStringLiteral("Abc"), QStringLiteral("aBC")));
  EXPECT_FALSE(SameText(QStringLiteral("ı"), QStringLiteral("I"))); // ASCII only
  // Case is ignored before the order is decided: c comes before D. By character codes the lower
  // case text would come last.
  EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
  // Character codes decide, and "a" (97) lies after "B" (66), though the alphabet has them the
  // other way round.
  EXPECT_GT(CompareStr(QStringLiteral("a"), QStringLiteral("B")), 0); // ordinal
  EXPECT_EQ(CompareStr(QStringLiteral("ab"), QStringLiteral("ab")), 0);
  EXPECT_LT(CompareStr(QStringLiteral("ab"), QStringLiteral("abc")), 0);

  EXPECT_TRUE(AnsiSameText(QStringLiteral("ışık"), QStringLiteral("IŞIK")));
  EXPECT_TRUE(AnsiSameText(QStringLiteral("izmir"), QStringLiteral("İZMİR")));
  EXPECT_FALSE(AnsiSameText(QStringLiteral("izmir"), QStringLiteral("IZMIR")));
  EXPECT_EQ(AnsiCompareText(QStringLiteral("çay"), QStringLiteral("ÇAY")), 0);
  // Turkish order: c < ç < d, ı < i, o < ö < p.
  EXPECT_LT(AnsiCompareText(QStringLiteral("cam"), QStringLiteral("çam")), 0);
  EXPECT_LT(AnsiCompareText(QStringLiteral("çam"), QStringLiteral("dam")), 0);
  EXPECT_LT(AnsiCompareStr(QStringLiteral("ılık"), QStringLiteral("iğne")), 0);
  EXPECT_LT(AnsiCompareStr(QStringLiteral("öğle"), QStringLiteral("pul")), 0);
  // Only the difference is asserted; which of the two cases comes first is left open.
  EXPECT_NE(AnsiCompareStr(QStringLiteral("a"), QStringLiteral("A")), 0);
}

// The same text with three spellings shows what each flag adds. The last one, "ALİ", matches "ali"
// when case is ignored because İ is the capital of i.
TEST(SysUtilsStrings, StringReplaceFlags) {
  const QString S = QStringLiteral("Ali ali ALİ");
  // Without flags the case must match and one hit is replaced, so "Ali" is passed over and the
  // second word changes.
  EXPECT_EQ(StringReplace(S, QStringLiteral("ali"), QStringLiteral("x")), QStringLiteral("Ali x ALİ"));
  EXPECT_EQ(StringReplace(S, QStringLiteral("ali"), QStringLiteral("x"), {rfReplaceAll, rfIgnoreCase}),
            QStringLiteral("x x x"));
  // Ignoring case alone still replaces a single hit, which is now the first word.
  EXPECT_EQ(StringReplace(S, QStringLiteral("ali"), QStringLiteral("x"), {rfIgnoreCase}),
            QStringLiteral("x ali ALİ"));
  // Ignoring case goes by Turkish casing: "ALI" is not "ali".
  EXPECT_EQ(StringReplace(QStringLiteral("ALI"), QStringLiteral("ali"), QStringLiteral("x"),
                          {rfReplaceAll, rfIgnoreCase}),
            QStringLiteral("ALI"));
  // Replaced text is not searched again: three letters become six. A search that went back over
  // its own output would never end, as "aa" holds "a".
  EXPECT_EQ(StringReplace(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), {rfReplaceAll}),
            QStringLiteral("aaaaaa"));
  // An empty search text leaves the input alone, where QString::replace would put the new text
  // around each character.
  EXPECT_EQ(StringReplace(QStringLiteral("abc"), QString(), QStringLiteral("x"), {rfReplaceAll}),
            QStringLiteral("abc"));
}

TEST(SysUtilsStrings, QuotingAndDequoting) {
  // A quote inside the text is doubled, so that a reader can tell it from the closing one.
  EXPECT_EQ(QuotedStr(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
  EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
  EXPECT_EQ(AnsiQuotedStr(QStringLiteral("a\"b"), u'"'), QStringLiteral("\"a\"\"b\""));
  struct TCase {
    QString In, Out;
  };
  // Text that does not open with the quote, or is never closed, comes back unchanged, quote
  // included. What follows the closing quote is dropped: 'a'b gives a. Two quotes alone are an
  // empty quoted text, not one escaped quote.
  const TCase Cases[] = {
      {QStringLiteral("'abc'"), QStringLiteral("abc")},
      {QStringLiteral("'O''Neil'"), QStringLiteral("O'Neil")},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QStringLiteral("'abc"), QStringLiteral("'abc")},
      {QStringLiteral("''"), QString()},
      {QStringLiteral("'a'b"), QStringLiteral("a")},
      {QString(), QString()},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(AnsiDequotedStr(C.In, u'\''), C.Out) << qPrintable(C.In);
}

TEST(SysUtilsStrings, DelimitersAndRepetition) {
  // The first argument is a set of single characters, not a word to find. In "a/b.c/d" they stand
  // at 2, 4 and 6, and the last one wins.
  EXPECT_EQ(LastDelimiter(QStringLiteral("/\\."), QStringLiteral("a/b.c/d")), 6);
  EXPECT_EQ(LastDelimiter(QStringLiteral(";"), QStringLiteral("abc")), 0);
  EXPECT_TRUE(IsDelimiter(QStringLiteral(",;"), QStringLiteral("a;b"), 2));
  EXPECT_FALSE(IsDelimiter(QStringLiteral(",;"), QStringLiteral("a;b"), 1));
  // Position 4 is past the end of a three-character text and answers false instead of reading
  // there.
  EXPECT_FALSE(IsDelimiter(QStringLiteral(",;"), QStringLiteral("a;b"), 4));
  EXPECT_EQ(StringOfChar(u'-', 3), QStringLiteral("---"));
  EXPECT_EQ(StringOfChar(u'-', -1), QString());
  // A lone LF, a lone CR and a CRLF pair each count as one break. Handling the characters of the
  // pair one by one would turn it into two.
  EXPECT_EQ(AdjustLineBreaks(QStringLiteral("a\nb\rc\r\nd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(SysUtilsIntegers, IntToStrAndHex) {
  EXPECT_EQ(IntToStr(-42), QStringLiteral("-42"));
  // This is 2^53 + 1, which a double cannot hold, so the number must not pass through floating
  // point on its way.
  EXPECT_EQ(IntToStr(Q_INT64_C(9007199254740993)), QStringLiteral("9007199254740993"));
  EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
  // The digit count is a minimum and never shortens. The width of a negative number comes from its
  // type: 8 digits for int and, in the next line, 16 for qint64.
  EXPECT_EQ(IntToHex(-1, 2), QStringLiteral("FFFFFFFF"));
  EXPECT_EQ(IntToHex(Q_INT64_C(-1), 4), QStringLiteral("FFFFFFFFFFFFFFFF"));
  EXPECT_EQ(IntToHex(0xABCDEF), QStringLiteral("ABCDEF"));
}

TEST(SysUtilsIntegers, StrToIntReadsAsTheRunTimeDoes) {
  struct TCase {
    QString In;
    bool Ok;
    int Value;
  };
  // Blanks may lead but not follow. Hexadecimal is marked by $ or 0x, after the sign if there is
  // one, and is read as a bit pattern: $FFFFFFFF fills 32 bits and is -1, whereas the decimal
  // 2147483648, one above the largest int, fails. Digits of other scripts are refused.
  const TCase Cases[] = {
      {QStringLiteral("42"), true, 42},           {QStringLiteral("  42"), true, 42},
      {QStringLiteral("-42"), true, -42},         {QStringLiteral("+7"), true, 7},
      {QStringLiteral("$FF"), true, 255},         {QStringLiteral("0x1f"), true, 31},
      {QStringLiteral("-$10"), true, -16},        {QStringLiteral("$FFFFFFFF"), true, -1},
      {QStringLiteral("2147483647"), true, 2147483647},
      {QStringLiteral("-2147483648"), true, -2147483647 - 1},
      {QStringLiteral("2147483648"), false, 0},   {QStringLiteral("42 "), false, 0},
      {QStringLiteral(""), false, 0},             {QStringLiteral("-"), false, 0},
      {QStringLiteral("1.5"), false, 0},          {QStringLiteral("12a"), false, 0},
      {QStringLiteral("$"), false, 0},            {QStringLiteral("١٢"), false, 0},
  };
  for (const TCase &C : Cases) {
    // No row expects 12345, so a call that reports success without storing a number is caught.
    // After a failure V is not looked at.
    int V = 12345;
    EXPECT_EQ(TryStrToInt(C.In, V), C.Ok) << qPrintable(C.In);
    if (C.Ok) {
      EXPECT_EQ(V, C.Value) << qPrintable(C.In);
      EXPECT_EQ(StrToInt(C.In), C.Value);
    } else {
      // A text that TryStrToInt refuses must throw from StrToInt and give the default from
      // StrToIntDef, so the three agree on what a number is.
      EXPECT_THROW(StrToInt(C.In), EConvertError) << qPrintable(C.In);
      EXPECT_EQ(StrToIntDef(C.In, -9), -9);
    }
  }
  EXPECT_EQ(StrToInt64(QStringLiteral("9223372036854775807")), Q_INT64_C(9223372036854775807));
  EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
  // One above the largest qint64 must fail and not wrap round to the smallest.
  EXPECT_EQ(StrToInt64Def(QStringLiteral("9223372036854775808"), 5), 5);
  EXPECT_EQ(StrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
  try {
    StrToInt(QStringLiteral("abc"));
    // Reached only if StrToInt did not throw; without it a missing exception would let the test
    // pass.
    FAIL();
  } catch (const EConvertError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("'abc' geçerli bir tam sayı değil"));
  }
}

// True is written as -1 unless words are asked for. Reading is wider: a number other than 0, such
// as 2, is true, and the English words count in either case. The Turkish "evet" is not understood
// and throws, or gives the default.
TEST(SysUtilsIntegers, BooleanText) {
  EXPECT_EQ(BoolToStr(true), QStringLiteral("-1"));
  EXPECT_EQ(BoolToStr(false), QStringLiteral("0"));
  EXPECT_EQ(BoolToStr(true, true), QStringLiteral("True"));
  EXPECT_TRUE(StrToBool(QStringLiteral("true")));
  EXPECT_TRUE(StrToBool(QStringLiteral("-1")));
  EXPECT_TRUE(StrToBool(QStringLiteral("2")));
  EXPECT_FALSE(StrToBool(QStringLiteral("0")));
  EXPECT_FALSE(StrToBool(QStringLiteral("FALSE")));
  EXPECT_THROW(StrToBool(QStringLiteral("evet")), EConvertError);
  EXPECT_TRUE(StrToBoolDef(QStringLiteral("evet"), true));
}

TEST(SysUtilsMath, RoundingRules) {
  struct TCase {
    double In;
    qint64 Round, Trunc;
  };
  // Round takes an exact half to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Trunc cuts
  // towards zero on both sides, so -2.6 gives -2.
  const TCase Cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -2}, {-3.5, -4, -3},
                         {2.6, 3, 2}, {-2.6, -3, -2}, {0.5, 0, 0}, {1.5, 2, 1}};
  for (const TCase &C : Cases) {
    EXPECT_EQ(Round(C.In), C.Round) << C.In;
    EXPECT_EQ(Trunc(C.In), C.Trunc) << C.In;
  }
  // The fraction keeps the sign, and Int cuts towards zero: Int(-1.75) is -1, where Floor would
  // give -2.
  EXPECT_DOUBLE_EQ(Frac(-1.25), -0.25);
  EXPECT_DOUBLE_EQ(Int(-1.75), -1.0);
  // The second argument is a power of ten: 3 rounds to thousands, -2 to hundredths.
  EXPECT_DOUBLE_EQ(RoundTo(1234567, 3), 1235000);
  EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 2);
  EXPECT_DOUBLE_EQ(RoundTo(1.2345, -2), 1.23);
  EXPECT_DOUBLE_EQ(RoundTo(0.125, -2), 0.12); // exact half: to even
  // 0.125 is exact in binary and so a true half. RoundTo goes to the even 0.12, SimpleRoundTo away
  // from zero to 0.13, and the same way for the negative value.
  EXPECT_DOUBLE_EQ(SimpleRoundTo(0.125, -2), 0.13);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(-0.125, -2), -0.13);
  // Left out, the second argument means hundredths.
  EXPECT_DOUBLE_EQ(SimpleRoundTo(2.345), 2.35);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(1250, 2), 1300);
  EXPECT_EQ(Ceil(-1.5), -1);
  EXPECT_EQ(Floor(-1.5), -2);
  EXPECT_DOUBLE_EQ(Power(2, 10), 1024);
  EXPECT_DOUBLE_EQ(Power(4, 0.5), 2);
  EXPECT_TRUE(IsZero(1e-13));
  EXPECT_FALSE(IsZero(1e-11));
  // 0.1 + 0.2 is not the same double as 0.3; the comparison must allow for such a last-digit
  // difference and still tell 1.0 from 1.0001.
  EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
  EXPECT_FALSE(SameValue(1.0, 1.0001));
  EXPECT_EQ(Max(3, 5), 5);
  EXPECT_DOUBLE_EQ(Min(3.5, -1.0), -1.0);
}

// Either separator is accepted, but the parts returned are written with forward slashes.
TEST(SysUtilsFiles, PathPartsAcceptBackslashes) {
  EXPECT_EQ(ExtractFilePath(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b/"));
  EXPECT_EQ(ExtractFilePath(QStringLiteral("Settings\\Ini\\ayar.ini")), QStringLiteral("Settings/Ini/"));
  EXPECT_EQ(ExtractFilePath(QStringLiteral("c.txt")), QString());
  EXPECT_EQ(ExtractFileDir(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b"));
  EXPECT_EQ(ExtractFileDir(QStringLiteral("/c.txt")), QStringLiteral("/"));
  EXPECT_EQ(ExtractFileName(QStringLiteral("a\\b\\c.tar.gz")), QStringLiteral("c.tar.gz"));
  EXPECT_EQ(ExtractFileExt(QStringLiteral("a/b/c.tar.gz")), QStringLiteral(".gz"));
  // The dot belongs to the folder name, so the search for an extension must stop at the last
  // separator.
  EXPECT_EQ(ExtractFileExt(QStringLiteral("a.d/noext")), QString());
  EXPECT_EQ(ChangeFileExt(QStringLiteral("a.d/file.txt"), QStringLiteral(".bak")),
            QStringLiteral("a.d/file.bak"));
  EXPECT_EQ(ChangeFileExt(QStringLiteral("a.d/file"), QStringLiteral(".ini")),
            QStringLiteral("a.d/file.ini"));
  EXPECT_EQ(ChangeFileExt(QStringLiteral("file.txt"), QString()), QStringLiteral("file"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a\\b")), QStringLiteral("a/b/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a/b/")), QStringLiteral("a/b/"));
  // More than one trailing slash is removed, but the root stays "/" in the next line, as an empty
  // path would mean something else.
  EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a/b//")), QStringLiteral("a/b"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/")), QStringLiteral("/"));
  EXPECT_EQ(ExpandFileName(QStringLiteral("/a/b/../c.txt")), QStringLiteral("/a/c.txt"));
  EXPECT_TRUE(GetTempDir().endsWith(u'/'));
}

TEST(SysUtilsFiles, FolderAndFileOperations) {
  const QString Home = IncludeTrailingPathDelimiter(Testing::Home());
  const QString Dir = Home + QStringLiteral("Settings\\Ini\\AHMET");
  EXPECT_FALSE(DirectoryExists(Dir));
  // Several levels are made in one call here, while CreateDir below makes one level and fails if
  // its parent is missing.
  EXPECT_TRUE(ForceDirectories(Dir));
  EXPECT_TRUE(DirectoryExists(Home + QStringLiteral("Settings/Ini/AHMET/")));
  EXPECT_FALSE(FileExists(Dir)); // a folder is no file
  EXPECT_FALSE(CreateDir(Home + QStringLiteral("x/y"))); // parent missing

  const QString F = Home + QStringLiteral("Settings/Ini/ayar.ini");
  // -1 keeps a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(GetFileSize(F), -1);
  TDateTime Age = 0;
  EXPECT_FALSE(FileAge(F, Age));
  {
    // The inner block closes the file before its size is asked; until then the five bytes may
    // still sit in the buffer.
    QFile Out(F);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write("12345");
  }
  EXPECT_TRUE(FileExists(F));
  EXPECT_EQ(GetFileSize(F), 5);
  EXPECT_TRUE(FileAge(F, Age));
  EXPECT_LT(MinutesBetween(Age, Now()), 5);

  const QString G = Home + QStringLiteral("Settings/Ini/yeni.ini");
  EXPECT_TRUE(RenameFile(F, G));
  EXPECT_FALSE(FileExists(F));
  {
    // Opening for writing makes F again, empty, so that both names exist for the refused rename
    // below.
    QFile Out(F);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
  }
  // A refused rename must not overwrite: G is still there to be deleted in the next step, once.
  EXPECT_FALSE(RenameFile(F, G)); // the target exists
  EXPECT_TRUE(DeleteFile(G));
  EXPECT_FALSE(DeleteFile(G));
  EXPECT_FALSE(DeleteFile(Dir)); // never a folder
  // The folder is empty, as the ini files of this test lie one level above it.
  EXPECT_TRUE(RemoveDir(Dir));
  EXPECT_FALSE(DirectoryExists(Dir));
}

TEST(SysUtilsMisc, GuidsAndTicks) {
  TGUID G;
  EXPECT_EQ(CreateGUID(G), 0);
  const QString S = GUIDToString(G);
  // 32 hexadecimal digits, four dashes and two braces make 38.
  EXPECT_EQ(S.size(), 38);
  EXPECT_TRUE(S.startsWith(u'{') && S.endsWith(u'}'));
  EXPECT_EQ(S, S.toUpper());
  EXPECT_EQ(StringToGUID(S), G);
  EXPECT_EQ(StringToGUID(S.toLower()), G);
  EXPECT_THROW(StringToGUID(QStringLiteral("not a guid")), EConvertError);
  EXPECT_NE(CreateClassID(), CreateClassID());

  quint64 T0 = GetTickCount();
  Sleep(20);
  // The clock counts whole milliseconds, so a sleep of 20 may show as 19.
  EXPECT_GE(GetTickCount() - T0, 19u);
  // The value holds a letter outside ASCII, so its decoding is tested as well. The variable stays
  // set for the rest of the process.
  qputenv("MISAFIRA_RTL_TEST", "değer");
  EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("MISAFIRA_RTL_TEST")), QStringLiteral("değer"));
  EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("MISAFIRA_RTL_TEST_MISSING")), QString());
}

// Every conversion of the run-time tells a text it cannot read in the program's language,
// quoting the text; such a message is known as one whatever the quoted text says.
TEST(SysUtilsConversions, FailuresAreToldInTurkishQuotingTheText) {
  // A std::function lets routines with different arguments and results share one table. What names
  // the row in the trace, and Message is the whole text expected.
  const struct {
    const char *What;
    std::function<void()> Convert;
    QString Message;
  } Cases[] = {
      {"integer", [] { StrToInt(QStringLiteral("Erkek")); }, QStringLiteral("'Erkek' geçerli bir tam sayı değil")},
      {"float", [] { StrToFloat(QStringLiteral("1500Kredi kartı ödemesi")); },
       QStringLiteral("'1500Kredi kartı ödemesi' geçerli bir sayı değil")},
      {"boolean", [] { StrToBool(QStringLiteral("belki")); }, QStringLiteral("'belki' geçerli bir Evet/Hayır değeri değil")},
      {"date", [] { StrToDate(QStringLiteral("24012027")); }, QStringLiteral("'24012027' geçerli bir tarih değil")},
      {"time", [] { StrToTime(QStringLiteral("25:99")); }, QStringLiteral("'25:99' geçerli bir saat değil")},
      {"date and time", [] { StrToDateTime(QStringLiteral("dün")); }, QStringLiteral("'dün' geçerli bir tarih ve saat değil")},
      {"date parts", [] { EncodeDate(2024, 2, 30); }, QStringLiteral("'30.02.2024' geçerli bir tarih değil")},
      {"time parts", [] { EncodeTime(24, 0, 0, 0); }, QStringLiteral("'24:00:00' geçerli bir saat değil")},
      {"GUID", [] { StringToGUID(QStringLiteral("{x}")); }, QStringLiteral("'{x}' geçerli bir GUID değil")},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    try {
      C.Convert();
      // This notes the failure and goes on with the next row, where FAIL() would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError &E) {
      EXPECT_EQ(E.Message, C.Message);
      EXPECT_TRUE(IsConvertErrorText(E.Message));
    }
  }
  // The quoted text is the user's; it does not make a message one.
  EXPECT_TRUE(IsConvertErrorText(ConvertErrorText(TConvertKind::Float, QStringLiteral("connection lost to database"))));
  // Similar words without the quotes and the Turkish ending are no conversion message.
  EXPECT_FALSE(IsConvertErrorText(QStringLiteral("Connection lost to database")));
  // This begins like the message for a float but lacks the closing "değil", so the ending is
  // needed too.
  EXPECT_FALSE(IsConvertErrorText(QStringLiteral("'x' geçerli bir sayı")));
}

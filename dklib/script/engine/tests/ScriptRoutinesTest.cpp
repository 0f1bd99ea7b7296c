// The standard routines, one case each: the script calls the routine and hands what it
// gives to Rec, which records its text. The table is the list of the routines the standard
// declarations bind; a routine the engine declares and the table misses fails the test, and
// so does one the table names and the engine does not know.
#include "dklib/script/engine/ScriptEngine.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Script;

namespace {

// One row of the table. The recorder runs Code, the test joins what Rec received with "|", and the
// result is compared with Expected. A new standard routine needs a row here, or the test that
// compares the table with the engine's symbols fails.
struct TRoutineCase {
  // The name as the engine declares it. It is compared without regard to case, must be plain
  // Latin-1 and may appear once in the table. Code is free to use other routines as well; this
  // name alone decides which one the row counts for.
  const char *Routine;
  // Text that starts with "var " is taken as the declarations and body of a procedure and must
  // close with "end;". Other text is put between begin and end as it stands, so it must be
  // statements only. Both are read as UTF-8, because many rows hold Turkish letters.
  const char *Code;     // statements; every Rec(V) records the text of V
  // The TryEncodeDate row, for example, calls Rec three times: 29 February 2023 is refused, 29
  // February 2024 is accepted, and the date is day 45351, which gives "False|True|45351".
  // Fractions show a decimal comma, so a quarter of a day is "0,25".
  const char *Expected; // the records joined by "|"; "~" first: a regular expression
};

// Dates and numbers are Turkish (dd.mm.yyyy, decimal comma); 45000 is 15.03.2023.
const TRoutineCase RoutineCases[] = {
    // Dates and times.
    {"Now", "Rec(Abs(Now - (Date + Time)) < 0.001);", "True"},
    {"Date", "Rec(Frac(Date) = 0);", "True"},
    {"Time", "Rec((Time >= 0) and (Time < 1));", "True"},
    {"EncodeDate", "Rec(EncodeDate(2024, 2, 29));", "45351"},
    {"EncodeTime", "Rec(EncodeTime(12, 0, 0, 0));", "0,5"},
    {"EncodeDateTime", "Rec(FormatDateTime('dd.mm.yyyy hh:nn:ss', EncodeDateTime(2024, 3, 1, 13, 5, 9, 0)));",
     "01.03.2024 13:05:09"},
    {"TryEncodeDate", "var D: TDateTime; begin Rec(TryEncodeDate(2023, 2, 29, D)); Rec(TryEncodeDate(2024, 2, 29, D)); Rec(D); end;",
     "False|True|45351"},
    {"TryEncodeTime", "var T: TDateTime; begin Rec(TryEncodeTime(25, 0, 0, 0, T)); Rec(TryEncodeTime(6, 0, 0, 0, T)); Rec(T); end;",
     "False|True|0,25"},
    {"DecodeDate", "var Y, M, D: Word; begin DecodeDate(45351, Y, M, D); Rec(Y); Rec(M); Rec(D); end;", "2024|2|29"},
    {"DecodeTime", "var H, M, S, Ms: Word; begin DecodeTime(0.75 + 1 / 86400, H, M, S, Ms); Rec(H); Rec(M); Rec(S); end;",
     "18|0|1"},
    {"DateOf", "Rec(DateOf(45351.75));", "45351"},
    {"TimeOf", "Rec(TimeOf(45351.75));", "0,75"},
    {"DayOfWeek", "Rec(DayOfWeek(EncodeDate(2024, 3, 3)));", "1"},      // a Sunday
    {"DayOfTheWeek", "Rec(DayOfTheWeek(EncodeDate(2024, 3, 3)));", "7"}, // ISO: Sunday is 7
    {"DayOfTheYear", "Rec(DayOfTheYear(EncodeDate(2024, 3, 1)));", "61"},
    {"YearOf", "Rec(YearOf(45000));", "2023"},
    {"MonthOf", "Rec(MonthOf(45000));", "3"},
    {"DayOf", "Rec(DayOf(45000));", "15"},
    {"HourOf", "Rec(HourOf(45000.5));", "12"},
    {"MinuteOf", "Rec(MinuteOf(EncodeTime(10, 42, 5, 0)));", "42"},
    {"SecondOf", "Rec(SecondOf(EncodeTime(10, 42, 5, 0)));", "5"},
    {"MilliSecondOf", "Rec(MilliSecondOf(EncodeTime(10, 42, 5, 250)));", "250"},
    {"IncDay", "Rec(DateToStr(IncDay(EncodeDate(2024, 2, 28), 2)));", "01.03.2024"},
    {"IncWeek", "Rec(DateToStr(IncWeek(EncodeDate(2024, 2, 28))));", "06.03.2024"},
    {"IncMonth", "Rec(DateToStr(IncMonth(EncodeDate(2024, 1, 31)))); Rec(DateToStr(IncMonth(EncodeDate(2024, 3, 31), -1)));",
     "29.02.2024|29.02.2024"},
    {"IncYear", "Rec(DateToStr(IncYear(EncodeDate(2024, 2, 29), 1)));", "28.02.2025"},
    {"IncHour", "Rec(FormatDateTime('dd.mm hh:nn', IncHour(EncodeDate(2024, 1, 1), 25)));", "02.01 01:00"},
    {"IncMinute", "Rec(FormatDateTime('hh:nn', IncMinute(EncodeTime(23, 50, 0, 0), 15)));", "00:05"},
    {"IncSecond", "Rec(FormatDateTime('hh:nn:ss', IncSecond(EncodeTime(8, 0, 59, 0))));", "08:01:00"},
    {"IncMilliSecond", "Rec(MilliSecondOf(IncMilliSecond(EncodeTime(8, 0, 0, 998), 5)));", "3"},
    {"YearsBetween", "Rec(YearsBetween(EncodeDate(2024, 6, 1), EncodeDate(2020, 6, 2)));", "3"},
    {"MonthsBetween", "Rec(MonthsBetween(EncodeDate(2024, 6, 1), EncodeDate(2024, 1, 1)));", "4"},
    {"DaysBetween", "Rec(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1)));", "29"},
    {"HoursBetween", "Rec(HoursBetween(EncodeDate(2024, 3, 2), EncodeDate(2024, 3, 1)));", "24"},
    {"MinutesBetween", "Rec(MinutesBetween(EncodeTime(10, 0, 0, 0), EncodeTime(9, 15, 0, 0)));", "45"},
    {"SecondsBetween", "Rec(SecondsBetween(EncodeTime(10, 0, 0, 0), EncodeTime(9, 59, 30, 0)));", "30"},
    {"StartOfTheMonth", "Rec(DateToStr(StartOfTheMonth(EncodeDate(2024, 2, 17))));", "01.02.2024"},
    {"EndOfTheMonth", "Rec(FormatDateTime('dd.mm.yyyy hh:nn', EndOfTheMonth(EncodeDate(2024, 2, 17))));", "29.02.2024 23:59"},
    {"StartOfTheYear", "Rec(DateToStr(StartOfTheYear(EncodeDate(2024, 7, 17))));", "01.01.2024"},
    {"EndOfTheYear", "Rec(DateToStr(EndOfTheYear(EncodeDate(2024, 7, 17))));", "31.12.2024"},
    {"IsLeapYear", "Rec(IsLeapYear(2024)); Rec(IsLeapYear(1900)); Rec(IsLeapYear(2000));", "True|False|True"},
    {"DaysInMonth", "Rec(DaysInMonth(EncodeDate(2024, 2, 1))); Rec(DaysInMonth(EncodeDate(2023, 2, 1)));", "29|28"},
    {"DaysInAMonth", "Rec(DaysInAMonth(2024, 4));", "30"},
    {"DaysInYear", "Rec(DaysInYear(EncodeDate(2024, 5, 5)));", "366"},
    {"IsSameDay", "Rec(IsSameDay(45000.1, 45000.9)); Rec(IsSameDay(45000.9, 45001.1));", "True|False"},
    {"CompareDate", "Rec(CompareDate(45000.9, 45000.1)); Rec(CompareDate(45000, 45001));", "0|-1"},
    {"CompareDateTime", "Rec(CompareDateTime(45000.9, 45000.1));", "1"},
    {"DateTimeToUnix", "Rec(DateTimeToUnix(EncodeDate(1970, 1, 2)));", "86400"},
    {"UnixToDateTime", "Rec(DateToStr(UnixToDateTime(1700000000)));", "14.11.2023"},
    {"DateToStr", "Rec(DateToStr(45000));", "15.03.2023"},
    {"TimeToStr", "Rec(TimeToStr(0.5));", "12:00:00"},
    {"DateTimeToStr", "Rec(DateTimeToStr(45000.5));", "15.03.2023 12:00:00"},
    {"StrToDate", "Rec(StrToDate('15.03.2023'));", "45000"},
    {"StrToTime", "Rec(StrToTime('18:00'));", "0,75"},
    {"StrToDateTime", "Rec(StrToDateTime('15.03.2023 18:00'));", "45000,75"},
    {"StrToDateDef", "Rec(StrToDateDef('32.13.2023', 1)); Rec(StrToDateDef('15.03.2023', 1));", "1|45000"},
    {"StrToDateTimeDef", "Rec(StrToDateTimeDef('yok', 2));", "2"},
    {"TryStrToDate", "var D: TDateTime; begin Rec(TryStrToDate('30.02.2024', D)); Rec(TryStrToDate('15.03.2023', D)); Rec(D); end;",
     "False|True|45000"},
    {"FormatDateTime", "Rec(FormatDateTime('yyyy-mm-dd', 45000));", "2023-03-15"},
    // Texts.
    {"Copy", "Rec(Copy('Misafira', 2, 3)); Rec(Copy('Misafira', 5));", "isa|fira"},
    {"Pos", "Rec(Pos('fi', 'Misafira')); Rec(Pos('x', 'Misafira'));", "5|0"},
    {"PosEx", "Rec(PosEx('a', 'Misafira', 5));", "8"},
    {"Delete", "var S: string; begin S := 'Misafira'; Delete(S, 1, 4); Rec(S); end;", "fira"},
    {"Insert", "var S: string; begin S := 'Otel'; Insert('Misafira ', S, 1); Rec(S); end;", "Misafira Otel"},
    {"Trim", "Rec('[' + Trim('  oda 101 ') + ']');", "[oda 101]"},
    {"TrimLeft", "Rec('[' + TrimLeft('  oda ') + ']');", "[oda ]"},
    {"TrimRight", "Rec('[' + TrimRight('  oda ') + ']');", "[  oda]"},
    {"UpperCase", "Rec(UpperCase('istanbul ğ'));", "ISTANBUL ğ"},
    {"LowerCase", "Rec(LowerCase('İZMİR ABC'));", "İzmİr abc"},
    {"AnsiUpperCase", "Rec(AnsiUpperCase('istanbul ığüşöç'));", "İSTANBUL IĞÜŞÖÇ"},
    {"AnsiLowerCase", "Rec(AnsiLowerCase('IŞIK İZMİR'));", "ışık izmir"},
    {"UpCase", "Rec(UpCase('a')); Rec(UpCase('ş')); Rec(UpCase('Z'));", "A|ş|Z"},
    {"CompareText", "Rec(CompareText('abc', 'ABC')); Rec(CompareText('a', 'b') < 0);", "0|True"},
    {"CompareStr", "Rec(CompareStr('abc', 'ABC') <> 0);", "True"},
    {"SameText", "Rec(SameText('Oda', 'ODA'));", "True"},
    {"AnsiSameText", "Rec(AnsiSameText('ışık', 'IŞIK'));", "True"},
    {"AnsiCompareText", "Rec(AnsiCompareText('ŞEKER', 'şeker')); Rec(AnsiCompareText('çay', 'dağ') < 0);", "0|True"},
    {"AnsiCompareStr", "Rec(AnsiCompareStr('a', 'a')); Rec(AnsiCompareStr('ç', 'd') < 0);", "0|True"},
    {"SameStr", "Rec(SameStr('a', 'A'));", "False"},
    {"AnsiPos", "Rec(AnsiPos('ğ', 'dağ evi'));", "3"},
    {"QuotedStr", "Rec(QuotedStr('Ali''nin'));", "'Ali''nin'"},
    {"AnsiQuotedStr", "Rec(AnsiQuotedStr('a\"b', '\"'));", "\"a\"\"b\""},
    {"AnsiDequotedStr", "Rec(AnsiDequotedStr('\"a\"\"b\"', '\"'));", "a\"b"},
    {"StringOfChar", "Rec(StringOfChar('-', 4));", "----"},
    {"StringReplace", "Rec(StringReplace('a-b-c', '-', '+', [rfReplaceAll])); Rec(StringReplace('A-a', 'a', 'x', []));",
     "a+b+c|A-x"},
    {"Format", "Rec(Format('%s: %d oda, %.2f TL', ['Misafira', 12, 1234.5]));", "Misafira: 12 oda, 1234,50 TL"},
    {"LeftStr", "Rec(LeftStr('Misafira', 4));", "Misa"},
    {"RightStr", "Rec(RightStr('Misafira', 4));", "fira"},
    {"MidStr", "Rec(MidStr('Misafira', 3, 3));", "saf"},
    {"DupeString", "Rec(DupeString('ab', 3));", "ababab"},
    {"ReverseString", "Rec(ReverseString('oda'));", "ado"},
    {"ContainsText", "Rec(ContainsText('Misafira', 'SAF'));", "True"},
    {"ContainsStr", "Rec(ContainsStr('Misafira', 'SAF'));", "False"},
    {"StartsText", "Rec(StartsText('mis', 'Misafira'));", "True"},
    {"EndsText", "Rec(EndsText('RA', 'Misafira'));", "True"},
    {"AnsiContainsText", "Rec(AnsiContainsText('Şişli', 'İŞL'));", "True"},
    {"AnsiStartsText", "Rec(AnsiStartsText('şİş', 'Şişli'));", "True"},
    {"AnsiEndsText", "Rec(AnsiEndsText('Lİ', 'Şişli')); Rec(AnsiEndsText('LI', 'Şişli'));", "True|False"},
    {"ReplaceStr", "Rec(ReplaceStr('a.b.c', '.', ''));", "abc"},
    {"ReplaceText", "Rec(ReplaceText('Oda ODA oda', 'oda', 'x'));", "x x x"},
    {"AnsiReplaceText", "Rec(AnsiReplaceText('Işık', 'IŞ', 'ş'));", "şık"},
    {"AdjustLineBreaks", "Rec(Length(AdjustLineBreaks('a' + #10 + 'b')));", "4"},
    {"LastDelimiter", "Rec(LastDelimiter('/.', 'a/b.c/d'));", "6"},
    {"IsDelimiter", "Rec(IsDelimiter(',;', 'a;b', 2));", "True"},
    // Conversions.
    {"IntToStr", "Rec(IntToStr(-42));", "-42"},
    {"IntToHex", "Rec(IntToHex(255, 4));", "00FF"},
    {"StrToInt", "Rec(StrToInt('12') + 1);", "13"},
    {"StrToInt64", "Rec(StrToInt64('9000000000'));", "9000000000"},
    {"StrToIntDef", "Rec(StrToIntDef('x', 7));", "7"},
    {"StrToInt64Def", "Rec(StrToInt64Def('x', 8));", "8"},
    {"TryStrToInt", "var I: Integer; begin Rec(TryStrToInt('x', I)); Rec(TryStrToInt('41', I)); Rec(I); end;", "False|True|41"},
    {"FloatToStr", "Rec(FloatToStr(1.5));", "1,5"},
    {"StrToFloat", "Rec(StrToFloat('2,25') * 2);", "4,5"},
    {"StrToFloatDef", "Rec(StrToFloatDef('x', 1.5));", "1,5"},
    {"TryStrToFloat", "var F: Extended; begin Rec(TryStrToFloat('1,25', F)); Rec(F); end;", "True|1,25"},
    {"FormatFloat", "Rec(FormatFloat('#,##0.00', 1234567.891));", "1.234.567,89"},
    {"CurrToStr", "Rec(CurrToStr(10.5));", "10,5"},
    {"StrToCurr", "Rec(StrToCurr('10,25'));", "10,25"},
    {"StrToCurrDef", "Rec(StrToCurrDef('x', 3));", "3"},
    {"FormatCurr", "Rec(FormatCurr('0.00', 10.005));", "10,01"},
    {"BoolToStr", "Rec(BoolToStr(True, True)); Rec(BoolToStr(False));", "True|0"},
    {"StrToBool", "Rec(StrToBool('True')); Rec(StrToBool('0'));", "True|False"},
    {"StrToBoolDef", "Rec(StrToBoolDef('belki', True));", "True"},
    {"VarToStr", "var V: Variant; begin V := Null; Rec('[' + VarToStr(V) + ']'); V := 5; Rec(VarToStr(V)); end;", "[]|5"},
    {"VarIsNull", "var V: Variant; begin V := Null; Rec(VarIsNull(V)); end;", "True"},
    {"VarIsEmpty", "var V: Variant; begin Rec(VarIsEmpty(V)); V := 1; Rec(VarIsEmpty(V)); end;", "True|False"},
    {"VarArrayOf", "var V: Variant; begin V := VarArrayOf([1, 'a']); Rec(V[1]); end;", "a"},
    {"VarArrayHighBound", "Rec(VarArrayHighBound(VarArrayOf([1, 2, 3]), 1));", "2"},
    // Numbers.
    {"Round", "Rec(Round(2.5)); Rec(Round(3.5)); Rec(Round(-1.6));", "2|4|-2"},
    {"Trunc", "Rec(Trunc(-2.7));", "-2"},
    {"Frac", "Rec(Frac(2.25));", "0,25"},
    {"Int", "Rec(Int(-2.7));", "-2"},
    {"Abs", "Rec(Abs(-3)); Rec(Abs(-2.5));", "3|2,5"},
    {"Sqrt", "Rec(Sqrt(16));", "4"},
    {"Power", "Rec(Power(2, 10));", "1024"},
    {"IntPower", "Rec(IntPower(3, 3));", "27"},
    {"Random", "var I, Bad: Integer; begin Bad := 0; for I := 1 to 200 do if (Random(5) < 0) or (Random(5) > 4) then Inc(Bad); Rec(Bad); end;",
     "0"},
    {"RandomRange", "var I, Bad: Integer; begin Bad := 0; for I := 1 to 200 do if (RandomRange(3, 6) < 3) or (RandomRange(3, 6) > 5) then Inc(Bad); Rec(Bad); end;",
     "0"},
    {"Randomize", "Randomize; Rec(Random(1));", "0"},
    {"Max", "Rec(Max(3, 7)); Rec(Max(2.5, -1));", "7|2,5"},
    {"Min", "Rec(Min(3, 7)); Rec(Min(2.5, -1));", "3|-1"},
    {"Odd", "Rec(Odd(3)); Rec(Odd(4));", "True|False"},
    {"Sin", "Rec(Round(Sin(Pi / 2) * 1000));", "1000"},
    {"Cos", "Rec(Round(Cos(0) * 1000));", "1000"},
    {"Tan", "Rec(Round(Tan(Pi / 4) * 1000));", "1000"},
    {"ArcTan", "Rec(Round(ArcTan(1) * 4000));", "3142"},
    {"Ln", "Rec(Round(Ln(Exp(2)) * 1000));", "2000"},
    {"Log10", "Rec(Log10(1000));", "3"},
    {"Exp", "Rec(Exp(0));", "1"},
    {"Sqr", "Rec(Sqr(1.5));", "2,25"},
    {"Pi", "Rec(Round(Pi * 10000));", "31416"},
    {"Ceil", "Rec(Ceil(1.1)); Rec(Ceil(-1.1));", "2|-1"},
    {"Floor", "Rec(Floor(1.9)); Rec(Floor(-1.1));", "1|-2"},
    {"RoundTo", "Rec(RoundTo(1234.5678, -2)); Rec(RoundTo(1250, 2));", "1234,57|1200"},
    {"SimpleRoundTo", "Rec(SimpleRoundTo(2.345)); Rec(SimpleRoundTo(-2.345));", "2,35|-2,35"},
    {"Sign", "Rec(Sign(-3.5)); Rec(Sign(0)); Rec(Sign(2));", "-1|0|1"},
    {"IsZero", "Rec(IsZero(0)); Rec(IsZero(0.1));", "True|False"},
    {"SameValue", "Rec(SameValue(0.1 + 0.2, 0.3));", "True"},
    // Files and paths (Home is the test's own folder).
    {"FileExists", "Rec(FileExists(Home + 'yok.txt'));", "False"},
    {"DirectoryExists", "Rec(DirectoryExists(Home));", "True"},
    {"ExtractFileName", "Rec(ExtractFileName('/a/b/rapor.dkrp'));", "rapor.dkrp"},
    {"ExtractFilePath", "Rec(ExtractFilePath('/a/b/rapor.dkrp'));", "/a/b/"},
    {"ExtractFileDir", "Rec(ExtractFileDir('/a/b/rapor.dkrp'));", "/a/b"},
    {"ExtractFileExt", "Rec(ExtractFileExt('/a/b/rapor.dkrp'));", ".dkrp"},
    {"ChangeFileExt", "Rec(ChangeFileExt('rapor.dkrp', '.pdf'));", "rapor.pdf"},
    {"IncludeTrailingPathDelimiter", "Rec(IncludeTrailingPathDelimiter('/a'));", "/a/"},
    {"ExcludeTrailingPathDelimiter", "Rec(ExcludeTrailingPathDelimiter('/a/'));", "/a"},
    {"IncludeTrailingBackslash", "Rec(IncludeTrailingBackslash('/a'));", "/a/"},
    {"ExcludeTrailingBackslash", "Rec(ExcludeTrailingBackslash('/a/'));", "/a"},
    {"ExpandFileName", "Rec(ExpandFileName('/a/b/../c.txt'));", "/a/c.txt"},
    {"ForceDirectories", "Rec(ForceDirectories(Home + 'x/y/z')); Rec(DirectoryExists(Home + 'x/y/z'));", "True|True"},
    {"CreateDir", "Rec(CreateDir(Home + 'yeni')); Rec(DirectoryExists(Home + 'yeni'));", "True|True"},
    {"RemoveDir", "CreateDir(Home + 'sil'); Rec(RemoveDir(Home + 'sil')); Rec(DirectoryExists(Home + 'sil'));", "True|False"},
    {"DeleteFile",
     "var L: TStringList; begin L := TStringList.Create; L.SaveToFile(Home + 'a.txt'); L.Free;"
     " Rec(DeleteFile(Home + 'a.txt')); Rec(FileExists(Home + 'a.txt')); end;",
     "True|False"},
    {"RenameFile",
     "var L: TStringList; begin L := TStringList.Create; L.SaveToFile(Home + 'a.txt'); L.Free;"
     " Rec(RenameFile(Home + 'a.txt', Home + 'b.txt')); Rec(FileExists(Home + 'b.txt')); end;",
     "True|True"},
    {"GetCurrentDir", "Rec(DirectoryExists(GetCurrentDir));", "True"},
    {"GetEnvironmentVariable", "Rec(GetEnvironmentVariable('MISAFIRA_SCRIPT_TEST'));", "değer"},
    // Graphics.
    {"Rect", "var R: TRect; begin R := Rect(1, 2, 30, 40); Rec(R.Left); Rec(R.Bottom); end;", "1|40"},
    {"Bounds", "var R: TRect; begin R := Bounds(10, 20, 5, 6); Rec(R.Right); Rec(R.Bottom); end;", "15|26"},
    {"ColorToString", "Rec(ColorToString(clRed)); Rec(ColorToString($00123456));", "clRed|$00123456"},
    {"StringToColor", "Rec(StringToColor('clBlue') = clBlue); Rec(StringToColor('$000000FF') = clRed);", "True|True"},
    {"RGB", "Rec(RGB(255, 0, 0) = clRed); Rec(RGB(0, 0, 255) = clBlue);", "True|True"},
    // Interface basics.
    {"CreateGUID", "var G: TGUID; begin Rec(CreateGUID(G) = S_OK); Rec(Length(GUIDToString(G))); end;", "True|38"},
    {"GUIDToString", "var G: TGUID; begin G := StringToGUID('{01234567-89ab-cdef-0123-456789abcdef}'); Rec(GUIDToString(G)); end;",
     "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    {"StringToGUID", "var G: TGUID; begin G := StringToGUID('{01234567-89AB-CDEF-0123-456789ABCDEF}'); Rec(G.D2); Rec(G.D4[7]); end;",
     "35243|239"},
    {"IsEqualGUID",
     "var A, B: TGUID; begin CreateGUID(A); B := A; Rec(IsEqualGUID(A, B)); CreateGUID(B); Rec(IsEqualGUID(A, B)); end;",
     "True|False"},
    {"Succeeded", "Rec(Succeeded(S_OK)); Rec(Succeeded(E_FAIL));", "True|False"},
    {"Failed", "Rec(Failed(E_NOINTERFACE)); Rec(Failed(S_FALSE));", "True|False"},
    // The screen and the run.
    {"Screen", "Rec(Screen.FormCount >= 0); Rec(Screen.Cursor);", "True|0"},
    {"Abort", "try Abort; Rec('not here'); except on E: EAbort do Rec(E.ClassName); end;", "EAbort"},
    {"RaiseException", "try RaiseException('olmadı'); except on E: Exception do Rec(E.Message); end;", "olmadı"},
    {"Sleep", "Sleep(1); Rec('ok');", "ok"},
};

// The routines tried by the dialog test below (a user answers them).
const char *const DialogRoutines[] = {"ShowMessage", "MessageDlg", "InputQuery", "InputBox"};

// Holds an engine together with the texts its script records. The Rec routine captures this
// object's address, so a recorder must stay where it was made: a copy's script would still write
// to the original's list.
struct TRoutineRecorder {
  TScriptEngine E;
  // The texts of the latest Run in the order Rec was called. Callers read it after Run returns,
  // before the next one empties it.
  QStringList Got;
  // Rec and Home are registered once, here, before the first compile, and stay known to all the
  // scripts run later on the same engine.
  TRoutineRecorder() {
    // The parameter is a Variant so that numbers, Booleans, dates and strings can all be handed
    // over without a conversion in the row.
    E.AddRoutine(QStringLiteral("procedure Rec(const V: Variant);"), [this](TScriptArgs &A) {
      // A Null gets a word of its own, so it cannot be mistaken for an empty string. The VarToStr
      // row depends on the difference: it turns Null into an empty text and expects "[]".
      Got << (A[0].IsNull() ? QStringLiteral("Null") : A[0].AsString());
      return TValue();
    });
    // The rows write Home + 'a.txt' with no separator between, so this value has to end with a
    // path delimiter. Without one, files and folders would be made beside the test's folder.
    E.AddVariable(QStringLiteral("Home"), QStringLiteral("string"), TValue(Testing::Home()));
  }
  // Runs the statements: a block of their own, or with declarations (var ... begin ... end;)
  // as the body of a procedure.
  bool Run(const QString &ACode, QString &AError) {
    // Cleared before the compile, so a script that fails to compile leaves an empty list and not
    // the records of the script before it.
    Got.clear();
    // A main block cannot hold declarations of its own, so "var S: string; begin Rec(S); end;"
    // becomes the body of Dene and the main block just calls it. The text is inserted by a single
    // arg() call, which does not scan what it inserted, so the percent signs of the Format row
    // pass through unchanged.
    const QString Text = ACode.startsWith(QLatin1String("var "))
                             ? QStringLiteral("procedure Dene;\n%1\nbegin Dene; end.").arg(ACode)
                             : QStringLiteral("begin\n%1\nend.").arg(ACode);
    // A compile failure returns the errors alone, one to a line. Hints and warnings do not fail a
    // row and are not reported here.
    if (!E.Compile(Text)) {
      QStringList L;
      for (const TScriptMessage &M : E.Errors())
        L << M.FullText();
      AError = L.join(u'\n');
      return false;
    }
    // A script that compiled can still end in an exception. What it recorded up to that point
    // stays in Got, but callers get false and the text of the error.
    if (!E.Run()) {
      AError = E.RuntimeError().Text;
      return false;
    }
    // AError is left untouched on success, so it has a meaning only after false has been returned.
    return true;
  }
};

} // namespace

TEST(ScriptRoutines, EveryStandardRoutineGivesItsResult) {
  // The GetEnvironmentVariable row reads this variable, so it has to be set before the loop. The
  // value holds a Turkish letter and is stored as UTF-8, which checks the decoding along with the
  // lookup.
  qputenv("MISAFIRA_SCRIPT_TEST", QStringLiteral("değer").toUtf8());
  // One recorder serves all the rows, and so does the Home folder. Files a row makes remain for
  // the rows after it: DeleteFile and RenameFile both start by writing their own a.txt and do not
  // rely on what an earlier row left.
  TRoutineRecorder R;
  // Many rows sit on an edge where similar routines differ. Round takes halves to the even side,
  // so 2.5 gives 2 and 3.5 gives 4, and RoundTo(1250, 2) gives 1200, while SimpleRoundTo takes
  // 2.345 away from zero to 2,35. UpperCase changes a to z only, but AnsiUpperCase follows Turkish
  // and turns i into İ. DayOfWeek calls a Sunday 1, DayOfTheWeek calls it 7.
  for (const TRoutineCase &C : RoutineCases) {
    QString Error;
    // A row that does not compile or run is reported with its name and skipped, since there is
    // nothing to compare. The loop goes on, so one broken routine does not hide the state of the
    // others.
    if (!R.Run(QString::fromUtf8(C.Code), Error)) {
      ADD_FAILURE() << C.Routine << ": " << Error.toStdString();
      continue;
    }
    // The Round row records "2", "4" and "-2" and is compared as "2|4|-2". A call that is missing,
    // added or out of order therefore fails the row just as a wrong value does.
    const QString Got = R.Got.join(u'|');
    const QString Expected = QString::fromUtf8(C.Expected);
    // The tilde is a marker and is cut off before the rest is used as a pattern. The match may lie
    // anywhere in the text, so a pattern meant for the whole of it needs its own anchors. Without
    // the marker the texts must be equal.
    if (Expected.startsWith(u'~'))
      EXPECT_TRUE(QRegularExpression(Expected.mid(1)).match(Got).hasMatch()) << C.Routine << ": " << Got.toStdString();
    else
      EXPECT_EQ(Got.toStdString(), Expected.toStdString()) << C.Routine << ": " << C.Code;
  }
}

// Checks both directions: a bound routine without a row, and a row or dialog name without a bound
// routine. Together they keep the table and the standard declarations equal as sets of names.
TEST(ScriptRoutines, TheTableNamesEveryRoutineTheStandardDeclarationsBind) {
  // Names are stored in upper case, because the script language ignores case and the table's
  // spelling need not match the declaration's.
  QSet<QString> Table;
  for (const TRoutineCase &C : RoutineCases) {
    // Looked up before it is inserted: a set would swallow the second entry silently, and two rows
    // for one routine would go unnoticed.
    EXPECT_FALSE(Table.contains(QString::fromLatin1(C.Routine).toUpper())) << "twice: " << C.Routine;
    Table.insert(QString::fromLatin1(C.Routine).toUpper());
  }
  // The dialog routines wait for a user and have their own test, so they have no rows. Adding them
  // here counts them as covered, and they must be bound like the rest.
  for (const char *D : DialogRoutines)
    Table.insert(QString::fromLatin1(D).toUpper());
  // A plain engine, not a TRoutineRecorder: the recorder adds Rec as a host routine, and the loop
  // below would then ask for a table row for it.
  TScriptEngine E;
  // The smallest program will do. The compile is what reads the standard declarations, and the
  // messages and symbols examined below are its result.
  ASSERT_TRUE(E.Compile(QStringLiteral("begin end.")));
  // No standard declaration is left out for a text the compiler cannot read.
  for (const TScriptMessage &M : E.Messages())
    ADD_FAILURE() << M.FullText().toStdString();
  QSet<QString> Bound;
  // The catalogue also lists types, constants and variables, so both the kind and the Host flag
  // are tested. Screen and Pi read like variables in a script, yet they have rows and so must
  // appear here as routines.
  for (const TScriptSymbol &S : E.Symbols())
    if (S.Kind == TScriptSymbol::Routine && S.Host) {
      Bound.insert(S.Name.toUpper());
      EXPECT_TRUE(Table.contains(S.Name.toUpper())) << "no case for " << S.Name.toStdString();
    }
  // The other direction: a name misspelt in the table, or a routine that has been removed from the
  // engine, shows up here.
  for (const QString &N : Table)
    EXPECT_TRUE(Bound.contains(N)) << "not bound: " << N.toStdString();
}

TEST(ScriptRoutines, TheMessageAndInputDialogsAnswerWithTheUsersChoice) {
  TRoutineRecorder R;
  QString Error;
  // ShowMessage waits for OK.
  QString Shown;
  // The answer is arranged before the script runs. ShowMessage does not return until its window
  // closes, so nothing placed after Run could press the key.
  Testing::WhenModal<TForm>([&](TForm *F) {
    // The text of all labels is collected, as the test does not depend on which label carries the
    // message or on how many there are.
    for (QLabel *L : F->findChildren<QLabel *>())
      Shown += L->text();
    QTest::keyClick(F, Qt::Key_Return);
  });
  ASSERT_TRUE(R.Run(QStringLiteral("ShowMessage('Kayıt tamam'); Rec('sonra');"), Error)) << Error.toStdString();
  EXPECT_TRUE(Shown.contains(QStringLiteral("Kayıt tamam"))) << Shown.toStdString();
  // The record made after ShowMessage shows that the script went on once the window had closed.
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("sonra")});
  // MessageDlg gives the button pressed: No by its key.
  Testing::WhenModal<TForm>([&](TForm *F) {
    // The button is found by its component name, not by its caption, so the language of the
    // caption does not matter.
    auto *No = dynamic_cast<TButton *>(F->FindComponent(QStringLiteral("No")));
    // A failed assertion here leaves just this lambda, not the whole test, which is why the lambda
    // must return nothing.
    ASSERT_TRUE(No);
    QTest::mouseClick(No, Qt::LeftButton);
  });
  // The comparison with mrNo is made in the script, so both the routine's result and the constant
  // the script knows are checked.
  ASSERT_TRUE(R.Run(QStringLiteral("Rec(MessageDlg('Silinsin mi?', mtConfirmation, mbYesNo, 0) = mrNo);"), Error))
      << Error.toStdString();
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("True")});
  // InputQuery and InputBox: the user types a value and confirms, or cancels.
  const auto Type = [](const QString &AText) {
    // The text is captured by value. This function runs when the dialog opens, after Type has
    // returned and its parameter is gone.
    Testing::WhenModal<TForm>([AText](TForm *F) {
      auto *Ed = F->findChild<QLineEdit *>();
      ASSERT_TRUE(Ed);
      // The edit already holds the starting value. With it selected, typing replaces it; otherwise
      // 204 would be added to 101 rather than take its place.
      Ed->selectAll();
      Testing::TypeText(Ed, AText);
      // Return in the edit confirms the dialog, so no button has to be looked up.
      QTest::keyClick(Ed, Qt::Key_Return);
    });
  };
  // Type only arranges the answer, and it serves one dialog, so it is called again before each
  // script that opens one.
  Type(QStringLiteral("204"));
  ASSERT_TRUE(R.Run(QStringLiteral("var S: string; begin S := '101'; Rec(InputQuery('Oda', 'Oda no', S)); Rec(S); end;"), Error))
      << Error.toStdString();
  // InputQuery gives two answers: True for the confirmation, and the typed text through its var
  // parameter, which held 101 before.
  EXPECT_EQ(R.Got, (QStringList{QStringLiteral("True"), QStringLiteral("204")}));
  Type(QStringLiteral("Ayşe"));
  ASSERT_TRUE(R.Run(QStringLiteral("Rec(InputBox('Misafir', 'Adı', 'Ali'));"), Error)) << Error.toStdString();
  // InputBox has no flag and returns the text itself, here with a Turkish letter that must survive
  // the typing and the trip back through the script.
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("Ayşe")});
  // Escape cancels the dialog without touching the edit.
  Testing::WhenModal<TForm>([](TForm *F) { QTest::keyClick(F, Qt::Key_Escape); });
  ASSERT_TRUE(R.Run(QStringLiteral("Rec(InputBox('Misafir', 'Adı', 'Ali'));"), Error)) << Error.toStdString();
  // After a cancel InputBox returns the default it was given, so from its result a script cannot
  // tell a cancel from a user who confirmed 'Ali' unchanged.
  EXPECT_EQ(R.Got, QStringList{QStringLiteral("Ali")});
}

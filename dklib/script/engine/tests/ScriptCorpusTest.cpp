// The language corpus: each case is a script and the values a recording host routine
// receives while its main block runs.
#include "dklib/script/engine/ScriptEngine.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Script;

namespace {

// Records what Rec receives: the text of the value, "Null" and "Unassigned" by name.
struct TRecorder {
  TScriptEngine Engine;
  // One text for each call of Rec, in the order the calls ran. The calls may come from the main
  // block, a routine, a finally part or an exception handler, so the list shows the control flow
  // as well as the values.
  QStringList Got;
  TRecorder() {
    // Registered in the constructor, so the name is known before a case is compiled. The Variant
    // parameter lets one routine take numbers, texts, Booleans and the two empty states alike. The
    // lambda holds this recorder's address: a recorder that was copied or moved would carry a
    // routine still writing to the first one's list, so keep it where it was built.
    Engine.AddRoutine(QStringLiteral("procedure Rec(const V: Variant);"), [this](TScriptArgs &A) {
      const TValue &V = A[0];
      // The two empty states are asked for before AsString, which reads Unassigned as an empty
      // text and would make it look the same as ''. Other values are recorded by their text: 7 / 2
      // arrives as "3,5" with a decimal comma, a comparison as "True" or "False". The type is lost
      // on the way, so the number 6 and the text '6' leave the same entry, and a script that
      // passes the text 'Null' cannot be told from one that passes Null.
      Got << (V.IsNull() ? QStringLiteral("Null") : V.IsEmpty() ? QStringLiteral("Unassigned") : V.AsString());
      // Rec is a procedure in the script, so the empty value merely satisfies the host routine's
      // return type.
      return TValue();
    });
  }
  // Joins the compile messages, one to a line, for the text of a failed assertion. The result is
  // empty when the engine holds no errors.
  QString Errors() const {
    QStringList L;
    for (const TScriptMessage &M : Engine.Errors())
      L << M.FullText();
    return L.join(u'\n');
  }
};

// A row of the table below, filled by position, so the order of the fields matters. The expected
// texts follow from the declared types of the script. In IntegerTypesWrap a Byte of 255 goes up to
// 256 and is kept as 0, a SmallInt of 32767 plus 1 becomes -32768, and a Cardinal of 0 minus 1
// becomes 4294967295, while the Int64 passes 2147483647 and reaches 2147483648 without wrapping.
struct TCase {
  // Becomes the last part of the test's name. GoogleTest accepts letters, digits and underscores
  // there and needs the names to be unique, so a space, a hyphen or a repeated name in a new row
  // breaks the suite.
  const char *Name;
  // A whole program in UTF-8. The compiler joins neighbouring literals with nothing between them,
  // hence the space that opens the continued pieces: without it the "do" and "case" in
  // EnumerationsInLoopsAndCase would run together into "docase". The pieces hold no line breaks of
  // their own, so a // comment in a script needs an explicit \n to end it, as
  // CommentsAndCaseBlindNames has.
  const char *Script;
  // Compared whole, so a missing, extra or swapped entry fails the case. That is how a script
  // proves that something did not run: in ForDownto the loop from 1 to 0 would add 99 after 3, 2,
  // 1 if its body were entered once. The text expected by DeepRecursionIsAScriptError repeats
  // StackOverflowText of the run watch letter for letter, so the two must be changed together.
  QStringList Expected;
};

// To check or extend a row, follow its calls of Rec in running order. In
// CallsAfterRaisingArgumentsStartFresh, F(I, G(I)) gives 11, 22, 44 and 55; the third turn raises
// in G, records g3 and adds nothing, so S is 132. F(F(1, 2), F(3, 4)) is F(12, 34), which is 120 +
// 34 = 154. In Outer(3), adding 2 first records Outer(1) as 1; the outer Acc is untouched by that
// inner call and ends at 1 + 2 + 3 = 6.
const TCase Cases[] = {
    {"ForDownto", "var I: Integer; begin for I := 3 downto 1 do Rec(I); for I := 1 to 0 do Rec(99); end.",
     {"3", "2", "1"}},
    {"WhileRepeatBreakContinue",
     "var I: Integer; begin I := 0; while True do begin Inc(I); if I = 2 then Continue; if I > 4 then Break; Rec(I); end;"
     " repeat Dec(I); until I < 3; Rec(I); end.",
     {"1", "3", "4", "2"}},
    {"CaseWithRanges",
     "procedure P(N: Integer); begin case N of 1: Rec('one'); 2..5, 7: Rec('few'); else Rec('many'); end; end;"
     " begin P(1); P(4); P(7); P(6); P(-1); end.",
     {"one", "few", "few", "many", "many"}},
    {"CaseOnStringsAndChars",
     "var C: Char; begin case 'b' of 'a': Rec('A'); 'b'..'d': Rec('BD'); end; C := 'x';"
     " case C of 'x': Rec('X'); end; end.",
     {"BD", "X"}},
    {"NestedTryFinallyInsideTryExcept",
     "begin try try Rec('body'); raise Exception.Create('boom'); Rec('not here'); finally Rec('finally'); end;"
     " except on E: Exception do Rec('caught ' + E.Message); end; Rec('after'); end.",
     {"body", "finally", "caught boom", "after"}},
    {"RaiseOfCaughtException",
     "begin try try raise EConvertError.Create('inner'); except on E: EConvertError do begin Rec(E.ClassName); raise E; end;"
     " end; except on X: Exception do Rec('outer ' + X.Message + ' ' + X.ClassName); end; end.",
     {"EConvertError", "outer inner EConvertError"}},
    {"ReraiseAndHandlerOrder",
     "begin try try StrToInt('x') except Rec('first'); raise; end; except on E: EDivByZero do Rec('wrong');"
     " on E: EConvertError do Rec('convert'); end; end.",
     {"first", "convert"}},
    {"RuntimeErrorsAreExceptions",
     "var I: Integer; begin I := 0; try I := 10 div I; except on E: EDivByZero do Rec(E.Message); end; end.",
     {"Division by zero"}},
    {"ExitRunsFinally",
     "procedure P; begin try Rec('in'); Exit; Rec('no'); finally Rec('fin'); end; end; begin P; Rec('done'); end.",
     {"in", "fin", "done"}},
    {"VarParameters",
     "procedure Swap(var A, B: Integer); var T: Integer; begin T := A; A := B; B := T; end;"
     " procedure Twice(var S: string); begin S := S + S; end;"
     " var X, Y: Integer; S: string; R: record N: Integer; end; Arr: array[1..2] of Integer;"
     " begin X := 1; Y := 2; Swap(X, Y); Rec(X); Rec(Y); S := 'ab'; Twice(S); Rec(S);"
     " R.N := 5; Arr[2] := 7; Swap(R.N, Arr[2]); Rec(R.N); Rec(Arr[2]); end.",
     {"2", "1", "abab", "7", "5"}},
    {"OutParametersAndOutAsAName",
     "procedure Get(out V: Integer; Out: Integer); begin V := Out * 2; end; var R: Integer; begin Get(R, 21); Rec(R); end.",
     {"42"}},
    {"ConstParameterAndDefaults",
     "function Add(const A: Integer; B: Integer = 10): Integer; begin Result := A + B; end;"
     " begin Rec(Add(1)); Rec(Add(1, 2)); end.",
     {"11", "3"}},
    {"OpenArrays",
     "procedure Each(const A: array of Variant); var I: Integer; begin Rec(Length(A)); for I := Low(A) to High(A) do Rec(A[I]); end;"
     " function Sum(const A: array of Integer): Integer; var I: Integer; begin Result := 0; for I := 0 to High(A) do Result := Result + A[I]; end;"
     " begin Each([1, 'a']); Each([]); Rec(Sum([1, 2, 3])); Rec(Format('%d-%s', [5, 'x'])); end.",
     {"2", "1", "a", "0", "6", "5-x"}},
    {"SetsOfAnEnumeration",
     "type TColor = (Red, Green, Blue); TColors = set of TColor;"
     " var S: TColors; C: TColor;"
     " begin S := [Red, Blue]; if Green in S then Rec('bad'); S := S + [Green]; S := S - [Red];"
     " for C := Red to Blue do if C in S then Rec(Ord(C)); S := S * [Blue]; Rec(Blue in S); Rec(Red in S);"
     " Include(S, Red); Exclude(S, Blue); Rec(S = [Red]); Rec(Succ(Red) = Green); end.",
     {"1", "2", "True", "False", "True", "True"}},
    {"RecordsAndWith",
     "type TPoint = record X, Y: Integer; Name: string; end;"
     " var A, B: TPoint;"
     " begin A.X := 1; A.Name := 'a'; B := A; B.X := 2; with B do begin Y := 3; Name := Name + 'b'; end;"
     " Rec(A.X); Rec(B.X); Rec(B.Y); Rec(A.Name); Rec(B.Name); end.",
     {"1", "2", "3", "a", "ab"}},
    {"TurkishStringsAreUtf16OneBased",
     "var S: string; begin S := 'Şişli Çağrı İğdır'; Rec(Copy(S, 1, 4)); Rec(Length(S)); Rec(S[1]); Rec(Pos('Ç', S));"
     " S[2] := 'I'; Rec(Copy(S, 1, 3)); Rec(UpperCase('abc') + LowerCase('XY')); end.",
     {"Şişl", "17", "Ş", "7", "ŞIş", "ABCxy"}},
    {"StringLiteralsWithCodes",
     "var S: string; begin S := 'it''s'#13#10'x'; Rec(Length(S)); Rec(Copy(S, 1, 4)); Rec(Ord(S[5])); Rec(#65#66); end.",
     {"7", "it's", "13", "AB"}},
    {"VariantArithmeticWithUnassigned",
     "var V, W: Variant; I: Integer; begin Rec(V); Rec(V + 1); Rec(V + 'a'); W := 2.5; Rec(W * 2); I := V; Rec(I);"
     " V := Null; Rec(V); Rec(V + 1); Rec(VarIsNull(V)); V := '3'; Rec(V + 4); V := VarArrayOf([1, 'b']); Rec(V[1]); end.",
     {"Unassigned", "1", "a", "5", "0", "Null", "Null", "True", "7", "b"}},
    {"IntegerTypesWrap",
     "var B: Byte; W: Word; S: SmallInt; C: Cardinal; I64: Int64; begin B := 255; Inc(B); Rec(B); W := 65535; W := W + 1; Rec(W);"
     " S := 32767; S := S + 1; Rec(S); C := 0; C := C - 1; Rec(C); I64 := 2147483647; I64 := I64 + 1; Rec(I64); end.",
     {"0", "0", "-32768", "4294967295", "2147483648"}},
    {"FloatsAndCurrency",
     "var D: Double; C: Currency; E: Extended; begin D := 7 / 2; Rec(D); C := 1.23456; Rec(C); E := 10; Rec(E / 4);"
     " Rec(7 div 2); Rec(7 mod 3); Rec(Round(2.6)); Rec(Trunc(-2.6)); end.",
     {"3,5", "1,2346", "2,5", "3", "1", "3", "-2"}},
    {"NestedRoutinesSeeOuterLocals",
     "function Outer(N: Integer): Integer; var Acc: Integer;"
     " procedure AddIt(K: Integer); begin Acc := Acc + K * N; end;"
     " begin Acc := 0; AddIt(1); AddIt(2); Result := Acc; end;"
     " function Fact(N: Integer): Integer; begin if N <= 1 then Fact := 1 else Fact := N * Fact(N - 1); end;"
     " begin Rec(Outer(10)); Rec(Fact(5)); end.",
     {"30", "120"}},
    {"ConstsTypesAndArrays",
     "const Max = 3; Greeting = 'Hi'; type TArr = array[1..Max] of string;"
     " var A: TArr; D: array of Integer; I: Integer;"
     " begin for I := 1 to Max do A[I] := Greeting + IntToStr(I); Rec(A[3]); SetLength(D, 2); D[1] := 4; Rec(Length(D)); Rec(D[0] + D[1]);"
     " Rec(High(A)); Rec(Low(A)); end.",
     {"Hi3", "2", "4", "3", "1"}},
    {"BooleanShortCircuit",
     "function Boom: Boolean; begin Rec('evaluated'); Result := True; end;"
     " begin if False and Boom then Rec('x'); if True or Boom then Rec('or'); Rec(not (1 > 2)); Rec(5 xor 3); end.",
     {"or", "True", "6"}},
    {"DatesAndConversions",
     "var D: TDateTime; Y, M, Dd: Word; begin D := EncodeDate(2024, 2, 29); DecodeDate(D + 1, Y, M, Dd); Rec(Y); Rec(M); Rec(Dd);"
     " Rec(FormatDateTime('dd.mm.yyyy', D)); Rec(StrToIntDef('x', -1)); Rec(IntToStr(42) + FloatToStr(1.5)); Rec(Trim('  a '));"
     " end.",
     {"2024", "3", "1", "29.02.2024", "-1", "421,5", "a"}},
    {"PathsAndNumbers",
     "begin Rec(ExtractFileName('/a/b/rapor.dkr')); Rec(ExtractFileExt('x.tar.gz')); Rec(ChangeFileExt('a.txt', '.ini'));"
     " Rec(Max(2, 7)); Rec(Min(2.5, 1)); Rec(Odd(3)); Rec(fmOpenRead or fmShareDenyNone); Rec(FileExists('/nonexistent/x')); end.",
     {"rapor.dkr", ".gz", "a.ini", "7", "1", "True", "64", "False"}},
    {"ForwardDeclarations",
     "procedure B(N: Integer); forward; procedure A(N: Integer); begin Rec('A' + IntToStr(N)); if N > 0 then B(N - 1); end;"
     " procedure B(N: Integer); begin Rec('B' + IntToStr(N)); if N > 0 then A(N - 1); end; begin A(2); end.",
     {"A2", "B1", "A0"}},
    {"StringListFromScript",
     "var L: TStringList; begin L := TStringList.Create; try L.Add('b'); L.Add('a'); L.Sorted := True; Rec(L[0]); Rec(L.Count);"
     " L.Values['k'] := 'v'; Rec(L.Values['k']); Rec(L.Strings[0]); finally L.Free; end; end.",
     {"a", "2", "v", "a"}},
    {"IsAndAsOnHostClasses",
     "var O: TObject; L: TStringList; begin L := TStringList.Create; O := L; Rec(O is TStrings); Rec(O is TComponent);"
     " Rec((O as TStrings).Count); Rec(TStringList(O).Count); try Rec((O as TComponent).Name); except on E: EInvalidCast do Rec('cast'); end;"
     " L.Free; end.",
     {"True", "False", "0", "0", "cast"}},
    {"PreprocessorConditions",
     "{$DEFINE A} begin {$IFDEF A} Rec('a'); {$ELSE} Rec('not a'); {$ENDIF} {$IFNDEF B} Rec('no b'); {$ENDIF}"
     " {$UNDEF A} {$IFDEF A} Rec('still'); {$ENDIF} {$IFDEF B} {$IFDEF A} Rec('x'); {$ENDIF} {$ELSE} Rec('else'); {$ENDIF} end.",
     {"a", "no b", "else"}},
    {"InactivePartsMayHoldAnyText",
     "begin {$IFDEF NEVER} Rec('it's not closed); ~ {$ELSE} Rec('on'); {$ENDIF} end.", {"on"}},
    {"CharsAndSetsOfTurkishLetters",
     "var C: Char; S: string; N: Integer; begin S := 'çağ1'; N := 0; for C := 'a' to 'c' do Rec(C);"
     " if S[1] in ['ç', 'ş', 'ğ'] then Rec('turkish'); if S[4] in ['0'..'9'] then Rec('digit'); Rec('abc' < 'abd');"
     " Rec(Ord(S[3])); Rec(Chr(351)); end.",
     {"a", "b", "c", "turkish", "digit", "True", "287", "ş"}},
    {"EnumerationsInLoopsAndCase",
     "type TDay = (Mon, Tue, Wed); var D: TDay; begin for D := High(TDay) downto Low(TDay) do"
     " case D of Mon: Rec('M'); Tue, Wed: Rec('TW'); end; D := Tue; Rec(Ord(D)); Rec(D > Mon); D := Succ(D); Rec(D = Wed); end.",
     {"TW", "TW", "M", "1", "True", "True"}},
    {"FunctionsReturningRecordsAndArrays",
     "type TPair = record A, B: Integer; end; TTriple = array[0..2] of Integer;"
     " function MakePair(X: Integer): TPair; begin Result.A := X; Result.B := X * 2; end;"
     " function Triple: TTriple; var I: Integer; begin for I := 0 to 2 do Result[I] := I * I; end;"
     " var P: TPair; T: TTriple; begin P := MakePair(4); Rec(P.A + P.B); T := Triple; Rec(T[2]); Rec(MakePair(1).B); end.",
     {"12", "4", "2"}},
    {"ExitAndBreakThroughFinallyInLoops",
     "function Find(N: Integer): Integer; var I: Integer; begin Result := -1; for I := 1 to 10 do"
     " try if I = N then begin Result := I; Exit; end; finally if I >= N then Rec('fin' + IntToStr(I)); end; end;"
     " var I: Integer; begin Rec(Find(3)); for I := 1 to 5 do try if I = 2 then Break; finally Rec('loop' + IntToStr(I)); end; end.",
     {"fin3", "3", "loop1", "loop2"}},
    {"CaseElseWithSeveralStatementsAndExitValue",
     "function Kind(N: Integer): string; begin case N of 0: Exit('zero'); else Result := 'x'; Result := Result + IntToStr(N); end; end;"
     " begin Rec(Kind(0)); Rec(Kind(7)); end.",
     {"zero", "x7"}},
    {"RuntimeErrorsOfStringsAndArrays",
     "var S: string; A: array[1..2] of Integer; D: Double; begin S := 'ab';"
     " try Rec(S[3]); except on E: ERangeError do Rec('range'); end;"
     " try A[3] := 1; except on E: ERangeError do Rec('array'); end;"
     " D := 0; try D := 1 / D; except on E: EZeroDivide do Rec(E.Message); end;"
     " try Rec(StrToInt('12a')); except on E: EConvertError do Rec(E.ClassName); end; end.",
     {"range", "array", "Floating point division by zero", "EConvertError"}},
    {"DeepRecursionIsAScriptError",
     "function Down(N: Integer): Integer; begin Result := Down(N + 1); end;"
     " begin try Down(0); except on E: Exception do Rec(E.Message); end; end.",
     {"Yığın taşması: script çok derin iç içe çağrı yapıyor."}},
    {"WithOnHostObjectsWrites",
     "var L: TStringList; begin L := TStringList.Create; with L do begin Add('x'); Add('y'); CommaText := CommaText + ',z'; Rec(Count); end;"
     " Rec(L.Text = 'x'#13#10'y'#13#10'z'#13#10); L.Free; end.",
     {"3", "True"}},
    {"NilAndWronglyCastObjectsRaiseInsteadOfCrashing",
     "var L: TStringList; O: TObject; begin L := nil; L.Free; try L.Add('x'); except on E: EAccessViolation do Rec('nil'); end;"
     " O := TComponent.Create(nil); try TStringList(O).Add('x'); except on E: EInvalidCast do Rec('cast'); end;"
     " try Rec(TStrings(O).Count); except on E: EInvalidCast do Rec('cast2'); end; O.Free;"
     " try raise Exception.Create('m'); except on E: Exception do E.Free; end; Rec('alive'); end.",
     {"nil", "cast", "cast2", "alive"}},
    {"CommentsAndCaseBlindNames",
     "// line\n{ brace } (* paren *)\nVAR Counter: integer; Değer: Integer; BEGIN counter := 2; REC(COUNTER);"
     " değer := 3; Rec(DEĞER); end.",
     {"2", "3"}},
    // A text extended in place (S := S + X) never changes a copy taken before, and X is
    // joined to the text as it was read, even when X itself assigns the variable.
    {"AppendsLeaveCopiesAndReadValuesAlone",
     "type TTexts = array[1..3] of string; var S, T: string; L: TTexts; I: Integer; C: Char; V: Variant;"
     " function Bump: string; begin S := 'zz'; Result := '!'; end;"
     " procedure Grow(var X: string); begin X := X + 'y'; end;"
     " function Word(N: Integer): string; var J: Integer; begin for J := 1 to N do Result := Result + 'a'; end;"
     " begin S := 'ab'; T := S; S := S + 'c'; Rec(T); Rec(S); T := S; S := S + S; Rec(T); Rec(S);"
     " S := ''; for I := 1 to 3 do begin S := S + IntToStr(I); L[I] := S; end; Rec(L[1]); Rec(L[2]); Rec(L[3]);"
     " S := 'ab'; S := S + Bump; Rec(S); Grow(S); Grow(S); Rec(S); C := 'q'; S := S + C; Rec(S); Rec(Word(3)); Rec(Word(2));"
     " V := '5'; V := V + 1; Rec(V); V := 5; V := V + '1'; Rec(V); V := 'v'; V := V + 'w'; Rec(V); end.",
     {"ab", "abc", "abc", "abcabc", "1", "12", "123", "ab!", "ab!yy", "ab!yyq", "aaa", "aa", "6", "6", "vw"}},
    // Integer arithmetic keeps the sizes' wrap, the mixed operands' readings and the errors.
    {"IntegerArithmeticWrapsAndConvertsByType",
     "var B: Byte; SI: SmallInt; I: Integer; L: Int64; D: Double; V: Variant;"
     " begin B := 250; B := B + 10; Rec(B); SI := 32767; SI := SI + 1; Rec(SI);"
     " I := 2147483647; I := I + 1; Rec(I); L := 2147483647; L := L + 1; Rec(L);"
     " I := 7; I := I * 3 - 1; Rec(I); I := 10 div 3 + 10 mod 3; Rec(I); D := I / 8; Rec(D);"
     " Rec(I < 5); Rec(I = 4); Rec(I <> 4); Rec(I >= 5); if I <= 4 then Rec('le'); Rec(-I); Rec(I xor 1); Rec(I shl 2);"
     " try I := I div (I - I); except on E: EDivByZero do Rec(E.Message); end; Rec(I);"
     " V := '10'; if V > 9 then Rec('gt'); V := 2.5; I := 1; D := I + V; Rec(D);"
     " for I := 3 downto 2 do L := L + I; Rec(L); Rec(I); end.",
     {"4", "-32768", "-2147483648", "2147483648", "20", "4", "0,5", "True", "True", "False", "False", "le", "-4", "5",
      "16", "Division by zero", "4", "gt", "3,5", "2147483653", "2"}},
    // Calls whose arguments raise leave no slot taken; every call starts with its locals
    // fresh, and a local routine reaches the variables of the call that encloses it.
    {"CallsAfterRaisingArgumentsStartFresh",
     "function G(N: Integer): Integer; begin if N = 3 then raise Exception.Create('g'); Result := N; end;"
     " function F(A, B: Integer): Integer; var T: Integer; begin T := A * 10; Result := T + B; end;"
     " function Fresh: Integer; var K: Integer; S: string; begin Rec(K); Rec(S = ''); K := 5; S := 'x'; Result := K; end;"
     " function Outer(N: Integer): Integer; var Acc, I: Integer;"
     " procedure Add(X: Integer); begin Acc := Acc + X; if X = 2 then Rec(Outer(1)); end;"
     " begin Acc := 0; for I := 1 to N do Add(I); Result := Acc; end;"
     " var I, S: Integer;"
     " begin S := 0; for I := 1 to 5 do try S := S + F(I, G(I)); except on E: Exception do Rec(E.Message + IntToStr(I)); end;"
     " Rec(S); Rec(F(F(1, 2), F(3, 4))); Fresh; Rec(Fresh); Rec(Outer(3)); end.",
     {"g3", "132", "154", "0", "True", "0", "True", "5", "1", "6"}},
};

// Adds nothing to the GoogleTest base but the suite's name and its parameter type. State shared
// between cases does not belong here, since the recorder is made inside the test body.
class ScriptCorpus : public testing::TestWithParam<TCase> {};

TEST_P(ScriptCorpus, RecordsWhatTheScriptPasses) {
  const TCase &C = GetParam();
  // A new engine and an empty list for the case, so variables, routines and $DEFINE names of one
  // script cannot reach another, and the cases can run alone or in a different order.
  TRecorder R;
  // The script must be decoded as UTF-8, because the engine counts UTF-16 units. 'Şişli Çağrı
  // İğdır' has 5 + 1 + 5 + 1 + 5 = 17 of them and its Ç stands at 7; read byte by byte, its eight
  // Turkish letters would count twice and the length would be 25. The assertion ends the test on a
  // failed compile, so Run is not tried, and Errors is called just for that failure.
  ASSERT_TRUE(R.Engine.Compile(QString::fromUtf8(C.Script))) << R.Errors().toStdString();
  // Run has to succeed even in the cases about run-time errors. Those scripts catch the exception
  // themselves and record its message, its class or a word of their own, as
  // RuntimeErrorsAreExceptions does with "Division by zero". An exception that leaves the main
  // block ends the case here, before the lists are compared.
  ASSERT_TRUE(R.Engine.Run()) << R.Engine.RuntimeError().Text.toStdString();
  // On a mismatch the recorded values are printed joined by a bar, which makes them easy to hold
  // against the row: a sound run of WhileRepeatBreakContinue would read 1|3|4|2. There 2 is
  // skipped by Continue, 5 leaves the loop by Break, and the repeat loop counts down from 5 until
  // it reaches 2.
  EXPECT_EQ(R.Got, C.Expected) << R.Got.join(u'|').toStdString();
}

// Makes one test of each row. The last argument names it after the row, as in
// Language/ScriptCorpus.RecordsWhatTheScriptPasses/ForDownto, so a single case can be picked with
// a test filter. Without it GoogleTest would number the cases by position, and a row put in the
// middle would rename those behind it.
INSTANTIATE_TEST_SUITE_P(Language, ScriptCorpus, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase> &I) { return std::string(I.param.Name); });

} // namespace

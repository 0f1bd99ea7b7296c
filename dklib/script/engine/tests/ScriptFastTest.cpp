// Functions of integers run on their integer form: each case is one program whose function
// F takes the integer form, and the same program with one local of F turned into a text
// (a local it never uses, written in the same columns), which keeps F on the general road.
// Both are called with the same arguments: they return the same results and fail with the
// same errors at the same places. F calls other functions of the program, which keep their
// integer form on both: the general road enters the integer form too.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptProgram.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <vector>

using namespace Script;

namespace {

struct TFastCase {
  const char *Name;
  const char *Script; // %1: the type of F's local Spare ("Integer" or "string ")
  std::vector<std::vector<qint64>> Calls; // F's arguments, one call a line
};

// Every pair of a selector and a value.
std::vector<std::vector<qint64>> Pairs(const std::vector<qint64> &AKeys, const std::vector<qint64> &AValues) {
  std::vector<std::vector<qint64>> L;
  for (const qint64 K : AKeys)
    for (const qint64 V : AValues)
      L.push_back({K, V});
  return L;
}

std::vector<TFastCase> FastCases() {
  return {
      {"Recursion",
       "function F(N: Integer): Integer; var Spare: %1; begin if N < 2 then Result := N else Result := F(N - 1) + F(N - 2);"
       " end; begin end.",
       {{0}, {1}, {2}, {15}, {-3}}},
      // Stored into a narrow variable or passed to a narrow parameter, an integer wraps; K
      // picks the variable F returns.
      {"NarrowTypesWrap",
       "function G(B: Byte; S: SmallInt; W: Word): Int64; begin Result := B * 100000000000 + S * 100000 + W; end;"
       " function F(K: Integer; N: Int64): Int64; var Spare: %1; B: Byte; S8: ShortInt; S16: SmallInt; W: Word;"
       " C: Cardinal; I: Integer; begin B := N; S8 := N; S16 := N; W := N; C := N; I := N; B := B + 10; S8 := S8 - 1;"
       " if K = 0 then Result := B else if K = 1 then Result := S8 else if K = 2 then Result := S16"
       " else if K = 3 then Result := W else if K = 4 then Result := C else if K = 5 then Result := I"
       " else Result := G(N, N + 1, N - 1); end; begin end.",
       Pairs({0, 1, 2, 3, 4, 5, 6}, {0, 127, 128, 255, 256, -1, 32767, 65535, 65536, 2147483647, -2147483648LL,
                                     4294967296LL})},
      {"Operations",
       "function F(A, B: Integer): Int64; var Spare: %1; begin Result := (A * 3 - B) * 7 + (-A) + (A xor B)"
       " + (A and B) * 11 + (A or B) * 13 + ((A and 255) shl 3) + (1 shl 40) + (A shr 2) + not A;"
       " Result := Result * 1000 + A div B; Result := Result * 1000 + A mod B; end; begin end.",
       {{7, 3}, {-7, 3}, {7, -3}, {-7, -3}, {0, 5}, {2147483647, 2}, {5, 0}, {0, 0}}},
      // Comparisons; and, or stop early (the division by zero right of them is not reached).
      {"Conditions",
       "function F(A, B: Integer): Integer; var Spare: %1; begin Result := 0; if A < B then Result := Result + 1;"
       " if A <= B then Result := Result + 2; if A = B then Result := Result + 4; if A <> B then Result := Result + 8;"
       " if A > B then Result := Result + 16; if A >= B then Result := Result + 32;"
       " if (A <> 0) and (B div A > 1) then Result := Result + 64; if (A = 0) or (B div A = 1) then"
       " Result := Result + 128; if not (A < B) xor (B > 0) then Result := Result + 256;"
       " if not ((A > 0) and (B > 0) or (A < -5)) then Result := Result + 512; end; begin end.",
       {{0, 0}, {0, 5}, {3, 7}, {7, 3}, {-6, 2}, {4, 4}, {-1, -1}}},
      // Loops with break, continue and exit; the loop variable keeps its last value.
      {"Loops",
       "function F(N: Integer): Integer; var Spare: %1; I, J, S: Integer; begin S := 0;"
       " for I := 1 to N do begin if I = 3 then Continue; if I > 8 then Break; S := S + I; end; S := S * 100 + I;"
       " for I := N downto N - 2 do S := S + I; S := S * 10 + I; J := 0; while J < N do begin J := J + 3;"
       " if J = 9 then Break; end; S := S + J * 1000; repeat J := J - 4; if J = 1 then Continue; S := S + 1;"
       " until J < 0; Result := S; if N > 10 then Exit; Result := -S; end; begin end.",
       {{0}, {1}, {3}, {9}, {12}, {-2}}},
      // The result by the function's name, Exit with a value, a call as a statement, calls as
      // arguments, a function's locals fresh at every call, a division by zero in a callee.
      {"Calls",
       "function G(X: Integer): Integer; var K: Integer; begin K := K + X; G := K * 2; end;"
       " function H(A, B: Integer): Integer; begin if A > B then Exit(A - B); Result := H(B, A) + 1; end;"
       " function D(A, B: Integer): Integer; begin Result := G(A) div B; end;"
       " function F(N: Integer): Integer; var Spare: %1; begin G(N); Result := H(G(N), G(N + 1)) * 100 + G(G(N));"
       " Result := Result + D(N, N + 5) + G(N) div (N + 4); end; begin end.",
       {{0}, {3}, {-4}, {-5}}},
      // Int64 div and mod by -1 and 1 at the ends of the type (the smallest by -1 wraps).
      {"DivisionAtTheEnds",
       "function F(A, B, M: Int64): Int64; var Spare: %1; begin if M = 0 then Result := A div B"
       " else Result := A mod B; end; begin end.",
       {{std::numeric_limits<qint64>::min(), -1, 0}, {std::numeric_limits<qint64>::min(), -1, 1},
        {std::numeric_limits<qint64>::min(), 1, 0}, {std::numeric_limits<qint64>::max(), -1, 0},
        {-7, -1, 1}, {7, -1, 0}}},
  };
}

// What a call gives: its result's text, or the error with its class, routine and place.
QString Outcome(TScriptEngine &E, const std::vector<qint64> &AArgs) {
  std::vector<TValue> Args;
  for (const qint64 A : AArgs)
    Args.emplace_back(A);
  try {
    return E.Call(QStringLiteral("F"), Args).AsString();
  } catch (const Exception &) {
    const TRuntimeError &R = E.RuntimeError();
    return QStringLiteral("%1: %2 in %3 at %4:%5").arg(R.ClassName, R.Text, R.RoutineName).arg(R.Row).arg(R.Col);
  }
}

TRoutine *RoutineF(TScriptEngine &E) { return E.Program()->ScriptRoutines.value(QStringLiteral("F")); }

TEST(ScriptIntegerForm, ComputesAndFailsAsTheGeneralRoad) {
  for (const TFastCase &C : FastCases()) {
    SCOPED_TRACE(C.Name);
    TScriptEngine Fast, General;
    ASSERT_TRUE(Fast.Compile(QString::fromLatin1(C.Script).arg(QStringLiteral("Integer"))))
        << Fast.Messages().front().FullText().toStdString();
    ASSERT_TRUE(General.Compile(QString::fromLatin1(C.Script).arg(QStringLiteral("string "))))
        << General.Messages().front().FullText().toStdString();
    ASSERT_TRUE(Fast.Run());
    ASSERT_TRUE(General.Run());
    for (const std::vector<qint64> &Args : C.Calls) {
      SCOPED_TRACE(testing::PrintToString(Args));
      EXPECT_EQ(Outcome(Fast, Args).toStdString(), Outcome(General, Args).toStdString());
    }
    // The comparison compares the two roads.
    EXPECT_EQ(RoutineF(Fast)->FastState, 1);
    EXPECT_EQ(RoutineF(General)->FastState, -1);
  }
}

// A few results written out, so that both roads cannot be wrong alike, and a recursion
// without end, which ends in the engine's stack overflow inside the function.
TEST(ScriptIntegerForm, KnownResults) {
  const std::vector<TFastCase> Cases = FastCases();
  TScriptEngine E;
  const auto Compile = [&](const TFastCase &C) {
    return E.Compile(QString::fromLatin1(C.Script).arg(QStringLiteral("Integer"))) && E.Run();
  };
  const auto F = [&](std::vector<TValue> AArgs) { return E.Call(QStringLiteral("F"), AArgs).AsString(); };
  ASSERT_TRUE(Compile(Cases[0]));
  EXPECT_EQ(F({TValue(25)}), QStringLiteral("75025"));
  ASSERT_TRUE(Compile(Cases[1]));
  // Byte + 10, ShortInt - 1, SmallInt, Word, Cardinal, Integer, and G(N, N + 1, N - 1).
  const struct {
    qint64 N;
    QStringList Values;
  } Narrow[] = {
      {-1, {"9", "-2", "-1", "65535", "4294967295", "-1", "25500000065534"}},
      {128, {"138", "127", "128", "128", "128", "128", "12800012900127"}},
      {65536, {"10", "-1", "0", "0", "65536", "65536", "165535"}},
  };
  for (const auto &C : Narrow)
    for (int K = 0; K < C.Values.size(); ++K)
      EXPECT_EQ(F({TValue(K), TValue(C.N)}), C.Values[K]) << C.N << " " << K;
  ASSERT_TRUE(Compile(Cases[3]));
  // 0, 5: <, <=, <>; the or's right side is not reached; (not True) xor True; neither.
  EXPECT_EQ(F({TValue(0), TValue(5)}), QString::number(1 + 2 + 8 + 128 + 256 + 512));

  // The smallest Int64 by -1: the quotient wraps to itself, the remainder is 0, on both
  // roads (the processor's division would end the process).
  ASSERT_TRUE(Compile(Cases[6]));
  const TValue Smallest(std::numeric_limits<qint64>::min());
  EXPECT_EQ(F({Smallest, TValue(-1), TValue(0)}), QString::number(std::numeric_limits<qint64>::min()));
  EXPECT_EQ(F({Smallest, TValue(-1), TValue(1)}), QStringLiteral("0"));
  // +, - and * wrap at the ends of Int64 on the general road too.
  TScriptEngine W;
  ASSERT_TRUE(W.Compile(QStringLiteral("function F(A, B: Int64; S: string): Int64; begin Result := A * B + A - B; end;"
                                       " begin end.")));
  ASSERT_TRUE(W.Run());
  EXPECT_EQ(W.Call(QStringLiteral("F"), {TValue(std::numeric_limits<qint64>::max()), TValue(qint64(3)), TValue(QString())})
                .AsString(),
            QString::number(static_cast<qint64>(static_cast<quint64>(std::numeric_limits<qint64>::max()) * 3u +
                                                static_cast<quint64>(std::numeric_limits<qint64>::max()) - 3u)));
  TScriptEngine G;
  ASSERT_TRUE(G.Compile(QStringLiteral("var A, B, Q, R: Int64; begin A := -9223372036854775807 - 1; B := -1;"
                                       " Q := A div B; R := A mod B; end.")));
  ASSERT_TRUE(G.Run()) << G.RuntimeError().Text.toStdString();

  ASSERT_TRUE(E.Compile(QStringLiteral("function F(N: Integer): Integer; begin Result := F(N + 1) + 1; end; begin end.")));
  ASSERT_TRUE(E.Run());
  EXPECT_THROW(F({TValue(0)}), Exception);
  EXPECT_EQ(E.RuntimeError().ClassName, QStringLiteral("EStackOverflow"));
  EXPECT_EQ(E.RuntimeError().RoutineName, QStringLiteral("F"));
  EXPECT_EQ(RoutineF(E)->FastState, 1);
}

// Functions that are not of the integer kind keep the general road: a var parameter, a
// local of another type, a call of a host routine, a global, a method.
TEST(ScriptIntegerForm, OtherFunctionsKeepTheGeneralRoad) {
  const char *const Cases[] = {
      "var X: Integer; function F(var N: Integer): Integer; begin N := N + 1; Result := N; end; begin F(X); end.",
      "function F(N: Integer): Integer; var D: Double; begin D := N; Result := N; end; begin F(1); end.",
      "function F(N: Integer): Integer; begin Result := Abs(N); end; begin F(1); end.",
      "var G: Integer; function F(N: Integer): Integer; begin Result := N + G; end; begin F(1); end.",
      "function F(N: Integer): Boolean; begin Result := N > 0; end; begin F(1); end.",
      "function F(N: Integer): Integer; var I: Integer; begin Inc(I); Result := I; end; begin F(1); end.",
  };
  for (const char *Text : Cases) {
    SCOPED_TRACE(Text);
    TScriptEngine E;
    ASSERT_TRUE(E.Compile(QString::fromLatin1(Text))) << E.Messages().front().FullText().toStdString();
    ASSERT_TRUE(E.Run()) << E.RuntimeError().Text.toStdString();
    EXPECT_EQ(RoutineF(E)->FastState, -1);
  }
}

} // namespace

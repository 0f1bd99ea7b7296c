// The arithmetic expression parser of typed entries.
#include "dklib/core/util/DkMathParserU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

// Besides precedence, the cases pin down grouping from the left: 10-2-3 is (10-2)-3 = 5, not 11,
// and 16/4/2 is 2, not 8. Signs may be stacked, and tabs and line breaks count as blanks.
TEST(MathParserTest, Values) {
  struct TCase {
    const char *Text;
    long double Expected;
  } Cases[] = {
      {"7/2", 3.5L},          {"2*(3+4)", 14},      {"1+2*3-4/2", 5},   {"(1+2)*3", 9},
      {"-2*-3", 6},           {"+5", 5},            {"--5", 5},         {"10-2-3", 5},
      {"16/4/2", 2},          {"0.1+0.2", 0.3L},    {"1.25 * 4", 5},    {"\t2\r\n+ 2", 4},
      {"123456789012345678*10", 1234567890123456780.0L},
  };
  for (const TCase &C : Cases) {
    // Both outputs start with wrong values, so a call that returned true without setting them
    // would be noticed.
    long double R = -1;
    bool Syntax = true;
    ASSERT_TRUE(DkMathEvaluate(QString::fromUtf8(C.Text), R, Syntax)) << C.Text;
    EXPECT_FALSE(Syntax);
    // The tolerance is relative but never below 1e-12. For 1234567890123456780 it is about 1.2
    // million, since a double cannot hold all its digits.
    EXPECT_NEAR(double(R), double(C.Expected), 1e-12 * std::max(1.0, std::fabs(double(C.Expected)))) << C.Text;
  }
  // Literals are read exactly enough: 0.1 + 0.2 is 0.3 in extended precision.
  long double R;
  bool Syntax;
  ASSERT_TRUE(DkMathEvaluate(QStringLiteral("0.1+0.2"), R, Syntax));
  // Compared exactly on purpose: the same sum done in doubles gives 0.30000000000000004 and would
  // fail here.
  EXPECT_EQ(double(R), 0.3);
}

// Two kinds of failure are kept apart: text that does not compile sets the syntax flag, while a
// valid expression that fails when run clears it.
TEST(MathParserTest, SyntaxErrorsAndRunTimeFailuresAreTold) {
  // A number needs digits on both sides of its point, so "1." and ".5" are refused, as are a
  // decimal comma, an exponent and an implied multiplication such as "2(3)".
  for (const char *Bad : {"", " ", "abc", "2+", "*2", "(1", "1)", "()", "2 3", "1..2", "1.", ".5", "1,5",
                          "2^3", "1e5", "pi", "x:=1", "1;2", "2(3)", "1$"}) {
    TDkMathExpression E;
    QString Error;
    EXPECT_FALSE(E.Compile(QString::fromUtf8(Bad), &Error)) << Bad;
    EXPECT_FALSE(Error.isEmpty()) << Bad;
    long double R;
    // An expression that failed to compile has nothing to run, so Evaluate must return false as
    // well.
    EXPECT_FALSE(E.Evaluate(R));
    bool Syntax = false;
    EXPECT_FALSE(DkMathEvaluate(QString::fromUtf8(Bad), R, Syntax));
    EXPECT_TRUE(Syntax) << Bad;
  }
  for (const char *Fails : {"1/0", "0/0", "1/(2-2)", "1/(0.0)"}) {
    // The 5 must still be there afterwards: a failed run leaves the caller's result untouched.
    long double R = 5;
    bool Syntax = true;
    EXPECT_FALSE(DkMathEvaluate(QString::fromUtf8(Fails), R, Syntax)) << Fails;
    EXPECT_FALSE(Syntax) << Fails;
    EXPECT_EQ(double(R), 5);
  }
}

TEST(MathParserTest, DeepNestingIsRefusedNotOverflowed) {
  // Each bracket or sign may cost the parser a level of recursion, and 100000 of them could
  // exhaust the stack. Compile has to give up with false instead, yet still accept the 50 levels
  // tried below.
  const QString Deep = QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'));
  TDkMathExpression E;
  EXPECT_FALSE(E.Compile(Deep));
  const QString Signs = QString(100000, QLatin1Char('-')) + QStringLiteral("1");
  EXPECT_FALSE(E.Compile(Signs));
  const QString Ok = QString(50, QLatin1Char('(')) + QStringLiteral("2") + QString(50, QLatin1Char(')'));
  ASSERT_TRUE(E.Compile(Ok));
  long double R;
  ASSERT_TRUE(E.Evaluate(R));
  EXPECT_EQ(double(R), 2);
}

// ---------------------------------------------------------------------------------------
// Declared routines

namespace {

// An expression whose compiler knows Twice(x), Sum(a, b), Whole(x): Integer and the
// procedure Put(v), bound to code that records what it does.
struct TRoutineHost {
  TDkMathExpression E;
  // Arguments received by the procedure Put, in the order of the calls. Tests clear it between
  // programs.
  std::vector<long double> Put;
  int CompImports = 0;
  int ExecImports = 0;
  // When false, Sum is still declared but gets no code, so an expression using it compiles and
  // then fails when run.
  bool BindSum = true;
  TRoutineHost() {
    // Both hooks capture this and compare the sender with the address of E, so a host has to stay
    // where it was built and must not be copied.
    E.OnCompImport = [this](TObject *Sender, TDkMathCompiler *x) {
      EXPECT_EQ(Sender, &E);
      ++CompImports;
      EXPECT_TRUE(x->AddDeclaration(QStringLiteral("function Twice(const X: Extended): Extended;")));
      EXPECT_TRUE(x->AddDeclaration(QStringLiteral("function Sum(const A, B: Extended): Extended;")));
      EXPECT_TRUE(x->AddDeclaration(QStringLiteral("function Whole(X: Double): Integer;")));
      EXPECT_TRUE(x->AddDeclaration(QStringLiteral("procedure Put(AValue: Extended)")));
    };
    // Binds code to the declared names. Names must match the headings exactly, as letter case
    // counts.
    E.OnExecImport = [this](TObject *Sender, TDkMathExec *se, TDkMathClassImporter *x) {
      EXPECT_EQ(Sender, &E);
      EXPECT_NE(x, nullptr);
      ++ExecImports;
      se->RegisterRoutine(QStringLiteral("Twice"), [](std::span<const long double> A) { return 2 * A[0]; });
      if (BindSum)
        se->RegisterRoutine(QStringLiteral("Sum"), [](std::span<const long double> A) { return A[0] + A[1]; });
      // The code returns a long double although the heading says Integer; checking the integer
      // range is left to the caller. The exception gives tests a routine that fails on demand.
      se->RegisterRoutine(QStringLiteral("Whole"), [](std::span<const long double> A) {
        if (A[0] < 0)
          throw std::runtime_error("negative");
        return A[0];
      });
      se->RegisterRoutine(QStringLiteral("Put"), [this](std::span<const long double> A) {
        // Every routine has the same signature, so a procedure returns a value too; the 0 has no
        // meaning.
        Put.push_back(A[0]);
        return 0.0L;
      });
    };
  }
  // Compiles anew on each call, so both import hooks run again and a changed BindSum takes effect.
  // False can mean a compile error or a failed run; AResult is only passed on to Evaluate.
  bool Value(const char *AText, long double &AResult) {
    QString Error;
    if (!E.Compile(QString::fromUtf8(AText), &Error)) {
      EXPECT_FALSE(Error.isEmpty());
      return false;
    }
    return E.Evaluate(AResult);
  }
};

} // namespace

// Headings are parsed without regard to the case of keywords. Names sharing one type count singly,
// so "A: Double; const B, C: Single" has 3 parameters. IntegerResult is set for Integer but not
// for Int64.
TEST(MathParserTest, DeclarationHeadings) {
  struct TCase {
    const char *Heading;
    const char *Name;
    int Params;
    bool Function;
    bool IntegerResult;
  } Cases[] = {
      {"procedure MathScriptSonuc(AValue: Extended)", "MathScriptSonuc", 1, false, false},
      {"function Ceil(const X: Extended): Integer;", "Ceil", 1, true, true},
      {"function Power(const Base, Exponent: Extended): Extended; overload;", "Power", 2, true, false},
      {"FUNCTION Mix(A: Double; const B, C: Single): Real; register", "Mix", 3, true, false},
      {"function Pi: Extended;", "Pi", 0, true, false},
      {"procedure Tick();", "Tick", 0, false, false},
      {"function Big(X: Extended): Int64;", "Big", 1, true, false},
  };
  for (const TCase &C : Cases) {
    TDkMathDeclaration D;
    ASSERT_TRUE(TDkMathCompiler::ParseHeading(QString::fromUtf8(C.Heading), D)) << C.Heading;
    EXPECT_EQ(D.Name, QString::fromUtf8(C.Name)) << C.Heading;
    EXPECT_EQ(D.ParamCount, C.Params) << C.Heading;
    EXPECT_EQ(D.IsFunction, C.Function) << C.Heading;
    EXPECT_EQ(D.IntegerResult, C.IntegerResult) << C.Heading;
    // The heading is kept word for word, including directives such as "overload".
    EXPECT_EQ(D.Text, QString::fromUtf8(C.Heading));
  }
  // Only real numbers pass in and out; a var parameter cannot take an expression.
  for (const char *Bad : {"", "Ceil(X: Extended): Integer", "function Ceil(X: Extended)", "function (X: Extended): Real",
                          "function F(var X: Extended): Extended", "function F(X: string): Extended",
                          "function F(X): Extended", "function F(X: Extended: Extended", "procedure Begin(X: Real)",
                          "function F(X: Extended): string", "procedure P(X: Real) junk", "function F(X, : Real): Real"}) {
    TDkMathDeclaration D;
    EXPECT_FALSE(TDkMathCompiler::ParseHeading(QString::fromUtf8(Bad), D)) << Bad;
  }
  TDkMathCompiler C;
  EXPECT_TRUE(C.AddDeclaration(QStringLiteral("function F(X: Real): Real")));
  // A name can be declared once only, even with a different parameter list: there is no
  // overloading. A refused heading leaves the list as it was, hence the count of 1.
  EXPECT_FALSE(C.AddDeclaration(QStringLiteral("function F(X, Y: Real): Real")));
  EXPECT_FALSE(C.AddDeclaration(QStringLiteral("function G(X: string): Real")));
  EXPECT_EQ(C.DeclarationCount(), 1);
  EXPECT_EQ(C.IndexOf(QStringLiteral("F")), 0);
  EXPECT_EQ(C.IndexOf(QStringLiteral("f")), -1);
}

TEST(MathParserTest, CallsOfDeclaredRoutines) {
  TRoutineHost H;
  // Calls bind like numbers: 1+Twice(2)*3 is 1+4*3 = 13. An Integer result is divided as a real
  // number, so Whole(7)/2 is 3.5 and not 3.
  struct TCase {
    const char *Text;
    long double Expected;
  } Cases[] = {
      {"Twice(3)", 6},          {"1+Twice(2)*3", 13},         {"Sum(1, 2.5)", 3.5},
      {"-Twice(-(4))", 8},      {"Sum(Twice(1), Sum(2,3))", 7}, {" Twice ( 1.5 ) ", 3},
      {"Whole(7)/2", 3.5},      {"Twice((1+2))", 6},
  };
  for (const TCase &C : Cases) {
    long double R = -1;
    ASSERT_TRUE(H.Value(C.Text, R)) << C.Text;
    EXPECT_EQ(double(R), double(C.Expected)) << C.Text;
  }
  EXPECT_GT(H.CompImports, 0);
  // Each case is compiled once and run once, and each of these steps calls its own hook one time.
  EXPECT_EQ(H.ExecImports, H.CompImports);

  // Unknown names (letter case counts), wrong argument counts, a procedure as a value and
  // stray names are compile errors.
  for (const char *Bad : {"twice(3)", "TWICE(3)", "Thrice(3)", "Twice", "Twice()", "Twice(1,2)", "Sum(1)",
                          "Sum(1,2,3)", "Sum(1;2)", "Sum(1,)", "Put(1)", "1+Put(1)", "Twice(1", "Twice 3",
                          "begin", "Twice(3)x", "2Twice(3)", "Sum(,1)"}) {
    TDkMathExpression &E = H.E;
    QString Error;
    EXPECT_FALSE(E.Compile(QString::fromUtf8(Bad), &Error)) << Bad;
    EXPECT_FALSE(Error.isEmpty()) << Bad;
    // The same object compiled fine before, so a failed compile also discards the earlier
    // expression.
    EXPECT_FALSE(E.Compiled());
  }
  // Names are nothing without a compiler hook.
  TDkMathExpression Plain;
  EXPECT_FALSE(Plain.Compile(QStringLiteral("Twice(3)")));
}

TEST(MathParserTest, FailingRoutinesFailTheRun) {
  TRoutineHost H;
  long double R = 42;
  // Declared but no code bound.
  H.BindSum = false;
  // Only the run can notice this: the declaration satisfies the compiler, and the missing code is
  // found later. With Sum bound again the same text gives 3.
  EXPECT_FALSE(H.Value("Sum(1,2)", R));
  H.BindSum = true;
  EXPECT_TRUE(H.Value("Sum(1,2)", R));
  EXPECT_EQ(double(R), 3);
  R = 42;
  // An exception, a result beyond the integer type, or a non-finite value.
  for (const char *Fails : {"Whole(-1)", "Whole(3000000000)", "Whole(-3000000000+2)", "Twice(1/0)",
                            "Sum(1,2)/Sum(1,-1)", "Twice(Whole(-1))"}) {
    EXPECT_FALSE(H.Value(Fails, R)) << Fails;
    // R keeps its 42 through every failing run.
    EXPECT_EQ(double(R), 42) << Fails;
  }
  // The upper limit itself is still accepted.
  EXPECT_TRUE(H.Value("Whole(2147483647)", R));
}

TEST(MathParserTest, ProgramsOfCalls) {
  TRoutineHost H;
  ASSERT_TRUE(H.E.CompileProgram(QStringLiteral("BEGIN\r\nPut(2*Sum(1,2));\r\nEND.")));
  EXPECT_TRUE(H.E.IsProgram());
  long double R;
  EXPECT_FALSE(H.E.Evaluate(R)); // a program has no value
  ASSERT_TRUE(H.E.Execute());
  // 2*Sum(1,2) is 6, handed to Put as its argument.
  EXPECT_EQ(H.Put, std::vector<long double>{6});

  // Statements run in order, empty ones are allowed, keywords are read in any case, and a
  // function may stand as a statement.
  H.Put.clear();
  ASSERT_TRUE(H.E.CompileProgram(QStringLiteral("begin Put(1);; Twice(5); Put(Twice(1)) End .")));
  ASSERT_TRUE(H.E.Execute());
  // Twice(5) runs but its result is dropped, so only 1 and Twice(1) = 2 are recorded.
  EXPECT_EQ(H.Put, (std::vector<long double>{1, 2}));
  ASSERT_TRUE(H.E.CompileProgram(QStringLiteral("BEGIN END.")));
  EXPECT_TRUE(H.E.Execute());

  // A failing statement stops the program: the ones after it do not run.
  H.Put.clear();
  ASSERT_TRUE(H.E.CompileProgram(QStringLiteral("BEGIN Put(1); Put(Whole(-1)); Put(3); END.")));
  EXPECT_FALSE(H.E.Execute());
  // Whole(-1) throws while the argument is being worked out, so the second Put is never entered
  // and only the 1 is there. What ran before the failure is not undone.
  EXPECT_EQ(H.Put, std::vector<long double>{1});

  // Only calls of declared routines are statements; nothing may follow the end.
  H.Put.clear();
  // Keywords ignore case but routine names do not, so "put(1)" is refused. The semicolon between
  // statements, the final point and the blank after BEGIN are all required.
  for (const char *Bad : {"Put(1);", "BEGIN Put(1);", "BEGIN Put(1) END", "BEGIN Put(1) Put(2) END.",
                          "BEGIN Put(1); END. Put(2)", "BEGIN Put(1);END.BEGIN Put(2);END.", "BEGIN 1; END.",
                          "BEGIN BEGIN Put(1) END END.", "BEGIN Halt; END.", "BEGIN X := 1; END.",
                          "BEGIN put(1); END.", "BEGIN Put; END.", "BEGINPut(1);END."}) {
    QString Error;
    EXPECT_FALSE(H.E.CompileProgram(QString::fromUtf8(Bad), &Error)) << Bad;
    EXPECT_FALSE(Error.isEmpty()) << Bad;
    // Execute must not fall back on the program compiled earlier; otherwise Put would not be empty
    // at the end.
    EXPECT_FALSE(H.E.Execute());
  }
  EXPECT_TRUE(H.Put.empty());
}

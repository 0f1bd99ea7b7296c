// The arithmetic expression parser of typed entries.
#include "dklib/core/util/DkMathParserU.h"

#include <gtest/gtest.h>

#include <cmath>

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
    long double R = -1;
    bool Syntax = true;
    ASSERT_TRUE(DkMathEvaluate(QString::fromUtf8(C.Text), R, Syntax)) << C.Text;
    EXPECT_FALSE(Syntax);
    EXPECT_NEAR(double(R), double(C.Expected), 1e-12 * std::max(1.0, std::fabs(double(C.Expected)))) << C.Text;
  }
  // Literals are read exactly enough: 0.1 + 0.2 is 0.3 in extended precision.
  long double R;
  bool Syntax;
  ASSERT_TRUE(DkMathEvaluate(QStringLiteral("0.1+0.2"), R, Syntax));
  EXPECT_EQ(double(R), 0.3);
}

TEST(MathParserTest, SyntaxErrorsAndRunTimeFailuresAreTold) {
  for (const char *Bad : {"", " ", "abc", "2+", "*2", "(1", "1)", "()", "2 3", "1..2", "1.", ".5", "1,5",
                          "2^3", "1e5", "pi", "x:=1", "1;2", "2(3)", "1$"}) {
    TDkMathExpression E;
    QString Error;
    EXPECT_FALSE(E.Compile(QString::fromUtf8(Bad), &Error)) << Bad;
    EXPECT_FALSE(Error.isEmpty()) << Bad;
    long double R;
    EXPECT_FALSE(E.Evaluate(R));
    bool Syntax = false;
    EXPECT_FALSE(DkMathEvaluate(QString::fromUtf8(Bad), R, Syntax));
    EXPECT_TRUE(Syntax) << Bad;
  }
  for (const char *Fails : {"1/0", "0/0", "1/(2-2)", "1/(0.0)"}) {
    long double R = 5;
    bool Syntax = true;
    EXPECT_FALSE(DkMathEvaluate(QString::fromUtf8(Fails), R, Syntax)) << Fails;
    EXPECT_FALSE(Syntax) << Fails;
    EXPECT_EQ(double(R), 5);
  }
}

TEST(MathParserTest, DeepNestingIsRefusedNotOverflowed) {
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

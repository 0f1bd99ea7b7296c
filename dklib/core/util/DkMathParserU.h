#pragma once
// Arithmetic expressions typed into numeric entries: real literals (digits with an
// optional "." and digits), the operators + - * /, signs and round brackets, evaluated in
// extended precision. The text is only ever parsed as arithmetic; nothing in it is run.
//
//   TDkMathExpression E;
//   if (!E.Compile(QStringLiteral("2*(3+4)"))) ...   // syntax error
//   long double R;
//   if (E.Evaluate(R)) ...                           // false: division by zero, overflow
#include <QString>

#include <vector>

class TDkMathExpression {
public:
  // Parses the text; false (with the reason in AError) when it is no expression.
  bool Compile(const QString &AText, QString *AError = nullptr);
  // The value of the compiled expression; false when it cannot be computed (division by
  // zero, a result that is not finite) or nothing is compiled.
  bool Evaluate(long double &AResult) const;
  bool Compiled() const { return FCompiled; }

  // Deepest bracket and sign nesting accepted.
  static constexpr int MaxDepth = 200;

private:
  enum TOpCode { opNumber, opAdd, opSub, opMul, opDiv, opNeg };
  struct TOp {
    TOpCode Code;
    long double Value;
  };
  // Postfix program of the expression.
  std::vector<TOp> FCode;
  bool FCompiled = false;

  class TParser;
};

// Compiles and evaluates in one step: false for a syntax error (ASyntaxError true) or a
// failed computation (ASyntaxError false).
bool DkMathEvaluate(const QString &AText, long double &AResult, bool &ASyntaxError);

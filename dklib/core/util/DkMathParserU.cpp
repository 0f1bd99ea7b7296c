// Recursive-descent parser of arithmetic expressions into a postfix program, and its
// evaluation on a value stack.
//
//   expression = term { ("+" | "-") term }
//   term       = factor { ("*" | "/") factor }
//   factor     = ("+" | "-") factor | number | "(" expression ")"
//   number     = digit { digit } [ "." digit { digit } ]
//
// Blanks (space, tab, line breaks) may stand between the tokens.
#include "dklib/core/util/DkMathParserU.h"

#include <cmath>

class TDkMathExpression::TParser {
public:
  TParser(const QString &AText, std::vector<TOp> &ACode) : FText(AText), FCode(ACode) {}

  bool Run(QString &AError) {
    SkipBlanks();
    if (!Expression(0))
      return Fail(AError);
    SkipBlanks();
    if (FPos < FText.size()) {
      FError = QStringLiteral("unexpected character at %1").arg(FPos + 1);
      return Fail(AError);
    }
    return true;
  }

private:
  bool Fail(QString &AError) {
    AError = FError;
    return false;
  }
  bool AtEnd() const { return FPos >= FText.size(); }
  QChar Cur() const { return AtEnd() ? QChar() : FText.at(FPos); }
  void SkipBlanks() {
    while (!AtEnd() && (Cur() == QLatin1Char(' ') || Cur() == QLatin1Char('\t') ||
                        Cur() == QLatin1Char('\r') || Cur() == QLatin1Char('\n')))
      ++FPos;
  }
  static bool IsDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }
  bool Error(const QString &AMessage) {
    if (FError.isEmpty())
      FError = AMessage;
    return false;
  }

  bool Expression(int ADepth) {
    if (ADepth > MaxDepth)
      return Error(QStringLiteral("expression nested too deeply"));
    if (!Term(ADepth))
      return false;
    for (;;) {
      SkipBlanks();
      const QChar C = Cur();
      if (C != QLatin1Char('+') && C != QLatin1Char('-'))
        return true;
      ++FPos;
      if (!Term(ADepth))
        return false;
      FCode.push_back({C == QLatin1Char('+') ? opAdd : opSub, 0});
    }
  }

  bool Term(int ADepth) {
    if (!Factor(ADepth))
      return false;
    for (;;) {
      SkipBlanks();
      const QChar C = Cur();
      if (C != QLatin1Char('*') && C != QLatin1Char('/'))
        return true;
      ++FPos;
      if (!Factor(ADepth))
        return false;
      FCode.push_back({C == QLatin1Char('*') ? opMul : opDiv, 0});
    }
  }

  bool Factor(int ADepth) {
    if (ADepth > MaxDepth)
      return Error(QStringLiteral("expression nested too deeply"));
    SkipBlanks();
    if (AtEnd())
      return Error(QStringLiteral("operand expected at the end"));
    const QChar C = Cur();
    if (C == QLatin1Char('+') || C == QLatin1Char('-')) {
      ++FPos;
      if (!Factor(ADepth + 1))
        return false;
      if (C == QLatin1Char('-'))
        FCode.push_back({opNeg, 0});
      return true;
    }
    if (C == QLatin1Char('(')) {
      ++FPos;
      if (!Expression(ADepth + 1))
        return false;
      SkipBlanks();
      if (Cur() != QLatin1Char(')'))
        return Error(QStringLiteral("\")\" expected at %1").arg(FPos + 1));
      ++FPos;
      return true;
    }
    if (IsDigit(C))
      return Number();
    return Error(QStringLiteral("operand expected at %1").arg(FPos + 1));
  }

  bool Number() {
    const qsizetype Start = FPos;
    while (!AtEnd() && IsDigit(Cur()))
      ++FPos;
    if (Cur() == QLatin1Char('.')) {
      ++FPos;
      if (!IsDigit(Cur()))
        return Error(QStringLiteral("digit expected at %1").arg(FPos + 1));
      while (!AtEnd() && IsDigit(Cur()))
        ++FPos;
    }
    // A number that runs straight into a letter or a second point is no literal.
    if (!AtEnd() && (Cur().isLetterOrNumber() || Cur() == QLatin1Char('.') || Cur() == QLatin1Char('_')))
      return Error(QStringLiteral("unexpected character at %1").arg(FPos + 1));
    FCode.push_back({opNumber, LiteralValue(FText.mid(Start, FPos - Start))});
    return true;
  }

  // The value of a literal, independent of the C locale: up to 19 digits as one exact
  // integer divided by the power of ten of its decimals (a single rounding).
  static long double LiteralValue(const QString &ALiteral) {
    const qsizetype Dot = ALiteral.indexOf(QLatin1Char('.'));
    const QString Digits = Dot < 0 ? ALiteral : ALiteral.left(Dot) + ALiteral.mid(Dot + 1);
    const int Decimals = Dot < 0 ? 0 : int(ALiteral.size() - Dot - 1);
    if (Digits.size() <= 19) {
      unsigned long long N = 0;
      for (QChar C : Digits)
        N = N * 10 + static_cast<unsigned>(C.unicode() - u'0');
      long double D = 1;
      for (int I = 0; I < Decimals; ++I)
        D *= 10;
      return static_cast<long double>(N) / D;
    }
    return static_cast<long double>(ALiteral.toDouble());
  }

  const QString &FText;
  std::vector<TOp> &FCode;
  qsizetype FPos = 0;
  QString FError;
};

bool TDkMathExpression::Compile(const QString &AText, QString *AError) {
  FCode.clear();
  FCompiled = false;
  QString Error;
  TParser Parser(AText, FCode);
  if (!Parser.Run(Error)) {
    FCode.clear();
    if (AError)
      *AError = Error;
    return false;
  }
  FCompiled = true;
  return true;
}

bool TDkMathExpression::Evaluate(long double &AResult) const {
  if (!FCompiled)
    return false;
  std::vector<long double> Stack;
  Stack.reserve(FCode.size());
  for (const TOp &Op : FCode) {
    if (Op.Code == opNumber) {
      Stack.push_back(Op.Value);
      continue;
    }
    if (Op.Code == opNeg) {
      Stack.back() = -Stack.back();
      continue;
    }
    const long double B = Stack.back();
    Stack.pop_back();
    long double &A = Stack.back();
    switch (Op.Code) {
    case opAdd: A = A + B; break;
    case opSub: A = A - B; break;
    case opMul: A = A * B; break;
    case opDiv:
      if (B == 0)
        return false;
      A = A / B;
      break;
    default: break;
    }
    if (!std::isfinite(A))
      return false;
  }
  if (Stack.size() != 1 || !std::isfinite(Stack.back()))
    return false;
  AResult = Stack.back();
  return true;
}

bool DkMathEvaluate(const QString &AText, long double &AResult, bool &ASyntaxError) {
  TDkMathExpression E;
  ASyntaxError = !E.Compile(AText);
  if (ASyntaxError)
    return false;
  return E.Evaluate(AResult);
}

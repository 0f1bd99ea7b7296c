// Recursive-descent parser of arithmetic expressions into a postfix program, and its
// evaluation on a value stack.
//
//   program    = "BEGIN" [ statement ] { ";" [ statement ] } "END" "."
//   statement  = name [ arguments ]              (a declared procedure or function)
//   expression = term { ("+" | "-") term }
//   term       = factor { ("*" | "/") factor }
//   factor     = ("+" | "-") factor | number | "(" expression ")" | name [ arguments ]
//   arguments  = "(" [ expression { "," expression } ] ")"
//   number     = digit { digit } [ "." digit { digit } ]
//   name       = (letter | "_") { letter | digit | "_" }     (ASCII letters)
//
// Blanks (space, tab, line breaks) may stand between the tokens.
#include "dklib/core/util/DkMathParserU.h"

#include <cmath>
#include <limits>

namespace {

// Only ASCII digits count, because LiteralValue turns a character into its value by subtracting
// '0'.
bool IsDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }
bool IsNameStart(QChar C) {
  return (C >= QLatin1Char('a') && C <= QLatin1Char('z')) || (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
         C == QLatin1Char('_');
}
bool IsNameChar(QChar C) { return IsNameStart(C) || IsDigit(C); }
bool IsBlank(QChar C) {
  return C == QLatin1Char(' ') || C == QLatin1Char('\t') || C == QLatin1Char('\r') || C == QLatin1Char('\n');
}
// Used for keywords and type names, which ignore letter case. Routine names are compared exactly
// in IndexOf, so "Sin" and "sin" are two different routines.
bool SameText(const QString &A, const char *B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }
// These words can be neither declared nor called as routines, including those the grammar has no
// use for, such as "mod" or "while".
bool IsKeyword(const QString &AName) {
  for (const char *K : {"begin", "end", "procedure", "function", "var", "const", "div", "mod", "and", "or",
                        "not", "xor", "shl", "shr", "if", "then", "else", "while", "do", "for", "to",
                        "repeat", "until", "program", "uses", "exit"})
    if (SameText(AName, K))
      return true;
  return false;
}

// Parameter types of a declaration: every argument is a real number.
bool IsRealType(const QString &AType) {
  for (const char *T : {"extended", "double", "single", "real", "currency"})
    if (SameText(AType, T))
      return true;
  return false;
}

// Tokens of a Pascal heading: names and single punctuation characters.
class THeadingScanner {
public:
  // Keeps a reference to the text, which has to live as long as the scanner.
  explicit THeadingScanner(const QString &AText) : FText(AText) {}
  // The next token ("" at the end); names whole, anything else one character.
  QString Next() {
    while (FPos < FText.size() && IsBlank(FText.at(FPos)))
      ++FPos;
    if (FPos >= FText.size())
      return QString();
    const qsizetype Start = FPos;
    if (IsNameStart(FText.at(FPos))) {
      while (FPos < FText.size() && IsNameChar(FText.at(FPos)))
        ++FPos;
    } else {
      ++FPos;
    }
    return FText.mid(Start, FPos - Start);
  }
  QString Peek() {
    const qsizetype Keep = FPos;
    QString T = Next();
    FPos = Keep;
    return T;
  }

private:
  const QString &FText;
  qsizetype FPos = 0;
};

// Looking at the first character is enough, since Next returns a token that starts like a name as
// a whole name.
bool IsName(const QString &AToken) { return !AToken.isEmpty() && IsNameStart(AToken.at(0)); }

} // namespace

// ---------------------------------------------------------------------------------------
// Declarations

bool TDkMathCompiler::ParseHeading(const QString &AHeading, TDkMathDeclaration &ADeclaration) {
  // Filled step by step and copied to ADeclaration at the very end, so a refused heading leaves
  // the caller's declaration untouched.
  TDkMathDeclaration D;
  D.Text = AHeading;
  THeadingScanner S(AHeading);
  const QString Kind = S.Next();
  if (SameText(Kind, "function"))
    D.IsFunction = true;
  else if (!SameText(Kind, "procedure"))
    return false;
  D.Name = S.Next();
  if (!IsName(D.Name) || IsKeyword(D.Name))
    return false;
  // From here on T holds the token that is read but not yet handled. Each part below has to leave
  // the next token in it.
  QString T = S.Next();
  if (T == QLatin1String("(")) {
    if (S.Peek() == QLatin1String(")")) {
      S.Next();
    } else {
      for (;;) {
        // One group: [const] names ":" type.
        QString P = S.Next();
        if (SameText(P, "const") || SameText(P, "constref"))
          P = S.Next();
        int Names = 0;
        // Counts the names that share one type. For "(const A, B: Extended; C: Double)" the first
        // group adds 2 and the second adds 1, giving a ParamCount of 3. A "var" parameter is
        // refused because the word is a keyword.
        for (;;) {
          if (!IsName(P) || IsKeyword(P))
            return false;
          ++Names;
          P = S.Next();
          if (P != QLatin1String(","))
            break;
          P = S.Next();
        }
        if (P != QLatin1String(":") || !IsRealType(S.Next()))
          return false;
        D.ParamCount += Names;
        P = S.Next();
        if (P == QLatin1String(")"))
          break;
        if (P != QLatin1String(";"))
          return false;
      }
    }
    T = S.Next();
  }
  // A function must name its result type. A procedure followed by ":" skips this block and is
  // refused by the loop below, which accepts only ";".
  if (D.IsFunction) {
    if (T != QLatin1String(":"))
      return false;
    const QString R = S.Next();
    // The two flags make Run check the range of the returned value. They do not change how the
    // value is kept on the stack.
    if (SameText(R, "integer") || SameText(R, "longint"))
      D.IntegerResult = true;
    else if (SameText(R, "int64"))
      D.Int64Result = true;
    else if (!IsRealType(R))
      return false;
    T = S.Next();
  }
  // Directives ("overload", calling conventions) between semicolons.
  while (!T.isEmpty()) {
    // Each ";" may be followed by one word. In "; overload; stdcall;" the loop takes the pairs in
    // turn, then the last ";" and stops at the empty token, while two words without a ";" between
    // them are refused.
    if (T != QLatin1String(";"))
      return false;
    T = S.Next();
    if (IsName(T) && !IsKeyword(T))
      T = S.Next();
  }
  ADeclaration = D;
  return true;
}

// A second heading with the same name is refused even with other parameters, so a name stands for
// exactly one routine although the directive "overload" is accepted.
bool TDkMathCompiler::AddDeclaration(const QString &AHeading) {
  TDkMathDeclaration D;
  if (!ParseHeading(AHeading, D) || IndexOf(D.Name) >= 0)
    return false;
  FDeclarations.push_back(D);
  return true;
}

// The index found here is stored in the compiled code and used again by Run, so the declarations
// must not change between compiling and running.
int TDkMathCompiler::IndexOf(const QString &AName) const {
  for (std::size_t I = 0; I < FDeclarations.size(); ++I)
    if (FDeclarations[I].Name == AName)
      return static_cast<int>(I);
  return -1;
}

// A name registered twice keeps the later code, unlike AddDeclaration, which keeps the first
// heading.
void TDkMathExec::RegisterRoutine(const QString &AName, TDkMathRoutine ARoutine) {
  for (auto &R : FRoutines)
    if (R.first == AName) {
      R.second = std::move(ARoutine);
      return;
    }
  FRoutines.emplace_back(AName, std::move(ARoutine));
}

// A name registered with an empty routine is treated like one not registered. The pointer leads
// into FRoutines and holds only until that list changes.
const TDkMathRoutine *TDkMathExec::FindRoutine(const QString &AName) const {
  for (const auto &R : FRoutines)
    if (R.first == AName)
      return R.second ? &R.second : nullptr;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Parser

class TDkMathExpression::TParser {
public:
  TParser(const QString &AText, std::vector<TOp> &ACode, const TDkMathCompiler &ACompiler)
      : FText(AText), FCode(ACode), FCompiler(ACompiler) {}

  bool RunExpression(QString &AError) {
    SkipBlanks();
    if (!Expression(0))
      return Fail(AError);
    return AtTheEnd(AError);
  }

  bool RunProgram(QString &AError) {
    SkipBlanks();
    if (!Keyword("BEGIN")) {
      Error(QStringLiteral("BEGIN expected at %1").arg(FPos + 1));
      return Fail(AError);
    }
    // Each turn handles one statement or one stray ";", so empty statements and a ";" before END
    // are accepted. END is tested before Statement, which would report it as an unexpected word.
    for (;;) {
      SkipBlanks();
      if (Keyword("END"))
        break;
      if (Cur() == QLatin1Char(';')) {
        ++FPos;
        continue;
      }
      if (!Statement())
        return Fail(AError);
      SkipBlanks();
      if (Cur() == QLatin1Char(';')) {
        ++FPos;
        continue;
      }
      if (Keyword("END"))
        break;
      Error(QStringLiteral("\";\" expected at %1").arg(FPos + 1));
      return Fail(AError);
    }
    SkipBlanks();
    if (Cur() != QLatin1Char('.')) {
      Error(QStringLiteral("\".\" expected at %1").arg(FPos + 1));
      return Fail(AError);
    }
    ++FPos;
    return AtTheEnd(AError);
  }

private:
  bool Fail(QString &AError) {
    AError = FError;
    return false;
  }
  bool AtTheEnd(QString &AError) {
    SkipBlanks();
    if (FPos < FText.size()) {
      Error(QStringLiteral("unexpected character at %1").arg(FPos + 1));
      return Fail(AError);
    }
    return true;
  }
  bool AtEnd() const { return FPos >= FText.size(); }
  // At the end this gives a null character, which equals no token, so callers can compare without
  // testing for the end first.
  QChar Cur() const { return AtEnd() ? QChar() : FText.at(FPos); }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Cur()))
      ++FPos;
  }
  // Keeps the first message, the one nearest to the cause, and returns false so that a caller can
  // report and leave in one statement.
  bool Error(const QString &AMessage) {
    if (FError.isEmpty())
      FError = AMessage;
    return false;
  }

  QString Name() {
    const qsizetype Start = FPos;
    while (!AtEnd() && IsNameChar(Cur()))
      ++FPos;
    return FText.mid(Start, FPos - Start);
  }
  // Consumes the keyword (any letter case) when it stands here as a whole name.
  bool Keyword(const char *AKeyword) {
    // Reads the whole name before comparing, so "ENDING" is not taken for END. On a mismatch the
    // position goes back and the name can be read again.
    if (AtEnd() || !IsNameStart(Cur()))
      return false;
    const qsizetype Keep = FPos;
    if (SameText(Name(), AKeyword))
      return true;
    FPos = Keep;
    return false;
  }

  // A declared routine by name; -1 (with the error) when the name is no routine.
  int Routine(const QString &AName, qsizetype AAt) {
    if (IsKeyword(AName)) {
      Error(QStringLiteral("unexpected \"%1\" at %2").arg(AName).arg(AAt + 1));
      return -1;
    }
    const int I = FCompiler.IndexOf(AName);
    if (I < 0)
      Error(QStringLiteral("unknown identifier \"%1\" at %2").arg(AName).arg(AAt + 1));
    return I;
  }

  // The arguments of a call (the name is read) and the call itself.
  bool Call(int ARoutine, int ADepth) {
    const TDkMathDeclaration &D = FCompiler.Declarations(ARoutine);
    int Count = 0;
    SkipBlanks();
    if (Cur() == QLatin1Char('(')) {
      ++FPos;
      SkipBlanks();
      if (Cur() == QLatin1Char(')')) {
        ++FPos;
      } else {
        for (;;) {
          if (!Expression(ADepth + 1))
            return false;
          ++Count;
          SkipBlanks();
          if (Cur() == QLatin1Char(',')) {
            ++FPos;
            continue;
          }
          if (Cur() != QLatin1Char(')'))
            return Error(QStringLiteral("\")\" expected at %1").arg(FPos + 1));
          ++FPos;
          break;
        }
      }
    }
    // Run takes this many values off the stack without checking, so the count has to be settled
    // here.
    if (Count != D.ParamCount)
      return Error(QStringLiteral("%1 takes %2 argument(s), %3 given").arg(D.Name).arg(D.ParamCount).arg(Count));
    // The number of arguments travels in the field that otherwise holds a literal, and Run casts
    // it back.
    FCode.push_back({opCall, static_cast<long double>(Count), ARoutine});
    return true;
  }

  bool Statement() {
    if (!IsNameStart(Cur()))
      return Error(QStringLiteral("statement expected at %1").arg(FPos + 1));
    const qsizetype At = FPos;
    const int I = Routine(Name(), At);
    if (I < 0 || !Call(I, 0))
      return false;
    // Every call leaves exactly one value, for a procedure a 0, and this removes it so that the
    // stack is empty again before the next statement.
    FCode.push_back({opPop, 0});
    return true;
  }

  // The operator is put out after its right operand, which makes equal ranks group from the left:
  // "8-3-2" becomes 8 3 sub 2 sub and gives 3. A long chain does not use up depth, only nesting
  // does.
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

  // Being called for each operand of a sum, it finishes products first: "2+3*4" becomes 2 3 4 mul
  // add and gives 14.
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
      // Each sign recurses, so it counts towards the depth limit and a long run of signs cannot
      // exhaust the call stack. The sign binds tighter than "*", and "2*-3" is accepted.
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
    if (IsNameStart(C)) {
      const qsizetype At = FPos;
      const int I = Routine(Name(), At);
      if (I < 0)
        return false;
      // Only inside an expression is a value required. Statement skips this test, so a function
      // may stand alone there and its result is dropped.
      if (!FCompiler.Declarations(I).IsFunction)
        return Error(QStringLiteral("procedure %1 gives no value").arg(FCompiler.Declarations(I).Name));
      return Call(I, ADepth);
    }
    return Error(QStringLiteral("operand expected at %1").arg(FPos + 1));
  }

  // Digits are needed on both sides of the point, so "2." is refused here and ".5" already in
  // Factor. There is no exponent form: "1e5" fails at the "e".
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
    // For "12.345" Digits is "12345" and Decimals is 3, so the result is 12345 / 1000.
    const qsizetype Dot = ALiteral.indexOf(QLatin1Char('.'));
    const QString Digits = Dot < 0 ? ALiteral : ALiteral.left(Dot) + ALiteral.mid(Dot + 1);
    const int Decimals = Dot < 0 ? 0 : int(ALiteral.size() - Dot - 1);
    // The largest number of 19 digits is below 2^64, so N cannot overflow. Leading zeros count as
    // digits too, and longer literals get only the precision of a double.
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
  const TDkMathCompiler &FCompiler;
  qsizetype FPos = 0;
  QString FError;
};

// ---------------------------------------------------------------------------------------
// Compiling and running

bool TDkMathExpression::DoCompile(const QString &AText, bool AProgram, QString *AError) {
  // Everything from an earlier compilation goes first, so after a failure the object cannot be run
  // with old code.
  FCode.clear();
  FCompiled = false;
  FIsProgram = AProgram;
  FCompiler.Clear();
  // The handler declares the routines anew for each compilation. Without one no name is known, and
  // only numbers, signs and operators compile.
  if (OnCompImport)
    OnCompImport(this, &FCompiler);
  QString Error;
  TParser Parser(AText, FCode, FCompiler);
  if (!(AProgram ? Parser.RunProgram(Error) : Parser.RunExpression(Error))) {
    // The parser writes into FCode as it reads, so a failed text leaves part of a program behind.
    FCode.clear();
    if (AError)
      *AError = Error;
    return false;
  }
  FCompiled = true;
  return true;
}

bool TDkMathExpression::Compile(const QString &AText, QString *AError) { return DoCompile(AText, false, AError); }

bool TDkMathExpression::CompileProgram(const QString &AText, QString *AError) {
  return DoCompile(AText, true, AError);
}

bool TDkMathExpression::Run(long double *AResult) {
  // The code of every declared routine, bound anew for this run.
  FExec.Clear();
  if (OnExecImport)
    OnExecImport(this, &FExec, &FImporter);
  // Holds one entry for each declaration, in the same order, so that Op.Routine serves as index
  // for both. A declared routine without code does no harm until a call of it is reached.
  std::vector<const TDkMathRoutine *> Bound(FCompiler.DeclarationCount(), nullptr);
  for (int I = 0; I < FCompiler.DeclarationCount(); ++I)
    Bound[I] = FExec.FindRoutine(FCompiler.Declarations(I).Name);

  std::vector<long double> Stack;
  // No operation adds more than one value, so the stack never outgrows this reservation.
  Stack.reserve(FCode.size());
  for (const TOp &Op : FCode) {
    switch (Op.Code) {
    case opNumber:
      Stack.push_back(Op.Value);
      continue;
    case opNeg:
      Stack.back() = -Stack.back();
      continue;
    case opPop:
      Stack.pop_back();
      continue;
    case opCall: {
      const TDkMathDeclaration &D = FCompiler.Declarations(Op.Routine);
      const TDkMathRoutine *Code = Bound[Op.Routine];
      if (!Code)
        return false;
      const std::size_t Count = static_cast<std::size_t>(Op.Value);
      // Covers the topmost Count values in the order they were written. With 5, 1, 2 on the stack
      // and a Count of 2 the routine sees 1, 2. They are removed only after it has returned,
      // because the span points into the stack itself.
      const std::span<const long double> Args(Stack.data() + (Stack.size() - Count), Count);
      long double R;
      try {
        R = (*Code)(Args);
      } catch (...) {
        // Whatever a routine throws ends the run as a plain failure. Effects of routines called
        // before it remain.
        return false;
      }
      Stack.resize(Stack.size() - Count);
      if (!D.IsFunction) {
        Stack.push_back(0);
        continue;
      }
      // Has to come before the range tests, since a NaN compares false with both limits and would
      // pass them.
      if (!std::isfinite(R))
        return false;
      if (D.IntegerResult && (R < std::numeric_limits<int>::min() || R > std::numeric_limits<int>::max()))
        return false;
      // The upper limit is excluded because 2^63 is the first value too large for 64 bits. Being a
      // power of two, it is also exact in any usual floating-point format.
      if (D.Int64Result && (R < -9223372036854775808.0L || R >= 9223372036854775808.0L))
        return false;
      Stack.push_back(R);
      continue;
    }
    default:
      break;
    }
    // Only the four binary operators get here, the other cases having gone on to the next
    // operation. The right operand lies on top, so for "8-3" B is 3 and A is 8. A is taken after
    // the pop and receives the result in place.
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
    // Stops at the first overflow, so infinity does not travel on into later operations or routine
    // arguments.
    if (!std::isfinite(A))
      return false;
  }
  // A null AResult marks a program, whose statements have each removed their value. An expression
  // must leave exactly one.
  if (!AResult)
    return Stack.empty();
  // The finite test still matters for a lone literal too large for a double, which passes through
  // no operator that would check it.
  if (Stack.size() != 1 || !std::isfinite(Stack.back()))
    return false;
  *AResult = Stack.back();
  return true;
}

bool TDkMathExpression::Evaluate(long double &AResult) {
  // Compiled code runs only through the method of its own kind, here an expression and in Execute
  // a program.
  if (!FCompiled || FIsProgram)
    return false;
  long double R;
  if (!Run(&R))
    return false;
  AResult = R;
  return true;
}

bool TDkMathExpression::Execute() {
  if (!FCompiled || !FIsProgram)
    return false;
  return Run(nullptr);
}

// No import handlers are set here, so a text with a routine name counts as a syntax error. A false
// result with ASyntaxError false means that the calculation failed, as for "1/0".
bool DkMathEvaluate(const QString &AText, long double &AResult, bool &ASyntaxError) {
  TDkMathExpression E;
  ASyntaxError = !E.Compile(AText);
  if (ASyntaxError)
    return false;
  return E.Evaluate(AResult);
}

/*
 * Evaluates report expressions straight from their text, computing values while reading and
 * building no tree. DkEvalExpression starts a parser whose methods call one another from the
 * loosest binding to the tightest: Or, And, Not, Compare, Sum, Product, Unary, Primary. Names are
 * resolved through a shared registry of functions and constants, and through the callbacks of the
 * environment, which supply identifiers, parameters and aggregates. Any fault is thrown as
 * TDkExprFault and ends as the error value, except where an aggregate argument or the unchosen
 * branch of IF absorbs it.
 */
#include "dklib/dkrapor/engine/DkRaporExprU.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace {

// Keys are stored in upper case, and lookups convert the name likewise, which makes names
// case-insensitive.
struct TDkExprRegistry {
  QHash<QString, TDkExprFunction> Functions;
  QHash<QString, TDkExprValue> Constants;
};

TDkExprValue DkExprStringReplace(const QList<TDkExprValue> &A, const TDkExprEnv &) {
  if (A.size() != 3)
    return TDkExprValue::Error();
  // Numbers are not converted: STRINGREPLACE(12, '1', '2') is an error, as is any count of
  // arguments other than three.
  for (const TDkExprValue &V : A)
    if (V.Kind != TDkExprValue::vkString)
      return TDkExprValue::Error();
  QString R = A[0].S;
  // Replacing an empty text would make Qt insert the new text between all characters, so an empty
  // search leaves the input unchanged.
  if (!A[1].S.isEmpty())
    R.replace(A[1].S, A[2].S, Qt::CaseSensitive);
  return TDkExprValue::Str(R);
}

TDkExprValue DkExprYaziIle(const QList<TDkExprValue> &A, const TDkExprEnv &AEnv) {
  if (A.isEmpty() || !AEnv.AmountInWords)
    return TDkExprValue::Error();
  double Amount = 0;
  if (A[0].IsNumber())
    Amount = A[0].AsFloat();
  else if (A[0].Kind == TDkExprValue::vkString) {
    // Text is read in the Turkish notation: "1.234,50" loses its dot, then the comma becomes the
    // decimal point, giving 1234.5.
    QString T = A[0].S;
    T.remove(QLatin1Char('.'));
    T.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    Amount = T.trimmed().toDouble(&Ok);
    if (!Ok)
      return TDkExprValue::Error();
  } else
    return TDkExprValue::Error();
  // A missing argument, or one that is not a text, falls back to its default.
  auto Arg = [&](int AIndex, const char *ADefault) {
    return AIndex < A.size() && A[AIndex].Kind == TDkExprValue::vkString ? A[AIndex].S : QString::fromLatin1(ADefault);
  };
  return TDkExprValue::Str(AEnv.AmountInWords(Amount, Arg(1, "TL"), Arg(2, "Kr"), Arg(3, "TR")));
}

// ISNULL(<value>): True for an empty text (what an empty field gives), else False.
TDkExprValue DkExprIsNull(const QList<TDkExprValue> &A, const TDkExprEnv &) {
  // The argument is evaluated before the call, so an unknown name fails the whole expression
  // instead of giving True. The number 0 gives False.
  if (A.size() != 1)
    return TDkExprValue::Error();
  return TDkExprValue::Bool(A[0].Kind == TDkExprValue::vkNull ||
                            (A[0].Kind == TDkExprValue::vkString && A[0].S.isEmpty()));
}

// PARAMETRE(<name>): the text of a report parameter (a "#" form control's among them), so
// that an expression can leave out a line whose parameters are empty.
TDkExprValue DkExprParametre(const QList<TDkExprValue> &A, const TDkExprEnv &AEnv) {
  // The result is a text even when it looks like a number, so PARAMETRE('N') = 5 is a fault, while
  // PARAMETRE('N') = '5' compares.
  if (A.size() != 1 || A[0].Kind != TDkExprValue::vkString || !AEnv.Parameter)
    return TDkExprValue::Error();
  return TDkExprValue::Str(AEnv.Parameter(A[0].S));
}

TDkExprRegistry &DkExprRegistry() {
  // Built on first use, so registrations made from other units' static initialisers find the
  // built-in entries already there.
  static TDkExprRegistry R = [] {
    TDkExprRegistry X;
    X.Functions.insert(QStringLiteral("STRINGREPLACE"), DkExprStringReplace);
    X.Functions.insert(QStringLiteral("YAZIILE"), DkExprYaziIle);
    X.Functions.insert(QStringLiteral("ISNULL"), DkExprIsNull);
    X.Functions.insert(QStringLiteral("PARAMETRE"), DkExprParametre);
    X.Constants.insert(QStringLiteral("LINEBREAK"), TDkExprValue::Str(QStringLiteral("\r\n")));
    X.Constants.insert(QStringLiteral("TRUE"), TDkExprValue::Bool(true));
    X.Constants.insert(QStringLiteral("FALSE"), TDkExprValue::Bool(false));
    return X;
  }();
  return R;
}

// Reading is by recursive descent over the text; a fault throws TDkExprFault.
struct TDkExprFault {};

class TDkExprParser {
public:
  TDkExprParser(const QString &AText, const TDkExprEnv &AEnv) : T(AText), Env(AEnv) {}

  // Text left after a complete expression is a fault, so "1 2" fails instead of giving 1.
  TDkExprValue Run() {
    TDkExprValue V = Or();
    Skip();
    if (P < T.size())
      throw TDkExprFault();
    return V;
  }

private:
  // Both are references: the expression text and the environment must outlive the parser.
  const QString &T;
  const TDkExprEnv &Env;
  // P is the position of the next unread character, shared by all the reading methods. AggregateNo
  // counts aggregate calls in reading order.
  int P = 0;
  int AggregateNo = 0;

  static bool IsAggregate(const QString &AUpperName) {
    return AUpperName == QLatin1String("SUM") || AUpperName == QLatin1String("COUNT") ||
           AUpperName == QLatin1String("MAX") || AUpperName == QLatin1String("MIN") ||
           AUpperName == QLatin1String("AVERAGE");
  }

  // Skips an argument from AStart to the "," (AComma) or ")" that ends it (texts and
  // nesting kept).
  void SkipArgument(int AStart, bool AComma) {
    // A doubled quote flips InText twice and so stays inside the text. From "F(1,2), 3" with
    // AComma set, the comma at depth 1 is passed and P stops on the second one, which the caller
    // then takes.
    P = AStart;
    int Depth = 0;
    bool InText = false;
    for (; P < T.size(); ++P) {
      const QChar C = T[P];
      if (C == QLatin1Char('\''))
        InText = !InText;
      else if (!InText && C == QLatin1Char('('))
        ++Depth;
      else if (!InText && Depth == 0 && (C == QLatin1Char(')') || (AComma && C == QLatin1Char(','))))
        break;
      else if (!InText && C == QLatin1Char(')'))
        --Depth;
    }
  }

  // An aggregate's call after its "(": the argument is read (a failing one as the error
  // value) and the environment answers.
  TDkExprValue Aggregate(const QString &AName) {
    // The number is taken before the argument is read, so an outer aggregate comes before an inner
    // one: in SUM(A) + MAX(B), SUM is 0 and MAX is 1.
    const int No = AggregateNo++;
    // Empty parentheses leave the error value standing as the argument, and the environment
    // decides what to make of it.
    TDkExprValue Arg = TDkExprValue::Error();
    if (!Take(QStringLiteral(")"))) {
      const int Start = P;
      try {
        Arg = Or();
      } catch (const TDkExprFault &) {
        // The fault may have left P anywhere, so the argument is skipped from its start to find
        // the closing parenthesis.
        SkipArgument(Start, false);
        Arg = TDkExprValue::Error();
      }
      if (!Take(QStringLiteral(")")))
        throw TDkExprFault();
    }
    // COUNT's argument is read to move past it, but its value is never handed on.
    if (AName == QLatin1String("COUNT"))
      Arg = TDkExprValue::Error();
    if (!Env.Aggregate)
      throw TDkExprFault();
    TDkExprValue V = Env.Aggregate(No, AName, Arg);
    if (V.IsError())
      throw TDkExprFault();
    return V;
  }

  // IF's arguments after its "(": the condition, then both branches, of which only the
  // chosen one counts (a fault in the other is skipped over).
  TDkExprValue If() {
    const TDkExprValue Condition = Or();
    // A number does not count as a condition: IF(1, ...) is a fault.
    if (Condition.Kind != TDkExprValue::vkBool || !Take(QStringLiteral(",")))
      throw TDkExprFault();
    auto Branch = [this](bool AChosen, bool AComma) {
      const int Start = P;
      try {
        return Or();
      } catch (const TDkExprFault &) {
        if (AChosen)
          throw;
        SkipArgument(Start, AComma);
        return TDkExprValue::Error();
      }
    };
    // Both branches are evaluated, aggregates included. In IF(N = 0, 0, 10 / N) with N at 0, the
    // division faults in the second branch, is skipped up to the parenthesis, and the result is 0.
    const TDkExprValue Then = Branch(Condition.B, true);
    if (!Take(QStringLiteral(",")))
      throw TDkExprFault();
    const TDkExprValue Else = Branch(!Condition.B, false);
    if (!Take(QStringLiteral(")")))
      throw TDkExprFault();
    return Condition.B ? Then : Else;
  }

  void Skip() {
    while (P < T.size() && T[P].isSpace())
      ++P;
  }
  bool Take(const QString &AOp) {
    // Leading spaces stay consumed even when the operator does not match; nothing else moves on
    // failure.
    Skip();
    if (T.mid(P, AOp.size()) != AOp)
      return false;
    P += AOp.size();
    return true;
  }
  // A keyword (AND, OR, NOT) as a whole word.
  bool TakeWord(const char *AWord) {
    Skip();
    const QString W = QString::fromLatin1(AWord);
    if (T.mid(P, W.size()).compare(W, Qt::CaseInsensitive) != 0)
      return false;
    // The character after the word decides, so a name such as ORDER is not read as OR.
    const int E = P + W.size();
    if (E < T.size() && (T[E].isLetterOrNumber() || T[E] == QLatin1Char('_')))
      return false;
    P = E;
    return true;
  }

  static bool Truth(const TDkExprValue &V) {
    if (V.Kind == TDkExprValue::vkBool)
      return V.B;
    throw TDkExprFault();
  }

  TDkExprValue Or() {
    TDkExprValue L = And();
    while (TakeWord("OR")) {
      // The right side is read even when the left one settles the result, because reading it is
      // what moves P past it. A fault there therefore fails the expression: TRUE OR 1/0 gives the
      // error value.
      const TDkExprValue R = And();
      // Both sides must be truth values, also when the left one decides.
      const bool A = Truth(L), B = Truth(R);
      L = TDkExprValue::Bool(A || B);
    }
    return L;
  }
  TDkExprValue And() {
    TDkExprValue L = Not();
    while (TakeWord("AND")) {
      const TDkExprValue R = Not();
      const bool A = Truth(L), B = Truth(R);
      L = TDkExprValue::Bool(A && B);
    }
    return L;
  }
  TDkExprValue Not() {
    // NOT binds looser than a comparison, so NOT A = B means NOT (A = B).
    if (TakeWord("NOT"))
      return TDkExprValue::Bool(!Truth(Not()));
    return Compare();
  }

  // Gives a negative, zero or positive number. Integers and floats mix, but other kinds must
  // match; texts compare with letter case counting, and False sorts before True.
  static int Order(const TDkExprValue &L, const TDkExprValue &R) {
    if (L.IsNumber() && R.IsNumber()) {
      const double A = L.AsFloat(), B = R.AsFloat();
      return A < B ? -1 : A > B ? 1 : 0;
    }
    if (L.Kind == TDkExprValue::vkBool && R.Kind == TDkExprValue::vkBool)
      return int(L.B) - int(R.B);
    if (L.Kind == TDkExprValue::vkString && R.Kind == TDkExprValue::vkString)
      return L.S.compare(R.S);
    throw TDkExprFault();
  }

  TDkExprValue Compare() {
    TDkExprValue L = Sum();
    for (;;) {
      Skip();
      // Two-character operators are tried before "<" and ">"; otherwise "<=" would be taken as "<"
      // and the "=" left over would fault.
      if (Take(QStringLiteral("<="))) {
        L = TDkExprValue::Bool(Order(L, Sum()) <= 0);
      } else if (Take(QStringLiteral(">="))) {
        L = TDkExprValue::Bool(Order(L, Sum()) >= 0);
      } else if (Take(QStringLiteral("<>"))) {
        L = TDkExprValue::Bool(Order(L, Sum()) != 0);
      } else if (Take(QStringLiteral("<"))) {
        L = TDkExprValue::Bool(Order(L, Sum()) < 0);
      } else if (Take(QStringLiteral(">"))) {
        L = TDkExprValue::Bool(Order(L, Sum()) > 0);
      } else if (Take(QStringLiteral("="))) {
        // Comparisons chain from the left: 1 < 2 = TRUE gives True, while 1 < 2 < 3 compares a
        // truth value with a number and faults.
        L = TDkExprValue::Bool(Order(L, Sum()) == 0);
      } else
        return L;
    }
  }

  static TDkExprValue Arith(QChar AOp, const TDkExprValue &L, const TDkExprValue &R) {
    // One text operand turns "+" into joining. Working from the left, 'A' + 1 + 2 gives A12, but 1
    // + 2 + 'A' gives 3A.
    if (AOp == QLatin1Char('+') && (L.Kind == TDkExprValue::vkString || R.Kind == TDkExprValue::vkString))
      return TDkExprValue::Str(L.Text() + R.Text());
    if (!L.IsNumber() || !R.IsNumber())
      throw TDkExprFault();
    // Division is handled before the integer case so that 7 / 2 gives 3.5, not 3; a zero divisor
    // is a fault.
    if (AOp == QLatin1Char('/')) {
      if (R.AsFloat() == 0)
        throw TDkExprFault();
      return TDkExprValue::Float(L.AsFloat() / R.AsFloat());
    }
    // Two integers stay an integer; a float on either side makes the result a float. The default
    // case is multiplication, "/" having returned already.
    if (L.Kind == TDkExprValue::vkInt && R.Kind == TDkExprValue::vkInt) {
      switch (AOp.unicode()) {
      case '+': return TDkExprValue::Int(L.I + R.I);
      case '-': return TDkExprValue::Int(L.I - R.I);
      default: return TDkExprValue::Int(L.I * R.I);
      }
    }
    switch (AOp.unicode()) {
    case '+': return TDkExprValue::Float(L.AsFloat() + R.AsFloat());
    case '-': return TDkExprValue::Float(L.AsFloat() - R.AsFloat());
    default: return TDkExprValue::Float(L.AsFloat() * R.AsFloat());
    }
  }

  TDkExprValue Sum() {
    // Looping instead of recursing to the right groups from the left, so 10 - 3 - 2 is 5.
    TDkExprValue L = Product();
    for (;;) {
      if (Take(QStringLiteral("+")))
        L = Arith(QLatin1Char('+'), L, Product());
      else if (Take(QStringLiteral("-")))
        L = Arith(QLatin1Char('-'), L, Product());
      else
        return L;
    }
  }
  TDkExprValue Product() {
    TDkExprValue L = Unary();
    for (;;) {
      if (Take(QStringLiteral("*")))
        L = Arith(QLatin1Char('*'), L, Unary());
      else if (Take(QStringLiteral("/")))
        L = Arith(QLatin1Char('/'), L, Unary());
      else
        return L;
    }
  }
  TDkExprValue Unary() {
    // The sign applies to the operand before any product is formed, and signs may repeat: --3
    // gives 3.
    if (Take(QStringLiteral("-"))) {
      const TDkExprValue V = Unary();
      if (V.Kind == TDkExprValue::vkInt)
        return TDkExprValue::Int(-V.I);
      if (V.Kind == TDkExprValue::vkFloat)
        return TDkExprValue::Float(-V.F);
      throw TDkExprFault();
    }
    if (Take(QStringLiteral("+")))
      return Unary();
    return Primary();
  }

  TDkExprValue Primary() {
    Skip();
    if (P >= T.size())
      throw TDkExprFault();
    const QChar C = T[P];
    if (Take(QStringLiteral("("))) {
      TDkExprValue V = Or();
      if (!Take(QStringLiteral(")")))
        throw TDkExprFault();
      return V;
    }
    if (C == QLatin1Char('\'')) {
      QString S;
      ++P;
      for (;;) {
        if (P >= T.size())
          throw TDkExprFault();
        // A doubled quote stands for one quote, so 'it''s' reads as it's. A text without its
        // closing quote is a fault.
        if (T[P] == QLatin1Char('\'')) {
          if (P + 1 < T.size() && T[P + 1] == QLatin1Char('\'')) {
            S += QLatin1Char('\'');
            P += 2;
            continue;
          }
          ++P;
          return TDkExprValue::Str(S);
        }
        S += T[P++];
      }
    }
    if (C.isDigit()) {
      const int B = P;
      while (P < T.size() && T[P].isDigit())
        ++P;
      bool Real = false;
      // The dot belongs to the number when a digit follows it; "1.5" is a float, and a number
      // cannot begin with a dot.
      if (P + 1 < T.size() && T[P] == QLatin1Char('.') && T[P + 1].isDigit()) {
        Real = true;
        ++P;
        while (P < T.size() && T[P].isDigit())
          ++P;
      }
      const QString N = T.mid(B, P - B);
      if (Real)
        return TDkExprValue::Float(N.toDouble());
      bool Ok = false;
      const qint64 I = N.toLongLong(&Ok);
      // Whole numbers too large for 64 bits become floats instead of failing.
      return Ok ? TDkExprValue::Int(I) : TDkExprValue::Float(N.toDouble());
    }
    if (C.isLetter() || C == QLatin1Char('_')) {
      const int B = P;
      // Dots are part of a name, so a dotted name such as A.B reaches the environment in one
      // piece.
      while (P < T.size() && (T[P].isLetterOrNumber() || T[P] == QLatin1Char('_') || T[P] == QLatin1Char('.')))
        ++P;
      const QString Name = T.mid(B, P - B);
      if (Take(QStringLiteral("("))) {
        // Aggregates and IF are recognised before the registry is searched, so a function
        // registered under one of those names is never called.
        if (IsAggregate(Name.toUpper()))
          return Aggregate(Name.toUpper());
        if (Name.compare(QLatin1String("IF"), Qt::CaseInsensitive) == 0)
          return If();
        QList<TDkExprValue> Args;
        if (!Take(QStringLiteral(")"))) {
          for (;;) {
            Args.append(Or());
            if (Take(QStringLiteral(")")))
              break;
            if (!Take(QStringLiteral(",")))
              throw TDkExprFault();
          }
        }
        const auto F = DkExprRegistry().Functions.constFind(Name.toUpper());
        if (F == DkExprRegistry().Functions.constEnd())
          throw TDkExprFault();
        TDkExprValue V = (*F)(Args, Env);
        // A function reports failure by returning the error value, which becomes a fault here and
        // can be absorbed like any other.
        if (V.IsError())
          throw TDkExprFault();
        return V;
      }
      // COUNT needs no parentheses.
      if (Name.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0 && Env.Aggregate) {
        const TDkExprValue V = Env.Aggregate(AggregateNo++, QStringLiteral("COUNT"), TDkExprValue::Error());
        if (V.IsError())
          throw TDkExprFault();
        return V;
      }
      // Constants come before the environment, so an identifier with the name of a registered
      // constant is hidden by it. The environment gets the name in its original letter case.
      const auto K = DkExprRegistry().Constants.constFind(Name.toUpper());
      if (K != DkExprRegistry().Constants.constEnd())
        return *K;
      TDkExprValue V;
      if (Env.Identifier && Env.Identifier(Name, V) && !V.IsError())
        return V;
      throw TDkExprFault();
    }
    throw TDkExprFault();
  }
};

} // namespace

QString DkExprErrorText() { return QStringLiteral("#HATA"); }

QString TDkExprValue::Text() const {
  switch (Kind) {
  case vkNull: return QString();
  case vkInt: return QString::number(I);
  // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3. The decimal sign is a dot
  // whatever the locale.
  case vkFloat: return QString::number(F, 'g', 15);
  case vkString: return S;
  case vkBool: return B ? QStringLiteral("True") : QStringLiteral("False");
  case vkError: break;
  }
  return DkExprErrorText();
}

void DkExprRegisterFunction(const QString &AName, const TDkExprFunction &AFunction) {
  // Inserting under an existing name replaces the entry, built-in ones included, for all later
  // evaluations.
  DkExprRegistry().Functions.insert(AName.toUpper(), AFunction);
}

void DkExprRegisterConstant(const QString &AName, const TDkExprValue &AValue) {
  DkExprRegistry().Constants.insert(AName.toUpper(), AValue);
}

bool DkExprHasAggregate(const QString &AExpression) {
  // Searches the text without parsing it. The character before the name must not belong to an
  // identifier, so MYSUM( and X.COUNT do not match; COUNT matches with or without parentheses.
  static const QRegularExpression Re(QStringLiteral("(^|[^A-Za-z0-9_.])((SUM|MAX|MIN|AVERAGE)\\s*\\(|COUNT($|[^A-Za-z0-9_.]))"),
                                     QRegularExpression::CaseInsensitiveOption);
  return Re.match(AExpression).hasMatch();
}

TDkExprValue DkEvalExpression(const QString &AExpression, const TDkExprEnv &AEnv) {
  // A blank expression gives the error value, not an empty text.
  if (AExpression.trimmed().isEmpty())
    return TDkExprValue::Error();
  try {
    return TDkExprParser(AExpression, AEnv).Run();
  } catch (const TDkExprFault &) {
    return TDkExprValue::Error();
  } catch (...) {
    // Exceptions thrown by callbacks or registered functions also end here, so callers get the
    // error value, never an exception from the evaluation.
    return TDkExprValue::Error();
  }
}

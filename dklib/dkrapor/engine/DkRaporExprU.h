#pragma once
// The expression language of the report controls (expression labels, the code controls'
// Expression). Our own syntax, fixed here:
//
//   literals     123   12.5   'text' ('' inside a text is one quote)   True   False
//   constants    LineBreak (CR LF)
//   operators    + - * /   (+ also joins texts; a text and a number join as texts)
//                = <> < > <= >=   AND OR NOT   ( )
//   names        Dataset.Field (the field of a bound data set, through the environment),
//                or a plain name the environment knows
//   functions    NAME(arg, ...): STRINGREPLACE(<text>, <old>, <new>),
//                YAZIILE(<amount>[, <currency>, <sub-unit>, <language>]),
//                ISNULL(<value>) (True for an empty text, which an empty field gives),
//                and those registered with DkExprRegisterFunction
//   IF           IF(<condition>, <then>, <else>): the condition must be a Boolean; only the
//                chosen branch is worked out to its end (a fault in the other one counts
//                for nothing), so IF(ISNULL(X.A), 0, X.A * 2) holds for an empty field
//   aggregates   SUM(x), COUNT (or COUNT()), MAX(x), MIN(x), AVERAGE(x) in an expression label:
//                over the records of the label's master (the page's detail records, or
//                those of the sub-detail band its Master names) since the last reset (a
//                label with ResetAfterPrint starts again after it prints); SUM, MAX and
//                MIN of no record are 0, AVERAGE 0; elsewhere they are the error result
//
// Names, keywords and function names are compared without regard to case. Every fault
// (a syntax error, an unknown name or function, a wrong argument, a division by zero)
// gives the one error result, which prints as DkExprErrorText().
#include <QList>
#include <QString>
#include <functional>

struct TDkExprValue {
  enum TKind { vkNull, vkInt, vkFloat, vkString, vkBool, vkError };
  TKind Kind = vkNull;
  qint64 I = 0;
  double F = 0;
  QString S;
  bool B = false;

  static TDkExprValue Int(qint64 A) { TDkExprValue V; V.Kind = vkInt; V.I = A; return V; }
  static TDkExprValue Float(double A) { TDkExprValue V; V.Kind = vkFloat; V.F = A; return V; }
  static TDkExprValue Str(const QString &A) { TDkExprValue V; V.Kind = vkString; V.S = A; return V; }
  static TDkExprValue Bool(bool A) { TDkExprValue V; V.Kind = vkBool; V.B = A; return V; }
  static TDkExprValue Error() { TDkExprValue V; V.Kind = vkError; return V; }
  bool IsError() const { return Kind == vkError; }
  bool IsNumber() const { return Kind == vkInt || Kind == vkFloat; }
  double AsFloat() const { return Kind == vkInt ? double(I) : F; }
  // Integers in decimal, reals by the standard conversion, Booleans "True"/"False",
  // the error result as DkExprErrorText().
  QString Text() const;
};

// The text the error result prints.
QString DkExprErrorText();

struct TDkExprEnv {
  // The value of a name ("Dataset.Field" or a plain name); false when unknown.
  std::function<bool(const QString &AName, TDkExprValue &AValue)> Identifier;
  // An amount in words (YAZIILE): amount, currency, sub-unit, language ("TR", "AZR", other).
  std::function<QString(double AAmount, const QString &APara, const QString &AKurus, const QString &ADil)>
      AmountInWords;
  // The aggregates (SUM, COUNT, MAX, MIN, AVERAGE): the n-th aggregate of the expression
  // (counting from 0, left to right), its name upper-cased and its argument's value (an
  // error value for COUNT, or when the argument fails). Unset: aggregates are errors.
  std::function<TDkExprValue(int AIndex, const QString &AName, const TDkExprValue &AArg)> Aggregate;
  // The value of a report parameter (PARAMETRE), as a label with that parameter would print
  // it, without blanks at its ends. Unset: PARAMETRE is an error.
  std::function<QString(const QString &AName)> Parameter;
};

// True when the expression calls an aggregate.
bool DkExprHasAggregate(const QString &AExpression);

using TDkExprFunction = std::function<TDkExprValue(const QList<TDkExprValue> &AArgs, const TDkExprEnv &AEnv)>;
// Registers a function of every expression (the name upper-cased).
void DkExprRegisterFunction(const QString &AName, const TDkExprFunction &AFunction);
// Registers a constant of every expression (a name that needs no environment).
void DkExprRegisterConstant(const QString &AName, const TDkExprValue &AValue);

TDkExprValue DkEvalExpression(const QString &AExpression, const TDkExprEnv &AEnv);

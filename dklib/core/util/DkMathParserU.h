#pragma once
// Arithmetic expressions typed into numeric entries: real literals (digits with an
// optional "." and digits), the operators + - * /, signs, round brackets and calls of the
// routines the host declares, evaluated in extended precision. The text is only ever
// parsed as arithmetic; nothing in it is run but the declared routines.
//
//   TDkMathExpression E;
//   if (!E.Compile(QStringLiteral("2*(3+4)"))) ...   // syntax error
//   long double R;
//   if (E.Evaluate(R)) ...                           // false: division by zero, overflow
//
// Routines come in two steps, as the host's script engine had them: at compile time
// OnCompImport declares their Pascal headings to the compiler object (the parser reads the
// name and the number of parameters of each), at run time OnExecImport binds each name to
// the code that computes it. A small program of procedure calls,
//
//   BEGIN
//   MathScriptSonuc(2*Sqrt(16));
//   END.
//
// is compiled with CompileProgram and run with Execute. Routine names are matched as they
// are declared (letter case counts); the keywords BEGIN and END are read in any case.
#include "platform/rtl/TObject.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

// One routine as its Pascal heading declares it.
struct TDkMathDeclaration {
  QString Name;
  // Number of parameters (every parameter is a real number).
  int ParamCount = 0;
  // A function gives a value; a procedure can only be called as a statement.
  bool IsFunction = false;
  // The function's result type is a 32-bit or 64-bit integer: a value outside its range
  // (or not finite) makes the run fail.
  bool IntegerResult = false;
  bool Int64Result = false;
  // The heading as it was given.
  QString Text;
};

// The compile-time side: the routines that an expression may name.
class TDkMathCompiler {
public:
  // Declares a routine from its Pascal heading, such as
  //   "function Power(const Base, Exponent: Extended): Extended; overload;"
  //   "procedure MathScriptSonuc(AValue: Extended)"
  // False (nothing declared) when the heading is not one of a procedure or a function
  // over real parameters, or the name is already declared or is a keyword.
  bool AddDeclaration(const QString &AHeading);
  int DeclarationCount() const { return static_cast<int>(FDeclarations.size()); }
  const TDkMathDeclaration &Declarations(int AIndex) const { return FDeclarations.at(AIndex); }
  // The index of a declared name (exact letter case), -1 when unknown.
  int IndexOf(const QString &AName) const;
  void Clear() { FDeclarations.clear(); }

  // Reads one heading; false when it cannot be read.
  static bool ParseHeading(const QString &AHeading, TDkMathDeclaration &ADeclaration);

private:
  std::vector<TDkMathDeclaration> FDeclarations;
};

// The code of a routine: its arguments in order; it returns the value (a procedure's is
// ignored). A value that is not finite, or an exception, makes the run fail.
using TDkMathRoutine = std::function<long double(std::span<const long double> AArgs)>;

// The run-time side: the code bound to each declared name.
class TDkMathExec {
public:
  // Binds (or binds anew) a name to its code.
  void RegisterRoutine(const QString &AName, TDkMathRoutine ARoutine);
  // The code bound to a name (exact letter case), nullptr when none.
  const TDkMathRoutine *FindRoutine(const QString &AName) const;
  int RoutineCount() const { return static_cast<int>(FRoutines.size()); }
  QString RoutineName(int AIndex) const { return FRoutines.at(AIndex).first; }
  void Clear() { FRoutines.clear(); }

private:
  std::vector<std::pair<QString, TDkMathRoutine>> FRoutines;
};

// The run-time class importer handed to OnExecImport beside the exec object; expressions
// know no classes, so it holds nothing.
class TDkMathClassImporter {};

class TDkMathExpression : public TObject {
public:
  using TCompImportEvent = std::function<void(TObject *Sender, TDkMathCompiler *x)>;
  using TExecImportEvent =
      std::function<void(TObject *Sender, TDkMathExec *se, TDkMathClassImporter *x)>;

  QString ClassName() const override { return QStringLiteral("TDkMathExpression"); }

  // Parses the text as one expression; false (with the reason in AError) when it is none.
  // The declarations are renewed through OnCompImport first.
  bool Compile(const QString &AText, QString *AError = nullptr);
  // Parses "BEGIN" statements "END." where each statement is a call of a declared
  // routine (statements are separated by ";"; nothing may follow "END.").
  bool CompileProgram(const QString &AText, QString *AError = nullptr);
  // The value of a compiled expression; false when it cannot be computed (division by
  // zero, a result that is not finite, a routine that fails or has no code bound),
  // nothing is compiled, or a program is compiled. The code is bound through
  // OnExecImport first.
  bool Evaluate(long double &AResult);
  // Runs a compiled program's statements in order; false when one fails (the statements
  // after it do not run) or no program is compiled.
  bool Execute();
  bool Compiled() const { return FCompiled; }
  bool IsProgram() const { return FIsProgram; }

  // The routines known to the compiler and the code bound to them.
  const TDkMathCompiler &Compiler() const { return FCompiler; }
  const TDkMathExec &Exec() const { return FExec; }

  TCompImportEvent OnCompImport;
  TExecImportEvent OnExecImport;

  // Deepest bracket and sign nesting accepted.
  static constexpr int MaxDepth = 200;

private:
  enum TOpCode { opNumber, opAdd, opSub, opMul, opDiv, opNeg, opCall, opPop };
  struct TOp {
    TOpCode Code;
    long double Value;
    // opCall: the declaration's index.
    int Routine = -1;
  };
  bool DoCompile(const QString &AText, bool AProgram, QString *AError);
  bool Run(long double *AResult);

  // Postfix program of the expression (or of the program's statements).
  std::vector<TOp> FCode;
  bool FCompiled = false;
  bool FIsProgram = false;
  TDkMathCompiler FCompiler;
  TDkMathExec FExec;
  TDkMathClassImporter FImporter;

  class TParser;
};

// Compiles and evaluates in one step (without routines): false for a syntax error
// (ASyntaxError true) or a failed computation (ASyntaxError false).
bool DkMathEvaluate(const QString &AText, long double &AResult, bool &ASyntaxError);

#pragma once
// The script engine: compiles and runs the Pascal-like script language of reports,
// installers and form scripts.
//
// A host works in two phases. Declare: types, constants, variables, routines and classes
// (AddType, AddConstant, AddVariable, AddHostVariable, AddRoutine, AddClass), either once
// (they stay for every later compile) or inside OnCompImport (for one compile). Bind:
// implementations of declared routines and methods (BindRoutine, TScriptClass::Bind),
// given with the declaration or inside OnExecImport, which Run calls before the main block.
//
//   TScriptEngine E;
//   E.AddRoutine("procedure Log(const S: string);", [&](TScriptArgs &A) { ...; return TValue(); });
//   if (E.Compile(Text) && E.Run()) E.Call("Total", {TValue(1), TValue(2)});
#include "dklib/script/engine/ScriptValue.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TObject;

RTL_DECLARE_EXCEPTION(EScriptError, Exception)

namespace Script {

struct TProgram;
struct TType;
class TExec;

class TScriptClass;

// The arguments of a host routine. A var parameter's item is the script's own variable.
struct TScriptArgs {
  TScriptEngine *Engine = nullptr;
  TObject *Self = nullptr; // the instance of a method (nil for a constructor and a routine)
  TScriptClass *Class = nullptr; // the class a constructor is called on
  std::vector<TValue *> Items;
  TValue &operator[](size_t AIndex) const { return *Items[AIndex]; }
  size_t Count() const { return Items.size(); }
};

using THostProc = std::function<TValue(TScriptArgs &A)>;
using TPropGetter = std::function<TValue(TObject *ASelf, const TValue *AIndex)>;
using TPropSetter = std::function<void(TObject *ASelf, const TValue *AIndex, const TValue &AValue)>;

// A class of the host that scripts may use. IsA tells whether an object is of the class
// (for is, as and the exception handlers).
class TScriptClass {
public:
  struct TProp {
    QString Name, TypeName, IndexType;
    TPropGetter Get; // none: write-only
    TPropSetter Set; // none: read-only
    bool Default = false;
    TScriptClass *Owner = nullptr;
    TType *Type = nullptr; // resolved at each compile
    TType *IdxType = nullptr;
  };
  struct TMethod {
    QString Decl;
    THostProc Impl;
    TRoutine *Routine = nullptr; // made at each compile
  };

  TScriptClass(QString AName, TScriptClass *AParent, std::function<bool(TObject *)> AIsA)
      : Name(std::move(AName)), Parent(AParent), IsA(std::move(AIsA)) {}

  // A property; without a setter it is read-only, without a getter write-only. An event
  // property has a procedural type ("TNotifyEvent"): its setter receives a method value
  // (see TScriptEngine::NotifyEvent).
  TScriptClass &Property(const QString &AName, const QString &ATypeName, TPropGetter AGet,
                         TPropSetter ASet = {});
  // An indexed property (Items[i]); ADefault makes obj[i] read it.
  TScriptClass &IndexedProperty(const QString &AName, const QString &AIndexType, const QString &ATypeName,
                                TPropGetter AGet, TPropSetter ASet = {}, bool ADefault = false);
  // A method or constructor from its declaration ("function Add(const S: string): Integer;",
  // "constructor Create(AOwner: TComponent);"); a constructor's Impl returns the new object.
  TScriptClass &Method(const QString &ADecl, THostProc AImpl = {});
  // The implementation of a declared method (bind phase).
  TScriptClass &Bind(const QString &AMethodName, THostProc AImpl);
  // Every Q_PROPERTY declared by AMeta itself whose type is a plain script type becomes a
  // property (read-only when it has no WRITE).
  TScriptClass &MetaProperties(const struct QMetaObject *AMeta);
  // Every Q_INVOKABLE method declared by AMeta itself whose parameters and result are plain
  // script types becomes a method (called through Qt's meta-call).
  TScriptClass &MetaMethods(const struct QMetaObject *AMeta);

  bool InheritsFrom(const TScriptClass *AClass) const;

  QString Name;
  TScriptClass *Parent;
  std::function<bool(TObject *)> IsA;
  std::deque<TProp> Props; // deques: the compiled program points at their items
  std::deque<TMethod> Methods;
};

enum class TMessageKind { Error, Warning, Hint };

struct TScriptMessage {
  TMessageKind Kind = TMessageKind::Error;
  QString Text;
  int Pos = 0; // 0-based offset in the compiled text
  int Row = 0, Col = 0;
  QString FullText() const; // "[Error] (2:5): Unknown identifier 'X'"
};

// One name the compiler knew at the end of a compile (a script editor's completion list).
struct TScriptSymbol {
  enum TKind { Routine, Constant, Variable, Type } Kind = Routine;
  QString Name;
  QString TypeName;   // constant, variable: its type; routine: the result type ("" for a procedure)
  QString Params;     // routine: "A: Integer; var S: string"
  bool Host = false;  // declared by the host
};

struct TRuntimeError {
  bool Failed = false;
  bool Aborted = false; // Abort ended the run: no message
  QString ClassName;    // of the exception ("EDivByZero")
  QString Text;
  int Routine = 0; // 0: the main block, else the routine's number in the program (from 1)
  QString RoutineName;
  int Pos = 0, Row = 0, Col = 0;
};

class TScriptEngine {
public:
  // AStandardImports: the routines, constants and classes of the platform (ScriptImports.h).
  explicit TScriptEngine(bool AStandardImports = true);
  ~TScriptEngine();
  TScriptEngine(const TScriptEngine &) = delete;
  TScriptEngine &operator=(const TScriptEngine &) = delete;

  // Declare phase.
  void AddType(const QString &AName, const QString &ATypeText); // "(a, b)", "set of T", "Integer"...
  void AddConstant(const QString &AName, const QString &ATypeName, const TValue &AValue);
  // A global the script owns, set to AValue when the run starts.
  void AddVariable(const QString &AName, const QString &ATypeName, const TValue &AValue = TValue());
  // A global that lives in program memory: reads and writes go to *AData, which must be of the
  // C++ type the script type names: Boolean bool, SmallInt qint16, Int64 qint64, the other
  // integer types and enumerations int, Single float, the other floats double, string and
  // Char QString, Variant QVariant, a class TObject*, Pointer void*.
  void AddHostVariable(const QString &AName, const QString &ATypeName, void *AData);
  void AddRoutine(const QString &ADecl, THostProc AImpl = {});
  TScriptClass &AddClass(const QString &AName, const QString &AParent, std::function<bool(TObject *)> AIsA);
  template <class T> TScriptClass &AddClass(const QString &AName, const QString &AParent) {
    return AddClass(AName, AParent, [](TObject *O) { return dynamic_cast<T *>(O) != nullptr; });
  }
  TScriptClass *FindClass(const QString &AName) const;
  // Whether a type of this name is the compiler's own or declared (so far, this compile's
  // declarations included): the importers ask it before declaring a type twice.
  bool KnowsType(const QString &AName) const;
  // Exception classes raise and except know ("EMyError" descending from "Exception").
  void AddExceptionClass(const QString &AName, const QString &AParent);

  // Bind phase.
  void BindRoutine(const QString &AName, THostProc AImpl);

  std::function<void(TScriptEngine &)> OnCompImport; // declarations of one compile
  std::function<void(TScriptEngine &)> OnExecImport; // bindings, before the main block runs

  // Compiles "program X; ... begin ... end." or a declaration list with a main block.
  bool Compile(const QString &AText);
  const std::vector<TScriptMessage> &Messages() const { return FMessages; }
  std::vector<TScriptMessage> Errors() const;
  bool Compiled() const;

  // Runs the main block (the globals are set first). False with RuntimeError() on failure.
  bool Run();
  const TRuntimeError &RuntimeError() const { return FRuntimeError; }

  // Calls a script routine by name (case-blind). A run-time error raises EScriptError
  // (RuntimeError() holds the details); an unknown name raises EScriptError too.
  TValue Call(const QString &AName, const std::vector<TValue> &AArgs = {});
  bool HasRoutine(const QString &AName) const;
  // The routine as a method value, Empty when there is none.
  TValue GetMethod(const QString &AName) const;
  // Calls a method value as an event handler: a run-time error reaches OnException as one
  // text "%s.%s: %s" (class of the first argument or the program, routine, message) and
  // never escapes; an Abort is dropped. An exception of program code (a host routine) that
  // the script does not handle is raised again as Exception "Script Hatası :" CR LF message.
  // Returns the result (Empty after an error). The values of var parameters come back in AArgs.
  static TValue CallEvent(const TValue &AMethod, std::vector<TValue> &AArgs);
  // A notify event calling the method value with the sender, through CallEvent.
  static std::function<void(TObject *)> NotifyEvent(const TValue &AMethod);
  std::function<void(const QString &AText)> OnException;

  // Every routine, constant, variable and type of the program level after the last compile.
  std::vector<TScriptSymbol> Symbols() const;

  // The most derived declared class of an object (nil when none fits), and its properties
  // by name: false when the class has no such readable/writable property. An error of the
  // property raises as the program's exception.
  TScriptClass *ClassOf(TObject *AObject) const;
  bool GetProperty(TObject *AObject, const QString &AName, TValue &AValue) const;
  bool SetProperty(TObject *AObject, const QString &AName, const TValue &AValue) const;

  // Globals by name.
  TValue GetVariable(const QString &AName) const;
  void SetVariable(const QString &AName, const TValue &AValue);

  // Stops a running script at its next loop step or call (from a host routine, a timer or
  // another thread): the run ends with the engine's text "Script durduruldu.", which a
  // script's except does not catch. A run on the window's thread that takes more than a few
  // seconds shows a wait whose "Durdur" does the same, and the end of the program
  // (platform/rtl/ProgramEnd.h) stops every running script.
  void Stop() { FStop.store(true, std::memory_order_relaxed); }
  QString ProgramName() const;
  TProgram *Program() const { return FProgram.get(); }

  // Internal: the declarations in order (the compiler reads them).
  struct TDecl {
    enum TKind { dType, dConst, dVar, dHostVar, dRoutine, dClass } Kind;
    QString Name, Text;
    TValue Value;
    void *Data = nullptr;
    THostProc Impl;
    TScriptClass *Class = nullptr;
  };
  const std::vector<TDecl> &Declarations() const { return FDecls; }
  bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }
  void ClearStop() { FStop.store(false, std::memory_order_relaxed); }

private:
  void Declare(TDecl ADecl);
  TValue Invoke(TRoutine *ARoutine, std::vector<TValue> &AArgs);
  void FillError(const class TScriptRaise &E);
  void FillStop(const class TScriptStop &E);
  void FillRuntimeError(const QString &AClass, const QString &AText, const TRoutine *ARoutine, int APos);
  void DeclareCore();

  std::vector<TDecl> FDecls;
  std::vector<TDecl> FCompileDecls;
  std::vector<std::unique_ptr<TScriptClass>> FClasses;
  bool FInCompImport = false;
  std::unique_ptr<TProgram> FProgram;
  std::vector<TScriptMessage> FMessages;
  TRuntimeError FRuntimeError;
  std::atomic<bool> FStop{false};
  QString FText;
  int FDepth = 0;
  unsigned FGeneration = 0;

public:
  unsigned Generation() const { return FGeneration; }
};

} // namespace Script

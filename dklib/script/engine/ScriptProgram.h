#pragma once
// The compiled program: types, routines and the tree of statements and expressions that
// the executor walks. Made by the compiler (ScriptCompiler), run by the nodes' own Eval and
// Exec (ScriptProgram.cpp).
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptFast.h"
#include "dklib/script/engine/ScriptValue.h"
#include "dklib/script/engine/ScriptWatch.h"
#include "platform/rtl/TObject.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Script {

enum class TK { Error, Int, Float, Currency, Bool, Char, Str, Variant, Enum, Set, Record, Array, DynArray,
                OpenArray, Class, Method, Nil, Pointer };

struct TParam {
  QString Name;
  TType *Type = nullptr; // nil: untyped (const/var without type)
  enum TMode { Value, Var, Const, Out } Mode = Value;
  bool HasDefault = false;
  TValue Default;
};

struct TType {
  TK Kind = TK::Error;
  QString Name;
  qint64 Low = 0, High = 0; // integer range, enumeration ordinals, static array bounds
  QStringList EnumNames;
  TType *Elem = nullptr; // set, array element
  std::vector<std::pair<QString, TType *>> Fields;
  TScriptClass *Class = nullptr;
  std::vector<TParam> Params; // procedural type
  TType *Result = nullptr;
  bool IsOrdinal() const { return Kind == TK::Int || Kind == TK::Enum || Kind == TK::Char || Kind == TK::Bool; }
  bool IsNumeric() const { return Kind == TK::Int || Kind == TK::Float || Kind == TK::Currency; }
  bool IsStringLike() const { return Kind == TK::Str || Kind == TK::Char; }
  int FieldIndex(const QString &AUpper) const;
};

// Integer +, - and * wrap at the ends of Int64, as the processor's do (and the integer
// form's): worked in unsigned numbers, where a wrap is defined.
inline qint64 IntAdd(qint64 AX, qint64 AY) { return static_cast<qint64>(static_cast<quint64>(AX) + static_cast<quint64>(AY)); }
inline qint64 IntSub(qint64 AX, qint64 AY) { return static_cast<qint64>(static_cast<quint64>(AX) - static_cast<quint64>(AY)); }
inline qint64 IntMul(qint64 AX, qint64 AY) { return static_cast<qint64>(static_cast<quint64>(AX) * static_cast<quint64>(AY)); }

// Integer div and mod of a divisor that is not 0: the one quotient the processor cannot
// give (the smallest Int64 by -1, which would end the process) wraps as the other
// operations do, and its remainder is 0.
inline qint64 IntDivide(qint64 AX, qint64 AY, bool AMod) {
  if (AY == -1)
    return AMod ? 0 : IntSub(0, AX);
  return AMod ? AX % AY : AX / AY;
}

// How an integer stored into a variable of an integer type wraps to the type's size (a
// Byte or Word by its mask, ShortInt, SmallInt and Integer by their sign, Int64 and the
// others not at all); found once per type where the executor stores often.
struct TIntWrap {
  enum TKind : unsigned char { None, Mask, I8, I16, I32 } Kind = None;
  quint64 M = 0;
  static TIntWrap Of(const TType *T) {
    TIntWrap W;
    if (!T || T->Kind != TK::Int)
      return W;
    if (T->Low == 0 && T->High > 0 && T->High < 0xFFFFFFFFLL + 1) {
      const quint64 N = static_cast<quint64>(T->High) + 1;
      if ((N & (N - 1)) == 0) {
        W.Kind = Mask;
        W.M = N - 1;
        return W;
      }
    }
    switch (T->High) {
    case 127: W.Kind = I8; break;
    case 32767: W.Kind = I16; break;
    case 2147483647: W.Kind = I32; break;
    default: break;
    }
    return W;
  }
  qint64 operator()(qint64 X) const {
    switch (Kind) {
    case Mask: return static_cast<qint64>(static_cast<quint64>(X) & M);
    case I8: return static_cast<qint8>(X);
    case I16: return static_cast<qint16>(X);
    case I32: return static_cast<qint32>(X);
    default: return X;
    }
  }
};

struct TStmt;
struct TExpr;

struct TRoutine {
  QString Name;
  int Index = 0; // 1.. for script routines
  int Level = 1; // the level of its locals
  std::vector<TParam> Params;
  TType *Result = nullptr;
  int SlotCount = 0; // Result, parameters, locals, temporaries
  TStmt *Body = nullptr;
  THostProc *Host = nullptr; // host routine (points into the declaration)
  TScriptClass *Class = nullptr;
  bool IsConstructor = false;
  bool Forward = false;
  std::vector<std::pair<int, TType *>> Locals; // slot, type: set at each call
  // The integer form (ScriptFast), looked for at the first call: 0 not yet, 1 made, -1 the
  // routine is not of that kind, 2 being made.
  signed char FastState = 0;
  std::unique_ptr<TFastRoutine, TFastRoutineDelete> Fast;
  bool IsFunction() const { return Result != nullptr; }
  int ParamSlot(size_t J) const { return static_cast<int>(J) + 1; }
};

// A script exception object (raise Exception.Create(...)).
class TScriptException : public TObject {
public:
  TScriptException(QString AClass, QString AMessage) : FClass(std::move(AClass)), Message(std::move(AMessage)) {}
  QString ClassName() const override { return FClass; }
  QString FClass;
  QString Message;
  TRoutine *Routine = nullptr;
  int Pos = -1;
  bool FromHost = false; // raised by program code (a host routine or property)
};

// A script exception in flight.
class TScriptRaise {
public:
  std::shared_ptr<TScriptException> Obj;
};
// The run was stopped (the host's Stop, "Durdur", the end of the program): no except of
// the script catches it. Where it stopped, for the run's error.
class TScriptStop {
public:
  TRoutine *Routine = nullptr;
  int Pos = 0;
};

enum class TFlow { Normal, Break, Continue, Exit };

struct TFrame {
  TValue *Slots = nullptr; // SlotCount values on the executor's slot stack
  TFrame *Link = nullptr;  // the frame of the enclosing routine
  TRoutine *Routine = nullptr;
};

// The slots of the running routines, taken and given back in call order. Chunks are never
// moved, so a var parameter's reference to a slot of its caller holds; a slot given back
// is emptied (the next call's temporaries start empty). No allocation once the chunks for
// the deepest call so far exist.
class TSlotStack {
public:
  struct TMark {
    size_t Chunk = 0, Top = 0;
  };
  TValue *Push(size_t N, TMark &AMark) {
    AMark = {FChunk, FTop};
    if (FChunk < FChunks.size() && FTop + N <= FChunks[FChunk].Size) [[likely]] {
      TValue *S = FChunks[FChunk].Data.get() + FTop;
      FTop += N;
      return S;
    }
    return Grow(N);
  }
  void Pop(const TMark &AMark, TValue *ASlots, size_t N) {
    for (size_t J = 0; J < N; ++J)
      Clear(ASlots[J]);
    FChunk = AMark.Chunk;
    FTop = AMark.Top;
  }
  static void Clear(TValue &V) {
    V.Kind = TValue::vEmpty;
    V.I = 0;
    if (!V.S.isNull()) [[unlikely]]
      V.S = QString();
    if (V.P) [[unlikely]]
      V.P.reset();
  }

private:
  struct TChunk {
    std::unique_ptr<TValue[]> Data;
    size_t Size = 0;
  };
  TValue *Grow(size_t N);
  std::vector<TChunk> FChunks;
  size_t FChunk = 0, FTop = 0; // the next free slot: FChunks[FChunk].Data[FTop]
};

struct TWriteBack; // a call's copies of var arguments without storage of their own

class TExec {
public:
  TScriptEngine *Engine = nullptr;
  TProgram *Prog = nullptr;
  TFrame *Cur = nullptr;
  TRoutine *CurRoutine = nullptr;
  int CurPos = 0;
  const char *StackLimit = Script::StackLimit(); // deeper than this the script may not go
  std::vector<std::shared_ptr<TScriptException>> Handling; // exceptions of the open except blocks
  TSlotStack Stack;
  TValue *Slot(int ALevel, int ASlot) {
    if (ALevel != 0 && Cur && Cur->Routine->Level == ALevel) [[likely]]
      return &Cur->Slots[ASlot];
    return OuterSlot(ALevel, ASlot);
  }
  TValue Call(TRoutine *R, std::vector<TExpr *> &AArgs, TObject *ASelf, TScriptClass *AClass, int APos);
  // Runs a routine with its arguments in place (a var parameter's item is the variable).
  TValue Invoke(TRoutine *R, std::vector<TValue *> &APtrs, TObject *ASelf, TScriptClass *AClass);
  [[noreturn]] void Raise(const QString &AClass, const QString &AMessage, bool AFromHost = false);
  // At every loop turn and call: two atomic loads; the rest in the watch's slow path.
  void CheckStop() {
    if (Engine->StopRequested() || GAttention.load(std::memory_order_relaxed)) [[unlikely]]
      Attention();
  }
  [[noreturn]] void Stopped() { throw TScriptStop{CurRoutine, CurPos}; }
  void Attention();
  [[noreturn]] void HostError(); // inside a catch block of a host call
  TFlow ExecStmt(TStmt *S);

private:
  TValue *OuterSlot(int ALevel, int ASlot);
  [[gnu::noinline]] TValue CallHost(TRoutine *R, std::vector<TExpr *> &AArgs, TObject *ASelf, TScriptClass *AClass,
                                    int APos);
  TValue CallScript(TRoutine *R, std::vector<TExpr *> &AArgs, int APos);
  qint64 CallFast(TRoutine *R, TFastRoutine *F, std::vector<TExpr *> &AArgs, int APos);
  void BindArg(TRoutine *R, std::vector<TExpr *> &AArgs, size_t J, TValue *S, std::unique_ptr<TWriteBack> &WB);
  // Runs a script routine whose frame AFrame has its slots filled; its result.
  TValue RunFrame(TFrame &AFrame);
};

struct TExpr {
  int Pos = 0;
  // The levels of operations below and with this one (1 for a leaf): the compiler refuses
  // a chain of operations deeper than the script may nest, since each level is one call
  // of the evaluator.
  int Depth = 1;
  TType *Type = nullptr;
  virtual ~TExpr() = default;
  virtual TValue Eval(TExec &E) = 0;
  // The value when it is an integer (in AOut, no value made); else false with the value,
  // a reference followed, in AOther. Evaluates once either way.
  virtual bool EvalInt(TExec &E, qint64 &AOut, TValue &AOther);
  // The value read as a condition (as AsBool reads it).
  virtual bool EvalBool(TExec &E);
  // The storage of a variable, record field or array element; nil for a value that is
  // written through Assign only (property, host variable, string character).
  virtual TValue *Ref(TExec &) { return nullptr; }
  virtual bool IsLValue() const { return false; }
  virtual bool IsReadOnly() const { return false; }
  virtual void Assign(TExec &E, const TValue &V);
};

struct TStmt {
  int Pos = 0;
  virtual ~TStmt() = default;
  virtual TFlow Exec(TExec &E) = 0;
};

// Converts a value to a variable's type (integer sizes wrap, records copy ...).
TValue Coerce(TType *T, const TValue &V);
TValue DefaultValue(TType *T);

struct THostVar {
  QString Name;
  TType *Type = nullptr;
  void *Data = nullptr;
};

struct TProgram {
  QString Name;
  std::vector<std::unique_ptr<TType>> Types;
  std::vector<std::unique_ptr<TRoutine>> Routines;
  std::vector<std::unique_ptr<TExpr>> Exprs;
  std::vector<std::unique_ptr<TStmt>> Stmts;
  std::vector<std::unique_ptr<THostVar>> HostVars;
  std::vector<std::unique_ptr<THostProc>> Impls;
  std::vector<TValue> Globals;
  std::vector<std::pair<int, TType *>> GlobalTypes; // slot, type: for the reset before a run
  std::vector<std::pair<int, TExpr *>> GlobalInits;
  QHash<QString, int> GlobalByName;          // upper name to slot
  QHash<QString, TRoutine *> ScriptRoutines; // upper name to routine
  QHash<QString, TRoutine *> HostRoutines;
  std::vector<TScriptSymbol> Symbols;
  TStmt *Main = nullptr;
  TRoutine *MainRoutine = nullptr;
  TType *TObjectType = nullptr;
  TType *VariantType = nullptr;
  bool Ok = false;
  template <class T, class... A> T *NewExpr(A &&...Args) {
    auto P = std::make_unique<T>(std::forward<A>(Args)...);
    T *R = P.get();
    Exprs.push_back(std::move(P));
    return R;
  }
  template <class T, class... A> T *NewStmt(A &&...Args) {
    auto P = std::make_unique<T>(std::forward<A>(Args)...);
    T *R = P.get();
    Stmts.push_back(std::move(P));
    return R;
  }
};


// ---- Expressions ----

struct TConstExpr : TExpr {
  TValue V;
  TValue Eval(TExec &) override { return V; }
  bool EvalInt(TExec &, qint64 &AOut, TValue &AOther) override;
};

// A variable of a frame (level 0: the globals). A slot that holds a reference (var
// parameter, with target) is followed.
struct TVarExpr : TExpr {
  int Level = 0, Slot = 0;
  bool ReadOnly = false;
  TValue Eval(TExec &E) override { return *Ref(E); }
  bool EvalInt(TExec &E, qint64 &AOut, TValue &AOther) override;
  TValue *Ref(TExec &E) override {
    TValue *P = E.Slot(Level, Slot);
    return P->Kind == TValue::vRef ? P->R : P;
  }
  bool IsLValue() const override { return true; }
  bool IsReadOnly() const override { return ReadOnly; }
};

struct THostVarExpr : TExpr {
  THostVar *H = nullptr;
  TValue Eval(TExec &E) override;
  bool IsLValue() const override { return true; }
  void Assign(TExec &E, const TValue &V) override;
};

struct TFieldExpr : TExpr {
  TExpr *Base = nullptr;
  int Index = 0;
  TValue Eval(TExec &E) override;
  TValue *Ref(TExec &E) override;
  bool IsLValue() const override { return Base->IsLValue(); }
  bool IsReadOnly() const override { return Base->IsReadOnly(); }
  void Assign(TExec &E, const TValue &V) override;
};

struct TIndexExpr : TExpr {
  TExpr *Base = nullptr, *Index = nullptr;
  qint64 Low = 0;
  bool IsString = false;
  TValue Eval(TExec &E) override;
  TValue *Ref(TExec &E) override;
  bool IsLValue() const override { return Base->IsLValue(); }
  bool IsReadOnly() const override { return Base->IsReadOnly(); }
  void Assign(TExec &E, const TValue &V) override;
};

struct TPropExpr : TExpr {
  TExpr *Obj = nullptr, *Index = nullptr;
  TScriptClass::TProp *P = nullptr;
  TValue Eval(TExec &E) override;
  bool IsLValue() const override { return true; }
  bool IsReadOnly() const override { return !P->Set; }
  void Assign(TExec &E, const TValue &V) override;
};

struct TCallExpr : TExpr {
  TRoutine *R = nullptr;
  std::vector<TExpr *> Args;
  TExpr *Self = nullptr;
  TScriptClass *Class = nullptr; // constructor call
  TValue Eval(TExec &E) override;
  bool EvalInt(TExec &E, qint64 &AOut, TValue &AOther) override;
};

struct TMethodRefExpr : TExpr {
  TRoutine *R = nullptr;
  TValue Eval(TExec &E) override;
};

enum class TOp { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr, Eq, Ne, Lt, Le, Gt, Ge, In, Neg, Not };

struct TUnaryExpr : TExpr {
  TOp Op = TOp::Neg;
  TExpr *A = nullptr;
  TValue Eval(TExec &E) override;
};

struct TBinaryExpr : TExpr {
  TOp Op = TOp::Add;
  TExpr *L = nullptr, *R = nullptr;
  bool OrdinalCompare = false; // Char and enumeration operands: compare ordinals
  TValue Eval(TExec &E) override;
  bool EvalInt(TExec &E, qint64 &AOut, TValue &AOther) override;
  bool EvalBool(TExec &E) override;
  // The operation with its left operand evaluated (the right one evaluated here) ...
  TValue WithLeft(TExec &E, const TValue &A);
  // ... and with both.
  TValue Apply(TExec &E, const TValue &A, const TValue &B);
};

// [a, b..c]: a set, or the items of an open array.
struct TSetCtorExpr : TExpr {
  std::vector<std::pair<TExpr *, TExpr *>> Elems;
  bool AsList = false;
  TValue Eval(TExec &E) override;
};

struct TCastExpr : TExpr {
  TExpr *A = nullptr;
  TValue Eval(TExec &E) override;
};

struct TIsExpr : TExpr {
  TExpr *A = nullptr;
  TScriptClass *C = nullptr;
  bool As = false;
  TValue Eval(TExec &E) override;
};

enum class TIntrinsic { Length, High, Low, SetLength, Inc, Dec, Ord, Chr, Succ, Pred, Assigned, Include, Exclude };

struct TIntrinsicExpr : TExpr {
  TIntrinsic F = TIntrinsic::Length;
  std::vector<TExpr *> Args;
  TType *ArgType = nullptr;
  TValue Eval(TExec &E) override;
};

// ---- Statements ----

struct TAssignStmt : TStmt {
  TExpr *L = nullptr, *R = nullptr;
  TFlow Exec(TExec &E) override;

private:
  // How the assignment runs, found at its first run: the general road, an integer variable
  // set in place, or a text variable that the right side extends (S := S + X), appended to
  // in place when the variable's text is its own.
  enum class TMode : unsigned char { Unknown, General, IntVar, Append } FMode = TMode::Unknown;
  bool FPureRight = false; // an append of a constant or a variable: nothing to evaluate first
  const TValue *FConst = nullptr; // the constant appended
  void Classify();
  void Append(TExec &E);
};

struct TExprStmt : TStmt {
  TExpr *X = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TBlockStmt : TStmt {
  std::vector<TStmt *> List;
  TFlow Exec(TExec &E) override;
};

struct TIfStmt : TStmt {
  TExpr *Cond = nullptr;
  TStmt *Then = nullptr, *Else = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TWhileStmt : TStmt {
  TExpr *Cond = nullptr;
  TStmt *Body = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TRepeatStmt : TStmt {
  TExpr *Cond = nullptr;
  TBlockStmt *Body = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TForStmt : TStmt {
  TExpr *Var = nullptr, *From = nullptr, *To = nullptr;
  bool Down = false;
  TStmt *Body = nullptr;
  TFlow Exec(TExec &E) override;

private:
  signed char FIntVar = -1; // an integer variable, set in place at every turn; -1: not yet known
};

struct TCaseStmt : TStmt {
  struct TBranch {
    std::vector<std::pair<TValue, TValue>> Ranges;
    TStmt *Body = nullptr;
  };
  TExpr *Sel = nullptr;
  bool IsString = false;
  std::vector<TBranch> Branches;
  TStmt *Else = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TFlowStmt : TStmt {
  TFlow F = TFlow::Break;
  TFlow Exec(TExec &) override { return F; }
};

struct TTryExceptStmt : TStmt {
  struct THandler {
    TScriptClass *C = nullptr; // nil: any exception
    int Level = 0, Slot = -1;  // the variable of "on E: X do"
    TStmt *Body = nullptr;
  };
  TStmt *Body = nullptr;
  std::vector<THandler> Handlers;
  TStmt *Else = nullptr; // the statements of a plain except, or the else of the handlers
  TFlow Exec(TExec &E) override;
};

struct TTryFinallyStmt : TStmt {
  TStmt *Body = nullptr, *Final = nullptr;
  TFlow Exec(TExec &E) override;
};

struct TRaiseStmt : TStmt {
  TExpr *X = nullptr; // nil: raise the exception being handled again
  TFlow Exec(TExec &E) override;
};

struct TWithStmt : TStmt {
  TExpr *Target = nullptr;
  int Level = 0, Slot = 0;
  TStmt *Body = nullptr;
  TFlow Exec(TExec &E) override;
};

} // namespace Script

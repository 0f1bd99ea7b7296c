#include "dklib/script/engine/ScriptFast.h"

#include "dklib/script/engine/ScriptProgram.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Script {

namespace {

constexpr int CMaxSlots = CFastMaxSlots;
// How far the making of one form follows the functions it calls that have none yet.
constexpr int CMaxBuildDepth = 32;

struct TFX {
  virtual ~TFX() = default;
  virtual qint64 Eval(TExec &E, qint64 *S) = 0;
};

struct TFS {
  int Pos = 0; // the statement's place: the executor's position while it runs, as ExecStmt keeps it
  virtual ~TFS() = default;
  virtual TFlow Run(TExec &E, qint64 *S) = 0;
};

} // namespace

struct TFastRoutine {
  TRoutine *R = nullptr;
  int Params = 0, Slots = 0;
  TIntWrap ParamWrap[CMaxSlots];
  TFS *Body = nullptr;
  std::vector<std::unique_ptr<TFX>> Exprs;
  std::vector<std::unique_ptr<TFS>> Stmts;
};

void TFastRoutineDelete::operator()(TFastRoutine *F) const { delete F; }

namespace {

// The executor's position (E.CurPos) is kept as the general road keeps it: each statement
// sets it, a call sets it to the call's place before it enters the callee and again after
// it. The running routine is set only where the executor looks at it: the stop check's
// slow path and the errors, with the routine whose code runs.
[[gnu::noinline]] void Attend(TExec &E, TRoutine *R) {
  E.CurRoutine = R;
  E.Attention();
}

[[gnu::noinline, noreturn]] void Overflow(TExec &E, TRoutine *R) {
  E.CurRoutine = R;
  E.Raise(QStringLiteral("EStackOverflow"), StackOverflowText());
}

[[gnu::noinline, noreturn]] void DivByZero(TExec &E, TRoutine *R) {
  E.CurRoutine = R;
  E.Raise(QStringLiteral("EDivByZero"), QStringLiteral("Division by zero"));
}

[[gnu::always_inline]] inline void CheckStop(TExec &E, TRoutine *R) {
  if (E.Engine->StopRequested() || GAttention.load(std::memory_order_relaxed)) [[unlikely]]
    Attend(E, R);
}

// A compound statement goes no deeper on the native stack than a statement of the general
// road may.
[[gnu::always_inline]] inline void CheckStack(TExec &E, TRoutine *R) {
  if (StackBelow(E.StackLimit)) [[unlikely]]
    Overflow(E, R);
}

// The body of AF run over the frame S, whose parameters are set: the rest starts at 0 (a
// local's and the result's first value), and the frame lies on the caller's stack, under
// the same limit as every script call.
[[gnu::always_inline]] inline qint64 Enter(TExec &E, const TFastRoutine &F, qint64 *S, TRoutine *ACaller) {
  CheckStack(E, ACaller);
  S[0] = 0;
  for (int J = F.Params + 1; J < F.Slots; ++J)
    S[J] = 0;
  F.Body->Run(E, S);
  return S[0];
}

// ---- Expressions: integers, and Booleans as 0 and 1 ----

// The operations as the general executor computes them on two integers (sums, differences
// and products wrap at 64 bits).
enum class TFOp { Add, Sub, Mul, BitAnd, BitOr, BitXor, Shr, Eq, Ne, Lt, Le, Gt, Ge };

template <TFOp O> [[gnu::always_inline]] inline qint64 Apply(qint64 A, qint64 B) {
  if constexpr (O == TFOp::Add)
    return IntAdd(A, B);
  else if constexpr (O == TFOp::Sub)
    return IntSub(A, B);
  else if constexpr (O == TFOp::Mul)
    return IntMul(A, B);
  else if constexpr (O == TFOp::BitAnd)
    return A & B;
  else if constexpr (O == TFOp::BitOr)
    return A | B;
  else if constexpr (O == TFOp::BitXor)
    return A ^ B;
  else if constexpr (O == TFOp::Shr)
    return static_cast<qint64>(static_cast<quint64>(A) >> (B & 63));
  else if constexpr (O == TFOp::Eq)
    return A == B;
  else if constexpr (O == TFOp::Ne)
    return A != B;
  else if constexpr (O == TFOp::Lt)
    return A < B;
  else if constexpr (O == TFOp::Le)
    return A <= B;
  else if constexpr (O == TFOp::Gt)
    return A > B;
  else
    return A >= B;
}

struct TSlotX final : TFX {
  int Slot = 0;
  qint64 Eval(TExec &, qint64 *S) override { return S[Slot]; }
};

struct TConstX final : TFX {
  qint64 C = 0;
  qint64 Eval(TExec &, qint64 *) override { return C; }
};

template <TFOp O> struct TBinX final : TFX {
  TFX *L = nullptr, *R = nullptr;
  qint64 Eval(TExec &E, qint64 *S) override {
    const qint64 A = L->Eval(E, S);
    return Apply<O>(A, R->Eval(E, S));
  }
};

// A variable and a constant (N - 1, N < 2): no operand to call.
template <TFOp O> struct TSlotConstX final : TFX {
  int Slot = 0;
  qint64 C = 0;
  qint64 Eval(TExec &, qint64 *S) override { return Apply<O>(S[Slot], C); }
};

template <TFOp O> struct TConstRightX final : TFX {
  TFX *L = nullptr;
  qint64 C = 0;
  qint64 Eval(TExec &E, qint64 *S) override { return Apply<O>(L->Eval(E, S), C); }
};

struct TShlX final : TFX {
  TFX *L = nullptr, *R = nullptr;
  TIntWrap Wrap;
  qint64 Eval(TExec &E, qint64 *S) override {
    const qint64 A = L->Eval(E, S);
    return Wrap(static_cast<qint64>(static_cast<quint64>(A) << (R->Eval(E, S) & 63)));
  }
};

struct TDivX final : TFX {
  TFX *L = nullptr, *R = nullptr;
  bool Mod = false;
  TRoutine *Owner = nullptr;
  qint64 Eval(TExec &E, qint64 *S) override {
    const qint64 A = L->Eval(E, S);
    const qint64 B = R->Eval(E, S);
    if (B == 0) [[unlikely]]
      DivByZero(E, Owner);
    return IntDivide(A, B, Mod);
  }
};

// and, or of Booleans stop early, as in the general executor.
struct TAndX final : TFX {
  TFX *L = nullptr, *R = nullptr;
  qint64 Eval(TExec &E, qint64 *S) override { return L->Eval(E, S) ? R->Eval(E, S) : 0; }
};

struct TOrX final : TFX {
  TFX *L = nullptr, *R = nullptr;
  qint64 Eval(TExec &E, qint64 *S) override { return L->Eval(E, S) ? 1 : R->Eval(E, S); }
};

struct TNegX final : TFX {
  TFX *A = nullptr;
  qint64 Eval(TExec &E, qint64 *S) override { return IntSub(0, A->Eval(E, S)); }
};

struct TNotX final : TFX {
  TFX *A = nullptr;
  bool Bool = false;
  TIntWrap Wrap;
  qint64 Eval(TExec &E, qint64 *S) override {
    const qint64 V = A->Eval(E, S);
    return Bool ? !V : Wrap(~V);
  }
};

struct TCallX final : TFX {
  TFastRoutine *F = nullptr;
  std::vector<TFX *> Args;
  TRoutine *Owner = nullptr; // the routine that calls
  int CallPos = 0;
  qint64 Eval(TExec &E, qint64 *S) override {
    CheckStop(E, Owner);
    qint64 A[CMaxSlots];
    for (size_t J = 0; J < Args.size(); ++J)
      A[J + 1] = F->ParamWrap[J](Args[J]->Eval(E, S));
    E.CurPos = CallPos;
    const qint64 R = Enter(E, *F, A, Owner);
    E.CurPos = CallPos;
    return R;
  }
};

// ---- Statements ----

struct TBlockS final : TFS {
  std::vector<TFS *> List;
  TRoutine *Owner = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    CheckStack(E, Owner);
    for (TFS *X : List) {
      const TFlow F = X->Run(E, S);
      if (F != TFlow::Normal)
        return F;
    }
    return TFlow::Normal;
  }
};

struct TIfS final : TFS {
  TFX *Cond = nullptr;
  TFS *Then = nullptr, *Else = nullptr;
  TRoutine *Owner = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    CheckStack(E, Owner);
    if (Cond->Eval(E, S))
      return Then ? Then->Run(E, S) : TFlow::Normal;
    return Else ? Else->Run(E, S) : TFlow::Normal;
  }
};

struct TAssignS final : TFS {
  int Slot = 0;
  TIntWrap Wrap;
  TFX *X = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    S[Slot] = Wrap(X->Eval(E, S));
    return TFlow::Normal;
  }
};

struct TExprS final : TFS {
  TFX *X = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    X->Eval(E, S);
    return TFlow::Normal;
  }
};

struct TFlowS final : TFS {
  TFlow F = TFlow::Break;
  TFlow Run(TExec &E, qint64 *) override {
    E.CurPos = Pos;
    return F;
  }
};

// Runs a loop's body once; true when the loop ends there (a break or an exit), AEnd then
// being what the loop statement answers. A continue goes on with the loop's next step.
[[gnu::always_inline]] inline bool BodyEndsLoop(TFS *ABody, TExec &E, qint64 *S, TFlow &AEnd) {
  const TFlow F = ABody ? ABody->Run(E, S) : TFlow::Normal;
  if (F == TFlow::Break) {
    AEnd = TFlow::Normal;
    return true;
  }
  if (F == TFlow::Exit) {
    AEnd = F;
    return true;
  }
  return false;
}

struct TWhileS final : TFS {
  TFX *Cond = nullptr;
  TFS *Body = nullptr;
  TRoutine *Owner = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    CheckStack(E, Owner);
    for (;;) {
      CheckStop(E, Owner);
      E.CurPos = Pos;
      if (!Cond->Eval(E, S))
        return TFlow::Normal;
      if (TFlow End; BodyEndsLoop(Body, E, S, End))
        return End;
    }
  }
};

struct TRepeatS final : TFS {
  TFX *Cond = nullptr;
  TFS *Body = nullptr;
  TRoutine *Owner = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    CheckStack(E, Owner);
    for (;;) {
      CheckStop(E, Owner);
      if (TFlow End; BodyEndsLoop(Body, E, S, End))
        return End;
      E.CurPos = Pos;
      if (Cond->Eval(E, S))
        return TFlow::Normal;
    }
  }
};

struct TForS final : TFS {
  int Slot = 0;
  TFX *From = nullptr, *To = nullptr;
  bool Down = false;
  TFS *Body = nullptr;
  TRoutine *Owner = nullptr;
  TFlow Run(TExec &E, qint64 *S) override {
    E.CurPos = Pos;
    CheckStack(E, Owner);
    const qint64 A = From->Eval(E, S);
    const qint64 B = To->Eval(E, S);
    for (qint64 J = A; Down ? J >= B : J <= B; Down ? --J : ++J) {
      CheckStop(E, Owner);
      S[Slot] = J;
      if (TFlow End; BodyEndsLoop(Body, E, S, End))
        return End;
    }
    return TFlow::Normal;
  }
};

// ---- Making the form ----

bool IsInt(const TType *T) { return T && T->Kind == TK::Int; }

bool Build(TRoutine *R, int ADepth);

// The form of a function that a form being made calls; nil when it has none.
TFastRoutine *CalleeForm(TRoutine *ACaller, TRoutine *R, int ADepth) {
  if (R == ACaller)
    return R->Fast.get();
  if (R->FastState == 0 && ADepth < CMaxBuildDepth)
    Build(R, ADepth + 1);
  return R->FastState == 1 ? R->Fast.get() : nullptr;
}

class TBuilder {
public:
  TBuilder(TFastRoutine &AF, int ADepth) : F(AF), R(AF.R), Depth(ADepth) {}

  // A statement of the body; nil when it is not of the integer kind.
  TFS *Stmt(TStmt *X) {
    // Made at a first call, which may come deep in a recursion: near the stack's limit
    // the routine keeps the general road.
    if (!X || StackBelow(Limit))
      return nullptr;
    if (auto *B = dynamic_cast<TBlockStmt *>(X)) {
      std::vector<TFS *> L;
      for (TStmt *Y : B->List) {
        TFS *Z = Stmt(Y);
        if (!Z)
          return nullptr;
        L.push_back(Z);
      }
      if (L.size() == 1)
        return L.front();
      auto *N = NewStmt<TBlockS>(X);
      N->Owner = R;
      N->List = std::move(L);
      return N;
    }
    if (auto *A = dynamic_cast<TAssignStmt *>(X)) {
      const int Slot = OwnSlot(A->L);
      TFX *V = Slot >= 0 ? Int(A->R) : nullptr;
      if (!V)
        return nullptr;
      auto *N = NewStmt<TAssignS>(X);
      N->Slot = Slot;
      N->Wrap = TIntWrap::Of(A->L->Type);
      N->X = V;
      return N;
    }
    if (auto *I = dynamic_cast<TIfStmt *>(X)) {
      auto *N = NewStmt<TIfS>(X);
      N->Owner = R;
      N->Cond = Bool(I->Cond);
      if (!N->Cond || !Optional(I->Then, N->Then) || !Optional(I->Else, N->Else))
        return nullptr;
      return N;
    }
    if (auto *W = dynamic_cast<TWhileStmt *>(X)) {
      auto *N = NewStmt<TWhileS>(X);
      N->Owner = R;
      N->Cond = Bool(W->Cond);
      if (!N->Cond || !Optional(W->Body, N->Body))
        return nullptr;
      return N;
    }
    if (auto *P = dynamic_cast<TRepeatStmt *>(X)) {
      auto *N = NewStmt<TRepeatS>(X);
      N->Owner = R;
      N->Body = Stmt(P->Body);
      N->Cond = N->Body ? Bool(P->Cond) : nullptr;
      return N->Cond ? N : nullptr;
    }
    if (auto *Fo = dynamic_cast<TForStmt *>(X)) {
      auto *N = NewStmt<TForS>(X);
      N->Owner = R;
      N->Slot = OwnSlot(Fo->Var);
      N->Down = Fo->Down;
      N->From = N->Slot >= 0 ? Int(Fo->From) : nullptr;
      N->To = N->From ? Int(Fo->To) : nullptr;
      if (!N->To || !Optional(Fo->Body, N->Body))
        return nullptr;
      return N;
    }
    if (auto *Fl = dynamic_cast<TFlowStmt *>(X)) {
      auto *N = NewStmt<TFlowS>(X);
      N->F = Fl->F;
      return N;
    }
    if (auto *Ex = dynamic_cast<TExprStmt *>(X)) {
      auto *C = dynamic_cast<TCallExpr *>(Ex->X);
      TFX *V = C ? Call(C) : nullptr;
      if (!V)
        return nullptr;
      auto *N = NewStmt<TExprS>(X);
      N->X = V;
      return N;
    }
    return nullptr;
  }

private:
  TFastRoutine &F;
  TRoutine *R;
  int Depth;
  const char *Limit = StackLimit();

  template <class T> T *New() {
    auto P = std::make_unique<T>();
    T *Q = P.get();
    if constexpr (std::is_base_of_v<TFX, T>)
      F.Exprs.push_back(std::move(P));
    else
      F.Stmts.push_back(std::move(P));
    return Q;
  }
  // A statement node for X, at X's place.
  template <class T> T *NewStmt(const TStmt *X) {
    T *N = New<T>();
    N->Pos = X->Pos;
    return N;
  }

  // A statement that may be left out (nil stays nil); false when it is not of the kind.
  bool Optional(TStmt *X, TFS *&AOut) {
    AOut = X ? Stmt(X) : nullptr;
    return !X || AOut;
  }

  // The slot of an integer variable of the routine's own frame; -1 for anything else.
  int OwnSlot(TExpr *X) const {
    auto *V = dynamic_cast<TVarExpr *>(X);
    if (!V || V->Level == 0 || V->Level != R->Level || !IsInt(V->Type) || V->Slot < 0 || V->Slot >= F.Slots)
      return -1;
    return V->Slot;
  }

  // An integer expression, a Boolean one; nil when it is not of that kind. Both evaluate
  // their operands left to right, once, as the general executor does.
  TFX *Int(TExpr *X) {
    TFX *V = nullptr;
    return Typed(X, V) == TKindOf::Int ? V : nullptr;
  }
  TFX *Bool(TExpr *X) {
    TFX *V = nullptr;
    return Typed(X, V) == TKindOf::Bool ? V : nullptr;
  }

  enum class TKindOf { None, Int, Bool };

  TKindOf Typed(TExpr *X, TFX *&AOut) {
    if (StackBelow(Limit))
      return TKindOf::None;
    if (const int Slot = OwnSlot(X); Slot >= 0) {
      auto *N = New<TSlotX>();
      N->Slot = Slot;
      AOut = N;
      return TKindOf::Int;
    }
    if (auto *C = dynamic_cast<TConstExpr *>(X)) {
      if (C->V.Kind != TValue::vInt)
        return TKindOf::None;
      auto *N = New<TConstX>();
      N->C = C->V.I;
      AOut = N;
      return TKindOf::Int;
    }
    if (auto *C = dynamic_cast<TCallExpr *>(X)) {
      AOut = Call(C);
      return AOut ? TKindOf::Int : TKindOf::None;
    }
    if (auto *U = dynamic_cast<TUnaryExpr *>(X)) {
      TFX *A = nullptr;
      const TKindOf K = Typed(U->A, A);
      if (K == TKindOf::None || (U->Op == TOp::Neg && K != TKindOf::Int))
        return TKindOf::None;
      if (U->Op == TOp::Neg) {
        auto *N = New<TNegX>();
        N->A = A;
        AOut = N;
        return TKindOf::Int;
      }
      if (U->Op != TOp::Not)
        return TKindOf::None;
      auto *N = New<TNotX>();
      N->A = A;
      N->Bool = K == TKindOf::Bool;
      N->Wrap = TIntWrap::Of(U->Type);
      AOut = N;
      return K;
    }
    if (auto *B = dynamic_cast<TBinaryExpr *>(X))
      return Binary(B, AOut);
    return TKindOf::None;
  }

  TKindOf Binary(TBinaryExpr *B, TFX *&AOut) {
    TFX *L = nullptr, *Rt = nullptr;
    const TKindOf KL = Typed(B->L, L);
    if (KL == TKindOf::None)
      return TKindOf::None;
    const TKindOf KR = Typed(B->R, Rt);
    if (KR != KL)
      return TKindOf::None;
    if (KL == TKindOf::Bool) {
      // Booleans: and, or (stopping early), xor.
      switch (B->Op) {
      case TOp::And: AOut = Pair<TAndX>(L, Rt); return TKindOf::Bool;
      case TOp::Or: AOut = Pair<TOrX>(L, Rt); return TKindOf::Bool;
      case TOp::Xor: AOut = Op<TFOp::Ne>(L, Rt); return TKindOf::Bool;
      default: return TKindOf::None;
      }
    }
    switch (B->Op) {
    case TOp::Add: AOut = Op<TFOp::Add>(L, Rt); return TKindOf::Int;
    case TOp::Sub: AOut = Op<TFOp::Sub>(L, Rt); return TKindOf::Int;
    case TOp::Mul: AOut = Op<TFOp::Mul>(L, Rt); return TKindOf::Int;
    case TOp::And: AOut = Op<TFOp::BitAnd>(L, Rt); return TKindOf::Int;
    case TOp::Or: AOut = Op<TFOp::BitOr>(L, Rt); return TKindOf::Int;
    case TOp::Xor: AOut = Op<TFOp::BitXor>(L, Rt); return TKindOf::Int;
    case TOp::Shr: AOut = Op<TFOp::Shr>(L, Rt); return TKindOf::Int;
    case TOp::Shl: {
      auto *N = Pair<TShlX>(L, Rt);
      N->Wrap = TIntWrap::Of(B->Type);
      AOut = N;
      return TKindOf::Int;
    }
    case TOp::IntDiv:
    case TOp::Mod: {
      auto *N = Pair<TDivX>(L, Rt);
      N->Mod = B->Op == TOp::Mod;
      N->Owner = R;
      AOut = N;
      return TKindOf::Int;
    }
    case TOp::Eq: AOut = Op<TFOp::Eq>(L, Rt); return TKindOf::Bool;
    case TOp::Ne: AOut = Op<TFOp::Ne>(L, Rt); return TKindOf::Bool;
    case TOp::Lt: AOut = Op<TFOp::Lt>(L, Rt); return TKindOf::Bool;
    case TOp::Le: AOut = Op<TFOp::Le>(L, Rt); return TKindOf::Bool;
    case TOp::Gt: AOut = Op<TFOp::Gt>(L, Rt); return TKindOf::Bool;
    case TOp::Ge: AOut = Op<TFOp::Ge>(L, Rt); return TKindOf::Bool;
    default: return TKindOf::None;
    }
  }

  template <class T> T *Pair(TFX *L, TFX *Rt) {
    auto *N = New<T>();
    N->L = L;
    N->R = Rt;
    return N;
  }

  // An operation on two integers; with a constant on the right, one node less to call.
  template <TFOp O> TFX *Op(TFX *L, TFX *Rt) {
    if (auto *C = dynamic_cast<TConstX *>(Rt)) {
      if (auto *V = dynamic_cast<TSlotX *>(L)) {
        auto *N = New<TSlotConstX<O>>();
        N->Slot = V->Slot;
        N->C = C->C;
        return N;
      }
      auto *N = New<TConstRightX<O>>();
      N->L = L;
      N->C = C->C;
      return N;
    }
    return Pair<TBinX<O>>(L, Rt);
  }

  // A call of a function that has an integer form, every argument given.
  TFX *Call(TCallExpr *C) {
    if (C->Self || C->Class || !C->R || C->R->Host || C->Args.size() != C->R->Params.size())
      return nullptr;
    std::vector<TFX *> Args;
    for (TExpr *A : C->Args) {
      TFX *V = Int(A);
      if (!V)
        return nullptr;
      Args.push_back(V);
    }
    TFastRoutine *Callee = CalleeForm(R, C->R, Depth);
    if (!Callee)
      return nullptr;
    auto *N = New<TCallX>();
    N->F = Callee;
    N->Args = std::move(Args);
    N->Owner = R;
    N->CallPos = C->Pos;
    return N;
  }
};

// Whether the routine is of the integer kind at all: a script function (no method), its
// parameters integers by value, its locals and result integers, its frame small.
bool Eligible(const TRoutine *R) {
  if (R->Host || !R->Body || R->Class || R->IsConstructor || R->Level < 1 || !IsInt(R->Result) ||
      R->SlotCount > CMaxSlots || R->SlotCount < static_cast<int>(R->Params.size()) + 1)
    return false;
  for (const TParam &P : R->Params)
    if (P.Mode != TParam::Value || !IsInt(P.Type))
      return false;
  for (const auto &L : R->Locals)
    if (!IsInt(L.second))
      return false;
  return true;
}

bool Build(TRoutine *R, int ADepth) {
  if (!Eligible(R)) {
    R->FastState = -1;
    return false;
  }
  R->FastState = 2;
  R->Fast.reset(new TFastRoutine);
  TFastRoutine &F = *R->Fast;
  F.R = R;
  F.Params = static_cast<int>(R->Params.size());
  F.Slots = R->SlotCount;
  for (size_t J = 0; J < R->Params.size(); ++J)
    F.ParamWrap[J] = TIntWrap::Of(R->Params[J].Type);
  F.Body = TBuilder(F, ADepth).Stmt(R->Body);
  if (!F.Body) {
    R->Fast.reset();
    R->FastState = -1;
    return false;
  }
  R->FastState = 1;
  return true;
}

} // namespace

TFastRoutine *FastForm(TRoutine *R) {
  if (R->FastState == 0) [[unlikely]]
    Build(R, 0);
  return R->FastState == 1 ? R->Fast.get() : nullptr;
}

qint64 RunFast(TExec &AExec, TFastRoutine *F, const qint64 *AArgs, int APos) {
  TRoutine *const SavedRoutine = AExec.CurRoutine;
  const int SavedPos = AExec.CurPos;
  qint64 S[CMaxSlots];
  for (int J = 0; J < F->Params; ++J)
    S[J + 1] = AArgs[J];
  qint64 Res = 0;
  AExec.CurPos = APos;
  try {
    Res = Enter(AExec, *F, S, SavedRoutine);
  } catch (...) {
    AExec.CurRoutine = SavedRoutine;
    AExec.CurPos = SavedPos;
    throw;
  }
  AExec.CurRoutine = SavedRoutine;
  AExec.CurPos = SavedPos;
  return Res;
}

} // namespace Script

/*
 * Runs a compiled script by walking its tree: statements return a TFlow that tells how control
 * leaves them, expressions a TValue, or a bare integer through EvalInt where they can. The nodes
 * share the state in TExec: current frame, routine and position, the slot stack and the exceptions
 * being handled. A script call puts its arguments into a frame's slots (slot 0 is the result, slot
 * J + 1 parameter J), links the frame to its enclosing routine's and runs the body. Coerce brings
 * a value to its declared type before it is stored. Script errors travel as C++ exceptions;
 * ExecStmt and HostError turn the host's errors into them.
 */
#include "dklib/script/engine/ScriptProgram.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace Script {

// AUpper must be in upper case already, since only the field's own name is converted here. The
// first match wins; -1 means no such field.
int TType::FieldIndex(const QString &AUpper) const {
  for (size_t J = 0; J < Fields.size(); ++J)
    if (Fields[J].first.toUpper() == AUpper)
      return static_cast<int>(J);
  return -1;
}

namespace {

// Follows one reference, not a chain. The result refers to V or to V's target, so a caller that
// passes a temporary has to copy the result in the same expression.
const TValue &Deref(const TValue &V) { return V.Kind == TValue::vRef ? *V.R : V; }

// The ordinal of a value of an ordinal type (a Char is a one-letter text).
qint64 Ordinal(const TValue &AV) {
  // Only the first UTF-16 unit of a text counts: 'A' gives 65, and an empty text gives 0.
  const TValue &V = Deref(AV);
  if (V.Kind == TValue::vStr)
    return V.S.isEmpty() ? 0 : V.S[0].unicode();
  return V.AsInt();
}

// The way back from Ordinal: 65 becomes 'A' for a Char, and any number but 0 becomes True for a
// Bool. A null T or another kind keeps the plain integer. A Char takes the low 16 bits only, so
// 65601 is 'A' too.
TValue FromOrdinal(TType *T, qint64 N) {
  if (T && T->Kind == TK::Char)
    return TValue(QString(QChar(static_cast<char16_t>(N))));
  if (T && T->Kind == TK::Bool)
    return TValue(N != 0);
  return TValue(N);
}

[[gnu::always_inline]] inline qint64 WrapInt(TType *T, qint64 X) { return TIntWrap::Of(T)(X); }

// Leaves as a C++ exception, which the innermost ExecStmt on the way out turns into a script
// exception.
[[noreturn]] void NullConvert(TType *T) {
  throw EConvertError(QStringLiteral("Could not convert variant of type (Null) into type (%1)").arg(T->Name));
}

} // namespace

// Gives the value in the form that a variable of type T stores, so that later code may read the
// matching member (I, F, B, S) directly. A reference is followed first; a null T leaves the value
// unconverted. Null is refused by the simple types but passes into a Variant.
TValue Coerce(TType *T, const TValue &AV) {
  const TValue &V = Deref(AV);
  if (!T)
    return V;
  switch (T->Kind) {
  case TK::Variant:
  case TK::Error:
  // A Variant may hold a list; the clone keeps a later change of an element in one variable from
  // showing in the other.
  case TK::Pointer: return V.Kind == TValue::vList ? V.Clone() : V;
  case TK::Int:
    if (V.IsNull())
      NullConvert(T);
    // nearbyint follows the current rounding mode, by default halves to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4. The result is then wrapped to T's range.
    if (V.Kind == TValue::vFloat)
      return TValue(WrapInt(T, static_cast<qint64>(std::nearbyint(V.F))));
    return TValue(WrapInt(T, V.AsInt()));
  case TK::Enum:
    if (V.IsNull())
      NullConvert(T);
    return TValue(V.AsInt());
  case TK::Float:
    if (V.IsNull())
      NullConvert(T);
    return TValue(V.AsFloat());
  case TK::Currency:
    if (V.IsNull())
      NullConvert(T);
    // Kept to four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
    // Halves go away from zero here, unlike in the integer case.
    return TValue(std::round(V.AsFloat() * 10000.0) / 10000.0);
  case TK::Bool:
    if (V.IsNull())
      NullConvert(T);
    return TValue(V.AsBool());
  case TK::Char:
    // A Char must hold exactly one character, as Ordinal and the comparisons expect: an empty text
    // becomes character 0, a longer one is cut to its first.
    if (V.Kind == TValue::vStr)
      return TValue(V.S.isEmpty() ? QString(QChar(0)) : V.S.left(1));
    if (V.IsNull())
      NullConvert(T);
    return FromOrdinal(T, V.AsInt());
  case TK::Str:
    if (V.IsNull())
      NullConvert(T);
    return TValue(V.AsString());
  case TK::Record:
  // Records and fixed arrays have value semantics, so each assignment gets elements of its own.
  case TK::Array: return V.Clone();
  // Anything that is no set, an empty Variant for one, becomes the empty set instead of an error.
  case TK::Set: return V.Kind == TValue::vSet ? V : TValue::EmptySet();
  case TK::Class:
  case TK::Nil:
    if (V.Kind == TValue::vObj)
      return V;
    return TValue(V.AsObject());
  // The kinds not named above, dynamic arrays among them, are passed on without a clone.
  default: return V;
  }
}

// Builds records and fixed arrays recursively, with a fresh value for each field or element so
// that none is shared. Kinds without a case, and a null T, start as an empty value.
TValue DefaultValue(TType *T) {
  if (!T)
    return TValue();
  switch (T->Kind) {
  case TK::Int:
  case TK::Enum: return TValue(qint64(0));
  case TK::Float:
  case TK::Currency: return TValue(0.0);
  case TK::Bool: return TValue(false);
  case TK::Char: return TValue(QString(QChar(0)));
  case TK::Str: return TValue(QString());
  case TK::Set: return TValue::EmptySet();
  case TK::Class: return TValue(static_cast<TObject *>(nullptr));
  case TK::Record: {
    TValueList L;
    for (const auto &F : T->Fields)
      L.push_back(DefaultValue(F.second));
    return TValue::List(std::move(L));
  }
  case TK::Array: {
    TValueList L;
    // Both bounds are included: 1..3 gives three elements. Element 0 of the list stands for index
    // Low, which is why TIndexExpr subtracts Low.
    for (qint64 J = T->Low; J <= T->High; ++J)
      L.push_back(DefaultValue(T->Elem));
    return TValue::List(std::move(L));
  }
  case TK::DynArray:
  case TK::OpenArray: return TValue::List({});
  default: return TValue();
  }
}

// ---- The executor ----

namespace {
// An integer into a variable's storage, in place when the storage holds no text or shared
// value.
void SetInt(TValue &AVar, qint64 X) {
  if (AVar.S.isNull() && !AVar.P) [[likely]] {
    AVar.Kind = TValue::vInt;
    AVar.I = X;
  } else
    AVar = TValue(X);
}

// A local's first value (DefaultValue), an integer's in place.
[[gnu::always_inline]] inline void SetDefault(TValue &AVar, TType *T) {
  if (T && (T->Kind == TK::Int || T->Kind == TK::Enum))
    SetInt(AVar, 0);
  else
    AVar = DefaultValue(T);
}
} // namespace

// Adding a chunk never moves the slots of the others, so the slot pointers held by running frames
// and by var parameters stay valid. Enlarging one array in place would break them.
TValue *TSlotStack::Grow(size_t N) {
  // The next chunk that holds N slots (the rest of the current one stays unused while the
  // call runs); a new one twice the size of the last.
  size_t C = FChunks.empty() ? 0 : FChunk + 1;
  // Chunks left from earlier, deeper calls are used again; those too small for this call are
  // passed over.
  while (C < FChunks.size() && FChunks[C].Size < N)
    ++C;
  if (C >= FChunks.size()) {
    // With no chunk yet, a call for 300 slots gets max(300, 256) = 300; if the next one needs 10
    // more than fit, the new chunk has max(10, 600) = 600.
    const size_t Size = std::max<size_t>(N, FChunks.empty() ? 256 : FChunks.back().Size * 2);
    FChunks.push_back({std::make_unique<TValue[]>(Size), Size});
    C = FChunks.size() - 1;
  }
  FChunk = C;
  FTop = N;
  return FChunks[C].Data.get();
}

// Level 0 is the globals. For another level the walk follows Link, which RunFrame points at the
// enclosing routine's frame and not at the caller's, so a variable is found by how routines are
// nested.
TValue *TExec::OuterSlot(int ALevel, int ASlot) {
  if (ALevel == 0)
    return &Prog->Globals[static_cast<size_t>(ASlot)];
  TFrame *F = Cur;
  while (F && F->Routine->Level != ALevel)
    F = F->Link;
  if (!F)
    Raise(QStringLiteral("Exception"), QStringLiteral("The enclosing routine of a local routine is not running"));
  return &F->Slots[ASlot];
}

// Does not return. The exception is stamped with the routine and position current at this moment,
// so CurPos has to be set before a step that can fail.
void TExec::Raise(const QString &AClass, const QString &AMessage, bool AFromHost) {
  auto X = std::make_shared<TScriptException>(AClass, AMessage);
  X->FromHost = AFromHost;
  X->Routine = CurRoutine;
  X->Pos = CurPos;
  throw TScriptRaise{X};
}

void TExec::Attention() {
  if (RunAttention(*Engine))
    Stopped();
}

TFlow TExec::ExecStmt(TStmt *S) {
  // Set before anything can fail, so that an error is reported at this statement. A nested
  // statement moves it on, and loops set it again before testing their condition.
  CurPos = S->Pos;
  if (StackBelow(StackLimit)) [[unlikely]]
    Raise(QStringLiteral("EStackOverflow"), StackOverflowText());
  try {
    return S->Exec(*this);
  } catch (const TScriptRaise &) {
    // Already a script exception: it keeps its object and the place where it was raised while it
    // passes the enclosing statements.
    throw;
  } catch (const TScriptStop &) {
    // A stop is not turned into a script exception. TTryExceptStmt catches TScriptRaise only, so a
    // script cannot swallow the stop with an except block.
    throw;
  } catch (const Exception &X) {
    // An error of a host routine or of a conversion becomes a script exception of the same
    // class when the script knows it.
    const QString C = X.ClassName();
    Raise(Engine->FindClass(C) ? C : QStringLiteral("Exception"), X.Message);
  } catch (const std::exception &X) {
    Raise(QStringLiteral("Exception"), QString::fromLocal8Bit(X.what()));
  }
}

// Does not return either. Unlike ExecStmt it marks the new exception as coming from the host.
void TExec::HostError() {
  // Called inside a catch block: the program's exception becomes a script exception of the
  // same class when the script knows that class.
  try {
    // Brings back the exception being handled so that the catch clauses can sort it by type. With
    // no exception in progress a bare throw ends the program.
    throw;
  } catch (const TScriptRaise &) {
    throw;
  } catch (const TScriptStop &) {
    throw;
  } catch (const Exception &X) {
    const QString C = X.ClassName();
    Raise(Engine->FindClass(C) ? C : QStringLiteral("Exception"), X.Message, true);
  } catch (const std::exception &X) {
    Raise(QStringLiteral("Exception"), QString::fromLocal8Bit(X.what()), true);
  }
}

namespace {
// The slots of one call, given back to the slot stack however the call ends.
struct TFrameSlots {
  TSlotStack &Stack;
  // Has to stay declared before Slots: members are initialized in order of declaration, and Push
  // fills Mark while Slots is being initialized.
  TSlotStack::TMark Mark;
  TValue *Slots;
  size_t Count;
  TFrameSlots(TSlotStack &AStack, size_t ACount)
      : Stack(AStack), Slots(AStack.Push(ACount, Mark)), Count(ACount) {}
  ~TFrameSlots() { Stack.Pop(Mark, Slots, Count); }
  // A copy would give the same slots back a second time.
  TFrameSlots(const TFrameSlots &) = delete;
  TFrameSlots &operator=(const TFrameSlots &) = delete;
};
} // namespace

// A var parameter's argument that has no storage of its own (a property, host variable or
// string character): a copy, written back after the call.
struct TWriteBack {
  // One value for each parameter, allocated at once and never enlarged, because the frame's slots
  // hold references into it.
  std::unique_ptr<TValue[]> Values;
  // The argument expressions to assign after the call, each with the index of its value. Arguments
  // that have storage are not listed.
  std::vector<std::pair<TExpr *, size_t>> Items;
  explicit TWriteBack(size_t N) : Values(std::make_unique<TValue[]>(N)) {}
};

namespace {
TValue *WriteBackSlot(std::unique_ptr<TWriteBack> &AWB, size_t N, size_t J) {
  // Made at the first argument that needs it, so other calls allocate nothing.
  if (!AWB)
    AWB = std::make_unique<TWriteBack>(N);
  return &AWB->Values[J];
}
} // namespace

TValue TExec::Call(TRoutine *R, std::vector<TExpr *> &AArgs, TObject *ASelf, TScriptClass *AClass, int APos) {
  // Tested at each call, so that a recursion without any loop can be stopped as well.
  CheckStop();
  return R->Host ? CallHost(R, AArgs, ASelf, AClass, APos) : CallScript(R, AArgs, APos);
}

TValue TExec::CallHost(TRoutine *R, std::vector<TExpr *> &AArgs, TObject *ASelf, TScriptClass *AClass, int APos) {
  const size_t N = R->Params.size();
  std::vector<TValue> Vals(N);
  // These point into Vals or to the caller's storage. Vals has its full size from the start;
  // growing it later would invalidate them.
  std::vector<TValue *> Ptrs(N, nullptr);
  std::vector<std::pair<TExpr *, size_t>> WriteBack;
  for (size_t J = 0; J < N; ++J) {
    const TParam &P = R->Params[J];
    if (J >= AArgs.size()) {
      // A missing argument takes the default, even for a var parameter; what the routine stores
      // there is dropped with Vals.
      Vals[J] = P.Default;
      Ptrs[J] = &Vals[J];
      continue;
    }
    if (P.Mode == TParam::Var || P.Mode == TParam::Out) {
      TValue *Ref = AArgs[J]->Ref(*this);
      if (!Ref) {
        // A property, host variable or string character: a copy, written back afterwards.
        Vals[J] = AArgs[J]->Eval(*this);
        // The later Assign evaluates the object and index of the argument again, so their side
        // effects happen again after the call.
        WriteBack.push_back({AArgs[J], J});
        Ref = &Vals[J];
      }
      Ptrs[J] = Ref;
    } else {
      Vals[J] = P.Type ? Coerce(P.Type, AArgs[J]->Eval(*this)) : Deref(AArgs[J]->Eval(*this));
      Ptrs[J] = &Vals[J];
    }
  }
  // Evaluating the arguments may have moved the position, for example through a nested host call.
  // Errors of this call must point at the call itself.
  CurPos = APos;
  TValue Res = Invoke(R, Ptrs, ASelf, AClass);
  // Reached only when the routine returned normally; after an exception the properties and host
  // variables keep their old values.
  for (const auto &W : WriteBack)
    W.first->Assign(*this, Vals[W.second]);
  return Res;
}

// Expects F.Routine and F.Slots to be set and the arguments to be in their slots. The arguments
// must be evaluated before this, while Cur is still the caller's frame.
[[gnu::always_inline]] inline TValue TExec::RunFrame(TFrame &F) {
  TRoutine *R = F.Routine;
  // Script routines calling each other go as deep as the native stack lets them, with room
  // left for the host's routines.
  if (StackBelow(StackLimit)) [[unlikely]]
    Raise(QStringLiteral("EStackOverflow"), StackOverflowText());
  // Finds the frame of the enclosing routine, starting at the caller. When a level 2 routine calls
  // itself, the caller's level 2 is not below 2, so the search moves on to the level 1 frame, and
  // each recursion sees the same outer variables.
  F.Link = Cur;
  while (F.Link && F.Link->Routine->Level >= R->Level)
    F.Link = F.Link->Link;
  for (const auto &L : R->Locals)
    SetDefault(F.Slots[L.first], L.second);
  if (R->Result)
    SetDefault(F.Slots[0], R->Result);
  TFrame *SavedCur = Cur;
  TRoutine *SavedRoutine = CurRoutine;
  const int SavedPos = CurPos;
  Cur = &F;
  CurRoutine = R;
  try {
    // The returned flow is dropped, so an Exit in the body ends this routine and does not travel
    // into the caller's statements.
    ExecStmt(R->Body);
  } catch (...) {
    // F lies on the native stack of the caller. Without this, Cur would point at a dead frame once
    // the exception has passed.
    Cur = SavedCur;
    CurRoutine = SavedRoutine;
    CurPos = SavedPos;
    throw;
  }
  Cur = SavedCur;
  CurRoutine = SavedRoutine;
  CurPos = SavedPos;
  if (!R->Result)
    return TValue();
  TValue &Res = F.Slots[0];
  // The slots are given back when the caller ends, so the result is moved out of its slot. If the
  // slot holds a reference, the target is copied and stays as it is.
  return Res.Kind == TValue::vRef ? *Res.R : std::move(Res);
}

// An argument of a script routine other than an integer by value, into its slot.
[[gnu::noinline]] void TExec::BindArg(TRoutine *R, std::vector<TExpr *> &AArgs, size_t J, TValue *S,
                                      std::unique_ptr<TWriteBack> &WB) {
  const size_t N = R->Params.size();
  const TParam &P = R->Params[J];
  // A var or out parameter gets a reference in its slot, so the routine changes the caller's
  // variable directly; a value parameter gets a converted copy.
  const bool ByRef = P.Mode == TParam::Var || P.Mode == TParam::Out;
  if (J >= AArgs.size()) {
    if (ByRef) {
      // A var parameter without an argument still needs storage for its reference to point at. It
      // is not entered in Items, so nothing is written back for it.
      TValue *T = WriteBackSlot(WB, N, J);
      *T = P.Default;
      S[J + 1] = TValue::Ref(T);
    } else
      S[J + 1] = P.Default;
    return;
  }
  if (ByRef) {
    TValue *Ref = AArgs[J]->Ref(*this);
    // No storage behind the argument: the routine works on a copy, and the entry in Items makes
    // CallScript assign it afterwards.
    if (!Ref) {
      Ref = WriteBackSlot(WB, N, J);
      *Ref = AArgs[J]->Eval(*this);
      WB->Items.push_back({AArgs[J], J});
    }
    S[J + 1] = TValue::Ref(Ref);
  } else if (P.Type)
    S[J + 1] = Coerce(P.Type, AArgs[J]->Eval(*this));
  else
    S[J + 1] = Deref(AArgs[J]->Eval(*this));
}

// A function with an integer form, every argument given: the arguments are evaluated and
// converted as for a frame of values, then the form runs.
[[gnu::noinline]] qint64 TExec::CallFast(TRoutine *R, TFastRoutine *F, std::vector<TExpr *> &AArgs, int APos) {
  // The form's arguments lie in a plain array, so the routine must not have more parameters than
  // CFastMaxSlots.
  qint64 A[CFastMaxSlots];
  for (size_t J = 0; J < AArgs.size(); ++J) {
    TType *T = R->Params[J].Type;
    qint64 X = 0;
    TValue V;
    A[J] = AArgs[J]->EvalInt(*this, X, V) ? WrapInt(T, X) : Coerce(T, V).I;
  }
  CurPos = APos;
  return RunFast(*this, F, A, APos);
}

TValue TExec::CallScript(TRoutine *R, std::vector<TExpr *> &AArgs, int APos) {
  const size_t N = R->Params.size();
  // A negative FastState rules the integer form out, and so does a missing argument. No argument
  // has been evaluated yet, so falling through to the frame below evaluates none twice.
  if (R->FastState >= 0 && AArgs.size() == N) [[likely]]
    if (TFastRoutine *F = FastForm(R))
      return TValue(CallFast(R, F, AArgs, APos));
  // A script routine: the arguments are evaluated into the slots of its frame.
  TFrameSlots FS(Stack, static_cast<size_t>(R->SlotCount));
  // The slots are taken before the arguments are evaluated, so a call nested in an argument takes
  // others. Cur is still the caller's frame, so the arguments read the caller's variables.
  TValue *S = FS.Slots;
  std::unique_ptr<TWriteBack> WB;
  for (size_t J = 0; J < N; ++J) {
    const TParam &P = R->Params[J];
    // Integers by value go straight into their slot, without a TValue being built and copied; all
    // other arguments take the longer road in BindArg.
    if (J < AArgs.size() && P.Mode == TParam::Value && P.Type && P.Type->Kind == TK::Int) [[likely]] {
      qint64 X = 0;
      TValue V;
      if (AArgs[J]->EvalInt(*this, X, V))
        SetInt(S[J + 1], WrapInt(P.Type, X));
      else
        S[J + 1] = Coerce(P.Type, V);
    } else
      BindArg(R, AArgs, J, S, WB);
  }
  CurPos = APos;
  TFrame F;
  F.Routine = R;
  F.Slots = S;
  TValue Res = RunFrame(F);
  // Not reached when the body raises, so a property passed to a var parameter is then not
  // assigned.
  if (WB)
    for (const auto &W : WB->Items)
      W.first->Assign(*this, WB->Values[W.second]);
  return Res;
}

// Runs a routine on values that are ready, with no conversion of the arguments. For a script
// routine APtrs needs a valid pointer for each parameter, and the targets of var parameters must
// outlive the call.
TValue TExec::Invoke(TRoutine *R, std::vector<TValue *> &APtrs, TObject *ASelf, TScriptClass *AClass) {
  if (R->Host) {
    // R->Host can be set while the function in it is still empty, and calling an empty
    // std::function would throw an exception of its own.
    if (!*R->Host)
      Raise(QStringLiteral("Exception"), QStringLiteral("Routine %1 has no implementation").arg(R->Name));
    TScriptArgs A;
    A.Engine = Engine;
    A.Self = ASelf;
    A.Class = AClass;
    // The items are pointers, so the host's routine changes var parameters by writing through
    // them.
    A.Items = APtrs;
    TValue Res;
    try {
      Res = (*R->Host)(A);
    } catch (...) {
      // Always throws, so Res below is what the routine returned.
      HostError();
    }
    // The host may return a value of another kind; the script gets the declared type. Without a
    // declared result the value passes as it is.
    return R->Result ? Coerce(R->Result, Res) : Res;
  }
  if (R->FastState >= 0)
    if (TFastRoutine *F = FastForm(R)) {
      // Every argument an integer already (the host's are converted to the parameters'
      // types before the call): the integer form runs them.
      qint64 A[CFastMaxSlots];
      size_t J = 0;
      // Stops at the first value that is no integer. J then falls short of the parameter count and
      // the frame of values below is used, as it is when pointers are missing.
      while (J < APtrs.size() && J < R->Params.size() && APtrs[J]->Kind == TValue::vInt) {
        A[J] = APtrs[J]->I;
        ++J;
      }
      if (J == R->Params.size())
        return TValue(RunFast(*this, F, A, CurPos));
    }
  TFrameSlots FS(Stack, static_cast<size_t>(R->SlotCount));
  for (size_t J = 0; J < R->Params.size(); ++J) {
    const TParam &P = R->Params[J];
    FS.Slots[J + 1] = (P.Mode == TParam::Var || P.Mode == TParam::Out) ? TValue::Ref(APtrs[J]) : *APtrs[J];
  }
  TFrame F;
  F.Routine = R;
  F.Slots = FS.Slots;
  return RunFrame(F);
}


// ---- Expressions ----

void TExpr::Assign(TExec &E, const TValue &V) {
  // Serves the expressions that have storage; the others override it. V is stored without
  // conversion, so the caller has to coerce it first.
  TValue *P = Ref(E);
  if (!P)
    E.Raise(QStringLiteral("Exception"), QStringLiteral("Cannot assign"));
  *P = V;
}

// On true the integer is in AOut. On false AOther holds the evaluated value with its reference
// followed, and the caller must go on with that: evaluating again would repeat side effects such
// as calls.
bool TExpr::EvalInt(TExec &E, qint64 &AOut, TValue &AOther) {
  AOther = Eval(E);
  // The target is copied into a temporary first, because the pointer to it lives in the value
  // being overwritten.
  if (AOther.Kind == TValue::vRef)
    AOther = TValue(*AOther.R);
  if (AOther.Kind != TValue::vInt)
    return false;
  AOut = AOther.I;
  return true;
}

bool TExpr::EvalBool(TExec &E) {
  const TValue C = Eval(E);
  return C.Kind == TValue::vBool ? C.B : Deref(C).AsBool();
}

bool TConstExpr::EvalInt(TExec &, qint64 &AOut, TValue &AOther) {
  if (V.Kind == TValue::vInt) {
    AOut = V.I;
    return true;
  }
  AOther = V;
  return false;
}

bool TVarExpr::EvalInt(TExec &E, qint64 &AOut, TValue &AOther) {
  // Naming the class makes this a direct call instead of a virtual one. The pointer is not tested,
  // so a variable must have storage.
  const TValue *P = TVarExpr::Ref(E);
  if (P->Kind == TValue::vInt) {
    AOut = P->I;
    return true;
  }
  AOther = Deref(*P);
  return false;
}

// Data is bare memory of the host, and the script type alone decides as what it is read. A host
// variable must therefore have exactly the C++ type chosen here. Assign uses the same mapping, so
// a change in one needs the same change in the other.
TValue THostVarExpr::Eval(TExec &) {
  switch (H->Type->Kind) {
  case TK::Bool: return TValue(*static_cast<bool *>(H->Data));
  case TK::Int:
    // The upper bound picks the width: 32767 means 16 bits, anything above 2147483647 means 64
    // bits, and all other integer types are read as 32 bits.
    if (H->Type->High == 32767)
      return TValue(qint64(*static_cast<qint16 *>(H->Data)));
    if (H->Type->High > 2147483647LL)
      return TValue(*static_cast<qint64 *>(H->Data));
    return TValue(qint64(*static_cast<int *>(H->Data)));
  case TK::Enum: return TValue(qint64(*static_cast<int *>(H->Data)));
  case TK::Float:
  case TK::Currency:
    // Only a type named Single is a 4-byte float; the other floating types, Currency included, are
    // doubles in the host's memory.
    if (H->Type->Name.compare(u"Single", Qt::CaseInsensitive) == 0)
      return TValue(double(*static_cast<float *>(H->Data)));
    return TValue(*static_cast<double *>(H->Data));
  case TK::Str:
  case TK::Char: return TValue(*static_cast<QString *>(H->Data));
  case TK::Class: return TValue(*static_cast<TObject **>(H->Data));
  case TK::Pointer: return TValue(static_cast<qint64>(reinterpret_cast<quintptr>(*static_cast<void **>(H->Data))));
  default: return TValue::FromVariant(*static_cast<QVariant *>(H->Data));
  }
}

void THostVarExpr::Assign(TExec &, const TValue &AV) {
  // Done first, so that the cases below can read the member that belongs to the type.
  const TValue V = Coerce(H->Type, AV);
  switch (H->Type->Kind) {
  case TK::Bool: *static_cast<bool *>(H->Data) = V.B; break;
  case TK::Int:
    if (H->Type->High == 32767)
      *static_cast<qint16 *>(H->Data) = static_cast<qint16>(V.I);
    else if (H->Type->High > 2147483647LL)
      *static_cast<qint64 *>(H->Data) = V.I;
    else
      *static_cast<int *>(H->Data) = static_cast<int>(V.I);
    break;
  case TK::Enum: *static_cast<int *>(H->Data) = static_cast<int>(V.I); break;
  case TK::Float:
  case TK::Currency:
    if (H->Type->Name.compare(u"Single", Qt::CaseInsensitive) == 0)
      *static_cast<float *>(H->Data) = static_cast<float>(V.F);
    else
      *static_cast<double *>(H->Data) = V.F;
    break;
  case TK::Str:
  case TK::Char: *static_cast<QString *>(H->Data) = V.S; break;
  case TK::Class: *static_cast<TObject **>(H->Data) = V.O; break;
  // AsInt is used because Coerce passes values for a pointer type through without making them
  // integers.
  case TK::Pointer: *static_cast<void **>(H->Data) = reinterpret_cast<void *>(static_cast<quintptr>(V.AsInt())); break;
  default: *static_cast<QVariant *>(H->Data) = V.ToVariant(); break;
  }
}

TValue TFieldExpr::Eval(TExec &E) {
  const TValue B = Deref(Base->Eval(E));
  // A base that is no record, such as an empty Variant, reads as an empty value and not as an
  // error.
  if (B.Kind != TValue::vList)
    return TValue();
  return B.Items()[static_cast<size_t>(Index)];
}

// Null tells the caller that there is no storage, so it has to work on a copy and write that back.
// A pointer that is returned leads into the record's list.
TValue *TFieldExpr::Ref(TExec &E) {
  TValue *B = Base->Ref(E);
  if (!B || B->Kind != TValue::vList)
    return nullptr;
  return &B->Items()[static_cast<size_t>(Index)];
}

void TFieldExpr::Assign(TExec &E, const TValue &V) {
  if (TValue *P = Ref(E)) {
    *P = V;
    return;
  }
  // A record read through a property: change a copy and write it back.
  TValue B = Deref(Base->Eval(E)).Clone();
  B.Items()[static_cast<size_t>(Index)] = V;
  // Repeats outward through nested records: for P.A.B with P a property, B is changed in a copy of
  // P.A, then that becomes A in a copy of P, and at last P itself is assigned.
  Base->Assign(E, B);
}

namespace {
[[noreturn]] void OutOfRange(TExec &E) { E.Raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error")); }
} // namespace

TValue TIndexExpr::Eval(TExec &E) {
  const TValue B = Deref(Base->Eval(E));
  const qint64 J = Ordinal(Index->Eval(E));
  if (IsString) {
    const QString S = B.AsString();
    // Strings count from 1: in 'abc' the indexes 1 to 3 are valid, and index 1 reads the QString's
    // element 0.
    if (J < 1 || J > S.size())
      OutOfRange(E);
    return TValue(QString(S[J - 1]));
  }
  // For an array declared 5..7, index 6 gives 6 - 5 = 1, the second element. A base that is no
  // list ends in the same range error.
  if (B.Kind != TValue::vList || J - Low < 0 || J - Low >= static_cast<qint64>(B.Items().size()))
    OutOfRange(E);
  return B.Items()[static_cast<size_t>(J - Low)];
}

TValue *TIndexExpr::Ref(TExec &E) {
  // One character has no TValue of its own, so callers take the copy and write-back road.
  if (IsString)
    return nullptr;
  TValue *B = Base->Ref(E);
  if (!B)
    return nullptr;
  // Evaluated only when the base has storage. After a null the callers turn to Eval or Assign,
  // which evaluate the index themselves.
  const qint64 J = Ordinal(Index->Eval(E));
  if (B->Kind != TValue::vList || J - Low < 0 || J - Low >= static_cast<qint64>(B->Items().size()))
    OutOfRange(E);
  return &B->Items()[static_cast<size_t>(J - Low)];
}

void TIndexExpr::Assign(TExec &E, const TValue &V) {
  if (!IsString) {
    if (TValue *P = Ref(E)) {
      *P = V;
      return;
    }
    // The array comes from something without storage: one element is changed in a copy, and the
    // whole copy is assigned back.
    TValue B = Deref(Base->Eval(E)).Clone();
    const qint64 J = Ordinal(Index->Eval(E));
    if (B.Kind != TValue::vList || J - Low < 0 || J - Low >= static_cast<qint64>(B.Items().size()))
      OutOfRange(E);
    B.Items()[static_cast<size_t>(J - Low)] = V;
    Base->Assign(E, B);
    return;
  }
  QString S = Deref(Base->Eval(E)).AsString();
  const qint64 J = Ordinal(Index->Eval(E));
  if (J < 1 || J > S.size())
    OutOfRange(E);
  const QString C = V.AsString();
  // Replaces exactly one character, so the length stays the same: only the first one of V is used,
  // and an empty V writes character 0.
  S[J - 1] = C.isEmpty() ? QChar(0) : C[0];
  Base->Assign(E, TValue(S));
}

namespace {
// The nil test comes first, since IsA and ClassName need an object. The class test is skipped when
// AClass is null or has no IsA.
TObject *CheckSelf(TExec &E, TObject *O, const TScriptClass *AClass) {
  if (!O)
    E.Raise(QStringLiteral("EAccessViolation"), QStringLiteral("Access violation: the object is nil"));
  // A cast told the compiler more than the object is: the host's code must not see it.
  if (AClass && AClass->IsA && !AClass->IsA(O))
    E.Raise(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast: %1 is no %2").arg(O->ClassName(), AClass->Name));
  return O;
}
// The object of a member access; AHolder keeps it while the member is used (a value may
// own the object it refers to, a view that a property read made).
TObject *SelfOf(TExec &E, TExpr *AObj, const TScriptClass *AClass, TValue &AHolder) {
  AHolder = Deref(AObj->Eval(E));
  return CheckSelf(E, AHolder.AsObject(), AClass);
}
} // namespace

TValue TPropExpr::Eval(TExec &E) {
  TValue Holder;
  TObject *O = SelfOf(E, Obj, P->Owner, Holder);
  const TValue Idx = Index ? Coerce(P->IdxType, Index->Eval(E)) : TValue();
  TValue V;
  try {
    // A null index pointer tells the getter that the property was used without an index. Only the
    // host's code runs inside the try, so errors from the object or index expression are not
    // marked as the host's.
    V = P->Get(O, Index ? &Idx : nullptr);
  } catch (...) {
    E.HostError();
  }
  return Coerce(P->Type, V);
}

void TPropExpr::Assign(TExec &E, const TValue &V) {
  TValue Holder;
  TObject *O = SelfOf(E, Obj, P->Owner, Holder);
  const TValue Idx = Index ? Coerce(P->IdxType, Index->Eval(E)) : TValue();
  // Converted outside the try for the same reason: a value of the wrong type is the script's
  // error. The setter can rely on a value of the property's type.
  const TValue C = Coerce(P->Type, V);
  try {
    P->Set(O, Index ? &Idx : nullptr, C);
  } catch (...) {
    E.HostError();
  }
}

TValue TCallExpr::Eval(TExec &E) {
  if (!Self)
    return E.Call(R, Args, nullptr, Class, Pos);
  // Held until the call has ended, because the value may own the object the routine works on.
  const TValue Holder = Deref(Self->Eval(E));
  TObject *O = Holder.AsObject();
  // Free of nil does nothing, as in Delphi.
  if (!O && R->Name.compare(u"Free", Qt::CaseInsensitive) == 0)
    return TValue();
  O = CheckSelf(E, O, R->Class);
  return E.Call(R, Args, O, Class, Pos);
}

bool TCallExpr::EvalInt(TExec &E, qint64 &AOut, TValue &AOther) {
  TValue V = Eval(E);
  if (V.Kind == TValue::vInt) {
    AOut = V.I;
    return true;
  }
  AOther = Deref(V);
  return false;
}

TValue TMethodRefExpr::Eval(TExec &E) { return TValue::Method(TMethodValue{E.Engine, R, E.Engine->Generation()}); }

TValue TUnaryExpr::Eval(TExec &E) {
  const TValue V = Deref(A->Eval(E));
  // Null stays Null under both operators.
  if (V.IsNull())
    return V;
  if (Op == TOp::Not) {
    if (V.Kind == TValue::vBool)
      return TValue(!V.B);
    // On an integer this is the bitwise complement, so not 5 is -6 before the result is wrapped to
    // the expression's type.
    return TValue(WrapInt(Type, ~V.AsInt()));
  }
  if (V.Kind == TValue::vFloat)
    return TValue(-V.F);
  // A text, which can come from a Variant, is read as a number before the sign is changed.
  if (V.Kind == TValue::vStr)
    return TValue(-V.AsFloat());
  return TValue(IntSub(0, V.AsInt()));
}

namespace {

// A Boolean counts as a number here, so Apply adds a text and a Boolean instead of joining them.
bool IsNum(const TValue &V) { return V.Kind == TValue::vInt || V.Kind == TValue::vFloat || V.Kind == TValue::vBool; }

// Returns -1, 0 or 1. For objects, methods and sets only 0 against 1 has a meaning, equal or
// different, and no order is implied.
int CompareValues(TExec &E, const TValue &A, const TValue &B, bool AOrdinal) {
  if (AOrdinal)
    return Ordinal(A) < Ordinal(B) ? -1 : (Ordinal(A) > Ordinal(B) ? 1 : 0);
  // A text beside an empty Variant is compared as text. Two empty values are left to the numeric
  // comparison at the end.
  if ((A.Kind == TValue::vStr || A.IsEmpty()) && (B.Kind == TValue::vStr || B.IsEmpty()) &&
      !(A.IsEmpty() && B.IsEmpty())) {
    const int C = CompareStr(A.AsString(), B.AsString());
    return C < 0 ? -1 : (C > 0 ? 1 : 0);
  }
  if (A.Kind == TValue::vObj || B.Kind == TValue::vObj || A.Kind == TValue::vMethod || B.Kind == TValue::vMethod) {
    // A value that is neither object nor method counts as nil here, so a nil object equals an
    // empty Variant. Methods are equal when they name the same routine.
    const auto Id = [](const TValue &V) -> const void * {
      if (V.Kind == TValue::vMethod)
        return V.MethodOf().Routine;
      return V.Kind == TValue::vObj ? static_cast<const void *>(V.O) : nullptr;
    };
    return Id(A) == Id(B) ? 0 : 1;
  }
  if (A.Kind == TValue::vSet && B.Kind == TValue::vSet)
    return A.Bits() == B.Bits() ? 0 : 1;
  try {
    // One float or text makes both sides floating: the text '10' against 9 compares 10.0 with 9.0
    // and gives 1, where a text comparison would put '10' first.
    if (A.Kind == TValue::vFloat || B.Kind == TValue::vFloat || A.Kind == TValue::vStr || B.Kind == TValue::vStr) {
      const double X = A.AsFloat(), Y = B.AsFloat();
      return X < Y ? -1 : (X > Y ? 1 : 0);
    }
    const qint64 X = A.AsInt(), Y = B.AsInt();
    return X < Y ? -1 : (X > Y ? 1 : 0);
  } catch (const EConvertError &X) {
    E.Raise(QStringLiteral("EVariantError"), X.Message);
  }
}

// The set operations work on heap copies in frames of their own: a bit set is 8 kB, and
// an expression's frame lies on the native stack once for every level a script recurses.
[[gnu::noinline]] TValue SetOperation(TOp Op, const TValue &A, const TValue &B) {
  // A difference is built as A and not B, so it starts from B: [1, 2, 3] - [2] flips B to
  // everything but 2, and the intersection with A leaves [1, 3].
  auto R = std::make_shared<TSetBits>(Op == TOp::Sub ? B.Bits() : A.Bits());
  switch (Op) {
  case TOp::Add: *R |= B.Bits(); break;
  case TOp::Sub:
    R->flip();
    *R &= A.Bits();
    break;
  default: *R &= B.Bits(); break;
  }
  return TValue::SetOf(std::move(R));
}

[[gnu::noinline]] bool IsSubset(const TValue &A, const TValue &B) {
  // A is a subset when nothing of it is left outside B. An empty A leaves nothing and so is a
  // subset of any set.
  const auto R = std::make_unique<TSetBits>(B.Bits());
  R->flip();
  *R &= A.Bits();
  return R->none();
}

[[gnu::noinline]] TValue WithElement(const TValue &ASet, qint64 N, bool AIn) {
  // Works on new bits, so other values that share ASet's bits do not change. A value that is no
  // set counts as empty, and an N outside 0..65535 changes nothing.
  auto R = ASet.Kind == TValue::vSet ? std::make_shared<TSetBits>(ASet.Bits()) : std::make_shared<TSetBits>();
  if (N >= 0 && N < 65536)
    R->set(static_cast<size_t>(N), AIn);
  return TValue::SetOf(std::move(R));
}

} // namespace

namespace {
// A tree of operations deeper than the stack allows (the compiler bounds a chain of them,
// not every shape of tree) ends in the engine's error, as a deep recursion does.
[[gnu::always_inline]] inline void OperandStackCheck(TExec &E) {
  if (StackBelow(E.StackLimit)) [[unlikely]]
    E.Raise(QStringLiteral("EStackOverflow"), StackOverflowText());
}
} // namespace

// Two integers take the short road for the common operations; every other pair (and
// every other operation) the general one below, with the operands evaluated once.
TValue TBinaryExpr::Eval(TExec &E) {
  OperandStackCheck(E);
  qint64 X = 0, Y = 0;
  TValue A;
  // The right side is not evaluated yet, so WithLeft can still stop early for and/or.
  if (!L->EvalInt(E, X, A))
    return WithLeft(E, A);
  TValue B;
  // Here both sides are known, so Apply is called directly; WithLeft would evaluate the right side
  // a second time.
  if (!R->EvalInt(E, Y, B))
    return Apply(E, TValue(X), B);
  switch (Op) {
  case TOp::Add: return TValue(IntAdd(X, Y));
  case TOp::Sub: return TValue(IntSub(X, Y));
  case TOp::Mul: return TValue(IntMul(X, Y));
  case TOp::Eq: return TValue(X == Y);
  case TOp::Ne: return TValue(X != Y);
  case TOp::Lt: return TValue(X < Y);
  case TOp::Le: return TValue(X <= Y);
  case TOp::Gt: return TValue(X > Y);
  case TOp::Ge: return TValue(X >= Y);
  // Division, shifts and the bit operations are left to Apply, which also tests for a zero
  // divisor.
  default: return Apply(E, TValue(X), TValue(Y));
  }
}

bool TBinaryExpr::EvalInt(TExec &E, qint64 &AOut, TValue &AOther) {
  OperandStackCheck(E);
  qint64 X = 0, Y = 0;
  // AOther first carries the left operand and then the result, and the result replaces it only
  // after WithLeft has returned.
  if (!L->EvalInt(E, X, AOther))
    AOther = WithLeft(E, AOther);
  else {
    TValue B;
    if (!R->EvalInt(E, Y, B))
      AOther = Apply(E, TValue(X), B);
    else
      switch (Op) {
      case TOp::Add: AOut = IntAdd(X, Y); return true;
      case TOp::Sub: AOut = IntSub(X, Y); return true;
      case TOp::Mul: AOut = IntMul(X, Y); return true;
      default: AOther = Apply(E, TValue(X), TValue(Y)); break;
      }
  }
  // The general road can still end in an integer: 7 div 2 comes back from Apply as 3. A comparison
  // gives a Boolean and returns false.
  if (AOther.Kind != TValue::vInt)
    return false;
  AOut = AOther.I;
  return true;
}

// Conditions of two integers are answered without building a TValue for the result. Anything else
// is computed as in Eval and then read as a Boolean.
bool TBinaryExpr::EvalBool(TExec &E) {
  OperandStackCheck(E);
  qint64 X = 0, Y = 0;
  TValue A;
  if (!L->EvalInt(E, X, A)) {
    const TValue C = WithLeft(E, A);
    return C.Kind == TValue::vBool ? C.B : C.AsBool();
  }
  TValue B;
  if (!R->EvalInt(E, Y, B))
    return Apply(E, TValue(X), B).AsBool();
  switch (Op) {
  case TOp::Eq: return X == Y;
  case TOp::Ne: return X != Y;
  case TOp::Lt: return X < Y;
  case TOp::Le: return X <= Y;
  case TOp::Gt: return X > Y;
  case TOp::Ge: return X >= Y;
  default: return Apply(E, TValue(X), TValue(Y)).AsBool();
  }
}

TValue TBinaryExpr::WithLeft(TExec &E, const TValue &A) {
  // and/or on Booleans stop early.
  if ((Op == TOp::And || Op == TOp::Or) && A.Kind == TValue::vBool) {
    // The right side may rely on the left one, as in a test for nil followed by a member access,
    // so it must not be evaluated here. Integer operands do not take this branch and evaluate both
    // sides.
    if (Op == TOp::And && !A.B)
      return TValue(false);
    if (Op == TOp::Or && A.B)
      return TValue(true);
    const TValue B = Deref(R->Eval(E));
    if (B.Kind == TValue::vBool)
      return TValue(B.B);
    return TValue(B.AsBool());
  }
  return Apply(E, A, Deref(R->Eval(E)));
}

// The order of the steps matters: comparisons answer for Null themselves, then Null spreads
// through all other operators, and only after that are values converted to numbers. Both operands
// must already have their references followed.
TValue TBinaryExpr::Apply(TExec &E, const TValue &A, const TValue &B) {
  switch (Op) {
  case TOp::In: {
    if (B.Kind != TValue::vSet)
      return TValue(false);
    const qint64 N = Ordinal(A);
    // The range is tested before the bit is looked up, so an ordinal outside 0..65535 is simply
    // not a member.
    return TValue(N >= 0 && N < 65536 && B.Bits().test(static_cast<size_t>(N)));
  }
  case TOp::Eq:
  case TOp::Ne:
  case TOp::Lt:
  case TOp::Le:
  case TOp::Gt:
  case TOp::Ge: {
    if (A.IsNull() || B.IsNull()) {
      // Null equals only Null: Null = Null and Null <> 1 are True, while every ordering against
      // Null, such as Null < 1, is False.
      const bool Both = A.IsNull() && B.IsNull();
      return TValue(Op == TOp::Eq ? Both : (Op == TOp::Ne ? !Both : false));
    }
    // On sets, <= and >= ask for inclusion, so they must be handled before the general comparison,
    // which knows only equal and different sets.
    if (A.Kind == TValue::vSet && B.Kind == TValue::vSet && (Op == TOp::Le || Op == TOp::Ge))
      return TValue(Op == TOp::Le ? IsSubset(A, B) : IsSubset(B, A));
    const int C = CompareValues(E, A, B, OrdinalCompare);
    switch (Op) {
    case TOp::Eq: return TValue(C == 0);
    case TOp::Ne: return TValue(C != 0);
    case TOp::Lt: return TValue(C < 0);
    case TOp::Le: return TValue(C <= 0);
    case TOp::Gt: return TValue(C > 0);
    default: return TValue(C >= 0);
    }
  }
  default: break;
  }
  if (A.Kind == TValue::vSet && B.Kind == TValue::vSet) {
    if (Op != TOp::Add && Op != TOp::Sub && Op != TOp::Mul)
      E.Raise(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid set operation"));
    return SetOperation(Op, A, B);
  }
  if (A.IsNull() || B.IsNull())
    return TValue::Null();
  if (A.Kind == TValue::vBool && B.Kind == TValue::vBool) {
    switch (Op) {
    case TOp::And: return TValue(A.B && B.B);
    case TOp::Or: return TValue(A.B || B.B);
    case TOp::Xor: return TValue(A.B != B.B);
    // Other operators on two Booleans go on to the numeric part, which converts them.
    default: break;
    }
  }
  // Text joins text; with a number on the other side (a Variant) the text is read as a number.
  const bool AStr = A.Kind == TValue::vStr, BStr = B.Kind == TValue::vStr;
  // '2' + '3' gives '23', but '2' + 3 is no join and gives the floating number 5 below.
  if (Op == TOp::Add && (AStr || BStr) && !(AStr && IsNum(B)) && !(BStr && IsNum(A)))
    return TValue(A.AsString() + B.AsString());
  try {
    // A text makes the arithmetic floating, except for operators that exist for integers only:
    // there it is read as an integer, so '7' div 2 gives 3.
    const bool Fl = A.Kind == TValue::vFloat || B.Kind == TValue::vFloat || ((AStr || BStr) && Op != TOp::IntDiv &&
                                                                           Op != TOp::Mod && Op != TOp::And &&
                                                                           Op != TOp::Or && Op != TOp::Xor);
    // The / operator is floating even for two integers: 7 / 2 gives 3.5.
    if (Op == TOp::Div || (Fl && (Op == TOp::Add || Op == TOp::Sub || Op == TOp::Mul))) {
      const double X = A.AsFloat(), Y = B.AsFloat();
      switch (Op) {
      case TOp::Add: return TValue(X + Y);
      case TOp::Sub: return TValue(X - Y);
      case TOp::Mul: return TValue(X * Y);
      default:
        // Tested by hand, because C++ would quietly return infinity or NaN. 0 / 0 gets an error of
        // its own, as an invalid operation.
        if (Y == 0) {
          if (X == 0)
            E.Raise(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid floating point operation"));
          E.Raise(QStringLiteral("EZeroDivide"), QStringLiteral("Floating point division by zero"));
        }
        return TValue(X / Y);
      }
    }
    const qint64 X = A.AsInt(), Y = B.AsInt();
    switch (Op) {
    case TOp::Add: return TValue(IntAdd(X, Y));
    case TOp::Sub: return TValue(IntSub(X, Y));
    case TOp::Mul: return TValue(IntMul(X, Y));
    case TOp::IntDiv:
    case TOp::Mod:
      // An integer division by zero is undefined in C++ and may end the process, so it must be
      // caught before IntDivide.
      if (Y == 0)
        E.Raise(QStringLiteral("EDivByZero"), QStringLiteral("Division by zero"));
      return TValue(IntDivide(X, Y, Op == TOp::Mod));
    case TOp::And: return TValue(X & Y);
    case TOp::Or: return TValue(X | Y);
    case TOp::Xor: return TValue(X ^ Y);
    // The mask keeps the count below 64, since a larger one is undefined in C++: a shift by 65
    // acts as one by 1.
    case TOp::Shl: return TValue(WrapInt(Type, X << (Y & 63)));
    // Shifted as unsigned, so zeros enter from the left and a negative value turns positive for a
    // count above 0.
    case TOp::Shr: return TValue(static_cast<qint64>(static_cast<quint64>(X) >> (Y & 63)));
    default: break;
    }
  } catch (const EConvertError &X) {
    E.Raise(QStringLiteral("EVariantError"), X.Message);
  }
  E.Raise(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid operation"));
}

TValue TSetCtorExpr::Eval(TExec &E) {
  if (AsList) {
    TValueList L;
    // Each element is cloned, so the list shares no record or array with the variables it was
    // built from.
    for (const auto &P : Elems)
      L.push_back(Deref(P.first->Eval(E)).Clone());
    return TValue::List(std::move(L));
  }
  auto Bits = std::make_shared<TSetBits>();
  for (const auto &P : Elems) {
    const qint64 A = Ordinal(P.first->Eval(E));
    // An element without a second expression is a range of one. A range that runs backwards, such
    // as 5..3, adds nothing.
    const qint64 B = P.second ? Ordinal(P.second->Eval(E)) : A;
    for (qint64 J = A; J <= B; ++J) {
      // Tested inside the loop, so a huge range ends at the first value out of bounds and an empty
      // range raises nothing, whatever its bounds.
      if (J < 0 || J > 65535)
        E.Raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"));
      Bits->set(static_cast<size_t>(J));
    }
  }
  return TValue::SetOf(std::move(Bits));
}

TValue TCastExpr::Eval(TExec &E) {
  const TValue V = Deref(A->Eval(E));
  switch (Type->Kind) {
  case TK::Int:
  // A Char gives its code, so Integer('5') is 53, while a text from a Variant is converted as a
  // number and '5' gives 5. An object is turned into an integer before Coerce sees it.
  case TK::Enum: return V.Kind == TValue::vStr && A->Type && A->Type->Kind == TK::Char
                            ? TValue(WrapInt(Type, Ordinal(V)))
                            : Coerce(Type, V.Kind == TValue::vObj ? TValue(V.AsInt()) : V);
  case TK::Char: return V.Kind == TValue::vStr ? Coerce(Type, V) : FromOrdinal(Type, V.AsInt());
  // The class is not checked here; CheckSelf does that when a member of the object is used.
  case TK::Class: return V.Kind == TValue::vObj ? V : TValue(V.AsObject());
  default: return Coerce(Type, V);
  }
}

TValue TIsExpr::Eval(TExec &E) {
  const TValue V = Deref(A->Eval(E));
  TObject *O = V.AsObject();
  // Nil is no instance of any class, so the is operator gives False for it, while as lets nil
  // through without an error.
  const bool Is = O && C->IsA && C->IsA(O);
  if (!As)
    return TValue(Is);
  if (O && !Is)
    E.Raise(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"));
  return V;
}

TValue TIntrinsicExpr::Eval(TExec &E) {
  // Each call evaluates the argument anew, so a case should fetch an argument once and keep it.
  auto Arg = [&](size_t J) { return Deref(Args[J]->Eval(E)); };
  TType *T = ArgType;
  switch (F) {
  case TIntrinsic::Length: {
    const TValue V = Arg(0);
    if (V.Kind == TValue::vList)
      return TValue(static_cast<qint64>(V.Items().size()));
    return TValue(static_cast<qint64>(V.AsString().size()));
  }
  case TIntrinsic::High:
  case TIntrinsic::Low: {
    // Types with fixed bounds answer from the type, and the argument is not evaluated. For an
    // array the bound is returned as a plain integer, hence the null type.
    if (T && (T->Kind == TK::Array || T->Kind == TK::Enum || T->Kind == TK::Int || T->Kind == TK::Bool ||
              T->Kind == TK::Char))
      return FromOrdinal(T->Kind == TK::Array ? nullptr : T, F == TIntrinsic::High ? T->High : T->Low);
    if (F == TIntrinsic::Low)
      return TValue(qint64(T && T->Kind == TK::Str ? 1 : 0));
    const TValue V = Arg(0);
    // The highest index of a list starting at 0, which is -1 for an empty one. A string counts
    // from 1, so its highest index is its length.
    if (V.Kind == TValue::vList)
      return TValue(static_cast<qint64>(V.Items().size()) - 1);
    return TValue(static_cast<qint64>(V.AsString().size()));
  }
  case TIntrinsic::SetLength: {
    TValue *P = Args[0]->Ref(E);
    // A negative length counts as 0.
    const qint64 N = std::max<qint64>(0, Arg(1).AsInt());
    TValue Cur = P ? *P : Arg(0);
    if (T && T->Kind == TK::Str) {
      QString S = Cur.AsString();
      // Characters added at the end are blanks.
      S.resize(N, QChar(u' '));
      Cur = TValue(S);
    } else {
      // Works on a copy of the elements. Going from 2 to 4 appends two default values; going from
      // 4 to 2 drops the last two in the resize.
      TValueList L = Cur.Kind == TValue::vList ? Cur.Items() : TValueList();
      while (static_cast<qint64>(L.size()) < N)
        L.push_back(DefaultValue(T ? T->Elem : nullptr));
      L.resize(static_cast<size_t>(N));
      Cur = TValue::List(std::move(L));
    }
    Args[0]->Assign(E, Cur);
    return TValue();
  }
  case TIntrinsic::Inc:
  case TIntrinsic::Dec: {
    const qint64 By = Args.size() > 1 ? Arg(1).AsInt() : 1;
    const qint64 N = Ordinal(Arg(0)) + (F == TIntrinsic::Inc ? By : -By);
    // The argument is read and then assigned, so its object and index expressions run twice. An
    // integer wraps to its type; other ordinals are rebuilt, so Inc of 'A' by 2 stores 'C'.
    Args[0]->Assign(E, T && T->Kind == TK::Int ? TValue(WrapInt(T, N)) : FromOrdinal(T, N));
    return TValue();
  }
  case TIntrinsic::Ord: return TValue(Ordinal(Arg(0)));
  case TIntrinsic::Chr: return TValue(QString(QChar(static_cast<char16_t>(Arg(0).AsInt()))));
  case TIntrinsic::Succ: return FromOrdinal(T, Ordinal(Arg(0)) + 1);
  case TIntrinsic::Pred: return FromOrdinal(T, Ordinal(Arg(0)) - 1);
  case TIntrinsic::Assigned: {
    const TValue V = Arg(0);
    if (V.Kind == TValue::vMethod)
      return TValue(true);
    // An object counts when it is not nil, any other value when it is neither empty nor Null, so
    // the integer 0 is assigned.
    return TValue(V.Kind == TValue::vObj ? V.O != nullptr : !V.IsEmpty() && !V.IsNull());
  }
  case TIntrinsic::Include:
  case TIntrinsic::Exclude: {
    const TValue S = Arg(0);
    Args[0]->Assign(E, WithElement(S, Ordinal(Arg(1)), F == TIntrinsic::Include));
    return TValue();
  }
  }
  return TValue();
}

// ---- Statements ----

void TAssignStmt::Classify() {
  // Worked out at the first run and kept in the node, so the tree must not be changed after that.
  // The early return leaves the general mode, which is right for every target.
  FMode = TMode::General;
  auto *V = dynamic_cast<TVarExpr *>(L);
  if (!V || !V->Type)
    return;
  if (V->Type->Kind == TK::Int) {
    FMode = TMode::IntVar;
    return;
  }
  auto *B = dynamic_cast<TBinaryExpr *>(R);
  auto *BL = B ? dynamic_cast<TVarExpr *>(B->L) : nullptr;
  // Same level and same slot mean the same variable, so the statement has the form S := S + X and
  // may append.
  if ((V->Type->Kind == TK::Str || V->Type->Kind == TK::Variant) && BL && B->Op == TOp::Add &&
      BL->Level == V->Level && BL->Slot == V->Slot) {
    FMode = TMode::Append;
    auto *C = dynamic_cast<TConstExpr *>(B->R);
    // Points into the tree, which has to outlive this statement.
    FConst = C ? &C->V : nullptr;
    // A constant or a plain variable can be read without side effects. This allows Append to skip
    // the careful order and to evaluate again when its first try does not fit.
    FPureRight = C || dynamic_cast<TVarExpr *>(B->R);
  }
}

TFlow TAssignStmt::Exec(TExec &E) {
  if (FMode == TMode::Unknown) [[unlikely]]
    Classify();
  if (FMode == TMode::IntVar) {
    qint64 X = 0;
    TValue V;
    // Classify has proved the target to be a TVarExpr, so the static cast holds and the variable
    // is written without a virtual call.
    if (R->EvalInt(E, X, V))
      SetInt(*static_cast<TVarExpr *>(L)->TVarExpr::Ref(E), WrapInt(L->Type, X));
    else
      L->Assign(E, Coerce(L->Type, V));
  } else if (FMode == TMode::Append)
    Append(E);
  else
    L->Assign(E, Coerce(L->Type, R->Eval(E)));
  return TFlow::Normal;
}

// S := S + X with S a text: the same steps as the general road (S read, X evaluated, the
// two joined, the result stored), but the join appends to the variable's own text when the
// variable still holds the text that was read, so that a loop of appends grows one buffer.
void TAssignStmt::Append(TExec &E) {
  auto *B = static_cast<TBinaryExpr *>(R);
  if (FPureRight) {
    // Reading the variable and X changes nothing: the variable's text grows directly.
    TValue *P = L->Ref(E);
    const TValue &X = FConst ? *FConst : Deref(*static_cast<TVarExpr *>(B->R)->Ref(E));
    // With any other kind, a number in a Variant for example, nothing has been changed yet and the
    // general steps below start over.
    if (P->Kind == TValue::vStr && X.Kind == TValue::vStr) {
      // In S := S + S the source is the buffer that grows, so the text is taken into a QString of
      // its own first.
      if (&X == P)
        P->S.append(QString(X.S));
      else
        P->S.append(X.S);
      return;
    }
  }
  // A QString copy shares its buffer with the variable, and A is taken before X is evaluated
  // because X may call a routine that changes the variable.
  TValue A = Deref(B->L->Eval(E));
  if (A.Kind != TValue::vStr) {
    L->Assign(E, Coerce(L->Type, B->WithLeft(E, A)));
    return;
  }
  const TValue X = Deref(B->R->Eval(E));
  if (X.Kind != TValue::vStr) {
    L->Assign(E, Coerce(L->Type, B->Apply(E, A, X)));
    return;
  }
  TValue *P = L->Ref(E);
  // The same buffer and length prove that X left the variable alone. A holds on to the buffer, so
  // it cannot have been freed and used for another text meanwhile.
  if (P->Kind == TValue::vStr && P->S.constData() == A.S.constData() && P->S.size() == A.S.size()) {
    A = TValue(); // the variable's text is its own again: it grows in place
    P->S.append(X.S);
    return;
  }
  // The variable was changed while X was evaluated, and the text read before counts: if S is 'a'
  // and X sets S to 'b' and returns 'c', the result is 'ac'.
  L->Assign(E, Coerce(L->Type, TValue(A.S + X.S)));
}

TFlow TExprStmt::Exec(TExec &E) {
  X->Eval(E);
  return TFlow::Normal;
}

TFlow TBlockStmt::Exec(TExec &E) {
  for (TStmt *S : List) {
    const TFlow F = E.ExecStmt(S);
    // Any other flow skips the rest of the block and is handed to the enclosing loop or routine.
    if (F != TFlow::Normal)
      return F;
  }
  return TFlow::Normal;
}

TFlow TIfStmt::Exec(TExec &E) {
  if (Cond->EvalBool(E))
    return Then ? E.ExecStmt(Then) : TFlow::Normal;
  return Else ? E.ExecStmt(Else) : TFlow::Normal;
}

TFlow TWhileStmt::Exec(TExec &E) {
  for (;;) {
    // Tested on every pass, so that even a loop with an empty body can be stopped.
    E.CheckStop();
    E.CurPos = Pos;
    if (!Cond->EvalBool(E))
      return TFlow::Normal;
    const TFlow F = Body ? E.ExecStmt(Body) : TFlow::Normal;
    // Break ends here and the outside sees a normal end, while Exit must travel on to the routine.
    // Every other flow starts the next pass.
    if (F == TFlow::Break)
      return TFlow::Normal;
    if (F == TFlow::Exit)
      return F;
  }
}

TFlow TRepeatStmt::Exec(TExec &E) {
  for (;;) {
    E.CheckStop();
    const TFlow F = E.ExecStmt(Body);
    if (F == TFlow::Break)
      return TFlow::Normal;
    if (F == TFlow::Exit)
      return F;
    // The body has moved the position, so an error in the condition would otherwise be reported at
    // its last statement.
    E.CurPos = Pos;
    if (Cond->EvalBool(E))
      return TFlow::Normal;
  }
}

TFlow TForStmt::Exec(TExec &E) {
  // Both bounds are evaluated once, before the first pass, so the body cannot change them later.
  const qint64 A = Ordinal(From->Eval(E));
  const qint64 B = Ordinal(To->Eval(E));
  TType *T = Var->Type;
  if (FIntVar < 0) [[unlikely]]
    FIntVar = dynamic_cast<TVarExpr *>(Var) && T && T->Kind == TK::Int ? 1 : 0;
  // J counts, not the script's variable: assigning to that variable in the body does not change
  // the number of passes. From 3 to 1 upwards runs no pass and leaves the variable untouched.
  for (qint64 J = A; Down ? J >= B : J <= B; Down ? --J : ++J) {
    E.CheckStop();
    if (FIntVar)
      SetInt(*static_cast<TVarExpr *>(Var)->TVarExpr::Ref(E), J);
    else
      Var->Assign(E, FromOrdinal(T, J));
    const TFlow F = Body ? E.ExecStmt(Body) : TFlow::Normal;
    if (F == TFlow::Break)
      return TFlow::Normal;
    if (F == TFlow::Exit)
      return F;
  }
  return TFlow::Normal;
}

TFlow TCaseStmt::Exec(TExec &E) {
  const TValue V = Deref(Sel->Eval(E));
  // The first branch that fits wins, and no later one is looked at. A range includes both ends;
  // texts are compared with the first value only.
  for (const TBranch &Br : Branches)
    for (const auto &R : Br.Ranges) {
      bool Hit;
      if (IsString)
        Hit = V.AsString() == R.first.AsString();
      else {
        const qint64 N = Ordinal(V);
        Hit = N >= Ordinal(R.first) && N <= Ordinal(R.second);
      }
      if (Hit)
        return Br.Body ? E.ExecStmt(Br.Body) : TFlow::Normal;
    }
  return Else ? E.ExecStmt(Else) : TFlow::Normal;
}

namespace {
// Keeps the exception on the Handling stack while its handler runs, so that a raise without an
// object finds it. Nested handlers stack up, and the destructor removes the entry even when the
// handler raises.
struct THandlingGuard {
  TExec &E;
  THandlingGuard(TExec &AE, std::shared_ptr<TScriptException> X) : E(AE) { E.Handling.push_back(std::move(X)); }
  ~THandlingGuard() { E.Handling.pop_back(); }
};
} // namespace

TFlow TTryExceptStmt::Exec(TExec &E) {
  TFrame *Frame = E.Cur;
  TRoutine *Routine = E.CurRoutine;
  try {
    return E.ExecStmt(Body);
  } catch (const TScriptRaise &X) {
    // The handler must run in the frame of this statement, or its variables would be looked up in
    // the wrong one.
    E.Cur = Frame;
    E.CurRoutine = Routine;
    for (const THandler &H : Handlers) {
      // A handler without a class takes everything. The first that fits is used, so a general
      // class placed before a special one hides it.
      if (H.C && !(H.C->IsA && H.C->IsA(X.Obj.get())))
        continue;
      if (H.Slot >= 0) {
        TValue V(static_cast<TObject *>(X.Obj.get()));
        // Shares ownership, so the exception object lives as long as the script's variable refers
        // to it, even after the handler has ended.
        V.P = X.Obj;
        *E.Slot(H.Level, H.Slot) = V;
      }
      THandlingGuard G(E, X.Obj);
      return H.Body ? E.ExecStmt(H.Body) : TFlow::Normal;
    }
    // Handlers are there but none fits and there is no else: the exception goes on outwards.
    // Without any handlers the block takes every exception, and Else holds its statements, if it
    // has any.
    if (!Handlers.empty() && !Else)
      throw;
    THandlingGuard G(E, X.Obj);
    return Else ? E.ExecStmt(Else) : TFlow::Normal;
  }
}

TFlow TTryFinallyStmt::Exec(TExec &E) {
  TFrame *Frame = E.Cur;
  TRoutine *Routine = E.CurRoutine;
  TFlow F;
  try {
    F = E.ExecStmt(Body);
  } catch (...) {
    // Catches everything, a stop of the script included, so the final part runs in that case too,
    // back in this statement's frame.
    E.Cur = Frame;
    E.CurRoutine = Routine;
    // The flow is ignored, so a Break or Exit in the final part does not cancel the exception. An
    // exception raised there replaces the first.
    E.ExecStmt(Final);
    throw;
  }
  const TFlow F2 = E.ExecStmt(Final);
  // A Break or Exit in the final part overrides the one from the body; otherwise the body's flow
  // goes on.
  return F2 != TFlow::Normal ? F2 : F;
}

TFlow TRaiseStmt::Exec(TExec &E) {
  if (!X) {
    if (E.Handling.empty())
      E.Raise(QStringLiteral("Exception"), QStringLiteral("Re-raising an exception only allowed in exception handler"));
    // Throws the same object again, so it keeps the routine and position of its first raise.
    throw TScriptRaise{E.Handling.back()};
  }
  const TValue V = Deref(X->Eval(E));
  auto *O = dynamic_cast<TScriptException *>(V.AsObject());
  if (!O)
    E.Raise(QStringLiteral("Exception"), QStringLiteral("Raise needs an exception object"));
  std::shared_ptr<TScriptException> P = std::static_pointer_cast<TScriptException>(V.P);
  // The value does not own the object it refers to, so there is no ownership to share. A new
  // exception takes over the class and the message.
  if (P.get() != O)
    P = std::make_shared<TScriptException>(O->FClass, O->Message);
  // The place recorded is that of the raise, not the one where the object was created.
  P->Routine = E.CurRoutine;
  P->Pos = Pos;
  throw TScriptRaise{P};
}

TFlow TWithStmt::Exec(TExec &E) {
  TValue *P = Target->Ref(E);
  *E.Slot(Level, Slot) = P ? TValue::Ref(P) : Deref(Target->Eval(E));
  return Body ? E.ExecStmt(Body) : TFlow::Normal;
}

} // namespace Script

/*
 * Holds the declarations a host makes, turns a script text plus those declarations into a program,
 * and runs it. The Add methods end in Declare, which fills one of two lists; Compile joins the
 * lists and hands them to CompileProgram, and Run, Call and CallEvent execute the resulting
 * FProgram. Script errors surface as C++ exceptions inside the run and are recorded in
 * FRuntimeError before they leave the engine in another form. FDepth counts the runs in progress
 * and keeps Compile from replacing a program in use, while the generation number ties a method
 * value to the one program it was taken from.
 */
#include "dklib/script/engine/ScriptEngine.h"

#include "dklib/script/engine/ScriptCompiler.h"
#include "dklib/script/engine/ScriptGraphics.h"
#include "dklib/script/engine/ScriptImports.h"
#include "dklib/script/engine/ScriptProgram.h"
#include "dklib/script/engine/ScriptWatch.h"
#include "platform/vcl/TypInfo.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSet>

namespace Script {

namespace {
// Compiles of every engine are numbered alike, so that a method value never matches a
// later program, not even one of another engine at the same address.
unsigned GGeneration = 0;

// The living engines: a method value of an engine that is gone is not called.
QSet<const TScriptEngine *> &LiveEngines() {
  // Built on first use, so an engine with static storage can register itself whatever the order of
  // static initialisation.
  static QSet<const TScriptEngine *> S;
  return S;
}
} // namespace

// ---- classes ----

TScriptClass &TScriptClass::Property(const QString &AName, const QString &ATypeName, TPropGetter AGet,
                                     TPropSetter ASet) {
  TProp P;
  P.Name = AName;
  P.TypeName = ATypeName;
  P.Get = std::move(AGet);
  P.Set = std::move(ASet);
  // A lookup that walks the Parent chain can return an ancestor's property, so each property
  // records the class that declared it.
  P.Owner = this;
  Props.push_back(std::move(P));
  return *this;
}

TScriptClass &TScriptClass::IndexedProperty(const QString &AName, const QString &AIndexType, const QString &ATypeName,
                                            TPropGetter AGet, TPropSetter ASet, bool ADefault) {
  TProp P;
  P.Name = AName;
  P.TypeName = ATypeName;
  P.IndexType = AIndexType;
  P.Get = std::move(AGet);
  P.Set = std::move(ASet);
  // Unlike Property, this fills IndexType. FindPropOf tests that field to skip indexed properties,
  // so it must not be empty here.
  P.Default = ADefault;
  P.Owner = this;
  Props.push_back(std::move(P));
  return *this;
}

TScriptClass &TScriptClass::Method(const QString &ADecl, THostProc AImpl) {
  Methods.push_back(TMethod{ADecl, std::move(AImpl), nullptr});
  return *this;
}

namespace {
// Takes the word after the first space and cuts it at the first character that is not a letter,
// digit or underscore: "function Add(const S: string): Integer;" gives "Add". A text without a
// space yields -1 for Sp, so the scan starts at the first character.
QString DeclName(const QString &ADecl) {
  // "function Name(" -> "Name"
  const QString D = ADecl.trimmed();
  const int Sp = static_cast<int>(D.indexOf(u' '));
  QString N = D.mid(Sp + 1).trimmed();
  int End = 0;
  while (End < N.size() && (N[End].isLetterOrNumber() || N[End] == u'_'))
    ++End;
  return N.left(End);
}
} // namespace

// Sets the implementation on each method of that name declared in this class itself, so overloads
// share it. Methods of the parent are not searched, and a name that is not found changes nothing.
TScriptClass &TScriptClass::Bind(const QString &AMethodName, THostProc AImpl) {
  for (TMethod &M : Methods)
    if (DeclName(M.Decl).compare(AMethodName, Qt::CaseInsensitive) == 0)
      M.Impl = AImpl;
  return *this;
}

TScriptClass &TScriptClass::MetaProperties(const QMetaObject *AMeta) {
  // Starting at propertyOffset leaves out the properties of the Qt base classes. Those are reached
  // through Parent when the base class is declared with its own meta-object.
  for (int J = AMeta->propertyOffset(); J < AMeta->propertyCount(); ++J) {
    const QMetaProperty MP = AMeta->property(J);
    QString Type;
    switch (MP.metaType().id()) {
    case QMetaType::Int: Type = QStringLiteral("Integer"); break;
    case QMetaType::LongLong: Type = QStringLiteral("Int64"); break;
    case QMetaType::Bool: Type = QStringLiteral("Boolean"); break;
    case QMetaType::Double: Type = QStringLiteral("Double"); break;
    case QMetaType::QString: Type = QStringLiteral("string"); break;
    case QMetaType::QVariant: Type = QStringLiteral("Variant"); break;
    default: continue;
    }
    const QString N = QString::fromLatin1(MP.name());
    TPropSetter Set;
    // The setter stays empty for a property that cannot be written, which is how SetProperty
    // recognises it as read-only. The lambda keeps the name rather than the QMetaProperty, and the
    // access goes by name.
    if (MP.isWritable())
      Set = [N](TObject *O, const TValue *, const TValue &V) { SetPropValueOf(O, N, V.ToVariant()); };
    Property(N, Type, [N](TObject *O, const TValue *) { return TValue::FromVariant(GetPropValueOf(O, N)); },
             std::move(Set));
  }
  return *this;
}

namespace {
// Maps a Qt type id to the script's type name. An empty result means the type cannot be offered to
// scripts; void gives that too, so MetaMethods must test for void before it calls this. The set of
// types matches the switch in MetaProperties.
QString ScriptTypeOf(int AId) {
  switch (AId) {
  case QMetaType::Int: return QStringLiteral("Integer");
  case QMetaType::LongLong: return QStringLiteral("Int64");
  case QMetaType::Bool: return QStringLiteral("Boolean");
  case QMetaType::Double: return QStringLiteral("Double");
  case QMetaType::QString: return QStringLiteral("string");
  case QMetaType::QVariant: return QStringLiteral("Variant");
  default: return QString();
  }
}
} // namespace

// Builds a Pascal declaration for each suitable Qt method and registers it through Method, with an
// implementation that converts the arguments and invokes the QMetaMethod. For instance int Add(int
// A, QString) with an unnamed second parameter becomes "function Add(A: Integer; A1: string):
// Integer;". A method with a result or parameter outside ScriptTypeOf is skipped as a whole.
TScriptClass &TScriptClass::MetaMethods(const QMetaObject *AMeta) {
  for (int J = AMeta->methodOffset(); J < AMeta->methodCount(); ++J) {
    const QMetaMethod MM = AMeta->method(J);
    // Signals, slots and constructors have other method types and drop out here. The limit of ten
    // parameters is that of the argument array G and of the invoke call below.
    if (MM.methodType() != QMetaMethod::Method || MM.access() != QMetaMethod::Public || MM.parameterCount() > 10)
      continue;
    const bool IsFunction = MM.returnType() != QMetaType::Void;
    const QString Result = IsFunction ? ScriptTypeOf(MM.returnType()) : QString();
    if (IsFunction && Result.isEmpty())
      continue;
    QStringList Params;
    bool Ok = true;
    const QList<QByteArray> Names = MM.parameterNames();
    for (int K = 0; K < MM.parameterCount() && Ok; ++K) {
      const QString T = ScriptTypeOf(MM.parameterType(K));
      Ok = !T.isEmpty();
      const QString N = K < Names.size() && !Names[K].isEmpty() ? QString::fromLatin1(Names[K]) : QStringLiteral("A%1").arg(K);
      Params << QStringLiteral("%1: %2").arg(N, T);
    }
    if (!Ok)
      continue;
    const QString Decl = QStringLiteral("%1 %2%3%4;")
                             .arg(IsFunction ? QStringLiteral("function") : QStringLiteral("procedure"),
                                  QString::fromLatin1(MM.name()),
                                  Params.isEmpty() ? QString() : QStringLiteral("(%1)").arg(Params.join(QStringLiteral("; "))),
                                  IsFunction ? QStringLiteral(": ") + Result : QString());
    Method(Decl, [MM](TScriptArgs &A) {
      // Self is a TObject, which need not be a QObject, so the cast is checked at each call. It
      // gives null for a nil Self as well, and both cases raise.
      QObject *O = dynamic_cast<QObject *>(A.Self);
      if (!O)
        throw Exception(QStringLiteral("%1 needs an object").arg(QString::fromLatin1(MM.name())));
      // The arguments in the types the method takes, and room for its result.
      std::vector<QVariant> Args;
      Args.reserve(10); // no reallocation: G points into it
      std::vector<QByteArray> TypeNames;
      TypeNames.reserve(10);
      QGenericArgument G[10];
      for (int K = 0; K < MM.parameterCount(); ++K) {
        TypeNames.push_back(MM.parameterTypeName(K));
        Args.push_back(A[static_cast<size_t>(K)].ToVariant());
        const QMetaType T(MM.parameterType(K));
        // Qt's invoke does not convert arguments, so each one must already have the exact
        // parameter type: a variant holding "12" is turned into the int 12 for an int parameter. A
        // QVariant parameter takes the value as it is. The message counts arguments from 1.
        if (T.id() != QMetaType::QVariant && !Args.back().convert(T))
          throw EConvertError(QStringLiteral("Invalid argument %1 of %2").arg(K + 1).arg(QString::fromLatin1(MM.name())));
        // For a QVariant parameter Qt expects the address of the variant itself; for the other
        // types it expects the address of the value stored inside it. Mixing the two up would make
        // the method read the wrong object.
        G[K] = QGenericArgument(TypeNames.back().constData(),
                                T.id() == QMetaType::QVariant ? static_cast<const void *>(&Args.back()) : Args.back().constData());
      }
      QVariant Ret;
      if (MM.returnType() != QMetaType::Void)
        Ret = QVariant(QMetaType(MM.returnType()));
      const QGenericReturnArgument R =
          MM.returnType() == QMetaType::Void
              ? QGenericReturnArgument()
              : QGenericReturnArgument(MM.typeName(), MM.returnType() == QMetaType::QVariant ? static_cast<void *>(&Ret) : Ret.data());
      if (!MM.invoke(O, Qt::DirectConnection, R, G[0], G[1], G[2], G[3], G[4], G[5], G[6], G[7], G[8], G[9]))
        throw Exception(QStringLiteral("%1 could not be called").arg(QString::fromLatin1(MM.name())));
      return TValue::FromVariant(Ret);
    });
  }
  return *this;
}

bool TScriptClass::InheritsFrom(const TScriptClass *AClass) const {
  // The walk starts with the class itself, so a class inherits from itself. A null AClass gives
  // false, as the loop ends before C becomes null.
  for (const TScriptClass *C = this; C; C = C->Parent)
    if (C == AClass)
      return true;
  return false;
}

QString TScriptMessage::FullText() const {
  // Indexed by the value of TMessageKind, so the order must follow that enum. Text is inserted
  // last because a chained arg would otherwise replace a "%1" that occurs inside the message.
  static const char *const Kinds[] = {"Error", "Warning", "Hint"};
  return QStringLiteral("[%1] (%2:%3): %4").arg(QLatin1String(Kinds[static_cast<int>(Kind)])).arg(Row).arg(Col).arg(Text);
}

// ---- the engine ----

TScriptEngine::TScriptEngine(bool AStandardImports) {
  LiveEngines().insert(this);
  // The core comes before the standard imports because AddClass looks up a parent at once; a class
  // descending from TObject or Exception has to find it already declared.
  DeclareCore();
  if (AStandardImports)
    RegisterStandardImports(*this);
}

TScriptEngine::~TScriptEngine() { LiveEngines().remove(this); }

// Declarations made while OnCompImport runs go to the list that the next Compile clears; the
// others stay for every later compile.
void TScriptEngine::Declare(TDecl ADecl) {
  (FInCompImport ? FCompileDecls : FDecls).push_back(std::move(ADecl));
}

void TScriptEngine::AddType(const QString &AName, const QString &ATypeText) {
  Declare(TDecl{TDecl::dType, AName, ATypeText, {}, nullptr, {}, nullptr});
}

void TScriptEngine::AddConstant(const QString &AName, const QString &ATypeName, const TValue &AValue) {
  Declare(TDecl{TDecl::dConst, AName, ATypeName, AValue, nullptr, {}, nullptr});
}

void TScriptEngine::AddVariable(const QString &AName, const QString &ATypeName, const TValue &AValue) {
  Declare(TDecl{TDecl::dVar, AName, ATypeName, AValue, nullptr, {}, nullptr});
}

void TScriptEngine::AddHostVariable(const QString &AName, const QString &ATypeName, void *AData) {
  Declare(TDecl{TDecl::dHostVar, AName, ATypeName, {}, AData, {}, nullptr});
}

void TScriptEngine::AddRoutine(const QString &ADecl, THostProc AImpl) {
  // The bare name is kept for BindRoutine to search by, and the full declaration goes into Text.
  Declare(TDecl{TDecl::dRoutine, DeclName(ADecl), ADecl, {}, nullptr, std::move(AImpl), nullptr});
}

TScriptClass &TScriptEngine::AddClass(const QString &AName, const QString &AParent,
                                      std::function<bool(TObject *)> AIsA) {
  // The parent must have been declared earlier: a name that FindClass does not know leaves the
  // class without a parent. The object is held by pointer, so the returned reference stays valid
  // while FClasses grows.
  FClasses.push_back(std::make_unique<TScriptClass>(AName, AParent.isEmpty() ? nullptr : FindClass(AParent),
                                                    std::move(AIsA)));
  TScriptClass *C = FClasses.back().get();
  Declare(TDecl{TDecl::dClass, AName, QString(), {}, nullptr, {}, C});
  return *C;
}

TScriptClass *TScriptEngine::FindClass(const QString &AName) const {
  // Searched from the newest to the oldest. A class declared in OnCompImport is added again at
  // each compile while the earlier ones stay in FClasses, and this order makes the latest one win.
  for (auto It = FClasses.rbegin(); It != FClasses.rend(); ++It)
    if ((*It)->Name.compare(AName, Qt::CaseInsensitive) == 0)
      return It->get();
  return nullptr;
}

bool TScriptEngine::KnowsType(const QString &AName) const {
  if (IsBuiltinTypeName(AName))
    return true;
  for (const auto *L : {&FDecls, &FCompileDecls})
    for (const TDecl &D : *L)
      if ((D.Kind == TDecl::dType || D.Kind == TDecl::dClass) && D.Name.compare(AName.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
  return false;
}

// Script exceptions share the one C++ type TScriptException and carry their class as a name, so
// the test cannot be a plain dynamic_cast. It starts from the object's own class and compares
// names up the Parent chain: an EDivByZero passes EIntError, EExternal and Exception, so a handler
// for any of these accepts it.
void TScriptEngine::AddExceptionClass(const QString &AName, const QString &AParent) {
  AddClass(AName, AParent, [this, AName](TObject *O) {
    auto *X = dynamic_cast<TScriptException *>(O);
    if (!X)
      return false;
    for (const TScriptClass *C = FindClass(X->FClass); C; C = C->Parent)
      if (C->Name.compare(AName, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  });
}

void TScriptEngine::DeclareCore() {
  // This IsA accepts every object, which makes TObject the class ClassOf falls back to when
  // nothing more derived fits.
  AddClass(QStringLiteral("TObject"), QString(), [](TObject *) { return true; })
      .Method(QStringLiteral("procedure Free;"),
              [](TScriptArgs &A) {
                // An exception object belongs to the engine, a view of a holder's font (and
                // the like) to the value that holds it.
                if (!dynamic_cast<TScriptException *>(A.Self) && !dynamic_cast<TScriptHeld *>(A.Self))
                  delete A.Self;
                return TValue();
              })
      .Method(QStringLiteral("function ClassName: string;"),
              [](TScriptArgs &A) { return TValue(A.Self ? A.Self->ClassName() : QString()); });
  AddExceptionClass(QStringLiteral("Exception"), QStringLiteral("TObject"));
  TScriptClass *E = FindClass(QStringLiteral("Exception"));
  E->Method(QStringLiteral("constructor Create(const Msg: string);"),
            [](TScriptArgs &A) {
              // The name comes from the class the constructor was called on, so the one Create
              // declared for Exception also serves its descendants.
              auto X = std::make_shared<TScriptException>(A.Class ? A.Class->Name : QStringLiteral("Exception"),
                                                          A[0].AsString());
              TValue V(static_cast<TObject *>(X.get()));
              // Hands ownership to the value. The TObject pointer alone would dangle as soon as X
              // goes out of scope at the end of this function.
              V.P = X;
              return V;
            })
      .Property(
          QStringLiteral("Message"), QStringLiteral("string"),
          [](TObject *O, const TValue *) {
            auto *X = dynamic_cast<TScriptException *>(O);
            return TValue(X ? X->Message : QString());
          },
          [](TObject *O, const TValue *, const TValue &V) {
            if (auto *X = dynamic_cast<TScriptException *>(O))
              X->Message = V.AsString();
          });
  // Pairs of class and parent. A parent must stand before its children, for example EExternal
  // before EIntError and that before EDivByZero, since AddClass resolves it immediately.
  static const char *const Classes[][2] = {
      {"EAbort", "Exception"},         {"EConvertError", "Exception"},  {"EDatabaseError", "Exception"},
      {"EListError", "Exception"},     {"EInOutError", "Exception"},    {"EInvalidOperation", "Exception"},
      {"EPropertyError", "Exception"}, {"EExternal", "Exception"},      {"EMathError", "EExternal"},
      {"EIntError", "EExternal"},      {"EDivByZero", "EIntError"},     {"ERangeError", "EIntError"},
      {"EZeroDivide", "EMathError"},   {"EInvalidOp", "EMathError"},    {"EAccessViolation", "EExternal"},
      {"EInvalidCast", "Exception"},   {"EVariantError", "Exception"},  {"EStackOverflow", "EExternal"},
      {"EScriptError", "Exception"}};
  for (const auto &C : Classes)
    AddExceptionClass(QLatin1String(C[0]), QLatin1String(C[1]));
}

// Updates the stored declarations, so that later compiles use the new implementation, and also the
// program already compiled. The second part is what makes a binding from OnExecImport take effect
// in the run about to start.
void TScriptEngine::BindRoutine(const QString &AName, THostProc AImpl) {
  for (auto *L : {&FDecls, &FCompileDecls})
    for (TDecl &D : *L)
      if (D.Kind == TDecl::dRoutine && D.Name.compare(AName, Qt::CaseInsensitive) == 0)
        D.Impl = AImpl;
  if (FProgram)
    if (TRoutine *R = FProgram->HostRoutines.value(AName.toUpper()))
      *R->Host = AImpl;
}

bool TScriptEngine::Compile(const QString &AText) {
  // Nodes and routines of FProgram are in use further up the call stack, for example when a host
  // routine called by the script asks for a compile. The refusal replaces the messages but leaves
  // the program and its generation untouched.
  if (FDepth > 0) {
    // The running program must stay as it is until its run ends.
    TScriptMessage M;
    M.Text = QStringLiteral("A script cannot be compiled while it runs");
    FMessages.assign(1, M);
    return false;
  }
  FMessages.clear();
  FRuntimeError = TRuntimeError();
  FCompileDecls.clear();
  FText = AText;
  // The new number makes method values of the previous program stale before that program is
  // destroyed in the next step; CallEvent compares it before touching their routine.
  FGeneration = ++GGeneration;
  FProgram = std::make_unique<TProgram>();
  if (OnCompImport) {
    FInCompImport = true;
    try {
      OnCompImport(*this);
    } catch (...) {
      // Without this reset, declarations made after a failed import would land in the list for one
      // compile and be lost at the next one.
      FInCompImport = false;
      throw;
    }
    FInCompImport = false;
  }
  // The lasting declarations come first, so those of this compile follow the ones they may build
  // on. The joined list is a copy, and FDecls itself does not grow.
  std::vector<TDecl> All = FDecls;
  All.insert(All.end(), FCompileDecls.begin(), FCompileDecls.end());
  return CompileProgram(*this, All, AText, *FProgram, FMessages);
}

std::vector<TScriptMessage> TScriptEngine::Errors() const {
  std::vector<TScriptMessage> R;
  for (const TScriptMessage &M : FMessages)
    if (M.Kind == TMessageKind::Error)
      R.push_back(M);
  return R;
}

bool TScriptEngine::Compiled() const { return FProgram && FProgram->Ok; }

QString TScriptEngine::ProgramName() const { return FProgram ? FProgram->Name : QString(); }

void TScriptEngine::FillError(const TScriptRaise &X) {
  FillRuntimeError(X.Obj->FClass, X.Obj->Message, X.Obj->Routine, X.Obj->Pos);
}

// A stop has no exception class. The empty name also keeps Aborted false, so CallEvent reports a
// stop while it drops an Abort.
void TScriptEngine::FillStop(const TScriptStop &X) { FillRuntimeError(QString(), StoppedText(), X.Routine, X.Pos); }

void TScriptEngine::FillRuntimeError(const QString &AClass, const QString &AText, const TRoutine *ARoutine, int APos) {
  FRuntimeError = TRuntimeError();
  FRuntimeError.Failed = true;
  FRuntimeError.ClassName = AClass;
  // Compares the exact name, so a class descending from EAbort counts as an ordinary error.
  FRuntimeError.Aborted = AClass == u"EAbort";
  FRuntimeError.Text = AText;
  FRuntimeError.Routine = ARoutine ? ARoutine->Index : 0;
  FRuntimeError.RoutineName = ARoutine ? ARoutine->Name : QString();
  FRuntimeError.Pos = std::max(0, APos);
  // Row and column count from 1 and are found by scanning the compiled text up to Pos. With the
  // text "a", a line feed and "bc", Pos 3 gives row 2, column 2. A Pos past the end stops at the
  // end of the text.
  int Row = 1, Col = 1;
  for (int J = 0; J < FRuntimeError.Pos && J < FText.size(); ++J) {
    if (FText[J] == u'\n') {
      ++Row;
      Col = 1;
    } else {
      ++Col;
    }
  }
  FRuntimeError.Row = Row;
  FRuntimeError.Col = Col;
}

bool TScriptEngine::Run() {
  FRuntimeError = TRuntimeError();
  if (!Compiled()) {
    FRuntimeError.Failed = true;
    FRuntimeError.Text = QStringLiteral("The script is not compiled");
    return false;
  }
  // Discards a stop request left from before this run, which would otherwise end it at once.
  ClearStop();
  const TRunScope Scope;
  // Called before the globals are set, because their initialisers are evaluated below and may call
  // routines bound here. For the same reason a global assigned inside this hook is overwritten.
  if (OnExecImport)
    OnExecImport(*this);
  TProgram &P = *FProgram;
  // Each run starts afresh: first the globals listed here get the default of their type, then the
  // initialisers run in order. An initialiser that reads a global set later therefore sees a
  // default and not a value from the previous run.
  for (const auto &G : P.GlobalTypes)
    P.Globals[static_cast<size_t>(G.first)] = DefaultValue(G.second);
  TExec E;
  E.Engine = this;
  E.Prog = &P;
  E.CurRoutine = P.MainRoutine;
  ++FDepth;
  // The destructor lowers the depth on every way out, including exceptions not caught below. A
  // count left too high would make Compile refuse from then on.
  struct TDec {
    int &D;
    ~TDec() { --D; }
  } Dec{FDepth};
  try {
    for (const auto &Init : P.GlobalInits) {
      E.CurPos = Init.second->Pos;
      // GlobalTypes is indexed by slot here and in SetVariable, so its entries must stand in slot
      // order.
      P.Globals[static_cast<size_t>(Init.first)] =
          Coerce(P.GlobalTypes[static_cast<size_t>(Init.first)].second, Init.second->Eval(E));
    }
    E.ExecStmt(P.Main);
  } catch (const TScriptRaise &X) {
    FillError(X);
    return false;
  } catch (const TScriptStop &X) {
    FillStop(X);
    return false;
  }
  return true;
}

bool TScriptEngine::HasRoutine(const QString &AName) const {
  return FProgram && FProgram->ScriptRoutines.contains(AName.toUpper());
}

TValue TScriptEngine::GetMethod(const QString &AName) const {
  if (!Compiled())
    return TValue();
  TRoutine *R = FProgram->ScriptRoutines.value(AName.toUpper());
  if (!R)
    return TValue();
  // The value holds raw pointers to the engine and the routine and owns neither. The generation is
  // stored with them so that CallEvent can tell whether the routine still exists.
  return TValue::Method(TMethodValue{const_cast<TScriptEngine *>(this), R, FGeneration});
}

// Prepares the arguments and runs one routine; Call and CallEvent share it and handle the
// exceptions it lets through. AArgs is changed in place: its items are coerced to the parameter
// types, and var parameters write back into them.
TValue TScriptEngine::Invoke(TRoutine *R, std::vector<TValue> &AArgs) {
  // Grows the list for missing arguments and must come before the pointers are taken, since a
  // reallocation would invalidate them. Surplus arguments stay in AArgs but are not passed on.
  AArgs.resize(std::max(AArgs.size(), R->Params.size()));
  std::vector<TValue *> Ptrs;
  for (size_t J = 0; J < R->Params.size(); ++J) {
    const TParam &Pm = R->Params[J];
    // An Empty value counts as not given. For parameters A and B with B defaulting to 5, a call
    // with {1} is extended by an Empty item, which then becomes 5.
    if (AArgs[J].IsEmpty() && Pm.HasDefault)
      AArgs[J] = Pm.Default;
    else if (Pm.Type)
      AArgs[J] = Coerce(Pm.Type, AArgs[J]);
    Ptrs.push_back(&AArgs[J]);
  }
  TExec E;
  E.Engine = this;
  E.Prog = FProgram.get();
  E.CurRoutine = FProgram->MainRoutine;
  const TRunScope Scope;
  // Only the outermost call clears the stop request. An event fired from within a running script
  // must not erase a stop meant for that script.
  if (FDepth++ == 0)
    ClearStop();
  struct TDec {
    int &D;
    ~TDec() { --D; }
  } Dec{FDepth};
  return E.Invoke(R, Ptrs, nullptr, nullptr);
}

TValue TScriptEngine::Call(const QString &AName, const std::vector<TValue> &AArgs) {
  TRoutine *R = Compiled() ? FProgram->ScriptRoutines.value(AName.toUpper()) : nullptr;
  if (!R)
    throw EScriptError(QStringLiteral("Unknown script routine '%1'").arg(AName));
  // Works on a copy, so the caller does not get the values of var parameters back; CallEvent is
  // the way to receive them.
  std::vector<TValue> Args = AArgs;
  try {
    return Invoke(R, Args);
  } catch (const TScriptRaise &X) {
    FillError(X);
    // An Abort leaves as EAbort, so the host can tell it from an error that needs a message.
    if (FRuntimeError.Aborted)
      throw EAbort(FRuntimeError.Text);
    throw EScriptError(FRuntimeError.Text);
  } catch (const TScriptStop &X) {
    FillStop(X);
    throw EScriptError(FRuntimeError.Text);
  }
}

TValue TScriptEngine::CallEvent(const TValue &AMethod, std::vector<TValue> &AArgs) {
  if (AMethod.Kind != TValue::vMethod)
    return TValue();
  const TMethodValue &M = AMethod.MethodOf();
  // The order of the checks matters: the engine's address must be known to be alive before its
  // generation is read, and the generation must match before the routine pointer is used. An
  // outdated handler then does nothing and returns Empty.
  if (!LiveEngines().contains(M.Engine))
    return TValue();
  TScriptEngine *E = M.Engine;
  if (M.Generation != E->FGeneration || !E->Compiled())
    return TValue();
  // The hook's text: the class of the sender (or the program), the routine, the error.
  const auto Tell = [&] {
    QString Cls = E->ProgramName();
    if (!AArgs.empty() && AArgs.front().Kind == TValue::vObj && AArgs.front().O)
      Cls = AArgs.front().O->ClassName();
    // The three texts are inserted in one arg call, so a percent sign in the error text is left
    // alone. A sender of class TForm and a routine Show give "TForm.Show: " and the message.
    if (E->OnException)
      E->OnException(QStringLiteral("%1.%2: %3").arg(Cls, M.Routine->Name, E->FRuntimeError.Text));
  };
  try {
    return E->Invoke(M.Routine, AArgs);
  } catch (const TScriptRaise &X) {
    E->FillError(X);
    // Tested before FromHost, so an EAbort raised by a host routine is dropped as well.
    if (E->FRuntimeError.Aborted)
      return TValue();
    // An error of program code is the program's: it goes on as an exception of its own.
    if (X.Obj->FromHost)
      throw Exception(QStringLiteral("Script Hatası :\r\n") + E->FRuntimeError.Text);
    Tell();
  } catch (const TScriptStop &X) {
    // Stopped ("Durdur", the host, the end of the program): told as an error of the run.
    E->FillStop(X);
    Tell();
  }
  return TValue();
}

std::function<void(TObject *)> TScriptEngine::NotifyEvent(const TValue &AMethod) {
  // An empty function lets the host see that no handler is set, where a function doing nothing
  // would look like one.
  if (AMethod.Kind != TValue::vMethod)
    return {};
  // The method value is captured by copy and checked at each call, so the handler may outlive the
  // program or the engine and then has no effect.
  return [AMethod](TObject *ASender) {
    std::vector<TValue> Args{TValue(ASender)};
    CallEvent(AMethod, Args);
  };
}

std::vector<TScriptSymbol> TScriptEngine::Symbols() const { return FProgram ? FProgram->Symbols : std::vector<TScriptSymbol>(); }

TScriptClass *TScriptEngine::ClassOf(TObject *AObject) const {
  if (!AObject)
    return nullptr;
  TScriptClass *Best = nullptr;
  int BestDepth = -1;
  for (const auto &C : FClasses) {
    if (!C->IsA || !C->IsA(AObject))
      continue;
    int D = 0;
    // The depth is the number of ancestors, and the deepest class that accepts the object wins. An
    // EDivByZero object fits TObject (0), Exception (1), EExternal (2), EIntError (3) and
    // EDivByZero (4), so the last is chosen.
    for (const TScriptClass *X = C->Parent; X; X = X->Parent)
      ++D;
    // Among classes of the same depth the one named like the object wins.
    if (D > BestDepth || (D == BestDepth && C->Name.compare(AObject->ClassName(), Qt::CaseInsensitive) == 0)) {
      Best = C.get();
      BestDepth = D;
    }
  }
  return Best;
}

namespace {
// The nearest class wins, so a redeclared property hides the ancestor's, even if the redeclared
// one lacks the getter or setter asked for. Indexed properties are passed over because the callers
// have no index to give.
const TScriptClass::TProp *FindPropOf(const TScriptClass *C, const QString &AName) {
  for (; C; C = C->Parent)
    for (const auto &P : C->Props)
      if (P.IndexType.isEmpty() && P.Name.compare(AName, Qt::CaseInsensitive) == 0)
        return &P;
  return nullptr;
}
} // namespace

bool TScriptEngine::GetProperty(TObject *AObject, const QString &AName, TValue &AValue) const {
  // A null object has no class, so the lookup finds nothing and the result is false. AValue is
  // left unchanged whenever false is returned.
  const TScriptClass::TProp *P = FindPropOf(ClassOf(AObject), AName);
  if (!P || !P->Get)
    return false;
  AValue = P->Get(AObject, nullptr);
  return true;
}

bool TScriptEngine::SetProperty(TObject *AObject, const QString &AName, const TValue &AValue) const {
  const TScriptClass::TProp *P = FindPropOf(ClassOf(AObject), AName);
  if (!P || !P->Set)
    return false;
  P->Set(AObject, nullptr, AValue);
  return true;
}

TValue TScriptEngine::GetVariable(const QString &AName) const {
  if (!FProgram)
    return TValue();
  const auto It = FProgram->GlobalByName.constFind(AName.toUpper());
  if (It == FProgram->GlobalByName.constEnd())
    return TValue();
  return FProgram->Globals[static_cast<size_t>(*It)];
}

void TScriptEngine::SetVariable(const QString &AName, const TValue &AValue) {
  if (!FProgram)
    return;
  const auto It = FProgram->GlobalByName.constFind(AName.toUpper());
  if (It == FProgram->GlobalByName.constEnd())
    return;
  const size_t S = static_cast<size_t>(*It);
  // Coerced to the declared type, as the initialisers are in Run. Run sets the globals anew, so a
  // value meant for the routines has to be assigned after it.
  FProgram->Globals[S] = Coerce(FProgram->GlobalTypes[S].second, AValue);
}

} // namespace Script

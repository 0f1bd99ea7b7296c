/*
 * Reads, writes and calls members of live objects by name, and evaluates short call expressions
 * given as text. Lookups ask the class tables of the current script engine first and the object's
 * Qt meta-object second; Evaluate repeats them step by step along a dotted path. Accessors and
 * integer handles enter static tables when constructed, so a pointer or number coming back from a
 * script is checked there before use, and using it frees it. The current engine is shared state,
 * to be withdrawn before that engine is destroyed.
 */
#include "dklib/script/host/DkPsHelperU.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Contnrs.h"
#include "platform/vcl/TypInfo.h"

#include <QMetaMethod>
#include <QHash>
#include <QSet>

#include <memory>

using Script::TScriptArgs;
using Script::TScriptClass;
using Script::TScriptEngine;
using Script::TValue;

namespace DkPsHelper {

namespace {

// Borrowed, not owned; null means that the shared engine serves. An engine set here has to be
// released before its destruction, or the next lookup follows a dangling pointer.
TScriptEngine *GEngine = nullptr;

// "function Name(A, B: string; C: Integer): T;" -> "Name"
QString DeclName(const QString &ADecl) {
  const QString D = ADecl.trimmed();
  // Without a space indexOf gives -1, so mid(0) keeps the whole text and a bare "Name;" still
  // yields "Name".
  QString N = D.mid(D.indexOf(u' ') + 1).trimmed();
  int End = 0;
  while (End < N.size() && (N[End].isLetterOrNumber() || N[End] == u'_'))
    ++End;
  return N.left(End);
}

// The number of parameters of a declaration.
int DeclParamCount(const QString &ADecl) {
  // Splits the parameter list at semicolons and counts the names of each group: "(A, B: string; C:
  // Integer)" gives 2 + 1 = 3. A declaration without parentheses has 0.
  const int Open = static_cast<int>(ADecl.indexOf(u'('));
  const int Close = static_cast<int>(ADecl.lastIndexOf(u')'));
  if (Open < 0 || Close < Open)
    return 0;
  int N = 0;
  for (const QString &Group : ADecl.mid(Open + 1, Close - Open - 1).split(u';')) {
    // Only the part before the colon is counted, and the single empty group that "()" leaves adds
    // nothing.
    const QString Names = Group.section(u':', 0, 0).trimmed();
    if (!Names.isEmpty())
      N += static_cast<int>(Names.split(u',').size());
  }
  return N;
}

// Goes from the object's own class up to its ancestors, so a redeclared property hides the
// inherited one. Indexed properties are passed over, because the callers have no index to hand in.
// The result points into the engine's class tables.
const TScriptClass::TProp *FindProp(TObject *O, const QString &AName) {
  for (const TScriptClass *C = ReflectionEngine().ClassOf(O); C; C = C->Parent)
    for (const TScriptClass::TProp &P : C->Props)
      if (P.IndexType.isEmpty() && P.Name.compare(AName, Qt::CaseInsensitive) == 0)
        return &P;
  return nullptr;
}

// AParams is set only on a match. Constructors and methods without an implementation are skipped,
// and among methods of equal name the first one found decides, whatever its parameter count.
const TScriptClass::TMethod *FindScriptMethod(TObject *O, const QString &AName, int &AParams) {
  for (const TScriptClass *C = ReflectionEngine().ClassOf(O); C; C = C->Parent)
    for (const TScriptClass::TMethod &M : C->Methods)
      if (M.Impl && !M.Decl.trimmed().startsWith(QLatin1String("constructor"), Qt::CaseInsensitive) &&
          DeclName(M.Decl).compare(AName, Qt::CaseInsensitive) == 0) {
        AParams = DeclParamCount(M.Decl);
        return &M;
      }
  return nullptr;
}

// The argument count must match exactly; types play no part in the choice. Qt numbers inherited
// methods first, so a base class's match is found before a derived one. Signals and non-public
// methods do not qualify.
QMetaMethod FindMetaMethod(QObject *Q, const QString &AName, int AArgCount) {
  if (!Q)
    return {};
  const QMetaObject *Meta = Q->metaObject();
  for (int J = 0; J < Meta->methodCount(); ++J) {
    const QMetaMethod MM = Meta->method(J);
    if ((MM.methodType() == QMetaMethod::Method || MM.methodType() == QMetaMethod::Slot) &&
        MM.access() == QMetaMethod::Public && MM.parameterCount() == AArgCount &&
        QString::fromLatin1(MM.name()).compare(AName, Qt::CaseInsensitive) == 0)
      return MM;
  }
  return {};
}

// Calls a Qt method with the arguments converted to its parameter types.
TValue InvokeMeta(QObject *Q, const QMetaMethod &MM, const std::vector<TValue> &AArgs) {
  // The QGenericArgument entries keep raw pointers into these two vectors. Reserving ten places up
  // front prevents a reallocation that would leave the earlier pointers dangling.
  std::vector<QVariant> Args;
  Args.reserve(10);
  std::vector<QByteArray> TypeNames;
  TypeNames.reserve(10);
  QGenericArgument G[10];
  // Ten is the most that QMetaMethod::invoke accepts. AArgs needs at least parameterCount() items,
  // which the lookup by exact count in CallMethod provides.
  for (int K = 0; K < MM.parameterCount() && K < 10; ++K) {
    TypeNames.push_back(MM.parameterTypeName(K));
    Args.push_back(AArgs[static_cast<size_t>(K)].ToVariant());
    const QMetaType T(MM.parameterType(K));
    // A QVariant parameter takes any value as it is; other values are converted in place. A failed
    // conversion names the argument counted from 1.
    if (T.id() != QMetaType::QVariant && !Args.back().convert(T))
      throw EConvertError(QStringLiteral("Invalid argument %1 of %2").arg(K + 1).arg(QString::fromLatin1(MM.name())));
    // Qt expects the address of a value of the parameter's type: for a QVariant parameter that is
    // the variant itself, otherwise the data inside it.
    G[K] = QGenericArgument(TypeNames.back().constData(),
                            T.id() == QMetaType::QVariant ? static_cast<const void *>(&Args.back()) : Args.back().constData());
  }
  QVariant Ret;
  // Gives Ret storage of the return type for the call to write into. For a void method it stays
  // invalid.
  if (MM.returnType() != QMetaType::Void)
    Ret = QVariant(QMetaType(MM.returnType()));
  const QByteArray RetName = MM.typeName();
  const QGenericReturnArgument R =
      MM.returnType() == QMetaType::Void
          ? QGenericReturnArgument()
          : QGenericReturnArgument(RetName.constData(), MM.returnType() == QMetaType::QVariant ? static_cast<void *>(&Ret) : Ret.data());
  // A direct call runs in the current thread and has filled Ret by the time invoke returns; a
  // queued one could not deliver a result.
  if (!MM.invoke(Q, Qt::DirectConnection, R, G[0], G[1], G[2], G[3], G[4], G[5], G[6], G[7], G[8], G[9]))
    throw Exception(QStringLiteral("%1 could not be called").arg(QString::fromLatin1(MM.name())));
  return TValue::FromVariant(Ret);
}

// Both tests must hold. The cast makes the later static_cast to TList valid and rejects null; the
// name test lets "TObjectList" through, as its upper-case form contains "TLIST", but not a TList
// descendant named without it.
bool IsList(TObject *O) {
  return dynamic_cast<TList *>(O) && (O->ClassName() == QLatin1String("TList") || O->ClassName().toUpper().contains(QLatin1String("TLIST")));
}

} // namespace

TScriptEngine &ReflectionEngine() {
  if (GEngine)
    return *GEngine;
  // Built on the first request made while no engine is set, then kept until the program ends.
  static std::unique_ptr<TScriptEngine> Shared = std::make_unique<TScriptEngine>(true);
  return *Shared;
}

void SetReflectionEngine(TScriptEngine *AEngine) { GEngine = AEngine; }

void ReleaseReflectionEngine(TScriptEngine *AEngine) {
  // Compares first, so an engine that goes away after another has taken its place does not unset
  // its successor.
  if (GEngine == AEngine)
    GEngine = nullptr;
}

bool ReadProperty(TObject *O, const QString &AName, TValue &AValue) {
  if (!O)
    return false;
  // A script property without a getter does not end the search; the published property of that
  // name is tried next. AValue is left alone when the result is false.
  if (const TScriptClass::TProp *P = FindProp(O, AName); P && P->Get) {
    AValue = P->Get(O, nullptr);
    return true;
  }
  if (IsPublishedPropOf(O, AName)) {
    AValue = TValue::FromVariant(GetPropValueOf(O, AName));
    return true;
  }
  return false;
}

bool WriteProperty(TObject *O, const QString &AName, const TValue &AValue) {
  if (!O)
    return false;
  // As in reading, a script property without a setter falls through to the published one.
  if (const TScriptClass::TProp *P = FindProp(O, AName); P && P->Set) {
    P->Set(O, nullptr, AValue);
    return true;
  }
  if (IsPublishedPropOf(O, AName)) {
    SetPropValueOf(O, AName, AValue.ToVariant());
    return true;
  }
  return false;
}

bool ReadField(TObject *O, const QString &AName, TValue &AValue) {
  auto *C = dynamic_cast<TComponent *>(O);
  TComponent *F = C ? C->FindComponent(AName) : nullptr;
  if (!F)
    return false;
  AValue = TValue(static_cast<TObject *>(F));
  return true;
}

// A script method counts with any number of parameters, a Qt method only when it can be called
// without arguments.
bool HasMethod(TObject *O, const QString &AName) {
  int N = 0;
  return O && (FindScriptMethod(O, AName, N) || FindMetaMethod(PropObject(O), AName, 0).isValid());
}

bool CallMethod(TObject *O, const QString &AName, const std::vector<TValue> &AArgs, TValue &AResult) {
  if (!O)
    return false;
  int N = 0;
  // Fewer arguments than declared are accepted, and the missing ones become empty values: one
  // argument for three parameters adds two. With too many, the search moves on to a Qt method
  // taking exactly that number.
  if (const TScriptClass::TMethod *M = FindScriptMethod(O, AName, N); M && int(AArgs.size()) <= N) {
    std::vector<TValue> Args = AArgs;
    Args.resize(static_cast<size_t>(N));
    TScriptArgs A;
    A.Engine = &ReflectionEngine();
    A.Self = O;
    // Items holds pointers into Args, so the vector has its final size before this loop and must
    // live until Impl returns.
    for (TValue &V : Args)
      A.Items.push_back(&V);
    AResult = M->Impl(A);
    return true;
  }
  QObject *Q = PropObject(O);
  if (const QMetaMethod MM = FindMetaMethod(Q, AName, static_cast<int>(AArgs.size())); MM.isValid()) {
    AResult = InvokeMeta(Q, MM, AArgs);
    return true;
  }
  return false;
}

// ---- THelper ----

QString THelper::ClassName() const { return FTarget ? FTarget->ClassName() : QString(); }

bool THelper::ClassNameIs(const QString &AName) const { return ClassName().compare(AName, Qt::CaseInsensitive) == 0; }

QString THelper::ClassParent() const {
  const TScriptClass *C = FTarget ? ReflectionEngine().ClassOf(FTarget) : nullptr;
  // ClassOf may answer with a known ancestor when the object's own class is not declared to the
  // engine. The names then differ, and C is already the parent to report; otherwise it is C's own
  // parent.
  if (C && C->Name.compare(ClassName(), Qt::CaseInsensitive) != 0)
    return C->Name;
  return C && C->Parent ? C->Parent->Name : QString();
}

QString THelper::UnitName() const {
  QObject *Q = PropObject(FTarget);
  // Gives the Qt class name from the meta-object, or an empty string when there is no Qt object
  // behind the target.
  return Q ? QString::fromLatin1(Q->metaObject()->className()) : QString();
}

TObject *THelper::Items(int AIndex) const {
  if (IsList(FTarget))
    return static_cast<TList *>(FTarget)->Items(AIndex);
  return nullptr; // no collection class in this program
}

int THelper::Count() const { return IsList(FTarget) ? static_cast<TList *>(FTarget)->Count() : 0; }

// Nothing is looked up at this point; a name that does not exist shows only when the accessor is
// used.
THelperValue *THelper::Fields(const QString &AName) const { return new THelperValue({AName, FTarget, vtField}); }
THelperValue *THelper::Propertys(const QString &AName) const { return new THelperValue({AName, FTarget, vtProperty}); }
THelperValue *THelper::Events(const QString &AName) const { return new THelperValue({AName, FTarget, vtEvent}); }
THelperValue *THelper::Methods(const QString &AName) const { return new THelperValue({AName, FTarget, vtMethod}); }

namespace {

TValue ParseArgument(QString A) {
  A = A.trimmed();
  // Only bare digits and dots are tried as a number, integer before float. "12" becomes an
  // integer, while "-5" and "'12'" contain other characters and stay text.
  bool DigitsAndDots = !A.isEmpty();
  for (QChar C : A)
    if (!C.isDigit() && C != u'.')
      DigitsAndDots = false;
  if (DigitsAndDots) {
    qint64 I = 0;
    if (TryStrToInt64(A, I))
      return TValue(I);
    double F = 0;
    if (TryStrToFloat(A, F))
      return TValue(F);
  }
  if (A.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
    return TValue(true);
  if (A.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
    return TValue(false);
  // Takes off one pair of single quotes, then one of double quotes. The order matters for nested
  // ones: '"x"' ends as x, but "'x'" keeps its inner single quotes.
  for (QChar Q : {QChar(u'\''), QChar(u'"')}) {
    A = A.trimmed();
    if (A.startsWith(Q))
      A.remove(0, 1);
    if (A.endsWith(Q))
      A.chop(1);
  }
  return TValue(A);
}

// The value of one member for a path step: the property's, the field's and the result of
// the method called without arguments, in this order.
std::vector<TValue> MemberValues(TObject *O, const QString &AName, bool AAll) {
  // Without AAll the first non-empty property value or the first field found ends the search, so
  // the method is not run. With AAll the method is called even when a property or field was found.
  std::vector<TValue> Values;
  TValue V;
  if (ReadProperty(O, AName, V)) {
    Values.push_back(V);
    if (!AAll && !V.IsEmpty())
      return Values;
  }
  if (ReadField(O, AName, V)) {
    Values.push_back(V);
    if (!AAll)
      return Values;
  }
  int N = 0;
  // When a script method has the name, it alone decides: one with parameters is not called, and no
  // Qt method is tried in its place.
  if (FindScriptMethod(O, AName, N) ? N == 0 : FindMetaMethod(PropObject(O), AName, 0).isValid()) {
    TValue R;
    CallMethod(O, AName, {}, R);
    Values.push_back(R);
  }
  return Values;
}

TValue Evaluate(TObject *O, QString S) {
  // Chains: A.B(1).C evaluates A.B(1) and then C on its result.
  for (int K = static_cast<int>(S.indexOf(QLatin1String(")."))); K >= 0; K = static_cast<int>(S.indexOf(QLatin1String(").")))) {
    // For "Query1.FieldByName('ADI').AsString" the recursion gets the text up to and including the
    // bracket, its result becomes O, and "AsString" remains. The left part holds no further ")."
    // and so recurses only once. A result that is no object leaves O null, which ends in an empty
    // value.
    const TValue V = Evaluate(O, S.left(K + 1));
    O = V.Kind == TValue::vObj ? V.O : nullptr;
    S = S.mid(K + 2);
  }
  if (!O)
    return TValue();
  enum { mRead, mCall, mAssign } Mode = mRead;
  S = S.trimmed();
  QString ArgText;
  if (const int P = static_cast<int>(S.indexOf(u'(')); P >= 0) {
    ArgText = S.mid(P);
    S = S.left(P);
    Mode = mCall;
  }
  if (const int P = static_cast<int>(S.indexOf(QLatin1String(":="))); P >= 0) {
    ArgText = S.mid(P);
    S = S.left(P);
    Mode = mAssign;
  }
  std::vector<TValue> Args;
  ArgText = ArgText.trimmed();
  // The semicolon has to go before the closing bracket is looked for, since that is only
  // recognised at the very end.
  if (ArgText.endsWith(u';'))
    ArgText.chop(1);
  if (Mode == mAssign) {
    Args.push_back(ParseArgument(ArgText.mid(2)));
  } else if (Mode == mCall) {
    ArgText = ArgText.trimmed();
    if (ArgText.startsWith(u'('))
      ArgText.remove(0, 1);
    if (ArgText.endsWith(u')'))
      ArgText.chop(1);
    // Splitting an empty text would still give one item, so empty brackets are kept from producing
    // an empty argument.
    if (!ArgText.trimmed().isEmpty())
      for (const QString &A : ArgText.split(u','))
        Args.push_back(ParseArgument(A));
  }
  QStringList Path = S.trimmed().split(u'.');
  for (QString &N : Path)
    N = N.trimmed();
  for (int I = 0; I + 1 < Path.size(); ++I) {
    // All candidates are examined and the first non-null object is taken, so a text property does
    // not hide an owned component of the same name.
    for (const TValue &V : MemberValues(O, Path[I], true))
      if (V.Kind == TValue::vObj && V.O) {
        O = V.O;
        break;
      }
    if (!O)
      return TValue();
  }
  const QString Last = Path.last();
  if (Mode == mRead) {
    // A name without brackets may also be a method, which MemberValues then calls without
    // arguments.
    for (const TValue &V : MemberValues(O, Last, false))
      if (!V.IsEmpty())
        return V;
    return TValue();
  }
  TValue Result;
  if (Mode == mAssign)
    WriteProperty(O, Last, Args.front());
  else if (!Args.empty())
    CallMethod(O, Last, Args, Result);
  return Result;
}

} // namespace

QVariant THelper::CallcPascal(const QString &ACallcStr) const {
  // An object as the final result has no case below and gives an invalid QVariant, so the text
  // should end in a plain member such as AsString.
  const TValue V = Evaluate(FTarget, ACallcStr);
  switch (V.Kind) {
  case TValue::vInt: return QVariant(qint64(V.I));
  case TValue::vStr: return QVariant(V.S);
  case TValue::vFloat: return QVariant(V.F);
  default: return QVariant();
  }
}

// ---- accessors ----

namespace {
// Keyed by address alone. Membership is tested without touching the object, so a pointer to a
// freed accessor may be asked about.
QSet<const TObject *> &LiveAccessors() {
  static QSet<const TObject *> S;
  return S;
}
QSet<const TObject *> &GoneAccessors() {
  static QSet<const TObject *> S;
  return S;
}
QHash<qint64, TToIntClass *> &LiveHandles() {
  static QHash<qint64, TToIntClass *> S;
  return S;
}

// Takes the accessor out of use: its settings, and whether it was live.
bool UseUp(TObject *AAccessor, THelpValueType &ASettings) {
  if (!THelperValue::IsLive(AAccessor))
    return false;
  auto *A = static_cast<THelperValue *>(AAccessor);
  // The settings live inside the accessor and must be copied before the delete. Freeing it ahead
  // of any member access means that an exception raised later cannot leak it.
  ASettings = A->ValueSettings;
  delete A;
  return true;
}
} // namespace

THelperValue::THelperValue(const THelpValueType &ASettings) : ValueSettings(ASettings) {
  LiveAccessors().insert(this);
  // The allocator may hand out the address of a freed accessor again, so the old entry must go or
  // the new accessor would count as both live and gone.
  GoneAccessors().remove(this);
}

THelperValue::~THelperValue() {
  LiveAccessors().remove(this);
  GoneAccessors().insert(this);
}

bool THelperValue::IsLive(const TObject *AObject) { return LiveAccessors().contains(AObject); }
bool THelperValue::WasAccessor(const TObject *AObject) { return GoneAccessors().contains(AObject); }

TValue THelperValue::Read(TObject *AAccessor) {
  THelpValueType S;
  if (!UseUp(AAccessor, S))
    return TValue();
  TValue V;
  // Events are read like properties; every other type is looked up as a field.
  const bool Found = S.ValType == vtProperty || S.ValType == vtEvent ? ReadProperty(S.Self, S.Name, V) : ReadField(S.Self, S.Name, V);
  if (!Found)
    throw Exception(QStringLiteral("%1 bulunamadı").arg(S.Name));
  return V;
}

void THelperValue::Write(TObject *AAccessor, const TValue &AValue) {
  THelpValueType S;
  if (!UseUp(AAccessor, S))
    return;
  // Fields cannot be assigned and raise the same exception as a missing member. An accessor
  // already used up makes the write do nothing.
  if (S.ValType == vtField || !WriteProperty(S.Self, S.Name, AValue))
    throw Exception(QStringLiteral("%1 bulunamadı").arg(S.Name));
}

bool THelperValue::Exists(TObject *AAccessor) {
  THelpValueType S;
  if (!UseUp(AAccessor, S))
    return false;
  TValue V;
  if (S.ValType == vtField)
    return ReadField(S.Self, S.Name, V);
  // Looks at the declarations only, so the property's getter does not run.
  return FindProp(S.Self, S.Name) || IsPublishedPropOf(S.Self, S.Name);
}

TObject *THelperValue::AsObject(TObject *AAccessor) {
  THelpValueType S;
  if (!UseUp(AAccessor, S))
    return nullptr;
  if (S.ValType == vtMethod) {
    if (!HasMethod(S.Self, S.Name))
      return nullptr;
    auto *E = new TDkCalcHelperEvent;
    // A plain pointer: the target has to outlive the captured handler. The handler itself is a new
    // object passed to the caller.
    E->Obj = S.Self;
    E->HType = vtMethod;
    E->MName = S.Name;
    return E;
  }
  // Handlers of event properties are captured through the host's event binding.
  if (S.ValType == vtEvent)
    return nullptr;
  TValue V;
  // A missing member raises an exception, whereas an existing one whose value is no object gives
  // null.
  if (!(S.ValType == vtProperty ? ReadProperty(S.Self, S.Name, V) : ReadField(S.Self, S.Name, V)))
    throw Exception(QStringLiteral("%1 bulunamadı").arg(S.Name));
  return V.Kind == TValue::vObj ? V.O : nullptr;
}

// Handles are numbered from a base far above the small integers scripts pass as values, and
// stay within a script Integer.
TToIntClass::TToIntClass() {
  static qint64 Next = 0x5A000000;
  // Numbers only rise, so that of a freed handle is not given out again and finds nothing. From
  // 0x5A000000 up to 2147483647 there is room for 637534208 handles.
  FHandle = Next++;
  LiveHandles().insert(FHandle, this);
}
TToIntClass::~TToIntClass() { LiveHandles().remove(FHandle); }

TToIntClass *TToIntClass::FromHandle(qint64 AHandle) { return LiveHandles().value(AHandle, nullptr); }

QVariant DynamicCall(TObject *ATarget, const QString &AName, const QVariantList &AArgs) {
  try {
    std::vector<TValue> Args;
    for (const QVariant &A : AArgs) {
      bool Ok = false;
      // Only integer variants can be handles; a number absent from the table goes on as an
      // ordinary value.
      const qint64 I = A.typeId() == QMetaType::Int || A.typeId() == QMetaType::LongLong ? A.toLongLong(&Ok) : 0;
      if (TToIntClass *H = Ok ? TToIntClass::FromHandle(I) : nullptr) {
        // A handle serves one call: the wrapper is freed here, the object it refers to is not. The
        // same number given twice in one call is a handle the first time and a plain integer the
        // second.
        std::unique_ptr<TToIntClass> Owned(H);
        Args.push_back(H->DataType == achDTObject ? TValue(H->ObjectData)
                                                  : TValue(qint64(reinterpret_cast<intptr_t>(H->PointerData))));
      } else {
        Args.push_back(TValue::FromVariant(A));
      }
    }
    TObject *O = ATarget;
    QString Name = AName;
    // A captured handler replaces both the target and the name passed in.
    if (auto *E = dynamic_cast<TDkCalcHelperEvent *>(ATarget)) {
      O = E->Obj;
      Name = E->MName;
    }
    TValue R;
    if (O && CallMethod(O, Name, Args, R))
      return R.ToVariant();
  } catch (...) {
  }
  return QVariant();
}

} // namespace DkPsHelper

/*
 * Turns C++ classes into script declarations by reading their Qt meta-objects and the hand-written
 * members of their class definitions. GetClassInfo builds one cached description per class, with
 * its fields, properties, methods, enumerations and sets; RegisterClassComp then declares that
 * description to an engine, after the parent and the types its members name. The accessors handed
 * over keep a meta-object and an index, through which ReadMetaProperty, WriteMetaProperty and
 * CallMetaMethod reach the live object. RegisterAllClassesComp is the entry that runs the steps in
 * order: base types and constants, then classes, then default indexed properties. The class list,
 * the description list and the set of classes in progress are shared, unlocked state.
 */
#include "dklib/script/host/DkPSClassRecorderU.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPsHelperU.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Contnrs.h"
#include "platform/vcl/TypInfo.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>

using Script::TDkClass;
using Script::TScriptArgs;
using Script::TScriptClass;
using Script::TScriptEngine;
using Script::TValue;
using namespace DkPsClasses;

namespace DkPSClassRecorder {

namespace {

// Takes the identifier after the first blank, so "function Count: Integer;" gives Count. A text
// without a blank is read from its start, as indexOf then returns -1 and the cut begins at 0.
QString DeclName(const QString &ADecl) {
  const QString D = ADecl.trimmed();
  QString N = D.mid(D.indexOf(u' ') + 1).trimmed();
  int End = 0;
  while (End < N.size() && (N[End].isLetterOrNumber() || N[End] == u'_'))
    ++End;
  return N.left(End);
}

// Counts names, not groups: "(a, b: Integer; c: string)" splits into two groups holding two names
// and one, which makes 3. A declaration without brackets, or with empty ones, gives 0.
int DeclParamCount(const QString &ADecl) {
  const int Open = static_cast<int>(ADecl.indexOf(u'('));
  const int Close = static_cast<int>(ADecl.lastIndexOf(u')'));
  if (Open < 0 || Close < Open)
    return 0;
  int N = 0;
  for (const QString &Group : ADecl.mid(Open + 1, Close - Open - 1).split(u';')) {
    const QString Names = Group.section(u':', 0, 0).trimmed();
    if (!Names.isEmpty())
      N += static_cast<int>(Names.split(u',').size());
  }
  return N;
}

// The recorded class whose meta-object is AMeta or one of its ancestors' (the nearest).
TClass ClassOfMeta(const QMetaObject *AMeta) {
  // The ancestors form the outer loop, so a nearer class wins even when one of its bases was
  // registered earlier.
  for (const QMetaObject *M = AMeta; M; M = M->superClass())
    for (const TDkClass &C : Script::gScriptClassList())
      if (C.ClassItem() && C.ClassItem()->Meta == M)
        return C.ClassItem();
  return {};
}

// A C++ type of the meta-object as the script sees it: printed name and kind.
bool TypeOfMeta(QMetaType T, QString &AName, TTypeKind &AKind, TClass &AClass) {
  // A false result means the script has no name for the type, and the callers then drop the
  // member. Enumeration types end up there too; properties test for them before calling this,
  // while a method with such a parameter is not offered.
  switch (T.id()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Short:
  case QMetaType::UShort: AName = QStringLiteral("Integer"); AKind = tkInteger; return true;
  case QMetaType::LongLong: AName = QStringLiteral("Int64"); AKind = tkInt64; return true;
  case QMetaType::Double: AName = QStringLiteral("Double"); AKind = tkFloat; return true;
  case QMetaType::Float: AName = QStringLiteral("Single"); AKind = tkFloat; return true;
  case QMetaType::QString: AName = QStringLiteral("string"); AKind = tkUString; return true;
  case QMetaType::QChar: AName = QStringLiteral("Char"); AKind = tkWChar; return true;
  case QMetaType::QVariant: AName = QStringLiteral("Variant"); AKind = tkVariant; return true;
  // Boolean counts as an enumeration here, but it has no QMetaEnum; DescribeProperties tells the
  // two apart by isEnumType.
  case QMetaType::Bool: AName = QStringLiteral("Boolean"); AKind = tkEnumeration; return true;
  default: break;
  }
  if (T.flags() & QMetaType::PointerToQObject) {
    AClass = ClassOfMeta(T.metaObject());
    // A pointer can be declared only when its class or one of its ancestors is recorded; otherwise
    // the member would name a type the compiler doesn't know.
    if (!AClass)
      return false;
    AName = AClass->Name;
    AKind = tkClass;
    return true;
  }
  return false;
}

// Gives a property a type name by kind when its printed name is unknown to the engine. The indexes
// follow the order of BaseTypeNames, so the two must change together. Classes, sets and
// enumerations have no base name and give an empty text.
QString BaseNameOfKind(TTypeKind AKind) {
  switch (AKind) {
  case tkInteger: return BaseTypeNames[0];
  case tkChar: return BaseTypeNames[1];
  case tkFloat: return BaseTypeNames[2];
  case tkString: return BaseTypeNames[3];
  case tkWChar: return BaseTypeNames[4];
  case tkLString: return BaseTypeNames[5];
  case tkWString: return BaseTypeNames[6];
  case tkVariant: return BaseTypeNames[7];
  case tkInt64: return BaseTypeNames[8];
  case tkUString: return BaseTypeNames[9];
  default: return QString();
  }
}

QString EnumValues(const QMetaEnum &AEnum) {
  QStringList L;
  for (int K = 0; K < AEnum.keyCount(); ++K)
    L << QString::fromLatin1(AEnum.key(K));
  return L.join(u',');
}

// Starts from the first key rather than from 0, so an enumeration whose values begin at 1 reports
// 1 and is refused. One without keys reports 0.
int LowestValue(const QMetaEnum &AEnum) {
  int Low = AEnum.keyCount() ? AEnum.value(0) : 0;
  for (int K = 1; K < AEnum.keyCount(); ++K)
    Low = std::min(Low, AEnum.value(K));
  return Low;
}

// The enumeration and set rule: records the type in the description and gives its name,
// or an empty text when it cannot be declared (an enumeration not starting at 0).
QString RecordEnumOrSet(TClassInfo &AInfo, const QMetaEnum &AEnum) {
  const QString Name = QString::fromLatin1(AEnum.name());
  const auto RecordEnum = [&AInfo](const QString &AName, const QMetaEnum &E) -> QString {
    if (LowestValue(E) != 0)
      return QString();
    // Several properties of a class may share an enumeration, which needs to be described just
    // once.
    if (!AInfo.FindEnum(AName)) {
      auto L = std::make_unique<TEnumList>();
      L->EnumName = AName;
      L->EnumList = EnumValues(E);
      AInfo.Enums.push_back(std::move(L));
    }
    return AName;
  };
  if (!AEnum.isFlag())
    return RecordEnum(Name, AEnum);
  // A set: its element enumeration carries the same keys as single bits.
  const QString Element = QString::fromLatin1(AEnum.enumName());
  // The script needs two type names, one for the set and one for its elements. If the meta-object
  // gives no separate element name, the set can't be declared and the property is left out.
  if (Element.isEmpty() || Element == Name)
    return QString();
  // The element values are the keys' bit numbers from 0.
  auto L = std::make_unique<TEnumList>();
  L->EnumName = Element;
  L->EnumList = EnumValues(AEnum);
  if (!AInfo.FindEnum(Element))
    AInfo.Enums.push_back(std::move(L));
  // Two properties of one set type add two entries; RegisterClassComp asks KnowsType before it
  // declares the name, so the second is passed over.
  auto S = std::make_unique<TSetofList>();
  S->SetOfClassName = Name;
  S->SetOfBaseClassName = Element;
  AInfo.SetOfs.push_back(std::move(S));
  return Name;
}

QObject *QObjectOf(TObject *O) { return PropObject(O); }

// AIndex counts from the root of AMeta, inherited properties included, and is valid only together
// with that same meta-object.
TValue ReadMetaProperty(TObject *O, int AIndex, const QMetaObject *AMeta) {
  QObject *Q = QObjectOf(O);
  if (!Q)
    throw Exception(QStringLiteral("Nesne yok"));
  const QMetaProperty MP = AMeta->property(AIndex);
  const QVariant V = MP.read(Q);
  // QObject and TObject are separate bases of the same object, so the way from one to the other is
  // a dynamic cast. An object that has no TObject part reads as null.
  if (MP.metaType().flags() & QMetaType::PointerToQObject)
    return TValue(dynamic_cast<TObject *>(V.value<QObject *>()));
  if (MP.isEnumType() && MP.enumerator().isFlag()) {
    // The set's bits are the keys' bit numbers.
    Script::TSetBits Bits;
    const int Raw = V.toInt();
    // A raw value of 5 has bits 0 and 2 set and becomes the set of elements 0 and 2. The loop
    // stops before bit 31, the sign bit of the int.
    for (int B = 0; B < 31; ++B)
      if (Raw & (1 << B))
        Bits.set(static_cast<size_t>(B));
    return TValue::Set(Bits);
  }
  if (MP.isEnumType())
    return TValue(qint64(V.toInt()));
  return TValue::FromVariant(V);
}

void WriteMetaProperty(TObject *O, int AIndex, const QMetaObject *AMeta, const TValue &AValue) {
  QObject *Q = QObjectOf(O);
  if (!Q)
    throw Exception(QStringLiteral("Nesne yok"));
  const QMetaProperty MP = AMeta->property(AIndex);
  QVariant V;
  // Mirrors ReadMetaProperty: object pointers, flags and the remaining types each need their own
  // way into a QVariant.
  if (MP.metaType().flags() & QMetaType::PointerToQObject) {
    QObject *Target = QObjectOf(AValue.AsObject());
    // The variant has to carry the property's exact pointer type, so it is built from that type
    // and the address of the pointer to store.
    V = QVariant(MP.metaType(), &Target);
  } else if (MP.isEnumType() && MP.enumerator().isFlag()) {
    int Raw = 0;
    // Elements 0 and 2 give 1 + 4 = 5. A value that isn't a set leaves Raw at 0 and so clears the
    // property's flags.
    if (AValue.Kind == TValue::vSet)
      for (int B = 0; B < 31; ++B)
        if (AValue.Bits().test(static_cast<size_t>(B)))
          Raw |= 1 << B;
    V = Raw;
  } else {
    V = AValue.ToVariant();
  }
  // Qt reports a failed write only through the result, for example when the value can't be
  // converted, so it is turned into a script error naming the property.
  if (!MP.write(Q, V))
    throw Exception(QStringLiteral("%1 yazılamadı").arg(QString::fromLatin1(MP.name())));
}

// Calls the meta-method of the description on the object.
TValue CallMetaMethod(TObject *O, int AIndex, const QMetaObject *AMeta, TScriptArgs &A) {
  QObject *Q = QObjectOf(O);
  if (!Q)
    throw Exception(QStringLiteral("Nesne yok"));
  const QMetaMethod MM = AMeta->method(AIndex);
  std::vector<QVariant> Args;
  // The arguments in G point into the elements of Args, so the vector must not move them while it
  // grows. Room for 10, the most the loop adds, is reserved first.
  Args.reserve(10);
  std::vector<QByteArray> TypeNames;
  TypeNames.reserve(10);
  // Sized at once, so the addresses taken below stay valid until the call.
  std::vector<QObject *> Objects(10, nullptr);
  QGenericArgument G[10];
  // QMetaMethod::invoke takes at most 10 arguments; DescribeMethods leaves out methods with more.
  for (int K = 0; K < MM.parameterCount() && K < 10; ++K) {
    TypeNames.push_back(MM.parameterTypeName(K));
    const QMetaType T(MM.parameterType(K));
    if (T.flags() & QMetaType::PointerToQObject) {
      Objects[size_t(K)] = QObjectOf(A[size_t(K)].AsObject());
      Args.emplace_back();
      G[K] = QGenericArgument(TypeNames.back().constData(), &Objects[size_t(K)]);
      continue;
    }
    Args.push_back(A[size_t(K)].ToVariant());
    // The method reads raw memory of its declared type, so the script's value must have exactly
    // that type by now. A QVariant parameter takes the value as it is.
    if (T.id() != QMetaType::QVariant && !Args.back().convert(T))
      throw EConvertError(QStringLiteral("Invalid argument %1 of %2").arg(K + 1).arg(QString::fromLatin1(MM.name())));
    // For a QVariant parameter the variant itself is the argument; for other types it is the data
    // held inside.
    G[K] = QGenericArgument(TypeNames.back().constData(),
                            T.id() == QMetaType::QVariant ? static_cast<const void *>(&Args.back()) : Args.back().constData());
  }
  QVariant Ret;
  // Kept in a local because R stores just the pointer to the name and is used until the call ends.
  const QByteArray RetName = MM.typeName();
  // A default value of the return type gives the call a place to write its result. For a void
  // method Ret stays invalid and is turned into the empty script value below.
  if (MM.returnType() != QMetaType::Void)
    Ret = QVariant(QMetaType(MM.returnType()));
  const QGenericReturnArgument R =
      MM.returnType() == QMetaType::Void
          ? QGenericReturnArgument()
          : QGenericReturnArgument(RetName.constData(), MM.returnType() == QMetaType::QVariant ? static_cast<void *>(&Ret) : Ret.data());
  // A direct connection runs the method before invoke returns, so the arguments and the result may
  // live on this stack.
  if (!MM.invoke(Q, Qt::DirectConnection, R, G[0], G[1], G[2], G[3], G[4], G[5], G[6], G[7], G[8], G[9]))
    throw Exception(QStringLiteral("%1 could not be called").arg(QString::fromLatin1(MM.name())));
  if (QMetaType(MM.returnType()).flags() & QMetaType::PointerToQObject)
    return TValue(dynamic_cast<TObject *>(Ret.value<QObject *>()));
  return TValue::FromVariant(Ret);
}

// Describes a hand-written method from its declaration text. The bare name is needed because
// RenameOverloads groups and renames by it.
std::unique_ptr<TMethods> NewMethod(const QString &ADecl, std::function<TValue(TScriptArgs &)> AImpl) {
  auto M = std::make_unique<TMethods>();
  M->MethodName = DeclName(ADecl);
  M->MethodFullName = ADecl;
  M->MethodKind = mkFunction;
  M->CodeAddress = std::move(AImpl);
  M->ParamsCount = DeclParamCount(ADecl);
  M->Default = true;
  return M;
}

// Climbs the parent names through the class list, beginning with the class's own name:
// TComponentList leads to TList and TObject, so it is no component. The climb stops at an
// unrecorded name, at a class that is its own parent, or after 64 steps should the parents form a
// ring.
bool IsComponentClass(const TClass &AClass) {
  QString Parent = AClass->Name;
  for (int Guard = 0; Guard < 64 && !Parent.isEmpty(); ++Guard) {
    if (Parent.compare(QLatin1String("TComponent"), Qt::CaseInsensitive) == 0)
      return true;
    const TDkClass *P = Script::FindClassByName(Parent);
    if (!P || P->ClassItem() == nullptr)
      break;
    if (P->ClassItem()->Name.compare(Parent, Qt::CaseInsensitive) == 0 && P->ClassItem()->ParentName == Parent)
      break;
    Parent = P->ClassItem()->ParentName;
  }
  return Parent.compare(QLatin1String("TComponent"), Qt::CaseInsensitive) == 0;
}

void DescribeProperties(TClassInfo &AInfo, const TClass &AClass) {
  const QMetaObject *Meta = AClass->Meta;
  if (!Meta)
    return;
  // Starts at the class's own properties; inherited ones are reached through the parent's script
  // class.
  for (int J = Meta->propertyOffset(); J < Meta->propertyCount(); ++J) {
    const QMetaProperty MP = Meta->property(J);
    const QString Name = QString::fromLatin1(MP.name());
    auto P = std::make_unique<TProperty>();
    P->PropertyName = Name;
    P->IsReadable = MP.isReadable();
    P->IsWritable = MP.isWritable();
    P->Visibility = mvPublished;
    QString Printed;
    TTypeKind Kind = tkUnknown;
    TClass PropClass;
    // Events are picked out by name before the type is looked at, and get a kind the switch below
    // doesn't keep.
    const bool Event = std::any_of(AClass->EventProperties.begin(), AClass->EventProperties.end(),
                                   [&Name](const QString &E) { return E.compare(Name, Qt::CaseInsensitive) == 0; });
    if (Event) {
      Kind = tkMethod;
    } else if (MP.isEnumType()) {
      Printed = QString::fromLatin1(MP.enumerator().name());
      Kind = MP.enumerator().isFlag() ? tkSet : tkEnumeration;
    } else if (!TypeOfMeta(MP.metaType(), Printed, Kind, PropClass)) {
      Kind = tkUnknown;
    }
    // A type name given by hand replaces the printed one but leaves the kind, so the kind still
    // decides how the property is recorded.
    for (const auto &[PropName, TypeName] : AClass->PropertyTypes)
      if (PropName.compare(Name, Qt::CaseInsensitive) == 0)
        Printed = TypeName;
    P->PropertyTypeOrj = P->PropertyTypeStr = Printed;
    P->TypeKind = Kind;
    bool Keep = false;
    switch (Kind) {
    case tkClass:
      P->PropertyClass = PropClass;
      // Describes the property's class right away. This may come back to the class being filled,
      // and ends there because GetClassInfo lists a description before filling it.
      GetClassInfo(PropClass, AInfo.GlobalClass);
      Keep = true;
      break;
    case tkInteger: case tkChar: case tkFloat: case tkWChar: case tkLString: case tkWString:
    case tkVariant: case tkInt64: case tkUString: case tkString:
      // Becomes empty when the printed name is an alias and not a base type. RegisterClassComp
      // then tries PropertyTypeOrj, which still holds the alias, and after that the base name of
      // the kind.
      P->PropertyTypeStr = BaseTypeName(Printed);
      Keep = true;
      break;
    case tkEnumeration:
    case tkSet:
      // A name with a dot is not a plain identifier the script could declare, so such a property
      // is not kept.
      if (Printed.contains(u'.'))
        break;
      if (MP.isEnumType()) {
        Keep = !RecordEnumOrSet(AInfo, MP.enumerator()).isEmpty();
      } else {
        Keep = true; // Boolean: the engine's own enumeration from False
      }
      break;
    default: break; // events, records, arrays, pointers: not recorded
    }
    if (Keep)
      AInfo.Propertys.push_back(std::move(P));
  }
}

void DescribeMethods(TClassInfo &AInfo, const TClass &AClass) {
  // Hand-written methods enter the list ahead of those from the meta-object, and they are recorded
  // even for a class that has none.
  for (const Script::TScriptClassMethod &X : AClass->ExtraMethods)
    AInfo.Methods.push_back(NewMethod(X.Decl, X.Impl));
  const QMetaObject *Meta = AClass->Meta;
  if (!Meta)
    return;
  for (int J = Meta->methodOffset(); J < Meta->methodCount(); ++J) {
    const QMetaMethod MM = Meta->method(J);
    // Keeps public invokable methods and passes over signals and slots. The cloned entries are the
    // shorter forms moc adds for default arguments; recording them would make false overloads of
    // one method.
    if (MM.methodType() != QMetaMethod::Method || MM.access() != QMetaMethod::Public ||
        (MM.attributes() & QMetaMethod::Cloned) || MM.parameterCount() > 10)
      continue;
    auto M = std::make_unique<TMethods>();
    M->MethodName = QString::fromLatin1(MM.name());
    M->MetaIndex = J;
    M->ParamsCount = MM.parameterCount();
    bool Ok = true;
    QStringList Params;
    const QList<QByteArray> Names = MM.parameterNames();
    for (int K = 0; K < MM.parameterCount() && Ok; ++K) {
      QString T;
      TTypeKind Kind = tkUnknown;
      TClass C;
      // One parameter without a script type ends the loop and drops the whole method.
      Ok = TypeOfMeta(QMetaType(MM.parameterType(K)), T, Kind, C);
      // Remembered so that RegisterClassComp can declare the class before the method that names
      // it.
      if (C) {
        M->ParamsList.push_back(C);
        GetClassInfo(C, AInfo.GlobalClass);
      }
      // moc leaves the name empty when the header gives none; the second parameter would then be
      // called A1, since K counts from 0.
      const QString N = K < Names.size() && !Names[K].isEmpty() ? QString::fromLatin1(Names[K]) : QStringLiteral("A%1").arg(K);
      Params << QStringLiteral("%1: %2").arg(N, T);
    }
    QString Result;
    if (Ok && MM.returnType() != QMetaType::Void) {
      TTypeKind Kind = tkUnknown;
      TClass C;
      Ok = TypeOfMeta(QMetaType(MM.returnType()), Result, Kind, C);
      if (C) {
        M->ReturnClass = C;
        GetClassInfo(C, AInfo.GlobalClass);
      }
    }
    if (!Ok)
      continue;
    M->MethodKind = Result.isEmpty() ? mkProcedure : mkFunction;
    M->ResultName = Result;
    // Join of TScriptTestObject comes out as "function Join(ASeparator: string; AFrom: Integer):
    // string;" and Clear, with neither parameters nor result, as "procedure Clear;".
    M->MethodFullName = QStringLiteral("%1 %2%3%4;")
                            .arg(Result.isEmpty() ? QStringLiteral("procedure") : QStringLiteral("function"), M->MethodName,
                                 Params.isEmpty() ? QString() : QStringLiteral("(%1)").arg(Params.join(QStringLiteral("; "))),
                                 Result.isEmpty() ? QString() : QStringLiteral(": ") + Result);
    // Index and meta-object are kept together, so the call finds the same method on an object of a
    // derived class too.
    M->CodeAddress = [J, Meta](TScriptArgs &A) { return CallMetaMethod(A.Self, J, Meta, A); };
    AInfo.Methods.push_back(std::move(M));
  }
}

// Overloads: the first of a group keeps its name, the k-th following one gets the suffix k.
void RenameOverloads(TClassInfo &AInfo) {
  TMethodSimilars Groups;
  SimilarMethods(AInfo.Methods, Groups);
  for (const auto &G : Groups)
    for (size_t K = 1; K < G.size(); ++K) {
      // The group points at the entries in AInfo.Methods, so they are changed in place. The
      // declaration text must change along with the name, because it is what the engine is given;
      // CodeAddress is untouched, so Add1 still calls its own C++ overload.
      TMethods *M = G[K];
      const QString Old = M->MethodName;
      M->MethodName = Old + QString::number(K);
      const int At = static_cast<int>(M->MethodFullName.indexOf(Old));
      if (At >= 0)
        M->MethodFullName.replace(At, Old.size(), M->MethodName);
    }
}

} // namespace

// The descriptions are held by pointer, so a TClassInfo handed out stays where it is when the list
// grows in the middle of a recursive description.
std::vector<std::unique_ptr<TClassInfo>> &gClassInfoList() {
  static std::vector<std::unique_ptr<TClassInfo>> L;
  return L;
}

std::vector<std::unique_ptr<TDataType>> &gDataTypeList() {
  static std::vector<std::unique_ptr<TDataType>> L;
  return L;
}

// Compares without regard to case and answers with the table's own spelling, or with an empty text
// when the name is no base type.
QString BaseTypeName(const QString &ATypeName) {
  const QString L = ATypeName.toLower();
  for (const QString &B : BaseTypeNames)
    if (B.toLower() == L)
      return B;
  return QString();
}

// One shared definition, compared by pointer in GetClassInfo, which keeps it out of the class
// list. Its IsA refuses every object, so it serves for declarations and not for instances.
const TClass &GenelClass() {
  static const TClass C = [] {
    Script::TScriptClassDef D;
    D.Name = QStringLiteral("TGenelClass");
    D.IsA = [](TObject *) { return false; };
    return std::make_shared<const Script::TScriptClassDef>(std::move(D));
  }();
  return C;
}

// Appends without looking for duplicates; GetClassInfo calls it only after its own search has
// failed.
void AddClasses(const std::vector<TClass> &AClasses, bool AGlobalClass) {
  for (const TClass &C : AClasses) {
    TDkClass E(C);
    E.GlobalClass = AGlobalClass;
    Script::gScriptClassList().push_back(std::move(E));
  }
}

// Compares the definition itself and not its name. The list is a deque that is appended to, so the
// pointer returned survives later additions.
const TDkClass *FindClassByClass(const TClass &AClass) {
  for (const TDkClass &C : Script::gScriptClassList())
    if (C.ClassItem() == AClass)
      return &C;
  return nullptr;
}

TClassInfo *FindClassInfo(const TClass &AClass) {
  for (const auto &I : gClassInfoList())
    if (I->FClass == AClass)
      return I.get();
  return nullptr;
}

// Returns the one description of a class, making it on the first call; null gives null. The list
// keeps ownership, and callers hold a plain pointer.
TClassInfo *GetClassInfo(const TClass &AClass, bool AGlobalClass) {
  if (!AClass)
    return nullptr;
  // The flag of a class already in the list overrides the argument, which counts just for a class
  // seen here for the first time.
  if (const TDkClass *E = FindClassByClass(AClass))
    AGlobalClass = E->GlobalClass;
  else if (AClass != GenelClass())
    AddClasses({AClass}, AGlobalClass);
  if (TClassInfo *Cached = FindClassInfo(AClass))
    return Cached;
  auto Info = std::make_unique<TClassInfo>();
  Info->FClass = AClass;
  Info->GlobalClass = AGlobalClass;
  Info->IsComponent = IsComponentClass(AClass);
  TClassInfo *I = Info.get();
  gClassInfoList().push_back(std::move(Info)); // before filling: a class naming itself finds it
  for (const Script::TScriptClassField &F : AClass->Fields) {
    auto CF = std::make_unique<TClassField>();
    CF->FieldName = F.Name;
    CF->TypeStr = F.TypeName;
    CF->Visibility = F.Published ? mvPublished : mvPrivate;
    // A field whose type is a recorded class brings that class's description along; other types
    // stay a plain name.
    if (const TDkClass *C = Script::FindClassByName(F.TypeName)) {
      CF->TypeKind = tkClass;
      CF->FieldClass = C->ClassItem();
      GetClassInfo(CF->FieldClass, AGlobalClass);
    }
    I->Fields.push_back(std::move(CF));
  }
  DescribeProperties(*I, AClass);
  DescribeMethods(*I, AClass);
  // Comes last because grouping needs the hand-written and the meta-object methods together.
  RenameOverloads(*I);
  return I;
}

// Declares a class to the engine after what it depends on, calling itself for the parent and for
// member classes. A null class returns at once, so the calls below needn't test for members
// without one.
void RegisterClassComp(TScriptEngine &E, const TClass &AClass, bool AGlobalClass) {
  // A class whose members name the class itself is declared once, by the outer call.
  static QSet<const Script::TScriptClassDef *> InProgress;
  if (!AClass || E.KnowsType(AClass->Name) || InProgress.contains(AClass.get()))
    return;
  InProgress.insert(AClass.get());
  // The destructor takes the class off the set on every way out, including an exception. An entry
  // left behind would keep the class from being declared to a later engine.
  struct TDone {
    const Script::TScriptClassDef *C;
    ~TDone() { InProgress.remove(C); }
  } Done{AClass.get()};
  QString Parent = AClass->ParentName.isEmpty() ? QStringLiteral("TObject") : AClass->ParentName;
  // The parent must be known before AddClass names it. A parent that is neither known nor recorded
  // is replaced by TObject below.
  if (!E.KnowsType(Parent))
    if (const TDkClass *P = Script::FindClassByName(Parent); P && P->ClassItem() != AClass)
      RegisterClassComp(E, P->ClassItem(), AGlobalClass);
  if (!E.KnowsType(Parent))
    Parent = QStringLiteral("TObject");
  TClassInfo *Info = GetClassInfo(AClass, AGlobalClass);
  // The classes and types the members name come first: the compiler reads the
  // declarations in order.
  for (const auto &M : Info->Methods) {
    RegisterClassComp(E, M->ReturnClass, AGlobalClass);
    for (const TClass &P : M->ParamsList)
      RegisterClassComp(E, P, AGlobalClass);
  }
  for (const auto &P : Info->Propertys)
    RegisterClassComp(E, P->PropertyClass, AGlobalClass);
  for (const auto &F : Info->Fields)
    RegisterClassComp(E, F->FieldClass, AGlobalClass);
  // Enumerations go ahead of the sets, whose declaration "set of" names the element type.
  for (const auto &En : Info->Enums)
    if (!E.KnowsType(En->EnumName)) {
      E.AddType(En->EnumName, QStringLiteral("(%1)").arg(En->EnumList));
      En->Recorded = true;
    }
  for (const auto &S : Info->SetOfs)
    if (!E.KnowsType(S->SetOfClassName)) {
      E.AddType(S->SetOfClassName, QStringLiteral("set of %1").arg(S->SetOfBaseClassName));
      S->Recorded = true;
    }
  for (const auto &D : Info->DataTypes)
    if (!E.KnowsType(D->Name()))
      E.AddType(D->Name(), D->Params);
  if (E.KnowsType(AClass->Name))
    return; // a member's class named this one
  // A definition without a class test gets one that refuses every object.
  TScriptClass &C = E.AddClass(AClass->Name, Parent, AClass->IsA ? AClass->IsA : [](TObject *) { return false; });
  Info->PSCompileTimeClass = &C;
  for (const auto &M : Info->Methods)
    C.Method(M->MethodFullName, M->CodeAddress);
  const QMetaObject *Meta = AClass->Meta;
  for (const auto &P : Info->Propertys) {
    // The base name comes first, then the original name if the engine knows it, then the base name
    // of the kind. A property still without a type is left undeclared.
    QString Type = P->PropertyTypeStr;
    if (Type.isEmpty())
      Type = E.KnowsType(P->PropertyTypeOrj) ? P->PropertyTypeOrj : BaseNameOfKind(P->TypeKind);
    if (Type.isEmpty() || !Meta)
      continue;
    // The lookup by name also covers ancestors and gives an index counted from the root, as the
    // accessors expect.
    const int Index = Meta->indexOfProperty(P->PropertyName.toLatin1().constData());
    Script::TPropGetter Get;
    Script::TPropSetter Set;
    // A missing accessor stays an empty function, which is how the engine is told that the
    // property can't be read or written.
    if (P->IsReadable)
      Get = [Index, Meta](TObject *O, const TValue *) { return ReadMetaProperty(O, Index, Meta); };
    if (P->IsWritable)
      Set = [Index, Meta](TObject *O, const TValue *, const TValue &V) { WriteMetaProperty(O, Index, Meta, V); };
    C.Property(P->PropertyName, Type, std::move(Get), std::move(Set));
  }
  for (const auto &F : Info->Fields) {
    // The description holds no accessors, so they are fetched from the class definition by the
    // field's name.
    const auto Def = std::find_if(AClass->Fields.begin(), AClass->Fields.end(),
                                  [&F](const Script::TScriptClassField &X) { return X.Name == F->FieldName; });
    // Every field is declared; only public and published ones can be reached.
    Script::TPropGetter Get = [](TObject *, const TValue *) -> TValue { throw Exception(QStringLiteral("Alan okunamaz")); };
    Script::TPropSetter Set = [](TObject *, const TValue *, const TValue &) { throw Exception(QStringLiteral("Alan yazılamaz")); };
    // The throwing accessors are replaced one by one: a published field with a Get and no Set can
    // be read, while writing it raises the error.
    if (Def != AClass->Fields.end() && Def->Published) {
      if (Def->Get)
        Get = [G = Def->Get](TObject *O, const TValue *) { return G(O); };
      if (Def->Set)
        Set = [S = Def->Set](TObject *O, const TValue *, const TValue &V) { S(O, V); };
    }
    C.Property(F->FieldName, F->TypeStr, std::move(Get), std::move(Set));
  }
}

namespace {

void RegisterHelperClasses(TScriptEngine &E) {
  using namespace DkPsHelper;
  // Declared ahead of THelper, whose Fields, Propertys, Events and Methods name it as their
  // result.
  if (!E.KnowsType(QStringLiteral("THelperValue"))) {
    const auto Rd = [](TObject *O, const TValue *) { return THelperValue::Read(O); };
    const auto Wr = [](TObject *O, const TValue *, const TValue &V) { THelperValue::Write(O, V); };
    TScriptClass &V = E.AddClass(QStringLiteral("THelperValue"), QStringLiteral("TObject"), [](TObject *O) {
      // A used-up accessor is still one: its reads give Unassigned.
      return THelperValue::IsLive(O) || THelperValue::WasAccessor(O);
    });
    // These properties share one reader and one writer and differ in name and declared type,
    // packed here as "name:type" and split at the colon.
    for (const char *T : {"AsInteger:Integer", "AsBoolean:Boolean", "AsExtended:Extended", "AsInt64:Int64", "AsString:string",
                          "AsVariant:Variant", "AsCurrency:Currency"}) {
      const QStringList NT = QString::fromLatin1(T).split(u':');
      V.Property(NT[0], NT[1], Rd, Wr);
    }
    V.Property(
        QStringLiteral("AsObject"), QStringLiteral("TObject"),
        [](TObject *O, const TValue *) { return TValue(THelperValue::AsObject(O)); },
        [](TObject *O, const TValue *, const TValue &X) { THelperValue::Write(O, X); });
    V.Property(QStringLiteral("Exists"), QStringLiteral("Boolean"),
               [](TObject *O, const TValue *) { return TValue(THelperValue::Exists(O)); });
    V.Method(QStringLiteral("function Exec(AParams: Array of Variant): Variant;"), [](TScriptArgs &A) {
      QVariantList L;
      // The script's open array is unpacked into a list of variants, in order, for DynamicCall.
      for (const TValue &X : A[0].Items())
        L << X.ToVariant();
      return TValue::FromVariant(DynamicCall(THelperValue::AsObject(A.Self), QString(), L));
    });
  }
  if (!E.KnowsType(QStringLiteral("THelper"))) {
    // Accepts any object because DkHelper hands out the object itself under this type. The methods
    // wrap it in a THelper that lasts for the one call, so nothing is kept between calls.
    E.AddClass(QStringLiteral("THelper"), QStringLiteral("TObject"), [](TObject *) { return true; })
        .Method(QStringLiteral("function ClassNameIs(const Name: string): Boolean;"),
                [](TScriptArgs &A) { return TValue(THelper(A.Self).ClassNameIs(A[0].AsString())); })
        .Method(QStringLiteral("function UnitName: string;"), [](TScriptArgs &A) { return TValue(THelper(A.Self).UnitName()); })
        .Method(QStringLiteral("function ToInteger: Integer;"), [](TScriptArgs &A) { return TValue(THelper(A.Self).ToInteger()); })
        .Method(QStringLiteral("function Items(Index: Integer): TObject;"),
                [](TScriptArgs &A) { return TValue(THelper(A.Self).Items(int(A[0].AsInt()))); })
        .Method(QStringLiteral("function Count: Integer;"), [](TScriptArgs &A) { return TValue(THelper(A.Self).Count()); })
        .Method(QStringLiteral("function Fields(AFieldName: string): THelperValue;"),
                [](TScriptArgs &A) { return TValue(static_cast<TObject *>(THelper(A.Self).Fields(A[0].AsString()))); })
        .Method(QStringLiteral("function Propertys(APropertyName: string): THelperValue;"),
                [](TScriptArgs &A) { return TValue(static_cast<TObject *>(THelper(A.Self).Propertys(A[0].AsString()))); })
        .Method(QStringLiteral("function Events(AEventName: string): THelperValue;"),
                [](TScriptArgs &A) { return TValue(static_cast<TObject *>(THelper(A.Self).Events(A[0].AsString()))); })
        .Method(QStringLiteral("function Methods(AMethodName: string): THelperValue;"),
                [](TScriptArgs &A) { return TValue(static_cast<TObject *>(THelper(A.Self).Methods(A[0].AsString()))); })
        .Method(QStringLiteral("function CallcPascal(ACallcStr: string): Variant;"),
                [](TScriptArgs &A) { return TValue::FromVariant(THelper(A.Self).CallcPascal(A[0].AsString())); });
  }
  // Every object reaches the helper.
  if (TScriptClass *O = E.FindClass(QStringLiteral("TObject"))) {
    // Looks for the method first, so a second run on the same engine doesn't add DkHelper twice.
    const bool Has = std::any_of(O->Methods.begin(), O->Methods.end(),
                                 [](const TScriptClass::TMethod &M) { return DeclName(M.Decl) == QLatin1String("DkHelper"); });
    if (!Has)
      O->Method(QStringLiteral("function DkHelper: THelper;"), [](TScriptArgs &A) { return TValue(A.Self); });
  }
}

// Lets a script index a component or a list directly, so that List[0] reads Items[0]. It needs the
// classes to be declared already, and is therefore the last step of RegisterAllClassesComp.
void AddIndexedDefaults(TScriptEngine &E) {
  const auto Add = [&E](const char *AClass, const char *AProp, const char *AElement, Script::TPropGetter AGet,
                        Script::TPropSetter ASet) {
    // Both the class and the element type must be known; otherwise nothing is added.
    TScriptClass *C = E.KnowsType(QLatin1String(AClass)) ? E.FindClass(QLatin1String(AClass)) : nullptr;
    if (!C || !E.KnowsType(QLatin1String(AElement)))
      return;
    // A class can have one default property, so one that is already there is kept.
    for (const TScriptClass::TProp &P : C->Props)
      if (P.Default)
        return;
    // The engine's own list property becomes the default.
    for (TScriptClass::TProp &P : C->Props)
      if (P.Name.compare(QLatin1String(AProp), Qt::CaseInsensitive) == 0 && !P.IndexType.isEmpty()) {
        P.Default = true;
        return;
      }
    // The last argument makes the new property the default. Both calls below pass an empty setter,
    // so the elements can be read but not replaced.
    C->IndexedProperty(QLatin1String(AProp), QStringLiteral("Integer"), QLatin1String(AElement), std::move(AGet),
                       std::move(ASet), true);
  };
  Add("TComponent", "Components", "TComponent",
      [](TObject *O, const TValue *I) {
        return TValue(static_cast<TObject *>(dynamic_cast<TComponent *>(O)->Components(int(I->AsInt()))));
      },
      {});
  Add("TList", "Items", "TObject",
      [](TObject *O, const TValue *I) { return TValue(dynamic_cast<TList *>(O)->Items(int(I->AsInt()))); }, {});
}

} // namespace

// Adds the basic types, constants and helper classes, leaving alone a name the engine already has.
// It may therefore run after other imports.
void RegisterBaseDeclarations(TScriptEngine &E) {
  const auto Type = [&E](const QString &N, const QString &T) {
    if (!E.KnowsType(N))
      E.AddType(N, T);
  };
  Type(QStringLiteral("TTypeKind"),
       QStringLiteral("(tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat,tkString, tkSet, tkClass, tkMethod, tkWChar, "
                      "tkLString, tkWString,tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,"
                      "tkClassRef, tkPointer, tkProcedure, tkBoolean)"));
  Type(QStringLiteral("ustring"), QStringLiteral("string"));
  Type(QStringLiteral("TCaption"), QStringLiteral("string"));
  // Constants the engine's own imports carry (sLineBreak, MaxInt, mb*, mr* ...) stay theirs.
  const auto Known = [&E](const QString &N) {
    // KnowsType covers type names; constants have to be looked up among the declarations, with
    // letter case ignored as in Pascal.
    for (const auto &D : E.Declarations())
        if (D.Kind == TScriptEngine::TDecl::dConst && D.Name.compare(N, Qt::CaseInsensitive) == 0)
          return true;
    return false;
  };
  const auto Const = [&E, &Known](const QString &N, const char *T, const TValue &V) {
    if (!Known(N))
      E.AddConstant(N, QLatin1String(T), V);
  };
  Const(QStringLiteral("sLineBreak"), "String", TValue(QStringLiteral("\r\n")));
  Const(QStringLiteral("MaxInt"), "Integer", TValue(2147483647));
  static const std::pair<const char *, int> Cursors[] = {
      {"crDefault", 0},     {"crNone", -1},      {"crArrow", -2},     {"crCross", -3},     {"crIBeam", -4},
      {"crSize", -22},      {"crSizeNESW", -6},  {"crSizeNS", -7},    {"crSizeNWSE", -8},  {"crSizeWE", -9},
      {"crUpArrow", -10},   {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},   {"crHSplit", -14},
      {"crVSplit", -15},    {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},       {"crAppStart", -19},
      {"crHelp", -20},      {"crHandPoint", -21}, {"crSizeAll", -22}};
  for (const auto &[N, V] : Cursors)
    Const(QLatin1String(N), "SmallInt", TValue(V));
  // The dialogs' option types and MaxCustomColors come with the engine's own imports.
  static const std::pair<const char *, int> Ids[] = {
      {"IDOK", 1},          {"ID_OK", 1},          {"IDCANCEL", 2},          {"ID_CANCEL", 2},       {"IDABORT", 3},
      {"ID_ABORT", 3},      {"IDRETRY", 4},        {"ID_RETRY", 4},          {"IDIGNORE", 5},        {"ID_IGNORE", 5},
      {"IDYES", 6},         {"ID_YES", 6},         {"IDNO", 7},              {"ID_NO", 7},           {"IDCLOSE", 8},
      {"ID_CLOSE", 8},      {"IDHELP", 9},         {"ID_HELP", 9},           {"IDTRYAGAIN", 10},     {"IDCONTINUE", 11},
      {"MB_ICONHAND", 16},  {"MB_ICONQUESTION", 32}, {"MB_ICONEXCLAMATION", 48}, {"MB_ICONASTERISK", 64},
      {"MB_USERICON", 128}, {"MB_ICONWARNING", 48}, {"MB_ICONERROR", 16},    {"MB_ICONINFORMATION", 64},
      {"MB_ICONSTOP", 16},  {"MB_OK", 0},          {"MB_OKCANCEL", 1},       {"MB_ABORTRETRYIGNORE", 2},
      {"MB_YESNOCANCEL", 3}, {"MB_YESNO", 4},      {"MB_RETRYCANCEL", 5},    {"MB_DEFBUTTON1", 0},
      {"MB_DEFBUTTON2", 256}, {"MB_DEFBUTTON3", 512}, {"MB_DEFBUTTON4", 768}};
  // The message box values are made to be added: MB_YESNO + MB_ICONQUESTION + MB_DEFBUTTON2 is 4 +
  // 32 + 256 = 292, a question with No preselected.
  for (const auto &[N, V] : Ids)
    Const(QLatin1String(N), "Integer", TValue(V));
  RegisterHelperClasses(E);
}

void RegisterAllClassesComp(TScriptEngine &E, const QStringList &AClassList, bool ADebugMode) {
  RegisterBaseDeclarations(E);
  RegisterClassComp(E, GenelClass(), true);
  // The list limits what is declared, to keep to the classes a script uses. A list of blank lines
  // counts as empty, and then, as in debug mode, all global classes are declared.
  if (!ADebugMode && !AClassList.join(QString()).trimmed().isEmpty()) {
    for (const QString &Line : AClassList) {
      if (Line.trimmed().isEmpty())
        continue;
      bool Ok = false;
      // A line holds a class hash as a decimal number; text that isn't a number, and 0, are passed
      // over.
      const qint64 H = Line.trimmed().toLongLong(&Ok);
      if (!Ok || H == 0)
        continue;
      // The hash is narrowed to 32 bits, so 4294967295 finds the class whose hash is -1. An
      // unknown hash or a class not marked global is ignored, though parents and member classes
      // still come along through RegisterClassComp.
      if (const TDkClass *C = Script::FindClassByHash(static_cast<int>(H)); C && C->GlobalClass)
        RegisterClassComp(E, C->ClassItem(), true);
    }
  } else {
    // A copy: describing classes may append to the list.
    const std::deque<TDkClass> All = Script::gScriptClassList();
    for (const TDkClass &C : All)
      if (C.GlobalClass)
        RegisterClassComp(E, C.ClassItem(), true);
  }
  AddIndexedDefaults(E);
}

// Declares the types from the shared list. RegisterAllClassesComp doesn't call it, so a host that
// wants these types calls it as well.
void RegisterDataTypes(TScriptEngine &E) {
  for (const auto &D : gDataTypeList())
    if (!E.KnowsType(D->Name()))
      E.AddType(D->Name(), D->Params);
}

} // namespace DkPSClassRecorder

namespace {
// The platform classes scripts use beside the engine's own imports.
const bool GPlatformClasses = [] {
  // The initializer runs while the program's statics are set up, so both classes are on the list
  // before main begins.
  Script::TScriptClassDef L = Script::ScriptClassOf<TList>(QStringLiteral("TList"), QStringLiteral("TObject"));
  const auto List = [](TObject *O) { return dynamic_cast<TList *>(O); };
  // These declarations reach the engine as written, through ExtraMethods, and need no meta-object
  // entry.
  L.ExtraMethods.push_back({QStringLiteral("function Count: Integer;"),
                            [List](Script::TScriptArgs &A) { return Script::TValue(List(A.Self)->Count()); }});
  L.ExtraMethods.push_back({QStringLiteral("function Add(Item: TObject): Integer;"),
                            [List](Script::TScriptArgs &A) { return Script::TValue(List(A.Self)->Add(A[0].AsObject())); }});
  Script::RegisterScriptClass(std::move(L));
  // Names TList as its parent, so scripts get Count and Add on a component list without declaring
  // them again.
  Script::RegisterScriptClass(Script::ScriptClassOf<TComponentList>(QStringLiteral("TComponentList"), QStringLiteral("TList")));
  return true;
}();
} // namespace

#include "platform/vcl/TypInfo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Component.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QReadWriteLock>

#include <memory>
#include <unordered_map>

namespace {

const QString KName = QStringLiteral("Name");
const QString KTag = QStringLiteral("Tag");

TComponent *ComponentPart(const QObject *AObject) { return ComponentOf(const_cast<QObject *>(AObject)); }

// The properties of one class by name, made once per class on first use. Exact: every
// name to the index of the most derived property that bears it, -1 when that one is not
// designable (the class's own lookup finds it, but it is not published). Folded: the
// names folded to upper case (A-Z) to the most derived designable property.
// Writable: the writable properties (published or not) by type id, in declaration order.
struct TPropTable {
  QHash<QString, int> Exact;
  QHash<QString, int> Folded;
  QHash<int, QList<int>> Writable;
  explicit TPropTable(const QMetaObject *M);
};

const TPropTable &PropTableOf(const QMetaObject *M);

TPropTable::TPropTable(const QMetaObject *M) {
  // A class's table starts as a copy of its base class's, whose properties come first under
  // the same indices: the widget classes' common part is made once, not again for each.
  int From = 0;
  if (const QMetaObject *Base = M->superClass()) {
    const TPropTable &B = PropTableOf(Base);
    Exact = B.Exact;
    Folded = B.Folded;
    Writable = B.Writable;
    From = M->propertyOffset();
  }
  // A derived class's properties come after its base's: later ones win.
  for (int J = From; J < M->propertyCount(); ++J) {
    const QMetaProperty P = M->property(J);
    const QString N = QString::fromLatin1(P.name());
    Exact.insert(N, P.isDesignable() ? J : -1);
    if (P.isDesignable())
      Folded.insert(UpperCase(N), J);
    if (P.isWritable())
      Writable[P.metaType().id()].append(J);
  }
}

// The table of a class, keyed by its description (static, as long as the program runs).
// A table once made is never changed, so a reference to it stays valid without the lock;
// the tables and the lock are never freed, so that a lookup from another object's
// destructor at the program's end still finds them.
const TPropTable &PropTableOf(const QMetaObject *M) {
  static auto *Lock = new QReadWriteLock;
  static auto *Tables = new std::unordered_map<const QMetaObject *, std::unique_ptr<const TPropTable>>;
  {
    QReadLocker R(Lock);
    if (const auto It = Tables->find(M); It != Tables->end())
      return *It->second;
  }
  auto New = std::make_unique<const TPropTable>(M);
  QWriteLocker W(Lock);
  // Another thread may have made it meanwhile: the first one stays.
  return *Tables->try_emplace(M, std::move(New)).first->second;
}

const TPropTable &PropTable(const QMetaObject *M) {
  // The class looked up last on this thread: a walk over a form asks for one class's
  // properties several times in a row.
  thread_local const QMetaObject *LastClass = nullptr;
  thread_local const TPropTable *LastTable = nullptr;
  if (M == LastClass)
    return *LastTable;
  const TPropTable &T = PropTableOf(M);
  LastClass = M;
  LastTable = &T;
  return T;
}

// Index of the published Q_PROPERTY with this name (the exact name first, else case-blind),
// or -1.
int FindProp(const QObject *AObject, const QString &APropName) {
  if (!AObject || APropName.isEmpty())
    return -1;
  const TPropTable &T = PropTable(AObject->metaObject());
  if (const auto It = T.Exact.constFind(APropName); It != T.Exact.constEnd() && *It >= 0)
    return *It;
  return T.Folded.value(UpperCase(APropName), -1);
}

// The component's own properties (Name, Tag), which no Q_PROPERTY carries: the name is
// compared before the object is asked whether it is a component at all.
bool IsComponentProp(const QString &APropName) {
  return SameComponentName(APropName, KName) || SameComponentName(APropName, KTag);
}

[[noreturn]] void NoProp(const QString &APropName) {
  throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(APropName));
}

} // namespace

QObject *PropObject(TObject *AObject) { return CrossCast<QObject>(AObject); }

bool IsPublishedProp(const QObject *AObject, const QString &APropName) {
  if (!AObject)
    return false;
  if ((SameComponentName(APropName, KName) || SameComponentName(APropName, KTag)) && ComponentPart(AObject))
    return true;
  if (SameComponentName(APropName, QStringLiteral("objectName")))
    return false;
  return FindProp(AObject, APropName) >= 0;
}

bool IsPublishedPropOf(TObject *AObject, const QString &APropName) {
  return IsPublishedProp(PropObject(AObject), APropName);
}

QVariant GetPropValue(const QObject *AObject, const QString &APropName) {
  if (TComponent *C = AObject && IsComponentProp(APropName) ? ComponentPart(AObject) : nullptr) {
    if (SameComponentName(APropName, KName))
      return C->Name();
    if (SameComponentName(APropName, KTag))
      return QVariant::fromValue<qlonglong>(C->Tag());
  }
  const QMetaProperty P = GetPropInfo(AObject, APropName);
  if (!P.isValid())
    NoProp(APropName);
  return P.read(AObject);
}

QVariant GetPropValueOf(TObject *AObject, const QString &APropName) {
  QObject *O = PropObject(AObject);
  if (!O)
    NoProp(APropName);
  return GetPropValue(O, APropName);
}

void SetPropValue(QObject *AObject, const QString &APropName, const QVariant &AValue) {
  if (TComponent *C = AObject && IsComponentProp(APropName) ? ComponentPart(AObject) : nullptr) {
    if (SameComponentName(APropName, KName)) {
      C->SetName(AValue.toString());
      return;
    }
    if (SameComponentName(APropName, KTag)) {
      bool Ok = false;
      const qlonglong V = AValue.toLongLong(&Ok);
      if (!Ok)
        throw EPropertyError(QStringLiteral("Invalid property value for Tag"));
      C->SetTag(static_cast<intptr_t>(V));
      return;
    }
  }
  const QMetaProperty P = GetPropInfo(AObject, APropName);
  if (!P.isValid())
    NoProp(APropName);
  if (!P.isWritable())
    throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(APropName));
  QVariant V = AValue;
  if (V.metaType() != P.metaType() && !P.isEnumType() && !V.convert(P.metaType()))
    throw EPropertyError(QStringLiteral("Invalid property value for %1").arg(APropName));
  if (!P.write(AObject, V))
    throw EPropertyError(QStringLiteral("Invalid property value for %1").arg(APropName));
}

void SetPropValueOf(TObject *AObject, const QString &APropName, const QVariant &AValue) {
  QObject *O = PropObject(AObject);
  if (!O)
    NoProp(APropName);
  SetPropValue(O, APropName, AValue);
}

QStringList GetPropList(const QObject *AObject) {
  QStringList L;
  if (!AObject)
    return L;
  if (ComponentPart(AObject)) {
    L << KName << KTag;
  }
  const QMetaObject *M = AObject->metaObject();
  for (int I = 0; I < M->propertyCount(); ++I) {
    const QMetaProperty P = M->property(I);
    const QString N = QString::fromLatin1(P.name());
    if (P.isDesignable() && N != QLatin1String("objectName"))
      L << N;
  }
  return L;
}

QStringList GetPropListOf(TObject *AObject) { return GetPropList(PropObject(AObject)); }

QMetaProperty GetPropInfo(const QObject *AObject, const QString &APropName) {
  if (SameComponentName(APropName, QStringLiteral("objectName")))
    return QMetaProperty();
  const int I = FindProp(AObject, APropName);
  return I >= 0 ? AObject->metaObject()->property(I) : QMetaProperty();
}

const QList<int> &WritablePropsOfType(const QMetaObject *AMeta, QMetaType AType) {
  static const QList<int> None;
  if (!AMeta)
    return None;
  const TPropTable &T = PropTable(AMeta);
  const auto It = T.Writable.constFind(AType.id());
  return It == T.Writable.constEnd() ? None : *It;
}

QString PropTypeName(const QObject *AObject, const QString &APropName) {
  if (AObject && IsComponentProp(APropName) && ComponentPart(AObject)) {
    if (SameComponentName(APropName, KName))
      return QStringLiteral("QString");
    if (SameComponentName(APropName, KTag))
      return QStringLiteral("qlonglong");
  }
  const QMetaProperty P = GetPropInfo(AObject, APropName);
  return P.isValid() ? QString::fromLatin1(P.typeName()) : QString();
}

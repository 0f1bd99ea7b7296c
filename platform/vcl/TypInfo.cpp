#include "platform/vcl/TypInfo.h"

#include "platform/vcl/Component.h"

#include <QMetaObject>
#include <QObject>

namespace {

const QString KName = QStringLiteral("Name");
const QString KTag = QStringLiteral("Tag");

TComponent *ComponentPart(const QObject *AObject) {
  return dynamic_cast<TComponent *>(const_cast<QObject *>(AObject));
}

// Index of the published Q_PROPERTY with this name (case-blind), or -1.
int FindProp(const QObject *AObject, const QString &APropName) {
  if (!AObject || APropName.isEmpty())
    return -1;
  const QMetaObject *M = AObject->metaObject();
  const QByteArray Exact = APropName.toLatin1();
  const int I = M->indexOfProperty(Exact.constData());
  if (I >= 0 && M->property(I).isDesignable())
    return I;
  for (int J = M->propertyCount() - 1; J >= 0; --J) {
    const QMetaProperty P = M->property(J);
    if (P.isDesignable() && SameComponentName(QString::fromLatin1(P.name()), APropName))
      return J;
  }
  return -1;
}

[[noreturn]] void NoProp(const QString &APropName) {
  throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(APropName));
}

} // namespace

QObject *PropObject(TObject *AObject) { return dynamic_cast<QObject *>(AObject); }

bool IsPublishedProp(const QObject *AObject, const QString &APropName) {
  if (!AObject)
    return false;
  if (ComponentPart(AObject) && (SameComponentName(APropName, KName) || SameComponentName(APropName, KTag)))
    return true;
  if (SameComponentName(APropName, QStringLiteral("objectName")))
    return false;
  return FindProp(AObject, APropName) >= 0;
}

bool IsPublishedPropOf(TObject *AObject, const QString &APropName) {
  return IsPublishedProp(PropObject(AObject), APropName);
}

QVariant GetPropValue(const QObject *AObject, const QString &APropName) {
  if (TComponent *C = AObject ? ComponentPart(AObject) : nullptr) {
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
  if (TComponent *C = AObject ? ComponentPart(AObject) : nullptr) {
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

QString PropTypeName(const QObject *AObject, const QString &APropName) {
  if (AObject && ComponentPart(AObject)) {
    if (SameComponentName(APropName, KName))
      return QStringLiteral("QString");
    if (SameComponentName(APropName, KTag))
      return QStringLiteral("qlonglong");
  }
  const QMetaProperty P = GetPropInfo(AObject, APropName);
  return P.isValid() ? QString::fromLatin1(P.typeName()) : QString();
}

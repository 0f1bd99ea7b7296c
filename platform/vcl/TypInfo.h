#pragma once
// Published properties by name. A published property is a Q_PROPERTY of the object's
// class (designable); names are looked up without regard to the case of A-Z, as Delphi.
// Every component also publishes "Name" and "Tag" (Qt's own "objectName" is left out of the
// lists: "Name" stands for it).
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"

#include <QMetaProperty>
#include <QStringList>
#include <QVariant>

#include <type_traits>

class QObject;

RTL_DECLARE_EXCEPTION(EPropertyError, Exception)

// The Qt object of a TObject (a component beside a QObject), or nullptr.
QObject *PropObject(TObject *AObject);

// The TObject overloads below serve objects that are not visibly QObjects (a TObject* or
// TComponent* in hand); an object that is both goes to the QObject overload.
template <class T>
concept TNotQObjectPtr = std::is_convertible_v<T *, TObject *> && !std::is_convertible_v<T *, const QObject *>;

bool IsPublishedProp(const QObject *AObject, const QString &APropName);
bool IsPublishedPropOf(TObject *AObject, const QString &APropName);
template <TNotQObjectPtr T> bool IsPublishedProp(T *AObject, const QString &APropName) {
  return IsPublishedPropOf(AObject, APropName);
}

// The value; EPropertyError "Property X does not exist" when it is not published.
QVariant GetPropValue(const QObject *AObject, const QString &APropName);
QVariant GetPropValueOf(TObject *AObject, const QString &APropName);
template <TNotQObjectPtr T> QVariant GetPropValue(T *AObject, const QString &APropName) {
  return GetPropValueOf(AObject, APropName);
}

// Writes the value (converted to the property's type); EPropertyError when the property does
// not exist, is read-only or does not take the value.
void SetPropValue(QObject *AObject, const QString &APropName, const QVariant &AValue);
void SetPropValueOf(TObject *AObject, const QString &APropName, const QVariant &AValue);
template <TNotQObjectPtr T> void SetPropValue(T *AObject, const QString &APropName, const QVariant &AValue) {
  SetPropValueOf(AObject, APropName, AValue);
}

// The published property names in declaration order (base classes first).
QStringList GetPropList(const QObject *AObject);
QStringList GetPropListOf(TObject *AObject);
template <TNotQObjectPtr T> QStringList GetPropList(T *AObject) { return GetPropListOf(AObject); }

// The Qt description of a published property (invalid when there is none; "Name" and "Tag"
// have none).
QMetaProperty GetPropInfo(const QObject *AObject, const QString &APropName);
// The indices of the writable properties of a class (published or not) whose type is AType,
// in declaration order; the list is made once per class and lives as long as the program.
const QList<int> &WritablePropsOfType(const QMetaObject *AMeta, QMetaType AType);
// The type name of a published property ("QString", "QStringList", "QFont", "int" ...), or
// an empty text.
QString PropTypeName(const QObject *AObject, const QString &APropName);

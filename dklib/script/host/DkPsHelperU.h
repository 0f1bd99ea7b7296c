#pragma once
// Reflective access to any object of the program for scripts: class facts, list items,
// properties and fields by name, method calls, and the evaluator of call expressions
// written as text (CallcPascal).
//
// An object's members are found, names compared ignoring letter case, in the classes the
// script engine knows (the standard imports and the recorded classes), then in its Qt
// meta-object (published properties, invokable methods). Its fields are the components
// it owns, by name (a form's Edit1).
#include "dklib/script/engine/ScriptValue.h"
#include "platform/rtl/TObject.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace Script {
class TScriptEngine;
struct TValue;
} // namespace Script

namespace DkPsHelper {

enum TValType { vtProperty, vtField, vtEvent, vtMethod };

// The engine whose class declarations give the members of objects (the host's own during
// its runs, else one with the standard imports).
Script::TScriptEngine &ReflectionEngine();
void SetReflectionEngine(Script::TScriptEngine *AEngine); // nil: back to the shared one
// Called by an engine that goes away: the shared one takes over when it was the current.
void ReleaseReflectionEngine(Script::TScriptEngine *AEngine);

// Members by name; false when the object has no such member.
bool ReadProperty(TObject *AObject, const QString &AName, Script::TValue &AValue);
bool WriteProperty(TObject *AObject, const QString &AName, const Script::TValue &AValue);
bool ReadField(TObject *AObject, const QString &AName, Script::TValue &AValue);
bool HasMethod(TObject *AObject, const QString &AName);
bool CallMethod(TObject *AObject, const QString &AName, const std::vector<Script::TValue> &AArgs,
                Script::TValue &AResult);

class THelperValue;

// The target object seen through the helper.
class THelper {
public:
  explicit THelper(TObject *ATarget) : FTarget(ATarget) {}
  QString ClassName() const;
  bool ClassNameIs(const QString &AName) const;
  QString ClassParent() const; // the parent class's script name
  QString UnitName() const;
  qint64 ToInteger() const { return reinterpret_cast<qint64>(FTarget); }
  // The target as a list (its class is TList or its name contains "TLIST") or a collection.
  TObject *Items(int AIndex) const;
  int Count() const;
  // Accessors of one member; each serves one value operation and is freed by it.
  THelperValue *Fields(const QString &AName) const;
  THelperValue *Propertys(const QString &AName) const;
  THelperValue *Events(const QString &AName) const;
  THelperValue *Methods(const QString &AName) const;
  // The value of a call expression ("Query1.FieldByName('ADI').AsString", "Edit1.Text := 'x'")
  // on the target: integers as Int64, texts as strings, floats as floats, anything else
  // Unassigned.
  QVariant CallcPascal(const QString &ACallcStr) const;

private:
  TObject *FTarget;
};

struct THelpValueType {
  QString Name;
  TObject *Self = nullptr;
  TValType ValType = vtProperty;
};

// An accessor of one member of a target, used up by its first value operation.
class THelperValue : public TObject {
public:
  explicit THelperValue(const THelpValueType &ASettings);
  ~THelperValue() override;
  QString ClassName() const override { return QStringLiteral("THelperValue"); }
  THelpValueType ValueSettings;

  // Whether the pointer is an accessor that has not been used up yet.
  static bool IsLive(const TObject *AObject);
  // Whether the pointer was an accessor that is gone.
  static bool WasAccessor(const TObject *AObject);
  // The member's value (Unassigned when the accessor is gone); the accessor is freed.
  // EPropertyError-like Exception when the member does not exist.
  static Script::TValue Read(TObject *AAccessor);
  static void Write(TObject *AAccessor, const Script::TValue &AValue);
  static bool Exists(TObject *AAccessor);
  // The captured handler (vtEvent, vtMethod) or the member's object.
  static TObject *AsObject(TObject *AAccessor);
};

// A handler captured from a target: its object and member name.
class TDkCalcHelperEvent : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TDkCalcHelperEvent"); }
  TObject *Obj = nullptr;
  TValType HType = vtMethod;
  QString MName;
  Script::TValue Method;                 // a script procedure (method value), Empty when none
  std::function<void(TObject *)> Handler; // the handler an event property held
};

// An object handle that travels through scripts as an integer.
enum TDkCalcHelperDataType { achDTObject, achDTPointer };
class TToIntClass : public TObject {
public:
  TToIntClass();
  ~TToIntClass() override;
  QString ClassName() const override { return QStringLiteral("TToIntClass"); }
  TDkCalcHelperDataType DataType = achDTObject;
  TObject *ObjectData = nullptr;
  void *PointerData = nullptr;
  // The number scripts carry: an entry of the table of live handles, never an address.
  qint64 Handle() const { return FHandle; }
  static TToIntClass *FromHandle(qint64 AHandle); // nil when no live handle has that number

private:
  qint64 FHandle;
};

// The dynamic call engine: calls member AName of ATarget (a captured handler: its member)
// with the arguments; every exception is swallowed and the result stays Unassigned.
QVariant DynamicCall(TObject *ATarget, const QString &AName, const QVariantList &AArgs);

} // namespace DkPsHelper

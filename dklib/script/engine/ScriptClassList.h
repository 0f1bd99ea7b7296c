#pragma once
// The program's classes that scripts may use: every library appends its own classes in its
// start-up routine (so the script host links none of the libraries whose classes it lists),
// and the class recorder declares them to the script compiler.
//
// A class is known by its description for scripts: its script name, its parent's script
// name, the Qt meta-object that carries its published properties, enumerations and
// invokable methods (nil for a class without one), the test whether an object is of the
// class, and the event properties and hand-written methods the meta-object cannot express.
#include "dklib/script/engine/ScriptValue.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <deque>
#include <vector>

class TObject;
struct QMetaObject;

namespace Script {

class TScriptEngine;
struct TScriptArgs;

// The name hash of class names: ASCII letters a-z raised to A-Z, other bytes (the
// Windows-1254 byte of a Turkish letter) kept, h := rol(h, 7) + byte over 32 bits.
int DkNameHash(const QString &AName);

struct TScriptClassMethod {
  QString Decl; // "function NodeExists(ANodes: Array Of String): Boolean;"
  std::function<TValue(TScriptArgs &)> Impl;
};

// A field of the class (a member the meta-object does not publish): scripts see it as a
// read-write property of its type.
struct TScriptClassField {
  QString Name, TypeName;
  bool Published = true; // published or public; else it is declared but gets no accessor
  std::function<TValue(TObject *)> Get;
  std::function<void(TObject *, const TValue &)> Set;
};

struct TScriptClassDef {
  QString Name;
  QString ParentName;                    // empty: TObject
  const QMetaObject *Meta = nullptr;     // published properties, Q_ENUMs, Q_INVOKABLEs
  std::function<bool(TObject *)> IsA;    // whether an object is of the class
  std::vector<QString> EventProperties;  // properties of a method type (never exposed)
  // Property types by the names the program gives them where the meta-object only knows
  // the C++ type ("Color" -> "TColor").
  std::vector<std::pair<QString, QString>> PropertyTypes;
  std::vector<TScriptClassField> Fields;
  std::vector<TScriptClassMethod> ExtraMethods;
};
using TScriptClassRef = std::shared_ptr<const TScriptClassDef>;

// One program class known to the recorder; the hash is that of the class's name.
class TDkClass {
public:
  explicit TDkClass(TScriptClassRef AClass = {}) { SetClassItem(std::move(AClass)); }
  const TScriptClassRef &ClassItem() const { return FClass; }
  void SetClassItem(TScriptClassRef AClass);
  int Hash() const { return FHash; }
  bool GlobalClass = true;

private:
  TScriptClassRef FClass;
  int FHash = 0;
};

// The class list, appended to only (a class may appear twice; lookups take the first).
std::deque<TDkClass> &gScriptClassList();

// Appends a class at start-up and returns its description (for the recorder's lookups).
TScriptClassRef RegisterScriptClass(TScriptClassDef ADef, bool AGlobalClass = true);
template <class T> TScriptClassDef ScriptClassOf(const QString &AName, const QString &AParent) {
  TScriptClassDef D;
  D.Name = AName;
  D.ParentName = AParent;
  D.IsA = [](TObject *O) { return dynamic_cast<T *>(O) != nullptr; };
  return D;
}

const TDkClass *FindClassByHash(int AHash);
const TDkClass *FindClassByName(const QString &AName);

} // namespace Script

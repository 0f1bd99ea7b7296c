#pragma once
// The catalogue in which the class recorder describes the program's classes before it
// declares them to scripts: per class its properties, fields, methods, enumerations, sets
// and the event and variable types it needs, and the grouping of overloaded methods.
// The catalogue stores, looks up and orders; it does no reflection and no registration.
#include "dklib/script/engine/ScriptClassList.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Script {
struct TValue;
struct TScriptArgs;
} // namespace Script

namespace DkPsClasses {

using Script::DkNameHash;
using Script::TDkClass;
using TClass = Script::TScriptClassRef;

enum TTypeKind {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar,
  tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,
  tkClassRef, tkPointer, tkProcedure, tkBoolean
};
enum TMemberVisibility { mvPrivate, mvProtected, mvPublic, mvPublished };
enum TMethodKind { mkProcedure, mkFunction, mkConstructor, mkDestructor };

// The script names of the base types, by their place: 0 integer ... 9 UnicodeString.
extern const std::array<QString, 10> BaseTypeNames;

struct TProperty {
  TClass PropertyClass; // of a class-typed property
  QString PropertyName;
  QString PropertyTypeStr; // the script type chosen for it
  QString PropertyTypeOrj; // the type's own name
  TTypeKind TypeKind = tkUnknown;
  bool IsReadable = false, IsWritable = false;
  QString EnumerationStr, SetOfClassName, SetOfEnumerationStr;
  TMemberVisibility Visibility = mvPublished;
};

struct TClassField {
  QString FieldName;
  TMemberVisibility Visibility = mvPublished;
  QString TypeStr;
  TTypeKind TypeKind = tkUnknown;
  TClass FieldClass;
};

struct TMethods {
  bool Default = false;
  TMethodKind MethodKind = mkProcedure;
  QString MethodFullName; // the script declaration
  QString MethodName;
  QString ResultName;
  bool IsConstructor = false, IsDestructor = false, IsClassMethod = false;
  std::function<Script::TValue(Script::TScriptArgs &)> CodeAddress;
  int MetaIndex = -1; // the Qt meta-method behind it (-1: hand-written)
  TClass ReturnClass;
  std::vector<TClass> ParamsList; // the classes of its class-typed parameters (references)
  int ParamsCount = 0;
};

struct TEnumList {
  QString EnumName;
  QString EnumList; // "a,b,c"
  bool Recorded = false;
};

struct TSetofList {
  QString SetOfClassName, SetOfBaseClassName;
  bool Recorded = false;
};

enum TDType { dtEvent, dtVaraible };

class TDataType {
public:
  const QString &Name() const { return FName; }
  void SetName(const QString &AName) {
    FName = AName;
    Hash = DkNameHash(AName);
  }
  int Hash = 0;
  QString Params;
  TDType DType = dtVaraible;

private:
  QString FName;
};

// The catalogue of one class; it owns its lists and their entries.
class TClassInfo {
public:
  TClass FClass;
  std::vector<std::unique_ptr<TProperty>> Propertys;
  std::vector<std::unique_ptr<TClassField>> Fields;
  std::vector<std::unique_ptr<TMethods>> Methods;
  std::vector<std::unique_ptr<TEnumList>> Enums;
  std::vector<std::unique_ptr<TSetofList>> SetOfs;
  std::vector<std::unique_ptr<TDataType>> DataTypes;
  void *PSCompileTimeClass = nullptr; // the compiler's class once declared (not owned)
  int Sira = 0;
  bool GlobalClass = true;
  bool IsComponent = false;

  // The first entry whose name equals AName ignoring letter case; nil when none.
  TMethods *FindMethod(const QString &AName) const;
  TClassField *FindFields(const QString &AName) const;
  TProperty *FindPropertys(const QString &AName) const;
  TEnumList *FindEnum(const QString &AName) const;
};

// An empty class registered as the general script class.
class TGenelClass {};

using TMethodSimilars = std::vector<std::vector<TMethods *>>;

// Appends one group per method name that occurs more than once in AMethods (ignoring
// case), in the order of the groups' first members; within a group the methods are
// ordered by the decimal text of their parameter count, as text (10 before 2).
void SimilarMethods(const std::vector<std::unique_ptr<TMethods>> &AMethods, TMethodSimilars &ASimilars);

} // namespace DkPsClasses

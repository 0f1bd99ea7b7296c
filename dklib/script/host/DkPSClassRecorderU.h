#pragma once
// The class recorder: makes the program's classes usable in scripts without hand-written
// import code. From a class's description for scripts (its Qt meta-object, its fields and
// hand-written methods) it builds the catalogue entry (TClassInfo) and declares the class,
// its enumerations, sets, properties and methods to the script engine, with their
// implementations. It also declares a fixed block of base types and constants, the indexed
// default properties of the list classes and the two bridges to the reflection helper.
#include "dklib/script/host/DkPsClassesU.h"

#include <QStringList>

namespace Script {
class TScriptEngine;
}

namespace DkPSClassRecorder {

using DkPsClasses::TClass;
using DkPsClasses::TClassInfo;

// Every description built so far, in the order built (never emptied).
std::vector<std::unique_ptr<TClassInfo>> &gClassInfoList();
// The data types the closing step declares (nothing in this program adds to it).
std::vector<std::unique_ptr<DkPsClasses::TDataType>> &gDataTypeList();

// The base block of types and constants (names the engine knows are left alone).
void RegisterBaseDeclarations(Script::TScriptEngine &E);
// The cached or newly built description of a class.
TClassInfo *GetClassInfo(const TClass &AClass, bool AGlobalClass);
TClassInfo *FindClassInfo(const TClass &AClass);
void AddClasses(const std::vector<TClass> &AClasses, bool AGlobalClass);
const Script::TDkClass *FindClassByClass(const TClass &AClass);
// The description of the empty general class.
const TClass &GenelClass();

// Declares one class (its parent first) unless the engine knows its name already.
void RegisterClassComp(Script::TScriptEngine &E, const TClass &AClass, bool AGlobalClass);
// The whole list: the base block, the general class, then, with DebugMode off and a
// list of hashes, the global classes whose hashes are listed, else every global class;
// last the indexed default properties.
void RegisterAllClassesComp(Script::TScriptEngine &E, const QStringList &AClassList, bool ADebugMode);
// The closing step: every entry of gDataTypeList.
void RegisterDataTypes(Script::TScriptEngine &E);

// The script name of a base type ("Integer" -> "integer"), empty when it is none of them.
QString BaseTypeName(const QString &ATypeName);

} // namespace DkPSClassRecorder

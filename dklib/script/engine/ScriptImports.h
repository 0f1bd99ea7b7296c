#pragma once
// The standard declarations every script may use: string, conversion, date and time
// routines, the message dialogs with the mb*, mr* and cl* constants, and the platform
// classes (TObject, TPersistent, TComponent, TStrings/TStringList, TDataSet/TField and the
// forms and controls).
namespace Script {

class TScriptEngine;

void RegisterStandardImports(TScriptEngine &AEngine);

} // namespace Script

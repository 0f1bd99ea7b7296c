#pragma once
// The standard declarations every script may use, in this order: the date and time
// routines; objects, persistent objects and components; streams and string lists; graphics
// (ScriptGraphics.h); controls; buttons and the other standard controls; notebook and
// header controls; forms with the screen and the application; interface basics; data sets
// and fields; the band-report engine's report and band classes and its printable controls
// (declared by the report library, see SetImportGroup); the dialogs; the file modes; then
// the system routines (texts, conversions, numbers, files) and the grid's columns and the
// clipboard.
#include <functional>

namespace Script {

class TScriptEngine;

void RegisterStandardImports(TScriptEngine &AEngine);

// The groups of the standard declarations whose classes live in a library above the engine.
// That library gives the group's declarations when the program starts; every engine made
// afterwards declares them at the group's place (without the library, the group is empty).
enum class TImportGroup { ReportClasses, ReportControls };
void SetImportGroup(TImportGroup AGroup, std::function<void(TScriptEngine &)> ADeclare);

} // namespace Script

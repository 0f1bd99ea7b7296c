#pragma once
// The compiler: parses a script text, checks it against the declarations of the host and
// the script's own, and builds the program tree. It goes on after an error (to the next
// statement or declaration), so that one compile reports every error it finds.
#include "dklib/script/engine/ScriptEngine.h"

#include <vector>

namespace Script {

struct TProgram;

// Builds AProgram from the engine's declarations and AText; the messages are appended.
bool CompileProgram(TScriptEngine &AEngine, const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText,
                    TProgram &AProgram, std::vector<TScriptMessage> &AMessages);

// Whether a name is one of the compiler's own types (Integer, string, TDateTime ...).
bool IsBuiltinTypeName(const QString &AName);

} // namespace Script

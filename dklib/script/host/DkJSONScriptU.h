#pragma once
// The program's JSON tree (TJSON) for scripts: its two kinds as enumerations and the class
// with its accessors, declared with their implementations.
namespace Script {
class TScriptEngine;
}

void SIRegister_JSON(Script::TScriptEngine &E);

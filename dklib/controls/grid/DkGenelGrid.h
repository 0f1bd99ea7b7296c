#pragma once
// The grid library's part in the general component's set-up.

// Fills the set-up step that makes the action "Ctrl+Alt+F9" in the main form's action
// list (TDkGenelFormHooks::CreateActionDBFieldStr): its execution is GetActiveDBField.
// The program calls it once before the main form hands its components over.
void RegisterGridRoutineHooks();

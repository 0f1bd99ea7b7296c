#pragma once
// The general component of the library. (Being built: for now the unit-wide
// switches that the data access units read.)

// The MS SQL Server database stores Unicode text (set by TDkGenelCmp's DBIsUnicode setter).
extern bool gDkDBIsUnicode;
// The product generation supports sequences (set by TDkZenvaraGenelCmp::SetComponentWL).
extern bool gDkMSSQLSequence;

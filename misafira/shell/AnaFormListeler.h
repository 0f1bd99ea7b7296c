#pragma once
// The fixed lists of the main form's string holder StrHolder1 (built into the program).
#include <QStringList>

// The guest columns that may be made mandatory, one line "COLUMN=Caption=Type" each, the
// type being "Metin", "Tarih" or "TamSayi" (named list "MisafirZorunluAlan").
QStringList MisafirZorunluAlanSatirlari();
// The nationalities and countries, one line "CODE NAME" each; the code ends at the first
// blank (named list "Ulkeler").
QStringList UlkeSatirlari();

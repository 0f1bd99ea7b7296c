#pragma once
// The system's font configuration (fontconfig), read at the program's start.
//
// FcInit reads the configuration file with every file it includes, then reads each
// template of the configuration folder once more only to list its description for the
// configuration tools (fc-conflist); on a desktop of today that second pass is a third of
// its time, and nothing of it takes part in choosing a font. YaziTipiAyarlariOku reads the
// configuration as FcInit's first pass does, with the same file (FONTCONFIG_FILE and
// FONTCONFIG_PATH are honoured) and the same font caches, and builds its font set.
typedef struct _FcConfig FcConfig;

// A new configuration read so, its fonts built; nullptr when the file cannot be read or
// names no cache folder (FcInit then has its own remedies: a built-in configuration, the
// user's cache folder).
FcConfig *YaziTipiAyarlariOku();

// Makes the configuration read so the program's current one, before any other part of the
// program asks fontconfig for anything; without it (or when fontconfig's debugging output is
// asked for with FC_DEBUG, which FcInit alone switches on) FcInit reads it.
void YaziTipiAyarlariniYukle();

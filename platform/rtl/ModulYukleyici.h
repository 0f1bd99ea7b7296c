#pragma once
// The program's plug-in modules (Qt plug-ins that link Qt only and bring libraries the
// program's start does not need): a module is looked for beside the program, else in the
// build folder (the test programs and a program started from the build), and once loaded
// stays loaded for the rest of the program.
#include <QString>

class QObject;

struct TModulYuklemesi {
  // The module's root object (qobject_cast gives the interface); nullptr when none could be
  // loaded.
  QObject *Nesne = nullptr;
  // Why not: "<file> bulunamadı", or the loader's errors.
  QString Hata;
};

// Loads the module file ADosya whose root object implements the interface AIid (the first
// of the two places that has such a one); AYapiKlasoru is the build folder (empty: none).
TModulYuklemesi ModulYukle(const QString &ADosya, const QString &AYapiKlasoru, const char *AIid);

#pragma once
// Program-wide constants and session flags shared by the company login and the
// general component. gSabitler is created when the application object starts and
// lives until it ends, in every program that links the library (the library's build
// keeps this unit in every such program).
#include "platform/rtl/Variants.h"

#include <QString>
#include <cstdint>

class TSabitler {
public:
  // Sets the fields and creates the "Logs/" folder of the program folder.
  TSabitler();

  // The program folder + "Config.json"; kept for hosts of the library.
  QString ConfigFileName;
  // Product generation; 0 unless a host of the library sets it.
  std::uint8_t ZenvaraVersion = 0;
  QString Versiyon;
  // Set by the company login while a company login is active.
  bool IsLogin = false;
  QString AppKod;

  // 0: AppKod followed by ZenvaraVersion when that is not 0;
  // 1: the shared cache's "ABKFINServer" (default: the finance service's built-in base address);
  // 2: the shared cache's "IsDebug" (default false);
  // 3: the program folder + "Logs/".
  // Any other index gives an unassigned value.
  void GetByIndex(int AIndex, Variant &AValue) const;
  Variant GetByIndex(int AIndex) const;

  // The built-in base address of the finance service (a setting of the build).
  static QString DefaultABKFINServer();
};

extern TSabitler *gSabitler;

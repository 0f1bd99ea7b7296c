/*
 * Holds the program-wide settings object and ties its life to the Qt application. Creation is
 * registered to run as the application object starts, and a post routine frees the object when the
 * application ends. GetByIndex works out its values at the time of the call from the fields, the
 * shared cache and the program folder.
 */
#include "dklib/core/util/SabitlerU.h"

#include "dklib/core/util/CacheU.h"
#include "platform/rtl/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

#ifndef MISAFIRA_ABKFIN_SERVER
#error "MISAFIRA_ABKFIN_SERVER (the finance service's base address) is a setting of the build"
#endif

TSabitler *gSabitler = nullptr;

namespace {

std::unique_ptr<TSabitler> gSabitlerHolder;

void FreeSabitler() {
  // Cleared before the object is destroyed, so the global never points to a freed one.
  gSabitler = nullptr;
  gSabitlerHolder.reset();
}

// The program constants start with the application object, once the program folder
// can be known.
void CreateSabitler() {
  if (gSabitlerHolder)
    return;
  gSabitlerHolder = std::make_unique<TSabitler>();
  gSabitler = gSabitlerHolder.get();
  qAddPostRoutine(FreeSabitler);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CreateSabitler)

TSabitler::TSabitler() {
  const QString Folder = ProgramFolder();
  ConfigFileName = Folder + "Config.json";
  QDir().mkpath(Folder + "Logs");
}

QString TSabitler::DefaultABKFINServer() { return QStringLiteral(MISAFIRA_ABKFIN_SERVER); }

void TSabitler::GetByIndex(int AIndex, Variant &AValue) const {
  switch (AIndex) {
  case 0:
    // With AppKod "AB", version 3 gives "AB3" and version 0 gives "AB".
    AValue = ZenvaraVersion != 0 ? AppKod + QString::number(ZenvaraVersion) : AppKod;
    break;
  case 1:
    AValue = DefaultCache()->Get(QStringLiteral("ABKFINServer"), DefaultABKFINServer());
    break;
  case 2:
    AValue = DefaultCache()->Get(QStringLiteral("IsDebug"), false);
    break;
  case 3:
    AValue = ProgramFolder() + "Logs/";
    break;
  default:
    AValue = Unassigned();
    break;
  }
}

Variant TSabitler::GetByIndex(int AIndex) const {
  Variant V;
  GetByIndex(AIndex, V);
  return V;
}

// Per-form filter settings of the list forms: the sort choice, the operators and
// separators the user's customisation gave the filter controls, the custom filter fields,
// and the per-user file of a form's placement storage. All files lie in IniDizini.
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/Forms.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"

void TDkGenelCmp::CreateJvStorage(TForm *Form, TJvFormStorage *AJvFormStorage) {
  if (!Form || !AJvFormStorage)
    return;
  auto *Storage = new TJvAppIniFileStorage(Form);
  try {
    Storage->SetName(QStringLiteral("JvAppIniFileStorage1"));
  } catch (const Exception &) {
    // a name the form already uses: the storage stays unnamed
  }
  Storage->SetLocation(flCustom);
  Storage->SetFileName(FormAyarDizini() + Form->ClassName() + QStringLiteral(".ini"));
  AJvFormStorage->SetAppStoragePath(Form->ClassName().mid(1) + QLatin1Char('\\'));
  AJvFormStorage->SetAppStorage(Storage);
  Storage->Reload();
  AJvFormStorage->RestoreFormPlacement();
}

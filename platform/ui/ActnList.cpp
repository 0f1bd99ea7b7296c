/*
 * Keeps actions and the list that holds them in step, and runs them by call or by shortcut.
 * Membership changes only through SetActionList, which edits both the action's pointer and the
 * list's array. A key goes from IsShortCut through Update to Execute, so OnUpdate can adjust
 * Enabled before it is tested.
 */
#include "platform/ui/ActnList.h"

TAction::TAction(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TAction::~TAction() {
  Destroying();
  SetActionList(nullptr);
}

void TAction::SetCaption(const QString &AValue) {
  FCaption = AValue;
  emit Changed();
}
void TAction::SetHint(const QString &AValue) {
  FHint = AValue;
  emit Changed();
}
void TAction::SetShortCut(TShortCut AValue) {
  FShortCut = AValue;
  emit Changed();
}
void TAction::SetEnabled(bool AValue) {
  if (FEnabled == AValue)
    return;
  FEnabled = AValue;
  emit Changed();
}
void TAction::SetVisible(bool AValue) {
  if (FVisible == AValue)
    return;
  FVisible = AValue;
  emit Changed();
}
void TAction::SetChecked(bool AValue) {
  if (FChecked == AValue)
    return;
  FChecked = AValue;
  emit Changed();
}
void TAction::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  emit Changed();
}

void TAction::SetActionList(TActionList *AList) {
  if (FActionList == AList)
    return;
  if (FActionList)
    FActionList->FActions.removeOne(this);
  FActionList = AList;
  if (AList)
    AList->FActions.append(this);
}

int TAction::Index() const { return FActionList ? static_cast<int>(FActionList->FActions.indexOf(const_cast<TAction *>(this))) : -1; }

bool TAction::Update() {
  if (!OnUpdate)
    return false;
  OnUpdate(this);
  return true;
}

bool TAction::Execute() {
  Update();
  if (!FEnabled)
    return false;
  // The toggle precedes OnExecute, so the handler reads the new Checked; without a handler the
  // toggle stays and the result is false.
  if (FAutoCheck)
    SetChecked(!FChecked);
  if (!OnExecute)
    return false;
  OnExecute(this);
  return true;
}

TActionList::TActionList(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TActionList::~TActionList() {
  Destroying();
  // The loop ends because each deleted action takes itself out of FActions in its destructor.
  while (!FActions.isEmpty())
    delete FActions.last();
}

TAction *TActionList::Actions(int AIndex) const {
  if (AIndex < 0 || AIndex >= FActions.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FActions.at(AIndex);
}

bool TActionList::IsShortCut(TShortCut AShortCut) {
  if (!AShortCut)
    return false;
  // A copy is walked, so a handler that adds or removes list entries does not disturb the loop.
  const QList<TAction *> L = FActions;
  for (TAction *A : L)
    if (A->ShortCut() == AShortCut) {
      // The first match decides: if it is disabled, a later action with the same shortcut is not
      // tried.
      A->Update();
      if (!A->Enabled())
        return false;
      return A->Execute();
    }
  return false;
}

void TActionList::UpdateActions() {
  const QList<TAction *> L = FActions;
  for (TAction *A : L)
    A->Update();
}

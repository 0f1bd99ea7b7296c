/*
 * Converts shortcuts between keys, values and texts, and mirrors a tree of menu items into Qt
 * actions and menus. An item's fields are the truth; UpdateAction copies them to Qt, and a linked
 * action overwrites them through ActionChanged. Qt menus are made empty and marked dirty, then
 * filled by Flush when asked for or about to show; from then on Insert and Delete change them one
 * action at a time. Changes that touch the top level reach the owning menu through MenuChanged. A
 * click in Qt and a routed shortcut both end in Click.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/ActnList.h"
#include "platform/vcl/Application.h"

#include <QKeyEvent>
#include <QMenuBar>

// --- Shortcut texts.

namespace {
struct TKeyName {
  WORD Key;
  const char *Name;
};
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},     {VK_TAB, "Tab"},      {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},   {VK_PRIOR, "PgUp"},   {VK_NEXT, "PgDn"},      {VK_END, "End"},
    {VK_HOME, "Home"},     {VK_LEFT, "Left"},    {VK_UP, "Up"},          {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},     {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},     {VK_PAUSE, "Pause"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"},
    {VK_DIVIDE, "Num /"},
};

// TextToShortCut searches through this same function, so a name added here can be both written and
// read. The empty text means the key has no name.
QString KeyName(WORD AKey) {
  if ((AKey >= 'A' && AKey <= 'Z') || (AKey >= '0' && AKey <= '9'))
    return QString(QChar(AKey));
  if (AKey >= VK_F1 && AKey <= VK_F24)
    return QStringLiteral("F") + QString::number(AKey - VK_F1 + 1);
  if (AKey >= VK_NUMPAD0 && AKey <= VK_NUMPAD0 + 9)
    return QStringLiteral("Num ") + QString::number(AKey - VK_NUMPAD0);
  for (const TKeyName &K : KeyNames)
    if (K.Key == AKey)
      return QString::fromLatin1(K.Name);
  return QString();
}

// Takes a modifier name off the front of S (ignoring case).
bool TakePrefix(QString &S, const QString &APrefix) {
  // A text that is nothing but the modifier is not taken, so S never becomes empty here.
  if (!S.startsWith(APrefix, Qt::CaseInsensitive) || S.size() == APrefix.size())
    return false;
  S = S.mid(APrefix.size());
  return true;
}
} // namespace

TShortCut ShortCut(WORD AKey, TShiftState AShift) {
  // The high byte belongs to the modifier bits, so a key that reaches into it cannot be stored.
  // Ctrl with "A" (0x41) gives 0x4041.
  if (AKey & 0xFF00)
    return 0;
  TShortCut R = AKey;
  if (AShift.Contains(ssShift))
    R |= scShift;
  if (AShift.Contains(ssCtrl))
    R |= scCtrl;
  if (AShift.Contains(ssAlt))
    R |= scAlt;
  return R;
}

void ShortCutToKey(TShortCut AShortCut, WORD &AKey, TShiftState &AShift) {
  AKey = AShortCut & 0xFF;
  unsigned S = 0;
  if (AShortCut & scShift)
    S |= ssShift;
  if (AShortCut & scCtrl)
    S |= ssCtrl;
  if (AShortCut & scAlt)
    S |= ssAlt;
  AShift = TShiftState(S);
}

QString ShortCutToText(TShortCut AShortCut) {
  const QString Name = KeyName(AShortCut & 0xFF);
  // Modifiers without a named key give no text at all, not a dangling "Ctrl+".
  if (Name.isEmpty())
    return QString();
  QString R;
  if (AShortCut & scShift)
    R += QStringLiteral("Shift+");
  if (AShortCut & scCtrl)
    R += QStringLiteral("Ctrl+");
  if (AShortCut & scAlt)
    R += QStringLiteral("Alt+");
  return R + Name;
}

TShortCut TextToShortCut(const QString &AText) {
  QString S = AText.trimmed();
  TShortCut Mods = 0;
  // Goes round until no modifier is found, which allows any order: "alt+ctrl+a" collects scAlt and
  // scCtrl (0xC000), and the "a" left over makes it 0xC041.
  for (bool Found = true; Found;) {
    Found = false;
    if (TakePrefix(S, QStringLiteral("Shift+"))) {
      Mods |= scShift;
      Found = true;
    } else if (TakePrefix(S, QStringLiteral("Ctrl+"))) {
      Mods |= scCtrl;
      Found = true;
    } else if (TakePrefix(S, QStringLiteral("Alt+"))) {
      Mods |= scAlt;
      Found = true;
    }
  }
  if (S.isEmpty())
    return 0;
  for (int Key = 1; Key < 256; ++Key) {
    const QString N = KeyName(static_cast<WORD>(Key));
    if (!N.isEmpty() && N.compare(S, Qt::CaseInsensitive) == 0)
      return static_cast<TShortCut>(Key | Mods);
  }
  return 0;
}

TShortCut ShortCutFromKeyEvent(const QKeyEvent &AEvent) {
  return ShortCut(KeyEventToVK(AEvent), KeyEventShift(AEvent));
}

// --- TMenuItem.

TMenuItem::TMenuItem(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner), FAction(new QAction) {
  // The item's own action is the context of the connection, so the connection ends with the item.
  QObject::connect(FAction.get(), &QAction::triggered, FAction.get(), [this] { CallGuarded(this, [this] { Click(); }); });
  UpdateAction();
}

TMenuItem::~TMenuItem() {
  Destroying();
  SetAction(nullptr);
  // Taken off the list before it is deleted, so the sub-item's destructor does not find itself
  // here and no menu is updated for it. Clear does the opposite on purpose of the live menu.
  while (!FItems.isEmpty())
    delete FItems.takeLast();
  if (FParent)
    FParent->Remove(this);
}

TMenuItem *TMenuItem::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= FItems.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FItems.at(AIndex);
}

void TMenuItem::Add(TMenuItem *AItem) { Insert(Count(), AItem); }

void TMenuItem::Insert(int AIndex, TMenuItem *AItem) {
  if (!AItem)
    return;
  if (AItem->FParent)
    throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
  if (AIndex < 0 || AIndex > FItems.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  // Noted before the insertion: a first sub-item turns a plain entry into a sub-menu, and Old is
  // the action the parent's menu shows until then.
  const bool HadMenu = HasMenu();
  QAction *Old = HadMenu ? nullptr : FAction.get();
  FItems.insert(AIndex, AItem);
  // Set before CurrentAction is asked for below, because a menu made there marks the items above
  // it by following FParent.
  AItem->FParent = this;
  // A menu below the item still to be filled is filled with this one's.
  if (AItem->FTreeDirty)
    for (const TMenuItem *I = this; I && !I->FTreeDirty; I = I->FParent)
      I->FTreeDirty = true;
  // The new action goes before that of the following sub-item, or at the end when there is none. A
  // menu not yet filled is left for RebuildMenu.
  if (FMenu && !FDirty)
    FMenu->insertAction(AIndex + 1 < FItems.size() ? FItems.at(AIndex + 1)->CurrentAction() : nullptr,
                        AItem->CurrentAction());
  if (!HadMenu)
    ActionReplaced(Old);
  if (!FParent && FMenuOwner)
    FMenuOwner->MenuChanged();
}

// The item now belongs to the caller, and an index out of range raises EListError in Items. A
// menu's root keeps its Qt menu even when empty, through FForceMenu.
void TMenuItem::Delete(int AIndex) {
  TMenuItem *I = Items(AIndex);
  if (FMenu && !FDirty)
    FMenu->removeAction(I->CurrentAction());
  FItems.removeAt(AIndex);
  I->FParent = nullptr;
  if (!HasMenu() && FMenu) {
    // The sub-menu goes (its action leaves every menu with it); the item's own action
    // takes its place.
    QAction *Old = FMenu->menuAction();
    if (FParent && FParent->FMenu && !FParent->FDirty)
      FParent->FMenu->insertAction(Old, FAction.get());
    FMenu.reset();
    FDirty = false;
    if (FParent && !FParent->FParent && FParent->FMenuOwner)
      FParent->FMenuOwner->MenuChanged();
  }
  if (!FParent && FMenuOwner)
    FMenuOwner->MenuChanged();
}

void TMenuItem::Remove(TMenuItem *AItem) {
  const int I = IndexOf(AItem);
  if (I >= 0)
    Delete(I);
}

void TMenuItem::Clear() {
  // The sub-item is still listed when it is deleted; its destructor takes it off through Remove,
  // which keeps the Qt menu current and ends the loop.
  while (!FItems.isEmpty())
    delete FItems.last();
}

TMenu *TMenuItem::GetParentMenu() const {
  const TMenuItem *I = this;
  while (I->FParent)
    I = I->FParent;
  return I->FMenuOwner;
}

// Looks at direct sub-items only, ignoring case: "&Open" is found by "open".
TMenuItem *TMenuItem::Find(const QString &ACaption) const {
  QString C = ACaption;
  C.remove(QLatin1Char('&'));
  for (TMenuItem *I : FItems) {
    QString N = I->FCaption;
    N.remove(QLatin1Char('&'));
    if (N.compare(C, Qt::CaseInsensitive) == 0)
      return I;
  }
  return nullptr;
}

void TMenuItem::SetCaption(const QString &AValue) {
  FCaption = AValue;
  UpdateAction();
}
void TMenuItem::SetHint(const QString &AValue) {
  FHint = AValue;
  UpdateAction();
}
void TMenuItem::SetShortCut(TShortCut AValue) {
  FShortCut = AValue;
  UpdateAction();
}
void TMenuItem::SetVisible(bool AValue) {
  FVisible = AValue;
  UpdateAction();
}
void TMenuItem::SetEnabled(bool AValue) {
  FEnabled = AValue;
  UpdateAction();
}
void TMenuItem::SetChecked(bool AValue) {
  FChecked = AValue;
  UpdateAction();
}

QAction *TMenuItem::QtAction() const {
  // Must come before Flush, since it may make the sub-menu that Flush then fills.
  QAction *A = CurrentAction();
  Flush();
  return A;
}

QMenu *TMenuItem::QtMenu() const {
  QMenu *M = HasMenu() ? EnsureMenu() : nullptr;
  Flush();
  return M;
}

QAction *TMenuItem::CurrentAction() const {
  // A root item is not an entry in another menu, so it keeps its plain action.
  return HasMenu() && !FMenuOwner ? EnsureMenu()->menuAction() : FAction.get();
}

void TMenuItem::UpdateAction() {
  QString Text = FCaption;
  // Qt draws what follows the tab in the shortcut column without registering a shortcut, so the
  // key is not handled twice.
  if (FShortCut)
    Text += QLatin1Char('\t') + ShortCutToText(FShortCut);
  // Both actions are kept alike, so either can take the other's place when the sub-menu comes or
  // goes.
  for (QAction *A : {FAction.get(), FMenu ? FMenu->menuAction() : nullptr}) {
    if (!A)
      continue;
    // A line is a separator without text: the style would draw a text as a section title
    // ("-" on its own row).
    A->setSeparator(IsLine());
    A->setText(IsLine() ? QString() : Text);
    A->setToolTip(FHint);
    A->setStatusTip(FHint);
    A->setVisible(FVisible);
    A->setEnabled(FEnabled);
    A->setCheckable(FChecked || FAutoCheck);
    A->setChecked(FChecked);
  }
  if (FMenu)
    FMenu->setTitle(FCaption);
}

QMenu *TMenuItem::EnsureMenu() const {
  if (!FMenu) {
    FMenu = std::make_unique<QMenu>();
    // The menu is filled before it first shows.
    QObject::connect(FMenu.get(), &QMenu::aboutToShow, FAction.get(), [this] { Flush(); });
    // The new menu's action has no caption or state yet; FMenu is already set, so the update
    // reaches it.
    const_cast<TMenuItem *>(this)->UpdateAction();
    FDirty = true;
    for (const TMenuItem *I = this; I && !I->FTreeDirty; I = I->FParent)
      I->FTreeDirty = true;
  }
  return FMenu.get();
}

void TMenuItem::RebuildMenu() const {
  FDirty = false;
  QMenu *M = EnsureMenu();
  // The actions survive the clearing because they are not owned by this menu.
  M->clear();
  for (TMenuItem *I : FItems)
    M->addAction(I->CurrentAction());
}

void TMenuItem::Flush() const {
  if (!FTreeDirty)
    return;
  if (FDirty && FMenu)
    RebuildMenu();
  // A sub-item's menu made by the rebuild is filled here too.
  for (TMenuItem *I : FItems)
    I->Flush();
  // Cleared last: sub-menus made by the rebuild mark upwards until they meet a marked item, and
  // this one must still be marked to stop them.
  FTreeDirty = false;
}

void TMenuItem::ActionReplaced(QAction *AOld) {
  if (!FParent)
    return;
  if (FParent->FMenu && !FParent->FDirty) {
    // Inserted before the old action is removed, since the old one marks the place.
    FParent->FMenu->insertAction(AOld, CurrentAction());
    FParent->FMenu->removeAction(AOld);
  }
  if (!FParent->FParent && FParent->FMenuOwner)
    FParent->FMenuOwner->MenuChanged();
}

// The action's values are copied at once. Unlinking leaves the last copied values in the item.
void TMenuItem::SetAction(TAction *AAction) {
  if (FLinkedAction == AAction)
    return;
  QObject::disconnect(FActionLink);
  FLinkedAction = AAction;
  if (AAction) {
    FActionLink = QObject::connect(AAction, &TAction::Changed, FAction.get(), [this] { ActionChanged(); });
    ActionChanged();
  }
}

void TMenuItem::ActionChanged() {
  if (!FLinkedAction)
    return;
  FCaption = FLinkedAction->Caption();
  FHint = FLinkedAction->Hint();
  FShortCut = FLinkedAction->ShortCut();
  FEnabled = FLinkedAction->Enabled();
  FVisible = FLinkedAction->Visible();
  FChecked = FLinkedAction->Checked();
  UpdateAction();
}

void TMenuItem::Click() {
  if (!FEnabled)
    return;
  if (FLinkedAction) {
    // With a linked action neither AutoCheck nor OnClick takes part.
    FLinkedAction->Execute();
    return;
  }
  // Toggled first, so that OnClick sees the new state.
  if (FAutoCheck)
    SetChecked(!FChecked);
  if (OnClick)
    OnClick(this);
}

// --- Menus.

TMenu::TMenu(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenuOwner = this;
  FItems->FForceMenu = true;
}

TMenu::~TMenu() {
  Destroying();
  FItems.reset();
}

TMenuItem *TMenu::FindItemByShortCut(TShortCut AShortCut) const {
  // Items without a shortcut hold 0 and would otherwise match.
  if (!AShortCut)
    return nullptr;
  std::function<TMenuItem *(TMenuItem *)> Walk = [&](TMenuItem *P) -> TMenuItem * {
    for (int I = 0; I < P->Count(); ++I) {
      TMenuItem *C = P->Items(I);
      // A hidden item hides its whole branch from the search. Otherwise the first match in menu
      // order wins, a parent before its sub-items, and a disabled item counts as a match.
      if (!C->Visible())
        continue;
      if (C->ShortCut() == AShortCut)
        return C;
      if (TMenuItem *R = Walk(C))
        return R;
    }
    return nullptr;
  };
  return Walk(FItems.get());
}

bool TMenu::IsShortCut(TShortCut AShortCut) {
  TMenuItem *I = FindItemByShortCut(AShortCut);
  if (!I)
    return false;
  // Updated before Enabled is read, so a change the action signals now is already copied into the
  // item.
  if (I->Action())
    I->Action()->Update();
  if (!I->Enabled())
    return false;
  I->Click();
  return true;
}

void TMainMenu::AttachTo(QMenuBar *ABar) {
  FBar = ABar;
  MenuChanged();
}

void TMainMenu::MenuChanged() {
  if (!FBar)
    return;
  FBar->clear();
  // The sub-menus may still be empty here; each fills itself when it is about to show.
  for (int I = 0; I < Items()->Count(); ++I)
    FBar->addAction(CurrentAction(Items()->Items(I)));
}

TPopupMenu::TPopupMenu(TComponent *AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(int AX, int AY) {
  // Stored before OnPopup, so the handler can read the point or move it. The Qt menu is asked for
  // afterwards and so includes items the handler added.
  FPopupPoint = QPoint(AX, AY);
  if (OnPopup)
    OnPopup(this);
  QtMenu()->popup(FPopupPoint);
}

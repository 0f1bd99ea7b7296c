#include "platform/vcl/Component.h"

#include "platform/rtl/SysUtils.h"

#include <QMetaObject>

bool SameComponentName(const QString &A, const QString &B) { return SameText(A, B); }

TComponent::TComponent(TComponent *AOwner) {
  if (AOwner)
    AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // No reference may point here once a handler runs; then tell the listeners, while the
  // owned components still exist.
  ClearReferences();
  while (!FFreeNotifies.isEmpty()) {
    TComponent *Listener = FFreeNotifies.takeLast();
    Listener->FFreeNotifies.removeAll(this);
    Listener->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner)
    FOwner->RemoveComponent(this);
}

void TComponent::ClearReferences() {
  FFreeing = true;
  for (TComponentRefBase *R : std::as_const(FReferrers)) {
    R->FTarget = nullptr;
    R->FObject = nullptr;
    R->FFreedBy = this;
  }
  // A callback may assign or destroy other references of the list: each one leaves it.
  while (!FReferrers.isEmpty()) {
    TComponentRefBase *R = FReferrers.takeLast();
    R->FFreedBy = nullptr;
    if (R->FOnFreed)
      R->FOnFreed();
  }
}

namespace {
// Whether a reference between the two (either way) still needs their free-notification link.
bool ReferenceLinks(const QList<TComponentRefBase *> &AReferrers, const TComponent *AHolder) {
  for (const TComponentRefBase *R : AReferrers)
    if (R->Holder() == AHolder)
      return true;
  return false;
}
} // namespace

TComponentRefBase::~TComponentRefBase() { SetTarget(nullptr, nullptr); }

void TComponentRefBase::SetTarget(TComponent *ATarget, void *AObject) {
  if (FFreedBy) {
    // Cleared by a target being destroyed, and assigned before its callback ran.
    FFreedBy->FReferrers.removeOne(this);
    FFreedBy = nullptr;
  }
  if (ATarget && ATarget->FFreeing) {
    ATarget = nullptr;
    AObject = nullptr;
  }
  FObject = AObject;
  if (ATarget == FTarget)
    return;
  TComponent *Old = FTarget;
  FTarget = ATarget;
  if (ATarget) {
    ATarget->FReferrers.append(this);
    if (FHolder)
      ATarget->FreeNotification(FHolder);
  }
  if (Old) {
    Old->FReferrers.removeOne(this);
    if (FHolder && !ReferenceLinks(Old->FReferrers, FHolder) && !ReferenceLinks(FHolder->FReferrers, Old))
      Old->RemoveFreeNotification(FHolder);
  }
}

QString TComponent::ClassName() const {
  if (const QObject *O = QtObject())
    return QString::fromLatin1(O->metaObject()->className());
  return QStringLiteral("TComponent");
}

QObject *TComponent::QtObject() const {
  return CrossCast<QObject>(const_cast<TComponent *>(this));
}

TComponent *TComponent::Components(int AIndex) const {
  if (AIndex < 0 || AIndex >= FComponents.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FComponents.at(AIndex);
}

int TComponent::ComponentIndex() const {
  return FOwner ? static_cast<int>(FOwner->FComponents.indexOf(const_cast<TComponent *>(this)))
                : -1;
}

void TComponent::SetComponentIndex(int AIndex) {
  if (!FOwner)
    return;
  QList<TComponent *> &L = FOwner->FComponents;
  const qsizetype Cur = L.indexOf(this);
  if (Cur < 0)
    return;
  qsizetype To = AIndex;
  if (To < 0)
    To = 0;
  if (To >= L.size())
    To = L.size() - 1;
  L.move(Cur, To);
}

void TComponent::ValidateRename(TComponent *AComponent, const QString &ACurName,
                                const QString &ANewName) {
  if (ANewName.isEmpty() || SameComponentName(ACurName, ANewName))
    return;
  for (TComponent *C : std::as_const(FComponents))
    if (C != AComponent && SameComponentName(C->FName, ANewName))
      throw EComponentError(QStringLiteral("A component named %1 already exists").arg(ANewName));
}

void TComponent::SetName(const QString &AName) {
  if (FName == AName)
    return;
  if (FOwner)
    FOwner->ValidateRename(this, FName, AName);
  FName = AName;
  if (QObject *O = QtObject())
    O->setObjectName(AName);
}

TComponent *TComponent::FindComponent(const QString &AName, Qt::CaseSensitivity ACase) const {
  if (AName.isEmpty())
    return nullptr;
  for (TComponent *C : FComponents)
    if (ACase == Qt::CaseSensitive ? C->FName == AName : SameComponentName(C->FName, AName))
      return C;
  return nullptr;
}

void TComponent::SetReference(TComponent *AOwner) { FOwner = AOwner; }

void TComponent::InsertComponent(TComponent *AComponent) {
  if (!AComponent || AComponent == this)
    return;
  if (AComponent->FOwner == this)
    return;
  ValidateRename(AComponent, QString(), AComponent->FName);
  if (AComponent->FOwner)
    AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.append(AComponent);
  AComponent->SetReference(this);
  if (FComponentState.Contains(csDesigning))
    AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent) {
  if (!AComponent || AComponent->FOwner != this)
    return;
  Notification(AComponent, opRemove);
  FComponents.removeAll(AComponent);
  AComponent->SetReference(nullptr);
}

void TComponent::DestroyComponents() {
  // Last created goes first. Each one is unlinked before its destructor runs, so it does
  // not come back to this (half destroyed) owner.
  while (!FComponents.isEmpty()) {
    TComponent *C = FComponents.takeLast();
    C->SetReference(nullptr);
    delete C;
  }
}

void TComponent::FreeNotification(TComponent *AComponent) {
  if (!AComponent || AComponent == this)
    return;
  if (!FFreeNotifies.contains(AComponent))
    FFreeNotifies.append(AComponent);
  if (!AComponent->FFreeNotifies.contains(this))
    AComponent->FFreeNotifies.append(this);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent) {
  if (!AComponent)
    return;
  FFreeNotifies.removeAll(AComponent);
  AComponent->FFreeNotifies.removeAll(this);
}

namespace {

// Whether C, one of the owned components as they were when ACopy was taken of the list
// ANow, is owned still. The copy shares the list until the list changes: while it shares
// it, every one is (an owner of many components hears of each one added, and looking each
// listener up in the list made that a walk over the list for every listener).
bool StillOwned(const QList<TComponent *> &ANow, const QList<TComponent *> &ACopy, TComponent *C) {
  return ANow.constData() == ACopy.constData() || ANow.contains(C);
}

} // namespace

void TComponent::Notification(TComponent *AComponent, TOperation AOperation) {
  // The owned components hear of every insertion and removal their owner sees; a handler
  // may free or move others (StillOwned).
  const QList<TComponent *> Owned = FComponents;
  for (TComponent *C : Owned)
    if (StillOwned(FComponents, Owned, C))
      C->Notification(AComponent, AOperation);
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying))
    return;
  FComponentState.Include(csDestroying);
  for (TComponent *C : std::as_const(FComponents))
    C->Destroying();
}

void TComponent::BeginLoading() {
  FComponentState.Include(csLoading);
  for (TComponent *C : std::as_const(FComponents))
    C->BeginLoading();
}

void TComponent::EndLoading() {
  const QList<TComponent *> Owned = FComponents;
  for (TComponent *C : Owned)
    if (StillOwned(FComponents, Owned, C) && C->FComponentState.Contains(csLoading))
      C->EndLoading();
  if (FComponentState.Contains(csLoading))
    Loaded();
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetDesigning(bool AValue) {
  if (AValue)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent *C : std::as_const(FComponents))
    C->SetDesigning(AValue);
}

void TComponent::Assign(TObject *ASource) {
  const QString From = ASource ? ASource->ClassName() : QStringLiteral("nil");
  throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(From, ClassName()));
}

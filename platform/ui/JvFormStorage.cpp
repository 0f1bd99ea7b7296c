/*
 * Saves and restores a form's placement, a list of its published properties and a set of named
 * values under one path of the settings store. The first show of the owner while the storage is
 * active triggers the restore, through an event filter; a close that goes through triggers the
 * save, through a wrapper around the form's OnClose. Both directions build the same keys, so a
 * change to a key in one must be made in the other.
 */
#include "platform/ui/JvFormStorage.h"

#include "platform/ui/Forms.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/vcl/TypInfo.h"

#include <QEvent>
#include <QPointer>

TJvFormStorage::TJvFormStorage(TComponent *AOwner) : TComponent(AOwner) {
  if (QWidget *W = FormWidget())
    W->installEventFilter(this);
}

TJvFormStorage::~TJvFormStorage() = default;

TJvAppIniFileStorage *TJvFormStorage::AppStorage() const { return FAppStorage.Get(); }

void TJvFormStorage::SetAppStorage(TJvAppIniFileStorage *AValue) {
  FAppStorage = AValue;
  HookForm();
}

QWidget *TJvFormStorage::FormWidget() const { return dynamic_cast<QWidget *>(Owner()); }

// Falls back to the owner's name when no path is set. Trailing backslashes go because the callers
// append their own: "Main\" becomes "Main", then "Main\Placement\Left".
QString TJvFormStorage::Path() const {
  QString P = FAppStoragePath;
  if (P.isEmpty() && Owner())
    P = Owner()->Name();
  while (P.endsWith(QLatin1Char('\\')))
    P.chop(1);
  return P;
}

QString TJvFormStorage::StoredValue(const QString &AName) const { return FStoredValues.Values(AName); }

void TJvFormStorage::SetStoredValue(const QString &AName, const QString &AValue) {
  // An existing line is replaced in place, so setting a name again does not add a second line.
  const int I = FStoredValues.IndexOfName(AName);
  if (I >= 0)
    FStoredValues.Put(I, AName + QLatin1Char('=') + AValue);
  else
    FStoredValues.Add(AName + QLatin1Char('=') + AValue);
}

namespace {

// The component and property of a "Component.Property" line (the owner itself without a
// component part).
QObject *PropTarget(TComponent *AOwner, const QString &ALine, QString &AProp) {
  // "Edit1.Text" splits into "Edit1" and "Text". Without a dot the index is -1, so the whole line
  // is the property. An unknown component gives null, which the callers skip.
  const qsizetype Dot = ALine.lastIndexOf(QLatin1Char('.'));
  AProp = ALine.mid(Dot + 1).trimmed();
  TComponent *C = Dot < 0 ? AOwner : AOwner->FindComponent(ALine.left(Dot).trimmed());
  return C ? C->QtObject() : nullptr;
}

} // namespace

void TJvFormStorage::SaveFormPlacement() {
  TJvAppIniFileStorage *S = AppStorage();
  if (!S || !Owner())
    return;
  // This handler runs before the path and lists are read, so what it changes there is still saved.
  if (OnBeforeSavePlacement)
    OnBeforeSavePlacement(this);
  const QString P = Path();
  if (auto *F = dynamic_cast<TForm *>(Owner())) {
    const QString Pl = P + QStringLiteral("\\Placement\\");
    if (FOptions & fpLocation) {
      S->WriteString(Pl + QStringLiteral("Left"), QString::number(F->Left()));
      S->WriteString(Pl + QStringLiteral("Top"), QString::number(F->Top()));
    }
    if (FOptions & fpSize) {
      S->WriteString(Pl + QStringLiteral("Width"), QString::number(F->Width()));
      S->WriteString(Pl + QStringLiteral("Height"), QString::number(F->Height()));
    }
    if (FOptions & fpState)
      S->WriteString(Pl + QStringLiteral("WindowState"), QString::number(int(F->WindowState())));
  }
  for (int I = 0; I < FStoredProps.Count(); ++I) {
    QString Prop;
    QObject *O = PropTarget(Owner(), FStoredProps.Get(I), Prop);
    // An entry that cannot be resolved is skipped, and its earlier stored value stays.
    if (O && IsPublishedProp(O, Prop))
      S->WriteString(P + QLatin1Char('\\') + FStoredProps.Get(I).trimmed(), GetPropValue(O, Prop).toString());
  }
  // The separate "Values" section keeps a value from clashing with a property of the same name.
  for (int I = 0; I < FStoredValues.Count(); ++I)
    S->WriteString(P + QStringLiteral("\\Values\\") + FStoredValues.Names(I), FStoredValues.ValueFromIndex(I));
  // Runs before Flush, so anything the handler writes to the store goes into the same file write.
  if (OnSavePlacement)
    OnSavePlacement(this);
  S->Flush();
  if (OnAfterSavePlacement)
    OnAfterSavePlacement(this);
}

void TJvFormStorage::RestoreFormPlacement() {
  // Set before the early return, so the automatic restore is used up even without a store. A
  // direct call still restores again.
  FRestored = true;
  TJvAppIniFileStorage *S = AppStorage();
  if (!S || !Owner())
    return;
  const QString P = Path();
  if (auto *F = dynamic_cast<TForm *>(Owner())) {
    const QString Pl = P + QStringLiteral("\\Placement\\");
    // Missing or non-numeric text gives the default, here the form's present value: "120" gives
    // 120, "abc" leaves the form as it is.
    auto Num = [&](const QString &AKey, int ADefault) {
      bool Ok = false;
      const int V = S->ReadString(Pl + AKey).toInt(&Ok);
      return Ok ? V : ADefault;
    };
    if (FOptions & fpLocation) {
      F->SetLeft(Num(QStringLiteral("Left"), F->Left()));
      F->SetTop(Num(QStringLiteral("Top"), F->Top()));
    }
    if (FOptions & fpSize) {
      F->SetWidth(Num(QStringLiteral("Width"), F->Width()));
      F->SetHeight(Num(QStringLiteral("Height"), F->Height()));
    }
    if (FOptions & fpState) {
      const int St = Num(QStringLiteral("WindowState"), -1);
      // Keeps a stored number outside the known states from being cast to TWindowState.
      if (St >= wsNormal && St <= wsMaximized)
        F->SetWindowState(static_cast<TWindowState>(St));
    }
  }
  for (int I = 0; I < FStoredProps.Count(); ++I) {
    const QString Key = P + QLatin1Char('\\') + FStoredProps.Get(I).trimmed();
    // Checked first because ReadString returns an empty text for a missing key, which would
    // otherwise be assigned to the property.
    if (!S->ValueStored(Key))
      continue;
    QString Prop;
    QObject *O = PropTarget(Owner(), FStoredProps.Get(I), Prop);
    if (!O || !IsPublishedProp(O, Prop))
      continue;
    try {
      SetPropValue(O, Prop, S->ReadString(Key));
    } catch (const EPropertyError &) {
      // a stored text the property does not take leaves it as it is
    }
  }
  // Stored values are merged in: they replace those of the same name, and other values already set
  // remain.
  TStringList Values;
  S->ReadValues(P + QStringLiteral("\\Values"), &Values);
  for (int I = 0; I < Values.Count(); ++I)
    SetStoredValue(Values.Names(I), Values.ValueFromIndex(I));
  if (OnRestorePlacement)
    OnRestorePlacement(this);
}

void TJvFormStorage::HookForm() {
  // Only a TForm has the close event used here, so another kind of widget is restored on show but
  // not saved on close.
  auto *F = dynamic_cast<TForm *>(Owner());
  if (!F || FHooked)
    return;
  // Hooking twice would wrap the handler in itself and save twice on each close.
  FHooked = true;
  // The form's own close handler runs first; a close that goes through saves. A handler
  // the form sets later takes the place of this one.
  QPointer<TJvFormStorage> Self(this);
  // The form may outlive this object, so the handler holds a guarded pointer and then only passes
  // the call on.
  F->OnClose = [Self, Previous = F->OnClose](TObject *Sender, TCloseAction &Action) {
    if (Previous)
      Previous(Sender, Action);
    // Action is tested after the earlier handler, which may have set caNone to keep the form open.
    if (Self && Self->FActive && Action != caNone)
      Self->SaveFormPlacement();
  };
}

bool TJvFormStorage::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == FormWidget() && AEvent->type() == QEvent::Show) {
    // Covers a form that was not hooked by SetAppStorage; otherwise it does nothing.
    HookForm();
    // If inactive at the first show, FRestored stays false and a later show can still restore.
    if (FActive && !FRestored)
      RestoreFormPlacement();
  }
  // The base filter returns false, so the form still receives its event.
  return QObject::eventFilter(AObject, AEvent);
}

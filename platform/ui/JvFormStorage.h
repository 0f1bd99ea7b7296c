#pragma once
// TJvFormStorage: keeps a form's placement (position, size, window state), chosen
// published properties of its components ("CheckOTO.Checked") and named values in an
// application storage (TJvAppIniFileStorage) under AppStoragePath. The form it stands on
// is its owner: when the form is closed the storage saves (SaveFormPlacement: it joins the
// form's close handler once it has its application storage or the form first shows); the
// first time the form shows, a storage that has not restored yet restores
// (RestoreFormPlacement).
//
// Layout under the path P (the path without its trailing backslash):
//   [P]            Component.Property=value, one key per stored property
//   [P\Placement]  Left, Top, Width, Height, WindowState (0 normal, 1 minimised, 2 maximised)
//   [P\Values]     Name=value, one key per stored value
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

class TJvAppIniFileStorage;

// What of the placement is kept.
enum TPlacementOption { fpState = 1, fpSize = 2, fpLocation = 4 };
using TPlacementOptions = unsigned;

class TJvFormStorage : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TJvFormStorage(TComponent *AOwner = nullptr);
  ~TJvFormStorage() override;
  QString ClassName() const override { return QStringLiteral("TJvFormStorage"); }

  // Off: the storage neither saves nor restores by itself.
  bool Active() const { return FActive; }
  void SetActive(bool AValue) { FActive = AValue; }
  TPlacementOptions Options() const { return FOptions; }
  void SetOptions(TPlacementOptions AValue) { FOptions = AValue; }

  TJvAppIniFileStorage *AppStorage() const;
  void SetAppStorage(TJvAppIniFileStorage *AValue);
  // The path of the form's keys ("CariAramaF\"); empty: the form's name and a backslash.
  QString AppStoragePath() const { return FAppStoragePath; }
  void SetAppStoragePath(const QString &AValue) { FAppStoragePath = AValue; }

  // The stored properties, one "Component.Property" a line (a property of the form itself
  // without the component part).
  TStringList &StoredProps() { return FStoredProps; }

  // Named values: an unknown name reads as the empty text; writing does not save.
  QString StoredValue(const QString &AName) const;
  void SetStoredValue(const QString &AName, const QString &AValue);
  TStringList &StoredValues() { return FStoredValues; }

  // Writes the placement, the properties and the values and flushes the storage.
  void SaveFormPlacement();
  // Reads them back (what the storage does not hold stays as it is).
  void RestoreFormPlacement();
  bool Restored() const { return FRestored; }
  // The section path of the form's keys (without its trailing backslash).
  QString StoragePath() const { return Path(); }
  // Around a save: before anything is written, and after the storage was flushed; while
  // saving (before the flush) OnSavePlacement lets a component write keys of its own, and
  // OnRestorePlacement follows a restore.
  TNotifyEvent OnBeforeSavePlacement;
  TNotifyEvent OnAfterSavePlacement;
  TNotifyEvent OnSavePlacement;
  TNotifyEvent OnRestorePlacement;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void HookForm();
  QString Path() const;
  QWidget *FormWidget() const;
  bool FActive = true;
  bool FRestored = false;
  bool FHooked = false;
  TPlacementOptions FOptions = fpState | fpSize | fpLocation;
  TComponentRef<TJvAppIniFileStorage> FAppStorage{this};
  QString FAppStoragePath;
  TStringList FStoredProps;
  TStringList FStoredValues;
};

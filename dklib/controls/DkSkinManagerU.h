#pragma once
// TsSkinManagerDK: the program's skin manager with its settings file per workstation and
// its settings dialog (TDkSkinSettingF, DkSkinSettingU.h).
//
// The settings file is <IniDizini>Skin_<machine>.ini (the machine name as the general
// component reports it), section [SKIN]: ACTIVE, NAME, HUE, SATURATION, SKINDIR,
// WINDOWANIMATION and EXTENDEDBORDERS. Setting IniDizini loads it: without a file the
// manager is active as DefaultActive says (off), its skin folder is "C:\DOLMATEK\SKINS"
// (the stored default text) and its skin the built-in one, and nothing else changes; with a
// file every value is read (WINDOWANIMATION switches the form and dialog show and hide
// animations together).
//
// The general component's skin-customise message runs Customize: the settings dialog,
// shown modally.
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/SkinManager.h"

#include <QColor>

class TsSkinManagerDK : public TsSkinManager, public IDkSkinCustomize {
  Q_OBJECT
  Q_PROPERTY(bool DefaultActive READ DefaultActive WRITE SetDefaultActive)
  Q_PROPERTY(QString IniDizini READ IniDizini WRITE SetIniDizini)
public:
  explicit TsSkinManagerDK(TComponent *AOwner = nullptr);
  ~TsSkinManagerDK() override;
  QString ClassName() const override { return QStringLiteral("TsSkinManagerDK"); }

  static QString DefaultSkinDir() { return QStringLiteral("C:\\DOLMATEK\\SKINS"); }

  bool DefaultActive() const { return FDefaultActive; }
  void SetDefaultActive(bool AValue) { FDefaultActive = AValue; }
  QString IniDizini() const { return FIniDizini; }
  // Stores the folder and loads the settings.
  void SetIniDizini(const QString &AValue);
  // The general component that translates the dialog (none in this program).
  TDkGenelCmp *DkGenel1() const { return FDkGenel1; }
  void SetDkGenel1(TDkGenelCmp *AValue);

  // Loads the settings file.
  void AyarYukle();
  // The settings file's path.
  QString GetFileName() const;
  // Shows the settings dialog modally.
  void Customize();
  void SkinCustomize() override { Customize(); }
  // A control's font colour under the skin: while the manager is active, the colour of the
  // skin's section (the general colour when the skin lacks it), unless the skin gives none
  // (clFuchsia); otherwise AColor as it stands.
  QColor GetSkinFont(const QString &ASection, const QColor &AColor) const;

private:
  QString FIniDizini;
  bool FDefaultActive = false;
  TComponentRef<TDkGenelCmp> FDkGenel1{this};
};

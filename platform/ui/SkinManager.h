#pragma once
// The skin engine of the program's forms: one skin manager draws every form in its skin
// while it is active.
//
// Our skin engine is Qt's style sheets: the built-in skin "Topaz (internal)" is a palette
// and a style sheet laid over the application while the manager is active, and taken off
// again when it goes inactive. HueOffset (0 to 360) turns the hue of every colour of the
// skin, Saturation (-100 to 100) makes them that many percent more or less saturated. A
// panel's SkinSection picks the face and font colours of that section ("TOOLBAR",
// "BARTITLE", ...). Skin files in SkinDirectory are not read: the list of skins holds the
// built-in one.
//
// The animation switches (form and dialog show and hide, skin change) and ExtendedBorders
// are kept by the manager; a form's skin provider (TsSkinProvider) fades the form in when
// it is shown with the show animation on and gives a form inside the main window a shadow
// with extended borders (the window manager draws the shadows of top-level windows).
//
// The first manager made is the program's one (DefaultManager); SkinManagerActive() tells
// the library whether it is active (false without a manager).
#include "platform/ui/Graphics.h"
#include "platform/vcl/Component.h"

#include <QMap>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>

class TForm;

// The colours of one section of a skin.
struct TsSkinSection {
  TColor Color = clBtnFace;   // the face
  TColor FontColor = clBlack; // clFuchsia: the skin gives no colour
};

// The switches of the window animations (the window animations start off).
struct TacAnimEffects {
  bool FormShow = false;
  bool FormHide = false;
  bool DialogShow = false;
  bool DialogHide = false;
  bool SkinChanging = true;
};

class TsSkinManager : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
  Q_PROPERTY(QString SkinDirectory READ SkinDirectory WRITE SetSkinDirectory)
  Q_PROPERTY(int HueOffset READ HueOffset WRITE SetHueOffset)
  Q_PROPERTY(int Saturation READ Saturation WRITE SetSaturation)
  Q_PROPERTY(bool ExtendedBorders READ ExtendedBorders WRITE SetExtendedBorders)
public:
  explicit TsSkinManager(TComponent *AOwner = nullptr);
  ~TsSkinManager() override;
  QString ClassName() const override { return QStringLiteral("TsSkinManager"); }

  static QString BuiltInSkinName() { return QStringLiteral("Topaz (internal)"); }

  bool Active() const { return FActive; }
  // Lays the skin over the application, or takes it off.
  void SetActive(bool AValue);
  QString SkinName() const { return FSkinName; }
  void SetSkinName(const QString &AValue);
  QString SkinDirectory() const { return FSkinDirectory; }
  void SetSkinDirectory(const QString &AValue) { FSkinDirectory = AValue; }
  int HueOffset() const { return FHueOffset; }
  void SetHueOffset(int AValue);
  int Saturation() const { return FSaturation; }
  void SetSaturation(int AValue);
  bool ExtendedBorders() const { return FExtendedBorders; }
  void SetExtendedBorders(bool AValue);
  TacAnimEffects &AnimEffects() { return FAnimEffects; }
  const TacAnimEffects &AnimEffects() const { return FAnimEffects; }
  // True while the skin is being changed (laid over the application).
  bool SkinChanging() const { return FChanging; }

  // The names of the skins the manager can use.
  QStringList SkinNames() const;
  // The skin's sections (as the skin defines them, before the hue and saturation).
  QMap<QString, TsSkinSection> &Sections() { return FSections; }
  // The skin's general font colour (before the hue and saturation).
  TColor GeneralFontColor() const { return FGeneralFontColor; }
  void SetGeneralFontColor(TColor AValue) { FGeneralFontColor = AValue; }
  // The font colour of a section, with hue and saturation (the general font colour for a
  // section the skin does not have); clFuchsia stays clFuchsia.
  TColor SectionFontColor(const QString &ASection) const;
  // The face colour of a section, with hue and saturation.
  TColor SectionColor(const QString &ASection) const;
  // Lays the skin over the application again (after a change of its sections).
  void UpdateSkin();

signals:
  void SkinChanged();

private:
  // Stores a different value and lays the skin over the application again.
  template <class T> void ChangeSkin(T &AField, const T &AValue);
  TColor Shifted(TColor AColor) const;
  void Apply();
  bool FActive = false;
  QString FSkinName = BuiltInSkinName();
  QString FSkinDirectory;
  int FHueOffset = 0;
  int FSaturation = 0;
  bool FExtendedBorders = false;
  TacAnimEffects FAnimEffects;
  bool FChanging = false;
  TColor FGeneralFontColor;
  QMap<QString, TsSkinSection> FSections;
  // The application's look before the skin.
  bool FSaved = false;
  QPalette FOldPalette;
  QString FOldStyleSheet;
};

// The program's skin manager (the first one made), or nullptr.
TsSkinManager *DefaultManager();
// Whether the program's skin manager is active (false without one).
bool SkinManagerActive();

// Switches the program's form-hide animation off while it lives (when the manager is active)
// and puts the switch back at Restore or at its end.
class TFormHideAnimationOff {
public:
  TFormHideAnimationOff();
  ~TFormHideAnimationOff() { Restore(); }
  TFormHideAnimationOff(const TFormHideAnimationOff &) = delete;
  TFormHideAnimationOff &operator=(const TFormHideAnimationOff &) = delete;
  void Restore();

private:
  QPointer<TsSkinManager> FManager;
  bool FOld = false;
};

// A form's link to the skin: owned by the form.
class TsSkinProvider : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TsSkinProvider(TComponent *AOwner = nullptr);
  ~TsSkinProvider() override;
  QString ClassName() const override { return QStringLiteral("TsSkinProvider"); }
  // The form it skins (its owner when that is a form).
  TForm *Form() const;
  // The form's provider, or nullptr.
  static TsSkinProvider *Of(TComponent *AForm);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void UpdateBorders();
  QPointer<TForm> FForm;
};

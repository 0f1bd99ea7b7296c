/*
 * Keeps one skin laid over the whole QApplication as a palette plus style sheet rules, and puts
 * the former look back when it is switched off. Setters store a value and lead to Apply, which
 * rebuilds both from the saved look and then emits SkinChanged. Section colours are stored
 * unshifted; hue and saturation are worked in each time a colour is read. Providers answer
 * SkinChanged and their form's Show event by bringing the form's shadow into line. They connect in
 * their constructor, so the default manager has to exist before a provider can follow its changes.
 */
#include "platform/ui/SkinManager.h"

#include "platform/ui/Forms.h"

#include <QApplication>
#include <algorithm>
#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QStyle>
#include <QWidget>

namespace {

// Becomes null by itself when the manager dies; the next manager constructed then takes the place.
QPointer<TsSkinManager> gDefaultManager;

QString Css(TColor AColor) { return ColorToQColor(AColor).name(); }

} // namespace

TsSkinManager *DefaultManager() { return gDefaultManager.data(); }

bool SkinManagerActive() { return gDefaultManager && gDefaultManager->Active(); }

// --- The manager.

TsSkinManager::TsSkinManager(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), FGeneralFontColor(0x2B251F) {
  // The built-in skin: cool greys with a blue title band.
  FSections.insert(QStringLiteral("FORM"), {0xF3F0EE, 0x2B251F});
  FSections.insert(QStringLiteral("PANEL"), {0xE6E1DC, 0x2B251F});
  FSections.insert(QStringLiteral("BUTTON"), {0xDCD4CC, 0x2B251F});
  FSections.insert(QStringLiteral("EDIT"), {0xFFFFFF, 0x1A1410});
  FSections.insert(QStringLiteral("SELECTION"), {0xAC7C4F, 0xFFFFFF});
  FSections.insert(QStringLiteral("TOOLBAR"), {0xE3D6C9, 0x5A3B1F});
  FSections.insert(QStringLiteral("BARTITLE"), {0xBFA68F, 0xFFFFFF});
  if (!gDefaultManager)
    gDefaultManager = this;
}

TsSkinManager::~TsSkinManager() {
  if (FActive) {
    // Cleared before Apply so that it takes the restoring branch, and so that providers reached by
    // SkinChanged see an inactive manager and drop their shadows.
    FActive = false;
    Apply();
  }
}

void TsSkinManager::SetActive(bool AValue) {
  if (FActive == AValue)
    return;
  FActive = AValue;
  Apply();
}

// While inactive the value is just stored, without a signal; the next activation picks it up.
template <class T> void TsSkinManager::ChangeSkin(T &AField, const T &AValue) {
  if (AField == AValue)
    return;
  AField = AValue;
  if (FActive)
    Apply();
}

void TsSkinManager::SetSkinName(const QString &AValue) { ChangeSkin(FSkinName, AValue); }

void TsSkinManager::SetHueOffset(int AValue) { ChangeSkin(FHueOffset, AValue); }

void TsSkinManager::SetSaturation(int AValue) { ChangeSkin(FSaturation, AValue); }

void TsSkinManager::SetExtendedBorders(bool AValue) {
  if (FExtendedBorders == AValue)
    return;
  FExtendedBorders = AValue;
  // Palette and style sheet do not depend on the borders, so the signal is enough and Apply is not
  // needed.
  emit SkinChanged();
}

QStringList TsSkinManager::SkinNames() const { return {BuiltInSkinName()}; }

TColor TsSkinManager::Shifted(TColor AColor) const {
  // These are markers rather than real colours; shifting them would turn them into ordinary ones
  // that callers no longer recognise.
  if (AColor == clFuchsia || AColor == clNone || AColor == clDefault)
    return AColor;
  QColor C = ColorToQColor(AColor);
  int H = 0, S = 0, V = 0;
  C.getHsv(&H, &S, &V);
  // Qt gives hue -1 for greys, which have no hue to turn. The double modulo keeps negative offsets
  // in range: hue 10 with offset -30 gives -20, then 340.
  if (H >= 0)
    H = ((H + FHueOffset) % 360 + 360) % 360;
  // The percentage is relative to the present saturation: 100 at +50 becomes 150, while 200 at +50
  // would be 300 and is held at 255.
  S = std::clamp(S + S * FSaturation / 100, 0, 255);
  C.setHsv(H < 0 ? 0 : H, H < 0 ? 0 : S, V);
  return QColorToColor(C);
}

TColor TsSkinManager::SectionFontColor(const QString &ASection) const {
  const auto It = FSections.constFind(ASection.toUpper());
  return Shifted(It == FSections.constEnd() ? FGeneralFontColor : It->FontColor);
}

TColor TsSkinManager::SectionColor(const QString &ASection) const {
  const auto It = FSections.constFind(ASection.toUpper());
  // An unknown section takes the PANEL face, so removing PANEL from the map also changes this
  // fallback.
  return Shifted(It == FSections.constEnd() ? FSections.value(QStringLiteral("PANEL")).Color : It->Color);
}

void TsSkinManager::UpdateSkin() {
  if (FActive)
    Apply();
}

void TsSkinManager::Apply() {
  auto *App = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (!App)
    return;
  FChanging = true;
  if (FActive) {
    // Saved once per active stretch. Saving again on a later Apply would record the skin itself as
    // the old look, and switching off could not undo it.
    if (!FSaved) {
      FOldPalette = App->palette();
      FOldStyleSheet = App->styleSheet();
      FSaved = true;
    }
    QPalette P = FOldPalette;
    auto Set = [&](QPalette::ColorRole R, TColor C) { P.setColor(R, ColorToQColor(Shifted(C))); };
    const TsSkinSection Form = FSections.value(QStringLiteral("FORM")), Edit = FSections.value(QStringLiteral("EDIT")),
                        Btn = FSections.value(QStringLiteral("BUTTON")),
                        Sel = FSections.value(QStringLiteral("SELECTION"));
    Set(QPalette::Window, Form.Color);
    Set(QPalette::WindowText, Form.FontColor);
    Set(QPalette::Base, Edit.Color);
    Set(QPalette::Text, Edit.FontColor);
    Set(QPalette::Button, Btn.Color);
    Set(QPalette::ButtonText, Btn.FontColor);
    Set(QPalette::Highlight, Sel.Color);
    Set(QPalette::HighlightedText, Sel.FontColor);
    App->setPalette(P);
    // Starting from the saved sheet keeps repeated calls from piling up rules; the skin's rules
    // come last and so win over earlier ones of equal specificity.
    QString Sheet = FOldStyleSheet;
    Sheet += QStringLiteral("\nQPushButton, QToolButton { background: %1; color: %2; border: 1px solid %3;"
                            " border-radius: 3px; padding: 2px 6px; }\n"
                            "QPushButton:hover, QToolButton:hover { background: %4; }\n")
                 .arg(Css(Shifted(Btn.Color)), Css(Shifted(Btn.FontColor)), Css(Shifted(Sel.Color)),
                      Css(Shifted(FSections.value(QStringLiteral("TOOLBAR")).Color)));
    for (auto It = FSections.constBegin(); It != FSections.constEnd(); ++It)
      Sheet += QStringLiteral("TPanel[SkinSection=\"%1\"] { background: %2; color: %3; }\n")
                   .arg(It.key(), Css(Shifted(It->Color)), Css(Shifted(It->FontColor)));
    App->setStyleSheet(Sheet);
  } else if (FSaved) {
    App->setStyleSheet(FOldStyleSheet);
    App->setPalette(FOldPalette);
    FSaved = false;
  }
  FChanging = false;
  // Sent after FChanging is cleared, so listeners already see the change as finished.
  emit SkinChanged();
}

// --- The animation switch.

TFormHideAnimationOff::TFormHideAnimationOff() {
  if (!SkinManagerActive())
    return;
  FManager = DefaultManager();
  FOld = FManager->AnimEffects().FormHide;
  FManager->AnimEffects().FormHide = false;
}

void TFormHideAnimationOff::Restore() {
  if (FManager)
    FManager->AnimEffects().FormHide = FOld;
  // Makes a second call harmless: after an explicit Restore, the destructor does not overwrite a
  // switch set in the meantime.
  FManager = nullptr;
}

// --- The provider.

TsSkinProvider::TsSkinProvider(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  FForm = dynamic_cast<TForm *>(AOwner);
  if (FForm)
    FForm->installEventFilter(this);
  if (TsSkinManager *M = DefaultManager())
    connect(M, &TsSkinManager::SkinChanged, this, [this] { UpdateBorders(); });
  UpdateBorders();
}

TsSkinProvider::~TsSkinProvider() {
  if (FForm)
    FForm->removeEventFilter(this);
}

TForm *TsSkinProvider::Form() const { return FForm.data(); }

TsSkinProvider *TsSkinProvider::Of(TComponent *AForm) {
  if (!AForm)
    return nullptr;
  for (int I = 0; I < AForm->ComponentCount(); ++I)
    if (auto *P = dynamic_cast<TsSkinProvider *>(AForm->Components(I)))
      return P;
  return nullptr;
}

void TsSkinProvider::UpdateBorders() {
  if (!FForm)
    return;
  // The shadow goes on the MDI subwindow around the form, not on the form; without one there is
  // nothing to do.
  QWidget *Frame = FForm->MDIWindow() ? static_cast<QWidget *>(FForm->MDIWindow()) : nullptr;
  if (!Frame)
    return;
  const bool Want = SkinManagerActive() && DefaultManager()->ExtendedBorders();
  auto *Shadow = qobject_cast<QGraphicsDropShadowEffect *>(Frame->graphicsEffect());
  if (Want && !Shadow) {
    auto *E = new QGraphicsDropShadowEffect(Frame);
    E->setBlurRadius(16);
    E->setOffset(3, 3);
    E->setColor(QColor(0, 0, 0, 110));
    Frame->setGraphicsEffect(E);
  } else if (!Want && Shadow) {
    // Qt deletes the installed effect when it is replaced by null, so the shadow needs no delete
    // of its own.
    Frame->setGraphicsEffect(nullptr);
  }
}

bool TsSkinProvider::eventFilter(QObject *AObject, QEvent *AEvent) {
  if (AObject == FForm && AEvent->type() == QEvent::Show && FForm->isWindow() && SkinManagerActive()) {
    const TacAnimEffects &A = DefaultManager()->AnimEffects();
    if (FForm->Modal() ? A.DialogShow : A.FormShow) {
      // Parented to the form, so it goes with a form closed and destroyed in mid-fade; otherwise
      // it deletes itself when it stops.
      auto *Fade = new QPropertyAnimation(FForm, "windowOpacity", FForm);
      Fade->setDuration(150);
      Fade->setStartValue(0.0);
      Fade->setEndValue(1.0);
      Fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
  }
  // Checked again on showing, since the form may have gained its MDI window after the provider was
  // constructed.
  if (AObject == FForm && AEvent->type() == QEvent::Show)
    UpdateBorders();
  return QObject::eventFilter(AObject, AEvent);
}

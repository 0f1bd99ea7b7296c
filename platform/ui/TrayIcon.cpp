/*
 * Keeps the requested state in the component's own fields and pushes it to a QSystemTrayIcon
 * created in the constructor. Changes of picture or active flag both end in UpdateIcon, which
 * works out whether the icon can be visible; menu changes go through UpdateMenu, which
 * FPopupMenu's callback also runs. Clicks come back through Qt's activated signal and go out as
 * guarded events.
 */
#include "platform/ui/TrayIcon.h"

#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QSystemTrayIcon>

TRxTrayIcon::TRxTrayIcon(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {
  FTray = std::make_unique<QSystemTrayIcon>();
  connect(FTray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason AReason) {
    // Other reasons, such as Context for a right click, run no event here; the context menu set on
    // FTray handles that one.
    if (AReason == QSystemTrayIcon::DoubleClick) {
      if (OnDblClick)
        CallGuarded(this, [this] { OnDblClick(this); });
    } else if (AReason == QSystemTrayIcon::Trigger) {
      if (OnClick)
        CallGuarded(this, [this] { OnClick(this); });
    }
  });
}

TRxTrayIcon::~TRxTrayIcon() {
  // Comes first so that UpdateMenu, which tests csDestroying, does not attach a menu again during
  // teardown.
  Destroying();
  if (FTray) {
    FTray->setContextMenu(nullptr);
    FTray->hide();
  }
}

void TRxTrayIcon::SetHint(const QString &AValue) {
  FHint = AValue;
  FTray->setToolTip(AValue);
}

void TRxTrayIcon::SetIcon(const QIcon &AValue) {
  FIcon = AValue;
  UpdateIcon();
}

void TRxTrayIcon::SetPopupMenu(TPopupMenu *AValue) {
  FPopupMenu = AValue;
  UpdateMenu();
}

void TRxTrayIcon::SetActive(bool AValue) {
  FActive = AValue;
  UpdateIcon();
}

bool TRxTrayIcon::IconShown() const { return FTray->isVisible(); }

namespace {
std::optional<bool> GTrayAvailable;
}

bool TRxTrayIcon::SystemTrayAvailable() {
  // A fixed answer counts only here: UpdateIcon asks Qt itself, so a forced true on a desktop
  // without a tray still shows no icon.
  return GTrayAvailable ? *GTrayAvailable : QSystemTrayIcon::isSystemTrayAvailable();
}

void TRxTrayIcon::SetSystemTrayAvailable(std::optional<bool> AValue) { GTrayAvailable = AValue; }

void TRxTrayIcon::UpdateIcon() {
  QIcon I = FIcon;
  // The window icon is read on each update and not stored in FIcon, so Icon() stays null and a
  // later window icon is picked up at the next SetIcon or SetActive.
  if (I.isNull() && qApp)
    I = QApplication::windowIcon();
  FTray->setIcon(I);
  // Without a notification area (or a picture) Qt would only warn; the state is kept.
  const bool Show = FActive && !I.isNull() && QSystemTrayIcon::isSystemTrayAvailable();
  if (Show != FTray->isVisible())
    FTray->setVisible(Show);
}

void TRxTrayIcon::UpdateMenu() {
  if (ComponentState().Contains(csDestroying))
    return;
  TPopupMenu *M = FPopupMenu;
  FTray->setContextMenu(M ? M->QtMenu() : nullptr);
}

void TRxTrayIcon::ShowBalloonHint(const QString &ATitle, const QString &AText, TBalloonType AIconKind,
                                  int ATimeoutMs) {
  FLastBalloonTitle = ATitle;
  FLastBalloonText = AText;
  FLastBalloonType = AIconKind;
  FLastBalloonTimeout = ATimeoutMs;
  if (!FTray->isVisible() || !QSystemTrayIcon::supportsMessages())
    return;
  // btNone leaves this starting value, a balloon without a picture.
  QSystemTrayIcon::MessageIcon Icon = QSystemTrayIcon::NoIcon;
  switch (AIconKind) {
  case btError:
    Icon = QSystemTrayIcon::Critical;
    break;
  case btInfo:
    Icon = QSystemTrayIcon::Information;
    break;
  case btWarning:
    Icon = QSystemTrayIcon::Warning;
    break;
  case btNone:
    break;
  }
  FTray->showMessage(ATitle, AText, Icon, ATimeoutMs);
}

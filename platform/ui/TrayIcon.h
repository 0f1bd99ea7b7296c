#pragma once
// TRxTrayIcon: the program's icon in the desktop's notification area, with its hint, its
// pop-up menu (a right click opens it) and balloon messages.
//
// Active shows or hides the icon. The component keeps its state (Active, Hint, Icon, the
// menu) also where the desktop has no notification area (the offscreen platform, a
// desktop without a tray): the icon then simply does not appear, and a balloon is not
// shown; what was asked stays readable (LastBalloonTitle, LastBalloonText).
//
// A click on the icon runs OnClick, a double click OnDblClick.
//
// SystemTrayAvailable tells whether the desktop has a notification area, that is whether a
// window hidden behind the icon can be brought back by it.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSystemTrayIcon;
class TPopupMenu;

// The icon of a balloon message.
enum TBalloonType { btNone, btError, btInfo, btWarning };

class TRxTrayIcon : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
public:
  explicit TRxTrayIcon(TComponent *AOwner = nullptr);
  ~TRxTrayIcon() override;
  QString ClassName() const override { return QStringLiteral("TRxTrayIcon"); }

  // The tool tip of the icon.
  QString Hint() const { return FHint; }
  void SetHint(const QString &AValue);
  // The picture; without one the application's window icon stands in.
  QIcon Icon() const { return FIcon; }
  void SetIcon(const QIcon &AValue);
  // The menu a right click on the icon opens (not owned; cleared when it is freed).
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu *AValue);
  // Shows (true) or hides the icon.
  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  // Whether the icon really stands in the desktop's notification area now.
  bool IconShown() const;

  // Whether the desktop has a notification area. SetSystemTrayAvailable puts a fixed answer
  // in place of the desktop's (the tests of a desktop with and without one); an empty value
  // gives the desktop's own answer again.
  static bool SystemTrayAvailable();
  static void SetSystemTrayAvailable(std::optional<bool> AValue);

  // A balloon message at the icon: title, text, icon and how long it stays (milliseconds).
  // Shown only while the icon is active and the desktop shows messages.
  void ShowBalloonHint(const QString &ATitle, const QString &AText, TBalloonType AIconKind = btInfo,
                       int ATimeoutMs = 10000);
  // The last balloon asked for (also where it could not be shown).
  QString LastBalloonTitle() const { return FLastBalloonTitle; }
  QString LastBalloonText() const { return FLastBalloonText; }
  TBalloonType LastBalloonType() const { return FLastBalloonType; }
  int LastBalloonTimeout() const { return FLastBalloonTimeout; }

  // The Qt icon beneath (its activated signal drives OnClick and OnDblClick).
  QSystemTrayIcon *QtTrayIcon() const { return FTray.get(); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

private:
  void UpdateIcon();
  void UpdateMenu();
  QString FHint;
  QIcon FIcon;
  bool FActive = false;
  QString FLastBalloonTitle, FLastBalloonText;
  TBalloonType FLastBalloonType = btNone;
  int FLastBalloonTimeout = 0;
  std::unique_ptr<QSystemTrayIcon> FTray;
  TComponentRef<TPopupMenu> FPopupMenu{this, [this] { UpdateMenu(); }};
};

#pragma once
// TDkNotify: short notices as small borderless windows at the bottom right of the screen's
// work area. Each notice (TNotifyForm, owned by the component) stays on top, is shown
// without taking the activation and stays Delay milliseconds (-1: until it is closed), then
// closes by itself. A click on its message or its background reports its identifier to the
// owner (OnDkNotifyClick) and closes it; the close mark closes it at once. With ShowPopup
// and a PopupMenu the notice offers the menu on its "Seçenekler" button. OnNotify is fired at
// the end of every Notify call with the call's arguments.
//
// A call's colours above 0 stand for that notice, else the component's StartColor and
// EndColor are used (so black and system colours cannot be asked per call).
//
// Every notice stands in the same place (the bottom-right corner) and opens at its full
// size; the notices are neither stacked in screen cells nor slid in, no request waits in a
// queue and no sound is played (SoundRES is passed on to OnNotify only).
#include "platform/ui/Graphics.h"
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

#include <functional>

class TNotifyForm;
class TPopupMenu;

// Fired at the end of every Notify call.
using TOnNotifyEvent = std::function<void(const QString &ATitle, const QString &AMesaj, const QString &ID, int ADelay,
                                          TColor AStartColor, TColor AEndColor, bool AShowPopup,
                                          const QString &ASoundRES)>;
// A notice was clicked: Sender is the notice window, ClickID its identifier.
using TDkNotifyEvent = std::function<void(TObject *Sender, const QString &ClickID)>;

class TDkNotify : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(int NotifyWidth READ NotifyWidth WRITE SetNotifyWidth)
  Q_PROPERTY(int NotifyHeight READ NotifyHeight WRITE SetNotifyHeight)
public:
  explicit TDkNotify(TComponent *AOwner = nullptr);
  ~TDkNotify() override;
  QString ClassName() const override { return QStringLiteral("TDkNotify"); }

  TOnNotifyEvent OnNotify;
  TDkNotifyEvent OnDkNotifyClick;
  // The size of one notice in pixels (150 × 150 unless set).
  int NotifyWidth() const { return FNotifyWidth; }
  void SetNotifyWidth(int AValue) { FNotifyWidth = AValue; }
  int NotifyHeight() const { return FNotifyHeight; }
  void SetNotifyHeight(int AValue) { FNotifyHeight = AValue; }
  // The gradient of a notice, top and bottom ($F2EFEB and $B88950 unless set).
  TColor StartColor = 15921131;
  TColor EndColor = 12093776;
  // The menu of the notices' options button (not owned).
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu *AValue);
  // The notices open now.
  int NotifyCount() const { return FNotifyCount; }

  // Shows a notice (ID comes back with its click).
  void Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
              TColor AEndColor, bool ShowPopup, const QString &SoundRES);

private:
  friend class TNotifyForm;
  // Opens one notice.
  void PopupGoster(const QString &Title, const QString &Mesaj, const QString &ID, int Delay, TColor AStartColor,
                   TColor AEndColor, bool ShowPopup);
  void NoticeClosed() { --FNotifyCount; }
  int FNotifyWidth = 150;
  int FNotifyHeight = 150;
  int FNotifyCount = 0;
  TComponentRef<TPopupMenu> FPopupMenu{this};
};

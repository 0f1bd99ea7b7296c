#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled (on a QTimer). As Delphi's,
// it ticks only when it is enabled, its interval is above 0 and a handler is assigned; a new
// interval or handler restarts the count. Exceptions from the handler go to the application
// object's handlers (the tick runs inside the event loop).
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
public:
  explicit TTimer(TComponent *AOwner = nullptr);
  ~TTimer() override;

  QString ClassName() const override { return QStringLiteral("TTimer"); }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  int Interval() const { return FInterval; }
  void SetInterval(int AValue);
  const TNotifyEvent &OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent AValue);

  // True while the underlying timer runs.
  bool Active() const { return FTimer.isActive(); }

protected:
  // Calls OnTimer with the timer as sender.
  virtual void Timer();

private:
  void UpdateTimer();

  QTimer FTimer;
  bool FEnabled = true;
  int FInterval = 1000;
  TNotifyEvent FOnTimer;
};

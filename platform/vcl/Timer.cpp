#include "platform/vcl/Timer.h"

#include "platform/vcl/Application.h"

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner) {
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { CallGuarded(this, [this] { Timer(); }); });
}

TTimer::~TTimer() {
  Destroying();
  FTimer.stop();
}

void TTimer::SetEnabled(bool AValue) {
  if (FEnabled == AValue)
    return;
  FEnabled = AValue;
  UpdateTimer();
}

void TTimer::SetInterval(int AValue) {
  if (FInterval == AValue)
    return;
  FInterval = AValue;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent AValue) {
  FOnTimer = std::move(AValue);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FTimer.stop();
  if (FEnabled && FInterval > 0 && FOnTimer && !ComponentState().Contains(csDestroying))
    FTimer.start(FInterval);
}

void TTimer::Timer() {
  if (FOnTimer) {
    // A copy: the handler may replace or clear the event, or switch the timer off.
    TNotifyEvent H = FOnTimer;
    H(this);
  }
}

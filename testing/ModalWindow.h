#pragma once
// Driving the modal windows a test's code shows: looked for on the event loop while the
// window's own loop runs.
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace Testing {

// Runs AProc on the modal window of class T as soon as one is up; after some five seconds
// without one it stops looking.
template <class T> void WhenModal(std::function<void(T *)> AProc) {
  auto *Timer = new QTimer;
  Timer->setInterval(5);
  auto Tries = std::make_shared<int>(0);
  QObject::connect(Timer, &QTimer::timeout, [Timer, AProc, Tries] {
    auto *F = dynamic_cast<T *>(QApplication::activeModalWidget());
    if ((F && F->isVisible()) || ++*Tries > 1000) {
      Timer->stop();
      Timer->deleteLater();
      if (F)
        AProc(F);
    }
  });
  Timer->start();
}

// Acts on the modal window once it is up: AAct is called with it every few milliseconds
// until it answers true. A window still open after many tries is closed so that a
// failing test cannot hang.
class TModalDriver {
public:
  explicit TModalDriver(std::function<bool(QWidget *)> AAct) : FAct(std::move(AAct)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget *W = QApplication::activeModalWidget();
      if (!W)
        return;
      if (++FTries > 400) {
        TimedOut = true;
        if (auto *D = qobject_cast<QDialog *>(W))
          D->done(0);
        else if (auto *F = dynamic_cast<TForm *>(W))
          F->SetModalResult(mrCancel);
        return;
      }
      if (FAct(W)) {
        Acted = true;
        FTimer.stop();
      }
    });
    FTimer.start(5);
  }
  bool Acted = false;
  bool TimedOut = false;

private:
  std::function<bool(QWidget *)> FAct;
  QTimer FTimer;
  int FTries = 0;
};

} // namespace Testing

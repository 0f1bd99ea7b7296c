#pragma once
// Waiting on the event loop in tests without fixed sleeps: deferred deletions are carried
// out on the way, as the program's own loop would.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <functional>

namespace Testing {

// Processes events until APred holds; false when AMs milliseconds passed first.
inline bool WaitFor(const std::function<bool()> &APred, int AMs = 2000) {
  QElapsedTimer E;
  E.start();
  while (!APred()) {
    if (E.elapsed() > AMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// A few rounds of the pending events and deferred deletions.
inline void Settle() {
  for (int I = 0; I < 5; ++I) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

} // namespace Testing

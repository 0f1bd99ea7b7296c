#pragma once
// Waiting on the event loop in tests without fixed sleeps: deferred deletions are carried
// out on the way, as the program's own loop would.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <functional>

namespace Testing {

// Processes events until APred holds; false when AMs milliseconds passed first.
// Between two looks at APred the wait sleeps until an event comes, at the latest the
// next tick of a 2 ms wake-up (for what no event tells: another thread's flag, a file),
// so that a waiting test leaves the processor to the tests beside it.
inline bool WaitFor(const std::function<bool()> &APred, int AMs = 2000) {
  QElapsedTimer E;
  E.start();
  const bool Blocking = QCoreApplication::instance() &&
                        QThread::currentThread() == QCoreApplication::instance()->thread();
  QTimer Wake;
  if (Blocking) {
    Wake.setTimerType(Qt::PreciseTimer);
    Wake.setInterval(2);
    Wake.start();
  }
  while (!APred()) {
    if (E.elapsed() > AMs)
      return false;
    if (Blocking)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    else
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

// Makes AWindow (a dialog, a form) the active window and waits until it is: keys typed
// before that go to the window that was active, later on a loaded machine.
inline bool ActivateWindow(QWidget *AWindow, int AMs = 2000) {
  QApplication::setActiveWindow(AWindow);
  return WaitFor([AWindow] { return QApplication::activeWindow() == AWindow; }, AMs);
}

} // namespace Testing

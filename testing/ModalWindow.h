#pragma once
// Driving the modal windows a test's code shows: looked for on the event loop while the
// window's own loop runs.
//
// A driver never lets a test hang in a modal loop. When the window it waits for does not
// show in its time, or the window it acted on is still up as a modal window some time
// after the action, it fails the running test and closes the modal windows that are up,
// and every one that comes up later while that test runs (the window it waited for may
// still come after its time), so that the test ends with its failure.
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace Testing {

// Ends the modal loop of a window: a dialog is rejected, a form gets mrCancel, another
// window is closed.
inline void CloseModalWindow(QWidget *AWindow) {
  if (!AWindow)
    return;
  if (auto *D = qobject_cast<QDialog *>(AWindow))
    D->done(0);
  else if (auto *F = dynamic_cast<TForm *>(AWindow))
    F->SetModalResult(mrCancel);
  else
    AWindow->close();
}

namespace ModalDetail {

inline std::string TypeName(const std::type_info &AType) {
  int Status = 0;
  char *Name = abi::__cxa_demangle(AType.name(), nullptr, nullptr, &Status);
  std::string Result = Status == 0 && Name ? Name : AType.name();
  std::free(Name);
  return Result;
}

// The class and title of a window, for the failure message.
inline std::string WindowName(QWidget *AWindow) {
  if (!AWindow)
    return "no modal window";
  return TypeName(typeid(*AWindow)) + " \"" + AWindow->windowTitle().toStdString() + "\"";
}

inline const testing::TestInfo *CurrentTest() { return testing::UnitTest::GetInstance()->current_test_info(); }

// The driver's timer ticks every 5 ms of the event loop: a time-out is counted in ticks,
// so that a loop held up by the code under test does not count.
constexpr int CTickMs = 5;
inline int Ticks(int AMs) { return std::max(1, AMs / CTickMs); }

// After a driver failed: closes the modal window that is up, on every tick while the
// failed test runs.
inline void CloseModalWindowsWhileTestRuns() {
  auto *Timer = new QTimer(QCoreApplication::instance());
  const testing::TestInfo *Test = CurrentTest();
  QObject::connect(Timer, &QTimer::timeout, [Timer, Test] {
    if (CurrentTest() != Test) {
      Timer->stop();
      Timer->deleteLater();
      return;
    }
    CloseModalWindow(QApplication::activeModalWidget());
  });
  Timer->start(CTickMs);
  CloseModalWindow(QApplication::activeModalWidget());
}

// Whether the window a driver acted on is still up as a modal window.
inline bool StillModal(QWidget *AWindow) { return AWindow && AWindow->isVisible() && AWindow->isModal(); }

} // namespace ModalDetail

// Runs AProc on the modal window of class T as soon as one is up. The test fails when no
// such window shows within ATimeoutMs, or when the window is still up as a modal window
// ATimeoutMs after AProc returned (then the modal windows are closed, see above). The
// watcher ends with the test that made it.
template <class T> void WhenModal(std::function<void(T *)> AProc, int ATimeoutMs = 5000) {
  struct TState {
    int Ticks = 0;
    bool Acted = false;
    QPointer<T> ActedOn;
  };
  auto *Timer = new QTimer(QCoreApplication::instance());
  Timer->setInterval(ModalDetail::CTickMs);
  auto S = std::make_shared<TState>();
  const testing::TestInfo *Test = ModalDetail::CurrentTest();
  const int Limit = ModalDetail::Ticks(ATimeoutMs);
  auto Finish = [Timer] {
    Timer->stop();
    Timer->deleteLater();
  };
  QObject::connect(Timer, &QTimer::timeout, [Timer, AProc, S, Test, Limit, ATimeoutMs, Finish] {
    if (ModalDetail::CurrentTest() != Test)
      return Finish();
    if (!S->Acted) {
      auto *F = dynamic_cast<T *>(QApplication::activeModalWidget());
      if (F && F->isVisible()) {
        S->Acted = true;
        S->ActedOn = F;
        S->Ticks = 0;
        // The action's own event loops do not turn this watcher.
        Timer->stop();
        AProc(F);
        Timer->start();
        return;
      }
      if (++S->Ticks > Limit) {
        ADD_FAILURE() << "The modal window " << ModalDetail::TypeName(typeid(T)) << " did not show within "
                      << ATimeoutMs << " ms (up instead: "
                      << ModalDetail::WindowName(QApplication::activeModalWidget()) << ")";
        Finish();
        ModalDetail::CloseModalWindowsWhileTestRuns();
      }
      return;
    }
    if (!ModalDetail::StillModal(S->ActedOn))
      return Finish();
    if (++S->Ticks > Limit) {
      ADD_FAILURE() << "The modal window " << ModalDetail::WindowName(S->ActedOn) << " was still open "
                    << ATimeoutMs << " ms after the test acted on it";
      Finish();
      ModalDetail::CloseModalWindowsWhileTestRuns();
    }
  });
  Timer->start();
}

// Acts on the modal window once it is up: AAct is called with it every few milliseconds
// until it answers true. A window still open after many tries fails the test (TimedOut)
// and is closed, as is every modal window after it while the driver lives; so is the
// window AAct answered true for when it is still up as a modal window some five seconds
// later. A driver that sees no modal window at all does nothing.
class TModalDriver {
public:
  explicit TModalDriver(std::function<bool(QWidget *)> AAct) : FAct(std::move(AAct)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start(ModalDetail::CTickMs);
  }
  bool Acted = false;
  bool TimedOut = false;

private:
  void Tick() {
    if (Acted) {
      if (!ModalDetail::StillModal(FActedOn)) {
        FTimer.stop();
        return;
      }
      if (++FTries > ModalDetail::Ticks(5000)) {
        ADD_FAILURE() << "The modal window " << ModalDetail::WindowName(FActedOn)
                      << " was still open five seconds after the test acted on it";
        FTimer.stop();
        ModalDetail::CloseModalWindowsWhileTestRuns();
      }
      return;
    }
    QWidget *W = QApplication::activeModalWidget();
    if (!W)
      return;
    if (++FTries > 400) {
      if (!TimedOut)
        ADD_FAILURE() << "The modal driver did not take the window " << ModalDetail::WindowName(W)
                      << " in its time; the window is closed";
      TimedOut = true;
      CloseModalWindow(W);
      return;
    }
    if (FAct(W)) {
      Acted = true;
      FActedOn = W;
      FTries = 0;
    }
  }

  std::function<bool(QWidget *)> FAct;
  QTimer FTimer;
  int FTries = 0;
  QPointer<QWidget> FActedOn;
};

} // namespace Testing

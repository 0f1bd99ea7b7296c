/*
 * Runs callables on worker threads and lets them call back on the UI thread. A schedule is one
 * worker started by StartSchedule: it runs the first callback through CallOnUi, sleeps in
 * SleepUntil, runs the second, then may start a successor. The workers share one registry whose
 * lock guards the running count and the cancel flag; CancelAll sets the flag and waits for the
 * count to reach zero. Thread objects delete themselves after finishing, which needs an event loop
 * on the thread they belong to.
 */
#include "dklib/core/util/ThreadsU.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

TAnonymousThread::TAnonymousThread(std::function<void()> AProc) : FProc(std::move(AProc)) {
  // Frees itself once it has run (on the thread that made it).
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Blocks until run has ended, since FProc is destroyed with the object and a QThread must not be
// destroyed while running.
TAnonymousThread::~TAnonymousThread() { wait(); }

void TAnonymousThread::run() {
  if (FProc)
    FProc();
}

// ---------------------------------------------------------------------------------------
// Waiting.

void TThreadRec::Wait(int AWaitSecond) {
  if (AWaitSecond <= 0)
    return;
  // The loop runs until the sleeper, having set Done, posts its quit.
  QEventLoop Loop;
  auto Done = std::make_shared<std::atomic<bool>>(false);
  QObject *Target = &Loop;
  auto *Sleeper = new TAnonymousThread([AWaitSecond, Done, Target] {
    QThread::sleep(unsigned(AWaitSecond));
    // Must precede the quit: otherwise the caller could leave exec, still read false and enter the
    // loop again with no quit to come.
    Done->store(true);
    QMetaObject::invokeMethod(Target, "quit", Qt::QueuedConnection);
  });
  // The deferred deletion is delivered on the thread that owns the object, so ownership goes to
  // the application's thread, whose event loop outlasts this call.
  Sleeper->moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                     : QThread::currentThread());
  Sleeper->Start();
  while (!Done->load())
    Loop.exec();
}

// ---------------------------------------------------------------------------------------
// Scheduling.

namespace {

struct TScheduleRegistry {
  QMutex Lock;
  QWaitCondition Changed;
  int Running = 0;
  bool Cancelled = false;
  bool PostRoutine = false;
};

TScheduleRegistry &Registry() {
  static TScheduleRegistry R;
  return R;
}

// Runs AFunc on the UI thread and waits for its answer; false when the schedules were
// cancelled meanwhile (the function then does not run).
bool CallOnUi(const std::function<bool()> &AFunc, bool &AResult) {
  struct TCall {
    QMutex Lock;
    QWaitCondition Done;
    bool Finished = false;
    bool Result = false;
  };
  // Shared with the queued lambda, because a cancelled worker returns without waiting for it.
  auto Call = std::make_shared<TCall>();
  QCoreApplication *App = QCoreApplication::instance();
  if (!App)
    return false;
  QMetaObject::invokeMethod(
      App,
      [Call, AFunc] {
        bool R = false;
        {
          QMutexLocker L(&Registry().Lock);
          if (Registry().Cancelled) {
            QMutexLocker C(&Call->Lock);
            Call->Finished = true;
            Call->Done.wakeAll();
            return;
          }
        }
        // The registry lock is already released here, so AFunc may itself start or cancel
        // schedules without blocking on it.
        try {
          R = AFunc();
        } catch (...) {
          R = false;
        }
        QMutexLocker C(&Call->Lock);
        Call->Result = R;
        Call->Finished = true;
        Call->Done.wakeAll();
      },
      Qt::QueuedConnection);
  while (true) {
    {
      QMutexLocker C(&Call->Lock);
      if (Call->Finished) {
        AResult = Call->Result;
        break;
      }
    }
    QMutexLocker L(&Registry().Lock);
    if (Registry().Cancelled)
      return false;
    // Cancellation wakes this wait at once; a finished call is noticed at the next poll, within
    // about 50 ms.
    Registry().Changed.wait(&Registry().Lock, 50);
  }
  QMutexLocker L(&Registry().Lock);
  return !Registry().Cancelled;
}

// Sleeps until the local time ADateTime; false when cancelled first.
bool SleepUntil(TDateTime ADateTime) {
  QMutexLocker L(&Registry().Lock);
  while (!Registry().Cancelled) {
    const double LeftMs = (ADateTime - Now()) * 86400000.0;
    if (LeftMs <= 0)
      return true;
    // The clock is read again about once a second, so a changed system time is taken into account.
    // The added 1 avoids a zero wait: 0.4 ms left waits 1 ms, 2500 ms left waits 1001.
    Registry().Changed.wait(&Registry().Lock, unsigned(qMin(LeftMs, 1000.0)) + 1);
  }
  return false;
}

void StartSchedule(TDateTime ADateTime, const std::function<bool()> &AAfterFunc,
                   const std::function<bool()> &ABeforeFunc, const std::function<void(bool)> &AThen) {
  {
    QMutexLocker L(&Registry().Lock);
    if (!Registry().PostRoutine) {
      Registry().PostRoutine = true;
      qAddPostRoutine(&TThreadRec::CancelAll);
    }
    Registry().Cancelled = false;
    ++Registry().Running;
  }
  auto *T = new TAnonymousThread([=] {
    bool Before = true;
    bool Go = true;
    if (ABeforeFunc)
      Go = CallOnUi(ABeforeFunc, Before);
    if (Go)
      Go = SleepUntil(ADateTime);
    // Stays false without AAfterFunc, so such a schedule does not repeat.
    bool After = false;
    // Runs even when ABeforeFunc answered false: that answer only prevents a repeat, while
    // cancellation clears Go and skips the rest.
    if (Go && AAfterFunc)
      Go = CallOnUi(AAfterFunc, After);
    if (Go && AThen)
      AThen(After && Before);
    QMutexLocker L(&Registry().Lock);
    --Registry().Running;
    Registry().Changed.wakeAll();
  });
  if (QCoreApplication::instance())
    T->moveToThread(QCoreApplication::instance()->thread());
  T->Start();
}

void ScheduleMinutes(double AMinute, bool ARepeat, const std::function<bool()> &AAfterFunc,
                     const std::function<bool()> &ABeforeFunc) {
  const TDateTime At = Now() + AMinute / 1440.0;
  // The next round is counted from the end of this one: with 30 minutes and a callback ending at
  // 10:31 it is due at 11:01.
  StartSchedule(At, AAfterFunc, ABeforeFunc, [=](bool AAgain) {
    if (ARepeat && AAgain)
      ScheduleMinutes(AMinute, ARepeat, AAfterFunc, ABeforeFunc);
  });
}

} // namespace

void TThreadRec::ScheCdule(TDateTime ADateTime, const std::function<bool()> &AAfterFunc,
                           const std::function<bool()> &ABeforeFunc) {
  StartSchedule(ADateTime, AAfterFunc, ABeforeFunc, {});
}

void TThreadRec::ScheCdule(double AMinute, bool ARepeat, const std::function<bool()> &AAfterFunc,
                           const std::function<bool()> &ABeforeFunc) {
  ScheduleMinutes(AMinute, ARepeat, AAfterFunc, ABeforeFunc);
}

void TThreadRec::CancelAll() {
  QMutexLocker L(&Registry().Lock);
  Registry().Cancelled = true;
  Registry().Changed.wakeAll();
  while (Registry().Running > 0)
    Registry().Changed.wait(&Registry().Lock, 100);
}

// Includes a schedule whose callback is running at the moment.
int TThreadRec::PendingCount() {
  QMutexLocker L(&Registry().Lock);
  return Registry().Running;
}

/*
 * Implements an event as a flag guarded by a mutex: waiters test the flag again after each wake-up
 * against one fixed deadline, and an automatic event's waiter clears it before the mutex is
 * released.
 */
#include "platform/rtl/SyncObjs.h"

#include <QDeadlineTimer>

void TEvent::SetEvent() {
  QMutexLocker Lock(&FMutex);
  FSignaled = true;
  if (FManualReset)
    FCondition.wakeAll();
  else
    FCondition.wakeOne();
}

void TEvent::ResetEvent() {
  QMutexLocker Lock(&FMutex);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(int ATimeoutMs) {
  QMutexLocker Lock(&FMutex);
  const QDeadlineTimer Deadline =
      ATimeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ATimeoutMs);
  while (!FSignaled)
    if (!FCondition.wait(&FMutex, Deadline) && !FSignaled)
      return wrTimeout;
  if (!FManualReset)
    FSignaled = false;
  return wrSignaled;
}

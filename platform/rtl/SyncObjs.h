#pragma once
// Locks shared between threads. TCriticalSection is re-entrant: the thread that
// holds it may enter it again (and must leave it as often), so a routine that
// takes the lock may call others that take it too.
#include "platform/rtl/TObject.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QWaitCondition>

class TCriticalSection : public TObject {
public:
  TCriticalSection() = default;
  ~TCriticalSection() override = default;
  QString ClassName() const override { return QStringLiteral("TCriticalSection"); }

  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  // Enters only when no other thread holds the lock; true when entered.
  bool TryEnter() { return FMutex.tryLock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

private:
  QRecursiveMutex FMutex;
};

// Holds a critical section for the lifetime of the guard (also when an exception
// leaves the block).
class TCriticalSectionGuard {
public:
  explicit TCriticalSectionGuard(TCriticalSection &ASection) : FSection(ASection) {
    FSection.Enter();
  }
  ~TCriticalSectionGuard() { FSection.Leave(); }
  TCriticalSectionGuard(const TCriticalSectionGuard &) = delete;
  TCriticalSectionGuard &operator=(const TCriticalSectionGuard &) = delete;

private:
  TCriticalSection &FSection;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// An event threads wait for, as Delphi's TEvent: a manual-reset event stays set
// until ResetEvent; an automatic one lets one waiter through and resets itself.
class TEvent : public TObject {
public:
  explicit TEvent(bool AManualReset = true, bool AInitialState = false)
      : FManualReset(AManualReset), FSignaled(AInitialState) {}
  ~TEvent() override = default;
  QString ClassName() const override { return QStringLiteral("TEvent"); }

  void SetEvent();
  void ResetEvent();
  // Waits up to ATimeoutMs milliseconds (negative: without limit).
  TWaitResult WaitFor(int ATimeoutMs = -1);

private:
  QMutex FMutex;
  QWaitCondition FCondition;
  bool FManualReset;
  bool FSignaled;
};

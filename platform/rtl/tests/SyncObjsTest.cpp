/*
 * Exercises the lock and the event across real threads. A thread that holds the lock can enter
 * again, so whether it is free is asked from another thread, joined before its answer is read.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/SyncObjs.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

TEST(CriticalSection, ReEntersOnOneThread) {
  TCriticalSection Lock;
  Lock.Enter();
  Lock.Enter(); // would dead-lock if the lock were not re-entrant
  {
    TCriticalSectionGuard Guard(Lock);
    EXPECT_TRUE(Lock.TryEnter());
    // Three holds remain here: the guard gives back one, the Leave after the block another, and
    // the last keeps other threads out.
    Lock.Leave();
  }
  Lock.Leave();
  // Still held once: another thread cannot enter.
  bool Entered = true;
  std::thread([&] { Entered = Lock.TryEnter(); }).join();
  EXPECT_FALSE(Entered);
  Lock.Leave();
  std::thread([&] {
    Entered = Lock.TryEnter();
    if (Entered)
      Lock.Leave();
  }).join();
  EXPECT_TRUE(Entered);
}

TEST(CriticalSection, GuardLeavesOnException) {
  TCriticalSection Lock;
  try {
    TCriticalSectionGuard Guard(Lock);
    throw std::runtime_error("x");
  } catch (const std::runtime_error &) {
  }
  bool Entered = false;
  std::thread([&] {
    Entered = Lock.TryEnter();
    if (Entered)
      Lock.Leave();
  }).join();
  EXPECT_TRUE(Entered);
}

TEST(CriticalSection, TwoThreadsAddingUnderTheLockLoseNothing) {
  TCriticalSection Lock;
  TStringList List;
  auto Work = [&](int AThread) {
    for (int I = 0; I < 10000; ++I) {
      TCriticalSectionGuard Guard(Lock);
      // The threads' numbers start at 100000 and 200000 and never meet, so a count below 20000
      // means a lost entry, not a duplicate.
      List.Add(QString::number(AThread * 100000 + I));
    }
  };
  std::thread A(Work, 1), B(Work, 2);
  A.join();
  B.join();
  EXPECT_EQ(List.Count(), 20000);
  List.SetSorted(true);
  EXPECT_EQ(List.Count(), 20000);
}

TEST(Event, ManualAndAutomaticReset) {
  TEvent Manual(true, false);
  EXPECT_EQ(Manual.WaitFor(10), wrTimeout);
  std::thread Setter([&] { Manual.SetEvent(); });
  EXPECT_EQ(Manual.WaitFor(), wrSignaled);
  Setter.join();
  EXPECT_EQ(Manual.WaitFor(0), wrSignaled); // stays set
  Manual.ResetEvent();
  EXPECT_EQ(Manual.WaitFor(0), wrTimeout);

  TEvent Auto(false, true);
  EXPECT_EQ(Auto.WaitFor(0), wrSignaled);
  EXPECT_EQ(Auto.WaitFor(0), wrTimeout); // reset itself

  std::atomic<int> Woken = 0;
  TEvent Gate(false, false);
  std::thread W1([&] {
    if (Gate.WaitFor(5000) == wrSignaled)
      ++Woken;
  });
  // The thread may not be waiting yet; the event stays set until one wait takes it, so either
  // order wakes it.
  Gate.SetEvent();
  W1.join();
  EXPECT_EQ(Woken, 1);
}

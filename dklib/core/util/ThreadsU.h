#pragma once
// A thread that runs one callable, and waiting and scheduling on worker threads whose
// callbacks run on the UI thread.
#include "platform/rtl/DateTime.h"

#include <QThread>

#include <functional>

// Runs FProc once and frees itself when it ends. Created suspended: Start() runs it.
class TAnonymousThread : public QThread {
public:
  explicit TAnonymousThread(std::function<void()> AProc);
  ~TAnonymousThread() override;
  void Start() { start(); }

  std::function<void()> FProc;

protected:
  void run() override;
};

class TThreadRec {
public:
  TThreadRec() = delete;
  // Returns at once for 0; else a worker sleeps AWaitSecond seconds while the calling
  // thread keeps processing its events.
  static void Wait(int AWaitSecond);
  // On a worker: ABeforeFunc on the UI thread (its result counts as true when absent),
  // a wait until ADateTime (local time), then AAfterFunc on the UI thread.
  static void ScheCdule(TDateTime ADateTime, const std::function<bool()> &AAfterFunc,
                        const std::function<bool()> &ABeforeFunc = {});
  // The same at now + AMinute minutes; with ARepeat it schedules itself again after
  // AAfterFunc while both functions answered true.
  static void ScheCdule(double AMinute, bool ARepeat, const std::function<bool()> &AAfterFunc,
                        const std::function<bool()> &ABeforeFunc = {});
  // Stops every pending schedule (its callbacks no longer run) and waits for the
  // workers; the program's end does this by itself.
  static void CancelAll();
  // Number of schedules still waiting.
  static int PendingCount();
};

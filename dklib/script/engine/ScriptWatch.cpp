#include "dklib/script/engine/ScriptWatch.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptWait.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace Script {

std::atomic<bool> GAttention{false};
std::chrono::milliseconds GWaitAfter{3000};

QString StoppedText() { return QStringLiteral("Script durduruldu."); }

QString StackOverflowText() {
  return QStringLiteral("Yığın taşması: script çok derin iç içe çağrı yapıyor.");
}

namespace {

using TClock = std::chrono::steady_clock;

// The clock's beat; the wait's events are let through at every beat.
constexpr auto Beat = std::chrono::milliseconds(50);
// A beat that finds the thread back this late found it elsewhere (in a dialog the script
// opened, in a long routine of the host): the run's time starts again.
constexpr auto Away = std::chrono::milliseconds(500);

// The clock: a thread of its own that sets GAttention at every beat while a script runs on
// the window's thread. It sleeps once no script has run for a while, so that a run starts
// with no system call as long as runs follow each other (a report's band events).
class TWatchClock {
public:
  void Arm() {
    std::call_once(FStarted, [this] { std::thread([this] { Loop(); }).detach(); });
    FRunning.store(true);
    if (FSleeping.load()) {
      std::lock_guard L(FLock);
      FCv.notify_one();
    }
  }
  void Disarm() { FRunning.store(false); }

private:
  void Loop() {
    int Idle = 0;
    std::unique_lock L(FLock);
    for (;;) {
      if (!FRunning.load() && Idle >= 20) {
        FSleeping.store(true);
        FCv.wait(L, [this] { return FRunning.load(); });
        FSleeping.store(false);
        Idle = 0;
      }
      FCv.wait_for(L, Beat);
      Idle = FRunning.load() ? 0 : Idle + 1;
      GAttention.store(true, std::memory_order_relaxed);
    }
  }

  std::once_flag FStarted;
  std::mutex FLock;
  std::condition_variable FCv;
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FSleeping{false};
};

// The clock lives as long as the process, as its thread does.
TWatchClock &Clock() {
  static auto *C = new TWatchClock;
  return *C;
}

// The runs of this thread.
struct TThreadRun {
  int Depth = 0;
  bool Window = false;   // the window's thread, with the widgets' application
  bool UserStop = false; // "Durdur" was clicked
  TClock::time_point Start, Last;
  QPointer<TScriptWaitForm> Wait;
};
thread_local TThreadRun GRun;

// A running script stops at once when the program ends.
[[maybe_unused]] const bool GEndInterrupt = (AddProgramEndInterrupt([] { GAttention.store(true); }), true);

const char *ThreadStackLimit() {
  pthread_attr_t A;
  void *Low = nullptr;
  size_t Size = 0;
  if (pthread_getattr_np(pthread_self(), &A) == 0) {
    if (pthread_attr_getstack(&A, &Low, &Size) != 0)
      Low = nullptr;
    pthread_attr_destroy(&A);
  }
  const char *Here = static_cast<const char *>(__builtin_frame_address(0));
  if (!Low || Size == 0 || Here < static_cast<const char *>(Low))
    return Here - 256 * 1024; // bounds unknown: a small stack is assumed
  // A quarter of the stack (at most 2 MB) stays free for the routines of the host.
  const size_t Reserve = std::clamp<size_t>(Size / 4, 64 * 1024, 2 * 1024 * 1024);
  return static_cast<const char *>(Low) + Reserve;
}

} // namespace

const char *StackLimit() {
  thread_local const char *const Limit = ThreadStackLimit();
  return Limit;
}

TRunScope::TRunScope() {
  if (GRun.Depth++ > 0)
    return;
  GRun.UserStop = false;
  QCoreApplication *App = QCoreApplication::instance();
  GRun.Window = qobject_cast<QApplication *>(App) && QThread::currentThread() == App->thread();
  if (GRun.Window) {
    GRun.Start = GRun.Last = TClock::now();
    Clock().Arm();
  }
}

TRunScope::~TRunScope() {
  if (--GRun.Depth > 0)
    return;
  if (GRun.Window) {
    Clock().Disarm();
    delete GRun.Wait.data();
  }
  GRun.UserStop = false;
}

bool RunAttention(TScriptEngine &AEngine) {
  GAttention.store(false, std::memory_order_relaxed);
  if (ProgramEndRequested()) {
    // Every script of every thread is to stop: the flag stays for the others.
    GAttention.store(true);
    return true;
  }
  if (AEngine.StopRequested() || GRun.UserStop)
    return true;
  if (!GRun.Window || GRun.Depth == 0)
    return false;
  const TClock::time_point Now = TClock::now();
  if (Now - GRun.Last > Away)
    GRun.Start = Now;
  GRun.Last = Now;
  if (!GRun.Wait) {
    if (Now - GRun.Start < GWaitAfter || (Application && Application->Ending()))
      return false;
    GRun.Wait = new TScriptWaitForm([] { GRun.UserStop = true; });
    GRun.Wait->Show();
  }
  // The wait's button and the windows' painting; the other windows take no input while
  // the wait is there.
  QCoreApplication::processEvents();
  GRun.Last = TClock::now();
  return GRun.UserStop || ProgramEndRequested() || AEngine.StopRequested();
}

} // namespace Script

/*
 * Passes a request to end the program on to registered callbacks, puts a time limit on closing,
 * and sets whether the calling thread takes SIGINT and SIGTERM. The request flag is set and the
 * callback list is read and changed under one lock, while the callbacks themselves run outside it.
 */
#include "platform/rtl/ProgramEnd.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace {

std::atomic<bool> GEndRequested{false};

struct TInterrupt {
  std::function<void()> Interrupt, Resume;
};

// The list and its lock live as long as the process: an interrupt may be added while
// static objects are made, and the signal's road may still run while they go.
std::mutex &Lock() {
  static auto *M = new std::mutex;
  return *M;
}
std::vector<TInterrupt> &Interrupts() {
  static auto *L = new std::vector<TInterrupt>;
  return *L;
}

sigset_t EndSignals() {
  sigset_t S;
  sigemptyset(&S);
  sigaddset(&S, SIGINT);
  sigaddset(&S, SIGTERM);
  return S;
}

} // namespace

bool ProgramEndRequested() { return GEndRequested.load(std::memory_order_relaxed); }

void AddProgramEndInterrupt(std::function<void()> AInterrupt, std::function<void()> AResume) {
  std::unique_lock L(Lock());
  Interrupts().push_back({AInterrupt, std::move(AResume)});
  // A request made earlier has already taken its copy of the list, so a late interrupt is run
  // here. The shared lock makes sure it is neither missed nor run twice.
  if (GEndRequested.load()) {
    L.unlock();
    if (AInterrupt)
      AInterrupt();
  }
}

void RequestProgramEnd() {
  std::vector<TInterrupt> Copy;
  {
    std::lock_guard L(Lock());
    // Only the first request gets past this point, so later ones do not run the interrupts again.
    if (GEndRequested.exchange(true))
      return;
    // Working on a copy lets a callback register another interrupt without deadlocking on the
    // lock.
    Copy = Interrupts();
  }
  for (const TInterrupt &I : Copy)
    if (I.Interrupt)
      I.Interrupt();
}

// The request flag stays set: ProgramEndRequested still answers true afterwards.
void ResumeAfterProgramEnd() {
  std::vector<TInterrupt> Copy;
  {
    std::lock_guard L(Lock());
    Copy = Interrupts();
  }
  for (const TInterrupt &I : Copy)
    if (I.Resume)
      I.Resume();
}

void LimitClosingRoad(std::chrono::milliseconds ALimit) {
  // The line is made now: past the limit the thread only writes it and ends the process.
  const long long Ms = ALimit.count();
  // 3000 ms reads "3 saniye", 1500 ms reads "1500 milisaniye".
  const std::string Sure =
      Ms % 1000 == 0 ? std::to_string(Ms / 1000) + " saniye" : std::to_string(Ms) + " milisaniye";
  const std::string Text = "Program kapanırken " + Sure +
                           " içinde bitmedi (veritabanı motoru cevap vermiyor); program sonlandırıldı (çıkış kodu " +
                           std::to_string(CClosingRoadCut) + ").\n";
  // The detached thread owns its copy of the text and vanishes if the process ends sooner. _exit
  // skips static destructors and exit handlers, which could themselves hang.
  std::thread([ALimit, Text] {
    std::this_thread::sleep_for(ALimit);
    [[maybe_unused]] const auto N = ::write(STDERR_FILENO, Text.data(), Text.size());
    ::_exit(CClosingRoadCut);
  }).detach();
}

// The mask belongs to the calling thread, and threads it starts afterwards inherit it.
void BlockEndSignals() {
  const sigset_t S = EndSignals();
  pthread_sigmask(SIG_BLOCK, &S, nullptr);
}

void OpenEndSignals() {
  const sigset_t S = EndSignals();
  pthread_sigmask(SIG_UNBLOCK, &S, nullptr);
}

TEndSignalsOpen::TEndSignalsOpen() {
  const sigset_t S = EndSignals();
  sigset_t Old;
  // The earlier mask is kept so that the destructor, on the same thread, blocks again only what
  // was blocked before.
  pthread_sigmask(SIG_UNBLOCK, &S, &Old);
  FIntBlocked = sigismember(&Old, SIGINT) == 1;
  FTermBlocked = sigismember(&Old, SIGTERM) == 1;
}

TEndSignalsOpen::~TEndSignalsOpen() {
  sigset_t S;
  sigemptyset(&S);
  if (FIntBlocked)
    sigaddset(&S, SIGINT);
  if (FTermBlocked)
    sigaddset(&S, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &S, nullptr);
}

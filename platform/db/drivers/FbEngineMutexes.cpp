#include "platform/db/drivers/FbEngineMutexes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <utility>

namespace {

using TSetPShared = int (*)(pthread_mutexattr_t *, int);
using TLock = int (*)(pthread_mutex_t *);
using TCondWait = int (*)(pthread_cond_t *, pthread_mutex_t *);
using TCondTimedWait = int (*)(pthread_cond_t *, pthread_mutex_t *, const struct timespec *);

// The next definition of each function in the global scope (the C library's, or a
// sanitizer's in front of it), looked up at its first call; constant-initialised, so
// that a call before any static constructor has run finds them empty, not undefined.
std::atomic<TSetPShared> NextSetPShared{nullptr};
std::atomic<TLock> NextLock{nullptr};
std::atomic<TLock> NextTryLock{nullptr};
std::atomic<TCondWait> NextCondWait{nullptr};
std::atomic<TCondTimedWait> NextCondTimedWait{nullptr};

template <typename F> F Next(std::atomic<F> &ASlot, const char *AName, const char *AVersion = nullptr) {
  F P = ASlot.load(std::memory_order_acquire);
  if (P)
    return P;
  void *const S = AVersion ? ::dlvsym(RTLD_NEXT, AName, AVersion) : ::dlsym(RTLD_NEXT, AName);
  if (!S) {
    std::fprintf(stderr, "%s not found in the C library\n", AName);
    std::abort();
  }
  P = reinterpret_cast<F>(S);
  ASlot.store(P, std::memory_order_release);
  return P;
}

// The call comes from the engine's code: the client library or the engine module.
bool FromEngine(const void *AReturnAddress) {
  Dl_info I{};
  if (!::dladdr(AReturnAddress, &I) || !I.dli_fname)
    return false;
  const char *Base = std::strrchr(I.dli_fname, '/');
  Base = Base ? Base + 1 : I.dli_fname;
  return std::strncmp(Base, "libfbclient", 11) == 0 || std::strncmp(Base, "libEngine", 9) == 0;
}

// A lock of the engine's that found its holder dead holds the mutex: the engine carries
// on with it, as one built with robust mutexes does.
int TakeOver(pthread_mutex_t *AMutex, int AResult, const void *AReturnAddress) {
  if (AResult != EOWNERDEAD || !FromEngine(AReturnAddress))
    return AResult;
  ::pthread_mutex_consistent(AMutex);
  return 0;
}

} // namespace

extern "C" {

int pthread_mutexattr_setpshared(pthread_mutexattr_t *AAttr, int AShared) noexcept {
  const int R = Next(NextSetPShared, "pthread_mutexattr_setpshared")(AAttr, AShared);
  if (R == 0 && AShared == PTHREAD_PROCESS_SHARED && FromEngine(__builtin_return_address(0)))
    ::pthread_mutexattr_setrobust(AAttr, PTHREAD_MUTEX_ROBUST);
  return R;
}

int pthread_mutex_lock(pthread_mutex_t *AMutex) noexcept {
  return TakeOver(AMutex, Next(NextLock, "pthread_mutex_lock")(AMutex), __builtin_return_address(0));
}

int pthread_mutex_trylock(pthread_mutex_t *AMutex) noexcept {
  return TakeOver(AMutex, Next(NextTryLock, "pthread_mutex_trylock")(AMutex), __builtin_return_address(0));
}

// The wait's end takes the mutex again, and finds its holder dead the same way. The
// versions are the current ones of the C library (the condition's layout since 2.3.2).
int pthread_cond_wait(pthread_cond_t *ACond, pthread_mutex_t *AMutex) {
  return TakeOver(AMutex, Next(NextCondWait, "pthread_cond_wait", "GLIBC_2.3.2")(ACond, AMutex),
                  __builtin_return_address(0));
}

int pthread_cond_timedwait(pthread_cond_t *ACond, pthread_mutex_t *AMutex, const struct timespec *ATime) {
  return TakeOver(AMutex, Next(NextCondTimedWait, "pthread_cond_timedwait", "GLIBC_2.3.2")(ACond, AMutex, ATime),
                  __builtin_return_address(0));
}

} // extern "C"

namespace DbDriver {

bool EngineMutexesRobust() {
  const std::pair<const char *, void *> Ours[] = {
      {"pthread_mutexattr_setpshared", reinterpret_cast<void *>(&pthread_mutexattr_setpshared)},
      {"pthread_mutex_lock", reinterpret_cast<void *>(&pthread_mutex_lock)},
      {"pthread_mutex_trylock", reinterpret_cast<void *>(&pthread_mutex_trylock)},
      {"pthread_cond_wait", reinterpret_cast<void *>(&pthread_cond_wait)},
      {"pthread_cond_timedwait", reinterpret_cast<void *>(&pthread_cond_timedwait)}};
  return std::all_of(std::begin(Ours), std::end(Ours),
                     [](const auto &O) { return ::dlsym(RTLD_DEFAULT, O.first) == O.second; });
}

} // namespace DbDriver

// Threads started beside the starter's work: they begin on another processor than the
// starter's, then may use every processor again; a computed value comes back with what its
// routine raised, and the last copy waits for the thread.
#include "platform/rtl/YanIs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

// The processors this process may use, in order.
std::vector<int> Islemciler() {
  cpu_set_t S;
  CPU_ZERO(&S);
  std::vector<int> L;
  if (sched_getaffinity(0, sizeof S, &S) == 0)
    for (int I = 0; I < CPU_SETSIZE; ++I)
      if (CPU_ISSET(I, &S))
        L.push_back(I);
  return L;
}

// Runs on a thread of its own bound to the given processors (the starter of the test).
template <class F> void Uzerinde(const std::vector<int> &AIslemciler, F AIs) {
  std::thread([&] {
    cpu_set_t S;
    CPU_ZERO(&S);
    for (int I : AIslemciler)
      CPU_SET(I, &S);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof S, &S), 0);
    AIs();
  }).join();
}

TEST(YanIs, BeginsOnAnotherProcessorThenMayUseThemAll) {
  const std::vector<int> L = Islemciler();
  if (L.size() < 2)
    GTEST_SKIP() << "the process may use one processor only";
  for (const std::vector<int> &Kume : {std::vector<int>{L[0], L[1]}, L}) {
    Uzerinde(Kume, [&] {
      const int Baslatan = sched_getcpu();
      int Ilk = -1;
      cpu_set_t Sonra;
      CPU_ZERO(&Sonra);
      YanIsBaslat([&] {
        Ilk = sched_getcpu();
        pthread_getaffinity_np(pthread_self(), sizeof Sonra, &Sonra);
      }).join();
      EXPECT_NE(Ilk, Baslatan) << "processors: " << Kume.size();
      EXPECT_EQ(CPU_COUNT(&Sonra), static_cast<int>(Kume.size()));
      for (int I : Kume)
        EXPECT_TRUE(CPU_ISSET(I, &Sonra)) << I;
    });
  }
  // With one processor: a plain thread on it.
  Uzerinde({L[0]}, [&] {
    int Ilk = -1;
    YanIsBaslat([&] { Ilk = sched_getcpu(); }).join();
    EXPECT_EQ(Ilk, L[0]);
  });
}

TEST(YanIs, AComputedValueComesBackOnceWithWhatItsRoutineRaised) {
  std::atomic<int> Calisma = 0;
  const TYanIsSonucu<int> Deger([&] {
    ++Calisma;
    return 42;
  });
  const TYanIsSonucu<int> Kopya = Deger;
  EXPECT_EQ(Deger.Get(), 42);
  EXPECT_EQ(Kopya.Get(), 42);
  EXPECT_EQ(Calisma, 1);

  const TYanIsSonucu<int> Hata([]() -> int { throw std::runtime_error("yok"); });
  EXPECT_THROW(Hata.Get(), std::runtime_error);
  EXPECT_THROW(Hata.Get(), std::runtime_error);
}

TEST(YanIs, TheLastCopyWaitsForTheThread) {
  std::atomic<bool> Bitti = false;
  {
    const TYanIsSonucu<int> Deger([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Bitti = true;
      return 1;
    });
  }
  EXPECT_TRUE(Bitti);
}

} // namespace

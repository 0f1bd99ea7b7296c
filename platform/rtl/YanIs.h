#pragma once
// Threads the program starts beside the work of the thread that starts them (the window
// thread's start: the font database's first load, the desktop picture): such a thread
// begins on another processor than its starter's.
//
// Linux puts a new thread on its parent's processor when that one looks idle, and a
// program's first threads are put so while its window thread is in full work: the two then
// share that processor, a few milliseconds each in turn, until the kernel moves one of them,
// and both are late. A thread started here is first allowed every processor of the process
// but its starter's; once begun it is allowed them all again. With one processor (or when
// the processor cannot be told) it is a plain thread.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

std::thread YanIsBaslat(std::function<void()> AIs);

// The value of a routine computed on such a thread: Get waits for it (and raises what the
// routine raised). Copies share the one thread; the last copy to go waits for it, so the
// routine never outlives what it was started for.
template <class T> class TYanIsSonucu {
public:
  template <class F> explicit TYanIsSonucu(F AIs) : FDurum(std::make_shared<TDurum>()) {
    FDurum->Is = YanIsBaslat([D = FDurum.get(), AIs = std::move(AIs)]() mutable {
      try {
        D->Deger.emplace(AIs());
      } catch (...) {
        D->Hata = std::current_exception();
      }
    });
  }
  // The value (on the thread that started the routine, as every copy's owner is).
  const T &Get() const {
    if (FDurum->Is.joinable())
      FDurum->Is.join();
    if (FDurum->Hata)
      std::rethrow_exception(FDurum->Hata);
    return *FDurum->Deger;
  }

private:
  struct TDurum {
    std::thread Is;
    std::optional<T> Deger;
    std::exception_ptr Hata;
    ~TDurum() {
      if (Is.joinable())
        Is.join();
    }
  };
  std::shared_ptr<TDurum> FDurum;
};

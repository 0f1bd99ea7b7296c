/*
 * Starts a thread that waits on a promise until its affinity mask leaves out the starter's
 * processor, then widens the mask and runs the routine.
 */
#include "platform/rtl/YanIs.h"

#include <future>

#include <pthread.h>
#include <sched.h>

std::thread YanIsBaslat(std::function<void()> AIs) {
  cpu_set_t Tumu;
  CPU_ZERO(&Tumu);
  const bool Biliniyor = sched_getaffinity(0, sizeof Tumu, &Tumu) == 0;
  const int Burasi = sched_getcpu();
  const bool Baskasinda = Biliniyor && Burasi >= 0 && Burasi < CPU_SETSIZE && CPU_ISSET(Burasi, &Tumu) &&
                          CPU_COUNT(&Tumu) > 1;
  // The thread begins once it has been put on another processor.
  std::promise<void> Yerinde;
  std::thread T([AIs = std::move(AIs), Bekle = Yerinde.get_future(), Tumu, Baskasinda]() mutable {
    Bekle.wait();
    if (Baskasinda)
      sched_setaffinity(0, sizeof Tumu, &Tumu);
    AIs();
  });
  if (Baskasinda) {
    cpu_set_t Digerleri = Tumu;
    CPU_CLR(Burasi, &Digerleri);
    pthread_setaffinity_np(T.native_handle(), sizeof Digerleri, &Digerleri);
  }
  // Released after the mask is set: otherwise the thread could widen its mask first and then be
  // left narrowed.
  Yerinde.set_value();
  return T;
}

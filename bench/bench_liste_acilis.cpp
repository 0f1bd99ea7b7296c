// The opening of two list forms by their menu items, before any filtering (F2): the account
// movement list "Cari Hareket Listesi" and the reservation list, each over hotels of 1,000,
// 10,000 and 100,000 movements and reservations, in one run. An opening is the menu item's
// click until the form is made, its settings loaded, shown and painted; the form is freed
// after each. The sizes are taken in turns in every round (a change of the machine's load
// falls on all of them alike) and the best of the rounds counts: open_ms_<rows> per size and
// open_growth, the largest hotel's opening over the smallest's (an opening that reads no row
// does not grow with the table). A round in which the form is not made, or is made without
// its fields, fails the run.
//
// The hotels: bench/BenchListe.h.
#include "bench/BenchListe.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "platform/ui/Menus.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using BenchListe::Boyutlar;
using BenchListe::Settle;
using BenchListe::TOrtam;
constexpr int Turlar = 10;

struct TListe {
  const char *Menu;
  std::function<TListeFormu *()> Form;
  std::function<void()> Birak;
};

// One opening: the click until the form is shown and painted; -1 when no form (or one
// without its fields) was made.
[[gnu::noinline]] double AcilisTuru(const TListe &AListe) {
  QElapsedTimer T;
  T.start();
  AnaF->MenuItem(QString::fromLatin1(AListe.Menu))->Click();
  Settle();
  TListeFormu *F = AListe.Form();
  if (!F)
    return -1;
  F->repaint();
  const double Ms = double(T.nsecsElapsed()) / 1e6;
  const bool Alanlar = F->Arama_Q->FieldCount() > 0 && !F->Arama_Q->Active();
  delete F;
  AListe.Birak();
  Settle();
  return Alanlar ? Ms : -1;
}

void Olc(benchmark::State &AState, const TListe &AListe) {
  TOrtam O;
  if (!O.Hazir) {
    AState.SkipWithError("the main form was not shown within five seconds");
    return;
  }
  std::array<double, Boyutlar.size()> Enaz;
  Enaz.fill(1e300);
  // One opening of each size first: fonts, styles and the engine's caches are made on
  // first use.
  for (size_t I = 0; I < Boyutlar.size(); ++I) {
    O.Sec(I);
    if (AcilisTuru(AListe) < 0) {
      AState.SkipWithError("the list form was not made with its fields");
      return;
    }
  }
  for (auto _ : AState)
    for (int Tur = 0; Tur < Turlar; ++Tur)
      for (size_t I = 0; I < Boyutlar.size(); ++I) {
        O.Sec(I);
        const double Ms = AcilisTuru(AListe);
        if (Ms < 0) {
          AState.SkipWithError("the list form was not made with its fields");
          return;
        }
        Enaz[I] = std::min(Enaz[I], Ms);
      }
  for (size_t I = 0; I < Boyutlar.size(); ++I)
    AState.counters["open_ms_" + std::to_string(Boyutlar[I])] = Enaz[I];
  const double Buyume = Enaz.back() / Enaz.front();
  AState.counters["open_growth"] = Buyume;
  std::printf("%s: open %.1f / %.1f / %.1f ms at %d / %d / %d rows, growth %.2f\n", AListe.Menu, Enaz[0], Enaz[1],
              Enaz[2], Boyutlar[0], Boyutlar[1], Boyutlar[2], Buyume);
}

void BM_CariHareketListesi(benchmark::State &AState) {
  Olc(AState, {"YCariHareketListesi1", [] { return static_cast<TListeFormu *>(F_CariHrF); },
               [] { F_CariHrF = nullptr; }});
}
void BM_RezervasyonListesi(benchmark::State &AState) {
  Olc(AState, {"YRezervasyonListesi1", [] { return static_cast<TListeFormu *>(F_RezervasyonF); },
               [] { F_RezervasyonF = nullptr; }});
}

} // namespace

BENCHMARK(BM_CariHareketListesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RezervasyonListesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

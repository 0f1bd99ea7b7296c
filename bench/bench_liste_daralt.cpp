// Lists that narrow in the time of their rows: the account movement list "Cari Hareket
// Listesi" and the reservation list, one form of each over each of the hotels of 1,000,
// 10,000 and 100,000 movements and reservations (bench/BenchListe.h: key K holds the same
// row in every hotel), opened by their menu items; the form of the hotel measured is brought
// to the front first, so that each filtering paints its list as the clerk sees it.
//
// - Narrowing: each hotel's form filtered (F2) to the same rows by their keys ("Bilg.Kodu" or
//   "Rez.No" from 1 to 1,000), the three sizes taken in turns in every round.
//   narrow_ms_<rows> is the median of the rounds; narrowing_growth, the median at 100,000
//   over the one at 1,000 (a narrowing filter costs what its rows cost; goal: at most 1.3).
//   Beside it, narrow_tadquery_ms_<rows>: a plain TADQuery of the narrowed statement, taken
//   after each filtering (what of the time is the engine's).
// - Every row: each hotel's form filtered without a filter, and in turns with it a plain
//   TADQuery of the same statement (its text and values) on the same connection, opened and
//   every row fetched. f2_ms_<rows> and tadquery_ms_<rows> are the medians, vs_tadquery_<rows>
//   the form's over the query's (goal: at most 1.0).
//
// A form that lists another row than those of the key range, lists other rows in one hotel
// than in another, or another row count than the plain query's, fails the run (no figure
// is printed).
#include "bench/BenchListe.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "platform/db/ADQuery.h"
#include "platform/ui/Menus.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using BenchListe::Boyutlar;
using BenchListe::Settle;
using BenchListe::TOrtam;
constexpr int Turlar = 10;
constexpr int DarAralik = 1000;

struct TListe {
  const char *Menu;
  // The form the menu item made (taken from its global, so that the next item makes another).
  std::function<TListeFormu *()> Al;
  // The key range's edits and the key column of the rows.
  std::function<std::pair<TDkFiltreEdit *, TDkFiltreEdit *>(TListeFormu *)> Aralik;
  const char *Anahtar;
};

double Medyan(std::vector<double> A) {
  std::sort(A.begin(), A.end());
  return A[A.size() / 2];
}

template <typename F> double Sure(F AIs) {
  const auto T0 = std::chrono::steady_clock::now();
  AIs();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
}

// The keys of the listed rows, in order.
std::vector<qint64> Anahtarlar(TListeFormu *F, const char *AAnahtar) {
  std::vector<qint64> L;
  TField *K = F->Arama_Q->FieldByName(QString::fromLatin1(AAnahtar));
  const int N = F->Arama_Q->RecordCount();
  L.reserve(size_t(N));
  for (int R = 0; R < N; ++R)
    L.push_back(F->Arama_Q->RowFieldValue(R, K).toLongLong());
  return L;
}

// The plain query of the form's last statement: its text and its values, on its connection.
[[gnu::noinline]] int DuzSorgu(TListeFormu *F) {
  TADQuery Q;
  Q.SetConnection(F->Arama_Q->Connection());
  Q.SetTransaction(F->Arama_Q->Transaction());
  Q.SQL()->SetText(F->Arama_Q->SQL()->Text());
  Q.Params().AssignValues(F->Arama_Q->Params());
  Q.Open();
  const int N = Q.RecordCount();
  Q.Close();
  return N;
}

void Olc(benchmark::State &AState, const TListe &AListe) {
  TOrtam O;
  if (!O.Hazir) {
    AState.SkipWithError("the main form was not shown within five seconds");
    return;
  }
  std::array<TListeFormu *, Boyutlar.size()> Formlar{};
  for (size_t I = 0; I < Boyutlar.size(); ++I) {
    O.Sec(I);
    AnaF->MenuItem(QString::fromLatin1(AListe.Menu))->Click();
    Settle();
    Formlar[I] = AListe.Al();
    if (!Formlar[I]) {
      AState.SkipWithError("the list form was not made");
      return;
    }
  }
  const auto Bitir = [&] {
    for (TListeFormu *F : Formlar)
      delete F;
    Settle();
  };
  // Each form is the one in front (shown and painted) while its hotel is measured, as the
  // form a clerk filters is.
  const auto Onde = [&](size_t I) {
    O.Sec(I);
    if (QMdiSubWindow *W = Formlar[I]->MDIWindow())
      W->mdiArea()->setActiveSubWindow(W);
    Formlar[I]->activateWindow();
    Formlar[I]->raise();
    Settle();
  };
  const auto Filtrele = [&](size_t I) {
    O.Sec(I);
    Formlar[I]->Filtrele();
    Settle();
  };
  for (auto _ : AState) {
    // The narrowing, once first in every hotel (the engine's caches, the fields).
    std::array<std::vector<double>, Boyutlar.size()> Dar;
    for (size_t I = 0; I < Boyutlar.size(); ++I) {
      const auto [Alt, Ust] = AListe.Aralik(Formlar[I]);
      Alt->SetText(QStringLiteral("1"));
      Ust->SetText(QString::number(DarAralik));
      Filtrele(I);
    }
    const std::vector<qint64> Beklenen = Anahtarlar(Formlar[0], AListe.Anahtar);
    if (Beklenen.empty() ||
        std::any_of(Beklenen.begin(), Beklenen.end(), [](qint64 K) { return K < 1 || K > DarAralik; })) {
      AState.SkipWithError("the narrowed list holds rows outside the key range");
      return Bitir();
    }
    std::array<std::vector<double>, Boyutlar.size()> DarDuz;
    for (int Tur = 0; Tur < Turlar; ++Tur)
      for (size_t I = 0; I < Boyutlar.size(); ++I) {
        Onde(I);
        Dar[I].push_back(Sure([&] { Filtrele(I); }));
        if (Anahtarlar(Formlar[I], AListe.Anahtar) != Beklenen) {
          AState.SkipWithError("a hotel's narrowed list holds other rows than the smallest hotel's");
          return Bitir();
        }
        DarDuz[I].push_back(Sure([&] { DuzSorgu(Formlar[I]); }));
      }
    // Every row, against the plain query of the same statement.
    std::array<std::vector<double>, Boyutlar.size()> Form, Duz;
    for (size_t I = 0; I < Boyutlar.size(); ++I) {
      const auto [Alt, Ust] = AListe.Aralik(Formlar[I]);
      Alt->SetText(QString());
      Ust->SetText(QString());
      Filtrele(I);
      O.Sec(I);
      DuzSorgu(Formlar[I]);
    }
    for (int Tur = 0; Tur < Turlar; ++Tur)
      for (size_t I = 0; I < Boyutlar.size(); ++I) {
        Onde(I);
        Form[I].push_back(Sure([&] { Filtrele(I); }));
        int Satir = 0;
        Duz[I].push_back(Sure([&] { Satir = DuzSorgu(Formlar[I]); }));
        if (Satir != Formlar[I]->Arama_Q->RecordCount() || Satir < Boyutlar[I] / 2) {
          AState.SkipWithError("the form lists another row count than the plain query");
          return Bitir();
        }
      }
    for (size_t I = 0; I < Boyutlar.size(); ++I) {
      const std::string N = std::to_string(Boyutlar[I]);
      AState.counters["narrow_ms_" + N] = Medyan(Dar[I]);
      AState.counters["narrow_tadquery_ms_" + N] = Medyan(DarDuz[I]);
      AState.counters["f2_ms_" + N] = Medyan(Form[I]);
      AState.counters["tadquery_ms_" + N] = Medyan(Duz[I]);
      AState.counters["vs_tadquery_" + N] = Medyan(Form[I]) / Medyan(Duz[I]);
    }
    AState.counters["narrowing_growth"] = Medyan(Dar.back()) / Medyan(Dar.front());
    std::printf("%s: narrowed to %zu rows %.1f / %.1f / %.1f ms, growth %.2f; every row %.2f / %.2f / %.2f "
                "x TADQuery\n",
                AListe.Menu, Beklenen.size(), Medyan(Dar[0]), Medyan(Dar[1]), Medyan(Dar[2]),
                Medyan(Dar.back()) / Medyan(Dar.front()), Medyan(Form[0]) / Medyan(Duz[0]),
                Medyan(Form[1]) / Medyan(Duz[1]), Medyan(Form[2]) / Medyan(Duz[2]));
  }
  Bitir();
}

void BM_CariHareketListesi(benchmark::State &AState) {
  Olc(AState, {"YCariHareketListesi1",
               [] {
                 TListeFormu *F = F_CariHrF;
                 F_CariHrF = nullptr;
                 return F;
               },
               [](TListeFormu *F) {
                 auto *C = static_cast<TF_CariHrF *>(F);
                 return std::make_pair(C->EditHRBLKODU1, C->EditHRBLKODU2);
               },
               "BLKODU_1"});
}
void BM_RezervasyonListesi(benchmark::State &AState) {
  Olc(AState, {"YRezervasyonListesi1",
               [] {
                 TListeFormu *F = F_RezervasyonF;
                 F_RezervasyonF = nullptr;
                 return F;
               },
               [](TListeFormu *F) {
                 auto *R = static_cast<TF_RezervasyonF *>(F);
                 return std::make_pair(R->EditBLKODU1, R->EditBLKODU2);
               },
               "BLRZKODU"});
}

} // namespace

BENCHMARK(BM_CariHareketListesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RezervasyonListesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

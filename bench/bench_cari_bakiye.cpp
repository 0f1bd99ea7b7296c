// The balance list "Cari Bakiye Listesi" over 20,000 accounts and 500,000 movements: the
// form's filtering (its list query over the per-account sums, every row fetched, and its
// totals) against one GROUP BY query with the same join whose rows are fetched and
// summed on the client, on the same connection in the same run, the two taken in turns in
// every iteration. The counter vs_groupby is the form's time over the query's; a form whose
// row count or debit total is not the query's fails the run.
//
// The test hotel: bench/BenchOtel.h (with the procedures: the list rounds its sums with
// SAYIYUVARLA).
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/accounting/F_CariBakiyeU.h"
#include "platform/db/Fields.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// 20,000 accounts with 25 movements each, alternately debit and credit.
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
                           "INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (:I, 'CR' || :I, "
                           "'Ad' || :I, 'Soyad' || MOD(:I, 97), 'Firma ' || :I); I = I + 1; END END"));
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500000) DO BEGIN "
                           "INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, ISLEM_TURU, BORC, ALACAK) VALUES "
                           "(:I, MOD(:I, 20000) + 1, CURRENT_DATE, 1, IIF(MOD(:I, 2) = 0, 10.10, 0), "
                           "IIF(MOD(:I, 2) = 1, 7.30, 0)); I = I + 1; END END"));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("cari-bakiye-v1.fdb"), VeriYaz, QStringLiteral(MISAFIRA_FB_PACK));
  return O;
}

// The baseline: the GROUP BY with the same join.
void GrupSorgusu(TDkAdQuery &Q) {
  TD_Genel *DM = Otel().DM;
  Q.SetConnection(DM->Ana_DB);
  Q.SetTransaction(DM->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT S.BORC, S.ALACAK, CARI.* FROM CARI JOIN (SELECT BLCRKODU, "
                                  "SUM(COALESCE(BORC, 0)) AS BORC, SUM(COALESCE(ALACAK, 0)) AS ALACAK FROM CARIHR "
                                  "GROUP BY BLCRKODU) S ON S.BLCRKODU=CARI.BLKODU WHERE CARI.BLKODU > 0"));
}

void BM_GroupBy(benchmark::State &State) {
  TDkAdQuery Q(nullptr);
  GrupSorgusu(Q);
  BenchOtel::GrupSorgusuOlc(State, Q);
}

// The form and the baseline in turns; vs_groupby is the form's time over the baseline's.
void BM_CariBakiyeListesi(benchmark::State &State) {
  Otel();
  TDkAdQuery Q(nullptr);
  GrupSorgusu(Q);
  auto F = std::make_unique<TF_CariBakiyeF>(nullptr);
  int Satir = 0;
  const auto [Taban, Sure] = BenchOtel::SiraylaOlc(State, Q, [&] {
    F->Filtrele();
    // Every row fetched, as the baseline's (the grid is not redrawn per row).
    Satir = 0;
    F->Arama_Q->DisableControls();
    for (F->Arama_Q->First(); !F->Arama_Q->Eof(); F->Arama_Q->Next())
      ++Satir;
    F->Arama_Q->EnableControls();
  });
  State.counters["rows"] = Satir;
  State.counters["debit"] = F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat();
  if (Satir != State.counters["groupby_rows"] ||
      std::abs(State.counters["debit"] - State.counters["groupby_debit"]) > 0.005)
    State.SkipWithError("the list's rows or totals are not the baseline's");
  State.counters["vs_groupby"] = Sure / Taban;
}

// Where the time goes: the form's list statement and its totals statement on plain queries.
void BM_ListeSorgusu(benchmark::State &State) {
  TD_Genel *DM = Otel().DM;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(DM->Ana_DB);
  Q.SetTransaction(DM->Ana_TR);
  Q.SQL()->SetText(TF_CariBakiyeF::BakiyeSatirlari(2).join(QLatin1Char('\n')));
  BenchOtel::Olc(State, [&] {
    Q.Close();
    Q.Open();
    for (; !Q.Eof(); Q.Next()) {
    }
  });
}
BENCHMARK(BM_ListeSorgusu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_ToplamSorgusu(benchmark::State &State) {
  TD_Genel *DM = Otel().DM;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(DM->Ana_DB);
  Q.SetTransaction(DM->Ana_TR);
  QStringList L = TF_CariBakiyeF::BakiyeSatirlari(2);
  L[0] = QStringLiteral("SELECT SUM(CARIBK.BORC) AS BORC, SUM(CARIBK.ALACAK) AS ALACAK FROM CARI");
  Q.SQL()->SetText(L.join(QLatin1Char('\n')));
  BenchOtel::Olc(State, [&] {
    Q.Close();
    Q.Open();
  });
}
BENCHMARK(BM_ToplamSorgusu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK(BM_GroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CariBakiyeListesi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Pressing F2 again on the listed list: the list query closed and opened again with its
// rows, and the totals (without the fetch loop of the grid), in turns with the baseline.
void BM_SadeceFiltrele(benchmark::State &State) {
  Otel();
  TDkAdQuery Q(nullptr);
  GrupSorgusu(Q);
  auto F = std::make_unique<TF_CariBakiyeF>(nullptr);
  F->Filtrele();
  const auto [Taban, Sure] = BenchOtel::SiraylaOlc(State, Q, [&] { F->Filtrele(); });
  State.counters["rows"] = F->Arama_Q->RecordCount();
  State.counters["debit"] = F->Alt_T->FieldByName(QStringLiteral("BORC"))->AsFloat();
  if (State.counters["rows"] != State.counters["groupby_rows"] ||
      std::abs(State.counters["debit"] - State.counters["groupby_debit"]) > 0.005)
    State.SkipWithError("the list's rows or totals are not the baseline's");
  State.counters["vs_groupby"] = Sure / Taban;
}
BENCHMARK(BM_SadeceFiltrele)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bank balances list "Banka Bakiyeler Listesi" over 200 accounts and 200,000 movements:
// the form's filtering (its list query over the per-account sums, every row fetched) and its
// subtotals ("Hesapla") against one GROUP BY query over BANKAHR joined to the accounts whose
// rows are fetched and summed on the client, on the same connection in the same run, the
// two taken in turns in every iteration. The counter vs_groupby is the form's time over the
// query's; a form whose row count or debit total is not the query's fails the run.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "misafira/accounting/F_BankaBakiyeU.h"
#include "platform/db/Fields.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// 20 banks with 10 open demand accounts each; 1,000 movements per account.
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                           "INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI, SUBESI) VALUES (:I, 'Banka ' || :I, 'Merkez'); "
                           "I = I + 1; END END"));
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
                           "INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, HESAP_NO, VADELI, KREDI_LIMITI) VALUES "
                           "(:I, MOD(:I, 20) + 1, 'Hesap ' || :I, 'TR' || :I, '0', 1000); I = I + 1; END END"));
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200000) DO BEGIN "
                           "INSERT INTO BANKAHR (BLKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, TUTAR_BORC, TUTAR_ALACAK) "
                           "VALUES (:I, MOD(MOD(:I, 200) + 1, 20) + 1, MOD(:I, 200) + 1, CURRENT_DATE, CURRENT_DATE, "
                           "IIF(MOD(:I, 2) = 0, 10.10, 0), IIF(MOD(:I, 2) = 1, 7.30, 0)); I = I + 1; END END"));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("banka-bakiye-v1.fdb"), VeriYaz, QStringLiteral(MISAFIRA_FB_PACK));
  return O;
}

// The baseline: the GROUP BY joined to the accounts and their banks.
void GrupSorgusu(TDkAdQuery &Q) {
  TD_Genel *DM = Otel().DM;
  Q.SetConnection(DM->Ana_DB);
  Q.SetTransaction(DM->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT S.BORC, S.ALACAK, H.KREDI_LIMITI, B.BANKA_ADI, H.* FROM BANKA_HESAP H "
                                  "JOIN BANKA_ADI B ON B.BLKODU=H.BLBNKODU JOIN (SELECT BLHSKODU, "
                                  "SUM(COALESCE(TUTAR_BORC, 0)) AS BORC, SUM(COALESCE(TUTAR_ALACAK, 0)) AS ALACAK "
                                  "FROM BANKAHR GROUP BY BLHSKODU) S ON S.BLHSKODU=H.BLKODU"));
}

void BM_GroupBy(benchmark::State &State) {
  TDkAdQuery Q(nullptr);
  GrupSorgusu(Q);
  BenchOtel::GrupSorgusuOlc(State, Q);
}

// The form and the baseline in turns; vs_groupby is the form's time over the baseline's.
void BM_BankaBakiyeListesi(benchmark::State &State) {
  Otel();
  TDkAdQuery Q(nullptr);
  GrupSorgusu(Q);
  auto F = std::make_unique<TF_BankaBakiyeF>(nullptr);
  int Satir = 0;
  const auto [Taban, Sure] = BenchOtel::SiraylaOlc(State, Q, [&] {
    F->Filtrele();
    Satir = 0;
    F->Arama_Q->DisableControls();
    for (F->Arama_Q->First(); !F->Arama_Q->Eof(); F->Arama_Q->Next())
      ++Satir;
    F->Arama_Q->EnableControls();
    F->AltToplamHesapla();
  });
  State.counters["rows"] = Satir;
  State.counters["debit"] = F->Alt_T->FieldByName(QStringLiteral("TOPLAMBORC"))->AsFloat();
  if (Satir != State.counters["groupby_rows"] ||
      std::abs(State.counters["debit"] - State.counters["groupby_debit"]) > 0.005)
    State.SkipWithError("the list's rows or subtotals are not the baseline's");
  State.counters["vs_groupby"] = Sure / Taban;
}

} // namespace

BENCHMARK(BM_GroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BankaBakiyeListesi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

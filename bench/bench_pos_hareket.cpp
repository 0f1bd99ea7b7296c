// A POS receipt saved through the data module's posting rules (the module's movement dataset:
// key, document number, the commission from the plan, the bank row, one commit) against the
// same rows written by three bare parameterised statements in one transaction (the plan's
// rate read, the movement and its bank row inserted, committed), on the same connection in
// the same run. The counter vs_bare is the rules' time over the statements'. The baseline is
// registered (and so runs) first.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One bank with a POS account and its plan "P3" at 2.5 percent, and one current account.
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral("INSERT INTO BANKA_ADI (BLKODU, BANKA_ADI) VALUES (1, 'GARANTI')"));
  C.ExecSQL(QStringLiteral("INSERT INTO BANKA_HESAP (BLKODU, BLBNKODU, TANIMI, POS_KULLAN) VALUES (10, 1, 'Pos', '1')"));
  C.ExecSQL(QStringLiteral("INSERT INTO BANKA_POS_DETAY (BLKODU, BLBNKODU, BLBNHSKODU, TANIMI, VADEORANI, VADE_GUNU, "
                           "TAKSIT_SAYISI) VALUES (1, 1, 10, 'P3', 2.5, 30, 3)"));
  C.ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI) VALUES (7, 'C7', 'Ayşe')"));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  // With the procedures: the program reads its keys through SP_GEN_ID.
  static BenchOtel::TOtel O(QStringLiteral("pos-hareket-v3.fdb"), VeriYaz, QStringLiteral(MISAFIRA_FB_PACK));
  static const bool Kayitli = [] {
    MuhasebeKurallariKaydet(std::make_shared<TMuhasebeKurallariA>());
    return true;
  }();
  (void)Kayitli;
  return O;
}

double gCiplak = 0;

void BM_UcKomut(benchmark::State &State) {
  TADConnection *C = Otel().DM->Ana_DB;
  const QDate Gun(2026, 3, 14);
  gCiplak = BenchOtel::Olc(State, [&] {
    const double Oran = C->ExecSQLScalar(QStringLiteral("SELECT VADEORANI FROM BANKA_POS_DETAY WHERE TANIMI=?"),
                                         {QStringLiteral("P3")})
                            .toDouble();
    const double Provizyon = 1000 / 100.0 * Oran;
    const qint64 Kod =
        C->ExecSQLScalar(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, VADE_TARIHI, EVRAK_NO, "
                                        "ISLEM_TURU, ALACAK, BLBNKODU, BLBNHSKODU, POS_DETAY, PROVIZYON_TUTARI) VALUES "
                                        "(GEN_ID(CARIHR_GEN, 1), ?, ?, ?, ?, 8, ?, ?, ?, ?, ?) RETURNING BLKODU"),
                         {7, Gun, Gun, QStringLiteral("POS"), 1000.0, 1, 10, QStringLiteral("P3"), Provizyon})
            .toLongLong();
    C->ExecSQL(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLCHRKODU, BLCRKODU, BLBNKODU, BLHSKODU, TARIHI, VADESI, "
                              "ISLEM_TURU, PROVIZYON_TUTARI, TUTAR_BORC, TUTAR_ALACAK, POS_TANIMI, KARTTIPI, "
                              "ISLEM_TUTARI, EVRAK_NO) VALUES (GEN_ID(BANKAHR_GEN, 1), ?, ?, ?, ?, ?, ?, 8, ?, ?, 0, ?, "
                              "0, ?, ?)"),
               {Kod, 7, 1, 10, Gun, Gun, Provizyon, 1000.0 - Provizyon, QStringLiteral("P3"), 1000.0,
                QStringLiteral("POS")});
    Otel().Genel->TrsCommit(C);
  });
}

void BM_KurallarlaPos(benchmark::State &State) {
  TD_Genel *DM = Otel().DM;
  TDkAdQuery *Q = DM->CariHrEnt_Ds;
  double Provizyon = 0;
  const double Sure = BenchOtel::Olc(State, [&] {
    Q->Close();
    Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
    Q->Open();
    Q->Append();
    Q->FieldByName(QStringLiteral("BLCRKODU"))->SetAsLargeInt(7);
    Q->FieldByName(QStringLiteral("KAYIT_TARIHI"))->SetAsDateTime(EncodeDate(2026, 3, 14));
    Q->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(8);
    Q->FieldByName(QStringLiteral("ALACAK"))->SetAsFloat(1000);
    Q->FieldByName(QStringLiteral("BLBNKODU"))->SetAsLargeInt(1);
    Q->FieldByName(QStringLiteral("BLBNHSKODU"))->SetAsLargeInt(10);
    Q->FieldByName(QStringLiteral("POS_DETAY"))->SetAsString(QStringLiteral("P3"));
    Q->Post();
    Provizyon = Q->FieldByName(QStringLiteral("PROVIZYON_TUTARI"))->AsFloat();
  });
  State.counters["commission"] = Provizyon;
  if (gCiplak > 0)
    State.counters["vs_bare"] = Sure / gCiplak;
}

} // namespace

BENCHMARK(BM_UcKomut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_KurallarlaPos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

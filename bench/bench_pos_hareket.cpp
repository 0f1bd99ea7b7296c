// A POS receipt saved through the data module's posting rules (the module's movement dataset:
// key, document number, the commission from the plan, the bank row, one commit) against the
// same rows written by three bare statements prepared once on the same connection (the
// plan's rate read, the movement and its bank row inserted, committed in one transaction).
// Both sides take their keys as the program must on Firebird, where every generator call
// goes through the procedure SP_GEN_ID: the statements call it inside their inserts, the
// rules in a statement of their own before the post.
//
// 10,000 receipts a side, in blocks of 500 taken in turns (the side that goes first changes
// from pair to pair), after a warm-up of both sides, so that a change of the machine's load
// falls on both alike. Counters: rules_ms and bare_ms (the mean time of one receipt),
// vs_bare (the rules' total time over the statements'), vs_bare_blocks (the median of the
// blocks' ratios, each rules block over the bare block of its pair), vs_bare_cpu (the same
// over the process's processor time, which leaves out the waits for the disk) and commission
// (the last receipt's, 25). A receipt with another commission ends the run with an error.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Odemeler = 10000;
constexpr int Blok = 500;
constexpr int Isinma = 100;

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

// The three statements, prepared once.
struct TCiplak {
  TADConnection *C;
  std::unique_ptr<DbDriver::IDbStatement> Oran, Hareket, Banka;
  explicit TCiplak(TADConnection *AC) : C(AC) {
    C->CheckConnected();
    DbDriver::IDbConnection *Db = C->DbConnection();
    Oran = Db->Prepare(QStringLiteral("SELECT VADEORANI FROM BANKA_POS_DETAY WHERE TANIMI=?"));
    Hareket = Db->Prepare(QStringLiteral("INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, VADE_TARIHI, EVRAK_NO, "
                                         "ISLEM_TURU, ALACAK, BLBNKODU, BLBNHSKODU, POS_DETAY, PROVIZYON_TUTARI) VALUES "
                                         "((SELECT GEN_VALUE FROM SP_GEN_ID('CARIHR_GEN', 1)), ?, ?, ?, ?, 8, ?, ?, ?, "
                                         "?, ?) RETURNING BLKODU"));
    Banka = Db->Prepare(QStringLiteral("INSERT INTO BANKAHR (BLKODU, BLCHRKODU, BLCRKODU, BLBNKODU, BLHSKODU, TARIHI, "
                                       "VADESI, ISLEM_TURU, PROVIZYON_TUTARI, TUTAR_BORC, TUTAR_ALACAK, POS_TANIMI, "
                                       "KARTTIPI, ISLEM_TUTARI, EVRAK_NO) VALUES ((SELECT GEN_VALUE FROM "
                                       "SP_GEN_ID('BANKAHR_GEN', 1)), ?, ?, ?, ?, ?, ?, 8, ?, ?, 0, ?, 0, ?, ?)"));
  }
  void Yaz() {
    const QDate Gun(2026, 3, 14);
    if (!C->InTransaction())
      C->StartTransaction();
    Oran->Execute({QStringLiteral("P3")});
    const double Vade = Oran->Fetch() ? Oran->AsDouble(0) : 0;
    Oran->CloseCursor();
    const double Provizyon = 1000 / 100.0 * Vade;
    Hareket->Execute({7, Gun, Gun, QStringLiteral("POS"), 1000.0, 1, 10, QStringLiteral("P3"), Provizyon});
    const qint64 Kod = Hareket->Fetch() ? Hareket->AsInt64(0) : 0;
    Hareket->CloseCursor();
    Banka->Execute({Kod, 7, 1, 10, Gun, Gun, Provizyon, 1000.0 - Provizyon, QStringLiteral("P3"), 1000.0,
                    QStringLiteral("POS")});
    Otel().Genel->TrsCommit(C);
  }
};

// A receipt through the rules, as the payment forms save one; its commission.
double KurallarlaYaz(TD_Genel *DM) {
  TDkAdQuery *Q = DM->CariHrEnt_Ds;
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
  return Q->FieldByName(QStringLiteral("PROVIZYON_TUTARI"))->AsFloat();
}

double IslemciSn() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) / 1e9;
}

double Saat() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Ortanca(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

void BM_PosKurallarVeCiplak(benchmark::State &State) {
  TD_Genel *DM = Otel().DM;
  TCiplak Ciplak(DM->Ana_DB);
  double Provizyon = 0;
  for (int I = 0; I < Isinma; ++I) {
    Ciplak.Yaz();
    Provizyon = KurallarlaYaz(DM);
  }
  for (auto _ : State) {
    double KuralSure = 0, CiplakSure = 0, KuralCpu = 0, CiplakCpu = 0;
    std::vector<double> Oranlar;
    for (int B = 0; B < Odemeler / Blok; ++B) {
      double Kural = 0, Bare = 0;
      for (int Sira = 0; Sira < 2; ++Sira) {
        const bool KuralSirasi = (Sira == 0) == (B % 2 == 0);
        const double T0 = Saat(), C0 = IslemciSn();
        for (int I = 0; I < Blok; ++I) {
          if (KuralSirasi) {
            Provizyon = KurallarlaYaz(DM);
            if (Provizyon != 25) {
              State.SkipWithError("a receipt through the rules has another commission than 25");
              return;
            }
          } else
            Ciplak.Yaz();
        }
        const double Sure = Saat() - T0, Cpu = IslemciSn() - C0;
        (KuralSirasi ? Kural : Bare) = Sure;
        (KuralSirasi ? KuralCpu : CiplakCpu) += Cpu;
      }
      KuralSure += Kural;
      CiplakSure += Bare;
      Oranlar.push_back(Kural / Bare);
    }
    State.SetIterationTime(KuralSure + CiplakSure);
    State.counters["rules_ms"] = KuralSure / Odemeler * 1000;
    State.counters["bare_ms"] = CiplakSure / Odemeler * 1000;
    State.counters["vs_bare"] = KuralSure / CiplakSure;
    State.counters["vs_bare_blocks"] = Ortanca(Oranlar);
    State.counters["vs_bare_cpu"] = KuralCpu / CiplakCpu;
  }
  State.counters["commission"] = Provizyon;
}

} // namespace

BENCHMARK(BM_PosKurallarVeCiplak)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

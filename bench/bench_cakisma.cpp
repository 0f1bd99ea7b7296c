// The overlap test before a stay is saved (TF_RezCakismaListesiF::CakismaVarmi: the query of
// the overlapping guest lines with their names and rooms, opened and walked) on a hotel of 500
// rooms and 50,000 guest lines, against one plain SELECT COUNT(*) of the same lines with the
// same conditions on the same connection, in the same run. The range is a save's: a stay of
// three nights in three rooms. The counter vs_count is the test's time over the count's, the
// two taken in turns in every iteration; the count also runs alone.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "platform/db/Params.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Odalar = 500;
constexpr int Konaklamalar = 20000;

// Stays of 1 to 7 nights from 14:00 to 11:00 spread over a year, each with 1 to 4 guest lines
// (50,000 in all) in its room's beds; mostly checked out, some checked in, reserved or
// cancelled, a few blocking their room.
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT, TDURUM, ARIZALI, ODA_TIP, BLOKEAKTIF) VALUES "
      "(:I, (1 + (:I - 1) / 50) || LPAD(MOD(:I - 1, 50) + 1, 2, '0'), 1 + (:I - 1) / 50, 0, 0, 'STANDART', 0); "
      "I = I + 1; END END")
                .arg(Odalar));
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (:I, 'Misafir' || :I, 'Şahinoğlu'); I = I + 1; END END")
                .arg(50000));
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE S INTEGER = 1; DECLARE K INTEGER; DECLARE L INTEGER = 1; "
      "DECLARE G DATE; BEGIN WHILE (S <= %1) DO BEGIN "
      "G = DATEADD(MOD(S * 13, 365) DAY TO DATE '2025-01-01'); "
      "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, REZERVE, ODAKODU) "
      "VALUES (:S, :G, TIME '14:00:00', DATEADD(1 + MOD(:S, 7) DAY TO :G), TIME '11:00:00', 1, "
      "1 + MOD(:S * 7, %2)); "
      "K = 0; WHILE (K <= MOD(:S, 4)) DO BEGIN "
      "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, YATAKTIP, ODASAHIBI, "
      "BLOKE, DURUM) VALUES (:L, :S, :L, 1 + MOD(:S * 7, %2), 1 + MOD(:S + :K, 10), IIF(:K = 0, 1, 0), "
      "IIF(MOD(:S, 17) = 0, 1, 0), DECODE(MOD(:S, 10), 6, 0, 7, 0, 8, 2, 9, 3, 1)); "
      "K = K + 1; L = L + 1; END S = S + 1; END END")
                .arg(Konaklamalar)
                .arg(Odalar));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("cakisma-v1.fdb"), VeriYaz);
  return O;
}

// The save: stay 12,345 moved to 10 June 14:00 - 13 June 11:00 in rooms 23, 27 and 30, its
// line in room 23 bed 3.
const qint64 Konaklama = 12345;
const QString OdaListesi = QStringLiteral("-1,23,27,30");
double K() { return EncodeDate(2025, 6, 10) + EncodeTime(14, 0, 0, 0); }
double B() { return EncodeDate(2025, 6, 13) + EncodeTime(11, 0, 0, 0); }

// The count as a save would run it: a statement of its own, prepared for the one run.
int Sayim() {
  static const QString Sql = QStringLiteral(
      "SELECT COUNT(*) FROM REZERVASYON_MUSTERI RM\n"
      "LEFT JOIN REZERVASYON RZ ON RM.BLREZERVASYONKODU = RZ.BLRZKODU\n"
      "WHERE RZ.BLRZKODU <> :REZKODU AND (RM.DURUM = 0 OR RM.DURUM = 2) AND RM.BLODAKODU IN (-1,23,27,30)\n"
      "  AND ((RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT > :K)\n"
      "    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :B AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)\n"
      "    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)\n"
      "    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT >= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT <= :B))");
  TDkAdQuery Q;
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(Sql);
  Q.ParamByName(QStringLiteral("REZKODU"))->SetAsLargeInt(Konaklama);
  Q.ParamByName(QStringLiteral("K"))->SetAsSQLTimeStamp(K());
  Q.ParamByName(QStringLiteral("B"))->SetAsSQLTimeStamp(B());
  Q.Open();
  return Q.Fields().Fields(0)->AsInteger();
}

void BM_SayimSorgusu(benchmark::State &State) {
  Otel();
  int Sayi = 0;
  BenchOtel::Olc(State, [&] { Sayi = Sayim(); });
  State.counters["lines"] = Sayi;
}

// The test, in turns with the count.
void BM_CakismaVarmi(benchmark::State &State) {
  Otel();
  TF_RezCakismaListesiF F(D_Genel);
  bool Cakisma = false;
  const auto [Taban, Sure] = BenchOtel::Sirayla(
      State, [] { Sayim(); }, [&] { Cakisma = F.CakismaVarmi(Konaklama, K(), B(), 23, 3, OdaListesi); });
  State.counters["lines"] = F.IBQuery1->RecordCount();
  State.counters["conflict"] = Cakisma;
  State.counters["count_ms"] = Taban * 1e3;
  State.counters["vs_count"] = Sure / Taban;
}

} // namespace

BENCHMARK(BM_SayimSorgusu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_CakismaVarmi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

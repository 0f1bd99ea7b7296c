// The room status engine on a hotel of 500 rooms of ten beds and a year of stays (5,000
// stays with their guest lines), each against one SQL query that computes the same states,
// in the same run:
//  - the load in bed columns (lstTarihAraligiYatay) over the whole year, against a query
//    that counts the lines of every room's beds in that window;
//  - the chart's cell states for 500 rooms x 10 beds x 365 days (the computation the chart
//    paints from: a picture of that size, 18,250 x 125,050 pixels, cannot be made), against
//    a query that lists the occupied cells (room, bed, day).
// The counter vs_query is the engine's time over the query's, the two taken in turns in every
// iteration; the queries also run alone.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/OdaDurumClassU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Odalar = 500;
constexpr int Konaklamalar = 5000;
constexpr int Gunler = 365;

double Bas() { return EncodeDate(2025, 1, 1); }
double Bit() { return EncodeDate(2025, 12, 31); }

// Rooms on ten floors, beds single and double by turns; stays of 1 to 7 nights from 14:00
// to 11:00 spread over the year, each with 1 to 3 guest lines in its room's beds, mostly
// checked out, some checked in, reserved or cancelled.
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT, TELEFON, TDURUM, ARIZALI, ODA_TIP, BLOKEAKTIF, "
      "YTIP1, YTIP2, YTIP3, YTIP4, YTIP5, YTIP6, YTIP7, YTIP8, YTIP9, YTIP10, "
      "YCESIT1, YCESIT2, YCESIT3, YCESIT4, YCESIT5, YCESIT6, YCESIT7, YCESIT8, YCESIT9, YCESIT10) VALUES "
      "(:I, (1 + (:I - 1) / 50) || LPAD(MOD(:I - 1, 50) + 1, 2, '0'), 1 + (:I - 1) / 50, 'T' || :I, MOD(:I, 4), "
      "IIF(MOD(:I, 37) = 0, 1, 0), IIF(MOD(:I, 3) = 0, 'SUIT', 'STANDART'), MOD(:I, 2), "
      "'1','1','1','1','1','1','1','1','1','1', 0,1,0,1,0,1,0,1,0,1); I = I + 1; END END")
                .arg(Odalar));
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (:I, 'Misafir' || :I, 'Şahinoğlu'); I = I + 1; END END")
                .arg(3 * Konaklamalar));
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE S INTEGER = 1; DECLARE K INTEGER; DECLARE L INTEGER = 1; "
      "DECLARE G DATE; BEGIN WHILE (S <= %1) DO BEGIN "
      "G = DATEADD(MOD(S * 13, %2) DAY TO DATE '2025-01-01'); "
      "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, REZERVE, ODAKODU) "
      "VALUES (:S, :G, TIME '14:00:00', DATEADD(1 + MOD(:S, 7) DAY TO :G), TIME '11:00:00', 1, "
      "1 + MOD(:S * 7, %3)); "
      "K = 0; WHILE (K <= MOD(:S, 3)) DO BEGIN "
      "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, YATAKTIP, ODASAHIBI, "
      "BLOKE, DURUM) VALUES (:L, :S, :L, 1 + MOD(:S * 7, %3), 1 + MOD(:S + :K, 10), IIF(:K = 0, 1, 0), "
      "MOD(:S, 2), DECODE(MOD(:S, 10), 6, 0, 7, 0, 8, 2, 9, 3, 1)); "
      "K = K + 1; L = L + 1; END S = S + 1; END END")
                .arg(Konaklamalar)
                .arg(Gunler)
                .arg(Odalar));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("oda-durum-v1.fdb"), VeriYaz);
  return O;
}

std::unique_ptr<TDkMemoryData> YatakTablosu() {
  auto T = std::make_unique<TDkMemoryData>();
  auto &D = T->FieldDefs();
  D.Add(QStringLiteral("ODANO"), ftLargeint);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 30);
  for (int N = 1; N <= 10; ++N) {
    D.Add(QStringLiteral("Y%1").arg(N), ftString, 30);
    D.Add(QStringLiteral("Y%1KALAN").arg(N), ftString, 80);
  }
  D.Add(QStringLiteral("KALAN"), ftInteger);
  D.Add(QStringLiteral("KAT"), ftInteger);
  D.Add(QStringLiteral("TELEFON"), ftString, 20);
  D.Add(QStringLiteral("ARIZALI"), ftString, 20);
  D.Add(QStringLiteral("TDURUM_STR"), ftString, 20);
  D.Add(QStringLiteral("ODA_TIP"), ftString, 50);
  D.Add(QStringLiteral("OdaBlokeAktif"), ftInteger);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  T->CreateDataSet();
  return T;
}

// One query on the data module's connection, fetched in full; its row count.
int SorguCalistir(const QString &ASql, const QList<QPair<QString, double>> &AZamanlar) {
  TDkAdQuery Q;
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(ASql);
  for (const auto &Z : AZamanlar)
    Q.ParamByName(Z.first)->SetAsSQLTimeStamp(Z.second);
  Q.Open();
  int N = 0;
  for (Q.First(); !Q.Eof(); Q.Next())
    ++N;
  return N;
}

// (a) The rooms' bed states of the window in one query: every room with, per bed, the
// number of lines of the window (the engine's four conditions) and their smallest state.
int YuklemeSorgusu() {
  static const QString Sql = QStringLiteral(
      "SELECT O.ODABLKODU, O.ODANO, O.KAT, O.TDURUM, O.ARIZALI, X.YATAKTIP, X.SAYI, X.DURUM\n"
      "FROM ODA_KAYIT O LEFT JOIN (\n"
      "  SELECT RM.BLODAKODU, RM.YATAKTIP, COUNT(*) AS SAYI, MIN(RM.DURUM) AS DURUM\n"
      "  FROM REZERVASYON_MUSTERI RM JOIN REZERVASYON R ON R.BLRZKODU = RM.BLREZERVASYONKODU\n"
      "  WHERE RM.DURUM <> 3 AND (\n"
      "    (R.GELIS_TARIHI + R.GELIS_SAAT <= :S AND :S < R.GIDIS_TARIHI + R.GIDIS_SAAT) OR\n"
      "    (R.GELIS_TARIHI + R.GELIS_SAAT <= :E AND :E < R.GIDIS_TARIHI + R.GIDIS_SAAT) OR\n"
      "    (R.GELIS_TARIHI + R.GELIS_SAAT <= :S AND :E < R.GIDIS_TARIHI + R.GIDIS_SAAT) OR\n"
      "    (:S <= R.GELIS_TARIHI + R.GELIS_SAAT AND :E > R.GIDIS_TARIHI + R.GIDIS_SAAT))\n"
      "  GROUP BY 1, 2) X ON X.BLODAKODU = O.ODABLKODU\n"
      "WHERE O.ODABLKODU > 0 ORDER BY O.KAT, O.ODANO, X.YATAKTIP");
  return SorguCalistir(Sql, {{QStringLiteral("S"), Bas()}, {QStringLiteral("E"), Bit() + EncodeTime(23, 59, 0, 0)}});
}

void BM_YuklemeSorgusu(benchmark::State &State) {
  Otel();
  int Satir = 0;
  BenchOtel::Olc(State, [&] { Satir = YuklemeSorgusu(); });
  State.counters["rows"] = Satir;
}

// The engine's load of the window, in turns with the query (vs_query: the engine's time over
// the query's).
void BM_YatakSutunlariYukle(benchmark::State &State) {
  Otel();
  auto Tablo = YatakTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Tablo.get());
  E.SetGelisTarihi(Bas());
  E.SetGelisSaat(0);
  E.SetGidisTarihi(Bit());
  E.SetGidisSaat(EncodeTime(23, 59, 0, 0));
  const auto [Taban, Sure] = BenchOtel::Sirayla(
      State, [] { YuklemeSorgusu(); },
      [&] { E.GetOdaDurumBilgi(false, false, false, OdaDurumClass::lstTarihAraligiYatay); });
  State.counters["rooms"] = Tablo->RecordCount();
  State.counters["lines"] = E.MusteriDiziCount();
  State.counters["query_ms"] = Taban * 1e3;
  State.counters["vs_query"] = Sure / Taban;
}

// (b) The occupied cells (room, bed, day) of the year in one query.
int HucreSorgusu() {
  static const QString Sql = QStringLiteral(
      "WITH RECURSIVE GUNLER (D) AS (SELECT CAST(:BAS AS DATE) FROM RDB$DATABASE\n"
      "  UNION ALL SELECT DATEADD(1 DAY TO D) FROM GUNLER WHERE D < CAST(:BIT AS DATE))\n"
      "SELECT DISTINCT RM.BLODAKODU, RM.YATAKTIP, G.D\n"
      "FROM GUNLER G JOIN REZERVASYON R ON R.GELIS_TARIHI <= G.D AND R.GIDIS_TARIHI >= G.D\n"
      "JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = R.BLRZKODU\n"
      "JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU\n"
      "WHERE (RM.DURUM = 0 OR RM.DURUM = 1 OR RM.DURUM = 2) AND RM.YATAKTIP BETWEEN 1 AND 10");
  return SorguCalistir(Sql, {{QStringLiteral("BAS"), Bas()}, {QStringLiteral("BIT"), Bit()}});
}

void BM_HucreSorgusu(benchmark::State &State) {
  Otel();
  int Satir = 0;
  BenchOtel::Olc(State, [&] { Satir = HucreSorgusu(); });
  State.counters["occupied_cells"] = Satir;
}

// The engine's cells of the year, in turns with the query.
void BM_CizelgeHucreleri(benchmark::State &State) {
  Otel();
  TOdalarDurum E;
  E.GetOdaDurumBilgi(false, false, false, OdaDurumClass::lstNormal);
  int Dolu = 0;
  const auto [Taban, Sure] = BenchOtel::Sirayla(
      State, [] { HucreSorgusu(); },
      [&] {
        const TOdalarDurum::TDoluluk D = E.YatakDoluluklari(Bas(), Bit());
        Dolu = 0;
        for (unsigned char C : D.Hucreler)
          Dolu += C;
      });
  State.counters["occupied_cells"] = Dolu;
  State.counters["cells"] = double(Odalar) * 10 * Gunler;
  State.counters["query_ms"] = Taban * 1e3;
  State.counters["vs_query"] = Sure / Taban;
}

BENCHMARK(BM_YuklemeSorgusu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_YatakSutunlariYukle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_HucreSorgusu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CizelgeHucreleri)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

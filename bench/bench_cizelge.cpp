// Loading the reservation chart for 500 rooms of 4 beds over 365 days with 5,000 stays (the
// rows, the bars and one paint of the chart in sight) against one SQL query that reads the
// same rooms' beds and guest lines (every column of every row read once), in the same run
// and in turns (two queries, then one load, each round), so that a change of the machine's
// load falls on both alike. The counter vs_query is the chart's mean time over the query's.
//
// The test hotel: bench/BenchOtel.h.
#include "bench/BenchOtel.h"
#include "dklib/controls/MasaCizelgeU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/F_RezervasyonCizgelesiU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ToolEdit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int COdalar = 500, CKonaklamalar = 5000;

// 500 rooms of four single beds; 5,000 stays over the coming year, each with one guest line
// in one bed (a bed holds a stay at a time only roughly: overlaps do not matter here).
void VeriYaz(TADConnection &C) {
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT, TDURUM, ARIZALI, ODA_TIP, BLOKEAKTIF, YTIP1, "
                           "YTIP2, YTIP3, YTIP4, YCESIT1, YCESIT2, YCESIT3, YCESIT4) VALUES (:I, 1000 + :I, 1 + "
                           ":I / 50, MOD(:I, 2), IIF(MOD(:I, 41) = 0, 1, 0), 'STANDART', 0, '1', '1', '1', '1', 0, 0, "
                           "1, 1); I = I + 1; END END")
                .arg(COdalar));
  C.ExecSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, REZERVE, ACENTAKODU) "
      "VALUES (:I, CURRENT_DATE + MOD(:I * 7, 360), TIME '14:00:00', CURRENT_DATE + MOD(:I * 7, 360) + 1 + MOD(:I, 5), "
      "TIME '11:00:00', MOD(:I, 3), IIF(MOD(:I, 2) = 0, 'ACME', NULL)); "
      "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, HITAP) VALUES (:I, 'Misafir' || :I, 'Şahinoğlu', 'Bay'); "
      "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, YATAKTIP, ODASAHIBI, "
      "BLOKE, DURUM) VALUES (:I, :I, :I, 1 + MOD(:I, %2), 1 + MOD(:I / %2, 4), 1, 0, MOD(:I, 3)); "
      "I = I + 1; END END")
                .arg(CKonaklamalar)
                .arg(COdalar));
  C.Commit();
}

BenchOtel::TOtel &Otel() {
  static BenchOtel::TOtel O(QStringLiteral("cizelge-v1.fdb"), VeriYaz);
  gDkZenvaraGenel = O.Genel;
  D_Genel = O.DM;
  return O;
}

// The baseline: the rooms' beds and the stays' guest lines of the year, every value read.
class TTekSorgu {
public:
  TTekSorgu() {
    FQ.SetConnection(D_Genel->Ana_DB);
    FQ.SQL()->SetText(QStringLiteral(
        "SELECT O.ODABLKODU, O.ODANO, O.YTIP1, O.YTIP2, O.YTIP3, O.YTIP4, O.YCESIT1, O.YCESIT2, O.YCESIT3, O.YCESIT4, "
        "O.TDURUM, O.ARIZALI, R.BLRZKODU, R.GELIS_TARIHI, R.GIDIS_TARIHI, R.REZERVE, R.ACENTAKODU, RM.YATAKTIP, "
        "RM.DURUM, M.ADI, M.SOYADI, M.HITAP FROM ODA_KAYIT O LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLODAKODU = "
        "O.ODABLKODU LEFT JOIN REZERVASYON R ON R.BLRZKODU = RM.BLREZERVASYONKODU LEFT JOIN MUSTERI M ON M.BLKODU = "
        "RM.BLMUSTERIKODU WHERE O.ODABLKODU > 0 ORDER BY O.ODANO"));
  }
  // Opens and reads it to its end; the rows read.
  std::int64_t Oku() {
    FQ.Close();
    FQ.Open();
    std::int64_t Satir = 0;
    while (!FQ.Eof()) {
      for (TField *F : FQ.Fields())
        benchmark::DoNotOptimize(F->Value());
      ++Satir;
      FQ.Next();
    }
    return Satir;
  }

private:
  TADQuery FQ;
};

// (a) The query alone.
void BM_TekSorgu(benchmark::State &State) {
  Otel();
  TTekSorgu Q;
  std::int64_t Satir = 0;
  BenchOtel::Olc(State, [&] { Satir = Q.Oku(); });
  State.counters["rows"] = double(Satir);
}

// With MISAFIRA_BENCH_CIZELGE_SHOTS set to a folder, the loaded form is also written there as
// pictures (not timed), scrolled to the top left, to the middle and to the bottom right of the
// chart, so that two builds' charts can be compared pixel for pixel (sums.txt: a checksum of
// each picture).
void Resimler(TF_RezervasyonCizgelesiF *F) {
  BenchOtel::TResimKaydi Kayit("MISAFIRA_BENCH_CIZELGE_SHOTS");
  if (!Kayit.IsOpen())
    return;
  QScrollBar *Yatay = F->ScrollBox1->horizontalScrollBar(), *Dikey = F->ScrollBox1->verticalScrollBar();
  const std::pair<double, double> Yerler[] = {{0, 0}, {0.5, 0.5}, {1, 1}};
  for (const auto &[X, Y] : Yerler) {
    Yatay->setValue(int(Yatay->maximum() * X));
    Dikey->setValue(int(Dikey->maximum() * Y));
    QCoreApplication::processEvents();
    QImage Resim(F->size(), QImage::Format_RGB32);
    F->render(&Resim);
    const QString Ad = QStringLiteral("cizelge-%1-%2").arg(int(X * 100)).arg(int(Y * 100));
    Kayit.Yaz(Ad, Resim);
  }
  Yatay->setValue(0);
  Dikey->setValue(0);
  // And what every bar holds: its row, caption, stay, dates, colours, place and data lines.
  QCryptographicHash Cubuklar(QCryptographicHash::Sha1);
  for (const TGanttProgress *B : F->AGAntt->Bars()) {
    const QRect G = B->geometry();
    Cubuklar.addData(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9,%10,%11,%12|")
                         .arg(B->TezgahAdi(), B->Caption(), B->Aciklama())
                         .arg(B->StartValue(), 0, 'f', 6)
                         .arg(B->EndValue(), 0, 'f', 6)
                         .arg(B->StartColor())
                         .arg(B->EndColor())
                         .arg(B->DURUMU)
                         .arg(G.x())
                         .arg(G.y())
                         .arg(G.width())
                         .arg(G.height())
                         .toUtf8());
    Cubuklar.addData((B->SList.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8());
  }
  Kayit.Satir("bars " + Cubuklar.result().toHex());
}

// (b) The chart (rows, bars and one paint) and, in turns with it, the query.
void BM_Cizelge(benchmark::State &State) {
  Otel();
  TTekSorgu Q;
  auto *F = new TF_RezervasyonCizgelesiF(nullptr);
  F->AfterConstruction();
  F->resize(1280, 800);
  F->show();
  QCoreApplication::processEvents();
  F->DateBaslangic->SetDate(Date());
  F->DateBitis->SetDate(Date() + 364);
  int Cubuklar = 0, Satirlar = 0;
  std::int64_t SorguSatiri = 0;
  double Sorgu = 0, Cizelge = 0;
  using TSaat = std::chrono::steady_clock;
  for (auto _ : State) {
    const auto T0 = TSaat::now();
    for (int I = 0; I < 2; ++I)
      SorguSatiri = Q.Oku();
    const auto T1 = TSaat::now();
    F->FiltreleExecute();
    F->repaint();
    Cubuklar = int(F->AGAntt->CubukSayisi());
    Satirlar = int(F->AGAntt->Geometri.TezgahList.size());
    const auto T2 = TSaat::now();
    Sorgu += std::chrono::duration<double>(T1 - T0).count() / 2;
    Cizelge += std::chrono::duration<double>(T2 - T1).count();
  }
  const double N = double(State.iterations());
  Sorgu /= N;
  Cizelge /= N;
  State.counters["bars"] = Cubuklar;
  State.counters["rows"] = Satirlar;
  State.counters["query_ms"] = Sorgu * 1e3;
  State.counters["chart_ms"] = Cizelge * 1e3;
  if (Satirlar != COdalar * 4 || Cubuklar == 0 || SorguSatiri == 0 || Sorgu <= 0) {
    State.SkipWithError("rows or bars missing");
    delete F;
    return;
  }
  State.counters["vs_query"] = Cizelge / Sorgu;
  std::printf("reservation chart, %d rows, %d bars: %.1f ms, one query: %.1f ms, ratio %.2f\n", Satirlar, Cubuklar,
              Cizelge * 1e3, Sorgu * 1e3, Cizelge / Sorgu);
  Resimler(F);
  delete F;
}

} // namespace

int gKayit = [] {
  benchmark::RegisterBenchmark("BM_TekSorgu", BM_TekSorgu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
  benchmark::RegisterBenchmark("BM_Cizelge", BM_Cizelge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
  return 0;
}();

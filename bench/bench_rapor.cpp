// A band report of 1,000, 10,000 and 100,000 records (40 lines a page), prepared by the band
// engine and exported to PDF, against QPdfWriter drawing the same texts at the same places
// directly. Both sides are timed in turns in every iteration, so that a change of the
// machine's load falls on both alike.
//
// Counters: engine_ms and direct_ms (median of the iterations), ratio (the engine's median
// over the direct drawing's), growth (the engine's time per record at this size over its time
// per record at 1,000 records; 1 at 1,000) and direct_growth (the same of the direct
// drawing). A report with another page count, or a PDF that is not written, ends the run
// with an error.
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int LinesPerPage = 40;
constexpr double LineMm = 6.9; // 40 lines on the 277 mm of an A4 page

struct TData {
  TADMemTable Table;
  TComponent Root;
  TQuickRep *Page = nullptr;
  explicit TData(int ARecords) {
    Table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    Table.FieldDefs().Add(QStringLiteral("MISAFIR"), ftWideString, 40);
    Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table.CreateDataSet();
    for (int I = 1; I <= ARecords; ++I)
      Table.AppendRecord({I, QStringLiteral("Misafir %1 Öztürk").arg(I), I * 12.5});
    Page = new TQuickRep(&Root);
    Page->SetName(QStringLiteral("Report1"));
    Page->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Sans"));
    Page->SetIntProp(QStringLiteral("Font.Size"), 10);
    auto *B = new TQRBand(Page);
    B->SetName(QStringLiteral("Detay"));
    B->SetBandType(QStringLiteral("rbDetail"));
    B->Size()->SetHeight(LineMm);
    B->Size()->SetWidth(190);
    const char *Fields[] = {"ID", "MISAFIR", "TUTAR"};
    for (int I = 0; I < 3; ++I) {
      auto *T = new TQRDBText(B);
      T->SetName(QStringLiteral("F%1").arg(I));
      T->SetDataField(QString::fromLatin1(Fields[I]));
      T->Size()->SetLeft(Left(I));
      T->Size()->SetTop(1);
      T->Size()->SetWidth(60);
      T->Size()->SetHeight(5);
    }
  }
  static double Left(int AColumn) { return AColumn * 60.0; }
};

TData &Data(int ARecords) {
  static std::map<int, std::unique_ptr<TData>> M;
  std::unique_ptr<TData> &D = M[ARecords];
  if (!D)
    D = std::make_unique<TData>(ARecords);
  return *D;
}

QTemporaryDir &Dir() {
  static QTemporaryDir D;
  return D;
}

// The engine's run; a negative time when the report or its PDF went wrong.
double EngineMs(TData &D, int ARecords, const QString &AFile) {
  QElapsedTimer T;
  T.start();
  TDkBandEngine E(D.Page);
  E.DataSetOf = [&D](TDkrpComponent *C) -> TDataSet * {
    return C == D.Page || dynamic_cast<TQRDBText *>(C) ? &D.Table : nullptr;
  };
  std::unique_ptr<TDkPreparedReport> R = E.Prepare();
  if (R->PageCount() != (ARecords + LinesPerPage - 1) / LinesPerPage || !R->SavePdf(AFile).isEmpty())
    return -1;
  return T.nsecsElapsed() / 1e6;
}

double DirectMs(TData &D, const QString &AFile) {
  QElapsedTimer T;
  T.start();
  QPdfWriter W(AFile);
  W.setResolution(1200);
  W.setPageMargins(QMarginsF(0, 0, 0, 0));
  W.setPageSize(QPageSize(QPageSize::A4));
  QPainter P(&W);
  const double Px = 1200 / 25.4;
  QFont F(QStringLiteral("DejaVu Sans"));
  F.setPointSizeF(10);
  P.setFont(F);
  const double Ascent = QFontMetricsF(F, &W).ascent();
  int Line = 0;
  for (D.Table.First(); !D.Table.Eof(); D.Table.Next(), ++Line) {
    if (Line == LinesPerPage) {
      W.newPage();
      Line = 0;
    }
    const double Y = (10 + Line * LineMm + 1) * Px + Ascent;
    for (int C = 0; C < 3; ++C)
      P.drawText(QPointF((10 + TData::Left(C)) * Px, Y), D.Table.Fields()[C]->DisplayText());
  }
  P.end();
  return T.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

// The time per record at 1,000 records of each side (the smallest size runs first).
double gEngineAt1k = 0, gDirectAt1k = 0;

void BM_ReportToPdf(benchmark::State &AState) {
  const int N = int(AState.range(0));
  TData &D = Data(N);
  const QString Engine = Dir().path() + QStringLiteral("/engine.pdf");
  const QString Direct = Dir().path() + QStringLiteral("/direct.pdf");
  std::vector<double> E, B;
  for (auto _ : AState) {
    const double Ms = EngineMs(D, N, Engine);
    if (Ms < 0) {
      AState.SkipWithError("the engine's report has another page count, or its PDF was not written");
      return;
    }
    E.push_back(Ms);
    B.push_back(DirectMs(D, Direct));
  }
  const double EngineMedian = Median(E), DirectMedian = Median(B);
  if (N == 1000) {
    gEngineAt1k = EngineMedian / N;
    gDirectAt1k = DirectMedian / N;
  }
  AState.counters["engine_ms"] = EngineMedian;
  AState.counters["direct_ms"] = DirectMedian;
  AState.counters["ratio"] = EngineMedian / DirectMedian;
  if (gEngineAt1k > 0) {
    AState.counters["growth"] = EngineMedian / N / gEngineAt1k;
    AState.counters["direct_growth"] = DirectMedian / N / gDirectAt1k;
  }
}

} // namespace

BENCHMARK(BM_ReportToPdf)->Arg(1000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

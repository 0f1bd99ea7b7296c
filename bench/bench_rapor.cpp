// A band report of 2,000 records on 50 pages, prepared by the band engine and exported to
// PDF, against QPdfWriter drawing the same texts at the same places directly, both in one
// run. The counters give the times in milliseconds and the engine's time as a ratio of the
// direct drawing's.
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

namespace {

constexpr int Records = 2000;
constexpr double LineMm = 6.9; // 40 lines on the 277 mm of an A4 page

struct TData {
  TADMemTable Table;
  TComponent Root;
  TQuickRep *Page = nullptr;
  QTemporaryDir Dir;
  TData() {
    Table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    Table.FieldDefs().Add(QStringLiteral("MISAFIR"), ftWideString, 40);
    Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table.CreateDataSet();
    for (int I = 1; I <= Records; ++I)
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

TData &Data() {
  static TData D;
  return D;
}

double EngineMs(const QString &AFile) {
  TData &D = Data();
  QElapsedTimer T;
  T.start();
  TDkBandEngine E(D.Page);
  E.DataSetOf = [&D](TDkrpComponent *C) -> TDataSet * {
    return C == D.Page || dynamic_cast<TQRDBText *>(C) ? &D.Table : nullptr;
  };
  std::unique_ptr<TDkPreparedReport> R = E.Prepare();
  if (R->PageCount() != 50 || !R->SavePdf(AFile).isEmpty())
    return -1;
  return T.nsecsElapsed() / 1e6;
}

double DirectMs(const QString &AFile) {
  TData &D = Data();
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
    if (Line == 40) {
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

void BM_ReportToPdf(benchmark::State &AState) {
  const QString Dir = Data().Dir.path();
  double Engine = 0, Direct = 0;
  int N = 0;
  for (auto _ : AState) {
    Engine += EngineMs(Dir + QStringLiteral("/engine.pdf"));
    Direct += DirectMs(Dir + QStringLiteral("/direct.pdf"));
    ++N;
  }
  AState.counters["engine_ms"] = Engine / N;
  AState.counters["direct_ms"] = Direct / N;
  AState.counters["ratio"] = Engine / Direct;
}

} // namespace

BENCHMARK(BM_ReportToPdf)->Iterations(5)->Unit(benchmark::kMillisecond);

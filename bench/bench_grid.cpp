// The data grid over an open dataset of 100,000 rows against a plain table view over a
// standard item model holding the same rows as texts: the time to the first paint and
// the time to page from the top to the bottom (a page of each view in turns), both sides
// in one run. The counters give the times in milliseconds and the grid's time as a ratio
// of the plain view's (of the first paint: the ratio of the best rounds and the ratio of
// the medians). Both sides paint into their windows' backing stores, shown and exposed
// first; a view of each kind is painted once before anything is timed (fonts and style
// are made on first use).
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/db/MemData.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QCoreApplication>
#include <QWindow>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int Rows = 100000;

struct TData {
  TADMemTable Table;
  TDataSource Source;
  QStandardItemModel Plain;
  TData() {
    Table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    Table.FieldDefs().Add(QStringLiteral("MISAFIR"), ftWideString, 40);
    Table.FieldDefs().Add(QStringLiteral("ODA"), ftWideString, 10);
    Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table.FieldDefs().Add(QStringLiteral("GIRIS"), ftDate);
    Table.FieldDefs().Add(QStringLiteral("GECE"), ftInteger);
    Table.CreateDataSet();
    Table.FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = QStringLiteral(",0.00");
    Table.DisableControls();
    for (int I = 1; I <= Rows; ++I)
      Table.AppendRecord({I, QStringLiteral("Misafir %1 Öztürk").arg(I), QStringLiteral("Oda %1").arg(100 + I % 400),
                          I * 12.5, 45000.0 + I % 3000, I % 14 + 1});
    Table.EnableControls();
    Table.First();
    Source.SetDataSet(&Table);
    // The plain model holds what the grid shows, as texts.
    Plain.setColumnCount(Table.FieldCount());
    Plain.setRowCount(Rows);
    for (int R = 0; R < Rows; ++R)
      Table.ReadRow(R, [&] {
        for (int C = 0; C < Table.FieldCount(); ++C)
          Plain.setItem(R, C, new QStandardItem(Table.Fields()[C]->DisplayText()));
      });
  }
};

TData &Data() {
  static TData D;
  return D;
}

// Shows the view and waits until its window can be painted (until then a repaint paints
// nothing).
void Prepare(QTableView &AView) {
  AView.resize(900, 600);
  AView.verticalHeader()->setDefaultSectionSize(17);
  AView.show();
  QElapsedTimer Wait;
  Wait.start();
  while (!(AView.windowHandle() && AView.windowHandle()->isExposed()) && Wait.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts the paint events a widget receives that cover the whole of it.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget *AWidget) : FWidget(AWidget) { AWidget->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::Paint && static_cast<QPaintEvent *>(AEvent)->rect().contains(FWidget->rect()))
      ++Count;
    return false;
  }

private:
  QWidget *FWidget;
};

struct TScroll {
  double Ms = 0;
  int Pages = 0, Paints = 0;
};

// Milliseconds from the view's making to its first painted picture.
template <class MakeView> [[gnu::noinline]] TScroll FirstPaint(MakeView AMake) {
  QElapsedTimer T;
  T.start();
  auto View = AMake();
  Prepare(*View);
  TPaintCounter Paints(View->viewport());
  View->viewport()->repaint();
  TScroll R;
  R.Ms = double(T.nsecsElapsed()) / 1e6;
  R.Pages = 1;
  R.Paints = Paints.Count;
  return R;
}

// Pages a view from the top to the bottom, a page a step, painting every page; the steps
// of two views are taken in turns (the machine is shared). The paint events of the viewport
// that covered it whole are counted to show that no page was skipped.
class TPager {
public:
  explicit TPager(QTableView &AView) : FView(AView), FBar(AView.verticalScrollBar()) {
    AView.viewport()->repaint();
    FPaints = std::make_unique<TPaintCounter>(AView.viewport());
  }
  bool Done() const { return FDone; }
  // The next page, its milliseconds added.
  void Step() {
    QElapsedTimer T;
    T.start();
    const bool Last = FValue >= FBar->maximum();
    FBar->setValue(Last ? FBar->maximum() : FValue);
    FView.viewport()->repaint();
    FResult.Ms += double(T.nsecsElapsed()) / 1e6;
    ++FResult.Pages;
    FValue += std::max(1, FBar->pageStep());
    FDone = Last;
  }
  TScroll Result() const {
    TScroll R = FResult;
    R.Paints = FPaints->Count;
    return R;
  }

private:
  QTableView &FView;
  QScrollBar *FBar;
  std::unique_ptr<TPaintCounter> FPaints;
  TScroll FResult;
  int FValue = 0;
  bool FDone = false;
};

std::unique_ptr<TDKRXDBGrid> MakeGrid() {
  auto G = std::make_unique<TDKRXDBGrid>();
  G->SetDataSource(&Data().Source);
  return G;
}

std::unique_ptr<QTableView> MakePlain() {
  auto V = std::make_unique<QTableView>();
  // The grid's row height, set before the rows come (afterwards it resizes every row).
  V->verticalHeader()->setDefaultSectionSize(17);
  V->setModel(&Data().Plain);
  return V;
}

// Fonts, the style and the glyph caches are made on first use: a view of each kind is
// painted once first, so that neither side pays for them.
void WarmUp() {
  static bool Done = false;
  if (Done)
    return;
  Done = true;
  for (auto &View : {std::unique_ptr<QTableView>(MakeGrid()), MakePlain()}) {
    Prepare(*View);
    View->viewport()->repaint();
  }
}

// The rounds of the first paint, each side once a round, in turns.
constexpr int FirstPaintRounds = 15;

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  const size_t N = AValues.size();
  return N == 0 ? 0 : N % 2 ? AValues[N / 2] : (AValues[N / 2 - 1] + AValues[N / 2]) / 2;
}

void BM_FirstPaint(benchmark::State &AState) {
  Data();
  WarmUp();
  // Rounds taken in turns (the machine is shared): the best of each side and the medians.
  std::vector<double> GridMs, PlainMs;
  int GridPaints = 1, PlainPaints = 1;
  for (auto _ : AState)
    for (int Round = 0; Round < FirstPaintRounds; ++Round) {
      const TScroll G = FirstPaint(MakeGrid);
      const TScroll P = FirstPaint(MakePlain);
      GridMs.push_back(G.Ms);
      PlainMs.push_back(P.Ms);
      GridPaints = std::min(GridPaints, G.Paints);
      PlainPaints = std::min(PlainPaints, P.Paints);
    }
  const double GridBest = *std::min_element(GridMs.begin(), GridMs.end());
  const double PlainBest = *std::min_element(PlainMs.begin(), PlainMs.end());
  AState.counters["grid_ms"] = GridBest;
  AState.counters["plain_ms"] = PlainBest;
  AState.counters["ratio"] = GridBest / PlainBest;
  AState.counters["grid_median_ms"] = Median(GridMs);
  AState.counters["plain_median_ms"] = Median(PlainMs);
  AState.counters["median_ratio"] = Median(GridMs) / Median(PlainMs);
  AState.counters["rounds"] = double(GridMs.size());
  AState.counters["grid_paints"] = GridPaints;
  AState.counters["plain_paints"] = PlainPaints;
  // A view whose window never showed painted nothing: the round measured nothing.
  if (GridPaints == 0 || PlainPaints == 0)
    AState.SkipWithError("a view painted nothing (its window was not shown)");
}
BENCHMARK(BM_FirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScrollTopToBottom(benchmark::State &AState) {
  Data();
  WarmUp();
  TScroll Grid, Plain;
  for (auto _ : AState) {
    auto G = MakeGrid();
    Prepare(*G);
    auto P = MakePlain();
    Prepare(*P);
    TPager GridPager(*G), PlainPager(*P);
    while (!GridPager.Done() || !PlainPager.Done()) {
      if (!GridPager.Done())
        GridPager.Step();
      if (!PlainPager.Done())
        PlainPager.Step();
    }
    Grid = GridPager.Result();
    Plain = PlainPager.Result();
  }
  AState.counters["grid_ms"] = Grid.Ms;
  AState.counters["plain_ms"] = Plain.Ms;
  AState.counters["ratio"] = Grid.Ms / Plain.Ms;
  // The two views page by their own page steps: the time a page compares them too.
  AState.counters["page_ratio"] = (Grid.Ms / Grid.Pages) / (Plain.Ms / Plain.Pages);
  AState.counters["grid_pages"] = Grid.Pages;
  AState.counters["grid_paints"] = Grid.Paints;
  AState.counters["plain_pages"] = Plain.Pages;
  AState.counters["plain_paints"] = Plain.Paints;
  if (Grid.Paints < Grid.Pages || Plain.Paints < Plain.Pages)
    AState.SkipWithError("pages were left unpainted");
}
BENCHMARK(BM_ScrollTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

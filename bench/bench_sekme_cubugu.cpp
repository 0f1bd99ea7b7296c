// The smart tab bar repaints on every mouse move: painting it with 30 tabs (the scrolling
// mode, the overlap reset, gradients, captions) against the baseline of drawing the same
// 30 tab outlines with gradients and their captions with plain QPainter calls into an
// image of the same size.
#include "dklib/navigation/DkSmartTabsU.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Sekmeler = 30;

std::unique_ptr<TDkSmartTabs> Cubuk() {
  auto Bar = std::make_unique<TDkSmartTabs>();
  Bar->resize(1000, 28);
  Bar->SetTransparent(false);
  for (int I = 0; I < Sekmeler; ++I)
    Bar->AddTab(QStringLiteral("Rezervasyon Kartı %1").arg(I));
  Bar->SetActiveTab(Sekmeler / 2);
  return Bar;
}

void BM_SekmeCubuguBoya(benchmark::State &State) {
  auto Bar = Cubuk();
  for (auto _ : State) {
    QImage Img = Bar->PaintTabs();
    benchmark::DoNotOptimize(Img.constBits());
  }
}
BENCHMARK(BM_SekmeCubuguBoya);

// Baseline: the same outlines and captions, drawn straight.
void BM_DuzPoligonlar(benchmark::State &State) {
  QFont Font;
  for (auto _ : State) {
    QImage Img(1000, 28, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    P.setFont(Font);
    for (int I = Sekmeler - 1; I >= 0; --I) {
      const int X = I * 100;
      QLinearGradient G(0, 2, 0, 29);
      G.setColorAt(0, QColor(255, 255, 255, 224));
      G.setColorAt(1, QColor(240, 240, 240, 224));
      P.setBrush(G);
      P.setPen(QColor(120, 120, 120));
      P.drawPolygon(TSmartTabsGeometry::TabPolygon(X, 120, 2, 27));
      P.save();
      const QRect R(X + 20, 2, 80, 25);
      P.setClipRect(R);
      P.drawText(R, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rezervasyon Kartı %1").arg(I));
      P.restore();
    }
    P.end();
    benchmark::DoNotOptimize(Img.constBits());
  }
}
BENCHMARK(BM_DuzPoligonlar);

} // namespace

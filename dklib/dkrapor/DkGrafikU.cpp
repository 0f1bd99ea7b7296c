/*
 * Draws grouped values as a bar, line, area, point, pie, arrow or Gantt chart with its own
 * painting, and wraps that chart in a form with options, a value grid, picture export and
 * printing. Data enters through GrafikAyarla, which keeps the untouched series, rebuilds the
 * series list, hands a copy to the chart and fills the table behind the grid. The option controls
 * do not paint: ChartAyarYukle copies their state into the chart's fields and asks for a repaint.
 * Painting and mouse hit testing both work from Layout, so a click finds what was drawn. When the
 * form is embedded by ParentKontrolAyarla, the options are read from an ini file and written back
 * on close or destruction.
 */
#include "dklib/dkrapor/DkGrafikU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/controls/DkQtModulIntf.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QWheelEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using DkGridGrfRapor::TGrfGrup;

namespace {

// Shared by the value scale, the marks and the grid's value columns, so a value reads the same in
// all three.
const QString DegerFormati = QStringLiteral("#,##0.##");

// A step of the value scale of about a fifth of the range: 1, 2 or 5 times a power of ten.
double ScaleStep(double ARange) {
  // ARange must be above 0, as the logarithm of 0 has no finite power; Layout widens an empty
  // range before it calls this. For a range of 1200, Raw is 240, Power 100 and F 2.4, which gives
  // a step of 500.
  const double Raw = ARange / 5;
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  const double F = Raw / Power;
  // Rounding F up, not to the nearest, keeps the step at or above a fifth of the range, so a range
  // holds about five steps at the most. A range of 37 has F 7.4 and gets a step of 10.
  return (F <= 1 ? 1 : F <= 2 ? 2 : F <= 5 ? 5 : 10) * Power;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The chart.

namespace {

// The colour of a pie's slice (and of "Çok Renkli" points): a fixed palette.
QColor DkGrafikPointColor(int AIndex) {
  static const QColor Palette[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0), QColor(0, 0, 255),
                                   QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255),
                                   QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 255, 0),
                                   QColor(128, 128, 0), QColor(128, 0, 128), QColor(192, 192, 192)};
  // The index wraps around, so the fifteenth group (index 14) gets the first colour again. AIndex
  // must not be negative.
  return Palette[AIndex % int(std::size(Palette))];
}

// Layout measures the title's height with this font and paintEvent draws with it; both must keep
// using it or the title no longer fits its strip.
QFont DkGrafikTitleFont(const QFont &ABase) {
  QFont F = ABase;
  F.setBold(true);
  F.setPixelSize(16);
  return F;
}

} // namespace

// The widget starts without a Qt parent; the owner goes to TControl and the form places the chart
// later with SetParent. MarksFont gets the widget's font so that marks can be measured before any
// option is applied.
TDkGrafikChart::TDkGrafikChart(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, Qt::white);
  setPalette(P);
  setMinimumSize(320, 200);
  MarksFont = font();
}

// The hand-picked point colours are dropped because they are keyed by series and group index,
// which may mean other points in the new data. Zoom and pan stay as they are.
void TDkGrafikChart::SetData(const QList<TSeri> &ASeriler, const QList<TGrfGrup> &AGruplar) {
  FSeriler = ASeriler;
  FGruplar = AGruplar;
  FNoktaRenk.clear();
  update();
}

// ASeri is the index in the list given to SetData. A hidden series keeps its place there, so the
// other indices do not move; an index out of range is ignored.
void TDkGrafikChart::SetSeriesVisible(int ASeri, bool AVisible) {
  if (ASeri >= 0 && ASeri < FSeriler.size()) {
    FSeriler[ASeri].Visible = AVisible;
    update();
  }
}

// Colours the whole series. Its single point colours must go as well, since PointColor looks at
// them first and they would still show in the old colour.
void TDkGrafikChart::SetSeriesColor(int ASeri, TColor AColor) {
  if (ASeri < 0 || ASeri >= FSeriler.size())
    return;
  FSeriler[ASeri].Color = AColor;
  // erase returns the next iterator, so the loop must not advance by itself after an erase.
  for (auto I = FNoktaRenk.begin(); I != FNoktaRenk.end();)
    I = I.key().first == ASeri ? FNoktaRenk.erase(I) : std::next(I);
  update();
}

// Overrides the colour of one point until SetSeriesColor on the same series or the next SetData
// clears it. The indices are not checked; a pair that matches no point is simply not looked up
// when painting.
void TDkGrafikChart::SetPointColor(int ASeri, int AGrup, TColor AColor) {
  FNoktaRenk.insert(qMakePair(ASeri, AGrup), AColor);
  update();
}

// Order of precedence: the point's own colour, then the palette by group for a pie or with
// CokRenkli, then the series colour. Black is the answer for a series index out of range.
QColor TDkGrafikChart::PointColor(int ASeri, int AGrup) const {
  const auto I = FNoktaRenk.constFind(qMakePair(ASeri, AGrup));
  if (I != FNoktaRenk.constEnd())
    return ColorToQColor(*I);
  if (GrafikTuru == 5 || CokRenkli)
    return DkGrafikPointColor(AGrup);
  return ASeri >= 0 && ASeri < FSeriler.size() ? ColorToQColor(FSeriler[ASeri].Color) : QColor(Qt::black);
}

// The percentage applies to the present zoom, not to the original size: 120 twice from 1 gives
// 1.44. The lower limit keeps FZoom above 0, which Layout needs because it divides by it.
void TDkGrafikChart::ZoomPercent(double APercent) {
  FZoom = std::clamp(FZoom * APercent / 100.0, 0.05, 100.0);
  update();
}

// Clears both the zoom and the scrolling, so the next Layout shows the full value range and all
// groups again.
void TDkGrafikChart::UndoZoom() {
  FZoom = 1;
  FPan = QPointF();
  update();
}

// The shift from the front of the 3D view to its back; y counts upwards, so the callers subtract
// it from screen coordinates. A null point means a flat view, and a pie gets one too because it
// has its own depth.
QPoint TDkGrafikChart::DepthOffset() const {
  if (!Boyut3 || GrafikTuru == 5)
    return QPoint();
  // The depth as a share of the smaller side; the rotation turns it from 45 degrees.
  const double D = std::clamp(Derinlik, 1, 100) * std::min(width(), height()) / 600.0;
  // With Derinlik 15 and a smaller side of 600, D is 15. Rotation 360 gives 45 degrees and (11,
  // 11); 315 gives 90 degrees and (0, 15); below 315 x turns negative.
  const double A = (45.0 + (360 - std::clamp(Rotation, 270, 360))) * M_PI / 180.0;
  return QPoint(int(std::lround(D * std::cos(A))), int(std::lround(D * std::sin(A))));
}

// Works out all places from the current size, data and options on every call and stores nothing,
// so there is no cached layout to invalidate. The order matters: title and legend take their room
// first, then the value range decides the label width, then the plot is fixed, and the groups and
// the scrolling are derived from the plot.
TDkGrafikChart::TLayout TDkGrafikChart::Layout() const {
  TLayout L;
  const QFontMetrics FM(font());
  L.TitleBottom = Title.isEmpty() ? 0 : QFontMetrics(DkGrafikTitleFont(font())).height();
  // The legend: a colour box and the title of each shown series (of each group for a
  // pie), in rows as wide as the chart.
  const int Top = L.TitleBottom + 6;
  int X = 8, Y = Top;
  // One title per series or group, hidden series included as a null string, so that a position in
  // this list is also the index of the series or group.
  QStringList Titles;
  if (GrafikTuru == 5)
    for (const TGrfGrup &G : FGruplar)
      Titles << G.Etiket;
  else
    for (const TSeri &S : FSeriler)
      Titles << (S.Visible ? S.Title : QString());
  for (const QString &T : Titles) {
    // An entry that is not shown still adds a null rectangle. Without it the later rectangles
    // would move up and paintEvent would pair them with the wrong titles and colours.
    if (!LegendVisible || (GrafikTuru != 5 && T.isNull())) {
      L.Legend << QRect();
      continue;
    }
    // The colour box is 14 wide, then a gap of 4, the text, and 16 up to the next entry; a title
    // of 50 pixels takes 84. paintEvent uses the same 14 and 18 when it draws.
    const int W = 14 + 4 + FM.horizontalAdvance(T) + 16;
    // An entry that does not fit starts a new row. The test on X lets an entry wider than the
    // chart stay on the row it begins, as a further row would not help it.
    if (X > 8 && X + W > width() - 8) {
      X = 8;
      Y += FM.height() + 4;
    }
    L.Legend << QRect(X, Y, W, FM.height());
    X += W;
  }
  L.LegendBottom = LegendVisible ? Y + FM.height() + 8 : Top;
  // The legend below, or in a column at the right or the left.
  int SpaceTop = L.LegendBottom, SpaceBottom = 0, SpaceLeft = 0, SpaceRight = 0;
  if (LegendVisible && LegendKonum == 1) {
    const int Shift = height() - L.LegendBottom;
    for (QRect &R : L.Legend)
      if (!R.isNull())
        R.translate(0, Shift + L.TitleBottom);
    // A legend below takes the height of its rows away from the bottom of the plot and leaves the
    // top to the title alone.
    SpaceBottom = L.LegendBottom - Top;
    SpaceTop = Top;
  } else if (LegendVisible && (LegendKonum == 2 || LegendKonum == 3)) {
    // The column is as wide as its widest entry; null rectangles do not widen it.
    int ColW = 0;
    for (const QRect &R : L.Legend)
      ColW = std::max(ColW, R.width());
    // Row advances for shown entries alone, so hidden series leave no gaps in the column. The
    // flowed positions from above are replaced, while the width and height of each entry are kept.
    int Row = 0;
    for (QRect &R : L.Legend)
      if (!R.isNull())
        R = QRect(LegendKonum == 2 ? width() - ColW - 4 : 8, Top + Row++ * (FM.height() + 4), R.width(), R.height());
    (LegendKonum == 2 ? SpaceRight : SpaceLeft) = ColW + 8;
    SpaceTop = Top;
  }
  // The value range, 0 always in it, widened to whole steps.
  for (const TGrfGrup &G : FGruplar)
    for (int S = 0; S < G.Degerler.size(); ++S) {
      // Hidden series do not stretch the scale. A value without a matching series entry still
      // counts, as it does in MarkText.
      if (S < FSeriler.size() && !FSeriler[S].Visible)
        continue;
      L.Min = std::min(L.Min, G.Degerler[S]);
      L.Max = std::max(L.Max, G.Degerler[S]);
    }
  // When nothing but zeros is shown the range would be empty; one unit is added so that ScaleStep
  // and the divisions by the range work.
  if (L.Max - L.Min <= 0)
    L.Max = L.Min + 1;
  // For values from -12 to 37 the range is 49 and the step 10, so the scale runs from -20 to 40.
  const double Step = ScaleStep(L.Max - L.Min);
  L.Max = std::ceil(L.Max / Step) * Step;
  L.Min = std::floor(L.Min / Step) * Step;
  // The zoom narrows the value range around its middle.
  if (FZoom != 1) {
    // A zoom of 2 turns 0 to 40 into 10 to 30. The range is no longer in whole steps after this,
    // and 0 can lie outside it.
    const double Mid = (L.Min + L.Max) / 2, Half = (L.Max - L.Min) / 2 / FZoom;
    L.Min = Mid - Half;
    L.Max = Mid + Half;
  }
  // In these two kinds the values run from left to right and the groups from top to bottom; in the
  // other kinds with axes it is the other way round.
  const bool Across = GrafikTuru == 2 || GrafikTuru == 8;
  // Moves both ends by the same amount, so the scale keeps its span and thus its step.
  auto Shift = [&L](double AValue) {
    L.Min += AValue;
    L.Max += AValue;
  };
  int LabelW = 0, LabelH = 2 * FM.height();
  if (Across) {
    // The labels stand at the left here and get at most a quarter of the width; paintEvent
    // shortens longer ones with an ellipsis.
    for (const TGrfGrup &G : FGruplar)
      LabelW = std::max(LabelW, std::min(FM.horizontalAdvance(G.Etiket), width() / 4));
  } else {
    // The widest number of the scale decides the room at the left. Going half a step past the
    // maximum keeps the last number in the measurement when the repeated adding has drifted a
    // little.
    const double S = ScaleStep(L.Max - L.Min);
    for (double V = std::ceil(L.Min / S) * S; V <= L.Max + S / 2; V += S)
      LabelW = std::max(LabelW, FM.horizontalAdvance(FormatFloat(DegerFormati, V)));
    // The group labels stand upright (turned to 270 degrees) below the plot.
    if (GrafikTuru != 5) {
      // The longest label decides the height below the plot, up to a quarter of the chart. A pie
      // draws no such labels and keeps the two text rows set above.
      LabelH = 0;
      for (const TGrfGrup &G : FGruplar)
        LabelH = std::max(LabelH, std::min(FM.horizontalAdvance(G.Etiket), height() / 4));
    }
  }
  const QPoint D = DepthOffset();
  // Half a text row at the top leaves room for the highest number, which is centred on its line.
  // The depth is taken off the top and the right because the back of a 3D view reaches out there.
  // Small widgets can give a plot without area, so users of Plot check its size first.
  L.Plot = QRect(QPoint(SpaceLeft + LabelW + 14, SpaceTop + FM.height() / 2 + D.y()),
                 QPoint(width() - 12 - D.x() - SpaceRight, height() - LabelH - 10 - SpaceBottom));
  if (Across)
    L.Plot.setBottom(height() - 2 * FM.height() - 10 - SpaceBottom);
  // The groups along the plot, widened by the zoom around its middle.
  const double Length = Across ? L.Plot.height() : L.Plot.width();
  const double Start = Across ? L.Plot.top() : L.Plot.left();
  // With 4 groups on a length of 800 and a zoom of 2, a group is 400 wide and the first one starts
  // 400 before the plot, so the middle of the groups stays in the middle of the plot.
  L.GroupW = FGruplar.isEmpty() ? 0 : Length * FZoom / FGruplar.size();
  L.GroupX0 = Start + (Length - Length * FZoom) / 2 + (Across ? FPan.y() : FPan.x());
  // The scrolling moves the value range with the picture.
  if (Across && L.Plot.width() > 0)
    Shift(-FPan.x() * (L.Max - L.Min) / L.Plot.width());
  else if (!Across && L.Plot.height() > 0)
    Shift(FPan.y() * (L.Max - L.Min) / L.Plot.height());
  return L;
}

namespace {

// The place of a series among the shown ones, and how many are shown.
void DkGrafikShownPlace(const QList<TDkGrafikChart::TSeri> &ASeriler, int ASeri, int &APlace, int &AShown) {
  // Hidden series are not counted: with series 0 and 2 shown, series 2 has place 1 of 2. APlace
  // stays -1 when ASeri itself is hidden or out of range.
  APlace = -1;
  AShown = 0;
  for (int S = 0; S < ASeriler.size(); ++S)
    if (ASeriler[S].Visible) {
      if (S == ASeri)
        APlace = AShown;
      ++AShown;
    }
}

} // namespace

// Gives the rectangle for vertical bars alone; in every other kind the result is empty.
QRect TDkGrafikChart::BarRect(int AGrup, int ASeri) const {
  if (GrafikTuru != 1)
    return QRect();
  return ItemRect(AGrup, ASeri);
}

// The rectangle of one value in widget coordinates, or an empty one when it is hidden, missing or
// part of a pie. paintEvent fills bars with it and ItemAt tests clicks against it, so a change
// here moves both. Each call computes a fresh Layout.
QRect TDkGrafikChart::ItemRect(int AGrup, int ASeri) const {
  if (GrafikTuru == 5 || AGrup < 0 || AGrup >= FGruplar.size() || ASeri < 0 || ASeri >= FSeriler.size() ||
      ASeri >= FGruplar[AGrup].Degerler.size() || !FSeriler[ASeri].Visible)
    return QRect();
  const TLayout L = Layout();
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0)
    return QRect();
  int Place = 0, Shown = 0;
  DkGrafikShownPlace(FSeriler, ASeri, Place, Shown);
  const double V = FGruplar[AGrup].Degerler[ASeri];
  const bool Across = GrafikTuru == 2 || GrafikTuru == 8;
  const double Range = L.Max - L.Min;
  if (GrafikTuru == 1 || Across) {
    // A bar of value 0 has no rectangle, so it is neither painted nor clickable.
    if (V == 0)
      return QRect();
    // Bars side by side per group; Gantt bars thinner.
    const double Share = GrafikTuru == 8 ? 0.5 : 0.8;
    // A group 100 wide with two shown series gives bars of 40 starting at 10 and 50. In the Gantt
    // kind they are 25 wide and start at 25 and 50. Hidden series take no room, since Place and
    // Shown skip them.
    const double BarW = L.GroupW * Share / Shown;
    const double From = L.GroupX0 + AGrup * L.GroupW + L.GroupW * (1 - Share) / 2 + Place * BarW;
    if (Across) {
      // The bar runs from the zero line to the value, and min and max order the two ends, so
      // negative values give a proper rectangle on the other side of zero. One pixel is left off
      // the thickness as a gap between neighbours, but at least one remains.
      auto XOf = [&](double X) { return L.Plot.left() + (X - L.Min) / Range * L.Plot.width(); };
      return QRectF(QPointF(std::min(XOf(0), XOf(V)), From), QPointF(std::max(XOf(0), XOf(V)), From + std::max(BarW - 1, 1.0)))
          .toAlignedRect();
    }
    auto YOf = [&](double Y) { return L.Plot.bottom() - (Y - L.Min) / Range * L.Plot.height(); };
    return QRectF(QPointF(From, std::min(YOf(0), YOf(V))), QPointF(From + std::max(BarW - 1, 1.0), std::max(YOf(0), YOf(V))))
        .toAlignedRect();
  }
  // A mark of the line, area, point and arrow kinds: a box around the point, the series
  // drawn back by their place in a 3D view.
  const QPoint D = DepthOffset();
  // The first shown series stands furthest back. With a depth of (12, 12) and three series the
  // shifts are (12, -12), (8, -8) and (4, -4). paintEvent has the same formula for drawing, and
  // the two must stay alike or clicks miss the points.
  const QPoint Back(D.x() * (Shown - Place) / std::max(Shown, 1), -D.y() * (Shown - Place) / std::max(Shown, 1));
  const QPoint At(int(L.GroupX0 + (AGrup + 0.5) * L.GroupW), int(std::lround(L.Plot.bottom() - (V - L.Min) / Range * L.Plot.height())));
  // Eleven pixels each way with the point in the middle, a little more than the square of 8 that
  // is drawn, which makes it easier to hit.
  return QRect(At + Back - QPoint(5, 5), QSize(11, 11));
}

namespace {

// The pie's ellipse and its depth, as PaintPie lays them.
struct TDkGrafikPie {
  QRect Top;
  // Number of pixels the rim reaches below the top ellipse; 0 for a flat pie.
  int Depth = 0;
};

// PaintPie and PieAt both take the ellipse from here, so the clickable slices follow the drawn
// ones through zoom, pan and tilt.
TDkGrafikPie DkGrafikPieRect(const QRect &APlot, double AZoom, const QPointF &APan, bool ABoyut3, int AElevation,
                             int ADerinlik) {
  TDkGrafikPie R;
  // The elevation tilts the pie: 360 is seen from above, 270 from the side.
  const int Side = int(std::min(APlot.width(), APlot.height()) * AZoom);
  const double Tilt = ABoyut3 ? std::clamp(AElevation, 270, 360) : 360;
  // A side of 300 stays 300 high at 360, becomes 202 at 315 and 105 at 270. The lower limit of 8
  // keeps a very small pie from collapsing to nothing.
  const int H = std::max(int(Side * (0.35 + 0.65 * (Tilt - 270) / 90.0)), 8);
  // The rim grows as the pie tilts. With ADerinlik 15 and a side of 400 it is 15 pixels at 270,
  // while at 360 the result of 1.5 is raised to the least depth of 2.
  R.Depth = ABoyut3 ? std::max(int(std::clamp(ADerinlik, 1, 100) * Side / 400.0 * (360 - Tilt + 10) / 100.0), 2) : 0;
  // Moved up by half the rim, so that the ellipse and its rim together are centred in the plot;
  // the pan is added afterwards.
  R.Top = QRect(APlot.center().x() - Side / 2, APlot.center().y() - H / 2 - R.Depth / 2, Side, H)
              .translated(APan.toPoint());
  return R;
}

} // namespace

// Returns the group index, or -1 outside the pie or when there is nothing to show. A pie shows one
// series, the first visible one, and PaintPie picks it by the same loop.
int TDkGrafikChart::PieAt(const QPoint &APoint) const {
  // The slice under the point: by its angle on the ellipse of the pie's top.
  const TLayout L = Layout();
  int Seri = -1;
  for (int S = 0; S < FSeriler.size() && Seri < 0; ++S)
    if (FSeriler[S].Visible)
      Seri = S;
  // Slices use absolute values, so a negative value takes a slice of its size. When no series is
  // visible, value(-1) yields 0 for each group and the check below ends the search.
  double Total = 0;
  for (const TGrfGrup &G : FGruplar)
    Total += std::abs(G.Degerler.value(Seri));
  if (Seri < 0 || Total <= 0)
    return -1;
  const QRect Top = DkGrafikPieRect(L.Plot, FZoom, FPan, Boyut3, Elevation, Derinlik).Top;
  const QPointF C = QRectF(Top).center();
  // Dividing by the half axes turns the ellipse into a circle of radius 1, and y is flipped to
  // count upwards. Points on the rim below the top are not hit.
  const double Dx = (APoint.x() - C.x()) / (Top.width() / 2.0), Dy = (C.y() - APoint.y()) / (Top.height() / 2.0);
  if (Dx * Dx + Dy * Dy > 1)
    return -1;
  // Angles from the top, clockwise, as the slices are laid.
  double A = 90 - std::atan2(Dy, Dx) * 180 / M_PI;
  // The subtraction gives -90 to 270; adding 360 to the negative ones makes the angle run from 0
  // to 360. A point straight to the left of the centre has 270.
  if (A < 0)
    A += 360;
  // Start holds the end angle of the slice just added. Values 1, 1 and 2 end at 90, 180 and 360,
  // so an angle of 200 falls into group 2.
  double Start = 0;
  for (int G = 0; G < FGruplar.size(); ++G) {
    Start += std::abs(FGruplar[G].Degerler.value(Seri)) / Total * 360;
    if (A < Start)
      return G;
  }
  return -1;
}

// Finds the series and group under a point. ASeri and AGrup are written when the result is true
// and left alone otherwise. For a pie the series reported is the first visible one, the same that
// PieAt measured.
bool TDkGrafikChart::ItemAt(const QPoint &APoint, int &ASeri, int &AGrup) const {
  if (GrafikTuru == 5) {
    const int G = PieAt(APoint);
    for (int S = 0; S < FSeriler.size() && G >= 0; ++S)
      if (FSeriler[S].Visible) {
        ASeri = S;
        AGrup = G;
        return true;
      }
    return false;
  }
  // The series drawn last lie on top.
  for (int S = int(FSeriler.size()) - 1; S >= 0; --S)
    for (int G = 0; G < FGruplar.size(); ++G)
      if (ItemRect(G, S).contains(APoint)) {
        ASeri = S;
        AGrup = G;
        return true;
      }
  return false;
}

// Each press starts one mode: the middle button scrolls, the left one begins a zoom rectangle and
// reports the item hit. The right button cancels both before it calls out, so a rebuild does not
// meet a half-finished drag.
void TDkGrafikChart::mousePressEvent(QMouseEvent *AEvent) {
  const QPoint At = AEvent->position().toPoint();
  if (AEvent->buttons() & Qt::RightButton) {
    FDragging = FScrolling = false;
    if (OnRightButton)
      OnRightButton();
  } else if (AEvent->button() == Qt::MiddleButton) {
    FScrolling = true;
    FDragNow = At;
  } else if (AEvent->button() == Qt::LeftButton) {
    FDragging = true;
    FDragStart = FDragNow = At;
    int S = -1, G = -1;
    // The click is reported on the press, not the release, so dragging a rectangle that starts on
    // a bar reports that bar too. Without a listener the hit test is skipped.
    if (OnSeriesClick && ItemAt(At, S, G))
      OnSeriesClick(S, G, At);
  }
  QWidget::mousePressEvent(AEvent);
}

// While scrolling, FDragNow is the previous mouse position and the difference is added to the pan;
// while zooming, it is the moving corner of the rectangle and FDragStart the fixed one.
void TDkGrafikChart::mouseMoveEvent(QMouseEvent *AEvent) {
  const QPoint At = AEvent->position().toPoint();
  if (FScrolling) {
    FPan += At - FDragNow;
    FDragNow = At;
    update();
  } else if (FDragging) {
    FDragNow = At;
    update();
  }
  QWidget::mouseMoveEvent(AEvent);
}

// A drag down and to the right zooms in, one up and to the left restores the full view, and the
// other two diagonals change nothing. Rectangles of 3 pixels or less in either direction count as
// a plain click.
void TDkGrafikChart::mouseReleaseEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::MiddleButton)
    FScrolling = false;
  if (AEvent->button() == Qt::LeftButton && FDragging) {
    FDragging = false;
    const QPoint End = AEvent->position().toPoint();
    const QRect R = QRect(FDragStart, End).normalized();
    if (R.width() > 3 && R.height() > 3) {
      if (End.x() > FDragStart.x() && End.y() > FDragStart.y()) {
        // The rectangle fills the plot: its middle comes to the plot's middle.
        const QRect Plot = Layout().Plot;
        // The smaller ratio is taken so the whole rectangle stays in view: 200 by 200 in a plot of
        // 800 by 400 gives 2, not 4.
        const double F = std::min(double(Plot.width()) / R.width(), double(Plot.height()) / R.height());
        // The distance from the plot's middle, less the present pan, is where the rectangle's
        // middle lies in the unshifted picture; it grows by F and the new pan takes it back. A
        // rectangle 100 right of the middle with no pan and F 2 gives a pan of -200.
        FPan = -(QPointF(R.center()) - QPointF(Plot.center()) - FPan) * F;
        FZoom = std::clamp(FZoom * F, 0.05, 100.0);
      } else if (End.x() < FDragStart.x() && End.y() < FDragStart.y()) {
        UndoZoom();
      }
    }
    update();
  }
  QWidget::mouseReleaseEvent(AEvent);
}

// Qt delivers a single press before a double click, so OnSeriesClick has already named the item by
// the time this callback runs.
void TDkGrafikChart::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::LeftButton && OnChartDblClick)
    OnChartDblClick(AEvent->position().toPoint());
  QWidget::mouseDoubleClickEvent(AEvent);
}

// Reached when nobody has taken the wheel event before, as in full-screen view, where the form's
// eventFilter lets it pass. A purely horizontal wheel movement goes to the base class.
void TDkGrafikChart::wheelEvent(QWheelEvent *AEvent) {
  // The chart's own wheel: small steps.
  if (AEvent->angleDelta().y() != 0) {
    ZoomPercent(AEvent->angleDelta().y() > 0 ? 102 : 98);
    AEvent->accept();
    return;
  }
  QWidget::wheelEvent(AEvent);
}

namespace {

// A box with its 3D top and side faces (offset AD).
void DkGrafikBox(QPainter &P, const QRect &R, const QColor &C, const QPoint &AD) {
  // The faces at the top and the side are drawn before the front, so the front covers the edges
  // they share. QRect's right and bottom lie one pixel inside the real edge, which is why the
  // corners there add 1.
  if (!AD.isNull()) {
    const QPolygon Top({R.topLeft(), R.topLeft() + QPoint(AD.x(), -AD.y()), R.topRight() + QPoint(AD.x() + 1, -AD.y()),
                        R.topRight() + QPoint(1, 0)});
    const QPolygon Side({R.topRight() + QPoint(1, 0), R.topRight() + QPoint(AD.x() + 1, -AD.y()),
                         R.bottomRight() + QPoint(AD.x() + 1, 1 - AD.y()), R.bottomRight() + QPoint(1, 1)});
    P.setPen(C.darker(160));
    P.setBrush(C.lighter(120));
    P.drawPolygon(Top);
    P.setBrush(C.darker(130));
    P.drawPolygon(Side);
    P.setBrush(Qt::NoBrush);
  }
  P.fillRect(R, C);
  P.setPen(C.darker(140));
  // An outline one pixel wide extends past the rectangle given to drawRect, so it is made one
  // smaller to stay on the filled area.
  P.drawRect(R.adjusted(0, 0, -1, -1));
}

} // namespace

// Draws one mark: box and frame unless transparent, then the text. The widget's font is put back
// at the end because the caller goes on drawing with the same painter; pen and brush are not
// restored.
void TDkGrafikChart::MarkCiz(QPainter &P, const QRect &R, const QString &AText) {
  if (!MarksTransparent) {
    P.fillRect(R, ColorToQColor(MarksColor));
    P.setPen(Qt::black);
    P.setBrush(Qt::NoBrush);
    P.drawRect(R);
  }
  P.setFont(MarksFont);
  P.setPen(ColorToQColor(MarksFontColor));
  P.drawText(R, Qt::AlignCenter, AText);
  P.setFont(font());
}

// Builds the text of a mark in the chosen style. A group out of range gives an empty text, and a
// missing value counts as 0.
QString TDkGrafikChart::MarkText(int ASeri, int AGrup) const {
  if (AGrup < 0 || AGrup >= FGruplar.size())
    return QString();
  const double V = FGruplar[AGrup].Degerler.value(ASeri);
  // Seri sums the point's own series over all groups, Hepsi all visible series over all groups.
  // With series of 30, 10 and 40, 20 the first point is 75% of its series and 30% of the whole.
  double Seri = 0, Hepsi = 0;
  for (const TGrfGrup &G : FGruplar) {
    Seri += std::abs(G.Degerler.value(ASeri));
    for (int S = 0; S < G.Degerler.size(); ++S)
      if (S >= FSeriler.size() || FSeriler[S].Visible)
        Hepsi += std::abs(G.Degerler[S]);
  }
  // A total of 0 gives 0% in place of a division by zero. The absolute value matches the totals,
  // so negative values show a positive share.
  auto Yuzde = [](double AValue, double ATotal) {
    return FormatFloat(QStringLiteral("0.##"), ATotal == 0 ? 0 : std::abs(AValue) / ATotal * 100) + QLatin1Char('%');
  };
  const QString Deger = FormatFloat(DegerFormati, V);
  const QString &Etiket = FGruplar[AGrup].Etiket;
  // The numbers are the positions in CmbBicim's list; a new entry there needs its case here. The
  // last entry falls to the default and shows the group's index, counted from 0.
  switch (MarkStyle) {
  case 0:
    return Deger;
  case 1:
    return Yuzde(V, Seri);
  case 2:
    return Etiket;
  case 3:
    return Etiket + QLatin1Char(' ') + Yuzde(V, Seri);
  case 4:
    return Etiket + QLatin1Char(' ') + Deger;
  case 5:
    return ASeri >= 0 && ASeri < FSeriler.size() ? FSeriler[ASeri].Title : QString();
  case 6:
    return Yuzde(V, Hepsi);
  case 7:
    return Etiket + QLatin1Char(' ') + Yuzde(V, Hepsi);
  default:
    return QString::number(AGrup);
  }
}


// Draws the first visible series as a pie, with absolute values as shares. Order, start and
// direction of the slices must stay as PieAt assumes them.
void TDkGrafikChart::PaintPie(QPainter &P, const TLayout &L) {
  int Seri = -1;
  for (int S = 0; S < FSeriler.size() && Seri < 0; ++S)
    if (FSeriler[S].Visible)
      Seri = S;
  double Total = 0;
  for (const TGrfGrup &G : FGruplar)
    Total += std::abs(G.Degerler.value(Seri));
  if (Seri < 0 || Total <= 0)
    return;
  const TDkGrafikPie Pie = DkGrafikPieRect(L.Plot, FZoom, FPan, Boyut3, Elevation, Derinlik);
  const QFontMetrics FM(MarksFont);
  // The rim is made of darker copies of the whole pie, each one pixel higher than the last; layer
  // 0 is the top in its full colour and must come last to cover them.
  for (int Layer = Pie.Depth; Layer >= 0; --Layer) {
    // Qt counts pie angles in sixteenths of a degree, and negative spans go clockwise. The first
    // slice starts at the top, and a value that is a quarter of the total spans -1440.
    double Start = 90 * 16;
    for (int G = 0; G < FGruplar.size(); ++G) {
      const double Span = -std::abs(FGruplar[G].Degerler.value(Seri)) / Total * 360 * 16;
      const QColor C = PointColor(Seri, G);
      P.setPen(Layer ? C.darker(150) : C.darker(130));
      P.setBrush(Layer ? C.darker(130) : C);
      P.drawPie(Pie.Top.translated(0, Layer), int(Start), int(Span));
      if (Layer == 0 && MarksVisible) {
        // The middle of the slice in radians. The factor 1.1 puts the mark's centre a tenth
        // outside the ellipse, and y is subtracted because screen y grows downwards.
        const double Mid = (Start + Span / 2) / 16 * M_PI / 180;
        const QPoint At(Pie.Top.center().x() + int(Pie.Top.width() / 2.0 * 1.1 * std::cos(Mid)),
                        Pie.Top.center().y() - int(Pie.Top.height() / 2.0 * 1.1 * std::sin(Mid)));
        const QString T = MarkText(Seri, G);
        MarkCiz(P, QRect(At.x() - FM.horizontalAdvance(T) / 2 - 3, At.y() - FM.height() / 2 - 1,
                         FM.horizontalAdvance(T) + 6, FM.height() + 2),
                T);
      }
      // Start stays a double and is cut to an integer just for drawing, so the rounding of many
      // slices does not add up to a gap at the end.
      Start += Span;
    }
  }
  P.setBrush(Qt::NoBrush);
}

void TDkGrafikChart::paintEvent(QPaintEvent *) {
  QPainter P(this);
  // Bar kinds have straight upright and level edges that stay sharp without smoothing; the other
  // kinds have slanted lines or curves.
  P.setRenderHint(QPainter::Antialiasing, GrafikTuru != 1 && GrafikTuru != 2 && GrafikTuru != 8);
  P.fillRect(rect(), Qt::white);
  const QFontMetrics FM(font());
  // One layout serves the whole painting, but ItemRect computes its own for each bar. Nothing in
  // here may change the data, zoom or options, or the bars would no longer match the scale.
  const TLayout L = Layout();

  // The title and the legend.
  if (!Title.isEmpty()) {
    P.setFont(DkGrafikTitleFont(font()));
    P.setPen(Qt::black);
    P.drawText(QRect(0, 0, width(), L.TitleBottom), Qt::AlignCenter, Title);
    P.setFont(font());
  }
  // The position in Legend is the series index, or the group index for a pie; null rectangles are
  // entries that are not shown.
  for (int S = 0; S < L.Legend.size(); ++S) {
    const QRect &Item = L.Legend[S];
    if (Item.isNull())
      continue;
    const QRect Box(Item.left(), Item.top() + (Item.height() - 12) / 2, 14, 12);
    const bool Pie = GrafikTuru == 5;
    P.fillRect(Box, Pie ? DkGrafikPointColor(S) : ColorToQColor(FSeriler[S].Color));
    P.setPen(Qt::black);
    P.drawRect(Box);
    P.drawText(Item.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               Pie ? FGruplar[S].Etiket : FSeriler[S].Title);
  }
  // Title and legend are already drawn at this point, so a chart without groups or without room
  // still shows them. The divisions below rely on a plot with an area.
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0 || FGruplar.isEmpty())
    return;
  if (GrafikTuru == 5) {
    PaintPie(P, L);
    return;
  }
  const bool Across = GrafikTuru == 2 || GrafikTuru == 8;
  const QPoint D = DepthOffset();
  // Taken from the zoomed range, so zooming in refines the scale: 0 to 40 has steps of 10, and 10
  // to 30 has steps of 5.
  const double Step = ScaleStep(L.Max - L.Min);
  // Value → position along the value axis.
  auto VOf = [&](double V) {
    return Across ? int(std::lround(L.Plot.left() + (V - L.Min) / (L.Max - L.Min) * L.Plot.width()))
                  : int(std::lround(L.Plot.bottom() - (V - L.Min) / (L.Max - L.Min) * L.Plot.height()));
  };
  // A zoomed chart draws only inside its plot (with the depth of a 3D view).
  const QRect Inside = L.Plot.adjusted(0, -D.y(), D.x() + 1, 1);

  // 1. The left wall of a 3D view (shaded from left to right), the value scale and its lines.
  if (!D.isNull()) {
    QLinearGradient Wall(L.Plot.left(), 0, L.Plot.left() + D.x(), 0);
    Wall.setColorAt(0, ColorToQColor(16119285));
    Wall.setColorAt(1, ColorToQColor(11447982));
    P.setPen(QColor(160, 160, 160));
    P.setBrush(Wall);
    P.drawPolygon(QPolygon({L.Plot.topLeft(), L.Plot.topLeft() + QPoint(D.x(), -D.y()),
                            L.Plot.bottomLeft() + QPoint(D.x(), -D.y()), L.Plot.bottomLeft()}));
    P.setBrush(Qt::NoBrush);
  }
  // The small tolerances keep the first and last lines when rounding puts a step just outside the
  // range.
  for (double V = std::ceil(L.Min / Step - 1e-9) * Step; V <= L.Max + Step / 1e6; V += Step) {
    const int At = VOf(V);
    // Adding steps can leave a tiny remainder where 0 is meant; anything below a millionth of a
    // step is printed as 0.
    const QString T = FormatFloat(DegerFormati, std::abs(V) < Step / 1e6 ? 0 : V);
    // Turning the axes off removes the lines of the scale, but its numbers are drawn all the same.
    // For upright values the lines lie on the back wall, hence the shift by the depth.
    if (AxesVisible) {
      P.setPen(QColor(225, 225, 225));
      if (Across)
        P.drawLine(At, L.Plot.top(), At, L.Plot.bottom());
      else
        P.drawLine(L.Plot.left() + D.x(), At - D.y(), L.Plot.right() + D.x(), At - D.y());
    }
    P.setPen(Qt::black);
    if (Across)
      P.drawText(QRect(At - 40, L.Plot.bottom() + 4, 80, FM.height()), Qt::AlignHCenter | Qt::AlignTop, T);
    else
      P.drawText(QRect(0, At - FM.height() / 2, L.Plot.left() - 6, FM.height()), Qt::AlignRight | Qt::AlignVCenter, T);
  }

  // 2. The group labels: at the left of horizontal bars, else upright below the plot.
  P.setPen(Qt::black);
  for (int G = 0; G < FGruplar.size(); ++G) {
    const QString &T = FGruplar[G].Etiket;
    const double From = L.GroupX0 + G * L.GroupW;
    if (Across) {
      // With zoom or pan a group can lie outside the plot; its label is dropped once its middle
      // leaves, as the labels are not clipped.
      if (From + L.GroupW / 2 < L.Plot.top() || From + L.GroupW / 2 > L.Plot.bottom())
        continue;
      P.drawText(QRect(0, int(From), L.Plot.left() - 6, int(L.GroupW)), Qt::AlignRight | Qt::AlignVCenter,
                 FM.elidedText(T, Qt::ElideRight, L.Plot.left() - 8));
      continue;
    }
    const double Mid = From + L.GroupW / 2;
    if (Mid < L.Plot.left() || Mid > L.Plot.right())
      continue;
    // The room left below the plot becomes the greatest length of an upright label; longer text
    // ends in an ellipsis.
    const int Room = height() - L.Plot.bottom() - 8;
    P.save();
    // After the turn by -90 degrees the text reads upwards and its x axis points up. The rectangle
    // ends at 0 and the text is aligned right, so each label finishes just below the plot whatever
    // its length.
    P.translate(Mid + FM.ascent() / 2.0 - 1, L.Plot.bottom() + 4);
    P.rotate(-90);
    P.drawText(QRect(-Room, 0, Room, FM.height()), Qt::AlignRight | Qt::AlignTop, FM.elidedText(T, Qt::ElideRight, Room));
    P.restore();
  }

  // 3. The series.
  if (FZoom != 1 || !FPan.isNull())
    P.setClipRect(Inside);
  // The indices of the shown series in drawing order. The position K in this list is the same
  // place that DkGrafikShownPlace gives, so bars, depth and hit test agree.
  QList<int> Shown;
  for (int S = 0; S < FSeriler.size(); ++S)
    if (FSeriler[S].Visible)
      Shown << S;
  const QFontMetrics MFM(MarksFont);
  auto Mark = [&](const QPoint &AAt, int ASeri, int AGrup) {
    if (!MarksVisible)
      return;
    const QString T = MarkText(ASeri, AGrup);
    // The box is centred over the point and ends 2 pixels above it; the 6 and 2 added to the text
    // size are its padding.
    MarkCiz(P, QRect(AAt.x() - MFM.horizontalAdvance(T) / 2 - 3, AAt.y() - MFM.height() - 4,
                     MFM.horizontalAdvance(T) + 6, MFM.height() + 2),
            T);
  };
  // Later series are painted over earlier ones, which is why ItemAt searches from the last series
  // back.
  for (int K = 0; K < Shown.size(); ++K) {
    const int S = Shown[K];
    const QColor C = ColorToQColor(FSeriler[S].Color);
    QList<QPoint> Points;
    for (int G = 0; G < FGruplar.size(); ++G) {
      const double V = FGruplar[G].Degerler.value(S);
      // Bars are finished inside this loop and add nothing to Points, so the drawing further down
      // is skipped for them. Of the bar kinds, the vertical one alone gets marks.
      if (GrafikTuru == 1 || Across) {
        const QRect R = ItemRect(G, S);
        if (!R.isEmpty())
          DkGrafikBox(P, R, PointColor(S, G), D);
        if (GrafikTuru == 1)
          Mark(QPoint(R.center().x(), VOf(V)), S, G);
        continue;
      }
      Points << QPoint(int(L.GroupX0 + (G + 0.5) * L.GroupW), VOf(V));
    }
    if (Points.isEmpty())
      continue;
    // Must stay equal to the shift in ItemRect, where the reason and an example stand.
    const QPoint Back(D.x() * (Shown.size() - K) / std::max<qsizetype>(Shown.size(), 1),
                      -D.y() * (Shown.size() - K) / std::max<qsizetype>(Shown.size(), 1));
    if (GrafikTuru == 3) {
      // The outline goes down to the zero line at the first and the last point, so the filled area
      // lies between the values and 0, also for negative values.
      QPolygon Area;
      Area << QPoint(Points.first().x(), VOf(0)) + Back;
      for (const QPoint &Pt : Points)
        Area << Pt + Back;
      Area << QPoint(Points.last().x(), VOf(0)) + Back;
      P.setPen(C.darker(140));
      P.setBrush(C);
      P.drawPolygon(Area);
      P.setBrush(Qt::NoBrush);
    } else if (GrafikTuru == 0 || GrafikTuru == 6) {
      // The fast line is one pixel thick and gets no squares on its points further down; the
      // ordinary line has both the thicker pen and the squares.
      P.setPen(QPen(C, GrafikTuru == 6 ? 1 : 2));
      for (int I = 1; I < Points.size(); ++I)
        P.drawLine(Points[I - 1] + Back, Points[I] + Back);
    } else if (GrafikTuru == 7) {
      // An arrow from the foot of each group to its value.
      for (int G = 0; G < Points.size(); ++G) {
        const QPoint &Pt = Points[G];
        const QColor PC = PointColor(S, G);
        P.setPen(QPen(PC, 2));
        P.setBrush(PC);
        const QPoint From(Pt.x(), VOf(0));
        P.drawLine(From + Back, Pt + Back);
        // The head's base lies 9 pixels from the tip on the side of the foot: below the tip for
        // values above 0, above it for negative ones.
        const int Dir = Pt.y() <= From.y() ? 1 : -1;
        P.drawPolygon(QPolygon({Pt + Back, Pt + Back + QPoint(-5, 9 * Dir), Pt + Back + QPoint(5, 9 * Dir)}));
      }
      P.setBrush(Qt::NoBrush);
    }
    if (GrafikTuru == 0 || GrafikTuru == 4 || GrafikTuru == 3) {
      for (int G = 0; G < Points.size(); ++G) {
        const QColor PC = PointColor(S, G);
        // An area shows squares just where a point differs from the series colour, through a
        // colour set by hand or CokRenkli; the others would vanish in the area anyway.
        if (GrafikTuru == 3 && PC == C)
          continue;
        P.setPen(PC.darker(150));
        P.setBrush(PC);
        P.drawRect(QRect(Points[G] + Back - QPoint(4, 4), QSize(8, 8)));
      }
      P.setBrush(Qt::NoBrush);
    }
    // The marks follow the series' own lines and squares so these do not cover them. A later
    // series can still paint over them.
    for (int G = 0; G < Points.size(); ++G)
      Mark(Points[G] + Back, S, G);
  }
  // The clipping must end before the drag rectangle, which may reach beyond the plot.
  P.setClipping(false);

  // 4. The zoom rectangle of a drag.
  if (FDragging && QRect(FDragStart, FDragNow).normalized().width() > 3) {
    P.setPen(QPen(ColorToQColor(16749867), 2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(ZoomRect());
  }

  // 5. The axes.
  if (AxesVisible) {
    // Drawn last so the series do not hide them. The group axis lies at value 0, not at the plot's
    // edge, so negative values appear on its other side.
    P.setPen(Qt::black);
    P.drawLine(L.Plot.left(), L.Plot.top(), L.Plot.left(), L.Plot.bottom());
    if (Across)
      P.drawLine(VOf(0), L.Plot.top(), VOf(0), L.Plot.bottom());
    else
      P.drawLine(L.Plot.left(), VOf(0), L.Plot.right(), VOf(0));
  }
}

// ---------------------------------------------------------------------------------------
// The form.

TDkGrafikF::TDkGrafikF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkGrafikF"));
  SetCaption(QStringLiteral("Grafik Gösterim"));
  // The window has its system menu and the maximise button.
  SetBorderIcons(biSystemMenu | biMaximize);
  resize(900, 620);

  // The header: the title and the tool buttons.
  LblBaslik = new TLabel(this);
  LblBaslik->SetName(QStringLiteral("LblBaslik"));
  LblBaslik->SetParent(this);
  LblBaslik->SetAlign(alTop);
  LblBaslik->SetHeight(30);
  LblBaslik->setAlignment(Qt::AlignCenter);
  QFont F = LblBaslik->font();
  F.setBold(true);
  F.setPointSize(F.pointSize() + 3);
  LblBaslik->setFont(F);
  LblBaslik->SetCaption(QStringLiteral("Grafik Gösterim"));

  // The grid reads this table through GrfSource; GrafikAyarla defines its fields and fills it anew
  // for each set of data.
  GrfTable = new TADMemTable(this);
  GrfTable->SetName(QStringLiteral("GrfTable"));
  GrfSource = new TDataSource(this);
  GrfSource->SetName(QStringLiteral("GrfSource"));
  GrfSource->SetDataSet(GrfTable);

  auto Bar = [&](const char *AName) {
    TPanel *P = new TPanel(this);
    P->SetName(QString::fromLatin1(AName));
    P->SetParent(this);
    P->SetAlign(alTop);
    P->SetHeight(30);
    return P;
  };
  TPanel *Tools = Bar("PanelArac");
  // X and Into are shared by reference with the Tool helper: each button takes 100 pixels of X.
  // Both are reset below before the buttons of the second bar are made.
  int X = 4;
  TPanel *Into = Tools;
  // Makes a button and, if a key is given, a window-wide shortcut for the same action. The click
  // function is copied into both handlers because they outlive the constructor.
  auto Tool = [&](const char *AName, const QString &ACaption, const QString &AKey, std::function<void()> AOnClick) {
    TSpeedButton *B = new TSpeedButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(Into);
    B->SetCaption(ACaption);
    B->setGeometry(X, 3, 96, 24);
    X += 100;
    B->OnClick = [AOnClick](TObject *) { AOnClick(); };
    if (!AKey.isEmpty()) {
      QAction *A = new QAction(this);
      A->setObjectName(QStringLiteral("Key") + QString::fromLatin1(AName));
      A->setShortcut(QKeySequence(AKey));
      A->setShortcutContext(Qt::WindowShortcut);
      connect(A, &QAction::triggered, this, [B, AOnClick] {
        // The shortcut is a separate action that knows nothing of the button's state. This check
        // is what makes disabling a button also switch off its key, which ParentKontrolAyarla
        // relies on for Esc.
        if (B->isEnabled())
          AOnClick();
      });
      addAction(A);
    }
    return B;
  };
  BtnKaydet = Tool("BtnKaydet", QStringLiteral("Kaydet"), QStringLiteral("F6"), [this] {
    const QString Name = SaveFileName(this, QStringLiteral("Kaydet"), QString(), QStringLiteral("Bitmap (*.BMP)"));
    if (!Name.isEmpty())
      ResimKaydet(Name);
  });
  BtnTamEkran = Tool("BtnTamEkran", QStringLiteral("Tam Ekran"), QStringLiteral("F5"), [this] { TamEkran(); });
  BtnYazdir = Tool("BtnYazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] { BtnYazdir->showMenu(); });
  {
    QMenu *Menu = new QMenu(BtnYazdir);
    YatayYazdir = Menu->addAction(QStringLiteral("Yatay Yazdır"));
    DikeyYazdir = Menu->addAction(QStringLiteral("Dikey Yazdır"));
    // Yazdir answers with an error text, and an empty one means there is nothing to report. The
    // helper is copied into both menu handlers.
    auto Print = [this](bool AYatay) {
      const QString Hata = Yazdir(AYatay);
      if (!Hata.isEmpty())
        ShowMessage(Hata);
    };
    connect(YatayYazdir, &QAction::triggered, this, [Print] { Print(true); });
    connect(DikeyYazdir, &QAction::triggered, this, [Print] { Print(false); });
    BtnYazdir->setMenu(Menu);
    BtnYazdir->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // Used by a button on each of the two bars. PanelSecenekler is read at the click, so it may be
  // created after this line.
  auto SecenekGoster = [this] { PanelSecenekler->SetVisible(!PanelSecenekler->Visible()); };
  BtnSecenekler = Tool("BtnSecenekler", QStringLiteral("Seçenekler"), QString(), SecenekGoster);
  BtnKapat = Tool("BtnKapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  // The header panel of the embedded form: the page buttons, the options and "Varsayılan".
  PanelUst = Bar("PanelUst");
  Into = PanelUst;
  X = 4;
  BtnGrafik = Tool("BtnGrafik", QStringLiteral("Grafik"), QString(), [this] { PageGrafik->SetActivePage(TabGrafik); });
  BtnGrafikVerisi = Tool("BtnGrafikVerisi", QStringLiteral("Grafik Verisi"), QString(),
                         [this] { PageGrafik->SetActivePage(TabGrafikVerisi); });
  BtnSecenekler2 = Tool("BtnSecenekler2", QStringLiteral("Seçenekler"), QString(), SecenekGoster);
  BtnVarsayilan = Tool("BtnVarsayilan", QStringLiteral("Varsayılan"), QString(), [this] { VarsayilanAyar(); });
  // Stays hidden in a stand-alone window; ParentKontrolAyarla shows it when the form is embedded.
  PanelUst->SetVisible(false);

  // The options (hidden until "Seçenekler"): the options page and the series list.
  TPanel *Options = new TPanel(this);
  Options->SetName(QStringLiteral("PanelSecenekler"));
  Options->SetParent(this);
  Options->SetAlign(alRight);
  Options->SetWidth(230);
  PanelSecenekler = Options;
  PageSecenekler = new TPageControl(this);
  PageSecenekler->SetName(QStringLiteral("PageSecenekler"));
  PageSecenekler->SetParent(Options);
  PageSecenekler->SetAlign(alClient);
  auto Sheet = [&](TPageControl *APages, const char *AName, const QString &ACaption) {
    TTabSheet *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACaption);
    T->SetPageControl(APages);
    return T;
  };
  TabSecenekler = Sheet(PageSecenekler, "TabSecenekler", QStringLiteral("Seçenekler"));
  TabGrafikAlanlari = Sheet(PageSecenekler, "TabGrafikAlanlari", QStringLiteral("Grafik Alanları"));
  auto *Form = new QFormLayout;
  auto *Box = new QVBoxLayout(TabSecenekler);
  Box->addLayout(Form);
  CmbGrafikTuru = new TComboBox(this);
  CmbGrafikTuru->SetName(QStringLiteral("CmbGrafikTuru"));
  CmbGrafikTuru->SetStyle(csDropDownList);
  // The position in this list is the chart's GrafikTuru, and the drawing code compares with these
  // numbers: 1 is the vertical bar, 2 and 8 run across, 5 is the pie. New kinds belong at the end.
  for (const char *K : {"Çizgi", "Dikey Bar", "Yatay Bar", "Alan", "Nokta", "Pasta", "Hızlı Çizgi", "Ok", "Gantt"})
    CmbGrafikTuru->Items().Add(QString::fromUtf8(K));
  CmbGrafikTuru->SetItemIndex(1);
  // Another kind builds the series anew.
  CmbGrafikTuru->OnChange = [this](TObject *) {
    // The order matters: the rebuilt series reach the chart first, then the options are applied.
    // The rebuild starts from the kept originals, so colours set by hand are lost.
    SerileriKur();
    ChartAyarYukle();
  };
  Form->addRow(QStringLiteral("Grafik Türü"), CmbGrafikTuru);
  // The starting state is set before the handler is attached, so creating a check box does not
  // trigger a reload of the options.
  auto Check = [&](const char *AName, const QString &ACaption, bool AOn) {
    TCheckBox *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetCaption(ACaption);
    C->SetChecked(AOn);
    C->OnClick = [this](TObject *) { ChartAyarYukle(); };
    Box->addWidget(C);
    return C;
  };
  Chk3Boyut = Check("Chk3Boyut", QStringLiteral("3 Boyutlu görünüm  "), true);
  CmbKonum = new TComboBox(this);
  CmbKonum->SetName(QStringLiteral("CmbKonum"));
  CmbKonum->SetStyle(csDropDownList);
  // The positions are the values of LegendKonum that Layout tests: 0 above, 1 below, 2 right, 3
  // left.
  for (const char *K : {"Üstte", "Altta", "Sağda", "Solda"})
    CmbKonum->Items().Add(QString::fromUtf8(K));
  CmbKonum->SetItemIndex(2);
  CmbKonum->OnChange = [this](TObject *) { ChartAyarYukle(); };
  Form->addRow(QStringLiteral("Konumu"), CmbKonum);
  // Range and value are set before the signal is connected, so the set-up itself does not reach
  // ChartAyarYukle.
  auto Scroll = [&](int AMin, int AMax, int AValue) {
    QScrollBar *B = new QScrollBar(Qt::Horizontal);
    B->setRange(AMin, AMax);
    B->setValue(AValue);
    connect(B, &QScrollBar::valueChanged, this, [this] { ChartAyarYukle(); });
    Box->addWidget(B);
    return B;
  };
  ScrollDerinlik = Scroll(1, 100, 15);
  ScrollDerinlik->setObjectName(QStringLiteral("ScrollDerinlik"));
  // The limits are those to which the chart clamps its rotation and elevation; 360 is the starting
  // position.
  ScrollAci = Scroll(270, 360, 360);
  ScrollAci->setObjectName(QStringLiteral("ScrollAci"));
  ChkLegend = Check("ChkLegend", QStringLiteral("& Dağılım Tablosunu Göster"), true);
  ChkGosterge = Check("ChkGosterge", QStringLiteral("Gösterge"), false);
  ChkCizgiGizle = Check("ChkCizgiGizle", QStringLiteral("Çizgileri Gizle"), false);
  ChkSeffaf = Check("ChkSeffaf", QStringLiteral("Şeffaf"), false);
  ChkCokRenkli = Check("ChkCokRenkli", QStringLiteral("Çok Renkli"), false);
  CmbBicim = new TComboBox(this);
  CmbBicim->SetName(QStringLiteral("CmbBicim"));
  CmbBicim->SetStyle(csDropDownList);
  // The order is that of the cases in MarkText, which receives the position as MarkStyle.
  for (const char *K : {"Değer", "Yüzdelik", "Etiket", "Etiket ve Yüzdelik", "Etiket ve Değer", "Aralık", "Toplam %",
                        "Etiket ve Toplam %", "X Koor. Değeri"})
    CmbBicim->Items().Add(QString::fromUtf8(K));
  CmbBicim->SetItemIndex(2);
  CmbBicim->OnChange = [this](TObject *) { ChartAyarYukle(); };
  Form->addRow(QStringLiteral("Biçim"), CmbBicim);
  // The marks' box colour (white at the start) and font; the colour dialog also serves
  // the double click on a point.
  ColorDialog1 = new QColorDialog(this);
  ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
  ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
  FontDialog1 = new QFontDialog(this);
  FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
  FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
  FYaziTipi = font();
  // AExecute opens a dialog and tells whether a choice was made; on a cancel the chart is left
  // untouched.
  auto Dialog = [&](const char *AName, const QString &ACaption, std::function<bool()> AExecute) {
    TButton *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetCaption(ACaption);
    B->OnClick = [this, AExecute](TObject *) {
      if (AExecute())
        ChartAyarYukle();
    };
    Box->addWidget(B);
    return B;
  };
  BtnZeminRengi = Dialog("BtnZeminRengi", QStringLiteral("Zemin Rengi"), [this] { return RenkSec(); });
  BtnYaziTipi = Dialog("BtnYaziTipi", QStringLiteral("Yazı Tipi"), [this] {
    FontDialog1->setCurrentFont(FYaziTipi);
    if (FontDialog1->exec() != QDialog::Accepted)
      return false;
    FYaziTipi = FontDialog1->selectedFont();
    return true;
  });
  Box->addStretch(1);
  // The keyboard walks the options as they stand, the scroll bars included (arrow keys).
  // The right arrow moves them right (a scroll bar's controls are inverted otherwise).
  for (QScrollBar *B : {ScrollDerinlik, ScrollAci}) {
    B->setFocusPolicy(Qt::StrongFocus);
    B->setInvertedControls(false);
  }
  {
    // The combo boxes sit in the form layout above everything else although some were created
    // later than the check boxes, so the creation order would not match what is on the screen.
    QWidget *Order[] = {CmbGrafikTuru, CmbKonum,      CmbBicim,  Chk3Boyut,    ScrollDerinlik, ScrollAci,  ChkLegend,
                        ChkGosterge,   ChkCizgiGizle, ChkSeffaf, ChkCokRenkli, BtnZeminRengi,  BtnYaziTipi};
    for (size_t I = 1; I < std::size(Order); ++I)
      setTabOrder(Order[I - 1], Order[I]);
  }
  SeriListe = new TDkCheckListBox(this);
  SeriListe->SetName(QStringLiteral("SeriListe"));
  SeriListe->OnClickCheck = [this](TObject *) {
    // Entries of the list and series of the chart share their index; each click passes on the
    // state of all entries, not just the changed one.
    for (int I = 0; I < SeriListe->Items().Count(); ++I)
      Chart->SetSeriesVisible(I, SeriListe->Checked(I));
  };
  auto *Alanlar = new QVBoxLayout(TabGrafikAlanlari);
  Alanlar->addWidget(SeriListe);
  Options->SetVisible(false);

  // The pages: the chart on its panel, and the grid of its values.
  PageGrafik = new TPageControl(this);
  PageGrafik->SetName(QStringLiteral("PageGrafik"));
  PageGrafik->SetParent(this);
  PageGrafik->SetAlign(alClient);
  TabGrafik = Sheet(PageGrafik, "TabGrafik", QStringLiteral("Grafik"));
  TabGrafikVerisi = Sheet(PageGrafik, "TabGrafikVerisi", QStringLiteral("Grafik Verisi"));
  PanelGrafik = new TPanel(this);
  PanelGrafik->SetName(QStringLiteral("PanelGrafik"));
  PanelGrafik->SetParent(TabGrafik);
  PanelGrafik->SetAlign(alClient);
  Chart = new TDkGrafikChart(this);
  Chart->SetName(QStringLiteral("Chart"));
  Chart->SetParent(PanelGrafik);
  Chart->SetAlign(alClient);
  // Lets the form see wheel events before the chart does and replace the chart's small steps by
  // its own.
  Chart->installEventFilter(this);
  Grid = new TDKRXDBGrid(this);
  Grid->SetName(QStringLiteral("Grid"));
  Grid->SetDefaultPopupMenu(false);
  if (gDkGenelCmp)
    Grid->SetDkGenel1(gDkGenelCmp);
  Grid->SetParent(TabGrafikVerisi);
  Grid->SetAlign(alClient);
  Grid->SetReadOnly(true);
  Grid->SetDataSource(GrfSource);
  PageGrafik->SetActivePage(TabGrafik);
  PageSecenekler->SetActivePage(TabSecenekler);

  Balloon = new TBalloonHint(this);
  Balloon->SetName(QStringLiteral("Balloon"));
  Balloon->SetHideAfter(5000);
  // Remembers the point for a later colour change and shows its value in a hint. The indices come
  // from ItemAt, so they fit the chart's present lists.
  Chart->OnSeriesClick = [this](int ASeri, int AGrup, const QPoint &APoint) {
    SelectedSeries = ASeri;
    ValueIndex = AGrup;
    Balloon->SetTitle(Chart->Seriler()[ASeri].Title);
    Balloon->SetDescription(Chart->Gruplar()[AGrup].Etiket + QStringLiteral(" = ") +
                            FloatToStr(Chart->Gruplar()[AGrup].Degerler.value(ASeri)));
    Balloon->ShowHint(Chart->mapToGlobal(APoint));
  };
  Chart->OnChartDblClick = [this](const QPoint &) { NoktaRengi(); };
  // Returns to the full view and restores the original colours, as SerileriKur starts again from
  // the kept series. The check marks in the series list are carried over once the form is shown or
  // embedded.
  Chart->OnRightButton = [this] {
    Chart->UndoZoom();
    SerileriKur();
    ChartAyarYukle();
  };
  ChartAyarYukle();
}

bool TDkGrafikF::eventFilter(QObject *AObject, QEvent *AEvent) {
  // The wheel over the chart on its page: the form zooms in larger steps than the chart.
  if (AObject == Chart && AEvent->type() == QEvent::Wheel && !FTamEkran && PageGrafik->ActivePage() == TabGrafik) {
    const int Delta = static_cast<QWheelEvent *>(AEvent)->angleDelta().y();
    if (Delta != 0) {
      Chart->ZoomPercent(Delta > 0 ? 120 : 80);
      // Marking the event as handled keeps it from the chart; otherwise its own wheelEvent would
      // zoom a second time.
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}

// Compares without regard to case and gives nullptr when there is no match. SerileriKur appends
// entries on every rebuild, so the search runs from the end to find the latest one. The pointer is
// into the list and must not be kept across a rebuild.
const TDkGrafikF::TFieldSeries *TDkGrafikF::FindFieldSeries(const QString &AFieldName) const {
  for (qsizetype I = FieldSeriesList.size() - 1; I >= 0; --I)
    if (FieldSeriesList[I].FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
      return &FieldSeriesList[I];
  return nullptr;
}

void TDkGrafikF::CloseEvent() {
  // The focus on the page shown, the options kept.
  if (PageGrafik->ActivePage() == TabGrafikVerisi)
    Grid->setFocus();
  else
    Chart->setFocus();
  AyarlariKaydet();
}

// Saves before the base class handles the close, while the controls still hold the options.
void TDkGrafikF::closeEvent(QCloseEvent *AEvent) {
  CloseEvent();
  TForm::closeEvent(AEvent);
}

// FRenk is one shared colour: it is both the background of the marks and the colour NoktaRengi
// gives to a point or series. It changes only when the dialog is accepted.
bool TDkGrafikF::RenkSec() {
  ColorDialog1->setCurrentColor(FRenk);
  if (ColorDialog1->exec() != QDialog::Accepted)
    return false;
  FRenk = ColorDialog1->selectedColor();
  return true;
}

// Works on the point last reported by OnSeriesClick; without one, or when the series no longer
// exists, nothing happens and no dialog opens.
void TDkGrafikF::NoktaRengi() {
  if (SelectedSeries < 0 || SelectedSeries >= Chart->Seriler().size())
    return;
  if (!RenkSec())
    return;
  const TColor C = QColorToColor(FRenk);
  int Active = 0;
  for (const TSeri &S : Chart->Seriler())
    Active += S.Visible ? 1 : 0;
  // One series: the clicked point takes the colour; more: the whole series.
  if (Active < 2)
    Chart->SetPointColor(SelectedSeries, ValueIndex, C);
  else
    Chart->SetSeriesColor(SelectedSeries, C);
}

// Ticks and shows the series with this title right away but does not untick the others; their
// restriction to the default comes with the next SerileriKur. Setting the same value again does
// nothing.
void TDkGrafikF::SetDefaultSeries(const QString &AValue) {
  if (AValue == FDefaultSeries)
    return;
  FDefaultSeries = AValue;
  for (int I = 0; I < SeriListe->Items().Count(); ++I)
    if (SeriListe->Items()[I] == AValue) {
      SeriListe->SetChecked(I, true);
      Chart->SetSeriesVisible(I, true);
    }
}

void TDkGrafikF::ChartAyarYukle() {
  // Option handlers are attached before the constructor creates the chart, so a change during the
  // set-up can arrive here too early and is dropped. The constructor calls this once more at its
  // end.
  if (!Chart)
    return;
  // A combo box without a selection answers -1, which becomes the first kind; position and mark
  // style are treated likewise.
  Chart->GrafikTuru = std::max(0, CmbGrafikTuru->ItemIndex());
  Chart->Boyut3 = Chk3Boyut->Checked();
  // Depth and angle have no effect in a flat view, so both bars are disabled there, and the angle
  // last used stays in the chart.
  ScrollDerinlik->setEnabled(Chart->Boyut3);
  ScrollAci->setEnabled(Chart->Boyut3);
  Chart->Derinlik = ScrollDerinlik->value();
  // The second bar: the elevation of a pie, else the rotation.
  if (ScrollAci->isEnabled()) {
    // One bar feeds two fields, and the one not in use keeps its value. Changing from a pie to
    // bars hands the bar's present position to the rotation.
    if (Chart->GrafikTuru == 5)
      Chart->Elevation = ScrollAci->value();
    else
      Chart->Rotation = ScrollAci->value();
  }
  Chart->LegendVisible = ChkLegend->Checked();
  Chart->LegendKonum = std::max(0, CmbKonum->ItemIndex());
  Chart->MarksVisible = ChkGosterge->Checked();
  Chart->AxesVisible = !ChkCizgiGizle->Checked();
  Chart->MarksTransparent = ChkSeffaf->Checked();
  Chart->CokRenkli = ChkCokRenkli->Checked();
  Chart->MarkStyle = std::max(0, CmbBicim->ItemIndex());
  Chart->MarksColor = QColorToColor(FRenk);
  Chart->MarksFont = FYaziTipi;
  Chart->update();
}

// Saves the chart as it looks on the screen, with its present size, zoom and marks. The extension
// is appended to whatever name is passed in; false means the file could not be written.
bool TDkGrafikF::ResimKaydet(const QString &AFileName) {
  return Chart->grab().save(AFileName + QStringLiteral(".BMP"), "BMP");
}

// Fits the picture into the page with a margin of 10 mm on each side, keeps its proportions and
// centres it. For 900 by 600 on a page of 210 by 297 mm at 10 pixels per mm the room is 1900 by
// 2770, so the picture becomes 1900 by 1267 at 100, 852. A picture or page without room gives an
// empty rectangle.
QRectF TDkGrafikF::SayfaYeri(const QSize &APicture, const QSizeF &APageMm, double APxPerMm) {
  const QSizeF Room((APageMm.width() - 20) * APxPerMm, (APageMm.height() - 20) * APxPerMm);
  if (APicture.isEmpty() || Room.width() <= 0 || Room.height() <= 0)
    return QRectF();
  const QSizeF Size = QSizeF(APicture).scaled(Room, Qt::KeepAspectRatio);
  return QRectF(QPointF((APageMm.width() * APxPerMm - Size.width()) / 2, (APageMm.height() * APxPerMm - Size.height()) / 2),
                Size);
}

// Prints the chart on one page, landscape when AYatay is true. The result is an error text for the
// user; if the printing module is not there, its own explanation is returned.
QString TDkGrafikF::Yazdir(bool AYatay) {
  IDkQtModul *M = DkQtModul();
  if (!M)
    return DkQtModulHatasi();
  // The picture is taken once before printing starts. The drawing function refers to it and to
  // Page by reference, so it must not be called after this method has returned.
  const QPixmap Picture = Chart->grab();
  const QSizeF Page = AYatay ? QSizeF(297, 210) : QSizeF(210, 297);
  return M->PrintPages(
      QString(), 1, 1, [Page](int) { return Page; },
      [&](QPainter *P, int, double APxPerMm) { P->drawPixmap(SayfaYeri(Picture.size(), Page, APxPerMm), Picture, QRectF(Picture.rect())); });
}

void TDkGrafikF::TamEkran() {
  if (FTamEkran)
    return;
  // The chart moves into a borderless maximised window until Esc, then back.
  FTamEkran = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
  // The window deletes itself on closing, together with any child it still has. That is why the
  // handler below takes the chart out before it calls close.
  FTamEkran->setAttribute(Qt::WA_DeleteOnClose);
  auto *L = new QVBoxLayout(FTamEkran);
  L->setContentsMargins(0, 0, 0, 0);
  L->addWidget(Chart);
  QAction *Esc = new QAction(FTamEkran);
  Esc->setShortcut(QKeySequence(Qt::Key_Escape));
  FTamEkran->addAction(Esc);
  connect(Esc, &QAction::triggered, FTamEkran, [this] {
    Chart->SetParent(PanelGrafik);
    Chart->SetAlign(alClient);
    Chart->show();
    FTamEkran->close();
    // A null pointer marks the normal view again: TamEkran can open a new window, and eventFilter
    // goes back to the larger wheel steps.
    FTamEkran = nullptr;
  });
  FTamEkran->showMaximized();
}

void TDkGrafikF::SerileriKur() {
  // The series list: one entry per series, checked by DefaultSeries (all without it) and,
  // once the form is on the screen or embedded, only when it was checked before.
  const bool Sonra = isVisible() || FParentKontrol;
  // The check marks must be read before the list is cleared. They are kept by position, not by
  // title.
  QList<bool> Onceki;
  for (int I = 0; I < SeriListe->Items().Count(); ++I)
    Onceki << SeriListe->Checked(I);
  SeriListe->Items().Clear();
  SeriListe->Values().Clear();
  // A copy is changed and handed on, so FSeriler keeps the colours and titles as delivered for the
  // next rebuild.
  QList<TSeri> Seriler = FSeriler;
  for (int I = 0; I < Seriler.size(); ++I) {
    SeriListe->Items().Add(Seriler[I].Title);
    SeriListe->Values().Add(QString::number(I));
    // Before the form is shown, the default series alone decides. Afterwards a series must also
    // have been ticked at the same position, so one the user switched off stays off; a position
    // that did not exist before counts as not ticked.
    const bool On = (FDefaultSeries.isEmpty() || FDefaultSeries == Seriler[I].Title) && (!Sonra || Onceki.value(I));
    SeriListe->SetChecked(I, On);
    Seriler[I].Visible = On;
    FieldSeriesList.append({Seriler[I].FieldName, I});
  }
  Chart->SetData(Seriler, FGruplar);
}

// An embedded form may be destroyed without a close event, so its options are saved here too.
TDkGrafikF::~TDkGrafikF() {
  if (FParentKontrol)
    AyarlariKaydet();
  // Set by VarsayilanAyar. AyarlariKaydet refuses to write while it is set, so the file is not
  // created again and the next opening starts from the defaults.
  if (!Trim(SilinecekDosyaAyar).isEmpty())
    QFile::remove(SilinecekDosyaAyar);
  if (FTamEkran) {
    // The chart is the form's: back before its full-screen window goes.
    Chart->SetParent(PanelGrafik);
    delete FTamEkran;
  }
}

namespace {
const QString DkGrafikAyar = QStringLiteral("Grafik");
}

// Turns the form into a child of the given control, with its own options file. Without a parent
// control nothing changes. The flag set first makes SerileriKur keep the user's check marks and
// the destructor save the options.
void TDkGrafikF::ParentKontrolAyarla(QWidget *AParentControl, TDkGenelCmp *ADkGenel) {
  if (!AParentControl)
    return;
  FParentKontrol = true;
  // 1. The file: the parent control's form class, its name and a non-zero tag.
  const TComponent *Control = dynamic_cast<const TComponent *>(AParentControl);
  const TComponent *Form = dynamic_cast<const TComponent *>(AParentControl->window());
  // A control named Panel1 with tag 3 in a window that is no TComponent gives TForm_Panel1_3. Two
  // controls with the same form class, name and tag share one file.
  QString Name = (Form ? Form->ClassName() : QStringLiteral("TForm")) + QLatin1Char('_') +
                 (Control ? Control->Name() : AParentControl->objectName());
  if (Control && Control->Tag() != 0)
    Name += QLatin1Char('_') + QString::number(Control->Tag());
  if (!ADkGenel)
    ADkGenel = gDkGenelCmp;
  if (!ADkGenel) {
    // Last resort when neither the caller nor the program supplies one. The form owns this object,
    // while one passed in or taken from gDkGenelCmp is just referred to and must outlive the form.
    FOwnGenel = std::make_unique<TDkGenelCmp>();
    ADkGenel = FOwnGenel.get();
  }
  FDkGenel = ADkGenel;
  // The pages are chosen by the header panel's buttons; no "Kapat" inside another form.
  TabGrafik->SetTabVisible(false);
  TabGrafikVerisi->SetTabVisible(false);
  PageGrafik->SetActivePage(TabGrafik);
  PanelUst->SetVisible(true);
  BtnKapat->SetVisible(false);
  // Hiding the button is not enough: its Esc shortcut tests whether it is enabled, and would
  // otherwise close the embedded form.
  BtnKapat->SetEnabled(false);
  FAyarDosyasi = ADkGenel->IniDizini() + Name + QStringLiteral(".ini");
  // 2. Into the parent, with the stored options.
  setParent(AParentControl, Qt::Widget);
  // Each read uses the control's present value as its default, so a missing file or key leaves the
  // option as the constructor set it. Section and key names must match those in AyarlariKaydet.
  TMemIniFile Ini(FAyarDosyasi);
  CmbGrafikTuru->SetItemIndex(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("GrafikTuru"), CmbGrafikTuru->ItemIndex()));
  Chk3Boyut->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Boyut3"), Chk3Boyut->Checked()));
  ScrollDerinlik->setValue(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Derinlik"), ScrollDerinlik->value()));
  ScrollAci->setValue(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Aci"), ScrollAci->value()));
  ChkLegend->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Legend"), ChkLegend->Checked()));
  CmbKonum->SetItemIndex(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Konum"), CmbKonum->ItemIndex()));
  ChkGosterge->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Gosterge"), ChkGosterge->Checked()));
  ChkCizgiGizle->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("CizgiGizle"), ChkCizgiGizle->Checked()));
  ChkSeffaf->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Seffaf"), ChkSeffaf->Checked()));
  CmbBicim->SetItemIndex(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Bicim"), CmbBicim->ItemIndex()));
  ChkCokRenkli->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("CokRenkli"), ChkCokRenkli->Checked()));
  FRenk = ColorToQColor(TColor(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Renk"), int(QColorToColor(FRenk)))));
  FYaziTipi.setFamily(Ini.ReadString(DkGrafikAyar, QStringLiteral("FontName"), FYaziTipi.family()));
  FYaziTipi.setPointSize(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("FontSize"), FYaziTipi.pointSize()));
  FYaziTipi.setBold(Ini.ReadBool(DkGrafikAyar, QStringLiteral("FontBold"), FYaziTipi.bold()));
  FYaziTipi.setItalic(Ini.ReadBool(DkGrafikAyar, QStringLiteral("FontItalic"), FYaziTipi.italic()));
  FYaziTipi.setUnderline(Ini.ReadBool(DkGrafikAyar, QStringLiteral("FontUnderline"), FYaziTipi.underline()));
  FYaziTipi.setStrikeOut(Ini.ReadBool(DkGrafikAyar, QStringLiteral("FontStrikeOut"), FYaziTipi.strikeOut()));
  ChartAyarYukle();
}

// Has an effect in an embedded form alone, since no other has an options file. Any answer but 6
// leaves everything as it is.
void TDkGrafikF::VarsayilanAyar() {
  if (!FParentKontrol || !FDkGenel)
    return;
  // No is the default button (256), the question icon (32).
  if (FDkGenel->MesajYESNO(FDkGenel->_(QStringLiteral("Varsayılan grafik ayarları yüklenecektir.")) +
                               QStringLiteral("\r\n") + FDkGenel->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                           256, 32) != 6)
    return;
  // The file is only marked here and removed by the destructor. The open form keeps its present
  // options, which is why the message asks to open it again.
  SilinecekDosyaAyar = FAyarDosyasi;
  FDkGenel->MesajBilgi(FDkGenel->_(QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız.")), 1);
}

// Does nothing without a file name, as in a stand-alone window, or once the file is marked for
// removal.
void TDkGrafikF::AyarlariKaydet() const {
  if (FAyarDosyasi.isEmpty() || !Trim(SilinecekDosyaAyar).isEmpty())
    return;
  // The destructor calls this as well, and an exception leaving a destructor would end the
  // program, so a failed write is swallowed here.
  try {
    TMemIniFile Ini(FAyarDosyasi);
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("GrafikTuru"), CmbGrafikTuru->ItemIndex());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("Boyut3"), Chk3Boyut->Checked());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("Derinlik"), ScrollDerinlik->value());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("Aci"), ScrollAci->value());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("Legend"), ChkLegend->Checked());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("Konum"), CmbKonum->ItemIndex());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("Gosterge"), ChkGosterge->Checked());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("CizgiGizle"), ChkCizgiGizle->Checked());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("Seffaf"), ChkSeffaf->Checked());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("Bicim"), CmbBicim->ItemIndex());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("CokRenkli"), ChkCokRenkli->Checked());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("Renk"), int(QColorToColor(FRenk)));
    Ini.WriteString(DkGrafikAyar, QStringLiteral("FontName"), FYaziTipi.family());
    Ini.WriteInteger(DkGrafikAyar, QStringLiteral("FontSize"), FYaziTipi.pointSize());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("FontBold"), FYaziTipi.bold());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("FontItalic"), FYaziTipi.italic());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("FontUnderline"), FYaziTipi.underline());
    Ini.WriteBool(DkGrafikAyar, QStringLiteral("FontStrikeOut"), FYaziTipi.strikeOut());
    // The values are collected in memory and reach the disk with this call; without it nothing
    // would be stored.
    Ini.UpdateFile();
  } catch (const Exception &) {
    // The options are not kept; the form goes all the same.
  }
}

// Entry point for the data: ASeriler describes the series, and each group in AGruplar holds its
// values in the same order. It can be called again with new data. An empty report name leaves the
// present titles alone.
void TDkGrafikF::GrafikAyarla(const QString &ARaporAdi, const QString &AGrupBaslik,
                              const QList<TSeri> &ASeriler, const QList<TGrfGrup> &AGruplar) {
  if (!ARaporAdi.isEmpty()) {
    SetCaption(ARaporAdi);
    LblBaslik->SetCaption(ARaporAdi);
    Chart->Title = ARaporAdi;
  }
  FSeriler = ASeriler;
  FGruplar = AGruplar;
  // A first list: every series checked.
  if (SeriListe->Items().Count() == 0)
    for (int I = 0; I < ASeriler.size(); ++I) {
      // SerileriKur takes over the earlier check marks when the form is visible or embedded. With
      // an empty list it would find none and hide every series, so the entries are ticked here
      // first.
      SeriListe->Items().Add(ASeriler[I].Title);
      SeriListe->SetChecked(I, true);
    }
  SerileriKur();
  ChartAyarYukle();

  // 1. The table: the group's label, then a value per series.
  GrfTable->Close();
  // The number of series can differ from the last call, so the fields are defined again on the
  // closed table before it is created.
  GrfTable->FieldDefs().Clear();
  GrfTable->FieldDefs().Add(QStringLiteral("GRUPLAMA"), ftWideString, 200);
  for (int I = 0; I < ASeriler.size(); ++I)
    GrfTable->FieldDefs().Add(QStringLiteral("DEGER%1").arg(I + 1), ftFloat);
  GrfTable->CreateDataSet();
  TField *Grup = GrfTable->FieldByName(QStringLiteral("GRUPLAMA"));
  Grup->SetDisplayLabel(AGrupBaslik);
  int Width = int(AGrupBaslik.size());
  for (const TGrfGrup &G : AGruplar)
    Width = std::max(Width, int(G.Etiket.size()));
  // Wide enough for the longest label or the heading, but between 10 and 40 characters so one long
  // label does not fill the grid.
  Grup->SetDisplayWidth(std::clamp(Width, 10, 40));
  for (int I = 0; I < ASeriler.size(); ++I) {
    // Field 0 is the group label, so the value of series 0 is in field 1, named DEGER1.
    TField *V = GrfTable->Fields()[I + 1];
    V->SetDisplayLabel(ASeriler[I].Title);
    V->DisplayFormat = DegerFormati;
    V->SetDisplayWidth(std::clamp(int(ASeriler[I].Title.size()), 12, 30));
  }
  // 2. The rows.
  GrfTable->DisableControls();
  for (const TGrfGrup &G : AGruplar) {
    // The cells follow the order of the field definitions. A group with fewer values than series
    // gets 0 in the remaining columns.
    QVariantList Row{G.Etiket};
    for (int I = 0; I < ASeriler.size(); ++I)
      Row << G.Degerler.value(I);
    GrfTable->AppendRecord(Row);
  }
  // Appending leaves the table on its last row; the grid should open at the first group. The
  // controls are attached again after this move, so the grid does not follow each step.
  GrfTable->First();
  GrfTable->EnableControls();
  if (FooterShow)
    Grid->SetDk_SummaryFooter(true);
}

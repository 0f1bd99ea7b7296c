#include "dklib/dkrapor/DkGrafikU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/controls/DkQtModulIntf.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QAction>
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

const QString DegerFormati = QStringLiteral("#,##0.##");

// A step of the value scale of about a fifth of the range: 1, 2 or 5 times a power of ten.
double ScaleStep(double ARange) {
  const double Raw = ARange / 5;
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  const double F = Raw / Power;
  return (F <= 1 ? 1 : F <= 2 ? 2 : F <= 5 ? 5 : 10) * Power;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The chart.

TDkGrafikChart::TDkGrafikChart(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, Qt::white);
  setPalette(P);
  setMinimumSize(320, 200);
}

void TDkGrafikChart::SetData(const QList<TSeri> &ASeriler, const QList<TGrfGrup> &AGruplar) {
  FSeriler = ASeriler;
  FGruplar = AGruplar;
  update();
}

void TDkGrafikChart::SetSeriesVisible(int ASeri, bool AVisible) {
  if (ASeri >= 0 && ASeri < FSeriler.size()) {
    FSeriler[ASeri].Visible = AVisible;
    update();
  }
}

QPoint TDkGrafikChart::DepthOffset() const {
  if (!Boyut3 || GrafikTuru == 5)
    return QPoint();
  // The depth as a share of the smaller side; the rotation turns it from 45 degrees.
  const double D = std::clamp(Derinlik, 1, 100) * std::min(width(), height()) / 600.0;
  const double A = (45.0 + (360 - std::clamp(Rotation, 270, 360))) * M_PI / 180.0;
  return QPoint(int(std::lround(D * std::cos(A))), int(std::lround(D * std::sin(A))));
}

TDkGrafikChart::TLayout TDkGrafikChart::Layout() const {
  TLayout L;
  const QFontMetrics FM(font());
  // The legend: a colour box and the title of each shown series (of each group for a
  // pie), in rows as wide as the chart.
  int X = 8, Y = 6;
  QStringList Titles;
  if (GrafikTuru == 5)
    for (const TGrfGrup &G : FGruplar)
      Titles << G.Etiket;
  else
    for (const TSeri &S : FSeriler)
      Titles << (S.Visible ? S.Title : QString());
  for (const QString &T : Titles) {
    if (!LegendVisible || (GrafikTuru != 5 && T.isNull())) {
      L.Legend << QRect();
      continue;
    }
    const int W = 14 + 4 + FM.horizontalAdvance(T) + 16;
    if (X > 8 && X + W > width() - 8) {
      X = 8;
      Y += FM.height() + 4;
    }
    L.Legend << QRect(X, Y, W, FM.height());
    X += W;
  }
  L.LegendBottom = LegendVisible ? Y + FM.height() + 8 : 6;
  // The legend below, or in a column at the right or the left.
  int SpaceTop = L.LegendBottom, SpaceBottom = 0, SpaceLeft = 0, SpaceRight = 0;
  if (LegendVisible && LegendKonum == 1) {
    const int Shift = height() - L.LegendBottom;
    for (QRect &R : L.Legend)
      if (!R.isNull())
        R.translate(0, Shift);
    SpaceBottom = L.LegendBottom - 6;
    SpaceTop = 6;
  } else if (LegendVisible && (LegendKonum == 2 || LegendKonum == 3)) {
    int ColW = 0;
    for (const QRect &R : L.Legend)
      ColW = std::max(ColW, R.width());
    int Row = 0;
    for (QRect &R : L.Legend)
      if (!R.isNull())
        R = QRect(LegendKonum == 2 ? width() - ColW - 4 : 8, 6 + Row++ * (FM.height() + 4), R.width(), R.height());
    (LegendKonum == 2 ? SpaceRight : SpaceLeft) = ColW + 8;
    SpaceTop = 6;
  }
  // The value range, 0 always in it, widened to whole steps.
  for (const TGrfGrup &G : FGruplar)
    for (int S = 0; S < G.Degerler.size(); ++S) {
      if (S < FSeriler.size() && !FSeriler[S].Visible)
        continue;
      L.Min = std::min(L.Min, G.Degerler[S]);
      L.Max = std::max(L.Max, G.Degerler[S]);
    }
  if (L.Max - L.Min <= 0)
    L.Max = L.Min + 1;
  const double Step = ScaleStep(L.Max - L.Min);
  L.Max = std::ceil(L.Max / Step) * Step;
  L.Min = std::floor(L.Min / Step) * Step;
  int LabelW = 0;
  if (GrafikTuru == 2 || GrafikTuru == 8) {
    for (const TGrfGrup &G : FGruplar)
      LabelW = std::max(LabelW, std::min(FM.horizontalAdvance(G.Etiket), width() / 4));
  } else {
    for (double V = L.Min; V <= L.Max + Step / 2; V += Step)
      LabelW = std::max(LabelW, FM.horizontalAdvance(FormatFloat(DegerFormati, V)));
  }
  const QPoint D = DepthOffset();
  L.Plot = QRect(QPoint(SpaceLeft + LabelW + 14, SpaceTop + FM.height() / 2 + D.y()),
                 QPoint(width() - 12 - D.x() - SpaceRight, height() - 2 * FM.height() - 10 - SpaceBottom));
  return L;
}

QRect TDkGrafikChart::BarRect(int AGrup, int ASeri) const {
  if (GrafikTuru != 1 || AGrup < 0 || AGrup >= FGruplar.size() || ASeri < 0 || ASeri >= FSeriler.size() ||
      ASeri >= FGruplar[AGrup].Degerler.size() || !FSeriler[ASeri].Visible)
    return QRect();
  const TLayout L = Layout();
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0)
    return QRect();
  int Shown = 0, Place = 0;
  for (int S = 0; S < FSeriler.size(); ++S)
    if (FSeriler[S].Visible) {
      if (S == ASeri)
        Place = Shown;
      ++Shown;
    }
  const double GroupW = double(L.Plot.width()) / FGruplar.size();
  const double BarW = GroupW * 0.8 / Shown;
  const double Left = L.Plot.left() + AGrup * GroupW + GroupW * 0.1 + Place * BarW;
  auto YOf = [&](double V) {
    return L.Plot.bottom() - (V - L.Min) / (L.Max - L.Min) * L.Plot.height();
  };
  const double V = FGruplar[AGrup].Degerler[ASeri];
  const double Y0 = YOf(0), Y1 = YOf(V);
  if (V == 0)
    return QRect();
  return QRectF(QPointF(Left, std::min(Y0, Y1)), QPointF(Left + std::max(BarW - 1, 1.0), std::max(Y0, Y1)))
      .toAlignedRect();
}

bool TDkGrafikChart::BarAt(const QPoint &APoint, int &ASeri, int &AGrup) const {
  for (int G = 0; G < FGruplar.size(); ++G)
    for (int S = 0; S < FSeriler.size(); ++S)
      if (BarRect(G, S).contains(APoint)) {
        ASeri = S;
        AGrup = G;
        return true;
      }
  return false;
}

void TDkGrafikChart::mousePressEvent(QMouseEvent *AEvent) {
  int S = -1, G = -1;
  if (AEvent->button() == Qt::LeftButton && OnSeriesClick && BarAt(AEvent->position().toPoint(), S, G))
    OnSeriesClick(S, G, AEvent->position().toPoint());
  QWidget::mousePressEvent(AEvent);
}

namespace {

// The colour of a pie's slice (and of "Çok Renkli" points): a fixed palette.
QColor DkGrafikPointColor(int AIndex) {
  static const QColor Palette[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0), QColor(0, 0, 255),
                                   QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255),
                                   QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 255, 0),
                                   QColor(128, 128, 0), QColor(128, 0, 128), QColor(192, 192, 192)};
  return Palette[AIndex % int(std::size(Palette))];
}

// A box with its 3D top and side faces (offset AD).
void DkGrafikBox(QPainter &P, const QRect &R, const QColor &C, const QPoint &AD) {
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
  P.drawRect(R.adjusted(0, 0, -1, -1));
}

} // namespace

QString TDkGrafikChart::MarkText(int ASeri, int AGrup) const {
  if (AGrup < 0 || AGrup >= FGruplar.size())
    return QString();
  const double V = FGruplar[AGrup].Degerler.value(ASeri);
  double Seri = 0, Hepsi = 0;
  for (const TGrfGrup &G : FGruplar) {
    Seri += std::abs(G.Degerler.value(ASeri));
    for (int S = 0; S < G.Degerler.size(); ++S)
      if (S >= FSeriler.size() || FSeriler[S].Visible)
        Hepsi += std::abs(G.Degerler[S]);
  }
  auto Yuzde = [](double AValue, double ATotal) {
    return FormatFloat(QStringLiteral("0.##"), ATotal == 0 ? 0 : std::abs(AValue) / ATotal * 100) + QLatin1Char('%');
  };
  const QString Deger = FormatFloat(DegerFormati, V);
  const QString &Etiket = FGruplar[AGrup].Etiket;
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
  // The elevation tilts the pie: 360 is seen from above, 270 from the side.
  const int Side = std::min(L.Plot.width(), L.Plot.height());
  const double Tilt = Boyut3 ? std::clamp(Elevation, 270, 360) : 360;
  const int H = std::max(int(Side * (0.35 + 0.65 * (Tilt - 270) / 90.0)), 8);
  const int Depth = Boyut3 ? std::max(int(std::clamp(Derinlik, 1, 100) * Side / 400.0 * (360 - Tilt + 10) / 100.0), 2) : 0;
  const QRect Pie(L.Plot.center().x() - Side / 2, L.Plot.center().y() - H / 2 - Depth / 2, Side, H);
  const QFontMetrics FM(font());
  for (int Layer = Depth; Layer >= 0; --Layer) {
    double Start = 90 * 16;
    for (int G = 0; G < FGruplar.size(); ++G) {
      const double Span = -std::abs(FGruplar[G].Degerler.value(Seri)) / Total * 360 * 16;
      const QColor C = DkGrafikPointColor(G);
      P.setPen(Layer ? C.darker(150) : C.darker(130));
      P.setBrush(Layer ? C.darker(130) : C);
      P.drawPie(Pie.translated(0, Layer), int(Start), int(Span));
      if (Layer == 0 && MarksVisible) {
        const double Mid = (Start + Span / 2) / 16 * M_PI / 180;
        const QPoint At(Pie.center().x() + int(Pie.width() / 2.0 * 1.1 * std::cos(Mid)),
                        Pie.center().y() - int(Pie.height() / 2.0 * 1.1 * std::sin(Mid)));
        const QString T = MarkText(Seri, G);
        P.setPen(Qt::black);
        P.drawText(QRect(At.x() - FM.horizontalAdvance(T) / 2 - 2, At.y() - FM.height() / 2, FM.horizontalAdvance(T) + 4,
                         FM.height()),
                   Qt::AlignCenter, T);
      }
      Start += Span;
    }
  }
  P.setBrush(Qt::NoBrush);
}

void TDkGrafikChart::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.setRenderHint(QPainter::Antialiasing, GrafikTuru != 1 && GrafikTuru != 2 && GrafikTuru != 8);
  P.fillRect(rect(), Qt::white);
  const QFontMetrics FM(font());
  const TLayout L = Layout();

  // The legend.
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
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0 || FGruplar.isEmpty())
    return;
  if (GrafikTuru == 5) {
    PaintPie(P, L);
    return;
  }
  const bool Across = GrafikTuru == 2 || GrafikTuru == 8;
  const QPoint D = DepthOffset();
  const double Step = ScaleStep(L.Max - L.Min);
  // Value → position along the value axis.
  auto VOf = [&](double V) {
    return Across ? int(std::lround(L.Plot.left() + (V - L.Min) / (L.Max - L.Min) * L.Plot.width()))
                  : int(std::lround(L.Plot.bottom() - (V - L.Min) / (L.Max - L.Min) * L.Plot.height()));
  };
  const double GroupW = double(Across ? L.Plot.height() : L.Plot.width()) / FGruplar.size();

  // 1. The walls of a 3D view, the value scale and its lines.
  if (!D.isNull()) {
    P.setPen(QColor(160, 160, 160));
    P.setBrush(QColor(235, 235, 245));
    P.drawPolygon(QPolygon({L.Plot.topLeft(), L.Plot.topLeft() + QPoint(D.x(), -D.y()),
                            L.Plot.bottomLeft() + QPoint(D.x(), -D.y()), L.Plot.bottomLeft()}));
    P.setBrush(Qt::NoBrush);
  }
  for (double V = L.Min; V <= L.Max + Step / 2; V += Step) {
    const int At = VOf(V);
    const QString T = FormatFloat(DegerFormati, std::abs(V) < Step / 1e6 ? 0 : V);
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

  // 2. The group labels.
  P.setPen(Qt::black);
  for (int G = 0; G < FGruplar.size(); ++G) {
    const QString &T = FGruplar[G].Etiket;
    if (Across)
      P.drawText(QRect(0, int(L.Plot.top() + G * GroupW), L.Plot.left() - 6, int(GroupW)),
                 Qt::AlignRight | Qt::AlignVCenter, FM.elidedText(T, Qt::ElideRight, L.Plot.left() - 8));
    else
      P.drawText(QRect(int(L.Plot.left() + G * GroupW), L.Plot.bottom() + 4, int(GroupW), 2 * FM.height()),
                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                 FM.elidedText(T, Qt::ElideRight, 2 * std::max(int(GroupW) - 2, 0)));
  }

  // 3. The series.
  QList<int> Shown;
  for (int S = 0; S < FSeriler.size(); ++S)
    if (FSeriler[S].Visible)
      Shown << S;
  auto Mark = [&](const QPoint &AAt, int ASeri, int AGrup) {
    if (!MarksVisible)
      return;
    const QString T = MarkText(ASeri, AGrup);
    const QRect R(AAt.x() - FM.horizontalAdvance(T) / 2 - 3, AAt.y() - FM.height() - 4, FM.horizontalAdvance(T) + 6,
                  FM.height() + 2);
    if (!MarksTransparent) {
      P.fillRect(R, QColor(255, 255, 225));
      P.setPen(Qt::black);
      P.drawRect(R);
    }
    P.setPen(Qt::black);
    P.drawText(R, Qt::AlignCenter, T);
  };
  for (int K = 0; K < Shown.size(); ++K) {
    const int S = Shown[K];
    const QColor C = ColorToQColor(FSeriler[S].Color);
    QList<QPoint> Points;
    for (int G = 0; G < FGruplar.size(); ++G) {
      const double V = FGruplar[G].Degerler.value(S);
      if (GrafikTuru == 1) {
        const QRect R = BarRect(G, S);
        if (!R.isEmpty())
          DkGrafikBox(P, R, CokRenkli ? DkGrafikPointColor(G) : C, D);
        Mark(QPoint(R.center().x(), VOf(V)), S, G);
        continue;
      }
      if (Across) {
        // Horizontal bars side by side per group; Gantt bars thinner, one row per series.
        const double BarH = GroupW * (GrafikTuru == 8 ? 0.5 : 0.8) / Shown.size();
        const int Top = int(L.Plot.top() + G * GroupW + GroupW * (GrafikTuru == 8 ? 0.25 : 0.1) + K * BarH);
        const int X0 = VOf(0), X1 = VOf(V);
        if (V != 0)
          DkGrafikBox(P, QRect(QPoint(std::min(X0, X1), Top), QPoint(std::max(X0, X1), Top + std::max(int(BarH) - 1, 1))), C,
                      D);
        continue;
      }
      Points << QPoint(int(L.Plot.left() + (G + 0.5) * GroupW), VOf(V));
    }
    if (Points.isEmpty())
      continue;
    const QPoint Back(D.x() * (Shown.size() - K) / std::max<qsizetype>(Shown.size(), 1),
                      -D.y() * (Shown.size() - K) / std::max<qsizetype>(Shown.size(), 1));
    if (GrafikTuru == 3) {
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
      P.setPen(QPen(C, GrafikTuru == 6 ? 1 : 2));
      for (int I = 1; I < Points.size(); ++I)
        P.drawLine(Points[I - 1] + Back, Points[I] + Back);
    } else if (GrafikTuru == 7) {
      // An arrow from the foot of each group to its value.
      P.setPen(QPen(C, 2));
      P.setBrush(C);
      for (const QPoint &Pt : Points) {
        const QPoint From(Pt.x(), VOf(0));
        P.drawLine(From + Back, Pt + Back);
        const int Dir = Pt.y() <= From.y() ? 1 : -1;
        P.drawPolygon(QPolygon({Pt + Back, Pt + Back + QPoint(-5, 9 * Dir), Pt + Back + QPoint(5, 9 * Dir)}));
      }
      P.setBrush(Qt::NoBrush);
    }
    if (GrafikTuru == 0 || GrafikTuru == 4) {
      P.setPen(C.darker(150));
      P.setBrush(C);
      for (const QPoint &Pt : Points)
        P.drawRect(QRect(Pt + Back - QPoint(4, 4), QSize(8, 8)));
      P.setBrush(Qt::NoBrush);
    }
    for (int G = 0; G < Points.size(); ++G)
      Mark(Points[G] + Back, S, G);
  }

  // 4. The axes.
  if (AxesVisible) {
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
  resize(900, 620);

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

  GrfTable = new TADMemTable(this);
  GrfTable->SetName(QStringLiteral("GrfTable"));
  GrfSource = new TDataSource(this);
  GrfSource->SetName(QStringLiteral("GrfSource"));
  GrfSource->SetDataSet(GrfTable);

  Grid = new TDBGrid(this);
  Grid->SetName(QStringLiteral("Grid"));
  Grid->SetParent(this);
  Grid->SetAlign(alBottom);
  Grid->SetHeight(190);
  Grid->SetReadOnly(true);
  Grid->SetDataSource(GrfSource);

  // The tool buttons.
  TPanel *Tools = new TPanel(this);
  Tools->SetName(QStringLiteral("PanelArac"));
  Tools->SetParent(this);
  Tools->SetAlign(alTop);
  Tools->SetHeight(30);
  int X = 4;
  auto Tool = [&](const char *AName, const QString &ACaption, const QString &AKey, std::function<void()> AOnClick) {
    TSpeedButton *B = new TSpeedButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(Tools);
    B->SetCaption(ACaption);
    B->setGeometry(X, 3, 96, 24);
    X += 100;
    B->OnClick = [AOnClick](TObject *) { AOnClick(); };
    if (!AKey.isEmpty()) {
      QAction *A = new QAction(this);
      A->setShortcut(QKeySequence(AKey));
      A->setShortcutContext(Qt::WindowShortcut);
      connect(A, &QAction::triggered, this, [AOnClick] { AOnClick(); });
      addAction(A);
    }
    return B;
  };
  BtnKaydet = Tool("BtnKaydet", QStringLiteral("Kaydet"), QStringLiteral("F6"), [this] {
    const QString Name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Kaydet"), QString(), QStringLiteral("Bitmap (*.BMP)"));
    if (!Name.isEmpty())
      ResimKaydet(Name);
  });
  BtnTamEkran = Tool("BtnTamEkran", QStringLiteral("Tam Ekran"), QStringLiteral("F5"), [this] { TamEkran(); });
  BtnSecenekler = Tool("BtnSecenekler", QStringLiteral("Seçenekler"), QString(),
                       [this] { PanelSecenekler->SetVisible(!PanelSecenekler->Visible()); });
  BtnYazdir = Tool("BtnYazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] { BtnYazdir->showMenu(); });
  {
    QMenu *Menu = new QMenu(BtnYazdir);
    YatayYazdir = Menu->addAction(QStringLiteral("Yatay Yazdır"));
    DikeyYazdir = Menu->addAction(QStringLiteral("Dikey Yazdır"));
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
  BtnVarsayilan = Tool("BtnVarsayilan", QStringLiteral("Varsayılan"), QString(), [this] { VarsayilanAyar(); });
  BtnVarsayilan->hide();

  // The options (hidden until "Seçenekler").
  TPanel *Options = new TPanel(this);
  Options->SetName(QStringLiteral("PanelSecenekler"));
  Options->SetParent(this);
  Options->SetAlign(alRight);
  Options->SetWidth(230);
  PanelSecenekler = Options;
  auto *Form = new QFormLayout;
  auto *Box = new QVBoxLayout(Options);
  Box->addLayout(Form);
  CmbGrafikTuru = new TComboBox(this);
  CmbGrafikTuru->SetName(QStringLiteral("CmbGrafikTuru"));
  CmbGrafikTuru->SetStyle(csDropDownList);
  for (const char *K : {"Çizgi", "Dikey Bar", "Yatay Bar", "Alan", "Nokta", "Pasta", "Hızlı Çizgi", "Ok", "Gantt"})
    CmbGrafikTuru->Items().Add(QString::fromUtf8(K));
  CmbGrafikTuru->SetItemIndex(1);
  CmbGrafikTuru->OnChange = [this](TObject *) { ChartAyarYukle(); };
  Form->addRow(QStringLiteral("Grafik Türü"), CmbGrafikTuru);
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
  for (const char *K : {"Üstte", "Altta", "Sağda", "Solda"})
    CmbKonum->Items().Add(QString::fromUtf8(K));
  CmbKonum->SetItemIndex(2);
  CmbKonum->OnChange = [this](TObject *) { ChartAyarYukle(); };
  Form->addRow(QStringLiteral("Konumu"), CmbKonum);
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
  for (const char *K : {"Değer", "Yüzdelik", "Etiket", "Etiket ve Yüzdelik", "Etiket ve Değer", "Aralık", "Toplam %",
                        "Etiket ve Toplam %", "X Koor. Değeri"})
    CmbBicim->Items().Add(QString::fromUtf8(K));
  CmbBicim->SetItemIndex(2);
  CmbBicim->OnChange = [this](TObject *) { ChartAyarYukle(); };
  Form->addRow(QStringLiteral("Biçim"), CmbBicim);
  SeriListe = new TDkCheckListBox(this);
  SeriListe->SetName(QStringLiteral("SeriListe"));
  SeriListe->OnClickCheck = [this](TObject *) {
    for (int I = 0; I < SeriListe->Items().Count(); ++I)
      Chart->SetSeriesVisible(I, SeriListe->Checked(I));
  };
  Box->addWidget(new QLabel(QStringLiteral("Grafik Alanları")));
  Box->addWidget(SeriListe, 1);
  Options->SetVisible(false);

  Chart = new TDkGrafikChart(this);
  Chart->SetName(QStringLiteral("Chart"));
  Chart->SetParent(this);
  Chart->SetAlign(alClient);
  Balloon = new TBalloonHint(this);
  Balloon->SetName(QStringLiteral("Balloon"));
  Balloon->SetHideAfter(5000);
  Chart->OnSeriesClick = [this](int ASeri, int AGrup, const QPoint &APoint) {
    SelectedSeries = ASeri;
    ValueIndex = AGrup;
    Balloon->SetTitle(Chart->Seriler()[ASeri].Title);
    Balloon->SetDescription(Chart->Gruplar()[AGrup].Etiket + QStringLiteral(" = ") +
                            FloatToStr(Chart->Gruplar()[AGrup].Degerler.value(ASeri)));
    Balloon->ShowHint(Chart->mapToGlobal(APoint));
  };
  ChartAyarYukle();
}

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
  if (!Chart)
    return;
  Chart->GrafikTuru = std::max(0, CmbGrafikTuru->ItemIndex());
  Chart->Boyut3 = Chk3Boyut->Checked();
  ScrollDerinlik->setEnabled(Chart->Boyut3);
  ScrollAci->setEnabled(Chart->Boyut3);
  Chart->Derinlik = ScrollDerinlik->value();
  // The second bar: the elevation of a pie, else the rotation.
  if (ScrollAci->isEnabled()) {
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
  Chart->update();
}

bool TDkGrafikF::ResimKaydet(const QString &AFileName) {
  return Chart->grab().save(AFileName + QStringLiteral(".BMP"), "BMP");
}

QRectF TDkGrafikF::SayfaYeri(const QSize &APicture, const QSizeF &APageMm, double APxPerMm) {
  const QSizeF Room((APageMm.width() - 20) * APxPerMm, (APageMm.height() - 20) * APxPerMm);
  if (APicture.isEmpty() || Room.width() <= 0 || Room.height() <= 0)
    return QRectF();
  const QSizeF Size = QSizeF(APicture).scaled(Room, Qt::KeepAspectRatio);
  return QRectF(QPointF((APageMm.width() * APxPerMm - Size.width()) / 2, (APageMm.height() * APxPerMm - Size.height()) / 2),
                Size);
}

QString TDkGrafikF::Yazdir(bool AYatay) {
  IDkQtModul *M = DkQtModul();
  if (!M)
    return DkQtModulHatasi();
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
  FTamEkran->setAttribute(Qt::WA_DeleteOnClose);
  auto *L = new QVBoxLayout(FTamEkran);
  L->setContentsMargins(0, 0, 0, 0);
  L->addWidget(Chart);
  QAction *Esc = new QAction(FTamEkran);
  Esc->setShortcut(QKeySequence(Qt::Key_Escape));
  FTamEkran->addAction(Esc);
  connect(Esc, &QAction::triggered, FTamEkran, [this] {
    Chart->SetParent(this);
    Chart->SetAlign(alClient);
    Chart->show();
    FTamEkran->close();
    FTamEkran = nullptr;
  });
  FTamEkran->showMaximized();
}

void TDkGrafikF::SerileriKur() {
  // The series list: one entry per series, checked by DefaultSeries (all without it).
  SeriListe->Items().Clear();
  SeriListe->Values().Clear();
  QList<TSeri> Seriler = FSeriler;
  for (int I = 0; I < Seriler.size(); ++I) {
    SeriListe->Items().Add(Seriler[I].Title);
    SeriListe->Values().Add(QString::number(I));
    const bool On = FDefaultSeries.isEmpty() || FDefaultSeries == Seriler[I].Title;
    SeriListe->SetChecked(I, On);
    Seriler[I].Visible = On;
  }
  Chart->SetData(Seriler, FGruplar);
}

TDkGrafikF::~TDkGrafikF() {
  if (FParentKontrol)
    AyarlariKaydet();
  if (!Trim(SilinecekDosyaAyar).isEmpty())
    QFile::remove(SilinecekDosyaAyar);
  if (FTamEkran) {
    // The chart is the form's: back before its full-screen window goes.
    Chart->SetParent(this);
    delete FTamEkran;
  }
}

namespace {
const QString DkGrafikAyar = QStringLiteral("Grafik");
}

void TDkGrafikF::ParentKontrolAyarla(QWidget *AParentControl, TDkGenelCmp *ADkGenel) {
  if (!AParentControl)
    return;
  FParentKontrol = true;
  // 1. The file: the parent control's form class, its name and a non-zero tag.
  const TComponent *Control = dynamic_cast<const TComponent *>(AParentControl);
  const TComponent *Form = dynamic_cast<const TComponent *>(AParentControl->window());
  QString Name = (Form ? Form->ClassName() : QStringLiteral("TForm")) + QLatin1Char('_') +
                 (Control ? Control->Name() : AParentControl->objectName());
  if (Control && Control->Tag() != 0)
    Name += QLatin1Char('_') + QString::number(Control->Tag());
  if (!ADkGenel)
    ADkGenel = gDkGenelCmp;
  if (!ADkGenel) {
    FOwnGenel = std::make_unique<TDkGenelCmp>();
    ADkGenel = FOwnGenel.get();
  }
  FDkGenel = ADkGenel;
  BtnVarsayilan->show();
  FAyarDosyasi = ADkGenel->IniDizini() + Name + QStringLiteral(".ini");
  // 2. Into the parent, with the stored options.
  setParent(AParentControl, Qt::Widget);
  TMemIniFile Ini(FAyarDosyasi);
  CmbGrafikTuru->SetItemIndex(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("GrafikTuru"), CmbGrafikTuru->ItemIndex()));
  Chk3Boyut->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Boyut3"), Chk3Boyut->Checked()));
  ScrollDerinlik->setValue(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Derinlik"), ScrollDerinlik->value()));
  ScrollAci->setValue(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Aci"), ScrollAci->value()));
  ChkLegend->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Legend"), ChkLegend->Checked()));
  CmbKonum->SetItemIndex(Ini.ReadInteger(DkGrafikAyar, QStringLiteral("Konum"), CmbKonum->ItemIndex()));
  ChkGosterge->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("Gosterge"), ChkGosterge->Checked()));
  ChkCizgiGizle->SetChecked(Ini.ReadBool(DkGrafikAyar, QStringLiteral("CizgiGizle"), ChkCizgiGizle->Checked()));
  ChartAyarYukle();
}

void TDkGrafikF::VarsayilanAyar() {
  if (!FParentKontrol || !FDkGenel)
    return;
  // No is the default button (256), the question icon (32).
  if (FDkGenel->MesajYESNO(FDkGenel->_(QStringLiteral("Varsayılan grafik ayarları yüklenecektir.")) +
                               QStringLiteral("\r\n") + FDkGenel->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                           256, 32) != 6)
    return;
  SilinecekDosyaAyar = FAyarDosyasi;
  FDkGenel->MesajBilgi(FDkGenel->_(QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız.")), 1);
}

void TDkGrafikF::AyarlariKaydet() const {
  if (FAyarDosyasi.isEmpty() || !Trim(SilinecekDosyaAyar).isEmpty())
    return;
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
    Ini.UpdateFile();
  } catch (const Exception &) {
    // The options are not kept; the form goes all the same.
  }
}

void TDkGrafikF::GrafikAyarla(const QString &ARaporAdi, const QString &AGrupBaslik,
                              const QList<TSeri> &ASeriler, const QList<TGrfGrup> &AGruplar) {
  if (!ARaporAdi.isEmpty()) {
    SetCaption(ARaporAdi);
    LblBaslik->SetCaption(ARaporAdi);
  }
  FSeriler = ASeriler;
  FGruplar = AGruplar;
  SerileriKur();
  ChartAyarYukle();

  // 1. The table: the group's label, then a value per series.
  GrfTable->Close();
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
  Grup->SetDisplayWidth(std::clamp(Width, 10, 40));
  for (int I = 0; I < ASeriler.size(); ++I) {
    TField *V = GrfTable->Fields()[I + 1];
    V->SetDisplayLabel(ASeriler[I].Title);
    V->DisplayFormat = DegerFormati;
    V->SetDisplayWidth(std::clamp(int(ASeriler[I].Title.size()), 12, 30));
  }
  // 2. The rows.
  GrfTable->DisableControls();
  for (const TGrfGrup &G : AGruplar) {
    QVariantList Row{G.Etiket};
    for (int I = 0; I < ASeriler.size(); ++I)
      Row << G.Degerler.value(I);
    GrfTable->AppendRecord(Row);
  }
  GrfTable->First();
  GrfTable->EnableControls();
}

#include "dklib/dkrapor/DkGrafikU.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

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

TDkGrafikChart::TLayout TDkGrafikChart::Layout() const {
  TLayout L;
  const QFontMetrics FM(font());
  // The legend: a colour box and the title of each series, in rows as wide as the chart.
  int X = 8, Y = 6;
  for (const TSeri &S : FSeriler) {
    const int W = 14 + 4 + FM.horizontalAdvance(S.Title) + 16;
    if (X > 8 && X + W > width() - 8) {
      X = 8;
      Y += FM.height() + 4;
    }
    L.Legend << QRect(X, Y, W, FM.height());
    X += W;
  }
  L.LegendBottom = Y + FM.height() + 8;
  // The value range, 0 always in it, widened to whole steps.
  for (const TGrfGrup &G : FGruplar)
    for (double V : G.Degerler) {
      L.Min = std::min(L.Min, V);
      L.Max = std::max(L.Max, V);
    }
  if (L.Max - L.Min <= 0)
    L.Max = L.Min + 1;
  const double Step = ScaleStep(L.Max - L.Min);
  L.Max = std::ceil(L.Max / Step) * Step;
  L.Min = std::floor(L.Min / Step) * Step;
  int LabelW = 0;
  for (double V = L.Min; V <= L.Max + Step / 2; V += Step)
    LabelW = std::max(LabelW, FM.horizontalAdvance(FormatFloat(DegerFormati, V)));
  L.Plot = QRect(QPoint(LabelW + 14, L.LegendBottom + FM.height() / 2),
                 QPoint(width() - 12, height() - 2 * FM.height() - 10));
  return L;
}

QRect TDkGrafikChart::BarRect(int AGrup, int ASeri) const {
  if (AGrup < 0 || AGrup >= FGruplar.size() || ASeri < 0 || ASeri >= FSeriler.size() ||
      ASeri >= FGruplar[AGrup].Degerler.size())
    return QRect();
  const TLayout L = Layout();
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0)
    return QRect();
  const double GroupW = double(L.Plot.width()) / FGruplar.size();
  const double BarW = GroupW * 0.8 / FSeriler.size();
  const double Left = L.Plot.left() + AGrup * GroupW + GroupW * 0.1 + ASeri * BarW;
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

void TDkGrafikChart::paintEvent(QPaintEvent *) {
  QPainter P(this);
  P.fillRect(rect(), Qt::white);
  const QFontMetrics FM(font());
  const TLayout L = Layout();

  // The legend.
  for (int S = 0; S < FSeriler.size(); ++S) {
    const QRect &Item = L.Legend[S];
    const QRect Box(Item.left(), Item.top() + (Item.height() - 12) / 2, 14, 12);
    P.fillRect(Box, ColorToQColor(FSeriler[S].Color));
    P.setPen(Qt::black);
    P.drawRect(Box);
    P.drawText(Item.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FSeriler[S].Title);
  }
  if (L.Plot.width() <= 0 || L.Plot.height() <= 0)
    return;

  // The value scale and its lines.
  const double Step = ScaleStep(L.Max - L.Min);
  auto YOf = [&](double V) {
    return int(std::lround(L.Plot.bottom() - (V - L.Min) / (L.Max - L.Min) * L.Plot.height()));
  };
  for (double V = L.Min; V <= L.Max + Step / 2; V += Step) {
    const int YV = YOf(V);
    P.setPen(QColor(225, 225, 225));
    P.drawLine(L.Plot.left(), YV, L.Plot.right(), YV);
    P.setPen(Qt::black);
    P.drawText(QRect(0, YV - FM.height() / 2, L.Plot.left() - 6, FM.height()),
               Qt::AlignRight | Qt::AlignVCenter, FormatFloat(DegerFormati, std::abs(V) < Step / 1e6 ? 0 : V));
  }

  // The bars and the group labels.
  const double GroupW = FGruplar.isEmpty() ? 0 : double(L.Plot.width()) / FGruplar.size();
  for (int G = 0; G < FGruplar.size(); ++G) {
    for (int S = 0; S < FSeriler.size(); ++S) {
      const QRect R = BarRect(G, S);
      if (R.isEmpty())
        continue;
      const QColor C = ColorToQColor(FSeriler[S].Color);
      P.fillRect(R, C);
      P.setPen(C.darker(140));
      P.drawRect(R.adjusted(0, 0, -1, -1));
    }
    P.setPen(Qt::black);
    const QRect LabelRect(int(L.Plot.left() + G * GroupW), L.Plot.bottom() + 4, int(GroupW), 2 * FM.height());
    P.drawText(LabelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               FM.elidedText(FGruplar[G].Etiket, Qt::ElideRight, 2 * std::max(int(GroupW) - 2, 0)));
  }

  // The axes.
  P.setPen(Qt::black);
  P.drawLine(L.Plot.left(), L.Plot.top(), L.Plot.left(), L.Plot.bottom());
  P.drawLine(L.Plot.left(), YOf(0), L.Plot.right(), YOf(0));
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

  Chart = new TDkGrafikChart(this);
  Chart->SetName(QStringLiteral("Chart"));
  Chart->SetParent(this);
  Chart->SetAlign(alClient);
}

TDkGrafikF::~TDkGrafikF() = default;

void TDkGrafikF::GrafikAyarla(const QString &ARaporAdi, const QString &AGrupBaslik,
                              const QList<TSeri> &ASeriler, const QList<TGrfGrup> &AGruplar) {
  if (!ARaporAdi.isEmpty()) {
    SetCaption(ARaporAdi);
    LblBaslik->SetCaption(ARaporAdi);
  }
  Chart->SetData(ASeriler, AGruplar);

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

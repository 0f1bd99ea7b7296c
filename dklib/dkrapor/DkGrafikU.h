#pragma once
// The chart form of the grid chart reports: a bar chart of the grouped values (one bar
// colour per data item, a legend) above a read-only grid of the same values.
#include "dklib/dkrapor/DkGridGrfRaporU.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class TADMemTable;
class TDataSource;
class TDBGrid;
class TLabel;

// The bar chart: a group of bars per group of the result, in the order of the groups,
// with the group labels below, a value scale at the left and the legend at the top.
class TDkGrafikChart : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  struct TSeri {
    QString Title;
    TColor Color = 255;
  };
  explicit TDkGrafikChart(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkGrafikChart"); }

  void SetData(const QList<TSeri> &ASeriler, const QList<DkGridGrfRapor::TGrfGrup> &AGruplar);
  const QList<TSeri> &Seriler() const { return FSeriler; }
  const QList<DkGridGrfRapor::TGrfGrup> &Gruplar() const { return FGruplar; }

  // The rectangle of the bar of group AGrup and series ASeri at the widget's present size
  // (empty when there is no such bar or its value is 0).
  QRect BarRect(int AGrup, int ASeri) const;

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  struct TLayout {
    QRect Plot;
    double Min = 0, Max = 1;
    // One place per series: its colour box and title.
    QList<QRect> Legend;
    int LegendBottom = 0;
  };
  TLayout Layout() const;
  QList<TSeri> FSeriler;
  QList<DkGridGrfRapor::TGrfGrup> FGruplar;
};

class TDkGrafikF : public TForm {
  Q_OBJECT
public:
  using TSeri = TDkGrafikChart::TSeri;
  explicit TDkGrafikF(TComponent *AOwner = nullptr);
  ~TDkGrafikF() override;
  QString ClassName() const override { return QStringLiteral("TDkGrafikF"); }

  // Shows the result: the report name as the caption, AGrupBaslik over the group column
  // of the grid, one series (title and colour) per value of the groups.
  void GrafikAyarla(const QString &ARaporAdi, const QString &AGrupBaslik, const QList<TSeri> &ASeriler,
                    const QList<DkGridGrfRapor::TGrfGrup> &AGruplar);

  TLabel *LblBaslik = nullptr;
  TDkGrafikChart *Chart = nullptr;
  TDBGrid *Grid = nullptr;
  // The grouped values the grid shows: the group's label, then one value per series.
  TADMemTable *GrfTable = nullptr;
  TDataSource *GrfSource = nullptr;
};

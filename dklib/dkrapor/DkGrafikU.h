#pragma once
// The chart form of the grid chart reports: a chart of the grouped values (one colour per
// data item, a legend) above a read-only grid of the same values. The chart is our own
// QPainter widget, in nine kinds.
#include "dklib/dkrapor/DkGridGrfRaporU.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QPainter;
class QColorDialog;
class QFontDialog;
class QScrollBar;
class TADMemTable;
class TBalloonHint;
class TButton;
class TPageControl;
class TTabSheet;
class TCheckBox;
class TComboBox;
class TDkCheckListBox;
class TSpeedButton;
class TDataSource;
class TDkGenelCmp;
class TDKRXDBGrid;
class TLabel;
class TPanel;

// The chart: the groups of the result in their order, with the group labels below, a
// value scale at the left and the legend (top, bottom, right or left). Kinds (GrafikTuru): 0 line,
// 1 vertical bar, 2 horizontal bar, 3 area, 4 point, 5 pie (the first shown series, one
// slice per group), 6 fast line, 7 arrow, 8 Gantt (a bar from 0 to the value per series
// and group, across).
class TDkGrafikChart : public QWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  struct TSeri {
    QString Title;
    TColor Color = 255;
    bool Visible = true;
    // The value field the series shows.
    QString FieldName{};
  };
  explicit TDkGrafikChart(TComponent *AOwner = nullptr);

  int GrafikTuru = 1;
  // 3D: the depth (1 to 100), the rotation and, for a pie, the elevation (270 to 360; 360
  // is the orthogonal view).
  bool Boyut3 = false;
  int Derinlik = 15;
  int Rotation = 360;
  int Elevation = 360;
  bool LegendVisible = true;
  // The legend's place: 0 top, 1 bottom, 2 right, 3 left.
  int LegendKonum = 0;
  bool AxesVisible = true;
  // The marks at the points: shown, without their box ("Şeffaf"), and their text by
  // MarkStyle: 0 value, 1 percent of the series, 2 label, 3 label and percent, 4 label and
  // value, 5 the series title, 6 percent of all shown values, 7 label and that percent,
  // 8 the point's X value (its number).
  bool MarksVisible = false;
  bool MarksTransparent = false;
  int MarkStyle = 2;
  QString MarkText(int ASeri, int AGrup) const;
  // A mark's box (unless transparent) and its text in R.
  void MarkCiz(QPainter &P, const QRect &R, const QString &AText);
  // One colour per point of the bars ("Çok Renkli").
  bool CokRenkli = false;
  // The marks' box colour and their font ("Zemin Rengi", "Yazı Tipi").
  TColor MarksColor = clWhite;
  QFont MarksFont;
  TColor MarksFontColor = clBlack;
  // The title above the chart: bold, black, 16 pixels.
  QString Title;
  void SetSeriesVisible(int ASeri, bool AVisible);
  // A series' colour, and the colour of one point (the bar, slice or mark of one group).
  void SetSeriesColor(int ASeri, TColor AColor);
  void SetPointColor(int ASeri, int AGrup, TColor AColor);
  QColor PointColor(int ASeri, int AGrup) const;
  // The zoom around the middle of the plot (1 = none); ZoomPercent(120) enlarges by a fifth.
  double Zoom() const { return FZoom; }
  void ZoomPercent(double APercent);
  // Undoes the zoom and the scrolling.
  void UndoZoom();
  // The scrolling of the middle button, in pixels.
  QPointF Pan() const { return FPan; }
  // A drag with the left button to the lower right zooms into its rectangle (drawn with
  // a pen of 16749867, 2 pixels wide); to the upper left it undoes the zoom.
  QRect ZoomRect() const { return FDragging ? QRect(FDragStart, FDragNow).normalized() : QRect(); }
  QString ClassName() const override { return QStringLiteral("TDkGrafikChart"); }

  void SetData(const QList<TSeri> &ASeriler, const QList<DkGridGrfRapor::TGrfGrup> &AGruplar);
  const QList<TSeri> &Seriler() const { return FSeriler; }
  const QList<DkGridGrfRapor::TGrfGrup> &Gruplar() const { return FGruplar; }

  // The rectangle of the bar of group AGrup and series ASeri at the widget's present size
  // (empty when there is no such bar or its value is 0).
  QRect BarRect(int AGrup, int ASeri) const;
  // Where the point of group AGrup of series ASeri stands: its bar, or the box around its
  // mark for the line, area, point and arrow kinds (empty for none and for a pie).
  QRect ItemRect(int AGrup, int ASeri) const;
  // The point under a place of the widget (a bar, a mark, a slice of a pie): its series
  // and group; false for none.
  bool ItemAt(const QPoint &APoint, int &ASeri, int &AGrup) const;
  // A click and a double click on a point (series, group, the place clicked).
  std::function<void(int ASeri, int AGrup, const QPoint &APoint)> OnSeriesClick;
  std::function<void(const QPoint &APoint)> OnChartDblClick;
  // A mouse button pressed while the right one is held.
  std::function<void()> OnRightButton;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void wheelEvent(QWheelEvent *AEvent) override;

private:
  struct TLayout {
    QRect Plot;
    double Min = 0, Max = 1;
    // The groups along the plot: where the first begins and how wide each is.
    double GroupX0 = 0, GroupW = 0;
    int TitleBottom = 0;
    // One place per series: its colour box and title.
    QList<QRect> Legend;
    int LegendBottom = 0;
  };
  TLayout Layout() const;
  QPoint DepthOffset() const;
  void PaintPie(QPainter &P, const TLayout &L);
  int PieAt(const QPoint &APoint) const;
  QList<TSeri> FSeriler;
  QList<DkGridGrfRapor::TGrfGrup> FGruplar;
  QHash<QPair<int, int>, TColor> FNoktaRenk;
  double FZoom = 1;
  QPointF FPan;
  // A drag under way: the left button's rectangle or the middle button's scrolling.
  bool FDragging = false;
  bool FScrolling = false;
  QPoint FDragStart, FDragNow;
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

  // Only the series of this title is shown when the series are built; setting it checks
  // its entry in the series list.
  QString DefaultSeries() const { return FDefaultSeries; }
  void SetDefaultSeries(const QString &AValue);
  // A value field and its series, one pair recorded for every series built (never emptied:
  // after a rebuild it holds the pairs of every build in order).
  struct TFieldSeries {
    QString FieldName{};
    int Series = -1;
  };
  QList<TFieldSeries> FieldSeriesList;
  // The pair recorded last for the value field (its series is the one of the latest
  // build); nullptr when none.
  const TFieldSeries *FindFieldSeries(const QString &AFieldName) const;
  // On closing: the focus to the chart (to the grid on its page) and the options kept.
  void CloseEvent();
  // Applies the option controls to the chart.
  void ChartAyarYukle();
  // Saves the chart as a bitmap under the name with ".BMP" appended ("Kaydet").
  bool ResimKaydet(const QString &AFileName);
  // "Yazdır": the chart on an A4 page across (AYatay) or upright, on the default printer
  // through the Qt module; empty on success, else the failure's text.
  QString Yazdir(bool AYatay);
  // Where a picture of APicture pixels stands on a page of APageMm millimetres at
  // APxPerMm: as large as fits within 10 mm margins, its proportions kept, centred.
  static QRectF SayfaYeri(const QSize &APicture, const QSizeF &APageMm, double APxPerMm);
  // "Tam Ekran": the chart in a borderless maximised window until Esc.
  void TamEkran();
  // Embedding in AParentControl: the options are kept in the user's INI folder (of
  // ADkGenel, else the program's core component) in "<form class>_<control>[_<tag>].ini"
  // (the tag only when it is not 0), restored now and saved when the form is freed.
  void ParentKontrolAyarla(QWidget *AParentControl, TDkGenelCmp *ADkGenel = nullptr);
  // "Varsayılan" (embedded only): after a yes, the options file is deleted when the form
  // is freed.
  void VarsayilanAyar();
  QString SilinecekDosyaAyar;
  bool ParentKontrol() const { return FParentKontrol; }
  // The options file of the embedded form (empty otherwise).
  QString AyarDosyasi() const { return FAyarDosyasi; }

  TLabel *LblBaslik = nullptr;
  // The tool buttons; "Kapat" (Esc) is hidden and disabled when embedded.
  TSpeedButton *BtnKapat = nullptr;
  // The header panel of the embedded form: the page buttons, the second "Seçenekler" and
  // "Varsayılan".
  TPanel *PanelUst = nullptr;
  TSpeedButton *BtnGrafik = nullptr;
  TSpeedButton *BtnGrafikVerisi = nullptr;
  TSpeedButton *BtnSecenekler2 = nullptr;
  // The pages "Grafik" (the chart on its panel) and "Grafik Verisi" (the grid); the
  // options' pages "Seçenekler" and "Grafik Alanları".
  TPageControl *PageGrafik = nullptr;
  TTabSheet *TabGrafik = nullptr;
  TTabSheet *TabGrafikVerisi = nullptr;
  TPanel *PanelGrafik = nullptr;
  TPageControl *PageSecenekler = nullptr;
  TTabSheet *TabSecenekler = nullptr;
  TTabSheet *TabGrafikAlanlari = nullptr;
  // "Zemin Rengi" and "Yazı Tipi": the marks' box colour and font. The colour dialog
  // also serves the double click on a point.
  TButton *BtnZeminRengi = nullptr;
  TButton *BtnYaziTipi = nullptr;
  QColorDialog *ColorDialog1 = nullptr;
  QFontDialog *FontDialog1 = nullptr;
  TSpeedButton *BtnKaydet = nullptr;
  TSpeedButton *BtnTamEkran = nullptr;
  TSpeedButton *BtnSecenekler = nullptr;
  TSpeedButton *BtnVarsayilan = nullptr;
  TSpeedButton *BtnYazdir = nullptr;
  QAction *YatayYazdir = nullptr;
  QAction *DikeyYazdir = nullptr;
  TPanel *PanelSecenekler = nullptr;
  TComboBox *CmbGrafikTuru = nullptr;
  TComboBox *CmbKonum = nullptr;
  TCheckBox *Chk3Boyut = nullptr;
  QScrollBar *ScrollDerinlik = nullptr;
  QScrollBar *ScrollAci = nullptr;
  TCheckBox *ChkLegend = nullptr;
  TCheckBox *ChkGosterge = nullptr;
  TCheckBox *ChkCizgiGizle = nullptr;
  TCheckBox *ChkSeffaf = nullptr;
  // The hint of the last clicked point: the series title, "<label> = <value>", 5 s.
  TBalloonHint *Balloon = nullptr;
  int SelectedSeries = -1;
  int ValueIndex = -1;
  TCheckBox *ChkCokRenkli = nullptr;
  TComboBox *CmbBicim = nullptr;
  TDkCheckListBox *SeriListe = nullptr;
  TDkGrafikChart *Chart = nullptr;
  // The read-only grid of the values, without the grid menu; its summary footer shown
  // when FooterShow is set before GrafikAyarla.
  TDKRXDBGrid *Grid = nullptr;
  bool FooterShow = false;
  // The grouped values the grid shows: the group's label, then one value per series.
  TADMemTable *GrfTable = nullptr;
  TDataSource *GrfSource = nullptr;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  void closeEvent(QCloseEvent *AEvent) override;

private:
  // The colour dialog; true when a colour was chosen (FRenk).
  bool RenkSec();
  // The double click: a colour for the point (one series shown) or the series last clicked.
  void NoktaRengi();
  QColor FRenk = Qt::white;
  QFont FYaziTipi;
  void SerileriKur();
  void AyarlariKaydet() const;
  QString FDefaultSeries;
  QList<TSeri> FSeriler;
  QList<DkGridGrfRapor::TGrfGrup> FGruplar;
  QWidget *FTamEkran = nullptr;
  bool FParentKontrol = false;
  TDkGenelCmp *FDkGenel = nullptr;
  std::unique_ptr<TDkGenelCmp> FOwnGenel;
  QString FAyarDosyasi;
};

#pragma once
// TGanttPanel: a time chart of rows down the left and day columns across the top, with
// coloured bars (TGanttProgress) that span a row from a start to an end moment. The chart
// paints its row-label strip and day-header strip, which the owner places into panels of
// its own (UstSolPanel) so that they stay while the chart scrolls in a scroll box. A click
// shows two red position marks; Shift or the edges stretch a bar, Ctrl drags it, and on
// release the change request (OnProgressResizeEvent) gets the proposed dates: a bar that is
// not accepted springs back to its own dates. The arithmetic is TGanttGeometri's.
#include "dklib/controls/GanttGeometriU.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TGanttPanel;
class TGanttProgress;
class TPopupMenu;

enum TBoyutYeri { BYNone, BYLeft, BYRigth };

using TProgressResizeEvent =
    std::function<void(TGanttProgress *AGanttProgress, double &Baslangic, double &Bitis, bool &Tamam)>;
using TServerDateTime = std::function<double()>;

// A strip of the chart that the chart paints (row labels or day header).
class TCanvasPanel : public QWidget {
public:
  TCanvasPanel(TGanttPanel *AChart, bool AUst);

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  TGanttPanel *FChart;
  bool FUst;
};

// A red position mark.
class TGanttPosCizgi : public QWidget {
public:
  explicit TGanttPosCizgi(QWidget *AParent) : QWidget(AParent) {}

protected:
  void paintEvent(QPaintEvent *AEvent) override;
};

// Plain widgets, not controls of the form's align manager: a chart holds thousands of bars.
// Only the bars near the sight stand on the chart; the others wait, hidden, in the chart's
// store, where neither the form's enabling nor its paints reach them, or, added in bulk, are
// not made yet (see TGanttPanel::CubuklariGoster and CubukEkle).
class TGanttProgress : public QWidget {
  Q_OBJECT
public:
  explicit TGanttProgress(TGanttPanel *AOwner);
  QString ClassName() const { return QStringLiteral("TGanttProgress"); }

  QString TezgahAdi() const { return FTezgahAdi; }
  void SetTezgahAdi(const QString &AValue);
  double StartValue() const { return FStartValue; }
  void SetStartValue(double AValue);
  double EndValue() const { return FEndValue; }
  void SetEndValue(double AValue);
  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor AValue);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor AValue);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue);
  QString Aciklama() const { return FAciklama; }
  void SetAciklama(const QString &AValue) { FAciklama = AValue; }
  TBoyutYeri BoyutYeri() const { return FBoyutYeri; }
  bool Tasima() const { return FTasima; }
  // Places the bar from its row key, start and end.
  void Yerlestir();

  TGanttPanel *ParentGanttPanel = nullptr;
  TPopupMenu *PopupMenu = nullptr;
  // Free for the owner (the reservation chart keeps the room's clean state here).
  int DURUMU = 0;
  // Data lines "name=value" of the owner.
  QStringList SList;
  TProgressResizeEvent OnProgressResizeEvent;
  // The bar is no TObject: the events pass no sender (the owner keeps its bar).
  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown;

protected:
  bool event(QEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
  // Back to the state of a new bar (the cursor aside), for its reuse by the chart.
  void Sifirla();
  QString FTezgahAdi, FCaption, FAciklama;
  double FStartValue = 0, FEndValue = 0;
  TColor FStartColor = clWhite, FEndColor = clWhite;
  TBoyutYeri FBoyutYeri = BYNone;
  bool FTasima = false;
  int X_MouseDown = 0;
  int FOldWidth = 0, FOldLeft = 0;
  bool FTiklandi = false;
  // While the chart makes the bar, it is placed once at the end.
  bool FYerlestirmeBekliyor = false;
  friend class TGanttPanel;
};

class TGanttPanel : public QWidget {
  Q_OBJECT
public:
  explicit TGanttPanel(QWidget *AParent = nullptr);
  ~TGanttPanel() override;
  QString ClassName() const { return QStringLiteral("TGanttPanel"); }

  TGanttGeometri Geometri;
  // Colours ($BBGGRR).
  TColor UstPanelColorFrom = clWhite, UstPanelColorTo = clWhite, SolPanelColorFrom = clWhite,
         SolPanelColorTo = clWhite, PanelColorFrom = clWhite, PanelColorTo = clWhite, LineColor = clBlack,
         TextColor = clBlack;
  // The chart's day and the current moment.
  double GanttDate = 0;
  TServerDateTime ServerDateTime;
  // The moment and row key under the last press.
  double SelectedDateTime = 0;
  QString SelectedKodu;
  TGanttProgress *SelGanttProgress = nullptr;
  TCanvasPanel *SolPanel = nullptr, *UstPanel = nullptr;
  TGanttPosCizgi *GPCizgiX = nullptr, *GPCizgiY = nullptr;
  TNotifyEvent OnLevelStepChange, OnDblClick;

  int ItemHeight() const { return Geometri.ItemHeight; }
  void SetItemHeight(int AValue);
  int LevelWidth() const { return Geometri.LevelWidth; }
  void SetLevelWidth(int AValue);
  int Leftmargin() const { return Geometri.LeftMargin; }
  void SetLeftmargin(int AValue);

  // Moves the day-header strip into AUst and the row-label strip into ASol.
  void UstSolPanel(QWidget *AUst, QWidget *ASol);
  void SetValue(double AStartValue, double AEndValue, int ALevelWidth, int ALevelStep, int AZamanTuru,
                double AMesaiBasla, double AMesaiBitis);
  void TezgahEkle(const QString &ATezgahAdi, const QString &TezgahKodu);
  TGanttProgress *AddGanttProgress(const QString &ATezgah, const QString &ACaption, const QString &AAciklama,
                                   double AStartValue, double AEndValue, TColor AStartColor, TColor AEndColor,
                                   TPopupMenu *APopupMenu = nullptr);
  // A bar of a load added in bulk: its widget is made only when the bar comes into sight
  // (CubuklariGoster) or when Bars() is asked for, and then it is set up as AddGanttProgress
  // sets a bar up and handed to OnCubukYapildi with the bar's number, so that the owner gives
  // it its data and handlers (thousands of bars out of sight cost no widget work). Returns
  // the number: the bar's place in Bars().
  qsizetype CubukEkle(const QString &ATezgah, const QString &ACaption, const QString &AAciklama,
                      double AStartValue, double AEndValue, TColor AStartColor, TColor AEndColor);
  std::function<void(TGanttProgress *ABar, qsizetype ANo)> OnCubukYapildi;
  // The bars go; the chart keeps their widgets for the next bars it makes.
  void GanttProgressClear();
  // The chart as new for a load: no rows, no bars, nothing selected, the position marks
  // hidden and the geometry's defaults (the bars' widgets are kept for reuse).
  void Bosalt();
  // Every bar, in the order they were added (those of CubukEkle not made yet are made first).
  const QList<TGanttProgress *> &Bars() const;
  // How many bars there are, made or not.
  qsizetype CubukSayisi() const { return FBars.size(); }
  // Height from the rows, width from the columns; every bar placed again.
  void TezgahListChange();
  void BoyutAyarla();
  // Only the bars that meet AAlan (chart coordinates) stay shown: a chart in a scroll box
  // shows what is in sight (and a margin), since thousands of shown sibling widgets make
  // every show and move recount their overlaps. An empty area (the default) shows every bar.
  // The area holds for the bars made after it too.
  void CubuklariGoster(const QRect &AAlan);
  // A bar becomes the selected one (nullptr: none).
  void Sec(TGanttProgress *ABar);
  // Shows the position marks at the mouse pointer (hidden outside the chart's grandparent).
  void PosCizgiGoster();
  // Paint the strips where AAlan (strip coordinates) needs it (called by their paint
  // events).
  void SolPanelCiz(QPainter &APainter, const QRect &AAlan);
  void UstPanelCiz(QPainter &APainter, const QRect &AAlan);

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void changeEvent(QEvent *AEvent) override;

private:
  friend class TGanttProgress;
  void PosCizgiOlustur();
  // Shows ABar on the chart (moved from the store) or hides it in the store; true when it
  // came onto the chart.
  bool CubukGoster(TGanttProgress *ABar, bool AGoster);
  // The bars on the chart stacked as they were made: those without a caption at the back
  // (the last made lowest), the strips that stand on the chart in front.
  void CubuklariSirala();
  // A bar from the pool, or a new one, set up with its row, caption, text, moments and colours
  // and placed.
  TGanttProgress *CubukHazirla(const QString &ATezgah, const QString &ACaption, const QString &AAciklama,
                               double AStartValue, double AEndValue, TColor AStartColor, TColor AEndColor);
  // The widget of bar ANo of CubukEkle, made now (in the store).
  TGanttProgress *CubukYap(qsizetype ANo);
  // Every bar of CubukEkle not made yet, made now; those in the area stand on the chart.
  void HepsiniYap();
  // The bars; a bar of CubukEkle not made yet stands as nullptr, its values in FBekleyenler
  // at the same place.
  QList<TGanttProgress *> FBars;
  struct TBekleyenCubuk {
    QString Tezgah, Caption, Aciklama;
    double Start = 0, End = 0;
    TColor StartColor = clWhite, EndColor = clWhite;
  };
  QList<TBekleyenCubuk> FBekleyenler;
  qsizetype FBekleyenSayisi = 0;
  // Where the bar of these values stands (as a new bar would be placed).
  QRect BekleyenYeri(const TBekleyenCubuk &ABar) const;
  // The bars' store (hidden, owned by the chart) and the cleared bars waiting for reuse.
  QWidget *FDepo = nullptr;
  QList<TGanttProgress *> FHavuz;
  QRect FGorusAlani;
  QPoint FSonIsaret{-1, -1};
  // The strips and marks may stand in the owner's panels, which may go first.
  QList<QPointer<QWidget>> FParcalar;
};

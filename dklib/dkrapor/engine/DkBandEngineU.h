#pragma once
// The band-report engine: lays out one band-report page (TQuickRep of the report model)
// over its data sets into prepared pages (TDkPreparedReport).
//
// Page set-up is in millimetres (Page.Width, Page.Length, the margins, Columns and
// ColumnSpace); bands and controls take their place and size from Size (millimetres).
// Bands: rbTitle (first page), rbPageHeader, rbColumnHeader (each column), rbDetail (each
// record of the page's data set, once without one), TQRSubDetail bands (each record of
// their own data set after each detail; their HeaderBand and FooterBand around them),
// rbSummary (after the last record; then the TQRSubDetail bands whose Master names it, each
// over the records of its own data set), rbPageFooter (at the bottom of every page), and
// rbChild bands (printed after the band their ParentBand names). Detail-like bands flow
// down the columns.
//
// Group bands (TQRGroup) of the page's records, or of a sub-detail's when their Master
// names it: a group's header prints before the first record and whenever the value of its
// Expression changes (the inner groups start again with it), its FooterBand after the last
// record of the group, while the data set still stands on that record. ForceNewPage and
// ForceNewColumn start a page or column before the header; ReprintOnNewPage prints the
// header of an open group again at the top of each further page.
//
// Expressions know PAGENUMBER (the page printing) and PAGECOUNT (the report's pages).
//
// Aggregates of expression labels (SUM, COUNT, MAX, MIN, AVERAGE) gather on each record of
// their master before its detail band prints; a label with ResetAfterPrint starts again
// after it printed (a group footer's sum per group, a page footer's per page).
//
// A label or memo with AutoStretch (and WordWrap) is broken into lines at its width and its
// band grows to hold them. A stretched band that does not fit where it stands prints there
// when its own height fits and goes on with the remaining lines at the top of the next
// columns or pages; otherwise it moves to the next column or page first. AlignToBand puts a
// label at its band's left, right or middle by its alignment. Bands and the page draw the
// lines of their Frame (the page's around its printable area).
//
// The report is laid out twice: the first pass counts the pages (PageCount), the second
// makes them; data sets are moved to their first record before each pass and the report's
// before-print event and the bands' events run in both, the controls print (and their
// label event runs) in the final one. A before-print event may veto a band
// (PrintBand false), an after-print event sees whether it printed; NewPage() from an
// event starts a new page before the next band.
#include "dklib/dkrapor/engine/DkRaporExprU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QFontMetricsF;
class TDataSet;
class TDkrpComponent;
class TQRBand;
class TQRGroup;
class TQuickRep;

// The effective font of a control: its own, or (ParentFont) its parent's.
struct TDkEngFontKey {
  QString Name;
  double Size = 10;
  int Style = 0;
  QColor Color = Qt::black;
};

class TDkBandEngine {
public:
  explicit TDkBandEngine(TQuickRep *APage);
  ~TDkBandEngine();

  // The data set bound to the page, a sub-detail band or a data control (nullptr: none).
  std::function<TDataSet *(TDkrpComponent *AComponent)> DataSetOf;
  // The report at the start of each pass.
  std::function<void()> OnReportBeforePrint;
  std::function<void(TQRBand *ABand, bool &PrintBand)> OnBandBeforePrint;
  std::function<void(TQRBand *ABand, bool BandPrinted)> OnBandAfterPrint;
  // A label-like control's text as it prints (the owner may change it).
  std::function<void(TDkrpComponent *AControl, QString &AValue)> OnLabelPrint;
  // The picture of a picture or code control (null: nothing is drawn).
  std::function<QImage(TDkrpComponent *AControl)> PictureOf;
  // The environment of expressions (the engine adds the data sets' fields by name).
  TDkExprEnv ExprEnv;
  QString ReportTitle;

  std::unique_ptr<TDkPreparedReport> Prepare();

  // While preparing: start a new page before the next band.
  void NewPage() { FNewPageRequested = true; }
  int PageNumber() const { return FPageNumber; }
  // The pages of the first pass (0 during it).
  int PageCount() const { return FPageCount; }
  bool FinalPass() const { return FFinal; }
  TQuickRep *Page() const { return FPage; }
  // Detail records printed in this pass.
  int DetailNo() const { return FDetailNo; }

  // A control's text as it would print now (label, data field, expression, system data,
  // memo), before OnLabelPrint.
  QString ControlText(TDkrpComponent *AControl);
  // The value of an expression now.
  TDkExprValue Evaluate(const QString &AExpression);

private:
  TQuickRep *FPage;
  bool FFinal = false;
  bool FNewPageRequested = false;
  int FPageNumber = 0;
  int FPageCount = 0;
  int FDetailNo = 0;
  TDkPreparedReport *FOut = nullptr;
  TDkPrepPage *FCur = nullptr;
  double FY = 0, FColTop = 0, FBottom = 0;
  int FColumn = 0;
  bool FInPageBand = false;
  QList<TQRBand *> FBands;
  // The last picture of each field code control.
  QHash<TDkrpComponent *, QImage> FLastCodes;
  // Text metrics by font (measuring makes a font each time otherwise).
  TDkTextMetrics FTextMetrics;
  const QFontMetricsF &Metrics(const TDkEngFontKey &AFont);

  // The aggregates of each expression label that has them, in the order of their calls.
  struct TDkAggState {
    qint64 Count = 0;
    double Sum = 0;
    qint64 IntSum = 0;
    bool AllInt = true;
    bool Seen = false;
    TDkExprValue Max, Min;
  };
  QList<TDkrpComponent *> FAggControls;
  // What the report's controls and bands ask for, read once per report.
  QHash<TQRBand *, QList<TDkrpComponent *>> FStretchers, FResetters;
  QSet<TDkrpComponent *> FAlignedToBand;
  QSet<TQRBand *> FFramedBands;
  bool FPageFramed = false;
  QHash<TDkrpComponent *, QList<TDkAggState>> FAggs;
  // The group bands whose header printed and whose footer has not yet, outer first.
  QList<TQRGroup *> FOpenGroups;
  bool FReprinting = false;
  // The stretched controls of the band being printed: their lines, the height of one, and
  // the first line still to print; the texts worked out for the band; and the lines each
  // prints in the part of the band being placed.
  struct TDkStretch {
    QStringList Lines;
    double LineMm = 0;
    int Next = 0;
  };
  struct TDkLineRange {
    int From = 0, To = 0;
    double Top = 0;
  };
  QHash<TDkrpComponent *, TDkStretch> FStretch;
  QHash<TDkrpComponent *, QString> FTexts;
  QHash<TDkrpComponent *, TDkLineRange> FLineRanges;

  void RunPass();
  void StartPage();
  void EndPage();
  // The page set-up, read at the start of each pass.
  QSizeF FPageSize;
  QRectF FPrintable;
  int FColumns = 1;
  double FColumnSpace = 0;
  void ReadPageSetUp();
  QRectF Printable() const { return FPrintable; }
  double ColumnWidth() const;
  double ColumnLeft() const;
  bool IsColumnBand(TQRBand *ABand) const;
  // The next column of the page (false on the last); the next column, else a new page.
  bool NextColumn();
  void NextColumnOrPage(TQRBand *ABand);
  TQRBand *Band(const QString &AType) const;
  TQRBand *BandByName(const QString &AName) const;
  QList<TQRGroup *> GroupsOf(TDkrpComponent *AMaster) const;
  // Prints a band with its child bands; false when it was vetoed.
  bool PrintBand(TQRBand *ABand);
  // The records of a data set: group headers and footers, the detail band (ADetail, may be
  // nullptr), the sub-details of each record.
  void PrintRecords(TDkrpComponent *AMaster, TDataSet *AData, TQRBand *ADetail);
  // A record of AMaster: its detail band (may be nullptr) and its aggregates.
  void PrintDetail(TDkrpComponent *AMaster, TQRBand *ADetail);
  void AccumulateFor(TQRBand *ABand);
  void Accumulate(TDkrpComponent *AMaster);
  TQRBand *FAccumulateBand = nullptr;
  TDkrpComponent *FAccumulateMaster = nullptr;
  TDkExprValue AggregateValue(TDkrpComponent *AControl, int AIndex, const QString &AName) const;
  bool Stretches(TDkrpComponent *AControl) const;
  // The stretched controls' lines, broken at their own widths (FStretch); the band's
  // height (AHeight as designed) with them.
  double StretchBand(TQRBand *ABand, double AHeight);
  // A control's text as it prints (the band's worked-out text when there is one).
  QString PrintText(TDkrpComponent *AControl);
  // One part of a band: the whole band, its first part down to the page's end, or
  // (AContinued) the continued lines of its stretched controls.
  void PlaceBand(TQRBand *ABand, double AX, double AY, double AWidth, double AHeight, bool AContinued);
  void FrameLines(TDkrpComponent *AComponent, const QRectF &ARect);
  void PrintControl(TDkrpComponent *AControl, const QRectF &ABandRect, const TDkEngFontKey &AParentFont);
  void PrintSubDetails(TDkrpComponent *AMaster);
};

// The place of a band-report control or band in millimetres (Size, or the pixel
// properties at 96 dpi when Size is not stored).
QRectF DkrpRectMm(const TDkrpComponent *AComponent);
// The value of a field for an expression (numbers, Booleans, texts).
class TField;
TDkExprValue DkrpFieldValue(TField *AField);
// The picture of a stored Picture.Data value: the graphic class's name (a length byte and
// the name), for a bitmap its 4-byte size, then the picture file's bytes.
struct TDkrpValue;
QImage DkrpPictureImage(const TDkrpValue &AValue);
// A picture as Picture.Data stores it: the class name "TPngImage" and the PNG file.
TDkrpValue DkrpPictureValue(const QImage &AImage);
// A stored colour (TColor) as a colour; invalid for clNone.
QColor DkrpColor(int AColor);

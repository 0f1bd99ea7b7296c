#pragma once
// The band-report engine: lays out one band-report page (TQuickRep of the report model)
// over its data sets into prepared pages (TDkPreparedReport).
//
// Page set-up is in millimetres (Page.Width, Page.Length, the margins, Columns and
// ColumnSpace); bands and controls take their place and size from Size (millimetres).
// Bands: rbTitle (first page), rbPageHeader, rbColumnHeader (each column), rbDetail (each
// record of the page's data set, once without one), TQRSubDetail bands (each record of
// their own data set after each detail; their HeaderBand and FooterBand around them),
// rbSummary (after the last record), rbPageFooter (at the bottom of every page), and
// rbChild bands (printed after the band their ParentBand names). Detail-like bands flow
// down the columns.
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
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QFontMetricsF;
class TDataSet;
class TDkrpComponent;
class TQRBand;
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
  std::map<QString, std::unique_ptr<QFontMetricsF>> FMetrics;
  const QFontMetricsF &Metrics(const TDkEngFontKey &AFont);

  void RunPass();
  void StartPage();
  void EndPage();
  QRectF Printable() const;
  double ColumnWidth() const;
  bool IsColumnBand(TQRBand *ABand) const;
  TQRBand *Band(const QString &AType) const;
  TQRBand *BandByName(const QString &AName) const;
  // Prints a band with its child bands; false when it was vetoed.
  bool PrintBand(TQRBand *ABand);
  void PlaceBand(TQRBand *ABand, double AX, double AY, double AWidth);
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
// A stored colour (TColor) as a colour; invalid for clNone.
QColor DkrpColor(int AColor);

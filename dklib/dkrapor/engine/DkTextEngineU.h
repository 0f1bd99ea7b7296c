#pragma once
// The text (dot-matrix) report engine: a text page laid out in character cells, pages of
// PageWidth characters by PageHeight lines. Bands: title (first page), page header, column
// header (every page), detail (each record of the page's data set; once without one),
// sub-detail (each record of its own data set after each master record), summary, page
// footer (bottom of every page). Labels print their caption or their variable's text,
// system labels the page number, page count, record number, date and time, total labels
// the running sum of their variable.
//
// The field variables ("gfield_" + label) and sum variables ("gfield_Total" + label) are
// made by the run form's binding and held here. Two passes: the first counts the pages,
// the second makes them. The printer object holds the printed lines with the control
// strings of the dot-matrix printer; the TXT export is made from it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TDkrpComponent;
class TZRBand;
class TZReport;

// A field variable (a field of a data set, with its mask) or a sum variable over one.
struct TDkTextVariable {
  QString Name;
  TDataSet *DataSet = nullptr;
  QString FieldName;
  QString Mask;
  // The band whose records move it: the page (detail) or a sub-detail band.
  TDkrpComponent *Master = nullptr;
  bool Total = false;
  QString Source; // the field variable a sum adds up
  double Sum = 0;
};

// The Turkish letters Ç Ö Ü Ğ İ Ş (and small) as C O U G I S; with ANoBreakSpace also the
// no-break space as a blank.
QString DkTextFoldTurkish(const QString &AText, bool ANoBreakSpace = false);

// The text of a field through a mask (numbers by FormatFloat, dates and times by
// FormatDateTime), its display text without one.
class TField;
QString DkTextFieldText(TField *AField, const QString &AMask);

class TDkTextEngine {
public:
  explicit TDkTextEngine(TZReport *APage);

  TZReport *Page;
  QList<TDkTextVariable> Variables;
  const TDkTextVariable *FindVariable(const QString &AName) const;

  // The data set of the page or a sub-detail band.
  std::function<TDataSet *(TDkrpComponent *)> DataSetOf;
  // Before a label prints: its text may change, DoPrint False leaves its cells blank.
  std::function<void(TDkrpComponent *ALabel, QString &AText, bool &DoPrint)> OnLabelBeforePrint;

  // The pages, each PageHeight lines (trailing blanks cut).
  QList<QStringList> Prepare();

  int Width() const;
  int Length() const;
  // While printing: the current page (1-based), the pages of the report (after the
  // counting pass; 0 during it) and the current record of the page's data set (0-based).
  int PageNumber() const { return FPageNumber; }
  int PageCount() const { return FPageCount; }
  int RecordNumber() const { return FRecordNumber; }

private:
  QList<QStringList> FPages;
  bool FDraw = false;
  int FLine = 0;
  int FPageNumber = 0;
  int FPageCount = 0;
  int FRecordNumber = 0;
  void Run();
  void NewPage();
  void EndPage();
  void PlaceBand(TZRBand *ABand);
  void DrawBand(TZRBand *ABand, int ALine);
  void Accumulate(TDkrpComponent *AMaster);
  QString VariableText(const QString &AName) const;
  int FooterHeight() const;
};

// The printer object: the printed lines as the printer gets them. The first line holds the
// report start (reset ESC "@", ESC "C" + the page length, condensed chr 15 above 150
// characters); then the pages, each PageHeight lines (the last without its blank lines at
// the end); the last line is the report finish
// (chr 18 when condensed, a form feed).
struct TDkTextPrinter {
  QStringList Lines;
  int Width = 80;
  int Length = 66;
  int PageCount = 0;
  // The bytes for the printer: the lines joined by CR LF (Latin-1; the engine's texts are
  // folded to ASCII by the labels' print handling).
  QByteArray Bytes() const;
  // The dot-matrix text export: "***WIDTH=", "***HEIGHT=", "***PAGECOUNT=" lines, then the
  // printed lines from the second on without ESC "G", ESC "H" and "\=", form-feed-only lines
  // dropped, joined by CR LF (no break after the last).
  QByteArray TxtExport() const;
};
TDkTextPrinter DkTextPrint(const QList<QStringList> &APages, int AWidth, int ALength);

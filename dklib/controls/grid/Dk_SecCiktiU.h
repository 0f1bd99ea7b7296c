#pragma once
// TDk_SecCiktiF: the list report of chosen fields of a data grid's dataset
// (TDKRXDBGrid::SeciliCikti shows it modally).
//
// - "Mevcut Alanlar" holds every field of the dataset (sorted, several may be selected),
//   each by the caption the grid shows it under (a field without a column by its display
//   label; a caption that two fields share carries the field name in brackets);
//   ">" and ">>" move the selected or all of them to "Seçilen alanlar", "<" and "<<" back;
//   afterwards the item at the old place (or the last one) is selected; each button is
//   enabled only while its source list has items.
// - When the form shows, every field that a grid column shows gets a display width in
//   characters from the column's width in the grid's font: (width + half the average
//   character width - 3) / average character width. The report's columns are that wide.
// - "Ön İzleme" previews the report (title "Liste", font size 8, the chosen fields in
//   their order, one line per record) in the print preview, modally, with the dataset's
//   controls disabled meanwhile; with no field chosen it says "Seçili çıktı için en az 1
//   alan seçilmelidir". "Kapat" and Esc close.
//
// The report is the report library's band report (GridReportFactory().ListReport); a
// program without that library gets the lines below, printed through Qt's print preview.
#include "platform/ui/Forms.h"

#include <QHash>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;
class TButton;
class TDataSet;
class TDKRXDBGrid;
class TDkGenelCmp;
class TLabel;
class TListBox;

namespace Dk_SecCikti {
// The report's text: the title "Liste", the fields' display labels, then one line per
// record from the first to the last; every column as wide as its field's display width
// (at least as wide as its label), one blank between columns. The dataset's position is
// kept.
QStringList ListReportLines(TDataSet *ADataSet, const QStringList &AFieldNames);
// Prints the lines in size 8 on as many pages as they need; the title and the labels
// head every page.
void PrintListReport(QPagedPaintDevice &APrinter, const QStringList &ALines);
} // namespace Dk_SecCikti

class TDk_SecCiktiF : public TForm {
  Q_OBJECT
public:
  explicit TDk_SecCiktiF(TComponent *AOwner = nullptr);
  ~TDk_SecCiktiF() override;
  QString ClassName() const override { return QStringLiteral("TDk_SecCiktiF"); }

  TDKRXDBGrid *Grid() const;
  void SetGrid(TDKRXDBGrid *AValue);
  TDkGenelCmp *DkGenel() const;
  void SetDkGenel(TDkGenelCmp *AValue);

  TLabel *LblMevcut;
  TLabel *LblSecilen;
  TListBox *SrcList; // "Mevcut Alanlar"
  TListBox *DstList; // "Seçilen alanlar"
  TButton *IncludeBtn;
  TButton *IncAllBtn;
  TButton *ExcludeBtn;
  TButton *ExAllBtn;
  TButton *BtnOnIzleme;
  TButton *BtnKapat;
  TLabel *LblNot1;
  TLabel *LblNot2;

  void MoveSelected(TListBox *ASource, TListBox *ATarget, bool ASorted);
  void SetButtons();
  // "Ön İzleme".
  void OnIzleme();

protected:
  void DoShow() override;

private:
  QString Tr(const QString &AText) const;
  // The field behind each caption of the two lists.
  QHash<QString, QString> FFieldOfCaption;
  TComponentRef<TDKRXDBGrid> FGrid{this};
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};

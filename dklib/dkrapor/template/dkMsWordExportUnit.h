#pragma once
// TDkMSWordExport: the Word-style engine of ".doc" templates. No Word exists on this
// platform; the engine runs on the same office bridge as Writer (platform/office) with
// Word's effects: a search always starts at the document's beginning, replacing a text
// changes its first occurrence, a table takes the place of the found text, table rows
// are copied and cut as rows, and ".doc" files are read and written in the Word 97
// format. Rows and columns of this engine are 1-based, as Word counts them.
#include "dklib/dkrapor/template/dkOOWordExportUnit.h"

enum TSayfaYonu { syDikey = 0, syYatay = 1 };

class TDkMSWordExport {
public:
  TDkMSWordExport();
  ~TDkMSWordExport();

  bool Connected() const { return bool(FConnection); }
  bool Open(const QString &aFileName);
  // False before any document exists.
  bool SaveAs(const QString &aFileName);
  void CloseDocument();
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  Office::TOfficeDocument *AddPage();
  QString GetContent();

  bool Search(const QString &Aranan, bool Select = true);
  // The first occurrence.
  bool Replace(const QString &Kelime, const QString &ileDegistir);
  void DeleteWord(const QString &Aranan);
  void MoveDown(int aCount);
  void SelectParagraf(int aCount);
  void Cut();
  void Paste();
  void AddParagraf();
  void Write(const QString &aText);
  void GotoLine(int Satir);
  int GetParagrafCount();
  void InsertParagraphAfter();
  void Print();

  int GetTableCount();
  Office::TOfficeTable GetTable(int aTableNo);
  int GetRowCount(int aTableNo);
  int GetColCount(int aTableNo);
  // The 1-based number of the table holding the selection (raises outside every table).
  int GetCurrentTableIndex();
  int GetCurrentRowIndex();
  void SelectRow(const Office::TOfficeTable &aTable, int RowFrom, int RowTO);
  void CopyRow(const Office::TOfficeTable &aTable, int RowFrom, int RowTO);
  void CutRow(const Office::TOfficeTable &aTable, int RowFrom, int RowTO);
  // A table of rows × columns in place of the last found text (at the selection when
  // nothing was searched); it becomes WordTable.
  Office::TOfficeTable AddTable(int RowCount, int ColCount);
  bool SetCellValue(int iRow, int iCol, const QString &Value);
  bool DataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList, bool AllFields);

  Office::TOfficeTable WordTable;
  TOnGetDataEvent OnGetData;
  TSayfaYonu SayfaYonu = syDikey;
  int TopMargin = 43, BottomMargin = 43, LeftMargin = 43, RightMargin = 43;
  QString FontName = QStringLiteral("Arial");
  int FontSize = 11;
  Office::TOfficeDocument *Document() const { return FDocument.get(); }

private:
  Office::TOfficeConnectionRef FConnection;
  std::unique_ptr<Office::TOfficeDocument> FDocument;
  bool FVisible = true;
  bool FSearched = false;
  QString FLastFile;
  void NeedDocument() const;
};

#pragma once
// TDkOOWordExport: the Writer connection of the template reports, over the office bridge
// (platform/office). The program's office connection is shared by every instance; the
// office process ends when the last holder lets go.
//
// Copy, cut and paste, the file insertion and the deletion that the office's dispatch
// commands (.uno:Copy, .uno:Cut, .uno:Paste, .uno:InsertDoc, .uno:Delete) would do need
// a frame with a display; the bridge does them through the document's interfaces (see
// platform/office/OfficeU.h), with the same effect.
#include "platform/office/OfficeU.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataSet;
class TField;

// Lets the owner rewrite a cell's text during a data set export.
using TOnGetDataEvent = std::function<void(TDataSet *DataSet, TField *Field, QString &Value)>;

struct TCellAdresRec {
  int Col = 0;
  int Row = 0;
};

// The text of a field for a table cell (dates in the short date form, times in the long
// time form, date-times in the default form); empty for a null field.
QString DkWordFieldText(TField *AField);

class TDkOOWordExport {
public:
  // Connects to the office (raises Office::EOfficeError when it cannot be started).
  TDkOOWordExport();
  ~TDkOOWordExport();

  bool Connect();
  bool Connected() const { return bool(FConnection); }
  // Opens the file (visible unless Visible was set false); false on a failure.
  bool Open(const QString &aFileName);
  // A new empty document becomes the held one.
  Office::TOfficeDocument *AddPage();
  // Saves the held document; ".doc" names are written with the Word 97 filter.
  bool SaveAs(const QString &aFileName);
  void CloseDocument();
  bool Visible() const { return FVisible; }
  // Opens the last file again with the new setting (the earlier document stays).
  void SetVisible(bool Value);
  void Print();
  QString GetContent();

  bool Search(const QString &Kelime);
  // Every occurrence.
  void Replace(const QString &Kelime, const QString &Degistir);
  void Replace(const QStringList &Kelime, const QStringList &Degistir);
  // The text and a paragraph break (a document is made when none is held).
  void Write(const QString &aText);
  void InsertTextWriter(const QString &aText);

  // A table at the view cursor, the current table afterwards.
  Office::TOfficeTable AddTable(int iRow, int iCol, const QString &tblName, int iLeftMargin);
  bool SetCellValue(Office::TOfficeTable objTable, int iRow, int iCol, const QString &aValue);
  bool SetCellValue(int iRow, int iCol, const QString &aValue);
  void InsertIntoCell(const QString &strCellName, const QString &strText, Office::TOfficeTable objTable);
  int GetTableCount();
  Office::TOfficeTable GetTable(int TableNo);
  int GetTableRowCount(const Office::TOfficeTable &aTable) const { return aTable.RowCount(); }
  int GetTableColCount(const Office::TOfficeTable &aTable) const { return aTable.ColCount(); }

  void CopySelection();
  void CutSelection();
  void Paste();
  void InsertFile(const QString &aFileName);
  bool DeleteWord();
  void GotoPage(int) {}

  static TCellAdresRec CellNameToCR(const QString &CellName);
  // Column letters of a 1-based column: A … Z, then AA, AB …
  static QString ColumnName(int ACol);

  bool DataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList, bool AllFields);

  TOnGetDataEvent OnGetData;
  Office::TOfficeDocument *OfficeDocument() const { return FDocument.get(); }

private:
  Office::TOfficeConnectionRef FConnection;
  std::unique_ptr<Office::TOfficeDocument> FDocument;
  std::vector<std::unique_ptr<Office::TOfficeDocument>> FOtherWindows;
  Office::TOfficeTable FOTable;
  QString FLastFile;
  bool FVisible = true;
  bool FDocumentOpened = false;
  void NeedOffice(const char *AMessage = nullptr) const;
};

// The data set's rows as a table of the document (shared by both engines): the caption
// row when asked, then one row per record (at least one); the listed fields' labels in
// the caption row; the controls are enabled again afterwards.
bool DkWordDataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList, bool AllFields,
                         const TOnGetDataEvent &OnGetData,
                         const std::function<void(int ARows, int ACols)> &AAddTable,
                         const std::function<void(int ARow, int ACol, const QString &AText)> &ASetCell);

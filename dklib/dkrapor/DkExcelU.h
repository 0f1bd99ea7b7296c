#pragma once
// The spreadsheet reader of the grid's import: opens a workbook and reads one sheet cell
// by cell. The file is read by its content, whichever application the user chose
// (FExcelTuru): an Office Open XML workbook (.xlsx) and an OpenDocument spreadsheet
// (.ods) directly; any other file (an old binary .xls workbook above all) is first
// converted to a workbook by LibreOffice in a temporary folder that is removed afterwards.
//
// Cells read as the spreadsheet shows them in the general format: texts as they stand
// (rich text runs joined), numbers in their shortest form without a thousands separator
// and with a point (15, 1.5, 12345678901), booleans "TRUE" and "FALSE", dates and times
// in the program's date format (dd.mm.yyyy, with hh:nn:ss when there is a time).
#include "dklib/controls/grid/DkGridReportIntf.h"

#include <QHash>
#include <QString>

class TDkExcel : public TDkExcelBase {
public:
  explicit TDkExcel(TComponent *AOwner = nullptr);
  ~TDkExcel() override;
  QString ClassName() const override { return QStringLiteral("TDkExcel"); }

  // True reads sheet FSayfaNo of FDosyaAdi (the previous sheet is forgotten first); a
  // missing or unreadable file or a sheet the workbook lacks raises, the reader stays
  // closed. False forgets the sheet.
  void SetActive(bool AValue) override;
  bool Active() const override { return FActive; }
  // The number of the last row that holds a cell with a value (0 for an empty sheet), so
  // that rows 1 to UsedRows cover the whole sheet.
  int UsedRows() const override { return FUsedRows; }
  // The number of the last column that holds a cell with a value.
  int UsedColumns() const { return FUsedColumns; }
  QString GetStrValue(int AColumn, int ARow) const override;
  // The names of the workbook's sheets, in their order (after SetActive(true)).
  const QStringList &SheetNames() const { return FSheetNames; }

  // The program LibreOffice is started as ("soffice", found on the PATH).
  static QString &OfficeProgram();

  // The cells of a sheet by row and column (1-based), only those with a value.
  using TCells = QHash<quint64, QString>;
  static quint64 CellKey(int AColumn, int ARow) { return (quint64(quint32(ARow)) << 32) | quint32(AColumn); }

private:
  void Open();
  void Clear();
  bool FActive = false;
  TCells FCells;
  int FUsedRows = 0;
  int FUsedColumns = 0;
  QStringList FSheetNames;
};

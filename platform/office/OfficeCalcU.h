#pragma once
// The spreadsheet side of the office automation bridge: one Calc document of the program's
// office connection (OfficeConnect), driven cell by cell. Sheets, columns and rows are
// 0-based here, as the office counts them.
//
// The range commands the office runs as dispatch commands (go to a cell, group, merge)
// come from the interfaces here, as the text side does: the controller's selection, the
// sheet's outline and the range's merging.
#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Office {

class TOfficeSpreadsheet {
public:
  // Loads a file (the office finds its format); Hidden: opened without a window.
  static std::unique_ptr<TOfficeSpreadsheet> Load(const TOfficeConnectionRef &AConnection, const QString &AFileName,
                                                  bool AHidden);
  // A new spreadsheet document.
  static std::unique_ptr<TOfficeSpreadsheet> New(const TOfficeConnectionRef &AConnection, bool AHidden);
  ~TOfficeSpreadsheet();

  // Stores under the name (the document is that file afterwards), overwriting; AFilter
  // empty: the format the name's extension gives (".xlsx" Calc MS Excel 2007 XML, ".xls"
  // MS Excel 97, otherwise the office's own). Raises EOfficeError on a failure.
  void StoreAs(const QString &AFileName, const QString &AFilter = QString());
  // Stores into the file it was loaded from or last stored as.
  void Store();
  void Close();
  bool IsClosed() const;

  int SheetCount() const;
  QString SheetName(int ASheet) const;
  // -1 when there is no sheet of that name.
  int SheetIndex(const QString &AName) const;
  // The sheet shown by the document's view.
  void SetActiveSheet(int ASheet);
  int ActiveSheet() const;
  // Inserts a new empty sheet of that name at the index.
  void InsertSheet(const QString &AName, int AIndex);
  // Removes the sheet; raises when there is none at that index.
  void RemoveSheet(int ASheet);

  TOfficeCellContent Cell(int ASheet, int AColumn, int ARow) const;
  // The text the cell shows.
  QString CellString(int ASheet, int AColumn, int ARow) const;
  void SetCellString(int ASheet, int AColumn, int ARow, const QString &AText);
  void SetCellValue(int ASheet, int AColumn, int ARow, double AValue);
  // A property of the cell (CellBackColor, CharColor, CharFontName, CharHeight, ParaAdjust,
  // NumberFormat, CharWeight, CharUnderline …); a QVariant of int, double, bool or string.
  void SetCellProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue);
  QVariant CellProperty(int ASheet, int AColumn, int ARow, const QString &AName) const;
  // A character property of the cell's whole text, through a text cursor over it.
  void SetCellTextProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue);
  // The paragraph adjustment of the cell (com.sun.star.style.ParagraphAdjust: 0 left,
  // 1 right, 2 block, 3 centre).
  void SetCellParaAdjust(int ASheet, int AColumn, int ARow, int AAdjust);
  int CellParaAdjust(int ASheet, int AColumn, int ARow) const;
  // The slant of the cell's characters (com.sun.star.awt.FontSlant ITALIC or NONE).
  void SetCellItalic(int ASheet, int AColumn, int ARow, bool AOn);
  bool CellItalic(int ASheet, int AColumn, int ARow) const;
  // Properties of a whole column (Width, OptimalWidth …) and row (Height …).
  void SetColumnProperty(int ASheet, int AColumn, const QString &AName, const QVariant &AValue);
  QVariant ColumnProperty(int ASheet, int AColumn, const QString &AName) const;
  void SetRowProperty(int ASheet, int ARow, const QString &AName, const QVariant &AValue);
  QVariant RowProperty(int ASheet, int ARow, const QString &AName) const;

  // The end of the used area as a cursor from A1 finds it (first row and column 0), and
  // the bounds of the cells that hold something.
  TOfficeUsedArea UsedAreaFromStart(int ASheet) const;
  TOfficeUsedArea ContentArea(int ASheet) const;

  // Range commands over a range text of the active sheet ("3:7", "A1:C1").
  void SelectRange(const QString &ARange);
  void GroupRows(int ASheet, int AFirstRow, int ALastRow);
  bool RowsGrouped(int ASheet, int ARow) const;
  void MergeRange(int ASheet, const QString &ARange, bool AMerge);
  bool RangeMerged(int ASheet, const QString &ARange) const;
  // The bounds of the view's selection, 0-based: "StartColumn:StartRow,EndColumn:EndRow".
  QString SelectionName() const;

  struct TImpl;
  TImpl *Impl() const { return FImpl.get(); }

private:
  TOfficeSpreadsheet();
  std::unique_ptr<TImpl> FImpl;
};

} // namespace Office

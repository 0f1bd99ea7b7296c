#pragma once
// The office automation bridge: the word processor of the template reports, reached as a
// UNO client of LibreOffice (Writer). The UNO side is the office module, loaded when the
// program first connects (OfficeModulIntf.h); these classes hand every call to its objects.
//
// A connection starts its own office process: soffice.bin --headless --invisible
// --accept=pipe,name=<unique> with a profile folder of its own (-env:UserInstallation in
// a temporary folder), and ends that process by its id when it is freed (the office is
// asked to terminate first; the process is killed when it does not end). The program
// shares one connection among all its documents (OfficeConnect): it is started on first
// need and ended when its last holder lets go.
//
// Documents are driven through the office's interfaces only; where the office's dispatch
// commands need a frame with a display (.uno:Copy, .uno:Cut, .uno:Paste, .uno:InsertDoc,
// .uno:Delete), the same effect comes from the interfaces: the controller's transferable
// (XTransferableSupplier) for copy, cut and paste, the document insertion of a text cursor
// (XDocumentInsertable) for inserting a file, and the view cursor's text for deleting.
// The clipboard of these commands is the bridge's own, shared by every document of the
// program (a headless office has no system clipboard).
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QString>

#include <memory>

namespace Office {

// A failure of the office (it could not be started or reached, or an interface call
// failed); the message is the office's. One of the program's exceptions, so the
// application's handlers show and log it as any other.
class EOfficeError : public Exception {
public:
  explicit EOfficeError(const QString &AMessage) : Exception(AMessage) {}
  QString ClassName() const override { return QStringLiteral("EOfficeError"); }
};

class TOfficeConnection;
using TOfficeConnectionRef = std::shared_ptr<TOfficeConnection>;

// The program's connection; started when there is none. Raises EOfficeError when the
// office cannot be started or reached, or the office module (OfficeModulIntf.h) cannot be
// loaded.
TOfficeConnectionRef OfficeConnect();
// The ids of every office process the program started (for the tests' check that none is
// left), and whether one of them still runs.
QList<qint64> OfficeStartedProcessIds();
bool OfficeProcessRunning(qint64 APid);
// The office's own start program (soffice of its program folder), which shows a document in
// its word processor with "--writer <file>"; empty when the office is not installed there.
QString WriterProgram();

class TOfficeConnection {
public:
  ~TOfficeConnection();
  qint64 ProcessId() const;
  struct TImpl;
  TImpl *Impl() const { return FImpl.get(); }

private:
  TOfficeConnection();
  friend TOfficeConnectionRef OfficeConnect();
  std::unique_ptr<TImpl> FImpl;
};

// A text table of a document. Rows and columns are 0-based.
class TOfficeTable {
public:
  TOfficeTable();
  ~TOfficeTable();
  TOfficeTable(const TOfficeTable &);
  TOfficeTable &operator=(const TOfficeTable &);
  bool IsNull() const;
  QString Name() const;
  int RowCount() const;
  int ColCount() const;
  // Inserts the text at a new text cursor of the cell (at its start); false on a failure.
  bool InsertIntoCell(int ACol, int ARow, const QString &AText);
  bool InsertIntoCell(const QString &ACellName, const QString &AText);
  QString CellText(int ACol, int ARow) const;
  // Inserts rows before the row index.
  void InsertRows(int AIndex, int ACount);
  // Removes rows; a table left without rows is removed from its document.
  void RemoveRows(int AIndex, int ACount);
  struct TImpl;
  std::shared_ptr<TImpl> FImpl;
};

// One text document of the connection. The view cursor is the cursor of the document's
// controller (what is selected); the find operations select what they find.
class TOfficeDocument {
public:
  // Loads a file (the office finds its format); Hidden: opened without a window.
  static std::unique_ptr<TOfficeDocument> Load(const TOfficeConnectionRef &AConnection, const QString &AFileName,
                                               bool AHidden);
  // A new empty text document.
  static std::unique_ptr<TOfficeDocument> NewText(const TOfficeConnectionRef &AConnection, bool AHidden);
  ~TOfficeDocument();

  // Stores the document under the name (it is that file afterwards); AFilter empty: the
  // office's own format (writer8). False on a failure.
  bool StoreAs(const QString &AFileName, const QString &AFilter = QString());
  void Close();
  bool IsClosed() const;

  // The string of the document's text (the body; tables' texts are part of it).
  QString Text() const;
  // Appends a paragraph holding the text at the end of the body.
  void AppendParagraph(const QString &AText);
  // Inserts the text and a paragraph break at the start of the body.
  void InsertAtStart(const QString &AText);

  // The first occurrence from the document's start (case-insensitive, plain text), made the
  // selection; false when nothing is found.
  bool Search(const QString &AText, bool AWholeWords = false);
  // Extends the last found text up to the end of the next occurrence of AEnd after it
  // (in the same text) and selects that; false when AEnd does not follow.
  bool SelectFromFoundTo(const QString &AEnd);
  // Every occurrence replaced; the count.
  int ReplaceAll(const QString &AText, const QString &AWith);
  // The first occurrence from the document's start replaced (and selected); false when none.
  bool ReplaceFirst(const QString &AText, const QString &AWith);

  // The view cursor.
  QString SelectionText() const;
  void ViewGotoStart(bool AExtend);
  void ViewGotoEnd(bool AExtend);
  void ViewGotoEndOfText(bool AExtend); // the end of the text that holds the cursor
  bool ViewGoDown(int ALines, bool AExtend);
  bool ViewGoUp(int ALines, bool AExtend);
  // The selection's text removed.
  void DeleteSelection();
  // A paragraph break at the view cursor.
  void InsertParagraphBreak();

  // Copy and cut put the selection on the bridge's clipboard; paste inserts it at the
  // selection. False when nothing was selected (copy, cut) or held (paste).
  bool CopySelection();
  bool CutSelection();
  bool Paste();
  // The content of a file inserted at the view cursor.
  bool InsertFile(const QString &AFileName);

  // Text tables.
  int TableCount() const;
  TOfficeTable Table(int AIndex) const;
  TOfficeTable TableByName(const QString &AName) const;
  // A new table of rows × columns at the view cursor (the selection stays in the text);
  // ALeftMargin in 1/100 mm; AAutoFormat applied when the office knows it.
  TOfficeTable InsertTable(int ARows, int ACols, const QString &AName, int ALeftMargin, const QString &AAutoFormat);
  // A new table in place of the last found text (the found text is replaced); at the
  // view cursor when nothing was found.
  TOfficeTable ReplaceSelectionByTable(int ARows, int ACols);
  // The table holding the view cursor (null when outside every table) and its index,
  // -1 when none; the cursor's row in it.
  TOfficeTable SelectionTable(int *AIndex = nullptr, int *ARow = nullptr) const;
  // Selects rows ARowFrom..ARowTo (0-based, inclusive) of the table.
  void SelectTableRows(const TOfficeTable &ATable, int ARowFrom, int ARowTo);

  int ParagraphCount() const;
  // Prints with the office's defaults.
  void Print();

  struct TImpl;
  TImpl *Impl() const { return FImpl.get(); }

private:
  TOfficeDocument();
  std::unique_ptr<TImpl> FImpl;
};

// The file URL of a local path ("file:///..." with the path's characters encoded).
QString OfficeFileUrl(const QString &APath);

} // namespace Office

/*
 * Drives one office text document over a connection taken in the constructor, turning 1-based
 * table, row and column numbers into the bridge's 0-based ones. Open or AddPage supplies the
 * document the other methods work on, and CloseDocument drops it. State links some calls: a
 * successful Search makes the next AddTable replace the found text, and AddTable leaves its table
 * in WordTable, where SetCellValue writes. Copied or cut table rows lie in one program-wide store
 * shared by all instances, which Paste prefers to the office clipboard.
 */
#include "dklib/dkrapor/template/dkMsWordExportUnit.h"

#include "platform/db/DataSet.h"

using namespace Office;

static const char *const DkMsWordNoConnection = "Ofis Word Bağlantısı Kurulmamış";

namespace {
// Table rows on the clipboard (copied or cut with CopyRow/CutRow): their cell texts, and
// the table and document they came from. The office does not paste a selection of table
// rows as rows, so pasting them appends rows to that table (in its document) or makes a
// table of them (elsewhere), as Word does.
struct TDkMsWordRows {
  // While set, Paste uses the rows below instead of the office clipboard. Cut clears it; Paste
  // does not, so the same rows can be pasted repeatedly.
  bool Held = false;
  QList<QStringList> Cells;
  TOfficeTable Source;
  // Not owned, only compared with the pasting engine's document. DkMsWordForgetDocument clears it
  // before that document is replaced or destroyed.
  const TOfficeDocument *Document = nullptr;
};
TDkMsWordRows &DkMsWordRows() {
  static TDkMsWordRows R;
  return R;
}
// AFrom and ATo are 0-based and both included.
void DkMsWordHoldRows(const TOfficeTable &ATable, int AFrom, int ATo, const TOfficeDocument *ADoc, bool ACut) {
  TDkMsWordRows &R = DkMsWordRows();
  R.Held = true;
  R.Cells.clear();
  for (int Row = AFrom; Row <= ATo; ++Row) {
    QStringList L;
    for (int C = 0; C < ATable.ColCount(); ++C)
      L.append(ATable.CellText(C, Row));
    R.Cells.append(L);
  }
  // Cut rows keep only their texts. With no source table or document, Paste takes its new-table
  // branch even in the document they were cut from.
  R.Source = ACut ? TOfficeTable() : ATable;
  R.Document = ACut ? nullptr : ADoc;
}
// The rows' table goes with its document (it holds the office connection).
void DkMsWordForgetDocument(const TOfficeDocument *ADoc) {
  // Held and Cells stay, so the texts can still be pasted elsewhere as a new table after their
  // document has gone.
  if (ADoc && DkMsWordRows().Document == ADoc) {
    DkMsWordRows().Document = nullptr;
    DkMsWordRows().Source = TOfficeTable();
  }
}
} // namespace

TDkMSWordExport::TDkMSWordExport() { FConnection = OfficeConnect(); }

// Everything that hangs on the document goes before it, and the connection goes last.
TDkMSWordExport::~TDkMSWordExport() {
  DkMsWordForgetDocument(FDocument.get());
  WordTable = TOfficeTable();
  FDocument.reset();
  FConnection.reset();
}

void TDkMSWordExport::NeedDocument() const {
  if (!FConnection || !FDocument)
    throw EOfficeError(QString::fromUtf8(DkMsWordNoConnection));
}

bool TDkMSWordExport::Open(const QString &aFileName) {
  if (!FConnection)
    throw EOfficeError(QString::fromUtf8(DkMsWordNoConnection));
  try {
    // Loading into a local first keeps the current document in place when the load fails. A failed
    // load gives False, while a missing connection raises.
    auto D = TOfficeDocument::Load(FConnection, aFileName, !FVisible);
    DkMsWordForgetDocument(FDocument.get());
    FDocument = std::move(D);
    FLastFile = aFileName;
    FSearched = false;
    return true;
  } catch (const EOfficeError &) {
    return false;
  }
}

bool TDkMSWordExport::SaveAs(const QString &aFileName) {
  if (!FConnection)
    return true;
  // Before any document exists there is nothing to save: Word's error, False.
  if (!FDocument)
    return false;
  // Every name that does not end in ".odt" is written in the Word 97 format; ".odt" passes no
  // filter name.
  const bool Odt = aFileName.endsWith(QStringLiteral(".odt"), Qt::CaseInsensitive);
  return FDocument->StoreAs(aFileName, Odt ? QString() : QStringLiteral("MS Word 97"));
}

// FSearched needs no reset here: AddTable does nothing without a document, and both Open and
// AddPage clear it.
void TDkMSWordExport::CloseDocument() {
  DkMsWordForgetDocument(FDocument.get());
  WordTable = TOfficeTable();
  FDocument.reset();
}

// The engine keeps ownership of the returned document; the pointer ends with the next Open,
// AddPage or CloseDocument.
TOfficeDocument *TDkMSWordExport::AddPage() {
  if (!FConnection)
    return nullptr;
  DkMsWordForgetDocument(FDocument.get());
  FDocument = TOfficeDocument::NewText(FConnection, !FVisible);
  FSearched = false;
  return FDocument.get();
}

QString TDkMSWordExport::GetContent() { return FDocument ? FDocument->Text() : QString(); }

bool TDkMSWordExport::Search(const QString &Aranan, bool Select) {
  if (!FConnection || !FDocument)
    return false;
  // Always from the document's start.
  const bool Found = FDocument->Search(Aranan);
  // AddTable reads this to choose between replacing the found text and inserting at the selection.
  // A miss clears an earlier hit.
  FSearched = Found;
  (void)Select;
  return Found;
}

bool TDkMSWordExport::Replace(const QString &Kelime, const QString &ileDegistir) {
  try {
    if (!FDocument)
      return false;
    return FDocument->ReplaceFirst(Kelime, ileDegistir);
  } catch (const EOfficeError &) {
    return false;
  }
}

// Removes the first occurrence only, and nothing when the text is not found. FSearched stays set,
// so an AddTable right after it replaces the selection left there.
void TDkMSWordExport::DeleteWord(const QString &Aranan) {
  if (Search(Aranan, true))
    FDocument->DeleteSelection();
}

void TDkMSWordExport::MoveDown(int aCount) {
  NeedDocument();
  FDocument->ViewGoDown(aCount, false);
}

// Same movement as MoveDown, but the True extends the selection over the passage instead of just
// moving the cursor.
void TDkMSWordExport::SelectParagraf(int aCount) {
  NeedDocument();
  FDocument->ViewGoDown(aCount, true);
}

void TDkMSWordExport::Cut() {
  NeedDocument();
  // Rows held from an earlier CopyRow or CutRow must give way, or the next Paste would bring them
  // back instead of this selection.
  DkMsWordRows().Held = false;
  FDocument->CutSelection();
}

void TDkMSWordExport::Paste() {
  NeedDocument();
  TDkMsWordRows &R = DkMsWordRows();
  if (!R.Held) {
    FDocument->Paste();
    return;
  }
  const int Cols = R.Cells.isEmpty() ? 1 : std::max<int>(1, int(R.Cells.first().size()));
  TOfficeTable T;
  int First = 0;
  // Copied rows returning to their own document are appended to their table, wherever the cursor
  // is. With 5 rows there and 2 held, First is 5 and the texts go to 0-based rows 5 and 6.
  if (R.Document == FDocument.get() && !R.Source.IsNull()) {
    T = R.Source;
    First = T.RowCount();
    T.InsertRows(First, int(R.Cells.size()));
  } else {
    // Rows from another document, or cut ones, become a new table at the document's end; First
    // stays 0.
    FDocument->ViewGotoEnd(false);
    T = FDocument->InsertTable(int(R.Cells.size()), Cols, QString(), 0, QString());
  }
  for (int I = 0; I < R.Cells.size(); ++I)
    for (int C = 0; C < R.Cells[I].size(); ++C)
      if (!R.Cells[I][C].isEmpty())
        T.InsertIntoCell(C, First + I, R.Cells[I][C]);
}

void TDkMSWordExport::AddParagraf() {
  if (FDocument)
    FDocument->InsertParagraphBreak();
}

void TDkMSWordExport::Write(const QString &aText) {
  if (!FDocument)
    return;
  FDocument->AppendParagraph(aText);
}

void TDkMSWordExport::GotoLine(int Satir) {
  if (!FDocument)
    return;
  FDocument->ViewGotoStart(false);
  if (Satir > 1)
    FDocument->ViewGoDown(Satir - 1, false);
}

int TDkMSWordExport::GetParagrafCount() { return FDocument ? FDocument->ParagraphCount() : 0; }

void TDkMSWordExport::InsertParagraphAfter() {
  if (FDocument)
    FDocument->AppendParagraph(QString());
}

void TDkMSWordExport::Print() {
  if (!FDocument)
    throw EOfficeError(QStringLiteral("Ofis Word Bağlantısı Kurulmamış veya Geçerli Bir Sayfa Yok"));
  FDocument->Print();
}

int TDkMSWordExport::GetTableCount() {
  NeedDocument();
  return FDocument->TableCount();
}

TOfficeTable TDkMSWordExport::GetTable(int aTableNo) {
  NeedDocument();
  return FDocument->Table(aTableNo - 1);
}

int TDkMSWordExport::GetRowCount(int aTableNo) { return GetTable(aTableNo).RowCount(); }
int TDkMSWordExport::GetColCount(int aTableNo) { return GetTable(aTableNo).ColCount(); }

int TDkMSWordExport::GetCurrentTableIndex() {
  NeedDocument();
  int Index = -1;
  if (FDocument->SelectionTable(&Index).IsNull())
    throw EOfficeError(QStringLiteral("The selection is not in a table"));
  return Index + 1;
}

// Does not raise outside a table as GetCurrentTableIndex does: Row starts at -1, so the result is
// 0 when no row is reported.
int TDkMSWordExport::GetCurrentRowIndex() {
  NeedDocument();
  int Row = -1;
  FDocument->SelectionTable(nullptr, &Row);
  return Row + 1;
}

void TDkMSWordExport::SelectRow(const TOfficeTable &aTable, int RowFrom, int RowTO) {
  NeedDocument();
  FDocument->SelectTableRows(aTable, RowFrom - 1, RowTO - 1);
}

void TDkMSWordExport::CopyRow(const TOfficeTable &aTable, int RowFrom, int RowTO) {
  SelectRow(aTable, RowFrom, RowTO);
  DkMsWordHoldRows(aTable, RowFrom - 1, RowTO - 1, FDocument.get(), false);
}

// The texts must be held before the rows are removed, since they are read from the table's cells.
void TDkMSWordExport::CutRow(const TOfficeTable &aTable, int RowFrom, int RowTO) {
  SelectRow(aTable, RowFrom, RowTO);
  DkMsWordHoldRows(aTable, RowFrom - 1, RowTO - 1, FDocument.get(), true);
  // The rows themselves go (a cut of whole rows in Word).
  TOfficeTable T = aTable;
  // The count includes both ends: rows 3 to 5 become RemoveRows(2, 3).
  T.RemoveRows(RowFrom - 1, RowTO - RowFrom + 1);
  // The selection was in the rows that went: the cursor starts again at the beginning.
  FDocument->ViewGotoStart(false);
}

TOfficeTable TDkMSWordExport::AddTable(int RowCount, int ColCount) {
  if (!FDocument)
    return TOfficeTable();
  WordTable = FSearched ? FDocument->ReplaceSelectionByTable(RowCount, ColCount)
                        : FDocument->InsertTable(RowCount, ColCount, QString(), 0, QString());
  // One search serves one table; a second AddTable inserts at the selection unless Search succeeds
  // again.
  FSearched = false;
  return WordTable;
}

bool TDkMSWordExport::SetCellValue(int iRow, int iCol, const QString &Value) {
  // The bridge takes the column first: row 2, column 3 becomes InsertIntoCell(2, 1, ...).
  return WordTable.InsertIntoCell(iCol - 1, iRow - 1, Value);
}

bool TDkMSWordExport::DataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList,
                                    bool AllFields) {
  if (!FConnection)
    throw EOfficeError(QString::fromUtf8(DkMsWordNoConnection));
  if (!FDocument)
    AddPage();
  // The export first asks for the table, which AddTable puts into WordTable, and then fills it
  // through SetCellValue. Its cell numbers are 0-based, hence the + 1. After a successful Search
  // the table replaces the found text.
  return DkWordDataSetExport(
      DataSet, AddFieldTitle, AlanList, AllFields, OnGetData, [&](int R, int C) { AddTable(R, C); },
      [&](int R, int C, const QString &T) { SetCellValue(R + 1, C + 1, T); });
}

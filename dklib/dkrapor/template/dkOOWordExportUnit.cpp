/*
 * Exports data sets and texts into an office text document. DkWordDataSetExport walks the records
 * and knows nothing of the document: it asks for a table and hands over cell texts through two
 * callbacks, so both word engines share it. TDkOOWordExport holds the connection and the current
 * document, supplied by Open or AddPage, and counts tables, rows and columns from 0. AddTable
 * keeps its table in FOTable, which the SetCellValue overload without a table argument fills.
 */
#include "dklib/dkrapor/template/dkOOWordExportUnit.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

using namespace Office;

// Dates and times follow the program's default QLocale, so the text depends on the regional
// setting; other types use the field's own string. A missing or null field gives an empty text.
QString DkWordFieldText(TField *AField) {
  if (!AField || AField->IsNull())
    return QString();
  const QLocale L;
  switch (AField->DataType()) {
  case ftDate:
    return L.toString(DateTimeToQDateTime(AField->AsDateTime()).date(), QLocale::ShortFormat);
  case ftTime:
    return L.toString(DateTimeToQDateTime(AField->AsDateTime()).time(), QLocale::LongFormat);
  case ftDateTime:
  case ftTimeStamp:
    return L.toString(DateTimeToQDateTime(AField->AsDateTime()), QLocale::ShortFormat);
  default:
    return AField->AsString();
  }
}

// Any exception on the way, including one from a callback, ends as False; cells written before it
// stay in the document.
bool DkWordDataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList, bool AllFields,
                         const TOnGetDataEvent &OnGetData, const std::function<void(int, int)> &AAddTable,
                         const std::function<void(int, int, const QString &)> &ASetCell) {
  if (!DataSet)
    return false;
  // Remembered so that only a data set opened here is closed again. One that was already open
  // stays open, but its record position is not restored.
  const bool WasOpen = DataSet->Active();
  bool Ok = true;
  try {
    if (!WasOpen)
      DataSet->Open();
    DataSet->DisableControls();
    try {
      QList<TField *> Fields;
      if (AllFields) {
        for (int I = 0; I < DataSet->FieldCount(); ++I)
          Fields.append(DataSet->Fields()[I]);
      } else {
        for (const QString &N : AlanList)
          Fields.append(DataSet->FieldByName(N.trimmed()));
      }
      // A table needs at least one column, even when no field is chosen.
      const int Cols = std::max<int>(1, int(Fields.size()));
      // One row per record, at least one, and the caption row when asked.
      const int Rows = std::max(1, DataSet->RecordCount()) + (AddFieldTitle ? 1 : 0);
      // The table size is fixed before the walk. With 3 records and captions it has 4 rows:
      // captions in row 0, records in rows 1 to 3. An empty data set without captions still gets
      // one blank row.
      DataSet->First();
      AAddTable(Rows, Cols);
      int Row = 0;
      if (AddFieldTitle) {
        for (int J = 0; J < Fields.size(); ++J)
          ASetCell(0, J, Fields[J]->DisplayLabel());
        Row = 1;
      }
      while (!DataSet->Eof()) {
        for (int J = 0; J < Fields.size(); ++J) {
          TField *F = Fields[J];
          // Null fields leave their cell untouched, and OnGetData is not called for them.
          if (F->IsNull())
            continue;
          QString Text = DkWordFieldText(F);
          if (OnGetData)
            OnGetData(DataSet, F, Text);
          ASetCell(Row, J, Text);
        }
        ++Row;
        DataSet->Next();
      }
    } catch (...) {
      // DisableControls must be matched on the failing path too, or the bound controls would stay
      // frozen. The rethrow reaches the outer handler, which turns it into False.
      DataSet->EnableControls();
      throw;
    }
    DataSet->EnableControls();
  } catch (...) {
    Ok = false;
  }
  if (!WasOpen && DataSet->Active())
    DataSet->Close();
  return Ok;
}

// ---------------------------------------------------------------------------------------

TDkOOWordExport::TDkOOWordExport() { FConnection = OfficeConnect(); }

// The table, the windows set aside by SetVisible and the document go before the connection they
// were made with.
TDkOOWordExport::~TDkOOWordExport() {
  FOTable = TOfficeTable();
  FOtherWindows.clear();
  FDocument.reset();
  FConnection.reset();
}

// Tries again when the constructor got no connection; an existing one is kept.
bool TDkOOWordExport::Connect() {
  if (!FConnection)
    FConnection = OfficeConnect();
  return bool(FConnection);
}

// Guards the connection only, not the document. Callers check FDocument themselves, and AMessage
// replaces the standard text when given.
void TDkOOWordExport::NeedOffice(const char *AMessage) const {
  if (!FConnection)
    throw EOfficeError(AMessage ? QString::fromUtf8(AMessage) : QStringLiteral("Open Office Writer Oluşturulmamış"));
}

bool TDkOOWordExport::Open(const QString &aFileName) {
  NeedOffice();
  try {
    auto D = TOfficeDocument::Load(FConnection, aFileName, !FVisible);
    FDocument = std::move(D);
    FLastFile = aFileName;
    // Set only by Open. CloseDocument does nothing until an Open has succeeded, so a document made
    // by AddPage alone stays.
    FDocumentOpened = true;
    return true;
  } catch (const EOfficeError &) {
    return false;
  }
}

TOfficeDocument *TDkOOWordExport::AddPage() {
  NeedOffice();
  FDocument = TOfficeDocument::NewText(FConnection, !FVisible);
  return FDocument.get();
}

bool TDkOOWordExport::SaveAs(const QString &aFileName) {
  NeedOffice();
  if (!FDocument)
    return false;
  // The Word 97 filter is used only for names ending in ".doc"; others, ".docx" included, pass no
  // filter name.
  const bool Doc = aFileName.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive);
  return FDocument->StoreAs(aFileName, Doc ? QStringLiteral("MS Word 97") : QString());
}

void TDkOOWordExport::CloseDocument() {
  if (!FDocumentOpened)
    return;
  FOTable = TOfficeTable();
  FDocument.reset();
  FDocumentOpened = false;
  FLastFile.clear();
}

// With no file opened yet, only the flag changes, and it takes effect at the next Open or AddPage.
void TDkOOWordExport::SetVisible(bool Value) {
  FVisible = Value;
  if (FDocument && !FLastFile.isEmpty() && FConnection) {
    // The file gets a new window with the new setting; the earlier one stays open.
    try {
      auto D = TOfficeDocument::Load(FConnection, FLastFile, !FVisible);
      // Reached only after the reload succeeded, so a failed one leaves the current document in
      // use. The earlier window is kept in FOtherWindows until the destructor, since destroying
      // its document object here would not leave it open.
      FOtherWindows.push_back(std::move(FDocument));
      FDocument = std::move(D);
    } catch (const EOfficeError &) {
    }
  }
}

void TDkOOWordExport::Print() {
  if (!FDocument)
    throw EOfficeError(QStringLiteral("Open Office Writer Oluşturulmamış veya Geçerli Bir Sayfa Yok"));
  FDocument->Print();
}

QString TDkOOWordExport::GetContent() { return FDocument ? FDocument->Text() : QString(); }

bool TDkOOWordExport::Search(const QString &Kelime) {
  NeedOffice();
  return FDocument && FDocument->Search(Kelime);
}

void TDkOOWordExport::Replace(const QString &Kelime, const QString &Degistir) {
  NeedOffice("Open Ofis Writer Tanımlanmamış");
  if (FDocument)
    FDocument->ReplaceAll(Kelime, Degistir);
}

// Pairs are applied in order, each to the result of the one before: A to B followed by B to C
// turns A into C. Surplus entries of the longer list are ignored.
void TDkOOWordExport::Replace(const QStringList &Kelime, const QStringList &Degistir) {
  NeedOffice();
  if (!FDocument)
    return;
  for (int I = 0; I < Kelime.size() && I < Degistir.size(); ++I)
    FDocument->ReplaceAll(Kelime[I], Degistir[I]);
}

// Creates a document when there is none, where the Word engine's Write does nothing.
void TDkOOWordExport::Write(const QString &aText) {
  NeedOffice();
  if (!FDocument)
    AddPage();
  FDocument->AppendParagraph(aText);
}

void TDkOOWordExport::InsertTextWriter(const QString &aText) { Write(aText); }

// Needs a document to exist already; DataSetExport makes one first. The new table replaces the
// previous one in FOTable.
TOfficeTable TDkOOWordExport::AddTable(int iRow, int iCol, const QString &tblName, int iLeftMargin) {
  NeedOffice();
  FOTable = FDocument->InsertTable(iRow, iCol, tblName, iLeftMargin, QStringLiteral("MyCustomTableAutoFormat"));
  return FOTable;
}

// Row and column are 0-based and swap places in the call, because the bridge takes the column
// first.
bool TDkOOWordExport::SetCellValue(TOfficeTable objTable, int iRow, int iCol, const QString &aValue) {
  return objTable.InsertIntoCell(iCol, iRow, aValue);
}

bool TDkOOWordExport::SetCellValue(int iRow, int iCol, const QString &aValue) {
  return SetCellValue(FOTable, iRow, iCol, aValue);
}

void TDkOOWordExport::InsertIntoCell(const QString &strCellName, const QString &strText, TOfficeTable objTable) {
  objTable.InsertIntoCell(strCellName, strText);
}

int TDkOOWordExport::GetTableCount() { return FDocument ? FDocument->TableCount() : 0; }

// TableNo is 0-based and passed on unchanged, unlike the Word engine's GetTable, which subtracts
// 1.
TOfficeTable TDkOOWordExport::GetTable(int TableNo) { return FDocument ? FDocument->Table(TableNo) : TOfficeTable(); }

void TDkOOWordExport::CopySelection() {
  if (FDocument)
    FDocument->CopySelection();
}

void TDkOOWordExport::CutSelection() {
  if (FDocument)
    FDocument->CutSelection();
}

void TDkOOWordExport::Paste() {
  if (FDocument)
    FDocument->Paste();
}

void TDkOOWordExport::InsertFile(const QString &aFileName) {
  if (FDocument)
    FDocument->InsertFile(aFileName);
}

// Deletes the current selection, such as a text just found by Search. A missing connection gives
// False here instead of raising.
bool TDkOOWordExport::DeleteWord() {
  try {
    NeedOffice();
    if (!FDocument)
      return false;
    FDocument->DeleteSelection();
    return true;
  } catch (const EOfficeError &) {
    return false;
  }
}

// Turns a cell name of one or two column letters, in either case, into 0-based numbers: "B3" gives
// column 1, row 2, and "AB12" gives column 26 * 1 + 1 = 27, row 11. Without a number after the
// letters the row is -1.
TCellAdresRec TDkOOWordExport::CellNameToCR(const QString &CellName) {
  const QString S = CellName.toLower();
  int K = 0;
  while (K < S.size() && S.at(K) >= QLatin1Char('a') && S.at(K) <= QLatin1Char('z'))
    ++K;
  TCellAdresRec R;
  if (K == 1)
    R.Col = S.at(0).unicode() - 'a';
  else if (K >= 2)
    R.Col = 26 * (S.at(0).unicode() - 'a' + 1) + (S.at(1).unicode() - 'a');
  R.Row = S.mid(K).toInt() - 1;
  return R;
}

// ACol is 1-based, unlike the column from CellNameToCR; 0 or less gives an empty name.
QString TDkOOWordExport::ColumnName(int ACol) {
  QString R;
  int N = ACol;
  while (N > 0) {
    // There is no zero digit in these names, hence the N - 1. For 28 the first pass gives B and
    // leaves 1, the second puts A in front: "AB". 26 gives "Z" in one pass.
    const int D = (N - 1) % 26;
    R.prepend(QChar('A' + D));
    N = (N - 1) / 26;
  }
  return R;
}

bool TDkOOWordExport::DataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList,
                                    bool AllFields) {
  NeedOffice();
  if (!FDocument)
    AddPage();
  // The table is named after the data set. Cell numbers pass through unchanged, as both sides
  // count from 0.
  return DkWordDataSetExport(
      DataSet, AddFieldTitle, AlanList, AllFields, OnGetData,
      [&](int R, int C) { AddTable(R, C, DataSet->Name(), 0); },
      [&](int R, int C, const QString &T) { SetCellValue(R, C, T); });
}

#include "dklib/dkrapor/template/dkMsWordExportUnit.h"

#include "platform/db/DataSet.h"

using namespace Office;

static const char *const DkMsWordNoConnection = "Ofis Word Bağlantısı Kurulmamış";

TDkMSWordExport::TDkMSWordExport() { FConnection = OfficeConnect(); }

TDkMSWordExport::~TDkMSWordExport() {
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
    FDocument = TOfficeDocument::Load(FConnection, aFileName, !FVisible);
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
  const bool Odt = aFileName.endsWith(QStringLiteral(".odt"), Qt::CaseInsensitive);
  return FDocument->StoreAs(aFileName, Odt ? QString() : QStringLiteral("MS Word 97"));
}

void TDkMSWordExport::CloseDocument() {
  WordTable = TOfficeTable();
  FDocument.reset();
}

TOfficeDocument *TDkMSWordExport::AddPage() {
  if (!FConnection)
    return nullptr;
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

void TDkMSWordExport::DeleteWord(const QString &Aranan) {
  if (Search(Aranan, true))
    FDocument->DeleteSelection();
}

void TDkMSWordExport::MoveDown(int aCount) {
  NeedDocument();
  FDocument->ViewGoDown(aCount, false);
}

void TDkMSWordExport::SelectParagraf(int aCount) {
  NeedDocument();
  FDocument->ViewGoDown(aCount, true);
}

void TDkMSWordExport::Cut() {
  NeedDocument();
  FDocument->CutSelection();
}

void TDkMSWordExport::Paste() {
  NeedDocument();
  FDocument->Paste();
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
  FDocument->CopySelection();
}

void TDkMSWordExport::CutRow(const TOfficeTable &aTable, int RowFrom, int RowTO) {
  SelectRow(aTable, RowFrom, RowTO);
  FDocument->CopySelection();
  // The rows themselves go (a cut of whole rows in Word).
  TOfficeTable T = aTable;
  T.RemoveRows(RowFrom - 1, RowTO - RowFrom + 1);
}

TOfficeTable TDkMSWordExport::AddTable(int RowCount, int ColCount) {
  if (!FDocument)
    return TOfficeTable();
  WordTable = FSearched ? FDocument->ReplaceSelectionByTable(RowCount, ColCount)
                        : FDocument->InsertTable(RowCount, ColCount, QString(), 0, QString());
  FSearched = false;
  return WordTable;
}

bool TDkMSWordExport::SetCellValue(int iRow, int iCol, const QString &Value) {
  return WordTable.InsertIntoCell(iCol - 1, iRow - 1, Value);
}

bool TDkMSWordExport::DataSetExport(TDataSet *DataSet, bool AddFieldTitle, const QStringList &AlanList,
                                    bool AllFields) {
  if (!FConnection)
    throw EOfficeError(QString::fromUtf8(DkMsWordNoConnection));
  if (!FDocument)
    AddPage();
  return DkWordDataSetExport(
      DataSet, AddFieldTitle, AlanList, AllFields, OnGetData, [&](int R, int C) { AddTable(R, C); },
      [&](int R, int C, const QString &T) { SetCellValue(R + 1, C + 1, T); });
}

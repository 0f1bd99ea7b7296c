// The spreadsheet side of the office automation bridge, over the office module's objects
// (OfficeModulIntf.h).
#include "platform/office/OfficeCalcU.h"
#include "platform/office/OfficeU_p.h"

namespace Office {

// Once Load or New has filled it, calls on the document go through Hesap inside OfficeModulCall
// with their arguments unchanged. This layer checks no index, name or range and caches no answer.
struct TOfficeSpreadsheet::TImpl {
  // Must stay above Hesap: members are destroyed in reverse order of declaration, so the document
  // goes while the connection is still held.
  TOfficeConnectionRef Connection;
  std::unique_ptr<IOfficeHesapTablosu> Hesap;
};

// Leaves Hesap null, and the methods use it without a test, so an object is usable only after Load
// or New has set it.
TOfficeSpreadsheet::TOfficeSpreadsheet() : FImpl(std::make_unique<TImpl>()) {}
// The module's document closes itself when it goes, before the connection is let go.
TOfficeSpreadsheet::~TOfficeSpreadsheet() = default;

std::unique_ptr<TOfficeSpreadsheet> TOfficeSpreadsheet::Load(const TOfficeConnectionRef &AConnection,
                                                             const QString &AFileName, bool AHidden) {
  // The constructor is private and out of reach for std::make_unique, hence the plain new. From
  // here D owns the object, so an exception below frees it.
  std::unique_ptr<TOfficeSpreadsheet> D(new TOfficeSpreadsheet());
  // Fetched before the document call, so a module that cannot be loaded ends here with
  // EOfficeError and nothing opened.
  IOfficeModul &M = OfficeModulGerekli();
  D->FImpl->Hesap =
      OfficeModulCall([&] { return M.HesapTablosuYukle(OfficeBaglantisi(AConnection), AFileName, AHidden); });
  // Set only after the module has delivered the document; if that call throws, D goes without ever
  // having held the connection.
  D->FImpl->Connection = AConnection;
  return D;
}

std::unique_ptr<TOfficeSpreadsheet> TOfficeSpreadsheet::New(const TOfficeConnectionRef &AConnection, bool AHidden) {
  std::unique_ptr<TOfficeSpreadsheet> D(new TOfficeSpreadsheet());
  IOfficeModul &M = OfficeModulGerekli();
  // Same order as in Load: the module first, then the document, and the connection last.
  D->FImpl->Hesap = OfficeModulCall([&] { return M.YeniHesapTablosu(OfficeBaglantisi(AConnection), AHidden); });
  D->FImpl->Connection = AConnection;
  return D;
}

// An empty AFilter is passed on as it is; the choice by the name's extension is made behind the
// interface, not here.
void TOfficeSpreadsheet::StoreAs(const QString &AFileName, const QString &AFilter) {
  OfficeModulCall([&] { FImpl->Hesap->StoreAs(AFileName, AFilter); });
}

void TOfficeSpreadsheet::Store() {
  OfficeModulCall([&] { FImpl->Hesap->Store(); });
}

// If the module's Close throws, the reset is skipped and the connection stays held. Hesap is kept
// in either case, so IsClosed can still be asked afterwards.
void TOfficeSpreadsheet::Close() {
  OfficeModulCall([&] { FImpl->Hesap->Close(); });
  // A closed document holds the office no longer.
  FImpl->Connection.reset();
}

// Asks the document itself instead of testing whether Connection is empty.
bool TOfficeSpreadsheet::IsClosed() const {
  return OfficeModulCall([&] { return FImpl->Hesap->IsClosed(); });
}

int TOfficeSpreadsheet::SheetCount() const {
  return OfficeModulCall([&] { return FImpl->Hesap->SheetCount(); });
}

QString TOfficeSpreadsheet::SheetName(int ASheet) const {
  return OfficeModulCall([&] { return FImpl->Hesap->SheetName(ASheet); });
}

// The -1 for an unknown name must be tested by the caller, since the other methods would pass it
// on as a sheet index.
int TOfficeSpreadsheet::SheetIndex(const QString &AName) const {
  return OfficeModulCall([&] { return FImpl->Hesap->SheetIndex(AName); });
}

void TOfficeSpreadsheet::SetActiveSheet(int ASheet) {
  OfficeModulCall([&] { FImpl->Hesap->SetActiveSheet(ASheet); });
}

int TOfficeSpreadsheet::ActiveSheet() const {
  return OfficeModulCall([&] { return FImpl->Hesap->ActiveSheet(); });
}

void TOfficeSpreadsheet::InsertSheet(const QString &AName, int AIndex) {
  OfficeModulCall([&] { FImpl->Hesap->InsertSheet(AName, AIndex); });
}

// The sheets behind the removed one move down by one index: after RemoveSheet(1) the former sheet
// 2 is sheet 1. Indices kept from before must be looked up again.
void TOfficeSpreadsheet::RemoveSheet(int ASheet) {
  OfficeModulCall([&] { FImpl->Hesap->RemoveSheet(ASheet); });
}

// The column comes before the row, here and in the other cell methods: C5 is AColumn 2, ARow 4.
// Both are int, so swapped arguments compile and address another cell, E3.
TOfficeCellContent TOfficeSpreadsheet::Cell(int ASheet, int AColumn, int ARow) const {
  return OfficeModulCall([&] { return FImpl->Hesap->Cell(ASheet, AColumn, ARow); });
}

QString TOfficeSpreadsheet::CellString(int ASheet, int AColumn, int ARow) const {
  return OfficeModulCall([&] { return FImpl->Hesap->CellString(ASheet, AColumn, ARow); });
}

void TOfficeSpreadsheet::SetCellString(int ASheet, int AColumn, int ARow, const QString &AText) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellString(ASheet, AColumn, ARow, AText); });
}

void TOfficeSpreadsheet::SetCellValue(int ASheet, int AColumn, int ARow, double AValue) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellValue(ASheet, AColumn, ARow, AValue); });
}

void TOfficeSpreadsheet::SetCellProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellProperty(ASheet, AColumn, ARow, AName, AValue); });
}

QVariant TOfficeSpreadsheet::CellProperty(int ASheet, int AColumn, int ARow, const QString &AName) const {
  return OfficeModulCall([&] { return FImpl->Hesap->CellProperty(ASheet, AColumn, ARow, AName); });
}

void TOfficeSpreadsheet::SetCellTextProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellTextProperty(ASheet, AColumn, ARow, AName, AValue); });
}

void TOfficeSpreadsheet::SetCellParaAdjust(int ASheet, int AColumn, int ARow, int AAdjust) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellParaAdjust(ASheet, AColumn, ARow, AAdjust); });
}

int TOfficeSpreadsheet::CellParaAdjust(int ASheet, int AColumn, int ARow) const {
  return OfficeModulCall([&] { return FImpl->Hesap->CellParaAdjust(ASheet, AColumn, ARow); });
}

void TOfficeSpreadsheet::SetCellItalic(int ASheet, int AColumn, int ARow, bool AOn) {
  OfficeModulCall([&] { FImpl->Hesap->SetCellItalic(ASheet, AColumn, ARow, AOn); });
}

bool TOfficeSpreadsheet::CellItalic(int ASheet, int AColumn, int ARow) const {
  return OfficeModulCall([&] { return FImpl->Hesap->CellItalic(ASheet, AColumn, ARow); });
}

void TOfficeSpreadsheet::SetColumnProperty(int ASheet, int AColumn, const QString &AName, const QVariant &AValue) {
  OfficeModulCall([&] { FImpl->Hesap->SetColumnProperty(ASheet, AColumn, AName, AValue); });
}

QVariant TOfficeSpreadsheet::ColumnProperty(int ASheet, int AColumn, const QString &AName) const {
  return OfficeModulCall([&] { return FImpl->Hesap->ColumnProperty(ASheet, AColumn, AName); });
}

void TOfficeSpreadsheet::SetRowProperty(int ASheet, int ARow, const QString &AName, const QVariant &AValue) {
  OfficeModulCall([&] { FImpl->Hesap->SetRowProperty(ASheet, ARow, AName, AValue); });
}

QVariant TOfficeSpreadsheet::RowProperty(int ASheet, int ARow, const QString &AName) const {
  return OfficeModulCall([&] { return FImpl->Hesap->RowProperty(ASheet, ARow, AName); });
}

// Differs from ContentArea in where the area starts: with only C5 filled, this one starts at
// column 0, row 0, while ContentArea starts at column 2, row 4.
TOfficeUsedArea TOfficeSpreadsheet::UsedAreaFromStart(int ASheet) const {
  return OfficeModulCall([&] { return FImpl->Hesap->UsedAreaFromStart(ASheet); });
}

TOfficeUsedArea TOfficeSpreadsheet::ContentArea(int ASheet) const {
  return OfficeModulCall([&] { return FImpl->Hesap->ContentArea(ASheet); });
}

// Takes no sheet index, so the range applies to the active sheet; call SetActiveSheet first when
// another one is meant.
void TOfficeSpreadsheet::SelectRange(const QString &ARange) {
  OfficeModulCall([&] { FImpl->Hesap->SelectRange(ARange); });
}

// Rows are 0-based numbers here, unlike in a range text: the row written as 3 in "3:7" is
// AFirstRow 2.
void TOfficeSpreadsheet::GroupRows(int ASheet, int AFirstRow, int ALastRow) {
  OfficeModulCall([&] { FImpl->Hesap->GroupRows(ASheet, AFirstRow, ALastRow); });
}

bool TOfficeSpreadsheet::RowsGrouped(int ASheet, int ARow) const {
  return OfficeModulCall([&] { return FImpl->Hesap->RowsGrouped(ASheet, ARow); });
}

void TOfficeSpreadsheet::MergeRange(int ASheet, const QString &ARange, bool AMerge) {
  OfficeModulCall([&] { FImpl->Hesap->MergeRange(ASheet, ARange, AMerge); });
}

bool TOfficeSpreadsheet::RangeMerged(int ASheet, const QString &ARange) const {
  return OfficeModulCall([&] { return FImpl->Hesap->RangeMerged(ASheet, ARange); });
}

// Not in the form SelectRange takes: after selecting "A1:C1" the answer is "0:0,2:0", column
// before row in each pair.
QString TOfficeSpreadsheet::SelectionName() const {
  return OfficeModulCall([&] { return FImpl->Hesap->SelectionName(); });
}

} // namespace Office

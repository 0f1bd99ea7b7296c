// The office automation bridge: the program's connection and text documents, over the
// office module's objects (OfficeModulIntf.h).
#include "platform/office/OfficeU.h"
#include "platform/office/OfficeU_p.h"
#include "platform/rtl/ProgramEnd.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

namespace Office {
namespace {

// Holds the program's one connection weakly, so the cache never keeps an office process running.
// Documents, tables and callers own it through strong references; once the last of them goes, the
// pointer expires and the next OfficeConnect starts a new connection.
std::weak_ptr<TOfficeConnection> &OfficeShared() {
  static std::weak_ptr<TOfficeConnection> W;
  return W;
}

// A table of the connection (null when the module gave none).
TOfficeTable OfficeTableOf(const TOfficeConnectionRef &AConnection, IOfficeTabloRef ATablo) {
  TOfficeTable R;
  // Without a module table FImpl stays empty, so IsNull() is true and the table's methods return
  // their defaults instead of calling the module.
  if (ATablo) {
    R.FImpl = std::make_shared<TOfficeTable::TImpl>();
    // A table holds the connection itself, so it keeps the office running even after its document
    // was closed or freed.
    R.FImpl->Connection = AConnection;
    R.FImpl->Tablo = std::move(ATablo);
  }
  return R;
}

// Every office process takes the program's end signals again (they reach only the signal's
// own thread here).
void OfficeYeniSurecte() { OpenEndSignals(); }

} // namespace

QString OfficeFileUrl(const QString &APath) {
  return QUrl::fromLocalFile(QFileInfo(APath).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// ---------------------------------------------------------------------------------------
// The connection.

TOfficeConnection::TOfficeConnection() : FImpl(std::make_unique<TImpl>()) {}

// Defaulted here and not in the header, because the unique_ptr can delete TImpl only where that
// type is complete (OfficeU_p.h).
TOfficeConnection::~TOfficeConnection() = default;

// 0 stands for no module connection; OfficeProcessRunning answers false for it.
qint64 TOfficeConnection::ProcessId() const { return FImpl->Baglanti ? FImpl->Baglanti->ProcessId() : 0; }

TOfficeConnectionRef OfficeConnect() {
  // lock() either takes a strong reference, which keeps the connection alive for the caller, or
  // gives null when the last holder has already let go.
  if (TOfficeConnectionRef C = OfficeShared().lock())
    return C;
  IOfficeModul &M = OfficeModulGerekli();
  // Plain new, because the constructor is private: this function is a friend, std::make_shared is
  // not.
  TOfficeConnectionRef C(new TOfficeConnection());
  // When the start fails, the EOfficeError leaves here, C is freed and OfficeShared() is
  // unchanged, so a later call tries again from the beginning.
  C->FImpl->Baglanti = OfficeModulCall([&] { return M.Baglan(&OfficeYeniSurecte); });
  // Shared only after Baglan succeeded, so no caller can be given a connection without an office
  // behind it.
  OfficeShared() = C;
  return C;
}

QString WriterProgram() {
  const QString Program = QStringLiteral(MISAFIRA_OFFICE_PROGRAM "/soffice");
  // isExecutable() is also false for a missing file, so an absent office and one that cannot be
  // run both give the empty string.
  return QFileInfo(Program).isExecutable() ? Program : QString();
}

QList<qint64> OfficeStartedProcessIds() {
  // The module starts every office process: none ran while it is not loaded.
  IOfficeModul *M = OfficeModulYuklendiyse();
  // Asks for the module without loading it, so this query never brings in the UNO libraries by
  // itself.
  return M ? M->BaslatilanSurecler() : QList<qint64>();
}

bool OfficeProcessRunning(qint64 APid) {
  if (APid <= 0)
    return false;
  // A process that ended but was not reaped shows as a zombie: not running.
  QFile Stat(QStringLiteral("/proc/%1/stat").arg(APid));
  // Without a readable stat entry the process counts as ended.
  if (!Stat.open(QIODevice::ReadOnly))
    return false;
  const QByteArray S = Stat.readAll();
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the last
  // ')' marks its end. In "4711 (soffice.bin) Z 1" it is at index 17, and the state letter follows
  // at 19, which is Close + 2.
  const int Close = S.lastIndexOf(')');
  // Only a state of Z gives false here; a line too short to hold a state counts as running. The
  // size test must come before at(), which needs a valid index.
  return !(Close > 0 && S.size() > Close + 2 && S.at(Close + 2) == 'Z');
}

// ---------------------------------------------------------------------------------------
// Tables.

TOfficeTable::TOfficeTable() = default;
TOfficeTable::~TOfficeTable() = default;
// A copy shares FImpl, so both handles reach the same module table and hold the connection
// together.
TOfficeTable::TOfficeTable(const TOfficeTable &) = default;
TOfficeTable &TOfficeTable::operator=(const TOfficeTable &) = default;

// Covers a default-constructed table, one without a module object, and one the module itself
// reports as null. The methods below test this before they use FImpl->Tablo.
bool TOfficeTable::IsNull() const { return !FImpl || !FImpl->Tablo || FImpl->Tablo->IsNull(); }

QString TOfficeTable::Name() const {
  if (IsNull())
    return QString();
  return OfficeModulCall([&] { return FImpl->Tablo->Name(); });
}

int TOfficeTable::RowCount() const {
  if (IsNull())
    return 0;
  return OfficeModulCall([&] { return FImpl->Tablo->RowCount(); });
}

int TOfficeTable::ColCount() const {
  if (IsNull())
    return 0;
  return OfficeModulCall([&] { return FImpl->Tablo->ColCount(); });
}

// The column comes before the row here, while InsertTable takes rows before columns.
bool TOfficeTable::InsertIntoCell(int ACol, int ARow, const QString &AText) {
  if (IsNull())
    return false;
  return OfficeModulCall([&] { return FImpl->Tablo->InsertIntoCell(ACol, ARow, AText); });
}

bool TOfficeTable::InsertIntoCell(const QString &ACellName, const QString &AText) {
  if (IsNull())
    return false;
  return OfficeModulCall([&] { return FImpl->Tablo->InsertIntoCell(ACellName, AText); });
}

// A null table gives an empty string, just as an empty cell may; use IsNull() to tell them apart.
QString TOfficeTable::CellText(int ACol, int ARow) const {
  if (IsNull())
    return QString();
  return OfficeModulCall([&] { return FImpl->Tablo->CellText(ACol, ARow); });
}

// On a null table this does nothing and raises nothing.
void TOfficeTable::InsertRows(int AIndex, int ACount) {
  if (IsNull())
    return;
  OfficeModulCall([&] { FImpl->Tablo->InsertRows(AIndex, ACount); });
}

void TOfficeTable::RemoveRows(int AIndex, int ACount) {
  if (IsNull())
    return;
  OfficeModulCall([&] { FImpl->Tablo->RemoveRows(AIndex, ACount); });
}

// ---------------------------------------------------------------------------------------
// Documents.

TOfficeDocument::TOfficeDocument() : FImpl(std::make_unique<TImpl>()) {}

// The module's document closes itself when it goes, before the connection is let go.
TOfficeDocument::~TOfficeDocument() = default;

std::unique_ptr<TOfficeDocument> TOfficeDocument::Load(const TOfficeConnectionRef &AConnection,
                                                       const QString &AFileName, bool AHidden) {
  std::unique_ptr<TOfficeDocument> D(new TOfficeDocument());
  IOfficeModul &M = OfficeModulGerekli();
  // A null AConnection raises EOfficeError inside the lambda; it passes through OfficeModulCall
  // unchanged, as that catches TOfficeModulHatasi only.
  D->FImpl->Belge = OfficeModulCall([&] { return M.BelgeYukle(OfficeBaglantisi(AConnection), AFileName, AHidden); });
  // From here the document is a holder of the shared connection, and the office stays up at least
  // until Close() or the destructor.
  D->FImpl->Connection = AConnection;
  return D;
}

std::unique_ptr<TOfficeDocument> TOfficeDocument::NewText(const TOfficeConnectionRef &AConnection, bool AHidden) {
  std::unique_ptr<TOfficeDocument> D(new TOfficeDocument());
  IOfficeModul &M = OfficeModulGerekli();
  D->FImpl->Belge = OfficeModulCall([&] { return M.YeniBelge(OfficeBaglantisi(AConnection), AHidden); });
  D->FImpl->Connection = AConnection;
  return D;
}

bool TOfficeDocument::StoreAs(const QString &AFileName, const QString &AFilter) {
  return OfficeModulCall([&] { return FImpl->Belge->StoreAs(AFileName, AFilter); });
}

void TOfficeDocument::Close() {
  // If the module's Close raises, the reset below is skipped and the document goes on holding the
  // connection. Belge itself is kept, so IsClosed() can still be asked afterwards.
  OfficeModulCall([&] { FImpl->Belge->Close(); });
  // A closed document holds the office no longer.
  FImpl->Connection.reset();
}

bool TOfficeDocument::IsClosed() const {
  return OfficeModulCall([&] { return FImpl->Belge->IsClosed(); });
}

QString TOfficeDocument::Text() const {
  return OfficeModulCall([&] { return FImpl->Belge->Text(); });
}

void TOfficeDocument::AppendParagraph(const QString &AText) {
  OfficeModulCall([&] { FImpl->Belge->AppendParagraph(AText); });
}

void TOfficeDocument::InsertAtStart(const QString &AText) {
  OfficeModulCall([&] { FImpl->Belge->InsertAtStart(AText); });
}

// The found place is kept by the module's document, not by this class; SelectFromFoundTo and
// ReplaceSelectionByTable build on it.
bool TOfficeDocument::Search(const QString &AText, bool AWholeWords) {
  return OfficeModulCall([&] { return FImpl->Belge->Search(AText, AWholeWords); });
}

bool TOfficeDocument::SelectFromFoundTo(const QString &AEnd) {
  return OfficeModulCall([&] { return FImpl->Belge->SelectFromFoundTo(AEnd); });
}

int TOfficeDocument::ReplaceAll(const QString &AText, const QString &AWith) {
  return OfficeModulCall([&] { return FImpl->Belge->ReplaceAll(AText, AWith); });
}

bool TOfficeDocument::ReplaceFirst(const QString &AText, const QString &AWith) {
  return OfficeModulCall([&] { return FImpl->Belge->ReplaceFirst(AText, AWith); });
}

QString TOfficeDocument::SelectionText() const {
  return OfficeModulCall([&] { return FImpl->Belge->SelectionText(); });
}

void TOfficeDocument::ViewGotoStart(bool AExtend) {
  OfficeModulCall([&] { FImpl->Belge->ViewGotoStart(AExtend); });
}

void TOfficeDocument::ViewGotoEnd(bool AExtend) {
  OfficeModulCall([&] { FImpl->Belge->ViewGotoEnd(AExtend); });
}

void TOfficeDocument::ViewGotoEndOfText(bool AExtend) {
  OfficeModulCall([&] { FImpl->Belge->ViewGotoEndOfText(AExtend); });
}

bool TOfficeDocument::ViewGoDown(int ALines, bool AExtend) {
  return OfficeModulCall([&] { return FImpl->Belge->ViewGoDown(ALines, AExtend); });
}

bool TOfficeDocument::ViewGoUp(int ALines, bool AExtend) {
  return OfficeModulCall([&] { return FImpl->Belge->ViewGoUp(ALines, AExtend); });
}

void TOfficeDocument::DeleteSelection() {
  OfficeModulCall([&] { FImpl->Belge->DeleteSelection(); });
}

void TOfficeDocument::InsertParagraphBreak() {
  OfficeModulCall([&] { FImpl->Belge->InsertParagraphBreak(); });
}

bool TOfficeDocument::CopySelection() {
  return OfficeModulCall([&] { return FImpl->Belge->CopySelection(); });
}

bool TOfficeDocument::CutSelection() {
  return OfficeModulCall([&] { return FImpl->Belge->CutSelection(); });
}

bool TOfficeDocument::Paste() {
  return OfficeModulCall([&] { return FImpl->Belge->Paste(); });
}

bool TOfficeDocument::InsertFile(const QString &AFileName) {
  return OfficeModulCall([&] { return FImpl->Belge->InsertFile(AFileName); });
}

int TOfficeDocument::TableCount() const {
  return OfficeModulCall([&] { return FImpl->Belge->TableCount(); });
}

int TOfficeDocument::ParagraphCount() const {
  return OfficeModulCall([&] { return FImpl->Belge->ParagraphCount(); });
}

void TOfficeDocument::Print() {
  OfficeModulCall([&] { FImpl->Belge->Print(); });
}

TOfficeTable TOfficeDocument::Table(int AIndex) const {
  // A nullptr from the module becomes a null TOfficeTable, so a missing table is no exception; a
  // failure of the office still raises EOfficeError.
  return OfficeTableOf(FImpl->Connection, OfficeModulCall([&] { return FImpl->Belge->TabloAl(AIndex); }));
}

TOfficeTable TOfficeDocument::TableByName(const QString &AName) const {
  return OfficeTableOf(FImpl->Connection, OfficeModulCall([&] { return FImpl->Belge->AdliTablo(AName); }));
}

TOfficeTable TOfficeDocument::InsertTable(int ARows, int ACols, const QString &AName, int ALeftMargin,
                                          const QString &AAutoFormat) {
  return OfficeTableOf(FImpl->Connection, OfficeModulCall([&] {
                         return FImpl->Belge->TabloEkle(ARows, ACols, AName, ALeftMargin, AAutoFormat);
                       }));
}

// Depends on the last find: call Search first, or the table goes in at the view cursor.
TOfficeTable TOfficeDocument::ReplaceSelectionByTable(int ARows, int ACols) {
  return OfficeTableOf(FImpl->Connection,
                       OfficeModulCall([&] { return FImpl->Belge->SecimYerineTablo(ARows, ACols); }));
}

TOfficeTable TOfficeDocument::SelectionTable(int *AIndex, int *ARow) const {
  // The two pointers go to the module as they are, with nullptr as the default for a caller that
  // does not want the value.
  return OfficeTableOf(FImpl->Connection, OfficeModulCall([&] { return FImpl->Belge->SecimTablosu(AIndex, ARow); }));
}

void TOfficeDocument::SelectTableRows(const TOfficeTable &ATable, int ARowFrom, int ARowTo) {
  // A borrowed pointer: ATable keeps the module's table alive during the call. A null table is
  // passed on as nullptr and not stopped here.
  const IOfficeTablo *T = ATable.FImpl ? ATable.FImpl->Tablo.get() : nullptr;
  OfficeModulCall([&] { FImpl->Belge->TabloSatirlariniSec(T, ARowFrom, ARowTo); });
}

} // namespace Office

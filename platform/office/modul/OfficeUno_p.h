// The office module's own declarations: the bridge's objects over the office's interfaces
// (the implementations of OfficeModulIntf.h) and their small helpers, shared by its text and
// spreadsheet units (private to the module: it includes the SDK's generated headers).
#pragma once

#include "platform/office/OfficeModulIntf.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <QString>

#include <initializer_list>
#include <memory>

namespace OfficeUno {

// The module's failures reach the program's side as TOfficeModulHatasi.
using EOfficeError = Office::TOfficeModulHatasi;
using Office::TOfficeCellContent;
using Office::TOfficeUsedArea;

// Named ahead of its body so the shared reference alias can be declared first; a shared_ptr may be
// formed over an incomplete type.
class TOfficeConnection;
using TOfficeConnectionRef = std::shared_ptr<TOfficeConnection>;

// One office process (OfficeUnoYazi.cpp): started by Start, ended when freed.
class TOfficeConnection : public Office::IOfficeBaglanti {
public:
  explicit TOfficeConnection(void (*AYeniSurecte)());
  // Defined out of line because FImpl's unique_ptr must see the complete TImpl to delete it, and
  // this header leaves TImpl incomplete.
  ~TOfficeConnection() override;
  qint64 ProcessId() const override;
  struct TImpl;
  // A borrowed pointer: FImpl keeps ownership, so it must not be deleted or kept longer than the
  // connection. A const connection still gives a changeable TImpl.
  TImpl *Impl() const { return FImpl.get(); }

private:
  std::unique_ptr<TImpl> FImpl;
};

// A new connection to a new office process; raises EOfficeError when the office cannot be
// started or reached.
TOfficeConnectionRef OfficeConnect(void (*AYeniSurecte)());
QList<qint64> OfficeStartedProcessIds();

// A handle passed by value within the module and by shared reference across the interface. "No
// table" is a state of the handle, reported by IsNull, so lookups returning it by value need no
// pointer.
class TOfficeTable : public Office::IOfficeTablo {
public:
  TOfficeTable();
  ~TOfficeTable() override;
  // Declaring the copy operations suppresses the implicit moves, so a table handed on from a named
  // value goes through this copy constructor.
  TOfficeTable(const TOfficeTable &);
  TOfficeTable &operator=(const TOfficeTable &);
  bool IsNull() const override;
  QString Name() const override;
  int RowCount() const override;
  int ColCount() const override;
  // The column comes before the row here and in CellText, whereas InsertTable and
  // ReplaceSelectionByTable take rows first. Both are plain ints, so swapped arguments compile
  // silently.
  bool InsertIntoCell(int ACol, int ARow, const QString &AText) override;
  bool InsertIntoCell(const QString &ACellName, const QString &AText) override;
  QString CellText(int ACol, int ARow) const override;
  void InsertRows(int AIndex, int ACount) override;
  // Removing the last rows removes the table itself: on a 2-row table, RemoveRows(0, 2) leaves
  // this handle null and the document's TableCount without it.
  void RemoveRows(int AIndex, int ACount) override;
  struct TImpl;
  std::shared_ptr<TImpl> FImpl;
};

// Table operations exist twice: the methods returning TOfficeTable by value do the work, and the
// overrides further down wrap their results through Ref for callers that know just the interface.
// A change to the behaviour belongs in the first set.
class TOfficeDocument : public Office::IOfficeBelge {
public:
  // The constructor is private, so Load and NewText are how callers obtain a document, and the
  // returned unique_ptr makes the caller its owner.
  static std::unique_ptr<TOfficeDocument> Load(const TOfficeConnectionRef &AConnection, const QString &AFileName,
                                               bool AHidden);
  static std::unique_ptr<TOfficeDocument> NewText(const TOfficeConnectionRef &AConnection, bool AHidden);
  ~TOfficeDocument() override;

  bool StoreAs(const QString &AFileName, const QString &AFilter) override;
  void Close() override;
  bool IsClosed() const override;
  QString Text() const override;
  void AppendParagraph(const QString &AText) override;
  void InsertAtStart(const QString &AText) override;
  bool Search(const QString &AText, bool AWholeWords) override;
  bool SelectFromFoundTo(const QString &AEnd) override;
  int ReplaceAll(const QString &AText, const QString &AWith) override;
  bool ReplaceFirst(const QString &AText, const QString &AWith) override;
  QString SelectionText() const override;
  void ViewGotoStart(bool AExtend) override;
  void ViewGotoEnd(bool AExtend) override;
  void ViewGotoEndOfText(bool AExtend) override;
  bool ViewGoDown(int ALines, bool AExtend) override;
  bool ViewGoUp(int ALines, bool AExtend) override;
  void DeleteSelection() override;
  void InsertParagraphBreak() override;
  bool CopySelection() override;
  bool CutSelection() override;
  bool Paste() override;
  bool InsertFile(const QString &AFileName) override;
  int TableCount() const override;
  TOfficeTable Table(int AIndex) const;
  TOfficeTable TableByName(const QString &AName) const;
  TOfficeTable InsertTable(int ARows, int ACols, const QString &AName, int ALeftMargin, const QString &AAutoFormat);
  TOfficeTable ReplaceSelectionByTable(int ARows, int ACols);
  // Both out pointers may be left null by a caller that wants just the table; when the selection
  // is in no table, the result is a null table.
  TOfficeTable SelectionTable(int *AIndex = nullptr, int *ARow = nullptr) const;
  // A null table is refused with the error "No table" instead of being ignored.
  void SelectTableRows(const TOfficeTable &ATable, int ARowFrom, int ARowTo);
  int ParagraphCount() const override;
  void Print() override;

  // The tables as the interface gives them.
  Office::IOfficeTabloRef TabloAl(int AIndex) const override { return Ref(Table(AIndex)); }
  Office::IOfficeTabloRef AdliTablo(const QString &AName) const override { return Ref(TableByName(AName)); }
  Office::IOfficeTabloRef TabloEkle(int ARows, int ACols, const QString &AName, int ALeftMargin,
                                    const QString &AAutoFormat) override {
    return Ref(InsertTable(ARows, ACols, AName, ALeftMargin, AAutoFormat));
  }
  Office::IOfficeTabloRef SecimYerineTablo(int ARows, int ACols) override {
    return Ref(ReplaceSelectionByTable(ARows, ACols));
  }
  Office::IOfficeTabloRef SecimTablosu(int *AIndex, int *ARow) const override {
    return Ref(SelectionTable(AIndex, ARow));
  }
  void TabloSatirlariniSec(const Office::IOfficeTablo *ATable, int ARowFrom, int ARowTo) override {
    // The static_cast is unchecked, so ATable must be a table made by this module; another
    // implementation of the interface would be undefined behaviour. A null pointer becomes a
    // default table, which leaves the refusal to SelectTableRows. As the other branch is a
    // temporary, a real table is copied too, and the copy lives until the call ends.
    SelectTableRows(ATable ? static_cast<const TOfficeTable &>(*ATable) : TOfficeTable(), ARowFrom, ARowTo);
  }

  struct TImpl;
  TImpl *Impl() const { return FImpl.get(); }

private:
  // Translates between the two ways of saying "no table": a null handle becomes a null reference,
  // so interface callers test the pointer. Otherwise the handle is copied to the heap, since T is
  // usually a temporary that dies with the calling statement.
  static Office::IOfficeTabloRef Ref(const TOfficeTable &T) {
    return T.IsNull() ? nullptr : std::make_shared<TOfficeTable>(T);
  }
  // Being private, it is out of reach of std::make_unique; the static factories have to construct
  // the object themselves.
  TOfficeDocument();
  std::unique_ptr<TImpl> FImpl;
};

// Cells are addressed by sheet, column, row, in that order and counted from 0. Error texts count
// sheets from 1: Cell(5, 0, 0) in a new workbook fails with "No sheet 6".
class TOfficeSpreadsheet : public Office::IOfficeHesapTablosu {
public:
  static std::unique_ptr<TOfficeSpreadsheet> Load(const TOfficeConnectionRef &AConnection, const QString &AFileName,
                                                  bool AHidden);
  static std::unique_ptr<TOfficeSpreadsheet> New(const TOfficeConnectionRef &AConnection, bool AHidden);
  ~TOfficeSpreadsheet() override;

  void StoreAs(const QString &AFileName, const QString &AFilter) override;
  void Store() override;
  void Close() override;
  // After Close this is true, and calls that need the workbook, such as SheetCount, fail with "No
  // document".
  bool IsClosed() const override;
  int SheetCount() const override;
  QString SheetName(int ASheet) const override;
  int SheetIndex(const QString &AName) const override;
  void SetActiveSheet(int ASheet) override;
  int ActiveSheet() const override;
  void InsertSheet(const QString &AName, int AIndex) override;
  void RemoveSheet(int ASheet) override;
  TOfficeCellContent Cell(int ASheet, int AColumn, int ARow) const override;
  QString CellString(int ASheet, int AColumn, int ARow) const override;
  void SetCellString(int ASheet, int AColumn, int ARow, const QString &AText) override;
  void SetCellValue(int ASheet, int AColumn, int ARow, double AValue) override;
  // Properties go by the office's own names, unchecked at compile time; an unknown one raises an
  // error whose text starts with that name and a colon.
  void SetCellProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue) override;
  QVariant CellProperty(int ASheet, int AColumn, int ARow, const QString &AName) const override;
  void SetCellTextProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue) override;
  void SetCellParaAdjust(int ASheet, int AColumn, int ARow, int AAdjust) override;
  int CellParaAdjust(int ASheet, int AColumn, int ARow) const override;
  void SetCellItalic(int ASheet, int AColumn, int ARow, bool AOn) override;
  bool CellItalic(int ASheet, int AColumn, int ARow) const override;
  void SetColumnProperty(int ASheet, int AColumn, const QString &AName, const QVariant &AValue) override;
  QVariant ColumnProperty(int ASheet, int AColumn, const QString &AName) const override;
  void SetRowProperty(int ASheet, int ARow, const QString &AName, const QVariant &AValue) override;
  QVariant RowProperty(int ASheet, int ARow, const QString &AName) const override;
  TOfficeUsedArea UsedAreaFromStart(int ASheet) const override;
  TOfficeUsedArea ContentArea(int ASheet) const override;
  void SelectRange(const QString &ARange) override;
  void GroupRows(int ASheet, int AFirstRow, int ALastRow) override;
  bool RowsGrouped(int ASheet, int ARow) const override;
  void MergeRange(int ASheet, const QString &ARange, bool AMerge) override;
  bool RangeMerged(int ASheet, const QString &ARange) const override;
  QString SelectionName() const override;

  struct TImpl;
  TImpl *Impl() const { return FImpl.get(); }

private:
  TOfficeSpreadsheet();
  std::unique_ptr<TImpl> FImpl;
};


// Both strings hold UTF-16, so the units are copied without conversion. The length is passed
// explicitly and counts units, not characters: one character outside the basic plane counts as 2,
// and embedded zeros survive.
inline rtl::OUString OfficeOu(const QString &S) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode *>(S.utf16()), S.size());
}
// Copies the units, so the result stays valid after S is gone.
inline QString OfficeQs(const rtl::OUString &S) {
  return QString(reinterpret_cast<const QChar *>(S.getStr()), S.getLength());
}

// The message of a UNO exception (the office's own text).
inline QString OfficeExceptionText(const com::sun::star::uno::Exception &E) {
  const QString M = OfficeQs(E.Message);
  // Some UNO exceptions carry no message; the fallback keeps the user from getting an empty error.
  return M.isEmpty() ? QStringLiteral("Office error") : M;
}

// Runs an interface call, turning the office's exceptions into EOfficeError.
template <typename F> auto OfficeCall(F &&AFunc) -> decltype(AFunc()) {
  try {
    // Returning the call directly also works when AFunc returns void, and the result type follows
    // the call's own.
    return AFunc();
  } catch (const com::sun::star::uno::Exception &E) {
    // Catching the base class by reference covers derived UNO exceptions, runtime ones included.
    // Other exceptions, such as an EOfficeError raised inside AFunc, pass through unchanged.
    throw EOfficeError(OfficeExceptionText(E));
  }
}

// Handle and State keep their defaults; the name and value are what identify the argument.
inline com::sun::star::beans::PropertyValue OfficeProp(const char *AName, const com::sun::star::uno::Any &AValue) {
  com::sun::star::beans::PropertyValue P;
  // AName must be zero-terminated plain ASCII, as property names are; other text needs OfficeOu.
  P.Name = rtl::OUString::createFromAscii(AName);
  P.Value = AValue;
  return P;
}

inline com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
OfficeProps(std::initializer_list<com::sun::star::beans::PropertyValue> AList) {
  // Sized up front because a Sequence does not grow on assignment: two entries give length 2,
  // filled at 0 and 1 in list order. An empty list gives an empty sequence.
  com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue> S(sal_Int32(AList.size()));
  sal_Int32 I = 0;
  // getArray would first copy a shared buffer, but S is the sole holder here, so the writes land
  // in place.
  for (const com::sun::star::beans::PropertyValue &P : AList)
    S.getArray()[I++] = P;
  return S;
}

// The file URL of a local path, and the desktop of a connection (OfficeUnoYazi.cpp).
QString OfficeFileUrl(const QString &APath);
com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> OfficeDesktopOf(const TOfficeConnectionRef &AConnection);

// Loads a document (a file URL or "private:factory/...") in a new frame of the connection's
// desktop; the component, which may not be of the kind the caller wants (the caller checks
// and disposes it then). The office's errors become EOfficeError.
com::sun::star::uno::Reference<com::sun::star::lang::XComponent>
OfficeLoadComponent(const TOfficeConnectionRef &AConnection, const QString &AUrl, bool AHidden);

} // namespace OfficeUno

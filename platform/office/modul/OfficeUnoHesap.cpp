// The office module's spreadsheet documents (Calc over UNO).
#include "platform/office/modul/OfficeUno_p.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSheetOutline.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/TableOrientation.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QFileInfo>
#include <QUrl>

using namespace com::sun::star;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace OfficeUno {

namespace {

// Reads, edits and saves a spreadsheet in a running office over UNO. Load and New share one path:
// OfficeLoadComponent yields a component, CalcLoadUrl checks that it is a spreadsheet and stores
// it with the connection in TImpl, and Close drops them again. Cell, row and column work starts at
// TImpl, which turns zero-based indexes into UNO objects and throws EOfficeError for a closed
// document, and runs inside OfficeCall. Properties travel as QVariant, converted to Any on the way
// in and back on the way out. The active sheet and the selection also need a view.
Any CalcAny(const QVariant &V) {
  switch (V.typeId()) {
  case QMetaType::Bool:
    return Any(V.toBool());
  case QMetaType::Double:
    return Any(V.toDouble());
  case QMetaType::Float:
    return Any(V.toFloat());
  case QMetaType::QString:
    return Any(OfficeOu(V.toString()));
  // A 16-bit property needs a 16-bit Any: UNO extraction widens an integer but does not narrow
  // one, so a short sent as a 32-bit value would not extract as sal_Int16.
  case QMetaType::Short:
    return Any(sal_Int16(V.toInt()));
  // The remaining types go through toInt, so an invalid QVariant arrives as 0 and not as an empty
  // Any.
  default:
    return Any(sal_Int32(V.toInt()));
  }
}

// Reduces the UNO types to bool, int, double and QString: a BYTE 5 and a LONG 5 both come back as
// int 5, and a FLOAT as double. A type without a case, such as a struct, a 64-bit integer or an
// empty Any, gives an invalid QVariant.
QVariant CalcVariant(const Any &A) {
  switch (A.getValueTypeClass()) {
  case uno::TypeClass_BOOLEAN:
    return A.get<bool>();
  case uno::TypeClass_BYTE:
  case uno::TypeClass_SHORT:
  case uno::TypeClass_UNSIGNED_SHORT:
  case uno::TypeClass_LONG:
    return int(A.get<sal_Int32>());
  case uno::TypeClass_ENUM:
    // An enum Any does not extract as sal_Int32, so the number is read straight from its storage;
    // UNO enums are held as 32-bit integers.
    return int(*static_cast<const sal_Int32 *>(A.getValue()));
  case uno::TypeClass_FLOAT:
    return double(A.get<float>());
  case uno::TypeClass_DOUBLE:
    return A.get<double>();
  case uno::TypeClass_STRING:
    return OfficeQs(A.get<OUString>());
  default:
    return QVariant();
  }
}

} // namespace

// The document's remote references and the lookups the methods build on. Doc decides whether the
// document is open; Component is the same object under the interface used to close it. Connection
// is declared first so that it is destroyed last, after the references that live across its
// bridge.
struct TOfficeSpreadsheet::TImpl {
  TOfficeConnectionRef Connection;
  Reference<lang::XComponent> Component;
  Reference<sheet::XSpreadsheetDocument> Doc;

  void Check() const {
    if (!Doc.is())
      throw EOfficeError(QStringLiteral("No document"));
  }
  // XSpreadsheets works by name, so the index interface is queried from the same object.
  Reference<container::XIndexAccess> Sheets() const {
    Check();
    return Reference<container::XIndexAccess>(Doc->getSheets(), UNO_QUERY_THROW);
  }
  // AIndex counts from 0 and the message from 1: index 3 in a document of three sheets throws "No
  // sheet 4".
  Reference<sheet::XSpreadsheet> Sheet(int AIndex) const {
    Reference<container::XIndexAccess> S = Sheets();
    if (AIndex < 0 || AIndex >= S->getCount())
      throw EOfficeError(QStringLiteral("No sheet %1").arg(AIndex + 1));
    return Reference<sheet::XSpreadsheet>(S->getByIndex(AIndex), UNO_QUERY_THROW);
  }
  // Refuses only negative positions itself. A position past the sheet's edge is left to
  // getCellByPosition, which raises a UNO exception, so callers run this inside OfficeCall.
  Reference<table::XCell> Cell(int ASheet, int AColumn, int ARow) const {
    if (AColumn < 0 || ARow < 0)
      throw EOfficeError(QStringLiteral("No cell %1,%2").arg(AColumn + 1).arg(ARow + 1));
    return Sheet(ASheet)->getCellByPosition(AColumn, ARow);
  }
  Reference<beans::XPropertySet> CellProps(int ASheet, int AColumn, int ARow) const {
    return Reference<beans::XPropertySet>(Cell(ASheet, AColumn, ARow), UNO_QUERY_THROW);
  }
  // The active sheet and the selection belong to a view and not to the document model, hence the
  // way through the model's current controller.
  Reference<frame::XController> Controller() const {
    Check();
    Reference<frame::XModel> M(Doc, UNO_QUERY_THROW);
    Reference<frame::XController> C = M->getCurrentController();
    if (!C.is())
      throw EOfficeError(QStringLiteral("The document has no view"));
    return C;
  }
};

TOfficeSpreadsheet::TOfficeSpreadsheet() : FImpl(std::make_unique<TImpl>()) {}
// Letting the object go also closes the document in the office; after an explicit Close this does
// nothing.
TOfficeSpreadsheet::~TOfficeSpreadsheet() { Close(); }

// Fills AInto only after the component has proved to be a spreadsheet. On failure AInto is
// destroyed with an empty Component, so its destructor finds nothing to close.
static std::unique_ptr<TOfficeSpreadsheet> CalcLoadUrl(const TOfficeConnectionRef &AConnection, const QString &AUrl,
                                                       bool AHidden, std::unique_ptr<TOfficeSpreadsheet> AInto) {
  return OfficeCall([&] {
    Reference<lang::XComponent> C = OfficeLoadComponent(AConnection, AUrl, AHidden);
    Reference<sheet::XSpreadsheetDocument> D(C, UNO_QUERY);
    if (!D.is()) {
      // The office opened something else, for example a text document. No object will own it, so
      // it is disposed here; otherwise it would stay loaded in the office process.
      if (C.is())
        C->dispose();
      throw EOfficeError(QStringLiteral("Not a spreadsheet: %1").arg(AUrl));
    }
    AInto->Impl()->Connection = AConnection;
    AInto->Impl()->Component = C;
    AInto->Impl()->Doc = D;
    return std::move(AInto);
  });
}

std::unique_ptr<TOfficeSpreadsheet> TOfficeSpreadsheet::Load(const TOfficeConnectionRef &AConnection,
                                                             const QString &AFileName, bool AHidden) {
  // Checked before the office is asked, so that a wrong path gives a message naming the file.
  if (!QFileInfo::exists(AFileName))
    throw EOfficeError(QStringLiteral("%1 not found").arg(AFileName));
  return CalcLoadUrl(AConnection, OfficeFileUrl(AFileName), AHidden,
                     std::unique_ptr<TOfficeSpreadsheet>(new TOfficeSpreadsheet()));
}

std::unique_ptr<TOfficeSpreadsheet> TOfficeSpreadsheet::New(const TOfficeConnectionRef &AConnection, bool AHidden) {
  // The factory URL makes an empty spreadsheet through the same loader as a file. It has no place
  // on disk until StoreAs gives it one.
  return CalcLoadUrl(AConnection, QStringLiteral("private:factory/scalc"), AHidden,
                     std::unique_ptr<TOfficeSpreadsheet>(new TOfficeSpreadsheet()));
}

// Saves under a new name, and the document belongs to that file from then on, so a later Store
// writes there. An empty AFilter is filled from the extension in lower case: "Report.XLSX" gets
// the Excel 2007 filter. For an extension not listed here no filter name is sent, and the format
// is left to the office.
void TOfficeSpreadsheet::StoreAs(const QString &AFileName, const QString &AFilter) {
  FImpl->Check();
  QString Filter = AFilter;
  if (Filter.isEmpty()) {
    const QString Ext = QFileInfo(AFileName).suffix().toLower();
    if (Ext == QLatin1String("xlsx"))
      Filter = QStringLiteral("Calc MS Excel 2007 XML");
    else if (Ext == QLatin1String("xls"))
      Filter = QStringLiteral("MS Excel 97");
    else if (Ext == QLatin1String("csv"))
      Filter = QStringLiteral("Text - txt - csv (StarCalc)");
  }
  OfficeCall([&] {
    Reference<frame::XStorable> S(FImpl->Doc, UNO_QUERY_THROW);
    // The second slot exists only when there is a filter name; the size must agree with the writes
    // below.
    Sequence<beans::PropertyValue> Args(Filter.isEmpty() ? 1 : 2);
    Args.getArray()[0] = OfficeProp("Overwrite", Any(true));
    if (!Filter.isEmpty())
      Args.getArray()[1] = OfficeProp("FilterName", Any(OfficeOu(Filter)));
    S->storeAsURL(OfficeOu(OfficeFileUrl(AFileName)), Args);
  });
}

void TOfficeSpreadsheet::Store() {
  FImpl->Check();
  OfficeCall([&] { Reference<frame::XStorable>(FImpl->Doc, UNO_QUERY_THROW)->store(); });
}

// May be called again, as the destructor does: an empty Component marks a document that is already
// closed.
void TOfficeSpreadsheet::Close() {
  if (!FImpl || !FImpl->Component.is())
    return;
  try {
    Reference<util::XCloseable> C(FImpl->Component, UNO_QUERY);
    // close(true) hands over ownership: whoever vetoes the closing must close the document later.
    // If close fails, dispose is tried, and a UNO exception from that is swallowed because the
    // destructor also runs through here and must not throw.
    if (C.is())
      C->close(true);
    else
      FImpl->Component->dispose();
  } catch (const uno::Exception &) {
    try {
      FImpl->Component->dispose();
    } catch (const uno::Exception &) {
    }
  }
  // The document references go before the connection: if this is the connection's last holder,
  // reset ends the office process, and these references should be released while the bridge still
  // works.
  FImpl->Component.clear();
  FImpl->Doc.clear();
  FImpl->Connection.reset();
}

bool TOfficeSpreadsheet::IsClosed() const { return !FImpl->Doc.is(); }

int TOfficeSpreadsheet::SheetCount() const {
  return OfficeCall([&] { return int(FImpl->Sheets()->getCount()); });
}

QString TOfficeSpreadsheet::SheetName(int ASheet) const {
  return OfficeCall([&] { return OfficeQs(Reference<container::XNamed>(FImpl->Sheet(ASheet), UNO_QUERY_THROW)->getName()); });
}

// Compares names exactly, case included, and asks the office for one name after another, so a
// lookup costs several calls over the bridge. Gives -1 when no sheet has the name.
int TOfficeSpreadsheet::SheetIndex(const QString &AName) const {
  const int N = SheetCount();
  for (int I = 0; I < N; ++I)
    if (SheetName(I) == AName)
      return I;
  return -1;
}

void TOfficeSpreadsheet::SetActiveSheet(int ASheet) {
  OfficeCall([&] {
    Reference<sheet::XSpreadsheetView> V(FImpl->Controller(), UNO_QUERY_THROW);
    V->setActiveSheet(FImpl->Sheet(ASheet));
  });
}

// The view gives the sheet object and not its position, so the position is found through the name,
// which is unique in a document.
int TOfficeSpreadsheet::ActiveSheet() const {
  const QString Name = OfficeCall([&] {
    Reference<sheet::XSpreadsheetView> V(FImpl->Controller(), UNO_QUERY_THROW);
    return OfficeQs(Reference<container::XNamed>(V->getActiveSheet(), UNO_QUERY_THROW)->getName());
  });
  return SheetIndex(Name);
}

void TOfficeSpreadsheet::InsertSheet(const QString &AName, int AIndex) {
  FImpl->Check();
  OfficeCall([&] { FImpl->Doc->getSheets()->insertNewByName(OfficeOu(AName), sal_Int16(AIndex)); });
}

// XSpreadsheets removes by name, so the index is translated first; SheetName throws for a bad
// index before anything is removed. The sheets behind it move down by one, so indexes a caller
// kept for them no longer fit.
void TOfficeSpreadsheet::RemoveSheet(int ASheet) {
  const QString Name = SheetName(ASheet);
  OfficeCall([&] { FImpl->Doc->getSheets()->removeByName(OfficeOu(Name)); });
}

// Kind says what was entered and ResultKind what came out: for =1+1 they are Formula and Value,
// for ="a" Formula and Text. Number and String are both filled for a cell with content, the date
// and logical flags only when the result is a number.
TOfficeCellContent TOfficeSpreadsheet::Cell(int ASheet, int AColumn, int ARow) const {
  return OfficeCall([&] {
    TOfficeCellContent R;
    Reference<table::XCell> C = FImpl->Cell(ASheet, AColumn, ARow);
    auto KindOf = [](table::CellContentType T) {
      switch (T) {
      case table::CellContentType_VALUE:
        return TOfficeCellContent::Value;
      case table::CellContentType_TEXT:
        return TOfficeCellContent::Text;
      case table::CellContentType_FORMULA:
        return TOfficeCellContent::Formula;
      default:
        return TOfficeCellContent::Empty;
      }
    };
    R.Kind = KindOf(C->getType());
    // An empty cell leaves the other fields at their defaults and saves the further calls over the
    // bridge.
    if (R.Kind == TOfficeCellContent::Empty)
      return R;
    R.ResultKind = R.Kind;
    Reference<beans::XPropertySet> P(C, UNO_QUERY_THROW);
    if (R.Kind == TOfficeCellContent::Formula) {
      // Anything but a numeric result counts as text, an error included, so String then carries
      // what the cell displays.
      sal_Int32 ResultType = 0;
      P->getPropertyValue(OUString::createFromAscii("FormulaResultType2")) >>= ResultType;
      // com.sun.star.sheet.FormulaResult: VALUE 1, STRING 2, ERROR 4.
      R.ResultKind = ResultType == 1 ? TOfficeCellContent::Value : TOfficeCellContent::Text;
    }
    R.Number = C->getValue();
    R.String = OfficeQs(Reference<text::XText>(C, UNO_QUERY_THROW)->getString());
    if (R.ResultKind == TOfficeCellContent::Value) {
      // Calc keeps dates, times and logical values as plain numbers, and only the number format
      // tells them apart. The cell's format key therefore leads to the format's own properties,
      // where Type is read.
      sal_Int32 Key = 0;
      P->getPropertyValue(OUString::createFromAscii("NumberFormat")) >>= Key;
      Reference<util::XNumberFormatsSupplier> S(FImpl->Doc, UNO_QUERY_THROW);
      Reference<beans::XPropertySet> F = S->getNumberFormats()->getByKey(Key);
      sal_Int16 Type = 0;
      if (F.is())
        F->getPropertyValue(OUString::createFromAscii("Type")) >>= Type;
      // Type is a set of bits, so each is tested by itself. A format with date and time has both
      // bits and gives IsDate without TimeOnly; a pure time format has TIME alone and gives both
      // flags.
      R.IsDate = (Type & (util::NumberFormat::DATE | util::NumberFormat::TIME)) != 0;
      R.TimeOnly = R.IsDate && (Type & util::NumberFormat::DATE) == 0;
      R.IsLogical = (Type & util::NumberFormat::LOGICAL) != 0;
    }
    return R;
  });
}

// Gives the displayed text and not the raw number: 0.5 in a percent format without decimals comes
// back as "50%".
QString TOfficeSpreadsheet::CellString(int ASheet, int AColumn, int ARow) const {
  return OfficeCall(
      [&] { return OfficeQs(Reference<text::XText>(FImpl->Cell(ASheet, AColumn, ARow), UNO_QUERY_THROW)->getString()); });
}

// The text is stored as it is and not parsed: "12" stays a string, so a number has to go through
// SetCellValue.
void TOfficeSpreadsheet::SetCellString(int ASheet, int AColumn, int ARow, const QString &AText) {
  OfficeCall([&] { Reference<text::XText>(FImpl->Cell(ASheet, AColumn, ARow), UNO_QUERY_THROW)->setString(OfficeOu(AText)); });
}

void TOfficeSpreadsheet::SetCellValue(int ASheet, int AColumn, int ARow, double AValue) {
  OfficeCall([&] { FImpl->Cell(ASheet, AColumn, ARow)->setValue(AValue); });
}

// Puts the property's name in front of the error text, so that a caller setting several properties
// can tell which one was refused.
void TOfficeSpreadsheet::SetCellProperty(int ASheet, int AColumn, int ARow, const QString &AName,
                                         const QVariant &AValue) {
  try {
    OfficeCall([&] { FImpl->CellProps(ASheet, AColumn, ARow)->setPropertyValue(OfficeOu(AName), CalcAny(AValue)); });
  } catch (const EOfficeError &E) {
    throw EOfficeError(AName + QStringLiteral(": ") + E.Message);
  }
}

QVariant TOfficeSpreadsheet::CellProperty(int ASheet, int AColumn, int ARow, const QString &AName) const {
  return OfficeCall([&] { return CalcVariant(FImpl->CellProps(ASheet, AColumn, ARow)->getPropertyValue(OfficeOu(AName))); });
}

// Sets the property on the cell's characters and not on the cell itself. gotoStart(false) puts the
// cursor at the beginning without a selection, and gotoEnd(true) then stretches it over the whole
// text.
void TOfficeSpreadsheet::SetCellTextProperty(int ASheet, int AColumn, int ARow, const QString &AName,
                                             const QVariant &AValue) {
  OfficeCall([&] {
    Reference<text::XText> T(FImpl->Cell(ASheet, AColumn, ARow), UNO_QUERY_THROW);
    Reference<text::XTextCursor> C = T->createTextCursor();
    C->gotoStart(false);
    C->gotoEnd(true);
    Reference<beans::XPropertySet>(C, UNO_QUERY_THROW)->setPropertyValue(OfficeOu(AName), CalcAny(AValue));
  });
}

// Values other than 1, 2 and 3 become left, so 4 is stored as left and CellParaAdjust reads it
// back as 0.
void TOfficeSpreadsheet::SetCellParaAdjust(int ASheet, int AColumn, int ARow, int AAdjust) {
  // A cell of this office has no paragraph adjustment of its own: its horizontal
  // justification is the same setting.
  const table::CellHoriJustify J = AAdjust == 3   ? table::CellHoriJustify_CENTER
                                   : AAdjust == 1 ? table::CellHoriJustify_RIGHT
                                   : AAdjust == 2 ? table::CellHoriJustify_BLOCK
                                                  : table::CellHoriJustify_LEFT;
  // Any(J) keeps the enum's own type, which CalcAny cannot produce, since it would send a
  // sal_Int32.
  OfficeCall([&] { FImpl->CellProps(ASheet, AColumn, ARow)->setPropertyValue(OUString::createFromAscii("HoriJustify"), Any(J)); });
}

// The inverse of SetCellParaAdjust. Left and STANDARD, the state of a cell with no justification
// set, both give 0, and so does a value that fails to extract.
int TOfficeSpreadsheet::CellParaAdjust(int ASheet, int AColumn, int ARow) const {
  return OfficeCall([&] {
    table::CellHoriJustify J = table::CellHoriJustify_STANDARD;
    FImpl->CellProps(ASheet, AColumn, ARow)->getPropertyValue(OUString::createFromAscii("HoriJustify")) >>= J;
    return J == table::CellHoriJustify_CENTER ? 3 : J == table::CellHoriJustify_RIGHT ? 1 : J == table::CellHoriJustify_BLOCK ? 2 : 0;
  });
}

void TOfficeSpreadsheet::SetCellItalic(int ASheet, int AColumn, int ARow, bool AOn) {
  OfficeCall([&] {
    FImpl->CellProps(ASheet, AColumn, ARow)
        ->setPropertyValue(OUString::createFromAscii("CharPosture"), Any(AOn ? awt::FontSlant_ITALIC : awt::FontSlant_NONE));
  });
}

// Only ITALIC counts: a cell whose posture is OBLIQUE is reported as not italic.
bool TOfficeSpreadsheet::CellItalic(int ASheet, int AColumn, int ARow) const {
  return OfficeCall([&] {
    awt::FontSlant S = awt::FontSlant_NONE;
    FImpl->CellProps(ASheet, AColumn, ARow)->getPropertyValue(OUString::createFromAscii("CharPosture")) >>= S;
    return S == awt::FontSlant_ITALIC;
  });
}

// Sheet columns are objects with properties of their own. An index out of range raises a UNO
// exception from getByIndex, so calls belong inside OfficeCall; CalcRow works the same way for
// rows.
static Reference<beans::XPropertySet> CalcColumn(const TOfficeSpreadsheet::TImpl &AImpl, int ASheet, int AColumn) {
  Reference<table::XColumnRowRange> R(AImpl.Sheet(ASheet), UNO_QUERY_THROW);
  return Reference<beans::XPropertySet>(R->getColumns()->getByIndex(AColumn), UNO_QUERY_THROW);
}

static Reference<beans::XPropertySet> CalcRow(const TOfficeSpreadsheet::TImpl &AImpl, int ASheet, int ARow) {
  Reference<table::XColumnRowRange> R(AImpl.Sheet(ASheet), UNO_QUERY_THROW);
  return Reference<beans::XPropertySet>(R->getRows()->getByIndex(ARow), UNO_QUERY_THROW);
}

void TOfficeSpreadsheet::SetColumnProperty(int ASheet, int AColumn, const QString &AName, const QVariant &AValue) {
  OfficeCall([&] { CalcColumn(*FImpl, ASheet, AColumn)->setPropertyValue(OfficeOu(AName), CalcAny(AValue)); });
}

QVariant TOfficeSpreadsheet::ColumnProperty(int ASheet, int AColumn, const QString &AName) const {
  return OfficeCall([&] { return CalcVariant(CalcColumn(*FImpl, ASheet, AColumn)->getPropertyValue(OfficeOu(AName))); });
}

void TOfficeSpreadsheet::SetRowProperty(int ASheet, int ARow, const QString &AName, const QVariant &AValue) {
  OfficeCall([&] { CalcRow(*FImpl, ASheet, ARow)->setPropertyValue(OfficeOu(AName), CalcAny(AValue)); });
}

QVariant TOfficeSpreadsheet::RowProperty(int ASheet, int ARow, const QString &AName) const {
  return OfficeCall([&] { return CalcVariant(CalcRow(*FImpl, ASheet, ARow)->getPropertyValue(OfficeOu(AName))); });
}

// The cursor starts on A1 and gotoEndOfUsedArea(true) stretches it to the last used cell, so both
// first indexes are 0 even when the upper rows are blank. A sheet used up to C5 gives rows 0 to 4
// and columns 0 to 2.
TOfficeUsedArea TOfficeSpreadsheet::UsedAreaFromStart(int ASheet) const {
  return OfficeCall([&] {
    Reference<sheet::XSpreadsheet> S = FImpl->Sheet(ASheet);
    Reference<sheet::XSheetCellCursor> C = S->createCursorByRange(
        Reference<sheet::XSheetCellRange>(S->getCellByPosition(0, 0), UNO_QUERY_THROW));
    Reference<sheet::XUsedAreaCursor>(C, UNO_QUERY_THROW)->gotoEndOfUsedArea(true);
    const table::CellRangeAddress A = Reference<sheet::XCellRangeAddressable>(C, UNO_QUERY_THROW)->getRangeAddress();
    return TOfficeUsedArea{0, int(A.EndRow), 0, int(A.EndColumn)};
  });
}

// Finds the smallest rectangle around the cells with content, which need not begin at A1 as in
// UsedAreaFromStart. Content in A1:B2 and D5 gives rows 0 to 4 and columns 0 to 3. A sheet without
// content gives the default area.
TOfficeUsedArea TOfficeSpreadsheet::ContentArea(int ASheet) const {
  return OfficeCall([&] {
    TOfficeUsedArea R;
    Reference<sheet::XCellRangesQuery> Q(FImpl->Sheet(ASheet), UNO_QUERY_THROW);
    // Cells that have only formatting or a note do not count, because their flags are not asked
    // for.
    const sal_Int16 Flags = sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING |
                            sheet::CellFlags::FORMULA;
    Reference<sheet::XSheetCellRanges> Ranges = Q->queryContentCells(Flags);
    if (!Ranges.is())
      return R;
    const Sequence<table::CellRangeAddress> List = Ranges->getRangeAddresses();
    for (sal_Int32 I = 0; I < List.getLength(); ++I) {
      const table::CellRangeAddress &A = List[I];
      // A negative FirstRow marks an area that has taken in nothing yet. The first range replaces
      // it whole, since a minimum with a negative start would stay negative.
      if (R.FirstRow < 0) {
        R = TOfficeUsedArea{int(A.StartRow), int(A.EndRow), int(A.StartColumn), int(A.EndColumn)};
        continue;
      }
      R.FirstRow = std::min(R.FirstRow, int(A.StartRow));
      R.LastRow = std::max(R.LastRow, int(A.EndRow));
      R.FirstColumn = std::min(R.FirstColumn, int(A.StartColumn));
      R.LastColumn = std::max(R.LastColumn, int(A.EndColumn));
    }
    return R;
  });
}

// ARange is a name such as "B2:C4" and is resolved on the active sheet, so a range on another
// sheet needs SetActiveSheet first.
void TOfficeSpreadsheet::SelectRange(const QString &ARange) {
  OfficeCall([&] {
    Reference<sheet::XSpreadsheetView> V(FImpl->Controller(), UNO_QUERY_THROW);
    Reference<table::XCellRange> S(V->getActiveSheet(), UNO_QUERY_THROW);
    Reference<table::XCellRange> R = S->getCellRangeByName(OfficeOu(ARange));
    Reference<view::XSelectionSupplier>(V, UNO_QUERY_THROW)->select(Any(R));
  });
}

// Gives zero-based column:row pairs and not cell names: B2:C4 comes back as "1:1,2:3". An empty
// string means that the selection has no single range address, as with a drawing object.
QString TOfficeSpreadsheet::SelectionName() const {
  return OfficeCall([&] {
    Reference<view::XSelectionSupplier> V(FImpl->Controller(), UNO_QUERY_THROW);
    Reference<sheet::XCellRangeAddressable> A(V->getSelection(), UNO_QUERY);
    if (!A.is())
      return QString();
    const table::CellRangeAddress R = A->getRangeAddress();
    return QStringLiteral("%1:%2,%3:%4").arg(R.StartColumn).arg(R.StartRow).arg(R.EndColumn).arg(R.EndRow);
  });
}

// Both rows count from 0 and both belong to the group. With the ROWS orientation the columns play
// no part and stay at 0.
void TOfficeSpreadsheet::GroupRows(int ASheet, int AFirstRow, int ALastRow) {
  OfficeCall([&] {
    Reference<sheet::XSpreadsheet> S = FImpl->Sheet(ASheet);
    table::CellRangeAddress A;
    A.Sheet = sal_Int16(ASheet);
    A.StartColumn = 0;
    A.EndColumn = 0;
    A.StartRow = AFirstRow;
    A.EndRow = ALastRow;
    Reference<sheet::XSheetOutline>(S, UNO_QUERY_THROW)->group(A, table::TableOrientation_ROWS);
  });
}

bool TOfficeSpreadsheet::RowsGrouped(int ASheet, int ARow) const {
  // A grouped row can be hidden with its group: the outline's hideDetail hides it.
  return OfficeCall([&] {
    Reference<sheet::XSpreadsheet> S = FImpl->Sheet(ASheet);
    table::CellRangeAddress A;
    A.Sheet = sal_Int16(ASheet);
    A.StartRow = A.EndRow = ARow;
    Reference<sheet::XSheetOutline> O(S, UNO_QUERY_THROW);
    O->hideDetail(A);
    // Starts as true, so a value that fails to extract counts as not grouped.
    bool Visible = true;
    CalcRow(*FImpl, ASheet, ARow)->getPropertyValue(OUString::createFromAscii("IsVisible")) >>= Visible;
    O->showDetail(A);
    return !Visible;
  });
}

// The same call merges and splits: AMerge false undoes a merge. ARange is resolved on ASheet,
// whatever sheet is active.
void TOfficeSpreadsheet::MergeRange(int ASheet, const QString &ARange, bool AMerge) {
  OfficeCall([&] {
    Reference<table::XCellRange> S(FImpl->Sheet(ASheet), UNO_QUERY_THROW);
    Reference<util::XMergeable>(S->getCellRangeByName(OfficeOu(ARange)), UNO_QUERY_THROW)->merge(AMerge);
  });
}

bool TOfficeSpreadsheet::RangeMerged(int ASheet, const QString &ARange) const {
  return OfficeCall([&] {
    Reference<table::XCellRange> S(FImpl->Sheet(ASheet), UNO_QUERY_THROW);
    return bool(Reference<util::XMergeable>(S->getCellRangeByName(OfficeOu(ARange)), UNO_QUERY_THROW)->getIsMerged());
  });
}

} // namespace OfficeUno

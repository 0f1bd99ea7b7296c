#pragma once
// The office bridge's UNO side (the LibreOffice SDK's runtime: uno_cppuhelpergcc3, uno_cppu,
// uno_sal and the office libraries they bring) lives in a module of its own
// (OfficeModul.so, platform/office/modul/), so that a program loads none of it before it
// first uses the office. OfficeModul() loads the module on its first call, from the
// program's folder or else from the build folder. The module links Qt and the UNO
// libraries only and sees nothing of the program but this header; the bridge's classes
// (OfficeU.h, OfficeCalcU.h) hand every call to the objects it makes.
//
// The module's objects report a failure of the office with TOfficeModulHatasi, which the
// bridge turns into EOfficeError with the same message.
#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>

#include <memory>

namespace Office {

// What a cell holds, as the office keeps it.
struct TOfficeCellContent {
  enum TKind { Empty, Value, Text, Formula };
  TKind Kind = Empty;
  // The kind of a formula's result (Value or Text); Kind itself otherwise.
  TKind ResultKind = Empty;
  double Number = 0;
  QString String;
  // The number format shows a date (and a time), or only a time.
  bool IsDate = false;
  bool TimeOnly = false;
  // The number format shows a truth value.
  bool IsLogical = false;
};

// The used part of a sheet: the first and last used rows and columns, -1 when the sheet
// is empty.
struct TOfficeUsedArea {
  int FirstRow = -1, LastRow = -1, FirstColumn = -1, LastColumn = -1;
};

// A failure of the office inside the module (its message is the office's); visible to the
// program so that the program's side catches it whichever copy of its type information the
// loader keeps.
struct __attribute__((visibility("default"))) TOfficeModulHatasi {
  explicit TOfficeModulHatasi(const QString &AMessage) : Message(AMessage) {}
  QString Message;
};

// One office process and the bridge to it; ended (the office asked to terminate, else
// killed) when the last holder lets go.
class IOfficeBaglanti {
public:
  virtual ~IOfficeBaglanti() = default;
  virtual qint64 ProcessId() const = 0;
};

// A text table (see TOfficeTable).
class IOfficeTablo {
public:
  virtual ~IOfficeTablo() = default;
  virtual bool IsNull() const = 0;
  virtual QString Name() const = 0;
  virtual int RowCount() const = 0;
  virtual int ColCount() const = 0;
  virtual bool InsertIntoCell(int ACol, int ARow, const QString &AText) = 0;
  virtual bool InsertIntoCell(const QString &ACellName, const QString &AText) = 0;
  virtual QString CellText(int ACol, int ARow) const = 0;
  virtual void InsertRows(int AIndex, int ACount) = 0;
  virtual void RemoveRows(int AIndex, int ACount) = 0;
};
using IOfficeTabloRef = std::shared_ptr<IOfficeTablo>;

// A text document (see TOfficeDocument); a table that is none is given as nullptr.
class IOfficeBelge {
public:
  virtual ~IOfficeBelge() = default;
  virtual bool StoreAs(const QString &AFileName, const QString &AFilter) = 0;
  virtual void Close() = 0;
  virtual bool IsClosed() const = 0;
  virtual QString Text() const = 0;
  virtual void AppendParagraph(const QString &AText) = 0;
  virtual void InsertAtStart(const QString &AText) = 0;
  virtual bool Search(const QString &AText, bool AWholeWords) = 0;
  virtual bool SelectFromFoundTo(const QString &AEnd) = 0;
  virtual int ReplaceAll(const QString &AText, const QString &AWith) = 0;
  virtual bool ReplaceFirst(const QString &AText, const QString &AWith) = 0;
  virtual QString SelectionText() const = 0;
  virtual void ViewGotoStart(bool AExtend) = 0;
  virtual void ViewGotoEnd(bool AExtend) = 0;
  virtual void ViewGotoEndOfText(bool AExtend) = 0;
  virtual bool ViewGoDown(int ALines, bool AExtend) = 0;
  virtual bool ViewGoUp(int ALines, bool AExtend) = 0;
  virtual void DeleteSelection() = 0;
  virtual void InsertParagraphBreak() = 0;
  virtual bool CopySelection() = 0;
  virtual bool CutSelection() = 0;
  virtual bool Paste() = 0;
  virtual bool InsertFile(const QString &AFileName) = 0;
  virtual int TableCount() const = 0;
  virtual IOfficeTabloRef TabloAl(int AIndex) const = 0;
  virtual IOfficeTabloRef AdliTablo(const QString &AName) const = 0;
  virtual IOfficeTabloRef TabloEkle(int ARows, int ACols, const QString &AName, int ALeftMargin,
                                    const QString &AAutoFormat) = 0;
  virtual IOfficeTabloRef SecimYerineTablo(int ARows, int ACols) = 0;
  virtual IOfficeTabloRef SecimTablosu(int *AIndex, int *ARow) const = 0;
  virtual void TabloSatirlariniSec(const IOfficeTablo *ATable, int ARowFrom, int ARowTo) = 0;
  virtual int ParagraphCount() const = 0;
  virtual void Print() = 0;
};

// A spreadsheet document (see TOfficeSpreadsheet).
class IOfficeHesapTablosu {
public:
  virtual ~IOfficeHesapTablosu() = default;
  virtual void StoreAs(const QString &AFileName, const QString &AFilter) = 0;
  virtual void Store() = 0;
  virtual void Close() = 0;
  virtual bool IsClosed() const = 0;
  virtual int SheetCount() const = 0;
  virtual QString SheetName(int ASheet) const = 0;
  virtual int SheetIndex(const QString &AName) const = 0;
  virtual void SetActiveSheet(int ASheet) = 0;
  virtual int ActiveSheet() const = 0;
  virtual void InsertSheet(const QString &AName, int AIndex) = 0;
  virtual void RemoveSheet(int ASheet) = 0;
  virtual TOfficeCellContent Cell(int ASheet, int AColumn, int ARow) const = 0;
  virtual QString CellString(int ASheet, int AColumn, int ARow) const = 0;
  virtual void SetCellString(int ASheet, int AColumn, int ARow, const QString &AText) = 0;
  virtual void SetCellValue(int ASheet, int AColumn, int ARow, double AValue) = 0;
  virtual void SetCellProperty(int ASheet, int AColumn, int ARow, const QString &AName, const QVariant &AValue) = 0;
  virtual QVariant CellProperty(int ASheet, int AColumn, int ARow, const QString &AName) const = 0;
  virtual void SetCellTextProperty(int ASheet, int AColumn, int ARow, const QString &AName,
                                   const QVariant &AValue) = 0;
  virtual void SetCellParaAdjust(int ASheet, int AColumn, int ARow, int AAdjust) = 0;
  virtual int CellParaAdjust(int ASheet, int AColumn, int ARow) const = 0;
  virtual void SetCellItalic(int ASheet, int AColumn, int ARow, bool AOn) = 0;
  virtual bool CellItalic(int ASheet, int AColumn, int ARow) const = 0;
  virtual void SetColumnProperty(int ASheet, int AColumn, const QString &AName, const QVariant &AValue) = 0;
  virtual QVariant ColumnProperty(int ASheet, int AColumn, const QString &AName) const = 0;
  virtual void SetRowProperty(int ASheet, int ARow, const QString &AName, const QVariant &AValue) = 0;
  virtual QVariant RowProperty(int ASheet, int ARow, const QString &AName) const = 0;
  virtual TOfficeUsedArea UsedAreaFromStart(int ASheet) const = 0;
  virtual TOfficeUsedArea ContentArea(int ASheet) const = 0;
  virtual void SelectRange(const QString &ARange) = 0;
  virtual void GroupRows(int ASheet, int AFirstRow, int ALastRow) = 0;
  virtual bool RowsGrouped(int ASheet, int ARow) const = 0;
  virtual void MergeRange(int ASheet, const QString &ARange, bool AMerge) = 0;
  virtual bool RangeMerged(int ASheet, const QString &ARange) const = 0;
  virtual QString SelectionName() const = 0;
};

class IOfficeModul {
public:
  virtual ~IOfficeModul() = default;
  // Starts an office process and connects to it. AYeniSurecte runs in the new process
  // before it becomes the office (it opens the program's end signals there).
  virtual std::shared_ptr<IOfficeBaglanti> Baglan(void (*AYeniSurecte)()) = 0;
  // The ids of every office process the module started.
  virtual QList<qint64> BaslatilanSurecler() const = 0;
  // Documents of the connection: a file loaded (the office finds its format) or a new one;
  // AGizli: without a window.
  virtual std::unique_ptr<IOfficeBelge> BelgeYukle(const std::shared_ptr<IOfficeBaglanti> &ABaglanti,
                                                   const QString &ADosya, bool AGizli) = 0;
  virtual std::unique_ptr<IOfficeBelge> YeniBelge(const std::shared_ptr<IOfficeBaglanti> &ABaglanti,
                                                  bool AGizli) = 0;
  virtual std::unique_ptr<IOfficeHesapTablosu>
  HesapTablosuYukle(const std::shared_ptr<IOfficeBaglanti> &ABaglanti, const QString &ADosya, bool AGizli) = 0;
  virtual std::unique_ptr<IOfficeHesapTablosu> YeniHesapTablosu(const std::shared_ptr<IOfficeBaglanti> &ABaglanti,
                                                                bool AGizli) = 0;
};

} // namespace Office

#define IOfficeModul_iid "com.dolmatek.platform.IOfficeModul/1"
Q_DECLARE_INTERFACE(Office::IOfficeModul, IOfficeModul_iid)

namespace Office {

// The module's file name (OfficeModul.so), looked for at the first load.
QString &OfficeModulDosyasi();
// The module, loaded on the first call; nullptr when it cannot be loaded (OfficeModulHatasi
// then tells why). Any thread may call it.
IOfficeModul *OfficeModul();
QString OfficeModulHatasi();
// The module when it was loaded already, else nullptr (loads nothing).
IOfficeModul *OfficeModulYuklendiyse();
// The module or EOfficeError with the reason (for a part the user asked for).
IOfficeModul &OfficeModulGerekli();

} // namespace Office

#pragma once
// The spreadsheet reader of the grid's import: opens a workbook and reads one sheet cell
// by cell. The file is read by its content, whichever application the user chose
// (FExcelTuru): an Office Open XML workbook (.xlsx) and an OpenDocument spreadsheet
// (.ods) directly; any other file (an old binary .xls workbook above all) is first
// converted to a workbook by LibreOffice in a temporary folder that is removed afterwards.
//
// Cells read as the spreadsheet shows them in the general format: texts as they stand
// (rich text runs joined), numbers in their shortest form without a thousands separator
// and with a point (15, 1.5, 12345678901), booleans "TRUE" and "FALSE", dates and times
// in the program's date format (dd.mm.yyyy, with hh:nn:ss when there is a time).
//
// The same component drives the spreadsheet program (Calc through the office bridge,
// platform/office) for the forms that write cells, format them and save the workbook:
// the office document is opened at activation when the file is missing (a new workbook),
// otherwise at the first operation that needs it; a reading caller never starts an office.
// Once the document is open, cells are read from it, in the same text forms. The kind
// MSExcel has no program of its own here: it uses the same office with Excel's effects
// (a missing file gives a new workbook that is not stored; writing, formatting and the
// used rows keep the sheet taken at activation after SayfaSec; the used rows are those of
// the used range).
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "platform/ui/Graphics.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace Office {
class TOfficeSpreadsheet;
}

enum TExcelTuru { MSExcel = 0, OOExcel = 1 };
enum THucreFormati { hfNone = 0, hfMetin = 1, hfTarih = 2, hfPara = 3, hfSayi = 4, hfGenel = 5 };
enum THucreHiza { hhNone = 0, hhLeft = 1, hhCenter = 2, hhRight = 3 };

struct THucreFontRec {
  QString Name;
  int Size = 0;
  TColor BackColor = 0;
  TColor Color = 0;
  TFontStyles Style = 0;
};

struct THucreOzellikRec {
  THucreFormati Format = hfNone;
  THucreHiza Hiza = hhNone;
  THucreFontRec Font;
};

// The object form of a cell's format.
class THucreOzellikClass {
public:
  THucreFormati HucreFormati = hfNone;
  THucreHiza HucreHiza = hhNone;
  TFont Font;
  TColor Color = 0;
};

// The tables of the number formats and alignments by kind.
extern const char *const DkExcelNumberFormats[6];
extern const int DkCalcNumberFormats[6];
extern const int DkExcelHorizontalAlignments[4];
extern const int DkCalcParaAdjust[4];

class TDkExcel : public TDkExcelBase {
public:
  using TOnSetValue = std::function<void(int aSutun, int aSatir, THucreOzellikRec &aHucreOzellik, QString &aValue,
                                         bool &aYazilsin)>;
  using TOnSetExtValue = std::function<void(int aSutun, int aSatir, THucreOzellikRec &aHucreOzellik,
                                            long double &aValue, bool &aYazilsin)>;

  explicit TDkExcel(TComponent *AOwner = nullptr);
  ~TDkExcel() override;
  QString ClassName() const override { return QStringLiteral("TDkExcel"); }

  // True opens the workbook: sheet FSayfaNo of FDosyaAdi is read (the previous sheet is
  // forgotten first); a missing file opens a new workbook in the office (stored at once
  // under the name for OOExcel); an unreadable file or a sheet the workbook lacks raises,
  // the component stays closed. False closes the office document (unsaved changes are
  // dropped) and forgets the sheet. Writing the value it has makes no office call.
  void SetActive(bool AValue) override;
  bool Active() const override { return FActive; }
  // OOExcel: the number of the last used row (rows 1 to UsedRows cover the sheet);
  // MSExcel: the number of rows of the used range. Sheet FSayfaNo in both. Raises
  // "Baglanti Kurulmadı..." when not active.
  int UsedRows() const override;
  int UsedColums() const;
  // The number of the last column that holds a cell with a value.
  int UsedColumns() const { return FUsedColumns; }
  // The text of a cell (deciphered with VeriSifre); MSExcel reads the active sheet.
  QString GetStrValue(int AColumn, int ARow) const override;
  int GetIntValue(int ASutun, int ASatir) const;
  long double GetExtValue(int ASutun, int ASatir) const;
  // The names of the workbook's sheets, in their order (after SetActive(true)).
  const QStringList &SheetNames() const { return FSheetNames; }

  void OpenFile(const QString &AFileName, const QString &ADataPassword, int APageNumber, TComponent *ADkGenel,
                TExcelTuru AExcelType);
  // True when active; raises "Bağlantı Kurulamadı..." otherwise.
  bool IsActive() const;
  void SayfaSec(const QString &ASayfaAdi);

  void SetDeger2(int ASutun, int ASatir, const QString &AValue);
  void SetValueEncrypt(int ASutun, int ASatir, const QString &AValue) { SetDeger2(ASutun, ASatir, AValue); }
  void SetDeger3(int ASutun, int ASatir, const QString &AValue);
  void SetDeger(int ASutun, int ASatir, const QString &ADeger, THucreFormati AHucreFormati, int AFontSize,
                const QString &AFontName, TColor AFontColor, TColor ABackcolor, THucreHiza AHucreHiza, int AFontBold,
                int AFontItalic, int AFontUnderline);
  void SetDegerExt(int ASutun, int ASatir, long double AValue, const QString &ADisplayFormat);
  void SetValue(int ASutun, int ASatir, const QString &AValue);
  void SetValue(int ASutun, int ASatir, const QString &AValue, const THucreOzellikRec &AHucreOzellik);
  void SetHucreOzellikleri(int ASutun, int ASatir, const THucreOzellikRec &AHucreOzellik);
  void SetHucreOzellikleri(int ASutun, int ASatir, const THucreOzellikClass &AHucreOzellik);
  void AssignHucreOzellikleri(THucreOzellikRec &AHucreOzellikRec) const;
  static void AssignHucreOzellikleri(const THucreOzellikClass *AKaynak, THucreOzellikClass *AHedef);
  static void AssignHucreOzellikleri(const THucreOzellikRec &AHucreOzellikRec, THucreOzellikClass *AHedef);
  void SetBackColor(int ASutun, int ASatir, TColor AValue);
  void SetFontColor(int ASutun, int ASatir, TColor AValue);
  void SetFontName(int ASutun, int ASatir, const QString &AValue);
  void SetFontSize(int ASutun, int ASatir, int AValue);
  void SetHucreHiza(int ASutun, int ASatir, THucreHiza AHucreHiza);
  void SetHucreFormati(int ASutun, int ASatir, THucreFormati AHucreFormati);
  void SetFontBold(int ASutun, int ASatir, bool AValue);
  void SetFontItalic(int ASutun, int ASatir, bool AValue);
  void SetFontUnderline(int ASutun, int ASatir, bool AValue);
  void SetColumsAutoWidth(int ASutun);
  void SetColumsWidth(int ASutun, int ABoyut);
  void SetRowsHeight(int ASatir, int ABoyut);
  void SetAutoWidth();
  void SelectRows(const QString &AIlkSatir, const QString &ASonsatir);
  void SatirGruplandir(const QString &AIlkSatir, const QString &ASonsatir);
  void SetHucreBirlestir(const QString &AIlkHucre, const QString &ASonHucre);
  // Excel only: nothing in Calc.
  void AddSheet(const QString &ASheetName);
  void DeleteSheet(int ASheetIndex);
  void Save();
  void SaveAs(const QString &ADosyaAdi);

  TExcelTuru ExcelTuru() const { return TExcelTuru(FExcelTuru); }
  void SetExcelTuru(TExcelTuru AValue) { FExcelTuru = AValue; }
  QString VeriSifre;
  TComponent *DkGenel = nullptr;
  THucreOzellikClass HucreOzellik;
  TOnSetValue OnSetValue;
  TOnSetExtValue OnSetExtValue;

  // The office document (opened when needed); null when not active.
  Office::TOfficeSpreadsheet *WorkBook();
  // The 0-based sheet the cell operations address (FWorkSheet).
  int WorkSheet() const { return FWorkSheet; }
  // Whether an office document is open (for the tests: reading alone opens none).
  bool OfficeOpen() const { return FDoc != nullptr; }

  // The program LibreOffice is started as ("soffice", found on the PATH).
  static QString &OfficeProgram();

  // The cells of a sheet by row and column (1-based), only those with a value.
  using TCells = QHash<quint64, QString>;
  static quint64 CellKey(int AColumn, int ARow) { return (quint64(quint32(ARow)) << 32) | quint32(AColumn); }

private:
  void Open();
  void Clear();
  void CloseOffice();
  void RequireActive() const;
  QString Cipher(const QString &AText) const;
  QString Decipher(const QString &AText) const;
  // The sheet of a cell operation: the active sheet for MSExcel's application cells.
  int ActiveSheetOf(bool AApplicationCells);
  bool FActive = false;
  TCells FCells;
  int FUsedRows = 0;
  int FUsedColumns = 0;
  int FFirstUsedRow = 0;
  QStringList FSheetNames;
  std::unique_ptr<Office::TOfficeSpreadsheet> FDoc;
  // The path the document is stored under; empty for MSExcel's new workbook.
  QString FDocPath;
  int FWorkSheet = 0;
  // The sheet SayfaSec chose (MSExcel's active sheet); -1 none.
  int FActiveSheet = -1;
};

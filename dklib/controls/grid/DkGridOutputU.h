#pragma once
// The outputs of the data grid (TDKRXDBGrid::ExcelAktar, ExportToXML, HTMLAktar,
// MailHTMLAktar). Every output writes the grid's visible columns in their order, one line
// (row) per record of the dataset, from the first record to the end. During the walk the
// dataset's controls are off and its AfterScroll handler is taken off (called once at the
// end when there is one), the message queue runs after each record, and, when the grid
// has a status bar, a progress bar stands on it (removed again, and the status bar's first
// part given its text back, also after an error). Errors reach the caller.
//
// - Cell text: the field's display text (blob and memo fields: the whole text) with every
//   TAB replaced by a blank.
// - Spreadsheet text (DosyaDurum 1 or 3): "<DosyaAdi><n>.txt" for the first n from 1 whose
//   file can be written and is not held by the spreadsheet program (a lock file
//   ".~lock.<name>#" of the office suite beside it), UTF-16LE with a byte-order mark;
//   TAB-separated, titles first. A timestamp column (not "OZELALANTANIM_") gives a date
//   and a time cell ("... Tarihi" and "... Saati"; two empty cells for no date); a text
//   starting with "0" is written ="0..." so the spreadsheet keeps the zeros; a carriage
//   return and the character after it become one blank; double quotes go (except those of
//   ="..."); "₺" becomes "TL". With a password every cell is enciphered (MadSifrele) and
//   the title line ends with the check value and the marker (ExcelSifreKontrolDegeri).
// - Workbook (any other DosyaDurum): "<DosyaAdi>0.xlsx", written whole or not at all;
//   titles bold and centred in row 1; number columns take a number format from the
//   field's display format; a number 0 leaves its cell empty; columns fitted to their
//   texts.
// - XML: "<DosyaAdi>.xml", UTF-8 with a byte-order mark, CR LF: ROWS/ROW and one element
//   per column named by its field, holding the text as CDATA ("]]>" in a text is split
//   over two CDATA sections).
// - HTML page ("<DosyaAdi>.html") and mail body: a table with a title row; "<", ">" and
//   "&" of the texts are escaped.
//
// Windows calls and their stand-ins here: "Excel.exe" and "scalc.exe" become the office
// suite's spreadsheet on the PATH ("libreoffice --calc"), else the desktop's program for
// the file; the workbook is written by libxlsxwriter in place of Excel's automation.
#include <QString>

#include <string>

struct lxw_workbook;
class TDkGenelCmp;

namespace DkGridOutput {

// A workbook written whole or not at all: libxlsxwriter builds it under a temporary name
// beside the file ("~<name>"), Save renames it over the file. Raises EFCreateError when
// the file cannot be made; a workbook not saved leaves no file behind.
class TWorkbookFile {
public:
  explicit TWorkbookFile(const QString &AFileName);
  ~TWorkbookFile();
  TWorkbookFile(const TWorkbookFile &) = delete;
  TWorkbookFile &operator=(const TWorkbookFile &) = delete;
  lxw_workbook *Book() const { return FBook; }
  QString FileName() const { return FFileName; }
  void Save();

private:
  QString FFileName, FTempName;
  lxw_workbook *FBook = nullptr;
};
// A cell text for the workbook (UTF-8, at most the 32767 characters a cell holds).
std::string XlsxText(const QString &AText);
// Raises the library's error text for an error code other than LXW_NO_ERROR.
void CheckXlsx(int AError);

// The title line's last two cells of an enciphered spreadsheet text: this text enciphered
// with the password (a reader checks its password with it), then the marker.
inline QString ExcelSifreKontrolDegeri() { return QStringLiteral("DKGRIDOK"); }
inline QString ExcelSifreIsareti() { return QStringLiteral("DK_SIFRELI"); }

// The lock file the office suite keeps beside a document it has open.
QString OfficeLockFileName(const QString &AFileName);
// Whether the spreadsheet program holds the file (its lock file exists).
bool HeldBySpreadsheet(const QString &AFileName);
// The first of ABase + "1" + AExt, ABase + "2" + AExt ... up to AMaxNumber that the
// spreadsheet does not hold and that can be opened for writing (a file that was not
// there is not left behind); raises EFCreateError when none can.
QString FirstFreeFileName(const QString &ABase, const QString &AExt, int AMaxNumber);
// Opens the file in the spreadsheet: the office suite's spreadsheet on the PATH
// ("libreoffice --calc", with AForEditing "-o" before the file), else the desktop's
// program for it. True when it was started.
bool OpenInSpreadsheet(const QString &AFileName, bool AForEditing);
// Tells the user, through the general component (the program's first when none is given),
// that the written file could not be opened because no program took it; nothing when
// AOpened. The file stays where it was written.
void TellUnopened(bool AOpened, const QString &AFileName, TDkGenelCmp *AGenel);
// The workbook's number format of a number field's display format: "0" and the
// decimals part of the display format (what follows its first "."), up to the first ";",
// at most 10 characters in the Turkish notation ("0,00"), written in the workbook's own
// notation ("0.00"); "0" for a display format without decimals, empty without one.
QString ExcelNumberFormat(const QString &ADisplayFormat);
// The text as CDATA sections: "]]>" inside it is split over two of them.
QString CData(const QString &AText);
// "<", ">" and "&" as HTML entities.
QString HtmlEscape(const QString &AText);

} // namespace DkGridOutput

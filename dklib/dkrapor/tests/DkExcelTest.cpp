// The spreadsheet reader: one workbook written with libxlsxwriter, the same workbook
// converted by LibreOffice to an OpenDocument spreadsheet and to an old binary workbook,
// each read cell by cell.
#include "dklib/dkrapor/DkExcelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes the guest workbook: a first sheet with texts, numbers, a formula, an empty
// cell in the middle, an empty row, a rich text, a boolean, dates and times; a second
// sheet with two cells.
void WriteGuestWorkbook(const QString &APath) {
  // libxlsxwriter takes the path as bytes, so encodeName turns it into the file system's encoding.
  // The helper returns void because ASSERT_ macros leave the function with a plain return; a
  // failure in here ends the helper, not the test that called it.
  lxw_workbook *Wb = workbook_new(QFile::encodeName(APath).constData());
  ASSERT_NE(Wb, nullptr);
  lxw_worksheet *Ws = workbook_add_worksheet(Wb, "Misafirler");
  // A spreadsheet stores a date or a time as a number, and the cell's number format is what marks
  // it as one. Without these three formats the reader would have no sign that the cells of row
  // index 4 are more than numbers.
  lxw_format *DateF = workbook_add_format(Wb);
  format_set_num_format(DateF, "dd.mm.yyyy");
  lxw_format *TimeF = workbook_add_format(Wb);
  format_set_num_format(TimeF, "hh:mm");
  lxw_format *StampF = workbook_add_format(Wb);
  format_set_num_format(StampF, "dd.mm.yyyy hh:mm");
  lxw_format *Bold = workbook_add_format(Wb);
  format_set_bold(Bold);
  const char *Titles[] = {"Adı", "Soyadı", "Tutar", "Kimlik", "Not"};
  // libxlsxwriter counts rows and columns from 0, while formulas and the reader's GetStrValue
  // count from 1: the cell written at (1, 2) is C2 in the formula below and GetStrValue(3, 2) in
  // ExpectSheet.
  for (int C = 0; C < 5; ++C)
    worksheet_write_string(Ws, 0, lxw_col_t(C), Titles[C], nullptr);
  worksheet_write_string(Ws, 1, 0, "Ali", nullptr);
  worksheet_write_string(Ws, 1, 1, "Veli", nullptr);
  worksheet_write_number(Ws, 1, 2, 15, nullptr);
  // Eleven digits do not fit in 32 bits. The expected text is "12345678901", so the reader must
  // give it without exponent, grouping or lost digits.
  worksheet_write_number(Ws, 1, 3, 12345678901.0, nullptr);
  // libxlsxwriter does not calculate; it stores the result it is handed beside the formula. C2
  // holds 15, so 30 is what "=C2*2" gives, and the reader is expected to return "30", not the
  // formula's text.
  worksheet_write_formula_num(Ws, 1, 4, "=C2*2", nullptr, 30);
  // Column 1 of this row is left unwritten. The reader must place cells by their position: "1,5"
  // has to stay in the third column behind an empty text instead of moving left.
  worksheet_write_string(Ws, 2, 0, "Ayşe", nullptr);
  worksheet_write_number(Ws, 2, 2, 1.5, nullptr);
  worksheet_write_number(Ws, 2, 3, -0.25, nullptr);
  worksheet_write_string(Ws, 2, 4, "Çift\nsatır", nullptr);
  // The rich text is a list of runs ended by a null pointer. Its two runs, one bold and one
  // without a format, must come back joined as "Kalın yazı". Row index 3 is skipped before it,
  // which makes the empty row that GuestCells lists.
  lxw_rich_string_tuple Run1{Bold, const_cast<char *>("Kalın")};
  lxw_rich_string_tuple Run2{nullptr, const_cast<char *>(" yazı")};
  lxw_rich_string_tuple *Rich[] = {&Run1, &Run2, nullptr};
  worksheet_write_rich_string(Ws, 4, 0, Rich, nullptr);
  worksheet_write_boolean(Ws, 4, 1, 1, nullptr);
  lxw_datetime Day{2024, 3, 5, 0, 0, 0};
  worksheet_write_datetime(Ws, 4, 2, &Day, DateF);
  // With year, month and day at 0 libxlsxwriter writes the time alone, as a fraction of a day:
  // 10:30 becomes 0.4375. The stamp below has both parts, so the three cells cover date, time and
  // both together.
  lxw_datetime Clock{0, 0, 0, 10, 30, 0};
  worksheet_write_datetime(Ws, 4, 3, &Clock, TimeF);
  lxw_datetime Stamp{2024, 3, 5, 14, 45, 0};
  worksheet_write_datetime(Ws, 4, 4, &Stamp, StampF);
  // In binary floating point this sum is 0.30000000000000004. GuestCells expects "0,3", so the
  // reader has to shorten the digits rather than print the full double.
  worksheet_write_number(Ws, 5, 2, 0.1 + 0.2, nullptr);
  worksheet_write_boolean(Ws, 5, 3, 0, nullptr);
  worksheet_write_string(Ws, 5, 4, "son", nullptr);
  lxw_worksheet *Ws2 = workbook_add_worksheet(Wb, "Diğer");
  worksheet_write_string(Ws2, 0, 0, "ikinci sayfa", nullptr);
  // The gap before this cell makes the second sheet's used range three rows by two columns, with
  // an empty row in the middle.
  worksheet_write_number(Ws2, 2, 1, 7, nullptr);
  // workbook_close is what writes the file, and it frees Wb with its sheets and formats, so none
  // of those pointers may be used afterwards.
  ASSERT_EQ(workbook_close(Wb), LXW_NO_ERROR);
}

// The cells of the guest workbook's first sheet as the reader gives them, row by row.
const std::vector<QStringList> &GuestCells() {
  // The table is built on the first call and kept, so its date and time texts follow the format
  // settings in force at that moment. Numbers are spelled with a decimal comma, which the settings
  // must match. Row 4 of the sheet is listed as five empty texts because the reader counts rows up
  // to the last used one.
  static const std::vector<QStringList> Cells = {
      {"Adı", "Soyadı", "Tutar", "Kimlik", "Not"},
      {"Ali", "Veli", "15", "12345678901", "30"},
      {"Ayşe", "", "1,5", "-0,25", "Çift\nsatır"},
      {"", "", "", "", ""},
      {"Kalın yazı", "TRUE", DateToStr(EncodeDate(2024, 3, 5)), TimeToStr(EncodeTime(10, 30, 0, 0)),
       DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(14, 45, 0, 0))},
      {"", "", "0,3", "FALSE", "son"},
  };
  return Cells;
}

// Converts a workbook with LibreOffice into AFolder; the converted file's path.
QString Convert(const QString &AFile, const QString &AFormat, const QString &AFolder, const QString &AProfile) {
  QProcess P;
  // The arguments go as a list, so no shell splits or expands the paths. UserInstallation must be
  // a URL and gives LibreOffice a profile of its own, which keeps the run apart from an office
  // already open under the user's profile.
  P.start(QStringLiteral("soffice"),
          {QStringLiteral("--headless"), QStringLiteral("--norestore"),
           QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(AProfile).toString(),
           QStringLiteral("--convert-to"), AFormat, QStringLiteral("--outdir"), AFolder, AFile});
  // The wait ends after at most 300000 ms, five minutes. The outcome is not reported here: the
  // path below is where the converted file is expected, and ReadsEveryKindOfWorkbookByItsContent
  // asserts that it exists.
  P.waitForFinished(300000);
  // completeBaseName drops just the last suffix, as soffice does when it names its output:
  // "misafirler.xlsx" with the format "ods" gives "misafirler.ods" in AFolder.
  return QDir(AFolder).filePath(QFileInfo(AFile).completeBaseName() + QLatin1Char('.') + AFormat);
}

// The workbooks every test reads, made once: the xlsx, its ods and xls conversions, and
// the same sheet written with inline texts.
class WorkbookFiles : public testing::Test {
protected:
  // This runs once before the fixture's first test, since a LibreOffice start is slow. The members
  // are static because googletest makes a new fixture object per test. The files are shared, so a
  // test must leave them as they are; one that needs an altered workbook works on a copy.
  static void SetUpTestSuite() {
    Dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(Dir->isValid());
    Xlsx = Dir->filePath(QStringLiteral("misafirler.xlsx"));
    WriteGuestWorkbook(Xlsx);
    // The profile lies inside the temporary folder, so it goes away with it, and both conversions
    // use it one after the other.
    const QString Profile = Dir->filePath(QStringLiteral("profile"));
    Ods = Convert(Xlsx, QStringLiteral("ods"), Dir->path(), Profile);
    const QString Xls = Convert(Xlsx, QStringLiteral("xls"), Dir->path(), Profile);
    // A name that a command line would mangle.
    OldXls = Dir->filePath(QStringLiteral("eski $HOME %PATH% 'liste'.xls"));
    // The rename follows the conversion because soffice derives the output name from the input. If
    // either step failed, OldXls names no file, and the test that reads it stops at its existence
    // check.
    QFile::rename(Xls, OldXls);
  }
  // Destroying the QTemporaryDir deletes the folder with its contents. Doing it here ties the
  // removal to the end of the suite instead of the end of the program; the path strings stay set
  // but then lead nowhere.
  static void TearDownTestSuite() { Dir.reset(); }

  static std::unique_ptr<QTemporaryDir> Dir;
  static QString Xlsx, Ods, OldXls;
};
std::unique_ptr<QTemporaryDir> WorkbookFiles::Dir;
QString WorkbookFiles::Xlsx, WorkbookFiles::Ods, WorkbookFiles::OldXls;

// ACells counts from 0 and the reader from 1, with the column given first: row 2, column 2 of the
// table is checked with GetStrValue(3, 3). Each row is compared over its own length, so a sheet
// wider than the table is not noticed here; callers that care check UsedColumns themselves.
void ExpectSheet(const TDkExcel &AExcel, const std::vector<QStringList> &ACells) {
  EXPECT_EQ(AExcel.UsedRows(), int(ACells.size()));
  for (int R = 0; R < int(ACells.size()); ++R)
    for (int C = 0; C < ACells[size_t(R)].size(); ++C)
      EXPECT_EQ(AExcel.GetStrValue(C + 1, R + 1), ACells[size_t(R)][C]) << "row " << R + 1 << " column " << C + 1;
}

// Writes a zip archive of the given members.
void WriteZip(const QString &APath, const std::vector<std::pair<const char *, QByteArray>> &AMembers) {
  int Error = 0;
  // ZIP_TRUNCATE drops what an earlier run left under this name, so the archive holds exactly the
  // members given.
  zip_t *Z = zip_open(QFile::encodeName(APath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
  ASSERT_NE(Z, nullptr);
  for (const auto &[Name, Data] : AMembers) {
    // The last argument 0 means libzip does not free the bytes. It reads them when the archive is
    // closed, so AMembers has to stay alive until zip_close below has returned.
    zip_source_t *S = zip_source_buffer(Z, Data.constData(), zip_uint64_t(Data.size()), 0);
    ASSERT_GE(zip_file_add(Z, Name, S, ZIP_FL_OVERWRITE), 0);
  }
  // Nothing is written to disk before this call; a problem with a member's data can therefore show
  // up here rather than at zip_file_add.
  ASSERT_EQ(zip_close(Z), 0);
}

} // namespace

// Both workbooks are spelled out as text, so this test needs neither the fixture nor LibreOffice,
// and it can hold forms that the generated workbook does not contain.
TEST(HandWrittenWorkbooks, ReadTheFormsOtherProgramsWrite) {
  // An xlsx whose sheets stand in another order than their files, one found by an
  // absolute target, cells without references, phonetic runs, escaped characters, a text
  // formula, an error value and the 1904 date system.
  const QString Xlsx = Testing::Home() + QStringLiteral("el.xlsx");
  // Sheets count in the order of the sheet elements: the first, rId7, leads to b.xml although its
  // sheetId is 2. "sheets/a.xml" is resolved from xl/, "/xl/sheets/b.xml" from the archive's root.
  // A cell without r follows its neighbour: after B3 come C3, D3 and E3. s="1" picks the second
  // xf, whose format 170 is a date, so value 0 reads as 1 January 1904.
  WriteZip(Xlsx,
           {{"_rels/.rels",
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/kitap.xml"/></Relationships>)"},
            {"xl/kitap.xml",
             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/><sheets><sheet name="Önce" sheetId="2" r:id="rId7"/><sheet name="Sonra" sheetId="1" r:id="rId3"/></sheets></workbook>)"},
            {"xl/_rels/kitap.xml.rels",
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/a.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/sheets/b.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="metin.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="bicim.xml"/></Relationships>)"},
            {"xl/metin.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Tokyo</t><rPh sb="0" eb="5"><t>トウキョウ</t></rPh></si><si><r><t xml:space="preserve">Satır_x000D_</t></r><r><rPr><b/></rPr><t>sonu</t></r></si></sst>)"},
            {"xl/bicim.xml",
             R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="170" formatCode="[$-41F]d\ mmmm\ yyyy;@"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="4"/></cellXfs></styleSheet>)"},
            {"xl/sheets/b.xml",
             R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c><v>1234.5</v></c></row>
<row r="3"><c r="B3" t="str"><f>A1&amp;"!"</f><v>Tokyo!</v></c><c t="e"><v>#DIV/0!</v></c><c s="1"><v>0</v></c><c s="2"><v>1000</v></c></row>
</sheetData></worksheet>)"},
            {"xl/sheets/a.xml",
             R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="2"><c r="C2"><v>9</v></c></row></sheetData></worksheet>)"}});
  // An ods with header rows, a row group, repeated rows and cells that hold values,
  // spaces, spans, two paragraphs, a note, a covered cell and the empty rows LibreOffice
  // writes up to the end of the sheet.
  const QString Ods = Testing::Home() + QStringLiteral("el.ods");
  // The header row, the row repeated twice and the grouped row make four rows; the long empty run
  // after them must not count. Values come from the attributes, so office:value "2.50" gives "2,5"
  // and not "2,50 TL". The note's text is left out, text:c="3" stands for three spaces, the two
  // paragraphs are joined by a line feed, and the covered cell still takes up column 2.
  WriteZip(Ods,
           {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml",
             R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>
<table:table table:name="Bir"><table:table-row><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="İki"><table:table-column table:number-columns-repeated="4"/>
<table:table-header-rows><table:table-row><table:table-cell office:value-type="string"><text:p>Başlık</text:p></table:table-cell></table:table-row></table:table-header-rows>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="2"/><table:table-cell office:value-type="float" office:value="2.50" table:number-columns-repeated="2"><text:p>2,50 TL</text:p></table:table-cell></table:table-row>
<table:table-row-group><table:table-row><table:table-cell office:value-type="string"><office:annotation><text:p>not</text:p></office:annotation><text:p>a<text:s text:c="3"/>b <text:span>kalın</text:span></text:p><text:p>ikinci</text:p></table:table-cell><table:covered-table-cell/><table:table-cell office:value-type="percentage" office:value="0.15"><text:p>15%</text:p></table:table-cell><table:table-cell office:value-type="time" office:time-value="PT08H05M00S"><text:p>08:05</text:p></table:table-cell></table:table-row></table:table-row-group>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>)"}});
  // Columns is held apart from Cells because ExpectSheet does not check the width. In the first
  // case two rows list four cells while the used range has five columns.
  struct TCase {
    QString File;
    int Sheet;
    std::vector<QStringList> Cells;
    int Columns;
  };
  // The second case shows that the used range starts at A1: the sheet has C2 alone, yet two rows
  // and three columns are expected. In the first case 1000 in a cell of format 4 must come back as
  // "1000", without decimals or grouping.
  const std::vector<TCase> Cases = {
      {Xlsx, 1,
       {{"Tokyo", "Satır\rsonu", "1234,5", ""},
        {"", "", "", ""},
        {"", "Tokyo!", "#DIV/0!", DateToStr(EncodeDate(1904, 1, 1)), "1000"}},
       5},
      {Xlsx, 2, {{"", "", ""}, {"", "", "9"}}, 3},
      {Ods, 2,
       {{"Başlık", "", "", ""},
        {"", "", "2,5", "2,5"},
        {"", "", "2,5", "2,5"},
        {"a   b kalın\nikinci", "", "0,15", TimeToStr(EncodeTime(8, 5, 0, 0))}},
       4},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.File.toStdString() + " " + std::to_string(C.Sheet));
    TDkExcel E;
    // File and sheet number are set before SetActive(true), which does the reading. A reader made
    // anew for the case keeps one workbook's cells out of the next.
    E.FDosyaAdi = C.File;
    E.FSayfaNo = C.Sheet;
    E.SetActive(true);
    ExpectSheet(E, C.Cells);
    EXPECT_EQ(E.UsedColumns(), C.Columns);
  }
}

TEST_F(WorkbookFiles, ReadsEveryKindOfWorkbookByItsContent) {
  // The set-up does not check what soffice produced, so a failed conversion is caught here, before
  // it could look like an error of the reader.
  ASSERT_TRUE(QFileInfo::exists(Ods));
  ASSERT_TRUE(QFileInfo::exists(OldXls));
  // A temporary folder of this test's own: other programs running beside it make theirs
  // in the machine's.
  QTemporaryDir Gecici;
  ASSERT_TRUE(Gecici.isValid());
  const QByteArray EskiTmp = qgetenv("TMPDIR");
  // GetTempDir is expected to follow TMPDIR. With an empty folder of its own the test can claim at
  // the end that no DkExcel-* folder is left, whatever else runs on the machine.
  qputenv("TMPDIR", Gecici.path().toLocal8Bit());
  // The destructor puts TMPDIR back even when an ASSERT_ below leaves the test early. Geri is
  // declared after Gecici and so is destroyed before it: the variable stops pointing at the folder
  // before the folder is deleted. An empty old value counts as unset.
  struct TGeri {
    QByteArray Deger;
    ~TGeri() {
      if (Deger.isEmpty())
        qunsetenv("TMPDIR");
      else
        qputenv("TMPDIR", Deger);
    }
  } Geri{EskiTmp};
  // The leftover check at the end means something only if the temporary folder really moved.
  // absolutePath evens out a trailing slash in GetTempDir's result.
  ASSERT_EQ(QDir(GetTempDir()).absolutePath(), QDir(Gecici.path()).absolutePath());
  struct TCase {
    const char *Kind;
    QString File;
    int ExcelTuru; // the application the user chose says nothing of the file
  };
  // FExcelTuru is 1 for both the xlsx and the xls file and 0 for the ods, so a reader that chose
  // its way of opening by that field could not pass all three cases.
  for (const TCase &C : {TCase{"xlsx", Xlsx, 1}, TCase{"ods", Ods, 0}, TCase{"xls", OldXls, 1}}) {
    SCOPED_TRACE(C.Kind);
    TDkExcel E;
    E.FDosyaAdi = C.File;
    E.FExcelTuru = C.ExcelTuru;
    E.SetActive(true);
    ASSERT_TRUE(E.Active());
    ExpectSheet(E, GuestCells());
    EXPECT_EQ(E.UsedColumns(), 5);
    // Outside the used range.
    EXPECT_EQ(E.GetStrValue(6, 1), QString());
    // Six rows are used, so row 7 is the first one below them, and column 0 lies before the first.
    // Both must give an empty text instead of raising.
    EXPECT_EQ(E.GetStrValue(1, 7), QString());
    EXPECT_EQ(E.GetStrValue(0, 1), QString());
    EXPECT_EQ(E.SheetNames(), (QStringList{QStringLiteral("Misafirler"), QStringLiteral("Diğer")}));
    // The second sheet.
    E.FSayfaNo = 2;
    // The reader is still active from the first sheet. A repeated SetActive(true) has to read
    // again with the new sheet number, not return early because it is already open.
    E.SetActive(true);
    ExpectSheet(E, {{"ikinci sayfa", ""}, {"", ""}, {"", "7"}});
    E.SetActive(false);
    EXPECT_FALSE(E.Active());
    // Closing must drop the cells as well: a reader that still answered with the second sheet's
    // texts would pass for an open one.
    EXPECT_EQ(E.UsedRows(), 0);
    EXPECT_EQ(E.GetStrValue(1, 1), QString());
  }
  // The converted copy is gone with its folder.
  EXPECT_TRUE(QDir(GetTempDir()).entryList({QStringLiteral("DkExcel-*")}, QDir::Dirs).isEmpty());
}

TEST_F(WorkbookFiles, ReadsInlineTextsAndFindsTheFileWhateverTheLetterCase) {
  // libxlsxwriter writes the texts into the cells when it saves memory.
  const QString Path = Testing::Home() + QStringLiteral("satir.xlsx");
  // The braces set the remaining options to zero. In constant_memory mode libxlsxwriter flushes a
  // row as soon as a later one is begun, so the cells below must be written row by row from the
  // top.
  lxw_workbook_options Options{};
  Options.constant_memory = LXW_TRUE;
  lxw_workbook *Wb = workbook_new_opt(QFile::encodeName(Path).constData(), &Options);
  ASSERT_NE(Wb, nullptr);
  // A null name makes libxlsxwriter use its default sheet name; the sheet is reached by its number
  // here, so the name does not matter.
  lxw_worksheet *Ws = workbook_add_worksheet(Wb, nullptr);
  worksheet_write_string(Ws, 0, 0, "Şükrü", nullptr);
  worksheet_write_string(Ws, 0, 2, "Öz", nullptr);
  worksheet_write_number(Ws, 1, 1, 2.75, nullptr);
  ASSERT_EQ(workbook_close(Wb), LXW_NO_ERROR);
  TDkExcel E;
  // The file on disk is "satir.xlsx". On a file system that tells letter cases apart the open
  // succeeds only if the reader looks for a matching name itself.
  E.FDosyaAdi = Testing::Home() + QStringLiteral("SATIR.XLSX");
  E.SetActive(true);
  ExpectSheet(E, {{"Şükrü", "", "Öz"}, {"", "2,75", ""}});
}

TEST_F(WorkbookFiles, AMissingOrUnreadableFileOrSheetRaisesAndStaysClosed) {
  // A zip archive that is no workbook, and a file that only begins like one.
  const QString NotWorkbook = Testing::Home() + QStringLiteral("belge.xlsx");
  {
    int Error = 0;
    zip_t *Z = zip_open(QFile::encodeName(NotWorkbook).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
    ASSERT_NE(Z, nullptr);
    // The array is static, so it outlives the zip_close that reads it, and sizeof minus 1 leaves
    // the terminating zero out of the member.
    static const char Text[] = "merhaba";
    zip_source_t *S = zip_source_buffer(Z, Text, sizeof(Text) - 1, 0);
    ASSERT_GE(zip_file_add(Z, "not.txt", S, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(Z), 0);
  }
  const QString Broken = Testing::Home() + QStringLiteral("bozuk.xlsx");
  {
    // The inner block closes the QFile at its end, which flushes the bytes to disk before the
    // reader opens them. The file carries a zip signature and no archive behind it, so looking at
    // the first bytes is not enough to accept it.
    QFile F(Broken);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArrayLiteral("PK\x03\x04 this is no archive"));
  }
  // A workbook whose sheet is no XML.
  const QString BadSheet = Testing::Home() + QStringLiteral("sayfa.xlsx");
  // The shared workbook is copied before it is damaged, since the cases below still need the whole
  // Xlsx.
  QFile::copy(Xlsx, BadSheet);
  {
    int Error = 0;
    // Without ZIP_CREATE or ZIP_TRUNCATE the existing archive is opened, and ZIP_FL_OVERWRITE
    // replaces its first sheet. The rest of the workbook stays valid, so the failure has to come
    // from the XML that breaks off inside a cell.
    zip_t *Z = zip_open(QFile::encodeName(BadSheet).constData(), 0, &Error);
    ASSERT_NE(Z, nullptr);
    static const char Text[] = "<worksheet><sheetData><row><c";
    zip_source_t *S = zip_source_buffer(Z, Text, sizeof(Text) - 1, 0);
    ASSERT_GE(zip_file_add(Z, "xl/worksheets/sheet1.xml", S, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(Z), 0);
  }
  struct TCase {
    QString File;
    int Sheet;
    const char *Message;
  };
  // A missing file opens a new workbook in the office (DkExcelCalc); a name of blanks
  // raises.
  const std::vector<TCase> Cases = {
      {QStringLiteral("  "), 1, "Excel dosyası bulunamadı : "},
      {QString(), 1, "Excel dosyası bulunamadı : "},
      {NotWorkbook, 1, "Excel dosyası okunamadı : "},
      {Broken, 1, "Excel dosyası okunamadı : "},
      {BadSheet, 1, "Excel dosyası okunamadı : "},
      {Xlsx, 3, "Excel dosyasında 3. sayfa bulunamadı : "},
      {Xlsx, 0, "Excel dosyasında 0. sayfa bulunamadı : "},
      {Ods, 3, "Excel dosyasında 3. sayfa bulunamadı : "},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.File.toStdString() + " " + std::to_string(C.Sheet));
    TDkExcel E;
    // What a sheet read before held is gone after a failed open.
    E.FDosyaAdi = Xlsx;
    // Each case starts from a successful open. Without it the checks after the failure would hold
    // trivially, as a reader that has not read anything has no cells to lose.
    E.SetActive(true);
    E.FDosyaAdi = C.File;
    E.FSayfaNo = C.Sheet;
    try {
      E.SetActive(true);
      ADD_FAILURE() << "no exception";
    } catch (const Exception &X) {
      // The text after the file name is left open, so startsWith compares the fixed part and the
      // name exactly as it was given, blanks included.
      EXPECT_TRUE(X.Message.startsWith(QString::fromUtf8(C.Message) + C.File)) << X.Message.toStdString();
    }
    // A failed open must leave the same state as SetActive(false): not active, no rows, empty
    // texts. Callers that catch the exception can then not mistake the old sheet for the new one.
    EXPECT_FALSE(E.Active());
    EXPECT_EQ(E.UsedRows(), 0);
    EXPECT_EQ(E.GetStrValue(1, 1), QString());
  }
}

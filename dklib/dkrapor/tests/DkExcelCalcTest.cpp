// The spreadsheet component over the office (Calc): reading without an office, writing,
// formatting, sheets and saving in both kinds. One office serves every test of the suite
// (the fixture holds the program's connection); none of ours is left at the end.
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/dkrapor/tests/MetinKitabi.h"
#include "platform/office/OfficeCalcU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Office::TOfficeCellContent;

// Runs TDkExcel on workbooks in one temporary directory and checks what it reads and writes,
// mostly for both kinds, OOExcel and MSExcel, because their results differ. Existing files are
// first read directly; asking for WorkBook() moves the component to the office, and the tests then
// look at the cells through the document it returns. The component counts columns and rows from 1
// and takes the column first, while the document takes sheet, column and row from 0. The directory
// and the connection are static, shared by the tests, so each test uses file names of its own.
class DkExcelCalc : public testing::Test {
protected:
  // Runs once before the first test. A failed ASSERT leaves the function at once, so no connection
  // is asked for when the directory could not be made.
  static void SetUpTestSuite() {
    Dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(Dir->isValid());
    Connection = Office::OfficeConnect();
  }
  // The order matters: the connection is released first, since the check after it expects the
  // started processes to have ended. The directory goes last, and its files with it.
  static void TearDownTestSuite() {
    Connection.reset();
    for (qint64 P : Office::OfficeStartedProcessIds())
      EXPECT_FALSE(Office::OfficeProcessRunning(P)) << "office process " << P << " still runs";
    Dir.reset();
  }
  // Only joins the name to the directory; no file is made, which the tests of missing files need.
  static QString File(const char *AName) { return Dir->filePath(QString::fromUtf8(AName)); }

  // A workbook of texts: {row, column, text} 1-based; a second sheet "İkinci" with B2.
  static QString Workbook(const char *AName, std::initializer_list<std::tuple<int, int, const char *>> ACells) {
    const QString Path = File(AName);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed write the test goes on with the path.
    EXPECT_TRUE(MetinKitabiYaz(Path, ACells, true));
    return Path;
  }

  static std::unique_ptr<QTemporaryDir> Dir;
  static Office::TOfficeConnectionRef Connection;
};
// Both stay empty until SetUpTestSuite fills them, so File and Workbook can be called only from a
// running test.
std::unique_ptr<QTemporaryDir> DkExcelCalc::Dir;
Office::TOfficeConnectionRef DkExcelCalc::Connection;

TEST_F(DkExcelCalc, NumbersAreReadFromTheTextsWithTheProgramsSeparatorAndReadingStartsNoOffice) {
  // The expected numbers hold only with a decimal comma: "1.250,75" is 1250.75 because the point
  // separates thousands.
  ASSERT_EQ(FormatSettings.DecimalSeparator, QLatin1Char(','));
  const QString Path = Workbook("sayilar.xlsx", {{1, 1, "1.250,75 TL"}, {2, 1, "abc"}, {3, 1, "-3"},
                                                 {4, 1, "12,5"}, {5, 1, "7 kişi"}, {6, 1, "x7"}, {7, 1, ""}});
  for (TExcelTuru Kind : {OOExcel, MSExcel}) {
    SCOPED_TRACE(int(Kind));
    TDkExcel E;
    E.FDosyaAdi = Path;
    E.FExcelTuru = Kind;
    E.SetActive(true);
    struct TCase {
      int Row;
      long double Ext;
      int Int;
    };
    // The integer is not the rounded number. "12,5" gives 12.5 but 125 as an integer, "1.250,75
    // TL" gives 1250.75 but 1, "-3" gives -3 but 0, and "x7" gives 7 but 0. Texts without a
    // number, and empty cells, give 0 in both.
    for (const TCase &C : {TCase{1, 1250.75L, 1}, TCase{2, 0, 0}, TCase{3, -3, 0}, TCase{4, 12.5L, 125},
                           TCase{5, 7, 7}, TCase{6, 7, 0}, TCase{7, 0, 0}}) {
      SCOPED_TRACE(C.Row);
      EXPECT_NEAR(double(E.GetExtValue(1, C.Row)), double(C.Ext), 1e-9);
      EXPECT_EQ(E.GetIntValue(1, C.Row), C.Int);
    }
    // Must stand before the WorkBook() call, which brings the office in; up to here every value
    // came from the file itself.
    EXPECT_FALSE(E.OfficeOpen());
    // The same values through the office.
    ASSERT_NE(E.WorkBook(), nullptr);
    EXPECT_NEAR(double(E.GetExtValue(1, 1)), 1250.75, 1e-9);
    EXPECT_EQ(E.GetIntValue(1, 4), 125);
  }
}

TEST_F(DkExcelCalc, TheOfficeReadsCellsInTheTextFormsOfTheDirectReading) {
  const QString Path = File("bicimler.xlsx");
  lxw_workbook *Wb = workbook_new(QFile::encodeName(Path).constData());
  lxw_worksheet *Ws = workbook_add_worksheet(Wb, nullptr);
  lxw_format *DateF = workbook_add_format(Wb);
  format_set_num_format(DateF, "dd.mm.yyyy");
  lxw_format *TimeF = workbook_add_format(Wb);
  format_set_num_format(TimeF, "hh:mm");
  worksheet_write_string(Ws, 0, 0, "Ayşe", nullptr);
  worksheet_write_number(Ws, 0, 1, 1.5, nullptr);
  worksheet_write_number(Ws, 0, 2, 12345678901.0, nullptr);
  // The library does not calculate, so the result is handed over with the formula: B1 is 1.5,
  // times 2 is 3. The direct reading finds this stored 3.
  worksheet_write_formula_num(Ws, 0, 3, "=B1*2", nullptr, 3);
  lxw_datetime Day{2024, 3, 5, 0, 0, 0};
  worksheet_write_datetime(Ws, 1, 0, &Day, DateF);
  // A date of zeros makes the cell a time alone, stored as a fraction of a day: 10:30 is 0.4375.
  lxw_datetime Clock{0, 0, 0, 10, 30, 0};
  worksheet_write_datetime(Ws, 1, 1, &Clock, TimeF);
  worksheet_write_boolean(Ws, 1, 2, 1, nullptr);
  worksheet_write_number(Ws, 1, 3, -0.25, nullptr);
  // Closing writes the file and frees the workbook with its sheets and formats, so none of these
  // pointers may be used afterwards.
  ASSERT_EQ(workbook_close(Wb), LXW_NO_ERROR);
  TDkExcel E;
  E.FDosyaAdi = Path;
  E.FExcelTuru = OOExcel;
  E.SetActive(true);
  QStringList Direct;
  // Column 5 was never written; it shows that an empty cell gives an empty text.
  for (int R = 1; R <= 2; ++R)
    for (int C = 1; C <= 5; ++C)
      Direct << E.GetStrValue(C, R);
  // Dates and times are expected in the program's own format, not the cell's. 12345678901 does not
  // fit in 32 bits and must still come out in plain digits.
  EXPECT_EQ(Direct, (QStringList{"Ayşe", "1,5", "12345678901", "3", "", DateToStr(EncodeDate(2024, 3, 5)),
                                 TimeToStr(EncodeTime(10, 30, 0, 0)), "TRUE", "-0,25", ""}));
  ASSERT_NE(E.WorkBook(), nullptr);
  QStringList Office;
  for (int R = 1; R <= 2; ++R)
    for (int C = 1; C <= 5; ++C)
      Office << E.GetStrValue(C, R);
  EXPECT_EQ(Office, Direct);
}

TEST_F(DkExcelCalc, UsedRowsOfCalcIsTheLastUsedRowAndOfExcelTheUsedRange) {
  const QString Path = Workbook("kirk.xlsx", {{6, 2, "ilk"}, {40, 3, "son"}});
  struct TCase {
    TExcelTuru Kind;
    int Rows, Columns;
  };
  // The cells lie in rows 6 and 40, columns 2 and 3. Calc counts from A1 to the last cell, so 40
  // rows and 3 columns; Excel counts the used range alone, 40 - 6 + 1 = 35 rows and 3 - 2 + 1 = 2
  // columns.
  for (const TCase &C : {TCase{OOExcel, 40, 3}, TCase{MSExcel, 35, 2}}) {
    SCOPED_TRACE(int(C.Kind));
    TDkExcel E;
    E.FDosyaAdi = Path;
    E.FExcelTuru = C.Kind;
    E.SetActive(true);
    // The direct reading covers rows 1 to the last used row (the imports rely on it).
    EXPECT_EQ(E.UsedRows(), 40);
    ASSERT_NE(E.WorkBook(), nullptr);
    EXPECT_EQ(E.UsedRows(), C.Rows);
    EXPECT_EQ(E.UsedColums(), C.Columns);
    // The second sheet chosen: the used rows stay those of sheet SayfaNo.
    E.SayfaSec(QStringLiteral("İkinci"));
    EXPECT_EQ(E.UsedRows(), C.Rows);
  }
}

TEST_F(DkExcelCalc, AMissingFileIsANewWorkbookStoredAtOnceOnlyByCalc) {
  const QString Calc = File("yeni.ods");
  const QString Excel = File("yeni.xlsx");
  {
    TDkExcel E;
    E.FDosyaAdi = Calc;
    E.FExcelTuru = OOExcel;
    E.SetActive(true);
    EXPECT_TRUE(QFileInfo::exists(Calc));
    EXPECT_TRUE(E.Active());
    EXPECT_EQ(E.UsedRows(), 1); // the cursor from A1 of an empty sheet
    E.SetDeger3(2, 3, QStringLiteral("yazıldı"));
    E.Save();
  }
  {
    // A second component reads the file after the first has gone, so the text can only come from
    // what Save stored.
    TDkExcel E;
    E.FDosyaAdi = Calc;
    E.SetActive(true);
    EXPECT_FALSE(E.OfficeOpen());
    EXPECT_EQ(E.GetStrValue(2, 3), QStringLiteral("yazıldı"));
  }
  TDkExcel E;
  E.FDosyaAdi = Excel;
  E.FExcelTuru = MSExcel;
  E.SetActive(true);
  EXPECT_TRUE(E.Active());
  EXPECT_FALSE(QFileInfo::exists(Excel));
  E.SetDeger3(1, 1, QStringLiteral("kitap"));
  // A new workbook has no name to be saved under: the office is ended, Active stays.
  try {
    E.Save();
    ADD_FAILURE() << "no exception";
  } catch (const Exception &X) {
    EXPECT_TRUE(X.Message.startsWith(QStringLiteral("Excel dosyasının adı yok"))) << X.Message.toStdString();
  }
  EXPECT_FALSE(E.OfficeOpen());
  EXPECT_TRUE(E.Active());
  EXPECT_FALSE(QFileInfo::exists(Excel));
  // SaveAs names it (an Excel workbook by the name's extension).
  E.SetActive(false);
  // Active was still true after the failed Save, and activating an active component does nothing.
  // It is therefore switched off and on to get a new workbook, and the cell is written again.
  E.SetActive(true);
  E.SetDeger3(1, 1, QStringLiteral("kitap"));
  E.SaveAs(Excel);
  // The office lets go of the workbook before another component reads the stored file.
  E.SetActive(false);
  TDkExcel R;
  R.FDosyaAdi = Excel;
  R.SetActive(true);
  EXPECT_EQ(R.GetStrValue(1, 1), QStringLiteral("kitap"));
}

TEST_F(DkExcelCalc, WritingTheActiveValueAgainMakesNoOfficeCall) {
  const QString Path = Workbook("aktif.xlsx", {{1, 1, "eski"}});
  TDkExcel E;
  E.FDosyaAdi = Path;
  E.FExcelTuru = OOExcel;
  E.SetActive(false); // inactive already: nothing
  EXPECT_FALSE(E.OfficeOpen());
  E.SetActive(true);
  E.SetDeger3(1, 1, QStringLiteral("yeni"));
  // Kept to be compared with the pointer after the second activation: the same address means the
  // file was not opened again.
  Office::TOfficeSpreadsheet *Doc = E.WorkBook();
  E.SetActive(true);
  // The same document with its unsaved change.
  EXPECT_EQ(E.WorkBook(), Doc);
  EXPECT_EQ(E.GetStrValue(1, 1), QStringLiteral("yeni"));
  E.SetActive(false);
  EXPECT_FALSE(E.OfficeOpen());
  // The change was dropped with the document.
  E.SetActive(true);
  EXPECT_EQ(E.GetStrValue(1, 1), QStringLiteral("eski"));
}

TEST_F(DkExcelCalc, SetDegerFormatsByItsArgumentsAndLeavesTheOthersAlone) {
  TDkExcel E;
  E.FDosyaAdi = File("bicim.ods");
  E.FExcelTuru = OOExcel;
  E.SetActive(true);
  Office::TOfficeSpreadsheet *D = E.WorkBook();
  // These helpers look at column A of the first sheet and take the 1-based row that the component
  // was given.
  auto Weight = [&](int ARow) { return D->CellProperty(0, 0, ARow - 1, QStringLiteral("CharWeight")).toDouble(); };
  auto Italic = [&](int ARow) { return D->CellItalic(0, 0, ARow - 1); };
  auto Underline = [&](int ARow) { return D->CellProperty(0, 0, ARow - 1, QStringLiteral("CharUnderline")).toInt(); };
  auto Color = [&](int ARow) { return D->CellProperty(0, 0, ARow - 1, QStringLiteral("CharColor")).toInt(); };
  struct TCase {
    int Flag;
    bool Before; // the cell's state before SetDeger
    bool After;
  };
  int Row = 0;
  // Each case has a row of its own, so no format carries over. The negative flags -1 and -5 leave
  // the cell as it was, 1 switches the style on, and 0 and 2 switch it off.
  for (const TCase &C : {TCase{-1, true, true}, TCase{-1, false, false}, TCase{-5, true, true}, TCase{1, false, true},
                         TCase{0, true, false}, TCase{2, true, false}}) {
    ++Row;
    SCOPED_TRACE(std::to_string(C.Flag) + (C.Before ? " on" : " off"));
    E.SetFontBold(1, Row, C.Before);
    E.SetFontItalic(1, Row, C.Before);
    E.SetFontUnderline(1, Row, C.Before);
    // The component takes colours with red in the lowest byte, while the office gives them back as
    // RGB, so 0x0000FF is read below as 0xFF0000.
    E.SetFontColor(1, Row, 0x0000FF); // red
    // Black and a system colour leave the colour.
    E.SetDeger(1, Row, QStringLiteral("değer"), hfNone, -1, QString(), Row % 2 ? 0 : clWindowText, 0, hhNone, C.Flag,
               C.Flag, C.Flag);
    EXPECT_EQ(D->CellString(0, 0, Row - 1), QStringLiteral("değer"));
    // The office gives the weight in percent, 100 for normal and 150 for bold; 120 lies between
    // them.
    EXPECT_EQ(Weight(Row) > 120, C.After);
    EXPECT_EQ(Italic(Row), C.After);
    EXPECT_EQ(Underline(Row) == 1, C.After);
    EXPECT_EQ(Color(Row), 0xFF0000);
  }
  // The other arguments: format key, size, name, colours as RGB, alignment.
  E.SetDeger(2, 1, QStringLiteral("12"), hfPara, 14, QStringLiteral("DejaVu Sans"), 0x00FF0000, 0x0000FF00, hhCenter, -1,
             -1, -1);
  EXPECT_EQ(D->CellProperty(0, 1, 0, QStringLiteral("NumberFormat")).toInt(), 106);
  EXPECT_DOUBLE_EQ(D->CellProperty(0, 1, 0, QStringLiteral("CharHeight")).toDouble(), 14.0);
  EXPECT_EQ(D->CellProperty(0, 1, 0, QStringLiteral("CharFontName")).toString(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(D->CellProperty(0, 1, 0, QStringLiteral("CharColor")).toInt(), 0x0000FF); // blue
  EXPECT_EQ(D->CellProperty(0, 1, 0, QStringLiteral("CellBackColor")).toInt(), 0x00FF00);
  // 3 is the office's value for centred paragraphs.
  EXPECT_EQ(D->CellParaAdjust(0, 1, 0), 3);
  // Widths and heights in hundredths of a millimetre.
  E.SetColumsWidth(2, 141);
  // One unit of width becomes about 28.37 here: 141 gives 4000, and for the row height 282 gives
  // 8000. The tolerance of 5 takes up the rounding.
  EXPECT_NEAR(D->ColumnProperty(0, 1, QStringLiteral("Width")).toInt(), 4000, 5); // twips
  E.SetRowsHeight(3, 282);
  EXPECT_NEAR(D->RowProperty(0, 2, QStringLiteral("Height")).toInt(), 8000, 5);
  E.SetColumsAutoWidth(1);
  EXPECT_TRUE(D->ColumnProperty(0, 0, QStringLiteral("OptimalWidth")).toBool());
  // Merging and grouping.
  E.SetHucreBirlestir(QStringLiteral("A8"), QStringLiteral("C8"));
  EXPECT_TRUE(D->RangeMerged(0, QStringLiteral("A8:C8")));
  E.SelectRows(QStringLiteral("3"), QStringLiteral("7"));
  // Rows 3 to 7 are 2 to 6 counted from 0. Only the two ends of the name are checked, which leaves
  // the columns open.
  const QString Selected = D->SelectionName();
  EXPECT_TRUE(Selected.startsWith(QStringLiteral("0:2,")) && Selected.endsWith(QStringLiteral(":6"))) << Selected.toStdString();
  E.SatirGruplandir(QStringLiteral("3"), QStringLiteral("5"));
  // Rows 3 to 5 are 2 to 4 from 0, so index 3 lies inside the group and 6 outside.
  EXPECT_TRUE(D->RowsGrouped(0, 3));
  EXPECT_FALSE(D->RowsGrouped(0, 6));
}

TEST_F(DkExcelCalc, SetValueRaisesItsEventAndCiphersOnlyWithAPassword) {
  TDkExcel E;
  E.FDosyaAdi = File("olay.ods");
  E.FExcelTuru = OOExcel;
  E.SetActive(true);
  Office::TOfficeSpreadsheet *D = E.WorkBook();
  QList<std::pair<int, int>> Calls;
  // The handler can act in three ways through its references: stop the writing, change the format,
  // or replace the value. Each text below takes one of them.
  E.OnSetValue = [&](int C, int R, THucreOzellikRec &ARec, QString &AValue, bool &AYazilsin) {
    Calls.append({C, R});
    if (AValue == QStringLiteral("gizle"))
      AYazilsin = false;
    else if (AValue == QStringLiteral("kalın"))
      ARec.Font.Style = fsBold;
    else
      AValue = AValue.toUpper();
  };
  E.SetValue(1, 1, QStringLiteral("gizle"));
  E.SetValue(1, 2, QStringLiteral("kalın"));
  E.SetValue(1, 3, QStringLiteral("küçük"));
  // The event comes once for each SetValue, with the 1-based column and row, even when the handler
  // then stops the writing.
  EXPECT_EQ(Calls, (QList<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(D->Cell(0, 0, 0).Kind, TOfficeCellContent::Empty);
  // Nothing formatted either: the default format would make the font Tahoma.
  EXPECT_NE(D->CellProperty(0, 0, 0, QStringLiteral("CharFontName")).toString(), QStringLiteral("Tahoma"));
  EXPECT_EQ(D->CellProperty(0, 0, 1, QStringLiteral("CharFontName")).toString(), QStringLiteral("Tahoma"));
  EXPECT_GT(D->CellProperty(0, 0, 1, QStringLiteral("CharWeight")).toDouble(), 120);
  EXPECT_EQ(D->CellString(0, 0, 2), QStringLiteral("KÜÇÜK"));
  // Removed first, so that it cannot change the texts compared below.
  E.OnSetValue = nullptr;
  // A password of blanks ciphers nothing; a password ciphers what is written and
  // deciphers what is read.
  E.VeriSifre = QStringLiteral("   ");
  E.SetDeger2(2, 1, QStringLiteral("açık"));
  THucreOzellikRec Rec;
  E.SetValue(2, 2, QStringLiteral("açık"), Rec);
  EXPECT_EQ(D->CellString(0, 1, 0), QStringLiteral("açık"));
  EXPECT_EQ(D->CellString(0, 1, 1), QStringLiteral("açık"));
  E.VeriSifre = QStringLiteral("parola");
  E.SetDeger2(3, 1, QStringLiteral("gizli"));
  E.SetValue(3, 2, QStringLiteral("gizli"), Rec);
  E.SetDeger3(3, 3, QStringLiteral("düz"));
  EXPECT_EQ(D->CellString(0, 2, 0), TUtils::MadSifrele(QStringLiteral("gizli"), QStringLiteral("parola")));
  EXPECT_EQ(D->CellString(0, 2, 1), D->CellString(0, 2, 0));
  // SetDeger3 writes the text as it is, even while a password is set.
  EXPECT_EQ(D->CellString(0, 2, 2), QStringLiteral("düz"));
  EXPECT_EQ(E.GetStrValue(3, 1), QStringLiteral("gizli"));
}

TEST_F(DkExcelCalc, AfterSayfaSecExcelWritesAndFormatsTheSheetTakenAtActivation) {
  const QString Path = Workbook("sayfalar.xlsx", {{1, 1, "birinci"}});
  struct TCase {
    TExcelTuru Kind;
    int Deger2Sheet; // where SetDeger2 and the formatting write
  };
  // The sheet index counts from 0: with Calc SetDeger2 follows the chosen sheet 1, with Excel it
  // stays on sheet 0. Nothing is saved, so both kinds start from the same file.
  for (const TCase &C : {TCase{OOExcel, 1}, TCase{MSExcel, 0}}) {
    SCOPED_TRACE(int(C.Kind));
    TDkExcel E;
    E.FDosyaAdi = Path;
    E.FExcelTuru = C.Kind;
    E.SetActive(true);
    E.SayfaSec(QStringLiteral("İkinci"));
    Office::TOfficeSpreadsheet *D = E.WorkBook();
    EXPECT_EQ(D->ActiveSheet(), 1);
    // Reading and SetDeger3 act on the chosen sheet in both kinds.
    EXPECT_EQ(E.GetStrValue(2, 2), QStringLiteral("ikinci"));
    E.SetDeger3(4, 4, QStringLiteral("üç"));
    EXPECT_EQ(D->CellString(1, 3, 3), QStringLiteral("üç"));
    E.SetDeger2(5, 5, QStringLiteral("iki"));
    E.SetFontBold(5, 5, true);
    EXPECT_EQ(D->CellString(C.Deger2Sheet, 4, 4), QStringLiteral("iki"));
    // With two sheets, 1 minus the index is the other one, which must have stayed empty.
    EXPECT_EQ(D->CellString(1 - C.Deger2Sheet, 4, 4), QString());
    EXPECT_GT(D->CellProperty(C.Deger2Sheet, 4, 4, QStringLiteral("CharWeight")).toDouble(), 120);
    EXPECT_THROW(E.SayfaSec(QStringLiteral("Yok")), Exception);
  }
  // Sheets: Excel adds one before the sheet of SayfaNo and takes it; Calc adds none.
  TDkExcel E;
  E.FDosyaAdi = Path;
  E.FExcelTuru = OOExcel;
  E.SetActive(true);
  E.AddSheet(QStringLiteral("Yeni"));
  EXPECT_EQ(E.WorkBook()->SheetCount(), 2);
  E.DeleteSheet(1); // Calc: the index as it is, the second sheet
  EXPECT_EQ(E.WorkBook()->SheetCount(), 1);
  EXPECT_EQ(E.WorkBook()->SheetName(0), QStringLiteral("Birinci"));
  // The kind is changed while the document is open, so the Excel rules now apply to the one sheet
  // that Calc left.
  E.FExcelTuru = MSExcel;
  E.AddSheet(QStringLiteral("Yeni"));
  EXPECT_EQ(E.WorkBook()->SheetName(0), QStringLiteral("Yeni"));
  E.SetDeger2(1, 1, QStringLiteral("yeni sayfa"));
  EXPECT_EQ(E.WorkBook()->CellString(0, 0, 0), QStringLiteral("yeni sayfa"));
  // Index 1 removes the first sheet here, "Yeni", whereas the same index removed the second sheet
  // under Calc.
  E.DeleteSheet(1); // Excel: 1-based
  EXPECT_EQ(E.WorkBook()->SheetName(0), QStringLiteral("Birinci"));
}

TEST_F(DkExcelCalc, StateChecksAndOpenFile) {
  TDkExcel E;
  // On an inactive component IsActive raises an exception instead of returning false; Active() is
  // the one to ask without that risk.
  EXPECT_THROW(E.IsActive(), Exception);
  try {
    E.UsedColums();
    ADD_FAILURE() << "no exception";
  } catch (const Exception &X) {
    EXPECT_EQ(X.Message, QStringLiteral("Baglanti Kurulmadı..."));
  }
  // The constructor's default format.
  EXPECT_EQ(E.HucreOzellik.HucreFormati, hfGenel);
  EXPECT_EQ(E.HucreOzellik.Color, clWindow);
  EXPECT_EQ(E.HucreOzellik.Font.Name, QStringLiteral("Tahoma"));
  EXPECT_EQ(E.HucreOzellik.Font.Size, 10);
  const QString Path = Workbook("acilis.xlsx", {{1, 1, "a"}});
  TComponent Genel;
  E.OpenFile(Path, QStringLiteral("  "), 2, &Genel, OOExcel);
  EXPECT_TRUE(E.IsActive());
  EXPECT_EQ(E.FSayfaNo, 2);
  EXPECT_EQ(E.DkGenel, &Genel);
  EXPECT_EQ(E.ExcelTuru(), OOExcel);
  // B2 of the second sheet holds this text, which shows that the sheet number 2 given to OpenFile
  // counts from 1.
  EXPECT_EQ(E.GetStrValue(2, 2), QStringLiteral("ikinci"));
  EXPECT_FALSE(E.OfficeOpen());
}

} // namespace

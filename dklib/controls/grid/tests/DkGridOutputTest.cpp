// The grid's outputs: the spreadsheet text (cells, zeros kept, line breaks and quotes,
// the timestamp's two cells, the next free name, the password), the workbook read back by
// LibreOffice, the XML (well-formed also with "]]>" in a text), the HTML page and the mail
// body, the progress bar on the status bar and the walk's restoring also after an error,
// and the spreadsheet program that opens the files (a stand-in on the PATH; nothing is
// started).
#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/grid/DkGridOutputU.h"
#include "dklib/controls/grid/tests/GridDialogTestUtil.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/win/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using namespace DkGridOutput;
using GridDialogTest::WorkbookCells;

QString Tab() { return QStringLiteral("\t"); }

// One record in the order of the form's field definitions. A default QVariant stands for a null
// field, as the second sample row uses for its timestamp and memo.
struct TRow {
  QVariant Kod, Adi, Tutar, Adet, Giris, Not;
};

// A list form with a status bar: KODU, ADI (text), TUTAR (float, ",0.00;-,0.00"), ADET
// (integer), GIRIS (timestamp, "Giriş Tarihi"), NOTU (memo).
class TListF : public TForm {
public:
  QString ClassName() const override { return QStringLiteral("TF_ListeF"); }
  // The order of the FieldDefs is the contract of this form: the values given to AppendRecord, the
  // titles and the column indexes used by the tests all follow it.
  TListF(TComponent *AOwner, const std::vector<TRow> &ARows) : TForm(AOwner) {
    SetName(QStringLiteral("F_ListeF"));
    resize(700, 300);
    Table = new TADMemTable(this);
    Table->FieldDefs().Add(QStringLiteral("KODU"), ftWideString, 20);
    Table->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 60);
    Table->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table->FieldDefs().Add(QStringLiteral("ADET"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("GIRIS"), ftDateTime);
    Table->FieldDefs().Add(QStringLiteral("NOTU"), ftMemo);
    Table->CreateDataSet();
    // The cast holds because TUTAR was defined as ftFloat just above. This format makes 12.5 read
    // as "12,50" and 0 as "0,00" in the text outputs.
    static_cast<TFloatField *>(Table->FieldByName(QStringLiteral("TUTAR")))->DisplayFormat = QStringLiteral(",0.00;-,0.00");
    for (const TRow &R : ARows)
      Table->AppendRecord({R.Kod, R.Adi, R.Tutar, R.Adet, R.Giris, R.Not});
    // Appending leaves the cursor on the last row, so it is put back to the first.
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("Grid1"));
    Grid->SetParent(this);
    Grid->SetBounds(0, 0, 680, 250);
    // One title for each field definition, in the same order. The loop below indexes this array by
    // the field number, so a new field needs its title here too.
    const char *Titles[] = {"Kodu", "Adı", "Tutar", "Adet", "Giriş Tarihi", "Not"};
    // Column number equals field number: 1 is ADI, 3 to 5 are ADET, GIRIS and NOTU. The tests hide
    // and align columns by these numbers.
    for (int I = 0; I < Table->Fields().Count(); ++I) {
      TColumn *C = Grid->Columns().Add();
      C->SetFieldName(Table->Fields()[I]->FieldName());
      C->Title().SetCaption(QString::fromUtf8(Titles[I]));
    }
    Grid->SetDataSource(Source);
    Bar = new TStatusBar(this);
    Bar->SetParent(this);
    Bar->AddPanel(QStringLiteral("Kayıt Sayısı"), 150);
    Bar->AddPanel(QString::number(ARows.size()), 60);
    Grid->SetStatusBar(Bar);
  }
  // Plain pointers: the form is given as owner to each of these objects, so they live as long as
  // the form and are not deleted here.
  TADMemTable *Table;
  TDataSource *Source;
  TDKRXDBGrid *Grid;
  TStatusBar *Bar;
};

// A TDateTime counts days, so 0.5 is noon and 5.0 / (24 * 60) is five minutes of a day.
const TDateTime Giris = EncodeDate(2026, 3, 14) + 0.5 + 5.0 / (24 * 60); // 12:05

// Each row carries its own edge cases. The first has a leading zero, quotes, a line break and a
// TAB; the second a currency sign, markup characters, zeros and nulls; the third a text of blanks
// only, negative numbers and the end mark of a CDATA section.
std::vector<TRow> SampleRows() {
  return {
      {QStringLiteral("0123"), QStringLiteral("Ali \"Usta\"\r\nVeli\tBey"), 12.5, 3, Giris, QStringLiteral("ilk\r\nikinci")},
      {QStringLiteral("A-7"), QStringLiteral("Fiyat 100 ₺ <b>&</b>"), 0.0, 0, QVariant(), QVariant()},
      {QStringLiteral("B"), QStringLiteral("  "), -5.0, -2, Giris, QStringLiteral("]]> son")},
  };
}

// Every test gets a shown form with the sample rows, a launcher that only records what would be
// started, and a PATH that begins with the test's own folder. Both the launcher and the PATH are
// state of the whole process, so TearDown has to put them back.
class GridOutput : public testing::Test {
protected:
  void SetUp() override {
    Genel.LoginUserName = QStringLiteral("AHMET");
    // The launcher notes the request and reports 0 without running anything. It captures this
    // fixture, so it must be replaced before the fixture is destroyed.
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return 0;
    });
    // The spreadsheet program on the PATH is a stand-in of the test.
    OldPath = qgetenv("PATH");
    Bin = Testing::Home() + QStringLiteral("bin");
    QDir().mkpath(Bin);
    QFile Office(Bin + QStringLiteral("/libreoffice"));
    ASSERT_TRUE(Office.open(QIODevice::WriteOnly));
    Office.write("#!/bin/sh\nexit 0\n");
    Office.close();
    // A search of the PATH passes over a file that may not be executed, so the owner gets the
    // execute bit.
    Office.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The test folder goes in front, so its libreoffice wins over an installed one. The old PATH
    // stays behind it because xmllint and soffice must still be found.
    qputenv("PATH", QFile::encodeName(Bin) + ":" + OldPath);
    Make(SampleRows());
    // A prefix, not a file name: the text export adds a number and ".txt", the workbook "0.xlsx",
    // and the other two ".xml" and ".html".
    Out = Testing::Home() + QStringLiteral("TEMP/Temp");
  }
  // Google Test calls this also when an assertion in SetUp failed. OldPath is read before the
  // first assertion there, so the right value is put back in that case too.
  void TearDown() override {
    qputenv("PATH", OldPath);
    SetShellLauncher({});
  }
  // Replaces the current form: the new one is built completely before the assignment destroys the
  // old one. Pointers taken from the earlier form or its grid are dead afterwards.
  void Make(const std::vector<TRow> &ARows) {
    Form = std::make_unique<TListF>(nullptr, ARows);
    Form->Grid->SetDkGenel1(&Genel);
    Form->Show();
  }
  // The lines of a UTF-16LE text file with its byte-order mark.
  static QStringList Utf16Lines(const QString &AFile, bool *ABom = nullptr) {
    const QByteArray B = ReadFileBytes(AFile);
    if (ABom)
      *ABom = B.startsWith("\xFF\xFE");
    // The two bytes of the mark are skipped whether or not they were right, so a caller that cares
    // must look at ABom. The rest is counted in 16-bit units: 10 bytes give (10 - 2) / 2 = 4
    // units.
    const QString T = QString::fromUtf16(reinterpret_cast<const char16_t *>(B.constData() + 2), (B.size() - 2) / 2);
    // A file that ends with a line end yields one empty piece after it, which is removed below.
    // Only one goes, so an extra blank line at the end would still fail a comparison.
    QStringList L = T.split(QStringLiteral("\r\n"));
    if (!L.isEmpty() && L.last().isEmpty())
      L.removeLast();
    return L;
  }
  // A missing byte-order mark fails the test but does not stop it; the first three bytes are cut
  // in either case.
  static QString Utf8Text(const QString &AFile) {
    const QByteArray B = ReadFileBytes(AFile);
    EXPECT_TRUE(B.startsWith("\xEF\xBB\xBF")) << AFile.toStdString();
    return QString::fromUtf8(B.mid(3));
  }
  QString StandIn() const { return Bin + QStringLiteral("/libreoffice"); }

  // Declared before Form on purpose of order: members are destroyed in reverse, so the form, whose
  // grid holds a pointer to this object, goes first.
  TDkGenelCmp Genel;
  std::unique_ptr<TListF> Form;
  std::vector<TShellStart> Starts;
  QByteArray OldPath;
  QString Bin, Out;
};

// Five visible columns give six cells in each line, because the timestamp is split into a date and
// a time with a title of its own. The second record therefore ends in two TABs, one in front of
// each empty cell.
TEST_F(GridOutput, SpreadsheetTextCells) {
  Form->Grid->Columns().Items(5)->SetVisible(false); // NOTU is not written
  Form->Grid->ExcelAktar(Out, 0, 1);
  bool Bom = false;
  const QStringList L = Utf16Lines(Out + QStringLiteral("1.txt"), &Bom);
  EXPECT_TRUE(Bom);
  // The expected date and time are built with the same FormatSettings as the program's, so they
  // follow the locale. The amounts are written out and need a decimal comma.
  const QString Date = FormatDateTime(FormatSettings.ShortDateFormat, Giris);
  const QString Time = FormatDateTime(FormatSettings.ShortTimeFormat, Giris);
  EXPECT_EQ(L, (QStringList{
                   QStringLiteral("Kodu\tAdı\tTutar\tAdet\tGiriş Tarihi\tGiriş Saati"),
                   // ="0123" keeps the zero; CR LF became one blank, the TAB a blank, the quotes went.
                   QStringLiteral("=\"0123\"\tAli Usta Veli Bey\t12,50\t3\t") + Date + Tab() + Time,
                   // No timestamp: two empty cells; "₺" became "TL".
                   QStringLiteral("A-7\tFiyat 100 TL <b>&</b>\t0,00\t0\t\t"),
                   QStringLiteral("B\t  \t-5,00\t-2\t") + Date + Tab() + Time,
               }));
  // The spreadsheet on the PATH opens it; "scalc" wanted "-o" in front of the file.
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Program, StandIn());
  EXPECT_EQ(Starts[0].Arguments, (QStringList{QStringLiteral("--calc"), Out + QStringLiteral("1.txt")}));
  // Nothing holds Temp1.txt, so the second export writes the same name again. The last argument 3
  // instead of 1 changes only the "-o" in the expected command line.
  Form->Grid->ExcelAktar(Out, 0, 3);
  ASSERT_EQ(Starts.size(), 2u);
  EXPECT_EQ(Starts[1].Arguments, (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), Out + QStringLiteral("1.txt")}));
}

TEST_F(GridOutput, AFileHeldByTheSpreadsheetIsPassedOver) {
  Form->Grid->ExcelAktar(Out, 0, 1);
  // The office suite holds Temp1.txt: the next export goes to Temp2.txt.
  WriteFileBytes(OfficeLockFileName(Out + QStringLiteral("1.txt")), "lock");
  // The lock file alone makes the text file count as held; no office program is running here.
  EXPECT_TRUE(HeldBySpreadsheet(Out + QStringLiteral("1.txt")));
  // (the export left the dataset on its last record)
  Form->Table->First();
  // The changed code tells the two exports apart: Temp1.txt must still begin with the old value
  // and Temp2.txt with the new one. "YENI" has no leading zero, so it is written without the =""
  // form.
  Form->Table->Edit();
  Form->Table->FieldByName(QStringLiteral("KODU"))->SetAsString(QStringLiteral("YENI"));
  Form->Table->Post();
  Form->Grid->ExcelAktar(Out, 0, 1);
  EXPECT_TRUE(Utf16Lines(Out + QStringLiteral("1.txt")).at(1).startsWith(QStringLiteral("=\"0123\"")));
  EXPECT_TRUE(Utf16Lines(Out + QStringLiteral("2.txt")).at(1).startsWith(QStringLiteral("YENI\t")));
  ASSERT_EQ(Starts.size(), 2u);
  EXPECT_EQ(Starts[1].Arguments.last(), Out + QStringLiteral("2.txt"));
  // Temp2.txt is not held: it is written again. Without the office suite on the PATH the
  // desktop's program for the file opens it.
  qputenv("PATH", QFile::encodeName(Testing::Home() + QStringLiteral("leer")));
  // The lock on Temp1.txt is still there, so the search for a name passes it again and stops at
  // Temp2.txt.
  Form->Grid->ExcelAktar(Out, 0, 1);
  ASSERT_EQ(Starts.size(), 3u);
  // A start with an empty Program and a Document is the form in which opening through the desktop
  // is recorded.
  EXPECT_TRUE(Starts[2].Program.isEmpty());
  EXPECT_EQ(Starts[2].Document.toLocalFile(), Out + QStringLiteral("2.txt"));
  EXPECT_FALSE(QFileInfo::exists(Out + QStringLiteral("3.txt")));
}

// The password is handed over with blanks around it and the cells are read back with the bare one,
// so the export has to trim it before use.
TEST_F(GridOutput, EncipheredCellsReadBackWithThePassword) {
  const QString Password = QStringLiteral("Gizli-42");
  Form->Grid->Columns().Items(5)->SetVisible(false);
  Form->Grid->ExcelAktar(Out, 0, 1, QStringLiteral("  ") + Password + QStringLiteral(" "));
  const QStringList L = Utf16Lines(Out + QStringLiteral("1.txt"));
  ASSERT_EQ(L.size(), 4);
  const QStringList Title = L[0].split(Tab());
  // The six plain titles are followed by two extra cells: an enciphered check value and a mark in
  // clear text.
  ASSERT_EQ(Title.size(), 8);
  EXPECT_EQ(Title.mid(0, 6).join(Tab()), QStringLiteral("Kodu\tAdı\tTutar\tAdet\tGiriş Tarihi\tGiriş Saati"));
  // The check value tells a right password from a wrong one without touching the data: the right
  // one gives the known text, a wrong one an empty result.
  EXPECT_EQ(TDkGenelCmp::MadSifreCoz(Title[6], Password), ExcelSifreKontrolDegeri());
  EXPECT_EQ(TDkGenelCmp::MadSifreCoz(Title[6], QStringLiteral("yanlis")), QString());
  EXPECT_EQ(Title[7], ExcelSifreIsareti());
  QStringList Plain;
  // L[0] holds the titles, so L[2] is the second record. Each cell is enciphered on its own, and
  // the two cells of the null timestamp come back empty.
  for (const QString &Cell : L[2].split(Tab()))
    Plain << TDkGenelCmp::MadSifreCoz(Cell, Password);
  EXPECT_EQ(Plain, (QStringList{QStringLiteral("A-7"), QStringLiteral("Fiyat 100 TL <b>&</b>"), QStringLiteral("0,00"),
                                QStringLiteral("0"), QString(), QString()}));
  // The zero-keeping form is not needed: the text comes back as it was.
  EXPECT_EQ(TDkGenelCmp::MadSifreCoz(L[1].split(Tab()).first(), Password), QStringLiteral("0123"));
}

TEST_F(GridOutput, ProgressBarWhileWritingAndTheWalkRestoredAfterAnError) {
  int Scrolls = 0;
  Form->Table->AfterScroll = [&](TDataSet *) { ++Scrolls; };
  struct TCase {
    const char *Statement;
    std::function<void()> Write;
    QString File;
  };
  // The lambdas read Form and Out when they are called, so the same cases serve the normal runs
  // and the failing runs below.
  const std::vector<TCase> Cases = {
      {"Excel e Aktarılıyor... ", [&] { Form->Grid->ExcelAktar(Out, 0, 1); }, Out + QStringLiteral("1.txt")},
      {"Excel e Aktarılıyor... ", [&] { Form->Grid->ExcelAktar(Out, 0, 2); }, Out + QStringLiteral("0.xlsx")},
      {"XML e Aktarılıyor...", [&] { Form->Grid->ExportToXML(Out); }, Out + QStringLiteral(".xml")},
      {"HTML e Aktarılıyor...", [&] { Form->Grid->HTMLAktar(Out); }, Out + QStringLiteral(".html")},
  };
  // The bar starts at 230, right of the two panels (150 + 60 = 210), and ends 2 pixels before the
  // status bar's edge: 230 + (W - 232) = W - 2. The maximum 3 is the number of records.
  const QString Bounds = QStringLiteral("230,2,%1,%2 max 3").arg(Form->Bar->Width() - 232).arg(Form->Bar->Height() - 2);
  for (const TCase &C : Cases) {
    QStringList Seen;
    Scrolls = 0;
    // The message queue runs after every record: the bar is looked at there.
    QTimer::singleShot(0, [&] {
      auto *P = Form->Bar->findChild<TDKProgress *>();
      // Without a bar the list stays empty, so the comparison below reports it instead of the test
      // crashing here.
      if (!P)
        return;
      Seen << QStringLiteral("%1,%2,%3,%4 max %5").arg(P->Left()).arg(P->Top()).arg(P->Width()).arg(P->Height()).arg(P->Max());
      Seen << P->Statement();
      Seen << QString::number(Form->Table->ControlsDisabled());
    });
    C.Write();
    EXPECT_EQ(Seen, (QStringList{Bounds, QString::fromUtf8(C.Statement), QStringLiteral("1")})) << C.File.toStdString();
    // The bar must be gone as soon as the export returns, not at some later turn of the event
    // loop.
    EXPECT_EQ(Form->Bar->findChild<TDKProgress *>(), nullptr);
    EXPECT_EQ(Scrolls, 1); // once, at the end
    EXPECT_EQ(Form->Bar->Panels(0)->Text(), QStringLiteral("Kayıt Sayısı"));
  }

  // A field that fails on the second record: the error reaches the caller, the bar is
  // gone, the dataset has its controls and handler back; no file is written.
  Form->Table->FieldByName(QStringLiteral("ADI"))->OnGetText = [](TField *F, QString &T, bool) {
    // Failing on the second record and not the first means one record has already been processed,
    // which is the case where a partial file could be left behind.
    if (F->DataSet()->RecNo() == 2)
      throw Exception(QStringLiteral("okunamadı"));
    T = F->AsString();
  };
  Form->Grid->hide(); // its painting would read the failing field too
  for (const TCase &C : Cases) {
    if (C.File.endsWith(QStringLiteral(".xlsx")))
      continue; // the workbook writes values, not display texts
    // The first loop wrote this file. Left in place, it would make the check below fail although
    // the failing export wrote nothing.
    QFile::remove(C.File);
    Scrolls = 0;
    EXPECT_THROW(C.Write(), Exception) << C.File.toStdString();
    EXPECT_EQ(Form->Bar->findChild<TDKProgress *>(), nullptr);
    EXPECT_FALSE(Form->Table->ControlsDisabled());
    EXPECT_EQ(Scrolls, 1);
    EXPECT_FALSE(QFileInfo::exists(C.File)) << C.File.toStdString();
  }
}

TEST_F(GridOutput, XmlIsWellFormedAlsoWithTheCDataEnd) {
  Form->Grid->ExportToXML(Out);
  const QString File = Out + QStringLiteral(".xml");
  const QString Text = Utf8Text(File);
  EXPECT_TRUE(Text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<ROWS>\r\n<ROW>\r\n"
                                             "<KODU><![CDATA[0123]]></KODU>\r\n")));
  EXPECT_TRUE(Text.endsWith(QStringLiteral("</ROW>\r\n</ROWS>\r\n")));
  QProcess Lint;
  // With --noout xmllint only parses, and its exit code is 0 for a well-formed file. If the
  // program cannot be started, waitForFinished returns false and the test ends at the assertion.
  Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
  ASSERT_TRUE(Lint.waitForFinished(30000));
  EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
  // Every cell reads back as it was, "]]>" included.
  QStringList Notes;
  // Reading the element's text joins neighbouring CDATA sections, so a text that was split to hide
  // its end mark comes back whole. The null memo still has an element and counts as an empty note.
  // The loop also ends on a parse error, hence the hasError check after it.
  QXmlStreamReader R(ReadFileBytes(File));
  while (!R.atEnd())
    if (R.readNext() == QXmlStreamReader::StartElement && R.name() == QLatin1String("NOTU"))
      Notes << R.readElementText();
  EXPECT_FALSE(R.hasError());
  // (a reader of XML sees every line end as a line feed)
  EXPECT_EQ(Notes, (QStringList{QStringLiteral("ilk\nikinci"), QString(), QStringLiteral("]]> son")}));
  // The shell opens the file.
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Document.toLocalFile(), File);
}

TEST_F(GridOutput, HtmlPageAndMailBody) {
  // KODU, ADI and TUTAR remain. Only ADI gets an alignment here; TUTAR is expected on the right
  // without one being set.
  for (int I : {3, 4, 5})
    Form->Grid->Columns().Items(I)->SetVisible(false);
  Form->Grid->Columns().Items(1)->SetAlignment(taCenter);
  Form->Grid->HTMLAktar(Out);
  const QStringList Page = Utf8Text(Out + QStringLiteral(".html")).split(QStringLiteral("\r\n"));
  EXPECT_EQ(Page.mid(0, 5),
            (QStringList{
                QStringLiteral("<HTML>"),
                QStringLiteral("<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 "
                               "1px Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER "
                               "{TEXT-ALIGN:CENTER} </STYLE>"),
                QStringLiteral("<title>Rapor</title>"), QStringLiteral("<BODY>"),
                QStringLiteral("<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" style=\"BORDER-LEFT:#000000 1px "
                               "Solid;BORDER-TOP:#000000 1px Solid\">")}));
  // The line break inside the first record's cell also splits the page, so that record takes two
  // entries. The expected list is joined and split again to fall apart at the same places. In the
  // page the quotes are dropped, and blanks and the TAB become nbsp entities.
  EXPECT_EQ(Page.mid(5),
            (QStringList{QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\"><TD><strong>Kodu</strong></TD>"
                                        "<TD><strong>Adı</strong></TD><TD><strong>Tutar</strong></TD></TR>"),
                         QStringLiteral("<TR><TD>0123</TD><TD class=ALIGNCENTER>Ali&nbspUsta\r\nVeli&nbspBey</TD>"
                                        "<TD class=ALIGNRIGHT>12,50</TD></TR>")
                             .split(QStringLiteral("\r\n"))
                             .join(QStringLiteral("\r\n")),
                         QStringLiteral("<TR><TD>A-7</TD><TD class=ALIGNCENTER>Fiyat&nbsp100&nbsp₺&nbsp&lt;b&gt;&amp;&lt;/b&gt;</TD>"
                                        "<TD class=ALIGNRIGHT>0,00</TD></TR>"),
                         QStringLiteral("<TR><TD>B</TD><TD>&nbsp</TD><TD class=ALIGNRIGHT>-5,00</TD></TR>"),
                         QStringLiteral("</TABLE>"), QStringLiteral("</BODY> </HTML>"), QString()})
                .join(QStringLiteral("\r\n"))
                .split(QStringLiteral("\r\n")));

  // The tail of a cell's style, with the closing quote and bracket. An alignment has to come
  // before it: the opening of the style, then "text-align:center;", then this.
  const QString Td = QStringLiteral("height:12px;font-family:Tahoma;font-size:12px;border-right:#000000 1px "
                                    "solid;border-bottom:#000000 1px solid\">");
  // The mail body differs from the page: quotes stay, blanks stay blanks, the TAB becomes one, and
  // each cell's text is followed by a blank. The two-blank name thus shows as three.
  EXPECT_EQ(Form->Grid->MailHTMLAktar(),
            (QStringList{QStringLiteral("<html>"), QStringLiteral("<title>Rapor</title>"), QStringLiteral("<body>"),
                         QStringLiteral("<table border= \"0\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-left:#000000 "
                                        "1px solid;border-top:#000000 1px solid\">"),
                         QStringLiteral("<tr style=\"background: silver; color:black;font-weight: bold\">") +
                             QStringLiteral("<td style=\"") + Td + QStringLiteral("Kodu</td><td style=\"") + Td +
                             QStringLiteral("Adı</td><td style=\"") + Td + QStringLiteral("Tutar</td></tr>"),
                         QStringLiteral("<tr><td style=\"") + Td + QStringLiteral("0123 </td><td style=\"text-align:center;") +
                             Td + QStringLiteral("Ali \"Usta\"\r\nVeli Bey </td><td style=\"text-align:right;") + Td +
                             QStringLiteral("12,50 </td>"),
                         QStringLiteral("<tr><td style=\"") + Td + QStringLiteral("A-7 </td><td style=\"text-align:center;") + Td +
                             QStringLiteral("Fiyat 100 ₺ &lt;b&gt;&amp;&lt;/b&gt; </td><td style=\"text-align:right;") + Td +
                             QStringLiteral("0,00 </td>"),
                         QStringLiteral("<tr><td style=\"") + Td + QStringLiteral("B </td><td style=\"text-align:center;") + Td +
                             QStringLiteral("   </td><td style=\"text-align:right;") + Td + QStringLiteral("-5,00 </td>"),
                         QStringLiteral("</table></body> </html>")})
                .join(QStringLiteral("\r\n")));
}

TEST_F(GridOutput, EmptyAndInactiveDatasets) {
  // No rows but an open dataset: the title line and the enclosing elements are still written. All
  // six columns are visible here, so the text file has seven titles.
  Make({});
  Form->Grid->ExcelAktar(Out, 0, 1);
  EXPECT_EQ(Utf16Lines(Out + QStringLiteral("1.txt")),
            QStringList{QStringLiteral("Kodu\tAdı\tTutar\tAdet\tGiriş Tarihi\tGiriş Saati\tNot")});
  Form->Grid->ExportToXML(Out);
  EXPECT_TRUE(Utf8Text(Out + QStringLiteral(".xml")).endsWith(QStringLiteral("standalone=\"yes\"?>\r\n<ROWS>\r\n</ROWS>\r\n")));
  Form->Grid->HTMLAktar(Out);
  EXPECT_TRUE(Utf8Text(Out + QStringLiteral(".html")).contains(QStringLiteral("<TD><strong>Not</strong></TD></TR>\r\n</TABLE>\r\n")));
  // An inactive dataset: nothing is written, nothing opened, no mail text.
  Form->Table->Close();
  // A folder that does not exist, so the check below also catches an export that creates its
  // folder before noticing that the dataset is closed.
  const QString Other = Testing::Home() + QStringLiteral("Yok/Temp");
  // The exports above already opened files, so the count is compared with this one and not with
  // zero.
  const size_t Opened = Starts.size();
  Form->Grid->ExcelAktar(Other, 0, 1);
  Form->Grid->ExcelAktar(Other, 0, 2);
  Form->Grid->ExportToXML(Other);
  Form->Grid->HTMLAktar(Other);
  EXPECT_EQ(Form->Grid->MailHTMLAktar(), QString());
  EXPECT_FALSE(QFileInfo::exists(Testing::Home() + QStringLiteral("Yok")));
  EXPECT_EQ(Starts.size(), Opened);
}

// The expected formats take only the part before the semicolon, without the thousands separator
// and the optional digits in front of it. Decimals stop at eight: ten zeros after the point become
// eight. An empty format stays empty.
TEST(GridOutputRoutines, NumberFormatsOfDisplayFormats) {
  const std::vector<std::pair<const char *, const char *>> Cases = {
      {",0.00;-,0.00", "0.00"}, {"0.000", "0.000"}, {",0.00", "0.00"}, {"#,##0.0000000000", "0.00000000"},
      {",0", "0"},              {"", ""},           {"0.##", "0.##"},
  };
  for (const auto &[Display, Format] : Cases)
    EXPECT_EQ(ExcelNumberFormat(QString::fromLatin1(Display)), QString::fromLatin1(Format)) << Display;
  // The text is cut between the second bracket and the ">": the first section holds "a]]" and the
  // second ">b", so neither contains the end mark.
  EXPECT_EQ(CData(QStringLiteral("a]]>b")), QStringLiteral("<![CDATA[a]]]]><![CDATA[>b]]>"));
}

TEST_F(GridOutput, WorkbookReadBackByTheSpreadsheet) {
  // The fixture's own program is called libreoffice, so soffice is found only where the suite is
  // installed. Without it the test fails rather than being skipped.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      << "LibreOffice (libreoffice-calc-nogui) reads the workbook back";
  Form->Grid->Columns().Items(5)->SetVisible(false);
  // An older workbook of the same name is replaced.
  QDir().mkpath(ExtractFilePath(Out));
  WriteFileBytes(Out + QStringLiteral("0.xlsx"), "eski");
  Form->Grid->ExcelAktar(Out, 0, 2);
  const QString File = Out + QStringLiteral("0.xlsx");
  // A workbook is a ZIP archive and begins with "PK", which also shows that the old content "eski"
  // is gone.
  ASSERT_TRUE(ReadFileBytes(File).startsWith("PK"));
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Arguments, (QStringList{QStringLiteral("--calc"), File}));
  // A number 0 leaves its cell empty, a negative one is written; the amount shows with
  // its two decimals ("0.00").
  const QStringList Cells = WorkbookCells(File);
  // The cells come back as comma-separated lines: quotes are doubled and the cell with a line
  // break is quoted and spans two entries. Unlike the text export, the workbook keeps the quotes,
  // the TAB and the currency sign, and has the timestamp in one cell. The second record ends in
  // three commas: both zeros and the null timestamp are empty.
  EXPECT_EQ(Cells, (QStringList{QStringLiteral("Kodu,Adı,Tutar,Adet,Giriş Tarihi"),
                                QStringLiteral("0123,\"Ali \"\"Usta\"\"\nVeli\tBey\",12.50,3,14.03.2026 12:05:00")
                                    .split(QLatin1Char('\n'))
                                    .join(QLatin1Char('\n')),
                                QStringLiteral("A-7,Fiyat 100 ₺ <b>&</b>,,,"),
                                QStringLiteral("B,  ,-5.00,-2,14.03.2026 12:05:00")}
                                .join(QLatin1Char('\n'))
                                .split(QLatin1Char('\n'))));
}

} // namespace

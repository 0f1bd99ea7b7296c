// The band-report engine and the run form: reports written by the model's writer, run
// through TDkRapor over memory tables, checked in the PDF they export (poppler, zbar,
// dmtx), in the preview and on a CUPS queue of the test's own.
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/Dk_SecCiktiU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/engine/DkRaporExprU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "dklib/dkrapor/engine/DkTextRunU.h"
#include "dklib/dkrapor/engine/DkRaporMailU.h"
#include "dklib/dkrapor/MailSorU.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Shell.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptWait.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/ChildTest.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/ModalWindow.h"
#include "testing/PdfWords.h"
#include "testing/QtPrinters.h"
#include "testing/ZlibBytes.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Joins the texts of the labels found at any depth below the window, one per line. The order and
// number of labels depend on how the box is built, so callers search the result for a phrase or
// its beginning rather than compare the whole text.
QString MessageText(QWidget *AWindow) {
  QStringList R;
  for (QLabel *L : AWindow->findChildren<QLabel *>())
    R.append(L->text());
  return R.join(QLatin1Char('\n'));
}

// A tool's standard output; the test is skipped when the tool is not installed.
#define REQUIRE_TOOL(T)                                                                            \
  if (QStandardPaths::findExecutable(QStringLiteral(T)).isEmpty())                                 \
  GTEST_SKIP() << T " is not installed (scripts/install-deps.sh)"

// Starts the program directly with an argument list, no shell in between, so paths and "$" need no
// quoting. Waits up to 60 seconds and decodes standard output as UTF-8; what a tool writes to its
// error output is not part of the result. AExit may stay null when the caller judges by the text
// alone, as most callers do.
QString Tool(const QString &AProgram, const QStringList &AArgs, int *AExit = nullptr) {
  QProcess P;
  P.start(AProgram, AArgs);
  P.waitForFinished(60000);
  if (AExit)
    *AExit = P.exitCode();
  return QString::fromUtf8(P.readAllStandardOutput());
}

// Reads the number behind "Pages:" in pdfinfo's output. A missing or unreadable file gives no such
// line and so -1, which cannot be mistaken for a real count in the ASSERT_EQ checks of the tests.
int PdfPages(const QString &APdf) {
  const QString Info = Tool(QStringLiteral("pdfinfo"), {APdf});
  const QRegularExpressionMatch M = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Info);
  return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// Extracts one page, counted from 1, to standard output ("-" as the target). "-layout" keeps words
// that stand side by side on one line with blanks between them, which the tests that split the
// text into lines depend on.
QString PdfPageText(const QString &APdf, int APage) {
  return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(APage),
                                            QStringLiteral("-l"), QString::number(APage), APdf, QStringLiteral("-")});
}

// A page picture of the PDF at 300 dpi.
QString PdfPng(const QString &APdf, int APage, const QString &AStem) {
  // "-singlefile" makes pdftoppm write exactly AStem.png without a page number in the name, so the
  // path returned below is known beforehand. At 300 dpi a point given in millimetres is found at
  // mm / 25.4 * 300 pixels: 30 mm is pixel 354.
  Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(APage),
                                    QStringLiteral("-l"), QString::number(APage), APdf, AStem});
  return AStem + QStringLiteral(".png");
}

// --- Building report files through the model's writer.
struct TReportBuilder {
  // Owner of the page, which in turn is the parent of its bands. The pointers that the helpers
  // hand out are good as long as the builder lives; only the file written by Save outlasts it.
  TComponent Root;
  TQuickRep *Page = nullptr;
  explicit TReportBuilder(const QString &ADataSetKey = QString()) {
    Page = new TQuickRep(&Root);
    Page->SetName(QStringLiteral("Report1"));
    Page->SetReportTitle(QStringLiteral("Deneme"));
    // A fixed family and size, so that layout does not hang on the machine's default font. The
    // test of the auto-sized labels measures its text with this same font and size.
    Page->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Sans"));
    Page->SetIntProp(QStringLiteral("Font.Size"), 10);
    // Without a key the page has no data set of its own: a title band prints once, and the data
    // fields in it read the current record of the sets they name themselves.
    if (!ADataSetKey.isEmpty())
      Page->SetHintValue(QStringLiteral("DATASET"), ADataSetKey);
  }
  // AType is the band type as the report file spells it, such as rbDetail. The width of 190 mm is
  // an A4 page of 210 mm less two margins of 10 mm, so a control's Left in a band is 10 mm less
  // than its distance from the paper's edge.
  TQRBand *Band(const QString &AName, const QString &AType, double AHeightMm) {
    auto *B = new TQRBand(Page);
    B->SetName(AName);
    B->SetBandType(AType);
    B->Size()->SetHeight(AHeightMm);
    B->Size()->SetWidth(190);
    return B;
  }
  // Creates a control under AParent with its box in millimetres, measured from the corner of the
  // parent. A label at Left 10 in a band therefore starts 20 mm from the left edge of the paper,
  // which is the sum the pixel checks use.
  template <class T> T *Control(TDkrpComponent *AParent, const QString &AName, double ALeft, double ATop,
                                double AWidth = 60, double AHeight = 6) {
    auto *C = new T(AParent);
    C->SetName(AName);
    C->Size()->SetLeft(ALeft);
    C->Size()->SetTop(ATop);
    C->Size()->SetWidth(AWidth);
    C->Size()->SetHeight(AHeight);
    return C;
  }
  TQRLabel *Label(TDkrpComponent *AParent, const QString &AName, const QString &ACaption, double ALeft, double ATop) {
    auto *L = Control<TQRLabel>(AParent, AName, ALeft, ATop);
    L->SetCaption(ACaption);
    return L;
  }
  TQRDBText *DBText(TDkrpComponent *AParent, const QString &AName, const QString &AKey, const QString &AField,
                    double ALeft, double ATop) {
    // The binding is stored twice: as the DATASET and DATAFIELD hints, which name the owner's data
    // set by key, and as a "KEY.FIELD" text in DataField. During a run DataField holds the bare
    // field name, as the script test with "ODA 2 2" shows.
    auto *T = Control<TQRDBText>(AParent, AName, ALeft, ATop);
    T->SetHintValue(QStringLiteral("DATASET"), AKey);
    T->SetHintValue(QStringLiteral("DATAFIELD"), AField);
    T->SetDataField(AKey + QLatin1Char('.') + AField);
    return T;
  }
  // Writes the page and, if given, the script memo as a second top-level component behind it. A
  // later Save under the same name in the same test replaces the file. Returns the full path,
  // which the run methods take.
  QString Save(const QString &AName, TDkrpComponent *AScript = nullptr) {
    const QString F = Testing::Home() + AName;
    QList<TDkrpComponent *> L{Page};
    if (AScript)
      L.append(AScript);
    SaveDkrpReport(F, L);
    return F;
  }
};

// A memory table with a text column AD (and optionally more).
struct TTable {
  TADMemTable T;
  explicit TTable(const QString &AName, const QList<QPair<QString, TFieldType>> &AFields) {
    T.SetName(AName);
    // Text columns get 60 characters; the other types get size 0, as they carry their own. The
    // fields must be defined before CreateDataSet, which opens the table empty.
    for (const auto &F : AFields)
      T.FieldDefs().Add(F.first, F.second, F.second == ftWideString ? 60 : 0);
    T.CreateDataSet();
  }
  // The values go in the order in which the constructor was given the fields.
  void Add(const QVariantList &AValues) { T.AppendRecord(AValues); }
};

// The report component with the owner's data sets by key.
struct TRun {
  TDkRapor R;
  // The tables are borrowed, not owned. The tests declare them before the TRun, so they are still
  // there when the report component is destroyed.
  QHash<QString, TDataSet *> Sets;
  QHash<QString, QString> Params;
  TRun() {
    // The key is turned to upper case before the lookup, so tests must insert their sets under
    // upper-case keys. A key that is not there yields a null pointer, which is how a test plays a
    // form that lacks the report's data set. Both handlers keep "this", so a TRun must stay where
    // it was built and not be copied or moved.
    R.OnGetDataSet = [this](TObject *, const QString &Key, TDataSet *&D) { D = Sets.value(Key.toUpper()); };
    R.OnGetParam = [this](TObject *, TComponent *&, const QString &Name, QString &V) { V = Params.value(Name); };
  }
  // Returns the path of the output whether or not the run wrote it. Tests of a refused or failed
  // run rely on that and then check that the file does not exist; they pass a name of their own
  // where an earlier output could be in the way.
  QString Pdf(const QString &AReport, const QString &AName = QStringLiteral("out.pdf")) {
    const QString Out = Testing::Home() + AName;
    R.ExportReport(AReport, Out, QStringLiteral("PDF"));
    return Out;
  }
  // The run to PDF where no message box may come: a compile or run error of the report's
  // script shows one ("Derlenen : ..."), which is taken and fails the test.
  QString PdfWithoutBox(const QString &AReport) {
    // The export blocks while a box is open, so the driver has to be in place before the run
    // starts. It keeps the box's text, closes the window so that the run can go on, and the text
    // becomes the failure message of the check below.
    QString Box;
    Testing::TModalDriver Boxes([&](QWidget *W) {
      Box = MessageText(W);
      Testing::CloseModalWindow(W);
      return true;
    });
    const QString Out = Pdf(AReport);
    EXPECT_TRUE(Box.isEmpty()) << Box.toStdString();
    return Out;
  }
};

class EngineTest : public ::testing::Test {
protected:
  // A fresh home folder per test. Several tests write the same names, such as fatura.dkrp or
  // hata.pdf, and some check that a file is absent, so nothing may be left from the test before.
  void SetUp() override { Testing::NewHome(); }
};

} // namespace

// --- Invoice paging and the pages a label prints on.

TEST_F(EngineTest, InvoicePagingAndPrintOptions) {
  REQUIRE_TOOL("pdftotext");
  TTable Lines(QStringLiteral("FaturaSatir"), {{QStringLiteral("AD"), ftWideString}});
  for (int I = 1; I <= 7; ++I)
    Lines.Add({QStringLiteral("Kalem%1").arg(I)});
  TReportBuilder B(QStringLiteral("SATIR"));
  // The page takes 3 records at most within an item area of 30 mm. Three details of 8 mm need 24
  // mm, so here the count and not the height ends a page: 7 records go as 3 + 3 + 1 on three
  // pages.
  B.Page->SetHintValue(QStringLiteral("HAREKETSAYISI"), QStringLiteral("3"));
  B.Page->SetHintValue(QStringLiteral("HAREKETALANIYUKSEKLIK"), QStringLiteral("30"));
  TQRBand *Header = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbPageHeader"), 20);
  // Option 1 prints the label on the last page and option 2 on all pages but the first. Both stand
  // in the page header, which repeats on each page, so their presence per page depends on the
  // option alone.
  B.Label(Header, QStringLiteral("Son"), QStringLiteral("YalnizSonSayfa"), 10, 2)
      ->SetHintValue(QStringLiteral("PRINTOPTION"), QStringLiteral("1"));
  B.Label(Header, QStringLiteral("IlkDisi"), QStringLiteral("IlkSayfaDisinda"), 100, 2)
      ->SetHintValue(QStringLiteral("PRINTOPTION"), QStringLiteral("2"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B.DBText(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
  const QString File = B.Save(QStringLiteral("fatura.dkrp"));

  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Lines.T);
  const QString Pdf = Run.Pdf(File);
  ASSERT_EQ(PdfPages(Pdf), 3);
  const QStringList Expected[] = {{QStringLiteral("Kalem1"), QStringLiteral("Kalem2"), QStringLiteral("Kalem3")},
                                  {QStringLiteral("Kalem4"), QStringLiteral("Kalem5"), QStringLiteral("Kalem6")},
                                  {QStringLiteral("Kalem7")}};
  // Checks all seven names against each page, so a record that is missing, moved or printed twice
  // on different pages is seen. The search is by substring: with ten or more records "Kalem1"
  // would also be found in "Kalem10", so the count has to stay below 10.
  for (int P = 1; P <= 3; ++P) {
    const QString Text = PdfPageText(Pdf, P);
    for (int I = 1; I <= 7; ++I)
      EXPECT_EQ(Text.contains(QStringLiteral("Kalem%1").arg(I)), Expected[P - 1].contains(QStringLiteral("Kalem%1").arg(I)))
          << "page " << P << " record " << I << "\n" << Text.toStdString();
    EXPECT_EQ(Text.contains(QStringLiteral("YalnizSonSayfa")), P == 3) << "page " << P;
    EXPECT_EQ(Text.contains(QStringLiteral("IlkSayfaDisinda")), P >= 2) << "page " << P;
  }
}

// --- Tags of data fields.

TEST_F(EngineTest, DataFieldTagsPickACharacterOrARecord) {
  REQUIRE_TOOL("pdftotext");
  TTable Names(QStringLiteral("Isimler"), {{QStringLiteral("AD"), ftWideString}});
  Names.Add({QStringLiteral("ABCDE")});
  Names.Add({QStringLiteral("IKINCI")});
  Names.Add({QStringLiteral("UCUNCU")});
  TReportBuilder B;
  // The title prints once and the page has no data set, so nothing moves the table during the run.
  // The fields must therefore take their values from the current record or from the one the tag
  // names.
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  // A positive tag picks one character, counted from 1, of the field's text in the current record.
  // A negative tag picks a whole record by number, so -2 shows record 2.
  B.DBText(Title, QStringLiteral("Harf"), QStringLiteral("ISIM"), QStringLiteral("AD"), 10, 1)->SetTag(3);
  B.DBText(Title, QStringLiteral("Kayit"), QStringLiteral("ISIM"), QStringLiteral("AD"), 10, 10)->SetTag(-2);
  const QString File = B.Save(QStringLiteral("tag.dkrp"));

  TRun Run;
  Run.Sets.insert(QStringLiteral("ISIM"), &Names.T);
  // The current record is UCUNCU, whose third letter is U. Its first letter is U as well, so the
  // second run over ABCDE, where the third letter is C and no other, settles that the position is
  // counted rightly.
  Names.T.SetRecNo(3);
  const QString Text = PdfPageText(Run.Pdf(File), 1);
  // The single character stands at 1 mm and the record's text at 10 mm, so once the empty lines
  // are dropped the first line holds the character alone.
  const QStringList Lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(Lines.size(), 2) << Text.toStdString();
  EXPECT_EQ(Lines[0].trimmed(), QStringLiteral("U")) << "tag 3 of the current record (UCUNCU)";
  EXPECT_TRUE(Text.contains(QStringLiteral("IKINCI"))) << "tag -2: record 2 whatever the current one";
  EXPECT_EQ(Names.T.RecNo(), 3) << "the position is kept";

  // Over ABCDE as the current record, tag 3 is "C".
  Names.T.SetRecNo(1);
  // The same report file and the same run object with another current record: the value is read
  // anew for each run and not kept from the one before. The second output has its own name.
  const QString Text2 = PdfPageText(Run.Pdf(File, QStringLiteral("tag2.pdf")), 1);
  EXPECT_EQ(Text2.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed(), QStringLiteral("C"));
  EXPECT_EQ(Names.T.RecNo(), 1);
}

// --- QR_EK and QR_KOMUT.

TEST_F(EngineTest, QrEkColoursAndBoldensTheBandAndQrKomutStartsAPage) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("pdffonts");
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString},
                                            {QStringLiteral("QR_EK"), ftWideString},
                                            {QStringLiteral("QR_KOMUT"), ftWideString}});
  // QR_EK holds name=value items, each closed by "|". The final "|" matters: the next part of this
  // test takes it away and the last item then has no effect.
  Rows.Add({QStringLiteral("Sari"), QStringLiteral("COLOR=clYellow|FONT.STYLE=BOLD|"), QString()});
  TReportBuilder B(QStringLiteral("SATIR"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 20);
  // The field stands 100 mm in, so the left part of the band shows nothing but its background,
  // which is what the pixel check needs.
  B.DBText(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 100, 1);
  const QString File = B.Save(QStringLiteral("qrek.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  const QString Pdf = Run.Pdf(File);
  // A point of the band left of the label: 10 mm + 20 mm in, 5 mm down (300 dpi).
  const QImage Img(PdfPng(Pdf, 1, Testing::Home() + QStringLiteral("qrek")));
  ASSERT_FALSE(Img.isNull());
  // 10 mm margin + 20 mm is 30 mm, pixel 354; 10 mm margin + 5 mm is 15 mm, pixel 177. The band's
  // background is a plain fill, so the colour is compared exactly, unlike the pictures in the
  // later tests, which get a tolerance.
  const QColor Px = Img.pixelColor(qRound(30 / 25.4 * 300), qRound(15 / 25.4 * 300));
  EXPECT_EQ(Px, QColor(Qt::yellow)) << Px.name().toStdString();
  // pdffonts lists the fonts the document uses. A bold face appears in the list just when some
  // text was set with it, and the record's name is the one text on the page.
  EXPECT_TRUE(Tool(QStringLiteral("pdffonts"), {Pdf}).contains(QStringLiteral("Bold")));

  // Without the final "|" the style item is ignored.
  Rows.T.Edit();
  // The colour item still ends in "|" and keeps working, while the style item after it has lost
  // its own. The pair of checks below shows that it is judged item by item and the whole value is
  // not thrown away.
  Rows.T.FieldByName(QStringLiteral("QR_EK"))->SetAsString(QStringLiteral("COLOR=clYellow|FONT.STYLE=BOLD"));
  Rows.T.Post();
  const QString Pdf2 = Run.Pdf(File, QStringLiteral("qrek2.pdf"));
  EXPECT_FALSE(Tool(QStringLiteral("pdffonts"), {Pdf2}).contains(QStringLiteral("Bold")));
  const QImage Img2(PdfPng(Pdf2, 1, Testing::Home() + QStringLiteral("qrek2")));
  EXPECT_EQ(Img2.pixelColor(qRound(30 / 25.4 * 300), qRound(15 / 25.4 * 300)), QColor(Qt::yellow));

  // QR_KOMUT NEWPAGE starts a page before the band.
  Rows.T.Edit();
  // The first record loses its formatting, so that the rest of the test is about QR_KOMUT alone.
  Rows.T.FieldByName(QStringLiteral("QR_EK"))->SetAsString(QString());
  Rows.T.Post();
  Rows.Add({QStringLiteral("Ikinci"), QString(), QStringLiteral("NEWPAGE")});
  Rows.Add({QStringLiteral("Ucuncu"), QString(), QString()});
  const QString Pdf3 = Run.Pdf(File, QStringLiteral("komut.pdf"));
  // Three records on two pages: the second record opens the new page and the third, which carries
  // no command, follows it there. The command thus holds for the record that names it and not for
  // those after it.
  ASSERT_EQ(PdfPages(Pdf3), 2);
  EXPECT_TRUE(PdfPageText(Pdf3, 1).contains(QStringLiteral("Sari")));
  EXPECT_TRUE(PdfPageText(Pdf3, 2).contains(QStringLiteral("Ikinci")));
  EXPECT_TRUE(PdfPageText(Pdf3, 2).contains(QStringLiteral("Ucuncu")));
}

// --- Codes, read back from the page pictures.

TEST_F(EngineTest, CodesInThePdfReadBack) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("zbarimg");
  REQUIRE_TOOL("dmtxread");
  TTable Rows(QStringLiteral("Kodlar"), {{QStringLiteral("KOD"), ftWideString}});
  Rows.Add({QStringLiteral("TR-2024-000123")});
  // KOD is the key of the data set and also the name of its one column, so both hints of the code
  // control below carry the same word.
  TReportBuilder B(QStringLiteral("KOD"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 60);
  // "DB bağlantılı karekod ekle": the QR Code of a field.
  auto *Qr = B.Control<TQrDBDataMatrixBarcode>(Detail, QStringLiteral("Karekod"), 10, 5, 40, 40);
  Qr->SetQrBarcodeType(QStringLiteral("qrDmQrCode"));
  Qr->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("KOD"));
  Qr->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("KOD"));
  // A larger module makes the squares of the code bigger in the picture, which the reading tool
  // has to tell apart.
  Qr->SetIntProp(QStringLiteral("Module"), 4);
  const QString File = B.Save(QStringLiteral("qr.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("KOD"), &Rows.T);
  const QString QrPng = PdfPng(Run.Pdf(File), 1, Testing::Home() + QStringLiteral("qr"));
  // "--raw" prints the decoded text without the code type in front and "-q" leaves out the
  // statistics, so that after trimming the output is the field's value and nothing else.
  EXPECT_EQ(Tool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QrPng}).trimmed(),
            QStringLiteral("TR-2024-000123"));

  // "Karekod ekle" as Data Matrix with a fixed text; the default "Barkod ekle" code.
  TReportBuilder B2;
  TQRBand *Title = B2.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 80);
  auto *Dm = B2.Control<TQrDataMatrixBarcode>(Title, QStringLiteral("DataMatrix"), 10, 5, 30, 30);
  Dm->SetQrBarcodeType(QStringLiteral("qrdmDataMatrix"));
  Dm->SetTextProp(QStringLiteral("Barcode"), QStringLiteral("HOTEL42"));
  Dm->SetIntProp(QStringLiteral("Module"), 5);
  // This control is made by hand: its box is given through the stored property names such as
  // Size.Left, not through the Size() object that the Control helper uses.
  auto *Ean = new TStBarCode(Title);
  Ean->SetName(QStringLiteral("Barkod"));
  // Twelve digits are given and the thirteenth is calculated. With the weights 1 and 3 in turn,
  // 1+6+3+12+5+18+7+24+9+0+1+6 is 92, and 8 brings it to the next multiple of ten. The reader
  // below must therefore report 1234567890128.
  Ean->SetCode(QStringLiteral("123456789012"));
  Ean->SetFloatProp(QStringLiteral("Size.Left"), 100);
  Ean->SetFloatProp(QStringLiteral("Size.Top"), 5);
  Ean->SetFloatProp(QStringLiteral("Size.Width"), 60);
  Ean->SetFloatProp(QStringLiteral("Size.Height"), 30);
  const QString File2 = B2.Save(QStringLiteral("dm.dkrp"));
  const QString Png2 = PdfPng(Run.Pdf(File2, QStringLiteral("dm.pdf")), 1, Testing::Home() + QStringLiteral("dm"));
  // At 300 dpi the cut of 2400 by 500 pixels is the top 203 by 42 mm of the page, which covers
  // both codes.
  Testing::SaveScreenshot(QPixmap::fromImage(QImage(Png2).copy(0, 0, 2400, 500)), QStringLiteral("rapor_kodlar.png"));
  // "-N1" ends the search after the first Data Matrix found. Both tools read the same page
  // picture, and each finds the kind of code it was made for.
  EXPECT_EQ(Tool(QStringLiteral("dmtxread"), {QStringLiteral("-N1"), Png2}).trimmed(), QStringLiteral("HOTEL42"));
  // Without "--raw" zbarimg puts the code type before the digits, so this check also proves that
  // the control's default type is EAN-13.
  EXPECT_TRUE(Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), Png2}).contains(QStringLiteral("EAN-13:1234567890128")));
}

// --- Turkish text stays text, with the fonts embedded.

TEST_F(EngineTest, TurkishTextStaysTextWithEmbeddedFonts) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdffonts");
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 20);
  // These words hold the letters outside Latin-1 (Ş, ş, ğ, İ, ı). They come back from the PDF as
  // text only if the file maps its glyphs to the right characters; letters drawn as shapes would
  // give nothing.
  B.Label(Title, QStringLiteral("Metin"), QStringLiteral("Şişli Çağrı İğdır Ödeme"), 10, 2);
  TRun Run;
  const QString Pdf = Run.Pdf(B.Save(QStringLiteral("tr.dkrp")));
  EXPECT_TRUE(PdfPageText(Pdf, 1).contains(QStringLiteral("Şişli Çağrı İğdır Ödeme")));
  const QStringList Fonts = Tool(QStringLiteral("pdffonts"), {Pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The first two lines of pdffonts are the heading and a rule, so more than two lines means at
  // least one font, and the loop starts at index 2. Without this check an empty list would pass
  // the loop unseen.
  ASSERT_GT(Fonts.size(), 2) << "a font is listed";
  // The pattern is tied to the end of the line, where pdffonts prints the columns emb, sub and uni
  // and then the two numbers of the font object. The first of the three must be "yes": the font is
  // embedded. The other two may be either.
  for (int I = 2; I < Fonts.size(); ++I)
    EXPECT_TRUE(Fonts[I].contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))))
        << Fonts[I].toStdString();
}

// --- The rotated labels and the code controls' texts.

TEST(DkQrControls, RotationOriginsAndEscapment) {
  // Bottom-up, centred, height 100, a 40-pixel text (41 with the extra pixel): Y 70.
  EXPECT_EQ(DkQrLabelOrigin(fldDownUp, 2, 20, 100, 41, 12), QPoint(0, 70));
  // Every case uses a control of 100 by 50 and a text of 40 by 11. Alignment 1 is the far edge and
  // 2 the centre: left to right that is 100 - 40 = 60 and (100 - 40) / 2 = 30. Read from right to
  // left the text grows towards smaller X, so the centred origin is (100 + 40) / 2 = 70. For the
  // upright directions the height of 50 takes the part of the width.
  const struct {
    TDkLabelDir Dir;
    int Align;
    QPoint Expected;
  } Cases[] = {{fldLeftRight, 0, {0, 0}},   {fldLeftRight, 1, {60, 0}},  {fldLeftRight, 2, {30, 0}},
               {fldRightLeft, 0, {98, 11}}, {fldRightLeft, 1, {40, 11}}, {fldRightLeft, 2, {70, 11}},
               {fldUpDown, 0, {11, 1}},     {fldUpDown, 1, {11, 10}},    {fldUpDown, 2, {11, 5}},
               {fldDownUp, 0, {0, 48}},     {fldDownUp, 1, {0, 36}},     {fldDownUp, 2, {0, 45}}};
  for (const auto &C : Cases)
    EXPECT_EQ(DkQrLabelOrigin(C.Dir, C.Align, 100, 50, 40, 11), C.Expected) << C.Dir << "/" << C.Align;

  TComponent Root;
  TDkQrLabel L(&Root);
  // Setting the direction also sets the angle that belongs to it. Angles are in tenths of a
  // degree: 900 is the text standing bottom-up, and 450 gives the 45.0 degrees of the next test.
  DkQrLabelSetDirection(&L, fldDownUp);
  EXPECT_EQ(DkQrLabelEscapment(&L), 900);
  DkQrLabelSetEscapment(&L, 450);
  EXPECT_EQ(DkQrLabelDirection(&L), fldDownUp) << "the direction stays";
  EXPECT_EQ(DkQrLabelEscapment(&L), 450);
  // A new direction replaces the 450 set by hand with its own angle. Code that wants a free angle
  // must therefore set the direction first and the angle after it, as the next test does.
  DkQrLabelSetDirection(&L, fldRightLeft);
  EXPECT_EQ(DkQrLabelEscapment(&L), -1800);
  DkQrLabelSetDirection(&L, fldUpDown);
  EXPECT_EQ(DkQrLabelEscapment(&L), -900);
}

// Drives the band engine without the report component and without a PDF, and looks at the prepared
// items directly. So the angle, the origin and the very picture of each code can be compared.
TEST_F(EngineTest, RotatedLabelDrawsAtItsAngleAndCodeExpressionsEncodeTheirText) {
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 60);
  auto *L = B.Control<TDkQrLabel>(Title, QStringLiteral("Dikey"), 10, 5, 10, 40);
  L->SetCaption(QStringLiteral("Dikey"));
  // The direction decides where the text is placed and the angle how it is turned. The order
  // counts, since the first call resets the angle that the second one sets.
  DkQrLabelSetDirection(L, fldDownUp);
  DkQrLabelSetEscapment(L, 450);
  auto *Int = B.Control<TQrDataMatrixBarcode>(Title, QStringLiteral("KodSayi"), 50, 5, 20, 20);
  // The code holds the text of the result and not the expression: 1000 + 234 is encoded as "1234",
  // and the comparison 1 < 2 below as "True".
  Int->SetTextProp(QStringLiteral("Expression"), QStringLiteral("1000 + 234"));
  auto *Yes = B.Control<TQrDataMatrixBarcode>(Title, QStringLiteral("KodMantik"), 80, 5, 20, 20);
  Yes->SetTextProp(QStringLiteral("Expression"), QStringLiteral("1 < 2"));

  // A field code control over a number: its sample picture.
  TTable Numbers(QStringLiteral("Sayilar"), {{QStringLiteral("N"), ftInteger}});
  Numbers.Add({42});
  auto *Field = B.Control<TQrDBDataMatrixBarcode>(Title, QStringLiteral("KodAlan"), 110, 5, 20, 20);
  Field->SetTextProp(QStringLiteral("BarcodeDataField"), QStringLiteral("N"));

  TDkBandEngine E(B.Page);
  // The engine asks here for the data set of a component. Only the field code gets one; the null
  // answer for the page means no data loop, so the title prints once.
  E.DataSetOf = [&](TDkrpComponent *C) -> TDataSet * { return C == Field ? &Numbers.T : nullptr; };
  std::unique_ptr<TDkPreparedReport> P = E.Prepare();
  ASSERT_EQ(P->PageCount(), 1);
  // Points into the item list of the prepared page, so it is good as long as that report lives and
  // its list is left alone.
  const TDkPrepItem *Text = nullptr;
  QList<QImage> Codes;
  // The pictures are collected in the order of the page's items. The three checks at the end rely
  // on this being the order in which the controls were created: the sum, the comparison, the
  // field.
  for (const TDkPrepItem &I : P->Pages[0].Items) {
    if (I.Kind == TDkPrepItem::ikText && I.Text == QLatin1String("Dikey"))
      Text = &I;
    if (I.Kind == TDkPrepItem::ikImage)
      Codes.append(I.Image);
  }
  ASSERT_NE(Text, nullptr);
  // 450 tenths of a degree arrive in the prepared item as 45 degrees.
  EXPECT_DOUBLE_EQ(Text->Angle, 45.0);
  EXPECT_EQ(Text->Origin.x(), 0.0) << "bottom-up placement";
  ASSERT_EQ(Codes.size(), 3);
  // The expected pictures come from the same encoder with the expected text, so equal pictures
  // mean that equal texts were encoded. The third one shows that a number field is not encoded by
  // its value 42 but by the sample text.
  EXPECT_EQ(Codes[0], DkBarcodeImage(DkQr2DSymbology(QString()), QStringLiteral("1234")));
  EXPECT_EQ(Codes[1], DkBarcodeImage(DkQr2DSymbology(QString()), QStringLiteral("True")));
  EXPECT_EQ(Codes[2], DkBarcodeImage(DkQr2DSymbology(QString()), QStringLiteral("DOLMATEK")));
}

// --- Refusals.

TEST_F(EngineTest, RefusalsAndFailures) {
  // An unknown DATASET key: the message and no PDF.
  TReportBuilder B(QStringLiteral("YOK"));
  // The run's table of sets is empty here, so the page's key YOK finds nothing and the report must
  // be refused before any output is made.
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B.Label(Detail, QStringLiteral("L"), QStringLiteral("x"), 10, 1);
  const QString File = B.Save(QStringLiteral("yok.dkrp"));
  TRun Run;
  QString Text;
  // The handler is set up before the run, because the export does not return while the message
  // stands open. It keeps the text and closes the box with Return, as a user would.
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = MessageText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  const QString Pdf = Run.Pdf(File);
  EXPECT_TRUE(Text.contains(QStringLiteral("Bu raporu yazdırmak için uygun raporlama formunda değilsiniz")))
      << Text.toStdString();
  EXPECT_FALSE(QFile::exists(Pdf));

  // ".prn" with "Preview".
  QFile Prn(Testing::Home() + QStringLiteral("etiket.prn"));
  // An empty file is enough, but it has to exist: a missing template gets a different message,
  // which the label printer's test checks.
  ASSERT_TRUE(Prn.open(QIODevice::WriteOnly));
  Prn.close();
  // Cleared so that the message of the refusal before cannot satisfy the next check.
  Text.clear();
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = MessageText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  Run.R.Preview(Prn.fileName());
  EXPECT_TRUE(Text.contains(QStringLiteral("prn uzantılı dosyalar sadece yazdırma işlemi yapılabilir."))) << Text.toStdString();

  // A failing band run: the message with the failure's text, the data set's controls
  // enabled again.
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  Rows.Add({QStringLiteral("a")});
  TReportBuilder B2(QStringLiteral("SATIR"));
  TQRBand *D2 = B2.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B2.DBText(D2, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
  const QString File2 = B2.Save(QStringLiteral("hata.dkrp"));
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  // Called while the band loop is running, so this is the place to see that the data set's
  // controls are off. The exception then leaves from the middle of the run, which has to catch it,
  // tell the user and undo what it had switched off.
  Run.R.OnLabelPrint = [&](TObject *, TComponent *, QString &) {
    EXPECT_TRUE(Rows.T.ControlsDisabled());
    throw Exception(QStringLiteral("Kalem okunamadı"));
  };
  Text.clear();
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = MessageText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  Run.Pdf(File2, QStringLiteral("hata.pdf"));
  // The box holds the run's own sentence and, with it, the text of the exception, so the user sees
  // both what failed and why.
  EXPECT_TRUE(Text.contains(QStringLiteral("Yazdırma işlemninde problem meydana geldi"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("Kalem okunamadı"))) << Text.toStdString();
  // The failing way out must enable the controls too; otherwise the grids on this table would
  // stand still after the message.
  EXPECT_FALSE(Rows.T.ControlsDisabled());
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("hata.pdf")));
}

TEST_F(EngineTest, ParametersWithoutValueAndUnknownDataSetReferences) {
  REQUIRE_TOOL("pdftotext");
  TTable Rows(QStringLiteral("OdaData"), {{QStringLiteral("AD"), ftWideString}, {QStringLiteral("FIYAT"), ftFloat}});
  Rows.Add({QStringLiteral("Oda1"), 150.0});
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 60);
  // The caption "?" is a placeholder: a label with the PARAMETRE hint prints the value that the
  // owner returns for that name. BOS, the label below, has no entry in Run.Params, so its value
  // comes back empty and ERROR is printed in its place.
  B.Label(Title, QStringLiteral("Otel"), QStringLiteral("?"), 10, 1)->SetHintValue(QStringLiteral("PARAMETRE"), QStringLiteral("OTELADI"));
  B.Label(Title, QStringLiteral("Bos"), QStringLiteral("?"), 10, 10)->SetHintValue(QStringLiteral("PARAMETRE"), QStringLiteral("BOS"));
  auto *Known = B.Control<TQRExpr>(Title, QStringLiteral("Bilinen"), 10, 20);
  // The product binds before the joining "+", so 150 * 2 is worked out first and then appended to
  // the text: "Fiyat: 300". The reference names the data set by its key ODA, not by the table's
  // name OdaData.
  Known->SetExpression(QStringLiteral("'Fiyat: ' + GETDATASET(ODA).FIYAT * 2"));
  auto *Unknown = B.Control<TQRExpr>(Title, QStringLiteral("Bilinmeyen"), 10, 30);
  // HICBIRI is no key of the run. The expression shows the error text in its place and the rest of
  // the report still prints, unlike an unknown DATASET key of the page, which stops the whole
  // report.
  Unknown->SetExpression(QStringLiteral("GETDATASET(HICBIRI).AD"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("ODA"), &Rows.T);
  Run.Params.insert(QStringLiteral("OTELADI"), QStringLiteral("Misafira Otel"));
  const QString Text = PdfPageText(Run.Pdf(B.Save(QStringLiteral("param.dkrp"))), 1);
  EXPECT_TRUE(Text.contains(QStringLiteral("Misafira Otel"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("ERROR"))) << "a parameter without a value";
  EXPECT_TRUE(Text.contains(QStringLiteral("Fiyat: 300"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(DkExprErrorText())) << "an unknown GETDATASET reference";
}

// --- Expressions.

TEST(DkRaporExpr, LanguageAndFunctions) {
  // The environment supplies what the language does not know itself. Identifier gets a name the
  // evaluator cannot resolve and answers true with a value, or false, which turns the expression
  // into an error, as for Oda.YOK in the table.
  TDkExprEnv Env;
  Env.Identifier = [](const QString &N, TDkExprValue &V) {
    // An empty field reads as an empty text.
    if (N.compare(QLatin1String("Oda.BOS"), Qt::CaseInsensitive) == 0) {
      V = TDkExprValue::Str(QString());
      return true;
    }
    // Names are compared without regard to case, and it is this callback that does so; that is why
    // "oda.fiyat" and "Oda.FIYAT" both work in the cases.
    if (N.compare(QLatin1String("Oda.FIYAT"), Qt::CaseInsensitive) != 0)
      return false;
    V = TDkExprValue::Float(12.5);
    return true;
  };
  // A null Text means that the expression must give an error. IF works out just the branch it
  // takes: IF(1 = 2, 1 / 0, 'b, c') is no error, while the same division in the taken branch is.
  // The branch that is skipped must still be split rightly, past commas in quotes and past nested
  // brackets, even when it calls an unknown function.
  const struct {
    const char *Expr;
    const char *Text;
  } Cases[] = {{"STRINGREPLACE('abcabc','b','x')", "axcaxc"},
               {"STRINGREPLACE('abcabc','b')", nullptr},
               {"STRINGREPLACE('abc', 1, 'x')", nullptr},
               {"1 + 2 * 3", "7"},
               {"(1 + 2) * 3", "9"},
               {"7 / 2", "3.5"},
               {"1 / 0", nullptr},
               {"'a' + 'b' + 1", "ab1"},
               {"'it''s'", "it's"},
               {"oda.fiyat * 2", "25"},
               {"Oda.YOK", nullptr},
               {"2 > 1 and not (1 = 2)", "True"},
               {"1 <> 1 or 'a' < 'b'", "True"},
               {"1 <= 0", "False"},
               {"'x' + LineBreak + 'y'", "x\r\ny"},
               {"IF(oda.fiyat > 10, 'pahalı', 'ucuz')", "pahalı"},
               {"IF(1 = 2, 'a', 3) + 1", "4"},
               {"IF(1 = 2, 1 / 0, 'b, c')", "b, c"},
               {"IF(1 = 1, STRINGREPLACE('a,b', ',', ';'), XYZ(1, (2)))", "a;b"},
               {"IF(1 = 1, 1 / 0, 'b')", nullptr},
               {"IF('a', 1, 2)", nullptr},
               {"IF(True, 1)", nullptr},
               {"ISNULL(Oda.BOS) AND NOT ISNULL(oda.fiyat)", "True"},
               {"IF(ISNULL(Oda.BOS), 0, Oda.BOS * 2)", "0"},
               {"ISNULL(1, 2)", nullptr},
               {"XYZ()", nullptr},
               {"1 +", nullptr},
               {"'open", nullptr},
               {"", nullptr}};
  for (const auto &C : Cases) {
    // The cases are UTF-8 literals, as one of them returns "pahalı"; reading them as Latin-1 would
    // break that letter.
    const TDkExprValue V = DkEvalExpression(QString::fromUtf8(C.Expr), Env);
    if (C.Text)
      EXPECT_EQ(V.Text(), QString::fromUtf8(C.Text)) << C.Expr;
    else
      EXPECT_TRUE(V.IsError()) << C.Expr << " gave " << V.Text().toStdString();
  }
}

TEST(DkRaporExpr, YaziIleSpeaksTheAmount) {
  // Declared before the report component, which keeps a pointer to it and so must go first.
  TDkGenelCmp Genel;
  TDkRapor R;
  R.DkGenel = &Genel;
  TDkExprEnv Env;
  Env.AmountInWords = DkRaporAmountInWords(&R);
  // The expected words come from the same converter that the function is meant to call, so the
  // test is about how the arguments get there and not about the wording.
  const QString Words = Genel.SayiyiYaziyaCevir(1234.50, 2, QStringLiteral("TL"), QStringLiteral("Kr"));
  // Two empty texts would compare equal below, so the converter must have given something first.
  ASSERT_FALSE(Words.isEmpty());
  // An amount given as text is read in the Turkish way, the point for thousands and the comma for
  // decimals: '1.234,50' is 1234.5. The result equals the call below with TL, Kr and TR spelled
  // out, so those are the values taken when they are left out.
  EXPECT_EQ(DkEvalExpression(QStringLiteral("YAZIILE('1.234,50')"), Env).Text(), Words);
  EXPECT_EQ(DkEvalExpression(QStringLiteral("YAZIILE(1234.5, 'TL', 'Kr', 'TR')"), Env).Text(), Words);
  EXPECT_EQ(DkEvalExpression(QStringLiteral("YAZIILE(10, 'USD', 'Cent', 'EN')"), Env).Text(),
            TDkGenelCmp::SayiyiYaziyaCevirEng(10, 2, QStringLiteral("USD"), QStringLiteral("Cent")));
  // No argument, a truth value and a text that is no number are each refused with an error instead
  // of being read as zero.
  EXPECT_TRUE(DkEvalExpression(QStringLiteral("YAZIILE()"), Env).IsError());
  EXPECT_TRUE(DkEvalExpression(QStringLiteral("YAZIILE(1 < 2)"), Env).IsError());
  EXPECT_TRUE(DkEvalExpression(QStringLiteral("YAZIILE('on')"), Env).IsError());
}

// --- The script's hooks.

namespace {
// Fills the caller's table with seven records and writes an invoice of 3 records a page, so three
// pages in all. The caller must offer the table under the key SATIR. The builder ends with this
// function; the file is what remains.
QString InvoiceFixture(TTable &ALines) {
  for (int I = 1; I <= 7; ++I)
    ALines.Add({QStringLiteral("Kalem%1").arg(I)});
  TReportBuilder B(QStringLiteral("SATIR"));
  B.Page->SetHintValue(QStringLiteral("HAREKETSAYISI"), QStringLiteral("3"));
  B.Page->SetHintValue(QStringLiteral("HAREKETALANIYUKSEKLIK"), QStringLiteral("30"));
  TQRBand *Header = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbPageHeader"), 20);
  B.Label(Header, QStringLiteral("Firma"), QStringLiteral("Misafira Otel — Fatura"), 10, 2);
  // The system value prints its own text and then the page number, so the header of the last page
  // reads "Sayfa 3".
  auto *No = B.Control<TQRSysData>(Header, QStringLiteral("SayfaNo"), 150, 2, 30, 6);
  No->SetData(QStringLiteral("qrsPageNumber"));
  No->SetText(QStringLiteral("Sayfa "));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B.DBText(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
  TQRBand *Footer = B.Band(QStringLiteral("Alt"), QStringLiteral("rbPageFooter"), 10);
  // Printed on the last page only, through print option 1, although the footer band itself stands
  // on each page.
  B.Label(Footer, QStringLiteral("Toplam"), QStringLiteral("Genel Toplam"), 10, 2)
      ->SetHintValue(QStringLiteral("PRINTOPTION"), QStringLiteral("1"));
  return B.Save(QStringLiteral("fatura.dkrp"));
}

// Makes the component that carries the script in a report file; AOwner must live until the file is
// saved. The source is cut at CR LF into the memo's lines, and the line numbers in the script's
// error messages count these lines from 1.
TDkrpMemo *ScriptMemo(TComponent *AOwner, const QString &AText) {
  auto *M = new TDkrpMemo(AOwner);
  // The fixed name is what marks this memo as the report's script, so it must be the shared
  // constant and not a free text.
  M->SetName(QString::fromLatin1(DkrpScriptMemoName));
  M->SetLines(AText.split(QStringLiteral("\r\n")));
  return M;
}
} // namespace

TEST_F(EngineTest, ScriptHooksRunOnceAndMayCancelTheRun) {
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  Rows.Add({QStringLiteral("a")});
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  QStringList Seen;
  // Called when the script engine is made ready, early enough for the script to call what is added
  // here. The routine is declared by its Pascal heading, and its arguments arrive in A in that
  // order. A procedure has no result, so an empty value is returned.
  Run.R.OnScriptCompImport = [&](TObject *, Script::TScriptEngine *E) {
    E->AddRoutine(QStringLiteral("procedure Seen(const S: String);"), [&](Script::TScriptArgs &A) {
      Seen.append(A[0].AsString());
      return Script::TValue();
    });
  };
  {
    // Each report is built in a block of its own, so its builder and the owner of its memo are
    // gone before the next one is made; the run works from the saved file.
    TReportBuilder B(QStringLiteral("SATIR"));
    B.DBText(B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8), QStringLiteral("Ad"),
             QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
    TComponent Owner;
    const QString File = B.Save(QStringLiteral("start.dkrp"),
                                ScriptMemo(&Owner, QStringLiteral("program Report;\r\n"
                                                                  "procedure StartScript(Sender: TObject);\r\n"
                                                                  "begin\r\n  Seen('start');\r\nend;\r\n"
                                                                  "procedure EndScript(Sender: TObject);\r\n"
                                                                  "begin\r\n  Seen('end');\r\nend;\r\n"
                                                                  "begin\r\nend.")));
    const QString Pdf = Run.Pdf(File);
    // The list is compared as a whole: each hook ran once, the start before the end. The engine
    // goes over the bands in more than one pass, so a hook tied to a pass would show up here
    // twice.
    EXPECT_EQ(Seen, (QStringList{QStringLiteral("start"), QStringLiteral("end")}));
    EXPECT_TRUE(QFile::exists(Pdf));
  }
  {
    TReportBuilder B(QStringLiteral("SATIR"));
    B.DBText(B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8), QStringLiteral("Ad"),
             QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
    TComponent Owner;
    const QString File = B.Save(
        QStringLiteral("iptal.dkrp"),
        ScriptMemo(&Owner, QStringLiteral("program Report;\r\n"
                                          "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
                                          "begin\r\n  PrintReport := False;\r\nend;\r\n"
                                          "begin\r\nend.")));
    // The owner's own event must stay silent as well: the script's answer is taken before the run
    // tells the owner that a report is about to print.
    bool Before = false;
    Run.R.OnBeforeReportPrint = [&](TObject *, TComponent *) { Before = true; };
    // The output has a name of its own, since the first report's out.pdf is still in the folder
    // and would hide a run that wrongly printed.
    const QString Pdf = Run.Pdf(File, QStringLiteral("iptal.pdf"));
    EXPECT_FALSE(QFile::exists(Pdf)) << "PrintReport False makes no output";
    EXPECT_FALSE(Before);
  }
}

// Each run has the script of its own report only: a report without a script prints as it
// is after a scripted one changed its title. A run-time error or a stop ("Durdur") in a
// procedure of the script shows the script's box with its place (as the main block's
// error does) and nothing is printed; a file the script writes is UTF-8.
TEST_F(EngineTest, AReportScriptBelongsToItsOwnRun) {
  REQUIRE_TOOL("pdftotext");
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  Rows.Add({QStringLiteral("Oda Ücreti")});
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  // Both reports have a title label of the same name.
  auto Report = [](const QString &AName, const QString &ATitle, const QString &AScript) {
    // Builds a report of a header label and one data field. The label has the same component name
    // in all of them, so a script left over from an earlier run would find it and change its
    // caption.
    TReportBuilder B(QStringLiteral("SATIR"));
    B.Label(B.Band(QStringLiteral("Ust"), QStringLiteral("rbPageHeader"), 10), QStringLiteral("Baslik"), ATitle, 10, 1);
    B.DBText(B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8), QStringLiteral("Ad"),
             QStringLiteral("SATIR"), QStringLiteral("AD"), 10, 1);
    TComponent Owner;
    return B.Save(AName, AScript.isEmpty() ? nullptr : ScriptMemo(&Owner, AScript));
  };
  const QString Dosya = Testing::Home() + QStringLiteral("liste.txt");
  // The script leaves two traces: a changed caption in the PDF and a file whose name takes the
  // place of %1. The text may hold no other percent sign followed by a digit, or arg would fill in
  // that one.
  const QString Listeli = Report(
      QStringLiteral("liste.dkrp"), QStringLiteral("LİSTE"),
      QStringLiteral("program Report;\r\n"
                     "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
                     "var L: TStringList;\r\n"
                     "begin\r\n"
                     "  TQRLabel(FindComponent('Baslik')).Caption := 'KIRMIZI LİSTE';\r\n"
                     "  L := TStringList.Create;\r\n"
                     "  L.Add('Şükrü Öztürk, Gülşen Çağlar');\r\n"
                     "  L.SaveToFile('%1');\r\n"
                     "  L.Free;\r\n"
                     "end;\r\n"
                     "begin\r\nend.")
          .arg(Dosya));
  const QString Fatura = Report(QStringLiteral("fatura.dkrp"), QStringLiteral("FATURA"), QString());
  // The scripted report has to come first and both have to go through the same TRun; the check is
  // about what the first run leaves behind in the component.
  EXPECT_TRUE(PdfPageText(Run.PdfWithoutBox(Listeli), 1).contains(QStringLiteral("KIRMIZI LİSTE")));
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  // Compared as bytes, so both the encoding and the CR LF that ends the line are fixed by this
  // check.
  EXPECT_EQ(F.readAll(), QStringLiteral("Şükrü Öztürk, Gülşen Çağlar\r\n").toUtf8()) << "the script's file is UTF-8";
  const QString T = PdfPageText(Run.PdfWithoutBox(Fatura), 1);
  EXPECT_TRUE(T.contains(QStringLiteral("FATURA"))) << T.toStdString();
  EXPECT_FALSE(T.contains(QStringLiteral("KIRMIZI"))) << "the list's script ran in the invoice";

  // A division by zero in a procedure: the box names the error and its place; no PDF.
  struct TCase {
    // The name shown in the trace, the source, a part of the error expected and the place where it
    // must be reported.
    const char *Ad, *Script, *Beklenen, *Yer;
  };
  const TCase Cases[] = {
      {"a division by zero before printing",
       "program Report;\r\nvar N: Integer;\r\n"
       "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
       "begin\r\n  N := 0;\r\n  N := 10 div N;\r\nend;\r\nbegin\r\nend.",
       "Division by zero at ", "Scriptin ReportBeforePrint yordamı, satır 6"},
      {"a nil object at the start",
       "program Report;\r\nprocedure StartScript(Sender: TObject);\r\n"
       "begin\r\n  TQRLabel(FindComponent('Yok')).Caption := 'x';\r\nend;\r\nbegin\r\nend.",
       " at ", "Scriptin StartScript yordamı, satır 4"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Ad);
    // Both cases use the same file names. The report is replaced for each, and as no PDF may come
    // from the first case, none is there to confuse the second.
    const QString Rapor = Report(QStringLiteral("hata.dkrp"), QStringLiteral("HATA"), QString::fromUtf8(C.Script));
    QString Kutu, Baslik;
    Testing::TModalDriver Boxes([&](QWidget *W) {
      Kutu = MessageText(W).trimmed();
      // The title tells the script's own box from the run's general failure message, which would
      // have come if the error had passed through the script layer.
      Baslik = W->windowTitle();
      Testing::CloseModalWindow(W);
      return true;
    });
    const QString Pdf = Run.Pdf(Rapor, QStringLiteral("hata.pdf"));
    EXPECT_FALSE(QFile::exists(Pdf)) << "printed after the script's error";
    EXPECT_TRUE(Kutu.contains(QString::fromUtf8(C.Beklenen))) << Kutu.toStdString();
    EXPECT_TRUE(Kutu.contains(QString::fromUtf8(C.Yer))) << Kutu.toStdString();
    EXPECT_EQ(Baslik, QStringLiteral("Rapor Scripti"));
  }

  // "Durdur" on the wait of a procedure that never ends: "Script durduruldu.", no PDF, and
  // the next report prints.
  const QString Sonsuz = Report(QStringLiteral("sonsuz.dkrp"), QStringLiteral("SONSUZ"),
                                QStringLiteral("program Report;\r\nvar N: Integer;\r\n"
                                               "procedure StartScript(Sender: TObject);\r\n"
                                               "begin\r\n  while True do N := N + 1;\r\nend;\r\n"
                                               "begin\r\nend."));
  QString Kutu;
  // The driver's handler is called again and again while the wait form is up; this flag keeps it
  // to a single click on the button.
  bool Durduruldu = false;
  // Two windows come one after the other. For the wait form the handler returns false, so the
  // driver stays in service and also gets the message box that follows; for that one it returns
  // true, as nothing more is expected.
  Testing::TModalDriver Driver([&](QWidget *W) {
    if (auto *Wait = dynamic_cast<Script::TScriptWaitForm *>(W)) {
      if (!Durduruldu)
        QTest::mouseClick(Wait->DurdurButton(), Qt::LeftButton);
      Durduruldu = true;
      return false;
    }
    Kutu = MessageText(W).trimmed();
    Testing::CloseModalWindow(W);
    return true;
  });
  const QString Pdf = Run.Pdf(Sonsuz, QStringLiteral("sonsuz.pdf"));
  EXPECT_TRUE(Durduruldu);
  EXPECT_FALSE(QFile::exists(Pdf));
  // The message starts with the fact of the stop and then names the procedure that was running, so
  // the user learns where the script hung.
  EXPECT_TRUE(Kutu.startsWith(QStringLiteral("Script durduruldu."))) << Kutu.toStdString();
  EXPECT_TRUE(Kutu.contains(QStringLiteral("Scriptin StartScript yordamı"))) << Kutu.toStdString();
  // The stop must not stick: the same component prints the next report normally and without a box.
  EXPECT_TRUE(PdfPageText(Run.PdfWithoutBox(Fatura), 1).contains(QStringLiteral("FATURA")));
}

namespace {
// The words of a PDF's first page with their boxes, by their text.
QMultiHash<QString, QRectF> PdfWordBoxes(const QString &APdf) {
  // A word may stand on the page more than once, hence the multi hash; value() then gives the
  // entry added last. Callers should ask for words that occur once. A PDF without pages gives an
  // empty result.
  QMultiHash<QString, QRectF> R;
  const QList<Testing::TPdfPage> Pages = Testing::PdfWords(APdf);
  if (!Pages.isEmpty())
    for (const Testing::TPdfWord &W : Pages.first().Words)
      R.insert(W.Text, W.Box);
  return R;
}
} // namespace

// The report script names the report's own classes: through FindComponent on the run form it
// sets a label's caption and font size and a band's Enabled before the report prints, and it
// counts the rows of the report's data set when the run starts and writes the count when it
// ends; the PDF shows what the script set.
TEST_F(EngineTest, TheReportScriptSetsCaptionsFontsAndBandsThroughTheReportsClasses) {
  REQUIRE_TOOL("pdftotext");
  TTable Rows(QStringLiteral("Misafirler"), {{QStringLiteral("AD"), ftWideString}});
  for (const char *N : {"Ayşe", "Mehmet", "Zeynep"})
    Rows.Add({QString::fromUtf8(N)});
  TReportBuilder B(QStringLiteral("MISAFIR"));
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  // Widened from the usual 60 mm to 180, since the script later puts a longer caption in 24 points
  // into this label.
  B.Label(Title, QStringLiteral("BaslikYazi"), QStringLiteral("Tasarımdaki başlık"), 10, 2)->Size()->SetWidth(180);
  B.Label(Title, QStringLiteral("Adet"), QStringLiteral("sayılmadı"), 10, 15);
  B.Label(Title, QStringLiteral("Olcu"), QStringLiteral("Ölçü"), 120, 15);
  // A page header that the script switches off. Its label has a text found nowhere else, so its
  // absence from the page proves that the whole band stayed out.
  TQRBand *Hidden = B.Band(QStringLiteral("Gizli"), QStringLiteral("rbPageHeader"), 10);
  B.Label(Hidden, QStringLiteral("GizliYazi"), QStringLiteral("GizliBandMetni"), 10, 2);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B.DBText(Detail, QStringLiteral("Ad"), QStringLiteral("MISAFIR"), QStringLiteral("AD"), 10, 1);
  const QString Count = Testing::Home() + QStringLiteral("adet.txt");
  TComponent Owner;
  // Rows is a variable of the script's main part and lives through the whole run: StartScript
  // counts into it, EndScript writes it to the file. StartScript walks the report's own data set
  // to its end and goes back with First, so that the run starts from the first record. In
  // ReportBeforePrint the Sender is the page, through which the script reaches the data set.
  const QString File = B.Save(
      QStringLiteral("script.dkrp"),
      ScriptMemo(&Owner, QStringLiteral("program Report;\r\n"
                                        "var Rows: Integer;\r\n"
                                        "procedure StartScript(Sender: TObject);\r\n"
                                        "var D: TDataSet;\r\n"
                                        "begin\r\n"
                                        "  Rows := 0;\r\n"
                                        "  D := GetDataSet('MISAFIR');\r\n"
                                        "  D.First;\r\n"
                                        "  while not D.Eof do begin Inc(Rows); D.Next; end;\r\n"
                                        "  D.First;\r\n"
                                        "  TQRLabel(FindComponent('Adet')).Caption := 'Misafir sayısı ' + IntToStr(Rows);\r\n"
                                        "end;\r\n"
                                        "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
                                        "var L: TQRLabel;\r\n"
                                        "begin\r\n"
                                        "  L := TQRLabel(FindComponent('BaslikYazi'));\r\n"
                                        "  L.Caption := 'Konaklayanlar ' + IntToStr(TQuickRep(Sender).DataSet.RecordCount);\r\n"
                                        "  L.Font.Size := 24;\r\n"
                                        "  L.Font.Style := [fsBold];\r\n"
                                        "  TQRBand(FindComponent('Gizli')).Enabled := False;\r\n"
                                        "end;\r\n"
                                        "procedure EndScript(Sender: TObject);\r\n"
                                        "var L: TStringList;\r\n"
                                        "begin\r\n"
                                        "  L := TStringList.Create;\r\n"
                                        "  try\r\n"
                                        "    L.Add(IntToStr(Rows));\r\n"
                                        "    L.SaveToFile('%1');\r\n"
                                        "  finally\r\n"
                                        "    L.Free;\r\n"
                                        "  end;\r\n"
                                        "end;\r\n"
                                        "begin\r\nend.")
                             .arg(Count)));
  TRun Run;
  Run.Sets.insert(QStringLiteral("MISAFIR"), &Rows.T);
  const QString Pdf = Run.PdfWithoutBox(File);
  ASSERT_EQ(PdfPages(Pdf), 1);
  const QString Text = PdfPageText(Pdf, 1);
  // This 3 comes from RecordCount of the page's data set, the one in the "Misafir sayısı" label
  // from counting row by row. Both must agree.
  EXPECT_TRUE(Text.contains(QStringLiteral("Konaklayanlar 3"))) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QStringLiteral("Tasarımdaki"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("Misafir sayısı 3"))) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QStringLiteral("GizliBandMetni"))) << "the band the script disabled printed";
  // All three guests must still print although the script had already run through the table before
  // the report did.
  for (const char *N : {"Ayşe", "Mehmet", "Zeynep"})
    EXPECT_TRUE(Text.contains(QString::fromUtf8(N))) << N;
  // The title's words stand 24 points high, the label beside them 10 (the page's font).
  const QMultiHash<QString, QRectF> Words = PdfWordBoxes(Pdf);
  // A word that is missing would give an empty box below, and the height of the second one is a
  // divisor, so both must be there first.
  ASSERT_TRUE(Words.contains(QStringLiteral("Konaklayanlar")) && Words.contains(QStringLiteral("Ölçü")));
  const double Big = Words.value(QStringLiteral("Konaklayanlar")).height();
  const double Small = Words.value(QStringLiteral("Ölçü")).height();
  // 24 points over 10 points is 2.4. The tolerance is wide because the heights are those of word
  // boxes read back from a PDF, not the font sizes themselves.
  EXPECT_NEAR(Big / Small, 2.4, 0.25) << Big << " / " << Small;
  // EndScript wrote the count after the output.
  TStringList Written;
  Written.LoadFromFile(Count);
  EXPECT_EQ(Written.Text().trimmed(), QStringLiteral("3"));
  // The file keeps its design: the script changed the run's copy only.
  QString Box;
  Testing::TModalDriver NoBox([&](QWidget *W) {
    Box = MessageText(W);
    Testing::CloseModalWindow(W);
    return true;
  });
  // Loads the file afresh into a run form without running it and reads the caption stored there.
  TDizaynPreviewF Again;
  Again.LoadReportFile(File);
  auto *L = dynamic_cast<TQRLabel *>(Again.FindRunComponent(QStringLiteral("BaslikYazi")));
  ASSERT_TRUE(L);
  EXPECT_EQ(L->Caption(), QStringLiteral("Tasarımdaki başlık"));
}

// The other members a report script uses: a shape's brush, a picture loaded from a file, a
// memo's lines, the page's orientation, and the data sets of the page and of a data field.
TEST_F(EngineTest, TheReportScriptSetsShapesPicturesMemosThePageAndItsDataSet) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("pdfinfo");
  TTable Guests(QStringLiteral("Misafirler"), {{QStringLiteral("AD"), ftWideString}});
  for (const char *N : {"Ayşe", "Mehmet", "Zeynep"})
    Guests.Add({QString::fromUtf8(N)});
  // Two rooms against three guests: the numbers differ so that the output tells which of the two
  // sets the page really ran over.
  TTable Rooms(QStringLiteral("Odalar"), {{QStringLiteral("ODA"), ftWideString}});
  Rooms.Add({QStringLiteral("Oda101")});
  Rooms.Add({QStringLiteral("Oda102")});
  // Twice as wide as high, just like the 20 by 10 mm image control, so stretching fills the
  // control without distortion. The blue is found nowhere else in the report.
  QImage Logo(40, 20, QImage::Format_RGB32);
  Logo.fill(Qt::blue);
  const QString LogoFile = Testing::Home() + QStringLiteral("logo.png");
  ASSERT_TRUE(Logo.save(LogoFile));

  TReportBuilder B(QStringLiteral("MISAFIR"));
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 40);
  // In the title band at 10, 2 with 30 by 10 mm, the shape covers 20 to 50 mm across and 12 to 22
  // mm down on the paper. The check at 35, 17 is its centre, and 80, 17 is that of the image
  // beside it.
  B.Control<TQRShape>(Title, QStringLiteral("Kutu"), 10, 2, 30, 10);
  B.Control<TQRImage>(Title, QStringLiteral("Logo"), 60, 2, 20, 10)->SetStretch(true);
  B.Control<TQRMemo>(Title, QStringLiteral("Notlar"), 10, 15, 100, 15)->SetLines({QStringLiteral("tasarım notu")});
  B.Label(Title, QStringLiteral("Bilgi"), QStringLiteral("bilgi yok"), 10, 32);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8);
  B.DBText(Detail, QStringLiteral("OdaNo"), QStringLiteral("ODA"), QStringLiteral("ODA"), 10, 1);
  TComponent Owner;
  // Everything happens in ReportBeforePrint, before the first band is laid out, so the new
  // orientation and the new data set hold for the whole run. The page is saved with the key
  // MISAFIR and is given the rooms instead.
  const QString File = B.Save(
      QStringLiteral("uyeler.dkrp"),
      ScriptMemo(&Owner, QStringLiteral("program Report;\r\n"
                                        "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
                                        "var Rep: TQuickRep; Oda: TQRDBText;\r\n"
                                        "begin\r\n"
                                        "  Rep := TQuickRep(Sender);\r\n"
                                        "  TQRShape(FindComponent('Kutu')).Brush.Color := clRed;\r\n"
                                        "  TQRImage(FindComponent('Logo')).Picture.LoadFromFile('%1');\r\n"
                                        "  with TQRMemo(FindComponent('Notlar')).Lines do begin\r\n"
                                        "    Clear; Add('Birinci not'); Add('İkinci not');\r\n"
                                        "  end;\r\n"
                                        "  Rep.Page.Orientation := poLandscape;\r\n"
                                        "  Rep.DataSet := GetDataSet('ODA');\r\n"
                                        "  Oda := TQRDBText(FindComponent('OdaNo'));\r\n"
                                        "  TQRLabel(FindComponent('Bilgi')).Caption := Oda.DataField + ' ' +\r\n"
                                        "    IntToStr(Oda.DataSet.RecordCount) + ' ' + IntToStr(Rep.DataSet.RecordCount);\r\n"
                                        "end;\r\n"
                                        "begin\r\nend.")
                             .arg(LogoFile)));
  TRun Run;
  Run.Sets.insert(QStringLiteral("MISAFIR"), &Guests.T);
  Run.Sets.insert(QStringLiteral("ODA"), &Rooms.T);
  const QString Pdf = Run.PdfWithoutBox(File);
  ASSERT_EQ(PdfPages(Pdf), 1);
  const QString Info = Tool(QStringLiteral("pdfinfo"), {Pdf});
  // pdfinfo gives the size as width x height in points. Just their relation is tested, so the
  // paper format does not matter.
  const QRegularExpressionMatch Size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(Info);
  ASSERT_TRUE(Size.hasMatch()) << Info.toStdString();
  EXPECT_GT(Size.captured(1).toDouble(), Size.captured(2).toDouble()) << "landscape: " << Info.toStdString();
  const QString Text = PdfPageText(Pdf, 1);
  EXPECT_TRUE(Text.contains(QStringLiteral("Birinci not")) && Text.contains(QStringLiteral("İkinci not"))) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QStringLiteral("tasarım notu")));
  // The run gave the data field its field name from the binding keys.
  EXPECT_TRUE(Text.contains(QStringLiteral("ODA 2 2"))) << Text.toStdString();
  // The detail ran over the rooms, the data set the script gave the page.
  EXPECT_EQ(Text.count(QStringLiteral("Oda101")), 1) << Text.toStdString();
  EXPECT_EQ(Text.count(QStringLiteral("Oda102")), 1) << Text.toStdString();
  const QImage Img(PdfPng(Pdf, 1, Testing::Home() + QStringLiteral("uyeler")));
  ASSERT_FALSE(Img.isNull());
  // Turns a place on the paper in millimetres, margins included, into a pixel of the 300 dpi
  // picture.
  const auto At = [&Img](double AXMm, double AYMm) { return Img.pixelColor(qRound(AXMm / 25.4 * 300), qRound(AYMm / 25.4 * 300)); };
  // Equal within 8 steps of 255 in each of the three channels.
  const auto Near = [](const QColor &A, const QColor &B) {
    return qAbs(A.red() - B.red()) < 8 && qAbs(A.green() - B.green()) < 8 && qAbs(A.blue() - B.blue()) < 8;
  };
  EXPECT_TRUE(Near(At(35, 17), Qt::red)) << "the shape's brush: " << At(35, 17).name().toStdString();
  EXPECT_TRUE(Near(At(80, 17), Qt::blue)) << "the picture the script loaded: " << At(80, 17).name().toStdString();
}

// --- Prepared reports and HTML.

TEST_F(EngineTest, QrpOpensWithTheSamePagesAndHtmlHoldsTheTexts) {
  TTable Lines(QStringLiteral("FaturaSatir"), {{QStringLiteral("AD"), ftWideString}});
  const QString File = InvoiceFixture(Lines);
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Lines.T);
  const QString Qrp = Testing::Home() + QStringLiteral("fatura.qrp");
  // The third argument chooses the format; the file name's ending is not what this test relies on.
  Run.R.ExportReport(File, Qrp, QStringLiteral("QRP"));
  ASSERT_TRUE(QFile::exists(Qrp));
  TDkPreparedReport Read;
  // LoadQrp answers with an empty text when it worked and with the reason when it did not.
  ASSERT_EQ(Read.LoadQrp(Qrp), QString());
  EXPECT_EQ(Read.PageCount(), 3);
  // Page indexes in a prepared report count from 0, so 2 is the third page, where the seventh
  // record stands.
  EXPECT_TRUE(Read.PageTexts(2).contains(QStringLiteral("Kalem7")));

  // OpenQrp shows it in the preview.
  QString Shown;
  Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *F) {
    // The label is read inside the handler, since the window is gone once OpenQrp returns. Escape
    // closes the preview and so lets the call come back.
    Shown = F->LblPage->text();
    QTest::keyClick(F, Qt::Key_Escape);
  });
  Run.R.OpenQrp(Qrp);
  EXPECT_EQ(Shown, QStringLiteral("1 / 3"));

  // A file that is no prepared report says so.
  QFile Bad(Testing::Home() + QStringLiteral("bad.qrp"));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  Bad.write("not a report");
  Bad.close();
  TDkPreparedReport None;
  // A broken file is reported through the returned text; the caller gets neither an exception nor
  // an empty report passed off as good.
  EXPECT_FALSE(None.LoadQrp(Bad.fileName()).isEmpty());

  const QString Html = Testing::Home() + QStringLiteral("fatura.html");
  Run.R.ExportReport(File, Html, QStringLiteral("HTML"));
  QFile H(Html);
  ASSERT_TRUE(H.open(QIODevice::ReadOnly));
  const QString Doc = QString::fromUtf8(H.readAll());
  // Taken from the header, the first and the last page and the last footer, so a document that
  // stops after the first page would fail.
  for (const char *T : {"Misafira Otel — Fatura", "Kalem1", "Kalem7", "Sayfa 3", "Genel Toplam"})
    EXPECT_TRUE(Doc.contains(QString::fromUtf8(T))) << T;
  EXPECT_EQ(Doc.count(QStringLiteral("class=\"page\"")), 3);
}

// An auto-sized label at the left is as wide as its text where the text is wider than its
// box; the other labels keep their boxes. The HTML document and the prepared-report file
// hold those boxes.
TEST_F(EngineTest, AutoSizedLabelsKeepTheirTextsWidthInHtmlAndQrp) {
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  const QString Long = QStringLiteral("Kutusundan çok daha geniş bir başlık yazısı");
  // Widened is the expectation: of the four combinations only left-aligned with AutoSize grows. A
  // right-aligned or centred label would have to move its left edge to grow, and it keeps its box.
  struct TCase {
    const char *Name;
    const char *Alignment;
    bool AutoSize;
    bool Widened;
  } Cases[] = {{"Sol", "taLeftJustify", true, true},
               {"Sag", "taRightJustify", true, false},
               {"Orta", "taCenter", true, false},
               {"Sabit", "taLeftJustify", false, false}};
  double Top = 0;
  for (const TCase &C : Cases) {
    TQRLabel *L = B.Label(Title, QString::fromLatin1(C.Name), Long, 10, Top);
    // The four labels have boxes of 20 mm and stand 7 mm apart, 28 mm in all, within the band of
    // 30.
    L->Size()->SetWidth(20);
    L->SetAlignment(QString::fromLatin1(C.Alignment));
    L->SetAutoSize(C.AutoSize);
    Top += 7;
  }
  const QString File = B.Save(QStringLiteral("genis.dkrp"));
  // The layout font measures in hundredths of a millimetre, hence the division by 100. It has the
  // family and size that the builder gives the page, so this is the width the engine should find
  // too.
  const double TextMm =
      QFontMetricsF(DkPrepLayoutFont(QStringLiteral("DejaVu Sans"), 10, 0)).horizontalAdvance(Long) / 100.0;
  // The text must be well over twice the 20 mm of the box; otherwise a widened and an unchanged
  // label could not be told apart.
  ASSERT_GT(TextMm, 40);

  TRun Run;
  const QString Qrp = Testing::Home() + QStringLiteral("genis.qrp");
  Run.R.ExportReport(File, Qrp, QStringLiteral("QRP"));
  TDkPreparedReport Read;
  ASSERT_EQ(Read.LoadQrp(Qrp), QString());
  ASSERT_EQ(Read.PageCount(), 1);
  QList<double> Widths;
  // The widths come in the order of the page's items, and the loop below pairs them with Cases by
  // index. This relies on items following the order in which the labels were added.
  for (const TDkPrepItem &I : Read.Pages[0].Items)
    if (I.Kind == TDkPrepItem::ikText && I.Text == Long)
      Widths.append(I.Rect.width());
  ASSERT_EQ(Widths.size(), 4);
  for (int K = 0; K < 4; ++K)
    EXPECT_NEAR(Widths[K], Cases[K].Widened ? TextMm : 20, 1e-9) << Cases[K].Name;

  const QString Html = Testing::Home() + QStringLiteral("genis.html");
  Run.R.ExportReport(File, Html, QStringLiteral("HTML"));
  QFile H(Html);
  ASSERT_TRUE(H.open(QIODevice::ReadOnly));
  const QString Doc = QString::fromUtf8(H.readAll());
  QStringList Boxes;
  // Finds the width in the style of the very element that holds the text: [^"]*"> cannot go beyond
  // the closing quote of the attribute, so the width of an enclosing box is not taken by mistake.
  // The text is escaped because it becomes part of the pattern.
  const QRegularExpression Box(QStringLiteral("width:([0-9.]+)mm;[^\"]*\">") + QRegularExpression::escape(Long) +
                               QStringLiteral("<"));
  for (auto It = Box.globalMatch(Doc); It.hasNext();)
    Boxes.append(It.next().captured(1));
  // The document writes millimetres with two decimals, so the measured width is formatted the same
  // way and compared as text, in the order of the labels.
  EXPECT_EQ(Boxes, QStringList({QString::number(TextMm, 'f', 2), QStringLiteral("20.00"), QStringLiteral("20.00"),
                                QStringLiteral("20.00")}))
      << Doc.toStdString();
}

// --- The preview, walked by keyboard.

TEST_F(EngineTest, PreviewWalksThePagesByKeyboard) {
  TTable Lines(QStringLiteral("FaturaSatir"), {{QStringLiteral("AD"), ftWideString}});
  const QString File = InvoiceFixture(Lines);
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Lines.T);
  QStringList Labels;
  QString Shot;
  int Width = 0, ViewWidth = 0;
  Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *F) {
    F->resize(900, 700);
    // Lets the resize and the repaint that follows it finish, so that the picture and the view are
    // measured at their new widths.
    Testing::Settle();
    Labels.append(F->LblPage->text());
    Width = F->PageImage->pixmap().width();
    ViewWidth = F->Scroll->viewport()->width();
    Shot = Testing::SaveScreenshot(F->grab(), QStringLiteral("rapor_onizleme.png"));
    // The keys go where the user's keys go: the focus (of the active window, once it is).
    Testing::ActivateWindow(F);
    auto Key = [&](Qt::Key K) {
      // No widget has the focus while the window is not active, as may happen on a test display;
      // the key then goes to the form itself.
      QWidget *W = QApplication::focusWidget();
      QTest::keyClick(W ? W : F, K);
    };
    // The form and not one of its buttons must hold the focus after opening, or the first arrow
    // key would walk through the buttons instead of moving the page.
    EXPECT_EQ(QApplication::focusWidget(), F);
    const int Top = F->Scroll->verticalScrollBar()->value();
    Key(Qt::Key_Down);
    EXPECT_GT(F->Scroll->verticalScrollBar()->value(), Top) << "the arrows move the view";
    Key(Qt::Key_PageDown);
    Labels.append(F->LblPage->text());
    Key(Qt::Key_End);
    Labels.append(F->LblPage->text());
    // On the last page already: Page Down must stay at 3 / 3 and not run past the end or start
    // over, which is why that label occurs twice in the expected list.
    Key(Qt::Key_PageDown);
    Labels.append(F->LblPage->text());
    Key(Qt::Key_Home);
    Labels.append(F->LblPage->text());
    QTest::mouseClick(F->BtnNext, Qt::LeftButton);
    Labels.append(F->LblPage->text());
    Key(Qt::Key_Escape);
  });
  // Returns after the Escape at the end of the handler, so all the labels have been gathered by
  // then.
  Run.R.Preview(File);
  EXPECT_EQ(Labels, (QStringList{QStringLiteral("1 / 3"), QStringLiteral("2 / 3"), QStringLiteral("3 / 3"),
                                 QStringLiteral("3 / 3"), QStringLiteral("1 / 3"), QStringLiteral("2 / 3")}));
  EXPECT_FALSE(Shot.isEmpty());
  // The page picture fills the view less 8 pixels; 2 pixels are left for rounding.
  EXPECT_NEAR(Width, ViewWidth - 8, 2) << "zoomed to the page width";
}

// --- Printing to a CUPS of the test's own.

namespace {

// The CUPS client library reads CUPS_SERVER once per process, so the test program points
// it at its own daemon's port before anything asks for printers (no daemon listens there
// until the print test starts one).
quint16 TestCupsPort() {
  // Binding to port 0 lets the system choose a free port, which is read and released at once for
  // the daemon to take later. Being a local static, it is found once, so the environment variable
  // and the daemon's configuration name the same port.
  static const quint16 Port = [] {
    QTcpServer Probe;
    Probe.listen(QHostAddress::LocalHost, 0);
    const quint16 P = Probe.serverPort();
    Probe.close();
    return P;
  }();
  return Port;
}
// The constant exists for its initialiser, which runs before main and so before any test or
// library call can ask for printers. The port function may be called this early because its static
// is made on first use.
const bool gTestCupsServer = [] {
  qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(TestCupsPort()).toUtf8());
  return true;
}();

// A CUPS daemon on a loopback port in a temporary folder, with one queue whose jobs a
// backend of the folder writes, unchanged, to a file (FileDevice on, the file: URIs of
// the system's daemon are not used). CUPS_SERVER points the test process at it while it
// lives.
class TTestCups {
public:
  // Declared first and so destroyed last: the folder is removed after the daemon's process object
  // is gone.
  QTemporaryDir Dir;
  QProcess Daemon;
  // The file that the backend appends to. It does not exist until the first job arrives, which
  // Idle makes use of.
  QString Output;
  // A constructor cannot use the ASSERT macros, so the reason for a failure is kept here. Tests
  // must check that it is empty before they print.
  QString Error;
  const QString Queue = QStringLiteral("MisafiraTest");

  TTestCups() {
    const QString D = Dir.path();
    // Opened to all accounts, since a daemon that runs as root starts its filters and backends
    // under another user, and that one has to reach the folder and write the output.
    QFile::setPermissions(D, QFileDevice::Permissions(0x7777));
    for (const char *Sub : {"spool", "tmp", "cache", "state", "ppd", "out", "bin", "bin/backend"})
      QDir(D).mkpath(QString::fromLatin1(Sub));
    for (const char *Sub : {"tmp", "out"})
      QFile::setPermissions(D + QLatin1Char('/') + QString::fromLatin1(Sub), QFileDevice::Permissions(0x7777));
    // The daemon looks for its helper programs below ServerBin, which points into this folder. The
    // system's own are linked in, all but the backends: that directory is real and holds the one
    // backend written below.
    for (const char *Link : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
      QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(Link),
                  D + QStringLiteral("/bin/") + QString::fromLatin1(Link));
    // CUPS calls a backend without arguments to list its devices, and it must answer with one
    // line. For a job the sixth argument is the file to print, or it is missing and the data come
    // on standard input. The target path is the device URI without its "misafira:". Writing
    // appends, so a test that prints twice must remove the file in between.
    Write(D + QStringLiteral("/bin/backend/misafira"),
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct misafira \"Unknown\" \"Misafira test output\"'; exit 0; fi\n"
          "out=\"${DEVICE_URI#misafira:}\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    // It must be executable, but writable for its owner alone, since CUPS refuses to run a backend
    // that others may write to.
    QFile::setPermissions(D + QStringLiteral("/bin/backend/misafira"), QFileDevice::Permissions(0x7755));
    Port = TestCupsPort();
    // Listens on the loopback address only and allows every operation without a login, so lpadmin
    // and the print jobs work for whichever user runs the tests.
    Write(D + QStringLiteral("/cupsd.conf"),
          QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
              .arg(Port)
              .toUtf8());
    // Spool, cache, state and logs all lie in the temporary folder, so the daemon neither needs
    // nor touches the system's CUPS directories, apart from reading the shared data.
    Write(D + QStringLiteral("/cups-files.conf"),
          QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                         "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\nFileDevice Yes\n"
                         "ServerBin %1/bin\nDataDir /usr/share/cups\n")
              .arg(D)
              .toUtf8());
    Output = D + QStringLiteral("/out/job.prn");
    // "-f" keeps the daemon in the foreground. If it went to the background, the process object
    // would lose it and the destructor could not end it.
    Daemon.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), D + QStringLiteral("/cupsd.conf"),
                                           QStringLiteral("-s"), D + QStringLiteral("/cups-files.conf")});
    if (!Daemon.waitForStarted()) {
      Error = QStringLiteral("cupsd did not start");
      return;
    }
    // A started process does not answer yet. lpstat is asked until it reports the scheduler as
    // running, for 15 seconds at most; lpadmin would fail if it came too early.
    if (!Testing::WaitFor(
            [] { return Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QStringLiteral("is running")); },
            15000)) {
      Error = QStringLiteral("the scheduler does not answer");
      return;
    }
    int Exit = 0;
    // "-E" behind "-p" enables the queue and lets it accept jobs. No driver is named, so the data
    // pass through as they are. The device URI carries the output path that the backend cuts out
    // again.
    Tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                     QStringLiteral("misafira:") + Output},
         &Exit);
    if (Exit != 0)
      Error = QStringLiteral("lpadmin failed");
  }
  ~TTestCups() {
    // Asks the daemon to end and gives it 5 seconds before killing it, so that no daemon outlives
    // the test and keeps the port that the next one needs.
    Daemon.terminate();
    if (!Daemon.waitForFinished(5000))
      Daemon.kill();
  }
  // Waits until the queue has no pending job.
  bool Idle() {
    // An empty job list alone is not enough, since it is also empty before the job has arrived, so
    // the output file must exist too. That is why a test must remove the file before it prints
    // again. Gives up with false after 20 seconds.
    return Testing::WaitFor(
        [this] { return Tool(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}).trimmed().isEmpty() && QFile::exists(Output); },
        20000);
  }

private:
  quint16 Port = 0;
  static void Write(const QString &AFile, const QByteArray &AText) {
    QFile F(AFile);
    if (F.open(QIODevice::WriteOnly))
      F.write(AText);
  }
};

} // namespace

// A printer the workstation does not have is named in the program's language, and nothing is
// printed.
TEST_F(EngineTest, APrinterThatIsNotThereIsToldInTurkish) {
  REQUIRE_TOOL("cupsd");
  REQUIRE_TOOL("lpadmin");
  TTestCups Cups;
  ASSERT_TRUE(Cups.Error.isEmpty()) << Cups.Error.toStdString();
  // Replaces the workstation's printer list by two names. The first has no queue on the running
  // daemon, so the run must find out that it is missing; the daemon itself answers.
  SetDkRaporPrinters({QStringLiteral("Kat2 Yazıcısı"), Cups.Queue}, 0);
  // The printer list is shared by the whole program. The destructor restores it even when an
  // ASSERT leaves the test early, so that later tests do not print to a queue that is gone.
  struct TReset {
    ~TReset() { ResetDkRaporPrinters(); }
  } Reset;
  TTable Lines(QStringLiteral("FaturaSatir"), {{QStringLiteral("AD"), ftWideString}});
  const QString File = InvoiceFixture(Lines);
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Lines.T);
  // The owner picks the printer by its index in the list set above; 0 is the missing one.
  Run.R.OnGetPrinterIndex = [](TObject *, int &I) { I = 0; };
  QString Text;
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = MessageText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  Run.R.Print(File);
  EXPECT_TRUE(Text.contains(QStringLiteral("Yazıcı bulunamadı: Kat2 Yazıcısı"))) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QStringLiteral("not found"))) << Text.toStdString();
  // The other queue works, so a fallback to it would have left a file here.
  EXPECT_FALSE(QFile::exists(Cups.Output));
}

TEST_F(EngineTest, PrintGoesToTheNamedPrinterWithTheCopies) {
  REQUIRE_TOOL("cupsd");
  REQUIRE_TOOL("lpadmin");
  REQUIRE_TOOL("pdfinfo");
  TTestCups Cups;
  ASSERT_TRUE(Cups.Error.isEmpty()) << Cups.Error.toStdString();
  // The wanted queue is at index 1 while the current printer is 0. The job can reach it only if
  // the index given by the owner's handler is used.
  SetDkRaporPrinters({QStringLiteral("Baska"), Cups.Queue}, 0);
  struct TReset {
    ~TReset() { ResetDkRaporPrinters(); }
  } Reset;

  TTable Lines(QStringLiteral("FaturaSatir"), {{QStringLiteral("AD"), ftWideString}});
  const QString File = InvoiceFixture(Lines);
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Lines.T);
  Run.R.OnGetPrinterIndex = [](TObject *, int &I) { I = 1; };
  Run.R.OnGetPrinterCopies = [](TObject *, int &C) { C = 2; };
  int After = 0;
  Run.R.OnAfterReportPrint = [&](TObject *, TComponent *) { ++After; };
  Run.R.Print(File);
  ASSERT_TRUE(Cups.Idle()) << "the job did not reach the queue's file";
  // Counts the pages of the report and not the sheets: 3, although two copies are printed.
  EXPECT_EQ(Run.R.FPrinterPageCount, 3);
  EXPECT_EQ(After, 1);
  // The copies are part of the document that reaches the queue, 2 * 3 pages, and are not left as a
  // job option that this bare queue would ignore.
  EXPECT_EQ(PdfPages(Cups.Output), 6) << "two copies of three pages";
  EXPECT_TRUE(PdfPageText(Cups.Output, 6).contains(QStringLiteral("Kalem7")));

  // "Yazdır" of the preview prints on the same printer with the same copies.
  ASSERT_TRUE(QFile::remove(Cups.Output));
  Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *F) {
    QTest::mouseClick(F->BtnPrint, Qt::LeftButton);
    QTest::keyClick(F, Qt::Key_Escape);
  });
  Run.R.Preview(File);
  ASSERT_TRUE(Cups.Idle()) << "the preview's job did not reach the queue's file";
  EXPECT_EQ(PdfPages(Cups.Output), 6);
  // The counter still stands at 1 from Print; the button in the preview must not raise the event
  // again.
  EXPECT_EQ(After, 1) << "a preview's print is no report print of the run";
}

// --- The grid's list report.

TEST_F(EngineTest, SecCiktiPreviewsTheBandReport) {
  REQUIRE_TOOL("pdftotext");
  TDkGenelCmp Genel;
  TBalloonHint Balloon;
  Genel.BalloonHint = &Balloon;
  TForm Form;
  Form.SetName(QStringLiteral("MisafirF"));
  TADMemTable Table(&Form);
  Table.SetName(QStringLiteral("Misafir"));
  Table.FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 20);
  Table.FieldDefs().Add(QStringLiteral("SEHIR"), ftWideString, 15);
  Table.FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  Table.CreateDataSet();
  Table.AppendRecord({QStringLiteral("Ayşe Yılmaz"), QStringLiteral("İzmir"), 10.0});
  Table.AppendRecord({QStringLiteral("Mehmet Öz"), QStringLiteral("Çorum"), 20.0});
  Table.AppendRecord({QStringLiteral("Zeynep Kaya"), QStringLiteral("Muğla"), 30.0});
  // The list prints the display labels as its column headings, so they differ from the field names
  // on purpose.
  Table.FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Adı Soyadı"));
  Table.FieldByName(QStringLiteral("SEHIR"))->SetDisplayLabel(QStringLiteral("Şehir"));
  TDataSource Source(&Form);
  Source.SetDataSet(&Table);
  auto *Grid = new TDKRXDBGrid(&Form);
  Grid->SetParent(&Form);
  Grid->SetDataSource(&Source);
  Grid->SetDkGenel1(&Genel);
  Form.Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return Form.isVisible(); }));

  const QString Pdf = Testing::Home() + QStringLiteral("liste.pdf");
  int Pages = -1;
  bool Off = false;
  // The PDF is asked for in the user's documents folder, not in the folder the program was
  // started in.
  Testing::TUserHome User;
  // The dialog remembers the folder used last, possibly by an earlier test. It has to be forgotten
  // for the user's documents folder to be offered.
  ForgetFileDialogFolder();
  QString Folder;
  // The windows open out of one another, and each click that opens one returns only after that
  // window has closed. So the handler for the next window is always set up inside the current one,
  // right before the click.
  Testing::WhenModal<TDk_SecCiktiF>([&](TDk_SecCiktiF *F) {
    // ADI and SEHIR (the first and third in the sorted list), then the preview.
    F->SrcList->SetSelected(0, true);
    QTest::mouseClick(F->IncludeBtn, Qt::LeftButton);
    F->SrcList->clearSelection();
    // The first field has left the source list, the rest has moved up, and index 0 now stands for
    // the next field to take.
    F->SrcList->SetSelected(0, true);
    QTest::mouseClick(F->IncludeBtn, Qt::LeftButton);
    Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *P) {
      Testing::Settle();
    Pages = P->LblPage->text() == QLatin1String("1 / 1") ? 1 : 0;
      // Taken while the preview is open. After the call the controls are on again, which the test
      // checks separately.
      Off = Table.ControlsDisabled();
      Testing::SaveScreenshot(P->grab(), QStringLiteral("secili_cikti.png"));
      Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
        Folder = QDir::cleanPath(D->directory().absolutePath());
        D->selectFile(Pdf);
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class; being virtual, it still runs the dialog's own code.
        static_cast<QDialog *>(D)->accept();
      });
      QTest::mouseClick(P->BtnPdf, Qt::LeftButton);
      QTest::keyClick(P, Qt::Key_Escape);
    });
    QTest::mouseClick(F->BtnOnIzleme, Qt::LeftButton);
    QTest::keyClick(F, Qt::Key_Escape);
  });
  Grid->SeciliCikti();
  EXPECT_EQ(Pages, 1);
  // The folder noted when the dialog opened, before a file was chosen in it, so it is what the
  // program offered.
  EXPECT_EQ(Folder, User.Documents());
  EXPECT_TRUE(Off) << "the data set holds still while the preview shows";
  EXPECT_FALSE(Table.ControlsDisabled());
  ASSERT_EQ(PdfPages(Pdf), 1);
  const QString Text = PdfPageText(Pdf, 1);
  for (const char *T : {"Liste", "Adı Soyadı", "Ayşe Yılmaz", "Mehmet Öz", "Zeynep Kaya", "İzmir", "Çorum", "Muğla"})
    EXPECT_TRUE(Text.contains(QString::fromUtf8(T))) << T << "\n" << Text.toStdString();
  // The amount 30 would print in the third record if the column had been taken along. None of the
  // chosen values holds these digits.
  EXPECT_FALSE(Text.contains(QStringLiteral("30"))) << "TUTAR was not chosen";
}

// Every chosen field is printed however many there are: four stand on an upright page;
// fourteen go across a page on its side; forty come in parts of the list, each part on
// pages on their side and beginning with the first field and its label, which name the row.
TEST_F(EngineTest, SecCiktiPrintsEveryChosenFieldWithTheFirstOneOnEveryPart) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  TDkGenelCmp Genel;
  TBalloonHint Balloon;
  Genel.BalloonHint = &Balloon;
  // The number of fields, and for it the expected position of the page and whether the list is
  // split. The three rows cover the step from upright to sideways and the step from one part to
  // several.
  const struct {
    int Alanlar;
    bool Yan;  // the page on its side
    bool Parca; // the list in parts
  } Durumlar[] = {{4, false, false}, {14, true, false}, {40, true, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Alanlar);
    TForm Form;
    Form.SetName(QStringLiteral("ListeF"));
    TADMemTable Table(&Form);
    Table.SetName(QStringLiteral("Liste"));
    // The number is padded to two digits, so ALAN10 sorts behind ALAN09. The dialog takes the
    // fields in name order, and ALAN01 must be the first of them, since the first field is the one
    // repeated on each part.
    for (int A = 1; A <= D.Alanlar; ++A)
      Table.FieldDefs().Add(QStringLiteral("ALAN%1").arg(A, 2, 10, QLatin1Char('0')), ftWideString, 10);
    Table.CreateDataSet();
    for (int A = 1; A <= D.Alanlar; ++A)
      Table.Fields()[A - 1]->SetDisplayLabel(QStringLiteral("A%1").arg(A, 2, 10, QLatin1Char('0')));
    for (int R = 1; R <= 3; ++R) {
      QVariantList Satir;
      for (int A = 1; A <= D.Alanlar; ++A)
        Satir << QStringLiteral("v%1r%2").arg(A, 2, 10, QLatin1Char('0')).arg(R);
      Table.AppendRecord(Satir);
    }
    TDataSource Source(&Form);
    Source.SetDataSet(&Table);
    auto *Grid = new TDKRXDBGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetDataSource(&Source);
    Grid->SetDkGenel1(&Genel);
    Form.Show();
    ASSERT_TRUE(Testing::WaitFor([&] { return Form.isVisible(); }));

    const QString Pdf = Testing::Home() + QStringLiteral("liste%1.pdf").arg(D.Alanlar);
    Testing::WhenModal<TDk_SecCiktiF>([&](TDk_SecCiktiF *F) {
      // ">>" takes every field in name order, then the preview.
      QTest::mouseClick(F->IncAllBtn, Qt::LeftButton);
      Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *P) {
        Testing::Settle();
        Testing::SaveScreenshot(P->grab(), QStringLiteral("secili_cikti_%1.png").arg(D.Alanlar));
        Testing::WhenModal<QFileDialog>([&](QFileDialog *Dlg) {
          Dlg->selectFile(Pdf);
          static_cast<QDialog *>(Dlg)->accept();
        });
        QTest::mouseClick(P->BtnPdf, Qt::LeftButton);
        QTest::keyClick(P, Qt::Key_Escape);
      });
      QTest::mouseClick(F->BtnOnIzleme, Qt::LeftButton);
      QTest::keyClick(F, Qt::Key_Escape);
    });
    Grid->SeciliCikti();
    const int Sayfa = PdfPages(Pdf);
    ASSERT_GE(Sayfa, 1);
    // Three records never fill a page, so more than one page can come only from splitting the
    // columns into parts.
    EXPECT_EQ(Sayfa > 1, D.Parca);
    const QRegularExpressionMatch Boyut =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(Tool(QStringLiteral("pdfinfo"), {Pdf}));
    ASSERT_TRUE(Boyut.hasMatch());
    // pdfinfo reports the size of the first page, which is enough to tell upright from sideways.
    EXPECT_EQ(Boyut.captured(1).toDouble() > Boyut.captured(2).toDouble(), D.Yan);
    // The text of all pages together. A field may stand on any part, so the search for each of
    // them goes over this, while the first field is looked for page by page.
    QString Hepsi;
    for (int P = 1; P <= Sayfa; ++P) {
      const QString Metin = PdfPageText(Pdf, P);
      Hepsi += Metin;
      // Every part begins with the first field: its label and its values name the rows.
      for (const char *T : {"A01", "v01r1", "v01r3"}) {
        EXPECT_TRUE(Metin.contains(QString::fromLatin1(T))) << "page " << P << ": " << T << "\n" << Metin.toStdString();
      }
      if (D.Parca) {
        // The title counts the parts, as in "Liste (2/3)". Each part fits on one page here, so the
        // part number equals the page number and the total equals the page count.
        EXPECT_TRUE(Metin.contains(QStringLiteral("Liste (%1/%2)").arg(P).arg(Sayfa))) << Metin.toStdString();
      }
    }
    // Looks for the label and the value of the last record of each field, so a column that was cut
    // off or printed without its rows would be missed here.
    for (int A = 1; A <= D.Alanlar; ++A) {
      for (const QString &T : {QStringLiteral("A%1").arg(A, 2, 10, QLatin1Char('0')),
                               QStringLiteral("v%1r3").arg(A, 2, 10, QLatin1Char('0'))})
        EXPECT_TRUE(Hepsi.contains(T)) << T.toStdString();
    }
  }
}

// --- Pictures: a stored picture and a database picture field, with a mask on a number.

TEST_F(EngineTest, PicturesAndMasks) {
  REQUIRE_TOOL("pdftoppm");
  QImage Red(20, 20, QImage::Format_RGB32);
  Red.fill(Qt::red);
  QImage Blue(20, 20, QImage::Format_RGB32);
  Blue.fill(Qt::blue);
  // Encodes a picture as PNG bytes in memory, the form in which both the blob field and the stored
  // picture take it.
  auto Png = [](const QImage &I) {
    QByteArray B;
    QBuffer Buf(&B);
    Buf.open(QIODevice::WriteOnly);
    I.save(&Buf, "PNG");
    return B;
  };
  TTable Rows(QStringLiteral("Resimler"), {{QStringLiteral("RESIM"), ftBlob}, {QStringLiteral("TUTAR"), ftFloat}});
  Rows.Add({Png(Blue), 1234.5});
  TReportBuilder B(QStringLiteral("RESIM"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 40);
  auto *Stored = B.Control<TQRImage>(Detail, QStringLiteral("Logo"), 10, 5, 20, 20);
  Stored->SetStretch(true);
  TDkrpValue Data;
  Data.Type = TDkrpType::Binary;
  // A stored picture begins with the length of its class name, then the name, then the picture's
  // own bytes. \x09 counts the 9 letters of TPngImage, so the prefix has 10 bytes in all; the
  // literal's length is given because it is binary data.
  Data.Bytes = QByteArray("\x09TPngImage", 10) + Png(Red);
  Stored->SetValue(QStringLiteral("Picture.Data"), Data);
  auto *Db = B.Control<TQRDBImage>(Detail, QStringLiteral("Foto"), 50, 5, 20, 20);
  Db->SetStretch(true);
  Db->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("RESIM"));
  Db->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("RESIM"));
  auto *Amount = B.DBText(Detail, QStringLiteral("Tutar"), QStringLiteral("RESIM"), QStringLiteral("TUTAR"), 100, 5);
  Amount->SetMask(QStringLiteral("#,##0.00"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("RESIM"), &Rows.T);
  const QString Pdf = Run.Pdf(B.Save(QStringLiteral("resim.dkrp")));
  const QImage Page(PdfPng(Pdf, 1, Testing::Home() + QStringLiteral("resim")));
  ASSERT_FALSE(Page.isNull());
  auto At = [&](double XMm, double YMm) { return Page.pixelColor(qRound(XMm / 25.4 * 300), qRound(YMm / 25.4 * 300)); };
  // Pictures go into the PDF compressed: a colour within a few steps.
  auto Near = [](const QColor &A, const QColor &B) {
    return qAbs(A.red() - B.red()) < 8 && qAbs(A.green() - B.green()) < 8 && qAbs(A.blue() - B.blue()) < 8;
  };
  // 10 mm margin plus the centre of the control. The stored picture spans 10 to 30 mm in the band,
  // so its centre is 20 across and 5 + 10 = 15 down. The field's picture spans 50 to 70, with the
  // centre at 60.
  EXPECT_TRUE(Near(At(10 + 20, 10 + 15), QColor(Qt::red))) << "the stored picture";
  EXPECT_TRUE(Near(At(10 + 60, 10 + 15), QColor(Qt::blue))) << "the picture of the field";
  EXPECT_TRUE(Near(At(10 + 40, 10 + 15), QColor(Qt::white))) << "between them";
  // The expected text is made by the same formatting function, so the test does not depend on
  // which separators the locale uses.
  EXPECT_TRUE(PdfPageText(Pdf, 1).contains(FormatFloat(QStringLiteral("#,##0.00"), 1234.5)));
}

// --- A dynamic sub-detail on a real hotel database: its query is reopened for every
// master record.

TEST_F(EngineTest, DynamicSubDetailFollowsTheMasterRecord) {
  REQUIRE_TOOL("pdftotext");
  // Opened before the run and owned here; the report component just gets a plain pointer to it
  // through SetAllDbConn.
  std::unique_ptr<TDkAdConnection> Con = Testing::OpenConnection(Testing::HotelDatabase());
  TDkGenelCmp Genel;
  TTable Guests(QStringLiteral("Misafirler"), {{QStringLiteral("ADI"), ftWideString}});
  Guests.Add({QStringLiteral("Ali")});
  // The apostrophe is the reason for this name: its value is put into a quoted SQL text, where a
  // single apostrophe would end the literal. The expected line "ek-O'Brien" shows that it reaches
  // the database as one character of the name.
  Guests.Add({QStringLiteral("O'Brien")});
  TReportBuilder B(QStringLiteral("REZ"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 7);
  B.DBText(Detail, QStringLiteral("Adi"), QStringLiteral("REZ"), QStringLiteral("ADI"), 10, 1);
  auto *Sub = new TQRSubDetail(B.Page);
  Sub->SetName(QStringLiteral("AltDetay"));
  Sub->Size()->SetHeight(7);
  Sub->Size()->SetWidth(190);
  Sub->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("REZ"));
  Sub->SetHintValue(QStringLiteral("DYNAMICDATASETDB"), QStringLiteral("1"));
  Sub->SetHintValue(QStringLiteral("DYNAMICDATASETNAME"), QStringLiteral("Ekstra"));
  // RDB$DATABASE is Firebird's table of exactly one row, so each master record brings one line of
  // the sub-detail. GETVALUE stands inside the quotes and is replaced by the master's current name
  // before the query is opened.
  Sub->SetHintValue(QStringLiteral("DYNAMICDATASETSQL"),
                    QStringLiteral("select cast('ek-GETVALUE(REZ.ADI)' as varchar(40)) as X from RDB$DATABASE"));
  // Bound to the query by the upper-case form of the name given in DYNAMICDATASETNAME. The test
  // puts no such set into Run.Sets; the run creates it.
  B.DBText(Sub, QStringLiteral("Ek"), QStringLiteral("EKSTRA"), QStringLiteral("X"), 20, 1);
  TRun Run;
  Run.R.DkGenel = &Genel;
  Run.R.SetAllDbConn({Con.get()}, {QStringLiteral("Otel")});
  Run.Sets.insert(QStringLiteral("REZ"), &Guests.T);
  const QString Text = PdfPageText(Run.Pdf(B.Save(QStringLiteral("dinamik.dkrp"))), 1);
  const QStringList Lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList Trimmed;
  for (const QString &L : Lines)
    if (!L.trimmed().isEmpty())
      Trimmed.append(L.trimmed());
  // The order is the point: after each guest comes the line of that guest. A query opened only
  // once would show ek-Ali twice.
  EXPECT_EQ(Trimmed, (QStringList{QStringLiteral("Ali"), QStringLiteral("ek-Ali"), QStringLiteral("O'Brien"),
                                  QStringLiteral("ek-O'Brien")}))
      << Text.toStdString();
  EXPECT_TRUE(Run.R.DynamicDatasetList.isEmpty()) << "cleared with the run form";
}

// --- The band road of the engine itself: columns, child bands, the summary, the page
// footer at the bottom, a vetoed band, a forced new page, and two pages in one file.

namespace {
// Gives the first text item with exactly this text, or null. The pointer refers into the page's
// list and must not be used after the report is gone. Fills and pictures are passed over.
const TDkPrepItem *FindText(const TDkPrepPage &APage, const QString &AText) {
  for (const TDkPrepItem &I : APage.Items)
    if (I.Kind == TDkPrepItem::ikText && I.Text == AText)
      return &I;
  return nullptr;
}
} // namespace

TEST_F(EngineTest, BandRoadOfTheEngine) {
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  for (int I = 1; I <= 50; ++I)
    Rows.Add({QStringLiteral("S%1").arg(I)});
  TReportBuilder B;
  // Two columns with 10 mm between them share the 190 mm of the page, so each is (190 - 10) / 2 =
  // 90 mm wide and the second begins 100 mm behind the left margin.
  B.Page->Page()->SetColumns(2);
  B.Page->Page()->SetColumnSpace(10);
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 20);
  B.Label(Title, QStringLiteral("Ust"), QStringLiteral("Baslik"), 0, 0);
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 10);
  auto *Ad = B.Control<TQRDBText>(Detail, QStringLiteral("Ad"), 0, 0, 30, 5);
  // Just the field name and no hints: the data set comes from DataSetOf below, which the test
  // answers itself.
  Ad->SetDataField(QStringLiteral("AD"));
  TQRBand *Child = B.Band(QStringLiteral("Cocuk"), QStringLiteral("rbChild"), 5);
  // A child band follows the band it names here. It has no data of its own, and when its parent is
  // vetoed it does not print either.
  Child->SetIdentProp(QStringLiteral("ParentBand"), QStringLiteral("Detay"));
  B.Label(Child, QStringLiteral("Alt"), QStringLiteral("cocuk"), 0, 0);
  TQRBand *Footer = B.Band(QStringLiteral("Alt"), QStringLiteral("rbPageFooter"), 10);
  auto *No = B.Control<TQRSysData>(Footer, QStringLiteral("No"), 0, 0, 30, 5);
  No->SetData(QStringLiteral("qrsPageNumber"));
  TQRBand *Summary = B.Band(QStringLiteral("Ozet"), QStringLiteral("rbSummary"), 10);
  B.Label(Summary, QStringLiteral("Son"), QStringLiteral("Toplam"), 0, 0);

  TDkBandEngine E(B.Page);
  E.DataSetOf = [&](TDkrpComponent *C) -> TDataSet * { return C == B.Page || C == Ad ? &Rows.T : nullptr; };
  int Vetoed = 0;
  // Asked before each band is placed, in the counting pass as well as in the printing pass. What
  // it decides must be the same in both, or the page count found first would not fit the pages
  // made; hence it goes by the record number alone.
  E.OnBandBeforePrint = [&](TQRBand *Band, bool &Print) {
    // Record 7's detail (and so its child) is vetoed; record 30 starts a page.
    if (Band == Detail && Rows.T.RecNo() == 7) {
      Print = false;
      ++Vetoed;
    }
    if (Band == Detail && Rows.T.RecNo() == 30)
      E.NewPage();
  };
  std::unique_ptr<TDkPreparedReport> P = E.Prepare();
  // A4 with 10 mm margins, less the footer: 247 mm under the title on page 1, 16 records of
  // 15 mm (detail and child) a column, two columns: records 1 to 29 (7 vetoed); 30 opens
  // page 2, which holds the rest.
  ASSERT_EQ(P->PageCount(), 2);
  EXPECT_EQ(E.PageCount(), P->PageCount()) << "the counting pass knew it";
  // The engine first runs all the bands to learn the number of pages and then runs them again to
  // make them, so record 7 is met twice.
  EXPECT_EQ(Vetoed, 2) << "once in each pass";
  const TDkPrepPage &P1 = P->Pages[0];
  ASSERT_NE(FindText(P1, QStringLiteral("Baslik")), nullptr);
  EXPECT_EQ(FindText(P->Pages[1], QStringLiteral("Baslik")), nullptr) << "the title only on page 1";
  EXPECT_EQ(FindText(P1, QStringLiteral("S7")), nullptr) << "vetoed";
  const TDkPrepItem *S1 = FindText(P1, QStringLiteral("S1"));
  ASSERT_NE(S1, nullptr);
  EXPECT_NEAR(S1->Rect.top(), 30, 0.01) << "under the 20 mm title";
  EXPECT_NEAR(S1->Rect.left(), 10, 0.01);
  // The second column starts at the column top (under the title), 10 + 90 + 10 mm in.
  double SecondTop = 1000;
  for (const TDkPrepItem &I : P1.Items)
    if (I.Kind == TDkPrepItem::ikText && qAbs(I.Rect.left() - 110) < 0.01)
      SecondTop = qMin(SecondTop, I.Rect.top());
  // Found by the left edge of 110 mm; the search starts from 1000, beyond any place on the page,
  // and keeps the smallest top. It equals that of S1, as both columns begin below the title.
  EXPECT_NEAR(SecondTop, 30, 0.01) << SecondTop;
  // The footer sits at the bottom of every page.
  for (int I = 0; I < P->PageCount(); ++I) {
    const TDkPrepItem *F = FindText(P->Pages[I], QString::number(I + 1));
    ASSERT_NE(F, nullptr) << "page " << I + 1;
    // The page is 297 mm high, less 10 mm margin and the footer's own 10 mm: 277. The last page is
    // not full, yet its footer stands at the same place.
    EXPECT_NEAR(F->Rect.top(), 297 - 10 - 10, 0.01);
  }
  // Record 30 opens a page; the summary follows the last record on the last page.
  int PageOf30 = -1;
  for (int I = 0; I < P->PageCount(); ++I)
    if (FindText(P->Pages[I], QStringLiteral("S30")))
      PageOf30 = I;
  // More than 0 and not just found: record 30 must have opened a later page, and the page before
  // it is looked at below.
  ASSERT_GT(PageOf30, 0);
  // 10 mm is the top margin itself, since the title does not come back on the second page.
  EXPECT_NEAR(FindText(P->Pages[PageOf30], QStringLiteral("S30"))->Rect.top(), 10, 0.01);
  EXPECT_EQ(FindText(P->Pages[PageOf30 - 1], QStringLiteral("S29")) != nullptr, true);
  EXPECT_NE(FindText(P->Pages.last(), QStringLiteral("Toplam")), nullptr);
  EXPECT_NE(FindText(P->Pages.last(), QStringLiteral("S50")), nullptr);
  int Children = 0;
  // From record 30 on, 21 records remain. Without a title a column has 267 mm, which is 17 records
  // of 15 mm, so the second page takes them in its two columns together with the summary. Over
  // both pages 50 - 1 = 49 children are counted.
  for (const TDkPrepPage &Pg : P->Pages)
    for (const TDkPrepItem &I : Pg.Items)
      Children += I.Text == QLatin1String("cocuk");
  EXPECT_EQ(Children, 49) << "a child band after every printed detail";
}

TEST_F(EngineTest, TwoPagesOfAFileMakeOneDocument) {
  REQUIRE_TOOL("pdfinfo");
  TComponent Root;
  QList<TDkrpComponent *> Pages;
  for (int N = 1; N <= 2; ++N) {
    // The report builder makes one page, so the two are set up by hand. Each is a top-level
    // component of the file with a name of its own, and the order in the list is the order in the
    // document.
    auto *P = new TQuickRep(&Root);
    P->SetName(QStringLiteral("Report%1").arg(N));
    auto *T = new TQRBand(P);
    T->SetName(QStringLiteral("Baslik%1").arg(N));
    T->SetBandType(QStringLiteral("rbTitle"));
    T->Size()->SetHeight(10);
    auto *L = new TQRLabel(T);
    L->SetName(QStringLiteral("L%1").arg(N));
    L->SetCaption(QStringLiteral("Sayfa%1").arg(N));
    L->Size()->SetWidth(50);
    L->Size()->SetHeight(6);
    Pages.append(P);
  }
  const QString File = Testing::Home() + QStringLiteral("iki.dkrp");
  // Neither page has a data set, so each prints its title once and the PDF has one page for each.
  SaveDkrpReport(File, Pages);
  TRun Run;
  const QString Pdf = Run.Pdf(File);
  ASSERT_EQ(PdfPages(Pdf), 2);
  EXPECT_TRUE(PdfPageText(Pdf, 1).contains(QStringLiteral("Sayfa1")));
  EXPECT_TRUE(PdfPageText(Pdf, 2).contains(QStringLiteral("Sayfa2")));
}

TEST_F(EngineTest, FontsComeFromTheControlOverItsParents) {
  TReportBuilder B;
  B.Page->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Serif"));
  B.Page->SetIntProp(QStringLiteral("Font.Size"), 9);
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  // The band adds just a style. Name and size are not stored with it and must still come from the
  // page.
  Title->SetSetProp(QStringLiteral("Font.Style"), {QStringLiteral("fsItalic")});
  B.Label(Title, QStringLiteral("Aynen"), QStringLiteral("aynen"), 0, 0);
  TQRLabel *Own = B.Label(Title, QStringLiteral("Kendi"), QStringLiteral("kendi"), 0, 10);
  // From here the label's own font counts, but it stores only height and colour. A negative height
  // is the letter height in pixels: 16 * 72 / 96 is 12 points.
  Own->SetBoolProp(QStringLiteral("ParentFont"), false);
  Own->SetIntProp(QStringLiteral("Font.Height"), -16);       // 12 points at 96 dpi
  Own->SetIntProp(QStringLiteral("Font.Color"), int(clRed));
  TDkBandEngine E(B.Page);
  std::unique_ptr<TDkPreparedReport> P = E.Prepare();
  const TDkPrepItem *Same = FindText(P->Pages[0], QStringLiteral("aynen"));
  const TDkPrepItem *Mine = FindText(P->Pages[0], QStringLiteral("kendi"));
  ASSERT_TRUE(Same && Mine);
  EXPECT_EQ(Same->FontName, QStringLiteral("DejaVu Serif"));
  // Nine points from the page, not the ten that the builder sets at first; the test replaced them
  // above.
  EXPECT_EQ(Same->FontSize, 9);
  EXPECT_EQ(Same->FontStyle, int(fsItalic)) << "the band's own style over the page's font";
  EXPECT_EQ(Mine->FontName, QStringLiteral("DejaVu Serif")) << "what the label does not store comes from above";
  EXPECT_EQ(Mine->FontSize, 12);
  EXPECT_EQ(Mine->Color, QColor(Qt::red));
}

// --- A page without bands prints its own controls once; data fields with negative tags
// show records by number.

TEST_F(EngineTest, PageWithoutBandsPrintsOnce) {
  REQUIRE_TOOL("pdftotext");
  TTable Rooms(QStringLiteral("Odalar"), {{QStringLiteral("NO"), ftWideString}});
  for (const char *N : {"101", "102", "103"})
    Rooms.Add({QString::fromLatin1(N)});
  TReportBuilder B;
  // The parent is the page itself and no band, so the position counts from the page's margins.
  B.Label(B.Page, QStringLiteral("Baslik"), QStringLiteral("Oda Etiketi"), 20, 20);
  // The tags -1, -2 and -3 name the records 1 to 3. The fields stand at 50, 80 and 110 mm, so on
  // the line read from left to right the rooms come in the order 101, 102, 103.
  for (int I = 1; I <= 3; ++I)
    B.DBText(B.Page, QStringLiteral("Oda%1").arg(I), QStringLiteral("ODA"), QStringLiteral("NO"), 20 + I * 30, 40)
        ->SetTag(-I);
  TRun Run;
  Run.Sets.insert(QStringLiteral("ODA"), &Rooms.T);
  const QString Pdf = Run.Pdf(B.Save(QStringLiteral("etiket.dkrp")));
  ASSERT_EQ(PdfPages(Pdf), 1);
  const QString Text = PdfPageText(Pdf, 1);
  EXPECT_TRUE(Text.contains(QStringLiteral("Oda Etiketi")));
  EXPECT_TRUE(Text.contains(QRegularExpression(QStringLiteral("101\\s+102\\s+103")))) << Text.toStdString();
}

TEST_F(EngineTest, QrEkItemsOfTheFont) {
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}, {QStringLiteral("QR_EK"), ftWideString}});
  // Two style items add up to italic and underlined instead of the later replacing the earlier.
  // COLOR=255 is the number of clRed, as the lowest byte of such a colour is the red part.
  Rows.Add({QStringLiteral("Bir"), QStringLiteral("FONT.SIZE=14|FONT.COLOR=clRed|FONT.STYLE=ITALIC|FONT.STYLE=UNDERLINE|COLOR=255|")});
  Rows.Add({QStringLiteral("Iki"), QStringLiteral("FONT.STYLE=BOLD|")});
  TReportBuilder B(QStringLiteral("SATIR"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 10);
  B.DBText(Detail, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 100, 1);
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  // Written as a prepared report and read back, because there the size, colour and style of each
  // text can be compared directly, without judging pixels.
  const QString Qrp = Testing::Home() + QStringLiteral("ek.qrp");
  Run.R.ExportReport(B.Save(QStringLiteral("ek.dkrp")), Qrp, QStringLiteral("QRP"));
  TDkPreparedReport P;
  ASSERT_EQ(P.LoadQrp(Qrp), QString());
  const TDkPrepItem *One = FindText(P.Pages[0], QStringLiteral("Bir"));
  const TDkPrepItem *Two = FindText(P.Pages[0], QStringLiteral("Iki"));
  ASSERT_TRUE(One && Two);
  EXPECT_EQ(One->FontSize, 14);
  EXPECT_EQ(One->Color, QColor(Qt::red));
  EXPECT_EQ(One->FontStyle, int(fsItalic | fsUnderline));
  EXPECT_EQ(Two->FontStyle, int(fsBold)) << "the band's style is cleared first";
  bool RedBand = false;
  // Looks for a red fill as high as the band, 10 mm, so a coloured background behind the text
  // alone would not count.
  for (const TDkPrepItem &I : P.Pages[0].Items)
    RedBand |= I.Kind == TDkPrepItem::ikFill && I.Color == QColor(Qt::red) && qAbs(I.Rect.height() - 10) < 0.01;
  EXPECT_TRUE(RedBand) << "COLOR= takes a number too";
}

// --- Pictures of the file database: a file pattern with "%ad" and a record key from
// GETVALUE, both re-read for every record.

TEST_F(EngineTest, PicturesOfTheFileDatabase) {
  REQUIRE_TOOL("pdftoppm");
  auto Png = [](Qt::GlobalColor AColor) {
    QImage I(20, 20, QImage::Format_RGB32);
    I.fill(AColor);
    QByteArray B;
    QBuffer Buf(&B);
    Buf.open(QIODevice::WriteOnly);
    I.save(&Buf, "PNG");
    return B;
  };
  const QString Path = Testing::FileDatabase();
  {
    // A connection of its own for filling the table, closed at the end of the block before the one
    // that the report uses is opened.
    auto C = Testing::OpenConnection(Path);
    // The picture is stored compressed with zlib, in the form in which the file store keeps its
    // contents. BAGKODU is the key that the logo's pattern must match and BLKODU the number by
    // which the photo is found.
    C->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (1, 'LOGO_Ali', 'logo.png', ?)",
               {Zlib(Png(Qt::red))});
    C->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (2, 'LOGO_Veli', 'logo.png', ?)",
               {Zlib(Png(Qt::green))});
    C->ExecSQL("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (7, 'X', 'foto.png', ?)",
               {Zlib(Png(Qt::blue))});
  }
  auto Source = Testing::OpenConnection(Path);
  TDkGenelCmp Genel;
  TDkDBResDosya Dosya;
  Dosya.Open(Source.get(), &Genel, Path, true);

  TTable Guests(QStringLiteral("Misafirler"), {{QStringLiteral("ADI"), ftWideString}, {QStringLiteral("KOD"), ftInteger}});
  Guests.Add({QStringLiteral("Ali"), 7});
  // Veli has key 0, for which no record exists, so the photo that Ali's record had loaded must not
  // stay in the control.
  Guests.Add({QStringLiteral("Veli"), 0});
  TReportBuilder B(QStringLiteral("MIS"));
  TQRBand *Detail = B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 30);
  auto *Logo = B.Control<TQRImage>(Detail, QStringLiteral("Logo"), 10, 5, 20, 20);
  Logo->SetStretch(true);
  // "%ad" is replaced by the value of the field named in the hints below: LOGO_%ad becomes
  // LOGO_Ali for the first record and LOGO_Veli for the second.
  Logo->SetHintValue(QStringLiteral("DATAPREFIX"), QStringLiteral("LOGO_%ad"));
  Logo->SetHintValue(QStringLiteral("DATADBDOSYA"), QStringLiteral("1"));
  Logo->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("MIS"));
  Logo->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("ADI"));
  auto *Foto = B.Control<TQRImage>(Detail, QStringLiteral("Foto"), 50, 5, 20, 20);
  Foto->SetStretch(true);
  // For the first record this becomes BLKODU=7 and for the second BLKODU=0. The data set is named
  // inside the text, so this control needs no DATASET hint.
  Foto->SetHintValue(QStringLiteral("DATAPREFIX"), QStringLiteral("BLKODU=GETVALUE(MIS.KOD)"));
  Foto->SetHintValue(QStringLiteral("DATADBDOSYA"), QStringLiteral("1"));
  TRun Run;
  Run.R.DkGenel = &Genel;
  Run.R.SetAllDbDosya({&Dosya}, {QStringLiteral("Dosya")});
  Run.Sets.insert(QStringLiteral("MIS"), &Guests.T);
  const QString Pdf = Run.Pdf(B.Save(QStringLiteral("dosya.dkrp")));
  const QImage Page(PdfPng(Pdf, 1, Testing::Home() + QStringLiteral("dosya")));
  ASSERT_FALSE(Page.isNull());
  auto At = [&](double XMm, double YMm) { return Page.pixelColor(qRound(XMm / 25.4 * 300), qRound(YMm / 25.4 * 300)); };
  auto Near = [](const QColor &A, const QColor &C) {
    return qAbs(A.red() - C.red()) < 8 && qAbs(A.green() - C.green()) < 8 && qAbs(A.blue() - C.blue()) < 8;
  };
  // Record 1 (top 10 mm): Ali's logo and picture 7; record 2 (top 40 mm): Veli's logo, no picture.
  EXPECT_TRUE(Near(At(20, 25), QColor(Qt::red)));
  EXPECT_TRUE(Near(At(60, 25), QColor(Qt::blue)));
  EXPECT_TRUE(Near(At(20, 55), QColor(Qt::green)));
  EXPECT_TRUE(Near(At(60, 55), QColor(Qt::white))) << "key 0 loads nothing";
}

// --- Text (dot-matrix) reports.

namespace {

// A text page of AWidth characters by ALength lines over the data set key.
struct TTextBuilder {
  TComponent Root;
  TZReport *Page = nullptr;
  TTextBuilder(int AWidth, int ALength, const QString &ADataSetKey = QString()) {
    // Text pages measure in character cells: the width in columns, the height in lines, and the
    // same for the places of the labels. The page is owned by Root, as in the band builder.
    Page = new TZReport(&Root);
    Page->SetName(QStringLiteral("ZReport1"));
    Page->SetPageWidth(AWidth);
    Page->SetPageHeight(ALength);
    if (!ADataSetKey.isEmpty())
      Page->SetHintValue(QStringLiteral("DATASET"), ADataSetKey);
  }
  TZRBand *Band(const QString &AName, const QString &AType, int AHeight) {
    auto *B = new TZRBand(Page);
    B->SetName(AName);
    B->SetBandType(AType);
    B->SetHeight(AHeight);
    return B;
  }
  // Makes a plain label unless another class is named, such as a total or a system value. Left and
  // Top count from 0, so a label at Left 10 begins in the eleventh column.
  template <class T = TZRLabel> T *Label(TZRBand *ABand, const QString &AName, int ALeft, int ATop, int AWidth = 20) {
    auto *L = new T(ABand);
    L->SetName(AName);
    L->SetLeft(ALeft);
    L->SetTop(ATop);
    L->SetWidth(AWidth);
    return L;
  }
  TZRLabel *Field(TZRBand *ABand, const QString &AName, const QString &AKey, const QString &AField, int ALeft) {
    // Bound through the two hints alone and placed on the first line of its band.
    auto *L = Label(ABand, AName, ALeft, 0);
    L->SetHintValue(QStringLiteral("DATASET"), AKey);
    L->SetHintValue(QStringLiteral("DATAFIELD"), AField);
    return L;
  }
  QString Save(const QString &AName) {
    const QString F = Testing::Home() + AName;
    SaveDkrpReport(F, {Page});
    return F;
  }
};

// A file that cannot be opened gives empty bytes, the same as an empty file, so tests check for
// content before they judge it.
QByteArray ReadAll(const QString &AFile) {
  QFile F(AFile);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A report of ARecords lines "Kayit<n>" under a 2-line column header on pages of ALength.
QString TextListFixture(TTable &ARows, int AWidth, int ALength, int ARecords, const QString &AName) {
  // Fills the caller's table, which must then be offered under the key SATIR. The header takes 2
  // lines and a record 1, so a page holds ALength - 2 records: 8 on a page of 10 lines.
  for (int I = 1; I <= ARecords; ++I)
    ARows.Add({QStringLiteral("Kayit%1").arg(I)});
  TTextBuilder B(AWidth, ALength, QStringLiteral("SATIR"));
  TZRBand *H = B.Band(QStringLiteral("Baslik"), QStringLiteral("zbtColumnHeader"), 2);
  B.Label(H, QStringLiteral("LBaslik"), 0, 0)->SetCaption(QStringLiteral("Liste"));
  TZRBand *D = B.Band(QStringLiteral("Detay"), QStringLiteral("zbtDetail"), 1);
  // Column 2 puts two blanks before each name; the tests search for "  Kayit8" with them.
  B.Field(D, QStringLiteral("Ad"), QStringLiteral("SATIR"), QStringLiteral("AD"), 2);
  return B.Save(AName);
}

} // namespace

TEST_F(EngineTest, TextPagePrintsRawWithTheControlStrings) {
  REQUIRE_TOOL("cupsd");
  REQUIRE_TOOL("lpadmin");
  TTestCups Cups;
  ASSERT_TRUE(Cups.Error.isEmpty()) << Cups.Error.toStdString();
  SetDkRaporPrinters({QStringLiteral("Baska"), Cups.Queue}, 0);
  struct TReset {
    ~TReset() { ResetDkRaporPrinters(); }
  } Reset;
  // 160 columns lie above the 150 from which narrow print is switched on, 80 below. The same
  // report is printed both ways.
  for (const int Width : {160, 80}) {
    SCOPED_TRACE(Width);
    TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
    const QString File = TextListFixture(Rows, Width, 12, 3, QStringLiteral("metin.dkrp"));
    TRun Run;
    Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
    Run.R.OnGetPrinterIndex = [](TObject *, int &I) { I = 1; };
    int After = 0;
    Run.R.OnAfterReportPrint = [&](TObject *, TComponent *) { ++After; };
    // The output of the round before must go, as the backend appends and Idle waits for the file
    // to appear.
    QFile::remove(Cups.Output);
    Run.R.Print(File);
    ASSERT_TRUE(Cups.Idle()) << "the job did not reach the queue's file";
    const QByteArray Out = ReadAll(Cups.Output);
    // ESC @ resets the printer and ESC C n sets the page length, here to the report's 12 lines.
    // The letter C is added separately: written right behind \x1b it would be read as a further
    // hexadecimal digit.
    const QByteArray Start = QByteArray("\x1b@\x1b", 3) + 'C' + char(12);
    EXPECT_TRUE(Out.startsWith(Start)) << Out.left(8).toHex().toStdString();
    // Character 15 switches narrow print on and must follow the page length directly. \x12
    // switches it off again before the final form feed, so that the next job does not start in
    // narrow print.
    EXPECT_EQ(Out.mid(Start.size(), 1) == QByteArray(1, char(15)), Width > 150);
    EXPECT_EQ(Out.contains(char(15)), Width > 150);
    EXPECT_TRUE(Out.endsWith(Width > 150 ? QByteArray("\x12\f") : QByteArray("\f")))
        << Out.right(4).toHex().toStdString();
    // Lines end in CR LF, and the two blanks are the label's left position. Three records and two
    // header lines fit on the 12 lines, hence the single page counted below.
    EXPECT_TRUE(Out.contains("\r\n  Kayit3"));
    EXPECT_EQ(Run.R.FPrinterPageCount, 1);
    EXPECT_EQ(After, 1);
  }
}

TEST_F(EngineTest, TextExportHasTheHeaderLinesAndTheLinesOfThePages) {
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  // 10 lines a page, 2 of them the column header: 8 records a page, 20 records on 3 pages.
  const QString File = TextListFixture(Rows, 80, 10, 20, QStringLiteral("metin.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  const QString Out = Testing::Home() + QStringLiteral("metin.txt");
  Run.R.ExportReport(File, Out, QStringLiteral("TXT"));
  const QByteArray Txt = ReadAll(Out);
  ASSERT_FALSE(Txt.isEmpty());
  // Three lines before the text tell width, height and number of pages, so a reader can cut the
  // text back into its pages.
  EXPECT_TRUE(Txt.startsWith("***WIDTH=80\r\n***HEIGHT=10\r\n***PAGECOUNT=3\r\n")) << Txt.left(60).toStdString();
  // The export is meant for reading, so the printer's control sequences must be gone, the escape
  // character included.
  EXPECT_FALSE(Txt.contains("\x1bG") || Txt.contains("\x1bH") || Txt.contains("\\=") || Txt.contains('\x1b'));
  const QList<QByteArray> Lines = Txt.split('\n');
  for (const QByteArray &L : Lines)
    EXPECT_NE(QByteArray(L).replace('\r', ""), QByteArray("\f")) << "a form-feed-only line";
  EXPECT_FALSE(Txt.endsWith('\n'));
  // The pages one after the other: the header on each, the records in order.
  EXPECT_EQ(Txt.count("Liste"), 3);
  // Record 8 is the last of page 1 and record 9 the first of page 2, so this pair checks the order
  // across the break.
  EXPECT_LT(Txt.indexOf("  Kayit8\r\n"), Txt.indexOf("  Kayit9\r\n"));
  EXPECT_TRUE(Txt.contains("  Kayit20"));
  // 3 header lines, 2 pages of 10 lines, the last page up to its last record.
  EXPECT_EQ(Lines.size(), 3 + 2 * 10 + 2 + 4);
  EXPECT_EQ(Lines[3 + 10].trimmed(), QByteArray("Liste")) << "page 2 begins after 10 lines";
}

TEST_F(EngineTest, TextLabelsFoldPrintOptionsAndTotals) {
  TTable Rows(QStringLiteral("Tutarlar"), {{QStringLiteral("AD"), ftWideString}, {QStringLiteral("TUTAR"), ftFloat}});
  Rows.Add({QStringLiteral("bir"), 10.0});
  Rows.Add({QStringLiteral("iki"), 20.0});
  Rows.Add({QStringLiteral("üç"), 30.5});
  // At least one decimal and a second one when needed. The values print as 10,0 and 30,5 with the
  // decimal comma, and the sum below takes the same form.
  Rows.T.FieldByName(QStringLiteral("TUTAR"))->DisplayFormat = QStringLiteral("0.0#");
  TTextBuilder B(80, 20, QStringLiteral("T"));
  TZRBand *D = B.Band(QStringLiteral("Detay"), QStringLiteral("zbtDetail"), 1);
  B.Field(D, QStringLiteral("Ad"), QStringLiteral("T"), QStringLiteral("AD"), 0);
  B.Field(D, QStringLiteral("Tutar"), QStringLiteral("T"), QStringLiteral("TUTAR"), 10);
  auto *Once = B.Label(D, QStringLiteral("Ilk"), 30, 0);
  Once->SetCaption(QStringLiteral("Çağrı Şükrü"));
  // In this detail band option 1 prints the label beside the first record only; the lines of the
  // second and third record end after the amount.
  Once->SetHintValue(QStringLiteral("PRINTOPTION"), QStringLiteral("1"));
  TZRBand *S = B.Band(QStringLiteral("Toplam"), QStringLiteral("zbtSummary"), 1);
  // Adds up the field over the details printed so far: 10 + 20 + 30.5 is 60.5 at the summary.
  auto *Sum = B.Label<TZRTotalLabel>(S, QStringLiteral("Top"), 10, 0);
  Sum->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("T"));
  Sum->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("TUTAR"));
  const QString File = B.Save(QStringLiteral("toplam.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("T"), &Rows.T);
  const QString Out = Testing::Home() + QStringLiteral("toplam.txt");
  Run.R.ExportReport(File, Out, QStringLiteral("TXT"));
  const QList<QByteArray> Lines = ReadAll(Out).split('\n');
  ASSERT_GE(Lines.size(), 7);
  // Name at column 0, amount at 10 and label at 30. The Turkish letters come out as their plain
  // Latin ones, Ç as C and ş as s, with each staying one character wide so the columns hold. The
  // first three lines of the file are its heading, so the text starts at index 3.
  EXPECT_EQ(Lines[3].trimmed(), QByteArray("bir       10,0                Cagri Sukru"));
  EXPECT_EQ(Lines[4].trimmed(), QByteArray("iki       20,0"));
  EXPECT_EQ(Lines[5].trimmed(), QByteArray("uc        30,5"));
  EXPECT_EQ(Lines[6].trimmed(), QByteArray("60,5"));
}

TEST_F(EngineTest, TextSubDetailsAndThePageFooter) {
  TTable Master(QStringLiteral("Ana"), {{QStringLiteral("AD"), ftWideString}});
  for (const char *N : {"M1", "M2", "M3"})
    Master.Add({QString::fromLatin1(N)});
  TTable Sub(QStringLiteral("Alt"), {{QStringLiteral("AD"), ftWideString}});
  Sub.Add({QStringLiteral("S1")});
  Sub.Add({QStringLiteral("S2")});
  // 8 lines a page, the last one the footer with the page number.
  TTextBuilder B(40, 8, QStringLiteral("ANA"));
  TZRBand *D = B.Band(QStringLiteral("Detay"), QStringLiteral("zbtDetail"), 1);
  B.Field(D, QStringLiteral("Ad"), QStringLiteral("ANA"), QStringLiteral("AD"), 0);
  auto *S = new TZRSubDetail(B.Page);
  S->SetName(QStringLiteral("AltDetay"));
  S->SetHeight(1);
  // The sub-detail runs over its own set from the start for each master record, so S1 and S2 come
  // back under M1, M2 and M3.
  S->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("ALT"));
  B.Field(S, QStringLiteral("AltAd"), QStringLiteral("ALT"), QStringLiteral("AD"), 2);
  TZRBand *F = B.Band(QStringLiteral("Alt"), QStringLiteral("zbtPageFooter"), 1);
  B.Label<TZRSystemLabel>(F, QStringLiteral("No"), 30, 0, 5)->SetDataKind(QStringLiteral("zsdPageNumber"));
  const QString File = B.Save(QStringLiteral("alt.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("ANA"), &Master.T);
  Run.Sets.insert(QStringLiteral("ALT"), &Sub.T);
  const QString Out = Testing::Home() + QStringLiteral("alt.txt");
  Run.R.ExportReport(File, Out, QStringLiteral("TXT"));
  QList<QByteArray> Lines = ReadAll(Out).split('\n');
  for (QByteArray &L : Lines)
    L = L.trimmed();
  EXPECT_EQ(Lines.mid(3), (QList<QByteArray>{"M1", "S1", "S2", "M2", "S1", "S2", "M3", "1",
                                             "S1", "S2", "", "", "", "", "", "2"}));
}

TEST_F(EngineTest, TextFieldMasksOfTimesAndTheHintsMask) {
  TTable Rows(QStringLiteral("Saatler"), {{QStringLiteral("GIRISSAAT"), ftDateTime}, {QStringLiteral("TARIH"), ftDateTime}});
  Rows.Add({QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15)), QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15))});
  // Both fields get the same mask of hours and minutes ("nn" stands for minutes), so the
  // difference in the output can come only from the field's name.
  for (TField *F : Rows.T.Fields())
    F->DisplayFormat = QStringLiteral("hh:nn");
  TTextBuilder B(80, 5, QStringLiteral("T"));
  TZRBand *D = B.Band(QStringLiteral("Detay"), QStringLiteral("zbtDetail"), 1);
  // A time field (SAAT/ZAMAN in its name) shown as a time: "hh:mm:ss"; another field keeps
  // its own mask; DISPLAYFORMAT wins over both.
  B.Field(D, QStringLiteral("Saat"), QStringLiteral("T"), QStringLiteral("GIRISSAAT"), 0);
  B.Field(D, QStringLiteral("Tarih"), QStringLiteral("T"), QStringLiteral("TARIH"), 10);
  B.Field(D, QStringLiteral("Gun"), QStringLiteral("T"), QStringLiteral("GIRISSAAT"), 20)
      ->SetHintValue(QStringLiteral("DISPLAYFORMAT"), QStringLiteral("dd.mm.yyyy"));
  const QString File = B.Save(QStringLiteral("saat.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("T"), &Rows.T);
  const QString Out = Testing::Home() + QStringLiteral("saat.txt");
  Run.R.ExportReport(File, Out, QStringLiteral("TXT"));
  const QList<QByteArray> Lines = ReadAll(Out).split('\n');
  ASSERT_GE(Lines.size(), 4);
  // Each text begins at its label's column, 0, 10 and 20. The eight characters of 12:30:15 are
  // followed by two blanks and the five of 12:30 by five.
  EXPECT_EQ(Lines[3], QByteArray("12:30:15  12:30     06.05.2024"));
}

TEST_F(EngineTest, DetailCountOfTheTextPage) {
  TTextBuilder B(80, 66);
  B.Band(QStringLiteral("Baslik"), QStringLiteral("zbtColumnHeader"), 6);
  B.Band(QStringLiteral("Detay"), QStringLiteral("zbtDetail"), 1);
  const QString Text = B.Save(QStringLiteral("sayi.dkrp"));
  TTextBuilder NoHeader(80, 40);
  const QString Plain = NoHeader.Save(QStringLiteral("duz.dkrp"));
  TReportBuilder Band;
  const QString BandFile = Band.Save(QStringLiteral("bant.dkrp"));
  // No handlers and no data sets are needed: the answers are read from the report file alone.
  TDkRapor R;
  // The lines left for details: 66 less the 6 of the column header. Without a header all 40 lines
  // count, and a band report, which has no lines, gives 0.
  EXPECT_EQ(R.GetDetailCount(Text), 60);
  EXPECT_TRUE(R.GetHasDetailHeader(Text));
  EXPECT_EQ(R.GetDetailCount(Plain), 40);
  EXPECT_FALSE(R.GetHasDetailHeader(Plain));
  EXPECT_EQ(R.GetDetailCount(BandFile), 0);
  EXPECT_FALSE(R.GetHasDetailHeader(BandFile));
}

TEST_F(EngineTest, TextReportsRefuseMailAndPdfAndPreviewByKeyboard) {
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  const QString File = TextListFixture(Rows, 80, 10, 12, QStringLiteral("metin.dkrp"));
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  for (const auto &[Process, Expected] :
       {std::pair{QStringLiteral("EMail"), QStringLiteral("Dot Matrix raporlar için email gönderilemez")},
        std::pair{QStringLiteral("PDF"), QStringLiteral("Dot Matrix raporlar için pdf dosyası oluşturulamaz.")}}) {
    QString Text;
    Testing::WhenModal<TForm>([&](TForm *F) {
      Text = MessageText(F);
      QTest::keyClick(F, Qt::Key_Return);
    });
    // Both calls come back after their message is closed; nothing is prepared or previewed before
    // the refusal.
    if (Process == QLatin1String("EMail"))
      Run.R.EMail(File);
    else
      Run.R.Pdf(File);
    EXPECT_TRUE(Text.contains(Expected)) << Text.toStdString();
  }

  QStringList Labels, Texts;
  QString Shot;
  // A text report opens a preview window of its own class, so the handler waits for that one.
  Testing::WhenModal<TDkTextPreviewF>([&](TDkTextPreviewF *F) {
    F->resize(900, 700);
    Testing::Settle();
    Labels.append(F->LblPage->text());
    Texts.append(F->PageText->toPlainText());
    Shot = Testing::SaveScreenshot(F->grab(), QStringLiteral("metin_onizleme.png"));
    Testing::ActivateWindow(F);
    // The key goes to whatever holds the focus, or to the form when nothing does. It must turn the
    // page even though the text field is the largest thing in the window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : F, Qt::Key_PageDown);
    Labels.append(F->LblPage->text());
    Texts.append(F->PageText->toPlainText());
    QTest::mouseClick(F->BtnFirst, Qt::LeftButton);
    Labels.append(F->LblPage->text());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : F, Qt::Key_Escape);
  });
  Run.R.Preview(File);
  EXPECT_EQ(Labels, (QStringList{QStringLiteral("1 / 2"), QStringLiteral("2 / 2"), QStringLiteral("1 / 2")}));
  ASSERT_EQ(Texts.size(), 2);
  // Twelve records at 8 a page: the break lies between 8 and 9, and the last record is on page 2.
  EXPECT_TRUE(Texts[0].contains(QStringLiteral("Kayit8")) && !Texts[0].contains(QStringLiteral("Kayit9")));
  EXPECT_TRUE(Texts[1].contains(QStringLiteral("Kayit12")));
  EXPECT_FALSE(Shot.isEmpty());
}

// --- The label printer.

TEST_F(EngineTest, LabelTemplatesFillBlocksByRecordAndCopy) {
  REQUIRE_TOOL("cupsd");
  REQUIRE_TOOL("lpadmin");
  TTestCups Cups;
  ASSERT_TRUE(Cups.Error.isEmpty()) << Cups.Error.toStdString();
  SetDkRaporPrinters({Cups.Queue}, 0);
  struct TReset {
    ~TReset() { ResetDkRaporPrinters(); }
  } Reset;
  QStringList Messages;
  TDkGenelCmp G;
  // Takes the program's messages before a box is shown. Setting AAccept tells that the message has
  // been dealt with, so the run goes on without waiting for a key.
  G.OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
    Messages.append(AText);
    AAccept = true;
  };
  TTable Labels(QStringLiteral("Etiketler"), {{QStringLiteral("ADI"), ftWideString}, {QStringLiteral("ADET"), ftInteger}});
  TTable Rez(QStringLiteral("Rez"), {{QStringLiteral("ODA"), ftWideString}});
  Rez.Add({QStringLiteral("101")});
  Rez.Add({QStringLiteral("102")});
  // Leaves the second set on room 102. A block that names REZ.ODA must show this record and not
  // move through the set along with the labels.
  Rez.T.Last();
  TRun Run;
  Run.R.DkGenel = &G;
  Run.Sets.insert(QStringLiteral("ETIKET"), &Labels.T);
  Run.Sets.insert(QStringLiteral("REZ"), &Rez.T);
  const QString Prn = Testing::Home() + QStringLiteral("etiket.prn");
  const QString Slot = Testing::Home() + QStringLiteral("etiket.txt");
  // The slot names the label data set and the copies of the template.
  auto Print = [&](const QByteArray &ATemplate, const QString &ACopies, const QString &ATable = QStringLiteral("ETIKET")) {
    QFile T(Prn);
    EXPECT_TRUE(T.open(QIODevice::WriteOnly));
    T.write(ATemplate);
    T.close();
    const QString Key = DkRaporKey(Prn);
    QFile S(Slot);
    EXPECT_TRUE(S.open(QIODevice::WriteOnly));
    // The slot file begins with the template's path and title. Below it the settings follow, each
    // under a name that ends in the template's key: the label data set and where the number of
    // copies comes from.
    S.write((Prn + QStringLiteral("|Etiket\r\n[*]DATA_TABLE_") + Key + QLatin1Char('=') + ATable +
             QStringLiteral("\r\n[*]DATA_FIELD_") + Key + QLatin1Char('=') + ACopies + QStringLiteral("\r\n"))
                .toUtf8());
    S.close();
    QFile::remove(Cups.Output);
    // This call has to come before Print: it reads the slot, from which the run knows the data set
    // and the copies of this template.
    EXPECT_EQ(Run.R.DefRaporBul(Slot, Prn, false), Prn);
    Run.R.Print(Prn);
    // After a refusal no job is sent, and Idle would wait its full 20 seconds for a file that does
    // not come.
    if (!Messages.isEmpty())
      return QByteArray();
    EXPECT_TRUE(Cups.Idle()) << "the job did not reach the queue's file";
    return ReadAll(Cups.Output);
  };
  auto Records = [&](const QList<QPair<QString, int>> &ARows) {
    // Empties the table record by record and keeps the same object, which Run.Sets still points
    // to.
    while (Labels.T.RecordCount() > 0) {
      Labels.T.First();
      Labels.T.Delete();
    }
    for (const auto &R : ARows)
      Labels.Add({R.first, R.second});
  };

  // Two blocks a page, three records: two fillings in order, the fourth block unfilled;
  // the other data set's current record, values without line breaks and folded.
  Records({{QStringLiteral("Çağrı"), 1}, {QStringLiteral("Şü\r\nkrü"), 1}, {QStringLiteral("Ali"), 1}});
  QByteArray Out = Print("<[ADI]/[REZ.ODA]><[ADI]>\n", QString());
  // The template's blocks are filled one after the other from the records, and when they run out
  // the template is begun again. With no record left the block [ADI] stays as it was written. The
  // line break inside "Şü krü" is dropped, so it cannot split a printer command.
  EXPECT_EQ(Out, QByteArray("<Cagri/102><Sukru>\n<Ali/102><[ADI]>\n"));
  EXPECT_EQ(ReadAll(G.TempDizini() + QStringLiteral("temp.prn")), Out);

  // Copies: a field of the data set (3, 0, 1), a number, nothing.
  Records({{QStringLiteral("A"), 3}, {QStringLiteral("B"), 0}, {QStringLiteral("C"), 1}});
  // The field gives the copies per record: A three times, B with 0 not at all, C once. A plain
  // number, as in the next line, holds for all records, and without a setting each is printed
  // once.
  EXPECT_EQ(Print("<[ADI]>", QStringLiteral("ADET")), QByteArray("<A><A><A><C>"));
  EXPECT_EQ(Print("<[ADI]>", QStringLiteral("2")), QByteArray("<A><A><B><B><C><C>"));
  EXPECT_EQ(Print("<[ADI]>", QString()), QByteArray("<A><B><C>"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();

  // The three refusals.
  Print("<[ADI]>", QString(), QStringLiteral("YOK"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Etiket basımına uygun veri tablosu seçilmemiş.")});
  Messages.clear();
  QFile::remove(Prn);
  // Printed directly and not through the helper, which would write the template again before
  // printing.
  Run.R.Print(Prn);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("PRN dosyası bulunamadı.")});
  Messages.clear();
  // An empty list with index -1 stands for a workstation without a chosen printer. The data set is
  // right this time, so that the printer is the one thing missing.
  SetDkRaporPrinters({}, -1);
  Print("<[ADI]>", QString());
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Lütfen barkod yazıcısını belirtiniz")});
}

// --- Mailing a report.

TEST_F(EngineTest, MailWritesTheUnsentMessageOrAsksTheMailProgram) {
  REQUIRE_TOOL("python3");
  REQUIRE_TOOL("pdfinfo");
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 10);
  B.Label(Title, QStringLiteral("L"), QStringLiteral("Posta"), 10, 1);
  const QString File = B.Save(QStringLiteral("posta.dkrp"));
  TDkGenelCmp G;
  QStringList Messages;
  G.OnMessageHook = [&](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
    Messages.append(AText);
    AAccept = true;
  };
  QList<TShellStart> Starts;
  // What the replaced launcher returns as the result of the started program; 0 means success. The
  // launcher refers to the variable, so the test can change it between the mails.
  int Answer = 0;
  // From here no real program is started: each start is noted in the list and answered with the
  // value above.
  SetShellLauncher([&](const TShellStart &S) {
    Starts.append(S);
    return Answer;
  });
  // The launcher is set for the whole program and refers to variables of this test, so it has to
  // be taken out again on every way out.
  struct TReset {
    ~TReset() { SetShellLauncher(nullptr); }
  } Reset;
  TRun Run;
  Run.R.DkGenel = &G;
  Run.R.OnGetMailAdress = [](TObject *, QString &A) { A = QStringLiteral("a@x.com; b@y.com"); };
  const QString SendMail = ProgramFolder() + QStringLiteral("Temp/SendMail");
  // The user answers the address form: the options by mouse, then Tamam or Vazgeç.
  auto Mail = [&](bool AOutlook, bool AAlternatif, const QString &AAddress = QString(), int AKey = Qt::Key_Return) {
    Testing::WhenModal<TMailSorF>([&](TMailSorF *F) {
      // A null address leaves what the form already shows, the address from the owner's handler.
      // An empty but non-null one clears the field, which is how the test with no address is made.
      if (!AAddress.isNull()) {
        F->Edit1->selectAll();
        QTest::keyClick(F->Edit1, Qt::Key_Delete);
        QTest::keyClicks(F->Edit1, AAddress);
      }
      if (AOutlook)
        QTest::mouseClick(F->ChkOutlook, Qt::LeftButton, {}, QPoint(5, F->ChkOutlook->height() / 2));
      if (AAlternatif)
        QTest::mouseClick(F->ChkAlternatif, Qt::LeftButton, {}, QPoint(5, F->ChkAlternatif->height() / 2));
      QTest::keyClick(F->Edit1, Qt::Key(AKey));
    });
    Run.R.EMail(File);
  };

  // Cancelled, or no address: nothing written, nothing started.
  Mail(false, false, QString(), Qt::Key_Escape);
  // QStringLiteral("") is empty but not null, so here the field really is cleared before Return is
  // pressed.
  Mail(false, false, QStringLiteral(""));
  EXPECT_FALSE(QDir(SendMail).exists());
  EXPECT_TRUE(Starts.isEmpty());

  // The mail program with the corrected address; when it fails, the two lines.
  Answer = 3;
  Mail(true, true);
  ASSERT_EQ(Starts.size(), 1);
  EXPECT_TRUE(Starts[0].Program.endsWith(QStringLiteral("xdg-email")));
  // The addresses are typed with a semicolon and a blank between them. The program gets them
  // without the blank, each with "smtp:" in front, and the attachment by its full path.
  EXPECT_EQ(Starts[0].Arguments, (QStringList{QStringLiteral("--attach"), ProgramFolder() + QStringLiteral("Temp/mail.pdf"),
                                              QStringLiteral("smtp:a@x.com;smtp:b@y.com")}));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Alternatif mail sistemi desteklenmemektedir.\r\n"
                                                 "Alternatif mail sistemini kullanmadan tekrar deneyiniz.")});
  // The report had been written to PDF before the mail program failed, so the attachment is
  // complete.
  EXPECT_EQ(PdfPages(ProgramFolder() + QStringLiteral("Temp/mail.pdf")), 1);
  Answer = 0;
  Messages.clear();
  Starts.clear();

  // The unsent message, opened through the shell.
  Mail(false, false);
  // The folder did not exist until now, so the one file found is the message of this mail.
  const QStringList Emls = QDir(SendMail).entryList({QStringLiteral("*.eml")}, QDir::Files);
  ASSERT_EQ(Emls.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^mail\\d{17}\\.eml$")).match(Emls[0]).hasMatch()) << Emls[0].toStdString();
  const QString Eml = SendMail + QLatin1Char('/') + Emls[0];
  ASSERT_EQ(Starts.size(), 1);
  // The message is not handed to a named program but opened as a document, so the shell picks the
  // program for it.
  EXPECT_EQ(Starts[0].Document.toLocalFile(), Eml);
  const QString Pdf = Testing::Home() + QStringLiteral("ek.pdf");
  // Reads the message with an independent parser instead of searching its text: it counts the
  // parts that have a file name, writes out the first one decoded and prints the headers on one
  // line for the comparison below.
  const QString Read = Tool(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import email,sys\n"
                                            "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                                            "a=[p for p in m.walk() if p.get_filename()]\n"
                                            "open(sys.argv[2],'wb').write(a[0].get_payload(decode=True))\n"
                                            "print(m.get_content_type(), m['X-Unsent'], m['To'], len(a), a[0].get_filename())\n"),
                             Eml, Pdf});
  // X-Unsent: 1 makes a mail program open the message for editing rather than as received mail.
  // The addresses are joined by a comma, as the To header requires, though the form uses
  // semicolons.
  EXPECT_EQ(Read.trimmed(), QStringLiteral("multipart/mixed 1 a@x.com, b@y.com 1 mail.pdf"));
  EXPECT_EQ(PdfPages(Pdf), 1) << "pdfinfo does not accept the attachment";
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(EngineTest, UnsentMessageWithoutAttachmentAndWithoutHeaderBreaks) {
  REQUIRE_TOOL("python3");
  const QString Eml = Testing::Home() + QStringLiteral("sub/dir/m.eml");
  // The folders sub and dir do not exist and have to be made on the way. Address and subject carry
  // a line break followed by what looks like a further header; written as it is, the rest would
  // become a header of its own.
  ASSERT_TRUE(SaveToEmlFile(Eml, QStringLiteral("a@x.com\r\nBcc: z@evil.com, b@y.com"), QStringLiteral("Oda 101\r\nCc: q@evil.com"),
                            QStringLiteral("<b>Merhaba</b>"), {}));
  const QString Read = Tool(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import email,sys\n"
                                            "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                                            "print(m.get_content_type(), m['X-Unsent'], m['Bcc'], m['Cc'], m['To'], '|',"
                                            " m.get_payload(decode=True).decode())\n"),
                             Eml});
  // The line break is gone and the text behind it remains part of the To value, so neither Bcc nor
  // Cc exists. Without attachments the body is the message itself, text/html, and not a multipart
  // message.
  EXPECT_EQ(Read.trimmed(), QStringLiteral("text/html 1 None None a@x.comBcc: z@evil.com, b@y.com | <b>Merhaba</b>"));
  // A message lacking a file the user meant to send must not be made; the call answers false.
  EXPECT_FALSE(SaveToEmlFile(Eml, QStringLiteral("a@x.com"), QString(), QString(), {Testing::Home() + QStringLiteral("yok.pdf")}))
      << "a missing attachment";
}

// --- Damaged report files and a full disk: the cause in Turkish.

namespace {

// A one-page report with a title label.
QString SimpleReport(const QString &AName) {
  TReportBuilder B;
  TQRBand *Title = B.Band(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 30);
  B.Label(Title, QStringLiteral("Otel"), QStringLiteral("Deniz Otel günlük doluluk listesi"), 10, 5);
  return B.Save(AName);
}

} // namespace

TEST_F(EngineTest, ADamagedReportFileStopsTheRunWithItsCause) {
  const QString Good = SimpleReport(QStringLiteral("iyi.dkrp"));
  QFile G(Good);
  ASSERT_TRUE(G.open(QIODevice::ReadOnly));
  // The bytes of a good report, from which the damaged ones are made, so the cut file begins like
  // a real one and fails further in.
  const QByteArray Bytes = G.readAll();
  // The cause is compared as the beginning of the text. For the cut file the place of the damage
  // depends on the file, so just the first words are given; for the foreign file the failure is at
  // byte 0 and the whole sentence is known.
  struct TCase {
    const char *Name;
    QByteArray Content;
    const char *Cause;
  } Cases[] = {{"cut in half", Bytes.left(Bytes.size() / 2), "Rapor dosyası bozuk: "},
               {"no report at all", QByteArray("%PDF-1.4 bu bir rapor değil"),
                "Rapor dosyası bozuk ya da bir rapor dosyası değil: 0. baytta rapor bileşeni başlamıyor."}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Bad = Testing::Home() + QStringLiteral("bozuk.dkrp");
    QFile F(Bad);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(C.Content);
    // Closed before the run, so that all the bytes are on the disk when the report is read.
    F.close();
    TRun Run;
    try {
      // The damage is reported as an exception that leaves Preview, not as a box of the run.
      // Reaching the next line is therefore a failure.
      Run.R.Preview(Bad);
      ADD_FAILURE() << "a damaged report ran";
    } catch (const Exception &E) {
      // The message begins with the path of the file and a fixed English phrase, and the Turkish
      // cause stands on the line after it.
      EXPECT_TRUE(E.Message.startsWith(Bad + QStringLiteral(" can not be read\r\n") + QString::fromUtf8(C.Cause)))
          << E.Message.toStdString();
    }
  }
}

// Run as a child by the test below: previews the report MISAFIRA_PDF_RAPOR and saves it
// with "PDF Kaydet" as MISAFIRA_PDF_HEDEF while no file may grow beyond 4 KB (the system
// then refuses the write as a full disk does: the signal it sends first is ignored), and
// prints the text of the box that follows.
TEST(EngineChild, DISABLED_PdfUnderTheFileSizeLimit) {
  // With the default action this signal would end the process. Ignored, it lets the write call
  // fail with an error that the program can report.
  std::signal(SIGXFSZ, SIG_IGN);
  TRun Run;
  QString Text;
  Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *P) {
    Testing::WhenModal<QFileDialog>([&](QFileDialog *D) {
      D->selectFile(qEnvironmentVariable("MISAFIRA_PDF_HEDEF"));
      // The limit is lowered as late as possible, just before the dialog is accepted, so that
      // reading the report and preparing the preview do not run into it. Only the soft limit is
      // changed; the hard one stays, and so the old value can be set again.
      rlimit Limit{};
      getrlimit(RLIMIT_FSIZE, &Limit);
      Limit.rlim_cur = 4096;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limit), 0);
      static_cast<QDialog *>(D)->accept();
    });
    // The box that follows the save (a form over the preview).
    QTimer Kutu;
    // Asks every 5 ms for the window on top. The click that saves the PDF does not return while
    // the message is open, but timers keep running in its loop, and so the box can be read and
    // closed.
    Kutu.setInterval(5);
    QObject::connect(&Kutu, &QTimer::timeout, [&] {
      // The preview is a TForm as well and must not be taken for the box. The file dialog is none,
      // so the cast leaves it out.
      auto *B = dynamic_cast<TForm *>(QApplication::activeModalWidget());
      if (!B || !B->isVisible() || B == P)
        return;
      // Stopped first, because the screenshot and the key below may let events run, and the
      // handler must not be entered a second time.
      Kutu.stop();
      rlimit Limit{};
      getrlimit(RLIMIT_FSIZE, &Limit);
      // The limit is lifted before the screenshot is saved, as that file may well be larger than 4
      // KB.
      Limit.rlim_cur = Limit.rlim_max;
      setrlimit(RLIMIT_FSIZE, &Limit);
      Text = MessageText(B);
      Testing::SaveScreenshot(B->grab(), QStringLiteral("pdf_disk_dolu.png"));
      QTest::keyClick(B, Qt::Key_Return);
    });
    // Started before the click, which does not come back until the box has been answered.
    Kutu.start();
    QTest::mouseClick(P->BtnPdf, Qt::LeftButton);
    QTest::keyClick(P, Qt::Key_Escape);
  });
  Run.R.Preview(qEnvironmentVariable("MISAFIRA_PDF_RAPOR"));
  // The box's line breaks become "|" so that the whole text stands on one line behind KUTU=, where
  // the parent looks for it.
  std::printf("KUTU=%s\n", Text.toUtf8().replace("\r", "").replace('\n', "|").constData());
  std::fflush(stdout);
}

// The file size limit holds for a whole process, so the saving is done in a child and the test
// program itself keeps writing freely.
TEST_F(EngineTest, APdfOnAFullDiskIsRefusedWithTheCauseInTurkish) {
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  const QString Pdf = Testing::Home() + QStringLiteral("liste.pdf");
  Env.insert(QStringLiteral("MISAFIRA_PDF_RAPOR"), SimpleReport(QStringLiteral("liste.dkrp")));
  Env.insert(QStringLiteral("MISAFIRA_PDF_HEDEF"), Pdf);
  P.setProcessEnvironment(Env);
  // Starts this same test program again. The disabled test runs only with the extra switch, and
  // the filter keeps the child to that one suite.
  P.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=EngineChild.*")});
  ASSERT_TRUE(P.waitForFinished(120000));
  const QString Out = QString::fromUtf8(P.readAllStandardOutput());
  EXPECT_EQ(P.exitCode(), 0) << Out.toStdString() << P.readAllStandardError().constData();
  // The cause in Turkish comes first and the system's own text on the next line of the box, here
  // behind the "|".
  EXPECT_TRUE(Out.contains(QStringLiteral("KUTU=Dosya, izin verilen en büyük boyuta ulaştı; dosya yazılamadı.|File too large")))
      << Out.toStdString();
  // Nothing half-written is left under the name.
  EXPECT_FALSE(QFileInfo::exists(Pdf)) << QFileInfo(Pdf).size();
  // The pattern also finds names that begin with liste.pdf and have something after it, such as a
  // temporary file that was written beside the target and not removed.
  EXPECT_EQ(QDir(Testing::Home()).entryList({QStringLiteral("liste.pdf*")}, QDir::Files | QDir::Hidden), QStringList());
}

// --- The end of the program during a report run.

// The child (run by the test below only): a report runs to PDF inside the program's loop
// with the end signals armed, as the programs' main does. DK_RAPOR_SINYAL says what holds
// the window's thread when the parent sends SIGTERM: "script", the report script's endless
// loop; "bantlar", the band loop over a long table (the first label waits for the signal).
TEST_F(EngineTest, DISABLED_SinyalCocugu) {
  const bool Script = qEnvironmentVariable("DK_RAPOR_SINYAL") == QLatin1String("script");
  TTable Rows(QStringLiteral("Satirlar"), {{QStringLiteral("AD"), ftWideString}});
  // Enough records that the band loop is far from its end when the signal comes; the check that
  // fewer than 2000 labels were asked for depends on it.
  for (int I = 0; I < 2000; ++I)
    Rows.Add({QStringLiteral("Satır %1").arg(I)});
  TRun Run;
  Run.Sets.insert(QStringLiteral("SATIR"), &Rows.T);
  // The sign that the run has reached the place to be interrupted. It is flushed at once, since
  // output into a pipe would otherwise stay in the buffer while the loop goes on without end.
  const auto Hazir = [] {
    std::printf("HAZIR\n");
    std::fflush(stdout);
  };
  Run.R.OnScriptCompImport = [&](TObject *, Script::TScriptEngine *E) {
    // Lets the script give the sign itself, as the last thing before its endless loop.
    E->AddRoutine(QStringLiteral("procedure Hazir;"), [&](Script::TScriptArgs &) {
      Hazir();
      return Script::TValue();
    });
  };
  int Labels = 0, AfterSignal = 0;
  // The first label gives the sign and then holds the thread until the signal has been noticed, so
  // the signal is sure to arrive within the band loop. Any label asked for after that is counted
  // in AfterSignal and shows that the loop went on.
  Run.R.OnLabelPrint = [&](TObject *, TComponent *, QString &) {
    ++Labels;
    if (ProgramEndRequested()) {
      ++AfterSignal;
    } else if (!Script && Labels == 1) {
      Hazir();
      while (!ProgramEndRequested())
        QThread::yieldCurrentThread();
    }
  };
  TReportBuilder B(QStringLiteral("SATIR"));
  B.DBText(B.Band(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 8), QStringLiteral("Ad"), QStringLiteral("SATIR"),
           QStringLiteral("AD"), 10, 1);
  TComponent Owner;
  // The endless loop stands in the script's main block here and not in a hook.
  const QString File =
      B.Save(QStringLiteral("uzun.dkrp"),
             Script ? ScriptMemo(&Owner, QStringLiteral("program Report;\r\nvar N: Integer;\r\nbegin\r\n  Hazir;\r\n"
                                                        "  while True do N := N + 1;\r\nend."))
                    : nullptr);
  const QString Out = Testing::Home() + QStringLiteral("uzun.pdf");
  // Armed before the loop starts, so a signal ends the loop in an orderly way rather than the
  // process.
  Application->EndOnSignals();
  // The export is put off until the loop is running, because it is the ending of that loop during
  // a run that is tested.
  QTimer::singleShot(0, [&] { Run.R.ExportReport(File, Out, QStringLiteral("PDF")); });
  // Comes back only if the run gives way to the end request; a run that kept the thread would hold
  // it here.
  const int Sonuc = Application->Run();
  std::printf("BITTI %d\n", Sonuc);
  std::fflush(stdout);
  EXPECT_EQ(Sonuc, 0);
  // The run broke off at once: no record after the signal, and no half a PDF.
  EXPECT_EQ(AfterSignal, 0);
  // In the band case the loop stops after the very first label. In the script case no label is
  // reached, as the script does not get past its main block.
  EXPECT_LT(Labels, 2000);
  EXPECT_FALSE(QFile::exists(Out));
}

// SIGTERM while a report run holds the window's thread, in its script's endless loop or in
// its band loop: the program's loop ends promptly with 0 and nothing is written.
TEST_F(EngineTest, SigtermDuringAReportRunEndsTheProgramsLoopAtOnce) {
  // The two values are those that the child reads from DK_RAPOR_SINYAL. Each case gets a fresh
  // process, since a program that has been told to end cannot be used again.
  for (const char *Durum : {"script", "bantlar"}) {
    SCOPED_TRACE(Durum);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DK_RAPOR_SINYAL"), QLatin1String(Durum));
    // Runs the disabled test above by its full name, with the case in its environment.
    Testing::TChildTest Cocuk(QStringLiteral("EngineTest.DISABLED_SinyalCocugu"), Env);
    Cocuk.ExpectSigtermEndsItWithZero(120000, 20000);
  }
}

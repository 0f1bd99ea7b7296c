// Template reports on the real office: every template is made through the engine itself
// (Writer ".odt", Word-style ".doc"), filled the way the run form fills it, and the
// output is read back (content.xml through xmllint, the Word file through a PDF made by
// the office and pdftotext).
#include "dklib/dkrapor/template/dkWordUnit.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "platform/db/MemData.h"
#include "platform/win/Shell.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "platform/office/OfficeU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Office;

namespace {

// No office process the test started is left once its engines are freed (the last holder
// of the connection ends it).
void ExpectNoOfficeLeft() {
  // EXPECT keeps the loop going after a failure, so one run names each office process that is
  // still there. It has to run after the fixture has let its own connection go, otherwise that
  // office would be reported.
  for (qint64 P : OfficeStartedProcessIds())
    EXPECT_FALSE(OfficeProcessRunning(P)) << "office process " << P << " still runs";
}

// An in-memory data set that is open once constructed. The report engine is handed the address of
// T, so a TTable has to outlive the TdkWordRapor that reads from it.
struct TTable {
  TADMemTable T;
  TTable(const QString &AName, const QStringList &AFields) {
    T.SetName(AName);
    // All field definitions go in before CreateDataSet, which builds the set from them. Each field
    // is a wide string of up to 60 characters, whatever the value put into it.
    for (const QString &F : AFields)
      T.FieldDefs().Add(F, ftWideString, 60);
    T.CreateDataSet();
  }
  // Values are matched by position with the field names given to the constructor.
  void Add(const QVariantList &AValues) { T.AppendRecord(AValues); }
};

// Gives back only what the program wrote to standard output. The exit code and error output are
// not looked at, so a program that is absent or fails shows up as an empty or short text in the
// caller's own checks. The wait ends after 120 seconds.
QString RunProgram(const QString &AProgram, const QStringList &AArgs, const QByteArray &AInput = QByteArray()) {
  QProcess P;
  P.start(AProgram, AArgs);
  if (!AInput.isEmpty())
    P.write(AInput);
  // Closed even when there was no input. A program reading standard input, such as xmllint with
  // "-", waits for the end of the stream before it evaluates anything.
  P.closeWriteChannel();
  P.waitForFinished(120000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

// The text of an output: content.xml of an .odt; the PDF text of a .doc.
QString OutputText(const QString &AFile) {
  // The road is chosen by the file name alone, with a case-sensitive match; whatever does not end
  // in ".odt" is taken to the PDF conversion.
  if (AFile.endsWith(QStringLiteral(".odt"))) {
    QProcess Unzip;
    // With -p the archive member goes to standard output without file name lines, so the bytes can
    // be passed to xmllint as they are.
    Unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), AFile, QStringLiteral("content.xml")});
    Unzip.waitForFinished(60000);
    const QByteArray Xml = Unzip.readAllStandardOutput();
    EXPECT_FALSE(Xml.isEmpty()) << "no content.xml in " << AFile.toStdString();
    // Paragraphs and cells one a line.
    return RunProgram(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"), QStringLiteral("//*[local-name()='p' or local-name()='h']/text()"),
                       QStringLiteral("-")},
                      Xml);
  }
  // An office started on a profile already in use hands its command line to the running one, so
  // the conversion gets a profile of its own beside the office the case holds. Both folders are
  // deleted on return; the PDF has to be read before that.
  QTemporaryDir Out, Profile;
  RunProgram(QStringLiteral(MISAFIRA_TEST_SOFFICE),
             {QStringLiteral("-env:UserInstallation=") + OfficeFileUrl(Profile.path()), QStringLiteral("--headless"),
              QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), Out.path(), AFile});
  // The converter names its result after the input without the last extension: "tmpprint.doc"
  // becomes "tmpprint.pdf" in the output folder.
  const QString Pdf = Out.path() + QLatin1Char('/') + QFileInfo(AFile).completeBaseName() + QStringLiteral(".pdf");
  EXPECT_TRUE(QFileInfo::exists(Pdf)) << "the office made no PDF of " << AFile.toStdString();
  // The -layout switch keeps the page's arrangement, so the cells of one table row stay beside
  // each other, and the final "-" sends the text to standard output instead of a file.
  return RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
}

// A case holds one office connection from its start to its end, so that its engines share
// one office instead of starting one each; when the case lets it go, no office is left.
class DkWordRaporTest : public testing::TestWithParam<TWordTip> {
protected:
  // Held for the whole case. Engines and documents made in between take and drop their own
  // references without ending the office.
  TOfficeConnectionRef FOffice;
  void SetUp() override {
    Testing::NewHome();
    // The engine puts its working copy into Temp but does not create the folder, so it has to be
    // there before SaveToTempFile. ProgramFolder() is joined to names directly, without adding a
    // separator.
    QDir().mkpath(ProgramFolder() + QStringLiteral("Temp"));
    FOffice = OfficeConnect();
  }
  void TearDown() override {
    // The reset has to come before the check: while this reference lives, the office is rightly
    // still running.
    FOffice.reset();
    ExpectNoOfficeLeft();
  }
  TWordTip Tip() const { return GetParam(); }
  QString Ext() const { return Tip() == wtOOWord ? QStringLiteral(".odt") : QStringLiteral(".doc"); }

  // A template made through the engine: the lines, and for Writer optionally a table.
  QString MakeTemplate(const QString &AName, const QStringList &ALines) {
    // Templates lie in the program folder itself, outside Temp, so the working copy and the output
    // never overwrite them. The engine that writes the template is local and is gone before the
    // file is opened for filling.
    const QString F = ProgramFolder() + AName + Ext();
    TdkWordRapor R;
    R.SablonFileCreateFromAnahtar(F, Tip(), ALines);
    EXPECT_TRUE(QFileInfo::exists(F));
    return F;
  }

  // The run form's road: working copy, keys, check, output "Temp/tmpprint<ext>".
  QString Fill(const QString &ATemplate, const QHash<QString, TDataSet *> &ASets, QStringList *AMessages = nullptr,
               const std::function<void(TdkWordRapor &)> &ASetup = nullptr) {
    // Returns the output path, or an empty string when the check refuses the template; then
    // WordFileCreate is not reached. Exceptions from the engine pass through to the caller.
    TdkWordRapor R(ATemplate);
    QString Copy = ATemplate;
    // Copy is changed by the call: it goes in as the template's path and comes out as the path in
    // Temp, for example "Liste.odt" becomes "Temp/Liste~.odt". The keys are then read from that
    // copy.
    R.SaveToTempFile(Copy, Tip());
    // A name not in the hash gives a null data set, which Compare lists as a missing table. The
    // match is case-sensitive.
    R.OnGetDataSet = [&](TObject *, const QString &N, TDataSet *&D) { D = ASets.value(N); };
    // The extra handlers are attached before the keys are read, so they are in place for the check
    // as well as for the filling.
    if (ASetup)
      ASetup(R);
    R.ReadKeyFromFile(Copy, Tip());
    QStringList L;
    // Compare needs keys that have been read, so it can only stand after ReadKeyFromFile. Callers
    // that expect success pass no list and see a refusal as an empty path.
    if (!R.Compare(L, cmNormal)) {
      if (AMessages)
        *AMessages = L;
      return QString();
    }
    const QString Out = ProgramFolder() + QStringLiteral("Temp/tmpprint") + Ext();
    R.WordFileCreate(Out);
    return Out;
  }
};

} // namespace

// Covers the plain road with both engines: a single key inside a line and a "$" key that turns
// into a table. The result is checked twice, as text for leftovers and through the office for the
// table's shape.
TEST_P(DkWordRaporTest, TitleAndRecordTableAreFilledAndNoKeyTextRemains) {
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("UNVANI")});
  Cari.Add({QStringLiteral("Ağaoğlu Turizm")});
  TTable Rez(QStringLiteral("REZ"), {QStringLiteral("ADI"), QStringLiteral("SOYADI")});
  Rez.Add({QStringLiteral("Ayşe"), QStringLiteral("Yılmaz")});
  Rez.Add({QStringLiteral("Mehmet"), QStringLiteral("Öztürk")});
  Rez.Add({QStringLiteral("Can"), QStringLiteral("Şahin")});
  // The "$" key becomes a table with one row per record and one column per listed field, here 3
  // records and 2 fields.
  const QString T = MakeTemplate(QStringLiteral("Liste"), {QStringLiteral("Firma: [CARI.UNVANI]"),
                                                           QStringLiteral("[$REZ.ADI,SOYADI]")});
  const QString Out = Fill(T, {{QStringLiteral("CARI"), &Cari.T}, {QStringLiteral("REZ"), &Rez.T}});
  ASSERT_EQ(Out, ProgramFolder() + QStringLiteral("Temp/tmpprint") + Ext());
  ASSERT_TRUE(QFileInfo::exists(Out));
  // The working copy beside it.
  EXPECT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Temp/Liste~") + Ext()));
  const QString Text = OutputText(Out);
  // Exactly one occurrence: a title key is filled once and is not repeated for the three records
  // of the other data set.
  EXPECT_EQ(Text.count(QStringLiteral("Ağaoğlu Turizm")), 1) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QLatin1Char('['))) << Text.toStdString();
  for (const char *N : {"Ayşe", "Yılmaz", "Mehmet", "Öztürk", "Can", "Şahin"})
    EXPECT_TRUE(Text.contains(QString::fromUtf8(N))) << N << Text.toStdString();
  // The table: 3 rows × 2 columns with the names in record order.
  TOfficeConnectionRef C = OfficeConnect();
  auto D = TOfficeDocument::Load(C, Out, true);
  ASSERT_EQ(D->TableCount(), 1) << D->Text().toStdString();

  // This table class counts from zero and takes the column first. CellText(1, 2) is therefore the
  // second field of the third record, "Şahin".
  TOfficeTable Tb = D->Table(0);
  EXPECT_EQ(Tb.RowCount(), 3);
  EXPECT_EQ(Tb.ColCount(), 2);
  EXPECT_EQ(Tb.CellText(0, 0), QStringLiteral("Ayşe"));
  EXPECT_EQ(Tb.CellText(1, 2), QStringLiteral("Şahin"));
}

TEST_P(DkWordRaporTest, RepeatedKeysAllFieldsEmptyTablesAndParameters) {
  // OTELADI has a real value, "veri", so that the last key can show that an answer from OnGetParam
  // wins over the field of the same name.
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("UNVANI"),
                                       QStringLiteral("OTELADI")});
  Cari.Add({QStringLiteral("alfa"), QStringLiteral("beta"), QStringLiteral("firma"), QStringLiteral("veri")});
  // Open but without records, which the engine treats differently from a closed data set: the
  // latter is refused.
  TTable Bos(QStringLiteral("BOS"), {QStringLiteral("X")});
  const QString T = MakeTemplate(QStringLiteral("Tekrar"),
                                 {QStringLiteral("bir [CARI.UNVANI] iki [CARI.UNVANI]"), QStringLiteral("hepsi:[CARI.*]|"),
                                  QStringLiteral("[$BOS.X]"), QStringLiteral("param [CARI.OTELADI]")});
  // Each fill of UNVANI yields a new number, so the output tells how often the engine asked for
  // the value.
  int Calls = 0;
  const QString Out = Fill(T, {{QStringLiteral("CARI"), &Cari.T}, {QStringLiteral("BOS"), &Bos.T}}, nullptr,
                           [&](TdkWordRapor &R) {
                             // Counts the fills of UNVANI; answers for a field name of any data set.
                             R.OnSetVeriEvent = [&](TObject *, const QString &, const QString &F, QString &V, bool &Cik) {
                               // For other fields V and Cik stay untouched, and the engine goes on
                               // to the value it finds itself, as "alfa" and "beta" below show.
                               if (F == QLatin1String("UNVANI")) {
                                 V = QStringLiteral("dolum%1").arg(++Calls);
                                 Cik = true;
                               }
                             };
                             R.OnGetParam = [](TObject *, TComponent *&, const QString &P, QString &V) {
                               if (P == QLatin1String("OTELADI"))
                                 V = QStringLiteral("Otel Kuş");
                             };
                           });
  ASSERT_FALSE(Out.isEmpty());
  const QString Text = OutputText(Out);
  // The engines differ here. Writer asks once and puts the answer in place of both occurrences of
  // the key, giving dolum1 twice; Word asks for each occurrence, giving dolum1 and dolum2.
  if (Tip() == wtOOWord)
    EXPECT_TRUE(Text.contains(QStringLiteral("bir dolum1 iki dolum1"))) << Text.toStdString();
  else
    EXPECT_TRUE(Text.contains(QStringLiteral("bir dolum1 iki dolum2"))) << Text.toStdString();
  // "*" writes the fields in the data set's order, each with a space before it. The number after
  // "dolum" is left out of the check because the two engines have counted differently up to this
  // point.
  EXPECT_TRUE(Text.contains(QStringLiteral("hepsi: alfa beta dolum"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("param Otel Kuş"))) << Text.toStdString();
  // "$" over no records: one empty row.
  auto D = TOfficeDocument::Load(OfficeConnect(), Out, true);
  ASSERT_EQ(D->TableCount(), 1);
  EXPECT_EQ(D->Table(0).RowCount(), 1);
  EXPECT_EQ(D->Table(0).CellText(0, 0), QString());
}

// Neither template has an "@" key, so there is no listing after which the block could be put back.
// The text around the block has to survive its removal.
TEST_P(DkWordRaporTest, ABlockWithoutARowRepeatIsGoneFromTheOutput) {
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("UNVANI")});
  Cari.Add({QStringLiteral("firma")});
  QString T;
  // A Writer block runs from "{" to "}" and may span paragraphs, as it does here. A Word block is
  // a table whose first cell starts with "&", which a plain list of lines cannot produce.
  if (Tip() == wtOOWord) {
    T = MakeTemplate(QStringLiteral("Blok"), {QStringLiteral("Başlık [CARI.UNVANI]"), QStringLiteral("{ek bölüm"),
                                             QStringLiteral("son}"), QStringLiteral("kapanış")});
  } else {
    // An "&" table: made through the Word-style engine.
    T = ProgramFolder() + QStringLiteral("Blok.doc");
    TDkMSWordExport W;
    W.AddPage();
    W.Write(QStringLiteral("Başlık [CARI.UNVANI]"));
    W.Write(QStringLiteral("kapanış"));
    // The search comes first because it settles where the next AddTable puts its table.
    ASSERT_TRUE(W.Search(QStringLiteral("kapanış")));
    W.AddTable(1, 2);
    // The Word engine counts cells from one and takes the row first, so (1, 1) and (1, 2) are two
    // cells of the same row. The Writer engine's SetCellValue counts from zero.
    W.SetCellValue(1, 1, QStringLiteral("&ek bölüm"));
    W.SetCellValue(1, 2, QStringLiteral("son"));
    W.Write(QStringLiteral("kapanış"));
    ASSERT_TRUE(W.SaveAs(T));
  }
  const QString Out = Fill(T, {{QStringLiteral("CARI"), &Cari.T}});
  ASSERT_FALSE(Out.isEmpty());
  const QString Text = OutputText(Out);
  EXPECT_TRUE(Text.contains(QStringLiteral("Başlık firma"))) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QStringLiteral("ek bölüm"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("kapanış"))) << Text.toStdString();
}

TEST_P(DkWordRaporTest, RefusalsAreListedAndRaised) {
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("UNVANI")});
  TTable Kapali(QStringLiteral("KAPALI"), {QStringLiteral("X")});
  // TTable opens its data set, so it is closed by hand. It is still passed to the engine, which
  // makes "closed" a different case from "unknown name".
  Kapali.T.Close();
  // Three keys give four messages: one for the unknown table, one for the closed table, and one
  // for each unknown field of the last key. UNVANI exists and is not listed.
  const QString T = MakeTemplate(QStringLiteral("Ret"), {QStringLiteral("[YOK.ALAN] [KAPALI.X] [CARI.A,UNVANI,B]")});
  QStringList L;
  EXPECT_TRUE(Fill(T, {{QStringLiteral("CARI"), &Cari.T}, {QStringLiteral("KAPALI"), &Kapali.T}}, &L).isEmpty());
  // Three bell characters and a space stand before the messages that quote a key; the message for
  // a closed table has no such prefix.
  const QString P = QStringLiteral("\x07\x07\x07 ");
  // The whole list is compared, so the order counts too: messages follow the keys through the
  // text, and the fields in the order the key names them.
  EXPECT_EQ(L, QStringList({P + QStringLiteral("[YOK.ALAN] »» YOK Tablosu Yok."), QStringLiteral("KAPALI Tablosu Kapalı"),
                            P + QStringLiteral("[CARI.A,UNVANI,B] »» A Alanı Yok."),
                            P + QStringLiteral("[CARI.A,UNVANI,B] »» B Alanı Yok.")}));

  // Filled anyway: a missing data set shows its short message.
  {
    // No OnGetDataSet is attached and Compare is not called. WordFileCreate does not insist on the
    // check, and a data set it cannot get becomes text in the output instead of an exception.
    TdkWordRapor R(T);
    QString Copy = T;
    R.SaveToTempFile(Copy, Tip());
    R.ReadKeyFromFile(Copy, Tip());
    EXPECT_EQ(R.GetValue(QStringLiteral("YOK"), QStringLiteral("ALAN")), QStringLiteral("YOK Yok"));
    const QString Out = ProgramFolder() + QStringLiteral("Temp/ret") + Ext();
    R.WordFileCreate(Out);
    EXPECT_TRUE(OutputText(Out).contains(QStringLiteral("YOK Yok")));
  }
  // "$" over a closed data set.
  {
    const QString T2 = MakeTemplate(QStringLiteral("Kapali"), {QStringLiteral("[$KAPALI.X]")});
    TdkWordRapor R(T2);
    QString Copy = T2;
    R.SaveToTempFile(Copy, Tip());
    // The handler gives the closed data set for whatever name is asked. Reading the keys still
    // succeeds; the exception comes only when the output is written.
    R.OnGetDataSet = [&](TObject *, const QString &, TDataSet *&D) { D = &Kapali.T; };
    R.ReadKeyFromFile(Copy, Tip());
    try {
      R.WordFileCreate(ProgramFolder() + QStringLiteral("Temp/k") + Ext());
      // Reached only when nothing was raised. Without this line a call that quietly succeeds would
      // let the case pass.
      ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, QStringLiteral("KAPALI Tablosu kapalı!"));
    }
  }
  // No keys: True with an empty list, and no output.
  {
    const QString T3 = MakeTemplate(QStringLiteral("Anahtarsiz"), {QStringLiteral("düz metin [yok]")});
    TdkWordRapor R(T3);
    QString Copy = T3;
    R.SaveToTempFile(Copy, Tip());
    R.ReadKeyFromFile(Copy, Tip());
    // Filled beforehand to show that Compare empties the list it is given rather than adding to
    // it.
    QStringList L3{QStringLiteral("x")};
    EXPECT_TRUE(R.Compare(L3, cmNormal));
    EXPECT_TRUE(L3.isEmpty());
    try {
      R.WordFileCreate(ProgramFolder() + QStringLiteral("Temp/a") + Ext());
      ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
      // The message names the original template, although the keys were read from the working copy
      // in Temp.
      EXPECT_EQ(E.Message, T3 + QStringLiteral(" Dosyasında Tanımlı Anahtar İfade Bulunamadı"));
    }
  }
  // No Temp folder: the copy is not made.
  {
    // This part stands last because it removes the folder the others write to. SaveToTempFile
    // raises nothing here and still changes Copy to the path in Temp; the absence is noticed only
    // when ReadKeyFromFile looks for the file.
    QDir(ProgramFolder() + QStringLiteral("Temp")).removeRecursively();
    TdkWordRapor R(T);
    QString Copy = T;
    R.SaveToTempFile(Copy, Tip());
    try {
      R.ReadKeyFromFile(Copy, Tip());
      ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, ProgramFolder() + QStringLiteral("Temp/Ret~") + Ext() + QStringLiteral(" dosyası yok"));
    }
  }
}

// Exports a data set directly, without a template. The handling of an empty set matches the "$"
// key: one blank row rather than no row.
TEST_P(DkWordRaporTest, DataSetExportOfNoRecordsGivesOneRowAndTheCaptions) {
  TTable Bos(QStringLiteral("BOS"), {QStringLiteral("ADI"), QStringLiteral("SOYADI")});
  // Only ADI gets a label of its own. SOYADI falls back to its field name, so both kinds of
  // caption are checked.
  Bos.T.FieldByName(QStringLiteral("ADI"))->SetDisplayLabel(QStringLiteral("Adı"));
  const QString F = ProgramFolder() + QStringLiteral("export") + Ext();
  bool Ok = false;
  if (Tip() == wtOOWord) {
    TDkOOWordExport W;
    // The fields are listed in the reverse of the data set's order; the columns have to follow
    // this list.
    Ok = W.DataSetExport(&Bos.T, true, {QStringLiteral("SOYADI"), QStringLiteral("ADI")}, false);
    ASSERT_TRUE(W.SaveAs(F));
  } else {
    TDkMSWordExport W;
    EXPECT_FALSE(W.SaveAs(F)); // before any document
    Ok = W.DataSetExport(&Bos.T, true, {QStringLiteral("SOYADI"), QStringLiteral("ADI")}, false);
    ASSERT_TRUE(W.SaveAs(F));
  }
  EXPECT_TRUE(Ok);
  // The export must leave the data set's controls enabled, or windows bound to it would stop
  // following its records.
  EXPECT_FALSE(Bos.T.ControlsDisabled());
  auto D = TOfficeDocument::Load(OfficeConnect(), F, true);
  ASSERT_EQ(D->TableCount(), 1);
  // One row for the captions and one blank row for the absent records.
  EXPECT_EQ(D->Table(0).RowCount(), 2);
  // The listed fields' labels.
  EXPECT_EQ(D->Table(0).CellText(0, 0), QStringLiteral("SOYADI"));
  EXPECT_EQ(D->Table(0).CellText(1, 0), QStringLiteral("Adı"));
}

// A block with a row repeat: cut out before filling, appended once after the listing with
// its keys filled; no mark is left.
TEST_P(DkWordRaporTest, ABlockIsAppendedOnceAfterTheRowRepeat) {
  // The block's key belongs to CARI and the repeat to MAS, so the block's value does not depend on
  // the record the listing ends on.
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("UNVANI")});
  Cari.Add({QStringLiteral("firma")});
  TTable Mas(QStringLiteral("MAS"), {QStringLiteral("ADI")});
  Mas.Add({QStringLiteral("Birinci")});
  Mas.Add({QStringLiteral("İkinci")});
  Mas.Add({QStringLiteral("Üçüncü")});
  // The template is built by hand in both branches, since the mix of tables, a repeat key and a
  // block is more than MakeTemplate's lines can describe.
  const QString T = ProgramFolder() + QStringLiteral("Ekli") + Ext();
  if (Tip() == wtOOWord) {
    TDkOOWordExport W;
    W.AddPage();
    W.Write(QStringLiteral("Liste"));
    W.OfficeDocument()->ViewGotoEnd(false);
    W.AddTable(1, 1, QStringLiteral("Baslik"), 0);
    W.SetCellValue(0, 0, QStringLiteral("Kayıtlar"));
    // The block stands before the repeated line in the template, yet its text is expected after
    // the last record. Its place in the template does not decide its place in the output.
    W.Write(QStringLiteral("{Toplam [CARI.UNVANI]}"));
    W.Write(QStringLiteral("satır [@MAS.ADI]"));
    ASSERT_TRUE(W.SaveAs(T));
  } else {
    TDkMSWordExport W;
    W.AddPage();
    W.Write(QStringLiteral("Liste"));
    W.Write(QStringLiteral("ara"));
    W.Write(QStringLiteral("son"));
    // Two lines written beforehand serve as anchors: the table with the repeat key goes in at
    // "ara", the "&" table at "son". This keeps the two tables apart.
    ASSERT_TRUE(W.Search(QStringLiteral("ara")));
    W.AddTable(1, 1);
    W.SetCellValue(1, 1, QStringLiteral("[@MAS.ADI]"));
    ASSERT_TRUE(W.Search(QStringLiteral("son")));
    W.AddTable(1, 1);
    W.SetCellValue(1, 1, QStringLiteral("&Toplam [CARI.UNVANI]"));
    ASSERT_TRUE(W.SaveAs(T));
  }
  const QString Out = Fill(T, {{QStringLiteral("CARI"), &Cari.T}, {QStringLiteral("MAS"), &Mas.T}});
  ASSERT_FALSE(Out.isEmpty());
  const QString Text = OutputText(Out);
  // indexOf gives -1 for a text that is not found. P1 > 0 excludes that for the first name, and
  // the rising chain excludes it for the other three.
  const int P1 = Text.indexOf(QStringLiteral("Birinci")), P2 = Text.indexOf(QStringLiteral("İkinci")),
            P3 = Text.indexOf(QStringLiteral("Üçüncü")), PB = Text.indexOf(QStringLiteral("Toplam firma"));
  EXPECT_TRUE(P1 > 0 && P1 < P2 && P2 < P3 && P3 < PB) << Text.toStdString();
  // With three records, a block repeated along with the rows would give three.
  EXPECT_EQ(Text.count(QStringLiteral("Toplam")), 1) << Text.toStdString();
  for (const char *Mark : {"[", "{", "}", "><", "&"})
    EXPECT_FALSE(Text.contains(QString::fromLatin1(Mark))) << Mark << Text.toStdString();
}

// Runs each TEST_P of this fixture once per engine, also the one defined further down, because the
// parameters are applied when the test program starts. Case names end in "/Writer" or "/Word".
INSTANTIATE_TEST_SUITE_P(Engines, DkWordRaporTest, testing::Values(wtOOWord, wtMSWord),
                         [](const testing::TestParamInfo<TWordTip> &I) {
                           // googletest accepts only letters, digits and underscores here, and the
                           // names have to differ from each other.
                           return I.param == wtOOWord ? std::string("Writer") : std::string("Word");
                         });

// The same set-up without an engine parameter, for cases whose template is built for one engine
// and which would otherwise run twice.
class DkWordRaporOne : public testing::Test {
protected:
  TOfficeConnectionRef FOffice;
  void SetUp() override {
    Testing::NewHome();
    QDir().mkpath(ProgramFolder() + QStringLiteral("Temp"));
    FOffice = OfficeConnect();
  }
  void TearDown() override {
    FOffice.reset();
    ExpectNoOfficeLeft();
  }
};

// Row repeat and detail tables (Writer).
TEST_F(DkWordRaporOne, WriterRowRepeatFillsEachRecordAndItsDetailTable) {
  // KOD links the two sets: records 1 and 3 have one detail each, record 2 has two, so a detail
  // table must be able to change its size from one record to the next.
  TTable Mas(QStringLiteral("MAS"), {QStringLiteral("KOD"), QStringLiteral("ADI")});
  Mas.Add({QStringLiteral("1"), QStringLiteral("Birinci")});
  Mas.Add({QStringLiteral("2"), QStringLiteral("İkinci")});
  Mas.Add({QStringLiteral("3"), QStringLiteral("Üçüncü")});
  TTable Det(QStringLiteral("DET"), {QStringLiteral("MKOD"), QStringLiteral("KALEM")});
  Det.Add({QStringLiteral("1"), QStringLiteral("oda-1")});
  Det.Add({QStringLiteral("2"), QStringLiteral("oda-2a")});
  Det.Add({QStringLiteral("2"), QStringLiteral("oda-2b")});
  Det.Add({QStringLiteral("3"), QStringLiteral("oda-3")});
  // The detail follows the master's record.
  Det.T.OnFilterRecord = [&](TDataSet *, bool &Accept) {
    // Reads the master's current record at the moment the filter runs, so the answer is only as
    // fresh as the last time the filter was applied.
    Accept = Det.T.FieldByName(QStringLiteral("MKOD"))->AsString() == Mas.T.FieldByName(QStringLiteral("KOD"))->AsString();
  };
  // Switching the filter off and on again makes the detail set choose its records anew. On the
  // master's record "2" it then holds oda-2a and oda-2b.
  Mas.T.AfterScroll = [&](TDataSet *) {
    Det.T.SetFiltered(false);
    Det.T.SetFiltered(true);
  };
  const QString T = ProgramFolder() + QStringLiteral("Tekrar.odt");
  {
    TDkOOWordExport W;
    W.AddPage();
    W.Write(QStringLiteral("Liste"));
    // A table in the document (the repeat needs one).
    W.OfficeDocument()->ViewGotoEnd(false);
    W.AddTable(1, 1, QStringLiteral("Baslik"), 0);
    W.SetCellValue(0, 0, QStringLiteral("Kayıtlar"));
    // Only the first key carries "@". The second is filled from the same record because it stands
    // inside the repeated block.
    W.Write(QStringLiteral("Kayıt [@MAS.KOD] [MAS.ADI]"));
    W.Write(QStringLiteral("[#DET.KALEM]"));
    ASSERT_TRUE(W.SaveAs(T));
  }
  TdkWordRapor R(T);
  QString Copy = T;
  R.SaveToTempFile(Copy, wtOOWord);
  R.OnGetDataSet = [&](TObject *, const QString &N, TDataSet *&D) {
    // Each of the two names gets its own set; with a null for MAS or DET the check below would
    // refuse the template.
    D = N == QLatin1String("MAS") ? &Mas.T : N == QLatin1String("DET") ? &Det.T : nullptr;
  };
  R.ReadKeyFromFile(Copy, wtOOWord);
  QStringList L;
  ASSERT_TRUE(R.Compare(L, cmNormal)) << L.join('\n').toStdString();
  const QString Out = ProgramFolder() + QStringLiteral("Temp/tmpprint.odt");
  R.WordFileCreate(Out);
  const QString Text = OutputText(Out);
  // The block starts at the key: the text before it stays once.
  EXPECT_TRUE(Text.contains(QStringLiteral("Kayıt 1 Birinci"))) << Text.toStdString();
  // The line break directly before the number shows that the repeated block begins with the key's
  // value and does not bring the word "Kayıt" along.
  EXPECT_TRUE(Text.contains(QStringLiteral("\n2 İkinci"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("\n3 Üçüncü"))) << Text.toStdString();
  // Two occurrences: one inside "Kayıtlar" in the heading table and one in "Kayıt 1". If the
  // leading text were repeated per record there would be four.
  EXPECT_EQ(Text.count(QStringLiteral("Kayıt")), 2) << Text.toStdString();
  EXPECT_FALSE(Text.contains(QLatin1Char('['))) << Text.toStdString();
  // Each master record's details, in order.
  const int P1 = Text.indexOf(QStringLiteral("oda-1")), P2 = Text.indexOf(QStringLiteral("oda-2b")),
            P3 = Text.indexOf(QStringLiteral("oda-3"));
  EXPECT_TRUE(P1 > 0 && P1 < P2 && P2 < P3) << Text.toStdString();
  // Checks the nesting, not only the order of the details: oda-1 lies between the lines of records
  // 1 and 2, and oda-2a comes after the line of record 2.
  EXPECT_LT(Text.indexOf(QStringLiteral("Kayıt 1")), P1);
  EXPECT_LT(P1, Text.indexOf(QStringLiteral("2 İkinci")));
  EXPECT_LT(Text.indexOf(QStringLiteral("2 İkinci")), Text.indexOf(QStringLiteral("oda-2a")));
}


// Row repeat of a Word template: the key's table row is repeated once per record.
TEST_F(DkWordRaporOne, WordRowRepeatRepeatsTheKeysRowPerRecord) {
  TTable Mas(QStringLiteral("MAS"), {QStringLiteral("KOD"), QStringLiteral("ADI")});
  Mas.Add({QStringLiteral("11"), QStringLiteral("Birinci")});
  Mas.Add({QStringLiteral("22"), QStringLiteral("İkinci")});
  Mas.Add({QStringLiteral("33"), QStringLiteral("Üçüncü")});
  const QString T = ProgramFolder() + QStringLiteral("Satir.doc");
  {
    TDkMSWordExport W;
    W.AddPage();
    W.Write(QStringLiteral("Liste"));
    W.Write(QStringLiteral("son"));
    ASSERT_TRUE(W.Search(QStringLiteral("son")));
    W.AddTable(1, 2);
    // The "@" in the first cell makes the whole row the unit of repetition, so the key in the
    // second cell is filled from the same record without a mark of its own.
    W.SetCellValue(1, 1, QStringLiteral("[@MAS.KOD]"));
    W.SetCellValue(1, 2, QStringLiteral("[MAS.ADI]"));
    ASSERT_TRUE(W.SaveAs(T));
  }
  QString Out;
  {
    // The inner block ends the engine's life before the output is converted and read.
    TdkWordRapor R(T);
    QString Copy = T;
    R.SaveToTempFile(Copy, wtMSWord);
    R.OnGetDataSet = [&](TObject *, const QString &N, TDataSet *&D) { D = N == QLatin1String("MAS") ? &Mas.T : nullptr; };
    R.ReadKeyFromFile(Copy, wtMSWord);
    // The two cells hold one key each; the "@" does not add an entry.
    ASSERT_EQ(R.AnahtarList().size(), 2);
    QStringList L;
    ASSERT_TRUE(R.Compare(L, cmNormal));
    Out = ProgramFolder() + QStringLiteral("Temp/tmpprint.doc");
    R.WordFileCreate(Out);
    // The data set is back on its record and its controls are enabled.
    EXPECT_FALSE(Mas.T.ControlsDisabled());
  }
  const QString Text = OutputText(Out);
  EXPECT_FALSE(Text.contains(QLatin1Char('['))) << Text.toStdString();
  const int P1 = Text.indexOf(QStringLiteral("Birinci")), P2 = Text.indexOf(QStringLiteral("İkinci")),
            P3 = Text.indexOf(QStringLiteral("Üçüncü"));
  EXPECT_TRUE(P1 > 0 && P1 < P2 && P2 < P3) << Text.toStdString();
  for (const char *K : {"11", "22", "33"})
    EXPECT_TRUE(Text.contains(QString::fromUtf8(K))) << K << Text.toStdString();
}

// The keys of a template as the engine reads them: marks, names, field parts, flags;
// bracketed texts without "." are no keys.
TEST_F(DkWordRaporOne, TheKeysOfATemplate) {
  const QString T = ProgramFolder() + QStringLiteral("Anahtar.odt");
  {
    TdkWordRapor R;
    // The first line opens with a stray "]" that must not upset the search for keys. The third has
    // two keys with nothing between them and one with spaces around its names.
    R.SablonFileCreateFromAnahtar(T, wtOOWord,
                                  {QStringLiteral("] a [T.F] b [not a key]"), QStringLiteral("[$REZ.ADI, SOYADI]"),
                                   QStringLiteral("[@T.*][#D.X] [@$T.F] [ CARI . UNVANI ]")});
  }
  TdkWordRapor R(T);
  // Read straight from the template: nothing is filled here, so no working copy is needed.
  R.ReadKeyFromFile(T, wtOOWord);
  // The expected flags: CokAlan for more than one field or "*", CokKayit for "$", Satir for "@".
  // The "#" mark sets none of the three.
  struct TExp {
    const char *Key, *Table, *Fields;
    bool CokAlan, CokKayit, Satir;
  };
  // Spaces around the table name and the field part are dropped, while those inside a field list
  // stay: " UNVANI " becomes "UNVANI", but "ADI, SOYADI" keeps its space. The key itself is kept
  // exactly as written, since it has to be found again in the text.
  const TExp Exp[] = {{"[T.F]", "T", "F", false, false, false},
                      {"[$REZ.ADI, SOYADI]", "REZ", "ADI, SOYADI", true, true, false},
                      {"[@T.*]", "T", "*", true, false, true},
                      {"[#D.X]", "D", "X", false, false, false},
                      // Only the character after "[" is skipped: the second mark is part of the name.
                      {"[@$T.F]", "$T", "F", false, true, true},
                      {"[ CARI . UNVANI ]", "CARI", "UNVANI", false, false, false}};
  // A hard check, because the loop below takes the list's entries by index.
  ASSERT_EQ(R.AnahtarList().size(), int(std::size(Exp)));
  for (int I = 0; I < int(std::size(Exp)); ++I) {
    const TAnahtarRec &A = R.AnahtarList()[I];
    EXPECT_EQ(A.Anahtar, QString::fromUtf8(Exp[I].Key)) << I;
    EXPECT_EQ(A.TabloAdi, QString::fromUtf8(Exp[I].Table)) << I;
    EXPECT_EQ(A.Alanlar, QString::fromUtf8(Exp[I].Fields)) << I;
    EXPECT_EQ(A.CokAlan, Exp[I].CokAlan) << I;
    EXPECT_EQ(A.CokKayit, Exp[I].CokKayit) << I;
    EXPECT_EQ(A.SatirKopyasi, Exp[I].Satir) << I;
  }
  EXPECT_TRUE(R.AnahtarList().TabloVarmi(QStringLiteral("REZ")));
  // Table names are compared with regard to case.
  EXPECT_FALSE(R.AnahtarList().TabloVarmi(QStringLiteral("rez")));
  // Before keys are read nothing is compared.
  TdkWordRapor Bos;
  QStringList L;
  // Comparing too early raises instead of returning false, so it cannot be taken for a template
  // with missing fields.
  try {
    Bos.Compare(L, cmNormal);
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Anahtar İfadeler Okunmadan Karşılaştırma Yapılamaz..."));
  }
  // Column and row come back counted from zero, so "B3" is column 1, row 2. Lower case is
  // accepted: "aa" is 1 * 26 + 1 = 27, less one gives 26.
  EXPECT_EQ(TDkOOWordExport::CellNameToCR(QStringLiteral("B3")).Col, 1);
  EXPECT_EQ(TDkOOWordExport::CellNameToCR(QStringLiteral("B3")).Row, 2);
  EXPECT_EQ(TDkOOWordExport::CellNameToCR(QStringLiteral("aa1")).Col, 26);
  // ColumnName counts from one, unlike the column CellNameToCR gives: 26 is "Z" here, while a Col
  // of 26 means "AA". Going from one to the other needs one added.
  EXPECT_EQ(TDkOOWordExport::ColumnName(26), QStringLiteral("Z"));
  EXPECT_EQ(TDkOOWordExport::ColumnName(27), QStringLiteral("AA"));
  EXPECT_EQ(TDkOOWordExport::ColumnName(28), QStringLiteral("AB"));
}

// The report run's template road: the report component hands the template to the run
// form, which fills it from the component's data sets and parameters into
// "Temp/tmpprint<ext>" and opens that in the word processor, whatever the process: with the
// desktop's program for the type, or the office's Writer itself on a desktop without one;
// missing keys show in the message window and nothing opens.
TEST_P(DkWordRaporTest, TheReportRunFillsTheTemplateAndOpensIt) {
  // A desktop of the test's own, without a program for documents yet; the system's file
  // types are read through a link to its type database.
  const QString Masaustu = Testing::Home() + QStringLiteral("masaustu/");
  // Has to be looked up before the variables below change, since the search for the type database
  // itself goes by XDG_DATA_DIRS.
  const QString Turler = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                QStandardPaths::LocateDirectory);
  ASSERT_FALSE(Turler.isEmpty()) << "the system's file types (shared-mime-info) are not installed";
  // Each variable is pointed at a folder that bears its own name, so later steps can place a file
  // exactly where that variable is looked up.
  const char *const Yerler[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
  for (const char *V : Yerler)
    qputenv(V, QFile::encodeName(Masaustu + QString::fromLatin1(V)));
  QDir().mkpath(Masaustu + QStringLiteral("XDG_DATA_DIRS"));
  ASSERT_TRUE(QFile::link(Turler, Masaustu + QStringLiteral("XDG_DATA_DIRS/mime")));
  // Clears the four variables on whatever way the case ends from here on, also when an ASSERT
  // returns early. Otherwise later cases in this process would search this case's folders.
  struct TYerler {
    const char *const *Ad;
    ~TYerler() {
      // Ad is a bare pointer without a length, so the 4 has to be kept equal to the number of
      // entries in Yerler.
      for (int I = 0; I < 4; ++I)
        qunsetenv(Ad[I]);
    }
  } YerleriGeriAl{Yerler};
  TTable Cari(QStringLiteral("CARI"), {QStringLiteral("UNVANI")});
  Cari.Add({QStringLiteral("Kuş Oteli")});
  TDkRapor Rapor;
  Rapor.OnGetDataSet = [&](TObject *, const QString &K, TDataSet *&D) {
    D = K.toUpper() == QLatin1String("CARI") ? &Cari.T : nullptr;
  };
  // TARIH is answered as a parameter, yet the check further down still lists it: Compare looks at
  // the fields of the data set, not at the parameters.
  Rapor.OnGetParam = [](TObject *, TComponent *&, const QString &N, QString &V) {
    if (N == QLatin1String("TARIH"))
      V = QStringLiteral("01.02.2026");
  };
  QStringList Opened;
  std::vector<TShellStart> Starts;
  // Takes the place of the real start of a program, so nothing opens on the machine running the
  // test; each request is only recorded.
  SetShellLauncher([&](const TShellStart &S) {
    Starts.push_back(S);
    Opened.append(S.Document.toLocalFile());
    return 0;
  });
  // The launcher holds references to Starts and Opened. This object is declared after them and so
  // destroyed first, which removes the launcher while both still exist.
  struct TReset {
    ~TReset() { SetShellLauncher(nullptr); }
  } Reset;
  const QString T = MakeTemplate(QStringLiteral("Fis"), {QStringLiteral("Firma [CARI.UNVANI] tarih [CARI.TARIH]")});
  // An earlier output is replaced.
  const QString Out = ProgramFolder() + QStringLiteral("Temp/tmpprint") + Ext();
  {
    // The inner block closes the file, so its content is on disk before the report runs.
    QFile Old(Out);
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("eski");
  }
  // TARIH is no field of CARI: the check lists it first.
  QString Listed;
  // Set up before ExportReport, because that call does not return until the message window is
  // closed, and it is this handler that closes it.
  Testing::WhenModal<QDialog>([&](QDialog *D) {
    // Without a text field in the window Listed stays empty, and the check after the call fails.
    if (auto *M = D->findChild<QPlainTextEdit *>())
      Listed = M->toPlainText();
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Geçerli Dosya Aktif Modülle Uyumsuz !!"));
    // One engine is enough: both would write a picture under the same name.
    if (Tip() == wtOOWord)
      Testing::SaveScreenshot(D->grab(), QStringLiteral("template_missing_keys.png"));
    // "&Kapat" by the keyboard.
    for (QPushButton *B : D->findChildren<QPushButton *>())
      if (B->text() == QStringLiteral("&Kapat")) {
        // The key press goes to a button that has the focus, as it would for a user at the
        // keyboard.
        B->setFocus();
        QTest::keyClick(B, Qt::Key_Space);
      }
  });
  Rapor.ExportReport(T, QString(), QStringLiteral("PDF"));
  EXPECT_TRUE(Listed.contains(QStringLiteral("TARIH Alanı Yok."))) << Listed.toStdString();
  EXPECT_TRUE(Opened.isEmpty());
  // The old file is gone although nothing new was written, so a refused run cannot leave an
  // earlier report to be mistaken for its own.
  EXPECT_FALSE(QFileInfo::exists(Out));

  // Without the TARIH key the check passes and no window appears, so this run needs no handler for
  // one.
  const QString T2 = MakeTemplate(QStringLiteral("Fis2"), {QStringLiteral("Firma [CARI.UNVANI] sayın [CARI.UNVANI]")});
  // No program of the desktop's for the document: the office's Writer shows it.
  ASSERT_FALSE(Office::WriterProgram().isEmpty());
  Rapor.Preview(T2);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Program, Office::WriterProgram());
  EXPECT_EQ(Starts[0].Arguments, (QStringList{QStringLiteral("--writer"), Out}));
  const QString Text = OutputText(Out);
  EXPECT_TRUE(Text.contains(QStringLiteral("Firma Kuş Oteli sayın Kuş Oteli"))) << Text.toStdString();

  // The desktop names its word processor for the type: the document goes to the desktop.
  Starts.clear();
  Opened.clear();
  // The type is taken from the output just written, so the entry fits the engine under test.
  const QString Tur = QMimeDatabase().mimeTypeForFile(Out).name();
  QDir().mkpath(Masaustu + QStringLiteral("XDG_DATA_HOME/applications"));
  QFile Giris(Masaustu + QStringLiteral("XDG_DATA_HOME/applications/yazici.desktop"));
  ASSERT_TRUE(Giris.open(QIODevice::WriteOnly));
  // A minimal desktop entry. Its command is not run, since the launcher only records; the entry
  // just has to be found and accepted.
  Giris.write("[Desktop Entry]\nType=Application\nName=Yazici\nExec=/usr/bin/true %f\n");
  Giris.close();
  QDir().mkpath(Masaustu + QStringLiteral("XDG_CONFIG_HOME"));
  // The desktop's default programs are read from this file, one line per type that names the
  // desktop entry by its file name. Both files are closed before the run so that their content is
  // complete on disk.
  QFile Liste(Masaustu + QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"));
  ASSERT_TRUE(Liste.open(QIODevice::WriteOnly));
  Liste.write(("[Default Applications]\n" + Tur + "=yazici.desktop;\n").toUtf8());
  Liste.close();
  // The same report as before; only the desktop's files have changed. The choice of program must
  // therefore be made anew on each run.
  Rapor.Preview(T2);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_TRUE(Starts[0].Program.isEmpty());
  EXPECT_EQ(Opened, QStringList({Out}));
}

// The progress window while the output is written; its button stops the record loop:
// the table keeps its size and the rows after the current record stay empty.
TEST_F(DkWordRaporOne, TheStopButtonEndsTheRecordLoop) {
  TTable Rez(QStringLiteral("REZ"), {QStringLiteral("ADI")});
  for (int I = 1; I <= 6; ++I)
    Rez.Add({QStringLiteral("kişi%1").arg(I)});
  const QString T = ProgramFolder() + QStringLiteral("Dur.odt");
  {
    TdkWordRapor W;
    W.SablonFileCreateFromAnahtar(T, wtOOWord, {QStringLiteral("[$REZ.ADI]")});
  }
  TdkWordRapor R(T);
  QString Copy = T;
  R.SaveToTempFile(Copy, wtOOWord);
  // Counts only the lookups made while the progress window exists. Earlier ones leave the handler
  // before the counter.
  int Lookups = 0;
  QString Caption;
  // D is set before the early return, since the engine also asks for the data set when no window
  // is open.
  R.OnGetDataSet = [&](TObject *, const QString &, TDataSet *&D) {
    D = &Rez.T;
    QWidget *P = R.ProgressWindow();
    if (!P)
      return;
    Caption = P->windowTitle();
    // The user presses "VAZGEÇ" while the third record is written.
    if (++Lookups == 8)
      for (QPushButton *B : P->findChildren<QPushButton *>())
        QTest::mouseClick(B, Qt::LeftButton);
  };
  R.ReadKeyFromFile(Copy, wtOOWord);
  const QString Out = ProgramFolder() + QStringLiteral("Temp/dur.odt");
  // Stopping is not an error: the call returns normally and the document is still saved with what
  // had been filled.
  R.WordFileCreate(Out);
  EXPECT_EQ(Caption, QStringLiteral("Dur.odt Yazılıyor."));
  // The flag stays set after the run, so a caller can tell a stopped report from a complete one.
  EXPECT_TRUE(R.IslemiDurdur());
  EXPECT_EQ(R.ProgressWindow(), nullptr);
  auto D = TOfficeDocument::Load(OfficeConnect(), Out, true);
  ASSERT_EQ(D->TableCount(), 1);
  TOfficeTable Tb = D->Table(0);
  // The table gets its six rows before the loop fills them, which is why a stopped run leaves
  // blank rows and not a shorter table.
  EXPECT_EQ(Tb.RowCount(), 6);
  EXPECT_EQ(Tb.CellText(0, 0), QStringLiteral("kişi1"));
  EXPECT_EQ(Tb.CellText(0, 5), QString());
  // How many lookups a record takes is the engine's own matter, so the exact number of filled rows
  // is left open: at least one, but not all six.
  int Filled = 0;
  for (int I = 0; I < 6; ++I)
    Filled += Tb.CellText(0, I).isEmpty() ? 0 : 1;
  EXPECT_GT(Filled, 0);
  EXPECT_LT(Filled, 6);
}

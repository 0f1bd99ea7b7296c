// The report component: a slot's report, printer and copies, designing by kind, the "#"
// parameters, the runs through the run form's factory, the questions about a file, the
// script's query guard and the report script.
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/RaporSecU.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptWait.h"
#include "dklib/script/engine/ScriptWatch.h"
#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Screen.h"
#include "testing/ModalWindow.h"
#include "testing/QtPrinters.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Drives TDkRapor from outside: tests write slot and report files, put their own functions into
// the DkRaporHooks or the component's events, call a method and look at what came back. A run
// travels from Preview, Print, Pdf or ExportReport through the CreateRunForm hook to
// TRecordingRunForm, which notes it in a TRecorder owned by the test. Methods that open a window
// block, so the code that answers the window is registered before the call. Hooks, printer list
// and script wait time are global, and whoever changes them puts them back.
void WriteText(const QString &AFileName, const QString &AText) {
  QFile F(AFileName);
  // A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  // The text goes out in the Turkish Windows code page, where a letter such as "ş" is one byte;
  // UTF-8 would write two.
  F.write(StringToCp1254(AText));
}

// The texts of a window's labels, joined.
QString WindowText(QWidget *AWindow) {
  // The search goes down through nested widgets, so a label inside a panel is found too.
  QStringList R;
  for (QLabel *L : AWindow->findChildren<QLabel *>())
    R.append(L->text());
  return R.join(QLatin1Char('\n'));
}

// A run form that records its runs (and may fail).
struct TRecorder {
  // One run as seen from inside Execute, while the component's fields still hold that run's
  // values; some of them are cleared when the run ends.
  struct TRun {
    QString File, Process;
    int PrnIndex;
    QString SaveName;
    bool Locked;
  };
  QList<TRun> Runs;
  bool Fail = false;
  // A script the run form compiles, the component it finds by name, what compiling gave.
  QString Script;
  // Borrowed from the test, which must keep it alive during the run.
  TComponent *Named = nullptr;
  bool Compiled = false;
};

// Stands in for the real run form and draws nothing. The recorder it writes to belongs to the
// test, so the notes survive the form.
class TRecordingRunForm : public TDkRaporRunForm {
public:
  explicit TRecordingRunForm(TRecorder *ARec) : FRec(ARec) {}
  void Execute() override {
    // Another thread must not get the lock while a locked run goes on.
    bool Free = true;
    // The try comes from a second thread because the holder's own try proves nothing: a recursive
    // lock would grant it, and for a plain std::mutex it is undefined.
    std::thread T([&] {
      Free = FDkRaporComponent->FPrintCriticalSection.try_lock();
      if (Free)
        FDkRaporComponent->FPrintCriticalSection.unlock();
    });
    // Free may be read only after the join, which also ends the thread's use of this local
    // variable.
    T.join();
    // Noted before the script and the failure below, so a run that throws is in the list as well.
    FRec->Runs.append({FileName, Process, PrnIndex, FDkRaporComponent->DefaultSaveFileName, !Free});
    // Compiling here, inside Execute, is what lets the script's FindComponent reach
    // FindRunComponent of this form.
    if (!FRec->Script.isEmpty())
      FRec->Compiled = FDkRaporComponent->CompileScript(FRec->Script);
    if (FRec->Fail)
      throw Exception(QStringLiteral("run failed"));
  }
  // The name must match exactly; any other name, or no component set, gives null.
  TComponent *FindRunComponent(const QString &AName) override {
    return FRec->Named && FRec->Named->Name() == AName ? FRec->Named : nullptr;
  }

private:
  TRecorder *FRec;
};

// Keep this object alive for as long as reports run, since the hook holds its address. The
// destructor resets the whole hook set, so hooks a test added beside this one go too.
struct TRunnerScope {
  TRecorder Rec;
  TRunnerScope() {
    DkRaporHooks().CreateRunForm = [this] { return new TRecordingRunForm(&Rec); };
  }
  ~TRunnerScope() { DkRaporHooks() = TDkRaporHooks(); }
};

// Three printers with indexes 0 to 2, where 1 (Epson) is the current one; a slot that names no
// usable printer therefore yields 1.
struct TPrinterScope {
  TPrinterScope() { SetDkRaporPrinters({QStringLiteral("HP"), QStringLiteral("Epson"), QStringLiteral("Zebra")}, 1); }
  ~TPrinterScope() { ResetDkRaporPrinters(); }
};

// A report script that never ends: the wait's "Durdur" stops it, the box tells the engine's
// text, the report has no script procedures, and the next compile works.
TEST(DkRaporScript, DurdurStopsAnEndlessReportScriptAndTheBoxTellsIt) {
  // The wait comes after a tenth of a second, not after the program's three seconds.
  const auto Wait = std::exchange(Script::GWaitAfter, std::chrono::milliseconds(100));
  // Runs on every way out of the test, so the shortened wait does not leak into later tests.
  const auto Back = qScopeGuard([Wait] { Script::GWaitAfter = Wait; });
  TDkRapor R;
  bool Clicked = false;
  QString Text;
  // Tells the two windows apart by type. The wait window gets its click and the answer false; the
  // message box that follows is read, closed with Enter and answered with true.
  Testing::TModalDriver Driver([&](QWidget *W) {
    if (auto *Wait = dynamic_cast<Script::TScriptWaitForm *>(W)) {
      // The handler can meet the wait window again before it closes, and must not click twice.
      if (!Clicked)
        QTest::mouseClick(Wait->DurdurButton(), Qt::LeftButton);
      Clicked = true;
      return false;
    }
    Text = WindowText(W);
    QTest::keyClick(W, Qt::Key_Return);
    return true;
  });
  EXPECT_FALSE(R.CompileScript(QStringLiteral("program Report;\r\nvar N: Integer;\r\n"
                                              "procedure StartScript(Sender: TObject);\r\nbegin\r\nend;\r\n"
                                              "begin\r\n  while True do N := N + 1;\r\nend.")));
  EXPECT_TRUE(Clicked);
  // Just the start is compared, because the position after "0." depends on where the stop caught
  // the loop.
  EXPECT_TRUE(Text.trimmed().startsWith(QStringLiteral("Script durduruldu. at 0."))) << Text.toStdString();
  // Counting the script's lines: program 1, var 2, procedure 3, begin 4, end 5, begin 6, and the
  // while loop on 7.
  EXPECT_TRUE(Text.contains(QStringLiteral("Scriptin ana bloğu, satır 7"))) << Text.toStdString();
  // StartScript stands in the text, yet it is not offered, because the main block did not finish.
  EXPECT_FALSE(R.HasStartScript());
  // The same component is used again, so this also shows that the stop request does not cling to
  // it.
  EXPECT_TRUE(R.CompileScript(QStringLiteral("program Report;\r\nprocedure StartScript(Sender: TObject);\r\n"
                                             "begin\r\nend;\r\nbegin\r\nend.")));
  EXPECT_TRUE(R.HasStartScript());
}

} // namespace

TEST(DkRaporSlots, TheReportPrinterAndCopiesOfASlot) {
  TPrinterScope Printers;
  TDkRapor R;
  const QString Slot = Testing::Home() + QStringLiteral("Slot.ini");
  // No slot file: the default, the current printer, one copy.
  EXPECT_EQ(R.DefRaporBul(Slot, QStringLiteral("D.dkrp"), false), QStringLiteral("D.dkrp"));
  // Index 1 is the current printer set by TPrinterScope.
  EXPECT_EQ(R.DefPrinterBul(Slot), 1);
  EXPECT_EQ(R.DefKopyaBul(Slot), 1);

  // Set before the lookups: the PRINTER_ and COPY_ lines with a key apply to the report being
  // printed, and the key is made from this name.
  R.PrintingReportFile = QStringLiteral("R/a.dkrp");
  const QString Key = DkRaporKey(R.PrintingReportFile);
  struct Case {
    QString Text;
    int Printer;
    int Copies;
  };
  // An unknown printer or a copy count that is no number gives the current printer and one copy. A
  // line for the report itself beats the general one, so Zebra (2) and 5 win over HP and 2. When
  // the report's own line is bad, the general line is not tried: PRINTER=Zebra with PRINTER_ key
  // Yok gives 1, and COPY=2 with x gives 1.
  const QList<Case> Cases = {
      {QStringLiteral("[*]PRINTER=\r\n[*]COPY=\r\n"), 1, 1},
      {QStringLiteral("[*]PRINTER=Zebra\r\n[*]COPY=3\r\n"), 2, 3},
      {QStringLiteral("[*]PRINTER=Yok\r\n[*]COPY=abc\r\n"), 1, 1},
      {QStringLiteral("[*]PRINTER=HP\r\n[*]PRINTER_%1=Zebra\r\n[*]COPY=2\r\n[*]COPY_%1=5\r\n").arg(Key), 2, 5},
      {QStringLiteral("[*]PRINTER=Zebra\r\n[*]PRINTER_%1=Yok\r\n[*]COPY=2\r\n[*]COPY_%1=x\r\n").arg(Key), 1, 1},
      {QStringLiteral("[*]printer=Epson\r\n"), 1, 1},
  };
  for (const Case &C : Cases) {
    WriteText(Slot, C.Text);
    EXPECT_EQ(R.DefPrinterBul(Slot), C.Printer) << C.Text.toStdString();
    EXPECT_EQ(R.DefKopyaBul(Slot), C.Copies) << C.Text.toStdString();
  }
  // The marked line wins over the earlier line and over the default passed in.
  WriteText(Slot, QStringLiteral("R/a.dkrp|A\r\n[def]R/b.dkrp\r\n"));
  EXPECT_EQ(R.DefRaporBul(Slot, QStringLiteral("D.dkrp"), false), QStringLiteral("R/b.dkrp"));
}

TEST(DkRaporSlots, TheShowOptionsFlagOpensTheChooserUnlessDesigning) {
  TDkRapor R;
  const QString Slot = Testing::Home() + QStringLiteral("Slot.ini");
  // One slot serves the three calls below; the last line is the flag that brings up the chooser.
  WriteText(Slot, QStringLiteral("R/a.dkrp|Fatura\r\n[def]R/b.dkrp|Fiş\r\n[*]RAPORSECENEKLERINIGOSTER\r\n"));
  // Designing: the "[def]" line decides.
  EXPECT_EQ(R.DefRaporBul(Slot, QStringLiteral("D.dkrp"), true), QStringLiteral("R/b.dkrp"));
  // Printing: the user picks the second row in the chooser and presses Enter.
  QString Title;
  // Must be registered before DefRaporBul, which waits inside the chooser.
  Testing::WhenModal<TRaporSecF>([&](TRaporSecF *F) {
    Title = F->Caption();
    QTreeWidget *L = F->ListView1;
    // Two reports in the slot give three rows, and R/a.dkrp is row 1, so a row number is not the
    // line number in the slot.
    ASSERT_EQ(L->topLevelItemCount(), 3);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->topLevelItem(1)).center());
    EXPECT_FALSE(F->PnlButtons->isVisible());
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  });
  EXPECT_EQ(R.DefRaporBul(Slot, QStringLiteral("D.dkrp"), false), QStringLiteral("R/a.dkrp"));
  EXPECT_EQ(Title, QStringLiteral("Rapor Seciniz"));
  // Closed without a choice: empty.
  Testing::WhenModal<TRaporSecF>([](TRaporSecF *F) { QTest::keyClick(F, Qt::Key_Escape); });
  // Cancelling gives the empty name and not D.dkrp, so a caller can tell it from a slot that is
  // not there.
  EXPECT_EQ(R.DefRaporBul(Slot, QStringLiteral("D.dkrp"), false), QString());
}

TEST(DkRaporDesign, EachKindGoesItsWay) {
  TDkRapor R;
  R.ParametreList()->Add(QStringLiteral("OTELADI|Otel Adı"));
  QStringList Designed, Picked, LinesWhileOpen;
  // The parameter list is copied while the designer is open, because Dizayn extends it just for
  // that time.
  DkRaporHooks().Design = [&](TDkRapor *A, const QString &F) {
    Designed.append(F);
    LinesWhileOpen = A->ParametreList()->Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };
  DkRaporHooks().FieldPicker = [&](TDkRapor *, const QString &F) { Picked.append(F); };

  // ".PRN" in capitals: the message, nothing else.
  QString Text;
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = WindowText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  R.Dizayn(QStringLiteral("R/Etiket.PRN"));
  EXPECT_TRUE(Text.contains(QStringLiteral("prn uzantılı dosyalar için tasarım özelliği yoktur."))) << Text.toStdString();
  // Neither hook was reached, so the refusal comes before the choice between designer and picker.
  EXPECT_TRUE(Designed.isEmpty() && Picked.isEmpty());

  // A template goes to the field picker, which does not block.
  R.Dizayn(QStringLiteral("R/Fatura.odt"));
  EXPECT_EQ(Picked, QStringList{QStringLiteral("R/Fatura.odt")});

  // No extension: the designer, with the filter fields of the form the user works in.
  TForm Form;
  Form.SetName(QStringLiteral("RezListeF"));
  auto *Date = new TDkFiltreDateEdit(&Form);
  Date->SetName(QStringLiteral("GirisTarihi"));
  Date->SetParent(&Form);
  Date->SetF_DkRaporText(QStringLiteral("Giriş Tarihi"));
  // A text of blanks counts as no text, and this control must not appear among the parameters.
  auto *Blank = new TDkFiltreDateEdit(&Form);
  Blank->SetName(QStringLiteral("Bos"));
  Blank->SetParent(&Form);
  Blank->SetF_DkRaporText(QStringLiteral("  "));
  Form.Show();
  // The filter fields come from the active form, and activation takes effect when the events are
  // processed; without these steps the list would lack the extra line.
  Form.activateWindow();
  QApplication::processEvents();
  R.Dizayn(QStringLiteral("R/Yeni"));
  EXPECT_EQ(Designed, QStringList{QStringLiteral("R/Yeni")});
  // The added line is "#", the form's class name, a dot, the control's name, then "|" and its
  // text. The form's own name, RezListeF, plays no part.
  EXPECT_EQ(LinesWhileOpen,
            (QStringList{QStringLiteral("OTELADI|Otel Adı"), QStringLiteral("#") + Form.ClassName() +
                                                                   QStringLiteral(".GirisTarihi|Giriş Tarihi")}));
  // The filter line is gone again, so a second design does not pile up lines.
  EXPECT_EQ(R.ParametreList()->Text(), QStringLiteral("OTELADI|Otel Adı\r\n"));
  EXPECT_EQ(R.FDizaynForm, nullptr);
  // The hooks above refer to local variables and would dangle if they stayed set after the test.
  DkRaporHooks() = TDkRaporHooks();
}

TEST(DkRaporParams, HashParametersReadTheControlsOfOpenForms) {
  TDkRapor R;
  QStringList Asked;
  // Records the names that get as far as the program's own event; "#" names should not be among
  // them.
  R.OnGetParam = [&](TObject *, TComponent *&, const QString &P, QString &V) {
    Asked.append(P);
    V = QStringLiteral("otel");
  };
  TForm Form;
  auto *Date = new TDkFiltreDateEdit(&Form);
  Date->SetName(QStringLiteral("Tarih"));
  auto *Edit = new TEdit(&Form);
  Edit->SetName(QStringLiteral("Adi"));
  Edit->SetText(QStringLiteral("O'Brien"));
  auto *Plain = new TDateEdit(&Form);
  Plain->SetName(QStringLiteral("Gun"));
  Form.Show();
  QApplication::processEvents();
  const QString Cls = Form.ClassName();
  TComponent *C = nullptr;
  auto Param = [&](const QString &P) {
    // Starts from "x" so that a parameter left untouched would show up as such.
    QString V = QStringLiteral("x");
    R.DoGetParam(C, P, V);
    return V;
  };
  // What cannot be found gives one blank, neither an empty text nor an error.
  EXPECT_EQ(Param(QStringLiteral("#TYokF.Adi")), QStringLiteral(" "));
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".Tarih")), QStringLiteral(" ")) << "date 0";
  Date->SetDate(46000);
  // Compared with the control's own text, so the test does not depend on the date format.
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".Tarih")), Date->Text());
  // The quote comes back single; this road does no doubling for SQL.
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".Adi")), QStringLiteral("O'Brien"));
  // A plain date edit without a date gives the blank, not its empty mask.
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".Gun")), QStringLiteral(" "));
  Plain->SetDate(46000);
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".Gun")), Plain->Text());
  // A name that ends at the dot has no control to look up and gives the blank as well.
  EXPECT_EQ(Param(QStringLiteral("#") + Cls + QStringLiteral(".")), QStringLiteral(" "));
  // Checked before the first plain name, so it covers the failed "#" lookups too: they do not fall
  // through to the event.
  EXPECT_TRUE(Asked.isEmpty());
  EXPECT_EQ(Param(QStringLiteral("OTELADI")), QStringLiteral("otel"));
  EXPECT_EQ(Asked, QStringList{QStringLiteral("OTELADI")});
}

TEST(DkRaporRuns, RunsGoThroughTheRunFormAndTheLock) {
  TRunnerScope Scope;
  TDkRapor R;
  R.Preview(QStringLiteral("a.dkrp"));
  R.Print(QStringLiteral("b.dkrp"), 2);
  R.Pdf(QStringLiteral("c.dkrp"));
  R.ExportReport(QStringLiteral("d.dkrp"), QStringLiteral("/tmp/x.html"), QStringLiteral("HTML"));
  // Stops here if a run is missing, since the indexes below would be out of range.
  ASSERT_EQ(Scope.Rec.Runs.size(), 4);
  EXPECT_EQ(Scope.Rec.Runs[0].Process, QStringLiteral("Preview"));
  // Print and Pdf hold the lock during their run; Preview and ExportReport do not.
  EXPECT_FALSE(Scope.Rec.Runs[0].Locked);
  EXPECT_EQ(Scope.Rec.Runs[1].Process, QStringLiteral("Print"));
  EXPECT_EQ(Scope.Rec.Runs[1].PrnIndex, 2);
  EXPECT_TRUE(Scope.Rec.Runs[1].Locked);
  EXPECT_TRUE(Scope.Rec.Runs[2].Locked);
  // The export name is visible to the run form during the run, although the component clears it
  // afterwards.
  EXPECT_EQ(Scope.Rec.Runs[3].SaveName, QStringLiteral("/tmp/x.html"));
  EXPECT_FALSE(Scope.Rec.Runs[3].Locked);
  EXPECT_EQ(R.PrintingReportFile, QStringLiteral("d.dkrp"));
  // The run form is gone once a run returns.
  EXPECT_EQ(R.RunForm(), nullptr);

  // A failing run: the export names are cleared and the lock is free again.
  Scope.Rec.Fail = true;
  // Set by hand to show that the clean-up after a failure clears this name too, not just the one
  // ExportReport was given.
  R.DefaultSaveDialogFileName = QStringLiteral("x.pdf");
  EXPECT_THROW(R.ExportReport(QStringLiteral("d.dkrp"), QStringLiteral("/tmp/y.pdf"), QStringLiteral("PDF")), Exception);
  EXPECT_TRUE(R.DefaultSaveFileName.isEmpty());
  EXPECT_TRUE(R.DefaultSaveDialogFileName.isEmpty());
  EXPECT_THROW(R.Print(QStringLiteral("e.dkrp")), Exception);
  Scope.Rec.Fail = false;
  // Two jobs in one: the component still works after the failures, and the lock is taken and
  // released once more before the check below.
  R.Print(QStringLiteral("f.dkrp"));
  EXPECT_EQ(Scope.Rec.Runs.last().File, QStringLiteral("f.dkrp"));
  bool Free = false;
  // Asked from another thread for the same reason as in the run form; Free starts as false, so
  // only a granted lock passes.
  std::thread T([&] {
    Free = R.FPrintCriticalSection.try_lock();
    if (Free)
      R.FPrintCriticalSection.unlock();
  });
  T.join();
  EXPECT_TRUE(Free);
}

TEST(DkRaporFiles, TextReportsAndPictureSizesAreReadFromTheFile) {
  const QString Home = Testing::Home();
  // Owns the two reports, which own their bands, so nothing here is deleted by hand.
  TComponent Form;
  auto *Z = new TZReport(&Form);
  Z->SetName(QStringLiteral("Report1"));
  // Page height 60 less the column header's 12 leaves the 48 detail lines expected below.
  Z->SetPageHeight(60);
  auto *Header = new TZRBand(Z);
  Header->SetName(QStringLiteral("ZRBand1"));
  // The type, not the name ZRBand1, makes this band the header that GetHasDetailHeader finds.
  Header->SetBandType(QStringLiteral("zbtColumnHeader"));
  Header->SetHeight(12);
  SaveDkrpReport(Home + QStringLiteral("z.dkrp"), {Z});
  auto *Q = new TQuickRep(&Form);
  Q->SetName(QStringLiteral("Report2"));
  auto *Band = new TQRBand(Q);
  Band->SetName(QStringLiteral("DetailBand1"));
  auto *Img = new TQRDBImage(Band);
  Img->SetName(QStringLiteral("Dpst_TQRDBImage"));
  Img->SetWidth(120);
  Img->SetHeight(80);
  SaveDkrpReport(Home + QStringLiteral("q.dkrp"), {Q});

  TDkRapor R;
  EXPECT_TRUE(R.IsFileZReport(Home + QStringLiteral("z.dkrp")));
  EXPECT_FALSE(R.IsFileZReport(Home + QStringLiteral("q.dkrp")));
  // A missing file is simply no text report; nothing is thrown.
  EXPECT_FALSE(R.IsFileZReport(Home + QStringLiteral("none.dkrp")));
  EXPECT_EQ(R.GetDetailCount(Home + QStringLiteral("z.dkrp")), 48);
  EXPECT_TRUE(R.GetHasDetailHeader(Home + QStringLiteral("z.dkrp")));
  // A graphic report has no line count and gives 0.
  EXPECT_EQ(R.GetDetailCount(Home + QStringLiteral("q.dkrp")), 0);
  // Width and height of the picture travel as x and y; a report without a picture gives 0, 0.
  EXPECT_EQ(R.GetQrDBImageSize(Home + QStringLiteral("q.dkrp")), QPoint(120, 80));
  EXPECT_EQ(R.GetQrDBImageSize(Home + QStringLiteral("z.dkrp")), QPoint(0, 0));
  EXPECT_EQ(R.GetQrDBImageSize(Home + QStringLiteral("q.prn")), QPoint(0, 0));
  // Without the file database a "database:" name is the bare name, which is missing.
  EXPECT_EQ(R.ResolveFile(QStringLiteral("database:x.dkrp")), QStringLiteral("x.dkrp"));
}

TEST(DkRaporScript, TheQueryGuardTakesOneSelectOnly) {
  struct Case {
    const char *Sql;
    bool Plain;
  };
  // A semicolon inside a literal or at the very end passes, while one followed by a second
  // statement does not. An unclosed quote or comment is refused, because the end of the statement
  // cannot be told.
  const Case Cases[] = {
      {"select * from REZ", true},
      {"  SELECT ADI FROM REZ WHERE ADI='a;b' ;", true},
      {"with X as (select 1 from RDB$DATABASE) select * from X", true},
      {"select * from REZ; delete from REZ", false},
      {"execute procedure SIL", false},
      {"drop table REZ", false},
      {"alter table REZ add X int", false},
      {"merge into REZ using X on 1=1 when matched then delete", false},
      {"select * from REZ where ADI='unclosed", false},
      {"select 1 from R /* comment", false},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(DkRaporIsPlainSelect(QString::fromLatin1(C.Sql)), C.Plain) << C.Sql;
  // The component refuses before it looks for a connection.
  TDkRapor R;
  // The SQL itself would pass the guard; what fails here is the empty connection name.
  EXPECT_EQ(R.InternalQuery(QStringLiteral("select * from REZ"), QString()), nullptr);
  EXPECT_EQ(R.InternalQuery(QStringLiteral("select * from REZ"), QStringLiteral("ADConnection1")), nullptr)
      << "no core component";
}

TEST(DkRaporScript, CompilesRunsAndBindsTheReportProcedures) {
  TDkRapor R;
  TADMemTable Rez;
  Rez.SetName(QStringLiteral("RezData"));
  // The script asks by key: "REZ" leads to the table although the component is called RezData.
  R.OnGetDataSet = [&](TObject *, const QString &Key, TDataSet *&D) {
    if (Key == QStringLiteral("REZ"))
      D = &Rez;
  };
  TObject *Seen = nullptr;
  // Runs during a compile and gives the engine an extra routine, so the script can hand an object
  // back to the test. It has to be set before CompileScript.
  R.OnScriptCompImport = [&](TObject *, Script::TScriptEngine *E) {
    E->AddRoutine(QStringLiteral("procedure Seen(D: TDataSet);"), [&](Script::TScriptArgs &A) {
      Seen = A[0].AsObject();
      return Script::TValue();
    });
  };
  // Switched off: true and nothing else.
  R.ScriptCompile = false;
  // Text that could not compile still gives true, which proves the compiler was not asked.
  EXPECT_TRUE(R.CompileScript(QStringLiteral("this is no script")));
  R.ScriptCompile = true;
  EXPECT_TRUE(R.CompileScript(QString()));

  // The main block runs within CompileScript, so Seen is already called when that returns;
  // ReportBeforePrint waits until it is called by name.
  const QString Script = QStringLiteral("program Report;\r\n"
                                        "procedure ReportBeforePrint(Sender: TObject; var PrintReport: Boolean);\r\n"
                                        "begin\r\n  PrintReport := False;\r\nend;\r\n"
                                        "begin\r\n  Seen(GetDataSet('REZ'));\r\nend.");
  ASSERT_TRUE(R.CompileScript(Script));
  EXPECT_EQ(Seen, &Rez);
  EXPECT_TRUE(R.HasReportBeforePrint());
  EXPECT_FALSE(R.HasStartScript());
  // Starts as true, so the false below can come only from the script's var parameter.
  bool Print = true;
  R.CallReportBeforePrint(nullptr, Print);
  EXPECT_FALSE(Print);

  // A compile error: the message box with the compiler's texts, False, no bindings.
  QString Text;
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = WindowText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  EXPECT_FALSE(R.CompileScript(QStringLiteral("program Report;\r\nbegin\r\n  Yok(1);\r\nend.")));
  EXPECT_TRUE(Text.contains(QStringLiteral("Derlenen : "))) << Text.toStdString();
  // The earlier script had this procedure; a failed compile drops the old bindings instead of
  // keeping them.
  EXPECT_FALSE(R.HasReportBeforePrint());
  // A run-time error: "<text> at <routine>.<position>".
  Testing::WhenModal<TForm>([&](TForm *F) {
    Text = WindowText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  // Dividing by a variable gets past the compiler, so the zero shows up when the main block runs,
  // and that too makes CompileScript false.
  EXPECT_FALSE(R.CompileScript(QStringLiteral("program Report;\r\nvar A: Integer;\r\nbegin\r\n  A := 0;\r\n  A := 1 div A;\r\nend.")));
  EXPECT_TRUE(Text.contains(QStringLiteral(" at 0."))) << Text.toStdString();
}

TEST(DkRaporParams, AMemoPrintsAPropertyOfTheActiveForm) {
  TDkRapor R;
  TForm Form;
  auto *Edit = new TEdit(&Form);
  Edit->SetName(QStringLiteral("Adi"));
  Edit->SetParent(&Form);
  Edit->SetText(QStringLiteral("Ayşe"));
  Form.Show();
  Form.activateWindow();
  QApplication::processEvents();
  // Without an active form the first case would fail for a reason that has nothing to do with the
  // memo.
  ASSERT_EQ(Screen->ActiveForm(), &Form) << "the form did not become active";
  TComponent Owner;
  auto *Memo = new TQRMemo(&Owner);
  struct Case {
    QString Text;
    QString Printed;
  };
  const QString Cls = Form.ClassName();
  // An empty second text means the memo must keep its command line unchanged.
  const QList<Case> Cases = {
      {QStringLiteral("Command=GetPropValue.") + Cls + QStringLiteral(".Adi.Text"), QStringLiteral("Ayşe")},
      // Another form, a missing component or property, another command: the memo stays.
      {QStringLiteral("Command=getpropvalue.TYokF.Adi.Text"), QString()},
      {QStringLiteral("Command=getpropvalue.") + Cls + QStringLiteral(".Yok.Text"), QString()},
      {QStringLiteral("Command=getpropvalue.") + Cls + QStringLiteral(".Adi.Yok"), QString()},
      {QStringLiteral("Command=other.") + Cls + QStringLiteral(".Adi.Text"), QString()},
  };
  for (const Case &C : Cases) {
    // Set anew for each case, because a successful one replaces the command with the value.
    Memo->SetLines({C.Text});
    TQRMemo *M = Memo;
    R.GetFormPropValue(M);
    // Read from Memo and not from M, so the new text has to be in the memo itself.
    EXPECT_EQ(Memo->Lines().join(QStringLiteral("\r\n")), C.Printed.isEmpty() ? C.Text : C.Printed)
        << C.Text.toStdString();
  }
}

TEST(DkRaporScript, FindComponentIsThereWhileARunFormExists) {
  TRunnerScope Scope;
  TDkRapor R;
  TComponent Label;
  Label.SetName(QStringLiteral("QRLabel1"));
  Scope.Rec.Named = &Label;
  TObject *Found = nullptr;
  R.OnScriptCompImport = [&](TObject *, Script::TScriptEngine *E) {
    E->AddRoutine(QStringLiteral("procedure Found(C: TComponent);"), [&](Script::TScriptArgs &A) {
      Found = A[0].AsObject();
      return Script::TValue();
    });
  };
  // StartScript and EndScript are there to be bound; the main block makes the lookup as soon as
  // the script is compiled.
  const QString Text = QStringLiteral("program Report;\r\n"
                                      "procedure StartScript(Sender: TObject);\r\nbegin\r\nend;\r\n"
                                      "procedure EndScript(Sender: TObject);\r\nbegin\r\nend;\r\n"
                                      "begin\r\n  Found(FindComponent('QRLabel1'));\r\nend.");
  // Preview creates the run form, Execute compiles this text, and FindComponent in its main block
  // ends in FindRunComponent, which returns Label.
  Scope.Rec.Script = Text;
  R.Preview(QStringLiteral("a.dkrp"));
  EXPECT_TRUE(Scope.Rec.Compiled);
  EXPECT_EQ(Found, &Label);
  // The bindings outlive the run form, which is gone when Preview returns.
  EXPECT_TRUE(R.HasStartScript());
  EXPECT_TRUE(R.HasEndScript());
  EXPECT_FALSE(R.HasReportBeforePrint());
  // Without a run form the name is unknown: the compile fails with its message.
  QString Message;
  Testing::WhenModal<TForm>([&](TForm *F) {
    Message = WindowText(F);
    QTest::keyClick(F, Qt::Key_Return);
  });
  // The same text that compiled a moment ago, so the failure comes from the absent run form alone.
  EXPECT_FALSE(R.CompileScript(Text));
  EXPECT_TRUE(Message.contains(QStringLiteral("Derlenen : "))) << Message.toStdString();
  EXPECT_TRUE(Message.contains(QStringLiteral("FindComponent"), Qt::CaseInsensitive)) << Message.toStdString();
}

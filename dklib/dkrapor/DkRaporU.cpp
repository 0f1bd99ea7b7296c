/*
 * Chooses, runs, designs and inspects report files, and hosts the script and temporary queries
 * that a run uses. Preview, Print, EMail, Pdf, Txt, Qrp and ExportReport all end in RunReport,
 * which records the file, empties the dynamic data sets, has the hook make a run form and executes
 * it with a pointer back to this component. PrintingReportFile, FRunForm and DynamicDatasetList
 * are shared state: DefPrinterBul and DefKopyaBul look up settings by the file recorded last.
 * CompileScript has to succeed before the Call methods have a procedure to run. The hooks must be
 * filled beforehand, since RunReport throws without a run form factory.
 */
#include "dklib/dkrapor/DkRaporU.h"

#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/RaporSecU.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TypInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

using Script::TScriptArgs;
using Script::TScriptEngine;
using Script::TValue;

// The object is built on the first call, so start-up code in another library can fill in a hook
// whatever the order in which the libraries initialise.
TDkRaporHooks &DkRaporHooks() {
  static TDkRaporHooks H;
  return H;
}

namespace {
// The extension of a file name, with its dot, in lower case ("" without one).
QString LowerExt(const QString &AFileName) {
  // Taking the file name first keeps a dot in a folder name from counting: "a.b/liste" gives "",
  // while "a.b/Liste.DKRP" gives ".dkrp".
  const QString Name = QFileInfo(AFileName).fileName();
  const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
  return Dot < 0 ? QString() : Name.mid(Dot).toLower();
}

// A cross cast between two base classes, which needs the run-time check: the answer is nullptr for
// a null form and for a widget that is no component.
TComponent *ComponentOf(QWidget *AForm) { return dynamic_cast<TComponent *>(AForm); }
} // namespace

TDkRapor::TDkRapor(TComponent *AOwner)
    : TComponent(AOwner), FFieldList(std::make_unique<TStringList>()),
      FParametreList(std::make_unique<TStringList>()) {}

// The dynamic data sets are raw pointers in a list, so they are deleted by hand here, while the
// members are still alive.
TDkRapor::~TDkRapor() {
  Destroying();
  DynamicDatasetListClear();
}

// The script engine, made for the first report script (a program start needs none).
TScriptEngine *TDkRapor::PSScript() const {
  // FPSScript is mutable, so this const method can create the engine. Later calls return the same
  // engine, which is why a procedure bound by CompileScript can still be called afterwards.
  if (!FPSScript)
    FPSScript = std::make_unique<TScriptEngine>();
  return FPSScript.get();
}

// A null list empties the catalogue instead of being an error; the caller keeps its own list in
// either case.
void TDkRapor::SetFieldList(const TStrings *AValue) {
  if (AValue)
    FFieldList->Assign(AValue);
  else
    FFieldList->Clear();
}

void TDkRapor::SetParametreList(const TStrings *AValue) {
  if (AValue)
    FParametreList->Assign(AValue);
  else
    FParametreList->Clear();
}

// --- Slots.

void TDkRapor::Ayarla(const QString &Dosya, const QString &Varsayilan, bool aTasarimYapabilsin) {
  // ShowModal blocks until the chooser is closed, so the form can live on the stack and its
  // pointer to this component cannot outlast the call.
  TRaporSecF F(nullptr);
  F.FDkRaporComponent = this;
  F.Prepare(Dosya, Varsayilan, false, aTasarimYapabilsin);
  F.ShowModal();
}

// Works like Ayarla but passes true as the third argument of Prepare, and reads the choice from
// the form after it has closed and before it is destroyed.
QString TDkRapor::RaporSec(const QString &Dosya, const QString &Varsayilan) {
  TRaporSecF F(nullptr);
  F.FDkRaporComponent = this;
  F.Prepare(Dosya, Varsayilan, true, true);
  F.ShowModal();
  return F.FReportSelected;
}

QString TDkRapor::DefRaporBul(const QString &Dosya, const QString &Varsayilan, bool Dizayn) {
  // The slot file the report is chosen from: the label road reads its label settings.
  PrintingReportSettingFile = Dosya;
  // Three outcomes: without a slot file the caller's default is returned; a slot that has lines
  // and asks for its options opens the chooser; otherwise the slot's own default is used, with
  // Varsayilan handed on as the fallback. With Dizayn true the chooser is not opened.
  const TDkRaporSlot S = TDkRaporSlot::Load(Dosya);
  if (!S.Exists)
    return Varsayilan;
  if (!S.Lines.isEmpty() && S.ShowOptions() && !Dizayn)
    return RaporSec(Dosya, Varsayilan);
  return S.DefaultReport(Varsayilan);
}

// The general "[*]PRINTER" entry is read first and the entry of the report itself overrides it.
// With printers A, B, C, a general B gives 1 and an own entry C then gives 2. A name that is not
// in the list gives -1, which ends as the current printer, even when the general entry was found.
// PrintingReportFile has to be set before the call, as it forms the key of the own entry.
int TDkRapor::DefPrinterBul(const QString &Dosya) {
  const int Current = DkRaporCurrentPrinter();
  const TDkRaporSlot S = TDkRaporSlot::Load(Dosya);
  if (!S.Exists)
    return Current;
  int R = Current;
  const QStringList Printers = DkRaporPrinterNames();
  const QString All = S.Value(QStringLiteral("[*]PRINTER"));
  if (!All.isEmpty())
    R = int(Printers.indexOf(All));
  const QString Own = S.Value(QStringLiteral("[*]PRINTER_") + DkRaporKey(PrintingReportFile));
  if (!Own.isEmpty())
    R = int(Printers.indexOf(Own));
  return R == -1 ? Current : R;
}

// Uses the same two levels as DefPrinterBul, general entry first and the report's own entry
// second, so PrintingReportFile must be set here too.
int TDkRapor::DefKopyaBul(const QString &Dosya) {
  const TDkRaporSlot S = TDkRaporSlot::Load(Dosya);
  if (!S.Exists)
    return 1;
  int R = 1;
  // An empty value keeps the result so far, while text that is no number resets it to 1: general
  // "3" with no own entry gives 3, general "3" with own "x" gives 1.
  auto Take = [&](const QString &AValue) {
    if (AValue.isEmpty())
      return;
    bool Ok = false;
    const int N = AValue.trimmed().toInt(&Ok);
    R = Ok ? N : 1;
  };
  Take(S.Value(QStringLiteral("[*]COPY")));
  Take(S.Value(QStringLiteral("[*]COPY_") + DkRaporKey(PrintingReportFile)));
  return R;
}

// The extension decides the tool: ".prn" only gets a message, ".dkrp" or no extension goes to the
// designer, and any other extension goes to the template field picker.
void TDkRapor::Dizayn(const QString &Dosya) {
  const QString Ext = LowerExt(Dosya);
  if (Ext == QStringLiteral(".prn")) {
    MessageBox(QStringLiteral("prn uzantılı dosyalar için tasarım özelliği yoktur."), QStringLiteral("Bilgi"),
               MB_ICONINFORMATION);
    return;
  }
  if (!Ext.isEmpty() && Ext != QStringLiteral(".dkrp")) {
    if (DkRaporHooks().FieldPicker)
      DkRaporHooks().FieldPicker(this, Dosya);
    return;
  }
  // The form the user works in: the topmost one, or the one under the chooser.
  TComponent *Form = nullptr;
  if (Screen && Screen->FormCount() > 0) {
    Form = ComponentOf(Screen->Forms(0));
    if (dynamic_cast<TRaporSecF *>(Screen->Forms(0)) && Screen->FormCount() > 1)
      Form = ComponentOf(Screen->Forms(1));
  }
  if (Form)
    for (int I = 0; I < Form->ComponentCount(); ++I) {
      // Each control with a filled F_DkRaporText becomes a temporary parameter. A control edAd
      // with the text "Adı" on a form of class TFrm adds "#TFrm.edAd|Adı"; the part before "|" is
      // the form that DoGetParam later takes apart.
      TComponent *C = Form->Components(I);
      if (!IsPublishedProp(C, QStringLiteral("F_DkRaporText")))
        continue;
      const QString Text = GetPropValue(C, QStringLiteral("F_DkRaporText")).toString();
      if (!Text.trimmed().isEmpty())
        FParametreList->Add(QStringLiteral("#") + Form->ClassName() + QLatin1Char('.') + C->Name() +
                            QLatin1Char('|') + Text);
    }
  // Undoes the temporary state when the designer returns or throws. The loop runs backwards
  // because a deletion shifts the lines after it. Any line starting with "#" is removed, so that
  // prefix is reserved for these entries and the owner's own parameters must not use it.
  struct TCleanUp {
    TDkRapor *R;
    ~TCleanUp() {
      R->FDizaynForm = nullptr;
      for (int I = R->FParametreList->Count() - 1; I >= 0; --I)
        if (R->FParametreList->Strings(I).startsWith(QLatin1Char('#')))
          R->FParametreList->Delete(I);
    }
  } CleanUp{this};
  // The call has to block until the designer is closed: CleanUp runs right after it and takes the
  // temporary parameters away.
  if (DkRaporHooks().Design)
    DkRaporHooks().Design(this, Dosya);
}

// --- Runs.

void TDkRapor::RunReport(const QString &Dosya, const QString &AProcess, int APrnIndex, bool ALock,
                         const QString &APDFFileName) {
  // The lock is taken only when asked for: previews and ExportReport run without it. The mutex is
  // recursive, so a locked run started from inside another on the same thread does not deadlock.
  // Being declared first, the lock is released last, after the clean-up below and after the form
  // is gone.
  std::unique_lock<std::recursive_mutex> Lock(FPrintCriticalSection, std::defer_lock);
  if (ALock)
    Lock.lock();
  PrintingReportFile = Dosya;
  if (!DkRaporHooks().CreateRunForm)
    throw Exception(QStringLiteral("The report run form is not available"));
  // Queries left in the list are dropped before the form exists, so a data set meant for this run
  // has to be added while the form executes, not before.
  DynamicDatasetListClear();
  std::unique_ptr<TDkRaporRunForm> Form(DkRaporHooks().CreateRunForm());
  Form->FDkRaporComponent = this;
  Form->FileName = Dosya;
  Form->Process = AProcess;
  Form->PrnIndex = APrnIndex;
  Form->PDFFileName = APDFFileName;
  // Declared after Form, so it is destroyed before it: the form is still alive when its back
  // pointer is cleared and the queries are deleted. It also runs when Execute throws, which keeps
  // RunForm() from pointing at a dead form.
  struct TClear {
    TDkRapor *R;
    TDkRaporRunForm *F;
    ~TClear() {
      F->FDkRaporComponent = nullptr;
      R->FRunForm = nullptr;
      R->DynamicDatasetListClear();
    }
  } Clear{this, Form.get()};
  FRunForm = Form.get();
  Form->Execute();
}

void TDkRapor::Preview(const QString &Dosya) { RunReport(Dosya, QStringLiteral("Preview"), -1, false); }
void TDkRapor::Preview(const QString &Dosya, int PrnIndex) {
  RunReport(Dosya, QStringLiteral("Preview"), PrnIndex, false);
}
void TDkRapor::Print(const QString &Dosya) { RunReport(Dosya, QStringLiteral("Print"), -1, true); }
void TDkRapor::Print(const QString &Dosya, int PrnIndex) { RunReport(Dosya, QStringLiteral("Print"), PrnIndex, true); }
// An explicitly empty name is replaced as well, so the run form receives a PDF name in either
// case.
void TDkRapor::EMail(const QString &Dosya, const QString &APDFFileName) {
  RunReport(Dosya, QStringLiteral("EMail"), -1, true, APDFFileName.isEmpty() ? QStringLiteral("mail.pdf") : APDFFileName);
}
void TDkRapor::Pdf(const QString &Dosya) { RunReport(Dosya, QStringLiteral("PDF"), -1, true); }
void TDkRapor::Txt(const QString &Dosya) { RunReport(Dosya, QStringLiteral("TXT"), -1, true); }
void TDkRapor::Qrp(const QString &Dosya) { RunReport(Dosya, QStringLiteral("QRP"), -1, true); }

// RunReport has no argument for the export target, so it travels in DefaultSaveFileName. Both
// names are cleared afterwards, also on an exception, because a later interactive run would
// otherwise find the old target.
void TDkRapor::ExportReport(const QString &ADkrpFileName, const QString &AExportFile, const QString &AExportType) {
  DefaultSaveFileName = AExportFile;
  struct TClear {
    TDkRapor *R;
    ~TClear() {
      R->DefaultSaveFileName.clear();
      R->DefaultSaveDialogFileName.clear();
    }
  } Clear{this};
  RunReport(ADkrpFileName, AExportType, -1, false);
}

void TDkRapor::OpenQrp(const QString &Dosya) {
  if (DkRaporHooks().OpenQrp)
    DkRaporHooks().OpenQrp(this, Dosya);
}

// --- Files.

QString TDkRapor::ResolveFile(const QString &Dosya) {
  // A path without "database:" passes straight through. "database:fatura.dkrp" is looked up as
  // "fatura.dkrp"; if the file database, the core component or the record is missing, the bare
  // name is returned with the prefix already removed.
  if (!Dosya.contains(QStringLiteral("database:")))
    return Dosya;
  QString Name = Dosya;
  Name.remove(QStringLiteral("database:"));
  if (!DkDBDosya || !DkGenel)
    return Name;
  if (!DkDBDosya->FiltreKonumlan(DkDbDosyaProgramTanimi + QStringLiteral("_1")))
    return Name;
  TDataSet *Q = DkDBDosya->FiltreQuery();
  for (Q->First(); !Q->Eof(); Q->Next()) {
    TField *F = Q->FindField(QStringLiteral("DOSYAADI"));
    // The comparison is exact, including case. The target is a plain concatenation, so TempDizini
    // has to end with a path separator.
    if (F && F->AsString() == Name) {
      const QString Target = DkGenel->TempDizini() + Name;
      DkGenel->GDBFileSaveAs(Name, dynamic_cast<TBlobField *>(Q->FieldByName(QStringLiteral("FILEDATA"))), Target);
      return Target;
    }
  }
  return Name;
}

// Recognises a text report by its content, not its extension. Upper-casing the data makes the
// class name match in any case, and the byte 0x07 must follow it directly. A file that cannot be
// opened answers false.
bool TDkRapor::IsFileZReport(const QString &RFileName) {
  QFile F(ResolveFile(RFileName));
  if (!F.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Data = F.readAll().toUpper();
  return Data.contains(QByteArray("TZREPORT\x07"));
}

namespace {
// The last text page of a report that is no template, with the components kept alive.
struct TLoaded {
  TComponent Owner;
  QList<TDkrpComponent *> Top;
  // A load error is swallowed and leaves Top empty, so the questions below answer 0, false or an
  // empty size for an unreadable file. The pointers in Top must not be used after this object is
  // gone.
  explicit TLoaded(const QString &AFileName) {
    try {
      Top = LoadDkrpReport(AFileName, &Owner);
    } catch (const Exception &) {
    }
  }
  // The loop does not stop at the first match, so a later page replaces an earlier one; pages with
  // the tag -100 are passed over.
  TZReport *LastZPage() const {
    TZReport *R = nullptr;
    for (TDkrpComponent *C : Top)
      if (auto *Z = dynamic_cast<TZReport *>(C); Z && Z->Tag() != -100)
        R = Z;
    return R;
  }
};

// Searches depth first and without regard to case: a component is compared before its children,
// and its whole subtree before its next sibling.
TDkrpComponent *FindNamed(const QList<TDkrpComponent *> &AList, const QString &AName) {
  for (TDkrpComponent *C : AList) {
    if (C->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return C;
    if (TDkrpComponent *D = FindNamed(C->Children(), AName))
      return D;
  }
  return nullptr;
}
} // namespace

// The page height less the column header: a height of 60 with a header of 3 gives 57. Other bands
// are not subtracted, and a file without a usable text page gives 0.
int TDkRapor::GetDetailCount(const QString &Dosya) {
  TLoaded L(ResolveFile(Dosya));
  TZReport *Z = L.LastZPage();
  if (!Z)
    return 0;
  int R = Z->PageHeight();
  if (TZRBand *H = Z->BandOf(QStringLiteral("zbtColumnHeader")))
    R -= H->Height();
  return R;
}

bool TDkRapor::GetHasDetailHeader(const QString &Dosya) {
  TLoaded L(ResolveFile(Dosya));
  TZReport *Z = L.LastZPage();
  return Z && Z->BandOf(QStringLiteral("zbtColumnHeader"));
}

// The image is found by its fixed name. The cast also covers a failed search, since casting
// nullptr gives nullptr, and a control of that name but of another class counts as not found.
QPoint TDkRapor::GetQrDBImageSize(const QString &Dosya) {
  if (LowerExt(Dosya) != QStringLiteral(".dkrp"))
    return QPoint(0, 0);
  TLoaded L(ResolveFile(Dosya));
  TDkrpComponent *C = FindNamed(L.Top, QStringLiteral("Dpst_TQRDBImage"));
  if (!dynamic_cast<TQRDBImage *>(C))
    return QPoint(0, 0);
  return QPoint(C->Width(), C->Height());
}

// Dots and line breaks both separate the parts, so "Command=getpropvalue.TFrm.edAd.Text" becomes
// four lines. Once the command line is removed, Lines[0] is the form class, Lines[1] the component
// and Lines[2] the property. Whenever a part is missing or does not match, the memo keeps its
// text.
void TDkRapor::GetFormPropValue(TQRMemo *&aQRMemo) {
  if (!aQRMemo)
    return;
  QString Text = aQRMemo->Lines().join(QStringLiteral("\r\n"));
  Text.replace(QLatin1Char('.'), QStringLiteral("\r\n"));
  QStringList Lines = Text.split(QStringLiteral("\r\n"));
  QString Command;
  for (const QString &L : Lines)
    if (L.section(QLatin1Char('='), 0, 0).compare(QStringLiteral("Command"), Qt::CaseInsensitive) == 0) {
      Command = L.section(QLatin1Char('='), 1);
      break;
    }
  if (Command.toLower() != QStringLiteral("getpropvalue"))
    return;
  Lines.removeFirst();
  if (Lines.size() < 3)
    return;
  QWidget *Target = nullptr;
  auto *Main = qobject_cast<TForm *>(Application ? Application->MainForm() : nullptr);
  // In an MDI application the form the user works in is the active child of the main window, so
  // that one is taken instead of the screen's active form.
  if (Main && Main->FormStyle() == fsMDIForm)
    Target = Main->ActiveMDIChild();
  else if (Screen)
    Target = Screen->ActiveForm();
  TComponent *Form = ComponentOf(Target);
  if (!Form || Form->ClassName().compare(Lines[0], Qt::CaseInsensitive) != 0)
    return;
  TComponent *C = Form->FindComponent(Lines[1]);
  if (!C || !IsPublishedProp(C, Lines[2]))
    return;
  try {
    aQRMemo->SetLines(GetPropValue(C, Lines[2]).toString().split(QRegularExpression(QStringLiteral("\r\n|\n"))));
  } catch (const Exception &) {
  }
}

// --- Events.

void TDkRapor::DoGetDataSet(const QString &DataStr, TDataSet *&Gdataset) {
  // The owner is asked first, so its data set wins over a dynamic one of the same name; the
  // dynamic list only fills in when the owner leaves nullptr.
  if (OnGetDataSet)
    OnGetDataSet(this, DataStr, Gdataset);
  if (!Gdataset && !DynamicDatasetList.isEmpty())
    Gdataset = DynamicDatasetFind(DataStr);
}

// A name without "#" is the owner's business. A name such as "#TFrm.edAd" is answered here from
// the open forms: the part up to the first dot is the form class, the rest is the control.
void TDkRapor::DoGetParam(TComponent *&Component, const QString &ParamStr, QString &GValue) {
  if (!ParamStr.startsWith(QLatin1Char('#'))) {
    if (OnGetParam)
      OnGetParam(this, Component, ParamStr, GValue);
    return;
  }
  // The single space is the answer that remains when the form is not open, the control is missing
  // or has no Text property, or a date edit is blank.
  GValue = QStringLiteral(" ");
  const QString Rest = ParamStr.mid(1);
  const qsizetype Dot = Rest.indexOf(QLatin1Char('.'));
  const QString FormClass = Dot < 0 ? Rest : Rest.left(Dot);
  const QString Control = Dot < 0 ? QString() : Rest.mid(Dot + 1);
  if (!Screen)
    return;
  // The first form of the class in the screen's order decides: once it is found the method
  // returns, whether or not the control exists on it.
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TComponent *Form = ComponentOf(Screen->Forms(I));
    if (!Form || Form->ClassName() != FormClass)
      continue;
    if (Control.trimmed().isEmpty())
      return;
    TComponent *C = Form->FindComponent(Control);
    if (!C)
      return;
    // A date edit (the filter's or a plain one) gives its text only while it holds a date:
    // a blank one would print its empty mask.
    if (auto *D = dynamic_cast<TDateEdit *>(C)) {
      if (D->Date() > 0)
        GValue = D->Text();
    } else if (IsPublishedProp(C, QStringLiteral("Text")))
      GValue = GetPropValue(C, QStringLiteral("Text")).toString();
    return;
  }
}

// The index keeps the caller's preset value when the owner has no handler.
void TDkRapor::DoGetPrinter(int &PrnIndex) {
  if (OnGetPrinterIndex)
    OnGetPrinterIndex(this, PrnIndex);
}
void TDkRapor::DoGetPrinterCopies(int &Copies) {
  if (OnGetPrinterCopies)
    OnGetPrinterCopies(this, Copies);
}
void TDkRapor::DoGetSqlContent(TComponent *&QrMemoComponent) {
  if (OnGetSQLContent)
    OnGetSQLContent(this, QrMemoComponent);
}
// Unlike the printer index and the copy count, a preset value does not survive: without a handler
// the address comes back empty.
void TDkRapor::DoGetMailAdress(QString &MailAdress) {
  MailAdress.clear();
  if (OnGetMailAdress)
    OnGetMailAdress(this, MailAdress);
}
void TDkRapor::DoBeforeReportPrint(TComponent *Component) {
  if (OnBeforeReportPrint)
    OnBeforeReportPrint(this, Component);
}
void TDkRapor::DoAfterReportPrint(TComponent *Component) {
  if (OnAfterReportPrint)
    OnAfterReportPrint(this, Component);
}
void TDkRapor::DoLabelPrint(TComponent *Component, QString &Value) {
  if (OnLabelPrint)
    OnLabelPrint(this, Component, Value);
}

void TDkRapor::SetAllDbDosya(const QList<TDkDBResDosya *> &AComps, const QStringList &ANames) {
  DkDbDosyaAllComp = AComps;
  DkDbDosyaAllName = ANames;
}

// The order of AComps is significant, because DynamicDatasetAdd picks a connection by its position
// counted from 1. The pointers are stored without ownership, so the connections have to outlive
// their use here.
void TDkRapor::SetAllDbConn(const QList<TADConnection *> &AComps, const QStringList &ANames) {
  DkDbConnAllComp = AComps;
  DkDbConnAllName = ANames;
}

// --- Dynamic data sets.

TDkAdQuery *TDkRapor::DynamicDatasetAdd(const QString &ADb, const QString &AName, const QString &ASql,
                                        const QString &AMasterTable) {
  // ADb is a position written in digits: "2" means DkDbConnAllComp[1]. Text with other characters,
  // "0", a position past the end and a number too large for int (toInt then gives 0) all answer
  // nullptr, and nothing is added to the list.
  if (!DkGenel)
    return nullptr;
  static const QRegularExpression Digits(QStringLiteral("^[0-9]+$"));
  if (!Digits.match(ADb).hasMatch())
    return nullptr;
  const int N = ADb.toInt();
  if (N < 1 || N > DkDbConnAllComp.size())
    return nullptr;
  TDkAdQuery *Q = DkGenel->QueryCreate(DkDbConnAllComp[N - 1], QString(), false, nullptr);
  // The name is normalised just as DynamicDatasetFind normalises its key. The query has to be
  // named and in the list before DynamicDatasetOpen is called, which finds it by that name.
  Q->SetName(TDkGenelCmp::FUPEng(AName));
  DynamicDatasetList.append(Q);
  if (!AMasterTable.trimmed().isEmpty()) {
    // A master that is unknown, closed or empty has no record to take GETVALUE values from, so the
    // query is returned unopened but registered, and DynamicDatasetOpen can be called for it
    // later.
    TDataSet *Master = nullptr;
    DoGetDataSet(AMasterTable, Master);
    if (!Master || !Master->Active() || Master->IsEmpty())
      return Q;
  }
  DynamicDatasetOpen(ADb, AName, ASql, AMasterTable);
  return Q;
}

TDkAdQuery *TDkRapor::DynamicDatasetOpen(const QString &ADb, const QString &AName, const QString &ASql,
                                         const QString &AMasterTable) {
  Q_UNUSED(ADb);
  Q_UNUSED(AMasterTable);
  // The connection was fixed when the query was added, so only the name and the SQL count here. A
  // query found also proves that DkGenel is set, as the search answers nullptr without it.
  TDkAdQuery *Q = DynamicDatasetFind(AName);
  if (!Q)
    return nullptr;
  QString Sql = ASql;
  // The GETVALUE(key.FIELD) placeholders, left to right.
  QStringList Found;
  // Scan is a working copy. Replacing a found placeholder with "SET" lets the next search move on,
  // and as all its identical copies go at once, it is listed once. A placeholder without a closing
  // bracket ends the search.
  QString Scan = ASql;
  for (;;) {
    const qsizetype At = Scan.indexOf(QStringLiteral("GETVALUE("));
    if (At < 0)
      break;
    const qsizetype End = Scan.indexOf(QLatin1Char(')'), At);
    if (End < 0)
      break;
    const QString P = Scan.mid(At, End - At + 1);
    Found.append(P);
    Scan.replace(P, QStringLiteral("SET"));
  }
  for (const QString &P : Found) {
    // "GETVALUE(" has 9 characters and the closing bracket is the tenth to drop:
    // "GETVALUE(cari.KOD)" has 18, so mid(9, 8) leaves "cari.KOD". A placeholder without a dot or
    // with an unknown data set stays in the SQL as it is.
    const QString Inner = P.mid(9, P.size() - 10);
    const qsizetype Dot = Inner.indexOf(QLatin1Char('.'));
    if (Dot < 0)
      continue;
    TDataSet *D = nullptr;
    DoGetDataSet(Inner.left(Dot), D);
    if (!D)
      continue;
    QString Value = D->FieldByName(Inner.mid(Dot + 1))->AsString();
    // Quotes are doubled so that a value such as D'Or, placed between quotes in the SQL, does not
    // end the literal early.
    Value.replace(QLatin1Char('\''), QStringLiteral("''"));
    Sql.replace(P, Value);
  }
  // With company code 7, "STOK%sb" becomes "STOK7". The text stays unchanged when the company
  // component or the function that gives its code is not set.
  if (Sql.contains(QStringLiteral("%sb")) && DkZSG && ActiveCompanyCode)
    Sql.replace(QStringLiteral("%sb"), QString::number(ActiveCompanyCode()));
  DkGenel->SQLCalistir2(Q, Sql);
  return Q;
}

TDkAdQuery *TDkRapor::DynamicDatasetFind(const QString &AName) {
  if (!DkGenel || AName.trimmed().isEmpty())
    return nullptr;
  const QString Key = TDkGenelCmp::FUPEng(AName);
  for (TDkAdQuery *Q : DynamicDatasetList)
    if (Q->Name() == Key)
      return Q;
  return nullptr;
}

// Queries already being destroyed are skipped, as deleting them again would be a double delete;
// the others are closed before they go. The list is emptied at the end, so a repeated call does
// nothing.
void TDkRapor::DynamicDatasetListClear() {
  for (qsizetype I = DynamicDatasetList.size() - 1; I >= 0; --I) {
    TDkAdQuery *Q = DynamicDatasetList[I];
    if (Q->ComponentState().Contains(csDestroying))
      continue;
    if (Q->Active())
      Q->Close();
    delete Q;
  }
  DynamicDatasetList.clear();
}

// --- Script.

bool DkRaporIsPlainSelect(const QString &ASql) {
  // The text without its literals and comments.
  QString Bare;
  for (qsizetype I = 0; I < ASql.size(); ++I) {
    const QChar C = ASql[I];
    if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
      // A doubled quote needs no special case: 'a''b' is read as two literals side by side. An
      // unclosed literal is refused, because the rest of the text could not be judged.
      const qsizetype End = ASql.indexOf(C, I + 1);
      if (End < 0)
        return false;
      I = End;
      Bare += QLatin1Char(' ');
    } else if (C == QLatin1Char('-') && I + 1 < ASql.size() && ASql[I + 1] == QLatin1Char('-')) {
      const qsizetype End = ASql.indexOf(QLatin1Char('\n'), I);
      I = End < 0 ? ASql.size() : End;
      Bare += QLatin1Char(' ');
    } else if (C == QLatin1Char('/') && I + 1 < ASql.size() && ASql[I + 1] == QLatin1Char('*')) {
      const qsizetype End = ASql.indexOf(QStringLiteral("*/"), I + 2);
      if (End < 0)
        return false;
      I = End + 1;
      Bare += QLatin1Char(' ');
    } else
      Bare += C;
  }
  QString T = Bare.trimmed();
  // Semicolons at the end are harmless and are dropped one by one, so "SELECT 1 ; ;" passes; one
  // that remains after that separates two statements.
  while (T.endsWith(QLatin1Char(';')))
    T = T.chopped(1).trimmed();
  if (T.contains(QLatin1Char(';')))
    return false;
  // Opening brackets may come first, as in "((SELECT". WITH is accepted too, which is why the word
  // check below is needed: a WITH clause can also introduce a writing statement.
  static const QRegularExpression Head(QStringLiteral("^(\\(\\s*)*(SELECT|WITH)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Whole words only: a column LAST_UPDATE passes because the underscore belongs to the word,
  // while UPDATE standing alone is refused.
  static const QRegularExpression Writes(
      QStringLiteral("\\b(DELETE|UPDATE|INSERT|MERGE|EXECUTE|EXEC|DROP|ALTER|CREATE|GRANT|REVOKE|RECREATE|COMMIT|"
                     "ROLLBACK)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (!Head.match(T).hasMatch())
    return false;
  return !Writes.match(T).hasMatch();
}

namespace {
// The run forms alive (a report script reaches the data sets of its run through them).
QList<TDkRaporRunForm *> &LiveRunForms() {
  static QList<TDkRaporRunForm *> L;
  return L;
}
} // namespace

// Registering in the base constructor and leaving in the destructor covers all derived forms, and
// keeps Holding from reaching a form that has been destroyed.
TDkRaporRunForm::TDkRaporRunForm() { LiveRunForms().append(this); }

TDkRaporRunForm::~TDkRaporRunForm() { LiveRunForms().removeAll(this); }

// Forms are asked in the order of their creation, and the first one that claims the component is
// the answer.
TDkRaporRunForm *TDkRaporRunForm::Holding(TComponent *AComponent) {
  if (!AComponent)
    return nullptr;
  for (TDkRaporRunForm *F : LiveRunForms())
    if (F->HoldsRunComponent(AComponent))
      return F;
  return nullptr;
}

// Serves the script's GetDataSet function and asks the owner alone; unlike DoGetDataSet it does
// not look in the dynamic data sets.
TDataSet *TDkRapor::InternalGetDataSet(const QString &DataStr) {
  TDataSet *R = nullptr;
  if (OnGetDataSet)
    OnGetDataSet(this, DataStr, R);
  return R;
}

TDataSet *TDkRapor::InternalQuery(const QString &Sql, const QString &ConnectionName) {
  if (ConnectionName.isEmpty() || !DkGenel)
    return nullptr;
  // The words anywhere (literals too), and then one SELECT statement only.
  const QString Upper = Sql.toUpper();
  // Stricter than DkRaporIsPlainSelect: these three words are refused even inside a literal or a
  // longer name, so a query on a column LAST_UPDATE answers nullptr here.
  if (Upper.contains(QStringLiteral("DELETE")) || Upper.contains(QStringLiteral("UPDATE")) ||
      Upper.contains(QStringLiteral("INSERT")) || !DkRaporIsPlainSelect(Sql))
    return nullptr;
  // The data modules: the application's components that are no forms.
  TADConnection *Conn = nullptr;
  // The loop does not stop at a match, so when several modules have a connection of this name, the
  // last one is used.
  if (Application)
    for (int I = 0; I < Application->ComponentCount(); ++I) {
      TComponent *M = Application->Components(I);
      if (dynamic_cast<QWidget *>(M))
        continue;
      if (auto *C = dynamic_cast<TADConnection *>(M->FindComponent(ConnectionName)))
        Conn = C;
    }
  if (!Conn)
    return nullptr;
  return DkGenel->QueryCreate(Conn, Sql, false, nullptr);
}

namespace {
// The script's error box: the engine's text and its place (routine and position), then
// the place in lines.
void ShowScriptError(const Script::TRuntimeError &AError) {
  QString Text = AError.Text + QStringLiteral(" at ") + QString::number(AError.Routine) + QLatin1Char('.') +
                 QString::number(AError.Pos);
  Text += QStringLiteral("\r\n\r\nScriptin ") +
          (AError.RoutineName.isEmpty() || AError.Routine == 0 ? QStringLiteral("ana bloğu")
                                                              : AError.RoutineName + QStringLiteral(" yordamı")) +
          QStringLiteral(", satır %1, sütun %2.").arg(AError.Row).arg(AError.Col);
  MessageBox(Text, QStringLiteral("Rapor Scripti"), MB_OK | MB_ICONERROR);
}

// Calls a procedure of the compiled report script. A run-time error or a stop ("Durdur")
// is shown in the script's error box and answers false; an error of the program's own code
// that the script let through is shown the same way.
bool DkRaporCallScript(TScriptEngine &E, const QString &AName, std::vector<TValue> &AArgs) {
  bool Failed = false;
  // Failed is set for errors the engine reports through its event; errors that pass through
  // CallEvent reach the catch below. The earlier handler has to be restored on every way out,
  // because the engine lives on and this lambda refers to a local variable.
  auto Before = std::exchange(E.OnException, [&Failed](const QString &) { Failed = true; });
  const auto Restore = qScopeGuard([&] { E.OnException = std::move(Before); });
  try {
    TScriptEngine::CallEvent(E.GetMethod(AName), AArgs);
  } catch (const Exception &X) {
    // The place comes from the engine's last error record, while the text is taken from the
    // exception that was caught.
    Script::TRuntimeError R = E.RuntimeError();
    R.Text = X.Message;
    ShowScriptError(R);
    return false;
  }
  if (Failed)
    ShowScriptError(E.RuntimeError());
  return !Failed;
}
} // namespace

// Answers true when there is nothing to do, so false means a reported error or a stopped script.
// The bound names are cleared before the empty-script check, otherwise a report without a script
// would call procedures bound for the previous one.
bool TDkRapor::CompileScript(const QString &ScriptStr) {
  if (!ScriptCompile)
    return true;
  FReportBeforePrint.clear();
  FStartScript.clear();
  FEndScript.clear();
  if (ScriptStr.isEmpty())
    return true;
  TScriptEngine &E = *PSScript();
  // The owner's declarations are added first, then the built-in variables and functions. The
  // lambdas look up the owner's events and FRunForm when they are called, not when they are
  // created.
  E.OnCompImport = [this](TScriptEngine &AEngine) {
    if (OnScriptCompImport)
      OnScriptCompImport(this, &AEngine);
    AEngine.AddVariable(QStringLiteral("Application"), QStringLiteral("TApplication"),
                        TValue(static_cast<TObject *>(Application)));
    AEngine.AddVariable(QStringLiteral("Self"), QStringLiteral("TForm"), TValue(static_cast<TObject *>(this)));
    AEngine.AddRoutine(QStringLiteral("function GetDataSet(const DataStr: String) : TDataset;"),
                       [this](TScriptArgs &A) { return TValue(static_cast<TObject *>(InternalGetDataSet(A[0].AsString()))); });
    AEngine.AddRoutine(QStringLiteral("function Query(const Sql: String;ConnectionName : String) : TDataset;"),
                       [this](TScriptArgs &A) {
                         return TValue(static_cast<TObject *>(InternalQuery(A[0].AsString(), A[1].AsString())));
                       });
    // FindComponent is declared only while a run is in progress, so a script that uses it does not
    // compile outside one. The second test inside covers a call made after the run form has gone.
    if (FRunForm)
      AEngine.AddRoutine(QStringLiteral("function FindComponent(const AName: string): TComponent;"),
                         [this](TScriptArgs &A) {
                           return TValue(static_cast<TObject *>(FRunForm ? FRunForm->FindRunComponent(A[0].AsString())
                                                                         : nullptr));
                         });
  };
  E.OnExecImport = [this](TScriptEngine &AEngine) {
    AEngine.SetVariable(QStringLiteral("Application"), TValue(static_cast<TObject *>(Application)));
    if (OnScriptExecImport)
      OnScriptExecImport(this, &AEngine, &AEngine);
  };
  if (!E.Compile(ScriptStr)) {
    QString Msg;
    for (const Script::TScriptMessage &M : E.Messages())
      Msg += QStringLiteral("\r\n") + QStringLiteral("Derlenen : ") + M.FullText();
    MessageBox(Msg, QString(), MB_OK);
    return false;
  }
  // Runs the main block, so its initialisation is done before any procedure is called. A main
  // block that was aborted ends without a message but still answers false.
  if (!E.Run()) {
    if (!E.RuntimeError().Aborted)
      ShowScriptError(E.RuntimeError());
    return false;
  }
  // Names are bound only after compiling and running have succeeded. After a failure all three
  // stay empty, and the Call methods would then answer true without doing anything, so the caller
  // has to heed the false result.
  auto Bind = [&](const char *AName, QString &ATarget) {
    if (E.HasRoutine(QLatin1String(AName)))
      ATarget = QLatin1String(AName);
  };
  Bind("ReportBeforePrint", FReportBeforePrint);
  Bind("StartScript", FStartScript);
  Bind("EndScript", FEndScript);
  return true;
}

bool TDkRapor::HasReportBeforePrint() const { return !FReportBeforePrint.isEmpty(); }
bool TDkRapor::HasStartScript() const { return !FStartScript.isEmpty(); }
bool TDkRapor::HasEndScript() const { return !FEndScript.isEmpty(); }

// An absent procedure counts as success; false means that the script failed or stopped and its
// error box was already shown.
bool TDkRapor::CallStartScript() {
  if (FStartScript.isEmpty())
    return true;
  std::vector<TValue> Args{TValue(static_cast<TObject *>(nullptr))};
  return DkRaporCallScript(*PSScript(), FStartScript, Args);
}

// PrintReport goes in as the second argument and is read back from the same slot, which is how the
// script's var parameter returns its value. When the call fails, the caller's value is left
// untouched.
bool TDkRapor::CallReportBeforePrint(TComponent *AReport, bool &PrintReport) {
  if (FReportBeforePrint.isEmpty())
    return true;
  std::vector<TValue> Args{TValue(static_cast<TObject *>(AReport)), TValue(PrintReport)};
  if (!DkRaporCallScript(*PSScript(), FReportBeforePrint, Args))
    return false;
  PrintReport = Args[1].AsBool();
  return true;
}

bool TDkRapor::CallEndScript() {
  if (FEndScript.isEmpty())
    return true;
  std::vector<TValue> Args{TValue(static_cast<TObject *>(nullptr))};
  return DkRaporCallScript(*PSScript(), FEndScript, Args);
}

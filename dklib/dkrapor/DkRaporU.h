#pragma once
// TDkRapor: the report component of the main form, through which forms design, choose,
// preview and print their reports. The component holds no data of its own: it asks its
// owner for data sets, parameter values, the printer and the copy count through its
// events, and it carries the two catalogues the designer offers, the data fields
// (FieldList) and the parameters (ParametreList).
//
// FieldList: one line per field with six parts, each followed by "|": module key, module
// caption, data set key, data set caption, field name, field caption; lines beginning
// with "//" are group titles. ParametreList: one line per parameter, its name, "|" and its
// caption.
//
// A report runs in a fresh run form made by the factory of DkRaporHooks(); the designer
// and the template field picker are reached through the same hooks (the libraries that
// hold them fill them when the program starts).
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class TADConnection;
class TDataSet;
class TDkAdQuery;
class TDkDBResDosya;
class TDkGenelCmp;
class TDkRapor;
class TQRMemo;
namespace Script {
class TScriptEngine;
}

// The owner gives the data set registered under the key DataStr (or leaves it nullptr).
using TGetDataSetEvent = std::function<void(TObject *Sender, const QString &DataStr, TDataSet *&Gdataset)>;
// The owner gives the value of a named parameter for the report control that asks.
using TGetParamEvent =
    std::function<void(TObject *Sender, TComponent *&Component, const QString &ParamStr, QString &GValue)>;
// The owner may change the printer index the caller preset.
using TGetPrinterIndexEvent = std::function<void(TObject *Sender, int &PrnIndex)>;
// The owner may change the copy count (preset to 1).
using TGetPrinterCopies = std::function<void(TObject *Sender, int &Copies)>;
// The owner may fill a memo control of a band report before it prints.
using TGetSQLContent = std::function<void(TObject *Sender, TComponent *&QrMemoComponent)>;
// The default recipient of a mailed report.
using TGetMailAdres = std::function<void(TObject *Sender, QString &MailAdress)>;
// A band or text report just before it is shown, printed or exported (and after printing).
using TBeforeReportPrint = std::function<void(TObject *Sender, TComponent *Component)>;
// A label-like control as it prints; the owner may change the printed text.
using TsLabelPrint = std::function<void(TObject *Sender, TComponent *Component, QString &Value)>;
// Further declarations for the script compiler, and their run-time implementations.
using TScriptCompImport = std::function<void(TObject *Sender, Script::TScriptEngine *Compiler)>;
using TScriptExecImport = std::function<void(TObject *Sender, Script::TScriptEngine *Executer, Script::TScriptEngine *ClassImporter)>;

// The run form of one report run. The component fills FDkRaporComponent, the file, the
// process and the preset printer, calls Execute and frees the form.
class TDkRaporRunForm {
public:
  TDkRaporRunForm();
  TDkRaporRunForm(const TDkRaporRunForm &) = delete;
  TDkRaporRunForm &operator=(const TDkRaporRunForm &) = delete;
  virtual ~TDkRaporRunForm();
  TDkRapor *FDkRaporComponent = nullptr;
  QString FileName;
  QString Process;      // "Preview", "Print", "EMail", "PDF", "TXT", "QRP" or an export type
  int PrnIndex = -1;    // the printer preset by the caller, -1 none
  QString PDFFileName;  // EMail: the PDF the report is saved as
  virtual void Execute() = 0;
  // A component of the run form by name (the script's FindComponent).
  virtual TComponent *FindRunComponent(const QString &AName) = 0;
  // Whether the report components of the run include this one.
  virtual bool HoldsRunComponent(TComponent *) const { return false; }
  // The data set bound to a report component of the run (nullptr: none), and binding one in
  // its place (the report script's DataSet of a page, band or control).
  virtual TDataSet *RunDataSet(TComponent *) const { return nullptr; }
  virtual void SetRunDataSet(TComponent *, TDataSet *) {}
  // The living run form whose report components include this one (nullptr: none).
  static TDkRaporRunForm *Holding(TComponent *AComponent);
};

struct TDkRaporHooks {
  // Makes the run form of one run.
  std::function<TDkRaporRunForm *()> CreateRunForm;
  // Shows the designer modally on the file (DesignForm is set while it is open).
  std::function<void(TDkRapor *ARapor, const QString &AFileName)> Design;
  // Shows the template field picker on the file without blocking.
  std::function<void(TDkRapor *ARapor, const QString &AFileName)> FieldPicker;
  // Shows a prepared report in the band engine's preview.
  std::function<void(TDkRapor *ARapor, const QString &AFileName)> OpenQrp;
};
TDkRaporHooks &DkRaporHooks();

class TDkRapor : public TComponent {
public:
  explicit TDkRapor(TComponent *AOwner = nullptr);
  ~TDkRapor() override;
  QString ClassName() const override { return QStringLiteral("TDkRapor"); }

  // --- Published.
  // The data-field catalogue; setting it copies the lines.
  TStringList *FieldList() const { return FFieldList.get(); }
  void SetFieldList(const TStrings *AValue);
  // The parameter catalogue; setting it copies the lines.
  TStringList *ParametreList() const { return FParametreList.get(); }
  void SetParametreList(const TStrings *AValue);
  // The display mask given to report controls whose own mask is empty.
  QString Hassasiyet;
  TGetDataSetEvent OnGetDataSet;
  TGetParamEvent OnGetParam;
  TGetPrinterIndexEvent OnGetPrinterIndex;
  TGetPrinterCopies OnGetPrinterCopies;
  TGetSQLContent OnGetSQLContent;
  TGetMailAdres OnGetMailAdress;
  TBeforeReportPrint OnBeforeReportPrint;
  TsLabelPrint OnLabelPrint;
  TBeforeReportPrint OnAfterReportPrint;
  TScriptCompImport OnScriptCompImport;
  TScriptExecImport OnScriptExecImport;
  // When false the report script is neither compiled nor run.
  bool ScriptCompile = true;

  // --- Public state.
  // The designer form while Dizayn shows it.
  TComponent *FDizaynForm = nullptr;
  // Pages of the last report actually printed.
  int FPrinterPageCount = 0;
  // The print lock of Print, EMail, Pdf, Txt and Qrp.
  std::recursive_mutex FPrintCriticalSection;
  // Server mode (mail through the bulk mail component); nothing sets it.
  bool SunucuSistemi = false;
  // The core component that serves messages, translation, folders and queries (set by
  // the owner after creation; cleared when it goes).
  TComponentRef<TDkGenelCmp> DkGenel{this};
  // The company database component for "%sb" (its active company code).
  TComponentRef<TComponent> DkZSG{this};
  // Target file of an export, and the name the save dialogs propose.
  QString DefaultSaveFileName;
  QString DefaultSaveDialogFileName;
  // The report being run and its slot file.
  QString PrintingReportFile;
  QString PrintingReportSettingFile;
  // The file database of reports kept in the database, and its program key ("_1" added).
  TComponentRef<TDkDBResDosya> DkDBDosya{this};
  QString DkDbDosyaProgramTanimi;
  QList<TDkDBResDosya *> DkDbDosyaAllComp;
  QStringList DkDbDosyaAllName;
  QList<TADConnection *> DkDbConnAllComp;
  QStringList DkDbConnAllName;
  // The dynamic data sets of the current run (owned).
  QList<TDkAdQuery *> DynamicDatasetList;
  // The report script engine (owned).
  Script::TScriptEngine *PSScript() const;
  QString MailStorageFileName;
  // The company code of DkZSG (set by the owner that sets DkZSG).
  std::function<int()> ActiveCompanyCode;

  // --- Slots and choosing.
  void Ayarla(const QString &Dosya, const QString &Varsayilan, bool aTasarimYapabilsin = true);
  QString RaporSec(const QString &Dosya, const QString &Varsayilan);
  QString DefRaporBul(const QString &Dosya, const QString &Varsayilan, bool Dizayn);
  int DefPrinterBul(const QString &Dosya);
  int DefKopyaBul(const QString &Dosya);
  void Dizayn(const QString &Dosya);

  // --- Runs.
  void Preview(const QString &Dosya);
  void Preview(const QString &Dosya, int PrnIndex);
  void Print(const QString &Dosya);
  void Print(const QString &Dosya, int PrnIndex);
  void EMail(const QString &Dosya, const QString &APDFFileName = QStringLiteral("mail.pdf"));
  void Pdf(const QString &Dosya);
  void Txt(const QString &Dosya);
  void Qrp(const QString &Dosya);
  void ExportReport(const QString &ADkrpFileName, const QString &AExportFile, const QString &AExportType);
  void OpenQrp(const QString &Dosya);
  // The run form of the run in progress (nullptr between runs).
  TDkRaporRunForm *RunForm() const { return FRunForm; }

  // --- Questions about a file.
  bool IsFileZReport(const QString &RFileName);
  int GetDetailCount(const QString &Dosya);
  bool GetHasDetailHeader(const QString &Dosya);
  QPoint GetQrDBImageSize(const QString &Dosya);
  // The file to read for a path: a "database:" name copied out of the file database into
  // the temporary folder (the path unchanged when it is not found there).
  QString ResolveFile(const QString &Dosya);
  // Fills a memo from a property of the active form ("Command=getpropvalue.<form class>.
  // <component>.<property>").
  void GetFormPropValue(TQRMemo *&aQRMemo);

  // --- The events, with the component's own behaviour.
  void DoGetDataSet(const QString &DataStr, TDataSet *&Gdataset);
  void DoGetParam(TComponent *&Component, const QString &ParamStr, QString &GValue);
  void DoGetPrinter(int &PrnIndex);
  void DoGetPrinterCopies(int &Copies);
  void DoGetSqlContent(TComponent *&QrMemoComponent);
  void DoGetMailAdress(QString &MailAdress);
  void DoBeforeReportPrint(TComponent *Component);
  void DoAfterReportPrint(TComponent *Component);
  void DoLabelPrint(TComponent *Component, QString &Value);

  void SetAllDbDosya(const QList<TDkDBResDosya *> &AComps, const QStringList &ANames);
  void SetAllDbConn(const QList<TADConnection *> &AComps, const QStringList &ANames);

  // --- Dynamic sub-detail data sets.
  TDkAdQuery *DynamicDatasetAdd(const QString &ADb, const QString &AName, const QString &ASql,
                                const QString &AMasterTable);
  TDkAdQuery *DynamicDatasetOpen(const QString &ADb, const QString &AName, const QString &ASql,
                                 const QString &AMasterTable);
  TDkAdQuery *DynamicDatasetFind(const QString &AName);
  void DynamicDatasetListClear();

  // --- The report script.
  bool CompileScript(const QString &ScriptStr);
  TDataSet *InternalGetDataSet(const QString &DataStr);
  TDataSet *InternalQuery(const QString &Sql, const QString &ConnectionName);
  // The script procedures bound by the last compilation (empty when absent).
  bool HasReportBeforePrint() const;
  bool HasStartScript() const;
  bool HasEndScript() const;
  // Calls them: StartScript(nil), ReportBeforePrint(Report, var PrintReport), EndScript(nil).
  // A run-time error of a procedure, or its stop ("Durdur"), shows the script's error box
  // with its place, as an error of the main block does, and the call answers false: the
  // run ends there and prints nothing.
  bool CallStartScript();
  bool CallReportBeforePrint(TComponent *AReport, bool &PrintReport);
  bool CallEndScript();

private:
  void RunReport(const QString &Dosya, const QString &AProcess, int APrnIndex, bool ALock,
                 const QString &APDFFileName = QString());

  std::unique_ptr<TStringList> FFieldList;
  std::unique_ptr<TStringList> FParametreList;
  mutable std::unique_ptr<Script::TScriptEngine> FPSScript;
  TDkRaporRunForm *FRunForm = nullptr;
  QString FReportBeforePrint, FStartScript, FEndScript;
};

// The SQL a script's Query may run: one SELECT statement (no DELETE, UPDATE or INSERT
// outside its literals, nothing after it).
bool DkRaporIsPlainSelect(const QString &ASql);

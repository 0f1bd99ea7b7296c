#pragma once
// TDizaynPreviewF: the hidden form in which one report runs. The report component makes a
// fresh one per run (DkRaporHooks().CreateRunForm, filled when the program starts), gives
// it the file, the process and itself, and calls Execute (Button1Click). The form loads
// the file, binds every control to the program's data through the keys of its hint text,
// lays the band report out with the band engine and shows, prints or exports it.
//
// Processes of a band report: "Preview" (the modal preview), "Print" (the printer by
// name, the copies), "PDF" (SaveReportPdf), "QRP" (the prepared pages, our own format),
// "HTML" (one document with the pages' texts in place). The engine's own preview saves
// PDF only. Text (dot-matrix) pages and template files take roads of their own, reached
// through DizaynPreviewHooks().
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "platform/ui/Forms.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TDkBandEngine;
class TDkrpComponent;
class TQRBand;
class TQuickRep;
class TZReport;
class TDizaynPreviewF;
class TdkWordRapor;

struct TDizaynPreviewHooks {
  // The template road (".doc", ".odt"): fills the template and opens it.
  std::function<void(TDizaynPreviewF *AForm, const QString &AFileName)> TemplateRun;
  // The text-page road of a report whose pages are text (dot-matrix) pages.
  std::function<void(TDizaynPreviewF *AForm, TZReport *APage)> TextRun;
  // The label-printer road (".prn" with "Print").
  std::function<void(TDizaynPreviewF *AForm, const QString &AFileName)> LabelRun;
  // The mail road ("EMail"): the prepared report saved as a PDF and mailed.
  std::function<void(TDizaynPreviewF *AForm, TDkPreparedReport *AReport)> MailRun;
};
TDizaynPreviewHooks &DizaynPreviewHooks();

class TDizaynPreviewF : public TForm, public TDkRaporRunForm {
  Q_OBJECT
public:
  explicit TDizaynPreviewF(TComponent *AOwner = nullptr);
  ~TDizaynPreviewF() override;
  QString ClassName() const override { return QStringLiteral("TDizaynPreviewF"); }

  void Execute() override { Button1Click(); }
  TComponent *FindRunComponent(const QString &AName) override;
  bool HoldsRunComponent(TComponent *AComponent) const override;
  TDataSet *RunDataSet(TComponent *AComponent) const override;
  void SetRunDataSet(TComponent *AComponent, TDataSet *ADataSet) override;

  // The run.
  void Button1Click();
  // Loads the file (a "database:" name resolved) into the form's report components.
  void LoadReportFile(const QString &FileToLoad);
  int QuickRepCount() const;
  int ZRepCount() const;
  static bool IsFatura(TDkrpComponent *APage);
  bool LastYapilsin() const;

  // PDF of the prepared report to FileName, else DefaultSaveFileName, else the name a save
  // dialog gives; nothing for a blank name.
  void SaveReportPdf(TDkPreparedReport *AReport, const QString &FileName);
  void SaveReportQrp(TDkPreparedReport *AReport);

  // --- Run state.
  QString &Filename = FileName;
  QString &FProcess = Process;
  int &DefaultPrinterIndex = PrnIndex;
  int PrinterIndexYedek = -1;
  QList<TDataSet *> DataSetList;
  int FRecordNumber = 0;
  int FHareketSayisi = 0;
  int FPageCount = 0;
  bool BarkodIslemVar = false;
  bool QrBagImageVar = false;
  bool DynamicSubDetailVar = false;
  // The template engine of a template run (nullptr otherwise).
  TdkWordRapor *DkWordRapor = nullptr;
  // The printer and copies of the run (name; empty: the default printer).
  QString PrinterName;
  int Copies = 1;

  // The loaded report components (pages and the script memo), and the first band page.
  QList<TDkrpComponent *> Loaded;
  TQuickRep *FirstQuickRep = nullptr;
  TZReport *FirstZReport = nullptr;
  // The data set bound to a page, band or control during this run.
  QHash<TDkrpComponent *, TDataSet *> Bound;
  // The pictures of picture controls (barcode pictures included).
  QHash<TDkrpComponent *, QImage> Pictures;
  // The engine while a page is laid out, and the prepared report of the last output.
  TDkBandEngine *Engine() const { return FEngine; }
  TDkPreparedReport *Prepared() const { return FPrepared.get(); }

  // The band handlers.
  void NormalDetailBandBeforePrint(TQRBand *Sender, bool &PrintBand);
  void DetayBeforePrint(TQRBand *Sender, bool &PrintBand);
  void FaturaDetayBeforePrint(TQRBand *Sender, bool &PrintBand);
  void FaturaDetayAfterPrint(TQRBand *Sender, bool BandPrinted);
  void FaturaSubDetailAfterPrint(TQRBand *Sender, bool BandPrinted);
  void DetaySubDetailDatasetOpen();
  void MQRBeforePrint();
  void CustomLabelPrint(TDkrpComponent *Sender, QString &Value);
  void DetayQrImageBagBeforePrint(TQRBand *Sender);
  // Loads a picture control's picture from the file database by its hint keys.
  void LinkPicture(TDkrpComponent *C);
  // The picture a picture control prints.
  QImage PictureOf(TDkrpComponent *C);

private:
  TDkBandEngine *FEngine = nullptr;
  std::unique_ptr<TDkPreparedReport> FPrepared;
  bool FMissingData = false;
  bool FBarcodePictures = false;
  double FInvoiceLineMm = 0;
  QHash<TDkrpComponent *, int> FFontColors;

  void ReportRoad(const QString &AFileName);
  void BindComponent(TDkrpComponent *C);
  void RewriteExpression(TDkrpComponent *C);
  void DrawBarcodePictures(TQRBand *ABand, bool AEnable);
  QList<TDkrpComponent *> AllComponents() const;
  TDataSet *PageDataSet() const;
  void OutputBand(const QList<TQuickRep *> &APages);

public:
  // A message box (translated by the core component) captioned with the main form's caption.
  void Message(const QString &AText);
};

// The preview of prepared pages: modal, zoomed to the page width.
void DkRaporShowPreview(TDkPreparedReport *AReport, TDizaynPreviewF *AForm);

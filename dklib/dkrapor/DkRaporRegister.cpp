// The report library's classes behind the grid menu form's chart reports and import.
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/dkrapor/DkGridGrfRaporU.h"
#include "dklib/dkrapor/DkRaporScriptU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkListReportU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "dklib/dkrapor/engine/DkTextRunU.h"
#include "dklib/dkrapor/engine/DkLabelPrintU.h"
#include "dklib/dkrapor/engine/DkRaporMailU.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"
#include "dklib/dkrapor/template/DkWordRunU.h"
#include "dklib/dkrapor/template/ExDkRaporDesignUnit.h"

// Referenced by the library's link options, so that every program keeps the registration.
extern const bool gDkRaporGridReports;
const bool gDkRaporGridReports = [] {
  TDkGridReportFactory &F = GridReportFactory();
  F.CreateGrfRapor = [](TComponent *AOwner) -> TDkGridGrfRaporBase * { return new TDkGridGrfRapor(AOwner); };
  F.CreateExcel = [](TComponent *AOwner) -> TDkExcelBase * { return new TDkExcel(AOwner); };
  F.ListReport = DkRaporListReport;
  // The run form of every report run and the preview of a prepared report.
  DkRaporHooks().CreateRunForm = []() -> TDkRaporRunForm * { return new TDizaynPreviewF(); };
  DkRaporHooks().OpenQrp = [](TDkRapor *, const QString &AFileName) { DkRaporOpenQrp(AFileName); };
  // The text (dot-matrix) pages.
  DizaynPreviewHooks().TextRun = DkTextRun;
  // The label printer (".prn" templates).
  DizaynPreviewHooks().LabelRun = DkLabelRun;
  // Mailing a band report.
  DizaynPreviewHooks().MailRun = SendReportMail;
  // The report designer.
  DkRaporHooks().Design = DizaynAnaDesign;
  // The Word/Writer templates.
  DizaynPreviewHooks().TemplateRun = DkWordTemplateRun;
  DkRaporHooks().FieldPicker = DkWordFieldPicker;
  // The report's classes for the scripts.
  DkRaporScriptSiniflariKaydet();
  return true;
}();

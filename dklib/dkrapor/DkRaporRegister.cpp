// The report library's classes behind the grid menu form's chart reports and import.
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/dkrapor/DkGridGrfRaporU.h"

// Referenced by the library's link options, so that every program keeps the registration.
extern const bool gDkRaporGridReports;
const bool gDkRaporGridReports = [] {
  TDkGridReportFactory &F = GridReportFactory();
  F.CreateGrfRapor = [](TComponent *AOwner) -> TDkGridGrfRaporBase * { return new TDkGridGrfRapor(AOwner); };
  F.CreateExcel = [](TComponent *AOwner) -> TDkExcelBase * { return new TDkExcel(AOwner); };
  return true;
}();

/*
 * Keeps the one program-wide factory object, made empty on the first call.
 */
#include "dklib/controls/grid/DkGridReportIntf.h"

TDkGridReportFactory &GridReportFactory() {
  static TDkGridReportFactory Factory;
  return Factory;
}

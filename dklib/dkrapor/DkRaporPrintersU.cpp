/*
 * Answers printer queries from one static record once names have been put in place, and otherwise
 * asks the Qt module afresh at every call.
 */
#include "dklib/dkrapor/DkRaporPrintersU.h"

#include "dklib/controls/DkQtModulIntf.h"

namespace {
struct TPrinterSeam {
  bool Set = false;
  QStringList Names;
  int Current = -1;
};
TPrinterSeam &Seam() {
  static TPrinterSeam S;
  return S;
}
} // namespace

QStringList DkRaporPrinterNames() {
  if (Seam().Set)
    return Seam().Names;
  IDkQtModul *M = DkQtModul();
  return M ? M->PrinterNames() : QStringList();
}

int DkRaporCurrentPrinter() {
  if (Seam().Set)
    return Seam().Current;
  IDkQtModul *M = DkQtModul();
  // A default name missing from the list gives -1 too, through indexOf.
  return M ? int(M->PrinterNames().indexOf(M->DefaultPrinterName())) : -1;
}

void SetDkRaporPrinters(const QStringList &ANames, int ACurrent) {
  Seam().Set = true;
  Seam().Names = ANames;
  Seam().Current = ACurrent;
}

void ResetDkRaporPrinters() { Seam() = TPrinterSeam(); }

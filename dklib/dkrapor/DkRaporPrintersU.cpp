#include "dklib/dkrapor/DkRaporPrintersU.h"

#include <QPrinterInfo>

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
  return QPrinterInfo::availablePrinterNames();
}

int DkRaporCurrentPrinter() {
  if (Seam().Set)
    return Seam().Current;
  return int(QPrinterInfo::availablePrinterNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

void SetDkRaporPrinters(const QStringList &ANames, int ACurrent) {
  Seam().Set = true;
  Seam().Names = ANames;
  Seam().Current = ACurrent;
}

void ResetDkRaporPrinters() { Seam() = TPrinterSeam(); }

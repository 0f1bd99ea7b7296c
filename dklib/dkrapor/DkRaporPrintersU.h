#pragma once
// The printers the report road offers: the installed printers (through the Qt module,
// dklib/controls/DkQtModulIntf.h; none without it) and the position of the current
// (default) one. Tests put their own names in place.
#include <QStringList>

QStringList DkRaporPrinterNames();
// The position of the current printer in DkRaporPrinterNames (-1 without printers).
int DkRaporCurrentPrinter();

// Replaces the installed printers by these names (the current one at ACurrent) until
// ResetDkRaporPrinters.
void SetDkRaporPrinters(const QStringList &ANames, int ACurrent);
void ResetDkRaporPrinters();

#pragma once
// Printing prepared pages and the preview form of the band reports.
//
// Printing goes through the Qt module (QPrinter): the printer by name (empty: the default
// one), the page's own size in millimetres as a custom page size of the job (there are no
// spooler paper forms under CUPS), the copies made in the job one after the other.
#include "platform/ui/Forms.h"

#include <QString>
#include <functional>

class QLabel;
class QScrollArea;
class TButton;
class TDkPreparedReport;
class TDkRapor;
class TDizaynPreviewF;

// Empty on success, else the failure's text.
QString DkRaporPrintPages(const TDkPreparedReport &AReport, const QString &APrinterName, int ACopies);

// The amount in words of YAZIILE through the core component of the report component
// (Turkish through its translation; nothing without one).
std::function<QString(double, const QString &, const QString &, const QString &)> DkRaporAmountInWords(TDkRapor *ARapor);

// Whether a printer prints as a dot-matrix printer: a per-printer setting of the program
// (the device capabilities of the Windows spooler do not exist under CUPS); false when
// unset. SetDkRaporPrinterMatrix records it for a printer name.
bool IsPrinterMatrix(const QString &APrinterName);
void SetDkRaporPrinterMatrix(const QString &APrinterName, bool AMatrix);

// The preview: the pages one at a time, zoomed to the page width, with page keys, print,
// save as PDF and close.
class TDkRaporPreviewF : public TForm {
  Q_OBJECT
public:
  TDkRaporPreviewF(TDkPreparedReport *AReport, TDizaynPreviewF *ARunForm, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkRaporPreviewF"); }

  int CurrentPage() const { return FPage; }
  void ShowPage(int APage);

  QScrollArea *Scroll = nullptr;
  QLabel *PageImage = nullptr;
  QLabel *LblPage = nullptr;
  TButton *BtnFirst = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnLast = nullptr, *BtnPrint = nullptr,
          *BtnPdf = nullptr, *BtnClose = nullptr;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  void showEvent(QShowEvent *AEvent) override;

private:
  TDkPreparedReport *FReport;
  TDizaynPreviewF *FRunForm;
  int FPage = 0;
};

// Shows a prepared-report file (".qrp") in the preview; a file that cannot be read shows
// why.
void DkRaporOpenQrp(const QString &AFileName);

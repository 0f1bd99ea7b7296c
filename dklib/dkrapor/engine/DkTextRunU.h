#pragma once
// The road of a report made of text (dot-matrix) pages: the field and sum variables of the
// text labels, the labels' print handling, the engine's pages, and the output by process:
// "Preview" (the text preview), "Print" (the printer's bytes, raw, to the printer by name
// through the spooler), "TXT" (the text export to DefaultSaveFileName); "EMail" and "PDF"
// are refused with a message. Raw printing goes through CUPS ("lp -o raw"), so the printer
// gets the bytes as the engine made them.
#include "platform/ui/Forms.h"

#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class TButton;
class TDizaynPreviewF;
class TDkGenelCmp;
class TDkTextEngine;
class TDkrpComponent;
class TMemo;
class TZReport;
struct TDkTextPrinter;

// Runs the text pages of the loaded report of the run form (APage: the first one).
void DkTextRun(TDizaynPreviewF *AForm, TZReport *APage);

// The text labels' print handling: the Turkish letters folded, PRINTOPTION by the page
// and the page's record number.
void ZrLabelBeforePrint(const TDkTextEngine &AEngine, TDkrpComponent *Sender, QString &AText, bool &DoPrint);

// The printer's bytes raw to the printer by name (empty: the default one), ACopies jobs.
// Empty on success, else the failure's text.
QString DkTextSpool(const TDkTextPrinter &APrinter, const QString &APrinterName, int ACopies, TDkGenelCmp *ADkGenel);

// The preview of text pages: one page at a time in a fixed-pitch font.
class TDkTextPreviewF : public TForm {
  Q_OBJECT
public:
  TDkTextPreviewF(const QList<QStringList> &APages, TDizaynPreviewF *ARunForm, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkTextPreviewF"); }

  int CurrentPage() const { return FPage; }
  void ShowPage(int APage);

  TMemo *PageText = nullptr;
  QLabel *LblPage = nullptr;
  TButton *BtnFirst = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnLast = nullptr, *BtnPrint = nullptr,
          *BtnClose = nullptr;
  // The printer's bytes "Yazdır" sends (set by the run).
  std::function<void()> OnPrint;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  QList<QStringList> FPages;
  int FPage = 0;
};

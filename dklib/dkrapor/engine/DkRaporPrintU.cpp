/*
 * Sends the finished pages of a report to a printer and shows them in a modal preview. Both paths
 * read the same TDkPreparedReport: printing hands page sizes and a drawing callback to the Qt
 * module, while the preview turns the current page into a picture. In the preview the buttons, the
 * page keys and resizing all meet in ShowPage, which keeps FPage in range. The form borrows the
 * report and the run form, so both have to outlive it.
 */
#include "dklib/dkrapor/engine/DkRaporPrintU.h"

#include "dklib/controls/DkQtModulIntf.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

QString DkRaporPrintPages(const TDkPreparedReport &AReport, const QString &APrinterName, int ACopies) {
  IDkQtModul *M = DkQtModul();
  if (!M)
    return DkQtModulHatasi();
  // The module asks for sizes and drawing by 0-based page index. Both callbacks hold AReport by
  // reference, so they are good just for the length of this call.
  return M->PrintPages(
      APrinterName, ACopies, AReport.PageCount(), [&](int I) { return AReport.Pages[I].SizeMm; },
      [&](QPainter *P, int I, double PxPerMm) { AReport.Render(P, I, PxPerMm); });
}

std::function<QString(double, const QString &, const QString &, const QString &)> DkRaporAmountInWords(TDkRapor *ARapor) {
  // The function keeps the bare pointer, so ARapor must live as long as the function is used. The
  // core component is looked up at call time: a missing one throws then, not when the function is
  // made.
  return [ARapor](double AAmount, const QString &APara, const QString &AKurus, const QString &ADil) -> QString {
    TDkGenelCmp *G = ARapor ? ARapor->DkGenel.Get() : nullptr;
    if (!G)
      throw Exception(QStringLiteral("No core component"));
    // The language code is compared in capitals, so "tr" works like "TR". A code other than TR or
    // AZR, the empty one included, gives English words.
    const QString D = ADil.toUpper();
    if (D == QLatin1String("TR"))
      return G->SayiyiYaziyaCevir(AAmount, 2, APara, AKurus);
    if (D == QLatin1String("AZR"))
      return TDkGenelCmp::SayiyiYaziyaCevirAzr(AAmount, 2, APara, AKurus);
    return TDkGenelCmp::SayiyiYaziyaCevirEng(AAmount, 2, APara, AKurus);
  };
}

namespace {
QSet<QString> &DkRaporMatrixPrinters() {
  // Made on first use and held in memory for the run of the program. Names are compared exactly,
  // capitals included.
  static QSet<QString> S;
  return S;
}
} // namespace

bool IsPrinterMatrix(const QString &APrinterName) { return DkRaporMatrixPrinters().contains(APrinterName); }

void SetDkRaporPrinterMatrix(const QString &APrinterName, bool AMatrix) {
  if (AMatrix)
    DkRaporMatrixPrinters().insert(APrinterName);
  else
    DkRaporMatrixPrinters().remove(APrinterName);
}

// --- The preview.

TDkRaporPreviewF::TDkRaporPreviewF(TDkPreparedReport *AReport, TDizaynPreviewF *ARunForm, TComponent *AOwner)
    : TForm(AOwner), FReport(AReport), FRunForm(ARunForm) {
  SetName(QStringLiteral("DkRaporPreviewF"));
  SetCaption(AReport->Title.isEmpty() ? QStringLiteral("Önizleme") : AReport->Title);
  resize(900, 700);
  auto *Box = new QVBoxLayout(this);
  auto *Bar = new QHBoxLayout();
  // Adds the button to the bar at once, so the order of the calls below is the order on the
  // screen; the page label is created between Prior and Next for that reason.
  auto Button = [&](const char *AName, const QString &ACaption) {
    auto *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetCaption(ACaption);
    // A click must not take the focus from the form, or the page keys would stop reaching
    // keyPressEvent.
    B->setFocusPolicy(Qt::NoFocus);
    Bar->addWidget(B);
    return B;
  };
  BtnFirst = Button("BtnFirst", QStringLiteral("İlk"));
  BtnPrior = Button("BtnPrior", QStringLiteral("Önceki"));
  LblPage = new QLabel(this);
  LblPage->setObjectName(QStringLiteral("LblPage"));
  Bar->addWidget(LblPage);
  BtnNext = Button("BtnNext", QStringLiteral("Sonraki"));
  BtnLast = Button("BtnLast", QStringLiteral("Son"));
  Bar->addStretch();
  BtnPrint = Button("BtnPrint", QStringLiteral("Yazdır"));
  BtnPdf = Button("BtnPdf", QStringLiteral("PDF Kaydet"));
  BtnClose = Button("BtnClose", QStringLiteral("Kapat"));
  Box->addLayout(Bar);
  Scroll = new QScrollArea(this);
  Scroll->setObjectName(QStringLiteral("Scroll"));
  Scroll->setAlignment(Qt::AlignHCenter);
  Scroll->setBackgroundRole(QPalette::Dark);
  // The page fills the width: the vertical bar always takes its room.
  Scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  PageImage = new QLabel;
  PageImage->setObjectName(QStringLiteral("PageImage"));
  Scroll->setWidget(PageImage);
  // The keys are the form's: the pages by PageUp/PageDown, the view by the arrows.
  Scroll->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  Box->addWidget(Scroll);
  // The page buttons pass their target unchecked, since ShowPage pulls it into range.
  BtnFirst->OnClick = [this](TObject *) { ShowPage(0); };
  BtnPrior->OnClick = [this](TObject *) { ShowPage(FPage - 1); };
  BtnNext->OnClick = [this](TObject *) { ShowPage(FPage + 1); };
  BtnLast->OnClick = [this](TObject *) { ShowPage(FReport->PageCount() - 1); };
  BtnClose->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
  BtnPrint->OnClick = [this](TObject *) {
    // Without a run form the empty name picks the default printer, and one copy is made.
    const QString Err = DkRaporPrintPages(*FReport, FRunForm ? FRunForm->PrinterName : QString(),
                                          FRunForm ? FRunForm->Copies : 1);
    if (!Err.isEmpty())
      MessageBox(QStringLiteral("Yazdırma işlemninde problem meydana geldi") + QStringLiteral("\r\n") + Err, QString(),
                 MB_OK);
  };
  BtnPdf->OnClick = [this](TObject *) {
    if (!FRunForm)
      return;
    try {
      FRunForm->SaveReportPdf(FReport, QString());
    } catch (const Exception &E) {
      MessageBox(E.Message, QString(), MB_OK);
    }
  };
  // The layout has not given the view its final width yet; resizeEvent draws the page again at the
  // right zoom.
  ShowPage(0);
}

void TDkRaporPreviewF::showEvent(QShowEvent *AEvent) {
  TForm::showEvent(AEvent);
  setFocus();
}

void TDkRaporPreviewF::ShowPage(int APage) {
  if (FReport->PageCount() == 0) {
    LblPage->setText(QStringLiteral("0 / 0"));
    return;
  }
  // With 5 pages a request for page 7 becomes index 4 and shows "5 / 5"; -1 becomes 0. Stepping
  // past either end therefore just redraws the page there.
  FPage = qBound(0, APage, FReport->PageCount() - 1);
  LblPage->setText(QStringLiteral("%1 / %2").arg(FPage + 1).arg(FReport->PageCount()));
  // Zoomed to the page width.
  const int Width = qMax(200, Scroll->viewport()->width() - 8);
  // The resolution that makes the page as wide as the view: at a Width of 1000 pixels a 210 mm
  // page is 8.27 inches, so about 121 dpi.
  const double Dpi = Width / (FReport->Pages[FPage].SizeMm.width() / 25.4);
  const QImage Img = FReport->PageImage(FPage, Dpi);
  PageImage->setPixmap(QPixmap::fromImage(Img));
  // The scroll area leaves its widget's size alone by default, so the label must take the
  // picture's size itself for the scroll range to be right.
  PageImage->resize(Img.size());
  Scroll->verticalScrollBar()->setValue(0);
}

// Handled keys return at once; the others go on to TForm.
void TDkRaporPreviewF::keyPressEvent(QKeyEvent *E) {
  switch (E->key()) {
  case Qt::Key_PageDown:
  case Qt::Key_Right: ShowPage(FPage + 1); return;
  case Qt::Key_PageUp:
  case Qt::Key_Left: ShowPage(FPage - 1); return;
  case Qt::Key_Down: Scroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
  case Qt::Key_Up: Scroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
  case Qt::Key_Home: ShowPage(0); return;
  case Qt::Key_End: ShowPage(FReport->PageCount() - 1); return;
  case Qt::Key_Escape: SetModalResult(mrCancel); return;
  default: break;
  }
  TForm::keyPressEvent(E);
}

// The delayed call reads FPage when it runs, so a page change in between is kept. Tied to this
// form, it is dropped if the form goes first.
void TDkRaporPreviewF::resizeEvent(QResizeEvent *E) {
  TForm::resizeEvent(E);
  // Zoomed again once the layout has given the view its new width.
  if (FReport->PageCount() > 0)
    QTimer::singleShot(0, this, [this] { ShowPage(FPage); });
}

void DkRaporShowPreview(TDkPreparedReport *AReport, TDizaynPreviewF *AForm) {
  // The form lives on the stack and ShowModal returns after it closes, so a caller may pass a
  // report that is a local variable, as DkRaporOpenQrp does.
  TDkRaporPreviewF F(AReport, AForm);
  F.SetWindowState(wsMaximized);
  F.ShowModal();
}

void DkRaporOpenQrp(const QString &AFileName) {
  TDkPreparedReport R;
  const QString Err = R.LoadQrp(AFileName);
  if (!Err.isEmpty()) {
    MessageBox(Err, QStringLiteral("Bilgi"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  DkRaporShowPreview(&R, nullptr);
}

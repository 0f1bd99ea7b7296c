/*
 * Lays out the text pages of a loaded report and sends them out. DkTextRun collects the pages,
 * gives each label its field and sum variables, lets a TDkTextEngine prepare the lines and turns
 * them into the bytes of one printer job. The form's Process then picks the preview, the spooler,
 * a refusal or a text file. The preview shows lines already prepared, and its print button spools
 * the same bytes as a direct print, so nothing is read from the data sets after the preparation.
 */
#include "dklib/dkrapor/engine/DkTextRunU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkTextEngineU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// The sub-detail band a text label lies in, or the page.
TDkrpComponent *DkTrMaster(TDkrpComponent *ALabel, TZReport *APage) {
  // The walk starts at the owner, so with nested sub-details the innermost one wins. It ends at
  // the page, before owners beyond it are looked at.
  for (TComponent *O = ALabel->Owner(); O; O = O->Owner()) {
    if (auto *S = dynamic_cast<TZRSubDetail *>(O))
      return S;
    if (O == APage)
      break;
  }
  return APage;
}

// Visits a component before its children, so the variables are appended in the order of the
// component tree.
void DkTrWalk(TDkrpComponent *C, const std::function<void(TDkrpComponent *)> &AVisit) {
  AVisit(C);
  for (TDkrpComponent *K : C->Children())
    DkTrWalk(K, AVisit);
}

// The field and sum variables of the page's text labels (the binding loop's share of the
// text labels: they bind through variables, not through a DataSet property).
void DkTrBindVariables(TDizaynPreviewF *AForm, TZReport *APage, TDkTextEngine &AEngine) {
  TDkRapor *R = AForm->FDkRaporComponent;
  if (!R)
    return;
  DkTrWalk(APage, [&](TDkrpComponent *C) {
    auto *L = dynamic_cast<TZRLabel *>(C);
    if (!L || L->Tag() == -100)
      return;
    const QString Key = L->HintValue(QStringLiteral("DATASET"));
    const QString Field = L->HintValue(QStringLiteral("DATAFIELD"));
    if (Key.isEmpty())
      return;
    TDataSet *D = nullptr;
    R->DoGetDataSet(Key, D);
    if (!D || Field.isEmpty())
      return;
    TDkTextVariable V;
    // Named by the label and not by the field, so two labels on one field keep their own mask and
    // master.
    V.Name = QStringLiteral("gfield_") + L->Name();
    V.DataSet = D;
    V.FieldName = Field;
    V.Master = DkTrMaster(L, APage);
    // An exception from the field is dropped: the mask stays as far as it was set, and the
    // variable is still added below.
    try {
      if (TField *F = D->FindField(Field)) {
        V.Mask = F->DisplayFormat;
        const QString Text = D->Active() ? F->DisplayText() : QString();
        const QString Name = Field.toUpper();
        // A field named SAATI that shows 14:30:00 gets the time mask; a text with a dot keeps the
        // field's own format. A closed data set gives an empty text, so the time mask is not
        // chosen.
        if (!Text.contains(QLatin1Char('.')) && Text.contains(QLatin1Char(':')) &&
            (Name.contains(QLatin1String("SAAT")) || Name.contains(QLatin1String("ZAMAN"))))
          V.Mask = QStringLiteral("hh:mm:ss");
      }
    } catch (const Exception &) {
    }
    const QString Display = L->HintValue(QStringLiteral("DISPLAYFORMAT"));
    if (!Display.isEmpty())
      V.Mask = Display;
    AEngine.Variables.append(V);
    L->SetVariable(V.Name);
    // A total label needs both variables: for a label Tutar, gfield_TotalTutar sums its Source
    // gfield_Tutar over the page, and the label ends up showing the sum.
    if (dynamic_cast<TZRTotalLabel *>(L)) {
      TDkTextVariable S;
      S.Name = QStringLiteral("gfield_Total") + L->Name();
      S.Total = true;
      S.Source = V.Name;
      S.Master = APage;
      S.Mask = V.Mask;
      AEngine.Variables.append(S);
      L->SetVariable(S.Name);
    }
  });
}

QString DkTrPrinterOf(TDizaynPreviewF *AForm) { return AForm->PrinterName; }

} // namespace

void ZrLabelBeforePrint(const TDkTextEngine &AEngine, TDkrpComponent *Sender, QString &AText, bool &DoPrint) {
  DoPrint = true;
  AText = DkTextFoldTurkish(AText);
  bool Ok = false;
  // toInt() gives 0 on failure, which would mean "first page only", so Ok decides: an empty or
  // unreadable hint becomes 4, which no case handles and which therefore prints.
  int Option = Sender->HintValue(QStringLiteral("PRINTOPTION")).trimmed().toInt(&Ok);
  if (!Ok)
    Option = 4;
  // The page count of the printing page is the number of pages so far (the current page).
  switch (Option) {
  // Options 0 and 2 are opposites by page, 1 and 3 by record: on page 2 at record 0, options 1 and
  // 2 print, 0 and 3 do not.
  case 0: DoPrint = AEngine.PageNumber() == 1; break;
  case 1: DoPrint = AEngine.RecordNumber() == 0; break;
  case 2: DoPrint = AEngine.PageNumber() != 1; break;
  case 3: DoPrint = AEngine.RecordNumber() != 0; break;
  default: break;
  }
}

QString DkTextSpool(const TDkTextPrinter &APrinter, const QString &APrinterName, int ACopies, TDkGenelCmp *ADkGenel) {
  const QString Folder = ADkGenel ? ADkGenel->TempDizini() : QDir::tempPath() + QLatin1Char('/');
  // The file is deleted when File goes out of scope, so it has to live until the last copy is
  // spooled.
  QTemporaryFile File(Folder + QStringLiteral("dkmatrix_XXXXXX.prn"));
  if (!File.open())
    return QStringLiteral("Cannot write ") + File.fileName();
  File.write(APrinter.Bytes());
  // The spooler opens the file by name, so the buffered bytes must be written out first.
  File.flush();
  // Zero or negative copies still make one job; the first failure ends the loop and the remaining
  // copies are not tried.
  for (int I = 0; I < qMax(1, ACopies); ++I) {
    const int Rc = TDkGenelCmp::SpoolFile(File.fileName(), APrinterName);
    if (Rc != 0)
      return QStringLiteral("lp: %1").arg(Rc);
  }
  return QString();
}

void DkTextRun(TDizaynPreviewF *AForm, TZReport *APage) {
  TDkRapor *R = AForm->FDkRaporComponent;
  QList<TZReport *> Pages;
  for (TDkrpComponent *C : AForm->Loaded)
    if (auto *Z = dynamic_cast<TZReport *>(C); Z && Z->Tag() != -100)
      Pages.append(Z);
  // With no usable page loaded, the caller's page is run, so the list is not empty below.
  if (Pages.isEmpty())
    Pages.append(APage);
  // 1. The pages: each text page laid out, the composite by the first page's size.
  QList<QStringList> All;
  for (TZReport *P : Pages) {
    // The invoice text page: the detail band is one line.
    if (TDizaynPreviewF::IsFatura(P))
      if (TZRBand *D = P->BandOf(QStringLiteral("zbtDetail")))
        D->SetHeight(1);
    TDkTextEngine E(P);
    DkTrBindVariables(AForm, P, E);
    E.DataSetOf = [AForm](TDkrpComponent *C) { return AForm->Bound.value(C); };
    E.OnLabelBeforePrint = [&E](TDkrpComponent *C, QString &T, bool &DoPrint) { ZrLabelBeforePrint(E, C, T, DoPrint); };
    // The engine moves through the records, so bound controls are held still meanwhile. Each
    // disable needs its enable, which is why the catch block repeats the loop before it throws on.
    for (TDataSet *D : AForm->DataSetList)
      D->DisableControls();
    try {
      All.append(E.Prepare());
    } catch (...) {
      for (TDataSet *D : AForm->DataSetList)
        D->EnableControls();
      throw;
    }
    for (TDataSet *D : AForm->DataSetList)
      D->EnableControls();
  }
  // The bytes are fixed here, before DoBeforeReportPrint, so what that call changes in the page
  // does not reach the output.
  const TDkTextPrinter Printer = DkTextPrint(All, APage->PageWidth(), APage->PageHeight());
  if (R)
    R->DoBeforeReportPrint(APage); // a composite: its first page
  // 2. The output by process.
  const QString P = AForm->Process;
  if (P == QLatin1String("Preview")) {
    TDkTextPreviewF F(All, AForm);
    // The lambda refers to locals of this function, which holds because ShowModal() returns before
    // they go. A spool error is shown here, while "Print" throws it.
    F.OnPrint = [&] {
      const QString Err = DkTextSpool(Printer, DkTrPrinterOf(AForm), AForm->Copies, R ? R->DkGenel.Get() : nullptr);
      if (!Err.isEmpty())
        MessageBox(QStringLiteral("Yazdırma işlemninde problem meydana geldi") + QStringLiteral("\r\n") + Err,
                   QString(), MB_OK);
    };
    F.ShowModal();
  } else if (P == QLatin1String("Print")) {
    // Zeroed first, so a failed spool, which throws, leaves a count of 0.
    if (R)
      R->FPrinterPageCount = 0;
    const QString Err = DkTextSpool(Printer, DkTrPrinterOf(AForm), AForm->Copies, R ? R->DkGenel.Get() : nullptr);
    if (!Err.isEmpty())
      throw Exception(Err);
    // The page finished: its page count for the report component.
    if (R) {
      R->FPrinterPageCount = Printer.PageCount;
      if (Pages.size() == 1)
        R->DoAfterReportPrint(APage);
    }
  } else if (P == QLatin1String("EMail")) {
    AForm->Message(QStringLiteral("Dot Matrix raporlar için email gönderilemez"));
  } else if (P == QLatin1String("PDF")) {
    AForm->Message(QStringLiteral("Dot Matrix raporlar için pdf dosyası oluşturulamaz."));
  } else if (P == QLatin1String("TXT")) {
    if (Pages.size() == 1 && R && !R->DefaultSaveFileName.isEmpty()) {
      // QSaveFile replaces the target only at commit(), so a failed write leaves an earlier file
      // as it was.
      QSaveFile F(R->DefaultSaveFileName);
      if (!F.open(QIODevice::WriteOnly) || F.write(Printer.TxtExport()) < 0 || !F.commit())
        throw Exception(QStringLiteral("Cannot write ") + R->DefaultSaveFileName);
    }
  }
}

// --- The preview.

TDkTextPreviewF::TDkTextPreviewF(const QList<QStringList> &APages, TDizaynPreviewF *, TComponent *AOwner)
    : TForm(AOwner), FPages(APages) {
  SetName(QStringLiteral("DkTextPreviewF"));
  SetCaption(QStringLiteral("Önizleme"));
  resize(900, 700);
  auto *Box = new QVBoxLayout(this);
  auto *Bar = new QHBoxLayout();
  auto Button = [&](const char *AName, const QString &ACaption) {
    auto *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetCaption(ACaption);
    // The buttons and the memo take no focus, so the paging keys reach the form's keyPressEvent.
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
  BtnClose = Button("BtnClose", QStringLiteral("Kapat"));
  Box->addLayout(Bar);
  PageText = new TMemo(this);
  PageText->SetName(QStringLiteral("PageText"));
  PageText->SetReadOnly(true);
  PageText->setLineWrapMode(QPlainTextEdit::NoWrap);
  PageText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  PageText->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  Box->addWidget(PageText);
  BtnFirst->OnClick = [this](TObject *) { ShowPage(0); };
  BtnPrior->OnClick = [this](TObject *) { ShowPage(FPage - 1); };
  BtnNext->OnClick = [this](TObject *) { ShowPage(FPage + 1); };
  BtnLast->OnClick = [this](TObject *) { ShowPage(int(FPages.size()) - 1); };
  BtnClose->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
  BtnPrint->OnClick = [this](TObject *) {
    if (OnPrint)
      OnPrint();
  };
  ShowPage(0);
}

// Callers pass FPage - 1 or FPage + 1 unchecked, since the number is clamped here: with 3 pages, 3
// becomes 2 and -1 becomes 0. An empty list returns early, as qBound would get an upper limit of
// -1.
void TDkTextPreviewF::ShowPage(int APage) {
  if (FPages.isEmpty())
    return;
  FPage = qBound(0, APage, int(FPages.size()) - 1);
  PageText->setPlainText(FPages[FPage].join(QLatin1Char('\n')));
  LblPage->setText(QStringLiteral("%1 / %2").arg(FPage + 1).arg(FPages.size()));
}

void TDkTextPreviewF::keyPressEvent(QKeyEvent *AEvent) {
  switch (AEvent->key()) {
  case Qt::Key_PageDown: ShowPage(FPage + 1); break;
  case Qt::Key_PageUp: ShowPage(FPage - 1); break;
  case Qt::Key_Home: ShowPage(0); break;
  case Qt::Key_End: ShowPage(int(FPages.size()) - 1); break;
  case Qt::Key_Escape: SetModalResult(mrCancel); break;
  default: TForm::keyPressEvent(AEvent); return;
  }
  AEvent->accept();
}

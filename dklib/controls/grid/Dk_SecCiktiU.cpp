/*
 * Lets the user pick fields of a grid's dataset and prints them as a list, one line per record.
 * SeciliCikti makes the form, hands it the grid and shows it modally; DoShow then offers the
 * fields by caption, the arrow buttons move captions between the two lists, and OnIzleme turns the
 * chosen captions back into field names for the report. DoShow also writes each column's width
 * into its field, and ListReportLines reads that width later, so the grid must be set before the
 * form shows.
 */
#include "dklib/controls/grid/Dk_SecCiktiU.h"

#include "dklib/controls/DkDualListBoxU.h"
#include "dklib/controls/DkQtModulIntf.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPagedPaintDevice>

#include <memory>

// ---------------------------------------------------------------------------------------
// The list report.

QStringList Dk_SecCikti::ListReportLines(TDataSet *ADataSet, const QStringList &AFieldNames) {
  // A null or closed dataset gives the title alone, which PrintListReport prints as a page without
  // a label row.
  QStringList Lines{QStringLiteral("Liste")};
  if (!ADataSet || !ADataSet->Active())
    return Lines;
  std::vector<TField *> Fields;
  std::vector<int> Widths;
  QStringList Labels;
  // Names without a field are skipped before anything is added, so Fields, Widths and Labels keep
  // matching indexes.
  for (const QString &Name : AFieldNames)
    if (TField *F = ADataSet->FindField(Name)) {
      Fields.push_back(F);
      // The wider of the two wins: display width 4 with the label "Miktar" gives 6, so the label
      // itself is never cut.
      Widths.push_back(std::max<int>(F->DisplayWidth(), int(F->DisplayLabel().size())));
      Labels << F->DisplayLabel().leftJustified(Widths.back(), QLatin1Char(' '), true);
    }
  Lines << Labels.join(QLatin1Char(' ')).trimmed();
  // The scan moves the dataset's own cursor, so the position is marked first and the controls are
  // disabled to keep them from following every record. Both ways out go back to the mark before
  // enabling the controls again.
  const TBookmark Mark = ADataSet->GetBookmark();
  ADataSet->DisableControls();
  try {
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
      QStringList Cells;
      // Every cell gets exactly its column's width: shorter text is padded, longer text is cut, so
      // "Ankara" in a width of 4 becomes "Anka".
      for (size_t I = 0; I < Fields.size(); ++I) {
        QString T = Fields[I]->DisplayText();
        // A line break inside a value would break the rule of one line per record, on which the
        // page count of PrintListReport rests. A CR LF pair becomes two blanks.
        T.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Numbers stand at the right of their column.
        T = dynamic_cast<TNumericField *>(Fields[I]) ? T.rightJustified(Widths[I], QLatin1Char(' '), true)
                                                     : T.leftJustified(Widths[I], QLatin1Char(' '), true);
        Cells << T;
      }
      Lines << Cells.join(QLatin1Char(' ')).trimmed();
    }
  } catch (...) {
    if (ADataSet->BookmarkValid(Mark))
      ADataSet->GotoBookmark(Mark);
    ADataSet->EnableControls();
    throw;
  }
  if (!Mark.isEmpty() && ADataSet->BookmarkValid(Mark))
    ADataSet->GotoBookmark(Mark);
  ADataSet->EnableControls();
  return Lines;
}

// Draws the lines from top to bottom, keeping the next baseline in Y. When the painter cannot
// start on the device, it returns without printing or reporting anything.
void Dk_SecCikti::PrintListReport(QPagedPaintDevice &APrinter, const QStringList &ALines) {
  QPainter P;
  if (!P.begin(&APrinter))
    return;
  QFont Body(QStringLiteral("DejaVu Sans Mono"));
  Body.setStyleHint(QFont::Monospace);
  Body.setPointSize(8);
  QFont Title = Body;
  Title.setPointSize(12);
  Title.setBold(true);
  const QRect Page = P.viewport();
  // The metrics are taken for the printer, not the screen, so the heights are in the same device
  // units as the viewport.
  const int TitleH = QFontMetrics(Title, &APrinter).height();
  const int LineH = QFontMetrics(Body, &APrinter).height();
  // Number of leading lines that belong to the page header; the record loop starts after them, so
  // they are not printed twice.
  const int Head = ALines.size() > 1 ? 2 : 1;
  int Y = 0;
  // The title and the labels head every page.
  auto Header = [&] {
    P.setFont(Title);
    P.drawText(0, TitleH, ALines.value(0));
    // Y is a text baseline. With TitleH 40 and LineH 24 the labels stand at 80, the rule at 88 and
    // the first record at 80 + 24 + 12 = 116.
    Y = TitleH * 2;
    P.setFont(Body);
    if (Head > 1) {
      P.drawText(0, Y, ALines[1]);
      P.drawLine(0, Y + LineH / 3, Page.width(), Y + LineH / 3);
      Y += LineH + LineH / 2;
    }
  };
  Header();
  for (qsizetype I = Head; I < ALines.size(); ++I) {
    // The break comes only when another line is waiting, so a list that just fills a page is not
    // followed by an empty one. Header resets Y for the new page.
    if (Y > Page.height()) {
      APrinter.newPage();
      Header();
    }
    P.drawText(0, Y, ALines[I]);
    Y += LineH;
  }
  P.end();
}

// ---------------------------------------------------------------------------------------
// The form.

namespace {

TButton *NewButton(TDk_SecCiktiF *AForm, const char *AName, const QString &ACaption, int ALeft, int ATop, int AWidth,
                   int AHeight) {
  auto *B = NewControl<TButton>(AForm, AForm, AName, ALeft, ATop, AWidth, AHeight);
  B->SetCaption(ACaption);
  return B;
}

TLabel *NewLabel(TDk_SecCiktiF *AForm, const char *AName, const QString &ACaption, int ALeft, int ATop) {
  auto *L = NewControl<TLabel>(AForm, AForm, AName, ALeft, ATop, 180, 16);
  L->SetCaption(ACaption);
  return L;
}

TListBox *NewList(TDk_SecCiktiF *AForm, const char *AName, int ALeft) {
  auto *L = NewControl<TListBox>(AForm, AForm, AName, ALeft, 26, 180, 240);
  L->SetMultiSelect(true);
  return L;
}

} // namespace

// Builds the controls in code. The handlers and the closing SetButtons use both lists and the four
// arrow buttons, so these must exist first.
TDk_SecCiktiF::TDk_SecCiktiF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("Dk_SecCiktiF"));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(420);
  SetClientHeight(344);

  LblMevcut = NewLabel(this, "LblMevcut", QStringLiteral("Mevcut Alanlar"), 8, 8);
  LblSecilen = NewLabel(this, "LblSecilen", QStringLiteral("Seçilen alanlar"), 232, 8);
  SrcList = NewList(this, "SrcList", 8);
  DstList = NewList(this, "DstList", 232);
  IncludeBtn = NewButton(this, "IncludeBtn", QStringLiteral(">"), 196, 70, 28, 25);
  IncAllBtn = NewButton(this, "IncAllBtn", QStringLiteral(">>"), 196, 100, 28, 25);
  ExcludeBtn = NewButton(this, "ExcludeBtn", QStringLiteral("<"), 196, 146, 28, 25);
  ExAllBtn = NewButton(this, "ExAllBtn", QStringLiteral("<<"), 196, 176, 28, 25);
  LblNot1 = NewLabel(this, "LblNot1", QStringLiteral("  Not Alan Uzunlukları, Tabloda ayarlanan uzunluktan "), 8, 272);
  LblNot2 = NewLabel(this, "LblNot2", QStringLiteral("  otomatik olarak alınır."), 8, 288);
  for (TLabel *L : {LblNot1, LblNot2})
    L->SetAutoSize(true);
  BtnOnIzleme = NewButton(this, "BtnOnIzleme", QStringLiteral("Ön İzleme"), 226, 310, 90, 27);
  BtnKapat = NewButton(this, "BtnKapat", QStringLiteral("Kapat"), 322, 310, 90, 27);
  BtnKapat->SetCancel(true);
  BtnKapat->SetModalResult(mrCancel);

  // The last argument says whether the target is kept sorted: false towards the chosen list, true
  // on the way back.
  IncludeBtn->OnClick = [this](TObject *) { MoveSelected(SrcList, DstList, false); };
  IncAllBtn->OnClick = [this](TObject *) {
    SrcList->selectAll();
    MoveSelected(SrcList, DstList, false);
  };
  ExcludeBtn->OnClick = [this](TObject *) { MoveSelected(DstList, SrcList, true); };
  ExAllBtn->OnClick = [this](TObject *) {
    DstList->selectAll();
    MoveSelected(DstList, SrcList, true);
  };
  BtnOnIzleme->OnClick = [this](TObject *) { OnIzleme(); };
  SetButtons();
}

TDk_SecCiktiF::~TDk_SecCiktiF() = default;

TDKRXDBGrid *TDk_SecCiktiF::Grid() const { return FGrid; }
void TDk_SecCiktiF::SetGrid(TDKRXDBGrid *AValue) { FGrid = AValue; }
TDkGenelCmp *TDk_SecCiktiF::DkGenel() const { return FDkGenel; }
void TDk_SecCiktiF::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

QString TDk_SecCiktiF::Tr(const QString &AText) const { return FDkGenel ? FDkGenel->_(AText) : AText; }

// Rebuilds both lists on each show, so an earlier choice is dropped. Without a grid or dataset the
// lists stay empty and the arrow buttons disabled.
void TDk_SecCiktiF::DoShow() {
  if (FDkGenel)
    FDkGenel->ControlDilYukle(this);
  if (QWidget *Main = ApplicationMainForm())
    SetCaption(Main->windowTitle());
  SrcList->clear();
  DstList->clear();
  FFieldOfCaption.clear();
  TDKRXDBGrid *G = FGrid;
  TDataSet *D = G ? G->DataSet() : nullptr;
  if (D) {
    // Every field on offer by the caption the user reads in the grid; a field the grid
    // shows takes its column's width in characters.
    const QFontMetrics M(G->font());
    // Kept at 1 or more because it is a divisor below.
    const int Avg = std::max(1, M.averageCharWidth());
    // Captions are counted in a first pass, because whether one needs its field name added is
    // known only after all fields were seen.
    QHash<QString, int> Count;
    QList<QPair<TField *, QString>> Captions;
    for (TField *F : D->Fields()) {
      TColumn *C = G->Columns().ColumnByFieldName(F->FieldName());
      QString Caption = C ? C->Title().Caption().trimmed() : QString();
      if (Caption.isEmpty())
        Caption = F->DisplayLabel();
      Captions << qMakePair(F, Caption);
      ++Count[Caption];
      // A column 103 pixels wide with an average character of 6 gives (103 + 3 - 3) / 6 = 17
      // characters. This changes the dataset's field itself, and nothing here restores the former
      // width.
      if (C)
        F->SetDisplayWidth(std::max(1, (C->Width() + Avg / 2 - 3) / Avg));
    }
    for (const auto &[F, Caption] : Captions) {
      // Two fields ADI and ADI2 both captioned "Ad" show as "Ad (ADI)" and "Ad (ADI2)"; a field
      // whose caption already equals its name stays plain.
      const QString Shown =
          Count.value(Caption) > 1 && Caption != F->FieldName() ? Caption + QStringLiteral(" (") + F->FieldName() + QLatin1Char(')') : Caption;
      // The key must be exactly the text put in the list, since OnIzleme looks the field up by the
      // item's text.
      FFieldOfCaption.insert(Shown, F->FieldName());
      TDkDualListBoxF::AddSorted(SrcList, Shown);
    }
  }
  SetButtons();
  TForm::DoShow();
}

void TDk_SecCiktiF::MoveSelected(TListBox *ASource, TListBox *ATarget, bool ASorted) {
  // The chosen fields keep the order they were chosen in; the ones on offer stay sorted.
  TDkDualListBoxF::MoveSelectedItems(ASource, ATarget, ASorted);
  SetButtons();
}

// Goes by the number of items, not by the selection, and must run after every change to either
// list.
void TDk_SecCiktiF::SetButtons() {
  IncludeBtn->SetEnabled(SrcList->count() > 0);
  IncAllBtn->SetEnabled(SrcList->count() > 0);
  ExcludeBtn->SetEnabled(DstList->count() > 0);
  ExAllBtn->SetEnabled(DstList->count() > 0);
}

// Collects the field names in the order of the chosen list and runs the preview, with the
// dataset's controls disabled until it returns or throws.
void TDk_SecCiktiF::OnIzleme() {
  if (DstList->count() == 0) {
    if (FDkGenel)
      FDkGenel->MesajBilgiB(Tr(QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir")), BtnOnIzleme);
    else
      ShowMessage(QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir"));
    return;
  }
  TDKRXDBGrid *G = FGrid;
  TDataSet *D = G ? G->DataSet() : nullptr;
  if (!D)
    return;
  QStringList Fields;
  // A text missing from the hash is passed on as it is; ListReportLines skips it if no such field
  // exists.
  for (int I = 0; I < DstList->count(); ++I)
    Fields << FFieldOfCaption.value(DstList->item(I)->text(), DstList->item(I)->text());
  // The preview holds the dataset still.
  TComponentRef<TDataSet> DataSet(nullptr);
  // Held as a reference that is tested before the controls are enabled again, because the dataset
  // may be gone when the modal preview ends.
  DataSet = D;
  D->DisableControls();
  try {
    // The report library's band report when the program has it, else the lines.
    if (GridReportFactory().ListReport)
      GridReportFactory().ListReport(D, Fields);
    else {
      // The text is complete before the preview opens, so drawing pages never moves the dataset.
      // The callback holds Lines by reference and may therefore be used only until PrintPreview
      // returns.
      const QStringList Lines = Dk_SecCikti::ListReportLines(D, Fields);
      DkQtModulGerekli().PrintPreview(this, QStringLiteral("ListePreview"), QStringLiteral("Liste"),
                                      [&Lines](QPagedPaintDevice &APrinter) { Dk_SecCikti::PrintListReport(APrinter, Lines); });
    }
  } catch (...) {
    if (DataSet)
      DataSet->EnableControls();
    throw;
  }
  if (DataSet)
    DataSet->EnableControls();
}

// The grid's list report operation.
void TDKRXDBGrid::SeciliCikti() {
  // Without a data source there is nothing to report and no form appears.
  if (!DataSource())
    return;
  // The smart pointer frees the form as soon as the modal loop ends. Grid and DkGenel are set
  // before ShowModal because DoShow reads them.
  std::unique_ptr<TDk_SecCiktiF> Form(CreateForm<TDk_SecCiktiF>(Application));
  Form->SetGrid(this);
  Form->SetDkGenel(DkGenel1());
  Form->ShowModal();
}

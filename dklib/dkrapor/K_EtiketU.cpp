/*
 * Copies a band page's sheet measures into edits and writes them back on OK, with the detail
 * band's height standing for the label height. The page is touched only in Uygula, so a cancel
 * changes nothing. OnRedraw runs at the end of Uygula and has to be assigned before OK is pressed
 * if the caller wants the new layout drawn.
 */
#include "dklib/dkrapor/K_EtiketU.h"

#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <cmath>

using namespace DkRaporDialogs;

TK_EtiketF::TK_EtiketF(TQuickRep *APage, TDkGenelCmp *ADkGenel, TComponent *AOwner) : TForm(AOwner), FPage(APage) {
  SetName(QStringLiteral("K_EtiketF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  resize(330, 330);
  // Edit points to the form's member, so the loop below can both create each edit and store it in
  // its field. Dec is 0 just for the column count.
  struct TRow {
    const char *Label, *Name, *Text;
    TCalcEdit **Edit;
    int Dec;
  };
  const TRow Rows[] = {
      {"LblSol", "EdtSol", "Sol Boşluk", &EdtSol, 4},
      {"LblUst", "EdtUst", "Üst Boşluk", &EdtUst, 4},
      {"LblSag", "EdtSag", "Sağ Boşluk", &EdtSag, 4},
      {"LblAlt", "EdtAlt", "Alt Boşluk", &EdtAlt, 4},
      {"LblGenislik", "EdtGenislik", "Sayfa Genişliği", &EdtGenislik, 4},
      {"LblYukseklik", "EdtYukseklik", "Sayfa Yüksekliği", &EdtYukseklik, 4},
      {"LblAralik", "EdtAralik", "Etiket Yatay Aralık", &EdtAralik, 4},
      {"LblEtiketYukseklik", "EdtEtiketYukseklik", "Etiket Yüksekliği", &EdtEtiketYukseklik, 4},
      {"LblSutun", "EdtSutun", "Sütun Sayısı", &EdtSutun, 0},
  };
  int Top = 10;
  for (const TRow &R : Rows) {
    DlgLabel(this, R.Label, QString::fromUtf8(R.Text), 10, Top + 4);
    *R.Edit = DlgNumber(this, R.Name, 180, Top, R.Dec);
    Top += 30;
  }
  auto *Ok = DlgButton(this, "BtnTamam", QStringLiteral("&Tamam"), 130, Top + 5, mrNone);
  DlgButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"), 230, Top + 5, mrCancel)->SetCancel(true);
  Ok->OnClick = [this](TObject *) {
    Uygula();
    SetModalResult(mrOk);
  };
  TDkrpPage *P = APage->Page();
  EdtSol->SetValue(P->LeftMargin());
  EdtSag->SetValue(P->RightMargin());
  EdtUst->SetValue(P->TopMargin());
  EdtAlt->SetValue(P->BottomMargin());
  EdtGenislik->SetValue(P->Width());
  EdtYukseklik->SetValue(P->Length());
  EdtAralik->SetValue(P->ColumnSpace());
  EdtSutun->SetValue(P->Columns());
  // A page without a detail band has no label height to show, and the edit keeps its initial
  // value.
  if (TQRBand *D = APage->BandOf(QStringLiteral("rbDetail")))
    EdtEtiketYukseklik->SetValue(D->Size()->Height());
  DlgPrepare(this, ADkGenel);
  SetCaption(QStringLiteral("Etiket ayarları"));
}

void TK_EtiketF::Uygula() {
  TDkrpPage *P = FPage->Page();
  P->SetLeftMargin(EdtSol->Value());
  P->SetRightMargin(EdtSag->Value());
  P->SetTopMargin(EdtUst->Value());
  P->SetBottomMargin(EdtAlt->Value());
  P->SetWidth(EdtGenislik->Value());
  P->SetLength(EdtYukseklik->Value());
  P->SetColumnSpace(EdtAralik->Value());
  // The edit gives a double; rounding rather than truncating keeps 2.9999 from becoming 2 columns.
  P->SetColumns(int(std::lround(EdtSutun->Value())));
  TQRBand *D = FPage->BandOf(QStringLiteral("rbDetail"));
  if (!D) {
    FPage->Bands()->SetHasDetail(true);
    D = new TQRBand(FPage);
    QString Name = QStringLiteral("DetailBand1");
    // Looks for a free component name on the page: if DetailBand1 is taken it tries DetailBand2,
    // then DetailBand3, and so on.
    for (int I = 2; FPage->FindComponent(Name); ++I)
      Name = QStringLiteral("DetailBand%1").arg(I);
    D->SetName(Name);
    D->SetBandType(QStringLiteral("rbDetail"));
  }
  D->Size()->SetHeight(EdtEtiketYukseklik->Value());
  // Calling an empty std::function throws, hence the test; it comes last so that the redraw sees
  // all the new measures.
  if (OnRedraw)
    OnRedraw();
}

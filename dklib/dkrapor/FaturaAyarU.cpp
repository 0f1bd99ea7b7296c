/*
 * Loads a page's paper height and the movement values of its hint into four number edits, then
 * turns the edits into band heights and a new hint text. The constructor settles the page kind
 * once, in FText, and unit, decimals and the visibility of the count follow from it. Uygula
 * changes the page's bands directly but leaves the hint text in FSonuc, so the caller has to store
 * it. Cancelling leaves both the page and FSonuc as they were.
 */
#include "dklib/dkrapor/FaturaAyarU.h"

#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <cmath>

using namespace DkRaporDialogs;

namespace {
double HintNumber(TDkrpComponent *APage, const char *AName, double ADefault) {
  bool Ok = false;
  const double V = APage->HintValue(QString::fromLatin1(AName)).toDouble(&Ok);
  return Ok ? V : ADefault;
}
// Whole numbers are rounded, 49.6 to "50"; others get four decimals, 50 to "50.0000". Both use a
// point, so HintNumber can read them back.
QString Num(double AValue, bool AWhole) {
  return AWhole ? QString::number(std::lround(AValue)) : QString::number(AValue, 'f', 4);
}
} // namespace

TFaturaAyarF::TFaturaAyarF(TDkrpComponent *APage, TDkGenelCmp *ADkGenel, TComponent *AOwner)
    : TForm(AOwner), FPage(APage), FText(dynamic_cast<TZReport *>(APage) != nullptr) {
  SetName(QStringLiteral("FaturaAyarF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  resize(350, 190);
  const int Dec = FText ? 0 : 4;
  const QString Unit = FText ? QStringLiteral("st.") : QStringLiteral("mm.");
  DlgLabel(this, "LblKagit", QStringLiteral("Kağıt Yüksekliği"), 10, 14, 185);
  EdtKagitYukseklik = DlgNumber(this, "EdtKagitYukseklik", 200, 10, Dec);
  DlgLabel(this, "LblBaslangic", QStringLiteral("Hareket Başlangıç Yüksekliği"), 10, 44, 185);
  EdtHareketBaslangic = DlgNumber(this, "EdtHareketBaslangic", 200, 40, Dec);
  DlgLabel(this, "LblAlan", QStringLiteral("Hareket Alanı Yüksekliği"), 10, 74, 185);
  EdtHareketAlani = DlgNumber(this, "EdtHareketAlani", 200, 70, Dec);
  LblHareketSayisi = DlgLabel(this, "LblSayi", QStringLiteral("Hareket Sayısı"), 10, 104);
  EdtHareketSayisi = DlgNumber(this, "EdtHareketSayisi", 200, 100, 0);
  for (int I = 0; I < 3; ++I)
    DlgLabel(this, I == 0 ? "LblBirim1" : I == 1 ? "LblBirim2" : "LblBirim3", Unit, 315, 14 + 30 * I, 30);
  // mrNone keeps the button from closing the form by itself; its handler applies the edits first
  // and then ends with mrOk.
  auto *Ok = DlgButton(this, "BtnTamam", QStringLiteral("&Tamam"), 150, 150, mrNone);
  DlgButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"), 250, 150, mrCancel)->SetCancel(true);
  Ok->SetDefault(true);
  Ok->OnClick = [this](TObject *) {
    Uygula();
    SetModalResult(mrOk);
  };

  // The paper height comes from the page itself; the other three values come from its hint.
  if (auto *Z = dynamic_cast<TZReport *>(APage))
    EdtKagitYukseklik->SetValue(Z->PageHeight());
  else if (auto *Q = dynamic_cast<TQuickRep *>(APage))
    EdtKagitYukseklik->SetValue(Q->Page()->Length());
  EdtHareketBaslangic->SetValue(HintNumber(APage, "HAREKETBASLANGIC", 50));
  EdtHareketAlani->SetValue(HintNumber(APage, "HAREKETALANIYUKSEKLIK", 150));
  EdtHareketSayisi->SetValue(HintNumber(APage, "HAREKETSAYISI", 20));
  LblHareketSayisi->SetVisible(!FText);
  EdtHareketSayisi->SetVisible(!FText);
  // DlgPrepare may put the main form's title in the caption, so the dialog's own caption has to be
  // set after it.
  DlgPrepare(this, ADkGenel);
  SetCaption(QStringLiteral("Fatura - Fiş Ayarları"));
}

void TFaturaAyarF::Uygula() {
  const double Kagit = EdtKagitYukseklik->Value();
  const double Baslangic = EdtHareketBaslangic->Value();
  const double Alan = EdtHareketAlani->Value();
  double Sayi = EdtHareketSayisi->Value();
  if (auto *Z = dynamic_cast<TZReport *>(FPage)) {
    const int Top = Z->Margins()->Top(), Bottom = Z->Margins()->Bottom();
    int Header = 0;
    if (TZRBand *B = Z->BandOf(QStringLiteral("zbtColumnHeader"))) {
      // Both heights in the edits count from the paper's edge, so the margins come off. With paper
      // 66, start 20, area 30 and margins of 2, the header gets 18 and the footer 66 - 18 - 30 - 2
      // - 2 = 14.
      B->SetHeight(int(std::lround(Baslangic)) - Top);
      Header = B->Height();
    }
    if (TZRBand *B = Z->BandOf(QStringLiteral("zbtDetail")))
      B->SetHeight(int(std::lround(Alan)));
    if (TZRBand *B = Z->BandOf(QStringLiteral("zbtPageFooter")))
      B->SetHeight(int(std::lround(Kagit)) - Header - int(std::lround(Alan)) - Top - Bottom);
    Z->SetPageHeight(int(std::lround(Kagit)));
    // Replaces the value of the count edit, which is hidden on a text page.
    Sayi = Alan; // one movement a line
  } else if (auto *Q = dynamic_cast<TQuickRep *>(FPage)) {
    Q->Page()->SetLength(Kagit);
    if (TQRBand *B = Q->BandOf(QStringLiteral("rbPageHeader")))
      B->Size()->SetHeight(Baslangic - Q->Page()->TopMargin());
    if (TQRBand *B = Q->BandOf(QStringLiteral("rbDetail")))
      B->Size()->SetHeight(Alan);
  }
  FSonuc = QStringLiteral("HAREKETBASLANGIC=") + Num(Baslangic, FText) + QStringLiteral("\r\nHAREKETALANIYUKSEKLIK=") +
           Num(Alan, FText) + QStringLiteral("\r\nHAREKETSAYISI=") + Num(Sayi, true);
}

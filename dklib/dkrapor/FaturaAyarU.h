#pragma once
// TFaturaAyarF ("Fatura - Fiş Ayarları"): the movement area of an invoice page. On a band
// page the heights are millimetres; on a text page lines, and one movement is one line.
// OK gives FSonuc (HAREKETBASLANGIC, HAREKETALANIYUKSEKLIK and HAREKETSAYISI lines for the
// page's hint) and resizes the page's bands.
#include "platform/ui/Forms.h"

class TCalcEdit;
class TDkGenelCmp;
class TDkrpComponent;
class TLabel;

class TFaturaAyarF : public TForm {
  Q_OBJECT
public:
  TFaturaAyarF(TDkrpComponent *APage, TDkGenelCmp *ADkGenel = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TFaturaAyarF"); }

  QString FSonuc;
  TCalcEdit *EdtKagitYukseklik, *EdtHareketBaslangic, *EdtHareketAlani, *EdtHareketSayisi;
  TLabel *LblHareketSayisi;

  // Applies the edits to the page (the OK button does it) and fills FSonuc.
  void Uygula();

private:
  TDkrpComponent *FPage;
  bool FText;
};

#pragma once
// TK_EtiketF ("Etiket ayarları"): the label sheet of a band page: margins, paper, column
// spacing and count, and the label height (the detail band's). "&Tamam" writes them back,
// making the detail band when the page has none, and calls OnRedraw (the designer switches
// its surface out of and back into design mode).
#include "platform/ui/Forms.h"

#include <functional>

class TCalcEdit;
class TDkGenelCmp;
class TQuickRep;

class TK_EtiketF : public TForm {
  Q_OBJECT
public:
  TK_EtiketF(TQuickRep *APage, TDkGenelCmp *ADkGenel = nullptr, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_EtiketF"); }

  TCalcEdit *EdtSol, *EdtUst, *EdtSag, *EdtAlt, *EdtGenislik, *EdtYukseklik, *EdtAralik, *EdtEtiketYukseklik,
      *EdtSutun;
  std::function<void()> OnRedraw;
  void Uygula();

private:
  TQuickRep *FPage;
};

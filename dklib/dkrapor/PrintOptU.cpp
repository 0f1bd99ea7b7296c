/*
 * Offers five print choices as radio buttons in a modal form. The caller sets the item index
 * before showing it to display a control's present choice, and reads it back after mrOk.
 */
#include "dklib/dkrapor/PrintOptU.h"

#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "platform/ui/ExtCtrls.h"

using namespace DkRaporDialogs;

TPrintOptF::TPrintOptF(TDkGenelCmp *ADkGenel, TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("PrintOptF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  resize(260, 210);
  RadioGroup1 = new TRadioGroup(this);
  RadioGroup1->SetName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetParent(this);
  RadioGroup1->SetCaption(QStringLiteral("Yazdırma Seçenekleri"));
  RadioGroup1->SetBounds(8, 8, 244, 150);
  // The position of each text is its stored value, so reordering them would change the meaning of
  // saved hints.
  for (const char *I : {"Sadece İlk Sayfaya Yaz", "Sadece Son Sayfaya Yaz", "Sadece İlk Sayfaya Yazma",
                        "Sadece Son Sayfaya Yazma", "Hiçbiri"})
    RadioGroup1->Items().Add(QString::fromUtf8(I));
  // Starts on the last choice, index 4, which puts no restriction on the pages.
  RadioGroup1->SetItemIndex(4);
  DlgButton(this, "BtnTamam", QStringLiteral("&Tamam"), 62, 170, mrOk)->SetDefault(true);
  DlgButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"), 160, 170, mrCancel)->SetCancel(true);
  DlgPrepare(this, ADkGenel);
}

// The main form's special-code panel: the list of the values a special-code column holds
// and the buttons that take one (shown by Genel::OzelKodSec through the general
// component's panel window).
#include "misafira/shell/AnaFormU.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

void TAnaF::OzelKodPaneliniOlustur() {
  // The buttons at the bottom, the list above them.
  auto *Alt = new TPanel(this);
  Alt->SetName(QStringLiteral("PanelOZELKODUButon"));
  Alt->SetParent(PanelOZELKODU);
  Alt->SetCaption(QString());
  Alt->SetHeight(36);
  Alt->SetAlign(alBottom);
  BtnOZELKODTAMAM = new TButton(this);
  BtnOZELKODTAMAM->SetName(QStringLiteral("BtnOZELKODTAMAM"));
  BtnOZELKODTAMAM->SetParent(Alt);
  BtnOZELKODTAMAM->SetCaption(QStringLiteral("Tamam"));
  BtnOZELKODTAMAM->SetModalResult(mrOk);
  BtnOZELKODTAMAM->SetDefault(true);
  BtnOZELKODTAMAM->SetBounds(40, 4, 85, 28);
  BtnOZELKODIPTAL = new TButton(this);
  BtnOZELKODIPTAL->SetName(QStringLiteral("BtnOZELKODIPTAL"));
  BtnOZELKODIPTAL->SetParent(Alt);
  BtnOZELKODIPTAL->SetCaption(QStringLiteral("Vazgeç"));
  BtnOZELKODIPTAL->SetModalResult(mrCancel);
  BtnOZELKODIPTAL->SetBounds(135, 4, 85, 28);

  ListOZELKOD = new TListBox(this);
  ListOZELKOD->SetName(QStringLiteral("ListOZELKOD"));
  ListOZELKOD->SetParent(PanelOZELKODU);
  ListOZELKOD->SetAlign(alClient);
  // A double click takes the value as OK does.
  ListOZELKOD->OnDblClick = [this](TObject *) {
    if (ListOZELKOD->ItemIndex() >= 0)
      BtnOZELKODTAMAM->Click();
  };
}

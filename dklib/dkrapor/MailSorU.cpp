/*
 * Builds a modal form with an address edit and two check boxes, and ends with mrOk or mrCancel
 * straight from its buttons. Nothing here checks the address or stores the choices, so the caller
 * reads the public controls while the form still exists and must deal with an empty address
 * itself.
 */
#include "dklib/dkrapor/MailSorU.h"

#include "dklib/dkrapor/RaporDialogsCommon.h"

using namespace DkRaporDialogs;

TMailSorF::TMailSorF(TDkGenelCmp *ADkGenel, TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("MailSorF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  resize(380, 160);
  DlgLabel(this, "Label1", QStringLiteral("Alıcının mail adresini giriniz."), 10, 10, 360);
  Edit1 = new TEdit(this);
  Edit1->SetName(QStringLiteral("Edit1"));
  Edit1->SetParent(this);
  Edit1->SetBounds(10, 32, 360, 22);
  ChkOutlook = new TCheckBox(this);
  ChkOutlook->SetName(QStringLiteral("ChkOutlook"));
  ChkOutlook->SetParent(this);
  ChkOutlook->SetCaption(QStringLiteral("Gönderirken Outlook 2010 düzeltmesi yap"));
  ChkOutlook->SetBounds(10, 62, 360, 20);
  ChkAlternatif = new TCheckBox(this);
  ChkAlternatif->SetName(QStringLiteral("ChkAlternatif"));
  ChkAlternatif->SetParent(this);
  ChkAlternatif->SetCaption(QStringLiteral("Alternatif Gönderim Sistemi Kullan"));
  ChkAlternatif->SetBounds(10, 86, 360, 20);
  DlgButton(this, "BtnTamam", QStringLiteral("Tamam"), 180, 122, mrOk)->SetDefault(true);
  DlgButton(this, "BtnVazgec", QStringLiteral("Vazgeç"), 280, 122, mrCancel)->SetCancel(true);
  DlgPrepare(this, ADkGenel);
  // Set after DlgPrepare, which would otherwise replace it with the main form's title.
  SetCaption(QStringLiteral("Mail Adresi"));
}

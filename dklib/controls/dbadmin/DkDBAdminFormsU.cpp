#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QProgressBar>

namespace DkDBAdminForms {

namespace {

QString Boxed(const QString &AText) { return QString(AText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString Title() { return Application ? Application->Title() : QString(); }

} // namespace

QString Ceviri(TDkGenelCmp *ADkGenel, const QString &AText) {
  return ADkGenel ? ADkGenel->_(AText) : TDkGenelCmp::LangStrDecode(AText);
}

void Bilgi(TDkGenelCmp *ADkGenel, const QString &AText) {
  if (ADkGenel)
    ADkGenel->MesajBilgi(AText, 1);
  else
    MessageBox(Boxed(AText), Title() + QStringLiteral(" - Bilgi"), MB_OK | MB_ICONINFORMATION);
}

void Uyari(TDkGenelCmp *ADkGenel, const QString &ATitle, const QString &AText) {
  if (ADkGenel)
    ADkGenel->MesajKutusu(AText, ATitle, MB_OK | MB_ICONWARNING);
  else
    MessageBox(Boxed(AText), ATitle, MB_OK | MB_ICONWARNING);
}

bool Soru(TDkGenelCmp *ADkGenel, const QString &AText, bool ANoDefault) {
  const int Default = ANoDefault ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
  if (ADkGenel)
    return ADkGenel->MesajYESNO(AText, Default, MB_ICONQUESTION) == IDYES;
  return MessageBox(Boxed(AText), Title() + QStringLiteral(" Soru"), MB_YESNO | MB_ICONQUESTION | Default) == IDYES;
}

void FormHazirla(TForm *AForm, const QString &AName, int AClientWidth, int AClientHeight) {
  AForm->SetName(AName);
  AForm->SetBorderStyle(bsDialog);
  AForm->SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  AForm->setFont(F);
  AForm->SetClientWidth(AClientWidth);
  AForm->SetClientHeight(AClientHeight);
}

TDKFormHeader *Baslik(TForm *AForm, const QString &ATitle) {
  auto *H = new TDKFormHeader(AForm);
  H->SetName(QStringLiteral("DKFormHeader1"));
  H->SetParent(AForm);
  H->SetAlign(alTop);
  H->SetHeight(30);
  H->SetTitle(ATitle);
  return H;
}

TPanel *Panel(TComponent *AOwner, QWidget *AParent, const QString &AName, int AAlign) {
  auto *P = new TPanel(AOwner);
  P->SetName(AName);
  P->SetBevelOuter(bvNone);
  P->SetParent(AParent);
  P->SetAlign(static_cast<TAlign>(AAlign));
  return P;
}

QProgressBar *Animasyon(QWidget *AParent, int ALeft, int ATop, int AWidth) {
  auto *B = new QProgressBar(AParent);
  B->setObjectName(QStringLiteral("Animate1"));
  B->setRange(0, 0);
  B->setTextVisible(false);
  B->setGeometry(ALeft, ATop, AWidth, 16);
  B->hide();
  return B;
}

int KapanisSuresi = 2000;

TTimer *KapanisZamanlayicisi(TForm *AForm) {
  auto *T = new TTimer(AForm);
  T->SetName(QStringLiteral("Timer1"));
  T->SetEnabled(false);
  T->SetInterval(KapanisSuresi);
  T->SetOnTimer([AForm, T](TObject *) {
    T->SetEnabled(false);
    AForm->Close();
  });
  return T;
}

QString AnaPencereBasligi() {
  if (TForm *Main = ApplicationMainForm())
    return Main->Caption();
  return Title();
}

} // namespace DkDBAdminForms

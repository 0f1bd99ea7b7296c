// The main form hidden to the notification area and brought back behind the user's
// password, and the user's own password change.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_MiniLoginU.h"
#include "misafira/shell/K_SifreDegU.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "dklib/core/general/DkMessagesU.h"
#include "platform/vcl/Timer.h"

#include <memory>

namespace {
const QString CTepsiYok = QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok; gizlenen program oradan "
                                         "geri açılamayacağı için pencere açık kalıyor.");
} // namespace

void TAnaF::YGizleClick(TObject *) {
  if (OndekiRaporOnizlemesi())
    return;
  if (!isActiveWindow())
    return;
  // Only the tray brings a hidden program back: without one the window stays.
  if (!TRxTrayIcon::SystemTrayAvailable()) {
    gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(CTepsiYok), 1);
    return;
  }
  // 1.
  RxTrayIcon1->SetActive(true);
  ProgramiAc1->SetEnabled(true);
  ProgramGizle1->SetEnabled(false);
  // 2.
  ChildFormClose(this);
  // 3.
  RxTrayIcon1->ShowBalloonHint(Application ? Application->Title() : QString(),
                               QStringLiteral("Otel programı çalışmaya devam etmektedir."), btNone, 5000);
  // 4.
  Hide();
}

void TAnaF::TimerGizleTimer(TObject *) {
  TimerGizle->SetEnabled(false);
  YGizleClick(this);
}

void TAnaF::ProgramiAc1Click(TObject *) {
  if (isVisible() || !TepsiSifreKontrol())
    return;
  Show();
  showNormal();
  activateWindow();
  YKisayolCubugu1Click(this);
}

void TAnaF::RxTrayIcon1DblClick(TObject *Sender) { ProgramiAc1Click(Sender); }

void TAnaF::ProgramiKapat1Click(TObject *) {
  if (isVisible() || !TepsiSifreKontrol())
    return;
  Close();
}

bool TAnaF::TepsiSifreKontrol() {
  // 1. One prompt at a time.
  if (K_MiniLoginF)
    return false;
  // 2.
  Genel::FormAcModal(K_MiniLoginF, false);
  if (!K_MiniLoginF)
    return false;
  TK_MiniLoginF *F = K_MiniLoginF;
  // 3. Until the password or a cancel.
  bool Sonuc = false;
  for (;;) {
    if (F->ShowModal() != mrOk)
      break;
    F->SfrYanlis = F->Edit1->Text() != gDkZenvaraGenel->LoginUserPass;
    if (!F->SfrYanlis) {
      Sonuc = true;
      break;
    }
  }
  // 4.
  K_MiniLoginF = nullptr;
  delete F;
  return Sonuc;
}

void TAnaF::YSifreDegistirme1Click(TObject *) {
  Genel::FormAcModal(K_SifreDegF, false);
  if (!K_SifreDegF)
    return;
  std::unique_ptr<TK_SifreDegF> F(K_SifreDegF);
  const int Sonuc = F->ShowModal();
  K_SifreDegF = nullptr;
  F.reset();
  if (Sonuc == mrOk)
    YOturumuKapat1Click(this);
}

void TAnaF::VarsayilanSifreUyarisi() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !G->Yetkili || G->LoginUserPass != TDkKPassword::KurulumVarsayilanSifre())
    return;
  G->MesajBilgi(G->_(QStringLiteral("Yönetici şifreniz kurulumun varsayılan şifresidir. Lütfen değiştiriniz.")), 1);
  Genel::FormAcModal(K_SifreDegF, false);
  if (!K_SifreDegF)
    return;
  std::unique_ptr<TK_SifreDegF> F(K_SifreDegF);
  const int Sonuc = F->ShowModal();
  K_SifreDegF = nullptr;
  F.reset();
  // A changed password is used at once: the user signs in again, after this sign-in ends.
  if (Sonuc == mrOk)
    PostMessage(Handle(), WM_OZELISLEMLER, 3, 0);
}

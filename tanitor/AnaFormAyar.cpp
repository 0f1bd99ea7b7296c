// The settings of the notification channel: the "Giriş Bilgileri" dialog, the labels and
// the page layout of each channel, and the settings file (the password only sealed).
#include "tanitor/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"

namespace {
// The stored value that holds the sealed password.
const QString CSifreAnahtari = QStringLiteral("EditKullaniciSifresi");
} // namespace

bool TAnaF::PolisYolu() const { return RadioGrup_BildirimTuru->ItemIndex() <= 0; }

bool TAnaF::AyarlarTamam() {
  if (RadioGrup_BildirimTuru->ItemIndex() < 0) {
    RadioGrup_BildirimTuru->SetItemIndex(0);
    BildirimTuruUygula();
  }
  const int Kanal = RadioGrup_BildirimTuru->ItemIndex();
  return !EditKullaniciAdi->Text().trimmed().isEmpty() && !EditKullaniciSifresi->Text().trimmed().isEmpty() &&
         !EditKullaniciTCNo->Text().trimmed().isEmpty() && (Kanal == 0 || Kanal == 1);
}

void TAnaF::RadioGrup_BildirimTuruClick(TObject *) { BildirimTuruUygula(); }

void TAnaF::BildirimTuruUygula() {
  if (RadioGrup_BildirimTuru->ItemIndex() == 1) {
    LabelKullaniciAdi->SetCaption(QStringLiteral("Tesis Kodu"));
    LabelKullaniciSifresi->SetCaption(QStringLiteral("WebServis Şifresi"));
    // No browser on the gendarmerie road.
    if (GelistiriciAcik())
      GelistiriciKapat();
    PanelTarayici->SetVisible(false);
    DkChromium1->SetVisible(false);
    BtnYenile->SetVisible(false);
    Splitter1->SetVisible(false);
    DevTools->SetVisible(false);
    AktarimGrubuYerlestir(false);
  } else {
    LabelKullaniciAdi->SetCaption(QStringLiteral("Kullanıcı Adı"));
    LabelKullaniciSifresi->SetCaption(QStringLiteral("Kullanıcı Şifresi"));
    PanelTarayici->SetVisible(true);
    DkChromium1->SetVisible(true);
    BtnYenile->SetVisible(true);
    AktarimGrubuYerlestir(true);
  }
}

void TAnaF::AktarimGrubuYerlestir(bool AUstte) {
  if (AUstte) {
    GroupBoxAktarim->SetAlign(alTop);
    GroupBoxAktarim->SetHeight(201);
  } else {
    GroupBoxAktarim->SetAlign(alClient);
  }
}

void TAnaF::AyarlariGoster() {
  // The values take effect as they are typed; nothing is checked on closing.
  gDkZenvaraGenel->PanelFormGoster(PanelLogin, QStringLiteral("Giriş Bilgileri"), true, true, false);
  BildirimTuruUygula();
}

void TAnaF::SifreyiOku() {
  const QString Muhur = JvFormStorage1->StoredValue(CSifreAnahtari);
  EditKullaniciSifresi->SetText(DkKPasswordAKBS->KorumaliOku(Muhur));
}

void TAnaF::AyarlariKaydet() {
  if (!JvFormStorage1->AppStorage())
    return;
  JvFormStorage1->SetStoredValue(CSifreAnahtari, DkKPasswordAKBS->KorumaliYaz(EditKullaniciSifresi->Text()));
  JvFormStorage1->SaveFormPlacement();
}

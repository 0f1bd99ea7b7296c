// The settings of the notification channel: the "Giriş Bilgileri" dialog, the labels and
// the page layout of each channel, and the settings file (the password only sealed).
#include "tanitor/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The stored value that holds the sealed password.
const QString CSifreAnahtari = QStringLiteral("EditKullaniciSifresi");

// The settings file holds the user's T.C. number: only its owner reads and writes it. A
// file written whole (a new file renamed over the old one) keeps the old one's mode, so
// the file is made private before anything is written to it.
void AyarDosyasiniKoru(const TJvFormStorage *AStorage) {
  if (!AStorage || !AStorage->AppStorage() || AStorage->AppStorage()->FileName().isEmpty())
    return;
  const QString Dosya = AStorage->AppStorage()->FileName();
  const QFileDevice::Permissions Sahibi = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile F(Dosya);
  if (F.exists()) {
    F.setPermissions(Sahibi);
    return;
  }
  QDir().mkpath(QFileInfo(Dosya).absolutePath());
  // Empty, as a file not yet written reads.
  if (F.open(QIODevice::WriteOnly | QIODevice::NewOnly, Sahibi))
    F.close();
}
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
  // The values take effect as they are typed; nothing is checked on closing. They are
  // written as the dialog closes, so that a program killed later keeps them.
  gDkZenvaraGenel->PanelFormGoster(PanelLogin, QStringLiteral("Giriş Bilgileri"), true, true, false);
  BildirimTuruUygula();
  if (FAyarlarOkundu)
    AyarlariKaydet();
}

void TAnaF::SifreyiOku() {
  AyarDosyasiniKoru(JvFormStorage1);
  const QString Muhur = JvFormStorage1->StoredValue(CSifreAnahtari);
  EditKullaniciSifresi->SetText(DkKPasswordAKBS->KorumaliOku(Muhur));
}

void TAnaF::AyarlariKaydet() {
  if (!JvFormStorage1->AppStorage())
    return;
  JvFormStorage1->SetStoredValue(CSifreAnahtari, DkKPasswordAKBS->KorumaliYaz(EditKullaniciSifresi->Text()));
  AyarDosyasiniKoru(JvFormStorage1);
  JvFormStorage1->SaveFormPlacement();
}

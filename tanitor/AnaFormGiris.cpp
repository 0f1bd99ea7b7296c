// The sign-in of both roads: the hotel login on the hotel database, the staff check for a
// program-server client, the company road's connection and the header's two sections.
#include "tanitor/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Messages.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/TanitorGenelU.h"

#include <QApplication>
#include <QDir>

namespace {

const QString CBaglantiHatasi = QStringLiteral(
    "Problem : Geçersiz kullanıcı adı veya parolası...\r\n\r\nÇözüm :   Kullanıcı adını ve parolasını yeniden "
    "giriniz..\r\n\r\nNOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı hesabınızın "
    "kaydedildiğinden emin olunuz...");

} // namespace

THeaderSection *TAnaF::BtnSirket() const { return HeaderControlMenu->Sections()->Items(0); }
THeaderSection *TAnaF::BtnKullanici() const { return HeaderControlMenu->Sections()->Items(1); }

void TAnaF::DkKPasswordAKBSOk(TKPasswordData &KPasswordData) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  TDkAdConnection *DB = D_Genel->Zenvara_DB;
  // 1. Both entries are needed; the dialog stays.
  if (KPasswordData.KullaniciAdi.isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Kullanıcı adını giriniz.")), 1);
    Abort();
  }
  if (KPasswordData.KullaniciSifresi.isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Şifrenizi giriniz.")), 1);
    Abort();
  }
  // 2. Where the hotel database is.
  const QString DataDizini = G->ProgramDizini() + QStringLiteral("Database_FB/");
  QDir().mkpath(DataDizini);
  QString Server;
  QString DataBase;
  DkKPasswordAKBS->DBYolAyariYap(KPasswordData, Server, DataBase, Tanitor::MisafiraVeritabani, DataDizini);
  G->Yetki_KaydDegs = G->Yetkili;
  DkKPasswordAKBS->SetDBParameters(DB, KPasswordData, Server, DataBase);
  // 3. The connection.
  try {
    DB->Open();
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    // A file the engine cannot use (a damaged database, a full disk) is named as what it
    // is: the login text would send the user after his password.
    const auto *Motor = dynamic_cast<const DbDriver::EDbEngineError *>(&E);
    G->MesajBilgi(Motor && !Motor->Cause.isEmpty() ? E.Message : G->_(CBaglantiHatasi), 1);
    Abort();
  }
  // A database that a newer version of the program has updated is not used: this version
  // would change it without knowing its schema.
  const QString Yeni =
      DkDBUpdate::NewerDatabaseText(QStringLiteral("Otel veritabanı"), DB->Params()->Values(QStringLiteral("Database")),
                                    DkDBUpdate::DatabaseVersion(DB, G), Tanitor::OtelVeritabaniSurumu());
  if (!Yeni.isEmpty()) {
    DB->Close();
    G->MesajBilgi(Yeni, 1);
    Abort();
  }
  // 4. The program server remembers its first login.
  if (KPasswordData.ServerCalisma &&
      (KPasswordData.LoginKullaniciAdi.isEmpty() || KPasswordData.LoginKullaniciSifresi.isEmpty())) {
    KPasswordData.LoginKullaniciAdi = KPasswordData.KullaniciAdi;
    KPasswordData.LoginKullaniciSifresi = KPasswordData.KullaniciSifresi;
    DkKPasswordAKBS->IniKaydet(KPasswordData);
  }
  // 5. The user against the staff table.
  DkKPasswordAKBS->SetDkGenelSkt(DB, KPasswordData, QStringLiteral("0"));
  TPersonelTabloInfoRec Personel = TPersonelTabloInfoRec::Personel();
  if (!DkKPasswordAKBS->SetKullaniciBilgileri(DB, KPasswordData, Personel)) {
    // A refused user keeps no connection.
    DB->Close();
    Abort();
  }
  // 6. The header, then the start-up work.
  BtnSirket()->SetText(QString());
  BtnKullanici()->SetText(QStringLiteral("  Kullanıcı : ") + G->PersonelAdi + QStringLiteral(" ") + G->PersonelSoyadi);
  PostMessage(Handle(), WM_PROGRAMYUKLE, 0, 0);
}

void TAnaF::DkKPasswordAKBSCancel(TObject *) { gDkZenvaraGenel->ApplicationTerminate(); }

QString TAnaF::KullaniciKontrol(const QString &UserName, const QString &UserPass) {
  TDkAdQuery *Q = D_Genel->Genel_Q;
  Q->Close();
  Q->SQL()->SetText(
      QStringLiteral("SELECT BLPERKODU FROM PERSONEL WHERE USERNAME = :USERNAME AND USERPWD = :USERPWD"));
  Q->ParamByName(QStringLiteral("USERNAME"))->SetAsString(UserName);
  Q->ParamByName(QStringLiteral("USERPWD"))->SetAsString(TUtils::MD5(UserPass));
  Q->Open();
  const QString Kod = Q->IsEmpty() ? QStringLiteral("0") : Q->FieldByName(QStringLiteral("BLPERKODU"))->AsString();
  Q->Close();
  return Kod;
}

bool TAnaF::DBBaglantiIslemleri() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!DkZSG)
    return false;
  // 1. The program's right.
  if (!DkZSG->YetkiVar(QStringLiteral("OTELPROGRAM"))) {
    G->MesajBilgi(G->_(QStringLiteral("Otel programını kullanmak için yetkiniz yok.")), 1);
    return false;
  }
  // 2. The administrator level.
  G->YetkiliDuzeyi = DkZSG->YetkiVar(QStringLiteral("ZE_GENEL_ADMIN"));
  // 3. The company's database of the working year.
  QString VeritabaniAdi;
  if (!DkZSG->GetDatabaseAlias(G->AliasOM, QStringLiteral("S"), VeritabaniAdi))
    return false;
  G->ConnectDatabase(DkZSG->Sirket_DB(), D_Genel->Zenvara_DB, VeritabaniAdi, true);
  // 4. The header, then the start-up work.
  BtnKullanici()->SetText(QStringLiteral("  Kullanıcı : ") + G->PersonelAdi + QStringLiteral(" ") + G->PersonelSoyadi);
  PostMessage(Handle(), WM_PROGRAMYUKLE, 0, 0);
  return true;
}

void TAnaF::SirketBasligiYaz() {
  if (gMisafiraModu || !DkZSG)
    return;
  const QString Sube = DkZSG->AktifSubeKodu();
  BtnSirket()->SetText(QStringLiteral("Şirket : ") + DkZSG->AktifCalismaYili() + QStringLiteral(" - ") +
                       (Sube.isEmpty() ? QString() : Sube + QStringLiteral(" - ")) + DkZSG->SirketKisaAdi() +
                       QStringLiteral(" (") + DkZSG->SirketKodu() + QStringLiteral(")"));
}

void TAnaF::HeaderControlMenuSectionClick(THeaderSection *Section) {
  if (!Section)
    return;
  const bool Sirket = Section->Index() == 0;
  if (gMisafiraModu) {
    // A new login; "Şirket :" has nothing to choose.
    if (!Sirket)
      GirisYap(true);
    return;
  }
  if (!DkZSG)
    return;
  if (Sirket) {
    if (!DkZSG->ExecuteSirketSecForm())
      return;
    bool Tamam = false;
    try {
      Tamam = DBBaglantiIslemleri();
    } catch (const EAbort &) {
      throw;
    } catch (const Exception &E) {
      gDkZenvaraGenel->MesajBilgi(E.Message, 1);
    }
    if (!Tamam) {
      QApplication::restoreOverrideCursor();
      GirisYap(false);
    }
  } else {
    GirisYap(false);
  }
}

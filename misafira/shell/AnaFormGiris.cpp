// The hotel program's half of the sign-in: what the main form does when the user
// confirms the login dialog, the rights of the signed-in user and the online timers.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Timer.h"

#include <QFileInfo>

#include <cmath>

using namespace DkGenel;

namespace {

// The database files of the hotel program in its data folder.
const QString CAnaVeritabani = QStringLiteral("MISAFIRA.FDB");
const QString CDosyaVeritabani = QStringLiteral("DOSYA.FDB");

// A database that a newer version of the program has updated is refused before anything
// is written to it: this version would change it without knowing its schema. The
// connections are closed again and the dialog stays.
void YeniSurumuReddet(TDkAdConnection *AConnection, QString (*AMetin)(const QString &, int)) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  const int Surum = static_cast<int>(DkDBUpdate::DatabaseVersion(AConnection, G));
  const QString Metin = AMetin(AConnection->Params()->Values(QStringLiteral("Database")), Surum);
  if (Metin.isEmpty())
    return;
  D_Genel->Dosya_DB->Close();
  D_Genel->Ana_DB->Close();
  G->MesajBilgi(Metin, static_cast<std::uint16_t>(GenelMesajTipi));
  Abort();
}

} // namespace

THeaderSection *TAnaF::BtnKullanici() const { return HeaderControlMenu->Sections()->Items(0); }

void TAnaF::YetkiListesiYukle() {
  TStringList *Liste = gDkZenvaraGenel->PersonelYetkiList.get();
  Liste->Clear();
  if (gDkZenvaraGenel->Yetkili)
    return;
  TDkAdQuery *Q = D_Genel->Genel_Q2;
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL_YETKI WHERE BLPERSONELKODU=:BLPERSONELKODU"));
  Q->ParamByName(QStringLiteral("BLPERSONELKODU"))->SetAsLargeInt(StrToInt64Def(gDkZenvaraGenel->PersonelBlKodu, 0));
  Q->Open();
  if (!Q->IsEmpty())
    Liste->SetText(Q->FieldByName(QStringLiteral("YETKILER"))->AsString());
  Q->Close();
}

void TAnaF::DkKPassword1Ok(TKPasswordData &KPasswordData) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 1. Both entries are needed.
  if (KPasswordData.KullaniciAdi.isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Kullanıcı adını giriniz.")), Tip);
    Abort();
  }
  if (KPasswordData.KullaniciSifresi.isEmpty()) {
    G->MesajBilgi(G->_(QStringLiteral("Şifrenizi giriniz.")), Tip);
    Abort();
  }
  // 2. Where the database is.
  QString Server;
  QString DataBase;
  const QString DataDizini = Genel::VeritabaniDizini();
  DkKPassword1->DBYolAyariYap(KPasswordData, Server, DataBase, CAnaVeritabani, DataDizini);
  // A program folder without its hotel database (never set up) is named in Turkish
  // instead of the engine's English "No such file"; the dialog stays.
  if (Server.isEmpty() && !DataBase.isEmpty() && !QFileInfo::exists(DataBase)) {
    G->MesajBilgi(G->_(QStringLiteral("Otel veritabanı bulunamadı: %1\r\nProgram klasörünü ./run.sh ile kurunuz ya da "
                                      "veritabanının bulunduğu program klasörünü MISAFIRA_HOME ile gösteriniz."))
                      .arg(DataBase),
                  Tip);
    Abort();
  }
  // 3. Provisional; step 21 sets the final value.
  G->Yetki_KaydDegs = G->Yetkili;
  // 4. The hotel database. A connection left open by the previous login opens again when
  // this login's account differs (a staff member after the administrator).
  const QString OncekiParametreler = D_Genel->Ana_DB->Params()->Text();
  DkKPassword1->SetDBParameters(D_Genel->Ana_DB, KPasswordData, Server, DataBase);
  if (D_Genel->Ana_DB->Connected() && D_Genel->Ana_DB->Params()->Text() != OncekiParametreler)
    D_Genel->Ana_DB->Close();
  D_Genel->Ana_DB->Open();
  YeniSurumuReddet(D_Genel->Ana_DB, &DatabaseSetup::NewerHotelDatabaseText);
  // 5. The program server remembers its first login.
  if (D_Genel->Ana_DB->Connected() && KPasswordData.ServerCalisma &&
      (KPasswordData.LoginKullaniciAdi.isEmpty() || KPasswordData.LoginKullaniciSifresi.isEmpty())) {
    KPasswordData.LoginKullaniciAdi = KPasswordData.KullaniciAdi;
    KPasswordData.LoginKullaniciSifresi = KPasswordData.KullaniciSifresi;
    DkKPassword1->IniKaydet(KPasswordData);
  }
  // 6. The file database beside it.
  DkKPassword1->AssignConnection(D_Genel->Ana_DB, D_Genel->Dosya_DB, CDosyaVeritabani, DataDizini);
  D_Genel->Dosya_DB->Open();
  YeniSurumuReddet(D_Genel->Dosya_DB, &DatabaseSetup::NewerFileDatabaseText);
  // 7. The session of the general component.
  DkKPassword1->SetDkGenelSkt(D_Genel->Ana_DB, KPasswordData, QStringLiteral("0"));
  // 8. The user, then his rights (the settings step and the record rights need them).
  TPersonelTabloInfoRec Personel = TPersonelTabloInfoRec::Personel();
  if (!DkKPassword1->SetKullaniciBilgileri(D_Genel->Ana_DB, KPasswordData, Personel))
    Abort();
  YetkiListesiYukle();
  const bool Yonetici = G->YetkiKontrol(QStringLiteral("MISAFIRA_ADMIN"), true);
  // 9. The schema version lives in the generator VERSION_ID_GEN.
  DkKPassword1->YeniGenSistemi = true;
  // 10. The administrator brings both databases up to date.
  if (G->Yetkili) {
    DkKPassword1->ExecuteUpdate(D_Genel->Ana_DB, StrAna_FB, QStringLiteral("MISAFIRADB"));
    DkKPassword1->ExecuteUpdate(D_Genel->Dosya_DB, StrDosya_FB, QStringLiteral("DOSYADB"));
    // The account staff work with on a database server, granted what the update made.
    if (KPasswordData.ServerCalisma && !KPasswordData.DBServer.trimmed().isEmpty()) {
      DkKPassword1->UygulamaHesabiHazirla(D_Genel->Ana_DB);
      DkKPassword1->UygulamaHesabiHazirla(D_Genel->Dosya_DB);
    }
  }
  // 11. The user in the status bar.
  BtnKullanici()->SetText(QStringLiteral("  Kullanıcı : ") + G->PersonelAdi + QStringLiteral(" ") + G->PersonelSoyadi);
  // 12. The workstation's message kind.
  GenelMesajTipi =
      static_cast<std::int16_t>(StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("MESAJ_TIPI")).toString(), 1));
  // 13. The settings record and the counters.
  G->DataSetAcInt(D_Genel->Ayar_Ds, {});
  G->DataSetAcInt(D_Genel->SayacTanim_Ds, {});
  D_Genel->HassasiyetAyarla();
  // 14. Complete company settings; only who may change them sees the settings form.
  if (!D_Genel->Ayar_Ds->IsEmpty()) {
    QString Eksik;
    D_Genel->AyarDsEksikBilgiStr(Eksik);
    if (!Eksik.isEmpty()) {
      G->MesajBilgi(G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : Genel bilgileri giriniz.")), 1);
      if (Yonetici) {
        D_Genel->Ayar_Ds->Edit();
        Genel::FormAcModal(K_PrgAyarF, true);
        // Saved complete in the form, the data let the sign-in go on; otherwise the dialog
        // stays and its next OK opens the form again.
        if (D_Genel->Ayar_Ds->State() == dsBrowse)
          D_Genel->AyarDsEksikBilgiStr(Eksik);
      }
      if (!Eksik.isEmpty())
        Abort();
    }
  } else {
    D_Genel->AyarVarsayilan();
    if (Yonetici)
      Genel::FormAcModal(K_PrgAyarF, true);
  }
  // 15. The document counters of the current accounts and invoices.
  if (G->Yetkili)
    SayaclariOlustur();
  // 16. The country list of a new database.
  if (D_Genel->OtelGenel_Ds->Active() && D_Genel->OtelGenel_Ds->IsEmpty())
    D_Genel->UlkeleriEkle();
  // 17. The program server's title.
  const QString Baslik = DkKPassword1->ServerGelenMesaj.Values(QStringLiteral("CAPTION"));
  if (!Baslik.trimmed().isEmpty())
    SetCaption(Baslik);
  // 18. The mandatory guest fields.
  D_Genel->ZorunluAlanAyarla();
  // 19. The link to the program server.
  SonClientDurumu = 3;
  // 20. The attachments in the file database.
  gDkDBResDosya->Open(D_Genel->Ana_DB, G, D_Genel->Dosya_DB->Params()->Values(QStringLiteral("Database")), false);
  // 21. Record rights of others' records.
  G->Yetki_KaydDegs = Yonetici;
  // 22. The online timers.
  OtomatikSureAyarla(satOnlineRzv);
  OtomatikSureAyarla(satMusaitlik);
  // 23.
  SistemLoglar1->SetVisible(G->Yetkili);
  // 24. The copy of the general component that background work uses.
  gDkZenvaraGenel2->Assign(G);
  gDkZenvaraGenel2->PersonelYetkiList->Assign(G->PersonelYetkiList.get());
  gDkZenvaraGenel2->Yetkili = G->Yetkili;
  // 25. The connection of the background threads.
  gDkThreadStrParams->SetValue(QStringLiteral("DriverName"), D_Genel->Ana_DB->DriverName());
  gDkThreadDBParams->SetText(D_Genel->Ana_DB->Params()->Text());
  // 26. The usage statistics.
  if (DkAnalyzerClient) {
    try {
      DkAnalyzerClient->CreateAndOpenTable();
    } catch (const EAbort &) {
      throw;
    } catch (const Exception &) {
      // The statistics are a help: the sign-in does not depend on them.
    }
  }
  AnalyzerServerOlustur();
  AnalyzerClientAyarla();
}

void TAnaF::SayaclariOlustur() {
  TStringList Eklenecek;
  for (const QString &Modul : {QStringLiteral("CR"), QStringLiteral("FT")}) {
    TDkAdQuery *Q = D_Genel->Genel_Q;
    Q->Close();
    Q->SQL()->SetText(QStringLiteral("SELECT COUNT(*) FROM SAYAC_TANIM WHERE MODUL=:MODUL"));
    Q->ParamByName(QStringLiteral("MODUL"))->SetAsString(Modul);
    Q->Open();
    const bool Var = Q->Fields().Fields(0)->AsInteger() > 0;
    Q->Close();
    if (Var)
      continue;
    // The module codes are the program's own constants.
    const qint64 Kod = gDkZenvaraGenel->NewKodu(D_Genel->Ana_DB, QStringLiteral("SAYAC_TANIM_GEN"), 1);
    Eklenecek.Add(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, BSMKSAYI, OTONO, OTOVER) "
                                 "VALUES (%1, '%2', '%2', 7, 1, 1)")
                      .arg(Kod)
                      .arg(Modul));
  }
  // The counters are made together: a sign-in cut short leaves both or neither.
  if (Eklenecek.Count() > 0) {
    try {
      gDkZenvaraGenel->SQLCalistirScr(D_Genel->Ana_DB, {&Eklenecek}, true, QStringLiteral(";"), false);
    } catch (...) {
      try {
        gDkZenvaraGenel->TrsRollBack(D_Genel->Ana_DB);
      } catch (const std::exception &) {
      }
      throw;
    }
  }
  if (D_Genel->SayacTanim_Ds->Active())
    D_Genel->SayacTanim_Ds->Refresh();
}

void TAnaF::OtomatikSureAyarla(TSureAyarTipi ATip) {
  // A timer runs only for the administrator of a database with the online channel.
  TDataSet *Ayar = D_Genel && D_Genel->Ayar_Ds->Active() ? D_Genel->Ayar_Ds : nullptr;
  auto Deger = [Ayar](const char *AField) {
    TField *F = Ayar && !Ayar->IsEmpty() ? Ayar->FindField(QString::fromLatin1(AField)) : nullptr;
    return F ? F->AsInteger() : 0;
  };
  const bool Kanal = D_Genel && gDkZenvaraGenel && gDkZenvaraGenel->Yetkili && D_Genel->GetOnlineRzvDurumu();
  const double Saat = OnlineSaati();
  if (ATip == satOnlineRzv) {
    const int Kontrol = Deger("REZERVASYON_KONTROL");
    TimerOnlineOtelRzv_KontrolEt->SetEnabled(Kanal && Kontrol == 1);
    if (Kontrol != 0)
      FOtoSure = Saat;
  } else {
    const int Kontrol = Deger("MUSAITLIK_KONTROL");
    TimerOtelPrg_Musaitlik->SetEnabled(Kanal && Kontrol == 1);
    if (Kontrol != 0)
      FOtoZaman = Saat;
  }
}

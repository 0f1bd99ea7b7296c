// TAnaF: the backup commands, the database maintenance events, the log-off and "Kapat".
#include "misafira/shell/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerServer2U.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// "~" at the start of a folder setting stands for the home folder.
QString KlasorAc(const QString &ADizin) {
  if (ADizin == QStringLiteral("~"))
    return QDir::homePath();
  if (ADizin.startsWith(QStringLiteral("~/")))
    return QDir::homePath() + ADizin.mid(1);
  return ADizin;
}

} // namespace

void TAnaF::GIBThreadStateControl() {
  if (JvThreadGIB && JvThreadGIB->isRunning()) {
    gDkZenvaraGenel->MesajBilgi(QStringLiteral("e-Fatura Güncelleme işlemi devam etmektedir."), 1);
    Abort();
  }
}

QString TAnaF::VeritabaniSunucusu() const {
  if (!D_Genel)
    return QString();
  TStrings *P = D_Genel->Ana_DB->Params();
  const QString Sunucu = P->Values(QStringLiteral("Server")).trimmed();
  if (Sunucu.isEmpty())
    return QString();
  const QString Port = P->Values(QStringLiteral("Port")).trimmed();
  return Port.isEmpty() ? Sunucu : Sunucu + QStringLiteral("/") + Port;
}

void TAnaF::YedekAyarla() {
  DKIBYedek1->DkGenel = gDkZenvaraGenel;
  DKIBYedek1->KaynakDizin = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("Database_FB");
  DKIBYedek1->HedefDizin = KlasorAc(FSAyar->GetStoredValue(QStringLiteral("YEDEKDIZIN")).toString());
  DKIBYedek1->Caption = Caption();
  DKIBYedek1->YedekBilgiDizini = Genel::VeritabaniDizini() + QStringLiteral("BACKUPINF");
  DKIBYedek1->Params()->Clear();
  DKIBYedek1->Params()->Add(QStringLiteral("user_name=SYSDBA"));
  DKIBYedek1->Params()->Add(QStringLiteral("password=") + gDkZenvaraGenel->DBPassword);
  DKIBYedek1->ServerName = VeritabaniSunucusu();
  // A restored copy takes only the place of a database of its own kind and version.
  DKIBYedek1->OnGeriYuklenenDenetle = &DatabaseSetup::RestoredDatabaseProblem;
}

void TAnaF::YedekKontrol() {
  // 1. Only when the workstation asks for it.
  if (!StrToBoolDef(FSAyar->GetStoredValue(QStringLiteral("OTOYEDEK")).toString(), false))
    return;
  // 2. Due after the period of YEDEKTURU since the last automatic backup.
  const QString Dosya = gDkZenvaraGenel->IniDizini() + QStringLiteral("Yedek.DKK");
  TStringList L;
  bool Gerekli = true;
  if (QFileInfo::exists(Dosya)) {
    L.LoadFromFile(Dosya);
    int Periyot = 1;
    switch (StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("YEDEKTURU")).toString(), -1)) {
    case 1:
      Periyot = 7;
      break;
    case 2:
      Periyot = 30;
      break;
    default:
      Periyot = 1;
      break;
    }
    const double Son = StrToFloatDef(L.Values(QStringLiteral("SonYedekTarihi")), 1.0);
    Gerekli = static_cast<double>(gDkZenvaraGenel->ServerDate) - Son >= Periyot;
  }
  if (!Gerekli)
    return;
  // 3. The backup form runs once; the state file follows its return. The connections
  // stay open. Only a run that finished (its info file is listed now) counts as the last
  // backup: after a failed one the next check tries again.
  YedekAyarla();
  auto BilgiDosyalari = [this] {
    QStringList R;
    for (const TYedekBilgi &B : DKIBYedek1->YedekListesi())
      R << B.BilgiDosyasi;
    return R;
  };
  const QStringList Onceki = BilgiDosyalari();
  DKIBYedek1->OtoYedek();
  const QStringList Sonraki = BilgiDosyalari();
  if (std::none_of(Sonraki.begin(), Sonraki.end(), [&](const QString &S) { return !Onceki.contains(S); }))
    return;
  const QString Simdi = FloatToStr(static_cast<double>(gDkZenvaraGenel->ServerDate));
  L.Clear();
  L.SetValues(QStringLiteral("SonYedekTarihi"), Simdi);
  L.SetValues(QStringLiteral("SonYedekSaati"), Simdi);
  L.SaveToFile(Dosya);
}

void TAnaF::YYedekleme1Click(TObject *) {
  // 1.
  GIBThreadStateControl();
  // 2. The timers that use the hotel database.
  TimerOtelPrg_Musaitlik->SetEnabled(false);
  TimerOnlineOtelRzv_KontrolEt->SetEnabled(false);
  TimerGENEL->SetEnabled(false);
  TimerGizle->SetEnabled(false);
  // 3.-5. Ana_DB is closed for the backup and opened again, also after an error.
  try {
    D_Genel->Ana_DB->SetConnected(false);
    YedekAyarla();
    DKIBYedek1->Yedek();
  } catch (...) {
    D_Genel->Ana_DB->SetConnected(true);
    throw;
  }
  D_Genel->Ana_DB->SetConnected(true);
}

void TAnaF::YGeriYukleme1Click(TObject *) {
  // 1.
  GIBThreadStateControl();
  // 2.
  YedekAyarla();
  // 3.
  if (gDkZenvaraGenel->MesajYESNO(QStringLiteral("Bütün client programlar otomatik kapatılacaktır.\r\n"
                                                 "Devam etmek istiyor musunuz?"),
                                  256, 32) != mrYes)
    return;
  // 4. The attachment store's own connection to the file database closes too: the
  // restore replaces no database that is in use.
  D_Genel->Ana_DB->SetConnected(false);
  D_Genel->Dosya_DB->SetConnected(false);
  if (gDkDBResDosya)
    gDkDBResDosya->Close();
  // 5. The client workstations are told, then the line server stops listening.
  DkKPassword1->SendMessage(QStringLiteral("#02"));
  DkKPassword1->CloseDelayed();
  // 6.
  DKIBYedek1->GeriYukle({});
  // 7.
  YOturumuKapat1Click(this);
}

namespace {

// Both maintenance events end alike: inside a sign-in the dialog stays open.
void BakimSonu(TAnaF *F, bool LoginAcik) {
  if (Screen)
    Screen->SetCursor(crDefault);
  if (LoginAcik)
    Abort();
  F->YOturumuKapat1Click(F);
}

} // namespace

void TAnaF::DKFBUtil1ODSServer(TObject *) {
  gDkZenvaraGenel->MesajBilgi(QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması "
                                             "gerekiyor.\r\nŞimdi veritabanı bakım sistemi çalışacaktır.\r\nLütfen "
                                             "diğer kullanıcıların bağlı olmadıklarından emin olunuz."),
                              1);
  D_Genel->Ana_DB->SetConnected(false);
  D_Genel->Dosya_DB->SetConnected(false);
  DKFBUtil1->ServerName = VeritabaniSunucusu();
  DKFBUtil1->DBBackupRestore(Genel::VeritabaniDizini(), gDkZenvaraGenel->DataDizini() + QStringLiteral("DBRepair.Log"));
  BakimSonu(this, DkKPassword1->K_Password() != nullptr);
}

void TAnaF::DKFBUtil1ODSClient(TObject *) {
  gDkZenvaraGenel->MesajBilgi(QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması "
                                             "gerekiyor.\r\nPrograma \"Yetkili\" olarak oturum açınız.\r\nOtomatik "
                                             "olarak veritabanı bakım sistemi devreye girecektir."),
                              1);
  BakimSonu(this, DkKPassword1->K_Password() != nullptr);
}

void TAnaF::YOturumuKapat1Click(TObject *) {
  // 1.
  GIBThreadStateControl();
  // 2. A form that keeps its changes keeps the user signed in.
  if (!gDkZenvaraGenel->ChildFormClose(this))
    return;
  // The statistics are sent no more in this run.
  if (DkAnalyzerServer)
    DkAnalyzerServer->SetActive(false);
  // 3. The sign-in dialog of a log-off.
  if (DkKPassword1->Execute(true) != 2)
    YKisayolCubugu1Click(this);
}

void TAnaF::HeaderControlMenuSectionClick(TObject *) { YOturumuKapat1Click(this); }

void TAnaF::YKapat1Click(TObject *) {
  // The report preview in front closes alone.
  if (TForm *Onizleme = OndekiRaporOnizlemesi()) {
    Onizleme->Close();
    return;
  }
  Close();
}

// The main form's program-wide e-document component: the integrator kind of the settings,
// the component made anew after the sign-in (and by the e-document settings form), and
// the taxpayer query's integrator filled from the same settings.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"

#include <memory>

int EntegratorTipi = 0;
bool OtoGibMukellefSorgu = false;

void TAnaF::SetEntegratorType() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  EntegratorTipi = 0;
  OtoGibMukellefSorgu = false;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  try {
    const std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(
        D_Genel->Ana_DB, QStringLiteral("SELECT ENTEGRATOR, AUTO_GIB_MUKELLEF_SORGULAMA FROM EFATURA_AYAR"), true, G));
    if (!Q->IsEmpty()) {
      EntegratorTipi = Q->FieldByName(QStringLiteral("ENTEGRATOR"))->AsInteger();
      OtoGibMukellefSorgu = Q->FieldByName(QStringLiteral("AUTO_GIB_MUKELLEF_SORGULAMA"))->AsInteger() == 1;
    }
  } catch (const Exception &) {
    // No settings: no integrator.
  }
}

void TAnaF::GetDkOtherInformations(TDkOtherInformations &Info) const {
  Info.CompanyName = QStringLiteral("Dolmatek");
  Info.ServerName_IPAdress = QStringLiteral("127.0.0.1");
  Info.ApplicationName_Version = Caption();
}

void TAnaF::EFHassaiyetAyarla() {
  if (!EFaturaOtel)
    return;
  EFaturaOtel->KPBOndalik = qint16(TutarHassasiyeti);
  EFaturaOtel->KPBHASds = TutarFormati;
}

void TAnaF::EFCompAyarla() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected() || !EFaturaKullan() || EntegratorTipi == 0)
    return;
  // 1. The component made anew.
  delete EFaturaOtel;
  EFaturaOtel = nullptr;
  TDkOtherInformations Info;
  GetDkOtherInformations(Info);
  auto *E = new TDkEFatura_Otel(this);
  E->SetComponent(G, D_Genel->Ana_DB, Info);
  E->DkAnalyzerClient = DkAnalyzerClient;
  EFaturaOtel = E;
  EFHassaiyetAyarla();
  try {
    E->LoadUserInfo();
  } catch (const Exception &) {
    // Read again when the settings form saves them.
  }
  // 2. The taxpayer query's integrator from the same settings.
  if (Integrator) {
    try {
      const std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(
          D_Genel->Ana_DB,
          QStringLiteral("SELECT ENTEGRATOR, FIRMA_KODU, WS_USER, ENDECRYPT(COALESCE(WS_PWD,''), -8) AS WS_PWD "
                         "FROM EFATURA_AYAR"),
          true, G));
      const int Kind = Q->IsEmpty() ? 0 : Q->FieldByName(QStringLiteral("ENTEGRATOR"))->AsInteger();
      Integrator->CompanyCode = Q->FieldByName(QStringLiteral("FIRMA_KODU"))->AsString();
      Integrator->UserName = Q->FieldByName(QStringLiteral("WS_USER"))->AsString();
      Integrator->UserPass = Q->FieldByName(QStringLiteral("WS_PWD"))->AsString();
      Integrator->IntegratorType = Kind >= 1 && Kind <= 5 ? DkEGenelU::TEF_IntegratorType(Kind) : DkEGenelU::IT_None;
      Integrator->IntegratorName = DkEGenelU::IntegratorCode(Kind);
      Integrator->IdNumber = D_Genel->Ayar_Ds && D_Genel->Ayar_Ds->Active()
                                 ? D_Genel->Ayar_Ds->FieldByName(QStringLiteral("VERGINO"))->AsString()
                                 : QString();
    } catch (const Exception &) {
      Integrator->IntegratorType = DkEGenelU::IT_None;
    }
  }
  // 3. Without the online taxpayer query the local list is refreshed in the background.
  if (!Genel::EDevletSorguAktif())
    JvThreadGIB_Execute(false, false);
}

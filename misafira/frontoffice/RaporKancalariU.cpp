#include "misafira/frontoffice/RaporKancalariU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/F_EFaturaU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace {

bool RkAktif(TForm *AForm) { return AForm && AnaF && AnaF->ActiveMDIChild() == AForm; }

} // namespace

bool KonaklamaMisafirSecimi() {
  // 1. Only for the stay card that is the active form.
  TK_RezKF *K = K_RezKF;
  if (!RkAktif(K))
    return true;
  // 2. A stay without guests: the guests' page and the message on their grid.
  if (!K->RezMus_Ds->Active() || K->RezMus_Ds->IsEmpty()) {
    K->PageControl1->SetActivePage(K->TabKayit);
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(QStringLiteral("Lütfen Misafir Giriniz"), GenelMesajTipi, K->GridMisafir);
    return false;
  }
  // 3. One row a guest, ticked when every guest is always printed.
  K->SetRxYazdir();
  // 4. The choice in a modal window.
  K->CheckTumunuIsaretle->SetChecked(false);
  YazdirOnay = false;
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->PanelFormGoster(K->PanelYazdir, QStringLiteral("Yazdırılacak Misafirler"), true, true, false);
  // 5. Only the ticked guests stay.
  TDkMemoryData *Y = K->RxYazdir;
  if (!YazdirOnay || !Y->Active())
    return false;
  Y->First();
  while (!Y->Eof()) {
    if (Y->FieldByName(QStringLiteral("Yazdir"))->AsBoolean())
      Y->Next();
    else
      Y->Delete();
  }
  Y->First();
  return !Y->IsEmpty();
}

void OnBuroRaporKancalariKaydet() {
  // The rack's reserved list, and the stay card's rows, while their form is the active one;
  // the e-invoice list while it is open.
  RaporVeriKaynagiKaydet(QStringLiteral("ONBURORAPOR"), [](const QString &AVeriAdi) -> TDataSet * {
    if (AVeriAdi == QLatin1String("REZERVASYON"))
      return RkAktif(K_RezervasyonF) ? K_RezervasyonF->RezerveListeMemoryData : nullptr;
    if (AVeriAdi == QLatin1String("EFATURARAPORU"))
      return F_EFaturaF ? F_EFaturaF->Fatura_Q : nullptr;
    TK_RezKF *K = K_RezKF;
    if (!RkAktif(K))
      return nullptr;
    if (AVeriAdi == QLatin1String("KONAKLAMA"))
      return K->RxYazdir;
    if (AVeriAdi == QLatin1String("FATURA"))
      return K->TopluFatura ? static_cast<TDataSet *>(K->RxFatura) : K->RzFatura_Ds;
    if (AVeriAdi == QLatin1String("FATURAOZEL"))
      return K->TopluFatura ? K->RxFaturaOzel : nullptr;
    if (AVeriAdi == QLatin1String("FOLIORAPORU"))
      return K->Odeme_Ds;
    if (AVeriAdi == QLatin1String("MISAFIRBILGISI"))
      return K->RezMus_Ds;
    return nullptr;
  });
  // The register's heading while the in-house list is open; the stay's invoice details
  // while the stay card is open.
  RaporParametreKaynagiKaydet(QStringLiteral("ONBURORAPOR"),
                              [](TComponent *, const QString &AParametre, QString &ADeger) {
                                if (AParametre == QLatin1String("KONAKLAMABASLIK") && F_KalanlarF) {
                                  ADeger = F_KalanlarF->KonaklamaBaslik();
                                  return true;
                                }
                                if (AParametre == QLatin1String("FATURADETAY1") && K_RezKF) {
                                  ADeger = K_RezKF->GetFaturaDetay();
                                  return true;
                                }
                                return false;
                              });
  // The guest choice before the registration card of the stay card.
  RaporOnKontroluKaydet(QStringLiteral("KONAKLAMA"), [](const QString &AAnahtar) {
    if (!K_RezKF || AAnahtar != K_RezKF->Name() + QStringLiteral("_ToolButtonKONAKLAMA"))
      return true;
    return KonaklamaMisafirSecimi();
  });
}

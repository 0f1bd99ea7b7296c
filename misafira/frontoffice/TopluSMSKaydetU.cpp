/*
 * Fills the callback table of the library's bulk SMS form with lambdas over the program's own
 * globals and Genel helpers. The form then opens in one of two modes, told apart by its
 * MusteriSMS_DS: the menu command clears it, MisafirlerIcinAc sets it.
 */
#include "misafira/frontoffice/TopluSMSKaydetU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/dkmailer/F_TopluSMSU.h"
#include "dklib/dkmailer/K_MesajSablonU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

namespace TopluSMSKaydetU {

void Kaydet() {
  TDkTopluSMSKabuk &K = TopluSMSKabuk();
  // Looks D_Genel up at each call, so registration may run before the data module exists.
  K.Baglanti = []() -> TADConnection * { return D_Genel ? D_Genel->Ana_DB : nullptr; };
  K.IlListesiDoldur = [](TComboBox *AIl) {
    if (auto *C = dynamic_cast<TDkFiltreComboBox *>(AIl)) {
      Genel::IlListesiDoldur(&C->Items(), &C->Values());
      // The blank goes to index 0 of both lists, keeping each text level with its value.
      C->Items().Insert(0, QString());
      C->Values().Insert(0, QString());
    }
  };
  K.IlceComboDoldur = [](TComboBox *AIl, TComboBox *AIlce) {
    Genel::IlceComboDoldur(dynamic_cast<TComponent *>(AIl), dynamic_cast<TComponent *>(AIlce));
  };
  K.OzelKodSec = [](TForm *AForm, const QString &ATablo, TControl *AKontrol, const QString &AAlan) {
    Genel::OzelKodSec(AForm, nullptr, ATablo, AKontrol, AAlan, QString());
  };
  K.FiltreOzellestir = [](TComponent *AKontrol) { Genel::FiltreOzellestir(AKontrol); };
  K.Kisayollar = [](TActionList *AList) {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(AList);
  };
  K.SablonFormuAc = [] { Genel::FormAc(K_MesajSablonF); };
  K.KayitSayisiOtomatik = [] { return AnaF && AnaF->PerfKayitSayisi(); };
  // "SMS > Toplu SMS Gönder": the current accounts.
  MenuKomutuKaydet(QStringLiteral("YTopluSMSGonder1"), [](TObject *) {
    Genel::FormAc(F_TopluSMSF);
    // A form left open by MisafirlerIcinAc would otherwise keep its guest data set.
    if (F_TopluSMSF)
      F_TopluSMSF->MusteriSMS_DS = nullptr;
  });
}

void MisafirlerIcinAc(TDataSet *ADs) {
  Genel::FormAc(F_TopluSMSF);
  if (!F_TopluSMSF)
    return;
  // Set before Filtrele, so that the listing runs on these guests.
  F_TopluSMSF->MusteriSMS_DS = ADs;
  F_TopluSMSF->Filtrele();
}

} // namespace TopluSMSKaydetU

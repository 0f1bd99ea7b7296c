#include "misafira/accounting/MuhasebeU.h"

#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/accounting/F_CariU.h"
#include "misafira/accounting/F_CekSenetRaporuU.h"
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_CekSenetU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"

namespace Muhasebe {

void MuhasebeKaydet() {
  // The rules the data module's posting routines forward to.
  MuhasebeKurallariKaydet(std::make_shared<TMuhasebeKurallariA>());
  // "Banka > Pos Hesap Tablosu": the POS plan table as a calculator.
  MenuKomutuKaydet(QStringLiteral("YPosHesapTablosu1"), [](TObject *) { Genel::FormAcModal(K_BankaPosHesaplaF, true); });
  // "Cari > Cari Kayıt": the current-account card.
  MenuKomutuKaydet(QStringLiteral("YCariKayit1"), [](TObject *) { Genel::FormAc(K_CariF); });
  // "Cari > Cari Hareket Girişi": the movement card, beginning with the account search.
  MenuKomutuKaydet(QStringLiteral("YCariHareketGirisi1"), [](TObject *) {
    Genel::FormAc(K_CariHrF);
    if (K_CariHrF)
      K_CariHrF->AdresBulExecute(true);
  });
  // "Cari > Cari Grup Kayıt": the groups of current accounts.
  MenuKomutuKaydet(QStringLiteral("YCariGrupKayit1"),
                   [](TObject *) { Genel::GenelGrupAc(QStringLiteral("CARI"), AnaF ? AnaF->MenuItem(QStringLiteral("YCariGrupKayit1")) : nullptr);
                   });
  // "Cari Listesi" and "Cari Bakiye Listesi": the account lists.
  MenuKomutuKaydet(QStringLiteral("YCariListe1"), [](TObject *) { Genel::FormAc(F_CariF); });
  MenuKomutuKaydet(QStringLiteral("YCariBakiyeListesi1"), [](TObject *) { Genel::FormAc(F_CariBakiyeF); });
  // "Çek / Senet > Çek / Senet Girişi": a new document on the cheque and note card.
  MenuKomutuKaydet(QStringLiteral("YCekSenetGirisi1"), [](TObject *) {
    gKartBlKodu = 0;
    Genel::FormAc(K_CekSenetF);
  });
  // "Çek / Senet Listesi" and "Çek / Senet İşlemleri": the report in the mode the main form
  // set (it refuses the other mode while the report is open).
  for (const char *Ad : {"YCekSenetListesi1", "YCekSenetIslemleri1"})
    MenuKomutuKaydet(QString::fromLatin1(Ad), [](TObject *) { Genel::FormAc(F_CekSenetRaporuF); });
  // The due reminder's click: list mode on the due documents.
  MenuKomutuKaydet(QStringLiteral("CekSenetVadeHatirlatmasi"), [](TObject *) {
    if (AnaF && !AnaF->FKCekSenetRaporu(false))
      return;
    CekSenetIslemModu = false;
    Genel::FormAc(F_CekSenetRaporuF);
    if (!F_CekSenetRaporuF)
      return;
    F_CekSenetRaporuF->VadesiGelenler();
    F_CekSenetRaporuF->Filtrele();
  });
  // The report data of the accounting forms, each while its form is the active one (the
  // cheque report while it is open).
  RaporVeriKaynagiKaydet(QStringLiteral("MUHASEBE"), [](const QString &AVeriAdi) -> TDataSet * {
    if (F_CekSenetRaporuF && AVeriAdi == QStringLiteral("CEKSENETRAPORU"))
      return F_CekSenetRaporuF->Arama_Q;
    if (F_CekSenetRaporuF && AVeriAdi == QStringLiteral("CEKSENETRAPORUALT"))
      return F_CekSenetRaporuF->AltTop_T;
    TForm *Aktif = AnaF ? AnaF->ActiveMDIChild() : nullptr;
    if (!Aktif)
      return nullptr;
    if (Aktif == F_CariF && AVeriAdi == QStringLiteral("CARILISTE"))
      return F_CariF->Arama_Q;
    if (Aktif == F_CariBakiyeF && AVeriAdi == QStringLiteral("CARIBAKIYE"))
      return F_CariBakiyeF->Arama_Q;
    if (Aktif == F_CariBakiyeF && AVeriAdi == QStringLiteral("CARIBAKIYEALT"))
      return F_CariBakiyeF->Alt_T;
    return nullptr;
  });
}

} // namespace Muhasebe

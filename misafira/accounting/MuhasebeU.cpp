#include "misafira/accounting/MuhasebeU.h"

#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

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
  // "Kasa > Kasa Grup Kayıt": the groups of cash movements (no right of its own).
  MenuKomutuKaydet(QStringLiteral("YKasaGrupKayit1"), [](TObject *) {
    Genel::GenelGrupAc(QStringLiteral("KASAHR"), AnaF ? AnaF->MenuItem(QStringLiteral("YKasaGrupKayit1")) : nullptr);
  });
  // The stay card's payment card: the stay, then the movement asked for or a new one.
  OdemeKartiAcici = [](qint64 ARez, qint64 AHareket, bool AYeni) {
    Genel::FormAc(K_OdemeF);
    if (!K_OdemeF)
      return;
    SecilenBlKodu = double(ARez);
    K_OdemeF->CariBulExecute(false);
    if (AHareket > 0)
      K_OdemeF->HareketBul(AHareket);
    if (AYeni)
      K_OdemeF->Odeme_Ds->Append();
  };
  // The bank of the stay card's quick entry, as the movement card picks it.
  HareketBankaSecici = K_CariHrU::BankaSec;
}

} // namespace Muhasebe

#include "misafira/accounting/MuhasebeU.h"

#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/K_BankaTransferU.h"
#include "misafira/accounting/K_KasaHrU.h"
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
  // "Kasa > Kasa Hareket Girişi": the cash card in the cash mode.
  MenuKomutuKaydet(QStringLiteral("YKasaHareketGirisi1"), [](TObject *) {
    KasaBankaTransferi = false;
    Genel::FormAc(K_KasaHrF);
    if (K_KasaHrF)
      K_KasaHrF->TransferModu(false);
  });
  // "Banka > Banka-Kasa Transferi": the cash card in the transfer mode (the main form sets
  // the switch for the command only; the card keeps its mode).
  MenuKomutuKaydet(QStringLiteral("YBankaKasaTransferi1"), [](TObject *) {
    const bool Transfer = KasaBankaTransferi;
    Genel::FormAc(K_KasaHrF);
    if (K_KasaHrF)
      K_KasaHrF->TransferModu(Transfer);
  });
  // "Banka > Banka Hareket Girişi": the bank movement card, beginning with the account search.
  MenuKomutuKaydet(QStringLiteral("YBankaHareketGirisi1"), [](TObject *) {
    Genel::FormAc(K_BankaHrkF);
    if (K_BankaHrkF)
      K_BankaHrkF->BankaBulExecute();
  });
  // "Banka > Banka Transferi": a transfer between two bank accounts.
  MenuKomutuKaydet(QStringLiteral("YBankaTransferi1"), [](TObject *) { Genel::FormAc(K_BankaTransferF); });
  // "Banka > Banka Kaydı": the bank card.
  MenuKomutuKaydet(QStringLiteral("YBankaKaydi1"), [](TObject *) { Genel::FormAc(K_BankaF); });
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

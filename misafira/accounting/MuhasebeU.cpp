#include "misafira/accounting/MuhasebeU.h"

#include "misafira/accounting/F_BankaBakiyeU.h"
#include "misafira/accounting/F_BankaHrkRaporuU.h"
#include "misafira/accounting/F_BankaProvizyonU.h"
#include "misafira/accounting/F_CariBakiyeU.h"
#include "misafira/accounting/F_CariHrU.h"
#include "misafira/accounting/F_CariU.h"
#include "misafira/accounting/F_KasaHrRapU.h"
#include "misafira/accounting/F_KasaHrU.h"
#include "misafira/accounting/F_CekSenetRaporuU.h"
#include "misafira/accounting/K_BankaPosHesaplaU.h"
#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_BankaHrkU.h"
#include "misafira/accounting/K_BankaU.h"
#include "misafira/accounting/K_BankaTransferU.h"
#include "misafira/accounting/K_KasaHrU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/accounting/K_CekSenetU.h"
#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "platform/ui/ExtCtrls.h"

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
  // "Cari Listesi" and "Cari Bakiye Listesi": the account lists.
  MenuKomutuKaydet(QStringLiteral("YCariListe1"), [](TObject *) { Genel::FormAc(F_CariF); });
  MenuKomutuKaydet(QStringLiteral("YCariBakiyeListesi1"), [](TObject *) { Genel::FormAc(F_CariBakiyeF); });
  // "Cari Hareket Listesi" and "Cari İşlem Raporu": the movement lists.
  MenuKomutuKaydet(QStringLiteral("YCariHareketListesi1"), [](TObject *) { Genel::FormAc(F_CariHrF); });
  MenuKomutuKaydet(QStringLiteral("YHareketIslemRaporu1"), [](TObject *) { Genel::FormAc(F_KasaHrF); });
  // "Banka > Raporlar > Banka Bakiyeler Listesi".
  MenuKomutuKaydet(QStringLiteral("YBankaBakiyelerListesi1"), [](TObject *) { Genel::FormAc(F_BankaBakiyeF); });
  // "Banka Hareket Raporu" and "Banka Likit Akışı": one report in the mode the main form set
  // (it closes the report open in the other mode first).
  for (const char *Ad : {"YBankaHareketRaporu1", "YBankaLikitAkisi1"})
    MenuKomutuKaydet(QString::fromLatin1(Ad), [](TObject *) { Genel::FormAc(F_BankaHrkRaporuF); });
  // "Pos ve Provizyon Raporu".
  MenuKomutuKaydet(QStringLiteral("YPosveProvizyonRaporu1"), [](TObject *) { Genel::FormAc(F_BankaProvizyonF); });
  // "Kasa Hareket Raporu" opens the cash report empty; "Günlük Kasa Raporu" lists today.
  MenuKomutuKaydet(QStringLiteral("YKasaHareketRaporu1"), [](TObject *) { Genel::FormAc(F_KasaHrRapF); });
  MenuKomutuKaydet(QStringLiteral("YGunlukKasaRaporu1"), [](TObject *) {
    Genel::FormAc(F_KasaHrRapF);
    if (F_KasaHrRapF)
      F_KasaHrRapF->GunlukRapor();
  });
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
  // The account card's picture for the reports while the card is open.
  RaporParametreKaynagiKaydet(QStringLiteral("MUHASEBE"), [](TComponent *AKontrol, const QString &AParametre, QString &) {
    if (AParametre != QLatin1String("CARIRESIM") || !K_CariF)
      return false;
    RaporResmiAta(AKontrol, K_CariF->ImageResim->Picture().toImage());
    return true;
  });
  // The report data of the accounting forms, each while its form is the active one (the
  // cheque report while it is open). The bank lists' totals are worked out for the paper
  // from the rows listed, whether or not "Hesapla" was pressed.
  RaporVeriKaynagiKaydet(QStringLiteral("MUHASEBE"), [](const QString &AVeriAdi) -> TDataSet * {
    if (F_CekSenetRaporuF && AVeriAdi == QStringLiteral("CEKSENETRAPORU"))
      return F_CekSenetRaporuF->Arama_Q;
    if (F_CekSenetRaporuF && AVeriAdi == QStringLiteral("CEKSENETRAPORUALT"))
      return F_CekSenetRaporuF->AltTop_T;
    if (F_CariHrF && AVeriAdi == QStringLiteral("CARIHRLISTECARI"))
      return F_CariHrF->Arama_Q;
    if (F_KasaHrF && AVeriAdi == QStringLiteral("KASAHRLISTECARI"))
      return F_KasaHrF->Arama_Q;
    // The account and the movement of the movement card, of the payment form when that is
    // open too; the cash card's movement while it is the active form.
    if (AVeriAdi == QLatin1String("CARIHRCARI") && (K_OdemeF || K_CariHrF))
      return K_OdemeF ? K_OdemeF->Cari_Q : K_CariHrF->Cari_Q;
    if (AVeriAdi == QLatin1String("CARIHR") && (K_OdemeF || K_CariHrF))
      return K_OdemeF ? K_OdemeF->Odeme_Ds : K_CariHrF->CariHr_Ds;
    TForm *Aktif = AnaF ? AnaF->ActiveMDIChild() : nullptr;
    if (!Aktif)
      return nullptr;
    if (Aktif == K_KasaHrF && AVeriAdi == QStringLiteral("KASAHR"))
      return K_KasaHrF->KasaHr_Ds;
    if (Aktif == F_CariF && AVeriAdi == QStringLiteral("CARILISTE"))
      return F_CariF->Arama_Q;
    if (Aktif == F_CariBakiyeF && AVeriAdi == QStringLiteral("CARIBAKIYE"))
      return F_CariBakiyeF->Arama_Q;
    if (Aktif == F_CariBakiyeF && AVeriAdi == QStringLiteral("CARIBAKIYEALT"))
      return F_CariBakiyeF->Alt_T;
    if (Aktif == F_BankaBakiyeF && AVeriAdi == QStringLiteral("BANKABAKIYE"))
      return F_BankaBakiyeF->Arama_Q;
    if (Aktif == F_BankaBakiyeF && AVeriAdi == QStringLiteral("BANKABAKIYEALT")) {
      F_BankaBakiyeF->AltToplamHesapla();
      return F_BankaBakiyeF->Alt_T;
    }
    if (Aktif == F_BankaHrkRaporuF && AVeriAdi == QStringLiteral("BANKAHAREKET"))
      return F_BankaHrkRaporuF->Arama_Q;
    if (Aktif == F_BankaHrkRaporuF && AVeriAdi == QStringLiteral("BANKAALTTOPLAM")) {
      F_BankaHrkRaporuF->AltToplamHesapla();
      return F_BankaHrkRaporuF->AltTop_T;
    }
    if (Aktif == F_BankaProvizyonF && AVeriAdi == QStringLiteral("BANKAPROVIZYON"))
      return F_BankaProvizyonF->Arama_Q;
    if (Aktif == F_BankaProvizyonF && AVeriAdi == QStringLiteral("PROVIZYONALT")) {
      F_BankaProvizyonF->AltToplamHesapla();
      return F_BankaProvizyonF->AltTop_T;
    }
    if (Aktif == F_KasaHrRapF && AVeriAdi == QStringLiteral("KASAHR"))
      return F_KasaHrRapF->Arama_Q;
    if (Aktif == F_KasaHrRapF && AVeriAdi == QStringLiteral("KASAHRALT"))
      return F_KasaHrRapF->MAlt;
    if (Aktif == F_KasaHrRapF && AVeriAdi == QStringLiteral("KASAHRUST"))
      return F_KasaHrRapF->MDevir;
    if (Aktif == F_CariHrF && AVeriAdi == QStringLiteral("CARIHRLISTE"))
      return F_CariHrF->Arama_Q;
    if (Aktif == F_CariHrF && AVeriAdi == QStringLiteral("CARIHRLISTEALT"))
      return F_CariHrF->Alt_T;
    if (Aktif == F_KasaHrF && AVeriAdi == QStringLiteral("KASAHRLISTE"))
      return F_KasaHrF->Arama_Q;
    if (Aktif == F_KasaHrF && AVeriAdi == QStringLiteral("KASAHRLISTEALT"))
      return F_KasaHrF->MAlt;
    return nullptr;
  });
}

} // namespace Muhasebe

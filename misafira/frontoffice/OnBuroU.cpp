#include "misafira/frontoffice/RaporKancalariU.h"
#include "misafira/frontoffice/OnBuroU.h"

#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/F_EFaturaLogU.h"
#include "misafira/frontoffice/F_EFaturaU.h"
#include "misafira/frontoffice/F_FaturaRapU.h"
#include "misafira/frontoffice/F_ForecastRaporuU.h"
#include "misafira/frontoffice/F_GirisGecelemeU.h"
#include "misafira/frontoffice/F_GunlukDolulukU.h"
#include "misafira/frontoffice/F_MaliU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/frontoffice/F_KayipU.h"
#include "misafira/frontoffice/F_MusteriU.h"
#include "misafira/frontoffice/F_PersonelU.h"
#include "misafira/frontoffice/F_RezervasyonCizgelesiU.h"
#include "misafira/frontoffice/F_SikayetU.h"
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "misafira/frontoffice/F_RezervasyonU.h"
#include "misafira/frontoffice/K_EFaturaAyarU.h"
#include "misafira/frontoffice/K_ExcelAktarU.h"
#include "misafira/frontoffice/K_AcentaU.h"
#include "misafira/frontoffice/K_KayipU.h"
#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_OdaTipiU.h"
#include "misafira/frontoffice/K_OdaU.h"
#include "misafira/frontoffice/K_PersonelGrupU.h"
#include "misafira/frontoffice/K_PersonelU.h"
#include "misafira/frontoffice/K_PersonelYetkiU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/frontoffice/K_SikayetU.h"
#include "misafira/frontoffice/TopluSMSKaydetU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/BalloonHint.h"

#include <QCoreApplication>
#include <QPointer>

namespace OnBuro {

namespace {

// Opens the reservation list through the menu item AItem, waits for its default settings
// and presets the state filter (and for "Çıkış Yapmayan Müşteriler" the departure).
void RezervasyonListesiAc(const char *AItem, const QString &ADurum, bool ACikisYapmayan) {
  Genel::FormAc(F_RezervasyonF);
  TF_RezervasyonF *F = F_RezervasyonF;
  if (!F)
    return;
  QPointer<TF_RezervasyonF> Bekle(F);
  while (Bekle && !Bekle->FormHazir)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!Bekle)
    return;
  F->DKFormHeader1->SetMenuItem(AnaF->MenuItem(QString::fromLatin1(AItem)));
  if (ADurum.isEmpty())
    return;
  F->EditDURUMU->DK_SetCheckedValue(ADurum);
  if (!ACikisYapmayan)
    return;
  F->DateCIKIS2->SetDate(Date());
  F->Filtrele();
  F->BilgiGuncelle->Execute();
  if (!F->Arama_Q->IsEmpty() && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->ActivateHint(F->DKRXDBGrid1, AnaF->JvBalloonHint1->Title(),
                                       QStringLiteral("Rezervasyon Sürelerini Uzatmak İçin \r\nListeden Kayıtları "
                                                      "Seçip\r\nBilgi Güncelle Butonuna Tıklayınız"),
                                       biInfo, 5000);
}

} // namespace

void OnBuroKaydet() {
  // The bulk SMS form's ties and its menu command.
  TopluSMSKaydetU::Kaydet();
  // "Rezervasyon > Yeni Rezervasyon Kaydı": the stay card on a new stay.
  MenuKomutuKaydet(QStringLiteral("YRezervasyonKayit1"), [](TObject *) {
    AcilacakRezKodu = -2;
    Genel::FormAc(K_RezKF);
  });
  // "Rezervasyon > Misafir": the guest card.
  MenuKomutuKaydet(QStringLiteral("YMisafirKayit1"), [](TObject *) { Genel::FormAc(K_MusteriF); });
  // "Oda Yönetimi": the room card and the room type card.
  MenuKomutuKaydet(QStringLiteral("YOdaKayit1"), [](TObject *) { Genel::FormAc(K_OdaF); });
  MenuKomutuKaydet(QStringLiteral("YOdaTipTanimlari1"), [](TObject *) { Genel::FormAc(K_OdaTipiF); });
  // The agency, lost-property and complaint cards open empty from the menu.
  MenuKomutuKaydet(QStringLiteral("YAcentaKayit1"), [](TObject *) {
    SecilenBlKodu = 0;
    Genel::FormAc(K_AcentaF);
  });
  MenuKomutuKaydet(QStringLiteral("YKayipEsyaKayit1"), [](TObject *) {
    SecilenBlKodu = 0;
    Genel::FormAc(K_KayipF);
  });
  MenuKomutuKaydet(QStringLiteral("YSikayetveArizaKayit1"), [](TObject *) {
    SecilenBlKodu = 0;
    Genel::FormAc(K_SikayetF);
  });
  // Their lists.
  MenuKomutuKaydet(QStringLiteral("YKayipEsyaRaporu1"), [](TObject *) { Genel::FormAc(F_KayipF); });
  MenuKomutuKaydet(QStringLiteral("YMisafirListesi1"), [](TObject *) { Genel::FormAc(F_MusteriF); });
  MenuKomutuKaydet(QStringLiteral("YSikayetListesi1"), [](TObject *) { Genel::FormAc(F_SikayetF); });
  // "Fatura Raporu": the stays' invoice rows.
  MenuKomutuKaydet(QStringLiteral("YFaturaRaporu1"), [](TObject *) { Genel::FormAc(F_FaturaRapF); });
  // "Otelde Kalanlar ve XML Raporu".
  MenuKomutuKaydet(QStringLiteral("YOtelde1"), [](TObject *) { Genel::FormAc(F_KalanlarF); });
  // "Rezervasyon > Rezervasyon Kontrol": the room rack; at start-up the main form also asks
  // the open rack to reload.
  MenuKomutuKaydet(QStringLiteral("YRezervasyonKontrolRaporu1"), [](TObject *) { Genel::FormAc(K_RezervasyonF); });
  MenuKomutuKaydet(QStringLiteral("RezervasyonKontrolYenile"), [](TObject *) {
    if (K_RezervasyonF)
      K_RezervasyonF->FiltreleExecute(nullptr);
  });
  // "Yetkili > Personel": the staff card, the staff list, the rights editor (modal) and the
  // departments.
  MenuKomutuKaydet(QStringLiteral("YPersonelKayit1"), [](TObject *) {
    AcilacakKayitKodu = 0;
    Genel::FormAc(K_PersonelF);
  });
  MenuKomutuKaydet(QStringLiteral("YPersonelListesi1"), [](TObject *) { Genel::FormAc(F_PersonelF); });
  MenuKomutuKaydet(QStringLiteral("YPersonelYetkileri1"),
                   [](TObject *) { Genel::FormAcModal(K_PersonelYetkiF, true); });
  MenuKomutuKaydet(QStringLiteral("YPersonelDepartmanTanimlari1"), [](TObject *) { Genel::FormAc(K_PersonelGrupF); });
  // "e-Fatura": the e-document list in its three modes.
  MenuKomutuKaydet(QStringLiteral("YEFaturaGonderimi1"), [](TObject *) { Genel::FormAc(F_EFaturaF, true, true, 1); });
  MenuKomutuKaydet(QStringLiteral("YEFaturaDurumSorgula1"), [](TObject *) { Genel::FormAc(F_EFaturaF, true, true, 2); });
  MenuKomutuKaydet(QStringLiteral("YGonderilmisEFaturalar1"),
                   [](TObject *) { Genel::FormAc(F_EFaturaF, true, true, 3); });
  // "Rezervasyon > Otel Raporu": the room finder.
  MenuKomutuKaydet(QStringLiteral("YOtelRaporu1"), [](TObject *) { Genel::FormAc(A_OdaAraF); });
  // "Rezervasyon > Rezervasyon Çizelgesi": the reservation chart.
  MenuKomutuKaydet(QStringLiteral("YRezervasyonCizelgesi1"), [](TObject *) { Genel::FormAc(F_RezervasyonCizgelesiF); });
  // "Sistem Logları": the log of the registered e-invoice users' refresh.
  MenuKomutuKaydet(QStringLiteral("SistemLoglar1"), [](TObject *) { Genel::FormAc(F_EFaturaLogF); });
  // "e-Fatura Ayarları": the e-document settings.
  MenuKomutuKaydet(QStringLiteral("YEFaturaAyarlari1"), [](TObject *) { Genel::FormAc(K_EFaturaAyarF); });
  // The overlap list of the data module's conflict check before a stay is saved.
  RezCakismaListesiKaydet(RezCakismaListesiYap);
  // The reservation list from its four menu items (and the reminder notices).
  MenuKomutuKaydet(QStringLiteral("YRezervasyonListesi1"),
                   [](TObject *) { RezervasyonListesiAc("YRezervasyonListesi1", QString(), false); });
  MenuKomutuKaydet(QStringLiteral("YMevcutKonaklayanlar1"),
                   [](TObject *) { RezervasyonListesiAc("YMevcutKonaklayanlar1", QStringLiteral("99"), false); });
  MenuKomutuKaydet(QStringLiteral("YRezerveOlanlar1"),
                   [](TObject *) { RezervasyonListesiAc("YRezerveOlanlar1", QStringLiteral("2"), false); });
  MenuKomutuKaydet(QStringLiteral("YCikisYapmayanMusteriler1"),
                   [](TObject *) { RezervasyonListesiAc("YCikisYapmayanMusteriler1", QStringLiteral("99"), true); });
  // The arrivals reminder's click: the list on the reservations arriving today (the arrival
  // date, as the reminder's own query).
  MenuKomutuKaydet(QStringLiteral("RezervasyonGirisHatirlatmasi"), [](TObject *) {
    RezervasyonListesiAc("YRezervasyonListesi1", QString(), false);
    TF_RezervasyonF *F = F_RezervasyonF;
    if (!F || !F->FormHazir)
      return;
    F->TemizleA->Execute();
    F->DateGELIS1->SetDate(Date());
    F->DateGELIS2->SetDate(Date());
    F->Filtrele();
  });
  // The rack's and the stay card's report data, parameters and the guest choice.
  OnBuroRaporKancalariKaydet();
  // The room finder's report data while it is open: its summary and its rooms.
  RaporVeriKaynagiKaydet(QStringLiteral("OTELDURUM"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!A_OdaAraF)
      return nullptr;
    if (AVeriAdi == QStringLiteral("OTELOZET"))
      return OtelOzetiRaporu();
    if (AVeriAdi == QStringLiteral("ODAVEYATAK"))
      return A_OdaAraF->RxMemData;
    return nullptr;
  });
  // The guest list's query for reports while it is the active form.
  RaporVeriKaynagiKaydet(QStringLiteral("MUSTERI"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_MusteriF || !AnaF || AnaF->ActiveMDIChild() != F_MusteriF || AVeriAdi != QStringLiteral("MUSTERI"))
      return nullptr;
    return F_MusteriF->Arama_Q;
  });
  // The in-house list's query while it is the active form.
  RaporVeriKaynagiKaydet(QStringLiteral("KALANLAR"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_KalanlarF || !AnaF || AnaF->ActiveMDIChild() != F_KalanlarF || AVeriAdi != QStringLiteral("KALANLAR"))
      return nullptr;
    return F_KalanlarF->Arama_Q;
  });
  // The invoice report's query while it is the active form.
  RaporVeriKaynagiKaydet(QStringLiteral("FATURARAPORU"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_FaturaRapF || !AnaF || AnaF->ActiveMDIChild() != F_FaturaRapF || AVeriAdi != QStringLiteral("FATURARAPORU"))
      return nullptr;
    return F_FaturaRapF->Arama_Q;
  });
  // "Forecast Raporu".
  MenuKomutuKaydet(QStringLiteral("YForecastRaporu1"), [](TObject *) { Genel::FormAc(F_ForecastRaporuF); });
  // "Günlük Doluluk Listesi" and its two tables for reports while it is the active form.
  MenuKomutuKaydet(QStringLiteral("YGunlukDolulukListesi1"), [](TObject *) { Genel::FormAc(F_GunlukDolulukF); });
  RaporVeriKaynagiKaydet(QStringLiteral("GUNLUKDOLULUK"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_GunlukDolulukF || !AnaF || AnaF->ActiveMDIChild() != F_GunlukDolulukF)
      return nullptr;
    if (AVeriAdi == QStringLiteral("GUNLUKDOLULUK"))
      return F_GunlukDolulukF->MGunlukDoluluk;
    if (AVeriAdi == QStringLiteral("GUNLUKDOLULUKGENELTOPLAM"))
      return F_GunlukDolulukF->MGenelToplam;
    return nullptr;
  });
  // "Mali Günlük Müşteri Listesi" and its query for reports while it is the active form.
  MenuKomutuKaydet(QStringLiteral("YMaliGunlukMusteriListesi1"), [](TObject *) { Genel::FormAc(F_MaliF); });
  RaporVeriKaynagiKaydet(QStringLiteral("MALI"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_MaliF || !AnaF || AnaF->ActiveMDIChild() != F_MaliF || AVeriAdi != QStringLiteral("MALI"))
      return nullptr;
    return F_MaliF->Arama_Q;
  });
  // "Giriş Ve Geceleme Raporu".
  MenuKomutuKaydet(QStringLiteral("YGirisVeGecelemeRaporu1"), [](TObject *) { Genel::FormAc(F_GirisGecelemeF); });
  // "Excelden Veri Transferi": the guest import, modal (the main form refuses it beside the
  // guest card).
  MenuKomutuKaydet(QStringLiteral("YExeldenAktar1"), [](TObject *) { Genel::FormAcModal(K_ExcelAktarF, true); });
  // The list's report data while it is the active form.
  RaporVeriKaynagiKaydet(QStringLiteral("REZERVASYONLISTESI"), [](const QString &AVeriAdi) -> TDataSet * {
    if (!F_RezervasyonF || !AnaF || AnaF->ActiveMDIChild() != F_RezervasyonF)
      return nullptr;
    if (AVeriAdi == QStringLiteral("REZERVASYON"))
      return F_RezervasyonF->Arama_Q;
    if (AVeriAdi == QStringLiteral("CARIODEME"))
      return F_RezervasyonF->Alt_Q;
    return nullptr;
  });
}

} // namespace OnBuro

#pragma once
// TCariHrListesi: what the two movement lists ("Cari Hareket Listesi", "Cari İşlem Raporu")
// share: the current-account movements CARIHR left-joined to their accounts CARI (a movement
// of a deleted account is listed with empty account columns), the page "Cari Hareket" of the
// movement filters before the account pages of the account lists, the kind text, the time
// bounds and "Kartını Aç" on the movement card or, for a stay's folio movement, the payment
// card. "Cari Kart Aç" opens the account's card.
//
// A time in either "Saat" box replaces every filter control: only the moments from the
// "from" date (today when empty) and time and up to the "to" date and time are bound.
#include "misafira/accounting/CariListesiU.h"

class TDkFiltreCheckBox;
class TDkTimeEdit;

class TCariHrListesi : public TCariListesi {
  Q_OBJECT
public:
  // AIslem: the payment report's layout (its kind list and one check box).
  TCariHrListesi(TComponent *AOwner, const TListeAyari &AAyar, bool AIslem);

  TTabSheet *TabHAREKET = nullptr; // "Cari Hareket"
  TDkFiltreEdit *EditHRBLKODU1 = nullptr, *EditHRBLKODU2 = nullptr, *EditEVRAK_NO1 = nullptr,
                *EditEVRAK_NO2 = nullptr, *EditACIKLAMA1 = nullptr, *EditACIKLAMA2 = nullptr;
  TDkFiltreBtnEdit *EditOZEL_KODU = nullptr;
  TDkFiltreDateEdit *DateVADE1 = nullptr, *DateVADE2 = nullptr, *DateISLEM1 = nullptr, *DateISLEM2 = nullptr;
  TDkTimeEdit *TimeISLEM1 = nullptr, *TimeISLEM2 = nullptr; // "Saat"
  TDkFiltreComboBox *ComboISLEM_TURU = nullptr;
  TDkFiltreCheckBox *CheckREZ = nullptr, *CheckCARI = nullptr;

  // The movement columns of the grid (the payment report shows income before expense).
  void HareketKolonlari(bool AIslem);

protected:
  QStringList TabanSatirlari() const override;
  bool KontrollerYerine(TDkAdQuery *AQuery) override;
  void ParametreAta(TDkAdQuery *AQuery) override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  void CariAcExecute() override;
  QWidget *IlkKontrol() const override;
  // The moment of a date box and a time box (today when the date is empty).
  static double Zaman(TDkFiltreDateEdit *ADate, TDkTimeEdit *ATime);
};

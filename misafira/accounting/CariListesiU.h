#pragma once
// TCariListesi: what the two current-account lists ("Cari Listesi", "Cari Bakiye Listesi")
// share on the list form frame: their filter controls (page "Filtreleme" and a second page
// of the form's naming), the group, sub-group, province and district combos, the
// special-code buttons, "Genel Arama" with its field choice kept under "CARI_GENEL_ARAMA",
// the account columns of the grid and "Kartını Aç" (the current-account card on the row).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TTabSheet;

class TCariListesi : public TListeFormu {
  Q_OBJECT
public:
  // ABakiye: the balance list's layout (field choice without "Cari Kodu", second page
  // "Filtreleme-2" with the tax and special-code boxes).
  TCariListesi(TComponent *AOwner, const TListeAyari &AAyar, bool ABakiye);

  TTabSheet *TabFILTRE = nullptr, *TabFILTRE2 = nullptr;
  TDkFiltreEdit *EditCARIKODU1 = nullptr, *EditCARIKODU2 = nullptr, *EditADI = nullptr, *EditSOYADI = nullptr,
                *EditUNVANI = nullptr, *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr, *EditVERGI_DR = nullptr,
                *EditVERGI_NO = nullptr, *EditN_TCNO = nullptr, *EditKEFIL = nullptr;
  TDkFiltreBtnEdit *DkFiltreBtnEdit1 = nullptr, *DkFiltreBtnEdit2 = nullptr, *DkFiltreBtnEdit3 = nullptr;
  TDkFiltreComboBox *ComboGRUBU = nullptr, *ComboALTGRUBU = nullptr, *ComboIL = nullptr, *ComboILCE = nullptr;
  TDkFiltreDateEdit *DateKAYIT1 = nullptr, *DateKAYIT2 = nullptr;

  // The grid columns of the account data after the form's own (as both lists show them).
  void CariKolonlari(bool AKimlik, bool AGerisi);

protected:
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QWidget *IlkKontrol() const override;
  // Vertical position of the next box on "Filtreleme" (the balance list adds its own).
  int FSatir = 0;

private:
  void GrupDoldur();
  void AltGrupDoldur();
};

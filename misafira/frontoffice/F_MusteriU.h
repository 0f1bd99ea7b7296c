#pragma once
// TF_MusteriF: the guest list "Misafir Listesi" (table MUSTERI) with the guest's full name,
// sex and marital status as texts; "Kartını Aç" loads the row's guest into the guest card.
// The labels of the special codes are the workstation's names for them.
//
// F_MusteriF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TAction;
class TDkFiltreBtnEdit;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TLabel;

class TF_MusteriF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_MusteriF(TComponent *AOwner = nullptr);
  ~TF_MusteriF() override;
  QString ClassName() const override { return QStringLiteral("TF_MusteriF"); }

  TTabSheet *TabFILTRE = nullptr, *TabFILTRE2 = nullptr;
  TDkFiltreEdit *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr, *EditTICARI_UNVAN = nullptr, *EditADI = nullptr,
                *EditSOYADI = nullptr, *EditHITAP = nullptr, *EditVERGI_DR = nullptr, *EditVERGI_NO = nullptr,
                *EditN_TCKIMLIKNO = nullptr;
  TDkFiltreComboBox *ComboIL = nullptr, *ComboILCE = nullptr;
  TDkFiltreBtnEdit *DkFiltreBtnEdit1 = nullptr, *DkFiltreBtnEdit2 = nullptr, *DkFiltreBtnEdit3 = nullptr;
  TLabel *LabelOZELKOD1 = nullptr, *LabelOZELKOD2 = nullptr, *LabelOZELKOD3 = nullptr;
  TDkFiltreDateEdit *DateKAYIT1 = nullptr, *DateKAYIT2 = nullptr;
  TDkFiltreRadioGroup *RadioKARALISTE = nullptr; // "Kara Listeye Alındı": Evet, Hayır, Hepsi
  TAction *SMSGonder = nullptr;                  // "SMS Gönder": the bulk SMS form on the listed guests

protected:
  QStringList TabanSatirlari() const override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  void TemizleEk() override;
  QWidget *IlkKontrol() const override;
  void Gosteriliyor() override;
};

extern TF_MusteriF *F_MusteriF;

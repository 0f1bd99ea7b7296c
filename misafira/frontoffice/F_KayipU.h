#pragma once
// TF_KayipF: the lost-property list "Kayıp Eşya Raporu" (table KAYIP_ESYA): reported or found,
// handed back or not; "Kartını Aç" opens the lost-property card on the row.
//
// F_KayipF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;

class TF_KayipF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_KayipF(TComponent *AOwner = nullptr);
  ~TF_KayipF() override;
  QString ClassName() const override { return QStringLiteral("TF_KayipF"); }

  TTabSheet *TabFILTRE = nullptr, *TabARALIK = nullptr;
  TDkFiltreEdit *EditBILDIREN = nullptr, *EditESYA = nullptr, *EditACIKLAMA = nullptr, *EditTESLIMALAN = nullptr,
                *EditMEKAN = nullptr;
  // "Kayıt Tipi" and "Teslim": their third item "Hepsi" sets no condition.
  TDkFiltreRadioGroup *RadioKAYIT = nullptr, *RadioTESLIM = nullptr;
  TDkFiltreDateEdit *DateTESLIM1 = nullptr, *DateTESLIM2 = nullptr, *DateKAYIT1 = nullptr, *DateKAYIT2 = nullptr;

protected:
  QStringList TabanSatirlari() const override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  void TemizleEk() override;
  QWidget *IlkKontrol() const override;
};

extern TF_KayipF *F_KayipF;

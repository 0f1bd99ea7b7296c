#pragma once
// TF_GunlukDolulukF: "Günlük Doluluk Listesi", every bed place of the hotel floor by floor
// with the guest who sleeps there on the report night (MGunlukDoluluk), and the totals of
// each floor and of the hotel with the occupancy rate (MGenelToplam). Reports read them as
// GUNLUKDOLULUK and GUNLUKDOLULUKGENELTOPLAM. It writes nothing.
//
// F_GunlukDolulukF holds the open form (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TCheckBox;
class TDateEdit;
class TDkMemoryData;

class TF_GunlukDolulukF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_GunlukDolulukF(TComponent *AOwner = nullptr);
  ~TF_GunlukDolulukF() override;
  QString ClassName() const override { return QStringLiteral("TF_GunlukDolulukF"); }

  TTabSheet *TabFILTRE = nullptr;
  TDateEdit *DateRAPOR = nullptr;                                // "Rapor Tarihi"
  TCheckBox *CheckREZERVASYON = nullptr, *CheckCIKIS = nullptr; // reserved / checked-out stays too
  TDkMemoryData *MGunlukDoluluk = nullptr, *MGenelToplam = nullptr;
  TDataSource *DSGunlukDoluluk = nullptr, *DSGenelToplam = nullptr;
  TGroupBox *GroupGENEL = nullptr;
  TDKRXDBGrid *DKRXDBGridGENEL = nullptr;

  void Filtrele() override;
  // "Rez. Aç": the stay card on the row's stay.
  void RezAc();

protected:
  QStringList TabanSatirlari() const override;
  void TemizleEk() override;
  void AyarlarYuklendi() override;
  void Gosteriliyor() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;

private:
  void ToplamlariHesapla();
};

extern TF_GunlukDolulukF *F_GunlukDolulukF;

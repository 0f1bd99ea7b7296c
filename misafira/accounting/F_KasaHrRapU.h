#pragma once
// TF_KasaHrRapF: the cash movement report "Kasa Hareket Raporu": the cash movements (KASAHR)
// of a period with their income and expense, the carry-over from before the period (MDevir,
// when "Devirleri Alt Toplama Ekle" is ticked and a start date is set) and the totals row
// (MAlt: carry-over, income, expense, the resulting cash balance and the side of the period's
// income and expense). Report data "KASAHR" (the list), "KASAHRALT" (MAlt) and "KASAHRUST"
// (MDevir) while it is the active form; default report KasaRaporu.dkrp.
//
// The period: a date box alone compares the movement's date; with its time box the moment
// of the movement, the end bound taking the whole minute shown ("23:59" lists 23:59:30).
//
// F_KasaHrRapF holds the open report (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreEdit;
class TDkMemoryData;
class TDkTimeEdit;
class TDateEdit;
class TLabel;
class TRadioGroup;
class TCheckBox;

class TF_KasaHrRapF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_KasaHrRapF(TComponent *AOwner = nullptr);
  ~TF_KasaHrRapF() override;
  QString ClassName() const override { return QStringLiteral("TF_KasaHrRapF"); }

  TTabSheet *TabKASA = nullptr; // "Kasa Hareket"
  TDkFiltreEdit *EditEVRAK_NO1 = nullptr, *EditEVRAK_NO2 = nullptr, *EditACIKLAMA = nullptr, *EditBLKODU1 = nullptr,
                *EditBLKODU2 = nullptr;
  TDkFiltreComboBox *DkFiltreComboBox1 = nullptr, *DkFiltreComboBox3 = nullptr; // group, sub-group
  TDkFiltreBtnEdit *EditOZEL_KODU = nullptr;
  TDateEdit *DateTARIH1 = nullptr, *DateTARIH2 = nullptr;
  TDkTimeEdit *TimeTARIH1 = nullptr, *TimeTARIH2 = nullptr;
  TRadioGroup *RadioHESAP = nullptr; // "Gelirler", "Giderler", "Hepsi"
  TCheckBox *CheckDEVIR = nullptr;   // "Devirleri Alt Toplama Ekle"
  TLabel *LabelTARIH = nullptr;
  TDKRXDBGrid *DKRXDBGridUst = nullptr;
  TDkMemoryData *MDevir = nullptr, *MAlt = nullptr;
  TDataSource *Devir_S = nullptr, *Alt_S = nullptr;

  // "Günlük Kasa Raporu": today 00:00 - 23:59, filtered.
  void GunlukRapor();
  void DevirTopla();

protected:
  QStringList TabanSatirlari() const override;
  QStringList SabitSartlar() const override;
  void ParametreAta(TDkAdQuery *AQuery) override;
  void AltToplamAl() override;
  void TemizleEk() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;

private:
  // The period's lines (each holds TARIHI, so the carry-over drops them).
  QStringList DonemSartlari() const;
  void GrupDoldur(TDkFiltreComboBox *ACombo, bool AAlt);
};

extern TF_KasaHrRapF *F_KasaHrRapF;

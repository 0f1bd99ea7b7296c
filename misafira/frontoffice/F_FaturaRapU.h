#pragma once
// TF_FaturaRapF: the invoice report "Fatura Raporu" over the stays' invoice rows (RZFATURA,
// written by the stay card): filters on the buyer, numbers, special codes, the VAT choice and
// the dates; "Rezervasyonu Aç" opens the stay of the selected invoice. It writes nothing.
//
// F_FaturaRapF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;

class TF_FaturaRapF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_FaturaRapF(TComponent *AOwner = nullptr);
  ~TF_FaturaRapF() override;
  QString ClassName() const override { return QStringLiteral("TF_FaturaRapF"); }

  TTabSheet *TabFILTRE = nullptr, *TabFILTRE2 = nullptr;
  // "Adı Soyadı": a click opens the guest search; the chosen guest's name fills it.
  TDkFiltreEdit *EditADISOYADI = nullptr;
  TDkFiltreEdit *EditFATURANO = nullptr, *EditODANO = nullptr, *EditACIKLAMA = nullptr, *EditBLKODU1 = nullptr,
                *EditBLKODU2 = nullptr;
  TDkFiltreBtnEdit *EditOZELKOD1 = nullptr, *EditOZELKOD2 = nullptr;
  // "KDV Durumu": "Dahil", "Hariç", "Hepsi" (the default, no condition).
  TDkFiltreRadioGroup *RadioKDV = nullptr;
  TDkFiltreDateEdit *DateFATURA1 = nullptr, *DateFATURA2 = nullptr, *DateVADE1 = nullptr, *DateVADE2 = nullptr;

  // The guest search of "Adı Soyadı" (also the edit's click).
  void MusteriAra();

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  QStringList TabanSatirlari() const override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  void TemizleEk() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
};

extern TF_FaturaRapF *F_FaturaRapF;

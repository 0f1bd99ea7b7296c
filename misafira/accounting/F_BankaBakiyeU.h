#pragma once
// TF_BankaBakiyeF: "Banka Bakiyeler Listesi": every open bank account with its bank, credit
// limit, the totals of all its movements (whatever their date), its balance and side and the
// amount still usable (limit + debits − credits), and the subtotals of the listed accounts
// ("Hesapla"), added up from the listed rows. Report data
// "BANKABAKIYE" (the list) and "BANKABAKIYEALT" (the subtotals) while it is the active form.
//
// From a listed account it opens the bank card ("Kartını Aç"), a new bank movement
// ("Bn.Hr.Gr"), and the bank movement report or the liquidity flow with the account's bank
// filters filled ("Hrk.Rap", "Likit Akisi", each with its right; the report is not run).
//
// F_BankaBakiyeF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreEdit;
class TDkMemoryData;
class TDateEdit;

class TF_BankaBakiyeF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_BankaBakiyeF(TComponent *AOwner = nullptr);
  ~TF_BankaBakiyeF() override;
  QString ClassName() const override { return QStringLiteral("TF_BankaBakiyeF"); }

  TTabSheet *TabBANKA = nullptr; // "Banka"
  TDkFiltreEdit *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr, *EditBANKA_ADI = nullptr, *EditSUBESI = nullptr,
                *EditHESAP_NO = nullptr;
  TDkFiltreComboBox *ComboVADELI = nullptr; // "Hesap Tipi"
  TDateEdit *DateVADE = nullptr;            // "Vade Tarihi": the server's day, not in the query
  TButton *BtnHesapla = nullptr;
  TAction *BnHareketGirisi = nullptr, *HareketRaporu = nullptr, *BankaLikitAkisi = nullptr, *Bankabul = nullptr,
          *AltToplam = nullptr;
  // Set once the settings are loaded (the bank card waits on it).
  bool FormLoaded = false;
  TDkMemoryData *Alt_T = nullptr; // TOPLAMBORC, TOPLAMALACAK, TOPLAMLIMIT, KULLANILABILIRBAKIYE, BAKIYE, BTR
  TDataSource *Alt_S = nullptr;

  // The subtotals of the listed accounts (none without rows).
  void AltToplamHesapla();
  // "Banka Bul": the bank account search; a chosen account fills the three bank filters.
  void BankabulExecute();

protected:
  QStringList TabanSatirlari() const override;
  void FiltreOncesi() override;
  void TemizleEk() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
  void AyarlarYuklendi() override;

private:
  void BnHareketGirisiExecute();
  // The movement report (ALikit false) or the liquidity flow on the row's bank filters.
  void RaporAc(bool ALikit);
};

extern TF_BankaBakiyeF *F_BankaBakiyeF;

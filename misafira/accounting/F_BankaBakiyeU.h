#pragma once
// TF_BankaBakiyeF: "Banka Bakiyeler Listesi": every open bank account with its bank, credit
// limit, the totals of all its movements (whatever their date), its balance and side and the
// amount still usable (limit + debits − credits), and the subtotals of the listed accounts
// ("Hesapla"), computed over the list's own FROM and WHERE. Report data
// "BANKABAKIYE" (the list) and "BANKABAKIYEALT" (the subtotals) while it is the active form.
//
// F_BankaBakiyeF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreEdit;
class TDkMemoryData;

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
  TButton *BtnHesapla = nullptr;
  TDkAdQuery *Alt_Q = nullptr;
  TDkMemoryData *Alt_T = nullptr; // TOPLAMBORC, TOPLAMALACAK, TOPLAMLIMIT, KULLANILABILIRBAKIYE, BAKIYE, BTR
  TDataSource *Alt_S = nullptr;

  // The subtotals of the listed accounts (none without rows).
  void AltToplamHesapla();

protected:
  QStringList TabanSatirlari() const override;
  void FiltreOncesi() override;
  void TemizleEk() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
};

extern TF_BankaBakiyeF *F_BankaBakiyeF;

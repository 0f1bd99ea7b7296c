#pragma once
// TF_BankaProvizyonF: "Pos ve Provizyon Raporu": the POS collections booked to the bank
// accounts (BANKAHR rows of kind 8, of open and closed accounts alike) with the net amount
// credited ("Tutarı", TUTAR_BORC), the bank's commission ("Provizyon", PROVIZYON_TUTARI)
// and the gross amount ("Toplam Tutarı", ISLEM_TUTARI), and one totals row of the listed
// rows ("Hesapla", Ctrl+F2) whatever their account types. Report data "BANKAPROVIZYON" (the
// list) and "PROVIZYONALT" (the totals) while it is the active form.
//
// F_BankaProvizyonF holds the open report (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreCalcEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TDkMemoryData;
class TScrollBox;

class TF_BankaProvizyonF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_BankaProvizyonF(TComponent *AOwner = nullptr);
  ~TF_BankaProvizyonF() override;
  QString ClassName() const override { return QStringLiteral("TF_BankaProvizyonF"); }

  TTabSheet *TabBANKA = nullptr, *TabHAREKET = nullptr, *TabARALIK = nullptr, *TabOZEL = nullptr;
  // "Banka".
  TDkFiltreEdit *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr, *EditSUBESI = nullptr, *EditHESAP_NO = nullptr;
  TDkFiltreBtnEdit *EditBANKA_ADI = nullptr; // its button: "Banka bul"
  TDkFiltreRadioGroup *RadioPROVIZYON = nullptr; // "Provizyon Kesintisi": "Evet", "Hayır", "Hepsi"
  // "Hareket".
  TDkFiltreEdit *EditHBLKODU1 = nullptr, *EditHBLKODU2 = nullptr, *EditEVRAK_NO = nullptr, *EditPOS_TANIMI = nullptr,
                *EditACIKLAMA = nullptr;
  TDkFiltreBtnEdit *EditOZEL_KODU = nullptr;
  // "Aralıklar": the amount range is on the net amount.
  TDkFiltreCalcEdit *CalcTUTAR1 = nullptr, *CalcTUTAR2 = nullptr;
  TDkFiltreDateEdit *DateVADE1 = nullptr, *DateVADE2 = nullptr, *DateTARIH1 = nullptr, *DateTARIH2 = nullptr;
  TScrollBox *SCRL_OZEL = nullptr;
  TButton *BtnOzelEkle = nullptr, *BtnOzelSil = nullptr, *BtnHesapla = nullptr;
  TAction *BankaBul = nullptr, *AltToplam = nullptr;
  TDkMemoryData *AltTop_T = nullptr; // TUTARI_T, PROVIZYON_T, ISLEM_TUTARI_T
  TDataSource *AltTop_S = nullptr;

  // "Banka bul": the bank account search; a chosen account fills the bank filters.
  void BankaBulExecute();
  // The one totals row of the listed rows (none for a closed or empty list).
  void AltToplamHesapla();

protected:
  QStringList TabanSatirlari() const override;
  void FiltreOncesi() override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void TemizleEk() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
  void Gosteriliyor() override;
};

extern TF_BankaProvizyonF *F_BankaProvizyonF;

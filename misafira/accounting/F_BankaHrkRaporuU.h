#pragma once
// TF_BankaHrkRaporuF: the bank movements (BANKAHR) of the open accounts with their account,
// bank and current account, filtered, sorted and totalled. One form serves two reports, by
// the main form's BankaHrkRaporModu when it is made: "Banka Hareket Raporu" (empty mode)
// and "Banka Likit Akışı" ("LIKIT_AKISI": the same list whose clearing leaves "Hesap Tipi"
// on "Vadesiz" and the upper maturity date on the server's day, so it lists the movements
// of demand accounts due by today). "Hareketi Aç" opens the row on the bank movement card;
// "Hesapla" (Ctrl+F2) totals the listed rows over the list's own FROM and WHERE. Report
// data "BANKAHAREKET" (the list) and "BANKAALTTOPLAM" (the totals) while it is the active
// form.
//
// The bank card and the bank balances list open it through the main form's two handlers,
// wait for FormLoaded and write the bank's name, branch and account number into its bank
// filters (BankaBilgiAktar). F_BankaHrkRaporuF holds the open report (nullptr once closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreCalcEdit;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TDkMemoryData;
class TScrollBox;

class TF_BankaHrkRaporuF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_BankaHrkRaporuF(TComponent *AOwner = nullptr);
  ~TF_BankaHrkRaporuF() override;
  QString ClassName() const override { return QStringLiteral("TF_BankaHrkRaporuF"); }

  // The mode the form was made in: "LIKIT_AKISI" or empty.
  const QString &RaporModu() const { return FMod; }
  bool LikitAkisi() const { return FMod == QStringLiteral("LIKIT_AKISI"); }
  // Set once the settings are loaded (the openers wait on it).
  bool FormLoaded = false;

  TTabSheet *TabBANKA = nullptr, *TabHAREKET = nullptr, *TabCARI = nullptr, *TabARALIK = nullptr,
            *TabOZEL = nullptr;
  // "Banka".
  TDkFiltreEdit *EditBBLKODU1 = nullptr, *EditBBLKODU2 = nullptr, *EditSUBESI = nullptr, *EditHESAP_NO = nullptr;
  TDkFiltreBtnEdit *EditBANKA_ADI = nullptr; // its button: the bank account search
  TDkFiltreComboBox *ComboVADELI = nullptr;   // "Hesap Tipi"
  // "Hareket".
  TDkFiltreEdit *EditHBLKODU1 = nullptr, *EditHBLKODU2 = nullptr, *EditEVRAK_NO = nullptr, *EditPOS_TANIMI = nullptr,
                *EditACIKLAMA = nullptr;
  TDkFiltreBtnEdit *EditOZEL_KODU = nullptr;
  TDkFiltreComboBox *ComboISLEM_TURU = nullptr;
  TDkFiltreRadioGroup *RadioTUTAR = nullptr, *RadioODEME = nullptr; // "Tutar Türü", "Ödeme Grubu"
  // "Cari".
  TDkFiltreEdit *EditCBLKODU1 = nullptr, *EditCBLKODU2 = nullptr, *EditADI = nullptr, *EditSOYADI = nullptr,
                *EditUNVANI = nullptr;
  TButton *BtnCariAra = nullptr;
  TDkFiltreComboBox *ComboGRUBU = nullptr;
  TDkFiltreBtnEdit *EditOZEL_KOD1 = nullptr, *EditOZEL_KOD2 = nullptr, *EditOZEL_KOD3 = nullptr;
  // "Aralıklar".
  TDkFiltreCalcEdit *CalcBORC1 = nullptr, *CalcBORC2 = nullptr, *CalcALACAK1 = nullptr, *CalcALACAK2 = nullptr;
  TDkFiltreDateEdit *DateVADE1 = nullptr, *DateVADE2 = nullptr, *DateTARIH1 = nullptr, *DateTARIH2 = nullptr;
  // "Özel": the user's own criteria.
  TScrollBox *SCRL_OZEL = nullptr;
  TButton *BtnOzelEkle = nullptr, *BtnOzelSil = nullptr;

  TButton *BtnHesapla = nullptr;
  TAction *BankaBul = nullptr, *AltToplam = nullptr;
  TDkMemoryData *AltTop_T = nullptr; // TOPBORC, TOPALACAK, BAKIYE, BKYTR
  TDataSource *AltTop_S = nullptr;

  // The bank filters: bank name, branch and account number (AHesap is not used).
  void BankaBilgiAktar(const QString &ABankaAdi, const QString &ASubesi, const QString &AHesap,
                       const QString &AHesapNo);
  // "Banka bul": the bank account search; a chosen account fills the bank filters.
  void BankaBulExecute();
  // The totals of the listed rows (none for a closed or empty list).
  void AltToplamHesapla();

protected:
  QStringList TabanSatirlari() const override;
  void FiltreOncesi() override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void TemizleEk() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
  void Gosteriliyor() override;
  void AyarlarYuklendi() override;

private:
  void CariAra();
  QString FMod;
};

extern TF_BankaHrkRaporuF *F_BankaHrkRaporuF;

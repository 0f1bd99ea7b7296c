#pragma once
// TF_CekSenetRaporuF: the cheque and note report "Çek / Senet Listesi" on the list form
// frame. List mode lists the documents with their incoming and outgoing accounts, their
// days to maturity and the totals (customer documents on the debit side, own documents on
// the credit side). Operations mode (CekSenetIslemModu) adds the page "İşlemler": the
// documents of one kind in their open state, of which the selected ones move at once to a
// new state; the whole move (every document with its postings) is one transaction.
// Report data "CEKSENETRAPORU" (the list) and "CEKSENETRAPORUALT" (the totals) while open.
//
// F_CekSenetRaporuF holds the open report (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

#include <QList>

class TComboBox;
class TDateEdit;
class TDkFiltreCalcEdit;
class TDkFiltreCheckBox;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkMemoryData;
class TLabel;
class TRadioGroup;
class TScrollBox;

class TF_CekSenetRaporuF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_CekSenetRaporuF(TComponent *AOwner = nullptr);
  ~TF_CekSenetRaporuF() override;
  QString ClassName() const override { return QStringLiteral("TF_CekSenetRaporuF"); }

  bool IslemModu() const { return FIslemModu; }

  TTabSheet *TabEVRAK = nullptr, *TabARALIK = nullptr, *TabOZEL = nullptr, *TabISLEM = nullptr;
  // "Özel": the user's own criteria on fields of the list query.
  TScrollBox *SCRL_OZEL = nullptr;
  TButton *BtnOzelEkle = nullptr, *BtnOzelSil = nullptr;
  TComboBox *ComboEVRTR = nullptr;          // "Evrak Türü": fixed conditions
  TDkFiltreComboBox *ComboEVRDRM = nullptr; // "Evrak Durumu": the codes of the kind
  TDkFiltreEdit *EditEVRAK_NO = nullptr, *EditKESIDE_YERI = nullptr, *EditEVRAK_BANKA = nullptr,
                *EditBANKA_SUBESI = nullptr, *EditBANKA_HESAPNO = nullptr, *EditGLCR = nullptr, *EditGDCR = nullptr,
                *EditBANKA = nullptr, *EditOZEL_KODU = nullptr, *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr;
  TDkFiltreCheckBox *CheckPROTESTO = nullptr, *DkFiltreCheckVADE = nullptr;
  TDkFiltreDateEdit *DateVADE1 = nullptr, *DateVADE2 = nullptr, *DateTARIH1 = nullptr, *DateTARIH2 = nullptr,
                    *DateODEME1 = nullptr, *DateODEME2 = nullptr;
  TDkFiltreCalcEdit *CalcTUTAR1 = nullptr, *CalcTUTAR2 = nullptr;
  // "İşlemler".
  TRadioGroup *RadioEVRAK = nullptr;
  TComboBox *ComboYDRM = nullptr; // "Yeni Durumu"
  TComboBox *EditYBADI = nullptr; // "Banka Adı"
  TLabel *LabelYBADI = nullptr;
  TButton *DkWinButton1 = nullptr;   // "İşlemi Uygula"
  TButton *DkWinButtonSEC = nullptr; // "Çoklu Seçim Yap" (list mode)
  TDateEdit *DateBUGUN = nullptr;    // "İşlem Tarihi"
  TGroupBox *GroupSECILEN = nullptr; // "Seçilen Evraklara Ait Bilgiler"
  TDKRXDBGrid *DKRXDBGridEVRAK = nullptr;
  TDkMemoryData *AltTop_T = nullptr, *Evrak_T = nullptr;
  TDataSource *AltTop_S = nullptr, *Evrak_S = nullptr;

  void ComboEVRTRChange();
  void RadioEVRAKClick();
  void ComboYDRMChange();
  void EvrakTopla();
  void DkWinButton1Click();
  // The reminder's road: every filter cleared but the due documents.
  void VadesiGelenler();

protected:
  QStringList TabanSatirlari() const override;
  QStringList SabitSartlar() const override;
  void ParametreAta(TDkAdQuery *AQuery) override;
  void FiltreOncesi() override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void AltToplamAl() override;
  void TemizleEk() override;
  void KartiniAcExecute() override;
  void CariAcExecute() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;
  void AyarlarYuklendi() override;
  void Gosteriliyor() override;

private:
  QList<qint64> SeciliKodlar() const;
  // The kind filter, the state filter and the new states of the page's kind (no filtering).
  void IslemSecimleri();
  int YeniDurum() const;
  bool FIslemModu = false;
  QList<qint64> FSecili; // the keys the filtering keeps (selected rows)
  double FBugun = 0;
};

extern TF_CekSenetRaporuF *F_CekSenetRaporuF;

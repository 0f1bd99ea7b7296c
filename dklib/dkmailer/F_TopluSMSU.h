#pragma once
// TF_TopluSMSF "Toplu SMS Gönder": lists current accounts (CARI, through the filter
// controls) or, in guest mode (MusteriSMS_DS), the guests the guest list shows; the user
// marks recipients and writes one message with the placeholders #1 (title), #2 (first name)
// and #3 (last name). "Gönder" writes the request "<program folder>SMS/<yyyymmddhhmmss>.txt"
// (CP1254, CR LF: the message, then one line per marked recipient with a usable mobile
// number) and starts the SMS program "<program folder>Sirvani" with "TOPLUSMS <file>".
//
// What the form takes from the hotel program (the database connection, the province list,
// the special-code picker, the filter customisation, the shortcut editor, the template
// form) comes through TopluSMSKabuk(), which the program fills.
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <functional>

class TAction;
class TActionList;
class TADConnection;
class TCheckBox;
class TComboBox;
class TControl;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDKFormHeader;
class TDkAdQuery;
class TDkFiltreBtnEdit;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkMemoryData;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TStatusBar;
class TButton;
class TTabSheet;

struct TDkTopluSMSKabuk {
  std::function<TADConnection *()> Baglanti;
  // The province names (and plates) of the built-in list.
  std::function<void(TComboBox *AIl)> IlListesiDoldur;
  // The districts of the province chosen in AIl.
  std::function<void(TComboBox *AIl, TComboBox *AIlce)> IlceComboDoldur;
  std::function<void(TForm *AForm, const QString &ATablo, TControl *AKontrol, const QString &AAlan)> OzelKodSec;
  std::function<void(TComponent *AKontrol)> FiltreOzellestir;
  std::function<void(TActionList *AList)> Kisayollar;
  // Opens the template form (TK_MesajSablonF) as the program opens its forms.
  std::function<void()> SablonFormuAc;
  // The workstation asks for automatic record counts.
  std::function<bool()> KayitSayisiOtomatik;
};
TDkTopluSMSKabuk &TopluSMSKabuk();

class TF_TopluSMSF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_TopluSMSF(TComponent *AOwner = nullptr);
  ~TF_TopluSMSF() override;
  QString ClassName() const override { return QStringLiteral("TF_TopluSMSF"); }

  // Guest mode: the guest list's listed guests.
  TDataSet *MusteriSMS_DS = nullptr;

  void Filtrele();
  QString OzelMesajOlustur(const QString &Mesaj) const;
  static QString HarfDuzelt(const QString &AStr);
  void Gonder();
  void SayaclariGuncelle();

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDkMemoryData *SMS_T = nullptr;
  TDataSource *SMS_S = nullptr;
  TDkAdQuery *Cari_Q = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *SMSSablonlari = nullptr, *HepsiniIsaretle = nullptr, *HepsiniKaldir = nullptr, *Kisayollar = nullptr,
          *Kapat = nullptr, *FiltreleA = nullptr, *TemizleA = nullptr, *FiltreCustomize = nullptr;
  TPanel *PanelFILTRELE = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabFILTRE = nullptr, *TabFILTRE2 = nullptr, *TabSIRA = nullptr;
  TDkFiltreEdit *EditBLKODU1 = nullptr, *EditBLKODU2 = nullptr, *EditCARIKODU1 = nullptr, *EditCARIKODU2 = nullptr,
                *EditUNVANI = nullptr, *EditADI = nullptr, *EditSOYADI = nullptr, *EditVERGI_DR = nullptr,
                *EditKEFIL = nullptr, *EditVERGI_NO = nullptr, *EditN_TCNO = nullptr;
  TDkFiltreComboBox *ComboGRUBU = nullptr, *ComboALTGRUBU = nullptr, *ComboIL = nullptr, *ComboILCE = nullptr;
  TDkFiltreBtnEdit *EditOZELKOD1 = nullptr, *EditOZELKOD2 = nullptr, *EditOZELKOD3 = nullptr;
  TCheckBox *CheckCEPTEL = nullptr, *CheckDOGUM = nullptr;
  TDkFiltreDateEdit *DateKAYIT1 = nullptr, *DateKAYIT2 = nullptr;
  TButton *BtnFiltrele = nullptr, *BtnTemizle = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TMemo *MemoMesaj = nullptr, *MemoOrnek = nullptr;
  TLabel *LabelSayac = nullptr, *LabelOrnekSayac = nullptr;
  TButton *BtnGonder = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *BtnKAYIT_SAYI = nullptr;

protected:
  void WndProc(TMessage &Message) override;

private:
  void Olustur();
  void Isaretle(bool AIsaret);
  void SatirIsaretiDegistir();
  void Gosterildi();
};

extern TF_TopluSMSF *F_TopluSMSF;

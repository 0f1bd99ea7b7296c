#pragma once
// TK_EFaturaAyarF: "e-Fatura Ayarları", the one row of EFATURA_AYAR that every e-document
// road of the hotel reads: the integrator, the web-service and portal users, the company
// code, the XSLT templates, the defaults of new accounts and the switches of the invoice
// builder and the cards; on its last tab the local list of registered e-invoice users
// (EFATURA_FIRMA). Passwords are stored through ENDECRYPT(…, 8) and never read back in
// clear here: a box shows the stored text, masked, and a changed box is written on save.
//
// K_EFaturaAyarF holds the open form (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>
#include <QStringList>

class QFileDialog;
class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TEdit;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
class TTimer;

class TK_EFaturaAyarF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_EFaturaAyarF(TComponent *AOwner = nullptr);
  ~TK_EFaturaAyarF() override;
  QString ClassName() const override { return QStringLiteral("TK_EFaturaAyarF"); }

  // Longest plain password.
  static constexpr int CSifreUzunlugu = 25;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Ayar_Ds = nullptr; // "SELECT * FROM EFATURA_AYAR", cached updates
  TDataSource *Ayar_S = nullptr;
  TDkAdQuery *Mukellef_Q = nullptr; // EFATURA_FIRMA, filtered by the search text
  TDataSource *Mukellef_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Tamam = nullptr; // "Tamam" (F2)
  TAction *Kapat = nullptr; // "Kapat" (Esc)

  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGenel = nullptr, *TabVarsayilan = nullptr, *TabKullanici = nullptr, *TabMukellef = nullptr;
  // "Genel".
  TDkDBComboBox *DBComboVERGIKODU_OTV = nullptr; // "ÖTV Vergi Kodu"
  TDBEdit *DBEditEFATURA_SABLONKODU = nullptr, *DBEditEFATURA_MAPCODE = nullptr, *DBEditEARSIV_SABLONKODU = nullptr;
  TEdit *ComboEditSablonDosyasi = nullptr, *ComboEditSablonDosyasiEArsiv = nullptr; // "Var" / "Yok"
  TButton *btnSablonDosyasi = nullptr, *btnSablonDosyasiEArsiv = nullptr;
  TDBCheckBox *DBCheckEKLE_SAHISFRM_UNVAN = nullptr, *DBCheckEKLE_ACIK_ADRES = nullptr,
              *DBCheckFATURA_NO_GUNCELLE = nullptr, *DBCheckOTMGONDER_EFATURA = nullptr,
              *DBCheckOTMGONDER_EARSIV = nullptr, *DBCheckCARIKYT_VERGINOKNT = nullptr,
              *DBCheckCARIKYT_MAILKNT = nullptr, *DBCheckEKLE_CARI_BAKIYE = nullptr, *DBCheckVADE_EKLE = nullptr,
              *DBCheckEKLE_ACIKLAMA_2 = nullptr, *DBCheckOPS_YAZI_ILE = nullptr,
              *DBCheckKONAKLAMA_VERGISI_EKLE = nullptr, *DBCheckAUTO_GIB_MUKELLEF_SORGULAMA = nullptr;
  // "Varsayılan".
  TDkDBComboBox *DBComboCARI_SENARYO = nullptr, *DBComboCARI_GOND_TIPI = nullptr, *DBComboCARI_HESAP = nullptr;
  // "Kullanıcı Bilgileri".
  TDBRadioGroup *DBRadioGroupEntegrator = nullptr; // "Entegratör"
  TLabel *LabelFirmaKodu = nullptr;
  TDBEdit *DBEditFIRMA_KODU = nullptr; // "Firma Kodu" (Digital Planet)
  TLabel *LabelSablonAdi = nullptr;
  TDkDBComboBox *DBComboEFATURA_XSLT_NAME = nullptr; // "Şablon Adı" (İzibiz)
  TGroupBox *GroupPortal = nullptr, *GroupWebServis = nullptr;
  TDBEdit *DBEditPORTAL_USER = nullptr, *DBEditWS_USER = nullptr;
  TEdit *EditPortalPwd = nullptr, *EditWsPwd = nullptr; // unbound, masked
  TButton *DkSpeedButton21 = nullptr;                   // "Bağlantı Testi Yap"
  // "Mükellef Listesi".
  TEdit *EditMukArama = nullptr; // "Arama"
  TTimer *TimerMukArama = nullptr;
  TDKRXDBGrid *DBGridMukellef = nullptr;
  TDkDBNavigator *DBNavigatorMukellef = nullptr;
  TButton *eSistemButton = nullptr; // "e-Sistem" (authorised users)
  TPopupMenu *PopupESistem = nullptr;
  TMenuItem *eFaturaMkellefListesiniGncelle1 = nullptr;         // "e-Fatura Mükellef Listesini Güncelle"
  TMenuItem *eFaturaMkellefListesiniTemizleveGncelle1 = nullptr; // "… Temizle ve Güncelle"

  TPanel *PanelButon = nullptr;
  TButton *btnTamam = nullptr, *btnKapat = nullptr;
  QFileDialog *OpenDialog1 = nullptr;

  void TamamExecute();
  void KapatExecute();
  void EntegratorDuzeni();
  void SablonDurumu();
  void SablonButonu(bool AEArsiv);
  void BaglantiTesti();
  void MukellefListesiYukle();
  void eFaturaMkellefListesiniGncelle1Click();
  void eFaturaMkellefListesiniTemizleveGncelle1Click();

  // The statements of the last save that set a password (the text of the statement only).
  const QStringList &SifreKomutlari() const { return FSifreKomutlari; }

private:
  void Olustur();
  void GenelSayfasi();
  void VarsayilanSayfasi();
  void KullaniciSayfasi();
  void MukellefSayfasi();
  void Ayar_DsAfterOpen(TDataSet *DataSet);
  void Ayar_DsBeforePost(TDataSet *DataSet);
  void Ayar_DsAfterPost(TDataSet *DataSet);
  void FormShow();
  void FormClose(TCloseAction &Action);

  QString FOldPortalPwd, FOldWsPwd;
  // The passwords to write with the next save: (column, plain text).
  QList<QPair<QString, QString>> FSifreler;
  QStringList FSifreKomutlari;
};

extern TK_EFaturaAyarF *K_EFaturaAyarF;

#pragma once
// TK_PrgAyarF: the program settings form (header title "Genel Ayarlar"), the editor of the
// settings record AYAR, of the document counters SAYAC_TANIM and of the list of mandatory
// guest fields, plus four workstation values of ayar.ini (the backup switch, folder and
// period, and the captions of the three special codes).
//
// A tree on the left picks the page of a notebook: the node's index is the page's, its
// text the header title. The edits are bound to the data module's Ayar_S (the counter page
// to SayacTanim_S, the mandatory-field grid to MZorunluAlan_S); the data module's save
// rules check the company data only while this form is open and put the focus on the edit
// of the missing item. The company logo is the DOSYA row "FIRMALOGO" of the file database.
//
// Closing: a pending edit of AYAR is offered for saving, the form stays open while AYAR
// has no row, and unsaved changes of the mandatory-field list are given up only after a
// question. The form sets K_PrgAyarF when it is created and clears it when it closes or
// goes.
#include "platform/ui/Forms.h"

#include <QString>

#include <array>
#include <memory>

class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TDataLink;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkDBComboBox;
class TDkDBNavigator;
class TDkDBTimeEdit;
class TDkDbImage;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TRadioGroup;
class TsComboEdit;
class TTabSheet;
class TTreeNode;
class TTreeView;

class TK_PrgAyarF : public TForm {
  Q_OBJECT
public:
  // The pages of the notebook, in tree order.
  enum TSayfa {
    spFirma,
    spCariMisafir,
    spOdaOzellikleri,
    spRezervasyon,
    spYedekleme,
    spParasal,
    spZorunluAlan,
    spSayac,
    spOnlineRez,
    SayfaSayisi
  };

  explicit TK_PrgAyarF(TComponent *AOwner = nullptr);
  ~TK_PrgAyarF() override;
  QString ClassName() const override { return QStringLiteral("TK_PrgAyarF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *DataSetPost1 = nullptr;   // "Kaydet": posts AYAR (enabled while it is edited)
  TAction *DataSetCancel1 = nullptr; // "Vazgeç": cancels the edit of AYAR
  TAction *Kapat = nullptr;
  // The pages: the selected node's text is the header title.
  TTreeView *TreeView1 = nullptr;
  // The notebook (its tabs hidden); page i belongs to node i.
  TPageControl *PageControl1 = nullptr;
  std::array<TTabSheet *, SayfaSayisi> Sayfalar{};
  // The bottom bar.
  TPanel *PanelAlt = nullptr;
  TButton *btnAyarKaydet = nullptr; // DataSetPost1; hidden on the mandatory-field page
  TButton *btnAyarVazgec = nullptr; // DataSetCancel1; hidden there too
  TButton *btnKapat = nullptr;

  // --- Page 0: company data on four tabs.
  TPageControl *PageControlFirma = nullptr;
  TTabSheet *TabFirmaBilgileri = nullptr;
  TTabSheet *TabFirmaIletisim = nullptr;
  TTabSheet *TabEDevlet = nullptr;
  TTabSheet *TabFirmaLogo = nullptr;
  TDBEdit *DBEdit1 = nullptr; // KISAADI
  TDBEdit *DBEdit2 = nullptr; // TICARIUNVANI
  TDBEdit *DBEdit3 = nullptr; // YETKILISI
  TDBEdit *DBEdit4 = nullptr; // VERGIDAIRESI
  TDBEdit *DBEdit5 = nullptr; // VERGINO
  TDBEdit *DBEdit6 = nullptr; // SICILNO
  TDBEdit *DBEdit7 = nullptr; // ODASAYISI
  TDBEdit *DBEdit8 = nullptr; // TESISKODU
  TDBEdit *DBEditMERSIS_NO = nullptr;
  TDBMemo *DBMemo1 = nullptr;  // ADRES
  TDBEdit *DBEdit9 = nullptr;  // ILCESI
  TDBEdit *DBEdit10 = nullptr; // ILI
  TDBEdit *DBEdit11 = nullptr; // FAX
  TDBEdit *DBEdit12 = nullptr; // TELEFON
  TDBEdit *DBEditWEB = nullptr;
  TDBEdit *DBEditEMAIL = nullptr;
  TDBEdit *DBEditULKESI = nullptr;
  TDBEdit *DBEditBANKA = nullptr;
  // The address of the e-documents (group "E-Adres"); its province and district edits
  // show the same columns as DBEdit10 and DBEdit9.
  TGroupBox *GroupEAdres = nullptr;
  TDBEdit *DBEditADR_CADDE = nullptr;
  TDBEdit *DBEditADR_MAHALLE = nullptr;
  TDBEdit *DBEditADR_KOY = nullptr;
  TDBEdit *DBEditADR_BINA_ADI = nullptr;
  TDBEdit *DBEditADR_BLOK_ADI = nullptr;
  TDBEdit *DBEditADR_BINA_NO = nullptr;
  TDBEdit *DBEditADR_KAPI_NO = nullptr;
  TDBEdit *DBEditADR_DIGER = nullptr;
  TDBEdit *DBEditADR_ILCESI = nullptr;
  TDBEdit *DBEditADR_ILI = nullptr;
  TDBEdit *DBEditPOSTA_KODU = nullptr;
  TDBCheckBox *DBCheckBoxEFATURA_KULLAN = nullptr;
  TDBCheckBox *DBCheckBoxEARSIV_KULLAN = nullptr; // enabled only while e-invoice is used
  // The logo: DOSYA row BAGKODU "FIRMALOGO" of the file database.
  TDkDbImage *DkDbImageLOGO = nullptr;

  // --- Page 1: the cheque reminder and the special-code captions.
  TDBCheckBox *DBCheckBoxCEK_HATIRLAT = nullptr;
  TDBEdit *DBEditCEK_HATIRLATSURE = nullptr; // inside the gap of the check box's caption
  // Captions of the special codes (ayar.ini OZEL_KOD_1 .. OZEL_KOD_3).
  TEdit *Edit1 = nullptr;
  TEdit *Edit2 = nullptr;
  TEdit *Edit3 = nullptr;

  // --- Page 2: the room features OZELLIK1 .. OZELLIK20.
  std::array<TDBEdit *, 20> DBEditOZELLIK{};

  // --- Page 3: reservations.
  TDkDBTimeEdit *DBTimeEditGELISSAATI = nullptr;
  TDkDBTimeEdit *DBTimeEditCIKISSAATI = nullptr;
  TDBEdit *DBEditRZFATURAKDVORAN = nullptr;
  TDBCheckBox *DBCheckBoxRZFATURAKDVSABIT = nullptr;
  TDBCheckBox *DBCheckBoxREZHATIRLAT = nullptr;
  TDBEdit *DBEditREZHATIRLATDK = nullptr;
  TDBCheckBox *DBCheckBoxREZGRSHATIRLAT = nullptr;
  TDBEdit *DBEditREZGRSHATIRLATDK = nullptr;
  TDBCheckBox *DBCheckBoxREZUCHESAPLA = nullptr;
  TDBRadioGroup *DBRadioGroupREZ_DURUMU = nullptr;
  TDBCheckBox *DBCheckBoxUCRETKONTROL = nullptr;
  TDBCheckBox *DBCheckBoxBAKIYEKONTROL = nullptr;
  TDBCheckBox *DBCheckBoxUCRET_TURU = nullptr;
  TDBCheckBox *DBCheckBoxFATURAKONTROL = nullptr;
  // The accommodation tax: its rate and the included switch only while it is used.
  TDBCheckBox *DBCheckBoxKONAKLAMA_VERGISI_KULLAN = nullptr;
  TDBEdit *DBEditKONAKLAMA_VERGI_ORANI = nullptr;
  TDBCheckBox *DBCheckBoxKONAKLAMA_UCRET_DAHIL = nullptr;

  // --- Page 4: backups (ayar.ini OTOYEDEK, YEDEKDIZIN, YEDEKTURU).
  TCheckBox *CheckOTOYEDEK = nullptr;
  TRadioGroup *RadioYEDEKTURU = nullptr; // enabled only while "Otomatik Yedekle" is checked
  TsComboEdit *DirYEDEKDIZIN = nullptr;
  TButton *btnYedekKaydet = nullptr; // "Yedekleme Ayarlanı Kaydet"
  TButton *btnYedekVazgec = nullptr; // "Değişiklikleri İptal Et"

  // --- Page 5: money.
  TDBEdit *DBEditPARABIRIMI = nullptr;
  TDBEdit *DBEditPARASIMGE = nullptr;
  TDBEdit *DBEditPARAKUCUKBIRIM = nullptr;
  TDBEdit *DBEditPARAKUCUKSIMGE = nullptr;
  TDkDBComboBox *DBComboBoxPARA_HAS = nullptr; // "Yok", "1 Basamak" .. "5 Basamak" = 0 .. 5
  TDkDBComboBox *DBComboBoxPARAORAN = nullptr; // "1/10" .. "1/10000" = 1 .. 4

  // --- Page 6: the mandatory guest fields.
  TDKRXDBGrid *DBGridZorunluAlan = nullptr;
  TButton *btnKaydet = nullptr;        // saves the list; enabled by unsaved changes
  TButton *btnDurumDegistir = nullptr; // toggles the current row
  TButton *btnHepsiniSec = nullptr;    // "Hepsini Seç" / "Hepsini Kaldır"

  // --- Page 7: the document counters.
  TDKRXDBGrid *DBGridSayac = nullptr;
  TDkDBNavigator *DBNavigatorSayac = nullptr;
  TDBComboBox *DBComboBoxMODUL = nullptr; // a TDkDBComboBox: "Cari Kodu" = CR, "Fatura No" = FT
  TDBEdit *DBEditBASEK = nullptr;
  TDBEdit *DBEditSONEK = nullptr;
  TDkDBComboBox *DBComboBoxBSMKSAYI = nullptr; // "3 Basamaga tamamla" .. = 3 .. 10
  TDBEdit *DBEditOTONO = nullptr;
  TDBCheckBox *DBCheckBoxOTOVER = nullptr;

  // --- Page 8: the online reservation channel ("Online Rez. Ayarları").
  TDBEdit *DBEditOTELONLINE_TOKENID = nullptr; // shown masked
  TDBCheckBox *DBCheckBoxREZERVASYON_KONTROL = nullptr;
  TDBEdit *DBEditREZERVASYON_KONTROL_SURESI = nullptr; // minutes
  TDBCheckBox *DBCheckBoxMUSAITLIK_KONTROL = nullptr;
  TDBEdit *DBEditMUSAITLIK_KONTROL_SURESI = nullptr; // seconds
  TDBCheckBox *DBCheckBoxMUSAITLIK_ADET_KONTROL = nullptr;
  TDBEdit *DBEditMUSAITLIK_ADET_KONTROL_ADETI = nullptr;

  // Reloads the three special-code caption edits from ayar.ini.
  void OzelAlanReset();
  // Shows the page (and selects its node).
  void SayfaGoster(int ASayfa);
  // The page shown (-1 when none).
  int AktifSayfa() const;

  // Page 4: the three values from ayar.ini (each only when it holds a value, with
  // AYalnizDolu), and the buttons disabled.
  void YedekAyarlariYukle(bool AYalnizDolu);
  void btnYedekKaydetClick(TObject *Sender);
  void btnYedekVazgecClick(TObject *Sender);

  // Page 6.
  void btnKaydetClick(TObject *Sender);
  void btnDurumDegistirClick(TObject *Sender);
  void btnHepsiniSecClick(TObject *Sender);

  void FormCreate(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  void DoShow() override;

private:
  TLabel *NewLabel(QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth = 0);
  // A labelled edit bound to a column; the label stands left of it (ALabelWidth wide).
  TDBEdit *NewDBEdit(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                     const QString &ACaption, int ALeft, int ATop, int AEditWidth, int ALabelWidth = 110);
  TDBCheckBox *NewDBCheckBox(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                             const QString &ACaption, int ALeft, int ATop, int AWidth = 360);
  TDkDBComboBox *NewDBComboBox(QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                               const QStringList &AItems, const QStringList &AValues, int ALeft, int ATop, int AWidth);
  TButton *NewButton(QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
                     int AWidth = 90);
  TGroupBox *NewGroup(QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop, int AWidth,
                      int AHeight);
  // Enter moves on to the next control.
  void EnterIleIlerle(TEdit *AEdit);

  void SayfalariOlustur();
  void FirmaSayfasi(TTabSheet *APage);
  void CariMisafirSayfasi(TTabSheet *APage);
  void OdaOzellikleriSayfasi(TTabSheet *APage);
  void RezervasyonSayfasi(TTabSheet *APage);
  void YedeklemeSayfasi(TTabSheet *APage);
  void ParasalSayfa(TTabSheet *APage);
  void ZorunluAlanSayfasi(TTabSheet *APage);
  void SayacSayfasi(TTabSheet *APage);
  void OnlineRezSayfasi(TTabSheet *APage);

  void TreeView1Change(TObject *Sender, TTreeNode *Node);
  // The post and cancel actions follow the state of AYAR.
  void AyarDurumDegisti();
  // Dependent enabling.
  void EFaturaDegisti();
  void KonaklamaVergisiAyarla();
  void YedekDegisti();
  // The caption of the toggle-all button as after a save.
  void HepsiniSecBasligi();
  // Saves the mandatory-field list through the data module.
  void ZorunluAlanlariKaydet();
  // The logo's actions need a saved settings row.
  void LogoKontrol();

  std::unique_ptr<TDataLink> FAyarLink;
  bool FSayfaDegisiyor = false;
  bool FYedekYukleniyor = false;
};

// The open settings form (nullptr while it is closed).
extern TK_PrgAyarF *K_PrgAyarF;

#pragma once
// TK_CariF: the current-account card (header "Cari Kayıt", table CARI): identity, contact,
// group, tax, guarantor, population-register and e-invoice data of one account, with its
// picture and its balance, on the record card frame. It adds the account code rule (the next
// "CR" counter number when left empty, unique in any letter case), the duplicate and
// e-invoice checks, the refusal to delete an account with movements, the deletion log with
// the balance, and "Misafire Kaydet", which makes a guest record of the account.
//
// K_CariF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>
#include <QStringList>

#include <memory>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDBCheckBox;
class TDKFormHeader;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TKayitKarti;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TTabSheet;
struct TCariKartiErisim;

class TK_CariF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_CariF(TComponent *AOwner = nullptr);
  ~TK_CariF() override;
  QString ClassName() const override { return QStringLiteral("TK_CariF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM CARI WHERE BLKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Cari_Ds = nullptr;
  TDataSource *Cari_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *CariAra = nullptr;        // "Cari Ara" (F5)
  TAction *MisafirKaydet = nullptr;  // "Misafire Kaydet" (F10)
  TAction *Kapat = nullptr;          // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr, *PanelBilgi = nullptr, *PanelNav = nullptr;
  TButton *btnCariAra = nullptr, *btnMisafirKaydet = nullptr, *btnKapat = nullptr, *btnKodDegistir = nullptr,
          *btnGrupKaydi = nullptr;
  // Beside the edits: the special-code pickers, the web page, the mail, the title of the
  // registered taxpayer.
  TButton *btnOZEL_KOD1 = nullptr, *btnOZEL_KOD2 = nullptr, *btnOZEL_KOD3 = nullptr, *btnWEB = nullptr,
          *btnEMAIL = nullptr, *btnGIBUnvan = nullptr, *btnPostaKutusu = nullptr, *btnEFaturaAdres = nullptr;
  // The e-invoice address ("Adres Bilgileri") and the mailbox choice, each shown as a dialog.
  TPanel *PanelEFaturaAdres = nullptr, *PanelPostaKutusu = nullptr;
  TButton *btnEFaturaAdresTamam = nullptr, *btnPostaKutusuTamam = nullptr;
  TListBox *ListPostaKutusu = nullptr;
  // The picture (shown with the right CARIRESIMGORME) and its buttons.
  TGroupBox *GroupResim = nullptr;
  TImage *ImageResim = nullptr;
  TButton *btnResimEkle = nullptr, *btnResimGoster = nullptr, *btnResimKaldir = nullptr, *btnWebCam = nullptr;
  TLabel *LabelBLKODU = nullptr, *LabelUNVANI = nullptr, *LabelADI_SOYADI = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGenel = nullptr, *TabTicari = nullptr, *TabNufus = nullptr, *TabBakiye = nullptr;

  TDBEdit *DBEditCARIKODU = nullptr, *DBEditUNVANI = nullptr, *DBEditADI = nullptr, *DBEditSOYADI = nullptr,
          *DBEditADRES = nullptr, *DBEditVERGI_DR = nullptr, *DBEditVERGI_NO = nullptr, *DBEditN_TCNO = nullptr,
          *DBEditULKESI = nullptr, *DBEditTEL1 = nullptr, *DBEditTEL2 = nullptr, *DBEditEVTEL = nullptr,
          *DBEditCEPTEL1 = nullptr, *DBEditCEPTEL2 = nullptr, *DBEditFAX = nullptr, *DBEditEMAIL = nullptr,
          *DBEditWEB = nullptr, *DBEditOZEL_KOD1 = nullptr, *DBEditOZEL_KOD2 = nullptr, *DBEditOZEL_KOD3 = nullptr;
  TDkDBComboBox *DBComboIL = nullptr, *DBComboILCE = nullptr, *DBComboGRUBU = nullptr, *DBComboALTGRUBU = nullptr;
  TDBCheckBox *DBCheckRISKLI_MUSTERI = nullptr, *DBCheckKAMU_KURUMU = nullptr, *DBCheckEFATURA_GERCEK_KISI = nullptr;
  TDBEdit *DBEditRISK_NOTU = nullptr, *DBEditKEFIL_ADISOYADI = nullptr, *DBEditBANKAADI = nullptr,
          *DBEditHESAPNO = nullptr, *DBEditEFATURA_POSTA_KUTUSU = nullptr;
  TDkDBComboBox *DBComboEFATURA_KULLAN = nullptr, *DBComboEFATURA_SENARYO = nullptr,
                *DBComboEFATURA_GONDTIPI = nullptr, *DBComboEFATURA_HESAP = nullptr;
  TDBEdit *DBEditN_SERI = nullptr, *DBEditN_BABAADI = nullptr, *DBEditN_ANAADI = nullptr,
          *DBEditN_DOGUMYERI = nullptr, *DBEditN_KIMLIKNO = nullptr;
  TDkDBComboBox *DBComboCINSIYET = nullptr, *DBComboN_KANGRUBU = nullptr, *DBComboN_VERNEDEN = nullptr;
  TLabel *LabelToplamBorc = nullptr, *LabelToplamAlacak = nullptr, *LabelBakiye = nullptr,
         *LabelBakiyeDurumu = nullptr;

  TKayitKarti *Kart() const { return FKart.get(); }

  // Opens the account with that key (0: none), sets the caption and refreshes the card.
  void CariKartAc(TDataSet *FilterListe, TDataSet *ListeDataSet, qint64 BlKodu);
  // The account's debit and credit sums, their difference and its side word.
  void BakiyeTopla();
  QString BakiyeDurumu() const { return FBakiyeDurumu; }
  double Bakiye() const { return FBakiye; }
  // ADI, a blank, SOYADI.
  QString AdiSoyadi() const;
  void CariAraExecute();
  void MisafirKaydetExecute();
  void KodDegistirExecute();
  void WebAc();
  void MailGonder();
  // "Ticari Unvanı GIB den al": the title of the registered taxpayer of VERGI_NO (else N_TCNO).
  void GibUnvanAl();
  // The mailbox button: "Varsayılan" and the aliases of the registered taxpayer.
  void PostaKutusuSec();
  void EFaturaAdresGoster();
  // "Resim Ekle": AFile, or the file the user picks (empty).
  void ResimEkle(const QString &ADosya);
  void ResimKaldir();
  void WebCam();
  // The account's picture from the file database.
  void ResimYukle();
  void GrupDoldur();
  // The sub-groups of the chosen group.
  void AltGrupDoldur();
  // The scenario combo only for e-invoice accounts, the sending type only for e-archive ones.
  void EFaturaKontrolleri();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void GenelSayfa(QWidget *AParent);
  void TicariSayfa(QWidget *AParent);
  void NufusSayfa(QWidget *AParent);
  void BakiyeSayfa(QWidget *AParent);
  void AfterInsert(TDataSet *DataSet);
  void BeforePost(TDataSet *DataSet);
  void Silinebilir(TDataSet *DataSet);
  void Siliniyor(TDataSet *DataSet);
  void Yenile();

  std::unique_ptr<TKayitKarti> FKart;
  std::unique_ptr<TCariKartiErisim> FErisim;
  QString FBakiyeDurumu;
  double FBakiye = 0;
  QString ResimBagKodu() const;
  bool ResimHakki();
  void ResimSil();
  QStringList FPostaKutulari; // the values of the mailbox list ("": the default)
};

extern TK_CariF *K_CariF;

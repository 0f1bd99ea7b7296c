#pragma once
// TK_BankaHrkF: the bank movement card ("Banka Hareket Girişi", table BANKAHR): the hand-made
// movements of one bank account, bank receipts ("Dekont", kind 4) and opening balances
// ("Devir", kind 9), with the account's balance against its credit limit. Rows other parts
// of the program wrote (posting rules, POS collections, bank-cash and bank-to-bank
// transfers) are shown but not edited; deleting one side of a bank-to-bank transfer deletes
// all its rows in one transaction.
//
// K_BankaHrkF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"
#include "platform/ui/Graphics.h"

#include <QString>

#include <memory>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TDkMemoryData;
class TGroupBox;
class TKayitKarti;
class TLabel;
class TPanel;

class TK_BankaHrkF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_BankaHrkF(TComponent *AOwner = nullptr);
  ~TK_BankaHrkF() override;
  QString ClassName() const override { return QStringLiteral("TK_BankaHrkF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Hesap_Q = nullptr;    // the account with its bank
  TDkAdQuery *BankaHr_Ds = nullptr; // the movement, of the account of Hesap_Q
  TDkAdQuery *Bakiye_Q = nullptr;   // the sums of the account's due movements
  TDkMemoryData *Bakiye_T = nullptr; // BORC, ALACAK, KREDI_LIMITI, BAKIYE, BTR
  TDataSource *BankaHr_S = nullptr, *Bakiye_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *BankaBul = nullptr; // "Bul" (F5)
  TAction *Kapat = nullptr;    // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelUst = nullptr, *PanelNav = nullptr;
  TButton *btnBul = nullptr, *btnKapat = nullptr, *btnOzelKodu = nullptr;
  TGroupBox *GroupBanka = nullptr, *GroupHareket = nullptr, *GroupTutar = nullptr;
  TLabel *LabelBLKODU = nullptr, *LabelBANKA_ADI = nullptr, *LabelSUBESI = nullptr, *LabelHESAP_NO = nullptr,
         *LabelHESAP_TIPI = nullptr, *LabelISLEM_TURU_C = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TDBEdit *DBEditBLKODU = nullptr, *DBEditOZEL_KODU = nullptr, *DBEditEVRAK_NO = nullptr, *DBEditTARIHI = nullptr,
          *DBEditSAATI = nullptr, *DBEditVADESI = nullptr, *DBEditACIKLAMA = nullptr, *DBEditTUTAR_BORC = nullptr,
          *DBEditTUTAR_ALACAK = nullptr;
  TDkDBComboBox *DBComboISLEM_TURU = nullptr;
  TDKRXDBGrid *DBGridBakiye = nullptr;

  // Set once the card has taken what it was opened with (the bank card waits for it).
  bool FormLoaded = false;

  TKayitKarti *Kart() const { return FKart.get(); }

  // Opens the account with that key (its balance, the movement query and the navigator).
  void HesapAc(qint64 AHesap);
  // Opens the movement with that key of the open account.
  void HareketAc(qint64 ABlKodu);
  // "Bul": the account search and a new movement on the chosen account.
  void BankaBulExecute();
  // WM_YENIKAYIT: a new movement of that account (nothing for a key of 0 or less).
  void YeniKayit(qint64 AHesap);
  // The balance row's colour (for the grid) and the balance.
  TColor BakiyeRengi() const { return FBakiyeRengi; }
  void BakiyeHesapla();
  qint64 HesapKodu() const { return FHesap; }

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void HareketGoster();
  // A row written by another part of the program (or one side of a bank-to-bank transfer
  // when AIkiliDahil).
  bool EntegrasyonHareketi(TDataSet *DataSet, bool AIkiliDahil) const;
  void BeforePost(TDataSet *DataSet);
  void Siliniyor(TDataSet *DataSet);

  std::unique_ptr<TKayitKarti> FKart;
  qint64 FHesap = 0;
  TColor FBakiyeRengi = clWindow;
  bool FTutarlarDegisiyor = false;
};

extern TK_BankaHrkF *K_BankaHrkF;

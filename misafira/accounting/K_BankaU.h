#pragma once
// TK_BankaF: the bank card ("Banka Kaydı"): a bank of the hotel (BANKA_ADI) with its
// accounts (BANKA_HESAP), the POS plans (BANKA_POS_DETAY) and company credit cards
// (BANKA_KK_DETAY) of each account. Every change on the card puts the bank into edit, and
// the bank's save writes the bank, its accounts, plans and cards in one transaction (or
// nothing of them). Banks, accounts, plans and cards in use cannot be deleted.
//
// K_BankaF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <memory>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TKayitKarti;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

class TK_BankaF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_BankaF(TComponent *AOwner = nullptr);
  ~TK_BankaF() override;
  QString ClassName() const override { return QStringLiteral("TK_BankaF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Banka_Ds = nullptr; // SELECT * FROM BANKA_ADI WHERE BLKODU=:P1
  TDkAdQuery *Hesap_Ds = nullptr; // the bank's accounts, open ones first
  TDkAdQuery *Pos_Ds = nullptr;   // the POS plans of the current account
  TDkAdQuery *KK_Ds = nullptr;    // the credit cards of the current account
  TDataSource *Banka_S = nullptr, *Hesap_S = nullptr, *Pos_S = nullptr, *KK_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *BankaBul = nullptr;         // "Bul" (F5)
  TAction *BnHareketGirisi = nullptr;  // "Bn.Hr.Gr" (F6)
  TAction *HareketRaporu = nullptr;    // "Bn.Hr.Rap" (F7): the movement report on this account
  TAction *LikitAkisi = nullptr;       // "Bn.Likit Ak" (F8): the liquidity flow on this account
  TAction *BakiyelerListesi = nullptr; // "Bn.Bky.Ls" (F9)
  TAction *Kisayollar = nullptr;       // "Kısayollar": the card's shortcuts
  TAction *Kapat = nullptr;            // "Kapat" (Esc)
  // The buttons on the mail and web edits.
  TButton *btnE_MAIL = nullptr, *btnWEB = nullptr;
  void MailGonder();
  void WebAc();
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelUst = nullptr, *PanelNav = nullptr;
  TLabel *LabelSerit = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGenel = nullptr, *TabHesap = nullptr, *TabPos = nullptr, *TabKK = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr, *HesapNavigator = nullptr, *PosNavigator = nullptr, *KKNavigator = nullptr;
  TDBEdit *DBEditBANKA_ADI = nullptr, *DBEditSUBESI = nullptr, *DBEditTELEFON_1 = nullptr;
  TDBEdit *DBEditTANIMI = nullptr, *DBEditHESAP_NO = nullptr, *DBEditKREDI_LIMITI = nullptr;
  TDkDBComboBox *DBComboVADELI = nullptr;
  TDBCheckBox *DBCheckPOS_KULLAN = nullptr, *DBCheckKK_KULLAN = nullptr;
  TDKRXDBGrid *GridHesap = nullptr, *GridPos = nullptr, *GridKK = nullptr;

  TKayitKarti *Kart() const { return FKart.get(); }

  // Opens the bank with that key (0: none) and runs its after-scroll.
  void BankaAc(qint64 ABlKodu);
  void BankaBulExecute();
  void BnHareketGirisiExecute();
  // "Bn.Hr.Rap" / "Bn.Likit Ak": the movement report or the liquidity flow filtered on the
  // bank's name and branch and the shown account's number.
  void HareketRaporuAc(bool ALikit);
  void BankaAfterScroll();
  void HesapAfterScroll();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void GenelSayfa(TTabSheet *ASayfa);
  void HesapSayfa(TTabSheet *ASayfa);
  void PosSayfa(TTabSheet *ASayfa);
  void KKSayfa(TTabSheet *ASayfa);
  void AyrintiKurallari();
  // The bank's key, taken now when it has none (its details need it before it is saved).
  qint64 BankaKodu();
  // Every change of a detail is a change of the bank.
  void BankaDuzenle();
  qint64 HesapKodu() const;

  std::unique_ptr<TKayitKarti> FKart;
  bool FAraYazildi = false; // details were written on the open transaction before the save
};

extern TK_BankaF *K_BankaF;

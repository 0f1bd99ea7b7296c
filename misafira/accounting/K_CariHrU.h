#pragma once
// TK_CariHrF: the current-account movement card ("Cari Hareket Girişi", table CARIHR): one
// movement of one account at a time on the record card frame. The kinds offered are Nakit,
// Dekont, Kredi Kartı, Evrak and Pos; a saved movement gets its cash or bank row through
// the posting rules in the same transaction. Movements written by the posting rules
// (ENTEGRASYON) are neither changed nor deleted here.
//
// K_CariHrF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <memory>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDKFormHeader;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TGroupBox;
class TKayitKarti;
class TLabel;
class TPanel;

class TK_CariHrF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_CariHrF(TComponent *AOwner = nullptr);
  ~TK_CariHrF() override;
  QString ClassName() const override { return QStringLiteral("TK_CariHrF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Cari_Q = nullptr;    // SELECT * FROM CARI WHERE BLKODU=:P1
  TDkAdQuery *CariHr_Ds = nullptr; // the movement, of the account of Cari_Q
  TDataSource *Cari_S = nullptr, *CariHr_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *CariBul = nullptr; // "Cari Bul" (F5)
  TAction *Kapat = nullptr;   // "Kapat" (Esc)
  TAction *Yazdir = nullptr;  // "Yazdır" (F4): the report menu of btnYazdir
  TAction *Kisayollar = nullptr; // "Kısayollar" (F12)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelCari = nullptr, *PanelNav = nullptr, *PanelBakiye = nullptr;
  TLabel *LabelADI = nullptr, *LabelSOYADI = nullptr, *LabelUNVANI = nullptr, *LabelCARIKODU = nullptr;
  TLabel *LabelBorc = nullptr, *LabelAlacak = nullptr, *LabelBakiye = nullptr, *LabelBakiyeStr = nullptr;
  TButton *btnCariBul = nullptr, *btnYazdir = nullptr, *btnKapat = nullptr, *btnBanka = nullptr,
          *btnKisayollar = nullptr, *btnOZEL_KODU = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TDBEdit *DBEditKAYIT_TARIHI = nullptr, *DBEditVADE_TARIHI = nullptr, *DBEditOZEL_KODU = nullptr,
          *DBEditEVRAK_NO = nullptr, *DBEditBORC = nullptr, *DBEditALACAK = nullptr, *DBEditACIKLAMA1 = nullptr,
          *DBEditACIKLAMA2 = nullptr, *DBEditBANKA_ADI = nullptr;
  TDkDBComboBox *DBComboISLEM_TURU = nullptr, *DBComboPOS_DETAY = nullptr, *DBComboKKARTI_DETAY = nullptr;
  TLabel *LabelISLEM_TURU_C = nullptr, *LabelENTEGRASYON = nullptr;
  TGroupBox *GroupBanka = nullptr, *GroupPos = nullptr, *GroupKKarti = nullptr;

  TKayitKarti *Kart() const { return FKart.get(); }

  // "Cari Bul": with AArayarak the account search first and a new movement after it;
  // otherwise the account of SecilenBlKodu is opened without a movement.
  void AdresBulExecute(bool AArayarak);
  // Opens the movement with that key of the open account.
  void HareketAc(qint64 ABlKodu);
  void Cari_QAfterScroll();
  void IslemTuruDegisti();
  void BankaSecExecute();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  // The bank groups for the kind ATur (-1: the movement's).
  void Gruplar(bool ATemizle, int ATur = -1);
  void BeforePost(TDataSet *DataSet);
  void BeforeEdit(TDataSet *DataSet);
  void Siliniyor(TDataSet *DataSet);
  qint64 CariKodu() const;

  std::unique_ptr<TKayitKarti> FKart;
  bool FGrupAyarlaniyor = false;
};

extern TK_CariHrF *K_CariHrF;

namespace K_CariHrU {
// The columns of CARIHR as the fields of AQuery (a card's movement query), the amounts in
// the program's display and edit formats; a card adds its computed fields after them.
void HareketAlanlari(TDkAdQuery *AQuery);
// The bank of the movement being shown in CariHr_Ds: for kind 8 from the POS plan table (for
// its ALACAK), the bank's plans into DBComboPOS_DETAY; for kinds 2 and 5 from the
// bank-account search, for 5 with the account's first card and its cards into
// DBComboKKARTI_DETAY. True when a bank was taken.
bool BankaSec(TDataSet *CariHr_Ds, TDkDBComboBox *DBComboPOS_DETAY, TDkDBComboBox *DBComboKKARTI_DETAY);
} // namespace K_CariHrU

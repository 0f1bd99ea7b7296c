#pragma once
// TK_KasaHrF: the cash movement card ("Kasa Hareket Girişi", table KASAHR): one cash income
// or expense on the record card frame and, in the transfer mode, a transfer between the cash
// box and a bank account, whose bank row (BANKAHR: BLCHRKODU = the cash key, BLCRKODU -1,
// KARTTIPI 3) is written with the cash row in one transaction. Rows of other integrations
// (ENTEGRASYON) are neither edited nor deleted here.
//
// K_KasaHrF holds the open card (nullptr once it is closed).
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

class TK_KasaHrF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_KasaHrF(TComponent *AOwner = nullptr);
  ~TK_KasaHrF() override;
  QString ClassName() const override { return QStringLiteral("TK_KasaHrF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *KasaHr_Ds = nullptr; // SELECT * FROM KASAHR WHERE BLKODU=:P1
  TDataSource *KasaHr_S = nullptr;

  TActionList *ActionKS = nullptr;
  TAction *Yazdir = nullptr;          // "Yazdır"
  TAction *YaziciyaGonder = nullptr;  // "Yazıcıya Gönder" (F4)
  TAction *Kapat = nullptr;           // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelUst = nullptr, *PanelNav = nullptr;
  TButton *btnYazdir = nullptr, *btnKapat = nullptr, *btnGrupKaydi = nullptr, *btnBanka = nullptr,
          *btnOzelKodu = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TDBEdit *DBEditTARIHI = nullptr, *DBEditOZEL_KODU = nullptr, *DBEditEVRAK_NO = nullptr, *DBEditGDTUT = nullptr,
          *DBEditGLTUT = nullptr, *DBEditACIKLAMA = nullptr, *DBEditBANKA_ADI = nullptr;
  TDkDBComboBox *DBComboGRUBU = nullptr, *DBComboALT_GRUBU = nullptr;
  TLabel *LabelGLTUT = nullptr, *LabelGDTUT = nullptr, *LabelENTEGRASYON = nullptr;
  TGroupBox *GroupBanka = nullptr;

  TKayitKarti *Kart() const { return FKart.get(); }

  // Opens the movement with key ABlKodu (0: none); without a list it is also positioned on
  // that key and the mode display refreshed.
  void HareketKartAc(const QString &FilterListe, TDataSet *ListeDataSet, qint64 ABlKodu);
  // The transfer mode (true) or the cash mode; taken only while no row is being edited.
  void TransferModu(bool ATransfer);
  bool TransferModunda() const { return FTransfer; }
  // The bank account button: the search dialog, then the chosen account on the row.
  void BankaSecExecute();
  void GrupDoldur();
  void AltGrupDoldur();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void ModGoster();
  void BeforePost(TDataSet *DataSet);
  void BeforeEdit(TDataSet *DataSet);
  void Siliniyor(TDataSet *DataSet);
  // The transfer's bank row, on the open transaction.
  void BankaSatiriYaz(TDataSet *DataSet);

  std::unique_ptr<TKayitKarti> FKart;
  bool FTransfer = false;
  qint64 FBankaKodu = 0; // the chosen account's bank, until its bank row is written
  bool FTutarDegisiyor = false;
};

extern TK_KasaHrF *K_KasaHrF;

#pragma once
// TK_CekSenetF: the cheque and note card ("Çek / Senet Girişi", table CEK_SENET, history
// CEK_SENET_DT). It registers a document and moves it from state to state: it decides which
// states may follow which, what each state needs and when a save may run; the postings of a
// registration or a move (the history row, the account, cash or bank rows) are written by
// the posting rules (TD_Genel::EntegrasyonAyarla) inside its save, in the save's one
// transaction. "Son yapılan işlemi sil" undoes the last move as one transaction: the
// posting, the history row and the restored state are kept all together or not at all.
//
// K_CekSenetF holds the open card (nullptr once it is closed); gKartBlKodu names the
// document the next opening loads (0: a new document).
#include "dklib/controls/DkFormBaseU.h"
#include "misafira/accounting/KayitKartiU.h"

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
class TGroupBox;
class TKayitKarti;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
struct TCekSenetKartiErisim;

class TK_CekSenetF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_CekSenetF(TComponent *AOwner = nullptr);
  ~TK_CekSenetF() override;
  QString ClassName() const override { return QStringLiteral("TK_CekSenetF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *CekSenet_Ds = nullptr; // "SELECT * FROM CEK_SENET WHERE BLKODU=:PARAM1"
  TDataSource *CekSenet_S = nullptr;
  TDkAdQuery *CSDt_Ds = nullptr; // the document's history rows
  TDataSource *CSDt_S = nullptr;
  TActionList *ActionKS = nullptr;
  TAction *CariyiAc = nullptr, *Kisayollar = nullptr, *Kapat = nullptr, *SonIslemiSil = nullptr,
          *AciklamaGir = nullptr, *TarihDegistir = nullptr;
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;
  TButton *btnCariyiAc = nullptr, *btnKisayollar = nullptr, *btnKapat = nullptr, *btnSonIslemiSil = nullptr, *btnAciklamaGir = nullptr,
          *btnTarihDegistir = nullptr, *btnODKS = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabEvrak = nullptr, *TabEk = nullptr;
  TDBEdit *DBEditBLKODU = nullptr, *DBEditTARIHI = nullptr, *DBEditVADESI = nullptr, *DBEditKESIDE_YERI = nullptr,
          *DBEditEVRAK_NO = nullptr, *DBEditEVRAK_BANKA = nullptr, *DBEditBANKA_SUBESI = nullptr,
          *DBEditBANKA_HESAPNO = nullptr, *DBEditODEME_TARIHI = nullptr, *DBEditOZEL_KODU = nullptr,
          *DBEditTUTARI = nullptr;
  TLabel *LabelPARASIMGE = nullptr;
  TButton *btnOzelKodu = nullptr;
  TLabel *LabelKESIDE_YERI = nullptr, *LabelVADE_GUNU1 = nullptr, *LabelVADE_GUNU2 = nullptr;
  TDkDBComboBox *DBComboEVRAK_TURU = nullptr, *DBComboEVRAK_DURUMU = nullptr, *DBComboBANKA_ADI = nullptr;
  TGroupBox *GroupBanka = nullptr, *GroupIslem = nullptr, *GroupKefil = nullptr, *GroupODKS = nullptr,
            *GroupCiro = nullptr;
  TDKRXDBGrid *DBGridDT = nullptr;

  // True while the card itself changes the state (undo): no state checks, no postings.
  bool CekSenetten = false;

  // Opens the document with that key (0: none loaded, a new one begins).
  void EvrakAc(qint64 ABlKodu);
  // The layout of kind and state (the bank group, the guarantor, debtor and endorsement
  // parts, the place caption).
  void ObjAyarla();
  void CekSenetDtSil();
  void AciklamaGirExecute();
  void TarihDegistirExecute();
  // The date panel's "Tamam": the row's date and its posting's.
  void IslemTarihiDegistir();
  void CariyiAcExecute();

  TKayitKarti *Kart() const { return FKart.get(); }

private:
  void Olustur();
  void TurDegisti(int ATur);
  void DurumDegisti();
  void Yenile();
  void BeforeEdit(TDataSet *D);
  void BeforePost(TDataSet *D);
  void Silinebilir(TDataSet *D);
  void Siliniyor(TDataSet *D);
  void HesapliAlanlar();
  int EskiDurum() const;
  // Undoes the last history row; ADurumuGeriAl: the document returns to its state before.
  void SonHareketiGeriAl(bool ADurumuGeriAl);
  std::unique_ptr<TKayitKarti> FKart;
  std::unique_ptr<TCekSenetKartiErisim> FErisim;
  bool FAyarlaniyor = false;
  class TForm *FTarihPenceresi = nullptr;
};

extern TK_CekSenetF *K_CekSenetF;

#pragma once
// TK_OdaF: the room card (header "Oda Kayıt"), the one form that inserts, edits and deletes
// the hotel's rooms (table ODA_KAYIT). It shows one room at a time in Oda_Ds, with its
// number, floor, type, price, phone, cleaning and fault state, room blocking, the ten beds
// with their kinds and the twenty feature flags whose names the settings record gives.
//
// Opened through Genel::FormAc: the load-defaults message (5120) fills the room-type list
// and opens the room whose key is in SecilenBlKodu (none: an empty card). The quick find
// "Hızlı Oda Bul" opens a room by its number; "Kopyala" starts a new room from the one
// shown; "Arıza" opens the room's fault periods (TK_ArizaF, modal); the small button
// beside the type opens the room type card. The groups-refresh message (5124) and entering
// the type combo refill the room-type list. A save is one unit of work, committed after the
// post; the rules that refuse an operation show their message and abort it.
//
// K_OdaF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

#include <array>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCalcEdit;
class TDBCheckBox;
class TDBEdit;
class TDKFormHeader;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TDkMemoryData;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

class TK_OdaF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  static constexpr int YatakSayisi = 10;
  static constexpr int OzellikSayisi = 20;

  explicit TK_OdaF(TComponent *AOwner = nullptr);
  ~TK_OdaF() override;
  QString ClassName() const override { return QStringLiteral("TK_OdaF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // The room: "SELECT * FROM ODA_KAYIT WHERE ODABLKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Oda_Ds = nullptr;
  TDataSource *Oda_S = nullptr;
  // The copy buffer (at most one row), in the order the copy assigns its fields.
  TDkMemoryData *RxCopy = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kopyala = nullptr;     // "Kopyala" (Ctrl+C)
  TAction *Ariza = nullptr;       // "Arıza"
  TAction *HizliOdaBulAct = nullptr; // "Hızlı Oda Bul"
  TAction *Kisayollar = nullptr;  // "Kısayollar"
  TAction *Kapat = nullptr;       // "Kapat" (Esc)
  // Record actions (their shortcuts come from the workstation's record shortcuts).
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnKopyala = nullptr, *btnAriza = nullptr, *btnKisayollar = nullptr, *btnKapat = nullptr;
  TPanel *PanelNav = nullptr;
  // Steps through the rooms of ODA_KAYIT by ODABLKODU.
  TDkDBNavigator *DBNavigator1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabKayit = nullptr; // "Kayıt"

  // Quick find.
  TGroupBox *GroupHizliBul = nullptr;
  TEdit *txtOdaNo = nullptr;
  TButton *btnOdaBul = nullptr;

  // The room's columns.
  TGroupBox *GroupOda = nullptr;
  TDBEdit *DBEditODANO = nullptr;
  TDBEdit *DBEditKAT = nullptr;
  TDkDBComboBox *DBComboODA_TIP = nullptr; // items and values: the ODA_TIP names, a blank first
  TButton *btnOdaTipi = nullptr;           // opens the room type card
  TDBEdit *DBEditBUYUKLUK = nullptr;
  TDBEdit *DBEditTELEFON = nullptr;
  TDBCalcEdit *DBCalcFIYAT = nullptr;
  TDkDBComboBox *DBComboTDURUM = nullptr;  // "Temiz" 0, "Kirli" 1
  TDkDBComboBox *DBComboARIZALI = nullptr; // "Yok" 0, "Arızalı" 1
  TDBEdit *DBEditACIKLAMA = nullptr;
  TDBCheckBox *DBCheckBLOKEAKTIF = nullptr; // "Bloke Aktif Olsun"
  TLabel *LabelBlokeNot = nullptr;

  // "Odada bulunan Yataklar": bed n at index n - 1.
  TGroupBox *GroupYatak = nullptr;
  std::array<TDBCheckBox *, YatakSayisi> DBCheckYatak{};  // YTIPn, "n.Yatak"
  std::array<TDkDBComboBox *, YatakSayisi> DBComboYTipi{}; // YCESITn, "Tek" 0, "Çift" 1
  std::array<TLabel *, YatakSayisi> LabelKisilik{};        // "kişilik"

  // "Özellikler": O-flag n at index n - 1, captioned with the settings' OZELLIKn.
  TGroupBox *GroupOzellik = nullptr;
  std::array<TDBCheckBox *, OzellikSayisi> DBCheckBox{};

  // Refills the room-type list (blank first line, then every ODA_TIP name).
  void OdaTipiDoldur();
  // Opens the room whose number is the trimmed text of txtOdaNo (nothing for an empty text;
  // refused while the room is being edited).
  void HizliOdaBul();
  void KopyalaExecute();
  void ArizaExecute();
  // The bed's kind combo and its label follow its check box.
  void YatakDurumu(int AYatak);

  // Rules of Oda_Ds.
  void Oda_DsBeforeInsert(TDataSet *DataSet);
  void Oda_DsAfterInsert(TDataSet *DataSet);
  void Oda_DsBeforeEdit(TDataSet *DataSet);
  void Oda_DsAfterEdit(TDataSet *DataSet);
  void Oda_DsBeforePost(TDataSet *DataSet);
  void Oda_DsAfterPost(TDataSet *DataSet);
  void Oda_DsAfterCancel(TDataSet *DataSet);
  void Oda_DsBeforeDelete(TDataSet *DataSet);
  void Oda_DsAfterDelete(TDataSet *DataSet);
  void Oda_DsBeforeRefresh(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  void OdaGrubu(QWidget *AParent);
  void YatakGrubu(QWidget *AParent);
  void OzellikGrubu(QWidget *AParent);
  bool Duzenleniyor() const;
};

extern TK_OdaF *K_OdaF;

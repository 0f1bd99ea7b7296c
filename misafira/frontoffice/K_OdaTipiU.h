#pragma once
// TK_OdaTipiF: the room types (header "Oda Tip Tanımları", table ODA_TIP): a list of every
// type by name with its description and its code in the online reservation channel. Rooms
// name their type with TANIMI, so a saved type is offered at once by the open room card;
// when the card closes after a change the open forms are told to reload their group lists.
//
// K_OdaTipiF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBNavigator;
class TGroupBox;
class TPanel;
class TStatusBar;

class TK_OdaTipiF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_OdaTipiF(TComponent *AOwner = nullptr);
  ~TK_OdaTipiF() override;
  QString ClassName() const override { return QStringLiteral("TK_OdaTipiF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM ODA_TIP ORDER BY TANIMI", cached updates on Ana_DB.
  TDkAdQuery *OdaTip_Ds = nullptr;
  TDataSource *OdaTip_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  // "Oda Tiplerini Kontrol Et Aktar": offered only while the online channel is set up.
  TAction *OnlineOdaTipAktar = nullptr;
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnOnlineAktar = nullptr, *btnKapat = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr; // TANIMI, ONLINE_ODAKODU
  TGroupBox *GroupOdaTip = nullptr;
  TDBEdit *DBEditTANIMI = nullptr;         // "Oda Tip Tanımı"
  TDBEdit *DBEditACIKLAMA = nullptr;       // "Açıklama"
  TDBEdit *DBEditONLINE_ODAKODU = nullptr; // "Online Oda Kodu"
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TButton *btnKayitSayisi = nullptr; // "?": the number of room types into panel 2
  TStatusBar *StatusBar1 = nullptr;

  // Room types were saved or deleted since the open forms were last told.
  bool GruplarDegisti() const { return FGruplarDegisti; }

  void KayitSayisiGoster();
  // "Oda Tiplerini Kontrol Et Aktar": every room type of the online channel whose code no
  // room type has yet is added (with that code) through the card's dataset and its rules.
  void OdaTipleriniKontrolEtExecute(TObject *Sender);

  // Rules of OdaTip_Ds.
  void OdaTip_DsBeforeInsert(TDataSet *DataSet);
  void OdaTip_DsBeforeEdit(TDataSet *DataSet);
  void OdaTip_DsBeforePost(TDataSet *DataSet);
  void OdaTip_DsAfterPost(TDataSet *DataSet);
  void OdaTip_DsAfterCancel(TDataSet *DataSet);
  void OdaTip_DsBeforeDelete(TDataSet *DataSet);
  void OdaTip_DsAfterDelete(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
  bool FGruplarDegisti = false;
};

extern TK_OdaTipiF *K_OdaTipiF;

#pragma once
// TK_ArizaF: the fault periods of one room (header "Ariza Kayıtları", table ARIZA_KAYIT):
// when a fault began, when it ended (an open fault has no end) and what it was. The room
// card opens it modally for the room it shows; the card works on that room only, shows its
// number in the header and never changes the room's fault flag.
//
// The rights to add, edit and delete are checked while the room card exists, with their
// messages at the room card's navigator. A save is committed after the post.
//
// K_ArizaF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TDataSet;
class TDataSource;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkDBNavigator;
class TDkDBTimeEdit;
class TGroupBox;
class TLabel;
class TPanel;

class TK_ArizaF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_ArizaF(TComponent *AOwner = nullptr);
  ~TK_ArizaF() override;
  QString ClassName() const override { return QStringLiteral("TK_ArizaF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TLabel *LabelOdaNo = nullptr;   // "Oda Numarası :  "
  TDBText *DBTextODANO = nullptr; // the room card's room number
  // The room's fault periods (ODAKODU = P1), cached updates on Ana_DB; ODANO is computed.
  TDkAdQuery *Ariza_Ds = nullptr;
  TDataSource *Ariza_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TDKRXDBGrid *DBGrid1 = nullptr;
  TGroupBox *GroupAriza = nullptr;
  TDBDateEdit *DBDateBAS_TARIH = nullptr;   // "Arıza Başlama"
  TDkDBTimeEdit *DBTimeBAS_SAAT = nullptr;
  TDBDateEdit *DBDateBITIS_TARIH = nullptr; // "Arıza Bitiş"
  TDkDBTimeEdit *DBTimeBITIS_SAAT = nullptr;
  TDBEdit *DBEditACIKLAMA = nullptr;        // "Açıklama"
  TPanel *PanelNav = nullptr;
  // With the change information button "Değişim Bilgileri".
  TDkDBNavigator *DBNavigator1 = nullptr;

  // Rules of Ariza_Ds.
  void Ariza_DsBeforeInsert(TDataSet *DataSet);
  void Ariza_DsAfterInsert(TDataSet *DataSet);
  void Ariza_DsBeforeEdit(TDataSet *DataSet);
  void Ariza_DsBeforePost(TDataSet *DataSet);
  void Ariza_DsAfterPost(TDataSet *DataSet);
  void Ariza_DsAfterCancel(TDataSet *DataSet);
  void Ariza_DsBeforeDelete(TDataSet *DataSet);
  void Ariza_DsAfterDelete(TDataSet *DataSet);
  void Ariza_DsBeforeRefresh(TDataSet *DataSet);
  void Ariza_DsCalcFields(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

extern TK_ArizaF *K_ArizaF;

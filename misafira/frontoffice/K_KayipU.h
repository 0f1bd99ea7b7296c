#pragma once
// TK_KayipF: one lost or found item (header "Kayıp Eşya", table KAYIP_ESYA), opened on the
// key the caller left in SecilenBlKodu (0: no row, ready for a new one). An item handed back
// to its owner is saved as found.
//
// K_KayipF holds the open card (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDKFormHeader;
class TDkAdQuery;
class TDkDBComboBox;
class TDkDBNavigator;
class TGroupBox;
class TPanel;

class TK_KayipF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_KayipF(TComponent *AOwner = nullptr);
  ~TK_KayipF() override;
  QString ClassName() const override { return QStringLiteral("TK_KayipF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM KAYIP_ESYA WHERE BLKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Kayip_Ds = nullptr;
  TDataSource *Kayip_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnKapat = nullptr;
  TGroupBox *GroupKayit = nullptr;
  TDBEdit *DBEditTARIHI = nullptr;                 // "Bildirim Tarihi"
  TDkDBComboBox *DBComboKAYIP_BULUNAN = nullptr;   // "İşlem Tipi": 0 "Kayıp Bildirimi", 1 "Bulundu"
  TDBEdit *DBEditESYA = nullptr, *DBEditACIKLAMA = nullptr, *DBEditBILDIREN = nullptr, *DBEditMEKAN = nullptr;
  TDBCheckBox *DBCheckTESLIMEDILDI = nullptr;      // "Sahibine Teslim Edildi"
  TDBEdit *DBEditTESLIMALAN = nullptr, *DBEditTESLIMTARIHI = nullptr;
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;

  // Opens the row AKod (0: none).
  void KayitAc(long double AKod);

  void Kayip_DsBeforeInsert(TDataSet *DataSet);
  void Kayip_DsAfterInsert(TDataSet *DataSet);
  void Kayip_DsBeforeEdit(TDataSet *DataSet);
  void Kayip_DsBeforePost(TDataSet *DataSet);
  void Kayip_DsAfterPost(TDataSet *DataSet);
  void Kayip_DsAfterCancel(TDataSet *DataSet);
  void Kayip_DsBeforeDelete(TDataSet *DataSet);
  void Kayip_DsAfterDelete(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

extern TK_KayipF *K_KayipF;

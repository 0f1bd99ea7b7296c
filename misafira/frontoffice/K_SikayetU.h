#pragma once
// TK_SikayetF: one complaint or fault (header "Şikayet ve Arıza Kaydı", table SIKAYET),
// opened on the key the caller left in SecilenBlKodu (0: no row, ready for a new one). Its
// special codes offer the values already used in their column.
//
// K_SikayetF holds the open card (nullptr once it is closed).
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
class TDkDBBtnEdit;
class TDkDBComboBox;
class TDkDBNavigator;
class TGroupBox;
class TPanel;

class TK_SikayetF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_SikayetF(TComponent *AOwner = nullptr);
  ~TK_SikayetF() override;
  QString ClassName() const override { return QStringLiteral("TK_SikayetF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM SIKAYET WHERE BLKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Sikayet_Ds = nullptr;
  TDataSource *Sikayet_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnKapat = nullptr;
  TGroupBox *GroupKayit = nullptr;
  TDBEdit *DBEditTARIH = nullptr, *DBEditSAAT = nullptr; // "Bildirim Tarihi", "Bildirim Saati"
  TDBEdit *DBEditKONU = nullptr, *DBEditACIKLAMA = nullptr, *DBEditODAADI = nullptr, *DBEditBILDIREN = nullptr;
  TDkDBComboBox *DBComboONCELIK = nullptr; // "1.Öncelik" to "5.Öncelik" (0 to 4)
  TDkDBComboBox *DBComboDURUMU = nullptr;  // the seven states (0 to 6)
  TDBEdit *DBEditCOZUMTARIHI = nullptr, *DBEditCOZUMSAATI = nullptr, *DBEditCOZUMLEYEN = nullptr,
          *DBEditONAYLAYAN = nullptr;
  TDkDBBtnEdit *DBEditOZELKODU[3] = {nullptr, nullptr, nullptr}; // "Özel Kodu 1" to "Özel Kodu 3"

  // The state names of DURUMU 0 to 6.
  static QStringList Durumlar();
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;

  // Opens the row AKod (0: none).
  void KayitAc(long double AKod);

  void Sikayet_DsBeforeInsert(TDataSet *DataSet);
  void Sikayet_DsAfterInsert(TDataSet *DataSet);
  void Sikayet_DsBeforeEdit(TDataSet *DataSet);
  void Sikayet_DsBeforePost(TDataSet *DataSet);
  void Sikayet_DsAfterPost(TDataSet *DataSet);
  void Sikayet_DsAfterCancel(TDataSet *DataSet);
  void Sikayet_DsBeforeDelete(TDataSet *DataSet);
  void Sikayet_DsAfterDelete(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

extern TK_SikayetF *K_SikayetF;

#pragma once
// TK_AcentaF: one agency (tourism company, header "Turizm Şirketi Kayıt", table ACENTA). It
// opens on the key the caller left in SecilenBlKodu (0: no row, ready for a new one); "Bul"
// picks another agency through the agency search dialog.
//
// K_AcentaF holds the open card (nullptr once it is closed).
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

class TK_AcentaF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_AcentaF(TComponent *AOwner = nullptr);
  ~TK_AcentaF() override;
  QString ClassName() const override { return QStringLiteral("TK_AcentaF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM ACENTA WHERE BLACKODU=:P1", cached updates on Ana_DB.
  TDkAdQuery *Acenta_DS = nullptr;
  TDataSource *Acenta_S = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TAction *Bul = nullptr;   // "Bul" (F3): the agency search dialog
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;

  TPanel *PanelButon = nullptr;
  TButton *btnBul = nullptr, *btnKapat = nullptr;
  TGroupBox *GroupAcenta = nullptr;
  TDBEdit *DBEditKISA_ADI = nullptr, *DBEditADI = nullptr, *DBEditSOYADI = nullptr, *DBEditTICARI_UNVANI = nullptr,
          *DBEditVERGI_DAIRESI = nullptr, *DBEditVERGI_NO = nullptr, *DBEditTEL1 = nullptr, *DBEditTEL2 = nullptr,
          *DBEditCEP_TEL = nullptr, *DBEditFAKS = nullptr, *DBEditE_MAIL = nullptr, *DBEditADRESI_1 = nullptr,
          *DBEditNOT_1 = nullptr, *DBEditNOT_2 = nullptr, *DBEditNOT_3 = nullptr;
  TDkDBComboBox *DBComboILI_1 = nullptr, *DBComboILCESI_1 = nullptr;
  TDBCheckBox *DBCheckACENTAAKTIF = nullptr; // "Şirket Aktif"
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;

  // Opens the agency AKod (0: none).
  void AcentaAc(long double AKod);
  void BulExecute();

  void Acenta_DSBeforeInsert(TDataSet *DataSet);
  void Acenta_DSAfterInsert(TDataSet *DataSet);
  void Acenta_DSBeforeEdit(TDataSet *DataSet);
  void Acenta_DSAfterEdit(TDataSet *DataSet);
  void Acenta_DSBeforePost(TDataSet *DataSet);
  void Acenta_DSAfterPost(TDataSet *DataSet);
  void Acenta_DSAfterCancel(TDataSet *DataSet);
  void Acenta_DSBeforeDelete(TDataSet *DataSet);
  void Acenta_DSAfterDelete(TDataSet *DataSet);

  void FormCreate(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

extern TK_AcentaF *K_AcentaF;

#pragma once
// TK_PersonelGrupF: the staff departments ("Personel Departman Tanımları", table
// PERSONEL_DEPARTMAN): name and description. Staff rows name their department as free text,
// so deleting a department changes no staff row; the open staff card reloads its list of
// names when this form closes.
//
// K_PersonelGrupF holds the open form (nullptr once it is closed).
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

class TK_PersonelGrupF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_PersonelGrupF(TComponent *AOwner = nullptr);
  ~TK_PersonelGrupF() override;
  QString ClassName() const override { return QStringLiteral("TK_PersonelGrupF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  // "SELECT * FROM PERSONEL_DEPARTMAN ORDER BY DEPARTMAN", cached updates on Ana_DB.
  TDkAdQuery *Departman_Ds = nullptr;
  TDataSource *Departman_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TAction *DsPrior = nullptr, *DsNext = nullptr, *DsInsert = nullptr, *DsDelete = nullptr, *DsPost = nullptr,
          *DsCancel = nullptr, *DsRefresh = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr; // "Departman Adı"
  TGroupBox *GroupDepartman = nullptr;
  TDBEdit *DBEditDEPARTMAN = nullptr; // "Departman Adı"
  TDBEdit *DBEditACIKLAMA = nullptr;  // "Açıklama"
  TPanel *PanelNav = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TButton *btnKayitSayisi = nullptr; // "?"
  TButton *btnKapat = nullptr;
  TStatusBar *StatusBar1 = nullptr;

  void KayitSayisiGoster();
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action);

private:
  void Olustur();
};

extern TK_PersonelGrupF *K_PersonelGrupF;

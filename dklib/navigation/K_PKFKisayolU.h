#pragma once
// TK_PKFKisayolF: the shortcut settings form of the shortcut service, with two pages: the
// record-navigation shortcuts (seven lists, "Database.ini") and the main-menu shortcuts (a
// list of the reachable menu commands, "MainMenu.ini"). Closing writes both files and
// applies them to the main menu and to the record navigators.
#include "platform/ui/Forms.h"

#include <memory>

class TAction;
class TActionList;
class TADMemTable;
class TButton;
class TComboBox;
class TDataSource;
class TDBGrid;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TPageControl;
class TStringList;
class TTabSheet;
class TTimer;
class TTreeView;
class TsComboEdit;

class TK_PKFKisayolF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFKisayolF(TComponent *AOwner = nullptr);
  ~TK_PKFKisayolF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFKisayolF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TTreeView *TreeView1 = nullptr;
  TPageControl *Notebook1 = nullptr;
  TTabSheet *PageVeritabani = nullptr;
  TTabSheet *PageAnaMenu = nullptr;
  // PRIOR, NEXT, INSERT, DELETE, CANCEL, POST, REFRESH.
  TComboBox *ComboVRKisayol[7] = {};
  TButton *DkWinButton1 = nullptr;
  TsComboEdit *EditArama = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TButton *DkWinButton2 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  // The navigation actions that carry the new shortcuts to the core component.
  TActionList *ActionDS = nullptr;
  TTimer *TimerArama = nullptr;
  TADMemTable *AnaMenu_T = nullptr;
  TDataSource *DataSource1 = nullptr;

  TDkProjeKisayolForm *DkPKF1 = nullptr;
  bool MemTableInsert = false;

  void VeritabaniKisayolYukle();
  void VeritabaniDefaultYukle();
  void VeritabaniKisayolKaydet();
  void AnamenuKisayolYukle();
  void AnaMenuKisayolKaydet();

private:
  void FormShow();
  void FormClose();
  std::unique_ptr<TStringList> FList;
};

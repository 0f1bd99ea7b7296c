#pragma once
// TK_AKFKisayolFormF: the per-form shortcut editor of the shortcut service. It lists the
// visible, named actions of a form's action list by their hints with their shortcuts
// (those of the form's section of "ShortCuts.ini" first); the user picks a new shortcut
// from the drop-down list of the KISAYOL column (typed keys change nothing). Closing
// writes the section and applies it to the action list at once. "Varsayılanı Yükle" erases
// the form's section (the built-in shortcuts come back when the form is opened again).
#include "platform/ui/Forms.h"

#include <memory>

class TActionList;
class TADMemTable;
class TButton;
class TDataSource;
class TDBGrid;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TMemIniFile;
class TAction;
class TTimer;
class TsComboEdit;

class TK_AKFKisayolFormF : public TForm {
  Q_OBJECT
public:
  explicit TK_AKFKisayolFormF(TComponent *AOwner = nullptr);
  ~TK_AKFKisayolFormF() override;
  QString ClassName() const override { return QStringLiteral("TK_AKFKisayolFormF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TsComboEdit *EditArama = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TButton *DkWinButton2 = nullptr;
  TTimer *TimerArama = nullptr;
  TADMemTable *Kisayol_T = nullptr;
  TDataSource *DataSource1 = nullptr;

  TDkProjeKisayolForm *DkPKF1 = nullptr;
  // The action list being edited.
  TActionList *ActionList = nullptr;
  // The open "ShortCuts.ini".
  std::unique_ptr<TMemIniFile> KisayolIni;
  bool MemTableInsert = false;

  // Fills the table from the action list and the file.
  void FormKisayolYukle();
  // Writes the table into the form's section.
  void FormKisayolKaydet();

private:
  void FormShow();
  void FormClose();
  void VarsayilaniYukle();
  QString Section() const;
};

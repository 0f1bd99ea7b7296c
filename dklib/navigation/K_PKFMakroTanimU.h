#pragma once
// TK_PKFMakroTanimF: the macro definition form ("Makro Tanımları") of the shortcut service.
// MakroYukle fills the service's macro table with one row per reachable main-menu command:
// its macro (stored in "MainMenu_Macro.ini", else the initials of the caption's words) and
// its button caption (stored in "MainMenu_SpdBtnCaption.ini", else the item's hint, ten
// characters at most). The user changes the macros (typed upper-case) and the button
// captions of these rows; closing the form writes both files (MakroKaydet).
#include "platform/ui/Forms.h"

#include <memory>

class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDBGrid;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TEdit;
class TStringList;

class TK_PKFMakroTanimF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFMakroTanimF(TComponent *AOwner = nullptr);
  ~TK_PKFMakroTanimF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFMakroTanimF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TEdit *EditArama = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TButton *DkWinButton2 = nullptr;
  TDataSource *DataSource1 = nullptr;

  TDkProjeKisayolForm *DkPKF1 = nullptr;
  bool MemTableInsert = false;

  // The macro table from the main menu and the two files.
  void MakroYukle();
  // The two files from the macro table.
  void MakroKaydet();
  // The macro of a caption: the first letter of each word, upper-cased ("/", "-", "(" and
  // ")" separate words too).
  static QString MakroAdiOlustur(const QString &ACaption);

private:
  void FormShow();
  void FormClose();
  void Bagla(bool ABagla);
  std::unique_ptr<TStringList> FList;
};

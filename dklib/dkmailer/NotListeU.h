#pragma once
// TNotListeF: the list of all desktop notes ("Not Listesi"): one row per note file of the
// notes folder with "Görünsün", "Alarm", "Tarih", "Saat" and "Not", ordered by date and
// time. A double click on the "Görünsün" cell shows or hides the note (its window and its
// file), on the "Alarm" cell it arms or disarms the alarm in the file (the open window
// keeps its bell until the notes are loaded again). Esc and "Kapat" close it.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDBGrid;
class TDKFormHeader;
class TDataSource;
class TDkGenelCmp;
class TDkMemoryData;
class TDkNot;
class TLabel;

class TNotListeF : public TForm {
  Q_OBJECT
public:
  explicit TNotListeF(TComponent *AOwner = nullptr);
  ~TNotListeF() override;
  QString ClassName() const override { return QStringLiteral("TNotListeF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TDkMemoryData *Not_T = nullptr;
  TDataSource *DataSource1 = nullptr;
  TLabel *LabelBilgi = nullptr;
  TButton *BtnKapat = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;

  TDkGenelCmp *DkGenel = nullptr;
  TDkNot *NotComp = nullptr;

  // Fills the table from the note files.
  void ListeDoldur();
  // The double click on the selected cell.
  void GridDblClick();
};

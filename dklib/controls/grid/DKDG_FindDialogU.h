#pragma once
// TDKDG_FindDialogF ("Metin Ara"): looks for a word in the text columns of a data grid's
// rows and leaves the grid on the cell found. One instance serves the program
// (DKDG_FindDialogF(), made on first use, owned by the application); it stays on top and
// open while the user works, and closes when the grid it shows is destroyed.
//
// - "Sonrakini Bul" (F3) searches forwards from the column after the selected one (the
//   first search of a word starts at the first record, in the selected column), then
//   record by record to the end; "Öncekini Bul" (F2) backwards from the column before the
//   selected one to the first record. Both are enabled only while the word is not blank;
//   Enter in the word runs "Sonrakini Bul".
// - Only string fields of visible columns are compared, both sides upper-cased the
//   Turkish way ("ist" finds "İSTANBUL"); numbers and dates never match.
// - While a search runs the dataset's controls are off, its AfterScroll handler is taken
//   off (and called once after a hit), the message queue runs after every record and
//   "Kapat" reads "Dur" and stops the search. A miss returns to the record the search
//   started from and says "Aranan kelime bulunamadı." in a balloon on the dialog.
// - Shortly after a search (10 ms after a hit, 2 s after a miss) the main form takes the
//   focus and the grid's form comes forward, so that the user sees the cell found.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDKRXDBGrid;
class TDkGenelCmp;
class TEdit;
class TLabel;
class TTimer;

class TDKDG_FindDialogF : public TForm {
  Q_OBJECT
public:
  explicit TDKDG_FindDialogF(TComponent *AOwner = nullptr);
  ~TDKDG_FindDialogF() override;
  QString ClassName() const override { return QStringLiteral("TDKDG_FindDialogF"); }

  TDKRXDBGrid *Grid() const;
  void SetGrid(TDKRXDBGrid *AValue);

  TLabel *Label1;
  TEdit *Edit1;
  TActionList *ActionList1;
  TAction *ActOnceki;  // "Öncekini Bul", F2
  TAction *ActSonraki; // "Sonrakini Bul", F3
  TAction *ActKapat;   // "Kapat" (Esc); "Dur" while a search runs
  TButton *BtnOnceki;
  TButton *BtnSonraki;
  TButton *BtnKapat;
  TTimer *Timer1;

  // The search of both actions (false: backwards). Nothing happens while one runs.
  void Search(bool AForward);
  bool Searching() const { return FSearching; }
  bool FirstSearch() const { return FFirstSearch; }
  // The grid column of the last hit (-1 none).
  int LastFoundColumn() const { return FLastFound; }

protected:
  void DoShow() override;
  void DoClose(TCloseAction &Action) override;
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  TDkGenelCmp *Genel() const;
  QString Tr(const QString &AText) const;
  void EditChange();
  void KapatExecute();
  void TimerTick();
  // Tests one column of the current record.
  bool Matches(int ACol, const QString &AWord) const;

  bool FFirstSearch = true;
  bool FSearching = false;
  bool FStop = false;
  int FLastFound = -1;
  TComponentRef<TDKRXDBGrid> FGrid{this, [this] {
    FStop = true;
    if (isVisible())
      Close();
  }};
};

// The program-wide find dialog (nullptr before the first use or after it was freed).
TDKDG_FindDialogF *DKDG_FindDialogF();

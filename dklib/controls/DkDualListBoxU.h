#pragma once
// TDkDualListBoxF: the form of the two-list dialog (TDkDualListDialog). The left list holds
// the items still available, the right one the items chosen; both keep themselves sorted
// and take several selected items. ">" and "<" move the selected items across, ">>" and
// "<<" all of them; dragging from one list onto the other and Space in a list move too.
// After a move the source list keeps a selection near where it was, and each button is
// enabled only when it has something to move.
#include "platform/ui/Forms.h"

class TButton;
class TDKFormHeader;
class TDkDualListDialog;
class TLabel;
class TListBox;

class TDkDualListBoxF : public TForm {
  Q_OBJECT
public:
  explicit TDkDualListBoxF(TComponent *AOwner = nullptr);
  ~TDkDualListBoxF() override;
  QString ClassName() const override { return QStringLiteral("TDkDualListBoxF"); }

  TDKFormHeader *DKFormHeader1;
  TLabel *Label1;
  TLabel *Label2;
  TListBox *ListBox1; // available
  TListBox *ListBox2; // chosen
  TButton *IncBtn;
  TButton *IncAllBtn;
  TButton *ExclBtn;
  TButton *ExclAllBtn;
  TButton *OkBtn;
  TButton *CancelBtn;

  // The dialog that shows the form (its texts, lists and general component).
  TDkDualListDialog *DkDualListDialog = nullptr;

  // Moves the selected items of ASource into ATarget.
  void MoveSelected(TListBox *ASource, TListBox *ATarget);
  // Enables each move button when it has something to move.
  void SetButtons();
  // Dragging between the lists: a list takes only what comes from the other one, and a
  // drop moves the source's selected items.
  bool ListDragOver(TListBox *ATarget, QObject *ASource) const;
  void ListDragDrop(TListBox *ATarget, QObject *ASource);
  // Adds a line at its place in the list's order.
  static void AddSorted(TListBox *AList, const QString &AItem);
  // Moves the selected items of ASource, in list order, to their sorted places in ATarget
  // (ASorted) or to its end; ASource then selects the item where the first moved one was
  // (its last item when that is beyond the end), ATarget nothing.
  static void MoveSelectedItems(TListBox *ASource, TListBox *ATarget, bool ASorted);

protected:
  void DoShow() override;
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  TListBox *ListOfViewport(QObject *AObject) const;
  void IncBtnClick();
  void IncAllBtnClick();
  void ExclBtnClick();
  void ExclAllBtnClick();
};

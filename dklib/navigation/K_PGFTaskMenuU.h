#pragma once
// TK_PGFTaskMenuF: the window manager's list of the main form's open MDI children (those
// with a form header "DKFormHeader1"), one row per child with the header's title and image.
// It opens with the second row chosen (the window active before the current one). Alt+A
// moves to the next row and Alt+Z to the previous one, both wrapping around; releasing
// Alt, Enter or a double click closes it with the chosen row; Esc closes it with nothing
// chosen. Tag carries the result: -1 nothing chosen, else the chosen row.
#include "platform/ui/Forms.h"

#include <QList>
#include <QPointer>

class TAction;
class TActionList;
class TDkProjeGenelForm;
class TListBox;

class TK_PGFTaskMenuF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFTaskMenuF(TComponent *AOwner = nullptr);
  ~TK_PGFTaskMenuF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFTaskMenuF"); }

  TListBox *ListViewTask = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Next = nullptr;
  TAction *Prior = nullptr;
  // The service that opened the form (its core component and image list).
  TDkProjeGenelForm *DkPGF = nullptr;

  // The MDI child of a row (nullptr for a row out of range or a child that is gone).
  TForm *RowForm(int ARow) const;

private:
  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);
  void FormKeyUp(TObject *Sender, WORD &Key, TShiftState Shift);
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void Step(int ADelta);
  QList<QPointer<TForm>> FForms;
  bool FCancelled = false;
};

#pragma once
// TDkNot2F: the editor of a desktop note ("Not Kayıt"): the date, the hour ("08" to "23",
// then "00" to "07") and the minute ("00" to "55" in steps of 5), the switches "Alarm" and
// "Görünsün" and the text. "Kaydet" (F2) writes the note's file (a new file for a new note,
// the edited note's own file otherwise; the file's other lines and, for an edited note,
// its position stay) and, for a new note, opens its window at the top-left corner; the
// editor then closes with OK. "Vazgeç" (Esc) closes it without saving.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TComboBox;
class TDKFormHeader;
class TDateEdit;
class TDkGenelCmp;
class TDkNot;
class TLabel;
class TMemo;
class TStringList;

class TDkNot2F : public TForm {
  Q_OBJECT
public:
  explicit TDkNot2F(TComponent *AOwner = nullptr);
  ~TDkNot2F() override;
  QString ClassName() const override { return QStringLiteral("TDkNot2F"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDateEdit *DateTimePicker1 = nullptr;
  TComboBox *ComboBox1 = nullptr; // hour
  TComboBox *ComboBox2 = nullptr; // minute
  TCheckBox *CheckALARM = nullptr;
  TCheckBox *CheckGOSTER = nullptr;
  TMemo *Memo1 = nullptr;
  TButton *BtnKaydet = nullptr;
  TButton *BtnVazgec = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kaydet = nullptr;
  TAction *Kapat = nullptr;

  TDkGenelCmp *DkGenel = nullptr;
  TDkNot *NotComp = nullptr;
  // The file name of the note edited (empty for a new note).
  QString DsyAdi;
  // An existing note is edited.
  bool Duzenleme = false;

  // Fills the controls from a note file's values (hour and minute only by an exact match
  // of their lists' texts).
  void DegerleriDoldur(const TStringList &AValues);
  // "Kaydet".
  void KaydetExecute();
};

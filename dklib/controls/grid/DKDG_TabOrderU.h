#pragma once
// TDKDG_TabOrderF ("Tab Sıralaması"): the user's own order in which Enter moves through a
// data grid's columns. TDKRXDBGrid::ExecuteTabOrderDialog shows it modally (never for a
// read-only grid) and on OK keeps "1" or "0" (the check box) and the ordered field names
// in the grid's tab-order file, which it reads back.
//
// - "Geçerli Alanlar" offers the fields of the visible columns that are not ordered yet;
//   "Sıralanmış alanlar" holds the order. ">" and "<" move the selected fields to the end
//   of the other list, ">>" and "<<" all of them; afterwards the source list keeps a
//   selection where the first moved field was. The arrows move the selected ordered field
//   one place up or down.
// - Everything below "Tab Sıralamasını Özelleştir" is enabled only while it is checked; the
//   lists keep their fields while it is off.
#include "platform/ui/Forms.h"

class TActionList;
class TAction;
class TButton;
class TCheckBox;
class TDKRXDBGrid;
class TGroupBox;
class TLabel;
class TListBox;

class TDKDG_TabOrderF : public TForm {
  Q_OBJECT
public:
  explicit TDKDG_TabOrderF(TComponent *AOwner = nullptr);
  ~TDKDG_TabOrderF() override;
  QString ClassName() const override { return QStringLiteral("TDKDG_TabOrderF"); }

  TDKRXDBGrid *Grid() const;
  void SetGrid(TDKRXDBGrid *AValue);

  TLabel *LblNot;
  TCheckBox *ChkOzellestir;
  TGroupBox *GroupBox1;
  TLabel *LblGecerli;
  TLabel *LblSirali;
  TListBox *LstGecerli; // available fields
  TListBox *LstSirali;  // ordered fields
  TButton *BtnEkle;     // ">"
  TButton *BtnHepsiniEkle;
  TButton *BtnCikar;    // "<"
  TButton *BtnHepsiniCikar;
  TButton *BtnYukari;
  TButton *BtnAsagi;
  TButton *BtnTamam;
  TButton *BtnIptal;
  TActionList *ActionList1;
  TAction *ActKapat; // Esc

  // Moves the selected items of ASource to the end of ATarget.
  void MoveSelected(TListBox *ASource, TListBox *ATarget);
  // Moves the selected ordered field one place (-1 up, +1 down).
  void MoveOrdered(int ADelta);
  void UpdateButtons();

protected:
  void DoShow() override;

private:
  TComponentRef<TDKRXDBGrid> FGrid{this};
};

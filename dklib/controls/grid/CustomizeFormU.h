#pragma once
// TCustomizeForm ("Tablo Özelleştirme"): rearranges one data grid's columns. It works on a
// copy of the grid's columns, held by a hidden working grid, and gives them back only on
// OK; TDKRXDBGrid::Customize shows it modally.
//
// - CheckListBox1: one line per column, "<title>-<field name>", checked while the column is
//   visible; "Yukarı"/"Aşağı" and dragging a line move the line with its column, "Font"
//   and "Renk" change the selected column's font and colour (the four are enabled only
//   while a line is selected); "Hepsini Kaldır"/"Hepsini İşaretle" checks or unchecks all.
// - The two number edits hold the grid's fixed column count and row height.
// - OK with no line checked shows "En az bir tane alan seçmelisiniz" and stays open;
//   otherwise the grid takes the columns (order, visibility, widths, colours, fonts), the
//   fixed column count when it changed, and the row height when it changed (automatic row
//   sizing then off). "Vazgeç" leaves the grid as it was.
// - While a dragged line is held above or below the list, the list scrolls one line every
//   50 ms.
#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"

class QColorDialog;
class QFontDialog;
class TButton;
class TCalcEdit;
class TCheckBox;
class TCheckListBox;
class TDKRXDBGrid;
class TDkGenelCmp;
class TLabel;
class TStatusBar;
class TTimer;

class TCustomizeForm : public TForm {
  Q_OBJECT
public:
  explicit TCustomizeForm(TComponent *AOwner = nullptr);
  ~TCustomizeForm() override;
  QString ClassName() const override { return QStringLiteral("TCustomizeForm"); }

  // The grid being customised and its general component (set before showing).
  TDKRXDBGrid *Grid() const;
  void SetGrid(TDKRXDBGrid *AValue);
  TDkGenelCmp *DkGenel() const;
  void SetDkGenel(TDkGenelCmp *AValue);

  TCheckListBox *CheckListBox1;
  TButton *BtnTamam;
  TButton *BtnVazgec;
  TButton *BtnYukari;
  TButton *BtnAsagi;
  TButton *BtnFont;
  TButton *BtnRenk;
  TCheckBox *CheckBox1;
  TLabel *LblSabitSutun;
  TCalcEdit *EdtSabitSutun;
  TLabel *LblSatirYuksekligi;
  TCalcEdit *EdtSatirYuksekligi;
  TStatusBar *StatusBar1;
  // Holds the working copy of the columns.
  TDKRXDBGrid *RxDBGrid1;
  TTimer *Timer1;
  // Made when first used; tests reach them while they are open.
  QFontDialog *FontDialog1 = nullptr;
  QColorDialog *ColorDialog1 = nullptr;

  // The field names in line order.
  const TStringList &FieldNames() const { return FFieldNames; }

  // Moves the line, its field name and its working column from AFrom to ATo and selects
  // it there.
  void MoveLine(int AFrom, int ATo);
  // The four line buttons follow the selection.
  void UpdateButtons();

protected:
  void DoShow() override;
  void Activate() override;
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  QString Tr(const QString &AText) const;
  void YukariClick();
  void AsagiClick();
  void FontClick();
  void RenkClick();
  void HepsiClick();
  void TamamClick();
  void ScrollTimer();

  TStringList FFieldNames;
  // The line pressed for dragging (-1 none), whether a drag runs, the last mouse point.
  int FDragIndex = -1;
  bool FDragging = false;
  QPoint FDragStart, FDragPoint;
  TComponentRef<TDKRXDBGrid> FGrid{this};
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};

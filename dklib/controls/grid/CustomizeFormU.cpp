/*
 * Lets the user reorder, hide and restyle the columns of a grid on a working copy, so that
 * cancelling leaves the grid as it was. Showing the dialog copies the columns into a hidden grid
 * and fills the check list and the list of field names in the same order. From then on one row
 * number addresses all three, and each move has to change them together. OK writes the checks into
 * the copy and hands it to the real grid. The grid has to be set before the dialog is shown;
 * TDKRXDBGrid::Customize does this and saves the result afterwards.
 */
#include "dklib/controls/grid/CustomizeFormU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/DkListScroll.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QMouseEvent>

#include <memory>

namespace {

TButton *NewButton(TCustomizeForm *AForm, const char *AName, const QString &ACaption, int ATop) {
  auto *B = NewControl<TButton>(AForm, AForm, AName, 262, ATop, 90, 25);
  B->SetCaption(ACaption);
  return B;
}

// A field for whole numbers without a drop-down button. Zero is shown as 0 instead of an empty
// field, because no fixed columns is a valid setting.
TCalcEdit *NewNumberEdit(TCustomizeForm *AForm, const char *AName, int ATop) {
  auto *E = NewControl<TCalcEdit>(AForm, AForm, AName, 262, ATop, 90, 21);
  E->SetDisplayFormat(QStringLiteral("0"));
  E->SetDecimalPlaces(0);
  E->SetZeroEmpty(false);
  E->SetButtonWidth(0);
  return E;
}

TLabel *NewLabel(TCustomizeForm *AForm, const char *AName, const QString &ACaption, int ATop) {
  auto *L = NewControl<TLabel>(AForm, AForm, AName, 262, ATop, 110, 16);
  L->SetCaption(ACaption);
  return L;
}

} // namespace

// Only builds the controls. The grid is not known yet at this point, so everything that depends on
// it waits for DoShow.
TCustomizeForm::TCustomizeForm(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("CustomizeForm"));
  SetCaption(QStringLiteral("Tablo Özelleştirme"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetPosition(poMainFormCenter);
  QFont F(QStringLiteral("Tahoma"));
  // The size is given in pixels like the fixed positions of the controls, so the captions keep
  // their proportion to them.
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(372);
  SetClientHeight(404);

  // The hidden working grid comes first, so that it lies behind everything.
  RxDBGrid1 = NewControl<TDKRXDBGrid>(this, this, "RxDBGrid1", 8, 8, 240, 1);
  RxDBGrid1->SetDefaultPopupMenu(false);

  CheckListBox1 = NewControl<TCheckListBox>(this, this, "CheckListBox1", 8, 8, 246, 362);
  // Qt delivers the mouse events of an item view to its viewport; a filter on the list itself
  // would not see them.
  CheckListBox1->viewport()->installEventFilter(this);
  // Both signals are needed: the buttons depend on the current row and on whether it is selected,
  // and either can change without the other.
  connect(CheckListBox1, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

  BtnTamam = NewButton(this, "BtnTamam", QStringLiteral("Tamam"), 8);
  BtnTamam->SetDefault(true);
  // OK closes the dialog itself once the columns are accepted (TamamClick): a modal
  // result set before the check would close it behind the refusal's message.
  BtnTamam->OnClick = [this](TObject *) { TamamClick(); };
  BtnVazgec = NewButton(this, "BtnVazgec", QStringLiteral("Vazgeç"), 38);
  BtnVazgec->SetCancel(true);
  BtnVazgec->SetModalResult(mrCancel);
  BtnYukari = NewButton(this, "BtnYukari", QStringLiteral("Yukarı"), 84);
  BtnYukari->OnClick = [this](TObject *) { YukariClick(); };
  BtnAsagi = NewButton(this, "BtnAsagi", QStringLiteral("Aşağı"), 114);
  BtnAsagi->OnClick = [this](TObject *) { AsagiClick(); };
  BtnFont = NewButton(this, "BtnFont", QStringLiteral("Font"), 160);
  BtnFont->OnClick = [this](TObject *) { FontClick(); };
  BtnRenk = NewButton(this, "BtnRenk", QStringLiteral("Renk"), 190);
  BtnRenk->OnClick = [this](TObject *) { RenkClick(); };

  CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 262, 230, 110, 17);
  CheckBox1->SetCaption(QStringLiteral("Hepsini Kaldır"));
  CheckBox1->SetChecked(true);
  // The signal is clicked, not toggled, so only the user's click changes the whole list;
  // SetChecked from code does not.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { HepsiClick(); });

  LblSabitSutun = NewLabel(this, "LblSabitSutun", QStringLiteral("Sabit Sütun Sayısı"), 262);
  EdtSabitSutun = NewNumberEdit(this, "EdtSabitSutun", 280);
  LblSatirYuksekligi = NewLabel(this, "LblSatirYuksekligi", QStringLiteral("Satır Yüksekliği"), 310);
  EdtSatirYuksekligi = NewNumberEdit(this, "EdtSatirYuksekligi", 328);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral("Toplam Sütun Sayısı : "), 130);
  StatusBar1->AddPanel(QString(), 50);

  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  // The timer stays off until a drag starts it. At 50 ms the list scrolls at most 20 steps a
  // second.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(50);
  Timer1->SetOnTimer([this](TObject *) { ScrollTimer(); });

  // The list is still empty, so this disables the four buttons that need a line.
  UpdateButtons();
}

TCustomizeForm::~TCustomizeForm() = default;

TDKRXDBGrid *TCustomizeForm::Grid() const { return FGrid; }
void TCustomizeForm::SetGrid(TDKRXDBGrid *AValue) { FGrid = AValue; }
TDkGenelCmp *TCustomizeForm::DkGenel() const { return FDkGenel; }
void TCustomizeForm::SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

// Without the translating component the text comes back unchanged, so the dialog also works
// without one.
QString TCustomizeForm::Tr(const QString &AText) const {
  return FDkGenel ? FDkGenel->_(AText) : AText;
}

void TCustomizeForm::DoShow() {
  // 1. The names list starts anew; the form is translated.
  FFieldNames.Clear();
  if (FDkGenel)
    FDkGenel->ControlDilYukle(this);
  SetCaption(Tr(Caption()));
  CheckListBox1->clear();
  if (TDKRXDBGrid *G = FGrid) {
    // 2. The working copy of the columns, with their fonts and widths, over the same data.
    RxDBGrid1->Columns().Assign(G->Columns());
    // Right after the Assign both grids have the same columns in the same order, so one index
    // serves both.
    for (int I = 0; I < G->Columns().Count(); ++I) {
      TColumn *Source = G->Columns().Items(I);
      TColumn *Copy = RxDBGrid1->Columns().Items(I);
      Copy->SetFont(Source->Font());
      Copy->Title().SetFont(Source->Title().Font());
      Copy->SetWidth(Source->Width());
    }
    RxDBGrid1->SetDataSource(G->DataSource());
    // 3. One line per working column, checked while it is visible.
    int Selected = -1;
    // The line of the grid's current field is selected at the start. When there is no such field,
    // or no column shows it, the first line is taken.
    TField *SelField = G->SelectedField();
    for (int I = 0; I < RxDBGrid1->Columns().Count(); ++I) {
      TColumn *C = RxDBGrid1->Columns().Items(I);
      CheckListBox1->addItem(C->Title().Caption() + QLatin1Char('-') + C->FieldName());
      CheckListBox1->SetChecked(I, C->Visible());
      // The name is kept in a list of its own because the line text cannot be split reliably: a
      // caption may contain a dash itself.
      FFieldNames.Add(C->FieldName());
      if (SelField && G->Columns().Items(I)->Field() == SelField)
        Selected = I;
    }
    if (Selected < 0 || Selected >= CheckListBox1->count())
      Selected = 0;
    if (CheckListBox1->count() > 0) {
      CheckListBox1->SetItemIndex(Selected);
      CheckListBox1->SetSelected(Selected, true);
    }
    // 4. The column count and the grid's fixed columns and row height.
    StatusBar1->Panels(1)->SetText(IntToStr(G->Columns().Count()));
    EdtSabitSutun->SetValue(G->FixedCols());
    EdtSatirYuksekligi->SetValue(G->RowsHeight());
  }
  UpdateButtons();
  TForm::DoShow();
}

void TCustomizeForm::Activate() {
  // The working grid only holds the columns: out of sight behind the list.
  RxDBGrid1->SetHeight(1);
  RxDBGrid1->lower();
  TForm::Activate();
}

void TCustomizeForm::UpdateButtons() {
  // A current row is not enough, it must be selected too. An empty list has index -1 and is turned
  // away before Selected is asked.
  const bool Line = CheckListBox1->ItemIndex() >= 0 && CheckListBox1->Selected(CheckListBox1->ItemIndex());
  for (TButton *B : {BtnYukari, BtnAsagi, BtnFont, BtnRenk})
    B->SetEnabled(Line);
}

// Moves one row in the check list, the field names and the working columns. ATo is the final
// position, counted after the row has been taken out: with A, B, C, D a move from 0 to 2 gives B,
// C, A, D. All three steps have to follow this meaning, or OK would give columns the names and
// checks of others.
void TCustomizeForm::MoveLine(int AFrom, int ATo) {
  const int N = CheckListBox1->count();
  if (AFrom < 0 || AFrom >= N || ATo < 0 || ATo >= N || AFrom == ATo)
    return;
  // The check is read before the line is taken out and set again at its new place, so the move
  // does not depend on the item carrying it along.
  const bool Checked = CheckListBox1->Checked(AFrom);
  // From here until insertItem the item belongs to this code, not to the list, so nothing may
  // return in between.
  QListWidgetItem *It = CheckListBox1->takeItem(AFrom);
  CheckListBox1->insertItem(ATo, It);
  CheckListBox1->SetChecked(ATo, Checked);
  FFieldNames.Move(AFrom, ATo);
  RxDBGrid1->Columns().Items(AFrom)->SetIndex(ATo);
  // The moved line ends up as the current and only selected one, so pressing the button again
  // moves the same column further.
  CheckListBox1->clearSelection();
  CheckListBox1->SetItemIndex(ATo);
  CheckListBox1->SetSelected(ATo, true);
  UpdateButtons();
}

void TCustomizeForm::YukariClick() {
  const int I = CheckListBox1->ItemIndex();
  // Also covers the index -1 of a list without a current line.
  if (I > 0)
    MoveLine(I, I - 1);
}

void TCustomizeForm::AsagiClick() {
  const int I = CheckListBox1->ItemIndex();
  if (I >= 0 && I < CheckListBox1->count() - 1)
    MoveLine(I, I + 1);
}

void TCustomizeForm::FontClick() {
  const int I = CheckListBox1->ItemIndex();
  if (I < 0 || I >= RxDBGrid1->Columns().Count())
    return;
  TColumn *C = RxDBGrid1->Columns().Items(I);
  // A QFont carries no colour, so the old font is kept to give its colour to the chosen one.
  const TFont Old = C->Font();
  // The font dialog is created at its first use and then kept; the form owns it and frees it.
  if (!FontDialog1) {
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
  }
  FontDialog1->setCurrentFont(Old.ToQFont());
  if (FontDialog1->exec() == QDialog::Accepted)
    C->SetFont(TFont::FromQFont(FontDialog1->selectedFont(), Old.Color));
}

// Like the font, the colour goes to the working column only and reaches the real grid with OK. A
// cancelled colour dialog changes nothing.
void TCustomizeForm::RenkClick() {
  const int I = CheckListBox1->ItemIndex();
  if (I < 0 || I >= RxDBGrid1->Columns().Count())
    return;
  TColumn *C = RxDBGrid1->Columns().Items(I);
  if (!ColorDialog1) {
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
  }
  ColorDialog1->setCurrentColor(ColorToQColor(C->Color()));
  if (ColorDialog1->exec() == QDialog::Accepted)
    C->SetColor(QColorToColor(ColorDialog1->selectedColor()));
}

void TCustomizeForm::HepsiClick() {
  const bool On = CheckBox1->Checked();
  for (int I = 0; I < CheckListBox1->count(); ++I)
    CheckListBox1->SetChecked(I, On);
  // The caption names what the next click will do: while the box is checked it offers to clear
  // all, afterwards to check all.
  CheckBox1->SetCaption(Tr(On ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini İşaretle")));
}

void TCustomizeForm::TamamClick() {
  TDKRXDBGrid *G = FGrid;
  // 1. Each working column takes its line's field name and check.
  int Checked = 0;
  // The smaller count keeps the index valid in both lists.
  const int N = std::min(CheckListBox1->count(), RxDBGrid1->Columns().Count());
  for (int I = 0; I < N; ++I) {
    TColumn *C = RxDBGrid1->Columns().Items(I);
    // Names and columns were moved in step, so each column gets back the name that belongs to its
    // line.
    C->SetFieldName(FFieldNames[I]);
    const bool Visible = CheckListBox1->Checked(I);
    C->SetVisible(Visible);
    if (Visible)
      ++Checked;
  }
  // 2. A grid without a visible column is refused; the dialog stays open.
  if (Checked == 0) {
    // Only the working columns have been changed so far. They are set again from the checks at the
    // next OK, so the refusal needs no undo.
    MessageBox(Tr(QStringLiteral("En az bir tane alan seçmelisiniz")), Tr(QStringLiteral("Bilgi")),
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  SetModalResult(mrOk);
  if (!G)
    return;
  // 3. The grid takes the working columns.
  G->Columns().Assign(RxDBGrid1->Columns());
  G->LayoutChanged();
  // 4. Fixed columns and row height, only when they changed.
  const int Fixed = static_cast<int>(EdtSabitSutun->Value());
  if (Fixed != G->FixedCols())
    G->SetFixedCols(Fixed);
  const int Height = static_cast<int>(EdtSatirYuksekligi->Value());
  if (Height != G->RowsHeight()) {
    // Automatic row sizing is switched off first, so that it cannot replace the height entered.
    // When the height was left alone, this block is skipped and the grid keeps its automatic
    // sizing.
    G->SetAutoSizeRows(false);
    G->SetRowsHeight(Height);
  }
}

// Turns press, move and release on the list into a drag that reorders lines. The press is only
// noted and passed on, so the list still selects the line and toggles its check as usual; moves
// and the release are held back once a drag is under way.
bool TCustomizeForm::eventFilter(QObject *AWatched, QEvent *AEvent) {
  if (AWatched != CheckListBox1->viewport())
    return TForm::eventFilter(AWatched, AEvent);
  switch (AEvent->type()) {
  case QEvent::MouseButtonPress: {
    auto *M = static_cast<QMouseEvent *>(AEvent);
    if (M->button() == Qt::LeftButton) {
      // A press below the last line gives row -1, and the moves that follow are then ignored.
      FDragIndex = CheckListBox1->indexAt(M->position().toPoint()).row();
      FDragStart = M->position().toPoint();
      FDragging = false;
    }
    break;
  }
  case QEvent::MouseMove: {
    auto *M = static_cast<QMouseEvent *>(AEvent);
    if (FDragIndex < 0 || !(M->buttons() & Qt::LeftButton))
      break;
    FDragPoint = M->position().toPoint();
    // A small tremble during a click must not count as a drag. With a start distance of 10 pixels,
    // 6 across and 4 down are enough, since both directions are added.
    if (!FDragging && (FDragPoint - FDragStart).manhattanLength() >= QApplication::startDragDistance())
      FDragging = true;
    if (FDragging) {
      // Over the list the scroll timer runs; it stops itself where there is nothing to do.
      Timer1->SetEnabled(true);
      return true;
    }
    break;
  }
  case QEvent::MouseButtonRelease: {
    auto *M = static_cast<QMouseEvent *>(AEvent);
    if (M->button() != Qt::LeftButton)
      break;
    // The drag state is copied and cleared before anything is moved, so the drag is over even when
    // the drop hits no line.
    const bool Dropped = FDragging;
    const int From = FDragIndex;
    FDragging = false;
    FDragIndex = -1;
    Timer1->SetEnabled(false);
    if (Dropped) {
      const int To = CheckListBox1->indexAt(M->position().toPoint()).row();
      // A drop outside the lines gives -1 and leaves the order alone; a drop on the starting line
      // is ignored by MoveLine.
      if (To >= 0)
        MoveLine(From, To);
      return true;
    }
    break;
  }
  default:
    break;
  }
  return TForm::eventFilter(AWatched, AEvent);
}

void TCustomizeForm::ScrollTimer() {
  // Works with the last known mouse position, so the list keeps scrolling while the mouse rests at
  // the edge. Once there is nothing left to scroll the timer stops, and the next mouse move starts
  // it again.
  if (!FDragging || !ScrollListTowards(CheckListBox1, FDragPoint))
    Timer1->SetEnabled(false);
}

// The grid's customise operation.
void TDKRXDBGrid::Customize() {
  // Without an open data set there is nothing to customise, and the call ends silently.
  TDataSet *D = DataSet();
  if (!D || !D->Active())
    return;
  // The dialog is made anew for each call and freed on leaving, although the application is its
  // owner.
  std::unique_ptr<TCustomizeForm> Form(CreateForm<TCustomizeForm>(Application));
  // Grid and translator must be set before ShowModal, because DoShow reads both.
  Form->SetGrid(this);
  Form->SetDkGenel(DkGenel1());
  Form->RxDBGrid1->setPalette(palette());
  if (Form->ShowModal() == mrOk) {
    // At this point the grid already has its new columns from TamamClick. The event comes before
    // the save, so changes its handler makes to the grid can still be stored.
    if (OnCustomize)
      OnCustomize(this);
    Save(GetIniFileNameUser());
  }
}

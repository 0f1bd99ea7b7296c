/*
 * Shows a data set as a table and keeps the two in step: a row chosen in the view moves the data
 * set, and a move of the data set moves the view's current cell. Painting runs from paintEvent
 * through the delegate to the model's Cell, with the grid lines drawn over the finished cells.
 * Column order and widths belong to the column collection; the header is arranged to match it, and
 * the user's drags are written back to it. Layout and scrolling count whole rows and columns, with
 * the fixed columns kept at the left edge. The flags FApplying, FSyncing, FInLayout and FArranging
 * tell the grid's own changes from the user's, so code that touches the header, the current cell
 * or the layout has to respect them.
 */
#include "platform/ui/DBGrids.h"

#include "platform/ui/CellTextPainter.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>

// Paints the cells with what the model reads (one read a cell) and makes the in-place
// editors: a line edit that takes the field's valid characters only, or an editable
// drop-down with the column's pick list.
class TDBGridDelegate : public QStyledItemDelegate {
public:
  explicit TDBGridDelegate(TDBGrid *AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

  void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
    const bool Selected = AOption.state & QStyle::State_Selected;
    const bool Focused = AIndex == FGrid->currentIndex();
    // The highlight is less than the selected state: with neither focus nor one of these options,
    // a selected cell is painted in its ordinary colours. The model gets the result, because the
    // colours are decided while the cell is read.
    const bool Highlight = Selected && (FGrid->hasFocus() || (FGrid->FOptions & (dgAlwaysShowSelection | dgMultiSelect)) ||
                                        (FGrid->MultiSelect() && FGrid->selectionModel()->isRowSelected(AIndex.row())));
    TDataSetModel::TCellParams P;
    CallGuarded(FGrid, [&] { P = FGrid->FModel->Cell(AIndex.row(), AIndex.column(), Highlight); });
    const QColor Back = ColorToQColor(P.Background);
    if (Back.isValid())
      APainter->fillRect(AOption.rect, Back);
    // The painter keeps the font of the cell before: a font set again would be looked up
    // again for every cell.
    const QFont &Font = CellFont(P.Font);
    if (APainter->font() != Font)
      APainter->setFont(Font);
    // The pen is put back on both ways out of this method, while the font is left set on purpose
    // for the next cell.
    const QPen Pen = APainter->pen();
    const QColor Fore = ColorToQColor(P.Font.Color);
    APainter->setPen(Fore.isValid() ? Fore : AOption.palette.color(QPalette::Text));
    const QRect R = AOption.rect.adjusted(2, 0, -2, 0);
    // A grid that asks for it (BooleanCheckBoxes, the library's grid) shows a true or false
    // field as a check box in place of its text.
    if (BooleanCell(AIndex)) {
      QStyleOptionButton Box;
      Box.state = QStyle::State_Enabled | (P.Checked ? QStyle::State_On : QStyle::State_Off);
      const QSize S(FGrid->style()->pixelMetric(QStyle::PM_IndicatorWidth), FGrid->style()->pixelMetric(QStyle::PM_IndicatorHeight));
      Box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, S, AOption.rect);
      FGrid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &Box, APainter, FGrid);
      APainter->setPen(Pen);
      FinishCell(APainter, AOption, AIndex, Selected, Focused);
      return;
    }
    const Qt::Alignment A = (P.Alignment == taRightJustify ? Qt::AlignRight
                             : P.Alignment == taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft) |
                            Qt::AlignVCenter;
    // Not elided: only a text of length variants (U+009C between them) is cut to the first one that fits.
    const QString Text = P.Text.contains(QChar(0x9c)) ? APainter->fontMetrics().elidedText(P.Text, Qt::ElideNone, R.width())
                                                      : P.Text;
    FText.Draw(*APainter, R, A, Text);
    APainter->setPen(Pen);
    FinishCell(APainter, AOption, AIndex, Selected, Focused);
  }

  // A cell of a true-or-false field on a grid that shows them as check boxes.
  bool BooleanCell(const QModelIndex &AIndex) const {
    // The column is checked against the collection first, as Items is about to be called with it.
    if (AIndex.column() >= FGrid->Columns().Count() || !FGrid->BooleanCheckBoxes())
      return false;
    TColumn *C = FGrid->Columns().Items(AIndex.column());
    TField *F = C->Field();
    // A pick list wins over the check box: a boolean column with its own list of texts is painted
    // as text.
    return F && F->DataType() == ftBoolean && C->PickList().Count() == 0;
  }

  // The focus frame and the grid's own drawing over the cell.
  void FinishCell(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex, bool Selected,
                  bool Focused) const {
    // With row select the whole row is the unit, so no single cell gets the dotted frame.
    if (Focused && FGrid->hasFocus() && !(FGrid->FOptions & dgRowSelect)) {
      QPen Pen(AOption.palette.color(QPalette::Text));
      Pen.setStyle(Qt::DotLine);
      APainter->save();
      APainter->setPen(Pen);
      // drawRect puts its right and bottom lines one pixel beyond the rectangle's size, so the
      // frame is made one pixel smaller to stay inside the cell.
      APainter->drawRect(AOption.rect.adjusted(0, 0, -1, -1));
      APainter->restore();
    }
    if (AIndex.column() < FGrid->Columns().Count()) {
      // The state is a set of bits, so a cell can be selected and focused at once.
      const TGridDrawState State = (Selected ? unsigned(gdSelected) : 0u) | (Focused ? unsigned(gdFocused) : 0u);
      CallGuarded(FGrid, [&] {
        FGrid->DrawColumnCell(AOption.rect, AIndex.column(), FGrid->Columns().Items(AIndex.column()), State);
      });
    }
  }

  // The grid paints a new picture: the texts of the picture before are kept for it; a
  // picture scrolled elsewhere keeps none of its own.
  void NewPicture(const QPoint &AOffset) {
    // The first picture counts as unmoved. After that the kept texts depend on both header offsets
    // being equal to those of the picture before; a scroll in either direction passes false.
    FText.NewPicture(!FPainted || AOffset == FOffset);
    FPainted = true;
    FOffset = AOffset;
  }

  // The pick list decides the kind of editor. The caller has to pass an index whose column exists
  // in the collection, since it is used here unchecked.
  QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &, const QModelIndex &AIndex) const override {
    TColumn *C = FGrid->Columns().Items(AIndex.column());
    if (C->PickList().Count() > 0) {
      auto *Combo = new QComboBox(AParent);
      Combo->setEditable(!C->PickListOnly());
      Combo->setFrame(false);
      for (int I = 0; I < C->PickList().Count(); ++I)
        Combo->addItem(C->PickList()[I]);
      // At least one row is shown, even when the column's drop-down count is zero or negative.
      Combo->setMaxVisibleItems(std::max(1, C->DropDownRows()));
      if (C->PickListOnly())
        Combo->setProperty("DBGridPickListOnly", true);
      else
        Combo->lineEdit()->installEventFilter(const_cast<TDBGridDelegate *>(this));
      return Combo;
    }
    auto *Edit = new QLineEdit(AParent);
    Edit->setFrame(false);
    const TAlignment Al = C->Alignment();
    Edit->setAlignment(Al == taRightJustify ? Qt::AlignRight : Al == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    // The length limit is for fields stored as text with a size above zero; other fields accept
    // input of the line edit's default length.
    if (TField *F = C->Field(); F && F->Size > 0 && F->Storage() == TFieldStorage::Text)
      Edit->setMaxLength(F->Size);
    Edit->setProperty("DBGridColumn", AIndex.column());
    return Edit;
  }

  void setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const override {
    const QString S = AIndex.data(Qt::EditRole).toString();
    // A fixed list can show its own entries only: findText gives -1 for a value that is not among
    // them, and the drop-down then stands blank. An editable one takes the text as it is.
    if (auto *Combo = qobject_cast<QComboBox *>(AEditor); Combo && !Combo->isEditable())
      Combo->setCurrentIndex(Combo->findText(S));
    else if (Combo)
      Combo->setEditText(S);
    else if (auto *Edit = qobject_cast<QLineEdit *>(AEditor))
      Edit->setText(S);
  }

  // Both kinds of editor hand over plain text; turning it into the field's value is left to the
  // model's setData.
  void setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const override {
    QString S;
    if (auto *Combo = qobject_cast<QComboBox *>(AEditor))
      S = Combo->currentText();
    else if (auto *Edit = qobject_cast<QLineEdit *>(AEditor))
      S = Edit->text();
    AModel->setData(AIndex, S, Qt::EditRole);
  }

  void updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOption, const QModelIndex &) const override {
    AEditor->setGeometry(AOption.rect);
  }

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::KeyPress) {
      auto *K = static_cast<QKeyEvent *>(AEvent);
      const QString T = K->text();
      // A drop-down list only: typed characters choose nothing.
      if (AObject->property("DBGridPickListOnly").toBool() && T.size() == 1 && T[0].isPrint() &&
          !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
      // Keys held with Ctrl or Alt are let through, so shortcuts still reach the editor. Keys such
      // as Backspace or the arrows give no printable text and pass too.
      if (T.size() == 1 && T[0].isPrint() && !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        TField *F = FGrid->SelectedField();
        // Returning true swallows the key press, so the refused character does not get into the
        // text. Without a selected field nothing is checked.
        if (F && !F->IsValidChar(T[0])) {
          QApplication::beep();
          return true;
        }
      }
    }
    // The line edit inside a pick-list drop-down is no editor of its own.
    if (qobject_cast<QComboBox *>(AObject->parent()))
      return false;
    return QStyledItemDelegate::eventFilter(AObject, AEvent);
  }

private:
  // The font of a cell: the one made for the cell before when it is the same.
  const QFont &CellFont(const TFont &AFont) const {
    // FFontMade is needed beside the comparison: the first font asked for may equal a default
    // FFont while FQFont has not been made yet. The returned reference is to the one cached font,
    // so the next call with another font changes it.
    if (!FFontMade || !(AFont == FFont)) {
      FFont = AFont;
      FQFont = AFont.ToQFont();
      FFontMade = true;
    }
    return FQFont;
  }
  TDBGrid *FGrid;
  // These are mutable because painting is const in Qt's delegate interface, yet it fills the
  // caches.
  mutable TFont FFont;
  mutable QFont FQFont;
  mutable bool FFontMade = false;
  // The cells' texts laid out once while they stay in the picture, and where the picture
  // before stood (the headers' offsets).
  mutable TCellTextPainter FText;
  QPoint FOffset;
  bool FPainted = false;
};

// Builds the model, the delegate and both headers, and then wires them together. The signals are
// connected after setModel, so the handlers find a model and a selection model in place;
// ApplyOptions comes last and overrides header settings made here, such as the resize mode.
TDBGrid::TDBGrid(TComponent *AOwner)
    : QTableView(nullptr), TControl(AOwner, this), FModel(new TDataSetModel(this)) {
  FTitleFont = TFont::FromQFont(font());
  FModel->SetDefaultFont(TFont::FromQFont(font()));
  // The hook leads the model's colour and font question back to GetCellParams, where the highlight
  // and the user's event are applied. The row and the column object are dropped on the way.
  FModel->OnCellParams = [this](int, TColumn *, TField *AField, TFont &AFont, TColor &ABackground, bool AHighlight) {
    GetCellParams(AField, AFont, ABackground, AHighlight);
  };
  setModel(FModel);
  setItemDelegate(new TDBGridDelegate(this));
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // The table view's corner button is laid out by its own layout, which the grid replaces.
  for (auto *B : findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
    B->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The style's own minimum would otherwise widen narrow columns; with 1 the header accepts the
  // small widths a column may hold. The same goes for low rows below.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(FRowsHeight);
  // A fixed width makes minimum and maximum equal, which lets updateGeometries skip the costly
  // size hint.
  verticalHeader()->setFixedWidth(IndicatorWidth);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  QFont Ind = verticalHeader()->font();
  Ind.setPointSize(6);
  verticalHeader()->setFont(Ind);
  connect(FModel, &TDataSetModel::CurrentRowChanged, this, [this](int ARow) { FollowDataSet(ARow); });
  connect(FModel, &TDataSetModel::ColumnsChanged, this, [this] { ApplyColumns(); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ApplyColumns(); });
  // A width dragged by the user reaches the collection through SectionResized, which holds
  // FApplying; the model's signal about that same width is then not applied to the header a second
  // time.
  connect(FModel, &TDataSetModel::ColumnWidthChanged, this, [this](int ACol, int AWidth) {
    if (!FApplying)
      setColumnWidth(ACol, AWidth);
  });
  // State changes come for more than opening and closing, so the last known activity is kept and
  // LinkActive is called when it flips. FLinkActive is set before the call, so a nested state
  // change does not report the same flip twice.
  connect(FModel, &TDataSetModel::StateChanged, this, [this] {
    TDataSet *D = DataSet();
    const bool Active = D && D->Active();
    if (Active != FLinkActive) {
      FLinkActive = Active;
      CallGuarded(this, [&] { LinkActive(Active); });
    }
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TDBGrid::SectionMoved);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGrid::SectionResized);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::SectionClicked);
  // Tells the receiver of DrawInfoMessage that the picture's top left cell changed. Both scroll
  // bars share it, and the remembered column and row keep it quiet when neither differs. The pair
  // -1, -1 marks a plain notice, unlike the call in updateGeometries, which passes addresses.
  auto TopLeft = [this] {
    const int L = LeftCol(), T = rowAt(0);
    if (L == FLastLeft && T == FLastTopRow)
      return;
    FLastLeft = L;
    FLastTopRow = T;
    Perform(DrawInfoMessage, -1, -1);
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, TopLeft);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, TopLeft);
  ApplyOptions();
  resize(320, 120);
}

// The data source is taken off the model while the grid's members still exist, so a signal raised
// by that can still be handled.
TDBGrid::~TDBGrid() {
  Destroying();
  FModel->SetDataSource(nullptr);
}

void TDBGrid::SetDataSource(TDataSource *AValue) { FModel->SetDataSource(AValue); }

void TDBGrid::SetOptions(TDBGridOptions AValue) {
  FOptions = AValue;
  ApplyOptions();
}

void TDBGrid::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  ApplyOptions();
}

// Goes through SetOptions, so the selection mode changes along with the bit and the other options
// stay as they are.
void TDBGrid::SetMultiSelect(bool AValue) { SetOptions(AValue ? FOptions | dgMultiSelect : FOptions & ~dgMultiSelect); }

// Brings the view in line with FOptions and FReadOnly. It sets each property from scratch, so it
// can be called again after a change of either.
void TDBGrid::ApplyOptions() {
  horizontalHeader()->setVisible(FOptions & dgTitles);
  verticalHeader()->setVisible(FOptions & dgIndicator);
  setShowGrid(FOptions & (dgColLines | dgRowLines));
  setGridStyle(Qt::NoPen); // the grid draws the lines (paintEvent)
  setTabKeyNavigation(FOptions & dgTabs);
  // Multiple selection works on whole rows, so it forces row behaviour even without dgRowSelect.
  setSelectionBehavior((FOptions & dgRowSelect) || (FOptions & dgMultiSelect) ? SelectRows : SelectItems);
  setSelectionMode(FOptions & dgMultiSelect ? ExtendedSelection : SingleSelection);
  horizontalHeader()->setSectionResizeMode((FOptions & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
  // This settles which user actions open an editor; edit checks the same two conditions again for
  // calls made by code.
  if ((FOptions & dgEditing) && !FReadOnly)
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
  else
    setEditTriggers(NoEditTriggers);
}

// Zero or a negative height is ignored and the old one stays.
void TDBGrid::SetRowsHeight(int AValue) {
  if (AValue <= 0)
    return;
  FRowsHeight = AValue;
  verticalHeader()->setDefaultSectionSize(AValue);
}

void TDBGrid::SetFixedCols(int AValue) {
  FFixedCols = std::max(0, AValue);
  // The scroll range depends on how many columns are fixed, so it is renewed before the columns
  // are placed by the scroll value.
  updateGeometries();
  ArrangeColumns();
}

// The result is in logical order, which is the collection's order. It is not the order on screen,
// which differs once columns are fixed and scrolled.
std::vector<int> TDBGrid::VisibleColumns() const {
  std::vector<int> R;
  for (int L = 0; L < horizontalHeader()->count(); ++L)
    if (!isColumnHidden(L))
      R.push_back(L);
  return R;
}

// Fixed columns count while at least one visible column is left to scroll. With FFixedCols 2 and
// five visible columns the answer is 2; with just two visible it is 0, and the grid scrolls as if
// none were fixed.
int TDBGrid::FrozenCount() const {
  const int Visible = int(VisibleColumns().size());
  return FFixedCols < Visible ? FFixedCols : 0;
}

int TDBGrid::FrozenWidth() const {
  const std::vector<int> V = VisibleColumns();
  int W = 0;
  for (int I = 0; I < FrozenCount(); ++I)
    W += columnWidth(V[size_t(I)]);
  return W;
}

// Reorders the header so that the fixed columns stand at the view's left edge and the scrolled
// ones lie out of sight before them. With columns 0 to 4 visible, two fixed and a scroll value of
// 1, the order becomes 2, 0, 1, 3, 4 and the offset is the width of column 2.
void TDBGrid::ArrangeColumns() {
  if (FArranging)
    return;
  QHeaderView *H = horizontalHeader();
  // Moving a section sends signals that would otherwise be taken for a user's drag in SectionMoved
  // or start a new layout. The three flags hold both back and return to their earlier values on
  // leaving.
  const QScopedValueRollback<bool> Arranging(FArranging, true), Applying(FApplying, true), Layout(FInLayout, true);
  // 1. The order: the columns scrolled off, the fixed ones, the rest; the hidden ones stay
  //    beside their neighbours.
  const int Frozen = FrozenCount();
  // The scroll bar counts columns, not pixels, so its value is the number of scrolling columns
  // that are out of sight.
  const int Scrolled = Frozen > 0 ? horizontalScrollBar()->value() : 0;
  std::vector<int> Fixed, Off, Rest;
  int Seen = 0;
  for (int L = 0; L < H->count(); ++L) {
    const bool Visible = !isColumnHidden(L);
    if (Seen < Frozen)
      Fixed.push_back(L);
    else if (Seen < Frozen + Scrolled)
      Off.push_back(L);
    else
      Rest.push_back(L);
    // Hidden columns do not raise the count, so they fall into whichever group is being filled at
    // that point.
    Seen += Visible ? 1 : 0;
  }
  std::vector<int> Order = Off;
  Order.insert(Order.end(), Fixed.begin(), Fixed.end());
  Order.insert(Order.end(), Rest.begin(), Rest.end());
  bool Moved = false;
  for (int I = 0; I < int(Order.size()); ++I)
    if (const int From = H->visualIndex(Order[size_t(I)]); From != I) {
      H->moveSection(From, I);
      Moved = true;
    }
  // 2. The fixed columns start at the view's left edge; without them the columns start
  //    where the scroll bar says, as the table view scrolls them.
  if (Frozen > 0) {
    const int Offset = Off.empty() ? 0 : H->sectionPosition(Fixed.front());
    if (H->offset() != Offset) {
      H->setOffset(Offset);
      Moved = true;
    }
  } else if (Moved) {
    H->setOffsetToSectionPosition(horizontalScrollBar()->value());
  }
  if (Moved) {
    viewport()->update();
    // An open editor is a widget of its own and has to be moved along with its column.
    updateEditorGeometries();
  }
}

void TDBGrid::scrollContentsBy(int ADx, int ADy) {
  // With fixed columns the grid places the columns itself.
  if (ADx != 0 && FrozenCount() > 0) {
    // ArrangeColumns reads the new position from the scroll bar, so the distance is not needed. It
    // is set to zero afterwards, because the table view would otherwise shift the fixed columns
    // too.
    ArrangeColumns();
    ADx = 0;
    if (ADy == 0)
      return;
  }
  QTableView::scrollContentsBy(ADx, ADy);
}

// Brings a cell into view with as little column scrolling as needed. The hint affects the rows;
// the columns use the rule below.
void TDBGrid::scrollTo(const QModelIndex &AIndex, ScrollHint AHint) {
  const int Frozen = FrozenCount();
  if (Frozen == 0 || !AIndex.isValid()) {
    QTableView::scrollTo(AIndex, AHint);
    return;
  }
  // The rows as the table view scrolls them; the columns by the grid's own order.
  QScrollBar *HS = horizontalScrollBar();
  {
    const int Keep = HS->value();
    // The base call works out columns from the rearranged header, so its horizontal result is
    // thrown away. With signals blocked, neither its change nor the restoring reaches the view.
    const QSignalBlocker Block(HS);
    QTableView::scrollTo(AIndex, AHint);
    HS->setValue(Keep);
  }
  const std::vector<int> V = VisibleColumns();
  const auto It = std::find(V.begin(), V.end(), AIndex.column());
  // A negative position means a fixed column, which is in view already. A column missing from the
  // list is hidden and cannot be scrolled to.
  const int P = int(It - V.begin()) - Frozen; // among the scrolling columns
  if (It == V.end() || P < 0)
    return;
  int Left = HS->value();
  if (P < Left)
    Left = P;
  else {
    // The first scrolling column is pushed on until the target fits whole. With one fixed column,
    // all widths 100 and a view of 350, the room is 250; for position 4 the columns from 0, 1 and
    // 2 need 500, 400 and 300, and from 3 they need 200, so Left becomes 3. A column wider than
    // the room stops the loop at its own position.
    const int Room = viewport()->width() - FrozenWidth();
    auto Used = [&](int AFrom) {
      int W = 0;
      for (int I = AFrom; I <= P; ++I)
        W += columnWidth(V[size_t(Frozen + I)]);
      return W;
    };
    while (Left < P && Used(Left) > Room)
      ++Left;
  }
  HS->setValue(std::clamp(Left, 0, HS->maximum()));
}

// Corrects Left and Home while columns are fixed. The table view follows the order on screen,
// where scrolled-off columns stand before the fixed ones: in the order 2, 0, 1, 3, 4 it would go
// left from 3 to 1, while the column before 3 is 2.
QModelIndex TDBGrid::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) {
  const QModelIndex Base = QTableView::moveCursor(ACursorAction, AModifiers);
  const QModelIndex Cur = currentIndex();
  if (FrozenCount() == 0 || !Cur.isValid() || (ACursorAction != MoveLeft && ACursorAction != MoveHome))
    return Base;
  // In the columns' own order: Home to the first one, Left to the one before.
  const std::vector<int> V = VisibleColumns();
  // The row comes from the table view's answer, so a modifier that changes the row still works.
  const int Row = Base.isValid() ? Base.row() : Cur.row();
  if (ACursorAction == MoveHome)
    return FModel->index(Row, V.front());
  const auto It = std::find(V.begin(), V.end(), Cur.column());
  // On the first visible column, or on a hidden one, the cursor stays in its column.
  return FModel->index(Row, It == V.end() || It == V.begin() ? Cur.column() : *(It - 1));
}

void TDBGrid::SetTitleButtonAllowMove(bool AValue) {
  FTitleButtonAllowMove = AValue;
  horizontalHeader()->setSectionsMovable(AValue);
}

void TDBGrid::SetTitleFont(const TFont &AValue) {
  FTitleFont = AValue;
  horizontalHeader()->setFont(AValue.ToQFont());
}

// Without a current cell, as in an empty data set, the last column used still answers, so
// SelectedField keeps working. The result is -1 when there are no columns.
int TDBGrid::SelectedIndex() const {
  const QModelIndex I = currentIndex();
  return I.isValid() ? I.column() : (Columns().Count() > 0 ? FLastCol : -1);
}

void TDBGrid::SetSelectedIndex(int AValue) {
  if (AValue < 0 || AValue >= Columns().Count())
    return;
  // CurrentRow may be negative, so row 0 is tried then. If the model has no rows, just FLastCol is
  // set, and FollowDataSet uses it once a row appears.
  const int Row = std::max(0, FModel->CurrentRow());
  if (Row < FModel->rowCount())
    setCurrentIndex(FModel->index(Row, AValue));
  FLastCol = AValue;
}

TColumn *TDBGrid::SelectedColumn() const {
  const int I = SelectedIndex();
  return I >= 0 && I < Columns().Count() ? Columns().Items(I) : nullptr;
}

TField *TDBGrid::SelectedField() const {
  TColumn *C = SelectedColumn();
  return C ? C->Field() : nullptr;
}

bool TDBGrid::EditorMode() const { return state() == EditingState; }

std::vector<int> TDBGrid::SelectedRows() const {
  std::vector<int> R;
  if (!selectionModel())
    return R;
  // The selection model gives the rows in no promised order; callers get them ascending.
  for (const QModelIndex &I : selectionModel()->selectedRows())
    R.push_back(I.row());
  std::sort(R.begin(), R.end());
  return R;
}

// Counts visible columns from 1. Unscrolled and without fixed columns it is 1; with two fixed and
// one scrolled off it is 4.
int TDBGrid::LeftCol() const { return FrozenCount() + horizontalScrollBar()->value() + 1; }

// The band under the cells, in the grid's own coordinates and including the part below the
// indicator. With the viewport from 13 to 312 and a left margin of 12, it starts at 1 and is 312
// wide. It is empty while no band was asked for.
QRect TDBGrid::FooterRect() const {
  if (FFooterHeight <= 0)
    return QRect();
  const QRect V = viewport()->geometry();
  const int Left = V.left() - viewportMargins().left();
  return QRect(Left, V.bottom() + 1, V.right() + 1 - Left, FFooterHeight);
}

QRect TDBGrid::CellRect(int ARow, int ACol) const {
  const QRect R = visualRect(FModel->index(ARow, ACol));
  // visualRect answers in viewport coordinates; the shift turns them into the grid's. A cell
  // without a valid rectangle gives an empty one.
  return R.isValid() ? R.translated(viewport()->pos()) : QRect();
}

void TDBGrid::SetSortedField(const QString &AValue) {
  FSortedField = AValue;
  UpdateSortIndicator();
}

void TDBGrid::SetSortMarker(TSortMarker AValue) {
  FSortMarker = AValue;
  UpdateSortIndicator();
}

// The column is looked up by field name each time, so the marker stays with its field when columns
// change places. An unknown field or smNone hides it.
void TDBGrid::UpdateSortIndicator() {
  TColumn *C = FSortedField.isEmpty() ? nullptr : Columns().ColumnByFieldName(FSortedField);
  QHeaderView *H = horizontalHeader();
  if (!C || FSortMarker == smNone) {
    H->setSortIndicatorShown(false);
    return;
  }
  H->setSortIndicatorShown(true);
  H->setSortIndicator(C->Index(), FSortMarker == smUp ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TDBGrid::LayoutChanged() {
  ApplyColumns();
  updateGeometries();
  viewport()->update();
}

// Copies the collection into the header. FApplying keeps SectionResized from writing these widths
// back. Visibility is set before the order, since ArrangeColumns counts visible columns, and the
// current cell comes last, since its column may just have been hidden.
void TDBGrid::ApplyColumns() {
  FApplying = true;
  for (int I = 0; I < Columns().Count(); ++I) {
    TColumn *C = Columns().Items(I);
    setColumnHidden(I, !C->Visible());
    if (C->Visible())
      setColumnWidth(I, C->Width());
  }
  FApplying = false;
  // The collection holds the order: the header shows it as it stands (fixed columns aside).
  ArrangeColumns();
  UpdateSortIndicator();
  FollowDataSet(FModel->CurrentRow());
}

// Puts the current cell on the data set's row and keeps the column. FSyncing stops currentChanged
// from moving the data set in answer, which would run in a circle.
void TDBGrid::FollowDataSet(int ARow) {
  if (FSyncing)
    return;
  FSyncing = true;
  // Without a usable row or any column there is no current cell.
  if (ARow < 0 || ARow >= FModel->rowCount() || Columns().Count() == 0) {
    selectionModel()->clearCurrentIndex();
  } else {
    int Col = currentIndex().isValid() ? currentIndex().column() : FLastCol;
    // A column that is gone or hidden is replaced by the first visible one; if all are hidden, the
    // loop ends on the last.
    if (Col < 0 || Col >= Columns().Count() || isColumnHidden(Col)) {
      Col = 0;
      while (Col < Columns().Count() - 1 && isColumnHidden(Col))
        ++Col;
    }
    const QModelIndex I = FModel->index(ARow, Col);
    if (I != currentIndex()) {
      // With multiple selection the current cell moves and the user's marked rows stay; otherwise
      // the selection follows the cell, as a whole row if dgRowSelect is set.
      const auto Flags = MultiSelect() ? QItemSelectionModel::NoUpdate
                                       : QItemSelectionModel::ClearAndSelect |
                                             (FOptions & dgRowSelect ? QItemSelectionModel::Rows
                                                                     : QItemSelectionModel::NoUpdate);
      selectionModel()->setCurrentIndex(I, Flags);
    }
    scrollTo(I);
  }
  FSyncing = false;
}

// Passes the user's move on to the data set. The column part runs first and also when
// FollowDataSet made the change; the row part is skipped then.
void TDBGrid::currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) {
  QTableView::currentChanged(ACurrent, APrevious);
  if (APrevious.isValid() && ACurrent.isValid() && ACurrent.column() != APrevious.column())
    CallGuarded(this, [&] { ColExit(); });
  if (ACurrent.isValid())
    FLastCol = ACurrent.column();
  if (FSyncing || !ACurrent.isValid() || ACurrent.row() == FModel->CurrentRow())
    return;
  CallGuarded(this, [&] { FModel->MoveToRow(ACurrent.row()); });
  // A move the dataset refused (a post that failed) puts the selection back.
  if (FModel->CurrentRow() != ACurrent.row())
    QMetaObject::invokeMethod(this, [this] { FollowDataSet(FModel->CurrentRow()); }, Qt::QueuedConnection);
}

bool TDBGrid::edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent) {
  if (!AIndex.isValid() || !(FOptions & dgEditing) || FReadOnly)
    return false;
  // A trigger that is not enabled goes straight to the table view, so CanEditCell is not asked for
  // a mere click or key that opens nothing. AllEditTriggers is what a call from code uses.
  if (ATrigger != AllEditTriggers && !(editTriggers() & ATrigger))
    return QTableView::edit(AIndex, ATrigger, AEvent);
  if (!(FModel->flags(AIndex) & Qt::ItemIsEditable))
    return false;
  TField *F = Columns().Items(AIndex.column())->Field();
  // Starts as false, so a CanEditCell that fails inside the guarded call refuses the editor.
  bool Allow = false;
  CallGuarded(this, [&] { Allow = CanEditCell(F); });
  if (!Allow)
    return false;
  return QTableView::edit(AIndex, ATrigger, AEvent);
}

void TDBGrid::CloseInPlaceEditor() {
  if (QWidget *E = indexWidget(currentIndex()))
    E->hide();
  // Checked after the hide, as losing the focus can already have ended the editing.
  if (state() == EditingState)
    closePersistentEditor(currentIndex());
}

// The highlight colours are set before the event, so a handler sees them and may replace them.
void TDBGrid::GetCellParams(TField *AField, TFont &AFont, TColor &ABackground, bool AHighlight) {
  if (AHighlight) {
    ABackground = clHighlight;
    AFont.Color = clHighlightText;
  }
  if (OnGetCellParams)
    OnGetCellParams(this, AField, AFont, ABackground, AHighlight);
}

// The marker changes before the events run, so handlers that sort read the new direction. Clicks
// on one title give up, down, up; a click on another starts at up again.
void TDBGrid::TitleClick(TColumn *AColumn) {
  if (!AColumn)
    return;
  // The marker: a new sorted column starts ascending, the same column turns round.
  if (FSortedField.compare(AColumn->FieldName(), Qt::CaseInsensitive) == 0 && FSortMarker != smNone)
    FSortMarker = FSortMarker == smUp ? smDown : smUp;
  else {
    FSortedField = AColumn->FieldName();
    FSortMarker = smUp;
  }
  UpdateSortIndicator();
  if (OnTitleClick)
    OnTitleClick(AColumn);
  if (OnTitleBtnClick)
    OnTitleBtnClick(this, AColumn->Index(), AColumn->Field());
}

void TDBGrid::ColExit() {
  if (OnColExit)
    OnColExit(this);
}

// Editing is allowed unless a handler sets Allow to false.
bool TDBGrid::CanEditCell(TField *AField) {
  bool Allow = true;
  if (OnCanEditCell)
    OnCanEditCell(this, AField, Allow);
  return Allow;
}

// The key is passed by reference: a handler that sets it to 0 takes the key from the grid, as
// keyPressEvent checks for that.
void TDBGrid::KeyDown(WORD &AKey, TShiftState AShift) {
  if (OnKeyDown)
    OnKeyDown(this, AKey, AShift);
}

void TDBGrid::DblClick() {
  if (OnDblClick)
    OnDblClick(this);
}

void TDBGrid::paintEvent(QPaintEvent *AEvent) {
  // The delegate has to learn the offsets before the cells are painted, since they decide whether
  // its kept texts still serve.
  if (auto *D = dynamic_cast<TDBGridDelegate *>(itemDelegate()))
    D->NewPicture(QPoint(horizontalHeader()->offset(), verticalHeader()->offset()));
  QTableView::paintEvent(AEvent);
  if (showGrid() && gridStyle() == Qt::NoPen)
    PaintGridLines(AEvent->region());
}

void TDBGrid::PaintGridLines(const QRegion &ARegion) {
  // The lines of each dirty rectangle as the table view draws them with its solid 1-pixel pen
  // (the same pixels; a pen's line down the view is drawn a row at a time, which costs more
  // than the cells beside it).
  QHeaderView *VH = verticalHeader();
  QHeaderView *HH = horizontalHeader();
  if (HH->count() == 0 || VH->count() == 0)
    return;
  QStyleOptionViewItem Option;
  initViewItemOption(&Option);
  const QColor Color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &Option, this)));
  const bool RightToLeft = isRightToLeft();
  // X and Y are the last pixels covered by columns and rows. Columns of 300 in all with an offset
  // of 50 end at pixel 249, and no line is drawn beyond it.
  const int X = HH->length() - HH->offset() - (RightToLeft ? 0 : 1);
  const int Y = VH->length() - VH->offset() - 1;
  const bool LeftTop = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &Option, this);
  QPainter P(viewport());
  // Each line is a filled rectangle one pixel thick, both end points included.
  auto HLine = [&](int AX1, int AX2, int AY) { P.fillRect(QRect(QPoint(AX1, AY), QPoint(AX2, AY)), Color); };
  auto VLine = [&](int AX, int AY1, int AY2) { P.fillRect(QRect(QPoint(AX, AY1), QPoint(AX, AY2)), Color); };
  for (QRect Dirty : ARegion) {
    Dirty.setBottom(std::min(Dirty.bottom(), Y));
    if (RightToLeft)
      Dirty.setLeft(std::max(Dirty.left(), viewport()->width() - X));
    else
      Dirty.setRight(std::min(Dirty.right(), X));
    if (!Dirty.isValid())
      continue;
    // The header answers -1 for a place without a section, which the next lines turn into the
    // first or last one. From right to left, the left pixel belongs to the higher index, hence the
    // swap.
    int Left = HH->visualIndexAt(Dirty.left()), Right = HH->visualIndexAt(Dirty.right());
    if (RightToLeft)
      std::swap(Left, Right);
    if (Left == -1)
      Left = 0;
    if (Right == -1)
      Right = HH->count() - 1;
    int Bottom = VH->visualIndexAt(Dirty.bottom());
    if (Bottom == -1)
      Bottom = VH->count() - 1;
    const int Top = VH->visualIndexAt(Dirty.top());
    // Without a row at the top edge the rectangle lies outside the rows, so there is nothing to
    // draw.
    if (Top == -1 || Top > Bottom)
      continue;
    while (VH->isSectionHidden(VH->logicalIndex(Bottom)))
      --Bottom;
    for (int V = Top; V <= Bottom; ++V) {
      const int Row = VH->logicalIndex(V);
      if (!VH->isSectionHidden(Row))
        HLine(Dirty.left(), Dirty.right(), rowViewportPosition(Row) + rowHeight(Row) - 1);
    }
    for (int H = Left; H <= Right; ++H) {
      const int Col = HH->logicalIndex(H);
      if (!HH->isSectionHidden(Col))
        VLine(columnViewportPosition(Col) + (RightToLeft ? 0 : columnWidth(Col) - 1), Dirty.top(), Dirty.bottom());
    }
    // Some styles want a line at the outer edge as well. It is drawn when the header that would
    // border the cells there is hidden.
    if (LeftTop && HH->isHidden()) {
      const int Row = VH->logicalIndex(Top);
      if (!VH->isSectionHidden(Row) && rowViewportPosition(Row) == Dirty.top())
        HLine(Dirty.left(), Dirty.right(), Dirty.top());
    }
    if (LeftTop && VH->isHidden()) {
      const int Col = HH->logicalIndex(Left);
      if (!HH->isSectionHidden(Col)) {
        const int ColX = columnViewportPosition(Col) + (RightToLeft ? columnWidth(Left) - 1 : 0);
        if (ColX == (RightToLeft ? Dirty.right() : Dirty.left()))
          VLine(ColX, Dirty.top(), Dirty.bottom());
      }
    }
  }
}

// The order matters: the KeyDown event has the first say, then copying is stopped, then Escape is
// looked at, and what is left goes to the table view.
void TDBGrid::keyPressEvent(QKeyEvent *AEvent) {
  WORD Key = KeyEventToVK(*AEvent);
  if (Key != 0) {
    bool Ok = CallGuarded(this, [&] { KeyDown(Key, KeyEventShift(*AEvent)); });
    // A failed handler ends the key like one that set it to 0, so the table view does not act on
    // it.
    if (!Ok || Key == 0) {
      AEvent->accept();
      return;
    }
  }
  // Copying is the descendants' business (the table view would copy any cell text).
  if (AEvent->matches(QKeySequence::Copy)) {
    AEvent->accept();
    return;
  }
  TDataSet *D = DataSet();
  // Escape drops the record's pending edit or insert, but not while an in-place editor is open:
  // there it belongs to the editor.
  if (AEvent->key() == Qt::Key_Escape && state() != EditingState && D && D->Active() &&
      (D->State() == dsEdit || D->State() == dsInsert)) {
    CallGuarded(this, [&] { D->Cancel(); });
    AEvent->accept();
    return;
  }
  QTableView::keyPressEvent(AEvent);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  QTableView::mouseDoubleClickEvent(AEvent);
  // Runs after the table view's own handling, so an editor may already be open when the handler is
  // called.
  CallGuarded(this, [&] { DblClick(); });
}

void TDBGrid::SectionMoved(int ALogical, int, int ANewVisual) {
  if (FApplying)
    return;
  // The user dragged a title: the column goes before the column it was dropped in front
  // of (the header's order may differ from the collection's while columns are fixed); the
  // collection then puts the header in order again. The grid's layout may already have put
  // the header back: the drop is then replayed on the order it had.
  QHeaderView *H = horizontalHeader();
  std::vector<int> Order;
  for (int V = 0; V < H->count(); ++V)
    Order.push_back(H->logicalIndex(V));
  if (H->visualIndex(ALogical) != ANewVisual) {
    // The column is taken out first and then put in at its drop place, so the place counts in the
    // list without it.
    Order.erase(std::find(Order.begin(), Order.end(), ALogical));
    Order.insert(Order.begin() + std::clamp(ANewVisual, 0, int(Order.size())), ALogical);
  }
  // The neighbour after the drop is remembered rather than the position, because it still means
  // the same column when the fixed ones change the order on screen.
  const int Next = ANewVisual + 1 < int(Order.size()) ? Order[size_t(ANewVisual + 1)] : -1;
  // Queued so that the header can finish the move it is reporting. By then columns may have been
  // removed, which is why both numbers are checked again.
  QMetaObject::invokeMethod(
      this, [this, ALogical, Next] {
        if (ALogical >= Columns().Count() || Next >= Columns().Count()) {
          ApplyColumns();
          return;
        }
        // Taking the column out shifts those behind it down by one. Column 0 dropped before 3 goes
        // to index 2; column 3 dropped before 1 goes to 1; without a neighbour it becomes the
        // last.
        const int Target = Next < 0 ? Columns().Count() - 1 : (ALogical < Next ? Next - 1 : Next);
        // The collection does not change in this case, so the header has to be put back directly.
        if (Target == ALogical)
          ApplyColumns();
        else
          Columns().Items(ALogical)->SetIndex(Target);
      },
      Qt::QueuedConnection);
}

void TDBGrid::SectionResized(int ALogical, int, int ANewSize) {
  // Hiding a section reports a size of 0, which must not replace the column's stored width.
  if (FApplying || ANewSize <= 0 || ALogical >= Columns().Count())
    return;
  FApplying = true;
  Columns().Items(ALogical)->SetWidth(ANewSize);
  FApplying = false;
  Perform(DrawInfoMessage, -1, -1);
}

void TDBGrid::SectionClicked(int ALogical) {
  if (!FTitleButtons || ALogical < 0 || ALogical >= Columns().Count())
    return;
  CallGuarded(this, [&] { TitleClick(Columns().Items(ALogical)); });
}

void TDBGrid::updateGeometries() {
  // The table view's own layout always gives the cells the whole height; the grid lays the
  // headers, the cells and the scroll ranges out itself, leaving the drawing-information
  // receiver its band under the cells.
  if (FInLayout)
    return;
  FInLayout = true;
  QHeaderView *VH = verticalHeader();
  QHeaderView *HH = horizontalHeader();
  // New margins and ranges can show or hide a scroll bar, which changes the viewport and so the
  // result. The rounds end when the size settles, and three at most keep it from flipping for
  // ever.
  for (int Round = 0; Round < 3; ++Round) {
    const QSize Before = viewport()->size();
    // A header of a fixed extent asks for no size hint (the indicator column's would measure
    // the marks of 200 rows).
    auto Extent = [](int AMin, int AMax, auto AHint) { return AMin == AMax ? AMin : std::clamp(AHint(), AMin, AMax); };
    const int W = VH->isHidden() ? 0 : Extent(VH->minimumWidth(), VH->maximumWidth(), [VH] { return VH->sizeHint().width(); });
    const int H = HH->isHidden() ? 0 : Extent(HH->minimumHeight(), HH->maximumHeight(), [HH] { return HH->sizeHint().height(); });
    const QMargins M = viewportMargins();
    // The margins are added back so that the last layout does not count. With a header of 20 and a
    // band of 20, a viewport 60 high gives 60 + 20 + 20 - 20 = 80, the same as before there was a
    // band.
    int CellsWidth = viewport()->width() + M.left() + M.right() - W;
    const int Full = viewport()->height() + M.top() + M.bottom() - H;
    int CellsHeight = Full;
    // The receiver gets the addresses of both sizes and may lower the height to claim a band: 60
    // out of 80 leaves a footer of 20. The addresses point to locals and hold for this call only.
    // The width is not read back.
    Perform(DrawInfoMessage, reinterpret_cast<WPARAM>(&CellsWidth), reinterpret_cast<LPARAM>(&CellsHeight));
    // A height above the full one gives no band, and a negative one gives at most the whole
    // height.
    FFooterHeight = std::clamp(Full - CellsHeight, 0, std::max(0, Full));
    setViewportMargins(W, H, 0, FFooterHeight);
    const QRect VG = viewport()->geometry();
    VH->setGeometry(VG.left() - W, VG.top(), W, VG.height());
    HH->setGeometry(VG.left(), VG.top() - H, VG.width(), H);
    // Scrolling goes by whole rows and whole columns: the range ends where the last ones fit.
    auto FitFromEnd = [](QHeaderView *AHeader, int AExtent, const std::vector<int> &ASkip = {}) {
      int In = 0;
      for (int Pos = AHeader->count() - 1, Used = 0; Pos >= 0; --Pos) {
        const int L = AHeader->logicalIndex(Pos);
        if (AHeader->isSectionHidden(L) || std::find(ASkip.begin(), ASkip.end(), L) != ASkip.end())
          continue;
        Used += AHeader->sectionSize(L);
        if (Used > AExtent)
          break;
        ++In;
      }
      return std::max(In, 1);
    };
    auto SetRange = [](QScrollBar *ABar, int ACount, int AIn) {
      ABar->setRange(0, std::max(0, ACount - AIn));
      ABar->setPageStep(AIn);
      ABar->setSingleStep(1);
    };
    const int RowsIn = FitFromEnd(VH, VG.height());
    SetRange(verticalScrollBar(), VH->count() - VH->hiddenSectionCount(), RowsIn);
    // The fixed columns stay: the others scroll in the room they leave.
    const std::vector<int> Visible = VisibleColumns();
    const int Frozen = FrozenCount();
    const std::vector<int> Fixed(Visible.begin(), Visible.begin() + Frozen);
    const int ColCount = int(Visible.size()) - Frozen;
    const int ColsIn = FitFromEnd(HH, VG.width() - FrozenWidth(), Fixed);
    SetRange(horizontalScrollBar(), ColCount, ColsIn);
    // All scrolling columns fit, so an offset left from an earlier scroll is cleared.
    if (ColsIn >= ColCount)
      HH->setOffset(0);
    if (viewport()->size() == Before)
      break; // the scroll bars shown or hidden changed nothing
  }
  // Cleared before ArrangeColumns, which sets the flag for itself and needs the new scroll ranges.
  FInLayout = false;
  ArrangeColumns();
  // Calls the base above the table view on purpose: QTableView's version would lay the headers and
  // margins out again and undo the band.
  QAbstractItemView::updateGeometries();
}

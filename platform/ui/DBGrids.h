#pragma once
// TDBGrid: the grid base of the program's data grids, a table view over TDataSetModel.
//
// The grid's current row and the dataset's current record follow each other both ways
// (a click or a key moves the record, a move of the record moves the selection); leaving
// a row posts its edit, because moving the dataset does. A cell is edited in place when
// dgEditing is on, the grid and the column are not read-only and CanEditCell agrees; the
// in-place editor accepts only the field's valid characters and offers the column's pick
// list as a drop-down. The title row is the header (dgTitles), the indicator column the
// vertical header, 11 pixels wide (dgIndicator), and shows the current record's mark. The
// grid draws its solid lines itself, as 1-pixel rectangles where the table view draws them (the
// table view's own, drawn with a pen, are left out: its grid style is Qt::NoPen).
//
// What the forms' grids build on:
// - Columns(): the model's columns; widths, visibility and order follow them, and a title
//   dragged (TitleButtonAllowMove) or resized by the user changes the column.
// - TitleClick(Column) on a title click when TitleButtons is on; the base sets or turns
//   the sort marker of that column (SortedField, SortMarker) and fires OnTitleBtnClick.
// - OnGetCellParams: the font and background of each cell, asked while the fields read the
//   cell's record; GetCellParams is the virtual that calls it.
// - DrawColumnCell after each data cell is painted; ColExit when the selected column is
//   left; CanEditCell before an in-place edit starts.
// - The drawing-information message: whenever the grid lays out its cells it sends itself
//   DrawInfoMessage with wParam and lParam pointing to the usable width and height of the
//   cell area, and lays the cells out in what the receiver left (the rest of the height
//   stays free at the bottom, for a footer: FooterRect()); when the top-left cell changes
//   (scrolling) it sends the same message with wParam and lParam -1.
// - MultiSelect (dgMultiSelect): rows are selected with Ctrl and Shift; SelectedRows()
//   gives their view rows.
// - FixedCols: the first FixedCols visible columns stay at the left while the other columns
//   scroll horizontally under them, a whole column a step (the columns scrolled off stand
//   before the fixed ones in the header, out of sight). Left and Home go through the
//   columns in their own order, so Left from the first column in sight scrolls back.
#include "platform/ui/Controls.h"
#include "platform/ui/DataSetModel.h"

#include <QTableView>

#include <vector>

enum TDBGridOption : unsigned {
  dgEditing = 1u << 0,
  dgAlwaysShowEditor = 1u << 1,
  dgTitles = 1u << 2,
  dgIndicator = 1u << 3,
  dgColumnResize = 1u << 4,
  dgColLines = 1u << 5,
  dgRowLines = 1u << 6,
  dgTabs = 1u << 7,
  dgRowSelect = 1u << 8,
  dgAlwaysShowSelection = 1u << 9,
  dgConfirmDelete = 1u << 10,
  dgCancelOnExit = 1u << 11,
  dgMultiSelect = 1u << 12,
};
using TDBGridOptions = unsigned;
constexpr TDBGridOptions DefaultDBGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize |
                                                dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
                                                dgCancelOnExit;

enum TSortMarker { smNone, smDown, smUp };

// The states of a painted cell.
enum TGridDrawStateItem : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

class TDBGrid;
using TGetCellParamsEvent =
    std::function<void(TObject *Sender, TField *Field, TFont &AFont, TColor &Background, bool Highlight)>;
using TTitleClickEvent = std::function<void(TObject *Sender, int ACol, TField *Field)>;
using TDBGridClickEvent = std::function<void(TColumn *Column)>;

class TDBGrid : public QTableView, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(int RowsHeight READ RowsHeight WRITE SetRowsHeight)
  Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
public:
  // The message number of the drawing information (the program's WM_USER + 4118).
  static constexpr UINT DrawInfoMessage = WM_USER + 4118;
  // Width of the indicator column.
  static constexpr int IndicatorWidth = 11;

  explicit TDBGrid(TComponent *AOwner = nullptr);
  ~TDBGrid() override;
  QString ClassName() const override { return QStringLiteral("TDBGrid"); }

  TDataSource *DataSource() const { return FModel->DataSource(); }
  void SetDataSource(TDataSource *AValue);
  TDataSet *DataSet() const { return FModel->DataSet(); }
  TDataSetModel *Model() const { return FModel; }
  TDBGridColumns &Columns() { return FModel->Columns(); }
  const TDBGridColumns &Columns() const { return FModel->Columns(); }

  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions AValue);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  int RowsHeight() const { return FRowsHeight; }
  void SetRowsHeight(int AValue);
  bool AutoSizeRows() const { return FAutoSizeRows; }
  void SetAutoSizeRows(bool AValue) { FAutoSizeRows = AValue; }
  // True-or-false fields show as check boxes in place of their text (the library's grid).
  bool BooleanCheckBoxes() const { return FBooleanCheckBoxes; }
  void SetBooleanCheckBoxes(bool AValue) { FBooleanCheckBoxes = AValue; }
  // Data columns kept at the left while the others scroll.
  int FixedCols() const { return FFixedCols; }
  virtual void SetFixedCols(int AValue);
  bool TitleButtons() const { return FTitleButtons; }
  void SetTitleButtons(bool AValue) { FTitleButtons = AValue; }
  bool TitleButtonAllowMove() const { return FTitleButtonAllowMove; }
  void SetTitleButtonAllowMove(bool AValue);
  bool MultiSelect() const { return (FOptions & dgMultiSelect) != 0; }
  void SetMultiSelect(bool AValue);
  TFont TitleFont() const { return FTitleFont; }
  void SetTitleFont(const TFont &AValue);

  // The selected column (index into Columns, -1 when none) and its field.
  int SelectedIndex() const;
  void SetSelectedIndex(int AValue);
  TField *SelectedField() const;
  TColumn *SelectedColumn() const;
  // The in-place editor is open.
  bool EditorMode() const;
  // View rows of the selected rows (multi-select), in order.
  std::vector<int> SelectedRows() const;
  // The leftmost non-fixed column in view, counting the visible columns with the indicator
  // as column 0 (the first data column is 1, also without indicator).
  int LeftCol() const;
  // The visible columns kept at the left (FixedCols as far as there are visible columns
  // after them to scroll; 0 otherwise) and their width.
  int FrozenCount() const;
  int FrozenWidth() const;
  // The free band under the cells that the drawing-information receiver kept (empty when none).
  QRect FooterRect() const;
  // The rectangle of a data cell in the grid's coordinates.
  QRect CellRect(int ARow, int ACol) const;

  // Sort marker of the sorted field's column.
  QString SortedField() const { return FSortedField; }
  void SetSortedField(const QString &AValue);
  TSortMarker SortMarker() const { return FSortMarker; }
  void SetSortMarker(TSortMarker AValue);

  TGetCellParamsEvent OnGetCellParams;
  TTitleClickEvent OnTitleBtnClick;
  TDBGridClickEvent OnTitleClick;
  std::function<void(TObject *Sender, WORD &Key, TShiftState Shift)> OnKeyDown;
  TNotifyEvent OnColExit;
  TNotifyEvent OnDblClick;
  std::function<void(TObject *Sender, TField *Field, bool &AllowEdit)> OnCanEditCell;

  // Lays the cells out again (after the columns or the free band changed).
  void LayoutChanged();

protected:
  virtual void GetCellParams(TField *AField, TFont &AFont, TColor &ABackground, bool AHighlight);
  virtual void TitleClick(TColumn *AColumn);
  virtual void DrawColumnCell(const QRect &ARect, int ADataCol, TColumn *AColumn, TGridDrawState AState) {}
  virtual void ColExit();
  virtual bool CanEditCell(TField *AField);
  // Key handling in the Delphi form: set AKey to 0 to consume it.
  virtual void KeyDown(WORD &AKey, TShiftState AShift);
  virtual void DblClick();
  // The dataset opened or closed.
  virtual void LinkActive(bool AValue) {}
  // Cell editors the grid base does not make itself are shown by descendants; the base
  // hides its own editor when asked.
  void CloseInPlaceEditor();

  void paintEvent(QPaintEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override;
  bool edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent) override;
  void updateGeometries() override;
  void scrollContentsBy(int ADx, int ADy) override;
  void scrollTo(const QModelIndex &AIndex, ScrollHint AHint = EnsureVisible) override;
  QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;

private:
  friend class TDBGridDelegate;
  void ApplyColumns();
  // Puts the header's sections in the order the horizontal scroll asks for (the scrolled-off
  // columns, the fixed ones, the rest) and the header's offset after the scrolled-off ones.
  void ArrangeColumns();
  // The logical indices of the visible columns in their own order.
  std::vector<int> VisibleColumns() const;
  void FollowDataSet(int ARow);
  void ApplyOptions();
  void SectionMoved(int ALogical, int AOldVisual, int ANewVisual);
  void SectionResized(int ALogical, int AOldSize, int ANewSize);
  void SectionClicked(int ALogical);
  void UpdateSortIndicator();
  // The grid lines of the dirty area, where the table view draws them.
  void PaintGridLines(const QRegion &ARegion);
  TDataSetModel *FModel;
  TDBGridOptions FOptions = DefaultDBGridOptions;
  bool FReadOnly = false;
  int FRowsHeight = 17;
  bool FAutoSizeRows = true;
  bool FBooleanCheckBoxes = false;
  int FFixedCols = 0;
  bool FTitleButtons = false;
  bool FTitleButtonAllowMove = false;
  TFont FTitleFont;
  QString FSortedField;
  TSortMarker FSortMarker = smNone;
  int FFooterHeight = 0;
  bool FSyncing = false;
  bool FApplying = false;
  bool FInLayout = false;
  bool FArranging = false;
  int FLastCol = -1;
  int FLastLeft = -1, FLastTopRow = -1;
  bool FLinkActive = false;
};

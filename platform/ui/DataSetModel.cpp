/*
 * Turns dataset events and column changes into Qt model signals, and answers the views' questions
 * by reading fields on demand. Events come in through the data link and end either in a full
 * reset, when rows or columns may differ, or in a repaint of the cells and headers touched. Column
 * setters report to their collection, which passes on a structure change or a look change at once,
 * or holds it until the outermost EndUpdate. Views are told the row count stored by the last
 * reset, not the live one. A one-cell cache serves painting, so a path that alters what cells show
 * must clear it before it signals.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/vcl/Application.h"

#include <QFontMetrics>

#include <algorithm>

// The model's link to its data source: the dataset's events become model signals.
class TModelDataLink : public TDataLink {
public:
  explicit TModelDataLink(TDataSetModel *AModel) : FModel(AModel) {}

protected:
  void ActiveChanged() override { FModel->DataSetActiveChanged(); }
  void DataSetChanged() override { FModel->DataSetChanged(); }
  void DataSetScrolled(int) override { FModel->DataSetScrolled(); }
  void RecordChanged(TField *) override { FModel->RecordChanged(); }
  void LayoutChanged() override { FModel->FieldsChanged(); }
  // Goes the way of a data change because starting or dropping an insert changes the number of
  // rows, which only that path compares.
  void EditingChanged() override { FModel->DataSetChanged(); }

private:
  TDataSetModel *FModel;
};

// TColumnTitle ------------------------------------------------------------------------------

QString TColumnTitle::Caption() const {
  if (FCaption)
    return *FCaption;
  if (TField *F = FColumn->Field())
    return F->DisplayLabel();
  return FColumn->FieldName();
}

void TColumnTitle::SetCaption(const QString &AValue) {
  // An empty string counts as assigned too: the title is then blank and no longer falls back to
  // the field's label.
  FCaption = AValue;
  FColumn->Changed(false);
}

TFont TColumnTitle::Font() const {
  return FFont ? *FFont : FColumn->Collection()->Model()->DefaultFont();
}

void TColumnTitle::SetFont(const TFont &AValue) {
  FFont = AValue;
  FColumn->Changed(false);
}

void TColumnTitle::SetColor(TColor AValue) {
  FColor = AValue;
  FColumn->Changed(false);
}

void TColumnTitle::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  FColumn->Changed(false);
}

// TColumn ---------------------------------------------------------------------------------------

TColumn::TColumn(TDBGridColumns *ACollection) : FCollection(ACollection) {}

// Linear search by identity, so the position is right after any insert or move; -1 means the
// column is not in the collection, and SetIndex then does nothing.
int TColumn::Index() const {
  const auto &Items = FCollection->FItems;
  for (size_t I = 0; I < Items.size(); ++I)
    if (Items[I].get() == this)
      return int(I);
  return -1;
}

void TColumn::Assign(const TColumn &ASource) {
  if (&ASource == this)
    return;
  FFieldName = ASource.FFieldName;
  // The title is copied member by member because its FColumn must go on pointing to this column,
  // not to the source's. The optionals are copied as they are, so an unset one is not frozen at
  // its present default.
  FTitle.FCaption = ASource.FTitle.FCaption;
  FTitle.FFont = ASource.FTitle.FFont;
  FTitle.FColor = ASource.FTitle.FColor;
  FTitle.FAlignment = ASource.FTitle.FAlignment;
  FWidth = ASource.FWidth;
  FVisible = ASource.FVisible;
  FColor = ASource.FColor;
  FFont = ASource.FFont;
  FReadOnly = ASource.FReadOnly;
  FButtonStyle = ASource.FButtonStyle;
  FAlignment = ASource.FAlignment;
  FDropDownRows = ASource.FDropDownRows;
  FPickList.Assign(&ASource.FPickList);
  Changed(true);
}

void TColumn::SetIndex(int AValue) { FCollection->MoveColumn(Index(), AValue); }

void TColumn::SetFieldName(const QString &AValue) {
  if (FFieldName == AValue)
    return;
  FFieldName = AValue;
  Changed(true);
}

TField *TColumn::Field() const {
  TDataSet *D = FCollection->Model()->DataSet();
  // Looked up by name on each call; no field pointer is kept that could dangle when the dataset
  // rebuilds its fields.
  return D && !FFieldName.isEmpty() ? D->FindField(FFieldName) : nullptr;
}

int TColumn::Width() const {
  if (FWidth)
    return *FWidth;
  TField *F = Field();
  if (!F)
    return 64;
  const QFontMetrics M(Font().ToQFont());
  // The wider of data and title, each with 4 pixels to spare: with a zero 7 pixels wide, a
  // DisplayWidth of 10 and a caption of 90 pixels, it is max(74, 94) = 94.
  return std::max(M.horizontalAdvance(QLatin1Char('0')) * F->DisplayWidth() + 4,
                  QFontMetrics(Title().Font().ToQFont()).horizontalAdvance(Title().Caption()) + 4);
}

void TColumn::SetWidth(int AValue) {
  // Compares with the assigned width only, so setting a width equal to the computed default still
  // fixes it. A repeated value sends no signal, which stops the echo when a view writes its
  // section size back.
  if (FWidth && *FWidth == AValue)
    return;
  FWidth = AValue;
  const int I = Index();
  // Reported by a signal of its own, outside BeginUpdate and EndUpdate: a width needs no model
  // reset, which would cost the views their selection.
  if (I >= 0)
    FCollection->Model()->ColumnWidthSet(I, AValue);
}

void TColumn::SetVisible(bool AValue) {
  if (FVisible == AValue)
    return;
  FVisible = AValue;
  Changed(true);
}

void TColumn::SetColor(TColor AValue) {
  FColor = AValue;
  Changed(false);
}

TFont TColumn::Font() const { return FFont ? *FFont : FCollection->Model()->DefaultFont(); }

void TColumn::SetFont(const TFont &AValue) {
  FFont = AValue;
  Changed(false);
}

TAlignment TColumn::Alignment() const {
  if (FAlignment)
    return *FAlignment;
  TField *F = Field();
  if (!F)
    return taLeftJustify;
  // A left alignment on the field is taken as not set, so a numeric field that has it still shows
  // at the right. Left-aligned numbers need the column's own alignment.
  if (F->Alignment != taLeftJustify)
    return TAlignment(F->Alignment);
  return dynamic_cast<TNumericField *>(F) ? taRightJustify : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  Changed(false);
}

void TColumn::Changed(bool AStructure) { FCollection->Changed(AStructure); }

// TDBGridColumns -----------------------------------------------------------------------------

TColumn *TDBGridColumns::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FItems[size_t(AIndex)].get();
}

TColumn *TDBGridColumns::Add() { return Insert(Count()); }

TColumn *TDBGridColumns::Insert(int AIndex) {
  FState = csCustomized;
  AIndex = std::clamp(AIndex, 0, Count());
  // Columns are held by pointer, so a TColumn handed out earlier stays valid when the vector grows
  // or is reordered.
  auto It = FItems.insert(FItems.begin() + AIndex, std::make_unique<TColumn>(this));
  Changed(true);
  return It->get();
}

void TDBGridColumns::Delete(int AIndex) {
  // Called for its range check alone: a bad index throws before anything is erased.
  Items(AIndex);
  FItems.erase(FItems.begin() + AIndex);
  Changed(true);
}

void TDBGridColumns::Clear() {
  if (FItems.empty())
    return;
  FItems.clear();
  Changed(true);
}

TColumn *TDBGridColumns::ColumnByFieldName(const QString &AFieldName) const {
  for (const auto &C : FItems)
    if (C->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
      return C.get();
  return nullptr;
}

void TDBGridColumns::Assign(const TDBGridColumns &ASource) {
  if (&ASource == this)
    return;
  BeginUpdate();
  FItems.clear();
  FState = csCustomized;
  for (const auto &C : ASource.FItems) {
    FItems.push_back(std::make_unique<TColumn>(this));
    FItems.back()->Assign(*C);
  }
  // Set by hand because clearing the list reports nothing; with an empty source no column would
  // have marked the change.
  FPendingStructure = true;
  EndUpdate();
}

void TDBGridColumns::SetState(TDBGridColumnsState AValue) {
  if (AValue == FState)
    return;
  FState = AValue;
  // Only the way back to csDefault touches the columns; turning to csCustomized keeps the present
  // ones.
  if (FState == csDefault)
    RebuildColumns();
}

// With no open dataset the result is an empty collection, so default columns vanish when the
// dataset closes.
void TDBGridColumns::RebuildColumns() {
  BeginUpdate();
  FItems.clear();
  if (TDataSet *D = FModel->DataSet(); D && D->Active())
    for (TField *F : D->Fields())
      if (F->Visible) {
        // Written straight into the list: Insert would turn the state to csCustomized and the
        // columns would stop following the fields.
        FItems.push_back(std::make_unique<TColumn>(this));
        FItems.back()->FFieldName = F->FieldName();
      }
  FPendingStructure = true;
  EndUpdate();
}

void TDBGridColumns::BeginUpdate() { ++FUpdateCount; }

void TDBGridColumns::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored. With two nested updates the first EndUpdate
  // takes the count from 2 to 1 and returns, the second reaches 0 and reports.
  if (FUpdateCount == 0 || --FUpdateCount > 0)
    return;
  // Both flags are cleared before any signal goes out, so a listener that opens an update of its
  // own starts clean. A structure change covers a pending look change, since the reset makes views
  // read everything again.
  const bool Structure = std::exchange(FPendingStructure, false);
  const bool Look = std::exchange(FPendingLook, false);
  if (Structure)
    FModel->ColumnsStructureChanged();
  else if (Look)
    FModel->ColumnsLookChanged();
}

void TDBGridColumns::Changed(bool AStructure) {
  if (FUpdateCount > 0) {
    (AStructure ? FPendingStructure : FPendingLook) = true;
    return;
  }
  if (AStructure)
    FModel->ColumnsStructureChanged();
  else
    FModel->ColumnsLookChanged();
}

void TDBGridColumns::MoveColumn(int AFrom, int ATo) {
  if (AFrom < 0 || AFrom >= Count())
    return;
  ATo = std::clamp(ATo, 0, Count() - 1);
  if (AFrom == ATo)
    return;
  // ATo is the place after the move: in A B C D, moving 0 to 2 removes A and inserts it at 2 of B
  // C D, giving B C A D.
  auto C = std::move(FItems[size_t(AFrom)]);
  FItems.erase(FItems.begin() + AFrom);
  FItems.insert(FItems.begin() + ATo, std::move(C));
  Changed(true);
}

// TDataSetModel ---------------------------------------------------------------------------------

TDataSetModel::TDataSetModel(QObject *AParent)
    : QAbstractTableModel(AParent), FLink(std::make_unique<TModelDataLink>(this)),
      FColumns(std::make_unique<TDBGridColumns>(this)) {}

TDataSetModel::~TDataSetModel() {
  // Members are destroyed in reverse order, which would remove the columns before the link.
  // Cutting the link first keeps a late dataset event from reaching columns that are gone.
  FLink.reset();
}

TDataSource *TDataSetModel::DataSource() const { return FLink->DataSource(); }

void TDataSetModel::SetDataSource(TDataSource *AValue) {
  if (AValue == FLink->DataSource())
    return;
  FLink->SetDataSource(AValue);
  // A new source is handled like an opening or closing: rows, default columns and the current row
  // are all taken afresh.
  DataSetActiveChanged();
}

TDataSet *TDataSetModel::DataSet() const { return FLink->DataSet(); }

void TDataSetModel::SetDefaultFont(const TFont &AValue) {
  FDefaultFont = AValue;
  ColumnsLookChanged();
}

int TDataSetModel::CountRows() const {
  TDataSet *D = DataSet();
  if (!D || !D->Active() || !FLink->Active())
    return 0;
  return D->RecordCount() + (D->State() == dsInsert ? 1 : 0);
}

int TDataSetModel::CurrentRow() const {
  TDataSet *D = DataSet();
  if (!D || !FLink->Active())
    return -1;
  // RecNo counts from 1, view rows from 0.
  return D->RecNo() - 1;
}

void TDataSetModel::MoveToRow(int ARow) {
  TDataSet *D = DataSet();
  const int Cur = CurrentRow();
  // A request for the row already current ends here, so a view that answers CurrentRowChanged by
  // calling back does not loop or disturb a pending edit.
  if (!D || Cur < 0 || ARow < 0 || ARow == Cur || ARow >= FRowCount)
    return;
  if (D->State() == dsInsert && ARow > Cur)
    --ARow; // the rows after the inserted one are the stored rows from its place on
  D->MoveBy(ARow - Cur);
}

bool TDataSetModel::ReadRow(int ARow, const std::function<void()> &AReader) const {
  TDataSet *D = DataSet();
  if (!D || ARow < 0 || ARow >= FRowCount)
    return false;
  const int Cur = CurrentRow();
  if (ARow == Cur) {
    AReader();
    return true;
  }
  // The record being inserted has no stored row, so rows below it shift by one: with the insert at
  // view row 3, view row 5 is stored row 4 and view row 2 stays 2.
  const int Stored = D->State() == dsInsert && ARow > Cur ? ARow - 1 : ARow;
  return D->ReadRow(Stored, AReader);
}

// An exception from a field's text or from OnCellParams passes through to the caller; data()
// catches it, a direct caller must be ready for it.
TDataSetModel::TCellParams TDataSetModel::Cell(int ARow, int ACol, bool AHighlight) const {
  TCellParams P;
  if (ACol < 0 || ACol >= FColumns->Count())
    return P;
  TColumn *C = FColumns->Items(ACol);
  P.Font = C->Font();
  P.Background = C->Color();
  P.Alignment = C->Alignment();
  TField *F = C->Field();
  // Runs the handler last, so it can override the column's font and background, and for a column
  // without a field too. If the row does not exist, the column's own look is returned with empty
  // text.
  ReadRow(ARow, [&] {
    if (F) {
      P.Text = F->DisplayText();
      if (F->DataType() == ftBoolean)
        P.Checked = !F->IsNull() && F->AsBoolean();
    }
    if (OnCellParams)
      OnCellParams(ARow, C, F, P.Font, P.Background, AHighlight);
  });
  return P;
}

// Gives the stored count, because Qt requires a change in rows to be announced before views see
// it; a live count could differ in between.
int TDataSetModel::rowCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : FRowCount; }

int TDataSetModel::columnCount(const QModelIndex &AParent) const {
  return AParent.isValid() ? 0 : FColumns->Count();
}

QVariant TDataSetModel::data(const QModelIndex &AIndex, int ARole) const {
  if (!AIndex.isValid())
    return QVariant();
  switch (ARole) {
  case Qt::DisplayRole:
  case Qt::FontRole:
  case Qt::BackgroundRole:
  case Qt::ForegroundRole:
  case Qt::TextAlignmentRole:
    break;
  // Bypasses the cache, which holds the display text and not the text to edit.
  case Qt::EditRole: {
    TField *F = FColumns->Items(AIndex.column())->Field();
    QString S;
    if (F)
      ReadRow(AIndex.row(), [&] { S = F->Text(); });
    return S;
  }
  default:
    return QVariant();
  }
  // One read serves the font, colour, alignment and text roles of a cell. The cached look is the
  // one without highlight.
  if (FCache.Row != AIndex.row() || FCache.Col != AIndex.column()) {
    try {
      FCache.Params = Cell(AIndex.row(), AIndex.column());
    } catch (...) {
      // A form's text or colour handler failed on this record: the cell stays empty.
      FCache.Params = TCellParams();
    }
    // The key is set after a failure as well, so a failing handler is not run again for the cell's
    // other roles.
    FCache.Row = AIndex.row();
    FCache.Col = AIndex.column();
  }
  const TCellParams &P = FCache.Params;
  switch (ARole) {
  case Qt::DisplayRole:
    return P.Text;
  case Qt::FontRole:
    return P.Font.ToQFont();
  case Qt::BackgroundRole:
    return ColorToQColor(P.Background);
  case Qt::ForegroundRole:
    return ColorToQColor(P.Font.Color);
  default: {
    const Qt::Alignment H = P.Alignment == taRightJustify ? Qt::AlignRight
                            : P.Alignment == taCenter     ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    return int(H | Qt::AlignVCenter);
  }
  }
}

bool TDataSetModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole) {
  // SetText writes to the current record, so a value committed for any other row is refused rather
  // than stored in the wrong record.
  if (!AIndex.isValid() || ARole != Qt::EditRole || AIndex.row() != CurrentRow())
    return false;
  TColumn *C = FColumns->Items(AIndex.column());
  TField *F = C->Field();
  TDataSource *S = DataSource();
  if (!F || !S || C->ReadOnly() || F->ReadOnly)
    return false;
  bool Done = false;
  CallGuarded(nullptr, [&] {
    if (S->State() != dsEdit && S->State() != dsInsert) {
      if (!S->AutoEdit)
        return;
      S->Edit();
    }
    // Unchanged text is not written, so leaving an editor without typing does not run the field's
    // SetText.
    if (AValue.toString() != F->Text())
      F->SetText(AValue.toString());
    // Reached last: without AutoEdit, or after an exception, the result stays false.
    Done = true;
  });
  return Done;
}

QVariant TDataSetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation == Qt::Vertical) {
    // Only the current row has a mark, which is why a move must refresh the headers of both the
    // old and the new row.
    if (ARole != Qt::DisplayRole || ASection != CurrentRow())
      return QVariant();
    TDataSet *D = DataSet();
    if (D && D->State() == dsInsert)
      return QStringLiteral("*");
    if (D && D->State() == dsEdit)
      return QStringLiteral("I");
    return QStringLiteral("▶");
  }
  if (ASection < 0 || ASection >= FColumns->Count())
    return QVariant();
  const TColumnTitle &T = FColumns->Items(ASection)->Title();
  switch (ARole) {
  case Qt::DisplayRole:
    return T.Caption();
  case Qt::FontRole:
    return T.Font().ToQFont();
  case Qt::ForegroundRole:
    return ColorToQColor(T.Font().Color);
  case Qt::TextAlignmentRole:
    return int((T.Alignment() == taRightJustify ? Qt::AlignRight
                : T.Alignment() == taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft) |
               Qt::AlignVCenter);
  default:
    return QVariant();
  }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &AIndex) const {
  if (!AIndex.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags R = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  TColumn *C = FColumns->Items(AIndex.column());
  TField *F = C->Field();
  TDataSet *D = DataSet();
  // Needs a stored field (fkData), so calculated and lookup fields are never editable. The row
  // plays no part here; setData checks it.
  if (F && D && D->CanModify() && !C->ReadOnly() && !F->ReadOnly && F->FieldKind == fkData)
    R |= Qt::ItemIsEditable;
  return R;
}

void TDataSetModel::Reset() {
  beginResetModel();
  // The count may change only between the begin and end calls. Views lose their current index and
  // selection in a reset, so callers that follow the record announce the current row afterwards.
  FRowCount = CountRows();
  FCache.Row = -1;
  endResetModel();
}

void TDataSetModel::DataSetActiveChanged() {
  if (FColumns->State() == csDefault) {
    FColumns->RebuildColumns(); // resets the model
  } else {
    Reset();
  }
  FLastCurrent = CurrentRow();
  emit StateChanged();
  emit CurrentRowChanged(FLastCurrent);
}

void TDataSetModel::DataSetChanged() {
  const int Rows = CountRows();
  // With an equal count the cells are refreshed in place, which spares the views a reset.
  if (Rows != FRowCount) {
    Reset();
  } else {
    FCache.Row = -1;
    if (FRowCount > 0)
      emit dataChanged(index(0, 0), index(FRowCount - 1, std::max(0, columnCount() - 1)));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, FRowCount - 1));
  }
  emit StateChanged();
  const int Cur = CurrentRow();
  FLastCurrent = Cur;
  emit CurrentRowChanged(Cur);
}

void TDataSetModel::DataSetScrolled() {
  const int Cur = CurrentRow();
  const int Old = FLastCurrent;
  // Stored before the signals, so a listener that moves the record again finds the right old row.
  FLastCurrent = Cur;
  FCache.Row = -1;
  if (Old >= 0 && Old < FRowCount)
    emit headerDataChanged(Qt::Vertical, Old, Old);
  if (Cur >= 0 && Cur < FRowCount)
    emit headerDataChanged(Qt::Vertical, Cur, Cur);
  emit CurrentRowChanged(Cur);
}

void TDataSetModel::RecordChanged() {
  const int Cur = CurrentRow();
  FCache.Row = -1;
  // Refreshes the whole row, not one cell, because a handler may colour a cell by the value of
  // another field.
  if (Cur >= 0 && Cur < FRowCount && columnCount() > 0)
    emit dataChanged(index(Cur, 0), index(Cur, columnCount() - 1));
}

void TDataSetModel::FieldsChanged() {
  if (FColumns->State() == csDefault)
    FColumns->RebuildColumns();
  else
    ColumnsStructureChanged();
}

void TDataSetModel::ColumnsStructureChanged() {
  // Reset comes first, so listeners of ColumnsChanged already find the new column count.
  Reset();
  emit ColumnsChanged();
}

void TDataSetModel::ColumnsLookChanged() {
  FCache.Row = -1;
  if (FRowCount > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
  // Checked apart from the rows: titles are shown, and must be refreshed, even when there are no
  // records.
  if (columnCount() > 0)
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TDataSetModel::ColumnWidthSet(int AColumn, int AWidth) { emit ColumnWidthChanged(AColumn, AWidth); }

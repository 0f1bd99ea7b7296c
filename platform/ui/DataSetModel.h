#pragma once
// TDataSetModel: the one model between a dataset and the item views of the program. Every
// grid shows its data source through it; its columns (TColumn, a TDBGridColumns collection
// the model owns) say which field each view column shows and how.
//
// Rows are the dataset's visible records in order; while a record is being inserted it is
// one more row at its place. A cell of the current record reads the fields themselves (the
// edit buffer while editing); a cell of any other row is read with TDataSet::ReadRow, so
// painting never moves the dataset's record nor fires its scroll events. Cells show the
// field's DisplayText (DisplayFormat, OnGetText), edit its Text and are written through
// the field's SetText (OnSetText) after the data source put the dataset into edit state.
// Posting is the dataset's own: moving to another record posts the pending edit.
//
// Columns: with no columns of its own (State csDefault) the collection follows the
// dataset's visible fields whenever it opens or its fields change; adding a column makes
// the collection the form's own (csCustomized), kept as it is. Every column property has
// its default until it is set: the title caption the field's DisplayLabel, the width from
// the field's DisplayWidth, colour clWindow, the font and title font the model's
// DefaultFont, the alignment the field's (numbers right-aligned), 7 drop-down rows.
// Hidden columns stay in the model (the view hides them); model column i is column i.
#include "platform/db/DataSource.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Graphics.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSetModel;
class TDBGridColumns;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
enum TDBGridColumnsState { csDefault, csCustomized };

class TColumn;

class TColumnTitle : public TObject {
public:
  explicit TColumnTitle(TColumn *AColumn) : FColumn(AColumn) {}
  QString ClassName() const override { return QStringLiteral("TColumnTitle"); }
  // The assigned caption, else the field's display label, else the field name.
  QString Caption() const;
  void SetCaption(const QString &AValue);
  bool CaptionAssigned() const { return FCaption.has_value(); }
  TFont Font() const;
  void SetFont(const TFont &AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);

private:
  friend class TColumn;
  TColumn *FColumn;
  std::optional<QString> FCaption;
  std::optional<TFont> FFont;
  TColor FColor = clBtnFace;
  TAlignment FAlignment = taLeftJustify;
};

class TColumn : public TObject {
public:
  explicit TColumn(TDBGridColumns *ACollection);
  QString ClassName() const override { return QStringLiteral("TColumn"); }
  TDBGridColumns *Collection() const { return FCollection; }
  // Takes every property of ASource (field, title, width, visibility, colours, fonts, read-only,
  // button, alignment, drop-down rows, pick list); what ASource left at its default stays a
  // default here.
  void Assign(const TColumn &ASource);

  // Position in the collection; setting it moves the column (clamped to the last place).
  int Index() const;
  void SetIndex(int AValue);
  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString &AValue);
  // The dataset's field of that name (nullptr when none or no dataset).
  TField *Field() const;
  TColumnTitle &Title() { return FTitle; }
  const TColumnTitle &Title() const { return FTitle; }
  int Width() const;
  void SetWidth(int AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TFont Font() const;
  void SetFont(const TFont &AValue);
  bool FontAssigned() const { return FFont.has_value(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TColumnButtonStyle AValue) { FButtonStyle = AValue; }
  TAlignment Alignment() const;
  void SetAlignment(TAlignment AValue);
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int AValue) { FDropDownRows = AValue; }
  // Values offered by the cell's drop-down list.
  TStringList &PickList() { return FPickList; }
  const TStringList &PickList() const { return FPickList; }
  // The cell takes only a value of the pick list, chosen from the drop-down (typed keys
  // are ignored).
  bool PickListOnly() const { return FPickListOnly; }
  void SetPickListOnly(bool AValue) { FPickListOnly = AValue; }

private:
  friend class TColumnTitle;
  friend class TDBGridColumns;
  void Changed(bool AStructure);
  TDBGridColumns *FCollection;
  QString FFieldName;
  TColumnTitle FTitle{this};
  std::optional<int> FWidth;
  bool FVisible = true;
  TColor FColor = clWindow;
  std::optional<TFont> FFont;
  bool FReadOnly = false;
  TColumnButtonStyle FButtonStyle = cbsAuto;
  std::optional<TAlignment> FAlignment;
  int FDropDownRows = 7;
  TStringList FPickList;
  bool FPickListOnly = false;
};

class TDBGridColumns {
public:
  explicit TDBGridColumns(TDataSetModel *AModel) : FModel(AModel) {}
  TDBGridColumns(const TDBGridColumns &) = delete;
  TDBGridColumns &operator=(const TDBGridColumns &) = delete;
  TDataSetModel *Model() const { return FModel; }

  int Count() const { return int(FItems.size()); }
  TColumn *Items(int AIndex) const; // EListError when out of range
  TColumn *operator[](int AIndex) const { return Items(AIndex); }
  // A new column at the end; the collection becomes the form's own (csCustomized).
  TColumn *Add();
  // A new column at AIndex (clamped).
  TColumn *Insert(int AIndex);
  void Delete(int AIndex);
  void Clear();
  // The first column showing the field (case-blind), or nullptr.
  TColumn *ColumnByFieldName(const QString &AFieldName) const;
  // The columns become copies of ASource's, in its order (the collection becomes the form's
  // own); the views hear of it once.
  void Assign(const TDBGridColumns &ASource);

  TDBGridColumnsState State() const { return FState; }
  // csDefault drops the columns and follows the fields again.
  void SetState(TDBGridColumnsState AValue);
  // Columns made from the dataset's visible fields (State stays csDefault).
  void RebuildColumns();

  // Changes between BeginUpdate and EndUpdate reach the views once, at the end.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

private:
  friend class TColumn;
  void Changed(bool AStructure);
  void MoveColumn(int AFrom, int ATo);
  TDataSetModel *FModel;
  std::vector<std::unique_ptr<TColumn>> FItems;
  TDBGridColumnsState FState = csDefault;
  int FUpdateCount = 0;
  bool FPendingStructure = false, FPendingLook = false;
};

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TDataSetModel(QObject *AParent = nullptr);
  ~TDataSetModel() override;

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);
  TDataSet *DataSet() const;
  TDBGridColumns &Columns() { return *FColumns; }
  const TDBGridColumns &Columns() const { return *FColumns; }

  // The font of columns and titles that set none.
  TFont DefaultFont() const { return FDefaultFont; }
  void SetDefaultFont(const TFont &AValue);

  // What one cell shows.
  struct TCellParams {
    QString Text;
    TFont Font;
    TColor Background = clWindow;
    TAlignment Alignment = taLeftJustify;
    // A true-or-false field's value (false when null or of another type).
    bool Checked = false;
  };
  // Colours and font of a cell, asked while the fields read the cell's record (the
  // record of view row ARow). The grids set it to run their forms' handlers.
  std::function<void(int ARow, TColumn *AColumn, TField *AField, TFont &AFont, TColor &ABackground,
                     bool AHighlight)>
      OnCellParams;
  // Text, font, colour and alignment of a cell (AHighlight: the cell is highlighted).
  TCellParams Cell(int ARow, int ACol, bool AHighlight = false) const;
  // Runs AReader while the fields read the record of view row ARow (the current record
  // directly); false when there is no such row.
  bool ReadRow(int ARow, const std::function<void()> &AReader) const;

  // The view row of the dataset's current record (-1 when none).
  int CurrentRow() const;
  // Moves the dataset to view row ARow (posting a pending edit, as any move does).
  void MoveToRow(int ARow);

  // QAbstractTableModel.
  int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole = Qt::EditRole) override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &AIndex) const override;

signals:
  // The dataset's current record changed (moved, reopened, inserted, deleted).
  void CurrentRowChanged(int ARow);
  // Columns were added, removed, moved, shown or hidden, or bound to other fields.
  void ColumnsChanged();
  // A column's width was set.
  void ColumnWidthChanged(int AColumn, int AWidth);
  // The dataset's state changed (browse, edit, insert, closed).
  void StateChanged();

private:
  friend class TDBGridColumns;
  friend class TColumn;
  friend class TModelDataLink;
  void ColumnsStructureChanged();
  void ColumnsLookChanged();
  void ColumnWidthSet(int AColumn, int AWidth);
  void DataSetActiveChanged();
  void DataSetChanged();
  void DataSetScrolled();
  void RecordChanged();
  void FieldsChanged();
  void Reset();
  int CountRows() const;
  std::unique_ptr<TDataLink> FLink;
  std::unique_ptr<TDBGridColumns> FColumns;
  TFont FDefaultFont;
  int FRowCount = 0;
  int FLastCurrent = -1;
  // The cell read last: the view asks one cell for each of its roles in turn.
  mutable struct {
    int Row = -1, Col = -1;
    TCellParams Params;
  } FCache;
};

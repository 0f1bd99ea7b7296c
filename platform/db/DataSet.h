#pragma once
// TDataSet: the one dataset engine of the program. Every query, memory table and
// IBX-style dataset derives from it; the rows are held in compact records
// (RecordBuffer.h) and read through the field objects (Fields.h).
//
// Delphi semantics kept: states (dsBrowse, dsEdit, dsInsert ...), the Before/After
// events (a handler raising EAbort stops the operation and the exception reaches the
// caller, where the application drops it silently), navigation posting a pending
// edit first, DisableControls counting, bookmarks, Locate/Lookup, calculated fields,
// filtering through OnFilterRecord, and cached updates (the change log is kept per
// record with its update status until CommitUpdates or CancelUpdates).
#include "platform/db/Fields.h"
#include "platform/db/RecordBuffer.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TDataSource;

enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange,
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

enum TDataAction { daFail, daAbort, daRetry };

// A bookmark: an opaque value naming one record; empty means none.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet *DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet *DataSet, EDatabaseError &E, TDataAction &Action)>;
using TFilterRecordEvent = std::function<void(TDataSet *DataSet, bool &Accept)>;

class TDataSet : public TComponent {
public:
  explicit TDataSet(TComponent *AOwner = nullptr);
  ~TDataSet() override;
  QString ClassName() const override { return QStringLiteral("TDataSet"); }

  // Fields ---------------------------------------------------------------------
  TFields &Fields() { return FFields; }
  const TFields &Fields() const { return FFields; }
  TFieldDefs &FieldDefs() { return FFieldDefs; }
  // Raises EDatabaseError "Field 'X' not found" (names compared case-blind).
  TField *FieldByName(const QString &AFieldName) const;
  TField *FindField(const QString &AFieldName) const;
  int FieldCount() const { return FFields.Count(); }
  // Values of one field, or of several ("A;B": a list of values).
  Variant FieldValues(const QString &AFieldNames) const;
  void SetFieldValues(const QString &AFieldNames, const Variant &AValue);
  // The fields named in "A;B" (raising when one is missing).
  QList<TField *> GetFieldList(const QString &AFieldNames) const;
  void GetFieldNames(QStringList &AList) const;
  // Creates the fields from the field definitions (closed dataset, no fields yet).
  void CreateFields();
  bool DefaultFields() const { return FDefaultFields; }

  // Open and close -------------------------------------------------------------
  bool Active() const { return FState != dsInactive; }
  virtual void SetActive(bool AValue);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }
  bool IsEmpty() const;
  bool CanModify() const { return !FReadOnly; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }

  // Navigation -----------------------------------------------------------------
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int ADistance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsSequenced() const { return true; }
  // 1-based position among the visible records; 0 on an empty dataset.
  int RecNo() const;
  void SetRecNo(int AValue);
  int RecordCount() const;
  // Records held, also those the filter hides (0 when closed).
  int StoredRecordCount() const { return Active() ? int(FRows.size()) : 0; }

  // Editing --------------------------------------------------------------------
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void AppendRecord(const QVariantList &AValues);
  void InsertRecord(const QVariantList &AValues);
  // Posts a pending edit when modified, cancels it otherwise.
  void CheckBrowseMode();
  void UpdateRecord(); // lets the data-aware controls write their pending edits
  void ClearFields();
  void Refresh();

  // Data-aware controls ---------------------------------------------------------
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // Bookmarks ------------------------------------------------------------------
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark &AValue) { GotoBookmark(AValue); }
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark &ABookmark); // "Record not found" when gone
  void FreeBookmark(TBookmark &ABookmark) { ABookmark.clear(); }
  bool BookmarkValid(const TBookmark &ABookmark) const;
  // Order of two bookmarks in the dataset: -1, 0, 1 (empty ones first).
  int CompareBookmarks(const TBookmark &A, const TBookmark &B) const;

  // Searching ------------------------------------------------------------------
  // KeyFields "A;B"; AKeyValues one value, or a list with one value per field.
  bool Locate(const QString &AKeyFields, const Variant &AKeyValues, TLocateOptions AOptions = 0);
  Variant Lookup(const QString &AKeyFields, const Variant &AKeyValues, const QString &AResultFields);

  // Filtering --------------------------------------------------------------------
  // Filter text: with filtering on a record shows when the text holds and OnFilterRecord
  // accepts it. The text holds when empty or " 1=1"; any other text raises EDatabaseError
  // naming it (switching filtering on, opening filtered, or checking a record).
  QString Filter;
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool AValue);
  static bool FilterTextHolds(const QString &AText);

  // Calculated fields ---------------------------------------------------------------
  bool AutoCalcFields = true;

  // Cached updates ---------------------------------------------------------------
  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool AValue);
  bool UpdatesPending() const { return !FChangeOrder.empty(); }
  int ChangeCount() const { return int(FChangeOrder.size()); }
  TUpdateStatus UpdateStatus() const;
  void CommitUpdates();  // forgets the change log: the changes are now the data
  void CancelUpdates();  // restores every record as it was fetched
  void RevertRecord();   // restores the current record
  virtual int ApplyUpdates(int AMaxErrors = -1);

  // Events -------------------------------------------------------------------------
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
  TFilterRecordEvent OnFilterRecord;

  // Engine use -------------------------------------------------------------------------
  Variant GetFieldValue(const TField *AField) const;
  void SetFieldValue(TField *AField, const Variant &AValue);
  Variant GetOldFieldValue(const TField *AField) const;
  Variant GetCurFieldValue(const TField *AField) const;
  // Value of a data field in the visible record ARow (0-based), for list views.
  Variant RowFieldValue(int ARow, const TField *AField) const;
  // Reads the visible record ARow (0-based) without moving to it, for list views: AReader
  // runs while the fields (values, texts, OnGetText, calculated and lookup fields) and
  // RecNo answer for that record. The current record, the state and the edit buffer stay
  // as they are and no event fires but OnCalcFields for that record. False (AReader not
  // run) when there is no such record.
  bool ReadRow(int ARow, const std::function<void()> &AReader) const;
  // The data sources attached (TDataSource registers itself).
  void AddDataSource(TDataSource *ASource);
  void RemoveDataSource(TDataSource *ASource);
  void DataEvent(TDataEvent AEvent, TField *AField = nullptr, int AInfo = 0);
  void FieldListChanged();
  // Statistics: bytes held by the stored records (without the list of pointers).
  size_t RecordMemory() const;
  // Bytes of the blocks that hold the fetched rows and of the edited records.
  size_t ArenaMemory() const;

protected:
  // Descendants fill the field definitions and the rows here. Called between
  // BeforeOpen and AfterOpen; the fields exist when FetchRows runs.
  virtual void InternalInitFieldDefs() {}
  virtual void InternalOpen() {}   // field definitions known, fields bound: load the rows
  virtual void InternalClose() {}
  virtual void InternalRefresh();  // reload the rows (default: nothing)
  // Writes a posted or deleted record when the dataset does not cache its updates.
  // ANew is null for a deletion, AOld for an insertion. Raise to refuse.
  // An inserted record may receive values the database generated (its key).
  virtual void InternalApplyRecord(TUpdateStatus AKind, DbRecord::TRecord *ANew, const DbRecord::TRecord *AOld) {}
  // Where a record comes from: a field value of a stored record (also old records).
  Variant RecordValue(const DbRecord::TRecord *ARecord, const TField *AField) const;

  // Row loading for descendants.
  const DbRecord::TLayout &Layout() const { return FLayout; }
  DbRecord::TBuilder &Builder() { return *FBuilder; }
  void AppendBuiltRecord(); // Finish the builder's record and add it to the rows
  void TrimFetchedRows();   // after loading: the rows' last block keeps only what it holds
  DbRecord::TArena &RowArena(); // where fetched records are built in place
  void AppendFetchedRecord(DbRecord::TRecord *ARecord); // one built in RowArena()
  void ClearRows();
  void ResetCursor();       // to the first visible row after loading
  int CurrentRow() const { return FCurrent; }
  void SetCurrentRow(int ARow); // an index into FRows (clamped), -1 for none
  quint32 NextRecordId() { return ++FLastId; }
  void CheckActive() const;
  void CheckBrowse() const;
  void SetState(TDataSetState AState);
  // The steps that run the events; descendants override them to add their own work.
  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoBeforeRefresh();
  virtual void DoAfterRefresh();
  virtual void DoOnNewRecord();
  // Sorts the rows by the fields (the current record stays current).
  struct TSortKey {
    TField *Field;
    bool Descending;
    bool CaseInsensitive;
  };
  void SortRows(const std::vector<TSortKey> &AKeys);
  void CalculateFields();
  bool RecordVisible(const DbRecord::TRecord *ARecord) const;
  void CheckFilterText() const; // raises when filtering is on and Filter is not supported

  struct TChange {
    DbRecord::TRecord *Original = nullptr; // as fetched (null for an inserted record)
    DbRecord::TRecord *Deleted = nullptr;  // the record last seen, for deleted records
    TUpdateStatus Status = usUnmodified;
    int Position = 0;                      // row position at deletion
  };
  // Change log, in the order the records were first changed.
  const std::vector<quint32> &ChangeOrder() const { return FChangeOrder; }
  const TChange *FindChange(quint32 AId) const;
  DbRecord::TRecord *FindCurrentRecord(quint32 AId) const;
  // Data fields in slot order.
  const std::vector<TField *> &DataFields() const { return FDataFields; }

  DbRecord::TRowList FRows;

private:
  // The bulk load of a memory table reads the source's current record as it is stored.
  friend class TADMemTable;
  void OpenCursor();
  void CloseCursor();
  void BindFields();
  void UnbindFields();
  void MoveTo(int ARow); // ARow: index into FRows of a visible row, or -1
  // Moves to the visible row ARow (an index into FRows) between the scroll events.
  void ScrollTo(int ARow);
  int FirstVisible(int AFrom, int AStep) const;
  int VisibleRowIndex(int ARow) const; // index into FRows of the visible row ARow, or -1
  const DbRecord::TRecord *ActiveRecord() const;
  void BeginInsert(bool AAppend);
  void InternalPostRecord();
  void LogChange(quint32 AId, TUpdateStatus AKind, DbRecord::TRecord *AOld, int APosition);
  void FreeChangeLog();
  bool RecordMatches(const DbRecord::TRecord *R, const QList<TField *> &AFields,
                     const QVariantList &AValues, TLocateOptions AOptions) const;
  int FindRowById(quint32 AId) const;
  void NotifyDataSources(TDataEvent AEvent, TField *AField, int AInfo);
  void CallEvent(const TDataSetNotifyEvent &AEvent) {
    if (AEvent)
      AEvent(this);
  }

  TFields FFields;
  TFieldDefs FFieldDefs;
  std::vector<TField *> FDataFields;  // slot order
  std::vector<TField *> FCalcFields;  // calculated and lookup fields
  bool FDefaultFields = false;
  DbRecord::TLayout FLayout;
  std::unique_ptr<DbRecord::TBuilder> FBuilder;
  std::unique_ptr<DbRecord::TArena> FArena; // fetched rows
  TDataSetState FState = dsInactive;
  int FCurrent = -1;                  // index into FRows, -1 when none
  bool FBof = true, FEof = true;
  bool FModified = false;
  bool FReadOnly = false;
  bool FFiltered = false;
  bool FCachedUpdates = false;
  int FDisableCount = 0;
  bool FEnableChanged = false;
  TDataSetState FDisableState = dsInactive;
  quint32 FLastId = 0;
  // Edit buffer: one value per data field; calculated values of the active record.
  std::vector<Variant> FEditValues;
  std::vector<Variant> FCalcValues;
  int FInsertPos = -1;                // where an inserted record goes
  const DbRecord::TRecord *FFilterRecord = nullptr; // record shown to OnFilterRecord
  const DbRecord::TRecord *FReadRecord = nullptr;   // record read by ReadRow
  int FReadRow = -1;                                 // its visible position
  std::unordered_map<quint32, TChange> FChanges;
  std::vector<quint32> FChangeOrder;
  std::vector<TDataSource *> FDataSources;
  bool FInCalc = false;

  friend class TField;
};

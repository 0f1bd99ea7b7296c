/*
 * Holds fetched rows as compact records in FRows and puts a cursor, an edit buffer, calculated
 * fields, filtering, searching and a change log on top of them. Opening gets the field
 * definitions, gives each field a slot and lets InternalOpen supply the rows; a field read then
 * goes to the edit buffer while editing, else to the active record. Moves and searches first
 * settle a pending edit through CheckBrowseMode. Post and Delete either hand the change to
 * InternalApplyRecord at once or, with cached updates, log it in FChanges. A record is owned by
 * FRows or by the change log, and data sources learn of changes through DataEvent.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"

#include <algorithm>

using namespace DbRecord;

namespace {
const QString SNotEditing = QStringLiteral("Dataset not in edit or insert mode");
const QString SDataSetClosed = QStringLiteral("Cannot perform this operation on a closed dataset");
const QString SDataSetOpen = QStringLiteral("Cannot perform this operation on an open dataset");
const QString SDataSetEmpty = QStringLiteral("Cannot perform this operation on an empty dataset");
const QString SDataSetReadOnly = QStringLiteral("Cannot modify a read-only dataset");
const QString SRecordNotFound = QStringLiteral("Record not found");

// Restores a value when the scope ends (also on exceptions).
template <class T> class TRestore {
public:
  // FOld copies the value before the body overwrites it. The variable is held by reference, so it
  // must outlive this object.
  TRestore(T &AVar, T ANew) : FVar(AVar), FOld(AVar) { AVar = ANew; }
  ~TRestore() { FVar = FOld; }
private:
  T &FVar;
  T FOld;
};

// The bookmark is the record's id as raw bytes, not its row number, so it still finds the record
// after a sort, an insert above it or an edit, which keeps the id.
TBookmark MakeBookmark(quint32 AId) {
  return QByteArray(reinterpret_cast<const char *>(&AId), sizeof(AId));
}
bool BookmarkId(const TBookmark &B, quint32 &AId) {
  // An empty or foreign bookmark fails here, before memcpy reads a full id from it. AId stays
  // unset then, so callers must test the result first.
  if (B.size() != int(sizeof(quint32)))
    return false;
  std::memcpy(&AId, B.constData(), sizeof(AId));
  return true;
}
} // namespace

TDataSet::TDataSet(TComponent *AOwner) : TComponent(AOwner), FFields(this) {}

// By the time this runs the derived part is gone, so virtual calls such as InternalClose no longer
// reach it. A derived dataset with its own cursor to release has to close in its own destructor.
// Exceptions are swallowed because one leaving a destructor ends the program.
TDataSet::~TDataSet() {
  if (Active()) {
    try {
      CloseCursor();
    } catch (...) {
    }
  }
  FState = dsInactive;
  // Loops over a copy, since a source may take itself off FDataSources while it is being told.
  // FDataSet is cleared first, so the source no longer points here when DataSetDestroyed runs.
  for (TDataSource *S : std::vector<TDataSource *>(FDataSources))
    S->FDataSet = nullptr, S->DataSetDestroyed();
  FDataSources.clear();
  std::vector<TField *> L(FFields.begin(), FFields.end());
  for (TField *F : L) {
    // Only fields without an owner are deleted here; an owned field is just unlinked and left to
    // its owner.
    F->FDataSet = nullptr;
    if (!F->Owner())
      delete F;
  }
  FreeChangeLog();
  ClearRows();
  FArena.reset();
}

// Fields ------------------------------------------------------------------------------

TField *TDataSet::FieldByName(const QString &AFieldName) const { return FFields.FieldByName(AFieldName); }
TField *TDataSet::FindField(const QString &AFieldName) const { return FFields.FindField(AFieldName); }

QList<TField *> TDataSet::GetFieldList(const QString &AFieldNames) const {
  QList<TField *> L;
  for (const QString &N : AFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    QString T = N.trimmed();
    if (!T.isEmpty())
      L.append(FieldByName(T));
  }
  return L;
}

void TDataSet::GetFieldNames(QStringList &AList) const {
  AList.clear();
  if (FFields.Count() > 0)
    for (TField *F : FFields)
      AList.append(F->FieldName());
  else
    for (int I = 0; I < FFieldDefs.Count(); ++I)
      AList.append(FFieldDefs.Items(I).Name);
}

Variant TDataSet::FieldValues(const QString &AFieldNames) const {
  QList<TField *> L = GetFieldList(AFieldNames);
  // One name gives the plain value, several give a list in the order of the names: "ID" may return
  // 5, "ID;NAME" returns a list of two. Lookup passes such a result on as its key values.
  if (L.size() == 1)
    return L[0]->AsVariant();
  QVariantList V;
  for (TField *F : L)
    V.append(F->AsVariant());
  return V;
}

void TDataSet::SetFieldValues(const QString &AFieldNames, const Variant &AValue) {
  QList<TField *> L = GetFieldList(AFieldNames);
  if (L.size() == 1) {
    L[0]->SetAsVariant(AValue);
    return;
  }
  // value() yields an invalid Variant past the end of the list, so with three fields and two
  // values the third field is set to an empty value.
  QVariantList V = AValue.toList();
  for (int I = 0; I < L.size(); ++I)
    L[I]->SetAsVariant(V.value(I));
}

void TDataSet::CreateFields() {
  for (int I = 0; I < FFieldDefs.Count(); ++I) {
    std::unique_ptr<TField> F = FFieldDefs.Items(I).CreateFieldObject();
    // The mark tells UnbindFields which fields were made by this open and have to be deleted
    // again; fields that existed before stay.
    F->FDefaultField = true;
    F->SetDataSet(this);
    F.release(); // owned by the dataset now
  }
}

void TDataSet::FieldListChanged() { DataEvent(deFieldListChange); }

// Numbers the fields for storage. Data fields count through the record slots and the other kinds
// through FCalcValues, each from 0, so the fields data, calculated, data get slots 0, 0 and 1.
// FRecordSlot therefore means nothing without FieldKind.
void TDataSet::BindFields() {
  FDefaultFields = false;
  if (FFields.Count() == 0) {
    CreateFields();
    FDefaultFields = true;
  }
  FDataFields.clear();
  FCalcFields.clear();
  std::vector<TFieldStorage> Slots;
  // The definitions by case-folded name, the first of a name as IndexOf finds it (a
  // dataset of many columns looked each one up among all of them at every open).
  QHash<QString, int> Defs;
  Defs.reserve(FFieldDefs.Count());
  for (int I = 0; I < FFieldDefs.Count(); ++I) {
    const QString Key = FoldedFieldName(FFieldDefs.Items(I).Name);
    if (!Defs.contains(Key))
      Defs.insert(Key, I);
  }
  for (TField *F : FFields) {
    if (F->FieldKind == fkData) {
      const int D = Defs.value(FoldedFieldName(F->FieldName()), -1);
      // A data field without a definition is an error only while FFieldDefs.Updated is false.
      // Otherwise it still gets a slot, and its field number and origin stay as they were.
      if (D < 0 && !FFieldDefs.Updated)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(F->FieldName()), Name());
      if (D >= 0) {
        const TFieldDef &Def = FFieldDefs.Items(D);
        F->FFieldNo = D + 1;
        // An origin set beforehand wins over the one from the definition.
        if (F->Origin.isEmpty())
          F->Origin = Def.Origin;
      }
      F->FRecordSlot = int(FDataFields.size());
      FDataFields.push_back(F);
      Slots.push_back(F->Storage());
    } else {
      F->FRecordSlot = int(FCalcFields.size());
      FCalcFields.push_back(F);
    }
  }
  // Slots, FDataFields and, later, FEditValues share one index. Edit and InternalPostRecord copy
  // by that index, so the three must keep the same order.
  FLayout.Build(Slots);
  FBuilder = std::make_unique<TBuilder>(FLayout);
  FCalcValues.assign(FCalcFields.size(), Variant());
}

void TDataSet::UnbindFields() {
  if (FDefaultFields) {
    // Works on a copy because Remove changes FFields during the loop.
    std::vector<TField *> L(FFields.begin(), FFields.end());
    for (TField *F : L)
      if (F->FDefaultField) {
        F->FDataSet = nullptr;
        FFields.Remove(F);
        delete F;
      }
    FDefaultFields = false;
  }
  FDataFields.clear();
  FCalcFields.clear();
  FCalcValues.clear();
  FBuilder.reset();
}

// Open and close ---------------------------------------------------------------------------

void TDataSet::SetActive(bool AValue) {
  if (AValue == Active())
    return;
  if (AValue) {
    DoBeforeOpen();
    OpenCursor();
    DoAfterOpen();
    // An open that yields no visible record sends no AfterScroll.
    if (!IsEmpty())
      DoAfterScroll();
  } else {
    DoBeforeClose();
    // Closing drops an unposted edit instead of posting it. BeforeClose has already run with the
    // edit values still in place, so a handler can post them there.
    if (FState == dsEdit || FState == dsInsert) {
      FEditValues.clear();
      FModified = false;
    }
    CloseCursor();
    DoAfterClose();
  }
}

// The order is fixed: definitions first, then BindFields, which builds the layout and the record
// builder, then InternalOpen, whose rows are made with them. The filter text is checked before
// anything changes, so a refused text leaves the dataset closed as it was.
void TDataSet::OpenCursor() {
  CheckFilterText();
  FState = dsOpening;
  try {
    InternalInitFieldDefs();
    BindFields();
    InternalOpen();
  } catch (...) {
    // An error while cleaning up is swallowed, so that the caller gets the one that made the open
    // fail.
    try {
      InternalClose();
    } catch (...) {
    }
    FreeChangeLog();
    ClearRows();
    UnbindFields();
    FState = dsInactive;
    throw;
  }
  FState = dsBrowse;
  FModified = false;
  ResetCursor();
  DataEvent(deUpdateState);
}

void TDataSet::CloseCursor() {
  FState = dsInactive;
  FFilterRecord = nullptr;
  InternalClose();
  // The change log must go before the rows: ClearRows releases the arena only when FChanges is
  // empty. UnbindFields comes last and takes the builder and the default fields with it.
  FreeChangeLog();
  ClearRows();
  UnbindFields();
  FCurrent = -1;
  FBof = FEof = true;
  DataEvent(deUpdateState);
}

void TDataSet::InternalRefresh() {}

void TDataSet::ClearRows() {
  for (TRecord *R : FRows)
    FreeRecord(R);
  FRows.clear();
  FCurrent = -1;
  if (FChanges.empty()) // the change log may still hold records of the arena
    FArena.reset();
}

void TDataSet::TrimFetchedRows() {
  if (FArena)
    FArena->Trim();
}

TArena &TDataSet::RowArena() {
  if (!FArena)
    FArena = std::make_unique<TArena>();
  return *FArena;
}

void TDataSet::AppendFetchedRecord(TRecord *ARecord) { FRows.push_back(ARecord); }

// Expects the row's values to be in FBuilder already, which exists only between BindFields and
// UnbindFields. Reset empties it for the next row.
void TDataSet::AppendBuiltRecord() {
  if (!FArena)
    FArena = std::make_unique<TArena>();
  FRows.push_back(FBuilder->Finish(NextRecordId(), usUnmodified, FArena.get()));
  FBuilder->Reset();
}

void TDataSet::ResetCursor() {
  // After an open the cursor stands on the first visible row with FBof set; FEof is set as well
  // only when no row is visible.
  FCurrent = FirstVisible(0, 1);
  FBof = true;
  FEof = FCurrent < 0;
  CalculateFields();
}

void TDataSet::SetCurrentRow(int ARow) {
  // The wanted row is forced into range, so row 9 of 5 becomes index 4. If the filter hides that
  // row, the next visible one is taken, or else the nearest before it.
  FCurrent = FRows.empty() ? -1 : qBound(0, ARow, int(FRows.size()) - 1);
  if (FCurrent >= 0 && !RecordVisible(FRows[size_t(FCurrent)])) {
    int N = FirstVisible(FCurrent, 1);
    FCurrent = N >= 0 ? N : FirstVisible(FCurrent, -1);
  }
  FBof = FEof = FCurrent < 0;
  CalculateFields();
}

void TDataSet::CheckActive() const {
  if (!Active())
    DatabaseError(SDataSetClosed, Name());
}

void TDataSet::CheckBrowse() const { CheckActive(); }

void TDataSet::SetState(TDataSetState AState) {
  if (FState != AState) {
    FState = AState;
    FModified = false;
    DataEvent(deUpdateState);
  }
}

bool TDataSet::IsEmpty() const {
  if (!Active())
    return true;
  // A new record lives only in the edit buffer and FCurrent may be -1, so inserting into a dataset
  // without rows must be handled before the cursor test.
  if (FState == dsInsert)
    return false;
  return FCurrent < 0;
}

// Visibility and position ------------------------------------------------------------------

bool TDataSet::FilterTextHolds(const QString &AText) {
  // Only texts that hold for any record are accepted: blanks, or "1=1" in any spacing such as "1 =
  // 1". Real conditions have to come from OnFilterRecord.
  QString T = AText;
  T.remove(QLatin1Char(' '));
  return T.isEmpty() || T == QLatin1String("1=1");
}

void TDataSet::CheckFilterText() const {
  if (FFiltered && !FilterTextHolds(Filter))
    DatabaseError(QStringLiteral("Filter text '%1' is not supported").arg(Filter), Name());
}

// Puts the record under test into FFilterRecord and the state to dsFilter, so that fields read
// inside OnFilterRecord show that record and not the current one. Both are restored even when the
// handler raises. The handler runs anew at each call, so counting or numbering rows under a filter
// walks through the records.
bool TDataSet::RecordVisible(const TRecord *ARecord) const {
  if (!FFiltered || !OnFilterRecord)
    return true;
  CheckFilterText();
  auto *Self = const_cast<TDataSet *>(this);
  TRestore<const TRecord *> R1(Self->FFilterRecord, ARecord);
  TRestore<TDataSetState> R2(Self->FState, dsFilter);
  bool Accept = true;
  OnFilterRecord(Self, Accept);
  return Accept;
}

// Walks from AFrom in steps of 1 or -1. A start outside the rows gives -1 at once, so callers may
// pass Row + 1 or size - 1 without checking for the end or for an empty dataset.
int TDataSet::FirstVisible(int AFrom, int AStep) const {
  for (int I = AFrom; I >= 0 && I < int(FRows.size()); I += AStep)
    if (RecordVisible(FRows[size_t(I)]))
      return I;
  return -1;
}

const TRecord *TDataSet::ActiveRecord() const {
  // The record under a filter test comes first, then the one ReadRow is showing, then the
  // cursor's. Field reads depend on this order to see the borrowed record.
  if (FFilterRecord)
    return FFilterRecord;
  if (FReadRecord)
    return FReadRecord;
  if (FCurrent >= 0 && FCurrent < int(FRows.size()))
    return FRows[size_t(FCurrent)];
  return nullptr;
}

void TDataSet::MoveTo(int ARow) {
  FCurrent = ARow;
  CalculateFields();
}

// The row must exist and be visible, and a pending edit must be settled already; both callers see
// to that before they pass the row.
void TDataSet::ScrollTo(int ARow) {
  DoBeforeScroll();
  MoveTo(ARow);
  FBof = FEof = false;
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::DoBeforeScroll() { CallEvent(BeforeScroll); }
void TDataSet::DoAfterScroll() { CallEvent(AfterScroll); }
void TDataSet::DoBeforeOpen() { CallEvent(BeforeOpen); }
void TDataSet::DoAfterOpen() { CallEvent(AfterOpen); }
void TDataSet::DoBeforeClose() { CallEvent(BeforeClose); }
void TDataSet::DoAfterClose() { CallEvent(AfterClose); }
void TDataSet::DoBeforeInsert() { CallEvent(BeforeInsert); }
void TDataSet::DoAfterInsert() { CallEvent(AfterInsert); }
void TDataSet::DoBeforeEdit() { CallEvent(BeforeEdit); }
void TDataSet::DoAfterEdit() { CallEvent(AfterEdit); }
void TDataSet::DoBeforePost() { CallEvent(BeforePost); }
void TDataSet::DoAfterPost() { CallEvent(AfterPost); }
void TDataSet::DoBeforeCancel() { CallEvent(BeforeCancel); }
void TDataSet::DoAfterCancel() { CallEvent(AfterCancel); }
void TDataSet::DoBeforeDelete() { CallEvent(BeforeDelete); }
void TDataSet::DoAfterDelete() { CallEvent(AfterDelete); }
void TDataSet::DoBeforeRefresh() { CallEvent(BeforeRefresh); }
void TDataSet::DoAfterRefresh() { CallEvent(AfterRefresh); }
void TDataSet::DoOnNewRecord() { CallEvent(OnNewRecord); }

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  MoveTo(FirstVisible(0, 1));
  FBof = true;
  // FBof stays set although the cursor stands on a real record. FEof is added only when there is
  // none, so a loop until Eof does not start.
  FEof = FCurrent < 0;
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  MoveTo(FirstVisible(int(FRows.size()) - 1, -1));
  FEof = true;
  FBof = FCurrent < 0;
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// Counts visible rows only and returns the signed distance really moved. With 10 visible rows and
// the cursor on index 7, MoveBy(5) reaches 9, finds nothing behind it, sets FEof and returns 2.
// The cursor stays on the last record then; only the flag tells that the end was hit.
int TDataSet::MoveBy(int ADistance) {
  CheckBrowseMode();
  if (ADistance == 0)
    return 0;
  DoBeforeScroll();
  int Moved = 0, Step = ADistance > 0 ? 1 : -1, Row = FCurrent;
  while (Moved != ADistance) {
    // Without a current row the search must not start, since -1 + 1 would land on row 0 and count
    // as a move.
    int N = Row < 0 ? -1 : FirstVisible(Row + Step, Step);
    if (N < 0) {
      if (Step > 0)
        FEof = true;
      else
        FBof = true;
      break;
    }
    Row = N;
    Moved += Step;
  }
  if (Moved != 0) {
    // Only the flag of the side moved away from is cleared, so an FEof just set by the loop
    // survives a partial move.
    if (Step > 0)
      FBof = false;
    else
      FEof = false;
    MoveTo(Row);
  }
  DataEvent(deDataSetScroll, nullptr, Moved);
  DoAfterScroll();
  return Moved;
}

int TDataSet::RecNo() const {
  if (!Active())
    return 0;
  // While ReadRow shows another row, the number is that of the shown row.
  if (FReadRecord)
    return FReadRow + 1;
  int Pos = FState == dsInsert ? FInsertPos : FCurrent;
  if (Pos < 0)
    return FState == dsInsert ? 1 : 0;
  if (!FFiltered || !OnFilterRecord)
    return Pos + 1;
  // Under a filter the number counts visible rows: with row 1 of 0, 1, 2 hidden, the cursor on row
  // 2 gives 2.
  int N = 0;
  for (int I = 0; I < Pos && I < int(FRows.size()); ++I)
    if (RecordVisible(FRows[size_t(I)]))
      ++N;
  return N + 1;
}

void TDataSet::SetRecNo(int AValue) {
  CheckBrowseMode();
  int Count = RecordCount();
  if (Count == 0)
    return;
  // Forces the number into 1 to Count, then turns it into a relative move: from record 3 to 7 it
  // calls MoveBy(4), which skips hidden rows just as RecNo does.
  AValue = qBound(1, AValue, Count);
  int Cur = RecNo();
  if (AValue != Cur)
    MoveBy(AValue - Cur);
}

int TDataSet::RecordCount() const {
  if (!Active())
    return 0;
  if (!FFiltered || !OnFilterRecord)
    return int(FRows.size());
  int N = 0;
  for (const TRecord *R : FRows)
    if (RecordVisible(R))
      ++N;
  return N;
}

// Field values --------------------------------------------------------------------------

Variant TDataSet::RecordValue(const TRecord *ARecord, const TField *AField) const {
  return GetVariant(FLayout, ARecord, AField->FRecordSlot);
}

Variant TDataSet::GetFieldValue(const TField *AField) const {
  if (!Active() || AField->FDataSet != this)
    return Variant();
  if (AField->FieldKind != fkData) {
    // FCalcValues belongs to the current record, not to the one under test, so calculated and
    // lookup fields read as empty inside a filter.
    if (FFilterRecord)
      return Variant();
    // A lookup is not stored; each read searches the other dataset with this record's key values.
    // Inside OnCalcFields it falls through to its FCalcValues slot, which CalculateFields has just
    // cleared and SetFieldValue refuses to fill, so it reads as empty.
    if (AField->FieldKind == fkLookup && FState != dsCalcFields) {
      if (!AField->LookupDataSet || !AField->LookupDataSet->Active())
        return Variant();
      Variant Keys = FieldValues(AField->KeyFields);
      Variant R = AField->LookupDataSet->Lookup(AField->LookupKeyFields, Keys, AField->LookupResultField);
      if (VarIsNull(R))
        return Variant();
      TField *Res = AField->LookupDataSet->FindField(AField->LookupResultField);
      return Res ? Res->ConvertIn(R) : R;
    }
    size_t I = size_t(AField->FRecordSlot);
    return I < FCalcValues.size() ? FCalcValues[I] : Variant();
  }
  // During OnCalcFields the state no longer shows that an edit is running; filled FEditValues tell
  // it instead. This is why Post and Cancel empty the buffer before they recalculate. A record
  // borrowed by the filter or ReadRow is read from storage in any case.
  bool UseEdit = !FFilterRecord && !FReadRecord && (FState == dsEdit || FState == dsInsert ||
                                    (FState == dsCalcFields && !FEditValues.empty()));
  if (UseEdit)
    return FEditValues[size_t(AField->FRecordSlot)];
  const TRecord *R = ActiveRecord();
  return R ? RecordValue(R, AField) : Variant();
}

Variant TDataSet::GetCurFieldValue(const TField *AField) const {
  if (!Active() || AField->FieldKind != fkData)
    return GetFieldValue(AField);
  if (FState == dsInsert)
    return Variant();
  // Reads the stored record even during an edit, so the value before the unposted change can be
  // seen.
  const TRecord *R = FCurrent >= 0 ? FRows[size_t(FCurrent)] : nullptr;
  return R ? RecordValue(R, AField) : Variant();
}

Variant TDataSet::GetOldFieldValue(const TField *AField) const {
  if (!Active() || AField->FieldKind != fkData)
    return GetFieldValue(AField);
  if (FState == dsInsert)
    return Variant();
  const TRecord *R = FCurrent >= 0 ? FRows[size_t(FCurrent)] : nullptr;
  if (!R)
    return Variant();
  // With cached updates the old value is the one before the first logged change, not the last
  // posted one. A logged insert has no original, so it reads as empty.
  if (FCachedUpdates)
    if (const TChange *C = FindChange(RecordId(R))) {
      if (!C->Original)
        return Variant();
      R = C->Original;
    }
  return RecordValue(R, AField);
}

int TDataSet::VisibleRowIndex(int ARow) const {
  if (ARow < 0)
    return -1;
  if (!FFiltered || !OnFilterRecord)
    return ARow < int(FRows.size()) ? ARow : -1;
  // ARow counts visible rows from 0, and N advances only on those. With row 1 hidden, ARow 1 gives
  // index 2.
  for (int I = 0, N = 0; I < int(FRows.size()); ++I)
    if (RecordVisible(FRows[size_t(I)]) && N++ == ARow)
      return I;
  return -1;
}

// Lets AReader see another row through the normal field calls without moving the cursor or sending
// scroll events. It does not nest: inside a filter test or another ReadRow it returns false and
// AReader is not called.
bool TDataSet::ReadRow(int ARow, const std::function<void()> &AReader) const {
  if (!Active() || FReadRecord || FFilterRecord)
    return false;
  const int Index = VisibleRowIndex(ARow);
  if (Index < 0)
    return false;
  auto *Self = const_cast<TDataSet *>(this);
  TRestore<const TRecord *> R1(Self->FReadRecord, FRows[size_t(Index)]);
  TRestore<int> R2(Self->FReadRow, ARow);
  // The calculated values of the read record live beside those of the current one.
  struct TCalcSwap {
    std::vector<Variant> &Values;
    std::vector<Variant> Saved;
    // Saved starts as blanks of the same size and is swapped in, so the shown row begins with
    // empty calculated values while the current record's wait in Saved. The destructor swaps them
    // back, also after an exception.
    explicit TCalcSwap(std::vector<Variant> &AValues) : Values(AValues), Saved(AValues.size()) { std::swap(Values, Saved); }
    ~TCalcSwap() { std::swap(Values, Saved); }
  } Calc(Self->FCalcValues);
  Self->CalculateFields();
  AReader();
  return true;
}

Variant TDataSet::RowFieldValue(int ARow, const TField *AField) const {
  if (!Active() || AField->FieldKind != fkData)
    return Variant();
  const int Index = VisibleRowIndex(ARow);
  if (Index < 0)
    return Variant();
  // The row under edit shows its unposted value. A record being inserted is not among FRows yet,
  // so it cannot be reached here.
  if (Index == FCurrent && (FState == dsEdit))
    return FEditValues[size_t(AField->FRecordSlot)];
  return RecordValue(FRows[size_t(Index)], AField);
}

// A value written into a field, as the field keeps it; what the field cannot read names the
// field (EFieldValueError).
static Variant FieldValueIn(const TField *AField, const Variant &AValue) {
  try {
    return AField->ConvertIn(AValue);
  } catch (const EFieldValueError &) {
    // This error already names its field and passes unchanged; only plain conversion errors get
    // the display name added.
    throw;
  } catch (const EConvertError &E) {
    throw EFieldValueError(AField->DisplayName(), E.Message);
  }
}

void TDataSet::SetFieldValue(TField *AField, const Variant &AValue) {
  CheckActive();
  if (AField->FieldKind != fkData) {
    // Calculated fields can be written only while OnCalcFields runs, and lookup fields not at all.
    if (FState != dsCalcFields || AField->FieldKind == fkLookup)
      DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(AField->DisplayName()), Name());
    FCalcValues[size_t(AField->FRecordSlot)] = FieldValueIn(AField, AValue);
    return;
  }
  if (FState != dsEdit && FState != dsInsert)
    DatabaseError(SNotEditing, Name());
  if (AField->ReadOnly)
    DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(AField->DisplayName()), Name());
  Variant V = FieldValueIn(AField, AValue);
  Variant &Slot = FEditValues[size_t(AField->FRecordSlot)];
  if (AField->OnValidate) {
    // The new value goes into the slot before OnValidate, so the handler reads it through the
    // field. If the handler raises, the old value comes back and FModified is not set by this
    // call.
    Variant Old = Slot;
    Slot = V;
    try {
      AField->OnValidate(AField);
    } catch (...) {
      FEditValues[size_t(AField->FRecordSlot)] = Old;
      throw;
    }
  } else
    Slot = V;
  FModified = true;
  if (AField->OnChange)
    AField->OnChange(AField);
  // Recalculated before the event, so data sources that react to the change already read the new
  // calculated values.
  if (AutoCalcFields)
    CalculateFields();
  DataEvent(deFieldChange, AField);
}

// FInCalc stops a nested call while OnCalcFields runs. The values are cleared before the other
// tests, so results of the previous record do not linger when there is no handler or no current
// record. Lookup fields alone do not start the event, since they are worked out on reading.
void TDataSet::CalculateFields() {
  if (FCalcFields.empty() || FInCalc)
    return;
  std::fill(FCalcValues.begin(), FCalcValues.end(), Variant());
  if (!OnCalcFields || (FCurrent < 0 && FState != dsInsert && FState != dsEdit))
    return;
  bool HasCalc = std::any_of(FCalcFields.begin(), FCalcFields.end(),
                             [](TField *F) { return F->FieldKind == fkCalculated || F->FieldKind == fkInternalCalc; });
  if (!HasCalc)
    return;
  TRestore<bool> R1(FInCalc, true);
  TRestore<TDataSetState> R2(FState, dsCalcFields);
  OnCalcFields(this);
}

// Editing ----------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  if (FState == dsEdit || FState == dsInsert) {
    // UpdateRecord lets data sources write their pending input into the fields first, which may
    // set FModified. Only then is it decided: a changed record is posted, an untouched one
    // cancelled. So leaving a new record in which nothing was entered adds no row.
    UpdateRecord();
    if (FModified)
      Post();
    else
      Cancel();
  }
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert)
    DatabaseError(SNotEditing, Name());
  DataEvent(deUpdateRecord);
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert)
    return;
  // With no current record there is nothing to edit, so a new one is started instead.
  if (FCurrent < 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  if (FReadOnly)
    DatabaseError(SDataSetReadOnly, Name());
  DoBeforeEdit();
  const TRecord *R = FRows[size_t(FCurrent)];
  // The buffer is filled before the state changes, because field reads turn to FEditValues as soon
  // as the state is dsEdit.
  FEditValues.resize(FDataFields.size());
  for (size_t I = 0; I < FDataFields.size(); ++I)
    FEditValues[I] = GetVariant(FLayout, R, int(I));
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

void TDataSet::BeginInsert(bool AAppend) {
  CheckBrowseMode();
  if (FReadOnly)
    DatabaseError(SDataSetReadOnly, Name());
  DoBeforeInsert();
  DoBeforeScroll();
  // Append goes behind the last row; Insert takes the current row's place, or the end when there
  // is none. FCurrent itself is not moved, so Cancel can return to the old record.
  FInsertPos = AAppend || FCurrent < 0 ? int(FRows.size()) : FCurrent;
  FEditValues.assign(FDataFields.size(), Variant());
  std::fill(FCalcValues.begin(), FCalcValues.end(), Variant());
  SetState(dsInsert);
  try {
    // Runs in dsInsert, so that the handler can set default values. If it raises, the insert is
    // undone and the dataset is back in browse state.
    DoOnNewRecord();
  } catch (...) {
    FEditValues.clear();
    FState = dsBrowse;
    FModified = false;
    DataEvent(deUpdateState);
    throw;
  }
  // Defaults set by OnNewRecord do not count as a change, so CheckBrowseMode cancels a record that
  // holds nothing else.
  FModified = false;
  CalculateFields();
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::Append() {
  CheckActive();
  BeginInsert(true);
}

void TDataSet::Insert() {
  CheckActive();
  BeginInsert(false);
}

// The values of a new record in field order; an Unassigned value leaves its field alone.
static void SetFieldsInOrder(TFields &AFields, const QVariantList &AValues) {
  // Positions count over the whole field list: a calculated field uses up its value in AValues
  // though it is not set. Surplus values are ignored.
  for (int I = 0; I < AValues.size() && I < AFields.Count(); ++I)
    if (AFields[I]->FieldKind == fkData && AValues[I].isValid())
      AFields[I]->SetAsVariant(AValues[I]);
}

void TDataSet::AppendRecord(const QVariantList &AValues) {
  Append();
  SetFieldsInOrder(FFields, AValues);
  Post();
}

void TDataSet::InsertRecord(const QVariantList &AValues) {
  Insert();
  SetFieldsInOrder(FFields, AValues);
  Post();
}

void TDataSet::ClearFields() {
  if (FState != dsEdit && FState != dsInsert)
    DatabaseError(SNotEditing, Name());
  // Writes the buffer directly, so OnValidate, OnChange and the fields' ReadOnly are passed by.
  std::fill(FEditValues.begin(), FEditValues.end(), Variant());
  FModified = true;
  CalculateFields();
  DataEvent(deRecordChange);
}

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert)
    DatabaseError(SNotEditing, Name());
  UpdateRecord();
  DataEvent(deCheckBrowseMode);
  DoBeforePost();
  // Checked after BeforePost, which may still fill in missing values. Read-only fields are exempt
  // because SetFieldValue would refuse a value for them. A failure here leaves the record in edit.
  for (TField *F : FDataFields)
    if (F->Required && !F->ReadOnly && VarIsClear(FEditValues[size_t(F->FRecordSlot)]))
      DatabaseError(QStringLiteral("Field '%1' must have a value").arg(F->DisplayName()), Name());
  // FEditValues stays untouched until InternalPostRecord succeeds, so a retry builds the record
  // again from the same values, including changes made by OnPostError. When the error leaves this
  // loop, the dataset is still in edit or insert state.
  for (;;) {
    try {
      InternalPostRecord();
      break;
    } catch (EDatabaseError &E) {
      if (!OnPostError)
        throw;
      TDataAction Action = daFail;
      OnPostError(this, E, Action);
      if (Action == daRetry)
        continue;
      if (Action == daAbort)
        Abort();
      throw;
    }
  }
  FEditValues.clear();
  FState = dsBrowse;
  FModified = false;
  CalculateFields();
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  DoAfterPost();
}

void TDataSet::InternalPostRecord() {
  // An earlier try that failed may have left values in the builder.
  FBuilder->Reset();
  for (size_t I = 0; I < FDataFields.size(); ++I)
    FBuilder->SetVariant(int(I), FEditValues[I]);
  if (FState == dsInsert) {
    std::unique_ptr<TRecord, TRecordDeleter> New(FBuilder->Finish(NextRecordId(), FCachedUpdates ? usInserted : usUnmodified));
    // The change is applied before the row list is touched. If it raises, New frees the record and
    // FRows is as before, which is what the retry in Post builds on.
    if (!FCachedUpdates)
      InternalApplyRecord(usInserted, New.get(), nullptr);
    int Pos = qBound(0, FInsertPos, int(FRows.size()));
    // The record is released only after the insert, so it is still freed if the list cannot grow.
    FRows.insert(FRows.begin() + Pos, New.get());
    TRecord *R = New.release();
    if (FCachedUpdates)
      LogChange(RecordId(R), usInserted, nullptr, Pos);
    FCurrent = Pos;
    // A new record that the filter hides cannot stay current; the cursor goes to the next visible
    // row or, failing that, back.
    if (!RecordVisible(R)) {
      int N = FirstVisible(Pos, 1);
      FCurrent = N >= 0 ? N : FirstVisible(Pos, -1);
    }
    FBof = FEof = false;
    FInsertPos = -1;
  } else {
    TRecord *Old = FRows[size_t(FCurrent)];
    TUpdateStatus OldStatus = RecordStatus(Old);
    // A logged insert stays usInserted however often it is edited, since it still has to be
    // written as a new row.
    TUpdateStatus NewStatus = !FCachedUpdates ? usUnmodified : OldStatus == usInserted ? usInserted : usModified;
    // The new version takes over the old id, so bookmarks and the change log still find it.
    std::unique_ptr<TRecord, TRecordDeleter> New(FBuilder->Finish(RecordId(Old), NewStatus));
    if (!FCachedUpdates)
      InternalApplyRecord(usModified, New.get(), Old);
    FRows[size_t(FCurrent)] = New.release();
    // The log gets the version before the first change, and later ones are freed. Fetched as A and
    // posted as B and then C, the log keeps A, B is freed and FRows holds C.
    if (FCachedUpdates && OldStatus != usInserted && !FindChange(RecordId(Old)))
      LogChange(RecordId(Old), usModified, Old, FCurrent); // the log keeps the original
    else
      FreeRecord(Old);
  }
  FBuilder->Reset();
}

void TDataSet::Cancel() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert)
    return;
  DoBeforeCancel();
  bool WasInsert = FState == dsInsert;
  FEditValues.clear();
  FInsertPos = -1;
  FState = dsBrowse;
  FModified = false;
  if (WasInsert && FCurrent >= int(FRows.size()))
    FCurrent = FirstVisible(int(FRows.size()) - 1, -1);
  CalculateFields();
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  DoAfterCancel();
}

void TDataSet::Delete() {
  CheckActive();
  // A record that was never posted is simply cancelled; no delete events are sent.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FCurrent < 0)
    DatabaseError(SDataSetEmpty, Name());
  if (FReadOnly)
    DatabaseError(SDataSetReadOnly, Name());
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  TRecord *R = FRows[size_t(FCurrent)];
  // The row leaves FRows only after InternalApplyRecord has succeeded, so a failed delete keeps
  // the row and the cursor.
  for (;;) {
    try {
      if (!FCachedUpdates)
        InternalApplyRecord(usDeleted, nullptr, R);
      break;
    } catch (EDatabaseError &E) {
      if (!OnDeleteError)
        throw;
      TDataAction Action = daFail;
      OnDeleteError(this, E, Action);
      if (Action == daRetry)
        continue;
      if (Action == daAbort)
        Abort();
      throw;
    }
  }
  int Pos = FCurrent;
  FRows.erase(FRows.begin() + Pos);
  // Either the log takes over the record or it is freed here; nothing else refers to it after the
  // erase.
  if (FCachedUpdates)
    LogChange(RecordId(R), usDeleted, R, Pos);
  else
    FreeRecord(R);
  FEditValues.clear();
  FState = dsBrowse;
  FModified = false;
  // The following row has moved up to Pos. Deleting B from A, B, C makes C current with neither
  // flag set; deleting C as well falls back to A and sets both FEof and FBof.
  int N = FirstVisible(Pos, 1);
  if (N < 0) {
    N = FirstVisible(Pos - 1, -1);
    FEof = true;
  } else
    FEof = false;
  FBof = N < 0 || FirstVisible(N - 1, -1) < 0;
  if (N < 0)
    FEof = FBof = true;
  MoveTo(N);
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  DoBeforeRefresh();
  // Checked again because a BeforeRefresh handler may have closed the dataset.
  CheckActive();
  InternalRefresh();
  if (FCurrent >= int(FRows.size()))
    FCurrent = FirstVisible(int(FRows.size()) - 1, -1);
  CalculateFields();
  DataEvent(deDataSetChange);
  DoAfterRefresh();
}

// Data-aware controls -----------------------------------------------------------------

void TDataSet::DisableControls() {
  // Calls nest. Only the outermost one records the state that EnableControls compares with at the
  // end.
  if (FDisableCount == 0) {
    FDisableState = FState;
    FEnableChanged = false;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0)
    return;
  if (--FDisableCount == 0) {
    // The held-back events are replaced by at most two: one for a changed state and one for the
    // data. An open dataset sends the data event even if nothing happened in between.
    if (FDisableState != FState)
      NotifyDataSources(deUpdateState, nullptr, 0);
    if (FEnableChanged || FDisableState != dsInactive || FState != dsInactive)
      NotifyDataSources(deDataSetChange, nullptr, 0);
    FEnableChanged = false;
  }
}

void TDataSet::DataEvent(TDataEvent AEvent, TField *AField, int AInfo) {
  // Events are dropped here, not queued. This includes deUpdateRecord, so while controls are
  // disabled UpdateRecord collects no input from the data sources.
  if (FDisableCount > 0) {
    FEnableChanged = true;
    return;
  }
  NotifyDataSources(AEvent, AField, AInfo);
}

void TDataSet::NotifyDataSources(TDataEvent AEvent, TField *AField, int AInfo) {
  // Loops over a copy, because a source may be added or removed in response to the event.
  for (TDataSource *S : std::vector<TDataSource *>(FDataSources))
    S->DataEvent(AEvent, AField, AInfo);
}

void TDataSet::AddDataSource(TDataSource *ASource) {
  if (std::find(FDataSources.begin(), FDataSources.end(), ASource) == FDataSources.end())
    FDataSources.push_back(ASource);
}

void TDataSet::RemoveDataSource(TDataSource *ASource) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), ASource), FDataSources.end());
}

// Bookmarks -------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || FCurrent < 0 || FState == dsInsert)
    return TBookmark();
  return MakeBookmark(RecordId(FRows[size_t(FCurrent)]));
}

int TDataSet::FindRowById(quint32 AId) const {
  for (size_t I = 0; I < FRows.size(); ++I)
    if (RecordId(FRows[I]) == AId)
      return int(I);
  return -1;
}

bool TDataSet::BookmarkValid(const TBookmark &ABookmark) const {
  quint32 Id;
  if (!Active() || !BookmarkId(ABookmark, Id))
    return false;
  int Row = FindRowById(Id);
  return Row >= 0 && RecordVisible(FRows[size_t(Row)]);
}

void TDataSet::GotoBookmark(const TBookmark &ABookmark) {
  // A pending edit is settled before the row is looked up, since posting an insert shifts the row
  // numbers.
  CheckBrowseMode();
  quint32 Id;
  int Row = BookmarkId(ABookmark, Id) ? FindRowById(Id) : -1;
  if (Row < 0 || !RecordVisible(FRows[size_t(Row)]))
    DatabaseError(SRecordNotFound, Name());
  ScrollTo(Row);
}

int TDataSet::CompareBookmarks(const TBookmark &A, const TBookmark &B) const {
  quint32 IA, IB;
  bool HA = BookmarkId(A, IA), HB = BookmarkId(B, IB);
  // Bookmarks compare by the records' present row order, not by id. An unreadable one comes before
  // a readable one and equals another unreadable one; a record no longer among the rows counts as
  // row -1.
  if (!HA || !HB)
    return HA == HB ? 0 : HA ? 1 : -1;
  if (IA == IB)
    return 0;
  int RA = FindRowById(IA), RB = FindRowById(IB);
  return RA < RB ? -1 : RA > RB ? 1 : 0;
}

// Searching ------------------------------------------------------------------------------

bool TDataSet::RecordMatches(const TRecord *R, const QList<TField *> &AFields, const QVariantList &AValues,
                             TLocateOptions AOptions) const {
  for (int I = 0; I < AFields.size(); ++I) {
    const TField *F = AFields[I];
    const Variant &V = AValues[I];
    int Slot = F->FRecordSlot;
    bool StoredNull = IsNull(FLayout, R, Slot);
    // An empty key matches only a null field and a null field only an empty key, so null never
    // equals 0 or an empty text.
    if (VarIsClear(V)) {
      if (!StoredNull)
        return false;
      continue;
    }
    if (StoredNull)
      return false;
    switch (FLayout.Slots[size_t(Slot)]) {
    case TFieldStorage::Int:
      if (GetInt(FLayout, R, Slot) != V.toLongLong())
        return false;
      break;
    case TFieldStorage::Float:
      if (GetFloat(FLayout, R, Slot) != V.toDouble())
        return false;
      break;
    case TFieldStorage::Text: {
      // Reads the string in place without a copy, which requires V to hold a QString. StoredKeys
      // ensures this by turning keys of text fields into strings.
      const QString &S = *static_cast<const QString *>(V.constData());
      if (CompareText(FLayout, R, Slot, S, (AOptions & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive,
                      (AOptions & loPartialKey) != 0) != 0)
        return false;
      break;
    }
    case TFieldStorage::Bytes:
      if (GetBytes(FLayout, R, Slot) != V.toByteArray())
        return false;
      break;
    }
  }
  return true;
}

static QVariantList KeyValueList(const Variant &AKeyValues, int ACount) {
  // A single field takes its value plain or as a list of one. Several fields need a list of
  // exactly their number: "ID;NAME" with one value raises.
  if (ACount == 1 && AKeyValues.typeId() != QMetaType::QVariantList)
    return QVariantList{AKeyValues};
  QVariantList L = AKeyValues.toList();
  if (L.size() != ACount)
    DatabaseError(QStringLiteral("Number of key values does not match the number of key fields"));
  return L;
}

// Key values converted to what the records hold (text for text fields...).
static QVariantList StoredKeys(const QList<TField *> &AFields, const Variant &AKeyValues) {
  QVariantList L = KeyValueList(AKeyValues, int(AFields.size()));
  for (int I = 0; I < L.size(); ++I) {
    // The slot of any other field kind counts in FCalcValues, so RecordMatches would compare it
    // with an unrelated column.
    if (AFields[I]->FieldKind != fkData)
      DatabaseError(QStringLiteral("Field '%1' is not a data field").arg(AFields[I]->FieldName()));
    Variant V = AFields[I]->ConvertIn(L[I]);
    if (AFields[I]->Storage() == TFieldStorage::Text && V.isValid())
      V = V.toString();
    L[I] = V;
  }
  return L;
}

bool TDataSet::Locate(const QString &AKeyFields, const Variant &AKeyValues, TLocateOptions AOptions) {
  CheckBrowseMode();
  QList<TField *> Fields = GetFieldList(AKeyFields);
  QVariantList Keys;
  try {
    Keys = StoredKeys(Fields, AKeyValues);
  } catch (EConvertError &) {
    return false; // a value the field cannot hold matches no record
  }
  // Searches from the first row wherever the cursor stands, and leaves the cursor there when
  // nothing is found. The key test comes first, so OnFilterRecord runs only for matching rows.
  for (int I = 0; I < int(FRows.size()); ++I) {
    const TRecord *R = FRows[size_t(I)];
    if (RecordMatches(R, Fields, Keys, AOptions) && RecordVisible(R)) {
      ScrollTo(I);
      return true;
    }
  }
  return false;
}

Variant TDataSet::Lookup(const QString &AKeyFields, const Variant &AKeyValues, const QString &AResultFields) {
  // The cursor is not moved, yet a pending edit of this dataset is posted or cancelled first.
  CheckBrowseMode();
  QList<TField *> Fields = GetFieldList(AKeyFields);
  QList<TField *> Result = GetFieldList(AResultFields);
  QVariantList Keys;
  try {
    Keys = StoredKeys(Fields, AKeyValues);
  } catch (EConvertError &) {
    return Null();
  }
  for (const TRecord *R : FRows) {
    if (!RecordMatches(R, Fields, Keys, 0) || !RecordVisible(R))
      continue;
    QVariantList L;
    // Result fields other than data fields come back empty, because nothing is calculated for a
    // row that is only looked up.
    for (TField *F : Result)
      L.append(F->ExternalValue(F->FieldKind == fkData ? RecordValue(R, F) : Variant()));
    return L.size() == 1 ? L[0] : Variant(L);
  }
  return Null();
}

void TDataSet::SetFiltered(bool AValue) {
  if (AValue == FFiltered)
    return;
  if (AValue && !FilterTextHolds(Filter))
    DatabaseError(QStringLiteral("Filter text '%1' is not supported").arg(Filter), Name());
  if (Active()) {
    // The pending edit is settled under the old filter setting. Then First is needed, as the
    // current row may be hidden by the new one.
    CheckBrowseMode();
    FFiltered = AValue;
    First();
  } else
    FFiltered = AValue;
}

// Cached updates ----------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool AValue) {
  if (AValue == FCachedUpdates)
    return;
  if (Active() && !AValue && UpdatesPending())
    DatabaseError(QStringLiteral("Cannot switch cached updates off while updates are pending"), Name());
  FCachedUpdates = AValue;
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (FState == dsInsert)
    return usInserted;
  const TRecord *R = ActiveRecord();
  return R ? RecordStatus(R) : usUnmodified;
}

const TDataSet::TChange *TDataSet::FindChange(quint32 AId) const {
  auto It = FChanges.find(AId);
  return It == FChanges.end() ? nullptr : &It->second;
}

TRecord *TDataSet::FindCurrentRecord(quint32 AId) const {
  int Row = FindRowById(AId);
  return Row < 0 ? nullptr : FRows[size_t(Row)];
}

// Takes over AOld; callers must not free it afterwards. A record has at most one entry, and
// FChangeOrder lists its id at the place of its first change, which a later delete does not alter.
void TDataSet::LogChange(quint32 AId, TUpdateStatus AKind, TRecord *AOld, int APosition) {
  auto It = FChanges.find(AId);
  if (AKind == usInserted) {
    FChanges[AId] = TChange{nullptr, nullptr, usInserted, APosition};
    FChangeOrder.push_back(AId);
  } else if (AKind == usModified) {
    FChanges[AId] = TChange{AOld, nullptr, usModified, APosition};
    FChangeOrder.push_back(AId);
  } else if (It == FChanges.end()) { // deleting an unchanged record
    SetRecordStatus(AOld, usDeleted);
    FChanges[AId] = TChange{AOld, nullptr, usDeleted, APosition};
    FChangeOrder.push_back(AId);
  } else if (It->second.Status == usInserted) { // never reached the database: forget it
    FreeRecord(AOld);
    FChanges.erase(It);
    FChangeOrder.erase(std::remove(FChangeOrder.begin(), FChangeOrder.end(), AId), FChangeOrder.end());
  } else { // deleting a modified record: the original stays, the last version is kept too
    It->second.Status = usDeleted;
    It->second.Deleted = AOld;
    It->second.Position = APosition;
  }
}

void TDataSet::FreeChangeLog() {
  for (auto &P : FChanges) {
    // Only the versions held by the log are freed; the current version of an inserted or modified
    // record belongs to FRows.
    if (P.second.Original)
      FreeRecord(P.second.Original);
    if (P.second.Deleted)
      FreeRecord(P.second.Deleted);
  }
  FChanges.clear();
  FChangeOrder.clear();
}

void TDataSet::CommitUpdates() {
  if (!Active())
    return;
  // Deleted records are skipped because they are no longer among the rows; their versions go with
  // the log.
  for (auto &P : FChanges)
    if (P.second.Status != usDeleted)
      if (int Row = FindRowById(P.first); Row >= 0)
        SetRecordStatus(FRows[size_t(Row)], usUnmodified);
  FreeChangeLog();
}

void TDataSet::CancelUpdates() {
  if (!Active())
    return;
  if (FState == dsEdit || FState == dsInsert)
    Cancel();
  // Undone from the last change back, because a logged position fits the rows as they were then.
  // Deleting A and then B from A, B, C logs position 0 twice: B returns first, then A in front of
  // it. The other way round would give B, A, C.
  for (auto It = FChangeOrder.rbegin(); It != FChangeOrder.rend(); ++It) {
    TChange &C = FChanges[*It];
    int Row = FindRowById(*It);
    switch (C.Status) {
    case usInserted:
      if (Row >= 0) {
        FreeRecord(FRows[size_t(Row)]);
        FRows.erase(FRows.begin() + Row);
      }
      break;
    case usModified:
      if (Row >= 0) {
        FreeRecord(FRows[size_t(Row)]);
        SetRecordStatus(C.Original, usUnmodified);
        FRows[size_t(Row)] = C.Original;
        // The original belongs to FRows again; without this, FreeChangeLog would free a live row.
        C.Original = nullptr;
      }
      break;
    case usDeleted: {
      int Pos = qBound(0, C.Position, int(FRows.size()));
      // The original returns as it was before any change. If the record had been modified before
      // the delete, that last version stays in C.Deleted and is freed with the log.
      SetRecordStatus(C.Original, usUnmodified);
      FRows.insert(FRows.begin() + Pos, C.Original);
      C.Original = nullptr;
      break;
    }
    default:
      break;
    }
  }
  FreeChangeLog();
  if (FCurrent >= int(FRows.size()))
    FCurrent = int(FRows.size()) - 1;
  if (FCurrent >= 0 && !RecordVisible(FRows[size_t(FCurrent)]))
    FCurrent = FirstVisible(0, 1);
  if (FCurrent < 0)
    FCurrent = FirstVisible(0, 1);
  FBof = FEof = FCurrent < 0;
  CalculateFields();
  DataEvent(deDataSetChange);
}

void TDataSet::RevertRecord() {
  CheckActive();
  // Only the unposted edit is dropped here; a change already logged for this record stays and
  // needs a second call.
  if (FState == dsEdit || FState == dsInsert) {
    Cancel();
    return;
  }
  if (FCurrent < 0)
    return;
  quint32 Id = RecordId(FRows[size_t(FCurrent)]);
  auto It = FChanges.find(Id);
  if (It == FChanges.end())
    return;
  if (It->second.Status == usInserted) {
    FreeRecord(FRows[size_t(FCurrent)]);
    FRows.erase(FRows.begin() + FCurrent);
    if (FCurrent >= int(FRows.size()))
      FCurrent = int(FRows.size()) - 1;
  } else if (It->second.Status == usModified) {
    FreeRecord(FRows[size_t(FCurrent)]);
    SetRecordStatus(It->second.Original, usUnmodified);
    // The original moves back into FRows, and its log entry is erased below without freeing it.
    FRows[size_t(FCurrent)] = It->second.Original;
  }
  FChanges.erase(It);
  FChangeOrder.erase(std::remove(FChangeOrder.begin(), FChangeOrder.end(), Id), FChangeOrder.end());
  FBof = FEof = FCurrent < 0;
  CalculateFields();
  DataEvent(deDataSetChange);
}

int TDataSet::ApplyUpdates(int) {
  CheckActive();
  CheckBrowseMode();
  return 0; // a dataset without a database keeps its records as they are
}

size_t TDataSet::RecordMemory() const {
  size_t N = 0;
  for (const TRecord *R : FRows)
    N += RecordSize(FLayout, R);
  return N;
}

void TDataSet::SortRows(const std::vector<TSortKey> &AKeys) {
  if (AKeys.empty() || FRows.size() < 2)
    return;
  for (const TSortKey &K : AKeys)
    if (K.Field->FieldKind != fkData)
      DatabaseError(QStringLiteral("Field '%1' is not a data field").arg(K.Field->FieldName()), Name());
  // The cursor follows its record, not its row number; 0 stands for no current record.
  quint32 CurId = FCurrent >= 0 ? RecordId(FRows[size_t(FCurrent)]) : 0;
  const TLayout &L = FLayout;
  std::stable_sort(FRows.begin(), FRows.end(), [&](const TRecord *A, const TRecord *B) {
    for (const TSortKey &K : AKeys) {
      int S = K.Field->FRecordSlot, C = 0;
      bool NA = IsNull(L, A, S), NB = IsNull(L, B, S);
      // Nulls come first and two nulls are equal at this key. Descending turns the result round,
      // so nulls come last then.
      if (NA || NB)
        C = NA == NB ? 0 : NA ? -1 : 1;
      else
        switch (L.Slots[size_t(S)]) {
        case TFieldStorage::Int: {
          qint64 X = GetInt(L, A, S), Y = GetInt(L, B, S);
          C = X < Y ? -1 : X > Y ? 1 : 0;
          break;
        }
        case TFieldStorage::Float: {
          double X = GetFloat(L, A, S), Y = GetFloat(L, B, S);
          C = X < Y ? -1 : X > Y ? 1 : 0;
          break;
        }
        case TFieldStorage::Text:
          C = GetText(L, A, S).compare(GetText(L, B, S), K.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
          break;
        case TFieldStorage::Bytes:
          C = GetBytes(L, A, S).compare(GetBytes(L, B, S));
          break;
        }
      // The first key that differs decides. Rows equal in all keys return false, as the sort
      // requires, and keep their former order because it is stable.
      if (C != 0)
        return K.Descending ? C > 0 : C < 0;
    }
    return false;
  });
  if (CurId)
    FCurrent = FindRowById(CurId);
  DataEvent(deDataSetChange);
}

size_t TDataSet::ArenaMemory() const {
  size_t N = FArena ? FArena->Bytes() : 0;
  // Rows posted since the open are built without the arena, so they are added one by one. Versions
  // held by the change log outside the arena are not counted.
  for (const TRecord *R : FRows)
    if (!RecordInArena(R))
      N += RecordSize(FLayout, R) + 16; // a heap block of its own
  return N;
}

/*
 * Fills an in-memory table from another dataset, record by record or in bulk, pairing data fields
 * by name. CopyDataSet sends each row through Append, SetAsVariant and Post. TRowLoader pairs the
 * fields once in its constructor and then builds records directly in the table's record builder.
 * Its caller moves the source between Append calls and ends with Finish, which notifies the
 * controls once.
 */
#include "platform/db/MemData.h"

#include "platform/db/RecordBuffer.h"

#include <algorithm>
#include <cmath>

void TADMemTable::InternalInitFieldDefs() {
  // fields made for the table define it (also fields added since the last open);
  // without fields the definitions do
  bool HasData = false;
  for (TField *F : Fields())
    HasData = HasData || F->FieldKind == fkData;
  if (!HasData)
    return;
  // Cleared only once a data field is known to exist; a table without one keeps the definitions it
  // was given.
  FieldDefs().Clear();
  for (TField *F : Fields())
    if (F->FieldKind == fkData) {
      TFieldDef &D = FieldDefs().Add(F->FieldName(), F->DataType(), F->Size, F->Required);
      D.Origin = F->Origin;
    }
}

void TADMemTable::CreateDataSet() {
  Close();
  Open();
}

void TADMemTable::CopyFieldDefs(TDataSet *ASource) {
  Close();
  // The definitions go before the source is read, so ASource must be a dataset other than this
  // table.
  FieldDefs().Clear();
  // structure of the source's data fields (or of its definitions when closed)
  if (ASource->Fields().Count() > 0) {
    for (TField *F : ASource->Fields())
      if (F->FieldKind == fkData) {
        TFieldDef &D = FieldDefs().Add(F->FieldName(), F->DataType(), F->Size, F->Required);
        D.Origin = F->Origin;
        if (auto *B = dynamic_cast<TFloatField *>(F))
          D.Precision = B->Precision;
      }
  } else
    for (int I = 0; I < ASource->FieldDefs().Count(); ++I) {
      const TFieldDef &S = ASource->FieldDefs().Items(I);
      TFieldDef &D = FieldDefs().Add(S.Name, S.DataType, S.Size, S.Required);
      D.Precision = S.Precision;
      D.Origin = S.Origin;
    }
}

void TADMemTable::CopyDataSet(TDataSet *ASource, TADCopyDataSetOptions AOptions) {
  if (AOptions & coStructure) {
    // A data field left in the table would make InternalInitFieldDefs put the old structure back
    // over the copied definitions, so the ownerless fields are noted here and deleted after the
    // close.
    std::vector<TField *> Own;
    for (TField *F : Fields())
      if (!F->Owner())
        Own.push_back(F);
    Close();
    for (TField *F : Own)
      delete F;
    CopyFieldDefs(ASource);
  }
  if (!Active())
    Open();
  if (!ASource->Active())
    ASource->Open();
  // pairs of fields with the same name
  std::vector<std::pair<TField *, TField *>> Map;
  for (TField *D : Fields())
    if (D->FieldKind == fkData && !D->ReadOnly)
      if (TField *S = ASource->FindField(D->FieldName()))
        Map.emplace_back(S, D);
  DisableControls();
  ASource->DisableControls();
  TBookmark Mark = ASource->GetBookmark();
  try {
    // Without coRestart the copy starts at the source's current record: standing on the third of
    // five rows, it takes three.
    if (AOptions & coRestart)
      ASource->First();
    while (!ASource->Eof()) {
      Append();
      for (auto &P : Map)
        P.second->SetAsVariant(P.first->AsVariant());
      Post();
      ASource->Next();
    }
    // The position is put back while the source's controls are still off, so they do not follow
    // the walk.
    if (!Mark.isEmpty() && ASource->BookmarkValid(Mark))
      ASource->GotoBookmark(Mark);
  } catch (...) {
    // Rows posted before the failure stay in the table; only the unfinished one is dropped.
    if (State() == dsInsert)
      Cancel();
    ASource->EnableControls();
    EnableControls();
    throw;
  }
  ASource->EnableControls();
  EnableControls();
  First();
}

namespace {

bool WholeNumberType(TFieldType A) { return A == ftSmallint || A == ftInteger || A == ftLargeint; }
// Types other than the first two answer 64 as well, so WholeNumberType has to be asked first.
int WholeNumberWidth(TFieldType A) { return A == ftSmallint ? 16 : A == ftInteger ? 32 : 64; }
bool PlainTextType(TFieldType A) { return A == ftString || A == ftWideString; }

// A value converted as the field's SetAsVariant converts it.
Variant Converted(const TField *AField, const Variant &AValue) {
  try {
    return AField->ConvertIn(AValue);
  } catch (const EFieldValueError &) {
    throw;
  } catch (const EConvertError &E) {
    throw EFieldValueError(AField->DisplayName(), E.Message);
  }
}

} // namespace

// Slots follow the order of DataFields(), so an index into FSlots is also the slot number in the
// record. The field pointers are kept, so neither dataset may rebuild its fields while the loader
// lives.
TADMemTable::TRowLoader::TRowLoader(TADMemTable &ATable, TDataSet &ASource) : FTable(ATable), FSource(ASource) {
  FTable.CheckActive();
  for (TField *D : FTable.DataFields()) {
    TSlot S;
    S.Field = D;
    if (!D->ReadOnly)
      S.Source = FSource.FindField(D->FieldName());
    if (S.Source) {
      const TFieldType From = S.Source->DataType(), To = D->DataType();
      // The conversions that give the stored value back unchanged: a whole number into one
      // as wide or wider, a string into a string (not a memo), a floating value into one;
      // a date into a date or a time stamp, where it holds whole days.
      S.SourceSlot = StoredSlot(FSource, S.Source);
      // A source field that is not among the source's data fields has slot -1 and takes the
      // converting way even when the types match. ftSmallint into ftInteger (16 <= 32) is copied
      // as stored; ftLargeint into ftInteger (64 > 32) is converted.
      if (S.SourceSlot >= 0 && WholeNumberType(From) && WholeNumberType(To) &&
          WholeNumberWidth(From) <= WholeNumberWidth(To))
        S.Kind = TKind::Stored;
      else if (S.SourceSlot >= 0 && PlainTextType(From) && PlainTextType(To))
        S.Kind = TKind::Stored;
      else if (S.SourceSlot >= 0 && From == ftFloat && To == ftFloat)
        S.Kind = TKind::Stored;
      else if (S.SourceSlot >= 0 && From == ftDate && (To == ftDate || To == ftDateTime))
        S.Kind = TKind::WholeDays;
      else
        S.Kind = TKind::Converted;
    }
    FSlots.push_back(std::move(S));
  }
}

TADMemTable::TRowLoader::~TRowLoader() {
  try {
    // An exception leaving a destructor would end the program, so a caller that wants to see
    // errors calls Finish itself.
    Finish();
  } catch (...) {
  }
}

void TADMemTable::TRowLoader::Set(TField *AField, const Variant &AValue) {
  for (TSlot &S : FSlots)
    if (S.Field == AField) {
      // Converted at once, so a bad value raises here and not in Append. The value serves one
      // record only.
      S.Value = Converted(AField, AValue);
      S.Set = true;
      return;
    }
  DatabaseError(QStringLiteral("Field '%1' is no data field of the table").arg(AField->DisplayName()), FTable.Name());
}

void TADMemTable::TRowLoader::Append() {
  if (FTable.CachedUpdates())
    DatabaseError(QStringLiteral("A table that caches its updates is not loaded in bulk"), FTable.Name());
  FTable.CheckActive();
  if (FTable.State() != dsBrowse)
    DatabaseError(QStringLiteral("The table is being edited"), FTable.Name());
  DbRecord::TBuilder &B = FTable.Builder();
  B.Reset();
  // Fetched anew for each record, because the source has moved since the last one. A nullptr sends
  // the slots below through field values instead of stored bytes.
  const DbRecord::TRecord *R = StoredRecord(FSource);
  const DbRecord::TLayout &L = StoredLayout(FSource);
  try {
    for (size_t I = 0; I < FSlots.size(); ++I) {
      TSlot &S = FSlots[I];
      const int Slot = int(I);
      if (S.Set) {
        B.SetVariant(Slot, S.Value);
        S.Set = false;
        S.Value.clear();
        continue;
      }
      switch (S.Kind) {
      case TKind::None:
        B.SetNull(Slot);
        break;
      case TKind::Stored:
        if (R)
          B.CopySlotFrom(Slot, L, R, S.SourceSlot);
        else
          B.SetVariant(Slot, FSource.GetFieldValue(S.Source));
        break;
      case TKind::WholeDays:
        // Null is tested before the number is read. A stored 45000.0 equals its floor and is
        // copied; 45000.25 has a time part and goes through the field's conversion.
        if (R && DbRecord::IsNull(L, R, S.SourceSlot))
          B.SetNull(Slot);
        else if (R && std::floor(DbRecord::GetFloat(L, R, S.SourceSlot)) == DbRecord::GetFloat(L, R, S.SourceSlot))
          B.CopySlotFrom(Slot, L, R, S.SourceSlot);
        else
          B.SetVariant(Slot, Converted(S.Field, S.Source->Value()));
        break;
      case TKind::Converted:
        B.SetVariant(Slot, Converted(S.Field, S.Source->Value()));
        break;
      }
    }
  } catch (...) {
    // Slots after the failing one still hold their Set values; dropping them keeps them out of the
    // next record.
    B.Reset();
    for (TSlot &S : FSlots) {
      S.Set = false;
      S.Value.clear();
    }
    throw;
  }
  FTable.AppendBuiltRecord();
  FChanged = true;
}

void TADMemTable::TRowLoader::Finish() {
  if (FFinished)
    return;
  // Marked before the notices go out, so the destructor does not repeat them if one raises. Later
  // records would bring no further notice, so Finish belongs after the last Append.
  FFinished = true;
  if (!FChanged)
    return;
  FTable.DataEvent(deDataSetChange);
  FTable.First();
}

const DbRecord::TRecord *TADMemTable::StoredRecord(const TDataSet &ASource) {
  if (ASource.State() != dsBrowse || ASource.FFilterRecord || ASource.FReadRecord)
    return nullptr;
  return ASource.ActiveRecord();
}

// A linear search, which the loader does once per field and not per record.
int TADMemTable::StoredSlot(const TDataSet &ASource, const TField *AField) {
  const auto &D = ASource.FDataFields;
  const auto It = std::find(D.begin(), D.end(), AField);
  return It == D.end() ? -1 : int(It - D.begin());
}

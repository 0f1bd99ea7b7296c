// Wide-string fields for a Unicode database: the persistent string and memo fields of a
// form's queries and empty memory tables are replaced by wide-string and wide-memo fields
// that keep everything the form set on them (names, labels, flags, handlers, position).
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/DataSet.h"
#include "platform/db/MemData.h"

#include <memory>
#include <vector>

namespace {

// A plain string field (not wide, not a GUID).
bool IsNarrowString(const TField *F) {
  return dynamic_cast<const TStringField *>(F) && (F->DataType() == ftString || F->DataType() == ftFixedChar);
}

// A plain memo field (not wide).
bool IsNarrowMemo(const TField *F) {
  return dynamic_cast<const TMemoField *>(F) && (F->DataType() == ftMemo || F->DataType() == ftFmtMemo);
}

// The datasets whose fields are converted: queries, and memory tables that hold no records
// (also none that a filter hides: closing the table would lose them).
TDataSet *ConvertibleDataSet(TComponent *C) {
  if (auto *Q = dynamic_cast<TDkAdQuery *>(C))
    return Q;
  if (auto *M = dynamic_cast<TADMemTable *>(C))
    return M->StoredRecordCount() == 0 ? M : nullptr;
  return nullptr;
}

} // namespace

void TDkGenelCmp::FieldToUnicode(TComponent *Form, bool ForceChange) {
  if (!Form || (!DBIsUnicode() && !ForceChange))
    return;
  // The datasets first: converting fields changes the form's component list (the old
  // fields leave it, the new ones join at its end).
  std::vector<TDataSet *> DataSets;
  for (int I = 0; I < Form->ComponentCount(); ++I)
    if (TDataSet *Ds = ConvertibleDataSet(Form->Components(I)))
      DataSets.push_back(Ds);
  for (TDataSet *Ds : DataSets) {
    const bool WasActive = Ds->Active();
    // The field list of an open dataset cannot change.
    if (WasActive)
      Ds->Close();
    for (int F = Ds->FieldCount() - 1; F >= 0; --F)
      FieldToUnicodeA(Form, Ds->Fields()[F], ForceChange);
    if (WasActive)
      Ds->Open();
  }
}

void TDkGenelCmp::FieldToUnicodeA(TComponent *AForm, TField *aSourceField, bool aForceChange) {
  if (!aSourceField || (!DBIsUnicode() && !aForceChange))
    return;
  const bool IsString = IsNarrowString(aSourceField);
  if (!IsString && !IsNarrowMemo(aSourceField))
    return;
  // Without a form and a dataset nobody would hold the new field.
  if (!AForm && !aSourceField->DataSet())
    return;

  std::unique_ptr<TField> New;
  if (IsString) {
    auto *Src = static_cast<TStringField *>(aSourceField);
    auto W = std::make_unique<TWideStringField>(AForm);
    W->Transliterate = Src->Transliterate;
    W->FixedChar = Src->FixedChar;
    W->SetTag(Src->Tag());
    New = std::move(W);
  } else {
    auto *Src = static_cast<TMemoField *>(aSourceField);
    auto W = std::make_unique<TWideMemoField>(AForm);
    W->Transliterate = Src->Transliterate;
    New = std::move(W);
  }
  New->Size = aSourceField->Size;
  New->SetDisplayLabel(aSourceField->DisplayLabel() == aSourceField->FieldName() ? QString()
                                                                                  : aSourceField->DisplayLabel());
  New->Origin = aSourceField->Origin;
  New->ReadOnly = aSourceField->ReadOnly;
  New->Required = aSourceField->Required;
  New->Visible = aSourceField->Visible;
  New->FieldKind = aSourceField->FieldKind;
  // Which columns the generated update statements write and compare, and where a lookup
  // field takes its value: without them the new field would write or show other data.
  New->ProviderFlags = aSourceField->ProviderFlags;
  New->LookupDataSet = aSourceField->LookupDataSet;
  New->KeyFields = aSourceField->KeyFields;
  New->LookupKeyFields = aSourceField->LookupKeyFields;
  New->LookupResultField = aSourceField->LookupResultField;
  New->OnGetText = aSourceField->OnGetText;
  New->OnSetText = aSourceField->OnSetText;
  New->OnChange = aSourceField->OnChange;

  // Attached before the old field goes, so that an open dataset refuses the change while
  // nothing has been touched yet (the field name follows: two fields may not share it).
  TDataSet *Ds = aSourceField->DataSet();
  New->SetDataSet(Ds);
  New->SetFieldName(aSourceField->FieldName());
  const int Index = aSourceField->Index();
  const QString Name = aSourceField->Name();
  delete aSourceField;
  New->SetName(Name);
  if (Ds)
    New->SetIndex(Index);
  // Owned by the form, or (without one) by the dataset, which frees it.
  (void)New.release();
}

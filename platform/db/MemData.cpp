#include "platform/db/MemData.h"

void TADMemTable::InternalInitFieldDefs() {
  // fields made for the table define it (also fields added since the last open);
  // without fields the definitions do
  bool HasData = false;
  for (TField *F : Fields())
    HasData = HasData || F->FieldKind == fkData;
  if (!HasData)
    return;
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
    if (AOptions & coRestart)
      ASource->First();
    while (!ASource->Eof()) {
      Append();
      for (auto &P : Map)
        P.second->SetAsVariant(P.first->AsVariant());
      Post();
      ASource->Next();
    }
    if (!Mark.isEmpty() && ASource->BookmarkValid(Mark))
      ASource->GotoBookmark(Mark);
  } catch (...) {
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

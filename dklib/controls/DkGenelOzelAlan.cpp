// Custom field columns of the general component: the users' own fields of a module become
// persistent fields of the module's dataset and columns of its grid.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

namespace {

// The field of a definition's kind (nullptr for kinds that make none).
TField *NewCustomField(int AKind, int ALength, bool AInMemory, bool AUnicode, TDataSet *AOwner) {
  // Only the string kinds use ALength. Kinds 4 and 5 become plain date and time fields in a memory
  // table, but timestamp fields in other datasets. The field belongs to AOwner but is not yet
  // attached to it.
  switch (AKind) {
  case 1:
  case 7:
  case 8: {
    TStringField *F = AUnicode ? new TWideStringField(AOwner) : new TStringField(AOwner);
    F->Size = ALength;
    return F;
  }
  case 2: return new TIntegerField(AOwner);
  case 3: return new TFloatField(AOwner);
  case 4: return AInMemory ? static_cast<TField *>(new TDateField(AOwner)) : new TSQLTimeStampField(AOwner);
  case 5: return AInMemory ? static_cast<TField *>(new TTimeField(AOwner)) : new TSQLTimeStampField(AOwner);
  case 6: return new TSmallintField(AOwner);
  default: return nullptr;
  }
}

} // namespace

// Can be called again for the same dataset: definitions that already have a field are skipped,
// together with their grid column. Grid may be null, and then only fields are made.
void TDkGenelCmp::OzelAlanTanimCreate(TDkAdConnection *Connection, TDataSet *FDataset, const QString &Modul,
                                      TDKRXDBGrid *Grid) {
  if (!FDataset)
    return;
  std::unique_ptr<TDkAdQuery> Q(QueryCreate(
      Connection,
      QStringLiteral("SELECT MODUL, OT.BLKODU BLTANIMKODU, UZUNLUK, VERITIPI, OT.BASLIK, SECENEKLER "
                     "FROM OZELALANGRUP OG, OZELALANTANIM OT WHERE OG.BLKODU=OT.BLGRUPKODU AND MODUL=") +
          QuotedStr(Modul),
      false, this));
  const bool InMemory = dynamic_cast<TADMemTable *>(FDataset) != nullptr;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    // Definition 15 gives OZELALANTANIM_15, the name that ties field and column together.
    const QString Name = QStringLiteral("OZELALANTANIM_") + Q->FieldByName(QStringLiteral("BLTANIMKODU"))->AsString();
    if (FDataset->FindField(Name))
      continue;
    const int Kind = Q->FieldByName(QStringLiteral("VERITIPI"))->AsInteger();
    TField *F = NewCustomField(Kind, Q->FieldByName(QStringLiteral("UZUNLUK"))->AsInteger(), InMemory,
                               DBIsUnicode(), FDataset);
    if (!F)
      continue;
    const QString Baslik = Q->FieldByName(QStringLiteral("BASLIK"))->AsString();
    F->SetFieldName(Name);
    // The dataset's name in front keeps component names apart when several datasets carry the same
    // definition: Q1 gives Q1OZELALANTANIM_15.
    F->SetName(FDataset->Name() + Name);
    F->FieldKind = fkData;
    F->SetDisplayLabel(Baslik);
    // Attached only after name, size and kind are set, so the dataset receives a finished field.
    F->SetDataSet(FDataset);
    if (!Grid)
      continue;
    TColumn *C = Grid->Columns().Add();
    C->SetFieldName(Name);
    C->Title().SetCaption(Baslik);
    if (Kind == 4)
      C->SetWidth(70);
    else if (Kind == 5) {
      C->SetWidth(55);
      C->SetDropDownRows(99);
    }
    // Each line of SECENEKLER becomes one entry of the column's pick list.
    C->PickList().SetText(Q->FieldByName(QStringLiteral("SECENEKLER"))->AsString());
  }
}

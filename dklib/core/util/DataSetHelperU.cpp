#include "dklib/core/util/DataSetHelperU.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

TDataSet *ForEachRecord(TDataSet *ADataSet, const std::function<void(TDataSet *ADataSet)> &AProc,
                        bool AKeepPosition) {
  ADataSet->DisableControls();
  try {
    TBookmark Mark;
    if (AKeepPosition)
      Mark = ADataSet->GetBookmark();
    ADataSet->First();
    while (!ADataSet->Eof()) {
      AProc(ADataSet);
      ADataSet->Next();
    }
    if (AKeepPosition && ADataSet->BookmarkValid(Mark))
      ADataSet->GotoBookmark(Mark);
  } catch (...) {
    ADataSet->EnableControls();
    throw;
  }
  ADataSet->EnableControls();
  return ADataSet;
}

QString FieldAsString(TDataSet *ADataSet, const QString &AFieldName) {
  return ADataSet->FieldByName(AFieldName)->AsString();
}

QString _List(TDataSet *ADataSet, const QString &AFieldName,
              const std::function<QString(const QString &AValue)> &AValueFunc, const QString &ASperator) {
  QString Result;
  ForEachRecord(
      ADataSet,
      [&](TDataSet *D) {
        const QString V = FieldAsString(D, AFieldName);
        Result = ASperator + (AValueFunc ? AValueFunc(V) : V) + Result;
      },
      false);
  if (!Result.isEmpty())
    Result.remove(0, 1);
  return Result;
}

/*
 * Keeps a dataset's rows in the order of an index, given either as field names or as a named
 * index. Setting either one sorts an open dataset at once through ApplyIndex, and opening sorts it
 * before the inherited AfterOpen step. ApplyIndex turns the chosen index into sort keys and hands
 * them to SortRows.
 */
#include "platform/db/ADDataSet.h"

TADIndex *TADIndexes::Add() {
  // The list owns each index on the heap, so the returned pointer stays valid while more are
  // added.
  FList.push_back(std::make_unique<TADIndex>());
  return FList.back().get();
}

TADIndex *TADIndexes::FindIndex(const QString &AName) const {
  for (const auto &I : FList)
    if (I->Name.compare(AName, Qt::CaseInsensitive) == 0)
      return I.get();
  return nullptr;
}

void TADDataSet::SetIndexFieldNames(const QString &AValue) {
  FIndexFieldNames = AValue;
  // Field names and index name exclude each other; setting one to an empty text leaves the other
  // alone.
  if (!AValue.isEmpty())
    FIndexName.clear();
  if (Active())
    ApplyIndex();
}

void TADDataSet::SetIndexName(const QString &AValue) {
  FIndexName = AValue;
  if (!AValue.isEmpty())
    FIndexFieldNames.clear();
  if (Active())
    ApplyIndex();
}

void TADDataSet::ApplyIndex() {
  if (!Active() || !IndexesActive)
    return;
  std::vector<TSortKey> Keys;
  if (!FIndexFieldNames.isEmpty()) {
    for (const QString &Part : FIndexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      QString Name = Part.trimmed(), Opt;
      int C = Name.indexOf(QLatin1Char(':'));
      if (C >= 0) {
        // Letters after the colon are options: "ADI:DN" sorts by ADI, descending and ignoring
        // case.
        Opt = Name.mid(C + 1).toUpper();
        Name = Name.left(C).trimmed();
      }
      Keys.push_back({FieldByName(Name), Opt.contains(QLatin1Char('D')), Opt.contains(QLatin1Char('N'))});
    }
  } else {
    TADIndex *I = FIndexName.isEmpty() ? nullptr : FIndexes.FindIndex(FIndexName);
    // Without a usable name the first index that is both active and selected is taken.
    if (!I) {
      for (int K = 0; K < FIndexes.Count() && !I; ++K)
        if (FIndexes.Items(K)->Active && FIndexes.Items(K)->Selected)
          I = FIndexes.Items(K);
    }
    // An index found by name but not active leaves the rows as they are.
    if (!I || !I->Active)
      return;
    QStringList Desc = I->DescFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList NoCase = I->CaseInsFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &Part : I->Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      QString Name = Part.trimmed();
      // An option on the whole index covers its every field; otherwise the field must be listed.
      bool D = (I->Options & soDescending) || Desc.contains(Name, Qt::CaseInsensitive);
      bool N = (I->Options & soNoCase) || NoCase.contains(Name, Qt::CaseInsensitive);
      Keys.push_back({FieldByName(Name), D, N});
    }
  }
  SortRows(Keys);
}

void TADDataSet::DoAfterOpen() {
  ApplyIndex();
  // Sorting moves rows, so the cursor is set anew before the inherited step runs.
  if (!FIndexFieldNames.isEmpty() || !FIndexName.isEmpty() || FIndexes.Count() > 0)
    ResetCursor();
  TDataSet::DoAfterOpen();
}

void TADDataSet::EmptyDataSet() {
  CheckActive();
  // A pending edit is cancelled first, since its row is about to go.
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  CommitUpdates();
  ClearRows();
  ResetCursor();
  DataEvent(deDataSetChange);
}

void TADDataSet::Reconcile() {
  if (FLastApplyError.isEmpty() || !OnReconcileError)
    return;
  // The error object is only handed to the handler, not thrown.
  EDatabaseError E(FLastApplyError);
  TADReconcileAction Action = raSkip;
  OnReconcileError(this, E, FLastApplyKind, Action);
}

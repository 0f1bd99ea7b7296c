#pragma once
// The AnyDAC-style dataset base shared by TADQuery and TADMemTable: fetch, update
// and resource options, client-side indexes (sorting), and the AnyDAC error events.
#include "platform/db/DataSet.h"

#include <functional>
#include <memory>
#include <vector>

enum TADFetchMode { fmManual, fmOnDemand, fmAll, fmExactRecsMax };
enum TADErrorAction { eaFail, eaSkip, eaRetry, eaApplied, eaDefault, eaExitSuccess, eaExitFailure };
enum TADUpdateRequest { arNone, arInsert, arUpdate, arDelete, arLock, arUnLock, arFetchRow };
enum TADReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
enum TADSortOption : unsigned { soNoCase = 1, soNullFirst = 2, soDescNullLast = 4, soDescending = 8, soUnique = 16, soPrimary = 32 };
using TADSortOptions = unsigned;
enum TADUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

struct TADFetchOptions {
  TADFetchMode Mode = fmOnDemand; // every mode fetches all rows at open (one engine for all)
  bool Unidirectional = false;
  int RowsetSize = 50;
  int RecsMax = -1;
  int RecsSkip = -1;
};

struct TADUpdateOptions {
  QString UpdateTableName; // table of the generated statements; from the fields' origin when empty
  QString KeyFields;       // "A;B"; from the key flags of the fields when empty
  bool ReadOnly = false;
  bool EnableInsert = true;
  bool EnableUpdate = true;
  bool EnableDelete = true;
  TADUpdateMode UpdateMode = upWhereKeyOnly;
  bool UpdateChangedFields = true; // UPDATE sets only the fields that changed
  bool RequestLive = true;
};

struct TADResourceOptions {
  bool MacroCreate = true;
  bool MacroExpand = true;
  bool EscapeExpand = true;
  bool ParamCreate = true;
  bool ParamExpand = true;
};

class TADIndex {
public:
  QString Name;
  QString Fields;     // "A;B"
  QString DescFields; // fields sorted descending (all of them with soDescending)
  QString CaseInsFields;
  TADSortOptions Options = 0;
  bool Active = false;
  bool Selected = false;
};

class TADIndexes {
public:
  TADIndex *Add();
  int Count() const { return int(FList.size()); }
  TADIndex *Items(int AIndex) const { return FList.at(size_t(AIndex)).get(); }
  TADIndex *FindIndex(const QString &AName) const;
  void Clear() { FList.clear(); }

private:
  std::vector<std::unique_ptr<TADIndex>> FList;
};

class TADDataSet : public TDataSet {
public:
  explicit TADDataSet(TComponent *AOwner = nullptr) : TDataSet(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TADDataSet"); }

  TADFetchOptions FetchOptions;
  TADUpdateOptions UpdateOptions;
  TADResourceOptions ResourceOptions;

  // Client-side order. IndexFieldNames "A;B:D" (":D" descending, ":N" case-blind)
  // sorts at once and after every open; IndexName selects one of Indexes.
  TADIndexes &Indexes() { return FIndexes; }
  QString IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString &AValue);
  QString IndexName() const { return FIndexName; }
  void SetIndexName(const QString &AValue);
  bool IndexesActive = true;
  // Applies the selected index again (after Indexes were changed).
  void ApplyIndex();

  // Empties the rows (and the change log).
  void EmptyDataSet();

  // AnyDAC events of the update machinery.
  std::function<void(TDataSet *ASender, EDatabaseError &AException, TUpdateStatus ARowStatus,
                     TADUpdateRequest ARequest, TADErrorAction &AAction)>
      OnUpdateError;
  std::function<void(TDataSet *ADataSet, EDatabaseError &E, TUpdateStatus AUpdateKind, TADReconcileAction &AAction)>
      OnReconcileError;
  // Offers the errors of the last failed ApplyUpdates to OnReconcileError.
  void Reconcile();
  // Message of the last failed apply ("" after a successful one).
  QString LastApplyError() const { return FLastApplyError; }

protected:
  void DoAfterOpen() override;
  QString FLastApplyError;
  TUpdateStatus FLastApplyKind = usUnmodified;

private:
  TADIndexes FIndexes;
  QString FIndexFieldNames;
  QString FIndexName;
};

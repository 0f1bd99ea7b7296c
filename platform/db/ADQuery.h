#pragma once
// TADQuery: a dataset over the rows of one SQL statement of a TADConnection. The SQL
// text's ":NAME" markers become Params; open fetches every row into the dataset's
// records. Posted changes are written with INSERT/UPDATE/DELETE statements built
// from each field's origin ("TABLE.FIELD") and the key columns (pfInKey, from the
// table's primary key), always with parameters; with CachedUpdates they wait in the
// change log until ApplyUpdates, which writes all of them or none.
#include "platform/db/ADConnection.h"
#include "platform/db/ADDataSet.h"
#include "platform/db/Params.h"
#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>

class TADQuery : public TADDataSet {
public:
  explicit TADQuery(TComponent *AOwner = nullptr);
  ~TADQuery() override;
  QString ClassName() const override { return QStringLiteral("TADQuery"); }

  TADConnection *Connection() const { return FConnection; }
  void SetConnection(TADConnection *AValue);
  TADTransaction *Transaction() const { return FTransaction; }
  void SetTransaction(TADTransaction *AValue);
  TADTransaction *UpdateTransaction() const { return FTransaction; }
  void SetUpdateTransaction(TADTransaction *AValue) { SetTransaction(AValue); }

  // The statement; changing it closes the query and rebuilds Params (values of
  // parameters with the same name are kept).
  TStringList *SQL() { return &FSQL; }
  const TStringList *SQL() const { return &FSQL; }
  TParams &Params() { return FParams; }
  const TParams &Params() const { return FParams; }
  TParam *ParamByName(const QString &AName) const { return FParams.ParamByName(AName); }
  TParam *FindParam(const QString &AName) const { return FParams.FindParam(AName); }
  int ParamCount() const { return FParams.Count(); }

  using TDataSet::Open;
  void Open(const QString &ASql);
  // Runs a statement that returns no rows.
  void ExecSQL();
  qint64 ExecSQL(const QString &ASql);
  qint64 RowsAffected() const { return FRowsAffected; }
  void Prepare();
  void Unprepare();
  bool Prepared() const { return FStatement != nullptr; }
  // Fills FieldDefs from the prepared statement's description of its columns without
  // running it (the engine reads no row; an open of the same text gives the same
  // definitions). The before-open step runs first, as before an open, so that a derived
  // query's rewrite of the text applies. The query stays closed; raises when it is open
  // or the statement returns no rows.
  void DescribeFieldDefs();
  // Re-reads the current record (the query runs again and the record is found by key).
  void RefreshRecord() { Refresh(); }

  int ApplyUpdates(int AMaxErrors = -1) override;

  // The SQL text of the statement that runs next (after DoBeforeExecute/DoBeforeOpen).
  QString SqlText() const;
  // The statement generated for a change of the current kind (for tests and logs).
  QString GeneratedSql(TUpdateStatus AKind) const;

  TDataSetNotifyEvent BeforeExecute, AfterExecute;
  std::function<void(TObject *ASender, int ATimes, int AOffset, EDatabaseError &AError, TADErrorAction &AAction)>
      OnExecuteError;

protected:
  // Called before every execution (ExecSQL) and, through DoBeforeOpen, before every
  // open: the place to rewrite or log SQL. The base runs BeforeExecute.
  virtual void DoBeforeExecute();
  virtual void DoAfterExecute();
  // The fetch step: reads every row of the open cursor into the records.
  virtual void FetchAll();

  void InternalInitFieldDefs() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalRefresh() override;
  void InternalApplyRecord(TUpdateStatus AKind, DbRecord::TRecord *ANew, const DbRecord::TRecord *AOld) override;

private:
  friend class TADConnection;
  struct TUpdateTarget {
    QString Table;
    std::vector<TField *> Columns; // fields written (their column: Origin's field part)
    std::vector<TField *> Keys;
  };
  TUpdateTarget UpdateTarget() const;
  void SetKeyFlags();
  // The connection, opened when it is not yet; raises when none is set.
  TADConnection *CheckConnection() const;
  void ExecuteStatement(bool AOpen);
  // FieldDefs from the prepared statement's columns.
  void FieldDefsFromColumns();
  QVector<QVariant> BindValues() const;
  void SqlChanged(TObject *);
  void ConnectionClosing();
  void DropStatements(); // statements of an earlier (lost) connection
  // Builds and runs the statement for one change; false when nothing had to be written.
  // An insert without its key values takes them back from the database (RETURNING).
  bool WriteChange(TUpdateStatus AKind, DbRecord::TRecord *ANew, const DbRecord::TRecord *AOld,
                   QString *ASqlOnly = nullptr) const;

  TStringList FSQL;
  TParams FParams;
  std::unique_ptr<DbDriver::IDbStatement> FStatement;
  QString FPreparedSql;
  // The statement whose columns made the field definitions last (compared, never used).
  const void *FDescribedBy = nullptr;
  QStringList FParamOrder;
  qint64 FRowsAffected = -1;
  // Keys taken back from the database during ApplyUpdates (cleared again when it fails).
  mutable std::vector<std::pair<DbRecord::TRecord *, int>> FPatched;
  // Prepared update statements by their text (a few shapes repeat for every record).
  mutable std::vector<std::pair<QString, std::unique_ptr<DbDriver::IDbStatement>>> FUpdateStatements;
  DbDriver::IDbStatement *UpdateStatement(const QString &ASql) const;
  // A connection that goes takes the statements prepared on it along.
  TComponentRef<TADConnection> FConnection{this, [this] { DropStatements(); }};
  TComponentRef<TADTransaction> FTransaction{this};
};

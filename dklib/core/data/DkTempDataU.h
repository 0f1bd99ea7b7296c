#pragma once
// TDkTempData: a query component whose rows live in a table of a local SQLite file. On
// opening it creates the file and the table from its own fields (the first field is the
// table's key, numbered automatically when it is a whole number), so a form can keep
// scratch rows of any shape, from one run to the next when asked to, or start from an
// empty table each time.
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/FieldTypes.h"

#include <QString>

#include <memory>

class TADConnection;
class TADQuery;

class TDkTempData : public TDkAdQuery {
public:
  explicit TDkTempData(TComponent *AOwner = nullptr);
  ~TDkTempData() override;
  QString ClassName() const override { return QStringLiteral("TDkTempData"); }

  // Path of the SQLite file; a relative path is taken from the program folder
  // (default "./DATA/Temp.asdb"; "\" counts as a path delimiter). Setting a new value
  // closes the dataset and points the own connection at the file.
  QString DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString &AValue);
  // The file DatabaseName stands for.
  QString DatabaseFile() const;
  // Delete the file before the connection is (re)built; a file that another open
  // scratch component of the process is connected to is kept.
  bool DatabaseDelete = true;
  // The scratch table; empty: the class name, "_" and a process-wide counter.
  QString TableName;
  // Drop and recreate the table on every opening.
  bool TableDelete = true;
  // Select text used instead of "SELECT * FROM " and the table name, when not blank.
  TStringList *DK_SQL() { return FDK_SQL.get(); }

  // The component's own SQLite connection (nullptr until first opened).
  TADConnection *AdConnection() const { return FConnection.get(); }

  void SetActive(bool AValue) override;

  // Adds a data field at run time (Index >= 0: its position) and, when the table
  // exists, the column; opens the dataset.
  void CreateField(TFieldType FieldType, const QString &FieldName, int FieldSize, int Index = -1);
  // Adds a field for every source field not yet present and opens.
  void CopyStructure(TDataSet *SourceDataSet);
  // Appends copies of the source's current record or of all its records; the fields
  // named in ExcludeFields are not copied.
  void CopyRecord(TDataSet *SourceDataSet, bool AllRecords, const QStringList &ExcludeFields = QStringList());
  // Deletes all rows (a pending insertion is cancelled first).
  void EmptyDataSet();

  // The column type of a field type; AForAlter: the type used by CreateField's ALTER.
  static QString ColumnType(TFieldType AType, int ASize, bool AForAlter);

protected:
  void DoAfterClose() override;
  void DoAfterDelete() override;
  void DoAfterPost() override;

private:
  void BuildConnection();
  void CommitOwn();
  bool TableExists();
  QString CreateTableSQL() const;
  void EnsureTableName();

  QString FDatabaseName;
  std::unique_ptr<TStringList> FDK_SQL;
  std::unique_ptr<TADConnection> FConnection;
  std::unique_ptr<TADQuery> FHelper;
};

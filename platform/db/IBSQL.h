#pragma once
// TIBSQL: a single statement on an IBX database without a dataset: ExecQuery runs it
// and, for a statement with result columns, stands on the first row (Eof when none).
#include "platform/db/IBDatabase.h"
#include "platform/db/Params.h"

#include <QVector>
#include <memory>

class TIBSQL;

// One column of the current row.
class TIBXSQLVAR {
public:
  QString Name() const;
  bool IsNull() const;
  Variant AsVariant() const;
  Variant Value() const { return AsVariant(); }
  QString AsString() const;
  int AsInteger() const;
  qint64 AsInt64() const;
  double AsDouble() const;
  double AsFloat() const { return AsDouble(); }
  double AsCurrency() const { return AsDouble(); }
  TDateTime AsDateTime() const;

private:
  friend class TIBSQL;
  TIBXSQLVAR(const TIBSQL *AOwner, int AIndex) : FOwner(AOwner), FIndex(AIndex) {}
  const TIBSQL *FOwner;
  int FIndex;
};

class TIBSQL : public TComponent {
public:
  explicit TIBSQL(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  ~TIBSQL() override;
  QString ClassName() const override { return QStringLiteral("TIBSQL"); }

  TIBDatabase *Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase *AValue);
  TIBTransaction *Transaction() const { return FTransaction; }
  void SetTransaction(TIBTransaction *AValue);
  TStringList *SQL() { return &FSQL; }
  TParams &Params();
  TParam *ParamByName(const QString &AName) { return Params().ParamByName(AName); }

  void ExecQuery();
  void Close();
  bool Open() const { return FOpen; }
  bool Eof() const { return FEof; }
  // Moves to the next row; false at the end.
  bool Next();
  int FieldCount() const { return FColumns.size(); }
  TIBXSQLVAR Fields(int AIndex) const;
  TIBXSQLVAR FieldByName(const QString &AName) const; // EDatabaseError when absent
  qint64 RowsAffected() const { return FRowsAffected; }

private:
  friend class TIBXSQLVAR;
  void ReadRow();
  TStringList FSQL;
  TParams FParams;
  QString FParamsFor;
  std::unique_ptr<DbDriver::IDbStatement> FStatement;
  QStringList FColumns;
  QVector<QVariant> FRow;
  bool FOpen = false, FEof = true;
  qint64 FRowsAffected = -1;
  // The statement is prepared on the database's connection and goes with it.
  TComponentRef<TIBDatabase> FDatabase{this, [this] { FStatement.reset(); }};
  TComponentRef<TIBTransaction> FTransaction{this};
};

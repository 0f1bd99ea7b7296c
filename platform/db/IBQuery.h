#pragma once
// IBX-style datasets: TIBQuery (SQL with parameters) and TIBDataSet (SelectSQL), the
// same engine as TADQuery on the database's connection.
#include "platform/db/ADQuery.h"
#include "platform/db/IBDatabase.h"

class TIBQuery : public TADQuery {
public:
  explicit TIBQuery(TComponent *AOwner = nullptr) : TADQuery(AOwner) {}
  ~TIBQuery() override;
  QString ClassName() const override { return QStringLiteral("TIBQuery"); }

  TIBDatabase *Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase *AValue);
  TIBTransaction *Transaction() const { return FIBTransaction; }
  void SetTransaction(TIBTransaction *AValue);
  bool UniDirectional = false;

protected:
  void DoBeforeOpen() override;
  void DoBeforeExecute() override;

private:
  void ConnectDatabase();
  TComponentRef<TIBDatabase> FDatabase{this};
  TComponentRef<TIBTransaction> FIBTransaction{this};
};

class TIBDataSet : public TIBQuery {
public:
  explicit TIBDataSet(TComponent *AOwner = nullptr) : TIBQuery(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TIBDataSet"); }
  // The select statement (the same list as SQL).
  TStringList *SelectSQL() { return SQL(); }
};

#pragma once
// TDkAnalyzerClient2: the usage statistics of the running program. It collects counters
// (how often something happened, one record per name) and distinct values (one record per
// kind and value, with an occurrence count) in memory while its switches are on (Counter,
// Unique; both off after creation, so nothing is collected), and writes them into table
// CUSTOMER_LOG of the hotel database (ExportToTable): a counter as a new row per export, a
// distinct value only once per program code and user (a count given later is added to its
// row). More than 20 collected records are exported at once.
//
// CreateAndOpenTable makes the table when the database lacks it and prepares the dataset
// the rows are appended through; without a connected connection, or before it, nothing is
// exported and the records stay collected. Database errors of the export reach the caller.
#include "dklib/dkmailer/DkAnalyzerGenelU.h"

#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

#include <memory>

class TADConnection;
class TDkAdQuery;
class TDkGenelCmp;
class TDkMemoryData;
class TStringList;

class TDkAnalyzerClient2 : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Unique READ Unique WRITE SetUnique)
  Q_PROPERTY(bool Counter READ Counter WRITE SetCounter)
  Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
public:
  explicit TDkAnalyzerClient2(TComponent *AOwner = nullptr);
  ~TDkAnalyzerClient2() override;
  QString ClassName() const override { return QStringLiteral("TDkAnalyzerClient2"); }

  // Binds the program code, the core component and the connection (neither is owned).
  void SetComponent(const QString &APrgKodu, TDkGenelCmp *DkGenelCmp, TADConnection *AConnection);

  // Collect distinct values, and counters.
  bool Unique() const { return FUnique; }
  void SetUnique(bool AValue) { FUnique = AValue; }
  bool Counter() const { return FCounter; }
  void SetCounter(bool AValue) { FCounter = AValue; }
  // The signed-in user the rows are written for.
  QString UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }

  // Creates CUSTOMER_LOG when the connected database lacks it.
  static void CreateTable(TDkGenelCmp *ADkGenel, TADConnection *AConnection);
  // CreateTable, then the dataset the rows are appended through (only when connected).
  void CreateAndOpenTable();
  // Adds the value to the counter of the name (while Counter is on).
  void AddLogCounter(const QString &APropertyName, qint64 APropertyValue);
  // Records a distinct value of a kind (while Unique is on).
  void AddLogUnique(DkAnalyzerGenelU::TUniqueType AUniqueType, const QString &APropertyValue);
  // Records a distinct value under a kind name, adding AUNIQUE_CNT to its occurrence count
  // (while Unique is on).
  void AddLogUniqueB(const QString &AUniqueType, const QString &APropertyValue, qint64 AUNIQUE_CNT = 0);
  // Writes the collected records into the table and empties them.
  void ExportToTable();

  // The records collected and not yet exported.
  int CollectedCount() const;

private:
  // After every collected record: more than 20 are exported.
  void Posted();
  // The connection was freed: so is the dataset over it.
  void ConnectionGone();
  QString FPrgKodu;
  std::unique_ptr<TDkAdQuery> FCustomerLogQ;
  std::unique_ptr<TDkMemoryData> FCustomerLogM;
  TComponentRef<TDkGenelCmp> FDkGenelCmp{this};
  TComponentRef<TADConnection> FConnection{this, [this] { ConnectionGone(); }};
  bool FUnique = false;
  bool FCounter = false;
  std::unique_ptr<TStringList> EklenmisliserList;
  QString FUserName;
};

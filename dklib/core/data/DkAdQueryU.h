#pragma once
// TDkAdQuery: the query component of every form and routine. Before it opens or runs a
// statement it rewrites the SQL text for the dialect of its connection (TranslateSQL;
// on Firebird the "#003" markers are dropped first, so the text between them stays)
// and, while "sqldebug.txt" exists, writes the statement to "sqlquery.txt". It keeps
// the text of the last database error (GetLastError) and refreshes a single record
// through its key parameter.
//
// Its own handlers sit in BeforeExecute, AfterExecute, BeforeRefresh, OnExecuteError,
// OnPostError, OnReconcileError and OnUpdateError. Handlers that were there when they
// were installed are called after the component's own; a handler assigned later (by a
// form) takes the component's own one's place for that event.
#include "platform/db/ADQuery.h"
#include "platform/rtl/Classes.h"

#include <memory>

class TDkAdQuery : public TADQuery {
public:
  explicit TDkAdQuery(TComponent *AOwner = nullptr);
  ~TDkAdQuery() override;
  QString ClassName() const override { return QStringLiteral("TDkAdQuery"); }

  // Adds an active client-side index ADescending or ascending on the fields
  // AFieldName ("A;B"); ASelected makes it the current order.
  void Dk_CreateNewIndex(const QString &AIndexName, const QString &AFieldName, bool ASelected, bool ADescending);
  // The first field marked as part of the key; empty when none.
  QString GetPrimaryKey() const;
  // Message of the last execution, post, reconcile or update error (cleared by a fetch).
  QString GetLastError() const { return FLastError; }

private:
  std::unique_ptr<TStringList> FAliasList;

public:
  // alias=value lines filled by the alias replacement of the SQL builders.
  TStringList *const AliasList;

protected:
  // Keeps the current handlers of the events the component hooks as the previous ones
  // and installs its own (the constructor does this once).
  void InstallHandlers();

  void DoBeforeOpen() override;
  void DoAfterOpen() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoBeforeScroll() override;
  void DoAfterScroll() override;
  void FetchAll() override;

  // The before-open step, also run before every execution: trace, the platform's
  // before-open, the dialect rewrite and the SQL log.
  void DkBeforeOpen();
  void Report(const QString &AText) const;

  QString FLastError;

private:
  void DkBeforeExecute(TDataSet *ADataSet);
  void DkAfterExecute(TDataSet *ADataSet);
  void DkBeforeRefresh(TDataSet *ADataSet);
  void WriteSqlLog();

  TDataSetNotifyEvent FOldBeforeRefresh;
  decltype(OnExecuteError) FOldExecuteError;
  TDataSetErrorEvent FOldPostError;
  decltype(OnReconcileError) FOldReconcileError;
  decltype(OnUpdateError) FOldUpdateError;
};

#pragma once
// TDkIBQuery: the query component of the IBX routines of the general component. Its
// before-open handler strips the dialect markers from the SQL text (each segment
// between a pair of "#001", "#002", "#003" or "#004", markers included) and, while
// "sqldebug.txt" exists, writes the statement and its parameter values to
// "sqlquery.txt". The before-open and after-open handlers found when it was built are
// called after its own.
#include "platform/db/IBQuery.h"

class TDkIBQuery : public TIBQuery {
public:
  explicit TDkIBQuery(TComponent *AOwner = nullptr);
  ~TDkIBQuery() override;
  QString ClassName() const override { return QStringLiteral("TDkIBQuery"); }

  // Removes every segment enclosed by a pair of the markers, marker by marker in the
  // order "#001" .. "#004"; an opening marker without its closing one ends the work on
  // that marker and the rest of the text stays.
  static QString RemoveMarkerSegments(const QString &ASql);

protected:
  // Keeps the current before-open and after-open handlers and installs its own.
  void InstallHandlers();

private:
  void DkBeforeOpen(TDataSet *ADataSet);
  void DkAfterOpen(TDataSet *ADataSet);

  TDataSetNotifyEvent FOldBeforeOpen, FOldAfterOpen;
};

/*
 * Hooks the query's open events so that marked segments are cut from the SQL text first, the
 * remaining text is logged next, and the handler that was there before runs last. The constructor
 * sets this up outside design mode.
 */
#include "dklib/core/data/DkIBQueryU.h"

#include "dklib/core/data/DkSQLLogU.h"

TDkIBQuery::TDkIBQuery(TComponent *AOwner) : TIBQuery(AOwner) {
  if (!ComponentState().Contains(csDesigning))
    InstallHandlers();
}

TDkIBQuery::~TDkIBQuery() { Destroying(); }

void TDkIBQuery::InstallHandlers() {
  FOldBeforeOpen = BeforeOpen;
  BeforeOpen = [this](TDataSet *D) { DkBeforeOpen(D); };
  FOldAfterOpen = AfterOpen;
  AfterOpen = [this](TDataSet *D) { DkAfterOpen(D); };
}

QString TDkIBQuery::RemoveMarkerSegments(const QString &ASql) {
  static const QString CMarkers[] = {QStringLiteral("#001"), QStringLiteral("#002"), QStringLiteral("#003"),
                                     QStringLiteral("#004")};
  QString S = ASql;
  for (const QString &M : CMarkers) {
    for (;;) {
      // The search starts again at the front after each cut, so repeated pairs go one by one:
      // "a#001b#001c#001d#001e" becomes "ac#001d#001e" and then "ace".
      const qsizetype Open = S.indexOf(M);
      if (Open < 0)
        break;
      const qsizetype Close = S.indexOf(M, Open + M.size());
      if (Close < 0)
        break; // no closing marker: the rest stays as it is
      S.remove(Open, Close + M.size() - Open);
    }
  }
  return S;
}

void TDkIBQuery::DkBeforeOpen(TDataSet *ADataSet) {
  const QString Old = SqlText();
  const QString S = RemoveMarkerSegments(Old);
  if (S != Old)
    SQL()->SetText(S);
  try {
    // Logged before the earlier handler runs, so the log shows the text as it stands at this
    // point.
    if (DkSQLLog::SqlLogActive())
      DkSQLLog::WriteIBSqlLog(DkSQLLog::SqlQueryFileName(), SqlText(), Params());
  } catch (...) {
    // the log never stops a statement
  }
  if (FOldBeforeOpen)
    FOldBeforeOpen(ADataSet);
}

void TDkIBQuery::DkAfterOpen(TDataSet *ADataSet) {
  if (FOldAfterOpen)
    FOldAfterOpen(ADataSet);
}

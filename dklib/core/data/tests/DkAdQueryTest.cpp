// TDkAdQuery and TDkAdConnection on real embedded Firebird databases (and SQLite): the
// dialect rewrite before every open and execution, the SQL log, the handlers and the
// last error, the refresh through the key parameter, the engine version cache, the
// watchdog's rules, a lost connection and Turkish text.
#include "DkDataTestDb.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/data/DkSQLLogU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/log/DkDebugTrace.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/vcl/Timer.h"
#include "testing/SqlLogClock.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>

using namespace DkDataTest;

namespace {

// Six pairs of Turkish letters and five blanks, 17 characters in all. In Windows-1254 that is 17
// bytes; in UTF-8 each letter takes two bytes, which would make 29, so a length check tells the
// two encodings apart.
const QString CTurkish = QStringLiteral("İı Şş Ğğ Üü Öö Çç");

// A query that can hook its events again, as it does when it is built.
class TChainQuery : public TDkAdQuery {
public:
  using TDkAdQuery::InstallHandlers;
  using TDkAdQuery::TDkAdQuery;
};

// Each test starts with the tables CARI, HAREKET and KULLANICI and the CARI rows 12, 20 and 400.
// Tests build on these numbers: 12 and 20 serve as keys that exist already, while 300, 301, 500,
// 700 and 900 are free for new rows.
class DkAdQueryTest : public testing::Test {
protected:
  void SetUp() override {
    // The switch is global, so it is set here instead of being relied on; while it is false,
    // TranslateSQL would hand back a marker such as "#001" unexpanded.
    gDkTranslateSQL = true;
    Path = CreateDatabase(QStringLiteral("hotel"));
    Con = std::make_unique<TDkAdConnection>();
    SetUpConnection(*Con, Path);
    Con->Open();
    Con->ExecSQL(QStringLiteral("CREATE TABLE CARI (ID BIGINT NOT NULL PRIMARY KEY, ADI VARCHAR(40), "
                                "KAYIT_TARIHI TIMESTAMP)"));
    Con->ExecSQL(QStringLiteral("CREATE TABLE HAREKET (ID BIGINT NOT NULL PRIMARY KEY, CARI_ID BIGINT, "
                                "TUTAR NUMERIC(15,2))"));
    Con->ExecSQL(QStringLiteral("CREATE TABLE KULLANICI (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(20), "
                                "USERPWD VARCHAR(40))"));
    // The names follow the key ("Cari 12"), which lets a test recognise an unchanged row. The time
    // 13:45:10 is not midnight, so cutting a timestamp down to its date gives a visible
    // difference.
    for (int Id : {12, 20, 400})
      Con->ExecSQL(QStringLiteral("INSERT INTO CARI (ID, ADI, KAYIT_TARIHI) VALUES (:ID, :ADI, "
                                  "CAST('2024-05-06 13:45:10' AS TIMESTAMP))"),
                   {Id, QStringLiteral("Cari %1").arg(Id)});
  }
  // DriverFactory is static, and the engine version test points it at a lambda that refers to a
  // counter local to that test. Resetting it here also covers a test that ends early at a failed
  // ASSERT, so no later test can call into a counter that is gone.
  void TearDown() override {
    Con.reset();
    TADConnection::DriverFactory = nullptr;
  }

  // The query is returned closed, with its text set, so parameters can be filled before Open or
  // ExecSQL. It refers to Con without owning it and must be destroyed before TearDown drops Con,
  // which holds for locals of a test body.
  std::unique_ptr<TDkAdQuery> NewQuery(const QString &ASql) {
    auto Q = std::make_unique<TDkAdQuery>();
    Q->SetConnection(Con.get());
    Q->SQL()->SetText(ASql);
    return Q;
  }

  // Rows of CARI as a second, independent connection sees them.
  QStringList SeenCari() {
    // Firebird does not show a connection the uncommitted rows of another one, so a row found here
    // was really committed and is not just present in the buffer of the query under test.
    TADConnection Other;
    SetUpConnection(Other, Path);
    TADQuery R;
    R.SetConnection(&Other);
    R.Open(QStringLiteral("SELECT ID, ADI FROM CARI ORDER BY ID"));
    QStringList L;
    // Each row becomes "ID=ADI", for example "12=Cari 12"; a row without a name ends at the equals
    // sign, as in "300=".
    for (; !R.Eof(); R.Next())
      L << R.FieldByName(QStringLiteral("ID"))->AsString() + QLatin1Char('=') +
               R.FieldByName(QStringLiteral("ADI"))->AsString();
    return L;
  }

  QString LogPath() const { return Testing::Home() + QStringLiteral("sqlquery.txt"); }
  // The presence of sqldebug.txt switches the log on and its content picks the mode: with
  // "ALLSQL=1" the entries add up, with "ALLSQL=0" just the last statement is kept.
  void SwitchLogOn(const QByteArray &AContent = "ALLSQL=1\r\n") {
    WriteText(Testing::Home() + QStringLiteral("sqldebug.txt"), AContent);
    LogClock.Pass(); // the switch is looked for again
  }

  Testing::TSqlLogTestClock LogClock;
  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
};

} // namespace

// --- the dialect rewrite -------------------------------------------------------------------

TEST_F(DkAdQueryTest, TextBetweenHash003StaysOnFirebirdOnly) {
  // The marker pair encloses ", ADI". With the enclosed text kept the query has the two fields ID
  // and ADI; without it "SELECT ID  FROM CARI" remains, with one field and two blanks in a row.
  const QString Sql = QStringLiteral("SELECT ID #003, ADI#003 FROM CARI WHERE ID = 12");
  auto Q = NewQuery(Sql);
  Q->Open();
  EXPECT_EQ(Q->FieldCount(), 2);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Cari 12"));
  EXPECT_FALSE(Q->SqlText().contains(QStringLiteral("#003")));

  // The translation itself drops the text on both dialects ...
  EXPECT_FALSE(TranslateSQL(QStringLiteral("MSSQL"), Sql).contains(QStringLiteral("ADI")));
  // Called directly, TranslateSQL drops the text for "IB" as well. It survives in the query above
  // because the query component takes the markers out before it calls the translation.
  EXPECT_FALSE(TranslateSQL(QStringLiteral("IB"), Sql).contains(QStringLiteral("ADI")));

  // ... so a query on an MS SQL Server connection runs without it. No SQL Server exists
  // here: the connection fails after the statement was rewritten and logged.
  SwitchLogOn();
  TDkAdConnection Ms;
  Ms.SetDriverName(QStringLiteral("MSSQL"));
  TDkAdQuery M;
  M.SetConnection(&Ms);
  M.SQL()->SetText(Sql);
  EXPECT_THROW(M.Open(), EDatabaseError);
  // The rewritten text can still be read after the failed Open. simplified() folds the two blanks
  // left by the removed part into one, whereas the log is compared with both blanks in place.
  EXPECT_EQ(M.SqlText().simplified(), QStringLiteral("SELECT ID FROM CARI WHERE ID = 12"));
  EXPECT_TRUE(ReadText(LogPath()).contains(QStringLiteral("SELECT ID  FROM CARI WHERE ID = 12")));
}

TEST_F(DkAdQueryTest, ExecutedStatementsAreRewrittenAndLogged) {
  SwitchLogOn();
  // On Firebird the "#001" pair turns its content into a cast to DATE and back to TIMESTAMP. The
  // stored 2024-05-06 13:45:10 therefore becomes midnight of the same day.
  auto Q = NewQuery(QStringLiteral("UPDATE CARI SET KAYIT_TARIHI = #001KAYIT_TARIHI#001 WHERE ID = :ID"));
  Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(12);
  Q->ExecSQL();
  EXPECT_EQ(Q->RowsAffected(), 1);
  // The cast lets the engine format the value, so the comparison does not depend on how the client
  // displays dates. "2024-05-06 00:00:00.0000" has exactly 24 characters and just fits.
  auto R = NewQuery(QStringLiteral("SELECT CAST(KAYIT_TARIHI AS VARCHAR(24)) AS T FROM CARI WHERE ID = 12"));
  R->Open();
  EXPECT_EQ(R->FieldByName(QStringLiteral("T"))->AsString(), QStringLiteral("2024-05-06 00:00:00.0000"));
  const QString Log = ReadText(LogPath());
  // The log holds the statement after the rewrite and with the parameter replaced by its value:
  // ":ID" has become 12.
  EXPECT_TRUE(Log.contains(QStringLiteral("SET KAYIT_TARIHI = CAST(CAST(KAYIT_TARIHI AS DATE) AS TIMESTAMP) WHERE ID = 12")))
      << Log.toStdString();
  EXPECT_TRUE(Log.contains(QStringLiteral("AS T FROM CARI WHERE ID = 12")));

  // parameter values are never rewritten
  auto P = NewQuery(QStringLiteral("UPDATE CARI SET ADI = :ADI WHERE ID = 20"));
  // The value is full of markers on purpose. It reaches the database unchanged because it travels
  // as a parameter; written into the statement text, the same characters would be rewritten.
  P->ParamByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("#001x#001 LEFT JOIN1"));
  P->ExecSQL();
  EXPECT_TRUE(SeenCari().contains(QStringLiteral("20=#001x#001 LEFT JOIN1")));
}

// --- the SQL log through the query -----------------------------------------------------------

TEST_F(DkAdQueryTest, LogIsWrittenOnlyWhileTheSwitchExists) {
  // The old content shows both behaviours: it must survive a statement that runs without the
  // switch file, and it must vanish as soon as the last-statement mode writes the log afresh.
  WriteText(LogPath(), "kept\r\n");
  auto Q = NewQuery(QStringLiteral("SELECT ID FROM CARI WHERE ID = :ID"));
  Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(12);
  Q->Open();
  EXPECT_EQ(ReadText(LogPath()), QStringLiteral("kept\r\n"));

  // switched on without a restart; the last-statement mode keeps one entry
  SwitchLogOn("ALLSQL=0\r\n");
  // Two opens run with the switch on, first with 12 and then with 20. One entry header may remain,
  // and it must belong to the second open.
  Q->Close();
  Q->Open();
  Q->Close();
  Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(20);
  Q->Open();
  const QString Log = ReadText(LogPath());
  EXPECT_FALSE(Log.contains(QStringLiteral("kept")));
  EXPECT_EQ(Log.count(QStringLiteral(" : ---")), 1);
  EXPECT_TRUE(Log.contains(QStringLiteral("SELECT ID FROM CARI WHERE ID = 20")));
}

TEST_F(DkAdQueryTest, LogWritesValuesAndMasksSecrets) {
  SwitchLogOn();
  // ":ID" is also the beginning of ":ID2". If the log replaced names without looking at where they
  // end, ID = 1 would turn ":ID2" into "12". The third parameter is called just P, so its value
  // has to be masked although the name gives no hint; it is the value for the USERPWD column.
  auto Q = NewQuery(QStringLiteral("INSERT INTO KULLANICI (ID, USERNAME, USERPWD) VALUES (:ID, :ID2, :P)"));
  Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
  Q->ParamByName(QStringLiteral("ID2"))->SetAsString(QStringLiteral("ali'nin"));
  Q->ParamByName(QStringLiteral("P"))->SetAsString(QStringLiteral("Gizli.Parola-9"));
  Q->ExecSQL();
  // Here the masked column stands once in the SET part and once in the condition, with an ordinary
  // parameter between them that must stay readable in the log.
  auto U = NewQuery(QStringLiteral("UPDATE KULLANICI SET USERPWD = :YENI WHERE ID = :ID AND USERPWD = :ESKI"));
  U->ParamByName(QStringLiteral("YENI"))->SetAsString(QStringLiteral("Yeni.Parola-1"));
  U->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
  U->ParamByName(QStringLiteral("ESKI"))->SetAsString(QStringLiteral("Gizli.Parola-9"));
  U->ExecSQL();
  EXPECT_EQ(U->RowsAffected(), 1); // the database got the real values
  auto S = NewQuery(QStringLiteral("SELECT USERNAME FROM KULLANICI WHERE ID = :ID AND USERPWD = :SIFRE"));
  S->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
  S->ParamByName(QStringLiteral("SIFRE"))->SetAsString(QStringLiteral("Yeni.Parola-1"));
  S->Open();
  EXPECT_EQ(S->FieldByName(QStringLiteral("USERNAME"))->AsString(), QStringLiteral("ali'nin"));

  const QString Log = ReadText(LogPath());
  // The quote inside the user name is doubled, so the logged statement remains valid SQL, while
  // the masked value is replaced as a whole and does not give away its length.
  EXPECT_TRUE(Log.contains(QStringLiteral("VALUES (1, 'ali''nin', '*****')"))) << Log.toStdString();
  EXPECT_TRUE(Log.contains(QStringLiteral("SET USERPWD = '*****' WHERE ID = 1 AND USERPWD = '*****'")));
  EXPECT_TRUE(Log.contains(QStringLiteral("WHERE ID = 1 AND USERPWD = '*****'")));
  // This piece is common to both test passwords, so one check covers the three entries for either
  // of them.
  EXPECT_FALSE(Log.contains(QStringLiteral("Parola-")));
  EXPECT_EQ(Log.count(QStringLiteral(" : ---")), 3);
}

TEST_F(DkAdQueryTest, ALogThatCannotBeWrittenDoesNotStopTheStatement) {
  SwitchLogOn();
  // A folder under the log's own name makes opening the file for writing fail. The three rows
  // counted below show that the statement ran in spite of it.
  QDir().mkpath(LogPath()); // a folder where the log should be
  auto Q = NewQuery(QStringLiteral("SELECT ID FROM CARI"));
  EXPECT_NO_THROW(Q->Open());
  EXPECT_EQ(Q->RecordCount(), 3);
}

// --- handlers and the last error --------------------------------------------------------------

TEST_F(DkAdQueryTest, ErrorHandlersStoreTheMessageThenCallThePreviousOne) {
  // The query hooks its own handlers when it is built, and the assignments below replace them. The
  // second InstallHandlers takes the assigned ones as the previous handlers and puts its own in
  // front. That is why each of them can already read the message through GetLastError.
  TChainQuery Q;
  Q.SetConnection(Con.get());
  QStringList Calls;
  QString SeenByPrevious;
  Q.OnPostError = [&](TDataSet *, EDatabaseError &E, TDataAction &) {
    Calls << QStringLiteral("post");
    SeenByPrevious = Q.GetLastError();
    EXPECT_EQ(SeenByPrevious, E.Message);
  };
  Q.OnExecuteError = [&](TObject *, int, int, EDatabaseError &, TADErrorAction &) {
    Calls << QStringLiteral("execute");
    SeenByPrevious = Q.GetLastError();
  };
  Q.OnUpdateError = [&](TDataSet *, EDatabaseError &, TUpdateStatus, TADUpdateRequest, TADErrorAction &) {
    Calls << QStringLiteral("update");
    SeenByPrevious = Q.GetLastError();
  };
  // Starts with a value that differs from the expected raAbort, so a reconcile handler that never
  // ran, or that received no preset action, would be noticed.
  TADReconcileAction SeenAction = raSkip;
  Q.OnReconcileError = [&](TDataSet *, EDatabaseError &, TUpdateStatus, TADReconcileAction &A) {
    Calls << QStringLiteral("reconcile");
    SeenAction = A;
    SeenByPrevious = Q.GetLastError();
  };
  Q.InstallHandlers(); // the handlers above are now the previous ones

  // post: a key that exists already
  Q.SQL()->SetText(QStringLiteral("SELECT ID, ADI FROM CARI"));
  Q.Open();
  // Key 12 exists since SetUp, so the insert breaks the primary key. The message comes from the
  // engine, which is why the checks below look for a word in it and not for the full text.
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsLargeInt(12);
  EXPECT_THROW(Q.Post(), EDatabaseError); // the error still reaches the caller
  EXPECT_EQ(Calls, QStringList{QStringLiteral("post")});
  EXPECT_TRUE(Q.GetLastError().contains(QStringLiteral("PRIMARY")) ||
              Q.GetLastError().contains(QStringLiteral("unique"), Qt::CaseInsensitive))
      << Q.GetLastError().toStdString();
  EXPECT_EQ(SeenByPrevious, Q.GetLastError());
  // The rejected record is still being inserted after the failed Post; Cancel drops it before the
  // query is closed and used again.
  Q.Cancel();

  // a fetch clears the last error
  Q.Close();
  Q.Open();
  EXPECT_EQ(Q.GetLastError(), QString());

  // execute
  Q.Close();
  Q.SQL()->SetText(QStringLiteral("UPDATE NO_SUCH_TABLE SET A = 1"));
  EXPECT_THROW(Q.ExecSQL(), EDatabaseError);
  EXPECT_TRUE(Q.GetLastError().contains(QStringLiteral("NO_SUCH_TABLE"))) << Q.GetLastError().toStdString();
  EXPECT_EQ(SeenByPrevious, Q.GetLastError());

  // update and reconcile: cached updates that fail as a whole
  Q.SQL()->SetText(QStringLiteral("SELECT ID, ADI FROM CARI ORDER BY ID"));
  // From here on Post just records the change and nothing reaches the database before
  // ApplyUpdates. That is why posting the existing key 20 raises no error at that point.
  Q.SetCachedUpdates(true);
  Q.Open();
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsLargeInt(500);
  Q.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Yeni"));
  Q.Post();
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsLargeInt(20);
  Q.Post();
  // The argument 0 tolerates no error. Row 500 alone would be accepted, but the duplicate 20
  // counts as one error and takes the whole batch back: the table keeps its three rows and both
  // changes stay pending for another attempt.
  EXPECT_EQ(Q.ApplyUpdates(0), 1);
  EXPECT_FALSE(Q.GetLastError().isEmpty());
  EXPECT_EQ(SeenByPrevious, Q.GetLastError());
  EXPECT_EQ(SeenCari(), (QStringList{QStringLiteral("12=Cari 12"), QStringLiteral("20=Cari 20"),
                                     QStringLiteral("400=Cari 400")})); // nothing written
  EXPECT_EQ(Q.ChangeCount(), 2);                                      // nothing lost
  // Reconcile hands the failed record to its handler. The final list of calls proves that each
  // kind of error reached its previous handler exactly once and in this order.
  Q.Reconcile();
  EXPECT_EQ(SeenAction, raAbort); // set by the component before the previous handler runs
  EXPECT_EQ(Calls, (QStringList{QStringLiteral("post"), QStringLiteral("execute"), QStringLiteral("update"),
                                QStringLiteral("reconcile")}));
}

TEST_F(DkAdQueryTest, AHandlerAssignedLaterReplacesTheComponentsOwn) {
  // This first query keeps the component's own handler and serves as the comparison: the same
  // failing statement fills GetLastError here and leaves it empty for the query with a replaced
  // handler.
  auto Q = NewQuery(QStringLiteral("UPDATE NO_SUCH_TABLE SET A = 1"));
  EXPECT_THROW(Q->ExecSQL(), EDatabaseError);
  EXPECT_FALSE(Q->GetLastError().isEmpty());

  auto F = NewQuery(QStringLiteral("UPDATE NO_SUCH_TABLE SET A = 1"));
  int FormCalls = 0;
  // Assigned without calling InstallHandlers again, so nothing chains the two handlers. Code that
  // needs GetLastError must not assign over the event in this way.
  F->OnExecuteError = [&](TObject *, int, int, EDatabaseError &, TADErrorAction &) { ++FormCalls; };
  EXPECT_THROW(F->ExecSQL(), EDatabaseError);
  EXPECT_EQ(FormCalls, 1);
  EXPECT_EQ(F->GetLastError(), QString()); // the component's own handler is gone

  // a form's before-refresh takes the place of the key refresh
  auto R = NewQuery(QStringLiteral("SELECT ID, ADI FROM CARI WHERE ID = :ID"));
  R->ParamByName(QStringLiteral("ID"))->SetValue(12);
  int Refreshes = 0;
  R->BeforeRefresh = [&](TDataSet *) { ++Refreshes; };
  R->Open();
  // The edit moves row 12 to key 300. The component's own refresh would carry 300 into the
  // parameter; with that handler replaced the parameter still holds 12 after Refresh.
  R->Edit();
  R->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(300);
  R->Post();
  R->Refresh();
  EXPECT_EQ(Refreshes, 1);
  EXPECT_EQ(R->ParamByName(QStringLiteral("ID"))->AsLargeInt(), 12);
}

TEST_F(DkAdQueryTest, TraceReportsTheSteps) {
  QStringList Out;
  // The output procedure is global and the lambda refers to the local list, so the old procedure
  // has to be put back before the test ends.
  TDkDebugOutputProc Old = SetDebugOutputProc([&](const QString &S) { Out << S; });
  DebugTraceSetActive(true);
  auto Q = NewQuery(QStringLiteral("SELECT ID, ADI FROM CARI ORDER BY ID"));
  Q->SetName(QStringLiteral("CariQ"));
  Q->Open();
  Q->Next();
  Q->Edit();
  Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Değişti"));
  Q->Post();
  Q->Close();
  Q->SQL()->SetText(QStringLiteral("UPDATE CARI SET ADI = 'x' WHERE ID = 400"));
  Q->ExecSQL();
  DebugTraceSetActive(false);
  SetDebugOutputProc(Old);

  // Opening already reports one AfterScroll, because the cursor lands on the first row; the pair
  // that follows comes from Next. ExecSQL passes through the same start as an open, dashes and
  // "BeforeOpen-Before" included, but finishes with "AfterExecute". Edit and Close add no entry of
  // their own, so any extra or missing step shows up in the comparison.
  const QStringList Expected = {
      QStringLiteral("CariQ:-----------------"), QStringLiteral("CariQ:BeforeOpen-Before"),
      QStringLiteral("CariQ:SELECT ID, ADI FROM CARI ORDER BY ID"), QStringLiteral("CariQ:AfterOpen-After"),
      QStringLiteral("CariQ:AfterScroll-After"), QStringLiteral("CariQ:BeforeScroll-Before"),
      QStringLiteral("CariQ:AfterScroll-After"), QStringLiteral("CariQ:BeforePost-Before"),
      QStringLiteral("CariQ:AfterPost-After"), QStringLiteral("CariQ:-----------------"),
      QStringLiteral("CariQ:BeforeOpen-Before"), QStringLiteral("CariQ:UPDATE CARI SET ADI = 'x' WHERE ID = 400"),
      QStringLiteral("CariQ:AfterExecute")};
  EXPECT_EQ(Out, Expected);
}

// --- refresh through the key parameter ----------------------------------------------------------

TEST_F(DkAdQueryTest, RefreshOfALargerKeyReopensWithTheParameterTypedAnew) {
  // Refresh must carry the key of the current record into the parameter, or the query would fetch
  // the old row again. Going from 12 to key 300 the parameter becomes ftLargeint and the query is
  // reopened; going from 400 to key 500 it stays ftInteger and no reopening happens.
  auto Q = NewQuery(QStringLiteral("SELECT ID, ADI\r\nFROM CARI\r\nWHERE ID=:ID"));
  int Opens = 0;
  Q->AfterOpen = [&](TDataSet *) { ++Opens; };
  Q->ParamByName(QStringLiteral("ID"))->SetValue(12);
  // The rest depends on this starting type, so the test stops here if a plain 12 is typed
  // differently.
  ASSERT_EQ(Q->ParamByName(QStringLiteral("ID"))->DataType, ftInteger);
  Q->Open();
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->GetPrimaryKey(), QStringLiteral("ID"));

  Q->Append();
  Q->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(300);
  Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Yeni kayıt"));
  Q->Post();
  Q->Refresh();
  EXPECT_EQ(Opens, 2); // closed and opened again
  TParam *P = Q->ParamByName(QStringLiteral("ID"));
  EXPECT_EQ(P->DataType, ftLargeint);
  EXPECT_EQ(P->AsLargeInt(), 300);
  EXPECT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ID"))->AsLargeInt(), 300);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Yeni kayıt"));

  // a parameter that held a large value keeps its type and the query is not reopened
  Q->Close();
  P->SetAsInteger(400);
  Q->Open();
  Q->Append();
  Q->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(500);
  Q->Post();
  // Reset after the Open above, so that the counter shows just what Refresh itself does.
  Opens = 0;
  Q->Refresh();
  EXPECT_EQ(Opens, 0);
  EXPECT_EQ(P->DataType, ftInteger);
  EXPECT_EQ(P->AsLargeInt(), 500);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ID"))->AsLargeInt(), 500);

  // keys beyond 32 bits: the parameter cannot stay a 32-bit integer
  Q->Append();
  // 3000000000 is above 2147483647, the largest 32-bit signed integer. Kept as ftInteger the value
  // would not fit, so the parameter has to change its type although it held a large value before.
  Q->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(3000000000LL);
  Q->Post();
  Q->Refresh();
  EXPECT_EQ(P->DataType, ftLargeint);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ID"))->AsLargeInt(), 3000000000LL);
}

TEST_F(DkAdQueryTest, PreviousBeforeRefreshRunsAfterTheKeyRefresh) {
  TChainQuery Q;
  Q.SetConnection(Con.get());
  Q.SQL()->SetText(QStringLiteral("SELECT ID, ADI FROM CARI WHERE ID=:ID"));
  qint64 SeenByPrevious = 0;
  // Reads the parameter at the moment the previous handler runs. It sees 301 if the component has
  // set the key by then; in the opposite order it would still see 12.
  Q.BeforeRefresh = [&](TDataSet *) { SeenByPrevious = Q.ParamByName(QStringLiteral("ID"))->AsLargeInt(); };
  Q.InstallHandlers();
  Q.ParamByName(QStringLiteral("ID"))->SetValue(12);
  Q.Open();
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsLargeInt(301);
  Q.Post();
  Q.Refresh();
  EXPECT_EQ(SeenByPrevious, 301);
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ID"))->AsLargeInt(), 301);
}

TEST_F(DkAdQueryTest, RefreshFindsTheKeyParameterByTheWholeFieldName) {
  Con->ExecSQL(QStringLiteral("INSERT INTO HAREKET (ID, CARI_ID, TUTAR) VALUES (1, 7, 10)"));
  // "CARI_ID=:CARI_ID" stands first and itself ends in "ID". A search for the key that ignored the
  // characters in front of it would stop there and put 300 into CARI_ID; the checks demand that
  // CARI_ID keeps 7 and that ID receives 300.
  auto Q = NewQuery(QStringLiteral("SELECT ID, CARI_ID, TUTAR FROM HAREKET WHERE CARI_ID=:CARI_ID AND ID=:ID"));
  Q->ParamByName(QStringLiteral("CARI_ID"))->SetValue(7);
  Q->ParamByName(QStringLiteral("ID"))->SetValue(1);
  Q->Open();
  Q->Append();
  Q->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(300);
  Q->FieldByName(QStringLiteral("CARI_ID"))->SetAsLargeInt(7);
  Q->Post();
  Q->Refresh();
  EXPECT_EQ(Q->ParamByName(QStringLiteral("CARI_ID"))->AsLargeInt(), 7);
  EXPECT_EQ(Q->ParamByName(QStringLiteral("ID"))->AsLargeInt(), 300);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ID"))->AsLargeInt(), 300);
}

TEST_F(DkAdQueryTest, RefreshDoesNotThrowAwayPendingCachedUpdates) {
  auto Q = NewQuery(QStringLiteral("SELECT ID, ADI FROM CARI WHERE ID=:ID"));
  Q->ParamByName(QStringLiteral("ID"))->SetValue(12);
  Q->SetCachedUpdates(true);
  Q->Open();
  Q->Append();
  Q->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(300);
  Q->Post();
  // Reopening the query would discard the inserted record, which exists nowhere but in the change
  // list. Refresh therefore raises an error and leaves the change in place, and it can still be
  // applied afterwards.
  EXPECT_THROW(Q->Refresh(), EDatabaseError); // apply first
  EXPECT_EQ(Q->ChangeCount(), 1);
  EXPECT_EQ(Q->ApplyUpdates(0), 0);
  // The list is searched for a whole element, so "300=" matches just a row with key 300 and an
  // empty name.
  EXPECT_TRUE(SeenCari().contains(QStringLiteral("300=")));
}

TEST_F(DkAdQueryTest, IndexesAndPrimaryKey) {
  auto Q = NewQuery(QStringLiteral("SELECT ID, ADI FROM CARI"));
  Q->Open();
  // With both flags true the index sorts descending and becomes the current one at once. The
  // second call passes false for both: that index is created and active, but the current index and
  // the row order stay as they are.
  Q->Dk_CreateNewIndex(QStringLiteral("IX_ID_DESC"), QStringLiteral("ID"), true, true);
  QStringList Ids;
  for (Q->First(); !Q->Eof(); Q->Next())
    Ids << Q->FieldByName(QStringLiteral("ID"))->AsString();
  EXPECT_EQ(Ids, (QStringList{QStringLiteral("400"), QStringLiteral("20"), QStringLiteral("12")}));
  Q->Dk_CreateNewIndex(QStringLiteral("IX_ADI"), QStringLiteral("ADI"), false, false);
  EXPECT_EQ(Q->IndexName(), QStringLiteral("IX_ID_DESC"));
  EXPECT_EQ(Q->Indexes().Count(), 2);
  EXPECT_TRUE(Q->Indexes().FindIndex(QStringLiteral("IX_ADI"))->Active);
  EXPECT_EQ(Q->GetPrimaryKey(), QStringLiteral("ID"));

  // A count has no key column among its fields, and GetPrimaryKey answers with an empty string
  // instead of raising an error.
  auto E = NewQuery(QStringLiteral("SELECT COUNT(*) AS N FROM CARI"));
  E->Open();
  EXPECT_EQ(E->GetPrimaryKey(), QString());
  EXPECT_FALSE(E->ResourceOptions.MacroExpand);
  E->AliasList->SetValues(QStringLiteral("C"), QStringLiteral("CARI"));
  EXPECT_EQ(E->AliasList->Values(QStringLiteral("C")), QStringLiteral("CARI"));
}

// --- the connection -----------------------------------------------------------------------------

namespace {

// A driver connection that counts the engine version questions.
class TCountingConnection : public DbDriver::IDbConnection {
public:
  // Takes ownership of the real driver connection but just refers to the counter, which must
  // outlive every connection made through the factory.
  TCountingConnection(std::unique_ptr<DbDriver::IDbConnection> AInner, std::atomic<int> &ACount)
      : FInner(std::move(AInner)), FCount(ACount) {}
  QString DriverName() const override { return FInner->DriverName(); }
  void Open(const DbDriver::TDbConnectParams &AParams) override { FInner->Open(AParams); }
  void Close() override { FInner->Close(); }
  bool Connected() const override { return FInner->Connected(); }
  void StartTransaction() override { FInner->StartTransaction(); }
  bool InTransaction() const override { return FInner->InTransaction(); }
  void Commit(bool ARetaining) override { FInner->Commit(ARetaining); }
  void Rollback(bool ARetaining) override { FInner->Rollback(ARetaining); }
  std::unique_ptr<DbDriver::IDbStatement> Prepare(const QString &ASql) override {
    // Counts at Prepare by looking into the statement text, so a question is noticed whichever
    // method of the connection caused it. The other calls pass straight through and leave the
    // behaviour of the driver unchanged.
    if (ASql.contains(QStringLiteral("ENGINE_VERSION")))
      ++FCount;
    return FInner->Prepare(ASql);
  }
  QStringList PrimaryKeyFields(const QString &ATable) override { return FInner->PrimaryKeyFields(ATable); }
  QString ServerVersion() override { return FInner->ServerVersion(); }

private:
  std::unique_ptr<DbDriver::IDbConnection> FInner;
  std::atomic<int> &FCount;
};

} // namespace

TEST_F(DkAdQueryTest, EngineVersionIsTheEnginesAnswerCachedPerConnection) {
  // the engine's own answer, through a plain connection
  TADConnection Plain;
  SetUpConnection(Plain, Path);
  // The expected text is fetched by a plain TADConnection, so it does not come from the cache that
  // is being tested. This happens before the counting factory is installed and is therefore not
  // counted.
  const QString Expected =
      Plain.ExecSQLScalar(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
          .toString();
  ASSERT_TRUE(Expected.startsWith(QStringLiteral("3."))) << Expected.toStdString();

  std::atomic<int> Asked{0};
  TADConnection::DriverFactory = [&](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    return std::make_unique<TCountingConnection>(DbDriver::CreateDbConnection(ADriver), Asked);
  };
  TDkAdConnection C;
  SetUpConnection(C, Path);
  EXPECT_EQ(C.DBEngineVersion(), QString()); // not connected: nothing to ask
  C.Open();
  EXPECT_EQ(Asked, 1); // asked when connecting
  EXPECT_EQ(C.DBEngineVersion(), Expected);
  // Both getters are answered from the cache: the count is still 1 after the two calls.
  EXPECT_EQ(C.GetDBEngineVersion(), Expected);
  EXPECT_EQ(Asked, 1);
  C.Close();
  EXPECT_EQ(C.DBEngineVersion(), QString()); // cleared on disconnect
  C.Open();
  EXPECT_EQ(C.DBEngineVersion(), Expected);
  // Closing has emptied the cache, so the second Open asks once more, and the reads in between add
  // nothing.
  EXPECT_EQ(Asked, 2);

  // SQLite has none
  TDkAdConnection L;
  L.SetDriverName(QStringLiteral("SQLite"));
  L.Params()->Add(QStringLiteral("Database=") + Testing::Home() + QStringLiteral("scratch.sdb"));
  L.Open();
  EXPECT_EQ(L.DBEngineVersion(), QString());
}

TEST_F(DkAdQueryTest, WatchdogIsOffAndTestsOnlyRemoteServers) {
  // The timer runs from the start and ticks every 60000 ms, once a minute. ConnSupply is what
  // holds the watchdog back, since a tick does nothing while it is false.
  EXPECT_FALSE(Con->ConnSupply);
  ASSERT_NE(Con->ConTestTimer(), nullptr);
  EXPECT_EQ(Con->ConTestTimer()->Interval(), 60000);
  EXPECT_TRUE(Con->ConTestTimer()->Enabled());

  struct {
    const char *Server;
    bool Remote;
  } Cases[] = {{"", false},
               {"   ", false},
               {"LocalHost ", false},
               {"localhost", false},
               {"10.0.0.5", false},
               {"10", false},
               {"192.168.1.20", false},
               {"127.0.0.1", false},
               {"172.16.0.1", false},
               {"176.40.1.1", false},
               {"54.12.1.1", false},
               {" 85.105.1.2", true},
               {"100.1.2.3", true},
               {"otel-sunucu", true},
               {"localhost2", true}};
  for (const auto &C : Cases)
    EXPECT_EQ(TDkAdConnection::IsRemoteServer(QString::fromUtf8(C.Server)), C.Remote) << C.Server;

  // A connected SQLite connection stands in for one whose parameters name a server.
  std::atomic<int> Restarts{0};
  auto OldRestart = TDkAdConnection::RestartProgram;
  // The real hook would restart the program, here the test run itself, so it is replaced by a
  // counter and put back below. The counter is atomic because the hook may be called from the
  // thread that runs the test.
  TDkAdConnection::RestartProgram = [&] { ++Restarts; };
  TDkAdConnection L;
  L.SetDriverName(QStringLiteral("SQLite"));
  L.Params()->Add(QStringLiteral("Database=") + Testing::Home() + QStringLiteral("scratch.sdb"));
  L.Params()->Add(QStringLiteral("Server=LocalHost "));
  L.Open();
  // Each refused tick below is refused for one reason at a time: a local name, a local address,
  // the switch being off, and finally a closed connection. In the last two the server is already a
  // remote one, so the name cannot be the cause.
  L.ConnSupply = true;
  EXPECT_FALSE(L.ConTestTick());
  L.Params()->SetValues(QStringLiteral("Server"), QStringLiteral("10.1.1.1"));
  EXPECT_FALSE(L.ConTestTick());
  L.Params()->SetValues(QStringLiteral("Server"), QStringLiteral("otel-sunucu"));
  L.ConnSupply = false;
  EXPECT_FALSE(L.ConTestTick()); // switched off
  L.ConnSupply = true;
  L.Close();
  EXPECT_FALSE(L.ConTestTick()); // not connected
  // A refused tick must not leave a thread behind; this is checked before the one tick that is
  // meant to start one.
  EXPECT_EQ(L.ConTestThread()->RunningCount(), 0);

  // A remote server: the test runs in its own thread. On SQLite the Firebird form of
  // the test statement fails, which is what a failing remote test does.
  L.Open();
  // True means that the test was started, not that it succeeded. The outcome is known after
  // WaitFor, which gives the thread up to 30 seconds; a failed test leads to exactly one restart.
  EXPECT_TRUE(L.ConTestTick());
  EXPECT_TRUE(L.ConTestThread()->WaitFor(30000));
  EXPECT_EQ(Restarts, 1);
  TDkAdConnection::RestartProgram = OldRestart;
  EXPECT_TRUE(L.Connected()); // the watched connection is untouched

  QString Error;
  QStringList Params;
  // RemoteConnectionTest gets nothing but parameter lines and opens a connection of its own from
  // them. The driver is not among the lines of Con and has to be added as "DriverID=IB".
  for (int I = 0; I < Con->Params()->Count(); ++I)
    Params << Con->Params()->Strings(I);
  Params << QStringLiteral("DriverID=IB");
  EXPECT_TRUE(TDkAdConnection::RemoteConnectionTest(Params, &Error)) << Error.toStdString();
  // Changes the file name inside the database parameter. Connecting does not create a missing
  // Firebird database, so the test must fail and fill in the error text.
  Params.replaceInStrings(QStringLiteral("hotel.fdb"), QStringLiteral("missing.fdb"));
  EXPECT_FALSE(TDkAdConnection::RemoteConnectionTest(Params, &Error));
  EXPECT_FALSE(Error.isEmpty());
}

TEST_F(DkAdQueryTest, ALostConnectionRaisesTheDriversErrorAndLosesNothingCommitted) {
  auto Q = NewQuery(QStringLiteral("SELECT ID, ADI FROM CARI ORDER BY ID"));
  Q->Open();
  auto W = NewQuery(QStringLiteral("INSERT INTO CARI (ID, ADI) VALUES (:ID, :ADI)"));
  // ExecSQL commits by itself here, so row 700 is in the database before the connection is cut and
  // must still be there at the end.
  W->ParamByName(QStringLiteral("ID"))->SetAsLargeInt(700);
  W->ParamByName(QStringLiteral("ADI"))->SetAsString(CTurkish);
  W->ExecSQL();

  // another connection ends this one's attachment
  TADConnection Killer;
  SetUpConnection(Killer, Path);
  auto Kill = [&] {
    // Deleting a row of MON$ATTACHMENTS makes Firebird end that attachment. The condition spares
    // the connection that runs the statement, which can therefore be used for a second kill.
    Killer.ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
  };
  Kill();
  bool Raised = false;
  try {
    // The client has not noticed the loss yet; the refresh is the first call to reach the dead
    // attachment. The driver's error must arrive at the caller and be stored as the last error as
    // well.
    Q->Refresh();
  } catch (EDatabaseError &E) {
    Raised = true;
    EXPECT_FALSE(E.Message.isEmpty());
    EXPECT_EQ(Q->GetLastError(), E.Message);
  }
  EXPECT_TRUE(Raised);

  // the same for a statement that is run
  Con->Close();
  // A fresh attachment is made and then cut again, so that this time ExecSQL is the first call to
  // meet the loss, and not a connection already known to be broken.
  Con->Open();
  Kill();
  bool ExecRaised = false;
  W->ParamByName(QStringLiteral("ID"))->SetAsLargeInt(701);
  try {
    W->ExecSQL();
  } catch (EDatabaseError &E) {
    ExecRaised = true;
    EXPECT_EQ(W->GetLastError(), E.Message);
  }
  EXPECT_TRUE(ExecRaised);

  // Row 700 was committed before the loss and is present; 701 was sent over the dead connection
  // and is absent. SeenCari opens a new connection for this, so the kills do not affect it.
  EXPECT_EQ(SeenCari(), (QStringList{QStringLiteral("12=Cari 12"), QStringLiteral("20=Cari 20"),
                                     QStringLiteral("400=Cari 400"), QStringLiteral("700=") + CTurkish}));
  // connecting again works
  Con->Close();
  Con->Open();
  auto R = NewQuery(QStringLiteral("SELECT COUNT(*) AS N FROM CARI"));
  R->Open();
  // Four rows: 12, 20 and 400 from SetUp plus 700. The version check that follows shows that
  // reconnecting has filled the cache again.
  EXPECT_EQ(R->FieldByName(QStringLiteral("N"))->AsInteger(), 4);
  EXPECT_FALSE(Con->DBEngineVersion().isEmpty());
}

// --- Turkish text ----------------------------------------------------------------------------------

TEST_F(DkAdQueryTest, TurkishTextRoundTripsThroughAWin1254Database) {
  auto W = NewQuery(QStringLiteral("INSERT INTO CARI (ID, ADI) VALUES (:ID, :ADI)"));
  W->ParamByName(QStringLiteral("ID"))->SetAsLargeInt(900);
  W->ParamByName(QStringLiteral("ADI"))->SetAsWideString(CTurkish);
  W->ExecSQL();
  auto R = NewQuery(QStringLiteral("SELECT ADI, OCTET_LENGTH(ADI) AS BYTES, CHAR_LENGTH(ADI) AS CHARS FROM CARI "
                                   "WHERE ADI = :ADI"));
  // The text goes through the conversion twice, once when stored and once as a search value.
  // Finding exactly one row shows that both gave the same bytes; reading the name back then checks
  // the opposite direction.
  R->ParamByName(QStringLiteral("ADI"))->SetAsWideString(CTurkish);
  R->Open();
  ASSERT_EQ(R->RecordCount(), 1);
  EXPECT_EQ(R->FieldByName(QStringLiteral("ADI"))->AsString(), CTurkish);
  // stored in the single-byte code page of the database
  EXPECT_EQ(R->FieldByName(QStringLiteral("BYTES"))->AsInteger(), CTurkish.size());
  // Both lengths must be 17. Equal counts of bytes and characters rule out a multi-byte encoding
  // and also letters that were replaced by longer sequences.
  EXPECT_EQ(R->FieldByName(QStringLiteral("CHARS"))->AsInteger(), CTurkish.size());
}

TEST_F(DkAdQueryTest, TurkishTextRoundTripsThroughSQLite) {
  TDkAdConnection L;
  L.SetDriverName(QStringLiteral("SQLite"));
  L.Params()->Add(QStringLiteral("Database=") + Testing::Home() + QStringLiteral("scratch.sdb"));
  L.Open();
  L.ExecSQL(QStringLiteral("CREATE TABLE PTMP_LISTE (ID INTEGER PRIMARY KEY, ADI VARCHAR(40))"));
  TDkAdQuery Q;
  Q.SetConnection(&L);
  Q.SQL()->SetText(QStringLiteral("SELECT ID, ADI FROM PTMP_LISTE"));
  Q.Open();
  // The row is written through Append and Post, so the insert statement is made by the data set;
  // the Firebird test above covers a handwritten one.
  Q.Append();
  Q.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
  Q.FieldByName(QStringLiteral("ADI"))->SetAsString(CTurkish);
  Q.Post();
  Q.Close();
  // The new text is set while the query is closed, and the parameter is filled after it, since
  // ":ADI" exists just in this second statement.
  Q.SQL()->SetText(QStringLiteral("SELECT ADI FROM PTMP_LISTE WHERE ADI = :ADI"));
  Q.ParamByName(QStringLiteral("ADI"))->SetAsString(CTurkish);
  Q.Open();
  ASSERT_EQ(Q.RecordCount(), 1);
  EXPECT_EQ(Q.FieldByName(QStringLiteral("ADI"))->AsString(), CTurkish);
}

TEST(DkMemoryData, IsTheMemoryTable) {
  TDkMemoryData M;
  EXPECT_EQ(M.ClassName(), QStringLiteral("TDkMemoryData"));
  // The field definition, with its size of 40, has to be complete before CreateDataSet, which
  // builds the table from it. No connection is involved, so the Turkish text must survive in the
  // memory buffer alone.
  M.FieldDefs().Add(QStringLiteral("ADI"), ftWideString).Size = 40;
  M.CreateDataSet();
  M.Append();
  M.FieldByName(QStringLiteral("ADI"))->SetAsString(CTurkish);
  M.Post();
  EXPECT_EQ(M.RecordCount(), 1);
  EXPECT_EQ(M.FieldByName(QStringLiteral("ADI"))->AsString(), CTurkish);
}

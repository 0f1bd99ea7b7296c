// Single statements, scripts, row counts and the saving unit of work of the general
// component, on a real embedded Firebird database; what is committed is checked through
// a second connection.
#include "SQLExecTestDb.h"

#include "platform/db/IBDatabase.h"
#include "dklib/core/data/DkIBQueryU.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/vcl/Screen.h"
#include "testing/HookedDbConnection.h"
#include "testing/SqlLogClock.h"

#include <thread>

using namespace DkGenel;
using namespace DkGenelTest;

namespace {

class SQLExecTest : public CompanyDbTest {};

QString ReadFile(const QString &APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

void WriteFile(const QString &APath, const QByteArray &AData) {
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AData);
}

} // namespace

TEST_F(SQLExecTest, SQLCalistir1RunsEveryKindOfStatementAndCommits) {
  // Leading blanks: not taken for an update, but having no "select" it is executed.
  Genel->SQLCalistir1(Con.get(), QStringLiteral("  update CARI set GRUP = 7 where BLKODU = 1"), 0);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 7);
  // An update whose condition holds a sub-select is executed, not opened.
  Genel->SQLCalistir1(Con.get(),
                      QStringLiteral("UPDATE CARI SET GRUP = 8 WHERE BLKODU = (SELECT MAX(BLKODU) FROM CARI)"), 0);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 3")).toInt(), 8);
  // A common table expression is opened and its first value returned.
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(),
                                QStringLiteral("with T as (select COUNT(*) C from CARI) select C from T"), -1)
                .toInt(),
            3);
  // No row, and a null first value: the default value.
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(), QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 99"), QStringLiteral("yok"))
                .toString(),
            QStringLiteral("yok"));
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(), QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU = 2"), -5).toInt(), -5);
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(), QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 3"), QString()).toString(),
            QStringLiteral("AYŞE"));
}

TEST_F(SQLExecTest, SQLCalistir1CommitsThePendingWorkAndHidesErrorsUnlessAsked) {
  // Work pending in the connection's transaction is committed with the statement.
  Trs->StartTransaction();
  Con->ExecSQL(QStringLiteral("UPDATE CARI SET ADI = 'BEKLEYEN' WHERE BLKODU = 1"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("ALİ"));
  Genel->SQLCalistir1(Con.get(), QStringLiteral("SELECT COUNT(*) FROM CARI"), 0);
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("BEKLEYEN"));

  // Without ShowException an error gives the default value.
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(), QStringLiteral("SELECT NOPE FROM CARI"), 42).toInt(), 42);
  EXPECT_EQ(Genel->SQLCalistir1(Con.get(), QStringLiteral("DELETE FROM YOK_TABLO"), 1).toInt(), 1);
  // With it the error is raised with the database's message, after a commit.
  Con->ExecSQL(QStringLiteral("UPDATE CARI SET GRUP = 9 WHERE BLKODU = 2"));
  try {
    Genel->SQLCalistir1(Con.get(), QStringLiteral("UPDATE CARI SET BAKIYE = -1 WHERE BLKODU = 1"), 0, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.contains(QLatin1String("CHECK"), Qt::CaseInsensitive) ||
                E.Message.contains(QLatin1String("INTEG"), Qt::CaseInsensitive))
        << E.Message.toStdString();
  }
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 2")).toInt(), 9);
  EXPECT_EQ(Seen(QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU = 1")).toInt(), 10);
}

TEST_F(SQLExecTest, ScriptsRunOneStatementPerLineInTheTransaction) {
  // No script, or a closed connection: false, and no transaction started.
  EXPECT_FALSE(Genel->SQLCalistirScr(Con.get(), {}, true));
  EXPECT_FALSE(Trs->Active());
  TStringList Lines;
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 5 WHERE BLKODU = 1"));
  TDkAdConnection Closed;
  Closed.SetDriverName(QStringLiteral("IB"));
  EXPECT_FALSE(Genel->SQLCalistirScr(&Closed, {&Lines}, true));
  EXPECT_EQ(Lines.Count(), 1);

  TStringList More;
  More.Add(QStringLiteral("INSERT INTO CARI (BLKODU, ADI) VALUES (GEN_ID(CARI_GEN, 1) + 100, 'YENİ')"));
  EXPECT_TRUE(Genel->SQLCalistirScr(Con.get(), {&Lines, &More}, false, QStringLiteral(";"), false));
  // The caller's lists are emptied; without Commit the work waits in the transaction.
  EXPECT_EQ(Lines.Count(), 0);
  EXPECT_EQ(More.Count(), 0);
  EXPECT_TRUE(Trs->Active());
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 1);
  Genel->TrsCommit(Con.get());
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 5);
  // The generator call went through SP_GEN_ID.
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 101")).toString(), QStringLiteral("YENİ"));

  // A statement spread over two lines is two statements.
  TStringList Split;
  Split.Add(QStringLiteral("UPDATE CARI SET GRUP = 6"));
  Split.Add(QStringLiteral("WHERE BLKODU = 1"));
  EXPECT_THROW(Genel->SQLCalistirScr(Con.get(), {&Split}, true, QStringLiteral(";"), false), Exception);
}

TEST_F(SQLExecTest, AFailingScriptStopsAndRaisesItsErrorWithThePosition) {
  TStringList Lines;
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 11 WHERE BLKODU = 1"));
  Lines.Add(QStringLiteral("UPDATE YOK_TABLO SET X = 1"));
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 12 WHERE BLKODU = 2"));
  try {
    Genel->SQLCalistirScr(Con.get(), {&Lines}, true, QStringLiteral(";"), false);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, Genel->FUpdateError);
    EXPECT_TRUE(E.Message.contains(QLatin1String("YOK_TABLO"))) << E.Message.toStdString();
    EXPECT_TRUE(E.Message.contains(QLatin1String("line 2"))) << E.Message.toStdString();
  }
  // The statement before the error ran inside the transaction; the one after did not.
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 11);
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 2")).toInt(), 1);
  Genel->TrsRollBack(Con.get());
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 1);
  // The next script starts with no error.
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 13 WHERE BLKODU = 3"));
  EXPECT_TRUE(Genel->SQLCalistirScr(Con.get(), {&Lines}, true, QStringLiteral(";"), false));
  EXPECT_TRUE(Genel->FUpdateError.isEmpty());
}

TEST_F(SQLExecTest, ScriptTextGoesToTheLogWhileTheSwitchFileExists) {
  Testing::TSqlLogTestClock LogClock;
  const QString Log = ProgramFolder() + QStringLiteral("sqlquery2.txt");
  TStringList Lines;
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 2 WHERE BLKODU = 1"));
  Genel->SQLCalistirScr(Con.get(), {&Lines}, true, QStringLiteral(";"), false);
  EXPECT_FALSE(QFile::exists(Log));

  WriteFile(ProgramFolder() + QStringLiteral("sqldebug.txt"), "");
  LogClock.Pass();
  Lines.Add(QStringLiteral("SELECT GEN_ID(CARI_GEN, 1) FROM RDB$DATABASE"));
  Genel->SQLCalistirScr(Con.get(), {&Lines}, true, QStringLiteral(";"), false);
  EXPECT_EQ(ReadFile(Log).trimmed(),
            QStringLiteral("SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('CARI_GEN', 1)) FROM RDB$DATABASE;"));

  // MS SQL Server scripts begin with SET NOCOUNT ON (here the Firebird server refuses it).
  Genel->DatabaseType = dbtSQLServer;
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 3 WHERE BLKODU = 1"));
  EXPECT_THROW(Genel->SQLCalistirScr(Con.get(), {&Lines}, true, QStringLiteral(";"), false), Exception);
  EXPECT_TRUE(ReadFile(Log).startsWith(QLatin1String("SET NOCOUNT ON;\r\nUPDATE CARI SET GRUP = 3"))) << ReadFile(Log).toStdString();
}

TEST_F(SQLExecTest, TrsCommitASavesEverythingOrNothing) {
  auto Q = CachedQuery(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
  Q->Edit();
  Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("DEĞİŞTİ"));
  Q->Post();
  Q->Next();
  Q->Edit();
  Q->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(-5); // refused by the CHECK constraint
  Q->Post();
  TStringList Script;
  Script.Add(QStringLiteral("UPDATE CARI SET GRUP = 99 WHERE BLKODU = 3"));

  try {
    Genel->TrsCommitA(Con.get(), {Q.get()}, {&Script}, true, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_FALSE(E.Message.isEmpty());
    EXPECT_EQ(E.Message, Q->GetLastError());
  }
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Nothing reached the database; the card can be corrected and saved again.
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("ALİ"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 3")).toInt(), 2);
  EXPECT_EQ(Q->State(), dsEdit);
  EXPECT_TRUE(Q->UpdatesPending());
  EXPECT_EQ(Q->ChangeCount(), 2);

  Q->FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(5);
  Q->Post();
  Script.Add(QStringLiteral("UPDATE CARI SET GRUP = 99 WHERE BLKODU = 3"));
  Genel->TrsCommitA(Con.get(), {Q.get()}, {&Script}, true, true);
  EXPECT_FALSE(Q->UpdatesPending());
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("DEĞİŞTİ"));
  EXPECT_EQ(Seen(QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU = 2")).toInt(), 5);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 3")).toInt(), 99);
}

TEST_F(SQLExecTest, TrsCommitAFailingScriptRollsBackTheAppliedDatasets) {
  auto Q = CachedQuery(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
  Q->Edit();
  Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("UYGULANDI"));
  Q->Post();
  TStringList Script;
  Script.Add(QStringLiteral("UPDATE YOK_TABLO SET X = 1"));
  EXPECT_THROW(Genel->TrsCommitA(Con.get(), {Q.get()}, {&Script}, false, true), Exception);
  EXPECT_EQ(Seen(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("ALİ"));
  EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU = 1")).toString(), QStringLiteral("ALİ"));
  EXPECT_TRUE(Q->UpdatesPending());
  EXPECT_EQ(Q->State(), dsEdit);

  // Cancelling the card drops its changes.
  Q->Cancel();
  Genel->TrsRollbackA({Q.get()});
  EXPECT_FALSE(Q->UpdatesPending());
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ALİ"));
}

TEST_F(SQLExecTest, TrsCommitBSavesAcrossTwoDatabases) {
  const QString FilePath = Testing::Home() + QStringLiteral("file.fdb");
  DbDriver::CreateFirebirdDatabase(FilePath, QString(), CUser, CPassword);
  auto FileCon = OpenConnection(FilePath);
  FileCon->ExecSQL(QStringLiteral("CREATE TABLE DOSYA (ID INTEGER NOT NULL PRIMARY KEY)"));
  TADTransaction FileTrs;
  FileCon->SetTransaction(&FileTrs);

  auto Q = CachedQuery(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
  Q->Edit();
  Q->FieldByName(QStringLiteral("GRUP"))->SetAsInteger(40);
  Q->Post();
  TStringList Second;
  Second.Add(QStringLiteral("INSERT INTO DOSYA (ID) VALUES (1)"));
  Genel->TrsCommitB(Con.get(), {Q.get()}, {}, FileCon.get(), &Second);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 40);
  EXPECT_EQ(OpenConnection(FilePath)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 1);

  // The second database refuses: neither database changes.
  Q->Edit();
  Q->FieldByName(QStringLiteral("GRUP"))->SetAsInteger(41);
  Q->Post();
  Second.Add(QStringLiteral("INSERT INTO DOSYA (ID) VALUES (1)"));
  EXPECT_THROW(Genel->TrsCommitB(Con.get(), {Q.get()}, {}, FileCon.get(), &Second), Exception);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 40);
  EXPECT_EQ(OpenConnection(FilePath)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 1);
  // The card's change stays pending and saves once the second database accepts.
  EXPECT_EQ(Q->State(), dsEdit);
  EXPECT_TRUE(Q->UpdatesPending());
  Q->Post();
  Second.Clear();
  Second.Add(QStringLiteral("INSERT INTO DOSYA (ID) VALUES (2)"));
  Genel->TrsCommitB(Con.get(), {Q.get()}, {}, FileCon.get(), &Second);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 41);
  EXPECT_EQ(OpenConnection(FilePath)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 2);
  EXPECT_FALSE(Q->UpdatesPending());
}

namespace {

// What the card's save left, seen through independent connections: the changed group,
// the new customers, the script's balance and the file database's log rows.
struct TStored {
  int Grup, NewRows, Bakiye, LogRows;
  bool operator==(const TStored &) const = default;
};

void PrintTo(const TStored &S, std::ostream *Os) {
  *Os << "{" << S.Grup << ", " << S.NewRows << ", " << S.Bakiye << ", " << S.LogRows << "}";
}

const TStored Unchanged{1, 0, 10, 0};
const TStored SavedInBoth{40, 1, 11, 1};

// A second (file) database for the saves across two databases: LOG has no key, so a row
// stored twice shows. Either database can be made to refuse the commits of the connection
// under test in the engine: its ON TRANSACTION COMMIT trigger raises while a marker row
// names that connection (set and cleared through another one).
class TrsCommitBTest : public CompanyDbTest {
protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    FilePath = Testing::Home() + QStringLiteral("file.fdb");
    QFile::remove(FilePath);
    DbDriver::CreateFirebirdDatabase(FilePath, QString(), CUser, CPassword);
    OpenConnection(FilePath)->ExecSQL(QStringLiteral("CREATE TABLE LOG (ID INTEGER)"));
    for (const QString &P : {Path, FilePath}) {
      auto Setup = OpenConnection(P);
      for (const char *Sql : {
               "CREATE TABLE COMMIT_REFUSAL (VICTIM BIGINT)",
               "CREATE EXCEPTION COMMIT_REFUSED 'commit refused'",
               "CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
               "IF (EXISTS (SELECT 1 FROM COMMIT_REFUSAL WHERE VICTIM = CURRENT_CONNECTION)) "
               "THEN EXCEPTION COMMIT_REFUSED; END",
           })
        Setup->ExecSQL(QString::fromUtf8(Sql));
    }
    // An attachment knows the database triggers that existed when it attached.
    Con->Close();
    Con->Open();
    FileCon = OpenConnection(FilePath);
    FileCon->SetTransaction(&FileTrs);
  }
  void TearDown() override {
    FileCon.reset();
    CompanyDbTest::TearDown();
  }

  void RefuseCommits(const QString &APath) {
    TADConnection *Victim = APath == Path ? static_cast<TADConnection *>(Con.get()) : FileCon.get();
    const QVariant Id = Victim->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    OpenConnection(APath)->ExecSQL(QStringLiteral("INSERT INTO COMMIT_REFUSAL VALUES (:ID)"), {Id});
  }
  void AcceptCommits(const QString &APath) {
    OpenConnection(APath)->ExecSQL(QStringLiteral("DELETE FROM COMMIT_REFUSAL"));
  }
  // The card: a changed customer and a new one.
  std::unique_ptr<TDkAdQuery> EditedCard() {
    auto Q = CachedQuery(QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"));
    Q->Edit();
    Q->FieldByName(QStringLiteral("GRUP"))->SetAsInteger(40);
    Q->Post();
    Q->Append();
    Q->FieldByName(QStringLiteral("BLKODU"))->SetAsInteger(10);
    Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("YENİ"));
    Q->Post();
    return Q;
  }
  void SaveCard(TDkAdQuery *AQuery, TADConnection *ASecond) {
    Second.Clear();
    Second.Add(QStringLiteral("INSERT INTO LOG (ID) VALUES (10)"));
    TStringList Script;
    Script.Add(QStringLiteral("UPDATE CARI SET BAKIYE = 11 WHERE BLKODU = 1"));
    Genel->TrsCommitB(Con.get(), {AQuery}, {&Script}, ASecond, &Second);
  }
  // A save the engine refuses at its commit: its message, the cursor back, nothing stored,
  // and the card's two changes kept for another save.
  void ExpectRefused(TDkAdQuery *AQuery, const std::function<void()> &ASave) {
    try {
      ASave();
      ADD_FAILURE() << "saved although a database refused the commit";
    } catch (const Exception &E) {
      EXPECT_TRUE(E.Message.contains(QLatin1String("commit refused"))) << E.Message.toStdString();
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(Stored(), Unchanged);
    EXPECT_TRUE(AQuery->UpdatesPending());
    EXPECT_EQ(AQuery->ChangeCount(), 2);
    EXPECT_EQ(AQuery->State(), dsEdit);
  }
  TStored Stored() {
    auto File = OpenConnection(FilePath);
    return {Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(),
            Seen(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU = 10")).toInt(),
            Seen(QStringLiteral("SELECT BAKIYE FROM CARI WHERE BLKODU = 1")).toInt(),
            File->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt()};
  }

  QString FilePath;
  std::unique_ptr<TDkAdConnection> FileCon;
  TADTransaction FileTrs;
  TStringList Second;
};


} // namespace

TEST_F(TrsCommitBTest, ARefusedCommitInEitherDatabaseChangesNeither) {
  for (const bool SecondRefuses : {true, false}) {
    SCOPED_TRACE(SecondRefuses ? "the file database refuses" : "the company database refuses");
    const QString Refusing = SecondRefuses ? FilePath : Path;
    auto Q = EditedCard();
    RefuseCommits(Refusing);
    ExpectRefused(Q.get(), [&] { SaveCard(Q.get(), FileCon.get()); });

    AcceptCommits(Refusing);
    Q->Post();
    SaveCard(Q.get(), FileCon.get());
    EXPECT_EQ(Stored(), SavedInBoth);
    EXPECT_FALSE(Q->UpdatesPending());
    // Saved again without changes: nothing is applied twice.
    SaveCard(Q.get(), nullptr);
    EXPECT_EQ(Stored(), SavedInBoth);

    // Back to the start for the next case.
    Q.reset();
    OpenConnection(Path)->ExecSQL(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 10"));
    OpenConnection(Path)->ExecSQL(QStringLiteral("UPDATE CARI SET GRUP = 1, BAKIYE = 10 WHERE BLKODU = 1"));
    OpenConnection(FilePath)->ExecSQL(QStringLiteral("DELETE FROM LOG"));
    ASSERT_EQ(Stored(), Unchanged);
  }
}

// The one-database save (a card's "Kaydet"): a commit the engine refuses (as a lost
// connection's would fail) rolls back and leaves the card's changes pending, so that the
// next save stores them; once stored, nothing is applied twice.
TEST_F(TrsCommitBTest, TheOneDatabaseSaveKeepsTheCardsChangesWhenItsCommitFails) {
  auto Q = EditedCard();
  TStringList Script;
  Script.Add(QStringLiteral("UPDATE CARI SET BAKIYE = 11 WHERE BLKODU = 1"));
  RefuseCommits(Path);
  ExpectRefused(Q.get(), [&] { Genel->TrsCommitA(Con.get(), {Q.get()}, {&Script}, true, true); });

  // The scripts ran and went with the rollback; the card gives them again.
  AcceptCommits(Path);
  Q->Post();
  Script.Clear();
  Script.Add(QStringLiteral("UPDATE CARI SET BAKIYE = 11 WHERE BLKODU = 1"));
  Genel->TrsCommitA(Con.get(), {Q.get()}, {&Script}, true, true);
  EXPECT_EQ(Stored(), (TStored{40, 1, 11, 0}));
  EXPECT_FALSE(Q->UpdatesPending());
  Genel->TrsCommitA(Con.get(), {Q.get()}, {}, true, true);
  EXPECT_EQ(Stored(), (TStored{40, 1, 11, 0}));
}

TEST_F(TrsCommitBTest, OneDatabaseAloneSavesAsBefore) {
  // No second connection, or one that is not connected: the company database alone, its
  // transaction kept (committed retaining).
  FileCon->Close();
  for (TADConnection *SecondCon : {static_cast<TADConnection *>(nullptr), static_cast<TADConnection *>(FileCon.get())}) {
    SCOPED_TRACE(SecondCon ? "closed second connection" : "no second connection");
    auto Q = EditedCard();
    SaveCard(Q.get(), SecondCon);
    EXPECT_EQ(Stored().Grup, 40);
    EXPECT_EQ(Stored().NewRows, 1);
    EXPECT_EQ(Stored().LogRows, 0);
    EXPECT_TRUE(Trs->Active());
    EXPECT_FALSE(Q->UpdatesPending());
    // Its own refused commit rolls back and keeps the card's changes, as a single save does.
    Q->First();
    Q->Edit();
    Q->FieldByName(QStringLiteral("GRUP"))->SetAsInteger(50);
    Q->Post();
    RefuseCommits(Path);
    EXPECT_THROW(SaveCard(Q.get(), SecondCon), Exception);
    EXPECT_EQ(Stored().Grup, 40);
    EXPECT_TRUE(Q->UpdatesPending());
    AcceptCommits(Path);
    Q->Post();
    SaveCard(Q.get(), SecondCon);
    EXPECT_EQ(Stored().Grup, 50);
    EXPECT_EQ(Stored().NewRows, 1);
    EXPECT_FALSE(Q->UpdatesPending());
    Q.reset();
    OpenConnection(Path)->ExecSQL(QStringLiteral("DELETE FROM CARI WHERE BLKODU = 10"));
    OpenConnection(Path)->ExecSQL(QStringLiteral("UPDATE CARI SET GRUP = 1 WHERE BLKODU = 1"));
  }
}

namespace {

// Makes the connections opened meanwhile hooked ones; the last one made is Last.
struct THookedConnections {
  THookedConnections() {
    TADConnection::DriverFactory = [this](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
      auto H = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
      Last = H.get();
      return H;
    };
  }
  ~THookedConnections() { TADConnection::DriverFactory = nullptr; }
  Testing::THookedDbConnection *Last = nullptr;
};

void KillAttachment(const QString &APath, const QVariant &AId) {
  OpenConnection(APath)->ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {AId});
}

} // namespace

TEST_F(TrsCommitBTest, ALostConnectionIsReportedAsAFailure) {
  // Lost before the save: the file database's part fails, the company database keeps
  // nothing, the card keeps its changes.
  {
    const QVariant Id = FileCon->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    KillAttachment(FilePath, Id);
    auto Q = EditedCard();
    EXPECT_THROW(SaveCard(Q.get(), FileCon.get()), Exception);
    EXPECT_EQ(Stored(), Unchanged);
    EXPECT_TRUE(Q->UpdatesPending());
    EXPECT_FALSE(FileCon->Connected());
  }

  // Lost after both databases prepared, just before the file database commits: the
  // company database has committed, so the card's changes count as saved and are not
  // applied again; the error names the database whose part waits.
  THookedConnections Hooks;
  FileCon = OpenConnection(FilePath);
  FileCon->SetTransaction(&FileTrs);
  Testing::THookedDbConnection *File = Hooks.Last;
  const QVariant Id = FileCon->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
  const QString Watcher = FilePath;
  File->BeforeCommit = [Watcher, Id] { KillAttachment(Watcher, Id); };
  auto Q = EditedCard();
  try {
    SaveCard(Q.get(), FileCon.get());
    FAIL() << "a lost connection was taken for a save";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.contains(FilePath)) << E.Message.toStdString();
    EXPECT_TRUE(E.Message.contains(QStringLiteral("tamamlanamadı"))) << E.Message.toStdString();
  }
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // (The file database's log row is left prepared there: not read here.)
  const auto NewRows = [this] { return Seen(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE BLKODU = 10")).toInt(); };
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 40);
  EXPECT_EQ(NewRows(), 1);
  EXPECT_FALSE(Q->UpdatesPending());
  EXPECT_FALSE(FileCon->Connected());
  SaveCard(Q.get(), nullptr);
  EXPECT_EQ(NewRows(), 1);
}

TEST_F(SQLExecTest, RowCounts) {
  // A condition that begins with where gets no second WHERE; a bare one gets it.
  EXPECT_EQ(Genel->KayitSayisiAl2(Con.get(), QStringLiteral("CARI"), QStringLiteral("BLKODU"),
                                  QStringLiteral("where GRUP=1"), -1),
            2);
  EXPECT_EQ(Genel->KayitSayisiAl2(Con.get(), QStringLiteral("CARI"), QStringLiteral("BLKODU"),
                                  QStringLiteral("GRUP=2"), -1),
            1);
  EXPECT_EQ(Genel->KayitSayisiAl2(Con.get(), QStringLiteral("CARI"), QStringLiteral("BLKODU"), QString(), -1), 3);
  EXPECT_EQ(Genel->KayitSayisiAl2(Con.get(), QStringLiteral("YOK_TABLO"), QStringLiteral("X"), QString(), -7), -7);

  // The list query's own SQL, with its parameters, counted without its order.
  TDkAdQuery List;
  List.SetConnection(Con.get());
  List.SQL()->Add(QStringLiteral("SELECT C.BLKODU, C.ADI FROM CARI C"));
  List.SQL()->Add(QStringLiteral("WHERE C.GRUP = :GRUP"));
  List.SQL()->Add(QStringLiteral("ORDER BY C.ADI"));
  List.ParamByName(QStringLiteral("GRUP"))->SetAsInteger(1);
  EXPECT_EQ(Genel->KayitSayisiAl1(&List, QStringLiteral("CARI C"), QStringLiteral("C.BLKODU")), 2);
  // A row limit is counted as a derived table.
  List.SQL()->SetText(QStringLiteral("SELECT FIRST 1 C.BLKODU FROM CARI C\r\nWHERE C.GRUP = :GRUP\r\nORDER BY C.ADI"));
  List.ParamByName(QStringLiteral("GRUP"))->SetAsInteger(1);
  EXPECT_EQ(Genel->KayitSayisiAl1(&List, QStringLiteral("CARI C"), QStringLiteral("C.BLKODU")), 1);
  List.SQL()->SetText(QStringLiteral("SELECT C.BLKODU FROM CARI C\r\nWHERE C.NOPE = 1"));
  EXPECT_EQ(Genel->KayitSayisiAl1(&List, QStringLiteral("CARI"), QStringLiteral("*")), -1);
}

TEST_F(SQLExecTest, CountingTextsKeepOrWrapTheListSql) {
  struct TCase {
    TDatabaseType Db;
    QStringList In, Out;
  };
  const TCase Cases[] = {
      {dbtFirebird,
       {"SELECT FIRST 10 C.BLKODU FROM CARI C", "ORDER BY C.ADI"},
       {"SELECT * FROM ", "( ", "SELECT FIRST 10 C.BLKODU FROM CARI C", "ORDER BY C.ADI", ") MTH"}},
      {dbtFirebird,
       {"SELECT C.GRUP, SUM(C.BAKIYE) FROM CARI C", "GROUP BY C.GRUP", "ORDER BY C.GRUP", "  DESC"},
       {"SELECT C.GRUP, SUM(C.BAKIYE) FROM CARI C"}},
      {dbtFirebird,
       {"SELECT C.BLKODU FROM CARI C ROWS 5"},
       {"SELECT * FROM ", "( ", "SELECT C.BLKODU FROM CARI C ROWS 5", ") MTH"}},
      {dbtSQLServer,
       {"SELECT TOP 10 C.BLKODU FROM CARI C", "ORDER BY C.ADI"},
       {"SELECT * FROM ", "( ", "SELECT TOP 10 C.BLKODU FROM CARI C", ") MTH"}},
      // FIRST is no row limit on MS SQL Server.
      {dbtSQLServer, {"SELECT FIRST_NAME FROM P", "ORDER BY 1"}, {"SELECT FIRST_NAME FROM P"}},
  };
  for (const TCase &C : Cases) {
    Genel->DatabaseType = C.Db;
    TStringList L;
    for (const QString &S : C.In)
      L.Add(S);
    const QString Text = Genel->QueryMathAyarlaBase(&L);
    QStringList Got;
    for (int I = 0; I < L.Count(); ++I)
      Got << L.Strings(I);
    EXPECT_EQ(Got, C.Out) << C.In.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Text, L.Text());
  }

  Genel->DatabaseType = dbtFirebird;
  EXPECT_EQ(Genel->KayitSayisiAlBase(QStringLiteral("SELECT C.BLKODU, C.ADI FROM CARI C\r\nWHERE C.GRUP=1\r\nORDER BY C.ADI"),
                                     QStringLiteral("C.BLKODU")),
            QStringLiteral("SELECT COUNT(CNT.BLKODU) FROM (\r\nSELECT C.BLKODU FROM CARI C\r\nWHERE C.GRUP=1\r\n) CNT"));
  // With a row limit the order stays (it chooses the rows).
  EXPECT_EQ(Genel->KayitSayisiAlBase(QStringLiteral("SELECT FIRST 5 BLKODU, ADI FROM CARI\r\nORDER BY ADI"),
                                     QStringLiteral("BLKODU")),
            QStringLiteral("SELECT COUNT(CNT.BLKODU) FROM (\r\nSELECT BLKODU FROM CARI\r\nORDER BY ADI\r\n) CNT"));
  EXPECT_EQ(Con->ExecSQLScalar(Genel->KayitSayisiAlBase(QStringLiteral("SELECT C.BLKODU, C.ADI FROM CARI C\r\nORDER BY C.ADI"),
                                                        QStringLiteral("C.BLKODU")))
                .toInt(),
            3);
}

TEST_F(SQLExecTest, QueriesAndPositionalParameters) {
  std::unique_ptr<TDkAdQuery> Q(Genel->QueryCreate(Con.get(), QStringLiteral("SELECT * FROM CARI WHERE GRUP = :G"),
                                                   true, Genel.get()));
  EXPECT_EQ(Q->Owner(), nullptr);
  EXPECT_EQ(Q->Transaction(), Trs.get());
  EXPECT_TRUE(Q->FetchOptions.Unidirectional);
  EXPECT_EQ(Q->FetchOptions.Mode, fmAll);
  EXPECT_TRUE(Q->Active());

  EXPECT_TRUE(Genel->DataSetAcInt(Q.get(), {1}));
  EXPECT_EQ(Q->RecordCount(), 2);
  EXPECT_FALSE(Genel->DataSetAcInt(Q.get(), {77}));

  // Reopened only for another key than the current record's.
  std::unique_ptr<TDkAdQuery> K(
      Genel->QueryCreate(Con.get(), QStringLiteral("SELECT * FROM CARI WHERE BLKODU = :K"), false, Genel.get()));
  EXPECT_TRUE(Genel->DataSetAcIntA(K.get(), {3}, false));
  EXPECT_EQ(K->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("AYŞE"));
  EXPECT_FALSE(Genel->DataSetAcIntA(K.get(), {3}, false));
  EXPECT_TRUE(Genel->DataSetAcIntA(K.get(), {3}, true));
  EXPECT_TRUE(Genel->DataSetAcIntA(K.get(), {1}, false));
  EXPECT_EQ(K->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ALİ"));

  EXPECT_TRUE(Genel->SQLCalistir2(K.get(), QStringLiteral("SELECT * FROM CARI")));
  EXPECT_EQ(K->RecordCount(), 3);

  // Reopened on the same record.
  K->Locate(QStringLiteral("BLKODU"), 2);
  Con->ExecSQL(QStringLiteral("UPDATE CARI SET ADI = 'VELİ2' WHERE BLKODU = 2"));
  int Scrolls = 0;
  K->AfterScroll = [&Scrolls](TDataSet *) { ++Scrolls; };
  Genel->DataSetYenile(K.get());
  EXPECT_EQ(K->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("VELİ2"));
  EXPECT_EQ(Scrolls, 1);

  // Built for a background thread under the lock, without owner.
  std::unique_ptr<TDkAdQuery> T;
  std::thread Worker([&] { T.reset(Genel->QueryCreateT(Con.get(), QString(), false)); });
  Worker.join();
  ASSERT_TRUE(T);
  EXPECT_EQ(T->Owner(), nullptr);
  EXPECT_FALSE(T->Active());
}

TEST_F(SQLExecTest, ScratchTablesAndDialectAnswers) {
  Genel->EmptyTempTable(Con.get(), QStringLiteral("PTMP_LISTE"), 0);
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM PTMP_LISTE")).toInt(), 3);
  Genel->EmptyTempTable(Con.get(), QStringLiteral("PTMP_LISTE"), 5);
  EXPECT_EQ(Seen(QStringLiteral("SELECT COUNT(*) FROM PTMP_LISTE")).toInt(), 1);
  Genel->EmptyTempTable(Con.get(), QStringLiteral("YOK_TABLO"), 5); // errors ignored

  EXPECT_EQ(Genel->GetTableSuffix(12), QString());
  TADQuery Proc;
  Proc.SQL()->SetText(QStringLiteral("EXECUTE PROCEDURE P(:KOD)"));
  EXPECT_EQ(Genel->ParamByName(&Proc, QStringLiteral("KOD")), Proc.ParamByName(QStringLiteral("KOD")));
  Genel->DatabaseType = dbtSQLServer;
  EXPECT_EQ(Genel->GetTableSuffix(12), QStringLiteral("_12"));
  EXPECT_THROW(Genel->ParamByName(&Proc, QStringLiteral("KOD")), EDatabaseError);
}

TEST_F(SQLExecTest, IbxRoutines) {
  TIBDatabase Db;
  Db.DatabaseName = Path;
  Db.Params()->Add(QStringLiteral("user_name=") + CUser);
  Db.Params()->Add(QStringLiteral("password=") + CPassword);
  Db.LoginPrompt = false;
  std::unique_ptr<TIBTransaction> Tr(Genel->CreateTransactionIB(&Db));
  EXPECT_EQ(Tr->Params()->Text(), QStringLiteral("read_committed\r\nrec_version\r\nnowait\r\n"));
  Db.SetDefaultTransaction(Tr.get());

  EXPECT_EQ(Genel->SQLCalistirIB3(Tr.get(), QStringLiteral("SELECT COUNT(*) FROM CARI"), -1, true).toInt(), 3);
  EXPECT_EQ(Genel->SQLCalistirIB3(Tr.get(), QStringLiteral("SELECT NOPE FROM CARI"), -1, true).toInt(), -1);
  TIBSQL Sql;
  Sql.SetDatabase(&Db);
  Sql.SetTransaction(Tr.get());
  EXPECT_EQ(Genel->KayitSayisiAlIB2(&Sql, QStringLiteral("CARI"), QStringLiteral("BLKODU"), QStringLiteral("GRUP=1"), -1), 2);

  std::unique_ptr<TDkIBQuery> Q(Genel->QueryCreateIB(&Db, QStringLiteral("SELECT * FROM CARI ORDER BY BLKODU"), false));
  EXPECT_EQ(Q->RecordCount(), 3);
  EXPECT_EQ(Genel->KayitSayisiAlIB1(Q.get(), QStringLiteral("CARI"), QStringLiteral("BLKODU")), 3);
  EXPECT_EQ(Genel->KayitSayisiAlIB3(Q.get(), QStringLiteral("BLKODU")), 3);
  EXPECT_TRUE(Genel->SQLCalistirIB2(Q.get(), QStringLiteral("SELECT * FROM CARI WHERE GRUP = 2")));
  EXPECT_EQ(Q->RecordCount(), 1);

  TStringList Lines;
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 20 WHERE BLKODU = 1"));
  EXPECT_TRUE(Genel->SQLCalistirScrIB(Tr.get(), {&Lines}, true, QStringLiteral(";"), false));
  EXPECT_EQ(Lines.Count(), 0);
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 20);
  Lines.Add(QStringLiteral("UPDATE CARI SET GRUP = 21 WHERE BLKODU = 1"));
  Lines.Add(QStringLiteral("UPDATE YOK_TABLO SET X = 1"));
  EXPECT_THROW(Genel->SQLCalistirScrIB(Tr.get(), {&Lines}, true, QStringLiteral(";"), false), Exception);
  EXPECT_TRUE(Genel->FUpdateError.contains(QLatin1String("YOK_TABLO")));
  EXPECT_EQ(Seen(QStringLiteral("SELECT GRUP FROM CARI WHERE BLKODU = 1")).toInt(), 20);
}

// Two desks on the Firebird server read the same record; the first saves, then the second:
// a change of what the first changed is refused with the explanation that names the
// record, and the second desk keeps its edit; a change of another column is saved beside
// the first desk's.
TEST(TwoDesksTest, ASaveOverAnotherDesksChangeIsRefusedAndTheFirstDesksValuesStay) {
  const QString Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  const QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  const QString User = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
  const QString Password = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  if (Host.isEmpty() || Port.isEmpty() || Password.isEmpty())
    GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
  const QString Server = Host + QLatin1Char('/') + Port;
  const QString Path = Testing::Home() + QStringLiteral("desks.fdb");
  QFile::remove(Path);
  DbDriver::CreateFirebirdDatabase(Path, Server, User, Password, 8192, QStringLiteral("WIN1254"));
  struct TMasa {
    std::unique_ptr<TDkAdConnection> Con = std::make_unique<TDkAdConnection>();
    std::unique_ptr<TADTransaction> Trs = std::make_unique<TADTransaction>();
    std::unique_ptr<TDkAdQuery> Q;
  };
  auto Ac = [&](TMasa &M) {
    M.Con->SetDriverName(QStringLiteral("IB"));
    M.Con->LoginPrompt = false;
    for (const QString &P : {QStringLiteral("Database=") + Path, QStringLiteral("Server=") + Server,
                             QStringLiteral("User_Name=") + User, QStringLiteral("Password=") + Password,
                             QStringLiteral("CharacterSet=UTF8")})
      M.Con->Params()->Add(P);
    M.Con->Open();
    M.Con->SetTransaction(M.Trs.get());
  };
  TMasa Kurulum;
  Ac(Kurulum);
  Kurulum.Con->ExecSQL(QStringLiteral("CREATE TABLE REZERVASYON (BLRZKODU BIGINT NOT NULL PRIMARY KEY, "
                                      "UCRET DOUBLE PRECISION, ACIKLAMA VARCHAR(60))"));
  TDkGenelCmp Genel;
  const struct {
    const char *Durum;
    const char *IkinciAlan; // the column the second desk changes (the first changes UCRET)
    bool Reddedilir;
  } Durumlar[] = {{"the same column", "UCRET", true}, {"another column", "ACIKLAMA", false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Durum);
    Kurulum.Con->ExecSQL(QStringLiteral("DELETE FROM REZERVASYON"));
    Kurulum.Con->ExecSQL(QStringLiteral("INSERT INTO REZERVASYON VALUES (7, 900, 'ilk')"));
    TMasa Birinci, Ikinci;
    for (TMasa *M : {&Birinci, &Ikinci}) {
      Ac(*M);
      M->Q = std::make_unique<TDkAdQuery>();
      M->Q->SetConnection(M->Con.get());
      M->Q->SetTransaction(M->Trs.get());
      M->Q->SetCachedUpdates(true);
      M->Q->SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=7"));
      M->Q->Open();
      M->Q->Edit();
    }
    Birinci.Q->FieldByName(QStringLiteral("UCRET"))->SetAsFloat(1200);
    Birinci.Q->Post();
    Genel.TrsCommitA(Birinci.Con.get(), {Birinci.Q.get()}, {}, false, true);
    const QString Alan = QString::fromLatin1(D.IkinciAlan);
    if (Alan == QLatin1String("UCRET"))
      Ikinci.Q->FieldByName(Alan)->SetAsFloat(750);
    else
      Ikinci.Q->FieldByName(Alan)->SetAsString(QStringLiteral("geç çıkış"));
    Ikinci.Q->Post();
    QString Mesaj;
    try {
      Genel.TrsCommitA(Ikinci.Con.get(), {Ikinci.Q.get()}, {}, false, true);
    } catch (const Exception &E) {
      Mesaj = Genel.HataMesajBul(Ikinci.Con.get(), nullptr, E.Message);
    }
    TMasa Okuyan;
    Ac(Okuyan);
    const QVariant Ucret = Okuyan.Con->ExecSQLScalar(QStringLiteral("SELECT UCRET FROM REZERVASYON WHERE BLRZKODU=7"));
    const QString Aciklama =
        Okuyan.Con->ExecSQLScalar(QStringLiteral("SELECT ACIKLAMA FROM REZERVASYON WHERE BLRZKODU=7")).toString();
    EXPECT_EQ(Ucret.toDouble(), 1200.0);
    if (D.Reddedilir) {
      EXPECT_EQ(Mesaj, QStringLiteral("REZERVASYON (BLRZKODU = 7) kaydı siz okuduktan sonra başka bir kullanıcı "
                                      "tarafından değiştirildiği ya da silindiği için değişiklikleriniz "
                                      "kaydedilmedi; kaydı kapatıp yeniden açınız ve değişikliklerinizi yeniden "
                                      "yapınız."));
      EXPECT_EQ(Aciklama, QStringLiteral("ilk"));
      // The second desk's card is still in edit with its value.
      EXPECT_EQ(Ikinci.Q->State(), dsEdit);
      EXPECT_EQ(Ikinci.Q->FieldByName(QStringLiteral("UCRET"))->AsFloat(), 750.0);
    } else {
      EXPECT_TRUE(Mesaj.isEmpty()) << Mesaj.toStdString();
      EXPECT_EQ(Aciklama, QStringLiteral("geç çıkış"));
    }
  }
}

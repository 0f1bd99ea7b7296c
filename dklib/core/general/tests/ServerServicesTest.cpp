// The database server services of the general component, on embedded Firebird
// databases and a fake SQL Server Browser on the loopback address.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/data/tests/DkDataTestDb.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QThread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using namespace DkGenel;

namespace {

// Records what the services show, open and end instead of doing it.
class ServerServices : public testing::Test {
protected:
  // The hooks are global to the process. They are first reset to their defaults, so those not set
  // here keep their normal behaviour. The lambdas hold a pointer to this fixture.
  void SetUp() override {
    auto &H = DkGenelServerHooks();
    H = TDkGenelServerHooks();
    H.MesajBilgi = [this](TDkGenelCmp *, const QString &ATitle, const QString &AText) {
      Titles << ATitle;
      Messages << AText;
    };
    // The question is answered with Answer, so no dialog waits for a user.
    H.MesajYesNo = [this](TDkGenelCmp *, const QString &AText) {
      Messages << AText;
      return Answer;
    };
    H.ShellOpen = [this](const QString &APath) { Opened << APath; };
    // Counting keeps the test program alive, where the service would otherwise end it.
    H.EndProcess = [this]() { ++EndCount; };
  }
  // Removes the lambdas before the fixture they point to is destroyed.
  void TearDown() override { DkGenelServerHooks() = TDkGenelServerHooks(); }

  // A connection (with its transaction) to a new embedded database.
  std::unique_ptr<TDkAdConnection> Connect(const QString &APath) {
    // The connection is made the owner of the transaction, so nothing here deletes it. The
    // transaction is attached before Open, and the caller gets a connection that is ready for
    // statements.
    auto Con = std::make_unique<TDkAdConnection>();
    DkDataTest::SetUpConnection(*Con, APath);
    auto *Tr = new TADTransaction(Con.get());
    Tr->SetConnection(Con.get());
    Con->SetTransaction(Tr);
    Con->Open();
    return Con;
  }

  TDkGenelCmp Genel;
  // Both message hooks add to Messages, but just the information hook adds to Titles, so the two
  // lists can differ in length.
  QStringList Titles, Messages, Opened;
  bool Answer = false;
  int EndCount = 0;
};

} // namespace

TEST_F(ServerServices, ConnectDatabaseCopiesTheSourceAndReportsAFailureWithTheDriverText) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  const QString Files = DkDataTest::CreateDatabase(QStringLiteral("dosya"));
  auto Source = Connect(Main);

  // Dest starts without parameters, so the driver and user name found on it later must have come
  // from Source. Just the database path differs, since it is passed separately.
  TDkAdConnection Dest;
  TADTransaction DestTr(&Dest);
  DestTr.SetConnection(&Dest);
  Dest.SetTransaction(&DestTr);
  Genel.ConnectDatabase(Source.get(), &Dest, Files, true);
  EXPECT_TRUE(Dest.Connected());
  EXPECT_TRUE(DestTr.Active());
  EXPECT_EQ(Dest.Params()->Values(QStringLiteral("Database")), Files);
  EXPECT_EQ(Dest.DriverName(), QStringLiteral("IB"));
  EXPECT_EQ(Dest.Params()->Values(QStringLiteral("User_Name")), DkDataTest::CUser);

  // Dest is still connected to the second database at this point. The failed call must not leave
  // it there, which the last check of the test confirms.
  const QString Missing = Testing::Home() + QStringLiteral("yok.fdb");
  try {
    Genel.ConnectDatabase(Source.get(), &Dest, Missing, true);
    // FAIL returns from the test and does not throw, so the handler below does not catch it.
    FAIL() << "no error";
  } catch (const Exception &E) {
    // The wording before the line break is fixed. What follows comes from the driver, so the test
    // asks just that there is some.
    const QString Head = QStringLiteral("Veritabanı : ") + Missing + QStringLiteral(" Bağlantısı Başarısız!\r\n");
    EXPECT_TRUE(E.Message.startsWith(Head)) << qPrintable(E.Message);
    EXPECT_GT(E.Message.size(), Head.size()); // the driver's own text follows
  }
  EXPECT_FALSE(Dest.Connected());
}

TEST_F(ServerServices, BackgroundConnectionFromTheThreadListsWorksBesideTheUiConnection) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Ui = Connect(Main);
  Ui->ExecSQL(QStringLiteral("CREATE TABLE T1 (ID INTEGER, AD VARCHAR(20))"));
  // The worker uses a connection of its own and sees the new table only once it is committed.
  Ui->CommitRetaining();

  // The background thread does not touch the UI connection. It reads these global lists, which are
  // filled here before it starts.
  gDkThreadDBParams->SetText(Ui->Params()->Text());
  // A wrong path in the list shows that the path given as an argument wins.
  gDkThreadDBParams->SetValue(QStringLiteral("Database"), QStringLiteral("wrong"));
  gDkThreadStrParams->SetValue(QStringLiteral("DriverName"), QStringLiteral("IB"));

  // Atomic because the worker thread changes it. ThreadError is a plain string and must not be
  // read before the worker has finished.
  std::atomic<int> Written{0};
  QString ThreadError;
  // The connection and its transaction are created, used and destroyed inside the worker, so
  // neither is shared between threads.
  QThread *Worker = QThread::create([&]() {
    try {
      TDkAdConnection Own;
      TADTransaction Tr(&Own);
      Tr.SetConnection(&Own);
      Own.SetTransaction(&Tr);
      Genel.ConnectDatabaseT(gDkThreadDBParams, gDkThreadStrParams, &Own, Main, true);
      for (int I = 0; I < 50; ++I) {
        Own.ExecSQL(QStringLiteral("INSERT INTO T1 (ID, AD) VALUES (?, ?)"), {I, QStringLiteral("arka")});
        Own.CommitRetaining();
        ++Written;
      }
    } catch (const std::exception &E) {
      // An exception that left the thread function would end the program, so its text is kept and
      // checked after the wait.
      ThreadError = ExceptionMessage(E);
    }
  });
  Worker->start();
  // The UI thread goes on with its own connection meanwhile.
  for (int I = 0; I < 50; ++I) {
    // The IDs 1000 to 1049 and another AD value keep these rows apart from the worker's 0 to 49,
    // so the counts below show whether either side lost any.
    Ui->ExecSQL(QStringLiteral("INSERT INTO T1 (ID, AD) VALUES (?, ?)"), {1000 + I, QStringLiteral("ön")});
    Ui->CommitRetaining();
  }
  // The thread must have finished before the delete, as destroying a running QThread aborts the
  // program. The limit of 60 seconds keeps a hanging connection from blocking the test run.
  ASSERT_TRUE(Worker->wait(60000));
  delete Worker;
  EXPECT_TRUE(ThreadError.isEmpty()) << qPrintable(ThreadError);
  EXPECT_EQ(Written.load(), 50);
  Ui->CommitRetaining();
  EXPECT_EQ(Ui->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T1 WHERE AD = 'arka'")).toInt(), 50);
  EXPECT_EQ(Ui->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T1")).toInt(), 100);

  // Errors of the background connection pass unchanged (no wrapping message).
  TDkAdConnection Other;
  // The parameter lists are still filled here, so the missing file is what makes this call fail.
  try {
    Genel.ConnectDatabaseT(gDkThreadDBParams, gDkThreadStrParams, &Other, Testing::Home() + "yok.fdb", true);
    FAIL() << "no error";
  } catch (const std::exception &E) {
    EXPECT_FALSE(ExceptionMessage(E).contains(QStringLiteral("Bağlantısı Başarısız")));
  }
  // The lists are global and would otherwise hand this database to later tests.
  gDkThreadDBParams->Clear();
  gDkThreadStrParams->Clear();
}

TEST_F(ServerServices, ConnectionLostEndsTheProgramOnlyForALostConnection) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  // This connection is not opened at all, which makes it the counterpart to Con in the cases
  // below.
  TDkAdConnection Closed;
  // The known phrases are found inside longer texts and in any case, even with Turkish letters. A
  // failed network request counts as a lost connection just when the connection was open, since on
  // a closed one it means that connecting did not work. A constraint error does not count even on
  // an open connection.
  struct TCase {
    const char *Message;
    bool UseConnected;
    bool Lost;
  } Cases[] = {
      {"Error reading data from the connection. Connection lost to database", false, true},
      {"Mevcut bir bağlantı uzak ana bilgisayar tarafından ZORLA KAPATıLDı", false, true},
      {"Session provider: Physical connection is not usable [xFFFFFFFF]", false, true},
      {"Unable to complete network request to host \"srv\"", true, true},
      {"Unable to complete network request to host \"srv\"", false, false},
      {"violation of PRIMARY or UNIQUE KEY constraint", true, false},
  };
  for (const TCase &C : Cases) {
    // The fixture collects over the whole test, so count and messages start again for each case.
    EndCount = 0;
    Messages.clear();
    const bool R = Genel.ConnectionLost(C.UseConnected ? Con.get() : &Closed, QString::fromUtf8(C.Message));
    EXPECT_EQ(R, C.Lost) << C.Message;
    EXPECT_EQ(EndCount, C.Lost ? 1 : 0) << C.Message;
    if (C.Lost) {
      // The size is asserted first because first() must not be called on an empty list.
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_EQ(Messages.first(), QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.\r\nŞimdi program kapatılacaktır."));
    }
  }
}

TEST_F(ServerServices, AuditUserNameIsStoredUnchanged) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  // The names contain a quote, a piece of SQL and Turkish letters. Each must come back letter for
  // letter, and each pass must overwrite the name of the pass before.
  for (const QString &User : {QStringLiteral("O'NEIL"), QStringLiteral("x'); DELETE FROM T; --"), QStringLiteral("Çağrı")}) {
    Genel.LoginUserName = User;
    Genel.CreateAuditConstsOnDB(Con.get());
    // USER_SESSION variables belong to one connection, so the name has to be read through the same
    // one that stored it.
    EXPECT_EQ(Con->ExecSQLScalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'USER_NAME') FROM RDB$DATABASE"))
                  .toString(),
              User);
  }

  // The MS SQL Server batch takes the name as a parameter too.
  const QString Ms = TDkGenelCmp::AuditConstsSQL(dbtSQLServer);
  // For SQL Server just the text of the batch is checked, not its execution. Tables starting with
  // ## are visible to all sessions, so the session number in @@SPID keeps their names apart.
  EXPECT_TRUE(Ms.contains(QStringLiteral("'##SESSION_INFO_' + CAST(@@SPID AS NVARCHAR(10))")));
  EXPECT_TRUE(Ms.contains(QStringLiteral("USER_NAME NVARCHAR(32)")));
  EXPECT_TRUE(Ms.contains(QStringLiteral("SET @USER = :USER_NAME;")));
  EXPECT_TRUE(Ms.contains(QStringLiteral("sp_executesql")));
}

TEST_F(ServerServices, EnDeCryptDBCallsTheDatabaseFunction) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  // This stand-alone function makes the result predictable: O'NEIL reversed is LIEN'O, then # and
  // the number 7 follow. The result therefore proves that both arguments arrive and that the quote
  // survives.
  Con->ExecSQL(QStringLiteral("CREATE FUNCTION ENDECRYPT (V VARCHAR(100), I INTEGER) RETURNS VARCHAR(120) AS "
                              "BEGIN RETURN REVERSE(V) || '#' || I; END"));
  // Firebird makes a new function available when the transaction that creates it commits.
  Con->CommitRetaining();
  EXPECT_EQ(Genel.EnDeCryptDB(Con.get(), QStringLiteral("O'NEIL"), 7), QStringLiteral("LIEN'O#7"));
}

TEST_F(ServerServices, ServerClockReadsTheServerAndThenCountsTicks) {
  // The whole part of a TDateTime counts days and the fraction is the time of day, so 45356.75
  // splits into day 45356 and 0.75, which is 18:00.
  EXPECT_EQ(TDkGenelCmp::GetDate(45356.75), 45356.0);
  EXPECT_DOUBLE_EQ(TDkGenelCmp::GetTime(45356.75), 0.75);
  // The last argument is in milliseconds, so the value is 23:59:59.059.
  EXPECT_DOUBLE_EQ(TDkGenelCmp::GetLastTime(), EncodeTime(23, 59, 59, 59));

  // Without the main connection the clock stands still.
  Genel.ServerTarihCreate();
  auto *Timer = dynamic_cast<TTimer *>(Genel.ServerTimer);
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->Interval(), 1000);
  EXPECT_TRUE(Timer->Enabled());
  EXPECT_EQ(Genel.ServerDate, 0);

  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  const TDateTime Server = Genel.GetServerDate(Con.get());
  // Dates count in days, so 1.0 / 1440 is one minute. The embedded engine uses the clock of this
  // machine, which makes the comparison possible.
  EXPECT_LT(std::fabs(Server - Now()), 1.0 / 1440) << "the server's clock within a minute of ours";

  // Now that a main connection is set, starting again reads the time from it.
  Genel.Master_DB = Con.get();
  Genel.ServerTarihCreate();
  EXPECT_EQ(Genel.ServerTimer, Timer); // the same timer, restarted
  EXPECT_LT(std::fabs(Genel.ServerDate - Server), 1.0 / 1440);

  // A later update moves on by the ticks, without asking the server: with the server
  // gone it still advances.
  const TDateTime Before = Genel.ServerDate;
  Con->Close();
  // With the path changed to a missing file, reopening the connection would fail too, so any
  // advance must come from the ticks.
  Con->Params()->SetValues(QStringLiteral("Database"), Testing::Home() + QStringLiteral("yok.fdb"));
  // Some milliseconds have to pass, or the tick count might not have moved.
  Sleep(30);
  // The handler is called directly, so the test does not wait for the timer's interval of 1000 ms.
  Genel.ServerTimerTimer(Timer);
  EXPECT_GT(Genel.ServerDate, Before);
  EXPECT_LT(Genel.ServerDate - Before, 1.0 / 1440);
  // Con is destroyed at the end of this test, before the fixture's Genel, which must not keep a
  // pointer to it.
  Genel.Master_DB = nullptr;
}

TEST_F(ServerServices, EngineVersionsAndServerHost) {
  // The number before the first point decides. 15 to 20 share the msDBEngVrs2017Over kind, while 8
  // and 21 fall outside the known range but still report their number. A text without a point,
  // such as "16", is not read as a version and gives 0.
  struct {
    const char *Version;
    TMSSQLDBEnginge Kind;
    int Major;
  } Cases[] = {{"16.0.1000.6", msDBEngVrs2017Over, 16}, {"8.00.2039", msDBEngVrsOther, 8},
               {"9.00.5000", msDBEngVrs2005, 9},        {"10.50.1600", msDBEngVrs2008, 10},
               {"11.0.2100.60", msDBEngVrs2012, 11},    {"12.0.2000", msDBEngVrs2014, 12},
               {"13.0.1601", msDBEngVrs2016, 13},       {"14.0.1000", msDBEngVrs2017, 14},
               {"15.0.2000", msDBEngVrs2017Over, 15},   {"20.0.1", msDBEngVrs2017Over, 20},
               {"21.0.1", msDBEngVrsOther, 21},         {"", msDBEngVrsOther, 0},
               {"16", msDBEngVrsOther, 0}};
  for (const auto &C : Cases) {
    EXPECT_EQ(TDkGenelCmp::MSSQLEngineVersionOf(QString::fromLatin1(C.Version)), C.Kind) << C.Version;
    EXPECT_EQ(TDkGenelCmp::MSSQLEngineVersionIntOf(QString::fromLatin1(C.Version)), C.Major) << C.Version;
  }

  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  // The same calls also work on Firebird: the number is 3, which matches no SQL Server kind. A
  // null connection gives an empty version.
  EXPECT_TRUE(Genel.GetDBEngineVersion(Con.get()).startsWith(QStringLiteral("3.")));
  EXPECT_EQ(Genel.GetMSSQLEngineVersionInt(Con.get()), 3);
  EXPECT_EQ(Genel.GetMSSQLEngineVersion(Con.get()), msDBEngVrsOther);
  EXPECT_EQ(Genel.GetDBEngineVersion(nullptr), QString());

  // The host is the part before the first backslash, even when a second one follows. A name
  // without an instance is returned whole.
  for (const auto &[Server, Host] : {std::pair{"SRV\\SQLEXPRESS", "SRV"}, std::pair{"SRV", "SRV"},
                                     std::pair{"10.0.0.5\\A\\B", "10.0.0.5"}, std::pair{"", ""}}) {
    Genel.DBServer = QString::fromLatin1(Server);
    EXPECT_EQ(Genel.KPServer(), QString::fromLatin1(Host));
  }
}

TEST_F(ServerServices, ReBuildIndexInFBRecomputesStatisticsOnFirebirdOnly) {
  const QString Main = DkDataTest::CreateDatabase(QStringLiteral("ana"));
  auto Con = Connect(Main);
  Con->ExecSQL(QStringLiteral("CREATE TABLE T1 (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
  // The name has lower case letters and a blank, so a statement that names this index must put it
  // in quotes. Without them Firebird would fold it to upper case and stop at the blank.
  Con->ExecSQL(QStringLiteral("CREATE INDEX \"IX_t1 ad\" ON T1 (AD)"));
  Con->CommitRetaining();
  // I % 4 gives four different values in 20 rows, so the selectivity is 1 / 4 = 0.25. The index
  // was created on an empty table, and its stored figure has to be recomputed to reach that.
  for (int I = 0; I < 20; ++I)
    Con->ExecSQL(QStringLiteral("INSERT INTO T1 VALUES (?, ?)"), {I, QString::number(I % 4)});
  Con->CommitRetaining();
  EXPECT_TRUE(Genel.ReBuildIndexInFB(Con.get()));
  Con->CommitRetaining();
  const double Selectivity =
      Con->ExecSQLScalar(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_t1 ad'"))
          .toDouble();
  EXPECT_DOUBLE_EQ(Selectivity, 0.25);

  // The connection is still the Firebird one, so the false comes from the setting alone.
  Genel.DatabaseType = dbtSQLServer;
  EXPECT_FALSE(Genel.ReBuildIndexInFB(Con.get()));
  Genel.DatabaseType = dbtFirebird;
  // An error gives false.
  Con->Close();
  Con->Params()->SetValues(QStringLiteral("Database"), Testing::Home() + QStringLiteral("yok.fdb"));
  EXPECT_FALSE(Genel.ReBuildIndexInFB(Con.get()));
}

TEST_F(ServerServices, FirebirdClientVersionCheck) {
  // The first part runs against the client library that is really loaded, without a hook for the
  // version.
  EXPECT_EQ(DbDriver::ClientVersion().left(2), QStringLiteral("3."));
  EXPECT_TRUE(Genel.FirebirdSurumKontrol());
  EXPECT_TRUE(Messages.isEmpty());

  // Overrides the version that the check sees, so the refusal can be tested with a suitable
  // library installed.
  DkGenelServerHooks().ClientVersion = [] { return QStringLiteral("2.5"); };
  EXPECT_FALSE(Genel.FirebirdSurumKontrol());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Titles.first(), QStringLiteral("Bilgi"));
  EXPECT_EQ(Messages.first(), QStringLiteral("Uyumsuz firebird sürümü : \r\nKullanılan Sürüm : 2.5\r\n"
                                             "Gerekli Sürüm : 3.0.xxxx"));
  // A refused version also opens a text file from the home folder, once.
  ASSERT_EQ(Opened.size(), 1);
  EXPECT_EQ(Opened.first(), Testing::Home() + QStringLiteral("FIREBIRD2KURULUM.TXT"));

  // The major number has to be exactly 3. The minor number may be missing, and "30.0" is refused
  // although it starts with the same digit.
  for (const char *V : {"3.0", "3.1", "3"})
    EXPECT_TRUE(TDkGenelCmp::FirebirdSurumKabul(QString::fromLatin1(V))) << V;
  for (const char *V : {"2.5", "2.1", "4.0", "", "30.0"})
    EXPECT_FALSE(TDkGenelCmp::FirebirdSurumKabul(QString::fromLatin1(V))) << V;
}

TEST_F(ServerServices, WaitForFirebirdRetriesOnlyWhileTheServerCannotAttach) {
  // The hooks below refer to these locals. The attach hook throws while Failure has text and
  // succeeds once it is empty, so each step sets the server's answer through it.
  int Tries = 0, Starts = 0, Ends = 0;
  QString Failure;
  DkGenelServerHooks().WaitStart = [&](TDkGenelCmp *) { ++Starts; };
  DkGenelServerHooks().WaitEnd = [&](TDkGenelCmp *) { ++Ends; };
  DkGenelServerHooks().AttachLocalServer = [&](const QString &AUser, const QString &APassword) {
    ++Tries;
    EXPECT_EQ(AUser, QStringLiteral("sysdba"));
    EXPECT_EQ(APassword, QStringLiteral("gizli"));
    if (!Failure.isEmpty())
      throw Exception(Failure);
  };

  // This text asks for a retry, so all 3 tries are used. The wait start and end hooks run once
  // around the whole wait, not once per try.
  Failure = QStringLiteral("Cannot attach to services manager\nservice is not defined");
  EXPECT_FALSE(Genel.WaitForFirebird(QStringLiteral("gizli"), 3, 1, false));
  EXPECT_EQ(Tries, 3);
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Ends, 1);

  Tries = 0;
  // Any other error ends the wait at once: one try of the five allowed.
  Failure = QStringLiteral("Your user name and password are not defined");
  EXPECT_FALSE(Genel.WaitForFirebird(QStringLiteral("gizli"), 5, 1, false));
  EXPECT_EQ(Tries, 1);

  Tries = 0;
  try {
    // With true as the last argument the error is passed on with its own text, where false turns
    // it into a plain false result.
    Genel.WaitForFirebird(QStringLiteral("gizli"), 5, 1, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, Failure);
  }
  EXPECT_EQ(Tries, 1);
  // Three calls were made so far, one of which threw, so the end hook runs on that path too.
  EXPECT_EQ(Ends, 3);

  Tries = 0;
  Failure.clear();
  EXPECT_TRUE(Genel.WaitForFirebird(QStringLiteral("gizli"), 5, 1, false));
  EXPECT_EQ(Tries, 1);
}

TEST_F(ServerServices, WaitForFirebirdWithTheClientLibraryStopsAfterOneFailedTry) {
  // No server answers this login (none runs, or it refuses the password): an error other
  // than "cannot attach" ends the wait at the first try.
  EXPECT_FALSE(Genel.WaitForFirebird(QStringLiteral("not-the-password-7f3a"), 3, 20000, false));
  try {
    Genel.WaitForFirebird(QStringLiteral("not-the-password-7f3a"), 3, 20000, true);
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_FALSE(E.Message.isEmpty());
    // With this phrase in the text the call would have been a case for retrying, not for stopping.
    EXPECT_FALSE(E.Message.toLower().contains(QStringLiteral("cannot attach")));
  }
}

TEST_F(ServerServices, SqlBrowserRepliesAreReadAsInstances) {
  // The header contains a zero byte that would end a C string, so its length is given explicitly.
  // Entries are closed by a double semicolon. Server names are put in upper case, so Srv1 becomes
  // SRV1\SQLEXPRESS, and the default instance MSSQLSERVER is listed as (local).
  const QByteArray Reply = QByteArray("\x05\x90\x00", 3) +
                           "ServerName;Srv1;InstanceName;SQLEXPRESS;IsClustered;No;Version;16.0.1000.6;tcp;1433;;"
                           "ServerName;SRV1;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0.2000.5;tcp;1434;;";
  EXPECT_EQ(TDkGenelCmp::ParseSQLBrowserReply(Reply),
            QStringList({QStringLiteral("SRV1\\SQLEXPRESS"), QStringLiteral("(local)")}));
  // A header without entries and a record that stops before its instance name both give an empty
  // list.
  EXPECT_TRUE(TDkGenelCmp::ParseSQLBrowserReply(QByteArray("\x05\x00\x00", 3)).isEmpty());
  EXPECT_TRUE(TDkGenelCmp::ParseSQLBrowserReply(QByteArray("\x05\x10\x00ServerName;A;", 15)).isEmpty());
}

TEST_F(ServerServices, FindSQLServersAsksTheBrowserOnTheLocalMachine) {
  // A fake SQL Server Browser on 127.0.0.1.
  const int Fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(Fd, 0);
  sockaddr_in Addr{};
  Addr.sin_family = AF_INET;
  Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port. It is read back with getsockname and passed to the
  // search.
  Addr.sin_port = 0;
  // The socket is bound before the search starts, so the request is queued even if the thread is
  // not receiving yet.
  ASSERT_EQ(::bind(Fd, reinterpret_cast<sockaddr *>(&Addr), sizeof(Addr)), 0);
  socklen_t Len = sizeof(Addr);
  ASSERT_EQ(::getsockname(Fd, reinterpret_cast<sockaddr *>(&Addr), &Len), 0);
  const quint16 Port = ntohs(Addr.sin_port);

  QByteArray Request;
  std::thread Browser([&]() {
    char Buf[64];
    sockaddr_in From{};
    socklen_t FromLen = sizeof(From);
    // Blocks until a request arrives, so the join below depends on the search sending one. The
    // sender's address is kept because the reply goes back to it.
    const ssize_t N = ::recvfrom(Fd, Buf, sizeof(Buf), 0, reinterpret_cast<sockaddr *>(&From), &FromLen);
    if (N <= 0)
      return;
    Request = QByteArray(Buf, int(N));
    const QByteArray Reply =
        QByteArray("\x05\x40\x00", 3) + "ServerName;HOTEL;InstanceName;ZENVARA;IsClustered;No;Version;11.0.2100.60;;";
    ::sendto(Fd, Reply.constData(), size_t(Reply.size()), 0, reinterpret_cast<sockaddr *>(&From), FromLen);
  });

  TStringList List;
  // An entry from before must disappear: the search replaces the contents of the list, so the
  // count below is 1.
  List.Add(QStringLiteral("eski"));
  TDkGenelCmp::FindSQLServers(&List, true, Port);
  // The join comes before the socket is closed and before Request is read, because the thread uses
  // both.
  Browser.join();
  ::close(Fd);
  EXPECT_EQ(Request, QByteArray("\x02", 1));
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Strings(0), QStringLiteral("HOTEL\\ZENVARA"));
}

TEST_F(ServerServices, LocalServerFolderFromItsServices) {
  // Needs a running server that is described in the environment, and is skipped without one or
  // when the server is not on the loopback address.
  const QString Password = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  if (Password.isEmpty() || qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER") != QLatin1String("127.0.0.1"))
    GTEST_SKIP() << "no test server on the loopback address";
  DkGenelServerHooks().LocalServerPort = quint16(qEnvironmentVariableIntValue("MISAFIRA_TEST_FB_PORT"));
  // Errors are passed on here, so a failure shows the server's own message.
  EXPECT_TRUE(Genel.WaitForFirebird(Password, 3, 500, true));
  const QString Folder = Genel.GetFirebirdPath(Password);
  // The closing slash lets callers append a file name directly. The folder can be checked on disk
  // because the server runs on this machine.
  EXPECT_TRUE(Folder.endsWith(QLatin1Char('/'))) << qPrintable(Folder);
  EXPECT_TRUE(QDir(Folder).exists()) << qPrintable(Folder);
  // A wrong password is no reason to wait.
  EXPECT_FALSE(Genel.WaitForFirebird(Password + QStringLiteral("x"), 3, 20000, false));
}

/*
 * Wraps a database connection so that opening it also repairs a local file, sets the isolation
 * level and reads the engine version, in that order. SetConnected drives this sequence, and the
 * base class does the actual opening between the repair and the rest. Separately, a timer tick
 * passes a copy of the connection parameters to a thread object, which runs the static connection
 * test on a new thread and calls RestartProgram if it fails. The watched connection and the test
 * threads share only that replaceable function, not a connection.
 */
#include "dklib/core/data/DkAdConnectionU.h"

#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/ADQuery.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Process.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <cstdio>
#include <vector>

namespace {

bool SameDriver(const QString &ADriver, const char *AName) {
  return ADriver.trimmed().compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
}

void RestartThisProgram() { RestartOwnProgram(); }

} // namespace

std::function<void()> TDkAdConnection::RestartProgram = RestartThisProgram;

// --- The watchdog thread object ----------------------------------------------------------

struct TDkConTestThread::TImpl {
  mutable QMutex Lock;
  std::vector<std::unique_ptr<QThread>> Threads;

  // Erasing an entry destroys its QThread, which Qt allows only once the thread has finished, so
  // running ones stay in the list. This takes Lock itself and QMutex is not recursive, so callers
  // must not hold it.
  void DropFinished() {
    QMutexLocker L(&Lock);
    for (auto It = Threads.begin(); It != Threads.end();)
      if ((*It)->isFinished())
        It = Threads.erase(It);
      else
        ++It;
  }
};

// A negative limit waits without end, so no QThread object is destroyed while its thread still
// runs.
TDkConTestThread::~TDkConTestThread() { WaitFor(-1); }

void TDkConTestThread::Execute(const QStringList &AParams) {
  if (!FImpl)
    FImpl = std::make_unique<TImpl>();
  FImpl->DropFinished();
  // The thread has its own copy of the parameters and builds its own connection: it
  // touches nothing of the watched one.
  std::unique_ptr<QThread> T(QThread::create([AParams] {
    // RestartProgram is called on the test thread, not on the one that called Execute. A
    // replacement must be fit for that; an empty function turns the restart off.
    if (!TDkAdConnection::RemoteConnectionTest(AParams) && TDkAdConnection::RestartProgram)
      TDkAdConnection::RestartProgram();
  }));
  T->start();
  QMutexLocker L(&FImpl->Lock);
  FImpl->Threads.push_back(std::move(T));
}

bool TDkConTestThread::WaitFor(int AMilliseconds) {
  if (!FImpl)
    return true;
  // The pointers are copied under the lock and waited on without it, so RunningCount is not
  // blocked meanwhile. The limit applies to each thread in turn: with 500 and two stuck tests, the
  // call takes about 1000 ms.
  std::vector<QThread *> Running;
  {
    QMutexLocker L(&FImpl->Lock);
    for (auto &T : FImpl->Threads)
      Running.push_back(T.get());
  }
  bool All = true;
  for (QThread *T : Running)
    if (!(AMilliseconds < 0 ? T->wait() : T->wait(QDeadlineTimer(AMilliseconds))))
      All = false;
  if (All)
    FImpl->DropFinished();
  return All;
}

int TDkConTestThread::RunningCount() const {
  if (!FImpl)
    return 0;
  QMutexLocker L(&FImpl->Lock);
  int N = 0;
  for (auto &T : FImpl->Threads)
    if (!T->isFinished())
      ++N;
  return N;
}

// --- TDkAdConnection ------------------------------------------------------------------------

TDkAdConnection::TDkAdConnection(TComponent *AOwner) : TADConnection(AOwner) {
  ConnSupply = false;
  FJvThread = std::make_unique<TDkConTestThread>();
  FConTestTimer = new TTimer(this);
  FConTestTimer->SetInterval(60000);
  FConTestTimer->SetEnabled(true);
  // The tick needs an event loop; connections built in threads without one (the
  // background work) carry an enabled timer that never ticks.
  if (QAbstractEventDispatcher::instance())
    FConTestTimer->SetOnTimer([this](TObject *Sender) { ConTestTimerTimer(Sender); });
}

TDkAdConnection::~TDkAdConnection() {
  Destroying();
  // The timer stops before the thread object goes, because a tick calls Execute on FJvThread.
  if (FConTestTimer)
    FConTestTimer->SetEnabled(false);
  FJvThread.reset(); // waits for a running test
}

void TDkAdConnection::SetConnected(bool AValue) {
  // Read before the base call changes the state, so setting true on an open connection skips both
  // the repair and the session setup.
  const bool WasConnected = Connected();
  if (AValue && !WasConnected) {
    FDBEngineVersion.clear(); // a new connection, perhaps to another server
    // This may throw, and then the base class is never asked to open the database.
    YarimKalanGeriYuklemeyiBitir();
  }
  TADConnection::SetConnected(AValue);
  if (!AValue) {
    FDBEngineVersion.clear();
    return;
  }
  if (WasConnected)
    return;
  if (SameDriver(DriverName(), "MSSQL")) {
    // Every MS SQL Server session of the program reads uncommitted data.
    TxOptions.Isolation = xiDirtyRead;
    if (TADTransaction *T = Transaction())
      T->Options.Isolation = xiDirtyRead;
    // The session is already open here, so the options set above are backed by a statement that
    // changes its level directly.
    ExecSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
  }
  GetDBEngineVersion();
}

void TDkAdConnection::YarimKalanGeriYuklemeyiBitir() {
  // Only a database file of this machine: no server, or a server of this machine's own
  // address ("localhost/3050", as a program server's workstation names its own).
  const QString Database = Params()->Values(QStringLiteral("Database")).trimmed();
  const QString Host = Params()->Values(QStringLiteral("Server")).trimmed().section(QLatin1Char('/'), 0, 0).toLower();
  // The repair needs the IB driver, an absolute path starting with "/", a local or empty host and
  // an existing folder. For "/data/a.fdb" the folder handed on is "/data"; an alias such as "mydb"
  // is left alone.
  if (!SameDriver(DriverName(), "IB") || !Database.startsWith(QLatin1Char('/')) ||
      !(Host.isEmpty() || Host == QLatin1String("localhost") || Host == QLatin1String("127.0.0.1") ||
        Host == QLatin1String("::1")) ||
      !QFileInfo(QFileInfo(Database).absolutePath()).isDir())
    return;
  const TDKIBYedek::TYarimKalan R = TDKIBYedek::YarimKalanGeriYukleme(QFileInfo(Database).absolutePath());
  if (R.Bulundu && !R.Duzeldi)
    throw EDatabaseError(R.Metin);
  if (R.Metin.isEmpty())
    return;
  // Other threads, and a program without gDkGenelCmp, get the text on stderr instead.
  if (gDkGenelCmp && QThread::currentThread() == QCoreApplication::instance()->thread())
    gDkGenelCmp->MesajBilgi(R.Metin, 1);
  else
    std::fprintf(stderr, "%s\n", R.Metin.toLocal8Bit().constData());
}

QString TDkAdConnection::GetDBEngineVersion() {
  // An empty answer is not remembered, so the next call on an open connection asks the server
  // again.
  if (FDBEngineVersion.trimmed().isEmpty() && Connected()) {
    const QString Driver = DriverName();
    QString Sql;
    if (SameDriver(Driver, "IB"))
      Sql = QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE;");
    else if (SameDriver(Driver, "MSSQL"))
      Sql = QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))");
    if (!Sql.isEmpty()) {
      const Variant V = ExecSQLScalar(Sql);
      FDBEngineVersion = VarIsClear(V) ? QString() : V.toString();
    }
  }
  return FDBEngineVersion;
}

bool TDkAdConnection::IsLocalNetworkAddress(const QString &AServer) {
  static const QStringList CLocal = {QStringLiteral("192"), QStringLiteral("127"), QStringLiteral("10"),
                                     QStringLiteral("54"),  QStringLiteral("172"), QStringLiteral("176")};
  const qsizetype Dot = AServer.indexOf(QLatin1Char('.'));
  const QString First = Dot < 0 ? AServer : AServer.left(Dot);
  return CLocal.contains(First);
}

bool TDkAdConnection::IsRemoteServer(const QString &AServer) {
  const QString S = AServer.toLower().trimmed();
  return !S.isEmpty() && S != QLatin1String("localhost") && !IsLocalNetworkAddress(S);
}

bool TDkAdConnection::ConTestTick() {
  if (!ConnSupply || !Connected())
    return false;
  if (!IsRemoteServer(Params()->Values(QStringLiteral("Server"))))
    return false;
  QStringList Copy = Params()->ToStringList();
  // The test connection is built from these lines alone, so the driver must be among them.
  if (Params()->Values(QStringLiteral("DriverID")).isEmpty())
    Copy << QStringLiteral("DriverID=") + DriverName();
  FJvThread->Execute(Copy);
  // True means only that the test has started; its result never comes back here.
  return true;
}

void TDkAdConnection::ConTestTimerTimer(TObject *) { ConTestTick(); }

bool TDkAdConnection::RemoteConnectionTest(const QStringList &AParams, QString *AError) {
  try {
    // A plain TADConnection has none of this class's additions, so a test starts no repair and no
    // watchdog of its own.
    auto Connection = std::make_unique<TADConnection>();
    auto Query = std::make_unique<TADQuery>();
    Connection->LoginPrompt = false;
    Connection->Params()->Assign(AParams);
    Connection->Open();
    Query->SetConnection(Connection.get());
    // Drivers other than MSSQL get the form that selects from RDB$DATABASE.
    const bool MSSQL = SameDriver(Connection->DriverName(), "MSSQL");
    Query->SQL()->SetText(MSSQL ? QStringLiteral("SELECT CURRENT_TIMESTAMP")
                                : QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
    Query->Open();
    (void)Query->RecordCount();
    // The query goes first because it still refers to the connection.
    Query.reset();
    Connection.reset();
    return true;
  } catch (const std::exception &E) {
    if (AError)
      *AError = ExceptionMessage(E);
  } catch (...) {
    if (AError)
      *AError = QStringLiteral("unknown error");
  }
  // Reached only after an exception. Both handlers end here, so a failure while connecting or
  // querying becomes a result instead of escaping the thread that runs the test.
  return false;
}

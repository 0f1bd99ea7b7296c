// The embedded engine's folders: a lock folder of the user's own, a process killed
// while it holds the engine, an ordinary user, file names under any locale. The
// processes are this test program again, each running one of the DISABLED_ tests below.
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DbDriver;

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");

std::unique_ptr<IDbConnection> Connect(const QString &APath) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = APath;
  P.UserName = User;
  P.Password = Password;
  C->Open(P);
  return C;
}

void Exec(IDbConnection &C, const QString &ASql, const QVector<QVariant> &AParams = {}) {
  auto S = C.Prepare(ASql);
  S->Execute(AParams);
  S->CloseCursor();
}

QVariant One(IDbConnection &C, const QString &ASql) {
  auto S = C.Prepare(ASql);
  S->Execute({});
  const QVariant V = S->Fetch() ? S->Value(0) : QVariant();
  S->CloseCursor();
  return V;
}

void Say(const QByteArray &ALine) {
  std::fputs((ALine + '\n').constData(), stdout);
  std::fflush(stdout);
}

// ---------------------------------------------------------------- the child processes

// Opens MISAFIRA_TEST_DB, changes the row of T and holds the uncommitted change until
// it is killed.
TEST(EngineChild, DISABLED_HoldsARowUntilKilled) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_TEST_DB"));
  C->StartTransaction();
  Exec(*C, QStringLiteral("UPDATE T SET N = N + 100 WHERE ID = 1"));
  Say("HOLDING");
  for (;;)
    QThread::sleep(1);
}

// Opens MISAFIRA_TEST_DB, then holds the mutex of the engine's lock table as the engine
// holds it for each of its lock requests, until it is killed. The table is the engine's
// file fb_lock_* in the lock folder; it begins with the engine's header of shared memory
// (three 16-bit words and a time stamp of two 32-bit words), which ends in the table's
// mutex.
TEST(EngineChild, DISABLED_HoldsTheLockTableUntilKilled) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_TEST_DB"));
  C->StartTransaction();
  One(*C, QStringLiteral("SELECT N FROM T WHERE ID = 1"));
  const QDir Folder(qEnvironmentVariable("FIREBIRD_LOCK"));
  const QStringList Tables = Folder.entryList({QStringLiteral("fb_lock_*")}, QDir::Files | QDir::Hidden);
  ASSERT_EQ(Tables.size(), 1) << Folder.path().toStdString();
  const int Fd = ::open(QFile::encodeName(Folder.filePath(Tables.first())).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(Fd, 0);
  void *const Map = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
  ASSERT_NE(Map, MAP_FAILED);
  auto *const Mutex = reinterpret_cast<pthread_mutex_t *>(static_cast<char *>(Map) + 16);
  // The C library marks a process-shared mutex with bit 128 of its kind.
  ASSERT_TRUE(Mutex->__data.__kind & 128) << "no process-shared mutex where the engine keeps the table's";
  ASSERT_EQ(::pthread_mutex_lock(Mutex), 0);
  Say("HOLDING");
  for (;;)
    QThread::sleep(1);
}

// Opens MISAFIRA_TEST_DB (any database) and keeps it open, with a transaction that
// has read it, until it is killed.
TEST(EngineChild, DISABLED_StaysAttached) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_TEST_DB"));
  C->StartTransaction();
  Say("ATTACHED TABLES=" + One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
                               .toString()
                               .toUtf8());
  for (;;)
    QThread::sleep(1);
}

// Changes the row of T in MISAFIRA_TEST_DB, commits and says the new value.
TEST(EngineChild, DISABLED_ChangesTheRow) {
  auto C = Connect(qEnvironmentVariable("MISAFIRA_TEST_DB"));
  C->StartTransaction();
  Exec(*C, QStringLiteral("UPDATE T SET N = N + 1 WHERE ID = 1"));
  C->Commit(false);
  Say("N=" + One(*C, QStringLiteral("SELECT N FROM T WHERE ID = 1")).toString().toUtf8());
}

// Changes the row of T in MISAFIRA_TEST_DB without waiting for a row another process
// holds: says "CHANGED" or "CONFLICT" (the other process's lock was seen).
TEST(EngineChild, DISABLED_ChangesTheRowWithoutWaiting) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = qEnvironmentVariable("MISAFIRA_TEST_DB");
  P.UserName = User;
  P.Password = Password;
  P.Extra << QStringLiteral("LockTimeout=0");
  C->Open(P);
  C->StartTransaction();
  try {
    Exec(*C, QStringLiteral("UPDATE T SET N = N + 1 WHERE ID = 1"));
    C->Commit(false);
    Say("CHANGED");
  } catch (const EDbEngineError &E) {
    Say(E.IsLockConflict() ? "CONFLICT" : "ERROR " + E.Message.toUtf8());
  }
  Say("LOCK=" + qgetenv("FIREBIRD_LOCK"));
}

// Creates the database MISAFIRA_TEST_DB, stores and reads Turkish text in it and says
// the lock folder the engine used.
TEST(EngineChild, DISABLED_CreatesAndOpens) {
  const QString Path = qEnvironmentVariable("MISAFIRA_TEST_DB");
  CreateFirebirdDatabase(Path, QString(), User, Password);
  auto C = Connect(Path);
  Exec(*C, QStringLiteral("CREATE TABLE T (S VARCHAR(20))"));
  Exec(*C, QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("Şişli İğneada")});
  Say("TEXT=" + One(*C, QStringLiteral("SELECT S FROM T")).toString().toUtf8());
  Say("LOCK=" + qgetenv("FIREBIRD_LOCK"));
}

// ---------------------------------------------------------------- the parent side

struct TChildRun {
  int Code = -1;
  QString Out, Err;
};

// The environment of a child with a cache folder (so a configuration and lock folder)
// of its own; with ARuntime its runtime folder (made, mode 0700), else none.
QProcessEnvironment ChildEnv(const QString &ACache, const QString &ADb, const QString &ARuntime = QString()) {
  QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
  E.remove(QStringLiteral("FIREBIRD"));
  E.remove(QStringLiteral("FIREBIRD_LOCK"));
  E.insert(QStringLiteral("XDG_CACHE_HOME"), ACache);
  E.insert(QStringLiteral("MISAFIRA_TEST_DB"), ADb);
  if (ARuntime.isEmpty()) {
    E.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  } else {
    QDir().mkpath(ARuntime);
    ::chmod(QFile::encodeName(ARuntime).constData(), 0700);
    E.insert(QStringLiteral("XDG_RUNTIME_DIR"), ARuntime);
  }
  return E;
}

// The file type, owner and mode of a path itself (a link is not followed).
struct TNode {
  bool Link = false, Folder = false;
  uid_t Owner = 0;
  unsigned Mode = 0;
};
TNode NodeOf(const QString &APath) {
  struct stat St {};
  if (::lstat(QFile::encodeName(APath).constData(), &St) != 0)
    return {};
  return {S_ISLNK(St.st_mode), S_ISDIR(St.st_mode), St.st_uid, unsigned(St.st_mode & 07777)};
}

// The sanitizers' suppression files that the options of AEnv name, copied into AFolder
// (readable for everyone) and named there: a child of another user may not reach the
// checkout's copies (a clone below root's home), and a sanitizer that cannot read its
// suppressions ends the program before its test.
void SuppressionsInto(QProcessEnvironment &AEnv, const QString &AFolder) {
  for (const char *Variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const QString Name = QString::fromLatin1(Variable);
    if (!AEnv.contains(Name))
      continue;
    QStringList Options = AEnv.value(Name).split(QLatin1Char(':'));
    for (QString &O : Options) {
      if (!O.startsWith(QStringLiteral("suppressions=")))
        continue;
      const QString From = O.mid(int(qstrlen("suppressions=")));
      const QString To = AFolder + QLatin1Char('/') + Name.toLower() + QStringLiteral(".supp");
      QFile::remove(To);
      ASSERT_TRUE(QFile::copy(From, To)) << From.toStdString();
      ASSERT_EQ(::chmod(QFile::encodeName(To).constData(), 0644), 0);
      O = QStringLiteral("suppressions=") + To;
    }
    AEnv.insert(Name, Options.join(QLatin1Char(':')));
  }
}

QStringList ChildArgs(const char *ATest) {
  return {QStringLiteral("--gtest_also_run_disabled_tests"),
          QStringLiteral("--gtest_filter=EngineChild.") + QLatin1String(ATest)};
}

// Starts a child and waits until it prints AWord (it keeps running).
void StartHolding(QProcess &P, const QProcessEnvironment &AEnv, const char *ATest, const QByteArray &AWord) {
  P.setProcessEnvironment(AEnv);
  P.start(QCoreApplication::applicationFilePath(), ChildArgs(ATest));
  QByteArray Out;
  while (!Out.contains(AWord) && P.state() != QProcess::NotRunning && P.waitForReadyRead(60000))
    Out += P.readAllStandardOutput();
  ASSERT_TRUE(Out.contains(AWord)) << Out.constData() << P.readAllStandardError().constData();
}

// Runs a child to its end (through AVia with its arguments AViaArgs when given); one
// that does not end within a minute is killed and fails.
TChildRun RunChild(const QProcessEnvironment &AEnv, const char *ATest, const QString &AVia = QString(),
                   const QStringList &AViaArgs = {}) {
  QString Program = QCoreApplication::applicationFilePath();
  QStringList Args = ChildArgs(ATest);
  if (!AVia.isEmpty()) {
    Args = AViaArgs + QStringList{Program} + Args;
    Program = AVia;
  }
  QProcess P;
  P.setProcessEnvironment(AEnv);
  P.start(Program, Args);
  if (!P.waitForFinished(60000)) {
    P.kill();
    P.waitForFinished();
    ADD_FAILURE() << ATest << " did not end within a minute (hangs)";
  }
  return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromUtf8(P.readAllStandardOutput()),
          QString::fromUtf8(P.readAllStandardError())};
}

QString MakeRowDatabase(const QString &APath) {
  CreateFirebirdDatabase(APath, QString(), User, Password);
  auto C = Connect(APath);
  Exec(*C, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)"));
  Exec(*C, QStringLiteral("INSERT INTO T VALUES (1, 0)"));
  return APath;
}

// The engine's lock files are in the user's runtime folder (a memory file system, off the
// disk of the data); the cache's name for them is a link there.
TEST(EmbeddedEngineFoldersTest, TheLockFolderIsTheUsersOwnInTheRuntimeFolderAndHeldWhileWeRun) {
  auto C = Connect(MakeRowDatabase(Testing::Home() + QStringLiteral("a.fdb")));
  const QString Name =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/misafira/firebird-lock");
  const QString Folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/misafira/firebird-lock");
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) << "the test program's main sets a runtime folder";
  EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), Name);
  EXPECT_TRUE(NodeOf(Name).Link);
  EXPECT_EQ(QFileInfo(Name).canonicalFilePath(), QFileInfo(Folder).canonicalFilePath());
  const TNode F = NodeOf(Folder);
  EXPECT_TRUE(F.Folder);
  EXPECT_EQ(F.Mode, 0700u);
  EXPECT_EQ(F.Owner, ::getuid());
  // The engine's files are there, and our lock is held shared for as long as we run.
  EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/fb_init")));
  const int Fd = ::open(QFile::encodeName(Folder + QStringLiteral("/misafira.lock")).constData(), O_RDONLY);
  ASSERT_GE(Fd, 0);
  EXPECT_NE(::flock(Fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(::flock(Fd, LOCK_SH | LOCK_NB), 0);
  ::close(Fd);
}

// Where the lock folder is for each state a start can find: no runtime folder or one that
// is not usable (a relative name, one others may enter: the cache's folder itself), a link to a runtime folder that is gone (it
// gives way), a folder of an earlier start without a runtime folder (it becomes the link
// when nobody uses it; a process that still works in it keeps it in use). Every process
// meets the others in one folder: a row one holds is seen held by the next, whatever its
// environment says.
TEST(EmbeddedEngineFoldersTest, EveryProcessOfTheUserMeetsTheOthersInOneLockFolder) {
  const QString Cache = Testing::Home() + QStringLiteral("cache"), Run = Testing::Home() + QStringLiteral("run");
  const QString Name = Cache + QStringLiteral("/misafira/firebird-lock");
  const QString InRun = Run + QStringLiteral("/misafira/firebird-lock");
  const QString Db = MakeRowDatabase(Testing::Home() + QStringLiteral("p.fdb"));
  // The cache's folder where there is no usable runtime folder.
  QDir().mkpath(Testing::Home() + QStringLiteral("acik"));
  ::chmod(QFile::encodeName(Testing::Home() + QStringLiteral("acik")).constData(), 0755);
  for (const QString &Runtime : {QString(), QStringLiteral("run"), Testing::Home() + QStringLiteral("acik")}) {
    SCOPED_TRACE(Runtime.toStdString());
    QDir(Cache).removeRecursively();
    QProcessEnvironment Env = ChildEnv(Cache, Db);
    if (!Runtime.isEmpty())
      Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime);
    const TChildRun R = RunChild(Env, "DISABLED_ChangesTheRowWithoutWaiting");
    EXPECT_TRUE(R.Out.contains(QStringLiteral("CHANGED"))) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(NodeOf(Name).Folder);
    EXPECT_EQ(NodeOf(Name).Mode, 0700u);
  }
  // A folder of an earlier start that nobody uses becomes the link to the runtime folder.
  ASSERT_TRUE(NodeOf(Name).Folder);
  {
    const TChildRun R = RunChild(ChildEnv(Cache, Db, Run), "DISABLED_ChangesTheRowWithoutWaiting");
    EXPECT_TRUE(R.Out.contains(QStringLiteral("CHANGED"))) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(NodeOf(Name).Link);
    EXPECT_EQ(QFileInfo(Name).canonicalFilePath(), QFileInfo(InRun).canonicalFilePath());
    EXPECT_TRUE(QFileInfo::exists(InRun + QStringLiteral("/misafira.lock")));
  }
  // A process with the runtime folder holds the row: one without it (through the link)
  // sees the row held.
  {
    QProcess Holder;
    StartHolding(Holder, ChildEnv(Cache, Db, Run), "DISABLED_HoldsARowUntilKilled", "HOLDING");
    const TChildRun R = RunChild(ChildEnv(Cache, Db), "DISABLED_ChangesTheRowWithoutWaiting");
    EXPECT_TRUE(R.Out.contains(QStringLiteral("CONFLICT"))) << R.Out.toStdString() << R.Err.toStdString();
    Holder.kill();
    Holder.waitForFinished(30000);
  }
  // The runtime folder is gone (a new boot): the link gives way to a folder of the cache.
  QDir(Run).removeRecursively();
  {
    const TChildRun R = RunChild(ChildEnv(Cache, Db), "DISABLED_ChangesTheRowWithoutWaiting");
    EXPECT_TRUE(R.Out.contains(QStringLiteral("CHANGED"))) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(NodeOf(Name).Folder);
  }
  // A process without the runtime folder works in the cache's folder: one with it works
  // there too, and sees the row held.
  {
    QProcess Holder;
    StartHolding(Holder, ChildEnv(Cache, Db), "DISABLED_HoldsARowUntilKilled", "HOLDING");
    const TChildRun R = RunChild(ChildEnv(Cache, Db, Run), "DISABLED_ChangesTheRowWithoutWaiting");
    EXPECT_TRUE(R.Out.contains(QStringLiteral("CONFLICT"))) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(NodeOf(Name).Folder);
    Holder.kill();
    Holder.waitForFinished(30000);
  }
}

TEST(EmbeddedEngineFoldersTest, AProcessKilledWhileHoldingTheEngineNeverHangsTheNextStart) {
  struct TCase {
    const char *Name;
    bool PeerStaysAttached; // another of our processes holds the folder throughout
    const char *Holder;     // what the killed process holds
  };
  const TCase Cases[] = {{"alone", false, "DISABLED_HoldsARowUntilKilled"},
                         {"beside a process that stays", true, "DISABLED_HoldsARowUntilKilled"},
                         // The engine's own mutex, in the middle of a lock request, while the
                         // folder stays in use: the next process gets the table all the same.
                         {"the lock table, beside a process that stays", true, "DISABLED_HoldsTheLockTableUntilKilled"}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Testing::NewHome();
    const QString Db = MakeRowDatabase(Testing::Home() + QStringLiteral("k.fdb"));
    const QProcessEnvironment Env = ChildEnv(Testing::Home() + QStringLiteral("cache"), Db);
    QProcess Peer;
    if (Case.PeerStaysAttached)
      StartHolding(Peer, Env, "DISABLED_StaysAttached", "ATTACHED");
    {
      QProcess Holder;
      StartHolding(Holder, Env, Case.Holder, "HOLDING");
      Holder.kill(); // SIGKILL: nothing of it runs any more
      ASSERT_TRUE(Holder.waitForFinished(30000));
    }
    // A leftover of the engine's: cleared only when no process of ours uses the folder.
    const QString Lock = Testing::Home() + QStringLiteral("cache/misafira/firebird-lock/");
    ASSERT_TRUE(QFileInfo(Lock).isDir());
    QFile Stale(Lock + QStringLiteral("fb_stale_leftover"));
    ASSERT_TRUE(Stale.open(QIODevice::WriteOnly));
    Stale.close();

    const TChildRun R = RunChild(Env, "DISABLED_ChangesTheRow");
    EXPECT_EQ(R.Code, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains(QStringLiteral("N=1"))) << R.Out.toStdString(); // the killed change is gone
    EXPECT_EQ(QFileInfo::exists(Stale.fileName()), Case.PeerStaysAttached);
    if (Case.PeerStaysAttached) {
      Peer.kill();
      Peer.waitForFinished(30000);
    }
  }
}

// The README's recipe for isql-fb exports FIREBIRD and FIREBIRD_LOCK with the program's own
// folders. A program started from such a shell makes and keeps those folders as when the
// values are not set, before they exist and after (also written with a closing "/"): a
// database in the Turkish character set is created, written and read.
TEST(EmbeddedEngineFoldersTest, TheProgramsOwnFoldersNamedInTheEnvironmentAreMadeAsUsual) {
  const QString Cache = Testing::Home() + QStringLiteral("cache");
  const QString Root = Cache + QStringLiteral("/misafira/firebird-3.0");
  for (const QString &Firebird : {Root, Root + QLatin1Char('/')}) {
    SCOPED_TRACE(Firebird.toStdString());
    QProcessEnvironment Env = ChildEnv(Cache, Testing::Home() + QStringLiteral("%1.fdb").arg(Firebird.size()));
    Env.insert(QStringLiteral("FIREBIRD"), Firebird);
    Env.insert(QStringLiteral("FIREBIRD_LOCK"), Cache + QStringLiteral("/misafira/firebird-lock"));
    const TChildRun R = RunChild(Env, "DISABLED_CreatesAndOpens");
    EXPECT_EQ(R.Code, 0) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains(QStringLiteral("TEXT=Şişli İğneada"))) << R.Out.toStdString();
    EXPECT_TRUE(R.Out.contains(QStringLiteral("LOCK=") + Cache + QStringLiteral("/misafira/firebird-lock")))
        << R.Out.toStdString();
  }
  EXPECT_TRUE(QFileInfo(Root + QStringLiteral("/intl/libfbintl.so")).isFile());
}

TEST(EmbeddedEngineFoldersTest, PathsWithTurkishLettersUnderAnyLocale) {
  const char *Locales[] = {"C", "POSIX"};
  for (const char *L : Locales) {
    SCOPED_TRACE(L);
    Testing::NewHome();
    const QString Folder = Testing::Home() + QStringLiteral("Otel Verileri/Şişli İğneada");
    ASSERT_TRUE(QDir().mkpath(Folder));
    QProcessEnvironment Env = ChildEnv(Testing::Home() + QStringLiteral("önbellek"), Folder + QStringLiteral("/Ç.FDB"));
    Env.insert(QStringLiteral("LC_ALL"), QLatin1String(L));
    Env.insert(QStringLiteral("LANG"), QLatin1String(L));
    const TChildRun R = RunChild(Env, "DISABLED_CreatesAndOpens");
    EXPECT_EQ(R.Code, 0) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains(QStringLiteral("TEXT=Şişli İğneada"))) << R.Out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/Ç.FDB")));
  }
}

TEST(EmbeddedEngineFoldersTest, AnOrdinaryUserCreatesAndOpensDatabases) {
  if (::getuid() != 0)
    GTEST_SKIP() << "runs as root only: it starts the child as the user nobody";
  const QString SetPriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  const passwd *Nobody = ::getpwnam("nobody");
  if (SetPriv.isEmpty() || !Nobody)
    GTEST_SKIP() << "setpriv or the user nobody is missing";
  // A home of the user's own, in a folder the user can reach.
  QTemporaryDir Top(QDir::tempPath() + QStringLiteral("/misafira-nobody-XXXXXX"));
  ASSERT_TRUE(Top.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(Top.path()).constData(), 0755), 0);
  const QString Home = Top.path() + QStringLiteral("/home");
  ASSERT_TRUE(QDir().mkpath(Home + QStringLiteral("/veri")));
  for (const QString &P : {Home, Home + QStringLiteral("/veri")})
    ASSERT_EQ(::chown(QFile::encodeName(P).constData(), Nobody->pw_uid, Nobody->pw_gid), 0);
  // The test program must be reachable for that user (a build folder below a private
  // home is not).
  if (::access(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), X_OK) != 0)
    GTEST_SKIP();
  QProcessEnvironment Env = ChildEnv(QString(), Home + QStringLiteral("/veri/T.FDB"));
  Env.remove(QStringLiteral("XDG_CACHE_HOME"));
  Env.remove(QStringLiteral("MISAFIRA_HOME"));
  Env.insert(QStringLiteral("HOME"), Home);
  Env.insert(QStringLiteral("TMPDIR"), Home);
  ASSERT_NO_FATAL_FAILURE(SuppressionsInto(Env, Top.path()));
  const TChildRun R =
      RunChild(Env, "DISABLED_CreatesAndOpens", SetPriv,
               {QStringLiteral("--reuid=%1").arg(Nobody->pw_uid), QStringLiteral("--regid=%1").arg(Nobody->pw_gid),
                QStringLiteral("--clear-groups"), QStringLiteral("--")});
  if (R.Err.contains(QStringLiteral("Permission denied")) && R.Out.isEmpty() && R.Code == 126)
    GTEST_SKIP() << "the test program cannot be run as nobody";
  EXPECT_EQ(R.Code, 0) << R.Out.toStdString() << R.Err.toStdString();
  EXPECT_TRUE(R.Out.contains(QStringLiteral("TEXT=Şişli İğneada"))) << R.Out.toStdString();
  EXPECT_TRUE(R.Out.contains(QStringLiteral("LOCK=") + Home + QStringLiteral("/.cache/misafira/firebird-lock")))
      << R.Out.toStdString();
  struct stat St {};
  ASSERT_EQ(::stat(QFile::encodeName(Home + QStringLiteral("/veri/T.FDB")).constData(), &St), 0);
  EXPECT_EQ(St.st_uid, Nobody->pw_uid);
}

} // namespace

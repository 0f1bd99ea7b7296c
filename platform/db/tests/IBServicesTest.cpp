// Backup and restore through the service manager of the test server (./test.sh starts
// it and exports MISAFIRA_TEST_FB_*).
#include "platform/db/ADConnection.h"
#include "platform/db/IBServices.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DamagedDatabase.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs backup, restore and validation as jobs of a real Firebird server and judges them by opening
// the resulting databases. The fixture creates a source database with two rows of Turkish text,
// and a test is skipped when the environment names no server. The service calls keep one order:
// address and login first, then Attach, ServiceStart, RunToEnd and Detach, with the database and
// file names set before the start. RunToEnd passes on the output lines, and it is also where a
// failure of the running job can surface as EDatabaseError.
struct TServer {
  QString Host, Port, User, Password;
  // Gives the host/port form that serves both as ServerName of a service and as Server parameter
  // of a connection.
  QString Name() const { return Host + QStringLiteral("/") + Port; }
};

// Returns false when host, port or password is empty. The user does not count, because it falls
// back to SYSDBA.
bool TestServer(TServer &S) {
  S.Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  S.Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  S.User = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
  S.Password = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  return !S.Host.isEmpty() && !S.Port.isEmpty() && !S.Password.isEmpty();
}

class IBServicesTest : public testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies can rely on Srv and Db
    // being filled.
    if (!TestServer(Srv))
      GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh "
                      "and export MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
    Db = Testing::Home() + QStringLiteral("kaynak.fdb");
    DbDriver::CreateFirebirdDatabase(Db, Srv.Name(), Srv.User, Srv.Password);
    auto C = Open(Db);
    C->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
    // Letters outside ASCII are stored on purpose: the round trip test compares this name after
    // the restore.
    C->ExecSQL(QStringLiteral("INSERT INTO T VALUES (1, 'ŞAHİN')"));
    C->ExecSQL(QStringLiteral("INSERT INTO T VALUES (2, 'çiçek')"));
  }

  std::unique_ptr<TADConnection> Open(const QString &APath) {
    auto C = std::make_unique<TADConnection>();
    C->SetDriverName(QStringLiteral("IB"));
    C->LoginPrompt = false;
    C->Params()->Add(QStringLiteral("Database=") + APath);
    C->Params()->Add(QStringLiteral("Server=") + Srv.Name());
    C->Params()->Add(QStringLiteral("User_Name=") + Srv.User);
    C->Params()->Add(QStringLiteral("Password=") + Srv.Password);
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    C->Open();
    return C;
  }

  // A template, so that the backup, restore and validation classes can share it. It has to run
  // before Attach, which needs the address and the login.
  template <class T> void Setup(T &AService) {
    AService.ServerName = Srv.Name();
    AService.Protocol = TCP;
    AService.Params()->Add(QStringLiteral("user_name=") + Srv.User);
    AService.Params()->Add(QStringLiteral("password=") + Srv.Password);
  }

  // Returns after the job has ended, so the caller may read AFile at once. With AVerbose false the
  // returned list is expected to be empty.
  QStringList Backup(const QString &AFile, bool AVerbose) {
    TIBBackupService B;
    Setup(B);
    B.Verbose = AVerbose;
    B.Attach();
    B.DatabaseName = Db;
    B.BackupFile()->Add(AFile);
    B.ServiceStart();
    QStringList Lines;
    B.RunToEnd([&](const QString &L) { Lines << L; });
    B.Detach();
    return Lines;
  }

  // A restore into ATarget of the backup the client hands over from ABytes; its lines,
  // or the text of the error that ends it as the last line after "HATA: ".
  QStringList RestoreFromStream(const QByteArray &ABytes, const QString &ATarget) {
    // QBuffer needs a modifiable array, hence the copy. Both are declared before the service and
    // therefore live longer than the service that reads from them.
    QByteArray Bytes = ABytes;
    QBuffer In(&Bytes);
    In.open(QIODevice::ReadOnly);
    TIBRestoreService R;
    Setup(R);
    R.Verbose = true;
    R.BackupStream = &In;
    R.Attach();
    R.DatabaseName()->Add(ATarget);
    QStringList Lines;
    // Only the start and the run are caught: a failing Attach still ends the test as an exception,
    // while Detach runs after a job that ended either way.
    try {
      R.ServiceStart();
      R.RunToEnd([&](const QString &L) { Lines << L; });
    } catch (const EDatabaseError &E) {
      Lines << QStringLiteral("HATA: ") + E.Message;
    }
    R.Detach();
    return Lines;
  }

  TServer Srv;
  QString Db;
};

TEST_F(IBServicesTest, BackupAndRestoreRoundTripWithProgressLines) {
  const QString Bk = Testing::Home() + QStringLiteral("yedek.IBK");
  const QStringList Lines = Backup(Bk, true);
  ASSERT_TRUE(QFileInfo(Bk).size() > 0);
  EXPECT_GT(Lines.size(), 5);
  EXPECT_TRUE(Lines.join('\n').contains(QStringLiteral("gbak:")));

  const QString Target = Testing::Home() + QStringLiteral("geri.fdb");
  TIBRestoreService R;
  Setup(R);
  R.Verbose = true;
  R.Options = {Replace, CreateNewDB};
  R.Attach();
  R.BackupFile()->Add(Bk);
  R.DatabaseName()->Add(Target);
  R.ServiceStart();
  QStringList RLines;
  R.RunToEnd([&](const QString &L) { RLines << L; });
  R.Detach();
  // gbak says this in its closing message, so the restore ran to its end and did not merely start.
  EXPECT_TRUE(RLines.join('\n').contains(QStringLiteral("going home")));
  auto C = Open(Target);
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("ŞAHİN"));
  EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

TEST_F(IBServicesTest, QuietBackupEndsOnlyWhenTheFileIsComplete) {
  const QString Bk = Testing::Home() + QStringLiteral("sessiz.FBK");
  EXPECT_TRUE(Backup(Bk, false).isEmpty());
  // The file is whole at once: gbak restores it.
  const QString Target = Testing::Home() + QStringLiteral("sessiz.fdb");
  TIBRestoreService R;
  Setup(R);
  R.Attach();
  R.BackupFile()->Add(Bk);
  R.DatabaseName()->Add(Target);
  R.ServiceStart();
  R.RunToEnd(nullptr);
  // The temporary connection lives until the end of this statement, long enough for the scalar to
  // be read.
  EXPECT_EQ(Open(Target)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

// The client reads the backup and hands it to the service: a whole one restores, one
// cut short or one that is no backup fails with the cause (a server reading a cut file
// itself would end without a word, its question for the next volume unanswered).
TEST_F(IBServicesTest, ABackupHandedOverByTheClientRestoresOnlyWhenItIsWhole) {
  const QString Bk = Testing::Home() + QStringLiteral("yedek.IBK");
  Backup(Bk, false);
  QFile F(Bk);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Whole = F.readAll();
  // Makes sure that the half used below is still a real piece of a backup, more than 256 bytes
  // long.
  ASSERT_GT(Whole.size(), 512);
  const QString Target = Testing::Home() + QStringLiteral("akis.fdb");
  QStringList Lines = RestoreFromStream(Whole, Target);
  ASSERT_FALSE(Lines.isEmpty());
  EXPECT_FALSE(Lines.last().startsWith(QStringLiteral("HATA: "))) << Lines.last().toStdString();
  EXPECT_TRUE(Lines.join('\n').contains(QStringLiteral("going home")));
  EXPECT_EQ(Open(Target)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);

  // The half begins like a backup and ends too early; the empty array and the 8192 equal bytes do
  // not even begin like one, so these two share a message.
  struct TCase {
    const char *Name;
    QByteArray Bytes;
    const char *Cause;
  } Cases[] = {
      {"cut in half", Whole.left(Whole.size() / 2), "Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."},
      {"zero bytes", QByteArray(), "Dosya bir veritabanı yedeği değil."},
      {"no backup", QByteArray(8192, char(0x42)), "Dosya bir veritabanı yedeği değil."},
  };
  int N = 0;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new number per case gives each restore its own target, hatali1.fdb to hatali3.fdb, so no
    // case meets a file left by another.
    Lines = RestoreFromStream(C.Bytes, Testing::Home() + QStringLiteral("hatali%1.fdb").arg(++N));
    ASSERT_FALSE(Lines.isEmpty());
    // The line break belongs to the check: the readable cause has to be a complete first line,
    // with any further text after it.
    EXPECT_TRUE(Lines.last().startsWith(QStringLiteral("HATA: ") + QString::fromUtf8(C.Cause) + QStringLiteral("\r\n")))
        << Lines.last().toStdString();
  }
}

TEST_F(IBServicesTest, ValidationFindsADamagedPage) {
  // A sound database lets this return normally; damage comes out of it as an exception while the
  // output is read.
  auto Validate = [&](const QString &APath) {
    TIBValidationService V;
    Setup(V);
    V.Attach();
    V.DatabaseName = APath;
    V.ServiceStart();
    V.RunToEnd(nullptr);
    V.Detach();
  };
  const QByteArray Marker = QByteArrayLiteral("BOZUK-SAYFA-0b6e2d91c47fa35e8d1c9b27f04a6e3d");
  // AD holds 20 characters, so only the first 20 of the marker are stored. The temporary
  // connection closes with this statement, before the file is touched.
  Open(Db)->ExecSQL(QStringLiteral("INSERT INTO T VALUES (3, ?)"), {QString::fromLatin1(Marker.left(20))});
  // The whole database passes.
  EXPECT_NO_THROW(Validate(Db));
  ASSERT_TRUE(Testing::DamageDatabasePage(Db, Marker.left(20)));
  try {
    Validate(Db);
    FAIL() << "a damaged page passed";
  } catch (const EDatabaseError &E) {
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("Veritabanı dosyası bozuk.\r\n"))) << E.Message.toStdString();
    EXPECT_TRUE(E.Message.contains(QStringLiteral("validation errors"))) << E.Message.toStdString();
  }
}

TEST_F(IBServicesTest, ErrorsAreRaised) {
  // A restore of a missing file fails while its output is read.
  TIBRestoreService R;
  Setup(R);
  R.Attach();
  R.BackupFile()->Add(Testing::Home() + QStringLiteral("yok.IBK"));
  R.DatabaseName()->Add(Testing::Home() + QStringLiteral("yok.fdb"));
  // Start and run stand in one block, so the test accepts the error from either of them.
  EXPECT_THROW(
      {
        R.ServiceStart();
        R.RunToEnd(nullptr);
      },
      EDatabaseError);
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("yok.fdb")));

  // A wrong password is refused at attach.
  TIBBackupService B;
  // Setup is not used here because it would add the right password. A prefix before the real one
  // is certain to differ from it.
  B.ServerName = Srv.Name();
  B.Protocol = TCP;
  B.Params()->Add(QStringLiteral("user_name=SYSDBA"));
  B.Params()->Add(QStringLiteral("password=yanlis-") + Srv.Password);
  EXPECT_THROW(B.Attach(), EDatabaseError);
  EXPECT_FALSE(B.Active());
}

} // namespace

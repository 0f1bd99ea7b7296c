// Backup and restore through the service manager of the test server (./test.sh starts
// it and exports MISAFIRA_TEST_FB_*).
#include "platform/db/ADConnection.h"
#include "platform/db/IBServices.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct TServer {
  QString Host, Port, User, Password;
  QString Name() const { return Host + QStringLiteral("/") + Port; }
};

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
    if (!TestServer(Srv))
      GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh "
                      "and export MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
    Db = Testing::Home() + QStringLiteral("kaynak.fdb");
    DbDriver::CreateFirebirdDatabase(Db, Srv.Name(), Srv.User, Srv.Password);
    auto C = Open(Db);
    C->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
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

  template <class T> void Setup(T &AService) {
    AService.ServerName = Srv.Name();
    AService.Protocol = TCP;
    AService.Params()->Add(QStringLiteral("user_name=") + Srv.User);
    AService.Params()->Add(QStringLiteral("password=") + Srv.Password);
  }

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
  EXPECT_EQ(Open(Target)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

TEST_F(IBServicesTest, ErrorsAreRaised) {
  // A restore of a missing file fails while its output is read.
  TIBRestoreService R;
  Setup(R);
  R.Attach();
  R.BackupFile()->Add(Testing::Home() + QStringLiteral("yok.IBK"));
  R.DatabaseName()->Add(Testing::Home() + QStringLiteral("yok.fdb"));
  EXPECT_THROW(
      {
        R.ServiceStart();
        R.RunToEnd(nullptr);
      },
      EDatabaseError);
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("yok.fdb")));

  // A wrong password is refused at attach.
  TIBBackupService B;
  B.ServerName = Srv.Name();
  B.Protocol = TCP;
  B.Params()->Add(QStringLiteral("user_name=SYSDBA"));
  B.Params()->Add(QStringLiteral("password=yanlis-") + Srv.Password);
  EXPECT_THROW(B.Attach(), EDatabaseError);
  EXPECT_FALSE(B.Active());
}

} // namespace

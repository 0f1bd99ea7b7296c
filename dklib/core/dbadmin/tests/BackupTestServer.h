/*
 * Makes small Firebird databases for the backup tests and reads back what became of them, through
 * row counts, a gbak restore and folder listings. TServer takes its login from the environment;
 * TEngine puts that server and the embedded engine behind the same calls, chosen by TEngineKind.
 * Load must succeed first, since it fills the login that the connecting calls pass on.
 * MakeDatabase, Rows and Exec let go of their connection on return, while Open hands it to the
 * caller.
 */
#pragma once
// The Firebird test server (./test.sh starts it and exports MISAFIRA_TEST_FB_*), the
// engines of the backup tests (that server, or the embedded engine on files of the
// test's program folder), and small database and folder helpers.
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "testing/DkTestConnection.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace BackupTest {

// Every file and folder below AFolder with its size and time, to see that nothing was
// written.
inline QStringList Snapshot(const QString &AFolder) {
  // One "path|size|time" string per entry, such as "dir/a.fbk|2048|5000" with the time in
  // milliseconds. A file rewritten at the same size still shows through its time.
  QStringList R;
  QDirIterator It(AFolder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    It.next();
    const QFileInfo I = It.fileInfo();
    R << I.filePath() + QStringLiteral("|") + QString::number(I.size()) + QStringLiteral("|") +
             QString::number(I.lastModified().toMSecsSinceEpoch());
  }
  // QDirIterator promises no order, so without sorting two snapshots of an unchanged folder could
  // differ.
  R.sort();
  return R;
}

// Top level only and sorted by name; hidden entries are left out.
inline QStringList Names(const QString &AFolder) {
  return QDir(AFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

struct TServer {
  QString Host, Port, User, Password;
  // Firebird's host/port form, for example "localhost/3051".
  QString Name() const { return Host + QStringLiteral("/") + Port; }
  // The user falls back to SYSDBA when its variable is unset, so only host, port and password
  // decide the result.
  bool Load() {
    Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
    Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
    User = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
    Password = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
    return !Host.isEmpty() && !Port.isEmpty() && !Password.isEmpty();
  }
};

// Also fills Srv through Load. GTEST_SKIP returns from the function it stands in, so this belongs
// directly in a test body or SetUp; within a helper only the helper would end.
#define BACKUP_TEST_NEEDS_SERVER(Srv)                                                                    \
  if (!(Srv).Load())                                                                                     \
  GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "  \
                  "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does)."

// The server opens the file, so APath must be valid on the server's machine. Ownership of the open
// connection goes to the caller.
inline std::unique_ptr<TADConnection> Open(const TServer &S, const QString &APath) {
  auto C = std::make_unique<TADConnection>();
  C->SetDriverName(QStringLiteral("IB"));
  C->LoginPrompt = false;
  C->Params()->Add(QStringLiteral("Database=") + APath);
  C->Params()->Add(QStringLiteral("Server=") + S.Name());
  C->Params()->Add(QStringLiteral("User_Name=") + S.User);
  C->Params()->Add(QStringLiteral("Password=") + S.Password);
  C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  C->Open();
  return C;
}

// A database with table T holding ARows rows.
inline void MakeDatabase(const TServer &S, const QString &APath, int ARows) {
  DbDriver::CreateFirebirdDatabase(APath, S.Name(), S.User, S.Password);
  auto C = Open(S, APath);
  C->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
  // IDs run from 1 to ARows: 3 gives 1, 2 and 3, and 0 leaves the table empty. The literal has
  // non-ASCII letters, which travel under the UTF8 character set chosen in Open.
  for (int I = 1; I <= ARows; ++I)
    C->ExecSQL(QStringLiteral("INSERT INTO T VALUES (?, 'ŞAHİN')"), {I});
}

// The temporary connection is destroyed at the end of the return statement, before the caller goes
// on.
inline int Rows(const TServer &S, const QString &APath) {
  return Open(S, APath)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
}

// gbak -c of a backup file on the test server; the exit code.
inline int GbakRestore(const TServer &S, const QString &ABackup, const QString &ATarget) {
  QProcess P;
  // The password goes through the environment, not the command line.
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("ISC_USER"), S.User);
  Env.insert(QStringLiteral("ISC_PASSWORD"), S.Password);
  P.setProcessEnvironment(Env);
  // With -se the work is done by the server's service manager, so both paths are the server's. -c
  // only creates: an existing target makes gbak fail.
  P.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-se"), S.Name() + QStringLiteral(":service_mgr"),
                                   ABackup, ATarget});
  P.waitForFinished(120000);
  return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

enum TEngineKind { ekSunucu, ekGomulu };

// Used as the suffix of parameterized test names, where GoogleTest accepts only ASCII letters,
// digits and underscores, and which must be unique.
inline std::string EngineName(const testing::TestParamInfo<TEngineKind> &AInfo) {
  return AInfo.param == ekSunucu ? "Sunucu" : "Gomulu";
}

// A database engine: the server's name ("" for the embedded engine) and its login.
struct TEngine {
  TEngineKind Kind = ekGomulu;
  QString ServerName, User, Password;

  // The embedded engine needs no environment and succeeds at once, leaving ServerName as it was,
  // which is empty on a fresh object. For the server, false means the login fields are unchanged
  // although Kind is already set.
  bool Load(TEngineKind AKind) {
    Kind = AKind;
    if (AKind == ekGomulu) {
      User = Testing::CUser;
      Password = Testing::CPassword;
      return true;
    }
    TServer S;
    if (!S.Load())
      return false;
    ServerName = S.Name();
    User = S.User;
    Password = S.Password;
    return true;
  }

  // Replaces whatever AParams held with the login alone; server and database are not in it and
  // have to be passed separately.
  void FillParams(TStrings *AParams) const {
    AParams->Clear();
    AParams->Add(QStringLiteral("user_name=") + User);
    AParams->Add(QStringLiteral("password=") + Password);
  }

  std::unique_ptr<TADConnection> Open(const QString &APath) const {
    auto C = std::make_unique<TADConnection>();
    C->SetDriverName(QStringLiteral("IB"));
    C->LoginPrompt = false;
    C->Params()->Add(QStringLiteral("Database=") + APath);
    // Without a Server parameter the path is opened by the embedded engine, not over the network.
    if (!ServerName.isEmpty())
      C->Params()->Add(QStringLiteral("Server=") + ServerName);
    C->Params()->Add(QStringLiteral("User_Name=") + User);
    C->Params()->Add(QStringLiteral("Password=") + Password);
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    C->Open();
    return C;
  }

  // A database with table T holding ARows rows.
  void MakeDatabase(const QString &APath, int ARows) const {
    // For the embedded engine ServerName is empty here as well, so creation and the later Open
    // reach the file the same way.
    DbDriver::CreateFirebirdDatabase(APath, ServerName, User, Password);
    auto C = Open(APath);
    C->ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"));
    for (int I = 1; I <= ARows; ++I)
      C->ExecSQL(QStringLiteral("INSERT INTO T VALUES (?, 'ŞAHİN')"), {I});
  }

  int Rows(const QString &APath) const {
    return Open(APath)->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
  }

  // Opens a connection for this one statement and releases it before returning.
  void Exec(const QString &APath, const QString &ASQL) const { Open(APath)->ExecSQL(ASQL); }
};

} // namespace BackupTest

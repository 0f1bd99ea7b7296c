#pragma once
// The browser engine's trust for the tests' TLS servers: the test authority in an NSS
// database under a home folder of the test program. HOME points there from the call on;
// it must come before the engine starts (the engine reads the database once), so a test
// program makes it in a global test environment.
#include "testing/TestCertificates.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Testing {

class TBrowserTrust {
public:
  // Why the database could not be made ("" when it was).
  QString Error;

  TBrowserTrust() {
    const TTestCertificates &C = TestCertificates();
    if (!C.Error.isEmpty()) {
      Error = C.Error;
      return;
    }
    const QString Home = FHome.path();
    qputenv("HOME", Home.toUtf8());
    QDir().mkpath(Home + QStringLiteral("/.pki/nssdb"));
    const QString Db = QStringLiteral("sql:") + Home + QStringLiteral("/.pki/nssdb");
    if (QProcess::execute(QStringLiteral("certutil"), {"-d", Db, "-N", "--empty-password"}) != 0 ||
        QProcess::execute(QStringLiteral("certutil"),
                          {"-d", Db, "-A", "-t", "C,,", "-n", "Misafira Test CA", "-i", C.Folder + "/ca.pem"}) != 0)
      Error = QStringLiteral("certutil could not make the NSS database in ") + Home;
  }
  TBrowserTrust(const TBrowserTrust &) = delete;
  TBrowserTrust &operator=(const TBrowserTrust &) = delete;

  QString Home() const { return FHome.path(); }

private:
  QTemporaryDir FHome;
};

// The trust made once for the whole test program, before its first test:
//   testing::AddGlobalTestEnvironment(new Testing::TBrowserTrustEnvironment);
class TBrowserTrustEnvironment : public testing::Environment {
public:
  void SetUp() override {
    FTrust = std::make_unique<TBrowserTrust>();
    ASSERT_TRUE(FTrust->Error.isEmpty()) << FTrust->Error.toStdString();
  }

private:
  std::unique_ptr<TBrowserTrust> FTrust;
};

} // namespace Testing

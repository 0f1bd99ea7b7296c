// main() of every test program: the program's application object (TApplication, a
// QApplication) on the offscreen platform, and a fresh program folder for every test.
// The database client is shut down last, after the application object.
//
// The user's cache and runtime folders (where the embedded database engine keeps its lock,
// monitoring and trace files) are the program's own, removed when it ends: test programs run
// side by side, and are killed on purpose, by the hundred; their engine files never meet
// another test program's, nor those of a Misafira the user runs. A program that a test
// starts (a second copy, Misafira, Tanitor) inherits the folder, so that both see the
// same databases' locks.
#include "testing/TestHome.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/vcl/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
class FreshHomeListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { Testing::NewHome(); }
};
} // namespace

int main(int argc, char **argv) {
  std::unique_ptr<QTemporaryDir> Cache;
  if (qEnvironmentVariableIsEmpty("MISAFIRA_TEST_CACHE")) {
    Cache = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/misafira-test-cache-XXXXXX"));
    if (Cache->isValid()) {
      qputenv("XDG_CACHE_HOME", QFile::encodeName(Cache->path()));
      qputenv("MISAFIRA_TEST_CACHE", QFile::encodeName(Cache->path()));
      // The runtime folder (where the engine's lock folder is when there is one) too.
      const QString Runtime = Cache->path() + QStringLiteral("/run");
      if (QDir().mkpath(Runtime) &&
          QFile::setPermissions(Runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime));
      else
        qunsetenv("XDG_RUNTIME_DIR");
    }
  }
  DbDriver::TClientShutdown ClientShutdown;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Testing::NewHome();
  TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // The report file is this program's: a test program that a test starts as a child (a
  // second copy, another user's process) writes none, and so never fails on a folder it
  // may not write.
  qunsetenv("GTEST_OUTPUT");
  testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
  return RUN_ALL_TESTS();
}

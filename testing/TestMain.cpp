// main() of every test program: the program's application object (TApplication, a
// QApplication) on the offscreen platform, and a fresh program folder for every test.
// The database client is shut down last, after the application object.
#include "testing/TestHome.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/vcl/Application.h"

#include <gtest/gtest.h>

namespace {
class FreshHomeListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { Testing::NewHome(); }
};
} // namespace

int main(int argc, char **argv) {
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

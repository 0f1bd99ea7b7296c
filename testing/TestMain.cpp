// main() of every test program: a GUI application object on the offscreen
// platform, and a fresh program folder for every test.
#include "testing/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class FreshHomeListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { Testing::NewHome(); }
};
} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Testing::NewHome();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
  return RUN_ALL_TESTS();
}

// The spin edit: its bounds, and OnChange on every change of the value (typed, stepped or
// set by code) but not for a value that stays.
#include "platform/ui/Spin.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SpinEdit, ValuesStayInTheBoundsAndEveryChangeFiresOnChange) {
  TSpinEdit E;
  EXPECT_EQ(E.Value(), 0);
  E.SetMinValue(0);
  E.SetMaxValue(30);
  QList<int> Changes;
  E.OnChange = [&](TObject *Sender) {
    EXPECT_EQ(Sender, &E);
    Changes << E.Value();
  };
  const struct {
    int Set, Value;
  } Cases[] = {{5, 5}, {5, 5}, {45, 30}, {-2, 0}, {30, 30}};
  for (const auto &C : Cases) {
    E.SetValue(C.Set);
    EXPECT_EQ(E.Value(), C.Value) << C.Set;
  }
  EXPECT_EQ(Changes, QList<int>({5, 30, 0, 30}));
  // The arrow keys step by Increment; the upper bound holds.
  Changes.clear();
  E.SetValue(27);
  E.SetIncrement(2);
  QTest::keyClick(&E, Qt::Key_Up);
  QTest::keyClick(&E, Qt::Key_Up);
  QTest::keyClick(&E, Qt::Key_Down);
  EXPECT_EQ(Changes, QList<int>({27, 29, 30, 28}));
  // Typed digits.
  Changes.clear();
  E.selectAll();
  QTest::keyClicks(&E, QStringLiteral("12"));
  EXPECT_EQ(E.Value(), 12);
  EXPECT_EQ(Changes, QList<int>({1, 12}));
}

} // namespace

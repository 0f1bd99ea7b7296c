/*
 * Checks day counts against known dates in both directions, and that invalid parts raise instead
 * of giving a number.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(DateTime, CountsDaysFromTheEpoch) {
  EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(1899, 12, 30)), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(2024, 3, 5), 45356.0);
  EXPECT_EQ(DateTimeToQDateTime(EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0)),
            QDateTime(QDate(2024, 3, 5), QTime(9, 5)));
  // Before the epoch the fraction still counts forward from midnight.
  EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  // The whole part steps back to 29 December, then a quarter day adds six hours: -1.25 is 06:00,
  // not 18:00.
  EXPECT_DOUBLE_EQ(QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(DateTime, InvalidPartsRaiseConvertError) {
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(Abort(), EAbort);
}

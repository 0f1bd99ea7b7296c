// Date texts (FormatDateTime, StrToDate and relatives) and calendar arithmetic.
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {
// Short form for test dates. M is the month and N the minute; the time parts may be left out, so
// At(2024, 3, 5) is midnight.
TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Z = 0) {
  return EncodeDateTime(Y, M, D, H, N, S, Z);
}
} // namespace

TEST(FmtDate, FormatDateTimeSpecifiers) {
  // The parts of one digit and the 45 milliseconds make padded and unpadded output differ: "zzz"
  // gives 045, "z" gives 45.
  const TDateTime V = At(2024, 3, 5, 9, 5, 7, 45); // a Tuesday
  const TDateTime Pm = At(2024, 12, 31, 15, 30, 0);
  struct TCase {
    QString Format;
    TDateTime Value;
    QString Expected;
  };
  // A slash stands for the date separator of the settings, so "dd/mm" prints 05.03. The letter m
  // means minutes right after an hour and the month elsewhere, as "hh:mm dd/mm" shows. Quoted text
  // is copied as it is, "c" leaves out a time of midnight, and hour 0 is 12 on the twelve-hour
  // clock. Day 0 is 30.12.1899, so -1.25 falls on the 29th; rounding down to -2 would print the
  // 28th.
  const TCase Cases[] = {
      {QStringLiteral("dd.mm.yyyy hh:nn"), V, QStringLiteral("05.03.2024 09:05")},
      {QStringLiteral("d.m.yy h:n:s"), V, QStringLiteral("5.3.24 9:5:7")},
      {QStringLiteral("ddd dddd"), V, QStringLiteral("Sal Salı")},
      {QStringLiteral("mmm mmmm"), V, QStringLiteral("Mar Mart")},
      {QStringLiteral("mmm mmmm"), At(2024, 8, 1), QStringLiteral("Ağu Ağustos")},
      {QStringLiteral("hh:mm"), V, QStringLiteral("09:05")}, // m after h: minutes
      {QStringLiteral("hh:mm dd/mm"), V, QStringLiteral("09:05 05.03")},
      {QStringLiteral("hh:nn:ss.zzz"), V, QStringLiteral("09:05:07.045")},
      {QStringLiteral("s.z"), V, QStringLiteral("7.45")},
      {QStringLiteral("yyyy-mm-dd'T'hh:nn:ss"), V, QStringLiteral("2024-03-05T09:05:07")},
      {QStringLiteral("\"Tarih:\" dd/mm/yyyy"), V, QStringLiteral("Tarih: 05.03.2024")},
      {QStringLiteral("h:nn am/pm"), Pm, QStringLiteral("3:30 pm")},
      {QStringLiteral("h:nn AM/PM"), V, QStringLiteral("9:05 AM")},
      {QStringLiteral("hh a/p"), At(2024, 1, 1, 0, 0), QStringLiteral("12 a")},
      {QStringLiteral("h ampm"), Pm, QStringLiteral("3 ÖS")},
      {QStringLiteral("ddddd"), V, QStringLiteral("05.03.2024")},
      {QStringLiteral("dddddd"), V, QStringLiteral("5 Mart 2024 Salı")},
      {QStringLiteral("t"), V, QStringLiteral("09:05")},
      {QStringLiteral("tt"), V, QStringLiteral("09:05:07")},
      {QStringLiteral("c"), V, QStringLiteral("05.03.2024 09:05:07")},
      {QStringLiteral("c"), At(2024, 3, 5), QStringLiteral("05.03.2024")},
      {QStringLiteral("DD.MM.YYYY"), V, QStringLiteral("05.03.2024")},
      {QStringLiteral("yyyymmdd"), At(999, 1, 2), QStringLiteral("09990102")},
      {QStringLiteral("dd.mm.yyyy"), -1.25, QStringLiteral("29.12.1899")},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(FormatDateTime(C.Format, C.Value), C.Expected) << qPrintable(C.Format);
  // Other settings change the names and also the separator: the slashes of the second pattern come
  // out as dashes.
  const TFormatSettings I = InvariantFormatSettings();
  EXPECT_EQ(FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy"), V, I), QStringLiteral("Tuesday, March 5, 2024"));
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd"), V, I), QStringLiteral("2024-03-05"));
}

TEST(FmtDate, DefaultTexts) {
  const TDateTime V = At(2024, 3, 5, 9, 5, 7);
  EXPECT_EQ(DateToStr(V), QStringLiteral("05.03.2024"));
  EXPECT_EQ(TimeToStr(V), QStringLiteral("09:05:07"));
  EXPECT_EQ(DateTimeToStr(V), QStringLiteral("05.03.2024 09:05:07"));
  // At midnight the time is left out, so a text without a time and one at 00:00:00 cannot be told
  // apart.
  EXPECT_EQ(DateTimeToStr(At(2024, 3, 5)), QStringLiteral("05.03.2024"));
  EXPECT_EQ(DateToStr(V, InvariantFormatSettings()), QStringLiteral("2024-03-05"));
}

TEST(FmtDate, StrToDateFollowsTheShortDateFormat) {
  // A date without a year takes the current one, so the row "5.3" needs a value worked out at run
  // time.
  const int ThisYear = QDate::currentDate().year();
  struct TCase {
    QString Text;
    bool Ok;
    int Y, M, D;
  };
  // Blanks around the parts are allowed, and so are single digits, but the separator must be the
  // one of the settings, and nothing may follow the date, not even a time. Day and month are the
  // least that is needed; "5" alone fails. Impossible days such as 29.02.2023 are refused and not
  // carried into March.
  const TCase Cases[] = {
      {QStringLiteral("05.03.2024"), true, 2024, 3, 5},
      {QStringLiteral("5.3.2024"), true, 2024, 3, 5},
      {QStringLiteral(" 5 . 3 . 2024 "), true, 2024, 3, 5},
      {QStringLiteral("29.02.2024"), true, 2024, 2, 29},
      {QStringLiteral("5.3"), true, ThisYear, 3, 5},
      {QStringLiteral("29.02.2023"), false, 0, 0, 0},
      {QStringLiteral("32.01.2024"), false, 0, 0, 0},
      {QStringLiteral("05/03/2024"), false, 0, 0, 0},
      {QStringLiteral("05.03.2024x"), false, 0, 0, 0},
      {QStringLiteral("05.03.2024 10:00"), false, 0, 0, 0},
      {QStringLiteral(""), false, 0, 0, 0},
      {QStringLiteral("5"), false, 0, 0, 0},
  };
  for (const TCase &C : Cases) {
    TDateTime V = -1;
    EXPECT_EQ(TryStrToDate(C.Text, V), C.Ok) << qPrintable(C.Text);
    if (C.Ok) {
      EXPECT_DOUBLE_EQ(V, EncodeDate(C.Y, C.M, C.D)) << qPrintable(C.Text);
    } else {
      EXPECT_THROW(StrToDate(C.Text), EConvertError) << qPrintable(C.Text);
      // The default 7 comes back untouched, which also shows that the failed text left no partly
      // read date behind.
      EXPECT_DOUBLE_EQ(StrToDateDef(C.Text, 7), 7);
    }
  }
}

TEST(FmtDate, TwoDigitYearsUseTheCenturyWindow) {
  TFormatSettings F = FormatSettings;
  const int ThisYear = QDate::currentDate().year();
  // With the window of 50 a two-digit year lands within 50 years before this one
  // and 49 after it.
  const int Back = (ThisYear - 50) % 100, Ahead = (ThisYear + 49) % 100;
  // The year is padded to two digits with zeros, so that 5 is written "05" in the years when the
  // window ends there.
  EXPECT_EQ(YearOf(StrToDate(QStringLiteral("1.1.%1").arg(Back, 2, 10, QChar(u'0')), F)), ThisYear - 50);
  EXPECT_EQ(YearOf(StrToDate(QStringLiteral("1.1.%1").arg(Ahead, 2, 10, QChar(u'0')), F)), ThisYear + 49);
  EXPECT_EQ(YearOf(StrToDate(QStringLiteral("1.1.%1").arg(ThisYear % 100), F)), ThisYear);
  // A four-digit year is taken as written.
  EXPECT_EQ(YearOf(StrToDate(QStringLiteral("1.1.0024"), F)), 24);
}

TEST(FmtDate, OtherOrdersAndSeparators) {
  TFormatSettings Us = InvariantFormatSettings();
  // The order of the letters sets the order in which the parts are read, so "3/5/2024" is 5 March
  // here, while the Turkish settings take the day first.
  Us.ShortDateFormat = QStringLiteral("m/d/yyyy");
  Us.DateSeparator = u'/';
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("3/5/2024"), Us), EncodeDate(2024, 3, 5));
  EXPECT_THROW(StrToDate(QStringLiteral("5.3.2024"), Us), EConvertError);
  const TFormatSettings Iso = InvariantFormatSettings();
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("2024-03-05"), Iso), EncodeDate(2024, 3, 5));
  // With the year left out the order of the rest still holds: month, then day.
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("3-5"), Iso), EncodeDate(QDate::currentDate().year(), 3, 5));
}

TEST(FmtDate, StrToTimeAndDateTime) {
  struct TCase {
    QString Text;
    bool Ok;
    int H, N, S, Z;
  };
  // Milliseconds may follow a comma or a point. Both the Turkish marks and the English pm are
  // understood; with a mark the hour runs on the twelve-hour clock, so 12:00 ÖÖ is hour 0, 3:30 ÖS
  // is 15:30, and 13:00 ÖS is refused. The hour 24, the minute 60 and a trailing colon fail too.
  const TCase Cases[] = {
      {QStringLiteral("09:05"), true, 9, 5, 0, 0},
      {QStringLiteral("9:05:07"), true, 9, 5, 7, 0},
      {QStringLiteral("9:05:07,250"), true, 9, 5, 7, 250},
      {QStringLiteral("9:05:07.250"), true, 9, 5, 7, 250},
      {QStringLiteral("23:59:59"), true, 23, 59, 59, 0},
      {QStringLiteral("3:30 ÖS"), true, 15, 30, 0, 0},
      {QStringLiteral("12:00 ÖÖ"), true, 0, 0, 0, 0},
      {QStringLiteral("3:30 pm"), true, 15, 30, 0, 0},
      {QStringLiteral("13:00 ÖS"), false, 0, 0, 0, 0},
      {QStringLiteral("24:00"), false, 0, 0, 0, 0},
      {QStringLiteral("9:60"), false, 0, 0, 0, 0},
      {QStringLiteral("9:"), false, 0, 0, 0, 0},
      {QStringLiteral("9.05"), false, 0, 0, 0, 0},
  };
  for (const TCase &C : Cases) {
    TDateTime V = -1;
    EXPECT_EQ(TryStrToTime(C.Text, V), C.Ok) << qPrintable(C.Text);
    if (C.Ok)
      EXPECT_DOUBLE_EQ(V, EncodeTime(C.H, C.N, C.S, C.Z)) << qPrintable(C.Text);
    else
      EXPECT_THROW(StrToTime(C.Text), EConvertError) << qPrintable(C.Text);
  }
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05.03.2024 09:05:07")), At(2024, 3, 5, 9, 5, 7));
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05.03.2024")), At(2024, 3, 5));
  // A time alone is read as a fraction of day 0, with no date added.
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("09:05")), EncodeTime(9, 5, 0, 0));
  // A good date does not rescue a bad time; the text fails as a whole.
  EXPECT_THROW(StrToDateTime(QStringLiteral("05.03.2024 25:00")), EConvertError);
  EXPECT_DOUBLE_EQ(StrToDateTimeDef(QStringLiteral("yok"), 3), 3);
  // A copy is changed, so the shared FormatSettings keep the colon. The same "9.05" then reads
  // with the copy and gives the default without it.
  TFormatSettings Dots = FormatSettings;
  Dots.TimeSeparator = u'.';
  EXPECT_DOUBLE_EQ(StrToTimeDef(QStringLiteral("9.05"), -1, Dots), EncodeTime(9, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToTimeDef(QStringLiteral("9.05"), -1), -1);
  // What DateTimeToStr writes reads back.
  const TDateTime V = At(2031, 11, 30, 23, 59, 58);
  // V has no milliseconds, since the text ends at the seconds and could not bring them back.
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(V)), V);
  const TFormatSettings I = InvariantFormatSettings();
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(V, I), I), V);
}

TEST(DateUtils, Increments) {
  const TDateTime V = At(2024, 1, 31, 10, 0);
  // If the target month is too short, the day falls back to its last one: 31 January gives 29
  // February, two months back 30 November, and 13 months on 28 February 2025. The time of day is
  // kept.
  EXPECT_DOUBLE_EQ(IncMonth(V), At(2024, 2, 29, 10, 0));
  EXPECT_DOUBLE_EQ(IncMonth(V, -2), At(2023, 11, 30, 10, 0));
  EXPECT_DOUBLE_EQ(IncMonth(V, 13), At(2025, 2, 28, 10, 0));
  EXPECT_DOUBLE_EQ(IncYear(At(2024, 2, 29)), At(2025, 2, 28));
  EXPECT_DOUBLE_EQ(IncDay(V, 1), At(2024, 2, 1, 10, 0));
  EXPECT_DOUBLE_EQ(IncDay(V, -31), At(2023, 12, 31, 10, 0));
  EXPECT_DOUBLE_EQ(IncHour(V, 14), At(2024, 2, 1, 0, 0));
  // 601 minutes are ten hours and one minute, which takes 10:00 just across midnight into the day
  // before.
  EXPECT_DOUBLE_EQ(IncMinute(V, -601), At(2024, 1, 30, 23, 59));
  EXPECT_DOUBLE_EQ(IncSecond(V, 86400), At(2024, 2, 1, 10, 0));
  EXPECT_DOUBLE_EQ(IncMilliSecond(At(2024, 1, 1), -1), At(2023, 12, 31, 23, 59, 59, 999));
  // Before the epoch the time of day still counts forward.
  EXPECT_DOUBLE_EQ(IncHour(-1.25, 6), -1.5);
  // Below zero the whole part is the day and the fraction still the time from midnight. 06:00 one
  // day before day 0 is therefore -1.25; a plain subtraction would give -0.75, which means 18:00
  // on day 0.
  EXPECT_DOUBLE_EQ(IncDay(0.25, -1), -1.25);
}

TEST(DateUtils, SpansAndParts) {
  // B is one millisecond short of two full days after A, so each span must be cut and not rounded:
  // 1 day, 47 hours.
  const TDateTime A = At(2024, 3, 5, 9, 0), B = At(2024, 3, 7, 8, 59, 59, 999);
  EXPECT_EQ(DaysBetween(A, B), 1);
  // The order of the two dates does not matter; the span is never negative here.
  EXPECT_EQ(DaysBetween(B, A), 1);
  EXPECT_EQ(DaysBetween(A, At(2024, 3, 7, 9, 0)), 2);
  EXPECT_EQ(HoursBetween(A, B), 47);
  EXPECT_EQ(MinutesBetween(A, At(2024, 3, 5, 10, 30)), 90);
  EXPECT_EQ(SecondsBetween(A, At(2024, 3, 5, 9, 0, 59, 999)), 59);
  EXPECT_EQ(MilliSecondsBetween(A, B), 2LL * 86400000 - 1);
  // Months are counted by their average length of 30.4375 days, not by the calendar: 29 days give
  // 0 and 61 days give 2.
  EXPECT_EQ(MonthsBetween(At(2024, 1, 31), At(2024, 2, 29)), 0);
  EXPECT_EQ(MonthsBetween(At(2024, 1, 15), At(2024, 3, 16)), 2);
  EXPECT_EQ(MonthsBetween(At(2024, 1, 15), At(2024, 3, 15)), 1); // 60 days: average months
  // 1460 days are just under four years of 365.25 days.
  EXPECT_EQ(YearsBetween(At(2020, 2, 29), At(2024, 2, 28)), 3);

  EXPECT_EQ(YearOf(B), 2024);
  EXPECT_EQ(MonthOf(B), 3);
  EXPECT_EQ(DayOf(B), 7);
  EXPECT_EQ(HourOf(B), 8);
  EXPECT_EQ(MinuteOf(B), 59);
  EXPECT_EQ(SecondOf(B), 59);
  EXPECT_EQ(MilliSecondOf(B), 999);
  // The two weekday routines number differently: the same Sunday is 1 for DayOfWeek and 7 for
  // DayOfTheWeek. Results of one must not be compared with the other.
  EXPECT_EQ(DayOfWeek(At(2024, 3, 3)), 1);    // Sunday
  EXPECT_EQ(DayOfWeek(At(2024, 3, 5)), 3);    // Tuesday
  EXPECT_EQ(DayOfTheWeek(At(2024, 3, 3)), 7); // Sunday
  EXPECT_EQ(DayOfTheWeek(At(2024, 3, 4)), 1); // Monday
  EXPECT_DOUBLE_EQ(DateOf(B), At(2024, 3, 7));
  EXPECT_DOUBLE_EQ(TimeOf(B), EncodeTime(8, 59, 59, 999));
}

TEST(DateUtils, MonthsAndYears) {
  EXPECT_DOUBLE_EQ(StartOfTheMonth(At(2024, 2, 17, 13, 0)), At(2024, 2, 1));
  EXPECT_DOUBLE_EQ(EndOfTheMonth(At(2024, 2, 17, 13, 0)), At(2024, 2, 29, 23, 59, 59, 999));
  // Checked as text too: a value so close to the next midnight must not be rounded over to 1 March
  // when it is split into parts.
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss.zzz"), EndOfTheMonth(At(2023, 2, 1))),
            QStringLiteral("28.02.2023 23:59:59.999"));
  EXPECT_DOUBLE_EQ(StartOfTheYear(At(2024, 6, 6)), At(2024, 1, 1));
  EXPECT_EQ(DaysInMonth(At(2024, 2, 1)), 29);
  // 2100 can be divided by 100 but not by 400 and has no leap day, while 2000 in the next line has
  // one.
  EXPECT_EQ(DaysInMonth(At(2100, 2, 1)), 28);
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsSameDay(At(2024, 3, 5, 0, 0), At(2024, 3, 5, 23, 59)));
  EXPECT_EQ(CompareDate(At(2024, 3, 5, 1), At(2024, 3, 5, 23)), 0);
  EXPECT_EQ(CompareDateTime(At(2024, 3, 5, 1), At(2024, 3, 5, 23)), -1);
  EXPECT_DOUBLE_EQ(RecodeTime(At(2024, 3, 5, 9, 5, 7), 0, 0, 0, 0), At(2024, 3, 5));
  // The marked parts keep their value; only the minutes change, from 5 to 30.
  EXPECT_DOUBLE_EQ(RecodeTime(At(2024, 3, 5, 9, 5, 7), RecodeLeaveFieldAsIs, 30, RecodeLeaveFieldAsIs,
                              RecodeLeaveFieldAsIs),
                   At(2024, 3, 5, 9, 30, 7));
  EXPECT_THROW(RecodeTime(At(2024, 3, 5), 25, 0, 0, 0), EConvertError);
}

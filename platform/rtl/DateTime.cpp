/*
 * Converts between Qt's date and time classes and a double that counts days, and does calendar
 * arithmetic on that double. Reading a value goes through Split, which gives signed whole days and
 * the milliseconds of the day. The size of the fraction is the time of day whatever the sign, so
 * code that joins a day and a time subtracts the time when the day is negative. Moves and
 * differences therefore work on a linear count of milliseconds instead of on the doubles. Nothing
 * is kept between calls.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {
// A double, so that dividing an integer count of milliseconds by it gives a fraction;
// MSecsPerDayInt below serves the exact 64-bit sums.
constexpr double MSecsPerDay = 86400000.0;

// Splits a TDateTime into whole days and milliseconds of the day, rounded to the
// nearest millisecond as the stored value allows.
void Split(TDateTime AValue, qint64 &ADays, qint64 &AMSecs) {
  // Cutting toward zero keeps the day of a negative value: -1.25 gives day -1 and fraction 0.25,
  // which is 06:00 on 29 Dec 1899. Between -1 and 0 the day is 0, so -0.25 and 0.25 both read as
  // 06:00 on the epoch day.
  double Whole = std::trunc(AValue);
  double Frac = std::fabs(AValue - Whole);
  ADays = static_cast<qint64>(Whole);
  AMSecs = static_cast<qint64>(std::llround(Frac * MSecsPerDay));
  if (AMSecs >= static_cast<qint64>(MSecsPerDay)) {
    AMSecs -= static_cast<qint64>(MSecsPerDay);
    ADays += AValue < 0 ? -1 : 1;
  }
}
} // namespace

QDate DateTimeEpoch() { return QDate(1899, 12, 30); }

// Days before the epoch come out negative. An invalid QDate gives 0, the epoch day itself, because
// daysTo returns 0 for it.
TDateTime QDateToDateTime(const QDate &AValue) {
  return static_cast<double>(DateTimeEpoch().daysTo(AValue));
}

TDateTime QTimeToDateTime(const QTime &AValue) {
  return AValue.msecsSinceStartOfDay() / MSecsPerDay;
}

// The time is taken away from a negative day: 29 Dec 1899 06:00 is day -1 and 0.25, stored as
// -1.25. Adding would give -0.75, which reads as 18:00 on the epoch day.
TDateTime QDateTimeToDateTime(const QDateTime &AValue) {
  double D = QDateToDateTime(AValue.date());
  double T = QTimeToDateTime(AValue.time());
  return D >= 0 ? D + T : D - T;
}

QDate DateTimeToQDate(TDateTime AValue) {
  qint64 Days, MSecs;
  Split(AValue, Days, MSecs);
  return DateTimeEpoch().addDays(Days);
}

QTime DateTimeToQTime(TDateTime AValue) {
  qint64 Days, MSecs;
  Split(AValue, Days, MSecs);
  // The cast to int fits, since a day has 86400000 milliseconds.
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
}

// Both halves are split from the same value with the same rounding, so they belong together. The
// result is in local time, the default of this QDateTime constructor.
QDateTime DateTimeToQDateTime(TDateTime AValue) {
  return QDateTime(DateTimeToQDate(AValue), DateTimeToQTime(AValue));
}

// Years are held to 1..9999 before Qt is asked, because QDate itself takes years outside that
// range. AValue is left alone on failure.
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime &AValue) {
  if (AYear < 1 || AYear > 9999 || !QDate::isValid(AYear, AMonth, ADay))
    return false;
  AValue = QDateToDateTime(QDate(AYear, AMonth, ADay));
  return true;
}

// Hour 24 and second 60 are refused, so the result stays below 1. AValue is set only on success.
bool TryEncodeTime(int AHour, int AMin, int ASec, int AMSec, TDateTime &AValue) {
  if (AHour < 0 || AHour > 23 || AMin < 0 || AMin > 59 || ASec < 0 || ASec > 59 || AMSec < 0 ||
      AMSec > 999)
    return false;
  // 06:30:00.000 is 390 minutes, then 23400 seconds, then 23400000 milliseconds, and so about
  // 0.2708. The 60.0 makes the sum run in doubles.
  AValue = (((AHour * 60.0 + AMin) * 60.0 + ASec) * 1000.0 + AMSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime R;
  // R has no value until TryEncodeDate succeeds; that is sound only because ConvertError throws
  // and does not come back. The message quotes the date as day.month.year with leading zeros, for
  // example 31.02.2024.
  if (!TryEncodeDate(AYear, AMonth, ADay, R))
    ConvertError(TConvertKind::Date, QStringLiteral("%1.%2.%3")
                                         .arg(ADay, 2, 10, QLatin1Char('0'))
                                         .arg(AMonth, 2, 10, QLatin1Char('0'))
                                         .arg(AYear, 4, 10, QLatin1Char('0')));
  return R;
}

TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMSec) {
  TDateTime R;
  if (!TryEncodeTime(AHour, AMin, ASec, AMSec, R))
    ConvertError(TConvertKind::Time, QStringLiteral("%1:%2:%3")
                                         .arg(AHour, 2, 10, QLatin1Char('0'))
                                         .arg(AMin, 2, 10, QLatin1Char('0'))
                                         .arg(ASec, 2, 10, QLatin1Char('0')));
  return R;
}

void DecodeDate(TDateTime AValue, int &AYear, int &AMonth, int &ADay) {
  DateTimeToQDate(AValue).getDate(&AYear, &AMonth, &ADay);
}

void DecodeTime(TDateTime AValue, int &AHour, int &AMin, int &ASec, int &AMSec) {
  // One conversion feeds all four fields, so they come from the same rounding.
  QTime T = DateTimeToQTime(AValue);
  AHour = T.hour();
  AMin = T.minute();
  ASec = T.second();
  AMSec = T.msec();
}

// The clock is read once for both parts. Adding the results of Date() and Time() could pair one
// day with the time of the next around midnight.
TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return QDateToDateTime(QDate::currentDate()); }
TDateTime Time() { return QTimeToDateTime(QTime::currentTime()); }

// ---------------------------------------------------------------------------
// Calendar arithmetic

namespace {
constexpr qint64 MSecsPerDayInt = 86400000;

// Division rounded down, where C++ cuts toward zero: -1 divided by 86400000 gives -1 here, not 0.
// MillisecondsToDateTime needs this to leave a remainder from 0 to 86399999 for moments before the
// epoch.
qint64 FloorDiv(qint64 A, qint64 B) {
  qint64 Q = A / B;
  if ((A % B != 0) && ((A < 0) != (B < 0)))
    --Q;
  return Q;
}
} // namespace

// Puts a value on a scale that rises evenly through the epoch: -1.25 is -86400000 + 21600000 =
// -64800000.
qint64 DateTimeToMilliseconds(TDateTime AValue) {
  qint64 Days, MSecs;
  Split(AValue, Days, MSecs);
  return Days * MSecsPerDayInt + MSecs;
}

// The reverse of DateTimeToMilliseconds: -64800000 gives day -1 with 21600000 milliseconds left,
// so T is 0.25 and the result -1.25.
TDateTime MillisecondsToDateTime(qint64 AMilliseconds) {
  qint64 Days = FloorDiv(AMilliseconds, MSecsPerDayInt);
  qint64 MSecs = AMilliseconds - Days * MSecsPerDayInt;
  double T = MSecs / MSecsPerDay;
  return Days >= 0 ? Days + T : Days - T;
}

TDateTime DateOf(TDateTime AValue) { return QDateToDateTime(DateTimeToQDate(AValue)); }
// Never negative, even for a value before the epoch: TimeOf(-1.25) is 0.25.
TDateTime TimeOf(TDateTime AValue) { return QTimeToDateTime(DateTimeToQTime(AValue)); }

// The other moves end here or use the same scale. Twelve hours after -1.25 is -21600000
// milliseconds, which is -1.75, 18:00 on the same day; adding 0.5 to the double would land on the
// epoch day.
TDateTime IncMilliSecond(TDateTime AValue, qint64 ANumberOfMilliSeconds) {
  return MillisecondsToDateTime(DateTimeToMilliseconds(AValue) + ANumberOfMilliSeconds);
}
TDateTime IncSecond(TDateTime AValue, qint64 N) { return IncMilliSecond(AValue, N * 1000); }
TDateTime IncMinute(TDateTime AValue, qint64 N) { return IncMilliSecond(AValue, N * 60000); }
TDateTime IncHour(TDateTime AValue, qint64 N) { return IncMilliSecond(AValue, N * 3600000); }
// MSecsPerDayInt makes the product 64-bit; in an int it would overflow from 25 days on.
TDateTime IncDay(TDateTime AValue, int N) { return IncMilliSecond(AValue, N * MSecsPerDayInt); }
TDateTime IncWeek(TDateTime AValue, int N) { return IncDay(AValue, N * 7); }

TDateTime IncMonth(TDateTime AValue, int ANumberOfMonths) {
  QDate D = DateTimeToQDate(AValue);
  QDate M = D.addMonths(ANumberOfMonths); // clamps the day to the month's end
  // The new day is a whole number, so the cast loses nothing, and the time joins it as
  // milliseconds, which needs no case for negative days.
  return MillisecondsToDateTime(static_cast<qint64>(QDateToDateTime(M)) * MSecsPerDayInt +
                                DateTimeToQTime(AValue).msecsSinceStartOfDay());
}
// Through IncMonth's clamping, 29 Feb 2024 plus one year is 28 Feb 2025.
TDateTime IncYear(TDateTime AValue, int N) { return IncMonth(AValue, N * 12); }

qint64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen) {
  qint64 D = DateTimeToMilliseconds(ANow) - DateTimeToMilliseconds(AThen);
  return D < 0 ? -D : D;
}
qint64 SecondsBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 1000; }
qint64 MinutesBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 60000; }
qint64 HoursBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 3600000; }
qint64 DaysBetween(TDateTime ANow, TDateTime AThen) {
  return MilliSecondsBetween(ANow, AThen) / MSecsPerDayInt;
}
double DaySpan(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / MSecsPerDay; }

// Months and years are counted in their average lengths (30.4375 and 365.25
// days), as the run-time always has: 15 Jan to 15 Mar is one month.
qint64 MonthsBetween(TDateTime ANow, TDateTime AThen) {
  // A gap of 30 days is 0 months, since 30 / 30.4375 is about 0.99; 31 days make 1.
  return static_cast<qint64>(DaySpan(ANow, AThen) / 30.4375);
}
qint64 YearsBetween(TDateTime ANow, TDateTime AThen) {
  // 1 Jan 2023 to 1 Jan 2024 is 365 days, just under 365.25, and so counts as 0 years.
  return static_cast<qint64>(DaySpan(ANow, AThen) / 365.25);
}

int YearOf(TDateTime AValue) { return DateTimeToQDate(AValue).year(); }
int MonthOf(TDateTime AValue) { return DateTimeToQDate(AValue).month(); }
int DayOf(TDateTime AValue) { return DateTimeToQDate(AValue).day(); }
int HourOf(TDateTime AValue) { return DateTimeToQTime(AValue).hour(); }
int MinuteOf(TDateTime AValue) { return DateTimeToQTime(AValue).minute(); }
int SecondOf(TDateTime AValue) { return DateTimeToQTime(AValue).second(); }
int MilliSecondOf(TDateTime AValue) { return DateTimeToQTime(AValue).msec(); }
// Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0 and so into 1, while Saturday
// goes from 6 to 7.
int DayOfWeek(TDateTime AValue) { return DateTimeToQDate(AValue).dayOfWeek() % 7 + 1; }
int DayOfTheWeek(TDateTime AValue) { return DateTimeToQDate(AValue).dayOfWeek(); }
int DayOfTheYear(TDateTime AValue) { return DateTimeToQDate(AValue).dayOfYear(); }

TDateTime StartOfTheMonth(TDateTime AValue) {
  QDate D = DateTimeToQDate(AValue);
  return QDateToDateTime(QDate(D.year(), D.month(), 1));
}
TDateTime EndOfTheMonth(TDateTime AValue) {
  QDate D = DateTimeToQDate(AValue);
  return EndOfTheDay(QDateToDateTime(QDate(D.year(), D.month(), D.daysInMonth())));
}
TDateTime StartOfTheYear(TDateTime AValue) {
  return QDateToDateTime(QDate(DateTimeToQDate(AValue).year(), 1, 1));
}
TDateTime EndOfTheYear(TDateTime AValue) {
  return EndOfTheDay(QDateToDateTime(QDate(DateTimeToQDate(AValue).year(), 12, 31)));
}
TDateTime StartOfTheDay(TDateTime AValue) { return DateOf(AValue); }
TDateTime EndOfTheDay(TDateTime AValue) {
  // The last millisecond is found on the linear scale, so days before the epoch work too: day -1
  // ends at -1, which converts back to day -1 with 86399999 milliseconds.
  return MillisecondsToDateTime(static_cast<qint64>(DateOf(AValue)) * MSecsPerDayInt + MSecsPerDayInt - 1);
}

bool IsLeapYear(int AYear) { return QDate::isLeapYear(AYear); }
// A month outside 1..12 makes the QDate invalid, and the result is 0.
int DaysInAMonth(int AYear, int AMonth) { return QDate(AYear, AMonth, 1).daysInMonth(); }
int DaysInMonth(TDateTime AValue) { return DateTimeToQDate(AValue).daysInMonth(); }
int DaysInYear(TDateTime AValue) { return DateTimeToQDate(AValue).daysInYear(); }

bool IsSameDay(TDateTime AValue, TDateTime ABasis) {
  return DateTimeToQDate(AValue) == DateTimeToQDate(ABasis);
}
int CompareDateTime(TDateTime A, TDateTime B) {
  // The doubles can't be compared directly: before the epoch -1.75 (18:00) is later than -1.25
  // (06:00). Whole milliseconds also make values equal that differ only by rounding noise.
  qint64 MA = DateTimeToMilliseconds(A), MB = DateTimeToMilliseconds(B);
  return MA < MB ? -1 : (MA > MB ? 1 : 0);
}
int CompareDate(TDateTime A, TDateTime B) {
  QDate DA = DateTimeToQDate(A), DB = DateTimeToQDate(B);
  return DA < DB ? -1 : (DA > DB ? 1 : 0);
}

TDateTime RecodeTime(TDateTime AValue, int AHour, int AMinute, int ASecond, int AMilliSecond) {
  int H, N, S, Z;
  DecodeTime(AValue, H, N, S, Z);
  // The merged fields are checked together by EncodeTime, which raises EConvertError when one is
  // out of range.
  TDateTime T = EncodeTime(AHour == RecodeLeaveFieldAsIs ? H : AHour,
                           AMinute == RecodeLeaveFieldAsIs ? N : AMinute,
                           ASecond == RecodeLeaveFieldAsIs ? S : ASecond,
                           AMilliSecond == RecodeLeaveFieldAsIs ? Z : AMilliSecond);
  TDateTime D = DateOf(AValue);
  return D >= 0 ? D + T : D - T;
}

TDateTime RecodeDate(TDateTime AValue, int AYear, int AMonth, int ADay) {
  int Y, M, D;
  DecodeDate(AValue, Y, M, D);
  // The day isn't clamped as in IncMonth: changing only the year of 29 Feb 2024 to 2023 raises
  // EConvertError.
  TDateTime NewDate = EncodeDate(AYear == RecodeLeaveFieldAsIs ? Y : AYear,
                                 AMonth == RecodeLeaveFieldAsIs ? M : AMonth,
                                 ADay == RecodeLeaveFieldAsIs ? D : ADay);
  TDateTime T = TimeOf(AValue);
  return NewDate >= 0 ? NewDate + T : NewDate - T;
}

TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                         int AMilliSecond) {
  // The date is checked before the time, so when both are bad the error is about the date.
  TDateTime D = EncodeDate(AYear, AMonth, ADay);
  TDateTime T = EncodeTime(AHour, AMinute, ASecond, AMilliSecond);
  return D >= 0 ? D + T : D - T;
}

void DecodeDateTime(TDateTime AValue, int &AYear, int &AMonth, int &ADay, int &AHour, int &AMinute,
                    int &ASecond, int &AMilliSecond) {
  DecodeDate(AValue, AYear, AMonth, ADay);
  DecodeTime(AValue, AHour, AMinute, ASecond, AMilliSecond);
}

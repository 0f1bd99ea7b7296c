#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {
constexpr double MSecsPerDay = 86400000.0;

// Splits a TDateTime into whole days and milliseconds of the day, rounded to the
// nearest millisecond as the stored value allows.
void Split(TDateTime AValue, qint64 &ADays, qint64 &AMSecs) {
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

TDateTime QDateToDateTime(const QDate &AValue) {
  return static_cast<double>(DateTimeEpoch().daysTo(AValue));
}

TDateTime QTimeToDateTime(const QTime &AValue) {
  return AValue.msecsSinceStartOfDay() / MSecsPerDay;
}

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
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
}

QDateTime DateTimeToQDateTime(TDateTime AValue) {
  return QDateTime(DateTimeToQDate(AValue), DateTimeToQTime(AValue));
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime &AValue) {
  if (AYear < 1 || AYear > 9999 || !QDate::isValid(AYear, AMonth, ADay))
    return false;
  AValue = QDateToDateTime(QDate(AYear, AMonth, ADay));
  return true;
}

bool TryEncodeTime(int AHour, int AMin, int ASec, int AMSec, TDateTime &AValue) {
  if (AHour < 0 || AHour > 23 || AMin < 0 || AMin > 59 || ASec < 0 || ASec > 59 || AMSec < 0 ||
      AMSec > 999)
    return false;
  AValue = (((AHour * 60.0 + AMin) * 60.0 + ASec) * 1000.0 + AMSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime R;
  if (!TryEncodeDate(AYear, AMonth, ADay, R))
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return R;
}

TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMSec) {
  TDateTime R;
  if (!TryEncodeTime(AHour, AMin, ASec, AMSec, R))
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return R;
}

void DecodeDate(TDateTime AValue, int &AYear, int &AMonth, int &ADay) {
  DateTimeToQDate(AValue).getDate(&AYear, &AMonth, &ADay);
}

void DecodeTime(TDateTime AValue, int &AHour, int &AMin, int &ASec, int &AMSec) {
  QTime T = DateTimeToQTime(AValue);
  AHour = T.hour();
  AMin = T.minute();
  ASec = T.second();
  AMSec = T.msec();
}

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return QDateToDateTime(QDate::currentDate()); }
TDateTime Time() { return QTimeToDateTime(QTime::currentTime()); }

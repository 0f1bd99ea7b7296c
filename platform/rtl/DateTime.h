#pragma once
// TDateTime: a double counting days from 30 Dec 1899; the fraction is the time of
// day (for dates before the epoch the fraction still counts forward from midnight).
#include <QDate>
#include <QDateTime>
#include <QTime>

using TDateTime = double;

// The epoch day, 30 Dec 1899.
QDate DateTimeEpoch();

TDateTime QDateTimeToDateTime(const QDateTime &AValue);
TDateTime QDateToDateTime(const QDate &AValue);
TDateTime QTimeToDateTime(const QTime &AValue);
QDateTime DateTimeToQDateTime(TDateTime AValue);
QDate DateTimeToQDate(TDateTime AValue);
QTime DateTimeToQTime(TDateTime AValue);

// Raise EConvertError on an invalid date or time.
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMSec);
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime &AValue);
bool TryEncodeTime(int AHour, int AMin, int ASec, int AMSec, TDateTime &AValue);
void DecodeDate(TDateTime AValue, int &AYear, int &AMonth, int &ADay);
void DecodeTime(TDateTime AValue, int &AHour, int &AMin, int &ASec, int &AMSec);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// ---------------------------------------------------------------------------
// Calendar arithmetic (date utilities). Times move by whole milliseconds, so a
// value before the epoch keeps its forward-counting fraction.

// Whole days and the time of day.
TDateTime DateOf(TDateTime AValue);
TDateTime TimeOf(TDateTime AValue);

TDateTime IncDay(TDateTime AValue, int ANumberOfDays = 1);
TDateTime IncWeek(TDateTime AValue, int ANumberOfWeeks = 1);
// Keeps the day, clamped to the last day of the target month (31 Jan + 1 = 29 Feb 2024).
TDateTime IncMonth(TDateTime AValue, int ANumberOfMonths = 1);
TDateTime IncYear(TDateTime AValue, int ANumberOfYears = 1);
TDateTime IncHour(TDateTime AValue, qint64 ANumberOfHours = 1);
TDateTime IncMinute(TDateTime AValue, qint64 ANumberOfMinutes = 1);
TDateTime IncSecond(TDateTime AValue, qint64 ANumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime AValue, qint64 ANumberOfMilliSeconds = 1);

// Whole units between two moments, always positive (the order does not matter),
// counted from the millisecond difference and cut toward zero; months and years
// in their average lengths (30.4375 and 365.25 days).
qint64 YearsBetween(TDateTime ANow, TDateTime AThen);
qint64 MonthsBetween(TDateTime ANow, TDateTime AThen);
qint64 DaysBetween(TDateTime ANow, TDateTime AThen);
qint64 HoursBetween(TDateTime ANow, TDateTime AThen);
qint64 MinutesBetween(TDateTime ANow, TDateTime AThen);
qint64 SecondsBetween(TDateTime ANow, TDateTime AThen);
qint64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen);
// Fractional days between two moments (positive).
double DaySpan(TDateTime ANow, TDateTime AThen);

int YearOf(TDateTime AValue);
int MonthOf(TDateTime AValue);
int DayOf(TDateTime AValue);
int HourOf(TDateTime AValue);
int MinuteOf(TDateTime AValue);
int SecondOf(TDateTime AValue);
int MilliSecondOf(TDateTime AValue);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime AValue);
// 1 = Monday ... 7 = Sunday.
int DayOfTheWeek(TDateTime AValue);
int DayOfTheYear(TDateTime AValue);

TDateTime StartOfTheMonth(TDateTime AValue);
// The last day of the month at 23:59:59.999.
TDateTime EndOfTheMonth(TDateTime AValue);
TDateTime StartOfTheYear(TDateTime AValue);
TDateTime EndOfTheYear(TDateTime AValue);
TDateTime StartOfTheDay(TDateTime AValue);
TDateTime EndOfTheDay(TDateTime AValue);

bool IsLeapYear(int AYear);
int DaysInAMonth(int AYear, int AMonth);
int DaysInMonth(TDateTime AValue);
int DaysInYear(TDateTime AValue);

bool IsSameDay(TDateTime AValue, TDateTime ABasis);
// -1, 0, 1 by the moment to the millisecond / by the day only.
int CompareDateTime(TDateTime A, TDateTime B);
int CompareDate(TDateTime A, TDateTime B);

// Replaces the time of day; -1 (RecodeLeaveFieldAsIs) keeps that part.
constexpr int RecodeLeaveFieldAsIs = -1;
TDateTime RecodeTime(TDateTime AValue, int AHour, int AMinute, int ASecond, int AMilliSecond);
TDateTime RecodeDate(TDateTime AValue, int AYear, int AMonth, int ADay);

TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                         int AMilliSecond);
void DecodeDateTime(TDateTime AValue, int &AYear, int &AMonth, int &ADay, int &AHour, int &AMinute,
                    int &ASecond, int &AMilliSecond);

// Milliseconds from the epoch day's midnight (negative before it), and back.
qint64 DateTimeToMilliseconds(TDateTime AValue);
TDateTime MillisecondsToDateTime(qint64 AMilliseconds);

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

#pragma once
// A simple network time (SNTP, RFC 4330) client over UDP.
#include <QDateTime>
#include <QString>

namespace Net {

enum class TSntpResult {
  Answer,   // the server answered; ATime holds its time
  NoAnswer, // nothing (or nothing usable) arrived within the time-out
  Error     // the host does not resolve or the socket failed
};

// Asks AHost:APort once and waits up to ATimeoutMs for the answer. ATime receives the
// server's transmit time (UTC), corrected by half the round trip.
TSntpResult SntpQuery(const QString &AHost, quint16 APort, int ATimeoutMs, QDateTime &ATime,
                      QString *AError = nullptr);

// Seconds and fraction of an NTP time stamp to UTC (the era of RFC 4330: a value with
// the top bit clear counts from 7 February 2036).
QDateTime NtpToDateTime(quint32 ASeconds, quint32 AFraction);
// UTC to the two words of an NTP time stamp.
void DateTimeToNtp(const QDateTime &ATime, quint32 &ASeconds, quint32 &AFraction);

} // namespace Net

/*
 * Asks a time server for its clock with one UDP datagram and converts between NTP time stamps and
 * QDateTime. SntpQuery resolves the host, sends its own time as the transmit stamp and blocks
 * until a reply echoes that stamp or the time runs out. The two stamp words sent are thus also the
 * key by which replies are matched, so they must stay unchanged until the end.
 */
#include "platform/net/Sntp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QUdpSocket>

namespace Net {

namespace {
// Seconds from 1 January 1900 to 1 January 1970.
constexpr qint64 NtpUnixDelta = 2208988800LL;

// Reads four bytes, highest first, whatever the machine's byte order: 00 00 01 02 gives 258. The
// caller makes sure that they exist.
quint32 ReadWord(const QByteArray &A, int AOffset) {
  const auto *P = reinterpret_cast<const uchar *>(A.constData()) + AOffset;
  return (quint32(P[0]) << 24) | (quint32(P[1]) << 16) | (quint32(P[2]) << 8) | quint32(P[3]);
}
} // namespace

QDateTime NtpToDateTime(quint32 ASeconds, quint32 AFraction) {
  qint64 Secs = qint64(ASeconds);
  // A clear top bit means the 32-bit count has wrapped, so 2^32 is added: 0 becomes 4294967296,
  // which is 2085978496 in Unix seconds.
  if ((ASeconds & 0x80000000u) == 0)
    Secs += 0x100000000LL;
  // The fraction counts 1/2^32 seconds; 0x80000000 gives 500 ms. The product needs 64 bits.
  const qint64 Ms = (Secs - NtpUnixDelta) * 1000 + qint64((quint64(AFraction) * 1000) >> 32);
  return QDateTime::fromMSecsSinceEpoch(Ms, Qt::UTC);
}

void DateTimeToNtp(const QDateTime &ATime, quint32 &ASeconds, quint32 &AFraction) {
  const qint64 Ms = ATime.toMSecsSinceEpoch();
  const qint64 Secs = Ms / 1000 + NtpUnixDelta;
  // Keeps the low 32 bits, so later times wrap to small values, which NtpToDateTime undoes.
  ASeconds = quint32(Secs & 0xFFFFFFFFLL);
  AFraction = quint32((quint64(Ms % 1000) << 32) / 1000);
}

TSntpResult SntpQuery(const QString &AHost, quint16 APort, int ATimeoutMs, QDateTime &ATime,
                      QString *AError) {
  // Each failure leaves through here, so ATime is changed only when an answer is accepted.
  auto Fail = [&](TSntpResult AResult, const QString &AText) {
    if (AError)
      *AError = AText;
    return AResult;
  };
  QHostAddress Address;
  if (!Address.setAddress(AHost)) {
    const QHostInfo Info = QHostInfo::fromName(AHost);
    // The first IPv4 address wins; another kind is used only when there is none.
    for (const QHostAddress &A : Info.addresses())
      if (A.protocol() == QAbstractSocket::IPv4Protocol) {
        Address = A;
        break;
      }
    if (Address.isNull() && !Info.addresses().isEmpty())
      Address = Info.addresses().first();
    if (Address.isNull())
      return Fail(TSntpResult::Error, Info.errorString());
  }
  QUdpSocket Socket;
  if (!Socket.bind(Address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                       : QHostAddress::AnyIPv4,
                   0))
    return Fail(TSntpResult::Error, Socket.errorString());
  // Leap indicator 0, version 3, mode 3 (client); the transmit time lets the answer be
  // matched to this request.
  QByteArray Request(48, '\0');
  Request[0] = char(0x1B);
  const QDateTime Sent = QDateTime::currentDateTimeUtc();
  quint32 S = 0, F = 0;
  DateTimeToNtp(Sent, S, F);
  // Bytes 40 to 47 are the transmit time, highest byte first.
  for (int I = 0; I < 4; ++I) {
    Request[40 + I] = char((S >> (24 - 8 * I)) & 0xFF);
    Request[44 + I] = char((F >> (24 - 8 * I)) & 0xFF);
  }
  // The time-out runs from here, after the name lookup, and does not depend on changes to the
  // system clock.
  QElapsedTimer Clock;
  Clock.start();
  if (Socket.writeDatagram(Request, Address, APort) != Request.size())
    return Fail(TSntpResult::Error, Socket.errorString());
  while (true) {
    // Worked out anew on each round, so stray datagrams cannot prolong the wait.
    const qint64 Left = qint64(ATimeoutMs) - Clock.elapsed();
    if (Left <= 0)
      return Fail(TSntpResult::NoAnswer, QStringLiteral("no answer"));
    if (!Socket.hasPendingDatagrams() && !Socket.waitForReadyRead(int(Left))) {
      // A refused port shows as a socket error on the next wait; treat it as silence.
      if (Socket.error() != QAbstractSocket::SocketTimeoutError &&
          Socket.error() != QAbstractSocket::UnknownSocketError &&
          Socket.error() != QAbstractSocket::ConnectionRefusedError)
        return Fail(TSntpResult::Error, Socket.errorString());
      if (Socket.error() == QAbstractSocket::ConnectionRefusedError)
        return Fail(TSntpResult::NoAnswer, Socket.errorString());
      continue;
    }
    while (Socket.hasPendingDatagrams()) {
      QByteArray Reply(int(qMax<qint64>(Socket.pendingDatagramSize(), 0)), '\0');
      QHostAddress From;
      quint16 FromPort = 0;
      // Reading takes the datagram off the queue even if a check below rejects it; otherwise the
      // loop would meet it again.
      Socket.readDatagram(Reply.data(), Reply.size(), &From, &FromPort);
      if (Reply.size() < 48 || FromPort != APort)
        continue;
      // The low three bits are the mode: 4 is a server's reply, 5 a broadcast.
      const int Mode = uchar(Reply[0]) & 0x07;
      if (Mode != 4 && Mode != 5)
        continue;
      // The originate time must echo our transmit time.
      if (ReadWord(Reply, 24) != S || ReadWord(Reply, 28) != F)
        continue;
      const quint32 TS = ReadWord(Reply, 40), TF = ReadWord(Reply, 44);
      // A matching reply without a time ends the query at once instead of waiting on.
      if (TS == 0 && TF == 0)
        return Fail(TSntpResult::NoAnswer, QStringLiteral("empty time"));
      const qint64 RoundTrip = Clock.elapsed();
      // Assumes both directions take equally long: after a 40 ms round trip, 20 ms are added.
      ATime = NtpToDateTime(TS, TF).addMSecs(RoundTrip / 2);
      if (AError)
        AError->clear();
      return TSntpResult::Answer;
    }
  }
}

} // namespace Net

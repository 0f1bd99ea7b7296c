// The network class functions of TUtils against peers on 127.0.0.1: an HTTP server, a
// time server and an enciphered line server.
#include "dklib/core/util/UtilsU.h"

#include "platform/net/Sntp.h"
#include "platform/rtl/DateTime.h"
#include "testing/FreePort.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestHome.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A time server on 127.0.0.1 that answers every request with the time it is given.
class TSntpResponder {
public:
  explicit TSntpResponder(const QDateTime &AAnswer) : FAnswer(AAnswer) {
    // Started in the body, when all members are initialised, including the atomics declared after
    // FThread. The loop below waits for Run to publish its port, so Address is usable as soon as
    // the constructor returns.
    FThread = std::thread([this] { Run(); });
    while (FPort.load() == 0)
      std::this_thread::yield();
  }
  ~TSntpResponder() {
    // Run looks at the flag at least every 20 ms while idle. Joining here keeps the members alive
    // until the thread has finished with them.
    FStop = true;
    FThread.join();
  }
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(FPort.load()); }
  int Requests() const { return FRequests.load(); }

private:
  void Run() {
    // Created inside the thread that uses it, as Qt sockets are tied to their thread. Port 0 lets
    // the system pick a free one.
    QUdpSocket S;
    S.bind(QHostAddress::LocalHost, 0);
    FPort = S.localPort();
    while (!FStop) {
      if (!S.waitForReadyRead(20))
        continue;
      while (S.hasPendingDatagrams()) {
        QByteArray In(int(S.pendingDatagramSize()), '\0');
        QHostAddress From;
        quint16 Port = 0;
        S.readDatagram(In.data(), In.size(), &From, &Port);
        // An NTP packet has at least 48 bytes; shorter ones are neither answered nor counted.
        if (In.size() < 48)
          continue;
        ++FRequests;
        QByteArray Out(48, '\0');
        Out[0] = char(0x1C); // version 3, mode 4 (server)
        Out[1] = 1;
        // The client can match the reply to its request by this echoed time.
        Out.replace(24, 8, In.mid(40, 8)); // originate = the client's transmit time
        quint32 Sec = 0, Frac = 0;
        Net::DateTimeToNtp(FAnswer, Sec, Frac);
        // Writes the transmit time in network byte order, seconds at 40 to 43 and the fraction at
        // 44 to 47. With I = 0 the shift is 24, so the highest byte comes first.
        for (int I = 0; I < 4; ++I) {
          Out[40 + I] = char((Sec >> (24 - 8 * I)) & 0xFF);
          Out[44 + I] = char((Frac >> (24 - 8 * I)) & 0xFF);
        }
        S.writeDatagram(Out, From, Port);
      }
    }
  }
  QDateTime FAnswer;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FPort{0};
  std::atomic<int> FRequests{0};
};

// A line server that deciphers the request with the shared password and answers
// "<request>^Mtamam" enciphered the same way.
class TLineServer {
public:
  explicit TLineServer(QString APassword) : FPassword(std::move(APassword)) {
    FThread = std::thread([this] { Run(); });
    while (FPort.load() == 0)
      std::this_thread::yield();
  }
  ~TLineServer() {
    FStop = true;
    FThread.join();
  }
  int Port() const { return FPort.load(); }
  // The text is written by the server thread and read by the test, hence the lock; the result is a
  // copy taken under it.
  QString LastRequest() const {
    std::lock_guard<std::mutex> L(FLock);
    return FLast;
  }

private:
  void Run() {
    QTcpServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    FPort = Server.serverPort();
    while (!FStop) {
      if (!Server.waitForNewConnection(20))
        continue;
      while (QTcpSocket *S = Server.nextPendingConnection()) {
        QByteArray Line;
        // A request may arrive in pieces, so it is collected up to the line end. A pause of 2
        // seconds ends the wait, so a silent client cannot block the thread for good.
        while (!Line.contains("\r\n") && S->waitForReadyRead(2000))
          Line += S->readAll();
        const QString Request = TUtils::MadSifreCoz(QString::fromLatin1(Line.trimmed()), FPassword);
        {
          std::lock_guard<std::mutex> L(FLock);
          // Stored before the reply is sent, so a client that has its answer is certain to find
          // its request in LastRequest.
          FLast = Request;
        }
        S->write(TUtils::MadSifrele(Request + "^Mtamam", FPassword).toLatin1() + "\r\n");
        S->waitForBytesWritten(2000);
        // Lets the client close first, so that the reply is not cut off by deleting the socket.
        S->waitForDisconnected(2000);
        delete S;
      }
    }
  }
  QString FPassword;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FPort{0};
  mutable std::mutex FLock;
  QString FLast;
};

TEST(TUtilsNetTest, StrGetHttpTrimsTheBodyAndFailsQuietly) {
  Testing::TLoopbackHttpServer Http;
  Http.Route("/surum", 200, "  2.4.1 \r\n");
  Http.Route("/utf", 200, "  Çağrı  ", "text/plain; charset=utf-8");
  // The bytes C7, F0 and FD are Ç, ğ and ı in windows-1254, so the charset of the header has to be
  // used to get the same text as from the UTF-8 page.
  Http.Route("/ansi", 200, "\xC7\x61\xF0r\xFD", "text/plain; charset=windows-1254");
  Http.Route("/hata", 500, "sunucu hatası");
  EXPECT_EQ(TUtils::StrGetHttp(Http.Url("/surum")), "2.4.1");
  EXPECT_EQ(TUtils::StrGetHttp(Http.Url("/utf")), QStringLiteral("Çağrı"));
  EXPECT_EQ(TUtils::StrGetHttp(Http.Url("/ansi")), QStringLiteral("Çağrı"));
  // An unknown path, a server error, a port without a listener and a scheme other than HTTP all
  // give the same empty text. Callers cannot tell them apart, nor from an empty page.
  EXPECT_EQ(TUtils::StrGetHttp(Http.Url("/yok")), "");
  EXPECT_EQ(TUtils::StrGetHttp(Http.Url("/hata")), "");
  EXPECT_EQ(TUtils::StrGetHttp(QStringLiteral("http://127.0.0.1:%1/").arg(Testing::FreeTcpPort())), "");
  EXPECT_EQ(TUtils::StrGetHttp(QStringLiteral("file:///etc/hostname")), "");
}

TEST(TUtilsNetTest, DownloadFileWithoutAServiceIsFalse) {
  EXPECT_FALSE(TUtils::DownloadFile("http://127.0.0.1:1/x", Testing::Home() + "x.bin", true));
}

class TimeServerTest : public testing::Test {
protected:
  // The server list is static state of TUtils and would outlive the test that set it.
  void TearDown() override { TUtils::SetTimeServers({}); }
};

TEST_F(TimeServerTest, TheFirstAnswerAfter2024IsTaken) {
  const QDateTime Answer(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
  TSntpResponder Old(QDateTime(QDate(2023, 12, 31), QTime(23, 0), Qt::UTC));
  TSntpResponder Good(Answer);
  // The old server stands before and after the good one. One request to each shows that an answer
  // that is too old moves the search on, and that the first good one ends it.
  TUtils::SetTimeServers({Old.Address(), Good.Address(), Old.Address()});
  const TDateTime Got = TUtils::GetInternetDate();
  // The answer comes back in local time. TDateTime counts days, so 2.0 / 86400 allows two seconds.
  EXPECT_NEAR(Got, QDateTimeToDateTime(Answer.toLocalTime()), 2.0 / 86400);
  EXPECT_EQ(Old.Requests(), 1);
  EXPECT_EQ(Good.Requests(), 1);
}

TEST_F(TimeServerTest, OnlyOldAnswersGiveZeroAfterFiveRounds) {
  TSntpResponder Old(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
  TUtils::SetTimeServers({Old.Address(), Old.Address()});
  EXPECT_EQ(TUtils::GetInternetDate(), 0);
  // Two addresses in five rounds make 10 requests; the same address listed twice is asked twice
  // per round.
  EXPECT_EQ(Old.Requests(), 10);
}

TEST_F(TimeServerTest, TheEarliestDateAcceptedCanBeEarlier) {
  TSntpResponder Old(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
  TUtils::SetTimeServers({Old.Address()});
  // The same answer from 2020 that the default limit rejects is accepted here, because it lies
  // after the given date.
  EXPECT_NEAR(TUtils::GetInternetDateAfter(EncodeDate(2000, 1, 1)),
              QDateTimeToDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime()), 2.0 / 86400);
}

TEST_F(TimeServerTest, ANameThatDoesNotResolveEndsTheSearch) {
  TSntpResponder Good(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
  // The top-level name "invalid" is reserved and never resolves. Unlike an answer that is too old,
  // this failure stops the whole search, so the good server after it gets no request.
  TUtils::SetTimeServers({QStringLiteral("yok.invalid"), Good.Address()});
  EXPECT_EQ(TUtils::GetInternetDate(), 0);
  EXPECT_EQ(Good.Requests(), 0);
}

TEST(TUtilsNetTest, TheBuiltInTimeServersAreSix) {
  EXPECT_EQ(TUtils::TimeServers().size(), 6);
}

TEST(TUtilsNetTest, SocketMsgToAClosedPortAnswersAtOnce) {
  QElapsedTimer Clock;
  Clock.start();
  EXPECT_EQ(TUtils::SocketMsg("merhaba", 30, Testing::FreeTcpPort(), "127.0.0.1"), "");
  EXPECT_LT(Clock.elapsed(), 10000); // far below the 30 seconds of AWait
}

TEST(TUtilsNetTest, SocketMsgSendsEncipheredAndDeciphersTheReply) {
  // Both ends use the same password, so this run covers enciphering and deciphering in both
  // directions, with a letter outside Latin-1 in the text.
  TLineServer Server(TUtils::SocketPassword());
  // The server echoes the request and adds "^Mtamam"; the caller gets the "^M" back as a carriage
  // return and line feed.
  EXPECT_EQ(TUtils::SocketMsg(QStringLiteral("KULLANICI=şule"), 5, Server.Port(), "127.0.0.1"),
            QStringLiteral("KULLANICI=şule\r\ntamam"));
  EXPECT_EQ(Server.LastRequest(), QStringLiteral("KULLANICI=şule"));
  // AWait 0 sends but does not wait for the answer.
  EXPECT_EQ(TUtils::SocketMsg("ikinci", 0, Server.Port(), "127.0.0.1"), "");
}

TEST(TUtilsNetTest, SocketMsgWithAnotherPasswordGivesNothing) {
  TLineServer Server(QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
  // The server deciphers with a different password, so no usable answer comes back, and the caller
  // sees the same empty text as for a closed port.
  EXPECT_EQ(TUtils::SocketMsg("merhaba", 1, Server.Port(), "127.0.0.1"), "");
}

} // namespace

// The peer checks of every TLS road: a server whose certificate the trusted authority
// signed for another host is refused before a request or a mail reaches it, by every
// HTTP entry and by SMTP after STARTTLS, while the same authority's certificate for
// the host asked for is taken.
#include "platform/net/HttpClient.h"
#include "platform/net/SmtpClient.h"

#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Testing::TLoopbackHttpServer;
using Testing::TTestCertificates;

// A mail server on 127.0.0.1 for one session that offers STARTTLS and takes a mail
// only after the TLS handshake (certificate and key in PEM).
class TStartTlsServer {
public:
  TStartTlsServer(const QByteArray &ACertificatePem, const QByteArray &AKeyPem)
      : FCertificate(ACertificatePem), FKey(AKeyPem) {
    FThread = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> L(FLock);
    FReadyCond.wait(L, [this] { return FReady; });
  }
  ~TStartTlsServer() { FThread.join(); }
  TStartTlsServer(const TStartTlsServer &) = delete;
  TStartTlsServer &operator=(const TStartTlsServer &) = delete;

  quint16 Port() const { return FPort; }
  // The handshake after STARTTLS ended with an encrypted session (on the server's side;
  // with TLS 1.3 the client checks the certificate after that).
  bool Encrypted() const { return FEncrypted; }
  // The envelopes begun (MAIL FROM) and the mails taken.
  int Envelopes() const { return FEnvelopes; }
  int Mails() const { return FMails; }

private:
  class TServer : public QTcpServer {
  public:
    qintptr Handle = -1;

  protected:
    void incomingConnection(qintptr AHandle) override { Handle = AHandle; }
  };

  void Run() {
    TServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    {
      std::lock_guard<std::mutex> L(FLock);
      FPort = Server.serverPort();
      FReady = true;
    }
    FReadyCond.notify_all();
    if (!Server.waitForNewConnection(30000) || Server.Handle < 0)
      return;
    QSslSocket S;
    S.setSocketDescriptor(Server.Handle);
    auto Line = [&S]() -> QByteArray {
      while (!S.canReadLine())
        if (!S.waitForReadyRead(10000))
          return QByteArray();
      return S.readLine().trimmed();
    };
    auto Say = [&S](const QByteArray &AText) {
      S.write(AText);
      S.flush();
      while (S.bytesToWrite() > 0 && S.waitForBytesWritten(5000)) {
      }
    };
    Say("220 test ESMTP\r\n");
    for (QByteArray L = Line(); !L.isEmpty(); L = Line()) {
      const QByteArray Verb = L.left(4).toUpper();
      if (Verb == "EHLO") {
        Say(S.isEncrypted() ? "250 test\r\n" : "250-test\r\n250 STARTTLS\r\n");
      } else if (L.toUpper() == "STARTTLS") {
        Say("220 Ready to start TLS\r\n");
        S.setLocalCertificate(QSslCertificate(FCertificate));
        S.setPrivateKey(QSslKey(FKey, QSsl::Rsa));
        S.startServerEncryption();
        // A client that refuses the certificate ends the session here.
        if (!S.waitForEncrypted(10000))
          return;
        FEncrypted = true;
      } else if (Verb == "MAIL" || Verb == "RCPT") {
        if (Verb == "MAIL")
          ++FEnvelopes;
        Say("250 OK\r\n");
      } else if (Verb == "DATA") {
        Say("354 Go ahead\r\n");
        QByteArray L2;
        do
          L2 = Line();
        while (!L2.isNull() && L2 != ".");
        ++FMails;
        Say("250 OK\r\n");
      } else if (Verb == "QUIT") {
        Say("221 Bye\r\n");
        break;
      } else {
        Say("500 Unknown\r\n");
      }
    }
    S.disconnectFromHost();
    if (S.state() != QAbstractSocket::UnconnectedState)
      S.waitForDisconnected(2000);
  }

  QByteArray FCertificate, FKey;
  std::thread FThread;
  std::mutex FLock;
  std::condition_variable FReadyCond;
  bool FReady = false;
  quint16 FPort = 0;
  std::atomic<bool> FEncrypted{false};
  std::atomic<int> FEnvelopes{0};
  std::atomic<int> FMails{0};
};

class TlsPeerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(C().Error.isEmpty()) << C().Error.toStdString();
    // The tests' authority is trusted beside the system's store.
    Net::SetAdditionalTrustedCertificates(C().CaPem);
  }
  void TearDown() override { Net::SetAdditionalTrustedCertificates(QByteArray()); }
  static const TTestCertificates &C() { return Testing::TestCertificates(); }
};

// Every HTTP entry: the answer of the path "/a" ("" when refused), and what it told.
struct THttpEntry {
  const char *Name;
  std::function<QByteArray(const QString &AUrl, QString &AError)> Get;
};

const THttpEntry CHttpEntries[] = {
    {"HttpGet",
     [](const QString &AUrl, QString &AError) {
       const Net::THttpResult R = Net::HttpGet(AUrl, 20000);
       AError = R.Error;
       return R.Ok ? R.Body : QByteArray();
     }},
    {"HttpSend POST",
     [](const QString &AUrl, QString &AError) {
       Net::THttpRequest Q;
       Q.Method = "POST";
       Q.Url = AUrl;
       Q.Body = "gizli=1";
       Q.TimeoutMs = 20000;
       const Net::THttpResult R = Net::HttpSend(Q);
       AError = R.Error;
       return R.Ok ? R.Body : QByteArray();
     }},
    {"THttpClient::Get",
     [](const QString &AUrl, QString &AError) {
       Net::THttpClient Client;
       QByteArray Body;
       QBuffer B(&Body);
       B.open(QIODevice::WriteOnly);
       const bool Ok = Client.Get(AUrl, B);
       AError = Client.ErrorText();
       return Ok ? Body : QByteArray();
     }},
    {"HttpDownload",
     [](const QString &AUrl, QString &AError) {
       const QString File = Testing::Home() + QStringLiteral("indirilen.txt");
       QFile::remove(File);
       const bool Ok = Net::HttpDownload(AUrl, File, {}, &AError);
       if (!Ok) {
         EXPECT_FALSE(QFile::exists(File));
         return QByteArray();
       }
       QFile F(File);
       return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
     }},
};

} // namespace

TEST_F(TlsPeerTest, AnHttpsPeerWhoseCertificateNamesAnotherHostIsRefusedByEveryEntry) {
  TLoopbackHttpServer Right(C().ServerCertPem, C().ServerKeyPem);
  TLoopbackHttpServer Other(C().OtherHostCertPem, C().OtherHostKeyPem);
  Right.Route("/a", 200, "tamam");
  Other.Route("/a", 200, "tamam");
  for (const THttpEntry &E : CHttpEntries) {
    SCOPED_TRACE(E.Name);
    QString Error;
    EXPECT_EQ(E.Get(Right.Url(QStringLiteral("/a")), Error), "tamam") << Error.toStdString();
    const int Before = Other.Requests();
    EXPECT_EQ(E.Get(Other.Url(QStringLiteral("/a")), Error), QByteArray());
    // Refused in the handshake: no request reached the server, and the reason is the name.
    EXPECT_EQ(Other.Requests(), Before);
    EXPECT_TRUE(Error.contains(QStringLiteral("127.0.0.1"))) << Error.toStdString();
  }
}

TEST_F(TlsPeerTest, AMailServerWhoseCertificateNamesAnotherHostGetsNoMailAfterStartTls) {
  struct TCase {
    const char *Name;
    QByteArray Certificate, Key;
    bool Taken;
  };
  const TCase Cases[] = {{"the host's own certificate", C().ServerCertPem, C().ServerKeyPem, true},
                         {"another host's certificate", C().OtherHostCertPem, C().OtherHostKeyPem, false}};
  for (const TCase &K : Cases) {
    SCOPED_TRACE(K.Name);
    TStartTlsServer Server(K.Certificate, K.Key);
    Net::TSmtpRequest Q;
    Q.Host = QStringLiteral("127.0.0.1");
    Q.Port = Server.Port();
    Q.RequireTls = true;
    Q.MailFrom = QStringLiteral("otel@deniz.example");
    Q.Recipients = {QStringLiteral("misafir@example.com")};
    Q.Message = "Subject: Deneme\r\n\r\nMerhaba\r\n";
    Q.TimeoutMs = 20000;
    const QString Error = Net::SmtpSend(Q);
    if (K.Taken) {
      EXPECT_EQ(Error, QString());
      EXPECT_TRUE(Server.Encrypted());
      EXPECT_EQ(Server.Mails(), 1);
    } else {
      EXPECT_TRUE(Error.contains(QStringLiteral("127.0.0.1"))) << Error.toStdString();
      EXPECT_EQ(Server.Envelopes(), 0);
      EXPECT_EQ(Server.Mails(), 0);
    }
  }
}

#pragma once
// A small HTTP server on 127.0.0.1 for tests of the program's HTTP clients. It runs on
// its own thread (so that a client that blocks the test's thread still gets its
// answer) and serves every connection on a thread of its own (a browser opens several at
// once and may leave one idle). It answers through the test's handler when one is set,
// else from the routes the test sets, and 404 for the rest. It keeps every request it
// read (method, path, headers, body), and with a certificate and key (PEM) it speaks
// HTTPS.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <thread>

namespace Testing {

class TLoopbackHttpServer {
public:
  struct TRoute {
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = "text/plain; charset=utf-8";
    // Further answer headers ("Location: /x").
    QList<QByteArray> Headers;
    // The answer is written only after this many milliseconds (a peer that keeps silent
    // past the client's time-out).
    int DelayMs = 0;
    // The connection is closed without any answer.
    bool Drop = false;
    // The body goes a byte at a time, this many milliseconds apart (a peer that drips it).
    int DripMs = 0;
  };
  struct TRequest {
    QByteArray Method;
    QByteArray Path;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> Headers;
    QByteArray Body;
  };

  // Plain HTTP; with a certificate and key (PEM), HTTPS.
  explicit TLoopbackHttpServer(const QByteArray &ACertificatePem = QByteArray(),
                               const QByteArray &AKeyPem = QByteArray())
      : FCertificate(ACertificatePem), FKey(AKeyPem) {
    // Back once the server listens. The server's thread owns the promise, so that setting
    // it never touches a frame the constructor has left; the promise's state is an atomic,
    // which ThreadSanitizer still follows after a child process started the vfork way has
    // hidden this thread's mutex calls from it (see the README).
    std::promise<void> Listening;
    std::future<void> Ready = Listening.get_future();
    FThread = std::thread([this, L = std::move(Listening)]() mutable { Run(L); });
    Ready.wait();
  }
  ~TLoopbackHttpServer() {
    FStop = true;
    FThread.join();
  }

  // Decides the answer of each request before the routes are looked at: true when it
  // filled ARoute. It runs on the connection's thread, several at a time.
  using THandler = std::function<bool(const TRequest &ARequest, TRoute &ARoute)>;
  void SetHandler(THandler AHandler) {
    QMutexLocker L(&FLock);
    FHandler = std::move(AHandler);
  }
  TLoopbackHttpServer(const TLoopbackHttpServer &) = delete;
  TLoopbackHttpServer &operator=(const TLoopbackHttpServer &) = delete;

  quint16 Port() const { return FPort; }
  QString Url(const QString &APath) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(FCertificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(FPort)
        .arg(APath);
  }
  void Route(const QByteArray &APath, int AStatus, const QByteArray &ABody,
             const QByteArray &AContentType = "text/plain; charset=utf-8",
             const QList<QByteArray> &AHeaders = {}) {
    QMutexLocker L(&FLock);
    FRoutes[APath] = TRoute{AStatus, ABody, AContentType, AHeaders};
  }
  int Requests() const { return FRequests.load(); }
  // The requests read so far, in order.
  QList<TRequest> Received() const {
    QMutexLocker L(&FLock);
    return FReceived;
  }
  TRequest Last() const {
    QMutexLocker L(&FLock);
    return FReceived.isEmpty() ? TRequest() : FReceived.last();
  }

private:
  // Hands the raw sockets over, so that HTTPS can wrap them.
  class TServer : public QTcpServer {
  public:
    QList<qintptr> Pending;

  protected:
    void incomingConnection(qintptr AHandle) override { Pending << AHandle; }
  };

  // The port is written before the constructor is let go, and read after.
  void Run(std::promise<void> &AListening) {
    TServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    FPort = Server.serverPort();
    AListening.set_value();
    std::list<std::thread> Connections;
    while (!FStop) {
      if (!Server.waitForNewConnection(20))
        continue;
      while (!Server.Pending.isEmpty()) {
        const qintptr Handle = Server.Pending.takeFirst();
        Connections.emplace_back([this, Handle] { Connection(Handle); });
      }
    }
    for (std::thread &T : Connections)
      T.join();
  }

  void Connection(qintptr AHandle) {
    if (FCertificate.isEmpty()) {
      QTcpSocket S;
      S.setSocketDescriptor(AHandle);
      Serve(S);
    } else {
      QSslSocket S;
      S.setSocketDescriptor(AHandle);
      S.setLocalCertificate(QSslCertificate(FCertificate));
      S.setPrivateKey(QSslKey(FKey, QSsl::Rsa));
      S.startServerEncryption();
      // A client that refuses the certificate ends the handshake: nothing to serve.
      if (S.waitForEncrypted(3000))
        Serve(S);
      else
        S.abort();
    }
  }

  void Serve(QTcpSocket &S) {
    QByteArray Request = S.readAll();
    while (!Request.contains("\r\n\r\n") && S.waitForReadyRead(2000))
      Request += S.readAll();
    // A connection that sent nothing (a browser opens some ahead and may close them
    // unused) is no request.
    if (Request.trimmed().isEmpty()) {
      S.abort();
      return;
    }
    const qsizetype HeadEnd = Request.indexOf("\r\n\r\n");
    TRequest Seen;
    const QList<QByteArray> Lines = Request.left(HeadEnd < 0 ? Request.size() : HeadEnd).split('\n');
    for (qsizetype I = 1; I < Lines.size(); ++I) {
      const QByteArray Line = Lines[I].trimmed();
      const qsizetype Colon = Line.indexOf(':');
      if (Colon > 0)
        Seen.Headers.insert(Line.left(Colon).trimmed().toLower(), Line.mid(Colon + 1).trimmed());
    }
    if (HeadEnd >= 0) {
      const qsizetype Length = Seen.Headers.value("content-length").toLongLong();
      Seen.Body = Request.mid(HeadEnd + 4);
      while (Seen.Body.size() < Length && S.waitForReadyRead(2000))
        Seen.Body += S.readAll();
    }
    const QList<QByteArray> Words = Request.left(Request.indexOf("\r\n")).split(' ');
    const QByteArray Path = Words.size() > 1 ? Words[1] : QByteArray();
    Seen.Method = Words.value(0);
    Seen.Path = Path;
    TRoute R{404, "not found", "text/plain", {}};
    bool NoLength = false;
    THandler Handler;
    {
      QMutexLocker L(&FLock);
      Handler = FHandler;
      if (FRoutes.contains(Path))
        R = FRoutes.value(Path);
      FReceived << Seen;
      // Counted once it is recorded: a test that sees the count reads the request.
      ++FRequests;
      NoLength = FWithoutLength.contains(Path);
    }
    if (Handler) {
      TRoute H;
      if (Handler(Seen, H))
        R = H;
    }
    // Silence until the delay is over (or the server stops), or no answer at all.
    for (int Waited = 0; Waited < R.DelayMs && !FStop; Waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (R.Drop) {
      S.abort();
      return;
    }
    QByteArray Extra;
    for (const QByteArray &H : R.Headers)
      Extra += H + "\r\n";
    const QByteArray Length =
        NoLength ? QByteArray() : "Content-Length: " + QByteArray::number(R.Body.size()) + "\r\n";
    QByteArray Answer = "HTTP/1.1 " + QByteArray::number(R.Status) + " X\r\nContent-Type: " + R.ContentType +
                        "\r\n" + Length + Extra + "Connection: close\r\n\r\n" + R.Body;
    if (R.DripMs > 0) {
      S.write(Answer.left(Answer.size() - R.Body.size()));
      for (qsizetype I = 0; I < R.Body.size() && !FStop && S.state() == QAbstractSocket::ConnectedState; ++I) {
        S.write(R.Body.mid(I, 1));
        S.waitForBytesWritten(2000);
        for (int Waited = 0; Waited < R.DripMs && !FStop; Waited += 20)
          std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, R.DripMs)));
      }
    } else {
      S.write(Answer);
    }
    while (S.bytesToWrite() > 0 && S.waitForBytesWritten(2000)) {
    }
    S.disconnectFromHost();
    if (S.state() != QAbstractSocket::UnconnectedState)
      S.waitForDisconnected(1000);
  }

  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  quint16 FPort = 0;
  QByteArray FCertificate;
  QByteArray FKey;
  mutable QMutex FLock;
  QHash<QByteArray, TRoute> FRoutes;
  QList<TRequest> FReceived;
  THandler FHandler;

public:
  // The path's answers carry no Content-Length: the body ends with the connection.
  void RouteWithoutLength(const QByteArray &APath) {
    QMutexLocker L(&FLock);
    FWithoutLength << APath;
  }

private:
  QSet<QByteArray> FWithoutLength;
};

} // namespace Testing

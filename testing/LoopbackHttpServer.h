#pragma once
// A small HTTP server on 127.0.0.1 for tests of the program's HTTP clients. It runs on
// its own thread (so that a client that blocks the test's thread still gets its
// answer), serves the routes the test sets and answers 404 for the rest.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Testing {

class TLoopbackHttpServer {
public:
  struct TRoute {
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = "text/plain; charset=utf-8";
  };

  TLoopbackHttpServer() {
    FThread = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> L(FReadyLock);
    FReadyCond.wait(L, [this] { return FReady; });
  }
  ~TLoopbackHttpServer() {
    FStop = true;
    FThread.join();
  }
  TLoopbackHttpServer(const TLoopbackHttpServer &) = delete;
  TLoopbackHttpServer &operator=(const TLoopbackHttpServer &) = delete;

  quint16 Port() const { return FPort; }
  QString Url(const QString &APath) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(APath);
  }
  void Route(const QByteArray &APath, int AStatus, const QByteArray &ABody,
             const QByteArray &AContentType = "text/plain; charset=utf-8") {
    QMutexLocker L(&FLock);
    FRoutes[APath] = TRoute{AStatus, ABody, AContentType};
  }
  int Requests() const { return FRequests.load(); }

private:
  void Run() {
    QTcpServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    {
      std::lock_guard<std::mutex> L(FReadyLock);
      FPort = Server.serverPort();
      FReady = true;
    }
    FReadyCond.notify_all();
    while (!FStop) {
      if (!Server.waitForNewConnection(20))
        continue;
      while (QTcpSocket *S = Server.nextPendingConnection()) {
        Serve(*S);
        delete S;
      }
    }
  }

  void Serve(QTcpSocket &S) {
    QByteArray Request;
    while (!Request.contains("\r\n\r\n") && S.waitForReadyRead(2000))
      Request += S.readAll();
    ++FRequests;
    const QList<QByteArray> Words = Request.left(Request.indexOf("\r\n")).split(' ');
    const QByteArray Path = Words.size() > 1 ? Words[1] : QByteArray();
    TRoute R{404, "not found", "text/plain"};
    {
      QMutexLocker L(&FLock);
      if (FRoutes.contains(Path))
        R = FRoutes.value(Path);
    }
    QByteArray Answer = "HTTP/1.1 " + QByteArray::number(R.Status) + " X\r\nContent-Type: " + R.ContentType +
                        "\r\nContent-Length: " + QByteArray::number(R.Body.size()) +
                        "\r\nConnection: close\r\n\r\n" + R.Body;
    S.write(Answer);
    while (S.bytesToWrite() > 0 && S.waitForBytesWritten(2000)) {
    }
    S.disconnectFromHost();
    if (S.state() != QAbstractSocket::UnconnectedState)
      S.waitForDisconnected(1000);
  }

  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  std::mutex FReadyLock;
  std::condition_variable FReadyCond;
  bool FReady = false;
  quint16 FPort = 0;
  QMutex FLock;
  QHash<QByteArray, TRoute> FRoutes;
};

} // namespace Testing

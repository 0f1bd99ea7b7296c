#pragma once
// The three QNB services on one loopback HTTPS server for the tests of the text service
// and of the client: each request is known by its first "<ser:operation>" line and
// answered with the content the test gave that operation, inside
// S:Envelope / S:Body / ns2:<operation>Response; a fault, a failing result code or an
// HTTP error on demand. The override files of the program folder point the three
// services at it. Every request is kept.
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>

#include <functional>

namespace QnbTest {

class TQnbLoopback {
public:
  struct TCall {
    QString Operation;
    QByteArray Path;
    QHash<QByteArray, QByteArray> Headers;
    QByteArray Body;
  };

  explicit TQnbLoopback(const QByteArray &ACert = Testing::TestCertificates().ServerCertPem,
                        const QByteArray &AKey = Testing::TestCertificates().ServerKeyPem)
      : FHttp(ACert, AKey) {
    FHttp.SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &Q, Testing::TLoopbackHttpServer::TRoute &R) {
      TCall C;
      C.Path = Q.Path;
      C.Headers = Q.Headers;
      C.Body = Q.Body;
      const QRegularExpressionMatch M =
          QRegularExpression(QStringLiteral("<ser:(\\w+)>")).match(QString::fromUtf8(Q.Body));
      C.Operation = M.hasMatch() ? M.captured(1) : QString();
      QMutexLocker L(&FLock);
      FCalls << C;
      R.ContentType = "text/xml; charset=utf-8";
      if (FHttpError.contains(C.Operation)) {
        R.Status = 500;
        R.Body = FHttpError[C.Operation];
        return true;
      }
      QByteArray Content = FReplies.value(C.Operation);
      if (FDynamic.contains(C.Operation))
        Content = FDynamic[C.Operation](C);
      R.Status = 200;
      R.Body = Envelope("<ns2:" + C.Operation.toUtf8() + "Response xmlns:ns2=\"http://service.example/\">" + Content +
                        "</ns2:" + C.Operation.toUtf8() + "Response>");
      return true;
    });
  }
  static QByteArray Envelope(const QByteArray &ABody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope "
           "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>" +
           ABody + "</S:Body></S:Envelope>";
  }
  // The override files of the three services (the paths as the built-in addresses).
  bool WriteOverrides() const {
    const std::pair<const char *, const char *> Files[] = {{"eauth_server.txt", "/connector/ws/userService?wsdl"},
                                                          {"efatura_server.txt", "/connector/ws/connectorService?wsdl"},
                                                          {"earsiv_server.txt", "/earsiv/ws/EarsivWebService?wsdl"}};
    for (const auto &[File, Path] : Files) {
      QFile F(Testing::Home() + QLatin1String(File));
      if (!F.open(QIODevice::WriteOnly))
        return false;
      F.write("qnb=" + FHttp.Url(QLatin1String(Path)).toUtf8());
    }
    return true;
  }
  void Reply(const QString &AOperation, const QByteArray &AContent) {
    QMutexLocker L(&FLock);
    FReplies[AOperation] = AContent;
    FDynamic.remove(AOperation);
    FHttpError.remove(AOperation);
  }
  // The content made from the request.
  void Reply(const QString &AOperation, std::function<QByteArray(const TCall &)> AMake) {
    QMutexLocker L(&FLock);
    FDynamic[AOperation] = std::move(AMake);
    FHttpError.remove(AOperation);
  }
  // HTTP 500 with this body from now on (until the next reply is given).
  void HttpError(const QString &AOperation, const QByteArray &ABody) {
    QMutexLocker L(&FLock);
    FHttpError[AOperation] = ABody;
  }
  QList<TCall> Calls() const {
    QMutexLocker L(&FLock);
    return FCalls;
  }
  QStringList Operations() const {
    QStringList R;
    for (const TCall &C : Calls())
      R << C.Operation;
    return R;
  }
  TCall Last() const {
    const QList<TCall> C = Calls();
    return C.isEmpty() ? TCall() : C.last();
  }
  QString Url(const QString &APath) const { return FHttp.Url(APath); }

private:
  mutable QMutex FLock;
  QHash<QString, QByteArray> FReplies;
  QHash<QString, std::function<QByteArray(const TCall &)>> FDynamic;
  QHash<QString, QByteArray> FHttpError;
  QList<TCall> FCalls;
  Testing::TLoopbackHttpServer FHttp;
};

// The text of the first element of that name in a request ("<none>" when missing).
inline QString QnbValue(const QByteArray &ABody, const QString &AName) {
  const QString T = QString::fromUtf8(ABody);
  const QString Open = QLatin1Char('<') + AName + QLatin1Char('>');
  const qsizetype P = T.indexOf(Open);
  if (P < 0)
    return QStringLiteral("<none>");
  const qsizetype S = P + Open.size();
  return T.mid(S, T.indexOf(QStringLiteral("</") + AName + QLatin1Char('>'), S) - S);
}

} // namespace QnbTest

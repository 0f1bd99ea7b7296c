#pragma once
// An integrator's SOAP service on 127.0.0.1 for the tests of the e-document clients, on
// TLoopbackHttpServer (HTTPS with the tests' certificates unless told otherwise). Each
// operation, known by the first element of the request's Body, is answered with the
// reply the test gave it, wrapped as "<Operation>Response" in the service's namespace;
// an operation may fail on demand: a SOAP fault, HTTP 500 with an error page, silence
// past the client's time-out, or a dropped connection. An operation without a reply gets
// a fault. Every call is kept: its operation, action, content type and the request as it
// came.
#include "platform/net/SoapClient.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace Testing {

class TLoopbackSoapServer {
public:
  enum TFailure { fNone, fFault, fHttp500, fSilence, fDrop };
  struct TCall {
    QString Operation;
    // The action of the Content-Type (SOAP 1.2) or the SOAPAction header (SOAP 1.1),
    // without quotes.
    QString Action;
    QByteArray ContentType;
    QByteArray Body;
  };

  // ANamespace: the service's target namespace. Without a certificate the server speaks
  // plain HTTP.
  explicit TLoopbackSoapServer(const QString &ANamespace, Net::TSoapVersion AVersion = Net::soap12,
                               const QByteArray &ACertificatePem = TestCertificates().ServerCertPem,
                               const QByteArray &AKeyPem = TestCertificates().ServerKeyPem)
      : FNamespace(ANamespace), FVersion(AVersion), FHttp(ACertificatePem, AKeyPem) {
    FHttp.SetHandler([this](const TLoopbackHttpServer::TRequest &ARequest, TLoopbackHttpServer::TRoute &ARoute) {
      Answer(ARequest, ARoute);
      return true;
    });
  }

  QString Url(const QString &APath = QStringLiteral("/IntegrationService.asmx")) const { return FHttp.Url(APath); }
  TLoopbackHttpServer &Http() { return FHttp; }

  // The content of the operation's response element (XML text, in the service's
  // namespace as default namespace).
  void Reply(const QString &AOperation, const QByteArray &AContent) {
    QMutexLocker L(&FLock);
    FReplies[AOperation] = AContent;
    FReplyFunctions.remove(AOperation);
    FFailures.remove(AOperation);
  }
  // The content of the operation's response made from the request by AFunction (on the
  // connection's thread, several at a time).
  using TReplyFunction = std::function<QByteArray(const TCall &ACall)>;
  void ReplyWith(const QString &AOperation, TReplyFunction AFunction) {
    QMutexLocker L(&FLock);
    FReplies[AOperation] = QByteArray();
    FReplyFunctions[AOperation] = std::move(AFunction);
    FFailures.remove(AOperation);
  }
  // Runs for every call once it is recorded and before it is answered (or failed), on the
  // connection's thread: a hook that waits holds the answer back.
  void SetCallHook(std::function<void(const TCall &ACall)> AHook) {
    QMutexLocker L(&FLock);
    FCallHook = std::move(AHook);
  }
  // The operation fails as told from now on (fNone: answers again). AText is the fault's
  // reason.
  void Fail(const QString &AOperation, TFailure AFailure, const QString &AText = QStringLiteral("Sunucu hatası")) {
    QMutexLocker L(&FLock);
    FFailures[AOperation] = AFailure;
    FFaultTexts[AOperation] = AText;
    FFaultDetails.remove(AOperation);
    FFailCounts.remove(AOperation);
  }
  // The operation's next ATimes calls (-1: every call) answer a SOAP fault whose detail
  // element holds ADetail (XML text); then it answers its reply again.
  void FailWithDetail(const QString &AOperation, const QByteArray &ADetail, int ATimes = -1,
                      const QString &AText = QStringLiteral("Sunucu hatası")) {
    Fail(AOperation, fFault, AText);
    QMutexLocker L(&FLock);
    FFaultDetails[AOperation] = ADetail;
    FFailCounts[AOperation] = ATimes;
  }
  // A GET of APath (with its query) answers AText, a service description.
  void Wsdl(const QByteArray &APath, const QByteArray &AText) {
    QMutexLocker L(&FLock);
    FWsdls[APath] = AText;
  }
  // A WSDL 1.1 text whose service AService has the port APort at AAddress.
  static QByteArray WsdlText(const QString &AService, const QString &APort, const QString &AAddress,
                             Net::TSoapVersion AVersion = Net::soap11) {
    const QByteArray Binding = AVersion == Net::soap12 ? "http://schemas.xmlsoap.org/wsdl/soap12/"
                                                       : "http://schemas.xmlsoap.org/wsdl/soap/";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><wsdl:definitions "
           "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"" + Binding +
           "\"><wsdl:service name=\"" + AService.toUtf8() + "\"><wsdl:port name=\"" + APort.toUtf8() +
           "\" binding=\"b\"><soap:address location=\"" + AAddress.toHtmlEscaped().toUtf8() +
           "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
  }
  int WsdlRequests() const { return FWsdlRequests.load(); }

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
  // The request's operation element read back.
  static Net::TSoapNode Element(const TCall &ACall, Net::TSoapVersion AVersion = Net::soap12) {
    return Net::SoapReadReply(ACall.Body, 200, AVersion);
  }

private:
  QByteArray Envelope(const QByteArray &ABody) const {
    const QString Ns = FVersion == Net::soap12 ? Net::CSoap12EnvelopeNs : Net::CSoapEnvelopeNs;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + Ns.toUtf8() +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" + ABody +
           "</soap:Body></soap:Envelope>";
  }
  QByteArray Fault(const QString &AText, const QByteArray &ADetail = QByteArray()) const {
    QString T = AText.toHtmlEscaped();
    if (FVersion == Net::soap12)
      return Envelope("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                      "<soap:Text xml:lang=\"tr\">" +
                      T.toUtf8() + "</soap:Text></soap:Reason>" +
                      (ADetail.isEmpty() ? QByteArray() : "<soap:Detail>" + ADetail + "</soap:Detail>") +
                      "</soap:Fault>");
    return Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + T.toUtf8() + "</faultstring>" +
                    (ADetail.isEmpty() ? QByteArray() : "<detail>" + ADetail + "</detail>") + "</soap:Fault>");
  }

  void Answer(const TLoopbackHttpServer::TRequest &ARequest, TLoopbackHttpServer::TRoute &ARoute) {
    if (ARequest.Method == "GET") {
      QMutexLocker L(&FLock);
      ++FWsdlRequests;
      ARoute.Status = FWsdls.contains(ARequest.Path) ? 200 : 404;
      ARoute.Body = FWsdls.value(ARequest.Path, "not found");
      ARoute.ContentType = "text/xml; charset=utf-8";
      return;
    }
    TCall Call;
    Call.ContentType = ARequest.Headers.value("content-type");
    Call.Body = ARequest.Body;
    if (FVersion == Net::soap12) {
      const qsizetype P = Call.ContentType.indexOf("action=");
      if (P >= 0)
        Call.Action = QString::fromUtf8(Call.ContentType.mid(P + 7)).remove(QLatin1Char('"')).trimmed();
    } else {
      Call.Action = QString::fromUtf8(ARequest.Headers.value("soapaction")).remove(QLatin1Char('"'));
    }
    try {
      Call.Operation = Net::SoapReadReply(ARequest.Body, 200, FVersion).Name;
    } catch (const std::exception &) {
    }
    TFailure Failure = fNone;
    QString FaultText;
    QByteArray Content;
    QByteArray Detail;
    bool Known = false;
    TReplyFunction Function;
    std::function<void(const TCall &)> Hook;
    {
      QMutexLocker L(&FLock);
      FCalls << Call;
      Failure = FFailures.value(Call.Operation, fNone);
      FaultText = FFaultTexts.value(Call.Operation);
      Detail = FFaultDetails.value(Call.Operation);
      if (Failure == fFault && FFailCounts.contains(Call.Operation) && FFailCounts[Call.Operation] > 0 &&
          --FFailCounts[Call.Operation] == 0) {
        FFailures.remove(Call.Operation);
        FFailCounts.remove(Call.Operation);
      }
      Known = FReplies.contains(Call.Operation);
      Content = FReplies.value(Call.Operation);
      Function = FReplyFunctions.value(Call.Operation);
      Hook = FCallHook;
    }
    if (Hook)
      Hook(Call);
    const QByteArray Type = FVersion == Net::soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
    ARoute.ContentType = Type;
    switch (Failure) {
    case fFault:
      ARoute.Status = 500;
      ARoute.Body = Fault(FaultText, Detail);
      return;
    case fHttp500:
      ARoute.Status = 500;
      ARoute.ContentType = "text/html";
      ARoute.Body = "<html><body>Internal Server Error</body></html>";
      return;
    case fSilence:
      ARoute.DelayMs = 600000;
      ARoute.Drop = true;
      return;
    case fDrop:
      ARoute.Drop = true;
      return;
    case fNone:
      break;
    }
    if (!Known) {
      ARoute.Status = 500;
      ARoute.Body = Fault(QStringLiteral("Bilinmeyen işlem: ") + Call.Operation);
      return;
    }
    if (Function)
      Content = Function(Call);
    ARoute.Status = 200;
    ARoute.Body = Envelope("<" + Call.Operation.toUtf8() + "Response xmlns=\"" + FNamespace.toUtf8() + "\">" + Content +
                           "</" + Call.Operation.toUtf8() + "Response>");
  }

  QString FNamespace;
  Net::TSoapVersion FVersion;
  mutable QMutex FLock;
  QHash<QString, QByteArray> FReplies;
  QHash<QString, TReplyFunction> FReplyFunctions;
  std::function<void(const TCall &)> FCallHook;
  QHash<QString, TFailure> FFailures;
  QHash<QString, QString> FFaultTexts;
  QHash<QString, QByteArray> FFaultDetails;
  QHash<QString, int> FFailCounts;
  QHash<QByteArray, QByteArray> FWsdls;
  std::atomic<int> FWsdlRequests{0};
  QList<TCall> FCalls;
  // Last: stopped first, while the members its handler uses still exist.
  TLoopbackHttpServer FHttp;
};

} // namespace Testing

#pragma once
// SOAP 1.1 and 1.2 calls, document/literal, over HTTP(S): the request envelope written
// around one body element, the POST with its action through Net::HttpSend (libcurl, the
// peer's certificate always verified), and the reply read back to the first element of
// its Body. A SOAP fault, any other HTTP error, a failed transfer and a reply that is no
// readable envelope each raise their own exception class. THTTPRIO is a service's
// transport with its settings: address, version, time-outs, a hook on the outgoing text
// and the files that keep the last exchange.
#include "platform/net/PeerLimits.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Every failure of a SOAP call.
RTL_DECLARE_EXCEPTION(ESOAPException, Exception)
// The request did not get through or no whole answer came back: no connection, a
// refused certificate, the time-out.
RTL_DECLARE_EXCEPTION(ESOAPTransportException, ESOAPException)
// The answer is no SOAP 1.1 envelope with an element in its Body (or not what the
// caller expected in it).
RTL_DECLARE_EXCEPTION(ESOAPDomConvertError, ESOAPException)

// An HTTP status other than 2xx whose answer carries no SOAP fault.
class ESOAPHTTPException : public ESOAPException {
public:
  ESOAPHTTPException(const QString &AMessage, long AStatusCode) : ESOAPException(AMessage), StatusCode(AStatusCode) {}
  QString ClassName() const override { return QStringLiteral("ESOAPHTTPException"); }
  long StatusCode = 0;
};

// The service answered with a SOAP fault (usually with HTTP status 500). Message is the
// fault string.
class ESOAPFault : public ESOAPException {
public:
  ESOAPFault(const QString &AFaultCode, const QString &AFaultString, long AStatusCode)
      : ESOAPException(AFaultString), FaultCode(AFaultCode), FaultString(AFaultString), StatusCode(AStatusCode) {}
  QString ClassName() const override { return QStringLiteral("ESOAPFault"); }
  // The code as written ("s:Client", "a:InternalServiceFault"), the text, who raised it
  // and the text of the detail element ("" when the fault has none).
  QString FaultCode;
  QString FaultString;
  QString FaultActor;
  QString FaultDetail;
  long StatusCode = 0;
};

namespace Net {

// The SOAP 1.1 envelope's namespace and the XML Schema instance namespace (xsi:nil).
extern const QString CSoapEnvelopeNs;
extern const QString CXmlSchemaInstanceNs;
// The SOAP 1.2 envelope's namespace.
extern const QString CSoap12EnvelopeNs;

enum TSoapVersion { soap11 = 0, soap12 = 1 };

struct TSoapAttribute {
  QString Namespace;
  QString Name;
  QString Value;
};

// One element of a message: namespace, local name, its own text, attributes and child
// elements. A request element carries either text or children; a reply element read
// back carries what was found. A tree is freed without recursion, however deep it is.
struct TSoapNode {
  QString Namespace;
  QString Name;
  QString Text;
  QList<TSoapAttribute> Attributes;
  QList<TSoapNode> Children;

  TSoapNode() = default;
  TSoapNode(const TSoapNode &) = default;
  TSoapNode(TSoapNode &&) noexcept = default;
  TSoapNode &operator=(const TSoapNode &) = default;
  TSoapNode &operator=(TSoapNode &&) noexcept = default;
  ~TSoapNode();
  TSoapNode(const QString &ANamespace, const QString &AName, const QString &AText = QString())
      : Namespace(ANamespace), Name(AName), Text(AText) {}
  // Appends a child element and gives it back (valid until the next child is added).
  TSoapNode &Add(const QString &ANamespace, const QString &AName, const QString &AText = QString());
  // The first child of this local name, whatever its namespace; nullptr when none.
  const TSoapNode *Child(const QString &AName) const;
  // The attribute's value ("" when missing).
  QString Attribute(const QString &ANamespace, const QString &AName) const;
  // Marked xsi:nil="true" (a null member).
  bool IsNil() const;
};

// The request envelope, UTF-8, with ABody as the one element of its Body. An element
// whose namespace is not in scope declares it as its default namespace; the namespaces
// of its children that are not in scope are declared on it with prefixes of their own
// (a, b, ...), as WCF writes its data members.
QByteArray SoapEnvelope(const TSoapNode &ABody);
// The same in the envelope of the given SOAP version.
QByteArray SoapEnvelope(const TSoapNode &ABody, TSoapVersion AVersion);

// Reads the answer to a call that came back with AStatus: the first element of the
// envelope's Body. An answer whose elements nest deeper than CPeerXmlMaxDepth raises
// ESOAPDomConvertError whatever the status, the tree read so far dropped; a fault
// ESOAPFault (whatever the status); another status than 2xx ESOAPHTTPException; a text
// that is no SOAP 1.1 envelope with an element in its Body (a document type declaration
// included) ESOAPDomConvertError. The messages are Turkish.
TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus);
// The same for an envelope of the given SOAP version (another one is no envelope).
TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus, TSoapVersion AVersion);

// A SOAP 1.1 call: POSTs the envelope of ABody to AUrl with Content-Type
// "text/xml; charset=utf-8" and SOAPAction "<AAction>" (quoted), redirects not followed,
// and reads the answer as SoapReadReply does. ATimeoutMs limits the whole exchange
// (0: no limit), CPeerAnswerMaxSize the answer. A failed transfer raises
// ESOAPTransportException.
TSoapNode SoapCall(const QString &AUrl, const QString &AAction, const TSoapNode &ABody, int ATimeoutMs);

// The address of a service's port in a WSDL 1.1 text: the location of the soap:address or
// soap12:address of the port APort of the service AService (names compared exactly; an
// address of another binding, http:address, is not taken);
// "" when the text is no readable WSDL (a document type declaration refused) or has no
// such port.
QString SoapAddressFromWSDL(const QByteArray &AWsdl, const QString &AService, const QString &APort);

// The text with the content of every element of the given local names (any prefix)
// replaced by "*****": the log files of an exchange never hold a password or a token.
QByteArray SoapMaskElements(const QByteArray &AText, const QStringList &ANames);

// The transport of one SOAP service. Call sends one operation and reads its answer as
// SoapCall does. A call made on the program's main thread runs on a thread of its own
// while the caller waits in a local event loop that lets no user input through.
class THTTPRIO {
public:
  QString URL;
  TSoapVersion SoapVersion = soap11;
  // Milliseconds: to connect; to send the request and to receive its answer (the
  // exchange is given up when no data came for ReceiveTimeout or when both together
  // passed). 0: none of its own; the whole exchange still ends at the default limit of
  // every request (HttpTransferLimitMs).
  int ConnectTimeout = 30000;
  int SendTimeout = 0;
  int ReceiveTimeout = 0;
  // The largest answer read: a larger one stops the transfer (ESOAPTransportException
  // with a Turkish message naming the bound).
  qint64 MaxResponseSize = CPeerAnswerMaxSize;
  // The outgoing envelope before it is sent; the handler may rewrite it.
  std::function<void(const QString &AAction, QByteArray &ARequest)> OnBeforeExecute;
  // The answer as it came (also a fault or an error page), before it is read.
  std::function<void(const QString &AAction, const QByteArray &AResponse)> OnAfterExecute;
  // The files that keep the last request and the last answer ("": none), written whole
  // and readable by the user only, with the elements of the mask lists masked. A failure
  // to write them is ignored.
  QString RequestLogFile;
  QString ResponseLogFile;
  QStringList RequestMasks;
  QStringList ResponseMasks;

  // The operation's element as the body; AAction the SOAP action.
  TSoapNode Call(const QString &AAction, const TSoapNode &ABody);
  // The bytes of the last exchange as they went and came (unmasked).
  const QByteArray &LastRequest() const { return FLastRequest; }
  const QByteArray &LastResponse() const { return FLastResponse; }

private:
  QByteArray FLastRequest;
  QByteArray FLastResponse;
};

} // namespace Net

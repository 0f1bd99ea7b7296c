#pragma once
// SOAP 1.1 calls, document/literal, over HTTP(S): the request envelope written around one
// body element, the POST with its SOAPAction through Net::HttpSend (libcurl, the peer's
// certificate always verified), and the reply read back to the first element of its Body.
// A SOAP fault, any other HTTP error, a failed transfer and a reply that is no readable
// envelope each raise their own exception class.
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QString>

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

struct TSoapAttribute {
  QString Namespace;
  QString Name;
  QString Value;
};

// One element of a message: namespace, local name, its own text, attributes and child
// elements. A request element carries either text or children; a reply element read
// back carries what was found.
struct TSoapNode {
  QString Namespace;
  QString Name;
  QString Text;
  QList<TSoapAttribute> Attributes;
  QList<TSoapNode> Children;

  TSoapNode() = default;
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

// Reads the answer to a call that came back with AStatus: the first element of the
// envelope's Body. A fault raises ESOAPFault (whatever the status); another status than
// 2xx ESOAPHTTPException; a text that is no SOAP 1.1 envelope with an element in its Body
// (a document type declaration included) ESOAPDomConvertError.
TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus);

// A SOAP 1.1 call: POSTs the envelope of ABody to AUrl with Content-Type
// "text/xml; charset=utf-8" and SOAPAction "<AAction>" (quoted), redirects not followed,
// and reads the answer as SoapReadReply does. ATimeoutMs limits the whole exchange
// (0: no limit). A failed transfer raises ESOAPTransportException.
TSoapNode SoapCall(const QString &AUrl, const QString &AAction, const TSoapNode &ABody, int ATimeoutMs);

} // namespace Net

#include "platform/net/SoapClient.h"

#include "platform/net/HttpClient.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Net {

const QString CSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString CXmlSchemaInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

TSoapNode &TSoapNode::Add(const QString &ANamespace, const QString &AName, const QString &AText) {
  Children.append(TSoapNode(ANamespace, AName, AText));
  return Children.last();
}

const TSoapNode *TSoapNode::Child(const QString &AName) const {
  for (const TSoapNode &C : Children)
    if (C.Name == AName)
      return &C;
  return nullptr;
}

QString TSoapNode::Attribute(const QString &ANamespace, const QString &AName) const {
  for (const TSoapAttribute &A : Attributes)
    if (A.Namespace == ANamespace && A.Name == AName)
      return A.Value;
  return QString();
}

bool TSoapNode::IsNil() const {
  const QString V = Attribute(CXmlSchemaInstanceNs, QStringLiteral("nil")).trimmed();
  return V == QLatin1String("true") || V == QLatin1String("1");
}

namespace {

// The namespaces in scope while an envelope is written: the default one and those bound
// to a prefix. Prefixes are never used twice in one envelope, so none is ever shadowed.
struct TYazici {
  QXmlStreamWriter W;
  QHash<QString, int> Onekli;
  int SonrakiOnek = 0;

  explicit TYazici(QByteArray *ABuffer) : W(ABuffer) {}

  QString YeniOnek() {
    // a .. z, then a1, b1 ...
    const int N = SonrakiOnek++;
    QString P(QChar(u'a' + N % 26));
    if (N >= 26)
      P += QString::number(N / 26);
    return P;
  }

  void Yaz(const TSoapNode &N, const QString &AVarsayilan) {
    // An element whose namespace is not in scope declares it as its default one (on
    // itself: a declaration written before its start would land on the open parent).
    QString Varsayilan = AVarsayilan;
    if (N.Namespace != Varsayilan && (N.Namespace.isEmpty() || !Onekli.contains(N.Namespace))) {
      W.writeStartElement(N.Name);
      W.writeDefaultNamespace(N.Namespace);
      Varsayilan = N.Namespace;
    } else {
      W.writeStartElement(N.Namespace, N.Name);
    }
    // The children's (and attributes') namespaces not yet in scope, on this element.
    QStringList Yeni;
    auto Gerekli = [&](const QString &ANs) {
      if (!ANs.isEmpty() && ANs != Varsayilan && !Onekli.contains(ANs) && !Yeni.contains(ANs))
        Yeni << ANs;
    };
    for (const TSoapAttribute &A : N.Attributes)
      Gerekli(A.Namespace);
    for (const TSoapNode &C : N.Children)
      Gerekli(C.Namespace);
    for (const QString &Ns : Yeni) {
      W.writeNamespace(Ns, YeniOnek());
      Onekli.insert(Ns, 1);
    }
    for (const TSoapAttribute &A : N.Attributes) {
      if (A.Namespace.isEmpty())
        W.writeAttribute(A.Name, A.Value);
      else
        W.writeAttribute(A.Namespace, A.Name, A.Value);
    }
    if (N.Children.isEmpty())
      W.writeCharacters(N.Text);
    for (const TSoapNode &C : N.Children)
      Yaz(C, Varsayilan);
    W.writeEndElement();
    for (const QString &Ns : Yeni)
      Onekli.remove(Ns);
  }
};

// The reply as a tree; false with AHata when it is no well-formed XML document or carries
// a document type declaration (a SOAP message has none).
bool AgacOku(const QByteArray &AMetin, TSoapNode &AKok, QString &AHata) {
  QXmlStreamReader R(AMetin);
  QList<TSoapNode *> Yigin;
  bool KokVar = false;
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::DTD:
      AHata = QStringLiteral("the reply carries a document type declaration");
      return false;
    case QXmlStreamReader::StartElement: {
      TSoapNode *N = nullptr;
      if (Yigin.isEmpty()) {
        if (KokVar) {
          AHata = QStringLiteral("more than one root element");
          return false;
        }
        KokVar = true;
        AKok = TSoapNode();
        N = &AKok;
      } else {
        Yigin.last()->Children.append(TSoapNode());
        N = &Yigin.last()->Children.last();
      }
      N->Namespace = R.namespaceUri().toString();
      N->Name = R.name().toString();
      for (const QXmlStreamAttribute &A : R.attributes())
        N->Attributes.append({A.namespaceUri().toString(), A.name().toString(), A.value().toString()});
      Yigin.append(N);
      break;
    }
    case QXmlStreamReader::EndElement:
      Yigin.removeLast();
      break;
    case QXmlStreamReader::Characters:
      if (!Yigin.isEmpty())
        Yigin.last()->Text += R.text();
      break;
    default:
      break;
    }
  }
  if (R.hasError()) {
    AHata = R.errorString();
    return false;
  }
  if (!KokVar) {
    AHata = QStringLiteral("the reply is empty");
    return false;
  }
  return true;
}

// The first element of the envelope's Body; nullptr with AHata when it has none.
const TSoapNode *GovdeElemani(const TSoapNode &AZarf, QString &AHata) {
  if (AZarf.Namespace != CSoapEnvelopeNs || AZarf.Name != QLatin1String("Envelope")) {
    AHata = QStringLiteral("the reply is no SOAP 1.1 envelope (root element {%1}%2)").arg(AZarf.Namespace, AZarf.Name);
    return nullptr;
  }
  for (const TSoapNode &C : AZarf.Children) {
    if (C.Namespace != CSoapEnvelopeNs || C.Name != QLatin1String("Body"))
      continue;
    if (C.Children.isEmpty()) {
      AHata = QStringLiteral("the reply's Body is empty");
      return nullptr;
    }
    return &C.Children.first();
  }
  AHata = QStringLiteral("the reply's envelope has no Body");
  return nullptr;
}

// The text of the first child of one of the names (a SOAP 1.2 fault's Code/Value and
// Reason/Text as the second choice).
QString AltMetin(const TSoapNode &N, const QString &AAd, const QString &AIcAd = QString()) {
  const TSoapNode *C = N.Child(AAd);
  if (C && !AIcAd.isEmpty())
    C = C->Child(AIcAd);
  return C ? C->Text.trimmed() : QString();
}

// The element's text with that of all its descendants.
QString TumMetin(const TSoapNode &N) {
  QString S = N.Text;
  for (const TSoapNode &C : N.Children)
    S += TumMetin(C);
  return S;
}

[[noreturn]] void HataFirlat(const TSoapNode &AFault, long AStatus) {
  QString Kod = AltMetin(AFault, QStringLiteral("faultcode"));
  if (Kod.isEmpty())
    Kod = AltMetin(AFault, QStringLiteral("Code"), QStringLiteral("Value"));
  QString Metin = AltMetin(AFault, QStringLiteral("faultstring"));
  if (Metin.isEmpty())
    Metin = AltMetin(AFault, QStringLiteral("Reason"), QStringLiteral("Text"));
  ESOAPFault E(Kod, Metin, AStatus);
  E.FaultActor = AltMetin(AFault, QStringLiteral("faultactor"));
  const TSoapNode *Detay = AFault.Child(QStringLiteral("detail"));
  if (!Detay)
    Detay = AFault.Child(QStringLiteral("Detail"));
  if (Detay)
    E.FaultDetail = TumMetin(*Detay).trimmed();
  throw E;
}

} // namespace

QByteArray SoapEnvelope(const TSoapNode &ABody) {
  QByteArray Metin;
  TYazici Y(&Metin);
  Y.W.writeStartDocument();
  Y.W.writeNamespace(CSoapEnvelopeNs, QStringLiteral("soap"));
  Y.W.writeStartElement(CSoapEnvelopeNs, QStringLiteral("Envelope"));
  Y.W.writeStartElement(CSoapEnvelopeNs, QStringLiteral("Body"));
  Y.Yaz(ABody, QString());
  Y.W.writeEndElement();
  Y.W.writeEndElement();
  Y.W.writeEndDocument();
  return Metin;
}

TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus) {
  const bool Basarili = AStatus >= 200 && AStatus <= 299;
  TSoapNode Zarf;
  QString Hata;
  const TSoapNode *Ilk = AgacOku(AReply, Zarf, Hata) ? GovdeElemani(Zarf, Hata) : nullptr;
  if (Ilk && Ilk->Namespace == CSoapEnvelopeNs && Ilk->Name == QLatin1String("Fault"))
    HataFirlat(*Ilk, AStatus);
  if (!Basarili)
    throw ESOAPHTTPException(QStringLiteral("HTTP %1").arg(AStatus), AStatus);
  if (!Ilk)
    throw ESOAPDomConvertError(Hata);
  return *Ilk;
}

TSoapNode SoapCall(const QString &AUrl, const QString &AAction, const TSoapNode &ABody, int ATimeoutMs) {
  THttpRequest Q;
  Q.Method = "POST";
  Q.Url = AUrl;
  Q.Body = SoapEnvelope(ABody);
  Q.ContentType = "text/xml; charset=utf-8";
  Q.Headers.append({"SOAPAction", '"' + AAction.toUtf8() + '"'});
  Q.FollowRedirects = false;
  Q.TimeoutMs = std::max(ATimeoutMs, 0);
  if (ATimeoutMs > 0)
    Q.ConnectTimeoutMs = std::min(ATimeoutMs, Q.ConnectTimeoutMs);
  const THttpResult R = HttpSend(Q);
  // An answer whose status is not 2xx came back whole; anything else did not get through.
  if (!R.Ok && R.Error != QStringLiteral("HTTP %1").arg(R.Status))
    throw ESOAPTransportException(R.Error);
  return SoapReadReply(R.Body, R.Status);
}

} // namespace Net

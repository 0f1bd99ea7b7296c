#include "platform/net/SoapClient.h"

#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <vector>

namespace Net {

const QString CSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString CXmlSchemaInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString CSoap12EnvelopeNs = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

TSoapNode::~TSoapNode() {
  // The subtree is taken apart level by level, so that freeing a deep tree never
  // recurses: every node freed here has no children left. A list shared with another
  // tree only loses a reference.
  if (Children.isEmpty() || !Children.isDetached())
    return;
  std::vector<QList<TSoapNode>> Bekleyen;
  Bekleyen.push_back(std::move(Children));
  while (!Bekleyen.empty()) {
    QList<TSoapNode> Liste = std::move(Bekleyen.back());
    Bekleyen.pop_back();
    if (!Liste.isDetached())
      continue;
    for (TSoapNode &C : Liste)
      if (!C.Children.isEmpty())
        Bekleyen.push_back(std::move(C.Children));
  }
}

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

const QString CCevap = QStringLiteral("Sunucunun cevabı");

// The reply as a tree; false with AHata (Turkish) when it is no well-formed XML document,
// carries a document type declaration (a SOAP message has none), nests its elements
// deeper or holds more attributes or elements than any message does; ASinir is then set
// for the bounds, as no status of the answer explains that away. (Its size was bounded by the transport that brought it.)
bool AgacOku(const QByteArray &AMetin, TSoapNode &AKok, QString &AHata, bool *ASinir = nullptr) {
  if (ASinir)
    *ASinir = false;
  if (AHata = PeerXmlShapeRefusal(AMetin, CCevap); !AHata.isEmpty()) {
    if (ASinir)
      *ASinir = true;
    return false;
  }
  QXmlStreamReader R(AMetin);
  QList<TSoapNode *> Yigin;
  bool KokVar = false;
  while (!R.atEnd()) {
    switch (R.readNext()) {
    case QXmlStreamReader::DTD:
      AHata = PeerDocTypeText(CCevap);
      return false;
    case QXmlStreamReader::StartElement: {
      if (Yigin.size() >= CPeerXmlMaxDepth) {
        AHata = PeerTooDeepText(CCevap);
        if (ASinir)
          *ASinir = true;
        return false;
      }
      TSoapNode *N = nullptr;
      if (Yigin.isEmpty()) {
        if (KokVar) {
          AHata = QStringLiteral("Sunucunun cevabı okunamadı: cevapta birden fazla kök öğe var.");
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
    AHata = AMetin.trimmed().isEmpty()
                ? QStringLiteral("Sunucunun cevabı boş.")
                : QStringLiteral("Sunucunun cevabı okunamadı: cevap geçerli bir XML belgesi değil (%1; satır %2, sütun %3).")
                      .arg(R.errorString())
                      .arg(R.lineNumber())
                      .arg(R.columnNumber());
    return false;
  }
  if (!KokVar) {
    AHata = QStringLiteral("Sunucunun cevabı boş.");
    return false;
  }
  return true;
}

// The first element of the envelope's Body; nullptr with AHata when it has none.
const TSoapNode *GovdeElemani(const TSoapNode &AZarf, const QString &AZarfNs, QString &AHata) {
  if (AZarf.Namespace != AZarfNs || AZarf.Name != QLatin1String("Envelope")) {
    AHata = QStringLiteral("Sunucunun cevabı bir SOAP %1 zarfı değil (kök öğe {%2}%3).")
                .arg(AZarfNs == CSoapEnvelopeNs ? QStringLiteral("1.1") : QStringLiteral("1.2"), AZarf.Namespace,
                     AZarf.Name);
    return nullptr;
  }
  for (const TSoapNode &C : AZarf.Children) {
    if (C.Namespace != AZarf.Namespace || C.Name != QLatin1String("Body"))
      continue;
    if (C.Children.isEmpty()) {
      AHata = QStringLiteral("Sunucunun cevabındaki SOAP zarfının gövdesi (Body) boş.");
      return nullptr;
    }
    return &C.Children.first();
  }
  AHata = QStringLiteral("Sunucunun cevabındaki SOAP zarfında gövde (Body) yok.");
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

QByteArray SoapEnvelope(const TSoapNode &ABody) { return SoapEnvelope(ABody, soap11); }

QByteArray SoapEnvelope(const TSoapNode &ABody, TSoapVersion AVersion) {
  const QString &Ns = AVersion == soap12 ? CSoap12EnvelopeNs : CSoapEnvelopeNs;
  QByteArray Metin;
  TYazici Y(&Metin);
  Y.W.writeStartDocument();
  Y.W.writeNamespace(Ns, QStringLiteral("soap"));
  Y.W.writeStartElement(Ns, QStringLiteral("Envelope"));
  Y.W.writeStartElement(Ns, QStringLiteral("Body"));
  Y.Yaz(ABody, QString());
  Y.W.writeEndElement();
  Y.W.writeEndElement();
  Y.W.writeEndDocument();
  return Metin;
}

TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus) { return SoapReadReply(AReply, AStatus, soap11); }

TSoapNode SoapReadReply(const QByteArray &AReply, long AStatus, TSoapVersion AVersion) {
  const bool Basarili = AStatus >= 200 && AStatus <= 299;
  TSoapNode Zarf;
  QString Hata;
  const QString &Ns = AVersion == soap12 ? CSoap12EnvelopeNs : CSoapEnvelopeNs;
  bool Sinir = false;
  const TSoapNode *Ilk = AgacOku(AReply, Zarf, Hata, &Sinir) ? GovdeElemani(Zarf, Ns, Hata) : nullptr;
  if (Sinir)
    throw ESOAPDomConvertError(Hata);
  if (Ilk && Ilk->Namespace == Zarf.Namespace && Ilk->Name == QLatin1String("Fault"))
    HataFirlat(*Ilk, AStatus);
  if (!Basarili)
    throw ESOAPHTTPException(QStringLiteral("Sunucu HTTP %1 hatası ile cevap verdi.").arg(AStatus), AStatus);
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
  Q.MaxBodySize = CPeerAnswerMaxSize;
  Q.TimeoutMs = std::max(ATimeoutMs, 0);
  if (ATimeoutMs > 0)
    Q.ConnectTimeoutMs = std::min(ATimeoutMs, Q.ConnectTimeoutMs);
  const THttpResult R = HttpSend(Q);
  // An answer whose status is not 2xx came back whole; anything else did not get through.
  if (!R.Ok && R.Error != QStringLiteral("HTTP %1").arg(R.Status))
    throw ESOAPTransportException(R.Error);
  return SoapReadReply(R.Body, R.Status);
}

QString SoapAddressFromWSDL(const QByteArray &AWsdl, const QString &AService, const QString &APort) {
  TSoapNode Kok;
  QString Hata;
  static const QString CWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
  static const QString CSoapBindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
  static const QString CSoap12BindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap12/");
  if (!AgacOku(AWsdl, Kok, Hata) || Kok.Namespace != CWsdlNs || Kok.Name != QLatin1String("definitions"))
    return QString();
  for (const TSoapNode &Servis : Kok.Children) {
    if (Servis.Namespace != CWsdlNs || Servis.Name != QLatin1String("service") || Servis.Attribute(QString(), QStringLiteral("name")) != AService)
      continue;
    for (const TSoapNode &Port : Servis.Children) {
      if (Port.Namespace != CWsdlNs || Port.Name != QLatin1String("port") || Port.Attribute(QString(), QStringLiteral("name")) != APort)
        continue;
      for (const TSoapNode &Adres : Port.Children)
        if (Adres.Name == QLatin1String("address") &&
            (Adres.Namespace == CSoapBindingNs || Adres.Namespace == CSoap12BindingNs))
          return Adres.Attribute(QString(), QStringLiteral("location"));
    }
  }
  return QString();
}

QByteArray SoapMaskElements(const QByteArray &AText, const QStringList &ANames) {
  QString Metin = QString::fromUtf8(AText);
  for (const QString &Ad : ANames) {
    // <p:Name attr="..">content</p:Name>; an empty element has nothing to hide.
    const QRegularExpression Ifade(QStringLiteral("(<(?:[\\w.-]+:)?%1(?:\\s[^>]*)?>)(.*?)(</(?:[\\w.-]+:)?%1\\s*>)")
                                       .arg(QRegularExpression::escape(Ad)),
                                   QRegularExpression::DotMatchesEverythingOption);
    Metin.replace(Ifade, QStringLiteral("\\1*****\\3"));
  }
  return Metin.toUtf8();
}

namespace {

// The file written whole, readable by the user only; failures are ignored.
void KayitYaz(const QString &ADosya, const QByteArray &AMetin) {
  if (ADosya.isEmpty())
    return;
  QSaveFile F(ADosya);
  if (!F.open(QIODevice::WriteOnly))
    return;
  F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  F.write(AMetin);
  F.commit();
}

// The request sent and waited for; on the program's main thread on a thread of its own
// while a local event loop without user input runs.
THttpResult Gonder(const THttpRequest &AIstek) {
  QCoreApplication *App = QCoreApplication::instance();
  if (!App || QThread::currentThread() != App->thread())
    return HttpSend(AIstek);
  THttpResult Sonuc;
  QEventLoop Dongu;
  std::unique_ptr<QThread> Is(QThread::create([&Sonuc, &AIstek] { Sonuc = HttpSend(AIstek); }));
  QObject::connect(Is.get(), &QThread::finished, &Dongu, &QEventLoop::quit, Qt::QueuedConnection);
  Is->start();
  Dongu.exec(QEventLoop::ExcludeUserInputEvents);
  Is->wait();
  return Sonuc;
}

} // namespace

TSoapNode THTTPRIO::Call(const QString &AAction, const TSoapNode &ABody) {
  QByteArray Istek = SoapEnvelope(ABody, SoapVersion);
  if (OnBeforeExecute)
    OnBeforeExecute(AAction, Istek);
  FLastRequest = Istek;
  FLastResponse.clear();
  KayitYaz(RequestLogFile, SoapMaskElements(Istek, RequestMasks));

  THttpRequest Q;
  Q.Method = "POST";
  Q.Url = URL;
  Q.Body = Istek;
  if (SoapVersion == soap12) {
    QByteArray Eylem = AAction.toUtf8();
    Eylem.replace('"', "%22");
    Q.ContentType = "application/soap+xml; charset=utf-8; action=\"" + Eylem + '"';
  } else {
    Q.ContentType = "text/xml; charset=utf-8";
    Q.Headers.append({"SOAPAction", '"' + AAction.toUtf8() + '"'});
  }
  Q.FollowRedirects = false;
  Q.ConnectTimeoutMs = std::max(ConnectTimeout, 0);
  Q.MaxBodySize = MaxResponseSize;
  Q.ReadTimeoutMs = std::max(ReceiveTimeout, 0);
  // Without both, the default limit of every request bounds it (a peer that drips its
  // answer held the call without end).
  Q.TimeoutMs = SendTimeout > 0 && ReceiveTimeout > 0 ? SendTimeout + ReceiveTimeout : 0;
  const THttpResult R = Gonder(Q);
  const bool Geldi = R.Ok || R.Error == QStringLiteral("HTTP %1").arg(R.Status);
  if (Geldi) {
    FLastResponse = R.Body;
    KayitYaz(ResponseLogFile, SoapMaskElements(R.Body, ResponseMasks));
    if (OnAfterExecute)
      OnAfterExecute(AAction, R.Body);
  }
  if (!Geldi)
    throw ESOAPTransportException(R.Error);
  return SoapReadReply(R.Body, R.Status, SoapVersion);
}

} // namespace Net

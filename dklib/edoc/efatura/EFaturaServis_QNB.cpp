/*
 * Builds SOAP requests line by line in ReqXML, posts them and hands the reply back as text or
 * decoded bytes. An operation keeps a fixed order: StartXML, its sections and values, EndXML,
 * Execute, then ReturnBytes or ReplyText, which read the document that Execute left in FResXML.
 * Both buffers are members that the next operation overwrites, so one object carries one exchange
 * at a time. UserName, UserPass and, where an operation sends it, VKN_TCKN must be set beforehand,
 * because they are read while the request is built.
 */
#include "dklib/edoc/efatura/EFaturaServis_QNB.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <QXmlStreamReader>

#ifndef MISAFIRA_QNB_SERVER
#error "MISAFIRA_QNB_SERVER (the QNB services' scheme and host) is a setting of the build"
#endif

namespace {
const QString CQnbEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString CQnbSecExt =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString CQnbUtil =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
// Tells the service that the password element holds the password itself and not a digest, which is
// how StartXML writes it.
const QString CQnbPwText =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");

// XML character data.
QString QnbEscape(const QString &AText) {
  QString R;
  R.reserve(AText.size());
  for (const QChar C : AText) {
    if (C == QLatin1Char('&'))
      R += QStringLiteral("&amp;");
    else if (C == QLatin1Char('<'))
      R += QStringLiteral("&lt;");
    else if (C == QLatin1Char('>'))
      R += QStringLiteral("&gt;");
    else
      R += C;
  }
  return R;
}

// A JSON string's content.
QString QnbJson(const QString &AText) {
  QString R;
  for (const QChar C : AText) {
    if (C == QLatin1Char('"') || C == QLatin1Char('\\'))
      R += QLatin1Char('\\') + QString(C);
    else if (C.unicode() < 0x20)
      R += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QLatin1Char('0'));
    else
      R += C;
  }
  return R;
}

// The connector uses two vocabularies for the same choice: this one, with the leading E, fills
// "urun", while QnbBelgeTuru fills "belgeTuru" without it. A value other than uEIrsaliye counts as
// an invoice in both.
QString QnbUrunText(TUrun AUrun) {
  return AUrun == uEIrsaliye ? QStringLiteral("EIRSALIYE") : QStringLiteral("EFATURA");
}
QString QnbBelgeTuru(TUrun AUrun) {
  return AUrun == uEIrsaliye ? QStringLiteral("IRSALIYE") : QStringLiteral("FATURA");
}

// The first child element of the name, prefix included, without regard to case.
QDomElement QnbChild(const QDomNode &AParent, const QString &AName) {
  for (QDomElement E = AParent.firstChildElement(); !E.isNull(); E = E.nextSiblingElement())
    if (E.tagName().compare(AName, Qt::CaseInsensitive) == 0)
      return E;
  return QDomElement();
}

// Walks one level per name and stops at the first missing one. With an empty name list the start
// node itself comes back, as an element.
QDomElement QnbPath(const QDomNode &AStart, const QStringList &ANames) {
  QDomNode N = AStart;
  for (const QString &Name : ANames) {
    N = QnbChild(N, Name);
    if (N.isNull())
      return QDomElement();
  }
  return N.toElement();
}

// The reply as a document; one past the bounds on a peer's answer (a document type
// declaration among them) is refused before it is parsed.
bool QnbParse(const QByteArray &AText, QDomDocument &ADocument, QString &AError) {
  AError = Net::PeerXmlRefusal(AText, QStringLiteral("Sunucunun cevabı"));
  if (!AError.isEmpty())
    return false;
  QXmlStreamReader R(AText);
  // The tokens are thrown away; the loop only drives the reader to the end, so that an error
  // anywhere in the text shows up in hasError.
  while (!R.atEnd())
    R.readNext();
  if (R.hasError()) {
    AError = R.errorString();
    return false;
  }
  if (!ADocument.setContent(AText, &AError))
    return false;
  return true;
}

// Logging must not break the exchange, so a failed open returns quietly and exceptions are
// swallowed. The name depends only on the operation, hence each call replaces the previous log of
// that operation.
void QnbWriteLog(const QString &AName, const QByteArray &AText) {
  try {
    // QSaveFile writes to a temporary file and swaps it in at commit, so a failed write leaves the
    // earlier log whole instead of half a new one.
    QSaveFile F(DkEGenelU::TempFolder() + AName);
    if (!F.open(QIODevice::WriteOnly))
      return;
    // Rights are narrowed to the owner before the first byte is written, because the logs hold
    // invoice data.
    F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    F.write(AText);
    F.commit();
  } catch (...) {
  }
}

// The reply check: a fault or a failed result code raises.
void QnbCheckReply(const QString &AMethod, const QDomDocument &ADocument) {
  const QDomElement Body = QnbChild(ADocument.documentElement(), QStringLiteral("S:Body"));
  if (Body.isNull())
    return;
  const QString Head = QStringLiteral("e-Sistem Hatası \"%1\"\r\n").arg(AMethod);
  const QDomElement Fault = QnbChild(Body, QStringLiteral("ns2:Fault"));
  if (!Fault.isNull())
    throw ESrvdException(Head + QnbChild(Fault, QStringLiteral("faultstring")).text(),
                         QnbChild(Fault, QStringLiteral("faultcode")).text());
  const QDomElement Ret =
      QnbPath(Body, {QStringLiteral("ns2:") + AMethod + QStringLiteral("Response"), QStringLiteral("return")});
  if (Ret.isNull())
    return;
  const QString Code = QnbChild(Ret, QStringLiteral("resultCode")).text();
  // "AE00000" is the success code. Another non-blank code raises with resultText as the message
  // and the code itself in FaultCode, where a SOAP fault puts its faultcode.
  if (!Code.trimmed().isEmpty() && Code != QLatin1String("AE00000"))
    throw ESrvdException(Head + QnbChild(Ret, QStringLiteral("resultText")).text(), Code);
}
} // namespace

// The document exists from the start, so ResXML and ReplyText have something to read before the
// first Execute.
TQNBService::TQNBService(TComponent *AOwner) : TComponent(AOwner), FResXML(std::make_unique<QDomDocument>()) {}

// Defined here and not in the header, because unique_ptr needs the complete QDomDocument type to
// delete it and the header only declares that class.
TQNBService::~TQNBService() = default;

// Login uses this namespace; StartXML picks one of the two below by service kind. All three come
// from build settings.
QString TQNBService::UserNamespace() { return QStringLiteral(MISAFIRA_QNB_USER_NAMESPACE); }
QString TQNBService::ConnectorNamespace() { return QStringLiteral(MISAFIRA_QNB_CONNECTOR_NAMESPACE); }
QString TQNBService::EArsivNamespace() { return QStringLiteral(MISAFIRA_QNB_EARSIV_NAMESPACE); }

// The table is indexed by the enum value, so its order must follow TBelgeTuru: btIRSALIYE_UBL is 6
// and gives the seventh text, "IRSALIYE_UBL". A value past the last one falls back to "FATURA".
QString TQNBService::BelgeTuruText(TBelgeTuru AValue) {
  static const char *const Texts[] = {"FATURA",   "UYGULAMA_YANITI", "FATURA_UBL",   "UYGULAMA_YANITI_UBL",
                                      "IRSALIYE", "IRSALIYE_YANITI", "IRSALIYE_UBL", "IRSALIYE_YANITI_UBL"};
  return QString::fromLatin1(Texts[AValue <= btIRSALIYE_YANITI_UBL ? AValue : 0]);
}

QDomElement TQNBService::FindPath(const QDomNode &AStart, const QStringList &ANames) { return QnbPath(AStart, ANames); }

// The caller's address wins, then the override for the service kind, then the built-in server with
// APath. An address of blanks only counts as not given.
QString TQNBService::Address(int AServiceKind, const QString &APath, const QString &AUrl) const {
  if (!AUrl.trimmed().isEmpty())
    return AUrl;
  const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_QNB, AServiceKind);
  return Override.isEmpty() ? QStringLiteral(MISAFIRA_QNB_SERVER) + APath : Override;
}

// Serialised again from the parsed document without added line breaks or indentation, so it need
// not match the received bytes. After an HTTP error without a readable fault the document is
// empty, and so is this text.
QString TQNBService::ReplyText() const { return FResXML->toString(-1); }

// ABody runs at once, between the opening and closing tags, so the callers' lambdas can capture
// their arguments by reference.
void TQNBService::Build(TSerType ASerType, const QString &AOperation, const std::function<void()> &ABody) {
  StartXML(ASerType);
  AddSection(QStringLiteral("ser:") + AOperation, true);
  ABody();
  AddSection(QStringLiteral("ser:") + AOperation, false);
  EndXML();
}

// Clears the previous request and writes everything up to the open Body tag; EndXML must close
// what is opened here. The credentials are copied into the text now, so changing UserName or
// UserPass later does not affect this request.
void TQNBService::StartXML(TSerType ASerType) {
  const QString Ser = ASerType == sEArsiv ? EArsivNamespace() : ConnectorNamespace();
  ReqXML.clear();
  ReqXML << QStringLiteral("<?xml version=\"1.0\"?>")
         << QStringLiteral("<soapenv:Envelope xmlns:ser=\"%1\" xmlns:soapenv=\"%2\">").arg(Ser, CQnbEnvNs)
         << QStringLiteral("<soapenv:Header>")
         << QStringLiteral("<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"%1\" xmlns:wsu=\"%2\">")
                .arg(CQnbSecExt, CQnbUtil)
         << QStringLiteral("<wsse:UsernameToken wsu:Id=\"UsernameToken-%1\">").arg(QUuid::createUuid().toString())
         << QStringLiteral("<wsse:Username>%1</wsse:Username>").arg(QnbEscape(UserName))
         << QStringLiteral("<wsse:Password Type=\"%1\">%2</wsse:Password>").arg(CQnbPwText, QnbEscape(UserPass))
         << QStringLiteral("</wsse:UsernameToken>") << QStringLiteral("</wsse:Security>")
         << QStringLiteral("</soapenv:Header>") << QStringLiteral("<soapenv:Body>");
}

// The name is written unescaped, so it must be a valid tag name. Each opening call needs its
// closing call with the same name, or the envelope is not well formed.
void TQNBService::AddSection(const QString &ASectionName, bool AStartTagState) {
  ReqXML << (AStartTagState ? QStringLiteral("<%1>") : QStringLiteral("</%1>")).arg(ASectionName);
}

// A blank value drops the whole element instead of sending it empty, which lets callers pass
// optional fields unconditionally. Otherwise the value goes out untrimmed; a "0" is not blank and
// is sent.
void TQNBService::AddValue(const QString &ANodeName, const QString &ANodeValue) {
  if (ANodeValue.trimmed().isEmpty())
    return;
  ReqXML << QStringLiteral("<%1>%2</%1>").arg(ANodeName, QnbEscape(ANodeValue));
}

void TQNBService::EndXML() { ReqXML << QStringLiteral("</soapenv:Body>") << QStringLiteral("</soapenv:Envelope>"); }

// Each line, the last included, ends in CR LF. The XML declaration names no encoding, so the text
// must be UTF-8, which is XML's default.
QByteArray TQNBService::RequestText() const {
  QString T;
  for (const QString &L : ReqXML)
    T += L + QStringLiteral("\r\n");
  return T.toUtf8();
}

// Returns true with the checked reply in FResXML, or false after an HTTP error status whose body
// held no fault. Connection failures, unreadable replies and service faults raise. Replacing the
// document first means no old reply survives a failure; it also ends the life of a reference taken
// earlier from ResXML.
bool TQNBService::Execute(const QString &ASendUrl, const QString &AMethodName) {
  // 1. No document yet.
  FResXML = std::make_unique<QDomDocument>();
  // 2. The request's log, its password masked.
  const QByteArray Text = RequestText();
  QByteArray Logged = Text;
  // The request holds the password in escaped form, so the search must use that form too: "a&b"
  // stands there as "a&amp;b". UserPass therefore has to be the same as when the request was
  // built.
  const QString Pass = QnbEscape(UserPass);
  if (!Pass.isEmpty()) {
    // One pattern covers the security header, the next one the body of the login. Both include the
    // surrounding tags, so a short password such as "1" does not blot out the same character
    // elsewhere in the log.
    Logged.replace(QStringLiteral("\">%1</wsse:Password>").arg(Pass).toUtf8(), "\">*****</wsse:Password>");
    Logged.replace(QStringLiteral("<password>%1</password>").arg(Pass).toUtf8(), "<password>*****</password>");
  }
  QnbWriteLog(QStringLiteral("EFatura_Request_%1.xml").arg(AMethodName), Logged);
  // 3. The POST, with no content type or action of our own.
  Net::THttpRequest Q;
  Q.Method = "POST";
  Q.Url = ASendUrl;
  Q.Body = Text;
  // The request carries the credentials, so it is not sent on to another address named by a
  // redirect.
  Q.FollowRedirects = false;
  Q.ConnectTimeoutMs = 30000;
  // Connecting is limited to 30 seconds, while the wait for the answer follows the integrator's
  // own timeout setting.
  Q.ReadTimeoutMs = DkEGenelU::ServiceTimeout(DkEGenelU::IT_QNB);
  Q.MaxBodySize = Net::CPeerAnswerMaxSize;
  const Net::THttpResult R = Net::HttpSend(Q);
  // A failure with status 300 or above means the server did answer, so its body is worth reading.
  // A failure with a lower status is treated as no connection and raises.
  const bool HttpError = !R.Ok && R.Status >= 300;
  if (!R.Ok && !HttpError)
    throw Exception(R.Error.isEmpty() ? QStringLiteral("Sunucuya bağlanılamadı.") : R.Error);
  // 6. The response's log (empty after an HTTP error status).
  QnbWriteLog(QStringLiteral("EFatura_Response_%1.xml").arg(AMethodName), HttpError ? QByteArray() : R.Body);
  QDomDocument D;
  QString Error;
  // SOAP 1.1 sends its faults with HTTP status 500, so the body may explain the failure, and
  // QnbCheckReply then raises with the service's own text. A body that is not readable XML, such
  // as a proxy's HTML page, just ends in false.
  if (HttpError) {
    // 5. The error body is checked; the answer stays false.
    if (QnbParse(R.Body, D, Error))
      QnbCheckReply(AMethodName, D);
    return false;
  }
  // 4. The reply as the document, checked.
  if (!QnbParse(R.Body, D, Error))
    throw Exception(QStringLiteral("\"%1\" cevabı okunamadı: %2").arg(AMethodName, Error));
  *FResXML = D;
  // The document is stored before the check, so a caller that catches the exception can still read
  // the whole reply through ResXML.
  QnbCheckReply(AMethodName, *FResXML);
  return true;
}

// Reads the reply of the last Execute and decodes the Base64 text at APath, counted from the body.
// A missing body raises, which also covers an Execute that returned false; a missing or blank
// element gives an empty array, meaning no content. For example "PGEvPg==" becomes "<a/>".
QByteArray TQNBService::ReturnBytes(const QString &AOperation, const QStringList &APath) const {
  const QDomElement Body = QnbChild(FResXML->documentElement(), QStringLiteral("S:Body"));
  if (Body.isNull())
    throw Exception(QStringLiteral("\"%1\" cevabı alınamadı.").arg(AOperation));
  const QDomElement E = QnbPath(Body, APath);
  const QString T = E.isNull() ? QString() : E.text();
  return T.trimmed().isEmpty() ? QByteArray() : QByteArray::fromBase64(T.trimmed().toLatin1());
}

// Writes its envelope by hand instead of through StartXML, because the credentials belong in the
// body here, the security header is absent and the namespace is the user service's.
bool TQNBService::Login(const QString &AUrl) {
  const QString User = QnbEscape(UserName);
  ReqXML.clear();
  ReqXML << QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:ser=\"%2\">").arg(CQnbEnvNs, UserNamespace())
         << QStringLiteral("<soapenv:Header/>") << QStringLiteral("<soapenv:Body>") << QStringLiteral("<ser:wsLogin>")
         << QStringLiteral("<userId>%1</userId>").arg(User)
         << QStringLiteral("<password>%1</password>").arg(QnbEscape(UserPass)) << QStringLiteral("<lang>tr</lang>")
         << QStringLiteral("</ser:wsLogin>") << QStringLiteral("</soapenv:Body>")
         << QStringLiteral("</soapenv:Envelope>");
  Execute(Address(DkEGenelU::skEAuth, QStringLiteral("/connector/ws/userService?wsdl"), AUrl),
          QStringLiteral("wsLogin"));
  LoginState = true;
  return true;
}

// These two macros choose the service kind and built-in path for Address; they call a member, so
// they work only inside the class's methods.
#define QNB_CONNECTOR(AUrl) Address(DkEGenelU::skEFatura, QStringLiteral("/connector/ws/connectorService?wsdl"), AUrl)
#define QNB_EARSIV(AUrl) Address(DkEGenelU::skEArsiv, QStringLiteral("/earsiv/ws/EarsivWebService?wsdl"), AUrl)

QByteArray TQNBService::kayitliKullaniciListeleExtendedTime(const QString &AUrl, TUrun AUrun, TDateTime ADate) {
  const QString Op = QStringLiteral("kayitliKullaniciListeleExtendedTime");
  StartXML(sEFatura);
  AddSection(QStringLiteral("ser:") + Op, true);
  // Only the day is sent; the time part of ADate is dropped.
  AddValue(QStringLiteral("kayitZamani"), DateTimeToQDateTime(ADate).toString(QStringLiteral("yyyyMMdd")));
  AddValue(QStringLiteral("urun"), QnbUrunText(AUrun));
  AddValue(QStringLiteral("gecmisEklensin"), QStringLiteral("0"));
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_CONNECTOR(AUrl), Op);
  // The response element is named after the operation, so Op serves for the request tag, the log
  // names and this path alike.
  return ReturnBytes(Op, {QStringLiteral("ns2:") + Op + QStringLiteral("Response"), QStringLiteral("return")});
}

// Outgoing documents are asked for with the fields directly under the operation; the "Ext"
// operations wrap theirs in "parametreler".
QByteArray TQNBService::gidenBelgeleriIndirEttn(const QString &AUrl, const QString &AETTN, const QString &ABelgeFormati,
                                                TUrun AUrun) {
  const QString Op = QStringLiteral("gidenBelgeleriIndirEttn");
  StartXML(sEFatura);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddValue(QStringLiteral("belgeFormati"), ABelgeFormati);
  AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
  AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
  AddValue(QStringLiteral("belgeEttnListesi"), AETTN);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_CONNECTOR(AUrl), Op);
  return ReturnBytes(Op, {QStringLiteral("ns2:") + Op + QStringLiteral("Response"), QStringLiteral("return")});
}

QByteArray TQNBService::gelenBelgeleriIndirExt(const QString &AUrl, const QString &AETTN, const QString &ABelgeFormati,
                                               TUrun AUrun) {
  const QString Op = QStringLiteral("gelenBelgeleriIndirExt");
  StartXML(sEFatura);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddSection(QStringLiteral("parametreler"), true);
  AddValue(QStringLiteral("belgeFormati"), ABelgeFormati);
  AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
  AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
  AddValue(QStringLiteral("ettn"), AETTN);
  AddSection(QStringLiteral("parametreler"), false);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_CONNECTOR(AUrl), Op);
  return ReturnBytes(Op, {QStringLiteral("ns2:") + Op + QStringLiteral("Response"), QStringLiteral("return")});
}

// Takes no ETTN: the fixed onayDurum filter selects the documents instead, and they come back
// together as one decoded block.
QByteArray TQNBService::gelenBelgeXmlleriniAlExt(const QString &AUrl, TUrun AUrun) {
  const QString Op = QStringLiteral("gelenBelgeXmlleriniAlExt");
  StartXML(sEFatura);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddSection(QStringLiteral("parametreler"), true);
  AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
  AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
  AddValue(QStringLiteral("onayDurum"), QStringLiteral("ONAYBEKLEYEN"));
  AddSection(QStringLiteral("parametreler"), false);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_CONNECTOR(AUrl), Op);
  return ReturnBytes(Op, {QStringLiteral("ns2:") + Op + QStringLiteral("Response"), QStringLiteral("return")});
}

QString TQNBService::gelenBelgeleriListeleExt(const QString &AUrl, TUrun AUrun) {
  const QString Op = QStringLiteral("gelenBelgeleriListeleExt");
  StartXML(sEFatura);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddSection(QStringLiteral("parametreler"), true);
  AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
  AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
  // Only a start is given, 30 days before today by the local clock; the request sets no end.
  AddValue(QStringLiteral("faturaTarihiBaslangic"),
           QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyyMMdd")));
  AddSection(QStringLiteral("parametreler"), false);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_CONNECTOR(AUrl), Op);
  return ReplyText();
}

QString TQNBService::gelenBelgeDurumSorgula(const QString &AUrl, const QString &AETTN, TUrun AUrun) {
  Build(sEFatura, QStringLiteral("gelenBelgeDurumSorgula"), [&] {
    AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
    AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
    AddValue(QStringLiteral("ettn"), AETTN);
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("gelenBelgeDurumSorgula"));
  return ReplyText();
}

// Sends the same three fields as gelenBelgeDurumSorgula; the operation name alone turns the query
// into an acknowledgement of receipt.
QString TQNBService::belgelerAlindi(const QString &AUrl, const QString &AETTN, TUrun AUrun) {
  Build(sEFatura, QStringLiteral("belgelerAlindi"), [&] {
    AddValue(QStringLiteral("belgeTuru"), QnbBelgeTuru(AUrun));
    AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
    AddValue(QStringLiteral("ettn"), AETTN);
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("belgelerAlindi"));
  return ReplyText();
}

// Looks the document up by belgeOid, while the Ettn variant below uses its ETTN. Neither sends a
// document type.
QString TQNBService::gidenBelgeDurumSorgula(const QString &AUrl, const QString &ABelgeOId) {
  Build(sEFatura, QStringLiteral("gidenBelgeDurumSorgula"), [&] {
    AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
    AddValue(QStringLiteral("belgeOid"), ABelgeOId);
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("gidenBelgeDurumSorgula"));
  return ReplyText();
}

QString TQNBService::gidenBelgeDurumSorgulaEttn(const QString &AUrl, const QString &AETTN) {
  Build(sEFatura, QStringLiteral("gidenBelgeDurumSorgulaEttn"), [&] {
    AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
    AddValue(QStringLiteral("ettn"), AETTN);
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("gidenBelgeDurumSorgulaEttn"));
  return ReplyText();
}

// The number sent is the one being asked about, not the VKN_TCKN member that the other queries
// use.
QString TQNBService::efaturaKullaniciBilgisi(const QString &AUrl, const QString &AVKN_TCKN) {
  Build(sEFatura, QStringLiteral("efaturaKullaniciBilgisi"),
        [&] { AddValue(QStringLiteral("vergiTcKimlikNo"), AVKN_TCKN); });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("efaturaKullaniciBilgisi"));
  return ReplyText();
}

// The sender's number comes from ABelge here, whereas belgeGonderExt takes VKN_TCKN and ignores
// ABelge.vergiTcKimlikNo. The stylesheet and label fields of ABelge are not sent. veri and
// belgeHash go out as given, so the caller must have encoded and hashed the document already.
QString TQNBService::belgeGonder(const QString &AUrl, const TBelge &ABelge) {
  Build(sEFatura, QStringLiteral("belgeGonder"), [&] {
    AddValue(QStringLiteral("vergiTcKimlikNo"), ABelge.vergiTcKimlikNo);
    AddValue(QStringLiteral("belgeTuru"), BelgeTuruText(ABelge.belgeTuru));
    AddValue(QStringLiteral("belgeNo"), ABelge.belgeNo);
    AddValue(QStringLiteral("veri"), ABelge.veri);
    AddValue(QStringLiteral("belgeHash"), ABelge.belgeHash);
    AddValue(QStringLiteral("mimeType"), QStringLiteral("application/xml"));
    AddValue(QStringLiteral("belgeVersiyon"), QStringLiteral("1"));
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("belgeGonder"));
  return ReplyText();
}

QString TQNBService::belgeGonderExt(const QString &AUrl, const TBelge &ABelge) {
  Build(sEFatura, QStringLiteral("belgeGonderExt"), [&] {
    AddSection(QStringLiteral("parametreler"), true);
    AddValue(QStringLiteral("vergiTcKimlikNo"), VKN_TCKN);
    AddValue(QStringLiteral("belgeTuru"), BelgeTuruText(ABelge.belgeTuru));
    AddValue(QStringLiteral("belgeNo"), ABelge.belgeNo);
    AddValue(QStringLiteral("veri"), ABelge.veri);
    AddValue(QStringLiteral("belgeHash"), ABelge.belgeHash);
    AddValue(QStringLiteral("mimeType"), QStringLiteral("application/xml"));
    AddValue(QStringLiteral("belgeVersiyon"), QStringLiteral("1"));
    // These four are optional: AddValue leaves out the ones the caller did not fill.
    AddValue(QStringLiteral("xsltVeri"), ABelge.xsltVeri);
    AddValue(QStringLiteral("xsltAdi"), ABelge.xsltAdi);
    AddValue(QStringLiteral("gonderenEtiket"), ABelge.gonderenEtiket);
    AddValue(QStringLiteral("alanEtiket"), ABelge.alanEtiket);
    AddSection(QStringLiteral("parametreler"), false);
  });
  Execute(QNB_CONNECTOR(AUrl), QStringLiteral("belgeGonderExt"));
  return ReplyText();
}

QString TQNBService::earsiv_faturaOlustur(const QString &AUrl, const QString &AVeri, const QString &AUID,
                                          const QString &AFaturaNo, const QString &ASablonAdi, bool AXmlEklendi) {
  const QString Op = QStringLiteral("faturaOlustur");
  // All six values are filled in one arg call, so a percent sign in an invoice number or template
  // name is not taken for a placeholder. Each goes through QnbJson first, apart from the fixed "0"
  // or "1".
  const QString Json =
      QStringLiteral("{\"vkn\":\"%1\", \"donenBelgeFormati\":\"0\", \"islemId\":\"%2\", \"yerelFaturaNo\":\"%3\", "
                     "\"sablonAdi\":\"%4\", \"numaraVerilsinMi\":\"1\",\"goruntuOlusturulsunMu\":\"%5\", "
                     "\"sube\":\"DFLT\", \"kasa\":\"DFLT\", \"gzip\":\"0\", \"erpKodu\":\"%6\"}")
          .arg(QnbJson(VKN_TCKN), QnbJson(AUID), QnbJson(AFaturaNo), QnbJson(ASablonAdi),
               AXmlEklendi ? QStringLiteral("1") : QStringLiteral("0"), QnbJson(QStringLiteral(MISAFIRA_QNB_ERP_CODE)));
  StartXML(sEArsiv);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddValue(QStringLiteral("input"), Json);
  AddSection(QStringLiteral("fatura"), true);
  AddValue(QStringLiteral("belgeFormati"), QStringLiteral("UBL"));
  // The invoice travels beside the JSON in its own element and unchanged, so AVeri must already be
  // in the encoded form the service expects.
  AddValue(QStringLiteral("belgeIcerigi"), AVeri);
  AddSection(QStringLiteral("fatura"), false);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_EARSIV(AUrl), Op);
  return ReplyText();
}

QByteArray TQNBService::earsiv_faturaSorgula(const QString &AUrl, const QString &UUID, int AFormat) {
  const QString Op = QStringLiteral("faturaSorgula");
  const QString Json = QStringLiteral("{ \"vkn\":\"%1\", \"donenBelgeFormati\":\"%2\", \"faturaUuid\":\"%3\"}")
                           .arg(QnbJson(VKN_TCKN))
                           .arg(AFormat)
                           .arg(QnbJson(UUID));
  StartXML(sEArsiv);
  AddSection(QStringLiteral("ser:") + Op, true);
  AddValue(QStringLiteral("input"), Json);
  AddSection(QStringLiteral("ser:") + Op, false);
  EndXML();
  Execute(QNB_EARSIV(AUrl), Op);
  // The content lies one level deeper than in the connector's replies, under "output", so the path
  // is spelled out here.
  return ReturnBytes(
      Op, {QStringLiteral("ns2:faturaSorgulaResponse"), QStringLiteral("output"), QStringLiteral("belgeIcerigi")});
}

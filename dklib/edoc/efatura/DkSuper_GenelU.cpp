#include "dklib/edoc/efatura/DkSuper_GenelU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>
#include <QXmlStreamReader>

#ifndef MISAFIRA_SUPER_SERVER
#error "MISAFIRA_SUPER_SERVER (the Süper services' scheme and host) is a setting of the build"
#endif

namespace DkSuper_GenelU {

namespace {
// The lines of the text joined again with CR LF, a CR LF after the last one too.
QString SuperJoinLines(const QString &AText) {
  QString T = AText;
  T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList Lines = T.split(QLatin1Char('\n'));
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  QString R;
  for (const QString &L : Lines)
    R += L + QStringLiteral("\r\n");
  return R;
}
} // namespace

QString DefaultHost() { return QStringLiteral(MISAFIRA_SUPER_SERVER); }

void RewriteRequest(QByteArray &ARequest) {
  // 1. The text as lines (a byte-order mark skipped).
  QByteArray B = ARequest;
  if (B.startsWith("\xEF\xBB\xBF"))
    B.remove(0, 3);
  QString T = SuperJoinLines(QString::fromUtf8(B));
  // 2. The token's prefix, then the prefix xsd of element tags.
  T.replace(QStringLiteral("SOAP-ENV:AuthToken"), QStringLiteral("AuthToken"));
  T.replace(QStringLiteral("<xsd:"), QStringLiteral("<"));
  T.replace(QStringLiteral("</xsd:"), QStringLiteral("</"));
  T = SuperJoinLines(T);
  // 3. The first default namespace given as a URN, up to the ">" after its closing quote.
  const QString Attr = QStringLiteral("xmlns=\"urn:");
  const qsizetype P = T.indexOf(Attr);
  if (P >= 0) {
    const qsizetype E = T.indexOf(QStringLiteral("\">"), P + Attr.size());
    if (E >= 0)
      T = SuperJoinLines(T.left(P) + QStringLiteral("\r\n") + T.mid(E + 1));
  }
  // 4. Back as UTF-8 without a byte-order mark.
  ARequest = T.toUtf8();
}

TSuperFault FaultOf(const QByteArray &AAnswer) {
  TSuperFault F;
  // An answer past the bounds of a peer's text is not read here either.
  if (!Net::PeerXmlShapeRefusal(AAnswer, QString()).isEmpty())
    return F;
  QXmlStreamReader R(AAnswer);
  while (!R.atEnd()) {
    R.readNext();
    if (R.isDTD())
      return TSuperFault();
    if (!R.isStartElement())
      continue;
    const QStringView Name = R.name();
    if (Name == QLatin1String("ServiceFaultType"))
      F.Present = true;
    else if (!F.Present)
      continue;
    else if (Name == QLatin1String("code"))
      F.code = R.readElementText();
    else if (Name == QLatin1String("msg"))
      F.msg = R.readElementText();
    else if (Name == QLatin1String("traceId"))
      F.traceId = R.readElementText();
    else if (Name == QLatin1String("errorCode"))
      F.errorCode = R.readElementText().trimmed().toInt();
  }
  return F;
}

bool CheckFault(const TSuperFault &AFault, const std::function<void()> &ADisConnect,
                const std::function<bool(bool)> &AConnect, int &ARepeats) {
  // 1. No fault.
  if (!AFault.Present)
    return false;
  // 2. An expired login: log in again and repeat, a bounded number of times.
  if (AFault.errorCode == 10004 || AFault.errorCode == 10002 ||
      AFault.msg.contains(QStringLiteral("Aktif session bulunamadı"))) {
    if (ARepeats >= CRepeatLimit)
      throw Exception(AFault.msg.trimmed().isEmpty() ? QStringLiteral("%1").arg(AFault.errorCode) : AFault.msg);
    ++ARepeats;
    if (ADisConnect)
      ADisConnect();
    if (AConnect)
      AConnect(true);
    return true;
  }
  // 3. Another fault with a message.
  if (!AFault.msg.trimmed().isEmpty())
    throw Exception(AFault.msg);
  return false;
}

QString ServiceAddress(int AServiceKind, const QString &APath, const QString &AService) {
  const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_SUPER, AServiceKind);
  const QString Wsdl = Override.isEmpty() ? DefaultHost() + APath + QStringLiteral("?singleWsdl") : Override;
  const Net::THttpResult W = Net::HttpGet(Wsdl, 60000, Net::CPeerAnswerMaxSize);
  if (!W.Ok)
    throw ESOAPTransportException(W.Error.isEmpty() ? QStringLiteral("HTTP %1").arg(W.Status) : W.Error);
  const QString Address = Net::SoapAddressFromWSDL(W.Body, AService, QStringLiteral("HttpSoap12"));
  if (Address.isEmpty())
    throw ESOAPDomConvertError(QStringLiteral("%1 servis tanımı okunamadı.").arg(AService));
  return Address;
}

void PrepareTransport(Net::THTTPRIO &ATransport, const QString &ARequestLog, const QString &AResponseLog) {
  ATransport.SoapVersion = Net::soap12;
  ATransport.OnBeforeExecute = [](const QString &, QByteArray &ARequest) { RewriteRequest(ARequest); };
  ATransport.RequestMasks = {QStringLiteral("Password"), QStringLiteral("AuthToken")};
  ATransport.ResponseMasks = {QStringLiteral("accessToken")};
  DkIZIBIZ_GenelU::SetLogFiles(ATransport, ARequestLog, AResponseLog);
}

} // namespace DkSuper_GenelU

/*
 * Builds request headers, reads error records and finds service addresses for the clients of the
 * İzibiz SOAP services. An answer goes through ErrorOf, or the bytes of a fault through
 * FaultErrorOf, and the resulting record goes to CheckFault, which chooses between going on,
 * repeating after a new login and raising. Nothing is remembered here between calls: the ticket
 * and the repeat counter belong to the caller.
 */
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QXmlStreamReader>

#ifndef MISAFIRA_IZIBIZ_SERVER
#error "MISAFIRA_IZIBIZ_SERVER (the İzibiz services' scheme and host) is a setting of the build"
#endif

using Net::TSoapNode;

namespace DkIZIBIZ_GenelU {

QString DefaultHost() { return QStringLiteral(MISAFIRA_IZIBIZ_SERVER); }

TSoapNode NewHeader(const QString &ATicket, const TDkEFatura *AFacade, bool ACompressed) {
  TSoapNode H(QString(), QStringLiteral("REQUEST_HEADER"));
  // A failure while filling the header does not stop the request: the header goes out with the
  // elements added up to that point.
  try {
    H.Add(QString(), QStringLiteral("SESSION_ID"), ATicket.trimmed().isEmpty() ? QStringLiteral("0") : ATicket);
    H.Add(QString(), QStringLiteral("CLIENT_TXN_ID"), GUIDToString(QUuid::createUuid()));
    H.Add(QString(), QStringLiteral("ACTION_DATE"),
          DateTimeToQDateTime(Now()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    H.Add(QString(), QStringLiteral("REASON"), QStringLiteral("GENEL"));
    const TDkOtherInformations Info = AFacade ? AFacade->OtherInformations : TDkOtherInformations();
    H.Add(QString(), QStringLiteral("APPLICATION_NAME"), Info.ApplicationName_Version);
    H.Add(QString(), QStringLiteral("HOSTNAME"), Info.ServerName_IPAdress);
    H.Add(QString(), QStringLiteral("CHANNEL_NAME"), Info.CompanyName);
    H.Add(QString(), QStringLiteral("COMPRESSED"), ACompressed ? QStringLiteral("Y") : QStringLiteral("N"));
  } catch (...) {
  }
  return H;
}

TIzibizError ErrorOf(const TSoapNode &AAnswer) {
  TIzibizError E;
  const TSoapNode *T = AAnswer.Child(QStringLiteral("ERROR_TYPE"));
  if (!T)
    return E;
  // Set before the fields are read, so an ERROR_TYPE without children still counts as an error
  // record. A missing or non-numeric code stays 0.
  E.Present = true;
  if (const TSoapNode *C = T->Child(QStringLiteral("ERROR_CODE")))
    E.ERROR_CODE = C->Text.trimmed().toInt();
  if (const TSoapNode *C = T->Child(QStringLiteral("ERROR_SHORT_DES")))
    E.ERROR_SHORT_DES = C->Text;
  if (const TSoapNode *C = T->Child(QStringLiteral("ERROR_LONG_DES")))
    E.ERROR_LONG_DES = C->Text;
  return E;
}

TIzibizError FaultErrorOf(const QByteArray &AAnswer) {
  TIzibizError E;
  // An answer past the bounds of a peer's text is not read here either.
  if (!Net::PeerXmlShapeRefusal(AAnswer, QString()).isEmpty())
    return E;
  QXmlStreamReader R(AAnswer);
  while (!R.atEnd()) {
    R.readNext();
    // A document type declaration makes the whole answer unusable, so an empty record is returned
    // whatever was read before it.
    if (R.isDTD())
      return TIzibizError();
    if (!R.isStartElement())
      continue;
    const QStringView Name = R.name();
    // The error fields count only after a fault element has been seen, so an ERROR_CODE standing
    // ahead of it is skipped. Malformed XML ends the loop, and the fields read so far are
    // returned.
    if (Name == QLatin1String("RequestFault") || Name == QLatin1String("RequestFaultResponse"))
      E.Present = true;
    else if (E.Present && Name == QLatin1String("ERROR_CODE"))
      E.ERROR_CODE = R.readElementText().trimmed().toInt();
    else if (E.Present && Name == QLatin1String("ERROR_SHORT_DES"))
      E.ERROR_SHORT_DES = R.readElementText();
    else if (E.Present && Name == QLatin1String("ERROR_LONG_DES"))
      E.ERROR_LONG_DES = R.readElementText();
  }
  return E;
}

// The caller keeps ARepeats across the repeats of one operation and starts it at 0. With a limit
// of 3, the first three expired logins return true and leave 1, 2 and 3; the fourth raises. The
// result of AConnect is not read, so only an exception from it stops the repeat.
bool CheckFault(const TIzibizError &ASource, const std::function<void()> &ADisConnect,
                const std::function<bool(bool)> &AConnect, int &ARepeats) {
  // 1. No error record.
  if (!ASource.Present)
    return false;
  // 2. An expired login: log in again and repeat, a bounded number of times.
  if (ASource.ERROR_CODE == 10004 || ASource.ERROR_CODE == 10002 ||
      ASource.ERROR_SHORT_DES.contains(QStringLiteral("Aktif session bulunamadı"))) {
    if (ARepeats >= CRepeatLimit)
      throw Exception(ASource.ERROR_SHORT_DES.trimmed().isEmpty() ? ASource.ERROR_LONG_DES : ASource.ERROR_SHORT_DES);
    ++ARepeats;
    if (ADisConnect)
      ADisConnect();
    if (AConnect)
      AConnect(true);
    return true;
  }
  // 3. Another error with a text.
  if (!ASource.ERROR_SHORT_DES.trimmed().isEmpty())
    throw Exception(ASource.ERROR_SHORT_DES);
  return false;
}

QString ServiceAddress(int AServiceKind, const QString &APath, const QString &AService, const QString &APort) {
  const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_IZIBIZ, AServiceKind);
  // An override replaces the whole address of the description, so APath then plays no part.
  const QString Wsdl = Override.isEmpty() ? DefaultHost() + APath : Override;
  const Net::THttpResult W = Net::HttpGet(Wsdl, 60000, Net::CPeerAnswerMaxSize);
  if (!W.Ok)
    throw ESOAPTransportException(W.Error.isEmpty() ? QStringLiteral("HTTP %1").arg(W.Status) : W.Error);
  const QString Address = Net::SoapAddressFromWSDL(W.Body, AService, APort);
  if (Address.isEmpty())
    throw ESOAPDomConvertError(QStringLiteral("%1 servis tanımı okunamadı.").arg(AService));
  return Address;
}

void SetLogFiles(Net::THTTPRIO &ATransport, const QString &ARequest, const QString &AResponse) {
  try {
    const QString Folder = DkEGenelU::TempFolder();
    ATransport.RequestLogFile = Folder + ARequest;
    ATransport.ResponseLogFile = Folder + AResponse;
  } catch (...) {
    // Both names are cleared together, so names left from an earlier call are not used either.
    ATransport.RequestLogFile.clear();
    ATransport.ResponseLogFile.clear();
  }
}

} // namespace DkIZIBIZ_GenelU

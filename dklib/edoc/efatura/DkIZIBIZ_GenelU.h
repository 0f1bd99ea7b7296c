#pragma once
// What the three İzibiz clients share: the request header, the error record of an answer
// or a fault, the decision to log in again and repeat, and the binding of a service
// through its WSDL.
#include <QByteArray>
#include <QString>

#include <functional>

class TDkEFatura;

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

namespace DkIZIBIZ_GenelU {

// An answer's ERROR_TYPE (or a fault's error record).
struct TIzibizError {
  bool Present = false;
  int ERROR_CODE = 0;
  QString ERROR_SHORT_DES;
  QString ERROR_LONG_DES;
};

// Repeats of one operation after a re-login before the service's text is raised.
constexpr int CRepeatLimit = 3;

// A new REQUEST_HEADER: the session (or "0"), a new braced GUID, the facade's company
// information, now, "GENEL" and the compression flag.
Net::TSoapNode NewHeader(const QString &ATicket, const TDkEFatura *AFacade, bool ACompressed = false);
// The ERROR_TYPE of an answer element (Present false when it has none).
TIzibizError ErrorOf(const Net::TSoapNode &AAnswer);
// The error record of a fault answer (a RequestFault or RequestFaultResponse element).
TIzibizError FaultErrorOf(const QByteArray &AAnswer);
// True when the operation is to be repeated: an expired login (10002, 10004 or "Aktif
// session bulunamadı") logs out and in again (a failed login raises); after
// CRepeatLimit repeats (ARepeats counts them) the service's text is raised instead.
// Another error with a short text raises that text; without a text the operation goes on.
bool CheckFault(const TIzibizError &ASource, const std::function<void()> &ADisConnect,
                const std::function<bool(bool)> &AConnect, int &ARepeats);
// The port's address in the service's WSDL (the override file of the service kind, else
// the built-in host with APath); raises when the description cannot be read.
QString ServiceAddress(int AServiceKind, const QString &APath, const QString &AService, const QString &APort);
// The built-in scheme and host of the services (a setting of the build).
QString DefaultHost();
// Points the transport's log files at the temporary folder (no logs when it has none).
void SetLogFiles(Net::THTTPRIO &ATransport, const QString &ARequest, const QString &AResponse);

} // namespace DkIZIBIZ_GenelU

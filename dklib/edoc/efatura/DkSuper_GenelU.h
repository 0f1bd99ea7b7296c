#pragma once
// What the Süper clients share: the rewrite of every outgoing request, the service fault
// of the integrator and the decision to log in again and repeat a call, the binding of a
// service through its WSDL (port "HttpSoap12") and the log files.
#include <QByteArray>
#include <QString>

#include <functional>

namespace Net {
class THTTPRIO;
}

namespace DkSuper_GenelU {

// The ServiceFaultType of a fault answer.
struct TSuperFault {
  bool Present = false;
  QString code;
  QString msg;
  QString traceId;
  int errorCode = 0;
};

// Repeats of one operation after fresh logins before the service's message is raised.
constexpr int CRepeatLimit = 3;

// The request as UTF-8 without a byte-order mark and with CR LF line breaks:
// "SOAP-ENV:AuthToken" read as "AuthToken", the prefix xsd dropped from element tags, and
// the first default namespace given as a URN removed.
void RewriteRequest(QByteArray &ARequest);
// The ServiceFaultType of a fault answer (Present false when it holds none).
TSuperFault FaultOf(const QByteArray &AAnswer);
// True when the operation is to be repeated: an expired login (errorCode 10004 or 10002,
// or a message holding "Aktif session bulunamadı") disconnects and connects again with
// the error shown; after CRepeatLimit repeats (ARepeats counts them) the message is
// raised instead. Another fault with a message raises the message; without a message the
// operation answers what it has.
bool CheckFault(const TSuperFault &AFault, const std::function<void()> &ADisConnect,
                const std::function<bool(bool)> &AConnect, int &ARepeats);
// The address of the service's port "HttpSoap12" in its WSDL: the override file of the
// service kind, else the built-in host with APath and the query "singleWsdl".
QString ServiceAddress(int AServiceKind, const QString &APath, const QString &AService);
// The built-in scheme and host of the services (a setting of the build).
QString DefaultHost();
// A transport for SOAP 1.2 with the rewrite on every request, the log files in the
// temporary folder and the password and the token masked in them.
void PrepareTransport(Net::THTTPRIO &ATransport, const QString &ARequestLog, const QString &AResponseLog);

} // namespace DkSuper_GenelU

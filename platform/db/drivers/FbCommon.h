#pragma once
// Pieces the Firebird driver and the database tools share. Includes the client's
// object API: include it only in sources of this folder.
#include <firebird/Interface.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace DbDriver {

// The client library's master interface. The first call prepares the embedded engine:
// a configuration and a lock folder of the user's own, file names in UTF-8 whatever
// the process locale (see FbCommon.cpp).
Firebird::IMaster *Master();

// A status object whose wrapper raises Firebird::FbException on errors.
class FbStatus {
public:
  FbStatus() : FStatus(Master()->getStatus()), FWrapper(FStatus) {}
  ~FbStatus() { FStatus->dispose(); }
  FbStatus(const FbStatus &) = delete;
  FbStatus &operator=(const FbStatus &) = delete;
  Firebird::ThrowStatusWrapper *W() { return &FWrapper; }

private:
  Firebird::IStatus *FStatus;
  Firebird::ThrowStatusWrapper FWrapper;
};

// A status object for clean-up calls whose failure is only looked at, never raised.
class FbQuietStatus {
public:
  FbQuietStatus() : FStatus(Master()->getStatus()), FWrapper(FStatus) {}
  ~FbQuietStatus() { FStatus->dispose(); }
  FbQuietStatus(const FbQuietStatus &) = delete;
  FbQuietStatus &operator=(const FbQuietStatus &) = delete;
  Firebird::CheckStatusWrapper *W() { return &FWrapper; }
  bool Failed() const { return FWrapper.getState() & Firebird::IStatus::STATE_ERRORS; }
  void Reset() { FWrapper.init(); }

private:
  Firebird::IStatus *FStatus;
  Firebird::CheckStatusWrapper FWrapper;
};

// Puts the items every attachment gives into a DPB: user, password and role (when
// given), the connection character set, file names in UTF-8 and the engine
// configuration lines AConfig (isc_dpb_config). Without a server the embedded engine
// is asked for ("Providers=Engine12"), unless AConfig names the providers itself.
void FbPutConnectDpb(Firebird::ThrowStatusWrapper *ASt, Firebird::IXpbBuilder *ADpb,
                     const QString &AServer, const QString &AUser, const QString &APassword,
                     const QString &ARole, const QString &ACharset, QStringList AConfig);

// Attaches to the database APath ("path", "host:path" or "host/port:path"), or creates
// it when ACreate; AFillDpb puts the parameters into the DPB. The DPB and the provider
// are freed in every case; engine errors leave as Firebird::FbException.
Firebird::IAttachment *FbAttach(Firebird::ThrowStatusWrapper *ASt, const QString &APath,
                                bool ACreate,
                                const std::function<void(Firebird::IXpbBuilder *)> &AFillDpb);
// Ends an attachment: detaches it, or drops its database when ADrop. The handle is
// freed also when that fails; the error leaves as Firebird::FbException.
void FbEndAttachment(Firebird::ThrowStatusWrapper *ASt, Firebird::IAttachment *AAttachment,
                     bool ADrop = false);

// The engine's formatted message of an error status (lines joined by "\n").
QString FbStatusText(const Firebird::IStatus *AStatus);
// True when the status says that the connection to the server or database is gone.
bool FbStatusSaysConnectionLost(const Firebird::IStatus *AStatus);
// The cause of an error status in Turkish when it is a known one (a full disk, a file
// that is no database or is damaged, a backup that is cut short or is none); empty else.
QString FbKnownCause(const Firebird::IStatus *AStatus);
// True when the status says that the file is no database the engine can open: none at
// all, one shorter than it should be, or a damaged one.
bool FbStatusSaysNoDatabase(const Firebird::IStatus *AStatus);
// Raises EDbEngineError for an error status (ErrorCode: the first ISC code; SqlCode).
// Its message is the engine's text, below the known cause when there is one.
[[noreturn]] void FbRaise(const Firebird::IStatus *AStatus);

} // namespace DbDriver

#pragma once
// Pieces the Firebird driver and the database tools share. Includes the client's
// object API: include it only in sources of this folder.
#include <firebird/Interface.h>

#include <QString>

namespace DbDriver {

// The client library's master interface.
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

// The engine's formatted message of an error status (lines joined by "\n").
QString FbStatusText(const Firebird::IStatus *AStatus);
// True when the status says that the connection to the server or database is gone.
bool FbStatusSaysConnectionLost(const Firebird::IStatus *AStatus);
// Raises EDbEngineError for an error status (ErrorCode: the first ISC code; SqlCode).
[[noreturn]] void FbRaise(const Firebird::IStatus *AStatus);

} // namespace DbDriver

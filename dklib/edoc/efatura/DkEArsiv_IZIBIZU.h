#pragma once
// The İzibiz e-archive service: the zipped e-archive send, its state and its PDF. Its
// owner hands it the request header before each use and lends it its own login
// (Connect, DisConnect) for a re-login.
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "platform/net/SoapClient.h"

#include <QString>

#include <functional>
#include <memory>

using TConEvent = std::function<bool(bool aShowError)>;
using TDisEvent = std::function<void()>;

class TDkEArsiv_IZIBIZ : public TComponent {
public:
  explicit TDkEArsiv_IZIBIZ(TComponent *AOwner = nullptr);
  ~TDkEArsiv_IZIBIZ() override;
  QString ClassName() const override { return QStringLiteral("TDkEArsiv_IZIBIZ"); }

  static QString ServiceNamespace();

  std::unique_ptr<DkEF_EArchiveState> SendEArchive(DkEF_SenderType *ADkEF_Sender);
  std::unique_ptr<DkEF_EArchiveInvoiceState> GetEArchive(const QString &aGUID);
  // Nothing when the file exists; otherwise the zip's single file copied to it.
  std::unique_ptr<DkEF_InvoiceInfo> GetArchivePDF(const QString &aGUID, const QString &aPDFFileName);

  Net::TSoapNode REQUEST_HEADER;
  TConEvent Connect;
  TDisEvent DisConnect;
  TProcessEvents ProcessEvents;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  // The answer, or the error record of a fault of the service (AFault set).
  Net::TSoapNode Send(const Net::TSoapNode &ARequest, bool &AFault);
  Net::TSoapNode Request(const QString &AName) const;
  bool Check(const Net::TSoapNode &AAnswer, bool AFault, int &ARepeats);
  bool FService = false;
};

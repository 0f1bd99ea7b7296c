#pragma once
// The client of the EDM integrator: its e-invoice service (SOAP 1.1, bound through its
// WSDL), a request header from the facade's company information in every request, the
// program's partner key sent with the login, and one re-login with the request repeated
// when the service says the login is no longer active (at most once in 30 seconds). The
// last request and answer are kept as "EFatura_Request.xml" and "EFatura_Response.xml" in
// the temporary folder, the password, the partner key and the session masked.
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <functional>
#include <memory>

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TDkEFatura_EDM : public TComponent, public IDkEFATURA {
public:
  explicit TDkEFatura_EDM(TComponent *AOwner = nullptr);
  ~TDkEFatura_EDM() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_EDM"); }

  // Settings of the build: the built-in WSDL address, the target namespace and the
  // partner key the integrator gave the program.
  static QString DefaultWsdlAddress();
  static QString ServiceNamespace();
  static QString PartnerKey();

  bool GetActive() override { return FActive; }
  bool Active() const { return FActive; }
  bool Connect(bool aShowError) override;
  void DisConnect() override;
  bool CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) override;
  bool CheckCustomerB(const QString &aTaxID) override;
  std::unique_ptr<DkEF_EInvoiceCustomerList> GetCustomerList(TDateTime aDate) override;
  std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> GetCustomerList2(TDateTime aStartDate, TDateTime aEndDate) override;
  std::unique_ptr<DkEF_EnvelopeState> SendInvoice(DkEF_SenderType *ADkEF_Sender) override;
  std::unique_ptr<DkEF_EArchiveState> SendEArchive(DkEF_SenderType *ADkEF_Sender) override;
  std::unique_ptr<DkEF_InvoiceState> CheckInvoiceState(const QString &aGUID) override;
  std::unique_ptr<DkEF_EArchiveInvoiceState> CheckEArchiveState(const QString &aGUID) override;
  bool CheckUserInfo() override;
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoice() override;
  int GetAvaliableInvoiceCount() override;
  std::unique_ptr<DkEF_InvoiceInfo> GetInvoice(bool aEArchive, const QString &aGUID) override;
  std::unique_ptr<DkEF_InvoiceInfo> GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName, bool aEArchive,
                                                  DkEFaturaU::TIslemYonu AFaturaYonu) override;
  void GetInvoiceXML(const QString &aGUID, const QString &aXMLName) override;
  void GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) override;
  bool AcceptInvoice(const QString &aGUID) override;
  bool RejectInvoice(const QString &aGUID, const QString &aDescription) override;
  void InvoiceToArchive(const QString &aGUID) override;
  void ProcessEvents(DkEFaturaU::TEventType AEventCode, DkEFaturaU::TProcessState AState,
                     TObject *AResultObject) override;

  // Not reached through the facade.
  std::unique_ptr<DkEF_InvoiceState> CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId);
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2);

  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }
  void SetPassword(const QString &AValue) { FPassword = AValue; }

  // The login's session identifier.
  QString Ticket;
  // The facade: its company information fills the request header.
  TDkEFatura *DkEFatura = nullptr;
  TProcessEvents FProcessEvents;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;
  // When the last re-login after an expired login was made (milliseconds of TickCount);
  // 0: never.
  quint32 LastSessionTimeOut = 0;
  // The millisecond clock of that rule (a monotonic clock unless a test sets one).
  std::function<quint32()> TickCount;

private:
  // The request element with a fresh header as its first child.
  Net::TSoapNode Request(const QString &AName) const;
  Net::TSoapNode Header() const;
  // Sends it; the action is the element's name.
  Net::TSoapNode Send(const Net::TSoapNode &ARequest);
  // Runs AOperation; a fault of the service that says the login expired logs in again
  // and gives ARepeat's outcome (the whole operation once more), AFailed's when the login
  // fails; another fault of the service raises its ERROR_LONG_DES.
  template <class T>
  T Guarded(const std::function<T()> &AOperation, const std::function<T()> &ARepeat,
            const std::function<T()> &AFailed);
  std::unique_ptr<DkEF_InvoiceInfo> FetchContent(const QString &aGUID, const QString &AContentType,
                                                 QByteArray *AContent);
  // The send (or, for a draft, load) request of the sender record.
  Net::TSoapNode SendRequest(DkEF_SenderType *ADkEF_Sender, bool AEArchive) const;
  bool Respond(const QString &aGUID, const QString &AStatus, const QString &aDescription, bool AWithDescription);

  bool FActive = false;
  bool FService = false;
  // ERROR_LONG_DES of the last fault of the service.
  QString FLastFault;
  QString FUserName;
  QString FPassword;
};

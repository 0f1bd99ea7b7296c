#pragma once
// The client of the Süper integrator: the e-invoice service (SOAP 1.2, bound through its
// WSDL), with the authentication/user-list and e-archive services as owned components.
// The login's token rides as AuthToken in every other call; a fault that says the login
// expired logs in again and the call is repeated (at most three times in a row).
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TDkAuth_SUPER;
class TDkEArsiv_SUPER;

class TDkEFatura_SUPER : public TComponent, public IDkEFATURA {
public:
  explicit TDkEFatura_SUPER(TComponent *AOwner = nullptr);
  ~TDkEFatura_SUPER() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_SUPER"); }

  static QString ServiceNamespace();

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

  // Not reached through the facade: sends nothing, answers no pack.
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2);

  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }
  void SetPassword(const QString &AValue) { FPassword = AValue; }
  TDkAuth_SUPER *Auth() const { return DkAuth_SUPER.get(); }
  TDkEArsiv_SUPER *EArsiv() const { return DkEArsiv_SUPER.get(); }

  QString Ticket;
  QString TCVKN;
  TDkEFatura *DkEFatura = nullptr;
  TProcessEvents FProcessEvents;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  // The operation's answer; nothing when a fault of the service asks for nothing more.
  std::optional<Net::TSoapNode> Send(const QString &AOperation, const std::function<void(Net::TSoapNode &)> &AFill);
  // The one invoice read behind the state, the reads and the mark.
  std::unique_ptr<DkEF_InvoiceInfo> ReadInvoice(const QString &aUUID, const QString &AFileName,
                                                const QString &AOutputType, bool AWithDocument,
                                                DkEFaturaU::TIslemYonu ADirection, bool AMark);
  bool Respond(const QString &aGUID, bool AAccept, const QString &ADescription);

  std::unique_ptr<TDkAuth_SUPER> DkAuth_SUPER;
  std::unique_ptr<TDkEArsiv_SUPER> DkEArsiv_SUPER;
  bool FActive = false;
  bool FService = false;
  QString FUserName;
  QString FPassword;
};

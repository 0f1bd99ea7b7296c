#pragma once
// The client of the İzibiz integrator: the e-invoice service (SOAP 1.1, bound through its
// WSDL), with the authentication and e-archive services as owned components. The login
// goes through the authentication service; its session rides in the request header of
// every call of all three. An answer that says the login expired logs in again and the
// operation is repeated (at most three times in a row).
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <memory>

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TDkAuth_IZIBIZ;
class TDkEArsiv_IZIBIZ;

class TDkEFatura_IZIBIZ : public TComponent, public IDkEFATURA {
public:
  explicit TDkEFatura_IZIBIZ(TComponent *AOwner = nullptr);
  ~TDkEFatura_IZIBIZ() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_IZIBIZ"); }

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

  // Not reached through the facade.
  std::unique_ptr<DkEF_InvoiceState> CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId);
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2);

  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }
  void SetPassword(const QString &AValue) { FPassword = AValue; }
  // The e-archive client, for the facade's event binding.
  TDkEArsiv_IZIBIZ *EArsiv() const { return DkEArsiv_IZIBIZ.get(); }

  QString Ticket;
  TDkEFatura *DkEFatura = nullptr;
  TProcessEvents FProcessEvents;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  Net::TSoapNode Header() const;
  Net::TSoapNode Request(const QString &AName) const;
  // The answer; a fault of the service gives its error record through AFault.
  Net::TSoapNode Send(const Net::TSoapNode &ARequest, bool &AFault);
  bool Check(const Net::TSoapNode &AAnswer, bool AFault, int &ARepeats);
  std::unique_ptr<DkEF_InvoiceInfo> FetchWithType(const QString &aGUID, const QString &AFileName, bool AOutgoing,
                                                  const QString &AType);
  bool Respond(const QString &aGUID, const QString &AStatus, const QString *ADescription);
  std::unique_ptr<DkEF_InvoiceState> Status(const QString &aUUID);

  std::unique_ptr<TDkAuth_IZIBIZ> DkAuth_IZIBIZ;
  std::unique_ptr<TDkEArsiv_IZIBIZ> DkEArsiv_IZIBIZ;
  bool FActive = false;
  bool FService = false;
  QString FUserName;
  QString FPassword;
};

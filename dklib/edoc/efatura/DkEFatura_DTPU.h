#pragma once
// The client of the DTP integrator: its integration service over HTTPS (SOAP 1.2), one
// login ticket sent first with every call, the UBL document sent as plain UTF-8 bytes,
// the answers turned into the shared result classes. The last request and answer are
// kept as "EFatura_Request.xml" and "EFatura_Response.xml" in the temporary folder, the
// password and the ticket masked.
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace Net {
class THTTPRIO;
struct TSoapNode;
} // namespace Net

class TDkEFatura_DTP : public TComponent, public IDkEFATURA {
public:
  explicit TDkEFatura_DTP(TComponent *AOwner = nullptr);
  ~TDkEFatura_DTP() override;
  QString ClassName() const override { return QStringLiteral("TDkEFatura_DTP"); }

  // The service's built-in address and target namespace (settings of the build).
  static QString DefaultAddress();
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
  // The last two calendar months up to now (the arguments are not used).
  std::unique_ptr<DkEF_InvoicePack> GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2);

  const QString &CorpCode() const { return FCorpCode; }
  void SetCorpCode(const QString &AValue) { FCorpCode = AValue; }
  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &AValue) { FUserName = AValue; }
  void SetPassword(const QString &AValue) { FPassword = AValue; }

  // The login ticket.
  QString Ticket;
  // Why the last login failed ("" when it did not): the login swallows its errors.
  QString LastLoginError;
  TProcessEvents FProcessEvents;
  // The service's transport (its address is set by Connect).
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  // One operation: the arguments in wire order (name, text), the element that holds the
  // result's fields.
  Net::TSoapNode Call(const QString &AOperation, const QList<QPair<QString, QString>> &AArguments);
  std::unique_ptr<DkEF_InvoiceInfo> Fetch(const QString &AOperation, const QList<QPair<QString, QString>> &AArguments,
                                          const QString &AFileName, bool AConvert);

  bool FActive = false;
  bool FService = false;
  QString FCorpCode;
  QString FUserName;
  QString FPassword;
};

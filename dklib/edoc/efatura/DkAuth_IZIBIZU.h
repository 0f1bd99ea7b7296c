#pragma once
// The İzibiz authentication service: the login that gives the session of all three
// services, and the registered-user queries (one number, or the changes since a day, as
// a zip holding the file "users"). Its owner hands it the request header before each use.
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "platform/net/SoapClient.h"

#include <QString>

#include <memory>

enum TMukellefType : unsigned char { mtFatura = 0, mtIrsaliye = 1 };

class TDkAuth_IZIBIZ : public TComponent {
public:
  explicit TDkAuth_IZIBIZ(TComponent *AOwner = nullptr);
  ~TDkAuth_IZIBIZ() override;
  QString ClassName() const override { return QStringLiteral("TDkAuth_IZIBIZ"); }

  static QString ServiceNamespace();

  // Always logs in (also when active); errors of the login are swallowed.
  bool Connect(bool aShowError);
  void DisConnect();
  bool GetActive() const { return FActive; }
  // AResult becomes a DkEF_EInvoiceCustomerList (mtFatura) or a DkEI_EDespatchCustomerList
  // (mtIrsaliye); true when at least one user was found.
  bool CheckCustomer(TMukellefType AMukellefType, const QString &aTaxID, std::unique_ptr<TObject> &aResult);
  // A DkEF_EInvoiceCustomerListUpdate (mtFatura) or a DkEI_EDespatchCustomerListUpdate.
  std::unique_ptr<TObject> GetCustomerList2(TMukellefType AMukellefType, TDateTime aStartDate, TDateTime aEndDate);
  static QString GetMukellefTypeToStr(TMukellefType AMukellefType);

  // The session of the last login ("" when it failed).
  QString LgnRespSESSION_ID;
  Net::TSoapNode REQUEST_HEADER;
  QString UserName;
  QString Password;
  QString Ticket;
  std::unique_ptr<Net::THTTPRIO> HttpRio1;

private:
  Net::TSoapNode Send(Net::TSoapNode ARequest);
  bool FActive = false;
  bool FService = false;
};

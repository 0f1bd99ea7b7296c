#pragma once
// The Süper authentication and registered-user list services: the login that gives the
// token of every other call, and the aliases of one number or the changes between two
// days.
#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QString>

#include <memory>

namespace Net {
class THTTPRIO;
}

class TDkAuth_SUPER : public TComponent {
public:
  explicit TDkAuth_SUPER(TComponent *AOwner = nullptr);
  ~TDkAuth_SUPER() override;
  QString ClassName() const override { return QStringLiteral("TDkAuth_SUPER"); }

  static QString AuthNamespace();
  static QString UserListNamespace();

  // Always logs in; errors of the login are swallowed. Active only when this login gave
  // a token (a failed one keeps the previous Ticket).
  bool Connect(bool aShowError);
  void DisConnect();
  bool GetActive() const { return FActive; }
  bool Active() const { return FActive; }
  // AResult becomes a DkEF_EInvoiceCustomerList (mtFatura) or a DkEI_EDespatchCustomerList
  // (mtIrsaliye); true when at least one alias came.
  bool CheckCustomer(TMukellefType AMukellefType, const QString &aTaxID, std::unique_ptr<TObject> &aResult);
  // A DkEF_EInvoiceCustomerListUpdate (mtFatura) or a DkEI_EDespatchCustomerListUpdate.
  std::unique_ptr<TObject> GetCustomerList2(TMukellefType AMukellefType, TDateTime aStartDate, TDateTime aEndDate);

  QString UserName;
  QString Password;
  QString TCVKN;
  QString Ticket;
  std::unique_ptr<Net::THTTPRIO> HttpRioUser;
  std::unique_ptr<Net::THTTPRIO> HttpRioAuth;

private:
  void BindUserList();
  bool FActive = false;
  bool FServiceUser = false;
};

#include "dklib/edoc/efatura/DkAuth_SUPERU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_SUPERU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeTypeConverterU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "dklib/edoc/efatura/DkSuper_GenelU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>

#ifndef MISAFIRA_SUPER_AUTH_NAMESPACE
#error "MISAFIRA_SUPER_AUTH_NAMESPACE (the Süper authentication service's namespace) is a setting of the build"
#endif
#ifndef MISAFIRA_SUPER_USERLIST_NAMESPACE
#error "MISAFIRA_SUPER_USERLIST_NAMESPACE (the Süper user list service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaTypeConverter_SUPERU;
using namespace DkSuper_GenelU;
using Net::TSoapNode;

namespace {
const QString CSuperLoginFailed =
    QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

QString SuperListType(TMukellefType AMukellefType) {
  return AMukellefType == mtIrsaliye ? QStringLiteral("EDespatch") : QStringLiteral("EInvoice");
}
QString SuperDateText(TDateTime AValue) {
  return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}
} // namespace

TDkAuth_SUPER::TDkAuth_SUPER(TComponent *AOwner)
    : TComponent(AOwner), HttpRioUser(std::make_unique<Net::THTTPRIO>()), HttpRioAuth(std::make_unique<Net::THTTPRIO>()) {
  PrepareTransport(*HttpRioAuth, QStringLiteral("Auth_Request.xml"), QStringLiteral("Auth_Response.xml"));
  PrepareTransport(*HttpRioUser, QStringLiteral("EGibUser_Request.xml"), QStringLiteral("EGibUser_Response.xml"));
}

TDkAuth_SUPER::~TDkAuth_SUPER() { DisConnect(); }

QString TDkAuth_SUPER::AuthNamespace() { return QStringLiteral(MISAFIRA_SUPER_AUTH_NAMESPACE); }
QString TDkAuth_SUPER::UserListNamespace() { return QStringLiteral(MISAFIRA_SUPER_USERLIST_NAMESPACE); }

void TDkAuth_SUPER::BindUserList() {
  HttpRioUser->URL = ServiceAddress(DkEGenelU::skEUserList, QStringLiteral("/GibUserListNoNS.svc"),
                                    QStringLiteral("GibUserListService"));
  FServiceUser = true;
}

bool TDkAuth_SUPER::Connect(bool aShowError) {
  // 1. Both services.
  FActive = false;
  QString Token;
  try {
    HttpRioAuth->URL = ServiceAddress(DkEGenelU::skEAuth, QStringLiteral("/AuthServiceNoNS.svc"),
                                      QStringLiteral("AuthService"));
    BindUserList();
    // 2. The login.
    TSoapNode R(AuthNamespace(), QStringLiteral("Login"));
    R.Add(AuthNamespace(), QStringLiteral("CustomerIdentity"), TCVKN);
    R.Add(AuthNamespace(), QStringLiteral("EMail"), UserName);
    R.Add(AuthNamespace(), QStringLiteral("Password"), Password);
    DkEGenelU::SetServiceTimeouts(true, *HttpRioAuth, DkEGenelU::IT_SUPER);
    DkIZIBIZ_GenelU::SetLogFiles(*HttpRioAuth, QStringLiteral("Auth_Request.xml"), QStringLiteral("Auth_Response.xml"));
    const TSoapNode A = HttpRioAuth->Call(AuthNamespace() + QStringLiteral("/Login"), R);
    Token = DkEFaturaTypeConverterU::NodeText(A, QStringLiteral("accessToken"));
  } catch (...) {
  }
  if (!Token.isEmpty())
    Ticket = Token;
  // 3. Active when this login gave a token.
  FActive = !Token.isEmpty();
  if (!FActive && aShowError)
    throw Exception(CSuperLoginFailed);
  return FActive;
}

void TDkAuth_SUPER::DisConnect() {
  FServiceUser = false;
  FActive = false;
}

bool TDkAuth_SUPER::CheckCustomer(TMukellefType AMukellefType, const QString &aTaxID, std::unique_ptr<TObject> &aResult) {
  // 1. The aliases of the number.
  if (!FServiceUser)
    BindUserList();
  const QString Ns = UserListNamespace();
  TSoapNode R(Ns, QStringLiteral("UserAliases"));
  R.Add(Ns, QStringLiteral("AuthToken"), Ticket);
  R.Add(Ns, QStringLiteral("Identifier"), aTaxID);
  R.Add(Ns, QStringLiteral("UserListType"), SuperListType(AMukellefType));
  R.Add(Ns, QStringLiteral("AliasType"), QStringLiteral("Pk"));
  DkEGenelU::SetServiceTimeouts(false, *HttpRioUser, DkEGenelU::IT_SUPER);
  DkIZIBIZ_GenelU::SetLogFiles(*HttpRioUser, QStringLiteral("EGibUser_Request.xml"), QStringLiteral("EGibUser_Response.xml"));
  const TSoapNode A = HttpRioUser->Call(Ns + QStringLiteral("/UserAliases"), R);
  // 2. The list of its kind.
  QList<TSuperUserAlias> Aliases;
  for (const TSoapNode *N : DkEFaturaTypeConverterU::NodeItems(A, QStringLiteral("Aliases")))
    Aliases << DkEIrsaliyeTypeConverterU::ReadSuperUserAlias(*N);
  if (AMukellefType == mtIrsaliye)
    aResult = DkEIrsaliyeTypeConverterU::SuperToDespatchCustomerList(Aliases);
  else
    aResult = SuperToCustomerList(Aliases);
  // 3. Found when at least one alias came.
  return !Aliases.isEmpty();
}

std::unique_ptr<TObject> TDkAuth_SUPER::GetCustomerList2(TMukellefType AMukellefType, TDateTime aStartDate,
                                                         TDateTime aEndDate) {
  if (!FServiceUser)
    BindUserList();
  const QString Ns = UserListNamespace();
  TSoapNode R(Ns, QStringLiteral("LastChangedUserList"));
  R.Add(Ns, QStringLiteral("AuthToken"), Ticket);
  R.Add(Ns, QStringLiteral("FilterStartDate"), SuperDateText(aStartDate));
  R.Add(Ns, QStringLiteral("FilterEndDate"), SuperDateText(aEndDate));
  R.Add(Ns, QStringLiteral("UserListType"), SuperListType(AMukellefType));
  R.Add(Ns, QStringLiteral("AliasType"), QStringLiteral("Pk"));
  R.Add(Ns, QStringLiteral("ListType"), QStringLiteral("List"));
  DkEGenelU::SetServiceTimeouts(false, *HttpRioUser, DkEGenelU::IT_SUPER);
  DkIZIBIZ_GenelU::SetLogFiles(*HttpRioUser, QStringLiteral("EGibUser_Request.xml"), QStringLiteral("EGibUser_Response.xml"));
  const TSoapNode A = HttpRioUser->Call(Ns + QStringLiteral("/LastChangedUserList"), R);
  QList<TSuperChangedUserAlias> Changed;
  for (const TSoapNode *N : DkEFaturaTypeConverterU::NodeItems(A, QStringLiteral("Aliases")))
    Changed << DkEIrsaliyeTypeConverterU::ReadSuperChangedUserAlias(*N);
  auto IsDelete = [](const TSuperChangedUserAlias &C) {
    return EnumIndex(C.ChangeType, {QStringLiteral("Add"), QStringLiteral("Delete")}) == 1;
  };
  if (AMukellefType == mtIrsaliye) {
    auto L = std::make_unique<DkEI_EDespatchCustomerListUpdate>();
    for (const TSuperChangedUserAlias &C : Changed)
      (IsDelete(C) ? L->DeletedList : L->InsertedList).push_back(DkEIrsaliyeTypeConverterU::SuperChangedToDespatchCustomer(C));
    return L;
  }
  auto L = std::make_unique<DkEF_EInvoiceCustomerListUpdate>();
  for (const TSuperChangedUserAlias &C : Changed)
    (IsDelete(C) ? L->DeletedList : L->InsertedList).push_back(SuperToCustomer(C));
  return L;
}

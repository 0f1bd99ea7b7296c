/*
 * Turns the user records of two integrators, IZIBIZ and Süper, into despatch customers. Süper
 * records are first read from the SOAP node as text, and their dates are converted only when the
 * customer is built; IZIBIZ records arrive already read. The list functions convert item by item
 * and set the service result by whether the list has entries. No state is kept between calls, and
 * the caller owns the returned objects.
 */
#include "dklib/edoc/efatura/DkEIrsaliyeTypeConverterU.h"

#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/net/SoapClient.h"

using namespace DkEFaturaU;
using DkEFaturaTypeConverterU::NodeBool;
using DkEFaturaTypeConverterU::NodeText;

namespace DkEIrsaliyeTypeConverterU {

// This and the next two functions only pass on to the e-invoice converter, so a change to the
// parsing there takes effect here too.
TDateTime TimeTextToTime(const QString &AText) { return DkEFaturaTypeConverterU::TimeTextToTime(AText); }

TDateTime DateTimeTextToDateTime(const QString &AText) {
  return DkEFaturaTypeConverterU::DateTimeTextToDateTime(AText);
}

TDateTime TextToDateTime(const QString &AText) { return DkEFaturaTypeConverterU::TextToDateTime(AText); }

namespace {

// Fills the fields that both kinds of alias record share; ReadSuperChangedUserAlias passes its
// larger record here and then adds its own three. Dates stay text at this point.
void ReadSuperAlias(const Net::TSoapNode &N, TSuperUserAlias &R) {
  R.ServiceType = NodeText(N, QStringLiteral("ServiceType"));
  R.AliasType = NodeText(N, QStringLiteral("AliasType"));
  R.Identifier = NodeText(N, QStringLiteral("Identifier"));
  R.Title = NodeText(N, QStringLiteral("Title"));
  R.Type = NodeText(N, QStringLiteral("Type"));
  R.FirstCreateDate = NodeText(N, QStringLiteral("FirstCreateDate"));
  R.AccountType = NodeText(N, QStringLiteral("AccountType"));
  R.Alias = NodeText(N, QStringLiteral("Alias"));
  R.AliasCreateDate = NodeText(N, QStringLiteral("AliasCreateDate"));
}

const QString CNoDespatchAlias = QStringLiteral("0 Adet Posta Etkiketi Alındı");

} // namespace

TSuperUserAlias ReadSuperUserAlias(const Net::TSoapNode &N) {
  TSuperUserAlias R;
  ReadSuperAlias(N, R);
  return R;
}

TSuperChangedUserAlias ReadSuperChangedUserAlias(const Net::TSoapNode &N) {
  TSuperChangedUserAlias R;
  ReadSuperAlias(N, R);
  R.ChangeType = NodeText(N, QStringLiteral("ChangeType"));
  R.AliasDeleteDate = NodeText(N, QStringLiteral("AliasDeleteDate"));
  R.IsDeleted = NodeBool(N, QStringLiteral("IsDeleted"));
  return R;
}

std::unique_ptr<DkEI_EDespatchCustomer>
IzibizToDespatchCustomer(const DkEFaturaTypeConverter_IZIBIZU::TIzibizGibUser &A) {
  auto R = std::make_unique<DkEI_EDespatchCustomer>();
  R->TaxIdOrPersonalId = A.IDENTIFIER;
  R->Alias = A.ALIAS;
  R->Type_ = A.TYPE;
  R->Name_ = A.TITLE;
  R->RegisterTime = TextToDateTime(A.REGISTER_TIME);
  R->AliasCreateDate = TextToDateTime(A.ALIAS_CREATION_TIME);
  // Both fields take the alias creation time, so they are always equal for IZIBIZ; only
  // RegisterTime has a source of its own.
  R->FirstCreationTime = R->AliasCreateDate;
  R->IsExist = true;
  return R;
}

std::unique_ptr<DkEI_EDespatchCustomerList>
IzibizToDespatchCustomerList(const QList<DkEFaturaTypeConverter_IZIBIZU::TIzibizGibUser> &A) {
  auto R = std::make_unique<DkEI_EDespatchCustomerList>();
  for (const auto &U : A)
    R->CustomerInfoList.push_back(IzibizToDespatchCustomer(U));
  // An empty list is an Error with a description, not a success without items. Two records give
  // Successful, two customers and an untouched description.
  R->ServiceResult = R->CustomerInfoList.empty() ? Error : Successful;
  if (R->CustomerInfoList.empty())
    R->ServiceResultDescription = CNoDespatchAlias;
  return R;
}

std::unique_ptr<DkEI_EDespatchCustomer> SuperToDespatchCustomer(const TSuperUserAlias &A) {
  auto R = std::make_unique<DkEI_EDespatchCustomer>();
  R->TaxIdOrPersonalId = A.Identifier;
  R->Alias = A.Alias;
  R->Type_ = A.Type;
  R->Name_ = A.Title;
  R->RegisterTime = DkEFaturaTypeConverterU::XSDateTimeValue(A.AliasCreateDate);
  // Here it is the registration and alias dates that share one source, while the first creation
  // date is read separately, unlike in the IZIBIZ conversion.
  R->AliasCreateDate = R->RegisterTime;
  R->FirstCreationTime = DkEFaturaTypeConverterU::XSDateTimeValue(A.FirstCreateDate);
  R->IsExist = true;
  return R;
}

std::unique_ptr<DkEI_EDespatchCustomerList> SuperToDespatchCustomerList(const QList<TSuperUserAlias> &A) {
  auto R = std::make_unique<DkEI_EDespatchCustomerList>();
  for (const auto &U : A)
    R->CustomerInfoList.push_back(SuperToDespatchCustomer(U));
  R->ServiceResult = R->CustomerInfoList.empty() ? Error : Successful;
  if (R->CustomerInfoList.empty())
    R->ServiceResultDescription = CNoDespatchAlias;
  return R;
}

// Only the shared part is converted. ChangeType, AliasDeleteDate and IsDeleted are not carried
// over, so a caller that needs them must read them from A.
std::unique_ptr<DkEI_EDespatchCustomer> SuperChangedToDespatchCustomer(const TSuperChangedUserAlias &A) {
  return SuperToDespatchCustomer(A);
}

} // namespace DkEIrsaliyeTypeConverterU

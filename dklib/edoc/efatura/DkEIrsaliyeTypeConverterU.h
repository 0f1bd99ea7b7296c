#pragma once
// The registered e-despatch users of the İzibiz and Süper answers as DkEI_ classes.
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeU.h"

#include <QList>
#include <QString>

#include <memory>

namespace Net {
struct TSoapNode;
}

namespace DkEIrsaliyeTypeConverterU {

// The date and time readers, with the rules of the e-invoice converters.
TDateTime TimeTextToTime(const QString &AText);
TDateTime DateTimeTextToDateTime(const QString &AText);
TDateTime TextToDateTime(const QString &AText);

// Süper's UserAlias and ChangedUserAlias (dates as dateTime texts).
struct TSuperUserAlias {
  QString ServiceType, AliasType, Identifier, Title, Type, FirstCreateDate, AccountType, Alias, AliasCreateDate;
};
struct TSuperChangedUserAlias : TSuperUserAlias {
  QString ChangeType, AliasDeleteDate;
  bool IsDeleted = false;
};

TSuperUserAlias ReadSuperUserAlias(const Net::TSoapNode &ANode);
TSuperChangedUserAlias ReadSuperChangedUserAlias(const Net::TSoapNode &ANode);

std::unique_ptr<DkEI_EDespatchCustomer>
IzibizToDespatchCustomer(const DkEFaturaTypeConverter_IZIBIZU::TIzibizGibUser &AValue);
// No users: Error with "0 Adet Posta Etkiketi Alındı".
std::unique_ptr<DkEI_EDespatchCustomerList>
IzibizToDespatchCustomerList(const QList<DkEFaturaTypeConverter_IZIBIZU::TIzibizGibUser> &AValue);
std::unique_ptr<DkEI_EDespatchCustomer> SuperToDespatchCustomer(const TSuperUserAlias &AValue);
std::unique_ptr<DkEI_EDespatchCustomerList> SuperToDespatchCustomerList(const QList<TSuperUserAlias> &AValue);
std::unique_ptr<DkEI_EDespatchCustomer> SuperChangedToDespatchCustomer(const TSuperChangedUserAlias &AValue);

} // namespace DkEIrsaliyeTypeConverterU

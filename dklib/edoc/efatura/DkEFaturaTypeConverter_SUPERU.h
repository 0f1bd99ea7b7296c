#pragma once
// The answers of the Süper services turned into the shared result classes: the registered
// aliases, the e-invoice records and the e-archive records. Each record is a small struct
// read from the answer's tree by local name.
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeTypeConverterU.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Net {
struct TSoapNode;
}

namespace DkEFaturaTypeConverter_SUPERU {

using DkEIrsaliyeTypeConverterU::TSuperChangedUserAlias;
using DkEIrsaliyeTypeConverterU::TSuperUserAlias;

// An invoice record of the e-invoice service (decimals and dates as their texts).
struct TSuperInvoice {
  QString InvoiceUUID, ProfileId, DocumentId, IssueDate, IssueTime, DocumentType, DocumentCurrencyCode, SupplierId,
      SupplierTitle, TaxTotal, PayableAmount, Status, StatusDescription, CreateAt;
};
// An e-archive record; Status is the position in the service's status enumeration.
struct TSuperEArchiveInvoice {
  QString InvoiceUUID, DocumentId, IssueDate, IssueTime, SupplierId, SupplierTitle, TaxTotal, PayableAmount,
      StatusDescription;
  int Status = 0;
};

// The position of an enumeration value written by name (or as its number) in ANames; -1
// when it is neither.
int EnumIndex(const QString &AText, const QStringList &ANames);
// The e-archive record's status names, in the order of their values.
const QStringList &EArchiveStatusNames();

TSuperInvoice ReadSuperInvoice(const Net::TSoapNode &ANode);
TSuperEArchiveInvoice ReadSuperEArchiveInvoice(const Net::TSoapNode &ANode);

std::unique_ptr<DkEF_EInvoiceCustomer> SuperToCustomer(const TSuperUserAlias &AValue);
// Successful with at least one customer; else Error with "0 Adet Posta Etkiketi Alındı".
std::unique_ptr<DkEF_EInvoiceCustomerList> SuperToCustomerList(const QList<TSuperUserAlias> &AValue);
std::unique_ptr<DkEF_InvoiceInfo> SuperToInvoiceInfo(const TSuperInvoice &AValue);
std::unique_ptr<DkEF_InvoiceInfo> SuperEArchiveToInvoiceInfo(const TSuperEArchiveInvoice &AValue);

} // namespace DkEFaturaTypeConverter_SUPERU

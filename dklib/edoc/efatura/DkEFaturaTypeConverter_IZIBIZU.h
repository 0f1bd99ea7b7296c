#pragma once
// The answers of the İzibiz services turned into the shared result classes. The records
// are read from the answer's tree as the DTP and EDM ones are.
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QList>
#include <QString>

#include <memory>

namespace Net {
struct TSoapNode;
}

namespace DkEFaturaTypeConverter_IZIBIZU {

struct TIzibizHeader {
  QString SENDER, RECEIVER, SUPPLIER, CUSTOMER, FROM, TO, PROFILEID, INVOICE_TYPE_CODE, STATUS, STATUS_DESCRIPTION;
  QString ISSUE_DATE, CDATE; // date and dateTime texts
  QString PAYABLE_AMOUNT;     // decimal text
  QString PAYABLE_AMOUNT_currencyID;
};
struct TIzibizInvoice {
  QString ID, UUID, LIST_ID;
  TIzibizHeader HEADER;
};
struct TIzibizInvoiceStatus {
  QString ID, UUID, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION, RESPONSE_CODE,
      RESPONSE_DESCRIPTION, CDATE, ENVELOPE_IDENTIFIER;
};
struct TIzibizGibUser {
  QString IDENTIFIER, ALIAS, TITLE, TYPE, REGISTER_TIME, UNIT, ALIAS_CREATION_TIME, ACCOUNT_TYPE, DELETED,
      ALIAS_DELETION_TIME, DOCUMENT_TYPE;
};

TIzibizInvoice ReadIzibizInvoice(const Net::TSoapNode &ANode);
TIzibizInvoiceStatus ReadIzibizInvoiceStatus(const Net::TSoapNode &ANode);
TIzibizGibUser ReadIzibizGibUser(const Net::TSoapNode &ANode);
// Every INVOICE or USER/GIBUSER child of an answer element.
QList<TIzibizInvoice> ReadIzibizInvoices(const Net::TSoapNode &ANode);
QList<TIzibizGibUser> ReadIzibizGibUsers(const Net::TSoapNode &ANode);

std::unique_ptr<DkEF_InvoiceInfo> IzibizToInvoiceInfo(const TIzibizInvoice &AValue);
std::unique_ptr<DkEF_InvoicePack> IzibizToInvoicePack(const QList<TIzibizInvoice> &AValue);
std::unique_ptr<DkEF_InvoiceState> IzibizStatusToInvoiceState(const TIzibizInvoiceStatus &AValue);
// One invoice state made of the info's own fields; the info stays the caller's.
std::unique_ptr<DkEF_EnvelopeState> InvoiceInfoToEnvelopeState(const DkEF_InvoiceInfo &AInfo);
// Malformed date texts raise EConvertError.
std::unique_ptr<DkEF_EInvoiceCustomer> IzibizToCustomer(const TIzibizGibUser &AValue);
// No users: Error with "0 Adet Posta Etkiketi Alındı".
std::unique_ptr<DkEF_EInvoiceCustomerList> IzibizToCustomerList(const QList<TIzibizGibUser> &AValue);

} // namespace DkEFaturaTypeConverter_IZIBIZU

#pragma once
// The answers of the DTP and EDM services turned into the shared result classes, and the
// text, number and date readers the other converters reuse. Each service's records are
// small structs read from the answer's tree (Read... from the element that holds the
// record's fields); an element the service left out reads as "", 0, false or an empty
// list. Every converter makes a new result object (the caller's) and leaves the record
// as it was.
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Net {
struct TSoapNode;
}

namespace DkEFaturaTypeConverterU {

// --- Readers of the answer's tree (children by local name, namespaces not looked at).

// The text of the first child of that name; "" when there is none.
QString NodeText(const Net::TSoapNode &ANode, const QString &AName);
// The same as a whole number (0 when missing or no number) and as a Boolean ("true", "1").
int NodeInt(const Net::TSoapNode &ANode, const QString &AName);
bool NodeBool(const Net::TSoapNode &ANode, const QString &AName);
// The bytes of a base64Binary child.
QByteArray NodeBytes(const Net::TSoapNode &ANode, const QString &AName);
// Every child element of that name, in order.
QList<const Net::TSoapNode *> NodeChildren(const Net::TSoapNode &ANode, const QString &AName);
// The element children of the first child of that name (an array's items), in order.
QList<const Net::TSoapNode *> NodeItems(const Net::TSoapNode &ANode, const QString &AName);
// "Successful" → Successful; anything else ("Error") → Error.
DkEFaturaU::TProcessState ResultOf(const QString &AText);

// --- Parsers.

// The text with every "." read as the program's decimal separator; ADefault when it is no
// number (thousands separators are not removed).
long double StrToAmount(const QString &AText, long double ADefault);
// "hh:mm:ss[.zzz]" as a time of day; "" gives 0. A part that is no whole number, a value
// out of range or a suffix after the seconds (a time zone) raises EConvertError.
TDateTime TimeTextToTime(const QString &AText);
// "yyyy-mm-dd", "yyyy-mm-ddThh:mm:ss[.zzz]" or a time alone; malformed parts raise
// EConvertError (a date-time with a time zone among them).
TDateTime DateTimeTextToDateTime(const QString &AText);
// 0 for a blank text, else DateTimeTextToDateTime.
TDateTime TextToDateTime(const QString &AText);
// An XML Schema dateTime text of a typed field as a moment (a zone turns it into the
// local time), or a date or a time alone; 0 for an empty or unreadable text.
TDateTime XSDateTimeValue(const QString &AText);
// Turkish letters to their ASCII capitals, a..z to A..Z, the apostrophe to the character
// 0 (the length stays); every other character as it is.
QString ToUpperASCII(const QString &AText);
// The currency code of the EDM service's currency enumeration value (0 AED .. 168 ZWD);
// "" outside it.
QString CurrencyCodeText(int AValue);
// The enumeration value of a currency code; -1 for a code outside it.
int CurrencyValue(const QString &ACode);

// --- DTP records.

struct TDTPInvoiceStateResult {
  QString ServiceResult, ServiceResultDescription, UUID, InvoiceId, StatusDescription;
  int StatusCode = 0, ErrorCode = 0;
};
struct TDTPEArchiveInvoiceStateResult {
  QString ServiceResult, ServiceResultDescription, UUID, InvoiceId, InvoiceStatusDescription;
  int InvoiceStatusCode = 0, ErrorCode = 0;
};
// EnvelopeStateResult and EArchiveStateResult.
struct TDTPEnvelopeStateResult {
  int ErrorCode = 0;
  QString ServiceResult, ServiceResultDescription, InstanceIdentifier, Source;
  QList<TDTPInvoiceStateResult> Invoices;
};
struct TDTPInvoiceInfoResult {
  QString UUID, ServiceResult, ServiceResultDescription, InvoiceId, Sendertaxid, Partyname, Invoicetypecode, Profileid,
      StatusDescription, DocumentCurrency;
  int StatusCode = 0, ErrorCode = 0;
  // dateTime texts
  QString Issuedate, Issuetime, PaymentDueDate, Createdate;
  // amount texts
  QString Payableamount, TaxTotalAmount, AllowanceTotalAmount;
  QByteArray ReturnValue;
};
struct TDTPInvoicePackResult {
  QString ServiceResult, ServiceResultDescription;
  int ErrorCode = 0;
  QList<TDTPInvoiceInfoResult> Invoices;
};
struct TDTPEInvoiceCustomerResult {
  QString TaxIdOrPersonalId, Alias, Type, Name;
  QString RegisterTime, AliasCreateDate, FirstCreationTime; // dateTime texts
  bool IsExist = false;
};
struct TDTPEInvoiceCustomerListResult {
  QString ServiceResult, ServiceResultDescription;
  int ErrorCode = 0;
  QByteArray CSVFile;
  QList<TDTPEInvoiceCustomerResult> CustomerInfoList;
};
struct TDTPEInvoiceCustomerListUpdateResult {
  QString ServiceResult, ServiceResultDescription;
  int ErrorCode = 0;
  QList<TDTPEInvoiceCustomerResult> DeletedList, InsertedList;
};
struct TDTPResponseResult {
  QString ServiceResult, ServiceResultDescription;
  bool AcceptOrRejectInvoice = false;
  int ErrorCode = 0;
};
struct TDTPDBJobProcessResult {
  QString ServiceResult, ServiceResultDescription;
};

TDTPInvoiceStateResult ReadDTPInvoiceState(const Net::TSoapNode &ANode);
TDTPEArchiveInvoiceStateResult ReadDTPEArchiveInvoiceState(const Net::TSoapNode &ANode);
TDTPEnvelopeStateResult ReadDTPEnvelopeState(const Net::TSoapNode &ANode);
TDTPInvoiceInfoResult ReadDTPInvoiceInfo(const Net::TSoapNode &ANode);
TDTPInvoicePackResult ReadDTPInvoicePack(const Net::TSoapNode &ANode);
TDTPEInvoiceCustomerResult ReadDTPCustomer(const Net::TSoapNode &ANode);
TDTPEInvoiceCustomerListResult ReadDTPCustomerList(const Net::TSoapNode &ANode);
TDTPEInvoiceCustomerListUpdateResult ReadDTPCustomerListUpdate(const Net::TSoapNode &ANode);
TDTPResponseResult ReadDTPResponse(const Net::TSoapNode &ANode);
TDTPDBJobProcessResult ReadDTPDBJobProcess(const Net::TSoapNode &ANode);

std::unique_ptr<DkEF_InvoiceState> DTPToInvoiceState(const TDTPInvoiceStateResult &AValue);
std::unique_ptr<DkEF_EArchiveInvoiceState> DTPToEArchiveInvoiceState(const TDTPEArchiveInvoiceStateResult &AValue);
// No invoice states when the result is an error.
std::unique_ptr<DkEF_EnvelopeState> DTPToEnvelopeState(const TDTPEnvelopeStateResult &AValue);
std::unique_ptr<DkEF_EArchiveState> DTPToEArchiveState(const TDTPEnvelopeStateResult &AValue);
// XML stays empty: the client handles the returned bytes.
std::unique_ptr<DkEF_InvoiceInfo> DTPToInvoiceInfo(const TDTPInvoiceInfoResult &AValue);
std::unique_ptr<DkEF_InvoicePack> DTPToInvoicePack(const TDTPInvoicePackResult &AValue);
std::unique_ptr<DkEF_EInvoiceCustomer> DTPToCustomer(const TDTPEInvoiceCustomerResult &AValue);
std::unique_ptr<DkEF_EInvoiceCustomerList> DTPToCustomerList(const TDTPEInvoiceCustomerListResult &AValue);
std::unique_ptr<DkEF_EInvoiceCustomerListUpdate>
DTPToCustomerListUpdate(const TDTPEInvoiceCustomerListUpdateResult &AValue);

// --- EDM records.

struct TEDMRequestReturn {
  int RETURN_CODE = 0;
  QStringList WARNINGS;
};
struct TEDMHeader {
  QString SENDER, RECEIVER, SUPPLIER, CUSTOMER, FROM, TO, PROFILEID, STATUS, STATUS_DESCRIPTION, INVOICE_TYPE;
  QString ISSUE_DATE, CDATE; // date and dateTime texts
  QString PAYABLE_AMOUNT;     // decimal text
  int PAYABLE_AMOUNT_Currency = -1; // the enumeration value of its currency attribute
};
struct TEDMInvoice {
  QString UUID, ID;
  TEDMHeader HEADER;
  QByteArray CONTENT;
};
struct TEDMInvoiceStatus {
  QString UUID, ID, STATUS;
};
struct TEDMUser {
  QString IDENTIFIER, ALIAS, TITLE, TYPE, REGISTER_TIME, UNIT, ALIAS_CREATION_TIME, ALIAS_REMOVAL_TIME, DOCUMENTTYPE;
};
// SendInvoiceResponse and LoadInvoiceResponse.
struct TEDMSendResponse {
  TEDMRequestReturn REQUEST_RETURN;
  QList<TEDMInvoice> INVOICE;
};

TEDMRequestReturn ReadEDMRequestReturn(const Net::TSoapNode &ANode);
TEDMInvoice ReadEDMInvoice(const Net::TSoapNode &ANode);
TEDMInvoiceStatus ReadEDMInvoiceStatus(const Net::TSoapNode &ANode);
TEDMUser ReadEDMUser(const Net::TSoapNode &ANode);
// The answer element of a send or load.
TEDMSendResponse ReadEDMSendResponse(const Net::TSoapNode &ANode);
// Every INVOICE or USER of an answer element.
QList<TEDMInvoice> ReadEDMInvoices(const Net::TSoapNode &ANode);
QList<TEDMUser> ReadEDMUsers(const Net::TSoapNode &ANode);

std::unique_ptr<DkEF_InvoiceState> EDMToInvoiceState(const TEDMRequestReturn &AReturn, const TEDMInvoice &AInvoice);
std::unique_ptr<DkEF_EnvelopeState> EDMToEnvelopeState(const TEDMSendResponse &AValue);
std::unique_ptr<DkEF_EArchiveState> EDMToEArchiveState(const TEDMSendResponse &AValue);
std::unique_ptr<DkEF_InvoiceState> EDMStatusToInvoiceState(const TEDMInvoiceStatus &AValue);
std::unique_ptr<DkEF_EArchiveInvoiceState> EDMStatusToEArchiveInvoiceState(const TEDMInvoiceStatus &AValue);
std::unique_ptr<DkEF_InvoiceInfo> EDMToInvoiceInfo(const TEDMInvoice &AValue);
std::unique_ptr<DkEF_InvoicePack> EDMToInvoicePack(const QList<TEDMInvoice> &AValue);
// Malformed date texts raise EConvertError.
std::unique_ptr<DkEF_EInvoiceCustomer> EDMToCustomer(const TEDMUser &AValue);
// No users: Error with "0 Adet Posta Etkiketi Alındı".
std::unique_ptr<DkEF_EInvoiceCustomerList> EDMToCustomerList(const QList<TEDMUser> &AValue);
// A user with ALIAS_REMOVAL_TIME goes to DeletedList, every other one to InsertedList.
std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> EDMToCustomerListUpdate(const QList<TEDMUser> &AValue);

} // namespace DkEFaturaTypeConverterU

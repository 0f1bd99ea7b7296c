/*
 * Handles the İzibiz answers in two stages: the Read functions copy attribute and element texts
 * into plain records without judging them, and the converters then parse dates, amounts and states
 * into result objects. Each list function applies its single-item counterpart to one entry after
 * another, so a change to the single version reaches the lists too. ServiceResult does not come
 * from the answer: converters set Successful, except that a user list without entries gives Error.
 * InvoiceInfoToEnvelopeState starts from an already converted invoice info instead of a record.
 * The functions keep no state between calls.
 */
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_IZIBIZU.h"

#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/net/SoapClient.h"

#include <cmath>

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverterU;

namespace DkEFaturaTypeConverter_IZIBIZU {

namespace {

// UUID and ID may come as attributes or as elements.
QString IzibizAttributeOrChild(const Net::TSoapNode &N, const QString &AName) {
  // An attribute that is present but empty counts as missing: ID="" next to an ID element holding
  // "A1" gives "A1". With neither, the result is "".
  const QString A = N.Attribute(QString(), AName);
  return A.isEmpty() ? NodeText(N, AName) : A;
}

} // namespace

TIzibizInvoice ReadIzibizInvoice(const Net::TSoapNode &N) {
  TIzibizInvoice R;
  R.ID = IzibizAttributeOrChild(N, QStringLiteral("ID"));
  R.UUID = IzibizAttributeOrChild(N, QStringLiteral("UUID"));
  R.LIST_ID = IzibizAttributeOrChild(N, QStringLiteral("LIST_ID"));
  // Without a HEADER the header texts stay empty, and IzibizToInvoiceInfo later turns them into
  // the date 0 and the amount 0 instead of failing.
  if (const Net::TSoapNode *H = N.Child(QStringLiteral("HEADER"))) {
    R.HEADER.SENDER = NodeText(*H, QStringLiteral("SENDER"));
    R.HEADER.RECEIVER = NodeText(*H, QStringLiteral("RECEIVER"));
    R.HEADER.SUPPLIER = NodeText(*H, QStringLiteral("SUPPLIER"));
    R.HEADER.CUSTOMER = NodeText(*H, QStringLiteral("CUSTOMER"));
    R.HEADER.FROM = NodeText(*H, QStringLiteral("FROM"));
    R.HEADER.TO = NodeText(*H, QStringLiteral("TO"));
    R.HEADER.PROFILEID = NodeText(*H, QStringLiteral("PROFILEID"));
    R.HEADER.INVOICE_TYPE_CODE = NodeText(*H, QStringLiteral("INVOICE_TYPE_CODE"));
    R.HEADER.STATUS = NodeText(*H, QStringLiteral("STATUS"));
    R.HEADER.STATUS_DESCRIPTION = NodeText(*H, QStringLiteral("STATUS_DESCRIPTION"));
    R.HEADER.ISSUE_DATE = NodeText(*H, QStringLiteral("ISSUE_DATE"));
    R.HEADER.CDATE = NodeText(*H, QStringLiteral("CDATE"));
    // The node itself is needed here, not just NodeText, because the currency is an attribute of
    // the same element.
    if (const Net::TSoapNode *A = H->Child(QStringLiteral("PAYABLE_AMOUNT"))) {
      R.HEADER.PAYABLE_AMOUNT = A->Text;
      R.HEADER.PAYABLE_AMOUNT_currencyID = A->Attribute(QString(), QStringLiteral("currencyID"));
    }
  }
  return R;
}

TIzibizInvoiceStatus ReadIzibizInvoiceStatus(const Net::TSoapNode &N) {
  TIzibizInvoiceStatus R;
  R.ID = IzibizAttributeOrChild(N, QStringLiteral("ID"));
  R.UUID = IzibizAttributeOrChild(N, QStringLiteral("UUID"));
  R.STATUS = NodeText(N, QStringLiteral("STATUS"));
  R.STATUS_DESCRIPTION = NodeText(N, QStringLiteral("STATUS_DESCRIPTION"));
  // Codes are kept as texts, so leading zeros and non-numeric codes survive the reading.
  R.GIB_STATUS_CODE = NodeText(N, QStringLiteral("GIB_STATUS_CODE"));
  R.GIB_STATUS_DESCRIPTION = NodeText(N, QStringLiteral("GIB_STATUS_DESCRIPTION"));
  R.RESPONSE_CODE = NodeText(N, QStringLiteral("RESPONSE_CODE"));
  R.RESPONSE_DESCRIPTION = NodeText(N, QStringLiteral("RESPONSE_DESCRIPTION"));
  R.CDATE = NodeText(N, QStringLiteral("CDATE"));
  R.ENVELOPE_IDENTIFIER = NodeText(N, QStringLiteral("ENVELOPE_IDENTIFIER"));
  return R;
}

TIzibizGibUser ReadIzibizGibUser(const Net::TSoapNode &N) {
  TIzibizGibUser R;
  R.IDENTIFIER = NodeText(N, QStringLiteral("IDENTIFIER"));
  R.ALIAS = NodeText(N, QStringLiteral("ALIAS"));
  R.TITLE = NodeText(N, QStringLiteral("TITLE"));
  R.TYPE = NodeText(N, QStringLiteral("TYPE"));
  R.REGISTER_TIME = NodeText(N, QStringLiteral("REGISTER_TIME"));
  R.UNIT = NodeText(N, QStringLiteral("UNIT"));
  R.ALIAS_CREATION_TIME = NodeText(N, QStringLiteral("ALIAS_CREATION_TIME"));
  R.ACCOUNT_TYPE = NodeText(N, QStringLiteral("ACCOUNT_TYPE"));
  // Read as raw text and not with NodeBool, so a missing element ("") can still be told from an
  // explicit "false".
  R.DELETED = NodeText(N, QStringLiteral("DELETED"));
  R.ALIAS_DELETION_TIME = NodeText(N, QStringLiteral("ALIAS_DELETION_TIME"));
  R.DOCUMENT_TYPE = NodeText(N, QStringLiteral("DOCUMENT_TYPE"));
  return R;
}

QList<TIzibizInvoice> ReadIzibizInvoices(const Net::TSoapNode &N) {
  QList<TIzibizInvoice> L;
  // Only direct children are found, so N must be the element that holds the INVOICE elements
  // itself. The records own their texts and do not point back into the tree.
  for (const Net::TSoapNode *I : NodeChildren(N, QStringLiteral("INVOICE")))
    L << ReadIzibizInvoice(*I);
  return L;
}

QList<TIzibizGibUser> ReadIzibizGibUsers(const Net::TSoapNode &N) {
  QList<TIzibizGibUser> L;
  // Two element names are accepted, so the children are walked here instead of through
  // NodeChildren; users of both names keep their order in the answer. The comparison is
  // case-sensitive.
  for (const Net::TSoapNode &C : N.Children)
    if (C.Name == QLatin1String("USER") || C.Name == QLatin1String("GIBUSER"))
      L << ReadIzibizGibUser(C);
  return L;
}

std::unique_ptr<DkEF_InvoiceInfo> IzibizToInvoiceInfo(const TIzibizInvoice &A) {
  auto R = std::make_unique<DkEF_InvoiceInfo>();
  R->UUID = A.UUID;
  R->InvoiceId = A.ID;
  R->ServiceResult = Successful;
  // The code is derived from the description text, not from HEADER.STATUS, so a changed wording in
  // the answer can change the result.
  R->StatusCode = DkEGenelU::StatusFromStateName(A.HEADER.STATUS_DESCRIPTION);
  R->ServiceResultDescription = A.HEADER.STATUS_DESCRIPTION;
  R->StatusDescription = A.HEADER.STATUS_DESCRIPTION;
  R->Sendertaxid = A.HEADER.SENDER;
  R->Partyname = A.HEADER.SUPPLIER;
  // Whole days are the date and the fraction is the time: "2024-03-05T18:00:00" gives that day's
  // number and 0.75. A date alone gives the time 0, and an unreadable text gives 0 for both.
  const TDateTime Issue = XSDateTimeValue(A.HEADER.ISSUE_DATE);
  R->Issuedate = std::floor(Issue);
  R->Issuetime = Issue - std::floor(Issue);
  // A missing or unreadable amount becomes 0 and cannot be told from a real zero afterwards.
  R->Payableamount = StrToAmount(A.HEADER.PAYABLE_AMOUNT, 0);
  // Turkish letters are folded as well, so "satış" becomes "SATIS" and can be compared with plain
  // ASCII codes.
  R->Invoicetypecode = ToUpperASCII(A.HEADER.INVOICE_TYPE_CODE);
  R->Profileid = A.HEADER.PROFILEID;
  R->Createdate = XSDateTimeValue(A.HEADER.CDATE);
  R->DocumentCurrency = A.HEADER.PAYABLE_AMOUNT_currencyID;
  return R;
}

std::unique_ptr<DkEF_InvoicePack> IzibizToInvoicePack(const QList<TIzibizInvoice> &A) {
  auto R = std::make_unique<DkEF_InvoicePack>();
  // Set before the loop and not changed by it, so a pack without invoices is Successful too,
  // unlike an empty customer list.
  R->ServiceResult = Successful;
  for (const TIzibizInvoice &I : A)
    R->Invoices.push_back(IzibizToInvoiceInfo(I));
  return R;
}

std::unique_ptr<DkEF_InvoiceState> IzibizStatusToInvoiceState(const TIzibizInvoiceStatus &A) {
  auto R = std::make_unique<DkEF_InvoiceState>();
  // Fixed whatever state the invoice is in; the state itself has to be read from StatusCode.
  R->ServiceResult = Successful;
  R->UUID = A.UUID;
  R->InvoiceId = A.ID;
  R->StatusCode = DkEGenelU::StatusFromStateName(A.STATUS_DESCRIPTION);
  R->StatusDescription = A.STATUS;
  return R;
}

std::unique_ptr<DkEF_EnvelopeState> InvoiceInfoToEnvelopeState(const DkEF_InvoiceInfo &AInfo) {
  auto R = std::make_unique<DkEF_EnvelopeState>();
  R->ErrorCode = AInfo.ErrorCode;
  R->ServiceResult = AInfo.ServiceResult;
  R->ServiceResultDescription = AInfo.ServiceResultDescription;
  auto S = std::make_unique<DkEF_InvoiceState>();
  S->ServiceResult = AInfo.ServiceResult;
  S->ServiceResultDescription = AInfo.ServiceResultDescription;
  S->UUID = AInfo.UUID;
  S->InvoiceId = AInfo.InvoiceId;
  S->StatusCode = AInfo.StatusCode;
  S->StatusDescription = AInfo.StatusDescription;
  S->ErrorCode = AInfo.ErrorCode;
  // The envelope takes over ownership and S is null afterwards, so its fields must be filled
  // before this step.
  R->Invoices.push_back(std::move(S));
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomer> IzibizToCustomer(const TIzibizGibUser &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomer>();
  R->TaxIdOrPersonalId = A.IDENTIFIER;
  R->Alias = A.ALIAS;
  R->Type_ = A.TYPE;
  R->Name_ = A.TITLE;
  // A blank text gives 0, but unlike XSDateTimeValue this reader raises on a malformed one, and
  // "2024-01-05T10:00:00+03:00" counts as malformed because of its zone.
  R->RegisterTime = TextToDateTime(A.REGISTER_TIME);
  R->AliasCreateDate = TextToDateTime(A.ALIAS_CREATION_TIME);
  // The record has no separate first creation time, so the alias's date serves for both.
  R->FirstCreationTime = R->AliasCreateDate;
  R->IsExist = true;
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerList> IzibizToCustomerList(const QList<TIzibizGibUser> &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerList>();
  // An exception from one user's date texts leaves the whole function, so the caller gets no
  // partial list.
  for (const TIzibizGibUser &U : A)
    R->CustomerInfoList.push_back(IzibizToCustomer(U));
  // Judged by the finished list, so this must stay after the loop.
  R->ServiceResult = R->CustomerInfoList.empty() ? Error : Successful;
  if (R->CustomerInfoList.empty())
    R->ServiceResultDescription = QStringLiteral("0 Adet Posta Etkiketi Alındı");
  return R;
}

} // namespace DkEFaturaTypeConverter_IZIBIZU

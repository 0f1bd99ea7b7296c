/*
 * Converts the records of invoices, e-archive invoices and user aliases into result objects, with
 * readers for the two invoice kinds that copy element texts from the answer's tree. Parsing is
 * left to the converters, except for the e-archive status, which its reader already turns into a
 * number through EnumIndex and EArchiveStatusNames. Dates go through XSDateTimeValue, so an
 * unreadable one becomes 0 instead of raising an error. SuperWholeDays and SuperTimeOfDay split
 * the issue moment in the same way for both invoice kinds.
 */
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_SUPERU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/net/SoapClient.h"

#include <cmath>

using namespace DkEFaturaU;
using DkEFaturaTypeConverterU::NodeText;
using DkEFaturaTypeConverterU::XSDateTimeValue;

namespace DkEFaturaTypeConverter_SUPERU {

namespace {
const QString CSuperNoAlias = QStringLiteral("0 Adet Posta Etkiketi Alındı");

// Drops a time of day that comes with the date; an empty or unreadable text stays 0.
TDateTime SuperWholeDays(const QString &AText) { return std::floor(XSDateTimeValue(AText)); }
// Accepts a time alone or a full date-time: "18:00:00" and "2024-03-05T18:00:00" both give 0.75,
// because the whole days are subtracted.
TDateTime SuperTimeOfDay(const QString &AText) {
  const TDateTime V = XSDateTimeValue(AText);
  return V - std::floor(V);
}
} // namespace

// Accepts an enumeration value as a number or as a name. With EArchiveStatusNames, "3" and "
// WaitingReport " both give 3; an empty text or a name not in the list gives -1. Names are
// compared case-sensitively.
int EnumIndex(const QString &AText, const QStringList &ANames) {
  const QString T = AText.trimmed();
  bool Number = false;
  const int N = T.toInt(&Number);
  // The number is returned without a check against the list, so "99" gives 99; a caller must test
  // the range before using the result as an index into ANames.
  if (Number)
    return N;
  return int(ANames.indexOf(T));
}

// The position of a name is its value, from Draft = 0 to CancelReportCreateError = 11, so
// inserting or reordering names would change the number of every name that moves. The list is
// built on the first call, and the reference stays valid for later use.
const QStringList &EArchiveStatusNames() {
  static const QStringList Names = {
      QStringLiteral("Draft"),          QStringLiteral("InSignQueue"),
      QStringLiteral("SignError"),      QStringLiteral("WaitingReport"),
      QStringLiteral("InReportQueue"),  QStringLiteral("ReportCreated"),
      QStringLiteral("ReportCreateError"), QStringLiteral("WaitingCancelReportNotReported"),
      QStringLiteral("WaitingCancelReport"), QStringLiteral("InCancelReportQueue"),
      QStringLiteral("CancelReportCreated"), QStringLiteral("CancelReportCreateError")};
  return Names;
}

TSuperInvoice ReadSuperInvoice(const Net::TSoapNode &N) {
  TSuperInvoice R;
  R.InvoiceUUID = NodeText(N, QStringLiteral("InvoiceUUID"));
  R.ProfileId = NodeText(N, QStringLiteral("ProfileId"));
  R.DocumentId = NodeText(N, QStringLiteral("DocumentId"));
  R.IssueDate = NodeText(N, QStringLiteral("IssueDate"));
  R.IssueTime = NodeText(N, QStringLiteral("IssueTime"));
  R.DocumentType = NodeText(N, QStringLiteral("DocumentType"));
  R.DocumentCurrencyCode = NodeText(N, QStringLiteral("DocumentCurrencyCode"));
  R.SupplierId = NodeText(N, QStringLiteral("SupplierId"));
  R.SupplierTitle = NodeText(N, QStringLiteral("SupplierTitle"));
  R.TaxTotal = NodeText(N, QStringLiteral("TaxTotal"));
  R.PayableAmount = NodeText(N, QStringLiteral("PayableAmount"));
  // Stays a text, unlike the e-archive status, because SuperToInvoiceInfo hands it to
  // StatusFromGIBCode2 as it came.
  R.Status = NodeText(N, QStringLiteral("Status"));
  R.StatusDescription = NodeText(N, QStringLiteral("StatusDescription"));
  R.CreateAt = NodeText(N, QStringLiteral("CreateAt"));
  return R;
}

TSuperEArchiveInvoice ReadSuperEArchiveInvoice(const Net::TSoapNode &N) {
  TSuperEArchiveInvoice R;
  R.InvoiceUUID = NodeText(N, QStringLiteral("InvoiceUUID"));
  R.DocumentId = NodeText(N, QStringLiteral("DocumentId"));
  R.IssueDate = NodeText(N, QStringLiteral("IssueDate"));
  R.IssueTime = NodeText(N, QStringLiteral("IssueTime"));
  R.SupplierId = NodeText(N, QStringLiteral("SupplierId"));
  R.SupplierTitle = NodeText(N, QStringLiteral("SupplierTitle"));
  R.TaxTotal = NodeText(N, QStringLiteral("TaxTotal"));
  R.PayableAmount = NodeText(N, QStringLiteral("PayableAmount"));
  R.StatusDescription = NodeText(N, QStringLiteral("StatusDescription"));
  // The -1 of a missing or unknown name is raised to 0, the same value as Draft, so Status is
  // never negative but 0 does not prove that the service sent Draft.
  R.Status = std::max(0, EnumIndex(NodeText(N, QStringLiteral("Status")), EArchiveStatusNames()));
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomer> SuperToCustomer(const TSuperUserAlias &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomer>();
  R->TaxIdOrPersonalId = A.Identifier;
  R->Alias = A.Alias;
  R->Type_ = A.Type;
  R->Name_ = A.Title;
  R->RegisterTime = XSDateTimeValue(A.AliasCreateDate);
  // Both dates come from the one AliasCreateDate text, so they are always equal here; only
  // FirstCreationTime has its own source.
  R->AliasCreateDate = R->RegisterTime;
  R->FirstCreationTime = XSDateTimeValue(A.FirstCreateDate);
  R->IsExist = true;
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerList> SuperToCustomerList(const QList<TSuperUserAlias> &AValue) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerList>();
  for (const TSuperUserAlias &A : AValue)
    R->CustomerInfoList.push_back(SuperToCustomer(A));
  // An empty list is reported as Error, so a caller that checks only ServiceResult also notices
  // that no alias was found.
  if (R->CustomerInfoList.empty()) {
    R->ServiceResult = Error;
    R->ServiceResultDescription = CSuperNoAlias;
  } else {
    R->ServiceResult = Successful;
  }
  return R;
}

std::unique_ptr<DkEF_InvoiceInfo> SuperToInvoiceInfo(const TSuperInvoice &A) {
  auto R = std::make_unique<DkEF_InvoiceInfo>();
  R->UUID = A.InvoiceUUID;
  R->StatusCode = DkEGenelU::StatusFromGIBCode2(A.Status);
  R->ErrorCode = 0;
  R->ServiceResult = Successful;
  R->ServiceResultDescription = A.StatusDescription;
  R->StatusDescription = A.StatusDescription;
  R->InvoiceId = A.DocumentId;
  R->Sendertaxid = A.SupplierId;
  R->Partyname = A.SupplierTitle;
  // Date and time arrive in separate elements, and each helper discards the other half, so adding
  // Issuedate and Issuetime gives the moment without counting a day or time twice.
  R->Issuedate = SuperWholeDays(A.IssueDate);
  R->Issuetime = SuperTimeOfDay(A.IssueTime);
  // "125.40" is read correctly whatever the program's decimal separator is, since StrToAmount
  // replaces the dot; a missing amount gives 0.
  R->Payableamount = DkEFaturaTypeConverterU::StrToAmount(A.PayableAmount, 0);
  R->TaxTotalAmount = DkEFaturaTypeConverterU::StrToAmount(A.TaxTotal, 0);
  R->Invoicetypecode = DkEFaturaTypeConverterU::ToUpperASCII(A.DocumentType);
  R->Profileid = A.ProfileId;
  R->Createdate = XSDateTimeValue(A.CreateAt);
  R->DocumentCurrency = A.DocumentCurrencyCode;
  return R;
}

// StatusCode, Invoicetypecode, Profileid, Createdate and DocumentCurrency are not set and keep
// their defaults. The numeric A.Status is not passed on either, so a caller that needs it must
// take it from the record.
std::unique_ptr<DkEF_InvoiceInfo> SuperEArchiveToInvoiceInfo(const TSuperEArchiveInvoice &A) {
  auto R = std::make_unique<DkEF_InvoiceInfo>();
  R->UUID = A.InvoiceUUID;
  R->InvoiceId = A.DocumentId;
  R->Sendertaxid = A.SupplierId;
  R->Partyname = A.SupplierTitle;
  R->Issuedate = SuperWholeDays(A.IssueDate);
  R->Issuetime = SuperTimeOfDay(A.IssueTime);
  R->Payableamount = DkEFaturaTypeConverterU::StrToAmount(A.PayableAmount, 0);
  R->TaxTotalAmount = DkEFaturaTypeConverterU::StrToAmount(A.TaxTotal, 0);
  R->ServiceResultDescription = A.StatusDescription;
  R->StatusDescription = A.StatusDescription;
  R->ServiceResult = Successful;
  R->ErrorCode = 0;
  return R;
}

} // namespace DkEFaturaTypeConverter_SUPERU

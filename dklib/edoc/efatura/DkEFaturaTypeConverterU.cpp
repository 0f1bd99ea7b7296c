/*
 * Turns the XML answers of the DTP and EDM services into the result objects of the e-invoice code,
 * in two steps. The Read functions copy a node into a plain record, leaving dates and amounts as
 * text, and the conversion functions build from that record a new object that the caller owns.
 * Small readers at the top fetch a child by name and treat a missing one as empty, so an
 * incomplete answer gives default values instead of an error. The parsers between the two turn
 * text into dates, amounts and currency numbers. Lists keep the order of the answer.
 */
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"

#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

using namespace DkEFaturaU;

namespace DkEFaturaTypeConverterU {

// --- Readers of the answer's tree.

QString NodeText(const Net::TSoapNode &ANode, const QString &AName) {
  // A missing child and an empty one give the same empty text; a caller that must tell them apart
  // has to ask for the child itself.
  const Net::TSoapNode *C = ANode.Child(AName);
  return C ? C->Text : QString();
}

// Missing or non-numeric text gives 0, so an error code of 0 can also mean that the element did
// not come.
int NodeInt(const Net::TSoapNode &ANode, const QString &AName) { return NodeText(ANode, AName).trimmed().toInt(); }

bool NodeBool(const Net::TSoapNode &ANode, const QString &AName) {
  const QString T = NodeText(ANode, AName).trimmed();
  // These are the two spellings of true in XML Schema. The comparison is case-sensitive, and all
  // other text, even "True", is false.
  return T == QLatin1String("true") || T == QLatin1String("1");
}

QByteArray NodeBytes(const Net::TSoapNode &ANode, const QString &AName) {
  // A missing element gives an empty array. Characters outside the Base64 alphabet, such as line
  // breaks in a wrapped text, are skipped by the decoder.
  return QByteArray::fromBase64(NodeText(ANode, AName).toLatin1());
}

// For elements repeated directly under the node. The pointers lead into ANode's own children, so
// they hold only while that tree exists unchanged.
QList<const Net::TSoapNode *> NodeChildren(const Net::TSoapNode &ANode, const QString &AName) {
  QList<const Net::TSoapNode *> L;
  for (const Net::TSoapNode &C : ANode.Children)
    if (C.Name == AName)
      L << &C;
  return L;
}

// For a list inside a wrapper element: the items are taken whatever their names are. A missing
// wrapper gives an empty list, and the pointers are bound to the tree's lifetime here too.
QList<const Net::TSoapNode *> NodeItems(const Net::TSoapNode &ANode, const QString &AName) {
  QList<const Net::TSoapNode *> L;
  if (const Net::TSoapNode *A = ANode.Child(AName))
    for (const Net::TSoapNode &C : A->Children)
      L << &C;
  return L;
}

// Only this exact word is a success; an empty or missing result therefore counts as Error.
TProcessState ResultOf(const QString &AText) { return AText.trimmed() == QLatin1String("Successful") ? Successful : Error; }

// --- Parsers.

long double StrToAmount(const QString &AText, long double ADefault) {
  // The services write a dot, but TryStrToFloat expects the separator of the program's settings:
  // with a comma set, "1234.56" is read as "1234,56". The value passes through a double, so the
  // wider return type adds no precision.
  QString T = AText;
  T.replace(QLatin1Char('.'), FormatSettings.DecimalSeparator);
  double V = 0;
  return TryStrToFloat(T, V) ? static_cast<long double>(V) : ADefault;
}

// Cuts the text from the left, one part at a time: "14:05:09.250" gives 14 hours, then 5 minutes
// from "05:09.250", then 250 milliseconds and 9 seconds from "09.250". Empty text is time 0.
// Without a colon, StrToInt is handed an empty string.
TDateTime TimeTextToTime(const QString &AText) {
  QString S = AText.trimmed();
  if (S.isEmpty())
    return 0;
  qsizetype P = S.indexOf(QLatin1Char(':'));
  const int Hours = StrToInt(S.left(P < 0 ? 0 : P));
  S.remove(0, P + 1);
  P = S.indexOf(QLatin1Char(':'));
  const int Minutes = StrToInt(S.left(P < 0 ? 0 : P));
  S.remove(0, P + 1);
  int MSec = 0;
  // The fraction has to be cut off before the seconds are read, because StrToInt takes whole
  // numbers only.
  P = S.indexOf(QLatin1Char('.'));
  if (P >= 0) {
    MSec = StrToInt(S.mid(P + 1));
    S.truncate(P);
  }
  const int Seconds = StrToInt(S);
  return EncodeTime(Hours, Minutes, Seconds, MSec);
}

TDateTime DateTimeTextToDateTime(const QString &AText) {
  // Finds where the date ends. "2024-03-15T10:20:30" splits at 10. Without a T, a dash makes the
  // whole text a date, and with neither the whole text is a time.
  qsizetype P = AText.indexOf(QLatin1Char('T'));
  if (P < 0)
    P = AText.contains(QLatin1Char('-')) ? AText.size() : -1;
  const QString DatePart = P < 0 ? QString() : AText.left(P).trimmed();
  // With P at the end of the text this is empty, and with P at -1 it is the full text, so the
  // three forms need no separate branches.
  const QString TimePart = AText.mid(P + 1).trimmed();
  TDateTime Result = 0;
  if (!DatePart.isEmpty()) {
    // For "2024-03-15" the dashes are at 4 and 7: the year is the first 4 characters, the month
    // the 2 from position 5, and the day the rest from position 8. Fewer than two dashes raise a
    // conversion error.
    const qsizetype D1 = DatePart.indexOf(QLatin1Char('-'));
    const qsizetype D2 = D1 < 0 ? -1 : DatePart.indexOf(QLatin1Char('-'), D1 + 1);
    if (D1 < 0 || D2 < 0)
      ConvertError(TConvertKind::Date, DatePart);
    Result = EncodeDate(StrToInt(DatePart.left(D1)), StrToInt(DatePart.mid(D1 + 1, D2 - D1 - 1)),
                        StrToInt(DatePart.mid(D2 + 1)));
  }
  // A TDateTime holds days in its whole part and the time in its fraction, so the two add up; a
  // time alone keeps day 0.
  return Result + TimeTextToTime(TimePart);
}

// Blank text gives 0, which stands for no date in the result objects.
TDateTime TextToDateTime(const QString &AText) {
  return AText.trimmed().isEmpty() ? 0 : DateTimeTextToDateTime(AText);
}

// Tries date with time, then date, then time, and takes the first value that is not 0. Since 0
// means "not this form", a value that really is 0 passes through all three and still ends as 0.
TDateTime XSDateTimeValue(const QString &AText) {
  // A typed field may also come as a date or a time alone.
  if (const TDateTime V = DkEGenelU::XSDateTimeToDateTime(AText); V != 0)
    return V;
  if (const TDateTime D = DkEGenelU::XSDateToDate(AText); D != 0)
    return D;
  return DkEGenelU::XSTimeToTime(AText);
}

// Gives codes that can be compared as plain ASCII: "satış" becomes "SATIS". QString::toUpper would
// keep the Turkish letters, turning ş into Ş. Each character is replaced in place, so the length
// stays the same.
QString ToUpperASCII(const QString &AText) {
  QString R = AText;
  for (QChar &C : R) {
    switch (C.unicode()) {
    case u'ç':
    case u'Ç':
      C = QLatin1Char('C');
      break;
    case u'ğ':
    case u'Ğ':
      C = QLatin1Char('G');
      break;
    case u'ı':
    case u'İ':
      C = QLatin1Char('I');
      break;
    case u'ö':
    case u'Ö':
      C = QLatin1Char('O');
      break;
    case u'ş':
    case u'Ş':
      C = QLatin1Char('S');
      break;
    case u'ü':
    case u'Ü':
      C = QLatin1Char('U');
      break;
    case u'\'':
      // The apostrophe is overwritten with a null character, not removed, so the text after it
      // keeps its position.
      C = QChar(0);
      break;
    default:
      // Only a to z are raised here; digits, signs, capitals and other letters stay as they are.
      if (C.unicode() >= u'a' && C.unicode() <= u'z')
        C = QChar(C.unicode() - u'a' + u'A');
    }
  }
  return R;
}

namespace {

// The position in this table is the currency's number: AED is 0, AFN is 1 and ZWD, the last, is
// 168. Moving or inserting an entry renumbers those after it, which matters to any code that keeps
// these numbers.
const char *const CCurrencies[] = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZM", "BAM", "BBD", "BDT", "BGN", "BHD", "BIF", "BMD",
    "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BYR", "BZD", "CAD", "CDF", "CHF", "CLP", "CNY", "COP", "CRC", "CUP", "CVE",
    "CYP", "CZK", "DJF", "DKK", "DOP", "DZD", "EEK", "EGP", "ERN", "ETB", "EUR", "FJD", "FKP", "GBP", "GEL", "GHC", "GIP",
    "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HRK", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD", "JOD",
    "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL", "LTL", "LVL",
    "LYD", "MAD", "MDL", "MGF", "MKD", "MMK", "MNT", "MOP", "MRO", "MTL", "MUR", "MVR", "MWK", "MXN", "MYR", "MZM", "NAD",
    "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "ROL", "RUB", "RWF",
    "SAR", "SBD", "SCR", "SDD", "SEK", "SGD", "SHP", "SIT", "SKK", "SLL", "SOS", "SRG", "STD", "SVC", "SYP", "SZL", "THB",
    "TJS", "TMM", "TND", "TOP", "TRL", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "USS", "UYU", "UZS", "VEB", "VND",
    "VUV", "WST", "XAF", "XAG", "XAU", "XCD", "XDR", "XOF", "XPD", "XPF", "XPT", "YER", "YUM", "ZAR", "ZMK", "ZWD"};
constexpr int CCurrencyCount = int(sizeof CCurrencies / sizeof CCurrencies[0]);
// Stops the build when an entry is lost or added by accident; it does not notice two entries that
// changed places.
static_assert(CCurrencyCount == 169);

} // namespace

// A number outside the table, including the -1 that CurrencyValue gives for an unknown code,
// becomes empty text.
QString CurrencyCodeText(int AValue) {
  return AValue >= 0 && AValue < CCurrencyCount ? QString::fromLatin1(CCurrencies[AValue]) : QString();
}

// The match is exact and case-sensitive, so callers trim the code first. The search goes through
// the whole table and does not depend on its order.
int CurrencyValue(const QString &ACode) {
  for (int I = 0; I < CCurrencyCount; ++I)
    if (ACode == QLatin1String(CCurrencies[I]))
      return I;
  return -1;
}

// --- DTP records.

TDTPInvoiceStateResult ReadDTPInvoiceState(const Net::TSoapNode &N) {
  // The result stays as the service's word here; ResultOf judges it when the record is converted.
  TDTPInvoiceStateResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.UUID = NodeText(N, QStringLiteral("UUID"));
  R.InvoiceId = NodeText(N, QStringLiteral("InvoiceId"));
  R.StatusCode = NodeInt(N, QStringLiteral("StatusCode"));
  R.StatusDescription = NodeText(N, QStringLiteral("StatusDescription"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  return R;
}

TDTPEArchiveInvoiceStateResult ReadDTPEArchiveInvoiceState(const Net::TSoapNode &N) {
  TDTPEArchiveInvoiceStateResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.UUID = NodeText(N, QStringLiteral("UUID"));
  R.InvoiceId = NodeText(N, QStringLiteral("InvoiceId"));
  R.InvoiceStatusCode = NodeInt(N, QStringLiteral("InvoiceStatusCode"));
  R.InvoiceStatusDescription = NodeText(N, QStringLiteral("InvoiceStatusDescription"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  return R;
}

TDTPEnvelopeStateResult ReadDTPEnvelopeState(const Net::TSoapNode &N) {
  // One record serves two conversions, the envelope state and the e-archive state, which treat its
  // invoices differently when the service reports an error.
  TDTPEnvelopeStateResult R;
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.InstanceIdentifier = NodeText(N, QStringLiteral("InstanceIdentifier"));
  R.Source = NodeText(N, QStringLiteral("Source"));
  for (const Net::TSoapNode *I : NodeItems(N, QStringLiteral("Invoices")))
    R.Invoices << ReadDTPInvoiceState(*I);
  return R;
}

TDTPInvoiceInfoResult ReadDTPInvoiceInfo(const Net::TSoapNode &N) {
  // Dates, times and amounts are kept as text and parsed in DTPToInvoiceInfo. Only the document in
  // ReturnValue is decoded already at this step.
  TDTPInvoiceInfoResult R;
  R.UUID = NodeText(N, QStringLiteral("UUID"));
  R.StatusCode = NodeInt(N, QStringLiteral("StatusCode"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.InvoiceId = NodeText(N, QStringLiteral("InvoiceId"));
  R.Sendertaxid = NodeText(N, QStringLiteral("Sendertaxid"));
  R.Partyname = NodeText(N, QStringLiteral("Partyname"));
  R.Invoicetypecode = NodeText(N, QStringLiteral("Invoicetypecode"));
  R.Profileid = NodeText(N, QStringLiteral("Profileid"));
  R.StatusDescription = NodeText(N, QStringLiteral("StatusDescription"));
  R.DocumentCurrency = NodeText(N, QStringLiteral("DocumentCurrency"));
  R.Issuedate = NodeText(N, QStringLiteral("Issuedate"));
  R.Issuetime = NodeText(N, QStringLiteral("Issuetime"));
  R.PaymentDueDate = NodeText(N, QStringLiteral("PaymentDueDate"));
  R.Createdate = NodeText(N, QStringLiteral("Createdate"));
  R.Payableamount = NodeText(N, QStringLiteral("Payableamount"));
  R.TaxTotalAmount = NodeText(N, QStringLiteral("TaxTotalAmount"));
  R.AllowanceTotalAmount = NodeText(N, QStringLiteral("AllowanceTotalAmount"));
  R.ReturnValue = NodeBytes(N, QStringLiteral("ReturnValue"));
  return R;
}

TDTPInvoicePackResult ReadDTPInvoicePack(const Net::TSoapNode &N) {
  // The pack has a result of its own, and each invoice in it carries another, so one can fail
  // without the other.
  TDTPInvoicePackResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  for (const Net::TSoapNode *I : NodeItems(N, QStringLiteral("Invoices")))
    R.Invoices << ReadDTPInvoiceInfo(*I);
  return R;
}

TDTPEInvoiceCustomerResult ReadDTPCustomer(const Net::TSoapNode &N) {
  // Used for the full customer list and for both halves of an update. IsExist is false when the
  // element is missing.
  TDTPEInvoiceCustomerResult R;
  R.TaxIdOrPersonalId = NodeText(N, QStringLiteral("TaxIdOrPersonalId"));
  R.Alias = NodeText(N, QStringLiteral("Alias"));
  R.Type = NodeText(N, QStringLiteral("Type"));
  R.Name = NodeText(N, QStringLiteral("Name"));
  R.RegisterTime = NodeText(N, QStringLiteral("RegisterTime"));
  R.AliasCreateDate = NodeText(N, QStringLiteral("AliasCreateDate"));
  R.FirstCreationTime = NodeText(N, QStringLiteral("FirstCreationTime"));
  R.IsExist = NodeBool(N, QStringLiteral("IsExist"));
  return R;
}

TDTPEInvoiceCustomerListResult ReadDTPCustomerList(const Net::TSoapNode &N) {
  // The answer can carry the customers as a decoded CSV file, as a list of items or both;
  // whichever is missing stays empty.
  TDTPEInvoiceCustomerListResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  R.CSVFile = NodeBytes(N, QStringLiteral("CSVFile"));
  for (const Net::TSoapNode *I : NodeItems(N, QStringLiteral("CustomerInfoList")))
    R.CustomerInfoList << ReadDTPCustomer(*I);
  return R;
}

TDTPEInvoiceCustomerListUpdateResult ReadDTPCustomerListUpdate(const Net::TSoapNode &N) {
  TDTPEInvoiceCustomerListUpdateResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  for (const Net::TSoapNode *I : NodeItems(N, QStringLiteral("DeletedList")))
    R.DeletedList << ReadDTPCustomer(*I);
  for (const Net::TSoapNode *I : NodeItems(N, QStringLiteral("InsertedList")))
    R.InsertedList << ReadDTPCustomer(*I);
  return R;
}

TDTPResponseResult ReadDTPResponse(const Net::TSoapNode &N) {
  // AcceptOrRejectInvoice is false both when the service says so and when the element is missing,
  // so the result and the error code have to be read with it.
  TDTPResponseResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  R.AcceptOrRejectInvoice = NodeBool(N, QStringLiteral("AcceptOrRejectInvoice"));
  R.ErrorCode = NodeInt(N, QStringLiteral("ErrorCode"));
  return R;
}

TDTPDBJobProcessResult ReadDTPDBJobProcess(const Net::TSoapNode &N) {
  TDTPDBJobProcessResult R;
  R.ServiceResult = NodeText(N, QStringLiteral("ServiceResult"));
  R.ServiceResultDescription = NodeText(N, QStringLiteral("ServiceResultDescription"));
  return R;
}

// The invoice's own result word decides here, not that of the envelope around it.
std::unique_ptr<DkEF_InvoiceState> DTPToInvoiceState(const TDTPInvoiceStateResult &A) {
  auto R = std::make_unique<DkEF_InvoiceState>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->UUID = A.UUID;
  R->InvoiceId = A.InvoiceId;
  R->StatusCode = A.StatusCode;
  R->StatusDescription = A.StatusDescription;
  R->ErrorCode = A.ErrorCode;
  return R;
}

std::unique_ptr<DkEF_EArchiveInvoiceState> DTPToEArchiveInvoiceState(const TDTPEArchiveInvoiceStateResult &A) {
  auto R = std::make_unique<DkEF_EArchiveInvoiceState>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->UUID = A.UUID;
  R->InvoiceId = A.InvoiceId;
  R->InvoiceStatusCode = A.InvoiceStatusCode;
  R->InvoiceStatusDescription = A.InvoiceStatusDescription;
  R->ErrorCode = A.ErrorCode;
  return R;
}

std::unique_ptr<DkEF_EnvelopeState> DTPToEnvelopeState(const TDTPEnvelopeStateResult &A) {
  auto R = std::make_unique<DkEF_EnvelopeState>();
  R->ErrorCode = A.ErrorCode;
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  // The invoices of a failed envelope are dropped: an Error answer with two invoices gives an
  // empty list. DTPToEArchiveState below keeps both in the same case.
  if (R->ServiceResult != Error)
    for (const auto &I : A.Invoices)
      R->Invoices.push_back(DTPToInvoiceState(I));
  return R;
}

std::unique_ptr<DkEF_EArchiveState> DTPToEArchiveState(const TDTPEnvelopeStateResult &A) {
  auto R = std::make_unique<DkEF_EArchiveState>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->InstanceIdentifier = A.InstanceIdentifier;
  R->Source = A.Source;
  R->ErrorCode = A.ErrorCode;
  // Copied whatever the result is, so the state of each invoice can still be read after an Error.
  for (const auto &I : A.Invoices)
    R->Invoices.push_back(DTPToInvoiceState(I));
  return R;
}

std::unique_ptr<DkEF_InvoiceInfo> DTPToInvoiceInfo(const TDTPInvoiceInfoResult &A) {
  // The document bytes in ReturnValue are not carried over; a caller that needs them takes them
  // from the record.
  auto R = std::make_unique<DkEF_InvoiceInfo>();
  R->UUID = A.UUID;
  R->StatusCode = A.StatusCode;
  R->ErrorCode = A.ErrorCode;
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->InvoiceId = A.InvoiceId;
  R->Sendertaxid = A.Sendertaxid;
  R->Partyname = A.Partyname;
  R->Invoicetypecode = A.Invoicetypecode;
  R->Profileid = A.Profileid;
  R->StatusDescription = A.StatusDescription;
  R->DocumentCurrency = A.DocumentCurrency;
  // These fields may hold a date, a time or both, so they go through the parser that tries each
  // form in turn. Text that fits none leaves 0.
  R->Issuedate = XSDateTimeValue(A.Issuedate);
  R->Issuetime = XSDateTimeValue(A.Issuetime);
  R->PaymentDueDate = XSDateTimeValue(A.PaymentDueDate);
  R->Createdate = XSDateTimeValue(A.Createdate);
  // An unreadable or missing amount becomes 0 and cannot be told from a real zero afterwards.
  R->Payableamount = StrToAmount(A.Payableamount, 0);
  R->TaxTotalAmount = StrToAmount(A.TaxTotalAmount, 0);
  R->AllowanceTotalAmount = StrToAmount(A.AllowanceTotalAmount, 0);
  return R;
}

std::unique_ptr<DkEF_InvoicePack> DTPToInvoicePack(const TDTPInvoicePackResult &A) {
  auto R = std::make_unique<DkEF_InvoicePack>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->ErrorCode = A.ErrorCode;
  // The list is filled even when the pack's result is Error; callers have to check ServiceResult
  // themselves.
  for (const auto &I : A.Invoices)
    R->Invoices.push_back(DTPToInvoiceInfo(I));
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomer> DTPToCustomer(const TDTPEInvoiceCustomerResult &A) {
  // Shared by the list and the update conversions, so a change here reaches the deleted and
  // inserted customers too.
  auto R = std::make_unique<DkEF_EInvoiceCustomer>();
  R->TaxIdOrPersonalId = A.TaxIdOrPersonalId;
  R->Alias = A.Alias;
  R->Type_ = A.Type;
  R->Name_ = A.Name;
  R->RegisterTime = XSDateTimeValue(A.RegisterTime);
  R->AliasCreateDate = XSDateTimeValue(A.AliasCreateDate);
  R->FirstCreationTime = XSDateTimeValue(A.FirstCreationTime);
  R->IsExist = A.IsExist;
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerList> DTPToCustomerList(const TDTPEInvoiceCustomerListResult &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerList>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->ErrorCode = A.ErrorCode;
  R->CSVFile = A.CSVFile;
  for (const auto &C : A.CustomerInfoList)
    R->CustomerInfoList.push_back(DTPToCustomer(C));
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> DTPToCustomerListUpdate(const TDTPEInvoiceCustomerListUpdateResult &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerListUpdate>();
  R->ServiceResult = ResultOf(A.ServiceResult);
  R->ServiceResultDescription = A.ServiceResultDescription;
  R->ErrorCode = A.ErrorCode;
  // The two lists stay apart, because a customer record says nothing about whether it was added or
  // removed.
  for (const auto &C : A.DeletedList)
    R->DeletedList.push_back(DTPToCustomer(C));
  for (const auto &C : A.InsertedList)
    R->InsertedList.push_back(DTPToCustomer(C));
  return R;
}

// --- EDM records.

TEDMRequestReturn ReadEDMRequestReturn(const Net::TSoapNode &N) {
  TEDMRequestReturn R;
  // The conversions below take 0 as success, and NodeInt also gives 0 when the element is missing.
  R.RETURN_CODE = NodeInt(N, QStringLiteral("RETURN_CODE"));
  // A list of texts: its items, or repeated elements of their own.
  for (const Net::TSoapNode *W : NodeChildren(N, QStringLiteral("WARNINGS"))) {
    // Two WARNINGS elements with the texts "a" and "b", or one WARNINGS with two children holding
    // them, both give the list "a", "b".
    if (W->Children.isEmpty())
      R.WARNINGS << W->Text;
    for (const Net::TSoapNode &C : W->Children)
      R.WARNINGS << C.Text;
  }
  return R;
}

namespace {

TEDMHeader ReadEDMHeader(const Net::TSoapNode &N) {
  // Everything stays text except the currency, which is stored as its number in the currency
  // table.
  TEDMHeader R;
  R.SENDER = NodeText(N, QStringLiteral("SENDER"));
  R.RECEIVER = NodeText(N, QStringLiteral("RECEIVER"));
  R.SUPPLIER = NodeText(N, QStringLiteral("SUPPLIER"));
  R.CUSTOMER = NodeText(N, QStringLiteral("CUSTOMER"));
  R.FROM = NodeText(N, QStringLiteral("FROM"));
  R.TO = NodeText(N, QStringLiteral("TO"));
  R.PROFILEID = NodeText(N, QStringLiteral("PROFILEID"));
  R.STATUS = NodeText(N, QStringLiteral("STATUS"));
  R.STATUS_DESCRIPTION = NodeText(N, QStringLiteral("STATUS_DESCRIPTION"));
  R.INVOICE_TYPE = NodeText(N, QStringLiteral("INVOICE_TYPE"));
  R.ISSUE_DATE = NodeText(N, QStringLiteral("ISSUE_DATE"));
  R.CDATE = NodeText(N, QStringLiteral("CDATE"));
  // Without this element both the amount and the currency keep the record's initial values. An
  // unknown or missing currencyID gives -1, which later turns into an empty currency code.
  if (const Net::TSoapNode *A = N.Child(QStringLiteral("PAYABLE_AMOUNT"))) {
    R.PAYABLE_AMOUNT = A->Text;
    R.PAYABLE_AMOUNT_Currency = CurrencyValue(A->Attribute(QString(), QStringLiteral("currencyID")).trimmed());
  }
  return R;
}

} // namespace

TEDMInvoice ReadEDMInvoice(const Net::TSoapNode &N) {
  TEDMInvoice R;
  // UUID and ID may come as attributes or as elements.
  R.UUID = N.Attribute(QString(), QStringLiteral("UUID"));
  if (R.UUID.isEmpty())
    R.UUID = NodeText(N, QStringLiteral("UUID"));
  R.ID = N.Attribute(QString(), QStringLiteral("ID"));
  if (R.ID.isEmpty())
    R.ID = NodeText(N, QStringLiteral("ID"));
  // An invoice without a HEADER keeps an untouched header record, so the conversions can read it
  // without a check.
  if (const Net::TSoapNode *H = N.Child(QStringLiteral("HEADER")))
    R.HEADER = ReadEDMHeader(*H);
  R.CONTENT = NodeBytes(N, QStringLiteral("CONTENT"));
  return R;
}

TEDMInvoiceStatus ReadEDMInvoiceStatus(const Net::TSoapNode &N) {
  // The status stands directly under the element here, not in a HEADER as it does for a full
  // invoice. The identifiers are looked for as attributes first, then as elements.
  TEDMInvoiceStatus R;
  R.UUID = N.Attribute(QString(), QStringLiteral("UUID"));
  if (R.UUID.isEmpty())
    R.UUID = NodeText(N, QStringLiteral("UUID"));
  R.ID = N.Attribute(QString(), QStringLiteral("ID"));
  if (R.ID.isEmpty())
    R.ID = NodeText(N, QStringLiteral("ID"));
  R.STATUS = NodeText(N, QStringLiteral("STATUS"));
  return R;
}

TEDMUser ReadEDMUser(const Net::TSoapNode &N) {
  // The times stay as text, because EDMToCustomerListUpdate needs to see whether a removal time
  // came at all.
  TEDMUser R;
  R.IDENTIFIER = NodeText(N, QStringLiteral("IDENTIFIER"));
  R.ALIAS = NodeText(N, QStringLiteral("ALIAS"));
  R.TITLE = NodeText(N, QStringLiteral("TITLE"));
  R.TYPE = NodeText(N, QStringLiteral("TYPE"));
  R.REGISTER_TIME = NodeText(N, QStringLiteral("REGISTER_TIME"));
  R.UNIT = NodeText(N, QStringLiteral("UNIT"));
  R.ALIAS_CREATION_TIME = NodeText(N, QStringLiteral("ALIAS_CREATION_TIME"));
  R.ALIAS_REMOVAL_TIME = NodeText(N, QStringLiteral("ALIAS_REMOVAL_TIME"));
  R.DOCUMENTTYPE = NodeText(N, QStringLiteral("DOCUMENTTYPE"));
  return R;
}

TEDMSendResponse ReadEDMSendResponse(const Net::TSoapNode &N) {
  TEDMSendResponse R;
  if (const Net::TSoapNode *Ret = N.Child(QStringLiteral("REQUEST_RETURN")))
    R.REQUEST_RETURN = ReadEDMRequestReturn(*Ret);
  // The invoices lie next to REQUEST_RETURN under the same node, so the whole node is passed on
  // and the other children are skipped by name.
  R.INVOICE = ReadEDMInvoices(N);
  return R;
}

QList<TEDMInvoice> ReadEDMInvoices(const Net::TSoapNode &N) {
  QList<TEDMInvoice> L;
  for (const Net::TSoapNode *I : NodeChildren(N, QStringLiteral("INVOICE")))
    L << ReadEDMInvoice(*I);
  return L;
}

QList<TEDMUser> ReadEDMUsers(const Net::TSoapNode &N) {
  // Takes only the direct USER children; an answer without any gives an empty list, which
  // EDMToCustomerList reports as an Error.
  QList<TEDMUser> L;
  for (const Net::TSoapNode *U : NodeChildren(N, QStringLiteral("USER")))
    L << ReadEDMUser(*U);
  return L;
}

std::unique_ptr<DkEF_InvoiceState> EDMToInvoiceState(const TEDMRequestReturn &AReturn, const TEDMInvoice &AInvoice) {
  // The result and the warnings come from the answer as a whole, so all invoices of one send share
  // them; only the identifiers and the status are the invoice's own.
  auto R = std::make_unique<DkEF_InvoiceState>();
  R->ServiceResult = AReturn.RETURN_CODE == 0 ? Successful : Error;
  // Joined without a separator: the warnings "a" and "b" become "ab".
  R->ServiceResultDescription = AReturn.WARNINGS.join(QString());
  R->UUID = AInvoice.UUID;
  R->InvoiceId = AInvoice.ID;
  R->StatusCode = DkEGenelU::StatusFromStateText(AInvoice.HEADER.STATUS);
  R->StatusDescription = AInvoice.HEADER.STATUS_DESCRIPTION;
  R->ErrorCode = 0;
  return R;
}

// With a return code of 5 the envelope gets ErrorCode 5 and Error, and its invoices are kept, each
// marked Error but with its own ErrorCode at 0. The code is therefore to be read from the
// envelope.
std::unique_ptr<DkEF_EnvelopeState> EDMToEnvelopeState(const TEDMSendResponse &A) {
  auto R = std::make_unique<DkEF_EnvelopeState>();
  R->ErrorCode = A.REQUEST_RETURN.RETURN_CODE;
  R->ServiceResult = R->ErrorCode == 0 ? Successful : Error;
  R->ServiceResultDescription = A.REQUEST_RETURN.WARNINGS.join(QString());
  for (const TEDMInvoice &I : A.INVOICE)
    R->Invoices.push_back(EDMToInvoiceState(A.REQUEST_RETURN, I));
  return R;
}

// Follows the same rules as the envelope state, so a change to one should be weighed for the
// other.
std::unique_ptr<DkEF_EArchiveState> EDMToEArchiveState(const TEDMSendResponse &A) {
  auto R = std::make_unique<DkEF_EArchiveState>();
  R->ErrorCode = A.REQUEST_RETURN.RETURN_CODE;
  R->ServiceResult = R->ErrorCode == 0 ? Successful : Error;
  R->ServiceResultDescription = A.REQUEST_RETURN.WARNINGS.join(QString());
  for (const TEDMInvoice &I : A.INVOICE)
    R->Invoices.push_back(EDMToInvoiceState(A.REQUEST_RETURN, I));
  return R;
}

std::unique_ptr<DkEF_InvoiceState> EDMStatusToInvoiceState(const TEDMInvoiceStatus &A) {
  // The status record has no return code, so the result is set to Successful without a test. The
  // caller has to deal with a failed request before it converts.
  auto R = std::make_unique<DkEF_InvoiceState>();
  R->ServiceResult = Successful;
  R->UUID = A.UUID;
  R->InvoiceId = A.ID;
  R->StatusCode = DkEGenelU::StatusFromStateText(A.STATUS);
  // The service's own word is kept as the description, so a status that has no clear number can
  // still be shown.
  R->StatusDescription = A.STATUS;
  return R;
}

std::unique_ptr<DkEF_EArchiveInvoiceState> EDMStatusToEArchiveInvoiceState(const TEDMInvoiceStatus &A) {
  // Differs from EDMStatusToInvoiceState only in the object it fills; here too the success is
  // assumed and not read from the answer.
  auto R = std::make_unique<DkEF_EArchiveInvoiceState>();
  R->ServiceResult = Successful;
  R->UUID = A.UUID;
  R->InvoiceId = A.ID;
  R->InvoiceStatusCode = DkEGenelU::StatusFromStateText(A.STATUS);
  R->InvoiceStatusDescription = A.STATUS;
  return R;
}

std::unique_ptr<DkEF_InvoiceInfo> EDMToInvoiceInfo(const TEDMInvoice &A) {
  auto R = std::make_unique<DkEF_InvoiceInfo>();
  R->UUID = A.UUID;
  R->InvoiceId = A.ID;
  R->ServiceResult = Successful;
  R->StatusCode = DkEGenelU::StatusFromStateText(A.HEADER.STATUS);
  R->ServiceResultDescription = A.HEADER.STATUS_DESCRIPTION;
  R->StatusDescription = A.HEADER.STATUS_DESCRIPTION;
  // The party shown is the sending side: the tax number comes from SENDER and the name from
  // SUPPLIER.
  R->Sendertaxid = A.HEADER.SENDER;
  R->Partyname = A.HEADER.SUPPLIER;
  const TDateTime Issue = XSDateTimeValue(A.HEADER.ISSUE_DATE);
  // Splits one value into day and time: 45000.75 gives the date 45000 and the time 0.75, which is
  // 18:00. A date without a time leaves 0 for the time.
  R->Issuedate = std::floor(Issue);
  R->Issuetime = Issue - std::floor(Issue);
  R->Payableamount = StrToAmount(A.HEADER.PAYABLE_AMOUNT, 0);
  // Brought to plain capitals so that spellings with Turkish letters or lower case compare equal:
  // "Satış" and "SATIS" both give "SATIS".
  R->Invoicetypecode = ToUpperASCII(A.HEADER.INVOICE_TYPE);
  R->Profileid = A.HEADER.PROFILEID;
  R->Createdate = XSDateTimeValue(A.HEADER.CDATE);
  R->DocumentCurrency = CurrencyCodeText(A.HEADER.PAYABLE_AMOUNT_Currency);
  return R;
}

std::unique_ptr<DkEF_InvoicePack> EDMToInvoicePack(const QList<TEDMInvoice> &A) {
  auto R = std::make_unique<DkEF_InvoicePack>();
  // Successful even for an empty list, since finding no invoices is not an error here.
  R->ServiceResult = Successful;
  for (const TEDMInvoice &I : A)
    R->Invoices.push_back(EDMToInvoiceInfo(I));
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomer> EDMToCustomer(const TEDMUser &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomer>();
  R->TaxIdOrPersonalId = A.IDENTIFIER;
  R->Alias = A.ALIAS;
  R->Type_ = A.TYPE;
  R->Name_ = A.TITLE;
  // Blank times give 0. A date with fewer than two dashes raises a conversion error, which ends
  // the conversion of the whole list.
  R->RegisterTime = TextToDateTime(A.REGISTER_TIME);
  R->AliasCreateDate = TextToDateTime(A.ALIAS_CREATION_TIME);
  // The user record has no separate first creation time, so the alias's date is used; it must be
  // set on the line before.
  R->FirstCreationTime = R->AliasCreateDate;
  // Being in the answer is what proves that the user is registered; the record holds no flag for
  // it.
  R->IsExist = true;
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerList> EDMToCustomerList(const QList<TEDMUser> &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerList>();
  for (const TEDMUser &U : A)
    R->CustomerInfoList.push_back(EDMToCustomer(U));
  // No users at all is reported as an Error with a message, yet ErrorCode stays 0 in both cases,
  // so callers must go by ServiceResult.
  if (R->CustomerInfoList.empty()) {
    R->ServiceResult = Error;
    R->ServiceResultDescription = QStringLiteral("0 Adet Posta Etkiketi Alındı");
  } else {
    R->ServiceResult = Successful;
  }
  R->ErrorCode = 0;
  return R;
}

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> EDMToCustomerListUpdate(const QList<TEDMUser> &A) {
  auto R = std::make_unique<DkEF_EInvoiceCustomerListUpdate>();
  R->ServiceResult = Successful;
  for (const TEDMUser &U : A) {
    // A removal time marks the alias as deleted, and an empty one as inserted: of three users, one
    // of them with a removal time, one goes to DeletedList and two to InsertedList. Unlike the
    // customer list, an empty update stays Successful, as a period may have no changes.
    if (!U.ALIAS_REMOVAL_TIME.isEmpty())
      R->DeletedList.push_back(EDMToCustomer(U));
    else
      R->InsertedList.push_back(EDMToCustomer(U));
  }
  return R;
}

} // namespace DkEFaturaTypeConverterU

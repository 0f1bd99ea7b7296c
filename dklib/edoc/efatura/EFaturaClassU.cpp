/*
 * Talks to the DTP service by turning each operation into a list of named arguments, sending it
 * through Call and, for the invoice and customer operations, parsing the answer with a ReadDTP
 * function. Connect has to come first: it opens the way for Call and exchanges the user read in
 * the constructor for the Ticket that the other operations send along. Some methods hand the
 * parsed result back for the caller to judge, while GetInvoice, the downloads, accepting,
 * rejecting and archiving raise an exception when the service reports "Error".
 */
#include "dklib/edoc/efatura/EFaturaClassU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/vcl/Application.h"

#include <QFile>

#include <algorithm>

using namespace DkEFaturaTypeConverterU;

namespace {

const QString CLoginFailed = QStringLiteral("E-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// Writes seconds precision without a time zone, for example 2025-03-10T14:05:09; milliseconds are
// dropped.
QString DateTimeText(TDateTime AValue) {
  return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString Base64(const QByteArray &ABytes) { return QString::fromLatin1(ABytes.toBase64()); }

bool IsError(const QString &AServiceResult) { return AServiceResult == QLatin1String("Error"); }

} // namespace

// The connection and the core component are kept as plain pointers and not owned. Call still uses
// the core component for the log folder, so it must outlive this object; the connection is used
// only here.
TEFaturaDTP::TEFaturaDTP(TComponent *AOwner, TADConnection *aConnection, TDkGenelCmp *aDkGenel)
    : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()), FConnection(aConnection),
      FDkGenel(aDkGenel ? aDkGenel : gDkGenelCmp) {
  HttpRio1->SoapVersion = Net::soap12;
  // Call switches on log files for the exchanges, so these masks must be in place before the first
  // one: the login sends the password and returns the ticket, and later requests repeat the
  // ticket.
  HttpRio1->RequestMasks = {QStringLiteral("Password"), QStringLiteral("Ticket")};
  HttpRio1->ResponseMasks = {QStringLiteral("GetFormsAuthenticationTicketResult")};
  // Without a core component or a connection the object is still usable, but the caller has to
  // fill CorpCode, UserName and Password before Connect.
  if (!FDkGenel || !FConnection)
    return;
  const std::unique_ptr<TDkAdQuery> Q(FDkGenel->QueryCreate(
      FConnection,
      QStringLiteral("SELECT FIRMA_KODU, WS_USER, ENDECRYPT(COALESCE(WS_PWD,''), -8) AS WS_PWD FROM EFATURA_AYAR"), true,
      nullptr));
  Q->Open();
  // Only the first row counts. With an empty table the three fields stay empty and CheckUserInfo
  // returns false.
  if (!Q->IsEmpty()) {
    CorpCode = Q->FieldByName(QStringLiteral("FIRMA_KODU"))->AsString();
    UserName = Q->FieldByName(QStringLiteral("WS_USER"))->AsString();
    Password = Q->FieldByName(QStringLiteral("WS_PWD"))->AsString();
  }
  Q->Close();
}

TEFaturaDTP::~TEFaturaDTP() { DisConnect(); }

QString TEFaturaDTP::ServiceAddress() {
  const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_DTP, DkEGenelU::skEFatura);
  return Override.isEmpty() ? TDkEFatura_DTP::DefaultAddress() : Override;
}

// Every exchange with the service passes through here, the login included. The namespace qualifies
// the operation and its arguments, and together with the operation name it forms the action given
// to the transport.
Net::TSoapNode TEFaturaDTP::Call(const QString &AOperation, const TArgs &AArguments) {
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  const QString Ns = TDkEFatura_DTP::ServiceNamespace();
  Net::TSoapNode Op(Ns, AOperation);
  // Arguments are written in list order, so the order in the callers' lists is part of the request
  // and should not be rearranged.
  for (const auto &A : AArguments)
    Op.Add(Ns, A.first, A.second);
  // The last exchange in the user's settings folder.
  HttpRio1->RequestLogFile.clear();
  HttpRio1->ResponseLogFile.clear();
  // The names are set anew for each call, so each exchange uses the same two files. Without a core
  // component they stay empty.
  if (FDkGenel) {
    const QString Folder = FDkGenel->IniDizini();
    HttpRio1->RequestLogFile = Folder + QStringLiteral("EFatura_Request.xml");
    HttpRio1->ResponseLogFile = Folder + QStringLiteral("EFatura_Response.xml");
  }
  const Net::TSoapNode Answer = HttpRio1->Call(Ns + AOperation, Op);
  // The result element is named after the operation: AcceptInvoice is answered in
  // AcceptInvoiceResult. If it is absent, an empty node is returned instead of an exception, and
  // the ReadDTP functions must cope with that.
  const Net::TSoapNode *Result = Answer.Child(AOperation + QStringLiteral("Result"));
  return Result ? *Result : Net::TSoapNode();
}

bool TEFaturaDTP::Connect(bool aShowError) {
  // An active connection is left alone and no second login is sent. To force a new login, call
  // DisConnect first.
  if (!FActive) {
    HttpRio1->URL = ServiceAddress();
    // Must be set before the login, because Call refuses to work while it is false and the login
    // itself goes through Call.
    FService = true;
    try {
      const QString Answer = Call(QStringLiteral("GetFormsAuthenticationTicket"),
                                  {{QStringLiteral("CorporateCode"), CorpCode},
                                   {QStringLiteral("LoginName"), UserName},
                                   {QStringLiteral("Password"), Password}})
                                 .Text;
      if (!Answer.isEmpty())
        Ticket = Answer;
    } catch (...) {
      // the caller sees the failed login as FActive false
    }
    FActive = !Ticket.isEmpty();
  }
  // The message box needs both aShowError and a running Application; otherwise a failed login
  // shows only in the return value.
  if (!FActive && aShowError && Application) {
    const QString Title = Application->Title() + QStringLiteral(" - ") + QStringLiteral("Bilgi");
    Application->MessageBox(CLoginFailed + QStringLiteral("\r\n") + QStringLiteral("Lütfen kontrol ediniz."), Title,
                            MB_OK | MB_ICONINFORMATION);
  }
  return FActive;
}

// Purely local: no logout is sent to the service. Afterwards Call raises until Connect is used
// again.
void TEFaturaDTP::DisConnect() {
  FService = false;
  FActive = false;
}

// Returns the parsed envelope state without checking it for an error, so the caller must look at
// it. Exceptions from Call pass through.
TDTPEnvelopeStateResult TEFaturaDTP::SendInvoice(const QByteArray &aByteValue, const QString &aTemplateCode,
                                                 const QString &aMapCode, const QString &aPostBox) {
  // A blank mailbox, spaces included, is replaced by the alias "defaultpk"; any other text is sent
  // untrimmed.
  const QString Mailbox = aPostBox.trimmed().isEmpty() ? QStringLiteral("defaultpk") : aPostBox;
  TArgs Args = {{QStringLiteral("Ticket"), Ticket},
                {QStringLiteral("FileType"), QStringLiteral("Xml")},
                {QStringLiteral("InvoiceRawData"), Base64(aByteValue)},
                {QStringLiteral("CorporateCode"), CorpCode},
                {QStringLiteral("MapCode"), aMapCode},
                {QStringLiteral("ReceiverPostboxName"), Mailbox}};
  QString Operation = QStringLiteral("SendInvoiceData");
  // The template code selects a different operation and is appended as the last argument; a blank
  // one keeps the plain operation and is not sent at all.
  if (!aTemplateCode.trimmed().isEmpty()) {
    Operation = QStringLiteral("SendInvoiceDataWithTemplateCode");
    Args.append({QStringLiteral("TemplateCode"), aTemplateCode});
  }
  return ReadDTPEnvelopeState(Call(Operation, Args));
}

// Works like SendInvoice but has no receiver mailbox argument. The caller must check the returned
// state here too.
TDTPEnvelopeStateResult TEFaturaDTP::SendEArchive(const QByteArray &aByteValue, const QString &aTemplateCode,
                                                  const QString &aMapCode) {
  TArgs Args = {{QStringLiteral("Ticket"), Ticket},
                {QStringLiteral("FileType"), QStringLiteral("Xml")},
                {QStringLiteral("InvoiceRawData"), Base64(aByteValue)},
                {QStringLiteral("CorporateCode"), CorpCode},
                {QStringLiteral("MapCode"), aMapCode}};
  QString Operation = QStringLiteral("SendEArchiveData");
  if (!aTemplateCode.trimmed().isEmpty()) {
    Operation = QStringLiteral("SendEArchiveDataWithTemplateCode");
    Args.append({QStringLiteral("TemplateCode"), aTemplateCode});
  }
  return ReadDTPEnvelopeState(Call(Operation, Args));
}

TDTPInvoiceStateResult TEFaturaDTP::CheckInvoiceState(const QString &aGUID) {
  return ReadDTPInvoiceState(
      Call(QStringLiteral("CheckInvoiceState"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}));
}

// InvoiceNumber carries the GUID here, and InvoiceNumberType tells the service to read it as a
// UUID.
TDTPEArchiveInvoiceStateResult TEFaturaDTP::CheckEArchiveState(const QString &aGUID) {
  return ReadDTPEArchiveInvoiceState(Call(QStringLiteral("CheckEArchiveInvoiceState"),
                                          {{QStringLiteral("Ticket"), Ticket},
                                           {QStringLiteral("InvoiceNumber"), aGUID},
                                           {QStringLiteral("InvoiceNumberType"), QStringLiteral("UUID")}}));
}

bool TEFaturaDTP::CheckCustomer(const QString &aTaxID, TDTPEInvoiceCustomerListResult &aResult) {
  // Cleared before the call, so that an exception or an unregistered customer cannot leave the
  // alias of the previous customer behind.
  LastPostBox.clear();
  aResult = ReadDTPCustomerList(Call(QStringLiteral("CheckCustomerTaxId"),
                                     {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("TaxIdOrPersonalId"), aTaxID}}));
  if (aResult.CustomerInfoList.isEmpty())
    return false;
  // Only the first entry decides the answer and supplies the alias. If the service returns several
  // aliases, the others are found only in aResult.
  const bool Exists = aResult.CustomerInfoList.first().IsExist;
  if (Exists)
    LastPostBox = aResult.CustomerInfoList.first().Alias;
  return Exists;
}

// For callers that need only yes or no: the list is dropped, but LastPostBox is still updated.
bool TEFaturaDTP::CheckCustomerB(const QString &aTaxID) {
  TDTPEInvoiceCustomerListResult R;
  return CheckCustomer(aTaxID, R);
}

// Checks only that the three texts are filled in; whether the service accepts them shows first in
// Connect.
bool TEFaturaDTP::CheckUserInfo() const { return !CorpCode.isEmpty() && !UserName.isEmpty() && !Password.isEmpty(); }

// The start is moved two days back, as a TDateTime counts in days: asking for 10 March requests
// the list from 8 March. The caller may therefore receive users it already has.
TDTPEInvoiceCustomerListResult TEFaturaDTP::GetCustomerList(TDateTime aDate) {
  return ReadDTPCustomerList(Call(QStringLiteral("GetTaxIdListbyDate"), {{QStringLiteral("Ticket"), Ticket},
                                                                         {QStringLiteral("StartDate"), DateTimeText(aDate - 2)}}));
}

// The start goes two days back but never before the fixed lower bound. A start of 1 November 2024
// becomes 30 October, while 24 October would become 22 October and is raised to 23 October. The
// end date is sent unchanged.
TDTPEInvoiceCustomerListUpdateResult TEFaturaDTP::GetCustomerList2(TDateTime aStartDate, TDateTime aEndDate) {
  // The service keeps the changes since 23 October 2024.
  const TDateTime Start = std::max(aStartDate - 2, EncodeDate(2024, 10, 23));
  return ReadDTPCustomerListUpdate(Call(QStringLiteral("GetEInvoiceReceiverListUpdates"),
                                        {{QStringLiteral("Ticket"), Ticket},
                                         {QStringLiteral("StartDate"), DateTimeText(Start)},
                                         {QStringLiteral("EndDate"), DateTimeText(aEndDate)}}));
}

TDTPInvoicePackResult TEFaturaDTP::GetAvaliableInvoice() {
  return ReadDTPInvoicePack(Call(QStringLiteral("GetAvailableInvoices"),
                                 {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("CorporateCode"), CorpCode}}));
}

TDTPInvoicePackResult TEFaturaDTP::GetAvaliableInvoiceByDate() {
  // The time is taken once, so both ends of the two-month window are measured from the same
  // moment.
  const TDateTime Now_ = Now();
  return ReadDTPInvoicePack(Call(QStringLiteral("GetAvailableInvoicesByDate"),
                                 {{QStringLiteral("Ticket"), Ticket},
                                  {QStringLiteral("CorporateCode"), CorpCode},
                                  {QStringLiteral("StartDate"), DateTimeText(IncMonth(Now_, -2))},
                                  {QStringLiteral("EndDate"), DateTimeText(Now_)}}));
}

// Costs as much as GetAvaliableInvoice, since the whole pack is requested and parsed just to count
// it.
int TEFaturaDTP::GetAvaliableInvoiceCount() { return int(GetAvaliableInvoice().Invoices.size()); }

TDTPInvoiceInfoResult TEFaturaDTP::GetInvoice(const QString &aGUID) {
  TDTPInvoiceInfoResult R =
      ReadDTPInvoiceInfo(Call(QStringLiteral("GetInvoice"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}));
  // Only the exact text "Error" raises; any other service result goes back to the caller with the
  // data.
  if (IsError(R.ServiceResult))
    throw Exception(R.ServiceResultDescription);
  return R;
}

void TEFaturaDTP::Fetch(const QString &AOperation, const TArgs &AArguments, const QString &AFileName) {
  // An existing file ends the method without a call to the service, so its content is not
  // refreshed. Delete the file first to get a new copy.
  if (QFile::exists(AFileName))
    return;
  const TDTPInvoiceInfoResult R = ReadDTPInvoiceInfo(Call(AOperation, AArguments));
  // Checked before anything is written: a file left by a failed download would make the next
  // attempt return at once.
  if (IsError(R.ServiceResult))
    throw Exception(R.ServiceResultDescription);
  DkEGenelU::BytesToFile(R.ReturnValue, AFileName);
}

void TEFaturaDTP::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName, bool aEArchive) {
  // E-archive invoices have their own operation, which takes the kind of identifier and the file
  // type as arguments; the e-invoice operation needs only the UUID.
  if (aEArchive)
    Fetch(QStringLiteral("GetEArchiveInvoice"),
          {{QStringLiteral("Ticket"), Ticket},
           {QStringLiteral("Value"), aGUID},
           {QStringLiteral("ValueType"), QStringLiteral("UUID")},
           {QStringLiteral("FileType"), QStringLiteral("PDF")}},
          aPDFFileName);
  else
    Fetch(QStringLiteral("GetInvoicePDF"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}},
          aPDFFileName);
}

void TEFaturaDTP::GetInvoiceXML(const QString &aGUID, const QString &aXMLName) {
  Fetch(QStringLiteral("GetInvoiceXML"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}, aXMLName);
}

bool TEFaturaDTP::AcceptInvoice(const QString &aGUID) {
  const TDTPResponseResult R =
      ReadDTPResponse(Call(QStringLiteral("AcceptInvoice"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}));
  if (IsError(R.ServiceResult))
    throw Exception(QStringLiteral("Fatura kabul etme işleminde hata meydana geldi!\r\nHata Kodu : ") +
                    R.ServiceResultDescription);
  // Failure has two forms: an "Error" result raises, while any other result returns the service's
  // own flag, so false can come back without an exception. RejectInvoice works the same way.
  return R.AcceptOrRejectInvoice;
}

bool TEFaturaDTP::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  const TDTPResponseResult R = ReadDTPResponse(Call(
      QStringLiteral("RejectInvoice"),
      {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}, {QStringLiteral("Description"), aDescription}}));
  if (IsError(R.ServiceResult))
    throw Exception(QStringLiteral("Fatura ret etme işleminde hata meydana geldi!\r\nHata Kodu : ") +
                    R.ServiceResultDescription);
  return R.AcceptOrRejectInvoice;
}

void TEFaturaDTP::InvoiceToArchive(const QString &aGUID) {
  // The invoice to be flagged is named in a small XML document, which travels Base64-encoded as
  // the file content of a general processing operation.
  const QByteArray Content = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Invoices>\r\n") +
                              QStringLiteral("<UUID>%1</UUID>").arg(aGUID) + QStringLiteral("\r\n</Invoices>\r\n"))
                                 .toUtf8();
  const TDTPDBJobProcessResult R = ReadDTPDBJobProcess(Call(QStringLiteral("ProcessDataWithCode"),
                                                            {{QStringLiteral("Ticket"), Ticket},
                                                             {QStringLiteral("fileContent"), Base64(Content)},
                                                             {QStringLiteral("fileType"), QStringLiteral("XML")},
                                                             {QStringLiteral("code"), QStringLiteral("FlagInvoiceAsProcessed")},
                                                             {QStringLiteral("direction"), QStringLiteral("Incoming")}}));
  // Sent through Call and not through the GetInvoice method, so an "Error" result of this request
  // raises nothing. The check below judges only the flagging result in R, though an exception from
  // Call would leave before it.
  Call(QStringLiteral("GetInvoice"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}});
  if (IsError(R.ServiceResult))
    throw Exception(QStringLiteral("Fatura arşivleme işlemi sırasında hata meydana geldi!\r\nHata Kodu : ") +
                    R.ServiceResultDescription);
}

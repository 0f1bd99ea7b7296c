/*
 * Carries out the facade's operations against the DTP service over SOAP 1.2. Connect sets the
 * address and fetches a ticket, which the other operations send as their first argument, and it
 * has to come first because Call raises while FService is false. Call builds the request and
 * returns the operation's result element; a ReadDTP function then picks the fields out of that
 * tree, and where a shared result class is returned a DTPTo function fills it. The two sends also
 * report their outcome through ProcessEvents, and the downloads to a file share Fetch.
 */
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"

#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QFile>

#ifndef MISAFIRA_DTP_SERVER
#error "MISAFIRA_DTP_SERVER (the DTP integration service's address) is a setting of the build"
#endif
#ifndef MISAFIRA_DTP_NAMESPACE
#error "MISAFIRA_DTP_NAMESPACE (the DTP integration service's target namespace) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverterU;

namespace {

using TDTPArgs = QList<QPair<QString, QString>>;

const QString CDTPLoginFailed = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// The text has whole seconds and no time zone offset: 5 March 2025, 14:07:09 gives
// "2025-03-05T14:07:09".
QString DTPDateTime(TDateTime AValue) {
  return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString DTPBase64(const QByteArray &ABytes) { return QString::fromLatin1(ABytes.toBase64()); }

} // namespace

TDkEFatura_DTP::TDkEFatura_DTP(TComponent *AOwner) : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()) {
  HttpRio1->SoapVersion = Net::soap12;
  // These name the elements that carry secrets: the login request holds the password, its answer
  // brings the ticket, and later requests send the ticket again. Call has the exchanges logged to
  // files, so a new operation with another secret element needs its name added here.
  HttpRio1->RequestMasks = {QStringLiteral("Password"), QStringLiteral("Ticket")};
  HttpRio1->ResponseMasks = {QStringLiteral("GetFormsAuthenticationTicketResult")};
}

TDkEFatura_DTP::~TDkEFatura_DTP() { DisConnect(); }

QString TDkEFatura_DTP::DefaultAddress() { return QStringLiteral(MISAFIRA_DTP_SERVER); }

QString TDkEFatura_DTP::ServiceNamespace() { return QStringLiteral(MISAFIRA_DTP_NAMESPACE); }

// The arguments become child elements in the order of the list, all in the service's namespace.
// The result is returned by value because the tree it is taken from ends with this method.
Net::TSoapNode TDkEFatura_DTP::Call(const QString &AOperation, const TDTPArgs &AArguments) {
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  const QString Ns = ServiceNamespace();
  Net::TSoapNode Op(Ns, AOperation);
  for (const auto &A : AArguments)
    Op.Add(Ns, A.first, A.second);
  // The last exchange in the temporary folder; failures to write it are ignored there.
  try {
    const QString Folder = DkEGenelU::TempFolder();
    HttpRio1->RequestLogFile = Folder + QStringLiteral("EFatura_Request.xml");
    HttpRio1->ResponseLogFile = Folder + QStringLiteral("EFatura_Response.xml");
  } catch (...) {
    // When the folder cannot be had, both names are emptied so that none from this or an earlier
    // call remains, and the request still goes out.
    HttpRio1->RequestLogFile.clear();
    HttpRio1->ResponseLogFile.clear();
  }
  // The action is the namespace joined directly to the operation's name, so the build setting must
  // itself end with any separator the service expects.
  const Net::TSoapNode Answer = HttpRio1->Call(Ns + AOperation, Op);
  // The element is named after the operation, as "GetInvoicePDFResult" for "GetInvoicePDF". If it
  // is absent an empty node is returned, so the readers get a node without fields and need no null
  // test.
  const Net::TSoapNode *Result = Answer.Child(AOperation + QStringLiteral("Result"));
  return Result ? *Result : Net::TSoapNode();
}

bool TDkEFatura_DTP::Connect(bool aShowError) {
  // A session that is already active is reused: no request is sent, and a changed address or
  // password takes effect only after DisConnect.
  if (!FActive) {
    const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_DTP, DkEGenelU::skEFatura);
    HttpRio1->URL = Override.isEmpty() ? DefaultAddress() : Override;
    // Must be set before the login request, since that request also goes through Call, which
    // refuses to work without it.
    FService = true;
    LastLoginError.clear();
    try {
      // The first argument is true for the login and false once the ticket has arrived, so the two
      // phases can have different timeouts.
      DkEGenelU::SetServiceTimeouts(true, *HttpRio1, DkEGenelU::IT_DTP);
      const Net::TSoapNode R = Call(QStringLiteral("GetFormsAuthenticationTicket"),
                                    {{QStringLiteral("CorporateCode"), FCorpCode},
                                     {QStringLiteral("LoginName"), FUserName},
                                     {QStringLiteral("Password"), FPassword}});
      Ticket = R.Text;
      DkEGenelU::SetServiceTimeouts(false, *HttpRio1, DkEGenelU::IT_DTP);
      // The service can answer a refused login with a message where the ticket should be. Without
      // this test the message would count as a ticket and FActive would become true; here it moves
      // to LastLoginError and the ticket is emptied.
      if (Ticket.contains(QLatin1String("Invalid parameter values"))) {
        LastLoginError = Ticket;
        Ticket.clear();
      }
    } catch (const std::exception &E) {
      // The cause is kept for the caller to read, because the exception raised below has a fixed
      // text that does not include it.
      LastLoginError = QString::fromUtf8(E.what());
    } catch (...) {
      LastLoginError = CDTPLoginFailed;
    }
    FActive = !Ticket.isEmpty();
  }
  if (!FActive && aShowError)
    throw Exception(CDTPLoginFailed);
  return FActive;
}

// Nothing is sent to the service. Dropping the flags makes Call raise until the next Connect, and
// makes that Connect log in anew instead of returning at once.
void TDkEFatura_DTP::DisConnect() {
  FService = false;
  FActive = false;
}

// The first entry alone decides the outcome: an empty list gives false, and the IsExist of later
// entries is not looked at. aResult is filled before the test, so the caller can read the
// service's description after a false too.
bool TDkEFatura_DTP::CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) {
  aResult = DTPToCustomerList(ReadDTPCustomerList(
      Call(QStringLiteral("CheckCustomerTaxId"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("TaxIdOrPersonalId"), aTaxID}})));
  if (!aResult || aResult->CustomerInfoList.empty())
    return false;
  return aResult->CustomerInfoList.front()->IsExist;
}

bool TDkEFatura_DTP::CheckCustomerB(const QString &aTaxID) {
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  return CheckCustomer(aTaxID, L);
}

std::unique_ptr<DkEF_EInvoiceCustomerList> TDkEFatura_DTP::GetCustomerList(TDateTime aDate) {
  // A TDateTime counts days, so the request starts one day before aDate: for 10 March 2025, 08:00
  // it asks from 9 March, 08:00. Callers should expect entries older than aDate.
  return DTPToCustomerList(ReadDTPCustomerList(Call(
      QStringLiteral("GetTaxIdListbyDate"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("StartDate"), DTPDateTime(aDate - 1)}})));
}

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> TDkEFatura_DTP::GetCustomerList2(TDateTime aStartDate,
                                                                                  TDateTime aEndDate) {
  // The service keeps the changes since 23 October 2024.
  const TDateTime Start = std::max(aStartDate - 1, EncodeDate(2024, 10, 23));
  // Start is a day before the date asked for, but not before the limit: 1 November 2024 gives 31
  // October 2024, while 1 January 2024 gives 23 October 2024. The end date is sent as it was
  // given.
  return DTPToCustomerListUpdate(ReadDTPCustomerListUpdate(
      Call(QStringLiteral("GetEInvoiceReceiverListUpdates"), {{QStringLiteral("Ticket"), Ticket},
                                                              {QStringLiteral("StartDate"), DTPDateTime(Start)},
                                                              {QStringLiteral("EndDate"), DTPDateTime(aEndDate)}})));
}

std::unique_ptr<DkEF_EnvelopeState> TDkEFatura_DTP::SendInvoice(DkEF_SenderType *ADkEF_Sender) {
  // Only a blank alias is replaced by "defaultpk"; any other is sent exactly as entered, since the
  // trimming serves the test alone.
  const QString Mailbox =
      ADkEF_Sender->PostBox.trimmed().isEmpty() ? QStringLiteral("defaultpk") : ADkEF_Sender->PostBox;
  TDTPArgs Args = {{QStringLiteral("Ticket"), Ticket},
                {QStringLiteral("FileType"), QStringLiteral("UBL")},
                {QStringLiteral("InvoiceRawData"), DTPBase64(ADkEF_Sender->UBLXMLByteValue)},
                {QStringLiteral("CorporateCode"), FCorpCode},
                {QStringLiteral("MapCode"), ADkEF_Sender->MapCode},
                {QStringLiteral("ReceiverPostboxName"), Mailbox}};
  // A template code changes the operation as well as the arguments: the six above are common to
  // both, and the code is added as a seventh only for the variant that takes it.
  QString Operation = QStringLiteral("SendInvoiceData");
  if (!ADkEF_Sender->TemplateCode.trimmed().isEmpty()) {
    Operation = QStringLiteral("SendInvoiceDataWithTemplateCode");
    Args.append({QStringLiteral("TemplateCode"), ADkEF_Sender->TemplateCode});
  }
  auto Result = DTPToEnvelopeState(ReadDTPEnvelopeState(Call(Operation, Args)));
  // The handler sees the very object the caller is about to receive, which Result still owns, so
  // changes made there reach the caller. If Call raises, this line is not reached and no event is
  // reported.
  ProcessEvents(ET_SendInvoice, Result->ServiceResult, Result.get());
  return Result;
}

std::unique_ptr<DkEF_EArchiveState> TDkEFatura_DTP::SendEArchive(DkEF_SenderType *ADkEF_Sender) {
  // Unlike SendInvoice, this sends no ReceiverPostboxName, so PostBox has no effect on the
  // request.
  TDTPArgs Args = {{QStringLiteral("Ticket"), Ticket},
                {QStringLiteral("FileType"), QStringLiteral("UBL")},
                {QStringLiteral("InvoiceRawData"), DTPBase64(ADkEF_Sender->UBLXMLByteValue)},
                {QStringLiteral("CorporateCode"), FCorpCode},
                {QStringLiteral("MapCode"), ADkEF_Sender->MapCode}};
  QString Operation = QStringLiteral("SendEArchiveData");
  if (!ADkEF_Sender->TemplateCode.trimmed().isEmpty()) {
    Operation = QStringLiteral("SendEArchiveDataWithTemplateCode");
    Args.append({QStringLiteral("TemplateCode"), ADkEF_Sender->TemplateCode});
  }
  // The answer has the same layout as that of an e-invoice send, so the envelope reader serves
  // here too; only the converter differs.
  auto Result = DTPToEArchiveState(ReadDTPEnvelopeState(Call(Operation, Args)));
  ProcessEvents(ET_SendEArchive, Result->ServiceResult, Result.get());
  return Result;
}

std::unique_ptr<DkEF_InvoiceState> TDkEFatura_DTP::CheckInvoiceState(const QString &aGUID) {
  return DTPToInvoiceState(ReadDTPInvoiceState(
      Call(QStringLiteral("CheckInvoiceState"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}})));
}

std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEFatura_DTP::CheckEArchiveState(const QString &aGUID) {
  // The operation accepts more than one kind of key: the GUID travels as InvoiceNumber, and
  // InvoiceNumberType has to say "UUID" for it to be read as one.
  return DTPToEArchiveInvoiceState(ReadDTPEArchiveInvoiceState(Call(QStringLiteral("CheckEArchiveInvoiceState"),
                                                                    {{QStringLiteral("Ticket"), Ticket},
                                                                     {QStringLiteral("InvoiceNumber"), aGUID},
                                                                     {QStringLiteral("InvoiceNumberType"), QStringLiteral("UUID")}})));
}

// Tests only that the three fields are filled, without asking the service; whether they are right
// shows in Connect.
bool TDkEFatura_DTP::CheckUserInfo() { return !FCorpCode.isEmpty() && !FUserName.isEmpty() && !FPassword.isEmpty(); }

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_DTP::GetAvaliableInvoice() {
  return DTPToInvoicePack(ReadDTPInvoicePack(Call(
      QStringLiteral("GetAvailableInvoices"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("CorporateCode"), FCorpCode}})));
}

// Fetches the whole list of waiting invoices just to count it, so a caller that needs both should
// call GetAvaliableInvoice once and take the size.
int TDkEFatura_DTP::GetAvaliableInvoiceCount() { return int(GetAvaliableInvoice()->Invoices.size()); }

std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_DTP::GetInvoice(bool aEArchive, const QString &aGUID) {
  Q_UNUSED(aEArchive);
  auto Result = DTPToInvoiceInfo(ReadDTPInvoiceInfo(
      Call(QStringLiteral("GetInvoiceWithOutFlag"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}})));
  // An error answer is raised here instead of returned, so a caller that gets a result need not
  // test ServiceResult for Error.
  if (Result->ServiceResult == Error)
    throw Exception(Result->ServiceResultDescription);
  return Result;
}

// Downloads a document into a file unless that file already exists, in which case nothing is
// requested and null is returned. Callers of GetInvoicePDF must therefore be ready for null, and
// must remove the old file to get a fresh copy.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_DTP::Fetch(const QString &AOperation, const TDTPArgs &AArguments,
                                                        const QString &AFileName, bool AConvert) {
  if (QFile::exists(AFileName))
    return nullptr;
  const TDTPInvoiceInfoResult Answer = ReadDTPInvoiceInfo(Call(AOperation, AArguments));
  // Tested before anything is written: a file left by an error answer would make the next call
  // take the document as already downloaded.
  if (Answer.ServiceResult == QLatin1String("Error"))
    throw Exception(Answer.ServiceResultDescription);
  std::unique_ptr<DkEF_InvoiceInfo> Result;
  if (AConvert)
    Result = DTPToInvoiceInfo(Answer);
  DkEGenelU::BytesToFile(Answer.ReturnValue, AFileName);
  return Result;
}

std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_DTP::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                                bool aEArchive, TIslemYonu AFaturaYonu) {
  Q_UNUSED(AFaturaYonu);
  // E-archive documents come from one operation that is told the kind of key and the file type,
  // whereas the e-invoice PDF has an operation of its own.
  if (aEArchive)
    return Fetch(QStringLiteral("GetEArchiveInvoice"),
                 {{QStringLiteral("Ticket"), Ticket},
                  {QStringLiteral("Value"), aGUID},
                  {QStringLiteral("ValueType"), QStringLiteral("UUID")},
                  {QStringLiteral("FileType"), QStringLiteral("PDF")}},
                 aPDFFileName, true);
  return Fetch(QStringLiteral("GetInvoicePDF"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}},
               aPDFFileName, true);
}

void TDkEFatura_DTP::GetInvoiceXML(const QString &aGUID, const QString &aXMLName) {
  // With false as the last argument Fetch has no result object to give, so nothing is lost by
  // ignoring what it returns.
  Fetch(QStringLiteral("GetInvoiceXML"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}, aXMLName,
        false);
}

void TDkEFatura_DTP::GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) {
  Fetch(QStringLiteral("GetInvoiceWithOutFlag"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}},
        aXMLName, false);
}

bool TDkEFatura_DTP::AcceptInvoice(const QString &aGUID) {
  const TDTPResponseResult R = ReadDTPResponse(
      Call(QStringLiteral("AcceptInvoice"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}}));
  // A refusal by the service is raised, so a returned false means that it answered without an
  // error but did not report the acceptance.
  if (R.ServiceResult == QLatin1String("Error"))
    throw Exception(QStringLiteral("Hata Kodu : ") + R.ServiceResultDescription);
  return R.AcceptOrRejectInvoice;
}

bool TDkEFatura_DTP::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  // The description is sent as given, even when it is empty; errors are raised and false is
  // returned under the same rule as in AcceptInvoice.
  const TDTPResponseResult R = ReadDTPResponse(Call(
      QStringLiteral("RejectInvoice"),
      {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}, {QStringLiteral("Description"), aDescription}}));
  if (R.ServiceResult == QLatin1String("Error"))
    throw Exception(QStringLiteral("Hata Kodu : ") + R.ServiceResultDescription);
  return R.AcceptOrRejectInvoice;
}

void TDkEFatura_DTP::InvoiceToArchive(const QString &aGUID) {
  // Builds a small XML list with a single UUID element. Its declaration names utf-8, so the text
  // must be turned into UTF-8 bytes before DTPBase64 encodes it.
  const QByteArray Content = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Invoices>\r\n") +
                              QStringLiteral("<UUID>%1</UUID>").arg(aGUID) + QStringLiteral("\r\n</Invoices>\r\n"))
                                 .toUtf8();
  const TDTPDBJobProcessResult R = ReadDTPDBJobProcess(Call(QStringLiteral("ProcessDataWithCode"),
                                                            {{QStringLiteral("Ticket"), Ticket},
                                                             {QStringLiteral("fileContent"), DTPBase64(Content)},
                                                             {QStringLiteral("fileType"), QStringLiteral("XML")},
                                                             {QStringLiteral("code"), QStringLiteral("FlagInvoiceAsProcessed")},
                                                             {QStringLiteral("direction"), QStringLiteral("AllDirection")}}));
  // The answer is dropped. As R is tested only afterwards, this request goes out whatever the
  // first one reported, and an exception raised here comes ahead of R's error.
  Call(QStringLiteral("GetInvoice"), {{QStringLiteral("Ticket"), Ticket}, {QStringLiteral("UUID"), aGUID}});
  if (R.ServiceResult == QLatin1String("Error"))
    throw Exception(QStringLiteral("Fatura arşivleme işlemi sırasında hata meydana geldi!\r\nHata Kodu : ") +
                    R.ServiceResultDescription);
}

void TDkEFatura_DTP::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  // Calling an empty std::function throws, so the test lets the client send without a handler
  // bound.
  if (FProcessEvents)
    FProcessEvents(AEventCode, AState, AResultObject);
}

std::unique_ptr<DkEF_InvoiceState> TDkEFatura_DTP::CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId) {
  // Only the key differs from CheckInvoiceState; the same reader and converter are used, so both
  // results can be handled alike.
  return DTPToInvoiceState(ReadDTPInvoiceState(Call(QStringLiteral("CheckInvoiceStateWithReconciliationID"),
                                                    {{QStringLiteral("Ticket"), Ticket},
                                                     {QStringLiteral("ReconciliationId"), ReconciliationId}})));
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_DTP::GetAvaliableInvoiceByDate(TDateTime aDate1, TDateTime aDate2) {
  Q_UNUSED(aDate1);
  Q_UNUSED(aDate2);
  const TDateTime Now_ = Now();
  return DTPToInvoicePack(ReadDTPInvoicePack(Call(QStringLiteral("GetAvailableInvoicesByDate"),
                                                  {{QStringLiteral("Ticket"), Ticket},
                                                   {QStringLiteral("CorporateCode"), FCorpCode},
                                                   {QStringLiteral("StartDate"), DTPDateTime(IncMonth(Now_, -2))},
                                                   {QStringLiteral("EndDate"), DTPDateTime(Now_)}})));
}

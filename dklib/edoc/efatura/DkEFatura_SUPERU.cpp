/*
 * Sends and reads e-invoices over SOAP, and hands the login and user list to one owned client and
 * the e-archive calls to another. Connect sets the service address, logs in and stores the token
 * in Ticket; Send puts that token into its requests, so Connect has to come before the operations
 * built on Send. The e-archive client calls back into this object to connect, disconnect and
 * report events, so both work on one session. Single invoices are read through ReadInvoice, and
 * the answers become result objects that the caller owns.
 */
#include "dklib/edoc/efatura/DkEFatura_SUPERU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkAuth_SUPERU.h"
#include "dklib/edoc/efatura/DkEArsiv_SUPERU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_SUPERU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "dklib/edoc/efatura/DkSuper_GenelU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDate>
#include <QDateTime>

#ifndef MISAFIRA_SUPER_EFATURA_NAMESPACE
#error "MISAFIRA_SUPER_EFATURA_NAMESPACE (the Süper e-invoice service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverter_SUPERU;
using namespace DkSuper_GenelU;
using DkEFaturaTypeConverterU::NodeText;
using Net::TSoapNode;

namespace {
// Connect swallows the underlying exception, so this one text covers both an unreachable service
// and a refused login.
const QString CSuperNotConnected =
    QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// Writes the clock time as it stands, with no offset or milliseconds: a quarter past two in the
// afternoon ends in T14:15:00.
QString SuperStamp(const QDateTime &AValue) { return AValue.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }
} // namespace

TDkEFatura_SUPER::TDkEFatura_SUPER(TComponent *AOwner)
    : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()), DkAuth_SUPER(std::make_unique<TDkAuth_SUPER>()),
      DkEArsiv_SUPER(std::make_unique<TDkEArsiv_SUPER>()) {
  // The callbacks hold a bare pointer to this object, so the e-archive client must not outlive it.
  DkEArsiv_SUPER->Connect = [this](bool aShowError) { return Connect(aShowError); };
  DkEArsiv_SUPER->DisConnect = [this] { DisConnect(); };
  DkEArsiv_SUPER->ProcessEvents = [this](TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
    ProcessEvents(AEventCode, AState, AResultObject);
  };
  PrepareTransport(*HttpRio1, QStringLiteral("EFatura_Request.xml"), QStringLiteral("EFatura_Response.xml"));
}

TDkEFatura_SUPER::~TDkEFatura_SUPER() {
  // The owned clients go first, while the members their callbacks reach still exist. DisConnect
  // only clears flags and needs neither of them.
  DkEArsiv_SUPER.reset();
  DkAuth_SUPER.reset();
  DisConnect();
}

QString TDkEFatura_SUPER::ServiceNamespace() { return QStringLiteral(MISAFIRA_SUPER_EFATURA_NAMESPACE); }

// An empty result means that CheckFault decided against a repeat, so callers must test it before
// reading. Errors other than a SOAP fault pass straight through as exceptions.
std::optional<TSoapNode> TDkEFatura_SUPER::Send(const QString &AOperation, const std::function<void(TSoapNode &)> &AFill) {
  // FService tells that Connect has set the address, not that the login gave a token; FActive
  // tells that.
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  // Declared outside the loop so that the count covers all repeats of this one call. Inside it,
  // the count would start at zero each time and could not end the repeating.
  int Repeats = 0;
  for (;;) {
    // The request is made again at each repeat: it carries the token of the last login.
    TSoapNode R(ServiceNamespace(), AOperation);
    R.Add(ServiceNamespace(), QStringLiteral("AuthToken"), Ticket);
    // AFill runs once per attempt, so it should do nothing but add fields to R.
    AFill(R);
    DkEGenelU::SetServiceTimeouts(false, *HttpRio1, DkEGenelU::IT_SUPER);
    DkIZIBIZ_GenelU::SetLogFiles(*HttpRio1, QStringLiteral("EFatura_Request.xml"), QStringLiteral("EFatura_Response.xml"));
    try {
      return HttpRio1->Call(ServiceNamespace() + QLatin1Char('/') + AOperation, R);
    } catch (const ESOAPFault &) {
      // The details come from the raw response, not from the exception. If no service fault is
      // found in it, the exception goes on to the caller unchanged.
      const TSuperFault F = FaultOf(HttpRio1->LastResponse());
      if (!F.Present)
        throw;
      // The two callbacks let CheckFault end the session and log in again. The order matters:
      // Connect does nothing while FActive is set, so DisConnect has to run first for Ticket to be
      // renewed.
      if (CheckFault(F, [this] { DisConnect(); }, [this](bool S) { return Connect(S); }, Repeats))
        continue;
      return std::nullopt;
    }
  }
}

// With an active session this returns true at once and sends nothing. A failure is thrown only
// when aShowError is true; otherwise the return value alone tells it.
bool TDkEFatura_SUPER::Connect(bool aShowError) {
  if (!FActive) {
    // Exceptions from the address or the login stop here, so that Ticket and FActive are still
    // brought up to date below. The outcome is judged from that state.
    try {
      // 1. The e-invoice service, the login, the token for the e-archive client too.
      HttpRio1->URL = ServiceAddress(DkEGenelU::skEFatura, QStringLiteral("/EInvoiceNoNS.svc"),
                                     QStringLiteral("EInvoiceService"));
      FService = true;
      // The credentials are copied at each login, so a changed user name or password takes effect
      // only after DisConnect and a new Connect.
      DkAuth_SUPER->UserName = FUserName;
      DkAuth_SUPER->Password = FPassword;
      DkAuth_SUPER->TCVKN = TCVKN;
      DkAuth_SUPER->Connect(aShowError);
    } catch (...) {
    }
    // The e-archive client has a Ticket of its own, which must follow each login or it would keep
    // the previous token.
    Ticket = DkAuth_SUPER->Ticket;
    DkEArsiv_SUPER->Ticket = Ticket;
    // Only a login that gave a token counts: a failed one is no success on the old token.
    FActive = FService && DkAuth_SUPER->GetActive() && !Ticket.isEmpty();
  }
  // 2. The message.
  if (!FActive && aShowError)
    throw Exception(CSuperNotConnected);
  return FActive;
}

// Purely local: no request is sent and Ticket keeps its value. Clearing FActive is what makes the
// next Connect log in again.
void TDkEFatura_SUPER::DisConnect() {
  FService = false;
  FActive = false;
}

// Goes straight to the login client, not through Send. An empty R gives a null aResult, so test
// the pointer as well as the return value.
bool TDkEFatura_SUPER::CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) {
  std::unique_ptr<TObject> R;
  const bool Found = DkAuth_SUPER->CheckCustomer(mtFatura, aTaxID, R);
  aResult.reset(dynamic_cast<DkEF_EInvoiceCustomerList *>(R.release()));
  return Found;
}

bool TDkEFatura_SUPER::CheckCustomerB(const QString &aTaxID) {
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  return CheckCustomer(aTaxID, L);
}

std::unique_ptr<DkEF_EInvoiceCustomerList> TDkEFatura_SUPER::GetCustomerList(TDateTime) { return nullptr; }

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> TDkEFatura_SUPER::GetCustomerList2(TDateTime aStartDate,
                                                                                   TDateTime aEndDate) {
  std::unique_ptr<TObject> R = DkAuth_SUPER->GetCustomerList2(mtFatura, aStartDate, aEndDate);
  return std::unique_ptr<DkEF_EInvoiceCustomerListUpdate>(dynamic_cast<DkEF_EInvoiceCustomerListUpdate *>(R.release()));
}

// S must not be null, as the fields are read from it untested. Without an answer no event is
// raised either.
std::unique_ptr<DkEF_EnvelopeState> TDkEFatura_SUPER::SendInvoice(DkEF_SenderType *S) {
  // 1. The document.
  const QString Ns = ServiceNamespace();
  const std::optional<TSoapNode> A = Send(QStringLiteral("SendInvoice"), [&](TSoapNode &R) {
    R.Add(Ns, QStringLiteral("SenderGbAlias"), S->Gonderici_PostBox);
    R.Add(Ns, QStringLiteral("ReceiverPkAlias"), S->PostBox);
    R.Add(Ns, QStringLiteral("ErpReferenceId"), S->FATURANO);
    R.Add(Ns, QStringLiteral("MappingCode"), S->MapCode);
    R.Add(Ns, QStringLiteral("InvoiceIdPrefix"), S->TemplateCode);
    // Base64 text is pure ASCII, so fromLatin1 changes nothing in it.
    R.Add(Ns, QStringLiteral("InvoiceData"), QString::fromLatin1(S->UBLXMLByteValue.toBase64()));
  });
  // 2. No answer: nothing; else the envelope with its one invoice.
  if (!A)
    return nullptr;
  auto State = std::make_unique<DkEF_EnvelopeState>();
  QString D = NodeText(*A, QStringLiteral("StatusDescription"));
  const QString Details = NodeText(*A, QStringLiteral("StatusDetails"));
  // Blank details add nothing; "Queued" with the details "Waiting" becomes "Queued - Waiting".
  if (!Details.trimmed().isEmpty())
    D += QStringLiteral(" - ") + Details;
  const QString UUID = NodeText(*A, QStringLiteral("InvoiceUUID"));
  const int Status = DkEFaturaTypeConverterU::NodeInt(*A, QStringLiteral("StatusEnumValue"));
  // Success needs both a UUID and status 0 or 1: status 1 without a UUID is an Error, and so is
  // status 2 with one.
  State->ServiceResult = UUID.isEmpty() || (Status != 0 && Status != 1) ? Error : Successful;
  State->ServiceResultDescription = D;
  auto I = std::make_unique<DkEF_InvoiceState>();
  I->ServiceResult = State->ServiceResult;
  I->ServiceResultDescription = D;
  I->UUID = UUID;
  I->InvoiceId = NodeText(*A, QStringLiteral("InvoiceId"));
  I->ErrorCode = 0;
  State->Invoices.push_back(std::move(I));
  // 3. The event.
  ProcessEvents(ET_SendInvoice, State->ServiceResult, State.get());
  return State;
}

std::unique_ptr<DkEF_EArchiveState> TDkEFatura_SUPER::SendEArchive(DkEF_SenderType *ADkEF_Sender) {
  return DkEArsiv_SUPER->SendEArchive(ADkEF_Sender);
}

// Serves the state query, the downloads and the received mark, as the arguments choose. With AMark
// the result is null even when the call went well, so null alone is no sign of failure.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_SUPER::ReadInvoice(const QString &aUUID, const QString &AFileName,
                                                                const QString &AOutputType, bool AWithDocument,
                                                                TIslemYonu ADirection, bool AMark) {
  // 1. The invoice.
  const QString Ns = ServiceNamespace();
  const std::optional<TSoapNode> A = Send(QStringLiteral("GetInvoice"), [&](TSoapNode &R) {
    R.Add(Ns, QStringLiteral("OutputType"), AOutputType);
    R.Add(Ns, QStringLiteral("UUIDType"), QStringLiteral("DocumentUUID"));
    R.Add(Ns, QStringLiteral("UUID"), aUUID);
    R.Add(Ns, QStringLiteral("DocumentDirection"), ADirection == IyGelen ? QStringLiteral("Incoming") : QStringLiteral("Outgoing"));
    if (AWithDocument)
      R.Add(Ns, QStringLiteral("IncludeInvoiceBinaryData"), QStringLiteral("true"));
    // The output goes to Base64ToFile with no unpacking step, so it is asked for uncompressed.
    R.Add(Ns, QStringLiteral("CompressedBinaryData"), QStringLiteral("false"));
    if (AMark)
      R.Add(Ns, QStringLiteral("SetErpRecievedStatus"), QStringLiteral("Received"));
  });
  if (!A || AMark)
    return nullptr;
  // 2. Nothing without an output; else the first record.
  const QList<const TSoapNode *> Outputs = DkEFaturaTypeConverterU::NodeItems(*A, QStringLiteral("OutputDatas"));
  if (Outputs.isEmpty())
    return nullptr;
  // Stays null when there is an output but no record. The document is still written in that case,
  // so a null result does not prove that there is no file.
  std::unique_ptr<DkEF_InvoiceInfo> Info;
  const QList<const TSoapNode *> Records = DkEFaturaTypeConverterU::NodeItems(*A, QStringLiteral("Invoices"));
  if (!Records.isEmpty())
    Info = SuperToInvoiceInfo(ReadSuperInvoice(*Records.first()));
  // 3. The document.
  if (AWithDocument)
    DkEGenelU::Base64ToFile(Outputs.first()->Text, AFileName);
  return Info;
}

// Looks among outgoing invoices only and asks for no document. The UUID in the result is the one
// passed in, not one read from the answer.
std::unique_ptr<DkEF_InvoiceState> TDkEFatura_SUPER::CheckInvoiceState(const QString &aGUID) {
  std::unique_ptr<DkEF_InvoiceInfo> Info = ReadInvoice(aGUID, QString(), QStringLiteral("Ubl"), false, IyGiden, false);
  if (!Info)
    return nullptr;
  auto S = std::make_unique<DkEF_InvoiceState>();
  S->UUID = aGUID;
  S->ServiceResult = Info->ServiceResult;
  S->ServiceResultDescription = Info->ServiceResultDescription;
  S->InvoiceId = Info->InvoiceId;
  S->StatusCode = Info->StatusCode;
  S->StatusDescription = Info->StatusDescription;
  S->ErrorCode = Info->ErrorCode;
  return S;
}

std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEFatura_SUPER::CheckEArchiveState(const QString &aGUID) {
  return DkEArsiv_SUPER->GetEArchive(aGUID);
}

// Tests only that both fields are filled; nothing is sent, so true does not mean that the service
// accepts them.
bool TDkEFatura_SUPER::CheckUserInfo() { return !FUserName.isEmpty() && !FPassword.isEmpty(); }

// Null means no answer, while an empty pack marked Successful means that nothing is waiting.
// Invoices with a document date outside the two months are not asked for.
std::unique_ptr<DkEF_InvoicePack> TDkEFatura_SUPER::GetAvaliableInvoice() {
  const QString Ns = ServiceNamespace();
  // Taken once so that both ends of the range rest on the same moment. addMonths keeps to valid
  // days: from 30 April, two months back is the last day of February.
  const QDateTime Now_ = QDateTime::currentDateTime();
  const std::optional<TSoapNode> A = Send(QStringLiteral("GetInvoiceList"), [&](TSoapNode &R) {
    R.Add(Ns, QStringLiteral("FilterDateType"), QStringLiteral("DocumentDate"));
    R.Add(Ns, QStringLiteral("StartDate"), SuperStamp(Now_.addMonths(-2)));
    R.Add(Ns, QStringLiteral("EndDate"), SuperStamp(Now_));
    R.Add(Ns, QStringLiteral("DocumentDirection"), QStringLiteral("Incoming"));
    R.Add(Ns, QStringLiteral("ErpRecievedStatus"), QStringLiteral("Unreceived"));
    R.Add(Ns, QStringLiteral("ErpStatus"), QStringLiteral("New"));
  });
  if (!A)
    return nullptr;
  auto Pack = std::make_unique<DkEF_InvoicePack>();
  Pack->ServiceResult = Successful;
  for (const TSoapNode *N : DkEFaturaTypeConverterU::NodeItems(*A, QStringLiteral("InvoiceList")))
    Pack->Invoices.push_back(SuperToInvoiceInfo(ReadSuperInvoice(*N)));
  return Pack;
}

// Fetches and converts the whole list just to count it. Zero stands for no answer as well as for
// an empty list.
int TDkEFatura_SUPER::GetAvaliableInvoiceCount() {
  const std::unique_ptr<DkEF_InvoicePack> P = GetAvaliableInvoice();
  return P ? int(P->Invoices.size()) : 0;
}

// Saves no file. Without aEArchive only incoming invoices are searched.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_SUPER::GetInvoice(bool aEArchive, const QString &aGUID) {
  if (aEArchive)
    return DkEArsiv_SUPER->GetInvoiceWithType(aGUID, QString(), QString());
  return ReadInvoice(aGUID, QString(), QStringLiteral("Ubl"), false, IyGelen, false);
}

// AFaturaYonu matters only for e-invoices; the e-archive branch ignores it.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_SUPER::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                                  bool aEArchive, TIslemYonu AFaturaYonu) {
  if (aEArchive)
    return DkEArsiv_SUPER->GetInvoiceWithType(aGUID, aPDFFileName, QStringLiteral("PDF"));
  return ReadInvoice(aGUID, aPDFFileName, QStringLiteral("Pdf"), true, AFaturaYonu, false);
}

void TDkEFatura_SUPER::GetInvoiceXML(const QString &, const QString &) {}

void TDkEFatura_SUPER::GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) {
  ReadInvoice(aGUID, aXMLName, QStringLiteral("Ubl"), true, IyGelen, false);
}

// True only if Status is SUCCESS in any letter case. The test of A comes first because NodeText
// must not read an empty answer.
bool TDkEFatura_SUPER::Respond(const QString &aGUID, bool AAccept, const QString &ADescription) {
  const QString Ns = ServiceNamespace();
  const std::optional<TSoapNode> A = Send(QStringLiteral("SendInvoiceResponse"), [&](TSoapNode &R) {
    R.Add(Ns, QStringLiteral("InvoiceUUID"), aGUID);
    R.Add(Ns, QStringLiteral("ResponseType"), AAccept ? QStringLiteral("Accept") : QStringLiteral("Reject"));
    R.Add(Ns, QStringLiteral("ResponseMessage"), ADescription);
  });
  return A && NodeText(*A, QStringLiteral("Status")).toUpper() == QLatin1String("SUCCESS");
}

bool TDkEFatura_SUPER::AcceptInvoice(const QString &aGUID) { return Respond(aGUID, true, QString()); }

bool TDkEFatura_SUPER::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  return Respond(aGUID, false, aDescription);
}

// Runs ReadInvoice for its received mark alone; GetAvaliableInvoice asks for invoices that are
// still Unreceived.
void TDkEFatura_SUPER::InvoiceToArchive(const QString &aGUID) {
  ReadInvoice(aGUID, QString(), QStringLiteral("Ubl"), false, IyGelen, true);
}

// Events of SendInvoice and of the e-archive client both end here, and are dropped when no handler
// is set. The handler runs before the sending method returns.
void TDkEFatura_SUPER::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  if (FProcessEvents)
    FProcessEvents(AEventCode, AState, AResultObject);
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_SUPER::GetAvaliableInvoiceByDate(TDateTime, TDateTime) { return nullptr; }

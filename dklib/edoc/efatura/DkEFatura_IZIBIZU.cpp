/*
 * Turns the facade's e-invoice operations into SOAP calls and the answers into the program's state
 * and invoice records. A typical operation builds its element with Request, sends it with Send and
 * hands the answer to Check, looping for as long as Check asks for a repeat. Ticket is the state
 * they share: Connect stores the session there, and Header copies it into the requests built here
 * and into the REQUEST_HEADER of the two owned clients. Connect has to come first, because Send
 * throws until the service address is known. Customer queries are passed to the authentication
 * client, and e-archive work to the e-archive client.
 */
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_IZIBIZU.h"
#include "dklib/edoc/efatura/DkIZIBIZ_GenelU.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>

#ifndef MISAFIRA_IZIBIZ_EFATURA_NAMESPACE
#error "MISAFIRA_IZIBIZ_EFATURA_NAMESPACE (the İzibiz e-invoice service's namespace) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverter_IZIBIZU;
using namespace DkIZIBIZ_GenelU;
using Net::TSoapNode;

namespace {
const QString CIzibizNotConnected =
    QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// Callers finish with the returned node before they add its next sibling, because an append to the
// parent's child list may move the nodes already in it.
TSoapNode &IzibizPut(TSoapNode &AParent, const QString &AName, const QString &AText = QString()) {
  return AParent.Add(QString(), AName, AText);
}
void IzibizAttr(TSoapNode &ANode, const QString &AName, const QString &AValue) {
  ANode.Attributes.append({QString(), AName, AValue});
}
// A missing REQUEST_RETURN or RETURN_CODE gives -1 with AHas false, so it cannot pass for the 0
// that GetInvoice and Respond take as success. SendInvoice uses AHas to tell that -1 from a code
// the service sent.
int IzibizReturnCode(const TSoapNode &AAnswer, bool &AHas) {
  const TSoapNode *Ret = AAnswer.Child(QStringLiteral("REQUEST_RETURN"));
  const TSoapNode *Code = Ret ? Ret->Child(QStringLiteral("RETURN_CODE")) : nullptr;
  AHas = Code != nullptr;
  return Code ? Code->Text.trimmed().toInt() : -1;
}
} // namespace

TDkEFatura_IZIBIZ::TDkEFatura_IZIBIZ(TComponent *AOwner)
    : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()), DkAuth_IZIBIZ(std::make_unique<TDkAuth_IZIBIZ>()),
      DkEArsiv_IZIBIZ(std::make_unique<TDkEArsiv_IZIBIZ>()) {
  // The e-archive client logs in and out through this object. A session it obtains this way also
  // lands in Ticket, and Connect puts it into that client's REQUEST_HEADER.
  DkEArsiv_IZIBIZ->Connect = [this](bool aShowError) { return Connect(aShowError); };
  DkEArsiv_IZIBIZ->DisConnect = [this] { DisConnect(); };
  HttpRio1->RequestMasks = {QStringLiteral("SESSION_ID")};
  // The reject description in no namespace.
  HttpRio1->OnBeforeExecute = [](const QString &, QByteArray &ARequest) {
    // Works on the finished request text and matches only the bare opening tag. Of the requests
    // built here only Respond writes this element; invoice content is Base64 and markup in a text
    // is escaped, so neither can match.
    ARequest.replace("<DESCRIPTION>", "<DESCRIPTION xmlns=\"\">");
  };
}

// The clients are released before DisConnect runs, so it finds DkAuth_IZIBIZ null, skips the call
// to it and just clears the flags. An owner that wants the logout made through DisConnect calls it
// before destroying the object.
TDkEFatura_IZIBIZ::~TDkEFatura_IZIBIZ() {
  DkEArsiv_IZIBIZ.reset();
  DkAuth_IZIBIZ.reset();
  DisConnect();
}

QString TDkEFatura_IZIBIZ::ServiceNamespace() { return QStringLiteral(MISAFIRA_IZIBIZ_EFATURA_NAMESPACE); }

TSoapNode TDkEFatura_IZIBIZ::Header() const { return NewHeader(Ticket, DkEFatura); }

// The header takes Ticket as it is at this moment. That is why the loops build their request
// inside the loop: one built before a new login would still carry the old session.
TSoapNode TDkEFatura_IZIBIZ::Request(const QString &AName) const {
  TSoapNode R(ServiceNamespace(), AName);
  R.Children.append(Header());
  return R;
}

// A fault that carries the service's own error record comes back as AFault with an empty node;
// other SOAP faults, and other exceptions, go on to the caller. The record itself stays in
// HttpRio1's last response, so Check has to run before the next call replaces it.
TSoapNode TDkEFatura_IZIBIZ::Send(const TSoapNode &ARequest, bool &AFault) {
  AFault = false;
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  SetLogFiles(*HttpRio1, QStringLiteral("EFatura_Request.xml"), QStringLiteral("EFatura_Response.xml"));
  try {
    return HttpRio1->Call(QString(), ARequest);
  } catch (const ESOAPFault &) {
    if (!FaultErrorOf(HttpRio1->LastResponse()).Present)
      throw;
    AFault = true;
    return TSoapNode();
  }
}

// True tells the caller to send the operation again. The error record is read from the raw
// response after a fault and from the answer itself otherwise. DisConnect has to precede Connect,
// which does nothing while FActive is set. The callers declare ARepeats outside their loop so that
// the count lasts over the passes.
bool TDkEFatura_IZIBIZ::Check(const TSoapNode &AAnswer, bool AFault, int &ARepeats) {
  const TIzibizError E = AFault ? FaultErrorOf(HttpRio1->LastResponse()) : ErrorOf(AAnswer);
  return CheckFault(E, [this] { DisConnect(); }, [this](bool S) { return Connect(S); }, ARepeats);
}

// An active login is kept and returns true at once. Otherwise the outcome is judged by the session
// and FService alone, and aShowError decides whether a failure throws or returns false.
bool TDkEFatura_IZIBIZ::Connect(bool aShowError) {
  if (!FActive) {
    QString Session;
    // Whatever is thrown in this block is swallowed, so every failure, from the address lookup to
    // the login, reaches the caller as the same message or as false.
    try {
      // 1. The e-invoice service; 2. the login at the authentication service.
      HttpRio1->URL = ServiceAddress(DkEGenelU::skEFatura, QStringLiteral("/EFaturaOIB?wsdl"),
                                     QStringLiteral("EFaturaOIB"), QStringLiteral("EFaturaOIBPort"));
      // Set before the login: even if the login then fails, DisConnect still calls the
      // authentication client's DisConnect.
      FService = true;
      DkAuth_IZIBIZ->UserName = FUserName;
      DkAuth_IZIBIZ->Password = FPassword;
      DkAuth_IZIBIZ->REQUEST_HEADER = Header();
      DkAuth_IZIBIZ->Connect(aShowError);
      Session = DkAuth_IZIBIZ->LgnRespSESSION_ID;
    } catch (...) {
    }
    // 3. The session; 4. the e-archive client's header carries it.
    // A failed login leaves no session behind: the old one is not taken for a new one.
    Ticket = Session;
    // Has to follow the assignment of Ticket, which Header reads.
    DkEArsiv_IZIBIZ->REQUEST_HEADER = Header();
    // An empty session counts as a failed login even when nothing was thrown.
    FActive = !Ticket.isEmpty() && FService;
  }
  if (!FActive && aShowError)
    throw Exception(CIzibizNotConnected);
  return FActive;
}

// Ticket keeps its old text here until the next Connect overwrites it, so FActive, not Ticket,
// tells whether a login stands.
void TDkEFatura_IZIBIZ::DisConnect() {
  if (FService && DkAuth_IZIBIZ)
    DkAuth_IZIBIZ->DisConnect();
  FService = false;
  FActive = false;
}

// Tests only that both values are filled in; the server is not asked.
bool TDkEFatura_IZIBIZ::CheckUserInfo() { return !FUserName.isEmpty() && !FPassword.isEmpty(); }

bool TDkEFatura_IZIBIZ::CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) {
  // Connect set this header before the login had given its session, so it is renewed here;
  // otherwise the query would go out without the current one.
  DkAuth_IZIBIZ->REQUEST_HEADER = Header();
  std::unique_ptr<TObject> R;
  const bool Found = DkAuth_IZIBIZ->CheckCustomer(mtFatura, aTaxID, R);
  // Ownership passes from the general TObject to the typed list; without a result object aResult
  // becomes null, whatever Found says.
  aResult.reset(dynamic_cast<DkEF_EInvoiceCustomerList *>(R.release()));
  return Found;
}

bool TDkEFatura_IZIBIZ::CheckCustomerB(const QString &aTaxID) {
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  return CheckCustomer(aTaxID, L);
}

std::unique_ptr<DkEF_EInvoiceCustomerList> TDkEFatura_IZIBIZ::GetCustomerList(TDateTime) { return nullptr; }

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> TDkEFatura_IZIBIZ::GetCustomerList2(TDateTime aStartDate,
                                                                                    TDateTime aEndDate) {
  DkAuth_IZIBIZ->REQUEST_HEADER = Header();
  std::unique_ptr<TObject> R = DkAuth_IZIBIZ->GetCustomerList2(mtFatura, aStartDate, aEndDate);
  return std::unique_ptr<DkEF_EInvoiceCustomerListUpdate>(dynamic_cast<DkEF_EInvoiceCustomerListUpdate *>(R.release()));
}

// Null means a fault or an answer with ERROR_TYPE, and no event is raised then. Only an accepted
// send reaches ProcessEvents.
std::unique_ptr<DkEF_EnvelopeState> TDkEFatura_IZIBIZ::SendInvoice(DkEF_SenderType *S) {
  int Repeats = 0;
  for (;;) {
    // 1. The request: the plain document, the sender only with both its texts, the
    // receiver's number as the service knows it.
    TSoapNode R = Request(QStringLiteral("SendInvoiceRequest"));
    if (!S->Gonderici_VKN.trimmed().isEmpty() && !S->Gonderici_PostBox.trimmed().isEmpty()) {
      TSoapNode &Sender = IzibizPut(R, QStringLiteral("SENDER"));
      IzibizAttr(Sender, QStringLiteral("vkn"), S->Gonderici_VKN);
      IzibizAttr(Sender, QStringLiteral("alias"), S->Gonderici_PostBox);
    }
    TSoapNode &Receiver = IzibizPut(R, QStringLiteral("RECEIVER"));
    // Only this attribute is translated: 2222222222 goes out here as 1460415308, while RECEIVER in
    // the invoice's HEADER below keeps 2222222222. Any other number is the same in both places.
    IzibizAttr(Receiver, QStringLiteral("vkn"),
               S->VKN == QLatin1String("2222222222") ? QStringLiteral("1460415308") : S->VKN);
    // A blank postbox leaves the attribute out, whereas the TO element below is written even when
    // empty.
    if (!S->PostBox.trimmed().isEmpty())
      IzibizAttr(Receiver, QStringLiteral("alias"), S->PostBox);
    IzibizPut(R, QStringLiteral("XSLT_NAME"), S->XSLT_Adi);
    IzibizPut(R, QStringLiteral("SERI_PREFIX"), S->TemplateCode);
    TSoapNode &Invoice = IzibizPut(R, QStringLiteral("INVOICE"));
    TSoapNode &H = IzibizPut(Invoice, QStringLiteral("HEADER"));
    IzibizPut(H, QStringLiteral("RECEIVER"), S->VKN);
    IzibizPut(H, QStringLiteral("TO"), S->PostBox);
    // Base64 keeps the document's bytes unchanged inside the XML and is plain ASCII, so the
    // Latin-1 conversion loses nothing. It grows by a third: 300 bytes become 400 characters.
    IzibizPut(Invoice, QStringLiteral("CONTENT"), QString::fromLatin1(S->UBLXMLByteValue.toBase64()));
    // 2. Sent; an expired login repeats it.
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    // Comes before the test of Fault, since an expired login can itself arrive as a fault; the
    // other order would return null without logging in again.
    if (Check(A, Fault, Repeats))
      continue;
    if (Fault || A.Child(QStringLiteral("ERROR_TYPE")))
      return nullptr;
    // 3. The envelope's state.
    DkEF_InvoiceInfo Info;
    Info.ServiceResult = Successful;
    bool Has = false;
    Info.StatusCode = IzibizReturnCode(A, Has);
    // An answer without an error and without a return code is recorded as 0, not as the helper's
    // -1.
    if (!Has)
      Info.StatusCode = 0;
    // The sender record's own GUID, not a value read from the answer.
    Info.UUID = S->GUID;
    const TSoapNode *Id = A.Child(QStringLiteral("INVOICE_ID"));
    Info.InvoiceId = Id ? Id->Text : QString();
    std::unique_ptr<DkEF_EnvelopeState> Result = InvoiceInfoToEnvelopeState(Info);
    // The handler borrows the object for the length of the call; the caller of SendInvoice still
    // receives and owns it.
    ProcessEvents(ET_SendInvoice, Result->ServiceResult, Result.get());
    return Result;
  }
}

// No event is raised here, unlike SendInvoice; the facade binds to the e-archive client's events
// through EArsiv.
std::unique_ptr<DkEF_EArchiveState> TDkEFatura_IZIBIZ::SendEArchive(DkEF_SenderType *ADkEF_Sender) {
  DkEArsiv_IZIBIZ->REQUEST_HEADER = Header();
  return DkEArsiv_IZIBIZ->SendEArchive(ADkEF_Sender);
}

// Null covers both a fault and an answer without INVOICE_STATUS.
std::unique_ptr<DkEF_InvoiceState> TDkEFatura_IZIBIZ::Status(const QString &aUUID) {
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("GetInvoiceStatusRequest"));
    IzibizAttr(IzibizPut(R, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aUUID);
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    const TSoapNode *St = A.Child(QStringLiteral("INVOICE_STATUS"));
    if (Fault || !St)
      return nullptr;
    return IzibizStatusToInvoiceState(ReadIzibizInvoiceStatus(*St));
  }
}

std::unique_ptr<DkEF_InvoiceState> TDkEFatura_IZIBIZ::CheckInvoiceState(const QString &aGUID) { return Status(aGUID); }

std::unique_ptr<DkEF_InvoiceState> TDkEFatura_IZIBIZ::CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId) {
  return Status(ReconciliationId);
}

std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEFatura_IZIBIZ::CheckEArchiveState(const QString &aGUID) {
  DkEArsiv_IZIBIZ->REQUEST_HEADER = Header();
  return DkEArsiv_IZIBIZ->GetEArchive(aGUID);
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_IZIBIZ::GetAvaliableInvoice() {
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("GetInvoiceRequest"));
    TSoapNode &K = IzibizPut(R, QStringLiteral("INVOICE_SEARCH_KEY"));
    IzibizPut(K, QStringLiteral("DIRECTION"), QStringLiteral("IN"));
    // Leaves out invoices marked as read, so those that GetInvoice or InvoiceToArchive has marked
    // are not listed again.
    IzibizPut(K, QStringLiteral("READ_INCLUDED"), QStringLiteral("false"));
    IzibizPut(K, QStringLiteral("DRAFT_FLAG"), QStringLiteral("N"));
    IzibizPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("Y"));
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    if (Fault)
      return nullptr;
    return IzibizToInvoicePack(ReadIzibizInvoices(A));
  }
}

// Fetches the whole list of headers to count it, so it costs as much as GetAvaliableInvoice. A
// null pack counts as 0, so 0 can also mean a fault.
int TDkEFatura_IZIBIZ::GetAvaliableInvoiceCount() {
  const std::unique_ptr<DkEF_InvoicePack> P = GetAvaliableInvoice();
  return P ? int(P->Invoices.size()) : 0;
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_IZIBIZ::GetAvaliableInvoiceByDate(TDateTime, TDateTime) { return nullptr; }

// The invoice is marked before it is read, so a null result does not prove that it is still
// unread. A repeat after a new login starts from the mark again.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_IZIBIZ::GetInvoice(bool, const QString &aGUID) {
  int Repeats = 0;
  for (;;) {
    // 1. Marked as read; a refusal (or no return record) ends here.
    TSoapNode M = Request(QStringLiteral("MarkInvoiceRequest"));
    TSoapNode &Mark = IzibizPut(M, QStringLiteral("MARK"));
    IzibizAttr(Mark, QStringLiteral("value"), QStringLiteral("READ"));
    IzibizAttr(IzibizPut(Mark, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
    bool Fault = false;
    const TSoapNode MA = Send(M, Fault);
    bool Has = false;
    // The call stands before the test of Has because it is what sets Has.
    if (Fault || IzibizReturnCode(MA, Has) != 0 || !Has)
      return nullptr;
    // 2. Its header.
    TSoapNode R = Request(QStringLiteral("GetInvoiceRequest"));
    TSoapNode &K = IzibizPut(R, QStringLiteral("INVOICE_SEARCH_KEY"));
    IzibizPut(K, QStringLiteral("UUID"), aGUID);
    // Needed because step 1 has just marked the invoice as read; a search without read invoices
    // would miss it.
    IzibizPut(K, QStringLiteral("READ_INCLUDED"), QStringLiteral("true"));
    IzibizPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("Y"));
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    const QList<TIzibizInvoice> L = Fault ? QList<TIzibizInvoice>() : ReadIzibizInvoices(A);
    return L.isEmpty() ? nullptr : IzibizToInvoiceInfo(L.first());
  }
}

std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_IZIBIZ::FetchWithType(const QString &aGUID, const QString &AFileName,
                                                                   bool AOutgoing, const QString &AType) {
  // An existing file is never overwritten: the result is null and no request is sent. A caller
  // that wants a fresh copy has to remove the file or give another name.
  if (QFile::exists(AFileName))
    return nullptr;
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("GetInvoiceWithTypeRequest"));
    TSoapNode &K = IzibizPut(R, QStringLiteral("INVOICE_SEARCH_KEY"));
    IzibizPut(K, QStringLiteral("UUID"), aGUID);
    IzibizPut(K, QStringLiteral("TYPE"), AType);
    IzibizPut(K, QStringLiteral("DIRECTION"), AOutgoing ? QStringLiteral("OUT") : QStringLiteral("IN"));
    IzibizPut(K, QStringLiteral("READ_INCLUDED"), QStringLiteral("true"));
    // The content is wanted here, unlike in the list and header requests, which ask for the header
    // only.
    IzibizPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("N"));
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    const TSoapNode *Inv = Fault ? nullptr : A.Child(QStringLiteral("INVOICE"));
    if (!Inv)
      return nullptr;
    const TSoapNode *Content = Inv->Child(QStringLiteral("CONTENT"));
    DkEGenelU::BytesToFile(QByteArray::fromBase64(Content ? Content->Text.toLatin1() : QByteArray()), AFileName);
    return IzibizToInvoiceInfo(ReadIzibizInvoice(*Inv));
  }
}

// For an e-archive invoice the direction is ignored. Otherwise only IyGiden searches the outgoing
// invoices; any other value searches the incoming ones.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_IZIBIZ::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                                   bool aEArchive, TIslemYonu AFaturaYonu) {
  if (aEArchive) {
    DkEArsiv_IZIBIZ->REQUEST_HEADER = Header();
    return DkEArsiv_IZIBIZ->GetArchivePDF(aGUID, aPDFFileName);
  }
  return FetchWithType(aGUID, aPDFFileName, AFaturaYonu == IyGiden, QStringLiteral("PDF"));
}

void TDkEFatura_IZIBIZ::GetInvoiceXML(const QString &, const QString &) {}

// Searches incoming invoices only. The result of the fetch is dropped, so the caller can tell the
// outcome only by the file.
void TDkEFatura_IZIBIZ::GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) {
  FetchWithType(aGUID, aXMLName, false, QStringLiteral("XML"));
}

// A null ADescription leaves the element out, while a pointer to an empty text still writes an
// empty one; so an acceptance carries no DESCRIPTION and a rejection always does. True needs an
// answer with an explicit return code of 0.
bool TDkEFatura_IZIBIZ::Respond(const QString &aGUID, const QString &AStatus, const QString *ADescription) {
  int Repeats = 0;
  for (;;) {
    TSoapNode R = Request(QStringLiteral("SendInvoiceResponseWithServerSignRequest"));
    IzibizPut(R, QStringLiteral("STATUS"), AStatus);
    IzibizAttr(IzibizPut(R, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
    if (ADescription)
      IzibizPut(R, QStringLiteral("DESCRIPTION"), *ADescription);
    bool Fault = false;
    const TSoapNode A = Send(R, Fault);
    if (Check(A, Fault, Repeats))
      continue;
    bool Has = false;
    return !Fault && IzibizReturnCode(A, Has) == 0 && Has;
  }
}

bool TDkEFatura_IZIBIZ::AcceptInvoice(const QString &aGUID) { return Respond(aGUID, QStringLiteral("KABUL"), nullptr); }

bool TDkEFatura_IZIBIZ::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  return Respond(aGUID, QStringLiteral("RED"), &aDescription);
}

// Sends the same read mark as the first step of GetInvoice, without fetching anything. The loop
// ends as soon as Check asks for no repeat, and a refusal is not reported to the caller.
void TDkEFatura_IZIBIZ::InvoiceToArchive(const QString &aGUID) {
  int Repeats = 0;
  for (;;) {
    TSoapNode M = Request(QStringLiteral("MarkInvoiceRequest"));
    TSoapNode &Mark = IzibizPut(M, QStringLiteral("MARK"));
    IzibizAttr(Mark, QStringLiteral("value"), QStringLiteral("READ"));
    IzibizAttr(IzibizPut(Mark, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
    bool Fault = false;
    const TSoapNode A = Send(M, Fault);
    if (!Check(A, Fault, Repeats))
      return;
  }
}

// Without a bound handler the event is dropped. The handler does not receive ownership of
// AResultObject.
void TDkEFatura_IZIBIZ::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  if (FProcessEvents)
    FProcessEvents(AEventCode, AState, AResultObject);
}

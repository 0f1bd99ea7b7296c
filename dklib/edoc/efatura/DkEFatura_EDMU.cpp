/*
 * Talks to the EDM e-invoice service over SOAP 1.1: it builds request trees, sends them through
 * one shared transport and converts the answers into the result classes shared with the other
 * integrators. Connect has to come first, because it finds the endpoint, opens the way for Send
 * and obtains the ticket that Header puts into later requests. The operations after login run
 * inside Guarded, which reads the service's own fault text, logs in again when the session has
 * expired and repeats the operation. Just before a request leaves, its serialized text passes
 * through RewriteEDMRequest.
 */
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"

#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#ifndef MISAFIRA_EDM_SERVER
#error "MISAFIRA_EDM_SERVER (the EDM service's scheme and host) is a setting of the build"
#endif
#ifndef MISAFIRA_EDM_NAMESPACE
#error "MISAFIRA_EDM_NAMESPACE (the EDM service's target namespace) is a setting of the build"
#endif
#ifndef MISAFIRA_EDM_PARTNER_KEY
#error "MISAFIRA_EDM_PARTNER_KEY (the program's partner key at EDM) is a setting of the build"
#endif

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverterU;
using Net::TSoapNode;

namespace {

const QString CEDMLoginFailed = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// A child element in no namespace.
TSoapNode &EDMPut(TSoapNode &AParent, const QString &AName, const QString &AText = QString()) {
  // Returns the added node, so calls can nest: EDMPut(EDMPut(R, "USER"), "IDENTIFIER", x) gives
  // USER with IDENTIFIER inside it. The callers here finish with a child before they add its next
  // sibling, so no reference has to outlive a growing child list; keep to that order.
  return AParent.Add(QString(), AName, AText);
}

void EDMAttr(TSoapNode &ANode, const QString &AName, const QString &AValue) {
  // The empty first field leaves the attribute without a namespace, as EDMPut does for elements.
  ANode.Attributes.append({QString(), AName, AValue});
}

QString EDMDateTime(TDateTime AValue) {
  // Neither fractions of a second nor a time zone are written, e.g. 2024-03-05T14:07:09. Capital
  // MM is the month and small mm the minutes.
  return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString EDMDate(TDateTime AValue) { return DateTimeToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-dd")); }

QString EDMBool(bool AValue) { return AValue ? QStringLiteral("true") : QStringLiteral("false"); }

// The texts of the service's RequestFault in a fault answer; false when the answer holds none.
bool ReadEDMRequestFault(const QByteArray &AAnswer, QString &AShort, QString &ALong) {
  // An answer past the bounds of a peer's text is not read here either.
  if (!Net::PeerXmlShapeRefusal(AAnswer, QString()).isEmpty())
    return false;
  QXmlStreamReader R(AAnswer);
  // Works as a latch: once a RequestFault has started, the two description elements are taken
  // wherever they follow. The same names ahead of it are passed over.
  bool Found = false;
  while (!R.atEnd()) {
    R.readNext();
    if (R.isDTD())
      return false;
    if (!R.isStartElement())
      continue;
    // The local name, so the prefix the service chose does not matter. It is a view into the
    // reader's data and has to be compared before readElementText moves the reader on.
    const QStringView Name = R.name();
    if (Name == QLatin1String("RequestFault"))
      Found = true;
    else if (Found && Name == QLatin1String("ERROR_SHORT_DES"))
      AShort = R.readElementText();
    else if (Found && Name == QLatin1String("ERROR_LONG_DES"))
      ALong = R.readElementText();
  }
  // A parse error also ends the loop, and a fault found before it still counts.
  return Found;
}

// The outgoing text as the service takes it: the type marks and namespace declarations
// of a generic SOAP writer and the empty report dates removed, lines ended by CR LF.
void RewriteEDMRequest(QByteArray &ARequest) {
  // Works on the serialized text with exact matches, so quotes, spacing and attribute order must
  // be just what the SOAP writer produces. If the writer changes its spelling, these removals
  // silently stop matching.
  QString T = QString::fromUtf8(ARequest);
  const QString Ns = TDkEFatura_EDM::ServiceNamespace();
  T.remove(QStringLiteral("xsi:type=\"NS1:USER\""));
  T.remove(QStringLiteral("xmlns:NS1=\"%1\"").arg(Ns));
  // In capitals the empty date is one self-closed element and goes in a single removal.
  for (const char *Name : {"EARCHIVE_REPORT_SENDDATE", "CANCEL_EARCHIVE_REPORT_SENDDATE"})
    T.remove(QStringLiteral("<%1 xmlns=\"%2\" xsi:nil=\"true\"/>").arg(QLatin1String(Name), Ns));
  // In small letters the empty date is written as a start tag and an end tag, which are taken out
  // separately.
  for (const char *Name : {"earchive_report_senddate", "cancel_earchive_report_senddate"}) {
    T.remove(QStringLiteral("<%1 xmlns=\"%2\" xsi:nil=\"true\">").arg(QLatin1String(Name), Ns));
    T.remove(QStringLiteral("</%1>").arg(QLatin1String(Name)));
  }
  // CR LF stands first in the pattern so that the pair counts as one break; otherwise each such
  // line end would yield an extra empty line. The empty piece after a final break is dropped
  // because the join adds its own: "a\nb\n" splits into "a", "b", "" and ends as "a\r\nb\r\n".
  QStringList Lines = T.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  ARequest = (Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Milliseconds since the first call, from a timer shared by all clients in the process. The value
// fits 32 bits and wraps after about 49.7 days, so use it for differences and not as a time of
// day.
quint32 EDMTicks() {
  static QElapsedTimer Timer;
  if (!Timer.isValid())
    Timer.start();
  // Never 0, which means "no re-login yet".
  return quint32(Timer.elapsed()) + 1;
}

} // namespace

// The masks name the fields that carry credentials: the password and partner key of the login, and
// the session id, which goes out in the headers and comes back in the login answer. A new request
// field holding a secret belongs in these lists too. TickCount is a replaceable clock, and Guarded
// falls back to EDMTicks when it is empty.
TDkEFatura_EDM::TDkEFatura_EDM(TComponent *AOwner) : TComponent(AOwner), HttpRio1(std::make_unique<Net::THTTPRIO>()) {
  HttpRio1->SoapVersion = Net::soap11;
  HttpRio1->RequestMasks = {QStringLiteral("PASSWORD"), QStringLiteral("SECRET_KEY"), QStringLiteral("SESSION_ID")};
  HttpRio1->ResponseMasks = {QStringLiteral("SESSION_ID")};
  HttpRio1->OnBeforeExecute = [](const QString &, QByteArray &ARequest) { RewriteEDMRequest(ARequest); };
  TickCount = EDMTicks;
}

// Inside a destructor the virtual call resolves to this class's own DisConnect, which just clears
// two flags, so destruction causes no network traffic.
TDkEFatura_EDM::~TDkEFatura_EDM() { DisConnect(); }

// The address of the service description, not of the service itself; Connect reads the real
// endpoint out of it.
QString TDkEFatura_EDM::DefaultWsdlAddress() {
  return QStringLiteral(MISAFIRA_EDM_SERVER) + QStringLiteral("/EFaturaEDM/EFaturaEDM.svc?singleWsdl");
}

QString TDkEFatura_EDM::ServiceNamespace() { return QStringLiteral(MISAFIRA_EDM_NAMESPACE); }

QString TDkEFatura_EDM::PartnerKey() { return QStringLiteral(MISAFIRA_EDM_PARTNER_KEY); }

// Builds a fresh header for each request, with a new transaction id and the current time, so a
// repeat after a new login does not reuse the first attempt's header.
TSoapNode TDkEFatura_EDM::Header() const {
  TSoapNode H(QString(), QStringLiteral("REQUEST_HEADER"));
  // Filled as far as it goes.
  try {
    // Must stay the first child, because the ticket is written over this text through
    // Children.first(). The "0" remains when there is no ticket yet, as on a first login.
    EDMPut(H, QStringLiteral("SESSION_ID"), QStringLiteral("0"));
    EDMPut(H, QStringLiteral("CLIENT_TXN_ID"), GUIDToString(QUuid::createUuid()));
    EDMPut(H, QStringLiteral("ACTION_DATE"), EDMDateTime(Now()));
    EDMPut(H, QStringLiteral("REASON"), QStringLiteral("GENEL"));
    // Without the facade object the three program fields go out with their default values instead
    // of stopping the request.
    const TDkOtherInformations Info = DkEFatura ? DkEFatura->OtherInformations : TDkOtherInformations();
    EDMPut(H, QStringLiteral("APPLICATION_NAME"), Info.ApplicationName_Version);
    EDMPut(H, QStringLiteral("HOSTNAME"), Info.ServerName_IPAdress);
    EDMPut(H, QStringLiteral("CHANNEL_NAME"), Info.CompanyName);
    EDMPut(H, QStringLiteral("COMPRESSED"), QStringLiteral("N"));
    // Trimming serves the test alone: a ticket of blanks counts as none, while a real one is sent
    // exactly as received.
    if (!Ticket.trimmed().isEmpty())
      H.Children.first().Text = Ticket;
  } catch (...) {
  }
  return H;
}

// The request element is in the service's namespace and its children are in none. The header goes
// in first, and callers append their fields after it in wire order.
TSoapNode TDkEFatura_EDM::Request(const QString &AName) const {
  TSoapNode R(ServiceNamespace(), AName);
  R.Children.append(Header());
  return R;
}

TSoapNode TDkEFatura_EDM::Send(const TSoapNode &ARequest) {
  // FService is set by Connect and cleared by DisConnect, so without a known endpoint a call ends
  // here with a message and sends nothing.
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  // Keeping the last request and answer is optional: if the temporary folder cannot be had, both
  // file names are cleared and the call still goes out.
  try {
    const QString Folder = DkEGenelU::TempFolder();
    HttpRio1->RequestLogFile = Folder + QStringLiteral("EFatura_Request.xml");
    HttpRio1->ResponseLogFile = Folder + QStringLiteral("EFatura_Response.xml");
  } catch (...) {
    HttpRio1->RequestLogFile.clear();
    HttpRio1->ResponseLogFile.clear();
  }
  return HttpRio1->Call(ARequest.Name, ARequest);
}

// AOperation is one attempt, ARepeat runs after a successful new login, and AFailed supplies the
// result when that login does not succeed. Callers pass their own method as ARepeat, so the repeat
// is guarded again; the time stored in LastSessionTimeOut keeps a session that is refused at once
// from causing an endless chain of logins. Exceptions other than ESOAPFault, such as the one Send
// throws when not connected, pass straight through.
template <class T>
T TDkEFatura_EDM::Guarded(const std::function<T()> &AOperation, const std::function<T()> &ARepeat,
                          const std::function<T()> &AFailed) {
  QString Short, Long;
  try {
    return AOperation();
  } catch (const ESOAPFault &) {
    // Has to be read before Connect runs, since the login replaces the transport's last answer. A
    // fault without a RequestFault is rethrown unchanged.
    if (!ReadEDMRequestFault(HttpRio1->LastResponse(), Short, Long))
      throw;
  }
  // Kept in the object because the AFailed functions of the two send methods throw this text after
  // the login attempt.
  FLastFault = Long;
  // 1. Once in 30 seconds, for a login that is no longer active: log in and repeat.
  const quint32 Now = TickCount ? TickCount() : EDMTicks();
  // The unsigned difference stays right when the counter wraps: from 4294960000 to 5000 it is
  // 12296 ms, so no new login yet. With a last login at 100000, a fault at 125000 is refused one
  // (25000) and a fault at 131000 gets one (31000).
  const bool Allowed = LastSessionTimeOut == 0 || quint32(Now - LastSessionTimeOut) > 30000;
  if (Allowed && DkEGenelU::IsLoginExpiredText(Short, Long)) {
    // Stored before the attempt, so a login that fails uses up the 30 seconds as well.
    LastSessionTimeOut = Now;
    // Connect does its work only while FActive is false; left true, it would return at once
    // without a new login.
    FActive = false;
    if (Connect(false))
      return ARepeat();
    return AFailed();
  }
  // 2. Any other fault: the service's text.
  throw Exception(Long);
}

// Returns at once when already active. Errors on the way, from the download to the login, are
// swallowed, and the caller learns of them through the result, or through one general message when
// aShowError is set.
bool TDkEFatura_EDM::Connect(bool aShowError) {
  if (!FActive) {
    try {
      // 1. The service's address from its description.
      const QString Override = DkEGenelU::ServerAddress(DkEGenelU::IT_EDM, DkEGenelU::skEFatura);
      const QString Wsdl = Override.isEmpty() ? DefaultWsdlAddress() : Override;
      const Net::THttpResult W = Net::HttpGet(Wsdl, 60000, Net::CPeerAnswerMaxSize);
      if (!W.Ok)
        throw Exception(W.Error);
      const QString Address = Net::SoapAddressFromWSDL(W.Body, QStringLiteral("EFaturaEDM"), QStringLiteral("EFaturaEDMPort"));
      if (Address.isEmpty())
        throw Exception(QStringLiteral("EFaturaEDM servis tanımı okunamadı."));
      HttpRio1->URL = Address;
      // Set before the login because the login itself goes through Send, which refuses to work
      // without it.
      FService = true;
      // 2. The login; a failed one leaves the previous ticket.
      TSoapNode R = Request(QStringLiteral("LoginRequest"));
      EDMPut(R, QStringLiteral("USER_NAME"), FUserName);
      EDMPut(R, QStringLiteral("PASSWORD"), FPassword);
      EDMPut(R, QStringLiteral("SECRET_KEY"), PartnerKey());
      DkEGenelU::SetServiceTimeouts(true, *HttpRio1, DkEGenelU::IT_EDM);
      const TSoapNode A = Send(R);
      DkEGenelU::SetServiceTimeouts(false, *HttpRio1, DkEGenelU::IT_EDM);
      const TSoapNode *Session = A.Child(QStringLiteral("SESSION_ID"));
      if (Session && !Session->Text.isEmpty())
        Ticket = Session->Text;
    } catch (...) {
    }
    FActive = !Ticket.isEmpty() && FService;
  }
  if (!FActive && aShowError)
    throw Exception(CEDMLoginFailed);
  return FActive;
}

// Purely local: no logout is sent and the ticket text stays. Afterwards Send refuses calls until
// Connect has run again.
void TDkEFatura_EDM::DisConnect() {
  FService = false;
  FActive = false;
}

// Tests just that both fields are filled in; the service is not asked whether they are right.
bool TDkEFatura_EDM::CheckUserInfo() { return !FUserName.isEmpty() && !FPassword.isEmpty(); }

// The answer is true when the first user in the list is marked as existing; an empty list gives
// false. aResult receives the whole list, but keeps its former content when the call ends in a
// fault.
bool TDkEFatura_EDM::CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) {
  return Guarded<bool>(
      [&] {
        TSoapNode R = Request(QStringLiteral("CheckUserRequest"));
        EDMPut(EDMPut(R, QStringLiteral("USER")), QStringLiteral("IDENTIFIER"), aTaxID);
        aResult = EDMToCustomerList(ReadEDMUsers(Send(R)));
        try {
          return aResult && !aResult->CustomerInfoList.empty() && aResult->CustomerInfoList.front()->IsExist;
        } catch (...) {
          return false;
        }
      },
      [&] { return CheckCustomer(aTaxID, aResult); }, [] { return false; });
}

bool TDkEFatura_EDM::CheckCustomerB(const QString &aTaxID) {
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  return CheckCustomer(aTaxID, L);
}

// This integrator gives no full list by date, so callers must be ready for null; GetCustomerList2
// does the query by registration time.
std::unique_ptr<DkEF_EInvoiceCustomerList> TDkEFatura_EDM::GetCustomerList(TDateTime) { return nullptr; }

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> TDkEFatura_EDM::GetCustomerList2(TDateTime aStartDate,
                                                                                 TDateTime aEndDate) {
  using TR = std::unique_ptr<DkEF_EInvoiceCustomerListUpdate>;
  return Guarded<TR>(
      [&] {
        TSoapNode R = Request(QStringLiteral("GetUserListRequest"));
        // A TDateTime counts in days, so the period starts one day earlier than asked: 10 May
        // 08:00 becomes 9 May 08:00. Callers can therefore get users registered before their start
        // date.
        EDMPut(R, QStringLiteral("REGISTER_TIME_START"), EDMDateTime(aStartDate - 1));
        EDMPut(R, QStringLiteral("REGISTER_TIME_END"), EDMDateTime(aEndDate));
        EDMPut(R, QStringLiteral("UNIT"), QStringLiteral("PK"));
        return EDMToCustomerListUpdate(ReadEDMUsers(Send(R)));
      },
      [&] { return GetCustomerList2(aStartDate, aEndDate); }, [] { return TR(); });
}

// Only builds the tree and sends nothing. S must not be null, and its UBL bytes must be ready,
// since they are encoded here. AEArchive decides the e-archive fields; the draft flag decides the
// operation.
TSoapNode TDkEFatura_EDM::SendRequest(DkEF_SenderType *S, bool AEArchive) const {
  // 1. The invoice with its header.
  TSoapNode Invoice(QString(), QStringLiteral("INVOICE"));
  TSoapNode &H = EDMPut(Invoice, QStringLiteral("HEADER"));
  EDMPut(H, QStringLiteral("RECEIVER"), S->VKN);
  // A sender box of blanks counts as none: the FROM element is then left out, while the alias
  // attribute of SENDER further down is still written, empty.
  const QString From = S->Gonderici_PostBox.trimmed().isEmpty() ? QString() : S->Gonderici_PostBox;
  if (!From.isEmpty())
    EDMPut(H, QStringLiteral("FROM"), From);
  EDMPut(H, QStringLiteral("TO"), S->PostBox);
  EDMPut(H, QStringLiteral("INTERNETSALES"), EDMBool(AEArchive && S->InternetSatis));
  EDMPut(H, QStringLiteral("EARCHIVE"), EDMBool(AEArchive));
  // The details need an e-archive invoice, the internet sale flag and a details object. With the
  // flag but no object, INTERNETSALES is still "true" and the block is missing.
  if (AEArchive && S->InternetSatis && S->InternetSatisDetay) {
    const DkEF_InternetSatis &D = *S->InternetSatisDetay;
    TSoapNode &Det = EDMPut(H, QStringLiteral("INTERNETSALESDETAILS"));
    EDMPut(Det, QStringLiteral("webAdresi"), D.WebAdresi);
    EDMPut(Det, QStringLiteral("odemeSekli"), D.OdemeSekli);
    EDMPut(Det, QStringLiteral("odemeAracisiAdi"), D.OdemeAracisi);
    EDMPut(Det, QStringLiteral("odemeTarihi"), EDMDate(D.OdemeTarihi));
    TSoapNode &Gonderi = EDMPut(Det, QStringLiteral("gonderiBilgileri"));
    EDMPut(Gonderi, QStringLiteral("gonderimTarihi"), EDMDate(D.GondermeTarihi));
    TSoapNode &Tasiyan = EDMPut(Gonderi, QStringLiteral("gonderiTasiyan"));
    // The length tells the carrier's kind: a 10-character number is a company's tax number and
    // goes out as tuzelKisi with vkn. Any other length, such as an 11-digit identity number or an
    // empty text, goes out as gercekKisi with tckn.
    if (D.TasiyiciVKNTc.size() == 10) {
      TSoapNode &K = EDMPut(Tasiyan, QStringLiteral("tuzelKisi"));
      EDMPut(K, QStringLiteral("vkn"), D.TasiyiciVKNTc);
      EDMPut(K, QStringLiteral("unvan"), D.TasiyiciFirma);
    } else {
      TSoapNode &K = EDMPut(Tasiyan, QStringLiteral("gercekKisi"));
      EDMPut(K, QStringLiteral("tckn"), D.TasiyiciVKNTc);
      EDMPut(K, QStringLiteral("adiSoyadi"), D.TasiyiciFirma);
    }
  }
  EDMPut(H, QStringLiteral("INVOICESERIAL_REQUESTED"), S->TemplateCode);
  if (AEArchive)
    EDMPut(H, QStringLiteral("MOBILE"), S->Mobil());
  // Base64 is plain ASCII, so Latin-1 loses nothing and the rewriting of line ends cannot touch
  // the document. It grows by a third: 30000 bytes become 40000 characters.
  EDMPut(Invoice, QStringLiteral("CONTENT"), QString::fromLatin1(S->UBLXMLByteValue.toBase64()));

  // 2. A draft is loaded, any other invoice sent.
  TSoapNode R = Request(S->TaslakOlarakGonderim ? QStringLiteral("LoadInvoiceRequest") : QStringLiteral("SendInvoiceRequest"));
  TSoapNode &Sender = EDMPut(R, QStringLiteral("SENDER"));
  EDMAttr(Sender, QStringLiteral("vkn"), QString());
  EDMAttr(Sender, QStringLiteral("alias"), From);
  TSoapNode &Receiver = EDMPut(R, QStringLiteral("RECEIVER"));
  EDMAttr(Receiver, QStringLiteral("vkn"), S->VKN);
  EDMAttr(Receiver, QStringLiteral("alias"), S->PostBox);
  // Appended as a copy, so the invoice has to be complete by now; anything put into Invoice later
  // would not be sent.
  R.Children.append(Invoice);
  if (S->TaslakOlarakGonderim)
    EDMPut(R, QStringLiteral("GENERATEINVOICEIDONLOAD"), QStringLiteral("true"));
  return R;
}

// Unlike the queries, a failed new login throws the service's fault text here, so a caller cannot
// take an unsent invoice for an empty result.
std::unique_ptr<DkEF_EnvelopeState> TDkEFatura_EDM::SendInvoice(DkEF_SenderType *ADkEF_Sender) {
  using TR = std::unique_ptr<DkEF_EnvelopeState>;
  return Guarded<TR>(
      [&] {
        TR Result = EDMToEnvelopeState(ReadEDMSendResponse(Send(SendRequest(ADkEF_Sender, false))));
        // The handler gets a borrowed pointer: the result still belongs to the caller of
        // SendInvoice, so the handler must not delete it. A faulted first attempt never reaches
        // this line, so a successful repeat reports the event once.
        ProcessEvents(ET_SendInvoice, Result->ServiceResult, Result.get());
        return Result;
      },
      [&] { return SendInvoice(ADkEF_Sender); },
      [&]() -> TR { throw Exception(FLastFault); });
}

// Runs the same steps as SendInvoice; the true passed to SendRequest switches on the e-archive
// fields, and the answer is converted to the e-archive state class.
std::unique_ptr<DkEF_EArchiveState> TDkEFatura_EDM::SendEArchive(DkEF_SenderType *ADkEF_Sender) {
  using TR = std::unique_ptr<DkEF_EArchiveState>;
  return Guarded<TR>(
      [&] {
        TR Result = EDMToEArchiveState(ReadEDMSendResponse(Send(SendRequest(ADkEF_Sender, true))));
        ProcessEvents(ET_SendEArchive, Result->ServiceResult, Result.get());
        return Result;
      },
      [&] { return SendEArchive(ADkEF_Sender); },
      [&]() -> TR { throw Exception(FLastFault); });
}

namespace {
// Works on a copy of the request and names the invoice by an attribute, not by a child element.
TSoapNode EDMStatusRequest(const TSoapNode &ARequest, const QString &aGUID) {
  TSoapNode R = ARequest;
  TSoapNode &I = EDMPut(R, QStringLiteral("INVOICE"));
  EDMAttr(I, QStringLiteral("UUID"), aGUID);
  return R;
}
// The INVOICE_STATUS of a status answer (the answer itself when it has none).
TEDMInvoiceStatus EDMStatusOf(const TSoapNode &AAnswer) {
  // Tries INVOICE_STATUS first, then INVOICE, then the answer itself. The pointer leads into
  // AAnswer, so the status is read out before returning.
  const TSoapNode *S = AAnswer.Child(QStringLiteral("INVOICE_STATUS"));
  if (!S)
    S = AAnswer.Child(QStringLiteral("INVOICE"));
  return ReadEDMInvoiceStatus(S ? *S : AAnswer);
}
} // namespace

// Null means that the session had expired and the new login failed; other service faults arrive as
// exceptions.
std::unique_ptr<DkEF_InvoiceState> TDkEFatura_EDM::CheckInvoiceState(const QString &aGUID) {
  using TR = std::unique_ptr<DkEF_InvoiceState>;
  return Guarded<TR>(
      [&] { return EDMStatusToInvoiceState(EDMStatusOf(Send(EDMStatusRequest(Request(QStringLiteral("GetInvoiceStatusRequest")), aGUID)))); },
      [&] { return CheckInvoiceState(aGUID); }, [] { return TR(); });
}

// The reconciliation id travels in the same UUID attribute as an invoice's GUID.
std::unique_ptr<DkEF_InvoiceState> TDkEFatura_EDM::CheckInvoiceStateWithReconciliationID(const QString &ReconciliationId) {
  return CheckInvoiceState(ReconciliationId);
}

// Sends the same request as CheckInvoiceState; the difference lies in the class the status is
// converted to.
std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEFatura_EDM::CheckEArchiveState(const QString &aGUID) {
  using TR = std::unique_ptr<DkEF_EArchiveInvoiceState>;
  return Guarded<TR>(
      [&] {
        return EDMStatusToEArchiveInvoiceState(
            EDMStatusOf(Send(EDMStatusRequest(Request(QStringLiteral("GetInvoiceStatusRequest")), aGUID))));
      },
      [&] { return CheckEArchiveState(aGUID); }, [] { return TR(); });
}

// Lists incoming invoices that are neither read nor archived, headers only. GetInvoice marks an
// invoice as read, which takes it out of what this search asks for.
std::unique_ptr<DkEF_InvoicePack> TDkEFatura_EDM::GetAvaliableInvoice() {
  using TR = std::unique_ptr<DkEF_InvoicePack>;
  return Guarded<TR>(
      [&] {
        TSoapNode R = Request(QStringLiteral("GetInvoiceRequest"));
        TSoapNode &K = EDMPut(R, QStringLiteral("INVOICE_SEARCH_KEY"));
        EDMPut(K, QStringLiteral("DIRECTION"), QStringLiteral("IN"));
        EDMPut(K, QStringLiteral("READ_INCLUDED"), QStringLiteral("false"));
        EDMPut(K, QStringLiteral("ISARCHIVED"), QStringLiteral("false"));
        EDMPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("Y"));
        EDMPut(R, QStringLiteral("INVOICE_CONTENT_TYPE"), QStringLiteral("XML"));
        return EDMToInvoicePack(ReadEDMInvoices(Send(R)));
      },
      [&] { return GetAvaliableInvoice(); }, [] { return TR(); });
}

// Fetches the whole list to count it, so it costs as much as GetAvaliableInvoice. A result of 0
// can also mean that the new login failed.
int TDkEFatura_EDM::GetAvaliableInvoiceCount() {
  const std::unique_ptr<DkEF_InvoicePack> P = GetAvaliableInvoice();
  return P ? int(P->Invoices.size()) : 0;
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_EDM::GetAvaliableInvoiceByDate(TDateTime, TDateTime) { return nullptr; }

// Changes state at the service: the invoice is marked as read before its header is fetched. Null
// stands for a refused mark, an invoice not found or a failed new login. aEArchive has no
// influence on the requests.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_EDM::GetInvoice(bool aEArchive, const QString &aGUID) {
  using TR = std::unique_ptr<DkEF_InvoiceInfo>;
  return Guarded<TR>(
      [&]() -> TR {
        // 1. Marked as read; a refusal ends here.
        TSoapNode M = Request(QStringLiteral("MarkInvoiceRequest"));
        TSoapNode &Mark = EDMPut(M, QStringLiteral("MARK"));
        EDMAttr(Mark, QStringLiteral("value"), QStringLiteral("READ"));
        EDMAttr(EDMPut(Mark, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
        const TSoapNode A = Send(M);
        const TSoapNode *Ret = A.Child(QStringLiteral("REQUEST_RETURN"));
        // An answer without REQUEST_RETURN is treated like a refusal; only return code 0 goes on
        // to the second request.
        if (!Ret || ReadEDMRequestReturn(*Ret).RETURN_CODE != 0)
          return nullptr;
        // 2. Its header.
        TSoapNode R = Request(QStringLiteral("GetInvoiceRequest"));
        EDMPut(EDMPut(R, QStringLiteral("INVOICE_SEARCH_KEY")), QStringLiteral("UUID"), aGUID);
        EDMPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("Y"));
        EDMPut(R, QStringLiteral("INVOICE_CONTENT_TYPE"), QStringLiteral("XML"));
        const QList<TEDMInvoice> L = ReadEDMInvoices(Send(R));
        return L.isEmpty() ? nullptr : EDMToInvoiceInfo(L.first());
      },
      [&] { return GetInvoice(aEArchive, aGUID); }, [] { return TR(); });
}

// Gets one invoice with its content, in the form named by AContentType ("PDF" or "XML" here).
// AContent must not be null; it is written when an invoice was found and otherwise left alone.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_EDM::FetchContent(const QString &aGUID, const QString &AContentType,
                                                               QByteArray *AContent) {
  using TR = std::unique_ptr<DkEF_InvoiceInfo>;
  return Guarded<TR>(
      [&]() -> TR {
        TSoapNode R = Request(QStringLiteral("GetInvoiceRequest"));
        EDMPut(EDMPut(R, QStringLiteral("INVOICE_SEARCH_KEY")), QStringLiteral("UUID"), aGUID);
        EDMPut(R, QStringLiteral("HEADER_ONLY"), QStringLiteral("N"));
        EDMPut(R, QStringLiteral("INVOICE_CONTENT_TYPE"), AContentType);
        const QList<TEDMInvoice> L = ReadEDMInvoices(Send(R));
        if (L.isEmpty())
          return nullptr;
        *AContent = L.first().CONTENT;
        return EDMToInvoiceInfo(L.first());
      },
      [&] { return FetchContent(aGUID, AContentType, AContent); }, [] { return TR(); });
}

std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_EDM::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                                bool, TIslemYonu) {
  // An existing file is not overwritten and no request is made, so null here does not have to mean
  // that the invoice is missing.
  if (QFile::exists(aPDFFileName))
    return nullptr;
  QByteArray Content;
  std::unique_ptr<DkEF_InvoiceInfo> Info = FetchContent(aGUID, QStringLiteral("PDF"), &Content);
  if (Info)
    DkEGenelU::BytesToFile(Content, aPDFFileName);
  return Info;
}

// Does nothing for this integrator; GetInvoiceUBL is the method that writes the XML to a file.
void TDkEFatura_EDM::GetInvoiceXML(const QString &, const QString &) {}

void TDkEFatura_EDM::GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) {
  QByteArray Content;
  // When no invoice is found the method returns quietly and leaves no file, so callers have to
  // look for the file themselves.
  if (!FetchContent(aGUID, QStringLiteral("XML"), &Content))
    return;
  // UTF-8 with a byte-order mark, every line ended by CR LF.
  QStringList Lines = QString::fromUtf8(Content).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // The empty piece after a final line break is dropped, since the loop ends each line itself;
  // keeping it would add a blank line at the end.
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  QByteArray File("\xEF\xBB\xBF");
  for (const QString &L : Lines)
    File += L.toUtf8() + "\r\n";
  DkEGenelU::BytesToFile(File, aXMLName);
}

// True requires a REQUEST_RETURN with code 0; a missing one counts as failure. AWithDescription is
// separate from the text so that a rejection carries its DESCRIPTION element even when the text is
// empty, while an acceptance has none.
bool TDkEFatura_EDM::Respond(const QString &aGUID, const QString &AStatus, const QString &aDescription,
                             bool AWithDescription) {
  return Guarded<bool>(
      [&] {
        TSoapNode R = Request(QStringLiteral("SendInvoiceResponseWithServerSignRequest"));
        EDMPut(R, QStringLiteral("STATUS"), AStatus);
        EDMAttr(EDMPut(R, QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
        if (AWithDescription)
          EDMPut(R, QStringLiteral("DESCRIPTION"), aDescription);
        const TSoapNode A = Send(R);
        const TSoapNode *Ret = A.Child(QStringLiteral("REQUEST_RETURN"));
        return Ret && ReadEDMRequestReturn(*Ret).RETURN_CODE == 0;
      },
      [&] { return Respond(aGUID, AStatus, aDescription, AWithDescription); }, [] { return false; });
}

bool TDkEFatura_EDM::AcceptInvoice(const QString &aGUID) { return Respond(aGUID, QStringLiteral("KABUL"), QString(), false); }

bool TDkEFatura_EDM::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  return Respond(aGUID, QStringLiteral("RED"), aDescription, true);
}

// Guarded needs a value to return, so the functions yield a bool that is then ignored. The content
// of the answer is not examined; a service fault other than an expired session still reaches the
// caller as an exception.
void TDkEFatura_EDM::InvoiceToArchive(const QString &aGUID) {
  Guarded<bool>(
      [&] {
        TSoapNode R = Request(QStringLiteral("ArchiveInvoiceRequest"));
        EDMAttr(EDMPut(EDMPut(R, QStringLiteral("ARCHIVE")), QStringLiteral("INVOICE")), QStringLiteral("UUID"), aGUID);
        Send(R);
        return true;
      },
      [&] {
        InvoiceToArchive(aGUID);
        return true;
      },
      [] { return false; });
}

// Does nothing when no handler is set. AResultObject is only lent to the handler for the length of
// the call.
void TDkEFatura_EDM::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  if (FProcessEvents)
    FProcessEvents(AEventCode, AState, AResultObject);
}

// The EDM client through the facade against a loopback EDM service (SOAP 1.1, found
// through its WSDL): the request header of every request, the login with the partner
// key, the re-login on an expired login and its 30-second rule, the choices a send makes,
// the mark before a fetch, the operations that send nothing, and what the log files show.
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"

#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

// Its own namespace: the test programs are built in batches with the other clients' tests.
namespace EDMClientTest {

using namespace DkEFaturaU;
using Net::TSoapNode;
using Testing::TLoopbackSoapServer;

namespace {

// Spelled like nothing else in a request, so the log test can search whole files and bodies for
// it.
const QString CPassword = QStringLiteral("Edm-Parola-91");
// The login answer from SetUp hands out this session. Later requests must carry it in their
// header, and Ticket must hold it.
const QString CSession = QStringLiteral("OTURUM-5A7C");
// Used twice in SetUp: the loopback server publishes its WSDL under this path, and the address
// file sends the client to the same path.
const QByteArray CWsdlPath = "/EFaturaEDM/EFaturaEDM.svc?singleWsdl";

// Builds the result block of an answer. The tests use 0 for success and other codes, such as 12
// and 3, for a refusal. The warning text is present even with 0, so a warning alone must not turn
// an answer into a failure.
QByteArray Return(int ACode) {
  return "<REQUEST_RETURN><RETURN_CODE>" + QByteArray::number(ACode) + "</RETURN_CODE><WARNINGS>uyarı</WARNINGS>"
                                                                       "</REQUEST_RETURN>";
}

// Builds the fault detail in the namespace of the service. The code is 2005 for an expired login
// and for other errors alike, so a client can tell them apart only by the texts. The long text is
// the one the tests expect in the raised exception.
QByteArray RequestFault(const char *AShort, const char *ALong) {
  return "<RequestFault xmlns=\"" + TDkEFatura_EDM::ServiceNamespace().toUtf8() + "\"><ERROR_CODE>2005</ERROR_CODE>" +
         "<ERROR_SHORT_DES>" + AShort + "</ERROR_SHORT_DES><ERROR_LONG_DES>" + ALong + "</ERROR_LONG_DES>" +
         "</RequestFault>";
}

// A file that cannot be opened reads as empty, so only a positive check on its content shows that
// it was written.
QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The facade that counts the send events.
class TCountingFacade : public TDkEFatura {
public:
  // Records the event and its result object without calling the base method. The process state is
  // not kept.
  void ProcessEvents(TEventType AEventCode, TProcessState, TObject *AResultObject) override {
    Events << qMakePair(AEventCode, AResultObject);
  }
  // In order of arrival. The pointers are not owned: they serve for comparing addresses while the
  // test still holds the result, and must not be dereferenced after that.
  QList<QPair<TEventType, TObject *>> Events;
};

// A new fixture is built for each test, so the recorded calls, the events and the clock start
// afresh every time.
class DkEFatura_EDM : public testing::Test {
protected:
  // The order matters: the certificate and the WSDL are in place and the address file is written
  // before the integrator type is set, and the client is taken from the facade only after that. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    Server.Wsdl(CWsdlPath, TLoopbackSoapServer::WsdlText(QStringLiteral("EFaturaEDM"), QStringLiteral("EFaturaEDMPort"),
                                                         Server.Url(QStringLiteral("/EFaturaEDM/EFaturaEDM.svc"))));
    QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("EDM=" + Server.Url(QString::fromLatin1(CWsdlPath)).toUtf8());
    // Closed by hand so that the address is on disk before the client can look for it; the
    // destructor would do it only at the end of SetUp.
    F.close();
    Server.Reply("LoginRequest", Return(0) + "<SESSION_ID>" + CSession.toUtf8() + "</SESSION_ID>");
    // One answer serves both the send and the load, so tests tell the two apart by the operation
    // the server recorded, not by the result.
    const QByteArray Sent = Return(0) + "<INVOICE UUID=\"U-1\" ID=\"OTL2025000000001\"><HEADER><STATUS>SEND</STATUS>"
                                        "</HEADER></INVOICE>";
    Server.Reply("SendInvoiceRequest", Sent);
    Server.Reply("LoadInvoiceRequest", Sent);
    Server.Reply("CheckUserRequest", "<USER><IDENTIFIER>1234567890</IDENTIFIER><ALIAS>urn:mail:defaultpk@a.com</ALIAS>"
                                     "<TITLE>A Otel</TITLE></USER>");
    Server.Reply("GetUserListRequest", "<USER><IDENTIFIER>1</IDENTIFIER><ALIAS>urn:mail:pk@b.com</ALIAS></USER>");
    Server.Reply("MarkInvoiceRequest", Return(0));
    Server.Reply("GetInvoiceRequest", "<INVOICE UUID=\"G-1\" ID=\"ABC2025000000009\"><CONTENT>" +
                                          QByteArray("%PDF-1.4 belge").toBase64() + "</CONTENT></INVOICE>");
    Server.Reply("GetInvoiceStatusRequest", "<INVOICE_STATUS UUID=\"U-1\"><STATUS>SUCCEED</STATUS></INVOICE_STATUS>");
    Facade.SetIntegratorType(DkEGenelU::IT_EDM);
    Facade.AssignedCompanyInfo({QStringLiteral("Deniz Otel"), QStringLiteral("10.0.0.5"), QStringLiteral("Misafira 7.1")});
    // The cast checks that the chosen type really produced the EDM client. The pointer is borrowed
    // from the facade and is not deleted here.
    Client = dynamic_cast<TDkEFatura_EDM *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("otel"));
    Client->SetPassword(CPassword);
    // Replaces the clock of the client with the Tick field, so a test moves time by adding to Tick
    // and never has to wait.
    Client->TickCount = [this] { return Tick; };
  }
  // The request element of one recorded call, in order of arrival. After a Connect the login has
  // index 0 and the first request of the test index 1. The index must be below the number of
  // calls.
  TSoapNode Element(int AIndex) const { return TLoopbackSoapServer::Element(Server.Calls()[AIndex], Net::soap11); }
  static QString Text(const TSoapNode &ANode, const QString &APath) {
    const TSoapNode *N = &ANode;
    for (const QString &Name : APath.split(QLatin1Char('/'))) {
      N = N->Child(Name);
      if (!N)
        return QStringLiteral("<none>");
    }
    return N->Text;
  }
  // A minimal invoice that each test extends as needed. The non-ASCII letter in the XML makes the
  // later comparison of the content sensitive to its encoding.
  std::unique_ptr<DkEF_SenderType> Sender() {
    auto S = std::make_unique<DkEF_SenderType>();
    S->SetUBLXML(QStringLiteral("<Invoice>ş</Invoice>"));
    S->VKN = QStringLiteral("1234567890");
    S->PostBox = QStringLiteral("urn:mail:defaultpk@a.com");
    S->TemplateCode = QStringLiteral("OTL");
    return S;
  }

  // Declared before the facade and therefore destroyed after it, so the server outlives the client
  // that talks to it.
  TLoopbackSoapServer Server{TDkEFatura_EDM::ServiceNamespace(), Net::soap11};
  TCountingFacade Facade;
  TDkEFatura_EDM *Client = nullptr;
  // In milliseconds: the tests add 10000 for ten seconds.
  quint32 Tick = 1000000;
};

} // namespace

TEST_F(DkEFatura_EDM, EveryRequestCarriesTheHeaderAndTheLoginThePartnerKey) {
  ASSERT_TRUE(Client->Connect(true));
  // WSDL requests are counted apart from the calls, so the three calls checked below do not
  // include this one.
  EXPECT_EQ(Server.WsdlRequests(), 1);
  EXPECT_EQ(Client->Ticket, CSession);
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  EXPECT_TRUE(Client->CheckCustomer(QStringLiteral("1234567890"), L));
  ASSERT_TRUE(L);
  EXPECT_TRUE(Client->CheckInvoiceState(QStringLiteral("U-1")));

  const auto Calls = Server.Calls();
  ASSERT_EQ(Calls.size(), 3);
  QSet<QString> Ids;
  for (int I = 0; I < Calls.size(); ++I) {
    SCOPED_TRACE(Calls[I].Operation.toStdString());
    EXPECT_EQ(Calls[I].Action, Calls[I].Operation);
    const TSoapNode E = Element(I);
    const QString Id = Text(E, QStringLiteral("REQUEST_HEADER/CLIENT_TXN_ID"));
    // A GUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(Id.size(), 38);
    EXPECT_TRUE(Id.startsWith(QLatin1Char('{')) && Id.endsWith(QLatin1Char('}')));
    Ids << Id;
    // The login has no session yet and sends 0 in its place; the later requests send the one from
    // its answer.
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/SESSION_ID")), I == 0 ? QStringLiteral("0") : CSession);
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/REASON")), QStringLiteral("GENEL"));
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/COMPRESSED")), QStringLiteral("N"));
    // This value and the next two come from AssignedCompanyInfo in SetUp, where they are given in
    // the order channel, host, application.
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/APPLICATION_NAME")), QStringLiteral("Misafira 7.1"));
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/CHANNEL_NAME")), QStringLiteral("Deniz Otel"));
    EXPECT_EQ(Text(E, QStringLiteral("REQUEST_HEADER/HOSTNAME")), QStringLiteral("10.0.0.5"));
    // Only the form is checked: a text that is no ISO date parses to a null value.
    EXPECT_FALSE(QDateTime::fromString(Text(E, QStringLiteral("REQUEST_HEADER/ACTION_DATE")), Qt::ISODate).isNull());
  }
  // Equal ids would collapse in the set, so three entries prove that each request got its own id.
  EXPECT_EQ(Ids.size(), 3);
  EXPECT_EQ(Calls[0].Operation, QStringLiteral("LoginRequest"));
  EXPECT_EQ(Text(Element(0), QStringLiteral("USER_NAME")), QStringLiteral("otel"));
  EXPECT_EQ(Text(Element(0), QStringLiteral("PASSWORD")), CPassword);
  // Compared with a literal instead of PartnerKey(), so a changed key in the client fails here.
  EXPECT_EQ(Text(Element(0), QStringLiteral("SECRET_KEY")), QStringLiteral("5D2E9A61-7F3B-4C08-B1E4-2A96C70D3E85"));
  EXPECT_EQ(Text(Element(1), QStringLiteral("USER/IDENTIFIER")), QStringLiteral("1234567890"));
  EXPECT_EQ(Element(2).Child(QStringLiteral("INVOICE"))->Attribute(QString(), QStringLiteral("UUID")),
            QStringLiteral("U-1"));
}

TEST_F(DkEFatura_EDM, TheLogsMaskPasswordPartnerKeyAndSessionWhileTheWireCarriesThem) {
  const QString Request = Testing::Home() + QStringLiteral("Temp/EFatura_Request.xml");
  const QString Response = Testing::Home() + QStringLiteral("Temp/EFatura_Response.xml");
  ASSERT_TRUE(Client->Connect(false));
  // Read before the next request is made, while the file shows the login.
  const QByteArray Login = ReadFile(Request);
  EXPECT_TRUE(Login.contains("LoginRequest")) << Login.constData();
  EXPECT_FALSE(Login.contains(CPassword.toUtf8()));
  EXPECT_FALSE(Login.contains(TDkEFatura_EDM::PartnerKey().toUtf8()));
  // The mask has to stand in the log; leaving the values out altogether would not pass.
  EXPECT_TRUE(Login.contains("*****"));
  EXPECT_FALSE(ReadFile(Response).contains(CSession.toUtf8()));
  EXPECT_TRUE(Server.Calls()[0].Body.contains(CPassword.toUtf8()));
  EXPECT_TRUE(Server.Calls()[0].Body.contains(TDkEFatura_EDM::PartnerKey().toUtf8()));

  // The login itself still sends 0 as session, so it takes a second request to show that the
  // session in the header is masked too.
  Client->CheckInvoiceState(QStringLiteral("U-1"));
  EXPECT_FALSE(ReadFile(Request).contains(CSession.toUtf8()));
  EXPECT_TRUE(ReadFile(Request).contains("GetInvoiceStatusRequest"));
  EXPECT_TRUE(Server.Last().Body.contains(CSession.toUtf8()));
}

// The steps share one client and one clock, so their order matters. The re-login in step 1 happens
// at tick 1000000, step 2 runs at 1010000 and steps 3 to 5 at 1070000, which is 70 seconds after
// that re-login.
TEST_F(DkEFatura_EDM, AnExpiredLoginLogsInOnceIn30SecondsAndRepeats) {
  ASSERT_TRUE(Client->Connect(true));
  auto S = Sender();
  // 1. Expired: a new login, the send repeated, its event raised once.
  Server.FailWithDetail("SendInvoiceRequest", RequestFault("Aktif session bulunamadi", "Oturum sona erdi"), 1);
  // The trailing 1 above limits the fault to one call, so the repeated send gets the normal
  // answer. The re-login is allowed although Connect ran at the same tick: the first login does
  // not start the 30 seconds.
  std::unique_ptr<DkEF_EnvelopeState> R = Client->SendInvoice(S.get());
  ASSERT_TRUE(R);
  EXPECT_EQ(R->ServiceResult, Successful);
  EXPECT_EQ(Server.Operations(), QStringList({QStringLiteral("LoginRequest"), QStringLiteral("SendInvoiceRequest"),
                                              QStringLiteral("LoginRequest"), QStringLiteral("SendInvoiceRequest")}));
  // The refused attempt raises no event; only the repeat does, with the very object that the
  // caller receives.
  ASSERT_EQ(Facade.Events.size(), 1);
  EXPECT_EQ(Facade.Events[0].first, ET_SendInvoice);
  EXPECT_EQ(Facade.Events[0].second, R.get());

  // 2. Again 10 seconds later: the fault's long text.
  Tick += 10000;
  Server.FailWithDetail("SendInvoiceRequest", RequestFault("Aktif session bulunamadi", "Oturum sona erdi"), 1);
  try {
    Client->SendInvoice(S.get());
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Oturum sona erdi"));
  }
  // One login from Connect and one from step 1. Ten seconds are less than 30, so the fault was
  // raised without a third.
  EXPECT_EQ(Server.Operations().count(QStringLiteral("LoginRequest")), 2);
  EXPECT_EQ(Facade.Events.size(), 1);

  // 3. Another fault of the service raises at once, even when a re-login would be allowed.
  Tick += 60000;
  Server.FailWithDetail("GetInvoiceStatusRequest", RequestFault("Geçersiz istek", "Fatura bulunamadı"), 1);
  try {
    Client->CheckInvoiceState(QStringLiteral("U-9"));
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Fatura bulunamadı"));
  }
  EXPECT_EQ(Server.Operations().count(QStringLiteral("LoginRequest")), 2);

  // 4. A fault that is no fault of the service reaches the caller as it came.
  Server.Fail("GetInvoiceStatusRequest", TLoopbackSoapServer::fFault, QStringLiteral("Sunucu meşgul"));
  // This fault carries no RequestFault detail, so there is no long text to raise and the exception
  // keeps its SOAP type.
  EXPECT_THROW(Client->CheckInvoiceState(QStringLiteral("U-9")), ESOAPFault);

  // 5. Expired while the service keeps refusing: the failed login keeps the old session,
  // the repeat is refused again within 30 seconds and its text is raised.
  Server.FailWithDetail("GetInvoiceStatusRequest", RequestFault("Aktif session bulunamadi", "Oturum sona erdi"));
  Server.Fail("LoginRequest", TLoopbackSoapServer::fHttp500);
  // Counted beforehand, because the steps above have already logged in twice.
  const int Logins = int(Server.Operations().count(QStringLiteral("LoginRequest")));
  try {
    Client->CheckInvoiceState(QStringLiteral("U-9"));
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Oturum sona erdi"));
  }
  // Exactly one more: the first refusal tries a login, and the refusal of the repeat falls at the
  // same tick. A failed login therefore starts the 30 seconds as well; otherwise the client could
  // go on trying.
  EXPECT_EQ(Server.Operations().count(QStringLiteral("LoginRequest")), Logins + 1);
  EXPECT_EQ(Client->Ticket, CSession);
}

// One sender object is changed between four sends, so the recorded elements follow that order: 1
// the plain send, 2 the draft, 3 the carrier who is a person, 4 the carrier that is a company.
TEST_F(DkEFatura_EDM, TheSendChoosesLoadOrSendAndTheCarrierByItsNumber) {
  ASSERT_TRUE(Client->Connect(true));
  auto S = Sender();
  S->Gonderici_PostBox = QStringLiteral("urn:mail:gb@otel.com");
  Client->SendInvoice(S.get());
  S->TaslakOlarakGonderim = true;
  Client->SendInvoice(S.get());
  // Reset so that the e-archive sends below go out as real sends and not as drafts.
  S->TaslakOlarakGonderim = false;
  S->InternetSatis = true;
  S->InternetSatisDetay->WebAdresi = QStringLiteral("www.otel.com");
  // The length decides: 11 digits are a person and go to gercekKisi/tckn, while the 10 digits set
  // further down are a company and go to tuzelKisi/vkn.
  S->InternetSatisDetay->TasiyiciVKNTc = QStringLiteral("12345678901");
  S->InternetSatisDetay->TasiyiciFirma = QStringLiteral("Ali Veli");
  std::unique_ptr<DkEF_EArchiveState> A = Client->SendEArchive(S.get());
  ASSERT_TRUE(A);
  S->InternetSatisDetay->TasiyiciVKNTc = QStringLiteral("1234567890");
  S->InternetSatisDetay->TasiyiciFirma = QStringLiteral("Kargo AŞ");
  Client->SendEArchive(S.get());

  // mid(1) drops the login. An e-archive invoice uses the same operation as an ordinary one; the
  // EARCHIVE element in the header makes the difference.
  EXPECT_EQ(Server.Operations().mid(1),
            QStringList({QStringLiteral("SendInvoiceRequest"), QStringLiteral("LoadInvoiceRequest"),
                         QStringLiteral("SendInvoiceRequest"), QStringLiteral("SendInvoiceRequest")}));
  const TSoapNode Send = Element(1);
  EXPECT_EQ(Text(Send, QStringLiteral("GENERATEINVOICEIDONLOAD")), QStringLiteral("<none>"));
  EXPECT_EQ(Send.Child(QStringLiteral("RECEIVER"))->Attribute(QString(), QStringLiteral("vkn")), QStringLiteral("1234567890"));
  // The sender's mailbox appears twice in the request, as this attribute and as FROM in the
  // invoice header.
  EXPECT_EQ(Send.Child(QStringLiteral("SENDER"))->Attribute(QString(), QStringLiteral("alias")),
            QStringLiteral("urn:mail:gb@otel.com"));
  EXPECT_EQ(Text(Send, QStringLiteral("INVOICE/HEADER/FROM")), QStringLiteral("urn:mail:gb@otel.com"));
  EXPECT_EQ(Text(Send, QStringLiteral("INVOICE/HEADER/EARCHIVE")), QStringLiteral("false"));
  // Decoded before comparing, so the bytes of the invoice count and not the way the Base64 text is
  // laid out.
  EXPECT_EQ(QByteArray::fromBase64(Text(Send, QStringLiteral("INVOICE/CONTENT")).toLatin1()), S->UBLXMLByteValue);
  EXPECT_EQ(Text(Element(2), QStringLiteral("GENERATEINVOICEIDONLOAD")), QStringLiteral("true"));
  const TSoapNode Person = Element(3);
  EXPECT_EQ(Text(Person, QStringLiteral("INVOICE/HEADER/EARCHIVE")), QStringLiteral("true"));
  EXPECT_EQ(Text(Person, QStringLiteral("INVOICE/HEADER/INTERNETSALES")), QStringLiteral("true"));
  const QString Carrier = QStringLiteral("INVOICE/HEADER/INTERNETSALESDETAILS/gonderiBilgileri/gonderiTasiyan/");
  EXPECT_EQ(Text(Person, Carrier + QStringLiteral("gercekKisi/tckn")), QStringLiteral("12345678901"));
  // The branch of the other carrier kind must be absent, not just empty.
  EXPECT_EQ(Text(Person, Carrier + QStringLiteral("tuzelKisi/vkn")), QStringLiteral("<none>"));
  const TSoapNode Company = Element(4);
  EXPECT_EQ(Text(Company, Carrier + QStringLiteral("tuzelKisi/vkn")), QStringLiteral("1234567890"));
  EXPECT_EQ(Text(Company, Carrier + QStringLiteral("tuzelKisi/unvan")), QStringLiteral("Kargo AŞ"));
  EXPECT_EQ(Text(Company, Carrier + QStringLiteral("gercekKisi/tckn")), QStringLiteral("<none>"));
  // The draft raises an event too, which makes four. Index 2 is the first e-archive send, whose
  // result is still held in A, so its address can be compared.
  ASSERT_EQ(Facade.Events.size(), 4);
  EXPECT_EQ(Facade.Events[2].first, ET_SendEArchive);
  EXPECT_EQ(Facade.Events[2].second, A.get());
}

TEST_F(DkEFatura_EDM, FetchesListsAndWhatSendsNothing) {
  ASSERT_TRUE(Client->Connect(true));
  // Unsupported: nothing is asked.
  EXPECT_FALSE(Client->GetCustomerList(EncodeDate(2025, 1, 1)));
  Client->GetInvoiceXML(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("x.xml"));
  // The one call is the login.
  EXPECT_EQ(Server.Calls().size(), 1);

  // The user list from one day before the start.
  auto U = Client->GetCustomerList2(EncodeDate(2025, 3, 10), EncodeDate(2025, 3, 20));
  ASSERT_TRUE(U);
  EXPECT_EQ(U->InsertedList.size(), 1u);
  const TSoapNode List = Element(1);
  // A start of 10 March is asked as 9 March, while the end stays as given. Comparing only the
  // beginning leaves the time of day open.
  EXPECT_TRUE(Text(List, QStringLiteral("REGISTER_TIME_START")).startsWith(QLatin1String("2025-03-09")));
  EXPECT_TRUE(Text(List, QStringLiteral("REGISTER_TIME_END")).startsWith(QLatin1String("2025-03-20")));
  EXPECT_EQ(Text(List, QStringLiteral("UNIT")), QStringLiteral("PK"));

  // A refused mark ends the fetch.
  Server.Reply("MarkInvoiceRequest", Return(12));
  // Code 12 gives an empty result. The mark being the last operation shows that no
  // GetInvoiceRequest followed it.
  EXPECT_FALSE(Client->GetInvoice(false, QStringLiteral("G-1")));
  EXPECT_EQ(Server.Operations().last(), QStringLiteral("MarkInvoiceRequest"));
  Server.Reply("MarkInvoiceRequest", Return(0));
  auto Info = Client->GetInvoice(false, QStringLiteral("G-1"));
  ASSERT_TRUE(Info);
  EXPECT_EQ(Info->UUID, QStringLiteral("G-1"));
  EXPECT_EQ(Server.Operations().last(), QStringLiteral("GetInvoiceRequest"));
  // This call fetches only the header; the PDF and UBL fetches ask for the content through the
  // same operation.
  EXPECT_EQ(Text(Element(Server.Calls().size() - 1), QStringLiteral("HEADER_ONLY")), QStringLiteral("Y"));

  // The PDF: written once; an existing file asks nothing.
  const QString Pdf = Testing::Home() + QStringLiteral("fatura.pdf");
  // The service sends the document as Base64 inside CONTENT; the file must hold the decoded bytes.
  ASSERT_TRUE(Client->GetInvoicePDF(QStringLiteral("G-1"), Pdf, false, IyGelen));
  EXPECT_EQ(ReadFile(Pdf), QByteArray("%PDF-1.4 belge"));
  EXPECT_EQ(Text(Element(Server.Calls().size() - 1), QStringLiteral("INVOICE_CONTENT_TYPE")), QStringLiteral("PDF"));
  const int Before = Server.Calls().size();
  // False here means that nothing was fetched because the file is already there, not that the
  // service refused.
  EXPECT_FALSE(Client->GetInvoicePDF(QStringLiteral("G-1"), Pdf, false, IyGelen));
  EXPECT_EQ(Server.Calls().size(), Before);
}

// The same failure is reported in two ways: Connect(false) returns false, Connect(true) throws.
// The fixed text names both possible causes, since it does not depend on what went wrong.
TEST_F(DkEFatura_EDM, AFailedLoginRaisesTheFixedTextOnlyWhenAsked) {
  Server.Fail("LoginRequest", TLoopbackSoapServer::fHttp500);
  EXPECT_FALSE(Client->Connect(false));
  try {
    Client->Connect(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır."));
  }
  EXPECT_FALSE(Client->Active());
}

TEST_F(DkEFatura_EDM, AnswersToIncomingInvoicesAndTheUBLFile) {
  ASSERT_TRUE(Client->Connect(true));
  // SetUp has no answer for this operation, so the test supplies it. A later Reply for the same
  // name replaces it, which is how the rejection below gets code 3.
  Server.Reply("SendInvoiceResponseWithServerSignRequest", Return(0));
  EXPECT_TRUE(Client->AcceptInvoice(QStringLiteral("G-1")));
  EXPECT_EQ(Text(Element(1), QStringLiteral("STATUS")), QStringLiteral("KABUL"));
  // An acceptance has no reason, so the element is left out and not sent empty.
  EXPECT_EQ(Text(Element(1), QStringLiteral("DESCRIPTION")), QStringLiteral("<none>"));
  Server.Reply("SendInvoiceResponseWithServerSignRequest", Return(3));
  // False reports the refusal by the service; the request itself was sent, as the next checks
  // show.
  EXPECT_FALSE(Client->RejectInvoice(QStringLiteral("G-1"), QStringLiteral("Tutar hatalı")));
  EXPECT_EQ(Text(Element(2), QStringLiteral("STATUS")), QStringLiteral("RED"));
  EXPECT_EQ(Text(Element(2), QStringLiteral("DESCRIPTION")), QStringLiteral("Tutar hatalı"));
  Server.Reply("ArchiveInvoiceRequest", Return(0));
  Client->InvoiceToArchive(QStringLiteral("G-1"));
  EXPECT_EQ(Element(3).Child(QStringLiteral("ARCHIVE"))->Child(QStringLiteral("INVOICE"))->Attribute(QString(), QStringLiteral("UUID")),
            QStringLiteral("G-1"));

  // The UBL text: UTF-8 with a byte-order mark, every line ended by CR LF.
  Server.Reply("GetInvoiceRequest", "<INVOICE UUID=\"G-1\"><CONTENT>" + QByteArray("<Invoice>\n<a>ş</a>\n</Invoice>").toBase64() +
                                        "</CONTENT></INVOICE>");
  const QString Ubl = Testing::Home() + QStringLiteral("gelen.xml");
  Client->GetInvoiceUBL(QStringLiteral("G-1"), Ubl);
  // The content has three lines separated by a bare LF and no line end after the last. The file
  // gets the three BOM bytes in front and three CR LF pairs, one of them after the last line. The
  // letter outside ASCII stays UTF-8.
  EXPECT_EQ(ReadFile(Ubl), QByteArray("\xEF\xBB\xBF<Invoice>\r\n<a>ş</a>\r\n</Invoice>\r\n"));
  // The content type separates this fetch from that of the PDF, and N asks for the content along
  // with the header.
  EXPECT_EQ(Text(Element(4), QStringLiteral("INVOICE_CONTENT_TYPE")), QStringLiteral("XML"));
  EXPECT_EQ(Text(Element(4), QStringLiteral("HEADER_ONLY")), QStringLiteral("N"));
}

} // namespace EDMClientTest

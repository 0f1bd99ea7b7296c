// The Süper clients through the facade against one loopback service that answers all
// four (authentication, user list, e-invoice, e-archive; each found through its WSDL,
// SOAP 1.2): the token in every call, the results of a send, the aliases, the e-archive
// state, the re-login on an expired login and its bound, the direction of a PDF read,
// the rewrite of the outgoing text, the masked logs, TLS, and what sends nothing.
#include "dklib/edoc/efatura/DkEFatura_SUPERU.h"

#include "dklib/edoc/efatura/DkAuth_SUPERU.h"
#include "dklib/edoc/efatura/DkEArsiv_SUPERU.h"
#include "dklib/edoc/efatura/DkSuper_GenelU.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Its own namespace: the test programs are built in batches with the other clients' tests.
namespace SuperClientTest {

using namespace DkEFaturaU;
using Net::TSoapNode;
using Testing::TLoopbackSoapServer;

namespace {

// The token and the password are distinctive texts, so a search for them in a message or a log
// cannot match anything else by chance.
const QString CToken = QStringLiteral("SUPER-TOKEN-77");
const QString CPassword = QStringLiteral("Super-Parola-5");

// Gives an empty array for a file that is missing or unreadable, so a check that something is
// absent needs a check for content beside it.
QByteArray SuperReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The fault detail the client reads its error from. The number in errorCode decides what happens:
// in these tests 10002 leads to a new login and a repeat, while 500 hands msg to the caller.
QByteArray ServiceFault(int ACode, const QByteArray &AMessage) {
  return "<ServiceFaultType><code>E</code><msg>" + AMessage + "</msg><traceId>T-1</traceId><errorCode>" +
         QByteArray::number(ACode) + "</errorCode></ServiceFaultType>";
}

// One record serves both the list and the single read. Its DocumentType is written with Ş, while
// the client is expected to report the type as plain SATIS.
const QByteArray CInvoiceRecord =
    "<InvoiceUUID>U-IN-1</InvoiceUUID><ProfileId>TICARIFATURA</ProfileId><DocumentId>ABC2025000000007</DocumentId>"
    "<IssueDate>2025-03-04T00:00:00</IssueDate><IssueTime>1900-01-01T10:30:00</IssueTime>"
    "<DocumentType>SATIŞ</DocumentType><DocumentCurrencyCode>TRY</DocumentCurrencyCode>"
    "<SupplierId>1234567890</SupplierId><SupplierTitle>Tedarik A.Ş.</SupplierTitle><TaxTotal>18.5</TaxTotal>"
    "<PayableAmount>121.25</PayableAmount><Status>Succeed</Status><StatusDescription>Başarılı</StatusDescription>";

// Unlike a fixture that logs in, this one stops before Connect, so a test can change the Login
// answer first. Tests that need a session begin with Connect(true).
class DkEFatura_SUPER : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    // The services have to be published before the client connects, since Connect already needs
    // the address of the authentication service.
    Serve("/AuthServiceNoNS.svc", "AuthService", "eauth_server.txt");
    Serve("/GibUserListNoNS.svc", "GibUserListService", "euserlist_server.txt");
    Serve("/EInvoiceNoNS.svc", "EInvoiceService", "efatura_server.txt");
    Serve("/EArchiveInvoiceNoNS.svc", "EArchiveInvoice", "earsiv_server.txt");
    // The token handed out here is what later requests must carry in AuthToken.
    Service.Reply("Login", "<accessToken>" + CToken.toUtf8() + "</accessToken>");
    Service.Reply("UserAliases", "<Aliases><UserAlias><Identifier>1234567890</Identifier><Title>A Otel</Title>"
                                 "<Alias>urn:mail:defaultpk@a.com</Alias><AliasCreateDate>2020-01-02T03:04:05"
                                 "</AliasCreateDate></UserAlias></Aliases>");
    Service.Reply("GetInvoiceList", "<InvoiceList><Invoice>" + CInvoiceRecord + "</Invoice></InvoiceList>");
    // The same answer is given for either direction and any identifier, so tests learn from the
    // request, not from the reply, what was asked for.
    Service.Reply("GetInvoice", "<Invoices><Invoice>" + CInvoiceRecord + "</Invoice></Invoices><OutputDatas>"
                                "<base64Binary>" + QByteArray("%PDF-1.4 gelen").toBase64() +
                                "</base64Binary></OutputDatas>");
    Service.Reply("SendInvoiceResponse", "<Status>Success</Status>");
    Facade.SetIntegratorType(DkEGenelU::IT_SUPER);
    Client = dynamic_cast<TDkEFatura_SUPER *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("otel@a.com"));
    Client->SetPassword(CPassword);
    // This number goes out as CustomerIdentity in the login.
    Client->TCVKN = QStringLiteral("9876543210");
  }
  // Publishes one service in two steps. The WSDL under the path plus "?singleWsdl" names the
  // endpoint on this server, and a text file in the home folder gets the line "super=" with the
  // WSDL's address. The function returns void because ASSERT_TRUE leaves it with a plain return.
  void Serve(const char *APath, const char *AService, const char *AFile) {
    const QByteArray Wsdl = QByteArray(APath) + "?singleWsdl";
    Service.Wsdl(Wsdl, TLoopbackSoapServer::WsdlText(QLatin1String(AService), QStringLiteral("HttpSoap12"),
                                                      Service.Url(QLatin1String(APath)), Net::soap12));
    QFile F(Testing::Home() + QLatin1String(AFile));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("super=" + Service.Url(QString::fromLatin1(Wsdl)).toUtf8());
  }
  static QString Text(const TLoopbackSoapServer::TCall &ACall, const QString &AName) {
    const TSoapNode E = TLoopbackSoapServer::Element(ACall);
    const TSoapNode *N = E.Child(AName);
    return N ? N->Text : QStringLiteral("<none>");
  }
  // Searches from the end, so repeated calls of an operation give the newest one. The index is
  // signed because the loop ends at -1; an operation that was never called gives a default-made
  // call.
  TLoopbackSoapServer::TCall LastOf(const QString &AOperation) const {
    const QList<TLoopbackSoapServer::TCall> C = Service.Calls();
    for (qsizetype I = C.size() - 1; I >= 0; --I)
      if (C[I].Operation == AOperation)
        return C[I];
    return TLoopbackSoapServer::TCall();
  }
  // Builds the same record at every call, so a test can make a second one to compare with what was
  // sent. The ş in the text makes a wrong encoding visible.
  std::unique_ptr<DkEF_SenderType> Sender() {
    auto S = std::make_unique<DkEF_SenderType>();
    S->SetUBLXML(QStringLiteral("<Invoice>ş</Invoice>"));
    S->PostBox = QStringLiteral("urn:mail:defaultpk@a.com");
    S->Gonderici_PostBox = QStringLiteral("urn:mail:gb@otel.com");
    S->FATURANO = QStringLiteral("OTL2025000000001");
    S->TemplateCode = QStringLiteral("OTL");
    S->GUID = QStringLiteral("U-1");
    return S;
  }

  // Declared before the facade, so it is destroyed after it and still exists while the client is
  // taken down.
  TLoopbackSoapServer Service{TDkEFatura_SUPER::ServiceNamespace(), Net::soap12};
  TDkEFatura Facade;
  TDkEFatura_SUPER *Client = nullptr;
};

} // namespace

TEST_F(DkEFatura_SUPER, TheLoginsTokenRidesInTheSendWhoseStatusDecidesTheResult) {
  ASSERT_TRUE(Client->Connect(true));
  const TLoopbackSoapServer::TCall Login = LastOf(QStringLiteral("Login"));
  EXPECT_EQ(Text(Login, QStringLiteral("EMail")), QStringLiteral("otel@a.com"));
  EXPECT_EQ(Text(Login, QStringLiteral("Password")), CPassword);
  EXPECT_EQ(Text(Login, QStringLiteral("CustomerIdentity")), QStringLiteral("9876543210"));
  // SOAP 1.2 uses this media type, while SOAP 1.1 would send text/xml.
  EXPECT_TRUE(Login.ContentType.startsWith("application/soap+xml"));

  // The replies separate the status number from its text. Number 1 succeeds; 2 fails and joins
  // description and details as "Hata - Alıcı yok"; 0 fails even though its text says "Tamam", so
  // the number decides and not the wording.
  struct TCase {
    const char *Reply;
    TProcessState Result;
    const char *Description;
  } Cases[] = {
      {"<InvoiceUUID>U-1</InvoiceUUID><InvoiceId>OTL1</InvoiceId><StatusEnumValue>1</StatusEnumValue>"
       "<StatusDescription>Taslak</StatusDescription>",
       Successful, "Taslak"},
      {"<InvoiceUUID>U-1</InvoiceUUID><StatusEnumValue>2</StatusEnumValue><StatusDescription>Hata</StatusDescription>"
       "<StatusDetails>Alıcı yok</StatusDetails>",
       Error, "Hata - Alıcı yok"},
      {"<StatusEnumValue>0</StatusEnumValue><StatusDescription>Tamam</StatusDescription>", Error, "Tamam"},
  };
  for (const TCase &C : Cases) {
    Service.Reply(QStringLiteral("SendInvoice"), C.Reply);
    auto S = Sender();
    auto R = Client->SendInvoice(S.get());
    ASSERT_TRUE(R);
    EXPECT_EQ(R->ServiceResult, C.Result) << C.Reply;
    EXPECT_EQ(R->ServiceResultDescription, QString::fromUtf8(C.Description));
    ASSERT_EQ(R->Invoices.size(), 1u);
    // The outcome has to appear twice, on the whole result and on its single invoice. An invoice
    // entry exists for the failed sends too.
    EXPECT_EQ(R->Invoices[0]->ServiceResult, C.Result);
  }
  const TLoopbackSoapServer::TCall Sent = LastOf(QStringLiteral("SendInvoice"));
  EXPECT_EQ(Text(Sent, QStringLiteral("AuthToken")), CToken);
  EXPECT_EQ(Text(Sent, QStringLiteral("SenderGbAlias")), QStringLiteral("urn:mail:gb@otel.com"));
  EXPECT_EQ(Text(Sent, QStringLiteral("ReceiverPkAlias")), QStringLiteral("urn:mail:defaultpk@a.com"));
  EXPECT_EQ(Text(Sent, QStringLiteral("ErpReferenceId")), QStringLiteral("OTL2025000000001"));
  // A fresh record has the same bytes as the one sent, so this compares the decoded InvoiceData
  // with the UTF-8 form made by SetUBLXML.
  EXPECT_EQ(QByteArray::fromBase64(Text(Sent, QStringLiteral("InvoiceData")).toLatin1()), Sender()->UBLXMLByteValue);
  // The line end comes from the rewrite of the outgoing text, which closes the message with CRLF;
  // its own test below shows the rules.
  EXPECT_TRUE(Sent.Body.endsWith("\r\n"));
}

TEST_F(DkEFatura_SUPER, AliasesAreCustomersAndANumberWithoutOneIsAnError) {
  ASSERT_TRUE(Client->Connect(true));
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  EXPECT_TRUE(Client->CheckCustomer(QStringLiteral("1234567890"), L));
  ASSERT_TRUE(L);
  ASSERT_EQ(L->CustomerInfoList.size(), 1u);
  EXPECT_EQ(L->CustomerInfoList[0]->Alias, QStringLiteral("urn:mail:defaultpk@a.com"));
  EXPECT_EQ(L->CustomerInfoList[0]->Name_, QStringLiteral("A Otel"));
  EXPECT_GT(L->CustomerInfoList[0]->RegisterTime, 0);
  const TLoopbackSoapServer::TCall Ask = LastOf(QStringLiteral("UserAliases"));
  EXPECT_EQ(Text(Ask, QStringLiteral("Identifier")), QStringLiteral("1234567890"));
  // The query is narrowed to e-invoice users and to their receiving aliases by these two fields.
  EXPECT_EQ(Text(Ask, QStringLiteral("UserListType")), QStringLiteral("EInvoice"));
  EXPECT_EQ(Text(Ask, QStringLiteral("AliasType")), QStringLiteral("Pk"));
  EXPECT_EQ(Text(Ask, QStringLiteral("AuthToken")), CToken);

  // An answer without aliases is no fault of the service, yet it counts as an error for the
  // caller: the list object is still made, and the 0 in its text is the number of aliases found.
  Service.Reply(QStringLiteral("UserAliases"), "<Aliases/>");
  EXPECT_FALSE(Client->CheckCustomer(QStringLiteral("1111111111"), L));
  ASSERT_TRUE(L);
  EXPECT_EQ(L->ServiceResult, Error);
  EXPECT_EQ(L->ServiceResultDescription, QStringLiteral("0 Adet Posta Etkiketi Alındı"));
}

TEST_F(DkEFatura_SUPER, TheEArchiveStateOfAnUnknownInvoiceHasErrorCodeOne) {
  ASSERT_TRUE(Client->Connect(true));
  Service.Reply(QStringLiteral("GetDocument"), "<Status>NotExists</Status><StatusDescription>Yok</StatusDescription>");
  auto S = Client->CheckEArchiveState(QStringLiteral("U-X"));
  ASSERT_TRUE(S);
  // The query itself worked, so ServiceResult is Successful. That the invoice is unknown shows
  // only in ErrorCode 1 and the empty UUID, so a caller has to look at both.
  EXPECT_EQ(S->ServiceResult, Successful);
  EXPECT_EQ(S->ErrorCode, 1);
  EXPECT_TRUE(S->UUID.isEmpty());
  EXPECT_EQ(Text(LastOf(QStringLiteral("GetDocument")), QStringLiteral("AuthToken")), CToken);

  // Two Status elements at different depths: the inner one is the state of the invoice, the outer
  // one the outcome of the query. Reading the wrong one would lose ReportCreated.
  Service.Reply(QStringLiteral("GetDocument"), "<EarchiveInvoice><InvoiceUUID>U-2</InvoiceUUID><DocumentId>EAR1</DocumentId>"
                                               "<Status>ReportCreated</Status></EarchiveInvoice><Status>Success</Status>");
  S = Client->CheckEArchiveState(QStringLiteral("U-2"));
  ASSERT_TRUE(S);
  EXPECT_EQ(S->ErrorCode, 0);
  EXPECT_EQ(S->UUID, QStringLiteral("U-2"));
  EXPECT_EQ(S->InvoiceId, QStringLiteral("EAR1"));
  // ReportCreated counts as archive state 5. The expected value goes through the same conversion
  // as the client's, so this checks the mapping of the name and not the table behind the
  // conversion.
  EXPECT_EQ(S->InvoiceStatusCode, DkEGenelU::StatusFromArchiveState(5));
}

TEST_F(DkEFatura_SUPER, AnExpiredLoginLogsInAgainAndRepeatsAtMostThreeTimes) {
  ASSERT_TRUE(Client->Connect(true));
  // One expired answer: a new login, the repeated call's list.
  Service.FailWithDetail(QStringLiteral("GetInvoiceList"), ServiceFault(10002, "Oturum süresi doldu"), 1);
  auto P = Client->GetAvaliableInvoice();
  ASSERT_TRUE(P);
  ASSERT_EQ(P->Invoices.size(), 1u);
  EXPECT_EQ(P->Invoices[0]->UUID, QStringLiteral("U-IN-1"));
  EXPECT_EQ(P->Invoices[0]->InvoiceId, QStringLiteral("ABC2025000000007"));
  // 121.25 has an exact binary form, so an exact comparison is sound here.
  EXPECT_EQ(double(P->Invoices[0]->Payableamount), 121.25);
  EXPECT_EQ(P->Invoices[0]->Invoicetypecode, QStringLiteral("SATIS"));
  // One login from Connect and one after the expired answer; likewise the list was asked once in
  // vain and once more with the new login.
  EXPECT_EQ(Service.Operations().count(QStringLiteral("Login")), 2);
  EXPECT_EQ(Service.Operations().count(QStringLiteral("GetInvoiceList")), 2);

  // Another code with a message: exactly that message.
  Service.FailWithDetail(QStringLiteral("GetInvoiceList"), ServiceFault(500, "Yetkisiz işlem"), 1);
  try {
    Client->GetAvaliableInvoice();
    ADD_FAILURE() << "no error";
  } catch (const std::exception &E) {
    EXPECT_EQ(QString::fromUtf8(E.what()), QStringLiteral("Yetkisiz işlem"));
  }
  // Without a message: nothing.
  Service.FailWithDetail(QStringLiteral("GetInvoiceList"), ServiceFault(500, ""), 1);
  // A fault without a text does not throw; the caller gets a null result and has to check for it.
  EXPECT_FALSE(Client->GetAvaliableInvoice());
  // The single failure has been used up by the call above, so this one gets the normal answer with
  // its one invoice.
  EXPECT_EQ(Client->GetAvaliableInvoiceCount(), 1);

  // Expired after every login: three repeats, then the message.
  Service.FailWithDetail(QStringLiteral("GetInvoiceList"), ServiceFault(10002, "Oturum süresi doldu"));
  const int Before = int(Service.Operations().count(QStringLiteral("GetInvoiceList")));
  EXPECT_THROW(Client->GetAvaliableInvoice(), std::exception);
  // The first call and three repeats make 4. The difference is needed because the log also holds
  // the list calls from the parts above.
  EXPECT_EQ(Service.Operations().count(QStringLiteral("GetInvoiceList")) - Before, 4);
}

TEST_F(DkEFatura_SUPER, ReadsAskForTheirDirectionAndTheMarkSendsTheReceivedStatus) {
  ASSERT_TRUE(Client->Connect(true));
  const QString Pdf = Testing::Home() + QStringLiteral("giden.pdf");
  auto I = Client->GetInvoicePDF(QStringLiteral("U-OUT"), Pdf, false, IyGiden);
  ASSERT_TRUE(I);
  TLoopbackSoapServer::TCall Read = LastOf(QStringLiteral("GetInvoice"));
  EXPECT_EQ(Text(Read, QStringLiteral("DocumentDirection")), QStringLiteral("Outgoing"));
  EXPECT_EQ(Text(Read, QStringLiteral("OutputType")), QStringLiteral("Pdf"));
  EXPECT_EQ(Text(Read, QStringLiteral("IncludeInvoiceBinaryData")), QStringLiteral("true"));
  EXPECT_EQ(Text(Read, QStringLiteral("UUID")), QStringLiteral("U-OUT"));
  // The content says "gelen" though an outgoing PDF was asked for, because the server has one
  // answer for both. This line checks that the decoded bytes reach the file; the direction is
  // proved by the request fields above.
  EXPECT_EQ(SuperReadFile(Pdf), QByteArray("%PDF-1.4 gelen"));

  Client->InvoiceToArchive(QStringLiteral("U-IN-1"));
  Read = LastOf(QStringLiteral("GetInvoice"));
  // Marking an invoice is a GetInvoice with this extra field and has no operation of its own. The
  // spelling Recieved is part of the element's name and has to stay, or the field would not be
  // found.
  EXPECT_EQ(Text(Read, QStringLiteral("SetErpRecievedStatus")), QStringLiteral("Received"));
  EXPECT_EQ(Text(Read, QStringLiteral("DocumentDirection")), QStringLiteral("Incoming"));

  auto State = Client->CheckInvoiceState(QStringLiteral("U-OUT"));
  ASSERT_TRUE(State);
  // The reply names U-IN-1, so the UUID in the result comes from the caller's question and not
  // from the answer.
  EXPECT_EQ(State->UUID, QStringLiteral("U-OUT"));
  EXPECT_EQ(Text(LastOf(QStringLiteral("GetInvoice")), QStringLiteral("DocumentDirection")), QStringLiteral("Outgoing"));

  EXPECT_TRUE(Client->RejectInvoice(QStringLiteral("U-IN-1"), QStringLiteral("Hatalı tutar")));
  EXPECT_EQ(Text(LastOf(QStringLiteral("SendInvoiceResponse")), QStringLiteral("ResponseType")), QStringLiteral("Reject"));
  EXPECT_EQ(Text(LastOf(QStringLiteral("SendInvoiceResponse")), QStringLiteral("ResponseMessage")),
            QStringLiteral("Hatalı tutar"));
}

// The order and exact bytes count here: the inputs go straight to the rewrite, without a server in
// between.
TEST_F(DkEFatura_SUPER, TheRewriteDropsTheXsdPrefixAndTheURNNamespace) {
  struct TCase {
    QByteArray In;
    QByteArray Out;
  } Cases[] = {
      {"\xEF\xBB\xBF<a><xsd:UUID>1</xsd:UUID>\n<SOAP-ENV:AuthToken>t</SOAP-ENV:AuthToken></a>",
       "<a><UUID>1</UUID>\r\n<AuthToken>t</AuthToken></a>\r\n"},
      {"<a>\n<b>x</b>\r\n</a>", "<a>\r\n<b>x</b>\r\n</a>\r\n"},
      {"<Envelope><Login xmlns=\"urn:super:auth\" a=\"1\"><EMail>e</EMail></Login></Envelope>",
       "<Envelope><Login \r\n><EMail>e</EMail></Login></Envelope>\r\n"},
  };
  for (const TCase &C : Cases) {
    // The rewrite changes its argument in place, so it works on a copy and the input stays whole
    // for the failure message.
    QByteArray T = C.In;
    DkSuper_GenelU::RewriteRequest(T);
    EXPECT_EQ(T, C.Out) << C.In.constData();
  }
}

TEST_F(DkEFatura_SUPER, TheLogsMaskThePasswordAndTheToken) {
  ASSERT_TRUE(Client->Connect(true));
  // Each service writes its own pair of logs, so each has to be called once: Connect covers
  // authentication, and the three calls here cover e-archive, e-invoice and the user list.
  Service.Reply(QStringLiteral("GetDocument"), "<Status>NotExists</Status>");
  Client->CheckEArchiveState(QStringLiteral("U-X"));
  Client->GetAvaliableInvoice();
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  Client->CheckCustomer(QStringLiteral("1234567890"), L);
  const QString T = Testing::Home() + QStringLiteral("Temp/");
  for (const char *Name : {"Auth_Request.xml", "Auth_Response.xml", "EGibUser_Request.xml", "EGibUser_Response.xml",
                           "EArşiv_Request.xml", "EArşiv_Response.xml", "EFatura_Request.xml", "EFatura_Response.xml"}) {
    const QByteArray Log = SuperReadFile(T + QString::fromUtf8(Name));
    // This has to stand beside the two checks below: a log that was never written reads as empty
    // and would pass them without proving anything.
    EXPECT_FALSE(Log.isEmpty()) << Name;
    EXPECT_FALSE(Log.contains(CPassword.toUtf8())) << Name;
    EXPECT_FALSE(Log.contains(CToken.toUtf8())) << Name;
  }
  // The stars show that the field was logged with its value covered and not simply left out.
  EXPECT_TRUE(SuperReadFile(T + QStringLiteral("Auth_Request.xml")).contains("*****"));
  EXPECT_TRUE(SuperReadFile(T + QStringLiteral("EFatura_Request.xml")).contains("*****"));
  // The message sent holds them.
  EXPECT_TRUE(LastOf(QStringLiteral("Login")).Body.contains(CPassword.toUtf8()));
}

TEST_F(DkEFatura_SUPER, WhatAsksNothingSendsNothing) {
  ASSERT_TRUE(Client->Connect(true));
  const qsizetype Before = Service.Calls().size();
  EXPECT_FALSE(Client->GetCustomerList(0));
  EXPECT_FALSE(Client->GetAvaliableInvoiceByDate(0, 1));
  Client->GetInvoiceXML(QStringLiteral("U-1"), Testing::Home() + QStringLiteral("x.xml"));
  EXPECT_EQ(Service.Calls().size(), Before);
}

TEST_F(DkEFatura_SUPER, AFailedLoginRaisesWithTheErrorShownOnly) {
  // An empty token is the failure here, without any fault from the service. The answer is changed
  // before the first Connect, so no earlier session can hide it.
  Service.Reply(QStringLiteral("Login"), "<accessToken/>");
  EXPECT_FALSE(Client->Connect(false));
  try {
    Client->Connect(true);
    ADD_FAILURE() << "no error";
  } catch (const std::exception &E) {
    EXPECT_EQ(QString::fromUtf8(E.what()),
              QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır."));
  }
}

// No fixture here, because each pass needs a server started with its own certificate. The trusted
// authority is the same in both passes, so the server's certificate alone makes the difference.
TEST(DkEFatura_SUPERTls, AnUntrustedCertificateFailsTheLoginAndTheTestAuthorityPassesIt) {
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
  struct TCase {
    QByteArray Cert, Key;
    bool Ok;
  } Cases[] = {{Testing::TestCertificates().UntrustedCertPem, Testing::TestCertificates().UntrustedKeyPem, false},
               {Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem, true}};
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  for (const TCase &C : Cases) {
    TLoopbackSoapServer S(TDkEFatura_SUPER::ServiceNamespace(), Net::soap12, C.Cert, C.Key);
    // Braced std::tuple turns the literals into plain pointers, which gives the three entries one
    // common type as the list needs. The files are written again in each pass because they must
    // name the server of that pass.
    for (const auto &[Path, Name, File] :
         {std::tuple{"/AuthServiceNoNS.svc", "AuthService", "eauth_server.txt"},
          std::tuple{"/GibUserListNoNS.svc", "GibUserListService", "euserlist_server.txt"},
          std::tuple{"/EInvoiceNoNS.svc", "EInvoiceService", "efatura_server.txt"}}) {
      const QByteArray Wsdl = QByteArray(Path) + "?singleWsdl";
      S.Wsdl(Wsdl, TLoopbackSoapServer::WsdlText(QLatin1String(Name), QStringLiteral("HttpSoap12"),
                                                  S.Url(QLatin1String(Path)), Net::soap12));
      QFile F(Testing::Home() + QLatin1String(File));
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write("super=" + S.Url(QString::fromLatin1(Wsdl)).toUtf8());
    }
    S.Reply(QStringLiteral("Login"), "<accessToken>T</accessToken>");
    TDkEFatura Facade;
    Facade.SetIntegratorType(DkEGenelU::IT_SUPER);
    auto *Client = dynamic_cast<TDkEFatura_SUPER *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("u"));
    Client->SetPassword(QStringLiteral("p"));
    // Connect(false) turns a failed login into a return value, so both outcomes can be compared
    // with Ok. With true, the untrusted case would throw.
    EXPECT_EQ(Client->Connect(false), C.Ok);
  }
}

} // namespace SuperClientTest

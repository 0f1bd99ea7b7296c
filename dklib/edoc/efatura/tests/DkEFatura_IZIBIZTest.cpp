// The İzibiz clients through the facade against three loopback services (authentication,
// e-invoice, e-archive; each found through its WSDL): the session in every header, what
// a send puts on the wire, the zipped e-archive document, the zipped user list, the
// re-login on an expired login and its bound, the e-archive PDF, and what sends nothing.
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"

#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"
#include "dklib/edoc/efatura/tests/ZipOfOneFile.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Its own namespace: the test programs are built in batches with the other clients' tests.
namespace IzibizClientTest {

using namespace DkEFaturaU;
using Net::TSoapNode;
using Testing::TLoopbackSoapServer;

namespace {

// The login reply hands this value out, so finding it in a later request header shows that the
// header was filled from the login and not from a default.
const QString CSession = QStringLiteral("IZ-OTURUM-31");
// The message expected when the login made to replace an expired session fails too. The service's
// own text, such as "Oturum süresi doldu", must not show through in that case.
const QString CLoginFailed = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");


// A file that can't be opened reads as empty, so comparing it with expected bytes fails the test
// instead of stopping the program.
QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Code and text are passed separately because the tests need each without the other: code 0 with a
// session text must still count as an expired login, and code 2001 with an empty text must give no
// result.
QByteArray ErrorType(int ACode, const char *AShort) {
  return "<ERROR_TYPE><ERROR_CODE>" + QByteArray::number(ACode) + "</ERROR_CODE><ERROR_SHORT_DES>" + AShort +
         "</ERROR_SHORT_DES></ERROR_TYPE>";
}

// Stands in for the application's facade and records what the client reports. The stored pointers
// are not owned: compare them with a result only while that result is still held by the test.
class TCountingFacade : public TDkEFatura {
public:
  // The override doesn't call the base method, so an event leaves no trace but its entry in the
  // list. The state argument is not recorded.
  void ProcessEvents(TEventType AEventCode, TProcessState, TObject *AResultObject) override {
    Events << qMakePair(AEventCode, AResultObject);
  }
  QList<QPair<TEventType, TObject *>> Events;
};

class DkEFatura_IZIBIZ : public testing::Test {
protected:
  // Order matters here: the test CA and the three address files are in place before the facade is
  // given its integrator, and the replies are set before a test can connect. A test that needs
  // another answer replaces the reply for that one operation.
  void SetUp() override {
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    Serve(Auth, "/AuthenticationWS?wsdl", "AuthenticationWS", "AuthenticationPort", "eauth_server.txt");
    Serve(Invoice, "/EFaturaOIB?wsdl", "EFaturaOIB", "EFaturaOIBPort", "efatura_server.txt");
    Serve(Archive, "/EIArchiveWS/EFaturaArchive?wsdl", "EFaturaArchive", "EFaturaArchivePort", "earsiv_server.txt");
    Auth.Reply("LoginRequest", "<SESSION_ID>" + CSession.toUtf8() + "</SESSION_ID>");
    Auth.Reply("CheckUserRequest", "<USER><IDENTIFIER>1234567890</IDENTIFIER><ALIAS>urn:mail:defaultpk@a.com</ALIAS>"
                                   "<TITLE>A Otel</TITLE></USER>");
    Invoice.Reply("SendInvoiceRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                                        "<INVOICE_ID>OTL2025000000001</INVOICE_ID>");
    Invoice.Reply("GetInvoiceStatusRequest", "<INVOICE_STATUS><UUID>U-1</UUID><STATUS>SUCCEED</STATUS></INVOICE_STATUS>");
    Archive.Reply("ArchiveInvoiceExtendedRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                                                   "<INVOICE_ID>EAR2025000000001</INVOICE_ID>");
    // The PDF is zipped and then base64 encoded, so a test that finds the plain "%PDF-1.4 arsiv"
    // bytes on disk proves that both layers were undone.
    Archive.Reply("ArchiveInvoiceReadRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN><INVOICE>" +
                                                   EFaturaTest::ZipOfOneFile("EAR2025000000001.pdf", "%PDF-1.4 arsiv").toBase64() +
                                                   "</INVOICE>");
    // The type is set before Facade.Integrator is read below, since the cast relies on the facade
    // holding the İzibiz client by then.
    Facade.SetIntegratorType(DkEGenelU::IT_IZIBIZ);
    // The first value comes back as CHANNEL_NAME in the request header, which the send test
    // checks.
    Facade.AssignedCompanyInfo({QStringLiteral("Deniz Otel"), QStringLiteral("10.0.0.5"), QStringLiteral("Misafira 7.1")});
    // The fixture only borrows this pointer from the facade and never deletes it. The cast gives
    // null for any other client type, and the assertion then ends SetUp.
    Client = dynamic_cast<TDkEFatura_IZIBIZ *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("otel"));
    Client->SetPassword(QStringLiteral("Izibiz-Parola-7"));
  }
  // Makes one loopback service discoverable: the server offers a WSDL that points back to itself,
  // and a text file in the test home names that WSDL's address. The file must hold the address
  // with the query, while the WSDL names the endpoint without it.
  void Serve(TLoopbackSoapServer &S, const QByteArray &AWsdl, const char *AService, const char *APort,
             const char *AFile) {
    // Cuts the query off to get the endpoint: "/EFaturaOIB?wsdl" becomes "/EFaturaOIB".
    const QString Path = QString::fromLatin1(AWsdl.left(AWsdl.indexOf('?')));
    S.Wsdl(AWsdl, TLoopbackSoapServer::WsdlText(QLatin1String(AService), QLatin1String(APort), S.Url(Path)));
    QFile F(Testing::Home() + QLatin1String(AFile));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // One "name=address" line. The file is flushed and closed when F goes out of scope at the end
    // of the method, so it is complete once Serve returns.
    F.write("izibiz=" + S.Url(QString::fromLatin1(AWsdl)).toUtf8());
  }
  static TSoapNode Element(const TLoopbackSoapServer::TCall &ACall) {
    return TLoopbackSoapServer::Element(ACall, Net::soap11);
  }
  static QString Text(const TSoapNode &ANode, const QString &APath) {
    const TSoapNode *N = &ANode;
    for (const QString &Name : APath.split(QLatin1Char('/'))) {
      N = N->Child(Name);
      if (!N)
        return QStringLiteral("<none>");
    }
    return N->Text;
  }
  // A fresh record for each call, which tests then change field by field. The document holds a
  // non-ASCII letter, quotes and CRLF line ends, so a change of encoding, escaping or line ends
  // would show in the byte comparison.
  std::unique_ptr<DkEF_SenderType> Sender() {
    auto S = std::make_unique<DkEF_SenderType>();
    S->SetUBLXML(QStringLiteral("<Invoice>\r\n  <cbc:Note>ş \"2222222222\"</cbc:Note>\r\n</Invoice>"));
    S->VKN = QStringLiteral("2222222222");
    S->PostBox = QStringLiteral("urn:mail:defaultpk@a.com");
    S->TemplateCode = QStringLiteral("OTL");
    S->GUID = QStringLiteral("U-1");
    return S;
  }

  // The servers are declared before the facade, and members are destroyed in reverse order, so the
  // facade goes first while its services still exist.
  TLoopbackSoapServer Auth{TDkAuth_IZIBIZ::ServiceNamespace(), Net::soap11};
  TLoopbackSoapServer Invoice{TDkEFatura_IZIBIZ::ServiceNamespace(), Net::soap11};
  TLoopbackSoapServer Archive{TDkEArsiv_IZIBIZ::ServiceNamespace(), Net::soap11};
  TCountingFacade Facade;
  TDkEFatura_IZIBIZ *Client = nullptr;
};

} // namespace

TEST_F(DkEFatura_IZIBIZ, TheSendCarriesTheSessionTheMappedReceiverAndThePlainDocument) {
  ASSERT_TRUE(Client->Connect(true));
  // No session exists before the login, so its own header carries "0" as a placeholder.
  EXPECT_EQ(Text(Element(Auth.Calls()[0]), QStringLiteral("REQUEST_HEADER/SESSION_ID")), QStringLiteral("0"));
  EXPECT_EQ(Text(Element(Auth.Calls()[0]), QStringLiteral("PASSWORD")), QStringLiteral("Izibiz-Parola-7"));
  auto S = Sender();
  auto R = Client->SendInvoice(S.get());
  ASSERT_TRUE(R);
  ASSERT_EQ(Facade.Events.size(), 1);
  // The event must carry the very object the caller receives, not a copy, hence the comparison of
  // addresses.
  EXPECT_EQ(Facade.Events[0].second, R.get());
  const TSoapNode Sent = Element(Invoice.Last());
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/SESSION_ID")), CSession);
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/CLIENT_TXN_ID")).size(), 38);
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/CHANNEL_NAME")), QStringLiteral("Deniz Otel"));
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/COMPRESSED")), QStringLiteral("N"));
  // The record says 2222222222, yet the RECEIVER attribute holds 1460415308. The replacement stays
  // in the request: the document checked below keeps the original number.
  EXPECT_EQ(Sent.Child(QStringLiteral("RECEIVER"))->Attribute(QString(), QStringLiteral("vkn")), QStringLiteral("1460415308"));
  // The record has no Gonderici_VKN or Gonderici_PostBox yet, and then the element is left out
  // altogether, not sent empty.
  EXPECT_EQ(Text(Sent, QStringLiteral("SENDER")), QStringLiteral("<none>"));
  // Decoding the base64 must give the record's bytes directly, with no zip between, in line with
  // COMPRESSED being "N".
  EXPECT_EQ(QByteArray::fromBase64(Text(Sent, QStringLiteral("INVOICE/CONTENT")).toLatin1()), S->UBLXMLByteValue);
  EXPECT_TRUE(S->UBLXMLByteValue.contains("\"2222222222\""));
  EXPECT_EQ(Text(Sent, QStringLiteral("SERI_PREFIX")), QStringLiteral("OTL"));

  // With the sender's number and mailbox, the sender goes along; another receiver as it is.
  S->Gonderici_VKN = QStringLiteral("9876543210");
  S->Gonderici_PostBox = QStringLiteral("urn:mail:gb@otel.com");
  S->VKN = QStringLiteral("1234567890");
  // The same record is sent again with the changed fields. This result is dropped because only the
  // request matters here.
  Client->SendInvoice(S.get());
  const TSoapNode Second = Element(Invoice.Last());
  EXPECT_EQ(Second.Child(QStringLiteral("SENDER"))->Attribute(QString(), QStringLiteral("vkn")), QStringLiteral("9876543210"));
  EXPECT_EQ(Second.Child(QStringLiteral("RECEIVER"))->Attribute(QString(), QStringLiteral("vkn")), QStringLiteral("1234567890"));
  // The log keeps no session.
  EXPECT_FALSE(ReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Request.xml")).contains(CSession.toUtf8()));
  EXPECT_FALSE(ReadFile(Testing::Home() + QStringLiteral("Temp/EAuth_Request.xml")).contains("Izibiz-Parola-7"));
}

TEST_F(DkEFatura_IZIBIZ, TheEArchiveSendIsZippedAndItsMailAndTypeFollowTheRecord) {
  // The zip is judged by an outside program, so the client's own code doesn't vouch for itself.
  // Without that program the test fails instead of being skipped.
  if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
    GTEST_FAIL() << "unzip is not installed (scripts/install-deps.sh installs it)";
  ASSERT_TRUE(Client->Connect(true));
  auto S = Sender();
  S->EMail_Gonderimi = true;
  // A mailbox of blanks counts as none: although EMail_Gonderimi is true, neither the mail flag
  // nor the address may be sent.
  S->PostBox = QStringLiteral("  ");
  S->InternetSatis = true;
  auto R = Client->SendEArchive(S.get());
  ASSERT_TRUE(R);
  ASSERT_EQ(R->Invoices.size(), 1u);
  EXPECT_EQ(R->Invoices[0]->InvoiceId, QStringLiteral("EAR2025000000001"));
  ASSERT_EQ(Facade.Events.size(), 1);
  EXPECT_EQ(Facade.Events[0].first, ET_SendEArchive);
  const TSoapNode Sent = Element(Archive.Last());
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/COMPRESSED")), QStringLiteral("Y"));
  EXPECT_EQ(Text(Sent, QStringLiteral("REQUEST_HEADER/SESSION_ID")), CSession);
  const QString Props = QStringLiteral("ArchiveInvoiceExtendedContent/INVOICE_PROPERTIES/");
  EXPECT_EQ(Text(Sent, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_TYPE")), QStringLiteral("INTERNET"));
  EXPECT_EQ(Text(Sent, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_EMAIL_FLAG")), QStringLiteral("<none>"));
  EXPECT_EQ(Text(Sent, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_EMAIL")), QStringLiteral("<none>"));
  // The document travels as a zip holding EStateUbl.xml.
  const QString Zip = Testing::Home() + QStringLiteral("gonderilen.zip");
  {
    // The inner block closes the file before unzip starts, so that the other process finds all the
    // bytes on disk.
    QFile F(Zip);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray::fromBase64(Text(Sent, Props + QStringLiteral("INVOICE_CONTENT")).toLatin1()));
  }
  QProcess P;
  P.start(QStringLiteral("unzip"), {QStringLiteral("-l"), Zip});
  ASSERT_TRUE(P.waitForFinished(30000));
  // Exit code 0 shows that unzip could read the archive, and the listing below shows the entry's
  // name.
  EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().constData();
  EXPECT_TRUE(P.readAllStandardOutput().contains("EStateUbl.xml"));

  // A mailbox and a normal sale.
  S->PostBox = QStringLiteral("misafir@ornek.com");
  S->InternetSatis = false;
  Client->SendEArchive(S.get());
  const TSoapNode Mail = Element(Archive.Last());
  EXPECT_EQ(Text(Mail, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_TYPE")), QStringLiteral("NORMAL"));
  EXPECT_EQ(Text(Mail, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_EMAIL_FLAG")), QStringLiteral("Y"));
  EXPECT_EQ(Text(Mail, Props + QStringLiteral("EARSIV_PROPERTIES/EARSIV_EMAIL")), QStringLiteral("misafir@ornek.com"));
}

TEST_F(DkEFatura_IZIBIZ, TheUserListZipGivesDeletedAndInsertedUsers) {
  // Three cases of DELETED: missing, "Y" and "N". Only "Y" puts a user in the deleted list, so
  // user 2 goes there while users 1 and 3 count as inserted.
  const QByteArray Users = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><USERS>"
                           "<USER><IDENTIFIER>1</IDENTIFIER><ALIAS>urn:mail:a@a.com</ALIAS><TITLE>A</TITLE></USER>"
                           "<USER><IDENTIFIER>2</IDENTIFIER><ALIAS>urn:mail:b@b.com</ALIAS><DELETED>Y</DELETED></USER>"
                           "<USER><IDENTIFIER>3</IDENTIFIER><ALIAS>urn:mail:c@c.com</ALIAS><DELETED>N</DELETED></USER>"
                           "</USERS>";
  Auth.Reply("GetGibUserListRequest", "<CONTENT>" + EFaturaTest::ZipOfOneFile("users", Users).toBase64() + "</CONTENT>");
  ASSERT_TRUE(Client->Connect(true));
  auto L = Client->GetCustomerList2(EncodeDate(2025, 3, 10), EncodeDate(2025, 3, 20));
  ASSERT_TRUE(L);
  ASSERT_EQ(L->DeletedList.size(), 1u);
  EXPECT_EQ(L->DeletedList[0]->Alias, QStringLiteral("urn:mail:b@b.com"));
  ASSERT_EQ(L->InsertedList.size(), 2u);
  // Inserted users keep the order of the file: user 1 is at index 0 and user 3 at index 1, with
  // the deleted user 2 leaving no gap.
  EXPECT_EQ(L->InsertedList[1]->TaxIdOrPersonalId, QStringLiteral("3"));
  const TSoapNode Asked = Element(Auth.Last());
  // The query starts one day before the date asked for: 10 March 2025 goes out as 9 March. Only
  // the date part is compared.
  EXPECT_TRUE(Text(Asked, QStringLiteral("REGISTER_TIME_START")).startsWith(QLatin1String("2025-03-09")));
  EXPECT_EQ(Text(Asked, QStringLiteral("ALIAS_TYPE")), QStringLiteral("PK"));
  EXPECT_EQ(Text(Asked, QStringLiteral("DOCUMENT_TYPE")), QStringLiteral("INVOICE"));
  EXPECT_EQ(Text(Asked, QStringLiteral("REQUEST_HEADER/SESSION_ID")), CSession);
}

// The steps share one client and the servers' call records, so the expected counts add up from
// step to step. Moving or adding a step changes the numbers after it.
TEST_F(DkEFatura_IZIBIZ, AnExpiredLoginLogsInAgainAndRepeatsAtMostThreeTimes) {
  ASSERT_TRUE(Client->Connect(true));
  auto S = Sender();
  // 1. A fault with 10002: one new login, the send repeated.
  Invoice.FailWithDetail("SendInvoiceRequest",
                         "<RequestFault><ERROR_CODE>10002</ERROR_CODE><ERROR_SHORT_DES>Oturum yok</ERROR_SHORT_DES>"
                         "</RequestFault>",
                         1);
  EXPECT_TRUE(Client->SendInvoice(S.get()));
  // One login from Connect and one after the fault make 2. The send also counts 2, the failed one
  // and its repeat.
  EXPECT_EQ(Auth.Operations().count(QStringLiteral("LoginRequest")), 2);
  EXPECT_EQ(Invoice.Operations().count(QStringLiteral("SendInvoiceRequest")), 2);
  // Only the attempt that succeeded is reported; the failed one raises no event.
  EXPECT_EQ(Facade.Events.size(), 1);

  // 2. An answer that keeps saying so (the text alone): three repeats, then its text.
  Auth.Reply("CheckUserRequest", ErrorType(0, "Aktif session bulunamadı"));
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  try {
    Client->CheckCustomer(QStringLiteral("1234567890"), L);
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Aktif session bulunamadı"));
  }
  // The first request and three repeats make 4. Each repeat is preceded by a login, so the 2
  // logins of step 1 become 5.
  EXPECT_EQ(Auth.Operations().count(QStringLiteral("CheckUserRequest")), 4);
  EXPECT_EQ(Auth.Operations().count(QStringLiteral("LoginRequest")), 5);

  // 3. Another error raises its text; one without a text gives no result.
  Invoice.Reply("SendInvoiceRequest", ErrorType(2000, "Fatura numarası kullanılmış"));
  // The inner catch checks the text and throws again, because EXPECT_THROW sees only the type of
  // what leaves the statement.
  EXPECT_THROW(
      try { Client->SendInvoice(S.get()); } catch (const Exception &E) {
        EXPECT_EQ(E.Message, QStringLiteral("Fatura numarası kullanılmış"));
        throw;
      },
      Exception);
  Invoice.Reply("SendInvoiceRequest", ErrorType(2001, ""));
  // With an empty text there is nothing to raise, so the caller gets null and must check for it.
  // The event count stays at 1, as neither kind of error is reported as a result.
  EXPECT_FALSE(Client->SendInvoice(S.get()));
  EXPECT_EQ(Facade.Events.size(), 1);

  // 4. 10004, and the new login fails: the fixed text.
  Invoice.Reply("GetInvoiceStatusRequest", ErrorType(10004, "Oturum süresi doldu"));
  Auth.Fail("LoginRequest", TLoopbackSoapServer::fHttp500);
  try {
    Client->CheckInvoiceState(QStringLiteral("U-1"));
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, CLoginFailed);
  }
  // After the failed login the client must not go on counting itself as connected.
  EXPECT_FALSE(Client->Active());
}

TEST_F(DkEFatura_IZIBIZ, TheEArchivePDFComesFromTheArchiveServiceAndWhatSendsNothing) {
  ASSERT_TRUE(Client->Connect(true));
  // A baseline taken after the login; the later comparisons then show that the e-invoice service
  // got no further call.
  const int InvoiceCalls = int(Invoice.Calls().size());
  // Unsupported: nothing is asked.
  EXPECT_FALSE(Client->GetCustomerList(EncodeDate(2025, 1, 1)));
  Client->GetInvoiceXML(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("x.xml"));
  EXPECT_FALSE(Client->GetAvaliableInvoiceByDate(EncodeDate(2025, 1, 1), EncodeDate(2025, 2, 1)));
  EXPECT_EQ(Invoice.Calls().size(), InvoiceCalls);
  EXPECT_EQ(Archive.Calls().size(), 0);
  EXPECT_EQ(Auth.Calls().size(), 1);

  const QString Pdf = Testing::Home() + QStringLiteral("arsiv.pdf");
  // The third argument picks the service: true reads from the e-archive, while false, used in the
  // next test, asks the e-invoice service.
  auto Info = Client->GetInvoicePDF(QStringLiteral("E-1"), Pdf, true, IyGiden);
  ASSERT_TRUE(Info);
  EXPECT_EQ(Info->UUID, QStringLiteral("E-1"));
  EXPECT_EQ(ReadFile(Pdf), QByteArray("%PDF-1.4 arsiv"));
  ASSERT_EQ(Archive.Calls().size(), 1);
  const TSoapNode Read = Element(Archive.Last());
  EXPECT_EQ(Text(Read, QStringLiteral("INVOICEID")), QStringLiteral("E-1"));
  EXPECT_EQ(Text(Read, QStringLiteral("PROFILE")), QStringLiteral("PDF"));
  EXPECT_EQ(Text(Read, QStringLiteral("PORTAL_DIRECTION")), QStringLiteral("OUT"));
  EXPECT_EQ(Invoice.Calls().size(), InvoiceCalls);
  // Onto an existing file nothing is asked.
  EXPECT_FALSE(Client->GetInvoicePDF(QStringLiteral("E-1"), Pdf, true, IyGiden));
  EXPECT_EQ(Archive.Calls().size(), 1);
}

TEST_F(DkEFatura_IZIBIZ, FetchesByTypeTheMarkBeforeAFetchAndTheAnswers) {
  ASSERT_TRUE(Client->Connect(true));
  // Here CONTENT is the bare PDF in base64 without a zip, unlike the e-archive's answer.
  Invoice.Reply("GetInvoiceWithTypeRequest", "<INVOICE><UUID>G-1</UUID><CONTENT>" +
                                                 QByteArray("%PDF-1.4 gelen").toBase64() + "</CONTENT></INVOICE>");
  // An outgoing invoice's PDF, then an incoming one's UBL.
  const QString Pdf = Testing::Home() + QStringLiteral("giden.pdf");
  ASSERT_TRUE(Client->GetInvoicePDF(QStringLiteral("G-1"), Pdf, false, IyGiden));
  EXPECT_EQ(ReadFile(Pdf), QByteArray("%PDF-1.4 gelen"));
  TSoapNode Asked = Element(Invoice.Last());
  EXPECT_EQ(Text(Asked, QStringLiteral("INVOICE_SEARCH_KEY/TYPE")), QStringLiteral("PDF"));
  EXPECT_EQ(Text(Asked, QStringLiteral("INVOICE_SEARCH_KEY/DIRECTION")), QStringLiteral("OUT"));
  EXPECT_EQ(Text(Asked, QStringLiteral("HEADER_ONLY")), QStringLiteral("N"));
  // The reply still holds PDF bytes, which doesn't matter here: only the type and direction of the
  // request are checked.
  Client->GetInvoiceUBL(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("gelen.xml"));
  Asked = Element(Invoice.Last());
  EXPECT_EQ(Text(Asked, QStringLiteral("INVOICE_SEARCH_KEY/TYPE")), QStringLiteral("XML"));
  EXPECT_EQ(Text(Asked, QStringLiteral("INVOICE_SEARCH_KEY/DIRECTION")), QStringLiteral("IN"));

  // A refused mark ends the fetch; an accepted one is followed by the header query.
  Invoice.Reply("MarkInvoiceRequest", "<REQUEST_RETURN><RETURN_CODE>4</RETURN_CODE></REQUEST_RETURN>");
  EXPECT_FALSE(Client->GetInvoice(false, QStringLiteral("G-1")));
  // The mark being the last operation proves that no header query followed the refusal with code
  // 4.
  EXPECT_EQ(Invoice.Operations().last(), QStringLiteral("MarkInvoiceRequest"));
  Invoice.Reply("MarkInvoiceRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>");
  Invoice.Reply("GetInvoiceRequest", "<INVOICE><UUID>G-1</UUID><ID>ABC2025000000009</ID></INVOICE>");
  auto Info = Client->GetInvoice(false, QStringLiteral("G-1"));
  ASSERT_TRUE(Info);
  EXPECT_EQ(Info->UUID, QStringLiteral("G-1"));
  // This fetch wants the invoice's data alone, so it asks for the header only; the PDF fetch above
  // sends "N" because it needs the content.
  EXPECT_EQ(Text(Element(Invoice.Last()), QStringLiteral("HEADER_ONLY")), QStringLiteral("Y"));

  // The answers to an incoming invoice; the reject description in no namespace.
  Invoice.Reply("SendInvoiceResponseWithServerSignRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>");
  EXPECT_TRUE(Client->AcceptInvoice(QStringLiteral("G-1")));
  EXPECT_EQ(Text(Element(Invoice.Last()), QStringLiteral("STATUS")), QStringLiteral("KABUL"));
  EXPECT_TRUE(Client->RejectInvoice(QStringLiteral("G-1"), QStringLiteral("Tutar hatalı")));
  const TSoapNode Reject = Element(Invoice.Last());
  EXPECT_EQ(Text(Reject, QStringLiteral("STATUS")), QStringLiteral("RED"));
  // Stops the test before the pointer is used below, should the element be missing.
  ASSERT_NE(Reject.Child(QStringLiteral("DESCRIPTION")), nullptr);
  EXPECT_EQ(Reject.Child(QStringLiteral("DESCRIPTION"))->Namespace, QString());
  EXPECT_EQ(Reject.Child(QStringLiteral("DESCRIPTION"))->Text, QStringLiteral("Tutar hatalı"));
}

} // namespace IzibizClientTest

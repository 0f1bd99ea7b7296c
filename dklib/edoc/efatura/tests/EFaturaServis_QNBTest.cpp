// The QNB text service against a loopback server: the request's lines and escapes, the
// username token, the reply check with its exception, the log files, TLS.
#include "dklib/edoc/efatura/EFaturaServis_QNB.h"

#include "dklib/edoc/efatura/tests/QnbLoopback.h"
#include "platform/net/HttpClient.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace QnbServiceTest {

using QnbTest::QnbValue;
using QnbTest::TQnbLoopback;

namespace {

// A file that can't be opened reads as empty, the same as a file with nothing in it. A check that
// some text is absent from a log therefore needs a check beside it that finds expected text.
QByteArray QnbServiceReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Each test gets its own server and service. The tests pass an empty address to the operations,
// and the overrides written in SetUp bring those calls to the loopback server; the path that
// arrives then shows which endpoint the service chose by itself.
class TQNBServiceTest : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no request is tried without
    // certificates or overrides.
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    ASSERT_TRUE(Server.WriteOverrides());
    // The user name and password hold & and < so that a missing escape shows in the request. The
    // tax number has nothing to escape and comes back as it is in both the SOAP values and the
    // JSON.
    Service.UserName = QStringLiteral("ws&<kullanici");
    Service.UserPass = QStringLiteral("pa&ss<7");
    Service.VKN_TCKN = QStringLiteral("9876543210");
  }
  TQnbLoopback Server;
  TQNBService Service;
};

} // namespace

TEST_F(TQNBServiceTest, BlankValuesWriteNoLineAndTheRequestEndsEveryLineWithCRLF) {
  Service.StartXML(sEFatura);
  // The count is taken before any value is added, so the 11 expected below are the lines StartXML
  // itself writes.
  const qsizetype Lines = Service.ReqXML.size();
  // Three spaces count as blank just as a null string does: neither adds a line, not even an empty
  // element.
  Service.AddValue(QStringLiteral("a"), QStringLiteral("   "));
  Service.AddValue(QStringLiteral("b"), QString());
  EXPECT_EQ(Service.ReqXML.size(), Lines);
  Service.AddValue(QStringLiteral("c"), QStringLiteral("x<y&z"));
  EXPECT_EQ(Service.ReqXML.last(), QStringLiteral("<c>x&lt;y&amp;z</c>"));
  EXPECT_EQ(Lines, 11);

  // The document travels as base64: "belge" goes out as YmVsZ2U= and the operation must hand back
  // the decoded five bytes.
  Server.Reply(QStringLiteral("gidenBelgeleriIndirEttn"), "<return>" + QByteArray("belge").toBase64() + "</return>");
  // The third argument, the format, is left blank, so the belgeFormati line must be missing from
  // the body. uEFatura becomes the word FATURA in belgeTuru.
  EXPECT_EQ(Service.gidenBelgeleriIndirEttn(QString(), QStringLiteral("E-1"), QString(), uEFatura), QByteArray("belge"));
  const TQnbLoopback::TCall C = Server.Last();
  EXPECT_EQ(C.Path, "/connector/ws/connectorService?wsdl");
  EXPECT_FALSE(C.Body.contains("belgeFormati"));
  EXPECT_EQ(QnbValue(C.Body, QStringLiteral("belgeEttnListesi")), QStringLiteral("E-1"));
  EXPECT_EQ(QnbValue(C.Body, QStringLiteral("belgeTuru")), QStringLiteral("FATURA"));
  EXPECT_EQ(QnbValue(C.Body, QStringLiteral("vergiTcKimlikNo")), QStringLiteral("9876543210"));
  EXPECT_TRUE(C.Body.startsWith("<?xml version=\"1.0\"?>\r\n<soapenv:Envelope"));
  EXPECT_TRUE(C.Body.endsWith("</soapenv:Body>\r\n</soapenv:Envelope>\r\n"));
  // These three bytes are the UTF-8 byte order mark, which must not appear anywhere in the body.
  EXPECT_FALSE(C.Body.contains("\xEF\xBB\xBF"));
  // No content type or action of the program's own.
  EXPECT_FALSE(C.Headers.contains("soapaction"));
  // A header that was not sent gives an empty value here, so this holds with no content type as
  // well as with one that does not name xml.
  EXPECT_FALSE(C.Headers.value("content-type").contains("xml"));
}

TEST_F(TQNBServiceTest, TheCredentialsGoEscapedAndEachTokenHasItsOwnId) {
  Server.Reply(QStringLiteral("wsLogin"), "<return><resultCode>AE00000</resultCode></return>");
  EXPECT_TRUE(Service.Login(QString()));
  EXPECT_TRUE(Service.LoginState);
  const TQnbLoopback::TCall Login = Server.Last();
  EXPECT_EQ(Login.Path, "/connector/ws/userService?wsdl");
  // QnbValue gives the text as it stands in the body, entities included, so the expected values
  // are the escaped forms.
  EXPECT_EQ(QnbValue(Login.Body, QStringLiteral("userId")), QStringLiteral("ws&amp;&lt;kullanici"));
  EXPECT_EQ(QnbValue(Login.Body, QStringLiteral("password")), QStringLiteral("pa&amp;ss&lt;7"));
  EXPECT_TRUE(Login.Body.contains("<lang>tr</lang>"));
  // The log hides the password; the wire holds it.
  const QByteArray Log = QnbServiceReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Request_wsLogin.xml"));
  // Finding the masked element also proves that the log was written and read; the next check alone
  // would pass on an absent file.
  EXPECT_TRUE(Log.contains("<password>*****</password>"));
  EXPECT_FALSE(Log.contains("pa&amp;ss"));

  Server.Reply(QStringLiteral("efaturaKullaniciBilgisi"), "<return/>");
  Service.efaturaKullaniciBilgisi(QString(), QStringLiteral("1111111111"));
  // The same call with the same arguments again, so that the token ids can be compared between two
  // otherwise equal requests.
  Service.efaturaKullaniciBilgisi(QString(), QStringLiteral("1111111111"));
  const QList<TQnbLoopback::TCall> Calls = Server.Calls();
  // The login is call 0 and the two queries are calls 1 and 2. This must be fatal, since the list
  // is indexed below.
  ASSERT_EQ(Calls.size(), 3);
  EXPECT_EQ(QnbValue(Calls[1].Body, QStringLiteral("vergiTcKimlikNo")), QStringLiteral("1111111111"));
  EXPECT_EQ(QnbValue(Calls[1].Body, QStringLiteral("wsse:Username")), QStringLiteral("ws&amp;&lt;kullanici"));
  // The match starts at the > that closes the opening tag, so it does not depend on the attributes
  // of the password element.
  EXPECT_TRUE(Calls[1].Body.contains(">pa&amp;ss&lt;7</wsse:Password>"));
  const QRegularExpression Id(QStringLiteral("wsu:Id=\"UsernameToken-(\\{[0-9a-f-]{36}\\})\""));
  const QString Id1 = Id.match(QString::fromUtf8(Calls[1].Body)).captured(1);
  const QString Id2 = Id.match(QString::fromUtf8(Calls[2].Body)).captured(1);
  // 36 hexadecimal digits and hyphens plus two braces make 38. An id that did not match would be
  // captured as empty and fail here.
  EXPECT_EQ(Id1.size(), 38);
  EXPECT_NE(Id1, Id2);
  const QByteArray Log2 =
      QnbServiceReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Request_efaturaKullaniciBilgisi.xml"));
  EXPECT_TRUE(Log2.contains(">*****</wsse:Password>"));
  EXPECT_FALSE(Log2.contains("pa&amp;ss"));
}

TEST_F(TQNBServiceTest, AFailingResultCodeOrAFaultRaisesTheServiceException) {
  const QString Op = QStringLiteral("gidenBelgeDurumSorgulaEttn");
  Server.Reply(Op, "<return><resultCode>AE00000</resultCode><ettn>E-1</ettn></return>");
  EXPECT_NO_THROW(Service.gidenBelgeDurumSorgulaEttn(QString(), QStringLiteral("E-1")));
  EXPECT_FALSE(QnbServiceReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Request_gidenBelgeDurumSorgulaEttn.xml"))
                   .isEmpty());
  EXPECT_TRUE(QnbServiceReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Response_gidenBelgeDurumSorgulaEttn.xml"))
                  .contains("E-1"));

  // One row for each way a service reports failure: a result code other than AE00000 in a normal
  // answer, and a SOAP fault with HTTP 500. Both must end in the same exception, with the
  // operation's name on the first line of the message and the service's text on the second;
  // FaultCode takes the resultCode or the faultcode.
  struct TCase {
    QByteArray Reply;
    bool Http500;
    QString Message, Code;
  } Cases[] = {
      {"<return><resultCode>AE00100</resultCode><resultText>Belge bulunamadı</resultText></return>", false,
       QStringLiteral("e-Sistem Hatası \"gidenBelgeDurumSorgulaEttn\"\r\nBelge bulunamadı"), QStringLiteral("AE00100")},
      {TQnbLoopback::Envelope("<ns2:Fault xmlns:ns2=\"x\"><faultcode>S:Server</faultcode><faultstring>Yetki yok"
                              "</faultstring></ns2:Fault>"),
       true, QStringLiteral("e-Sistem Hatası \"gidenBelgeDurumSorgulaEttn\"\r\nYetki yok"), QStringLiteral("S:Server")},
  };
  for (const TCase &C : Cases) {
    if (C.Http500)
      Server.HttpError(Op, C.Reply);
    else
      Server.Reply(Op, C.Reply);
    try {
      Service.gidenBelgeDurumSorgulaEttn(QString(), QStringLiteral("E-1"));
      // Reached only if the call returned. It is not fatal, so the remaining case still runs.
      ADD_FAILURE() << "no error";
    } catch (const ESrvdException &E) {
      EXPECT_EQ(E.Message, C.Message);
      EXPECT_EQ(E.FaultCode, C.Code);
    }
  }
  // An HTTP error without a fault: no exception, no document, an empty response log.
  Server.HttpError(Op, "<html>Hata</html>");
  // Execute is called directly to see its own result: it reports this failure by returning false,
  // where a fault raises.
  EXPECT_FALSE(Service.Execute(Server.Url(QStringLiteral("/x")), Op));
  EXPECT_TRUE(Service.ResXML().isNull());
  // The same file held the E-1 answer earlier in this test, so an empty one shows that the old
  // response does not stay behind.
  EXPECT_TRUE(QnbServiceReadFile(Testing::Home() + QStringLiteral("Temp/EFatura_Response_gidenBelgeDurumSorgulaEttn.xml"))
                  .isEmpty());
  // A reading operation then fails on the missing document.
  Server.HttpError(QStringLiteral("gidenBelgeleriIndirEttn"), "<html>Hata</html>");
  EXPECT_THROW(Service.gidenBelgeleriIndirEttn(QString(), QStringLiteral("E-1"), QStringLiteral("UBL"), uEFatura),
               std::exception);
}

TEST_F(TQNBServiceTest, TheEArchiveRequestsCarryTheirJSON) {
  Server.Reply(QStringLiteral("faturaOlustur"), "<return><resultCode>AE00000</resultCode></return>");
  // The quote in F"1 tests the JSON escape: it must arrive as F\"1 within the input text.
  Service.earsiv_faturaOlustur(QString(), QStringLiteral("VERI"), QStringLiteral("U-1"), QStringLiteral("F\"1"),
                               QStringLiteral("SABLON"), true);
  TQnbLoopback::TCall C = Server.Last();
  EXPECT_EQ(C.Path, "/earsiv/ws/EarsivWebService?wsdl");
  const QString Input = QnbValue(C.Body, QStringLiteral("input"));
  // The value of erpKodu is not fixed by this test, so the text is compared up to that key and
  // then only its closing quote and brace are checked. If the key were missing, indexOf would give
  // -1 and the assertion would stop the test.
  const qsizetype Erp = Input.indexOf(QStringLiteral(", \"erpKodu\":\""));
  ASSERT_GT(Erp, 0);
  // This compares text, not parsed JSON, so the order of the keys and the uneven spaces after the
  // commas count too.
  EXPECT_EQ(Input.left(Erp),
            QStringLiteral("{\"vkn\":\"9876543210\", \"donenBelgeFormati\":\"0\", \"islemId\":\"U-1\", "
                           "\"yerelFaturaNo\":\"F\\\"1\", \"sablonAdi\":\"SABLON\", \"numaraVerilsinMi\":\"1\","
                           "\"goruntuOlusturulsunMu\":\"1\", \"sube\":\"DFLT\", \"kasa\":\"DFLT\", \"gzip\":\"0\""));
  EXPECT_TRUE(Input.endsWith(QStringLiteral("\"}")));
  // The content arrives as it was passed in; this operation does not encode it to base64, so that
  // is left to the caller.
  EXPECT_EQ(QnbValue(C.Body, QStringLiteral("belgeIcerigi")), QStringLiteral("VERI"));
  EXPECT_EQ(QnbValue(C.Body, QStringLiteral("belgeFormati")), QStringLiteral("UBL"));

  // Here the document lies in belgeIcerigi under output, not directly in return as for the
  // e-invoice download. "%PDF" goes out as JVBERg== and must come back decoded.
  Server.Reply(QStringLiteral("faturaSorgula"), "<output><belgeIcerigi>" + QByteArray("%PDF").toBase64() +
                                                    "</belgeIcerigi></output>");
  // The 3 is passed through as donenBelgeFormati, where faturaOlustur above sent 0.
  EXPECT_EQ(Service.earsiv_faturaSorgula(QString(), QStringLiteral("U-1"), 3), QByteArray("%PDF"));
  EXPECT_EQ(QnbValue(Server.Last().Body, QStringLiteral("input")),
            QStringLiteral("{ \"vkn\":\"9876543210\", \"donenBelgeFormati\":\"3\", \"faturaUuid\":\"U-1\"}"));
}

TEST(TQNBServiceTls, AnUntrustedCertificateFailsAndTheTestAuthorityPasses) {
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty());
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  // No reply is prepared for this server, because the connection has to fail before a request
  // reaches it.
  TQnbLoopback Untrusted(Testing::TestCertificates().UntrustedCertPem, Testing::TestCertificates().UntrustedKeyPem);
  TQnbLoopback Trusted;
  // An empty return without any resultCode is enough for Login to succeed.
  Trusted.Reply(QStringLiteral("wsLogin"), "<return/>");
  TQNBService S;
  S.UserName = QStringLiteral("u");
  S.UserPass = QStringLiteral("p");
  EXPECT_THROW(S.Login(Untrusted.Url(QStringLiteral("/connector/ws/userService?wsdl"))), std::exception);
  EXPECT_FALSE(S.LoginState);
  // No call recorded means that the user name and password were never delivered to the server
  // whose certificate was refused.
  EXPECT_TRUE(Untrusted.Calls().isEmpty());
  // The same service object logs in after the failure, so a refused connection leaves nothing in
  // it that blocks the next attempt.
  EXPECT_TRUE(S.Login(Trusted.Url(QStringLiteral("/connector/ws/userService?wsdl"))));
  EXPECT_TRUE(S.LoginState);
}

} // namespace QnbServiceTest

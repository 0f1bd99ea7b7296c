// The taxpayer query against a loopback public list, a loopback error-report service and
// a loopback DTP service, with the clock in the test's hand: the request, the 120-second
// cache, the fallback to the integrator, the error report and what the user is shown.
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_SUPERU.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace DkEStateCustomerQueryOtelU;
using Testing::TLoopbackHttpServer;

namespace {

// First line of the message shown to the user; a CRLF and the error text of the query follow it.
// It is UTF-8 and has to be read with fromUtf8.
const char *CBaslik = "Mükellef sorgulama işleminde bazı hatalar meydana geldi.";

// Puts loopback servers, a movable clock and recorders in place of the query's services. These
// services are shared by the whole process, so SetUp keeps a copy and TearDown puts it back. The
// servers, clock and recorders are members because the installed handlers capture the fixture.
class TaxpayerQuery : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a certificate problem is not
    // mistaken for a failing query.
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    // The loopback servers use certificates signed by the test authority, which a client would
    // refuse unless that authority is trusted.
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    // The copy has to be taken before the first assignment below, or TearDown would put test
    // values back.
    Saved = CustomerQueryServices();
    // S must be a reference, since the settings below have to reach the shared object and not a
    // copy.
    auto &S = CustomerQueryServices();
    S.PublicListUrl = List.Url(QString());
    S.PublicListKey = QStringLiteral("0badcafe-1234");
    S.ErrorReportUrl = Report.Url(QString());
    // The lambda reads the member on each call, so a test moves the time by assigning Clock,
    // without waiting.
    S.Clock = [this] { return Clock; };
    S.Progress = [this](bool AStart, const QString &ACaption) {
      Progress << (AStart ? QStringLiteral("start:") + ACaption : QStringLiteral("end"));
    };
    // Status and body are read when a request arrives, so a test can set them after SetUp and
    // change them between two queries.
    List.SetHandler([this](const TLoopbackHttpServer::TRequest &, TLoopbackHttpServer::TRoute &R) {
      R.Status = ListStatus;
      R.Body = ListBody;
      R.ContentType = "application/json; charset=utf-8";
      return true;
    });
    Report.SetHandler([](const TLoopbackHttpServer::TRequest &, TLoopbackHttpServer::TRoute &R) {
      R.Status = 200;
      R.Body = "OK";
      return true;
    });
    Genel.DkLisansNo = QStringLiteral("LIS-2024-77");
    // Takes every message as handled and keeps its text, so the tests can compare what the user
    // would have been shown.
    Genel.OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
      AAccept = true;
      Messages << AText;
    };
    InitCustomerQuery(QStringLiteral("MSF"));
  }
  // The query is shut down first, while the services it was started with are still in place. The
  // saved ones then replace lambdas that point into this fixture, which is about to be destroyed.
  void TearDown() override {
    DoneCustomerQuery();
    CustomerQueryServices() = Saved;
  }
  // The default integrator is an empty one, so a failing list has nothing to fall back to unless a
  // test passes its own. The caller owns the returned list.
  std::unique_ptr<TCustomerList> Query(const QString &ANumber, const TIntegrator &AIntegrator = TIntegrator()) {
    return QueryCustomer(&Genel, cdkEFatura, ANumber, true, AIntegrator);
  }

  TLoopbackHttpServer List{Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem};
  TLoopbackHttpServer Report{Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem};
  int ListStatus = 200;
  QByteArray ListBody;
  // A fixed starting time, so the age of a cache entry depends on the seconds a test adds and not
  // on the machine's clock.
  TDateTime Clock = EncodeDateTime(2025, 3, 14, 10, 0, 0, 0);
  QStringList Progress;
  QStringList Messages;
  TDkZenvaraGenelCmp Genel;
  TCustomerQueryServices Saved;
};

// The values of a multipart body's fields, in the order they came.
QList<QPair<QByteArray, QByteArray>> FormFields(const QByteArray &ABody) {
  QList<QPair<QByteArray, QByteArray>> R;
  // The first line of a multipart body is its delimiter, dashes included, and the same text marks
  // the end of each value below.
  const QByteArray Boundary = ABody.left(ABody.indexOf("\r\n"));
  qsizetype P = 0;
  while ((P = ABody.indexOf("name=\"", P)) >= 0) {
    // Moves past the six characters of name=" to the name itself, which runs to the next quote.
    P += 6;
    const QByteArray Name = ABody.mid(P, ABody.indexOf('"', P) - P);
    // An empty line ends the part's headers, and the value starts after its four characters.
    const qsizetype Start = ABody.indexOf("\r\n\r\n", P) + 4;
    // The CRLF before the delimiter belongs to the delimiter. For an empty value End equals Start,
    // so the field is still listed with an empty text.
    const qsizetype End = ABody.indexOf("\r\n" + Boundary, Start);
    R << qMakePair(Name, ABody.mid(Start, End - Start));
    // The search goes on behind the value, so text inside it that looks like a field name is not
    // taken for one.
    P = End;
  }
  return R;
}

} // namespace

// Runs one number through the life of a cache entry: stored at 0 seconds, used at 119 and asked
// for again at 121. The request count of the list server shows where each answer came from.
TEST_F(TaxpayerQuery, AskTheListOnceIn120SecondsAndKeepTheTitleWhole) {
  // A title with a double quote and a backslash, as the service escapes them.
  ListBody = R"({"response":[{"alias":"urn:mail:defaultpk@deniz.com","title":"Deniz \"Mavi\" Otel A\\S"}]})";
  // The blanks around the number must reach neither the request, nor the result, nor the cache
  // key.
  auto L = Query(QStringLiteral(" 1234567890 "));
  ASSERT_EQ(List.Requests(), 1);
  EXPECT_EQ(List.Last().Method, "GET");
  EXPECT_EQ(List.Last().Path,
            "/api/GIBUserList?apiKey=0badcafe-1234&identifier=1234567890&gibalias=1&documenttype=invoice");
  // One start and one end, so the busy indication is closed again after the request.
  EXPECT_EQ(Progress, QStringList({QStringLiteral("start:e-Fatura Mükellefliği Sorgulanıyor"), QStringLiteral("end")}));
  EXPECT_TRUE(L->Success);
  EXPECT_TRUE(L->Registered);
  EXPECT_EQ(L->IdentityNo, QStringLiteral("1234567890"));
  ASSERT_EQ(L->Customers.size(), 1u);
  const QString Title = QStringLiteral("Deniz \"Mavi\" Otel A\\S");
  EXPECT_EQ(L->Customers[0]->IdentityName, Title);
  EXPECT_EQ(L->Customers[0]->PK, QStringLiteral("urn:mail:defaultpk@deniz.com"));
  // The key is the document kind followed by the trimmed number.
  ASSERT_NE(CustomerCache()->count(QStringLiteral("efatura1234567890")), 0u);

  // 119 seconds on: the cached answer, no request, no busy indication.
  Progress.clear();
  Clock = IncSecond(Clock, 119);
  L = Query(QStringLiteral("1234567890"));
  EXPECT_EQ(List.Requests(), 1);
  EXPECT_TRUE(Progress.isEmpty());
  EXPECT_TRUE(L->Success && L->Registered);
  ASSERT_EQ(L->Customers.size(), 1u);
  EXPECT_EQ(L->Customers[0]->IdentityName, Title);

  // 121 seconds after it was stored: asked again.
  Clock = IncSecond(Clock, 2);
  // 119 and 2 make 121 seconds since the answer was stored, just past the limit.
  L = Query(QStringLiteral("1234567890"));
  EXPECT_EQ(List.Requests(), 2);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Report.Requests(), 0);
}

TEST_F(TaxpayerQuery, ABlankNumberAsksNothingAndAnEmptyAnswerIsCached) {
  // A blank number is neither a success nor an error: no request goes out, no error text is set
  // and no message appears.
  auto L = Query(QStringLiteral("   "));
  EXPECT_FALSE(L->Success);
  EXPECT_FALSE(L->Registered);
  EXPECT_TRUE(L->ErrorMessage.isEmpty());
  EXPECT_EQ(List.Requests(), 0);
  EXPECT_TRUE(Messages.isEmpty());

  // An empty list is a valid answer and means that the number is not registered. Success separates
  // it from a failed query, and being a success it is cached, so the second query sends no
  // request.
  ListBody = R"({"response":[]})";
  L = Query(QStringLiteral("9876543210"));
  EXPECT_TRUE(L->Success);
  EXPECT_FALSE(L->Registered);
  EXPECT_TRUE(L->Customers.empty());
  L = Query(QStringLiteral("9876543210"));
  EXPECT_TRUE(L->Success);
  EXPECT_EQ(List.Requests(), 1);
}

// With no integrator to ask, the failure reaches the user as one message and the service as one
// report. A cached failure would hide the list's recovery for the rest of the 120 seconds, so
// nothing is stored.
TEST_F(TaxpayerQuery, AFailingListWithoutIntegratorIsReportedShownAndNotCached) {
  ListStatus = 503;
  ListBody = "bakımda";
  auto L = Query(QStringLiteral("1234567890"));
  EXPECT_FALSE(L->Success);
  EXPECT_FALSE(L->Registered);
  ASSERT_FALSE(L->ErrorMessage.trimmed().isEmpty());
  EXPECT_EQ(CustomerCache()->count(QStringLiteral("efatura1234567890")), 0u);
  ASSERT_EQ(Messages.size(), 1);
  // The user sees the heading, a line break and the same error text that the result carries.
  EXPECT_EQ(Messages[0], QString::fromUtf8(CBaslik) + QStringLiteral("\r\n") + L->ErrorMessage);

  // One report, its fields in order, the error as Base64 of its UTF-8 text.
  ASSERT_EQ(Report.Requests(), 1);
  const auto R = Report.Last();
  EXPECT_EQ(R.Method, "POST");
  EXPECT_TRUE(R.Path.startsWith("/log_service/setEstateError.php"));
  EXPECT_TRUE(R.Headers.value("content-type").startsWith("multipart/form-data"));
  const auto F = FormFields(R.Body);
  QList<QByteArray> Names;
  for (const auto &P : F)
    Names << P.first;
  EXPECT_EQ(Names, QList<QByteArray>({"error_message", "licence_no", "integrator", "version", "estate_type", "aprgkodu"}));
  ASSERT_EQ(F.size(), 6);
  // The report puts a blank in place of each line break before encoding, so the same change is
  // made here to the expected text.
  QString Sent = L->ErrorMessage;
  Sent.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  EXPECT_EQ(F[0].second, Sent.toUtf8().toBase64());
  EXPECT_EQ(F[1].second, "LIS-2024-77");
  // No integrator took part, and the field is sent empty instead of being left out.
  EXPECT_EQ(F[2].second, "");
  EXPECT_EQ(F[3].second, "1");
  EXPECT_EQ(F[4].second, "efatura");
  EXPECT_EQ(F[5].second, "MSF");

  // Not cached: asked again; without a licence number nothing is posted.
  Genel.DkLisansNo = QStringLiteral("  ");
  L = Query(QStringLiteral("1234567890"));
  // The second request shows that the failure was not cached, while the report count stays at 1
  // because a licence number of blanks counts as none.
  EXPECT_EQ(List.Requests(), 2);
  EXPECT_EQ(Report.Requests(), 1);
  EXPECT_FALSE(L->Success);
}

namespace {

// A DTP service that finds two aliases for the number.
class TaxpayerQueryDTP : public TaxpayerQuery {
protected:
  // The base SetUp runs first, since it installs the shared services and the query that this
  // fixture builds on.
  void SetUp() override {
    TaxpayerQuery::SetUp();
    // The answers are fixed per operation. The first hands out a login ticket, and the second
    // lists two aliases under one name, so a result with a single entry would show a lost alias.
    Dtp.Reply("GetFormsAuthenticationTicket",
              "<GetFormsAuthenticationTicketResult>BILET-1</GetFormsAuthenticationTicketResult>");
    Dtp.Reply("CheckCustomerTaxId",
              "<CheckCustomerTaxIdResult><ServiceResult>Successful</ServiceResult><CustomerInfoList>"
              "<EInvoiceCustomerResult><Alias>urn:mail:defaultpk@deniz.com</Alias><Name>Deniz Otel</Name>"
              "<IsExist>true</IsExist></EInvoiceCustomerResult>"
              "<EInvoiceCustomerResult><Alias>urn:mail:muhasebe@deniz.com</Alias><Name>Deniz Otel</Name>"
              "<IsExist>true</IsExist></EInvoiceCustomerResult></CustomerInfoList></CheckCustomerTaxIdResult>");
    Entegrator.IntegratorType = DkEGenelU::IT_DTP;
    Entegrator.CompanyCode = QStringLiteral("FIRMA1");
    Entegrator.UserName = QStringLiteral("otel");
    Entegrator.UserPass = QStringLiteral("parola");
    PointAt(Testing::Home());
  }
  // Writes the line that leads the DTP client to the loopback service. The folder is a parameter
  // because one test moves the program's home. The file is closed when F goes out of scope, so the
  // line is on disk before a query starts.
  void PointAt(const QString &AFolder) {
    QFile F(AFolder + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(("dtp=" + Dtp.Url()).toUtf8());
  }
  Testing::TLoopbackSoapServer Dtp{TDkEFatura_DTP::ServiceNamespace()};
  TIntegrator Entegrator;
};

} // namespace

TEST_F(TaxpayerQueryDTP, AFailingListFallsBackToTheIntegratorAndItsAnswerIsCached) {
  ListStatus = 500;
  TStringList Aliases;
  // An entry from earlier that must be gone afterwards, which shows that the list is refilled and
  // not appended to.
  Aliases.Add(QStringLiteral("eski"));
  EXPECT_TRUE(QueryCustomerToStrings(&Genel, cdkEFatura, QStringLiteral("1234567890"), true, true, nullptr, &Aliases,
                                     Entegrator));
  // The order counts: the ticket is fetched before the number is asked.
  EXPECT_EQ(Dtp.Operations(), QStringList({QStringLiteral("GetFormsAuthenticationTicket"),
                                           QStringLiteral("CheckCustomerTaxId")}));
  ASSERT_EQ(Aliases.Count(), 3);
  // The result starts with an empty entry, so two aliases make three lines.
  EXPECT_EQ(Aliases.Strings(0), QString());
  EXPECT_EQ(Aliases.Strings(1), QStringLiteral("urn:mail:defaultpk@deniz.com"));
  EXPECT_EQ(Aliases.Strings(2), QStringLiteral("urn:mail:muhasebe@deniz.com"));
  // The fallback succeeded, so the user hears nothing of the list's failure, although it is still
  // reported below.
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
  // The list's failure was reported, without an integrator name.
  ASSERT_EQ(Report.Requests(), 1);
  EXPECT_EQ(FormFields(Report.Last().Body).value(2).second, "");

  // Cached: the record comes without a request.
  TCustomerListRec R;
  // The other form of the query shares the cache. Two DTP calls and one list request, the counts
  // from before, prove that nothing was sent.
  QueryCustomerToRecord(&Genel, cdkEFatura, QStringLiteral("1234567890"), R, true, Entegrator);
  EXPECT_TRUE(R.Success);
  EXPECT_TRUE(R.Registered);
  EXPECT_EQ(R.IdentityNo, QStringLiteral("1234567890"));
  EXPECT_EQ(Dtp.Calls().size(), 2);
  EXPECT_EQ(List.Requests(), 1);
}

TEST_F(TaxpayerQueryDTP, AFailedLoginEndsInTheMessageAndAReportNamingTheIntegrator) {
  ListStatus = 500;
  // Replaces the ticket from SetUp with an error text in the same element, so the login answers
  // normally in form and has to be recognised as failed by its content.
  Dtp.Reply("GetFormsAuthenticationTicket",
            "<GetFormsAuthenticationTicketResult>Invalid parameter values</GetFormsAuthenticationTicketResult>");
  auto L = Query(QStringLiteral("1234567890"), Entegrator);
  EXPECT_FALSE(L->Success);
  EXPECT_EQ(L->ErrorMessage, QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır."));
  // Two services failed, yet one message appears, and it carries the integrator's error.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].endsWith(L->ErrorMessage));
  // The list's failure is reported first and the integrator's second, so the last report is the
  // one that names DTP.
  ASSERT_EQ(Report.Requests(), 2);
  EXPECT_EQ(FormFields(Report.Last().Body).value(2).second, "DTP");
  EXPECT_EQ(CustomerCache()->count(QStringLiteral("efatura1234567890")), 0u);
}

// The marker file lies in the folder above the program's home, so the home is moved one level down
// for this test. The environment variable outlives the fixture and is put back at the end.
TEST_F(TaxpayerQueryDTP, TheDeveloperMarkerSendsEveryQueryToTheIntegrator) {
  const QByteArray SavedHome = qgetenv("MISAFIRA_HOME");
  const QString Program = Testing::Home() + QStringLiteral("Program/");
  QDir().mkpath(Program);
  qputenv("MISAFIRA_HOME", Program.toUtf8());
  // The server file is written again into the new home, since the one from SetUp lies in the old
  // one.
  PointAt(Program);
  QFile Marker(Testing::Home() + QStringLiteral("programci_dil_dosyasi.txt"));
  ASSERT_TRUE(Marker.open(QIODevice::WriteOnly));
  Marker.close();
  // The query is started again so that it takes notice of the marker and the new home.
  InitCustomerQuery(QStringLiteral("MSF"));
  // The list would answer that the number is not registered. Registered being true below can
  // therefore come from the integrator alone.
  ListBody = R"({"response":[]})";

  TCustomerListRec R;
  QueryCustomerToRecord(&Genel, cdkEFatura, QStringLiteral("1234567890"), R, false, Entegrator);
  EXPECT_TRUE(R.Success);
  EXPECT_TRUE(R.Registered);
  EXPECT_EQ(Dtp.Operations().count(QStringLiteral("CheckCustomerTaxId")), 1);
  EXPECT_EQ(Report.Requests(), 0);
  qputenv("MISAFIRA_HOME", SavedHome);
  QFile::remove(Marker.fileName());
  // Runs after the marker is gone and the old home is back, so the developer setting does not
  // carry over.
  InitCustomerQuery(QStringLiteral("MSF"));
}

// The texts hold quotes, a backslash, line breaks and the characters JSON uses for its own
// structure, so a reader that split on them without regard to quoting would fail here.
TEST(CustomerListJSON, TextsSurviveTheRoundTripAndItemsNeedRegistered) {
  TCustomerList L;
  L.Success = true;
  L.Registered = true;
  L.IdentityNo = QStringLiteral("1234567890");
  L.ErrorMessage = QStringLiteral("satır 1\r\nsatır \"2\"");
  L.AddCustomer(QStringLiteral("A \"B\" C\\D {x}: [y],"), QStringLiteral("urn:mail:defaultpk@a.com"));
  const auto R = TCustomerList::FromJSON(L.ToJSON());
  EXPECT_TRUE(R->Success && R->Registered);
  EXPECT_EQ(R->IdentityNo, L.IdentityNo);
  EXPECT_EQ(R->ErrorMessage, L.ErrorMessage);
  ASSERT_EQ(R->Customers.size(), 1u);
  EXPECT_EQ(R->Customers[0]->IdentityName, L.Customers[0]->IdentityName);
  EXPECT_EQ(R->Customers[0]->PK, L.Customers[0]->PK);

  // Items are read only for a registered number.
  const auto N = TCustomerList::FromJSON(
      QStringLiteral(R"({"Success":true,"Registered":false,"Items":[{"IdentityName":"X","PK":"Y"}]})"));
  // The parse itself succeeds and the item is left out on purpose, so an unregistered number does
  // not bring a customer along.
  EXPECT_TRUE(N->Success);
  EXPECT_TRUE(N->Customers.empty());
  // Blank text still gives an object, with Success false, so the result can be read without a null
  // check.
  EXPECT_FALSE(TCustomerList::FromJSON(QStringLiteral("  "))->Success);
}

// The address file names the WSDL, and the WSDL in turn names the service address, so the client
// goes through both steps before it logs in. Both are served by the same loopback server.
TEST_F(TaxpayerQuery, AFailingListFallsBackToEDMToo) {
  Testing::TLoopbackSoapServer Edm{TDkEFatura_EDM::ServiceNamespace(), Net::soap11};
  const QByteArray Wsdl = "/EFaturaEDM/EFaturaEDM.svc?singleWsdl";
  Edm.Wsdl(Wsdl, Testing::TLoopbackSoapServer::WsdlText(QStringLiteral("EFaturaEDM"), QStringLiteral("EFaturaEDMPort"),
                                                         Edm.Url(QStringLiteral("/EFaturaEDM/EFaturaEDM.svc"))));
  QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("edm=" + Edm.Url(QString::fromLatin1(Wsdl)).toUtf8());
  // F lives until the end of the test, so it has to be closed by hand. The written line could
  // otherwise still sit in its buffer when the query reads the file.
  F.close();
  Edm.Reply("LoginRequest", "<SESSION_ID>S-1</SESSION_ID>");
  // Two USER entries with the same number and title but different aliases must become two
  // customers, in the order of the answer.
  Edm.Reply("CheckUserRequest", "<USER><IDENTIFIER>1234567890</IDENTIFIER><ALIAS>urn:mail:defaultpk@a.com</ALIAS>"
                                "<TITLE>A Otel</TITLE></USER><USER><IDENTIFIER>1234567890</IDENTIFIER>"
                                "<ALIAS>urn:mail:ikinci@a.com</ALIAS><TITLE>A Otel</TITLE></USER>");
  TIntegrator I;
  I.IntegratorType = DkEGenelU::IT_EDM;
  I.UserName = QStringLiteral("otel");
  I.UserPass = QStringLiteral("parola");
  ListStatus = 502;
  auto L = Query(QStringLiteral("1234567890"), I);
  EXPECT_TRUE(L->Success);
  EXPECT_TRUE(L->Registered);
  ASSERT_EQ(L->Customers.size(), 2u);
  EXPECT_EQ(L->Customers[1]->PK, QStringLiteral("urn:mail:ikinci@a.com"));
  EXPECT_EQ(L->Customers[0]->IdentityName, QStringLiteral("A Otel"));
  // The integrator's answer is stored under the same key as one from the list.
  EXPECT_EQ(CustomerCache()->count(QStringLiteral("efatura1234567890")), 1u);
  EXPECT_EQ(Edm.Operations(), QStringList({QStringLiteral("LoginRequest"), QStringLiteral("CheckUserRequest")}));
}

TEST_F(TaxpayerQuery, AFailingListFallsBackToSuperWhichLogsInWithTheQuerysUserAndNumber) {
  Testing::TLoopbackSoapServer Super{TDkEFatura_SUPER::ServiceNamespace(), Net::soap12};
  // One loopback server plays three services. Each has its own path, its own WSDL and its own
  // address file, and F is closed at the end of each turn, before the query reads it.
  for (const auto &[Path, Name, File] :
       {std::tuple{"/AuthServiceNoNS.svc", "AuthService", "eauth_server.txt"},
        std::tuple{"/GibUserListNoNS.svc", "GibUserListService", "euserlist_server.txt"},
        std::tuple{"/EInvoiceNoNS.svc", "EInvoiceService", "efatura_server.txt"}}) {
    const QByteArray Wsdl = QByteArray(Path) + "?singleWsdl";
    Super.Wsdl(Wsdl, Testing::TLoopbackSoapServer::WsdlText(QLatin1String(Name), QStringLiteral("HttpSoap12"),
                                                             Super.Url(QLatin1String(Path)), Net::soap12));
    QFile F(Testing::Home() + QLatin1String(File));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("super=" + Super.Url(QString::fromLatin1(Wsdl)).toUtf8());
  }
  Super.Reply("Login", "<accessToken>TK-1</accessToken>");
  Super.Reply("UserAliases", "<Aliases><UserAlias><Identifier>1234567890</Identifier><Title>A Otel</Title>"
                             "<Alias>urn:mail:defaultpk@a.com</Alias></UserAlias><UserAlias><Identifier>1234567890"
                             "</Identifier><Title>A Otel</Title><Alias>urn:mail:ikinci@a.com</Alias></UserAlias>"
                             "</Aliases>");
  TIntegrator I;
  I.IntegratorType = DkEGenelU::IT_SUPER;
  I.UserName = QStringLiteral("otel@a.com");
  I.UserPass = QStringLiteral("parola");
  // Differs from the number asked for, so a login sent with the queried number, or a query sent
  // with the login's, is caught below.
  I.IdNumber = QStringLiteral("9876543210");
  ListStatus = 503;
  auto L = Query(QStringLiteral("1234567890"), I);
  EXPECT_TRUE(L->Success);
  EXPECT_TRUE(L->Registered);
  ASSERT_EQ(L->Customers.size(), 2u);
  EXPECT_EQ(L->Customers[0]->PK, QStringLiteral("urn:mail:defaultpk@a.com"));
  EXPECT_EQ(L->Customers[1]->PK, QStringLiteral("urn:mail:ikinci@a.com"));
  // An ASSERT, because the checks below index the first and second call and would read past the
  // end if one were absent.
  ASSERT_EQ(Super.Operations(), QStringList({QStringLiteral("Login"), QStringLiteral("UserAliases")}));
  const Net::TSoapNode Login = Testing::TLoopbackSoapServer::Element(Super.Calls()[0]);
  EXPECT_EQ(Login.Child(QStringLiteral("EMail"))->Text, QStringLiteral("otel@a.com"));
  EXPECT_EQ(Login.Child(QStringLiteral("Password"))->Text, QStringLiteral("parola"));
  // The login carries the integrator's own number, and the alias query after it carries the
  // customer's.
  EXPECT_EQ(Login.Child(QStringLiteral("CustomerIdentity"))->Text, QStringLiteral("9876543210"));
  EXPECT_EQ(Testing::TLoopbackSoapServer::Element(Super.Calls()[1]).Child(QStringLiteral("Identifier"))->Text,
            QStringLiteral("1234567890"));
}

// Web requests, encodings, JSON and XML routines, the accounting web service client and
// the virtual PBX call, against HTTP servers of the test on the loopback address.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/tests/CommTestFiles.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkSurumKontrolBase.h"
#include "dklib/core/general/tests/UtilMessageCapture.h"
#include "dklib/core/util/DkXMLU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/Fields.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IdHTTP.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWidget>
#include <gtest/gtest.h>

using Testing::TLoopbackHttpServer;

using DkGenelTest::ClosedPort;
using DkGenelTest::WriteFile;

namespace {

// The value of a form body's field, decoded.
QString FormValue(const QByteArray &ABody, const QString &AName) {
  // QUrlQuery splits the body at "&" and "=" and undoes the percent escapes, but leaves a "+" as
  // it is. Base64 text therefore comes out whole, and a name the body lacks gives an empty string.
  QUrlQuery Q(QString::fromLatin1(ABody));
  return Q.queryItemValue(AName, QUrl::FullyDecoded);
}

} // namespace

// --- Requests -------------------------------------------------------------------------------------

TEST(WebRequests, GetSendsNoCacheFollowsRedirectsAndRaises) {
  // "/eski" only points on to "/yeni", so the text of "/yeni" can reach the caller only if the
  // redirect is followed. "/yok" is given no route, which makes it the case of an address the
  // server does not know.
  TLoopbackHttpServer S;
  S.Route("/eski", 302, "", "text/plain", {"Location: /yeni"});
  S.Route("/yeni", 200, QStringLiteral("{\"durum\":\"tamam ş\"}").toUtf8(), "application/json; charset=utf-8");
  S.Route("/hata", 500, "sunucu hatası");
  EXPECT_EQ(TDkGenelCmp::HTTPGetData(S.Url("/eski"), false, 5000), QStringLiteral("{\"durum\":\"tamam ş\"}"));
  const auto R = S.Received();
  // One call leaves two requests in order, the redirected one first. The count is asserted because
  // R[1] is read next.
  ASSERT_EQ(R.size(), 2);
  EXPECT_EQ(R[1].Path, "/yeni");
  EXPECT_EQ(R[0].Headers.value("pragma"), "no-cache");
  EXPECT_EQ(R[0].Headers.value("cache-control"), "no-cache");
  // The exception is caught by hand since its ErrorCode must be checked as well as its type: the
  // status 500 has to arrive in it unchanged.
  try {
    TDkGenelCmp::HTTPGetData(S.Url("/hata"), false, 5000);
    FAIL() << "an HTTP error code did not raise";
  } catch (const EIdHTTPProtocolException &E) {
    EXPECT_EQ(E.ErrorCode, 500);
  }
  EXPECT_THROW(TDkGenelCmp::HTTPGetData(S.Url("/yok"), false, 5000), EIdHTTPProtocolException);
  // Nothing listens on this port, so no HTTP status exists. Callers can tell this case from an
  // error reply by the exception type.
  EXPECT_THROW(TDkGenelCmp::HTTPGetData(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), false, 2000),
               EIdSocketError);
}

TEST(WebRequests, PostSendsTheBodyAsUtf8) {
  TLoopbackHttpServer S;
  S.Route("/kayit", 200, "OK");
  // The text has 10 characters but 13 bytes in UTF-8, as Ğ, ü and ş take two each. Comparing the
  // raw bytes below would reveal a body sent in a single-byte code page.
  EXPECT_EQ(TDkGenelCmp::HTTPPostData(S.Url("/kayit"), QStringLiteral("<a>Ğüş</a>"), false, 5000), "OK");
  const auto R = S.Last();
  EXPECT_EQ(R.Method, "POST");
  EXPECT_EQ(R.Body, QStringLiteral("<a>Ğüş</a>").toUtf8());
  EXPECT_EQ(R.Headers.value("pragma"), "no-cache");
  EXPECT_THROW(TDkGenelCmp::HTTPPostData(S.Url("/yok"), "x", false, 5000), EIdHTTPProtocolException);
}

TEST(WebRequests, MultipartUploadSendsFieldsAndExistingFiles) {
  TLoopbackHttpServer S;
  S.Route("/yukle", 200, "satir1<br>satir2");
  const QString File = Testing::Home() + "kimlik.jpg";
  WriteFile(File, "JPEGDATA");
  // Each entry is cut at its first "=". A "file_" name makes the value a path whose content is
  // sent, and an entry whose file does not exist is left out without an error. In the reply,
  // "<br>" is turned into a line break.
  EXPECT_EQ(TDkGenelCmp::PostDataToServer(S.Url("/yukle"),
                                          {"ad=Ayşe", "file_foto=" + File, "file_eksik=" + Testing::Home() + "yok.jpg",
                                           "esitsiz", "not=a=b"},
                                          false),
            "satir1\r\nsatir2");
  const auto R = S.Last();
  EXPECT_TRUE(R.Headers.value("content-type").startsWith("multipart/form-data; boundary="));
  const QByteArray B = R.Body;
  EXPECT_TRUE(B.contains("name=\"ad\"\r\n\r\n" + QStringLiteral("Ayşe").toUtf8() + "\r\n")) << B.constData();
  // Only the file's own name is sent, not the directory it was read from.
  EXPECT_TRUE(B.contains("name=\"file_foto\"; filename=\"kimlik.jpg\"")) << B.constData();
  EXPECT_TRUE(B.contains("JPEGDATA"));
  EXPECT_FALSE(B.contains("file_eksik"));
  // An entry without "=" is not dropped: its whole text becomes the value of a field with an empty
  // name.
  EXPECT_TRUE(B.contains("name=\"\"\r\n\r\nesitsiz\r\n")) << B.constData();
  EXPECT_TRUE(B.contains("name=\"not\"\r\n\r\na=b\r\n")) << B.constData();
  // The upload does not raise when the connection fails, unlike HTTPGetData and HTTPPostData; the
  // failure comes back in the returned text. "CONNECTIONERROR" has 15 characters, so a longer
  // result proves that some detail follows it.
  const QString Down = TDkGenelCmp::PostDataToServer(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), {"a=b"}, false);
  EXPECT_TRUE(Down.startsWith("CONNECTIONERROR")) << Down.toStdString();
  EXPECT_GT(Down.size(), 15);
}

class TlsTest : public testing::Test {
protected:
  // The added authority is set through a free function and outlasts the fixture. Clearing it here,
  // which also happens after a failed assertion, keeps later tests from trusting the test
  // authority.
  void TearDown() override { Net::SetAdditionalTrustedCertificates(QByteArray()); }
};

TEST_F(TlsTest, HttpsVerifiesTheServerAgainstTheTrustedAuthorities) {
  const Testing::TTestCertificates &C = Testing::TestCertificates();
  ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
  TLoopbackHttpServer S(C.ServerCertPem, C.ServerKeyPem);
  S.Route("/", 200, "guvenli");
  ASSERT_TRUE(S.Url("/").startsWith("https://"));
  // Not trusted: refused, also by the upload, the accounting client and the PBX call.
  EXPECT_THROW(TDkGenelCmp::HTTPGetData(S.Url("/"), true, 5000), EIdSocketError);
  EXPECT_TRUE(TDkGenelCmp::PostDataToServer(S.Url("/"), {"a=b"}, true).startsWith("CONNECTIONERROR"));
  // The refusals above must come before this line. Server and address stay the same afterwards, so
  // the added authority alone accounts for the calls that now succeed.
  Net::SetAdditionalTrustedCertificates(C.CaPem);
  EXPECT_EQ(TDkGenelCmp::HTTPGetData(S.Url("/"), true, 5000), "guvenli");
  EXPECT_EQ(TDkGenelCmp::HTTPPostData(S.Url("/"), "x", true, 5000), "guvenli");
  // The system's store is still used beside the added authority: a certificate nobody
  // signed stays refused.
  TLoopbackHttpServer Rogue(C.UntrustedCertPem, C.UntrustedKeyPem);
  // The route would answer 200, so only the certificate can make the call fail. The test authority
  // is still installed at this point.
  Rogue.Route("/", 200, "sahte");
  EXPECT_THROW(TDkGenelCmp::HTTPGetData(Rogue.Url("/"), true, 5000), EIdSocketError);
}

// --- Encodings, JSON, XML --------------------------------------------------------------------

TEST(WebEncodings, FormAndUrlEncodings) {
  // Each pair is checked in both directions. This form encoding writes a space as "+", so a real
  // plus sign has to become "%2B", and a Turkish letter is one byte of the Turkish code page, as
  // in ğ to "%F0".
  const std::vector<std::pair<QString, QString>> Http = {
      {"abc XYZ 019", "abc+XYZ+019"},
      {"*@._-$!'()", "*@._-$!'()"},
      {QStringLiteral("ğüşıöç"), "%F0%FC%FE%FD%F6%E7"},
      {"a&b=c/d?e%f+g~", "a%26b%3Dc%2Fd%3Fe%25f%2Bg%7E"},
      {"", ""},
  };
  for (const auto &[In, Out] : Http) {
    EXPECT_EQ(TDkGenelCmp::HttpEncode(In), Out) << In.toStdString();
    EXPECT_EQ(TDkGenelCmp::HttpDecode(Out), In) << Out.toStdString();
  }
  // The URL variant differs from the form encoding in two ways: a space becomes "%20", and letters
  // are escaped as UTF-8, so ş takes two bytes, "%C5%9F", instead of the single "%FE".
  EXPECT_EQ(TDkGenelCmp::UrlEncode(QStringLiteral("Ayşe Öz&x=1")), "Ay%C5%9Fe%20%C3%96z%26x%3D1");
  EXPECT_EQ(TDkGenelCmp::UrlDecode("Ay%C5%9Fe%20%C3%96z%26x%3D1"), QStringLiteral("Ayşe Öz&x=1"));
  // Bytes that are no UTF-8 are read in the Turkish code page.
  EXPECT_EQ(TDkGenelCmp::UrlDecode("Ay%FEe"), QStringLiteral("Ayşe"));
}

TEST(WebJson, ValuesByPathAndTheFlatSplitter) {
  // Dots in a path step into nested objects. Numbers and booleans come back as their text and
  // objects or arrays as compact JSON. A missing name gives an empty string, and so does "a.b",
  // where "a" is a string and has nothing below it.
  const QString J = QStringLiteral(R"({"a":"1","b":{"c":{"d":"derin"},"n":12.5,"i":7,"t":true},"l":[1,2]})");
  const std::vector<std::pair<QString, QString>> Cases = {
      {"a", "1"}, {"b.c.d", "derin"}, {"b.n", "12.5"}, {"b.i", "7"},       {"b.t", "true"},
      {"l", "[1,2]"}, {"b.c", "{\"d\":\"derin\"}"},      {"yok", ""}, {"a.b", ""},
  };
  for (const auto &[Path, Value] : Cases)
    EXPECT_EQ(TDkGenelCmp::JsonValue(J, Path), Value) << Path.toStdString();
  // Text that cannot be parsed raises, so an empty result means a missing or empty value and not
  // broken JSON.
  EXPECT_THROW(TDkGenelCmp::JsonValue("{bozuk", "a"), Exception);

  auto L = TDkGenelCmp::ParseSimpleJson(R"({"a":"1","b":"2","saat":"12:30"})");
  EXPECT_EQ(L->Count(), 3);
  EXPECT_EQ(L->Strings(0), "a=1");
  EXPECT_EQ(L->Strings(1), "b=2");
  // The colon within the time is replaced like the one between name and value, which gives two
  // equals signs in this entry.
  EXPECT_EQ(L->Strings(2), "saat=12=30");
  EXPECT_EQ(L->Values("b"), "2");
}

TEST(WebXml, TableLikeXmlBecomesADataSet) {
  TDkGenelCmp G;
  TDkXML Doc;
  TDkMemoryData Ds;
  const QString File = Testing::Home() + "kodlar.xml";
  // The three records differ on purpose: the second has no AD but brings a new TEL, and the third
  // lists AD before KOD. Fields must be gathered over all records and filled by name.
  WriteFile(File, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KODLAR><ULKELER>"
                                 "<ULKE><KOD>TR</KOD><AD>Türkiye</AD></ULKE>"
                                 "<ULKE><KOD>DE</KOD><TEL>49</TEL></ULKE>"
                                 "<ULKE><AD>Azerbaycan Cumhuriyeti</AD><KOD>AZ</KOD></ULKE>"
                                 "</ULKELER></KODLAR>")
                      .toUtf8());
  QString Last;
  G.CreateXMLToDataSet(&Doc, File, &Ds, "KODLAR", "ULKELER", Last);
  // The last argument is an output, built from the file name without its directory, the parent
  // name and the list name.
  EXPECT_EQ(Last, "kodlar.xml_KODLAR_ULKELER");
  ASSERT_TRUE(Ds.Active());
  ASSERT_EQ(Ds.FieldCount(), 3);
  // Fields stand in the order in which their names first appear: KOD and AD come from the first
  // record, TEL from the second. The swapped order in the third changes nothing.
  EXPECT_EQ(Ds.Fields().Fields(0)->FieldName(), "KOD");
  EXPECT_EQ(Ds.Fields().Fields(1)->FieldName(), "AD");
  EXPECT_EQ(Ds.Fields().Fields(2)->FieldName(), "TEL");
  // The size is that of the longest value in any record: "Azerbaycan Cumhuriyeti" has 22
  // characters, while "Türkiye" in the first record has 7.
  EXPECT_EQ(Ds.FieldByName("AD")->Size, 22);
  EXPECT_EQ(Ds.RecordCount(), 3);
  Ds.First();
  EXPECT_EQ(Ds.FieldByName("AD")->AsString(), QStringLiteral("Türkiye"));
  Ds.Next();
  EXPECT_EQ(Ds.FieldByName("AD")->AsString(), "");
  EXPECT_EQ(Ds.FieldByName("TEL")->AsString(), "49");
  Ds.Next();
  EXPECT_EQ(Ds.FieldByName("KOD")->AsString(), "AZ");

  // The parent as a child of the document element; nothing for a wrong name.
  WriteFile(File, "<ROOT><KODLAR><ULKELER><ULKE><KOD>TR</KOD></ULKE></ULKELER></KODLAR></ROOT>");
  // The same data set is loaded again without being closed first. One record, not four, shows that
  // a load replaces the earlier content.
  G.CreateXMLToDataSet(&Doc, File, &Ds, "KODLAR", "ULKELER", Last);
  EXPECT_EQ(Ds.RecordCount(), 1);
  // A parent name that is not found leaves the data set without fields instead of keeping the
  // previous load, yet the output name is still filled in.
  G.CreateXMLToDataSet(&Doc, File, &Ds, "YOK", "ULKELER", Last);
  EXPECT_EQ(Ds.FieldCount(), 0);
  EXPECT_EQ(Last, "kodlar.xml_YOK_ULKELER");
  // Bad XML is swallowed; a missing file raises.
  WriteFile(File, "<ROOT><bozuk");
  EXPECT_NO_THROW(G.CreateXMLToDataSet(&Doc, File, &Ds, "KODLAR", "ULKELER", Last));
  try {
    G.CreateXMLToDataSet(&Doc, Testing::Home() + "yok.xml", &Ds, "KODLAR", "ULKELER", Last);
    FAIL() << "no error for a missing file";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Gerekli XML dosyası bulunamadı.\r\nRequired XML file not found.\r\n\"") +
                             Testing::Home() + "yok.xml\"");
  }
  // The same missing file raises nothing when the list name is empty.
  EXPECT_NO_THROW(G.CreateXMLToDataSet(&Doc, Testing::Home() + "yok.xml", &Ds, "KODLAR", "", Last));
}

TEST(WebMisc, IntegratorCodeWords) {
  // Only 1 to 5 have a code word. Zero, negative numbers and numbers above the range give an empty
  // string, not an error.
  const std::vector<std::pair<int, QString>> Cases = {{0, ""},      {1, "DTP"},   {2, "EDM"}, {3, "IZIBIZ"},
                                                      {4, "QNB"},   {5, "SUPER"}, {6, ""},    {9, ""}, {-1, ""}};
  for (const auto &[N, S] : Cases)
    EXPECT_EQ(TDkGenelCmp::EDevletEntegratorStr(N), S) << N;
}

namespace {
// Records what the version check was given. The fields are static because the instance is already
// freed when WebdeSurumKontrol returns, so the test could not read them from the object. Yeni is
// the answer the next run will give.
class TFakeSurumKontrol : public TDkSurumKontrolBase {
public:
  using TDkSurumKontrolBase::TDkSurumKontrolBase;
  bool Execute(bool GizliKontrol) override {
    Seen = {Caption, SaveFileName, ProgName, ProgKod, ProgVers, GizliKontrol ? "gizli" : "acik"};
    Genel = DkGenel;
    return Yeni;
  }
  static inline QStringList Seen;
  static inline TDkGenelCmp *Genel = nullptr;
  static inline bool Yeni = false;
  static inline int Freed = 0;
  ~TFakeSurumKontrol() override { ++Freed; }
};
} // namespace

TEST(WebMisc, VersionCheckRunsQuietlyAndIsFreed) {
  TDkGenelCmp G;
  G.LoginUserName = "ali";
  // This call has to precede the installation of the maker below, as it covers the case where none
  // is set: the answer is false, without an error.
  EXPECT_FALSE(G.WebdeSurumKontrol("17", "Misafira", "s1.02.13")); // no version check installed
  DkSurumKontrolMaker() = [](TComponent *AOwner) { return new TFakeSurumKontrol(AOwner); };
  TFakeSurumKontrol::Yeni = true;
  EXPECT_TRUE(G.WebdeSurumKontrol("17", "Misafira", "s1.02.13"));
  // The first argument arrives as ProgKod and the second as ProgName. The empty first entry shows
  // that no caption was set, and the last that Execute was called with true.
  EXPECT_EQ(TFakeSurumKontrol::Seen, QStringList({"", G.IniDizini() + "Vers.dkk", "Misafira", "17", "s1.02.13", "gizli"}));
  EXPECT_EQ(TFakeSurumKontrol::Genel, &G);
  // G is still alive here, so the instance was freed by the call itself and did not wait for an
  // owner to go.
  EXPECT_EQ(TFakeSurumKontrol::Freed, 1);
  TFakeSurumKontrol::Yeni = false;
  EXPECT_FALSE(G.WebdeSurumKontrol("17", "Misafira", "s1.02.13"));
  // The maker is shared by the whole program. Left set, it would hand this fake to tests that run
  // later.
  DkSurumKontrolMaker() = nullptr;
}

// --- The accounting web service ------------------------------------------------------------

namespace {
QByteArray B64(const QString &S) { return S.toUtf8().toBase64(); }
// The service exchanges Base64 of UTF-8 text in both directions, and these two helpers mirror
// that, so Turkish letters in commands and replies can be compared as plain strings.
QString Unb64(const QString &S) { return QString::fromUtf8(QByteArray::fromBase64(S.toLatin1())); }
} // namespace

class SdkTest : public testing::Test {
protected:
  void SetUp() override {
    // The server name carries a database instance. The web address must use only the part before
    // the backslash, with the port taken from Server_UpdatePort.
    G.DBServer = "127.0.0.1\\SQLEXPRESS";
    G.Server_UpdatePort = QString::number(S.Port());
    G.LoginUserName = "ali";
    G.SDK_DevCode = "DEV1";
    G.SDK_DevPass = "devpass";
  }
  // The command text of the last request.
  QString LastCommand() { return Unb64(FormValue(S.Last().Body, "DATA")); }
  TLoopbackHttpServer S;
  TDkGenelCmp G;
  TIdHTTP Http;
};

TEST_F(SdkTest, LoginSendsTheDigestAndReturnsTheToken) {
  // A reply starting with "1" is a success, and the token begins at its third character: "1|TOK"
  // gives "TOK".
  S.Route("/", 200, B64("1|TOK"));
  G.LoginUserPass = "gizli";
  EXPECT_EQ(G.SDK_Login(&Http), "TOK");
  const auto R = S.Last();
  EXPECT_EQ(R.Method, "POST");
  EXPECT_EQ(R.Headers.value("content-type"), "application/x-www-form-urlencoded");
  EXPECT_TRUE(R.Body.startsWith("DATA="));
  EXPECT_EQ(LastCommand(), "command=wlogin&username=ali&password=" + TUtils::MD5(QStringLiteral("gizli")) +
                               "&devCode=DEV1&devPass=devpass");
  EXPECT_EQ(Http.ReadTimeout, 10000);
  // A stored digest goes unchanged.
  G.LoginUserPass = TUtils::MD5(QStringLiteral("gizli"));
  // An MD5 digest in hexadecimal has 32 characters. The assertion makes sure the password really
  // has that form before the login that must not digest it a second time.
  ASSERT_EQ(G.LoginUserPass.size(), 32);
  G.SDK_Login(&Http);
  EXPECT_EQ(LastCommand(), "command=wlogin&username=ali&password=" + TUtils::MD5(QStringLiteral("gizli")) +
                               "&devCode=DEV1&devPass=devpass");
  // The character after the "1" is skipped whatever it is; anything else is a refusal.
  const std::vector<std::pair<QString, QString>> Replies = {
      {"1xABC", "ABC"}, {"1", ""}, {"0|hatali", ""}, {"", ""}};
  for (const auto &[Reply, Token] : Replies) {
    S.Route("/", 200, B64(Reply));
    EXPECT_EQ(G.SDK_Login(&Http), Token) << Reply.toStdString();
  }
  // Line breaks in the reply's Base64 are skipped.
  S.Route("/", 200, "MXxU\r\nT0s=\r\n");
  EXPECT_EQ(G.SDK_Login(&Http), "TOK");
  // The body would be a valid success, but the status 500 overrides it. The login reports this as
  // an empty token and lets no exception out.
  S.Route("/", 500, B64("1|TOK"));
  EXPECT_EQ(G.SDK_Login(&Http), "");
  // This must stay the last step, since from here on G points to a port where nothing listens.
  G.Server_UpdatePort = QString::number(ClosedPort());
  EXPECT_EQ(G.SDK_Login(&Http), "");
}

TEST_F(SdkTest, CommandsOfTheOperations) {
  S.Route("/", 200, B64(QStringLiteral("kaydedildi ş")));
  // The line breaks are there to be replaced: in the command expected below, each CRLF has become
  // one space.
  const QString Xml = "<FATURA>\r\n<NO>1</NO>\r\n</FATURA>";
  using TPosting = QString (TDkGenelCmp::*)(TIdHTTP *, const QString &, const QString &, const QString &,
                                            const QString &);
  // The posting methods share one signature, so a table of member pointers can check that each
  // sends its own command word while the rest of the command stays the same.
  const std::vector<std::pair<TPosting, QString>> Postings = {
      {&TDkGenelCmp::SDK_FaturaKaydet, "postxml_fatura"},   {&TDkGenelCmp::SDK_FaturaIptal, "postxml_faturaiptal"},
      {&TDkGenelCmp::SDK_SiparisKaydet, "postxml_siparis"}, {&TDkGenelCmp::SDK_StokKaydet, "postxml_stok"},
      {&TDkGenelCmp::SDK_IrsaliyeKaydet, "postxml_irsaliye"},
      {&TDkGenelCmp::SDK_IrsaliyeIptal, "postxml_irsaliyeiptal"},
      {&TDkGenelCmp::SDK_CariKaydet, "postxml_cari"},       {&TDkGenelCmp::SDK_CariHrKaydet, "postxml_carihrk"},
      {&TDkGenelCmp::SDK_CariHrkIptal, "postxml_carihrkiptal"}, {&TDkGenelCmp::SDK_TeklifKaydet, "postxml_teklif"},
  };
  for (const auto &[Method, Command] : Postings) {
    EXPECT_EQ((G.*Method)(&Http, "TOK", Xml, "01", "2026"), QStringLiteral("kaydedildi ş"));
    EXPECT_EQ(LastCommand(), "&tpwd=TOK&command=" + Command +
                                 "&sirketKodu=01&calismaYili=2026&xmlValue=<FATURA> <NO>1</NO> </FATURA>&");
    // Postings wait up to 20 seconds for the reply, twice as long as login and logout. Each
    // operation sets the timeout on the client passed in, so a shared client keeps the value of
    // the last call.
    EXPECT_EQ(Http.ReadTimeout, 20000);
  }
  G.SDK_CariBakiyeleri(&Http, "TOK", "01", "2026", "AND BAKIYE>0", "ADI,BAKIYE");
  EXPECT_EQ(LastCommand(), "&tpwd=TOK&command=get_caribakiyeler&sirketKodu=01&calismaYili=2026&ekSart=AND "
                           "BAKIYE>0&fieldList=ADI,BAKIYE&XMLCData=1&");
  G.SDK_Logout(&Http, "TOK");
  // The logout differs from the postings in form: no "&" at either end, and the token's field is
  // spelled "tPwd" instead of "tpwd".
  EXPECT_EQ(LastCommand(), "command=wlogout&tPwd=TOK");
  EXPECT_EQ(Http.ReadTimeout, 10000);
}

TEST_F(SdkTest, TheGetFormAndTheLinks) {
  EXPECT_EQ(G._SDK_GetLinkOrj(DkGenel::HTTP_POST), QStringLiteral("http://127.0.0.1:%1/").arg(S.Port()));
  // The GET link ends in "?" so that the encoded command can be appended directly, with no field
  // name before it.
  EXPECT_EQ(G._SDK_GetLinkOrj(DkGenel::HTTP_GET), QStringLiteral("http://127.0.0.1:%1/getdata.html?").arg(S.Port()));
  // Base64 with "+" and "/" travels encoded in the link.
  const QString Text = QStringLiteral("komut=ş?>?>");
  const QByteArray Encoded = QUrl::toPercentEncoding(QString::fromLatin1(B64(Text)));
  // The Base64 of this text ends in "xZ8/Pj8+", which has to travel as "xZ8%2FPj8%2B". Were the
  // two forms equal, the test would prove nothing about the encoding.
  ASSERT_NE(Encoded, B64(Text));
  // The query is part of the route, so the answer is found only if the client escaped the command
  // in exactly this way.
  S.Route("/getdata.html?" + Encoded, 200, B64("cevap"));
  EXPECT_EQ(G._SDK_HttpMessage(&Http, Text, DkGenel::HTTP_GET, 5), "cevap");
  EXPECT_EQ(S.Last().Method, "GET");
}

// --- The virtual PBX ----------------------------------------------------------------------------

class PbxTest : public testing::Test {
protected:
  TLoopbackHttpServer S;
  TDkGenelCmp G;
  // Fills the message hooks when built and clears them when destroyed, so the boxes of a call are
  // recorded here. Being declared after G, it is destroyed before G.
  DkGenelTest::TMessageCapture Messages;
  QWidget Hint;
};

TEST_F(PbxTest, APlainLinkGetsTheDigitsEverywhere) {
  S.Route("/cagri?no=905321234567&tekrar=905321234567", 200, R"({"status":"ok","uniqueId":"c-77"})");
  // The number is reduced to its digits, "+90 (532) 123 45 67" to "905321234567", and put in place
  // of every "[PHONE]". The route holds both places filled in, so a placeholder left behind would
  // miss it.
  EXPECT_EQ(G.SanalSantralCagri(S.Url("/cagri?no=[PHONE]&tekrar=[PHONE]"), "+90 (532) 123 45 67", &Hint), "c-77");
  EXPECT_EQ(S.Last().Method, "GET");
  ASSERT_EQ(Messages.Messages.size(), 1);
  EXPECT_EQ(Messages.Messages[0], QStringLiteral("Telefon çağrısı isteği gönderildi.\r\nÇağrı başlatılmadı ise "
                                                 "ayarlarını kontrol ediniz ya da tekrar deneyiniz."));
  EXPECT_EQ(Messages.Kinds[0], 2);
  // The widget given to the call must be the one the notice is shown at.
  EXPECT_EQ(Messages.Controls[0], &Hint);
  // No id, or "<unknown>": the notice all the same, and no id.
  for (const QByteArray &Reply : {QByteArray(R"({"status":"ok"})"), QByteArray(R"({"uniqueId":"<unknown>"})")}) {
    S.Route("/cagri?no=905321234567&tekrar=905321234567", 200, Reply);
    EXPECT_EQ(G.SanalSantralCagri(S.Url("/cagri?no=[PHONE]&tekrar=[PHONE]"), "905321234567", &Hint), "");
    EXPECT_EQ(Messages.Kinds.last(), 2);
  }
}

TEST_F(PbxTest, TheKobikomFormSendsTheKeyAsAHeaderAndTheRestAsAForm) {
  // The provider's host name stands in the path here. That is enough to select this form of call,
  // while the request itself still goes to the test's server.
  S.Route("/api.kobikom.com.tr/call", 200, R"({"uniqueId":"k-1"})");
  EXPECT_EQ(G.SanalSantralCagri(S.Url("/api.kobikom.com.tr/call") +
                                    R"({"ApiKey":"ANAHTAR","phone":"[PHONE]","caller":"2120001122"})",
                                "0532 123 45 67", &Hint),
            "k-1");
  const auto R = S.Last();
  EXPECT_EQ(R.Method, "POST");
  // The key is taken out of the JSON that follows the link and sent as the "api" header. The other
  // pairs form the body in their written order, and the number keeps its leading zero.
  EXPECT_EQ(R.Headers.value("api"), "ANAHTAR");
  EXPECT_EQ(R.Headers.value("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(R.Body, "phone=05321234567&caller=2120001122");
  EXPECT_TRUE(Messages.Messages.last().startsWith(QStringLiteral("Kobikom telefon çağrısı isteği gönderildi.")));
}

TEST_F(PbxTest, AFailedRequestShowsTheBoxAndReturnsNothing) {
  // A failed connection must not raise here: the caller gets an empty id, and the user is told by
  // the box.
  EXPECT_EQ(G.SanalSantralCagri(QStringLiteral("http://127.0.0.1:%1/c?n=[PHONE]").arg(ClosedPort()), "1", &Hint), "");
  ASSERT_EQ(Messages.Messages.size(), 1);
  EXPECT_TRUE(Messages.Messages[0].startsWith(
      QStringLiteral("Sanal santral bağlantısı yapılamadı. API linkinin doğruluğunu kontrol ediniz.\r\n")));
  // The fixed text checked above is 79 characters long with its line break, so this demands that
  // details of the failure follow it.
  EXPECT_GT(Messages.Messages[0].size(), 85);
  EXPECT_EQ(Messages.Kinds[0], 1);
  // The server is reachable this time but has no such route. An error reply ends like a failed
  // connection, with kind 1 and an empty id.
  EXPECT_EQ(G.SanalSantralCagri(S.Url("/api.kobikom.com.tr/yok{\"ApiKey\":\"K\"}"), "1", &Hint), "");
  EXPECT_TRUE(Messages.Messages[1].startsWith(QStringLiteral("Kobikom Sanal santral bağlantısı yapılamadı.")));
  EXPECT_EQ(Messages.Kinds[1], 1);
}

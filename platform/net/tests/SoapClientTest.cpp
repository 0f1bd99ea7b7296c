// The SOAP helpers: envelopes written with their namespaces read back as they were built,
// the reply reader's faults in their variants, the other HTTP errors and the replies that
// are no envelope, and a redirect that a call does not follow.
#include "platform/net/SoapClient.h"

#include "platform/vcl/Application.h"
#include "testing/ChildTest.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <QStringEncoder>
#include <QThread>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

using Net::TSoapNode;

// Three distinct namespaces let a tree leave one and return to it. The last equals the "urn:c" of
// the answers written out by hand below, so trees built here and those texts speak of the same
// elements.
const QString CA = QStringLiteral("urn:a");
const QString CB = QStringLiteral("urn:b");
const QString CC = QStringLiteral("urn:c");

// The tree as text: {namespace}name[attributes]="text"(children), for comparisons.
QString Dok(const TSoapNode &N) {
  // The two-argument arg fills both places in one pass, so a percent sign in a namespace or name
  // is not taken for a place marker.
  QString S = QStringLiteral("{%1}%2").arg(N.Namespace, N.Name);
  // Attributes appear in list order, so two trees give the same text only when their attributes
  // also stand in the same order.
  for (const auto &A : N.Attributes)
    S += QStringLiteral("[{%1}%2=%3]").arg(A.Namespace, A.Name, A.Value);
  // Text shows for a leaf only. An element with children leaves its own text out, so blanks or
  // text found between children do not make two trees differ here.
  if (N.Children.isEmpty())
    return S + QStringLiteral("=\"%1\"").arg(N.Text);
  // Children follow in order, each with a blank after it: a Kok of urn:a holding Yalin with text 1
  // and no namespace gives {urn:a}Kok({}Yalin="1" ).
  S += QLatin1Char('(');
  for (const TSoapNode &C : N.Children)
    S += Dok(C) + QLatin1Char(' ');
  return S + QLatin1Char(')');
}

// Each case goes through writer and reader together: the tree is built, written by SoapEnvelope,
// read by SoapReadReply with status 200, and the two trees are compared as Dok text. The prefixes
// the writer picks do not matter, only the namespaces they stand for.
TEST(SoapClient, AnEnvelopeReadsBackAsTheTreeItWasWrittenFrom) {
  struct TDurum {
    const char *Ad;
    // A function rather than a finished tree, because the cases need several statements and
    // references to inner elements to build one.
    std::function<TSoapNode()> Agac;
  };
  const TDurum Cases[] = {
      {"operation with members in another namespace",
       [] {
         TSoapNode Op(CA, QStringLiteral("Islem"));
         Op.Add(CA, QStringLiteral("Sayi"), QStringLiteral("12"));
         // The reference lasts until Op gets another child, so both members are added through it
         // before anything else is added to Op.
         TSoapNode &M = Op.Add(CA, QStringLiteral("musteri"));
         M.Add(CB, QStringLiteral("ADI"), QStringLiteral("Ayşe"));
         // An element with no text has to come back as an empty leaf, neither dropped nor marked
         // as null.
         M.Add(CB, QStringLiteral("BOS"));
         return Op;
       }},
      {"texts that need escaping keep their blanks",
       [] {
         TSoapNode Op(CA, QStringLiteral("Metin"));
         // The two leading blanks and the closing tab must survive as well as the escaped
         // characters: the reader may not trim an ordinary element's text, though it does trim a
         // fault string further down.
         Op.Add(CA, QStringLiteral("T"), QStringLiteral("  a & b < c > \"d\" 'e' İĞÜŞÖÇ\t"));
         return Op;
       }},
      {"a namespace inside another and back, and a third one",
       [] {
         TSoapNode Op(CA, QStringLiteral("D1"));
         // D3 returns to urn:a inside an element of urn:b, and D5 to urn:b inside that. D6 is
         // added to Op last, since a new child of Op would end the validity of the references into
         // D2 and D3.
         TSoapNode &B = Op.Add(CB, QStringLiteral("D2"));
         TSoapNode &A = B.Add(CA, QStringLiteral("D3"));
         A.Add(CC, QStringLiteral("D4"), QStringLiteral("x"));
         A.Add(CB, QStringLiteral("D5"), QStringLiteral("y"));
         Op.Add(CC, QStringLiteral("D6"), QStringLiteral("z"));
         return Op;
       }},
      {"an element of no namespace under a default one",
       [] {
         TSoapNode Op(CA, QStringLiteral("Kok"));
         // A child without a prefix inherits the default namespace around it, so the writer has to
         // cancel that default here or Yalin would read back in urn:a.
         Op.Add(QString(), QStringLiteral("Yalin"), QStringLiteral("1"));
         // The sibling after it shows that the cancelled default ends with Yalin and urn:a is in
         // force again.
         Op.Add(CA, QStringLiteral("Geri"), QStringLiteral("2"));
         return Op;
       }},
      {"attributes with and without a namespace",
       [] {
         TSoapNode Op(CA, QStringLiteral("Kok"));
         TSoapNode &N = Op.Add(CB, QStringLiteral("Bos"));
         // A default namespace does not apply to attributes in XML, so this one needs a prefix
         // bound to its namespace, while the id below must stay without one to read back in no
         // namespace.
         N.Attributes.append({Net::CXmlSchemaInstanceNs, QStringLiteral("nil"), QStringLiteral("true")});
         N.Attributes.append({QString(), QStringLiteral("id"), QStringLiteral("7")});
         return Op;
       }},
  };
  for (const auto &C : Cases) {
    const TSoapNode Agac = C.Agac();
    const QByteArray Zarf = Net::SoapEnvelope(Agac);
    EXPECT_TRUE(Zarf.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << C.Ad;
    TSoapNode Okunan;
    // An assertion that ends the test, since after a throw Okunan would still be the empty tree
    // and the comparison would say nothing useful. The envelope is printed so that a failure shows
    // what was written.
    ASSERT_NO_THROW(Okunan = Net::SoapReadReply(Zarf, 200)) << C.Ad << "\n" << Zarf.constData();
    EXPECT_EQ(Dok(Okunan), Dok(Agac)) << C.Ad << "\n" << Zarf.constData();
  }
  // A null member reads as one.
  TSoapNode Op(CA, QStringLiteral("Kok"));
  Op.Add(CB, QStringLiteral("Bos")).Attributes.append({Net::CXmlSchemaInstanceNs, QStringLiteral("nil"), "true"});
  const TSoapNode Okunan = Net::SoapReadReply(Net::SoapEnvelope(Op), 200);
  // Ends the test when the child is missing, because the next check follows the pointer.
  ASSERT_NE(Okunan.Child(QStringLiteral("Bos")), nullptr);
  EXPECT_TRUE(Okunan.Child(QStringLiteral("Bos"))->IsNil());
}

// No XML declaration here: one may stand only at the very start of a text, and some cases below
// put their own declaration, with an encoding or a document type, in front of this.
const QByteArray CZarfBasi = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const QByteArray CZarfSonu = "</s:Body></s:Envelope>";

// One table for what SoapReadReply returns or raises; the branch a case lands in is checked
// against its expected kind. The status alone does not decide: a fault raises ESOAPFault with 200,
// 404 and 500 alike, while an envelope with 500 and no fault is an HTTP error.
TEST(SoapClient, TheReplyReaderTellsFaultsHttpErrorsAndUnreadableRepliesApart) {
  // The expected outcomes in order: a tree is returned, ESOAPFault, ESOAPHTTPException,
  // ESOAPDomConvertError.
  enum TTur { Tamam, Hata, Http, Bozuk };
  // Encodes the three Turkish letters to one byte each in ISO-8859-9. Those bytes are no valid
  // UTF-8, so the case passes only if the reader follows the encoding the text declares.
  QStringEncoder Turkce("ISO-8859-9");
  const QByteArray Latin5 = "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>" + CZarfBasi +
                            "<c:Cevap xmlns:c=\"urn:c\">" + QByteArray(Turkce(QStringLiteral("Şİğ"))) + "</c:Cevap>" +
                            CZarfSonu;
  const struct {
    const char *Ad;
    QByteArray Metin;
    // Goes in as the HTTP status and is expected back in StatusCode of a fault or an HTTP error.
    long Durum;
    TTur Tur;
    const char *Kod;  // fault code, or the first element's name
    const char *Yazi; // fault string, or the first element's text
    const char *Aktor;
    // The text found anywhere under the detail element: the Kod nested two levels down gives "K1".
    // This and the actor are compared for faults only, and are empty when the fault lacks them.
    const char *Detay;
  } Cases[] = {
      {"WCF fault",
       CZarfBasi +
           "<s:Fault><faultcode xmlns:a=\"urn:wcf\">a:InternalServiceFault</faultcode>"
           "<faultstring xml:lang=\"tr-TR\">Sunucu hatası</faultstring></s:Fault>" +
           CZarfSonu,
       500, Hata, "a:InternalServiceFault", "Sunucu hatası", "", ""},
      {"fault with HTTP 200",
       CZarfBasi +
           "<s:Fault><faultcode>s:Client</faultcode><faultstring>Eksik</faultstring>"
           "</s:Fault>" +
           CZarfSonu,
       200, Hata, "s:Client", "Eksik", "", ""},
      {"fault with another status",
       CZarfBasi +
           "<s:Fault><faultcode>s:Server</faultcode><faultstring>Yok"
           "</faultstring></s:Fault>" +
           CZarfSonu,
       404, Hata, "s:Server", "Yok", "", ""},
      {"fault with qualified parts, actor and detail",
       CZarfBasi +
           "<s:Fault><s:faultcode>s:Server</s:faultcode><s:faultstring> Kayıt kilitli </s:faultstring>"
           "<s:faultactor>urn:servis</s:faultactor><detail><d:Hata xmlns:d=\"urn:d\"><d:Kod>K1</d:Kod>"
           "</d:Hata></detail></s:Fault>" +
           CZarfSonu,
       500, Hata, "s:Server", "Kayıt kilitli", "urn:servis", "K1"},
      {"fault with the parts of SOAP 1.2",
       CZarfBasi +
           "<s:Fault><Code><Value>s:Receiver</Value></Code><Reason><Text "
           "xml:lang=\"en\">Busy</Text></Reason></s:Fault>" +
           CZarfSonu,
       500, Hata, "s:Receiver", "Busy", "", ""},
      {"HTTP 500 page", "<html><body>Server Error</body></html>", 500, Http, "", "", "", ""},
      {"HTTP 503 without a body", "", 503, Http, "", "", "", ""},
      {"HTTP 500 envelope without a fault", CZarfBasi + "<c:Cevap xmlns:c=\"urn:c\"/>" + CZarfSonu, 500, Http, "", "",
       "", ""},
      {"no XML", "Service Unavailable", 200, Bozuk, "", "", "", ""},
      {"empty", "", 200, Bozuk, "", "", "", ""},
      {"cut short", CZarfBasi + "<c:Cevap xmlns:c=\"urn:c\"><c:A>1</c:", 200, Bozuk, "", "", "", ""},
      {"two roots", CZarfBasi + CZarfSonu + "<x/>", 200, Bozuk, "", "", "", ""},
      {"SOAP 1.2 envelope",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><c:Cevap "
       "xmlns:c=\"urn:c\"/></e:Body></e:Envelope>",
       200, Bozuk, "", "", "", ""},
      {"envelope without a Body",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/>"
       "</s:Envelope>",
       200, Bozuk, "", "", "", ""},
      {"empty Body", CZarfBasi + CZarfSonu, 200, Bozuk, "", "", "", ""},
      {"document type declaration",
       "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY e \"x\">]>" + CZarfBasi +
           "<c:Cevap xmlns:c=\"urn:c\">"
           "&e;</c:Cevap>" +
           CZarfSonu,
       200, Bozuk, "", "", "", ""},
      {"header before the Body",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header><h:X "
       "xmlns:h=\"urn:h\">1</h:X></s:Header><s:Body><c:Cevap xmlns:c=\"urn:c\">ok</c:Cevap>"
       "</s:Body></s:Envelope>",
       200, Tamam, "Cevap", "ok", "", ""},
      {"text in the encoding it declares", Latin5, 202, Tamam, "Cevap", "Şİğ", "", ""},
  };
  for (const auto &C : Cases) {
    // The three exception classes are siblings under ESOAPException, so the order of the handlers
    // does not matter. Another exception, such as ESOAPTransportException, is not caught and fails
    // the test.
    try {
      const TSoapNode N = Net::SoapReadReply(C.Metin, C.Durum);
      // Reaching this line means no exception came, which is a failure for a case that expected
      // one.
      EXPECT_EQ(C.Tur, Tamam) << C.Ad;
      EXPECT_EQ(N.Name, QString::fromUtf8(C.Kod)) << C.Ad;
      EXPECT_EQ(N.Text, QString::fromUtf8(C.Yazi)) << C.Ad;
    } catch (const ESOAPFault &E) {
      EXPECT_EQ(C.Tur, Hata) << C.Ad << ": " << E.what();
      // The code keeps its prefix as written, so "a:InternalServiceFault" is compared whole and
      // not resolved to its namespace.
      EXPECT_EQ(E.FaultCode, QString::fromUtf8(C.Kod)) << C.Ad;
      // The case with " Kayıt kilitli " expects the text without its outer blanks.
      EXPECT_EQ(E.FaultString, QString::fromUtf8(C.Yazi)) << C.Ad;
      EXPECT_EQ(E.Message, QString::fromUtf8(C.Yazi)) << C.Ad;
      EXPECT_EQ(E.FaultActor, QString::fromUtf8(C.Aktor)) << C.Ad;
      EXPECT_EQ(E.FaultDetail, QString::fromUtf8(C.Detay)) << C.Ad;
      EXPECT_EQ(E.StatusCode, C.Durum) << C.Ad;
    } catch (const ESOAPHTTPException &E) {
      EXPECT_EQ(C.Tur, Http) << C.Ad << ": " << E.what();
      EXPECT_EQ(E.StatusCode, C.Durum) << C.Ad;
    } catch (const ESOAPDomConvertError &E) {
      EXPECT_EQ(C.Tur, Bozuk) << C.Ad << ": " << E.what();
      // The wording is left open; it only has to be there.
      EXPECT_FALSE(E.Message.isEmpty()) << C.Ad;
    }
  }
}

TEST(SoapClient, ACallDoesNotFollowARedirect) {
  Testing::TLoopbackHttpServer Sunucu;
  // The target holds a good envelope, so a call that did follow the redirect would return normally
  // and reach the failure line below.
  Sunucu.Route("/hedef", 200, CZarfBasi + "<c:Cevap xmlns:c=\"urn:c\"/>" + CZarfSonu, "text/xml");
  Sunucu.Route("/servis", 302, "", "text/plain", {"Location: " + Sunucu.Url(QStringLiteral("/hedef")).toUtf8()});
  try {
    Net::SoapCall(Sunucu.Url(QStringLiteral("/servis")), QStringLiteral("urn:islem"), TSoapNode(CA, "Islem"), 10000);
    ADD_FAILURE() << "the redirect was followed";
  } catch (const ESOAPHTTPException &E) {
    // 302 is outside 2xx and the empty body holds no fault, which makes it an HTTP error carrying
    // the status itself.
    EXPECT_EQ(E.StatusCode, 302);
  }
  // One request in all proves the target was not asked. It also guards the index 0 used next.
  ASSERT_EQ(Sunucu.Received().size(), 1);
  EXPECT_EQ(Sunucu.Received()[0].Path, "/servis");
  EXPECT_EQ(Sunucu.Received()[0].Method, "POST");
}

const QByteArray CZarf12Basi = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                               "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>";
const QByteArray CZarf12Sonu = "</s:Body></s:Envelope>";

// Gives a marker instead of an empty text when the file cannot be opened, so a missing log shows
// up as such in a failure message. The marker holds no password either, so a check that something
// is absent needs one beside it that something is present.
QByteArray DosyaOku(const QString &AAd) {
  QFile F(AAd);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<yok>");
}

TEST(SoapTransport, Soap12GoesWithItsContentTypeAndActionAndItsReplyAndFaultAreRead) {
  Testing::TLoopbackHttpServer Sunucu;
  Sunucu.Route("/servis", 200, CZarf12Basi + "<c:IslemResponse xmlns:c=\"urn:c\"><c:Sonuc>tamam</c:Sonuc></c:IslemResponse>" + CZarf12Sonu,
               "application/soap+xml; charset=utf-8");
  Net::THTTPRIO Rio;
  Rio.URL = Sunucu.Url(QStringLiteral("/servis"));
  // Selects the envelope's namespace, the content type and the place of the action for sending,
  // and the one envelope version accepted in the answer.
  Rio.SoapVersion = Net::soap12;
  TSoapNode Op(CC, QStringLiteral("Islem"));
  Op.Add(CC, QStringLiteral("Ad"), QStringLiteral("Şule"));
  const TSoapNode Cevap = Rio.Call(QStringLiteral("urn:c/Islem"), Op);
  EXPECT_EQ(Cevap.Name, QStringLiteral("IslemResponse"));
  ASSERT_TRUE(Cevap.Child(QStringLiteral("Sonuc")));
  EXPECT_EQ(Cevap.Child(QStringLiteral("Sonuc"))->Text, QStringLiteral("tamam"));
  const auto Istek = Sunucu.Last();
  // SOAP 1.2 carries the action as a parameter of the content type, so the SOAPAction header of
  // 1.1 must be missing.
  EXPECT_EQ(Istek.Headers.value("content-type"), "application/soap+xml; charset=utf-8; action=\"urn:c/Islem\"");
  EXPECT_FALSE(Istek.Headers.contains("soapaction"));
  // The body is a SOAP 1.2 envelope around the operation.
  const TSoapNode Geri = Net::SoapReadReply(Istek.Body, 200, Net::soap12);
  // Reading the sent body as if it were an answer takes off the envelope and leaves the operation,
  // which must equal the tree given to Call.
  EXPECT_EQ(Dok(Geri), Dok(Op));
  EXPECT_TRUE(Istek.Body.contains("http://www.w3.org/2003/05/soap-envelope"));
  EXPECT_FALSE(Istek.Body.contains(Net::CSoapEnvelopeNs.toUtf8()));

  // A SOAP 1.2 fault with its code and reason.
  Sunucu.Route("/servis", 500,
               CZarf12Basi + "<s:Fault><s:Code><s:Value>s:Sender</s:Value></s:Code><s:Reason><s:Text xml:lang=\"tr\">"
                             "Geçersiz bilet</s:Text></s:Reason></s:Fault>" + CZarf12Sonu,
               "application/soap+xml");
  try {
    Rio.Call(QStringLiteral("urn:c/Islem"), Op);
    ADD_FAILURE() << "no fault raised";
  } catch (const ESOAPFault &E) {
    // The code comes from Value inside Code and the text from Text inside Reason, the 1.2 places
    // for what 1.1 keeps in faultcode and faultstring.
    EXPECT_EQ(E.FaultCode, QStringLiteral("s:Sender"));
    EXPECT_EQ(E.FaultString, QStringLiteral("Geçersiz bilet"));
    EXPECT_EQ(E.StatusCode, 500);
  }
}

TEST(SoapTransport, TheHookRewritesTheTextAndTheLogFilesKeepTheLastExchangeMasked) {
  Testing::TLoopbackHttpServer Sunucu;
  Sunucu.Route("/servis", 200,
               CZarfBasi + "<c:GirisResponse xmlns:c=\"urn:c\"><c:Bilet>gizli-bilet</c:Bilet></c:GirisResponse>" + CZarfSonu,
               "text/xml");
  Net::THTTPRIO Rio;
  Rio.URL = Sunucu.Url(QStringLiteral("/servis"));
  Rio.RequestLogFile = Testing::Home() + QStringLiteral("istek.xml");
  Rio.ResponseLogFile = Testing::Home() + QStringLiteral("cevap.xml");
  // Masks are local names without a prefix: "Bilet" also covers the answer's c:Bilet, whose prefix
  // stays in the log.
  Rio.RequestMasks = {QStringLiteral("Sifre")};
  Rio.ResponseMasks = {QStringLiteral("Bilet")};
  QString GorulenEylem;
  Rio.OnBeforeExecute = [&](const QString &AEylem, QByteArray &AMetin) {
    GorulenEylem = AEylem;
    // The tag has no prefix because the child shares the operation's namespace, declared there as
    // the default. Were it written with a prefix, this replacement would find nothing and the
    // checks for ek="1" would fail.
    AMetin.replace("<Kullanici>", "<Kullanici ek=\"1\">");
  };
  QByteArray Gelen;
  Rio.OnAfterExecute = [&](const QString &, const QByteArray &AMetin) { Gelen = AMetin; };
  TSoapNode Op(CC, QStringLiteral("Giris"));
  Op.Add(CC, QStringLiteral("Kullanici"), QStringLiteral("ali"));
  // The characters after "p@ss" need escaping, so the masking has to remove the content in its
  // escaped form, p@ss&lt;&amp;&gt;, as it stands in the envelope.
  Op.Add(CC, QStringLiteral("Sifre"), QStringLiteral("p@ss<&>"));
  Rio.Call(QStringLiteral("urn:c/Giris"), Op);
  EXPECT_EQ(GorulenEylem, QStringLiteral("urn:c/Giris"));
  const QByteArray Giden = Sunucu.Last().Body;
  EXPECT_TRUE(Giden.contains("<Kullanici ek=\"1\">ali</Kullanici>")) << Giden.constData();
  EXPECT_TRUE(Giden.contains("p@ss&lt;&amp;&gt;"));
  // LastRequest is taken after the hook and before any masking, so it equals what the server
  // received, password included.
  EXPECT_EQ(Rio.LastRequest(), Giden);
  EXPECT_TRUE(Gelen.contains("gizli-bilet"));

  const QByteArray Istek = DosyaOku(Rio.RequestLogFile);
  EXPECT_TRUE(Istek.contains("<Sifre>*****</Sifre>")) << Istek.constData();
  EXPECT_FALSE(Istek.contains("p@ss"));
  EXPECT_TRUE(Istek.contains("<Kullanici ek=\"1\">ali</Kullanici>"));
  const QByteArray Cevap = DosyaOku(Rio.ResponseLogFile);
  EXPECT_TRUE(Cevap.contains("<c:Bilet>*****</c:Bilet>")) << Cevap.constData();
  EXPECT_FALSE(Cevap.contains("gizli-bilet"));
  // Exact equality, so a right for group or others fails. Qt reports the owner's rights a second
  // time as those of the current user, hence the four flags.
  for (const QString &F : {Rio.RequestLogFile, Rio.ResponseLogFile})
    EXPECT_EQ(QFile::permissions(F), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser)
        << F.toStdString();

  // The next exchange replaces both files; an answer that never came leaves the request.
  Sunucu.Route("/servis", 200, "", "text/xml");
  // The handler answers true for every request, so the route above no longer counts, and Drop
  // closes the connection without an answer.
  Sunucu.SetHandler([](const Testing::TLoopbackHttpServer::TRequest &, Testing::TLoopbackHttpServer::TRoute &R) {
    R.Drop = true;
    return true;
  });
  TSoapNode Op2(CC, QStringLiteral("Cikis"));
  EXPECT_THROW(Rio.Call(QStringLiteral("urn:c/Cikis"), Op2), ESOAPTransportException);
  // The call failed, yet the new operation is in the file: the request is logged whether or not an
  // answer comes. The hook is still set but finds no Kullanici to rewrite.
  EXPECT_TRUE(DosyaOku(Rio.RequestLogFile).contains("Cikis"));
}

TEST(SoapTransport, ACallOnTheMainThreadRunsOnAnotherAndWaits) {
  Testing::TLoopbackHttpServer Sunucu;
  Qt::HANDLE Calisan = nullptr;
  Sunucu.Route("/servis", 200, CZarfBasi + "<c:R xmlns:c=\"urn:c\"/>" + CZarfSonu, "text/xml");
  Net::THTTPRIO Rio;
  Rio.URL = Sunucu.Url(QStringLiteral("/servis"));
  // Notes the thread the hook runs on, for comparison with the test's own at the end.
  Rio.OnBeforeExecute = [&](const QString &, QByteArray &) { Calisan = QThread::currentThreadId(); };
  bool Gecti = false;
  // A timer of the main thread fires while the call waits: the loop runs.
  Sunucu.SetHandler([](const Testing::TLoopbackHttpServer::TRequest &, Testing::TLoopbackHttpServer::TRoute &R) {
    R.Status = 200;
    R.Body = CZarfBasi + "<c:R xmlns:c=\"urn:c\"/>" + CZarfSonu;
    R.ContentType = "text/xml";
    // The delay keeps the caller waiting long enough for the timer to fire before the answer is
    // there.
    R.DelayMs = 300;
    return true;
  });
  // A timer of 0 ms still needs a running event loop. None runs between here and the check except
  // the one inside Call, so Gecti stays false if Call merely blocks.
  QTimer::singleShot(0, [&] { Gecti = true; });
  Rio.Call(QStringLiteral("urn:c/R"), TSoapNode(CC, QStringLiteral("R")));
  EXPECT_TRUE(Gecti);
  EXPECT_EQ(Calisan, QThread::currentThreadId()); // the hook runs on the caller's thread
}

TEST(SoapTransport, TheAddressOfANamedServiceAndPortIsReadFromTheWSDL) {
  // Two services have a port named P, so a lookup by port name alone would give a wrong address.
  // One of them offers an http:address only.
  const QByteArray Wsdl =
      "<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
      "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\">"
      "<wsdl:service name=\"Http\"><wsdl:port name=\"P\"><http:address xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\" "
      "location=\"http://duz/\"/></wsdl:port></wsdl:service>"
      "<wsdl:service name=\"Diger\"><wsdl:port name=\"P\"><soap:address location=\"https://yanlis/\"/></wsdl:port>"
      "</wsdl:service>"
      "<wsdl:service name=\"IntegrationService\">"
      "<wsdl:port name=\"IntegrationServiceSoap\"><soap:address location=\"https://h/a.asmx\"/></wsdl:port>"
      "<wsdl:port name=\"IntegrationServiceSoap12\"><soap12:address location=\"https://h/b.asmx\"/></wsdl:port>"
      "</wsdl:service></wsdl:definitions>";
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "IntegrationService", "IntegrationServiceSoap"), "https://h/a.asmx");
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "IntegrationService", "IntegrationServiceSoap12"), "https://h/b.asmx");
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "IntegrationService", "Yok"), "");
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "Diger", "P"), "https://yanlis/");
  // The port exists, but its address belongs to the plain HTTP binding and is not taken.
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "Http", "P"), "");
  // Differs from the real service name in case only.
  EXPECT_EQ(Net::SoapAddressFromWSDL(Wsdl, "integrationservice", "IntegrationServiceSoap"), "");
  EXPECT_EQ(Net::SoapAddressFromWSDL("<a><b/>", "IntegrationService", "IntegrationServiceSoap"), "");
  QByteArray Dtd = Wsdl;
  // The entity is declared but not used: the document type declaration is enough to have the whole
  // text refused, though the service and port are still in it.
  Dtd.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"x\">]>");
  EXPECT_EQ(Net::SoapAddressFromWSDL(Dtd, "IntegrationService", "IntegrationServiceSoap"), "");
}

// The child of the test below: a SOAP call on the window's thread to a peer that takes the
// connection and never answers, inside the program's loop with the end signals armed.
TEST(SoapTransport, DISABLED_SessizKarsiyaCagri) {
  QTcpServer Sessiz; // the connections wait in its queue: taken by the system, never read
  ASSERT_TRUE(Sessiz.listen(QHostAddress::LocalHost));
  Net::THTTPRIO Rio;
  Rio.URL = QStringLiteral("http://127.0.0.1:%1/servis").arg(Sessiz.serverPort());
  // Two minutes for each time-out, far above what the parent test allows, so an end by time-out
  // cannot pass for an end by the signal.
  Rio.ConnectTimeout = 120000;
  Rio.SendTimeout = 120000;
  Rio.ReceiveTimeout = 120000;
  Application->EndOnSignals();
  // Queued so that the call starts once Run has its loop going; the call's own waiting loop is
  // then nested in the program's, as it is when a window makes a call.
  QTimer::singleShot(0, [&] {
    // Printed and flushed before the call blocks, since output to a pipe is otherwise held back in
    // the buffer.
    std::printf("HAZIR\n");
    std::fflush(stdout);
    Rio.Call(QStringLiteral("urn:c/R"), TSoapNode(CC, QStringLiteral("R")));
  });
  // Returns only after the nested call has let go, so the line printed next shows both that the
  // loop ended and with which code.
  const int Sonuc = Application->Run();
  std::printf("BITTI %d\n", Sonuc);
  std::fflush(stdout);
  EXPECT_EQ(Sonuc, 0);
}

// SIGTERM while a SOAP call waits for a silent peer (the gendarmerie service, an
// integrator): the transfer gives up and the program's loop ends at once with 0, not after
// the call's time-out.
TEST(SoapTransport, SigtermWhileACallWaitsForASilentPeerEndsTheProgramsLoopAtOnce) {
  // The limit only tells a call that waits for its time-out (two minutes) from a slow end.
  Testing::TChildTest(QStringLiteral("SoapTransport.DISABLED_SessizKarsiyaCagri")).ExpectSigtermEndsItWithZero(60000, 20000);
}

} // namespace

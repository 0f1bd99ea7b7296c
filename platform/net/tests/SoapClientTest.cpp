// The SOAP helpers: envelopes written with their namespaces read back as they were built,
// the reply reader's faults in their variants, the other HTTP errors and the replies that
// are no envelope, and a redirect that a call does not follow.
#include "platform/net/SoapClient.h"

#include "testing/LoopbackHttpServer.h"

#include <QStringEncoder>

#include <functional>
#include <gtest/gtest.h>

namespace {

using Net::TSoapNode;

const QString CA = QStringLiteral("urn:a");
const QString CB = QStringLiteral("urn:b");
const QString CC = QStringLiteral("urn:c");

// The tree as text: {namespace}name[attributes]="text"(children), for comparisons.
QString Dok(const TSoapNode &N) {
  QString S = QStringLiteral("{%1}%2").arg(N.Namespace, N.Name);
  for (const auto &A : N.Attributes)
    S += QStringLiteral("[{%1}%2=%3]").arg(A.Namespace, A.Name, A.Value);
  if (N.Children.isEmpty())
    return S + QStringLiteral("=\"%1\"").arg(N.Text);
  S += QLatin1Char('(');
  for (const TSoapNode &C : N.Children)
    S += Dok(C) + QLatin1Char(' ');
  return S + QLatin1Char(')');
}

TEST(SoapClient, AnEnvelopeReadsBackAsTheTreeItWasWrittenFrom) {
  struct TDurum {
    const char *Ad;
    std::function<TSoapNode()> Agac;
  };
  const TDurum Cases[] = {
      {"operation with members in another namespace",
       [] {
         TSoapNode Op(CA, QStringLiteral("Islem"));
         Op.Add(CA, QStringLiteral("Sayi"), QStringLiteral("12"));
         TSoapNode &M = Op.Add(CA, QStringLiteral("musteri"));
         M.Add(CB, QStringLiteral("ADI"), QStringLiteral("Ayşe"));
         M.Add(CB, QStringLiteral("BOS"));
         return Op;
       }},
      {"texts that need escaping keep their blanks",
       [] {
         TSoapNode Op(CA, QStringLiteral("Metin"));
         Op.Add(CA, QStringLiteral("T"), QStringLiteral("  a & b < c > \"d\" 'e' İĞÜŞÖÇ\t"));
         return Op;
       }},
      {"a namespace inside another and back, and a third one",
       [] {
         TSoapNode Op(CA, QStringLiteral("D1"));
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
         Op.Add(QString(), QStringLiteral("Yalin"), QStringLiteral("1"));
         Op.Add(CA, QStringLiteral("Geri"), QStringLiteral("2"));
         return Op;
       }},
      {"attributes with and without a namespace",
       [] {
         TSoapNode Op(CA, QStringLiteral("Kok"));
         TSoapNode &N = Op.Add(CB, QStringLiteral("Bos"));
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
    ASSERT_NO_THROW(Okunan = Net::SoapReadReply(Zarf, 200)) << C.Ad << "\n" << Zarf.constData();
    EXPECT_EQ(Dok(Okunan), Dok(Agac)) << C.Ad << "\n" << Zarf.constData();
  }
  // A null member reads as one.
  TSoapNode Op(CA, QStringLiteral("Kok"));
  Op.Add(CB, QStringLiteral("Bos")).Attributes.append({Net::CXmlSchemaInstanceNs, QStringLiteral("nil"), "true"});
  const TSoapNode Okunan = Net::SoapReadReply(Net::SoapEnvelope(Op), 200);
  ASSERT_NE(Okunan.Child(QStringLiteral("Bos")), nullptr);
  EXPECT_TRUE(Okunan.Child(QStringLiteral("Bos"))->IsNil());
}

const QByteArray CZarfBasi = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const QByteArray CZarfSonu = "</s:Body></s:Envelope>";

TEST(SoapClient, TheReplyReaderTellsFaultsHttpErrorsAndUnreadableRepliesApart) {
  enum TTur { Tamam, Hata, Http, Bozuk };
  QStringEncoder Turkce("ISO-8859-9");
  const QByteArray Latin5 = "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>" + CZarfBasi +
                            "<c:Cevap xmlns:c=\"urn:c\">" + QByteArray(Turkce(QStringLiteral("Şİğ"))) + "</c:Cevap>" +
                            CZarfSonu;
  const struct {
    const char *Ad;
    QByteArray Metin;
    long Durum;
    TTur Tur;
    const char *Kod;  // fault code, or the first element's name
    const char *Yazi; // fault string, or the first element's text
    const char *Aktor;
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
    try {
      const TSoapNode N = Net::SoapReadReply(C.Metin, C.Durum);
      EXPECT_EQ(C.Tur, Tamam) << C.Ad;
      EXPECT_EQ(N.Name, QString::fromUtf8(C.Kod)) << C.Ad;
      EXPECT_EQ(N.Text, QString::fromUtf8(C.Yazi)) << C.Ad;
    } catch (const ESOAPFault &E) {
      EXPECT_EQ(C.Tur, Hata) << C.Ad << ": " << E.what();
      EXPECT_EQ(E.FaultCode, QString::fromUtf8(C.Kod)) << C.Ad;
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
      EXPECT_FALSE(E.Message.isEmpty()) << C.Ad;
    }
  }
}

TEST(SoapClient, ACallDoesNotFollowARedirect) {
  Testing::TLoopbackHttpServer Sunucu;
  Sunucu.Route("/hedef", 200, CZarfBasi + "<c:Cevap xmlns:c=\"urn:c\"/>" + CZarfSonu, "text/xml");
  Sunucu.Route("/servis", 302, "", "text/plain", {"Location: " + Sunucu.Url(QStringLiteral("/hedef")).toUtf8()});
  try {
    Net::SoapCall(Sunucu.Url(QStringLiteral("/servis")), QStringLiteral("urn:islem"), TSoapNode(CA, "Islem"), 10000);
    ADD_FAILURE() << "the redirect was followed";
  } catch (const ESOAPHTTPException &E) {
    EXPECT_EQ(E.StatusCode, 302);
  }
  ASSERT_EQ(Sunucu.Received().size(), 1);
  EXPECT_EQ(Sunucu.Received()[0].Path, "/servis");
  EXPECT_EQ(Sunucu.Received()[0].Method, "POST");
}

} // namespace

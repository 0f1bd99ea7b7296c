// What a hostile peer may send and what the clerk reads of it: answers nested deeper or
// larger than the bounds end in a Turkish message (an answer, a fault with status 500, a
// body read by HttpSend) and the next good call works; a tree of any depth is freed
// without recursion; and every failed transfer is told in Turkish with libcurl's own
// words beside it (a peer that closes the connection without an answer, one that
// refuses it, one that keeps silent, one whose certificate names another host).
#include "platform/net/HttpClient.h"
#include "platform/net/PeerLimits.h"
#include "platform/net/SoapClient.h"

#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"

#include <QTcpServer>

#include <functional>
#include <gtest/gtest.h>

namespace {

using Net::TSoapNode;
using Testing::TLoopbackHttpServer;

const QByteArray CBasi = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const QByteArray CSonu = "</s:Body></s:Envelope>";

// AN elements nested in one another, as the hostile integrator sends them.
QByteArray Ic(int AN, const QByteArray &AAd = "a") {
  return QByteArray("<" + AAd + ">").repeated(AN) + QByteArray("</" + AAd + ">").repeated(AN);
}

// AElements elements of AAttributes attributes each.
QByteArray Nitelikli(int AElements, int AAttributes) {
  QByteArray E = "<e";
  for (int I = 0; I < AAttributes; ++I)
    E += " n" + QByteArray::number(I) + "=\"\"";
  return E.append("/>").repeated(AElements);
}

QByteArray Cevap(const QByteArray &AIcerik) { return CBasi + "<c:Cevap xmlns:c=\"urn:c\">" + AIcerik + "</c:Cevap>" + CSonu; }

QString Cagir(Net::THTTPRIO &ARio, QString *ATur = nullptr) {
  try {
    const TSoapNode N = ARio.Call(QStringLiteral("urn:c/Islem"), TSoapNode(QStringLiteral("urn:c"), QStringLiteral("Islem")));
    return QStringLiteral("ok:") + N.Name;
  } catch (const ESOAPException &E) {
    if (ATur)
      *ATur = E.ClassName();
    return E.Message;
  }
}

} // namespace

TEST(PeerLimits, AnswersPastTheBoundsEndInATurkishMessageAndTheNextCallWorks) {
  const QString Derin = Net::PeerTooDeepText(QStringLiteral("Sunucunun cevabı"));
  const QString Buyuk = Net::PeerTooLargeText(QStringLiteral("Sunucunun cevabı"), Net::CPeerAnswerMaxSize);
  EXPECT_EQ(Derin, QStringLiteral("Sunucunun cevabı 256 düzeyden daha derin iç içe öğeler içeriyor; okunmadı."));
  EXPECT_EQ(Buyuk, QStringLiteral("Sunucunun cevabı 16 MB sınırından büyük; okunmadı."));
  const QString Nitelik = Net::PeerTooManyAttributesText(QStringLiteral("Sunucunun cevabı"));
  // The envelope and the answer's element take three levels.
  const int Serbest = Net::CPeerXmlMaxDepth - 3;
  const struct {
    const char *Ad;
    int Durum;
    QByteArray Metin;
    QString Mesaj, Tur; // an empty message: read
  } Durumlar[] = {
      {"nested 30,000 deep (210 kB)", 200, Cevap(Ic(30000)), Derin, QStringLiteral("ESOAPDomConvertError")},
      {"a fault nested deep, status 500", 500,
       CBasi + "<s:Fault><faultcode>s:Server</faultcode><faultstring>x</faultstring><detail>" + Ic(30000) +
           "</detail></s:Fault>" + CSonu,
       Derin, QStringLiteral("ESOAPDomConvertError")},
      {"one level past the bound", 200, Cevap(Ic(Serbest + 1)), Derin, QStringLiteral("ESOAPDomConvertError")},
      {"at the bound", 200, Cevap(Ic(Serbest)), QString(), QString()},
      {"larger than 16 MB", 200, Cevap(QByteArray(int(Net::CPeerAnswerMaxSize), 'x')), Buyuk,
       QStringLiteral("ESOAPTransportException")},
      // Read in a time that grew with the square of the attributes, then taken as success.
      {"100,000 attributes on one element", 200, Cevap(Nitelikli(1, 100000)), Nitelik,
       QStringLiteral("ESOAPDomConvertError")},
      {"a fault of 100,000 attributes, status 500", 500,
       CBasi + "<s:Fault><faultcode>s:Server</faultcode><faultstring>x</faultstring><detail>" + Nitelikli(1, 100000) +
           "</detail></s:Fault>" + CSonu,
       Nitelik, QStringLiteral("ESOAPDomConvertError")},
  };
  TLoopbackHttpServer Sunucu;
  Net::THTTPRIO Rio;
  Rio.URL = Sunucu.Url(QStringLiteral("/servis"));
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Sunucu.Route("/servis", D.Durum, D.Metin, "text/xml; charset=utf-8");
    QString Tur;
    const QString Sonuc = Cagir(Rio, &Tur);
    if (D.Mesaj.isEmpty()) {
      EXPECT_EQ(Sonuc, QStringLiteral("ok:Cevap"));
    } else {
      EXPECT_EQ(Sonuc, D.Mesaj);
      EXPECT_EQ(Tur, D.Tur);
    }
    // The program goes on: the next answer is read.
    Sunucu.Route("/servis", 200, Cevap("<c:Sonuc>tamam</c:Sonuc>"), "text/xml; charset=utf-8");
    EXPECT_EQ(Cagir(Rio), QStringLiteral("ok:Cevap"));
  }
  // The bound of one transport may be raised for the one answer that needs it.
  Rio.MaxResponseSize = Net::CPeerListAnswerMaxSize;
  Sunucu.Route("/servis", 200, Cevap(QByteArray(int(Net::CPeerAnswerMaxSize), 'x')), "text/xml; charset=utf-8");
  EXPECT_EQ(Cagir(Rio), QStringLiteral("ok:Cevap"));
}

TEST(PeerLimits, HttpSendStopsABodyLargerThanItsBound) {
  TLoopbackHttpServer Sunucu;
  Sunucu.Route("/b", 200, QByteArray(1000, 'x'));
  Net::THttpRequest Q;
  Q.Url = Sunucu.Url(QStringLiteral("/b"));
  Q.MaxBodySize = 999;
  Net::THttpResult R = Net::HttpSend(Q);
  EXPECT_FALSE(R.Ok);
  EXPECT_TRUE(R.Body.isEmpty());
  EXPECT_EQ(R.Error, Net::PeerTooLargeText(QStringLiteral("Sunucunun cevabı"), 999));
  Q.MaxBodySize = 1000;
  R = Net::HttpSend(Q);
  EXPECT_TRUE(R.Ok) << R.Error.toStdString();
  EXPECT_EQ(R.Body.size(), 1000);
}

// A peer that drips its answer a byte at a time keeps under every "no data" time-out; a
// request or a SOAP call that names no whole-transfer limit (the send and receive
// time-outs 0) still ends at the default one (it was held without end), and the next
// call works.
TEST(PeerLimits, ADrippingPeerIsCutOffAtTheDefaultTransferLimit) {
  Net::SetHttpTransferLimitMs(1500);
  struct TGeriAl {
    ~TGeriAl() { Net::SetHttpTransferLimitMs(0); }
  } GeriAl;
  EXPECT_EQ(Net::HttpTransferLimitMs(), 1500);
  TLoopbackHttpServer S;
  S.SetHandler([](const TLoopbackHttpServer::TRequest &A, TLoopbackHttpServer::TRoute &R) {
    if (A.Path != "/damla")
      return false;
    R.Body = Cevap("<c:Tamam/>");
    R.ContentType = "text/xml; charset=utf-8";
    R.DripMs = 100; // the whole answer would take some 20 s
    return true;
  });
  S.Route("/hizli", 200, Cevap("<c:Tamam/>"), "text/xml; charset=utf-8");
  const QString ZamanAsimi = QStringLiteral("Sunucu zamanında cevap vermedi (zaman aşımı) (");
  Net::THttpRequest Q;
  Q.Url = S.Url(QStringLiteral("/damla"));
  Q.ReadTimeoutMs = 1000;
  const Net::THttpResult R = Net::HttpSend(Q);
  EXPECT_FALSE(R.Ok);
  EXPECT_TRUE(R.Error.startsWith(ZamanAsimi)) << R.Error.toStdString();
  Net::THTTPRIO Rio;
  Rio.URL = S.Url(QStringLiteral("/damla"));
  ASSERT_EQ(Rio.SendTimeout, 0);
  ASSERT_EQ(Rio.ReceiveTimeout, 0);
  EXPECT_TRUE(Cagir(Rio).startsWith(ZamanAsimi)) << Cagir(Rio).toStdString();
  Rio.URL = S.Url(QStringLiteral("/hizli"));
  EXPECT_EQ(Cagir(Rio), QStringLiteral("ok:Cevap"));
}

TEST(PeerLimits, TheReaderOfAPeersXmlRefusesDepthSizeAndDocumentTypes) {
  const QString W = QStringLiteral("Gelen belge");
  const struct {
    const char *Ad;
    QByteArray Metin;
    qint64 Sinir;
    QString Mesaj;
  } Durumlar[] = {
      {"256 deep", Ic(256), Net::CPeerAnswerMaxSize, QString()},
      {"257 deep", Ic(257), Net::CPeerAnswerMaxSize, Net::PeerTooDeepText(W)},
      {"200,000 deep", Ic(200000), Net::CPeerAnswerMaxSize, Net::PeerTooDeepText(W)},
      {"wide, not deep", "<a>" + QByteArray("<b/>").repeated(100000) + "</a>", Net::CPeerAnswerMaxSize, QString()},
      {"a byte too large", Ic(2), 13, QStringLiteral("Gelen belge 13 bayt sınırından büyük; okunmadı.")},
      {"just the bound", Ic(2), 14, QString()},
      {"a document type", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", Net::CPeerAnswerMaxSize, Net::PeerDocTypeText(W)},
      {"not XML: left to the reader", "<a><b></a>", Net::CPeerAnswerMaxSize, QString()},
      {"1,000 attributes", Nitelikli(1, 1000), Net::CPeerAnswerMaxSize, QString()},
      {"1,001 attributes", Nitelikli(1, 1001), Net::CPeerAnswerMaxSize,
       QStringLiteral("Gelen belge bir öğesinde 1.000 nitelikten fazlası var; okunmadı.")},
      {"100,000 attributes", Nitelikli(1, 100000), Net::CPeerAnswerMaxSize, Net::PeerTooManyAttributesText(W)},
      {"200,000 attributes in all", Nitelikli(200, 1000), Net::CPeerAnswerMaxSize, QString()},
      {"200,001 attributes in all", Nitelikli(200, 1000) + Nitelikli(1, 1), Net::CPeerAnswerMaxSize,
       QStringLiteral("Gelen belge toplam 200.000 nitelikten fazlası var; okunmadı.")},
      {"1,000,000 elements", "<a>" + QByteArray("<b/>").repeated(999999) + "</a>", Net::CPeerAnswerMaxSize, QString()},
      {"1,000,001 elements", "<a>" + QByteArray("<b/>").repeated(1000000) + "</a>", Net::CPeerAnswerMaxSize,
       QStringLiteral("Gelen belge toplam 1.000.000 öğeden fazlası var; okunmadı.")},
      // What only looks like attributes or elements is not counted: "=" and "<" in a quoted
      // value, a comment, a character data section, a processing instruction.
      {"look-alikes", "<?xml version=\"1.0\"?><a x=\"" + QByteArray("=<b ").repeated(5000) + "\" y='=>'><!--" +
                          QByteArray("<c d=e>").repeated(2000000) + "--><![CDATA[" + QByteArray("<f g=h>").repeated(100) +
                          "]]><?p " + QByteArray("i=j ").repeated(2000) + "?></a>",
       Net::CPeerAnswerMaxSize, QString()},
  };
  for (const auto &D : Durumlar)
    EXPECT_EQ(Net::PeerXmlRefusal(D.Metin, W, D.Sinir), D.Mesaj) << D.Ad;
}

TEST(PeerLimits, ATreeOfAnyDepthIsFreedWithoutRecursion) {
  // Deeper than any stack would take by recursion.
  const int Derinlik = 200000;
  auto Zincir = [](int AN) {
    TSoapNode Kok(QString(), QStringLiteral("k"));
    TSoapNode *N = &Kok;
    for (int I = 0; I < AN; ++I)
      N = &N->Add(QString(), QStringLiteral("a"), QStringLiteral("x"));
    return Kok;
  };
  {
    TSoapNode Agac = Zincir(Derinlik);
    Agac.Add(QString(), QStringLiteral("ikinci"));
  }
  // A copy shares the tree: freeing one leaves the other whole.
  TSoapNode Kopya;
  {
    const TSoapNode Asil = Zincir(Derinlik);
    Kopya = Asil;
  }
  int Sayi = 0;
  for (const TSoapNode *N = &Kopya; N->Child(QStringLiteral("a")); N = N->Child(QStringLiteral("a")))
    ++Sayi;
  EXPECT_EQ(Sayi, Derinlik);
  // A copy that changes detaches from the other and both go in their turn.
  TSoapNode Degisen = Kopya;
  Degisen.Children.first().Text = QStringLiteral("y");
  EXPECT_EQ(Kopya.Children.first().Text, QStringLiteral("x"));
  Kopya = TSoapNode();
  Degisen = TSoapNode();
  EXPECT_TRUE(Degisen.Children.isEmpty());
}

TEST(HttpErrorTexts, AFailedTransferIsToldInTurkishWithItsCause) {
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  TLoopbackHttpServer Kapatan;
  Kapatan.SetHandler([](const TLoopbackHttpServer::TRequest &, TLoopbackHttpServer::TRoute &R) {
    R.Drop = true;
    return true;
  });
  TLoopbackHttpServer Susan;
  Susan.SetHandler([](const TLoopbackHttpServer::TRequest &, TLoopbackHttpServer::TRoute &R) {
    R.DelayMs = 600000;
    return true;
  });
  TLoopbackHttpServer BaskaAd(Testing::TestCertificates().OtherHostCertPem, Testing::TestCertificates().OtherHostKeyPem);
  // A port of this test's own that nobody listens on any more.
  quint16 Kapali = 0;
  {
    QTcpServer S;
    ASSERT_TRUE(S.listen(QHostAddress::LocalHost, 0));
    Kapali = S.serverPort();
  }
  const struct {
    const char *Ad;
    QString Url;
    QString Baslangic, Sebep;
  } Durumlar[] = {
      {"closed without an answer", Kapatan.Url(QStringLiteral("/x")),
       QStringLiteral("Sunucu cevap vermeden bağlantıyı kapattı ("), QStringLiteral("Empty reply from server")},
      {"refused", QStringLiteral("http://127.0.0.1:%1/x").arg(Kapali), QStringLiteral("Sunucuya bağlanılamadı ("),
       QStringLiteral("127.0.0.1")},
      {"silent past the time-out", Susan.Url(QStringLiteral("/x")),
       QStringLiteral("Sunucu zamanında cevap vermedi (zaman aşımı) ("), QStringLiteral("timed out")},
      {"a certificate for another host", BaskaAd.Url(QStringLiteral("/x")),
       QStringLiteral("Sunucunun güvenlik sertifikası doğrulanamadı ("), QStringLiteral("127.0.0.1")},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Net::THttpRequest Q;
    Q.Url = D.Url;
    Q.TimeoutMs = 1000;
    const Net::THttpResult R = Net::HttpSend(Q);
    EXPECT_FALSE(R.Ok);
    EXPECT_TRUE(R.Error.startsWith(D.Baslangic)) << R.Error.toStdString();
    EXPECT_TRUE(R.Error.contains(D.Sebep)) << R.Error.toStdString();
    EXPECT_TRUE(R.Error.endsWith(QLatin1Char(')'))) << R.Error.toStdString();
  }
  // The SOAP transport's exception carries the same text.
  Net::THTTPRIO Rio;
  Rio.URL = Kapatan.Url(QStringLiteral("/servis"));
  QString Tur;
  EXPECT_EQ(Cagir(Rio, &Tur), QStringLiteral("Sunucu cevap vermeden bağlantıyı kapattı (Empty reply from server)"));
  EXPECT_EQ(Tur, QStringLiteral("ESOAPTransportException"));
  Net::SetAdditionalTrustedCertificates(QByteArray());
}

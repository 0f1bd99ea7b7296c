// The integrator clients against hostile loopback integrators: an answer nested 30,000
// deep, one larger than 16 MB and a fault nested deep, for the DTP, EDM and İzibiz
// services (e-invoice, e-archive, authentication); a registered-user list whose unpacked
// file nests too deep; received zips that hold more than they may (one that says so, one
// that lies about its size) and a received invoice nested 200,000 deep. Each ends in a
// Turkish message and the next good call works. On the hotel's road the sender tells the
// clerk in Turkish, with its cause, that the integrator closed the connection without an
// answer.
#include "dklib/edoc/efatura/DkAuth_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_QNBU.h"
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/edoc/efatura/tests/OtelEntegratorFixture.h"
#include "dklib/edoc/efatura/tests/QnbLoopback.h"
#include "dklib/edoc/efatura/tests/ZipOfOneFile.h"
#include "dklib/edoc/ubl/tests/UBLExpected.h"
#include "platform/net/PeerLimits.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <functional>
#include <optional>

// Its own namespace: the test programs are built in batches with the other clients' tests.
namespace HostileIntegratorTest {

using namespace DkEFaturaU;
using Testing::TLoopbackSoapServer;

namespace {

// The expected texts come from the same Net functions that word the bounds, with the subject these
// clients are expected to give them. Hostile compares them for equality, so a client that added a
// prefix or named another subject would fail.
const QString CDerin = Net::PeerTooDeepText(QStringLiteral("Sunucunun cevabı"));
const QString CBuyuk = Net::PeerTooLargeText(QStringLiteral("Sunucunun cevabı"), Net::CPeerAnswerMaxSize);
const QString CNitelik = Net::PeerTooManyAttributesText(QStringLiteral("Sunucunun cevabı"));

// AN elements nested in one another (7 bytes a level).
QByteArray Ic(int AN) { return QByteArray("<a>").repeated(AN) + QByteArray("</a>").repeated(AN); }

// One element of AN attributes.
QByteArray Nitelikli(int AN) {
  // The attributes need names of their own: XML forbids a repeated attribute in one element, and a
  // parser could then refuse the answer as malformed before the attribute count matters.
  // Nitelikli(2) gives <e n0="1" n1="1"/>.
  QByteArray E = "<e";
  for (int I = 0; I < AN; ++I)
    E += " n" + QByteArray::number(I) + "=\"1\"";
  return E + "/>";
}

// The message of what the call raised ("<none>" when it raised nothing).
QString Raised(const std::function<void()> &ACall) {
  try {
    ACall();
  } catch (const Exception &E) {
    return E.Message;
  } catch (const std::exception &E) {
    // what() holds bytes, read as UTF-8 so that Turkish letters in it compare correctly.
    return QString::fromUtf8(E.what());
  }
  return QStringLiteral("<none>");
}

// Call this before a client connects, since the loopback servers' certificates are checked against
// the CA added here. A failed ASSERT leaves only this function: a calling TEST goes on, while in a
// fixture's SetUp it also keeps the test body from running.
void Trust() {
  ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
}

// The operation of the server answers past the bounds in turn: its content nested
// 30,000 deep (210 kB), its content larger than 16 MB, a fault whose detail is nested
// deep, an element of 100,000 attributes in its content and in a fault (once read for
// half a minute and taken as success); each call ends in the Turkish message of its bound
// and the next one, with the good content, works (AGood says it read it).
void Hostile(TLoopbackSoapServer &AServer, const QString &AOperation, const QByteArray &AWrap, const QByteArray &AGood,
             const std::function<void()> &ACall, const std::function<bool()> &AGoodRead) {
  // AWrap marks the place of the hostile content with its first %. For "<USER>%</USER>" P is 6, so
  // left(6) is "<USER>" and mid(7) is "</USER>", and the content lands between them.
  const qsizetype P = AWrap.indexOf("%");
  auto Wrapped = [&](const QByteArray &AInner) { return AWrap.left(P) + AInner + AWrap.mid(P + 1); };
  // Set is a function so that a case's answer is built and installed only when its turn comes. In
  // the size case the content alone is as long as the bound; the wrapper and the SOAP envelope
  // around it push the answer over. The two fault cases skip AWrap, as their content goes into the
  // fault's detail.
  const struct {
    const char *Name;
    std::function<void()> Set;
    QString Message;
  } Cases[] = {
      {"nested 30,000 deep", [&] { AServer.Reply(AOperation, Wrapped(Ic(30000))); }, CDerin},
      {"larger than 16 MB", [&] { AServer.Reply(AOperation, Wrapped(QByteArray(int(Net::CPeerAnswerMaxSize), 'x'))); },
       CBuyuk},
      {"a fault nested deep", [&] { AServer.FailWithDetail(AOperation, Ic(30000)); }, CDerin},
      {"100,000 attributes", [&] { AServer.Reply(AOperation, Wrapped(Nitelikli(100000))); }, CNitelik},
      {"a fault of 100,000 attributes", [&] { AServer.FailWithDetail(AOperation, Nitelikli(100000)); }, CNitelik},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Set();
    EXPECT_EQ(Raised(ACall), C.Message);
    // The good answer replaces the hostile one on the same server and the same connected client.
    // It is repeated after every case, so a client left unusable by one kind of answer is reported
    // under that case's name.
    AServer.Reply(AOperation, AGood);
    EXPECT_EQ(Raised(ACall), QStringLiteral("<none>"));
    // No exception is not enough: AGoodRead looks at a value the call took from the answer. This
    // works only because the ACall functions clear that value before calling.
    EXPECT_TRUE(AGoodRead());
  }
}

// A facade that ignores events, so the tests need no listener. SetIntegratorType makes it hold the
// client of the chosen integrator, which the tests then take from Facade.Integrator.
class TQuietFacade : public TDkEFatura {
public:
  void ProcessEvents(TEventType, TProcessState, TObject *) override {}
};

} // namespace

TEST(HostileIntegrator, DTPAnswersPastTheBounds) {
  Trust();
  OtelEFaturaTest::TEntegrator Dtp{1};
  OtelEFaturaTest::TEntegrator::Dosyalar(Testing::Home(), {&Dtp});
  TLoopbackSoapServer &Server = *Dtp.Ana;
  TDkEFatura_DTP Client;
  Client.SetCorpCode(QStringLiteral("FIRMA1"));
  Client.SetUserName(QStringLiteral("otel"));
  Client.SetPassword(QStringLiteral("Parola-1"));
  ASSERT_TRUE(Client.Connect(true));
  int Status = 0;
  // The % stands inside CheckInvoiceStateResult, the element Result puts around the good content,
  // so the hostile content arrives where the client expects the real one.
  Hostile(
      Server, QStringLiteral("CheckInvoiceState"), "<CheckInvoiceStateResult>%</CheckInvoiceStateResult>",
      OtelEFaturaTest::Result("CheckInvoiceState", "<ServiceResult>Successful</ServiceResult><StatusCode>1300</StatusCode>"),
      [&] {
        // Cleared first because a call that raises never reaches the assignment: without this, the
        // 1300 of an earlier good round would still be there and could pass for a fresh read.
        Status = 0;
        Status = Client.CheckInvoiceState(QStringLiteral("U-1"))->StatusCode;
      },
      [&] { return Status == 1300; });
}

TEST(HostileIntegrator, EDMAnswersPastTheBounds) {
  Trust();
  OtelEFaturaTest::TEntegrator Edm{2};
  OtelEFaturaTest::TEntegrator::Dosyalar(Testing::Home(), {&Edm});
  TLoopbackSoapServer &Server = *Edm.Ana;
  TQuietFacade Facade;
  Facade.SetIntegratorType(DkEGenelU::IT_EDM);
  // Taken after SetIntegratorType, which decides the class. The cast gives null for another client
  // class, and the ASSERT stops the test before it is used.
  auto *Client = dynamic_cast<TDkEFatura_EDM *>(Facade.Integrator);
  ASSERT_NE(Client, nullptr);
  Client->SetUserName(QStringLiteral("otel"));
  Client->SetPassword(QStringLiteral("Parola-2"));
  ASSERT_TRUE(Client->Connect(true));
  QString Uuid;
  // The wrapper keeps the UUID attribute of the good answer, so only the content of INVOICE_STATUS
  // is hostile.
  Hostile(
      Server, QStringLiteral("GetInvoiceStatusRequest"), "<INVOICE_STATUS UUID=\"U-1\">%</INVOICE_STATUS>",
      "<INVOICE_STATUS UUID=\"U-1\"><STATUS>SUCCEED</STATUS></INVOICE_STATUS>",
      [&] {
        Uuid.clear();
        Uuid = Client->CheckInvoiceState(QStringLiteral("U-1"))->UUID;
      },
      [&] { return Uuid == QStringLiteral("U-1"); });
}

namespace {

class HostileIzibiz : public testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running, so the tests of this fixture use Client
  // without checking it again.
  void SetUp() override {
    Trust();
    OtelEFaturaTest::TEntegrator::Dosyalar(Testing::Home(), {&Izibiz});
    Facade.SetIntegratorType(DkEGenelU::IT_IZIBIZ);
    Client = dynamic_cast<TDkEFatura_IZIBIZ *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("otel"));
    Client->SetPassword(QStringLiteral("Parola-3"));
    ASSERT_TRUE(Client->Connect(true));
  }
  // The integrator's authentication, e-invoice and e-archive services.
  OtelEFaturaTest::TEntegrator Izibiz{3};
  // These references bind to servers inside Izibiz, and members are initialized in the order they
  // are declared, so Izibiz must stay above them.
  TLoopbackSoapServer &Auth = *Izibiz.Auth, &Invoice = *Izibiz.Ana, &Archive = *Izibiz.Arsiv;
  // Declared after Izibiz and so destroyed before it: the facade goes while the servers still
  // exist.
  TQuietFacade Facade;
  TDkEFatura_IZIBIZ *Client = nullptr;
};

} // namespace

// One connected client goes through the three services in turn, so the later blocks also show that
// the refusals before them did not disturb it.
TEST_F(HostileIzibiz, AnswersOfTheThreeServicesPastTheBounds) {
  {
    SCOPED_TRACE("e-invoice");
    QString Uuid;
    Hostile(
        Invoice, QStringLiteral("GetInvoiceStatusRequest"), "<INVOICE_STATUS><UUID>%</UUID></INVOICE_STATUS>",
        "<INVOICE_STATUS><UUID>U-1</UUID><STATUS>SUCCEED</STATUS></INVOICE_STATUS>",
        [&] {
          Uuid.clear();
          Uuid = Client->CheckInvoiceState(QStringLiteral("U-1"))->UUID;
        },
        [&] { return Uuid == QStringLiteral("U-1"); });
  }
  {
    SCOPED_TRACE("e-archive");
    QString Uuid;
    Hostile(
        Archive, QStringLiteral("GetEArchiveInvoiceStatusRequest"), "<INVOICE><HEADER>%</HEADER></INVOICE>",
        "<INVOICE><HEADER><UUID>U-2</UUID><INVOICE_ID>EAR1</INVOICE_ID><STATUS>150</STATUS></HEADER></INVOICE>",
        [&] {
          Uuid.clear();
          Uuid = Client->CheckEArchiveState(QStringLiteral("U-2"))->UUID;
        },
        [&] { return Uuid == QStringLiteral("U-2"); });
  }
  {
    SCOPED_TRACE("authentication");
    bool Registered = false;
    // CheckCustomerB returns a bool, so the flag is reset to false before the call and only a
    // buyer found in the good answer sets it.
    Hostile(
        Auth, QStringLiteral("CheckUserRequest"), "<USER>%</USER>",
        "<USER><IDENTIFIER>1234567890</IDENTIFIER><ALIAS>urn:mail:defaultpk@a.com</ALIAS></USER>",
        [&] {
          Registered = false;
          Registered = Client->CheckCustomerB(QStringLiteral("1234567890"));
        },
        [&] { return Registered; });
  }
}

TEST_F(HostileIzibiz, AUserListNestedTooDeepIsRefusedAndTheNextOneIsRead) {
  // The list travels zipped and in base64 inside CONTENT, so the SOAP answer itself is small and
  // shallow. The bounds on answers do not apply, and the refusal has to come from reading the
  // unpacked file.
  auto List = [&](const QByteArray &AUsers) {
    Auth.Reply("GetGibUserListRequest",
               "<CONTENT>" + EFaturaTest::DeflatedZipOfOneFile("users", AUsers).toBase64() + "</CONTENT>");
  };
  // 200,000 levels of 7 bytes are 1.4 MB, well under 16 MB, so depth is the only bound this file
  // passes. A readable user stands before the nested part, yet the call must raise instead of
  // returning a partial list.
  List("<USERS><USER><IDENTIFIER>1</IDENTIFIER></USER>" + Ic(200000) + "</USERS>");
  const QString Message = Raised([&] { Client->GetCustomerList2(EncodeDate(2025, 3, 10), EncodeDate(2025, 3, 11)); });
  // Only the end is compared; what precedes the entry's name is left open.
  EXPECT_TRUE(Message.endsWith(QStringLiteral("users\" dosyası 256 düzeyden daha derin iç içe öğeler içeriyor; okunmadı.")))
      << Message.toStdString();
  List("<USERS><USER><IDENTIFIER>1</IDENTIFIER><ALIAS>urn:mail:a@a.com</ALIAS></USER></USERS>");
  auto L = Client->GetCustomerList2(EncodeDate(2025, 3, 10), EncodeDate(2025, 3, 11));
  ASSERT_TRUE(L);
  // An ASSERT, because the next line indexes the first element.
  ASSERT_EQ(L->InsertedList.size(), 1u);
  EXPECT_EQ(L->InsertedList[0]->Alias, QStringLiteral("urn:mail:a@a.com"));
}

TEST_F(HostileIzibiz, AReceivedZipThatHoldsMoreThanTheBoundIsRefused) {
  // One byte over the bound, and zeros so that it deflates to very little: the zip passes the
  // bound on answers and only its unpacked size is too large.
  const QByteArray Large(int(Net::CPeerAnswerMaxSize) + 1, '\0');
  // The third argument of the second case is the size the zip declares. A check of the declared
  // size alone would let it through at 100 bytes, so this case passes only when the bytes really
  // unpacked are counted.
  const struct {
    const char *Name;
    QByteArray Zip;
  } Cases[] = {
      {"one that says so", EFaturaTest::DeflatedZipOfOneFile("fatura.pdf", Large)},
      {"one that says it holds 100 bytes", EFaturaTest::DeflatedZipOfOneFile("fatura.pdf", Large, 100)},
  };
  const QString Pdf = Testing::Home() + QStringLiteral("fatura.pdf");
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    // A few kilobytes on the wire.
    EXPECT_LT(C.Zip.size(), 100000);
    Archive.Reply("ArchiveInvoiceReadRequest",
                  "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN><INVOICE>" + C.Zip.toBase64() + "</INVOICE>");
    // A PDF left from an earlier round or test would make the check after the call meaningless.
    QFile::remove(Pdf);
    const QString Message = Raised([&] { Client->GetInvoicePDF(QStringLiteral("U-3"), Pdf, true, IyGiden); });
    EXPECT_TRUE(Message.endsWith(QStringLiteral(".zip\" zip dosyasının içeriği 16 MB sınırından büyük; okunmadı.")))
        << Message.toStdString();
    // The refusal must not leave a partly written PDF under the name the caller asked for.
    EXPECT_FALSE(QFile::exists(Pdf));
  }
  // More entries than an e-document's zip holds (100,000 empty ones took minutes to
  // unpack): refused before anything is written.
  QList<EFaturaTest::TZipEntry> Bos;
  // The <= is meant: it makes one entry more than the bound, the smallest count to be refused.
  // With the 10,000 of the message below, the entries run from bos0 to bos10000.
  for (int I = 0; I <= int(Net::CPeerZipMaxEntries); ++I)
    Bos << EFaturaTest::StoredEntry("bos" + QByteArray::number(I), QByteArray());
  Archive.Reply("ArchiveInvoiceReadRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN><INVOICE>" +
                                                 EFaturaTest::ZipOfEntries(Bos).toBase64() + "</INVOICE>");
  const QString Temp = DkEGenelU::TempFolder();
  // Listed before the call and compared after it, so a zip or an unpacked entry left behind shows
  // up. entryList sorts by name, which makes the two lists comparable; nothing else may write to
  // this folder in between.
  const QStringList Once = QDir(Temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  const QString Message = Raised([&] { Client->GetInvoicePDF(QStringLiteral("U-3"), Pdf, true, IyGiden); });
  EXPECT_TRUE(Message.endsWith(QStringLiteral(".zip\" zip dosyası 10.000 girişten fazlasını içeriyor; açılmadı.")))
      << Message.toStdString();
  EXPECT_FALSE(QFile::exists(Pdf));
  EXPECT_EQ(QDir(Temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), Once);
  Archive.Reply("ArchiveInvoiceReadRequest", "<REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN><INVOICE>" +
                                                 EFaturaTest::DeflatedZipOfOneFile("fatura.pdf", "%PDF-1.4 arsiv").toBase64() +
                                                 "</INVOICE>");
  ASSERT_TRUE(Client->GetInvoicePDF(QStringLiteral("U-3"), Pdf, true, IyGiden));
  QFile F(Pdf);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  // The file holds the unpacked entry, not the zip around it.
  EXPECT_EQ(F.readAll(), QByteArray("%PDF-1.4 arsiv"));
}

TEST(HostileIntegrator, AReceivedInvoiceNested200000DeepIsRefused) {
  Trust();
  QnbTest::TQnbLoopback Server;
  ASSERT_TRUE(Server.WriteOverrides());
  // Set before Connect, which logs in through this operation.
  Server.Reply(QStringLiteral("wsLogin"), "<return><resultCode>AE00000</resultCode></return>");
  TQuietFacade Facade;
  Facade.SetIntegratorType(DkEGenelU::IT_QNB);
  auto *Client = dynamic_cast<TDkEFatura_QNB *>(Facade.Integrator);
  ASSERT_NE(Client, nullptr);
  Client->SetUserName(QStringLiteral("qnb"));
  Client->SetPassword(QStringLiteral("Parola-4"));
  ASSERT_TRUE(Client->Connect(true));
  const std::optional<QByteArray> Good = UBLTest::ReadExpected(QStringLiteral("qnb_ticari"));
  ASSERT_TRUE(Good);
  const QByteArray Invoice = *Good;
  // The root is a UBL Invoice in its own namespace, so the document looks like an invoice up to
  // its nested content. At about 1.4 MB it stays below the 16 MB bound and is refused for its
  // depth.
  const QByteArray Deep = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">" + Ic(200000) +
                          "</Invoice>";
  // The deep invoice comes first, so the good one shows that the same client still reads after a
  // refusal.
  for (const bool Deeply : {true, false}) {
    Server.Reply(QStringLiteral("gidenBelgeleriIndirEttn"),
                 "<return>" + EFaturaTest::DeflatedZipOfOneFile("giden.xml", Deeply ? Deep : Invoice).toBase64() +
                     "</return>");
    // GetInvoice reports an unreadable invoice in its result instead of raising, so Raised is not
    // used here. The caller gets an object in both rounds and has to look at ServiceResult.
    auto Info = Client->GetInvoice(false, QStringLiteral("U-4"));
    ASSERT_TRUE(Info);
    if (Deeply) {
      EXPECT_EQ(Info->ServiceResult, Error);
      EXPECT_EQ(Info->StatusDescription.trimmed().toStdString(),
                "Fatura okunamadı: Fatura dosyası 256 düzeyden daha derin iç içe öğeler içeriyor; okunmadı.");
    } else {
      EXPECT_EQ(Info->ServiceResult, Successful) << Info->StatusDescription.toStdString();
      // The profile stands in the invoice itself, so this shows that the unpacked document was
      // read and not just the SOAP answer.
      EXPECT_EQ(Info->Profileid, QStringLiteral("TICARIFATURA"));
    }
  }
}

namespace {

// The hotel's invoice 10 of the fixture, and a second one (11) for the call after.
class HostileSender : public OtelEFaturaTest::THotelSender {
protected:
  void SetUp() override {
    // The base comes first: it opens the connection that SenderKur hands to the sender and writes
    // the integrator's settings and invoice 10.
    THotelSender::SetUp();
    SenderKur();
    // Same stay (5) and account (7) as invoice 10, with its own key and number. The amounts add
    // up: 1 x 500 = 500, 10% tax is 50, total 550. EFATURA_DURUM starts at 1, as in invoice 10.
    Run("INSERT INTO RZFATURA (BLKODU, BLRZKODU, BLCRKODU, FATURANO, FATURATARIHI, FATURASAATI, FATURA_KALEMI, "
        "MIKTAR, FIYAT, ARATOPLAM, KDV_ORAN, KDV_TUTARI, TOPLAMTUTAR, KV_TUTARI, VERGINO, TICARIUNVAN, EFATURA_KULLAN, "
        "EFATURA_TURU, EFATURA_SENARYO, EFATURA_GONDTIPI, EFATURA_TIPI, EFATURA_DURUM) VALUES (11, 5, 7, "
        "'OTL2026000000011', '2026-12-18', '14:40:00', 'Konaklama Ücreti', 1, 500, 500, 10, 50, 550, 0, "
        "'9876543210', 'Kaya Turizm Ltd.', 1, 2, 1, 2, 'SATIS', 1)");
  }
};

} // namespace

TEST_F(HostileSender, TheClerkReadsInTurkishWhyTheIntegratorGaveNoAnswer) {
  const QString Op = QStringLiteral("SendEArchiveData");
  // Both cases replace the good answer that the fixture's SetUp gave this operation. The first
  // expects the cause in parentheses after the Turkish sentence.
  const struct {
    const char *Name;
    std::function<void()> Set;
    QString Message;
  } Cases[] = {
      {"closed without an answer", [&] { Server.Fail(Op, TLoopbackSoapServer::fDrop); },
       QStringLiteral("Sunucu cevap vermeden bağlantıyı kapattı (Empty reply from server)")},
      {"nested 30,000 deep", [&] { Server.Reply(Op, OtelEFaturaTest::Result("SendEArchiveData", Ic(30000))); }, CDerin},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Set();
    // The sender does not raise: the failure comes back as Sonuc false, with the text for the
    // clerk in Mesaj. That text may hold more than the cause, hence contains.
    const EStatetSender_OtelU::TSendStatus S = Sender.SendInovice(10);
    EXPECT_FALSE(S.Sonuc);
    EXPECT_TRUE(S.Mesaj.contains(C.Message)) << S.Mesaj.toStdString();
    // The state stays at the 1 it was inserted with, so a failed send does not mark the invoice as
    // sent. The second round sends the same invoice 10 again.
    EXPECT_EQ(Column("EFATURA_DURUM").toInt(), 1);
  }
  // The program goes on: the next invoice is sent.
  const QString Guid = QStringLiteral("7A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
  // This GUID differs from CGuid, the only document the fixture's state queries know; a state
  // query for it would get DTPUnknown.
  Server.Reply(Op, OtelEFaturaTest::Result("SendEArchiveData", OtelEFaturaTest::Envelope(Guid)));
  const EStatetSender_OtelU::TSendStatus S = Sender.SendInovice(11);
  EXPECT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  // The key is given because Column reads invoice 10 by default. The state of invoice 11 moves
  // from 1 to 2 once it is sent.
  EXPECT_EQ(Column("EFATURA_DURUM", 11).toInt(), 2);
}

} // namespace HostileIntegratorTest

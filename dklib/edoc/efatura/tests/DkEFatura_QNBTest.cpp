// The QNB client through the facade against the loopback QNB services: the follow-up of
// a sent invoice and its bound, the registered-user query, the document read with its
// fallback, the incoming list, the application response (marked received first, valid
// by the UBL schema), what sends nothing, and a new text service after DisConnect.
#include "dklib/edoc/efatura/DkEFatura_QNBU.h"

#include "dklib/edoc/efatura/EFaturaServis_QNB.h"
#include "dklib/edoc/efatura/tests/QnbLoopback.h"
#include "dklib/edoc/efatura/tests/ZipOfOneFile.h"
#include "dklib/edoc/ubl/tests/UBLExpected.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace QnbClientTest {

using namespace DkEFaturaU;
using QnbTest::QnbValue;
using QnbTest::TQnbLoopback;

namespace {

// A file that is missing or cannot be opened gives an empty array, the same as an empty file, so
// callers compare with exact expected bytes.
QByteArray QnbClientReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}


// The invoice the UBL writer makes for this integrator (no cbc:ID).
QByteArray QnbInvoice() { return UBLTest::ReadExpected(QStringLiteral("qnb_ticari")).value_or(QByteArray()); }

// A non-empty UBL_SCHEMA_DIR wins over the shared folder beside the source tree. cleanPath drops a
// trailing slash, so the appended part starts with one and also ends with one: callers add just
// the schema's file name.
QString QnbSchemaDir() {
  const QString Set = qEnvironmentVariable("UBL_SCHEMA_DIR");
  return QDir::cleanPath(Set.isEmpty() ? Testing::SourceDir() + QStringLiteral("/../shared/ubl-2.1") : Set) +
         QStringLiteral("/xsd/maindoc/");
}

// xmllint's error lines for the document against the main schema (the signature's
// place holds a placeholder element of another namespace, as the schema asks for one).
QStringList QnbSchemaErrors(const QByteArray &ADocument, const QString &ASchema) {
  QString T = QString::fromUtf8(ADocument);
  // Both spellings of an empty element have to match, the self-closing one and the pair with
  // nothing but white space between. An ExtensionContent that already has content is left alone.
  T.replace(QRegularExpression(QStringLiteral("<ext:ExtensionContent\\s*/>|<ext:ExtensionContent>\\s*</ext:ExtensionContent>")),
            QStringLiteral("<ext:ExtensionContent><ph:Imza xmlns:ph=\"urn:example:placeholder\"/></ext:ExtensionContent>"));
  const QString File = Testing::Home() + QStringLiteral("dogrula.xml");
  QFile F(File);
  // WriteOnly empties the file first, so a second document checked in the same home folder leaves
  // no tail of the first one.
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(T.toUtf8());
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), QnbSchemaDir() + ASchema, File});
  // The wait ends after two minutes, so a hanging xmllint fails the test instead of blocking the
  // run.
  EXPECT_TRUE(P.waitForFinished(120000));
  const QString Err = QString::fromUtf8(P.readAllStandardError());
  // xmllint ends with 0 for a valid document and 3 for one that breaks the schema. Other codes
  // mean it never came to a verdict, such as a schema that does not compile, and must not pass for
  // a list of schema errors.
  EXPECT_TRUE(P.exitCode() == 0 || P.exitCode() == 3) << Err.toStdString();
  QStringList Lines;
  // xmllint also writes its closing verdict to the error stream, for valid documents too. That
  // line is dropped so that an empty list means valid.
  for (const QString &L : Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!L.endsWith(QLatin1String(" validates")) && !L.endsWith(QLatin1String(" fails to validate")))
      Lines << L;
  // The exit code and the list have to agree. This catches a verdict line in a wording the filter
  // above does not know, which would otherwise be counted as an error.
  EXPECT_EQ(P.exitCode() == 0, Lines.isEmpty()) << Err.toStdString();
  return Lines;
}

// This has to be a macro: GTEST_FAIL and GTEST_SKIP return from the function they stand in, and in
// a helper function the test itself would go on. A missing xmllint fails the test, while missing
// schemas only skip it. The caller's semicolon ends the last stream expression.
#define QNB_NEED_SCHEMA_TOOLS()                                                                                  \
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())                                       \
    GTEST_FAIL() << "xmllint is not installed (scripts/install-deps.sh installs it)";                            \
  if (!QFile::exists(QnbSchemaDir() + QStringLiteral("UBL-Invoice-2.1.xsd")))                                    \
  GTEST_SKIP() << "the OASIS UBL 2.1 schemas are not in " << QnbSchemaDir().toStdString()                        \
               << " (name their folder in UBL_SCHEMA_DIR)"

const QByteArray COk = "<return><resultCode>AE00000</resultCode></return>";

// Builds one answer to the status query. In these tests a gonderimDurumu of "1" makes the client
// ask again, "2" with an ettn ends the send as successful, and "3" with just an aciklama ends it
// as an error carrying that text.
QByteArray QnbStatus(const char *ADurum, const char *AEttn, const char *ABelgeNo, const char *AAciklama = "") {
  return QByteArray("<return><gonderimDurumu>") + ADurum + "</gonderimDurumu><ettn>" + AEttn + "</ettn><belgeNo>" +
         ABelgeNo + "</belgeNo><aciklama>" + AAciklama + "</aciklama></return>";
}

// Overrides the facade's event handler to record events instead of acting on them, so a test can
// count what the client reported. The list holds bare pointers and owns nothing; the tests look at
// the event code, not at the object behind the pointer.
class TCountingFacade : public TDkEFatura {
public:
  void ProcessEvents(TEventType AEventCode, TProcessState, TObject *AResultObject) override {
    Events << qMakePair(AEventCode, AResultObject);
  }
  QList<QPair<TEventType, TObject *>> Events;
};

// Each test gets a fresh server, facade and logged-in client. The login made in SetUp is therefore
// call 0 in the server's log, and what the test sends first is call 1; some tests index the log by
// these positions.
class DkEFatura_QNB : public testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use Client
    // without checking it for null.
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    // The certificate authority has to be known before the first connection, which is the login at
    // the end of SetUp.
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    ASSERT_TRUE(Server.WriteOverrides());
    ASSERT_FALSE(QnbInvoice().isEmpty());
    // Default answers for the operations that several tests reach. A test changes one by calling
    // Reply or HttpError for the same operation again; the status query has no default, so a test
    // that sends an invoice sets it first.
    Server.Reply(QStringLiteral("wsLogin"), COk);
    Server.Reply(QStringLiteral("belgeGonderExt"), "<return>OID-77</return>");
    // Documents travel as a zip in base64 inside the return element. Both directions hold the same
    // invoice under different entry names.
    Server.Reply(QStringLiteral("gelenBelgeleriIndirExt"), "<return>" + EFaturaTest::ZipOfOneFile("gelen.xml", QnbInvoice()).toBase64() + "</return>");
    Server.Reply(QStringLiteral("gidenBelgeleriIndirEttn"), "<return>" + EFaturaTest::ZipOfOneFile("giden.xml", QnbInvoice()).toBase64() + "</return>");
    Server.Reply(QStringLiteral("belgelerAlindi"), COk);
    Server.Reply(QStringLiteral("belgeGonder"), COk);
    Facade.SetIntegratorType(DkEGenelU::IT_QNB);
    // The facade creates the client for the chosen type. The cast gives null if that is another
    // class, which the next line turns into a failure.
    Client = dynamic_cast<TDkEFatura_QNB *>(Facade.Integrator);
    ASSERT_NE(Client, nullptr);
    Client->SetUserName(QStringLiteral("qnbkullanici"));
    Client->SetPassword(QStringLiteral("Qnb-Parola-3"));
    Client->AssingGonderici({QStringLiteral("9876543210"), QStringLiteral("Deniz Otel"), QStringLiteral("Muğla"),
                             QStringLiteral("Bodrum"), false});
    // Shortens the pause between status queries. With 20 ms, even the case that uses up its ten
    // queries spends only about 200 ms waiting.
    Client->StatusQueryPauseMs = 20;
    ASSERT_TRUE(Client->Connect(true));
  }
  // Makes a complete send record around the expected invoice. The caller owns it and lends the
  // client a plain pointer, so it has to outlive the SendInvoice call.
  std::unique_ptr<DkEF_SenderType> Sender() {
    auto S = std::make_unique<DkEF_SenderType>();
    S->UBLXMLBASE64 = QString::fromLatin1(QnbInvoice().toBase64());
    S->FATURANO = QStringLiteral("OTL2024000000001");
    S->PostBox = QStringLiteral("urn:mail:defaultpk@a.com");
    S->Gonderici_PostBox = QStringLiteral("urn:mail:gb@otel.com");
    S->TemplateCode = QStringLiteral("SABLON");
    S->GUID = QStringLiteral("U-1");
    return S;
  }
  // Picks the calls of one operation from the server's log by its exact name, so belgeGonder does
  // not count belgeGonderExt. The tests use the size of the list as a call count.
  QStringList Ops(const QString &AName) const {
    QStringList R;
    for (const QString &O : Server.Operations())
      if (O == AName)
        R << O;
    return R;
  }

  // The order matters: members are destroyed in reverse, so the facade goes first while the server
  // it talks to still exists.
  TQnbLoopback Server;
  TCountingFacade Facade;
  TDkEFatura_QNB *Client = nullptr;
};

} // namespace

TEST_F(DkEFatura_QNB, ASentInvoiceIsFollowedUntilItHasAResultWithinTheBound) {
  EXPECT_EQ(QnbValue(Server.Calls()[0].Body, QStringLiteral("userId")), QStringLiteral("qnbkullanici"));
  // A first status with a result: at once, with its identifiers.
  Server.Reply(QStringLiteral("gidenBelgeDurumSorgula"), QnbStatus("2", "E-77", "QNB2024000000005"));
  auto S = Sender();
  auto R = Client->SendInvoice(S.get());
  ASSERT_TRUE(R);
  EXPECT_EQ(R->ServiceResult, Successful);
  ASSERT_EQ(R->Invoices.size(), 1u);
  EXPECT_EQ(R->Invoices[0]->UUID, QStringLiteral("E-77"));
  EXPECT_EQ(R->Invoices[0]->InvoiceId, QStringLiteral("QNB2024000000005"));
  ASSERT_EQ(Facade.Events.size(), 1);
  EXPECT_EQ(Facade.Events[0].first, ET_SendInvoice);
  // A single query shows that a result in the first answer ends the polling.
  EXPECT_EQ(Ops(QStringLiteral("gidenBelgeDurumSorgula")).size(), 1);
  // Call 0 is the login and call 1 the send. Last() would give the status query that followed it.
  const QByteArray Sent = Server.Calls()[1].Body;
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("belgeTuru")), QStringLiteral("FATURA_UBL"));
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("vergiTcKimlikNo")), QStringLiteral("9876543210"));
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("belgeNo")), QStringLiteral("OTL2024000000001"));
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("belgeHash")), S->UBLMD5());
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("alanEtiket")), QStringLiteral("urn:mail:defaultpk@a.com"));
  // The identifier that belgeGonderExt returned is the one the status query asks for, which ties
  // the two calls together.
  EXPECT_EQ(QnbValue(Server.Last().Body, QStringLiteral("belgeOid")), QStringLiteral("OID-77"));

  // A text without an identifier: the error with that text.
  Server.Reply(QStringLiteral("gidenBelgeDurumSorgula"), QnbStatus("3", "", "", "Alıcı etiketi geçersiz"));
  R = Client->SendInvoice(S.get());
  EXPECT_EQ(R->ServiceResult, Error);
  EXPECT_EQ(R->ErrorCode, 1);
  EXPECT_EQ(R->ServiceResultDescription, QStringLiteral("Alıcı etiketi geçersiz"));

  // Waiting, then the result on the third query.
  int N = 0;
  // The handler answers "1" for N = 1 and 2, and "2" with identifiers for N = 3. It refers to the
  // local N, so it must not be called after this test's scope ends; the fixed answer set further
  // down replaces it before that.
  Server.Reply(QStringLiteral("gidenBelgeDurumSorgula"), [&N](const TQnbLoopback::TCall &) {
    return ++N < 3 ? QnbStatus("1", "", "") : QnbStatus("2", "E-78", "QNB2024000000006");
  });
  // Pending events are handled while the client waits (the interface repaints).
  bool Fired = false;
  // A zero timer fires only when an event loop runs. Fired can become true during SendInvoice only
  // if the client processes events while it waits between queries.
  QTimer::singleShot(0, [&Fired] { Fired = true; });
  R = Client->SendInvoice(S.get());
  EXPECT_TRUE(Fired);
  EXPECT_EQ(R->ServiceResult, Successful);
  EXPECT_EQ(R->Invoices[0]->UUID, QStringLiteral("E-78"));
  EXPECT_EQ(N, 3);

  // A status that stays "1": ten queries, then the error.
  const qsizetype Before = Ops(QStringLiteral("gidenBelgeDurumSorgula")).size();
  Server.Reply(QStringLiteral("gidenBelgeDurumSorgula"), QnbStatus("1", "", ""));
  R = Client->SendInvoice(S.get());
  EXPECT_EQ(R->ServiceResult, Error);
  EXPECT_EQ(R->ServiceResultDescription, QStringLiteral("Gönderim durumu alınamadı."));
  EXPECT_EQ(Ops(QStringLiteral("gidenBelgeDurumSorgula")).size() - Before, 10);
}

TEST_F(DkEFatura_QNB, EveryInvoiceSentValidatesButForItsMissingID) {
  QNB_NEED_SCHEMA_TOOLS();
  Server.Reply(QStringLiteral("gidenBelgeDurumSorgula"), QnbStatus("2", "E-77", "QNB2024000000005"));
  auto S = Sender();
  Client->SendInvoice(S.get());
  const QByteArray Veri = QByteArray::fromBase64(QnbValue(Server.Calls()[1].Body, QStringLiteral("veri")).toLatin1());
  // The bytes have to arrive unchanged; otherwise the schema check below would judge something
  // other than the writer's invoice.
  ASSERT_EQ(Veri, QnbInvoice());
  const QStringList Errors = QnbSchemaErrors(Veri, QStringLiteral("UBL-Invoice-2.1.xsd"));
  // Exactly one error is expected, and it must name the ID element of the basic components. An
  // empty list would be wrong as well, since it would mean the sent invoice already had a number.
  ASSERT_EQ(Errors.size(), 1) << Errors.join('\n').toStdString();
  EXPECT_TRUE(Errors[0].contains(QLatin1String("CommonBasicComponents-2}ID"))) << Errors[0].toStdString();
}

TEST_F(DkEFatura_QNB, TheUserQueryGivesTheAliasesInReplyOrder) {
  // Two records with the same title and different aliases must stay two entries. The second has no
  // kayitZamani, which must not keep it from being listed.
  Server.Reply(QStringLiteral("efaturaKullaniciBilgisi"),
               "<kullanici><unvan>A Otel</unvan><etiket>urn:mail:birinci@a.com</etiket><kayitZamani>20200102030405"
               "</kayitZamani></kullanici><kullanici><unvan>A Otel</unvan><etiket>urn:mail:ikinci@a.com</etiket>"
               "</kullanici>");
  // CheckCustomer fills this pointer itself. It is set after a failed query too, because the error
  // and its text are read from it.
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  EXPECT_TRUE(Client->CheckCustomer(QStringLiteral("1234567890"), L));
  ASSERT_EQ(L->CustomerInfoList.size(), 2u);
  EXPECT_EQ(L->ServiceResult, Successful);
  EXPECT_EQ(L->CustomerInfoList[0]->Alias, QStringLiteral("urn:mail:birinci@a.com"));
  EXPECT_EQ(L->CustomerInfoList[1]->Alias, QStringLiteral("urn:mail:ikinci@a.com"));
  EXPECT_EQ(L->CustomerInfoList[0]->Name_, QStringLiteral("A Otel"));
  EXPECT_GT(L->CustomerInfoList[0]->RegisterTime, 0);
  EXPECT_TRUE(L->CustomerInfoList[0]->IsExist);
  EXPECT_EQ(QnbValue(Server.Last().Body, QStringLiteral("vergiTcKimlikNo")), QStringLiteral("1234567890"));

  Server.Reply(QStringLiteral("efaturaKullaniciBilgisi"), "");
  EXPECT_FALSE(Client->CheckCustomer(QStringLiteral("1111111111"), L));
  EXPECT_EQ(L->ServiceResult, Error);

  // A failed result code: the message, false.
  Server.Reply(QStringLiteral("efaturaKullaniciBilgisi"),
               "<return><resultCode>AE00100</resultCode><resultText>Yetkisiz</resultText></return>");
  EXPECT_FALSE(Client->CheckCustomer(QStringLiteral("1111111111"), L));
  EXPECT_EQ(L->ServiceResult, Error);
  // Only the end is compared: the service's own text comes last, on a line of its own after
  // whatever the client puts before it.
  EXPECT_TRUE(L->ServiceResultDescription.endsWith(QStringLiteral("\r\nYetkisiz")));
}

TEST_F(DkEFatura_QNB, AnOutgoingReadThatIsRefusedFallsBackToTheIncomingOne) {
  // The refusal comes as an HTTP error with a SOAP fault. It must not end the read, because the
  // identifier may belong to an incoming invoice.
  Server.HttpError(QStringLiteral("gidenBelgeleriIndirEttn"),
                   TQnbLoopback::Envelope("<ns2:Fault xmlns:ns2=\"x\"><faultcode>S:Server</faultcode><faultstring>"
                                          "Giden belge yok</faultstring></ns2:Fault>"));
  auto I = Client->GetInvoice(false, QStringLiteral("U-IN"));
  ASSERT_TRUE(I);
  EXPECT_EQ(I->ServiceResult, Successful) << I->StatusDescription.toStdString();
  EXPECT_EQ(I->UUID, QStringLiteral("U-IN"));
  EXPECT_EQ(I->Profileid, QStringLiteral("TICARIFATURA"));
  EXPECT_EQ(I->Invoicetypecode, QStringLiteral("SATIS"));
  EXPECT_FALSE(I->XML.isEmpty());
  const QStringList O = Server.Operations();
  // The last two operations show both the order and that nothing else was sent after the fallback.
  EXPECT_EQ(O.mid(O.size() - 2), QStringList({QStringLiteral("gidenBelgeleriIndirEttn"), QStringLiteral("gelenBelgeleriIndirExt")}));
  EXPECT_EQ(QnbValue(Server.Last().Body, QStringLiteral("ettn")), QStringLiteral("U-IN"));

  // A PDF of an outgoing invoice asks for the outgoing one.
  Server.Reply(QStringLiteral("gidenBelgeleriIndirEttn"), "<return>" + EFaturaTest::ZipOfOneFile("x.pdf", "%PDF-giden").toBase64() + "</return>");
  const QString Pdf = Testing::Home() + QStringLiteral("giden.pdf");
  Client->GetInvoicePDF(QStringLiteral("U-OUT"), Pdf, false, IyGiden);
  EXPECT_EQ(QnbClientReadFile(Pdf), QByteArray("%PDF-giden"));
  bool AskedPdf = false;
  // The log also holds the refused read from the first half, so one call that asked for the PDF
  // format is enough.
  for (const TQnbLoopback::TCall &C : Server.Calls())
    AskedPdf |= C.Operation == QLatin1String("gidenBelgeleriIndirEttn") &&
                QnbValue(C.Body, QStringLiteral("belgeFormati")) == QLatin1String("PDF");
  EXPECT_TRUE(AskedPdf);
}

TEST_F(DkEFatura_QNB, AnsweredInvoicesAreDroppedFromTheIncomingList) {
  Server.Reply(QStringLiteral("gelenBelgeleriListeleExt"),
               "<belge><ettn>U-A</ettn></belge><belge><ettn>U-B</ettn></belge><belge><ettn>U-C</ettn></belge>");
  // Each listed invoice has its answer state queried by its ettn: U-A gets "0", U-B "1" and U-C
  // "2". Of these only "1" removes the invoice from the list; "0" is reported as status 25 and "2"
  // as status 0.
  Server.Reply(QStringLiteral("gelenBelgeDurumSorgula"), [](const TQnbLoopback::TCall &C) {
    const QString E = QnbValue(C.Body, QStringLiteral("ettn"));
    const char *D = E == QLatin1String("U-B") ? "1" : E == QLatin1String("U-A") ? "0" : "2";
    return QByteArray("<return><yanitDurumu>") + D + "</yanitDurumu></return>";
  });
  auto P = Client->GetAvaliableInvoice();
  ASSERT_TRUE(P);
  EXPECT_EQ(P->ServiceResult, Successful);
  ASSERT_EQ(P->Invoices.size(), 2u);
  EXPECT_EQ(P->Invoices[0]->UUID, QStringLiteral("U-A"));
  EXPECT_EQ(P->Invoices[0]->StatusCode, 25);
  EXPECT_EQ(P->Invoices[1]->UUID, QStringLiteral("U-C"));
  EXPECT_EQ(P->Invoices[1]->StatusCode, 0);
  // The count does not apply that filter: it gives 3 for the same list from which
  // GetAvaliableInvoice returns two.
  EXPECT_EQ(Client->GetAvaliableInvoiceCount(), 3);
}

TEST_F(DkEFatura_QNB, ARejectionMarksTheInvoiceReceivedFirstAndSendsAValidAnswer) {
  EXPECT_TRUE(Client->RejectInvoice(QStringLiteral("U-IN"), QStringLiteral("Tutar hatalı")));
  QStringList O = Server.Operations();
  const qsizetype Mark = O.indexOf(QStringLiteral("belgelerAlindi"));
  // indexOf gives -1 for an operation that was not called. Since Mark is at least 0, an Answer
  // above it also proves that the answer was sent.
  const qsizetype Answer = O.indexOf(QStringLiteral("belgeGonder"));
  ASSERT_GE(Mark, 0);
  EXPECT_GT(Answer, Mark);
  const QByteArray Sent = Server.Last().Body;
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("belgeTuru")), QStringLiteral("UYGULAMA_YANITI_UBL"));
  const QByteArray Xml = QByteArray::fromBase64(QnbValue(Sent, QStringLiteral("veri")).toLatin1());
  EXPECT_TRUE(Xml.contains("RED")) << Xml.constData();
  EXPECT_TRUE(Xml.contains("Tutar hatalı"));
  EXPECT_TRUE(Xml.contains("9876543210"));
  // The hash has to match the decoded document, not the base64 text that carries it.
  EXPECT_EQ(QnbValue(Sent, QStringLiteral("belgeHash")), DkEGenelU::MD5Hex(QString::fromUtf8(Xml)));

  // An acceptance marks nothing.
  const qsizetype Marks = Ops(QStringLiteral("belgelerAlindi")).size();
  EXPECT_TRUE(Client->AcceptInvoice(QStringLiteral("U-IN")));
  EXPECT_EQ(Ops(QStringLiteral("belgelerAlindi")).size(), Marks);

  // A downloaded zip whose entry leaves the temporary folder writes nothing and fails.
  Server.Reply(QStringLiteral("gelenBelgeleriIndirExt"),
               "<return>" + EFaturaTest::ZipOfOneFile("../kacak.xml", QnbInvoice()).toBase64() + "</return>");
  EXPECT_THROW(Client->AcceptInvoice(QStringLiteral("U-IN")), std::exception);
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("kacak.xml")));
  // The outgoing document is asked for first and its answer is still good, so this read never
  // needs the incoming zip. Once the outgoing read fails below, the fallback meets the bad entry;
  // GetInvoice then reports an error in its result, whereas AcceptInvoice throws.
  auto Info = Client->GetInvoice(false, QStringLiteral("U-IN"));
  EXPECT_EQ(Info->ErrorCode, 0);
  Server.HttpError(QStringLiteral("gidenBelgeleriIndirEttn"), "<html/>");
  Info = Client->GetInvoice(false, QStringLiteral("U-IN"));
  EXPECT_EQ(Info->ServiceResult, Error);
  EXPECT_FALSE(QFile::exists(Testing::Home() + QStringLiteral("kacak.xml")));

  // The invoice cannot be read back: the error reaches the caller.
  Server.Reply(QStringLiteral("gelenBelgeleriIndirExt"), "<return><resultCode>AE00100</resultCode><resultText>Yok"
                                                          "</resultText></return>");
  EXPECT_THROW(Client->AcceptInvoice(QStringLiteral("U-YOK")), std::exception);

  // The schema check stands last because a skip leaves the test at once: without the schemas, the
  // checks above have still run. Xml is the rejection captured earlier, not the later acceptance.
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
    GTEST_FAIL() << "xmllint is not installed (scripts/install-deps.sh installs it)";
  if (!QFile::exists(QnbSchemaDir() + QStringLiteral("UBL-ApplicationResponse-2.1.xsd")))
    GTEST_SKIP() << "the OASIS UBL 2.1 schemas are not in " << QnbSchemaDir().toStdString();
  const QStringList Errors = QnbSchemaErrors(Xml, QStringLiteral("UBL-ApplicationResponse-2.1.xsd"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(DkEFatura_QNB, WhatAsksNothingSendsNothingAndConnectAfterDisConnectWorks) {
  // The login is already in the log, so "nothing sent" means that the number of calls stays the
  // same.
  const qsizetype Before = Server.Calls().size();
  EXPECT_FALSE(Client->CheckEArchiveState(QStringLiteral("U-1")));
  EXPECT_FALSE(Client->GetCustomerList(0));
  EXPECT_FALSE(Client->GetCustomerList2(0, 1));
  Client->GetInvoiceXML(QStringLiteral("U-1"), Testing::Home() + QStringLiteral("x.xml"));
  EXPECT_EQ(Server.Calls().size(), Before);

  Client->DisConnect();
  EXPECT_FALSE(Client->Active());
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  // Without a connection the query does not throw: it returns false and leaves the reason in the
  // list object.
  EXPECT_FALSE(Client->CheckCustomer(QStringLiteral("1"), L));
  EXPECT_EQ(L->ServiceResultDescription, QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  EXPECT_TRUE(Client->Connect(true));
  // The last call being wsLogin shows that the second Connect logs in anew and does not just reuse
  // the earlier login.
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("wsLogin"));

  // A refused login: false, or the message with the error shown.
  Client->DisConnect();
  Server.Reply(QStringLiteral("wsLogin"), "<return><resultCode>AE00100</resultCode><resultText>Hatalı</resultText></return>");
  EXPECT_FALSE(Client->Connect(false));
  try {
    Client->Connect(true);
    // Reached only if Connect did not throw. Without it the test would pass when the exception is
    // missing.
    ADD_FAILURE() << "no error";
  } catch (const std::exception &E) {
    EXPECT_EQ(QString::fromUtf8(E.what()),
              QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır."));
  }
}

} // namespace QnbClientTest

// The sender record's bytes, Base64, digest and zip as the integrators and the outside
// tools read them; the receiver's mobile number; the result arrays that own their
// elements; and the facade that makes the client of an integrator kind and hears its
// sends.
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"

#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace DkEFaturaU;

namespace {

// Runs a tool of the system on a file; the test fails when the tool cannot run.
QByteArray RunTool(const QString &ATool, const QStringList &AArgs) {
  // The path is searched before the start, so a missing tool is named as such instead of showing
  // up as a failed run. ADD_FAILURE does not stop the test: the caller goes on with an empty
  // array, and its comparison usually fails as well.
  if (QStandardPaths::findExecutable(ATool).isEmpty()) {
    ADD_FAILURE() << ATool.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
    return QByteArray();
  }
  QProcess P;
  P.start(ATool, AArgs);
  // waitForFinished is false both when the process never started and when 30 seconds pass. The
  // exit code is read only after it returned true, since an unfinished process has no valid one.
  if (!P.waitForFinished(30000) || P.exitCode() != 0) {
    ADD_FAILURE() << ATool.toStdString() << " failed: " << P.readAllStandardError().constData();
    return QByteArray();
  }
  return P.readAllStandardOutput();
}

// Writes the bytes to a file that an outside tool can open and returns its path. Home() and the
// name are joined without a separator, so Home() has to end in one. The QFile closes when it
// leaves scope, which flushes the bytes before the caller starts a tool on the path.
QString WriteBytes(const QString &AName, const QByteArray &ABytes) {
  const QString F = Testing::Home() + AName;
  QFile Out(F);
  EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
  Out.write(ABytes);
  return F;
}

} // namespace

TEST(DkEFSenderType, TheUBLTextBecomesUTF8BytesBase64ADigestAndAZip) {
  DkEF_SenderType S;
  EXPECT_FALSE(S.InternetSatis);
  EXPECT_FALSE(S.XSLT_YUKLENDI);
  ASSERT_NE(S.InternetSatisDetay, nullptr);
  const QString Ubl = QStringLiteral("<Invoice>\n<cbc:Note>Kuşadası</cbc:Note>\n</Invoice>");
  S.SetUBLXML(Ubl);
  EXPECT_EQ(S.UBLXML(), Ubl);
  // A copy, because the second SetUBLXML further down replaces the member's bytes.
  const QByteArray Bytes = S.UBLXMLByteValue;
  // The literal is split after \x9F because a, d and a are hex digits too, and the compiler would
  // read them into the escape. C5 9F is the UTF-8 form of ş.
  EXPECT_TRUE(Bytes.contains("Ku\xC5\x9F" "ada"));
  // The raw bytes carry no byte-order mark, whereas the zip entry below starts with one. Digest
  // and Base64 belong to the form without the mark.
  EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_FALSE(S.UBLXMLBASE64.contains(QLatin1Char('\n')));
  EXPECT_FALSE(S.UBLXMLBASE64.contains(QLatin1Char('\r')));
  EXPECT_EQ(QByteArray::fromBase64(S.UBLXMLBASE64.toLatin1()), Bytes);

  // md5sum of the very bytes, in capitals.
  const QString Raw = WriteBytes(QStringLiteral("ubl.raw"), Bytes);
  // md5sum prints 32 hex digits, then blanks and the file name, so left(32) keeps the digest
  // alone. Its digits are small letters, hence toUpper.
  const QByteArray Sum = RunTool(QStringLiteral("md5sum"), {Raw}).left(32).toUpper();
  EXPECT_EQ(S.UBLMD5(), QString::fromLatin1(Sum));

  // The zip holds the one entry, with a byte-order mark and CR LF line ends.
  const QString Zip = WriteBytes(QStringLiteral("ubl.zip"), S.UBLXMLZipByteValue);
  // With -Z1 unzip prints the entry names alone, one on a line. Equality with a single line
  // therefore also proves that there is no second entry.
  const QByteArray List = RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), Zip});
  EXPECT_EQ(List, QByteArray("EStateUbl.xml\n"));
  const QByteArray Entry = RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), Zip, QStringLiteral("EStateUbl.xml")});
  // The text set above has two bare LFs and no line end after its last line. The entry has CR LF
  // after all three lines, so a final line end is added as well as the two converted.
  EXPECT_EQ(Entry, QByteArray("\xEF\xBB\xBF<Invoice>\r\n<cbc:Note>Ku\xC5\x9F" "adas\xC4\xB1</cbc:Note>\r\n</Invoice>\r\n"));
  // The temporary folder keeps the last two files.
  EXPECT_TRUE(QFile::exists(Testing::Home() + QStringLiteral("Temp/EStateUbl.xml")));
  EXPECT_TRUE(QFile::exists(Testing::Home() + QStringLiteral("Temp/EStateUbl.zip")));

  // An empty text: empty bytes and Base64, an entry of only the byte-order mark.
  S.SetUBLXML(QString());
  // An empty text still makes a valid zip: its entry is the three bytes EF BB BF, with no CR LF
  // added, while the byte value and the Base64 are empty.
  EXPECT_TRUE(S.UBLXMLByteValue.isEmpty());
  EXPECT_TRUE(S.UBLXMLBASE64.isEmpty());
  const QString Empty = WriteBytes(QStringLiteral("bos.zip"), S.UBLXMLZipByteValue);
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), Empty}), QByteArray("EStateUbl.xml\n"));
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), Empty, QStringLiteral("EStateUbl.xml")}),
            QByteArray("\xEF\xBB\xBF"));
  // This is the well-known MD5 of zero bytes, so the digest is taken over the empty byte value and
  // not over the zip entry, which would have three bytes.
  EXPECT_EQ(S.UBLMD5(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST(DkEFSenderType, TheMobileNumberInTheIntegratorsForm) {
  // Blanks and the plus sign go. 0532 123 45 67 becomes 05321234567 and then 905321234567; the ten
  // digits 5321234567 gain 90; a number already starting with 90 stays. What does not look like
  // such a number gets no prefix: 12345 stays, and +1 555 1234 becomes 15551234. Blank input gives
  // an empty text.
  const struct {
    const char *Entered;
    const char *Sent;
  } Cases[] = {
      {"0532 123 45 67", "905321234567"}, {"5321234567", "905321234567"}, {"+905321234567", "905321234567"},
      {" 532 123 4567 ", "905321234567"}, {"  ", ""},                     {"", ""},
      {"12345", "12345"},                 {"+1 555 1234", "15551234"},
  };
  DkEF_SenderType S;
  for (const auto &C : Cases) {
    S.SetMobil(QString::fromUtf8(C.Entered));
    EXPECT_EQ(S.Mobil(), QString::fromUtf8(C.Sent)) << C.Entered;
  }
}

namespace {

// Counts the destructor runs of both classes below. It outlives a test, so it is set to 0 before
// each counted block.
int GDestroyed = 0;

class TCountedState : public DkEF_InvoiceState {
public:
  // The lists hold pointers to the base class, so this runs only because the base destructor is
  // virtual; override makes the compiler insist on that.
  ~TCountedState() override { ++GDestroyed; }
};

class TCountedCustomer : public DkEF_EInvoiceCustomer {
public:
  ~TCountedCustomer() override { ++GDestroyed; }
};

} // namespace

TEST(DkEFResults, ArraysFreeTheirElements) {
  GDestroyed = 0;
  {
    // The inner block ends the envelope's life, and the count is read after it. Freeing the
    // envelope has to free the three states in its list.
    auto E = std::make_unique<DkEF_EnvelopeState>();
    for (int I = 0; I < 3; ++I)
      E->Invoices.push_back(std::make_unique<TCountedState>());
  }
  EXPECT_EQ(GDestroyed, 3);
  GDestroyed = 0;
  {
    // One deleted and two inserted customers make three, so both lists have to free what they
    // hold.
    DkEF_EInvoiceCustomerListUpdate U;
    U.DeletedList.push_back(std::make_unique<TCountedCustomer>());
    U.InsertedList.push_back(std::make_unique<TCountedCustomer>());
    U.InsertedList.push_back(std::make_unique<TCountedCustomer>());
  }
  EXPECT_EQ(GDestroyed, 3);
}

namespace {

// The hotel's facade hears the sends.
class THotelFacade : public TDkEFatura {
public:
  using TDkEFatura::TDkEFatura;
  // Object is borrowed: the result belongs to the caller of the send, so the pointer may be used
  // only while that caller keeps the result.
  struct TEvent {
    TEventType Code;
    TProcessState State;
    TObject *Object;
  };
  QList<TEvent> Events;
  void ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) override {
    Events << TEvent{AEventCode, AState, AResultObject};
  }
};

} // namespace

TEST(DkEFacade, KindOneMakesTheDTPClientWhoseSendReachesTheOverriddenProcessEvents) {
  // The loopback server's certificate comes from the test authority. Without this call Connect
  // would refuse it.
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  Testing::TLoopbackSoapServer Server(TDkEFatura_DTP::ServiceNamespace());
  Server.Reply(QStringLiteral("GetFormsAuthenticationTicket"),
               "<GetFormsAuthenticationTicketResult>BILET-1</GetFormsAuthenticationTicketResult>");
  Server.Reply(QStringLiteral("SendInvoiceData"),
               "<SendInvoiceDataResult><ServiceResult>Error</ServiceResult>"
               "<ServiceResultDescription>Şema hatası</ServiceResultDescription><ErrorCode>12</ErrorCode>"
               "</SendInvoiceDataResult>");
  QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  // The client reads its server address from this file, so the file is written and closed before
  // Connect is called.
  F.write(("DTP=" + Server.Url()).toUtf8());
  F.close();

  THotelFacade Facade;
  EXPECT_EQ(Facade.Integrator, nullptr);
  Facade.SetIntegratorType(DkEGenelU::IT_DTP);
  // The cast gives null for a client of another class, so it checks the kind that was made and
  // gives access to its own members.
  auto *Dtp = dynamic_cast<TDkEFatura_DTP *>(Facade.Integrator);
  ASSERT_NE(Dtp, nullptr);
  EXPECT_EQ(Dtp->Owner(), &Facade);
  EXPECT_EQ(Facade.IntegratorType(), DkEGenelU::IT_DTP);

  // 0 and an unknown kind keep the client.
  for (int Kind : {0, 6}) {
    Facade.SetIntegratorType(DkEGenelU::TEF_IntegratorType(Kind));
    EXPECT_EQ(Facade.Integrator, Dtp);
    EXPECT_EQ(Facade.ComponentCount(), 1);
  }

  // A new client of the kind replaces the old one, which is freed.
  Facade.SetIntegratorType(DkEGenelU::IT_DTP);
  // A count of 1 and not 2 shows that the old client left its owner. Dtp points to the freed
  // client from here on, so the lines below go through Facade.Integrator.
  EXPECT_EQ(Facade.ComponentCount(), 1);
  ASSERT_NE(Facade.Integrator, nullptr);

  ASSERT_TRUE(Facade.Integrator->Connect(true));
  DkEF_SenderType Sender;
  Sender.SetUBLXML(QStringLiteral("<Invoice/>"));
  auto Result = Facade.Integrator->SendInvoice(&Sender);
  ASSERT_EQ(Facade.Events.size(), 1);
  EXPECT_EQ(Facade.Events[0].Code, ET_SendInvoice);
  // An Error in the service's answer is not an exception: the send returns its result and the
  // event carries the state Error.
  EXPECT_EQ(Facade.Events[0].State, Error);
  // The event hands over the very object that the send returns, not a copy of it.
  EXPECT_EQ(Facade.Events[0].Object, Result.get());
  EXPECT_EQ(Result->ServiceResultDescription, QStringLiteral("Şema hatası"));
  EXPECT_EQ(Result->ErrorCode, 12);
}

TEST(DkEFacade, CompanyInfoIsCopied) {
  TDkEFatura Facade;
  Facade.AssignedCompanyInfo({QStringLiteral("DOLMATEK"), QStringLiteral("127.0.0.1"), QStringLiteral("Misafira")});
  EXPECT_EQ(Facade.OtherInformations.CompanyName, QStringLiteral("DOLMATEK"));
  EXPECT_EQ(Facade.OtherInformations.ApplicationName_Version, QStringLiteral("Misafira"));
}

TEST(LoopbackSoapServer, ASoap11ServiceAnswersItsOperationsAndFaultsTheUnknownOnes) {
  Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
  const QString Ns = QStringLiteral("http://servis.example/");
  // SOAP 1.1 has to be named here; the servers made without this argument speak SOAP 1.2.
  Testing::TLoopbackSoapServer Server(Ns, Net::soap11);
  Server.Reply(QStringLiteral("Sor"), "<SorResult>evet</SorResult>");
  Net::THTTPRIO Rio;
  Rio.URL = Server.Url();
  // The first argument is the SOAP action, the second the operation element. Call returns the
  // element inside the body, which the server names after the operation with Response added.
  const Net::TSoapNode R = Rio.Call(Ns + QStringLiteral("Sor"), Net::TSoapNode(Ns, QStringLiteral("Sor")));
  EXPECT_EQ(R.Name, QStringLiteral("SorResponse"));
  EXPECT_EQ(R.Namespace, Ns);
  ASSERT_TRUE(R.Child(QStringLiteral("SorResult")));
  EXPECT_EQ(R.Child(QStringLiteral("SorResult"))->Text, QStringLiteral("evet"));
  EXPECT_EQ(Server.Last().Action, Ns + QStringLiteral("Sor"));
  // SOAP 1.1 is sent as text/xml, SOAP 1.2 as application/soap+xml, so the content type shows the
  // version in use.
  EXPECT_TRUE(Server.Last().ContentType.startsWith("text/xml"));
  try {
    Rio.Call(Ns + QStringLiteral("Yok"), Net::TSoapNode(Ns, QStringLiteral("Yok")));
    ADD_FAILURE() << "no fault";
  } catch (const ESOAPFault &E) {
    EXPECT_EQ(E.FaultString, QStringLiteral("Bilinmeyen işlem: Yok"));
  }
  // The text has angle brackets and an ampersand on purpose: it comes back whole only if the
  // server escapes it and the client unescapes it.
  Server.Fail(QStringLiteral("Sor"), Testing::TLoopbackSoapServer::fFault, QStringLiteral("<Kapalı & bakımda>"));
  try {
    Rio.Call(Ns + QStringLiteral("Sor"), Net::TSoapNode(Ns, QStringLiteral("Sor")));
    ADD_FAILURE() << "no fault";
  } catch (const ESOAPFault &E) {
    EXPECT_EQ(E.FaultString, QStringLiteral("<Kapalı & bakımda>"));
  }
  // fNone ends the failure and the reply given at the start answers again, so Fail does not
  // discard a stored reply.
  Server.Fail(QStringLiteral("Sor"), Testing::TLoopbackSoapServer::fNone);
  EXPECT_NO_THROW(Rio.Call(Ns + QStringLiteral("Sor"), Net::TSoapNode(Ns, QStringLiteral("Sor"))));
  // Calls answered with a fault are recorded too: one success, the unknown operation, the forced
  // fault and the last success make four.
  EXPECT_EQ(Server.Operations(), QStringList({"Sor", "Yok", "Sor", "Sor"}));
}

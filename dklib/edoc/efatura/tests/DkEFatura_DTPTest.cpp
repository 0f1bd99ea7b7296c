// The DTP client against a loopback integration service: the requests on the wire
// (SOAP 1.2, the action, the arguments in order with the ticket first), the choices a
// send makes, the dates it asks for, the fetched files, the login and its failures, the
// service's errors and silences, what the log files and the error texts show of the
// secrets, and the certificate check.
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"

#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace DkEFaturaU;
using Testing::TLoopbackSoapServer;

namespace {

// The password and the ticket are texts that occur nowhere else in the requests and answers, so
// finding one of them in a log file or a message can only mean that it got there from the client.
const QString CPassword = QStringLiteral("Gizli-Parola-42");
const QString CTicket = QStringLiteral("BILET-7F3A9");

// Wraps the content in the element named after the operation with Result added, which is where the
// client looks for an answer. The loopback server adds the Response element and the envelope
// around it.
QByteArray Result(const char *AOperation, const QByteArray &AContent) {
  return "<" + QByteArray(AOperation) + "Result>" + AContent + "</" + QByteArray(AOperation) + "Result>";
}

// The service's answers as its description gives them.
void DTPReplies(TLoopbackSoapServer &S) {
  // The login's answer is plain text: the content of the result element is the ticket itself,
  // which the client then sends with its later requests.
  S.Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", CTicket.toUtf8()));
  const QByteArray Customer =
      "<ServiceResult>Successful</ServiceResult><CustomerInfoList><EInvoiceCustomerResult>"
      "<TaxIdOrPersonalId>1234567890</TaxIdOrPersonalId><Alias>urn:mail:defaultpk@firma.com</Alias>"
      "<IsExist>true</IsExist></EInvoiceCustomerResult></CustomerInfoList>";
  S.Reply("CheckCustomerTaxId", Result("CheckCustomerTaxId", Customer));
  S.Reply("GetTaxIdListbyDate", Result("GetTaxIdListbyDate", Customer));
  S.Reply("GetEInvoiceReceiverListUpdates",
          Result("GetEInvoiceReceiverListUpdates", "<ServiceResult>Successful</ServiceResult><InsertedList>"
                                                   "<EInvoiceCustomerResult><Alias>a</Alias></EInvoiceCustomerResult>"
                                                   "</InsertedList>"));
  const QByteArray Envelope = "<ServiceResult>Successful</ServiceResult><Invoices><InvoiceStateResult>"
                              "<ServiceResult>Successful</ServiceResult><UUID>U-1</UUID><StatusCode>25</StatusCode>"
                              "</InvoiceStateResult></Invoices>";
  // The four send operations give the same answer, so a test tells them apart by the operation the
  // server recorded and not by the result.
  for (const char *Op : {"SendInvoiceData", "SendInvoiceDataWithTemplateCode", "SendEArchiveData",
                         "SendEArchiveDataWithTemplateCode"})
    S.Reply(Op, Result(Op, Envelope));
  for (const char *Op : {"CheckInvoiceState", "CheckInvoiceStateWithReconciliationID"})
    S.Reply(Op, Result(Op, "<ServiceResult>Successful</ServiceResult><UUID>U-1</UUID><StatusCode>1300</StatusCode>"));
  S.Reply("CheckEArchiveInvoiceState",
          Result("CheckEArchiveInvoiceState",
                 "<ServiceResult>Successful</ServiceResult><InvoiceStatusCode>130</InvoiceStatusCode>"));
  const QByteArray Pack = "<ServiceResult>Successful</ServiceResult><Invoices><InvoiceInfoResult><UUID>G-1</UUID>"
                          "</InvoiceInfoResult><InvoiceInfoResult><UUID>G-2</UUID></InvoiceInfoResult></Invoices>";
  S.Reply("GetAvailableInvoices", Result("GetAvailableInvoices", Pack));
  S.Reply("GetAvailableInvoicesByDate", Result("GetAvailableInvoicesByDate", Pack));
  const QByteArray Info = "<ServiceResult>Successful</ServiceResult><UUID>G-1</UUID><Payableamount>10.5</Payableamount>"
                          "<ReturnValue>" +
                          QByteArray("%PDF-1.4 belge").toBase64() + "</ReturnValue>";
  // One content serves all five fetches, so even the XML fetch delivers the PDF text. The tests
  // compare bytes, which shows that the client writes what it got without looking at the format.
  for (const char *Op : {"GetInvoiceWithOutFlag", "GetInvoicePDF", "GetEArchiveInvoice", "GetInvoiceXML", "GetInvoice"})
    S.Reply(Op, Result(Op, Info));
  for (const char *Op : {"AcceptInvoice", "RejectInvoice"})
    S.Reply(Op, Result(Op, "<ServiceResult>Successful</ServiceResult><AcceptOrRejectInvoice>true</AcceptOrRejectInvoice>"));
  S.Reply("ProcessDataWithCode", Result("ProcessDataWithCode", "<ServiceResult>Successful</ServiceResult>"));
}

// A program folder whose override file names the loopback service.
void PointAt(const TLoopbackSoapServer &S) {
  // Opening for writing empties the file, so a second PointAt replaces the first server. The key
  // is in small letters here and in capitals in the facade test; both are understood. F closes at
  // the end of the function, before the test connects.
  QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(("dtp=" + S.Url()).toUtf8());
}

// The login sends these three values, and without a password CheckUserInfo reports false.
void SetUser(TDkEFatura_DTP &C) {
  C.SetCorpCode(QStringLiteral("FIRMA1"));
  C.SetUserName(QStringLiteral("otel"));
  C.SetPassword(CPassword);
}

// A missing file reads as empty, so a check that a text is absent says something only next to a
// check that another text is present.
QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// xmllint's answer to an XPath expression over the request's bytes; the test fails when
// xmllint cannot run or read them.
QString XPath(const QByteArray &ARequest, const QString &AExpression) {
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
    ADD_FAILURE() << "xmllint is not installed (scripts/install-deps.sh installs it)";
    return QString();
  }
  // The counter gives each request a file of its own, istek1.xml, istek2.xml and so on, so those
  // of a failed test can be looked at one by one.
  static int N = 0;
  const QString File = Testing::Home() + QStringLiteral("istek%1.xml").arg(++N);
  QFile F(File);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(ARequest);
  // Closed before xmllint starts, since buffered bytes would be missing from what the tool reads.
  F.close();
  QProcess P;
  P.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), AExpression, File});
  EXPECT_TRUE(P.waitForFinished(30000));
  // The expressions used here are string() and count(), which give a value even when nothing
  // matches. A wrong name therefore shows as an empty text in the comparison, and a failing run
  // means XML that cannot be read.
  if (P.exitCode() != 0)
    ADD_FAILURE() << "xmllint: " << P.readAllStandardError().constData();
  // xmllint ends its output with a line end, which trimmed() removes together with blanks around
  // the value.
  return QString::fromUtf8(P.readAllStandardOutput()).trimmed();
}

class DkEFatura_DTP : public testing::Test {
protected:
  // The members are already built when this runs, so the server has its address. The authority,
  // the answers, the address file and the user all have to be in place before a test calls
  // Connect; a test body begins with that call.
  void SetUp() override {
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    // A fatal failure in SetUp keeps the test body from running, so a missing certificate is
    // reported once and not as a row of failed connections.
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    DTPReplies(Server);
    PointAt(Server);
    SetUser(Client);
  }
  // Declared before the client, so it is destroyed after it and the client never outlives its
  // server.
  TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
  TDkEFatura_DTP Client;
};

} // namespace

TEST_F(DkEFatura_DTP, EveryRequestIsSoap12WithItsActionAndItsArgumentsInOrder) {
  // The login comes first because the other operations need the ticket it brings.
  ASSERT_TRUE(Client.Connect(true));
  EXPECT_EQ(Client.Ticket, CTicket);
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  Client.CheckCustomer(QStringLiteral("1234567890"), L);
  Client.GetCustomerList(EncodeDate(2024, 5, 1));
  // Unlike the call before it, this one takes a start and an end date and goes to the operation
  // for list updates.
  Client.GetCustomerList2(EncodeDate(2024, 11, 10), EncodeDate(2024, 11, 20));
  DkEF_SenderType Sender;
  Sender.SetUBLXML(QStringLiteral("<Invoice>ş</Invoice>"));
  Sender.MapCode = QStringLiteral("MAP");
  Client.SendInvoice(&Sender);
  Client.SendEArchive(&Sender);
  // The same record is sent again with a template code, which moves both sends to their
  // WithTemplateCode operations. Four sends thus cover four operations.
  Sender.TemplateCode = QStringLiteral("OTL");
  Client.SendInvoice(&Sender);
  Client.SendEArchive(&Sender);
  Client.CheckInvoiceState(QStringLiteral("U-1"));
  Client.CheckEArchiveState(QStringLiteral("U-1"));
  Client.GetAvaliableInvoice();
  // false asks for the fetch that does not flag the invoice, GetInvoiceWithOutFlag. The flagging
  // GetInvoice is reached through InvoiceToArchive.
  Client.GetInvoice(false, QStringLiteral("G-1"));
  // true fetches from the e-archive with GetEArchiveInvoice, the false in the next line uses
  // GetInvoicePDF. The target files have to be new, because an existing file is not fetched.
  Client.GetInvoicePDF(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("a.pdf"), true, IyGiden);
  Client.GetInvoicePDF(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("b.pdf"), false, IyGelen);
  Client.GetInvoiceXML(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("c.xml"));
  Client.AcceptInvoice(QStringLiteral("G-1"));
  Client.RejectInvoice(QStringLiteral("G-1"), QStringLiteral("Yanlış tutar"));
  // Makes two requests: ProcessDataWithCode, then GetInvoice. That is why 20 calls after the login
  // would be counted where 19 are written.
  Client.InvoiceToArchive(QStringLiteral("G-1"));
  Client.CheckInvoiceStateWithReconciliationID(QStringLiteral("R-9"));
  // Dates of 0 do not stop the request; StartDate and EndDate are still sent as elements.
  Client.GetAvaliableInvoiceByDate(0, 0);

  // Each operation with its argument names in the order they have on the wire. A new operation of
  // the client needs an entry here, an answer in DTPReplies and a call above.
  const QMap<QString, QStringList> Wire = {
      {"GetFormsAuthenticationTicket", {"CorporateCode", "LoginName", "Password"}},
      {"CheckCustomerTaxId", {"Ticket", "TaxIdOrPersonalId"}},
      {"GetTaxIdListbyDate", {"Ticket", "StartDate"}},
      {"GetEInvoiceReceiverListUpdates", {"Ticket", "StartDate", "EndDate"}},
      {"SendInvoiceData", {"Ticket", "FileType", "InvoiceRawData", "CorporateCode", "MapCode", "ReceiverPostboxName"}},
      {"SendInvoiceDataWithTemplateCode",
       {"Ticket", "FileType", "InvoiceRawData", "CorporateCode", "MapCode", "ReceiverPostboxName", "TemplateCode"}},
      {"SendEArchiveData", {"Ticket", "FileType", "InvoiceRawData", "CorporateCode", "MapCode"}},
      {"SendEArchiveDataWithTemplateCode", {"Ticket", "FileType", "InvoiceRawData", "CorporateCode", "MapCode", "TemplateCode"}},
      {"CheckInvoiceState", {"Ticket", "UUID"}},
      {"CheckEArchiveInvoiceState", {"Ticket", "InvoiceNumber", "InvoiceNumberType"}},
      {"GetAvailableInvoices", {"Ticket", "CorporateCode"}},
      {"GetInvoiceWithOutFlag", {"Ticket", "UUID"}},
      {"GetEArchiveInvoice", {"Ticket", "Value", "ValueType", "FileType"}},
      {"GetInvoicePDF", {"Ticket", "UUID"}},
      {"GetInvoiceXML", {"Ticket", "UUID"}},
      {"AcceptInvoice", {"Ticket", "UUID"}},
      {"RejectInvoice", {"Ticket", "UUID", "Description"}},
      {"ProcessDataWithCode", {"Ticket", "fileContent", "fileType", "code", "direction"}},
      {"GetInvoice", {"Ticket", "UUID"}},
      {"CheckInvoiceStateWithReconciliationID", {"Ticket", "ReconciliationId"}},
      {"GetAvailableInvoicesByDate", {"Ticket", "CorporateCode", "StartDate", "EndDate"}},
  };
  // Copied once after the last client call, so the loop and the lookups below work on the same
  // list.
  const auto Calls = Server.Calls();
  QSet<QString> Seen;
  const QString Ns = TDkEFatura_DTP::ServiceNamespace();
  for (const auto &C : Calls) {
    SCOPED_TRACE(C.Operation.toStdString());
    Seen << C.Operation;
    // Fatal on purpose: value() gives an empty list for an unknown operation and would hide the
    // reason of the failure.
    ASSERT_TRUE(Wire.contains(C.Operation));
    // SOAP 1.2 has its own content type; SOAP 1.1 would send text/xml.
    EXPECT_TRUE(C.ContentType.startsWith("application/soap+xml")) << C.ContentType.constData();
    EXPECT_EQ(C.Action, Ns + C.Operation);
    // Elements are matched by local-name() because the expression has no prefixes bound to
    // namespaces. The envelope's namespace is compared too, since that is what separates SOAP 1.2
    // from 1.1.
    const QString Body = QStringLiteral("/*[local-name()='Envelope' and namespace-uri()='%1']/*[local-name()='Body']/*")
                             .arg(Net::CSoap12EnvelopeNs);
    EXPECT_EQ(XPath(C.Body, QStringLiteral("string(namespace-uri(%1))").arg(Body)), Ns);
    EXPECT_EQ(XPath(C.Body, QStringLiteral("string(local-name(%1))").arg(Body)), C.Operation);
    QStringList Names;
    const QString Count = XPath(C.Body, QStringLiteral("count(%1/*)").arg(Body));
    // XPath counts positions from 1, so the loop runs up to and including the count. With three
    // arguments it reads [1], [2] and [3].
    for (int I = 1; I <= Count.toInt(); ++I)
      Names << XPath(C.Body, QStringLiteral("string(local-name(%1/*[%2]))").arg(Body).arg(I));
    // Comparing the lists checks names, number and order together.
    EXPECT_EQ(Names, Wire.value(C.Operation));
    // The login is the one request without a ticket, as it is the one that fetches it.
    if (C.Operation != QLatin1String("GetFormsAuthenticationTicket")) {
      EXPECT_EQ(XPath(C.Body, QStringLiteral("string(%1/*[1])").arg(Body)), CTicket);
    }
  }
  // The loop has shown that each operation seen is in the table, so equal sizes mean that the
  // whole table was called.
  EXPECT_EQ(Seen.size(), Wire.size());

  // What a few of them carry.
  auto Value = [&](const QString &AOperation, const QString &AName) {
    for (const auto &C : Calls)
      if (C.Operation == AOperation)
        return TLoopbackSoapServer::Element(C).Child(AName)->Text;
    return QStringLiteral("<none>");
  };
  // The invoice travels as Base64 of its UTF-8 bytes, without a byte-order mark; C5 9F is ş.
  EXPECT_EQ(QByteArray::fromBase64(Value("SendInvoiceData", "InvoiceRawData").toLatin1()), QByteArray("<Invoice>\xC5\x9F</Invoice>"));
  EXPECT_EQ(Value("SendInvoiceData", "FileType"), QStringLiteral("UBL"));
  EXPECT_EQ(Value("SendInvoiceData", "CorporateCode"), QStringLiteral("FIRMA1"));
  EXPECT_EQ(Value("CheckEArchiveInvoiceState", "InvoiceNumberType"), QStringLiteral("UUID"));
  EXPECT_EQ(Value("GetEArchiveInvoice", "FileType"), QStringLiteral("PDF"));
  EXPECT_EQ(Value("ProcessDataWithCode", "code"), QStringLiteral("FlagInvoiceAsProcessed"));
  EXPECT_EQ(Value("ProcessDataWithCode", "direction"), QStringLiteral("AllDirection"));
  // The invoice to be archived is named in a small XML file inside the argument, with CR LF after
  // each line, the last one included.
  EXPECT_EQ(QByteArray::fromBase64(Value("ProcessDataWithCode", "fileContent").toLatin1()),
            QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Invoices>\r\n<UUID>G-1</UUID>\r\n</Invoices>\r\n"));
  EXPECT_EQ(Value("RejectInvoice", "Description"), QStringLiteral("Yanlış tutar"));
  // The list is asked for from one day before the given date: 2024-05-01 becomes 2024-04-30.
  EXPECT_EQ(Value("GetTaxIdListbyDate", "StartDate"), QStringLiteral("2024-04-30T00:00:00"));
  // The start moves back a day here as well, from the 10th to the 9th, while the end date below
  // stays at the 20th.
  EXPECT_EQ(Value("GetEInvoiceReceiverListUpdates", "StartDate"), QStringLiteral("2024-11-09T00:00:00"));
  EXPECT_EQ(Value("GetEInvoiceReceiverListUpdates", "EndDate"), QStringLiteral("2024-11-20T00:00:00"));
  // The fetched files hold the answer's bytes.
  EXPECT_EQ(ReadFile(Testing::Home() + QStringLiteral("b.pdf")), QByteArray("%PDF-1.4 belge"));
  EXPECT_EQ(ReadFile(Testing::Home() + QStringLiteral("c.xml")), QByteArray("%PDF-1.4 belge"));
}

TEST_F(DkEFatura_DTP, TheSendChoosesMailboxAndOperationAsTheRecordSays) {
  ASSERT_TRUE(Client.Connect(false));
  // Blank text counts as not given: a blank mailbox is sent as defaultpk and a blank template code
  // selects the plain operation. Text that is not blank is sent exactly as entered, so the blanks
  // around pk@a and OTL stay.
  const struct {
    const char *PostBox;
    const char *TemplateCode;
    const char *Operation;
    const char *Mailbox;
  } Cases[] = {
      {"   ", "", "SendInvoiceData", "defaultpk"},
      {"", "   ", "SendInvoiceData", "defaultpk"},
      {" pk@a ", "OTL", "SendInvoiceDataWithTemplateCode", " pk@a "},
      {"urn:mail:pk@firma.com", " OTL ", "SendInvoiceDataWithTemplateCode", "urn:mail:pk@firma.com"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.PostBox);
    DkEF_SenderType S;
    S.SetUBLXML(QStringLiteral("<Invoice/>"));
    S.PostBox = QString::fromUtf8(C.PostBox);
    S.TemplateCode = QString::fromUtf8(C.TemplateCode);
    auto R = Client.SendInvoice(&S);
    ASSERT_TRUE(R);
    EXPECT_EQ(R->ServiceResult, Successful);
    ASSERT_EQ(R->Invoices.size(), 1u);
    EXPECT_EQ(R->Invoices[0]->StatusCode, 25);
    const auto Last = Server.Last();
    EXPECT_EQ(Last.Operation, QString::fromUtf8(C.Operation));
    const Net::TSoapNode Op = TLoopbackSoapServer::Element(Last);
    EXPECT_EQ(Op.Child(QStringLiteral("ReceiverPostboxName"))->Text, QString::fromUtf8(C.Mailbox));
    // The plain operation has no TemplateCode element at all, so the text is compared only where
    // the element exists.
    if (Op.Child(QStringLiteral("TemplateCode"))) {
      EXPECT_EQ(Op.Child(QStringLiteral("TemplateCode"))->Text, QString::fromUtf8(C.TemplateCode));
    }
  }
  // The e-archive send likewise, and its event.
  QList<TEventType> Events;
  // The handler keeps a reference to the local list, and the client outlives this function, so
  // nothing may be sent after the test body ends.
  Client.FProcessEvents = [&](TEventType ACode, TProcessState, TObject *) { Events << ACode; };
  DkEF_SenderType S;
  S.TemplateCode = QStringLiteral("  ");
  S.SetUBLXML(QStringLiteral("<Invoice/>"));
  auto A = Client.SendEArchive(&S);
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("SendEArchiveData"));
  // One send gives exactly one event, and the e-archive has an event code of its own.
  EXPECT_EQ(Events, QList<TEventType>({ET_SendEArchive}));
}

TEST_F(DkEFatura_DTP, TheChangesOfTheUserListAreAskedFrom23October2024AtTheEarliest) {
  ASSERT_TRUE(Client.Connect(false));
  // The start moves back one day and is then raised to 2024-10-23 if it lies before it. 2024-01-01
  // is raised, 2024-10-24 lands exactly on the limit, 2024-11-10 gives 2024-11-09, and 2025-02-01
  // 13:30 gives 2025-01-31 13:30, so the time of day is kept.
  const struct {
    TDateTime Start;
    const char *Asked;
  } Cases[] = {
      {EncodeDate(2024, 1, 1), "2024-10-23T00:00:00"},
      {EncodeDate(2024, 10, 24), "2024-10-23T00:00:00"},
      {EncodeDate(2024, 11, 10), "2024-11-09T00:00:00"},
      {EncodeDateTime(2025, 2, 1, 13, 30, 0, 0), "2025-01-31T13:30:00"},
  };
  for (const auto &C : Cases) {
    auto U = Client.GetCustomerList2(C.Start, EncodeDate(2025, 3, 1));
    EXPECT_EQ(U->InsertedList.size(), 1u);
    EXPECT_EQ(TLoopbackSoapServer::Element(Server.Last()).Child(QStringLiteral("StartDate"))->Text,
              QString::fromUtf8(C.Asked));
  }
}

TEST_F(DkEFatura_DTP, FetchesCheckAndServiceErrors) {
  ASSERT_TRUE(Client.Connect(false));
  // A file that is already there is not asked for.
  const QString Pdf = Testing::Home() + QStringLiteral("var.pdf");
  QFile F(Pdf);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("eski");
  F.close();
  // The number of calls is taken after the login, so an unchanged number below proves that no
  // request went out.
  const int Before = Server.Calls().size();
  // Null tells the caller that nothing was fetched. Callers have to expect it whenever the target
  // file may exist.
  EXPECT_EQ(Client.GetInvoicePDF(QStringLiteral("G-1"), Pdf, false, IyGiden), nullptr);
  Client.GetInvoiceUBL(QStringLiteral("G-1"), Pdf);
  EXPECT_EQ(Server.Calls().size(), Before);
  EXPECT_EQ(ReadFile(Pdf), QByteArray("eski"));
  // The same invoice with a path that does not exist yet is fetched, and the result carries the
  // record's fields besides the file.
  auto Info = Client.GetInvoicePDF(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("yeni.pdf"), false, IyGiden);
  ASSERT_TRUE(Info);
  EXPECT_DOUBLE_EQ(double(Info->Payableamount), 10.5);

  // A number the integrator does not know: false, and the empty list is handed out.
  Server.Reply("CheckCustomerTaxId", Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult>"
                                                                  "<CustomerInfoList/>"));
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  // The return value says whether the number is known; the list is handed out in either case, so
  // the caller need not test it for null after a false.
  EXPECT_FALSE(Client.CheckCustomer(QStringLiteral("1111111111"), L));
  ASSERT_TRUE(L);
  EXPECT_TRUE(L->CustomerInfoList.empty());
  EXPECT_FALSE(Client.CheckCustomerB(QStringLiteral("1111111111")));
  // The count comes from the two records, G-1 and G-2, in the answer to the list of available
  // invoices.
  EXPECT_EQ(Client.GetAvaliableInvoiceCount(), 2);

  // The service's own errors, each with its text.
  const QByteArray Error = "<ServiceResult>Error</ServiceResult><ServiceResultDescription>Fatura bulunamadı"
                           "</ServiceResultDescription>";
  // A second Reply for an operation replaces the first. These are good SOAP answers with an error
  // inside, unlike the faults of the next test.
  for (const char *Op : {"GetInvoicePDF", "GetInvoiceWithOutFlag", "AcceptInvoice", "ProcessDataWithCode"})
    Server.Reply(Op, Result(Op, Error));
  // Returns the message of the exception, or <no error> if none came, so one comparison checks
  // both that the call raised and what it said. Exceptions of other types pass through and fail
  // the test.
  auto Raises = [](const std::function<void()> &AWork) {
    try {
      AWork();
    } catch (const Exception &E) {
      return E.Message;
    }
    return QStringLiteral("<no error>");
  };
  const QString Missing = Testing::Home() + QStringLiteral("yok.pdf");
  EXPECT_EQ(Raises([&] { Client.GetInvoicePDF(QStringLiteral("G"), Missing, false, IyGiden); }),
            QStringLiteral("Fatura bulunamadı"));
  // The error is raised before anything is written. A file left behind would count as already
  // fetched the next time.
  EXPECT_FALSE(QFile::exists(Missing));
  EXPECT_EQ(Raises([&] { Client.GetInvoice(false, QStringLiteral("G")); }), QStringLiteral("Fatura bulunamadı"));
  // The fetches pass on the service's text as it is, while AcceptInvoice puts Hata Kodu in front
  // and InvoiceToArchive a whole sentence.
  EXPECT_EQ(Raises([&] { Client.AcceptInvoice(QStringLiteral("G")); }), QStringLiteral("Hata Kodu : Fatura bulunamadı"));
  EXPECT_EQ(Raises([&] { Client.InvoiceToArchive(QStringLiteral("G")); }),
            QStringLiteral("Fatura arşivleme işlemi sırasında hata meydana geldi!\r\nHata Kodu : Fatura bulunamadı"));
  // The flagging fetch is made before the error is raised.
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("GetInvoice"));
}

TEST_F(DkEFatura_DTP, FaultsErrorPagesAndSilenceReachTheCaller) {
  ASSERT_TRUE(Client.Connect(false));
  // Three kinds of failure have three exception classes: a SOAP fault gives ESOAPFault, an HTTP
  // error page ESOAPHTTPException, and a broken connection ESOAPTransportException. Callers can
  // tell a refusal by the service from a line that failed.
  Server.Fail("CheckInvoiceState", TLoopbackSoapServer::fFault, QStringLiteral("Geçersiz bilet"));
  try {
    Client.CheckInvoiceState(QStringLiteral("U"));
    ADD_FAILURE() << "no fault";
  } catch (const ESOAPFault &E) {
    EXPECT_EQ(E.FaultString, QStringLiteral("Geçersiz bilet"));
  }
  Server.Fail("CheckInvoiceState", TLoopbackSoapServer::fHttp500);
  EXPECT_THROW(Client.CheckInvoiceState(QStringLiteral("U")), ESOAPHTTPException);
  Server.Fail("CheckInvoiceState", TLoopbackSoapServer::fDrop);
  EXPECT_THROW(Client.CheckInvoiceState(QStringLiteral("U")), ESOAPTransportException);
  // Silence past the time-out (shortened here) is a transport failure too.
  Server.Fail("CheckInvoiceState", TLoopbackSoapServer::fSilence);
  // Set after the login and valid for the next call. Without the shorter times the test would wait
  // for the client's normal time-out.
  Client.HttpRio1->ReceiveTimeout = 1000;
  Client.HttpRio1->SendTimeout = 1000;
  EXPECT_THROW(Client.CheckInvoiceState(QStringLiteral("U")), ESOAPTransportException);
  // A send whose call fails raises and reports no event.
  int Events = 0;
  // An error inside an answer does raise an event, as the facade test shows; a call without an
  // answer has no result to report and gives the exception alone.
  Client.FProcessEvents = [&](TEventType, TProcessState, TObject *) { ++Events; };
  Server.Fail("SendInvoiceData", TLoopbackSoapServer::fFault);
  DkEF_SenderType S;
  EXPECT_THROW(Client.SendInvoice(&S), ESOAPFault);
  EXPECT_EQ(Events, 0);
  // No call without a login.
  Client.DisConnect();
  // Logging out changes the active state but keeps the ticket text. Whether a call may go out
  // therefore depends on the state and not on the ticket being there.
  EXPECT_FALSE(Client.GetActive());
  EXPECT_EQ(Client.Ticket, CTicket);
  EXPECT_THROW(Client.CheckInvoiceState(QStringLiteral("U")), Exception);
}

TEST_F(DkEFatura_DTP, AFailedLoginLeavesTheClientInactive) {
  const QString Text = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");
  // Connect(true) raises when the login fails, whereas Connect(false) returns false. Both ways are
  // tried on the same answer.
  auto Raised = [&](TDkEFatura_DTP &C) {
    try {
      C.Connect(true);
    } catch (const Exception &E) {
      return E.Message;
    }
    return QStringLiteral("<no error>");
  };
  // This failure comes as a normal answer: the message stands where the ticket should be. The
  // client has to recognise it, otherwise the message would be kept as the ticket and the login
  // would count as good.
  Server.Reply("GetFormsAuthenticationTicket",
               Result("GetFormsAuthenticationTicket", "Hata: Invalid parameter values (LoginName)"));
  EXPECT_FALSE(Client.Connect(false));
  EXPECT_FALSE(Client.GetActive());
  EXPECT_EQ(Client.Ticket, QString());
  // The user sees one general text whatever the cause; the cause itself is in LastLoginError.
  EXPECT_EQ(Raised(Client), Text);
  for (auto Failure : {TLoopbackSoapServer::fFault, TLoopbackSoapServer::fHttp500, TLoopbackSoapServer::fDrop}) {
    Server.Fail("GetFormsAuthenticationTicket", Failure, QStringLiteral("Kullanıcı yok"));
    // A new client for each failure, so LastLoginError cannot be left over from the one before.
    TDkEFatura_DTP C;
    SetUser(C);
    EXPECT_EQ(Raised(C), Text);
    EXPECT_FALSE(C.GetActive());
    EXPECT_FALSE(C.LastLoginError.isEmpty());
    EXPECT_FALSE(C.LastLoginError.contains(CPassword));
  }
  // CheckUserInfo looks at the entered data and not at the login: it is true although the logins
  // above failed, and false once the password is empty.
  EXPECT_TRUE(Client.CheckUserInfo());
  Client.SetPassword(QString());
  EXPECT_FALSE(Client.CheckUserInfo());
}

TEST_F(DkEFatura_DTP, TheLogFilesMaskThePasswordAndTheTicketWhileTheWireCarriesThem) {
  const QString Request = Testing::Home() + QStringLiteral("Temp/EFatura_Request.xml");
  const QString Response = Testing::Home() + QStringLiteral("Temp/EFatura_Response.xml");
  ASSERT_TRUE(Client.Connect(false));
  // Read before the next call, which writes to the same file.
  const QByteArray Login = ReadFile(Request);
  EXPECT_TRUE(Login.contains("GetFormsAuthenticationTicket")) << Login.constData();
  EXPECT_TRUE(Login.contains("<Password>*****</Password>")) << Login.constData();
  EXPECT_FALSE(Login.contains(CPassword.toUtf8()));
  EXPECT_TRUE(Login.contains("<LoginName>otel</LoginName>"));
  // The ticket arrives in the login's answer, so the response file needs the mask as well as the
  // request file. The next line shows that the file was written and the mask is in it.
  EXPECT_FALSE(ReadFile(Response).contains(CTicket.toUtf8()));
  EXPECT_TRUE(ReadFile(Response).contains("*****"));
  // The first recorded call is the login. The mask belongs to the file's copy; the request itself
  // has to carry the real password or no login would succeed.
  EXPECT_TRUE(Server.Calls()[0].Body.contains(CPassword.toUtf8()));

  Client.CheckInvoiceState(QStringLiteral("U-1"));
  const QByteArray Later = ReadFile(Request);
  EXPECT_TRUE(Later.contains("<Ticket>*****</Ticket>")) << Later.constData();
  EXPECT_FALSE(Later.contains(CTicket.toUtf8()));
  // What is not secret stays readable, so the log remains useful for finding errors.
  EXPECT_TRUE(Later.contains("<UUID>U-1</UUID>"));
  EXPECT_TRUE(ReadFile(Response).contains("CheckInvoiceStateResponse"));
  EXPECT_TRUE(Server.Last().Body.contains(CTicket.toUtf8()));
  // Owner and user name the same rights here, as Qt reports the current user's rights beside the
  // owner's. Exact equality also means that group and others have none.
  for (const QString &F : {Request, Response})
    EXPECT_EQ(QFile::permissions(F), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser);

  // The error texts hold no password either.
  Server.Fail("GetFormsAuthenticationTicket", TLoopbackSoapServer::fHttp500);
  TDkEFatura_DTP C;
  SetUser(C);
  try {
    C.Connect(true);
  } catch (const Exception &E) {
    EXPECT_FALSE(E.Message.contains(CPassword));
  }
  // The detailed text is checked besides the message, because it is built from the failed
  // request's error.
  EXPECT_FALSE(C.LastLoginError.contains(CPassword));
  // The file now holds the request of the failed login, so the mask does not depend on the call's
  // success.
  EXPECT_FALSE(ReadFile(Request).contains(CPassword.toUtf8()));
}

TEST(DkEFatura_DTPTls, TheCertificateIsCheckedAndAnAuthorityHandedInIsTrusted) {
  const auto &Certs = Testing::TestCertificates();
  ASSERT_TRUE(Certs.Error.isEmpty()) << Certs.Error.toStdString();
  // The setting is shared by the whole process and other tests fill it, so it is emptied first.
  // Otherwise the refusal of the second server would depend on the order of the tests.
  Net::SetAdditionalTrustedCertificates(QByteArray());
  TLoopbackSoapServer Untrusted(TDkEFatura_DTP::ServiceNamespace(), Net::soap12, Certs.UntrustedCertPem,
                                Certs.UntrustedKeyPem);
  TLoopbackSoapServer Server(TDkEFatura_DTP::ServiceNamespace());
  // Both servers could answer a login in full, so a refusal can only come from the certificate.
  DTPReplies(Untrusted);
  DTPReplies(Server);

  TDkEFatura_DTP Client;
  SetUser(Client);
  PointAt(Untrusted);
  EXPECT_FALSE(Client.Connect(false));
  EXPECT_TRUE(Client.LastLoginError.contains(QLatin1String("certificate"), Qt::CaseInsensitive))
      << Client.LastLoginError.toStdString();
  // The connection ends during the TLS handshake, before a request is sent. The server has
  // therefore not seen the user name or the password.
  EXPECT_EQ(Untrusted.Calls().size(), 0);

  // The test authority's server: refused until the authority is handed in.
  PointAt(Server);
  // The same client now reaches the other server, so the address file is read again at each of
  // these Connect calls and not once when the client is made.
  EXPECT_FALSE(Client.Connect(false));
  EXPECT_TRUE(Client.LastLoginError.contains(QLatin1String("certificate"), Qt::CaseInsensitive))
      << Client.LastLoginError.toStdString();
  // Takes effect on a client that already exists: the next Connect succeeds with nothing else
  // changed.
  Net::SetAdditionalTrustedCertificates(Certs.CaPem);
  EXPECT_TRUE(Client.Connect(false)) << Client.LastLoginError.toStdString();
  EXPECT_EQ(Client.Ticket, CTicket);
  // The self-signed one stays refused.
  TDkEFatura_DTP Other;
  // A fresh client, so neither the ticket nor the login state of the successful one has a part in
  // the result.
  SetUser(Other);
  PointAt(Untrusted);
  EXPECT_FALSE(Other.Connect(false));
  // Trusting one more authority does not loosen the check for certificates it has not signed:
  // still no request arrives.
  EXPECT_EQ(Untrusted.Calls().size(), 0);
}

// The direct DTP client against a loopback integration service: the service user read
// from the settings, the file type and direction it sends, the mailbox and template
// choices, the dates it asks for, the fetch that finds its file, the customer check,
// the service's errors, and what the logs in the user's settings folder show.
#include "dklib/edoc/efatura/EFaturaClassU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/tests/DirectRoadFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "testing/LoopbackSoapServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using Testing::TLoopbackSoapServer;
using namespace DkEFaturaTypeConverterU;

namespace {

// Both values are searched for in the raw bytes of the log files, so they have to be strings that
// no other part of a request or an answer contains.
const QString CPassword = QStringLiteral("Gizli-Parola-42");
const QString CTicket = QStringLiteral("BILET-7F3A9");

// Wraps the content in an element named after the operation plus "Result": "GetInvoice" with X
// gives "<GetInvoiceResult>X</GetInvoiceResult>". The content goes in unescaped, so a caller
// passes ready markup or text without special characters.
QByteArray Result(const char *AOperation, const QByteArray &AContent) {
  return "<" + QByteArray(AOperation) + "Result>" + AContent + "</" + QByteArray(AOperation) + "Result>";
}

// Gives each operation used here a successful answer. A test that needs another outcome calls
// Reply or Fail for the same operation after SetUp, and from then on the server answers with that.
void Replies(TLoopbackSoapServer &S) {
  S.Reply("GetFormsAuthenticationTicket", Result("GetFormsAuthenticationTicket", CTicket.toUtf8()));
  S.Reply("CheckCustomerTaxId",
          Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult><CustomerInfoList><EInvoiceCustomerResult>"
                                       "<Alias>urn:mail:defaultpk@firma.com</Alias><IsExist>true</IsExist>"
                                       "</EInvoiceCustomerResult></CustomerInfoList>"));
  S.Reply("GetTaxIdListbyDate", Result("GetTaxIdListbyDate", "<ServiceResult>Successful</ServiceResult>"));
  S.Reply("GetEInvoiceReceiverListUpdates",
          Result("GetEInvoiceReceiverListUpdates", "<ServiceResult>Successful</ServiceResult>"));
  // The four sending operations share one envelope, so the result cannot tell them apart; the
  // tests look at the recorded operation name instead.
  const QByteArray Envelope = "<ServiceResult>Successful</ServiceResult><Invoices><InvoiceStateResult>"
                              "<UUID>U-1</UUID><StatusCode>25</StatusCode></InvoiceStateResult></Invoices>";
  for (const char *Op : {"SendInvoiceData", "SendInvoiceDataWithTemplateCode", "SendEArchiveData",
                         "SendEArchiveDataWithTemplateCode"})
    S.Reply(Op, Result(Op, Envelope));
  // ReturnValue carries the document in base64, while the fetch test compares the saved file with
  // the plain bytes, so the client has to decode before it writes.
  const QByteArray Info = "<ServiceResult>Successful</ServiceResult><UUID>G-1</UUID><ReturnValue>" +
                          QByteArray("%PDF-1.4 belge").toBase64() + "</ReturnValue>";
  for (const char *Op : {"GetInvoicePDF", "GetEArchiveInvoice", "GetInvoiceXML", "GetInvoice"})
    S.Reply(Op, Result(Op, Info));
  for (const char *Op : {"AcceptInvoice", "RejectInvoice"})
    S.Reply(Op, Result(Op, "<ServiceResult>Successful</ServiceResult><AcceptOrRejectInvoice>true</AcceptOrRejectInvoice>"));
  S.Reply("CheckInvoiceState", Result("CheckInvoiceState", "<ServiceResult>Successful</ServiceResult>"));
  S.Reply("ProcessDataWithCode", Result("ProcessDataWithCode", "<ServiceResult>Successful</ServiceResult>"));
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray ReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// An argument of the recorded request, untrimmed.
QString Arg(const TLoopbackSoapServer::TCall &ACall, const char *AName) {
  const Net::TSoapNode Op = TLoopbackSoapServer::Element(ACall);
  // A missing argument comes back as "(none)", so a comparison can tell it from an argument that
  // was sent empty.
  const Net::TSoapNode *A = Op.Child(QLatin1String(AName));
  return A ? A->Text : QStringLiteral("(none)");
}

// Each test gets a server, a database and a client of its own, so recorded calls and changed
// settings do not carry over to the next test.
class EFaturaDTP : public testing::Test {
protected:
  // The order matters: the client reads its user while it is constructed, so the settings row must
  // exist before that, and the trusted authority, the answers and the address file must be in
  // place before the first Connect.
  void SetUp() override {
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Replies(Server);
    QFile F(Testing::Home() + QStringLiteral("efatura_server.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // One line of the form DTP=address points the client at the loopback server. The file is
    // closed right after, so that the text is on disk before anything reads it.
    F.write(("DTP=" + Server.Url()).toUtf8());
    F.close();
    Con = DirectRoad::CreateDatabase();
    // The column holds the password in scrambled form. The tests expect the plain one in
    // Client->Password and in the login request, so the client has to undo the scrambling.
    DirectRoad::Exec(*Con, QStringLiteral("INSERT INTO EFATURA_AYAR (FIRMA_KODU, WS_USER, WS_PWD) VALUES "
                                          "('FIRMA1', 'otel', '%1')")
                               .arg(DirectRoad::Scrambled(CPassword)));
    Client = std::make_unique<TEFaturaDTP>(nullptr, Con.get(), &Genel);
  }
  // Members are destroyed in reverse order of declaration: the client goes first, then the
  // connection and the Genel object it was given pointers to, and the server last. Keep this order
  // when adding members.
  TLoopbackSoapServer Server{TDkEFatura_DTP::ServiceNamespace()};
  TDkZenvaraGenelCmp Genel;
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TEFaturaDTP> Client;
};

} // namespace

// Two Connect calls both succeed, yet the server has recorded a single operation, so the second
// call does not log in again. The whole list is compared, which means that an extra request of
// another kind would fail the test as well.
TEST_F(EFaturaDTP, ReadsItsUserFromTheSettingsAndLogsInOnce) {
  EXPECT_EQ(Client->CorpCode, QStringLiteral("FIRMA1"));
  EXPECT_EQ(Client->UserName, QStringLiteral("otel"));
  EXPECT_EQ(Client->Password, CPassword);
  EXPECT_TRUE(Client->CheckUserInfo());
  ASSERT_TRUE(Client->Connect(false));
  EXPECT_TRUE(Client->Connect(false));
  EXPECT_EQ(Server.Operations(), QStringList{QStringLiteral("GetFormsAuthenticationTicket")});
  EXPECT_EQ(Arg(Server.Last(), "Password"), CPassword);

  // Without a settings row the user is empty.
  DirectRoad::Exec(*Con, QStringLiteral("DELETE FROM EFATURA_AYAR"));
  // A second client is constructed because the user is read at construction; here that happens on
  // an empty settings table.
  TEFaturaDTP Empty(nullptr, Con.get(), &Genel);
  EXPECT_TRUE(Empty.CorpCode.isEmpty() && Empty.UserName.isEmpty() && Empty.Password.isEmpty());
  EXPECT_FALSE(Empty.CheckUserInfo());
}

// Blank text decides the choice, but the value itself is not trimmed. Three spaces as template
// select SendInvoiceData, and three spaces as mailbox become "defaultpk"; "SBL " selects the
// template operation and arrives with its trailing space, just as the mailbox arrives with its
// leading one.
TEST_F(EFaturaDTP, SendsTheInvoiceDataAsXmlWithItsMailboxAndTemplateChoices) {
  ASSERT_TRUE(Client->Connect(false));
  // The letter ş takes two bytes in UTF-8, so a change of encoding on the way would show in the
  // byte comparison after the base64 is decoded.
  const QByteArray Data = QStringLiteral("<Invoices>ş</Invoices>").toUtf8();
  struct TCase {
    QString Template, PostBox;
    const char *Operation;
    QString Mailbox;
  } Cases[] = {
      {QStringLiteral("   "), QStringLiteral("   "), "SendInvoiceData", QStringLiteral("defaultpk")},
      {QStringLiteral("SBL "), QStringLiteral(" urn:mail:pk@x.com"), "SendInvoiceDataWithTemplateCode",
       QStringLiteral(" urn:mail:pk@x.com")},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Operation);
    const TDTPEnvelopeStateResult R = Client->SendInvoice(Data, C.Template, QStringLiteral("MAP1"), C.PostBox);
    EXPECT_EQ(R.ServiceResult, QStringLiteral("Successful"));
    ASSERT_EQ(R.Invoices.size(), 1);
    EXPECT_EQ(R.Invoices.first().UUID, QStringLiteral("U-1"));
    const auto Call = Server.Last();
    EXPECT_EQ(Call.Operation, QLatin1String(C.Operation));
    EXPECT_EQ(Arg(Call, "FileType"), QStringLiteral("Xml"));
    EXPECT_EQ(QByteArray::fromBase64(Arg(Call, "InvoiceRawData").toLatin1()), Data);
    EXPECT_EQ(Arg(Call, "ReceiverPostboxName"), C.Mailbox);
    EXPECT_EQ(Arg(Call, "MapCode"), QStringLiteral("MAP1"));
    EXPECT_EQ(Arg(Call, "CorporateCode"), QStringLiteral("FIRMA1"));
    EXPECT_EQ(Arg(Call, "Ticket"), CTicket);
    if (!C.Template.trimmed().isEmpty()) {
      EXPECT_EQ(Arg(Call, "TemplateCode"), C.Template);
    }
  }
  Client->SendEArchive(Data, QStringLiteral(" "), QStringLiteral("MAP2"));
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("SendEArchiveData"));
  EXPECT_EQ(Arg(Server.Last(), "FileType"), QStringLiteral("Xml"));
  // The archive request must not have a mailbox element at all, and a count tells a missing
  // element from an empty one. Matching on local-name() makes the query independent of the
  // namespace prefix.
  EXPECT_EQ(DirectRoad::XPath(Server.Last().Body, QStringLiteral("count(//*[local-name()='ReceiverPostboxName'])")),
            QStringLiteral("0"));
  EXPECT_EQ(DirectRoad::XPath(Server.Last().Body, QStringLiteral("string(//*[local-name()='FileType'])")),
            QStringLiteral("Xml"));
  Client->SendEArchive(Data, QStringLiteral("ARS"), QStringLiteral("MAP2"));
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("SendEArchiveDataWithTemplateCode"));
  EXPECT_EQ(Arg(Server.Last(), "TemplateCode"), QStringLiteral("ARS"));
}

// The start date is moved two days back but not below a floor. 10 November 2024 becomes 8
// November, while 1 January 2024 would fall below the floor and becomes 23 October 2024. The end
// date is sent as given.
TEST_F(EFaturaDTP, AsksForTheCustomerListsFromTwoDaysBeforeAndNotBeforeTheServicesFloor) {
  ASSERT_TRUE(Client->Connect(false));
  Client->GetCustomerList2(EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 1));
  EXPECT_EQ(Arg(Server.Last(), "StartDate"), QStringLiteral("2024-10-23T00:00:00"));
  EXPECT_EQ(Arg(Server.Last(), "EndDate"), QStringLiteral("2024-12-01T00:00:00"));
  Client->GetCustomerList2(EncodeDate(2024, 11, 10), EncodeDate(2024, 12, 1));
  EXPECT_EQ(Arg(Server.Last(), "StartDate"), QStringLiteral("2024-11-08T00:00:00"));
  // The call with one date uses another operation but shifts its start in the same way.
  Client->GetCustomerList(EncodeDate(2024, 11, 10));
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("GetTaxIdListbyDate"));
  EXPECT_EQ(Arg(Server.Last(), "StartDate"), QStringLiteral("2024-11-08T00:00:00"));
}

TEST_F(EFaturaDTP, CheckCustomerHandsOutTheAnswerAndKeepsTheMailbox) {
  ASSERT_TRUE(Client->Connect(false));
  TDTPEInvoiceCustomerListResult R;
  EXPECT_TRUE(Client->CheckCustomer(QStringLiteral("1234567890"), R));
  EXPECT_EQ(Client->LastPostBox, QStringLiteral("urn:mail:defaultpk@firma.com"));
  EXPECT_EQ(Arg(Server.Last(), "TaxIdOrPersonalId"), QStringLiteral("1234567890"));

  // The service reports success here, but the customer list is empty. That has to count as not
  // found, so the return value depends on the list and not on the service result alone.
  Server.Reply("CheckCustomerTaxId",
               Result("CheckCustomerTaxId", "<ServiceResult>Successful</ServiceResult><ServiceResultDescription>yok"
                                            "</ServiceResultDescription><CustomerInfoList/>"));
  EXPECT_FALSE(Client->CheckCustomer(QStringLiteral("9999999999"), R));
  // The mailbox of the customer found before must be cleared, or an invoice to the next customer
  // could be addressed with it.
  EXPECT_TRUE(Client->LastPostBox.isEmpty());
  // The out parameter is filled on a negative answer too, which is how the caller gets at the
  // service's explanation.
  EXPECT_EQ(R.ServiceResultDescription, QStringLiteral("yok"));
  EXPECT_FALSE(Client->CheckCustomerB(QStringLiteral("9999999999")));
}

// The last argument of GetInvoicePDF picks the operation: false asks GetInvoicePDF, true asks
// GetEArchiveInvoice.
TEST_F(EFaturaDTP, FetchesWriteTheBytesUnlessTheFileIsThereAndRaiseTheServicesError) {
  ASSERT_TRUE(Client->Connect(false));
  const QString Pdf = Testing::Home() + QStringLiteral("f.pdf");
  Client->GetInvoicePDF(QStringLiteral("G-1"), Pdf, false);
  EXPECT_EQ(ReadFile(Pdf), QByteArray("%PDF-1.4 belge"));
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("GetInvoicePDF"));
  // Comparing the number of recorded calls before and after catches a request of any kind.
  const int Count = int(Server.Calls().size());
  Client->GetInvoicePDF(QStringLiteral("G-1"), Pdf, true);
  EXPECT_EQ(int(Server.Calls().size()), Count) << "an existing file is not asked for";

  // This needs a new file name, because f.pdf exists by now and would end the call before a
  // request is made.
  Client->GetInvoicePDF(QStringLiteral("G-1"), Testing::Home() + QStringLiteral("e.pdf"), true);
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("GetEArchiveInvoice"));
  EXPECT_EQ(Arg(Server.Last(), "ValueType"), QStringLiteral("UUID"));
  EXPECT_EQ(Arg(Server.Last(), "FileType"), QStringLiteral("PDF"));

  const QByteArray Error = "<ServiceResult>Error</ServiceResult><ServiceResultDescription>Belge yok</ServiceResultDescription>";
  Server.Reply("GetInvoiceXML", Result("GetInvoiceXML", Error));
  Server.Reply("GetInvoice", Result("GetInvoice", Error));
  const QString Xml = Testing::Home() + QStringLiteral("f.xml");
  // The message is compared as well as the fact of the error, hence try and catch instead of
  // EXPECT_THROW; ADD_FAILURE covers the case that nothing is thrown.
  try {
    Client->GetInvoiceXML(QStringLiteral("G-2"), Xml);
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Belge yok"));
  }
  // The error has to come before a file is created, since a leftover file could pass for a fetched
  // document.
  EXPECT_FALSE(QFile::exists(Xml));
  EXPECT_THROW(Client->GetInvoice(QStringLiteral("G-2")), Exception);
}

// InvoiceToArchive sends two requests, first ProcessDataWithCode to flag the invoice and then
// GetInvoice, so the flagging request is the last but one in the list.
TEST_F(EFaturaDTP, AcceptRejectAndArchiveRaiseTheirTextsOnAServiceError) {
  ASSERT_TRUE(Client->Connect(false));
  EXPECT_TRUE(Client->AcceptInvoice(QStringLiteral("G-1")));
  Client->InvoiceToArchive(QStringLiteral("G-1"));
  const auto Calls = Server.Calls();
  ASSERT_GE(Calls.size(), 2);
  // With n calls the last has index n - 1, so n - 2 is the flagging request. The assertion before
  // it keeps the index from going negative, and Calls is a local copy that keeps this reference
  // valid.
  const auto &Process = Calls[Calls.size() - 2];
  EXPECT_EQ(Process.Operation, QStringLiteral("ProcessDataWithCode"));
  // These argument names start in lower case, unlike FileType in the sending operations. XML names
  // are case-sensitive, so the spelling is part of what is checked.
  EXPECT_EQ(Arg(Process, "direction"), QStringLiteral("Incoming"));
  EXPECT_EQ(Arg(Process, "fileType"), QStringLiteral("XML"));
  EXPECT_EQ(Arg(Process, "code"), QStringLiteral("FlagInvoiceAsProcessed"));
  EXPECT_EQ(DirectRoad::XPath(Process.Body, QStringLiteral("string(//*[local-name()='direction'])")),
            QStringLiteral("Incoming"));
  EXPECT_EQ(DirectRoad::XPath(Process.Body, QStringLiteral("string(//*[local-name()='fileType'])")),
            QStringLiteral("XML"));
  // The flagged invoice goes as a small document of its own. It is compared byte for byte, so the
  // CRLF after each line, the last one included, belongs to the expected format.
  EXPECT_EQ(QByteArray::fromBase64(Arg(Process, "fileContent").toLatin1()),
            QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Invoices>\r\n<UUID>G-1</UUID>\r\n</Invoices>\r\n"));
  EXPECT_EQ(Server.Last().Operation, QStringLiteral("GetInvoice"));

  const QByteArray Error = "<ServiceResult>Error</ServiceResult><ServiceResultDescription>E-7</ServiceResultDescription>";
  for (const char *Op : {"AcceptInvoice", "RejectInvoice", "ProcessDataWithCode"})
    Server.Reply(Op, Result(Op, Error));
  // Runs the operation and returns the text of its exception, or an empty string when none is
  // thrown, so a missing error fails the comparison with the expected text.
  const auto Text = [](const std::function<void()> &AOp) {
    try {
      AOp();
    } catch (const Exception &E) {
      return E.Message;
    }
    return QString();
  };
  // The text after "Hata Kodu : " is the service's result description, here E-7, and not its
  // result word "Error".
  EXPECT_EQ(Text([&] { Client->AcceptInvoice(QStringLiteral("G-1")); }),
            QStringLiteral("Fatura kabul etme işleminde hata meydana geldi!\r\nHata Kodu : E-7"));
  EXPECT_EQ(Text([&] { Client->RejectInvoice(QStringLiteral("G-1"), QStringLiteral("x")); }),
            QStringLiteral("Fatura ret etme işleminde hata meydana geldi!\r\nHata Kodu : E-7"));
  EXPECT_EQ(Text([&] { Client->InvoiceToArchive(QStringLiteral("G-1")); }),
            QStringLiteral("Fatura arşivleme işlemi sırasında hata meydana geldi!\r\nHata Kodu : E-7"));
}

// The login request carries the password and later requests carry the ticket, so the request log
// is read after each of them. The asterisks are looked for too, since an absent secret alone would
// also be true of an empty log.
TEST_F(EFaturaDTP, TheLogsInTheSettingsFolderMaskThePasswordAndTheTicket) {
  ASSERT_TRUE(Client->Connect(false));
  const QString Folder = Genel.IniDizini();
  const QByteArray Login = ReadFile(Folder + QStringLiteral("EFatura_Request.xml"));
  EXPECT_TRUE(Login.contains("*****"));
  EXPECT_FALSE(Login.contains(CPassword.toUtf8()));
  EXPECT_FALSE(ReadFile(Folder + QStringLiteral("EFatura_Response.xml")).contains(CTicket.toUtf8()));
  Client->CheckInvoiceState(QStringLiteral("U-1"));
  const QByteArray Later = ReadFile(Folder + QStringLiteral("EFatura_Request.xml"));
  EXPECT_TRUE(Later.contains("CheckInvoiceState"));
  EXPECT_TRUE(Later.contains("*****"));
  EXPECT_FALSE(Later.contains(CTicket.toUtf8()));
  // Both read bits are masked out of the permissions and must be zero, so neither the group nor
  // other users may read the log.
  EXPECT_EQ(QFile(Folder + QStringLiteral("EFatura_Request.xml")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
            QFile::Permissions());
}

namespace {
// RecordBox is a plain function with no access to a test object, so the texts are collected here.
// The test empties the list before it installs the function.
QStringList GShown;
// Records the text and returns at once, so no dialog waits for a user during the test.
int RecordBox(const QString &AText, const QString &, int) {
  GShown << AText;
  return 1;
}
} // namespace

// A fault on login makes Connect return false in both calls without an exception reaching the
// caller. The argument only decides whether the message is shown: nothing is recorded after false,
// and one text after true.
TEST_F(EFaturaDTP, AFailedLoginIsSwallowedAndShownOnlyWhenAsked) {
  Server.Fail("GetFormsAuthenticationTicket", TLoopbackSoapServer::fFault);
  GShown.clear();
  SetApplicationMessageBox(&RecordBox);
  EXPECT_FALSE(Client->Connect(false));
  EXPECT_TRUE(GShown.isEmpty());
  EXPECT_FALSE(Client->Connect(true));
  // The recording function is taken out again before the last check, so a failure there cannot
  // leave it installed for later tests.
  SetApplicationMessageBox(nullptr);
  EXPECT_EQ(GShown, QStringList{QStringLiteral("E-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.\r\n"
                                               "Lütfen kontrol ediniz.")});
}

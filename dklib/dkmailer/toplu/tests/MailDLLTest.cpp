// The mail library binding against the tests' stand-in library (what reaches "Send") and
// the mail library itself against SMTP peers on the loopback address.
#include "dklib/dkmailer/DkMailDLLU.h"

#include "dklib/dkmailer/toplu/tests/TopluTestOrtak.h"
#include "testing/SmtpTestServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <gtest/gtest.h>

using TopluTest::Describe;
using TopluTest::KayitciCagrilari;

TEST(MailDLL, TheRecordReachesSendAsTheLibraryTakesIt) {
  TMailDLL D;
  // The folder of the recording library, set by the build; the binding adds the file name itself.
  D.DllFilePath = QStringLiteral(DK_MAIL_KAYITCI_DIR);
  QStringList Status;
  D.OnStatus = [&](const QString &S) { Status << S; };
  D.RegisterDLL();
  // The test ends here without a library, because all that follows needs its record.
  ASSERT_NE(D.DLLHandle(), 0u);
  TSendData *S = D.SendData();
  S->ReceiverMail = "ali@x.example";
  S->SenderMail = "otel@x.example";
  // The three kinds of line break in one text: CR LF, LF alone and CR alone.
  S->HtmlText = QStringLiteral("Satır bir\r\nikinci\nüç\r");
  S->Subject = QStringLiteral("Konu");
  S->DisplayText = "Otel<otel@x.example>";
  S->Files = {"/tmp/a.pdf", "/tmp/b.pdf"};
  S->CCList = {"cc@x.example"};
  EXPECT_EQ(D.Send2(S, false), 0);
  const QList<QJsonObject> C = KayitciCagrilari();
  // Registering makes the first call, the status callback, and composing makes the second. "Send2"
  // of the binding with false composes the mail but does not call the library's own "Send2".
  ASSERT_EQ(C.size(), 2);
  EXPECT_EQ(C[0]["call"].toString(), "AddStatusEvent");
  EXPECT_TRUE(C[0]["set"].toBool());
  const QJsonObject A = C[1];
  // Each break, the two-character one too, has become one "^M". The result is taken as UTF-8 and
  // sent as base64 behind the "base64:" mark, which keeps the Turkish letters whole.
  EXPECT_EQ(A["body"].toString(),
            "base64:" + QString::fromLatin1(QStringLiteral("Satır bir^Mikinci^Müç^M").toUtf8().toBase64()));
  EXPECT_EQ(A["receiver"].toString(), "ali@x.example");
  // Empty, not "<null>": an address that was not set still arrives as a valid text.
  EXPECT_EQ(A["receipt"].toString(), "");
  EXPECT_EQ(A["display"].toString(), "Otel<otel@x.example>");
  // Two files, so the last index is 1.
  EXPECT_EQ(A["fileslast"].toInt(), 1);
  EXPECT_EQ(A["files"].toArray().size(), 2);
  // Empty lists: last index -1.
  EXPECT_EQ(A["htmllast"].toInt(), -1);
  EXPECT_EQ(A["idslast"].toInt(), -1);
  EXPECT_EQ(A["bcclast"].toInt(), -1);
  EXPECT_EQ(A["cclast"].toInt(), 0);
  // The priority was not set above; 2 is the default of a new record.
  EXPECT_EQ(A["priority"].toInt(), 2);
  EXPECT_FALSE(A["sendnow"].toBool());
  // Clear empties the mail but keeps the copy lists and the receipt address.
  S->ReceiptRecipient = "okundu@x.example";
  S->Priority = 0;
  S->ReadMore = true;
  S->Clear();
  // Whoever reuses the record for another mail therefore has to reset these two fields himself.
  EXPECT_EQ(S->CCList, QStringList{"cc@x.example"});
  EXPECT_EQ(S->ReceiptRecipient, "okundu@x.example");
  EXPECT_TRUE(S->Files.isEmpty() && S->HtmlText.isEmpty() && S->ReceiverMail.isEmpty());
  // Back to the default, not to zero.
  EXPECT_EQ(S->Priority, 2);
  EXPECT_FALSE(S->ReadMore);
}

TEST(MailDLL, AMissingLibraryBindsNothing) {
  TMailDLL D;
  D.DllFilePath = Testing::Home();
  D.RegisterDLL();
  EXPECT_EQ(D.DLLHandle(), 0u);
  // The function pointer stays null, and "Send2" answers -1 instead of calling through it.
  EXPECT_EQ(D.Send, nullptr);
  EXPECT_EQ(D.Send2(D.SendData(), false), -1);
  // A file of that name that is no library binds nothing either.
  QFile F(Testing::Home() + TMailDLL::DllFileName());
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("not a library");
  // Closed before the next try, so that the text is on disk when the loader opens the file.
  F.close();
  D.RegisterDLL();
  EXPECT_EQ(D.DLLHandle(), 0u);
}

// --- The library over SMTP ---------------------------------------------------------------------------

class MailKutuphane : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sertifika.Error.isEmpty()) << Sertifika.Error.toStdString();
    // The test authority is made known before any connection, or the server's certificate would be
    // refused.
    TopluTest::TestOtoritesiniGuven(Sertifika.CaPem);
    D.DllFilePath = QStringLiteral(DK_MAIL_DIR);
    D.OnStatus = [this](const QString &S) { Durum << S; };
    D.RegisterDLL();
    ASSERT_NE(D.DLLHandle(), 0u) << "DkMail.so not built in " DK_MAIL_DIR;
  }
  // The environment belongs to the whole process, so the variable is taken out again for the tests
  // that follow.
  void TearDown() override { qunsetenv("SSL_CERT_FILE"); }

  // One mail composed, saved, loaded again and sent.
  QString GonderDosyadan(const QString &AFile) {
    // Composing returns 0 on success. The mail is then sent from what was loaded, so a loss in the
    // message file shows up at the server. An empty return means sent.
    if (D.Send2(D.SendData(), false) != 0)
      return QStringLiteral("compose failed");
    D.Kaydet(AFile);
    D.Yukle(AFile);
    // The result of Connect is not looked at; a failed connection shows in the text that Gonder
    // returns.
    D.Connect();
    return D.Gonder();
  }

  const Testing::TTestCertificates &Sertifika = Testing::TestCertificates();
  TMailDLL D;
  QStringList Durum;
};

TEST_F(MailKutuphane, AMessageFileIsSentInsideTlsWithItsImageAndAttachment) {
  Testing::TSmtpTestServer S(Testing::TSmtpTestServer::kMaildir, Sertifika.ServerCertFile(), Sertifika.ServerKeyFile());
  ASSERT_GT(S.Port, 0) << S.Error.toStdString();
  const QString Logo = Testing::Home() + "logo.png", Ek = Testing::Home() + QStringLiteral("fiyat listesi.pdf");
  TopluTest::DosyaYaz(Logo, QByteArray("\x89PNG\r\n", 6));
  TopluTest::DosyaYaz(Ek, "%PDF-1.4 fiyat");
  // The SSL flag is off, yet the last expectation of this test wants the login inside TLS: the
  // connection has to be secured before the password goes out.
  D.Ayarla(S.Port, "127.0.0.1", "posta", "gizli", false, -1);
  TSendData *M = D.SendData();
  M->ReceiverMail = "ali@x.example";
  M->SenderMail = "otel@x.example";
  M->DisplayText = QStringLiteral("Deniz Otel<otel@x.example>");
  M->Subject = QStringLiteral("Hoş geldiniz");
  // "cid:logo.png" in the text points to the content id listed below, which belongs to the image
  // at the same place in HtmlFiles.
  M->HtmlText = QStringLiteral("<p>Merhaba Ali</p>\r\n<img src=\"cid:logo.png\">");
  M->HtmlFiles = {Logo};
  M->HtmlFilesContentIds = {"logo.png"};
  M->Files = {Ek};
  // No receipt address is set, so the request for a receipt names the sender, as the
  // Disposition-Notification-To line below shows.
  M->ReadMore = true;
  const QString Dosya = Testing::Home() + "ali@x.example.msg";
  EXPECT_EQ(GonderDosyadan(Dosya), "");
  // The connection stays open after the mail and ends with Disconnect.
  EXPECT_TRUE(D.Connected());
  D.Disconnect(true);
  EXPECT_FALSE(D.Connected());
  // The message file is a mail text of its own.
  const QByteArray Metin = TopluTest::DosyaOku(Dosya);
  EXPECT_TRUE(Metin.startsWith("From: ")) << Metin.left(200).constData();
  const QList<QByteArray> Mails = S.Mails();
  ASSERT_EQ(Mails.size(), 1);
  // Describe gives the decoded headers and one line for each part: type, character set, file name,
  // content id and content, parted by "|". An empty place means the part has no such value.
  const QString T = Describe(Mails[0]);
  EXPECT_TRUE(T.contains(QStringLiteral("Subject: Hoş geldiniz\n"))) << T.toStdString();
  EXPECT_TRUE(T.contains("To: ali@x.example\n")) << T.toStdString();
  EXPECT_TRUE(T.contains("From: Deniz Otel <otel@x.example>\n")) << T.toStdString();
  EXPECT_TRUE(T.contains("Disposition-Notification-To: otel@x.example\n")) << T.toStdString();
  EXPECT_TRUE(T.contains("text/html|utf-8|||<p>Merhaba Ali</p>")) << T.toStdString();
  EXPECT_TRUE(T.contains("|logo.png|<logo.png>|")) << T.toStdString();
  EXPECT_TRUE(T.contains(QStringLiteral("application/octet-stream||fiyat listesi.pdf||%PDF-1.4 fiyat"))) << T.toStdString();
  EXPECT_TRUE(T.contains("multipart/related")) << T.toStdString();
  // The login went inside TLS.
  EXPECT_EQ(S.Auth().trimmed().split('\n').last().split(' ').last(), "tls") << S.Auth().constData();
}

TEST_F(MailKutuphane, FailuresComeBackInTheWordsTheFormSortsBy) {
  // A refused login.
  {
    Testing::TSmtpTestServer S(Testing::TSmtpTestServer::kAuthRefused, Sertifika.ServerCertFile(),
                               Sertifika.ServerKeyFile());
    ASSERT_GT(S.Port, 0) << S.Error.toStdString();
    D.Ayarla(S.Port, "127.0.0.1", "posta", "yanlis", false, -1);
    // SendData is one record for the whole fixture, so receiver and sender set here serve the
    // blocks below as well.
    D.SendData()->ReceiverMail = "ali@x.example";
    D.SendData()->SenderMail = "otel@x.example";
    const QString E = GonderDosyadan(Testing::Home() + "a.msg");
    // The form tells a refused login by this word, so the library's text has to contain it.
    EXPECT_TRUE(E.toUpper().contains("AUTHORIZATION")) << E.toStdString();
    EXPECT_TRUE(S.Auth().contains(" tls")) << S.Auth().constData();
  }
  // A closed port.
  {
    QTcpServer Kapali;
    // The system picks a free port, which is closed again at once, so that nobody listens on the
    // number used below.
    ASSERT_TRUE(Kapali.listen(QHostAddress::LocalHost));
    const int Port = Kapali.serverPort();
    Kapali.close();
    D.Ayarla(Port, "127.0.0.1", "posta", "gizli", false, -1);
    const QString E = GonderDosyadan(Testing::Home() + "b.msg");
    EXPECT_TRUE(E.contains("Socket Error")) << E.toStdString();
  }
  // An untrusted server certificate stops the run as a connection failure.
  {
    // Without the variable the test authority is unknown, and the same certificate that was
    // accepted before is now refused.
    qunsetenv("SSL_CERT_FILE");
    Testing::TSmtpTestServer S(Testing::TSmtpTestServer::kMaildir, Sertifika.ServerCertFile(), Sertifika.ServerKeyFile());
    ASSERT_GT(S.Port, 0) << S.Error.toStdString();
    D.Ayarla(S.Port, "127.0.0.1", "posta", "gizli", true, -1);
    const QString E = GonderDosyadan(Testing::Home() + "c.msg");
    EXPECT_TRUE(E.contains("Socket Error")) << E.toStdString();
    // The certificate is checked before the login, so no user name or password has reached the
    // server.
    EXPECT_TRUE(S.Auth().isEmpty());
  }
  // An address that is none: nothing composed, no file.
  D.SendData()->ReceiverMail = "kimse";
  EXPECT_NE(D.Send2(D.SendData(), false), 0);
  // Mails were composed in the blocks above; none of them may end up in this file after the failed
  // compose.
  D.Kaydet(Testing::Home() + "kimse.msg");
  EXPECT_FALSE(QFile::exists(Testing::Home() + "kimse.msg"));
}

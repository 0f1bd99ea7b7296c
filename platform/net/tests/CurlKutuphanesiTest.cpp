// Without the transfer library every road that needs it fails with the program's message
// that names the library, and nothing is sent: the one-shot request, the download client,
// the file download and a mail session. The library is loaded on the first transfer, so
// the suite points it at a file that does not exist before anything of the process has
// loaded it (CTest runs each suite in a process of its own).
#include "platform/net/CurlKutuphanesi.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SmtpClient.h"

#include "testing/LoopbackHttpServer.h"
#include "testing/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class CurlKutuphanesiYok : public ::testing::Test {
protected:
  void SetUp() override {
    if (Net::Curl::Denendi() && Net::Curl::KutuphaneAdi() != Eksik())
      GTEST_SKIP() << "the transfer library was loaded before this suite (run it on its own)";
    Net::Curl::KutuphaneAdi() = Eksik();
  }
  static QString Eksik() { return QStringLiteral("libcurl-olmayan-dosya.so.4"); }
  static void Mesaj(const QString &AHata) {
    EXPECT_TRUE(AHata.startsWith(QStringLiteral("İnternet bağlantı kitaplığı (libcurl-olmayan-dosya.so.4) yüklenemedi")))
        << AHata.toStdString();
  }
};

TEST_F(CurlKutuphanesiYok, HerYolKitapliginAdiylaHataVerirVeHicbirSeyGondermez) {
  Testing::TLoopbackHttpServer Sunucu;
  Sunucu.Route("/", 200, "gövde");
  const QString Adres = Sunucu.Url(QStringLiteral("/"));

  const Net::THttpResult R = Net::HttpGet(Adres, 5000);
  EXPECT_FALSE(R.Ok);
  Mesaj(R.Error);

  Net::THttpClient Istemci;
  QBuffer Hedef;
  ASSERT_TRUE(Hedef.open(QIODevice::WriteOnly));
  EXPECT_FALSE(Istemci.Get(Adres, Hedef));
  Mesaj(Istemci.ErrorText());

  const QString Dosya = QDir(Testing::Home()).filePath(QStringLiteral("indirilen.bin"));
  QString IndirmeHatasi;
  EXPECT_FALSE(Net::HttpDownload(Adres, Dosya, {}, &IndirmeHatasi));
  Mesaj(IndirmeHatasi);
  EXPECT_FALSE(QFile::exists(Dosya));

  Net::TSmtpRequest Posta;
  Posta.Host = QStringLiteral("127.0.0.1");
  Posta.Port = Sunucu.Port();
  Posta.MailFrom = QStringLiteral("otel@example.com");
  Posta.Recipients = {QStringLiteral("misafir@example.com")};
  Posta.Message = "Subject: deneme\r\n\r\ngovde\r\n";
  Mesaj(Net::SmtpSend(Posta));

  EXPECT_EQ(Sunucu.Requests(), 0);
}

} // namespace

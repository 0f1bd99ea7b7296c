// The download thread and the utilities' download through it, against an HTTP server
// on 127.0.0.1.
#include "dklib/dkmailer/DkDownloadU.h"

#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/CodePage.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class DownloadTest : public testing::Test {
protected:
  void SetUp() override { SetDkDownloadService(&Service); }
  void TearDown() override { SetDkDownloadService(nullptr); }
  TDkDownloadService Service;
  Testing::TLoopbackHttpServer Http;
};

TEST_F(DownloadTest, TheFileIsSavedAndProgressReachesTheCaller) {
  const QByteArray Body(200000, 'x');
  Http.Route("/paket.zip", 200, Body, "application/zip");
  const QString File = Testing::Home() + "paket.zip";
  qint64 Last = 0, Size = 0;
  bool OnUi = true;
  QThread *Ui = QThread::currentThread();
  EXPECT_TRUE(TUtils::DownloadFile(Http.Url("/paket.zip"), File, [&](qint64 P, qint64 S) {
    Last = P;
    Size = S;
    OnUi = OnUi && QThread::currentThread() == Ui;
  }));
  EXPECT_EQ(ReadFileBytes(File), Body);
  EXPECT_EQ(Last, Body.size());
  EXPECT_EQ(Size, Body.size());
  EXPECT_TRUE(OnUi);
  EXPECT_TRUE(TUtils::DownloadFile(Http.Url("/paket.zip"), Testing::Home() + "ikinci.zip", true));
}

TEST_F(DownloadTest, NotFoundOrRefusedIsFalseAndRemovesTheOldFile) {
  const QString File = Testing::Home() + "eski.txt";
  WriteFileBytes(File, "eski");
  EXPECT_FALSE(TUtils::DownloadFile(Http.Url("/yok"), File, true));
  EXPECT_FALSE(QFile::exists(File));
  quint16 Closed = 0;
  {
    QTcpServer S;
    S.listen(QHostAddress::LocalHost, 0);
    Closed = S.serverPort();
  }
  WriteFileBytes(File, "eski");
  EXPECT_FALSE(TUtils::DownloadFile(QStringLiteral("http://127.0.0.1:%1/x").arg(Closed), File, true));
  EXPECT_FALSE(QFile::exists(File));
  EXPECT_FALSE(TUtils::DownloadFile(Http.Url("/yok"), Testing::Home() + "yeni.txt", true));
  EXPECT_FALSE(QFile::exists(Testing::Home() + "yeni.txt"));
  EXPECT_FALSE(QFile::exists(Testing::Home() + "yeni.txt.down"));
}

TEST_F(DownloadTest, TheThreadReportsWhyItFailed) {
  TDownload D(Http.Url("/yok"), Testing::Home() + "x");
  D.start();
  D.wait();
  EXPECT_TRUE(D.LastError);
  EXPECT_FALSE(D.ErrorStr.isEmpty());
}

} // namespace

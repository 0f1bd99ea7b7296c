// The waitable download thread against HTTP and HTTPS servers on 127.0.0.1: the file
// replaced only by a complete download, failures that leave nothing behind, the
// callbacks on the UI thread, the percentages, and the trust of TLS servers.
#include "dklib/dkmailer/DkDownloadU.h"

#include "platform/net/HttpClient.h"
#include "platform/rtl/CodePage.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct TReport {
  qint64 Count, Total;
  int Percent;
  bool OnUi;
};

// Records the callbacks of one download.
struct TRecorder {
  QList<TReport> Reports;
  QStringList Errors;
  bool ErrorsOnUi = true;
  QThread *Ui = QThread::currentThread();
  TDownloadProgressEvent Progress() {
    return [this](qint64 C, qint64 T, quint8 P) { Reports << TReport{C, T, P, QThread::currentThread() == Ui}; };
  }
  TDownloadErrorEvent Error() {
    return [this](const QString &M) {
      Errors << M;
      ErrorsOnUi = ErrorsOnUi && QThread::currentThread() == Ui;
    };
  }
};

quint16 ClosedPort() {
  QTcpServer S;
  S.listen(QHostAddress::LocalHost, 0);
  return S.serverPort();
}

class DownloadThreadTest : public testing::Test {
protected:
  Testing::TLoopbackHttpServer Http;
  const QString File = Testing::Home() + "paket.bin";
};

} // namespace

TEST(DownloadPercentTest, RoundsToTheNearestWholeNumberHalvesToEven) {
  struct TCase {
    qint64 Count, Total;
    int Percent;
  };
  const TCase Cases[] = {
      {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {7, 8, 88}, {8, 8, 100}, {1, 3, 33},   {2, 3, 67},
      {1, 200, 0}, {3, 200, 2}, {0, 8, 0}, {4, 0, 0}, {4, -1, 0}, {9, 8, 100}, {1, 1000, 0},
      {5000000000LL, 10000000000LL, 50},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(TDownload::Percent(C.Count, C.Total), C.Percent) << C.Count << " / " << C.Total;
}

TEST_F(DownloadThreadTest, ACompleteDownloadReplacesTheFileAndAsksWithoutCache) {
  const QByteArray Body(200000, 'y');
  Http.Route("/paket", 200, Body, "application/octet-stream");
  Http.Route("/tasindi", 302, "", "text/plain", {"Location: /paket"});
  WriteFileBytes(File, "eski");
  WriteFileBytes(File + ".down", "yarım kalmış");
  TRecorder R;
  EXPECT_TRUE(TDownload::DownloadWait(Http.Url("/tasindi"), File, R.Progress(), R.Error(), false));
  EXPECT_EQ(ReadFileBytes(File), Body);
  EXPECT_FALSE(QFile::exists(File + ".down"));
  EXPECT_TRUE(R.Errors.isEmpty());
  const QList<Testing::TLoopbackHttpServer::TRequest> Seen = Http.Received();
  ASSERT_EQ(Seen.size(), 2);
  EXPECT_EQ(Seen[1].Path, "/paket");
  for (const auto &Q : Seen) {
    EXPECT_EQ(Q.Headers.value("pragma"), "no-cache");
    EXPECT_EQ(Q.Headers.value("cache-control"), "no-cache");
  }
  // Every report on the UI thread, against the announced size, with its percentage;
  // the last one is the whole body.
  ASSERT_FALSE(R.Reports.isEmpty());
  qint64 Before = 0;
  for (const TReport &P : R.Reports) {
    EXPECT_TRUE(P.OnUi);
    EXPECT_EQ(P.Total, Body.size());
    EXPECT_GT(P.Count, Before);
    EXPECT_EQ(P.Percent, TDownload::Percent(P.Count, P.Total));
    Before = P.Count;
  }
  EXPECT_EQ(R.Reports.last().Count, Body.size());
  EXPECT_EQ(R.Reports.last().Percent, 100);
}

TEST_F(DownloadThreadTest, AFailureLeavesNeitherTheFileNorItsTemporaryAndTellsWhy) {
  Http.Route("/bozuk", 500, "hata", "text/plain");
  struct TCase {
    QString Url;
    QString Message; // "" : any message
  };
  const TCase Cases[] = {
      {Http.Url("/yok"), "HTTP/1.1 404 X"},
      {Http.Url("/bozuk"), "HTTP/1.1 500 X"},
      {QStringLiteral("http://127.0.0.1:%1/paket").arg(ClosedPort()), ""},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Url.toStdString());
    WriteFileBytes(File, "eski");
    TRecorder R;
    EXPECT_FALSE(TDownload::DownloadWait(C.Url, File, R.Progress(), R.Error(), false));
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_FALSE(QFile::exists(File + ".down"));
    ASSERT_EQ(R.Errors.size(), 1);
    EXPECT_TRUE(R.ErrorsOnUi);
    if (C.Message.isEmpty())
      EXPECT_FALSE(R.Errors[0].isEmpty());
    else
      EXPECT_EQ(R.Errors[0], C.Message);
    // The thread's own record of the failure.
    WriteFileBytes(File, "eski");
    TDownload D(C.Url, File);
    D.start();
    EXPECT_EQ(D.Event.WaitFor(30000), wrSignaled);
    D.wait();
    EXPECT_TRUE(D.LastError);
    // libcurl's connect failure names the milliseconds it took, which differ between runs.
    const QRegularExpression Elapsed(QStringLiteral(" after \\d+ ms"));
    EXPECT_EQ(QString(D.ErrorStr).remove(Elapsed), QString(R.Errors[0]).remove(Elapsed));
    EXPECT_FALSE(QFile::exists(File));
  }
}

TEST_F(DownloadThreadTest, WithoutAnnouncedSizeEveryPercentageIsZero) {
  const QByteArray Body(150000, 'z');
  Http.Route("/uzunluksuz", 200, Body, "application/octet-stream");
  Http.RouteWithoutLength("/uzunluksuz");
  TRecorder R;
  EXPECT_TRUE(TDownload::DownloadWait(Http.Url("/uzunluksuz"), File, R.Progress(), false));
  EXPECT_EQ(ReadFileBytes(File), Body);
  ASSERT_FALSE(R.Reports.isEmpty());
  for (const TReport &P : R.Reports) {
    EXPECT_LE(P.Total, 0);
    EXPECT_EQ(P.Percent, 0);
  }
  EXPECT_EQ(R.Reports.last().Count, Body.size());
}

TEST_F(DownloadThreadTest, AFileRemovedBeforeTheCheckIsNoSuccess) {
  const QByteArray Body(50000, 'k');
  Http.Route("/paket", 200, Body, "application/octet-stream");
  // The last report comes before the file is put in place; the wait's own loop runs it,
  // and it removes the file as soon as the thread has renamed it.
  bool Removed = false;
  auto Progress = [&](qint64 C, qint64 T, quint8) {
    if (C != T)
      return;
    Removed = Testing::WaitFor([&] { return QFile::exists(File); }, 10000) && QFile::remove(File);
  };
  EXPECT_FALSE(TDownload::DownloadWait(Http.Url("/paket"), File, Progress, false));
  EXPECT_TRUE(Removed);
}

TEST_F(DownloadThreadTest, AFileThatCannotBeReplacedIsAFailure) {
  Http.Route("/paket", 200, "yeni", "application/octet-stream");
  // A folder (with content) where the file should go: neither removed nor replaced.
  QDir().mkpath(File);
  WriteFileBytes(File + "/icerik", "x");
  TRecorder R;
  EXPECT_FALSE(TDownload::DownloadWait(Http.Url("/paket"), File, R.Progress(), R.Error(), false));
  ASSERT_EQ(R.Errors.size(), 1);
  EXPECT_TRUE(R.Errors[0].startsWith(File));
  EXPECT_FALSE(QFile::exists(File + ".down"));
  // A temporary file that cannot be made fails the same way.
  const QString Missing = Testing::Home() + "yok/paket.bin";
  TRecorder M;
  EXPECT_FALSE(TDownload::DownloadWait(Http.Url("/paket"), Missing, M.Progress(), M.Error(), false));
  ASSERT_EQ(M.Errors.size(), 1);
  EXPECT_TRUE(M.Errors[0].startsWith(Missing + ".down"));
}

TEST_F(DownloadThreadTest, DownloadFileReturnsAtOnceAndFinishesOnItsOwn) {
  const QByteArray Body(80000, 'd');
  Http.Route("/paket", 200, Body, "application/octet-stream");
  TRecorder R;
  TDownload::DownloadFile(Http.Url("/paket"), File, R.Progress(), R.Error(), false);
  ASSERT_TRUE(Testing::WaitFor([&] { return !R.Reports.isEmpty() && R.Reports.last().Percent == 100; }, 30000));
  ASSERT_TRUE(Testing::WaitFor([&] { return QFile::exists(File); }, 30000));
  EXPECT_EQ(ReadFileBytes(File), Body);
  Testing::TLoopbackHttpServer Other;
  TDownload::DownloadFile(Other.Url("/yok"), File, R.Progress(), R.Error(), false);
  ASSERT_TRUE(Testing::WaitFor([&] { return !R.Errors.isEmpty(); }, 30000));
  EXPECT_EQ(R.Errors, QStringList{"HTTP/1.1 404 X"});
  Testing::Settle();
}

namespace {

class DownloadTlsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
  }
  void TearDown() override {
    Net::SetAdditionalTrustedCertificates(QByteArray());
    qunsetenv("SSL_CERT_FILE");
  }
  const QString File = Testing::Home() + "guvenli.bin";
};

} // namespace

TEST_F(DownloadTlsTest, AServerOfATrustedAuthorityIsVerifiedAndASelfSignedOneRefused) {
  const auto &C = Testing::TestCertificates();
  Testing::TLoopbackHttpServer Trusted(C.ServerCertPem, C.ServerKeyPem);
  Testing::TLoopbackHttpServer SelfSigned(C.UntrustedCertPem, C.UntrustedKeyPem);
  Trusted.Route("/paket", 200, "gizli", "application/octet-stream");
  SelfSigned.Route("/paket", 200, "sahte", "application/octet-stream");
  // Unknown to the system's store: refused whatever the caller asks for.
  for (bool Ssl : {false, true})
    EXPECT_FALSE(TDownload::DownloadWait(Trusted.Url("/paket"), File, Ssl));
  Net::SetAdditionalTrustedCertificates(C.CaPem);
  for (bool Ssl : {false, true}) {
    QFile::remove(File);
    EXPECT_TRUE(TDownload::DownloadWait(Trusted.Url("/paket"), File, Ssl));
    EXPECT_EQ(ReadFileBytes(File), "gizli");
    TRecorder R;
    EXPECT_FALSE(TDownload::DownloadWait(SelfSigned.Url("/paket"), File, R.Progress(), R.Error(), Ssl));
    EXPECT_EQ(R.Errors.size(), 1);
    EXPECT_FALSE(QFile::exists(File));
  }
  EXPECT_EQ(SelfSigned.Requests(), 0);
}

TEST_F(DownloadTlsTest, TheAuthorityOfSslCertFileIsTrustedBesideTheSystemStore) {
  const auto &C = Testing::TestCertificates();
  Testing::TLoopbackHttpServer Trusted(C.ServerCertPem, C.ServerKeyPem);
  Trusted.Route("/paket", 200, "ortam", "application/octet-stream");
  qputenv("SSL_CERT_FILE", QFile::encodeName(C.Folder + "/ca.pem"));
  EXPECT_TRUE(TDownload::DownloadWait(Trusted.Url("/paket"), File));
  EXPECT_EQ(ReadFileBytes(File), "ortam");
  // Another file (here one without the authority) is read when the name changes.
  qputenv("SSL_CERT_FILE", QFile::encodeName(C.UntrustedCertFile()));
  EXPECT_FALSE(TDownload::DownloadWait(Trusted.Url("/paket"), File));
  qunsetenv("SSL_CERT_FILE");
  EXPECT_FALSE(TDownload::DownloadWait(Trusted.Url("/paket"), File));
}

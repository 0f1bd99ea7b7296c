// The news settings file and the opening of the news link, and the usage statistics
// written into the CUSTOMER_LOG table of a real hotel database.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerGenelU.h"
#include "dklib/dkmailer/DkHaberU.h"

#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Shell.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace DkAnalyzerGenelU;

namespace {

// Latin-1 maps each byte to one character and back, so a line read here can be changed and written
// again without harm to the rest. A closing "\r\n" leaves an empty last piece, which is dropped:
// "a\r\nb\r\n" gives two lines. A file that cannot be opened gives an empty list, just as an empty
// one does.
QStringList FileLines(const QString &APath) {
  QFile F(APath);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  QStringList L = QString::fromLatin1(F.readAll()).split(QStringLiteral("\r\n"));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

// Every start the shell is asked for, nothing started.
class ShellStarts {
public:
  // The launcher keeps a bare pointer to this object, so the destructor has to take it back before
  // Starts is gone. An instance must therefore live around the call it watches and stay where it
  // was made.
  ShellStarts() {
    SetShellLauncher([this](const TShellStart &S) {
      Starts.append(S);
      return 0;
    });
  }
  ~ShellStarts() { SetShellLauncher({}); }
  QList<TShellStart> Starts;
};

} // namespace

// --- The news.

TEST(News, WithoutASettingsFileTheDefaultsHoldAndNothingIsAsked) {
  TDkHaber H;
  EXPECT_EQ(H.AyarDosyasi, ProgramFolder() + QStringLiteral("haberayar.ini"));
  EXPECT_TRUE(H.WebServisLink.isEmpty());
  EXPECT_FALSE(H.HaberDurum());
  TStringList *A = H.MStrAyar();
  // The first line is a heading without a key and is read by its position; the settings after it
  // are read by name.
  EXPECT_EQ(A->Strings(0), QStringLiteral("DOLMATEKHABERAYAR"));
  EXPECT_EQ(A->Values(QStringLiteral("KONTROLARALIK")), QStringLiteral("3"));
  EXPECT_EQ(A->Values(QStringLiteral("KONTROLYIL")), QStringLiteral("-1"));
  EXPECT_EQ(A->Values(QStringLiteral("HABERGENISLIK")), QStringLiteral("650"));
  EXPECT_EQ(A->Values(QStringLiteral("HABERYUKSEKLIK")), QStringLiteral("400"));
  ShellStarts Shell;
  H.HaberGoster();
  EXPECT_TRUE(Shell.Starts.isEmpty());
  // Execute asks nothing and writes nothing.
  H.Execute(QStringLiteral("MSF"), QStringLiteral("s1.04"), QStringLiteral("TR"));
  EXPECT_TRUE(H.ExecuteOK);
  EXPECT_FALSE(QFile::exists(H.AyarDosyasi));
}

TEST(News, TheSettingsFileIsCheckedByItsDigestAndTheLinkOpensInTheBrowser) {
  {
    // The writer lives in a block of its own, so the components below work from what it left on
    // the disk and not from its memory.
    TDkHaber H;
    H.VarsayilanAyar();
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), QStringLiteral("https://haber.example/duyuru?id=5"));
    H.MStrAyar()->SetValues(QStringLiteral("HABERSURUM"), QStringLiteral("7"));
    H.HaberAyarKaydet();
  }
  TDkHaber H0;
  // H0 is used for its path alone and never loads. The file has two lines: 32 upper-case hex
  // digits, then the settings as Base64 text.
  const QStringList Lines = FileLines(H0.AyarDosyasi);
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(Lines.at(0)).hasMatch());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/=]+$")).match(Lines.at(1)).hasMatch());

  // Read back: once per component, whatever comes later.
  TDkHaber H;
  H.Execute(QStringLiteral("MSF"), QStringLiteral("s1.04"));
  // This second call must change nothing: the checks below still find MSF and s1.04, not BASKA and
  // s9.
  H.Execute(QStringLiteral("BASKA"), QStringLiteral("s9"));
  EXPECT_EQ(H.ProgramKodu(), QStringLiteral("MSF"));
  EXPECT_EQ(H.ProgramSurumu(), QStringLiteral("s1.04"));
  EXPECT_TRUE(H.HaberDurum());
  EXPECT_EQ(H.MStrAyar()->Values(QStringLiteral("HABERSURUM")), QStringLiteral("7"));
  {
    ShellStarts Shell;
    H.HaberGoster();
    ASSERT_EQ(Shell.Starts.size(), 1);
    // An empty Program with the address as Document leaves the choice of the browser to the
    // desktop.
    EXPECT_TRUE(Shell.Starts.first().Program.isEmpty());
    EXPECT_EQ(Shell.Starts.first().Document, QUrl(QStringLiteral("https://haber.example/duyuru?id=5")));
  }

  // A link that is no web address is not handed to the desktop.
  for (const char *Link : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "https://"}) {
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), QString::fromLatin1(Link));
    ShellStarts Shell;
    H.HaberGoster();
    EXPECT_TRUE(Shell.Starts.isEmpty()) << Link;
  }

  // A file changed by hand counts as none.
  QFile F(H0.AyarDosyasi);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  QString Changed = Lines.at(1);
  // One Base64 letter is exchanged for another, with B standing in where an A was already there,
  // so the text is sure to differ. Its length and alphabet stay right, which leaves the digest on
  // the first line as the thing that no longer fits.
  Changed[5] = Changed.at(5) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  F.write((Lines.at(0) + QStringLiteral("\r\n") + Changed + QStringLiteral("\r\n")).toLatin1());
  // Closing writes the buffered bytes out; H2 has to find the changed file complete.
  F.close();
  TDkHaber H2;
  H2.HaberAyarYukle();
  EXPECT_FALSE(H2.HaberDurum());
  EXPECT_EQ(H2.MStrAyar()->Values(QStringLiteral("HABERGENISLIK")), QStringLiteral("650"));
}

// --- The news service.

namespace {

// The fields of a multipart form post, in their order, as "name=value".
QStringList PostFields(const Testing::TLoopbackHttpServer::TRequest &ARequest) {
  QStringList L;
  // The header is looked up by its lower-case name. A request without a boundary is no multipart
  // post and gives an empty list.
  const QByteArray Type = ARequest.Headers.value("content-type");
  const qsizetype B = Type.indexOf("boundary=");
  if (B < 0)
    return L;
  // The 9 is the length of "boundary=", and the body puts "--" before each use of the boundary.
  // The value is taken as it stands, so it is expected without quotes.
  const QByteArray Boundary = "--" + Type.mid(B + 9).trimmed();
  qsizetype Pos = ARequest.Body.indexOf(Boundary);
  while (Pos >= 0) {
    const qsizetype Start = Pos + Boundary.size();
    // A part lies between two boundaries, so two fields mean three boundaries. The last one has no
    // follower, which ends the loop before its closing "--" could be taken for a field.
    const qsizetype Next = ARequest.Body.indexOf(Boundary, Start);
    if (Next < 0)
      break;
    const QByteArray Part = ARequest.Body.mid(Start, Next - Start);
    const qsizetype HeadEnd = Part.indexOf("\r\n\r\n");
    // The name is searched in the part's head only; a value that happens to contain name="x" is
    // not mistaken for it.
    const auto M = QRegularExpression(QStringLiteral("name=\"([^\"]*)\"")).match(QString::fromUtf8(Part.left(HeadEnd)));
    // The 4 skips the empty line between head and value. The one "\r\n" at the end belongs to the
    // next boundary and is cut off once, so a value that ends in a line break of its own keeps it.
    QByteArray Data = Part.mid(HeadEnd + 4);
    if (Data.endsWith("\r\n"))
      Data.chop(2);
    L << M.captured(1) + QLatin1Char('=') + QString::fromUtf8(Data);
    // The boundary that closed this part also opens the next, so the search goes on from it and
    // not from behind it.
    Pos = Next;
  }
  return L;
}

// The time as the reply names it.
QString Zaman(const char *APrefix, TDateTime AValue) {
  int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Ms = 0;
  // Seconds and milliseconds are decoded but not sent, so a moment passed to this function should
  // be a whole minute if it is to be compared later.
  DecodeDateTime(AValue, Y, M, D, H, N, S, Ms);
  const QString P = QString::fromLatin1(APrefix);
  // The first arg fills every %1 at once, the later ones fill %2 to %6. GOSTER with 10 May 2026,
  // 10:35 begins "GOSTERYIL=2026<br>GOSTERAY=5<br>GOSTERGUN=10"; the numbers carry no leading
  // zeros.
  return QStringLiteral("%1YIL=%2<br>%1AY=%3<br>%1GUN=%4<br>%1SAAT=%5<br>%1DAKIKA=%6").arg(P).arg(Y).arg(M).arg(D).arg(H).arg(N);
}

// A loopback server plays the news service and a replaced hook plays the news window. The
// component's timer really runs, but the time it reads is Clock, which the tests move by hand.
// What the server's handler shares with the test is either atomic or guarded by Lock.
class NewsService : public testing::Test {
protected:
  void SetUp() override {
    // The loopback server shows a certificate of the test authority, which has to be trusted
    // before the first request. TearDown takes the trust back so that it does not reach into other
    // tests.
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    S.SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
      if (R.Path != "/musteri/haberservis.php")
        return false;
      // The reply waits until the test lets it go.
      for (int I = 0; I < 500 && Hold.load(); ++I)
        QThread::msleep(10);
      // The wait above gives up after 500 sleeps of 10 ms, about five seconds, so a forgotten Hold
      // cannot block for good. The lock is taken only after it: held during the wait, it would
      // block SetReply, which the first test calls while the reply is held back.
      QMutexLocker L(&Lock);
      A.Body = Reply.toUtf8();
      A.ContentType = "text/html; charset=utf-8";
      return true;
    });
    // The hook outlives the fixture and captures it, so TearDown has to clear it. Each opening is
    // noted as "link widthxheight", and its thread is kept for comparison.
    HaberPenceresi() = [this](const QString &ALink, int AW, int AH) {
      Windows << QStringLiteral("%1 %2x%3").arg(ALink).arg(AW).arg(AH);
      WindowThreads << QThread::currentThread();
    };
  }
  void TearDown() override {
    HaberPenceresi() = nullptr;
    Net::SetAdditionalTrustedCertificates(QByteArray());
  }
  // Has to run before Execute, which already reads the clock to plan the connection. The callback
  // captures the fixture; the components are locals of the test bodies and are gone before it.
  void Bind(TDkHaber &H) {
    H.WebServisLink = S.Url(QStringLiteral("/musteri/haberservis.php"));
    H.Saat = [this] {
      ++Ticks;
      return Clock.load();
    };
  }
  void SetReply(const QString &AReply) {
    QMutexLocker L(&Lock);
    Reply = AReply;
  }
  // Lets the timer tick a few times.
  bool Tick(int ACount = 3) {
    // Counting starts at the moment of the call, so earlier ticks do not help. What is counted are
    // readings of the clock: a pass that read it twice would count as two.
    const int From = Ticks.load();
    return Testing::WaitFor([&] { return Ticks.load() >= From + ACount; });
  }

  Testing::TLoopbackHttpServer S{Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem};
  // The time is counted in days, so 1.0 / 1440 is one minute and 1.0 / 86400 one second. It stands
  // still unless a test moves it.
  std::atomic<double> Clock{EncodeDateTime(2026, 5, 10, 10, 0, 0, 0)};
  std::atomic<int> Ticks{0};
  std::atomic<bool> Hold{false};
  QMutex Lock;
  QString Reply;
  QStringList Windows;
  QList<QThread *> WindowThreads;
};

} // namespace

TEST_F(NewsService, TheServiceIsAskedOnceAtItsMinuteAndTheNewsShowsAtItsTime) {
  const QString Page = S.Url(QStringLiteral("/duyuru.html"));
  TDkHaber H;
  Bind(H);
  H.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"), QString());
  // No check before: a connection 1 to 359 minutes ahead, kept in the file.
  EXPECT_EQ(H.MStrAyar()->Values(QStringLiteral("BAGLAN")), QStringLiteral("1"));
  TDateTime Baglanti = 0;
  // The planned moment is put together from its five stored fields. A missing field becomes 0,
  // which is no valid year, month or day, so the assertion stops the test there.
  ASSERT_TRUE(TryEncodeDate(H.MStrAyar()->Values(QStringLiteral("BAGLANTIYIL")).toInt(),
                            H.MStrAyar()->Values(QStringLiteral("BAGLANTIAY")).toInt(),
                            H.MStrAyar()->Values(QStringLiteral("BAGLANTIGUN")).toInt(), Baglanti));
  Baglanti += EncodeTime(H.MStrAyar()->Values(QStringLiteral("BAGLANTISAAT")).toInt(),
                         H.MStrAyar()->Values(QStringLiteral("BAGLANTIDAKIKA")).toInt(), 0, 0);
  // From 10:00 the allowed range is 10:01 to 15:59 of the same day. The 1e-9 of a day is less than
  // a tenth of a millisecond and only absorbs rounding.
  EXPECT_GE(Baglanti, Clock.load() + 1.0 / 1440 - 1e-9);
  EXPECT_LE(Baglanti, Clock.load() + 359.0 / 1440 + 1e-9);
  EXPECT_TRUE(QFile::exists(H.AyarDosyasi));
  ASSERT_TRUE(H.MTimer()->Enabled());
  EXPECT_EQ(H.MTimer()->Interval(), 60000);
  // The real interval is checked first and then cut to 20 ms. Whether something is due depends on
  // Clock, so faster ticks change the waiting time and not the result.
  H.MTimer()->SetInterval(20);
  // Before its minute: nothing asked.
  ASSERT_TRUE(Tick());
  EXPECT_EQ(S.Requests(), 0);
  // At its minute, in the worker: the UI thread goes on while the service keeps silent.
  Hold = true;
  // Hold is set before the clock moves. The other way round, a tick could fetch the reply before
  // the running request and the stopped timer were looked at.
  Clock = Baglanti + 1.0 / 1440;
  ASSERT_TRUE(Testing::WaitFor([&] { return S.Requests() == 1; }, 5000));
  EXPECT_TRUE(H.IstekSuruyor());
  EXPECT_FALSE(H.MTimer()->Enabled());
  const TDateTime Goster = Clock.load() + 10.0 / 1440;
  // The reply is set while the handler still waits, since its show time depends on the clock just
  // moved. It names no width or height, so the stored 650 and 400 should stay.
  SetReply(QStringLiteral("DURUM=OK<br>GOSTER=1<br>") + Zaman("GOSTER", Goster) +
           QStringLiteral("<br>HABERSURUM=7<br>HABERLINK=") + Page);
  Hold = false;
  // The reply starts the timer again, on the UI thread.
  ASSERT_TRUE(Testing::WaitFor([&] { return H.MTimer()->Enabled() && !H.IstekSuruyor(); }, 5000));
  const QStringList Sent = PostFields(S.Last());
  // The list is compared in order, because other checks pick fields by their index. The link goes
  // out as a digest, not in clear, and the empty language passed to Execute arrives as an empty
  // dil.
  EXPECT_EQ(Sent, (QStringList{"komut=HABER", "programkodu=MSF", "programsurumu=s5.06.09",
                               "haberlink=D41D8CD98F00B204E9800998ECF8427E", "habersurum=0", "dil=",
                               "dataversiyon=1"}));
  EXPECT_EQ(S.Last().Headers.value("user-agent"),
            "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US) AppleWebKit/534.16 (KHTML, like Gecko) "
            "Chrome/10.0.648.151 Safari/534.16");
  // The settings file in its form, read back by another component.
  {
    const QStringList Lines = FileLines(H.AyarDosyasi);
    ASSERT_EQ(Lines.size(), 2);
    TDkHaber Okur;
    Okur.HaberAyarYukle();
    TStringList *A = Okur.MStrAyar();
    EXPECT_EQ(A->Strings(0), QStringLiteral("DOLMATEKHABERAYAR"));
    // The day comes from Clock: even the latest connection, 15:59 plus one minute, is still on the
    // 10th. BAGLAN back at 0 and GOSTER at 1 mean the connection is done and the news still waits.
    EXPECT_EQ(A->Values(QStringLiteral("KONTROLGUN")), QStringLiteral("10"));
    EXPECT_EQ(A->Values(QStringLiteral("KONTROLARALIK")), QStringLiteral("3"));
    EXPECT_EQ(A->Values(QStringLiteral("BAGLAN")), QStringLiteral("0"));
    EXPECT_EQ(A->Values(QStringLiteral("GOSTER")), QStringLiteral("1"));
    EXPECT_EQ(A->Values(QStringLiteral("HABERLINK")), Page);
    EXPECT_EQ(A->Values(QStringLiteral("HABERSURUM")), QStringLiteral("7"));
    EXPECT_EQ(A->Values(QStringLiteral("HABERGENISLIK")), QStringLiteral("650"));
    EXPECT_EQ(A->Values(QStringLiteral("HABERYUKSEKLIK")), QStringLiteral("400"));
  }
  // Before the show time nothing opens; at the first tick after it the window does.
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(Windows.isEmpty());
  Clock = Goster + 1.0 / 86400;
  ASSERT_TRUE(Testing::WaitFor([&] { return !Windows.isEmpty(); }));
  EXPECT_EQ(Windows, QStringList{Page + QStringLiteral(" 650x400")});
  // The request ran in the worker, but the window has to open on the UI thread, which is the
  // thread of this test.
  EXPECT_EQ(WindowThreads.first(), QThread::currentThread());
  EXPECT_FALSE(H.MTimer()->Enabled());
  EXPECT_TRUE(H.HaberDurum());
  // Once per run: no further request.
  EXPECT_EQ(S.Requests(), 1);
}

// The blocks share the settings file, Clock and Windows, so their order matters. The second one
// starts from the file the first one leaves behind.
TEST_F(NewsService, TheRepliesVariantsAndRefusals) {
  const QString Eski = QStringLiteral("https://haber.example/eski");
  // A stored news the service does not replace.
  auto Onceki = [&] {
    // Defaults first, then the two values on top: each block that calls this starts from the same
    // stored news, whatever the one before has saved.
    TDkHaber H;
    H.VarsayilanAyar();
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), Eski);
    H.MStrAyar()->SetValues(QStringLiteral("HABERSURUM"), QStringLiteral("3"));
    H.HaberAyarKaydet();
  };
  // Execute reads the settings, then HaberIstegi asks at once without waiting for the planned
  // minute. The callers look at the outcome as soon as it returns, so the reply must be set
  // beforehand.
  auto Ask = [&](TDkHaber &H, const QString &AReply) {
    SetReply(AReply);
    Bind(H);
    H.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"));
    H.HaberIstegi();
  };
  {
    // GOSTER 0: the previous link stays, no timer from the reply.
    Onceki();
    TDkHaber H;
    Ask(H, QStringLiteral("DURUM=OK<br>GOSTER=0<br>KONTROLARALIK=0"));
    // Fields 3 and 4 are haberlink and habersurum in the order of the post. The digest is that of
    // the stored link, which tells the service what this program already has.
    EXPECT_EQ(PostFields(S.Last()).at(3), QStringLiteral("haberlink=") + TUtils::MD5(Eski));
    EXPECT_EQ(PostFields(S.Last()).at(4), QStringLiteral("habersurum=3"));
    TDkHaber Okur;
    EXPECT_TRUE(Okur.HaberDurum());
    EXPECT_EQ(Okur.MStrAyar()->Values(QStringLiteral("HABERLINK")), Eski);
    EXPECT_EQ(Okur.MStrAyar()->Values(QStringLiteral("KONTROLARALIK")), QStringLiteral("0"));
  }
  {
    // KONTROLARALIK 0 is one day: nothing the same day, a connection the next.
    TDkHaber Ayni;
    // No Onceki here: this block needs the KONTROLARALIK 0 and the check date that the block
    // before has just stored.
    Bind(Ayni);
    Ayni.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"));
    EXPECT_EQ(Ayni.MStrAyar()->Values(QStringLiteral("BAGLAN")), QStringLiteral("0"));
    EXPECT_FALSE(Ayni.MTimer()->Enabled());
    // One whole day on, to 11 May at 10:00. The clock is not put back, so the later blocks run on
    // that day.
    Clock = Clock.load() + 1;
    TDkHaber Ertesi;
    Bind(Ertesi);
    Ertesi.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"));
    EXPECT_EQ(Ertesi.MStrAyar()->Values(QStringLiteral("BAGLAN")), QStringLiteral("1"));
    EXPECT_TRUE(Ertesi.MTimer()->Enabled());
  }
  {
    // A show time two days ahead counts as due: the window at the next tick, in the
    // reply's size.
    Onceki();
    TDkHaber H;
    Ask(H, QStringLiteral("DURUM=OK<br>GOSTER=1<br>") + Zaman("GOSTER", Clock.load() + 2) +
               QStringLiteral("<br>HABERLINK=https://haber.example/yeni<br>HABERGENISLIK=800<br>HABERYUKSEKLIK=500"));
    ASSERT_TRUE(Testing::WaitFor([&] { return H.MTimer()->Enabled(); }));
    H.MTimer()->SetInterval(20);
    ASSERT_TRUE(Testing::WaitFor([&] { return !Windows.isEmpty(); }));
    EXPECT_EQ(Windows, QStringList{QStringLiteral("https://haber.example/yeni 800x500")});
  }
  // Refused or failed: the settings stay as they were.
  for (const char *Cevap : {"DURUM=HATA<br>GOSTER=1<br>HABERLINK=https://x.example", "ERROR<br>DURUM=OK", ""}) {
    // The three replies fail in different ways: a status other than OK, an ERROR in front of a
    // valid status, and an empty body.
    Onceki();
    TDkHaber H;
    Bind(H);
    H.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"));
    // Taken after Execute, which may itself write a planned connection into the file. Any
    // difference found later then comes from the refused reply.
    const QStringList Before = FileLines(H.AyarDosyasi);
    SetReply(QString::fromLatin1(Cevap));
    H.HaberIstegi();
    EXPECT_EQ(FileLines(H.AyarDosyasi), Before) << Cevap;
    EXPECT_EQ(H.MStrAyar()->Values(QStringLiteral("HABERLINK")), Eski) << Cevap;
  }
  {
    // A peer nobody vouches for is never asked.
    Onceki();
    Testing::TLoopbackHttpServer Yabanci(Testing::TestCertificates().UntrustedCertPem,
                                         Testing::TestCertificates().UntrustedKeyPem);
    // This server would deliver a perfectly good news, so an unchanged link shows that the
    // certificate was what stopped it. No request is recorded because the connection ends before
    // one is sent.
    Yabanci.Route("/h", 200, "DURUM=OK<br>GOSTER=1<br>HABERLINK=https://x.example");
    TDkHaber H;
    Bind(H);
    H.WebServisLink = Yabanci.Url(QStringLiteral("/h"));
    H.Execute(QStringLiteral("MSF"), QStringLiteral("s5.06.09"));
    H.HaberIstegi();
    EXPECT_EQ(Yabanci.Received().size(), 0);
    EXPECT_EQ(H.MStrAyar()->Values(QStringLiteral("HABERLINK")), Eski);
  }
}

// --- The usage statistics.

namespace {

class Analyzer : public testing::Test {
protected:
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    A.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
    A.SetUserName(QStringLiteral("ADMIN"));
  }
  // The commit ends the transaction of the read, so the next query starts a new one and sees what
  // has been stored since.
  qint64 Scalar(const QString &ASql) {
    const qint64 V = Con->ExecSQLScalar(ASql).toLongLong();
    Con->Commit();
    return V;
  }
  qint64 Rows(const QString &AWhere = QStringLiteral("1 = 1")) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG WHERE ") + AWhere);
  }
  // Gives each row as value|type|program|user|count in the order of BLKODU. A count that is NULL
  // shows as -1 and so differs from a stored 0. The name goes into the SQL as it is and must hold
  // no quote.
  QStringList Values(const QString &AName) {
    QStringList L;
    auto Q = std::unique_ptr<TDkAdQuery>(Genel.QueryCreate(
        Con.get(),
        QStringLiteral("SELECT PROPERTY_VALUE, LOG_TYPE, PRGKODU, USERNAME, COALESCE(UNIQUE_CNT, -1) FROM CUSTOMER_LOG "
                       "WHERE PROPERTY_NAME = '%1' ORDER BY BLKODU")
            .arg(AName),
        false, &Genel));
    for (; !Q->Eof(); Q->Next()) {
      QStringList Row;
      for (int I = 0; I < 5; ++I)
        Row << Q->Fields()[I]->AsString();
      L << Row.join(QLatin1Char('|'));
    }
    Q->Close();
    Con->Commit();
    return L;
  }
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
  // Declared last and so destroyed first, while the connection and Genel, which it was given as
  // bare pointers, still exist.
  TDkAnalyzerClient2 A;
};

} // namespace

TEST_F(Analyzer, NothingIsCollectedWhileTheSwitchesAreOff) {
  A.CreateAndOpenTable();
  A.AddLogCounter(QStringLiteral("ACILIS"), 1);
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 3);
  EXPECT_EQ(A.CollectedCount(), 0);
  A.ExportToTable();
  EXPECT_EQ(Rows(), 0);
}

TEST_F(Analyzer, ACounterIsAddedUpAndEveryExportWritesItsOwnRow) {
  A.SetCounter(true);
  A.CreateAndOpenTable();
  for (int I = 0; I < 3; ++I)
    A.AddLogCounter(QStringLiteral("PROGRAM_ACILIS"), 1);
  // Three calls with one name make a single record with the value 3, not three records.
  EXPECT_EQ(A.CollectedCount(), 1);
  A.ExportToTable();
  EXPECT_EQ(A.CollectedCount(), 0);
  EXPECT_EQ(Values(QStringLiteral("PROGRAM_ACILIS")), (QStringList{"3|2|MSF|ADMIN|-1"}));
  A.AddLogCounter(QStringLiteral("PROGRAM_ACILIS"), 2);
  A.ExportToTable();
  // The export emptied the store, so the second row holds 2 and not 5, and the first row stays as
  // it was.
  EXPECT_EQ(Values(QStringLiteral("PROGRAM_ACILIS")), (QStringList{"3|2|MSF|ADMIN|-1", "2|2|MSF|ADMIN|-1"}));
  // The rows take their codes from the table's generator.
  EXPECT_GT(Scalar(QStringLiteral("SELECT MIN(BLKODU) FROM CUSTOMER_LOG")), 0);
}

TEST_F(Analyzer, ADistinctValueIsWrittenOnceAndItsCountIsAddedUp) {
  A.SetUnique(true);
  A.CreateAndOpenTable();
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 2);
  // The repeated HUGIN falls together with the first, which leaves two records. AddLogUnique
  // passes no count, so its row shows 0, while EPSON carries its 2.
  EXPECT_EQ(A.CollectedCount(), 2);
  A.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0"}));
  EXPECT_EQ(Values(QStringLiteral("YAZICI")), (QStringList{"EPSON|1|MSF|ADMIN|2"}));
  // Again in this session and in a later one: no new row, the count grows.
  A.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 3);
  A.ExportToTable();
  TDkAnalyzerClient2 Later;
  Later.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
  Later.SetUserName(QStringLiteral("ADMIN"));
  Later.SetUnique(true);
  Later.CreateAndOpenTable();
  Later.AddLogUniqueB(QStringLiteral("YAZICI"), QStringLiteral("EPSON"), 4);
  Later.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  Later.ExportToTable();
  // 2 and 3 from the first component and 4 from the later one make 9, all in the one row.
  EXPECT_EQ(Values(QStringLiteral("YAZICI")), (QStringList{"EPSON|1|MSF|ADMIN|9"}));
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0"}));
  // Another user's value is a row of its own.
  TDkAnalyzerClient2 Other;
  Other.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
  Other.SetUserName(QStringLiteral("AYSE"));
  Other.SetUnique(true);
  Other.CreateAndOpenTable();
  Other.AddLogUnique(UT_yazarKasa, QStringLiteral("HUGIN"));
  Other.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("YAZARKASA")), (QStringList{"HUGIN|1|MSF|ADMIN|0", "HUGIN|1|MSF|AYSE|0"}));
}

TEST_F(Analyzer, TheTwentyFirstRecordExportsByItselfAndNothingIsLostBeforeTheTableIsOpen) {
  A.SetUnique(true);
  // Not yet opened: the records wait.
  for (int I = 1; I <= 3; ++I)
    A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M%1").arg(I));
  // An export before the table is open must keep what was collected; the three records are written
  // later with the others.
  A.ExportToTable();
  EXPECT_EQ(A.CollectedCount(), 3);
  A.CreateAndOpenTable();
  for (int I = 4; I <= 20; ++I)
    A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M%1").arg(I));
  EXPECT_EQ(A.CollectedCount(), 20);
  EXPECT_EQ(Rows(), 0);
  // Twenty records are held without an export. This one is the twenty-first and sends them all,
  // itself and the three early ones included.
  A.AddLogUniqueB(QStringLiteral("MODUL"), QStringLiteral("M21"));
  EXPECT_EQ(A.CollectedCount(), 0);
  EXPECT_EQ(Rows(QStringLiteral("PROPERTY_NAME = 'MODUL'")), 21);
}

TEST_F(Analyzer, TheTableIsCreatedWhereItIsMissing) {
  Con->ExecSQL(QStringLiteral("DROP TABLE CUSTOMER_LOG"));
  Con->Commit();
  const QString Exists = QStringLiteral(
      "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CUSTOMER_LOG'");
  ASSERT_EQ(Scalar(Exists), 0);
  TDkAnalyzerClient2::CreateTable(&Genel, Con.get());
  EXPECT_EQ(Scalar(Exists), 1);
  // GEN_ID with a step of 0 reads the generator without moving it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(ANALYZER_UPDATE_GEN, 0) FROM RDB$DATABASE")), 1);
  // There: left alone.
  Con->ExecSQL(QStringLiteral("SET GENERATOR ANALYZER_UPDATE_GEN TO 5"));
  Con->Commit();
  // The 5 serves as a mark: a second creation would bring the generator back to 1.
  TDkAnalyzerClient2::CreateTable(&Genel, Con.get());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GEN_ID(ANALYZER_UPDATE_GEN, 0) FROM RDB$DATABASE")), 5);
  // And written into.
  A.SetCounter(true);
  A.CreateAndOpenTable();
  A.AddLogCounter(QStringLiteral("ACILIS"), 1);
  A.ExportToTable();
  EXPECT_EQ(Values(QStringLiteral("ACILIS")), (QStringList{"1|2|MSF|ADMIN|-1"}));
}

// The upload of the usage statistics and the custom settings download, against a
// statistics service of the test on 127.0.0.1 (HTTPS with the tests' authority) and the
// CUSTOMER_LOG and KEYDATA tables of a real hotel database.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/DkKeyDataU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkAnalyzerServer2U.h"
#include "dklib/dkmailer/DkServerSettingsU.h"

#include "platform/db/Fields.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using TFormAlanlari = QList<QPair<QString, QString>>;

// The fields of a multipart form post, in their order.
TFormAlanlari FormFields(const Testing::TLoopbackHttpServer::TRequest &ARequest) {
  TFormAlanlari L;
  const QByteArray Type = ARequest.Headers.value("content-type");
  const qsizetype B = Type.indexOf("boundary=");
  // Not a multipart post: the empty list makes Field answer "<yok>" for every name.
  if (B < 0)
    return L;
  // The 9 skips "boundary=". In the body each delimiter has two more dashes in front:
  // "boundary=abc" is searched for as "--abc".
  const QByteArray Boundary = "--" + Type.mid(B + 9).trimmed();
  qsizetype Pos = ARequest.Body.indexOf(Boundary);
  while (Pos >= 0) {
    const qsizetype Start = Pos + Boundary.size();
    const qsizetype Next = ARequest.Body.indexOf(Boundary, Start);
    // The closing delimiter "--abc--" ends the last part as Next. In the following round nothing
    // comes after it, so it is not taken for a field.
    if (Next < 0)
      break;
    const QByteArray Part = ARequest.Body.mid(Start, Next - Start);
    const qsizetype HeadEnd = Part.indexOf("\r\n\r\n");
    const QByteArray Head = Part.left(HeadEnd);
    const QRegularExpression Name(QStringLiteral("name=\"([^\"]*)\""));
    const auto M = Name.match(QString::fromUtf8(Head));
    // The 4 skips the blank line between the part's headers and its value.
    QByteArray Data = Part.mid(HeadEnd + 4);
    // The line break before the next delimiter belongs to the delimiter. One pair is cut, so a
    // break at the end of the value itself survives.
    if (Data.endsWith("\r\n"))
      Data.chop(2);
    L.append({M.captured(1), QString::fromUtf8(Data)});
    Pos = Next;
  }
  return L;
}

// The marker keeps a field that was not sent apart from one sent empty, which gives an empty
// string.
QString Field(const TFormAlanlari &AFields, const QString &AName) {
  for (const auto &F : AFields)
    if (F.first == AName)
      return F.second;
  return QStringLiteral("<yok>");
}

// Comparing this list checks the fields' order and also that no further field was sent.
QStringList Names(const TFormAlanlari &AFields) {
  QStringList L;
  for (const auto &F : AFields)
    L << F.first;
  return L;
}

// Sets up the service, the database and a clock under the test's control. A test usually writes
// rows with Collect, makes an uploader with NewUploader, sets Now_ or Tick and calls OnTimer by
// hand, then looks at the requests the server received and the rows left in the table.
class Upload : public testing::Test {
protected:
  void SetUp() override {
    // Needed before the first request, or the client would refuse the server's certificate.
    // TearDown takes the authority out again, so that the trust does not carry over to later
    // tests.
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    TDkAnalyzerClient2::CreateTable(&Genel, Con.get());
    // The handler reads the reply strings when a request arrives, so a test can change the
    // service's answer between two ticks.
    S.SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
      A.ContentType = "text/html; charset=utf-8";
      if (R.Path == "/log_service/setanalyzerdata.php") {
        const QString Type = Field(FormFields(R), QStringLiteral("logtype"));
        // Log type 1 carries the distinct values, anything else is answered as counters. Separate
        // replies let a test refuse one of the two.
        A.Body = (Type == QLatin1String("1") ? DistinctReply : CounterReply).toUtf8();
      } else if (R.Path == "/log_service/getanalyzersettings.php") {
        A.Body = SettingsReply.toUtf8();
      } else if (R.Path == "/log_service/getcustomsettings.php") {
        A.Body = CustomReply.toUtf8();
      } else {
        return false;
      }
      return true;
    });
  }
  void TearDown() override { Net::SetAdditionalTrustedCertificates(QByteArray()); }

  // An uploader of user ADMIN with a schedule in the store.
  std::unique_ptr<TDkAnalyzerServer2> NewUploader(int ARandomMinute, int AUpdateInterval) {
    {
      // The schedule has to be in the store before the uploader is attached to it below. The inner
      // block ends K first. The prefix ends in the user's name, the same one given to
      // SetComponent.
      TDkKeyData K(nullptr, &Genel, Con.get(), QStringLiteral("TDkAnalyzerServer2_ADMIN"));
      K.Data(QStringLiteral("RANDOM_MINUTE"), 0)->SetAsInteger(ARandomMinute);
      K.Data(QStringLiteral("UPDATE_INTERVAL"), 0)->SetAsInteger(AUpdateInterval);
    }
    auto U = std::make_unique<TDkAnalyzerServer2>();
    U->SettingsAdres = S.Url(QStringLiteral("/log_service/getanalyzersettings.php"));
    U->DataAdres = S.Url(QStringLiteral("/log_service/setanalyzerdata.php"));
    // Both clocks are replaced, so no test waits: Now_ decides whether an upload is due, Tick
    // measures the time between settings replies.
    U->Saat = [this] { return Now_; };
    U->TickCount = [this] { return Tick; };
    U->SetComponent(&Genel, Con.get(), QStringLiteral("ADMIN"));
    U->AnaPrgKodu = QStringLiteral("MSF");
    U->SetActive(true);
    return U;
  }
  // Rows of the collector, written at a server time of the past.
  void Collect(TDateTime AAt, const std::function<void(TDkAnalyzerClient2 &)> &AWork) {
    // A new collector per call, so two calls with the same counter leave two rows and not one
    // larger one.
    TDkAnalyzerClient2 C;
    C.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
    C.SetUserName(QStringLiteral("ADMIN"));
    C.SetCounter(true);
    C.SetUnique(true);
    C.CreateAndOpenTable();
    // The rows take their date from here, which is how a test writes into the past.
    Genel.ServerDate = AAt;
    AWork(C);
    C.ExportToTable();
  }
  qint64 Scalar(const QString &ASql) {
    const qint64 V = Con->ExecSQLScalar(ASql).toLongLong();
    // Ends the query's transaction, so that the next call starts a new one and sees what the
    // uploader has committed in between.
    Con->Commit();
    return V;
  }
  qint64 Rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG")); }
  // Data and settings requests reach the same server; filtering by path lets a test count one kind
  // and keeps their order.
  QList<Testing::TLoopbackHttpServer::TRequest> Sent(const QByteArray &APath) {
    QList<Testing::TLoopbackHttpServer::TRequest> L;
    for (const auto &R : S.Received())
      if (R.Path == APath)
        L << R;
    return L;
  }

  // The certificate is issued by the authority that SetUp makes trusted.
  Testing::TLoopbackHttpServer S{Testing::TestCertificates().ServerCertPem, Testing::TestCertificates().ServerKeyPem};
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
  TDateTime Now_ = 0;
  quint64 Tick = 1000;
  // By default both uploads are accepted; tests overwrite these to refuse one.
  QString DistinctReply = QStringLiteral("SONUC=OK");
  QString CounterReply = QStringLiteral("SONUC=OK");
  QString SettingsReply;
  QString CustomReply;
};

} // namespace

// GonderimZamani(time, minutes, days) is checked without uploader or database: for any moment of a
// period it has to return that period's one slot.
TEST(UploadSchedule, EveryPeriodHasItsSlotOnItsSecondDay) {
  // Seven-day periods, 2000 minutes in: the second day at 09:20 (and 1 ms).
  const TDateTime Ilk = EncodeDate(2026, 1, 1);
  // Dropping the fraction leaves the day number. For 1 January 2026 that is 46023, with remainder
  // 5 by 7, so the period's base is 46018.
  const qint64 Gun = static_cast<qint64>(Ilk);
  // The period that begins at the last multiple of 7 before the day.
  const qint64 Baslangic = (Gun % 7 == 0) ? Gun - 7 : Gun - Gun % 7;
  // 2000 minutes are one day (1440) and 560 minutes, which is 09:20. With base 46018 the slot
  // falls on day 46019.
  const TDateTime Beklenen = static_cast<TDateTime>(Baslangic + 1) + EncodeTime(9, 20, 0, 1);
  // The seven days run from 46019 to 46025, each tried at three times of day. The slot stays the
  // same whether it lies before or after the moment asked about.
  for (qint64 D = Baslangic + 1; D <= Baslangic + 7; ++D)
    for (double Saat : {0.0, 0.25, 0.99}) {
      const TDateTime Slot = TDkAnalyzerServer2::GonderimZamani(D + Saat, 2000, 7);
      EXPECT_NEAR(Slot, Beklenen, 1e-9) << D << " " << Saat;
    }
  // A day count divisible by 7 belongs to the period before.
  const qint64 Katli = Baslangic + 7;
  ASSERT_EQ(Katli % 7, 0);
  EXPECT_NEAR(TDkAnalyzerServer2::GonderimZamani(Katli + 0.5, 2000, 7), Beklenen, 1e-9);
  // One day further the next period has begun, and its slot is exactly seven days later.
  EXPECT_NEAR(TDkAnalyzerServer2::GonderimZamani(Katli + 1.5, 2000, 7), Beklenen + 7, 1e-9);
  EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss.zzz"), Beklenen), QStringLiteral("09:20:00.001"));
}

TEST_F(Upload, TheAggregatesGoOutAndTheSentRowsAreDeleted) {
  // Three openings and two more on one day, a distinct value; and the queued values.
  // (At ten in the morning, so that the hour later is the same day whenever the test runs.)
  const TDateTime Gun = std::floor(double(Genel.GetServerDate(Con.get()))) - 2 + 10.0 / 24;
  // The three calls are added up in the collector and give one counter row of 3; the distinct
  // value gives a second row.
  Collect(Gun, [](TDkAnalyzerClient2 &C) {
    for (int I = 0; I < 3; ++I)
      C.AddLogCounter(QStringLiteral("TK_RezKF"), 1);
    C.AddLogUniqueB(QStringLiteral("EENTEGRATOR"), QStringLiteral("EDM"), 0);
  });
  // A further collector, hence a third row, with the value 2. The upload has to add it to the 3
  // from the hour before.
  Collect(Gun + 1.0 / 24, [](TDkAnalyzerClient2 &C) { C.AddLogCounter(QStringLiteral("TK_RezKF"), 2); });
  ASSERT_EQ(Rows(), 3);
  // The reply mixes two separators, "<br>" and "^M". The second has to split BALANCE_VERSION=4
  // from YENI_ANAHTAR=12, which is checked in the store below.
  SettingsReply = QStringLiteral("RANDOM_MINUTE=2000<br>UPDATE_INTERVAL=7<br>BALANCE_VERSION=4^MYENI_ANAHTAR=12");

  auto U = NewUploader(2000, 7);
  // Raised during the upload, before the distinct values are sent: what is queued here appears in
  // the same document, after the values from the table.
  U->OnSendData = [&U](TObject *) {
    U->AddUniqueLog(QStringLiteral("MSF"), QStringLiteral("WIN_VERSION"), QStringLiteral("6"));
    U->AddUniqueLog(QStringLiteral("MSF"), QStringLiteral("PRG_VERSION"), QStringLiteral("1.04"));
  };
  int SettingsEvents = 0;
  U->OnGetSettingsChange = [&SettingsEvents](TObject *) { ++SettingsEvents; };
  // Never uploaded: due after this period's slot.
  Now_ = TDkAnalyzerServer2::GonderimZamani(Gun + 3, 2000, 7) + 0.1;
  // One tick runs the whole chain: distinct values, counters, deletion of the rows, then the
  // settings request.
  U->OnTimer();

  const auto Data = Sent("/log_service/setanalyzerdata.php");
  ASSERT_EQ(Data.size(), 2);
  const TFormAlanlari Distinct = FormFields(Data.at(0));
  const TFormAlanlari Counter = FormFields(Data.at(1));
  EXPECT_EQ(Names(Distinct), (QStringList{"logtype", "xmldata", "aprgkodu"}));
  EXPECT_EQ(Field(Distinct, QStringLiteral("logtype")), "1");
  EXPECT_EQ(Field(Counter, QStringLiteral("logtype")), "2");
  EXPECT_EQ(Field(Counter, QStringLiteral("aprgkodu")), "MSF");
  // The sender percent-encodes the document before putting it into the form, so it is decoded here
  // before comparing.
  const QString DistinctXml = QUrl::fromPercentEncoding(Field(Distinct, QStringLiteral("xmldata")).toLatin1());
  const QString CounterXml = QUrl::fromPercentEncoding(Field(Counter, QStringLiteral("xmldata")).toLatin1());
  EXPECT_EQ(DistinctXml, QStringLiteral("<?xml version=\"1.0\"?><LOG>"
                                        "<ITEM><PRP_N>EENTEGRATOR</PRP_N><PRP_V>EDM</PRP_V><UNIQUE_CNT>0</UNIQUE_CNT>"
                                        "<PRGKODU>MSF</PRGKODU></ITEM>"
                                        "<ITEM><PRP_N>WIN_VERSION</PRP_N><PRP_V>6</PRP_V><UNIQUE_CNT>0</UNIQUE_CNT>"
                                        "<PRGKODU>MSF</PRGKODU></ITEM>"
                                        "<ITEM><PRP_N>PRG_VERSION</PRP_N><PRP_V>1.04</PRP_V><UNIQUE_CNT>0</UNIQUE_CNT>"
                                        "<PRGKODU>MSF</PRGKODU></ITEM></LOG>"));
  // The service expects English month names whatever the machine's language, so the test brings
  // its own list.
  static const char *const Aylar[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int Y = 0, M = 0, D = 0;
  DecodeDate(Gun, Y, M, D);
  // Two rows of 3 and 2 on one day become a single item of 5. The date has the form 5.Jan.2026,
  // without a leading zero.
  EXPECT_EQ(CounterXml, QStringLiteral("<?xml version=\"1.0\"?><LOG><ITEM><PRP_N>TK_RezKF</PRP_N><PRP_V>5</PRP_V>"
                                       "<UNIQUE_CNT>0</UNIQUE_CNT><PRGKODU>MSF</PRGKODU><TARIHI>%1.%2.%3</TARIHI>"
                                       "</ITEM></LOG>")
                            .arg(D)
                            .arg(QString::fromLatin1(Aylar[M - 1]))
                            .arg(Y));
  // Taken: the rows are gone, the slot is stored, the settings were fetched after it.
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(U->GonderimDenemesi(), 0);
  // What is stored is the period's slot, not the moment of sending, which was 0.1 day later.
  EXPECT_NEAR(U->SonGonderimZamani(), TDkAnalyzerServer2::GonderimZamani(Now_, 2000, 7), 1e-9);
  const auto Settings = Sent("/log_service/getanalyzersettings.php");
  ASSERT_EQ(Settings.size(), 1);
  const TFormAlanlari SF = FormFields(Settings.at(0));
  // This request follows an upload and carries 327 as its line number; the requests made without a
  // schedule in a later test carry 285.
  EXPECT_EQ(Names(SF), (QStringList{"uinterval", "bversion", "linenumber", "randomminute"}));
  EXPECT_EQ(Field(SF, QStringLiteral("linenumber")), "327");
  EXPECT_EQ(Field(SF, QStringLiteral("randomminute")), "2000");
  EXPECT_EQ(SettingsEvents, 1);
  // The reply's keys are in the user's store.
  for (const auto &[Key, Value] : {std::pair{"BALANCE_VERSION", 4}, std::pair{"YENI_ANAHTAR", 12},
                                   std::pair{"UPDATE_INTERVAL", 7}}) {
    // Read straight from the table, so this shows the values were saved and not just held by the
    // uploader. YENI_ANAHTAR shows that a key new to the store is added as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VALUE_INTEGER FROM KEYDATA WHERE PREFIX = 'TDkAnalyzerServer2_ADMIN' "
                                    "AND KEY_VAL = '%1'")
                         .arg(QString::fromLatin1(Key))),
              Value)
        << Key;
  }
  EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM KEYDATA WHERE PREFIX = 'TDkAnalyzerServer2_ADMIN' AND "
                                  "KEY_VAL = 'UPDATE_TIME' AND VALUE_DATETIME IS NOT NULL")),
            0);
  // The next tick of the same period sends nothing.
  Now_ += 0.1;
  // The time has moved on, but the slot computed for it equals the stored one, so nothing is due.
  U->OnTimer();
  EXPECT_EQ(Sent("/log_service/setanalyzerdata.php").size(), 2);
  // A second run reads the slot back from the store.
  TDkAnalyzerServer2 Later;
  Later.SetComponent(&Genel, Con.get(), QStringLiteral("ADMIN"));
  // The tolerance is wider than above, about a tenth of a second, because this value has been
  // through the database.
  EXPECT_NEAR(Later.SonGonderimZamani(), U->SonGonderimZamani(), 1e-6);
}

TEST_F(Upload, ARefusedOrFailedSendKeepsTheRows) {
  const TDateTime Gun = Genel.GetServerDate(Con.get()) - 1;
  // Two rows, one counter and one distinct value; the count of 2 is what has to survive every
  // failure below.
  Collect(Gun, [](TDkAnalyzerClient2 &C) {
    C.AddLogCounter(QStringLiteral("TK_RezKF"), 1);
    C.AddLogUniqueB(QStringLiteral("AKBS"), QStringLiteral("1"), 0);
  });
  auto U = NewUploader(2000, 7);
  Now_ = TDkAnalyzerServer2::GonderimZamani(Gun + 3, 2000, 7) + 0.1;
  // The distinct values refused: the counters are not sent.
  DistinctReply = QStringLiteral("SONUC=HATA");
  // The distinct values go first, and their refusal ends the attempt. As no slot is stored, the
  // next tick tries again with the clock unchanged.
  U->OnTimer();
  auto Data = Sent("/log_service/setanalyzerdata.php");
  ASSERT_EQ(Data.size(), 1);
  EXPECT_EQ(Field(FormFields(Data.at(0)), QStringLiteral("logtype")), "1");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(U->GonderimDenemesi(), 1);
  // The counters refused: both were tried, nothing deleted.
  DistinctReply = QStringLiteral("SONUC=OK");
  // Containing "ok" is not enough: this reply counts as a refusal.
  CounterReply = QStringLiteral("SONUC=ok?");
  U->OnTimer();
  // One request from the first attempt and two from this one.
  EXPECT_EQ(Sent("/log_service/setanalyzerdata.php").size(), 3);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(U->GonderimDenemesi(), 2);
  // A peer whose certificate nobody vouches for: a failed transfer, nothing deleted.
  Testing::TLoopbackHttpServer Yabanci(Testing::TestCertificates().UntrustedCertPem,
                                     Testing::TestCertificates().UntrustedKeyPem);
  Yabanci.Route("/log_service/setanalyzerdata.php", 200, "SONUC=OK");
  U->DataAdres = Yabanci.Url(QStringLiteral("/log_service/setanalyzerdata.php"));
  U->OnTimer();
  // The connection fails before any request is delivered, so the foreign server has seen nothing.
  // The attempt is counted all the same.
  EXPECT_EQ(Yabanci.Received().size(), 0);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(U->GonderimDenemesi(), 3);
  // Seven more failures in a row: the uploader stops.
  for (int I = 4; I <= 10; ++I) {
    // Three failures are behind, so the loop makes the fourth to the tenth. The uploader is still
    // active before each of them, and the tenth switches it off.
    EXPECT_TRUE(U->Active()) << I;
    U->OnTimer();
  }
  EXPECT_EQ(U->GonderimDenemesi(), 10);
  EXPECT_FALSE(U->Active());
  // An inactive uploader ignores the tick: the count stays at 10.
  U->OnTimer();
  EXPECT_EQ(U->GonderimDenemesi(), 10);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(Upload, WithoutAScheduleTheSettingsAreAskedForUntilTheUploaderGivesUp) {
  auto U = NewUploader(0, 0);
  ASSERT_TRUE(U->UpdateTimer()->Enabled());
  // In milliseconds: five minutes between two ticks.
  EXPECT_EQ(U->UpdateTimer()->Interval(), 300000);
  // The reply is valid but names neither RANDOM_MINUTE nor UPDATE_INTERVAL, so the schedule stays
  // at zero and the next tick has to ask again.
  SettingsReply = QStringLiteral("UNIQUE_STATE=1");
  // Five replies within the day, each fetch with line number 285 and no diagnostic text.
  for (int I = 1; I <= 5; ++I) {
    // One hour per tick puts the five replies four hours apart from first to last, well within a
    // day.
    Tick += 3600000;
    U->OnTimer();
  }
  auto Settings = Sent("/log_service/getanalyzersettings.php");
  ASSERT_EQ(Settings.size(), 5);
  for (const auto &R : Settings) {
    EXPECT_EQ(Field(FormFields(R), QStringLiteral("linenumber")), "285");
    EXPECT_EQ(Field(FormFields(R), QStringLiteral("hatalog")), "<yok>");
  }
  // The sixth carries the diagnostic text, the seventh asks nothing and stops.
  U->OnTimer();
  Settings = Sent("/log_service/getanalyzersettings.php");
  ASSERT_EQ(Settings.size(), 6);
  const QString Hata = Field(FormFields(Settings.last()), QStringLiteral("hatalog"));
  // The text also holds a date, which the test does not fix, so its beginning and end are compared
  // and the middle is left open.
  EXPECT_TRUE(Hata.startsWith(QStringLiteral("FRandomMinute=0,FUpdateInterval=0,FSonGonderimZamani="))) << qPrintable(Hata);
  EXPECT_TRUE(Hata.endsWith(QStringLiteral("FGonderimDenemesi=0,ALineNumber=285,"))) << qPrintable(Hata);
  EXPECT_TRUE(U->Active());
  U->OnTimer();
  // Still six: the seventh tick stopped the uploader and its timer without sending.
  EXPECT_EQ(Sent("/log_service/getanalyzersettings.php").size(), 6);
  EXPECT_FALSE(U->Active());
  EXPECT_FALSE(U->UpdateTimer()->Enabled());
}

TEST_F(Upload, RepliesSpreadOverMoreThanADayAreNoFault) {
  auto U = NewUploader(0, 0);
  SettingsReply = QStringLiteral("UNIQUE_STATE=1");
  for (int I = 1; I <= 8; ++I) {
    // At six hours apart, the first and fifth replies are already 24 hours from each other, so the
    // limit that stops the uploader in the previous test is not met. All eight ticks ask, and none
    // sends the diagnostic text.
    Tick += 6 * 3600000ULL;
    U->OnTimer();
  }
  const auto Settings = Sent("/log_service/getanalyzersettings.php");
  ASSERT_EQ(Settings.size(), 8);
  for (const auto &R : Settings)
    EXPECT_EQ(Field(FormFields(R), QStringLiteral("hatalog")), "<yok>");
  EXPECT_TRUE(U->Active());
}

TEST_F(Upload, TheServiceSwitchesTheCollectionAndTheAddressesAreTheInstallations) {
  auto U = NewUploader(0, 0);
  // Both switches are on before the service has said anything; its reply then turns off the
  // counters alone.
  EXPECT_TRUE(U->Unique());
  EXPECT_TRUE(U->Counter());
  SettingsReply = QStringLiteral("COUNTER_STATE=0<br>UNIQUE_STATE=1");
  U->OnTimer();
  EXPECT_TRUE(U->Unique());
  EXPECT_FALSE(U->Counter());
  // An unreachable service leaves the stored switches as they are.
  U->SettingsAdres = QStringLiteral("https://127.0.0.1:1/yok");
  U->OnTimer();
  EXPECT_FALSE(U->Counter());

  // This build knows no statistics host: nothing is asked at all.
  TDkAnalyzerServer2 Bare;
  EXPECT_TRUE(Bare.SettingsAdres.isEmpty());
  EXPECT_TRUE(Bare.DataAdres.isEmpty());
  Bare.SetComponent(&Genel, Con.get(), QStringLiteral("AYSE"));
  // Requests are counted from here, so the two checks below show that neither the uploader nor the
  // custom settings contacted the server.
  const int Before = S.Requests();
  Bare.OnTimer();
  EXPECT_EQ(S.Requests(), Before);
  TDkServerSettings Custom;
  Custom.SetComponent(&Genel);
  EXPECT_TRUE(Custom.Adres.isEmpty());
  EXPECT_TRUE(Custom.Execute().isEmpty());
  EXPECT_EQ(S.Requests(), Before);
  // "analyzer_server.txt" names the two addresses (a missing one is empty).
  TStringList F;
  F.Add(QStringLiteral("SETTINGS=") + S.Url(QStringLiteral("/log_service/getanalyzersettings.php")));
  // The constructor reads this file, so it is written after Bare was made and before Own. With
  // just a SETTINGS line in it, DataAdres stays empty.
  F.SaveToFile(IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("analyzer_server.txt"));
  TDkAnalyzerServer2 Own;
  EXPECT_EQ(Own.SettingsAdres, S.Url(QStringLiteral("/log_service/getanalyzersettings.php")));
  EXPECT_TRUE(Own.DataAdres.isEmpty());
}

TEST_F(Upload, TheCustomSettingsReplaceTheFileOnlyWithAReply) {
  TDkServerSettings C;
  C.SetComponent(&Genel);
  // The path is filled in by SetComponent, below the data folder of the component.
  EXPECT_EQ(C.IniFileName, Genel.DataDizini() + QStringLiteral("Ini/ServerSettings.ini"));
  C.Adres = S.Url(QStringLiteral("/log_service/getcustomsettings.php"));
  C.AnaPrgKodu = QStringLiteral("MSF 2");
  CustomReply = QStringLiteral("A=1<br>B=2\r\n");
  // "<br>" becomes a line break, and the break at the end of the reply is dropped.
  EXPECT_EQ(C.Execute(), QStringLiteral("A=1\r\nB=2"));
  const TFormAlanlari Sent0 = FormFields(S.Last());
  EXPECT_EQ(Names(Sent0), (QStringList{"aprgkodu"}));
  // The space arrives as %20 because the value is percent-encoded before it goes into the form,
  // and FormFields does not decode it.
  EXPECT_EQ(Field(Sent0, QStringLiteral("aprgkodu")), "MSF%202");
  // Reads the file afresh on every call, without a byte order mark and without empty lines. A
  // missing file gives "<yok>", so it cannot pass for an empty one.
  auto Lines = [&C] {
    QFile F(C.IniFileName);
    if (!F.open(QIODevice::ReadOnly))
      return QStringList{"<yok>"};
    QByteArray B = F.readAll();
    if (B.startsWith("\xEF\xBB\xBF"))
      B.remove(0, 3);
    return QString::fromUtf8(B).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };
  EXPECT_EQ(Lines(), (QStringList{"A=1", "B=2"}));
  // Neither an empty reply nor one of mere breaks and spaces may wipe the settings saved before.
  for (const char *Blank : {"", "  <br> "}) {
    CustomReply = QString::fromLatin1(Blank);
    C.Execute();
    EXPECT_EQ(Lines(), (QStringList{"A=1", "B=2"})) << Blank;
  }
}

TEST_F(Upload, ADistinctValueIsWrittenForEveryUserOfOneCollector) {
  TDkAnalyzerClient2 C;
  C.SetComponent(QStringLiteral("MSF"), &Genel, Con.get());
  C.SetUnique(true);
  C.CreateAndOpenTable();
  // ADMIN comes twice on purpose: the repeated value must not add a second row, while AYSE gets
  // her own although the collector has already written the same value for ADMIN.
  for (const char *User : {"ADMIN", "AYSE", "ADMIN"}) {
    C.SetUserName(QString::fromLatin1(User));
    C.AddLogUniqueB(QStringLiteral("AKBS"), QStringLiteral("1"), 0);
    C.ExportToTable();
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG WHERE USERNAME = 'ADMIN'")), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_LOG WHERE USERNAME = 'AYSE'")), 1);
}

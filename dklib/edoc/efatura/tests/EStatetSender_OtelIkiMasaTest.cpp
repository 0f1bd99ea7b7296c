// Two desks on one hotel database of the Firebird server send the same invoice through each
// of the three integrators the hotel offers (loopback services): at the same moment (the
// second desk's send comes while the first one's post waits for its answer) and after a
// stale list, and once the first desk is a program killed while its post is out. Each time
// the integrator gets the document once, and both desks know it by the same UUID.
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/edoc/efatura/tests/OtelEFaturaFixture.h"
#include "dklib/edoc/efatura/tests/OtelEntegratorFixture.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "testing/EventLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSemaphore>

#include <atomic>
#include <csignal>
#include <sys/types.h>

using namespace OtelEFaturaTest;
using namespace EStatetSender_OtelU;

namespace {

const char *const CCocukVeritabani = "MISAFIRA_TEST_IKIMASA_DB";
const char *const CCocukEntegrator = "MISAFIRA_TEST_IKIMASA_ENTEGRATOR";
const char *const CCocukAyarlar = "MISAFIRA_TEST_IKIMASA_AYARLAR";

const QString CGonderiliyor = QStringLiteral("Bu fatura şu anda başka bir kullanıcı tarafından gönderiliyor; gönderilmedi.");
const QString CGonderilmis = QStringLiteral("Bu fatura daha önce gönderilmiş; yeniden gönderilmedi.");

// The test server's database: "host/port", user and password (empty host: none).
struct TSunucu {
  QString Adres = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  QString Kullanici = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
  QString Sifre = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  bool Var() const { return !Adres.isEmpty() && !Port.isEmpty() && !Sifre.isEmpty(); }
  std::unique_ptr<TDkAdConnection> Ac(const QString &APath) const {
    return Testing::OpenConnection(APath, Adres + QLatin1Char('/') + Port, Kullanici, Sifre);
  }
};

// One desk: its connection, its core component (its own user and temporary folder) and
// its sender.
struct TMasa {
  TMasa(const TSunucu &ASunucu, const QString &APath, const QString &AKullanici) : Con(ASunucu.Ac(APath)) {
    Genel.LoginUserName = AKullanici;
    Genel.ServerDate = Now();
    Genel.ServerSettings = std::make_unique<TStringList>();
    Sender.PDFBeklemeMs = 0;
    Sender.TutmaBeklemeSn = 1;
    Sender.SetComponent(QStringLiteral("MSF"), 0, 0, &Genel, nullptr, Con.get(), nullptr);
  }
  std::unique_ptr<TDkAdConnection> Con;
  TDkZenvaraGenelCmp Genel;
  TEStatetSender_Otel Sender;
};

class EStatetSender_OtelIkiMasa : public testing::Test, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    if (!Sunucu.Var())
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
    ASSERT_TRUE(Testing::TestCertificates().Error.isEmpty()) << Testing::TestCertificates().Error.toStdString();
    Net::SetAdditionalTrustedCertificates(Testing::TestCertificates().CaPem);
    Yol = Testing::HotelDatabase();
    Kurulum = Sunucu.Ac(Yol);
    Satirlar(Kurulum.get());
    Entegrator = std::make_unique<TEntegrator>(GetParam());
    Entegrator->Kur(Testing::Home(), Kurulum.get());
  }
  void TearDown() override {
    // A post held for a desk that went: its answer may go now.
    Bekletilen.release(100);
  }
  QVariant Sutun(const char *AColumn) {
    auto C = Sunucu.Ac(Yol);
    return C->ExecSQLScalar(QStringLiteral("SELECT %1 FROM RZFATURA WHERE BLKODU=10").arg(QString::fromLatin1(AColumn)));
  }
  int Postlar() const { return int(Entegrator->Gonderimler().size()); }
  QString Gonderilen() const {
    const auto P = Entegrator->Gonderimler();
    return P.isEmpty() ? QString() : Entegrator->GonderilenUUID(P.first());
  }
  // The first post is held at the integrator until Bekletilen is released; ABeklerken runs
  // meanwhile on the test's thread (the holding desk waits for its answer there).
  void IlkPostuTut(std::function<void()> ABeklerken) {
    const QString Islem = Entegrator->GonderimIslemi();
    Entegrator->Gonderim().SetCallHook([this, Islem, ABeklerken](const TEntegrator::TCall &C) {
      if (C.Operation != Islem || Tutuldu.exchange(true))
        return;
      if (ABeklerken)
        QMetaObject::invokeMethod(QCoreApplication::instance(), ABeklerken, Qt::QueuedConnection);
      Bekletilen.acquire();
    });
  }

  TSunucu Sunucu;
  QString Yol;
  std::unique_ptr<TDkAdConnection> Kurulum;
  // Before the integrator: its services (whose threads may wait on these) go first.
  std::atomic<bool> Tutuldu{false};
  QSemaphore Bekletilen;
  std::unique_ptr<TEntegrator> Entegrator;
};

std::string EntegratorAdi(const testing::TestParamInfo<int> &AInfo) {
  return AInfo.param == 1 ? "DTP" : AInfo.param == 2 ? "EDM" : "Izibiz";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Entegrator, EStatetSender_OtelIkiMasa, testing::Values(1, 2, 3), EntegratorAdi);

// The second desk sends while the first desk's post waits for its answer: it waits for the
// row, is refused and posts nothing; it took the first desk's UUID. Later, from its stale
// list, it is refused again.
TEST_P(EStatetSender_OtelIkiMasa, TheSameInvoiceAtTheSameMomentAndFromAStaleListIsPostedOnce) {
  TMasa Birinci(Sunucu, Yol, QStringLiteral("MASA1"));
  TMasa Ikinci(Sunucu, Yol, QStringLiteral("MASA2"));
  TSendStatus IkincininIlki;
  QString IkincininGUID;
  bool Denendi = false;
  IlkPostuTut([&] {
    IkincininIlki = Ikinci.Sender.SendInovice(10);
    IkincininGUID = Ikinci.Sender.EFatura()->GUID;
    Denendi = true;
    Bekletilen.release();
  });
  const TSendStatus S = Birinci.Sender.SendInovice(10);
  ASSERT_TRUE(Denendi);
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_FALSE(IkincininIlki.Sonuc);
  EXPECT_EQ(IkincininIlki.Mesaj, CGonderiliyor);
  EXPECT_EQ(Postlar(), 1);
  const QString Guid = Gonderilen();
  EXPECT_TRUE(DkEGenelU::IsGUIDText(Guid)) << Guid.toStdString();
  EXPECT_EQ(Birinci.Sender.EFatura()->GUID, Guid);
  EXPECT_EQ(IkincininGUID, Guid);
  EXPECT_EQ(Sutun("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Sutun("EFATURA_GUID").toString(), Guid);
  // The second desk's list was read before: refused, nothing asked, nothing posted.
  const TSendStatus Sonra = Ikinci.Sender.SendInovice(10);
  EXPECT_FALSE(Sonra.Sonuc);
  EXPECT_EQ(Sonra.Mesaj, CGonderilmis);
  EXPECT_EQ(Postlar(), 1);
  EXPECT_EQ(Entegrator->Sorgular(), 0);
}

// The first desk's program is killed while its post is out: the database gives its hold
// up and nothing of the send appears in the row; the second desk then asks the integrator
// for the UUID first, records what it knows and posts nothing.
TEST_P(EStatetSender_OtelIkiMasa, ADeskKilledDuringItsPostLeavesTheRowAndTheOtherAsksFirst) {
  // The other desk's settings: the integrator's addresses and the tests' authority.
  const QString Ayarlar = Testing::Home() + QStringLiteral("cocuk/");
  ASSERT_TRUE(QDir().mkpath(Ayarlar));
  Entegrator->Kur(Ayarlar, Kurulum.get());
  std::atomic<bool> Geldi{false};
  IlkPostuTut([&Geldi] { Geldi = true; });
  QProcess Cocuk;
  QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
  E.insert(QString::fromLatin1(CCocukVeritabani), Yol);
  E.insert(QString::fromLatin1(CCocukEntegrator), QString::number(GetParam()));
  E.insert(QString::fromLatin1(CCocukAyarlar), Ayarlar);
  E.insert(QStringLiteral("SSL_CERT_FILE"), Testing::TestCertificates().Folder + QStringLiteral("/ca.pem"));
  Cocuk.setProcessEnvironment(E);
  Cocuk.setProcessChannelMode(QProcess::MergedChannels);
  Cocuk.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EStatetSender_OtelIkiMasaCocuk.*")});
  ASSERT_TRUE(Cocuk.waitForStarted(30000));
  const bool Postladi =
      Testing::WaitFor([&] { return Geldi.load() || Cocuk.state() == QProcess::NotRunning; }, 120000) && Geldi;
  if (!Postladi) {
    Cocuk.kill();
    Cocuk.waitForFinished(30000);
    FAIL() << "the other desk posted nothing:\n" << Cocuk.readAll().toStdString();
  }
  const QString Guid = Gonderilen();
  ASSERT_TRUE(DkEGenelU::IsGUIDText(Guid)) << Guid.toStdString();
  ::kill(pid_t(Cocuk.processId()), SIGKILL);
  ASSERT_TRUE(Cocuk.waitForFinished(30000));
  // Nothing of the send in the row: to be sent, with the UUID its document carried.
  EXPECT_EQ(Sutun("EFATURA_DURUM").toInt(), 1);
  EXPECT_EQ(Sutun("EFATURA_GUID").toString(), Guid);
  EXPECT_TRUE(Sutun("EFATURA_GIB_DURUM").isNull());
  EXPECT_TRUE(Sutun("EFATURA_FATURANO").isNull());
  // The second desk: while the server has not yet dropped the dead desk's hold, the row is
  // reported held; then it is asked for and recorded.
  TMasa Ikinci(Sunucu, Yol, QStringLiteral("MASA2"));
  TSendStatus S;
  for (int Deneme = 0; Deneme < 30; ++Deneme) {
    S = Ikinci.Sender.SendInovice(10);
    if (S.Mesaj != CGonderiliyor)
      break;
  }
  ASSERT_TRUE(S.Sonuc) << S.Mesaj.toStdString();
  EXPECT_EQ(S.Mesaj, QStringLiteral("Fatura entegratöre daha önce ulaşmış; yeniden gönderilmedi, entegratördeki "
                                    "durumu kaydedildi."));
  EXPECT_EQ(Postlar(), 1);
  EXPECT_EQ(Entegrator->Sorgular(), 1);
  EXPECT_EQ(Sutun("EFATURA_DURUM").toInt(), 2);
  EXPECT_EQ(Sutun("EFATURA_GUID").toString(), Guid);
  EXPECT_EQ(Sutun("EFATURA_FATURANO").toString(), CIntegratorNo);
}

// The killed desk of the test above, as a program of its own: it sends the invoice, whose
// post the parent holds until it kills this program. Runs only when the parent starts it.
TEST(EStatetSender_OtelIkiMasaCocuk, SendsTheInvoice) {
  const QString Yol = qEnvironmentVariable(CCocukVeritabani);
  if (Yol.isEmpty())
    GTEST_SKIP() << "the killed desk of the two-desk tests";
  const QDir Ayarlar(qEnvironmentVariable(CCocukAyarlar));
  for (const QString &F : Ayarlar.entryList({QStringLiteral("*.txt")}, QDir::Files))
    ASSERT_TRUE(QFile::copy(Ayarlar.filePath(F), Testing::Home() + F));
  TMasa Masa(TSunucu(), Yol, QStringLiteral("MASA1"));
  ASSERT_EQ(int(Masa.Sender.EFatura()->IntegratorType()), qEnvironmentVariable(CCocukEntegrator).toInt());
  const TSendStatus S = Masa.Sender.SendInovice(10);
  ADD_FAILURE() << "the send came back although its answer was held: " << S.Mesaj.toStdString();
}

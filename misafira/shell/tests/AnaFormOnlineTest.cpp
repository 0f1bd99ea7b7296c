// The main form's two online timers on the embedded engine against a stand-in service on
// loopback HTTPS: when they run (their periods against the test's clock), the shared busy
// flag, the gate's log line and the arming at sign-in. The test fires the ticks.
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/tests/MesajKaydi.h"
#include "misafira/shell/tests/OnlineServis.h"

#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Registry.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace DbAdminTest;

namespace {

using ShellTest::TOnlineServis;

// Runs the main form's two online timer handlers by hand: a test sets the clock field, fires a
// tick and counts the requests that reached the loopback service. SetUp builds a hotel database,
// the data module, the form and the service in that order, and TearDown takes them down again. The
// form reads its time from the fixture, so hours pass without waiting. Both timers share the
// global busy flag, which is cleared before and after each test. Settings are changed straight in
// the database, as another workstation would change them.
class AnaFormOnline : public testing::Test, protected ShellTest::TMesajKaydi {
protected:
  void SetUp() override {
    ASSERT_TRUE(TOnlineServis::SertifikaHatasi().isEmpty()) << TOnlineServis::SertifikaHatasi().toStdString();
    ASSERT_TRUE(Engine.Load(ekGomulu));
    // The two assertions above leave SetUp early when they fail, and TearDown still runs then. Set
    // only from here on, this flag keeps TearDown from deleting a form and a data module that were
    // never made.
    FKuruldu = true;
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
    // The global outlives the test, so its value is kept here and put back in TearDown.
    FYukleniyor = ProgramYukleniyor;
    ProgramYukleniyor = false;
    const QString Kaynak = Testing::Home() + QStringLiteral("Database_FB");
    Ana = Kaynak + QStringLiteral("/MISAFIRA.FDB");
    QDir().mkpath(Kaynak);
    Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    D_Genel = new TD_Genel(nullptr);
    TStrings *P = D_Genel->Ana_DB->Params();
    P->Clear();
    P->Add(QStringLiteral("Database=") + Ana);
    P->Add(QStringLiteral("User_Name=") + Engine.User);
    P->Add(QStringLiteral("Password=") + Engine.Password);
    P->Add(QStringLiteral("CharacterSet=UTF8"));
    CreateForm<TAnaF>(Application);
    Application->SetMainForm(AnaF);
    Kaydet(gDkZenvaraGenel);
    gDkZenvaraGenel->Yetkili = true;
    gDkZenvaraGenel->LoginUserName = QStringLiteral("SYSDBA");
    // The settings and the room are written before Ayar_Ds is opened below, so its first read
    // already holds the token and both periods: 5 minutes for the import, 3 seconds for the push.
    Yaz(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='tok-9', REZERVASYON_KONTROL=1, "
                       "REZERVASYON_KONTROL_SURESI=5, MUSAITLIK_KONTROL=1, MUSAITLIK_KONTROL_SURESI=3"));
    Yaz(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI, ONLINE_ODAKODU) VALUES (1, 'Standart', 'STD')"));
    Yaz(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, ODA_TIP) VALUES (1, '101', 'Standart')"));
    D_Genel->Ana_DB->Open();
    D_Genel->Ayar_Ds->Open();
    Servis = std::make_unique<TOnlineServis>();
    // The push is refused, so that the queue stays and every push sends again.
    Servis->Cevap(TOnlineServis::Musaitlik, R"({"success":false,"message":"bekleyin"})");
    // Captures the fixture, so a later change of Saat is seen at the next tick. The form is
    // deleted in TearDown, while the fixture still exists.
    AnaF->OnlineSaat = [this] { return Saat; };
    gOnlineIslemMesgul = false;
  }

  void TearDown() override {
    if (!FKuruldu)
      return;
    Servis.reset();
    gOnlineIslemMesgul = false;
    Application->SetMainForm(nullptr);
    delete AnaF;
    delete D_Genel;
    D_Genel = nullptr;
    SetRegistryFileName(QString());
    ProgramYukleniyor = FYukleniyor;
  }

  void Yaz(const QString &ASql) const { Engine.Exec(Ana, ASql); }
  // A queued change of tomorrow's rooms.
  void Kuyruk() const {
    // One night, with a new key from the generator at each call. The room type has to be the
    // 'Standart' that SetUp gives to room 101 and maps to the online code STD.
    Yaz(QStringLiteral("INSERT INTO OTEL_ONLINE_RZV (BLKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI) "
                       "VALUES (GEN_ID(OTEL_ONLINE_RZV_GEN, 1), CURRENT_DATE + 1, CURRENT_DATE + 2, 'Standart')"));
  }
  // Calls the handler directly with the timer as its sender. Neither Interval nor Enabled holds
  // the tick back, so what a tick does depends on the handler alone.
  static void Tik(TTimer *T) { T->OnTimer()(T); }
  void RezTik() const { Tik(AnaF->TimerOnlineOtelRzv_KontrolEt); }
  void MusaitlikTik() const { Tik(AnaF->TimerOtelPrg_Musaitlik); }
  // Counts every request since SetUp, so a test compares the number before and after a tick.
  int Alis() const { return static_cast<int>(Servis->Istekler(TOnlineServis::Rezervasyonlar).size()); }
  int Gonderim() const { return static_cast<int>(Servis->Istekler(TOnlineServis::Musaitlik).size()); }
  // A day is 1.0 and the time its fraction, so adding 1 to the result gives the same time on the
  // next day.
  static double Zaman(int ASaat, int ADakika, int ASaniye = 0) {
    return EncodeDate(2026, 12, 19) + EncodeTime(ASaat, ADakika, ASaniye, 0);
  }
  // A log that was never written reads as empty, just like one without lines.
  QString Log() const {
    const QString F = Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/Log.txt");
    if (!QFile::exists(F))
      return QString();
    TStringList L;
    L.LoadFromFile(F);
    return L.Text();
  }

  TEngine Engine;
  QString Ana;
  double Saat = 0;
  std::unique_ptr<TOnlineServis> Servis;

private:
  bool FYukleniyor = true;
  bool FKuruldu = false;
};

TEST_F(AnaFormOnline, TheImportComesOnePeriodAfterArmingThenAtMostEveryPeriodAlsoOverMidnight) {
  Saat = Zaman(10, 0);
  AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
  ASSERT_TRUE(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled());
  EXPECT_EQ(AnaF->TimerOnlineOtelRzv_KontrolEt->Interval(), 60000);
  QList<int> Dakikalar;
  for (int D = 1; D <= 12; ++D) {
    Saat = Zaman(10, D);
    const int Once = Alis();
    RezTik();
    if (Alis() > Once)
      Dakikalar << D;
    EXPECT_TRUE(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled());
    EXPECT_FALSE(gOnlineIslemMesgul);
  }
  // Armed at 10:00 with a period of 5 minutes: 10:05 is the first tick that is due, and the next
  // period counts from that import, giving 10:10. At 10:12 only 2 minutes have passed.
  EXPECT_EQ(Dakikalar, (QList<int>{5, 10}));
  EXPECT_EQ(Servis->Istekler(TOnlineServis::Rezervasyonlar).first().Headers.value("token"), "tok-9");
  // Armed just before midnight: the difference of the two times of day decides.
  Saat = Zaman(23, 58);
  AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
  const int Once = Alis();
  Saat = Zaman(23, 59);
  RezTik();
  EXPECT_EQ(Alis(), Once);
  // Only 3 minutes after arming, less than the period, yet 00:01 and 23:58 lie 1437 minutes apart
  // as times of day, so the import runs.
  Saat = Zaman(0, 1) + 1;
  RezTik();
  EXPECT_EQ(Alis(), Once + 1);
  // Switched off in AYAR: nothing.
  Yaz(QStringLiteral("UPDATE AYAR SET REZERVASYON_KONTROL=0"));
  // 59 minutes after the last import the period is long over, so only the switch can hold this
  // tick back. The form is not armed again: the tick itself has to notice the change.
  Saat = Zaman(1, 0) + 1;
  RezTik();
  EXPECT_EQ(Alis(), Once + 1);
}

TEST_F(AnaFormOnline, ThePushRunsAtMostEveryTenSecondsOrItsLongerPeriod) {
  Kuyruk();
  Saat = Zaman(9, 0, 0);
  AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
  ASSERT_TRUE(AnaF->TimerOtelPrg_Musaitlik->Enabled());
  EXPECT_EQ(AnaF->TimerOtelPrg_Musaitlik->Interval(), 10000);
  // A period of 3 s: every tick of the 10-second timer pushes.
  for (int I = 1; I <= 3; ++I) {
    Saat = Zaman(9, 0, 10 * I);
    MusaitlikTik();
    EXPECT_EQ(Gonderim(), I);
  }
  // A period of 30 s: every third tick.
  Yaz(QStringLiteral("UPDATE AYAR SET MUSAITLIK_KONTROL_SURESI=30"));
  QList<int> Saniyeler;
  for (int S = 40; S <= 100; S += 10) {
    // S runs past 59, so the seconds are added as a fraction of a day instead of going through
    // EncodeTime.
    Saat = Zaman(9, 0, 0) + S / 86400.0;
    const int Once = Gonderim();
    MusaitlikTik();
    if (Gonderim() > Once)
      Saniyeler << S;
  }
  // The last push was at second 30. Seconds 40 and 50 come too early, 60 is due, then 90; at 100
  // only 10 seconds have passed.
  EXPECT_EQ(Saniyeler, (QList<int>{60, 90}));
  EXPECT_TRUE(AnaF->TimerOtelPrg_Musaitlik->Enabled());
}

TEST_F(AnaFormOnline, WhileOneChannelActionRunsTheOtherTimerSkips) {
  Kuyruk();
  Saat = Zaman(8, 0);
  AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
  AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
  Saat = Zaman(8, 30);
  // The push's tick comes while the import waits for the service's answer.
  bool Calisti = false, Mesgul = false;
  Servis->Sunucu.Route(TOnlineServis::Rezervasyonlar, 200, R"({"data":[]})", "application/json");
  // Queued now, but run only when events are processed, which happens inside RezTik while the
  // import waits. Calisti proves that it ran before RezTik returned.
  QTimer::singleShot(0, AnaF, [&] {
    Calisti = true;
    Mesgul = gOnlineIslemMesgul;
    // The import's timer is off during its own run, so a slow answer cannot start a second import.
    EXPECT_FALSE(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled());
    MusaitlikTik();
  });
  Servis->Sunucu.SetHandler([](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
    if (R.Path != TOnlineServis::Rezervasyonlar)
      return false;
    A.Body = R"({"data":[]})";
    // The delay holds the import open long enough for the queued push tick to fall into it.
    A.DelayMs = 300;
    return true;
  });
  RezTik();
  EXPECT_TRUE(Calisti);
  EXPECT_TRUE(Mesgul);
  EXPECT_EQ(Alis(), 1);
  EXPECT_EQ(Gonderim(), 0);
  EXPECT_FALSE(gOnlineIslemMesgul);
  // The flag set by any action: neither timer does anything.
  gOnlineIslemMesgul = true;
  Saat = Zaman(9, 30);
  RezTik();
  MusaitlikTik();
  EXPECT_EQ(Alis(), 1);
  EXPECT_EQ(Gonderim(), 0);
  gOnlineIslemMesgul = false;
  // The clock still stands at 9:30, where the push was just skipped. That it goes out now shows
  // that a skipped tick does not start a new period.
  MusaitlikTik();
  EXPECT_EQ(Gonderim(), 1);
}

TEST_F(AnaFormOnline, ATimerWithoutATokenWritesWhyAndStaffGetsNothing) {
  Kuyruk();
  Yaz(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID=''"));
  Saat = Zaman(7, 0);
  AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
  AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
  Saat = Zaman(7, 30);
  RezTik();
  MusaitlikTik();
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
  EXPECT_TRUE(Mesajlar.isEmpty());
  const QString Satir = QStringLiteral("TD_Genel.OnlineGenelBilgileriKontrolEt(\"Online Otel Token ID\" giriniz! "
                                       "\"Genel Ayarlar - Online Rez. Ayarları - Online Otel Token ID\" belirtiniz.)");
  // One line from each timer.
  EXPECT_EQ(Log().count(Satir), 2) << Log().toStdString();
  // Staff: no line, no request, no message.
  QFile::remove(Testing::Home() + QStringLiteral("OnlineOtelRezervasyon/Log.txt"));
  // The token is put back, so its absence cannot be what stops the staff's ticks.
  gDkZenvaraGenel->Yetkili = false;
  Yaz(QStringLiteral("UPDATE AYAR SET OTELONLINE_TOKENID='tok-9'"));
  RezTik();
  MusaitlikTik();
  EXPECT_TRUE(Servis->Sunucu.Received().isEmpty());
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_TRUE(Mesajlar.isEmpty());
}

TEST_F(AnaFormOnline, OnlyTheAdministratorsSignInArmsTheTimers) {
  const struct {
    const char *Ad;
    bool Yetkili;
    int Rez, Musait;
    bool RezAcik, MusaitAcik;
  } Durumlar[] = {{"administrator, both on", true, 1, 1, true, true},
                  {"administrator, push off", true, 1, 0, true, false},
                  {"staff", false, 1, 1, false, false}};
  // The rows share one form, so arming must also switch off: the second row stops the push timer
  // the first one started, and the staff row stops the import with both settings still at 1.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    gDkZenvaraGenel->Yetkili = D.Yetkili;
    Yaz(QStringLiteral("UPDATE AYAR SET REZERVASYON_KONTROL=%1, MUSAITLIK_KONTROL=%2").arg(D.Rez).arg(D.Musait));
    // Ayar_Ds has been open since SetUp and must read the changed row before the timers are armed.
    D_Genel->Ayar_Ds->Refresh();
    AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
    AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
    EXPECT_EQ(AnaF->TimerOnlineOtelRzv_KontrolEt->Enabled(), D.RezAcik);
    EXPECT_EQ(AnaF->TimerOtelPrg_Musaitlik->Enabled(), D.MusaitAcik);
  }
}

} // namespace

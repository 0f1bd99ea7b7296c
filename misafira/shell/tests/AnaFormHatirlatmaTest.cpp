// The main form's reminders on the embedded engine: the due cheques, departures, arrivals
// and failed identity notifications as notices of TimerGENEL's ticks (the test fires the
// ticks), and a notice's click running the command of its list.
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/tests/MesajKaydi.h"

#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Registry.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace DbAdminTest;

namespace {

// One notice as the OnNotify hook received it. The hook fills it by position, so the order of the
// fields has to stay the order of the braces there: title, text, ID, duration, start colour, end
// colour.
struct TBildirim {
  QString Baslik, Metin, ID;
  int Sure;
  TColor Baslangic, Bitis;
};

// Runs the real main form against a hotel database file in the test's home folder. A test writes
// settings and records with Yaz, calls Tik in place of the timer's wait, and reads the result from
// Bildirimler. Nothing but the database and the settings passes between the test and the
// reminders, so the tests show which rows and switches make a notice appear.
class AnaFormHatirlatma : public testing::Test, protected ShellTest::TMesajKaydi {
protected:
  void SetUp() override {
    ASSERT_TRUE(Engine.Load(ekGomulu));
    // Set only once the engine has loaded. googletest calls TearDown even after a fatal failure in
    // SetUp, and the flag tells it whether there is anything to undo.
    FKuruldu = true;
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
    // A global that outlives the test, so its value is kept here and put back in TearDown.
    FYukleniyor = ProgramYukleniyor;
    ProgramYukleniyor = false;
    const QString Kaynak = Testing::Home() + QStringLiteral("Database_FB");
    Ana = Kaynak + QStringLiteral("/MISAFIRA.FDB");
    // The folder has to exist before the database file is put into it. Ana is the full path of the
    // file that the next call names relative to the home folder.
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
    // Comes after CreateForm because the general component is made while the main form is being
    // created.
    Kaydet(gDkZenvaraGenel);
    // As at program start.
    CekHatirlatSayac = RezCikisHatirlatSayac = RezGirisHatirlatSayac = -1;
    // Every reminder off until a test switches one on.
    Yaz(QStringLiteral("UPDATE AYAR SET CEK_HATIRLAT=0, REZHATIRLAT=0, REZGRSHATIRLAT=0"));
    // The connection opens last, when the switches are already off, so no reminder of the prepared
    // database can precede the test's own settings.
    D_Genel->Ana_DB->Open();
    // The hook records a notice without replacing it: the click test still finds the notice
    // windows while this hook is set. The flag and the last text are not kept.
    AnaF->DkNotify1->OnNotify = [this](const QString &ATitle, const QString &AMesaj, const QString &ID, int ADelay,
                                       TColor AStart, TColor AEnd, bool, const QString &) {
      Bildirimler.push_back({ATitle, AMesaj, ID, ADelay, AStart, AEnd});
    };
  }

  void TearDown() override {
    if (!FKuruldu)
      return;
    // The notices still showing are removed while the form that owns the notifier exists. After
    // that the form goes before the data module, the reverse of the order in which they were made.
    if (AnaF)
      AnaF->DkNotify1->NotifyListClear();
    Application->SetMainForm(nullptr);
    delete AnaF;
    delete D_Genel;
    D_Genel = nullptr;
    SetRegistryFileName(QString());
    ProgramYukleniyor = FYukleniyor;
  }

  // Writes through the engine by file path and not through Ana_DB, so it also works in SetUp
  // before that connection is open.
  void Yaz(const QString &ASql) const { Engine.Exec(Ana, ASql); }
  // One tick of the reminder timer, as its interval ends.
  void Tik() const { AnaF->TimerGENEL->OnTimer()(AnaF->TimerGENEL); }
  // The IDs in the order of arrival, with repeats kept, so a comparison checks the number of
  // notices as well as their kind.
  QStringList Kimlikler() const {
    QStringList L;
    for (const TBildirim &B : Bildirimler)
      L << B.ID;
    return L;
  }

  TEngine Engine;
  QString Ana;
  std::vector<TBildirim> Bildirimler;

private:
  bool FYukleniyor = true;
  bool FKuruldu = false;
};

// ---------------------------------------------------------------------------------------

TEST_F(AnaFormHatirlatma, DueChequesRemindAtTheFirstTickAndThenEveryPeriod) {
  Yaz(QStringLiteral("UPDATE AYAR SET CEK_HATIRLAT=1, CEK_HATIRLATSURE=5"));
  Yaz(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_DURUMU, VADESI) VALUES (1, 11, CURRENT_DATE - 1)"));
  // A settled document (state 0) and one due tomorrow remind of nothing by themselves.
  Yaz(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_DURUMU, VADESI) VALUES (2, 0, CURRENT_DATE - 1)"));
  Yaz(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_DURUMU, VADESI) VALUES (3, 12, CURRENT_DATE + 1)"));
  QList<int> Tikler;
  for (int I = 1; I <= 12; ++I) {
    // A tick is noted when the list has grown during it, whatever the number of notices it added.
    const auto Once = Bildirimler.size();
    Tik();
    if (Bildirimler.size() > Once)
      Tikler << I;
  }
  // The counter starts at -1, which makes the first tick due, and a period of 5 gives 1, 6 and 11.
  // Tick 12 shows that the notice does not repeat on the tick after a due one.
  EXPECT_EQ(Tikler, (QList<int>{1, 6, 11}));
  ASSERT_FALSE(Bildirimler.empty());
  const TBildirim &B = Bildirimler.front();
  EXPECT_EQ(B.Baslik, QStringLiteral("Hatırlatma !"));
  EXPECT_EQ(B.Metin, QStringLiteral("Vadesi dolan Çek / Senet kayıtlarınızı görmek için tıklayınız..."));
  EXPECT_EQ(B.ID, QStringLiteral("CEKSEN"));
  EXPECT_EQ(B.Sure, 20000);
  EXPECT_EQ(B.Baslangic, TColor(0xFFFFFF));
  EXPECT_EQ(B.Bitis, TColor(0x0000FF));

  // Only the due one counted: without it the checks find nothing; switched off, no check.
  Bildirimler.clear();
  Yaz(QStringLiteral("DELETE FROM CEK_SENET WHERE BLKODU=1"));
  // These are ticks 13 to 17. By the same count tick 16 is due, so the silence comes from the
  // missing row and not from a run that is too short.
  for (int I = 0; I < 5; ++I)
    Tik();
  EXPECT_TRUE(Bildirimler.empty());
  // The due cheque is put back so that the switch alone can explain the silence of the next six
  // ticks, more than one full period.
  Yaz(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_DURUMU, VADESI) VALUES (1, 11, CURRENT_DATE - 1)"));
  Yaz(QStringLiteral("UPDATE AYAR SET CEK_HATIRLAT=0"));
  for (int I = 0; I < 6; ++I)
    Tik();
  EXPECT_TRUE(Bildirimler.empty());
}

TEST_F(AnaFormHatirlatma, StaysAndIdentityNotificationsEachHaveTheirNotice) {
  Yaz(QStringLiteral("UPDATE AYAR SET REZHATIRLAT=0, REZGRSHATIRLAT=1, REZGRSHATIRLATDK=3"));
  // Arriving today (reserved), arriving tomorrow, and a checked-in stay due to leave.
  Yaz(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE, GELIS_TARIHI, GIDIS_TARIHI) VALUES "
                     "(1, 2, CURRENT_DATE, CURRENT_DATE + 2)"));
  Yaz(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE, GELIS_TARIHI, GIDIS_TARIHI) VALUES "
                     "(2, 0, CURRENT_DATE - 3, CURRENT_DATE - 1)"));
  // Both stays are in the table, but the departure reminder is still off, so the overdue departure
  // adds no second notice.
  Tik();
  ASSERT_EQ(Kimlikler(), QStringList{QStringLiteral("REZGRSHAT")});
  EXPECT_EQ(Bildirimler[0].Metin, QStringLiteral("Giriş Tarihi Gelen Rezervasyonlar Var"));
  EXPECT_EQ(Bildirimler[0].Baslangic, TColor(0xB0FFB0));
  EXPECT_EQ(Bildirimler[0].Bitis, TColor(0xF5F5F5));

  // A reservation arriving tomorrow alone is no arrival of today.
  Bildirimler.clear();
  Yaz(QStringLiteral("UPDATE REZERVASYON SET GELIS_TARIHI=CURRENT_DATE + 1 WHERE BLRZKODU=1"));
  Yaz(QStringLiteral("UPDATE AYAR SET REZGRSHATIRLAT=1, REZHATIRLAT=1, REZHATIRLATDK=1"));
  // Three ticks cover a whole arrival period of 3, so an arrival check falls among them and has to
  // find nothing. The departure period of 1 gives one REZHAT at each tick.
  for (int I = 0; I < 3; ++I)
    Tik();
  EXPECT_EQ(Kimlikler(), QStringList(3, QStringLiteral("REZHAT")));
  EXPECT_EQ(Bildirimler[0].Metin, QStringLiteral("Çıkış Tarihi Gelen Rezervasyonlar Var"));

  // Failed identity notifications, with ayar.ini AKBS_KULLAN, at every tick.
  Yaz(QStringLiteral("UPDATE AYAR SET REZGRSHATIRLAT=0, REZHATIRLAT=0"));
  // The result codes decide the counts: the two rows with 4 are the missing check-ins, the one
  // with 3 is the missing check-out, and the row with 1 is in neither.
  Yaz(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_SONUC) VALUES (1, 4)"));
  Yaz(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_SONUC) VALUES (2, 4)"));
  Yaz(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_SONUC) VALUES (3, 3)"));
  Yaz(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_SONUC) VALUES (4, 1)"));
  Bildirimler.clear();
  Tik();
  EXPECT_TRUE(Bildirimler.empty()) << "AKBS_KULLAN is off";
  AnaF->FSAyar->SetStoredValue(QStringLiteral("AKBS_KULLAN"), QStringLiteral("True"));
  Tik();
  Tik();
  // Two ticks with two notices each, check-in before check-out, so entries 0 and 1 both belong to
  // the first tick.
  ASSERT_EQ(Bildirimler.size(), 4u);
  EXPECT_EQ(Bildirimler[0].Baslik, QStringLiteral("AKBS İşlemleri"));
  EXPECT_EQ(Bildirimler[0].Metin, QStringLiteral("2 Adet AKBS giriş işlemi yapılmayan misafir var."));
  EXPECT_EQ(Bildirimler[0].ID, QStringLiteral("AKBSNOTCHECK_IN"));
  EXPECT_EQ(Bildirimler[1].Metin, QStringLiteral("1 Adet AKBS çıkış işlemi yapılmayan misafir var."));
  EXPECT_EQ(Bildirimler[1].ID, QStringLiteral("AKBSNOTCHECK_OUT"));
  EXPECT_EQ(Bildirimler[1].Bitis, TColor(0x292084));

  // Disconnected: no reminder at all.
  Bildirimler.clear();
  // AKBS_KULLAN is still on and its rows are still there, so the closed connection is the only
  // difference from the ticks above.
  D_Genel->Ana_DB->Close();
  Tik();
  EXPECT_TRUE(Bildirimler.empty());
}

TEST_F(AnaFormHatirlatma, ClickingANoticeRunsTheCommandOfItsList) {
  // The lists' commands belong to the other libraries; here they only say that they ran.
  static QStringList Komutlar;
  // The list is static because the registered commands can outlive this test's body. It is emptied
  // in case the test is repeated in the same process.
  Komutlar.clear();
  for (const char *Ad : {"CekSenetVadeHatirlatmasi", "YCikisYapmayanMusteriler1", "RezervasyonGirisHatirlatmasi"})
    MenuKomutuKaydet(QString::fromLatin1(Ad), [Ad](TObject *) { Komutlar << QString::fromLatin1(Ad); });
  Yaz(QStringLiteral("UPDATE AYAR SET CEK_HATIRLAT=1, CEK_HATIRLATSURE=5, REZHATIRLAT=1, REZHATIRLATDK=5, "
                     "REZGRSHATIRLAT=1, REZGRSHATIRLATDK=5"));
  Yaz(QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_DURUMU, VADESI) VALUES (1, 11, CURRENT_DATE - 1)"));
  Yaz(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE, GELIS_TARIHI, GIDIS_TARIHI) VALUES "
                     "(1, 2, CURRENT_DATE, CURRENT_DATE + 2)"));
  Yaz(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE, GELIS_TARIHI, GIDIS_TARIHI) VALUES "
                     "(2, 0, CURRENT_DATE - 3, CURRENT_DATE - 1)"));
  Yaz(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, ISLEM_SONUC) VALUES (1, 4)"));
  AnaF->FSAyar->SetStoredValue(QStringLiteral("AKBS_KULLAN"), QStringLiteral("True"));
  // Room for the four notices side by side.
  AnaF->DkNotify1->WorkArea = [] { return QRect(0, 0, 1400, 400); };
  // One tick is enough: the three counters are all at their starting value, and the identity check
  // has no period. The single row with code 4 brings a check-in notice but no check-out one, which
  // makes four in all.
  Tik();
  QList<TNotifyFormBase *> N = AnaF->DkNotify1->Notices();
  ASSERT_EQ(N.size(), 4) << Kimlikler().join(QLatin1Char(',')).toStdString();
  // The identity notice's click opens nothing; the others open their lists.
  for (const QString &ID : {QStringLiteral("AKBSNOTCHECK_IN"), QStringLiteral("CEKSEN"), QStringLiteral("REZHAT"),
                            QStringLiteral("REZGRSHAT")}) {
    TNotifyFormBase *F = nullptr;
    // The notice is looked up again by its ID for each click, so the loop does not rely on the
    // pointers in N after a click may have changed the list.
    for (TNotifyFormBase *X : AnaF->DkNotify1->Notices())
      if (X->FId == ID)
        F = X;
    ASSERT_NE(F, nullptr) << ID.toStdString();
    // The label need not be visible right after the tick, and the click is meant for a label the
    // user can see.
    ASSERT_TRUE(Testing::WaitFor([F] { return F->LabelNotify->isVisible(); }));
    QTest::mouseClick(F->LabelNotify, Qt::LeftButton);
  }
  // Four clicks give three entries, in the order of the clicks. There is no wait before this
  // check, so a command has to have run by the time its click returns.
  EXPECT_EQ(Komutlar, (QStringList{QStringLiteral("CekSenetVadeHatirlatmasi"), QStringLiteral("YCikisYapmayanMusteriler1"),
                                   QStringLiteral("RezervasyonGirisHatirlatmasi")}));
}

} // namespace

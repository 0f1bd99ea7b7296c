// The main form's database commands on the Firebird test server and on the embedded
// engine: the automatic backup check after a sign-in, the manual backup and the restore
// through their forms, the maintenance events, the log-off, and their refusal while the
// taxpayer-list thread runs.
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/tests/GirisSurucusu.h"
#include "misafira/shell/tests/MesajKaydi.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/controls/dbadmin/DKFBBakimFormU.h"
#include "dklib/controls/dbadmin/DKIBGeriYukleFormU.h"
#include "dklib/controls/dbadmin/DKIBOtoYedekFormU.h"
#include "dklib/controls/dbadmin/DKIBYedekFormU.h"
#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Registry.h"
#include "testing/HotelDatabase.h"
#include "testing/QtPrinters.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

using namespace DbAdminTest;

namespace {

// Shown by the backup, restore and log-off commands before they give up while the thread runs. The
// tests compare the whole text, so a change of wording in the main form has to be made here as
// well.
const QString CGibMesaji = QStringLiteral("e-Fatura Güncelleme işlemi devam etmektedir.");
// Compared with the recorded question as it was passed, its \r\n included. The maintenance texts
// below are read back from a real box and go through Satirlar first.
const QString CGeriYuklemeSorusu =
    QStringLiteral("Bütün client programlar otomatik kapatılacaktır.\r\nDevam etmek istiyor musunuz?");
const QString CBakimSunucuMesaji =
    QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\r\nŞimdi veritabanı "
                   "bakım sistemi çalışacaktır.\r\nLütfen diğer kullanıcıların bağlı olmadıklarından emin olunuz.");
const QString CBakimIstemciMesaji =
    QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\r\nPrograma \"Yetkili\" "
                   "olarak oturum açınız.\r\nOtomatik olarak veritabanı bakım sistemi devreye girecektir.");

// A message as a box shows it: one line break character.
QString Satirlar(QString AText) { return AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The main form as the program makes it, over the test's program folder; with a database,
// the hotel and file databases of its "Database_FB" folder on the engine, connected.
class AnaFormTesti : public testing::Test, protected ShellTest::TMesajKaydi {
protected:
  // Builds the program's globals in the order they lean on each other: settings file, D_Genel, the
  // connections' parameters, the main form, the sign-in values in G, and only then the open
  // connections. False means the engine could not be loaded and nothing global was touched.
  // Without AVeritabani no database files are made and both connections stay closed.
  bool Kur(TEngineKind AKind, bool AVeritabani) {
    // The short circuit keeps the embedded run free of the server: Sunucu.Load() is asked only for
    // ekSunucu.
    if (!Engine.Load(AKind) || (AKind == ekSunucu && !Sunucu.Load()))
      return false;
    // Set before the first global is changed, so that TearDown puts things back for a set-up that
    // began and leaves everything alone for one that did not.
    FKuruldu = true;
    SetRegistryFileName(Testing::Home() + QStringLiteral("Registry.ini"));
    FYukleniyor = ProgramYukleniyor;
    ProgramYukleniyor = false; // showing the main form starts no sign-in
    Kaynak = Testing::Home() + QStringLiteral("Database_FB");
    // Only a path at this point: no folder is made for the backups.
    // CommandsAreRefusedWhileTheTaxpayerListIsUpdated relies on that when it checks that Hedef
    // does not exist.
    Hedef = Testing::Home() + QStringLiteral("Yedekler");
    Bilgi = Kaynak + QStringLiteral("/BACKUPINF");
    Ana = Kaynak + QStringLiteral("/MISAFIRA.FDB");
    Dosya = Kaynak + QStringLiteral("/DOSYA.FDB");
    D_Genel = new TD_Genel(nullptr);
    if (AVeritabani) {
      QDir().mkpath(Kaynak);
      Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
      Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
      Parametreler(D_Genel->Ana_DB, Ana);
      Parametreler(D_Genel->Dosya_DB, Dosya);
    }
    CreateForm<TAnaF>(Application);
    Application->SetMainForm(AnaF);
    G = gDkZenvaraGenel;
    G->LoginUserName = QStringLiteral("RESEPSIYON");
    G->DBPassword = Engine.Password;
    // A fixed server date makes the backup periods independent of the machine's clock. The state
    // file written after an automatic backup is expected to hold this very value.
    G->ServerDate = SunucuTarihi;
    Kaydet(G);
    if (AVeritabani) {
      // Stored as a setting rather than set on the backup component, because YedekAyarla reads the
      // target from here and would overwrite a value given to the component.
      AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), Hedef);
      D_Genel->Ana_DB->Open();
      D_Genel->Dosya_DB->Open();
    }
    return true;
  }

  // The application lets go of the main form before it is deleted, and the form goes before
  // D_Genel, whose connections its commands use. The globals changed by Kur are put back for the
  // next test in the same process.
  void TearDown() override {
    // GoogleTest calls TearDown after a skipped SetUp too; then there is no form or data module of
    // this test to delete.
    if (!FKuruldu)
      return;
    if (Application)
      Application->SetMainForm(nullptr);
    delete AnaF;
    delete D_Genel;
    D_Genel = nullptr;
    SetRegistryFileName(QString());
    ProgramYukleniyor = FYukleniyor;
    // The maintenance tests put an hourglass on the shared Screen; a test that fails before the
    // cursor is reset must not hand it to the next one.
    if (Screen)
      Screen->SetCursor(crDefault);
  }

  // Clears the list first, so nothing of an earlier configuration survives. Server and Port are
  // added for the server engine alone; leaving them out is what makes the connection use the
  // embedded engine on the file itself.
  void Parametreler(TDkAdConnection *AConnection, const QString &APath) const {
    TStrings *P = AConnection->Params();
    P->Clear();
    P->Add(QStringLiteral("Database=") + APath);
    if (Engine.Kind == ekSunucu) {
      P->Add(QStringLiteral("Server=") + Sunucu.Host);
      P->Add(QStringLiteral("Port=") + Sunucu.Port);
    }
    P->Add(QStringLiteral("User_Name=") + Engine.User);
    P->Add(QStringLiteral("Password=") + Engine.Password);
    P->Add(QStringLiteral("CharacterSet=UTF8"));
  }

  bool AnaAcik() const { return D_Genel->Ana_DB->Connected(); }
  bool DosyaAcik() const { return D_Genel->Dosya_DB->Connected(); }
  // The login dialogs shown so far (each is closed without a sign-in).
  int Girisler() const { return Giris.Sayisi; }
  // Tests compare the count with a value read beforehand (Once), so one log-off shows as Once + 1
  // whatever came before it.
  ShellTest::TGirisSurucusu Giris;
  // The timers that work on the hotel database.
  QList<TTimer *> Zamanlayicilar() const {
    // TimerGizle is a special case: the manual backup test switches it on before it relies on this
    // list, and the taxpayer-list test names the other three timers itself.
    return {AnaF->TimerOtelPrg_Musaitlik, AnaF->TimerOnlineOtelRzv_KontrolEt, AnaF->TimerGENEL, AnaF->TimerGizle};
  }
  QString DurumDosyasi() const { return G->IniDizini() + QStringLiteral("Yedek.DKK"); }

  // An MDI child of the main form; it closes only while AIzin holds.
  TForm *Cocuk(const bool &AIzin) {
    // The main form is shown on the first call and waited for, since a child of a hidden main form
    // would not be visible and the tests check that it is.
    if (!AnaF->isVisible()) {
      AnaF->Show();
      Testing::WaitFor([] { return AnaF->isVisible(); });
    }
    auto *F = CreateForm<TForm>(nullptr);
    F->SetName(QStringLiteral("K_DenemeF"));
    F->SetCaption(QStringLiteral("Rezervasyon Kartı"));
    F->resize(360, 200);
    // AIzin is captured by reference, so the test can change its mind later by flipping its own
    // variable. That variable must live as long as the form may be asked to close; never pass a
    // temporary.
    F->OnCloseQuery = [&AIzin](TObject *, bool &CanClose) { CanClose = AIzin; };
    // With caFree the form deletes itself after closing. The tests hold it in a QPointer and wait
    // for that to turn null.
    F->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
    F->SetFormStyle(fsMDIChild);
    Testing::Settle();
    return F;
  }

  // A statement on a connection of its own, and the first value of a query on one.
  void Yaz(const QString &ASql) const { Engine.Exec(Ana, ASql); }
  // Each call opens a fresh connection, so it sees what is committed in the file at that moment
  // and still works after a restore, when the program's own connections are closed.
  QString Oku(const QString &ASql) const { return Engine.Open(Ana)->ExecSQLScalar(ASql).toString(); }

  // 09:00 on a day: every period subtracted from it is written and read back exactly.
  const TDateTime SunucuTarihi = EncodeDate(2026, 3, 14) + EncodeTime(9, 0, 0, 0);
  TEngine Engine;
  BackupTest::TServer Sunucu;
  // Borrowed from the global gDkZenvaraGenel, so TearDown does not delete it.
  TDkZenvaraGenelCmp *G = nullptr;
  QString Kaynak, Hedef, Bilgi, Ana, Dosya;
  // The automatic backup's form closes a moment after its run, not after the user's two
  // seconds: the tests wait for the close itself.
  DkDBAdminForms::TGeciciDeger<int> KisaKapanis{DkDBAdminForms::KapanisSuresi, 100};

private:
  bool FYukleniyor = true;
  bool FKuruldu = false;
};

// Each TEST_P of this class runs once per engine kind listed at the end of the file, with both
// databases made and connected before the body starts.
class AnaFormYedek : public AnaFormTesti, public testing::WithParamInterface<TEngineKind> {
protected:
  void SetUp() override {
    if (!Kur(GetParam(), true))
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
  }
  // Part of the screenshot names, so that the run on one engine does not overwrite the pictures of
  // the other.
  QString Motor() const { return GetParam() == ekSunucu ? QStringLiteral("Sunucu") : QStringLiteral("Gomulu"); }
};

// The commands that need no database.
class AnaFormYedekOturum : public AnaFormTesti {
protected:
  // The embedded engine is required here: if it does not load the test fails instead of being
  // skipped.
  void SetUp() override { ASSERT_TRUE(Kur(ekGomulu, false)); }
};

// ---------------------------------------------------------------------------------------
// The backup component's settings

TEST_F(AnaFormYedekOturum, BackupTargetAndServerFollowTheSettingsAndTheConnection) {
  // Each row changes the setting and the parameters of a connection that is never opened, calls
  // YedekAyarla and reads the result from the component. YedekAyarla therefore has to work from
  // the parameters alone, without a connected database.
  struct TDurum {
    const char *Ad;
    std::optional<QString> YedekDizin; // none: the workstation's default
    QString Server, Port;
    QString HedefDizin, SunucuAdi;
  };
  const QString Ev = QDir::homePath();
  const TDurum Durumlar[] = {
      {"default folder, embedded engine", std::nullopt, {}, {}, Ev + QStringLiteral("/DK_YEDEK/Misafira"), {}},
      {"home folder itself", QStringLiteral("~"), {}, {}, Ev, {}},
      {"server without a port", QStringLiteral("/srv/yedek"), QStringLiteral("otel-sunucu"), {},
       QStringLiteral("/srv/yedek"), QStringLiteral("otel-sunucu")},
      {"server and port", QStringLiteral("/srv/yedek"), QStringLiteral(" 10.0.0.5 "), QStringLiteral("3051"),
       QStringLiteral("/srv/yedek"), QStringLiteral("10.0.0.5/3051")},
      {"blank server is the embedded engine", QStringLiteral("/srv/yedek"), QStringLiteral("  "),
       QStringLiteral("3051"), QStringLiteral("/srv/yedek"), {}},
  };
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    if (D.YedekDizin)
      AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), *D.YedekDizin);
    TStrings *P = D_Genel->Ana_DB->Params();
    P->Clear();
    P->Add(QStringLiteral("Database=") + Testing::Home() + QStringLiteral("Database_FB/MISAFIRA.FDB"));
    // An empty value is left out altogether, so these rows test a missing parameter, and the row
    // with blanks tests one that is present but says nothing.
    if (!D.Server.isEmpty())
      P->Add(QStringLiteral("Server=") + D.Server);
    if (!D.Port.isEmpty())
      P->Add(QStringLiteral("Port=") + D.Port);
    AnaF->YedekAyarla();
    TDKIBYedek *Y = AnaF->DKIBYedek1;
    EXPECT_EQ(Y->HedefDizin, D.HedefDizin);
    EXPECT_EQ(Y->ServerName, D.SunucuAdi);
    // The source folder is the folder of the database file named in the parameters, and the info
    // folder is BACKUPINF below it.
    EXPECT_EQ(Y->KaynakDizin, Testing::Home() + QStringLiteral("Database_FB"));
    EXPECT_EQ(Y->YedekBilgiDizini, Testing::Home() + QStringLiteral("Database_FB/BACKUPINF"));
    // An exact comparison in every row: YedekAyarla runs five times on the same component, so
    // parameters that were added without clearing the old ones would show up here as duplicates.
    EXPECT_EQ(Y->Params()->ToStringList(),
              (QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + G->DBPassword}));
  }
}

// ---------------------------------------------------------------------------------------
// The automatic backup check

TEST_P(AnaFormYedek, AutomaticBackupRunsWhenItsPeriodHasPassed) {
  // Every case writes its settings and state file, runs the check and looks at what appeared in
  // the target folder. The limits lie at whole periods: for a weekly backup 6.5 days are too few
  // and exactly 7 are enough. A missing or unreadable date counts as due, and a kind outside the
  // known ones is treated as daily.
  struct TDurum {
    const char *Ad;
    const char *OtoYedek, *Turu;
    std::optional<QString> SonYedek; // SonYedekTarihi of Yedek.DKK; none: no file
    bool Calisir;
  };
  // A TDateTime counts days, with the time of day as the fraction. GunOnce(6.5) therefore is 14
  // March 09:00 less six days and twelve hours, which is 7 March 21:00.
  const auto GunOnce = [this](double AGun) { return FloatToStr(SunucuTarihi - AGun); };
  const TDurum Durumlar[] = {
      {"check off", "False", "0", GunOnce(30), false},
      {"weekly, 6.5 days", "True", "1", GunOnce(6.5), false},
      {"weekly, 7 days", "True", "1", GunOnce(7), true},
      {"monthly, 29.5 days", "True", "2", GunOnce(29.5), false},
      {"daily, half a day", "True", "0", GunOnce(0.5), false},
      {"no state file", "True", "1", std::nullopt, true},
      {"date not a number", "True", "1", QStringLiteral("abc"), true},
      {"kind 5 is daily", "True", "5", GunOnce(1), true},
  };
  const QString Simdi = FloatToStr(SunucuTarihi);
  // Lives outside the loop, so one picture is taken for all the cases together.
  bool Cekildi = false;
  for (const TDurum &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    AnaF->FSAyar->SetStoredValue(QStringLiteral("OTOYEDEK"), QString::fromLatin1(D.OtoYedek));
    AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKTURU"), QString::fromLatin1(D.Turu));
    // The file of the case before would otherwise still be there for "no state file" and supply a
    // date.
    QFile::remove(DurumDosyasi());
    if (D.SonYedek) {
      TStringList L;
      L.Add(QStringLiteral("SonYedekTarihi=") + *D.SonYedek);
      L.Add(QStringLiteral("SonYedekSaati=") + *D.SonYedek);
      // An extra key that the backup does not write itself. After a run the file must hold the two
      // date keys alone, which shows that it is written anew and not merged.
      L.Add(QStringLiteral("Sube=Merkez"));
      L.SaveToFile(DurumDosyasi());
    }
    // Taken after the settings and the state file have been written, so a case that is not due can
    // prove that the check itself changed nothing in the folder.
    const QStringList Once = Snapshot(Testing::Home() + QStringLiteral("Settings"));
    // Cases that ran earlier have left their sets in the target, so only names that are missing
    // from this list count as new.
    const QStringList SetlerOnce = Names(Hedef);

    bool FormGoruldu = false, BaglantiKapandi = false, ZamanlayiciGoruldu = false;
    {
      // YedekKontrol does not return until the modal form has closed, so the form and the
      // connections can only be watched from a poll that runs inside its event loop.
      TPoll Izle([&] {
        auto *F = qobject_cast<TDKIBOtoYedekF *>(QApplication::activeModalWidget());
        if (!F || !F->isVisible())
          return;
        FormGoruldu = true;
        // Keeps a true once it has been seen: a connection that was closed for a moment and opened
        // again still fails the test, though the checks after the run would find it open.
        BaglantiKapandi = BaglantiKapandi || !AnaAcik() || !DosyaAcik();
        // After its run the form waits (KisaKapanis), then closes itself.
        if (F->Timer1->Active() && !ZamanlayiciGoruldu) {
          ZamanlayiciGoruldu = true;
          EXPECT_EQ(F->Caption(), AnaF->Caption());
          if (!Cekildi)
            Shot(F, QStringLiteral("AnaF_OtoYedek_%1.png").arg(Motor()));
          Cekildi = true;
        }
      });
      // Two minutes for a run that hangs; without it a form that does not close by itself would
      // block the whole test program.
      TWatchdog<TDKIBOtoYedekF> Bekci(120000);
      AnaF->YedekKontrol();
      EXPECT_FALSE(Bekci.Fired());
    }
    EXPECT_FALSE(BaglantiKapandi);
    EXPECT_TRUE(AnaAcik());
    EXPECT_TRUE(DosyaAcik());

    QStringList Yeni = Names(Hedef);
    for (const QString &S : SetlerOnce)
      Yeni.removeAll(S);
    if (!D.Calisir) {
      EXPECT_FALSE(FormGoruldu);
      EXPECT_TRUE(Yeni.isEmpty());
      EXPECT_EQ(Snapshot(Testing::Home() + QStringLiteral("Settings")), Once); // Yedek.DKK untouched
      continue;
    }
    EXPECT_TRUE(FormGoruldu);
    EXPECT_TRUE(ZamanlayiciGoruldu);
    ASSERT_EQ(Yeni.size(), 1);
    // The info file carries the set's folder name, so a set 20270104_0905 has
    // BACKUP_20270104_0905.IBD. It is expected twice: inside the set and in the info folder of the
    // database.
    const QString Bilgisi = QStringLiteral("BACKUP_") + Yeni.first() + QStringLiteral(".IBD");
    EXPECT_EQ(Names(Hedef + QStringLiteral("/") + Yeni.first()),
              (QStringList{Bilgisi, QStringLiteral("DOSYA.IBK"), QStringLiteral("MISAFIRA.IBK")}));
    EXPECT_EQ(TDKIBYedek::BilgiDosyasiOku(Bilgi + QStringLiteral("/") + Bilgisi).Tip,
              QStringLiteral("Otomatik Yedekleme"));
    // The state file holds the server date in both keys and nothing else.
    TStringList L;
    L.LoadFromFile(DurumDosyasi());
    EXPECT_EQ(L.ToStringList(),
              (QStringList{QStringLiteral("SonYedekTarihi=") + Simdi, QStringLiteral("SonYedekSaati=") + Simdi}));
  }
}

// With a weekly period and a last date exactly seven days back, a backup is due at every check
// until a new date is recorded. The first run must fail without touching that date, and so the
// second one finds the backup still due.
TEST_P(AnaFormYedek, AFailedAutomaticBackupIsTriedAgainAtTheNextCheck) {
  AnaF->FSAyar->SetStoredValue(QStringLiteral("OTOYEDEK"), QStringLiteral("True"));
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKTURU"), QStringLiteral("1"));
  const QString Eski = FloatToStr(SunucuTarihi - 7);
  TStringList L;
  L.Add(QStringLiteral("SonYedekTarihi=") + Eski);
  L.Add(QStringLiteral("SonYedekSaati=") + Eski);
  L.SaveToFile(DurumDosyasi());
  const QStringList Once = L.ToStringList();

  // 1. The target lies below a file: the form shows the error and closes itself.
  QFile Engel(Testing::Home() + QStringLiteral("engel"));
  // Creates an ordinary file. No folder can be made below a file, so the target fails in the same
  // way on both engines and needs no change of access rights.
  ASSERT_TRUE(Engel.open(QIODevice::WriteOnly));
  Engel.close();
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), Engel.fileName() + QStringLiteral("/Yedekler"));
  QString Durum;
  // Runs one check and keeps the status text the form shows once its run is over, which an active
  // Timer1 marks. The first text is kept, and Durum stays empty if the form never got that far, so
  // the caller can tell that apart from an error.
  const auto Calistir = [&](const QString &AResim) {
    Durum.clear();
    TPoll Izle([&] {
      auto *F = qobject_cast<TDKIBOtoYedekF *>(QApplication::activeModalWidget());
      if (F && F->isVisible() && F->Timer1->Active() && Durum.isEmpty()) {
        Durum = F->LblDurum->Caption();
        Shot(F, QStringLiteral("AnaF_OtoYedek_%1_%2.png").arg(AResim, Motor()));
      }
    });
    TWatchdog<TDKIBOtoYedekF> Bekci(120000);
    AnaF->YedekKontrol();
    EXPECT_FALSE(Bekci.Fired());
  };
  Calistir(QStringLiteral("hata"));
  EXPECT_FALSE(Durum.isEmpty());
  // The wording of the error is left open; it only has to be something other than the success
  // text.
  EXPECT_NE(Durum, QStringLiteral("Yedekleme işlemi tamamlandı..."));
  L.LoadFromFile(DurumDosyasi());
  EXPECT_EQ(L.ToStringList(), Once);

  // 2. The next check, with a target that can be written, backs up and records it.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("YEDEKDIZIN"), Hedef);
  Calistir(QStringLiteral("yeniden"));
  EXPECT_EQ(Durum, QStringLiteral("Yedekleme işlemi tamamlandı..."));
  EXPECT_EQ(Names(Hedef).size(), 1);
  const QString Simdi = FloatToStr(SunucuTarihi);
  L.LoadFromFile(DurumDosyasi());
  EXPECT_EQ(L.ToStringList(),
            (QStringList{QStringLiteral("SonYedekTarihi=") + Simdi, QStringLiteral("SonYedekSaati=") + Simdi}));
  EXPECT_TRUE(AnaAcik());
  EXPECT_TRUE(DosyaAcik());
}

// ---------------------------------------------------------------------------------------
// The manual backup

TEST_P(AnaFormYedek, ManualBackupClosesTheHotelDatabaseOnlyWhileItRuns) {
  // All four timers must be running beforehand, or the check at the end that they are stopped
  // would also pass for a timer that had never been on.
  AnaF->TimerGizle->SetEnabled(true);
  for (TTimer *T : Zamanlayicilar())
    ASSERT_TRUE(T->Enabled()) << T->Name().toStdString();
  // Both start as the opposite of what is expected, so a form body that never ran cannot pass as a
  // correct state.
  bool AnaSirasinda = true, DosyaSirasinda = false;
  // Drive starts the command, which stays inside the modal form, and runs the second function on
  // that form. Its result tells whether the form was reached at all, and the later checks mean
  // nothing without that.
  const bool Surulen = Drive<TDKIBYedekF>([&] { AnaF->YYedekleme1Click(AnaF->YYedekleme1); }, [&](TDKIBYedekF *F) {
    AnaSirasinda = AnaAcik();
    DosyaSirasinda = DosyaAcik();
    EXPECT_EQ(F->Caption(), AnaF->Caption());
    EXPECT_EQ(F->EdtKaynakDizin->Text(), Kaynak);
    EXPECT_EQ(F->EdtHedefDizin->Text(), Hedef);
    // The form's clock is replaced before the click because the set's name comes from it: 4
    // January 2027 09:05 gives the folder 20270104_0905 that is looked for below.
    F->Saat = [] { return EncodeDateTime(2027, 1, 4, 9, 5, 0, 0); };
    Click(F->BtnYedekle);
    EXPECT_EQ(F->LblDurum2->Caption(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    Shot(F, QStringLiteral("AnaF_ElleYedek_%1.png").arg(Motor()));
    Click(F->BtnKapat);
  });
  ASSERT_TRUE(Surulen);
  EXPECT_FALSE(AnaSirasinda);
  EXPECT_TRUE(DosyaSirasinda);
  // Connected again, with its after-connect step.
  EXPECT_TRUE(AnaAcik());
  EXPECT_TRUE(D_Genel->OtelGenel_Ds->Active());
  EXPECT_TRUE(DosyaAcik());
  // The command stops the timers and leaves them stopped, although the hotel database is connected
  // again by now.
  for (TTimer *T : Zamanlayicilar())
    EXPECT_FALSE(T->Enabled()) << T->Name().toStdString();

  TDKIBYedek *Y = AnaF->DKIBYedek1;
  EXPECT_EQ(Y->KaynakDizin, Kaynak);
  EXPECT_EQ(Y->HedefDizin, Hedef);
  EXPECT_EQ(Y->Caption, AnaF->Caption());
  EXPECT_EQ(Y->YedekBilgiDizini, Bilgi);
  EXPECT_EQ(Y->Params()->ToStringList(),
            (QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + Engine.Password}));
  EXPECT_EQ(Y->ServerName, Engine.ServerName);
  const QString Set = Hedef + QStringLiteral("/20270104_0905");
  EXPECT_EQ(Names(Set), (QStringList{QStringLiteral("BACKUP_20270104_0905.IBD"), QStringLiteral("DOSYA.IBK"),
                                     QStringLiteral("MISAFIRA.IBK")}));
  EXPECT_EQ(Names(Bilgi), QStringList{QStringLiteral("BACKUP_20270104_0905.IBD")});
}

// Covers two ways to fail: an exception that leaves the command, and an error the form handles
// itself. In both the hotel database has to be open again afterwards.
TEST_P(AnaFormYedek, HotelDatabaseIsConnectedAgainAfterAFailedBackup) {
  // 1. The backup raises: the error reaches the caller with the connection back.
  {
    // The hooks are shared by the whole process, hence a reference: the replacement has to reach
    // the object the command uses.
    TDKIBYedekFormHooks &H = DKIBYedekFormHooks();
    // Puts the old hook back however the block is left. Otherwise later tests would call a lambda
    // that refers to local variables that are gone.
    struct TGeriAl {
      TDKIBYedekFormHooks &H;
      std::function<void(TDKIBYedek *)> Eski;
      ~TGeriAl() { H.Yedek = Eski; }
    } GeriAl{H, H.Yedek};
    // Set inside the hook, it proves two things at once: that the hook was called and that the
    // hotel database was closed at that moment.
    bool KapaliydiA = false;
    H.Yedek = [&](TDKIBYedek *) {
      KapaliydiA = !AnaAcik();
      throw Exception(QStringLiteral("Yedekleme servisine bağlanılamadı."));
    };
    try {
      AnaF->YYedekleme1Click(AnaF->YYedekleme1);
      ADD_FAILURE() << "the backup's error did not reach the caller";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message, QStringLiteral("Yedekleme servisine bağlanılamadı."));
    }
    EXPECT_TRUE(KapaliydiA);
    EXPECT_TRUE(AnaAcik());
    EXPECT_TRUE(DosyaAcik());
  }
  // 2. The server refuses a wrong database password: the form tells, nothing is written,
  // the connection comes back.
  if (Engine.Kind != ekSunucu)
    return;
  // Only the backup takes its password from G; the connection keeps the right one in its own
  // parameters and can therefore open again. The embedded engine is left out above because it does
  // not check passwords.
  G->DBPassword = Engine.Password + QStringLiteral("x");
  const bool Surulen = Drive<TDKIBYedekF>([&] { AnaF->YYedekleme1Click(AnaF->YYedekleme1); }, [&](TDKIBYedekF *F) {
    F->Saat = [] { return EncodeDateTime(2027, 1, 4, 9, 5, 0, 0); };
    Click(F->BtnYedekle);
    EXPECT_EQ(F->LblDurum2->Caption(), QStringLiteral("Yedekleme Sonlandı."));
    EXPECT_FALSE(F->LblDurum->Caption().isEmpty());
    Shot(F, QStringLiteral("AnaF_ElleYedek_hata.png"));
    Click(F->BtnKapat);
  });
  ASSERT_TRUE(Surulen);
  EXPECT_TRUE(Names(Hedef + QStringLiteral("/20270104_0905")).isEmpty());
  EXPECT_TRUE(Names(Bilgi).isEmpty());
  EXPECT_TRUE(AnaAcik());
  EXPECT_TRUE(DosyaAcik());
}

// ---------------------------------------------------------------------------------------
// The restore

TEST_P(AnaFormYedek, RestoreAsksClosesBothDatabasesBringsTheSetBackAndLogsOff) {
  // A set of the data as they were, then a change.
  Yaz(QStringLiteral("UPDATE AYAR SET KISAADI='Yedekteki Otel' WHERE BLKODU=1"));
  // Fills the component's folders, server and password, which ManuelYedekle needs here since no
  // form and no command has done it.
  AnaF->YedekAyarla();
  ASSERT_TRUE(AnaF->DKIBYedek1->ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
  // From here on KISAADI tells which data are in the file: "Sonraki Otel" means untouched,
  // "Yedekteki Otel" means restored.
  Yaz(QStringLiteral("UPDATE AYAR SET KISAADI='Sonraki Otel' WHERE BLKODU=1"));
  const int Once = Girisler();

  // No: nothing changes.
  Cevap = mrNo;
  {
    // Should the form appear in spite of the No, this reports it and cancels the form, so that the
    // test fails instead of waiting for a user.
    TWhenModal<TDKIBGeriYukleF> Form([](TDKIBGeriYukleF *F) {
      ADD_FAILURE() << "the restore form showed";
      F->SetModalResult(mrCancel);
    });
    AnaF->YGeriYukleme1Click(AnaF->YGeriYukleme1);
    Testing::Settle();
    EXPECT_FALSE(Form.Done());
  }
  EXPECT_EQ(Sorular, QStringList{CGeriYuklemeSorusu});
  EXPECT_TRUE(AnaAcik());
  EXPECT_TRUE(DosyaAcik());
  EXPECT_EQ(Girisler(), Once);
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")), QStringLiteral("Sonraki Otel"));

  // Yes: the set chosen in the list comes back over the closed databases, also when the
  // attachment store had its own connection to the file database open.
  gDkDBResDosya->Open(D_Genel->Ana_DB, G, Dosya, true);
  // Makes sure the third connection really was open; the check in the form that all three are
  // closed would otherwise prove nothing about it. A connection left open would still hold the
  // file that the restore replaces.
  ASSERT_TRUE(gDkDBResDosya->AdConnection()->Connected());
  Cevap = mrYes;
  Sorular.clear();
  bool AcikKaldi = true;
  QList<TBox> Kutular;
  const bool Surulen =
      Drive<TDKIBGeriYukleF>([&] { AnaF->YGeriYukleme1Click(AnaF->YGeriYukleme1); }, [&](TDKIBGeriYukleF *F) {
        AcikKaldi = AnaAcik() || DosyaAcik() || gDkDBResDosya->AdConnection()->Connected();
        EXPECT_EQ(F->Caption(), AnaF->Caption());
        ASSERT_EQ(F->ListView1->topLevelItemCount(), 1);
        // Column 3 shows the folder the databases came from and column 4 the folder of the set.
        EXPECT_EQ(F->ListView1->topLevelItem(0)->text(3), Kaynak);
        EXPECT_EQ(F->ListView1->topLevelItem(0)->text(4), Hedef + QStringLiteral("/20270104_0905"));
        Shot(F, QStringLiteral("AnaF_GeriYukle_%1.png").arg(Motor()));
        QTreeWidgetItem *Satir = F->ListView1->topLevelItem(0);
        // A real mouse click on the row's centre, in the coordinates of the viewport, so the
        // selection takes the same road as a user's.
        QTest::mouseClick(F->ListView1->viewport(), Qt::LeftButton, {},
                          F->ListView1->visualItemRect(Satir).center());
        // No box is expected. If one comes it is answered with OK and kept in Kutular, so the test
        // fails with its text and does not hang.
        auto Cevaplayan = AnswerBoxes(Kutular, {QStringLiteral("OK")});
        Click(F->BtnGeriYukle);
        EXPECT_EQ(F->LblDurum->Caption(), QStringLiteral("Geri yükleme işlemi tamamlandı..."));
        Click(F->BtnKapat);
      });
  ASSERT_TRUE(Surulen);
  EXPECT_TRUE(Kutular.isEmpty()) << (Kutular.isEmpty() ? "" : Kutular.first().Text.toStdString());
  EXPECT_TRUE(Mesajlar.isEmpty()) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Sorular, QStringList{CGeriYuklemeSorusu});
  EXPECT_FALSE(AcikKaldi);
  // Unlike the manual backup, the restore does not open the databases again itself: it ends in the
  // log-off, whose login dialog is closed here without a sign-in.
  EXPECT_FALSE(AnaAcik());
  EXPECT_FALSE(DosyaAcik());
  EXPECT_EQ(Girisler(), Once + 1); // the log-off's sign-in
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")), QStringLiteral("Yedekteki Otel"));
}

// A set that does not prove whole is refused on the restore road with the form's box and
// its cause, and the hotel database keeps every row; a good set then comes back.
TEST_P(AnaFormYedek, RestoreRefusesACutAForeignAndAnEmptySetAndKeepsEveryRow) {
  // The good set, then the live database moves on.
  Yaz(QStringLiteral("UPDATE AYAR SET KISAADI='Yedekteki Otel' WHERE BLKODU=1"));
  AnaF->YedekAyarla();
  ASSERT_TRUE(AnaF->DKIBYedek1->ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
  const QString Iyi = Hedef + QStringLiteral("/20270104_0905");
  Yaz(QStringLiteral("UPDATE AYAR SET KISAADI='Sonraki Otel' WHERE BLKODU=1"));
  // A row that exists only in the live data. It must survive the refusals and be gone after the
  // good restore.
  Yaz(QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (GEN_ID(ODATIP_GEN, 1), 'Kral Dairesi')"));
  // Every table's rows of the live hotel database.
  auto Satirlar = [this] {
    // Inside this test the name hides the function of the same name that changes line breaks. It
    // returns one entry per table, such as "ODA_TIP=5", read over a connection of its own, so it
    // also works while the program's connections are closed.
    auto C = Engine.Open(Ana);
    QStringList R;
    // Takes the user tables only: system relations are filtered by their flag and views by their
    // stored definition. LIST joins the names with commas, so a single value carries them all.
    const Variant Tablolar = C->ExecSQLScalar(QStringLiteral(
        "SELECT LIST(TRIM(RDB$RELATION_NAME), ',') FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$VIEW_BLR IS NULL"));
    for (const QString &T : Tablolar.toString().split(QLatin1Char(',')))
      R << T + QStringLiteral("=") + C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ") + T).toString();
    // LIST promises no order, and a different order of the same counts would look like a change
    // when the two lists are compared.
    R.sort();
    return R;
  };
  const QStringList Canli = Satirlar();
  // Guards against a query that finds nothing: two empty lists would be equal and the later
  // comparison would pass for no reason.
  ASSERT_GT(Canli.size(), 20);

  // The bad sets: copies of the good one with one backup file made anew, each with its
  // info file in the info folder.
  const QString Yabanci = Testing::Home() + QStringLiteral("yabanci.fdb");
  Engine.MakeDatabase(Yabanci, 3);
  // Ad names the set's folder and its info file, Bozan spoils the copied hotel backup in place,
  // and Neden is the cause the form's box has to contain.
  struct TSet {
    const char *Ad;
    std::function<void(const QString &AIbk)> Bozan;
    const char *Neden;
  } Setler[] = {
      {"kesik",
       [](const QString &AIbk) {
         // Half a file still begins like a proper backup, so the fault can only be found by
         // reading to its end.
         QFile F(AIbk);
         ASSERT_TRUE(F.resize(F.size() / 2));
       },
       "MISAFIRA.IBK: Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."},
      {"yabanci",
       [&](const QString &AIbk) {
         // The copied backup is removed first so that a new file can be written under its name.
         // The result is a complete backup of a database without hotel tables, so reading it
         // through is not enough to refuse it.
         QFile::remove(AIbk);
         TStringList P;
         Engine.FillParams(&P);
         DkIBService::Backup(Engine.ServerName, P, Yabanci, AIbk, false, nullptr);
       },
       "MISAFIRA.IBK: Bu yedek bir otel veritabanı yedeği değil: tablolarının hiçbiri yok."},
      {"bos",
       [](const QString &AIbk) {
         // Without a single byte there is not even a beginning to recognise, which gives a
         // different cause from the cut file.
         QFile F(AIbk);
         ASSERT_TRUE(F.resize(0));
       },
       "MISAFIRA.IBK: Dosya bir veritabanı yedeği değil."},
  };
  for (const TSet &S : Setler) {
    const QString Klasor = Hedef + QStringLiteral("/") + QLatin1String(S.Ad);
    ASSERT_TRUE(QDir().mkpath(Klasor));
    // DOSYA.IBK stays a good copy in every set, so a refusal can only come from the hotel backup.
    for (const QString &N : {QStringLiteral("MISAFIRA.IBK"), QStringLiteral("DOSYA.IBK")})
      ASSERT_TRUE(QFile::copy(Iyi + QStringLiteral("/") + N, Klasor + QStringLiteral("/") + N));
    S.Bozan(Klasor + QStringLiteral("/MISAFIRA.IBK"));
    TStringList L;
    // The info file is read by position: kind, date, time, source folder and set folder. The last
    // two appear as columns 3 and 4 of the form's list, and the set folder is what Sec looks for.
    for (const QString &Satir : {QStringLiteral("Manuel Yedekleme"), QStringLiteral("04.01.2027"), QStringLiteral("09:05:00"),
                                 Kaynak, Klasor})
      L.Add(Satir);
    L.SaveToFile(Bilgi + QStringLiteral("/BACKUP_") + QLatin1String(S.Ad) + QStringLiteral(".IBD"));
  }

  Cevap = mrYes;
  QList<TBox> Kutular;
  QStringList Durumlar;
  const bool Surulen =
      Drive<TDKIBGeriYukleF>([&] { AnaF->YGeriYukleme1Click(AnaF->YGeriYukleme1); }, [&](TDKIBGeriYukleF *F) {
        // The good set and the three spoiled ones: all are offered, because the list comes from
        // the info files and the backups are judged only when a restore is started.
        ASSERT_EQ(F->ListView1->topLevelItemCount(), 4);
        // Finds the row by its set folder, so the test does not depend on the order of the list.
        // False means there is no such set.
        auto Sec = [&](const QString &AKlasor) {
          for (int I = 0; I < F->ListView1->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Satir = F->ListView1->topLevelItem(I);
            if (Satir->text(4) == AKlasor) {
              QTest::mouseClick(F->ListView1->viewport(), Qt::LeftButton, {},
                                F->ListView1->visualItemRect(Satir).center());
              return true;
            }
          }
          return false;
        };
        // All refusals happen in one and the same open form, which shows that a refused set does
        // not spoil the next attempt.
        for (const TSet &S : Setler) {
          SCOPED_TRACE(S.Ad);
          ASSERT_TRUE(Sec(Hedef + QStringLiteral("/") + QLatin1String(S.Ad)));
          auto Cevaplayan = AnswerBoxes(Kutular, {QStringLiteral("OK")}, [&](int) {
            if (QLatin1String(S.Ad) == QLatin1String("kesik"))
              Shot(QApplication::activeModalWidget(), QStringLiteral("AnaF_GeriYukle_kesik_%1.png").arg(Motor()));
          });
          Click(F->BtnGeriYukle);
          Durumlar << F->LblDurum->Caption();
          // After a refusal the form must be usable again, or the user could neither choose
          // another set nor leave.
          EXPECT_TRUE(F->isEnabled() && F->BtnKapat->isEnabled());
          Click(F->BtnGeri); // back to the list
        }
        // Every refusal left the live database as it was.
        EXPECT_EQ(Satirlar(), Canli);
        EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")), QStringLiteral("Sonraki Otel"));
        ASSERT_TRUE(Sec(Iyi));
        Click(F->BtnGeriYukle);
        Durumlar << F->LblDurum->Caption();
        Shot(F, QStringLiteral("AnaF_GeriYukle_sonra_%1.png").arg(Motor()));
        Click(F->BtnKapat);
      });
  ASSERT_TRUE(Surulen);
  // One box for each bad set, in the order of Setler, and none for the good one. That order lets
  // Kutular, Durumlar and Setler share an index in the loop.
  ASSERT_EQ(Kutular.size(), 3);
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(Setler[I].Ad);
    EXPECT_EQ(Kutular[I].Caption, QStringLiteral("Dikkat"));
    EXPECT_TRUE(Kutular[I].Text.startsWith(QStringLiteral("Geri yüklemede bir sorun ile karşılaşıldı...\n")))
        << Kutular[I].Text.toStdString();
    EXPECT_TRUE(Kutular[I].Text.contains(QString::fromUtf8(Setler[I].Neden))) << Kutular[I].Text.toStdString();
    EXPECT_NE(Durumlar[I], QStringLiteral("Geri yükleme işlemi tamamlandı..."));
  }
  ASSERT_EQ(Durumlar.size(), 4);
  EXPECT_EQ(Durumlar[3], QStringLiteral("Geri yükleme işlemi tamamlandı..."));
  // The good set came back whole, and no restored copy is left beside it.
  EXPECT_EQ(Oku(QStringLiteral("SELECT KISAADI FROM AYAR WHERE BLKODU=1")), QStringLiteral("Yedekteki Otel"));
  // The row added after the backup is gone, so the restore replaced the data and did not merge the
  // set into them.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM ODA_TIP WHERE TANIMI='Kral Dairesi'")), QStringLiteral("0"));
  EXPECT_EQ(QDir(Kaynak).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
}

// The restore tells the client workstations signed in at this program server to close
// ("#02"); a connection that is not signed in hears nothing, and No sends nothing.
TEST_P(AnaFormYedek, RestoreTellsTheSignedInClients) {
  // The main form's own component plays the program server here, while each TMasa below is a
  // client workstation with its own component in the same process.
  TDkKPassword *K = AnaF->DkKPassword1;
  K->IniFilePath = Testing::Home() + QStringLiteral("Sunucu/");
  K->GelenAyarlarData.ServerCalisma = true;
  K->GelenAyarlarData.DBServer = QStringLiteral("127.0.0.1/3050");
  G->DBUserName = QStringLiteral("SYSDBA");
  // The clients' passwords are measured against this value, so G no longer holds the engine's
  // password from here on. The connections are already open and are not affected.
  G->DBPassword = QStringLiteral("yonetici1");
  // A free port for the program server; another program of the machine may take it before
  // the server listens on it (the server then tells of a port clash): another one is taken.
  for (int Deneme = 0; Deneme < 5 && !K->ServerDinliyor(); ++Deneme) {
    {
      // Port 0 lets the system choose a free port. The helper socket is closed at the end of this
      // block, before the server starts, since otherwise it would hold the port itself.
      QTcpServer Bos;
      ASSERT_TRUE(Bos.listen(QHostAddress::LocalHost, 0));
      K->GelenAyarlarData.ServerPort = QString::number(Bos.serverPort());
    }
    try {
      // A clash over the port ends in EAbort, which is swallowed so that the loop can try another
      // port, five times at most. Whether it worked is decided by ServerDinliyor after the loop.
      K->ServerPasCloseKontrol();
    } catch (const EAbort &) {
    }
  }
  ASSERT_TRUE(K->ServerDinliyor());
  // K keeps a pointer to G, so G is declared first: members are destroyed in reverse order and K
  // is gone before the object it points to.
  struct TMasa {
    TDkGenelCmp G;
    TDkKPassword K;
    QStringList Gelen;
  };
  auto Masa = [&](const QString &AAd, const QString &ASifre) {
    auto M = std::make_unique<TMasa>();
    M->K.SetDkGenel(&M->G);
    // A folder of its own for each client, so that the two clients and the server do not share
    // their files.
    M->K.IniFilePath = Testing::Home() + AAd + QLatin1Char('/');
    M->K.GelenAyarlarData.ServerCalisma = false;
    M->K.GelenAyarlarData.ServerPort = K->GelenAyarlarData.ServerPort;
    M->K.GelenAyarlarData.KullaniciAdi = QStringLiteral("SYSDBA");
    M->K.GelenAyarlarData.KullaniciSifresi = ASifre;
    // The handlers keep this plain pointer. It stays valid when M is returned, because only the
    // owner moves and the object remains where it is on the heap.
    TMasa *P = M.get();
    M->K.OnTCPMessage = [P](const QString &AText) { P->Gelen << AText; };
    M->K.ClientConnect();
    // EXPECT is used here because the lambda returns a value, and GoogleTest's ASSERT macros only
    // work in functions that return nothing.
    EXPECT_TRUE(Testing::WaitFor([P] { return P->K.DataOK; }, 15000));
    P->K.SunucuyaGuven();
    EXPECT_TRUE(Testing::WaitFor([P] { return P->K.DataOK; }, 15000));
    return M;
  };
  auto Girdi = Masa(QStringLiteral("girdi"), QStringLiteral("yonetici1"));
  auto Reddedilen = Masa(QStringLiteral("reddedilen"), QStringLiteral("yanlis"));
  // The difference the test stands on: one client was accepted and the other refused. If both had
  // been accepted, or both refused, the checks on who hears the message would prove nothing.
  ASSERT_EQ(Girdi->K.ServerGelenMesaj.Values(QStringLiteral("SERVER_ERROR")), QString());
  ASSERT_FALSE(Reddedilen->K.ServerGelenMesaj.Values(QStringLiteral("SERVER_ERROR")).isEmpty());
  Cevap = mrNo;
  AnaF->YGeriYukleme1Click(AnaF->YGeriYukleme1);
  // A marker sent after the No. Messages reach a client in the order they were sent, so a notice
  // sent by mistake would stand before it; a list with the marker alone proves that there was
  // none, without waiting for silence.
  K->SendMessage(QStringLiteral("hayir"));
  ASSERT_TRUE(Testing::WaitFor([&] { return !Girdi->Gelen.isEmpty(); }, 5000));
  EXPECT_EQ(Girdi->Gelen, QStringList{QStringLiteral("hayir")});
  Cevap = mrYes;
  {
    // The form is cancelled at once: the notice follows from the Yes to the question and does not
    // need a restore to be carried out.
    TWhenModal<TDKIBGeriYukleF> Form([](TDKIBGeriYukleF *F) { F->SetModalResult(mrCancel); });
    AnaF->YGeriYukleme1Click(AnaF->YGeriYukleme1);
  }
  ASSERT_TRUE(Testing::WaitFor([&] { return Girdi->Gelen.size() == 2; }, 5000));
  EXPECT_EQ(Girdi->Gelen.last(), QStringLiteral("#02"));
  // The listening socket closed after the notice.
  ASSERT_TRUE(Testing::WaitFor([&] { return Girdi->K.ClientSocket()->state() == QAbstractSocket::UnconnectedState; }, 5000));
  // Checked last, when the accepted client has received both messages and its connection has
  // ended, so the refused one had the same time to hear something.
  EXPECT_TRUE(Reddedilen->Gelen.isEmpty());
}

// ---------------------------------------------------------------------------------------
// The taxpayer-list thread

TEST_P(AnaFormYedek, CommandsAreRefusedWhileTheTaxpayerListIsUpdated) {
  bool Izin = true;
  QPointer<TForm> Kart = Cocuk(Izin);
  ASSERT_EQ(AnaF->MDIChildCount(), 1);
  // The thread runs its event loop until the test ends it (or goes).
  struct TIs : QThread {
    // Destroying a QThread that still runs ends the program. This also covers an ASSERT that
    // leaves the test early.
    ~TIs() override {
      quit();
      wait();
    }
  } Is;
  Is.start();
  ASSERT_TRUE(Testing::WaitFor([&] { return Is.isRunning(); }));
  AnaF->JvThreadGIB = &Is;
  const int Once = Girisler();
  struct TKomut {
    const char *Ad;
    // The three commands share one signature, so the loop can call them through a member pointer
    // and hold each to the same rules.
    void (TAnaF::*Calistir)(TObject *);
  };
  const TKomut Komutlar[] = {{"Yedekleme", &TAnaF::YYedekleme1Click},
                             {"Geri Yükleme", &TAnaF::YGeriYukleme1Click},
                             {"Oturumu Kapat", &TAnaF::YOturumuKapat1Click}};
  // A command that went on would show its question (answered No) or its form (closed).
  Cevap = mrNo;
  for (const TKomut &K : Komutlar) {
    SCOPED_TRACE(K.Ad);
    Mesajlar.clear();
    bool FormAcildi = false;
    // A command that went on by mistake would open a modal form and never return; this notes it
    // and cancels the form, whatever its type.
    TPoll Kapat([&] {
      if (auto *F = dynamic_cast<TForm *>(QApplication::activeModalWidget())) {
        FormAcildi = true;
        F->SetModalResult(mrCancel);
      }
    });
    // EAbort is the silent exception: it stops the command, and the user has already been told by
    // the message that is checked below.
    EXPECT_THROW((AnaF->*K.Calistir)(AnaF), EAbort);
    Testing::Settle();
    EXPECT_FALSE(FormAcildi);
    // One message, no question, open connections and running timers together show that the thread
    // is checked before the command does anything else.
    EXPECT_EQ(Mesajlar, QStringList{CGibMesaji});
    EXPECT_TRUE(Sorular.isEmpty());
    EXPECT_TRUE(AnaAcik());
    EXPECT_TRUE(DosyaAcik());
    // TimerGizle is left out because this test does not switch it on first.
    for (TTimer *T : {AnaF->TimerOtelPrg_Musaitlik, AnaF->TimerOnlineOtelRzv_KontrolEt, AnaF->TimerGENEL})
      EXPECT_TRUE(T->Enabled()) << T->Name().toStdString();
    EXPECT_EQ(Girisler(), Once);
    EXPECT_TRUE(Kart && Kart->isVisible());
  }
  EXPECT_FALSE(QFileInfo::exists(Hedef));

  // Once the thread has ended the log-off goes on.
  Is.quit();
  // The command may only be tried again when the thread has really ended. JvThreadGIB still points
  // to it, so the refusal depends on a running thread and not on the pointer being set.
  ASSERT_TRUE(Is.wait(10000));
  Mesajlar.clear();
  AnaF->YOturumuKapat1Click(AnaF);
  // The form is freed some time after the command returns, so its end is waited for.
  EXPECT_TRUE(Testing::WaitFor([&] { return !Kart; }));
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Girisler(), Once + 1);
}

// ---------------------------------------------------------------------------------------
// The log-off

TEST_F(AnaFormYedekOturum, AFormThatRefusesToCloseKeepsTheUserSignedIn) {
  bool Izin = false;
  QPointer<TForm> Kart = Cocuk(Izin);
  const int Once = Girisler();

  // The log-off asks the child forms to close first. One refusal stops it there: no login dialog
  // appears and the form stays open.
  AnaF->YOturumuKapat1Click(AnaF->YOturumuKapat1);
  Testing::Settle();
  EXPECT_EQ(Girisler(), Once);
  ASSERT_TRUE(Kart);
  EXPECT_TRUE(Kart->isVisible());
  EXPECT_EQ(AnaF->MDIChildCount(), 1);
  Shot(AnaF, QStringLiteral("AnaF_OturumAcikKaldi.png"));

  // The form lets go: it closes and the sign-in runs once.
  Izin = true;
  // The form's handler reads Izin at the moment it is asked, so the same form now agrees to close.
  AnaF->YOturumuKapat1Click(AnaF->YOturumuKapat1);
  EXPECT_TRUE(Testing::WaitFor([&] { return !Kart; }));
  EXPECT_EQ(AnaF->MDIChildCount(), 0);
  EXPECT_EQ(Girisler(), Once + 1);

  // Without forms: once per log-off, from the user header too.
  AnaF->HeaderControlMenuSectionClick(AnaF);
  EXPECT_EQ(Girisler(), Once + 2);
  EXPECT_TRUE(Mesajlar.isEmpty());
}

// ---------------------------------------------------------------------------------------
// The maintenance events

TEST_P(AnaFormYedek, MaintenanceOnAnotherMachineTellsAndLogsOff) {
  // Lets real message boxes appear instead of only recording the text, so that the box itself can
  // be read, pictured and answered.
  KutuGoster = true;
  // Stands for the wait cursor of a running operation; the event has to set it back, since the
  // user is left with a message and a login dialog.
  Screen->SetCursor(crHourGlass);
  const int Once = Girisler();
  QList<TBox> Kutular;
  {
    auto Cevaplayan = AnswerBoxes(Kutular, {QStringLiteral("OK")}, [](int) {
      if (QWidget *B = ActiveBox())
        Shot(B, QStringLiteral("AnaF_BakimIstemci.png"));
    });
    AnaF->DKFBUtil1ODSClient(AnaF->DKFBUtil1);
  }
  ASSERT_EQ(Kutular.size(), 1);
  // Line breaks are brought to one form on both sides, because the box gives back a single
  // character where the constant has \r\n.
  EXPECT_EQ(Satirlar(Kutular[0].Text), Satirlar(CBakimIstemciMesaji));
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_TRUE(AnaAcik());
  EXPECT_TRUE(DosyaAcik());
  EXPECT_EQ(Girisler(), Once + 1);
}

// The order is the point here: the message, then both databases closed, then the maintenance form,
// and the log-off at the end. Maintenance on another machine leaves the databases connected
// instead.
TEST_P(AnaFormYedek, MaintenanceOnThisMachineClosesTheDatabasesAndShowsTheMaintenanceForm) {
  KutuGoster = true;
  Screen->SetCursor(crHourGlass);
  const int Once = Girisler();
  QList<TBox> Kutular;
  auto Cevaplayan = AnswerBoxes(Kutular, {QStringLiteral("OK")}, [](int) {
    if (QWidget *B = ActiveBox())
      Shot(B, QStringLiteral("AnaF_BakimSunucu_mesaj.png"));
  });
  bool AcikKaldi = true;
  // Starts at -1, a number no count can have. It is read while the form is up, so 1 proves that
  // the message had already been answered by then.
  int MesajSayisi = -1;
  QStringList Dosyalar;
  const bool Surulen =
      Drive<TDKFBBakimF>([&] { AnaF->DKFBUtil1ODSServer(AnaF->DKFBUtil1); }, [&](TDKFBBakimF *F) {
        AcikKaldi = AnaAcik() || DosyaAcik();
        MesajSayisi = static_cast<int>(Kutular.size());
        EXPECT_EQ(F->Caption(), AnaF->Caption());
        // Paths are cleaned on both sides, so that a different spelling of the same path does not
        // count as a difference.
        for (int I = 0; I < F->CheckListBox1->Count(); ++I)
          Dosyalar << QDir::cleanPath(F->CheckListBox1->Items()[I]);
        Shot(F, QStringLiteral("AnaF_Bakim_%1.png").arg(Motor()));
        F->Close();
      });
  ASSERT_TRUE(Surulen);
  EXPECT_EQ(MesajSayisi, 1); // the message came before the form
  ASSERT_EQ(Kutular.size(), 1);
  EXPECT_EQ(Satirlar(Kutular[0].Text), Satirlar(CBakimSunucuMesaji));
  EXPECT_FALSE(AcikKaldi);
  // The order is part of the check: the file database stands before the hotel database in the
  // form's list.
  EXPECT_EQ(Dosyalar, (QStringList{QDir::cleanPath(Dosya), QDir::cleanPath(Ana)}));
  EXPECT_EQ(AnaF->DKFBUtil1->ServerName, Engine.ServerName);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_FALSE(AnaAcik());
  EXPECT_FALSE(DosyaAcik());
  EXPECT_EQ(Girisler(), Once + 1);
}

// Each test runs for the server first and then for the embedded engine, with EngineName supplying
// the suffix of its name. Without a test server the first half is skipped and the second still
// runs.
INSTANTIATE_TEST_SUITE_P(Motorlar, AnaFormYedek, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace

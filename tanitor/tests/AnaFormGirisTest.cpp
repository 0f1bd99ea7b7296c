// The sign-in of the main form as a hotel's user goes through it: the login dialog on a
// fresh workstation and on the program server, the staff check of a client, the notice
// and the settings dialog after it, the start of the worker, and the company road
// against a stand-in of the company login.
#include "tanitor/tests/AnaFormFixture.h"

#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord9U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSec9U.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/ZenvaraSirketGenel/tests/KontrolPaneliTestUtil.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "misafira/database/DatabaseSetup.h"
#include "platform/db/Params.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Timer.h"
#include "testing/DatabasePages.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

using TanitorTest::AyarPenceresi;
using TanitorTest::GirisPenceresi;
using TanitorTest::UyariPenceresi;

const QString CFabrikaSifresi = QStringLiteral("qopwiruxe");
const QString CBaglantiHatasi = QStringLiteral(
    "Problem : Geçersiz kullanıcı adı veya parolası...\r\n\r\nÇözüm :   Kullanıcı adını ve parolasını yeniden "
    "giriniz..\r\n\r\nNOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı hesabınızın "
    "kaydedildiğinden emin olunuz...");

// The hotel's program folder: MISAFIRA.FDB in Database_FB/ with the staff member "test"
// ("pw", Ali Veli), and a loopback police site.
class AnaFormGirisTest : public TanitorTest::TAnaFormTesti {
protected:
  void SetUp() override {
    TAnaFormTesti::SetUp();
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                            "VALUES (?, ?, ?, ?, ?, 1)"),
             {41, QStringLiteral("test"), TUtils::MD5(QStringLiteral("pw")), QStringLiteral("Ali"),
              QStringLiteral("Veli")});
    Sunucu.Route("/ProjeDosya/homepage.aspx", 200, "<html><body>ana sayfa</body></html>", "text/html");
    AdresYaz(QStringLiteral("POLIS"), Sunucu.Url(QString()));
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }

  bool Istendi(const QByteArray &AYol) {
    for (const auto &R : Sunucu.Received())
      if (R.Path == AYol)
        return true;
    return false;
  }

  // The settings the notice needs none for.
  void AyarlarTamam(TAnaF *F) {
    F->EditKullaniciAdi->SetText(QStringLiteral("polis1"));
    F->EditKullaniciSifresi->SetText(QStringLiteral("gizli"));
    F->EditKullaniciTCNo->SetText(QStringLiteral("10000000146"));
  }

  // The login dialog closed from outside, as when the user leaves it.
  void GirisiKapat(const QString &AAd) {
    Surucu.Ekle(AAd, GirisPenceresi, [this](QWidget *) { FForm->DkKPasswordAKBS->Close(); });
  }

  QString Kullanici() const { return FForm->HeaderControlMenu->Sections()->Items(1)->Text(); }

  QString Yol;
  // The police site is an https site.
  Testing::TLoopbackHttpServer Sunucu{Testing::TestCertificates().ServerCertPem,
                                      Testing::TestCertificates().ServerKeyPem};
};

// A desk whose hotel program signs in as a client of a program server: Tanitor asks the
// program server too. The user gives the server's port on "Sunucu Ayarları" (a port of the
// test's own where no program server answers, so that one of the machine changes nothing).
TEST_F(AnaFormGirisTest, FreshWorkstationOfAClientDeskAsksTheProgramServerAndKeepsTheDialog) {
  QTcpServer Bos;
  ASSERT_TRUE(Bos.listen(QHostAddress::LocalHost, 0));
  int Soruldu = 0;
  QObject::connect(&Bos, &QTcpServer::newConnection, &Bos, [&] {
    while (QTcpSocket *S = Bos.nextPendingConnection()) {
      ++Soruldu;
      S->abort();
      S->deleteLater();
    }
  });
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
  {
    TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/DkKPassword1.ini"));
    Ini.WriteBool(QStringLiteral("FVasrasyilanAyar"), QStringLiteral("FServerCalisma"), false);
    Ini.UpdateFile();
  }
  TAnaF *F = FormYap();
  bool Istemci = false;
  QString Baslik;
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    auto *D = dynamic_cast<TALK_PasswordF *>(W);
    Istemci = !D->CheckBoxServer->Checked();
    Testing::Settle();
    Testing::SaveScreenshot(W->grab(), QStringLiteral("tanitor_kullanici_girisi.png"));
    Baslik = W->windowTitle();
    QTest::mouseClick(D->BtnSunucuAyarlari, Qt::LeftButton);
    EXPECT_EQ(D->EditPort->Text(), QStringLiteral("3060"));
    D->EditPort->selectAll();
    QTest::keyClicks(D->EditPort, QString::number(Bos.serverPort()));
    QTest::mouseClick(D->BtnKullaniciAyarlari, Qt::LeftButton);
    GirisDene(W, QStringLiteral("test"), QStringLiteral("pw"), false);
    // The dialog stays after the refusal.
    EXPECT_TRUE(W->isVisible());
    F->DkKPasswordAKBS->Close();
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && !F->DkKPasswordAKBS->K_Password(); }, 20000));
  EXPECT_TRUE(Istemci);
  EXPECT_EQ(Soruldu, 1);
  ASSERT_FALSE(Mesaj.Mesajlar.isEmpty());
  EXPECT_TRUE(Mesaj.Mesajlar.last().contains(QStringLiteral("\"Server\" olarak çalışmıyor")))
      << Mesaj.Mesajlar.join("|").toStdString();
  EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(Kullanici(), QStringLiteral("Kullanıcı :"));
}

TEST_F(AnaFormGirisTest, EmptyEntriesAndAWrongAdministratorPasswordKeepTheDialog) {
  TAnaF *F = FormYap();
  const struct {
    const char *User, *Password, *Mesaj;
  } Cases[] = {{"", "pw", "Kullanıcı adını giriniz."},
               {"test", "", "Şifrenizi giriniz."},
               {"SYSDBA", "yanlis", "Kullanıcı adınızı ve şifrenizi kontrol edin."},
               {"test", "yanlis", "Kullanıcı adınızı ve şifrenizi kontrol edin."}};
  QStringList Gorulen;
  QList<bool> Kaldi;
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    for (const auto &C : Cases) {
      Mesaj.Mesajlar.clear();
      GirisDene(W, QString::fromUtf8(C.User), QString::fromUtf8(C.Password), true);
      Gorulen << Mesaj.Mesajlar.join(QLatin1Char('|'));
      Kaldi << W->isVisible();
    }
    F->DkKPasswordAKBS->Close();
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && !F->DkKPasswordAKBS->K_Password(); }, 20000));
  ASSERT_EQ(Gorulen.size(), int(std::size(Cases)));
  for (int I = 0; I < Gorulen.size(); ++I) {
    EXPECT_EQ(Gorulen[I], QString::fromUtf8(Cases[I].Mesaj)) << I;
    EXPECT_TRUE(Kaldi[I]) << I;
  }
  EXPECT_EQ(Kullanici(), QStringLiteral("Kullanıcı :"));
  EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
}

TEST_F(AnaFormGirisTest, ProgramServerSignsInTheStaffMemberThenTheNoticeSettingsAndWorkerFollow) {
  TAnaF *F = FormYap();
  // Another program holds the hotel database open meanwhile.
  auto Diger = Testing::OpenConnection(Yol);
  bool AyarAcildi = false;
  QString UyariMetni;
  Surucu.Ekle("giris", GirisPenceresi,
              [](QWidget *W) { GirisDene(W, QStringLiteral("test"), QStringLiteral("pw"), true); });
  Surucu.Ekle("uyari", UyariPenceresi, [&](QWidget *W) {
    Testing::Settle();
    UyariMetni = F->LabelUyari->Caption();
    Testing::SaveScreenshot(W->grab(), QStringLiteral("tanitor_uyari.png"));
    Tikla(F->BtnOnayla);
  });
  // Incomplete settings: "Giriş Bilgileri" comes up; filled in, the worker's first tick
  // runs at once.
  Surucu.Ekle("ayarlar", AyarPenceresi, [&](QWidget *) {
    AyarAcildi = true;
    AyarlarTamam(F);
    Tikla(F->BtnTamam);
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && F->TimerMusteriAktar->Enabled(); }, 30000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  EXPECT_EQ(Bitis, 0);
  EXPECT_TRUE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(QFileInfo(D_Genel->Zenvara_DB->Params()->Values(QStringLiteral("Database"))).canonicalFilePath(),
            QFileInfo(Testing::Home() + QStringLiteral("Database_FB/MISAFIRA.FDB")).canonicalFilePath());
  EXPECT_EQ(Kullanici(), QStringLiteral("  Kullanıcı : Ali Veli"));
  EXPECT_EQ(F->HeaderControlMenu->Sections()->Items(0)->Text(), QString());
  EXPECT_EQ(UyariMetni, Tanitor::UyariMetni());
  EXPECT_EQ(UyariMetni.split(QStringLiteral("\r\n")).size(), 13);
  EXPECT_TRUE(UyariMetni.endsWith(QStringLiteral("\r\nİşlemlerinize devam etmek için onaylayınız.")));
  EXPECT_EQ(F->BtnOnayla->Caption(), QStringLiteral("Onayla"));
  EXPECT_EQ(F->BtnVazgec->Caption(), QStringLiteral("Vazgeç"));
  EXPECT_TRUE(AyarAcildi);
  EXPECT_EQ(F->TimerMusteriAktar->Interval(), 30000);
  EXPECT_EQ(Tik, 1);
  EXPECT_TRUE(F->TimerUyariIcon->Enabled());
  EXPECT_EQ(F->TimerUyariIcon->Interval(), 500);
  EXPECT_TRUE(F->TimerUyariKontrol->Enabled());
  EXPECT_EQ(F->TimerUyariKontrol->Interval(), 7200000);
  EXPECT_FALSE(gUyariGizli);
  EXPECT_TRUE(Testing::WaitFor([&] { return Istendi("/ProjeDosya/homepage.aspx"); }, 10000));
  // The server tick is kept for the next start.
  TKPasswordData Kayitli;
  F->DkKPasswordAKBS->IniYukle(Kayitli);
  EXPECT_TRUE(Kayitli.ServerCalisma);
  // Later activations start no login.
  const int Girisler = Surucu.Yapilanlar.count(QStringLiteral("giris"));
  F->FormActivate(F);
  Testing::Settle();
  EXPECT_EQ(Surucu.Yapilanlar.count(QStringLiteral("giris")), Girisler);
  EXPECT_EQ(F->DkKPasswordAKBS->K_Password(), nullptr);

  // A new login through "Kullanıcı :" shows the notice again and runs a tick at once; with
  // complete settings no settings dialog.
  AyarlarTamam(F);
  AyarAcildi = false;
  Surucu.Ekle("giris2", GirisPenceresi,
              [](QWidget *W) { GirisDene(W, QStringLiteral("SYSDBA"), CFabrikaSifresi, false); });
  Surucu.Ekle("uyari2", UyariPenceresi, [&](QWidget *) { Tikla(F->BtnOnayla); });
  F->HeaderControlMenuSectionClick(F->BtnKullanici());
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && Tik == 2; }, 30000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  EXPECT_FALSE(AyarAcildi);
  EXPECT_TRUE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(Bitis, 0);
  // "Şirket :" has nothing to do on the hotel road.
  F->HeaderControlMenuSectionClick(F->BtnSirket());
  Testing::Settle();
  EXPECT_EQ(F->DkKPasswordAKBS->K_Password(), nullptr);
}

// A new desk where the hotel queued two guests before Tanitor ever ran: signed in by keys,
// the notice confirmed and the settings dialog left empty, the list shows both rows from
// the first tick on with the reason they wait, and the road is not asked. Typed in later
// through "Ayarlar", the settings let the next tick ask the road and the reason goes.
TEST_F(AnaFormGirisTest, OnANewDeskThePendingRowsShowFromTheFirstStartWithTheReasonTheyWait) {
  for (const qint64 Kod : {5, 6})
    Calistir(QStringLiteral("INSERT INTO OTEL_AKBS (BLKODU, BLREZERVASYONKODU, ODA_NO, TC_NO, ADI, SOYADI, "
                            "ULKE_KODU, CINSIYET, GIRIS_TARIHI, CIKIS_TARIHI, ISLEM_TURU) VALUES (?, 7, '101', ?, "
                            "?, 'Yılmaz', 'TC', 0, '2026-03-01', '2026-03-04', 1)"),
             {Kod, QStringLiteral("1000000014%1").arg(Kod), Kod == 5 ? QStringLiteral("Ali") : QStringLiteral("Ayşe")});
  TAnaF *F = FormYap();
  auto Yaz = [](QWidget *AEdit, const QString &AMetin) {
    QTest::mouseClick(AEdit, Qt::LeftButton);
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    Testing::TypeText(AEdit, AMetin);
  };
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    auto *D = dynamic_cast<TALK_PasswordF *>(W);
    Yaz(D->EditUser, QStringLiteral("test"));
    Yaz(D->EditPass, QStringLiteral("pw"));
    QTest::mouseClick(D->BtnTamam, Qt::LeftButton);
  });
  Surucu.Ekle("uyari", UyariPenceresi, [&](QWidget *) { QTest::mouseClick(F->BtnOnayla, Qt::LeftButton); });
  Surucu.Ekle("ayarlar", AyarPenceresi, [&](QWidget *) { QTest::mouseClick(F->BtnTamam, Qt::LeftButton); });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && F->TimerMusteriAktar->Enabled(); }, 30000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  Testing::Settle();
  EXPECT_EQ(Bitis, 0);
  EXPECT_EQ(F->Musteri_M->RecordCount(), 2);
  EXPECT_EQ(F->LabelToplamKayit->Caption(), QStringLiteral("Toplam Kayıt Sayısı : 2"));
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), QStringLiteral("Ayarlar - Giriş Bilgileri Yok"));
  EXPECT_TRUE(F->LabelBeklemeNedeni->isVisible());
  EXPECT_EQ(Tik, 0);
  Testing::SaveScreenshot(F->grab(), QStringLiteral("tanitor_yeni_masa_bekleyenler.png"));

  Surucu.Ekle("ayarlar2", AyarPenceresi, [&](QWidget *) {
    Yaz(F->EditKullaniciAdi, QStringLiteral("polis1"));
    Yaz(F->EditKullaniciSifresi, QStringLiteral("gizli"));
    Yaz(F->EditKullaniciTCNo, QStringLiteral("10000000146"));
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  });
  auto *Ayarlar = dynamic_cast<TToolButton *>(F->FindComponent(QStringLiteral("BtnAyarlar")));
  ASSERT_TRUE(Ayarlar);
  QTest::mouseClick(Ayarlar, Qt::LeftButton);
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti(); }, 10000));
  EXPECT_TRUE(F->AyarlarTamam());
  // On disk as the dialog closed: a program killed now keeps them (the password sealed).
  {
    QFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/FormSetting/TAnaF.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::ReadOnly));
    const QString Metin = QString::fromUtf8(Ini.readAll());
    EXPECT_TRUE(Metin.contains(QStringLiteral("polis1"))) << Metin.toStdString();
    EXPECT_TRUE(Metin.contains(QStringLiteral("10000000146"))) << Metin.toStdString();
    EXPECT_FALSE(Metin.contains(QStringLiteral("gizli")));
  }
  // The next tick (sooner than its 30 seconds) asks the road; the rows wait for it alone.
  F->TimerMusteriAktar->SetInterval(20);
  ASSERT_TRUE(Testing::WaitFor([&] { return Tik > 0; }, 10000));
  EXPECT_EQ(F->Musteri_M->RecordCount(), 2);
  EXPECT_EQ(F->LabelBeklemeNedeni->Caption(), QString());
}

TEST_F(AnaFormGirisTest, NoticeNotConfirmedEndsTheProcessAtOnce) {
  TAnaF *F = FormYap();
  AyarlarTamam(F);
  bool AyarAcildi = false;
  Surucu.Ekle("giris", GirisPenceresi,
              [](QWidget *W) { GirisDene(W, QStringLiteral("test"), QStringLiteral("pw"), true); });
  Surucu.Ekle("uyari", UyariPenceresi, [&](QWidget *) { Tikla(F->BtnVazgec); });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Bitis > 0; }, 30000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  Testing::Settle();
  EXPECT_EQ(Bitis, 1);
  // Nothing after it ran.
  EXPECT_FALSE(AyarAcildi);
  EXPECT_FALSE(F->TimerMusteriAktar->Enabled());
  EXPECT_EQ(Tik, 0);
  EXPECT_TRUE(gUyariGizli);
}

// A fresh desk where the hotel program works on the embedded database (its default):
// Tanitor signs in there without "Sunucu Ayarları"; the legal notice follows.
TEST_F(AnaFormGirisTest, FreshWorkstationBesideTheHotelProgramSignsInOnTheEmbeddedDatabase) {
  TAnaF *F = FormYap();
  AyarlarTamam(F);
  bool Sunucu = false;
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    Sunucu = dynamic_cast<TALK_PasswordF *>(W)->CheckBoxServer->Checked();
    GirisDene(W, QStringLiteral("test"), QStringLiteral("pw"), false);
  });
  bool Bagli = false;
  Surucu.Ekle("uyari", UyariPenceresi, [&](QWidget *) {
    Bagli = D_Genel->Zenvara_DB->Connected();
    Tikla(F->BtnVazgec);
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Bitis > 0; }, 30000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  EXPECT_TRUE(Sunucu);
  EXPECT_TRUE(Bagli);
  EXPECT_FALSE(Mesaj.Mesajlar.join("|").contains(QStringLiteral("olarak çalışmıyor")))
      << Mesaj.Mesajlar.join("|").toStdString();
}

TEST_F(AnaFormGirisTest, CancellingTheLoginEndsTheProcess) {
  TAnaF *F = FormYap();
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    dynamic_cast<TALK_PasswordF *>(W)->BtnVazgecClick();
    EXPECT_EQ(Bitis, 1);
    F->DkKPasswordAKBS->Close();
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && !F->DkKPasswordAKBS->K_Password(); }, 20000));
  EXPECT_EQ(Bitis, 1);
  EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
}

// Started by the hotel program, the window comes up while that program keeps the
// activation: its showing alone opens the sign-in, and the dialog stands in front.
TEST_F(AnaFormGirisTest, StartedBesideTheHotelProgramTheSignInOpensInFrontAtTheFirstShowing) {
  std::unique_ptr<TForm> Otel(CreateForm<TForm>(nullptr));
  Otel->SetCaption(QStringLiteral("Misafira"));
  Otel->Show();
  Otel->activateWindow();
  QApplication::setActiveWindow(Otel.get());
  ASSERT_TRUE(Testing::WaitFor([&] { return Otel->isActiveWindow(); }));
  TAnaF *F = FormYap();
  // The activation stays with the hotel program.
  F->OnActivate = nullptr;
  bool Onde = false;
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    Onde = Testing::WaitFor([W] { return W->isActiveWindow(); });
    Testing::SaveScreenshot(W->grab(), QStringLiteral("Tanitor_giris_onde.png"));
    dynamic_cast<TALK_PasswordF *>(W)->BtnVazgecClick();
    F->DkKPasswordAKBS->Close();
  });
  gIlkAktivasyon = true;
  F->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti(); }, 20000)) << Surucu.Yapilanlar.join(",").toStdString();
  EXPECT_TRUE(Onde);
  EXPECT_FALSE(gIlkAktivasyon);
}

// A connection that fails stops the login: a file the engine names as no database says
// so in Turkish with the engine's text below; any other failure shows the login's text.
TEST_F(AnaFormGirisTest, AConnectionFailureShowsItsCauseOrTheLoginsTextAndStopsTheLogin) {
  TAnaF *F = FormYap();
  struct TCase {
    const char *Ad;
    QByteArray Icerik; // what stands in the database's place; empty: no file at all
    const char *Baslangic;
  } Cases[] = {{"a file that is no database", QByteArray(4096, 'x'), "Dosya geçerli bir veritabanı değil.\r\n"},
               {"no file", QByteArray(), ""}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Ad);
    QFile::remove(Yol);
    if (!C.Icerik.isEmpty()) {
      QFile Bozuk(Yol);
      ASSERT_TRUE(Bozuk.open(QIODevice::WriteOnly));
      Bozuk.write(C.Icerik);
    }
    TKPasswordData D = F->DkKPasswordAKBS->VarsayilanAyarlar;
    D.KullaniciAdi = D.LoginKullaniciAdi = QStringLiteral("test");
    D.KullaniciSifresi = D.LoginKullaniciSifresi = QStringLiteral("pw");
    D.ServerCalisma = true;
    Mesaj.Mesajlar.clear();
    EXPECT_THROW(F->DkKPasswordAKBSOk(D), EAbort);
    ASSERT_EQ(Mesaj.Mesajlar.size(), 1);
    if (*C.Baslangic) {
      EXPECT_TRUE(Mesaj.Mesajlar[0].startsWith(QString::fromUtf8(C.Baslangic))) << Mesaj.Mesajlar[0].toStdString();
      EXPECT_TRUE(Mesaj.Mesajlar[0].contains(QStringLiteral("is not a valid database"))) << Mesaj.Mesajlar[0].toStdString();
    } else {
      // The message routine shows "^M" as a line break.
      EXPECT_EQ(Mesaj.Mesajlar[0].toStdString(),
                QString(CBaglantiHatasi).replace(QStringLiteral("^M"), QStringLiteral("\r\n")).toStdString());
    }
    EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
    EXPECT_EQ(Kullanici(), QStringLiteral("Kullanıcı :"));
  }
}

// A hotel database that a newer version of the hotel program updated is refused at the
// sign-in with the set-up's words, and nothing is written to it.
TEST_F(AnaFormGirisTest, AHotelDatabaseOfANewerProgramVersionIsRefusedAndLeftAsItIs) {
  EXPECT_EQ(Tanitor::OtelVeritabaniSurumu(), DatabaseSetup::HotelSchemaVersion());
  auto C = Testing::OpenConnection(Yol);
  C->ExecSQL(QStringLiteral("ALTER SEQUENCE VERSION_ID_GEN RESTART WITH 999"));
  C->Commit();
  C->Close();
  // Every row read once, so that the engine has collected the old versions of the rows
  // written here before the file is compared.
  C = Testing::OpenConnection(Yol);
  for (const QString &T : C->ExecSQLScalar(QStringLiteral("SELECT LIST(TRIM(RDB$RELATION_NAME), ',') FROM RDB$RELATIONS "
                                                          "WHERE RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0"))
                              .toString()
                              .split(QLatin1Char(',')))
    C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ") + T);
  C->Commit();
  C.reset();
  auto Dosyasi = [this] {
    QFile F(Yol);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return F.readAll();
  };
  const QByteArray Once = Dosyasi();
  TAnaF *F = FormYap();
  bool Kaldi = false;
  Surucu.Ekle("giris", GirisPenceresi, [&](QWidget *W) {
    GirisDene(W, QStringLiteral("test"), QStringLiteral("pw"), false);
    Kaldi = W->isVisible();
    F->DkKPasswordAKBS->Close();
  });
  Goster();
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti() && !F->DkKPasswordAKBS->K_Password(); }, 20000));
  EXPECT_TRUE(Kaldi);
  EXPECT_EQ(Mesaj.Mesajlar.join("|").toStdString(),
            DkDBUpdate::UnusableDatabaseText(
                QStringLiteral("Otel veritabanı"), D_Genel->Zenvara_DB->Params()->Values(QStringLiteral("Database")),
                QStringLiteral("Veritabanı sürümü 999; bu kurulumun sürümü %1. Veritabanını programın daha yeni bir "
                               "sürümü güncellemiş; bu sürümle kullanılamaz.")
                    .arg(DatabaseSetup::HotelSchemaVersion()))
                .toStdString());
  EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(Kullanici(), QStringLiteral("Kullanıcı :"));
  EXPECT_EQ(Bitis, 0);
  // Only what opening a database writes (its header and transaction pages) differs.
  EXPECT_EQ(Testing::ChangedDatabasePages(Once, Dosyasi()), QStringList());
}

TEST_F(AnaFormGirisTest, ClientUserCheckAnswersTheStaffKeyOnlyForTheExactUserAndPassword) {
  TAnaF *F = FormYap();
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                          "VALUES (?, ?, ?, ?, ?, 1)"),
           {42, QStringLiteral("şule"), TUtils::MD5(QStringLiteral("şifre")), QStringLiteral("Şule"),
            QStringLiteral("Kaya")});
  TKPasswordData D = F->DkKPasswordAKBS->VarsayilanAyarlar;
  D.ServerCalisma = true;
  QString Server, DataBase;
  F->DkKPasswordAKBS->DBYolAyariYap(D, Server, DataBase, Tanitor::MisafiraVeritabani,
                                    Testing::Home() + QStringLiteral("Database_FB/"));
  F->DkKPasswordAKBS->SetDBParameters(D_Genel->Zenvara_DB, D, Server, DataBase);
  D_Genel->Zenvara_DB->Open();
  const struct {
    const char *User, *Password, *Kod;
  } Cases[] = {{"test", "pw", "41"},
               {"test", "PW", "0"},
               {"test", "", "0"},
               // User names compare as the column's collation does: without regard to case.
               {"TEST", "pw", "41"},
               {"x' OR '1'='1", "pw", "0"},
               {"test", "x' OR '1'='1", "0"},
               {"şule", "şifre", "42"},
               {"şule", "sifre", "0"}};
  for (const auto &C : Cases)
    EXPECT_EQ(F->KullaniciKontrol(QString::fromUtf8(C.User), QString::fromUtf8(C.Password)),
              QString::fromLatin1(C.Kod))
        << C.User << "/" << C.Password;
  // The stored form is the digest of the single-byte text: "ş" is 0xFE.
  EXPECT_EQ(TUtils::MD5(QStringLiteral("ş")),
            QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xFE"), QCryptographicHash::Md5).toHex())
                .toUpper());
  // The login component's client check goes the same way, with empty rights.
  QString Kod = QStringLiteral("?"), Yetkiler = QStringLiteral("?");
  F->DkKPasswordAKBS->OnClientUserControlEvent(QStringLiteral("test"), QStringLiteral("pw"), Kod, Yetkiler);
  EXPECT_EQ(Kod, QStringLiteral("41"));
  EXPECT_EQ(Yetkiler, QString());
}

// The company login as a stand-in: it signs in at once and answers from its fields.
class TSirketGirisi : public TZenvaraSirketGenel {
public:
  void SetComponent(TDkGenelCmp *, const QString &AProgramKodu, const QString &AYetkiAdi_VT_Islem, bool,
                    TFileSearch *, const QString &, const QString &, const QString &AKPYetkiAdi,
                    const QString &AProgramAdi, bool ASubeSecimiYap, const QString &AExeDirName) override {
    Kurulum = QStringList{AProgramKodu, AYetkiAdi_VT_Islem, AKPYetkiAdi, AProgramAdi,
                          ASubeSecimiYap ? QStringLiteral("sube") : QString(), AExeDirName};
  }
  bool ExecutePasswordForm(int) override {
    ++Girisler;
    if (OnLoginComplete)
      OnLoginComplete();
    return true;
  }
  bool ExecuteSirketSecForm() override {
    ++Secimler;
    return true;
  }
  bool GetDatabaseAlias(const QString &AAliasPattern, const QString &AModule, QString &ADatabaseName) override {
    Istenen = AAliasPattern + QLatin1Char('|') + AModule;
    ADatabaseName = Veritabani;
    return true;
  }
  bool YetkiVar(const QString &AYetkiAdi) const override { return Yetkiler.contains(AYetkiAdi); }
  TDkAdConnection *Sirket_DB() const override { return Baglanti.get(); }
  QString SirketKisaAdi() const override { return QStringLiteral("OTEL"); }
  QString SirketKodu() const override { return QStringLiteral("S01"); }
  QString AktifSubeKodu() const override { return Sube; }
  void SetAktifSubeKodu(const QString &AValue) override { Sube = AValue; }
  QString AktifCalismaYili() const override { return QStringLiteral("2026"); }

  QStringList Kurulum, Yetkiler;
  QString Sube = QStringLiteral("eski"), Istenen, Veritabani;
  std::unique_ptr<TDkAdConnection> Baglanti;
  int Girisler = 0, Secimler = 0;
};

TEST_F(AnaFormGirisTest, CompanyRoadNeedsTheProgramRightAndOpensTheCompanysDatabase) {
  gMisafiraModu = false;
  gZenvaraSurumTipi = 1;
  TSirketGirisi Sirket;
  Sirket.Baglanti = std::make_unique<TDkAdConnection>();
  Sirket.Baglanti->SetDriverName(QStringLiteral("IB"));
  Sirket.Baglanti->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
  Sirket.Baglanti->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
  Sirket.Baglanti->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  Sirket.Veritabani = Yol;
  TAnaF *F = FormYap(&Sirket);
  Bitis = 0;
  EXPECT_EQ(Sirket.Kurulum.mid(1), QStringList({"ZE_GENEL_ADMIN", "OTELPROGRAM", "Tanitor Sistemi", "sube", "otel"}));
  EXPECT_EQ(Sirket.Sube, QString());
  // Without the program's right: the message, no connection, nothing starts.
  Sirket.Yetkiler = QStringList{QStringLiteral("ZE_GENEL_ADMIN")};
  EXPECT_FALSE(F->DBBaglantiIslemleri());
  EXPECT_EQ(Mesaj.Mesajlar, QStringList({"Otel programını kullanmak için yetkiniz yok."}));
  EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
  // With it: the company's database and the header.
  Sirket.Yetkiler = QStringList{QStringLiteral("OTELPROGRAM")};
  gDkZenvaraGenel->YetkiliDuzeyi = true;
  Sirket.Sube = QStringLiteral("01");
  ASSERT_TRUE(F->DBBaglantiIslemleri());
  EXPECT_TRUE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(Sirket.Istenen, gDkZenvaraGenel->AliasOM + QStringLiteral("|S"));
  EXPECT_FALSE(gDkZenvaraGenel->YetkiliDuzeyi);
  EXPECT_EQ(F->BtnSirket()->Text(), QStringLiteral("Şirket : 2026 - 01 - OTEL (S01)"));
  // Without a branch the header leaves it out.
  D_Genel->Zenvara_DB->Close();
  Sirket.Sube.clear();
  Sirket.Yetkiler << QStringLiteral("ZE_GENEL_ADMIN");
  ASSERT_TRUE(F->DBBaglantiIslemleri());
  EXPECT_TRUE(gDkZenvaraGenel->YetkiliDuzeyi);
  EXPECT_EQ(F->BtnSirket()->Text(), QStringLiteral("Şirket : 2026 - OTEL (S01)"));
  // Each connection posted the start-up work: the notice comes up once for each.
  AyarlarTamam(F);
  for (int I = 0; I < 4; ++I)
    Surucu.Ekle(QStringLiteral("uyari%1").arg(I), UyariPenceresi, [F](QWidget *) { Tikla(F->BtnOnayla); });
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Yapilanlar.size() == 2; }, 20000))
      << Surucu.Yapilanlar.join(",").toStdString() << " " << Mesaj.Mesajlar.join("|").toStdString();
  // The header: "Şirket :" chooses the company again and connects, "Kullanıcı :" signs
  // in again.
  F->HeaderControlMenuSectionClick(F->BtnSirket());
  EXPECT_EQ(Sirket.Secimler, 1);
  F->HeaderControlMenuSectionClick(F->BtnKullanici());
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti(); }, 20000));
  EXPECT_EQ(Bitis, 0);
  EXPECT_EQ(Tik, 4);
  EXPECT_EQ(Sirket.Girisler, 1);
}

// The company road on the test server: the form's own company login signs in at the
// control panel of the test; a company without the program's right keeps the login form
// open with the message, the chosen company's working-year database opens.
TEST_F(AnaFormGirisTest, TheCompanyRoadSignsInAtTheControlPanelAndOpensTheChosenCompanysDatabase) {
  const QString Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  const QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  const QString User = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
  const QString Password = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  if (Host.isEmpty() || Port.isEmpty() || Password.isEmpty())
    GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
  const QString Sunucu = Host + QLatin1Char('/') + Port;
  gMisafiraModu = false;
  gZenvaraSurumTipi = 2;
  // The register on the server; the hotel database as ABC's database of 2024.
  const QString Kayit = Testing::Home() + QStringLiteral("SIRKETLER.FDB");
  QFile::remove(Kayit);
  DbDriver::CreateFirebirdDatabase(Kayit, Sunucu, User, Password, 8192, QStringLiteral("UTF8"));
  {
    TDkAdConnection Db;
    Db.SetDriverName(QStringLiteral("IB"));
    Db.LoginPrompt = false;
    for (const QString &P : {QStringLiteral("Database=") + Kayit, QStringLiteral("Server=") + Sunucu,
                             QStringLiteral("User_Name=") + User, QStringLiteral("Password=") + Password,
                             QStringLiteral("CharacterSet=UTF8")})
      Db.Params()->Add(P);
    Db.Open();
    ZsgTest::SirketKaydiKur(&Db);
  }
  const QString Otel = Testing::Home() + QStringLiteral("ABC/2024/OTEL.FDB");
  QDir().mkpath(QFileInfo(Otel).absolutePath());
  QFile::remove(Otel);
  ASSERT_TRUE(QFile::copy(Yol, Otel));
  ZsgTest::TKontrolPaneli Panel;
  TAnaF *F = FormYap();
  auto *Z = dynamic_cast<TZenvaraSirketGenel *>(F->DkZSG);
  ASSERT_NE(Z, nullptr);
  EXPECT_EQ(Z->Name(), QStringLiteral("DkZSG"));
  EXPECT_EQ(Z->Owner(), F);
  Z->ProtokolAnahtari = ZsgTest::CAnahtar;
  QFile::remove(Z->IniFile->FileName());
  Z->IniFile = std::make_unique<TMemIniFile>(Z->IniFile->FileName(), TEncoding::UTF8);
  // The program's version is the server's (the road requires it).
  Panel.Cevap = ZsgTest::KayitCevabi(User, Password, Testing::Home()) + QStringLiteral("^MSERVER_SURUM=") +
                gDkZenvaraGenel->ProgramSurum.mid(1);
  bool Reddedildi = false;
  Testing::WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *L) {
    QTest::keyClicks(L->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClicks(L->EditPass, QStringLiteral("gizli1"));
    QTest::mouseClick(L->BtnSunucuAyarlari, Qt::LeftButton);
    QTest::keyClicks(L->EditHost->lineEdit(), Sunucu);
    L->EditPort->clear();
    QTest::keyClicks(L->EditPort, QString::number(Panel.Port()));
    QTest::mouseClick(L->BtnGeri, Qt::LeftButton);
    // XYZ: no right for the hotel program.
    Testing::WhenModal<TK_ZSGSirketSec9F>(
        [](TK_ZSGSirketSec9F *S) {
          QTest::keyClick(S->EditArama, Qt::Key_F5);
          QTest::keyClicks(S->EditArama, QStringLiteral("xyz"));
          QTest::mouseClick(S->BtnTamam, Qt::LeftButton);
        },
        20000);
    QTest::mouseClick(L->BtnGiris, Qt::LeftButton);
    Reddedildi = Mesaj.Mesajlar.contains(QStringLiteral("Otel programını kullanmak için yetkiniz yok."));
    EXPECT_TRUE(L->isVisible());
    EXPECT_FALSE(D_Genel->Zenvara_DB->Connected());
    // ABC.
    Testing::WhenModal<TK_ZSGSirketSec9F>([](TK_ZSGSirketSec9F *S) { QTest::mouseClick(S->BtnTamam, Qt::LeftButton); }, 20000);
    QTest::mouseClick(L->BtnGiris, Qt::LeftButton);
  });
  // After the sign-in the notice comes up (the start-up work of the program).
  AyarlarTamam(F);
  Surucu.Ekle("uyari", UyariPenceresi, [&](QWidget *) { Tikla(F->BtnOnayla); });
  // "Kullanıcı :" of the header signs in.
  F->HeaderControlMenuSectionClick(F->BtnKullanici());
  ASSERT_TRUE(Testing::WaitFor([&] { return Surucu.Bitti(); }, 20000)) << Mesaj.Mesajlar.join("|").toStdString();
  EXPECT_TRUE(Reddedildi) << Mesaj.Mesajlar.join(QStringLiteral(" | ")).toStdString();
  ASSERT_TRUE(D_Genel->Zenvara_DB->Connected());
  EXPECT_EQ(D_Genel->Zenvara_DB->Params()->Values(QStringLiteral("Database")), Otel);
  EXPECT_EQ(F->BtnSirket()->Text(), QStringLiteral("Şirket : 2024 - 01 - Abc Otel (ABC)"));
  EXPECT_EQ(F->BtnKullanici()->Text(), QStringLiteral("  Kullanıcı : Ahmet Yılmaz"));
  D_Genel->Zenvara_DB->Close();
}

} // namespace

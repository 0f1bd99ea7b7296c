// The login dialog driven as a user drives it: what it shows, its keys, the automatic
// sign-in, the host's refusal, a client workstation without a program server, cancel,
// and the whole road of a sign-in on the embedded hotel database.
#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/ZenvaraSirketGenel/tests/KPasswordTestUtil.h"

#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Shell.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/FreePort.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <openssl/evp.h>

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
#include "testing/HotelDatabase.h"
#endif

using namespace DkGenel;
using namespace KPasswordTestUtil;
using Testing::WhenModal;

namespace {

const QString CServerDegil =
    QStringLiteral("Server bilgisayarda Misafira Programı \"Server\" olarak çalışmıyor veya gerekli ayarları yapılmamış");

// Saves a picture of the dialog in the test's folder and beside the test program.
void Resim(QWidget *AForm, const QString &AName) {
  const QString Path = Testing::SaveScreenshot(AForm->grab(), AName);
  ASSERT_FALSE(Path.isEmpty());
  const QString Kopya = QCoreApplication::applicationDirPath() + QLatin1Char('/') + AName;
  QFile::remove(Kopya);
  QFile::copy(Path, Kopya);
}

class ALKPasswordTest : public TLoginFixture {
protected:
  void SetUp() override {
    TLoginFixture::SetUp();
    FTitle = Application->Title();
    Application->SetTitle(QStringLiteral("Misafira"));
    K->OnOk = [this](TKPasswordData &D) {
      ++OkSayisi;
      OkVerisi = D;
    };
  }
  void TearDown() override {
    Application->SetTitle(FTitle);
    TLoginFixture::TearDown();
  }
  // Runs the sign-in; AAct acts on the dialog once it is up.
  int Calistir(bool AIsLogout, std::function<void(TALK_PasswordF *)> AAct) {
    WhenModal<TALK_PasswordF>(std::move(AAct));
    return K->Execute(AIsLogout);
  }
  static void Tamam(TALK_PasswordF *F) { QTest::mouseClick(F->BtnTamam, Qt::LeftButton); }
  static void Vazgec(TALK_PasswordF *F) { QTest::mouseClick(F->BtnVazgec, Qt::LeftButton); }
  static bool Acik(TALK_PasswordF *F) { return F->isVisible() && F->ModalResult() == mrNone; }

  int OkSayisi = 0;
  TKPasswordData OkVerisi;

private:
  QString FTitle;
};

} // namespace

TEST_F(ALKPasswordTest, WithoutTheGeneralComponentNoDialogOpens) {
  K->SetDkGenel(nullptr);
  bool Oncesi = false;
  K->BeforeExecute = [&](TObject *) { Oncesi = true; };
  try {
    K->Execute(false);
    FAIL() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("DkGenel Library Not Found or Not Linked"));
  }
  EXPECT_FALSE(Oncesi);
  EXPECT_EQ(K->K_Password(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ALKPasswordTest, ANewWorkstationShowsTheHostsSettingsAndTheDefaultAccount) {
  struct TCase {
    TDatabaseType Type;
    const char *User, *HintUser, *HintPassword;
  };
  const TCase Cases[] = {{dbtFirebird, "SYSDBA", "Kullanıcı Adı : SYSDBA", "Parola : " MISAFIRA_DB_DEFAULT_PASSWORD},
                         {dbtSQLServer, "sa", "Kullanıcı Adı : sa", "Parola : "}};
  for (const TCase &C : Cases) {
    Genel->DatabaseType = C.Type;
    K->VarsayilanAyarlar.KullaniciAdi.clear();
    QStringList Olaylar;
    K->BeforeExecute = [&](TObject *) { Olaylar << QStringLiteral("before"); };
    K->OnShow = [&](TObject *S) { Olaylar << QStringLiteral("show:") + (S == K->K_Password() ? "dialog" : "?"); };
    K->OnClose = [&](TObject *S, TCloseAction &) { Olaylar << QStringLiteral("close:") + (S == K->K_Password() ? "dialog" : "?"); };
    K->AfterExecute = [&](TObject *S, int R) { Olaylar << QStringLiteral("after:%1:%2").arg(int(S == K.get())).arg(R); };
    QStringList Gorulen;
    const int R = Calistir(false, [&](TALK_PasswordF *F) {
      EXPECT_EQ(K->K_Password(), F);
      Gorulen << F->Caption() << F->LabelBaslik->Caption() << F->EditUser->Text() << F->EditPass->Text()
              << F->EditPort->Text() << F->EditGncPort->Text() << F->ComboHost->Text()
              << F->LabelVarsayilan->Caption() << F->LabelVarsayilanKullanici->Caption()
              << F->LabelVarsayilanSifre->Caption();
      EXPECT_TRUE(F->CheckBoxServer->Checked());
      EXPECT_FALSE(F->CheckBoxSHatirla->Checked());
      EXPECT_FALSE(F->CheckBoxOtoGizlen->isVisible());
      EXPECT_FALSE(F->ServerSayfasi());
      EXPECT_EQ(F->EditUser->MaxLength(), 16);
      EXPECT_EQ(F->EditPass->MaxLength(), 16);
      EXPECT_EQ(F->EditPass->echoMode(), QLineEdit::Password);
      // A fixed dialog: it cannot be resized.
      EXPECT_EQ(F->minimumSize(), F->maximumSize());
      if (C.Type == dbtFirebird) {
        Resim(F, QStringLiteral("alk_password_kullanici.png"));
        QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
        EXPECT_TRUE(F->ServerSayfasi());
        EXPECT_TRUE(F->ComboHost->isVisible());
        EXPECT_FALSE(F->EditUser->isVisible());
        Resim(F, QStringLiteral("alk_password_server.png"));
        QTest::mouseClick(F->BtnKullaniciAyarlari, Qt::LeftButton);
        EXPECT_FALSE(F->ServerSayfasi());
      }
      Vazgec(F);
    });
    EXPECT_EQ(R, 2);
    EXPECT_EQ(Gorulen, (QStringList{"Kullanıcı Girişi", "Misafira \nKullanıcı Girişi", QString::fromUtf8(C.User), "",
                                    "3060", "3061", "", "Varsayılan", QString::fromUtf8(C.HintUser),
                                    QString::fromUtf8(C.HintPassword)}));
    EXPECT_EQ(Olaylar, (QStringList{"before", "show:dialog", "close:dialog", "after:1:2"}));
    EXPECT_EQ(K->K_Password(), nullptr);
    // A cancelled dialog saves nothing.
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
    EXPECT_EQ(OkSayisi, 0);
  }
}

// The hint shows the installation's default password only while it may still hold: once
// the administrator has signed in on this workstation with another one (as after the
// password change the program asks for), the hint names the account alone.
TEST_F(ALKPasswordTest, TheHintShowsTheInstallationsDefaultPasswordOnlyWhileItMayHold) {
  QDir().mkpath(Testing::Home() + QStringLiteral("Settings"));
  WriteTextFile(Testing::Home() + QStringLiteral("Settings/Kurulum.ini"),
                QStringLiteral("[Kurulum]\r\nVarsayilanSifre=Otel2024\r\n"), TEncoding::UTF8);
  auto Ipucu = [&](const char *AResim = nullptr) {
    QString R;
    Calistir(true, [&](TALK_PasswordF *F) {
      Testing::Settle();
      R = F->LabelVarsayilanSifre->isVisible() ? F->LabelVarsayilanSifre->Caption() : QStringLiteral("(yok)");
      EXPECT_EQ(F->LabelVarsayilanKullanici->Caption(), QStringLiteral("Kullanıcı Adı : SYSDBA"));
      if (AResim)
        Resim(F, QString::fromLatin1(AResim));
      Vazgec(F);
    });
    return R;
  };
  // The administrator signs in through the dialog with the password he typed.
  auto YoneticiGirer = [&](const QString &ASifre) {
    Calistir(true, [&](TALK_PasswordF *F) {
      F->EditPass->clear();
      QTest::keyClicks(F->EditPass, ASifre);
      Tamam(F);
    });
  };
  EXPECT_EQ(Ipucu(), QStringLiteral("Parola : Otel2024"));
  YoneticiGirer(QStringLiteral("Otel2024"));
  EXPECT_EQ(Ipucu(), QStringLiteral("Parola : Otel2024"));
  YoneticiGirer(QStringLiteral("Yeni2025"));
  EXPECT_EQ(Ipucu("alk_password_sifre_degisince.png"), QStringLiteral("(yok)"));
  EXPECT_EQ(OkSayisi, 2);
}

TEST_F(ALKPasswordTest, BlanksNeverEnterAPasswordOrAPortAndEnterSignsIn) {
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    F->EditUser->clear();
    QTest::keyClicks(F->EditUser, QStringLiteral("AHMETAHMETAHMETAHMET"));
    EXPECT_EQ(F->EditUser->Text(), QStringLiteral("AHMETAHMETAHMETA"));
    F->EditUser->clear();
    QTest::keyClicks(F->EditUser, QStringLiteral("AHMET"));
    // Enter in the user box goes on to the password.
    QTest::keyClick(F->EditUser, Qt::Key_Return);
    EXPECT_EQ(F->focusWidget(), F->EditPass);
    EXPECT_EQ(OkSayisi, 0);
    QTest::keyClicks(F->EditPass, QStringLiteral(" ah met 1 "));
    EXPECT_EQ(F->EditPass->Text(), QStringLiteral("ahmet1"));
    EXPECT_EQ(F->EditPass->displayText(), QStringLiteral("******"));
    F->EditPort->clear();
    QTest::keyClicks(F->EditPort, QStringLiteral("40 00"));
    F->EditGncPort->clear();
    QTest::keyClicks(F->EditGncPort, QStringLiteral(" 4001"));
    EXPECT_EQ(F->EditPort->Text() + QLatin1Char('|') + F->EditGncPort->Text(), QStringLiteral("4000|4001"));
    QTest::keyClick(F->EditPass, Qt::Key_Enter);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(OkSayisi, 1);
  EXPECT_EQ(OkVerisi.KullaniciAdi, QStringLiteral("AHMET"));
  EXPECT_EQ(OkVerisi.KullaniciSifresi, QStringLiteral("ahmet1"));
  EXPECT_EQ(OkVerisi.LoginKullaniciSifresi, QStringLiteral("ahmet1"));
  EXPECT_EQ(OkVerisi.ServerPort, QStringLiteral("4000"));
  EXPECT_EQ(OkVerisi.GuncellemePortu, QStringLiteral("4001"));
  EXPECT_TRUE(OkVerisi.ServerCalisma);
  EXPECT_EQ(K->GelenAyarlarData.KullaniciAdi, QStringLiteral("AHMET"));
  // The accepted settings are saved; the password only as the user wished (not here).
  TKPasswordData B;
  K->IniYukle(B);
  EXPECT_EQ(B.KullaniciAdi, QStringLiteral("AHMET"));
  EXPECT_EQ(B.ServerPort, QStringLiteral("4000"));
  EXPECT_TRUE(B.KullaniciSifresi.isEmpty());
  // Enter in a port box signs in as well.
  EXPECT_EQ(Calistir(false, [&](TALK_PasswordF *F) { QTest::keyClick(F->EditGncPort, Qt::Key_Return); }), 1);
  EXPECT_EQ(OkSayisi, 2);
}

TEST_F(ALKPasswordTest, ARememberedPasswordSignsInByItselfExceptOnLogOff) {
  TKPasswordData D = Giris(QStringLiteral("AHMET"), QStringLiteral("ahmet1"));
  D.SifremiHatirla = true;
  D.ServerPort = QStringLiteral("3060");
  D.GuncellemePortu = QStringLiteral("3061");
  K->IniKaydet(D);
  struct TCase {
    bool IsLogout;
    bool IlkGiris;   // after Close from outside
    bool Remembered; // "Şifremi Hatırla" in the file
    bool Automatic;
  };
  const TCase Cases[] = {
      {false, false, true, true},
      {true, false, true, false},
      {false, true, true, false},
      {false, false, false, false},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.IsLogout << C.IlkGiris << C.Remembered);
    D.SifremiHatirla = C.Remembered;
    K->IniKaydet(D);
    K->IlkGiris = C.IlkGiris;
    OkSayisi = 0;
    bool Acildi = false, Kapandi = false;
    int Turlar = 0;
    // Watches the dialog: an automatic sign-in (its half-second timer) closes it; otherwise
    // it is still open once that timer has gone off or was never started, and is cancelled.
    Testing::TModalDriver Izle([&](QWidget *W) {
      auto *F = dynamic_cast<TALK_PasswordF *>(W);
      if (!F)
        return false;
      if (!Acildi) {
        Acildi = true;
        EXPECT_EQ(F->EditPass->Text(), C.Remembered ? QStringLiteral("ahmet1") : QString());
      }
      // A few turns more after the timer, for what it would have started.
      if (C.Automatic || F->Timer1->Active() || ++Turlar < 5)
        return false;
      Kapandi = true;
      Vazgec(F);
      return true;
    });
    const int R = K->Execute(C.IsLogout);
    EXPECT_FALSE(Izle.TimedOut);
    EXPECT_EQ(R, C.Automatic ? 1 : 2);
    EXPECT_EQ(OkSayisi, C.Automatic ? 1 : 0);
    EXPECT_EQ(Kapandi, !C.Automatic);
  }
}

TEST_F(ALKPasswordTest, TheHostsRefusalKeepsTheDialogOpenAndSavesNothing) {
  bool Reddet = true;
  K->OnOk = [&](TKPasswordData &D) {
    ++OkSayisi;
    if (Reddet) {
      Genel->MesajBilgi(QStringLiteral("Şifrenizi giriniz."), 1);
      Abort();
    }
    // The host may change the record (the remembered login of a server workstation).
    D.LoginKullaniciAdi = QStringLiteral("SYSDBA");
  };
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    F->EditUser->SetText(QStringLiteral("AHMET"));
    F->EditPass->SetText(QStringLiteral("yanlis"));
    F->CheckBoxSHatirla->SetChecked(true);
    Tamam(F);
    EXPECT_TRUE(Acik(F));
    EXPECT_EQ(F->EditUser->Text() + QLatin1Char('/') + F->EditPass->Text(), QStringLiteral("AHMET/yanlis"));
    EXPECT_TRUE(F->CheckBoxSHatirla->Checked());
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
    Reddet = false;
    Tamam(F);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(OkSayisi, 2);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Şifrenizi giriniz.")});
  TKPasswordData B;
  K->IniYukle(B);
  EXPECT_EQ(B.KullaniciSifresi, QStringLiteral("yanlis"));
  EXPECT_EQ(B.LoginKullaniciAdi, QStringLiteral("SYSDBA"));
  EXPECT_EQ(K->GelenAyarlarData.LoginKullaniciAdi, QStringLiteral("SYSDBA"));
}

TEST_F(ALKPasswordTest, AClientWithoutAProgramServerIsTold) {
  const QString Port = QString::number(Testing::FreeTcpPort());
  struct TCase {
    const char *Host;
    const char *Shown; // the host box afterwards
  };
  const TCase Cases[] = {{"127.0.0.1", "127.0.0.1"}, {"", "127.0.0.1"}, {"localhost", "localhost"},
                         {"127.0.0.1/3050", "127.0.0.1/3050"}};
  QStringList Listeler;
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    F->CheckBoxServer->SetChecked(false);
    F->EditPort->SetText(Port);
    F->EditPass->SetText(QStringLiteral("ahmet1"));
    for (const TCase &C : Cases) {
      Messages.clear();
      F->ComboHost->SetText(QString::fromUtf8(C.Host));
      Tamam(F);
      EXPECT_EQ(Messages, QStringList{CServerDegil}) << C.Host;
      EXPECT_TRUE(K->DataOK) << C.Host;
      EXPECT_TRUE(Acik(F)) << C.Host;
      EXPECT_TRUE(F->isEnabled()) << C.Host;
      EXPECT_EQ(F->FindComponent(QStringLiteral("PanelFILTRE")), nullptr);
      EXPECT_EQ(F->ComboHost->Text(), QString::fromUtf8(C.Shown)) << C.Host;
    }
    Listeler = F->KPasswordData.ServerIpList;
    Vazgec(F);
  });
  EXPECT_EQ(R, 2);
  EXPECT_EQ(OkSayisi, 0);
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  // Each host once, the empty one too.
  EXPECT_EQ(Listeler, (QStringList{"127.0.0.1", "", "localhost", "127.0.0.1/3050"}));
  EXPECT_FALSE(K->GelenAyarlarData.ServerCalisma);
}

TEST_F(ALKPasswordTest, AClientStartsItsOwnProgramServerFirst) {
  const QString Program = Testing::Home() + QStringLiteral("Sunucu/MisafiraServer");
  QDir().mkpath(QFileInfo(Program).absolutePath());
  WriteFileBytes(Program, "#!/bin/sh\n");
  QFile::setPermissions(Program, QFile::permissions(Program) | QFileDevice::ExeOwner);
  const QString Isaret = Testing::Home() + QStringLiteral("Sunucu/startup.txt");
  WriteFileBytes(Isaret, "eski");
  K->StartServerFileName = Program;
  QStringList Baslayanlar;
  bool IsaretSilinmisti = false;
  SetShellLauncher([&](const TShellStart &S) {
    Baslayanlar << S.Program;
    IsaretSilinmisti = !QFileInfo::exists(Isaret);
    WriteFileBytes(Isaret, "hazir"); // the server is up
    return 0;
  });
  const QString Port = QString::number(Testing::FreeTcpPort());
  Calistir(false, [&](TALK_PasswordF *F) {
    F->CheckBoxServer->SetChecked(false);
    F->EditPort->SetText(Port);
    for (const char *Host : {"", "127.0.0.2"}) {
      Messages.clear();
      F->ComboHost->SetText(QString::fromLatin1(Host));
      Tamam(F);
      // The box keeps an empty host when a program server is started here.
      EXPECT_EQ(F->ComboHost->Text(), QString::fromLatin1(Host));
      EXPECT_EQ(Messages, QStringList{CServerDegil}) << Host;
    }
    Vazgec(F);
  });
  SetShellLauncher(nullptr);
  // Only for this machine; the mark is gone before and after the start.
  EXPECT_EQ(Baslayanlar, QStringList{QFileInfo(Program).absoluteFilePath()});
  EXPECT_TRUE(IsaretSilinmisti);
  EXPECT_FALSE(QFileInfo::exists(Isaret));
}

TEST_F(ALKPasswordTest, CancelIsTheHostsWhileItListensAndCloseFromOutsideEndsTheDialog) {
  K->SaveDBAdminPasswordToIni(QStringLiteral("dogru"));
  QObject *Gonderen = nullptr;
  int Iptal = 0;
  K->OnCancel = [&](TObject *S) {
    ++Iptal;
    Gonderen = dynamic_cast<QObject *>(S);
  };
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    F->EditUser->SetText(QStringLiteral("SYSDBA"));
    F->EditPass->SetText(QStringLiteral("yanlis"));
    Vazgec(F);
    EXPECT_EQ(Iptal, 1);
    EXPECT_EQ(Gonderen, F);
    EXPECT_TRUE(Acik(F));
    K->Close();
  });
  EXPECT_EQ(R, 2);
  EXPECT_TRUE(K->IlkGiris);
  EXPECT_TRUE(K->K_PasswordClose);
  // A password that never signed in does not replace the administrator's.
  EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), QStringLiteral("dogru"));
  // After Close, cancel closes the dialog itself; the next Execute listens again.
  EXPECT_EQ(Calistir(false, [&](TALK_PasswordF *F) {
              EXPECT_FALSE(K->K_PasswordClose);
              K->K_PasswordClose = true;
              Vazgec(F);
            }),
            2);
  EXPECT_EQ(Iptal, 1);
}

#ifdef MISAFIRA_HOTEL_DB_FIXTURE
TEST_F(ALKPasswordTest, TheWholeSignInOnTheEmbeddedHotelDatabase) {
  const QString Path = Testing::HotelDatabase(Testing::THotelDbLevel::Current);
  Testing::OpenConnection(Path)->ExecSQL(
      QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) VALUES "
                     "(1, 'AHMET', ?, 'Ahmet', 'Yılmaz', 1)"),
      {TUtils::MD5(QStringLiteral("ahmet1"))});
  // The host's OK: connect, hand over the login, check the user.
  K->OnOk = [&](TKPasswordData &D) {
    ++OkSayisi;
    Connections.clear();
    TADConnection *C = HostBaglan(D);
    K->SetDkGenelSkt(C, D, QStringLiteral("0"));
    if (!K->SetKullaniciBilgileri(C, D, PersonelTablosu()))
      Abort();
  };
  auto Dene = [](TALK_PasswordF *F, const char *AUser, const QString &APassword) {
    F->EditUser->SetText(QString::fromLatin1(AUser));
    F->EditPass->SetText(APassword);
    Tamam(F);
  };
  // The administrator: the engine opens the database with any password, the login does not.
  int R = Calistir(false, [&](TALK_PasswordF *F) {
    Dene(F, "SYSDBA", QStringLiteral("masterkey"));
    EXPECT_TRUE(Acik(F));
    EXPECT_EQ(Messages, QStringList{CKontrolEdin});
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
    Dene(F, "SYSDBA", CVarsayilanSifre);
  });
  EXPECT_EQ(R, 1);
  EXPECT_TRUE(Genel->Yetkili);
  EXPECT_EQ(Genel->PersonelAdi, QStringLiteral("Yetkili"));
  // The administrator's password is kept for the staff logins, never readable.
  EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), CVarsayilanSifre);
  EXPECT_FALSE(DosyaMetni(IniPath()).contains(CVarsayilanSifre));

  // Log-off and a staff member.
  Messages.clear();
  R = Calistir(true, [&](TALK_PasswordF *F) {
    Dene(F, "AHMET", QStringLiteral("ahmet2"));
    EXPECT_TRUE(Acik(F));
    Dene(F, "AHMET", QStringLiteral("ahmet1"));
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Messages, QStringList{CKontrolEdin});
  EXPECT_FALSE(Genel->Yetkili);
  EXPECT_EQ(Genel->PersonelAdi + QLatin1Char(' ') + Genel->PersonelSoyadi, QStringLiteral("Ahmet Yılmaz"));
  EXPECT_EQ(Connections.front()->Params()->Values(QStringLiteral("Password")), CVarsayilanSifre);
  // A staff login leaves the administrator's password as it was.
  EXPECT_EQ(K->ReadDBAdminPasswordFromIni(), CVarsayilanSifre);
}
#endif

// ---------------------------------------------------------------------------------------
// A client workstation's dialog against a program server of this process.

namespace ALKSunucu {

// An Ed25519 key pair of the test: the public half as the publisher key, the private half
// signs.
struct TImzaci {
  TImzaci() {
    Anahtar = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    unsigned char Acik[32];
    size_t N = sizeof Acik;
    EVP_PKEY_get_raw_public_key(Anahtar, Acik, &N);
    AcikAnahtar = QByteArray(reinterpret_cast<const char *>(Acik), int(N));
  }
  ~TImzaci() { EVP_PKEY_free(Anahtar); }
  QByteArray Imzala(const QByteArray &AData) const {
    EVP_MD_CTX *C = EVP_MD_CTX_new();
    unsigned char Imza[64];
    size_t N = sizeof Imza;
    EVP_DigestSignInit(C, nullptr, nullptr, nullptr, Anahtar);
    EVP_DigestSign(C, Imza, &N, reinterpret_cast<const unsigned char *>(AData.constData()), size_t(AData.size()));
    EVP_MD_CTX_free(C);
    return QByteArray(reinterpret_cast<const char *>(Imza), int(N));
  }
  EVP_PKEY *Anahtar = nullptr;
  QByteArray AcikAnahtar;
};

void DosyaYaz(const QString &AFile, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(AFile).absolutePath());
  QFile F(AFile);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(AData);
}

class ALKSunucuTest : public ALKPasswordTest {
protected:
  void SetUp() override {
    ALKPasswordTest::SetUp();
    FSurum = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0"));
    // The program server: signed in as the administrator on a database server.
    SG = std::make_unique<TDkGenelCmp>();
    SG->DBUserName = QStringLiteral("SYSDBA");
    SG->DBPassword = QStringLiteral("yonetici1");
    SG->DBPath = QStringLiteral("/srv/Database_FB/");
    SK = std::make_unique<TDkKPassword>();
    SK->SetName(QStringLiteral("DkKPassword1"));
    SK->SetDkGenel(SG.get());
    SK->IniFilePath = Testing::Home() + QStringLiteral("Sunucu/");
    SK->ProgramSurumu = QStringLiteral("4.0");
    SK->ProgramAyarlari.SetupName = QStringLiteral("MisafiraSetup");
    SK->OnTCPMessage = [this](const QString &M) { SunucuGelen << M; };
    SK->GelenAyarlarData.ServerCalisma = true;
    SK->GelenAyarlarData.DBServer = QStringLiteral("127.0.0.1/3050");
    SK->GelenAyarlarData.ServerPort = QString::number(Testing::FreeTcpPort());
    SK->GelenAyarlarData.GuncellemePortu = QString::number(Testing::FreeTcpPort());
    SK->ServerPasCloseKontrol();
    ASSERT_TRUE(SK->ServerDinliyor());
    K->ProgramSurumu = QStringLiteral("4.0");
    K->ProgramAyarlari.SetupName = QStringLiteral("MisafiraSetup");
    // The questions are answered as the test says; every message is kept.
    Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType ATur, const QString &AText, int &AResult) {
      Messages << AText;
      AAccept = true;
      if (ATur == mhtMesajYesNo)
        AResult = Cevaplar.isEmpty() ? mrNo : Cevaplar.takeFirst();
    };
    SetShellLauncher([this](const TShellStart &S) {
      Baslatilan << S;
      return 0;
    });
  }
  void TearDown() override {
    SetShellLauncher({});
    DkSunucuKimligi::SetYayinciAnahtari(QByteArray());
    SK.reset();
    SG.reset();
    QCoreApplication::setApplicationVersion(FSurum);
    ALKPasswordTest::TearDown();
  }
  // The dialog as a client of the program server.
  void IstemciAyarla(TALK_PasswordF *F, const char *AUser, const char *APassword) {
    F->CheckBoxServer->SetChecked(false);
    F->ComboHost->SetText(QStringLiteral("127.0.0.1"));
    F->EditPort->SetText(SK->GelenAyarlarData.ServerPort);
    F->EditGncPort->SetText(SK->GelenAyarlarData.GuncellemePortu);
    F->EditUser->SetText(QString::fromUtf8(AUser));
    F->EditPass->SetText(QString::fromUtf8(APassword));
  }
  QString Soru() const {
    return QStringLiteral("Program sunucusunun parmak izi:\r\n") + SK->SunucuParmakIzi() +
           QStringLiteral("\r\nBu sunucuya güveniyor musunuz?");
  }
  std::unique_ptr<TDkGenelCmp> SG;
  std::unique_ptr<TDkKPassword> SK;
  QStringList SunucuGelen;
  QList<int> Cevaplar;
  QList<TShellStart> Baslatilan;

private:
  QString FSurum;
};

// The update question with the version it installs (over the client's 4.0).
QString GuncellemeSorusu(const char *ASurum) {
  return QStringLiteral("Kullandığınız programın, server bilgisayarda \r\ndaha yeni bir sürümü tespit edildi.\r\nŞimdi "
                        "güncelleme yapılsın mı?\r\n\r\nYüklenecek sürüm : %1\r\nKullandığınız sürüm : 4.0")
      .arg(QLatin1String(ASurum));
}
// The desk answers the questions that come as boxes (the hook lets them through): the
// buttons named in ABasilacak are pressed in turn; each box's text and default button are
// kept, and the first one is photographed.
class TKutuCevaplayici {
public:
  // AOnce runs with each box before its button is pressed.
  explicit TKutuCevaplayici(QStringList ABasilacak, std::function<void(TForm *)> AOnce = {})
      : FBasilacak(std::move(ABasilacak)), FOnce(std::move(AOnce)) {
    QObject::connect(&FSaat, &QTimer::timeout, [this] { Bak(); });
    FSaat.start(5);
  }
  QStringList Metinler, Varsayilanlar;

private:
  void Bak() {
    auto *Kutu = dynamic_cast<TForm *>(QApplication::activeModalWidget());
    if (!Kutu || Kutu == FSon || dynamic_cast<TALK_PasswordF *>(Kutu) || !Kutu->isVisible() || FBasilacak.isEmpty())
      return;
    FSon = Kutu;
    auto *Etiket = dynamic_cast<TLabel *>(Kutu->FindComponent(QStringLiteral("Message")));
    Metinler << (Etiket ? Etiket->Caption() : QString());
    TButton *Bas = nullptr;
    for (TButton *B : Kutu->findChildren<TButton *>()) {
      if (B->Default())
        Varsayilanlar << B->Name();
      if (B->Name() == FBasilacak.first())
        Bas = B;
    }
    FBasilacak.removeFirst();
    if (FOnce)
      FOnce(Kutu);
    else if (Metinler.size() == 1)
      Resim(Kutu, QStringLiteral("EskiSurumSorusu.png"));
    if (Bas)
      Bas->click();
    else
      Kutu->SetModalResult(mrCancel);
  }
  QStringList FBasilacak;
  std::function<void(TForm *)> FOnce;
  QTimer FSaat;
  QPointer<QWidget> FSon;
};

const QString CGuncellemeHatasi = QStringLiteral("Güncelleme sırasında bazı hatalar oluştu.\r\nLütfen tekrar deneyiniz.");

} // namespace ALKSunucu

using namespace ALKSunucu;

// The first connection asks about the server's fingerprint: No sends nothing and keeps the
// dialog; Yes signs in. After the server made a new certificate the client refuses it.
TEST_F(ALKSunucuTest, TheClientAsksAboutANewServerAndRefusesAChangedOne) {
  int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Cevaplar = {mrNo};
    Tamam(F);
    EXPECT_EQ(Messages, QStringList{Soru()});
    EXPECT_TRUE(Acik(F));
    EXPECT_EQ(SK->GelenMesajStr.Count(), 0);
    EXPECT_EQ(OkSayisi, 0);
    Messages.clear();
    Cevaplar = {mrYes};
    Tamam(F);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Messages, QStringList{Soru()});
  EXPECT_EQ(OkSayisi, 1);
  EXPECT_EQ(OkVerisi.DBPath, QStringLiteral("/srv/Database_FB/"));
  EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SERVER_USERNAME")), QStringLiteral("SYSDBA"));
  EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SERVER_PASSWORD")), QString());
  // The login is announced without the account.
  ASSERT_TRUE(Testing::WaitFor([&] { return !SunucuGelen.isEmpty(); }, 5000));
  EXPECT_TRUE(SunucuGelen.last().startsWith(QStringLiteral("ID=LOGIN\r\nUSERNAME=SYSDBA")));
  EXPECT_FALSE(SunucuGelen.last().contains(QStringLiteral("SERVER_USERNAME")));
  // A new certificate on the server.
  SK->GelenAyarlarData.ServerCalisma = false;
  SK->ServerPasCloseKontrol();
  ASSERT_TRUE(QDir(SK->SunucuDizini()).removeRecursively());
  SK->GelenAyarlarData.ServerCalisma = true;
  SK->ServerPasCloseKontrol();
  SK->GelenMesajStr.Clear();
  Messages.clear();
  R = Calistir(true, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Tamam(F);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Program sunucusunun kimliği değişmiş. Bağlantı kurulmadı.")});
    EXPECT_TRUE(Acik(F));
    Vazgec(F);
  });
  EXPECT_EQ(R, 2);
  EXPECT_EQ(SK->GelenMesajStr.Count(), 0);
}

// A desk's first sign-in: the user reads the fingerprint longer than the program server
// waits for a login on the connection (it has closed it meanwhile); "Evet" signs in on the
// same "Tamam", over a new connection to the server just trusted.
TEST_F(ALKSunucuTest, TheFirstSignInGoesOnOnceTheServerIsTrustedHoweverLongTheUserRead) {
  qint64 Zaman = 0;
  SK->SunucuSaati = [&] { return Zaman; };
  Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType ATur, const QString &AText, int &) {
    AAccept = !(ATur == mhtMesajYesNo && AText.contains(QStringLiteral("parmak izi")));
    if (AAccept)
      Messages << AText;
  };
  bool Kapandi = false;
  TKutuCevaplayici Masa({QStringLiteral("Yes")}, [&](TForm *Kutu) {
    Resim(Kutu, QStringLiteral("ParmakIziSorusu.png"));
    // The server's wait for the login runs out while the box is open.
    Zaman += 11000;
    Kapandi = Testing::WaitFor([&] { return K->ClientSocket()->state() == QAbstractSocket::UnconnectedState; }, 5000);
  });
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Tamam(F);
  });
  SK->SunucuSaati = nullptr;
  EXPECT_TRUE(Kapandi);
  EXPECT_EQ(R, 1);
  ASSERT_EQ(Masa.Metinler.size(), 1);
  EXPECT_TRUE(Masa.Metinler[0].contains(SK->SunucuParmakIzi())) << Masa.Metinler[0].toStdString();
  EXPECT_EQ(Messages, QStringList());
  EXPECT_EQ(OkSayisi, 1);
  EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SERVER_USERNAME")), QStringLiteral("SYSDBA"));
  EXPECT_EQ(K->KayitliParmakIzi(), SK->SunucuParmakIzi());
}

// A desk of an address whose logins the server refused a moment ago: the clerk reads that
// the server is busy refusing logins from this address, and signs in once the delay is over.
TEST_F(ALKSunucuTest, TheClerkReadsThatTheServerIsBusyWithTheAddressAndThenSignsIn) {
  qint64 Zaman = 0;
  SK->SunucuSaati = [&] { return Zaman; };
  // The fingerprint is trusted through the hook; the busy message comes as its box.
  Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType ATur, const QString &AText, int &AResult) {
    AAccept = !AText.contains(QStringLiteral("meşgul"));
    if (!AAccept)
      return;
    Messages << AText;
    if (ATur == mhtMesajYesNo)
      AResult = mrYes;
  };
  TKutuCevaplayici Masa({QStringLiteral("OK")},
                        [](TForm *Kutu) { Resim(Kutu, QStringLiteral("alk_password_sunucu_mesgul.png")); });
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yanlis");
    Tamam(F);
    EXPECT_EQ(Messages.last(), QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
    F->EditPass->clear();
    QTest::keyClicks(F->EditPass, QStringLiteral("yonetici1"));
    Tamam(F);
    EXPECT_EQ(Masa.Metinler, QStringList{QStringLiteral("Program sunucusu bu adresten gelen hatalı girişleri geri "
                                                        "çevirmekle meşgul. Lütfen 1 saniye sonra tekrar deneyiniz.")});
    EXPECT_TRUE(Acik(F));
    Messages.clear();
    Zaman += 1000;
    Tamam(F);
  });
  SK->SunucuSaati = nullptr;
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Messages, QStringList());
  EXPECT_EQ(Masa.Metinler.size(), 1);
  EXPECT_EQ(OkSayisi, 1);
}

// A setup of the running server program's version is offered with size 0: Yes downloads
// nothing and the version mismatch follows. A setup of the server's version text is
// downloaded, its size and signature checked, announced, and started as the program ends.
TEST_F(ALKSunucuTest, TheClientUpdatesItselfWithASignedSetup) {
  TImzaci Imzaci;
  DkSunucuKimligi::SetYayinciAnahtari(Imzaci.AcikAnahtar);
  const QByteArray Setup = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(300000, 'x');
  DosyaYaz(SK->SetupDosyasi(), Setup);
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".sig"), Imzaci.Imzala(Setup));
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".version"), "ProductVersion=4.0\n");
  SK->ProgramSurumu = QStringLiteral("5.0");
  K->IniFilePath = Testing::Home() + QStringLiteral("Istemci/");
  int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Cevaplar = {mrYes, mrYes};
    Tamam(F);
    EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("ISSETUPEXISTS")), QStringLiteral("1"));
    EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SETUPSIZE")), QStringLiteral("0"));
    ASSERT_EQ(Messages.size(), 3);
    EXPECT_EQ(Messages[1], GuncellemeSorusu("5.0"));
    EXPECT_TRUE(Messages[2].startsWith(QStringLiteral("Problem : \r\nServer-Client sürüm uyuşmazlığı\r\n    Server "
                                                      "Bilgisayarda kullanılan sürüm : 5.0\r\n")));
    EXPECT_TRUE(Acik(F));
    EXPECT_EQ(OkSayisi, 0);
    // The setup of the server's version.
    DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".version"), "ProductVersion=5.0\n");
    Messages.clear();
    Cevaplar = {mrYes};
    Tamam(F);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Messages, QStringList{GuncellemeSorusu("5.0")});
  EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SETUPSIZE")), QString::number(Setup.size()));
  EXPECT_EQ(OkSayisi, 0);
  EXPECT_TRUE(Genel->ProgramiKapat);
  const QString Yerel = Genel->TempDizini() + QStringLiteral("MisafiraSetup");
  ASSERT_EQ(Baslatilan.size(), 1);
  EXPECT_EQ(QFileInfo(Baslatilan[0].Program).canonicalFilePath(), QFileInfo(Yerel).canonicalFilePath());
  EXPECT_EQ(Baslatilan[0].Arguments, (QStringList{QStringLiteral("--silent"), QStringLiteral("--tasks=!fbserver"),
                                                  QStringLiteral("--dir=") + ProgramFolder()}));
  QFile F(Yerel);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), Setup);
  ASSERT_TRUE(Testing::WaitFor([&] { return SunucuGelen.size() == 1; }, 5000));
  EXPECT_TRUE(SunucuGelen[0].startsWith(QStringLiteral("ID=DOWNLOAD\r\n")));
}

// The program server offers an older version than the desk's: the box names it and asks,
// No by default. No fetches nothing and the version mismatch follows; Yes installs it.
TEST_F(ALKSunucuTest, AnOlderSetupIsInstalledOnlyWhenTheDeskSaysYes) {
  TImzaci Imzaci;
  DkSunucuKimligi::SetYayinciAnahtari(Imzaci.AcikAnahtar);
  const QByteArray Setup = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(20000, 'e');
  DosyaYaz(SK->SetupDosyasi(), Setup);
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".sig"), Imzaci.Imzala(Setup));
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".version"), "ProductVersion=3.0\n");
  SK->ProgramSurumu = QStringLiteral("3.0");
  K->IniFilePath = Testing::Home() + QStringLiteral("Istemci/");
  // The fingerprint is trusted through the hook; the version question comes as its box.
  Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType ATur, const QString &AText, int &AResult) {
    AAccept = !(ATur == mhtMesajYesNo && AText.contains(QStringLiteral("sürüm")));
    if (!AAccept)
      return;
    Messages << AText;
    if (ATur == mhtMesajYesNo)
      AResult = mrYes;
  };
  const QString Yerel = Genel->TempDizini() + QStringLiteral("MisafiraSetup");
  const QString Soru = QStringLiteral("Server bilgisayardaki program sürümü, kullandığınız sürümden daha eski.\nEski "
                                      "sürüm yüklensin mi?\n\nYüklenecek sürüm : 3.0\nKullandığınız sürüm : 4.0");
  TKutuCevaplayici Masa({QStringLiteral("No"), QStringLiteral("Yes")});
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Tamam(F);
    ASSERT_EQ(Masa.Metinler, QStringList{Soru});
    EXPECT_EQ(Masa.Varsayilanlar, QStringList{QStringLiteral("No")});
    EXPECT_FALSE(QFileInfo::exists(Yerel));
    EXPECT_TRUE(Baslatilan.isEmpty());
    EXPECT_FALSE(Genel->ProgramiKapat);
    EXPECT_TRUE(Messages.last().startsWith(QStringLiteral("Problem : \r\nServer-Client sürüm uyuşmazlığı")));
    EXPECT_TRUE(Acik(F));
    EXPECT_EQ(OkSayisi, 0);
    Tamam(F);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Masa.Metinler, (QStringList{Soru, Soru}));
  EXPECT_TRUE(Genel->ProgramiKapat);
  EXPECT_EQ(OkSayisi, 0);
  ASSERT_EQ(Baslatilan.size(), 1);
  EXPECT_EQ(QFileInfo(Baslatilan[0].Program).canonicalFilePath(), QFileInfo(Yerel).canonicalFilePath());
  QFile F(Yerel);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), Setup);
}

// A wrong size or a bad signature: the message, the file deleted, nothing started.
TEST_F(ALKSunucuTest, ASetupThatDoesNotVerifyIsDeletedAndNotStarted) {
  TImzaci Imzaci, Baskasi;
  const QByteArray Setup = QByteArray(5000, 's');
  DosyaYaz(SK->SetupDosyasi(), Setup);
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".version"), "ProductVersion=5.0\n");
  SK->ProgramSurumu = QStringLiteral("5.0");
  const QString Yerel = Genel->TempDizini() + QStringLiteral("MisafiraSetup");
  const QString Host = QStringLiteral("127.0.0.1"), Port = SK->GelenAyarlarData.GuncellemePortu;
  // The component's check: size, signature, key.
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".sig"), Imzaci.Imzala(Setup));
  EXPECT_FALSE(K->SetupIndir(Host, Port, Yerel, Setup.size())) << "no publisher key: no update";
  DkSunucuKimligi::SetYayinciAnahtari(Imzaci.AcikAnahtar);
  EXPECT_TRUE(K->SetupIndir(Host, Port, Yerel, Setup.size()));
  EXPECT_FALSE(K->SetupIndir(Host, Port, Yerel, Setup.size() + 1));
  EXPECT_FALSE(QFileInfo::exists(Yerel));
  EXPECT_FALSE(K->SetupIndir(Host, Port, Yerel, Setup.size() - 1));
  // The dialog with a signature of another key.
  DosyaYaz(SK->SetupDosyasi() + QStringLiteral(".sig"), Baskasi.Imzala(Setup));
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    IstemciAyarla(F, "SYSDBA", "yonetici1");
    Cevaplar = {mrYes, mrYes};
    Tamam(F);
    EXPECT_EQ(Messages.size(), 3);
    EXPECT_EQ(Messages.value(2), CGuncellemeHatasi);
    EXPECT_TRUE(Acik(F));
    EXPECT_TRUE(F->BtnTamam->isVisible());
    Vazgec(F);
  });
  EXPECT_EQ(R, 2);
  EXPECT_FALSE(QFileInfo::exists(Yerel));
  EXPECT_FALSE(Genel->ProgramiKapat);
  EXPECT_TRUE(Baslatilan.isEmpty());
}

// The server page shows the fingerprint of this workstation's program server, which its
// clients are asked to trust.
TEST_F(ALKSunucuTest, TheServerPageShowsTheFingerprint) {
  K->IniFilePath = SK->IniFilePath;
  const QString Izi = SK->SunucuParmakIzi();
  ASSERT_EQ(Izi.size(), 95);
  const int R = Calistir(true, [&](TALK_PasswordF *F) {
    QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
    EXPECT_TRUE(F->ServerSayfasi());
    EXPECT_TRUE(F->LabelParmakIzi->isVisible());
    EXPECT_TRUE(F->LabelParmakIzi->Caption().startsWith(QStringLiteral("Parmak izi:\n")));
    EXPECT_EQ(F->LabelParmakIzi->Caption().mid(12).replace(QLatin1Char('\n'), QLatin1Char(':')), Izi);
    // In the small fixed font, whole on the page.
    EXPECT_EQ(F->LabelParmakIzi->font().pixelSize(), 9);
    EXPECT_TRUE(QFontInfo(F->LabelParmakIzi->font()).fixedPitch());
    EXPECT_TRUE(F->PanelServer->rect().contains(F->LabelParmakIzi->geometry()));
    Resim(F, QStringLiteral("SunucuAyarlari.png"));
    Vazgec(F);
  });
  EXPECT_EQ(R, 2);
}

// The client's sign-in by keyboard: the server page's fields typed, back to the user page,
// user, Enter, password, Enter: the fingerprint question, then signed in.
TEST_F(ALKSunucuTest, AClientSignsInByKeyboard) {
  Cevaplar = {mrYes};
  const int R = Calistir(false, [&](TALK_PasswordF *F) {
    QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
    ASSERT_TRUE(F->ServerSayfasi());
    F->ComboHost->setFocus();
    QTest::keyClicks(F->ComboHost, QStringLiteral("127.0.0.1"));
    F->EditPort->clear();
    QTest::keyClicks(F->EditPort, SK->GelenAyarlarData.ServerPort);
    QTest::keyClick(F->CheckBoxServer, Qt::Key_Space);
    EXPECT_FALSE(F->CheckBoxServer->Checked());
    QTest::mouseClick(F->BtnKullaniciAyarlari, Qt::LeftButton);
    F->EditUser->clear();
    F->EditPass->clear();
    QTest::keyClicks(F->EditUser, QStringLiteral("SYSDBA"));
    QTest::keyClick(F->EditUser, Qt::Key_Return);
    EXPECT_EQ(F->focusWidget(), F->EditPass);
    QTest::keyClicks(F->EditPass, QStringLiteral("yonetici 1"));
    QTest::keyClick(F->EditPass, Qt::Key_Return);
  });
  EXPECT_EQ(R, 1);
  EXPECT_EQ(Messages, QStringList{Soru()});
  EXPECT_EQ(OkSayisi, 1);
  EXPECT_EQ(OkVerisi.KullaniciSifresi, QStringLiteral("yonetici1"));
  EXPECT_EQ(K->ServerGelenMesaj.Values(QStringLiteral("SERVER_USERNAME")), QStringLiteral("SYSDBA"));
  EXPECT_EQ(K->KayitliParmakIzi(), SK->SunucuParmakIzi());
}

// The signed-in user's own password change ("Şifre Değiştirme") and the program hidden to
// the tray and brought back behind the password prompt, on a program folder with its
// databases, walked as the user does: the menu, the boxes typed into, the buttons clicked.
#include "misafira/shell/tests/AnaFormFixture.h"
#include "misafira/shell/tests/GirisMetinleri.h"

#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "misafira/database/DatabaseSetup.h"
#include "misafira/shell/K_MiniLoginU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_SifreDegU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QDir>
#include <functional>
#include <memory>
#include <QFile>
#include <QTest>
#include <QTimer>

using ShellTest::CFabrikaSifresi;
using ShellTest::CHataliGiris;

namespace {

const QString CYanlis = QStringLiteral("Şifrenizi Yanlış Girdiniz !");

// The close question of the program, recorded and answered "İptal".
QStringList Sorulanlar;
int KutuKaydet(const QString &AText, const QString &, int) {
  Sorulanlar << AText;
  return IDCANCEL;
}

class TSifreTepsiTesti : public ShellTest::TAnaFormTesti {
protected:
  void SetUp() override {
    QDir().mkpath(Testing::Home() + QStringLiteral("Database_FB"));
    Yol = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("Database_FB/MISAFIRA.FDB"));
    Testing::FileDatabase(QStringLiteral("Database_FB/DOSYA.FDB"));
    QFile::copy(Testing::ProcedurePackPath(), Testing::Home() + QStringLiteral("mtsFBPRC.azt"));
    DatabaseSetup::WriteInstallSettings(Testing::Home());
    QDir().mkpath(Testing::Home() + QStringLiteral("Settings/Ini"));
    QFile Ayar(Testing::Home() + QStringLiteral("Settings/Ini/ayar.ini"));
    if (Ayar.open(QIODevice::WriteOnly))
      Ayar.write(AyarIni);
    Ayar.close();
    Calistir(QStringLiteral("UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', "
                            "YETKILISI='Ayşe Kaya', ADRES='Sahil Yolu 5', ILI='MUĞLA', ILCESI='BODRUM', "
                            "TELEFON='0252 000 00 00' WHERE BLKODU=1"));
    TAnaFormTesti::SetUp();
  }

  void TearDown() override {
    ShellTest::TGirisSurucusu::Kapat();
    TAnaFormTesti::TearDown();
  }

  void Calistir(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(ASql, AParams);
    C->Commit();
  }
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    auto C = Testing::OpenConnection(Yol);
    return C->ExecSQLScalar(ASql, AParams);
  }
  void Personel(int AKod, const QString &AUser, const QString &APassword) {
    Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                            "VALUES (?, ?, ?, 'Ahmet', 'Yılmaz', 1)"),
             {AKod, AUser, TUtils::MD5(APassword)});
  }

  // Types into the login dialog and presses "Tamam"; true when it let the user in.
  static bool Dene(TALK_PasswordF *F, const QString &AUser, const QString &APassword) {
    F->EditUser->SetText(AUser);
    F->EditPass->SetText(APassword);
    try {
      F->BtnTamamClick();
    } catch (...) {
      Application->HandleException(F);
    }
    return F->ModalResult() == mrOk;
  }

  // Shows the main form and signs in; true when it worked.
  bool GirisYap(const QString &AUser, const QString &APassword) {
    bool Tamam = false;
    Giris.Eylem = [&](TALK_PasswordF *F) {
      Giris.Eylem = nullptr;
      Tamam = Dene(F, AUser, APassword);
      if (!Tamam)
        AnaF->DkKPassword1->Close();
    };
    AnaF->Show();
    EXPECT_TRUE(Testing::WaitFor([this] { return Giris.Sayisi > 0 && !Giris.Eylem && !ShellTest::TGirisSurucusu::Acik(); }));
    Testing::Settle();
    return Tamam && D_Genel->Ana_DB->Connected();
  }

  // The three boxes of the password change typed into, then "Değiştir" clicked.
  static void Degistir(TK_SifreDegF *F, const QString &AEski, const QString &AYeni1, const QString &AYeni2) {
    for (TEdit *E : {F->EditESKI, F->EditYENI1, F->EditYENI2})
      E->clear();
    Testing::TypeText(F->EditESKI, AEski);
    Testing::TypeText(F->EditYENI1, AYeni1);
    Testing::TypeText(F->EditYENI2, AYeni2);
    QTest::mouseClick(F->BtnDegistir, Qt::LeftButton);
  }

  QString Son() const { return Mesajlar.isEmpty() ? QString() : Mesajlar.last(); }

  // The workstation settings: no automatic backup at the sign-in.
  QByteArray AyarIni = "[DkStored]\r\nOTOYEDEK=False\r\n";
  QString Yol;
};

// A staff member changes his password: every refusal keeps the form open with its message;
// the old password counts whatever its letter case and Turkish letters; the new digest is of
// the text as typed, the login dialog comes back and takes only the new password.
TEST_F(TSifreTepsiTesti, AStaffMemberChangesHisPasswordAndSignsInAgainWithIt) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("şifre1"));
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("şifre1")));
  VarsayilanSifreFormunuKapat = false;
  const int Girisler = Giris.Sayisi;
  struct TDurum {
    const char *Eski, *Yeni1, *Yeni2, *Mesaj;
  };
  const TDurum Durumlar[] = {
      {"şifre1", "", "", "Yeni şifrenizi giriniz."},
      {"sifre2", "Yeni1", "Yeni1", "Eski şifreniz yanlış."},
      {"SİFRE1", "Yeni1", "yeni1", "Girdiğiniz yeni şifreler birbirinden farklı.\r\nLütfen kontrol ediniz."},
      {"SIFRE1", "Yeni1", "YENI1", "Girdiğiniz yeni şifreler birbirinden farklı.\r\nLütfen kontrol ediniz."},
  };
  bool AcikKaldi = true;
  bool YeniGirdi = false, EskiReddedildi = false;
  Testing::WhenModal<TK_SifreDegF>([&](TK_SifreDegF *F) {
    Testing::SaveScreenshot(F->grab(), QStringLiteral("SifreDegistirme.png"));
    for (const TDurum &D : Durumlar) {
      Mesajlar.clear();
      Degistir(F, QString::fromUtf8(D.Eski), QString::fromUtf8(D.Yeni1), QString::fromUtf8(D.Yeni2));
      EXPECT_EQ(Son(), QString::fromUtf8(D.Mesaj)) << D.Eski << " " << D.Yeni1 << "/" << D.Yeni2;
      AcikKaldi = AcikKaldi && F->isVisible() && F->ModalResult() == mrNone;
    }
    // The next login dialog: the old password is refused, the new one as typed signs in.
    Giris.Eylem = [&](TALK_PasswordF *L) {
      Giris.Eylem = nullptr;
      EskiReddedildi = !Dene(L, QStringLiteral("AHMET"), QStringLiteral("şifre1"));
      EXPECT_TRUE(!Dene(L, QStringLiteral("AHMET"), QStringLiteral("yeni1")));
      YeniGirdi = Dene(L, QStringLiteral("AHMET"), QStringLiteral("Yeni1"));
      if (!YeniGirdi)
        AnaF->DkKPassword1->Close();
    };
    Mesajlar.clear();
    Degistir(F, QStringLiteral("Şifre1"), QStringLiteral("Yeni1"), QStringLiteral("Yeni1"));
  });
  AnaF->YSifreDegistirme1->Click();
  Testing::Settle();
  EXPECT_TRUE(AcikKaldi);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Kullanıcı şifreniz değiştirildi.")));
  EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7"))), TUtils::MD5(QStringLiteral("Yeni1")));
  EXPECT_EQ(Giris.Sayisi, Girisler + 1);
  EXPECT_TRUE(EskiReddedildi);
  EXPECT_TRUE(YeniGirdi);
  EXPECT_EQ(gDkZenvaraGenel->PersonelBlKodu, QStringLiteral("7"));
}

// "İptal" changes nothing and keeps the user signed in.
TEST_F(TSifreTepsiTesti, CancellingThePasswordChangeKeepsEverything) {
  Personel(7, QStringLiteral("AHMET"), QStringLiteral("eski"));
  ASSERT_TRUE(GirisYap(QStringLiteral("AHMET"), QStringLiteral("eski")));
  VarsayilanSifreFormunuKapat = false;
  const int Girisler = Giris.Sayisi;
  Testing::WhenModal<TK_SifreDegF>([](TK_SifreDegF *F) {
    Testing::TypeText(F->EditESKI, QStringLiteral("eski"));
    QTest::keyClick(F->EditESKI, Qt::Key_Escape);
  });
  AnaF->YSifreDegistirme1->Click();
  Testing::Settle();
  EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7"))), TUtils::MD5(QStringLiteral("eski")));
  EXPECT_EQ(Giris.Sayisi, Girisler);
}

// The administrator on the embedded engine signs in with the installation's default
// password: he is told so and offered the change. The default itself is refused as the new
// password; a new one goes into AYAR.ADMINPASSWORD, the remembered first login is
// forgotten, and at the login that follows the default no longer opens the database.
TEST_F(TSifreTepsiTesti, TheAdministratorReplacesTheDefaultPasswordOnTheEmbeddedEngine) {
  VarsayilanSifreFormunuKapat = false;
  const QString Yeni = QStringLiteral("Gizli'5");
  bool Uyarildi = false, VarsayilanReddedildi = false, YeniGirdi = false;
  Testing::WhenModal<TK_SifreDegF>([&](TK_SifreDegF *F) {
    Uyarildi = Son() == QStringLiteral("Yönetici şifreniz kurulumun varsayılan şifresidir. Lütfen değiştiriniz.");
    Degistir(F, CFabrikaSifresi, CFabrikaSifresi, CFabrikaSifresi);
    EXPECT_EQ(Son(), QStringLiteral("Yeni şifre kurulumun varsayılan şifresi olamaz."));
    EXPECT_EQ(F->ModalResult(), mrNone);
    Degistir(F, QStringLiteral("YANLIS"), Yeni, Yeni);
    EXPECT_EQ(Son(), QStringLiteral("Eski şifreniz yanlış."));
    Giris.Eylem = [&](TALK_PasswordF *L) {
      Giris.Eylem = nullptr;
      // The first login this desk remembered is forgotten.
      TMemIniFile Ini(Testing::Home() + QStringLiteral("Settings/Ini/DkKPassword1.ini"));
      for (const char *K : {"LoginKullaniciAdi", "LoginKullaniciSifresi"})
        EXPECT_EQ(Ini.ReadString(QStringLiteral("FVasrasyilanAyar"), QString::fromLatin1(K), QStringLiteral("?")),
                  QString())
            << K;
      // The hint no longer offers the default password, which is refused now.
      Testing::Settle();
      Testing::SaveScreenshot(L->grab(), QStringLiteral("giris_sifre_degisince.png"));
      EXPECT_FALSE(L->LabelVarsayilanSifre->isVisible());
      EXPECT_FALSE(L->LabelVarsayilanSifre->Caption().contains(CFabrikaSifresi));
      EXPECT_TRUE(L->LabelVarsayilanKullanici->isVisible());
      Mesajlar.clear();
      VarsayilanReddedildi = !Dene(L, QStringLiteral("SYSDBA"), CFabrikaSifresi) && Mesajlar.contains(CHataliGiris);
      YeniGirdi = Dene(L, QStringLiteral("SYSDBA"), Yeni);
      if (!YeniGirdi)
        AnaF->DkKPassword1->Close();
    };
    Degistir(F, CFabrikaSifresi.toUpper(), Yeni, Yeni);
  });
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  EXPECT_TRUE(Testing::WaitFor([&] { return YeniGirdi || (Giris.Sayisi >= 2 && !ShellTest::TGirisSurucusu::Acik()); }));
  Testing::Settle();
  EXPECT_TRUE(Uyarildi);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Şifreniz başarıyla değiştirildi.")) || YeniGirdi);
  EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT ADMINPASSWORD FROM AYAR WHERE BLKODU=1"))), TUtils::MD5(Yeni));
  EXPECT_TRUE(VarsayilanReddedildi);
  EXPECT_TRUE(YeniGirdi);
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
  // Staff logins of this desk open the database with the new password.
  EXPECT_EQ(AnaF->DkKPassword1->ReadDBAdminPasswordFromIni(), Yeni);
}

// Declining the offered change still signs the administrator in.
TEST_F(TSifreTepsiTesti, DecliningTheOfferedChangeStillSignsIn) {
  VarsayilanSifreFormunuKapat = false;
  bool Acildi = false;
  Testing::WhenModal<TK_SifreDegF>([&](TK_SifreDegF *F) {
    Acildi = true;
    QTest::mouseClick(F->BtnIptal, Qt::LeftButton);
  });
  ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
  EXPECT_TRUE(Acildi);
  EXPECT_TRUE(gDkZenvaraGenel->Yetkili);
  EXPECT_EQ(Giris.Sayisi, 1);
  EXPECT_TRUE(AnaF->YYetkili1->Visible());
}

// On a database server the administrator's change goes to the server account he is signed
// in with (a user of the test's own with the admin role, dropped afterwards): the server
// takes the new password and refuses the old one; the database keeps the digest too.
TEST_F(TSifreTepsiTesti, OnADatabaseServerTheAccountsPasswordChanges) {
  const QString Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
  const QString Port = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
  const QString SysdbaSifresi = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
  if (Host.isEmpty() || Port.isEmpty() || SysdbaSifresi.isEmpty())
    GTEST_SKIP() << "No Firebird test server: start one with scripts/firebird-test-server.sh and export "
                    "MISAFIRA_TEST_FB_SERVER, _PORT and _PASSWORD (./test.sh does).";
  const QString Sunucu = Host + QLatin1Char('/') + Port;
  const QString Kullanici = QStringLiteral("S4B_YONETICI");
  const QString Eski = QStringLiteral("eski'1"), Yeni = QStringLiteral("Ye'ni2");
  auto Baglan = [&](const QString &AUser, const QString &APassword) {
    auto C = std::make_unique<TADConnection>();
    C->SetDriverName(QStringLiteral("IB"));
    C->LoginPrompt = false;
    C->Params()->Add(QStringLiteral("Database=") + Yol);
    C->Params()->Add(QStringLiteral("Server=") + Sunucu);
    C->Params()->Add(QStringLiteral("User_Name=") + AUser);
    C->Params()->Add(QStringLiteral("Password=") + APassword);
    C->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    C->Open();
    return C;
  };
  auto Acilir = [&](const QString &APassword) {
    try {
      return Baglan(Kullanici, APassword)->Connected();
    } catch (const std::exception &) {
      return false;
    }
  };
  {
    auto S = Baglan(QStringLiteral("SYSDBA"), SysdbaSifresi);
    try {
      S->ExecSQL(QStringLiteral("DROP USER ") + Kullanici);
    } catch (const std::exception &) {
      // none left from an earlier run
    }
    S->ExecSQL(QStringLiteral("CREATE USER ") + Kullanici + QStringLiteral(" PASSWORD 'eski''1' GRANT ADMIN ROLE"));
    S->ExecSQL(QStringLiteral("GRANT RDB$ADMIN TO ") + Kullanici);
    S->Commit();
  }
  struct TSil {
    std::function<void()> F;
    ~TSil() { F(); }
  } Sil{[&] {
    try {
      auto S = Baglan(QStringLiteral("SYSDBA"), SysdbaSifresi);
      S->ExecSQL(QStringLiteral("DROP USER ") + Kullanici);
      S->Commit();
    } catch (const std::exception &) {
    }
  }};
  // Signed in as the server's administrator account.
  TADConnection *C = D_Genel->Ana_DB;
  C->Params()->Clear();
  for (const QString &P : {QStringLiteral("Database=") + Yol, QStringLiteral("Server=") + Sunucu,
                           QStringLiteral("User_Name=") + Kullanici, QStringLiteral("Password=") + Eski,
                           QStringLiteral("CharacterSet=UTF8"), QStringLiteral("RoleName=RDB$ADMIN")})
    C->Params()->Add(P);
  C->SetDriverName(QStringLiteral("IB"));
  C->Open();
  gDkZenvaraGenel->DBUserName = Kullanici;
  gDkZenvaraGenel->DBPassword = Eski;
  gDkZenvaraGenel->Yetkili = true;
  VarsayilanSifreFormunuKapat = false;
  Testing::WhenModal<TK_SifreDegF>([&](TK_SifreDegF *F) { Degistir(F, Eski, Yeni, Yeni); });
  Genel::FormAcModal(K_SifreDegF, false);
  ASSERT_TRUE(K_SifreDegF);
  std::unique_ptr<TK_SifreDegF> F(K_SifreDegF);
  EXPECT_EQ(F->ShowModal(), mrOk);
  F.reset();
  C->Close();
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Şifreniz başarıyla değiştirildi.")));
  EXPECT_TRUE(Acilir(Yeni));
  EXPECT_FALSE(Acilir(Eski));
  EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT ADMINPASSWORD FROM AYAR WHERE BLKODU=1"))), TUtils::MD5(Yeni));
  EXPECT_EQ(AnaF->DkKPassword1->ReadDBAdminPasswordFromIni(), Yeni);
}

// The program hidden to the tray and brought back or closed behind the password prompt.
class TTepsiTesti : public TSifreTepsiTesti {
protected:
  void SetUp() override {
    // A desktop with a notification area (the offscreen platform has none).
    TRxTrayIcon::SetSystemTrayAvailable(true);
    // The classic menu bar, whose items take their shortcuts (Esc: "Gizle").
    AyarIni += "USTMENU=True\r\n";
    TSifreTepsiTesti::SetUp();
    ASSERT_TRUE(GirisYap(QStringLiteral("SYSDBA"), CFabrikaSifresi));
    Mesajlar.clear();
  }
  void TearDown() override {
    TSifreTepsiTesti::TearDown();
    TRxTrayIcon::SetSystemTrayAvailable(std::nullopt);
  }

  // Opens the tray icon's menu and clicks the item, as the user does in the tray.
  static void TepsiMenusu(TMenuItem *AItem) {
    QMenu *M = AnaF->PopupTray->QtMenu();
    ASSERT_TRUE(M);
    M->popup(QPoint(200, 200));
    ASSERT_TRUE(Testing::WaitFor([M] { return M->isVisible(); }));
    const QRect Yer = M->actionGeometry(AItem->QtAction());
    ASSERT_FALSE(Yer.isEmpty()) << AItem->Caption().toStdString();
    QTest::mouseClick(M, Qt::LeftButton, {}, Yer.center());
    Testing::Settle();
  }
  // The password prompt's next showing answered with APassword and "Tamam".
  static void SifreyleOnayla(const QString &APassword) {
    Testing::WhenModal<TK_MiniLoginF>([APassword](TK_MiniLoginF *F) {
      Testing::TypeText(F->Edit1, APassword);
      QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
    });
  }

  // Esc ("Gizle") on the active main form.
  void Gizle() {
    AnaF->activateWindow();
    ASSERT_TRUE(Testing::WaitFor([] { return AnaF->isActiveWindow(); }));
    QTest::keyClick(AnaF, Qt::Key_Escape);
    Testing::Settle();
  }

  // Answers each showing of the prompt with the next entry ("" presses "Vazgeç"): an entry
  // waits until the prompt has said as often as the entries before it were wrong.
  void Girdiler(const QStringList &AGirdiler) {
    FGirdiler = AGirdiler;
    FSira = 0;
    QObject::connect(&FSurucu, &QTimer::timeout, [this] {
      auto *F = dynamic_cast<TK_MiniLoginF *>(QApplication::activeModalWidget());
      if (!F || !F->isVisible())
        return;
      // The last entry is not judged yet (a right one closes the prompt, a wrong one is
      // told): wait, and give up on a prompt that does neither.
      if (Mesajlar.count(CYanlis) < FSira) {
        if (++FBekleme > 2000) {
          ADD_FAILURE() << "The prompt neither closed nor refused entry " << FSira;
          FSira = int(FGirdiler.size());
          QTest::mouseClick(F->BtnVazgec, Qt::LeftButton);
        }
        return;
      }
      // A prompt that asks once more after the last entry was refused is not expected.
      if (FSira >= FGirdiler.size()) {
        ADD_FAILURE() << "The prompt after entry " << FSira << " was not expected";
        QTest::mouseClick(F->BtnVazgec, Qt::LeftButton);
        return;
      }
      FBekleme = 0;
      Gosterilen = F;
      const QString G = FGirdiler.at(FSira++);
      if (AdimOncesi)
        AdimOncesi(F);
      if (G.isEmpty()) {
        QTest::mouseClick(F->BtnVazgec, Qt::LeftButton);
      } else if (G.endsWith(QLatin1Char(' '))) {
        Testing::TypeText(F->Edit1, G);
      } else {
        Testing::TypeText(F->Edit1, G);
        QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
      }
    });
    FSurucu.start(5);
  }

  std::function<void(TK_MiniLoginF *)> AdimOncesi;
  QPointer<TK_MiniLoginF> Gosterilen;

private:
  QStringList FGirdiler;
  int FSira = 0;
  int FBekleme = 0;
  QTimer FSurucu;
};

TEST_F(TTepsiTesti, HidingClosesTheFormsShowsTheBalloonAndSwapsTheTrayItems) {
  EXPECT_FALSE(AnaF->RxTrayIcon1->Active());
  auto *Cocuk = new TForm(AnaF);
  Cocuk->SetFormStyle(fsMDIChild);
  Cocuk->SetCaption(QStringLiteral("Kart"));
  Cocuk->OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  Cocuk->Show();
  Testing::Settle();
  ASSERT_EQ(AnaF->MDIChildCount(), 1);
  Gizle();
  EXPECT_EQ(AnaF->MDIChildCount(), 0);
  EXPECT_FALSE(AnaF->isVisible());
  TRxTrayIcon *T = AnaF->RxTrayIcon1;
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(T->LastBalloonTitle(), Application->Title());
  EXPECT_EQ(T->LastBalloonText(), QStringLiteral("Otel programı çalışmaya devam etmektedir."));
  EXPECT_EQ(T->LastBalloonType(), btNone);
  EXPECT_EQ(T->LastBalloonTimeout(), 5000);
  EXPECT_TRUE(AnaF->ProgramiAc1->Enabled());
  EXPECT_FALSE(AnaF->ProgramGizle1->Enabled());
}

// The window and the tray icon carry the program's icon: the splash picture's night-blue
// card, in the sizes a desktop asks for.
TEST_F(TTepsiTesti, TheWindowAndTheTrayIconCarryTheProgramsIcon) {
  const QIcon Pencere = AnaF->windowIcon();
  ASSERT_FALSE(Pencere.isNull());
  for (const int Boyut : {16, 32, 256})
    EXPECT_TRUE(Pencere.availableSizes().contains(QSize(Boyut, Boyut))) << Boyut;
  EXPECT_FALSE(AnaF->RxTrayIcon1->Icon().isNull());
  EXPECT_EQ(AnaF->RxTrayIcon1->Icon().cacheKey(), Pencere.cacheKey());
  // The card's blue in the middle, nothing in the corners.
  const QImage Resim = Pencere.pixmap(QSize(32, 32)).toImage();
  EXPECT_EQ(qAlpha(Resim.pixel(0, 0)), 0);
  const QColor Orta = Resim.pixelColor(16, 4);
  EXPECT_GT(Orta.blue(), Orta.red());
  EXPECT_EQ(Orta.alpha(), 255);
  Testing::SaveScreenshot(Pencere.pixmap(QSize(256, 256)), QStringLiteral("MisafiraSimgesi256.png"));
  Testing::SaveScreenshot(Pencere.pixmap(QSize(16, 16)).scaled(128, 128), QStringLiteral("MisafiraSimgesi16.png"));
}

// Without a notification area nothing could bring a hidden window back: Esc on the main
// window and the start's own hiding (BASLANGIC 1) keep the window, its forms and the tray
// items as they are and say why.
TEST_F(TTepsiTesti, WithoutATrayTheProgramStaysOnTheScreenAndSaysWhy) {
  TRxTrayIcon::SetSystemTrayAvailable(false);
  const QString Neden = QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok; gizlenen program oradan "
                                       "geri açılamayacağı için pencere açık kalıyor.");
  auto *Cocuk = new TForm(AnaF);
  Cocuk->SetFormStyle(fsMDIChild);
  Cocuk->SetCaption(QStringLiteral("Kart"));
  Cocuk->OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  Cocuk->Show();
  Testing::Settle();
  const struct {
    const char *Yol;
    std::function<void()> Gizle;
  } Yollar[] = {
      {"Esc", [this] { Gizle(); }},
      {"the start's hiding",
       [] {
         AnaF->activateWindow();
         AnaF->TimerGizle->SetEnabled(true);
         ASSERT_TRUE(Testing::WaitFor([] { return !AnaF->TimerGizle->Enabled(); }));
         Testing::Settle();
       }},
  };
  for (const auto &Y : Yollar) {
    SCOPED_TRACE(Y.Yol);
    Mesajlar.clear();
    Y.Gizle();
    EXPECT_TRUE(AnaF->isVisible());
    EXPECT_EQ(AnaF->MDIChildCount(), 1);
    EXPECT_FALSE(AnaF->RxTrayIcon1->Active());
    EXPECT_TRUE(AnaF->ProgramGizle1->Enabled());
    EXPECT_EQ(Mesajlar, QStringList{Neden});
  }
}

// The tray icon's menu by mouse: "Programı Göster" asks for the password and brings the
// window back; shown, it asks nothing; "Programı Kapat" asks for the password, then the
// close rules ask their question (answered "İptal": the program stays hidden).
TEST_F(TTepsiTesti, TheTrayMenuWorksByMouseBehindThePassword) {
  Gizle();
  ASSERT_FALSE(AnaF->isVisible());
  SifreyleOnayla(CFabrikaSifresi);
  TepsiMenusu(AnaF->ProgramiAc1);
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_FALSE(K_MiniLoginF);
  TepsiMenusu(AnaF->ProgramiAc1);
  EXPECT_FALSE(K_MiniLoginF);
  EXPECT_TRUE(AnaF->isVisible());

  Gizle();
  ASSERT_FALSE(AnaF->isVisible());
  Sorulanlar.clear();
  const TApplicationMessageBoxProc Onceki = ApplicationMessageBox();
  SetApplicationMessageBox(&KutuKaydet);
  SifreyleOnayla(CFabrikaSifresi);
  TepsiMenusu(AnaF->ProgramiKapat1);
  SetApplicationMessageBox(Onceki);
  EXPECT_EQ(Sorulanlar, QStringList{QStringLiteral("Programdan çıkmak istediğinizden emin misiniz?")});
  ASSERT_TRUE(AnaF);
  EXPECT_FALSE(AnaF->isVisible());
}

// While another window is the active one, "Gizle" leaves the program as it is.
TEST_F(TTepsiTesti, HidingNeedsTheMainFormActive) {
  TForm Baska(nullptr);
  Baska.SetCaption(QStringLiteral("Başka"));
  Baska.Show();
  Baska.activateWindow();
  ASSERT_TRUE(Testing::WaitFor([&] { return Baska.isActiveWindow(); }));
  AnaF->YGizle->Click();
  Testing::Settle();
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_FALSE(AnaF->RxTrayIcon1->Active());
  EXPECT_TRUE(AnaF->ProgramGizle1->Enabled());
}

// Three wrong entries are each told; the right one brings the window back, with the icon
// and the items as hiding left them. A tray command while the prompt is up is refused.
TEST_F(TTepsiTesti, ShowingAsksForThePasswordUntilItIsRight) {
  Gizle();
  ASSERT_FALSE(AnaF->isVisible());
  bool IkinciReddedildi = false;
  AdimOncesi = [&](TK_MiniLoginF *F) {
    if (Mesajlar.count(CYanlis) == 1 && !IkinciReddedildi) {
      // Closing from the tray meanwhile: no second prompt, nothing closes.
      AnaF->ProgramiKapat1->Click();
      IkinciReddedildi = K_MiniLoginF == F && AnaF && !AnaF->isVisible();
      Testing::SaveScreenshot(F->grab(), QStringLiteral("TepsiSifre.png"));
    }
  };
  Girdiler({QStringLiteral("yanlis"), QStringLiteral("QOPWIRUXE"), QStringLiteral("qopwiruxe1"), CFabrikaSifresi});
  AnaF->ProgramiAc1->Click();
  Testing::Settle();
  EXPECT_EQ(Mesajlar.count(CYanlis), 3);
  EXPECT_TRUE(IkinciReddedildi);
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_FALSE(K_MiniLoginF);
  EXPECT_FALSE(Gosterilen); // freed
  EXPECT_TRUE(AnaF->RxTrayIcon1->Active());
  EXPECT_TRUE(AnaF->ProgramiAc1->Enabled());
  EXPECT_FALSE(AnaF->ProgramGizle1->Enabled());
  // Shown already: the tray's "Programı Göster" asks nothing.
  AnaF->ProgramiAc1->Click();
  EXPECT_FALSE(K_MiniLoginF);
}

TEST_F(TTepsiTesti, ABlankConfirmsTheEntryWithoutItself) {
  Gizle();
  QString Kalan;
  AdimOncesi = [&](TK_MiniLoginF *F) { QObject::connect(F->Edit1, &QLineEdit::textChanged, [&](const QString &T) { Kalan = T; }); };
  Girdiler({CFabrikaSifresi + QLatin1Char(' ')});
  AnaF->RxTrayIcon1->OnDblClick(AnaF->RxTrayIcon1);
  Testing::Settle();
  EXPECT_EQ(Kalan, CFabrikaSifresi);
  EXPECT_TRUE(AnaF->isVisible());
  EXPECT_EQ(Mesajlar.count(CYanlis), 0);
}

TEST_F(TTepsiTesti, CancelLeavesTheProgramHidden) {
  Gizle();
  Girdiler({QStringLiteral("yanlis"), QString()});
  AnaF->ProgramiAc1->Click();
  Testing::Settle();
  EXPECT_EQ(Mesajlar.count(CYanlis), 1);
  EXPECT_FALSE(AnaF->isVisible());
  EXPECT_FALSE(K_MiniLoginF);
}

// "Programı Kapat" with the right password runs the main form's close rules: its question
// comes, and answered with "İptal" the program stays (hidden).

TEST_F(TTepsiTesti, ClosingFromTheTrayRunsTheCloseRulesAfterThePassword) {
  Gizle();
  Sorulanlar.clear();
  const TApplicationMessageBoxProc Onceki = ApplicationMessageBox();
  SetApplicationMessageBox(&KutuKaydet);
  Girdiler({QStringLiteral("yanlis"), CFabrikaSifresi});
  AnaF->ProgramiKapat1->Click();
  Testing::Settle();
  SetApplicationMessageBox(Onceki);
  EXPECT_EQ(Mesajlar.count(CYanlis), 1);
  EXPECT_EQ(Sorulanlar, QStringList{QStringLiteral("Programdan çıkmak istediğinizden emin misiniz?")});
  ASSERT_TRUE(AnaF);
  EXPECT_FALSE(AnaF->isVisible());
}

// A report preview in front of the program: the main form's "Kapat" closes the preview alone
// (no question, the program stays); the preview's own "Kapat" button and Esc close it too.
// Without a preview "Kapat" runs the close rules (their question, answered "İptal").
TEST_F(TTepsiTesti, KapatClosesAReportPreviewInFrontAndOtherwiseTheProgram) {
  Sorulanlar.clear();
  const TApplicationMessageBoxProc Onceki = ApplicationMessageBox();
  SetApplicationMessageBox(&KutuKaydet);
  TDkPreparedReport Rapor;
  Rapor.Title = QStringLiteral("Deneme Raporu");
  const struct {
    const char *Ad;
    std::function<void(TDkRaporPreviewF *)> Kapat;
  } Yollar[] = {
      {"the main form's Kapat", [](TDkRaporPreviewF *) { AnaF->YKapat1->Click(); }},
      {"the preview's Kapat button", [](TDkRaporPreviewF *F) { QTest::mouseClick(F->BtnClose, Qt::LeftButton); }},
      {"Esc on the preview", [](TDkRaporPreviewF *F) { QTest::keyClick(F, Qt::Key_Escape); }},
  };
  for (const auto &Yol : Yollar) {
    SCOPED_TRACE(Yol.Ad);
    bool Onde = false, Kaldi = false;
    Testing::WhenModal<TDkRaporPreviewF>([&](TDkRaporPreviewF *F) {
      QApplication::setActiveWindow(F);
      Onde = Testing::WaitFor([F] { return Screen->Forms(0) == F; }) && AnaF->OndekiRaporOnizlemesi() == F;
      Yol.Kapat(F);
      // A preview still up after the road is closed here and counted.
      QTimer::singleShot(3000, F, [F, &Kaldi] {
        Kaldi = true;
        F->SetModalResult(mrCancel);
      });
    });
    DkRaporShowPreview(&Rapor, nullptr);
    Testing::Settle();
    EXPECT_TRUE(Onde);
    EXPECT_FALSE(Kaldi);
    ASSERT_TRUE(AnaF);
    EXPECT_TRUE(AnaF->isVisible());
    EXPECT_TRUE(Sorulanlar.isEmpty());
  }
  // Nothing in front: the program's close question.
  AnaF->activateWindow();
  ASSERT_TRUE(Testing::WaitFor([] { return AnaF->isActiveWindow(); }));
  EXPECT_EQ(AnaF->OndekiRaporOnizlemesi(), nullptr);
  AnaF->YKapat1->Click();
  Testing::Settle();
  SetApplicationMessageBox(Onceki);
  EXPECT_EQ(Sorulanlar, QStringList{QStringLiteral("Programdan çıkmak istediğinizden emin misiniz?")});
  ASSERT_TRUE(AnaF);
  EXPECT_TRUE(AnaF->isVisible());
}

} // namespace

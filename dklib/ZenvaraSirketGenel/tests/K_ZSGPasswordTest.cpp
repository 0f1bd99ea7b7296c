// The company sign-in as a user walks it: the login form of the product generation typed
// into and clicked, a control panel of the test on this machine, the company register on
// the Firebird test server, the company choice and the company search; what the session
// holds afterwards and what the login settings remember.
#include "dklib/ZenvaraSirketGenel/A_ZSGSirketAramaU.h"
#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"
#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"
#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord8U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWord9U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGPassWordU.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGSirketSec9U.h"
#include "dklib/ZenvaraSirketGenel/K_ZSGWarningLastYearsU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/ZenvaraSirketGenel/tests/KontrolPaneliTestUtil.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/navigation/DkSmartTabsU.h"
#include "platform/db/Fields.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DataProtection.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/HookedDbConnection.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <openssl/evp.h>

using namespace DkGenel;
using Testing::WhenModal;
using ZsgTest::CAnahtar;
using ZsgTest::TKontrolPaneli;

namespace ZsgGirisTest {

// The control that has the focus in its window (the offscreen windows are not active).
bool Odakta(QWidget *AKontrol) {
  QWidget *W = AKontrol->window()->focusWidget();
  return W && (W == AKontrol || AKontrol->isAncestorOf(W));
}

class ZsgGiris : public testing::Test {
protected:
  void SetUp() override {
    Host = qEnvironmentVariable("MISAFIRA_TEST_FB_SERVER");
    FbPort = qEnvironmentVariable("MISAFIRA_TEST_FB_PORT");
    FbUser = qEnvironmentVariable("MISAFIRA_TEST_FB_USER", QStringLiteral("SYSDBA"));
    FbPass = qEnvironmentVariable("MISAFIRA_TEST_FB_PASSWORD");
    if (Host.isEmpty() || FbPort.isEmpty() || FbPass.isEmpty())
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
    Sunucu = Host + QLatin1Char('/') + FbPort;
    FAnahtarDosyasi = DataProtectionKeyFileName();
    SetDataProtectionKeyFileName(Testing::Home() + QStringLiteral("dp.key"));
    Kayit = Testing::Home() + QStringLiteral("SIRKETLER.FDB");
    QFile::remove(Kayit);
    DbDriver::CreateFirebirdDatabase(Kayit, Sunucu, FbUser, FbPass, 8192, QStringLiteral("UTF8"));
    Db = std::make_unique<TDkAdConnection>();
    Db->SetDriverName(QStringLiteral("IB"));
    Db->LoginPrompt = false;
    for (const QString &P : {QStringLiteral("Database=") + Kayit, QStringLiteral("Server=") + Sunucu,
                             QStringLiteral("User_Name=") + FbUser, QStringLiteral("Password=") + FbPass,
                             QStringLiteral("CharacterSet=UTF8")})
      Db->Params()->Add(P);
    Db->Open();
    ZsgTest::SirketKaydiKur(Db.get());
    Genel = std::make_unique<TDkZenvaraGenelCmp>();
    Genel->ZenvaraVersion = ZenVrs9;
    Genel->OnMessageHook = [this](bool &AAccept, TMesajHookType ATur, const QString &AText, int &ASonuc) {
      Mesajlar << AText;
      ASonuc = ATur == mhtMesajYesNo ? Cevap : 1;
      AAccept = ATur != mhtMesajBilgiExit;
    };
    Z = std::make_unique<TZenvaraSirketGenel>();
    Z->SetComponent(Genel.get(), QStringLiteral("ZENVARA9"), QStringLiteral("ZE_VT"), false, nullptr,
                    QStringLiteral("ZE_KAYDDEGS"), QStringLiteral("TanitorSetup"), QStringLiteral("ZE_OTEL"),
                    QStringLiteral("Tanitor"), true, QStringLiteral("otel"));
    Z->ProtokolAnahtari = CAnahtar;
    QFile::remove(Z->IniFile->FileName());
    Z->IniFile = std::make_unique<TMemIniFile>(Z->IniFile->FileName(), TEncoding::UTF8);
    P.Cevap = Cevap0();
  }
  void TearDown() override {
    TK_ZSGWarningLastYearsF::Kaldir();
    Z.reset();
    Db.reset();
    if (!FAnahtarDosyasi.isNull())
      SetDataProtectionKeyFileName(FAnahtarDosyasi);
    Testing::Settle();
  }
  // The control panel's reply for the user AHMET (record code 7) on this register.
  QString Cevap0() const { return ZsgTest::KayitCevabi(FbUser, FbPass, Testing::Home()); }
  // The login form's host and port typed on its server page.
  template <class T> void SunucuYaz(T *F) {
    QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
    EXPECT_TRUE(F->PanelServer->isVisible());
    F->EditHost->lineEdit()->clear();
    QTest::keyClicks(F->EditHost->lineEdit(), Sunucu);
    F->EditPort->clear();
    QTest::keyClicks(F->EditPort, QString::number(P.Port()));
    QTest::mouseClick(F->BtnGeri, Qt::LeftButton);
    EXPECT_TRUE(F->PanelLogin->isVisible());
  }
  // The third generation's login typed: user, password, the server page.
  void Yaz9(TK_ZSGPassWord9F *F, const QString &AUser, const QString &APass) {
    F->ComboUser->lineEdit()->clear();
    F->EditPass->clear();
    QTest::keyClicks(F->ComboUser, AUser);
    QTest::keyClick(F->ComboUser, Qt::Key_Return);
    QTest::keyClicks(F->EditPass, APass);
    SunucuYaz(F);
  }
  QStringList LoginIstekleri() const {
    QStringList L;
    for (const QString &S : P.Gelen)
      if (S.startsWith(QLatin1String("PROGRAM=")))
        L << S;
    return L;
  }
  // Acts once on the window of the login form's SMS panel when it comes up; a window that
  // does not come within 20 s fails the test and the modal windows are closed.
  void SmsPenceresindeYap(std::function<void(QWidget *)> AAct) {
    auto *T = new QTimer(qApp);
    auto Sayac = std::make_shared<int>(0);
    QObject::connect(T, &QTimer::timeout, [this, T, Sayac, AAct] {
      auto *F = dynamic_cast<TK_ZSGPasswordBaseF *>(Z ? Z->K_PasswordF() : nullptr);
      QWidget *W = QApplication::activeModalWidget();
      if (F && W && W != F && W->isAncestorOf(F->PanelSMS) && W->isVisible()) {
        T->stop();
        T->deleteLater();
        AAct(W);
        return;
      }
      if (++*Sayac > 4000) {
        T->stop();
        T->deleteLater();
        ADD_FAILURE() << "The SMS window did not show";
        Testing::CloseModalWindow(W);
      }
    });
    T->start(5);
  }
  QString Ini(const char *AKey) const { return Z->IniFile->ReadString(QString(), QLatin1String(AKey), QString()); }

  QString Host, FbPort, FbUser, FbPass, Sunucu, Kayit, FAnahtarDosyasi;
  TKontrolPaneli P;
  std::unique_ptr<TDkAdConnection> Db;
  std::unique_ptr<TDkZenvaraGenelCmp> Genel;
  std::unique_ptr<TZenvaraSirketGenel> Z;
  QStringList Mesajlar;
  int Cevap = 6;
};

TEST_F(ZsgGiris, TheThirdGenerationsFormSignsInByKeysAndTheChoiceAndRightsFollow) {
  int Tamamlandi = 0;
  QString TamamlanincaSube;
  Z->OnLoginComplete = [&] {
    ++Tamamlandi;
    TamamlanincaSube = Z->AktifSubeKodu();
  };
  // The smart tab bar of the core refreshes its data at the end of the sign-in.
  TDkSmartTabs Sekmeler;
  Genel->TabMenu = &Sekmeler;
  // (The bar reads the shortcut folder of the process's first core component.)
  TDkGenelCmp *const OncekiCekirdek = gDkGenelCmp;
  if (!gDkGenelCmp)
    gDkGenelCmp = Genel.get();
  TDkGenelCmp *Cekirdek = gDkGenelCmp;
  // The shortcut folder is the signed-in user's.
  Cekirdek->LoginUserName = QStringLiteral("AHMET");
  QDir().mkpath(Cekirdek->KisayolDizini());
  QFile::remove(Cekirdek->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini"));
  {
    QFile M(Cekirdek->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini"));
    ASSERT_TRUE(M.open(QIODevice::WriteOnly));
    M.write("Ctrl+1=Rezervasyon\r\n");
  }
  EXPECT_TRUE(Sekmeler.MacroList().isEmpty());
  QStringList SecimdeGorulen, MuhasebeTipi;
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    EXPECT_EQ(Z->K_PasswordF(), F);
    // Without a dictionary only Turkish is offered.
    EXPECT_EQ(F->ComboLANG->count(), 1);
    EXPECT_EQ(F->ComboLANG->currentText(), QStringLiteral("Türkçe"));
    EXPECT_EQ(F->ComboLANG->GetValue(), QStringLiteral("türkçe"));
    // The version checks are an administrator setting of the form, on by default.
    ASSERT_NE(F->DkAdminUser1, nullptr);
    EXPECT_NE(F->DkAdminUser1->DkStore().FindItem(QStringLiteral("SURUMKONTROL")), nullptr);
    EXPECT_TRUE(F->SurumKontrol);
    EXPECT_TRUE(Odakta(F->ComboUser));
    // The user's name, Enter to the password, the password, the server page.
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClick(F->ComboUser, Qt::Key_Return);
    EXPECT_TRUE(Odakta(F->EditPass));
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli 1"));
    EXPECT_EQ(F->EditPass->text(), QStringLiteral("gizli1")) << "a blank never enters the password";
    SunucuYaz(F);
    const QString Resim = Testing::SaveScreenshot(F->grab(), QStringLiteral("ZSGPassword9.png"));
    EXPECT_FALSE(Resim.isEmpty());
    // The large logo only on a form wider than 1024 pixels, beside the card.
    const QSize Boyut = F->size();
    QWidget *Kart = F->findChild<QWidget *>(QStringLiteral("PanelKart"));
    ASSERT_NE(Kart, nullptr);
    F->resize(1280, 800);
    EXPECT_TRUE(Testing::WaitFor([&] { return F->width() == 1280; }));
    EXPECT_TRUE(F->ImageLogo->isVisible());
    EXPECT_EQ(F->ImageLogo->Caption(), QStringLiteral("Tanitor"));
    EXPECT_LT(F->ImageLogo->geometry().right(), Kart->x());
    EXPECT_LE(Kart->geometry().right(), F->width());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("ZSGPassword9Genis.png"));
    F->resize(1024, 768);
    EXPECT_TRUE(Testing::WaitFor([&] { return F->width() == 1024; }));
    EXPECT_FALSE(F->ImageLogo->isVisible());
    EXPECT_EQ(Kart->x(), (1024 - Kart->width()) / 2);
    F->resize(Boyut);
    // The company choice: "abc" filters, Enter walks to "Tamam".
    WhenModal<TK_ZSGSirketSec9F>(
        [&](TK_ZSGSirketSec9F *S) {
          for (int I = 0; I < S->DBGrid1->Model()->rowCount(); ++I) {
            SecimdeGorulen << S->DBGrid1->Model()->index(I, 0).data().toString();
            MuhasebeTipi << S->DBGrid1->Model()->index(I, 4).data().toString();
          }
          S->SirketAra->Execute();
          EXPECT_TRUE(Odakta(S->EditArama));
          QTest::keyClicks(S->EditArama, QStringLiteral("abc"));
          EXPECT_EQ(S->DBGrid1->Model()->rowCount(), 1);
          EXPECT_EQ(S->ComboSube->count(), 2);
          EXPECT_EQ(S->ComboYil->currentText(), QStringLiteral("2024"));
          Testing::SaveScreenshot(S->grab(), QStringLiteral("ZSGSirketSec9.png"));
          QTest::keyClick(S->EditArama, Qt::Key_Return);
          EXPECT_TRUE(Odakta(S->DBGrid1));
          QTest::keyClick(S->DBGrid1, Qt::Key_Return);
          EXPECT_TRUE(Odakta(S->ComboSube));
          QTest::keyClick(S->ComboSube, Qt::Key_Down);
          QTest::keyClick(S->ComboSube, Qt::Key_Return);
          EXPECT_TRUE(Odakta(S->ComboYil));
          QTest::keyClick(S->ComboYil, Qt::Key_Return);
          EXPECT_TRUE(Odakta(S->BtnTamam));
          QTest::keyClick(S->BtnTamam, Qt::Key_Return);
        },
        20000);
    QTest::keyClick(F->EditPass, Qt::Key_Return);
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(0)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Tamamlandi, 1);
  EXPECT_EQ(Z->K_PasswordF(), nullptr);
  EXPECT_EQ(Sekmeler.MacroList(), QStringList{QStringLiteral("Ctrl+1=Rezervasyon")});
  Genel->TabMenu = nullptr;
  gDkGenelCmp = OncekiCekirdek;
  // The request: the name as typed, the MD5 text of the password without the blank.
  ASSERT_EQ(LoginIstekleri().size(), 1);
  EXPECT_TRUE(LoginIstekleri().first().contains(QStringLiteral("^MUSERNAME=AHMET^MPASSWORD=") +
                                               TUtils::MD5(QStringLiteral("gizli1")) + QStringLiteral("^M")));
  // Only the active companies the user has the program's right for.
  EXPECT_EQ(SecimdeGorulen, (QStringList{QStringLiteral("ABC"), QStringLiteral("XYZ")}));
  EXPECT_EQ(MuhasebeTipi, (QStringList{QStringLiteral("G.Muhasebe"), QStringLiteral("D.Beyan")}));
  // The choice, the session and the rights.
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("ABC"));
  EXPECT_EQ(Z->AktifCalismaYili(), QStringLiteral("2024"));
  EXPECT_EQ(Z->AktifSubeKodu(), QStringLiteral("02"));
  EXPECT_EQ(TamamlanincaSube, QStringLiteral("02"));
  EXPECT_TRUE(Z->IsLastYear);
  EXPECT_FALSE(Genel->Yetkili);
  EXPECT_EQ(Genel->LoginUserName, QStringLiteral("AHMET"));
  EXPECT_EQ(Genel->Server_IP, Sunucu);
  EXPECT_EQ(Genel->Master_DB, Z->Sirket_DB());
  EXPECT_TRUE(Z->YetkiVar(QStringLiteral("OTELPROGRAM")));
  EXPECT_FALSE(Z->YetkiVar(QStringLiteral("ZE_GENEL_ADMIN")));
  QString Ad;
  ASSERT_TRUE(Z->GetDatabaseAlias(Genel->AliasOM, QStringLiteral("S"), Ad));
  EXPECT_EQ(Ad, Testing::Home() + QStringLiteral("ABC/2024/OTEL.FDB"));
  // The login settings (no password remembered) and the server information file.
  EXPECT_EQ(Ini("USERNAME"), QStringLiteral("AHMET"));
  EXPECT_EQ(Ini("SERVERNAME"), Sunucu);
  EXPECT_EQ(Ini("PORT"), QString::number(P.Port()));
  EXPECT_EQ(Ini("HOSTS"), Sunucu);
  EXPECT_EQ(Ini("USERS"), QStringLiteral("AHMET"));
  EXPECT_EQ(Ini("USERPWD"), QString());
  EXPECT_EQ(Ini("LANGUAGE"), QStringLiteral("türkçe"));
  QFile Bilgi(Genel->IniDizini() + QStringLiteral("ServerInfo.txt"));
  ASSERT_TRUE(Bilgi.open(QIODevice::ReadOnly));
  const QString Metin = QString::fromUtf8(Bilgi.readAll());
  EXPECT_TRUE(Metin.contains(QStringLiteral("<DBFILENAME><![CDATA[") + Ad + QStringLiteral("]]></DBFILENAME>")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("<SUBE_KODU><![CDATA[02]]></SUBE_KODU>")));
  EXPECT_TRUE(Metin.contains(QStringLiteral("<PERSUSER><![CDATA[AHMET]]></PERSUSER>")));
}

TEST_F(ZsgGiris, ARememberedPasswordAndTheDefaultCompanySignInByThemselves) {
  // First sign-in: "Şifremi Hatırla" clicked, the choice made the default.
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    QTest::mouseClick(F->LabelSifremiHatirla, Qt::LeftButton);
    EXPECT_TRUE(F->CheckReMember->Checked());
    SunucuYaz(F);
    WhenModal<TK_ZSGSirketSec9F>(
        [&](TK_ZSGSirketSec9F *S) {
          QTest::mouseClick(S->CheckVarsayilan, Qt::LeftButton);
          QTest::mouseClick(S->BtnTamam, Qt::LeftButton);
        },
        20000);
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(0)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Ini("VARSAYILAN_SIRKET_BLKODU"), QStringLiteral("1"));
  EXPECT_EQ(Ini("VARSAYILAN_SIRKET_ADI"), QStringLiteral("Abc Otel"));
  EXPECT_EQ(Ini("VARSAYILAN_CALISMA_YILI"), QStringLiteral("2024"));
  EXPECT_EQ(Ini("VARSAYILAN_SUBE_KODU"), QStringLiteral("01"));
  // Sealed, never in clear.
  EXPECT_FALSE(Ini("USERPWD").isEmpty());
  EXPECT_FALSE(Ini("USERPWD").contains(QLatin1String("gizli1")));
  // The program's first login: the placeholder of 32 characters, a click on "Giriş"
  // while the automatic login waits does nothing, then the login runs by itself with the
  // remembered password and the default company (no choice shown).
  Z->AktifSirketBlKodu = 0;
  Z->SetAktifSubeKodu(QString());
  bool ZamanlayiciBekliyordu = false;
  int IstekOnce = -1;
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    EXPECT_EQ(F->EditPass->text().size(), 32);
    EXPECT_EQ(F->EditPass->text(), TUtils::MD5(QStringLiteral("gizli1")));
    EXPECT_TRUE(F->CheckReMember->Checked());
    ASSERT_TRUE(Testing::WaitFor([&] { return F->Timer1->Enabled(); }));
    ZamanlayiciBekliyordu = true;
    IstekOnce = static_cast<int>(LoginIstekleri().size());
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
    EXPECT_EQ(LoginIstekleri().size(), IstekOnce);
    // Closing is refused while it waits.
    QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
    EXPECT_TRUE(F->isVisible());
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(1)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(ZamanlayiciBekliyordu);
  ASSERT_EQ(LoginIstekleri().size(), IstekOnce + 1);
  EXPECT_TRUE(LoginIstekleri().last().contains(QStringLiteral("^MPASSWORD=") + TUtils::MD5(QStringLiteral("gizli1")) +
                                              QStringLiteral("^M")));
  EXPECT_EQ(Z->AktifSirketBlKodu, 1);
  EXPECT_EQ(Z->AktifSubeKodu(), QStringLiteral("01"));
  // The choice again: browsing to XYZ and "Vazgeç" leave the register on the active
  // company, year and branch; the default company shows in the block of its own.
  Db->ExecSQL(QStringLiteral("INSERT INTO SIRKET_YIL (BLKODU, BLMASKODU, CALISMA_YILI) VALUES (4, 2, 2025)"));
  WhenModal<TK_ZSGSirketSec9F>([&](TK_ZSGSirketSec9F *S) {
    EXPECT_TRUE(S->PanelVarsayilan->isVisible());
    EXPECT_EQ(S->LabelVarsayilanSirket->Caption(), QStringLiteral("Abc Otel"));
    EXPECT_EQ(S->ComboYil->currentText(), QStringLiteral("2024"));
    QTest::keyClick(S->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(S->ComboYil->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(S->ComboSube->currentText(), QStringLiteral("Tek"));
    QTest::mouseClick(S->BtnVazgec, Qt::LeftButton);
  });
  EXPECT_FALSE(Z->ExecuteSirketSecForm());
  EXPECT_EQ(Z->SirketKisaAdi(), QStringLiteral("Abc Otel"));
  EXPECT_EQ(Z->D_Sirket->Yil_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsString(), QStringLiteral("2024"));
  EXPECT_EQ(Z->D_Sirket->Sube_Q->FieldByName(QStringLiteral("SUBE_KODU"))->AsString(), QStringLiteral("01"));
  EXPECT_EQ(Z->AktifCalismaYili(), QStringLiteral("2024"));
}

TEST_F(ZsgGiris, TheOneTimeSMSCodeIsAskedOnceAndAWrongCodeKeepsTheWindow) {
  Db->ExecSQL(QStringLiteral("UPDATE AYAR SET SMSLI_LOGIN=1"));
  Db->ExecSQL(QStringLiteral("UPDATE PERSONEL SET CEP_TEL='5551112233'"));
  int Pencereler = 0;
  auto SmsPenceresi = [&](bool ADogru) {
    return [&, ADogru](QWidget *W) {
      ++Pencereler;
      auto *F = dynamic_cast<TK_ZSGPasswordBaseF *>(Z->K_PasswordF());
      ASSERT_NE(F, nullptr);
      EXPECT_TRUE(F->PanelSMS->isVisible());
      EXPECT_TRUE(W->isAncestorOf(F->EditSMSPWD));
      const QString Kod = Db->ExecSQLScalar(QStringLiteral("SELECT FIRST 1 SABLON FROM MAILSMS_KUYRUK ORDER BY BLKODU "
                                                           "DESC"))
                              .toString()
                              .section(QStringLiteral(": "), 1);
      EXPECT_EQ(Kod.size(), 6);
      Mesajlar.clear();
      QTest::keyClicks(F->EditSMSPWD, QStringLiteral("000000"));
      QTest::mouseClick(F->BtnSMSOK, Qt::LeftButton);
      EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Geçersiz Doğrulama Kodu!")});
      EXPECT_TRUE(W->isVisible());
      if (ADogru) {
        F->EditSMSPWD->clear();
        QTest::keyClicks(F->EditSMSPWD, Kod);
        QTest::keyClick(F->EditSMSPWD, Qt::Key_Return);
      } else {
        // The code's time runs out (the last two seconds of its three minutes, each second
        // of the countdown a fiftieth of one here).
        F->FSMSTime = 2;
        F->TimerSMS->SetInterval(20);
      }
    };
  };
  // A code left to run out: the window goes by itself and nobody is signed in.
  int Tamamlandi = 0;
  Z->OnLoginComplete = [&] { ++Tamamlandi; };
  TK_ZSGPassWord9F *Form = nullptr;
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    Form = F;
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    SunucuYaz(F);
    SmsPenceresindeYap(SmsPenceresi(false));
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    EXPECT_EQ(Tamamlandi, 0);
    EXPECT_TRUE(F->isVisible());
    EXPECT_TRUE(P.Gelen.contains(QStringLiteral("SENDLOGINSMS")));
    EXPECT_EQ(Db->ExecSQLScalar(QStringLiteral("SELECT MODUL || '/' || GONDERIM_TIPI || '/' || ALICI_ADRES || '/' || "
                                               "KAYDEDEN FROM MAILSMS_KUYRUK"))
                  .toString(),
              QStringLiteral("LOGIN/2/5551112233/AHMET"));
    // Again with the right code; a third login on the same form asks for none.
    SmsPenceresindeYap(SmsPenceresi(true));
    WhenModal<TK_ZSGSirketSec9F>([](TK_ZSGSirketSec9F *S) { QTest::mouseClick(S->BtnTamam, Qt::LeftButton); },
                                 20000);
    QTest::keyClick(F->EditPass, Qt::Key_Return);
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(0)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Pencereler, 2);
  EXPECT_EQ(Tamamlandi, 1);
  (void)Form;
}

TEST_F(ZsgGiris, TheStopsLeaveTheFormOpenAndVazgecEndsTheProgram) {
  // The first generation's dialog.
  Genel->ZenvaraVersion = ZenVrs7;
  QTcpServer Bos;
  ASSERT_TRUE(Bos.listen(QHostAddress::LocalHost, 0));
  const quint16 BosPort = Bos.serverPort();
  Bos.close();
  WhenModal<TK_ZSGPasswordF>([&](TK_ZSGPasswordF *F) {
    EXPECT_EQ(F->Caption(), QStringLiteral("Kullanıcı Girişi"));
    EXPECT_EQ(F->LabelBaslik->Caption(), QStringLiteral("Tanitor\nKullanıcı Girişi"));
    EXPECT_NE(F->PanelFirebird, nullptr);
    EXPECT_FALSE(F->BtnYARDIM->isVisible()) << "no set-up notes beside the program";
    EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("ZSGPassword.png")).isEmpty());
    QTest::keyClicks(F->EditUser, QStringLiteral("sysdba"));
    QTest::keyClick(F->EditUser, Qt::Key_Return);
    QTest::keyClicks(F->EditPass, FbPass);
    // Nothing listening.
    QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
    QTest::keyClicks(F->EditHost->lineEdit(), QStringLiteral("127.0.0.1"));
    QTest::keyClicks(F->EditPort, QString::number(BosPort));
    QTest::mouseClick(F->BtnGeri, Qt::LeftButton);
    Mesajlar.clear();
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
    EXPECT_TRUE(Mesajlar.contains(
        QStringLiteral("Server bilgisayarda Kontrol Paneli programı çalışmıyor veya gerekli ayarları yapılmamış")));
    EXPECT_TRUE(F->isVisible());
    EXPECT_TRUE(F->isEnabled());
    // The server's error.
    SunucuYaz(F);
    P.Cevap = QStringLiteral("SERVER_ERROR=Lisans|bitti");
    Mesajlar.clear();
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Lisans\nbitti"))) << Mesajlar.join(QStringLiteral("|")).toStdString();
    // The administrator sees every active company; the older year asks, No keeps the
    // choice open; Vazgeç there ends the sequence, and the form's "Vazgeç" the program.
    P.Cevap = Cevap0();
    Cevap = 7;
    WhenModal<TK_ZSGSirketSecF>(
        [&](TK_ZSGSirketSecF *S) {
          EXPECT_EQ(S->DBGrid1->Model()->rowCount(), 2);
          EXPECT_NE(S->StatusBar1, nullptr);
          S->ComboYil->setFocus();
          QTest::keyClick(S->ComboYil, Qt::Key_Up);
          EXPECT_EQ(S->ComboYil->currentText(), QStringLiteral("2023"));
          Mesajlar.clear();
          QTest::mouseClick(S->BtnTamam, Qt::LeftButton);
          EXPECT_TRUE(!Mesajlar.isEmpty() &&
                      Mesajlar.first().startsWith(QStringLiteral("Dikkat : Seçtiğiniz çalışma yılı son çalışma yılı "
                                                                 "değil.")));
          EXPECT_TRUE(S->isVisible());
          EXPECT_EQ(TK_ZSGWarningLastYearsF::Instance(), nullptr);
          QTest::mouseClick(S->BtnVazgec, Qt::LeftButton);
        },
        20000);
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
    EXPECT_TRUE(Genel->Yetkili);
    EXPECT_TRUE(F->isVisible());
    QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  });
  EXPECT_FALSE(Z->ExecutePasswordForm(0));
  EXPECT_TRUE(Genel->ProgramiKapat);
}

TEST_F(ZsgGiris, TheSecondGenerationsFormTogglesTheRememberBoxAndItsCloseImageEndsTheProgram) {
  Genel->ZenvaraVersion = ZenVrs8;
  WhenModal<TK_ZSGPassWord8F>([&](TK_ZSGPassWord8F *F) {
    EXPECT_NE(F->EditUser, nullptr);
    EXPECT_EQ(F->ComboUser, nullptr);
    EXPECT_EQ(F->BtnGiris->Caption(), QStringLiteral("Giriş"));
    EXPECT_FALSE(F->CheckReMember->Checked());
    QTest::mouseClick(F->LabelSifremiHatirla, Qt::LeftButton);
    EXPECT_TRUE(F->CheckReMember->Checked());
    QTest::mouseClick(F->LabelSifremiHatirla, Qt::LeftButton);
    EXPECT_FALSE(F->CheckReMember->Checked());
    // Closing by the window's own close is refused; the close image ends the program.
    F->Close();
    EXPECT_TRUE(F->isVisible());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("ZSGPassword8.png"));
    QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  });
  EXPECT_FALSE(Z->ExecutePasswordForm(0));
  EXPECT_TRUE(Genel->ProgramiKapat);
  EXPECT_TRUE(LoginIstekleri().isEmpty());
}

// An Ed25519 signature of the test's publisher key.
QByteArray ZsgImzala(EVP_PKEY *AAnahtar, const QByteArray &AData) {
  EVP_MD_CTX *C = EVP_MD_CTX_new();
  unsigned char Imza[64];
  size_t N = sizeof Imza;
  EVP_DigestSignInit(C, nullptr, nullptr, nullptr, AAnahtar);
  EVP_DigestSign(C, Imza, &N, reinterpret_cast<const unsigned char *>(AData.constData()), size_t(AData.size()));
  EVP_MD_CTX_free(C);
  return QByteArray(reinterpret_cast<const char *>(Imza), int(N));
}

TEST_F(ZsgGiris, ANewerClientIsOfferedAndStartsOnlyWithThePublishersSignature) {
  EVP_PKEY *Anahtar = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  EVP_PKEY *Baskasi = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  unsigned char Acik[32];
  size_t N = sizeof Acik;
  EVP_PKEY_get_raw_public_key(Anahtar, Acik, &N);
  DkSunucuKimligi::SetYayinciAnahtari(QByteArray(reinterpret_cast<const char *>(Acik), int(N)));
  QList<TShellStart> Baslatilan;
  SetShellLauncher([&](const TShellStart &S) {
    Baslatilan << S;
    return 0;
  });
  const QByteArray Setup = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(200000, 'x');
  Testing::TLoopbackHttpServer Http;
  Http.Route("/TanitorSetup", 200, Setup, "application/octet-stream");
  Http.Route("/TanitorSetup.sig", 200, ZsgImzala(Baskasi, Setup), "application/octet-stream");
  Genel->ProgramSurum = QStringLiteral("s1.02.12");
  P.Cevap = Cevap0() + QStringLiteral("^MSERVER_SURUM=1.02.13^MISSETUPEXISTS=1^MUPDATEPORT=") +
            QString::number(Http.Port());
  const QString Dosya = Genel->TempDizini() + QStringLiteral("Setup.Exe");
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    SunucuYaz(F);
    // Another key's signature: the download is refused and deleted, nothing starts.
    Mesajlar.clear();
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
    ASSERT_GE(Mesajlar.size(), 2);
    EXPECT_TRUE(Mesajlar.at(0).startsWith(QStringLiteral("Kullandığınız programın, server bilgisayarda")));
    EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Serverdan güncelleme dosyası alınamadı.\r\nGüncelleme "
                                                 "dosyasının imzası doğrulanamadı.")))
        << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Dosya));
    EXPECT_TRUE(Baslatilan.isEmpty());
    EXPECT_TRUE(F->isVisible());
    EXPECT_TRUE(F->BtnGiris->isVisible());
    EXPECT_FALSE(F->sGauge1->isVisible());
    // The publisher's: the form and the program close and the setup starts.
    Http.Route("/TanitorSetup.sig", 200, ZsgImzala(Anahtar, Setup), "application/octet-stream");
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
  });
  EXPECT_FALSE(Z->ExecutePasswordForm(0));
  EXPECT_TRUE(Genel->ProgramiKapat);
  ASSERT_EQ(Baslatilan.size(), 1);
  EXPECT_EQ(QFileInfo(Baslatilan[0].Program).canonicalFilePath(), QFileInfo(Dosya).canonicalFilePath());
  EXPECT_EQ(Baslatilan[0].Arguments.mid(0, 2), (QStringList{QStringLiteral("/NOCANCEL"), QStringLiteral("/SILENT")}));
  QFile F(Dosya);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), Setup);
  SetShellLauncher({});
  DkSunucuKimligi::SetYayinciAnahtari(QByteArray());
  EVP_PKEY_free(Anahtar);
  EVP_PKEY_free(Baskasi);
}

TEST_F(ZsgGiris, TheCompanySearchChoosesTheOnlyMatchOnEnter) {
  Genel->Yetkili = true;
  Z->D_Sirket->Sirket_DB->Params()->SetText(Db->Params()->Text());
  Z->D_Sirket->Sirket_DB->LoginPrompt = false;
  Z->D_Sirket->Sirket_DB->SetDriverName(QStringLiteral("IB"));
  Z->D_Sirket->Sirket_DB->Open();
  QStringList Listelenen;
  WhenModal<TA_ZSGSirketAramaF>([&](TA_ZSGSirketAramaF *A) {
    EXPECT_TRUE(Odakta(A->EditArama));
    // "a" lists every company with an e in its code (the inactive one too); F2 searches.
    QTest::keyClicks(A->EditArama, QStringLiteral("a"));
    QTest::keyClick(A->EditArama, Qt::Key_F2);
    for (int I = 0; I < A->DBGrid1->Model()->rowCount(); ++I)
      Listelenen << A->DBGrid1->Model()->index(I, 0).data().toString();
    EXPECT_EQ(A->StatusBar1->Panels(0)->Text(), QStringLiteral("Kayıt Sayısı : 2"));
    // The trade name: "konak" in any case, one match, Enter chooses it.
    A->RadioKriter->SetItemIndex(2);
    QTest::keyClick(A->EditArama, Qt::Key_F3);
    EXPECT_TRUE(A->EditArama->text().isEmpty());
    QTest::keyClicks(A->EditArama, QStringLiteral("konak"));
    QTest::keyClick(A->EditArama, Qt::Key_Return);
  });
  EXPECT_EQ(Z->ExecuteSirketAraForm(), 2);
  EXPECT_EQ(Listelenen, (QStringList{QStringLiteral("ABC"), QStringLiteral("KAPALI")}));
  // Esc: nothing chosen.
  WhenModal<TA_ZSGSirketAramaF>([](TA_ZSGSirketAramaF *A) { QTest::keyClick(A->EditArama, Qt::Key_Escape); });
  EXPECT_EQ(Z->ExecuteSirketAraForm(), 0);
}

TEST_F(ZsgGiris, OnMSSQLServerTheRegisterGoesToTheInstanceOnTheTypedHost) {
  P.Cevap = Cevap0().replace(QStringLiteral("SERVER_DBTYPE=0"), QStringLiteral("SERVER_DBTYPE=1")) +
            QStringLiteral("^MDB_INSTANCE=SRV1\\SQLEXPRESS^MDB_OSAUTHENT=Yes");
  // There is no MS SQL Server here: the connection's own error ends the attempt.
  QStringList Hatalar;
  Application->OnException = [&](TObject *, const Exception &E) { Hatalar << E.Message; };
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    QTest::mouseClick(F->BtnSunucuAyarlari, Qt::LeftButton);
    QTest::keyClicks(F->EditHost->lineEdit(), QStringLiteral("127.0.0.1"));
    F->EditPort->clear();
    QTest::keyClicks(F->EditPort, QString::number(P.Port()));
    QTest::mouseClick(F->BtnGeri, Qt::LeftButton);
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    EXPECT_TRUE(F->isVisible());
    QTest::mouseClick(F->BtnKapat, Qt::LeftButton);
  });
  EXPECT_FALSE(Z->ExecutePasswordForm(0));
  Application->OnException = nullptr;
  EXPECT_EQ(Z->Sirket_DB()->DriverName(), QStringLiteral("MSSQL"));
  EXPECT_EQ(Z->Sirket_DB()->Params()->Text(),
            QStringLiteral("Database=SIRKETLER.FDB\r\nServer=127.0.0.1\\SQLEXPRESS\r\nOSAuthent=Yes\r\nUser_Name=") +
                FbUser + QStringLiteral("\r\nPassword=") + FbPass + QStringLiteral("\r\nApp=") +
                QCoreApplication::applicationFilePath() + QStringLiteral("\r\nDriverID=MSSQL\r\n"));
  EXPECT_EQ(Genel->DBServer, QStringLiteral("127.0.0.1\\SQLEXPRESS"));
  EXPECT_TRUE(Genel->DBOSAuthent);
  ASSERT_EQ(Hatalar.size(), 1);
  EXPECT_TRUE(Hatalar.first().contains(QLatin1String("MSSQL"))) << Hatalar.first().toStdString();
}

TEST_F(ZsgGiris, AnotherLanguageTranslatesTheFormAndIsRemembered) {
  Genel->ZenvaraVersion = ZenVrs7;
  const QString Dizin = ProgramFolder() + QStringLiteral("Language/");
  QDir().mkpath(Dizin);
  {
    QFile L(Dizin + QStringLiteral("english.lng"));
    ASSERT_TRUE(L.open(QIODevice::WriteOnly));
    L.write(QStringLiteral("[english]\nKullanıcı Girişi=User Login\nTamam=OK\nŞifremi Hatırla=Remember me\n"
                           "Tablo Yerleşimi=Table Layout\n")
                .toUtf8());
  }
  // The grids' settings form of the program, made before the sign-in.
  TDkRxDBGridPopup Izgara;
  ASSERT_NE(DkRxDBGridGenelF(), nullptr);
  EXPECT_EQ(DkRxDBGridGenelF()->MenuTabloYerlesimi->Caption(), QStringLiteral("Tablo Yerleşimi"));
  // The host gives the core and the company login one dictionary.
  TFileSearch Sozluk;
  Z->FileSearch = &Sozluk;
  Genel->FileSearch = &Sozluk;
  WhenModal<TK_ZSGPasswordF>([&](TK_ZSGPasswordF *F) {
    // Only the languages whose files are there; Turkish always.
    ASSERT_EQ(F->ComboLANG->count(), 2);
    EXPECT_EQ(F->ComboLANG->itemText(1), QStringLiteral("English"));
    EXPECT_EQ(F->Caption(), QStringLiteral("Kullanıcı Girişi"));
    F->ComboLANG->setFocus();
    QTest::keyClick(F->ComboLANG, Qt::Key_Down);
    EXPECT_EQ(F->Caption(), QStringLiteral("User Login"));
    EXPECT_EQ(F->LabelBaslik->Caption(), QStringLiteral("Tanitor\nUser Login"));
    EXPECT_EQ(F->BtnGiris->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(F->CheckReMember->Caption(), QStringLiteral("Remember me"));
    Testing::SaveScreenshot(F->grab(), QStringLiteral("ZSGPasswordEnglish.png"));
    // Back to Turkish: the original texts.
    QTest::keyClick(F->ComboLANG, Qt::Key_Up);
    EXPECT_EQ(F->Caption(), QStringLiteral("Kullanıcı Girişi"));
    EXPECT_EQ(F->BtnGiris->Caption(), QStringLiteral("Tamam"));
    QTest::keyClick(F->ComboLANG, Qt::Key_Down);
    // Enter in the language box goes on to the user.
    QTest::keyClick(F->ComboLANG, Qt::Key_Return);
    EXPECT_TRUE(Odakta(F->EditUser));
    QTest::keyClicks(F->EditUser, QStringLiteral("AHMET"));
    QTest::keyClick(F->EditUser, Qt::Key_Return);
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    SunucuYaz(F);
    WhenModal<TK_ZSGSirketSecF>([](TK_ZSGSirketSecF *S) { QTest::mouseClick(S->BtnTamam, Qt::LeftButton); },
                                20000);
    QTest::mouseClick(F->BtnGiris, Qt::LeftButton);
  });
  const bool Tamam = Z->ExecutePasswordForm(0);
  Z->FileSearch = nullptr;
  Genel->FileSearch = nullptr;
  QDir(Dizin).removeRecursively();
  ASSERT_TRUE(Tamam) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Ini("LANGUAGE"), QStringLiteral("english"));
  EXPECT_TRUE(Z->ChangedLangFile);
  EXPECT_EQ(DkRxDBGridGenelF()->MenuTabloYerlesimi->Caption(), QStringLiteral("Table Layout"));
}

TEST_F(ZsgGiris, OfflineTheThirdGenerationLetsNobodyInWithoutAnOfflineBranch) {
  P.Cevap = Cevap0() + QStringLiteral("^MOFFLINEMODE=1");
  const QString SubeMesaji = QStringLiteral(
      "Dikkat : Şube kaydı yapılmamış yada\r\nkullanabileceğiniz şube kaydı yok.\r\nLütfen yöneticinize başvurun.");
  const QString YoneticiMesaji = QStringLiteral("Dikkat : Offline kullanıcı girişlerinde sistem yöneticisi ile giriş "
                                                "yapılamaz. \r\nLütfen kullanıcı tanımı yapınız.");
  // XYZ has one branch: the choice takes it, the sign-in stops at the branch.
  auto XyzSec = [] {
    WhenModal<TK_ZSGSirketSec9F>(
        [](TK_ZSGSirketSec9F *S) {
          QTest::keyClick(S->DBGrid1, Qt::Key_Down);
          QTest::mouseClick(S->BtnTamam, Qt::LeftButton);
        },
        20000);
  };
  int Tamamlandi = 0;
  Z->OnLoginComplete = [&] { ++Tamamlandi; };
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    Yaz9(F, QStringLiteral("AHMET"), QStringLiteral("gizli1"));
    XyzSec();
    Mesajlar.clear();
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    // (A stop reaches the message hook twice: as the stop and as the information.)
    Mesajlar.removeDuplicates();
    EXPECT_EQ(Mesajlar, QStringList{SubeMesaji}) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(F->isVisible());
    // The administrator: the offline stop of his own.
    F->ComboUser->lineEdit()->clear();
    QTest::keyClicks(F->ComboUser, FbUser);
    F->EditPass->clear();
    QTest::keyClicks(F->EditPass, FbPass);
    XyzSec();
    Mesajlar.clear();
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    EXPECT_TRUE(Genel->Yetkili);
    // (A stop reaches the message hook twice: as the stop and as the information.)
    Mesajlar.removeDuplicates();
    EXPECT_EQ(Mesajlar, QStringList{YoneticiMesaji}) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(F->isVisible());
    // The user's record code in the branch's offline users: in, with that branch.
    Db->ExecSQL(QStringLiteral("UPDATE SUBE SET KULLANICILAR_OFFLINE='(7)' WHERE BLSRKODU=2"));
    F->ComboUser->lineEdit()->clear();
    QTest::keyClicks(F->ComboUser, QStringLiteral("AHMET"));
    F->EditPass->clear();
    QTest::keyClicks(F->EditPass, QStringLiteral("gizli1"));
    XyzSec();
    QTest::keyClick(F->EditPass, Qt::Key_Return);
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(0)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Tamamlandi, 1);
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("XYZ"));
  EXPECT_EQ(Z->AktifSubeKodu(), QStringLiteral("01"));
}

TEST_F(ZsgGiris, AServerOnAnotherDateIsToldAndItsDateRules) {
  // The register's server: its clock as the test sets it.
  QString SunucuSaati;
  TADConnection::DriverFactory = [&](const QString &ADriver) -> std::unique_ptr<DbDriver::IDbConnection> {
    auto C = std::make_unique<Testing::THookedDbConnection>(DbDriver::CreateDbConnection(ADriver));
    C->OnPrepare = [&](QString &ASql) {
      if (!SunucuSaati.isEmpty() && ASql.startsWith(QLatin1String("SELECT CURRENT_TIMESTAMP")))
        ASql = QStringLiteral("SELECT CAST('") + SunucuSaati + QStringLiteral("' AS TIMESTAMP) FROM RDB$DATABASE");
    };
    return C;
  };
  const QString Uyari = QStringLiteral("Dikkat : Server sistem tarihi ile bilgisayarınızdaki sistem\r\ntarihi "
                                       "uyuşmuyor.Tüm tarih işlemleri server tarihi üzerinden yapılacaktır.");
  auto Giris = [&] {
    WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
      Yaz9(F, QStringLiteral("AHMET"), QStringLiteral("gizli1"));
      WhenModal<TK_ZSGSirketSec9F>([](TK_ZSGSirketSec9F *S) { QTest::mouseClick(S->BtnTamam, Qt::LeftButton); },
                                   20000);
      QTest::keyClick(F->EditPass, Qt::Key_Return);
    });
    return Z->ExecutePasswordForm(0);
  };
  // The same date: nothing said.
  Mesajlar.clear();
  EXPECT_TRUE(Giris());
  EXPECT_FALSE(Mesajlar.contains(Uyari));
  EXPECT_EQ(std::floor(Genel->ServerDate), std::floor(static_cast<double>(Date())));
  // Another date: told, and the sign-in goes on with the server's date.
  SunucuSaati = QStringLiteral("2001-02-03 10:00:00");
  Mesajlar.clear();
  const bool Tamam = Giris();
  TADConnection::DriverFactory = nullptr;
  EXPECT_TRUE(Tamam) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Mesajlar.count(Uyari), 1);
  EXPECT_EQ(std::floor(Genel->ServerDate), static_cast<double>(EncodeDate(2001, 2, 3)));
}

TEST_F(ZsgGiris, TheCommandLineSignsInWithItsUserCompanyAndYear) {
  // The host program starts it as: <company> <year> <user> <password>. (A register whose
  // texts are Unicode, too.)
  P.Cevap = Cevap0() + QStringLiteral("^MSERVER_ISUNICODE=1");
  Z->IniFile->WriteString(QString(), QStringLiteral("SERVERNAME"), Sunucu);
  Z->IniFile->WriteString(QString(), QStringLiteral("PORT"), QString::number(P.Port()));
  int Tamamlandi = 0;
  Z->OnLoginComplete = [&] { ++Tamamlandi; };
  {
    TK_ZSGPassWord9F F(Z.get());
    F.DkZSG = Z.get();
    F.ProgramIlk = true;
    F.Argumanlar = {QStringLiteral("ABC"), QStringLiteral("2023"), QStringLiteral("AHMET"), QStringLiteral("gizli1")};
    EXPECT_EQ(F.ShowModal(), mrOk) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    // The form's copy of the password is gone once read.
    EXPECT_EQ(F.Argumanlar.at(3), QStringLiteral("******"));
    EXPECT_EQ(F.EditPass->text(), TUtils::MD5(QStringLiteral("gizli1")));
  }
  EXPECT_EQ(Tamamlandi, 1);
  ASSERT_EQ(LoginIstekleri().size(), 1);
  EXPECT_TRUE(LoginIstekleri().first().contains(QStringLiteral("^MUSERNAME=AHMET^MPASSWORD=") +
                                               TUtils::MD5(QStringLiteral("gizli1")) + QStringLiteral("^M")));
  EXPECT_EQ(Z->AktifSirketKodu, QStringLiteral("ABC"));
  EXPECT_EQ(Z->AktifCalismaYili(), QStringLiteral("2023"));
  EXPECT_EQ(Z->AktifSubeKodu(), QString());
  // The register's text fields became wide ones before it opened.
  TField *Kisa = Z->D_Sirket->Sirket_Q->FieldByName(QStringLiteral("KISA_ADI"));
  EXPECT_NE(dynamic_cast<TWideStringField *>(Kisa), nullptr);
  EXPECT_EQ(Kisa->AsString(), QStringLiteral("Abc Otel"));
  EXPECT_EQ(Kisa->Size, 30);
  EXPECT_NE(dynamic_cast<TWideMemoField *>(Z->D_Sirket->Sube_Q->FindField(QStringLiteral("KULLANICILAR"))), nullptr);
  // A year the company does not have: the stop, and the form waits for the user.
  {
    TK_ZSGPassWord9F F(Z.get());
    F.DkZSG = Z.get();
    F.ProgramIlk = true;
    F.Argumanlar = {QStringLiteral("ABC"), QStringLiteral("2019"), QStringLiteral("AHMET"), QStringLiteral("gizli1")};
    Mesajlar.clear();
    WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *W) {
      EXPECT_TRUE(Testing::WaitFor([&] { return !Mesajlar.isEmpty(); }, 20000));
      Mesajlar.removeDuplicates();
      EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Varsayılan çalışma yılı bulunamadı.")});
      EXPECT_TRUE(W->isVisible());
      QTest::mouseClick(W->BtnKapat, Qt::LeftButton);
    });
    EXPECT_NE(F.ShowModal(), mrOk);
  }
  EXPECT_EQ(Tamamlandi, 1);
  Genel->SetDBIsUnicode(false);
}

TEST_F(ZsgGiris, TheVersionChecksStopTheSignInAtAnOlderServerOrControlPanel) {
  Genel->ProgramSurum = QStringLiteral("s1.02.13");
  const QString Cevap = Cevap0().replace(QStringLiteral("^MKP_VERSION=9.02.13"), QString()) +
                        QStringLiteral("^MSERVER_SURUM=1.02.12^MISSETUPEXISTS=1");
  int Tamamlandi = 0;
  Z->OnLoginComplete = [&] { ++Tamamlandi; };
  WhenModal<TK_ZSGPassWord9F>([&](TK_ZSGPassWord9F *F) {
    Yaz9(F, QStringLiteral("AHMET"), QStringLiteral("gizli1"));
    // An older program on the server: no update offered; the versions must be equal.
    Z->RequiredVersionCont = true;
    P.Cevap = Cevap + QStringLiteral("^MKP_VERSION=9.02.13");
    Mesajlar.clear();
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    Mesajlar.removeDuplicates();
    ASSERT_EQ(Mesajlar.size(), 1) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Mesajlar.first(),
              QStringLiteral("Problem : \r\nServer-Client sürüm uyuşmazlığı;\r\nServer Bilgisayarda kullanılan sürüm : "
                             "1.02.12\r\nClient Bilgisayarda kullanılan sürüm : s1.02.13\r\nÇözüm : \r\nBilgisayarınıza "
                             "serverda kurulu olan program sürümünü yükleyiniz..."));
    EXPECT_TRUE(F->isVisible());
    // The control panel: seven characters against the required 9.02.13.
    Z->RequiredVersionCont = false;
    P.Cevap = Cevap + QStringLiteral("^MKP_VERSION=9.02.12");
    Mesajlar.clear();
    QTest::keyClick(F->EditPass, Qt::Key_Return);
    Mesajlar.removeDuplicates();
    ASSERT_EQ(Mesajlar.size(), 1) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Mesajlar.first().startsWith(QStringLiteral("Problem : \r\nKontrol paneli sürüm uyuşmazlığı;\r\nServer "
                                                           "Bilgisayarda kullanılan sürüm : 9.02.12\r\nGerekli olan "
                                                           "sürüm : 9.02.13\r\n")));
    EXPECT_EQ(Tamamlandi, 0);
    P.Cevap = Cevap + QStringLiteral("^MKP_VERSION=9.02.130");
    WhenModal<TK_ZSGSirketSec9F>([](TK_ZSGSirketSec9F *S) { QTest::mouseClick(S->BtnTamam, Qt::LeftButton); },
                                 20000);
    QTest::keyClick(F->EditPass, Qt::Key_Return);
  });
  ASSERT_TRUE(Z->ExecutePasswordForm(0)) << Mesajlar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Tamamlandi, 1);
}

} // namespace ZsgGirisTest

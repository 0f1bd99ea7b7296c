// The integrator portal's browser: the portal address of each integrator, live and test,
// its login form filled and submitted to a loopback HTTPS portal, a portal that never
// answers, the address edit, and a download.
#include "misafira/shell/K_WebBrowserU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"
#include "testing/BrowserTrust.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/Screenshot.h"
#include "testing/TestCertificates.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using K_WebBrowserU::TPortalGiris;

namespace {

[[maybe_unused]] testing::Environment *const gEnvironment =
    testing::AddGlobalTestEnvironment(new Testing::TBrowserTrustEnvironment);

// The three login pages with the element ids the fill scripts write into; each submits to
// /giris, which the server records.
QByteArray GirisSayfasi(int AEntegrator) {
  switch (AEntegrator) {
  case 1:
    return R"HTML(<html><head><title>DTP</title><script>function btnLogin_OnClick(){document.forms[0].submit();}</script>
</head><body><form method="post" action="/giris"><input id="txtCorporateCode" name="firma">
<input id="txtLoginName" name="kullanici"><input id="txtLoginPassword" name="sifre" type="password">
</form></body></html>)HTML";
  case 2:
    return R"HTML(<html><head><title>EDM</title></head><body><form method="post" action="/giris">
<input id="loginUserName" name="kullanici"><input id="loginPassword" name="sifre" type="password">
<input id="btnLogin" type="submit" value="Giriş"></form></body></html>)HTML";
  default:
    return R"HTML(<html><head><title>izibiz</title></head><body><form method="post" action="/giris">
<input id="username" name="kullanici"><input id="password" name="sifre" type="password">
<span id="spnLoginSubmit" onclick="document.forms[0].submit()">Giriş</span></form></body></html>)HTML";
  }
}

class TK_WebBrowserTest : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    Sunucu();
  }
  // The loopback portal: the login page of integrator Sayfa on every path, /giris records.
  void Sunucu() {
    const Testing::TTestCertificates &C = Testing::TestCertificates();
    ASSERT_TRUE(C.Error.isEmpty()) << C.Error.toStdString();
    Server = std::make_unique<Testing::TLoopbackHttpServer>(C.ServerCertPem, C.ServerKeyPem);
    Server->SetHandler([this](const Testing::TLoopbackHttpServer::TRequest &R, Testing::TLoopbackHttpServer::TRoute &A) {
      A.ContentType = "text/html; charset=utf-8";
      if (R.Path == "/giris") {
        A.Body = "<html><head><title>Hoş geldiniz</title></head><body>Giriş yapıldı</body></html>";
        return true;
      }
      if (R.Path == "/dosya") {
        A.ContentType = "application/octet-stream";
        A.Headers << "Content-Disposition: attachment; filename=\"fatura_listesi.csv\"";
        A.Body = "FATURANO;TUTAR\nA1;100\n";
        return true;
      }
      A.Body = GirisSayfasi(Sayfa);
      return true;
    });
    for (int E = 1; E <= 3; ++E)
      for (bool T : {false, true})
        K_WebBrowserU::PortalSunucusu(E, T) = Server->Url(QString());
    QFile::remove(Testing::Home() + "efatura_server.txt");
  }
  void TearDown() override {
    if (Form)
      delete Form.data();
    Testing::Settle();
    TVeriModuluTesti::TearDown();
  }

  // The first request of the portal's page and the fields the login form submitted.
  QUrlQuery Gonderilen() {
    EXPECT_TRUE(Testing::WaitFor(
        [&] {
          for (const auto &R : Server->Received()) {
            if (R.Path == "/giris")
              return true;
          }
          return false;
        },
        10000));
    for (const auto &R : Server->Received()) {
      if (R.Path == "/giris")
        return QUrlQuery(QString::fromUtf8(QByteArray(R.Body).replace('+', ' ')));
    }
    return QUrlQuery();
  }

  std::unique_ptr<Testing::TLoopbackHttpServer> Server;
  int Sayfa = 1;
  QPointer<TK_WebBrowserF> Form;
};

// The portal host of an installation comes from its settings, else the built-in one.
TEST(K_WebBrowserPortal, TheInstallationsHostComesFirst) {
  const QString Ayar = ProgramFolder() + QStringLiteral("Settings/Kurulum.ini");
  QDir().mkpath(ProgramFolder() + QStringLiteral("Settings"));
  QFile::remove(Ayar);
  const QString Yerlesik = K_WebBrowserU::PortalSunucusu(3, false);
  EXPECT_EQ(K_WebBrowserU::PortalAdresi(3), Yerlesik + QStringLiteral("/auth/login"));
  {
    QFile F(Ayar);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[Portal]\nEntegrator3=https://portal.otelin.example/\n");
  }
  EXPECT_EQ(K_WebBrowserU::PortalAdresi(3), QStringLiteral("https://portal.otelin.example/auth/login"));
  QFile::remove(Ayar);
}

TEST_F(TK_WebBrowserTest, ThePortalOfEachIntegratorOpensAndItsLoginArrivesUnchanged) {
  struct TCase {
    int Entegrator;
    bool TestModu;
    QByteArray Yol;
  } Cases[] = {
      {2, true, "/EFaturaUI21ea/Login.aspx"},
      {2, false, "/EFaturaUI/Login.aspx"},
      {1, true, "/login/index.html?returnUrl=/layouts/login.aspx"},
      {3, false, "/auth/login"},
  };
  const QString Sifre = QStringLiteral(R"(a"b\c'd</script>%&ş)");
  for (const TCase &C : Cases) {
    Sunucu();
    Sayfa = C.Entegrator;
    if (C.TestModu) {
      QFile F(Testing::Home() + "efatura_server.txt");
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    Form = TK_WebBrowserF::PortalAc(C.Entegrator, TPortalGiris{"FRM01", "otel.kullanici", Sifre}, 10000);
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->Caption(), "e-Fatura Portal");
    const QUrlQuery Q = Gonderilen();
    ASSERT_FALSE(Server->Received().isEmpty());
    EXPECT_EQ(Server->Received().first().Path, C.Yol) << C.Entegrator;
    EXPECT_EQ(Q.queryItemValue("kullanici", QUrl::FullyDecoded), "otel.kullanici") << C.Entegrator;
    EXPECT_EQ(Q.queryItemValue("sifre", QUrl::FullyDecoded), Sifre) << C.Entegrator;
    if (C.Entegrator == 1) {
      EXPECT_EQ(Q.queryItemValue("firma", QUrl::FullyDecoded), "FRM01");
    }
    // The address edit follows the page once its title changes.
    EXPECT_TRUE(Testing::WaitFor([&] { return Form->EdtAdres->Text().endsWith("/giris"); }, 5000))
        << Form->EdtAdres->Text().toStdString();
    if (C.Entegrator == 2 && C.TestModu) {
      EXPECT_FALSE(Testing::SaveScreenshot(Form->grab(), "WebBrowser_Portal.png").isEmpty());
    }
    delete Form.data();
    Testing::Settle();
  }
}

TEST_F(TK_WebBrowserTest, TheMenuRowLogsInWithTheStoredPortalUser) {
  // The settings row as the settings form stores it; no e-document component: integrator 1.
  Calistir(QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU, ENTEGRATOR, FIRMA_KODU, PORTAL_USER, PORTAL_PWD) "
                          "VALUES (1, 2, 'FIRMA1', 'portal.kullanici', ENDECRYPT(?, 8))"),
           {QStringLiteral(R"(P"7\x)")});
  ASSERT_EQ(EFaturaOtel, nullptr);
  K_WebBrowserU::PortalKaydet();
  KayitliKomutuCalistir(QStringLiteral("YEFaturaPortal1"));
  Form = K_WebBrowserF;
  ASSERT_TRUE(Form);
  const QUrlQuery Q = Gonderilen();
  EXPECT_EQ(Server->Received().first().Path, "/");
  EXPECT_EQ(Q.queryItemValue("firma", QUrl::FullyDecoded), "FIRMA1");
  EXPECT_EQ(Q.queryItemValue("kullanici", QUrl::FullyDecoded), "portal.kullanici");
  EXPECT_EQ(Q.queryItemValue("sifre", QUrl::FullyDecoded), R"(P"7\x)");
  // The cache and cookies are kept under the signed-in user's name.
  EXPECT_TRUE(QFileInfo(Testing::Home() + "Temp/Chrome/RESEPSIYON").isDir());
}

TEST_F(TK_WebBrowserTest, APortalThatNeverAnswersIsStillShownThenTheAddressEditDownloadsAndLoadErrors) {
  // A portal host that takes the connection and never answers.
  QTcpServer Silent;
  ASSERT_TRUE(Silent.listen(QHostAddress::LocalHost));
  K_WebBrowserU::PortalSunucusu(2, false) = QStringLiteral("https://127.0.0.1:%1").arg(Silent.serverPort());
  // Its wait runs out whatever its length: a fifth of a second here.
  Form = TK_WebBrowserF::PortalAc(2, TPortalGiris{"", "u", "p"}, 200);
  ASSERT_TRUE(Form);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Server->Requests(), 0);

  // The user types an address and presses Enter; then "Geri" goes back.
  Sayfa = 3;
  Form->activateWindow();
  Form->EdtAdres->setFocus();
  Form->EdtAdres->selectAll();
  QTest::keyClicks(Form->EdtAdres, Server->Url("/auth/login"));
  QTest::keyClick(Form->EdtAdres, Qt::Key_Return);
  ASSERT_TRUE(Testing::WaitFor([&] { return Server->Requests() >= 1; }, 10000));
  EXPECT_EQ(Server->Last().Path, "/auth/login");
  EXPECT_TRUE(Testing::WaitFor([&] { return Form->DkChromium1->View()->title() == "izibiz"; }, 10000));

  // A download: saved under the name the site suggests, after the save dialog.
  QTemporaryDir Klasor;
  Form->IndirmeKlasoru = Klasor.path();
  QStringList Acilan;
  SetShellLauncher([&](const TShellStart &AStart) {
    Acilan << AStart.Document.toLocalFile();
    return 0;
  });
  bool Kabul = false;
  QTimer Izle;
  QObject::connect(&Izle, &QTimer::timeout, [&] {
    for (QWidget *W : QApplication::topLevelWidgets()) {
      if (auto *D = qobject_cast<QFileDialog *>(W); D && D->isVisible() && !Kabul) {
        Kabul = true;
        QMetaObject::invokeMethod(D, "accept", Qt::QueuedConnection);
      }
    }
  });
  Izle.start(50);
  Form->DkChromium1->LoadURL(Server->Url("/dosya"));
  ASSERT_TRUE(Testing::WaitFor([&] { return !Form->SonIndirilen.isEmpty(); }, 10000));
  EXPECT_TRUE(Kabul);
  EXPECT_EQ(QFileInfo(Form->SonIndirilen).fileName(), "fatura_listesi.csv");
  QFile F(Form->SonIndirilen);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "FATURANO;TUTAR\nA1;100\n");
  EXPECT_EQ(Form->StatusBar1->Panels(0)->Text(), "Dosya indirme işlemi tamamlandı");
  EXPECT_EQ(Acilan, QStringList{Form->SonIndirilen});
  SetShellLauncher({});

  // A load error is reported only for the dashboard addresses.
  QTcpServer Kapali;
  ASSERT_TRUE(Kapali.listen(QHostAddress::LocalHost));
  const quint16 Port = Kapali.serverPort();
  Kapali.close();
  // Each load waited for until it has failed (the form outlives the test's body: the
  // handler holds its own count).
  auto Bitenler = std::make_shared<int>(0);
  Form->DkChromium1->Chromium()->OnLoadingStateChange = [Bitenler](TObject *, bool AYukleniyor, bool, bool) {
    if (!AYukleniyor)
      ++*Bitenler;
  };
  for (const char *Yol : {"/baska", "/wwwrootdashboard"}) {
    const int Once = *Bitenler;
    Form->DkChromium1->LoadURL(QStringLiteral("https://127.0.0.1:%1%2").arg(Port).arg(QLatin1String(Yol)));
    ASSERT_TRUE(Testing::WaitFor([&] { return *Bitenler > Once; }, 10000)) << Yol;
  }
  ASSERT_TRUE(Testing::WaitFor([&] { return !Mesajlar.isEmpty(); }, 5000));
  ASSERT_EQ(Mesajlar.size(), 1) << Mesajlar.join("|").toStdString();
  EXPECT_TRUE(Mesajlar[0].startsWith("Sayfa yüklemedi!\r\nHata Kodu : ")) << Mesajlar[0].toStdString();
  EXPECT_TRUE(Mesajlar[0].contains("\r\nHata Mesajı : ")) << Mesajlar[0].toStdString();

  // F12 pressed and released in the page opens the developer tools.
  QWidget *Proxy = Form->DkChromium1->View()->focusProxy();
  ASSERT_NE(Proxy, nullptr);
  QKeyEvent Down(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QKeyEvent Up(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
  QCoreApplication::sendEvent(Proxy, &Down);
  EXPECT_EQ(Form->DkChromium1->Chromium()->DevToolsView(), nullptr);
  QCoreApplication::sendEvent(Proxy, &Up);
  ASSERT_NE(Form->DkChromium1->Chromium()->DevToolsView(), nullptr);
  EXPECT_TRUE(Form->DkChromium1->Chromium()->DevToolsView()->isVisible());
  Form->DkChromium1->Chromium()->CloseDevTools();

  // "Kapat" frees the form.
  QTest::mouseClick(Form->BtnKapat, Qt::LeftButton);
  EXPECT_TRUE(Testing::WaitFor([&] { return Form.isNull(); }, 5000));
}


// Answers the next visible file dialog of the given name with the file ADosya (empty: cancels it).
class TDialogCevap {
public:
  TDialogCevap(const QString &AObjectName, const QString &ADosya) {
    QObject::connect(&FTimer, &QTimer::timeout, [this, AObjectName, ADosya] {
      for (QWidget *W : QApplication::topLevelWidgets()) {
        auto *D = qobject_cast<QFileDialog *>(W);
        if (!D || !D->isVisible() || D->objectName() != AObjectName || Cevaplandi)
          continue;
        Cevaplandi = true;
        if (ADosya.isEmpty()) {
          QMetaObject::invokeMethod(D, "reject", Qt::QueuedConnection);
        } else {
          // The user types the whole path into the name box and presses Enter.
          QTimer::singleShot(0, D, [D, ADosya] {
            auto *Ad = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!Ad)
              return;
            Ad->setFocus();
            Ad->selectAll();
            QTest::keyClicks(Ad, ADosya);
            QTest::keyClick(Ad, Qt::Key_Return);
          });
        }
      }
    });
    FTimer.start(50);
  }
  bool Cevaplandi = false;

private:
  QTimer FTimer;
};

// The options: "Yazdır - (PDF)" of the page's context menu asks for a file name and prints
// the page into it; Enter that a control leaves to the form becomes Ctrl+M to that control; a cancelled download says so in the user's language; the form is sized by the
// workstation's settings when it is made.
TEST_F(TK_WebBrowserTest, ThePageGoesIntoAPdfEnterBecomesCtrlMAndTheTextsAreTranslated) {
  QList<TForm *> Boyutlanan;
  gDkZenvaraGenel->OnFormBoyutlandir = [&](TObject *AForm, DkGenel::TDkFormGosterimTipi, bool) {
    Boyutlanan << dynamic_cast<TForm *>(AForm);
  };
  Sayfa = 3;
  Form = TK_WebBrowserF::PortalAc(3, TPortalGiris{"", "u", "p"}, 10000);
  gDkZenvaraGenel->OnFormBoyutlandir = nullptr;
  ASSERT_TRUE(Form);
  EXPECT_TRUE(Boyutlanan.contains(Form.data()));
  ASSERT_TRUE(Testing::WaitFor([&] { return Form->DkChromium1->View()->title() == "izibiz"; }, 10000));

  // The context menu ends with a separator, "Yazdır - (PDF)", a separator, "Show DevTools".
  emit Form->DkChromium1->View()->customContextMenuRequested(QPoint(10, 10));
  QMenu *Menu = nullptr;
  ASSERT_TRUE(Testing::WaitFor([&] {
    Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return Menu != nullptr;
  }));
  const QList<QAction *> A = Menu->actions();
  ASSERT_GE(A.size(), 4);
  EXPECT_TRUE(A[A.size() - 4]->isSeparator());
  EXPECT_EQ(A[A.size() - 3]->text(), "Yazdır - (PDF)");
  EXPECT_TRUE(A[A.size() - 2]->isSeparator());
  EXPECT_EQ(A[A.size() - 1]->text(), "Show DevTools");

  // The user picks "Yazdır - (PDF)" by keys and names the file without an extension.
  QTemporaryDir Klasor;
  TDialogCevap Cevap(QStringLiteral("PdfDialog"), Klasor.filePath("portal"));
  Menu->setActiveAction(A[A.size() - 3]);
  QTest::keyClick(Menu, Qt::Key_Return);
  const QString Pdf = Klasor.filePath("portal.pdf");
  ASSERT_TRUE(Testing::WaitFor([&] { return QFileInfo(Pdf).size() > 0; }, 20000));
  EXPECT_TRUE(Cevap.Cevaplandi);
  ASSERT_TRUE(Testing::WaitFor([&] {
    QFile F(Pdf);
    return F.open(QIODevice::ReadOnly) && F.readAll().trimmed().endsWith("%%EOF");
  }, 10000));
  QProcess Metin;
  Metin.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
  ASSERT_TRUE(Metin.waitForFinished(20000)) << "pdftotext could not run: " << Metin.errorString().toStdString();
  EXPECT_TRUE(QString::fromUtf8(Metin.readAllStandardOutput()).contains(QStringLiteral("Giriş")));

  // Enter in the address edit loads the address; the edit leaves the key to the form, which
  // sends Ctrl+M to the edit in its place.
  QStringList Tuslar;
  struct TTusKaydi : QObject {
    QStringList *Kayit = nullptr;
    bool eventFilter(QObject *, QEvent *E) override {
      if (E->type() == QEvent::KeyPress) {
        auto *K = static_cast<QKeyEvent *>(E);
        *Kayit << QKeySequence(K->key() | K->modifiers()).toString();
      }
      return false;
    }
  } Kayit;
  Kayit.Kayit = &Tuslar;
  const int Istek = Server->Requests();
  Form->EdtAdres->installEventFilter(&Kayit);
  Form->activateWindow();
  Form->EdtAdres->setFocus();
  QTest::keyClick(Form->EdtAdres, Qt::Key_Return);
  Form->EdtAdres->removeEventFilter(&Kayit);
  EXPECT_EQ(Tuslar, (QStringList{"Return", "Ctrl+M"}));
  EXPECT_TRUE(Testing::WaitFor([&] { return Server->Requests() > Istek; }, 10000));

  // A download the user cancels in the save dialog, with an English language file.
  const QString Lng = Testing::Home() + QStringLiteral("English.lng");
  {
    QFile F(Lng);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[English]\r\nDosya indirme işlemi iptal edildi=Download cancelled\r\n");
  }
  TFileSearch Dil;
  Dil.SetFilename(Lng);
  gDkZenvaraGenel->FileSearch = &Dil;
  {
    TDialogCevap Iptal(QStringLiteral("IndirmeDialog"), QString());
    Form->DkChromium1->LoadURL(Server->Url("/dosya"));
    ASSERT_TRUE(Testing::WaitFor([&] { return Form->StatusBar1->Panels(0)->Text() == "Download cancelled"; }, 10000))
        << Form->StatusBar1->Panels(0)->Text().toStdString();
    EXPECT_TRUE(Iptal.Cevaplandi);
  }
  gDkZenvaraGenel->FileSearch = nullptr;
  QFile::remove(Lng);
}

} // namespace

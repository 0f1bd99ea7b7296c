// The integrator portal's browser on a real X screen, in a test program that links no
// browser engine, as the program does: the application shares no graphics context (the
// program shows no page at its start), so the shared context is made when the first
// browser loads the engine. The portal's page is painted on the screen. The test runs
// itself as a child on a virtual X server of its own.
#include "misafira/shell/K_WebBrowserU.h"

#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/dkmailer/DkChromium2U.h"
#include "testing/ChildTest.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ScreenColour.h"
#include "testing/Screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page of one colour, edge to edge.
const QColor SayfaRengi(0x1e, 0x8c, 0x5a);

TEST(K_WebBrowserXEkrani, ThePortalsPageIsPaintedOnTheScreen) {
  Testing::ExpectChildPassesOnXScreen(QStringLiteral("K_WebBrowserXEkraniCocuk.DISABLED_*"));
}

class K_WebBrowserXEkraniCocuk : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
    // The portal: a page of one colour.
    Server.SetHandler([](const Testing::TLoopbackHttpServer::TRequest &, Testing::TLoopbackHttpServer::TRoute &A) {
      A.ContentType = "text/html; charset=utf-8";
      A.Body = "<html><head><title>Portal</title></head>"
               "<body style=\"margin:0;background:#1e8c5a;height:100vh\"></body></html>";
      return true;
    });
    K_WebBrowserU::PortalSunucusu(3, false) = Server.Url(QString());
  }
  void TearDown() override {
    if (Form)
      delete Form.data();
    Testing::Settle();
    TVeriModuluTesti::TearDown();
  }
  Testing::TLoopbackHttpServer Server;
  QPointer<TK_WebBrowserF> Form;
};

TEST_F(K_WebBrowserXEkraniCocuk, DISABLED_PortalinSayfasiEkrandaBoyanir) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ASSERT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
  Form = TK_WebBrowserF::PortalAc(3, K_WebBrowserU::TPortalGiris{"", "u", "p"}, 10000);
  ASSERT_TRUE(Form);
  ASSERT_TRUE(Testing::WaitFor([&] { return Server.Requests() >= 1; }, 10000));
  QPixmap Ekran;
  double Pay = 0;
  EXPECT_TRUE(Testing::WaitFor(
      [&] {
        Pay = Testing::ShareOfColourOnScreen(Form->DkChromium1, SayfaRengi, &Ekran);
        return Pay > 0.95;
      },
      20000))
      << "share of the page's colour on the screen: " << Pay;
  EXPECT_FALSE(Testing::SaveScreenshot(Ekran, QStringLiteral("WebBrowser_XEkrani.png")).isEmpty());
}

} // namespace

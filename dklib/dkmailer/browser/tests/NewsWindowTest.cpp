// The news window: the news component opens its stored page in it, on the real engine.
#include "dklib/dkmailer/BrowserU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "dklib/dkmailer/DkHaberU.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Timer.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The news windows that are open.
QList<TBrowserF *> HaberPencereleri() {
  QList<TBrowserF *> L;
  for (QWidget *W : QApplication::topLevelWidgets())
    if (auto *F = dynamic_cast<TBrowserF *>(W); F && F->isVisible())
      L << F;
  return L;
}

} // namespace

TEST(NewsWindow, TheStoredNewsOpensInItsWindowInTheMiddleOfTheScreen) {
  Testing::TLoopbackHttpServer Server;
  Server.Route("/duyuru.html", 200,
               "<html><body style=\"background:#fff7d6;font-family:sans-serif\"><h2>Yeni s\xc3\xbcr\xc3\xbcm</h2>"
               "<p>Misafira 5.07 yay\xc4\xb1nda.</p></body></html>",
               "text/html; charset=utf-8");
  TBrowserF::Register();
  {
    TDkHaber H;
    H.VarsayilanAyar();
    H.MStrAyar()->SetValues(QStringLiteral("HABERLINK"), Server.Url(QStringLiteral("/duyuru.html")));
    H.HaberAyarKaydet();
    H.HaberAyarYukle();
    H.HaberGoster();
  }
  ASSERT_EQ(HaberPencereleri().size(), 1);
  QPointer<TBrowserF> F = HaberPencereleri().first();
  // The reply gave no size: 650 x 400, centred in the work area.
  EXPECT_EQ(F->ClientWidth(), 650);
  EXPECT_EQ(F->ClientHeight(), 400);
  const QRect A = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(std::abs(F->Left() + F->Width() / 2 - A.center().x()), 1);
  EXPECT_LE(std::abs(F->Top() + F->Height() / 2 - A.center().y()), 1);
  // The page comes a second after the window.
  EXPECT_TRUE(F->TimerNavigate->Enabled());
  ASSERT_TRUE(Testing::WaitFor([&] { return Server.Requests() > 0 && F->EmbeddedWB1->HttpStatusCode() == 200; }, 15000));
  EXPECT_FALSE(F->TimerNavigate->Enabled());
  EXPECT_EQ(F->EmbeddedWB1->URL(), Server.Url(QStringLiteral("/duyuru.html")));
  EXPECT_EQ(F->EmbeddedWB1->GetExecuteJavaScript(QStringLiteral("document.querySelector('h2').innerText")),
            QStringLiteral("Yeni sürüm"));
  // The picture once the engine has painted the page.
  Testing::WaitFor([] { return false; }, 500);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("news_window.png")).isEmpty());
  // Closing frees it.
  F->Close();
  EXPECT_TRUE(Testing::WaitFor([&] { return F.isNull(); }));
  HaberPenceresi() = nullptr;
}

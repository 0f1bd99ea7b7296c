// Without the browser module the portal's menu command stops with the program's message
// that names the missing module, and no window opens; a browser control made anyway shows
// nothing and its commands do nothing. The module is loaded on the first use, so the suite
// names a file that does not exist before anything of the process has loaded it (CTest
// runs each suite in a process of its own).
#include "dklib/dkmailer/DkChromium2U.h"
#include "dklib/dkmailer/DkTarayiciModulIntf.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/K_WebBrowserU.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TarayiciModuluYok, PortalKomutuModulunAdiylaDururVeTarayiciBosKalir) {
  DkTarayiciModulDosyasi() = QStringLiteral("OlmayanTarayiciModulu.so");
  if (DkTarayiciModul())
    GTEST_SKIP() << "the browser module was loaded before this suite (run it on its own)";
  EXPECT_EQ(DkTarayiciModulHatasi(), QStringLiteral("OlmayanTarayiciModulu.so bulunamadı"));

  K_WebBrowserU::PortalKaydet();
  QString Mesaj;
  try {
    KayitliKomutuCalistir(QStringLiteral("YEFaturaPortal1"));
  } catch (const Exception &E) {
    Mesaj = E.Message;
  }
  EXPECT_EQ(Mesaj, QStringLiteral("Tarayıcı modülü yüklenemedi: OlmayanTarayiciModulu.so bulunamadı"));
  EXPECT_EQ(K_WebBrowserF, nullptr);

  auto Tarayici = std::make_unique<TDkChromium2>();
  Tarayici->resize(300, 200);
  Tarayici->show();
  EXPECT_EQ(Tarayici->View(), nullptr);
  EXPECT_EQ(Tarayici->LoadURLWait(QStringLiteral("http://127.0.0.1:1/"), 200), -1);
  Tarayici->LoadString(QStringLiteral("<p>x</p>"));
  Tarayici->ExecuteJavaScript(QStringLiteral("1"));
  EXPECT_EQ(Tarayici->URL(), QString());
  EXPECT_EQ(Tarayici->Chromium()->Page(), nullptr);
  EXPECT_EQ(ChLibVersion(), QString());
}

} // namespace

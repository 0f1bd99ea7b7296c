// The version check against a version-check service of the test on 127.0.0.1.
#include "dklib/dkmailer/DKSurumKontrolU.h"

#include "dklib/core/general/DkGenelU.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closes every modal window that opens, after looking at it.
class TModalWatcher {
public:
  explicit TModalWatcher(std::function<void(TSurumKontrolF *)> ALook = {}) : FLook(std::move(ALook)) {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto *F = dynamic_cast<TSurumKontrolF *>(QApplication::activeModalWidget());
      if (!F)
        return;
      // The check of a window shown at once runs after its start.
      if (F->LblDurum->text() == QStringLiteral("Lütfen Bekleyiniz..."))
        return;
      ++Shown;
      if (FLook)
        FLook(F);
      F->reject();
    });
    FTimer.start();
  }
  int Shown = 0;

private:
  QTimer FTimer;
  std::function<void(TSurumKontrolF *)> FLook;
};

class SurumKontrolTest : public testing::Test {
protected:
  void SetUp() override {
    S.Route("/surum.php?prg=MSF%201", 200, "SURUM=1.03.01<br>DOWNLOADLINK=https://indir.example/msf.exe");
    K.DkGenel = &G;
    K.Caption = "Misafira";
    K.ProgName = "Misafira";
    K.ProgKod = "MSF 1";
    K.WebServicePage = S.Url("/surum.php");
  }
  Testing::TLoopbackHttpServer S;
  TDkGenelCmp G;
  TDKSurumKontrol K;
};

} // namespace

TEST_F(SurumKontrolTest, AQuietCheckShowsTheWindowOnlyForANewerVersion) {
  QString Status, Latest;
  bool UpdateOffered = false;
  TModalWatcher W([&](TSurumKontrolF *F) {
    Status = F->LblDurum->text();
    Latest = F->LblSonSurum->text();
    UpdateOffered = !F->BtnGuncelle->isHidden();
    Testing::SaveScreenshot(F->grab(), "surum_kontrol_yeni.png");
  });
  K.ProgVers = "s1.02.13";
  EXPECT_TRUE(K.Execute(true));
  EXPECT_EQ(W.Shown, 1);
  EXPECT_EQ(Status, QStringLiteral("Güncelleme Yapılmalı."));
  EXPECT_EQ(Latest, "1.03.01");
  EXPECT_TRUE(UpdateOffered);
  EXPECT_EQ(K.DwnlAdres, "https://indir.example/msf.exe");
  EXPECT_EQ(S.Last().Headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
  // The same or a later version: no window.
  for (const char *V : {"s1.03.01", "s1.03.015", "s2.00.00"}) {
    K.ProgVers = V;
    EXPECT_FALSE(K.Execute(true)) << V;
  }
  EXPECT_EQ(W.Shown, 1);
  // A service that does not answer: no window either.
  K.WebServicePage = S.Url("/yok.php");
  K.ProgVers = "s0.01";
  EXPECT_FALSE(K.Execute(true));
  EXPECT_EQ(W.Shown, 1);
}

TEST_F(SurumKontrolTest, TheVisibleCheckAndTheWithheldUpdate) {
  QString Status;
  bool Tamam = false, Guncelle = true;
  TModalWatcher W([&](TSurumKontrolF *F) {
    Status = F->LblDurum->text();
    Tamam = !F->BtnTamam->isHidden();
    Guncelle = !F->BtnGuncelle->isHidden();
  });
  K.ProgVers = "s1.03.01";
  EXPECT_FALSE(K.Execute(false));
  EXPECT_EQ(W.Shown, 1);
  EXPECT_EQ(Status, QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız."));
  EXPECT_TRUE(Tamam);
  K.ProgVers = "s1.00";
  K.UpdateButtonVisible = false;
  K.UpdateMessageText = QStringLiteral("Yöneticinize başvurunuz.");
  EXPECT_TRUE(K.Execute(false));
  EXPECT_EQ(Status, QStringLiteral("Güncelleme Yapılmalı. Yöneticinize başvurunuz."));
  EXPECT_TRUE(Tamam);
  EXPECT_FALSE(Guncelle);
}

TEST_F(SurumKontrolTest, TheGeneralComponentRunsItQuietly) {
  TModalWatcher W;
  TDKSurumKontrol::Register();
  S.Route("/surum.php?prg=17", 200, "SURUM=1.03.01<br>DOWNLOADLINK=");
  // The built-in page is the default; the test's page is given through the maker.
  DkSurumKontrolMaker() = [this](TComponent *AOwner) -> TDkSurumKontrolBase * {
    auto *R = new TDKSurumKontrol(AOwner);
    EXPECT_FALSE(R->WebServicePage.isEmpty());
    R->WebServicePage = S.Url("/surum.php");
    return R;
  };
  EXPECT_TRUE(G.WebdeSurumKontrol("17", "Misafira", "s1.02.13"));
  EXPECT_EQ(W.Shown, 1);
  EXPECT_FALSE(G.WebdeSurumKontrol("17", "Misafira", "s1.03.01"));
  EXPECT_EQ(W.Shown, 1);
  DkSurumKontrolMaker() = nullptr;
}

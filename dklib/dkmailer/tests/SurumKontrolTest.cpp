// The version check against a version-check service of the test on 127.0.0.1.
#include "dklib/dkmailer/DKSurumKontrolU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Closes every modal window that opens, after looking at it.
class TModalWatcher {
public:
  // A modal window runs its own event loop inside Execute, so this timer keeps firing while
  // Execute waits, and the test can read and close the window from there.
  explicit TModalWatcher(std::function<void(TSurumKontrolF *)> ALook = {}) : FLook(std::move(ALook)) {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      // The cast gives null for no modal window and for one of another class; both are left alone
      // until the next tick.
      auto *F = dynamic_cast<TSurumKontrolF *>(QApplication::activeModalWidget());
      if (!F)
        return;
      // The check of a window shown at once runs after its start.
      if (F->LblDurum->text() == QStringLiteral("Lütfen Bekleyiniz..."))
        return;
      ++Shown;
      if (FLook)
        FLook(F);
      // The window is rejected after FLook has read it, while its widgets still show what the user
      // would see. Execute can return once it is closed.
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
    // The route includes the query, so it answers just the request in which "MSF 1" has been
    // encoded as MSF%201. The answer holds two NAME=value fields parted by <br>.
    S.Route("/surum.php?prg=MSF%201", 200, "SURUM=1.03.01<br>DOWNLOADLINK=https://indir.example/msf.exe");
    K.DkGenel = &G;
    K.Caption = "Misafira";
    K.ProgName = "Misafira";
    K.ProgKod = "MSF 1";
    // The page is given without a query; the check adds prg from ProgKod itself, as the route
    // above needs.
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
  // The running version carries a leading "s" that the service's answer lacks. Here 1.02.13 is
  // older than 1.03.01, so Execute returns true.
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
    // 1.03.015 counts as the same version: cut to the seven characters of 1.03.01 it is equal.
    // 2.00.00 is later in its first digit.
    K.ProgVers = V;
    EXPECT_FALSE(K.Execute(true)) << V;
  }
  // Shown adds up over the whole test, so the 1 is still the window of the first check.
  EXPECT_EQ(W.Shown, 1);
  // A service that does not answer: no window either.
  K.WebServicePage = S.Url("/yok.php");
  // 0.01 is older than 1.03.01, so an answer would have brought the window; the false below comes
  // from the page without a route.
  K.ProgVers = "s0.01";
  EXPECT_FALSE(K.Execute(true));
  EXPECT_EQ(W.Shown, 1);
}

TEST_F(SurumKontrolTest, TheVisibleCheckAndTheWithheldUpdate) {
  QString Status;
  // Both flags start as the opposite of what is expected, so a look that did not run fails the
  // test.
  bool Tamam = false, Guncelle = true;
  TModalWatcher W([&](TSurumKontrolF *F) {
    Status = F->LblDurum->text();
    Tamam = !F->BtnTamam->isHidden();
    Guncelle = !F->BtnGuncelle->isHidden();
  });
  K.ProgVers = "s1.03.01";
  // With false the window opens even when there is nothing newer; the result still tells whether
  // an update exists.
  EXPECT_FALSE(K.Execute(false));
  EXPECT_EQ(W.Shown, 1);
  EXPECT_EQ(Status, QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız."));
  EXPECT_TRUE(Tamam);
  K.ProgVers = "s1.00";
  K.UpdateButtonVisible = false;
  // The text is put after the standard sentence with one space between them, and the button for
  // the update stays hidden.
  K.UpdateMessageText = QStringLiteral("Yöneticinize başvurunuz.");
  EXPECT_TRUE(K.Execute(false));
  EXPECT_EQ(Status, QStringLiteral("Güncelleme Yapılmalı. Yöneticinize başvurunuz."));
  EXPECT_TRUE(Tamam);
  EXPECT_FALSE(Guncelle);
}

TEST_F(SurumKontrolTest, TheGeneralComponentRunsItQuietly) {
  TModalWatcher W;
  TDKSurumKontrol::Register();
  // The code here is "17", so this request needs a route of its own beside the one from SetUp.
  S.Route("/surum.php?prg=17", 200, "SURUM=1.03.01<br>DOWNLOADLINK=");
  // The built-in page is the default; the test's page is given through the maker.
  DkSurumKontrolMaker() = [this](TComponent *AOwner) -> TDkSurumKontrolBase * {
    auto *R = new TDKSurumKontrol(AOwner);
    // Checked before the next line replaces it, as this is the one place where the built-in page
    // can be seen.
    EXPECT_FALSE(R->WebServicePage.isEmpty());
    R->WebServicePage = S.Url("/surum.php");
    return R;
  };
  EXPECT_TRUE(G.WebdeSurumKontrol("17", "Misafira", "s1.02.13"));
  EXPECT_EQ(W.Shown, 1);
  EXPECT_FALSE(G.WebdeSurumKontrol("17", "Misafira", "s1.03.01"));
  EXPECT_EQ(W.Shown, 1);
  // The maker outlives this test and its lambda holds the fixture, so it is emptied before the
  // fixture goes.
  DkSurumKontrolMaker() = nullptr;
}

namespace {

// Every start the shell is asked for, nothing started.
class TShellStarts {
public:
  TShellStarts() {
    // The launcher is shared by the whole program and keeps a pointer to this object. The
    // destructor therefore puts an empty one in its place, or a later start would write into a
    // list that is gone.
    SetShellLauncher([this](const TShellStart &S) {
      Starts.append(S);
      return 0;
    });
  }
  ~TShellStarts() { SetShellLauncher({}); }
  QList<TShellStart> Starts;
};

} // namespace

TEST_F(SurumKontrolTest, OnlyAsManyCharactersAsTheLatestVersionHasAreCompared) {
  TModalWatcher W;
  S.Route("/surum.php?prg=MSF%201", 200, "SURUM=5.1<br>DOWNLOADLINK=");
  // The latest, 5.1, has three characters. 5.10 is cut to 5.1 and is equal, 5.9 is later, 5.0 is
  // older, and 4.99 is cut to 4.9, which is older too.
  for (const auto &[Running, Newer] : {std::pair{"s5.10", false}, std::pair{"s5.0", true}, std::pair{"s5.9", false},
                                       std::pair{"s4.99", true}}) {
    K.ProgVers = Running;
    EXPECT_EQ(K.Execute(true), Newer) << Running;
  }
  // The latest as 5.01.03 against 5.01.02.
  S.Route("/surum.php?prg=MSF%201", 200, "SURUM=5.01.03<br>DOWNLOADLINK=");
  // Both have seven characters, so nothing is cut and the last digit decides.
  K.ProgVers = "s5.01.02";
  EXPECT_TRUE(K.Execute(true));
}

TEST_F(SurumKontrolTest, TheUpdateButtonOpensOnlyAWebAddress) {
  // Just the http and https links reach the shell. For the file address, the bare path and the
  // script, Execute still reports the newer version, but the click starts nothing.
  for (const auto &[Link, Opened] :
       {std::pair{"https://indir.example/msf.exe", true}, std::pair{"http://indir.example/a", true},
        std::pair{"file:///usr/bin/xterm", false}, std::pair{"/usr/bin/xterm", false},
        std::pair{"javascript:alert(1)", false}}) {
    S.Route("/surum.php?prg=MSF%201", 200, QByteArray("SURUM=9.0<br>DOWNLOADLINK=") + Link);
    // A new recorder for each link, so the count below starts from zero.
    TShellStarts Shell;
    TModalWatcher W([](TSurumKontrolF *F) { QTest::mouseClick(F->BtnGuncelle, Qt::LeftButton); });
    K.ProgVers = "s1.0";
    EXPECT_TRUE(K.Execute(true)) << Link;
    EXPECT_EQ(Shell.Starts.size(), Opened ? 1 : 0) << Link;
    if (Opened && !Shell.Starts.isEmpty()) {
      // The list is known to hold an entry here; first() on an empty list is not allowed.
      EXPECT_EQ(Shell.Starts.first().Document, QUrl(QString::fromLatin1(Link)));
    }
  }
}

TEST_F(SurumKontrolTest, WithoutADownloadAddressTheUpdateNewsPageOpens) {
  S.Route("/surum.php?prg=MSF%201", 200, "SURUM=9.0<br>DOWNLOADLINK=");
  TShellStarts Shell;
  TModalWatcher W([](TSurumKontrolF *F) { QTest::mouseClick(F->BtnGuncelle, Qt::LeftButton); });
  K.ProgVers = "s5.06.09";
  EXPECT_TRUE(K.Execute(true));
  // An assertion that ends the test, because the next line reads the first entry.
  ASSERT_EQ(Shell.Starts.size(), 1);
  // The news page is looked for on the host and port of the version service. Of "s5.06.09" the
  // part 06.09 is passed as surum, without the "s5." before it, and id stays empty.
  EXPECT_EQ(Shell.Starts.first().Document,
            QUrl(QStringLiteral("http://127.0.0.1:%1/programlar/guncelhaber.php?id=&surum=06.09").arg(S.Port())));
}

TEST_F(SurumKontrolTest, TheAutomaticCheckFirstWritesItsFileThenChecksEveryFewDays) {
  TModalWatcher W;
  K.ProgVers = "s1.00";
  const QString Dosya = K.AyarDosyasi();
  // The machine's name is part of the file name, so each machine keeps its own date of the last
  // check.
  ASSERT_TRUE(Dosya.endsWith(QStringLiteral("guncellemeayar_") + G.GetMachine() + QStringLiteral(".ini"))) << qPrintable(Dosya);
  ASSERT_TRUE(Dosya.startsWith(G.IniDizini()));
  TDateTime Simdi = EncodeDateTime(2026, 3, 10, 14, 0, 0, 0);
  // The clock reads Simdi by reference, so adding days to it below moves the component's time
  // without waiting.
  K.Saat = [&Simdi] { return Simdi; };
  auto Lines = [&Dosya] {
    TStringList L;
    L.LoadFromFile(Dosya);
    // The empty piece after the last line break is dropped, so the list compares line for line.
    return L.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };

  // The first run asks nothing and writes the file.
  K.OtoKontrolYap();
  EXPECT_EQ(S.Requests(), 0);
  // The defaults are on and seven days, with the date of the first run as the last check, split
  // into day, month and year.
  EXPECT_EQ(Lines(), (QStringList{"OTOKONTROL=True", "ARALIK=7", "SONKONTROLGUN=10", "SONKONTROLAY=3",
                                  "SONKONTROLYIL=2026"}));
  // Six days later nothing; seven days later a quiet check that finds the newer version
  // and shows it, and today becomes the last check.
  Simdi += 6;
  // It is 16 March now: six days since the 10th, less than ARALIK=7, so no request goes out.
  K.OtoKontrolYap();
  EXPECT_EQ(S.Requests(), 0);
  Simdi += 1;
  // On 17 March the seven days are full. SONKONTROLGUN becomes 17, while the interval stays as it
  // was.
  K.OtoKontrolYap();
  EXPECT_EQ(S.Requests(), 1);
  EXPECT_EQ(W.Shown, 1);
  EXPECT_TRUE(Lines().contains(QStringLiteral("SONKONTROLGUN=17")));
  EXPECT_TRUE(Lines().contains(QStringLiteral("ARALIK=7")));
  // Switched off in the file: no check however long ago.
  TStringList L;
  L.LoadFromFile(Dosya);
  L.SetValues(QStringLiteral("OTOKONTROL"), QStringLiteral("False"));
  L.SaveToFile(Dosya);
  // A hundred days are far beyond the interval, so OTOKONTROL=False alone holds the check back,
  // and the request count stays at 1.
  Simdi += 100;
  K.OtoKontrolYap();
  EXPECT_EQ(S.Requests(), 1);
}

TEST_F(SurumKontrolTest, TheWindowKeepsTheAutomaticCheckSettings) {
  K.OtoKontrol = true;
  K.ProgVers = "s1.03.01";
  TModalWatcher W([](TSurumKontrolF *F) {
    EXPECT_TRUE(F->ChkOtoKontrol->isVisible());
    EXPECT_TRUE(F->GrpAralik->isVisible());
    // No settings have been stored yet, so the slider stands at the default of seven days.
    EXPECT_EQ(F->TrkAralik->value(), 7);
    F->TrkAralik->setValue(12);
    EXPECT_EQ(F->LblAralik->text(), "12");
    // A check box takes clicks on its mark and text. The centre of a wide box can lie beyond both,
    // so the click goes 5 pixels from the left edge.
    QTest::mouseClick(F->ChkOtoKontrol, Qt::LeftButton, {}, QPoint(5, F->ChkOtoKontrol->height() / 2));
    EXPECT_FALSE(F->GrpAralik->isVisible());
    Testing::SaveScreenshot(F->grab(), "surum_kontrol_oto.png");
  });
  EXPECT_FALSE(K.Execute(false));
  // The expectations inside the watcher count for something only if the window did open.
  ASSERT_EQ(W.Shown, 1);
  TStringList L;
  // The window was rejected, not confirmed, and the settings are in the file all the same.
  L.LoadFromFile(K.AyarDosyasi());
  EXPECT_EQ(L.Values(QStringLiteral("OTOKONTROL")), "False");
  EXPECT_EQ(L.Values(QStringLiteral("ARALIK")), "12");
}

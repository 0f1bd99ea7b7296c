// The splash picture that the build prepares: the pixels the window draws are those of the
// picture drawn in code, held as a pixmap and put through the byte table, as the program
// made them at every start before.
#include "misafira/shell/SplashU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/SplashUResim.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/ChildTest.h"
#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/ScreenColour.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QResource>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(SplashPrepared, TheResourceHoldsThePixelsTheWindowUsedToMakeAtTheStart) {
  const QImage Prepared = TSplashF::HazirResim();
  ASSERT_EQ(Prepared.size(), QSize(750, 637));
  ASSERT_EQ(Prepared.format(), QImage::Format_ARGB32_Premultiplied);
  const QImage Made = TSplashF::AlfaCarp(QPixmap::fromImage(TSplashF::SplashResmi()).toImage());
  // Not the missing resource's empty picture: the card is opaque in its middle.
  ASSERT_EQ(qAlpha(Prepared.pixel(375, 300)), 255);
  EXPECT_EQ(Prepared, Made);

  auto *S = CreateForm<TSplashF>(Application);
  S->Show();
  Testing::Settle();
  EXPECT_EQ(S->Premultiplied(), Made);
  EXPECT_EQ(S->Image1->Picture().toImage(), Made);
  delete S;
}

// A splash shown on a screen that draws a window as it shows is painted once, and says so
// (the main block then does not paint it again).
TEST(SplashPrepared, AShownSplashIsPaintedOnce) {
  std::unique_ptr<TSplashF> S(CreateForm<TSplashF>(Application));
  const Testing::TPaintCounter Boyama(S.get());
  EXPECT_FALSE(S->Painted());
  S->Show();
  if (!S->Painted())
    S->repaint();
  Testing::Settle();
  EXPECT_TRUE(S->Painted());
  EXPECT_EQ(Boyama.Count, 1);
}

// The text window: the band the lines cover, at its place over the picture, showing what the
// screen shows there with the picture below and the text picture over it.
void YaziPenceresiniDenetle(const TSplashF &AS) {
  const TSplashF::TYazi Bant = TSplashF::YaziBandi(AS.size(), ProgramAdi(), ProgramSurumu());
  EXPECT_EQ(AS.TextWindow()->geometry(), Bant.Alan.translated(AS.pos()));
  QImage Ekran = AS.Premultiplied().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter(&Ekran).drawImage(0, 0, TSplashF::YaziResmi(AS.size(), ProgramAdi(), ProgramSurumu()));
  EXPECT_EQ(AS.TextWindow()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Ekran.copy(Bant.Alan));
}

// The window draws the picture where the program's data holds it (no copy at the start),
// and the text window shows the text picture over the picture, pixel for pixel.
TEST(SplashPrepared, ThePictureIsReadInPlaceAndTheTextWindowShowsTheTextPicture) {
  const QResource R(QStringLiteral(":/misafira/shell/SplashResmi.argb32pm"));
  ASSERT_TRUE(R.isValid());
  const QImage Prepared = TSplashF::HazirResim();
  EXPECT_EQ(static_cast<const void *>(Prepared.constBits()), static_cast<const void *>(R.data()));

  auto *S = CreateForm<TSplashF>(Application);
  S->Show();
  Testing::Settle();
  EXPECT_EQ(S->Premultiplied(), Prepared);
  EXPECT_EQ(static_cast<const void *>(S->Premultiplied().constBits()), static_cast<const void *>(R.data()));
  ASSERT_NE(S->TextWindow(), nullptr);
  YaziPenceresiniDenetle(*S);
  const QImage Beklenen = TSplashF::YaziResmi(S->size(), ProgramAdi(), ProgramSurumu());
  // Outside the band the text picture is transparent, inside it is the band's picture.
  const TSplashF::TYazi Bant = TSplashF::YaziBandi(S->size(), ProgramAdi(), ProgramSurumu());
  EXPECT_EQ(Beklenen.copy(Bant.Alan), Bant.Resim);
  QImage Disari = Beklenen;
  Disari.fill(Qt::transparent);
  QPainter(&Disari).drawImage(Bant.Alan.topLeft(), Bant.Resim);
  EXPECT_EQ(Disari, Beklenen);
  // The lines are there: white ink under the name's centre, and the rest transparent.
  EXPECT_EQ(qAlpha(Beklenen.pixel(5, 5)), 0);
  int Beyaz = 0;
  for (int X = 0; X < Beklenen.width(); ++X)
    for (int Y = 430; Y < 465; ++Y)
      Beyaz += Beklenen.pixel(X, Y) == qRgba(255, 255, 255, 255);
  EXPECT_GT(Beyaz, 50);
  delete S;
}

// The start draws the band on a thread of its own while the splash shows its picture: the
// band drawn there is the one drawn on the window's thread, and a splash given it shows its
// text window with it once its picture has been painted.
TEST(SplashPrepared, ABandDrawnOnAnotherThreadIsShownAfterThePicture) {
  TSplashF::TYazi Orada;
  std::thread([&Orada] { Orada = TSplashF::YaziBandi(QSize(750, 637), ProgramAdi(), ProgramSurumu()); }).join();
  const TSplashF::TYazi Burada = TSplashF::YaziBandi(QSize(750, 637), ProgramAdi(), ProgramSurumu());
  EXPECT_EQ(Orada.Alan, Burada.Alan);
  EXPECT_EQ(Orada.Resim, Burada.Resim);
  ASSERT_FALSE(Orada.Resim.isNull());

  std::unique_ptr<TSplashF> S(CreateForm<TSplashF>(Application));
  int Istek = 0;
  S->YaziKaynagi = [&] {
    ++Istek;
    // Asked once the picture is on the screen.
    EXPECT_TRUE(S->Painted());
    return Orada;
  };
  S->Show();
  if (!S->Painted())
    S->repaint();
  Testing::Settle();
  EXPECT_EQ(Istek, 1);
  ASSERT_NE(S->TextWindow(), nullptr);
  EXPECT_TRUE(S->TextWindow()->isVisible());
  YaziPenceresiniDenetle(*S);

  // An empty band from elsewhere: the splash draws its own.
  std::unique_ptr<TSplashF> Bos(CreateForm<TSplashF>(Application));
  Bos->YaziKaynagi = [] { return TSplashF::TYazi(); };
  Bos->Show();
  if (!Bos->Painted())
    Bos->repaint();
  Testing::Settle();
  ASSERT_NE(Bos->TextWindow(), nullptr);
  YaziPenceresiniDenetle(*Bos);
}

// The build's record of the band it drew: name, version, rectangle and digest.
QList<QByteArray> BantKaydi() {
  const QResource Kayit(QStringLiteral(":/misafira/shell/SplashYazisi.kayit"));
  return Kayit.isValid() ? Kayit.uncompressedData().split('\n') : QList<QByteArray>();
}

// The text window's picture for a band: the picture's pixels of the band with the lines over
// them.
QImage YaziPenceresiResmi(const TSplashF::TYazi &ABant) {
  QImage Bant = TSplashF::HazirResim().copy(ABant.Alan).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter(&Bant).drawImage(0, 0, ABant.Resim);
  return Bant;
}

// The build draws the band with the fonts of its machine and records what its pixels depend
// on: the program takes it, read in place, where this process would draw the same band, and
// it is then the band drawn here, pixel for pixel.
TEST(SplashPrepared, TheBandTheBuildDrewIsTheOneDrawnHereWhereItsRecordSaysSo) {
  const TSplashF::TYazi Cizilen = TSplashF::YaziBandi(QSize(750, 637), ProgramAdi(), ProgramSurumu());
  ASSERT_FALSE(Cizilen.Resim.isNull());
  const QList<QByteArray> Kayit = BantKaydi();
  ASSERT_GE(Kayit.size(), 4);
  EXPECT_EQ(QString::fromUtf8(Kayit.at(0)), ProgramAdi());
  EXPECT_EQ(QString::fromUtf8(Kayit.at(1)), ProgramSurumu());
  const TSplashF::TYazi Hazir = TSplashF::HazirYazi();
  if (Kayit.at(3) != SplashResim::YaziKimligi()) {
    EXPECT_TRUE(Hazir.Resim.isNull());
    GTEST_SKIP() << "the build drew the band with another font configuration than this test's "
                    "(a font configuration of the user who built it?): only its refusal is checked";
  }
  ASSERT_FALSE(Hazir.Resim.isNull());
  EXPECT_EQ(Hazir.Alan, Cizilen.Alan);
  EXPECT_EQ(Hazir.Resim, Cizilen.Resim);
  const QResource R(QStringLiteral(":/misafira/shell/SplashYazisi.argb32pm"));
  EXPECT_EQ(static_cast<const void *>(Hazir.Resim.constBits()), static_cast<const void *>(R.data()));
}

// A font configuration that gives Tahoma another face than the build's: the digest differs,
// the build's band is refused, and the band this process draws (saved to MISAFIRA_TEST_BANDI
// as the text window shows it) is in that face.
TEST(SplashBaskaYuzCocuk, DISABLED_BaskaYuzdeBantCizilir) {
  EXPECT_NE(BantKaydi().value(3), SplashResim::YaziKimligi());
  EXPECT_TRUE(TSplashF::HazirYazi().Resim.isNull());
  const TSplashF::TYazi Cizilen = TSplashF::YaziBandi(QSize(750, 637), ProgramAdi(), ProgramSurumu());
  ASSERT_FALSE(Cizilen.Resim.isNull());
  ASSERT_TRUE(YaziPenceresiResmi(Cizilen).save(qEnvironmentVariable("MISAFIRA_TEST_BANDI"), "PNG"));
}

// The start as a clerk's desk meets it (the built program, on the offscreen screen, to its
// sign-in): its splash's text window shows the band of this machine's fonts, the build's
// where they are the build's, and the one the start draws where the system's font
// configuration (here FONTCONFIG_FILE) gives Tahoma another face; without the splash ("-sp")
// the sign-in comes as well.
TEST(SplashBaslangic, TheStartShowsTheBandOfTheFontsOfItsUser) {
  const QString Klasor = Testing::Home();
  // AYapilandirma: the font configuration file, or none for the system's.
  const auto Baslat = [&](const QString &AAd, const QString &AYapilandirma, const QStringList &AArgs) {
    QProcess P;
    QProcessEnvironment Env = Testing::WithoutLeakCheck(QProcessEnvironment::systemEnvironment());
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Env.insert(QStringLiteral("MISAFIRA_HOME"), Klasor + AAd + QStringLiteral("-ev"));
    Env.insert(QStringLiteral("MISAFIRA_GIRISTE_CIK"), QStringLiteral("1"));
    Env.insert(QStringLiteral("MISAFIRA_SPLASH_YAZISI"), Klasor + AAd + QStringLiteral(".png"));
    if (!AYapilandirma.isEmpty())
      Env.insert(QStringLiteral("FONTCONFIG_FILE"), AYapilandirma);
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::ForwardedChannels);
    P.start(Testing::BuildPath(MISAFIRA_EXE), AArgs);
    EXPECT_TRUE(P.waitForFinished(120000)) << AAd.toStdString();
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << AAd.toStdString();
    EXPECT_EQ(P.exitCode(), 0) << AAd.toStdString();
    return QImage(Klasor + AAd + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };

  // The fonts of this test: the band drawn here, the build's where its record is this
  // process's.
  const QImage Kendi = Baslat(QStringLiteral("kendi"), QString(), {});
  EXPECT_EQ(Kendi, YaziPenceresiResmi(TSplashF::YaziBandi(QSize(750, 637), ProgramAdi(), ProgramSurumu())));
  if (BantKaydi().value(3) == SplashResim::YaziKimligi()) {
    EXPECT_EQ(Kendi.text(QStringLiteral("Bant")), QStringLiteral("derleme"));
  }

  // The system's configuration, and Tahoma in the serif face.
  const QString Baska = Klasor + QStringLiteral("baska-fonts.conf");
  QFile Ayar(Baska);
  ASSERT_TRUE(Ayar.open(QIODevice::WriteOnly));
  Ayar.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>Tahoma</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
</fontconfig>
)");
  Ayar.close();
  QProcessEnvironment CocukOrtami = Testing::WithoutLeakCheck(QProcessEnvironment::systemEnvironment());
  CocukOrtami.insert(QStringLiteral("FONTCONFIG_FILE"), Baska);
  CocukOrtami.insert(QStringLiteral("MISAFIRA_TEST_BANDI"), Klasor + QStringLiteral("cocuk.png"));
  Testing::TChildTest Cocuk(QStringLiteral("SplashBaskaYuzCocuk.DISABLED_*"), CocukOrtami);
  ASSERT_TRUE(Cocuk.Started());
  Cocuk.ExpectPassed(60000);
  const QImage Beklenen =
      QImage(Klasor + QStringLiteral("cocuk.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(Beklenen.isNull());
  EXPECT_NE(Beklenen, Kendi);
  const QImage BaskaYuz = Baslat(QStringLiteral("baska"), Baska, {});
  EXPECT_EQ(BaskaYuz, Beklenen);
  EXPECT_EQ(BaskaYuz.text(QStringLiteral("Bant")), QStringLiteral("cizim"));

  // No splash: no text window, and the sign-in comes.
  EXPECT_TRUE(Baslat(QStringLiteral("splashsiz"), QString(), {QStringLiteral("-sp")}).isNull());
}

// On an X screen that composes no see-through windows (a bare X server) the screen shows a
// window's pixels as they stand: the name and the version show over the picture, as on a
// desktop that composes them, not on a black ground. The test runs itself as a child on a
// virtual X server of its own.
TEST(SplashXEkrani, TheNameAndVersionShowOverThePictureOnABareXScreen) {
  Testing::ExpectChildPassesOnXScreen(QStringLiteral("SplashXEkraniCocuk.DISABLED_*"));
}

TEST(SplashXEkraniCocuk, DISABLED_YaziResminUstundeGorunur) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // As the start shows it: the band made elsewhere, the picture painted at once.
  std::unique_ptr<TSplashF> S(CreateForm<TSplashF>(Application));
  S->YaziKaynagi = [&] { return TSplashF::YaziBandi(S->size(), ProgramAdi(), ProgramSurumu()); };
  S->Show();
  if (!S->Painted())
    S->repaint();
  ASSERT_TRUE(Testing::WaitFor([&] { return S->TextWindow() && S->TextWindow()->isVisible(); }, 10000));
  const TSplashF::TYazi Bant = TSplashF::YaziBandi(S->size(), ProgramAdi(), ProgramSurumu());
  // An X screen of the common resolution draws the band as the build drew it on its offscreen
  // screen: the start takes the build's, and it is this one.
  EXPECT_EQ(BantKaydi().value(3), SplashResim::YaziKimligi());
  const TSplashF::TYazi Hazir = TSplashF::HazirYazi();
  EXPECT_EQ(Hazir.Alan, Bant.Alan);
  EXPECT_EQ(Hazir.Resim, Bant.Resim);
  QImage Beklenen = S->Premultiplied().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter(&Beklenen).drawImage(0, 0, TSplashF::YaziResmi(S->size(), ProgramAdi(), ProgramSurumu()));
  Beklenen = Beklenen.copy(Bant.Alan).convertToFormat(QImage::Format_RGB32);
  QImage Ekran;
  EXPECT_TRUE(Testing::WaitFor(
      [&] {
        Ekran = Testing::ScreenPicture(S->TextWindow());
        return Ekran == Beklenen;
      },
      20000));
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Testing::ScreenPicture(S.get())),
                                       QStringLiteral("Splash_XEkrani.png"))
                   .isEmpty());
}

} // namespace

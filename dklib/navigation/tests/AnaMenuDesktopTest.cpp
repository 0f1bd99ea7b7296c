// The desktop of main-menu icons: its grid, bounds, place test, background size, caption
// lines and type-to-find, without a window.
#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include <gtest/gtest.h>

using namespace DKAnaMenuDesktop2U;

TEST(DesktopIzgara, ColumnsGapsAndSnapping) {
  EXPECT_EQ(HucreSayisi(600, 70), 7);
  EXPECT_EQ(Pay(600, 70), 10);
  // Halves go to the even neighbour: 7.5 columns are 8, 6.5 are 6.
  EXPECT_EQ(HucreSayisi(640, 70), 8);
  EXPECT_EQ(HucreSayisi(560, 70), 6);
  EXPECT_EQ(YuvarlaCift(2.5), 2);
  EXPECT_EQ(YuvarlaCift(3.5), 4);
  EXPECT_EQ(YuvarlaCift(-0.5), 0);
  EXPECT_EQ(YuvarlaCift(-1.5), -2);

  const struct {
    int X, Snapped;
  } Cases[] = {{0, 20}, {39, 20}, {40, 20} /* 0.5 -> 0 */, {41, 100}, {95, 100}, {120, 180} /* 1.5 -> 2 */,
               {200, 180} /* 2.5 -> 2 */, {-50, 20}, {-500, 20}};
  for (const auto &C : Cases)
    EXPECT_EQ(Yasla(C.X, 600, 70), C.Snapped) << C.X;

  // A desktop narrower than an icon has no column: every icon stands at 20.
  EXPECT_EQ(HucreSayisi(50, 70), 0);
  EXPECT_EQ(Pay(50, 70), 0);
  EXPECT_EQ(Yasla(300, 50, 70), 20);
  EXPECT_EQ(Yasla(300, 0, 70), 20);
}

TEST(DesktopIzgara, BoundsAndThePlaceTest) {
  const QSize Masa(600, 400);
  EXPECT_EQ(SinirIcinde(QRect(-5, -7, 70, 70), Masa, true, true), QRect(0, 0, 70, 70));
  EXPECT_EQ(SinirIcinde(QRect(2000, 380, 70, 70), Masa, true, false), QRect(530, 380, 70, 70));
  EXPECT_EQ(SinirIcinde(QRect(2000, 380, 70, 70), Masa, true, true), QRect(530, 330, 70, 70));

  const QRect Client(0, 0, 600, 400);
  const QList<QRect> Diger{QRect(100, 20, 70, 70)};
  EXPECT_TRUE(YerUygun(QRect(20, 20, 70, 70), Client, Diger, true));
  EXPECT_FALSE(YerUygun(QRect(40, 20, 70, 70), Client, Diger, true)) << "overlaps the other icon";
  EXPECT_TRUE(YerUygun(QRect(40, 20, 70, 70), Client, Diger, false)) << "over another icon the target decides";
  EXPECT_FALSE(YerUygun(QRect(550, 20, 70, 70), Client, Diger, true)) << "partly outside";
  EXPECT_FALSE(YerUygun(QRect(-1, 20, 70, 70), Client, {}, true));
}

TEST(DesktopArkaPlan, ProportionalKeepsThePicturesShape) {
  // A picture twice as wide as the desktop's proportions fills the width.
  EXPECT_EQ(ArkaPlanBoyutu(QSize(1200, 300), QSize(600, 300), true), QSize(600, 150));
  EXPECT_EQ(ArkaPlanBoyutu(QSize(100, 400), QSize(600, 300), true), QSize(75, 300));
  EXPECT_EQ(ArkaPlanBoyutu(QSize(1200, 300), QSize(600, 300), false), QSize(600, 300));
  EXPECT_EQ(ArkaPlanBoyutu(QSize(0, 300), QSize(600, 300), true), QSize(0, 0));
  EXPECT_EQ(ArkaPlanBoyutu(QSize(10, 10), QSize(0, 300), true), QSize(0, 0));
}

TEST(DesktopSimge, CaptionLinesAndAmpersand) {
  EXPECT_EQ(SatirSayisi(70, 50), 1);
  EXPECT_EQ(SatirSayisi(70, 60), 2); // 70 > 60 + 10 fails, 70 > 30 + 10 holds
  EXPECT_EQ(SatirSayisi(70, 200), 4);
  EXPECT_EQ(SatirSayisi(8, 30), 30);
  EXPECT_EQ(IsaretKaldir(QStringLiteral("&Oda && Kat")), QStringLiteral("Oda && Kat"));
}

TEST(DesktopYaziArama, UpperCaseFormAndFinding) {
  EXPECT_EQ(BuyukHarf(QStringLiteral("işçi ığdır Ödül I'ya")),
            QStringLiteral("İŞÇİ IĞDIR ÖDÜL I") + QChar(0) + QStringLiteral("YA"));
  EXPECT_EQ(BuyukHarf(QStringLiteral("éà1")), QStringLiteral("éà1"));

  const QStringList Captions{QStringLiteral("Oda 12 Kat"), QStringLiteral("12 Rapor"), QStringLiteral("120 Gizli"),
                             QStringLiteral("Kasa Girişi")};
  const QList<bool> Visible{true, true, false, true};
  // Digits: the caption beginning with them first, else the one containing them.
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("12")), 1);
  EXPECT_EQ(YaziIleBul(Captions, {true, false, true, true}, QStringLiteral("12")), 2);
  EXPECT_EQ(YaziIleBul(Captions, {true, false, false, true}, QStringLiteral("12")), 0);
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("girişi")), 3);
  EXPECT_EQ(YaziIleBul(Captions, Visible, QStringLiteral("gizli")), -1) << "hidden icons take no part";
  EXPECT_EQ(YaziIleBul(Captions, Visible, QString()), -1);

  // A pause of more than 999 ms starts a new text; Backspace takes the last character.
  TYaziArama A;
  A.Tus(QLatin1Char('1'), 1000);
  A.Tus(QLatin1Char('2'), 1999);
  EXPECT_EQ(A.Filter, QStringLiteral("12"));
  A.Tus(QChar(8), 2500);
  EXPECT_EQ(A.Filter, QStringLiteral("1"));
  A.Tus(QLatin1Char('k'), 3500);
  EXPECT_EQ(A.Filter, QStringLiteral("k"));
}

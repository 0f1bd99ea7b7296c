#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/ProgramFolder.h"
#include "tanitor/TanitorGenelU.h"

#include <gtest/gtest.h>

namespace {

struct TBayrakDurumu {
  QStringList Args;
  bool Misafira;
  bool Pelorin;
  short SurumTipi;
  bool TarayiciKlasoru;
};

// Each case starts from flags that the command line must overwrite (or, without an
// argument, leave alone).
TEST(TanitorGenelTest, CommandLineSetsTheRoadExactlyAndCaseSensitively) {
  const TBayrakDurumu Cases[] = {
      {{QStringLiteral("-misafira")}, true, false, 7, true},
      {{QStringLiteral("-misafira"), QStringLiteral("-s5.06.09")}, true, false, 7, true},
      {{QStringLiteral("-pelorin")}, false, true, 2, false},
      {{QStringLiteral("-MISAFIRA")}, false, false, 1, false},
      {{QStringLiteral("-Pelorin")}, false, false, 1, false},
      {{QStringLiteral("x"), QStringLiteral("-misafira")}, false, false, 1, false},
      {{}, true, true, 7, false},
  };
  for (const TBayrakDurumu &C : Cases) {
    SCOPED_TRACE(C.Args.join(QLatin1Char(' ')).toStdString());
    gMisafiraModu = true;
    gPelorinModu = true;
    gZenvaraSurumTipi = 7;
    gChromeLibDir = QStringLiteral("/varsayilan/");
    Tanitor::KomutSatiriniOku(C.Args);
    EXPECT_EQ(gMisafiraModu, C.Misafira);
    EXPECT_EQ(gPelorinModu, C.Pelorin);
    EXPECT_EQ(gZenvaraSurumTipi, C.SurumTipi);
    EXPECT_EQ(gChromeLibDir, C.TarayiciKlasoru ? ProgramFolder() + QStringLiteral("chlib4/") : QStringLiteral("/varsayilan/"));
  }
}

TEST(TanitorGenelTest, CaptionIsMakerProgramVersionAndF) {
  EXPECT_EQ(Tanitor::AnaFormBasligi(), QStringLiteral("Dolmatek Tanitor Sistemi s1.02.13f"));
}

} // namespace

/*
 * Pins down how the command line sets the global flags, what caption the main form gets, and how a
 * version text is compared with the program file's own. The first and last tests walk tables of
 * cases and preset the globals before each call, so no case depends on the one before.
 */
#include "dklib/core/util/SabitlerU.h"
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
  // True when the browser folder must become chlib4/ under the program folder, false when the
  // preset path must survive.
  bool TarayiciKlasoru;
};

// Each case starts from flags that the command line must overwrite (or, without an
// argument, leave alone).
TEST(TanitorGenelTest, CommandLineSetsTheRoadExactlyAndCaseSensitively) {
  // Only the first argument decides: "x" followed by "-misafira" clears both modes and gives type
  // 1.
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

namespace {

// The version check compares "s" + the program file's ProductVersion (this test program
// carries the section of the unit) and keeps the generation of the text it was given.
TEST(TanitorGenelTest, VersionCheckComparesTheOwnFilesProductVersion) {
  struct TCase {
    QString Metin;
    bool Sonuc;
    int Nesil;
  };
  // The generation is stored even when the comparison fails: "s12.0" returns false yet leaves 12.
  const TCase Cases[] = {
      {QStringLiteral("s1.02.13"), true, 1},   {QStringLiteral("s1.02.14"), false, 1},
      {QStringLiteral("1.02.13"), false, 10},  {QStringLiteral("S1.02.13"), false, 1},
      {QStringLiteral("s1.02.13 "), false, 1}, {QStringLiteral("s12.0"), false, 12},
      {QStringLiteral("sx.1"), false, 0},      {QString(), false, 0},
  };
  ASSERT_NE(gSabitler, nullptr);
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Metin.toStdString());
    // No case expects 77, so a check that stores nothing fails, even for the null text, which must
    // store 0.
    gSabitler->ZenvaraVersion = 77;
    EXPECT_EQ(Tanitor::ExeSurumKontrol(C.Metin), C.Sonuc);
    EXPECT_EQ(int(gSabitler->ZenvaraVersion), C.Nesil);
  }
  // The object is global, so the last case's generation must not reach later tests.
  gSabitler->ZenvaraVersion = 0;
}

} // namespace

#include "platform/rtl/ProgramEnd.h"
#include "testing/ChildTest.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// The children: a closing road that never returns (as the engine's detach was seen to
// turn), and one that ends well within its limit.
TEST(ProgramEnd, DISABLED_KapanisBitmez) {
  LimitClosingRoad(1, 3);
  std::this_thread::sleep_for(std::chrono::minutes(2));
}

TEST(ProgramEnd, DISABLED_KapanisBiter) { LimitClosingRoad(5, 3); }

// The closing road after the program's loop gets its limit: past it the program ends with
// the loop's result and says so on standard error; a road that ends in time is not cut.
TEST(ProgramEnd, AClosingRoadPastItsLimitEndsTheProgramWithItsResult) {
  const struct {
    const char *Cocuk;
    int Kod;
    bool Mesaj;
  } Durumlar[] = {{"ProgramEnd.DISABLED_KapanisBitmez", 3, true}, {"ProgramEnd.DISABLED_KapanisBiter", 0, false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cocuk);
    Testing::TChildTest Cocuk(QString::fromLatin1(D.Cocuk));
    ASSERT_TRUE(Cocuk.Started());
    ASSERT_TRUE(Cocuk.P.waitForFinished(60000));
    EXPECT_EQ(Cocuk.P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Cocuk.P.exitCode(), D.Kod);
    const QString Hata = QString::fromUtf8(Cocuk.P.readAllStandardError());
    EXPECT_EQ(Hata.contains(QStringLiteral("Program kapanırken 1 saniye içinde bitmedi (veritabanı motoru cevap "
                                           "vermiyor); program sonlandırıldı.")),
              D.Mesaj)
        << Hata.toStdString();
  }
}

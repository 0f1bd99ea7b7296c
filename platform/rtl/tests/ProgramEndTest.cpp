#include "platform/rtl/ProgramEnd.h"
#include "testing/ChildTest.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// The children: a closing road that never returns (as the engine's detach was seen to
// turn), and one that ends well within its limit.
TEST(ProgramEnd, DISABLED_KapanisBitmez) {
  LimitClosingRoad(std::chrono::milliseconds(200));
  std::this_thread::sleep_for(std::chrono::minutes(2));
}

TEST(ProgramEnd, DISABLED_KapanisBiter) { LimitClosingRoad(std::chrono::seconds(30)); }

// The closing road after the program's loop gets its limit: past it the program ends with
// the code of a cut command (124, whatever the loop's result was) and says so on standard
// error; a road that ends in time is not cut and ends with its own code.
TEST(ProgramEnd, AClosingRoadPastItsLimitEndsTheProgramWithTheCodeOfACutCommand) {
  const struct {
    const char *Cocuk;
    int Kod;
    bool Mesaj;
  } Durumlar[] = {{"ProgramEnd.DISABLED_KapanisBitmez", 124, true}, {"ProgramEnd.DISABLED_KapanisBiter", 0, false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cocuk);
    Testing::TChildTest Cocuk(QString::fromLatin1(D.Cocuk));
    ASSERT_TRUE(Cocuk.Started());
    ASSERT_TRUE(Cocuk.P.waitForFinished(60000));
    EXPECT_EQ(Cocuk.P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Cocuk.P.exitCode(), D.Kod);
    const QString Hata = QString::fromUtf8(Cocuk.P.readAllStandardError());
    EXPECT_EQ(Hata.contains(QStringLiteral("Program kapanırken 200 milisaniye içinde bitmedi (veritabanı motoru cevap "
                                           "vermiyor); program sonlandırıldı (çıkış kodu 124).")),
              D.Mesaj)
        << Hata.toStdString();
  }
}

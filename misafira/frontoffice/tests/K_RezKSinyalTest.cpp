// The end of the desktop session while a stay card is being edited: the test program runs
// itself as a child, which signs in, opens a stored stay, types into "Not 1" (the card in
// edit) and then runs the program's loop with the end signals armed, as Misafira's main
// does; the parent sends SIGTERM. The loop ends at once, nothing of the edit is written,
// the stay is whole and the child ends with 0.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "platform/db/Fields.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/Keys.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

using K_RezKFixture::K_RezKartTesti;

class K_RezKSinyal : public K_RezKartTesti {};

// The child (run by the test below only).
TEST_F(K_RezKSinyal, DISABLED_KartDuzenlemedeyken) {
  ASSERT_TRUE(GirisYap());
  const qint64 Oda1 = Oda(QStringLiteral("101"));
  const qint64 Ali = Misafir(QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("10000000146"));
  const qint64 Rez = Konaklama(0, QDateTime(QDate(2026, 3, 10), QTime(14, 0)), QDate(2026, 3, 13), {{Ali, Oda1, 1}});
  const QString Sorgu = QStringLiteral("SELECT COALESCE(NOT1, '-') || '|' || (SELECT COUNT(*) FROM REZERVASYON) || '|' || "
                                       "(SELECT COUNT(*) FROM REZERVASYON_MUSTERI) FROM REZERVASYON WHERE BLRZKODU=%1")
                            .arg(Rez);
  const QString Once = Oku(Sorgu).toString();
  TK_RezKF *F = KartAc(Rez);
  ASSERT_TRUE(F);
  F->activateWindow();
  QTest::mouseClick(F->DBEditNOT1, Qt::LeftButton);
  Testing::TypeText(F->DBEditNOT1, QStringLiteral("Geç çıkış"));
  ASSERT_EQ(F->Rez_Ds->State(), dsEdit);
  Application->EndOnSignals();
  std::printf("HAZIR\n");
  std::fflush(stdout);
  const int Sonuc = Application->Run();
  std::printf("BITTI %d\n", Sonuc);
  std::fflush(stdout);
  EXPECT_EQ(Sonuc, 0);
  EXPECT_EQ(Oku(Sorgu).toString(), Once);
}

TEST_F(K_RezKSinyal, SigtermWithAStayCardInEditEndsTheProgramAtOnceWithNothingWritten) {
  QProcess P;
  P.setProcessChannelMode(QProcess::SeparateChannels);
  P.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=K_RezKSinyal.DISABLED_*")});
  ASSERT_TRUE(P.waitForStarted(10000));
  QByteArray Cikti;
  auto Bekle = [&](const QByteArray &ASozcuk, int AMs) {
    while (!Cikti.contains(ASozcuk) && P.state() != QProcess::NotRunning && P.waitForReadyRead(AMs))
      Cikti += P.readAllStandardOutput();
    Cikti += P.readAllStandardOutput();
    return Cikti.contains(ASozcuk);
  };
  ASSERT_TRUE(Bekle("HAZIR", 120000)) << Cikti.constData() << P.readAllStandardError().constData();
  ::kill(pid_t(P.processId()), SIGTERM);
  // The program's loop ends within two seconds with 0; the child then checks the rows.
  EXPECT_TRUE(Bekle("BITTI 0", 2000)) << Cikti.constData();
  ASSERT_TRUE(P.waitForFinished(60000));
  Cikti += P.readAllStandardOutput();
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(P.exitCode(), 0) << Cikti.constData() << P.readAllStandardError().constData();
  EXPECT_TRUE(Cikti.contains("[  PASSED  ] 1 test")) << Cikti.constData();
}

} // namespace

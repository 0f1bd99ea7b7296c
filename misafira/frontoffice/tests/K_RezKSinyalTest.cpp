// The end of the desktop session while a stay card is being edited, and while a report's
// script loops: the test program runs itself as a child, which signs in and walks the
// road (opens a stored stay and types into "Not 1"; or chooses "PDF Olarak Kaydet" of the
// delete log's print button, whose report's script never ends) with the program's loop
// running with the end signals armed, as Misafira's main does; the parent sends SIGTERM.
// The loop ends at once, nothing is written and the child ends with 0.
#include "misafira/frontoffice/tests/K_RezKFixture.h"

#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptWait.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "platform/db/Fields.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"
#include "testing/ChildTest.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "misafira/shell/tests/RaporMenusu.h"

#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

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
  // The program's loop ends within two seconds with 0; the child then checks the rows.
  Testing::TChildTest(QStringLiteral("K_RezKSinyal.DISABLED_*")).ExpectSigtermEndsItWithZero(120000, 2000);
}

// The child of the report test: the delete log's report is a report whose script loops
// without end; the user chooses "PDF Olarak Kaydet" on its print button. Once the wait of
// the long script is on the screen the child says so and the parent sends SIGTERM.
class K_RezKRaporSinyal : public K_RezKartTesti {};

TEST_F(K_RezKRaporSinyal, DISABLED_RaporScriptiDonerken) {
  ASSERT_TRUE(GirisYap());
  const QString Dizin = gDkZenvaraGenel->DefDizaynDizini();
  QDir().mkpath(Dizin);
  {
    TComponent Sahip;
    auto *Sayfa = new TQuickRep(&Sahip);
    Sayfa->SetName(QStringLiteral("Report1"));
    auto *Script = new TDkrpMemo(&Sahip);
    Script->SetName(QString::fromLatin1(DkrpScriptMemoName));
    Script->SetLines({QStringLiteral("program Report;"), QStringLiteral("var N: Integer;"), QStringLiteral("begin"),
                      QStringLiteral("  while True do N := N + 1;"), QStringLiteral("end.")});
    SaveDkrpReport(Dizin + QStringLiteral("SilinenKayitLog.dkrp"), {Sayfa, Script});
  }
  const QStringList Oncekiler = QDir(Testing::Home()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  Genel::FormAc(F_DeleteLogF);
  Testing::Settle();
  ASSERT_TRUE(F_DeleteLogF && F_DeleteLogF->btnYazdir->isVisible());
  Application->EndOnSignals();
  // The wait's events pass while the script runs: the child tells the parent from there.
  QTimer Gozcu;
  bool Dedi = false;
  QObject::connect(&Gozcu, &QTimer::timeout, [&] {
    if (!Dedi && dynamic_cast<Script::TScriptWaitForm *>(QApplication::activeModalWidget())) {
      Dedi = true;
      std::printf("HAZIR\n");
      std::fflush(stdout);
    }
  });
  Gozcu.start(20);
  QTimer::singleShot(0, [] {
    TControl *B = F_DeleteLogF->btnYazdir;
    QApplication::setActiveWindow(B->Widget()->window());
    QTest::mouseClick(B->Widget(), Qt::LeftButton, {}, QPoint(4, B->Widget()->height() / 2));
    ShellTest::RaporMenusundenSec(QStringLiteral("PDF Olarak Kaydet"));
  });
  const int Sonuc = Application->Run();
  std::printf("BITTI %d\n", Sonuc);
  std::fflush(stdout);
  EXPECT_EQ(Sonuc, 0);
  EXPECT_TRUE(Dedi);
  // The run went no further than its script: no PDF anywhere in the program folder.
  EXPECT_EQ(QDir(Testing::Home()).entryList({QStringLiteral("*.pdf")}, QDir::Files), Oncekiler);
  EXPECT_TRUE(QDir(Testing::Home() + QStringLiteral("Temp")).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST_F(K_RezKRaporSinyal, SigtermWhileAReportsScriptLoopsEndsTheProgramAtOnce) {
  Testing::TChildTest(QStringLiteral("K_RezKRaporSinyal.DISABLED_RaporScriptiDonerken"))
      .ExpectSigtermEndsItWithZero(120000, 20000);
}

} // namespace

// The time chart: its arithmetic without painting (columns, the width cap, working minutes,
// where bars stand, the row and day under a point) and a bar under the mouse (Shift drags the
// nearer edge, an edge stops at 5 pixels, a change without a handler springs back, one that
// the handler accepts takes the proposed dates); bars made again after a clear start afresh,
// only those in the area show, and one without a caption stays behind; bars added in bulk are
// made as they come into sight or are asked for.
#include "dklib/controls/GanttGeometriU.h"
#include "dklib/controls/MasaCizelgeU.h"

#include "platform/rtl/DateTime.h"
#include "testing/EventLoop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

double GgtGun(int AYil, int AAy, int AGun) { return QDateToDateTime(QDate(AYil, AAy, AGun)); }
const double GgtBasla = EncodeTime(0, 1, 0, 0), GgtBitis = EncodeTime(23, 59, 0, 0);

// The reservation chart's values: a day a column, the window 00:01 to 23:59.
TGanttGeometri GgtCizelge(double ABas, double ABit, int AGenislik = 50) {
  TGanttGeometri G;
  G.SetValue(ABas, ABit, AGenislik, 1, 3, GgtBasla, GgtBitis);
  return G;
}

TEST(GanttGeometri, ColumnsRunFromTheStartThroughTheDayAfterTheEnd) {
  const TGanttGeometri G = GgtCizelge(GgtGun(2026, 1, 1), GgtGun(2026, 1, 31));
  ASSERT_EQ(G.LevelList.size(), 32u);
  EXPECT_EQ(DateOf(G.LevelList.front()), GgtGun(2026, 1, 1));
  EXPECT_EQ(DateOf(G.LevelList.back()), GgtGun(2026, 2, 1));
  EXPECT_FALSE(G.LevelStepChange);
  EXPECT_EQ(G.TopMargin, 0);
  EXPECT_EQ(G.PikselGun(), 50);
  EXPECT_EQ(G.Genislik(), 32 * 50 + 150 + 10);
}

TEST(GanttGeometri, TheWidthCapWidensTheStep) {
  const struct {
    int Gunler, Genislik, Adim, GunPiksel;
    bool Degisti;
  } Durumlar[] = {
      {700, 50, 2, 25, true},  // 701 columns / 640 rounded up
      {639, 50, 1, 50, false}, // 640 columns: 32000 pixels pass
      {640, 50, 2, 25, true},  // 641 columns
      {2000, 20, 2, 10, true}, // 2001 / 1600
      {3000, 50, 5, 10, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Gunler);
    const double Bas = GgtGun(2026, 1, 1);
    const TGanttGeometri G = GgtCizelge(Bas, Bas + D.Gunler - 1, D.Genislik); // Gunler days
    EXPECT_EQ(G.LevelStep, D.Adim);
    EXPECT_EQ(G.LevelStepChange, D.Degisti);
    EXPECT_EQ(G.PikselGun(), D.GunPiksel);
    EXPECT_LE(double(G.LevelList.size()) * G.LevelWidth, 32000.0);
    // The columns stand LevelStep days apart from the first day on.
    EXPECT_EQ(DateOf(G.LevelList[1]) - DateOf(G.LevelList[0]), double(D.Adim));
  }
}

TEST(GanttGeometri, TheWidenedStepDividesByTheColumnsThatFitAsARealNumber) {
  // Width 15: 32000 / 15 = 2133.33 columns fit. 6400 columns divide to exactly 3; the whole
  // 2133 columns of an integer division would give 3.0005 and a step of 4.
  const double Bas = GgtGun(2026, 1, 1);
  const TGanttGeometri G = GgtCizelge(Bas, Bas + 6398, 15); // 6399 days, 6400 columns
  EXPECT_TRUE(G.LevelStepChange);
  EXPECT_EQ(G.LevelStep, 3);
  EXPECT_EQ(G.PikselGun(), 5);
  ASSERT_EQ(G.LevelList.size(), 2134u);
  EXPECT_EQ(DateOf(G.LevelList[1]) - DateOf(G.LevelList[0]), 3.0);
}

TEST(GanttGeometri, WorkingMinutesCountOnlyTheDailyWindow) {
  const TGanttGeometri G = GgtCizelge(GgtGun(2026, 1, 1), GgtGun(2026, 1, 31));
  const double D0 = GgtGun(2026, 1, 1);
  const struct {
    const char *Ad;
    double P, Q;
    long long Dakika;
  } Durumlar[] = {
      {"window start to the next midnight", D0 + GgtBasla, D0 + 1, 1438},
      {"nine days", D0 + GgtBasla, D0 + 9, 9 * 1438},
      {"to noon", D0 + GgtBasla, D0 + 0.5, 719},
      {"a day and a half", D0 + GgtBasla, D0 + 1.5, 1438 + 719},
      {"a moment before", D0 + GgtBasla, D0 - 3, 0},
      {"the same moment", D0 + 0.5, D0 + 0.5, 0},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    EXPECT_EQ(G.CalismaDakikasi(D.P, D.Q), D.Dakika);
  }
}

TEST(GanttGeometri, BarsStandOnTheirDaysAndRows) {
  TGanttGeometri G = GgtCizelge(GgtGun(2026, 1, 1), GgtGun(2026, 1, 31));
  G.TezgahList << QStringLiteral("101 - Yatak1 - Tek =7Y1") << QStringLiteral("101 - Yatak2 - Çift =7Y2");
  const struct {
    const char *Ad;
    double Bas, Bit;
    bool Yerlesti;
    int Left, Width;
  } Durumlar[] = {
      {"10th to 12th", GgtGun(2026, 1, 10), GgtGun(2026, 1, 12), true, 9 * 50, 2 * 50},
      {"from before the chart", GgtGun(2025, 12, 20), GgtGun(2026, 1, 3), true, 0, 2 * 50},
      {"leaving on the first day", GgtGun(2025, 12, 20), GgtGun(2026, 1, 1), true, 0, 0},
      {"without an end", GgtGun(2026, 1, 10), 0, false, 0, 0},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    int L = -1, W = -1;
    EXPECT_EQ(G.CubukYatay(D.Bas, D.Bit, L, W), D.Yerlesti);
    if (D.Yerlesti) {
      EXPECT_EQ(L, D.Left);
      EXPECT_EQ(W, D.Width);
    }
  }
  G.ItemHeight = 20;
  EXPECT_EQ(G.CubukTop(QStringLiteral("7Y2")), 20 + 2);
  EXPECT_EQ(G.CubukTop(QStringLiteral("9Y1")), 2 * 20 + 2); // no such row: below the last
  EXPECT_EQ(G.CubukYukseklik(), 17);
  EXPECT_EQ(G.TezgahAdi(1), QStringLiteral("101 - Yatak2 - Çift "));
}

TEST(GanttGeometri, ThePointGivesItsRowAndDayAlsoOnAWidenedStep) {
  TGanttGeometri G = GgtCizelge(GgtGun(2026, 1, 1), GgtGun(2026, 1, 31));
  G.ItemHeight = 20;
  G.TezgahList << QStringLiteral("a=1Y1") << QStringLiteral("b=1Y2");
  EXPECT_EQ(G.SatirAt(0), -1);
  EXPECT_EQ(G.SatirAt(25), 1);
  EXPECT_EQ(G.SatirAt(45), -1); // below the last row
  EXPECT_EQ(G.GunAt(9 * 50 + 3), GgtGun(2026, 1, 10));
  // Two days a column: the second half of column 3 is its second day.
  const TGanttGeometri U = GgtCizelge(GgtGun(2026, 1, 1), GgtGun(2026, 1, 1) + 700);
  ASSERT_EQ(U.LevelStep, 2);
  EXPECT_EQ(U.GunAt(3 * 50 + 5), GgtGun(2026, 1, 7));
  EXPECT_EQ(U.GunAt(3 * 50 + 30), GgtGun(2026, 1, 8));
  // A bar's proposal from its pixels.
  double B = 0, E = 0;
  G.Oneri(2 * 50, 3 * 50, B, E);
  EXPECT_EQ(B, GgtGun(2026, 1, 3));
  EXPECT_EQ(E, GgtGun(2026, 1, 6));
}

// A chart in a panel of its own, as the owning form places it.
class GanttPanelTesti : public ::testing::Test {
protected:
  void SetUp() override {
    Kutu = new QWidget;
    Kutu->resize(900, 300);
    auto *Kaydirma = new QWidget(Kutu);
    Kaydirma->setGeometry(0, 0, 900, 300);
    C = new TGanttPanel(Kaydirma);
    C->SetValue(GgtGun(2026, 1, 1), GgtGun(2026, 1, 15), 50, 1, 3, GgtBasla, GgtBitis);
    C->SetItemHeight(20);
    C->TezgahEkle(QStringLiteral("101 - Yatak1 - Tek "), QStringLiteral("7Y1"));
    C->TezgahEkle(QStringLiteral("101 - Yatak2 - Tek "), QStringLiteral("7Y2"));
    B = C->AddGanttProgress(QStringLiteral("7Y2"), QStringLiteral("Ali Kaya"), QStringLiteral("12"),
                            GgtGun(2026, 1, 3), GgtGun(2026, 1, 7), 0x2828C6, clWhite);
    Kutu->show();
    Testing::Settle();
  }
  void TearDown() override { delete Kutu; }

  QWidget *Kutu = nullptr;
  TGanttPanel *C = nullptr;
  TGanttProgress *B = nullptr;
};

TEST_F(GanttPanelTesti, ABarStandsInItsRowAndDays) {
  EXPECT_EQ(B->geometry(), QRect(2 * 50, 20 + 2, 4 * 50, 17));
  EXPECT_EQ(C->height(), 2 * 20 + 5);
  EXPECT_EQ(C->width(), 16 * 50 + 150 + 10);
  // A press on row 1, column 4 selects its key and day.
  QTest::mousePress(C, Qt::LeftButton, {}, QPoint(4 * 50 + 10, 5));
  QTest::mouseRelease(C, Qt::LeftButton, {}, QPoint(4 * 50 + 10, 5));
  EXPECT_EQ(C->SelectedKodu, QStringLiteral("7Y1"));
  EXPECT_EQ(C->SelectedDateTime, GgtGun(2026, 1, 5));
  // Below the last row: no key.
  QTest::mousePress(C, Qt::LeftButton, {}, QPoint(10, 44));
  EXPECT_TRUE(C->SelectedKodu.isEmpty());
}

TEST_F(GanttPanelTesti, ShiftDragsTheNearerEdgeAndWithoutAHandlerTheBarSpringsBack) {
  // Shift in the right half: the right edge; without a handler back to its dates.
  QTest::mousePress(B, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 5));
  EXPECT_EQ(B->BoyutYeri(), BYRigth);
  QMouseEvent M(QEvent::MouseMove, QPointF(60, 5), B->mapToGlobal(QPointF(60, 5)), Qt::NoButton, Qt::LeftButton,
                Qt::ShiftModifier);
  QApplication::sendEvent(B, &M);
  EXPECT_EQ(B->width(), 60);
  // Never 5 pixels or narrower.
  QMouseEvent M2(QEvent::MouseMove, QPointF(4, 5), B->mapToGlobal(QPointF(4, 5)), Qt::NoButton, Qt::LeftButton,
                 Qt::ShiftModifier);
  QApplication::sendEvent(B, &M2);
  EXPECT_EQ(B->width(), 60);
  QTest::mouseRelease(B, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 5));
  Testing::Settle();
  EXPECT_EQ(B->geometry(), QRect(2 * 50, 22, 4 * 50, 17));
  EXPECT_EQ(B->StartValue(), GgtGun(2026, 1, 3));
  EXPECT_EQ(B->EndValue(), GgtGun(2026, 1, 7));
  // Shift in the left half: the left edge.
  QTest::mousePress(B, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 5));
  EXPECT_EQ(B->BoyutYeri(), BYLeft);
  QTest::mouseRelease(B, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 5));
  // Without Shift the middle is no edge.
  QTest::mousePress(B, Qt::LeftButton, {}, QPoint(100, 5));
  EXPECT_EQ(B->BoyutYeri(), BYNone);
  QTest::mouseRelease(B, Qt::LeftButton, {}, QPoint(100, 5));
}

TEST_F(GanttPanelTesti, AnAcceptedChangeTakesTheProposedDates) {
  double Bas = 0, Bit = 0;
  B->OnProgressResizeEvent = [&](TGanttProgress *, double &ABas, double &ABit, bool &ATamam) {
    Bas = ABas;
    Bit = ABit;
    ATamam = true;
  };
  // The right edge one day further: the start stays.
  QTest::mousePress(B, Qt::LeftButton, {}, QPoint(198, 5));
  ASSERT_EQ(B->BoyutYeri(), BYRigth);
  QMouseEvent M(QEvent::MouseMove, QPointF(250, 5), B->mapToGlobal(QPointF(250, 5)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(B, &M);
  QTest::mouseRelease(B, Qt::LeftButton, {}, QPoint(250, 5));
  Testing::Settle();
  EXPECT_EQ(Bas, GgtGun(2026, 1, 3));
  EXPECT_EQ(Bit, GgtGun(2026, 1, 8));
  EXPECT_EQ(B->EndValue(), GgtGun(2026, 1, 8));
  EXPECT_EQ(B->geometry(), QRect(2 * 50, 22, 5 * 50, 17));
  // Ctrl drags the whole bar two days on.
  QTest::mousePress(B, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 5));
  ASSERT_TRUE(B->Tasima());
  QMouseEvent M2(QEvent::MouseMove, QPointF(200, 5), B->mapToGlobal(QPointF(200, 5)), Qt::NoButton, Qt::LeftButton,
                 Qt::ControlModifier);
  QApplication::sendEvent(B, &M2);
  QTest::mouseRelease(B, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 5));
  Testing::Settle();
  EXPECT_EQ(B->StartValue(), GgtGun(2026, 1, 5));
  EXPECT_EQ(B->EndValue(), GgtGun(2026, 1, 10));
}

TEST_F(GanttPanelTesti, ABarMadeAfterAClearStartsAfreshAndOnlyBarsInTheAreaShow) {
  int Tiklar = 0;
  B->OnClick = [&](TObject *) { ++Tiklar; };
  B->SList << QStringLiteral("ODANO=101");
  B->DURUMU = 1;
  QTest::mousePress(B, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 5));
  C->GanttProgressClear();
  EXPECT_TRUE(C->Bars().isEmpty());
  // The area in sight: the first four days of both rows.
  C->CubuklariGoster(QRect(0, 0, 4 * 50, 45));
  TGanttProgress *Yakin = C->AddGanttProgress(QStringLiteral("7Y1"), QString(), QStringLiteral("13"), GgtGun(2026, 1, 2),
                                              GgtGun(2026, 1, 4), clWhite, clWhite);
  TGanttProgress *Uzak = C->AddGanttProgress(QStringLiteral("7Y2"), QStringLiteral("Can Demir"), QStringLiteral("14"),
                                             GgtGun(2026, 1, 10), GgtGun(2026, 1, 12), 0x2828C6, clWhite);
  ASSERT_EQ(C->Bars(), (QList<TGanttProgress *>{Yakin, Uzak}));
  for (TGanttProgress *Y : {Yakin, Uzak}) {
    EXPECT_TRUE(Y->SList.isEmpty());
    EXPECT_EQ(Y->DURUMU, 0);
    EXPECT_FALSE(Y->Tasima());
    EXPECT_EQ(Y->BoyutYeri(), BYNone);
  }
  EXPECT_EQ(Yakin->Caption(), QString());
  EXPECT_EQ(Uzak->Caption(), QStringLiteral("Can Demir"));
  EXPECT_EQ(Yakin->geometry(), QRect(1 * 50, 2, 2 * 50, 17));
  EXPECT_EQ(Uzak->geometry(), QRect(9 * 50, 22, 2 * 50, 17));
  EXPECT_TRUE(Yakin->isVisible());
  EXPECT_FALSE(Uzak->isVisible());
  // The old bar's click handler went with it.
  QTest::mouseClick(Yakin, Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseClick(Uzak, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(Tiklar, 0);
  // The area moves on: the far bar shows where it stands, the near one goes.
  C->CubuklariGoster(QRect(8 * 50, 0, 4 * 50, 45));
  EXPECT_FALSE(Yakin->isVisible());
  EXPECT_TRUE(Uzak->isVisible());
  EXPECT_EQ(Uzak->geometry(), QRect(9 * 50, 22, 2 * 50, 17));
}

TEST_F(GanttPanelTesti, BarsAddedInBulkAreMadeWhenTheyComeIntoSightOrWhenAskedFor) {
  C->GanttProgressClear();
  C->CubuklariGoster(QRect(0, 0, 4 * 50, 45));
  QList<std::pair<TGanttProgress *, qsizetype>> Yapilan;
  C->OnCubukYapildi = [&](TGanttProgress *ABar, qsizetype ANo) {
    Yapilan << std::make_pair(ABar, ANo);
    ABar->SList << QStringLiteral("NO=%1").arg(ANo);
  };
  const qsizetype Yakin = C->CubukEkle(QStringLiteral("7Y1"), QString(), QStringLiteral("13"), GgtGun(2026, 1, 2),
                                       GgtGun(2026, 1, 4), clWhite, clWhite);
  TGanttProgress *Arada = C->AddGanttProgress(QStringLiteral("7Y1"), QStringLiteral("Ece"), QStringLiteral("14"),
                                              GgtGun(2026, 1, 8), GgtGun(2026, 1, 9), clWhite, clWhite);
  const qsizetype Uzak = C->CubukEkle(QStringLiteral("7Y2"), QStringLiteral("Can Demir"), QStringLiteral("15"),
                                      GgtGun(2026, 1, 10), GgtGun(2026, 1, 12), 0x2828C6, clWhite);
  EXPECT_EQ(Yakin, 0);
  EXPECT_EQ(Uzak, 2);
  EXPECT_EQ(C->CubukSayisi(), 3);
  EXPECT_TRUE(Yapilan.isEmpty());
  // Shown where it is in sight, made then; the far one waits.
  C->CubuklariGoster(QRect(0, 0, 4 * 50, 45));
  ASSERT_EQ(Yapilan.size(), 1);
  TGanttProgress *YakinB = Yapilan[0].first;
  EXPECT_EQ(Yapilan[0].second, Yakin);
  EXPECT_TRUE(YakinB->isVisible());
  EXPECT_EQ(YakinB->geometry(), QRect(1 * 50, 2, 2 * 50, 17));
  EXPECT_EQ(YakinB->Aciklama(), QStringLiteral("13"));
  EXPECT_EQ(YakinB->SList, QStringList{QStringLiteral("NO=0")});
  // The area moves on: the far bar is made where it stands, the near one goes.
  C->CubuklariGoster(QRect(8 * 50, 0, 4 * 50, 45));
  ASSERT_EQ(Yapilan.size(), 2);
  TGanttProgress *UzakB = Yapilan[1].first;
  EXPECT_EQ(Yapilan[1].second, Uzak);
  EXPECT_TRUE(UzakB->isVisible());
  EXPECT_FALSE(YakinB->isVisible());
  EXPECT_EQ(UzakB->geometry(), QRect(9 * 50, 22, 2 * 50, 17));
  EXPECT_EQ(UzakB->Caption(), QStringLiteral("Can Demir"));
  EXPECT_EQ(UzakB->StartColor(), TColor(0x2828C6));
  EXPECT_EQ(C->Bars(), (QList<TGanttProgress *>{YakinB, Arada, UzakB}));
  // Asked for while out of sight: made (from a cleared bar: only its new lines), not shown.
  C->GanttProgressClear();
  C->CubuklariGoster(QRect(5000, 5000, 10, 10));
  C->CubukEkle(QStringLiteral("7Y2"), QStringLiteral("Ali"), QStringLiteral("16"), GgtGun(2026, 1, 3),
               GgtGun(2026, 1, 5), clWhite, clWhite);
  ASSERT_EQ(C->Bars().size(), 1);
  ASSERT_EQ(Yapilan.size(), 3);
  TGanttProgress *Son = C->Bars().front();
  EXPECT_EQ(Yapilan[2], std::make_pair(Son, qsizetype(0)));
  EXPECT_FALSE(Son->isVisible());
  EXPECT_EQ(Son->geometry(), QRect(2 * 50, 22, 2 * 50, 17));
  EXPECT_EQ(Son->SList, QStringList{QStringLiteral("NO=0")});
  C->CubuklariGoster(QRect(0, 0, 900, 45));
  EXPECT_TRUE(Son->isVisible());
  EXPECT_EQ(Yapilan.size(), 3);
}

TEST_F(GanttPanelTesti, ABarWithoutACaptionStaysBehindTheBarsItMeets) {
  // Made later over the same days of the same row, without a caption: behind the first.
  TGanttProgress *Bos = C->AddGanttProgress(QStringLiteral("7Y2"), QString(), QStringLiteral("15"), GgtGun(2026, 1, 3),
                                            GgtGun(2026, 1, 7), clWhite, clWhite);
  // The chart's children stand back to front; the strips on the chart stay in front.
  const auto Onde = [this](QWidget *AOn, QWidget *AArka) {
    return C->children().indexOf(AOn) > C->children().indexOf(AArka);
  };
  EXPECT_TRUE(Onde(B, Bos));
  EXPECT_TRUE(Onde(C->UstPanel, B));
  // Also after both left the area and came back.
  C->CubuklariGoster(QRect(5000, 5000, 10, 10));
  ASSERT_FALSE(B->isVisible());
  C->CubuklariGoster(QRect(0, 0, 900, 45));
  ASSERT_TRUE(Bos->isVisible());
  EXPECT_TRUE(Onde(B, Bos));
  EXPECT_TRUE(Onde(C->UstPanel, B));
  EXPECT_TRUE(Onde(C->SolPanel, B));
}

} // namespace

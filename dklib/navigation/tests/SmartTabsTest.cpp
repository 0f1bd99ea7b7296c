// The smart tab bar: its layout and hit tests as arithmetic, the tab list with its pinned
// block, the mouse on the drawn bar, the hint's wait, and what the painting shows.
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/navigation/DkSmartTabsU.h"

#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

TSmartTabsGeometry Layout(int AWidth, int ACount, int APinned = 0, int AActive = 0) {
  TSmartTabsGeometry G;
  G.TabAreaWidth = AWidth;
  G.Count = ACount;
  G.PinnedCount = APinned;
  G.ActiveTab = AActive;
  G.CalcLayout();
  return G;
}

TEST(SmartTabsGeometry, WidthsAndTheScrollingMode) {
  struct {
    int Width, Count, Pinned;
    int TabWidth;
    bool Scroll;
    int BmPWidth, BmTwidth, ScrollMax;
  } Cases[] = {
      // 730 / 12 = 60, raised to 100; 12 * 80 > 730: 150; 12 * 150 + 20 > 776: scrolling, 120.
      {800, 12, 0, 120, true, 0, 736, 20 + 12 * 100 - 736},
      // 730 / 3 = 243, limited to 150.
      {800, 3, 0, 170, false, 0, 736, 0},
      // Two pinned tabs: a block of 2 * 29 + 20 pixels.
      {800, 5, 2, 170, false, 78, 800 - 78 - 64, 0},
      {800, 0, 0, 120, false, 0, 736, 0},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Count);
    const TSmartTabsGeometry G = Layout(C.Width, C.Count, C.Pinned);
    EXPECT_EQ(G.TabWidth, C.TabWidth);
    EXPECT_EQ(G.ScrollMode, C.Scroll);
    EXPECT_EQ(G.BmPWidth, C.BmPWidth);
    EXPECT_EQ(G.BmTwidth, C.BmTwidth);
    if (C.Scroll) {
      EXPECT_EQ(G.ScrollMax, C.ScrollMax);
      EXPECT_EQ(G.ScrollTabs, C.Count - C.Pinned);
    }
  }
  // The add button takes 24 pixels off the row.
  TSmartTabsGeometry G;
  G.TabAreaWidth = 500;
  G.Count = 3;
  G.ShowButton = true;
  G.CalcLayout();
  EXPECT_EQ(G.TabWidth, (500 - 70 - 24) / 3 + 20);
}

TEST(SmartTabsGeometry, OverlapsHitTheLeftTabUnlessTheRightOneIsActive) {
  // Tabs of 170 at 0, 150, 300: tabs 0 and 1 share x 150 .. 170.
  for (int Active : {2, 1, 0}) {
    SCOPED_TRACE(Active);
    const TSmartTabsGeometry G = Layout(800, 3, 0, Active);
    EXPECT_EQ(G.GetTabAtXY(160, 15), Active == 1 ? 1 : 0);
    EXPECT_EQ(G.GetTabAtXY(80, 15), 0);
    EXPECT_EQ(G.GetTabAtXY(240, 15), 1);
    // Beside the slanted edge at the top, past the row, above the tabs.
    EXPECT_EQ(G.GetTabAtXY(2, 4), -1);
    EXPECT_EQ(G.GetTabAtXY(600, 15), -1);
    EXPECT_EQ(G.GetTabAtXY(80, 1), -1);
  }
  // Pinned tabs (49 wide, 29 apart) lead the row.
  const TSmartTabsGeometry P = Layout(800, 4, 2, 3);
  EXPECT_EQ(P.GetTabAtXY(20, 15), 0);
  EXPECT_EQ(P.GetTabAtXY(50, 15), 1);
  EXPECT_EQ(P.GetTabAtXY(58 + 80, 15), 2);
}

TEST(SmartTabsGeometry, CloseCrossesAndTheirAutoHide) {
  TSmartTabsGeometry G = Layout(800, 3, 0, 1);
  // The cross of tab 0 (right end 170): x 143 .. 155, y 2 + 12 - 4 = 10 .. 22.
  EXPECT_EQ(G.GetCloseTabAtXY(149, 16), 0);
  EXPECT_EQ(G.GetCloseTabAtXY(120, 16), -1);
  // Tabs exactly MinCloseWidth wide: the inactive crosses neither show nor react.
  G.AutoHideClose = true;
  G.MinCloseWidth = G.TabWidth;
  EXPECT_FALSE(G.CloseCrossShown(0));
  EXPECT_EQ(G.GetCloseTabAtXY(149, 16), -1);
  EXPECT_TRUE(G.CloseCrossShown(1));
  EXPECT_EQ(G.GetCloseTabAtXY(150 + 149, 16), 1);
  G.MinCloseWidth = G.TabWidth - 1;
  EXPECT_EQ(G.GetCloseTabAtXY(149, 16), 0);
  // Pinned tabs have none.
  const TSmartTabsGeometry P = Layout(800, 3, 1, 0);
  EXPECT_FALSE(P.CloseCrossShown(0));
}

TEST(SmartTabsGeometry, ScrollingStaysWithinItsRange) {
  TSmartTabsGeometry G = Layout(800, 12);
  ASSERT_TRUE(G.ScrollMode);
  G.ScrollStep(true);
  EXPECT_EQ(G.ScrollOff, 0);
  G.ScrollStep(false);
  EXPECT_EQ(G.ScrollOff, 25);
  for (int I = 0; I < 40; ++I)
    G.ScrollStep(false);
  EXPECT_EQ(G.ScrollOff, G.ScrollMax);
  // The last tab brought into view, then the first.
  G.ScrollOff = 0;
  G.ClampScroll();
  G.ScrollTabIntoView(11);
  EXPECT_EQ(G.ScrollOff, G.ScrollMax);
  G.ScrollTabIntoView(0);
  EXPECT_EQ(G.ScrollOff, 0);
  // In the viewport a point is found by its scroll position.
  G.ScrollOff = 250;
  G.ClampScroll();
  EXPECT_EQ(G.GetTabAtXY(20 + 100, 15), 3);
  // Where tabs 2 and 3 overlap, the left one.
  EXPECT_EQ(G.GetTabAtXY(20 + 60, 15), 2);
  EXPECT_EQ(G.ScrollArea(10, 10), 1);
  EXPECT_EQ(G.ScrollArea(800 - 30, 10), 2);
}

// --- The bar on a main window.

class TSmartKartF : public TForm {
public:
  explicit TSmartKartF(TComponent *AOwner, const QString &ATitle) : TForm(AOwner) {
    static int Sayac = 0;
    SetName(QStringLiteral("K_SmartKartF%1").arg(++Sayac));
    resize(300, 160);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DKFormHeader1"));
    Header->SetParent(this);
    Header->SetTitle(ATitle);
    OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
  }
  TDKFormHeader *Header = nullptr;
};

class SmartTabs : public testing::Test {
protected:
  void SetUp() override {
    Main.reset(CreateForm<TForm>(nullptr));
    Main->SetName(QStringLiteral("AnaF"));
    Main->resize(800, 400);
    Main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Main.get());
    Main->Show();
    Bar = new TDkSmartTabs(Main.get());
    Bar->SetParent(Main.get());
    Bar->SetAlign(alTop);
    Bar->SetWidth(800);
    Testing::Settle();
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    Main.reset();
    Testing::Settle();
  }
  TSmartKartF *Child(const QString &ATitle) {
    auto *F = CreateForm<TSmartKartF>(nullptr, ATitle);
    F->SetFormStyle(fsMDIChild);
    Bar->AddForm(F);
    F->Show();
    Testing::Settle();
    return F;
  }
  QPoint Centre(int AIndex) {
    Bar->CalcLayout();
    const TSmartTabsGeometry &G = Bar->Geometry();
    return QPoint(G.TabLeft(AIndex) + G.TabWidthOf(AIndex) / 2 - 10, 15);
  }
  // The pointer moves over the bar.
  void Move(const QPoint &APos) {
    QMouseEvent E(QEvent::MouseMove, APos, Bar->mapToGlobal(APos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Bar, &E);
  }
  QPoint Cross(int AIndex) {
    Bar->CalcLayout();
    const TSmartTabsGeometry &G = Bar->Geometry();
    return G.CloseRect(G.TabLeft(AIndex) + G.TabWidth).center();
  }
  std::unique_ptr<TForm> Main;
  TDkSmartTabs *Bar = nullptr;
};

TEST_F(SmartTabs, PinnedTabsLeadTheListAndTheActiveTabStaysOnItsForm) {
  for (const char *T : {"A", "B", "C", "D", "E"})
    Bar->AddTab(QString::fromLatin1(T));
  Bar->SetActiveTab(1);
  Bar->PinTab(3);
  EXPECT_EQ(Bar->Tabs(), (QStringList{"!D", "A", "B", "C", "E"}));
  EXPECT_EQ(Bar->GetTabName(0), QStringLiteral("D"));
  EXPECT_EQ(Bar->GetTabName(1), QStringLiteral("A"));
  EXPECT_EQ(Bar->ActiveTab(), 2);
  Bar->CalcLayout();
  EXPECT_EQ(Bar->Geometry().TabWidthOf(0), 49);
  // A pinned caption inserted behind the block joins its end; an unpinned one inside it
  // goes behind it.
  Bar->PinTab(4);
  Bar->InsertTab(4, QStringLiteral("!F"));
  EXPECT_EQ(Bar->Tabs().indexOf(QStringLiteral("!F")), 2);
  EXPECT_EQ(Bar->ActiveTab(), 2);
  Bar->InsertTab(1, QStringLiteral("G"));
  EXPECT_EQ(Bar->Tabs().indexOf(QStringLiteral("G")), 3);
  // Renamed while pinned, a tab stays pinned; unpinned, it goes to the first free place.
  Bar->SetTabName(0, QStringLiteral("DD"));
  EXPECT_EQ(Bar->Tabs().value(0), QStringLiteral("!DD"));
  Bar->UnPinTab(0);
  EXPECT_EQ(Bar->Tabs().value(2), QStringLiteral("DD"));
  EXPECT_FALSE(Bar->TabPinned(2));
  // Invalid indexes change nothing.
  const QStringList Before = Bar->Tabs();
  Bar->PinTab(-1);
  Bar->UnPinTab(99);
  Bar->DeleteTab(99);
  Bar->InsertTab(99, QStringLiteral("X"));
  EXPECT_EQ(Bar->Tabs(), Before);
  // The last tab gone: nothing active, nothing pinned.
  while (Bar->Count() > 0)
    Bar->DeleteTab(0);
  EXPECT_EQ(Bar->ActiveTab(), -1);
  EXPECT_EQ(Bar->Geometry().PinnedTabs, 0);
}

TEST_F(SmartTabs, TheMouseSelectsClosesAndScrolls) {
  TSmartKartF *A = Child(QStringLiteral("Rezervasyon Kartı"));
  QPointer<TSmartKartF> B = Child(QStringLiteral("Cari Kart"));
  TSmartKartF *C = Child(QStringLiteral("Oda Kartı"));
  ASSERT_EQ(Bar->Count(), 3);
  EXPECT_EQ(Bar->ActiveTab(), 2);
  // A click on a tab brings its form forward; activating a form selects its tab.
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Centre(0));
  EXPECT_TRUE(WaitFor([&] { return Main->ActiveMDIChild() == A; }));
  EXPECT_EQ(Bar->ActiveTab(), 0);
  PostMessage(Main->ClientHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(C->Handle()), 0);
  EXPECT_TRUE(WaitFor([&] { return Bar->ActiveTab() == 2; }));

  // A press on a cross released elsewhere closes nothing.
  QTest::mousePress(Bar, Qt::LeftButton, {}, Cross(1));
  QTest::mouseRelease(Bar, Qt::LeftButton, {}, Centre(1) + QPoint(-40, 0));
  Testing::Settle();
  EXPECT_FALSE(B.isNull());
  // A middle click closes the tab's form, and its tab goes with it.
  QTest::mouseClick(Bar, Qt::MiddleButton, {}, Centre(1));
  EXPECT_TRUE(WaitFor([&] { return B.isNull(); }));
  EXPECT_EQ(Bar->Count(), 2);
  EXPECT_EQ(Bar->FindTabIndex(C), 1);

  // The wheel scrolls 25 pixels a notch in the scrolling mode.
  for (int I = 0; I < 10; ++I)
    Bar->AddTab(QStringLiteral("Sekme %1").arg(I));
  Bar->SetActiveTab(0);
  Bar->CalcLayout();
  ASSERT_TRUE(Bar->Geometry().ScrollMode);
  ASSERT_EQ(Bar->Geometry().ScrollOff, 0);
  auto Wheel = [&](int ADelta) {
    QWheelEvent E(QPointF(400, 14), Bar->mapToGlobal(QPointF(400, 14)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Bar, &E);
  };
  Wheel(120);
  EXPECT_EQ(Bar->Geometry().ScrollOff, 25);
  Wheel(-120);
  Wheel(-120);
  EXPECT_EQ(Bar->Geometry().ScrollOff, 0);
}

TEST_F(SmartTabs, TheHintShowsTheFullNameAfterAWaitAndMovingRestartsIt) {
  for (const char *T : {"Rezervasyon Kartı", "Cari Kart"})
    Bar->AddTab(QString::fromUtf8(T));
  qint64 Saat = 1000;
  Bar->Now = [&] { return Saat; };
  const QPoint P = Centre(0);
  Move(P);
  Bar->HintTimerTick();
  Bar->HintTimerTick();
  Saat += 300;
  Bar->HintTimerTick();
  EXPECT_TRUE(Bar->HintText().isEmpty());
  Saat += 200;
  Bar->HintTimerTick();
  EXPECT_EQ(Bar->HintText(), QStringLiteral("Rezervasyon Kartı"));
  // Three pixels down: hidden, and the wait starts again.
  Move(P + QPoint(0, 3));
  Bar->HintTimerTick();
  EXPECT_TRUE(Bar->HintText().isEmpty());
  Bar->HintTimerTick();
  Saat += 300;
  Bar->HintTimerTick();
  EXPECT_TRUE(Bar->HintText().isEmpty());
  Saat += 200;
  Bar->HintTimerTick();
  EXPECT_EQ(Bar->HintText(), QStringLiteral("Rezervasyon Kartı"));
}

// --- Painting.

bool Greenish(QColor C) { return C.green() > C.red() + 20 && C.green() > C.blue(); }
bool Bluish(QColor C) { return C.blue() > C.red() + 20 && C.blue() > C.green(); }

TEST_F(SmartTabs, ThePaintingShowsStatesBackgroundAndArrows) {
  for (const char *T : {"A", "B", "C"})
    Bar->AddTab(QString::fromLatin1(T));
  // Background: the colour with Transparent off, the parent's pixels with it on.
  Bar->SetTransparent(false);
  Bar->SetColorBackground(0x808080);
  EXPECT_EQ(Bar->PaintTabs().pixelColor(700, 10), QColor(128, 128, 128));
  QPalette Pal = Main->palette();
  Pal.setColor(QPalette::Window, QColor(200, 30, 30));
  Main->setPalette(Pal);
  Main->setAutoFillBackground(true);
  Bar->SetTransparent(true);
  EXPECT_EQ(Bar->PaintTabs().pixelColor(700, 10), QColor(200, 30, 30));
  Bar->SetTransparent(false);

  // A hot inactive tab is green, the active one blue.
  Move(Centre(0));
  ASSERT_EQ(Bar->HotIdx(), 0);
  QImage Img = Bar->PaintTabs();
  EXPECT_TRUE(Greenish(Img.pixelColor(100, 20))) << Img.pixelColor(100, 20).name().toStdString();
  EXPECT_TRUE(Bluish(Img.pixelColor(300 + 100, 20))) << Img.pixelColor(400, 20).name().toStdString();
  EXPECT_FALSE(Greenish(Img.pixelColor(150 + 100, 20)));

  // With Outline on the captions get a grey rim.
  auto GreyPixels = [&] {
    const QImage I = Bar->PaintTabs();
    int N = 0;
    for (int X = 20; X < 60; ++X)
      for (int Y = 4; Y < 26; ++Y)
        if (const QColor Px = I.pixelColor(X, Y); qAbs(Px.red() - 128) < 30 && qAbs(Px.green() - Px.red()) < 8 &&
                                                   qAbs(Px.blue() - Px.red()) < 8)
          ++N;
    return N;
  };
  Move(QPoint(790, 60));
  const int Plain = GreyPixels();
  Bar->SetOutline(true);
  EXPECT_GT(GreyPixels(), Plain + 10) << Plain;
  Bar->SetOutline(false);
  Move(Centre(0));

  // The hovered cross: white on red; pressed, the circle turns dark grey.
  const QPoint X = Cross(2);
  Move(X);
  ASSERT_TRUE(Bar->HotClose());
  const int X0 = 300 + 170 - 24, Y1 = Bar->Geometry().TabsHeight() / 2 + 2 + 4;
  Img = Bar->PaintTabs();
  EXPECT_EQ(Img.pixelColor(X0 + 3, Y1 - 3), QColor(Qt::white));
  const QColor Red = Img.pixelColor(X0 - 1, Y1 - 3);
  EXPECT_TRUE(Red.red() > 150 && Red.green() < 90) << Red.name().toStdString();
  QTest::mousePress(Bar, Qt::LeftButton, {}, X);
  const QColor Grey = Bar->PaintTabs().pixelColor(X0 - 1, Y1 - 3);
  EXPECT_TRUE(Grey.red() < 90 && qAbs(Grey.red() - Grey.green()) < 10) << Grey.name().toStdString();
  QTest::mouseRelease(Bar, Qt::LeftButton, {}, QPoint(10, 60));
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Bar->PaintTabs()), QStringLiteral("smart_tabs.png")).isEmpty());

  // Scrolling mode: the left arrow lights up once scrolled, the right one while it can go on.
  for (int I = 0; I < 10; ++I)
    Bar->AddTab(QStringLiteral("Sekme %1").arg(I));
  Bar->PinTab(5);
  Bar->SetActiveTab(Bar->Count() - 1);
  Bar->CalcLayout();
  ASSERT_TRUE(Bar->Geometry().ScrollMode);
  ASSERT_EQ(Bar->Geometry().ScrollOff, Bar->Geometry().ScrollMax);
  const int L = Bar->Geometry().BmPWidth + 12 - 4, R = Bar->Geometry().BmPWidth + 20 + Bar->Geometry().BmTwidth + 7 + 4;
  auto Lit = [](QColor C) { return C.red() > 250 && C.green() > 250 && C.blue() > 250; };
  // At the end: only the left arrow can go on.
  Img = Bar->PaintTabs();
  EXPECT_TRUE(Lit(Img.pixelColor(L, 14)));
  EXPECT_FALSE(Lit(Img.pixelColor(R, 14)));
  // Back at the first unpinned tab: only the right one.
  Bar->SetActiveTab(1);
  ASSERT_EQ(Bar->Geometry().ScrollOff, 0);
  Img = Bar->PaintTabs();
  EXPECT_FALSE(Lit(Img.pixelColor(L, 14)));
  EXPECT_TRUE(Lit(Img.pixelColor(R, 14)));
  // Scrolled part way with the pointer on a tab: both, and the hot tab in the viewport.
  Bar->SetActiveTab(4);
  Bar->SetActiveTab(9);
  Move(QPoint(Bar->Geometry().BmTabs.left() + 30, 15));
  Img = Bar->PaintTabs();
  EXPECT_GT(Bar->Geometry().ScrollOff, 0);
  EXPECT_TRUE(Lit(Img.pixelColor(L, 14)) && Lit(Img.pixelColor(R, 14)));
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Img), QStringLiteral("smart_tabs_scrolled.png")).isEmpty());
}

TEST_F(SmartTabs, ColoursCustomDrawingAndTheCaptionModes) {
  for (const char *T : {"Rezervasyon", "Cari", "Oda"})
    Bar->AddTab(QString::fromLatin1(T));
  Bar->SetTransparent(false);
  Move(QPoint(790, 60));
  // The active tab's outline in its own colour: the top edge of tab 2 (x 300..470).
  // (The edge is antialiased: half of it blends with what lies beside it.)
  auto Reddish = [](QColor C) { return C.red() > 200 && C.red() - C.green() > 100 && C.red() - C.blue() > 100; };
  const int EdgeY = Bar->Geometry().TabOffsetTop;
  EXPECT_FALSE(Reddish(Bar->PaintTabs().pixelColor(300 + 85, EdgeY)));
  Bar->SetColorBrdActive(0x0000FF);
  const QColor Edge = Bar->PaintTabs().pixelColor(300 + 85, EdgeY);
  EXPECT_TRUE(Reddish(Edge)) << Edge.name().toStdString();
  // Captions in the state's colour; the text road and the GDI+ layout both draw them.
  auto CaptionPixels = [&](const QColor &AWant) {
    const QImage I = Bar->PaintTabs();
    int N = 0;
    for (int X = 320; X < 420; ++X)
      for (int Y = 4; Y < 26; ++Y)
        if (const QColor Px = I.pixelColor(X, Y); qAbs(Px.red() - AWant.red()) < 40 && qAbs(Px.green() - AWant.green()) < 40 &&
                                                   qAbs(Px.blue() - AWant.blue()) < 40)
          ++N;
    return N;
  };
  Bar->SetColorTxtActive(0x00FF00); // green
  EXPECT_GT(CaptionPixels(QColor(0, 255, 0)), 10);
  Bar->SetGdiPlusText(true);
  EXPECT_GT(CaptionPixels(QColor(0, 255, 0)), 10);
  // In the GDI+ layout the outline is not drawn.
  Bar->SetOutline(true);
  Bar->SetColorOutActive(0xFF0000); // blue
  EXPECT_EQ(CaptionPixels(QColor(0, 0, 255)), 0);
  Bar->SetGdiPlusText(false);
  EXPECT_GT(CaptionPixels(QColor(0, 0, 255)), 10);
  Bar->SetOutline(false);

  // The custom drawing runs after each tab, with its rectangle, caption, state and index,
  // and draws on the bar's picture.
  struct TCall {
    int Index;
    QString Text;
    TabState State;
    QRect Rect;
  };
  std::vector<TCall> Calls;
  Bar->OnCustomDraw = [&](TObject *, QPainter &P, const QRect &R, const QString &T, TabState S, int I) {
    Calls.push_back({I, T, S, R});
    if (I == 1)
      P.fillRect(QRect(R.left() + 40, R.top() + 8, 6, 6), QColor(255, 0, 255));
  };
  Move(Centre(0));
  const QImage Img = Bar->PaintTabs();
  ASSERT_EQ(Calls.size(), 3u);
  // From the last tab down, the active one last.
  EXPECT_EQ(Calls[0].Index, 1);
  EXPECT_EQ(Calls[0].State, stNormal);
  EXPECT_EQ(Calls[1].Index, 0);
  EXPECT_EQ(Calls[1].State, stHot);
  EXPECT_EQ(Calls[2].Index, 2);
  EXPECT_EQ(Calls[2].State, stSelected);
  EXPECT_EQ(Calls[2].Text, QStringLiteral("Oda"));
  EXPECT_EQ(Calls[2].Rect, QRect(QPoint(300, Bar->Geometry().TabOffsetTop), QPoint(470, Bar->height() - 1)));
  EXPECT_EQ(Img.pixelColor(Calls[0].Rect.left() + 42, Calls[0].Rect.top() + 10), QColor(255, 0, 255));
  Bar->OnCustomDraw = nullptr;

  // The pinned block of the scrolling mode is filled with the tab colour at its opacity.
  for (int I = 0; I < 10; ++I)
    Bar->AddTab(QStringLiteral("Sekme %1").arg(I));
  Bar->PinTab(0);
  Bar->SetActiveTab(0);
  Bar->SetColorTabActive(0x0000C0);
  Bar->SetLevelTabActive(255);
  Bar->CalcLayout();
  ASSERT_TRUE(Bar->Geometry().ScrollMode);
  const QColor Pinned = Bar->PaintTabs().pixelColor(24, 20);
  EXPECT_TRUE(Pinned.red() > 170 && Pinned.green() < 30 && Pinned.blue() < 30) << Pinned.name().toStdString();
  Bar->SetLevelTabActive(0);
  EXPECT_EQ(Bar->PaintTabs().pixelColor(24, 20), QColor(255, 255, 255));
  EXPECT_FALSE(Testing::SaveScreenshot(QPixmap::fromImage(Bar->PaintTabs()), QStringLiteral("smart_tabs_colours.png")).isEmpty());
}

TEST_F(SmartTabs, TheMouseEntersAndLeavesAndADraggedTabRidesTheScrolling) {
  int Entered = 0, Left = 0;
  Bar->OnMouseEnter = [&](TObject *) { ++Entered; };
  Bar->OnMouseLeave = [&](TObject *) { ++Left; };
  QEnterEvent Enter(QPointF(10, 10), QPointF(10, 10), Bar->mapToGlobal(QPointF(10, 10)));
  QApplication::sendEvent(Bar, &Enter);
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(Bar, &Leave);
  EXPECT_EQ(Entered, 1);
  EXPECT_EQ(Left, 1);

  // Twelve tabs: the scrolling mode. The first tab is dragged into the right scroll area
  // and held there: the strip scrolls and the tab moves on with it, staying active.
  for (int I = 0; I < 12; ++I)
    Bar->AddTab(QStringLiteral("Sekme %1").arg(I));
  Bar->SetActiveTab(0);
  Bar->CalcLayout();
  const TSmartTabsGeometry &G = Bar->Geometry();
  ASSERT_TRUE(G.ScrollMode);
  ASSERT_EQ(G.ScrollOff, 0);
  const QPoint Press(G.BmTabs.left() + 40, 15);
  QTest::mousePress(Bar, Qt::LeftButton, {}, Press);
  ASSERT_EQ(Bar->ActiveTab(), 0);
  auto Drag = [&](const QPoint &APos) {
    QMouseEvent E(QEvent::MouseMove, APos, Bar->mapToGlobal(APos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Bar, &E);
  };
  Drag(Press + QPoint(12, 0));
  ASSERT_TRUE(Bar->Dragging());
  const QPoint RightArea(G.TabAreaWidth - 34, 15);
  Drag(RightArea);
  EXPECT_TRUE(WaitFor([&] { return Bar->Geometry().ScrollOff == Bar->Geometry().ScrollMax; }));
  // The dragged tab went along to the tab at the viewport's right edge.
  const int Now = Bar->ActiveTab();
  EXPECT_GT(Now, 5);
  EXPECT_EQ(Bar->GetTabName(Now), QStringLiteral("Sekme 0"));
  QTest::mouseRelease(Bar, Qt::LeftButton, {}, RightArea);
  EXPECT_FALSE(Bar->Dragging());
  EXPECT_EQ(Bar->GetTabName(Bar->ActiveTab()), QStringLiteral("Sekme 0"));
  // Every other tab is still there, in its order.
  QStringList Others = Bar->Tabs();
  Others.removeAt(Bar->ActiveTab());
  for (int I = 1; I < 12; ++I)
    EXPECT_EQ(Others.value(I - 1), QStringLiteral("Sekme %1").arg(I));
}

} // namespace

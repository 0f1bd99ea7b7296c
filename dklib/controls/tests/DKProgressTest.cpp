// The progress bar: its text (statement, position, percentage), the rules of its setters,
// the painted picture (border, the two parts of the bar in both directions, pictures, the
// inverted text over both parts) and its placing into a status bar.
#include "dklib/controls/DKProgressU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>

using namespace DKProgress;

namespace {

constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb White = 0xFFFFFFFF;

QRgb At(const QImage &AImage, int X, int Y) { return AImage.pixel(X, Y) | 0xFF000000u; }

// A bar of the given size without its text, for the pictures of the fill.
std::unique_ptr<TDKProgress> Bar(int W, int H, double APosition, double AMax = 100) {
  auto P = std::make_unique<TDKProgress>();
  P->resize(W, H);
  P->SetShowText(false);
  P->SetMax(AMax);
  P->SetPosition(APosition);
  return P;
}

QImage Solid(QRgb AColor, int W = 10, int H = 10) {
  QImage I(W, H, QImage::Format_RGB32);
  I.fill(AColor);
  return I;
}

} // namespace

TEST(DKProgressTest, CreationValues) {
  TDKProgress P;
  EXPECT_EQ(P.width(), 100);
  EXPECT_EQ(P.height(), 35);
  EXPECT_EQ(P.BackColor(), QColor(Qt::white));
  EXPECT_EQ(P.ForeColor(), QColor(0, 0, 255));
  EXPECT_EQ(P.BorderStyle(), bsSingleBorder);
  EXPECT_TRUE(P.Ctl3D());
  EXPECT_EQ(P.Position(), 0);
  EXPECT_EQ(P.Max(), 100);
  EXPECT_EQ(P.Min(), 0);
  EXPECT_TRUE(P.ShowText());
  EXPECT_FALSE(P.ShowPosition());
  EXPECT_EQ(P.Oriention(), dkVertical);
  EXPECT_TRUE(P.Statement().isEmpty());
  EXPECT_TRUE(P.BackImage().isNull());
  EXPECT_EQ(P.About(), QStringLiteral("s1.03"));
  const QStringList Tanim = TDKProgress::GetTanim().split(QStringLiteral("\r\n"));
  ASSERT_EQ(Tanim.size(), 3);
  EXPECT_EQ(Tanim[0], QStringLiteral("Dolmatek TDkProgress"));
  EXPECT_EQ(Tanim[2], QStringLiteral("22.09.2003"));
  EXPECT_EQ(P.ClassName(), QStringLiteral("TDKProgress"));
}

TEST(DKProgressTest, Text) {
  struct TCase {
    const char *Statement;
    bool ShowPosition;
    double Max, Position;
    const char *Text;
  } Cases[] = {
      {"", false, 100, 0, " %0"},
      {"", false, 200, 50, " %25"},
      {"Aktarılıyor", false, 200, 50, "Aktarılıyor %25"},
      {"Aktarılıyor", true, 200, 50, "Aktarılıyor (50/200) %25"},
      {"", true, 3, 1, " (1/3) %33"},
      {"", false, 3, 2, " %67"},
      {"Gönderiliyor", true, 10, 2.6, "Gönderiliyor (3/10) %26"},
      {"", false, 100, 100, " %100"},
      {"x", true, 0, 0, "x (0/0) %0"}, // without a maximum there is no percentage
  };
  for (const TCase &C : Cases) {
    TDKProgress P;
    P.SetStatement(QString::fromUtf8(C.Statement));
    P.SetShowPosition(C.ShowPosition);
    P.SetMax(C.Max);
    P.SetPosition(C.Position);
    EXPECT_EQ(P.ProgressText(), QString::fromUtf8(C.Text)) << C.Text;
  }
}

TEST(DKProgressTest, SetterRules) {
  TDKProgress P;
  P.SetMax(200);
  P.SetPosition(50);
  EXPECT_EQ(P.Position(), 50);
  P.SetPosition(250); // above the maximum
  EXPECT_EQ(P.Position(), 50);
  P.SetPosition(-1);
  EXPECT_EQ(P.Position(), 50);
  P.SetPosition(200);
  EXPECT_EQ(P.Position(), 200);
  // A lower maximum keeps the position.
  P.SetMax(100);
  EXPECT_EQ(P.Position(), 200);
  EXPECT_DOUBLE_EQ(P.Percentage(), 200);
  P.SetMin(5);
  P.SetMin(-3);
  EXPECT_EQ(P.Min(), 5);
  // A new direction starts again from 0; the same direction keeps the position.
  P.SetPosition(40);
  P.SetOriention(dkVertical);
  EXPECT_EQ(P.Position(), 40);
  P.SetOriention(dkHorizontal);
  EXPECT_EQ(P.Position(), 0);
  EXPECT_EQ(P.Oriention(), dkHorizontal);
  // Properties by name.
  EXPECT_TRUE(P.setProperty("Position", 30.0));
  EXPECT_EQ(P.Position(), 30);
  EXPECT_EQ(P.property("Oriention").toInt(), int(dkHorizontal));
}

TEST(DKProgressTest, PositionPaintsAtOnceWhileOnScreen) {
  TDKProgress P;
  P.SetMax(200);
  // Off screen nothing is painted: the painted percentage stays.
  P.SetPosition(50);
  EXPECT_EQ(P.GetPosition(), 0);
  P.grab();
  EXPECT_EQ(P.GetPosition(), 25);

  P.show();
  QCoreApplication::processEvents();
  // No event loop between the setter and the check: the bar was painted synchronously.
  P.SetPosition(150);
  EXPECT_EQ(P.GetPosition(), 75);
  P.SetPosition(199);
  EXPECT_EQ(P.GetPosition(), 100); // 99.5 rounds to 100
}

TEST(DKProgressTest, BorderAndFillFromTheLeft) {
  // 100 x 20 with the two-pixel 3D border: the inner rectangle is 96 wide from x = 2.
  auto P = Bar(100, 20, 50);
  const QImage I = P->PaintBar();
  const QPalette Pal = P->palette();
  EXPECT_EQ(At(I, 0, 0), Pal.color(QPalette::Dark).rgb() | 0xFF000000u);
  EXPECT_EQ(At(I, 0, 10), Pal.color(QPalette::Dark).rgb() | 0xFF000000u);
  EXPECT_EQ(At(I, 99, 10), Pal.color(QPalette::Light).rgb() | 0xFF000000u);
  EXPECT_EQ(At(I, 50, 19), Pal.color(QPalette::Light).rgb() | 0xFF000000u);
  EXPECT_EQ(At(I, 1, 10), 0xFF000000u);
  EXPECT_EQ(At(I, 50, 1), 0xFF000000u);
  EXPECT_EQ(At(I, 98, 10), Pal.color(QPalette::Light).rgb() | 0xFF000000u);
  // Half of 96 pixels: x 2..49 filled, from 50 on the back colour.
  EXPECT_EQ(At(I, 2, 10), Blue);
  EXPECT_EQ(At(I, 49, 10), Blue);
  EXPECT_EQ(At(I, 50, 10), White);
  EXPECT_EQ(At(I, 97, 17), White);

  // A flat border is one black frame; without a border the bar starts at the edge.
  P->SetCtl3D(false);
  QImage Flat = P->PaintBar();
  EXPECT_EQ(At(Flat, 0, 0), 0xFF000000u);
  EXPECT_EQ(At(Flat, 99, 19), 0xFF000000u);
  EXPECT_EQ(At(Flat, 1, 10), Blue);
  EXPECT_EQ(At(Flat, 49, 10), Blue);  // 98 / 2 = 49 pixels from x = 1
  EXPECT_EQ(At(Flat, 50, 10), White);
  P->SetBorderStyle(bsNoneBorder);
  QImage None = P->PaintBar();
  EXPECT_EQ(At(None, 0, 0), Blue);
  EXPECT_EQ(At(None, 49, 19), Blue);
  EXPECT_EQ(At(None, 50, 0), White);

  // At 0 everything is the back colour; the colours can change.
  auto Empty = Bar(100, 20, 0);
  Empty->SetBackColor(QColor(Qt::yellow));
  EXPECT_EQ(At(Empty->PaintBar(), 2, 10), 0xFFFFFF00u);
  // Above 100 percent (the maximum lowered after the position) the fill stays inside the border.
  auto Over = Bar(100, 20, 80);
  Over->SetMax(40);
  const QImage O = Over->PaintBar();
  EXPECT_EQ(At(O, 97, 10), Blue);
  EXPECT_EQ(At(O, 99, 10), Pal.color(QPalette::Light).rgb() | 0xFF000000u);
}

TEST(DKProgressTest, FillFromTheBottom) {
  auto P = Bar(20, 100, 0);
  P->SetBorderStyle(bsNoneBorder);
  P->SetOriention(dkHorizontal);
  P->SetPosition(25);
  const QImage I = P->PaintBar();
  EXPECT_EQ(At(I, 10, 99), Blue);
  EXPECT_EQ(At(I, 10, 75), Blue);
  EXPECT_EQ(At(I, 10, 74), White);
  EXPECT_EQ(At(I, 10, 0), White);
}

TEST(DKProgressTest, Pictures) {
  constexpr QRgb Green = 0xFF00FF00, Red = 0xFFFF0000;
  auto P = Bar(100, 20, 50);
  P->SetBorderStyle(bsNoneBorder);
  // One picture alone is not used.
  P->SetBackImage(Solid(Green));
  EXPECT_EQ(At(P->PaintBar(), 80, 10), White);
  // Both: the back picture over the whole bar, the fore picture over the filled part.
  QImage Fore = Solid(Red);
  P->SetForeImage(Fore);
  Fore.fill(Qt::black); // the bar holds its own copy
  QImage I = P->PaintBar();
  EXPECT_EQ(At(I, 10, 10), Red);
  EXPECT_EQ(At(I, 49, 10), Red);
  EXPECT_EQ(At(I, 50, 10), Green);
  EXPECT_EQ(At(I, 99, 10), Green);
  // At 0 only the back picture shows.
  auto Z = Bar(100, 20, 0);
  Z->SetBackImage(Solid(Green));
  Z->SetForeImage(Solid(Red));
  EXPECT_EQ(At(Z->PaintBar(), 5, 10), Green);

  // From the bottom, white is transparent: a white back picture shows the back colour.
  auto H = Bar(20, 100, 0);
  H->SetBorderStyle(bsNoneBorder);
  H->SetOriention(dkHorizontal);
  H->SetPosition(50);
  H->SetBackColor(QColor(Qt::yellow));
  H->SetBackImage(Solid(White));
  H->SetForeImage(Solid(Red));
  I = H->PaintBar();
  EXPECT_EQ(At(I, 10, 99), Red);
  EXPECT_EQ(At(I, 10, 50), Red);
  EXPECT_EQ(At(I, 10, 49), 0xFFFFFF00u);
}

TEST(DKProgressTest, TextIsInvertedOverBothParts) {
  auto P = Bar(200, 30, 50);
  P->SetBorderStyle(bsNoneBorder);
  const QImage Plain = P->PaintBar();
  P->SetShowText(true);
  P->SetStatement(QStringLiteral("MMMMMMMMMMMMMMMMMM"));
  const QImage Text = P->PaintBar();
  int OnFilled = 0, OnBack = 0, Other = 0;
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 200; ++X) {
      const QRgb A = At(Plain, X, Y), B = At(Text, X, Y);
      if (A == B)
        continue;
      // Every text pixel is what lay beneath, inverted.
      if (B != (A ^ 0x00FFFFFFu))
        ++Other;
      else if (X < 100)
        ++OnFilled; // blue became yellow
      else
        ++OnBack;   // white became black
    }
  EXPECT_GT(OnFilled, 0);
  EXPECT_GT(OnBack, 0);
  EXPECT_EQ(Other, 0);

  // The handler may change the text; an empty text leaves the bar as it is.
  QString Seen;
  P->OnProgressChangeText = [&](TObject *Sender, QString &Txt) {
    EXPECT_EQ(Sender, P.get());
    Seen = Txt;
    Txt.clear();
  };
  EXPECT_EQ(P->PaintBar(), Plain);
  EXPECT_EQ(Seen, QStringLiteral("MMMMMMMMMMMMMMMMMM %50"));
}

TEST(DKProgressTest, PlacedIntoAStatusBar) {
  for (bool WasVisible : {true, false}) {
    TStatusBar Bar;
    Bar.resize(400, 22);
    TDKProgress P;
    P.SetMax(100);
    P.SetPosition(30);
    P.SetForeColor(QColor(Qt::red));
    P.SetVisible(WasVisible);
    std::vector<TMessage> Posted;
    Application->OnMessage = [&](TMessage &M, bool &) {
      if (M.Msg == CM_COLORCHANGED)
        Posted.push_back(M);
    };
    TDkGenelCmp::SBarProgressOlst(&P, &Bar, 120, QStringLiteral("Gönderiliyor"));
    EXPECT_EQ(P.Parent(), &Bar);
    EXPECT_EQ(P.BoundsRect(), QRect(120, 2, 280, 20));
    EXPECT_EQ(P.Max(), 0);
    EXPECT_EQ(P.Position(), 0);
    EXPECT_EQ(P.ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(P.Statement(), QStringLiteral("Gönderiliyor"));
    EXPECT_EQ(P.Visible(), WasVisible);
    EXPECT_EQ(P.ProgressText(), QStringLiteral("Gönderiliyor %0"));
    // The status bar is asked to repaint through its message queue.
    EXPECT_TRUE(Posted.empty());
    for (int I = 0; I < 3; ++I)
      QCoreApplication::processEvents();
    Application->OnMessage = nullptr;
    ASSERT_EQ(Posted.size(), 1u);
    EXPECT_EQ(Posted[0].Hwnd, Bar.Handle());
    EXPECT_EQ(Bar.Perform(CM_COLORCHANGED), 0);
  }
  // Nothing to place, or nowhere to place it.
  TDkGenelCmp::SBarProgressOlst(nullptr, nullptr, 0, QString());
}

// Shadowed text: the blurred mask and the two blend formulas on small fixtures, the
// measured size with rotation and padding, and what the drawing leaves on a canvas (no
// shadow without blur, an unchanged background at alpha 0, the shadow's side).
#include "dklib/controls/Text3DU.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Text3D;

namespace {

TFont TestFont(int ASize = 20, TColor AColor = clBlack) {
  TFont F;
  F.Name = QStringLiteral("DejaVu Sans");
  F.Size = ASize;
  F.Style = fsBold;
  F.Color = AColor;
  return F;
}

QImage Canvas(int W = 200, int H = 80, QColor AColor = Qt::white) {
  QImage I(W, H, QImage::Format_RGB32);
  I.fill(AColor);
  return I;
}

// A canvas of ASize with a diagonal gradient from AFrom to ATo (a desktop-like ground).
QImage GradientCanvas(const QSize &ASize, const QColor &AFrom, const QColor &ATo) {
  QImage I(ASize, QImage::Format_RGB32);
  QPainter P(&I);
  QLinearGradient G(0, 0, ASize.width(), ASize.height());
  G.setColorAt(0, AFrom);
  G.setColorAt(1, ATo);
  P.fillRect(I.rect(), G);
  return I;
}

void Draw(QImage &ACanvas, const TsShadow &AShadow, const TFont &AFont = TestFont(), bool ABlend = true,
          int AAngle = 0) {
  Text3DDraw(QStringLiteral("Otel"), ACanvas, QRect(20, 10, 160, 60), 0, dtExpandTabs, clWhite, ABlend, true, tlTop,
             Text3D::taLeft, AAngle, false, AShadow, AFont);
}

// The bounding box of the pixels that differ from APlain.
QRect Changed(const QImage &AImage, QRgb APlain) {
  QRect R;
  for (int Y = 0; Y < AImage.height(); ++Y)
    for (int X = 0; X < AImage.width(); ++X)
      if ((AImage.pixel(X, Y) & 0xFFFFFF) != (APlain & 0xFFFFFF))
        R |= QRect(X, Y, 1, 1);
  return R;
}

} // namespace

TEST(Text3DMask, StampThenInPlaceFourNeighbourAverageRowByRow) {
  // One white pixel in the middle of a 3 x 3 picture; the mask has a border of one.
  QImage Work(3, 3, QImage::Format_RGB32);
  Work.fill(Qt::black);
  Work.setPixel(1, 1, qRgb(255, 255, 255));
  const std::vector<unsigned char> Zero = ShadowMask(Work, 0);
  ASSERT_EQ(Zero.size(), 25u);
  EXPECT_EQ(Zero[2 * 5 + 2], 255);
  EXPECT_EQ(std::count(Zero.begin(), Zero.end(), 0), 24);
  // Once: the values already replaced in the row above and to the left count.
  const std::vector<unsigned char> One = ShadowMask(Work, 1);
  const int Expected[5][5] = {{0, 0, 0, 0, 0},
                              {0, 0, 63, 15, 0},
                              {0, 63, 31, 11, 0},
                              {0, 15, 11, 5, 0},
                              {0, 0, 0, 0, 0}};
  for (int Y = 0; Y < 5; ++Y)
    for (int X = 0; X < 5; ++X)
      EXPECT_EQ(One[Y * 5 + X], Expected[Y][X]) << "at " << X << "," << Y;
  // Twice: stamped again before the second pass.
  const std::vector<unsigned char> Two = ShadowMask(Work, 2);
  EXPECT_EQ(Two[1 * 5 + 1], (0 + 63 + 0 + 63) / 4);
  EXPECT_EQ(Two[1 * 5 + 2], (0 + 255 + 31 + 15) / 4);
}

TEST(Text3DMask, BlendFormulasPerChannel) {
  const std::vector<unsigned char> Mask = {0, 0, 0, 0, 200, 0, 0, 0, 0};
  struct {
    bool Blend;
    int Alpha;
    QRgb Expected;
  } Cases[] = {
      // m = 200 x 128 / 256 = 100: (pixel x 155 + colour x 100) / 256.
      {true, 128, qRgb((200 * 155 + 255 * 100) / 256, (100 * 155) / 256, (50 * 155) / 256)},
      // over the back colour (10, 20, 30): (colour x 100 + back x 155) / 256.
      {false, 128, qRgb((255 * 100 + 10 * 155) / 256, (20 * 155) / 256, (30 * 155) / 256)},
      // alpha 0: nothing of the shadow.
      {true, 0, qRgb(200, 100, 50)},
      {false, 0, qRgb(10, 20, 30)},
  };
  for (const auto &C : Cases) {
    QImage Work(1, 1, QImage::Format_RGB32);
    Work.setPixel(0, 0, qRgb(200, 100, 50));
    BlendShadow(Work, Mask, C.Alpha, clRed, 0x1E140A, C.Blend);
    EXPECT_EQ(Work.pixel(0, 0) & 0xFFFFFF, C.Expected & 0xFFFFFF) << C.Blend << " " << C.Alpha;
  }
}

TEST(Text3DMeasure, PaddingRotationAndEmptyTexts) {
  const TFont F = TestFont();
  const TsShadow None{clNone, 0, 0, 255};
  const TsShadow S{clBlack, 3, 2, 255}; // pad 5, shift -1: 6 more each way
  const QSize Plain = Text3DMeasure(QStringLiteral("Misafira"), F, None);
  ASSERT_GT(Plain.width(), Plain.height());
  EXPECT_EQ(Text3DMeasure(QStringLiteral("Misafira"), F, S), Plain + QSize(6, 6));
  const QSize Turned = Text3DMeasure(QStringLiteral("Misafira"), F, S, 90);
  EXPECT_EQ(Turned, QSize(Plain.height() + 6, Plain.width() + 6));
  // A negative distance: pad 0, shift -5.
  EXPECT_EQ(Text3DMeasure(QStringLiteral("Misafira"), F, TsShadow{clBlack, 1, -4, 255}), Plain + QSize(5, 5));
  const QSize Blank = Text3DMeasure(QStringLiteral(" "), F, None);
  EXPECT_EQ(Text3DMeasure(QString(), F, None), Blank);
  EXPECT_EQ(Text3DMeasure(QStringLiteral("&"), F, None), Blank);
}

TEST(Text3DDraw, NoBlurDrawsNoShadowAndAlphaZeroLeavesTheBackground) {
  QImage Plain = Canvas();
  Draw(Plain, TsShadow{clNone, 0, 5, 200});
  ASSERT_TRUE(Changed(Plain, qRgb(255, 255, 255)).isValid());
  // Blur 0 with a distance of 5: exactly the text alone.
  QImage NoBlur = Canvas();
  Draw(NoBlur, TsShadow{clRed, 0, 5, 200});
  EXPECT_EQ(NoBlur, Plain);
  // Alpha 0: the text where the shadow-less drawing puts it, the background untouched.
  QImage Reference = Canvas(200, 80, QColor(40, 120, 200));
  Draw(Reference, TsShadow{clNone, 3, 2, 0});
  QImage Alpha0 = Canvas(200, 80, QColor(40, 120, 200));
  Draw(Alpha0, TsShadow{clRed, 3, 2, 0});
  EXPECT_EQ(Alpha0, Reference);
}

TEST(Text3DDraw, TheShadowFallsOnTheSideOfItsDistance) {
  // White text on white: only the shadow shows.
  const TFont White = TestFont(20, clWhite);
  const TFont Black = TestFont(20, clBlack);
  for (int Dist : {-4, 4}) {
    const TsShadow S{clBlack, 1, Dist, 255};
    QImage Shadow = Canvas();
    Draw(Shadow, S, White);
    QImage Text = Canvas();
    Draw(Text, TsShadow{clNone, 1, Dist, 255}, Black);
    const QRect SR = Changed(Shadow, qRgb(255, 255, 255)), TR = Changed(Text, qRgb(255, 255, 255));
    ASSERT_TRUE(SR.isValid() && TR.isValid());
    if (Dist < 0) {
      EXPECT_LT(SR.left(), TR.left());
      EXPECT_LT(SR.top(), TR.top());
    } else {
      EXPECT_GT(SR.right(), TR.right());
      EXPECT_GT(SR.bottom(), TR.bottom());
    }
  }
  // Left-aligned text stands -shift in from the rectangle: further right with a negative
  // distance (shift -5) than with a positive one (shift -1 + ... = 0 here).
  QImage Neg = Canvas(), Pos = Canvas();
  Draw(Neg, TsShadow{clNone, 1, -4, 255});
  Draw(Pos, TsShadow{clNone, 1, 1, 255});
  EXPECT_EQ(Changed(Neg, qRgb(255, 255, 255)).left() - Changed(Pos, qRgb(255, 255, 255)).left(), 5);
}

TEST(Text3DDraw, ShadowIsMixedWithTheCanvasOrWithTheBackColour) {
  const TsShadow S{clBlue, 2, 3, 255};
  QImage OnCanvas = Canvas(200, 80, QColor(0, 200, 0));
  Draw(OnCanvas, S, TestFont(20, clWhite), true);
  // Far from the text the canvas stays green.
  EXPECT_EQ(OnCanvas.pixel(195, 75) & 0xFFFFFF, qRgb(0, 200, 0) & 0xFFFFFF);
  QImage OverBack = Canvas(200, 80, QColor(0, 200, 0));
  Draw(OverBack, S, TestFont(20, clWhite), false);
  // Over the back colour (white) where the work picture reaches; the canvas beyond it.
  EXPECT_EQ(OverBack.pixel(1, 1) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
  // Somewhere the shadow is mixed in: bluish pixels.
  bool Blue = false;
  for (int Y = 0; Y < 80 && !Blue; ++Y)
    for (int X = 0; X < 200 && !Blue; ++X) {
      const QRgb P = OnCanvas.pixel(X, Y);
      Blue = qBlue(P) > 60 && qRed(P) < 100 && qGreen(P) < 160;
    }
  EXPECT_TRUE(Blue);
}

TEST(Text3DDraw, DisabledTextIsEmbossedWithoutShadow) {
  QImage C = Canvas();
  Text3DDraw(QStringLiteral("Otel"), C, QRect(20, 10, 160, 60), 0, 0, clWhite, true, false, tlTop, Text3D::taLeft, 0,
             false, TsShadow{clRed, 3, 3, 255}, TestFont());
  bool Red = false;
  for (int Y = 0; Y < C.height(); ++Y)
    for (int X = 0; X < C.width(); ++X) {
      const QRgb P = C.pixel(X, Y);
      Red = Red || (qRed(P) > 150 && qGreen(P) < 100);
    }
  EXPECT_FALSE(Red);
  EXPECT_TRUE(Changed(C, qRgb(255, 255, 255)).isValid());
}

TEST(Text3DDraw, TheShadowIsTheSameWhereverTheTextStandsOnTheCanvas) {
  // An opaque canvas of RGB32 has its shadow worked out around the text only; the same
  // canvas in premultiplied ARGB goes through the whole work picture. Both must agree to
  // the pixel: texts at the origin, in the middle, at the bottom left of a desktop-sized
  // canvas and partly outside it, blurs from 1 to 8, distances up and down, turned.
  struct {
    QSize Canvas;
    QRect Rect;
    TsShadow Shadow;
    int Size, Angle, Layout, Alignment;
  } Cases[] = {
      {{200, 80}, {20, 10, 160, 60}, {clBlack, 4, 2, 120}, 20, 0, tlTop, Text3D::taLeft},
      {{200, 80}, {0, 0, 200, 80}, {clBlue, 1, -4, 255}, 20, 0, tlCenter, Text3D::taCentre},
      {{1600, 900}, {20, 820, 400, 60}, {clBlack, 4, 2, 120}, 26, 0, tlTop, Text3D::taLeft},
      {{1600, 900}, {1400, 860, 300, 80}, {clRed, 8, 6, 200}, 30, 0, tlBottom, Text3D::taRight},
      {{300, 200}, {-30, -10, 200, 100}, {clBlack, 3, 3, 255}, 24, 0, tlTop, Text3D::taLeft},
      {{300, 200}, {40, 30, 200, 150}, {clBlack, 5, -2, 180}, 18, 30, tlCenter, Text3D::taCentre},
      {{300, 300}, {40, 30, 200, 250}, {clGreen, 2, 4, 255}, 22, 90, tlTop, Text3D::taLeft},
  };
  for (const auto &C : Cases) {
    const QImage Background = GradientCanvas(C.Canvas, QColor(0x1B, 0x3A, 0x5C), QColor(0xC8, 0x9C, 0x6F));
    QImage Near = Background;
    QImage Whole = Background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (QImage *I : {&Near, &Whole})
      Text3DDraw(QStringLiteral("Misafira Otel İşletmesi"), *I, C.Rect, 0, dtExpandTabs, clWhite, true, true, C.Layout,
                 C.Alignment, C.Angle, false, C.Shadow, TestFont(C.Size, clWhite));
    ASSERT_NE(Near, Background) << C.Canvas.width() << " " << C.Rect.x() << "," << C.Rect.y();
    EXPECT_EQ(Near, Whole.convertToFormat(QImage::Format_RGB32))
        << C.Canvas.width() << " " << C.Rect.x() << "," << C.Rect.y() << " blur " << C.Shadow.BlurCount;
  }
}

namespace {

// The mask as its definition reads, over the whole picture: stamped, then each time
// stamped again and every inner value replaced in place, row by row, by the integer
// average of its four neighbours.
std::vector<unsigned char> PlainMask(const QImage &AWork, int ABlurCount) {
  const int W = AWork.width(), H = AWork.height(), MW = W + 2;
  std::vector<unsigned char> Mask(static_cast<size_t>(MW) * (H + 2), 0);
  auto Stamp = [&] {
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if ((AWork.pixel(X, Y) & 0xFFFFFF) != 0)
          Mask[static_cast<size_t>(Y + 1) * MW + X + 1] = 255;
  };
  Stamp();
  for (int B = 0; B < ABlurCount; ++B) {
    Stamp();
    for (int Y = 1; Y <= H; ++Y)
      for (int X = 1; X <= W; ++X) {
        const size_t I = static_cast<size_t>(Y) * MW + X;
        Mask[I] = static_cast<unsigned char>((Mask[I - MW] + Mask[I + MW] + Mask[I - 1] + Mask[I + 1]) / 4);
      }
  }
  return Mask;
}

// A left- and top-aligned, unturned text with its shadow blended onto an opaque canvas,
// step by step as the drawing is defined: the whole work picture of (measured size +
// rectangle's right and bottom) with the text in white moved by the distance, its plain
// mask, every pixel of the canvas under the work picture mixed with the shadow colour by
// the scaled mask, then the text in its colour.
QImage PlainShadowedText(const QImage &ACanvas, const QString &AText, const QRect &ARect, const TsShadow &AShadow,
                         const TFont &AFont) {
  const QFont Font = AFont.ToQFont();
  const int Pad = std::max(AShadow.Distance + AShadow.BlurCount, 0);
  const int Shift = std::min(AShadow.Distance - AShadow.BlurCount, 0);
  const QFontMetrics M(Font);
  const QSize Measured = M.boundingRect(QRect(0, 0, 1 << 24, 0),
                                        Qt::TextExpandTabs | Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, AText)
                             .size() +
                         QSize(Pad - Shift, Pad - Shift);
  const int Flags = Qt::TextExpandTabs | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
  const QSize Own = M.boundingRect(QRect(0, 0, 1 << 24, 0), Flags, AText).size();
  const QPoint At(ARect.x() - Shift, ARect.y() - Shift);
  QImage Work(Measured.width() + ARect.x() + ARect.width(), Measured.height() + ARect.y() + ARect.height(),
              QImage::Format_RGB32);
  Work.fill(Qt::black);
  {
    QPainter P(&Work);
    P.setFont(Font);
    P.setPen(Qt::white);
    P.drawText(QRect(At + QPoint(AShadow.Distance, AShadow.Distance), Own), Flags | Qt::TextDontClip, AText);
  }
  const std::vector<unsigned char> Mask = PlainMask(Work, AShadow.BlurCount);
  QImage Out = ACanvas;
  const QColor C = ColorToQColor(AShadow.Color);
  for (int Y = 0; Y < std::min(Out.height(), Work.height()); ++Y)
    for (int X = 0; X < std::min(Out.width(), Work.width()); ++X) {
      const int V = Mask[static_cast<size_t>(Y + 1) * (Work.width() + 2) + X + 1] * AShadow.AlphaValue / 256;
      if (V == 0)
        continue;
      const QRgb Px = Out.pixel(X, Y);
      Out.setPixel(X, Y, qRgb((qRed(Px) * (255 - V) + C.red() * V) / 256, (qGreen(Px) * (255 - V) + C.green() * V) / 256,
                              (qBlue(Px) * (255 - V) + C.blue() * V) / 256));
    }
  QPainter P(&Out);
  P.setFont(Font);
  P.setPen(ColorToQColor(AFont.Color));
  P.drawText(QRect(At, Own), Flags | Qt::TextDontClip, AText);
  return Out;
}

} // namespace

TEST(Text3DMask, TheMaskIsTheOneItsDefinitionGivesForEveryPictureAndBlur) {
  // Lone pixels on the corners and edges (the mask's border), a dense and a sparse field of
  // dots, a text, an all-white and an all-black picture, one row and one column.
  auto Picture = [](int W, int H, auto AInk) {
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(Qt::black);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if (AInk(X, Y))
          I.setPixel(X, Y, qRgb(255, 255, 255));
    return I;
  };
  unsigned Seed = 12345;
  auto Random = [&Seed](unsigned AOneIn) {
    Seed = Seed * 1103515245u + 12345u;
    return (Seed >> 16) % AOneIn == 0;
  };
  QImage Text(90, 40, QImage::Format_RGB32);
  Text.fill(Qt::black);
  {
    QPainter P(&Text);
    P.setFont(TestFont(18, clWhite).ToQFont());
    P.setPen(Qt::white);
    P.drawText(Text.rect(), Qt::AlignCenter, QStringLiteral("Ağ&Ü"));
  }
  // A pixel of a dark colour counts as ink as a white one does; the alpha byte does not.
  QImage Dark = Picture(12, 9, [](int X, int Y) { return X == 4 && Y == 3; });
  Dark.setPixel(5, 3, qRgb(0, 0, 1));
  Dark.setPixel(6, 6, 0x00000000u);
  const struct {
    const char *Name;
    QImage Work;
  } Pictures[] = {
      {"corners", Picture(7, 5, [](int X, int Y) { return (X == 0 || X == 6) && (Y == 0 || Y == 4); })},
      {"edges", Picture(9, 6, [](int X, int Y) { return (X == 4 && Y == 0) || (X == 0 && Y == 3) || (X == 8 && Y == 5); })},
      {"dense", Picture(40, 30, [&](int, int) { return Random(3); })},
      {"sparse", Picture(64, 48, [&](int, int) { return Random(97); })},
      {"text", Text},
      {"white", Picture(10, 8, [](int, int) { return true; })},
      {"black", Picture(10, 8, [](int, int) { return false; })},
      {"row", Picture(25, 1, [](int X, int) { return X % 7 == 3; })},
      {"column", Picture(1, 25, [](int, int Y) { return Y == 12; })},
      {"dark", Dark},
  };
  for (const auto &P : Pictures)
    for (int Blur : {0, 1, 2, 3, 4, 7, 12})
      EXPECT_EQ(ShadowMask(P.Work, Blur), PlainMask(P.Work, Blur)) << P.Name << " blur " << Blur;
}

TEST(Text3DDraw, AShadowedTextOnAnOpaqueCanvasIsTheOneOfTheWholeWorkPicture) {
  // Titles with descenders, accents, a mnemonic and a tab, and italics whose ink stands out
  // of the line's box; the desktop's shadow and others (up and left, wide, alpha 0, a
  // colour of three channels); the text where the desktop puts its title, at the origin,
  // partly outside the canvas and in a small canvas.
  const struct {
    QString Text;
    TsShadow Shadow;
    int Size;
    TFontStyles Style = fsBold;
  } Texts[] = {
      {QStringLiteral("Dolmatek Misafira"), {clBlack, 4, 2, 120}, 26},
      {QStringLiteral("Misafira Otel İşletmesi"), {clBlue, 1, -4, 255}, 20},
      {QStringLiteral("gjpqy ÖĞÜŞİ"), {clRed, 8, 6, 200}, 30},
      {QStringLiteral("Ağ & Çığ"), {clBlack, 12, 0, 255}, 16},
      {QStringLiteral("Kat\tOda"), {0x00123456, 5, -7, 90}, 12},
      {QStringLiteral("W"), {clGreen, 3, 3, 0}, 40},
      {QStringLiteral("ƒjf ʃ"), {clBlack, 2, 1, 255}, 44, fsItalic},
      {QStringLiteral("Ťf"), {clBlue, 6, -3, 160}, 36, fsBold | fsItalic},
  };
  const struct {
    QSize Canvas;
    QPoint At;
  } Places[] = {{{360, 200}, {20, 120}}, {{360, 200}, {0, 0}}, {{300, 120}, {-25, 90}}, {{120, 60}, {70, 30}}};
  for (const auto &T : Texts)
    for (const auto &Pl : Places) {
      const QImage Canvas = GradientCanvas(Pl.Canvas, QColor(0x3E, 0x45, 0x6C), QColor(0xE8, 0xD0, 0x30));
      TFont Font = TestFont(T.Size, clWhite);
      Font.Style = T.Style;
      const QRect Rect(Pl.At, Text3DMeasure(T.Text, Font, T.Shadow));
      const QImage Expected = PlainShadowedText(Canvas, T.Text, Rect, T.Shadow, Font);
      QImage Drawn = Canvas;
      Text3DDraw(T.Text, Drawn, Rect, 0, dtLeft | dtTop | dtExpandTabs, clNone, true, true, tlTop, Text3D::taLeft, 0,
                 false, T.Shadow, Font);
      EXPECT_EQ(Drawn, Expected) << T.Text.toStdString() << " at " << Pl.At.x() << "," << Pl.At.y() << " in "
                                 << Pl.Canvas.width() << "x" << Pl.Canvas.height();
    }
}

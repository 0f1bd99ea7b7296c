#include "dklib/controls/Text3DU.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Text3D;

namespace {

constexpr int MeasureWidth = 1 << 24; // "unlimited" width of a measuring rectangle

int Pad(const TsShadow &S) { return std::max(S.Distance + S.BlurCount, 0); }
int Shift(const TsShadow &S) { return std::min(S.Distance - S.BlurCount, 0); }

QString DrawnText(const QString &AText) {
  return AText.isEmpty() || AText == QLatin1String("&") ? QStringLiteral(" ") : AText;
}

int QtFlags(unsigned AFlags) {
  int F = 0;
  if (AFlags & dtExpandTabs)
    F |= Qt::TextExpandTabs;
  if (AFlags & dtWordBreak)
    F |= Qt::TextWordWrap;
  else if (AFlags & dtSingleLine)
    F |= Qt::TextSingleLine;
  if (!(AFlags & dtNoPrefix))
    F |= Qt::TextShowMnemonic;
  if (AFlags & dtCenter)
    F |= Qt::AlignHCenter;
  else if (AFlags & dtRight)
    F |= Qt::AlignRight;
  else
    F |= Qt::AlignLeft;
  return F | Qt::AlignTop;
}

// The text's own extent within AWidth.
QSize Extent(const QFont &AFont, const QString &AText, unsigned AFlags, int AWidth) {
  const QFontMetrics M(AFont);
  return M.boundingRect(QRect(0, 0, AWidth, 0), QtFlags(AFlags), AText).size();
}

// The bounding box of the extent turned by AAngle degrees.
QSize Turned(const QSize &ASize, int AAngle) {
  if (AAngle == 0)
    return ASize;
  const double A = AAngle * M_PI / 180.0;
  const double C = std::fabs(std::cos(A)), S = std::fabs(std::sin(A));
  return QSize(static_cast<int>(std::lround(C * ASize.width() + S * ASize.height())),
               static_cast<int>(std::lround(S * ASize.width() + C * ASize.height())));
}

// Draws AText turned by AAngle so that it stays centred in ABox (the turned bounding box of
// AOwn, the unturned extent).
void DrawTextIn(QPainter &P, const QRect &ABox, const QSize &AOwn, int AAngle, int AQtFlags,
                const QString &AText, const QColor &AColor) {
  P.setPen(AColor);
  if (AAngle == 0) {
    P.drawText(QRect(ABox.topLeft(), AOwn), AQtFlags | Qt::TextDontClip, AText);
    return;
  }
  P.save();
  P.translate(ABox.x() + ABox.width() / 2.0, ABox.y() + ABox.height() / 2.0);
  P.rotate(-AAngle);
  P.drawText(QRectF(-AOwn.width() / 2.0, -AOwn.height() / 2.0, AOwn.width(), AOwn.height()),
             AQtFlags | Qt::TextDontClip, AText);
  P.restore();
}

QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

// The shadow mixed onto an RGB32 canvas as the whole work picture of AWorkSize would mix
// it, worked out only around the text. The blurred mask is 0 everywhere else: a pass moves
// a value at most one pixel up or left (those neighbours count with their old values), and
// each pixel below or right of the values before it gets at most a third of their largest
// (a quarter of that and of its own upper neighbour), which comes to 0 in six pixels from
// 255; where the mask is 0 the canvas stays as it is. So the mask is made over the text's
// ink grown by the blur count up and left and five times it down and right (and one more
// for the mask's border of zeros), the rest of the work picture left out. False when the
// ink reaches the edge of the box it was drawn in: the whole work picture is made then.
bool ShadowNearText(QImage &ACanvas, const QSize &AWorkSize, const QRect &AShadowBox, const QSize &AOwn, int AAngle,
                    int AQtFlags, const QString &AText, const QFont &AFont, const TsShadow &AShadow) {
  const QRect Whole(QPoint(0, 0), AWorkSize);
  const int Room = QFontMetrics(AFont).height() + 2;
  const QRect DrawBox = AShadowBox.adjusted(-Room, -Room, Room, Room) & Whole;
  if (DrawBox.isEmpty())
    return false;
  // 1. The text in white on black, in the box around it.
  QImage Ink(DrawBox.size(), QImage::Format_RGB32);
  Ink.fill(Qt::black);
  {
    QPainter P(&Ink);
    P.setFont(AFont);
    P.translate(-DrawBox.topLeft());
    DrawTextIn(P, AShadowBox, AOwn, AAngle, AQtFlags, AText, Qt::white);
  }
  // 2. The ink's bounds (every pixel that is not black stamps the mask).
  int L = Ink.width(), T = Ink.height(), R = -1, B = -1;
  for (int Y = 0; Y < Ink.height(); ++Y) {
    const auto *Line = reinterpret_cast<const QRgb *>(Ink.constScanLine(Y));
    for (int X = 0; X < Ink.width(); ++X)
      if ((Line[X] & 0xFFFFFF) != 0) {
        L = std::min(L, X), R = std::max(R, X);
        T = std::min(T, Y), B = std::max(B, Y);
      }
  }
  // No ink: the mask is 0 and the canvas stays as it is.
  if (R < 0)
    return true;
  // Ink on an edge of the box that is not the work picture's own: it may go on beyond.
  if ((L == 0 && DrawBox.left() > 0) || (T == 0 && DrawBox.top() > 0) ||
      (R == Ink.width() - 1 && DrawBox.right() < Whole.right()) ||
      (B == Ink.height() - 1 && DrawBox.bottom() < Whole.bottom()))
    return false;
  // 3. The mask over the ink grown by the blur's reach.
  const int K = AShadow.BlurCount;
  const QRect InkBox = QRect(QPoint(L, T), QPoint(R, B)).translated(DrawBox.topLeft());
  const QRect Area = InkBox.adjusted(-(K + 1), -(K + 1), 5 * K + 1, 5 * K + 1) & Whole;
  QImage Work(Area.size(), QImage::Format_RGB32);
  Work.fill(Qt::black);
  {
    QPainter P(&Work);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(DrawBox.topLeft() - Area.topLeft(), Ink);
  }
  const std::vector<unsigned char> Mask = ShadowMask(Work, K);
  // 4. Mixed with the canvas under the area, and back onto it.
  Work = ACanvas.copy(Area);
  BlendShadow(Work, Mask, AShadow.AlphaValue, AShadow.Color, clBlack, true);
  QPainter P(&ACanvas);
  P.drawImage(Area.topLeft(), Work);
  return true;
}

} // namespace

std::vector<unsigned char> Text3D::ShadowMask(const QImage &AWork, int ABlurCount) {
  const int W = AWork.width(), H = AWork.height();
  const int MW = W + 2;
  std::vector<unsigned char> Mask(static_cast<size_t>(MW) * (H + 2), 0);
  const QImage Work = AWork.convertToFormat(QImage::Format_RGB32);
  auto Stamp = [&] {
    for (int Y = 0; Y < H; ++Y) {
      const auto *Line = reinterpret_cast<const QRgb *>(Work.constScanLine(Y));
      for (int X = 0; X < W; ++X)
        if ((Line[X] & 0xFFFFFF) != 0)
          Mask[static_cast<size_t>(Y + 1) * MW + X + 1] = 255;
    }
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

void Text3D::BlendShadow(QImage &AWork, const std::vector<unsigned char> &AMask, int AAlpha, TColor AColor,
                         TColor ABackColor, bool ABlendOnCanvas) {
  const int W = AWork.width(), H = AWork.height();
  const int MW = W + 2;
  const QRgb C = Rgb(AColor), Back = Rgb(ABackColor);
  const int CR = qRed(C), CG = qGreen(C), CB = qBlue(C);
  const int BR = qRed(Back), BG = qGreen(Back), BB = qBlue(Back);
  for (int Y = 0; Y < H; ++Y) {
    auto *Line = reinterpret_cast<QRgb *>(AWork.scanLine(Y));
    for (int X = 0; X < W; ++X) {
      const int M = AMask[static_cast<size_t>(Y + 1) * MW + X + 1] * AAlpha / 256;
      if (M == 0) {
        // Nothing of the shadow here: the picture under it stays as it is.
        if (!ABlendOnCanvas)
          Line[X] = qRgb(BR, BG, BB);
        continue;
      }
      if (ABlendOnCanvas) {
        const QRgb Px = Line[X];
        Line[X] = qRgb((qRed(Px) * (255 - M) + CR * M) / 256, (qGreen(Px) * (255 - M) + CG * M) / 256,
                       (qBlue(Px) * (255 - M) + CB * M) / 256);
      } else {
        Line[X] = qRgb((CR * M + BR * (255 - M)) / 256, (CG * M + BG * (255 - M)) / 256,
                       (CB * M + BB * (255 - M)) / 256);
      }
    }
  }
}

QSize Text3DMeasure(const QString &AText, const TFont &AFont, const TsShadow &AShadow, int AAngle,
                    bool AWordWrap) {
  const unsigned Flags = dtNoPrefix | dtExpandTabs | (AWordWrap ? dtWordBreak : dtSingleLine);
  QSize S = Turned(Extent(AFont.ToQFont(), DrawnText(AText), Flags, MeasureWidth), AAngle);
  const int Grow = Pad(AShadow) - Shift(AShadow);
  return QSize(S.width() + Grow, S.height() + Grow);
}

void Text3DDraw(const QString &AText, QImage &ACanvas, const QRect &ARect, int AEllipsis, unsigned AFlags,
                TColor ABackColor, bool ABlendOnCanvas, bool AEnabled, int ALayout, int AAlignment, int AAngle,
                bool AWordWrap, const TsShadow &AShadow, const TFont &AFont) {
  // 1. The font; the size with the shadow's padding.
  const QFont Font = AFont.ToQFont();
  const QSize Measured = Text3DMeasure(AText, AFont, AShadow, AAngle, AWordWrap);
  const int PadV = Pad(AShadow), ShiftV = Shift(AShadow);
  // 2. The text and the flags.
  static const unsigned EllipsisFlags[4] = {0, dtPathEllipsis, dtEndEllipsis, dtWordEllipsis};
  const unsigned Ellipsis = EllipsisFlags[std::clamp(AEllipsis, 0, 3)];
  QString Text = AText;
  if ((Text.isEmpty() || Text == QLatin1String("&")) && Ellipsis)
    Text = QStringLiteral(" ");
  const unsigned Flags = AFlags | Ellipsis | (AWordWrap ? dtWordBreak : dtSingleLine) | dtNoClip;
  const int RectRight = ARect.x() + ARect.width(), RectBottom = ARect.y() + ARect.height();
  if (Ellipsis && !AWordWrap) {
    const Qt::TextElideMode Mode = Ellipsis == dtPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight;
    Text = QFontMetrics(Font).elidedText(Text, Mode, std::max(ARect.width() - (PadV - ShiftV), 0),
                                         QtFlags(Flags) & ~Qt::TextShowMnemonic);
  }
  const int QtF = QtFlags(Flags);
  // 3.-4. The text's box.
  const QSize Own = Extent(Font, Text, Flags, AWordWrap ? std::max(ARect.width(), 1) : MeasureWidth);
  const QSize Box = Turned(Own, AAngle);
  int X = ARect.x() - ShiftV;
  if (AAlignment == taRight)
    X = RectRight - Box.width() - PadV;
  else if (AAlignment == taCentre)
    X = (RectRight - Box.width() - PadV - ShiftV) / 2 + AShadow.Distance;
  int Y = ARect.y() - ShiftV;
  if (ALayout == tlCenter)
    Y = (RectBottom - Box.height() - PadV - ShiftV) / 2 + AShadow.Distance;
  else if (ALayout == tlBottom)
    Y = RectBottom - Box.height() - PadV;
  const QRect TextBox(QPoint(X, Y), Box);

  // 5. Disabled: embossed.
  if (!AEnabled) {
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox.translated(1, 1), Own, AAngle, QtF, Text, ColorToQColor(clBtnHighlight));
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, ColorToQColor(clBtnShadow));
    return;
  }
  const QColor FontColor = ColorToQColor(AFont.Color);
  // 6. Without a shadow.
  if ((AFlags & dtCalcRect) || AShadow.Color == clNone || AShadow.BlurCount == 0) {
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
    return;
  }
  // 7a. The work picture: the text in white on black, moved by the distance.
  const QSize WorkSize(Measured.width() + RectRight, Measured.height() + RectBottom);
  const QRect ShadowBox = TextBox.translated(AShadow.Distance, AShadow.Distance);
  if (ABlendOnCanvas && ACanvas.format() == QImage::Format_RGB32 &&
      ShadowNearText(ACanvas, WorkSize, ShadowBox, Own, AAngle, QtF, Text, Font, AShadow)) {
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
    return;
  }
  QImage Work(WorkSize, QImage::Format_RGB32);
  Work.fill(Qt::black);
  {
    QPainter P(&Work);
    P.setFont(Font);
    DrawTextIn(P, ShadowBox, Own, AAngle, QtF, Text, Qt::white);
  }
  // 7b.-c. The blurred mask mixed with the shadow colour.
  const std::vector<unsigned char> Mask = ShadowMask(Work, AShadow.BlurCount);
  if (ABlendOnCanvas) {
    Work.fill(Qt::black);
    QPainter P(&Work);
    P.drawImage(0, 0, ACanvas);
  }
  BlendShadow(Work, Mask, AShadow.AlphaValue, AShadow.Color, ABackColor, ABlendOnCanvas);
  // 7d. Onto the canvas, then the text itself.
  QPainter P(&ACanvas);
  P.drawImage(0, 0, Work);
  P.setFont(Font);
  DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
}

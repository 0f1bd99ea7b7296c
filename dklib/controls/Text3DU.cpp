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

// The mask's values at work: MW x MH bytes (a border of one zero on every side) and the box
// of the inner positions whose values may not be 0 (empty when all are).
struct TMask {
  std::vector<unsigned char> Values;
  int MW = 0, MH = 0;
  int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
  bool Empty() const { return X1 < X0; }
  void Include(int AX0, int AY0, int AX1, int AY1) {
    if (AX1 < AX0)
      return;
    if (Empty()) {
      X0 = AX0, Y0 = AY0, X1 = AX1, Y1 = AY1;
      return;
    }
    X0 = std::min(X0, AX0), Y0 = std::min(Y0, AY0), X1 = std::max(X1, AX1), Y1 = std::max(Y1, AY1);
  }
};

// The stamp of the text's pixels: 255 where the work picture is not black, in the mask's
// layout, and the box of those pixels (inner positions).
struct TStamp {
  std::vector<unsigned char> Values;
  int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
};

// The box of the pixels of an RGB32 picture that are not black (empty when there are none).
QRect InkBounds(const QImage &AWork) {
  const int W = AWork.width(), H = AWork.height();
  int L = W, T = H, R = -1, B = -1;
  for (int Y = 0; Y < H; ++Y) {
    const auto *Line = reinterpret_cast<const QRgb *>(AWork.constScanLine(Y));
    QRgb Any = 0;
    for (int X = 0; X < W; ++X)
      Any |= Line[X];
    if ((Any & 0xFFFFFF) == 0)
      continue;
    int First = 0, Last = W - 1;
    while ((Line[First] & 0xFFFFFF) == 0)
      ++First;
    while ((Line[Last] & 0xFFFFFF) == 0)
      --Last;
    L = std::min(L, First), R = std::max(R, Last);
    T = std::min(T, Y), B = Y;
  }
  return R < 0 ? QRect() : QRect(QPoint(L, T), QPoint(R, B));
}

// The stamp of a work picture whose mask has AMaskW x AMaskH values: the pixel (x, y) of
// AInk within AWork (AInk holds all the pixels that are not black) stamps the inner
// position (AX + x - AInk.left() + 1, AY + y - AInk.top() + 1).
TStamp StampOf(int AMaskW, int AMaskH, const QImage &AWork, const QRect &AInk, int AX, int AY) {
  TStamp S;
  S.Values.assign(static_cast<size_t>(AMaskW) * AMaskH, 0);
  if (AInk.isEmpty())
    return S;
  S.X0 = AX + 1, S.Y0 = AY + 1, S.X1 = AX + AInk.width(), S.Y1 = AY + AInk.height();
  const int X0 = AInk.left(), N = AInk.width();
  for (int Y = AInk.top(); Y <= AInk.bottom(); ++Y) {
    const QRgb *Line = reinterpret_cast<const QRgb *>(AWork.constScanLine(Y)) + X0;
    unsigned char *Out = S.Values.data() + static_cast<size_t>(AY + Y - AInk.top() + 1) * AMaskW + AX + 1;
    for (int I = 0; I < N; ++I)
      Out[I] = (Line[I] & 0xFFFFFF) != 0 ? 255 : 0;
  }
  return S;
}

// The mask stamped (255 is every bit: or-ing the stamp in sets its pixels to 255).
void Stamp(TMask &AMask, const TStamp &AStamp) {
  if (AStamp.X1 < AStamp.X0)
    return;
  const int X0 = AStamp.X0, N = AStamp.X1 - AStamp.X0 + 1, MW = AMask.MW;
  unsigned char *const Values = AMask.Values.data();
  const unsigned char *const Stamped = AStamp.Values.data();
  for (int Y = AStamp.Y0; Y <= AStamp.Y1; ++Y) {
    const size_t Row = static_cast<size_t>(Y) * MW + X0;
    unsigned char *M = Values + Row;
    const unsigned char *S = Stamped + Row;
    for (int I = 0; I < N; ++I)
      M[I] |= S[I];
  }
  AMask.Include(AStamp.X0, AStamp.Y0, AStamp.X1, AStamp.Y1);
}

// One pass of the blur, in place, row by row: each inner value becomes the integer average
// of its upper and left neighbours (already replaced) and its lower and right ones (not
// yet). Only the values that can come out other than 0 are worked out: outside the box of
// the values that are not 0, one column left of it and one row above it take their first
// values from it; right of it a row goes on only while its own last value or the row
// above is not 0, and below it only while the row above is not all 0. Everything else
// stays 0, as the whole pass leaves it. The box becomes that of the new values.
void BlurPass(TMask &AMask, std::vector<unsigned> &ASums) {
  if (AMask.Empty())
    return;
  const int MW = AMask.MW, W = AMask.MW - 2, H = AMask.MH - 2;
  unsigned char *const V = AMask.Values.data();
  const int XS = std::max(AMask.X0 - 1, 1), XE = std::min(AMask.X1 + 1, W);
  const int BoxBottom = AMask.Y1;
  ASums.resize(static_cast<size_t>(MW));
  int PrevLast = -1; // the last column of the row above whose new value is not 0
  int NX0 = MW, NX1 = -1, NY0 = -1, NY1 = -1;
  for (int Y = std::max(AMask.Y0 - 1, 1); Y <= H; ++Y) {
    if (Y > BoxBottom && PrevLast < 0)
      break;
    unsigned char *const Row = V + static_cast<size_t>(Y) * MW;
    const unsigned char *const Up = Row - MW;
    const unsigned char *const Down = Row + MW;
    unsigned *const S = ASums.data();
    for (int X = XS; X <= XE; ++X)
      S[X] = unsigned(Up[X]) + Down[X] + Row[X + 1];
    unsigned Left = Row[XS - 1];
    for (int X = XS; X <= XE; ++X) {
      Left = (S[X] + Left) >> 2;
      Row[X] = static_cast<unsigned char>(Left);
    }
    // Beyond the box the lower, right and own old values are 0.
    int End = XE;
    for (int X = XE + 1; X <= W && (Left != 0 || X <= PrevLast); ++X) {
      Left = (unsigned(Up[X]) + Left) >> 2;
      Row[X] = static_cast<unsigned char>(Left);
      End = X;
    }
    // The row's first and last values that are not 0.
    int First = XS, Last = End;
    while (First <= End && Row[First] == 0)
      ++First;
    while (Last >= First && Row[Last] == 0)
      --Last;
    if (First > End)
      Last = -1;
    PrevLast = Last;
    if (Last >= 0) {
      NX0 = std::min(NX0, First), NX1 = std::max(NX1, Last);
      if (NY0 < 0)
        NY0 = Y;
      NY1 = Y;
    }
  }
  if (NY0 < 0) {
    AMask.X0 = 0, AMask.X1 = -1;
    return;
  }
  AMask.X0 = NX0, AMask.X1 = NX1, AMask.Y0 = NY0, AMask.Y1 = NY1;
}

// The whole blur: stamped, then ABlurCount times stamped again and blurred.
void Blur(TMask &AMask, const TStamp &AStamp, int ABlurCount) {
  Stamp(AMask, AStamp);
  std::vector<unsigned> Sums;
  for (int B = 0; B < ABlurCount; ++B) {
    Stamp(AMask, AStamp);
    BlurPass(AMask, Sums);
  }
}

// The mask of a work picture of AW x AH with AStamp stamped, blurred.
TMask BlurredMask(int AW, int AH, const TStamp &AStamp, int ABlurCount) {
  TMask M;
  M.MW = AW + 2, M.MH = AH + 2;
  M.Values.assign(static_cast<size_t>(M.MW) * M.MH, 0);
  Blur(M, AStamp, ABlurCount);
  return M;
}

// The mask's values scaled by alpha / 256, for every value.
void ScaleTable(int AAlpha, int (&ATable)[256]) {
  for (int I = 0; I < 256; ++I)
    ATable[I] = I * AAlpha / 256;
}

// The shadow mixed into the pixels whose scaled mask value is not 0, over the mask's box
// within AClip (inner positions): ABits is the picture's pixel under the mask's inner
// position (1, 1), ALine its line length in bytes.
void BlendBox(uchar *ABits, qsizetype ALine, const TMask &AMask, const QRect &AClip, int AAlpha, QRgb AColor) {
  const int X0 = std::max(AMask.X0, AClip.left()), X1 = std::min(AMask.X1, AClip.right());
  const int Y0 = std::max(AMask.Y0, AClip.top()), Y1 = std::min(AMask.Y1, AClip.bottom());
  if (AMask.Empty() || X1 < X0 || Y1 < Y0)
    return;
  int Scale[256];
  ScaleTable(AAlpha, Scale);
  const int CR = qRed(AColor), CG = qGreen(AColor), CB = qBlue(AColor);
  for (int Y = Y0; Y <= Y1; ++Y) {
    const unsigned char *Mk = AMask.Values.data() + static_cast<size_t>(Y) * AMask.MW;
    auto *Line = reinterpret_cast<QRgb *>(ABits + (Y - 1) * ALine) - 1;
    for (int X = X0; X <= X1; ++X) {
      const int M = Scale[Mk[X]];
      if (M == 0)
        continue;
      const QRgb Px = Line[X];
      Line[X] = qRgb((qRed(Px) * (255 - M) + CR * M) / 256, (qGreen(Px) * (255 - M) + CG * M) / 256,
                     (qBlue(Px) * (255 - M) + CB * M) / 256);
    }
  }
}

// The shadow mixed onto an RGB32 canvas as the whole work picture of AWorkSize would mix
// it, worked out only around the text. The blurred mask is 0 everywhere else: a pass moves
// a value at most one pixel up or left (those neighbours count with their old values), and
// each pixel below or right of the values before it gets at most a third of their largest
// (a quarter of that and of its own upper neighbour), which comes to 0 in six pixels from
// 255; where the mask is 0 the canvas stays as it is. So the mask is made over the text's
// ink grown by the blur count up and left and five times it down and right (and one more
// for the mask's border of zeros), the rest of the work picture left out (AArea, the mask
// AMask; empty without ink). False when the ink reaches the edge of the box it was drawn
// in: the whole work picture is made then.
bool NearMask(const QSize &AWorkSize, const QRect &AShadowBox, const QSize &AOwn, int AAngle, int AQtFlags,
              const QString &AText, const QFont &AFont, const TsShadow &AShadow, TMask &AMask, QRect &AArea) {
  const QRect Whole(QPoint(0, 0), AWorkSize);
  const QFontMetrics Metrics(AFont);
  const int Room = Metrics.height() + 2;
  const QRect Wide = AShadowBox.adjusted(-Room, -Room, Room, Room) & Whole;
  if (Wide.isEmpty())
    return false;
  // 1. The text in white on black, in a box around it: first in the bounds of its glyphs
  // (they cover every pixel the glyphs draw; the text's own line stands within a pixel of
  // where they are worked out from, and three more are left), for a text on one line whose
  // glyphs stand as in the string (no tab, no mnemonic, not turned); in the wide box when
  // the ink reaches the first box's edge or there is none.
  QRect DrawBox = Wide;
  if (AAngle == 0 && !AText.contains(QLatin1Char('&')) && !AText.contains(QLatin1Char('\t'))) {
    const QRect Glyphs = Metrics.boundingRect(AText).translated(AShadowBox.left(), AShadowBox.top() + Metrics.ascent());
    DrawBox = (AShadowBox | Glyphs).adjusted(-3, -3, 3, 3) & Wide;
    if (DrawBox.isEmpty())
      DrawBox = Wide;
  }
  QImage Ink;
  QRect InInk;
  for (;;) {
    Ink = QImage(DrawBox.size(), QImage::Format_RGB32);
    Ink.fill(Qt::black);
    {
      QPainter P(&Ink);
      P.setFont(AFont);
      P.translate(-DrawBox.topLeft());
      DrawTextIn(P, AShadowBox, AOwn, AAngle, AQtFlags, AText, Qt::white);
    }
    // 2. The ink's bounds (every pixel that is not black stamps the mask).
    InInk = InkBounds(Ink);
    // Ink on an edge of the box that is not the work picture's own: it may go on beyond.
    const bool OnEdge = !InInk.isEmpty() && ((InInk.left() == 0 && DrawBox.left() > 0) ||
                                             (InInk.top() == 0 && DrawBox.top() > 0) ||
                                             (InInk.right() == Ink.width() - 1 && DrawBox.right() < Whole.right()) ||
                                             (InInk.bottom() == Ink.height() - 1 && DrawBox.bottom() < Whole.bottom()));
    if (DrawBox == Wide) {
      if (OnEdge)
        return false;
      break;
    }
    if (!OnEdge && !InInk.isEmpty())
      break;
    DrawBox = Wide;
  }
  // No ink: the mask is 0 and the canvas stays as it is.
  if (InInk.isEmpty())
    return true;
  // 3. The mask over the ink grown by the blur's reach, stamped from the ink's pixels.
  const int K = AShadow.BlurCount;
  const QRect InkBox = InInk.translated(DrawBox.topLeft());
  AArea = InkBox.adjusted(-(K + 1), -(K + 1), 5 * K + 1, 5 * K + 1) & Whole;
  const TStamp Stamped =
      StampOf(AArea.width() + 2, AArea.height() + 2, Ink, InInk, InkBox.x() - AArea.x(), InkBox.y() - AArea.y());
  AMask = BlurredMask(AArea.width(), AArea.height(), Stamped, K);
  return true;
}

// 4. The shadow of NearMask mixed into the canvas where its mask is not 0 (the work
// picture may reach beyond the canvas: that part is left out).
void BlendNear(QImage &ACanvas, const TMask &AMask, const QRect &AArea, const TsShadow &AShadow) {
  if (AMask.Empty())
    return;
  const QRect OnCanvas = (AArea & ACanvas.rect()).translated(1 - AArea.x(), 1 - AArea.y());
  const qsizetype Line = ACanvas.bytesPerLine();
  BlendBox(ACanvas.bits() + AArea.y() * Line + AArea.x() * 4, Line, AMask, OnCanvas, AShadow.AlphaValue,
           Rgb(AShadow.Color));
}

} // namespace

std::vector<unsigned char> Text3D::ShadowMask(const QImage &AWork, int ABlurCount) {
  const int W = AWork.width(), H = AWork.height();
  const QImage Work = AWork.convertToFormat(QImage::Format_RGB32);
  const QRect Ink = InkBounds(Work);
  const TStamp Stamped = StampOf(W + 2, H + 2, Work, Ink, Ink.left(), Ink.top());
  return BlurredMask(W, H, Stamped, ABlurCount).Values;
}

void Text3D::BlendShadow(QImage &AWork, const std::vector<unsigned char> &AMask, int AAlpha, TColor AColor,
                         TColor ABackColor, bool ABlendOnCanvas) {
  const int W = AWork.width(), H = AWork.height();
  const int MW = W + 2;
  const QRgb C = Rgb(AColor), Back = Rgb(ABackColor);
  const int CR = qRed(C), CG = qGreen(C), CB = qBlue(C);
  const int BR = qRed(Back), BG = qGreen(Back), BB = qBlue(Back);
  const QRgb BackPixel = qRgb(BR, BG, BB);
  int Scale[256];
  ScaleTable(AAlpha, Scale);
  for (int Y = 0; Y < H; ++Y) {
    auto *Line = reinterpret_cast<QRgb *>(AWork.scanLine(Y));
    const unsigned char *Mk = AMask.data() + static_cast<size_t>(Y + 1) * MW + 1;
    for (int X = 0; X < W; ++X) {
      const int M = Scale[Mk[X]];
      if (M == 0) {
        // Nothing of the shadow here: the picture under it stays as it is.
        if (!ABlendOnCanvas)
          Line[X] = BackPixel;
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

namespace {

// Text3DDraw's arguments save the canvas, and the canvas's size and format.
struct TText3DArgs {
  QString AText;
  QSize CanvasSize;
  QImage::Format CanvasFormat;
  QRect ARect;
  int AEllipsis;
  unsigned AFlags;
  TColor ABackColor;
  bool ABlendOnCanvas, AEnabled;
  int ALayout, AAlignment, AAngle;
  bool AWordWrap;
  TsShadow AShadow;
  TFont AFont;
};

} // namespace

struct TText3DDrawing::TState {
  explicit TState(TText3DArgs AArgs) : Args(std::move(AArgs)) {}
  const TText3DArgs Args;
  // Worked out from them.
  QFont Font;
  QString Text;
  int QtF = 0;
  QSize Own;
  QRect TextBox, ShadowBox;
  QSize WorkSize;
  enum { Disabled, Plain, Near, Whole } Way = Whole;
  TMask Mask;
  QRect Area;
};

TText3DDrawing::TText3DDrawing(const QString &AText, const QSize &ACanvasSize, QImage::Format ACanvasFormat,
                               const QRect &ARect, int AEllipsis, unsigned AFlags, TColor ABackColor,
                               bool ABlendOnCanvas, bool AEnabled, int ALayout, int AAlignment, int AAngle,
                               bool AWordWrap, const TsShadow &AShadow, const TFont &AFont)
    : S(std::make_unique<TState>(TText3DArgs{AText, ACanvasSize, ACanvasFormat, ARect, AEllipsis, AFlags, ABackColor,
                                             ABlendOnCanvas, AEnabled, ALayout, AAlignment, AAngle, AWordWrap, AShadow,
                                             AFont})) {
  // 1. The font; the size with the shadow's padding.
  const QFont Font = AFont.ToQFont();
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
  S->Font = Font;
  S->Text = Text;
  S->QtF = QtF;
  S->Own = Own;
  S->TextBox = QRect(QPoint(X, Y), Box);
  // 5. Disabled: embossed; 6. without a shadow.
  if (!AEnabled) {
    S->Way = TState::Disabled;
    return;
  }
  if ((AFlags & dtCalcRect) || AShadow.Color == clNone || AShadow.BlurCount == 0) {
    S->Way = TState::Plain;
    return;
  }
  // 7a. The work picture: the text in white on black, moved by the distance. A text drawn
  // as it is measured, on one line without a mnemonic, has the measured extent already.
  const unsigned MeasureFlags = dtNoPrefix | dtExpandTabs | dtSingleLine;
  const bool AsMeasured = !AWordWrap && Text == DrawnText(AText) && !Text.contains(QLatin1Char('&')) &&
                          (QtF & ~Qt::TextShowMnemonic) == QtFlags(MeasureFlags);
  const int Grow = PadV - ShiftV;
  const QSize Measured =
      AsMeasured ? Box + QSize(Grow, Grow) : Text3DMeasure(AText, AFont, AShadow, AAngle, AWordWrap);
  S->WorkSize = QSize(Measured.width() + RectRight, Measured.height() + RectBottom);
  S->ShadowBox = S->TextBox.translated(AShadow.Distance, AShadow.Distance);
  if (ABlendOnCanvas && ACanvasFormat == QImage::Format_RGB32 &&
      NearMask(S->WorkSize, S->ShadowBox, Own, AAngle, QtF, Text, Font, AShadow, S->Mask, S->Area))
    S->Way = TState::Near;
}

TText3DDrawing::~TText3DDrawing() = default;

void TText3DDrawing::DrawOn(QImage &ACanvas) {
  TState &D = *S;
  const TText3DArgs &A = D.Args;
  if (ACanvas.size() != A.CanvasSize || ACanvas.format() != A.CanvasFormat) {
    TText3DDrawing(A.AText, ACanvas.size(), ACanvas.format(), A.ARect, A.AEllipsis, A.AFlags, A.ABackColor,
                   A.ABlendOnCanvas, A.AEnabled, A.ALayout, A.AAlignment, A.AAngle, A.AWordWrap, A.AShadow, A.AFont)
        .DrawOn(ACanvas);
    return;
  }
  const QFont &Font = D.Font;
  const QString &Text = D.Text;
  const int QtF = D.QtF, AAngle = A.AAngle;
  const QSize &Own = D.Own;
  const QRect &TextBox = D.TextBox;
  // 5. Disabled: embossed.
  if (D.Way == TState::Disabled) {
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox.translated(1, 1), Own, AAngle, QtF, Text, ColorToQColor(clBtnHighlight));
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, ColorToQColor(clBtnShadow));
    return;
  }
  const QColor FontColor = ColorToQColor(A.AFont.Color);
  // 6. Without a shadow.
  if (D.Way == TState::Plain) {
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
    return;
  }
  // 7. The shadow worked out around the text, mixed into the canvas; the text over it.
  if (D.Way == TState::Near) {
    BlendNear(ACanvas, D.Mask, D.Area, A.AShadow);
    QPainter P(&ACanvas);
    P.setFont(Font);
    DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
    return;
  }
  const TsShadow &AShadow = A.AShadow;
  QImage Work(D.WorkSize, QImage::Format_RGB32);
  Work.fill(Qt::black);
  {
    QPainter P(&Work);
    P.setFont(Font);
    DrawTextIn(P, D.ShadowBox, Own, AAngle, QtF, Text, Qt::white);
  }
  // 7b.-c. The blurred mask mixed with the shadow colour.
  const std::vector<unsigned char> Mask = ShadowMask(Work, AShadow.BlurCount);
  if (A.ABlendOnCanvas) {
    Work.fill(Qt::black);
    QPainter P(&Work);
    P.drawImage(0, 0, ACanvas);
  }
  BlendShadow(Work, Mask, AShadow.AlphaValue, AShadow.Color, A.ABackColor, A.ABlendOnCanvas);
  // 7d. Onto the canvas, then the text itself.
  QPainter P(&ACanvas);
  P.drawImage(0, 0, Work);
  P.setFont(Font);
  DrawTextIn(P, TextBox, Own, AAngle, QtF, Text, FontColor);
}

void Text3DDraw(const QString &AText, QImage &ACanvas, const QRect &ARect, int AEllipsis, unsigned AFlags,
                TColor ABackColor, bool ABlendOnCanvas, bool AEnabled, int ALayout, int AAlignment, int AAngle,
                bool AWordWrap, const TsShadow &AShadow, const TFont &AFont) {
  TText3DDrawing(AText, ACanvas.size(), ACanvas.format(), ARect, AEllipsis, AFlags, ABackColor, ABlendOnCanvas, AEnabled,
                 ALayout, AAlignment, AAngle, AWordWrap, AShadow, AFont)
      .DrawOn(ACanvas);
}

// The progress bar with its centred, inverted text.
#include "dklib/controls/DKProgressU.h"

#include "platform/rtl/MathUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

using namespace DKProgress;

namespace {

// The picture with its pure white pixels made transparent.
QImage WhiteTransparent(const QImage &AImage) {
  // The conversion gives every pixel an alpha byte to clear and lets a row be walked as QRgb
  // values; it works on a separate image, so the stored picture keeps its white.
  QImage I = AImage.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < I.height(); ++Y) {
    auto *Line = reinterpret_cast<QRgb *>(I.scanLine(Y));
    for (int X = 0; X < I.width(); ++X)
      if ((Line[X] & 0x00FFFFFFu) == 0x00FFFFFFu)
        Line[X] = 0;
  }
  return I;
}

// The filled length of a side for a percentage, within the side.
int FillExtent(int ASide, double APercentage) {
  // The fraction is cut, not rounded: a side of 30 at 55 % gives 16.5 and so 16 pixels. The
  // negated test below also turns a NaN into 0, and the cap holds the bar inside its frame when
  // the percentage exceeds 100.
  const double E = ASide / 100.0 * APercentage;
  if (!(E > 0))
    return 0;
  return E >= ASide ? ASide : static_cast<int>(E);
}

} // namespace

TDKProgress::TDKProgress(TComponent *AOwner) : QWidget(nullptr), TControl(AOwner, this) {
  // paintEvent covers the whole widget with the finished picture, so Qt need not erase the
  // background first, which would flicker at each step.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(100, 35);
}

TDKProgress::~TDKProgress() = default;

void TDKProgress::SetBackColor(const QColor &AValue) {
  FBackColor = AValue;
  update();
}

void TDKProgress::SetForeColor(const QColor &AValue) {
  FForeColor = AValue;
  update();
}

void TDKProgress::SetBorderStyle(TBorderStyle AValue) {
  FBorderStyle = AValue;
  update();
}

void TDKProgress::SetCtl3D(bool AValue) {
  FCtl3D = AValue;
  update();
}

void TDKProgress::SetPosition(double AValue) {
  // A value outside the range is dropped, not clamped: with Max 100, SetPosition(150) leaves the
  // bar where it was. A larger Max must therefore be set before the positions that need it.
  if (AValue == FPosition || AValue < 0 || AValue > FMax)
    return;
  FPosition = AValue;
  // Painted now, so that the bar moves inside long loops that keep the event loop away.
  if (isVisible())
    repaint();
}

void TDKProgress::SetMax(double AValue) {
  if (AValue == FMax)
    return;
  // FPosition stays as it is, so the percentage moves instead: 50 of 100 turns from 50 % into 25 %
  // when Max becomes 200.
  FMax = AValue;
  update();
}

void TDKProgress::SetMin(double AValue) {
  if (AValue == FMin || AValue < 0)
    return;
  FMin = AValue;
}

void TDKProgress::SetShowText(bool AValue) {
  FShowText = AValue;
  update();
}

void TDKProgress::SetOriention(TOreiention AValue) {
  if (AValue == FOriention)
    return;
  FOriention = AValue;
  // Assigned directly, because SetPosition would repaint at once; here the queued update is
  // enough.
  FPosition = 0;
  update();
}

void TDKProgress::SetStatement(const QString &AValue) {
  FStatement = AValue;
  update();
}

void TDKProgress::SetShowPosition(bool AValue) {
  FShowPosition = AValue;
  update();
}

void TDKProgress::SetBackImage(const QImage &AValue) {
  // A deep copy, so that later changes to the caller's pixels cannot reach the bar, even when the
  // QImage only wraps a foreign buffer.
  FBackImage = AValue.copy();
  update();
}

void TDKProgress::SetForeImage(const QImage &AValue) {
  FForeImage = AValue.copy();
  update();
}

// FCurValue is written in PaintBar only, so a new position shows here after the next painting.
// Position 30 of 60 gives 50, not 30.
int TDKProgress::GetPosition() const { return static_cast<int>(::Round(FCurValue)); }

QString TDKProgress::GetTanim() {
  return QStringLiteral("Dolmatek TDkProgress\r\nDolmatek Yazılım\r\n22.09.2003");
}

double TDKProgress::Percentage() const { return FMax > 0 ? FPosition / (FMax / 100) : 0; }

QString TDKProgress::ProgressText() const {
  // Statement "Export" at 30 of 60 with ShowPosition gives "Export (30/60) %50"; with an empty
  // statement the text begins with a space.
  QString S = FStatement;
  if (FShowPosition)
    S += QStringLiteral(" (") + IntToStr(::Round(FPosition)) + QLatin1Char('/') + IntToStr(::Round(FMax)) +
         QLatin1Char(')');
  return S + QStringLiteral(" %") + IntToStr(::Round(Percentage()));
}

// One frame of one-pixel lines: top and left in ATopLeft, bottom and right in
// ABottomRight (which takes the two corners they share); the rectangle shrinks by one.
void TDKProgress::DrawFrame(QPainter &APainter, QRect &ARect, const QColor &ATopLeft,
                            const QColor &ABottomRight) {
  // Also catches a rectangle that an earlier frame used up: a side of 1 pixel has width -1 after
  // the shrink.
  if (ARect.width() <= 0 || ARect.height() <= 0)
    return;
  const int L = ARect.left(), T = ARect.top(), R = ARect.right(), B = ARect.bottom();
  APainter.fillRect(QRect(L, T, ARect.width(), 1), ATopLeft);
  APainter.fillRect(QRect(L, T, 1, ARect.height()), ATopLeft);
  APainter.fillRect(QRect(R, T, 1, ARect.height()), ABottomRight);
  APainter.fillRect(QRect(L, B, ARect.width(), 1), ABottomRight);
  ARect.adjust(1, 1, -1, -1);
}

void TDKProgress::DrawText(QImage &ATarget) {
  // The handler gets a local copy, so what it writes lasts for this painting and FStatement is
  // untouched.
  QString Txt = ProgressText();
  if (OnProgressChangeText)
    Guarded([&] { OnProgressChangeText(this, Txt); });
  // The text is a mask: black leaves a pixel as it is under the exclusive or, white flips all its
  // colour bits. White text therefore turns a white ground black and the blue 0000FF into the
  // yellow FFFF00.
  TxtBmp = QImage(ATarget.size(), QImage::Format_RGB32);
  TxtBmp.fill(Qt::black);
  {
    // The inner block ends this painter before TxtBmp is used as the source of the next one.
    QPainter P(&TxtBmp);
    // Plain pixels: every pixel of the text inverts exactly what lies beneath it.
    QFont F = font();
    F.setStyleStrategy(QFont::NoAntialias);
    P.setFont(F);
    P.setPen(Qt::white);
    P.drawText(TxtBmp.rect(), Qt::AlignCenter, Txt);
  }
  QPainter P(&ATarget);
  P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  P.drawImage(0, 0, TxtBmp);
}

QImage TDKProgress::PaintBar() {
  const QSize Size(std::max(width(), 0), std::max(height(), 0));
  TmpBmp = QImage(Size, QImage::Format_RGB32);
  // Taken before the test for an empty size, so GetPosition is right even for a bar without any
  // area.
  FCurValue = Percentage();
  if (Size.isEmpty())
    return TmpBmp;
  TmpBmp.fill(FBackColor);
  {
    // This painter must be gone before DrawText opens its own on TmpBmp, since an image takes one
    // active painter at a time; hence the block.
    QPainter P(&TmpBmp);
    QRect R(QPoint(0, 0), Size);
    // Each frame narrows R: a bar of 100 x 35 leaves 96 x 31 inside the 3D border and 98 x 33
    // inside the flat one. The fill is measured on what is left.
    if (FBorderStyle == bsSingleBorder) {
      const QColor Highlight = palette().color(QPalette::Light);
      if (FCtl3D) {
        DrawFrame(P, R, palette().color(QPalette::Dark), Highlight);
        DrawFrame(P, R, Qt::black, Highlight);
      } else {
        DrawFrame(P, R, Qt::black, Qt::black);
      }
    }
    if (R.width() > 0 && R.height() > 0) {
      P.setClipRect(R);
      const bool Pictures = !FBackImage.isNull() && !FForeImage.isNull();
      if (FOriention == dkVertical) {
        // From the left.
        const int E = FillExtent(R.width(), FCurValue);
        const QRect Filled(R.left(), R.top(), E, R.height());
        const QRect Rest(R.left() + E, R.top(), R.width() - E, R.height());
        if (!Pictures) {
          P.fillRect(Rest, FBackColor);
          if (FPosition > 0)
            P.fillRect(Filled, FForeColor);
        } else {
          P.drawImage(R, FBackImage);
          if (FPosition > 0 && E > 0) {
            // The source is cut in the same ratio as the bar, so the picture is uncovered rather
            // than squeezed: 200 pixels wide, with 48 of 96 filled, it shows its left 100. At
            // least one column is taken when the division gives 0.
            const int SourceWidth = std::max(1, FForeImage.width() * E / R.width());
            P.drawImage(Filled, FForeImage, QRect(0, 0, SourceWidth, FForeImage.height()));
          }
        }
      } else {
        // From the bottom.
        const int E = FillExtent(R.height(), FCurValue);
        // bottom() is the last row inside, hence the + 1: with rows 2 to 32 and E = 10 the filled
        // part starts at row 23 and ends at 32.
        const QRect Filled(R.left(), R.bottom() - E + 1, R.width(), E);
        const QRect Rest(R.left(), R.top(), R.width(), R.height() - E);
        if (!Pictures) {
          P.fillRect(Rest, FBackColor);
          if (FPosition > 0)
            P.fillRect(Filled, FForeColor);
        } else {
          // The white pixels of the back picture are see-through, so the back colour has to lie
          // beneath them first.
          P.fillRect(R, FBackColor);
          P.drawImage(R, WhiteTransparent(FBackImage));
          if (FPosition > 0 && E > 0) {
            // As with the width above, but the rows come from the lower end of the picture, so it
            // is uncovered from its foot upwards.
            const int SourceHeight = std::max(1, FForeImage.height() * E / R.height());
            P.drawImage(Filled, WhiteTransparent(FForeImage),
                        QRect(0, FForeImage.height() - SourceHeight, FForeImage.width(), SourceHeight));
          }
        }
      }
    }
  }
  // Last, because the text inverts what is already there, both parts of the bar included.
  if (FShowText)
    DrawText(TmpBmp);
  return TmpBmp;
}

void TDKProgress::paintEvent(QPaintEvent *) {
  const QImage &Bar = PaintBar();
  QPainter P(this);
  P.drawImage(0, 0, Bar);
}

#pragma once
// Texts with a soft drop shadow: measuring and drawing, with an optional rotation, word
// wrap, an ellipsis and the embossed look of a disabled text.
//
// The shadow (TsShadow) is a colour (clNone: none), a blur count (0: none), a distance in
// pixels (negative: up and left) and an alpha value 0 to 255. From it come the paddings
// pad = max(distance + blur, 0) and shift = min(distance - blur, 0): a measured size grows
// by pad - shift in both directions, and the text stands -shift pixels in from the left and
// top of its rectangle.
//
// The shadow is made on a work picture of (measured width + rect's right) x (measured
// height + rect's bottom): the text in white on black, moved by the distance; its mask (255
// under the text) is blurred blur-count times (stamped again, then every inner value
// replaced in place, row by row, by the integer average of its four neighbours), scaled by
// alpha / 256 and mixed with the shadow colour over the canvas's picture (BlendOnCanvas) or
// over BackColor. The work picture goes onto the canvas at its origin, and the text itself
// is drawn over it in the font's colour. Where the scaled mask is 0 the picture under it
// stays exactly as it was.
#include "platform/ui/Graphics.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

// The shadow settings of a text.
struct TsShadow {
  TColor Color = clBlack;
  int BlurCount = 4;
  int Distance = 2;
  int AlphaValue = 120;
};

namespace Text3D {

// The drawing flags (the values of the system's text-drawing call).
enum TText3DFlag : unsigned {
  dtLeft = 0x0,
  dtTop = 0x0,
  dtCenter = 0x1,
  dtRight = 0x2,
  dtVCenter = 0x4,
  dtBottom = 0x8,
  dtWordBreak = 0x10,
  dtSingleLine = 0x20,
  dtExpandTabs = 0x40,
  dtNoClip = 0x100,
  dtCalcRect = 0x400,
  dtNoPrefix = 0x800,
  dtPathEllipsis = 0x4000,
  dtEndEllipsis = 0x8000,
  dtWordEllipsis = 0x40000,
};

// Layout and alignment of the text in its rectangle.
enum TText3DLayout { tlTop = 0, tlCenter = 1, tlBottom = 2 };
enum TText3DAlignment { taLeft = 0, taRight = 1, taCentre = 2 };

// The mask of a work picture: one value more on every side, 255 where the picture is not
// black, blurred ABlurCount times. Row-major, (width + 2) x (height + 2).
std::vector<unsigned char> ShadowMask(const QImage &AWork, int ABlurCount);

// Mixes the shadow into AWork by the mask (scaled by AAlpha / 256): with ABlendOnCanvas each
// pixel of AWork (the canvas's picture) becomes (pixel x (255 - m) + colour x m) / 256,
// otherwise (colour x m + back x (255 - m)) / 256, per channel.
void BlendShadow(QImage &AWork, const std::vector<unsigned char> &AMask, int AAlpha, TColor AColor,
                 TColor ABackColor, bool ABlendOnCanvas);

} // namespace Text3D

// The size of the drawn text with its shadow (an empty text and "&" measure as " ").
QSize Text3DMeasure(const QString &AText, const TFont &AFont, const TsShadow &AShadow, int AAngle = 0,
                    bool AWordWrap = false);

// Draws the text into ARect of ACanvas. AEllipsis: 0 none, 1 path, 2 end, 3 word ellipsis;
// AFlags: further drawing flags (Text3D::dtCalcRect draws without the shadow); ALayout:
// Text3D::TText3DLayout; AAlignment: Text3D::TText3DAlignment; AAngle in degrees.
void Text3DDraw(const QString &AText, QImage &ACanvas, const QRect &ARect, int AEllipsis, unsigned AFlags,
                TColor ABackColor, bool ABlendOnCanvas, bool AEnabled, int ALayout, int AAlignment, int AAngle,
                bool AWordWrap, const TsShadow &AShadow, const TFont &AFont);

// Text3DDraw in two steps, so that a text's shadow can be worked out while its canvas is
// still being painted: the constructor takes Text3DDraw's arguments save the canvas, of
// which it needs only the size and format it will have, and for an enabled shadowed text
// blended onto an opaque RGB32 canvas draws the text's ink and blurs its mask there and
// then; DrawOn does the rest onto the finished canvas, which comes out as Text3DDraw
// leaves it (a canvas of another size or format is drawn on from the start).
class TText3DDrawing {
public:
  TText3DDrawing(const QString &AText, const QSize &ACanvasSize, QImage::Format ACanvasFormat, const QRect &ARect,
                 int AEllipsis, unsigned AFlags, TColor ABackColor, bool ABlendOnCanvas, bool AEnabled, int ALayout,
                 int AAlignment, int AAngle, bool AWordWrap, const TsShadow &AShadow, const TFont &AFont);
  ~TText3DDrawing();
  TText3DDrawing(const TText3DDrawing &) = delete;
  TText3DDrawing &operator=(const TText3DDrawing &) = delete;
  void DrawOn(QImage &ACanvas);

private:
  struct TState;
  std::unique_ptr<TState> S;
};

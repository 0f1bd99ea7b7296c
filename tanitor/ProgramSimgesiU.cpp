#include "tanitor/ProgramSimgesiU.h"

#include "platform/ui/DrawnIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Tanitor {

QImage ProgramSimgesiResmi(int ABoyut) {
  QImage I(ABoyut, ABoyut, QImage::Format_ARGB32_Premultiplied);
  I.fill(Qt::transparent);
  QPainter P(&I);
  P.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 64 x 64 grid.
  P.scale(ABoyut / 64.0, ABoyut / 64.0);
  P.setPen(Qt::NoPen);
  // The square: the header's blue, darker below.
  const QRectF Kare(2, 2, 60, 60);
  QPainterPath Yol;
  Yol.addRoundedRect(Kare, 12, 12);
  QLinearGradient G(Kare.topLeft(), Kare.bottomLeft());
  G.setColorAt(0, QColor(0x63, 0x93, 0xCE));
  G.setColorAt(1, QColor(0x2E, 0x52, 0x8C));
  P.fillPath(Yol, G);
  // The identity card with its shadow.
  const QRectF Kart(9, 17, 46, 31);
  P.setBrush(QColor(0, 0, 0, 60));
  P.drawRoundedRect(Kart.translated(1.2, 1.6), 4, 4);
  P.setBrush(QColor(0xFF, 0xFF, 0xFF));
  P.drawRoundedRect(Kart, 4, 4);
  // Its top stripe.
  P.setBrush(QColor(0xD9, 0x4F, 0x3D));
  QPainterPath Serit;
  Serit.addRoundedRect(QRectF(Kart.left(), Kart.top(), Kart.width(), 8), 4, 4);
  Serit.addRect(QRectF(Kart.left(), Kart.top() + 4, Kart.width(), 4));
  P.drawPath(Serit.simplified());
  // The photograph: head and shoulders.
  const QColor Koyu(0x2E, 0x52, 0x8C);
  P.setBrush(QColor(0xE5, 0xEF, 0xFF));
  P.drawRoundedRect(QRectF(13, 28, 14, 16), 2, 2);
  P.setBrush(Koyu);
  P.drawEllipse(QPointF(20, 33.5), 3.4, 3.4);
  QPainterPath Omuz;
  Omuz.moveTo(14.5, 44);
  Omuz.cubicTo(14.5, 38, 25.5, 38, 25.5, 44);
  Omuz.closeSubpath();
  P.drawPath(Omuz);
  // The lines of text; a small icon gets fewer, thicker ones.
  const bool Kucuk = ABoyut < 32;
  P.setBrush(QColor(0x8A, 0xA4, 0xC8));
  if (Kucuk) {
    P.drawRect(QRectF(31, 30, 19, 3.5));
    P.drawRect(QRectF(31, 38, 14, 3.5));
  } else {
    P.drawRect(QRectF(31, 29, 19, 2.4));
    P.drawRect(QRectF(31, 34, 15, 2.4));
    P.drawRect(QRectF(31, 39, 18, 2.4));
  }
  return I;
}

QIcon ProgramSimgesi() { return DrawnIcon(ProgramSimgesiResmi, {16, 22, 24, 32, 48, 64, 128, 256}); }

} // namespace Tanitor

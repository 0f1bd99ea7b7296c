#include "misafira/shell/ProgramSimgesiU.h"

#include "platform/rtl/YanIs.h"
#include "platform/ui/DrawnIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

QImage ProgramSimgesiResmi(int ABoyut) {
  QImage I(ABoyut, ABoyut, QImage::Format_ARGB32_Premultiplied);
  I.fill(Qt::transparent);
  QPainter P(&I);
  P.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 64 x 64 grid.
  P.scale(ABoyut / 64.0, ABoyut / 64.0);
  P.setPen(Qt::NoPen);
  // The card: the splash picture's night blue.
  const QRectF Kart(2, 2, 60, 60);
  QPainterPath Yol;
  Yol.addRoundedRect(Kart, 12, 12);
  QLinearGradient G(Kart.topLeft(), Kart.bottomLeft());
  G.setColorAt(0, QColor(0x2B, 0x33, 0x5E));
  G.setColorAt(0.62, QColor(0x3E, 0x45, 0x6C));
  G.setColorAt(1, QColor(0x16, 0x1A, 0x30));
  P.fillPath(Yol, G);
  P.setClipPath(Yol);
  // The moon and its glow.
  QRadialGradient Isik(QPointF(47, 15), 17);
  Isik.setColorAt(0, QColor(255, 236, 170, 130));
  Isik.setColorAt(1, QColor(255, 236, 170, 0));
  P.fillRect(Kart, Isik);
  P.setBrush(QColor(0xFF, 0xEC, 0xAA));
  P.drawEllipse(QPointF(47, 15), 6.5, 6.5);
  // The hotel: three blocks with lit windows; small icons get fewer, larger windows.
  const bool Kucuk = ABoyut < 32;
  const double Pencere = Kucuk ? 4.5 : 3.2, Adim = Kucuk ? 7.5 : 5.4;
  const struct {
    double X, Y, W;
  } Bloklar[] = {{9, 27, 15}, {24, 17, 17}, {41, 31, 14}};
  constexpr double Zemin = 52;
  int Sira = 0;
  for (const auto &B : Bloklar) {
    P.setBrush(QColor(0x12, 0x16, 0x2B));
    P.drawRect(QRectF(B.X, B.Y, B.W, Zemin - B.Y));
    for (double Y = B.Y + 3; Y + Pencere < Zemin - 4; Y += Adim)
      for (double X = B.X + 2.5; X + Pencere <= B.X + B.W - 2; X += Adim) {
        const bool Yanik = (Sira++ % 3) != 1;
        P.setBrush(Yanik ? QColor(0xF5, 0xC8, 0x5C) : QColor(0x2A, 0x30, 0x52));
        P.drawRect(QRectF(X, Y, Pencere, Pencere * 1.15));
      }
  }
  // The entrance and its canopy.
  P.setBrush(QColor(0xF5, 0xC8, 0x5C));
  P.drawRect(QRectF(29, 46.5, 7, 5.5));
  P.setBrush(QColor(0xD9, 0x4F, 0x3D));
  P.drawRect(QRectF(27, 45, 11, 2));
  // The ground line and the band below it.
  P.setBrush(QColor(255, 255, 255, 50));
  P.drawRect(QRectF(Kart.left(), Zemin, Kart.width(), 1));
  P.setBrush(QColor(0x10, 0x13, 0x26));
  P.drawRect(QRectF(Kart.left(), Zemin + 1, Kart.width(), Kart.bottom() - Zemin - 1));
  return I;
}

QIcon ProgramSimgesi(bool AOnceden) {
  static const QList<int> Boyutlar{16, 22, 24, 32, 48, 64, 128, 256};
  if (!AOnceden)
    return DrawnIcon(ProgramSimgesiResmi, Boyutlar);
  // Only painting on pictures: the thread needs nothing of the application.
  const TYanIsSonucu<QList<QImage>> Resimler([] {
    QList<QImage> L;
    for (const int B : Boyutlar)
      L << ProgramSimgesiResmi(B);
    return L;
  });
  return DrawnIcon([Resimler](int ABoyut) { return Resimler.Get().value(Boyutlar.indexOf(ABoyut)); }, Boyutlar);
}

#include "misafira/shell/SplashUResim.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

QImage SplashResim::AlfaCarp(const QImage &AImage) {
  static const auto Tablo = [] {
    std::array<std::array<quint8, 256>, 256> T{};
    for (int I = 0; I < 256; ++I)
      for (int J = 0; J < 256; ++J)
        T[I][J] = static_cast<quint8>(I * J / 255);
    return T;
  }();
  QImage Kaynak = AImage.convertToFormat(QImage::Format_ARGB32);
  QImage Sonuc(Kaynak.size(), QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < Kaynak.height(); ++Y) {
    const QRgb *S = reinterpret_cast<const QRgb *>(Kaynak.constScanLine(Y));
    QRgb *D = reinterpret_cast<QRgb *>(Sonuc.scanLine(Y));
    for (int X = 0; X < Kaynak.width(); ++X) {
      const int A = qAlpha(S[X]);
      D[X] = qRgba(Tablo[A][qRed(S[X])], Tablo[A][qGreen(S[X])], Tablo[A][qBlue(S[X])], A);
    }
  }
  return Sonuc;
}

QImage SplashResim::Hazirla() { return AlfaCarp(Ciz().convertToFormat(QImage::Format_ARGB32_Premultiplied)); }

QImage SplashResim::Ciz() {
  QImage I(Genislik, Yukseklik, QImage::Format_ARGB32);
  I.fill(Qt::transparent);
  QPainter P(&I);
  P.setRenderHint(QPainter::Antialiasing);
  // A soft shadow under the card.
  for (int K = 12; K > 0; --K) {
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0, 0, 0, 6));
    P.drawRoundedRect(QRectF(24 - K, 28 - K, Genislik - 48 + 2 * K, Yukseklik - 52 + 2 * K), 28, 28);
  }
  // The card: night blue.
  const QRectF Kart(24, 24, Genislik - 48, Yukseklik - 56);
  QPainterPath Yol;
  Yol.addRoundedRect(Kart, 26, 26);
  QLinearGradient G(Kart.topLeft(), Kart.bottomLeft());
  G.setColorAt(0, QColor(0x2B, 0x33, 0x5E));
  G.setColorAt(0.62, QColor(0x3E, 0x45, 0x6C));
  G.setColorAt(1, QColor(0x16, 0x1A, 0x30));
  P.fillPath(Yol, G);
  P.setClipPath(Yol);
  // The moon and its glow.
  QRadialGradient Isik(QPointF(560, 120), 150);
  Isik.setColorAt(0, QColor(255, 236, 170, 120));
  Isik.setColorAt(1, QColor(255, 236, 170, 0));
  P.fillRect(Kart, Isik);
  P.setBrush(QColor(0xFF, 0xEC, 0xAA));
  P.drawEllipse(QPointF(560, 120), 38, 38);
  // The hotel: three blocks with lit windows.
  const struct {
    int X, Y, W;
  } Bloklar[] = {{150, 190, 130}, {290, 130, 170}, {470, 220, 130}};
  for (const auto &B : Bloklar) {
    const int Alt = 400;
    P.setBrush(QColor(0x12, 0x16, 0x2B));
    P.drawRect(B.X, B.Y, B.W, Alt - B.Y);
    for (int Y = B.Y + 18; Y + 14 < Alt - 10; Y += 28)
      for (int X = B.X + 14; X + 14 <= B.X + B.W - 10; X += 26) {
        const bool Yanik = ((X * 7 + Y * 3) / 26) % 3 != 0;
        P.setBrush(Yanik ? QColor(0xF5, 0xC8, 0x5C) : QColor(0x2A, 0x30, 0x52));
        P.drawRect(X, Y, 12, 14);
      }
  }
  // The entrance and its canopy.
  P.setBrush(QColor(0xF5, 0xC8, 0x5C));
  P.drawRect(350, 360, 50, 40);
  P.setBrush(QColor(0xD9, 0x4F, 0x3D));
  P.drawRect(330, 350, 90, 10);
  // The ground line and the text band.
  P.setBrush(QColor(255, 255, 255, 40));
  P.drawRect(QRectF(Kart.left(), 400, Kart.width(), 2));
  QLinearGradient Bant(QPointF(0, 402), QPointF(0, Kart.bottom()));
  Bant.setColorAt(0, QColor(0x22, 0x28, 0x4A, 235));
  Bant.setColorAt(1, QColor(0x10, 0x13, 0x26, 255));
  P.fillRect(QRectF(Kart.left(), 402, Kart.width(), Kart.bottom() - 402), Bant);
  return I;
}

#pragma once
// What a widget shows on a real screen, read back from the display server (not painted
// again by the widget): its picture there, and the share of its pixels that have a colour. A view that
// composes its content with the graphics driver (a web view) may paint into its own
// picture and still leave the screen blank; this sees the screen.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Testing {

// What AWidget's area shows on its screen (a null picture when it is not shown).
inline QImage ScreenPicture(const QWidget *AWidget) {
  if (!AWidget || !AWidget->isVisible() || AWidget->width() <= 0 || AWidget->height() <= 0)
    return QImage();
  QScreen *S = AWidget->screen() ? AWidget->screen() : QGuiApplication::primaryScreen();
  if (!S)
    return QImage();
  const QPoint At = AWidget->mapToGlobal(QPoint(0, 0)) - S->geometry().topLeft();
  return S->grabWindow(0, At.x(), At.y(), AWidget->width(), AWidget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The share (0 … 1) of AWidget's pixels on its screen that are AColour; APicture, when
// given, gets what the screen showed there.
inline double ShareOfColourOnScreen(const QWidget *AWidget, const QColor &AColour, QPixmap *APicture = nullptr) {
  const QImage I = ScreenPicture(AWidget);
  if (APicture)
    *APicture = QPixmap::fromImage(I);
  if (I.isNull())
    return 0;
  const QRgb Want = AColour.rgb() | 0xff000000u;
  qint64 Same = 0;
  for (int Y = 0; Y < I.height(); ++Y) {
    const auto *Row = reinterpret_cast<const QRgb *>(I.constScanLine(Y));
    for (int X = 0; X < I.width(); ++X)
      Same += (Row[X] | 0xff000000u) == Want;
  }
  return double(Same) / (double(I.width()) * I.height());
}

} // namespace Testing

/*
 * Makes a QIcon whose pictures come from a drawing function that is not called until the icon is
 * painted or asked for pixmaps or sizes. DrawnIcon puts the function and sizes into a shared
 * block; the engine's Icon() fills the block's inner QIcon once, and later requests are forwarded
 * to it.
 */
#include "platform/ui/DrawnIcon.h"

#include <QIconEngine>
#include <QPixmap>

#include <memory>
#include <optional>

namespace {

// Answers every question of Qt with the icon of the drawn pictures, made at the first one.
class TDrawnIconEngine : public QIconEngine {
public:
  struct TShared {
    std::function<QImage(int)> Draw;
    QList<int> Sizes;
    std::optional<QIcon> Icon;
  };
  explicit TDrawnIconEngine(std::shared_ptr<TShared> AShared) : FShared(std::move(AShared)) {}

  void paint(QPainter *APainter, const QRect &ARect, QIcon::Mode AMode, QIcon::State AState) override {
    Icon().paint(APainter, ARect, Qt::AlignCenter, AMode, AState);
  }
  QSize actualSize(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) override {
    return Icon().actualSize(ASize, AMode, AState);
  }
  QPixmap pixmap(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) override {
    return Icon().pixmap(ASize, AMode, AState);
  }
  // ASize counts device pixels while QIcon::pixmap expects logical ones, so 64 x 64 at scale 2 is
  // requested as 32 x 32 with ratio 2.
  QPixmap scaledPixmap(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState, qreal AScale) override {
    return Icon().pixmap(ASize / AScale, AScale, AMode, AState);
  }
  QList<QSize> availableSizes(QIcon::Mode AMode, QIcon::State AState) override {
    return Icon().availableSizes(AMode, AState);
  }
  // Answered from the size list, so asking does not trigger drawing.
  bool isNull() override { return FShared->Sizes.isEmpty(); }
  QString key() const override { return QStringLiteral("DrawnIcon"); }
  // The copy shares the block, so pictures drawn through one engine serve the other too.
  QIconEngine *clone() const override { return new TDrawnIconEngine(FShared); }

private:
  const QIcon &Icon() const {
    if (!FShared->Icon) {
      QIcon I;
      for (const int Size : FShared->Sizes)
        I.addPixmap(QPixmap::fromImage(FShared->Draw(Size)));
      FShared->Icon = I;
    }
    return *FShared->Icon;
  }
  std::shared_ptr<TShared> FShared;
};

} // namespace

QIcon DrawnIcon(std::function<QImage(int)> ADraw, const QList<int> &ASizes) {
  auto Shared = std::make_shared<TDrawnIconEngine::TShared>();
  Shared->Draw = std::move(ADraw);
  Shared->Sizes = ASizes;
  return QIcon(new TDrawnIconEngine(std::move(Shared)));
}

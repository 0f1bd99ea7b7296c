// The program's icon, drawn when it is first asked for: every size, mode and size between
// them answers with the pictures the icon of all its drawn sizes gives.
#include "misafira/shell/ProgramSimgesiU.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(ProgramSimgesi, AnswersAsTheIconOfAllItsSizesDrawn) {
  const QIcon S = ProgramSimgesi();
  ASSERT_FALSE(S.isNull());
  QIcon Cizili;
  for (const int B : {16, 22, 24, 32, 48, 64, 128, 256})
    Cizili.addPixmap(QPixmap::fromImage(ProgramSimgesiResmi(B)));
  EXPECT_EQ(S.availableSizes(), Cizili.availableSizes());
  // A copy shares the icon; what one draws the other shows.
  const QIcon Kopya = S;
  EXPECT_EQ(Kopya.cacheKey(), S.cacheKey());
  const struct {
    QSize Boyut;
    QIcon::Mode Kip;
  } Durumlar[] = {{{16, 16}, QIcon::Normal},   {{32, 32}, QIcon::Normal}, {{256, 256}, QIcon::Normal},
                  {{20, 20}, QIcon::Normal},   {{40, 30}, QIcon::Normal}, {{512, 512}, QIcon::Normal},
                  {{32, 32}, QIcon::Disabled}, {{24, 24}, QIcon::Selected}};
  for (const auto &D : Durumlar) {
    const QImage Beklenen = Cizili.pixmap(D.Boyut, D.Kip).toImage();
    ASSERT_FALSE(Beklenen.isNull());
    EXPECT_EQ(Kopya.pixmap(D.Boyut, D.Kip).toImage(), Beklenen) << D.Boyut.width() << "x" << D.Boyut.height();
    EXPECT_EQ(S.actualSize(D.Boyut, D.Kip), Cizili.actualSize(D.Boyut, D.Kip));
  }
  // The size asked for is the icon drawn at that size, pixel for pixel.
  EXPECT_EQ(S.pixmap(48, 48).toImage(), ProgramSimgesiResmi(48));
  // Painted into a rectangle: as the drawn icon paints.
  QImage A(64, 40, QImage::Format_ARGB32_Premultiplied), B(A.size(), A.format());
  A.fill(Qt::transparent);
  B.fill(Qt::transparent);
  {
    QPainter PA(&A), PB(&B);
    S.paint(&PA, QRect(4, 4, 56, 32));
    Cizili.paint(&PB, QRect(4, 4, 56, 32));
  }
  EXPECT_EQ(A, B);
}

} // namespace

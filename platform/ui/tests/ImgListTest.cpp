// The image list's pictures given by the routine that draws them: drawn at the first
// request, once, at the list's size, and kept at their places while the list changes.
#include "platform/ui/ImgList.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QPixmap Renkli(int ABoyut, QColor ARenk) {
  QPixmap P(ABoyut, ABoyut);
  P.fill(ARenk);
  return P;
}

// A maker that counts its calls.
TImageList::TImageMaker Sayan(int &ASayac, int ABoyut, QColor ARenk) {
  return [&ASayac, ABoyut, ARenk] {
    ++ASayac;
    return Renkli(ABoyut, ARenk);
  };
}

TEST(ImageList, AMadePictureIsDrawnAtItsFirstRequestOnceAndAtTheListsSize) {
  TImageList L;
  L.SetSize(16, 16);
  int Degisti = 0;
  L.OnChange = [&Degisti](TObject *) { ++Degisti; };
  for (int I = 0; I < 3; ++I)
    L.Add(Renkli(16, Qt::white));
  int Kirmizi = 0, Mavi = 0;
  L.Replace(1, Sayan(Kirmizi, 32, Qt::red));
  L.Replace(2, Sayan(Mavi, 16, Qt::blue));
  EXPECT_EQ(Degisti, 5) << "a maker given is a change, as a picture given";
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(Kirmizi + Mavi, 0) << "nothing drawn before it is asked for";

  const QPixmap P = L.GetBitmap(1);
  EXPECT_EQ(Kirmizi, 1);
  EXPECT_EQ(Mavi, 0);
  EXPECT_EQ(P.size(), QSize(16, 16)) << "scaled to the list's size as an added picture";
  EXPECT_EQ(P.toImage().pixelColor(8, 8), QColor(Qt::red));
  // Asked again, as a picture or as an icon: the same picture, not drawn again.
  EXPECT_EQ(L.GetBitmap(1).cacheKey(), P.cacheKey());
  EXPECT_EQ(L.GetIcon(1).pixmap(16, 16).toImage(), P.toImage());
  EXPECT_EQ(Kirmizi, 1);
  EXPECT_EQ(L.GetIcon(2).pixmap(16, 16).toImage().pixelColor(3, 3), QColor(Qt::blue));
  EXPECT_EQ(Mavi, 1);
  // Indexes outside the list draw nothing and give nothing.
  EXPECT_TRUE(L.GetBitmap(3).isNull());
  EXPECT_TRUE(L.GetIcon(-1).isNull());
  // A picture given in place of a waiting maker: the maker never runs.
  int Yesil = 0;
  L.Replace(0, Sayan(Yesil, 16, Qt::green));
  L.Replace(0, Renkli(16, Qt::yellow));
  EXPECT_EQ(L.GetBitmap(0).toImage().pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_EQ(Yesil, 0);
  // An empty maker changes nothing.
  L.Replace(0, TImageList::TImageMaker());
  EXPECT_EQ(L.GetBitmap(0).toImage().pixelColor(0, 0), QColor(Qt::yellow));
}

TEST(ImageList, WaitingMakersKeepTheirPlacesWhenPicturesGoAndComeAndGoWithTheList) {
  TImageList L;
  L.SetSize(8, 8);
  for (int I = 0; I < 4; ++I)
    L.Add(Renkli(8, Qt::white));
  int A = 0, B = 0, C = 0;
  L.Replace(1, Sayan(A, 8, Qt::red));
  L.Replace(3, Sayan(B, 8, Qt::blue));
  L.Delete(0);
  L.Add(Renkli(8, Qt::black));
  // Red at 0, white at 1, blue at 2, black at 3.
  EXPECT_EQ(L.GetBitmap(2).toImage().pixelColor(1, 1), QColor(Qt::blue));
  EXPECT_EQ(L.GetBitmap(1).toImage().pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(L.GetBitmap(3).toImage().pixelColor(1, 1), QColor(Qt::black));
  EXPECT_EQ(L.GetBitmap(0).toImage().pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(A, 1);
  EXPECT_EQ(B, 1);
  // Emptied or resized, the list forgets its waiting makers with its pictures.
  L.Replace(1, Sayan(C, 8, Qt::green));
  L.Clear();
  L.Add(Renkli(8, Qt::white));
  EXPECT_EQ(L.GetBitmap(0).toImage().pixelColor(1, 1), QColor(Qt::white));
  L.Replace(0, Sayan(C, 8, Qt::green));
  L.SetSize(16, 16);
  EXPECT_EQ(L.Count(), 0);
  L.Add(Renkli(16, Qt::white));
  EXPECT_EQ(L.GetBitmap(0).toImage().pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(C, 0);
}

} // namespace

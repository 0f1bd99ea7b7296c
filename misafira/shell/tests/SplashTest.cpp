// The splash picture that the build prepares: the pixels the window draws are those of the
// picture drawn in code, held as a pixmap and put through the byte table, as the program
// made them at every start before.
#include "misafira/shell/SplashU.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(SplashPrepared, TheResourceHoldsThePixelsTheWindowUsedToMakeAtTheStart) {
  const QImage Prepared = TSplashF::HazirResim();
  ASSERT_EQ(Prepared.size(), QSize(750, 637));
  ASSERT_EQ(Prepared.format(), QImage::Format_ARGB32_Premultiplied);
  const QImage Made = TSplashF::AlfaCarp(QPixmap::fromImage(TSplashF::SplashResmi()).toImage());
  // Not the missing resource's empty picture: the card is opaque in its middle.
  ASSERT_EQ(qAlpha(Prepared.pixel(375, 300)), 255);
  EXPECT_EQ(Prepared, Made);

  auto *S = CreateForm<TSplashF>(Application);
  S->Show();
  Testing::Settle();
  EXPECT_EQ(S->Premultiplied(), Made);
  EXPECT_EQ(S->Image1->Picture().toImage(), Made);
  delete S;
}

} // namespace

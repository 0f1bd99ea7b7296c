// The cells' text painter: a text it draws has the pixels of QPainter::drawText in the same
// rectangle, the first time and from its kept line, for every alignment, fonts of the same
// text side by side, texts wider or taller than their cell, and devices of other
// resolutions; the texts it does not keep are drawn by the painter itself.
#include "platform/ui/CellTextPainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace CellTextPainterTest {

struct TDevice {
  const char *Name;
  int DotsPerMeter; // 0: the image's own
  qreal PixelRatio;
};

QImage Blank(const TDevice &ADevice) {
  QImage I(QSize(180, 40) * ADevice.PixelRatio, QImage::Format_ARGB32_Premultiplied);
  if (ADevice.DotsPerMeter > 0) {
    I.setDotsPerMeterX(ADevice.DotsPerMeter);
    I.setDotsPerMeterY(ADevice.DotsPerMeter);
  }
  I.setDevicePixelRatio(ADevice.PixelRatio);
  I.fill(Qt::white);
  return I;
}

QImage Paint(const TDevice &ADevice, const QFont &AFont, Qt::LayoutDirection ADirection,
             const std::function<void(QPainter &)> &ADraw) {
  QImage I = Blank(ADevice);
  QPainter P(&I);
  P.setLayoutDirection(ADirection);
  P.setFont(AFont);
  P.setPen(QColor(20, 40, 160));
  ADraw(P);
  return I;
}

QFont Font(int APointSize, bool ABold = false, bool AItalic = false) {
  QFont F;
  F.setPointSize(APointSize);
  F.setBold(ABold);
  F.setItalic(AItalic);
  return F;
}

TEST(CellTextPainter, DrawsTheTextsAsThePainterDrawsThemInTheirRectangles) {
  const std::vector<QString> Texts = {
      QStringLiteral("Misafir 12 Öztürk"),
      QStringLiteral("1.234.567,50"),
      QStringLiteral("  boşluklu  "),
      QStringLiteral("İĞÜŞÖÇ ığüşöç AV Ty"),
      QStringLiteral("Bir hücreye hiç sığmayan uzun bir metin, kesilir"),
      QStringLiteral("e\u0301 ve \u0645\u0631\u062d\u0628\u0627 123"),
      QStringLiteral("&Kısayol"),
      QStringLiteral("x"),
  };
  const std::vector<std::pair<const char *, QFont>> Fonts = {
      {"default", QFont()}, {"bold 9", Font(9, true)}, {"italic 11", Font(11, false, true)}, {"6", Font(6)}};
  const std::vector<Qt::Alignment> Alignments = {
      Qt::AlignLeft | Qt::AlignVCenter,  Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter,
      Qt::AlignLeft | Qt::AlignTop,      Qt::AlignRight | Qt::AlignBottom,  Qt::AlignHCenter | Qt::AlignBottom,
      Qt::AlignRight | Qt::AlignTop};
  const std::vector<QRect> Rects = {QRect(4, 3, 150, 17), QRect(7, 2, 33, 17), QRect(3, 5, 140, 7), QRect(10, 10, 1, 1)};
  const std::vector<TDevice> Devices = {{"the image's", 0, 1}, {"144 dpi", 5669, 1}, {"pixel ratio 2", 0, 2}};
  // One painter for every case: the same text in other fonts and on other devices is kept
  // beside it and must not be taken for it.
  TCellTextPainter Cells;
  for (int Pass = 0; Pass < 2; ++Pass) // laid out, then from the kept lines
    for (const TDevice &D : Devices)
      for (const auto &[FontName, F] : Fonts)
        for (const Qt::Alignment A : Alignments)
          for (const QRect &R : Rects)
            for (const QString &T : Texts) {
              const QImage Expected =
                  Paint(D, F, Qt::LeftToRight, [&](QPainter &P) { P.drawText(R, int(A) | Qt::TextSingleLine, T); });
              const QImage Own = Paint(D, F, Qt::LeftToRight, [&](QPainter &P) { Cells.Draw(P, R, A, T); });
              ASSERT_EQ(Own, Expected) << "pass " << Pass << ", " << D.Name << ", font " << FontName << ", alignment "
                                       << int(A) << ", rectangle " << R.x() << "," << R.y() << " " << R.width() << "x"
                                       << R.height() << ", text " << T.toStdString();
              // Drawn as the painter draws it without the one-line flag: the same for a text
              // of one line.
              ASSERT_EQ(Paint(D, F, Qt::LeftToRight, [&](QPainter &P) { Cells.Draw(P, R, A, T, false); }),
                        Paint(D, F, Qt::LeftToRight, [&](QPainter &P) { P.drawText(R, int(A), T); }))
                  << "not one line only, pass " << Pass << ", " << D.Name << ", font " << FontName << ", alignment "
                  << int(A) << ", text " << T.toStdString();
            }
  EXPECT_GT(Cells.Kept(), 0);
  // ... and the texts drew something to compare.
  const QImage Empty = Blank(Devices.front());
  EXPECT_NE(Paint(Devices.front(), QFont(), Qt::LeftToRight,
                  [&](QPainter &P) { Cells.Draw(P, Rects.front(), Alignments.front(), Texts.front()); }),
            Empty);
}

TEST(CellTextPainter, TheTextsItKeepsNotAreDrawnByThePainter) {
  QFont Underlined, StruckOut;
  Underlined.setUnderline(true);
  StruckOut.setStrikeOut(true);
  struct TCase {
    const char *Name;
    QString Text;
    QFont Font;
    Qt::LayoutDirection Direction;
    Qt::Alignment Alignment;
  };
  const std::vector<TCase> Cases = {
      {"tab", QStringLiteral("Oda\t101"), QFont(), Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter},
      {"line break", QStringLiteral("Oda\n101"), QFont(), Qt::LeftToRight, Qt::AlignRight | Qt::AlignVCenter},
      {"length variants", QStringLiteral("Uzun bir ad\u009cKısa"), QFont(), Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter},
      {"line separator", QStringLiteral("Oda\u2028101"), QFont(), Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter},
      {"underlined", QStringLiteral("Misafir"), Underlined, Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter},
      {"struck out", QStringLiteral("Misafir"), StruckOut, Qt::LeftToRight, Qt::AlignRight | Qt::AlignVCenter},
      {"right to left", QStringLiteral("Misafir 12"), QFont(), Qt::RightToLeft, Qt::AlignLeft | Qt::AlignVCenter},
      {"justified", QStringLiteral("Misafir 12"), QFont(), Qt::LeftToRight, Qt::AlignJustify | Qt::AlignVCenter},
  };
  const TDevice D{"the image's", 0, 1};
  const QRect R(4, 3, 60, 17);
  TCellTextPainter Cells;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const QImage Expected =
        Paint(D, C.Font, C.Direction, [&](QPainter &P) { P.drawText(R, int(C.Alignment) | Qt::TextSingleLine, C.Text); });
    EXPECT_EQ(Paint(D, C.Font, C.Direction, [&](QPainter &P) { Cells.Draw(P, R, C.Alignment, C.Text); }), Expected);
    EXPECT_NE(Expected, Blank(D));
    // Not one line only: a line break makes two lines, as the painter draws them.
    EXPECT_EQ(Paint(D, C.Font, C.Direction, [&](QPainter &P) { Cells.Draw(P, R, C.Alignment, C.Text, false); }),
              Paint(D, C.Font, C.Direction, [&](QPainter &P) { P.drawText(R, int(C.Alignment), C.Text); }));
  }
  EXPECT_EQ(Cells.Kept(), 0);
}

TEST(CellTextPainter, ALineIsKeptForThePictureAfterTheOneThatDrewIt) {
  const TDevice D{"the image's", 0, 1};
  TCellTextPainter Cells;
  auto Draw = [&](const QString &AText) {
    Paint(D, QFont(), Qt::LeftToRight, [&](QPainter &P) { Cells.Draw(P, QRect(0, 0, 100, 17), Qt::AlignLeft, AText); });
  };
  Draw(QStringLiteral("bir"));
  Draw(QStringLiteral("iki"));
  Draw(QStringLiteral("bir"));
  EXPECT_EQ(Cells.Kept(), 2);
  Cells.NewPicture();
  Draw(QStringLiteral("bir")); // taken over from the picture before
  EXPECT_EQ(Cells.Kept(), 2);
  Cells.NewPicture();
  EXPECT_EQ(Cells.Kept(), 1); // "iki" was not drawn in the last picture
  Cells.NewPicture();
  EXPECT_EQ(Cells.Kept(), 0);
  // A picture that keeps nothing of its own draws the kept texts from their lines and the
  // others as the painter does, keeping none of them.
  Draw(QStringLiteral("bir"));
  Cells.NewPicture(false);
  Draw(QStringLiteral("bir"));
  Draw(QStringLiteral("üç"));
  EXPECT_EQ(Cells.Kept(), 1);
  Cells.NewPicture(false);
  Cells.NewPicture(false);
  EXPECT_EQ(Cells.Kept(), 0);
  const QRect R(4, 3, 60, 17);
  const QImage Expected =
      Paint(D, QFont(), Qt::LeftToRight, [&](QPainter &P) { P.drawText(R, Qt::AlignRight | Qt::TextSingleLine, QStringLiteral("üç")); });
  EXPECT_EQ(Paint(D, QFont(), Qt::LeftToRight, [&](QPainter &P) { Cells.Draw(P, R, Qt::AlignRight, QStringLiteral("üç")); }),
            Expected);
  EXPECT_EQ(Cells.Kept(), 0);
}

} // namespace CellTextPainterTest

// The desktop picture: where the anchors place an item, the overlap pass from the last
// item to the first, texts placed by their measured size, the picture kept while inactive,
// and a screenshot of a composed desktop.
#include "dklib/controls/DkFrameImageU.h"

#include "platform/ui/Forms.h"
#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/Screenshot.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace DkFrameImage;

namespace {

QImage Solid(int W, int H, QColor C) {
  QImage I(W, H, QImage::Format_ARGB32);
  I.fill(C);
  return I;
}

QImage Gradient(int W, int H) {
  QImage I(W, H, QImage::Format_RGB32);
  QPainter P(&I);
  QLinearGradient G(0, 0, W, H);
  G.setColorAt(0, QColor(0x1B, 0x3A, 0x5C));
  G.setColorAt(1, QColor(0x6F, 0x9C, 0xC8));
  P.fillRect(I.rect(), G);
  return I;
}

struct TDesk {
  std::unique_ptr<TForm> Form{CreateForm<TForm>(nullptr)};
  TDkFrameImage *Image = new TDkFrameImage(Form.get());
  TDesk(int W = 800, int H = 600) {
    Image->SetParent(Form.get());
    Image->SetBounds(0, 0, W, H);
    Form->resize(W, H);
  }
  TPictureItem *Add(const QString &AName, TDkImageAlign AAlign, const QImage &APicture, int AMargin = 0) {
    TPictureItem *It = Image->Dk_Pictures().Add();
    It->Name = AName;
    It->Align = AAlign;
    It->Picture = APicture;
    It->Margin = {AMargin, AMargin, AMargin, AMargin};
    return It;
  }
  // The product name bottom left in large white bold letters.
  TPictureItem *AddText(const QString &AText, int ASize, const TsShadow &AShadow) {
    TPictureItem *T = Add(QStringLiteral("OTEL"), aiaSolAsagi, QImage(), 20);
    T->Text = AText;
    T->Font.Name = QStringLiteral("DejaVu Sans");
    T->Font.Size = ASize;
    T->Font.Style = fsBold;
    T->Font.Color = clWhite;
    T->Shadow = AShadow;
    return T;
  }
};

} // namespace

TEST(DkFrameImagePlace, AnchorsMarginsAndRoundingToEven) {
  struct {
    TDkImageAlign Align;
    QSize Item, Area;
    int Margin;
    QPoint Expected;
  } Cases[] = {
      {aiaSolAsagi, {300, 80}, {800, 600}, 20, {20, 500}},
      {aiaSolYukari, {300, 80}, {800, 600}, 20, {20, 20}},
      {aiaSagAsagi, {100, 40}, {800, 600}, 5, {695, 555}},
      {aiaSagOrta, {100, 40}, {800, 600}, 5, {695, 280}},
      {aiaOrtaYukari, {101, 10}, {200, 100}, 0, {50, 0}},  // 49.5 rounds to 50
      {aiaOrtaAsagi, {103, 10}, {200, 100}, 0, {48, 90}},  // 48.5 rounds to 48
      {aiaOrta, {100, 21}, {200, 100}, 7, {50, 40}},       // 39.5 rounds to 40
      {aiaSolOrta, {10, 23}, {200, 100}, 3, {3, 38}},      // 38.5 rounds to 38
      {aiaCustom, {10, 10}, {200, 100}, 3, {17, 42}},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(PlaceItem(C.Align, {C.Margin, C.Margin, C.Margin, C.Margin}, C.Item, C.Area, QPoint(17, 42)),
              C.Expected)
        << AlignText(C.Align).toStdString();
}

TEST(DkFrameImage, ItemsAreDrawnWhereTheyArePlaced) {
  TDesk D;
  D.Image->SetDk_Background(Solid(10, 10, Qt::darkBlue));
  TPictureItem *Otel = D.Add(QStringLiteral("OTEL"), aiaSolAsagi, Solid(300, 80, Qt::red), 20);
  const QImage B = D.Image->GetBitmap(800, 600);
  EXPECT_EQ(QPoint(Otel->Left, Otel->Top), QPoint(20, 500));
  EXPECT_TRUE(Otel->Visible);
  EXPECT_EQ(B.pixel(20, 500), QColor(Qt::red).rgb());
  EXPECT_EQ(B.pixel(319, 579), QColor(Qt::red).rgb());
  EXPECT_EQ(B.pixel(19, 500), QColor(Qt::darkBlue).rgb());
  EXPECT_EQ(B.pixel(320, 580), QColor(Qt::darkBlue).rgb());
}

// The window's colour shows only where the background lets it through: under a background
// with transparent parts, or with no background; an opaque one is the whole picture.
TEST(DkFrameImage, TheWindowsColourShowsWhereTheBackgroundLetsItThrough) {
  TDesk D;
  QPalette Pal = D.Image->palette();
  Pal.setColor(QPalette::Window, QColor(0x30, 0x70, 0x20));
  D.Image->setPalette(Pal);
  const QRgb Pencere = qRgb(0x30, 0x70, 0x20);
  EXPECT_EQ(D.Image->GetBitmap(40, 30).pixel(20, 15), Pencere) << "no background";
  QImage Yarim(20, 10, QImage::Format_ARGB32);
  Yarim.fill(Qt::transparent);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X)
      Yarim.setPixel(X, Y, qRgba(200, 10, 10, 255));
  D.Image->SetDk_Background(Yarim);
  QImage B = D.Image->GetBitmap(40, 30);
  EXPECT_EQ(B.pixel(5, 5), qRgb(200, 10, 10));
  EXPECT_EQ(B.pixel(35, 25), Pencere);
  // Opaque: the stretched background, pixel for pixel as drawn over the window's colour.
  const QImage Opak = Gradient(64, 40);
  ASSERT_FALSE(Opak.hasAlphaChannel());
  D.Image->SetDk_Background(Opak);
  QImage Beklenen(300, 200, QImage::Format_RGB32);
  Beklenen.fill(Pencere);
  {
    QPainter P(&Beklenen);
    P.drawImage(Beklenen.rect(), Opak);
  }
  EXPECT_EQ(D.Image->GetBitmap(300, 200), Beklenen);
}

TEST(DkFrameImage, OverlapsHideFromTheLastItemToTheFirstAndTouchingCounts) {
  TDesk D;
  TPictureItem *Logo1 = D.Add(QStringLiteral("LOGO"), aiaSagAsagi, Solid(50, 50, Qt::green), 5);
  TPictureItem *Logo2 = D.Add(QStringLiteral("LOGO"), aiaSagAsagi, Solid(50, 50, Qt::yellow), 5);
  // Custom items: B touches A's right edge, C leaves a gap of one pixel.
  TPictureItem *A = D.Add(QStringLiteral("A"), aiaCustom, Solid(10, 10, Qt::cyan));
  TPictureItem *B = D.Add(QStringLiteral("B"), aiaCustom, Solid(10, 10, Qt::magenta));
  TPictureItem *C = D.Add(QStringLiteral("C"), aiaCustom, Solid(10, 10, Qt::blue));
  A->Left = 100, A->Top = 100;
  B->Left = 110, B->Top = 100;
  C->Left = 121, C->Top = 100;
  const QImage Bmp = D.Image->GetBitmap(800, 600);
  EXPECT_TRUE(Logo1->Visible);
  EXPECT_FALSE(Logo2->Visible);
  EXPECT_EQ(Bmp.pixel(770, 570), QColor(Qt::green).rgb());
  // B is checked before A (from the last) and touches it; C touches only the hidden B.
  EXPECT_TRUE(A->Visible);
  EXPECT_FALSE(B->Visible);
  EXPECT_TRUE(C->Visible);
  EXPECT_EQ(D.Image->Dk_Pictures().FindItem(QStringLiteral("LOGO")), Logo2);
  EXPECT_EQ(D.Image->Dk_Pictures().FindItem(QStringLiteral("YOK")), nullptr);
}

TEST(DkFrameImage, TextsArePlacedByTheirMeasuredSizeAndResizingRecomposes) {
  TDesk D(640, 400);
  D.Image->SetDk_Background(Gradient(64, 40));
  TPictureItem *T = D.AddText(QStringLiteral("Misafira"), 28, TsShadow{clBlack, 3, 2, 180});
  QList<QSize> AfterPaint;
  D.Image->OnAfterPaint = [&](QImage &B) { AfterPaint.append(B.size()); };
  D.Form->Show();
  Testing::Settle();
  D.Image->BeginLoading();
  D.Image->EndLoading();
  const QSize Measured = Text3DMeasure(T->Text, T->Font, T->Shadow);
  EXPECT_EQ(T->Picture.size(), Measured);
  EXPECT_EQ(QPoint(T->Left, T->Top), QPoint(20, 400 - Measured.height() - 20));
  EXPECT_EQ(D.Image->Shown().size(), QSize(640, 400));
  // White letters in the item's rectangle.
  int Bright = 0;
  const QImage S = D.Image->Shown();
  for (int Y = T->Top; Y < T->Top + Measured.height(); ++Y)
    for (int X = T->Left; X < T->Left + Measured.width(); ++X)
      Bright += qGray(S.pixel(X, Y)) > 240;
  EXPECT_GT(Bright, 50);
  D.Image->SetBounds(0, 0, 500, 300);
  EXPECT_EQ(D.Image->Shown().size(), QSize(500, 300));
  EXPECT_EQ(T->Top, 300 - Measured.height() - 20);
  EXPECT_EQ(AfterPaint.last(), QSize(500, 300));
  // Inactive: resizing keeps the last picture; made active again it recomposes.
  D.Image->SetDk_Active(false);
  D.Image->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(D.Image->Shown().size(), QSize(500, 300));
  D.Image->SetDk_Active(true);
  EXPECT_EQ(D.Image->Shown().size(), QSize(400, 250));
}

TEST(DkFrameImage, NotLoadedShowsNothingAndTheEditorLinesNameTheItems) {
  TDesk D;
  TPictureItem *Logo = D.Add(QStringLiteral("LOGO"), aiaSagAsagi, Solid(64, 32, Qt::green), 5);
  D.Image->SetBounds(0, 0, 300, 200);
  EXPECT_TRUE(D.Image->Shown().isNull());
  EXPECT_EQ(Logo->DisplayName(), QStringLiteral("Sağ Aşağı - (LOGO)"));
  EXPECT_EQ(Logo->SizeText(), QStringLiteral("64x32"));
  TPictureItem *Anon = D.Add(QString(), aiaOrta, QImage());
  Anon->Text = QStringLiteral("x");
  EXPECT_EQ(Anon->DisplayName(), QStringLiteral("Orta  - (Text)"));
}

TEST(DkFrameImage, DesktopScreenshot) {
  TDesk D(800, 500);
  D.Image->SetDk_Background(Gradient(80, 50));
  D.AddText(QStringLiteral("Misafira Otel Yönetimi"), 30, TsShadow{clBlack, 4, 3, 200});
  QImage Logo = Solid(120, 60, QColor(255, 255, 255, 0));
  {
    QPainter P(&Logo);
    P.setRenderHint(QPainter::Antialiasing);
    P.setBrush(QColor(0xF2, 0xB1, 0x34));
    P.setPen(Qt::NoPen);
    P.drawRoundedRect(Logo.rect().adjusted(2, 2, -2, -2), 12, 12);
    P.setPen(Qt::white);
    P.setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
    P.drawText(Logo.rect(), Qt::AlignCenter, QStringLiteral("LOGO"));
  }
  D.Add(QStringLiteral("LOGO"), aiaSagAsagi, Logo, 5);
  D.Image->BeginLoading();
  D.Image->EndLoading();
  D.Form->Show();
  Testing::Settle();
  EXPECT_FALSE(Testing::SaveScreenshot(D.Form->grab(), QStringLiteral("desktop_picture.png")).isEmpty());
}

TEST(DkFrameImage, ResizesBeforeThePaintComposeOnceAtTheLastSizeAndAPaintAtTheSameSizeKeepsIt) {
  TDesk D(640, 400);
  D.Image->SetDk_Background(Gradient(64, 40));
  TPictureItem *T = D.AddText(QStringLiteral("Misafira"), 28, TsShadow{clBlack, 4, 2, 120});
  QList<QSize> Composed;
  D.Image->OnAfterPaint = [&](QImage &B) { Composed.append(B.size()); };
  D.Image->BeginLoading();
  D.Image->EndLoading();
  // A window that starts and maximises: several sizes before it is painted.
  for (const QSize S : {QSize(700, 450), QSize(900, 600), QSize(1200, 800)}) {
    D.Form->resize(S);
    D.Image->SetBounds(0, 0, S.width(), S.height());
  }
  EXPECT_TRUE(Composed.isEmpty());
  D.Form->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return !Composed.isEmpty(); }));
  Testing::Settle();
  EXPECT_EQ(Composed, QList<QSize>{QSize(1200, 800)});
  EXPECT_EQ(T->Top, 800 - T->Picture.height() - 20);
  EXPECT_EQ(D.Image->Picture().size(), QSize(1200, 800));
  // Painted again, refreshed at the same size: the picture is kept.
  D.Image->SetDk_Active(true);
  D.Image->repaint();
  EXPECT_EQ(Composed.size(), 1);
  // A new background is composed at the next paint.
  D.Image->SetDk_Background(Solid(10, 10, Qt::darkGreen));
  D.Image->SetDk_Active(true);
  D.Image->repaint();
  ASSERT_EQ(Composed.size(), 2);
  EXPECT_EQ(D.Image->Shown().pixel(600, 10), QColor(Qt::darkGreen).rgb());
}

// The main form's background is painted on a thread of its own while the form is built: a
// background given by its source is asked for once, at the first composition, and composes
// the picture the same background set at once does. While loaded and active the image
// paints all of itself opaquely, and the ground under it is not painted.
TEST(DkFrameImage, ABackgroundFromASourceIsTakenOnceAndTheGroundUnderAnActiveImageIsNotPainted) {
  TDesk Ref(400, 300);
  Ref.Image->SetDk_Background(Gradient(40, 30));
  Ref.AddText(QStringLiteral("Misafira"), 20, TsShadow{clBlack, 4, 2, 120});
  Ref.Image->BeginLoading();
  Ref.Image->EndLoading();

  TDesk D(400, 300);
  int Istek = 0;
  D.Image->SetDk_BackgroundSource([&Istek] {
    ++Istek;
    return Gradient(40, 30);
  });
  D.AddText(QStringLiteral("Misafira"), 20, TsShadow{clBlack, 4, 2, 120});
  const Testing::TPaintCounter Zemin(D.Form.get());
  D.Image->BeginLoading();
  D.Image->EndLoading();
  EXPECT_EQ(Istek, 0);
  D.Form->Show();
  Testing::Settle();
  EXPECT_EQ(Istek, 1);
  const QImage Beklenen = Ref.Image->GetBitmap(400, 300);
  EXPECT_EQ(D.Image->Shown(), Beklenen);
  EXPECT_EQ(D.Form->grab().toImage().convertToFormat(QImage::Format_RGB32), Beklenen);
  EXPECT_EQ(Zemin.Count, 0);
  // Composed again at another size and asked for: the source is not asked again.
  D.Form->resize(300, 200);
  D.Image->SetBounds(0, 0, 300, 200);
  D.Image->repaint();
  EXPECT_EQ(D.Image->Shown(), Ref.Image->GetBitmap(300, 200));
  EXPECT_EQ(D.Image->Dk_Background(), Gradient(40, 30));
  EXPECT_EQ(Istek, 1);
  // Inactive, the last picture stays as a plain picture: the ground is painted under it.
  D.Image->SetDk_Active(false);
  D.Form->repaint();
  EXPECT_GT(Zemin.Count, 0);
}

// The background is stretched over the composition as the painter stretches a picture
// without smoothing, pixel for pixel, down and up, in one band or several: each source
// pixel carries its own coordinates, so that a row or a column taken from a neighbour shows.
TEST(DkFrameImage, TheBackgroundIsStretchedAsThePainterStretchesIt) {
  for (const QSize Kaynak : {QSize(1024, 768), QSize(37, 23)}) {
    QImage Back(Kaynak, QImage::Format_RGB32);
    for (int Y = 0; Y < Back.height(); ++Y)
      for (int X = 0; X < Back.width(); ++X)
        Back.setPixel(X, Y, qRgb(X & 255, Y & 255, (X >> 8) | (Y >> 8) << 4));
    TDesk D(100, 100);
    D.Image->SetDk_Background(Back);
    for (const QSize S : {QSize(796, 750), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(333, 211),
                          QSize(1, 1), QSize(2000, 129), QSize(129, 2000), QSize(1023, 767)}) {
      QImage Beklenen(S, QImage::Format_RGB32);
      Beklenen.fill(Qt::magenta);
      QPainter(&Beklenen).drawImage(QRect(QPoint(0, 0), S), Back);
      EXPECT_EQ(D.Image->GetBitmap(S.width(), S.height()), Beklenen)
          << Kaynak.width() << "x" << Kaynak.height() << " -> " << S.width() << "x" << S.height();
    }
  }
}

// The composition is the background stretched as the painter stretches it, then every
// visible item drawn in turn over it, its text as Text3DDraw draws it on that picture: the
// texts' shadows, worked out while the background is stretched on other threads, and the
// bands of the stretch change nothing. Sizes of one band and of several, a background
// with and without alpha, two texts and a picture.
TEST(DkFrameImage, TheCompositionIsTheStretchedBackgroundWithItsItemsDrawnOverIt) {
  const QImage Opaque = Gradient(120, 90);
  QImage Translucent = Gradient(64, 48).convertToFormat(QImage::Format_ARGB32);
  Translucent.setPixel(3, 3, qRgba(10, 20, 30, 100));
  for (const QImage &Back : {Opaque, Translucent})
    for (const QSize S : {QSize(820, 615), QSize(300, 200), QSize(640, 129)}) {
      TDesk D(S.width(), S.height());
      D.Image->SetDk_Background(Back);
      D.AddText(QStringLiteral("Dolmatek Misafira"), 14, TsShadow{clBlack, 4, 2, 120});
      TPictureItem *Top = D.Add(QStringLiteral("UST"), aiaOrtaYukari, QImage(), 8);
      Top->Text = QStringLiteral("Kat Planı");
      Top->Font.Name = QStringLiteral("DejaVu Sans");
      Top->Font.Size = 14;
      Top->Font.Color = clYellow;
      Top->Shadow = TsShadow{clNavy, 2, -2, 200};
      D.Add(QStringLiteral("LOGO"), aiaSagAsagi, Solid(40, 24, QColor(200, 40, 40, 160)), 5);
      D.Image->BeginLoading();
      D.Image->EndLoading();
      const QImage Composed = D.Image->GetBitmap(S.width(), S.height());

      QImage Expected(S, QImage::Format_RGB32);
      if (Back.hasAlphaChannel())
        Expected.fill(D.Image->palette().color(QPalette::Window));
      QPainter(&Expected).drawImage(QRect(QPoint(0, 0), S), Back);
      for (int I = 0; I < D.Image->Dk_Pictures().Count(); ++I) {
        const TPictureItem *It = D.Image->Dk_Pictures().Items(I);
        ASSERT_TRUE(It->Visible) << I << " in " << S.width() << "x" << S.height();
        const QRect R(It->Left, It->Top, It->Picture.width(), It->Picture.height());
        if (It->Text.isEmpty())
          QPainter(&Expected).drawImage(R, It->Picture);
        else
          Text3DDraw(It->Text, Expected, R, 0, Text3D::dtLeft | Text3D::dtTop | Text3D::dtExpandTabs, clNone, true,
                     true, Text3D::tlTop, Text3D::taLeft, 0, false, It->Shadow, It->Font);
      }
      EXPECT_EQ(Composed, Expected) << S.width() << "x" << S.height() << " alpha " << Back.hasAlphaChannel();
    }
}

// The picture crop dialog: the display scale, what "Tamam" writes (exact copies, turned
// bitmaps, cut areas at full size), the rectangle's grips and limits, "İptal", the files
// that never reach the dialog, and the crop offer of the store's add.
#include "AttachTestUtil.h"

#include "dklib/controls/attach/DkImageCrop.h"
#include "dklib/controls/attach/K_ImageCropFormU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>

using namespace AttachTest;

namespace {

// Runs AUser on the crop dialog once it is shown modally; ADriven tells whether it was.
void OnDialog(const std::function<void(TK_ImageCropFormF *)> &AUser, bool &ADriven) {
  ADriven = false;
  Testing::WhenModal<TK_ImageCropFormF>([&ADriven, AUser](TK_ImageCropFormF *F) {
    ADriven = true;
    AUser(F);
  });
}

// Closes and counts every modal window that shows while it lives (where none may come).
class TNoDialog {
public:
  TNoDialog()
      : FDriver([this](QWidget *W) {
          ++Shown;
          Testing::CloseModalWindow(W);
          return true;
        }) {}
  int Shown = 0;

private:
  Testing::TModalDriver FDriver;
};

void Click(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }

// Drags the rectangle from a point to another, both in the display image's coordinates.
void Drag(TWorkFlowShape *AShape, QPoint AFrom, QPoint ATo, bool AHalfway = true) {
  auto Send = [AShape](QEvent::Type AType, QPoint AInParent, Qt::MouseButtons AButtons) {
    const QPointF Local = AInParent - AShape->pos();
    QMouseEvent E(AType, Local, AShape->mapToGlobal(Local), Qt::LeftButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(AShape, &E);
  };
  Send(QEvent::MouseButtonPress, AFrom, Qt::LeftButton);
  if (AHalfway)
    Send(QEvent::MouseMove, (AFrom + ATo) / 2, Qt::LeftButton);
  Send(QEvent::MouseMove, ATo, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, ATo, Qt::NoButton);
}

class ImageCropTest : public testing::Test {
protected:
  void SetUp() override {
    Home = Testing::Home();
    Genel = std::make_unique<TDkGenelCmp>();
    Crop.SetDkGenel(Genel.get());
  }
  QString Picture(const QString &AName, const QImage &AImage, const char *AFormat) {
    const QString F = Home + QStringLiteral("resim/") + AName;
    WriteBytes(F, PictureBytes(AImage, AFormat));
    return F;
  }
  // A dialog on the file with its panel at a fixed size.
  std::unique_ptr<TK_ImageCropFormF> Form(const QString &AFile, int APanelW, int APanelH) {
    std::unique_ptr<TK_ImageCropFormF> F(CreateForm<TK_ImageCropFormF>(nullptr));
    F->FImageCrop = &Crop;
    F->SetState(AFile, Crop.TempName(AFile));
    F->sPanel1->SetAlign(alNone);
    F->sPanel1->SetBounds(0, 0, APanelW, APanelH);
    F->RebuildDisplay();
    return F;
  }
  QString Home;
  std::unique_ptr<TDkGenelCmp> Genel;
  TDkImageCrop Crop;
};

} // namespace

TEST_F(ImageCropTest, ThePictureIsScaledIntoThePanelAndCentred) {
  struct TCase {
    int W, H;
    double Raito;
    QRect Display;
  };
  const TCase Cases[] = {{2000, 1000, 0.3, QRect(0, 50, 600, 300)},
                         {300, 200, 1.0, QRect(150, 100, 300, 200)},
                         {500, 1000, 0.4, QRect(200, 0, 200, 400)}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.W);
    auto F = Form(Picture(QStringLiteral("p.png"), Quarters(C.W, C.H), "PNG"), 600, 400);
    EXPECT_DOUBLE_EQ(F->FRaito, C.Raito);
    EXPECT_EQ(F->ImageScale->BoundsRect(), C.Display);
    EXPECT_EQ(F->FShape->BoundsRect(), QRect(QPoint(0, 0), C.Display.size()));
  }
}

TEST_F(ImageCropTest, TheGripsResizeWithinThePictureAndNeverBelow32Pixels) {
  auto F = Form(Picture(QStringLiteral("p.png"), Quarters(2000, 1000), "PNG"), 600, 400);
  TWorkFlowShape *S = F->FShape;
  EXPECT_EQ(S->GripAt(QPoint(3, 3)), 12);
  EXPECT_EQ(S->GripAt(QPoint(597, 297)), 3);
  EXPECT_EQ(S->GripAt(QPoint(300, 3)), 4);
  EXPECT_EQ(S->GripAt(QPoint(300, 150)), 0);

  // The top-left grip: 100 right and 50 down.
  Drag(S, QPoint(4, 4), QPoint(104, 54));
  EXPECT_EQ(S->BoundsRect(), QRect(100, 50, 500, 250));
  // The right grip pushed far left stops 32 pixels right of the left edge.
  Drag(S, QPoint(596, 175), QPoint(0, 175));
  EXPECT_EQ(S->BoundsRect(), QRect(100, 50, 32, 250));
  // The bottom grip pushed above the top stops 32 below it.
  Drag(S, QPoint(116, 296), QPoint(116, -40));
  EXPECT_EQ(S->BoundsRect(), QRect(100, 50, 32, 32));
  // The top-left grip pushed past the bottom-right keeps 32 x 32.
  Drag(S, QPoint(103, 53), QPoint(400, 280));
  EXPECT_EQ(S->BoundsRect(), QRect(100, 50, 32, 32));
  // The bottom-right grip beyond the picture stops at its edges.
  Drag(S, QPoint(126, 76), QPoint(900, 900));
  EXPECT_EQ(S->BoundsRect(), QRect(100, 50, 500, 250));
  // Moving past the left edge pins the left side there and keeps the right one.
  Drag(S, QPoint(300, 150), QPoint(150, 150), false);
  EXPECT_EQ(S->BoundsRect(), QRect(0, 50, 600, 250));
  Testing::SaveScreenshot(F->grab(), QStringLiteral("crop-rectangle.png"));
}

TEST_F(ImageCropTest, TamamWritesTheChosenAreaAtFullSize) {
  const QString Src = Picture(QStringLiteral("oda.png"), Quarters(2000, 1000), "PNG");
  QString Result;
  bool Driven = false;
  OnDialog(
      [](TK_ImageCropFormF *F) {
        F->sPanel1->SetAlign(alNone);
        F->sPanel1->SetBounds(0, 0, 600, 400);
        F->RebuildDisplay();
        // The right half of the display: the red and blue quarters.
        Drag(F->FShape, QPoint(4, 150), QPoint(304, 150));
        Testing::SaveScreenshot(F->grab(), QStringLiteral("crop-dialog.png"));
        Click(F->BtnTamam);
      },
      Driven);
  Crop.Execute(Src, Result);
  ASSERT_TRUE(Driven);
  EXPECT_EQ(Result, Genel->TempDizini() + QStringLiteral("oda.png"));
  const QImage Out(Result);
  EXPECT_EQ(Out.size(), QSize(1000, 1000));
  EXPECT_EQ(Out.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(Out.pixelColor(10, 990), QColor(Qt::blue));
  EXPECT_TRUE(QFile::exists(Src));
}

TEST_F(ImageCropTest, TurnsThatAddUpToWholeTurnsWriteAnExactCopyAndOthersABitmap) {
  const QString Src = Picture(QStringLiteral("foto.jpg"), Quarters(120, 60), "JPG");
  struct TCase {
    const char *Name;
    QList<bool> Turns; // true: right
    bool Copy;
  };
  const TCase Cases[] = {{"none", {}, true},
                         {"right then left", {true, false}, true},
                         {"four right", {true, true, true, true}, true},
                         {"one right", {true}, false}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    QString Result;
    bool Driven = false;
    int Angle = -1;
    OnDialog(
        [&](TK_ImageCropFormF *F) {
          for (bool Right : C.Turns)
            Click(Right ? F->BtnSaga : F->BtnSola);
          Angle = F->FRotateAngle;
          if (!C.Copy)
            Testing::SaveScreenshot(F->grab(), QStringLiteral("crop-turned.png"));
          Click(F->BtnTamam);
        },
        Driven);
    Crop.Execute(Src, Result);
    ASSERT_TRUE(Driven);
    ASSERT_EQ(Result, Genel->TempDizini() + QStringLiteral("foto.jpg"));
    if (C.Copy) {
      EXPECT_EQ(ReadBytes(Result), ReadBytes(Src));
    } else {
      EXPECT_EQ(Angle, 90);
      EXPECT_TRUE(ReadBytes(Result).startsWith("BM"));
      const QImage Out(Result, "BMP");
      ASSERT_EQ(Out.size(), QSize(60, 120));
      // Clockwise: the green top-left quarter is now at the top right.
      const QColor TopRight = Out.pixelColor(50, 10);
      EXPECT_LT(TopRight.red(), 60);
      EXPECT_GT(TopRight.green(), 200);
    }
  }
}

TEST_F(ImageCropTest, CancelAndFilesThatAreNoPicturesToCropKeepTheirOwnName) {
  const QString Png = Picture(QStringLiteral("a.png"), Quarters(50, 50), "PNG");
  QString Result;
  bool Driven = false;
  OnDialog([](TK_ImageCropFormF *F) { Click(F->BtnIptal); }, Driven);
  Crop.Execute(Png, Result);
  EXPECT_TRUE(Driven);
  EXPECT_EQ(Result, Png);

  for (const char *Name : {"hareket.gif", "rapor.pdf", "not.txt"}) {
    SCOPED_TRACE(Name);
    const QString F = Home + QString::fromUtf8(Name);
    WriteBytes(F, "x");
    TNoDialog None;
    Crop.Execute(F, Result);
    EXPECT_EQ(None.Shown, 0);
    EXPECT_EQ(Result, F);
  }
  // Capital extensions go to the dialog.
  const QString Jpg = Picture(QStringLiteral("B.JPEG"), Quarters(50, 50), "JPG");
  OnDialog([](TK_ImageCropFormF *F) { Click(F->BtnIptal); }, Driven);
  Crop.Execute(Jpg, Result);
  EXPECT_TRUE(Driven);
}

TEST_F(ImageCropTest, LongNamesAreCutAndAPictureInTheTemporaryFolderIsNotOverwritten) {
  const QString Long = QString(80, QLatin1Char('a')) + QStringLiteral(".png");
  EXPECT_EQ(Crop.TempName(Home + Long), Genel->TempDizini() + QString(71, QLatin1Char('a')) + QStringLiteral(".png"));
  const QString Cam = Genel->TempDizini() + QStringLiteral("WebCam.jpg");
  WriteBytes(Cam, PictureBytes(Quarters(40, 40), "JPG"));
  const QByteArray Before = ReadBytes(Cam);
  QString Result;
  bool Driven = false;
  OnDialog([](TK_ImageCropFormF *F) { Click(F->BtnTamam); }, Driven);
  Crop.Execute(Cam, Result);
  ASSERT_TRUE(Driven);
  EXPECT_NE(Result, Cam);
  EXPECT_EQ(ReadBytes(Cam), Before);
  EXPECT_EQ(ReadBytes(Result), Before);
}

class StoreCropTest : public StoreFixture {};

TEST_F(StoreCropTest, TheAddStoresWhatTheDialogWrote) {
  Store->DoCropImage = true;
  const QString Src = File(QStringLiteral("kart.png"), PictureBytes(Quarters(200, 100), "PNG"));
  bool Driven = false;
  OnDialog(
      [](TK_ImageCropFormF *F) {
        F->sPanel1->SetAlign(alNone);
        F->sPanel1->SetBounds(0, 0, 200, 100);
        F->RebuildDisplay();
        Drag(F->FShape, QPoint(4, 50), QPoint(104, 50)); // the right half
        Click(F->BtnTamam);
      },
      Driven);
  Store->DosyaEkle(Src, QStringLiteral("CARI9"));
  ASSERT_TRUE(Driven);
  const auto R = Rows(QStringLiteral("SELECT DOSYAADI, FILEDATA FROM DOSYA"));
  ASSERT_EQ(R.size(), 1);
  EXPECT_EQ(R[0][0].toString(), QStringLiteral("kart.png"));
  QImage Stored;
  ASSERT_TRUE(Stored.loadFromData(Inflate(R[0][1].toByteArray())));
  EXPECT_EQ(Stored.size(), QSize(100, 100));
  EXPECT_EQ(Stored.pixelColor(5, 5), QColor(Qt::red));
}

// The modal drivers themselves: a driver that does not get its dialog, or whose dialog
// stays open after it acted, fails the test within its own time and ends the modal loop,
// where the test would otherwise hang.
class ModalDriverTest : public ImageCropTest {
protected:
  QString Src() { return Picture(QStringLiteral("kaynak.png"), Quarters(60, 40), "PNG"); }
};

TEST_F(ModalDriverTest, ADialogThatNeverComesFailsTheTestAndTheWindowUpInsteadIsClosed) {
  // A failing step shows another modal window (an error box) instead of the dialog.
  std::unique_ptr<TForm> Box(CreateForm<TForm>(nullptr));
  Box->SetCaption(QStringLiteral("Hata"));
  bool Driven = false;
  TModalResult Answer = mrNone;
  EXPECT_NONFATAL_FAILURE(
      {
        Testing::WhenModal<TK_ImageCropFormF>([&](TK_ImageCropFormF *) { Driven = true; }, 300);
        Answer = Box->ShowModal();
      },
      "TK_ImageCropFormF did not show within 300 ms (up instead: TForm \"Hata\")");
  EXPECT_FALSE(Driven);
  EXPECT_EQ(Answer, mrCancel);
}

TEST_F(ModalDriverTest, ADialogThatComesAfterTheDriversTimeIsClosedAndTheTestFails) {
  // The old hang: the driver gave up before the dialog came, and nobody ended its loop.
  const QString Source = Src();
  QString Result;
  bool Driven = false;
  EXPECT_NONFATAL_FAILURE(
      {
        Testing::WhenModal<TK_ImageCropFormF>([&](TK_ImageCropFormF *) { Driven = true; }, 300);
        Testing::WaitFor([] { return false; }, 600);
        Crop.Execute(Source, Result);
      },
      "did not show within 300 ms");
  EXPECT_FALSE(Driven);
  EXPECT_EQ(Result, Source);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ModalDriverTest, ADialogLeftOpenAfterTheActionIsClosedAndTheTestFails) {
  // The action does not end the dialog (a click whose handler failed, say).
  const QString Source = Src();
  QString Result;
  bool Driven = false;
  EXPECT_NONFATAL_FAILURE(
      {
        Testing::WhenModal<TK_ImageCropFormF>([&](TK_ImageCropFormF *) { Driven = true; }, 300);
        Crop.Execute(Source, Result);
      },
      "was still open 300 ms after the test acted on it");
  EXPECT_TRUE(Driven);
  EXPECT_EQ(Result, Source);
}

TEST_F(ModalDriverTest, AStepDriverThatNeverTakesTheWindowUpFailsTheTestAndClosesIt) {
  const QString Source = Src();
  QString Result;
  EXPECT_NONFATAL_FAILURE(
      {
        // It waits for a message box that never comes; the crop dialog is up instead.
        Testing::TModalDriver Driver([](QWidget *W) { return dynamic_cast<TK_ImageCropFormF *>(W) == nullptr; });
        Crop.Execute(Source, Result);
        EXPECT_TRUE(Driver.TimedOut);
        EXPECT_FALSE(Driver.Acted);
      },
      "did not take the window TK_ImageCropFormF");
  EXPECT_EQ(Result, Source);
}

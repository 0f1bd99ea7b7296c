// The camera form: without a camera nothing can be taken; with a frame source (the test's
// frames in place of a camera) the first device is previewed, choosing another restarts
// the preview on it, and "Aktar" writes the snapshot as WebCam.jpg at JPEG quality 30.
#include "AttachTestUtil.h"

#include "dklib/controls/attach/DkFotoCekU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QImageWriter>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace AttachTest;

namespace {

// Two cameras whose frames are plain colours; the calls are written down.
struct TFrames {
  QStringList Calls;
  QList<QColor> Colours{Qt::darkCyan, Qt::magenta};
  int Current = -1;
};

class TTestCameras : public TDkCameraSource {
public:
  explicit TTestCameras(TFrames *AFrames) : F(AFrames) {}
  QStringList Devices() const override { return {QStringLiteral("Ön Kamera"), QStringLiteral("USB Kamera")}; }
  void Select(int AIndex) override {
    F->Calls << QStringLiteral("select %1").arg(AIndex);
    F->Current = AIndex;
  }
  void Stop() override { F->Calls << QStringLiteral("stop"); }
  QImage CurrentFrame() const override {
    if (F->Current < 0)
      return QImage();
    QImage Img(320, 240, QImage::Format_RGB32);
    Img.fill(F->Colours[F->Current]);
    return Img;
  }
  TFrames *F;
};

class FotoCekTest : public testing::Test {
protected:
  void SetUp() override { Genel = std::make_unique<TDkGenelCmp>(); }
  void TearDown() override { SetCameraSourceFactory({}); }
  std::unique_ptr<TDkGenelCmp> Genel;
};

} // namespace

TEST_F(FotoCekTest, WithoutACameraNothingIsListedTakenOrStored) {
  SetCameraSourceFactory({}); // the system's cameras: there are none here
  std::unique_ptr<TDkFotoCekF> F(CreateForm<TDkFotoCekF>(nullptr));
  F->FDkGenelCmp = Genel.get();
  EXPECT_EQ(F->DeviceCount(), 0);
  EXPECT_EQ(F->CihazCombo->count(), 0);
  EXPECT_TRUE(F->Devices->actions().isEmpty());
  EXPECT_FALSE(F->BtnAktar->isEnabled());
  QTest::mouseClick(F->BtnFotoCek, Qt::LeftButton);
  EXPECT_FALSE(F->BtnAktar->isEnabled());
  F->Aktar();
  EXPECT_FALSE(QFileInfo::exists(F->WebCamFile()));
  EXPECT_EQ(F->ModalResult(), mrNone);
}

TEST_F(FotoCekTest, TheSnapshotOfTheChosenCameraIsWrittenAsWebCamJpg) {
  TFrames Frames;
  SetCameraSourceFactory([&Frames] { return std::make_unique<TTestCameras>(&Frames); });
  const QString Old = Genel->TempDizini() + QStringLiteral("WebCam.jpg");
  WriteBytes(Old, "eski");
  int Result = -1;
  QByteArray Expected;
  QTimer::singleShot(0, [&] {
    TDkFotoCekF *F = nullptr;
    Testing::WaitFor([&] {
      F = qobject_cast<TDkFotoCekF *>(QApplication::activeModalWidget());
      return F && F->isVisible();
    });
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(Frames.Calls, QStringList{QStringLiteral("select 0")});
    EXPECT_EQ(F->CihazCombo->count(), 2);
    EXPECT_EQ(F->Devices->actions().size(), 2);
    EXPECT_FALSE(F->BtnAktar->isEnabled()); // nothing to hand over before a snapshot
    // The second camera, from the menu.
    F->Devices->actions()[1]->trigger();
    EXPECT_EQ(Frames.Calls.last(), QStringLiteral("select 1"));
    EXPECT_EQ(F->CihazCombo->ItemIndex(), 1);
    Testing::WaitFor([&] { return !F->VideoWindow->Picture().isNull(); });
    QTest::mouseClick(F->BtnFotoCek, Qt::LeftButton);
    EXPECT_TRUE(F->BtnAktar->isEnabled());
    EXPECT_EQ(F->Image1->Picture().toImage().pixelColor(5, 5), QColor(Qt::magenta));
    Testing::SaveScreenshot(F->grab(), QStringLiteral("camera.png"));
    QBuffer B(&Expected);
    B.open(QIODevice::WriteOnly);
    QImageWriter W(&B, "jpg");
    W.setQuality(30);
    W.write(F->Image1->Picture().toImage());
    QTest::mouseClick(F->BtnAktar, Qt::LeftButton);
  });
  {
    std::unique_ptr<TDkFotoCekF> F(CreateForm<TDkFotoCekF>(nullptr));
    F->FDkGenelCmp = Genel.get();
    Result = F->ShowModal();
  }
  EXPECT_EQ(Result, mrOk);
  EXPECT_EQ(Frames.Calls.last(), QStringLiteral("stop"));
  ASSERT_FALSE(Expected.isEmpty());
  EXPECT_EQ(ReadBytes(Old), Expected);
}

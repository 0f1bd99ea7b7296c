// DkQtModul.so: the library's parts that stand on Qt PDF, Qt Multimedia and Qt Print
// Support (see dklib/controls/DkQtModulIntf.h). It links Qt only, so that loading it
// brings nothing of the program a second time.
#include "dklib/controls/DkQtModulIntf.h"

#include <QCamera>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// Puts Qt's PDF view, camera capture, sound effects and printing behind interfaces that callers
// reach through the plugin object at the end. That object creates viewers and camera sources on
// request, while preview, sound and page printing run inside its own methods. A viewer belongs to
// the Qt parent it is given, a camera source to the caller that receives the unique_ptr. What goes
// on paper is drawn by callbacks from the caller, and PrintPages reports a failure as a message
// text, an empty string meaning no error.
class TPdfView : public QPdfView, public IDkPdfView {
public:
  explicit TPdfView(QWidget *AParent) : QPdfView(AParent), FDocument(new QPdfDocument(this)) {
    setDocument(FDocument);
    setPageMode(QPdfView::PageMode::SinglePage);
    setZoomMode(QPdfView::ZoomMode::FitInView);
  }
  // The document goes while the view still stands (it tells the view as it goes).
  ~TPdfView() override {
    setDocument(nullptr);
    // Left to Qt's child cleanup, the document would go in ~QObject, after the QPdfView part is
    // already destroyed.
    delete FDocument;
  }
  QWidget *Widget() override { return this; }
  QPdfView *View() override { return this; }
  QPdfDocument *Document() override { return FDocument; }
  void Load(const QString &AFileName) override { FDocument->load(AFileName); }

private:
  QPdfDocument *FDocument;
};

// The cameras of the system through Qt Multimedia.
class TQtCameraSource : public TDkCameraSource {
public:
  // The camera list is read once here; the indexes of Devices() and Select() both refer to this
  // snapshot.
  TQtCameraSource() : FInputs(QMediaDevices::videoInputs()) {}
  ~TQtCameraSource() override { Stop(); }
  QStringList Devices() const override {
    QStringList R;
    for (const QCameraDevice &D : FInputs)
      R << D.description();
    return R;
  }
  void Select(int AIndex) override {
    // Stopping before the range check makes an invalid index such as -1 a way to switch the camera
    // off.
    Stop();
    if (AIndex < 0 || AIndex >= FInputs.size())
      return;
    // The capture session is made once a camera is there to show.
    if (!FSession) {
      FSession = std::make_unique<QMediaCaptureSession>();
      FSink = std::make_unique<QVideoSink>();
      FSession->setVideoSink(FSink.get());
      QObject::connect(FSink.get(), &QVideoSink::videoFrameChanged, FSink.get(),
                       [this](const QVideoFrame &AFrame) { FFrame = AFrame.toImage(); });
    }
    FCamera = std::make_unique<QCamera>(FInputs[AIndex]);
    FSession->setCamera(FCamera.get());
    FCamera->start();
  }
  void Stop() override {
    // Without a camera there may be no session either, so this return also protects the setCamera
    // call below.
    if (!FCamera)
      return;
    FCamera->stop();
    FSession->setCamera(nullptr);
    FCamera.reset();
    // Dropping the last picture makes CurrentFrame() return a null image instead of a frame of the
    // stopped camera.
    FFrame = QImage();
  }
  QImage CurrentFrame() const override { return FFrame; }

private:
  QList<QCameraDevice> FInputs;
  std::unique_ptr<QMediaCaptureSession> FSession;
  std::unique_ptr<QVideoSink> FSink;
  std::unique_ptr<QCamera> FCamera;
  QImage FFrame;
};

} // namespace

class TDkQtModul : public QObject, public IDkQtModul {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID IDkQtModul_iid)
  Q_INTERFACES(IDkQtModul)
public:
  IDkPdfView *NewPdfView(QWidget *AParent) override { return new TPdfView(AParent); }

  std::unique_ptr<TDkCameraSource> NewCameraSource() override { return std::make_unique<TQtCameraSource>(); }

  int PrintPreview(QWidget *AParent, const QString &AObjectName, const QString &ATitle,
                   const std::function<void(QPagedPaintDevice &)> &APaint) override {
    QPrinter Printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog Preview(&Printer, AParent);
    Preview.setObjectName(AObjectName);
    Preview.setWindowTitle(ATitle);
    // Holding APaint by reference works because exec() blocks until the dialog closes, while the
    // parameter is still alive.
    connect(&Preview, &QPrintPreviewDialog::paintRequested, &Preview,
            [&APaint](QPrinter *APrinter) { APaint(*APrinter); });
    return Preview.exec();
  }

  void PlaySound(const QUrl &ASource) override {
    if (!QCoreApplication::instance())
      return;
    // The effect loads and plays in the background and goes once it has played, or
    // failed (no audio device, not a WAVE file); a player that never settles goes after
    // 30 s.
    auto *E = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(E, &QSoundEffect::statusChanged, E, [E] {
      if (E->status() == QSoundEffect::Ready)
        E->play();
      else if (E->status() == QSoundEffect::Error)
        E->deleteLater();
    });
    // The signal also fires when playback starts, so isPlaying() tells the end from the beginning.
    QObject::connect(E, &QSoundEffect::playingChanged, E, [E] {
      if (!E->isPlaying() && E->status() == QSoundEffect::Ready)
        E->deleteLater();
    });
    // With E as the context object the timer is dropped if the effect has already been deleted.
    QTimer::singleShot(30000, E, [E] { E->deleteLater(); });
    // The source is set last, so that the handlers above are connected before the status begins to
    // change.
    E->setSource(ASource);
  }
  QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }
  QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }
  // Prints the copies as repeated runs in one job: 2 copies of 3 pages call ADraw with 0, 1, 2, 0,
  // 1, 2, and a copy count below 1 still prints once.
  QString PrintPages(const QString &APrinterName, int ACopies, int APageCount,
                     const std::function<QSizeF(int)> &APageSizeMm,
                     const std::function<void(QPainter *, int, double)> &ADraw) override {
    if (APageCount <= 0)
      return QString();
    QPrinter Printer(QPrinter::HighResolution);
    if (!APrinterName.isEmpty())
      Printer.setPrinterName(APrinterName);
    // An unknown name leaves the printer without a device (its name empty).
    if (!Printer.isValid() || Printer.outputFormat() != QPrinter::NativeFormat ||
        (!APrinterName.isEmpty() && Printer.printerName() != APrinterName))
      return APrinterName.isEmpty() ? QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı bulunamadı.")
                                    : QStringLiteral("Yazıcı bulunamadı: ") + APrinterName;
    Printer.setFullPage(true);
    // The loop below repeats the pages itself; a higher count here would multiply the copies.
    Printer.setCopyCount(1);
    Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The first page's size has to be in place before the painter begins, since begin() opens that
    // page.
    Printer.setPageSize(QPageSize(APageSizeMm(0), QPageSize::Millimeter));
    QPainter Painter;
    if (!Painter.begin(&Printer))
      return QStringLiteral("Yazıcı başlatılamadı: ") + Printer.printerName();
    // At 600 dpi this gives 600 / 25.4, about 23.6 pixels per millimetre.
    const double PxPerMm = Printer.resolution() / 25.4;
    bool First = true;
    for (int Copy = 0; Copy < qMax(1, ACopies); ++Copy)
      for (int I = 0; I < APageCount; ++I) {
        // Calling newPage() for the first page too would put an empty sheet in front.
        if (!First) {
          Printer.setPageSize(QPageSize(APageSizeMm(I), QPageSize::Millimeter));
          Printer.newPage();
        }
        First = false;
        ADraw(&Painter, I, PxPerMm);
      }
    if (!Painter.end())
      return QStringLiteral("Yazdırma işi tamamlanamadı: ") + Printer.printerName();
    return QString();
  }
};

#include "DkQtModul.moc"

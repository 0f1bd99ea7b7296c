#include "misafira/shell/SplashU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/ProgramSimgesiU.h"
#include "misafira/shell/SplashUResim.h"
#include "platform/ui/ExtCtrls.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

TSplashF *SplashF = nullptr;

namespace {

// The splash's windows show in no task bar or window switcher: they carry the program's icon
// at its smallest size only (a desktop is given every size of a window's icon when the
// window is made).
QIcon SplashSimgesi() { return QIcon(QPixmap::fromImage(ProgramSimgesiResmi(16))); }

// The window that carries the two text lines above the picture: the band the lines cover,
// at its place over the picture, with the picture's pixels of the band below the lines (a
// window only of the band's bounds: a see-through window's picture is cleared and sent to
// the screen whole at its first paint).
class TSplashYaziPenceresi : public QWidget {
public:
  explicit TSplashYaziPenceresi(const TSplashF::TYazi &AYazi)
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), FYazi(AYazi) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowIcon(SplashSimgesi());
    resize(AYazi.Alan.size());
  }
  // Where the band lies in the picture.
  QPoint Yeri() const { return FYazi.Alan.topLeft(); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter P(this);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(0, 0, FYazi.Resim);
  }

private:
  TSplashF::TYazi FYazi;
};

QPoint EkranOrtasi(const QSize &ASize) {
  QScreen *S = QGuiApplication::primaryScreen();
  if (!S)
    return QPoint(0, 0);
  const QRect R = S->availableGeometry();
  return QPoint(R.x() + (R.width() - ASize.width()) / 2, R.y() + (R.height() - ASize.height()) / 2);
}

} // namespace

TSplashF::TSplashF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("SplashF"));
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  setWindowFlag(Qt::SplashScreen);
  setWindowIcon(SplashSimgesi());
  resize(SplashResim::Genislik, SplashResim::Yukseklik);
  Image1 = new TImage(this);
  Image1->SetName(QStringLiteral("Image1"));
  Image1->SetParent(this);
  Image1->SetBounds(0, 0, SplashResim::Genislik, SplashResim::Yukseklik);
  // The picture as the window draws it, prepared by the build.
  Image1->SetPicture(QPixmap::fromImage(HazirResim()));
  // The window draws the picture itself; the image control only holds it.
  Image1->setVisible(false);
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnShow = [this](TObject *Sender) { FormShow(Sender); };
}

TSplashF::~TSplashF() {
  // The destroy handler runs while the form's members live (the base class would run it
  // after them).
  Destroying();
  FormDestroy(this);
  if (SplashF == this)
    SplashF = nullptr;
}

void TSplashF::FormCreate(TObject *) {
  // 1. A see-through window: the desktop shows where the picture is transparent.
  if (!testAttribute(Qt::WA_TranslucentBackground))
    setAttribute(Qt::WA_TranslucentBackground);
}

QImage TSplashF::AlfaCarp(const QImage &AImage) { return SplashResim::AlfaCarp(AImage); }

QImage TSplashF::YaziResmi(const QSize &ASize, const QString &AName, const QString &AVersion) {
  return SplashResim::YaziResmi(ASize, AName, AVersion);
}

TSplashF::TYazi TSplashF::YaziBandi(const QSize &ASize, const QString &AName, const QString &AVersion) {
  return SplashResim::YaziBandi(ASize, AName, AVersion);
}

TSplashF::TYazi TSplashF::HazirYazi() {
  Q_INIT_RESOURCE(SplashResmi);
  const QResource Kayit(QStringLiteral(":/misafira/shell/SplashYazisi.kayit"));
  const QResource Resim(QStringLiteral(":/misafira/shell/SplashYazisi.argb32pm"));
  if (!Kayit.isValid() || !Resim.isValid() || Resim.compressionAlgorithm() != QResource::NoCompression)
    return {};
  const QRect R = SplashResim::KayitliYaziAlani(Kayit.uncompressedData(), ProgramAdi(), ProgramSurumu());
  if (R.isEmpty() || Resim.size() != qint64(R.width()) * R.height() * 4 ||
      reinterpret_cast<quintptr>(Resim.data()) % alignof(QRgb) != 0)
    return {};
  // The resource's own bytes, read in place.
  TYazi Y;
  Y.Alan = R;
  Y.Resim = QImage(Resim.data(), R.width(), R.height(), R.width() * 4, QImage::Format_ARGB32_Premultiplied);
  return Y;
}

void TSplashF::FormShow(TObject *) {
  // 2. The picture in premultiplied alpha, drawn by the window (the image holds it so).
  FPremultiplied = Image1->Picture().toImage();
  move(EkranOrtasi(size()));
  update();
  // 3. The text window over it. A band made elsewhere may still be in the making: the
  // window then comes once the picture is on the screen (see paintEvent).
  if (YaziKaynagi && !FTextWindow)
    FYaziBekliyor = true;
  else
    YaziPenceresiniGoster();
}

void TSplashF::YaziPenceresiniGoster() {
  if (!FTextWindow) {
    TYazi Y;
    if (YaziKaynagi)
      Y = YaziKaynagi();
    if (Y.Resim.isNull())
      Y = YaziBandi(size(), ProgramAdi(), ProgramSurumu());
    // no ink, no window
    if (Y.Resim.isNull())
      return;
    // The lines over the picture's own pixels of the band: a desktop that composes no
    // see-through windows (a bare X server) shows the window's pixels as they stand.
    QImage Bant = FPremultiplied.isNull() ? QImage(Y.Alan.size(), QImage::Format_ARGB32_Premultiplied)
                                          : FPremultiplied.copy(Y.Alan).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (FPremultiplied.isNull())
      Bant.fill(Qt::transparent);
    QPainter(&Bant).drawImage(0, 0, Y.Resim);
    Y.Resim = Bant;
    auto *W = new TSplashYaziPenceresi(Y);
    W->setObjectName(QStringLiteral("SplashYazi"));
    FTextWindow = W;
  }
  FTextWindow->move(EkranOrtasi(size()) + static_cast<TSplashYaziPenceresi *>(FTextWindow.data())->Yeri());
  FTextWindow->show();
  FTextWindow->raise();
}

void TSplashF::FormDestroy(TObject *) {
  // 4.
  delete FTextWindow.data();
}

void TSplashF::paintEvent(QPaintEvent *) {
  FPainted = true;
  QPainter P(this);
  P.setCompositionMode(QPainter::CompositionMode_Source);
  P.drawImage(0, 0, FPremultiplied);
  // The text window that waits for its band comes at the event loop's next pass (posted to
  // the application: what is posted to the splash itself is delivered in its show).
  if (FYaziBekliyor) {
    FYaziBekliyor = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [Splash = QPointer<TSplashF>(this)] {
          if (Splash && Splash->isVisible())
            Splash->YaziPenceresiniGoster();
        },
        Qt::QueuedConnection);
  }
}

void TSplashF::hideEvent(QHideEvent *AEvent) {
  FYaziBekliyor = false;
  if (FTextWindow)
    FTextWindow->hide();
  TForm::hideEvent(AEvent);
}

QImage TSplashF::SplashResmi() { return SplashResim::Ciz(); }

QImage TSplashF::HazirResim() {
  Q_INIT_RESOURCE(SplashResmi);
  const QString Ad = QStringLiteral(":/misafira/shell/SplashResmi.argb32pm");
  constexpr qsizetype Satir = SplashResim::Genislik * 4;
  // The resource's own bytes (in the program's read-only data) when they lie as a picture
  // needs them: the picture is read from there, never copied.
  const QResource R(Ad);
  if (R.isValid() && R.compressionAlgorithm() == QResource::NoCompression &&
      R.size() == Satir * SplashResim::Yukseklik && reinterpret_cast<quintptr>(R.data()) % alignof(QRgb) == 0)
    return QImage(R.data(), SplashResim::Genislik, SplashResim::Yukseklik, Satir,
                  QImage::Format_ARGB32_Premultiplied);
  QImage I(SplashResim::Genislik, SplashResim::Yukseklik, QImage::Format_ARGB32_Premultiplied);
  QFile F(Ad);
  if (!F.open(QIODevice::ReadOnly) || F.size() != I.sizeInBytes() ||
      F.read(reinterpret_cast<char *>(I.bits()), I.sizeInBytes()) != I.sizeInBytes())
    I.fill(Qt::transparent);
  return I;
}

#include "misafira/shell/SplashU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/SplashUResim.h"
#include "platform/ui/ExtCtrls.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

TSplashF *SplashF = nullptr;

namespace {

// The two text lines on a transparent ground of ASize: name and version, each centred,
// drawn in black 2 pixels to the right and below, then in white.
void YaziCiz(QPainter &P, const QSize &ASize, const QString &AName, const QString &AVersion) {
  P.setRenderHint(QPainter::TextAntialiasing);
  P.setRenderHint(QPainter::Antialiasing);
  auto Satir = [&](const QString &AText, int APointSize, bool ABold, int AY) {
    QFont F(QStringLiteral("Tahoma"), APointSize);
    F.setBold(ABold);
    P.setFont(F);
    const QFontMetrics M(F);
    const int X = (ASize.width() - M.horizontalAdvance(AText)) / 2;
    // The line's top at AY (as a text drawn from its top-left corner).
    P.setPen(QColor(0, 0, 0, 255));
    P.drawText(X + 2, AY + 2 + M.ascent(), AText);
    P.setPen(QColor(255, 255, 255, 255));
    P.drawText(X, AY + M.ascent(), AText);
  };
  Satir(AName, 24, true, 430);
  Satir(AVersion, 12, false, 470);
}

// The window that carries the two text lines above the picture. It draws them on its
// own transparent ground at each paint, and keeps no picture of its size.
class TSplashYaziPenceresi : public QWidget {
public:
  TSplashYaziPenceresi(const QSize &ASize, const QString &AName, const QString &AVersion)
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), FName(AName),
        FVersion(AVersion) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(ASize);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter P(this);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.fillRect(rect(), Qt::transparent);
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    YaziCiz(P, size(), FName, FVersion);
  }

private:
  QString FName, FVersion;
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
  QImage I(ASize, QImage::Format_ARGB32_Premultiplied);
  I.fill(Qt::transparent);
  QPainter P(&I);
  YaziCiz(P, ASize, AName, AVersion);
  return I;
}

void TSplashF::FormShow(TObject *) {
  // 2. The picture in premultiplied alpha, drawn by the window (the image holds it so).
  FPremultiplied = Image1->Picture().toImage();
  move(EkranOrtasi(size()));
  update();
  // 3. The text window over it.
  if (!FTextWindow) {
    auto *W = new TSplashYaziPenceresi(size(), ProgramAdi(), ProgramSurumu());
    W->setObjectName(QStringLiteral("SplashYazi"));
    FTextWindow = W;
  }
  FTextWindow->move(EkranOrtasi(FTextWindow->size()));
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

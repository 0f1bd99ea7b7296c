// The build step that prepares the splash's pictures, which the program carries as
// resources:
// - the picture as the splash window draws it (SplashResim::Hazirla), as the raw rows of a
//   premultiplied ARGB32 picture of 750 x 637;
// - the band of its two text lines as this machine's fonts draw them (SplashResim::YaziBandi,
//   on the offscreen screen, which needs no display), as the raw rows of the band's picture;
// - the band's record: the name and the version it shows, its rectangle in the picture and
//   the digest of what its pixels depend on besides them (SplashResim::YaziKimligi), one to
//   a line. The program takes the band from here only where its own digest is the same; a
//   machine without fonts records an empty band, which the program never takes.
#include "misafira/shell/SplashUResim.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

bool Yaz(const char *AProgram, const char *AAd, const QByteArray &AVeri) {
  QSaveFile F(QString::fromLocal8Bit(AAd));
  if (!F.open(QIODevice::WriteOnly) || F.write(AVeri) != AVeri.size() || !F.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", AProgram, AAd);
    return false;
  }
  return true;
}

// A picture's raw rows (of a 32-bit picture, whose rows are exactly its width long).
QByteArray Baytlar(const QImage &AResim) {
  return QByteArray(reinterpret_cast<const char *>(AResim.constBits()), AResim.sizeInBytes());
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <picture file> <band file> <band record file> <name> <version>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int AppArgc = 1;
  QGuiApplication App(AppArgc, argv);
  const QImage I = SplashResim::Hazirla();
  const QString Ad = QString::fromUtf8(argv[4]), Surum = QString::fromUtf8(argv[5]);
  const SplashResim::TYazi Y =
      SplashResim::YaziBandi(QSize(SplashResim::Genislik, SplashResim::Yukseklik), Ad, Surum);
  const QRect R = Y.Resim.isNull() ? QRect() : Y.Alan;
  return Yaz(argv[0], argv[1], Baytlar(I)) && Yaz(argv[0], argv[2], Baytlar(Y.Resim)) &&
                 Yaz(argv[0], argv[3], SplashResim::YaziKaydi(Ad, Surum, R))
             ? 0
             : 1;
}

// The build step that prepares the splash picture: writes the picture as the splash window
// draws it (SplashResim::Hazirla) to the file named by the argument, as the raw rows of a
// premultiplied ARGB32 picture of 750 x 637, which the program carries as a resource.
#include "misafira/shell/SplashUResim.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  const QImage I = SplashResim::Hazirla();
  QSaveFile F(QString::fromLocal8Bit(argv[1]));
  if (!F.open(QIODevice::WriteOnly) ||
      F.write(reinterpret_cast<const char *>(I.constBits()), I.sizeInBytes()) != I.sizeInBytes() || !F.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

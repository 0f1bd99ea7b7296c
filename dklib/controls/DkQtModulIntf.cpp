#include "dklib/controls/DkQtModulIntf.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

const QString ModulDosyasi = QStringLiteral("DkQtModul.so");

struct TModulDurumu {
  bool Denendi = false;
  IDkQtModul *Modul = nullptr;
  QString Hata;
};

TModulDurumu &Durum() {
  static TModulDurumu D;
  return D;
}

// The module beside the program, else the one of the build folder (the test programs and
// a program started from the build).
QStringList Adaylar() {
  QStringList L;
  if (QCoreApplication::instance())
    L << QCoreApplication::applicationDirPath() + QLatin1Char('/') + ModulDosyasi;
#ifdef DK_QT_MODUL_DIR
  L << QStringLiteral(DK_QT_MODUL_DIR "/") + ModulDosyasi;
#endif
  return L;
}

} // namespace

IDkQtModul *DkQtModul() {
  TModulDurumu &D = Durum();
  if (D.Denendi)
    return D.Modul;
  D.Denendi = true;
  QStringList Hatalar;
  for (const QString &Dosya : Adaylar()) {
    if (!QFileInfo::exists(Dosya))
      continue;
    // The loader keeps the module loaded for the rest of the program.
    QPluginLoader Yukleyici(Dosya);
    if (auto *M = qobject_cast<IDkQtModul *>(Yukleyici.instance())) {
      D.Modul = M;
      return M;
    }
    Hatalar << Yukleyici.errorString();
  }
  D.Hata = Hatalar.isEmpty() ? QStringLiteral("%1 bulunamadı").arg(ModulDosyasi) : Hatalar.join(QStringLiteral("; "));
  return nullptr;
}

QString DkQtModulHatasi() {
  DkQtModul();
  return Durum().Hata;
}

IDkQtModul &DkQtModulGerekli() {
  if (IDkQtModul *M = DkQtModul())
    return *M;
  throw Exception(QStringLiteral("Modül yüklenemedi: %1").arg(Durum().Hata));
}

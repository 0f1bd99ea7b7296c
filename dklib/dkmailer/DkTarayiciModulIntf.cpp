#include "dklib/dkmailer/DkTarayiciModulIntf.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

struct TModulDurumu {
  bool Denendi = false;
  IDkTarayiciModul *Modul = nullptr;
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
    L << QCoreApplication::applicationDirPath() + QLatin1Char('/') + DkTarayiciModulDosyasi();
#ifdef DK_TARAYICI_MODUL_DIR
  L << QStringLiteral(DK_TARAYICI_MODUL_DIR "/") + DkTarayiciModulDosyasi();
#endif
  return L;
}

} // namespace

QString &DkTarayiciModulDosyasi() {
  static QString Ad = QStringLiteral("DkTarayiciModul.so");
  return Ad;
}

IDkTarayiciModul *DkTarayiciModul() {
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
    if (auto *M = qobject_cast<IDkTarayiciModul *>(Yukleyici.instance())) {
      D.Modul = M;
      return M;
    }
    Hatalar << Yukleyici.errorString();
  }
  D.Hata = Hatalar.isEmpty() ? QStringLiteral("%1 bulunamadı").arg(DkTarayiciModulDosyasi()) : Hatalar.join(QStringLiteral("; "));
  return nullptr;
}

QString DkTarayiciModulHatasi() {
  DkTarayiciModul();
  return Durum().Hata;
}

IDkTarayiciModul &DkTarayiciModulGerekli() {
  if (IDkTarayiciModul *M = DkTarayiciModul())
    return *M;
  throw Exception(QStringLiteral("Tarayıcı modülü yüklenemedi: %1").arg(Durum().Hata));
}

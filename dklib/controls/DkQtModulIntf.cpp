#include "dklib/controls/DkQtModulIntf.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModulYukleyici.h"

namespace {

struct TModulDurumu {
  bool Denendi = false;
  IDkQtModul *Modul = nullptr;
  QString Hata;
};

TModulDurumu &Durum() {
  static TModulDurumu D;
  return D;
}

} // namespace

IDkQtModul *DkQtModul() {
  TModulDurumu &D = Durum();
  if (D.Denendi)
    return D.Modul;
  D.Denendi = true;
#ifdef DK_QT_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(DK_QT_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  const TModulYuklemesi Y = ModulYukle(QStringLiteral("DkQtModul.so"), YapiKlasoru, IDkQtModul_iid);
  D.Modul = qobject_cast<IDkQtModul *>(Y.Nesne);
  D.Hata = Y.Hata;
  return D.Modul;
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

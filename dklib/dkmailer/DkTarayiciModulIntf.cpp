#include "dklib/dkmailer/DkTarayiciModulIntf.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModulYukleyici.h"

namespace {

TModul<IDkTarayiciModul> &Durum() {
  static TModul<IDkTarayiciModul> M;
  return M;
}

} // namespace

QString &DkTarayiciModulDosyasi() {
  static QString Ad = QStringLiteral("DkTarayiciModul.so");
  return Ad;
}

IDkTarayiciModul *DkTarayiciModul() {
#ifdef DK_TARAYICI_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(DK_TARAYICI_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  return Durum().Al(DkTarayiciModulDosyasi(), YapiKlasoru, IDkTarayiciModul_iid);
}

QString DkTarayiciModulHatasi() {
  DkTarayiciModul();
  return Durum().Hata();
}

IDkTarayiciModul &DkTarayiciModulGerekli() {
  if (IDkTarayiciModul *M = DkTarayiciModul())
    return *M;
  throw Exception(QStringLiteral("Tarayıcı modülü yüklenemedi: %1").arg(Durum().Hata()));
}

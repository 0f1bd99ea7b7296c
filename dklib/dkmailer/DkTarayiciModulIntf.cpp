#include "dklib/dkmailer/DkTarayiciModulIntf.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModulYukleyici.h"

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
#ifdef DK_TARAYICI_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(DK_TARAYICI_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  const TModulYuklemesi Y = ModulYukle(DkTarayiciModulDosyasi(), YapiKlasoru, IDkTarayiciModul_iid);
  D.Modul = qobject_cast<IDkTarayiciModul *>(Y.Nesne);
  D.Hata = Y.Hata;
  return D.Modul;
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

/*
 * Keeps one shared loader for DkQtModul.so, reached through a call that returns null on failure
 * and one that throws. DkQtModulHatasi asks for the module first, so its text follows a load
 * attempt.
 */
#include "dklib/controls/DkQtModulIntf.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModulYukleyici.h"

namespace {

TModul<IDkQtModul> &Durum() {
  static TModul<IDkQtModul> M;
  return M;
}

} // namespace

IDkQtModul *DkQtModul() {
#ifdef DK_QT_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(DK_QT_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  return Durum().Al(QStringLiteral("DkQtModul.so"), YapiKlasoru, IDkQtModul_iid);
}

QString DkQtModulHatasi() {
  DkQtModul();
  return Durum().Hata();
}

IDkQtModul &DkQtModulGerekli() {
  if (IDkQtModul *M = DkQtModul())
    return *M;
  throw Exception(QStringLiteral("Modül yüklenemedi: %1").arg(Durum().Hata()));
}

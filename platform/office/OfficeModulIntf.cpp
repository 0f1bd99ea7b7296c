#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"

#include "platform/rtl/ModulYukleyici.h"

#include <atomic>
#include <mutex>

namespace Office {
namespace {

std::mutex &Kilit() {
  static std::mutex M;
  return M;
}
TModul<IOfficeModul> &Durum() {
  static TModul<IOfficeModul> M;
  return M;
}
std::atomic<IOfficeModul *> GYuklu{nullptr};

} // namespace

QString &OfficeModulDosyasi() {
  static QString Ad = QStringLiteral("OfficeModul.so");
  return Ad;
}

IOfficeModul *OfficeModul() {
#ifdef OFFICE_MODUL_DIR
  const QString YapiKlasoru = QStringLiteral(OFFICE_MODUL_DIR);
#else
  const QString YapiKlasoru;
#endif
  std::lock_guard<std::mutex> G(Kilit());
  IOfficeModul *M = Durum().Al(OfficeModulDosyasi(), YapiKlasoru, IOfficeModul_iid);
  GYuklu = M;
  return M;
}

IOfficeModul *OfficeModulYuklendiyse() { return GYuklu.load(); }

QString OfficeModulHatasi() {
  OfficeModul();
  std::lock_guard<std::mutex> G(Kilit());
  return Durum().Hata();
}

IOfficeModul &OfficeModulGerekli() {
  if (IOfficeModul *M = OfficeModul())
    return *M;
  throw EOfficeError(QStringLiteral("Ofis modülü yüklenemedi: %1").arg(OfficeModulHatasi()));
}

} // namespace Office

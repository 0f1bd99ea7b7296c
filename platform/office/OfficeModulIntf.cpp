/*
 * Loads the office module on demand through one loader object that all the accessors share, so the
 * module pointer and the error text come from the same state.
 */
#include "platform/office/OfficeModulIntf.h"
#include "platform/office/OfficeU.h"

#include "platform/rtl/ModulYukleyici.h"

namespace Office {
namespace {

TModul<IOfficeModul> &Durum() {
  static TModul<IOfficeModul> M;
  return M;
}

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
  return Durum().Al(OfficeModulDosyasi(), YapiKlasoru, IOfficeModul_iid);
}

IOfficeModul *OfficeModulYuklendiyse() { return Durum().Yuklu(); }

QString OfficeModulHatasi() {
  // Asks for the module first, so that the error text reflects a load attempt even when nothing
  // requested it before.
  OfficeModul();
  return Durum().Hata();
}

IOfficeModul &OfficeModulGerekli() {
  if (IOfficeModul *M = OfficeModul())
    return *M;
  throw EOfficeError(QStringLiteral("Ofis modülü yüklenemedi: %1").arg(OfficeModulHatasi()));
}

} // namespace Office

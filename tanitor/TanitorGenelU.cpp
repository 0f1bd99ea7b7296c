#include "tanitor/TanitorGenelU.h"

#include "dklib/core/util/SabitlerU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/VersionInfo.h"

#include <QCoreApplication>

#ifndef TANITOR_PRODUCT_VERSION
#define TANITOR_PRODUCT_VERSION "1.02.13"
#endif

bool gMisafiraModu = false;
bool gPelorinModu = false;
short gZenvaraSurumTipi = 0;

// The program file's ProductVersion: a section of its own in the ELF file, which the
// version check reads back from the file on disk (not from memory), so that a file
// changed after the build is seen as it is.
__attribute__((section(".ProductVersion"), used)) const char TanitorProductVersion[] = TANITOR_PRODUCT_VERSION;

namespace Tanitor {

int OtelVeritabaniSurumu() { return TANITOR_OTEL_VERITABANI_SURUMU; }

QString AnaFormBasligi() {
  return FirmaAdi + QLatin1Char(' ') + ProgramAdi + QLatin1Char(' ') + SurumMetni + QLatin1Char('f');
}

void KomutSatiriniOku(const QStringList &AArgs) {
  if (AArgs.isEmpty())
    return;
  gMisafiraModu = false;
  gPelorinModu = false;
  const QString &Ilk = AArgs.first();
  if (Ilk == QLatin1String("-misafira")) {
    gMisafiraModu = true;
    // The hotel road's browser runtime lives in the program folder.
    gChromeLibDir = ProgramFolder() + QStringLiteral("chlib4/");
  } else if (Ilk == QLatin1String("-pelorin")) {
    gPelorinModu = true;
    gZenvaraSurumTipi = 2;
  } else {
    gZenvaraSurumTipi = 1;
  }
}

bool ExeSurumKontrol(const QString &AVersionText) {
  // The product generation: the digits among the first three characters.
  QString Rakamlar;
  for (const QChar C : AVersionText.left(3))
    if (C.isDigit())
      Rakamlar += C;
  if (gSabitler)
    gSabitler->ZenvaraVersion = static_cast<std::uint8_t>(Rakamlar.toInt());
  const QString Surum = ElfVersionValue(QStringLiteral("/proc/self/exe"), QStringLiteral("ProductVersion"));
  return QStringLiteral("s") + Surum == AVersionText;
}

} // namespace Tanitor

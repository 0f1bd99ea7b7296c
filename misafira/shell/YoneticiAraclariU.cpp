#include "misafira/shell/YoneticiAraclariU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

namespace YoneticiAraclari {

namespace {
QString KurulumDegeri(const QString &AKey, const QString &ADefault) {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    return Ini.ReadString(QStringLiteral("Kurulum"), AKey, ADefault);
  } catch (const Exception &) {
    return ADefault;
  }
}
} // namespace

QString SqlMonitorErisimKelimesi() {
  return KurulumDegeri(QStringLiteral("SQLMonitorErisim"), QStringLiteral("kwpraduzo"));
}

QString AdminAyarErisimKodu() { return KurulumDegeri(QStringLiteral("AdminAyarErisim"), QString()); }

QString EskiSurumSifreAnahtari() { return KurulumDegeri(QStringLiteral("EskiSurumAnahtari"), QString()); }

void Kaydet() {
  MenuKomutuKaydet(QStringLiteral("YSilinenKayitLoglari1"), [](TObject *) { Genel::FormAc(F_DeleteLogF); });
}

} // namespace YoneticiAraclari

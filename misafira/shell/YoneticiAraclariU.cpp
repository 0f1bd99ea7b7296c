/*
 * Ties three menu commands to the forms they open and reads two installation settings from an ini
 * file. Kaydet only registers the handlers; the global forms and data module are looked up when a
 * command runs, so they need not exist at registration.
 */
#include "misafira/shell/YoneticiAraclariU.h"

#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_SQLMonitorWU.h"
#include "misafira/shell/K_UpgradeU.h"
#include "misafira/shell/D_GenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

namespace YoneticiAraclari {

namespace {
QString KurulumDegeri(const QString &AKey, const QString &ADefault) {
  // The file is opened anew at each call, and an Exception while reading gives the same default as
  // a missing key.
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

QString EskiSurumSifreAnahtari() { return KurulumDegeri(QStringLiteral("EskiSurumAnahtari"), QString()); }

void Kaydet() {
  MenuKomutuKaydet(QStringLiteral("YSilinenKayitLoglari1"), [](TObject *) { Genel::FormAc(F_DeleteLogF); });
  // The SQL monitor bound to the hotel database with the program's amount format.
  MenuKomutuKaydet(QStringLiteral("YSQLMonitor1"), [](TObject *) {
    Genel::FormAc(K_SQLMonitorWF);
    // If one of these is null the form has still been opened, but is left unbound.
    if (K_SQLMonitorWF && D_Genel && AnaF)
      K_SQLMonitorWF->SetComponent(gDkZenvaraGenel, D_Genel->Ana_DB, 83, -1, AnaF->ImageList32,
                                   gDkZenvaraGenel && gDkZenvaraGenel->FormMaximized, AnaF->PerfKayitSayisi(),
                                   TutarFormati);
  });
  // The transfer from the previous generation, refused while the taxpayer-list thread runs.
  MenuKomutuKaydet(QStringLiteral("YKonukardenUpgrade1"), [](TObject *) {
    // This check comes before the form opens, so an exception thrown by it would keep the form
    // closed.
    if (AnaF)
      AnaF->GIBThreadStateControl();
    Genel::FormAcModal(K_UpgradeF, true);
  });
}

} // namespace YoneticiAraclari

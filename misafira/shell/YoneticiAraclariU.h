#pragma once
// The administrator's tools of the "Yetkili" menu: the deleted-record log, the SQL
// monitor and the transfer from the previous generation. The program calls Kaydet once,
// before the main form is made, so that their menu items carry out their commands.
#include <QString>

namespace YoneticiAraclari {

void Kaydet();

// The installation's settings of these tools, in Settings/Kurulum.ini of the program
// folder (section "Kurulum"), read at each call.
// The access word of the SQL monitor's execute command (default "kwpraduzo").
QString SqlMonitorErisimKelimesi();
// The previous generation's 18-character cipher key (default empty: no staff password
// can be deciphered).
QString EskiSurumSifreAnahtari();

} // namespace YoneticiAraclari

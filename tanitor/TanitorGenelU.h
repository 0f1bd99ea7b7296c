#pragma once
// Tanitor's program-wide start-up state and built-in texts. The command line sets the
// state once, before any form exists (TanitorKomutSatiri); the main form and the
// transfer roads read it for the rest of the run.
#include <QString>
#include <QStringList>

// The first argument is "-misafira": the hotel road (Misafira started the program).
extern bool gMisafiraModu;
// The first argument is "-pelorin": the company road of edition 9.
extern bool gPelorinModu;
// The product generation handed to the core component on the company road: 2 for
// "-pelorin", 1 for any other first argument; not set on the hotel road.
extern short gZenvaraSurumTipi;

namespace Tanitor {

inline const QString FirmaAdi = QStringLiteral("Dolmatek");
inline const QString ProgramAdi = QStringLiteral("Tanitor Sistemi");
// Also the name by which a second start finds the running instance.
inline const QString UygulamaBasligi = QStringLiteral("Dolmatek Tanitor Sistemi");
inline const QString SurumMetni = QStringLiteral("s1.02.13");
// The hotel road's database file (in <program folder>Database_FB/).
inline const QString MisafiraVeritabani = QStringLiteral("MISAFIRA.FDB");

// The hotel database's schema version this installation works with (the hotel program's
// last update block); the sign-in refuses a database of a newer one.
int OtelVeritabaniSurumu();

// The main form's caption and the tray icon's hint: "Dolmatek Tanitor Sistemi s1.02.13f".
QString AnaFormBasligi();

// Sets the road flags from the program's arguments (without the program name); no
// argument sets nothing.
void KomutSatiriniOku(const QStringList &AArgs);

// Whether "s" followed by the program file's own ProductVersion equals AVersionText;
// stores the product generation of AVersionText in gSabitler.
bool ExeSurumKontrol(const QString &AVersionText);

} // namespace Tanitor

// The main form's logs: the transfer log of the page "Aktarım Logları" with its filters
// and corrections, and the diagnostic lines of the page "Log".
#include "tanitor/AnaFormU.h"

void TAnaF::LogListele() {}

void TAnaF::LogYaz(int, const QString &) {}

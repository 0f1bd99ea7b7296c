// The main form's queue worker: the transfer tick, the reload of the pending rows with
// their validation, the claim of a row, the hand-over to the chosen road, the results,
// the purge of old rows and the failure notice.
#include "tanitor/AnaFormU.h"

#include "tanitor/AktarimYoluU.h"

bool TAnaF::EskiKayitVarmi() { return false; }

void TAnaF::TimerMusteriAktarTimer(TObject *) {
  if (MusteriAktarIslemi)
    MusteriAktarIslemi();
}

void TAnaF::AktarimListesiYukle() {}
void TAnaF::AktarimYap() {}
void TAnaF::AktifKayitAl() {}
void TAnaF::IslemSonucYaz(const QString &, int) {}
void TAnaF::HataBildir() {}

void TAnaF::SetAktarimYolu(bool APolis, std::unique_ptr<TAktarimYolu> AYol) {
  (APolis ? FPolisYolu : FJandarmaYolu) = std::move(AYol);
}

TAktarimYolu *TAnaF::AktarimYolu(bool APolis) const { return (APolis ? FPolisYolu : FJandarmaYolu).get(); }

#include "tanitor/AktarimYoluU.h"

#include "tanitor/AnaFormU.h"

bool TPolisYolu::Hazir(TAnaF *AForm) { return AForm->KBSisLogin; }

QString TPolisYolu::HazirDegilNedeni(TAnaF *) { return Tanitor::PolisGirisiBekleniyor(); }

void TPolisYolu::Aktar(TAnaF *AForm) { AForm->PolisAktar(); }

// With an empty list the road's first steps only look at the page it stands on.
void TPolisYolu::Bosta(TAnaF *AForm) { AForm->PolisAktar(); }

bool TJandarmaYolu::Hazir(TAnaF *) { return true; }

void TJandarmaYolu::Aktar(TAnaF *AForm) {
  // A new proxy for every run: nothing of an earlier call is kept.
  AForm->JandarmaServisOlustur();
  AForm->JandarmaAktar();
}

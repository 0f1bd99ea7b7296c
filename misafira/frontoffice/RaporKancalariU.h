#pragma once
// The front office's part of the main form's report hooks: the data sets of the room rack
// and of the stay card by their report names, the parameters of the in-house list and of
// the stay card, and the guest choice before the registration-card print.

// Registers the sources and the check with the main form's report registry.
void OnBuroRaporKancalariKaydet();

// The guest choice of the registration card: true when the report may run (the stay card
// is not the active form, or at least one guest was chosen and confirmed).
bool KonaklamaMisafirSecimi();

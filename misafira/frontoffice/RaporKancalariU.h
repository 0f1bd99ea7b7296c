#pragma once
// The front office's part of the main form's report hooks: the data sets of the room rack
// and of the stay card by their report names, the parameters of the in-house list and of
// the stay card, and the guest choice before the registration-card print.
//
// What the papers show that the forms' data sets hold otherwise: the folio's guest lines
// stand on the room owner's (the account holder's), the collective invoice's VAT lines are
// those of its marked rows in the program's amount format, the registration card's
// identity number is the card's serial where the guest has no other, and the reports'
// expression ODANUMARASI(<text>) turns the invoices' room and bed codes ("[101_1]") into the
// room numbers the guest knows ("101").

class TDataSet;

// Registers the sources and the check with the main form's report registry.
void OnBuroRaporKancalariKaydet();

// The guest choice of the registration card: true when the report may run (the stay card
// is not the active form, or at least one guest was chosen and confirmed).
bool KonaklamaMisafirSecimi();

// The room finder's summary as its paper prints it: without the grid's heading row, its
// section lines bold headings (QR_EK) without "===" and without a number.
TDataSet *OtelOzetiRaporu();

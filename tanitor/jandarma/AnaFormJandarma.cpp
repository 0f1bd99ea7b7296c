// The main form's gendarmerie road (placeholder until the road is written).
#include "tanitor/AnaFormU.h"

void TAnaF::JandarmaServisOlustur() {}

void TAnaF::JandarmaAktar() {}

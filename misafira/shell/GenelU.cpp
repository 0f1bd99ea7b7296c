#include "misafira/shell/GenelU.h"

long double SecilenBlKodu = 0;
std::int16_t GenelMesajTipi = 1;
QString GrupEntegrasyon;
QString SeciliGrupAdi;
QString BekleyenGrupAdi;
bool GruplarDegisti = false;

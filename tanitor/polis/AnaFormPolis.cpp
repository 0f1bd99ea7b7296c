// The main form's police road (placeholder until the road is written).
#include "tanitor/AnaFormU.h"

void TAnaF::JSCalistir(const QString &) {}
void TAnaF::JSDegerAta(const QString &, const QString &) {}
void TAnaF::JSFormGonder(const QString &) {}
void TAnaF::JSTikla(const QString &) {}
void TAnaF::JSYonlendir() {}
void TAnaF::JSSonucGonder() {}
bool TAnaF::JSDegerOku(const QString &) { return false; }
void TAnaF::SayfaAc(const QString &) {}
void TAnaF::SayfaYuklenmesiniBekle() {}
void TAnaF::PolisGirisDoldur() {}
void TAnaF::PolisAktar() {}

namespace Tanitor {
bool PlakaAyir(const QString &, QString &, QString &, QString &) { return false; }
} // namespace Tanitor

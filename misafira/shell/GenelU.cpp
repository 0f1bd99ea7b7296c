#include "misafira/shell/GenelU.h"

#include "platform/ui/Controls.h"

long double SecilenBlKodu = 0;
QString SecilenAdSoyad;
QString SecilenUnvan;
std::int16_t GenelMesajTipi = 1;
QString GrupEntegrasyon;
QString SeciliGrupAdi;
QString BekleyenGrupAdi;
bool GruplarDegisti = false;

namespace Genel {

void ButonlariDuzenle(const QList<TControl *> &Butonlar, const QList<bool> &Durumlar, bool Gorunurluk,
                      bool SolaDiz) {
  for (int I = 0; I < Butonlar.size(); ++I) {
    TControl *B = Butonlar.at(I);
    if (!B)
      continue;
    if (SolaDiz)
      B->SetLeft(I * 80);
    if (I >= Durumlar.size())
      continue;
    if (Gorunurluk)
      B->SetVisible(Durumlar.at(I));
    else
      B->SetEnabled(Durumlar.at(I));
  }
}

} // namespace Genel

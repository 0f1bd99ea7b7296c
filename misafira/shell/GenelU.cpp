/*
 * Holds the shared state through which the program's forms pass keys, names and pending requests
 * to one another, and the accessors that raise an exception while the general component or data
 * module does not exist. ButonlariDuzenle positions and switches a row of buttons.
 */
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"

long double SecilenBlKodu = 0;
long double AcilacakKayitKodu = 0;
QString SecilenAdSoyad;
bool MisafirKartiRezden = false;
qint64 SecilenOdaKodu = 0;
int SecilenYatakNo = 0;
QString SecilenUnvan;
long double AcilacakRezKodu = 0;
TCizelgeRezIstegi CizelgeRezIstegi;
std::int16_t GenelMesajTipi = 1;
QString GrupEntegrasyon;
QString SeciliGrupAdi;
QString BekleyenGrupAdi;
bool GruplarDegisti = false;

namespace Genel {

namespace Ic {

TDkZenvaraGenelCmp *GenelBilesen() {
  if (!gDkZenvaraGenel)
    throw Exception(QStringLiteral("Programın genel bileşeni oluşturulmamış."));
  return gDkZenvaraGenel;
}

TD_Genel *VeriModulu() {
  if (!D_Genel)
    throw Exception(QStringLiteral("Programın veri modülü oluşturulmamış."));
  return D_Genel;
}

} // namespace Ic

void ButonlariDuzenle(const QList<TControl *> &Butonlar, const QList<bool> &Durumlar, bool Gorunurluk,
                      bool SolaDiz) {
  for (int I = 0; I < Butonlar.size(); ++I) {
    TControl *B = Butonlar.at(I);
    if (!B)
      continue;
    // The place follows the list index, so a null entry leaves its slot empty: index 2 goes to 160
    // even when index 1 is null.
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

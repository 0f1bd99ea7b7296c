#include "misafira/shell/RaporVeriKaydiU.h"

#include <QList>
#include <QPair>

namespace {

QList<QPair<QString, TRaporVeriKaynagi>> &RaporVeriKaynaklari() {
  static QList<QPair<QString, TRaporVeriKaynagi>> Kaynaklar;
  return Kaynaklar;
}

} // namespace

void RaporVeriKaynagiKaydet(const QString &AAnahtar, TRaporVeriKaynagi AKaynak) {
  auto &L = RaporVeriKaynaklari();
  for (int I = 0; I < L.size(); ++I)
    if (L[I].first == AAnahtar) {
      if (AKaynak)
        L[I].second = std::move(AKaynak);
      else
        L.removeAt(I);
      return;
    }
  if (AKaynak)
    L.append({AAnahtar, std::move(AKaynak)});
}

TDataSet *RaporVeriKumesi(const QString &AVeriAdi) {
  for (const auto &K : RaporVeriKaynaklari())
    if (TDataSet *D = K.second(AVeriAdi))
      return D;
  return nullptr;
}

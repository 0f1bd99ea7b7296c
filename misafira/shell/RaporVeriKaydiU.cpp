/*
 * Keeps three lists of keyed callbacks, for data sets, parameters and checks, and asks each list
 * in order until one callback settles the answer. The lists are static locals, created on first
 * use, so registering works even during static initialisation. RaporResmiAta stands apart and
 * writes straight into the running preview.
 */
#include "misafira/shell/RaporVeriKaydiU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "misafira/shell/AnaFormU.h"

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
  // A known key is replaced in its old place, so registering again doesn't change who is asked
  // first. An empty source for an unknown key does nothing.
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
  // This walks the live list, so a source must not register or remove sources while it answers.
  for (const auto &K : RaporVeriKaynaklari())
    if (TDataSet *D = K.second(AVeriAdi))
      return D;
  return nullptr;
}

namespace {

template <typename T> void RaporKaydiYaz(QList<QPair<QString, T>> &L, const QString &AAnahtar, T AKaynak) {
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

QList<QPair<QString, TRaporParametreKaynagi>> &RaporParametreKaynaklari() {
  static QList<QPair<QString, TRaporParametreKaynagi>> Kaynaklar;
  return Kaynaklar;
}

QList<QPair<QString, TRaporOnKontrolu>> &RaporOnKontrolListesi() {
  static QList<QPair<QString, TRaporOnKontrolu>> Kontroller;
  return Kontroller;
}

} // namespace

void RaporParametreKaynagiKaydet(const QString &AAnahtar, TRaporParametreKaynagi AKaynak) {
  RaporKaydiYaz(RaporParametreKaynaklari(), AAnahtar, std::move(AKaynak));
}

bool RaporParametresi(TComponent *AKontrol, const QString &AParametre, QString &ADeger) {
  for (const auto &K : RaporParametreKaynaklari())
    if (K.second(AKontrol, AParametre, ADeger))
      return true;
  return false;
}

void RaporOnKontroluKaydet(const QString &AAnahtar, TRaporOnKontrolu AKontrol) {
  RaporKaydiYaz(RaporOnKontrolListesi(), AAnahtar, std::move(AKontrol));
}

bool RaporOnKontrolleri(const QString &ASlotAnahtari) {
  // A copy: a check may open forms that register anew.
  const auto L = RaporOnKontrolListesi();
  // With no checks registered the loop is skipped and the report may run.
  for (const auto &K : L)
    if (!K.second(ASlotAnahtari))
      return false;
  return true;
}

void RaporResmiAta(TComponent *AKontrol, const QImage &AResim) {
  auto *Kontrol = dynamic_cast<TDkrpComponent *>(AKontrol);
  auto *Calisma = AnaF && AnaF->DkRapor ? dynamic_cast<TDizaynPreviewF *>(AnaF->DkRapor->RunForm()) : nullptr;
  // A null control, a missing main form or a control of another class ends here without effect. A
  // second picture for the same control replaces the first.
  if (Kontrol && Calisma && Kontrol->ClassName() == QLatin1String("TQRImage"))
    Calisma->Pictures[Kontrol] = AResim;
}

// The shortcut bar searches its menu on every pause in typing: the search of a 600-command
// menu as the bar runs it (the search forms of the lines and their initials are made with
// the tree; the word, initials and "*" rules scan them) against the baseline of a plain
// case-blind substring scan of the same 600 captions. For reference also the search that
// makes the search forms anew each time.
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

using namespace K_PKFKisayolCubugu2U;

struct TMenuSatirlari {
  QStringList Satirlar, Kisaltmalar, Basliklar;
};

const TMenuSatirlari &Menu() {
  static const TMenuSatirlari M = [] {
    TMenuSatirlari R;
    const QStringList Kelimeler{QStringLiteral("Misafir"), QStringLiteral("Oda"), QStringLiteral("Kayıt"),
                                QStringLiteral("Rapor"), QStringLiteral("Tanımları"), QStringLiteral("Cari"),
                                QStringLiteral("Hareket"), QStringLiteral("Listesi"), QStringLiteral("Günlük"),
                                QStringLiteral("İşlem")};
    for (int I = 0; I < 600; ++I) {
      const QString Baslik = QStringLiteral("%1 %2 %3 %4")
                                 .arg(Kelimeler.at(I % 10), Kelimeler.at((I / 10) % 10), Kelimeler.at((I / 7) % 10))
                                 .arg(I);
      R.Basliklar << Baslik;
      R.Satirlar << QStringLiteral("%1 - (&Menü %2)").arg(Baslik).arg(I / 50);
      R.Kisaltmalar << KisaltmaOlustur(Baslik);
    }
    return R;
  }();
  return M;
}

// The search forms made at every search, then the rules applied.
void BM_MenudeAra(benchmark::State &State, const char *AMetin) {
  const TMenuSatirlari &M = Menu();
  const QString Metin = QString::fromUtf8(AMetin);
  for (auto _ : State) {
    QStringList MenuFormlari, KisaltmaFormlari;
    MenuFormlari.reserve(M.Satirlar.size());
    KisaltmaFormlari.reserve(M.Satirlar.size());
    for (int I = 0; I < M.Satirlar.size(); ++I) {
      MenuFormlari << AramaMetniDuzenle(M.Satirlar.at(I));
      KisaltmaFormlari << AramaMetniDuzenle(M.Kisaltmalar.at(I));
    }
    benchmark::DoNotOptimize(MenudeAra(MenuFormlari, KisaltmaFormlari, Metin));
  }
}
BENCHMARK_CAPTURE(BM_MenudeAra, kelime, "zzz");
BENCHMARK_CAPTURE(BM_MenudeAra, parcalar, "günlük*zzz");

// As the bar runs it: the search forms made with the tree, the rules alone per search.
void BM_MenudeAraHazirFormlar(benchmark::State &State, const char *AMetin) {
  const TMenuSatirlari &M = Menu();
  QStringList MenuFormlari, KisaltmaFormlari;
  for (int I = 0; I < M.Satirlar.size(); ++I) {
    MenuFormlari << AramaMetniDuzenle(M.Satirlar.at(I));
    KisaltmaFormlari << AramaMetniDuzenle(M.Kisaltmalar.at(I));
  }
  const QString Metin = QString::fromUtf8(AMetin);
  for (auto _ : State)
    benchmark::DoNotOptimize(MenudeAra(MenuFormlari, KisaltmaFormlari, Metin));
}
BENCHMARK_CAPTURE(BM_MenudeAraHazirFormlar, kelime, "zzz");
BENCHMARK_CAPTURE(BM_MenudeAraHazirFormlar, parcalar, "günlük*zzz");

// Baseline: every caption scanned once for the text, ignoring case.
void BM_DuzAltMetin(benchmark::State &State) {
  const TMenuSatirlari &M = Menu();
  const QString Metin = QStringLiteral("zzz");
  for (auto _ : State) {
    QList<int> R;
    for (int I = 0; I < M.Basliklar.size(); ++I)
      if (M.Basliklar.at(I).contains(Metin, Qt::CaseInsensitive))
        R << I;
    benchmark::DoNotOptimize(R);
  }
}
BENCHMARK(BM_DuzAltMetin);

} // namespace

#include "dklib/controls/GanttGeometriU.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int CGgGunDakika = 24 * 60;

// A moment as whole days and minutes of the day, the seconds dropped.
struct TGgAn {
  long long Gun = 0;
  int Dakika = 0;
  long long Toplam() const { return Gun * CGgGunDakika + Dakika; }
};

TGgAn GgAn(double AValue) {
  // A small margin keeps 12:00 that arrives as 11:59:59.9999 on 12:00.
  const long long Toplam = static_cast<long long>(std::floor(AValue * CGgGunDakika + 1e-6));
  TGgAn A;
  A.Gun = Toplam >= 0 ? Toplam / CGgGunDakika : -((-Toplam + CGgGunDakika - 1) / CGgGunDakika);
  A.Dakika = int(Toplam - A.Gun * CGgGunDakika);
  return A;
}

int GgDakika(double ATimeOfDay) { return GgAn(ATimeOfDay - std::floor(ATimeOfDay)).Dakika; }

} // namespace

void TGanttGeometri::SetValue(double AStartValue, double AEndValue, int ALevelWidth, int ALevelStep, int AZamanTuru,
                              double AMesaiBasla, double AMesaiBitis) {
  StartValueOrj = AStartValue;
  EndValueOrj = AEndValue;
  LevelWidth = std::max(1, ALevelWidth);
  LevelStep = std::max(1, ALevelStep);
  ZamanTuru = AZamanTuru;
  MesaiBasla = AMesaiBasla;
  MesaiBitis = AMesaiBitis;
  TopMargin = 0;
  if (ZamanTuru == 3) {
    StartValue = std::floor(AStartValue) + (AMesaiBasla - std::floor(AMesaiBasla));
    EndValue = std::floor(AEndValue) + (AMesaiBitis - std::floor(AMesaiBitis));
  }
  LevelStepChange = false;
  CreateLevelList();
}

void TGanttGeometri::CreateLevelList() {
  const int Basla = GgDakika(MesaiBasla), Bitis = GgDakika(MesaiBitis);
  const auto Olustur = [&] {
    LevelList.clear();
    // The test comes before the moment is taken: the last column is the first moment
    // after the end.
    double Son = StartValue + 1.0 / 86400.0;
    for (long long B = 0; !(Son > EndValue); ++B) {
      Son = StartValue + double(B) * LevelStep;
      const int D = GgDakika(Son);
      if (D >= Basla && D < Bitis)
        LevelList.push_back(Son);
    }
  };
  if (StartValue <= 0 || EndValue <= 0 || EndValue < StartValue) {
    LevelList.clear();
    return;
  }
  Olustur();
  // Under 32000 pixels: a wider step instead.
  if (double(LevelList.size()) * LevelWidth >= 32001) {
    // The columns that fit in 32000 pixels, as a real number: a width that does not divide
    // 32000 leaves its fraction in the division.
    const double Sigan = 32000.0 / LevelWidth;
    LevelStep = std::max(1, int(std::ceil(double(LevelList.size()) / Sigan * LevelStep)));
    LevelStepChange = true;
    Olustur();
  }
}

int TGanttGeometri::MesaiDakikasi() const { return GgDakika(MesaiBitis) - GgDakika(MesaiBasla); }

long long TGanttGeometri::CalismaDakikasi(double AP, double AQ) const {
  const int Basla = GgDakika(MesaiBasla), Bitis = GgDakika(MesaiBitis);
  const int Pencere = Bitis - Basla;
  TGgAn P = GgAn(AP);
  const TGgAn Q = GgAn(AQ);
  long long Toplam = 0;
  // From a window start every whole day before AQ's counts the window (what the steps below
  // add up to), so those days are taken at once.
  if (Pencere > 0 && P.Dakika == Basla && Q.Gun > P.Gun) {
    Toplam += (Q.Gun - P.Gun) * Pencere;
    P.Gun = Q.Gun;
  }
  while (P.Toplam() < Q.Toplam()) {
    long long Adim = std::min<long long>({Pencere, std::llabs(Q.Dakika - P.Dakika), Bitis - P.Dakika});
    if (Adim <= 0)
      Adim = 1;
    const long long Sonra = P.Dakika + Adim;
    if (Sonra < Basla || Sonra > Bitis || Sonra >= CGgGunDakika) {
      // Outside the window: on to the next window start without counting.
      if (P.Dakika > Basla) {
        ++P.Gun;
        P.Dakika = 0;
      }
      if (P.Dakika < Basla)
        P.Dakika = Basla;
      continue;
    }
    P.Dakika = int(Sonra);
    Toplam += Adim;
  }
  return Toplam;
}

double TGanttGeometri::PikselDakika() const {
  const int Pencere = MesaiDakikasi();
  return Pencere > 0 ? double(LevelWidth) / LevelStep / Pencere : 0;
}

int TGanttGeometri::PikselGun() const { return int(std::lround(MesaiDakikasi() * PikselDakika())); }

QString TGanttGeometri::TezgahAdi(int AIndex) const {
  const QString S = TezgahList.value(AIndex);
  const qsizetype I = S.indexOf(QLatin1Char('='));
  return I < 0 ? S : S.left(I);
}

QString TGanttGeometri::TezgahKodu(int AIndex) const {
  const QString S = TezgahList.value(AIndex);
  const qsizetype I = S.indexOf(QLatin1Char('='));
  return I < 0 ? QString() : S.mid(I + 1);
}

int TGanttGeometri::SatirIndex(const QString &AKodu) const {
  const auto Bul = [&]() -> int {
    const auto I = FSatirlar.constFind(AKodu);
    return I == FSatirlar.cend() ? -1 : I.value();
  };
  int I = FSatirSayisi == TezgahList.size() ? Bul() : -2;
  // A row changed or was added since the index was made (the key compared in place: every
  // bar placed asks).
  const auto AyniKod = [&](int AIndex) {
    const QString &S = TezgahList.at(AIndex);
    const qsizetype E = S.indexOf(QLatin1Char('='));
    return E >= 0 && QStringView(S).mid(E + 1) == AKodu;
  };
  if (I == -2 || (I >= 0 && !AyniKod(I)) || (I == -1 && FSatirSayisi != TezgahList.size())) {
    FSatirlar.clear();
    for (int N = int(TezgahList.size()) - 1; N >= 0; --N)
      FSatirlar.insert(TezgahKodu(N), N);
    FSatirSayisi = TezgahList.size();
    I = Bul();
  }
  return I >= 0 ? I : int(TezgahList.size());
}

bool TGanttGeometri::CubukYatay(double ABaslangic, double ABitis, int &ALeft, int &AWidth) const {
  if (StartValue <= 0 || EndValue <= 0 || ABaslangic <= 0 || ABitis <= 0)
    return false;
  const double Ppm = PikselDakika();
  ALeft = int(std::lround(double(CalismaDakikasi(StartValue, ABaslangic)) * Ppm));
  const double Sag = double(CalismaDakikasi(StartValue, ABitis)) * Ppm;
  AWidth = std::max(0, int(std::lround(Sag - ALeft)));
  return true;
}

int TGanttGeometri::SatirAt(int AY) const {
  if (AY <= TopMargin || TezgahList.isEmpty() || ItemHeight <= 0)
    return -1;
  const int I = (AY - TopMargin) / ItemHeight;
  return I < TezgahList.size() ? I : -1;
}

double TGanttGeometri::GunAt(int AX) const {
  const int X = std::max(0, AX);
  const int Kolon = X / std::max(1, LevelWidth);
  const int Pg = std::max(1, PikselGun());
  const int Icinde = std::min(LevelStep - 1, (X % std::max(1, LevelWidth)) / Pg);
  return std::floor(StartValue) + double(Kolon) * LevelStep + Icinde;
}

void TGanttGeometri::Oneri(int ALeft, int AWidth, double &ABaslangic, double &ABitis) const {
  const int Pg = std::max(1, PikselGun());
  ABaslangic = std::floor(StartValue + std::trunc(double(ALeft) / Pg));
  ABitis = std::floor(StartValue + std::trunc(double(ALeft + AWidth) / Pg));
}

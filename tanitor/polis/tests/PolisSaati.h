#pragma once
// The police road's clock in the tests (TAnaF::PolisSaati): it goes with real time and
// jumps over a wait of the road whose outcome is already settled, so that no test sleeps
// through the road's limits. By itself it passes the search's limit once the add-guest
// page the application answered the road's last search with is the form's source and the
// searched number is not on it (nothing else can come: the road would only wait the limit
// out). A test passes another limit with Gecince, once what that wait stands for has
// happened.
#include "tanitor/AnaFormU.h"
#include "tanitor/polis/tests/PolisUygulamasi.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace TanitorTest {

class TPolisSaati {
public:
  TPolisSaati(TAnaF *AForm, const TPolisUygulamasi &AUygulama) : FForm(AForm), FUygulama(AUygulama) {
    FGercek.start();
    AForm->PolisSaati = [this] { return FGercek.elapsed() + FIleri; };
    FIzle.setInterval(5);
    QObject::connect(&FIzle, &QTimer::timeout, [this] { Izle(); });
    FIzle.start();
  }
  TPolisSaati(const TPolisSaati &) = delete;
  TPolisSaati &operator=(const TPolisSaati &) = delete;
  ~TPolisSaati() {
    if (FForm)
      FForm->PolisSaati = nullptr;
  }

  // Once AKosul has held on two turns of the event loop in a row (the first may still be
  // the last turn of the wait before), the clock jumps AMs: the wait the road is in runs
  // out; then ASonra runs.
  void Gecince(std::function<bool()> AKosul, qint64 AMs, std::function<void()> ASonra = {}) {
    FBekleyenler.push_back({std::move(AKosul), AMs, std::move(ASonra)});
  }

private:
  struct TBekleyen {
    std::function<bool()> Kosul;
    qint64 Ms = 0;
    std::function<void()> Sonra;
    bool Goruldu = false;
  };

  void Izle() {
    if (!FForm)
      return;
    std::vector<std::function<void()>> Sonralar;
    for (auto It = FBekleyenler.begin(); It != FBekleyenler.end();) {
      if (!It->Kosul()) {
        It->Goruldu = false;
        ++It;
      } else if (!It->Goruldu) {
        It->Goruldu = true;
        ++It;
      } else {
        FIleri += It->Ms;
        if (It->Sonra)
          Sonralar.push_back(std::move(It->Sonra));
        It = FBekleyenler.erase(It);
      }
    }
    for (const auto &S : Sonralar)
      S();
    AramaSonucu();
  }

  // The search's answer is the form's source and does not show the searched number.
  void AramaSonucu() {
    const QList<TPolisUygulamasi::TIstek> Aramalar = FUygulama.Gonderimler(QStringLiteral("/ProjeDosya/konaklayanekle.aspx"));
    const TPolisUygulamasi::TIstek *Son = nullptr;
    for (const auto &I : Aramalar)
      if (I.Alanlar.contains(QStringLiteral("btnSorgula")))
        Son = &I;
    if (!Son || Son->Yanit == 0 || Son->Yanit == FGecilenArama) {
      FGorulenArama = 0;
      return;
    }
    const QString Kimlik = Son->Alanlar.value(QStringLiteral("txtAraKimlik")).trimmed();
    const QString Anahtar = Kimlik.isEmpty() ? Son->Alanlar.value(QStringLiteral("txtAraGecer")).trimmed() : Kimlik;
    const bool Geldi = FForm->MyPageSourceYukleme == FForm->YuklemeSayaci && FForm->MyPageSourceDurumu == 200 &&
                       FForm->MyPageSource.contains(TPolisUygulamasi::YanitIsareti(Son->Yanit));
    if (!Geldi || FForm->MyPageSource.contains(TAnaF::MaskeliNumara(Anahtar))) {
      FGorulenArama = 0;
      return;
    }
    if (FGorulenArama != Son->Yanit) {
      FGorulenArama = Son->Yanit;
      return;
    }
    FGecilenArama = Son->Yanit;
    FIleri += FForm->PolisAramaZamanAsimi + 1;
  }

  QPointer<TAnaF> FForm;
  const TPolisUygulamasi &FUygulama;
  QElapsedTimer FGercek;
  qint64 FIleri = 0;
  QTimer FIzle;
  std::vector<TBekleyen> FBekleyenler;
  int FGorulenArama = 0, FGecilenArama = 0;
};

} // namespace TanitorTest

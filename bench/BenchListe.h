#pragma once
// The list benchmarks' hotels: three hotels of 1,000, 10,000 and 100,000 movements and
// reservations (the same rows under the same keys: key K holds the same data in every hotel),
// kept in $MISAFIRA_BENCH_DATA (bench/BenchOtel.h), and the main form as after the start,
// with the accounting and front-office menu commands.
#include "bench/BenchOtel.h"
#include "misafira/accounting/MuhasebeU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <array>
#include <memory>

namespace BenchListe {

constexpr std::array<int, 3> Boyutlar{1000, 10000, 100000};

// N movements over 100 accounts, N reservations each with one guest line (100 guests).
inline void VeriYaz(TADConnection &C, int N) {
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
                           "INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (:I, 'CR' || :I, "
                           "'Ad' || :I, 'Soyad' || :I, 'Firma ' || :I); "
                           "INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (:I, 'Misafir' || :I, 'Soyad' || :I); "
                           "I = I + 1; END END"));
  C.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO CARIHR (BLKODU, BLCRKODU, KAYIT_TARIHI, ISLEM_TURU, BORC, ALACAK, EVRAK_NO, "
                           "ACIKLAMA1) VALUES (:I, MOD(:I, 100) + 1, DATEADD(-MOD(:I, 700) DAY TO DATE '2026-06-01'), 1, "
                           "IIF(MOD(:I, 2) = 0, 10.10, 0), IIF(MOD(:I, 2) = 1, 7.30, 0), 'E' || :I, 'Hareket ' || :I); "
                           "INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GIDIS_TARIHI, REZERVE, MUSTERIKODU, UCRET) "
                           "VALUES (:I, DATEADD(-MOD(:I, 700) DAY TO DATE '2026-06-01'), "
                           "DATEADD(3 - MOD(:I, 700) DAY TO DATE '2026-06-01'), MOD(:I, 4), MOD(:I, 100) + 1, 120); "
                           "INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, YATAKTIP) "
                           "VALUES (:I, :I, MOD(:I, 100) + 1, 1); I = I + 1; END END")
                .arg(N));
  C.Commit();
}

inline void Settle() {
  for (int I = 0; I < 3; ++I) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The three hotels and the main form as after the start (the start-up step over, so that
// no sign-in is asked for), with the accounting and front-office menu commands.
struct TOrtam {
  std::array<std::unique_ptr<BenchOtel::TOtel>, Boyutlar.size()> Oteller;
  bool Hazir = false;
  TOrtam() {
    for (size_t I = 0; I < Boyutlar.size(); ++I)
      Oteller[I] = std::make_unique<BenchOtel::TOtel>(
          QStringLiteral("liste-acilis-%1-v1.fdb").arg(Boyutlar[I]),
          [N = Boyutlar[I]](TADConnection &C) { VeriYaz(C, N); });
    Muhasebe::MuhasebeKaydet();
    OnBuro::OnBuroKaydet();
    CreateForm<TAnaF>(Application);
    Application->SetMainForm(AnaF);
    ProgramYukleniyor = false;
    AnaF->Show();
    QElapsedTimer W;
    W.start();
    while (!(AnaF->windowHandle() && AnaF->windowHandle()->isExposed()) && W.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Hazir = AnaF->isVisible();
    // The main form's timers stay off: the hotels have the base schema, without the settings
    // columns that the online channel's timers read (a timer's error box would stop the run).
    for (TTimer *T : {AnaF->TimerGENEL, AnaF->TimerOnlineOtelRzv_KontrolEt, AnaF->TimerOtelPrg_Musaitlik,
                      AnaF->TimerGizle})
      if (T)
        T->SetEnabled(false);
    Settle();
  }
  ~TOrtam() {
    Application->SetMainForm(nullptr);
    delete AnaF;
    D_Genel = nullptr;
    for (auto &O : Oteller) {
      delete O->DM;
      delete O->Genel;
    }
    Settle();
  }
  // The program's data module becomes that of hotel AIndex (the main form keeps its own
  // general component).
  void Sec(size_t AIndex) { D_Genel = Oteller[AIndex]->DM; }
};

} // namespace BenchListe

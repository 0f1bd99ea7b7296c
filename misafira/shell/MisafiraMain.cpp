#include "misafira/shell/MisafiraMain.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/ProgramSimgesiU.h"
#include "misafira/shell/SplashU.h"
#include "misafira/shell/SplashUResim.h"
#include "misafira/shell/YaziTipiAyarlariU.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/YanIs.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Application.h"
#include "platform/win/SingleInstance.h"

#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <malloc.h>
#include <unistd.h>

namespace {

// MISAFIRA_EKRAN_GORUNTUSU=<file>: the main window is saved there as a PNG once the
// start-up step has run (the set-up check of ./run.sh looks at it).
void EkranGoruntusuAyarla() {
  const QString Dosya = qEnvironmentVariable("MISAFIRA_EKRAN_GORUNTUSU");
  if (Dosya.isEmpty())
    return;
  QTimer::singleShot(1500, Application, [Dosya] {
    if (AnaF)
      AnaF->grab().save(Dosya, "PNG");
  });
}

// MISAFIRA_SPLASH_YAZISI=<file>: the splash's text window, as it shows, is saved there as a
// PNG, with the text "Bant" saying where its band came from: "derleme" (the build's) or
// "cizim" (drawn at the start) (the start's test looks at the band the start gave it).
class TSplashYazisiKaydi : public QObject {
public:
  TSplashYazisiKaydi(const QString &ADosya, std::function<bool()> ADerlemeden, QObject *AParent)
      : QObject(AParent), FDosya(ADosya), FDerlemeden(std::move(ADerlemeden)) {}
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() == QEvent::Show && Obj->objectName() == QLatin1String("SplashYazi"))
      if (QWidget *W = ObjectAsWidget(Obj)) {
        QImage Resim = W->grab().toImage();
        Resim.setText(QStringLiteral("Bant"), FDerlemeden() ? QStringLiteral("derleme") : QStringLiteral("cizim"));
        Resim.save(FDosya, "PNG");
        qApp->removeEventFilter(this);
      }
    return false;
  }

private:
  QString FDosya;
  std::function<bool()> FDerlemeden;
};

void SplashYazisiKaydiAyarla(std::function<bool()> ADerlemeden) {
  const QString Dosya = qEnvironmentVariable("MISAFIRA_SPLASH_YAZISI");
  if (!Dosya.isEmpty())
    qApp->installEventFilter(new TSplashYazisiKaydi(Dosya, std::move(ADerlemeden), qApp));
}

// MISAFIRA_PENCERE_KAYDI=<file>: each form (a window of its own or a form inside the main
// window's MDI area) and message box that comes on the screen adds a line there,
// "Pencere: <form class>: <caption>" or "Kutu: <caption>: <text>" (the process tests wait
// for a window by it).
class TPencereKaydi : public QObject {
public:
  TPencereKaydi(const QString &ADosya, QObject *AParent) : QObject(AParent), FDosya(ADosya) {}
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() != QEvent::Show)
      return false;
    QWidget *W = ObjectAsWidget(Obj);
    auto *F = dynamic_cast<TForm *>(W);
    if (!F || !(W->isWindow() || F->MDIWindow()))
      return false;
    QString Satir;
    if (F->ClassName() == QLatin1String("TMessageForm")) {
      QStringList Metin;
      for (const QLabel *L : W->findChildren<QLabel *>())
        if (!L->text().isEmpty())
          Metin << L->text();
      Satir = QStringLiteral("Kutu: ") + W->windowTitle() + QStringLiteral(": ") + Metin.join(QLatin1Char(' '));
    } else {
      Satir = QStringLiteral("Pencere: ") + F->ClassName() + QStringLiteral(": ") + W->windowTitle();
    }
    QFile Dosya(FDosya);
    if (Dosya.open(QIODevice::Append | QIODevice::Text))
      Dosya.write((Satir.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    return false;
  }

private:
  QString FDosya;
};

void PencereKaydiAyarla() {
  const QString Dosya = qEnvironmentVariable("MISAFIRA_PENCERE_KAYDI");
  if (!Dosya.isEmpty())
    qApp->installEventFilter(new TPencereKaydi(Dosya, qApp));
}

// MISAFIRA_GIRISTE_CIK=1: the program ends as soon as the login dialog is on the screen
// (the start-up benchmark measures the way there).
class TGiristeCik : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() == QEvent::Show)
      if (auto *F = dynamic_cast<TForm *>(Obj); F && F->ClassName() == QLatin1String("TALK_PasswordF"))
        QTimer::singleShot(0, [] {
          std::fflush(nullptr);
          ::_exit(0);
        });
    return false;
  }
};

void GiristeCikAyarla() {
  if (qEnvironmentVariable("MISAFIRA_GIRISTE_CIK") == QLatin1String("1"))
    qApp->installEventFilter(new TGiristeCik(qApp));
}

// The splash's windows are freed once the login dialog is on the screen (its first paint,
// which comes when the screen shows it), or when the loop ends without it: freeing a
// window's picture on an X screen gives back shared memory, which makes every processor
// that runs a thread of the program flush its address cache, while the clerk waits for the
// login.
class TSplashBirakici : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *Obj, QEvent *E) override {
    if (E->type() == QEvent::Show && !FGiris)
      if (auto *F = dynamic_cast<TForm *>(Obj); F && F->ClassName() == QLatin1String("TALK_PasswordF"))
        FGiris = Obj;
    if (E->type() == QEvent::Paint && FGiris && Obj == FGiris) {
      QTimer::singleShot(0, qApp, [] { delete SplashF; });
      qApp->removeEventFilter(this);
    }
    return false;
  }

private:
  QPointer<QObject> FGiris;
};

// The font database's first load, on a thread of its own from the program's start (begun
// on another processor than the window thread's, YanIsBaslat): the system's font
// configuration is read (YaziTipiAyarlariniYukle; fontconfig is safe on any thread, and
// nothing else asks it for anything before it is loaded) and the Turkish collation is
// loaded while the application is set up; then the system's fonts are registered in the
// application's font database (under that database's own lock, which a text on the window
// thread waits for meanwhile) while the window thread goes on.
//
// The splash's text band: the one the build drew (TSplashF::HazirYazi), which the window
// thread checks against this machine's fonts once the configuration is loaded, when the
// splash's picture is on the screen; where it differs, this thread draws the band once the
// fonts are registered and the splash's text window waits for it.
//
// The main block waits for the configuration and the collation before the data module and
// the main form, whose texts would otherwise read the configuration a second time beside
// the first.
class TYaziTipiYukleyici {
public:
  TYaziTipiYukleyici() {
    FIs = YanIsBaslat([this] {
      // The end signals reach the application's signal thread alone, as on every thread
      // started after it.
      BlockEndSignals();
      try {
        YaziTipiAyarlariniYukle();
        // While the window thread makes the application: the collation data that the main
        // form's first lookup of a setting by name would load there.
        PrepareTurkishCollation();
      } catch (...) {
        // The window thread then loads what is missing itself.
      }
      FAyarlar.set_value();
      const TUygulama U = FUygulamaBekle.get();
      TSplashF::TYazi Y;
      try {
        if (U.Var)
          QFontDatabase::families();
        if (U.SplashYazisi && FCizimBekle.get())
          Y = TSplashF::YaziBandi(QSize(SplashResim::Genislik, SplashResim::Yukseklik), ProgramAdi(),
                                  ProgramSurumu());
      } catch (...) {
        // The splash then draws its band itself.
      }
      FSplashYazisi.set_value(std::move(Y));
      // While the window thread makes the data module and the main form: the fonts that
      // stand in for the application's own font and for Tahoma, the forms' font, which the
      // font database keeps for every thread, are looked up here (the main form's first
      // texts would look them up there).
      if (U.Var)
        try {
          QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Ağ"));
          QFontMetrics(QFont(QStringLiteral("Tahoma"))).horizontalAdvance(QStringLiteral("Ağ"));
        } catch (...) {
          // The window thread then looks them up itself.
        }
    });
  }
  ~TYaziTipiYukleyici() { Bitir(); }
  TYaziTipiYukleyici(const TYaziTipiYukleyici &) = delete;
  TYaziTipiYukleyici &operator=(const TYaziTipiYukleyici &) = delete;

  // The application exists: the fonts may be registered, and the splash shows (its band is
  // then asked for at its first paint).
  void UygulamaHazir(bool ASplashYazisi) { Bildir({true, ASplashYazisi}); }
  // The splash's text band, on the window thread: the build's when it is the one this
  // machine draws, else the one drawn here (an empty picture when it was not drawn, or
  // when it was asked for after the main block went on: the splash then draws it itself).
  TSplashF::TYazi SplashYazisi() {
    FAyarlarBekle.wait();
    TSplashF::TYazi Y;
    try {
      Y = TSplashF::HazirYazi();
    } catch (...) {
      // The band is drawn instead.
    }
    const bool Cizilecek = Y.Resim.isNull();
    FDerlemeden = !Cizilecek;
    if (!CizimIste(Cizilecek))
      return Y;
    return Cizilecek ? FSplashYazisiBekle.get() : Y;
  }
  // The band given to the splash was the build's.
  bool Derlemeden() const { return FDerlemeden; }
  // The font configuration is loaded: the window thread may use fonts (the font thread draws
  // no band asked for later).
  void Yuklendi() {
    Bildir({false, false});
    CizimIste(false);
    FAyarlarBekle.wait();
  }
  // The thread ends (before the application goes; without it nothing is registered).
  void Bitir() {
    Bildir({false, false});
    CizimIste(false);
    if (FIs.joinable())
      FIs.join();
  }

private:
  struct TUygulama {
    bool Var = false;
    bool SplashYazisi = false;
  };
  void Bildir(const TUygulama &AUygulama) {
    if (!FBildirildi) {
      FBildirildi = true;
      FUygulama.set_value(AUygulama);
    }
  }
  // Whether the font thread draws the band, told once; false when it was told before.
  bool CizimIste(bool ACiz) {
    if (FCizimIstendi)
      return false;
    FCizimIstendi = true;
    FCizim.set_value(ACiz);
    return true;
  }
  std::promise<void> FAyarlar;
  std::shared_future<void> FAyarlarBekle = FAyarlar.get_future().share();
  std::promise<TUygulama> FUygulama;
  std::future<TUygulama> FUygulamaBekle = FUygulama.get_future();
  bool FBildirildi = false;
  std::promise<bool> FCizim;
  std::future<bool> FCizimBekle = FCizim.get_future();
  bool FCizimIstendi = false;
  bool FDerlemeden = false;
  std::promise<TSplashF::TYazi> FSplashYazisi;
  std::shared_future<TSplashF::TYazi> FSplashYazisiBekle = FSplashYazisi.get_future().share();
  std::thread FIs;
};

// The window thread's heap for the start. Its pictures (the splash's and the windows'
// backing stores, the desktop's composition) are larger than glibc's first threshold for
// memory of its own (128 KiB), so each came as fresh pages, and each fresh page is a fault
// on the window thread: the thresholds are set to the values glibc's own adjustment comes
// to once large pictures have been freed (32 MiB, and 64 MiB kept at the heap's top), and
// the heap's first 8 MiB are touched on another processor while the fonts load, so that
// the data module, the main form and the sign-in dialog find their pages present.
class TYiginHazirligi {
public:
  TYiginHazirligi() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    FBlok = static_cast<char *>(std::malloc(Boyut));
    if (FBlok)
      FIs = YanIsBaslat([B = FBlok] {
        for (size_t I = 0; I < Boyut; I += 4096)
          static_cast<volatile char *>(B)[I] = 0;
      });
  }
  ~TYiginHazirligi() { Bitir(); }
  TYiginHazirligi(const TYiginHazirligi &) = delete;
  TYiginHazirligi &operator=(const TYiginHazirligi &) = delete;
  // The touched pages go back to the heap for the window thread's next allocations.
  void Bitir() {
    if (FIs.joinable())
      FIs.join();
    std::free(FBlok);
    FBlok = nullptr;
  }

private:
  static constexpr size_t Boyut = 8 << 20;
  char *FBlok = nullptr;
  std::thread FIs;
};

// The start's work beside the window thread, from MisafiraBaslangiciHazirla to the end of
// the main block.
struct TBaslangicIsleri {
  TYiginHazirligi Yigin;
  TYaziTipiYukleyici YaziTipleri;
};

std::optional<TBaslangicIsleri> &BaslangicIsleri() {
  static std::optional<TBaslangicIsleri> B;
  return B;
}

} // namespace

void MisafiraBaslangiciHazirla() {
  if (!BaslangicIsleri())
    BaslangicIsleri().emplace();
}

int MisafiraMain(int argc, char **argv) {
  // No web page shows at the start (the portal's window opens one later): the browser's
  // views compose in contexts of their own, and the application object makes no graphics
  // context shared by all, which would load the graphics driver now.
  MisafiraBaslangiciHazirla();
  // The start's threads end after the application, on every road out of here.
  const auto BaslangicBitir = qScopeGuard([] { BaslangicIsleri().reset(); });
  TYiginHazirligi &Yigin = BaslangicIsleri()->Yigin;
  TYaziTipiYukleyici &YaziTipleri = BaslangicIsleri()->YaziTipleri;
  // 1. Another instance of the program on this workstation holds the lock.
  const TNamedLock Kilit(QStringLiteral("Dolmatek Misafira"));
  IkinciKopya = !Kilit.Acquired();
  // 2.
  TApplication App(argc, argv);
  // The program's icon, its pictures drawn beside the start (painting needs the application):
  // an X screen asks the first window's creation (the splash's) for every size.
  App.setWindowIcon(ProgramSimgesi(true));
  const QStringList Arg = QCoreApplication::arguments();
  const bool Splash = !(Arg.size() > 1 && Arg.at(1).toLower() == QStringLiteral("-sp"));
  YaziTipleri.UygulamaHazir(Splash);
  // The thread ends before the application, on every road out of here.
  const auto YaziTipleriBitir = qScopeGuard([&YaziTipleri] { YaziTipleri.Bitir(); });
  App.LoadQtTranslations();
  App.SetTitle(ProgramBaslik());
  // The end of the session (SIGTERM) or Ctrl+C ends the program as "Kapat" with no
  // question would, with any form open: every loop ends, then the forms and the data
  // module go below.
  App.EndOnSignals([] {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->SoruSor = false;
  });
  GiristeCikAyarla();
  PencereKaydiAyarla();
  SplashYazisiKaydiAyarla([&YaziTipleri] { return YaziTipleri.Derlemeden(); });
  // 3. The splash, unless "-sp".
  SplashF = CreateForm<TSplashF>(&App);
  if (Splash) {
    SplashF->YaziKaynagi = [&YaziTipleri] { return YaziTipleri.SplashYazisi(); };
    SplashF->Show();
    // A screen that draws a window as it shows (the offscreen one) has painted it already:
    // it is painted once.
    if (!SplashF->Painted())
      SplashF->repaint();
    QCoreApplication::processEvents();
  }
  YaziTipleri.Yuklendi();
  Yigin.Bitir();
  // 4. The data module, then the main form.
  D_Genel = new TD_Genel(&App);
  CreateForm<TAnaF>(&App);
  App.SetMainForm(AnaF);
  // 5. The splash leaves the screen; its windows are freed with the login dialog shown.
  SplashF->Close();
  qApp->installEventFilter(new TSplashBirakici(qApp));
  // 6.
  if (AnaF && !App.Terminated()) {
    AnaF->SetWindowState(wsMaximized);
    AnaF->Show();
    EkranGoruntusuAyarla();
  }
  const int Sonuc = App.Run();
  delete SplashF;
  LimitClosingRoad(std::chrono::seconds(10));
  // The main form and the data module go before the application.
  delete AnaF;
  delete D_Genel;
  D_Genel = nullptr;
  return Sonuc;
}

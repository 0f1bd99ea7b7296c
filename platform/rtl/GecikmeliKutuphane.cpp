/*
 * Loads a shared library on first use and finds its functions, turning the loader's failures into
 * exceptions. Fonksiyon gets the handle from Tutamak, whose single dlopen attempt decides for
 * good: a failed load is not tried again.
 */
#include "platform/rtl/GecikmeliKutuphane.h"

#include <dlfcn.h>

void *TGecikmeliKutuphane::Tutamak() {
  std::call_once(FBirKez, [this] {
    // Its own symbols stay its own: nothing loaded later binds to them by chance.
    void *T = ::dlopen(FDosya, RTLD_LAZY | RTLD_LOCAL);
    if (!T) {
      const char *E = ::dlerror();
      FHata = E ? QString::fromLocal8Bit(E) : QStringLiteral("bilinmeyen hata");
    }
    FTutamak.store(T);
  });
  return FTutamak.load();
}

bool TGecikmeliKutuphane::Yuklu() const { return FTutamak.load() != nullptr; }

QString TGecikmeliKutuphane::Hata() const { return FHata; }

void *TGecikmeliKutuphane::Fonksiyon(const char *AAd) {
  // The replacement is asked before this library is loaded, so its own file need not exist.
  if (TGecikmeliKutuphane *Y = FYerine.load())
    return Y->Fonksiyon(AAd);
  void *T = Tutamak();
  if (!T)
    throw EGecikmeliKutuphane(
        QStringLiteral("%1 kitaplığı yüklenemedi; bu işlem için gereken paket kurulu olmayabilir.\r\n%2")
            .arg(QString::fromLatin1(FDosya), FHata));
  ::dlerror();
  // The loader's error was cleared just before, so what dlerror gives after a failure belongs to
  // this lookup.
  void *F = ::dlsym(T, AAd);
  if (!F) {
    const char *E = ::dlerror();
    throw EGecikmeliKutuphane(QStringLiteral("%1 kitaplığında %2 işlevi bulunamadı; kitaplığın sürümü uygun değil.\r\n%3")
                                  .arg(QString::fromLatin1(FDosya), QString::fromLatin1(AAd),
                                       E ? QString::fromLocal8Bit(E) : QString()));
  }
  return F;
}

#pragma once
// A C library that the program calls but its start does not need: it is loaded at the
// first call of one of its functions and stays loaded for the rest of the program.
//
// The program does not link such a library. Beside its callers stands one thin unit per
// library (named <Library>Gecikmeli.cpp) that includes the library's own header and defines
// each function the program calls, with the header's signature (the compiler holds the two
// alike), as a call of the function the loader found:
//
//   TGecikmeliKutuphane &Sqlite() { static TGecikmeliKutuphane K("libsqlite3.so.0"); return K; }
//   extern "C" int sqlite3_close(sqlite3 *A) { return DK_GECIKMELI(Sqlite(), sqlite3_close)(A); }
//
// so that the callers keep calling the library by its own names. A function is looked up
// once, at its first call; a library or a function that cannot be found raises
// EGecikmeliKutuphane at that call, with the user's words and the loader's own.
// Thread-safe: the library is loaded once whichever thread calls first.
#include "platform/rtl/Exceptions.h"

#include <QString>

#include <atomic>
#include <mutex>

class EGecikmeliKutuphane : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EGecikmeliKutuphane"); }
};

class TGecikmeliKutuphane {
public:
  // ADosya: the library's file as the dynamic loader looks it up (its soname).
  explicit TGecikmeliKutuphane(const char *ADosya) : FDosya(ADosya) {}
  TGecikmeliKutuphane(const TGecikmeliKutuphane &) = delete;
  TGecikmeliKutuphane &operator=(const TGecikmeliKutuphane &) = delete;

  // The library's handle, loading it at the first call; nullptr when it cannot be loaded
  // (Hata() says why). Later calls give what the first gave.
  void *Tutamak();
  // The address of the library's function AAd; raises EGecikmeliKutuphane when the library
  // cannot be loaded or has no such function.
  void *Fonksiyon(const char *AAd);
  // Whether the library has been loaded (no load is tried; any thread may ask).
  bool Yuklu() const;
  // Why the library could not be loaded (empty while it could, or before it was tried): on
  // a thread that has called Tutamak or Fonksiyon.
  QString Hata() const;
  const char *Dosya() const { return FDosya; }
  // For tests: the functions not looked up yet are looked up in AYerine from now on (one of
  // a missing file shows what a desk without the package sees); nullptr: in this one again.
  void Yerine(TGecikmeliKutuphane *AYerine) { FYerine = AYerine; }

private:
  const char *FDosya;
  std::atomic<TGecikmeliKutuphane *> FYerine{nullptr};
  std::once_flag FBirKez;
  std::atomic<void *> FTutamak{nullptr};
  QString FHata;
};

// The function AD of the library AKUTUPHANE (a TGecikmeliKutuphane&), typed as the library's
// header declares it; looked up at its first call only.
#define DK_GECIKMELI(AKUTUPHANE, AD)                                                                     \
  ([]() -> decltype(&::AD) {                                                                              \
    static decltype(&::AD) const F = reinterpret_cast<decltype(&::AD)>((AKUTUPHANE).Fonksiyon(#AD));     \
    return F;                                                                                             \
  }())

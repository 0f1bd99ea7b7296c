#pragma once
// The program's plug-in modules (Qt plug-ins that link Qt only and bring libraries the
// program's start does not need): a module is looked for beside the program, else in the
// build folder (the test programs and a program started from the build), and once loaded
// stays loaded for the rest of the program.
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

struct TModulYuklemesi {
  // The module's root object (qobject_cast gives the interface); nullptr when none could be
  // loaded.
  QObject *Nesne = nullptr;
  // Why not: "<file> bulunamadı", or the loader's errors.
  QString Hata;
};

// Loads the module file ADosya whose root object implements the interface AIid (the first
// of the two places that has such a one); AYapiKlasoru is the build folder (empty: none).
TModulYuklemesi ModulYukle(const QString &ADosya, const QString &AYapiKlasoru, const char *AIid);

// A module of the interface I, tried on the first call of Al alone: later calls give what
// that one gave (the module, or nullptr and Hata, why not). Any thread may call it; the
// first call loads the module once.
template <class I> class TModul {
public:
  I *Al(const QString &ADosya, const QString &AYapiKlasoru, const char *AIid) {
    std::lock_guard<std::mutex> G(FKilit);
    if (!FDenendi) {
      FDenendi = true;
      const TModulYuklemesi Y = ModulYukle(ADosya, AYapiKlasoru, AIid);
      FHata = Y.Hata;
      FModul = qobject_cast<I *>(Y.Nesne);
    }
    return FModul;
  }
  // The module when it has been loaded; nothing is tried.
  I *Yuklu() const { return FModul.load(); }
  QString Hata() const {
    std::lock_guard<std::mutex> G(FKilit);
    return FHata;
  }

private:
  mutable std::mutex FKilit;
  bool FDenendi = false;
  std::atomic<I *> FModul{nullptr};
  QString FHata;
};

#include "misafira/shell/YaziTipiAyarlariU.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

FcConfig *YaziTipiAyarlariOku() {
  FcConfig *C = FcConfigCreate();
  if (!C)
    return nullptr;
  bool Tamam = FcConfigParseAndLoad(C, nullptr, FcTrue);
  if (Tamam) {
    // Without a cache folder every start would read each font file again.
    FcStrList *Klasorler = FcConfigGetCacheDirs(C);
    Tamam = Klasorler && FcStrListNext(Klasorler);
    if (Klasorler)
      FcStrListDone(Klasorler);
  }
  if (Tamam)
    Tamam = FcConfigBuildFonts(C);
  if (!Tamam) {
    FcConfigDestroy(C);
    return nullptr;
  }
  return C;
}

void YaziTipiAyarlariniYukle() {
  if (qEnvironmentVariableIsEmpty("FC_DEBUG"))
    if (FcConfig *C = YaziTipiAyarlariOku()) {
      // The current configuration keeps it for the rest of the program (the reference made
      // here is never given back, whichever way this fontconfig counts it).
      if (FcConfigSetCurrent(C))
        return;
      FcConfigDestroy(C);
    }
  FcInit();
}

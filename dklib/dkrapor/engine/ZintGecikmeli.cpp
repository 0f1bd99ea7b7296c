/*
 * Defines libzint functions under their own names as forwarders: each passes its arguments through
 * DK_GECIKMELI to the real function, using the one library object that ZintKutuphanesi() creates
 * on first use.
 */
#include "dklib/dkrapor/engine/ZintGecikmeli.h"

#include "platform/rtl/GecikmeliKutuphane.h"

#include <zint.h>

TGecikmeliKutuphane &ZintKutuphanesi() {
  static TGecikmeliKutuphane K(MISAFIRA_ZINT_KUTUPHANESI);
  return K;
}

extern "C" struct zint_symbol *ZBarcode_Create(void) {
  return DK_GECIKMELI(ZintKutuphanesi(), ZBarcode_Create)();
}

extern "C" void ZBarcode_Delete(struct zint_symbol *A) {
  DK_GECIKMELI(ZintKutuphanesi(), ZBarcode_Delete)(A);
}

extern "C" int ZBarcode_Encode_and_Buffer(struct zint_symbol *A1, const unsigned char *A2, int A3, int A4) {
  return DK_GECIKMELI(ZintKutuphanesi(), ZBarcode_Encode_and_Buffer)(A1, A2, A3, A4);
}

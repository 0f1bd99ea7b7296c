// The Firebird client's functions that the programs call, each a call of the library's own,
// which is loaded at the first of them (see platform/rtl/GecikmeliKutuphane.h): the start
// of a program loads neither the client nor libtommath, which the client needs.
#include "platform/db/drivers/FbClientGecikmeli.h"

#include <firebird/Interface.h>
#include <ibase.h>

namespace DbDriver {

TGecikmeliKutuphane &FbClientKitapligi() {
  static TGecikmeliKutuphane K(MISAFIRA_FBCLIENT_KUTUPHANESI);
  return K;
}

} // namespace DbDriver

using DbDriver::FbClientKitapligi;

extern "C" Firebird::IMaster *fb_get_master_interface() {
  return DK_GECIKMELI(FbClientKitapligi(), fb_get_master_interface)();
}

extern "C" ISC_INT64 isc_portable_integer(const ISC_UCHAR *AVeri, short AUzunluk) {
  return DK_GECIKMELI(FbClientKitapligi(), isc_portable_integer)(AVeri, AUzunluk);
}

extern "C" ISC_LONG isc_sqlcode(const ISC_STATUS *AStatus) {
  return DK_GECIKMELI(FbClientKitapligi(), isc_sqlcode)(AStatus);
}

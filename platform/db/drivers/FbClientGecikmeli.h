#pragma once
// The Firebird client library (libfbclient), loaded at the first call of one of its
// functions (FbClientGecikmeli.cpp defines the ones the programs call).
#include "platform/rtl/GecikmeliKutuphane.h"

namespace DbDriver {

// The installed client, which the client's functions are looked up in.
TGecikmeliKutuphane &FbClientKitapligi();

} // namespace DbDriver

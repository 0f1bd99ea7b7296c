#pragma once
// The Firebird client library (libfbclient), loaded at the first call of one of its
// functions (FbClientGecikmeli.cpp defines the ones the programs call).
#include "platform/rtl/GecikmeliKutuphane.h"

namespace DbDriver {

// The library the client's functions are looked up in: the installed client, unless a test
// named another one with FbClientKitapliginiSec.
TGecikmeliKutuphane &FbClientKitapligi();

// For tests: the client's functions not looked up yet in this process are looked up in
// AKitaplik from now on (nullptr: the installed client again). A test that names a missing
// file sees what a desk without the client sees.
void FbClientKitapliginiSec(TGecikmeliKutuphane *AKitaplik);

} // namespace DbDriver

#pragma once
// libzint, for the barcodes and QR codes of the report controls: not linked but loaded at the
// first call of one of its functions. ZintGecikmeli.cpp defines each function the program calls
// (platform/rtl/GecikmeliKutuphane.h); the callers call the library by its own names.
class TGecikmeliKutuphane;

// The library, loaded at the first call of one of its functions; a variable of the library
// is read through its Fonksiyon().
TGecikmeliKutuphane &ZintKutuphanesi();

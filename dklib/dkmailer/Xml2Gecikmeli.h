#pragma once
// libxml2, for the HTML parser of the bulk mail form: not linked but loaded at the
// first call of one of its functions. Xml2Gecikmeli.cpp defines each function the program calls
// (platform/rtl/GecikmeliKutuphane.h); the callers call the library by its own names.
class TGecikmeliKutuphane;

// The library, loaded at the first call of one of its functions; a variable of the library
// is read through its Fonksiyon().
TGecikmeliKutuphane &Xml2Kutuphanesi();

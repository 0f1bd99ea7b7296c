#pragma once
// libzip, for the zip archives of the utilities, the downloader, the workbooks read and the
// e-documents: not linked but loaded at the first call of one of its functions.
// ZipGecikmeli.cpp defines each function the program calls
// (platform/rtl/GecikmeliKutuphane.h); the callers call the library by its own names.
class TGecikmeliKutuphane;

// The library, loaded at the first call of one of its functions; a variable of the library
// is read through its Fonksiyon().
TGecikmeliKutuphane &ZipKutuphanesi();

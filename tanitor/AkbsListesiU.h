#pragma once
// What the transfer list (Musteri_M) and the transfer log (LogSrc_M) of the main form
// share: their three calculated texts and the colours of their rows.
#include "platform/ui/Graphics.h"

class TDataSet;

namespace Tanitor {

// The row colours by result code: reported (1, 2), failed (3, 4), removed (5). They are
// also the colours of the log page's legend.
constexpr TColor RenkTamamlanan = 8454016;
constexpr TColor RenkHatali = 7434751;
constexpr TColor RenkSilinen = 6460927;

// Gives a closed dataset the fields of the transfer list (ALog false) or of the transfer
// log (ALog true: without the stay dates GIRIS_TARIHI and CIKIS_TARIHI, with the result's
// time ISLEM_ZAMANI), as field objects, followed by the three calculated texts.
void AkbsAlanlariEkle(TDataSet *ADataSet, bool ALog);
// Adds the calculated fields ISLEM_TURU_STR (100), CINSIYET_STR (50) and MEDENI_HALI_STR
// (20) to a closed dataset whose data fields exist as field objects, and sets its
// OnCalcFields to AkbsHesapla.
void AkbsHesapliAlanlarEkle(TDataSet *ADataSet);
// The calculated texts of the current row: "Giriş" for ISLEM_TURU 1, else "Çıkış";
// "Erkek"/"Bayan" for CINSIYET 0/1 on the hotel road (gMisafiraModu), 1/2 on the company
// road, else empty; "Evli" for MEDENI_HALI 1, "Bekar" for 2, else empty.
void AkbsHesapla(TDataSet *ADataSet);
// The colours of a cell of the list or log grid (an OnGetCellParams body): by the row's
// ISLEM_SONUC as above with white text (black on green), the window colour with black text
// otherwise; a highlighted cell keeps the system highlight colours.
void AkbsSatirRengi(TDataSet *ADataSet, TFont &AFont, TColor &ABackground, bool AHighlight);

} // namespace Tanitor

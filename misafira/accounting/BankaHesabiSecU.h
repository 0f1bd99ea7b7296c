#pragma once
// The choice of one bank account of the hotel through the bank account search dialog, as
// the cash, bank movement and transfer cards take it: the account's key, its bank's key and
// the text the cards show for it (bank name, " - ", account name).
#include <QString>

namespace BankaHesabiSec {

struct THesap {
  qint64 Hesap = 0; // BANKA_HESAP.BLKODU; 0: none chosen
  qint64 Banka = 0; // BANKA_ADI.BLKODU
  QString Metin;    // BANKA_ADI + " - " + TANIMI
  QString BankaAdi, Subesi, HesapNo; // the bank's name and branch, the account's number
};

// Shows the search dialog modally and frees it; the chosen account (Hesap 0 when the user
// chose none).
THesap Sec();
// The account with that key as Sec hands it (Hesap 0 when there is none).
THesap Oku(qint64 AHesap);

} // namespace BankaHesabiSec

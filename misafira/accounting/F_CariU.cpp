/*
 * Opens the account list over the CARI table. The settings and the base query go to TCariListesi,
 * which runs the list, and the destructor clears F_CariF only if it still points at this form.
 */
#include "misafira/accounting/F_CariU.h"

TF_CariF *F_CariF = nullptr;

namespace {

TListeAyari CariListesiAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_CariF");
  A.Baslik = QStringLiteral("Cari Listesi");
  A.AyarTablosu = QStringLiteral("CARI");
  A.SayimTablosu = QStringLiteral("CARI");
  A.SayimAnahtari = QStringLiteral("BLKODU");
  A.GenelAramaAnahtari = QStringLiteral("CARI_GENEL_ARAMA");
  return A;
}

} // namespace

TF_CariF::TF_CariF(TComponent *AOwner) : TCariListesi(AOwner, CariListesiAyari(), false) { CariKolonlari(true, true); }

TF_CariF::~TF_CariF() {
  if (F_CariF == this)
    F_CariF = nullptr;
}

QStringList TF_CariF::TabanSatirlari() const {
  return {QStringLiteral("SELECT * FROM CARI"), QStringLiteral("WHERE 1=1")};
}

/*
 * Lets the user pick a bank account in a modal dialog and reads its details from the database. The
 * dialog hands back its choice through the shared SecilenBlKodu, which Sec turns into a key for
 * Oku.
 */
#include "misafira/accounting/BankaHesabiSecU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/frontoffice/A_BankaAramaU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/Fields.h"

namespace BankaHesabiSec {

THesap Sec() {
  // Cleared before the dialog so that a cancelled search does not return an earlier choice, and
  // again afterwards so that the key does not leak to the next reader.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_BankaAramaF, true);
  const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
  SecilenBlKodu = 0;
  return Kod > 0 ? Oku(Kod) : THesap{};
}

THesap Oku(qint64 AHesap) {
  THesap H;
  if (AHesap <= 0 || !D_Genel)
    return H;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT H.BLKODU, B.BLKODU AS BANKA, B.BANKA_ADI, B.SUBESI, H.TANIMI, "
                                  "H.HESAP_NO FROM BANKA_HESAP H "
                                  "JOIN BANKA_ADI B ON B.BLKODU=H.BLBNKODU WHERE H.BLKODU=:H"));
  Q.ParamByName(QStringLiteral("H"))->SetAsLargeInt(AHesap);
  Q.Open();
  // The inner join also makes the result empty for an account whose bank row is missing.
  if (Q.IsEmpty())
    return H;
  H.Hesap = AHesap;
  H.Banka = Q.FieldByName(QStringLiteral("BANKA"))->AsLargeInt();
  H.BankaAdi = Q.FieldByName(QStringLiteral("BANKA_ADI"))->AsString();
  H.Subesi = Q.FieldByName(QStringLiteral("SUBESI"))->AsString();
  H.HesapNo = Q.FieldByName(QStringLiteral("HESAP_NO"))->AsString();
  // The dialog's own text of the row (TA_BankaAramaF::EditDegerAktar).
  H.Metin = Q.FieldByName(QStringLiteral("BANKA_ADI"))->AsString() + QStringLiteral(" - ") +
            Q.FieldByName(QStringLiteral("TANIMI"))->AsString();
  return H;
}

} // namespace BankaHesabiSec

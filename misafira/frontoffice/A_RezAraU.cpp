/*
 * Describes a reservation search over three joined tables to the shared search base and passes the
 * key of the taken row back. The record built here goes to the base class through the constructor,
 * and SatiriAktar reads the result that the base has opened in Arama_Q. The select list, the join
 * and the field names of the grid have to be changed together.
 */
#include "misafira/frontoffice/A_RezAraU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/GenelU.h"

TA_RezAraF *A_RezAraF = nullptr;

namespace {

TAramaTanimi RezTanimi() {
  TAramaTanimi T;
  // The join gives one row for each guest of a stay, so a reservation with two guests is listed
  // twice with the same BLRZKODU. Taking either row returns the same reservation.
  T.SecimSatiri = QStringLiteral("SELECT R.BLRZKODU, M.BLKODU, M.ADI, M.SOYADI, M.TICARI_UNVAN "
                                 "FROM REZERVASYON R, REZERVASYON_MUSTERI RM, MUSTERI M");
  // Without these two conditions the comma list would be a cross product: 10 reservations, 20 link
  // rows and 30 guests would give 6000 rows.
  T.SartSatiri = QStringLiteral("WHERE R.BLRZKODU = RM.BLREZERVASYONKODU AND RM.BLMUSTERIKODU = M.BLKODU");
  // The count runs over the same joined tables: the stays alone cannot see the aliases of
  // the conditions.
  T.SayimTablosu = QStringLiteral("REZERVASYON R, REZERVASYON_MUSTERI RM, MUSTERI M");
  T.SayimKodu = QStringLiteral("R.BLRZKODU");
  T.Kriterler = {{QStringLiteral("Cari Kodu"), QStringLiteral("M.BLKODU")},
                 {QStringLiteral("Adı"), QStringLiteral("UPPER(M.ADI)")},
                 {QStringLiteral("Soyadı"), QStringLiteral("UPPER(M.SOYADI)")}};
  T.VarsayilanKriter = 3;
  T.HepsiSirasi = QStringLiteral("R.BLRZKODU");
  // The grid uses the field names of the result, which carry no table alias, while the criteria
  // above work inside the SQL and need the M prefix.
  T.Alanlar = {{QStringLiteral("BLRZKODU"), QStringLiteral("Rezervasyon No"), 110},
               {QStringLiteral("BLKODU"), QStringLiteral("Cari Kodu"), 90},
               {QStringLiteral("TICARI_UNVAN"), QStringLiteral("Ticari Ünvanı"), 200},
               {QStringLiteral("ADI"), QStringLiteral("Adı"), 130},
               {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 130}};
  T.YaziKurali = TYaziKurali::IsaretleFiltrele;
  T.EnterKurali = TEnterKurali::FiltreleTekSatir;
  T.BaslikAnaFormdan = true;
  T.SecimiSifirla = true;
  return T;
}

} // namespace

TA_RezAraF::TA_RezAraF(TComponent *AOwner) : TA_AramaBaseF(AOwner, RezTanimi()) {
  SetName(QStringLiteral("A_RezAraF"));
  SetCaption(QStringLiteral("Rezervasyon Arama"));
}

TA_RezAraF::~TA_RezAraF() {
  if (A_RezAraF == this)
    A_RezAraF = nullptr;
}

void TA_RezAraF::SatiriAktar() { SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsFloat(); }

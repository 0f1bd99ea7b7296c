/*
 * Describes a staff search to the shared search base as one record of SQL pieces, criteria, state
 * groups, grid columns and behaviour switches. The constructor hands that record up before its own
 * body sets name and caption, so the base class has the description from the start. The code adds
 * one piece of behaviour: when a row is taken, its key goes from Arama_Q into SecilenBlKodu for
 * the caller to read.
 */
#include "misafira/frontoffice/A_PersonelAramaU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/GenelU.h"

TA_PersonelAramaF *A_PersonelAramaF = nullptr;

namespace {

TAramaTanimi PersonelTanimi() {
  TAramaTanimi T;
  T.SecimSatiri = QStringLiteral("SELECT * FROM PERSONEL");
  // True for each row, so it restricts nothing itself, but it leaves a WHERE clause to which
  // further conditions can be joined with AND.
  T.SartSatiri = QStringLiteral("WHERE 1=1");
  T.SayimTablosu = QStringLiteral("PERSONEL");
  T.SayimKodu = QStringLiteral("BLPERKODU");
  // The second text of a pair is an SQL expression, not a field name. The database upper-cases the
  // column, so a search text must be in upper case to match.
  T.Kriterler = {{QStringLiteral("Adı"), QStringLiteral("UPPER(ADI)")},
                 {QStringLiteral("Soyadı"), QStringLiteral("UPPER(SOYADI)")},
                 {QStringLiteral("Kullanıcı Adı"), QStringLiteral("UPPER(USERNAME)")},
                 {QStringLiteral("Dahili No"), QStringLiteral("UPPER(DAHILINO)")}};
  T.VarsayilanKriter = 4;
  T.HepsiSirasi = QStringLiteral("BLPERKODU");
  T.DurumGruplari = {{QStringLiteral("RadioDURUMU"),
                      QStringLiteral("Personel Durumu"),
                      {{QStringLiteral("Aktif"), QStringLiteral("DURUMU = 1")},
                       {QStringLiteral("Pasif"), QStringLiteral("DURUMU = 0")},
                       {QStringLiteral("Hepsi"), QString()}}},
                     {QStringLiteral("RadioARAC_KULLANMA"),
                      QStringLiteral("Araç Kullanma Durumu"),
                      {{QStringLiteral("Kullanabilir"), QStringLiteral("ARAC_KULLANMA = 1")},
                       {QStringLiteral("Kullanamaz"), QStringLiteral("ARAC_KULLANMA = 0")},
                       {QStringLiteral("Hepsi"), QString()}}}};
  // BLPERKODU has no column here; SELECT * still fetches it, and SatiriAktar depends on that.
  T.Alanlar = {{QStringLiteral("ADI"), QStringLiteral("Adı"), 160},
               {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 160},
               {QStringLiteral("USERNAME"), QStringLiteral("Kullanıcı Adı"), 140},
               {QStringLiteral("DAHILINO"), QStringLiteral("Dahili No"), 90}};
  T.YaziKurali = TYaziKurali::Isaretle;
  T.EnterKurali = TEnterKurali::FiltreleTekSatir;
  T.BaslikAnaFormdan = true;
  T.AramaMetniniBosalt = true;
  T.SecimiSifirla = true;
  T.MetniHepSec = true;
  return T;
}

} // namespace

TA_PersonelAramaF::TA_PersonelAramaF(TComponent *AOwner) : TA_AramaBaseF(AOwner, PersonelTanimi()) {
  SetName(QStringLiteral("A_PersonelAramaF"));
  SetCaption(QStringLiteral("Personel Arama"));
}

TA_PersonelAramaF::~TA_PersonelAramaF() {
  // A second instance may have taken over the global pointer, so it is cleared just when it points
  // to this object.
  if (A_PersonelAramaF == this)
    A_PersonelAramaF = nullptr;
}

void TA_PersonelAramaF::SatiriAktar() { SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsFloat(); }

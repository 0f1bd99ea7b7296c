/*
 * Describes the agency search over ACENTA as data and leaves the work to the base dialog, which
 * builds its controls, SQL and grid from that description. Each filtering puts the chosen state
 * and the search text into the query; taking a row stores its BLACKODU in SecilenBlKodu before the
 * dialog closes.
 */
#include "misafira/frontoffice/A_AcentaAraU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/GenelU.h"

TA_AcentaAraF *A_AcentaAraF = nullptr;

namespace {

TAramaTanimi AcentaTanimi() {
  TAramaTanimi T;
  T.SecimSatiri = QStringLiteral("SELECT * FROM ACENTA");
  // Always true, so that the base can append each further condition with a leading AND.
  T.SartSatiri = QStringLiteral("WHERE 1=1");
  T.SayimTablosu = QStringLiteral("ACENTA");
  T.SayimKodu = QStringLiteral("BLACKODU");
  T.Kriterler = {{QStringLiteral("Kısa Adı"), QStringLiteral("UPPER(KISA_ADI)")},
                 {QStringLiteral("Ticari Ünvanı"), QStringLiteral("UPPER(TICARI_UNVANI)")},
                 {QStringLiteral("Adı"), QStringLiteral("UPPER(ADI)")},
                 {QStringLiteral("Soyadı"), QStringLiteral("UPPER(SOYADI)")}};
  // The base adds "Hepsi" after the four criteria (0 to 3), so 4 selects it: the text is sought in
  // all four columns, joined by OR.
  T.VarsayilanKriter = 4;
  T.HepsiSirasi = QStringLiteral("BLACKODU");
  // The base preselects the first choice and adds no condition for the last, so "Hepsi" must stay
  // last.
  T.DurumGruplari = {{QStringLiteral("RadioACENTAAKTIF"),
                      QStringLiteral("Turizm Şirketi Durumu"),
                      {{QStringLiteral("Aktif"), QStringLiteral("ACENTAAKTIF = 1")},
                       {QStringLiteral("Pasif"), QStringLiteral("ACENTAAKTIF = 0")},
                       {QStringLiteral("Hepsi"), QString()}}}};
  T.Alanlar = {{QStringLiteral("KISA_ADI"), QStringLiteral("Kısa Adı"), 110},
               {QStringLiteral("TICARI_UNVANI"), QStringLiteral("Ticari Ünvanı"), 180},
               {QStringLiteral("ADI"), QStringLiteral("Adı"), 100},
               {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 100},
               {QStringLiteral("TEL1"), QStringLiteral("Telefon 1"), 100},
               {QStringLiteral("TEL2"), QStringLiteral("Telefon 2"), 100},
               {QStringLiteral("CEP_TEL"), QStringLiteral("Cep Tel."), 100},
               {QStringLiteral("FAKS"), QStringLiteral("Faks"), 100},
               {QStringLiteral("E_MAIL"), QStringLiteral("E-Mail"), 150},
               {QStringLiteral("ADRESI_1"), QStringLiteral("Adresi"), 220}};
  T.YaziKurali = TYaziKurali::Filtrele;
  T.EnterKurali = TEnterKurali::SatiriAl;
  // On showing, the main form's caption replaces the one the constructor sets.
  T.BaslikAnaFormdan = true;
  return T;
}

} // namespace

TA_AcentaAraF::TA_AcentaAraF(TComponent *AOwner) : TA_AramaBaseF(AOwner, AcentaTanimi()) {
  SetName(QStringLiteral("A_AcentaAraF"));
  SetCaption(QStringLiteral("Turizm Şirketi Arama"));
}

TA_AcentaAraF::~TA_AcentaAraF() {
  // Another instance may be the one the global points to; that pointer must survive this
  // destruction.
  if (A_AcentaAraF == this)
    A_AcentaAraF = nullptr;
}

// SatiriAl calls this only with an open, non-empty query, so there is a current row to read.
void TA_AcentaAraF::SatiriAktar() { SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLACKODU"))->AsFloat(); }

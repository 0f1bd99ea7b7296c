/*
 * Describes the current-account search as data and adds a risk question before a row is taken. The
 * base runs the query from CariTanimi, while a calculated field joins name and surname for each
 * row. When a row is taken, SatirOnayi decides first, and SatiriAktar then copies the key, name
 * and trade name into program-wide variables.
 */
#include "misafira/frontoffice/A_CariAraU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "misafira/shell/GenelU.h"
#include "platform/ui/Dialogs.h"

TA_CariAraF *A_CariAraF = nullptr;

namespace {

TAramaTanimi CariTanimi() {
  TAramaTanimi T;
  T.SecimSatiri = QStringLiteral("SELECT * FROM CARI");
  // Always true, so it restricts nothing by itself but gives further conditions a where line to
  // follow.
  T.SartSatiri = QStringLiteral("WHERE 1=1");
  T.SayimTablosu = QStringLiteral("CARI");
  T.SayimKodu = QStringLiteral("BLKODU");
  T.Kriterler = {{QStringLiteral("Kodu"), QStringLiteral("UPPER(CARIKODU)")},
                 {QStringLiteral("Adı"), QStringLiteral("UPPER(ADI)")},
                 {QStringLiteral("Soyadı"), QStringLiteral("UPPER(SOYADI)")},
                 {QStringLiteral("Ünvanı"), QStringLiteral("UPPER(UNVANI)")},
                 {QStringLiteral("T.C. No"), QStringLiteral("UPPER(N_TCNO)")}};
  // The five criteria have indexes 0 to 4, so 5 selects "Hepsi". Adding a criterion without
  // raising this number would make the new one the default.
  T.VarsayilanKriter = 5;
  T.HepsiSirasi = QStringLiteral("BLKODU");
  T.Alanlar = {{QStringLiteral("CARIKODU"), QStringLiteral("Kodu"), 90},
               {QStringLiteral("ADI"), QStringLiteral("Adı"), 110},
               {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 110},
               {QStringLiteral("UNVANI"), QStringLiteral("Ünvanı"), 200},
               {QStringLiteral("GRUBU"), QStringLiteral("Grubu"), 100},
               {QStringLiteral("ALTGRUBU"), QStringLiteral("Alt Grubu"), 100},
               {QStringLiteral("N_TCNO"), QStringLiteral("T.C. No"), 100}};
  T.YaziKurali = TYaziKurali::IsaretleFiltrele;
  T.EnterKurali = TEnterKurali::FiltreleTekSatir;
  // Covers the key only. After a cancelled search SecilenAdSoyad and SecilenUnvan can still hold
  // an earlier choice, so callers should test SecilenBlKodu first.
  T.SecimiSifirla = true;
  return T;
}

} // namespace

TA_CariAraF::TA_CariAraF(TComponent *AOwner) : TA_AramaBaseF(AOwner, CariTanimi()) {
  SetName(QStringLiteral("A_CariAraF"));
  SetCaption(QStringLiteral("Cari Arama"));
}

TA_CariAraF::~TA_CariAraF() {
  if (A_CariAraF == this)
    A_CariAraF = nullptr;
}

// The field is not among the grid's columns; SatirOnayi reads it for its question.
void TA_CariAraF::HesapliAlanlariEkle() {
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("ADI_SOYADI_STR"));
  F->FieldKind = fkCalculated;
  F->Size = 61;
  F->SetDataSet(Arama_Q);
}

void TA_CariAraF::HesapliAlanlariHesapla(TDataSet *DataSet) {
  DataSet->FieldByName(QStringLiteral("ADI_SOYADI_STR"))
      ->SetAsString(DataSet->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                    DataSet->FieldByName(QStringLiteral("SOYADI"))->AsString());
}

bool TA_CariAraF::SatirOnayi() {
  // Only the value 1 asks; any other value lets the row through without a question.
  if (Arama_Q->FieldByName(QStringLiteral("RISKLI_MUSTERI"))->AsInteger() != 1)
    return true;
  const QString Satir = QStringLiteral("\r\n\r\n");
  const QString Mesaj = QLatin1Char('"') + Arama_Q->FieldByName(QStringLiteral("ADI_SOYADI_STR"))->AsString() +
                        QLatin1Char('"') + Ceviri(QStringLiteral(" Riskli Cariler arasında !")) + Satir +
                        QLatin1Char('"') + Ceviri(QStringLiteral("Risk Notu :")) +
                        Arama_Q->FieldByName(QStringLiteral("RISK_NOTU"))->AsString() + QLatin1Char('"') + Satir +
                        Ceviri(QStringLiteral("Devam etmek istiyor musunuz?"));
  // Yes is preselected, so a plain Enter accepts the risky account. Any other answer returns false
  // and keeps the dialog open.
  return Soru(Mesaj, MB_DEFBUTTON1) == mrYes;
}

void TA_CariAraF::SatiriAktar() {
  SecilenAdSoyad.clear();
  // The space is added even when a part is empty: "Ali" without a surname gives "Ali ", and a row
  // with neither gives a single space, not an empty text.
  SecilenAdSoyad = Arama_Q->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                   Arama_Q->FieldByName(QStringLiteral("SOYADI"))->AsString();
  SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsFloat();
  SecilenUnvan = Arama_Q->FieldByName(QStringLiteral("UNVANI"))->AsString();
}

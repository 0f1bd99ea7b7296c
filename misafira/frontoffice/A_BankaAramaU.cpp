/*
 * Describes the bank account search as data and supplies the hooks the base dialog calls around
 * its query. BankaTanimi joins the two tables under the aliases B and H, and the hooks rely on
 * those aliases and on the renamed key column. Before a show the extra condition is emptied; once
 * the query text is complete the aliases are registered; a taken row leaves its key in the
 * program-wide SecilenBlKodu. The dialog only hides on closing, so the query's current row can
 * still be read.
 */
#include "misafira/frontoffice/A_BankaAramaU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/GenelU.h"

TA_BankaAramaF *A_BankaAramaF = nullptr;

namespace {

TAramaTanimi BankaTanimi() {
  TAramaTanimi T;
  // Both tables have a BLKODU, so the account's key gets its own name, BLKODUH, which SatiriAktar
  // reads.
  T.SecimSatiri = QStringLiteral("SELECT B.*, H.*, H.BLKODU AS BLKODUH, H.HESAP_NO AS HESAP_NOH "
                                 "FROM BANKA_ADI B, BANKA_HESAP H");
  T.SartSatiri = QStringLiteral("WHERE B.BLKODU = H.BLBNKODU");
  T.SayimTablosu = QStringLiteral("BANKA_ADI B, BANKA_HESAP H");
  T.SayimKodu = QStringLiteral("B.BLKODU");
  T.Kriterler = {{QStringLiteral("Banka Adı"), QStringLiteral("UPPER(BANKA_ADI)")},
                 {QStringLiteral("Şubesi"), QStringLiteral("UPPER(SUBESI)")},
                 {QStringLiteral("Hesap No"), QStringLiteral("UPPER(H.HESAP_NO)")}};
  // An index into Kriterler: 0 is "Banka Adı", and 3, one past the last, would be "Hepsi".
  T.VarsayilanKriter = 0;
  T.HepsiSirasi = QStringLiteral("B.BLKODU");
  T.DurumGruplari = {{QStringLiteral("RadioAKTIF"),
                      QStringLiteral("Aktif"),
                      {{QStringLiteral("Evet"), QStringLiteral("KAPANIS_TARIHI IS NULL")},
                       {QStringLiteral("Hayır"), QStringLiteral("KAPANIS_TARIHI IS NOT NULL")},
                       {QStringLiteral("Tümü"), QString()}}}};
  T.Alanlar = {{QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı"), 150},
               {QStringLiteral("SUBESI"), QStringLiteral("Şubesi"), 130},
               {QStringLiteral("TANIMI"), QStringLiteral("Hesap Tanımı"), 150},
               {QStringLiteral("HESAP_NOH"), QStringLiteral("Hesap No"), 130},
               {QStringLiteral("VADELI_C"), QStringLiteral("Vadeli"), 70}};
  T.YaziKurali = TYaziKurali::Isaretle;
  T.EnterKurali = TEnterKurali::Banka;
  T.AramaMetniniBosalt = true;
  T.MetniHepSec = true;
  T.TemizleIsaretiSiler = true;
  return T;
}

} // namespace

TA_BankaAramaF::TA_BankaAramaF(TComponent *AOwner) : TA_AramaBaseF(AOwner, BankaTanimi()) {
  SetName(QStringLiteral("A_BankaAramaF"));
  SetCaption(QStringLiteral("Banka Hesabı Arama"));
}

TA_BankaAramaF::~TA_BankaAramaF() {
  if (A_BankaAramaF == this)
    A_BankaAramaF = nullptr;
}

// Text put in EkSart before the show is lost here; it has to be set afterwards to reach a query.
void TA_BankaAramaF::GosterimOncesi() { EkSart.clear(); }

void TA_BankaAramaF::SorguHazir() {
  // The lists pair by position and must agree with the aliases in SecimSatiri.
  TDkGenelCmp::AliasReplace(Arama_Q, {QStringLiteral("BANKA_ADI"), QStringLiteral("BANKA_HESAP")},
                            {QStringLiteral("B"), QStringLiteral("H")});
}

void TA_BankaAramaF::HesapliAlanlariEkle() {
  auto *F = new TBooleanField(this);
  F->SetFieldName(QStringLiteral("VADELI_C"));
  F->FieldKind = fkCalculated;
  F->DisplayValues = QStringLiteral("Vadeli;Vadesiz");
  F->SetDataSet(Arama_Q);
}

void TA_BankaAramaF::HesapliAlanlariHesapla(TDataSet *DataSet) {
  // Only the text "1" counts as true and shows "Vadeli"; any other value shows "Vadesiz".
  DataSet->FieldByName(QStringLiteral("VADELI_C"))
      ->SetAsBoolean(DataSet->FieldByName(QStringLiteral("VADELI"))->AsString() == QLatin1String("1"));
}

// Closing hides the dialog only: its caller reads the current row and frees it.
void TA_BankaAramaF::KapanisEylemi(TCloseAction &Action) { Action = caHide; }

void TA_BankaAramaF::SatiriAktar() { SecilenBlKodu = Arama_Q->FieldByName(QStringLiteral("BLKODUH"))->AsFloat(); }

void TA_BankaAramaF::EditDegerAktar(QString &Result) const {
  // Needs Arama_Q still on the taken row. An empty TANIMI leaves the separator at the end, as in
  // "X - ".
  Result = Arama_Q->FieldByName(QStringLiteral("BANKA_ADI"))->AsString() + QStringLiteral(" - ") +
           Arama_Q->FieldByName(QStringLiteral("TANIMI"))->AsString();
}

/*
 * Holds the company register's connection and queries, and narrows them to what the signed-in user
 * may open. SirketListesiAc opens the company list; that open copies the statement to
 * SirketTumu_Q, and each scroll of Sirket_Q runs SirketDegisti, which rebuilds the years and
 * branches of the current company. SecimiAl then stores the current rows in DkZSG as the active
 * selection, and PersonelYetkiYukle reads the rights for that stored company. Nearly all of this
 * needs DkZSG and its DkGenel, which supply the user, the generation and the messages.
 */
#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"

#include "dklib/ZenvaraSirketGenel/K_ZSGWarningLastYearsU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelBaseU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variants.h"

#include <QRegularExpression>

#include <span>

#include <openssl/rand.h>

namespace {

// The columns of the register's tables the program reads, as persistent fields: name,
// kind, text width, and from which generation on (0 all, 1 the second and third, 2 the
// third); the later ones are added when a query first opens.
struct TZsgAlan {
  const char *Ad;
  TFieldType Tip;
  // 0 makes CreateTField leave the field's size alone, as for the number, date and memo columns.
  int Boyut;
  int Nesil;
};

// A new column belongs here with the first generation that has it, since a persistent field
// without its column in the result can make the open fail. NACE_KODU starts with width 6 and is
// widened in AlanlariEkle.
const TZsgAlan CZsgSirketAlanlari[] = {
    {"BLKODU", ftLargeint, 0, 0}, {"SIRKETKODU", ftString, 20, 0}, {"KISA_ADI", ftString, 30, 0},
    {"TICARI_UNVANI", ftString, 100, 0}, {"YETKILISI", ftString, 50, 0}, {"VERGI_DAIRESI", ftString, 250, 0},
    {"VERGI_NO", ftString, 50, 0}, {"VERGI_DAIRE_KODU", ftString, 10, 0}, {"KURULUS_TARIHI", ftDateTime, 0, 0},
    {"KAYIT_TARIHI", ftDateTime, 0, 0}, {"TEL1", ftString, 20, 0}, {"TEL2", ftString, 20, 0},
    {"TEL3", ftString, 20, 0}, {"FAX", ftString, 20, 0}, {"ADRES1", ftString, 50, 0}, {"ADRES2", ftString, 50, 0},
    {"ADRES3", ftString, 50, 0}, {"ILI", ftString, 15, 0}, {"ILCESI", ftString, 15, 0}, {"NOT1", ftString, 100, 0},
    {"NOT2", ftString, 100, 0}, {"NOT3", ftString, 100, 0}, {"BANKA1", ftString, 50, 0},
    {"BANKA2", ftString, 50, 0}, {"BANKA3", ftString, 50, 0}, {"EMAIL", ftString, 50, 0}, {"WEB", ftString, 100, 0},
    {"TICARI_SICIL_NO", ftString, 20, 0}, {"YETKILI_CEPTEL_1", ftString, 20, 0},
    {"YETKILI_CEPTEL_2", ftString, 20, 0}, {"YETKILI_CEPTEL_3", ftString, 20, 0}, {"OZELKODU", ftString, 50, 0},
    {"ADR_BINA_NO", ftString, 10, 0}, {"ADR_KAPI_NO", ftString, 10, 0}, {"ADR_CADDE", ftString, 25, 0},
    {"ADR_DIGER", ftString, 120, 0}, {"POSTA_KODU", ftString, 10, 0}, {"NACE_KODU", ftString, 6, 0},
    {"TC_KIMLIK_NO", ftString, 20, 0}, {"CUZDAN_SERI", ftString, 10, 0}, {"CUZDAN_SERI_NO", ftString, 10, 0},
    {"ADI", ftString, 15, 0}, {"SOYADI", ftString, 15, 0}, {"BABA_ADI", ftString, 15, 0},
    {"ANA_ADI", ftString, 15, 0}, {"DOGUM_YERI", ftString, 20, 0}, {"DOGUM_TARIHI", ftDateTime, 0, 0},
    {"MEDENI_HALI", ftSmallint, 0, 0}, {"DINI", ftString, 10, 0}, {"CILT_NO", ftString, 10, 0},
    {"AILE_SIRANO", ftString, 10, 0}, {"SIRA_NO", ftString, 10, 0}, {"VERILDIGI_YER", ftString, 20, 0},
    {"VERILIS_NEDENI", ftString, 30, 0}, {"MAH_KOY", ftString, 20, 0}, {"NUFUS_IL", ftString, 15, 0},
    {"NUFUS_ILCE", ftString, 15, 0}, {"MUHASEBECI", ftString, 40, 0}, {"MUH_TIPI", ftSmallint, 0, 0},
    {"SIRKET_TIPI", ftSmallint, 0, 0}, {"AKTIF", ftSmallint, 0, 0}, {"VERIYOLU_KUL", ftSmallint, 0, 0},
    {"VERIYOLU", ftString, 100, 0}, {"RAPOR_DIZINI", ftString, 100, 0}, {"SUBE_ORTAK_CARI", ftSmallint, 0, 0},
    {"SUBE_ORTAK_DOVIZHR", ftSmallint, 0, 0}, {"OFFLINE_KULLAN", ftSmallint, 0, 0},
    {"EFATURA_KULLAN", ftSmallint, 0, 0}, {"EARSIV_KULLAN", ftSmallint, 0, 0}, {"YNOKC_KULLAN", ftSmallint, 0, 0},
    {"OTOMATIK_MAIL_GONDER", ftSmallint, 0, 0}, {"OTOMATIK_SMS_GONDER", ftSmallint, 0, 0},
    {"MAIL_SUNUCUSU", ftString, 50, 0}, {"MAIL_ADRESI", ftString, 50, 0}, {"MAIL_KUL_ADI", ftString, 50, 0},
    {"MAIL_KUL_PAROLASI", ftString, 25, 0}, {"MAIL_PORT", ftSmallint, 0, 0}, {"MAIL_SSL", ftSmallint, 0, 0},
    {"MAIL_GORUNTUADI", ftString, 60, 0}, {"EDEFTER_DBADMIN_ADISOYADI", ftString, 41, 0},
    {"EDEFTER_BASLANGIC_YIL", ftSmallint, 0, 0}, {"EDEFTER_BASLANGIC_AY", ftSmallint, 0, 0},
    {"EDEFTER_KULLAN", ftSmallint, 0, 0}, {"EDEFTER_SUBEKODU", ftString, 4, 0},
    {"EDEFTER_SUBEADI", ftString, 30, 0}, {"ULKESI", ftString, 25, 1}, {"ADR_MAHALLE", ftString, 30, 1},
    {"ADR_KOY", ftString, 30, 1}, {"ADR_BINA_ADI", ftString, 30, 1}, {"ADR_BLOK_ADI", ftString, 30, 1},
    {"MERSIS_NO", ftString, 16, 1}, {"EFATURA_UBL_KULLAN", ftSmallint, 0, 1},
    {"EMUSTAHSIL_KULLAN", ftSmallint, 0, 1}, {"OTO_EFATURA_GONDERIMI", ftSmallint, 0, 1},
    {"OTO_EIRSALIYE_GONDERIMI", ftSmallint, 0, 1}, {"NOTER_SMMM_USERNAME", ftString, 20, 1},
    {"NOTER_SMMM_PASSWORD", ftString, 20, 1}, {"IVD_TCVKN", ftString, 20, 1}, {"IVD_USERPASS", ftString, 20, 1},
    {"EDEFTER_SUBE_KULLAN", ftSmallint, 0, 1}, {"EDEFTER_BSL_TARIHI", ftDateTime, 0, 1},
    {"EDEFTER_SON_MADDE_NO", ftInteger, 0, 1}, {"OZEL_MALIYIL_KULLAN", ftInteger, 0, 1},
    {"MALIYIL_BSL_TARIHI", ftDateTime, 0, 1}, {"MALIYIL_BTS_TARIHI", ftDateTime, 0, 1},
    {"TASFIYE_BSL_TARIHI", ftDateTime, 0, 1}, {"EIRSALIYE_KULLAN", ftSmallint, 0, 1},
    {"EADISYON_KULLAN", ftSmallint, 0, 2}, {"OTO_EADISYON_GONDERIMI", ftSmallint, 0, 2},
    {"BANKA_AKTIF", ftSmallint, 0, 2},
};

// DEVIR_TARIHI is missing in the first generation, which is why SecimiAl looks it up with
// FindField.
const TZsgAlan CZsgYilAlanlari[] = {
    {"BLKODU", ftLargeint, 0, 0}, {"BLMASKODU", ftLargeint, 0, 0}, {"CALISMA_YILI", ftInteger, 0, 0},
    {"DEVIR_TARIHI", ftDateTime, 0, 1},
};

// KULLANICILAR holds user names separated by "|", KULLANICILAR_OFFLINE record codes in brackets;
// SirketDegisti tests the two differently.
const TZsgAlan CZsgSubeAlanlari[] = {
    {"BLKODU", ftLargeint, 0, 0}, {"BLSRKODU", ftLargeint, 0, 0}, {"SUBE_KODU", ftString, 30, 0},
    {"SUBE_ADI", ftString, 100, 0}, {"YETKILISI", ftString, 50, 0}, {"KULLANICILAR", ftMemo, 0, 0},
    {"KULLANICILAR_OFFLINE", ftMemo, 0, 0}, {"TERMINALLER", ftMemo, 0, 0}, {"ADRESI", ftString, 150, 0},
    {"ILI", ftString, 20, 0}, {"ILCESI", ftString, 20, 0}, {"TEL1", ftString, 20, 0}, {"TEL2", ftString, 20, 0},
    {"FAX", ftString, 20, 0}, {"YNOKC_KULLAN", ftSmallint, 0, 0}, {"AKTIF", ftSmallint, 0, 0},
    {"ULKESI", ftString, 25, 1},
};

// MUHASEBECI_TIPI is the number from which the constructor's calculated field MUHASEBECI_TIPI_C
// gets its text.
const TZsgAlan CZsgMuhasebeciAlanlari[] = {
    {"BLKODU", ftLargeint, 0, 0}, {"ADI_SOYADI", ftString, 40, 0}, {"VERGI_NO", ftString, 10, 0},
    {"TC_KIMLIK_NO", ftString, 11, 0}, {"EMAIL", ftString, 100, 0}, {"TICARI_SICIL_NO", ftString, 20, 0},
    {"TELEFON", ftString, 20, 0}, {"FAX", ftString, 20, 0}, {"MUHASEBECI_TIPI", ftSmallint, 0, 0},
    {"ADRESI", ftString, 160, 0}, {"ADR_BINA_NO", ftString, 10, 0}, {"ADR_KAPI_NO", ftString, 10, 0},
    {"ADR_CADDE", ftString, 25, 0}, {"ADR_DIGER", ftString, 120, 0}, {"ADR_ILI", ftString, 20, 0},
    {"POSTA_KODU", ftString, 10, 0}, {"SOZLESME_TIPI", ftString, 30, 0}, {"SOZLESME_TARIHI", ftDateTime, 0, 0},
    {"SOZLESME_NO", ftString, 20, 0}, {"UNVANI", ftString, 200, 1}, {"SMM_APIKEY", ftString, 40, 1},
    {"SMM_APISECRET", ftString, 40, 1},
};

// Each query of the module with persistent fields and the columns it has.
QList<std::pair<TDataSet *, std::span<const TZsgAlan>>> ZsgAlanlar(const TD_ZSGSirket &AModul) {
  // The queries must exist before this is called. The spans point to the static tables above, so
  // the returned list may be kept without copying them.
  return {{AModul.Sirket_Q, CZsgSirketAlanlari},
          {AModul.Yil_Q, CZsgYilAlanlari},
          {AModul.Sube_Q, CZsgSubeAlanlari},
          {AModul.Muhasebeci_Q, CZsgMuhasebeciAlanlari}};
}

// "IN (:P0, :P1, …)" of ACount parameters named APrefix; "IN (NULL)" (nothing) for none.
QString ZsgInListesi(const QString &APrefix, qsizetype ACount) {
  // An empty list in brackets is no valid SQL, while a comparison with NULL is never true, so the
  // statement stays valid and returns no rows.
  if (ACount == 0)
    return QStringLiteral("IN (NULL)");
  QStringList P;
  // With the prefix Y and a count of 3 the result is "IN (:Y0, :Y1, :Y2)". The caller supplies the
  // values in the same order.
  for (qsizetype I = 0; I < ACount; ++I)
    P << QLatin1Char(':') + APrefix + QString::number(I);
  return QStringLiteral("IN (") + P.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

// The order matters: the queries are created first, then named and connected, then given their
// fields, whose names are built from the query's name. The event handlers come last.
TD_ZSGSirket::TD_ZSGSirket(TComponent *AOwner) : TComponent(AOwner) {
  Sirket_DB = new TDkAdConnection(this);
  Sirket_Q = new TDkAdQuery(this);
  Yil_Q = new TDkAdQuery(this);
  Sube_Q = new TDkAdQuery(this);
  Genel_Q = new TDkAdQuery(this);
  Muhasebeci_Q = new TDkAdQuery(this);
  // The accountant is looked up by name because the company row keeps a name in MUHASEBECI, not a
  // record code; see LocateCurrentAccountant.
  Muhasebeci_Q->SQL()->SetText(QStringLiteral("SELECT * FROM MUHASEBECI WHERE ADI_SOYADI=:P1"));
  Personel2_Q = new TDkAdQuery(this);
  Personel2_Q->SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL WHERE BLKODU=:P1"));
  Ayar_Q = new TDkAdQuery(this);
  Ayar_Q->SQL()->SetText(QStringLiteral("SELECT * FROM AYAR"));
  Personel_Q = new TDkAdQuery(this);
  Personel_Q->SQL()->SetText(
      QStringLiteral("SELECT * FROM PERSONEL_YETKI WHERE BLPERSONELKODU=:P1 AND BLSIRKETKODU=:P2"));
  // It gets no statement here; SirketTumuAc copies the one of Sirket_Q.
  SirketTumu_Q = new TDkAdQuery(this);
  // Sira walks through CAdlar in step with the loop, so both lists must keep the same order and
  // length; otherwise a query gets the wrong name, and its fields with it.
  int Sira = 0;
  for (TDkAdQuery *Q :
       {Sirket_Q, Yil_Q, Sube_Q, Genel_Q, Muhasebeci_Q, Personel2_Q, Ayar_Q, Personel_Q, SirketTumu_Q}) {
    static const char *const CAdlar[] = {"Sirket_Q",     "Yil_Q",  "Sube_Q",     "Genel_Q",     "Muhasebeci_Q",
                                         "Personel2_Q", "Ayar_Q", "Personel_Q", "SirketTumu_Q"};
    Q->SetName(QString::fromLatin1(CAdlar[Sira++]));
    Q->SetConnection(Sirket_DB);
  }
  // The persistent fields every generation has; the later ones come before the first open.
  for (const auto &[Q, Liste] : ZsgAlanlar(*this))
    for (const TZsgAlan &A : Liste)
      if (A.Nesil == 0)
        CreateTField(Q, QString::fromLatin1(A.Ad), A.Tip, A.Boyut);
  {
    // The field has no column in the table: its text is computed for each row from
    // MUHASEBECI_TIPI, and stays empty while DkZSG is not set.
    TField *C = CreateTField(Muhasebeci_Q, QStringLiteral("MUHASEBECI_TIPI_C"), ftString, 30);
    C->FieldKind = fkCalculated;
    Muhasebeci_Q->OnCalcFields = [this](TDataSet *ADs) {
      if (DkZSG)
        ADs->FieldByName(QStringLiteral("MUHASEBECI_TIPI_C"))
            ->SetAsString(DkZSG->GetAccountantType(ADs->FieldByName(QStringLiteral("MUHASEBECI_TIPI"))->AsInteger()));
    };
  }
  // The accounting type as the company grid shows it (the field outlives the forms that show it).
  if (TField *F = Sirket_Q->FindField(QStringLiteral("MUH_TIPI")))
    F->OnGetText = [this](TField *AField, QString &AText, bool) {
      TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
      // An empty value stays empty instead of counting as 0. Otherwise 1 shows "G.Muhasebe" and
      // any other number "D.Beyan", translated when DkGenel is there.
      if (AField->IsNull() || AField->AsString().isEmpty())
        AText.clear();
      else
        AText = AField->AsInteger() == 1 ? (G ? G->_(QStringLiteral("G.Muhasebe")) : QStringLiteral("G.Muhasebe"))
                                         : (G ? G->_(QStringLiteral("D.Beyan")) : QStringLiteral("D.Beyan"));
    };
  // The generation is read just before each open, so the later columns are in place when the
  // result is bound to the fields.
  for (TDkAdQuery *Q : {Sirket_Q, Yil_Q, Sube_Q, Muhasebeci_Q})
    Q->BeforeOpen = [this](TDataSet *ADs) { AlanlariEkle(ADs); };
  // The register's settings come with the connection.
  Sirket_DB->AfterConnect = [this](TObject *) {
    try {
      // Closing first makes a reconnect read the settings again instead of keeping the rows of the
      // earlier connection.
      Ayar_Q->Close();
      Ayar_Q->Open();
    } catch (const Exception &E) {
      KayitHatasi(E);
    }
  };
  // A posted change of the settings is committed at once when a transaction is open.
  Ayar_Q->AfterPost = [this](TDataSet *) {
    if (Sirket_DB->InTransaction())
      Sirket_DB->Commit();
  };
  // SirketTumu_Q follows Sirket_Q: it opens and closes with it, but the filter of HizliAra is not
  // set on it, so it keeps the full list during a quick search.
  Sirket_Q->AfterOpen = [this](TDataSet *) { SirketTumuAc(); };
  Sirket_Q->AfterClose = [this](TDataSet *) { SirketTumu_Q->Close(); };
  // Each move to another company rebuilds its years and branches. An error is reported through
  // KayitHatasi, which throws it on.
  Sirket_Q->AfterScroll = [this](TDataSet *) {
    try {
      SirketDegisti();
    } catch (const Exception &E) {
      KayitHatasi(E);
    }
  };
}

TField *TD_ZSGSirket::CreateTField(TDataSet *aDataSet, const QString &aFieldName, TFieldType aFieldClass, int aSize) {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  TFieldType Tip = aFieldClass;
  // A Unicode database needs the wide kinds for text and memo columns; the other kinds stay as
  // given.
  if (G && G->DBIsUnicode()) {
    if (Tip == ftString)
      Tip = ftWideString;
    else if (Tip == ftMemo)
      Tip = ftWideMemo;
  }
  // release() gives up the smart pointer because the field is created with this module as its
  // owner; deleting it through the pointer too would free it twice.
  TField *F = CreateFieldOfType(Tip, this).release();
  if (aSize > 0)
    F->Size = aSize;
  F->SetFieldName(aFieldName);
  F->Origin = aFieldName;
  // The query's name keeps equal columns of different queries apart: BLKODU becomes Sirket_QBLKODU
  // in one and Yil_QBLKODU in another.
  F->SetName(aDataSet->Name() + aFieldName);
  F->SetDataSet(aDataSet);
  return F;
}

// Runs before each open of the four queries with persistent fields. For ZenVrs7, or while the
// generation is not known, the fields made in the constructor stay as they are.
void TD_ZSGSirket::AlanlariEkle(TDataSet *ADataSet) {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G || G->ZenvaraVersion == DkGenel::ZenVrs7)
    return;
  // ZenVrs9 takes the columns marked 1 and 2, any other later generation those marked 1. So ULKESI
  // is added for both, EADISYON_KULLAN for ZenVrs9 alone.
  const int Nesil = G->ZenvaraVersion == DkGenel::ZenVrs9 ? 2 : 1;
  for (const auto &[Q, Liste] : ZsgAlanlar(*this)) {
    if (Q != ADataSet)
      continue;
    // The FindField test keeps a second open from adding the same field again.
    for (const TZsgAlan &A : Liste)
      if (A.Nesil > 0 && A.Nesil <= Nesil && !Q->FindField(QString::fromLatin1(A.Ad)))
        CreateTField(Q, QString::fromLatin1(A.Ad), A.Tip, A.Boyut);
  }
  // The later generations get a width of 64 for NACE_KODU in place of the 6 from the table.
  if (ADataSet == Sirket_Q)
    if (TField *F = Sirket_Q->FindField(QStringLiteral("NACE_KODU")))
      F->Size = 64;
}

// To be called only inside a catch block: the bare throw passes on the exception being handled,
// with its original type, and would end the program if there were none. ConnectionLost sees the
// message first.
void TD_ZSGSirket::KayitHatasi(const Exception &E) {
  if (TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr)
    G->ConnectionLost(Sirket_DB, E.Message);
  throw;
}

void TD_ZSGSirket::SirketTumuAc() {
  const QString Sql = Sirket_Q->SQL()->Text();
  // The copy counts as current when it is open with the same statement and equal parameter values;
  // then it is left alone and keeps its row.
  bool Ayni = SirketTumu_Q->Active() && SirketTumu_Q->SQL()->Text() == Sql &&
              SirketTumu_Q->Params().Count() == Sirket_Q->Params().Count();
  for (int I = 0; Ayni && I < Sirket_Q->Params().Count(); ++I)
    Ayni = SirketTumu_Q->Params().Items(I)->Value() == Sirket_Q->Params().Items(I)->Value();
  if (Ayni)
    return;
  SirketTumu_Q->Close();
  // The statement is set before the values, because the parameters come from its text; they are
  // then copied by position.
  SirketTumu_Q->SQL()->SetText(Sql);
  for (int I = 0; I < Sirket_Q->Params().Count(); ++I)
    SirketTumu_Q->Params().Items(I)->SetValue(Sirket_Q->Params().Items(I)->Value());
  SirketTumu_Q->Open();
}

TD_ZSGSirket::~TD_ZSGSirket() = default;

// The values are assigned by position, so AParams must follow the order in which the parameters
// appear in ASql. The query is closed before its text changes and is open on return.
void TD_ZSGSirket::Ac(TDkAdQuery *AQuery, const QString &ASql, const QVariantList &AParams) {
  AQuery->Close();
  AQuery->SQL()->SetText(ASql);
  for (qsizetype I = 0; I < AParams.size(); ++I)
    AQuery->Params().Items(static_cast<int>(I))->SetValue(Variant(AParams.at(I)));
  AQuery->Open();
}

// Rebuilds Yil_Q, Sube_Q and the branch lists of DkZSG for the current company. It runs on each
// scroll of Sirket_Q and is also called by HizliAra. Genel_Q serves as the work query for several
// reads in turn, so each result is copied to a list before the next one.
void TD_ZSGSirket::SirketDegisti() {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G || !Sirket_Q->Active())
    return;
  const qint64 BlKodu = Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // This counts the company's branches whether in use or permitted or not. SecimiAl needs it to
  // tell a company without branches from one whose branches the user may not use.
  SubeSayisi = (Sirket_DB->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM SUBE WHERE BLSRKODU=?"),
                                                {QVariant(BlKodu)}))
                   .toInt();
  // No valid company is current, for instance when a filter leaves no row, so the years and
  // branches of the previous one are closed.
  if (BlKodu <= 0) {
    Yil_Q->Close();
    Sube_Q->Close();
    return;
  }
  const bool Yonetici = G->Yetkili;
  bool PerOk = false;
  // If the record code is no number, PerOk stays false and -1 is used in its place below.
  const qint64 PerKodu = G->PersonelBlKodu.toLongLong(&PerOk);

  // 1. The years: every one for the administrator; for a user those his rights rows of
  // this company name (an empty year right: every year).
  QVariantList Yillar;
  Ac(Genel_Q, QStringLiteral("SELECT CALISMA_YILI FROM SIRKET_YIL WHERE BLMASKODU=:B ORDER BY CALISMA_YILI"),
     {QVariant(BlKodu)});
  QList<int> Tumu;
  for (Genel_Q->First(); !Genel_Q->Eof(); Genel_Q->Next())
    Tumu << Genel_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsInteger();
  QStringList Haklar;
  bool HepsiAcik = Yonetici;
  if (!Yonetici) {
    Ac(Genel_Q,
       QStringLiteral("SELECT CALISMA_YILI_YETKISI FROM PERSONEL_YETKI WHERE BLPERSONELKODU=:P AND BLSIRKETKODU=:B"),
       {QVariant(PerOk ? PerKodu : -1), QVariant(BlKodu)});
    for (Genel_Q->First(); !Genel_Q->Eof(); Genel_Q->Next()) {
      const QString H = Genel_Q->FieldByName(QStringLiteral("CALISMA_YILI_YETKISI"))->AsString();
      // A single rights row with an empty year right is enough to open every year, whatever the
      // other rows say.
      if (H.trimmed().isEmpty())
        HepsiAcik = true;
      Haklar << H;
    }
  }
  Genel_Q->Close();
  for (int Y : Tumu) {
    const QString T = QString::number(Y);
    // The year is searched as text within each right: one that reads "2022,2023" admits 2022 and
    // 2023 but not 2024.
    if (HepsiAcik || std::any_of(Haklar.cbegin(), Haklar.cend(), [&](const QString &H) { return H.contains(T); }))
      Yillar << QVariant(Y);
  }
  // The company code comes first and the years after it, matching :B, :Y0, :Y1 and so on in the
  // statement.
  QVariantList YP{QVariant(BlKodu)};
  YP += Yillar;
  Ac(Yil_Q,
     QStringLiteral("SELECT * FROM SIRKET_YIL WHERE BLMASKODU=:B AND CALISMA_YILI ") +
         ZsgInListesi(QStringLiteral("Y"), Yillar.size()) + QStringLiteral(" ORDER BY CALISMA_YILI"),
     YP);
  // The years are in ascending order, so the latest permitted one becomes the proposed year.
  Yil_Q->Last();

  // 2. The branches: in use (generations after the first); offline, those naming the
  // user's record code; otherwise those naming the user, for any user but the administrator.
  const bool AktifSart = G->ZenvaraVersion != DkGenel::ZenVrs7;
  Ac(Genel_Q,
     QStringLiteral("SELECT SUBE_KODU, KULLANICILAR, KULLANICILAR_OFFLINE") +
         (AktifSart ? QStringLiteral(", AKTIF") : QString()) +
         QStringLiteral(" FROM SUBE WHERE BLSRKODU=:B ORDER BY SUBE_KODU"),
     {QVariant(BlKodu)});
  QStringList Hepsi, Gorunen;
  // The brackets make the test match whole codes: "(12)" is not found in "(112)". The
  // administrator is looked up as "(0)".
  const QString Kod = QLatin1Char('(') + QString::number(Yonetici ? 0 : (PerOk ? PerKodu : -1)) + QLatin1Char(')');
  for (Genel_Q->First(); !Genel_Q->Eof(); Genel_Q->Next()) {
    const QString S = Genel_Q->FieldByName(QStringLiteral("SUBE_KODU"))->AsString();
    // Hepsi takes each branch before the tests below, so it also holds those that are not in use
    // or not permitted.
    Hepsi << S;
    if (AktifSart && Genel_Q->FieldByName(QStringLiteral("AKTIF"))->AsInteger() != 1)
      continue;
    bool Gor = true;
    // Offline, the test by record code replaces the one by name and applies to the administrator
    // too. Otherwise the administrator passes without a test.
    if (G->ZenvaraVersion == DkGenel::ZenVrs9 && G->OffLineMode)
      Gor = Genel_Q->FieldByName(QStringLiteral("KULLANICILAR_OFFLINE"))->AsString().contains(Kod);
    else if (!Yonetici)
      // Whole names only: "MET|" is no permission for a user MET in "AHMET|".
      Gor = Genel_Q->FieldByName(QStringLiteral("KULLANICILAR"))
                ->AsString()
                .split(QLatin1Char('|'))
                .contains(G->LoginUserName);
    if (Gor)
      Gorunen << S;
  }
  Genel_Q->Close();
  // As with the years, the company code must come before the branch codes.
  QVariantList SP{QVariant(BlKodu)};
  for (const QString &S : Gorunen)
    SP << QVariant(S);
  Ac(Sube_Q,
     QStringLiteral("SELECT * FROM SUBE WHERE BLSRKODU=:B AND SUBE_KODU ") +
         ZsgInListesi(QStringLiteral("S"), Gorunen.size()) + QStringLiteral(" ORDER BY SUBE_KODU"),
     SP);
  Sube_Q->First();

  // 3. The branch lists of the login component.
  DkZSG->SubeList = Gorunen;
  // For the administrator both lists hold the visible branches; for another user the second holds
  // each branch of the company.
  DkZSG->SubeListAll = Yonetici ? Gorunen : Hepsi;
  // 5. The unfiltered list follows.
  if (SirketTumu_Q->Active())
    SirketTumu_Q->Locate(QStringLiteral("BLKODU"), Variant(QVariant(BlKodu)));
}

// Relies on Yil_Q being sorted by year. Since it holds just the permitted years, the last one here
// is the user's last year, not necessarily the company's.
bool TD_ZSGSirket::SonCalismaYilinda() const {
  return Yil_Q->Active() && Yil_Q->RecNo() == Yil_Q->RecordCount();
}

void TD_ZSGSirket::AktifSirketiSec() {
  if (!DkZSG)
    return;
  // The company must be located first: moving to it makes AfterScroll rebuild Yil_Q and Sube_Q,
  // which would undo a position set in them earlier.
  if (Sirket_Q->Active())
    Sirket_Q->Locate(QStringLiteral("BLKODU"), Variant(QVariant(DkZSG->AktifSirketBlKodu)));
  if (Sube_Q->Active())
    Sube_Q->Locate(QStringLiteral("SUBE_KODU"), Variant(QVariant(DkZSG->AktifSubeKodu)));
  if (Yil_Q->Active())
    Yil_Q->Locate(QStringLiteral("CALISMA_YILI"), Variant(QVariant(DkZSG->AktifCalismaYili.toInt())));
}

// Asks for confirmation when the current year is not the last one, then shows the warning form;
// for the last year the form is removed. IsLastYear is set at the end, so a refusal leaves it
// unchanged.
void TD_ZSGSirket::SonCalismaYiliKontrol() {
  const bool Son = SonCalismaYilinda();
  if (!Son) {
    TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
    // Any answer but 6 ends in Abort, whose exception also leaves SecimiAl before it has stored
    // anything.
    if (G && G->MesajYESNO(G->_(QStringLiteral("Dikkat : Seçtiğiniz çalışma yılı son çalışma yılı değil.^MSon çalışma "
                                              "yılı haricinde veri girişi yapılmamalıdır.")) +
                               QStringLiteral("\r\n") + G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                           256, 32) != 6)
      Abort();
    TK_ZSGWarningLastYearsF::Goster();
    if (G)
      G->ControlDilYukle(TK_ZSGWarningLastYearsF::Instance());
  } else {
    TK_ZSGWarningLastYearsF::Kaldir();
  }
  if (DkZSG)
    DkZSG->IsLastYear = Son;
}

// Narrows the company list on the client, without a new query; an empty text shows the full list
// again.
void TD_ZSGSirket::HizliAra(const QString &AMetin) {
  const QString Aranan = TDkGenelCmp::DkUpperCase(AMetin);
  // The filter is off while its handler is exchanged, so the rows are filtered again when it is
  // switched on.
  Sirket_Q->SetFiltered(false);
  if (!Aranan.isEmpty()) {
    Sirket_Q->OnFilterRecord = [Aranan](TDataSet *ADs, bool &AAccept) {
      AAccept = false;
      // One match among the three columns is enough. Both sides go through DkUpperCase, so the
      // letter case does not matter.
      for (const char *Ad : {"SIRKETKODU", "KISA_ADI", "TICARI_UNVANI"})
        if (TField *F = ADs->FindField(QLatin1String(Ad)); F && TDkGenelCmp::DkUpperCase(F->AsString()).contains(Aranan)) {
          AAccept = true;
          return;
        }
    };
    Sirket_Q->SetFiltered(true);
  } else {
    Sirket_Q->OnFilterRecord = nullptr;
  }
  // Called directly so that years and branches fit the row the filter leaves current, even if the
  // filter change caused no scroll.
  SirketDegisti();
}

// Returns false when the company has no permitted year. With ADigerSirketSec it returns true after
// that test alone and leaves the active selection untouched.
bool TD_ZSGSirket::SecimiAl(bool ADigerSirketSec) {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G)
    return false;
  if (!Yil_Q->Active() || Yil_Q->RecordCount() == 0) {
    G->MesajBilgi(G->_(QStringLiteral("Bu şirket için geçerli çalışma yılı bulunamadı...")), 1);
    return false;
  }
  if (!ADigerSirketSec) {
    // The checks come before the first assignment, so an exception from them keeps the previous
    // selection whole.
    SonCalismaYiliKontrol();
    const bool SubeVar = Sube_Q->Active() && Sube_Q->RecordCount() > 0;
    // The condition holds when a branch has to be chosen, the company has at least two, and none
    // of them is visible to the user.
    G->MesajBilgiExit(DkZSG->SubeSecimiYap && SubeSayisi > 1 && !SubeVar,
                      G->_(QStringLiteral("Dikkat : Şube kaydı yapılmamış yada^Mkullanabileceğiniz şube kaydı yok.^M"
                                          "Lütfen yöneticinize başvurun.")),
                      1);
    DkZSG->AktifSirketBlKodu = Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    DkZSG->AktifSirketKodu = Sirket_Q->FieldByName(QStringLiteral("SIRKETKODU"))->AsString();
    DkZSG->AktifCalismaYili = Yil_Q->FieldByName(QStringLiteral("CALISMA_YILI"))->AsString();
    DkZSG->AktifSubeKodu = SubeVar ? Sube_Q->FieldByName(QStringLiteral("SUBE_KODU"))->AsString() : QString();
    // Reset first, so that the date of an earlier selection does not remain when the generation or
    // the query has no DEVIR_TARIHI.
    DkZSG->CalismaYiliDevirTarihi = 0;
    if (G->ZenvaraVersion != DkGenel::ZenVrs7)
      if (TField *F = Yil_Q->FindField(QStringLiteral("DEVIR_TARIHI")))
        DkZSG->CalismaYiliDevirTarihi = F->AsFloat();
    AktifBilgiAl();
  }
  return true;
}

// Needs AktifSirketBlKodu, so the selection must be stored before this is called. Both lists are
// emptied first; for the administrator no rights row is read.
void TD_ZSGSirket::PersonelYetkiYukle() {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G)
    return;
  TStringList *Liste = G->PersonelYetkiList.get();
  TStringList *Z9 = G->PersonelYetkiZ9.get();
  Liste->Clear();
  Z9->Clear();
  if (!G->Yetkili) {
    bool Ok = false;
    const qint64 Per = G->PersonelBlKodu.toLongLong(&Ok);
    Personel_Q->Close();
    Personel_Q->ParamByName(QStringLiteral("P1"))->SetValue(Variant(QVariant(Ok ? Per : -1)));
    Personel_Q->ParamByName(QStringLiteral("P2"))->SetValue(Variant(QVariant(DkZSG->AktifSirketBlKodu)));
    Personel_Q->Open();
    // Without a rights row for this user and company the list stays empty.
    if (!Personel_Q->Eof())
      Liste->SetText(Personel_Q->FieldByName(QStringLiteral("YETKILER"))->AsString());
  }
  if (G->ZenvaraVersion != DkGenel::ZenVrs9)
    return;
  // For ZenVrs9 the right ZEO brings ZE with it.
  if (Liste->IndexOf(QStringLiteral("ZEO")) >= 0)
    Liste->Add(QStringLiteral("ZE"));
  if (!Ayar_Q->Active())
    Ayar_Q->Open();
  const QString Katalog = Ayar_Q->IsEmpty() ? QString() : Ayar_Q->FieldByName(QStringLiteral("YETKI_BLOB"))->AsString();
  // A catalogue line "a|b|c|d" becomes "b=d" and "a|b|c" becomes "b="; lines with another number
  // of parts are skipped. "\\r\\n" stands first in the pattern so that such a line end is not
  // split twice.
  for (const QString &Satir : Katalog.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
    const QStringList P = Satir.split(QLatin1Char('|'));
    if (P.size() == 4)
      Z9->Add(P.at(1) + QLatin1Char('=') + P.at(3));
    else if (P.size() == 3)
      Z9->Add(P.at(1) + QLatin1Char('='));
  }
}

// Returns a code from 100000 to 999998, always six digits, or -1 when no random number could be
// had.
int TD_ZSGSirket::SMSKoduUret() {
  // 899999 values; draws above the largest multiple are thrown back (no bias).
  constexpr quint32 CAralik = 999999 - 100000;
  // The division gives 4772 whole ranges of 899999, so the limit is 4294795228. A draw of 899999
  // gives 100000, one of 899998 gives 999998, and draws from the limit upwards would favour the
  // low codes.
  constexpr quint32 CSinir = (0xFFFFFFFFu / CAralik) * CAralik;
  // A draw is rarely thrown back, so the bound of 64 just keeps the loop finite.
  for (int Deneme = 0; Deneme < 64; ++Deneme) {
    quint32 R = 0;
    // RAND_bytes reports success with 1 alone; after any other result R must not be used as a
    // code.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(&R), sizeof R) != 1)
      return -1;
    if (R < CSinir)
      return 100000 + static_cast<int>(R % CAralik);
  }
  return -1;
}

// Returns true with the code in ACode once the message is queued. It returns false with ACode
// empty for the administrator, when SMSLI_LOGIN is not 1, or when the user has no mobile number. A
// code or record number that cannot be obtained raises an exception.
bool TD_ZSGSirket::LoginSMSKuyrugaYaz(QString &ACode) {
  ACode.clear();
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G || G->Yetkili)
    return false;
  if (Sirket_DB->ExecSQLScalar(QStringLiteral("SELECT SMSLI_LOGIN FROM AYAR")).toInt() != 1)
    return false;
  bool Ok = false;
  const qint64 Per = G->PersonelBlKodu.toLongLong(&Ok);
  const QString Cep =
      Sirket_DB->ExecSQLScalar(QStringLiteral("SELECT CEP_TEL FROM PERSONEL WHERE BLKODU=?"), {QVariant(Ok ? Per : -1)})
          .toString()
          .trimmed();
  if (Cep.isEmpty())
    return false;
  const int Kod = SMSKoduUret();
  if (Kod < 0)
    throw Exception(QStringLiteral("Doğrulama kodu üretilemedi."));
  // The register is the control panel's database: its generator is read directly (the
  // hotel database's generator procedure is not there).
  const qint64 BlKodu =
      Sirket_DB
          ->ExecSQLScalar(G->DatabaseType == DkGenel::dbtSQLServer
                              ? QStringLiteral("SELECT NEXT VALUE FOR MAILSMS_KUYRUK_GEN")
                              : QStringLiteral("SELECT GEN_ID(MAILSMS_KUYRUK_GEN, 1) FROM RDB$DATABASE"))
          .toLongLong();
  // A failed read converts to 0, which must not become a record code in the queue.
  if (BlKodu <= 0)
    throw Exception(QStringLiteral("MAILSMS_KUYRUK_GEN: kayıt kodu alınamadı."));
  Sirket_DB->ExecSQL(QStringLiteral("INSERT INTO MAILSMS_KUYRUK (BLKODU, MODUL, KAYDEDEN, GONDERIM_TIPI, ALICI_ADRES, "
                                    "SABLON, KAYIT_TARIHI) VALUES (?, 'LOGIN', ?, 2, ?, ?, CURRENT_TIMESTAMP)"),
                     {QVariant(BlKodu), QVariant(G->LoginUserName), QVariant(Cep),
                      QVariant(G->_(QStringLiteral("Tek kullanımlık SMS şifreniz : ")) + QString::number(Kod))});
  // Set after the insert, so a failing insert leaves ACode empty.
  ACode = QString::number(Kod);
  return true;
}

// Closing first means that no earlier accountant remains visible when there is no current company.
// When the name is not found the result is false, but the query stays open without rows.
bool TD_ZSGSirket::LocateCurrentAccountant() {
  Muhasebeci_Q->Close();
  // Eof and Bof together mean that the list has no rows.
  if (!Sirket_Q->Active() || (Sirket_Q->Eof() && Sirket_Q->Bof()))
    return false;
  TField *F = Sirket_Q->FindField(QStringLiteral("MUHASEBECI"));
  Muhasebeci_Q->ParamByName(QStringLiteral("P1"))->SetAsString(F ? F->AsString() : QString());
  Muhasebeci_Q->Open();
  return !Muhasebeci_Q->Eof();
}

// Opens the companies in use that the user may open; for anyone but the administrator the right
// AKPYetkiAdi is required. The open sets off the copy to SirketTumu_Q.
void TD_ZSGSirket::SirketListesiAc(const QString &AKPYetkiAdi) {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  if (!G)
    return;
  // A filter left by HizliAra would otherwise hide rows of the new list.
  Sirket_Q->SetFiltered(false);
  Sirket_Q->OnFilterRecord = nullptr;
  if (G->Yetkili) {
    Ac(Sirket_Q, QStringLiteral("SELECT * FROM SIRKET WHERE BLKODU>0 AND AKTIF=1 ORDER BY SIRKETKODU"), {});
    return;
  }
  // The right is a whole line of YETKILER: the name and its line break, as a parameter.
  bool Ok = false;
  const qint64 Per = G->PersonelBlKodu.toLongLong(&Ok);
  // The values follow the order :P, :Y1, :Y2, because Ac assigns them by position. The two
  // patterns serve rights texts with "\r\n" and with "\n" line ends.
  Ac(Sirket_Q,
     QStringLiteral("SELECT S.* FROM SIRKET S JOIN PERSONEL_YETKI P ON S.BLKODU=P.BLSIRKETKODU WHERE S.BLKODU>0 AND "
                    "S.AKTIF=1 AND P.BLPERSONELKODU=:P AND (P.YETKILER LIKE :Y1 OR P.YETKILER LIKE :Y2) "
                    "ORDER BY S.SIRKETKODU"),
     {QVariant(Ok ? Per : -1), QVariant(QStringLiteral("%") + AKPYetkiAdi + QStringLiteral("\r\n%")),
      QVariant(QStringLiteral("%") + AKPYetkiAdi + QStringLiteral("\n%"))});
}

// Copies the current company and year rows to AktifSirket, so Sirket_Q and Yil_Q must already
// stand on the chosen rows. The record is reset first and keeps nothing of the previous company.
void TD_ZSGSirket::AktifBilgiAl() {
  if (!DkZSG)
    return;
  TZSGSirketBilgi &B = DkZSG->AktifSirket;
  B = TZSGSirketBilgi();
  // A closed query or a column the generation does not have gives an empty text instead of an
  // error.
  auto Metin = [](TDataSet *ADs, const char *AAd) {
    TField *F = ADs && ADs->Active() ? ADs->FindField(QLatin1String(AAd)) : nullptr;
    return F ? F->AsString() : QString();
  };
  // Null, a missing column and a closed query all give 0, so for the dates below 0 means that none
  // is set. In the first generation this applies to the financial year and liquidation columns.
  auto Sayi = [](TDataSet *ADs, const char *AAd) {
    TField *F = ADs && ADs->Active() ? ADs->FindField(QLatin1String(AAd)) : nullptr;
    return F && !F->IsNull() ? F->AsFloat() : 0.0;
  };
  B.SirketKodu = Metin(Sirket_Q, "SIRKETKODU");
  B.CalismaYili = Metin(Yil_Q, "CALISMA_YILI");
  B.VeriyoluKul = static_cast<int>(Sayi(Sirket_Q, "VERIYOLU_KUL"));
  B.Veriyolu = Metin(Sirket_Q, "VERIYOLU");
  B.OzelMaliyilKullan = static_cast<int>(Sayi(Sirket_Q, "OZEL_MALIYIL_KULLAN"));
  B.MaliyilBslTarihi = Sayi(Sirket_Q, "MALIYIL_BSL_TARIHI");
  B.MaliyilBtsTarihi = Sayi(Sirket_Q, "MALIYIL_BTS_TARIHI");
  B.KurulusTarihi = Sayi(Sirket_Q, "KURULUS_TARIHI");
  B.TasfiyeBslTarihi = Sayi(Sirket_Q, "TASFIYE_BSL_TARIHI");
}

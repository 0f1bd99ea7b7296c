/*
 * Builds the hotel program's data module and keeps the rules of its settings record AYAR. The
 * constructor creates the two connections, the shared queries, memory tables and data sources,
 * then attaches the rules as dataset events, so that a Post or Delete by whichever form borrows a
 * dataset also runs its rules. Connecting Ana_DB rereads the custom fields and code lists. A save
 * of AYAR passes through Ayar_DsBeforePost (checks, then the key) and Ayar_DsAfterPost (commit,
 * form header, amount formats). The amount precision is a program-wide value, and the VAT totals
 * of the open stay card round with it. The pointers to forms and cards can be null and are tested
 * before use.
 */
#include "misafira/shell/D_GenelU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/util/DkOzelAlanU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QWidget>

TD_Genel *D_Genel = nullptr;
// Two decimals hold until HassasiyetAyarla runs with AYAR open; the two formats below match this
// starting value and must change together with it.
std::int16_t TutarHassasiyeti = 2;
QString TutarFormati = QStringLiteral(",0.00;-,0.00");
QString TutarEditFormati = QStringLiteral("0.00;-0.00");
TRezKartiErisim *gRezKarti = nullptr;

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

// The text through the program's translation (as it stands without a general component).
QString Cevir(const QString &AText) {
  return gDkZenvaraGenel ? gDkZenvaraGenel->_(AText) : TDkGenelCmp::LangStrDecode(AText);
}

// A text column that holds nothing but blanks (or nothing at all).
bool Bos(TDataSet *ADataSet, const char *AField) {
  return Trim(ADataSet->FieldByName(QString::fromLatin1(AField))->AsString()).isEmpty();
}

// A column whose value differs from the one it had before the edit.
bool Degisti(TDataSet *ADataSet, const char *AField) {
  // AField becomes the column name through Latin-1, so names passed here must be plain ASCII.
  // Turkish captions and messages go through fromUtf8 instead.
  const TField *F = ADataSet->FieldByName(QString::fromLatin1(AField));
  const Variant Yeni = F->Value(), Eski = F->OldValue();
  // Nulls are settled before the text comparison, because VarToStr turns a null into empty text
  // and a change from null to an empty string would pass unnoticed. Null to 5 is a change, null to
  // null is not.
  if (VarIsClear(Yeni) || VarIsClear(Eski))
    return VarIsClear(Yeni) != VarIsClear(Eski);
  return VarToStr(Yeni) != VarToStr(Eski);
}

// Only adds column definitions; the table is not opened here. The size matters for the text
// columns, and the other types pass 0.
void MemoryFields(TDkMemoryData *ATable, std::initializer_list<std::tuple<const char *, TFieldType, int>> AFields) {
  for (const auto &[Name, Type, Size] : AFields)
    ATable->FieldDefs().Add(QString::fromLatin1(Name), Type, Size);
}

} // namespace

// The order of the steps matters: queries need their connection and transaction, data sources need
// their dataset, and the two calls at the end work on datasets that must already exist. Every
// component made here takes the module as owner, which frees it.
TD_Genel::TD_Genel(TComponent *AOwner) : TComponent(AOwner) {
  SetName(QStringLiteral("D_Genel"));

  // 1. The connections.
  Ana_DB = new TDkAdConnection(this);
  Ana_DB->SetName(QStringLiteral("Ana_DB"));
  Ana_DB->SetDriverName(QStringLiteral("IB"));
  Ana_DB->LoginPrompt = false;
  Ana_TR = new TADTransaction(this);
  Ana_TR->SetName(QStringLiteral("Ana_TR"));
  // The link is made in both directions: the transaction learns its connection, and the connection
  // takes it as its own transaction.
  Ana_TR->SetConnection(Ana_DB);
  Ana_DB->SetTransaction(Ana_TR);
  // Runs at each connect, so signing in again rereads the lists instead of keeping the rows of the
  // earlier connection.
  Ana_DB->AfterConnect = [this](TObject *Sender) { Ana_DBAfterConnect(Sender); };
  Dosya_DB = new TDkAdConnection(this);
  Dosya_DB->SetName(QStringLiteral("Dosya_DB"));
  Dosya_DB->SetDriverName(QStringLiteral("IB"));
  Dosya_DB->LoginPrompt = false;
  Dosya_TR = new TADTransaction(this);
  Dosya_TR->SetName(QStringLiteral("Dosya_TR"));
  Dosya_TR->SetConnection(Dosya_DB);
  Dosya_DB->SetTransaction(Dosya_TR);

  // 2. The shared datasets.
  Ayar_Ds = NewQuery("Ayar_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM AYAR"));
  Genel_Q = NewQuery("Genel_Q", Ana_DB, Ana_TR, QString());
  Genel_Q2 = NewQuery("Genel_Q2", Ana_DB, Ana_TR, QString());
  Mesaj_Q = NewQuery("Mesaj_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM MUSTERI"));
  DosyaKayit_Ds = NewQuery("DosyaKayit_Ds", Dosya_DB, Dosya_TR, QStringLiteral("SELECT * FROM DOSYA"));
  OzelGrup_Q = NewQuery("OzelGrup_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM OZELALANGRUP ORDER BY SIRALAMA"));
  OzelAlan_Q = NewQuery("OzelAlan_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM OZELALANTANIM ORDER BY SIRALAMA"));
  OtelGenel_Ds = NewQuery("OtelGenel_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM OTEL_GENEL"));
  // P1, and P2 in the sub-group query below, must be given a value before opening: in SQL a
  // comparison with null is never true, so a null parameter finds no rows.
  GenelGrup_Ds = NewQuery("GenelGrup_Ds", Ana_DB, Ana_TR,
                          QStringLiteral("SELECT * FROM GENEL_GRUP\r\nWHERE ENTEGRASYON=:P1\r\nORDER BY GRUP_ADI"));
  GenelGrupAlt_Ds = NewQuery("GenelGrupAlt_Ds", Ana_DB, Ana_TR,
                             QStringLiteral("SELECT * FROM GENEL_ALTGRUP\r\nWHERE ENTEGRASYON=:P1 AND GRUP_ADI=:P2\r\n"
                                            "ORDER BY ALT_GRUP_ADI"));
  SayacTanim_Ds = NewQuery("SayacTanim_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM SAYAC_TANIM"));
  DelLog_Ds = NewQuery("DelLog_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM DELETE_LOG"));
  CariHrEnt_Ds = NewQuery("CariHrEnt_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM CARIHR"));
  KasaHrE_Ds = NewQuery("KasaHrE_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM KASAHR"));
  BankaHr_Ds = NewQuery("BankaHr_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM BANKAHR"));
  CekSenEnt_Ds = NewQuery("CekSenEnt_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM CEK_SENET"));
  CSDtEnt_Ds = NewQuery("CSDtEnt_Ds", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM CEK_SENET_DT"));
  Pos_Q = NewQuery("Pos_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM BANKA_POS_DETAY"));
  Cari_Q = NewQuery("Cari_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM CARI"));
  // Counts the rooms per room type. The test on ONLINE_ODAKODU also drops rooms whose type has no
  // row in ODA_TIP, so the left join ends up acting as an inner one. Three rooms of a type with an
  // online code give one row with KAPASITE 3; a type without a code gives none.
  OdaTipKapasitesi_Q = NewQuery(
      "OdaTipKapasitesi_Q", Ana_DB, Ana_TR,
      QStringLiteral("SELECT ODA_TIP.ONLINE_ODAKODU, ODA_KAYIT.ODA_TIP AS ODATIPI, COUNT(*) AS KAPASITE\r\n"
                     "FROM ODA_KAYIT\r\n"
                     "LEFT JOIN ODA_TIP ON ODA_TIP.TANIMI = ODA_KAYIT.ODA_TIP\r\n"
                     "WHERE ODA_KAYIT.ODABLKODU > 0 AND ODA_TIP.ONLINE_ODAKODU IS NOT NULL\r\n"
                     "GROUP BY ODA_KAYIT.ODA_TIP, ODA_TIP.ONLINE_ODAKODU"));
  // The condition 1=1 holds for every row, so further conditions can be appended to the text as
  // AND clauses without checking whether a WHERE is already there.
  OnlineRez_Q = NewQuery("OnlineRez_Q", Ana_DB, Ana_TR, QStringLiteral("SELECT * FROM OTEL_ONLINE_RZV WHERE 1=1"));
  OnlineGenel_Q = NewQuery("OnlineGenel_Q", Ana_DB, Ana_TR, QString());

  // 3. The memory tables.
  MZorunluAlan = new TDkMemoryData(this);
  MZorunluAlan->SetName(QStringLiteral("MZorunluAlan"));
  MemoryFields(MZorunluAlan, {{"FIELD_ADI", ftString, 50},
                              {"FIELD_ACIKLAMA", ftString, 50},
                              {"FIELD_TIPI", ftString, 20},
                              {"ZORUNLU_DRM", ftSmallint, 0}});
  EFatTemp_T = new TDkMemoryData(this);
  EFatTemp_T->SetName(QStringLiteral("EFatTemp_T"));
  MemoryFields(EFatTemp_T, {{"VERGI_NO", ftString, 11},
                            {"TICARI_UNVANI", ftString, 250},
                            {"POSTA_KUTUSU", ftString, 250},
                            {"OLUSTURMA_ZAMANI", ftDateTime, 0},
                            {"SILINDI", ftSmallint, 0}});
  TADIndex *Index = EFatTemp_T->Indexes().Add();
  Index->Name = QStringLiteral("EFatTemp_TIndex1");
  Index->Fields = QStringLiteral("OLUSTURMA_ZAMANI;SILINDI");
  Index->Active = true;
  Index->Selected = true;
  // Makes the index just added the table's current order: by OLUSTURMA_ZAMANI first, and by
  // SILINDI among equal times.
  EFatTemp_T->SetIndexName(Index->Name);
  MMusaitlik = new TDkMemoryData(this);
  MMusaitlik->SetName(QStringLiteral("MMusaitlik"));
  MemoryFields(MMusaitlik, {{"BLKODU", ftLargeint, 0},
                            {"BLONLKODU", ftLargeint, 0},
                            {"ODATIPI", ftString, 50},
                            {"TARIHI", ftDate, 0},
                            {"MUSAITLIK", ftInteger, 0},
                            {"ISLEM_DURUMU", ftSmallint, 0}});

  sSkinManager1 = new TsSkinManagerDK(this);
  sSkinManager1->SetName(QStringLiteral("sSkinManager1"));
  sSkinManager1->SetSkinName(TsSkinManager::BuiltInSkinName());
  sSkinManager1->SetActive(false);

  // 4. The data sources.
  Ayar_S = NewSource("Ayar_S", Ayar_Ds);
  DosyaKayit_S = NewSource("DosyaKayit_S", DosyaKayit_Ds);
  GenelGrup_S = NewSource("GenelGrup_S", GenelGrup_Ds);
  GenelGrupAlt_S = NewSource("GenelGrupAlt_S", GenelGrupAlt_Ds);
  DelLog_S = NewSource("DelLog_S", DelLog_Ds);
  CariHrEnt_S = NewSource("CariHrEnt_S", CariHrEnt_Ds);
  MZorunluAlan_S = NewSource("MZorunluAlan_S", MZorunluAlan);
  SayacTanim_S = NewSource("SayacTanim_S", SayacTanim_Ds);
  DataSource1 = NewSource("DataSource1", EFatTemp_T);

  // 5. The rules.
  Ayar_Ds->AfterOpen = [this](TDataSet *D) { Ayar_DsAfterOpen(D); };
  Ayar_Ds->AfterInsert = [this](TDataSet *D) { Ayar_DsAfterInsert(D); };
  Ayar_Ds->AfterEdit = [this](TDataSet *D) { Ayar_DsAfterEdit(D); };
  Ayar_Ds->BeforePost = [this](TDataSet *D) { Ayar_DsBeforePost(D); };
  Ayar_Ds->AfterPost = [this](TDataSet *D) { Ayar_DsAfterPost(D); };
  Ayar_Ds->AfterCancel = [this](TDataSet *D) { Ayar_DsAfterCancel(D); };
  Ayar_Ds->AfterDelete = [this](TDataSet *D) { Ayar_DsAfterDelete(D); };
  Ayar_Ds->BeforeRefresh = [this](TDataSet *D) { Ayar_DsBeforeRefresh(D); };
  // The handler works on the dataset it is handed, which lets the counters share it with AYAR.
  SayacTanim_Ds->BeforeRefresh = [this](TDataSet *D) { Ayar_DsBeforeRefresh(D); };

  Mesaj_Q->AfterPost = [this](TDataSet *D) { Genel()->TrsCommitA(Ana_DB, {D}, {}); };
  Mesaj_Q->AfterDelete = [this](TDataSet *D) { Genel()->TrsCommitA(Ana_DB, {D}, {}); };

  // The key comes from the generator DOSYA_GEN of the file database. This dataset lives on
  // Dosya_DB, so its key and both commits below must name that connection; a commit on Ana_DB
  // would not cover its rows.
  DosyaKayit_Ds->BeforePost = [this](TDataSet *D) {
    Genel()->NewKoduField(Dosya_DB, D->FieldByName(QStringLiteral("BLKODU")), QStringLiteral("DOSYA_GEN"));
  };
  DosyaKayit_Ds->AfterPost = [this](TDataSet *D) { Genel()->TrsCommitA(Dosya_DB, {D}, {}); };
  DosyaKayit_Ds->AfterDelete = [this](TDataSet *D) { Genel()->TrsCommitA(Dosya_DB, {D}, {}); };

  DelLog_Ds->BeforePost = [this](TDataSet *D) { DelLog_DsBeforePost(D); };
  DelLog_Ds->AfterPost = [this](TDataSet *D) { DelLog_DsAfterPost(D); };
  DelLog_Ds->AfterDelete = [this](TDataSet *D) { DelLog_DsAfterDelete(D); };

  // 6. The code lists, counters, groups and the mandatory-field table.
  TanimKurallariniKur();

  // 7. The posting datasets' texts and rules.
  MuhasebeKurallariniKur();
}

TD_Genel::~TD_Genel() {
  // Marks the module and the components it owns as being destroyed while its members are still
  // whole.
  Destroying();
  // The global is cleared only when it points at this object, so destroying another instance
  // leaves the program's own module reachable.
  if (D_Genel == this)
    D_Genel = nullptr;
}

// Raises instead of returning null, so the rules can use the result without a test. Called from a
// before-post rule, the exception also stops the save.
TDkZenvaraGenelCmp *TD_Genel::Genel() const {
  if (!gDkZenvaraGenel)
    throw Exception(QStringLiteral("Programın genel bileşeni oluşturulmamış."));
  return gDkZenvaraGenel;
}

TDkAdQuery *TD_Genel::NewQuery(const char *AName, TDkAdConnection *AConnection, TADTransaction *ATransaction,
                               const QString &ASql) {
  auto *Q = new TDkAdQuery(this);
  Q->SetName(QString::fromLatin1(AName));
  Q->SetConnection(AConnection);
  Q->SetTransaction(ATransaction);
  // With cached updates a Post changes only the rows held in memory. That is why the after-post
  // and after-delete rules call TrsCommitA; a dataset without such a rule needs its caller to do
  // the saving.
  Q->SetCachedUpdates(true);
  Q->SQL()->SetText(ASql);
  return Q;
}

TDataSource *TD_Genel::NewSource(const char *AName, TDataSet *ADataSet) {
  auto *S = new TDataSource(this);
  S->SetName(QString::fromLatin1(AName));
  S->SetDataSet(ADataSet);
  return S;
}

// ---------------------------------------------------------------------------------------
// The hotel connection

void TD_Genel::Ana_DBAfterConnect(TObject *) {
  // 1. The database's structure version (server or client mode of the workstation).
  if (AnaF && AnaF->DKFBUtil1) {
    // Server mode is the fallback in three cases: no settings store, no stored value, or a stored
    // text that is no boolean.
    const bool Server =
        AnaF->FSAyar ? StrToBoolDef(AnaF->FSAyar->GetStoredValue(QStringLiteral("SERVER")).toString(), true) : true;
    AnaF->DKFBUtil1->CheckODS(Server, gDkZenvaraGenel);
  }
  // 2. The custom-field groups and definitions.
  OzelGrup_Q->Close();
  // Open does nothing on a dataset that is already active, so the Close before it is what makes a
  // second connect read fresh rows.
  OzelGrup_Q->Open();
  OzelAlan_Q->Close();
  OzelAlan_Q->Open();
  // 3. The code lists.
  OtelGenel_Ds->Close();
  // Sets the full text again, so that a narrower query left by a borrower does not limit the code
  // lists after a reconnect.
  OtelGenel_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM OTEL_GENEL"));
  OtelGenel_Ds->Open();
  // 4. The custom fields in the report designer's field list; the connection does not
  // depend on it.
  if (AnaF && AnaF->DkRapor) {
    try {
      // Needs OzelAlan_Q and OzelGrup_Q open, so it has to stay after step 2.
      OzelAlanListesiBirlestir(AnaF->DkRapor->FieldList(), QStringLiteral("ADRES"),
                               {QStringLiteral("GENEL"), QStringLiteral("GENEL")}, OzelAlan_Q, OzelGrup_Q,
                               {QStringLiteral("KAYITLISTE"), QStringLiteral("ETIKET")});
    } catch (...) {
    }
  }
}

// ---------------------------------------------------------------------------------------
// The settings record

void TD_Genel::SetTarihveSaattenTarihliSaat(double aBasTarih, double aBasSaat, double aBitTarih, double aBitSaat,
                                            double &outKucukZaman, double &outBuyukZaman) {
  // whole milliseconds of the day, so that a date before 1899 keeps its forward-counting time
  const auto Birlestir = [](double ATarih, double ASaat) {
    // DateOf and TimeOf drop the unused half of each value: date 45000.75 with time 2.5 gives
    // 45000.5. Before the zero day a plain sum fails: 29 December 1899 is -1 and 06:00 is 0.25,
    // but that moment is stored as -1.25, while -0.75 would read as 18:00 on the 30th.
    return MillisecondsToDateTime(DateTimeToMilliseconds(DateOf(ATarih)) + DateTimeToMilliseconds(TimeOf(ASaat)));
  };
  // The two moments are worked out separately and never swapped, so the caller must pass the
  // earlier one first.
  outKucukZaman = Birlestir(aBasTarih, aBasSaat);
  outBuyukZaman = Birlestir(aBitTarih, aBitSaat);
}

void TD_Genel::HassasiyetAyarla() {
  // While AYAR is closed the formats already in force stay. Ayar_DsAfterPost calls this after each
  // save, so a new PARA_HAS takes effect at once.
  if (!Ayar_Ds->Active())
    return;
  QString Gosterim, Duzenleme;
  qint16 Basamak = 0;
  TDkGenelCmp::HassasiyetBul(Gosterim, Duzenleme, Basamak,
                             Ayar_Ds->FieldByName(QStringLiteral("PARA_HAS"))->AsInteger());
  TutarHassasiyeti = Basamak;
  TutarFormati = Gosterim;
  TutarEditFormati = Duzenleme;
}

// Meant to run while the settings form is closed. With K_PrgAyarF open, Ayar_DsBeforePost would
// check the company data, and the default row has no company name yet.
void TD_Genel::AyarVarsayilan() {
  // 1. Nothing when the row is there.
  if (!Ayar_Ds->Active())
    Ayar_Ds->Open();
  if (Ayar_Ds->RecordCount() > 0)
    return;
  // 2. A new row with the defaults and the Turkish currency.
  Ayar_Ds->Append();
  // Append has already fired Ayar_DsAfterInsert, which filled the other defaults, so values set
  // from here on win over those.
  auto Alan = [this](const char *AName) { return Ayar_Ds->FieldByName(QString::fromLatin1(AName)); };
  Alan("PARABIRIMI")->SetAsString(QStringLiteral("Türk Lirası"));
  Alan("PARASIMGE")->SetAsString(QStringLiteral("TL"));
  Alan("PARAKUCUKBIRIM")->SetAsString(QStringLiteral("Kuruş"));
  Alan("PARAKUCUKSIMGE")->SetAsString(QStringLiteral("Kr"));
  // The sub-unit is the hundredth (1/100, the ratio 2): kuruş are written with two digits.
  Alan("PARAORAN")->SetAsInteger(2);
  Alan("PARA_HAS")->SetAsInteger(2);
  // 3. The currency chosen at set-up: name, symbol, sub-unit, its symbol, ratio and
  // decimals, separated by "|". A value of fewer parts, or whose ratio or decimals are
  // no whole numbers, leaves the defaults.
  const QString Vizard =
      AnaF && AnaF->FSAyar ? AnaF->FSAyar->GetStoredValue(QStringLiteral("VIZARDPARAYAR")).toString() : QString();
  if (!Vizard.trimmed().isEmpty()) {
    const QStringList Parca = Vizard.split(QLatin1Char('|'));
    int Oran = 0, Has = 0;
    // Both numbers are parsed before any field is written, so a bad text cannot mix chosen values
    // with defaults. Euro|EUR|Cent|c|2|2 has six parts and sets ratio 2 and two decimals. Empty
    // parts keep their place in the split, parts after the sixth are ignored, and the four texts
    // are stored untrimmed.
    if (Parca.size() >= 6 && TryStrToInt(Parca[4].trimmed(), Oran) && TryStrToInt(Parca[5].trimmed(), Has)) {
      Alan("PARABIRIMI")->SetAsString(Parca[0]);
      Alan("PARASIMGE")->SetAsString(Parca[1]);
      Alan("PARAKUCUKBIRIM")->SetAsString(Parca[2]);
      Alan("PARAKUCUKSIMGE")->SetAsString(Parca[3]);
      Alan("PARAORAN")->SetAsInteger(Oran);
      Alan("PARA_HAS")->SetAsInteger(Has);
    }
  }
  // 4. Saved: the key and the commit come from the rules.
  Ayar_Ds->Post();
}

void TD_Genel::AyarDsEksikBilgiStr(QString &Text) {
  Text.clear();
  // The text is empty here too, so an empty result means complete data only when AYAR is open.
  if (!Ayar_Ds->Active())
    return;
  auto Eksik = [](const char *ACaption, const char *AControl) {
    // Gives, for example, Adres=DBMemo1: the translated caption, then the name of the settings
    // form's control that edits the column.
    return Cevir(QString::fromUtf8(ACaption)) + QLatin1Char('=') + QString::fromLatin1(AControl);
  };
  if (Bos(Ayar_Ds, "KISAADI"))
    Text = Eksik("Kısa Adı", "DBEdit1");
  if (Bos(Ayar_Ds, "TICARIUNVANI")) {
    Text = Eksik("Ticari Ünvanı", "DBEdit2");
    return;
  }
  if (Bos(Ayar_Ds, "YETKILISI"))
    Text = Eksik("Yetkilisi", "DBEdit3");
  if (Bos(Ayar_Ds, "ADRES")) {
    Text = Eksik("Adres", "DBMemo1");
    return;
  }
  if (Bos(Ayar_Ds, "ILI")) {
    Text = Eksik("İli", "DBEdit10");
    return;
  }
  if (Bos(Ayar_Ds, "ILCESI")) {
    Text = Eksik("İlçesi", "DBEdit9");
    return;
  }
  if (Bos(Ayar_Ds, "TELEFON"))
    Text = Eksik("Telefon", "DBEdit12");
}

bool TD_Genel::FirmaBilgiKontrol() {
  // Refreshing an open AYAR passes through Ayar_DsBeforeRefresh first. The answer is true when
  // something is missing, not when the data are in order.
  if (Ayar_Ds->Active())
    Ayar_Ds->Refresh();
  else
    Ayar_Ds->Open();
  return Bos(Ayar_Ds, "KISAADI") || Bos(Ayar_Ds, "YETKILISI") || Bos(Ayar_Ds, "ADRES");
}

bool TD_Genel::KonaklamaVergisiKullan() {
  // A closed dataset or a null column counts as not used. During a save this reads the value being
  // edited, which is what the tax rate check in Ayar_DsBeforePost relies on.
  return Ayar_Ds->Active() && Ayar_Ds->FieldByName(QStringLiteral("KONAKLAMA_VERGISI_KULLAN"))->AsInteger() == 1;
}

// For example, with two decimals, rows of 18% (100.00 and 18.00), 8% (50.00 and 4.00) and 18%
// (20.00 and 3.60) give two total rows: 18 with 120.00 and 21.60, and 8 with 50.00 and 4.00.
void TD_Genel::FarklıKdvHesapla() {
  if (!gRezKarti || !gRezKarti->RxKDV || !gRezKarti->RzFatura_Ds)
    return;
  // 1. The totals and the collective-invoice lines start empty.
  for (TDkMemoryData *T : {gRezKarti->RxKDV, gRezKarti->RxFaturaOzel})
    if (T) {
      // Emptied before the invoice rows are looked at, so when those are closed the old totals do
      // not stay on the card. RxFaturaOzel is only cleared here, not filled.
      T->Close();
      T->Open();
      T->EmptyDataSet();
    }
  // 2. One total row per VAT rate; the rows are read where they stand (the card's
  // current row and its scroll events stay as they are).
  TDataSet *Fatura = gRezKarti->RzFatura_Ds;
  TDkMemoryData *Kdv = gRezKarti->RxKDV;
  if (!Fatura->Active())
    return;
  const int Satir = Fatura->RecordCount();
  for (int I = 0; I < Satir; ++I) {
    Extended Oran = 0, AraToplam = 0, KdvTutari = 0;
    Fatura->ReadRow(I, [&] {
      // The rounded rate is the key of the total row: with two decimals 18.001 and 18 fall into
      // the same one. Amounts are rounded row by row before adding, so 10.004 twice gives 20.00,
      // not the 20.01 that rounding the sum would give.
      Oran = TDkGenelCmp::SayiYuvarla(Fatura->FieldByName(QStringLiteral("KDV_ORAN"))->AsFloat(), TutarHassasiyeti);
      AraToplam =
          TDkGenelCmp::SayiYuvarla(Fatura->FieldByName(QStringLiteral("ARATOPLAM"))->AsFloat(), TutarHassasiyeti);
      KdvTutari =
          TDkGenelCmp::SayiYuvarla(Fatura->FieldByName(QStringLiteral("KDV_TUTARI"))->AsFloat(), TutarHassasiyeti);
    });
    TField *KdvOran = Kdv->FieldByName(QStringLiteral("KDV_ORAN"));
    TField *KdvAra = Kdv->FieldByName(QStringLiteral("ARATOPLAM"));
    TField *KdvTutar = Kdv->FieldByName(QStringLiteral("KDV_TUTARI"));
    // Searches with the same rounded rate that the Append branch stores; an unrounded value here
    // would miss the row and start a second one for the same rate.
    if (Kdv->Locate(QStringLiteral("KDV_ORAN"), double(Oran))) {
      Kdv->Edit();
      KdvAra->SetAsFloat(double(Extended(KdvAra->AsFloat()) + AraToplam));
      KdvTutar->SetAsFloat(double(Extended(KdvTutar->AsFloat()) + KdvTutari));
    } else {
      Kdv->Append();
      KdvOran->SetAsFloat(double(Oran));
      KdvAra->SetAsFloat(double(AraToplam));
      KdvTutar->SetAsFloat(double(KdvTutari));
    }
    Kdv->Post();
  }
}

// ---------------------------------------------------------------------------------------
// Rules of AYAR

void TD_Genel::Ayar_DsAfterOpen(TDataSet *) {
  if (AnaF)
    AnaF->AssignFormHeader(AnaF->DKFormHeader1);
}

// Fills a new row before anyone edits it, whether the row comes from AyarVarsayilan or another
// Append. The currency columns are left to AyarVarsayilan, and the key to Ayar_DsBeforePost.
void TD_Genel::Ayar_DsAfterInsert(TDataSet *DataSet) {
  auto Alan = [DataSet](const QString &AName) { return DataSet->FieldByName(AName); };
  auto Tamsayi = [&Alan](const char *AName, int AValue) { Alan(QString::fromLatin1(AName))->SetAsInteger(AValue); };
  Alan(QStringLiteral("MESAJ_TIPI"))->SetAsString(QStringLiteral("2"));
  Tamsayi("FORMHEADER_STARTCOLOR", 0xD7D9E8);
  Tamsayi("FORMHEADER_ENDCOLOR", 0x3E456C);
  Tamsayi("FORMHEADER_FONTCOLOR", 0x37405D);
  Tamsayi("CEK_HATIRLAT", 1);
  Tamsayi("CEK_HATIRLATSURE", 15);
  const char *const Ozellikler[] = {"Müzik Seti", "Buzdolabı", "Telefon", "Kablolu TV", "Digital Yayın", "Televizyon",
                                    "Klima",      "Balkon",    "Duş",     "Klozet",     "Minibar"};
  // The names are numbered from 1: index 0 fills OZELLIK1 and index 10 fills OZELLIK11. The bound
  // 11 must match the length of the array.
  for (int I = 0; I < 11; ++I)
    Alan(QStringLiteral("OZELLIK%1").arg(I + 1))->SetAsString(QString::fromUtf8(Ozellikler[I]));
  Tamsayi("REZ_DURUMU", 0);
  Tamsayi("BAKIYEKONTROL", 0);
  Alan(QStringLiteral("RZFATURAKDVORAN"))->SetAsFloat(18);
  Tamsayi("RZFATURAKDVSABIT", 0);
  Tamsayi("REZHATIRLAT", 0);
  Tamsayi("REZUCHESAPLA", 0);
  Tamsayi("UCRETKONTROL", 0);
  Tamsayi("REZGRSHATIRLAT", 0);
  Tamsayi("UCRET_TURU", 0);
  Tamsayi("EFATURA_KULLAN", 0);
  Tamsayi("EARSIV_KULLAN", 0);
  Tamsayi("FATURAKONTROL", 0);
  Tamsayi("REZERVASYON_KONTROL", 0);
  Tamsayi("REZERVASYON_KONTROL_SURESI", 5);
  Tamsayi("MUSAITLIK_KONTROL", 0);
  Tamsayi("MUSAITLIK_KONTROL_SURESI", 10);
  Tamsayi("MUSAITLIK_ADET_KONTROL", 0);
  Tamsayi("MUSAITLIK_ADET_KONTROL_ADETI", 0);
  Tamsayi("KONAKLAMA_VERGISI_KULLAN", 0);
  // Set although the tax itself starts switched off, so that turning it on later meets the check
  // for a rate above 0.
  Alan(QStringLiteral("KONAKLAMA_VERGI_ORANI"))->SetAsFloat(2);
  Tamsayi("KONAKLAMA_UCRET_DAHIL", 0);
}

void TD_Genel::Ayar_DsAfterEdit(TDataSet *DataSet) {
  // A fixed VAT rate (RZFATURAKDVSABIT other than 0) locks the rate edit of the open stay card; 0
  // or null leaves it editable.
  if (gRezKarti && gRezKarti->KdvOranEdit)
    gRezKarti->KdvOranEdit->setEnabled(DataSet->FieldByName(QStringLiteral("RZFATURAKDVSABIT"))->AsInteger() == 0);
}

void TD_Genel::Ayar_DsBeforePost(TDataSet *DataSet) {
  // The company data are checked only while the settings form, their one editor, is open;
  // a failed check focuses the form's edit of the item and stops the save.
  if (TK_PrgAyarF *F = K_PrgAyarF) {
    TDkZenvaraGenelCmp *G = Genel();
    const auto Tip = static_cast<std::uint16_t>(GenelMesajTipi);
    auto Kontrol = [&](const char *AField, const char *AMesaj, QWidget *AControl) {
      // The first argument is the failure: true shows the message and ends the save, so the checks
      // below run only once the earlier ones have passed, and the user gets one message at a time.
      G->MesajBilgiExit(Bos(DataSet, AField), G->_(QString::fromUtf8(AMesaj)), Tip, AControl);
    };
    // 1-8. The company's names, address and phone.
    Kontrol("KISAADI", "Lütfen Otel Firma Kısa adını giriniz!", F->DBEdit1);
    Kontrol("TICARIUNVANI", "Lütfen Otel Ticari Ünvanı giriniz!", F->DBEdit2);
    Kontrol("YETKILISI", "Lütfen Otel Firma Yetkilisini giriniz!", F->DBEdit3);
    Kontrol("ADRES", "Lütfen Otel Adresi giriniz!", F->DBMemo1);
    Kontrol("ULKESI", "Lütfen Otel Ülkesini giriniz!", F->DBEditULKESI);
    Kontrol("ILI", "Lütfen Otel İli giriniz!", F->DBEdit10);
    Kontrol("ILCESI", "Lütfen Otel İlçeyi giriniz!", F->DBEdit9);
    Kontrol("TELEFON", "Lütfen Otel Telefonu giriniz!", F->DBEdit12);
    // 9. The accommodation tax rate.
    G->MesajBilgiExit(KonaklamaVergisiKullan() &&
                          DataSet->FieldByName(QStringLiteral("KONAKLAMA_VERGI_ORANI"))->AsFloat() <= 0,
                      G->_(QStringLiteral("Konaklama vergi oranı 0 büyük girmek zorundasınız")), Tip,
                      F->DBEditKONAKLAMA_VERGI_ORANI);
    // 10. The address of the e-invoices.
    if (DataSet->FieldByName(QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 1) {
      const QString Eksik = G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : "));
      G->MesajBilgiExit(Bos(DataSet, "VERGINO"), Eksik + G->_(QStringLiteral("Vergi No")), 1, F->DBEdit5);
      // Either the street or the neighbourhood is enough; the save stops only when both are blank.
      G->MesajBilgiExitB(Bos(DataSet, "ADR_CADDE") && Bos(DataSet, "ADR_MAHALLE"),
                         Eksik + G->_(QStringLiteral("Cadde/Mahalle")), F->DBEditADR_CADDE);
      G->MesajBilgiExitB(Bos(DataSet, "ILCESI"), Eksik + G->_(QStringLiteral("İlçesi")), F->DBEdit9);
      G->MesajBilgiExitB(Bos(DataSet, "ILI"), Eksik + G->_(QStringLiteral("İli")), F->DBEdit10);
      G->MesajBilgiExitB(Bos(DataSet, "POSTA_KODU"), Eksik + G->_(QStringLiteral("Posta Kodu")), F->DBEditPOSTA_KODU);
      G->MesajBilgiExitB(Bos(DataSet, "ADR_BINA_NO"), Eksik + G->_(QStringLiteral("Dış Kapı No")),
                         F->DBEditADR_BINA_NO);
      G->MesajBilgiExitB(Bos(DataSet, "ADR_KAPI_NO"), Eksik + G->_(QStringLiteral("İç Kapı No")),
                         F->DBEditADR_KAPI_NO);
    }
    // 11. e-Archive being switched on: the current accounts without e-invoice use become
    // e-archive accounts, once the user agrees.
    TField *EArsiv = DataSet->FieldByName(QStringLiteral("EARSIV_KULLAN"));
    const Variant EskiEArsiv = EArsiv->OldValue();
    // True only for the switch from null or 0 to 1. Saving again with the value already 1 asks
    // nothing, while a new row, which has no old value, counts as being switched on.
    if (EArsiv->AsInteger() == 1 && (VarIsClear(EskiEArsiv) || VarToStr(EskiEArsiv).trimmed() == QLatin1String("0"))) {
      G->MesajBilgiB(G->_(QStringLiteral("Dikkat : e-Arşiv sistemini kullanmaya başladıktan sonra matbu Fatura "
                                         "kesilemez!")));
      // Any answer but 6 ends in Abort, an exception that shows no message. The question comes
      // before the UPDATE, so a refusal leaves both the accounts and the settings unsaved.
      if (G->MesajYESNO(G->_(QStringLiteral("Dikkat : Cari e-Fatura Kullan seçeneği \"e-Arşiv\" olarak "
                                             "ayarlanacaktır (e-Fatura kullanıcıları hariç)!")) +
                            CLineBreak + G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                        0, 32) != 6)
        Abort();
      // Each FFormFiltreBasla needs its FFormFiltreBitir, so the error path calls it as well
      // before passing the error on, which then stops the save of AYAR.
      G->FFormFiltreBasla(F, F->ActionList1, QString());
      try {
        // Touches only accounts whose EFATURA_KULLAN is null or 0. Those already at 1 or 2 keep
        // their settings, so running it again changes nothing further on them.
        G->SQLCalistir1(Ana_DB,
                        QStringLiteral("UPDATE CARI SET EFATURA_KULLAN=2, EFATURA_SENARYO=1, EFATURA_GONDTIPI=1, "
                                       "EFATURA_HESAP=1 WHERE EFATURA_KULLAN IS NULL OR EFATURA_KULLAN=0"),
                        Variant(), true, true);
      } catch (...) {
        G->FFormFiltreBitir(F, F->ActionList1);
        throw;
      }
      G->FFormFiltreBitir(F, F->ActionList1);
    }
    // 12. The online timers follow their switches and periods.
    if (AnaF) {
      // Compared before the post, while OldValue still holds what was there before the edit. Each
      // timer is set again only when its own switch or period changed.
      if (Degisti(DataSet, "REZERVASYON_KONTROL_SURESI") || Degisti(DataSet, "REZERVASYON_KONTROL"))
        AnaF->OtomatikSureAyarla(TAnaF::satOnlineRzv);
      if (Degisti(DataSet, "MUSAITLIK_KONTROL_SURESI") || Degisti(DataSet, "MUSAITLIK_KONTROL"))
        AnaF->OtomatikSureAyarla(TAnaF::satMusaitlik);
    }
  }
  // 13. The one row's key.
  TField *Key = DataSet->FieldByName(QStringLiteral("BLKODU"));
  // Outside the form's block, so the row AyarVarsayilan posts gets its key too. A key already
  // present is kept.
  if (Key->IsNull())
    Key->SetAsLargeInt(1);
}

void TD_Genel::Ayar_DsAfterPost(TDataSet *DataSet) {
  // The commit comes first: if it raises, the form header, the amount formats and the stored codes
  // below are not updated from a row that was not saved.
  Genel()->TrsCommitA(Ana_DB, {DataSet}, {});
  if (AnaF)
    AnaF->AssignFormHeader(AnaF->DKFormHeader1);
  HassasiyetAyarla();
  // These three texts come from plain edits of the form and go into the settings store rather than
  // into AYAR, so cancelling the record does not touch them; they are written only after AYAR has
  // been committed.
  if (K_PrgAyarF && AnaF && AnaF->FSAyar) {
    AnaF->FSAyar->SetStoredValue(QStringLiteral("OZEL_KOD_1"), K_PrgAyarF->Edit1->Text());
    AnaF->FSAyar->SetStoredValue(QStringLiteral("OZEL_KOD_2"), K_PrgAyarF->Edit2->Text());
    AnaF->FSAyar->SetStoredValue(QStringLiteral("OZEL_KOD_3"), K_PrgAyarF->Edit3->Text());
    AnaF->FSAyar->SaveValues();
  }
}

void TD_Genel::Ayar_DsAfterCancel(TDataSet *DataSet) {
  Genel()->TrsRollbackA({DataSet});
  if (TK_PrgAyarF *F = K_PrgAyarF) {
    // Takes the settings form's own header component here, whereas opening and saving AYAR use the
    // main form's.
    if (AnaF)
      AnaF->AssignFormHeader(F->DkFormHeader1);
    F->OzelAlanReset();
    // With the mandatory-field page showing, its table is rebuilt from AYAR so that unsaved marks
    // disappear, and the save button is switched off because nothing is left to save. The page is
    // recognised by its node's exact text, so renaming the node means changing this comparison as
    // well.
    if (TTreeNode *Node = F->TreeView1->Selected(); Node && Node->Text() == QLatin1String("Zorunlu Alan")) {
      ZorunluAlanAyarla();
      F->btnKaydet->SetEnabled(false);
    }
  }
}

// Needed for the same reason as the commit after a post: under cached updates the deletion would
// otherwise stay in memory.
void TD_Genel::Ayar_DsAfterDelete(TDataSet *DataSet) { Genel()->TrsCommitA(Ana_DB, {DataSet}, {}); }

void TD_Genel::Ayar_DsBeforeRefresh(TDataSet *DataSet) { Genel()->DataSetYenile(DataSet); }

// The data module's definition tables on the hotel database: the mandatory guest fields
// kept in AYAR, the country list in OTEL_GENEL, the counters SAYAC_TANIM, the groups and
// sub-groups with the rows named after them, and the paid mark of a cheque's movement.
#include "misafira/shell/tests/AyarFormuTesti.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <set>

using namespace ShellTest;

namespace {

// The messages compared below consist of lines joined by carriage return plus line feed. Expected
// texts are built with this constant, since a bare line feed would not compare equal.
const QString CLineBreak = QStringLiteral("\r\n");

// Shared by the six suites named below it. A test changes rows through the data module's datasets,
// which run the rules under test, and then reads the tables back over another connection. The
// forms those rules look for are passed in through global pointers such as gGrupFormu; a null
// pointer means that the form is closed.
class TanimTesti : public TAyarFormuTesti {
protected:
  // The base class comes first because DM and G are used right after it. The statement checker is
  // made here with no owner, so a test without a main form still has one and TearDown must delete
  // it.
  void SetUp() override {
    TAyarFormuTesti::SetUp();
    gSqlKontrolExecute = new TSqlKontrolExecute(nullptr);
    G->Yetkili = true; // the rights have a test of their own
    DM->Ana_DB->Open();
  }

  // The global pointers are cleared before anything is destroyed. Some of them point to objects
  // local to a test, which are already gone when this runs, or to Erisim, whose controls go with
  // the form below.
  void TearDown() override {
    gGrupFormu = nullptr;
    gAltGrupFormu = nullptr;
    gCariKarti = nullptr;
    gCekSenetKarti = nullptr;
    GrupEntegrasyon.clear();
    SeciliGrupAdi.clear();
    BekleyenGrupAdi.clear();
    GruplarDegisti = false;
    GrupFormu.reset();
    // The main form frees the statement checker when it was made; the checker goes before
    // the data module.
    delete K_PrgAyarF;
    // Deleting a null pointer does nothing, so tests that opened neither form pass through here
    // too. The checker's own delete below requires that a main form which freed it has also
    // cleared gSqlKontrolExecute.
    delete AnaF;
    AnaF = nullptr;
    delete gSqlKontrolExecute;
    gSqlKontrolExecute = nullptr;
    TAyarFormuTesti::TearDown();
  }

  // Every row of a query as committed, its columns joined by "|" (null as "-").
  QStringList Liste(const QString &ASql) {
    // A separate connection is what proves the commit: rows still pending in the data module's
    // transaction are not visible to it. It is declared before the query, so the query is
    // destroyed while its connection still exists.
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(ASql);
    Q.Open();
    QStringList L;
    for (; !Q.Eof(); Q.Next()) {
      QStringList R;
      // A row with key 3 and two null columns becomes "3|-|-". An empty string gives an empty
      // piece instead, so null and empty stay distinguishable in the expected lists.
      for (TField *F : Q.Fields())
        R << (F->IsNull() ? QStringLiteral("-") : F->AsString());
      L << R.join(QLatin1Char('|'));
    }
    return L;
  }

  // A stand-in of a group form: its name edit and its status bar with two panels.
  TGrupFormuErisim *GrupFormuAc() {
    // May be called again within a test: the new form is made first and the previous one is then
    // destroyed. Erisim points to the old controls until it is refilled below, so a global that
    // refers to it should be null during the call.
    GrupFormu.reset(CreateForm<TForm>(nullptr));
    GrupFormu->SetCaption(QStringLiteral("Cari Grupları"));
    GrupFormu->resize(360, 120);
    auto *Ad = new TEdit(GrupFormu.get());
    Ad->SetParent(GrupFormu.get());
    Ad->SetBounds(12, 12, 200, 22);
    auto *Bar = new TStatusBar(GrupFormu.get());
    Bar->SetParent(GrupFormu.get());
    Bar->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
    Bar->AddPanel(QString(), 80);
    Erisim.AdEdit = Ad;
    Erisim.StatusBar = Bar;
    GrupFormu->Show();
    // Activation arrives through the event loop, and QApplication::focusWidget reports a control
    // only for an active window. Without the wait the focus checks could run too early.
    GrupFormu->activateWindow();
    Testing::WaitFor([this] { return GrupFormu->isActiveWindow(); });
    // The fixture keeps ownership of what is returned. Showing the form does not yet make it known
    // to the data module; the test still has to assign gGrupFormu or gAltGrupFormu.
    return &Erisim;
  }
  QWidget *AdEdit() const { return Erisim.AdEdit->Widget(); }
  // Panels count from zero, so this is the panel beside the "Kayıt Sayısı" caption, where the
  // record count is expected.
  QString Panel1() const { return Erisim.StatusBar->Panels(1)->Text(); }

  // Groups and sub-groups of both kinds with the same names, and the rows named after them.
  void GruplariKur() {
    // Both generators stand at 100, so the next generated key is 101 and cannot meet the fixed
    // keys 1 to 4. 'Acenteler' exists as group 1 of CARI and group 3 of KASAHR, and 'Yurt İçi'
    // occurs under three parents. A rename or delete that ignored the kind or the parent group
    // would therefore change a row that the lists below expect untouched.
    for (const char *Sql : {
             "SET GENERATOR GENELGRUP_GEN TO 100",
             "SET GENERATOR GENEL_ALTGRUP_GEN TO 100",
             "INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (1, 'Acenteler', 'CARI')",
             "INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (2, 'Firmalar', 'CARI')",
             "INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (3, 'Acenteler', 'KASAHR')",
             "INSERT INTO GENEL_GRUP (BLGRKODU, GRUP_ADI, ENTEGRASYON) VALUES (4, 'Boş Grup', 'CARI')",
             "INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) "
             "VALUES (1, 'Yurt İçi', 'Acenteler', 'CARI')",
             "INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) "
             "VALUES (2, 'Yurt Dışı', 'Acenteler', 'CARI')",
             "INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) "
             "VALUES (3, 'Yurt İçi', 'Acenteler', 'KASAHR')",
             "INSERT INTO GENEL_ALTGRUP (BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON) "
             "VALUES (4, 'Yurt İçi', 'Firmalar', 'CARI')",
             "INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, GRUBU, ALTGRUBU) "
             "VALUES (1, 'C1', 'Bir Acente', 'Acenteler', 'Yurt İçi')",
             "INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, GRUBU, ALTGRUBU) "
             "VALUES (2, 'C2', 'Bir Firma', 'Firmalar', 'Yurt İçi')",
             "INSERT INTO CARI (BLKODU, CARIKODU, UNVANI) VALUES (3, 'C3', 'Grupsuz')",
             "INSERT INTO KASAHR (BLKODU, GRUBU, ALT_GRUBU) VALUES (1, 'Acenteler', 'Yurt İçi')",
         })
      Calistir(QString::fromUtf8(Sql));
  }
  // Sorted by key, as are the three lists that follow, so a test can compare whole lists or take
  // one row by position: AltGruplar()[2] is the sub-group with key 3 while the set is complete.
  QStringList Gruplar() {
    return Liste(QStringLiteral("SELECT BLGRKODU, GRUP_ADI, ENTEGRASYON FROM GENEL_GRUP ORDER BY BLGRKODU"));
  }
  QStringList AltGruplar() {
    return Liste(
        QStringLiteral("SELECT BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON FROM GENEL_ALTGRUP ORDER BY BLKODU"));
  }
  // The sub-group column is spelled ALTGRUBU in CARI but ALT_GRUBU in KASAHR, so the two tables
  // need separate queries.
  QStringList Cariler() { return Liste(QStringLiteral("SELECT BLKODU, GRUBU, ALTGRUBU FROM CARI ORDER BY BLKODU")); }
  QStringList Kasa() { return Liste(QStringLiteral("SELECT BLKODU, GRUBU, ALT_GRUBU FROM KASAHR ORDER BY BLKODU")); }

  // Sets the global kind as well as the query parameter, keeping the two in step: the rows listed
  // and the kind expected on new rows are then the same. A failed assertion leaves this helper but
  // not the calling test.
  void GruplariAc(const char *AKind) {
    GrupEntegrasyon = QString::fromLatin1(AKind);
    ASSERT_TRUE(G->DataSetAcInt(DM->GenelGrup_Ds, {GrupEntegrasyon}));
  }
  // Here the chosen group is global state too. A new sub-group is expected to carry this kind and
  // this group name although the test sets neither field.
  void AltGruplariAc(const char *AKind, const QString &AGrup) {
    GrupEntegrasyon = QString::fromLatin1(AKind);
    SeciliGrupAdi = AGrup;
    ASSERT_TRUE(G->DataSetAcInt(DM->GenelGrupAlt_Ds, {GrupEntegrasyon, AGrup}));
  }
  // Renames the row with that key of an open group dataset.
  void AdDegistir(TDataSet *ADataSet, const char *AKey, int AKod, const char *AField, const QString &AAd) {
    // Locate makes the row current before Edit, and Post is the step that sets off the rename of
    // the dependent rows. An exception from Post passes through to the caller and the dataset is
    // not cancelled here, so tests that expect a refusal write these steps out themselves.
    ASSERT_TRUE(ADataSet->Locate(QString::fromLatin1(AKey), AKod));
    ADataSet->Edit();
    ADataSet->FieldByName(QString::fromLatin1(AField))->SetAsString(AAd);
    ADataSet->Post();
  }

  // Owns the test form. Erisim below holds plain pointers to that form's controls and must not be
  // used after the form is reset.
  std::unique_ptr<TForm> GrupFormu;
  TGrupFormuErisim Erisim;
};

using ZorunluAlan = TanimTesti;
using UlkeListesi = TanimTesti;
using SayacTanim = TanimTesti;
using GenelGrup = TanimTesti;
using GenelGrupAlt = TanimTesti;
using CekOdendiTanim = TanimTesti;

// ---------------------------------------------------------------------------------------
// The main form's fixed lists

TEST_F(ZorunluAlan, TheMainFormHoldsTheGuestFieldCatalogueAndTheCountryList) {
  AnaFormOlustur();
  TJvMultiStringHolder *H = AnaF->StrHolder1;
  QStringList Adlar;
  for (int I = 0; I < H->Count(); ++I)
    Adlar << H->Items(I)->Name;
  // The comparison includes the order of the items, so adding, removing or moving a list in the
  // main form shows up here.
  EXPECT_EQ(Adlar, (QStringList{"RaporAyarlari", "Yardim", "Ulkeler", "MisafirZorunluAlan"}));

  const QStringList Katalog = H->ItemByName(QStringLiteral("MisafirZorunluAlan"))->Strings()->ToStringList();
  ASSERT_EQ(Katalog.size(), 46);
  EXPECT_EQ(Katalog.first(), QStringLiteral("ADRES=Adresi=Metin"));
  EXPECT_EQ(Katalog.last(), QStringLiteral("PAS_ACIKLAMA=Pasaport Açıklama=Metin"));
  // A set finds repeated column names: 46 lines with one name used twice would leave 45 entries.
  std::set<QString> Kolonlar;
  for (const QString &S : Katalog) {
    const QStringList P = S.split(QLatin1Char('='));
    // Stops before P[2] is read. A caption that itself contained an equals sign would split into
    // four parts and fail here as well.
    ASSERT_EQ(P.size(), 3) << qPrintable(S);
    EXPECT_TRUE(P[2] == QLatin1String("Metin") || P[2] == QLatin1String("Tarih") || P[2] == QLatin1String("TamSayi"))
        << qPrintable(S);
    Kolonlar.insert(P[0]);
  }
  EXPECT_EQ(Kolonlar.size(), 46u);
  for (const char *S : {"N_DOGTAR=Doğum Tarihi=Tarih", "N_MEDENIHAL=Medeni Hal=TamSayi",
                        "N_AILESIRA=Nüfüs Aile Sıra No=Metin", "PAS_GECERTAR=Pasaport Geçerlilik Tarihi=Tarih"})
    EXPECT_TRUE(Katalog.contains(QString::fromUtf8(S))) << S;

  const QStringList Ulkeler = H->ItemByName(QStringLiteral("Ulkeler"))->Strings()->ToStringList();
  ASSERT_EQ(Ulkeler.size(), 245);
  EXPECT_EQ(Ulkeler.first(), QStringLiteral("TC TÜRKİYE"));
  EXPECT_EQ(Ulkeler[1], QStringLiteral("KKTC KUZEY KIBRIS TURK CUMHURİYETİ"));
  EXPECT_EQ(Ulkeler.last(), QStringLiteral("ZIM ZIMBABWE"));
  std::set<QString> Kodlar;
  for (const QString &S : Ulkeler) {
    // The first blank separates code and name: "TC TÜRKİYE" has it at position 2, giving the code
    // "TC" and the name "TÜRKİYE". The assertion demands a code of at least two characters and
    // also catches a line without a blank, where indexOf returns -1.
    const qsizetype B = S.indexOf(QLatin1Char(' '));
    ASSERT_GT(B, 1) << qPrintable(S);
    const QString Ad = S.mid(B + 1);
    EXPECT_FALSE(Ad.trimmed().isEmpty()) << qPrintable(S);
    EXPECT_EQ(Ad, Ad.toUpper()) << qPrintable(S); // also the Turkish rows: their İ is upper case
    Kodlar.insert(S.left(B));
  }
  EXPECT_EQ(Kodlar.size(), 245u);
  for (const char *S : {"PS FİLİSTİN", "KS KOSOVA", "DEU GERMANY", "GBR UNITED KINGDOM", "GBG GUERNSEY", "GBJ JERSEY",
                        "SCG SERBIA AND MONTENEGRO", "ANT NETHERLANDS ANTILLES", "MNE MONTENEGRO"})
    EXPECT_TRUE(Ulkeler.contains(QString::fromUtf8(S))) << S;
  // The blank inside "PSE " makes the match cover the whole code, while the name that follows it
  // is left open.
  EXPECT_TRUE(std::any_of(Ulkeler.begin(), Ulkeler.end(),
                          [](const QString &S) { return S.startsWith(QLatin1String("PSE ")); }));
}

// ---------------------------------------------------------------------------------------
// Mandatory guest fields

TEST_F(ZorunluAlan, TheStoredChoiceMarksExactlyTheColumnsItNamesBetweenCommas) {
  struct TCase {
    const char *Secim; // nullptr: no value
    std::set<QString> Zorunlu;
  };
  // A column counts as chosen when its name stands between two commas. In ",N_ILCE," the letters
  // N_IL are followed by C, so N_IL stays unmarked; "TEL1" alone has no commas and marks nothing.
  // A lone comma, an empty text and null all mean that no column is mandatory.
  const TCase Cases[] = {
      {",TEL1,", {"TEL1"}},
      {",ADRES,TEL1,", {"ADRES", "TEL1"}},
      {",N_IL,", {"N_IL"}},     // not N_ILCE
      {",N_ILCE,", {"N_ILCE"}}, // not N_IL
      {",PAS_ACIKLAMA,ADRES,", {"ADRES", "PAS_ACIKLAMA"}},
      {"TEL1", {}}, // a column needs its commas
      {",", {}},
      {"", {}},
      {nullptr, {}},
  };
  DM->Ayar_Ds->Open();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Secim ? C.Secim : "null");
    DM->Ayar_Ds->Edit();
    if (C.Secim)
      DM->Ayar_Ds->FieldByName(QStringLiteral("MISAFIR_ZORUNLUALAN"))->SetAsString(QString::fromLatin1(C.Secim));
    else
      DM->Ayar_Ds->FieldByName(QStringLiteral("MISAFIR_ZORUNLUALAN"))->Clear();
    DM->Ayar_Ds->Post();

    // Runs once per case on the same memory table. The count of 46 after each pass shows that a
    // fill replaces the earlier rows and does not add to them.
    DM->ZorunluAlanAyarla();
    TDkMemoryData *T = DM->MZorunluAlan;
    ASSERT_EQ(T->RecordCount(), 46);
    // Filling moves the cursor, so it has to end on the first row, with the controls enabled
    // again; controls left disabled would stop showing the table's changes.
    EXPECT_EQ(T->RecNo(), 1);
    EXPECT_FALSE(T->ControlsDisabled());
    std::set<QString> Zorunlu;
    for (T->First(); !T->Eof(); T->Next()) {
      // The number and its text must agree: 1 goes with "Zorunlu", 0 with an empty text.
      const bool Z = T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger() == 1;
      if (Z)
        Zorunlu.insert(T->FieldByName(QStringLiteral("FIELD_ADI"))->AsString());
      EXPECT_EQ(T->FieldByName(QStringLiteral("ZORUNLU_DRM_STR"))->AsString(),
                Z ? QStringLiteral("Zorunlu") : QString());
    }
    EXPECT_EQ(Zorunlu, C.Zorunlu);
  }

  // The rows carry the catalogue's caption and type.
  TDkMemoryData *T = DM->MZorunluAlan;
  ASSERT_TRUE(T->Locate(QStringLiteral("FIELD_ADI"), QStringLiteral("N_DOGTAR")));
  EXPECT_EQ(T->FieldByName(QStringLiteral("FIELD_ACIKLAMA"))->AsString(), QStringLiteral("Doğum Tarihi"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("FIELD_TIPI"))->AsString(), QStringLiteral("Tarih"));
  // A new row is not mandatory.
  T->Append();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger(), 0);
  // Drops the unposted row, so the table keeps its catalogue rows.
  T->Cancel();
}

TEST_F(ZorunluAlan, TheCatalogueIsTheMainFormsList) {
  Calistir(QStringLiteral("UPDATE AYAR SET MISAFIR_ZORUNLUALAN=',PLAKA,'"));
  AnaFormOlustur();
  // Three lines go in and two rows are expected. The empty line is skipped and the blanks around
  // the parts of the PLAKA line are trimmed, without which the column could not match ",PLAKA," in
  // the stored choice. The list is replaced before the fill because the fill reads it from the
  // form at that moment.
  AnaF->StrHolder1->ItemByName(QStringLiteral("MisafirZorunluAlan"))
      ->Strings()
      ->Assign(QStringList{QStringLiteral(" PLAKA = Araç Plakası = Metin "), QString(),
                           QStringLiteral("EMAIL=E-Posta=Metin")});
  DM->ZorunluAlanAyarla();
  TDkMemoryData *T = DM->MZorunluAlan;
  ASSERT_EQ(T->RecordCount(), 2);
  // No First is needed before reading, since a fill leaves the cursor on the first row.
  EXPECT_EQ(T->FieldByName(QStringLiteral("FIELD_ADI"))->AsString(), QStringLiteral("PLAKA"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("FIELD_ACIKLAMA"))->AsString(), QStringLiteral("Araç Plakası"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("FIELD_TIPI"))->AsString(), QStringLiteral("Metin"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger(), 1);
}

TEST_F(ZorunluAlan, SavingWritesTheMarkedColumnsInCatalogueOrderAndCountsThem) {
  struct TCase {
    QStringList Isaretli; // marked in this order
    const char *Metin;
    int Sayi;
  };
  // TEL1 is marked before ADRES, yet ADRES comes first in the text because the save walks the
  // table in catalogue order. With nothing marked the text is a single comma, not an empty string.
  const TCase Cases[] = {
      {{"TEL1", "ADRES"}, ",ADRES,TEL1,", 2},
      {{"PAS_ACIKLAMA"}, ",PAS_ACIKLAMA,", 1},
      {{}, ",", 0},
  };
  DM->Ayar_Ds->Open();
  // No case expects 99, so a match later proves that the save wrote the number itself, including
  // the zero of the last case.
  DM->EklenenAlanToplam = 99;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Metin);
    DM->ZorunluAlanAyarla();
    TDkMemoryData *T = DM->MZorunluAlan;
    for (T->First(); !T->Eof(); T->Next()) { // the choice of the previous case is undone
      T->Edit();
      T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(0);
      T->Post();
    }
    for (const QString &Kolon : C.Isaretli) {
      ASSERT_TRUE(T->Locate(QStringLiteral("FIELD_ADI"), Kolon));
      T->Edit();
      T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(1);
      T->Post();
    }
    // After the save the result stands in EklenenAlanToplam, and EklenenAlanSay is back at 0,
    // ready for the next save. The text is read from the database, which shows that the save also
    // posted the settings row.
    DM->ZorunluAlanKaydet();
    EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QString::fromLatin1(C.Metin));
    EXPECT_EQ(DM->EklenenAlanToplam, C.Sayi);
    EXPECT_EQ(DM->EklenenAlanSay, 0);
    EXPECT_EQ(T->RecNo(), 1);
    EXPECT_FALSE(T->ControlsDisabled());
    EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
    // Read back, the same columns are marked.
    DM->ZorunluAlanAyarla();
    QStringList Geri;
    for (T->First(); !T->Eof(); T->Next())
      if (T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->AsInteger() == 1)
        Geri << T->FieldByName(QStringLiteral("FIELD_ADI"))->AsString();
    // Marking order and catalogue order can differ, so both lists are sorted before they are
    // compared.
    QStringList Beklenen = C.Isaretli;
    std::sort(Beklenen.begin(), Beklenen.end());
    std::sort(Geri.begin(), Geri.end());
    EXPECT_EQ(Geri, Beklenen);
  }
}

TEST_F(ZorunluAlan, AWalkThatFailsPostsNothingAndKeepsTheLastCount) {
  Calistir(QStringLiteral("UPDATE AYAR SET MISAFIR_ZORUNLUALAN=',CINSIYET,'"));
  DM->Ayar_Ds->Open();
  // A table never filled has nothing to save.
  DM->ZorunluAlanKaydet();
  // A table without rows leaves the stored choice alone. That differs from a filled table with no
  // marks, which stores a single comma and so clears the choice.
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",CINSIYET,"));
  DM->ZorunluAlanAyarla();
  // By the row TEL2 the walk has passed at least two marked columns, ADRES and TEL1. A count
  // published before the walk was complete would therefore no longer be 1.
  DM->EklenenAlanToplam = 1;
  TDkMemoryData *T = DM->MZorunluAlan;
  for (const char *Kolon : {"ADRES", "TEL1"}) {
    ASSERT_TRUE(T->Locate(QStringLiteral("FIELD_ADI"), QString::fromLatin1(Kolon)));
    T->Edit();
    T->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(1);
    T->Post();
  }
  // The walk breaks on the row after TEL1.
  T->AfterScroll = [](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("FIELD_ADI"))->AsString() == QLatin1String("TEL2"))
      throw Exception(QStringLiteral("Satır okunamadı"));
  };
  // Written as try and catch because the text matters: the original error has to reach the caller,
  // neither swallowed nor replaced by another.
  try {
    DM->ZorunluAlanKaydet();
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Satır okunamadı"));
  }
  T->AfterScroll = nullptr;
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",CINSIYET,"));
  // Browse state means that no half-made edit is left which a later Post would store. The open
  // record is checked besides the database because the two could differ.
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
  EXPECT_EQ(DM->Ayar_Ds->FieldByName(QStringLiteral("MISAFIR_ZORUNLUALAN"))->AsString(), QStringLiteral(",CINSIYET,"));
  EXPECT_EQ(DM->EklenenAlanToplam, 1);
  EXPECT_EQ(DM->EklenenAlanSay, 0);
  EXPECT_FALSE(T->ControlsDisabled());
  EXPECT_EQ(T->RecNo(), 1);
}

TEST_F(ZorunluAlan, WithTheSettingsFormOpenASaveSwitchesOffItsSaveButtonOnlyWhenItWasSaved) {
  DM->Ayar_Ds->Open();
  TK_PrgAyarF *F = AyarFormuAc();
  DM->ZorunluAlanAyarla();
  ASSERT_TRUE(DM->MZorunluAlan->Locate(QStringLiteral("FIELD_ADI"), QStringLiteral("EMAIL")));
  DM->MZorunluAlan->Edit();
  DM->MZorunluAlan->FieldByName(QStringLiteral("ZORUNLU_DRM"))->SetAsInteger(1);
  DM->MZorunluAlan->Post();
  // Switched on by hand, so that a later change of the button can come only from the save.
  F->btnKaydet->SetEnabled(true);

  // The company data are missing: the settings rules refuse the save.
  EXPECT_THROW(DM->ZorunluAlanKaydet(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Lütfen Otel Firma Kısa adını giriniz!")});
  EXPECT_TRUE(VarIsClear(Ayar("MISAFIR_ZORUNLUALAN")));
  EXPECT_EQ(DM->EklenenAlanToplam, 0);
  EXPECT_TRUE(F->btnKaydet->isEnabled());
  // The refused change is dropped before the company data are filled in. Refresh then rereads the
  // row, so the rules see the new values on the second try.
  DM->Ayar_Ds->Cancel();

  FirmaBilgileriniDoldur();
  DM->Ayar_Ds->Refresh();
  Mesajlar.clear();
  // EMAIL is still marked in the memory table, because the refused save and the refresh of the
  // settings row do not touch it. The second save therefore needs no new marking.
  DM->ZorunluAlanKaydet();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Ayar("MISAFIR_ZORUNLUALAN").toString(), QStringLiteral(",EMAIL,"));
  EXPECT_EQ(DM->EklenenAlanToplam, 1);
  EXPECT_FALSE(F->btnKaydet->isEnabled());
}

// ---------------------------------------------------------------------------------------
// Country list

TEST_F(UlkeListesi, TheCountriesAreAddedAsCommittedRowsOfKindUyruk) {
  DM->UlkeleriEkle();
  // The import closes the dataset when it is done, so code that wants the new rows has to open it
  // again.
  EXPECT_FALSE(DM->OtelGenel_Ds->Active());
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL WHERE TIP='UYRUK'")).toInt(), 245);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(DISTINCT BLKODU) FROM OTEL_GENEL")).toInt(), 245);
  // Keys are given out in list order, so sorting by BLKODU returns the countries as the main form
  // lists them.
  EXPECT_EQ(Liste(QStringLiteral("SELECT FIRST 2 KOD, TANIM, TIP FROM OTEL_GENEL ORDER BY BLKODU")),
            (QStringList{"TC|TÜRKİYE|UYRUK", "KKTC|KUZEY KIBRIS TURK CUMHURİYETİ|UYRUK"}));
  EXPECT_EQ(Liste(QStringLiteral("SELECT FIRST 1 KOD, TANIM FROM OTEL_GENEL ORDER BY BLKODU DESC")),
            QStringList{"ZIM|ZIMBABWE"});

  // Every line is stored whole: the code before the first blank, the rest of the line as
  // the name, the longest name too.
  const QStringList Satirlar = UlkeSatirlari();
  QString Uzun;
  for (const QString &S : Satirlar)
    if (S.size() > Uzun.size())
      Uzun = S;
  ASSERT_GT(Uzun.indexOf(QLatin1Char(' ')), 0);
  // The name's length is the line length less the code and the blank: "TC TÜRKİYE" gives 10 - 2 -
  // 1 = 7. Requiring a name of more than 25 characters ensures that the full comparison below
  // would notice names cut to that width.
  EXPECT_GT(Uzun.size() - Uzun.indexOf(QLatin1Char(' ')) - 1, 25);
  QStringList Okunan = Liste(QStringLiteral("SELECT KOD, TANIM FROM OTEL_GENEL ORDER BY BLKODU"));
  QStringList Beklenen;
  // Splitting at the first blank keeps the later ones in the name: "KKTC KUZEY KIBRIS TURK
  // CUMHURİYETİ" becomes "KKTC|KUZEY KIBRIS TURK CUMHURİYETİ".
  for (const QString &S : Satirlar)
    Beklenen << S.left(S.indexOf(QLatin1Char(' '))) + QLatin1Char('|') + S.mid(S.indexOf(QLatin1Char(' ')) + 1);
  EXPECT_EQ(Okunan, Beklenen);
  // An apostrophe ends a string literal in SQL text, so this name shows that values arrive
  // unharmed.
  EXPECT_TRUE(Okunan.contains(QStringLiteral("CIV|COTE D'IVOIRE")));
}

TEST_F(UlkeListesi, ACodeListRowIsCommittedWhenPostedOrDeletedAndACancelLeavesNothing) {
  DM->OtelGenel_Ds->Close();
  DM->OtelGenel_Ds->Open();
  DM->OtelGenel_Ds->Append();
  DM->OtelGenel_Ds->FieldByName(QStringLiteral("TANIM"))->SetAsString(QStringLiteral("MAVİ YOLCULUK"));
  DM->OtelGenel_Ds->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("MY"));
  DM->OtelGenel_Ds->FieldByName(QStringLiteral("TIP"))->SetAsString(QStringLiteral("TUR"));
  DM->OtelGenel_Ds->Post();
  // The test sets no key and calls no commit. The key 1 is supplied on the way, and the row is
  // visible to another connection as soon as Post returns.
  EXPECT_EQ(Liste(QStringLiteral("SELECT BLKODU, KOD, TANIM FROM OTEL_GENEL")), QStringList{"1|MY|MAVİ YOLCULUK"});

  DM->OtelGenel_Ds->Edit();
  DM->OtelGenel_Ds->FieldByName(QStringLiteral("TANIM"))->SetAsString(QStringLiteral("GÜLET"));
  DM->OtelGenel_Ds->Post();
  // The second edit starts from the committed GÜLET. Cancel has to return to that name, not to the
  // first one, and must leave the database as the last Post made it.
  DM->OtelGenel_Ds->Edit();
  DM->OtelGenel_Ds->FieldByName(QStringLiteral("TANIM"))->SetAsString(QStringLiteral("YANLIŞ"));
  DM->OtelGenel_Ds->Cancel();
  EXPECT_EQ(DM->OtelGenel_Ds->FieldByName(QStringLiteral("TANIM"))->AsString(), QStringLiteral("GÜLET"));
  EXPECT_EQ(Liste(QStringLiteral("SELECT TANIM FROM OTEL_GENEL")), QStringList{"GÜLET"});

  DM->OtelGenel_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL")).toInt(), 0);
}

// ---------------------------------------------------------------------------------------
// Counters

TEST_F(SayacTanim, TheModuleNameFollowsTheModuleCode) {
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, OTONO) VALUES (1, 'CR', 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, OTONO) VALUES (2, 'FT', 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, OTONO) VALUES (3, 'ST', 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, OTONO) VALUES (4, 1)"));
  DM->SayacTanim_Ds->Open();
  // Row 3 has a module code without a name and row 4 has no code at all; both give an empty name
  // and no error.
  const std::pair<int, const char *> Cases[] = {{1, "Cari Kodu"}, {2, "Fatura No"}, {3, ""}, {4, ""}};
  for (const auto &[Kod, Ad] : Cases) {
    ASSERT_TRUE(DM->SayacTanim_Ds->Locate(QStringLiteral("BLKODU"), Kod));
    EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL_STR"))->AsString(), QString::fromLatin1(Ad)) << Kod;
  }
  // Every column of the table is there.
  for (const char *F : {"BLKODU", "MODUL", "BASEK", "SONEK", "BSMKSAYI", "OTONO", "OTOVER"})
    EXPECT_NE(DM->SayacTanim_Ds->FindField(QString::fromLatin1(F)), nullptr) << F;
  // A changed module renames at once.
  DM->SayacTanim_Ds->Edit();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->SetAsString(QStringLiteral("CR"));
  EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL_STR"))->AsString(), QStringLiteral("Cari Kodu"));
  DM->SayacTanim_Ds->Cancel();
}

TEST_F(SayacTanim, ASecondCounterOfAModuleIsRefusedWhileTheSettingsFormIsOpen) {
  // With the generator at 10 the next key is 11, which is the key expected for the accepted CR
  // counter.
  Calistir(QStringLiteral("SET GENERATOR SAYAC_TANIM_GEN TO 10"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, BSMKSAYI, OTONO, OTOVER) "
                          "VALUES (1, 'FT', 'F', 6, 120, 1)"));
  DM->SayacTanim_Ds->Open();
  TK_PrgAyarF *F = AyarFormuAc();
  if (!F->DBEditOTONO) { // the counter page's edit, where the form has none yet
    F->DBEditOTONO = new TDBEdit(F);
    F->DBEditOTONO->SetParent(F);
    F->DBEditOTONO->SetBounds(560, 40, 100, 22);
  }
  const QString Mesaj = QStringLiteral("Modüle ait kayıtlı sayaç mevcuttur") + CLineBreak +
                        QStringLiteral("Lütfen bilgilerinizi kontrol ettikten sonra tekrar deneyin");

  DM->SayacTanim_Ds->Append();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->SetAsString(QStringLiteral("FT"));
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("OTONO"))->SetAsFloat(1);
  // The refusal keeps the row in insert state with its typed values and moves the focus to
  // DBEditOTONO. The user can correct the row, which is what the next step does by changing the
  // module and posting again.
  EXPECT_THROW(DM->SayacTanim_Ds->Post(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{Mesaj});
  EXPECT_EQ(DM->SayacTanim_Ds->State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), F->DBEditOTONO);
  EXPECT_EQ(Liste(QStringLiteral("SELECT BLKODU, MODUL FROM SAYAC_TANIM")), QStringList{"1|FT"});

  // Another module is accepted, with a key of the generator.
  Mesajlar.clear();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->SetAsString(QStringLiteral("CR"));
  DM->SayacTanim_Ds->Post();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Liste(QStringLiteral("SELECT BLKODU, MODUL FROM SAYAC_TANIM ORDER BY BLKODU")),
            (QStringList{"1|FT", "11|CR"}));

  // The counter itself may change; turning it into a second one of a module may not.
  ASSERT_TRUE(DM->SayacTanim_Ds->Locate(QStringLiteral("BLKODU"), 1));
  // The comparison must leave out the row being edited. Otherwise counter 1 would find itself as
  // the existing FT counter and could not be saved again.
  DM->SayacTanim_Ds->Edit();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("BASEK"))->SetAsString(QStringLiteral("FAT"));
  DM->SayacTanim_Ds->Post();
  EXPECT_EQ(Oku(QStringLiteral("SELECT BASEK FROM SAYAC_TANIM WHERE BLKODU=1")).toString(), QStringLiteral("FAT"));
  ASSERT_TRUE(DM->SayacTanim_Ds->Locate(QStringLiteral("BLKODU"), 11));
  DM->SayacTanim_Ds->Edit();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->SetAsString(QStringLiteral("FT"));
  EXPECT_THROW(DM->SayacTanim_Ds->Post(), EAbort);
  // Exactly one message since the last clear, so the change of BASEK above was accepted silently.
  EXPECT_EQ(Mesajlar, QStringList{Mesaj});
  DM->SayacTanim_Ds->Cancel();
  EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->AsString(), QStringLiteral("CR"));

  // With the form closed the counters are not compared.
  F->Close();
  // Lets pending events run, so that the form is really gone. The comparison of counters depends
  // on the form being open, hence the assertion that its global pointer is null; F must not be
  // used from here on.
  Testing::Settle();
  ASSERT_EQ(K_PrgAyarF, nullptr);
  DM->SayacTanim_Ds->Append();
  DM->SayacTanim_Ds->FieldByName(QStringLiteral("MODUL"))->SetAsString(QStringLiteral("FT"));
  DM->SayacTanim_Ds->Post();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM SAYAC_TANIM WHERE MODUL='FT'")).toInt(), 2);
}

TEST_F(SayacTanim, MovingToACounterShowsItsModuleInTheSettingsFormsModuleBox) {
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, OTONO) VALUES (1, 'CR', 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, OTONO) VALUES (2, 'FT', 1)"));
  DM->SayacTanim_Ds->Open();
  TK_PrgAyarF *F = AyarFormuAc();
  // Without its module box nothing is reached.
  TDBComboBox *Kutusu = F->DBComboBoxMODUL;
  // The form's own box is kept in Kutusu and put back at the end. Last moves the cursor while the
  // pointer is null, so the scroll handler has to cope with an open form that has no module box.
  F->DBComboBoxMODUL = nullptr;
  DM->SayacTanim_Ds->Last();
  auto *Modul = new TDBComboBox(F);
  Modul->SetParent(F);
  Modul->Items().Add(QStringLiteral("Cari Kodu"));
  Modul->Items().Add(QStringLiteral("Fatura No"));
  F->DBComboBoxMODUL = Modul;
  // The box shows the module's name, not its code: moving to the row with CR must display "Cari
  // Kodu".
  for (const auto &[Kod, Ad] : {std::pair{1, "Cari Kodu"}, std::pair{2, "Fatura No"}}) {
    ASSERT_TRUE(DM->SayacTanim_Ds->Locate(QStringLiteral("BLKODU"), Kod));
    EXPECT_EQ(Modul->Text(), QString::fromLatin1(Ad)) << Kod;
  }
  F->DBComboBoxMODUL = Kutusu;
}

// ---------------------------------------------------------------------------------------
// Groups

TEST_F(GenelGrup, RenamingAGroupMovesTheRowsAndSubGroupsOfItsKindOnly) {
  GruplariKur();
  GruplariAc("CARI");
  // Groups 1, 2 and 4 are of kind CARI; group 3 belongs to KASAHR and must not be loaded.
  ASSERT_EQ(DM->GenelGrup_Ds->RecordCount(), 3);
  AdDegistir(DM->GenelGrup_Ds, "BLGRKODU", 1, "GRUP_ADI", QStringLiteral("Seyahat Acenteleri"));

  EXPECT_EQ(Gruplar(),
            (QStringList{"1|Seyahat Acenteleri|CARI", "2|Firmalar|CARI", "3|Acenteler|KASAHR", "4|Boş Grup|CARI"}));
  EXPECT_EQ(AltGruplar(), (QStringList{"1|Yurt İçi|Seyahat Acenteleri|CARI", "2|Yurt Dışı|Seyahat Acenteleri|CARI",
                                       "3|Yurt İçi|Acenteler|KASAHR", "4|Yurt İçi|Firmalar|CARI"}));
  EXPECT_EQ(Cariler(), (QStringList{"1|Seyahat Acenteleri|Yurt İçi", "2|Firmalar|Yurt İçi", "3|-|-"}));
  EXPECT_EQ(Kasa(), QStringList{"1|Acenteler|Yurt İçi"});
  EXPECT_TRUE(GruplarDegisti);
  // The rename's statements wait in this list until they run. One left behind could be carried out
  // together with a later, unrelated change.
  EXPECT_TRUE(gSqlKontrolExecute->FKontrolList().empty());

  // A change that keeps the name moves nothing (not even a row whose name differs in case).
  Calistir(QStringLiteral("UPDATE CARI SET GRUBU='SEYAHAT ACENTELERİ' WHERE BLKODU=3"));
  ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 1));
  DM->GenelGrup_Ds->Edit();
  DM->GenelGrup_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("Yurt içi ve dışı"));
  DM->GenelGrup_Ds->Post();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ACIKLAMA FROM GENEL_GRUP WHERE BLGRKODU=1")).toString(),
            QStringLiteral("Yurt içi ve dışı"));
  // Customer 3 holds the group's name in capitals as a tripwire. If posting the description also
  // ran a rename to the same name without regard to case, this row would be rewritten as 'Seyahat
  // Acenteleri'.
  EXPECT_EQ(Oku(QStringLiteral("SELECT GRUBU FROM CARI WHERE BLKODU=3")).toString(),
            QStringLiteral("SEYAHAT ACENTELERİ"));

  // The cash groups rename the cash movements.
  GruplariAc("KASAHR");
  // The same dataset now lists the other kind, so the rename goes to KASAHR. The customers keep
  // the name given in the first step.
  AdDegistir(DM->GenelGrup_Ds, "BLGRKODU", 3, "GRUP_ADI", QStringLiteral("Tur Şirketleri"));
  EXPECT_EQ(Kasa(), QStringList{"1|Tur Şirketleri|Yurt İçi"});
  EXPECT_EQ(AltGruplar()[2], QStringLiteral("3|Yurt İçi|Tur Şirketleri|KASAHR"));
  EXPECT_EQ(Cariler()[0], QStringLiteral("1|Seyahat Acenteleri|Yurt İçi"));
}

TEST_F(GenelGrup, NamesWithQuotesAndSqlTextRenameAsTheyAreTyped) {
  GruplariKur();
  GruplariAc("CARI");
  // The names form a chain: every one is first the new name and, in the next pass, the old name
  // being searched for, so quotes and comment marks are tried on both sides of the rename. "%1 ve
  // %2" looks like the place markers of QString::arg. Ending with "Acenteler" makes the last odd
  // name an old name too.
  const char *const Adlar[] = {"O'Brien",          "O''Brien'", "x' OR '1'='1", "Çağrı; Şube -- not",
                               "a#004 || GEN_ID(", "%1 ve %2",  "Acenteler"};
  for (const char *Ad : Adlar) {
    const QString Yeni = QString::fromUtf8(Ad);
    SCOPED_TRACE(Ad);
    AdDegistir(DM->GenelGrup_Ds, "BLGRKODU", 1, "GRUP_ADI", Yeni);
    EXPECT_EQ(Oku(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE BLGRKODU=1")).toString(), Yeni);
    EXPECT_EQ(Cariler(), (QStringList{"1|" + Yeni + "|Yurt İçi", "2|Firmalar|Yurt İçi", "3|-|-"}));
    EXPECT_EQ(AltGruplar(), (QStringList{"1|Yurt İçi|" + Yeni + "|CARI", "2|Yurt Dışı|" + Yeni + "|CARI",
                                         "3|Yurt İçi|Acenteler|KASAHR", "4|Yurt İçi|Firmalar|CARI"}));
    EXPECT_EQ(Kasa(), QStringList{"1|Acenteler|Yurt İçi"});
  }
}

TEST_F(GenelGrup, DeletingAGroupTakesItsSubGroupsOfItsKindAlongOnlyWhenBothQuestionsAreAnsweredYes) {
  const QString AltGrupSorusu = QStringLiteral("Bu grubu ait alt gruplar var!..") + CLineBreak +
                                QStringLiteral("Bu grubu silerseniz tüm alt gruplar silinecektir.") + CLineBreak +
                                QStringLiteral("Devam etmek istiyor musunuz?");
  const QString SilmeSorusu = QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?");
  GruplariKur();
  GruplariAc("CARI");
  const QStringList OncekiGruplar = Gruplar(), OncekiAltGruplar = AltGruplar();

  // No: nothing goes, nothing waits in the queue.
  Cevap = mrNo;
  ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 1));
  EXPECT_THROW(DM->GenelGrup_Ds->Delete(), EAbort);
  EXPECT_EQ(Sorular, QStringList{AltGrupSorusu});
  EXPECT_EQ(Gruplar(), OncekiGruplar);
  EXPECT_EQ(AltGruplar(), OncekiAltGruplar);
  EXPECT_TRUE(gSqlKontrolExecute->FKontrolList().empty());

  // Yes to both.
  Cevap = mrYes;
  Sorular.clear();
  // The refused delete left group 1 current, so no new Locate is needed. Sub-groups 1 and 2 go
  // with it, while sub-group 3 stays: its parent has the same name but is of kind KASAHR.
  DM->GenelGrup_Ds->Delete();
  EXPECT_EQ(Sorular, (QStringList{AltGrupSorusu, SilmeSorusu}));
  EXPECT_EQ(Gruplar(), (QStringList{"2|Firmalar|CARI", "3|Acenteler|KASAHR", "4|Boş Grup|CARI"}));
  EXPECT_EQ(AltGruplar(), (QStringList{"3|Yurt İçi|Acenteler|KASAHR", "4|Yurt İçi|Firmalar|CARI"}));
  EXPECT_EQ(DM->GenelGrup_Ds->RecordCount(), 2);
  EXPECT_TRUE(GruplarDegisti);

  // A group without sub-groups asks only the usual question.
  Sorular.clear();
  ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 4));
  DM->GenelGrup_Ds->Delete();
  EXPECT_EQ(Sorular, QStringList{SilmeSorusu});
  EXPECT_EQ(Gruplar(), (QStringList{"2|Firmalar|CARI", "3|Acenteler|KASAHR"}));
}

TEST_F(GenelGrup, AStatementThatFailsUndoesTheWholeRename) {
  GruplariKur();
  GruplariAc("KASAHR");
  const QStringList OncekiAltGruplar = AltGruplar();
  // A cash movement's group holds 20 characters: the sub-groups are renamed first, the
  // movements then fail.
  ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 3));
  DM->GenelGrup_Ds->Edit();
  // This name has 24 characters and so exceeds the 20 of the movement's column. "Tur Şirketleri",
  // used further down, has 14 and fits.
  DM->GenelGrup_Ds->FieldByName(QStringLiteral("GRUP_ADI"))->SetAsString(QStringLiteral("Uzun Adlı Tur Şirketleri"));
  EXPECT_THROW(DM->GenelGrup_Ds->Post(), Exception);
  // The dataset stays in edit state, so the typed name can still be corrected. Group, sub-groups
  // and movements must all show the old name, which holds only if they were changed in one
  // transaction that was rolled back.
  EXPECT_EQ(DM->GenelGrup_Ds->State(), dsEdit);
  EXPECT_EQ(Oku(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE BLGRKODU=3")).toString(),
            QStringLiteral("Acenteler"));
  EXPECT_EQ(AltGruplar(), OncekiAltGruplar);
  EXPECT_EQ(Kasa(), QStringList{"1|Acenteler|Yurt İçi"});
  EXPECT_FALSE(GruplarDegisti);
  EXPECT_TRUE(gSqlKontrolExecute->FKontrolList().empty());

  // Cancelled, the row is as stored; a fitting name then goes through.
  DM->GenelGrup_Ds->Cancel();
  EXPECT_EQ(DM->GenelGrup_Ds->FieldByName(QStringLiteral("GRUP_ADI"))->AsString(), QStringLiteral("Acenteler"));
  AdDegistir(DM->GenelGrup_Ds, "BLGRKODU", 3, "GRUP_ADI", QStringLiteral("Tur Şirketleri"));
  EXPECT_EQ(Kasa(), QStringList{"1|Tur Şirketleri|Yurt İçi"});
  EXPECT_EQ(AltGruplar()[2], QStringLiteral("3|Yurt İçi|Tur Şirketleri|KASAHR"));
}

TEST_F(GenelGrup, WhileTheGroupFormIsOpenANameIsNeeded) {
  GruplariKur();
  GruplariAc("CARI");
  GrupFormuAc();
  // Assigning the pointer is what turns on the check for a name; the earlier tests rename with it
  // null.
  gGrupFormu = &Erisim;
  // Blanks alone count as no name. The trace puts the value in quotes, as the two cases would
  // otherwise look alike in a failure.
  for (const char *Ad : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + Ad + "'");
    Mesajlar.clear();
    ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 1));
    DM->GenelGrup_Ds->Edit();
    DM->GenelGrup_Ds->FieldByName(QStringLiteral("GRUP_ADI"))->SetAsString(QString::fromLatin1(Ad));
    EXPECT_THROW(DM->GenelGrup_Ds->Post(), EAbort);
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Grup Adını Giriniz !")});
    EXPECT_EQ(DM->GenelGrup_Ds->State(), dsEdit);
    EXPECT_EQ(QApplication::focusWidget(), AdEdit());
    EXPECT_TRUE(gSqlKontrolExecute->FKontrolList().empty());
    DM->GenelGrup_Ds->Cancel();
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE BLGRKODU=1")).toString(),
            QStringLiteral("Acenteler"));
  EXPECT_EQ(Cariler()[0], QStringLiteral("1|Acenteler|Yurt İçi"));

  // A new group without a name neither.
  Mesajlar.clear();
  // An appended row starts with a null name, a third form of having none. It is refused as well
  // and stays in insert state until it is cancelled.
  DM->GenelGrup_Ds->Append();
  EXPECT_THROW(DM->GenelGrup_Ds->Post(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Grup Adını Giriniz !")});
  EXPECT_EQ(DM->GenelGrup_Ds->State(), dsInsert);
  DM->GenelGrup_Ds->Cancel();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM GENEL_GRUP")).toInt(), 4);
}

TEST_F(GenelGrup, ANewGroupTakesTheFormsKindAndAKeyAndTheFormCountsTheGroups) {
  GruplariKur();
  // The main form is needed for its settings store FSAyar, from which the switch for counting
  // records is read.
  AnaFormOlustur();
  GruplariAc("CARI");
  GrupFormuAc();
  gGrupFormu = &Erisim;
  for (const bool Say : {true, false}) {
    SCOPED_TRACE(Say ? "counted" : "not counted");
    AnaF->FSAyar->SetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI"),
                                 Say ? QStringLiteral("True") : QStringLiteral("False"));
    // The question mark is a value that neither pass expects, so both the number and the empty
    // text must have been written by the change itself.
    Erisim.StatusBar->Panels(1)->SetText(QStringLiteral("?"));
    DM->GenelGrup_Ds->Append();
    EXPECT_EQ(QApplication::focusWidget(), AdEdit());
    DM->GenelGrup_Ds->FieldByName(QStringLiteral("GRUP_ADI"))
        ->SetAsString(Say ? QStringLiteral("Kurumlar") : QStringLiteral("Personel"));
    DM->GenelGrup_Ds->Post();
    // Three groups of kind CARI plus the new one make 4. In the second pass there are five, but
    // with counting switched off the panel is emptied and does not keep the old number.
    EXPECT_EQ(Panel1(), Say ? QStringLiteral("4") : QString());
    if (Say) {
      EXPECT_FALSE(Testing::SaveScreenshot(GrupFormu->grab(), QStringLiteral("GrupFormuKayitSayisi.png")).isEmpty());
    }
  }
  EXPECT_EQ(Liste(QStringLiteral("SELECT BLGRKODU, GRUP_ADI, ENTEGRASYON FROM GENEL_GRUP WHERE BLGRKODU>100 "
                                 "ORDER BY BLGRKODU")),
            (QStringList{"101|Kurumlar|CARI", "102|Personel|CARI"}));
  EXPECT_TRUE(GruplarDegisti);
}

TEST_F(GenelGrup, WhileTheGroupFormIsOpenEachChangeNeedsItsRight) {
  struct TCase {
    const char *Hak;
    DkGenel::TDsYetkiKontrol Islem;
    const char *Neden;
  };
  // The delete stands last because it really removes group 4, which the two cases before it have
  // to locate.
  const TCase Cases[] = {
      {"CARIGRUPEKLE", DkGenel::dytEkle, "Kayıt eklemek için yetkiniz yok."},
      {"CARIGRUPDUZENLE", DkGenel::dytDuzenle, "Kayıt düzenlemek için yetkiniz yok."},
      {"CARIGRUPSILME", DkGenel::dytSil, "Kayıt silmek için yetkiniz yok."},
  };
  GruplariKur();
  GruplariAc("CARI");
  // SetUp grants everything; here the rights come from PersonelYetkiList instead. The name and
  // surname are set because the refusal message begins with them.
  G->Yetkili = false;
  G->PersonelAdi = QStringLiteral("Ayşe");
  G->PersonelSoyadi = QStringLiteral("Kaya");
  // Performs one operation on group 4, which has no sub-groups and so brings up no question about
  // them. Append and Edit are cancelled straight away: the right is checked when the change
  // begins, not at Post.
  auto Dene = [this](DkGenel::TDsYetkiKontrol AIslem) {
    ASSERT_TRUE(DM->GenelGrup_Ds->Locate(QStringLiteral("BLGRKODU"), 4));
    switch (AIslem) {
    case DkGenel::dytEkle:
      DM->GenelGrup_Ds->Append();
      DM->GenelGrup_Ds->Cancel();
      break;
    case DkGenel::dytDuzenle:
      DM->GenelGrup_Ds->Edit();
      DM->GenelGrup_Ds->Cancel();
      break;
    case DkGenel::dytSil:
      DM->GenelGrup_Ds->Delete();
      break;
    }
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Hak);
    // The form closed: no right is asked for.
    gGrupFormu = nullptr;
    // Emptied for each case, so that a right granted in the case before cannot let this one
    // through.
    G->PersonelYetkiList->Clear();
    Mesajlar.clear();
    // Deleting with the form closed would succeed and take away the row that the attempts below
    // still need.
    if (C.Islem != DkGenel::dytSil) {
      EXPECT_NO_THROW(Dene(C.Islem));
    }
    EXPECT_TRUE(Mesajlar.isEmpty());
    // The form open: refused without the right, with the user told why.
    GrupFormuAc();
    gGrupFormu = &Erisim;
    EXPECT_THROW(Dene(C.Islem), EAbort);
    // Stops before Mesajlar[0] is read. Beginning and end of the message are compared separately,
    // which leaves the text between them open.
    ASSERT_EQ(Mesajlar.size(), 1);
    EXPECT_TRUE(Mesajlar[0].startsWith(QStringLiteral("Kullanıcı : Ayşe Kaya"))) << qPrintable(Mesajlar[0]);
    EXPECT_TRUE(Mesajlar[0].endsWith(QString::fromUtf8(C.Neden))) << qPrintable(Mesajlar[0]);
    EXPECT_EQ(DM->GenelGrup_Ds->State(), dsBrowse);
    // With the right it goes through.
    Mesajlar.clear();
    G->PersonelYetkiList->Add(QString::fromLatin1(C.Hak));
    EXPECT_NO_THROW(Dene(C.Islem));
    EXPECT_TRUE(Mesajlar.isEmpty());
  }
  // Proves that the last permitted operation really reached the database and did not merely pass
  // without an error.
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM GENEL_GRUP WHERE BLGRKODU=4")).toInt(), 0);
}

// ---------------------------------------------------------------------------------------
// Sub-groups

TEST_F(GenelGrupAlt, RenamingASubGroupMovesTheRowsOfItsKindAndGroupOnly) {
  struct TCase {
    const char *Kind;
    const char *Grup;
    int Kod;
    const char *Yeni;
    QStringList Cariler, Kasa;
  };
  // The cases build on each other, so the expected lists include earlier renames: the second case
  // still shows customer 1 with "Yurtiçi Acenteler" from the first. Three sub-groups start as
  // 'Yurt İçi', and each case may move only the rows of its own kind and parent group.
  const TCase Cases[] = {
      {"CARI",
       "Acenteler",
       1,
       "Yurtiçi Acenteler",
       {"1|Acenteler|Yurtiçi Acenteler", "2|Firmalar|Yurt İçi", "3|-|-"},
       {"1|Acenteler|Yurt İçi"}},
      {"KASAHR",
       "Acenteler",
       3,
       "İç Hat",
       {"1|Acenteler|Yurtiçi Acenteler", "2|Firmalar|Yurt İçi", "3|-|-"},
       {"1|Acenteler|İç Hat"}},
      {"CARI",
       "Firmalar",
       4,
       "O'Neil & Co",
       {"1|Acenteler|Yurtiçi Acenteler", "2|Firmalar|O'Neil & Co", "3|-|-"},
       {"1|Acenteler|İç Hat"}},
  };
  GruplariKur();
  int Yenileme = 0;
  // Takes the place of an open customer card and counts how often it is asked to reload its
  // sub-groups. It is local to the test; TearDown clears the global pointer to it.
  TCariKartiErisim Kart;
  Kart.AltGrupYenile = [&Yenileme] { ++Yenileme; };
  gCariKarti = &Kart;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Yeni);
    AltGruplariAc(C.Kind, QString::fromUtf8(C.Grup));
    AdDegistir(DM->GenelGrupAlt_Ds, "BLKODU", C.Kod, "ALT_GRUP_ADI", QString::fromUtf8(C.Yeni));
    EXPECT_EQ(Oku(QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE BLKODU=%1").arg(C.Kod)).toString(),
              QString::fromUtf8(C.Yeni));
    EXPECT_EQ(Cariler(), C.Cariler);
    EXPECT_EQ(Kasa(), C.Kasa);
  }
  // One reload per rename, including the one of kind KASAHR.
  EXPECT_EQ(Yenileme, 3);
  EXPECT_EQ(Gruplar().size(), 4);
}

TEST_F(GenelGrupAlt, ANewSubGroupBelongsToTheChosenGroupAndNeedsANameWhileTheFormIsOpen) {
  GruplariKur();
  AnaFormOlustur();
  AnaF->FSAyar->SetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI"), QStringLiteral("True"));
  AltGruplariAc("CARI", QStringLiteral("Acenteler"));
  GrupFormuAc();
  // The same test form serves for sub-groups; which global points to it decides whose rules apply.
  gAltGrupFormu = &Erisim;

  DM->GenelGrupAlt_Ds->Append();
  EXPECT_EQ(QApplication::focusWidget(), AdEdit());
  DM->GenelGrupAlt_Ds->FieldByName(QStringLiteral("ALT_GRUP_ADI"))->SetAsString(QStringLiteral(" "));
  EXPECT_THROW(DM->GenelGrupAlt_Ds->Post(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Alt Grup Adını Giriniz !")});
  EXPECT_EQ(DM->GenelGrupAlt_Ds->State(), dsInsert);

  // Corrects the row that was just refused. It is still in insert state, so no second Append is
  // needed.
  DM->GenelGrupAlt_Ds->FieldByName(QStringLiteral("ALT_GRUP_ADI"))->SetAsString(QStringLiteral("Kurumsal"));
  DM->GenelGrupAlt_Ds->Post();
  EXPECT_EQ(Liste(QStringLiteral("SELECT BLKODU, ALT_GRUP_ADI, GRUP_ADI, ENTEGRASYON FROM GENEL_ALTGRUP "
                                 "WHERE BLKODU>100")),
            QStringList{"101|Kurumsal|Acenteler|CARI"});
  // 'Acenteler' of kind CARI has two sub-groups, and the new one makes three. Sub-groups of other
  // parents or kinds are not counted.
  EXPECT_EQ(Panel1(), QStringLiteral("3"));

  // Deleting asks first; No keeps it.
  Cevap = mrNo;
  EXPECT_THROW(DM->GenelGrupAlt_Ds->Delete(), EAbort);
  EXPECT_EQ(Sorular, QStringList{QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")});
  Cevap = mrYes;
  // The refused delete left the new sub-group current. Once it is gone the panel has to be counted
  // again, back to 2.
  DM->GenelGrupAlt_Ds->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM GENEL_ALTGRUP WHERE BLKODU=101")).toInt(), 0);
  EXPECT_EQ(Panel1(), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------------------
// The paid mark of a cheque's current-account movement

TEST_F(CekOdendiTanim, TheChequeLineMarksTheMovementItPointsTo) {
  // Two movements with no mark yet: one is the target of a case, the other shows that nothing else
  // was written.
  for (int Kod : {5, 6})
    Calistir(QStringLiteral("INSERT INTO CARIHR (BLKODU) VALUES (%1)").arg(Kod));
  TDkMemoryData Satirlar;
  Satirlar.FieldDefs().Add(QStringLiteral("BAG_NO"), ftString, 30);
  Satirlar.Open();
  struct TCase {
    const char *BagNo;
    const char *Value;
    QStringList Sonuc; // CEK_ODENDI of 5 and 6
  };
  // The key of the movement follows the first two characters of BAG_NO: "CH5" and "CS5" both lead
  // to row 5, while "CHx" and "CH" contain no number and change nothing. Marks stay from case to
  // case, so row 6 keeps its 2 in the last one. The value consisting of an apostrophe has to be
  // stored as typed.
  const TCase Cases[] = {
      {"CH5", "", {"5|-", "6|-"}},  // nothing to write
      {"CHx", "1", {"5|-", "6|-"}}, // no key
      {"CH", "1", {"5|-", "6|-"}},  {"CH5", "1", {"5|1", "6|-"}},
      {"CS6", "2", {"5|1", "6|2"}}, {"CS5", "'", {"5|'", "6|2"}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(std::string(C.BagNo) + " " + C.Value);
    // Leaves a single line per case, so that a line from an earlier case cannot mark its movement
    // again.
    Satirlar.EmptyDataSet();
    Satirlar.AppendRecord({QString::fromLatin1(C.BagNo)});
    DM->MusteriEvrakCHDurumDegistir(QString::fromLatin1(C.Value), &Satirlar);
    EXPECT_EQ(Liste(QStringLiteral("SELECT BLKODU, CEK_ODENDI FROM CARIHR ORDER BY BLKODU")), C.Sonuc);
  }

  // Without lines of its own the open card's lines are marked; with no card nothing.
  Satirlar.EmptyDataSet();
  Satirlar.AppendRecord({QStringLiteral("CH6")});
  DM->MusteriEvrakCHDurumDegistir(QStringLiteral("1"));
  // Still the 2 from the cases above: with neither lines nor an open card the call ends without
  // writing.
  EXPECT_EQ(Oku(QStringLiteral("SELECT CEK_ODENDI FROM CARIHR WHERE BLKODU=6")).toString(), QStringLiteral("2"));
  TCekSenetKartiErisim Kart;
  // The same lines now belong to a card. The call is repeated without a dataset argument and has
  // to find CH6 through the global pointer, which turns the mark of movement 6 from 2 into 1.
  Kart.CSDt_Ds = &Satirlar;
  gCekSenetKarti = &Kart;
  DM->MusteriEvrakCHDurumDegistir(QStringLiteral("1"));
  EXPECT_EQ(Oku(QStringLiteral("SELECT CEK_ODENDI FROM CARIHR WHERE BLKODU=6")).toString(), QStringLiteral("1"));
}

} // namespace

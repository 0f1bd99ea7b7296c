// The data module: its datasets on the hotel database, the after-connect step and the
// rules of the settings record AYAR, with the settings form closed and open.
#include "misafira/shell/tests/AyarFormuTesti.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"
#include "testing/TestHome.h"

#include <QApplication>

#include <memory>

using namespace ShellTest;

namespace {

// The expected question text is compared as one whole string, so the break between its two
// sentences has to be CR LF exactly.
const QString CLineBreak = QStringLiteral("\r\n");

// Adds to its base class only the reset of the program-wide variables that the tests of this file
// change.
class DGenel : public TAyarFormuTesti {
protected:
  // These variables outlive a test. gRezKarti may still point to a local of the test body when an
  // ASSERT leaves it early, so it is cleared before the base class takes the rest down. The amount
  // values go back to those of two decimals, otherwise the five-decimal case of one test would
  // leak into the next.
  void TearDown() override {
    gRezKarti = nullptr;
    TutarHassasiyeti = 2;
    TutarFormati = QStringLiteral(",0.00;-,0.00");
    TutarEditFormati = QStringLiteral("0.00;-0.00");
    TAyarFormuTesti::TearDown();
  }
};

// ---------------------------------------------------------------------------------------
// The datasets

TEST_F(DGenel, EveryQueryOfTheModuleOpensOnTheHotelAndFileDatabasesWithCachedUpdates) {
  // Checked before the first Open: creating the module must not connect by itself.
  EXPECT_FALSE(DM->Ana_DB->Connected());
  EXPECT_FALSE(DM->Dosya_DB->Connected());
  EXPECT_EQ(DM->Ana_DB->DriverName(), QStringLiteral("IB"));
  EXPECT_EQ(DM->Dosya_DB->DriverName(), QStringLiteral("IB"));
  EXPECT_FALSE(DM->Ana_DB->LoginPrompt);
  EXPECT_FALSE(DM->Dosya_DB->LoginPrompt);
  EXPECT_FALSE(DM->sSkinManager1->Active());

  DM->Ana_DB->Open();
  const char *const Hotel[] = {"Ayar_Ds",      "Mesaj_Q",    "OzelGrup_Q", "OzelAlan_Q",   "OtelGenel_Ds",
                               "SayacTanim_Ds", "DelLog_Ds",  "CariHrEnt_Ds", "KasaHrE_Ds", "BankaHr_Ds",
                               "CekSenEnt_Ds", "CSDtEnt_Ds", "Pos_Q",      "Cari_Q",       "OdaTipKapasitesi_Q",
                               "OnlineRez_Q",  "GenelGrup_Ds", "GenelGrupAlt_Ds"};
  // The queries are looked up by component name, so renaming one in the module breaks this list. A
  // missing name and a component of another class both give a null pointer, and the ASSERT stops
  // before it is used.
  for (const char *Name : Hotel) {
    SCOPED_TRACE(Name);
    auto *Q = dynamic_cast<TDkAdQuery *>(DM->FindComponent(QString::fromLatin1(Name)));
    ASSERT_NE(Q, nullptr);
    EXPECT_TRUE(Q->CachedUpdates());
    EXPECT_EQ(Q->Connection(), DM->Ana_DB);
    EXPECT_EQ(Q->Transaction(), DM->Ana_TR);
    // Some of the queries may take parameters. FindParam gives null for a query without them, so
    // one loop serves both kinds, and P1 and P2 get their values before the open.
    if (TParam *P = Q->FindParam(QStringLiteral("P1")))
      P->SetAsString(QStringLiteral("CARI"));
    if (TParam *P = Q->FindParam(QStringLiteral("P2")))
      P->SetAsString(QStringLiteral("Acenteler"));
    // Connecting has already opened OzelGrup_Q, OzelAlan_Q and OtelGenel_Ds. Without the Close the
    // Open below would do nothing for them and prove nothing.
    Q->Close();
    EXPECT_NO_THROW(Q->Open());
    EXPECT_TRUE(Q->Active());
  }
  // The test database comes with one settings row. Tests that need an empty AYAR table therefore
  // delete it first.
  EXPECT_EQ(DM->Ayar_Ds->RecordCount(), 1);

  // The file database is a second database with its own Name=Value parameters. They have to be in
  // place before DosyaKayit_Ds opens, because that open is what makes the connection here;
  // Dosya_DB is not opened explicitly.
  DM->Dosya_DB->Params()->Add(QStringLiteral("Database=") + Testing::FileDatabase());
  DM->Dosya_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
  DM->Dosya_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
  DM->Dosya_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  EXPECT_EQ(DM->DosyaKayit_Ds->Connection(), DM->Dosya_DB);
  EXPECT_EQ(DM->DosyaKayit_Ds->Transaction(), DM->Dosya_TR);
  EXPECT_NO_THROW(DM->DosyaKayit_Ds->Open());

  // Every data source shows its dataset.
  const std::pair<TDataSource *, TDataSet *> Sources[] = {
      {DM->Ayar_S, DM->Ayar_Ds},           {DM->DosyaKayit_S, DM->DosyaKayit_Ds}, {DM->GenelGrup_S, DM->GenelGrup_Ds},
      {DM->GenelGrupAlt_S, DM->GenelGrupAlt_Ds}, {DM->DelLog_S, DM->DelLog_Ds}, {DM->CariHrEnt_S, DM->CariHrEnt_Ds},
      {DM->MZorunluAlan_S, DM->MZorunluAlan}, {DM->SayacTanim_S, DM->SayacTanim_Ds}, {DM->DataSource1, DM->EFatTemp_T}};
  // The data source is named in the failure text, since the loop alone would not tell which pair
  // is wrong.
  for (const auto &[S, D] : Sources)
    EXPECT_EQ(S->DataSet(), D) << qPrintable(S->Name());
}

// The rows go in with the days 3, 1, 2 and have to come out as 1, 2, 3, so neither the order of
// entry nor the order of the tax numbers can pass by chance.
TEST_F(DGenel, TheTaxpayerTableKeepsItsRowsInCreationTimeOrder) {
  TDkMemoryData *T = DM->EFatTemp_T;
  T->Open();
  const struct {
    const char *VergiNo;
    int Gun;
  } Rows[] = {{"1111111111", 3}, {"2222222222", 1}, {"3333333333", 2}};
  for (const auto &R : Rows) {
    T->Append();
    T->FieldByName(QStringLiteral("VERGI_NO"))->SetAsString(QString::fromLatin1(R.VergiNo));
    T->FieldByName(QStringLiteral("TICARI_UNVANI"))->SetAsString(QStringLiteral("Bir Şirket"));
    T->FieldByName(QStringLiteral("POSTA_KUTUSU"))->SetAsString(QStringLiteral("urn:mail:defaultpk@firma.com.tr"));
    T->FieldByName(QStringLiteral("OLUSTURMA_ZAMANI"))->SetAsDateTime(EncodeDate(2026, 1, R.Gun));
    T->FieldByName(QStringLiteral("SILINDI"))->SetAsInteger(0);
    T->Post();
  }
  // Closing this memory table drops its rows, which the count of 0 after the reopen confirms. That
  // is why the same rows are appended a second time below.
  T->Close();
  T->Open(); // a fresh table, sorted as it opens
  EXPECT_EQ(T->RecordCount(), 0);
  // This round fills just the number, the time and the SILINDI flag; a row is accepted without a
  // title or a mailbox.
  for (const auto &R : Rows) {
    T->Append();
    T->FieldByName(QStringLiteral("VERGI_NO"))->SetAsString(QString::fromLatin1(R.VergiNo));
    T->FieldByName(QStringLiteral("OLUSTURMA_ZAMANI"))->SetAsDateTime(EncodeDate(2026, 1, R.Gun));
    T->FieldByName(QStringLiteral("SILINDI"))->SetAsInteger(0);
    T->Post();
  }
  // Sorts the rows that were appended after the open. Day 1 belongs to 2222222222, day 2 to
  // 3333333333 and day 3 to 1111111111, which gives the order expected below.
  T->ApplyIndex();
  QStringList Order;
  for (T->First(); !T->Eof(); T->Next())
    Order << T->FieldByName(QStringLiteral("VERGI_NO"))->AsString();
  EXPECT_EQ(Order, (QStringList{"2222222222", "3333333333", "1111111111"}));
  // The field sizes limit what the table can hold: VERGI_NO takes 11 characters, one more than the
  // ten-digit numbers used here.
  EXPECT_EQ(T->FieldByName(QStringLiteral("TICARI_UNVANI"))->Size, 250);
  EXPECT_EQ(T->FieldByName(QStringLiteral("VERGI_NO"))->Size, 11);
}

// The datasets use cached updates, so a Post alone could leave the row in memory. The test looks
// in the database after each Post and Delete, with no call to apply updates or to commit in
// between.
TEST_F(DGenel, FileRowsAndGuestRowsAreCommittedWhenPosted) {
  const QString Dosya = Testing::FileDatabase();
  DM->Dosya_DB->Params()->Add(QStringLiteral("Database=") + Dosya);
  DM->Dosya_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
  DM->Dosya_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
  DM->Dosya_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  DM->DosyaKayit_Ds->Open();
  DM->DosyaKayit_Ds->Append();
  DM->DosyaKayit_Ds->FieldByName(QStringLiteral("BAGKODU"))->SetAsString(QStringLiteral("FIRMALOGO"));
  DM->DosyaKayit_Ds->FieldByName(QStringLiteral("DOSYAADI"))->SetAsString(QStringLiteral("logo.png"));
  // The length is given explicitly: one leading byte, the three letters PNG, CR and LF make 6
  // bytes of binary content.
  DM->DosyaKayit_Ds->FieldByName(QStringLiteral("FILEDATA"))->SetAsBytes(QByteArray("\x89PNG\r\n", 6));
  DM->DosyaKayit_Ds->Post();
  // The test sets no BLKODU, so the key must come from the save itself; the first row of the empty
  // table gets 1.
  EXPECT_EQ(DM->DosyaKayit_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 1);
  {
    // Read over a second connection, which sees the row only if it is committed; the dataset's own
    // transaction would show it in any case.
    auto C = Testing::OpenConnection(Dosya);
    EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT DOSYAADI FROM DOSYA WHERE BLKODU=1 AND BAGKODU='FIRMALOGO'"))
                  .toString(),
              QStringLiteral("logo.png"));
  }
  // A delete must reach the database at once too, again without a separate commit.
  DM->DosyaKayit_Ds->Delete();
  {
    auto C = Testing::OpenConnection(Dosya);
    EXPECT_EQ(C->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 0);
  }

  DM->Ana_DB->Open();
  // Mesaj_Q works on the table MUSTERI, whatever its name suggests. Unlike the file rows, this row
  // gets its key from the test.
  DM->Mesaj_Q->Open();
  DM->Mesaj_Q->Append();
  DM->Mesaj_Q->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(7);
  // The letters ı and ş are outside Latin-1, so the name also shows that text survives the way to
  // the database and back.
  DM->Mesaj_Q->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Işıl"));
  DM->Mesaj_Q->Post();
  EXPECT_EQ(Oku(QStringLiteral("SELECT ADI FROM MUSTERI WHERE BLKODU=7")).toString(), QStringLiteral("Işıl"));
  DM->Mesaj_Q->Delete();
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 0);
}

TEST_F(DGenel, RefreshingTheCountersReadsThemAgainAndStaysOnTheSameRow) {
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, OTONO) VALUES (1, 'CR', 'C', 1)"));
  Calistir(QStringLiteral("INSERT INTO SAYAC_TANIM (BLKODU, MODUL, BASEK, OTONO) VALUES (2, 'FT', 'F', 1)"));
  DM->Ana_DB->Open();
  DM->SayacTanim_Ds->Open();
  // Stands on the second row on purpose: a refresh that simply reopened the dataset would end on
  // row 1 and fail the key check below.
  ASSERT_TRUE(DM->SayacTanim_Ds->Locate(QStringLiteral("BLKODU"), 2));
  // The change goes past the dataset by direct SQL, so the dataset can know the new value only by
  // reading again.
  Calistir(QStringLiteral("UPDATE SAYAC_TANIM SET BASEK='FAT' WHERE BLKODU=2"));
  DM->SayacTanim_Ds->Refresh();
  EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(), 2);
  EXPECT_EQ(DM->SayacTanim_Ds->FieldByName(QStringLiteral("BASEK"))->AsString(), QStringLiteral("FAT"));
  EXPECT_EQ(DM->SayacTanim_Ds->RecordCount(), 2);
}

// ---------------------------------------------------------------------------------------
// After connect

TEST_F(DGenel, AfterConnectChecksTheStructureVersionAndMergesTheCustomFieldsIntoTheReportFields) {
  // One group of the module ADRES with two fields: 10 is active, 11 has AKTIF 0 and must not show
  // up among the report fields.
  Calistir(QStringLiteral("INSERT INTO OZELALANGRUP (BLKODU, MODUL, BASLIK, AKTIF, SIRALAMA) "
                          "VALUES (1, 'ADRES', 'Ek Bilgiler', 1, 1)"));
  Calistir(QStringLiteral("INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, AKTIF, SIRALAMA) "
                          "VALUES (10, 1, 'Oda Tercihi', 1, 1)"));
  Calistir(QStringLiteral("INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, AKTIF, SIRALAMA) "
                          "VALUES (11, 1, 'Eski Alan', 0, 2)"));
  Calistir(QStringLiteral("INSERT INTO OTEL_GENEL (BLKODU, TANIM, KOD, TIP) VALUES (1, 'TÜRKİYE', 'TC', 'UYRUK')"));
  AnaFormOlustur();
  AnaF->DkRapor = new TDkRapor(AnaF);
  AnaF->DkRapor->FieldList()->Add(QStringLiteral("MISAFIR|Misafir|MUSTERI|Müşteri|ADI|Adı|"));
  // Field 99 has no row in OZELALANTANIM, so this entry stands for a field that was deleted since
  // the list was stored. The merge has to take it out.
  AnaF->DkRapor->FieldList()->Add(
      QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_99|Silinen Alan|[KAYITLISTE_ADRES]"));
  AnaF->DKFBUtil1 = new TDKFBUtil(AnaF);
  AnaF->DKFBUtil1->SetDatabase(DM->Ana_DB);
  AnaF->DKFBUtil1->ODSMajorVers = 99; // every database counts as old
  // The handlers only count their calls. They hold references to these locals, so they may run no
  // longer than this test body lasts.
  int Server = 0, Client = 0;
  AnaF->DKFBUtil1->OnODSServer = [&Server](TObject *) { ++Server; };
  AnaF->DKFBUtil1->OnODSClient = [&Client](TObject *) { ++Client; };

  // The after-connect step runs inside Open. The report, its field list and the version check
  // therefore had to be set up on the main form beforehand.
  DM->Ana_DB->Open();
  EXPECT_EQ(Server, 1); // ayar.ini SERVER is True by default
  EXPECT_EQ(Client, 0);
  EXPECT_TRUE(DM->OzelGrup_Q->Active());
  EXPECT_TRUE(DM->OzelAlan_Q->Active());
  ASSERT_TRUE(DM->OtelGenel_Ds->Active());
  EXPECT_EQ(DM->OtelGenel_Ds->FieldByName(QStringLiteral("TANIM"))->AsString(), QStringLiteral("TÜRKİYE"));
  // The ordinary MISAFIR entry stays, 99 is gone and 11 is left out as inactive. Field 10 gives
  // two entries, one for KAYITLISTE and one for ETIKET, and both data names end in the group's
  // MODUL value ADRES.
  EXPECT_EQ(AnaF->DkRapor->FieldList()->ToStringList(),
            (QStringList{"MISAFIR|Misafir|MUSTERI|Müşteri|ADI|Adı|",
                         "GENEL||KAYITLISTE||OZELALANTANIM_10|Oda Tercihi|[KAYITLISTE_ADRES]",
                         "GENEL||ETIKET||OZELALANTANIM_10|Oda Tercihi|[ETIKET_ADRES]"}));

  // A workstation that is no server; a second connect merges once more, not twice.
  DM->Ana_DB->Close();
  // The role is read again at each connect, so changing the stored value between two connects is
  // enough; the server count stays at 1 and the client count rises to 1.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("SERVER"), QStringLiteral("False"));
  DM->Ana_DB->Open();
  EXPECT_EQ(Server, 1);
  EXPECT_EQ(Client, 1);
  // One ordinary entry plus the two of field 10 make 3. A merge that did not first remove its
  // earlier entries would give 5.
  EXPECT_EQ(AnaF->DkRapor->FieldList()->Count(), 3);
}

// Here the main form does not exist, so the after-connect step has to skip the version check and
// the report fields instead of reaching through a null pointer.
TEST_F(DGenel, WithoutTheMainFormTheConnectionOpensTheSharedQueriesOnly) {
  DM->Ana_DB->Open();
  EXPECT_TRUE(DM->Ana_DB->Connected());
  EXPECT_TRUE(DM->OzelGrup_Q->Active());
  EXPECT_TRUE(DM->OzelAlan_Q->Active());
  EXPECT_TRUE(DM->OtelGenel_Ds->Active());
  // Connecting does not open the settings record. Code that needs it has to open Ayar_Ds itself.
  EXPECT_FALSE(DM->Ayar_Ds->Active());
}

TEST_F(DGenel, AStructureVersionThatCannotBeReadStopsTheConnect) {
  AnaFormOlustur();
  // The object exists but SetDatabase is not called, unlike in the test above, so the version read
  // has nothing to work on.
  AnaF->DKFBUtil1 = new TDKFBUtil(AnaF); // no database to read from
  try {
    DM->Ana_DB->Open();
    // Reached only if Open raises nothing. FAIL marks the test and returns; it does not throw, so
    // the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const Exception &E) {
    // Only the beginning is compared, so the message may carry further detail after this sentence.
    EXPECT_TRUE(E.Message.startsWith(QStringLiteral("Veritabanı versiyonu okunamadı."))) << qPrintable(E.Message);
  }
}

// ---------------------------------------------------------------------------------------
// The default row

TEST_F(DGenel, AnEmptySettingsTableGetsOneCommittedRowWithTheDefaults) {
  // The test database already has a settings row, and with a row present AyarVarsayilan would
  // write nothing.
  Calistir(QStringLiteral("DELETE FROM AYAR"));
  AnaFormOlustur();
  DM->Ana_DB->Open();
  DM->AyarVarsayilan();

  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
  const QVariantMap R = Satir(QStringLiteral("SELECT * FROM AYAR"));
  // The type of the expected value chooses the comparison below: an int is compared as a number, a
  // string as text. MESAJ_TIPI is therefore given as the text 2.
  const std::pair<const char *, QVariant> Beklenen[] = {
      {"BLKODU", 1},
      {"MESAJ_TIPI", "2"},
      {"FORMHEADER_STARTCOLOR", 14146024},
      {"FORMHEADER_ENDCOLOR", 4081004},
      {"FORMHEADER_FONTCOLOR", 3620957},
      {"PARABIRIMI", "Türk Lirası"},
      {"PARASIMGE", "TL"},
      {"PARAKUCUKBIRIM", "Kuruş"},
      {"PARAKUCUKSIMGE", "Kr"},
      {"PARAORAN", 2},
      {"PARA_HAS", 2},
      {"CEK_HATIRLAT", 1},
      {"CEK_HATIRLATSURE", 15},
      {"OZELLIK1", "Müzik Seti"},
      {"OZELLIK2", "Buzdolabı"},
      {"OZELLIK3", "Telefon"},
      {"OZELLIK4", "Kablolu TV"},
      {"OZELLIK5", "Digital Yayın"},
      {"OZELLIK6", "Televizyon"},
      {"OZELLIK7", "Klima"},
      {"OZELLIK8", "Balkon"},
      {"OZELLIK9", "Duş"},
      {"OZELLIK10", "Klozet"},
      {"OZELLIK11", "Minibar"},
      {"REZ_DURUMU", 0},
      {"BAKIYEKONTROL", 0},
      {"RZFATURAKDVORAN", 18},
      {"RZFATURAKDVSABIT", 0},
      {"REZHATIRLAT", 0},
      {"REZUCHESAPLA", 0},
      {"UCRETKONTROL", 0},
      {"REZGRSHATIRLAT", 0},
      {"UCRET_TURU", 0},
      {"EFATURA_KULLAN", 0},
      {"EARSIV_KULLAN", 0},
      {"FATURAKONTROL", 0},
      {"REZERVASYON_KONTROL", 0},
      {"REZERVASYON_KONTROL_SURESI", 5},
      {"MUSAITLIK_KONTROL", 0},
      {"MUSAITLIK_KONTROL_SURESI", 10},
      {"MUSAITLIK_ADET_KONTROL", 0},
      {"MUSAITLIK_ADET_KONTROL_ADETI", 0},
      {"KONAKLAMA_VERGISI_KULLAN", 0},
      {"KONAKLAMA_VERGI_ORANI", 2},
      {"KONAKLAMA_UCRET_DAHIL", 0},
  };
  for (const auto &[Column, Value] : Beklenen) {
    SCOPED_TRACE(Column);
    // A missing column would give an empty variant, which converts to 0 and would pass for each
    // column expected to be 0. So its presence is checked first.
    ASSERT_TRUE(R.contains(QString::fromLatin1(Column)));
    // Compared as double because the numeric columns may come back in different variant types.
    if (Value.typeId() == QMetaType::Int)
      EXPECT_DOUBLE_EQ(R[QString::fromLatin1(Column)].toDouble(), Value.toDouble());
    else
      EXPECT_EQ(R[QString::fromLatin1(Column)].toString(), Value.toString());
  }
  // Only the first eleven features have a default name; 12 to 20 stay null, as does the hotel's
  // short name, which the user has to enter.
  for (int I = 12; I <= 20; ++I)
    EXPECT_TRUE(VarIsClear(R[QStringLiteral("OZELLIK%1").arg(I)])) << I;
  EXPECT_TRUE(VarIsClear(R[QStringLiteral("KISAADI")]));
  // The amount formats follow the saved row.
  EXPECT_EQ(TutarHassasiyeti, 2);
}

// The stored text holds, split by |, the currency name, its symbol, the small unit, its symbol,
// PARAORAN and PARA_HAS. It is taken as a whole or not at all, so a half-filled text cannot mix
// euro names with lira values.
TEST_F(DGenel, TheCurrencyOfTheSetUpReplacesTheTurkishLiraOnlyWhenAllSixPartsAreThere) {
  struct TCase {
    const char *Vizard;
    const char *Birim, *Simge, *Kucuk, *KucukSimge;
    int Oran, Has;
  };
  // A seventh part is ignored. Three parts are too few, and yüz in the fifth place is no number;
  // both fall back to the complete Turkish default, as the empty text does.
  const TCase Cases[] = {
      {"Euro|€|Cent|c|2|3", "Euro", "€", "Cent", "c", 2, 3},
      {"Euro|€|Cent|c|2|3|fazla", "Euro", "€", "Cent", "c", 2, 3},
      {"Euro|€|Cent", "Türk Lirası", "TL", "Kuruş", "Kr", 2, 2},
      {"Euro|€|Cent|c|yüz|2", "Türk Lirası", "TL", "Kuruş", "Kr", 2, 2},
      {"", "Türk Lirası", "TL", "Kuruş", "Kr", 2, 2},
  };
  AnaFormOlustur();
  DM->Ana_DB->Open();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Vizard);
    // The row is deleted by SQL, so the open dataset would still hold the old one. Closing it
    // makes AyarVarsayilan read the now empty table.
    Calistir(QStringLiteral("DELETE FROM AYAR"));
    DM->Ayar_Ds->Close();
    AnaF->FSAyar->SetStoredValue(QStringLiteral("VIZARDPARAYAR"), QString::fromUtf8(C.Vizard));
    DM->AyarVarsayilan();
    const QVariantMap R = Satir(QStringLiteral("SELECT * FROM AYAR"));
    EXPECT_EQ(R[QStringLiteral("BLKODU")].toInt(), 1);
    EXPECT_EQ(R[QStringLiteral("PARABIRIMI")].toString(), QString::fromUtf8(C.Birim));
    EXPECT_EQ(R[QStringLiteral("PARASIMGE")].toString(), QString::fromUtf8(C.Simge));
    EXPECT_EQ(R[QStringLiteral("PARAKUCUKBIRIM")].toString(), QString::fromUtf8(C.Kucuk));
    EXPECT_EQ(R[QStringLiteral("PARAKUCUKSIMGE")].toString(), QString::fromUtf8(C.KucukSimge));
    EXPECT_EQ(R[QStringLiteral("PARAORAN")].toInt(), C.Oran);
    EXPECT_EQ(R[QStringLiteral("PARA_HAS")].toInt(), C.Has);
    // The global follows the row just saved: it goes from 2 to 3 with the first case and back to 2
    // with the third.
    EXPECT_EQ(TutarHassasiyeti, C.Has);
  }
}

TEST_F(DGenel, AnExistingSettingsRowIsLeftAsItIs) {
  Calistir(QStringLiteral("UPDATE AYAR SET PARABIRIMI='Dolar', KISAADI='Deniz Otel'"));
  AnaFormOlustur();
  // A complete currency text is present on purpose: it counts only when a new row is made and must
  // not overwrite the Dolar of the existing one.
  AnaF->FSAyar->SetStoredValue(QStringLiteral("VIZARDPARAYAR"), QStringLiteral("Euro|€|Cent|c|2|3"));
  AyarAc();
  DM->AyarVarsayilan();
  // dsBrowse shows that no edit or append was begun and left pending.
  EXPECT_EQ(DM->Ayar_Ds->State(), dsBrowse);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
  EXPECT_EQ(Ayar("PARABIRIMI").toString(), QStringLiteral("Dolar"));
  EXPECT_EQ(Ayar("KISAADI").toString(), QStringLiteral("Deniz Otel"));
}

// ---------------------------------------------------------------------------------------
// Amount formats

TEST_F(DGenel, SavingTheDecimalsSetsTheProgramsAmountFormats) {
  struct TCase {
    int Has;
    const char *Gosterim, *Duzenleme;
  };
  // The part after the semicolon is for negative amounts, and the leading comma of the display
  // format turns on the thousands separator; the edit format has none. With 0 decimals the point
  // stays, as in 0. and -0., and each decimal adds a zero. The cases go up and down again, so a
  // format that was extended instead of rebuilt would fail.
  const TCase Cases[] = {{0, ",0.;-,0.", "0.;-0."}, {2, ",0.00;-,0.00", "0.00;-0.00"},
                         {5, ",0.00000;-,0.00000", "0.00000;-0.00000"}, {1, ",0.0;-,0.0", "0.0;-0.0"}};
  AyarAc();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Has);
    DM->Ayar_Ds->Edit();
    Alan("PARA_HAS")->SetAsInteger(C.Has);
    DM->Ayar_Ds->Post();
    // Checked right after Post: the formats are set by the save itself, and no other call is
    // needed.
    EXPECT_EQ(TutarHassasiyeti, C.Has);
    EXPECT_EQ(TutarFormati, QString::fromLatin1(C.Gosterim));
    EXPECT_EQ(TutarEditFormati, QString::fromLatin1(C.Duzenleme));
    EXPECT_EQ(Ayar("PARA_HAS").toInt(), C.Has);
  }
}

// ---------------------------------------------------------------------------------------
// The save rules

TEST_F(DGenel, WithTheSettingsFormClosedASaveChecksNothingAndOnlyGivesTheKey) {
  // Starts from an empty table so that the appended row is the first one and its key can be
  // predicted.
  Calistir(QStringLiteral("DELETE FROM AYAR"));
  AyarAc();
  DM->Ayar_Ds->Append();
  // This row breaks several rules at once: the tax is used with rate 0, e-invoice is on without a
  // tax number, and the company data are missing. With the form open the save would be refused.
  Alan("KONAKLAMA_VERGISI_KULLAN")->SetAsInteger(1);
  Alan("KONAKLAMA_VERGI_ORANI")->SetAsFloat(0);
  Alan("EFATURA_KULLAN")->SetAsInteger(1);
  DM->Ayar_Ds->Post();
  EXPECT_TRUE(Mesajlar.isEmpty());
  // The test gives no BLKODU, so the save fills it in. This step does not depend on the form.
  EXPECT_EQ(Ayar("BLKODU").toInt(), 1);
  EXPECT_TRUE(VarIsClear(Ayar("KISAADI")));
}

TEST_F(DGenel, MissingCompanyDataAreRefusedAtTheirEditWhileTheSettingsFormIsOpen) {
  struct TCase {
    const char *Field;
    const char *Mesaj;
    const char *Control; // the edit that takes the focus
  };
  const TCase Cases[] = {
      {"KISAADI", "Lütfen Otel Firma Kısa adını giriniz!", "DBEdit1"},
      {"TICARIUNVANI", "Lütfen Otel Ticari Ünvanı giriniz!", "DBEdit2"},
      {"YETKILISI", "Lütfen Otel Firma Yetkilisini giriniz!", "DBEdit3"},
      {"ADRES", "Lütfen Otel Adresi giriniz!", "DBMemo1"},
      {"ULKESI", "Lütfen Otel Ülkesini giriniz!", "DBEditULKESI"},
      {"ILI", "Lütfen Otel İli giriniz!", "DBEdit10"},
      {"ILCESI", "Lütfen Otel İlçeyi giriniz!", "DBEdit9"},
      {"TELEFON", "Lütfen Otel Telefonu giriniz!", "DBEdit12"},
  };
  // Each required item has to be filled before the dataset opens. Otherwise an earlier missing
  // item would stop the save and hide the one under test.
  FirmaBilgileriniDoldur();
  AyarAc();
  TK_PrgAyarF *F = AyarFormuAc();
  // The open form is known through this variable, and the checks of the save are expected only
  // while the form is there.
  ASSERT_EQ(K_PrgAyarF, F);
  for (const TCase &C : Cases) {
    for (const bool Bosluk : {false, true}) { // no value, or blanks only
      SCOPED_TRACE(std::string(C.Field) + (Bosluk ? " blanks" : " null"));
      Mesajlar.clear();
      // Keeps the stored value, to show below that the refused save wrote nothing.
      const QString Onceki = Ayar(C.Field).toString();
      DM->Ayar_Ds->Edit();
      if (Bosluk)
        Alan(C.Field)->SetAsString(QStringLiteral("   "));
      else
        Alan(C.Field)->Clear();
      // EAbort is the silent exception: the user sees the one message shown before it and no
      // second error box.
      EXPECT_THROW(DM->Ayar_Ds->Post(), EAbort);
      EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(C.Mesaj)});
      // The dataset stays in edit after the refusal, so the user can correct the value and save
      // again without losing the other changes.
      EXPECT_EQ(DM->Ayar_Ds->State(), dsEdit);
      EXPECT_EQ(QApplication::focusWidget(), dynamic_cast<QWidget *>(F->FindComponent(QString::fromLatin1(C.Control))));
      EXPECT_EQ(Ayar(C.Field).toString(), Onceki);
      // Drops the blanked value, which would otherwise still be in the row when the next case
      // begins.
      DM->Ayar_Ds->Cancel();
    }
  }
  // Complete data are saved.
  Mesajlar.clear();
  // The form is still open, so the checks do run here and pass; WEB is just an ordinary field to
  // change.
  DM->Ayar_Ds->Edit();
  Alan("WEB")->SetAsString(QStringLiteral("www.denizotel.com.tr"));
  DM->Ayar_Ds->Post();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_EQ(Ayar("WEB").toString(), QStringLiteral("www.denizotel.com.tr"));
}

TEST_F(DGenel, TheAccommodationTaxRateMustBeAboveZeroOnlyWhileTheTaxIsUsed) {
  FirmaBilgileriniDoldur();
  AyarAc();
  TK_PrgAyarF *F = AyarFormuAc();
  DM->Ayar_Ds->Edit();
  Alan("KONAKLAMA_VERGISI_KULLAN")->SetAsInteger(1);
  // The answer comes from the record being edited: the 1 has not been posted yet.
  EXPECT_TRUE(DM->KonaklamaVergisiKullan());
  Alan("KONAKLAMA_VERGI_ORANI")->SetAsFloat(0);
  EXPECT_THROW(DM->Ayar_Ds->Post(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Konaklama vergi oranı 0 büyük girmek zorundasınız")});
  EXPECT_EQ(QApplication::focusWidget(), F->DBEditKONAKLAMA_VERGI_ORANI);

  // No new Edit is needed, as the refused Post left the dataset in edit. The rate is still 0 and
  // is now accepted because the tax is off.
  Alan("KONAKLAMA_VERGISI_KULLAN")->SetAsInteger(0);
  EXPECT_FALSE(DM->KonaklamaVergisiKullan());
  DM->Ayar_Ds->Post();
  EXPECT_EQ(Ayar("KONAKLAMA_VERGISI_KULLAN").toInt(), 0);
  EXPECT_EQ(Ayar("KONAKLAMA_VERGI_ORANI").toDouble(), 0.0);

  DM->Ayar_Ds->Edit();
  Alan("KONAKLAMA_VERGISI_KULLAN")->SetAsInteger(1);
  Alan("KONAKLAMA_VERGI_ORANI")->SetAsFloat(2);
  DM->Ayar_Ds->Post();
  EXPECT_EQ(Ayar("KONAKLAMA_VERGI_ORANI").toDouble(), 2.0);
}

TEST_F(DGenel, EInvoiceUseNeedsTheTaxNumberAndTheStructuredAddress) {
  struct TCase {
    QStringList Fields;
    const char *Mesaj; // nullptr: saved
    const char *Control;
  };
  // Street and neighbourhood stand in for each other: one of them is enough, and only with both
  // blank is the save refused, at the street's edit. With the tax number and the postal code both
  // blank just the tax number is reported, so the check stops at the first item missing.
  const TCase Cases[] = {
      {{"VERGINO"}, "Eksik/Geçersiz bilgi girişi : Vergi No", "DBEdit5"},
      {{"ADR_CADDE", "ADR_MAHALLE"}, "Eksik/Geçersiz bilgi girişi : Cadde/Mahalle", "DBEditADR_CADDE"},
      {{"ADR_CADDE"}, nullptr, nullptr},
      {{"ADR_MAHALLE"}, nullptr, nullptr},
      {{"POSTA_KODU"}, "Eksik/Geçersiz bilgi girişi : Posta Kodu", "DBEditPOSTA_KODU"},
      {{"ADR_BINA_NO"}, "Eksik/Geçersiz bilgi girişi : Dış Kapı No", "DBEditADR_BINA_NO"},
      {{"ADR_KAPI_NO"}, "Eksik/Geçersiz bilgi girişi : İç Kapı No", "DBEditADR_KAPI_NO"},
      {{"VERGINO", "POSTA_KODU"}, "Eksik/Geçersiz bilgi girişi : Vergi No", "DBEdit5"},
  };
  TK_PrgAyarF *F = nullptr;
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Fields.join(QLatin1Char(',')).toStdString());
    FirmaBilgileriniDoldur();
    // The form is opened once and serves all cases. FirmaBilgileriniDoldur writes past the
    // dataset, so the first case opens the dataset after it and each later one has to refresh.
    if (!F) {
      AyarAc();
      F = AyarFormuAc();
    } else
      DM->Ayar_Ds->Refresh();
    Mesajlar.clear();
    DM->Ayar_Ds->Edit();
    Alan("EFATURA_KULLAN")->SetAsInteger(1);
    // A single blank is put in instead of null: text of blanks counts as missing here too.
    for (const QString &Field : C.Fields)
      DM->Ayar_Ds->FieldByName(Field)->SetAsString(QStringLiteral(" "));
    if (C.Mesaj) {
      EXPECT_THROW(DM->Ayar_Ds->Post(), EAbort);
      EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(C.Mesaj)});
      EXPECT_EQ(QApplication::focusWidget(), dynamic_cast<QWidget *>(F->FindComponent(QString::fromLatin1(C.Control))));
      // The third and fourth cases save a 1. The 0 expected after them relies on
      // FirmaBilgileriniDoldur switching e-invoice off again.
      EXPECT_EQ(Ayar("EFATURA_KULLAN").toInt(), 0);
      DM->Ayar_Ds->Cancel();
    } else {
      DM->Ayar_Ds->Post();
      EXPECT_TRUE(Mesajlar.isEmpty());
      EXPECT_EQ(Ayar("EFATURA_KULLAN").toInt(), 1);
    }
  }
  // Without e-invoice use the tax number may stay empty.
  FirmaBilgileriniDoldur();
  DM->Ayar_Ds->Refresh();
  Mesajlar.clear();
  DM->Ayar_Ds->Edit();
  Alan("VERGINO")->Clear();
  DM->Ayar_Ds->Post();
  EXPECT_TRUE(Mesajlar.isEmpty());
  EXPECT_TRUE(VarIsClear(Ayar("VERGINO")));
}

TEST_F(DGenel, SwitchingEArchiveOnAsksOnceAndMakesTheAccountsWithoutEInvoiceEArchiveAccounts) {
  // Three kinds of account: the first is inserted without a value for EFATURA_KULLAN, the second
  // has 0, and the third uses e-invoice with scenario 2, a value the update would not write.
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI) VALUES (1, 'C1', 'Bir Acente')"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, EFATURA_KULLAN) VALUES (2, 'C2', 'İki', 0)"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI, EFATURA_KULLAN, EFATURA_SENARYO) "
                          "VALUES (3, 'C3', 'Üç', 1, 2)"));
  FirmaBilgileriniDoldur();
  AyarAc();
  AyarFormuAc();
  const QString Uyari = QStringLiteral("Dikkat : e-Arşiv sistemini kullanmaya başladıktan sonra matbu Fatura kesilemez!");
  const QString Soru = QStringLiteral("Dikkat : Cari e-Fatura Kullan seçeneği \"e-Arşiv\" olarak ayarlanacaktır "
                                      "(e-Fatura kullanıcıları hariç)!") +
                       CLineBreak + QStringLiteral("Devam etmek istiyor musunuz?");

  // No: nothing is written.
  Cevap = 7;
  DM->Ayar_Ds->Edit();
  Alan("EFATURA_KULLAN")->SetAsInteger(1);
  Alan("EARSIV_KULLAN")->SetAsInteger(1);
  // The warning comes first as a plain message, then the question. The No ends the save with
  // EAbort, and neither the accounts nor the settings row are written.
  EXPECT_THROW(DM->Ayar_Ds->Post(), EAbort);
  EXPECT_EQ(Mesajlar, QStringList{Uyari});
  EXPECT_EQ(Sorular, QStringList{Soru});
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE EFATURA_KULLAN=2")).toInt(), 0);
  EXPECT_EQ(Ayar("EARSIV_KULLAN").toInt(), 0);

  // Yes: the accounts without e-invoice use become e-archive accounts.
  Cevap = 6;
  Mesajlar.clear();
  Sorular.clear();
  // Posts the same edit again: the two switches are still set from the refused attempt, so no Edit
  // or field change is needed.
  DM->Ayar_Ds->Post();
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(Ayar("EARSIV_KULLAN").toInt(), 1);
  // An account without a value is treated like one with 0. Both get EFATURA_KULLAN 2 and the
  // scenario, sending type and account setting 1.
  for (int BlKodu : {1, 2}) {
    const QVariantMap R = Satir(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=%1").arg(BlKodu));
    EXPECT_EQ(R[QStringLiteral("EFATURA_KULLAN")].toInt(), 2) << BlKodu;
    EXPECT_EQ(R[QStringLiteral("EFATURA_SENARYO")].toInt(), 1) << BlKodu;
    EXPECT_EQ(R[QStringLiteral("EFATURA_GONDTIPI")].toInt(), 1) << BlKodu;
    EXPECT_EQ(R[QStringLiteral("EFATURA_HESAP")].toInt(), 1) << BlKodu;
  }
  // The e-invoice account keeps its use 1 and its scenario 2; the update must leave such accounts
  // out.
  const QVariantMap Uc = Satir(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=3"));
  EXPECT_EQ(Uc[QStringLiteral("EFATURA_KULLAN")].toInt(), 1);
  EXPECT_EQ(Uc[QStringLiteral("EFATURA_SENARYO")].toInt(), 2);

  // Already on: a later save does not ask again.
  DM->Ayar_Ds->Edit();
  Alan("WEB")->SetAsString(QStringLiteral("www.denizotel.com.tr"));
  DM->Ayar_Ds->Post();
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_EQ(Ayar("WEB").toString(), QStringLiteral("www.denizotel.com.tr"));
}

TEST_F(DGenel, ASaveWithTheFormOpenStoresTheSpecialCodeCaptionsAndACancelRestoresThem) {
  FirmaBilgileriniDoldur();
  AyarAc();
  TK_PrgAyarF *F = AyarFormuAc();
  EXPECT_EQ(F->Edit1->Text(), QStringLiteral("Özel Kod 1"));
  EXPECT_EQ(F->Caption(), QStringLiteral("Genel Ayarlar"));
  EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Firma Bilgileri"));
  // These captions are not fields of the settings row. They are typed into plain edits and reach
  // ayar.ini only through the Post of the dataset.
  F->Edit1->SetText(QStringLiteral("Bölge"));
  F->Edit2->SetText(QStringLiteral("Segment"));
  F->Edit3->SetText(QStringLiteral("Kaynak"));
  DM->Ayar_Ds->Edit();
  Alan("FAX")->SetAsString(QStringLiteral("02523164001"));
  DM->Ayar_Ds->Post();
  {
    // Reads the file anew through an object of its own, so values held only in the program's
    // memory would not pass. The empty default makes a missing key fail.
    TMemIniFile Ini(Testing::Home() + QStringLiteral("ayar.ini"));
    EXPECT_EQ(Ini.ReadString(TDkStorage::SectionName(), QStringLiteral("OZEL_KOD_1"), QString()),
              QStringLiteral("Bölge"));
    EXPECT_EQ(Ini.ReadString(TDkStorage::SectionName(), QStringLiteral("OZEL_KOD_2"), QString()),
              QStringLiteral("Segment"));
    EXPECT_EQ(Ini.ReadString(TDkStorage::SectionName(), QStringLiteral("OZEL_KOD_3"), QString()),
              QStringLiteral("Kaynak"));
  }

  // A cancel puts back the row and the captions; the mandatory-field page is rebuilt
  // and its save button switched off only while that page is chosen.
  F->btnKaydet->SetEnabled(true);
  F->Edit1->SetText(QStringLiteral("Yanlış"));
  DM->Ayar_Ds->Edit();
  Alan("FAX")->SetAsString(QStringLiteral("0"));
  DM->Ayar_Ds->Cancel();
  EXPECT_EQ(Alan("FAX")->AsString(), QStringLiteral("02523164001"));
  // The caption comes back as Bölge, the last one saved, and not as the first default Özel Kod 1.
  EXPECT_EQ(F->Edit1->Text(), QStringLiteral("Bölge"));
  EXPECT_TRUE(F->btnKaydet->isEnabled());

  // Entry 6 of the tree is the mandatory-field page. The index depends on the order of the tree,
  // so the title is checked before the test goes on.
  F->TreeView1->SetSelected(F->TreeView1->Items()->Item(6));
  EXPECT_EQ(F->DkFormHeader1->Title(), QStringLiteral("Zorunlu Alan"));
  DM->Ayar_Ds->Edit();
  DM->Ayar_Ds->Cancel();
  EXPECT_FALSE(F->btnKaydet->isEnabled());
  EXPECT_TRUE(DM->MZorunluAlan->Active());

  // The form clears its variable when it closes.
  F->Close();
  Testing::Settle();
  EXPECT_EQ(K_PrgAyarF, nullptr);
}

TEST_F(DGenel, EditingTheSettingsEnablesTheStayCardsVatRateEditByTheFixedRateSwitch) {
  AyarAc();
  // The card is replaced by a small access record with just the one edit the module needs. Both
  // are locals, so the global pointer must be cleared before they go out of scope.
  TEdit KdvOran;
  TRezKartiErisim Kart;
  Kart.KdvOranEdit = &KdvOran;
  gRezKarti = &Kart;
  // The order 1, 0, 1 shows the edit being disabled, enabled and disabled again, so neither state
  // can come from the start value.
  for (const int Sabit : {1, 0, 1}) {
    DM->Ayar_Ds->Edit();
    Alan("RZFATURAKDVSABIT")->SetAsInteger(Sabit);
    DM->Ayar_Ds->Post();
    // The switch is saved first, and it is the next Edit that passes it on to the card: with the
    // fixed rate on the edit is disabled, with 0 it is enabled.
    DM->Ayar_Ds->Edit();
    EXPECT_EQ(KdvOran.isEnabled(), Sabit == 0) << Sabit;
    DM->Ayar_Ds->Cancel();
  }
  gRezKarti = nullptr;
  DM->Ayar_Ds->Edit(); // with the card closed nothing is reached
  DM->Ayar_Ds->Cancel();
}

// ---------------------------------------------------------------------------------------
// Company data

TEST_F(DGenel, TheFirstMissingItemOfTheCompanyDataNamesItsEditOfTheSettingsForm) {
  struct TCase {
    QStringList Bos;
    const char *Sonuc;
  };
  // The result has the form name=control, or is empty when nothing is missing. Where two items are
  // missing the cases fix the order: the trade name comes before the short name, the phone before
  // the authorised person, the address before both short name and phone, and province before
  // district before phone. Country and fax are not part of this check.
  const TCase Cases[] = {
      {{}, ""},
      {{"KISAADI"}, "Kısa Adı=DBEdit1"},
      {{"KISAADI", "TICARIUNVANI"}, "Ticari Ünvanı=DBEdit2"},
      {{"YETKILISI"}, "Yetkilisi=DBEdit3"},
      {{"YETKILISI", "TELEFON"}, "Telefon=DBEdit12"},
      {{"KISAADI", "ADRES", "TELEFON"}, "Adres=DBMemo1"},
      {{"ILI", "ILCESI", "TELEFON"}, "İli=DBEdit10"},
      {{"ILCESI", "TELEFON"}, "İlçesi=DBEdit9"},
      {{"ULKESI", "FAX"}, ""},
  };
  FirmaBilgileriniDoldur();
  AyarAc();
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Bos.join(QLatin1Char(',')).toStdString());
    DM->Ayar_Ds->Edit();
    bool Bosluk = false;
    for (const QString &Field : C.Bos) {
      // The switch starts at false for each case, so the first field gets blanks, the second null
      // and the third blanks again; both must count as missing.
      Bosluk = !Bosluk; // alternately null and blanks
      if (Bosluk)
        DM->Ayar_Ds->FieldByName(Field)->SetAsString(QStringLiteral("  "));
      else
        DM->Ayar_Ds->FieldByName(Field)->Clear();
    }
    // Starts with other text, so complete data pass only if the method really empties the string.
    QString Sonuc = QStringLiteral("önceki");
    // Works on the record as it stands in the edit, before any Post; the Cancel below then drops
    // the blanked fields.
    DM->AyarDsEksikBilgiStr(Sonuc);
    EXPECT_EQ(Sonuc, QString::fromUtf8(C.Sonuc));
    DM->Ayar_Ds->Cancel();
  }
}

TEST_F(DGenel, TheCompanyCheckReadsTheSettingsAgainFirst) {
  FirmaBilgileriniDoldur();
  AyarAc();
  // The result is true when something is missing, so false means that the company data are
  // complete.
  EXPECT_FALSE(DM->FirmaBilgiKontrol());
  for (const char *Field : {"KISAADI", "YETKILISI", "ADRES"}) {
    SCOPED_TRACE(Field);
    // Refills the row first, so that exactly one item is missing in each check. The changes go by
    // SQL past the open dataset; a check on the rows already read would still find the old value
    // and return false.
    FirmaBilgileriniDoldur();
    Calistir(QStringLiteral("UPDATE AYAR SET %1=NULL").arg(QString::fromLatin1(Field)));
    EXPECT_TRUE(DM->FirmaBilgiKontrol());
    FirmaBilgileriniDoldur();
    // An empty string counts as missing just like null.
    Calistir(QStringLiteral("UPDATE AYAR SET %1=''").arg(QString::fromLatin1(Field)));
    EXPECT_TRUE(DM->FirmaBilgiKontrol());
  }
  FirmaBilgileriniDoldur();
  Calistir(QStringLiteral("UPDATE AYAR SET TELEFON=NULL"));
  EXPECT_FALSE(DM->FirmaBilgiKontrol()); // not one of the three
  EXPECT_EQ(DM->Ayar_Ds->RecordCount(), 1);
}

// ---------------------------------------------------------------------------------------
// VAT totals of the stay card

TEST_F(DGenel, TheStayCardsInvoiceRowsGiveOneRoundedTotalPerVatRate) {
  // Makes an open memory table with float fields of the given names. The caller owns it, and the
  // access record further down gets plain pointers that must not outlive it.
  auto Tablo = [](std::initializer_list<const char *> AFields) {
    auto T = std::make_unique<TDkMemoryData>();
    for (const char *F : AFields)
      T->FieldDefs().Add(QString::fromLatin1(F), ftFloat);
    T->Open();
    return T;
  };
  auto Fatura = Tablo({"KDV_ORAN", "ARATOPLAM", "KDV_TUTARI"});
  // Rate 18 sums to 100.004 + 200 = 300.004 and 18.0007 + 36 = 54.0007, which give 300 and 54.
  // Rate 8 sums to 50.006 + 25 = 75.006 and 4.0004 + 2 = 6.0004, which give 75.01 and 6.
  const double Satirlar[][3] = {{18, 100.004, 18.0007}, {8, 50.006, 4.0004}, {18, 200, 36}, {8, 25, 2}};
  for (const auto &S : Satirlar)
    Fatura->AppendRecord({S[0], S[1], S[2]});
  auto Kdv = Tablo({"KDV_ORAN", "ARATOPLAM", "KDV_TUTARI"});
  Kdv->AppendRecord({1.0, 1.0, 1.0}); // from an earlier stay
  auto Ozel = std::make_unique<TDkMemoryData>();
  Ozel->FieldDefs().Add(QStringLiteral("KDVORANI"), ftString, 100);
  Ozel->Open();
  Ozel->AppendRecord({QStringLiteral("1")});

  // The card closed: nothing happens.
  DM->FarklıKdvHesapla();
  EXPECT_EQ(Kdv->RecordCount(), 1);

  TRezKartiErisim Kart;
  Kart.RzFatura_Ds = Fatura.get();
  Kart.RxKDV = Kdv.get();
  Kart.RxFaturaOzel = Ozel.get();
  gRezKarti = &Kart;
  // Moves to the third row before the scroll counter is attached, so this move does not count. The
  // calculation reads each invoice row, yet must come back to this one without firing AfterScroll,
  // which would otherwise run the reactions of the card for every row.
  Fatura->SetRecNo(3);
  int Kaydirma = 0;
  Fatura->AfterScroll = [&Kaydirma](TDataSet *) { ++Kaydirma; };
  DM->FarklıKdvHesapla();

  EXPECT_EQ(Fatura->RecNo(), 3);
  EXPECT_EQ(Kaydirma, 0);
  // The table of special rates is emptied along with the old totals; its one row came from before
  // the calculation.
  EXPECT_EQ(Ozel->RecordCount(), 0);
  // Two rates give two rows, and the row with rate 1 that was there before is gone.
  ASSERT_EQ(Kdv->RecordCount(), 2);
  QList<QList<double>> Sonuc;
  for (Kdv->First(); !Kdv->Eof(); Kdv->Next())
    Sonuc << QList<double>{Kdv->FieldByName(QStringLiteral("KDV_ORAN"))->AsFloat(),
                           Kdv->FieldByName(QStringLiteral("ARATOPLAM"))->AsFloat(),
                           Kdv->FieldByName(QStringLiteral("KDV_TUTARI"))->AsFloat()};
  ASSERT_EQ(Sonuc.size(), 2);
  EXPECT_DOUBLE_EQ(Sonuc[0][0], 18);
  EXPECT_DOUBLE_EQ(Sonuc[0][1], 300);
  EXPECT_DOUBLE_EQ(Sonuc[0][2], 54);
  EXPECT_DOUBLE_EQ(Sonuc[1][0], 8);
  // 75.01 has no exact binary form and is compared with a tolerance.
  EXPECT_NEAR(Sonuc[1][1], 75.01, 1e-9);
  EXPECT_NEAR(Sonuc[1][2], 6, 1e-9);

  // Again: the totals are rebuilt, not added to.
  DM->FarklıKdvHesapla();
  ASSERT_EQ(Kdv->RecordCount(), 2);
  Kdv->First();
  EXPECT_DOUBLE_EQ(Kdv->FieldByName(QStringLiteral("ARATOPLAM"))->AsFloat(), 300);
  // The tables and the access record are locals that end here, so the global must not keep
  // pointing to them.
  gRezKarti = nullptr;
}

// ---------------------------------------------------------------------------------------
// The settings form

TEST_F(DGenel, TheSettingsFormShowsTheSettingsRowInItsEdits) {
  FirmaBilgileriniDoldur();
  AyarAc();
  TK_PrgAyarF *F = AyarFormuAc();
  // A fixed size, settled before the picture is taken, keeps the screenshot's layout the same from
  // run to run.
  F->resize(840, 480);
  Testing::Settle();
  EXPECT_EQ(F->DBEdit1->Text(), QStringLiteral("Deniz Otel"));
  EXPECT_EQ(F->DBEdit2->Text(), QStringLiteral("Deniz Turizm A.Ş."));
  EXPECT_EQ(F->DBMemo1->toPlainText(), QStringLiteral("Sahil Yolu 5"));
  EXPECT_EQ(F->DBEdit10->Text(), QStringLiteral("MUĞLA"));
  // Other code finds the pages by position, such as entry 6 in the caption test, so a page added
  // in between would shift these indexes.
  EXPECT_EQ(F->TreeView1->Items()->Count(), 9);
  EXPECT_EQ(F->TreeView1->Items()->Item(7)->Text(), QStringLiteral("Sayaç Tanımaları"));
  EXPECT_EQ(F->TreeView1->Items()->Item(8)->Text(), QStringLiteral("Online Rez. Ayarları"));
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("K_PrgAyarF.png")).isEmpty());
}

} // namespace

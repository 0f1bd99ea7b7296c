// The hotel and file database scripts on real embedded databases: base schema,
// update blocks, procedure pack and the set-up of a data folder.
#include "misafira/database/DatabaseScripts.h"
#include "misafira/database/DatabaseSetup.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

using namespace DbDriver;
using DatabaseScripts::TUpdateBlock;

namespace {

// Shared starting point for calls into DatabaseSetup: the test account and the test build's
// procedure pack, other fields left at their defaults. It returns a fresh value each time, so a
// test can change its copy (OnMessage, RunUpdates, PackPath) without touching another test.
DatabaseSetup::TSetupOptions Options() {
  DatabaseSetup::TSetupOptions O;
  O.UserName = Testing::DbUser();
  O.Password = Testing::DbPassword();
  O.PackPath = Testing::ProcedurePackPath();
  return O;
}

// The caller owns the connection. Tests that go on to update, copy or reopen the same file let it
// fall out of scope or call Close first, hence the bare braces around many blocks below.
std::unique_ptr<IDbConnection> Open(const QString &APath) { return DatabaseSetup::Connect(APath, Options()); }

// Runs a query and copies the whole result out before the cursor closes, so the rows outlive the
// statement. It neither starts nor commits a transaction: a call between StartTransaction and
// Rollback sees that transaction's own uncommitted changes. Parameters are bound in order to the ?
// marks.
QVector<QVector<QVariant>> Rows(IDbConnection &C, const QString &ASql, const QVector<QVariant> &AParams = {}) {
  auto S = C.Prepare(ASql);
  S->Execute(AParams);
  QVector<QVector<QVariant>> R;
  while (S->Fetch()) {
    QVector<QVariant> Row;
    for (int I = 0; I < S->Columns().size(); ++I)
      Row << S->Value(I);
    R << Row;
  }
  S->CloseCursor();
  return R;
}

// First column of the first row. With no row it gives an invalid QVariant, which then reads as 0
// through toInt, as an empty string through toString and as true through isNull; a COUNT(*) query
// gives a row even when nothing matches.
QVariant One(IDbConnection &C, const QString &ASql, const QVector<QVariant> &AParams = {}) {
  auto R = Rows(C, ASql, AParams);
  return R.isEmpty() || R[0].isEmpty() ? QVariant() : R[0][0];
}

// For statements whose result is of no interest. Nothing is committed here: the data changes below
// stand or fall with the transaction the test opened, and an engine error leaves as an exception
// that some tests expect.
void Exec(IDbConnection &C, const QString &ASql, const QVector<QVariant> &AParams = {}) {
  auto S = C.Prepare(ASql);
  S->Execute(AParams);
  S->CloseCursor();
}

// Reads the user tables from the catalogue. The system flag can be NULL as well as 0 for user
// objects, and catalogue names can come padded with blanks, hence COALESCE and TRIM. The result is
// in name order, so a list compared with it must be sorted too.
QStringList Tables(IDbConnection &C) {
  QStringList R;
  for (const auto &Row : Rows(C, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
    R << Row[0].toString();
  return R;
}

// Column names in the order they stand in the table. The name is compared with the catalogue's
// stored form, so ATable must be in upper case; an unknown table gives an empty list and no error.
QStringList Columns(IDbConnection &C, const QString &ATable) {
  QStringList R;
  for (const auto &Row : Rows(C, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                              {ATable}))
    R << Row[0].toString();
  return R;
}

// Declared length in characters, not bytes. The length is not in the relation's own column row but
// in the field definition it refers to through RDB$FIELD_SOURCE, hence the join. A missing column
// gives 0, which no expected width below equals.
int CharLength(IDbConnection &C, const QString &ATable, const QString &AColumn) {
  return One(C, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"),
             {ATable, AColumn})
      .toInt();
}

// The 34 tables of version 0, kept in the order of their character codes because the version 0
// test compares the list directly with Tables. The underscore comes after the capital letters, so
// BANKAHR stands before BANKA_ADI. A new base table must go in at its sorted place.
const QStringList BaseTables = {
    QStringLiteral("ACENTA"),          QStringLiteral("ARIZA_KAYIT"),     QStringLiteral("AYAR"),
    QStringLiteral("BANKAHR"),         QStringLiteral("BANKA_ADI"),       QStringLiteral("BANKA_HESAP"),
    QStringLiteral("BANKA_KK_DETAY"),  QStringLiteral("BANKA_POS_DETAY"), QStringLiteral("CARI"),
    QStringLiteral("CARIHR"),          QStringLiteral("CEK_SENET"),       QStringLiteral("CEK_SENET_DT"),
    QStringLiteral("DELETE_LOG"),      QStringLiteral("EFATURA_AYAR"),    QStringLiteral("EFATURA_FIRMA"),
    QStringLiteral("EFATURA_OPSALAN"), QStringLiteral("GENEL_ALTGRUP"),   QStringLiteral("GENEL_GRUP"),
    QStringLiteral("KASAHR"),          QStringLiteral("KAYIP_ESYA"),      QStringLiteral("MUSTERI"),
    QStringLiteral("ODA_KAYIT"),       QStringLiteral("ODA_TIP"),         QStringLiteral("OTEL_GENEL"),
    QStringLiteral("OZELALANGRUP"),    QStringLiteral("OZELALANTANIM"),   QStringLiteral("PERSONEL"),
    QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("PERSONEL_YETKI"), QStringLiteral("REZERVASYON"),
    QStringLiteral("REZERVASYON_MUSTERI"), QStringLiteral("RZFATURA"),    QStringLiteral("SAYAC_TANIM"),
    QStringLiteral("SIKAYET")};
// The tables that the update blocks add. Together with BaseTables they make 38; the tests join the
// two lists and sort again, since CUSTOMER_LOG belongs between CEK_SENET_DT and DELETE_LOG and not
// at the end.
const QStringList BlockTables = {QStringLiteral("CUSTOMER_LOG"), QStringLiteral("EFATURA_LOG"),
                                 QStringLiteral("OTEL_AKBS"), QStringLiteral("OTEL_ONLINE_RZV")};

} // namespace

// ---------------------------------------------------------------- script texts

TEST(DatabaseScriptsTest, HotelBlocksAreOneToNineteenInOrderAndTheRepeatingOne) {
  // The update runner relies on the block names as version numbers, so the names must run without
  // a gap. The last block has a word for a name and does not count as a version: there are 20
  // blocks, yet the last block number is 19.
  const QVector<TUpdateBlock> B = DatabaseScripts::AnaUpdateBlocks();
  ASSERT_EQ(B.size(), 20);
  EXPECT_EQ(DatabaseScripts::LastBlockNumber(B), 19);
  // Index 0 must be named 1 and index 18 named 19; index 19 is the repeating block. Each entry
  // must be one complete statement ending in a semicolon, or the commit mark of three asterisks
  // standing alone.
  for (int I = 0; I < B.size(); ++I) {
    EXPECT_EQ(B[I].Name, I < 19 ? QString::number(I + 1) : QStringLiteral("TEKRAR"));
    EXPECT_FALSE(B[I].Strings.isEmpty()) << I + 1;
    for (const QString &L : B[I].Strings)
      EXPECT_TRUE(L == QLatin1String("***") || L.endsWith(QLatin1Char(';'))) << L.toStdString();
  }
  // Block 3: DDL, a commit mark, then the six settings updates.
  const QStringList &B3 = B[2].Strings;
  // Firebird lets data statements use a new column only after the DDL that added it is committed,
  // so the mark must stand between the two groups. indexOf gives -1 when it is absent and 0 when
  // no DDL precedes it; both fail the check. With the mark at index 4, for example, a list of 11
  // entries leaves 11 - 4 - 1 = 6 updates.
  const qsizetype Mark = B3.indexOf(QStringLiteral("***"));
  ASSERT_GT(Mark, 0);
  EXPECT_EQ(B3.size() - Mark - 1, 6);
  for (qsizetype I = Mark + 1; I < B3.size(); ++I)
    EXPECT_TRUE(B3[I].startsWith(QLatin1String("UPDATE AYAR SET "))) << B3[I].toStdString();
  // The file database has one block, after which its pack section (SP_GEN_ID) is loaded.
  const QVector<TUpdateBlock> D = DatabaseScripts::DosyaUpdateBlocks();
  ASSERT_EQ(D.size(), 1);
  EXPECT_EQ(D[0].Name, QStringLiteral("1"));
  EXPECT_FALSE(D[0].Strings.isEmpty());
  // The text form reads back the same.
  const QVector<TUpdateBlock> Again = DatabaseScripts::ParseUpdateBlocks(DatabaseScripts::UpdateBlocksText(B));
  // The size is asserted before the loop because the loop indexes both lists by the same number; a
  // shorter parse result would otherwise be read past its end.
  ASSERT_EQ(Again.size(), B.size());
  for (int I = 0; I < B.size(); ++I) {
    EXPECT_EQ(Again[I].Name, B[I].Name);
    EXPECT_EQ(Again[I].Strings, B[I].Strings);
  }
  // A statement that comes before the first bracketed block name belongs to no block, and the
  // parser must refuse it instead of dropping it.
  EXPECT_THROW(DatabaseScripts::ParseUpdateBlocks(QStringLiteral("SELECT 1;\n[1]\n")), Exception);
}

TEST(DatabaseScriptsTest, PackSectionsAndCollationWord) {
  // The sample mixes what the section reader must cope with: text before the first section, a
  // start tag and an end tag in different case, a CRLF line end among LF ones, and a second
  // section that is never closed.
  const QString Pack = QStringLiteral("x\n<[misafiradb]>\nA PXW_TURK;\r\nB PXW_TURK_CI_AI;\n</[MISAFIRADB]>\n"
                                      "<[DOSYADB]>\nC;\n");
  // The name is found whatever its case, CRLF becomes LF, and the line break before the end tag is
  // not part of the text.
  EXPECT_EQ(DatabaseScripts::PackSection(Pack, QStringLiteral("MISAFIRADB")),
            QStringLiteral("A PXW_TURK;\nB PXW_TURK_CI_AI;"));
  EXPECT_EQ(DatabaseScripts::PackSection(Pack, QStringLiteral("DOSYADB")), QString()); // no end line
  // QString's == treats null and empty as equal, so this comparison accepts either. The check on
  // the real pack below uses isNull, where the difference matters: a section that is present but
  // empty would still pass there.
  EXPECT_EQ(DatabaseScripts::PackSection(Pack, QStringLiteral("YOK")), QString());
  // The short collation name is replaced only as a whole word. The second entry already carries
  // the longer name and must not grow to PXW_TURK_CI_AI_CI_AI, and XPXW_TURK merely ends in the
  // same letters.
  EXPECT_EQ(DatabaseScripts::ReplacePackCollation(QStringLiteral("COLLATE PXW_TURK, PXW_TURK_CI_AI, XPXW_TURK"),
                                                  QStringLiteral("PXW_TURK_CI_AI")),
            QStringLiteral("COLLATE PXW_TURK_CI_AI, PXW_TURK_CI_AI, XPXW_TURK"));
  // The real pack has both sections and never names the full collation itself.
  const QString Real = DatabaseScripts::ProcedurePackText();
  EXPECT_TRUE(DatabaseScripts::PackSection(Real, QStringLiteral("MISAFIRADB")).contains(QLatin1String("SP_GEN_ID")));
  EXPECT_FALSE(DatabaseScripts::PackSection(Real, QStringLiteral("DOSYADB")).isNull());
  EXPECT_FALSE(Real.contains(QLatin1String("PXW_TURK_CI_AI")));
}

// ---------------------------------------------------------------- version 0

TEST(BaseSchemaTest, VersionZeroHoldsTheBaseTablesAndNothingTheBlocksAdd) {
  // The Base level is the schema before a single update block has run. What this test finds absent
  // is what the blocks must later add without meeting a duplicate.
  auto C = Open(Testing::HotelDatabase(Testing::THotelDbLevel::Base));
  EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 0);
  EXPECT_EQ(Tables(*C), BaseTables);
  // The settings table must already hold its one row. The settings statements of block 3 are
  // UPDATEs, and an UPDATE on an empty table succeeds without changing anything, so a missing row
  // would show as missing settings and not as an error.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT BLKODU FROM AYAR")).toInt(), 1);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES")).toInt(), 0);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0")).toInt(),
            0);
  // Were one of these columns already in the base script, the block's ALTER TABLE ... ADD would
  // fail on a fresh database. The width of CARI.IL below is likewise the starting value: 20 here,
  // 40 after block 1.
  EXPECT_FALSE(Columns(*C, QStringLiteral("AYAR")).contains(QStringLiteral("FATURAKONTROL")));
  EXPECT_FALSE(Columns(*C, QStringLiteral("REZERVASYON")).contains(QStringLiteral("ODATIPI")));
  EXPECT_FALSE(Columns(*C, QStringLiteral("CARI")).contains(QStringLiteral("KAMU_KURUMU")));
  EXPECT_EQ(CharLength(*C, QStringLiteral("CARI"), QStringLiteral("IL")), 20);
  EXPECT_EQ(CharLength(*C, QStringLiteral("PERSONEL"), QStringLiteral("USERPWD")), 32);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
            QStringLiteral("WIN1254"));
  // The generators are complete from the start, including the four for the tables in BlockTables,
  // although those tables themselves do not exist yet at version 0.
  for (const char *G : {"REZERVASYON_GEN", "ODA_GEN", "ODATIP_GEN", "PERSONEL_GEN", "GENELGRUP_GEN", "ACENTA_GEN",
                        "CARI_GEN", "OTEL_AKBS_GEN", "OTEL_ONLINE_RZV_GEN", "EFATURA_LOG_GEN", "CUSTOMER_LOG_GEN"})
    EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                  {QString::fromLatin1(G)})
                  .toInt(),
              1)
        << G;
}

TEST(BaseSchemaTest, NineteenBlocksRunOnVersionZeroWithoutAnError) {
  const QString Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
  const QString Blocks = DatabaseScripts::AnaUpdateBlocksText();
  const QString Block = QString::fromLatin1(DatabaseScripts::AnaBlockName);
  // Takes the same file from version 0 to 19 in one call. The connection is left to
  // UpdateDatabase; this test opens its own only after the call has returned.
  const DkDBUpdate::TDkDBUpdateResult R = DatabaseSetup::UpdateDatabase(Path, Block, Blocks, Options());
  // The log is checked beside the failure counter because the runner goes on after a failed
  // statement: the call returning normally does not mean that every statement worked. The joined
  // errors become the test's message.
  const QStringList Errors = DatabaseSetup::UpdateLogErrors(R.LogFile);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(R.StatementsFailed, 0);
  EXPECT_EQ(R.StartVersion, 0);
  // BlocksRun counts the numbered blocks only. The repeating block is the twentieth in the list
  // but does not raise the count.
  EXPECT_EQ(R.BlocksRun, 19);
  EXPECT_TRUE(R.ProceduresReloaded) << R.ReloadError.toStdString();
  EXPECT_EQ(R.LogFile, Testing::Home() + QStringLiteral("DBUpdate/MISAFIRA.Log"));
  // The log is written in the Turkish Windows code page with CRLF line ends, so it is decoded and
  // split accordingly. Its first line announces the block, and the second records that block's
  // first statement with its outcome.
  const QStringList Log = Cp1254ToString(ReadFileBytes(R.LogFile)).split(QStringLiteral("\r\n"));
  ASSERT_GE(Log.size(), 2);
  EXPECT_TRUE(Log[0].startsWith(QLatin1String("Update Database Version : 1 ("))) << Log[0].toStdString();
  EXPECT_TRUE(Log[1].startsWith(QLatin1String("OK......:  ALTER TABLE CARI ALTER IL TYPE VARCHAR(40); ")));
  {
    auto C = Open(Path);
    EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
    QStringList All = BaseTables + BlockTables;
    All.sort();
    EXPECT_EQ(Tables(*C), All);
    // These six columns are the ones block 3 creates and then fills. Values other than NULL show
    // that the updates after the commit mark reached the settings row: 5 and 10 for the two
    // _SURESI columns and 0 for the rest.
    auto Ayar = Rows(*C, QStringLiteral("SELECT REZERVASYON_KONTROL, REZERVASYON_KONTROL_SURESI, MUSAITLIK_KONTROL, "
                                        "MUSAITLIK_KONTROL_SURESI, MUSAITLIK_ADET_KONTROL, "
                                        "MUSAITLIK_ADET_KONTROL_ADETI FROM AYAR"));
    ASSERT_EQ(Ayar.size(), 1);
    EXPECT_EQ(Ayar[0], (QVector<QVariant>{0, 5, 0, 10, 0, 0}));
    EXPECT_EQ(CharLength(*C, QStringLiteral("CARI"), QStringLiteral("IL")), 40);
    EXPECT_EQ(CharLength(*C, QStringLiteral("CARI"), QStringLiteral("ULKESI")), 100);
    EXPECT_EQ(CharLength(*C, QStringLiteral("EFATURA_FIRMA"), QStringLiteral("POSTA_KUTUSU")), 250);
    EXPECT_EQ(Columns(*C, QStringLiteral("OTEL_AKBS")).size(), 22);
    EXPECT_EQ(Columns(*C, QStringLiteral("CUSTOMER_LOG")).size(), 9);
    // The pack's procedures are there.
    EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_GEN_ID'")).toInt(),
              1);
    // Puts only the version number back, not the schema. The next run therefore starts with block
    // 6 and meets columns and tables that blocks 6 to 19 have already made.
    DatabaseSetup::SetSchemaVersion(*C, 5);
  }
  // Running again from 5 meets the columns already there: logged, skipped, version 19.
  const DkDBUpdate::TDkDBUpdateResult Again = DatabaseSetup::UpdateDatabase(Path, Block, Blocks, Options());
  EXPECT_EQ(Again.StartVersion, 5);
  // Blocks 6 to 19 are 19 - 5 = 14 blocks. Statements that find their object in place fail and are
  // logged, yet the blocks after them still run and the version still reaches 19.
  EXPECT_EQ(Again.BlocksRun, 14);
  EXPECT_GT(Again.StatementsFailed, 0);
  EXPECT_TRUE(Again.ProceduresReloaded) << Again.ReloadError.toStdString();
  const QStringList AgainErrors = DatabaseSetup::UpdateLogErrors(Again.LogFile);
  ASSERT_FALSE(AgainErrors.isEmpty());
  EXPECT_TRUE(AgainErrors.first().startsWith(QLatin1String("Error...:  ALTER TABLE EFATURA_AYAR ADD EKLE_ACIKLAMA_2")));
  {
    auto C = Open(Path);
    EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
  }
  // At 19 nothing runs and the log stays as it is.
  const qint64 Size = QFileInfo(R.LogFile).size();
  const DkDBUpdate::TDkDBUpdateResult Third = DatabaseSetup::UpdateDatabase(Path, Block, Blocks, Options());
  EXPECT_EQ(Third.BlocksRun, 0);
  EXPECT_EQ(Third.StartVersion, 19);
  EXPECT_EQ(QFileInfo(R.LogFile).size(), Size);
}

// ---------------------------------------------------------------- current level

TEST(HotelDatabaseTest, TurkishCollationIgnoresCaseAndAccents) {
  auto C = Open(Testing::HotelDatabase());
  C->StartTransaction();
  // Both sides are cast to the database's character set, and the collation is named outright, so
  // this tests the collation itself and no column's default. The words differ in the Turkish pairs
  // Ş/ş and İ/i.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT CASE WHEN CAST('ŞAHİN' AS VARCHAR(10) CHARACTER SET WIN1254) "
                                   "COLLATE PXW_TURK_CI_AI = CAST('şahin' AS VARCHAR(10) CHARACTER SET WIN1254) "
                                   "THEN 1 ELSE 0 END FROM RDB$DATABASE"))
                .toInt(),
            1);
  // Columns take the collation as the character set's default.
  Exec(*C, QStringLiteral("INSERT INTO OTEL_GENEL (BLKODU, TANIM, KOD, TIP) VALUES (1, ?, 'TC', 'UYRUK')"),
       {QStringLiteral("ŞAHİN")});
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM OTEL_GENEL WHERE TANIM = ?"), {QStringLiteral("şahin")}).toInt(), 1);
  // The collation changes how values compare, not what is stored: the search in small letters
  // found the row, and the name still comes back in capitals.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT TANIM FROM OTEL_GENEL")).toString(), QStringLiteral("ŞAHİN"));
  // Columns the blocks widened keep it.
  Exec(*C, QStringLiteral("INSERT INTO CARI (BLKODU, IL) VALUES (1, ?)"), {QStringLiteral("ÇANKIRI")});
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM CARI WHERE IL = ?"), {QStringLiteral("çankırı")}).toInt(), 1);
  C->Rollback(false);
}

TEST(HotelDatabaseTest, GenIdProcedureCreatesMissingGeneratorsAndSteps) {
  auto C = Open(Testing::HotelDatabase());
  auto Gen = [&](const QString &ASql) { return One(*C, ASql).toLongLong(); };
  C->StartTransaction();
  // The generator does not exist yet. The procedure creates it and steps it by the default of 1,
  // so the first value is 1; a step of 5 then gives 6, and a step of 0 only reads the value. The
  // name in small letters reaches the same generator.
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('DENEME_GEN')")), 1);
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('DENEME_GEN', 5)")), 6);
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('deneme_gen', 0)")), 6);
  // This generator comes with the base schema and still stands at 0, so the first step gives 1.
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('CARI_GEN', 1)")), 1);
  C->Rollback(false); // the new generator stays: it was made in its own transaction
  C->StartTransaction();
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'DENEME_GEN'")).toInt(), 1);
  // Firebird's generators stand outside transaction control, so the rollback did not take back the
  // steps either and the value is still 6.
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_ID(DENEME_GEN, 0) FROM RDB$DATABASE")), 6);
  // A name is a name, never SQL.
  EXPECT_EQ(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('X\"; DROP TABLE AYAR; --', 1)")), 1);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM AYAR")).toInt(), 1);
  // A name of blanks only is refused with an error instead of creating a generator without a
  // usable name.
  EXPECT_THROW(Gen(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('  ')")), EDatabaseError);
  // Document numbers per kind.
  EXPECT_EQ(Gen(QStringLiteral("SELECT FIS_NO FROM FISNO_URET('F')")), 1);
  EXPECT_EQ(Gen(QStringLiteral("SELECT FIS_NO FROM FISNO_URET('F')")), 2);
  EXPECT_EQ(Gen(QStringLiteral("SELECT FIS_NO FROM FISNO_URET('K')")), 1);
  C->Commit(false);
}

TEST(HotelDatabaseTest, RoundingFunctionFollowsTheLibraryRule) {
  auto C = Open(Testing::HotelDatabase());
  // Expr is a piece of SQL that goes into the SELECT as text, so the literals are read by the
  // engine exactly as a query in the program would have them read.
  struct TCase {
    const char *Expr;
    double Want;
  };
  // The third argument is the kind and defaults to 0, rounding to the nearest. A value just short
  // of a half is still lifted: 2.674995 is 267.4995 hundredths and gives 2.68, while 2.6749 gives
  // 2.67. Kind 1 drops the further digits, so -2.679 gives -2.67. Kind 2 goes up towards the
  // larger number: 2.671 gives 2.68 and -2.679 gives -2.67.
  const TCase Cases[] = {
      {"SAYIYUVARLA(2.674995, 2)", 2.68},    {"SAYIYUVARLA(2.6749, 2)", 2.67},
      {"SAYIYUVARLA(2.675, 2)", 2.68},       {"SAYIYUVARLA(-2.676, 2)", -2.68},
      {"SAYIYUVARLA(-2.679, 2, 1)", -2.67},  {"SAYIYUVARLA(2.671, 2, 2)", 2.68},
      {"SAYIYUVARLA(-2.679, 2, 2)", -2.67},  {"SAYIYUVARLA(0, 2, 0)", 0.0},
      {"SAYIYUVARLA(12.5, 0)", 13.0},        {"SAYIYUVARLA(0.009, 2)", 0.01},
      {"SAYIYUVARLA(50.005, 2, 0)", 50.01},  {"SAYIYUVARLA(1.23456, 4)", 1.2346},
  };
  C->StartTransaction();
  for (const TCase &K : Cases)
    EXPECT_DOUBLE_EQ(One(*C, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QLatin1String(K.Expr))).toDouble(), K.Want)
        << K.Expr;
  // NULL in gives NULL out, not 0, so an amount that is not known stays recognisable in a query.
  EXPECT_TRUE(One(*C, QStringLiteral("SELECT SAYIYUVARLA(NULL, 2) FROM RDB$DATABASE")).isNull());
  C->Commit(false);
}

// The database function and the program's SayiYuvarla give the same double for the
// same value, decimals and kind: the named cases at every decimals and kind, values
// written with up to six decimals (many on or next to a half), and random doubles.
TEST(HotelDatabaseTest, RoundingFunctionGivesTheProgramsResultForEveryValue) {
  struct TValue {
    double V;
    int Decimals;
    int Kind;
  };
  // The named values come first: 10 values at 5 numbers of decimals and 3 kinds make 150 entries.
  // The loop further down fills the list up to 10000.
  std::vector<TValue> Values;
  for (double V : {-2.675, 2.675, 2.674995, -2.676, 0.5, -0.5, 0.29, -0.29, 1.005, 0.125})
    for (int H = 0; H <= 4; ++H)
      for (int K = 0; K <= 2; ++K)
        Values.push_back({V, H, K});
  // A fixed seed repeats the same draw on the next run, so a reported difference can be looked
  // into again.
  QRandomGenerator Gen(20261217);
  // Endings for the decimal texts: exactly a half, a little under it, a little over it, and plain
  // digits. When as many digits precede the ending as are kept, its first digit is the first one
  // rounded away: with 2 decimals, 67 followed by 5 gives a fraction of .675.
  const char *const Tails[] = {"5", "49", "4999", "50000001", "499999", "1", "9", ""};
  while (Values.size() < 10000) {
    const int H = Gen.bounded(5);
    const int K = Gen.bounded(3);
    double V;
    // The list grows by one on each pass, so every third value takes this branch. The exponent
    // runs from -3 up to just under 9.
    if (Values.size() % 3 == 2) {
      // a random double, from a thousandth to a billion
      V = std::pow(10.0, Gen.generateDouble() * 12 - 3);
    } else {
      // a decimal text as a literal or an input field holds it, often near one half
      const qint64 Whole = qint64(Gen.bounded(quint32(1000000))) * (Gen.bounded(2) ? 1 : 1000);
      QString Digits;
      // Between 0 and H digits are put before the ending, so the half does not always fall on the
      // digit that decides. Whole is either a number below a million or such a number times 1000,
      // which leaves a double fewer bits for the fraction.
      const int N = Gen.bounded(H + 1);
      for (int I = 0; I < N; ++I)
        Digits += QChar(u'0' + Gen.bounded(10));
      Digits += QLatin1String(Tails[Gen.bounded(8)]);
      // The value is parsed from text because a double read from decimal digits carries the small
      // binary error that matters near a half. With no digits and an empty ending the fraction
      // becomes 0, so the text stays a number.
      V = QStringLiteral("%1.%2").arg(Whole).arg(Digits.isEmpty() ? QStringLiteral("0") : Digits).toDouble();
    }
    if (Gen.bounded(2))
      V = -V;
    Values.push_back({V, H, K});
  }
  auto C = Open(Testing::HotelDatabase());
  C->StartTransaction();
  // Prepared once and run for every value. The casts fix the parameter types, so the function
  // receives the very double that was bound and not a decimal or text form of it.
  auto S = C->Prepare(QStringLiteral("SELECT SAYIYUVARLA(CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER), "
                                     "CAST(? AS INTEGER)) FROM RDB$DATABASE"));
  QStringList Differences;
  for (const TValue &X : Values) {
    S->Execute({X.V, X.Decimals, X.Kind});
    ASSERT_TRUE(S->Fetch());
    const double Got = S->AsDouble(0);
    // The cursor must be closed before the next Execute on the same statement; the single row
    // fetched does not end it.
    S->CloseCursor();
    const double Want =
        double(TDkGenelCmp::SayiYuvarla(X.V, X.Decimals, DkGenel::TSayiYuvarlaDrmA(X.Kind)));
    // Compared without a tolerance, since both sides must give the same double. At most 20
    // differences are kept to hold the message readable, and 17 significant digits are enough to
    // tell any two doubles apart.
    if (Got != Want && Differences.size() < 20)
      Differences << QStringLiteral("%1, %2 decimals, kind %3: database %4, program %5")
                         .arg(X.V, 0, 'g', 17)
                         .arg(X.Decimals)
                         .arg(X.Kind)
                         .arg(Got, 0, 'g', 17)
                         .arg(Want, 0, 'g', 17);
  }
  EXPECT_TRUE(Differences.isEmpty()) << Differences.join(QLatin1Char('\n')).toStdString();
  // The case that differed: -2.675 is held just above -2.675, and negative values get no
  // near-half snap.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT SAYIYUVARLA(CAST(-2.675 AS DOUBLE PRECISION), 2) FROM RDB$DATABASE"))
                .toDouble(),
            -2.67);
  C->Commit(false);
}

// A database of the earlier release keeps the old function until its update: block 18
// (and block 19 after it) runs and the reloaded pack brings the function that rounds as
// the program does.
TEST(HotelDatabaseTest, UpdateBringsAnEarlierDatabaseTheNewRoundingFunction) {
  // Starts from a database at the current level and turns it back by hand in two respects: the old
  // function body and the version number. The tables keep their current form.
  const QString Path = Testing::HotelDatabase();
  const QString Probe = QStringLiteral("SELECT SAYIYUVARLA(CAST(-2.675 AS DOUBLE PRECISION), 2) FROM RDB$DATABASE");
  {
    auto C = Open(Path);
    // With the probe value, X is -267.5. TRUNC(X) is -267, twice the remaining -0.5 is -1, and the
    // sum -268 divided by 100 gives -2.68, where the program gives -2.67.
    Exec(*C, QStringLiteral("CREATE OR ALTER FUNCTION SAYIYUVARLA (VAL DOUBLE PRECISION, HASSASIYET INTEGER, "
                            "TUR INTEGER = 0) RETURNS DOUBLE PRECISION AS DECLARE VARIABLE X DOUBLE PRECISION; "
                            "BEGIN X = VAL * POWER(10, HASSASIYET); RETURN (TRUNC(X) + TRUNC(2 * (X - TRUNC(X)))) "
                            "/ POWER(10, HASSASIYET); END"));
    // At version 17 the blocks 18 and 19 are due, which gives the two blocks expected below. The
    // function itself returns with the procedure pack that is loaded after them.
    DatabaseSetup::SetSchemaVersion(*C, 17);
    EXPECT_EQ(One(*C, Probe).toDouble(), -2.68);
  }
  const DkDBUpdate::TDkDBUpdateResult R = DatabaseSetup::UpdateDatabase(
      Path, QString::fromLatin1(DatabaseScripts::AnaBlockName), DatabaseScripts::AnaUpdateBlocksText(), Options());
  EXPECT_EQ(R.BlocksRun, 2);
  EXPECT_EQ(R.StatementsFailed, 0);
  EXPECT_TRUE(R.ProceduresReloaded) << R.ReloadError.toStdString();
  auto C = Open(Path);
  EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
  // The same query as before the update, now with the other answer: the reload replaces a function
  // that already exists and does not merely add missing ones.
  EXPECT_EQ(One(*C, Probe).toDouble(), -2.67);
}

// An invoice number stands on one invoice (trimmed; invoices without a number are many).
// A database of the earlier release that already holds numbers twice is updated without
// the rule: the log names those numbers, and the invoices stay as they were; every later
// update tries again, and the rule stands once no number is held twice.
TEST(HotelDatabaseTest, AnInvoiceNumberIsUniqueAndNumbersHeldTwiceAreReportedNotChanged) {
  const QString Path = Testing::HotelDatabase();
  {
    auto C = Open(Path);
    C->StartTransaction();
    // Two NULLs, an empty text and one of blanks are all accepted beside each other, so an invoice
    // without a number takes no part in the rule. FT0001 is the one real number that the attempts
    // below collide with.
    for (const auto &[Kod, No] : {std::pair{1, QVariant()}, std::pair{2, QVariant()}, std::pair{3, QVariant("")},
                                  std::pair{4, QVariant("  ")}, std::pair{5, QVariant("FT0001")}})
      Exec(*C, QStringLiteral("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (?, ?)"), {Kod, No});
    C->Commit(false);
    // Equal, equal after trimming, and equal through the collation that ignores case. Each attempt
    // has its own transaction, so a refused insert is rolled back before the next one, and the
    // free key 9 leaves the invoice number as the only possible clash.
    for (const char *Tekrar : {"FT0001", " FT0001 ", "ft0001"}) {
      C->StartTransaction();
      try {
        Exec(*C, QStringLiteral("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (9, ?)"), {QString::fromLatin1(Tekrar)});
        ADD_FAILURE() << "a number held twice was stored: " << Tekrar;
      } catch (const EDbEngineError &E) {
        // The index name in the message proves that the number was refused and not the key or
        // another column.
        EXPECT_TRUE(E.Message.contains(QLatin1String("UNQ_RZFATURA_FATURANO"))) << E.Message.toStdString();
      }
      C->Rollback(false);
    }
    // The earlier release: no rule, numbers held twice and three times.
    Exec(*C, QStringLiteral("DROP INDEX UNQ_RZFATURA_FATURANO"));
    C->StartTransaction();
    // With the index gone the numbers can be stored twice: A-1 stands on two invoices, B-2 on
    // three (one with a trailing blank), and C-3 on one as the counterexample.
    for (const auto &[Kod, No] : {std::pair{10, "A-1"}, std::pair{11, "A-1"}, std::pair{12, "B-2"},
                                  std::pair{13, "B-2 "}, std::pair{14, "B-2"}, std::pair{15, "C-3"}})
      Exec(*C, QStringLiteral("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (?, ?)"), {Kod, QString::fromLatin1(No)});
    C->Commit(false);
    // At version 18 only block 19 is due in the update below; the repeating block follows it.
    DatabaseSetup::SetSchemaVersion(*C, 18);
  }
  const DkDBUpdate::TDkDBUpdateResult R = DatabaseSetup::UpdateDatabase(
      Path, QString::fromLatin1(DatabaseScripts::AnaBlockName), DatabaseScripts::AnaUpdateBlocksText(), Options());
  EXPECT_EQ(R.BlocksRun, 1);
  // The one failed statement is the attempt to set up the rule. It does not hold the update back:
  // the version still goes to 19, as checked below.
  EXPECT_EQ(R.StatementsFailed, 1);
  const QStringList Errors = DatabaseSetup::UpdateLogErrors(R.LogFile);
  ASSERT_EQ(Errors.size(), 1);
  // The message must give each number with its count of invoices, with B-2 and its form with a
  // trailing blank taken as one number. C-3 stands on one invoice and must not be named.
  EXPECT_TRUE(Errors[0].contains(QStringLiteral("Fatura numarası tekil dizini oluşturulmadı; birden fazla faturada "
                                                "kullanılan numaralar: A-1 (2 fatura), B-2 (3 fatura)")))
      << Errors[0].toStdString();
  EXPECT_FALSE(Errors[0].contains(QLatin1String("C-3"))) << Errors[0].toStdString();
  auto C = Open(Path);
  EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='UNQ_RZFATURA_FATURANO'")).toInt(),
            0);
  // The data is compared value by value, including the trailing blank of invoice 13: the failed
  // attempt neither trims nor renumbers anything.
  EXPECT_EQ(Rows(*C, QStringLiteral("SELECT BLKODU, FATURANO FROM RZFATURA WHERE BLKODU >= 10 ORDER BY 1")),
            (QVector<QVector<QVariant>>{{10, "A-1"}, {11, "A-1"}, {12, "B-2"}, {13, "B-2 "}, {14, "B-2"}, {15, "C-3"}}));
  // C lives on to the end of the test and is assigned again later, so it has to be closed by hand
  // before the helpers below work on the same file.
  C->Close();

  // Every later update tries again: while a number stands twice it names it again ...
  const auto Calistir = [&Path](const QString &ASql) {
    auto D = Open(Path);
    D->StartTransaction();
    Exec(*D, ASql);
    D->Commit(false);
  };
  const auto Guncelle = [&Path] {
    return DatabaseSetup::UpdateDatabase(Path, QString::fromLatin1(DatabaseScripts::AnaBlockName),
                                         DatabaseScripts::AnaUpdateBlocksText(), Options());
  };
  // Of the two invoices with A-1 one now has another number, so A-1 drops off the list and B-2
  // with its three invoices remains.
  Calistir(QStringLiteral("UPDATE RZFATURA SET FATURANO='A-2' WHERE BLKODU=11"));
  DkDBUpdate::TDkDBUpdateResult R2 = Guncelle();
  // The database is at 19 and no numbered block runs, yet one statement fails: it is the repeating
  // block that tries the rule again. The log is appended to, so it holds two errors by now, and
  // the newer one is the last.
  EXPECT_EQ(R2.BlocksRun, 0);
  EXPECT_EQ(R2.StatementsFailed, 1);
  EXPECT_EQ(DatabaseSetup::UpdateLogErrors(R2.LogFile).size(), 2);
  EXPECT_TRUE(DatabaseSetup::UpdateLogErrors(R2.LogFile).last().contains(QStringLiteral("kullanılan numaralar: B-2 (3 fatura)")));
  C = Open(Path);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='UNQ_RZFATURA_FATURANO'")).toInt(),
            0);
  C->Close();
  // ... and once the hotel has renumbered its invoices, the rule stands.
  Calistir(QStringLiteral("UPDATE RZFATURA SET FATURANO='B-3' WHERE BLKODU=13"));
  Calistir(QStringLiteral("UPDATE RZFATURA SET FATURANO='B-4' WHERE BLKODU=14"));
  R2 = Guncelle();
  EXPECT_EQ(R2.BlocksRun, 0);
  EXPECT_EQ(R2.StatementsFailed, 0);
  // Still the two errors of the earlier runs: the successful attempt adds none, and old entries
  // are not removed.
  EXPECT_EQ(DatabaseSetup::UpdateLogErrors(R2.LogFile).size(), 2);
  C = Open(Path);
  EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='UNQ_RZFATURA_FATURANO'")).toInt(),
            1);
  C->StartTransaction();
  // The rule made on this late attempt is the same as on a new database: 'c-3 ' matches the stored
  // C-3 in spite of its case and its trailing blank.
  EXPECT_THROW(Exec(*C, QStringLiteral("INSERT INTO RZFATURA (BLKODU, FATURANO) VALUES (20, 'c-3 ')")), EDbEngineError);
  C->Rollback(false);
}

TEST(HotelDatabaseTest, EnDeCryptRoundTripKeepsTheColumnWidth) {
  auto C = Open(Testing::HotelDatabase());
  C->StartTransaction();
  // A plain word, Turkish letters with signs, an empty text, characters that mean something in
  // SQL, and a text of 25 characters. They go in as parameters, so the quotes test the function
  // and not the statement's syntax.
  for (const QString &Plain : {QStringLiteral("parola"), QStringLiteral("Gizli Şifre 123!~"), QStringLiteral(""),
                               QStringLiteral("''\"\\;--"), QString(25, QLatin1Char('z'))}) {
    const QString Stored = One(*C, QStringLiteral("SELECT ENDECRYPT(?, 8) FROM RDB$DATABASE"), {Plain}).toString();
    // Equal length is what lets a password fill its column completely and still be stored in its
    // changed form.
    EXPECT_EQ(Stored.size(), Plain.size());
    // An empty text necessarily stays equal to itself, so the check for a difference is limited to
    // longer texts.
    if (Plain.size() > 2) {
      EXPECT_NE(Stored, Plain);
    }
    // The negated second argument reverses the change: what 8 produced, -8 turns back.
    EXPECT_EQ(One(*C, QStringLiteral("SELECT ENDECRYPT(?, -8) FROM RDB$DATABASE"), {Stored}).toString(), Plain);
  }
  // As the e-document settings store and read the password.
  Exec(*C, QStringLiteral("INSERT INTO EFATURA_AYAR (BLKODU) VALUES (1)"));
  Exec(*C, QStringLiteral("UPDATE EFATURA_AYAR SET WS_PWD = ENDECRYPT(?, 8)"), {QStringLiteral("A123456789012345678901234")});
  EXPECT_EQ(One(*C, QStringLiteral("SELECT ENDECRYPT(COALESCE(WS_PWD,''), -8) AS WS_PWD FROM EFATURA_AYAR")).toString(),
            QStringLiteral("A123456789012345678901234"));
  // This column was never filled. COALESCE hands the function an empty text for the NULL, and an
  // empty text comes back.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT ENDECRYPT(COALESCE(PORTAL_PWD,''), -8) FROM EFATURA_AYAR")).toString(), QString());
  C->Rollback(false);
}

TEST(HotelDatabaseTest, PeriodTelephoneAndNumberFunctions) {
  auto C = Open(Testing::HotelDatabase());
  struct TCase {
    const char *Expr;
    const char *Want;
  };
  // ANALIZGUNBUL builds a sortable key that starts with its kind: 0 day, 1 week, 2 month, 3
  // quarter, 4 half-year, 5 year. 120241203 is kind 1, year 2024, week 12, month 03; the month is
  // that of the week's Thursday, so Monday 29 April falls under 05. ANALIZGUNBULSIRA gives the
  // period's last day, for weeks a Saturday. NUMARAURET pads with zeros but never cuts: nine
  // digits stay whole at a width of 8.
  const TCase Cases[] = {
      {"ANALIZGUNBUL(0, DATE '2024-02-10')", "020240210"},
      {"ANALIZGUNBUL(1, DATE '2024-03-20')", "120241203"},  // ISO week 12, March
      {"ANALIZGUNBUL(1, DATE '2024-05-01')", "120241805"},  // its Thursday is 2 May
      {"ANALIZGUNBUL(1, DATE '2024-04-29')", "120241805"},  // Monday of that week
      {"ANALIZGUNBUL(2, DATE '2024-03-31')", "2202403"},
      {"ANALIZGUNBUL(3, DATE '2024-05-15')", "320242"},
      {"ANALIZGUNBUL(4, DATE '2024-07-01')", "420242"},
      {"ANALIZGUNBUL(5, DATE '2024-07-01')", "52024"},
      {"ANALIZGUNBULSIRA(1, DATE '2024-03-20')", "2024-03-23"},
      {"ANALIZGUNBULSIRA(1, DATE '2024-03-23')", "2024-03-23"},
      {"ANALIZGUNBULSIRA(2, DATE '2024-02-10')", "2024-02-29"},
      {"ANALIZGUNBULSIRA(3, DATE '2024-05-15')", "2024-06-30"},
      {"ANALIZGUNBULSIRA(4, DATE '2024-11-30')", "2024-12-31"},
      {"ANALIZGUNBULSIRA(5, DATE '2024-01-01')", "2024-12-31"},
      {"TELEFONDUZENLE('+90 (532) 123-45-67')", "5321234567"},
      {"TELEFONDUZENLE('0532 123 45 67')", "5321234567"},
      {"TELEFONDUZENLE('212-555')", "212555"},
      {"MAXMINVAL(3, 5)", "5"},
      {"MAXMINVAL(3, 5, 0)", "3"},
      {"MAXMINVAL(NULL, 2, 1)", "2"},
      {"NUMARAURET('CH', 42, 6)", "CH000042"},
      {"NUMARAURET('KH', 123456789, 8)", "KH123456789"},
  };
  C->StartTransaction();
  for (const TCase &K : Cases) {
    QVariant V = One(*C, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QLatin1String(K.Expr)));
    // The functions return different types, but the table holds text. A double is written without
    // needless decimals, and a date or timestamp is overwritten below with its ISO date; other
    // types keep their plain text form.
    QString Got = V.typeId() == QMetaType::Double ? QString::number(V.toDouble()) : V.toString();
    if (V.typeId() == QMetaType::QDate)
      Got = V.toDate().toString(Qt::ISODate);
    else if (V.typeId() == QMetaType::QDateTime)
      Got = V.toDateTime().date().toString(Qt::ISODate);
    EXPECT_EQ(Got, QString::fromLatin1(K.Want)) << K.Expr;
  }
  // An unknown date gives no key at all, not one that holds only the kind.
  EXPECT_TRUE(One(*C, QStringLiteral("SELECT ANALIZGUNBUL(2, NULL) FROM RDB$DATABASE")).isNull());
  C->Commit(false);
}

TEST(HotelDatabaseTest, OnlineQueueTriggerRecordsChangedPeriods) {
  auto C = Open(Testing::HotelDatabase());
  // Ordered by the queue's own key, so the entries appear in the order the trigger wrote them. The
  // test relies on this where one change leaves two rows.
  auto Queue = [&] {
    return Rows(*C, QStringLiteral("SELECT BLREZERVASYONKODU, CAST(GIRISTARIHI AS DATE), ODA_TIPI "
                                   "FROM OTEL_ONLINE_RZV ORDER BY BLKODU"));
  };
  // Empties the queue between steps, so each count belongs to a single change of a reservation.
  auto Clear = [&] { Exec(*C, QStringLiteral("DELETE FROM OTEL_ONLINE_RZV")); };
  C->StartTransaction();
  // REZERVE 2 is a live booking and ODATIPI is set; both are needed for an entry. The next two
  // inserts each miss one of them: reservation 2 has no room type and reservation 3 has REZERVE 3,
  // the cancelled state.
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GIDIS_TARIHI, REZERVE, ODATIPI) "
                          "VALUES (1, DATE '2027-01-10', DATE '2027-01-12', 2, 'DBL')"));
  auto Q = Queue();
  ASSERT_EQ(Q.size(), 1);
  EXPECT_EQ(Q[0][0].toInt(), 1);
  EXPECT_EQ(Q[0][2].toString(), QStringLiteral("DBL"));
  Clear();
  // No room type: nothing to push; cancelled stays neither.
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, REZERVE) VALUES (2, DATE '2027-01-10', 2)"));
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, REZERVE, ODATIPI) "
                          "VALUES (3, DATE '2027-01-10', 3, 'SGL')"));
  EXPECT_TRUE(Queue().isEmpty());
  // A change of a note only: nothing. A new arrival date: old and new period.
  Exec(*C, QStringLiteral("UPDATE REZERVASYON SET NOT1 = 'not' WHERE BLRZKODU = 1"));
  EXPECT_TRUE(Queue().isEmpty());
  Exec(*C, QStringLiteral("UPDATE REZERVASYON SET GELIS_TARIHI = DATE '2027-01-11' WHERE BLRZKODU = 1"));
  Q = Queue();
  // Availability changes for both periods when a stay moves: the one it leaves, written first, and
  // the one it now takes.
  ASSERT_EQ(Q.size(), 2);
  EXPECT_EQ(Q[0][1].toDate(), QDate(2027, 1, 10));
  EXPECT_EQ(Q[1][1].toDate(), QDate(2027, 1, 11));
  Clear();
  // Cancelling frees the new period; deleting a live stay frees its period.
  Exec(*C, QStringLiteral("UPDATE REZERVASYON SET REZERVE = 3 WHERE BLRZKODU = 1"));
  EXPECT_EQ(Queue().size(), 1);
  Clear();
  // Reservation 3 was cancelled and is made live first. What this update queues is cleared away
  // unexamined, so the row found after the DELETE comes from the deletion alone.
  Exec(*C, QStringLiteral("UPDATE REZERVASYON SET REZERVE = 2 WHERE BLRZKODU = 3"));
  Clear();
  Exec(*C, QStringLiteral("DELETE FROM REZERVASYON WHERE BLRZKODU = 3"));
  Q = Queue();
  ASSERT_EQ(Q.size(), 1);
  EXPECT_EQ(Q[0][2].toString(), QStringLiteral("SGL"));
  C->Rollback(false);
}

// ---------------------------------------------------------------- set-up and fixture

// A restore killed while its copies took their places left the hotel database aside
// and the file database's copy in its place: the set-up puts both live databases back
// and says so, before it looks at them (a database aside is no missing one to make anew).
TEST(DataFolderSetupTest, ACutRestoreIsUndoneBeforeTheDatabasesAreLookedAt) {
  const QString Folder = Testing::Home() + QStringLiteral("Data");
  DatabaseSetup::SetupDataFolder(Folder, Options());
  const QString Ana = Folder + QStringLiteral("/MISAFIRA.FDB"), Dosya = Folder + QStringLiteral("/DOSYA.FDB");
  // The names for the databases set aside: the live name with a suffix of its own. The journal
  // written below refers to the same two names.
  const QString AnaKenar = Ana + QStringLiteral(".canli-0000002a.tmp"), DosyaKenar = Dosya + QStringLiteral(".canli-0000002b.tmp");
  {
    // Marks the live database. Only the file set aside holds this name, so reading it back at the
    // end proves which file has returned.
    auto C = Open(Ana);
    C->StartTransaction();
    Exec(*C, QStringLiteral("UPDATE AYAR SET KISAADI='Canlı Otel'"));
    C->Commit(false);
  }
  // Rebuilds the state in the middle of a restore: both live files are aside, the hotel database
  // has nothing in its place, and the file database has a copy there.
  ASSERT_TRUE(QFile::rename(Ana, AnaKenar));
  ASSERT_TRUE(QFile::rename(Dosya, DosyaKenar));
  ASSERT_TRUE(QFile::copy(Testing::FileDatabase(QStringLiteral("kopya.fdb")), Dosya)); // the copy that went in
  QFile J(Folder + QStringLiteral("/GeriYukleme.gunluk"));
  ASSERT_TRUE(J.open(QIODevice::WriteOnly));
  // The journal has a heading line and then one line per database with three paths separated by
  // tabs: the live name, the file set aside and the restored copy's temporary name. Neither of the
  // two .geri files exists here, so the set-up has to cope with their absence.
  J.write(("MISAFIRA GERI YUKLEME 1\n" + Dosya + "\t" + DosyaKenar + "\t" + Dosya + ".geri-0000002c.tmp\n" + Ana + "\t" +
           AnaKenar + "\t" + Ana + ".geri-0000002d.tmp\n")
              .toUtf8());
  J.close();
  QStringList Said;
  DatabaseSetup::TSetupOptions O = Options();
  O.OnMessage = [&](const QString &T) { Said << T; };
  DatabaseSetup::SetupDataFolder(Folder, O);
  const QString Hepsi = Said.join(QLatin1Char('\n'));
  EXPECT_TRUE(Hepsi.contains(Ana + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde."))) << Hepsi.toStdString();
  EXPECT_TRUE(Hepsi.contains(Dosya + QStringLiteral(": geri yüklemeden önceki hâliyle yerinde."))) << Hepsi.toStdString();
  // Without the undo step, the missing MISAFIRA.FDB would look like a first installation and an
  // empty database would be made in its place. No message about creating may therefore appear.
  EXPECT_FALSE(Hepsi.contains(QStringLiteral("oluşturuluyor"))) << Hepsi.toStdString();
  EXPECT_EQ(One(*Open(Ana), QStringLiteral("SELECT KISAADI FROM AYAR")).toString(), QStringLiteral("Canlı Otel"));
  // The journal, both files set aside and the copy that had gone in are gone as well, so a later
  // run finds nothing left to undo.
  EXPECT_EQ(QDir(Folder).entryList(QDir::Files), (QStringList{QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
}

TEST(DataFolderSetupTest, EmptyFolderGetsBothDatabasesAtTheCurrentVersion) {
  const QString Folder = Testing::Home() + QStringLiteral("Data");
  QStringList Said;
  DatabaseSetup::TSetupOptions O = Options();
  // The messages are collected through a reference to Said, which must therefore live as long as O
  // is in use.
  O.OnMessage = [&](const QString &T) { Said << T; };
  DatabaseSetup::SetupDataFolder(Folder, O);
  ASSERT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FDB")));
  ASSERT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/DOSYA.FDB")));
  // The hotel database is made first, so its message opens the list.
  EXPECT_TRUE(Said.first().startsWith(QStringLiteral("Otel veritabanı oluşturuluyor")));
  {
    auto C = Open(Folder + QStringLiteral("/MISAFIRA.FDB"));
    EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
    QStringList All = BaseTables + BlockTables;
    All.sort();
    EXPECT_EQ(Tables(*C), All);
    EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                                     "'OTEL_REZERVASYON_ONLRZV'"))
                  .toInt(),
              1);
    auto F = Open(Folder + QStringLiteral("/DOSYA.FDB"));
    // The file database gets its own two tables and none of the hotel's.
    EXPECT_EQ(Tables(*F), (QStringList{QStringLiteral("DOSYA"), QStringLiteral("DOSYA_DETAY")}));
    // Built with forced writes off, they end with them on.
    EXPECT_EQ(One(*C, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
    EXPECT_EQ(One(*F, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
    EXPECT_EQ(One(*F, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'DOSYA_GEN'")).toInt(), 1);
    // The file database's generator calls go through its own SP_GEN_ID.
    EXPECT_EQ(DatabaseSetup::SchemaVersion(*F), 1);
    F->StartTransaction();
    // The test compares with the first value drawn and not with a fixed number, so it does not
    // depend on where the generator stands after the set-up. The second call uses small letters
    // and must reach the same generator.
    const qint64 First = One(*F, QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('DOSYA_GEN', 1)")).toLongLong();
    EXPECT_EQ(One(*F, QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('dosya_gen', 1)")).toLongLong(), First + 1);
    F->Commit(false);
  }
  // A second run checks the files and leaves them as they are (opening a database
  // writes its header, so the files' times are not the measure: their rows are).
  {
    // A row that a newly made database would not have: if it is still there after the second run,
    // the file was not replaced.
    auto C = Open(Folder + QStringLiteral("/MISAFIRA.FDB"));
    C->StartTransaction();
    Exec(*C, QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (1, 'DBL')"));
    C->Commit(false);
  }
  const qint64 Size = QFileInfo(Folder + QStringLiteral("/MISAFIRA.FDB")).size();
  // The return value holds one message per database, the hotel's first. Both files exist now, so
  // the messages say so and nothing is created.
  const QStringList Again = DatabaseSetup::SetupDataFolder(Folder, Options());
  ASSERT_EQ(Again.size(), 2);
  EXPECT_TRUE(Again[0].contains(QStringLiteral("zaten var")));
  EXPECT_EQ(QFileInfo(Folder + QStringLiteral("/MISAFIRA.FDB")).size(), Size);
  auto C = Open(Folder + QStringLiteral("/MISAFIRA.FDB"));
  EXPECT_EQ(One(*C, QStringLiteral("SELECT TANIMI FROM ODA_TIP WHERE BLOTKODU = 1")).toString(), QStringLiteral("DBL"));
}

TEST(DataFolderSetupTest, InstallSettingsHoldTheFactoryPasswordAndKeepAnEditedFile) {
  const QString Folder = Testing::Home() + QStringLiteral("Program");
  const QString Path = DatabaseSetup::WriteInstallSettings(Folder);
  EXPECT_EQ(Path, Folder + QStringLiteral("/Settings/Kurulum.ini"));
  // Opens the file anew on each call. TMemIniFile reads it into memory when constructed, so an
  // instance kept from before would not show what WriteInstallSettings wrote later.
  auto Value = [&] {
    TMemIniFile Ini(Path);
    return Ini.ReadString(QStringLiteral("Kurulum"), QStringLiteral("VarsayilanSifre"), QString());
  };
  EXPECT_EQ(Value(), QStringLiteral(MISAFIRA_DB_DEFAULT_PASSWORD));
  // A file the installation changed stays; a set-up told another password writes it.
  {
    // Plays the part of someone who edits the file after the installation. The change reaches the
    // disk only with UpdateFile.
    TMemIniFile Ini(Path);
    Ini.WriteString(QStringLiteral("Kurulum"), QStringLiteral("VarsayilanSifre"), QStringLiteral("otelin"));
    Ini.UpdateFile();
  }
  // Called without options, so no password is asked for: an existing value has priority over the
  // factory one.
  DatabaseSetup::WriteInstallSettings(Folder);
  EXPECT_EQ(Value(), QStringLiteral("otelin"));
  // A password given in the options is an explicit wish and overrides the edited value. The folder
  // is passed with a trailing slash here and must still lead to the same file.
  DatabaseSetup::TSetupOptions O;
  O.Password = QStringLiteral("yeni-parola");
  DatabaseSetup::WriteInstallSettings(Folder + QStringLiteral("/"), O);
  EXPECT_EQ(Value(), QStringLiteral("yeni-parola"));
  // The temporary file used while writing must not stay beside the finished one.
  EXPECT_FALSE(QFileInfo::exists(Path + QStringLiteral(".tmp")));
}

TEST(DataFolderSetupTest, FailedCreationLeavesNoFileBehind) {
  const QString Folder = Testing::Home() + QStringLiteral("yok/olmayan");
  // A plain file takes the name that the path needs as a folder, so creating the folder fails
  // whatever rights the user running the tests has.
  QFile Block(Testing::Home() + QStringLiteral("yok"));
  ASSERT_TRUE(Block.open(QIODevice::WriteOnly)); // a file where the folder should be
  Block.close();
  EXPECT_THROW(DatabaseSetup::SetupDataFolder(Folder, Options()), Exception);
  // An engine failure (file exists) raises with the database named.
  const QString Path = Testing::Home() + QStringLiteral("X.FDB");
  DatabaseSetup::TSetupOptions O = Options();
  // Creation alone is enough for this check, so the update step is left out.
  O.RunUpdates = false;
  DatabaseSetup::CreateFileDatabase(Path, O);
  EXPECT_THROW(DatabaseSetup::CreateFileDatabase(Path, O), Exception);
  // Cleaning up after a failed creation must be limited to files that the call itself made; here
  // the file belonged to someone else before the call began.
  EXPECT_TRUE(QFileInfo::exists(Path)); // the existing file is not removed
}

TEST(DataFolderSetupTest, WithoutTheProcedurePackNothingIsLeftBehind) {
  const QString Folder = Testing::Home() + QStringLiteral("Data");
  DatabaseSetup::TSetupOptions O = Options();
  // Neither the file nor its folder exists. The test expects the error to name the missing pack
  // and no half-made hotel database to remain.
  O.PackPath = Testing::Home() + QStringLiteral("yok/mtsFBPRC.azt");
  try {
    DatabaseSetup::SetupDataFolder(Folder, O);
    ADD_FAILURE() << "the set-up ran without a pack";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message.contains(QStringLiteral("Yordam paketi bulunamadı"))) << E.Message.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FDB")));
  // A damaged pack: the procedures do not load, the set-up fails, the file goes.
  WriteFileBytes(Testing::Home() + QStringLiteral("mtsFBPRC.azt"), QByteArray("\x00\x08mtsFBPRC\x01", 11));
  // This pack file exists but is far too short to hold the procedures. Its bytes were written with
  // an explicit length because the first one is zero and would end a C string at once.
  O.PackPath = Testing::Home() + QStringLiteral("mtsFBPRC.azt");
  EXPECT_THROW(DatabaseSetup::CreateHotelDatabase(Folder + QStringLiteral("/MISAFIRA.FDB"), O), Exception);
  EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FDB")));
}

TEST(HotelDatabaseFixtureTest, EveryCallGivesAnIndependentCopy) {
  // Two separate names at the same level, both below the test's home. The row committed to A must
  // not show up in B, which is what allows the tests to change their databases freely.
  const QString A = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("A.FDB"));
  const QString B = Testing::HotelDatabase(Testing::THotelDbLevel::Current, QStringLiteral("B.FDB"));
  EXPECT_TRUE(A.startsWith(Testing::Home()));
  {
    auto C = Open(A);
    C->StartTransaction();
    Exec(*C, QStringLiteral("INSERT INTO ODA_TIP (BLOTKODU, TANIMI) VALUES (1, 'DBL')"));
    C->Commit(false);
  }
  auto D = Open(B);
  EXPECT_EQ(One(*D, QStringLiteral("SELECT COUNT(*) FROM ODA_TIP")).toInt(), 0);
  auto F = Open(Testing::FileDatabase());
  EXPECT_EQ(One(*F, QStringLiteral("SELECT COUNT(*) FROM DOSYA")).toInt(), 0);
}

TEST(HotelDatabaseTest, StayRoomAndGuestListsAndChequeAccounts) {
  auto C = Open(Testing::HotelDatabase());
  C->StartTransaction();
  Exec(*C, QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO) VALUES (1, '101')"));
  Exec(*C, QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO) VALUES (2, '102')"));
  // The guests are crossed with the rooms on purpose: guest 1 stays in room 102 and guest 2 in
  // room 101. The room list comes out as 101, 102 and the guest list as Ayşe, then Ali, so each
  // has an order of its own. The third link belongs to stay 8 and must not appear in stay 7.
  Exec(*C, QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, N_TCKIMLIKNO) VALUES (1, 'Ayşe', 'Şahin', '11111111110')"));
  Exec(*C, QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, N_TCKIMLIKNO) VALUES (2, 'Ali', 'Kaya', '22222222220')"));
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, REZERVE) VALUES (7, 0)"));
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU) VALUES (1, 7, 1, 2)"));
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU) VALUES (2, 7, 2, 1)"));
  Exec(*C, QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU) VALUES (3, 8, 2, 1)"));
  EXPECT_EQ(Rows(*C, QStringLiteral("SELECT BLRZNO, SONUC FROM ODALIST(7)")),
            (QVector<QVector<QVariant>>{{7, QStringLiteral("101, 102")}}));
  EXPECT_EQ(One(*C, QStringLiteral("SELECT SONUC FROM ODALIST(99)")).toString(), QString());
  // One row per guest with that guest's identity number, while SONUC repeats the names of all
  // guests of the stay in each row.
  const auto G = Rows(*C, QStringLiteral("SELECT BLRZNO, TCKIMLIK, SONUC FROM MISAFIRLIST(7)"));
  ASSERT_EQ(G.size(), 2);
  EXPECT_EQ(G[0][1].toString(), QStringLiteral("11111111110"));
  EXPECT_EQ(G[1][1].toString(), QStringLiteral("22222222220"));
  EXPECT_EQ(G[0][2].toString(), QStringLiteral("Ayşe Şahin, Ali Kaya"));
  // The in-house check: stays one of whose guests has an identity number.
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM REZERVASYON R WHERE R.REZERVE = 0 AND EXISTS "
                                   "(SELECT 1 FROM MISAFIRLIST(R.BLRZKODU) M WHERE M.TCKIMLIK = ?)"),
                {QStringLiteral("22222222220")})
                .toInt(),
            1);
  Exec(*C, QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES (1, 'C1', 'Veli', 'Demir', 'Demir Ltd')"));
  Exec(*C, QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, UNVANI) VALUES (2, 'C2', 'Ciro AŞ')"));
  // Document 1 comes from account 1 and is passed on to account 2, so it fills both the G and the
  // C columns. Document 2 is of kind 3 and has one account, which belongs on the C side; its G
  // columns stay NULL.
  Exec(*C, QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_TURU, EVRAK_DURUMU, BLCRKODU, CIROBLCRKODU) VALUES (1, 1, 0, 1, 2)"));
  Exec(*C, QStringLiteral("INSERT INTO CEK_SENET (BLKODU, EVRAK_TURU, EVRAK_DURUMU, BLCRKODU) VALUES (2, 3, 0, 2)"));
  const auto Cs = Rows(*C, QStringLiteral(
      "SELECT C.BLKODU, CR.BLKODU, CR.GCARIKODU, CR.GADI_SOYADI, CR.CCARIKODU, CR.CTICARI_UNVANI FROM CEK_SENET C "
      "LEFT JOIN CSCARIBUL(C.BLKODU, C.EVRAK_TURU, C.BLCRKODU, C.CIROBLCRKODU, C.EVRAK_DURUMU) CR "
      "ON CR.BLKODU = C.BLKODU ORDER BY C.BLKODU"));
  ASSERT_EQ(Cs.size(), 2);
  // The G side joins first name and surname with a blank, and the C side shows the trade name of
  // the account in CIROBLCRKODU.
  EXPECT_EQ(Cs[0], (QVector<QVariant>{1, 1, QStringLiteral("C1"), QStringLiteral("Veli Demir"), QStringLiteral("C2"),
                                      QStringLiteral("Ciro AŞ")}));
  EXPECT_TRUE(Cs[1][2].isNull());
  EXPECT_EQ(Cs[1][4].toString(), QStringLiteral("C2"));
  C->Rollback(false);
}

// What a restored copy may replace: a database of the kind the name holds, of this
// installation's version or an older one.
TEST(RestoredDatabaseTest, ACopyTakesOnlyThePlaceOfItsOwnKindAndVersion) {
  const QString Newer = Testing::Home() + QStringLiteral("yeni.fdb");
  ASSERT_TRUE(QFile::copy(Testing::HotelDatabase(), Newer));
  // Raises the version far above what this installation knows. The temporary connection lasts
  // until the end of the statement, so the file is released before it is opened again below.
  DatabaseSetup::SetSchemaVersion(*Open(Newer), 999);
  struct TCase {
    const char *Name;
    QString Copy;
    const char *Live, *Says; // Says empty: it may
  } Cases[] = {
      {"the hotel database", Testing::HotelDatabase(), "MISAFIRA.FDB", ""},
      {"an older hotel database", Testing::HotelDatabase(Testing::THotelDbLevel::Base), "MISAFIRA.FDB", ""},
      {"the file database", Testing::FileDatabase(), "DOSYA.FDB", ""},
      {"the file database for the hotel's", Testing::FileDatabase(), "MISAFIRA.FDB",
       "Bu yedek bir otel veritabanı yedeği değil: tablolarının hiçbiri yok."},
      {"the hotel database for the files'", Testing::HotelDatabase(), "DOSYA.FDB",
       "Bu yedek bir dosya veritabanı yedeği değil: tablolarının hiçbiri yok."},
      {"a newer hotel database", Newer, "MISAFIRA.FDB",
       "Veritabanı sürümü 999; bu kurulumun sürümü 19. Veritabanını programın daha yeni bir sürümü güncellemiş; bu "
       "sürümle kullanılamaz."},
      {"another name", Testing::HotelDatabase(), "BASKA.FDB",
       "BASKA.FDB programın veritabanlarından biri değil; yalnızca MISAFIRA.FDB ve DOSYA.FDB geri yüklenir."},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Con = Open(C.Copy);
    // The decision uses the open connection and the file name in the path; the folder /veri is
    // merely text here and is not opened. An empty answer means that the copy may take the place.
    // An older hotel database passes, while a newer one, the wrong kind and an unknown name each
    // give their own reason.
    EXPECT_EQ(DatabaseSetup::RestoredDatabaseProblem(*Con, QStringLiteral("/veri/") + QLatin1String(C.Live)).toStdString(),
              C.Says);
  }
}

#ifdef MISAFIRA_DBSETUP_EXE
namespace {
// Code stays -1 unless the program ended by itself, so a crash or a kill cannot be taken for one
// of its exit codes 0, 1 and 2.
struct TRun {
  int Code = -1;
  QString Out, Err;
};
// Starts the real set-up program and waits for its end. Both output channels are decoded with the
// test's own locale, so the Turkish messages can be compared as text.
TRun RunSetup(const QStringList &AArgs, const QProcessEnvironment &AEnv = QProcessEnvironment::systemEnvironment()) {
  QProcess P;
  P.setProcessEnvironment(AEnv);
  P.start(Testing::BuildPath(MISAFIRA_DBSETUP_EXE), AArgs);
  // A program that hangs is ended by force after two minutes and waited for again, so the process
  // is gone before QProcess is destroyed. The run then reports -1.
  if (!P.waitForFinished(120000)) {
    ADD_FAILURE() << "the set-up did not end within two minutes (hangs)";
    P.kill();
    P.waitForFinished();
  }
  return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromLocal8Bit(P.readAllStandardOutput()),
          QString::fromLocal8Bit(P.readAllStandardError())};
}

// The environment of a set-up with an engine configuration of its own (below ACache), as a
// user's first run has. The lock folder's name there leads to the runtime folder that this
// test process uses too: the set-up meets a process of ours that stays attached, as one
// run beside the program does.
QProcessEnvironment OwnEngineEnv(const QString &ACache) {
  QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
  // These two variables would point the program at the engine set-up of the test process. Without
  // them it has to build its own below the given cache folder.
  E.remove(QStringLiteral("FIREBIRD"));
  E.remove(QStringLiteral("FIREBIRD_LOCK"));
  E.insert(QStringLiteral("XDG_CACHE_HOME"), ACache);
  return E;
}

// The whole hotel database as the set-up makes it: 38 tables, version 19, the five
// stored procedures, forced writes on.
void ExpectWholeHotelDatabase(const QString &APath) {
  auto C = Open(APath);
  QStringList All = BaseTables + BlockTables;
  All.sort();
  EXPECT_EQ(Tables(*C), All);
  EXPECT_EQ(Tables(*C).size(), 38);
  EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")).toInt(),
            5);
  EXPECT_EQ(One(*C, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
}
} // namespace

TEST(SetupProgramTest, CreatesBothDatabasesAndReportsFailures) {
  const QString Folder = Testing::Home() + QStringLiteral("veri");
  // The only argument is the data folder, which does not exist yet; the program has to create it.
  TRun R = RunSetup({Folder});
  ASSERT_EQ(R.Code, 0) << R.Err.toStdString();
  EXPECT_TRUE(R.Out.contains(QStringLiteral("Veritabanları hazır")));
  {
    auto C = Open(Folder + QStringLiteral("/MISAFIRA.FDB"));
    EXPECT_EQ(DatabaseSetup::SchemaVersion(*C), 19);
    EXPECT_TRUE(Tables(*C).contains(QStringLiteral("OTEL_AKBS")));
  }
  EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/DOSYA.FDB")));
  // The program found the pack beside itself; the runner's log is in the data folder.
  EXPECT_TRUE(DatabaseSetup::UpdateLogErrors(Folder + QStringLiteral("/DBUpdate/MISAFIRA.Log")).isEmpty());
  EXPECT_TRUE(Cp1254ToString(ReadFileBytes(Folder + QStringLiteral("/DBUpdate/MISAFIRA.Log")))
                  .startsWith(QStringLiteral("Update Database Version : 1 (")));
  // Again: nothing is touched, still success.
  R = RunSetup({Folder});
  EXPECT_EQ(R.Code, 0);
  EXPECT_TRUE(R.Out.contains(QStringLiteral("zaten var")));
  // No folder, an unknown switch, a password variable that is not set: usage errors.
  EXPECT_EQ(RunSetup({}).Code, 2);
  EXPECT_EQ(RunSetup({QStringLiteral("--bilinmeyen"), Folder}).Code, 2);
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  // Makes sure that the variable is absent even where the tests run in an environment that happens
  // to define it.
  Env.remove(QStringLiteral("MISAFIRA_YOK_PAROLA"));
  EXPECT_EQ(RunSetup({QStringLiteral("--parola-ortam"), QStringLiteral("MISAFIRA_YOK_PAROLA"), Folder}, Env).Code, 2);
  // A folder that cannot be made: failure with a Turkish message.
  QFile Block(Testing::Home() + QStringLiteral("dosya"));
  ASSERT_TRUE(Block.open(QIODevice::WriteOnly));
  Block.close();
  // The parent of the wanted folder is a plain file. This failure gives exit code 1, unlike the 2
  // of a wrong command line, and the message goes to the error channel.
  R = RunSetup({Testing::Home() + QStringLiteral("dosya/alt")});
  EXPECT_EQ(R.Code, 1);
  EXPECT_TRUE(R.Err.startsWith(QStringLiteral("Hata: Veri klasörü oluşturulamadı"))) << R.Err.toStdString();
}

TEST(SetupProgramTest, AKilledRunLeavesAWholeDatabaseOrNoneAndTheNextRunFinishes) {
  const QProcessEnvironment Env = OwnEngineEnv(Testing::Home() + QStringLiteral("cache"));
  // Three delays meant to catch the run at different stages. How far it has come depends on the
  // machine, so the checks after the kill accept every stage, up to a run that has already
  // finished.
  for (const int Ms : {100, 500, 1200}) {
    SCOPED_TRACE(Ms);
    // A folder of its own for each delay, but one engine configuration for all of them: the later
    // runs also find what an earlier, killed run left in the cache.
    const QString Folder = Testing::Home() + QStringLiteral("veri%1").arg(Ms);
    {
      QProcess P;
      P.setProcessEnvironment(Env);
      P.start(Testing::BuildPath(MISAFIRA_DBSETUP_EXE), {Folder});
      ASSERT_TRUE(P.waitForStarted());
      QThread::msleep(Ms);
      P.kill();
      // Waits until the process has really ended, so it no longer holds the files that are opened
      // next.
      ASSERT_TRUE(P.waitForFinished(30000));
    }
    // Under the final names: a whole database or nothing.
    if (QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FDB"))) {
      // The function returns a description of the problem, and an empty text means that there is
      // none. Compared as a std::string, the description appears readable in a failure.
      EXPECT_EQ(DatabaseSetup::HotelDatabaseProblem(Folder + QStringLiteral("/MISAFIRA.FDB"), Options()).toStdString(), "");
    }
    if (QFileInfo::exists(Folder + QStringLiteral("/DOSYA.FDB"))) {
      EXPECT_EQ(DatabaseSetup::FileDatabaseProblem(Folder + QStringLiteral("/DOSYA.FDB"), Options()).toStdString(), "");
    }
    // The same folder without any tidying in between: the next run alone has to deal with what the
    // killed one left.
    const TRun R = RunSetup({Folder}, Env);
    ASSERT_EQ(R.Code, 0) << R.Out.toStdString() << R.Err.toStdString();
    ExpectWholeHotelDatabase(Folder + QStringLiteral("/MISAFIRA.FDB"));
    EXPECT_EQ(DatabaseSetup::FileDatabaseProblem(Folder + QStringLiteral("/DOSYA.FDB"), Options()).toStdString(), "");
    // The half-built files of the killed run are gone.
    EXPECT_EQ(QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("DBUpdate"), QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
  }
}

TEST(SetupProgramTest, AFileThatIsNotAWholeDatabaseIsReportedAndLeftAsItIs) {
  // 64 KiB with a fixed seed, so the engine is given the same meaningless content on each run.
  QByteArray Random(64 * 1024, '\0');
  QRandomGenerator Gen(12);
  for (char &B : Random)
    B = char(Gen.bounded(256));
  struct TCase {
    const char *Name;
    // The lambdas return nothing because the ASSERT macros used in them leave the function with a
    // plain return. Such a failure ends the lambda only; the case itself goes on.
    std::function<void(const QString &)> Make; // makes MISAFIRA.FDB
    const char *Says;
    bool EngineOpensIt; // a Firebird database: the engine may touch its header
  };
  const TCase Cases[] = {
      {"zero bytes", [](const QString &P) { WriteFileBytes(P, QByteArray()); }, "Dosya boş", false},
      {"random bytes", [&](const QString &P) { WriteFileBytes(P, Random); }, "Firebird veritabanı olarak açılamadı",
       false},
      {"a folder", [](const QString &P) { ASSERT_TRUE(QDir().mkpath(P + QStringLiteral("/içerik"))); }, "klasöre ait",
       false},
      {"the file database", [](const QString &P) { ASSERT_TRUE(QFile::copy(Testing::FileDatabase(), P)); },
       "bir otel veritabanı değil", true},
      {"a hotel database at version 0",
       [](const QString &P) { ASSERT_TRUE(QFile::copy(Testing::HotelDatabase(Testing::THotelDbLevel::Base), P)); },
       "sürümü 0; bu kurulumun sürümü 19", true},
      {"a hotel database of a newer program version",
       [](const QString &P) {
         ASSERT_TRUE(QFile::copy(Testing::HotelDatabase(), P));
         // The database is whole and only its version is too high, so it is the version check that
         // must turn it away and not the check for its tables.
         DatabaseSetup::SetSchemaVersion(*Open(P), 999);
       },
       "sürümü 999; bu kurulumun sürümü 19. Veritabanını programın daha yeni bir sürümü güncellemiş; bu sürümle "
       "kullanılamaz.",
       true},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new home for each case keeps the MISAFIRA.FDB of the case before out of the way.
    Testing::NewHome();
    const QString Folder = Testing::Home() + QStringLiteral("veri");
    const QString Path = Folder + QStringLiteral("/MISAFIRA.FDB");
    ASSERT_TRUE(QDir().mkpath(Folder));
    Case.Make(Path);
    // The content can be kept for comparison only where the name is a plain file. For a database
    // that the engine opens, the size is compared instead, because opening may change the header;
    // the folder is judged by its entries.
    const QByteArray Before = QFileInfo(Path).isFile() ? ReadFileBytes(Path) : QByteArray();
    const qint64 Size = QFileInfo(Path).size();
    // The second run shows that the first one neither repaired nor replaced the file: the same
    // complaint must come back with the same exit code.
    for (int Run = 0; Run < 2; ++Run) { // every run says so again
      const TRun R = RunSetup({Folder});
      EXPECT_EQ(R.Code, 1) << R.Out.toStdString();
      EXPECT_TRUE(R.Err.startsWith(QStringLiteral("Hata: Otel veritabanı kullanılamıyor: ") + Path))
          << R.Err.toStdString();
      EXPECT_TRUE(R.Err.contains(QString::fromUtf8(Case.Says))) << R.Err.toStdString();
      EXPECT_TRUE(R.Err.contains(QStringLiteral("Dosyaya dokunulmadı."))) << R.Err.toStdString();
      EXPECT_FALSE(R.Out.contains(QStringLiteral("Veritabanları hazır")));
    }
    // Left as it was; the file database beside it is made all the same.
    if (QLatin1String(Case.Name) == QLatin1String("a folder"))
      EXPECT_EQ(QDir(Path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("içerik")});
    else if (Case.EngineOpensIt)
      EXPECT_EQ(QFileInfo(Path).size(), Size);
    else
      EXPECT_EQ(ReadFileBytes(Path), Before);
    // One unusable database does not stop the other from being made, even though the run as a
    // whole ends with code 1.
    EXPECT_EQ(DatabaseSetup::FileDatabaseProblem(Folder + QStringLiteral("/DOSYA.FDB"), Options()).toStdString(), "");
  }
}

TEST(SetupProgramTest, ADataFolderWithTurkishLettersUnderTheCLocale) {
  const QString Folder = Testing::Home() + QStringLiteral("Otel Verileri/Şişli İğneada");
  // The cache path has a Turkish letter as well, so the engine's own files are subject to the same
  // test as the data folder.
  QProcessEnvironment Env = OwnEngineEnv(Testing::Home() + QStringLiteral("önbellek"));
  // LC_ALL overrides the single locale settings and LANG is the fallback, so the program sees the
  // plain C locale, in which non-ASCII file names are easily mangled.
  Env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  Env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  for (int Run = 0; Run < 2; ++Run) { // made, then checked
    const TRun R = RunSetup({Folder}, Env);
    ASSERT_EQ(R.Code, 0) << R.Out.toStdString() << R.Err.toStdString();
    // The folder must also come out unharmed in the message. Were its letters replaced on the way,
    // the databases would lie under another name and the checks after the loop would not find
    // them.
    EXPECT_TRUE(R.Out.contains(QStringLiteral("Veritabanları hazır: ") + Folder)) << R.Out.toStdString();
  }
  ExpectWholeHotelDatabase(Folder + QStringLiteral("/MISAFIRA.FDB"));
  EXPECT_EQ(DatabaseSetup::FileDatabaseProblem(Folder + QStringLiteral("/DOSYA.FDB"), Options()).toStdString(), "");
}
#endif

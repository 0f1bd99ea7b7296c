/*
 * Runs the database update against databases made for the purpose and checks what it leaves
 * behind: the stored version, the columns and procedures, the log lines and the messages shown. A
 * typical case makes a database at a chosen version, writes a procedure pack beside the program if
 * a reload is wanted, fills a holder with named blocks and calls ExecuteUpdate, then compares the
 * returned counts with the database and the log. The pack must be in place before the call, since
 * a missing one is passed over in silence. The later cases need no update run: they check log
 * names, dialect rewriting, block text parsing and the pack format.
 */
#include "dklib/core/dbadmin/tests/DkDBUpdateTestDb.h"

#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QRegularExpression>

using namespace DkGenel;
using namespace DkDBUpdateTest;

namespace {

// Blocks "1" .. "17": each records the version it starts at and adds a column to T.
void FillNumberedBlocks(TJvMultiStringHolder &AHolder, int ALast = 17) {
  // The INSERT has to stand before the ALTER and read the generator with a step of 0, which
  // returns the value without moving it. Block 6 on a database at 5 therefore records 5, since its
  // own number is stored only after its statements. The tests that delete or count statements rely
  // on this order of two per block.
  for (int N = 1; N <= ALast; ++N) {
    TJvMultiStringHolderCollectionItem *Item = AHolder.Add(QString::number(N));
    Item->Strings()->Add(QStringLiteral("INSERT INTO SEEN SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE"));
    Item->Strings()->Add(QStringLiteral("ALTER TABLE T ADD C%1 INTEGER").arg(N));
  }
}

// Picks the numbers out of the block heading lines, in log order. The pattern takes digits only,
// so the heading of a repeating block such as "Tekrar" is left out, as are the OK and Error lines.
QStringList VersionLines(const QStringList &ALog) {
  QStringList R;
  static const QRegularExpression Re(QStringLiteral("^Update Database Version : (\\d+) \\((.+)\\)$"));
  for (const QString &L : ALog)
    if (const auto M = Re.match(L); M.hasMatch())
      R << M.captured(1);
  return R;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Blocks and versions.

TEST_F(UpdateDbTest, AtVersionFiveBlocksSixToSeventeenRunInOrderAndProceduresReloadOnce) {
  // With the version at 5, blocks 1 to 5 count as done and 6 to 17 remain, which gives the 12
  // blocks expected below.
  MakeDatabase(5);
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText());
  TJvMultiStringHolder H;
  FillNumberedBlocks(H);

  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());

  EXPECT_EQ(R.StartVersion, 5);
  EXPECT_EQ(R.BlocksRun, 12);
  EXPECT_EQ(R.StatementsFailed, 0);
  EXPECT_EQ(Version(), 17);
  // C1 to C5 must be absent although the version says those blocks ran, because the test database
  // never had them. That shows the skipped blocks were really skipped and not run with their
  // errors hidden.
  for (int N = 1; N <= 17; ++N)
    EXPECT_EQ(HasColumn("T", QStringLiteral("C%1").arg(N)), N > 5) << N;
  // Each block started at the number of the block before it.
  auto Other = OpenConnection(Path);
  // Reading through a second connection shows only what the update has committed, so rows left in
  // an open transaction would be missed here.
  std::unique_ptr<DbDriver::IDbStatement> St = Other->DbConnection()->Prepare("SELECT V FROM SEEN ORDER BY V");
  St->Execute({});
  QList<qint64> SeenVersions;
  while (St->Fetch())
    SeenVersions << St->AsInt64(0);
  St->CloseCursor();
  // Block 6 saw 5 and block 17 saw 16. A version stored once at the end of the run would have
  // given 5 twelve times.
  EXPECT_EQ(SeenVersions, (QList<qint64>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

  const QStringList Log = LogLines();
  EXPECT_EQ(VersionLines(Log), (QStringList{"6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}));
  // Three lines a block: the heading and one line for each of its two statements.
  EXPECT_EQ(Log.size(), 12 * 3);
  // The statement is followed by one blank in the log, and the comparison is exact, so the blank
  // at the end belongs to the expected text.
  EXPECT_EQ(Log[1], "OK......:  INSERT INTO SEEN SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE ");
  EXPECT_EQ(Log[2], "OK......:  ALTER TABLE T ADD C6 INTEGER ");

  // The pack's section ran once: its procedures replace every earlier one.
  EXPECT_TRUE(R.ProceduresReloaded);
  EXPECT_EQ(Count("RELOADS"), 1);
  EXPECT_TRUE(HasProcedure("PACKPROC"));
  EXPECT_TRUE(HasProcedure("SP_GEN_ID"));
  EXPECT_FALSE(HasProcedure("OLDPROC"));
  // The pack's collation and character set are the database's.
  EXPECT_EQ(Seen("SELECT COUNT(*) FROM PACKPROC WHERE V = 'PAKET'").toInt(), 1);
  // The unpacked text does not stay beside the pack.
  EXPECT_FALSE(QFile::exists(Testing::Home() + "mtsFBPRC"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  // The translation switch is global and the reload turns it off while the pack script runs. It
  // must be on again afterwards, or later SQL in the same process would go out untranslated.
  EXPECT_TRUE(gDkTranslateSQL);
}

// The version equals the highest block number, so no block is due. The reload depends on a
// numbered block having run, which is why the pack is left alone even though it is present and its
// section is named.
TEST_F(UpdateDbTest, AtTheLatestVersionNothingRunsButTheLogIsCreatedOrKept) {
  MakeDatabase(17);
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText());
  TJvMultiStringHolder H;
  FillNumberedBlocks(H);

  auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_EQ(R.BlocksRun, 0);
  ASSERT_TRUE(QFile::exists(LogPath()));
  // The log is opened before it is known whether a block is due, so the file exists but has no
  // heading in it.
  EXPECT_EQ(QFileInfo(LogPath()).size(), 0);
  EXPECT_EQ(Version(), 17);
  EXPECT_EQ(Count("SEEN"), 0);
  EXPECT_FALSE(R.ProceduresReloaded);
  EXPECT_EQ(Count("RELOADS"), 0);
  EXPECT_TRUE(HasProcedure("OLDPROC"));

  // An existing log is appended to, never replaced.
  WriteFileBytes(LogPath(), "earlier line\r\n");
  R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  // The one earlier line is still there and nothing follows it, as the second run had nothing to
  // log.
  EXPECT_EQ(LogLines(), QStringList{"earlier line"});
}

// A repeating block runs at every update, after the numbered blocks and their procedure
// reload, wherever it stands in the holder: it moves no version and reloads nothing, and
// it is logged under its name only when a statement of it failed.
TEST_F(UpdateDbTest, ARepeatingBlockRunsAtEveryUpdateAndMovesNoVersion) {
  MakeDatabase(15);
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText());
  TJvMultiStringHolder H;
  // It is added ahead of the numbered blocks on purpose: if holder order decided, it would run
  // before block 16.
  TJvMultiStringHolderCollectionItem *Tekrar = H.Add(QStringLiteral("Tekrar"));
  // It finds what the numbered blocks and the reload made, and records the version.
  Tekrar->Strings()->Add(QStringLiteral("INSERT INTO SEEN SELECT GEN_ID(VERSION_ID_GEN, 0) + 100 * COUNT(*) FROM "
                                        "RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PACKPROC'"));
  Tekrar->Strings()->Add(QStringLiteral("ALTER TABLE T ADD TEKRAR INTEGER"));
  FillNumberedBlocks(H);

  auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  // The repeating block is counted apart in RepeatingBlocksRun, so BlocksRun stays at 2 for blocks
  // 16 and 17.
  EXPECT_EQ(R.BlocksRun, 2);
  EXPECT_EQ(R.RepeatingBlocksRun, 1);
  EXPECT_EQ(R.StatementsFailed, 0);
  EXPECT_EQ(Version(), 17);
  EXPECT_EQ(Count("RELOADS"), 1);
  // The generator gives 17 and the one PACKPROC found adds 100. Run before the reload it would
  // have recorded 17, and before the numbered blocks 15.
  EXPECT_EQ(Seen("SELECT MAX(V) FROM SEEN").toInt(), 117); // after block 17 and the reload
  EXPECT_EQ(VersionLines(LogLines()), (QStringList{"16", "17"}));
  // Blocks 16 and 17 take three lines each. The repeating block had no failure, so it adds neither
  // a heading nor OK lines.
  EXPECT_EQ(LogLines().size(), 6);

  // Nothing numbered is left: it runs alone, its failing statement logged again.
  R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_EQ(R.BlocksRun, 0);
  EXPECT_EQ(R.RepeatingBlocksRun, 1);
  EXPECT_EQ(R.StatementsFailed, 1); // the column is there now
  EXPECT_FALSE(R.ProceduresReloaded);
  EXPECT_EQ(Count("RELOADS"), 1);
  EXPECT_EQ(Version(), 17);
  EXPECT_EQ(Count("SEEN"), 4); // blocks 16 and 17 once, the repeating block twice
  const QStringList Log = LogLines();
  // One failure brings the whole repeating block into the log: its heading, the INSERT that
  // succeeded and the ALTER that failed.
  ASSERT_EQ(Log.size(), 6 + 3);
  EXPECT_TRUE(Log[6].startsWith(QStringLiteral("Update Database Version : Tekrar ("))) << Log[6].toStdString();
  EXPECT_TRUE(Log[7].startsWith(QStringLiteral("OK......:  INSERT INTO SEEN"))) << Log[7].toStdString();
  EXPECT_TRUE(Log[8].startsWith(QStringLiteral("Error...:  ALTER TABLE T ADD TEKRAR INTEGER : "))) << Log[8].toStdString();
}

TEST_F(UpdateDbTest, AFailingStatementIsLoggedTheRestRunsAndTheVersionAdvances) {
  MakeDatabase(5);
  {
    // The column is added through a connection of its own, which the braces drop before the update
    // starts on Con.
    auto Setup = OpenConnection(Path);
    // The database has some of block 6's columns already.
    Setup->ExecSQL("ALTER TABLE AYAR ADD B INTEGER");
  }
  TJvMultiStringHolder H;
  // The statements build on each other: A must exist before it is set to 1, and C becomes A + 1 =
  // 2. This works only if a column is committed before the next statement uses it, and if the
  // failure on B does not undo A.
  TJvMultiStringHolderCollectionItem *B6 = H.Add("6");
  for (const char *S : {"ALTER TABLE AYAR ADD A INTEGER", "UPDATE AYAR SET A = 1", "ALTER TABLE AYAR ADD B INTEGER",
                        "ALTER TABLE AYAR ADD C INTEGER;", "UPDATE AYAR SET C = A + 1"})
    B6->Strings()->Add(S);
  H.Add("7")->Strings()->Add("ALTER TABLE AYAR ADD D INTEGER");

  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_EQ(R.StatementsFailed, 1);
  // Block 6 counts as done in spite of its failed statement, so the version passes 6 and block 7
  // runs. The failed statement is not tried again at the next update; the log is where it can be
  // found.
  EXPECT_EQ(Version(), 7);
  EXPECT_EQ(Seen("SELECT C FROM AYAR").toInt(), 2);
  EXPECT_TRUE(HasColumn("AYAR", "D"));

  const QStringList Log = LogLines();
  // Six lines for block 6, a heading and five statements, and two for block 7.
  ASSERT_EQ(Log.size(), 8);
  EXPECT_TRUE(Log[0].startsWith("Update Database Version : 6 ("));
  EXPECT_EQ(Log[1], "OK......:  ALTER TABLE AYAR ADD A INTEGER ");
  EXPECT_EQ(Log[2], "OK......:  UPDATE AYAR SET A = 1 ");
  EXPECT_TRUE(Log[3].startsWith("Error...:  ALTER TABLE AYAR ADD B INTEGER : ")) << Log[3].toStdString();
  EXPECT_TRUE(Log[3].contains("AYAR")) << Log[3].toStdString();
  // A semicolon at the end of a statement does no harm when it runs, and the log shows it as it
  // was written.
  EXPECT_EQ(Log[4], "OK......:  ALTER TABLE AYAR ADD C INTEGER; ");
  EXPECT_EQ(Log[5], "OK......:  UPDATE AYAR SET C = A + 1 ");
  EXPECT_TRUE(Log[6].startsWith("Update Database Version : 7 ("));
  EXPECT_EQ(Log[7], "OK......:  ALTER TABLE AYAR ADD D INTEGER ");
  // The engine's multi-line message is one log line.
  EXPECT_FALSE(LogLines().join("\n").contains("\n\n"));
  // No pack beside the program: no reload, and no message about it.
  EXPECT_FALSE(R.ProceduresReloaded);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(HasProcedure("OLDPROC"));
}

// Three stars have two meanings: alone on a line they ask for a commit, inside a statement they
// are replaced by the collation of the database.
TEST_F(UpdateDbTest, CommitMarkCommitsAndStarsInAStatementStandForTheCollation) {
  MakeDatabase(2);
  TJvMultiStringHolder H;
  TJvMultiStringHolderCollectionItem *B3 = H.Add("3");
  for (const char *S : {"ALTER TABLE AYAR ADD K SMALLINT",
                        "ALTER TABLE AYAR ADD ADI VARCHAR(20) CHARACTER SET WIN1254 COLLATE ***", "***",
                        "UPDATE AYAR SET K = 5, ADI = 'ŞAHİN'"})
    B3->Strings()->Add(QString::fromUtf8(S));

  DkDBUpdate::ExecuteUpdate(Con.get(), H, QString(), Settings());
  EXPECT_EQ(Seen("SELECT K FROM AYAR").toInt(), 5);
  // The column has the case and accent blind collation.
  EXPECT_EQ(Seen(QString::fromUtf8("SELECT COUNT(*) FROM AYAR WHERE ADI = 'şahin'")).toInt(), 1);
  const QStringList Log = LogLines();
  ASSERT_EQ(Log.size(), 4); // the commit mark is no statement
  EXPECT_EQ(Log[2], "OK......:  ALTER TABLE AYAR ADD ADI VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK_CI_AI ");
  // The log is in the ANSI code page.
  const QByteArray Raw = ReadFileBytes(LogPath());
  // In the Turkish ANSI code page Ş is the byte DE and İ is DD. The literal is split because a hex
  // escape takes in every hex digit after it, so the A of "AH" would otherwise become part of the
  // number.
  EXPECT_TRUE(Raw.contains(QByteArray("'\xDE" "AH\xDD" "N'")));
}

TEST_F(UpdateDbTest, BlockStatementsAndThePackScriptSkipTheDialectTranslation) {
  MakeDatabase(0);
  const QString Marked = "INSERT INTO SEEN_TXT VALUES ('x LEFT JOIN1 y')";
  // If the translation left this text alone, the checks below would pass without proving anything,
  // so the test stops here in that case.
  ASSERT_NE(TranslateSQL("IB", Marked), Marked); // the translation would change it
  WritePack(Testing::Home() + "mtsFBPRC.azt",
            TestPackText("INSERT INTO SEEN_TXT VALUES ('pack LEFT JOIN1');\r\n"));
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add(Marked);

  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_TRUE(R.ProceduresReloaded);
  // The marked words are inside a string value, so the stored row shows exactly which text reached
  // the engine. A translated statement would have stored something else and the count would be 0.
  EXPECT_EQ(Seen("SELECT COUNT(*) FROM SEEN_TXT WHERE S = 'x LEFT JOIN1 y'").toInt(), 1);
  EXPECT_EQ(Seen("SELECT COUNT(*) FROM SEEN_TXT WHERE S = 'pack LEFT JOIN1'").toInt(), 1);
  EXPECT_TRUE(gDkTranslateSQL);
}

TEST_F(UpdateDbTest, AFailingPackScriptIsShownTheTranslationComesBackAndTheRunEnds) {
  MakeDatabase(0);
  // The extra statement names a table that does not exist, which makes the script fail partway
  // through the reload.
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText("INSERT INTO NO_SUCH_TABLE VALUES (1);\r\n"));
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add("ALTER TABLE T ADD C1 INTEGER");

  DkDBUpdate::TDkDBUpdateResult R;
  // A failed reload is reported in the result and as a message, not thrown, so a caller has to
  // look at ReloadError. R is declared outside because the assignment happens inside the macro.
  EXPECT_NO_THROW(R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings()));
  EXPECT_FALSE(R.ProceduresReloaded);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("NO_SUCH_TABLE")) << Messages[0].toStdString();
  EXPECT_EQ(R.ReloadError, Messages[0]);
  EXPECT_TRUE(gDkTranslateSQL);
  // The version of block 1 is stored although the reload after it failed. The next update will
  // therefore not run the block again, and with no block due it will not reload either.
  EXPECT_EQ(Version(), 1);
}

TEST_F(UpdateDbTest, WithoutTheGeneratorEveryBlockRuns) {
  MakeDatabase(-1, false);
  TJvMultiStringHolder H;
  FillNumberedBlocks(H, 3);
  // Index 0 is the INSERT that reads the generator, which would fail here. Only the ALTER is left
  // in each block.
  H.Items(0)->Strings()->Delete(0); // the generator is missing: nothing to record
  H.Items(1)->Strings()->Delete(0);
  H.Items(2)->Strings()->Delete(0);
  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  // A missing generator reads as version 0, which makes every block from 1 on due.
  EXPECT_EQ(R.StartVersion, 0);
  EXPECT_EQ(R.BlocksRun, 3);
  EXPECT_TRUE(HasColumn("T", "C1"));
  EXPECT_TRUE(HasColumn("T", "C3"));
  // The version cannot be stored either: a second run runs them again.
  const auto R2 = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_EQ(R2.BlocksRun, 3);
  // All three ALTER statements fail because the first run already added C1 to C3. The blocks still
  // count as run.
  EXPECT_EQ(R2.StatementsFailed, 3);
}

TEST_F(UpdateDbTest, OldGeneratorSystemStoresTheVersionInGenIdt) {
  MakeDatabase(0);
  TJvMultiStringHolder H;
  FillNumberedBlocks(H, 4);
  auto S = Settings();
  // With this setting off the version is kept as a row in GEN_IDT and the generator is not
  // touched, so the row ends at 4 while Version() still gives 0.
  S.YeniGenSistemi = false;
  DkDBUpdate::ExecuteUpdate(Con.get(), H, QString(), S);
  EXPECT_EQ(Seen("SELECT GEN_VALUE FROM GEN_IDT WHERE GEN_NAME = 'VERSION_ID_GEN'").toInt(), 4);
  EXPECT_EQ(Version(), 0);
}

TEST_F(UpdateDbTest, AnEmptyHolderOnlyOpensTheLog) {
  MakeDatabase(0);
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText());
  TJvMultiStringHolder H;
  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "DOSYADB", Settings());
  EXPECT_EQ(R.BlocksRun, 0);
  EXPECT_TRUE(QFile::exists(LogPath()));
  // A section name alone does not start a reload. Without a block that ran, nothing from the pack
  // reaches the database.
  EXPECT_EQ(Count("SEEN_TXT"), 0);
  EXPECT_TRUE(HasProcedure("OLDPROC"));
}

TEST_F(UpdateDbTest, AStartLineInLowerCaseStillGivesTheSection) {
  MakeDatabase(0);
  QString Text = TestPackText();
  // Only the opening line changes. The closing line starts with "</[" and so does not match, which
  // leaves the two in different case, and the section must still be found.
  Text.replace("<[MISAFIRADB]>", "<[misafiradb]>");
  WritePack(Testing::Home() + "mtsFBPRC.azt", Text);
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add("ALTER TABLE T ADD C1 INTEGER");
  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_TRUE(R.ProceduresReloaded);
  EXPECT_TRUE(HasProcedure("PACKPROC"));
}

TEST_F(UpdateDbTest, AnEmptyBlockNameOrSectionLeavesTheProcedures) {
  MakeDatabase(0);
  WritePack(Testing::Home() + "mtsFBPRC.azt", TestPackText());
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add("ALTER TABLE T ADD C1 INTEGER");
  // Each of the two calls has a new block to run, so the missing reload comes from the section
  // name and not from an update with nothing to do.
  EXPECT_FALSE(DkDBUpdate::ExecuteUpdate(Con.get(), H, QString(), Settings()).ProceduresReloaded);
  H.Add("2")->Strings()->Add("ALTER TABLE T ADD C2 INTEGER");
  EXPECT_FALSE(DkDBUpdate::ExecuteUpdate(Con.get(), H, "NOSECTION", Settings()).ProceduresReloaded);
  EXPECT_TRUE(HasProcedure("OLDPROC"));
  EXPECT_FALSE(HasProcedure("PACKPROC"));
  // A section that the pack does not have is passed over without a message, unlike a pack that
  // cannot be read.
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Version(), 2);
}

TEST_F(UpdateDbTest, ADamagedPackIsReportedAndLeavesTheProcedures) {
  MakeDatabase(0);
  QByteArray Pack = DkAzt::PackEntry(QString(), "mtsFBPRC", TestPackText().toUtf8());
  // Cutting the end leaves the header whole but the compressed data shorter than its stated size,
  // so the pack is refused before any of its script can run.
  Pack.chop(10);
  WriteFileBytes(Testing::Home() + "mtsFBPRC.azt", Pack);
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add("ALTER TABLE T ADD C1 INTEGER");
  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, "MISAFIRADB", Settings());
  EXPECT_FALSE(R.ProceduresReloaded);
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_TRUE(HasProcedure("OLDPROC"));
  EXPECT_TRUE(gDkTranslateSQL);
  // The blocks run before the pack is read, so the damage costs only the reload and the version
  // still moves to 1.
  EXPECT_EQ(Version(), 1);
}

TEST_F(UpdateDbTest, BadBlockNamesAndAnUnwritableLogFolderStopTheRun) {
  MakeDatabase(0);
  TJvMultiStringHolder H;
  H.Add("1")->Strings()->Add("ALTER TABLE T ADD C1 INTEGER");
  // "iki" is neither a number nor the name of a repeating block. Names are converted only when
  // their turn comes, so block 1 has already run and stored its version when the exception leaves
  // the call.
  H.Add("iki")->Strings()->Add("ALTER TABLE T ADD C2 INTEGER");
  EXPECT_THROW(DkDBUpdate::ExecuteUpdate(Con.get(), H, QString(), Settings()), EConvertError);
  EXPECT_TRUE(HasColumn("T", "C1"));
  EXPECT_FALSE(HasColumn("T", "C2"));

  // A file where the log folder should be: nothing runs.
  TJvMultiStringHolder H3;
  H3.Add("3")->Strings()->Add("ALTER TABLE T ADD C3 INTEGER");
  auto S = Settings();
  S.AyarDizini = Testing::Home() + "Blocked/";
  QDir().mkpath(S.AyarDizini);
  // A plain file with the name of the log folder keeps the folder from being made. The log has to
  // open before the first statement, so C3 must not appear.
  WriteFileBytes(S.AyarDizini + "DBUpdate", "x");
  EXPECT_THROW(DkDBUpdate::ExecuteUpdate(Con.get(), H3, QString(), S), EInOutError);
  EXPECT_FALSE(HasColumn("T", "C3"));
  // The 1 comes from the first run above. The second one stopped before it could store 3.
  EXPECT_EQ(Version(), 1);
}

TEST_F(UpdateDbTest, RunUpdatesTakesBlockTextAndAConnectionWithoutTransaction) {
  MakeDatabase(0);
  QDir().mkpath(Testing::Home() + "packs");
  WritePack(Testing::Home() + "packs/mtsFBPRC.azt", TestPackText());
  // The connection arrives without a transaction. RunUpdates has to work with one of its own and
  // hand the connection back as it was, which the check on Transaction() below confirms.
  Con->SetTransaction(nullptr);
  // The text holds what a block file may have: a comment before the first heading, semicolons, a
  // blank line between blocks and a commit mark. StatementsFailed at 0 shows that none of these
  // was sent to the engine as a statement.
  const QString Text = "-- hotel database\r\n[1]\r\nALTER TABLE T ADD C1 INTEGER;\r\n\r\n[2]\r\n"
                       "ALTER TABLE T ADD C2 INTEGER;\r\n***\r\nUPDATE AYAR SET BLKODU = 2;\r\n";
  const auto R = DkDBUpdate::RunUpdates(Con.get(), Text, "MISAFIRADB", Testing::Home() + "packs/mtsFBPRC.azt",
                                        Genel.get(), Testing::Home() + "Settings");
  EXPECT_EQ(R.BlocksRun, 2);
  EXPECT_EQ(R.StatementsFailed, 0);
  EXPECT_TRUE(R.ProceduresReloaded);
  EXPECT_EQ(Version(), 2);
  EXPECT_EQ(Seen("SELECT BLKODU FROM AYAR").toInt(), 2);
  EXPECT_EQ(Con->Transaction(), nullptr);
  // The settings folder was passed without a slash at its end, and the log still lands in the
  // usual place.
  EXPECT_EQ(R.LogFile, LogPath());
}

// ---------------------------------------------------------------------------------------
// Texts and names.

TEST(DkDBUpdateText, LogFileIsNamedAfterTheDatabaseFile) {
  // Only the last extension is dropped, so "otel.yedek.fdb" keeps its first dot. A server prefix
  // and a Windows path are cut off on any platform, and a name without an extension simply gets
  // ".Log".
  const std::pair<const char *, const char *> Cases[] = {
      {"/data/Database_FB/MISAFIRA.FDB", "MISAFIRA.Log"},
      {"127.0.0.1:C:\\Misafira\\Database_FB\\DOSYA.FDB", "DOSYA.Log"},
      {"otel.yedek.fdb", "otel.yedek.Log"},
      {"MISAFIRA", "MISAFIRA.Log"},
  };
  for (const auto &[Db, Name] : Cases) {
    TADConnection C;
    C.Params()->Add(QStringLiteral("Database=") + Db);
    EXPECT_EQ(DkDBUpdate::LogFileName(&C), Name) << Db;
  }
}

TEST(DkDBUpdateText, StatementAdaptationByDialect) {
  TDkGenelCmp G;
  G.DBCollate = "PXW_TURK_CI_AI";
  // The stars are replaced wherever they stand, inside quotes too, so a default value cannot hold
  // three literal stars.
  EXPECT_EQ(DkDBUpdate::AdaptStatement("ALTER TABLE A ADD B VARCHAR(40) COLLATE *** DEFAULT '***'", &G),
            "ALTER TABLE A ADD B VARCHAR(40) COLLATE PXW_TURK_CI_AI DEFAULT 'PXW_TURK_CI_AI'");
  // The path mark is left as it is here; it is replaced only in the SQL Server part below.
  EXPECT_EQ(DkDBUpdate::AdaptStatement("ALTER TABLE A ADD P VARCHAR(99) DEFAULT '[UTILSPATH]'", &G),
            "ALTER TABLE A ADD P VARCHAR(99) DEFAULT '[UTILSPATH]'");

  G.DatabaseType = dbtSQLServer;
  G.DBCollate = "Turkish_CI_AS";
  struct TCase {
    const char *In;
    bool Unicode;
    const char *Out;
  };
  const QString Utils = G.UtilsDizini();
  // Unicode turns VARCHAR into NVARCHAR but must not touch one that already has the N, or
  // NNVARCHAR would result. Without Unicode nothing is taken away: an NVARCHAR written in the
  // block stays.
  const TCase Cases[] = {
      {"ALTER TABLE A ADD B VARCHAR(40)", true, "ALTER TABLE A ADD B NVARCHAR(40)"},
      {"ALTER TABLE A ADD B NVARCHAR(40)", true, "ALTER TABLE A ADD B NVARCHAR(40)"},
      {"ALTER TABLE A ADD B VARCHAR(40)", false, "ALTER TABLE A ADD B VARCHAR(40)"},
      {"ALTER TABLE A ADD B NVARCHAR(40)", false, "ALTER TABLE A ADD B NVARCHAR(40)"},
      {"ALTER TABLE A ADD B VARCHAR(40) COLLATE ***", false, "ALTER TABLE A ADD B VARCHAR(40) COLLATE Turkish_CI_AS"},
  };
  for (const TCase &C : Cases) {
    G.SetDBIsUnicode(C.Unicode);
    EXPECT_EQ(DkDBUpdate::AdaptStatement(C.In, &G), C.Out) << C.In;
  }
  G.SetDBIsUnicode(false);
  // The mark in front of a file name becomes the folder, while the one that is the whole quoted
  // value stays. The folder comes from G, as it differs between machines.
  EXPECT_EQ(DkDBUpdate::AdaptStatement("EXEC X '[UTILSPATH]a.dll', '[UTILSPATH]'", &G),
            "EXEC X '" + Utils + "a.dll', '[UTILSPATH]'");
}

TEST(DkDBUpdateText, ProcedureTextAdaptationByDialect) {
  TDkGenelCmp G;
  G.DBCollate = "PXW_TURK_CI_AI";
  G.DBCharSet = "WIN1254";
  const QString Fb = "CREATE PROCEDURE P (A VARCHAR(5000) CHARACTER SET WIN1254 COLLATE PXW_TURK) AS BEGIN END^\r\n"
                     "CREATE TRIGGER T FOR X AS BEGIN END^";
  // On Firebird, CREATE becomes CREATE OR ALTER for procedures and triggers alike, so that an
  // object that already exists is replaced. PXW_TURK gives way to the collation of the database,
  // and the length of 5000 is kept.
  EXPECT_EQ(DkDBUpdate::AdaptProcedureText(Fb, &G),
            "CREATE OR ALTER PROCEDURE P (A VARCHAR(5000) CHARACTER SET WIN1254 COLLATE PXW_TURK_CI_AI) AS BEGIN "
            "END^\r\nCREATE OR ALTER TRIGGER T FOR X AS BEGIN END^");

  G.DatabaseType = dbtSQLServer;
  G.DBCollate = "Turkish_CI_AS";
  G.DBCharSet = "";
  const QString Ms = "CREATE PROCEDURE P @A VARCHAR(5000), @B NVARCHAR(10) WITH ENCRYPTION AS SELECT 1 COLLATE PXW_TURK";
  G.SetDBIsUnicode(true);
  // SQL Server allows at most 4000 in NVARCHAR(n), so VARCHAR(5000) has to shrink when it becomes
  // Unicode. WITH ENCRYPTION is removed in this case, and the blanks on both sides of it remain,
  // hence the two before AS.
  EXPECT_EQ(DkDBUpdate::AdaptProcedureText(Ms, &G),
            "CREATE PROCEDURE P @A NVARCHAR(4000), @B NVARCHAR(10)  AS SELECT 1 COLLATE Turkish_CI_AS");
  G.SetDBIsUnicode(false);
  // Without Unicode only the collation changes; the types, the length of 5000 and WITH ENCRYPTION
  // stay.
  EXPECT_EQ(DkDBUpdate::AdaptProcedureText(Ms, &G),
            "CREATE PROCEDURE P @A VARCHAR(5000), @B NVARCHAR(10) WITH ENCRYPTION AS SELECT 1 COLLATE Turkish_CI_AS");
}

TEST(DkDBUpdateText, HolderLoadsBlockFiles) {
  TJvMultiStringHolder H;
  // Lines before the first heading and after a closing line belong to no block. Comment and empty
  // lines are dropped, but blanks around a statement are kept, as is the commit mark. Both heading
  // forms, [1] and <[3]>, open a block, and block 2 stays in the holder although it has no
  // statements.
  H.LoadFromText("-- comment\r\nbefore\r\n[1]\r\nA;\r\n\r\n  B  \r\n***\r\n-- note\r\n[2]\r\n<[3]>\r\nC\r\n</[3]>\r\nafter");
  ASSERT_EQ(H.Count(), 3);
  EXPECT_EQ(H.Items(0)->Name, "1");
  EXPECT_EQ(H.Items(0)->Strings()->Text(), "A;\r\n  B  \r\n***\r\n");
  EXPECT_EQ(H.Items(1)->Name, "2");
  EXPECT_EQ(H.Items(1)->Strings()->Count(), 0);
  EXPECT_EQ(H.Items(2)->Name, "3");
  EXPECT_EQ(H.Items(2)->Strings()->Text(), "C\r\n");
  EXPECT_EQ(H.ItemByName("3"), H.Items(2));
}

// ---------------------------------------------------------------------------------------
// Packs.

TEST(DkAztPack, EntriesRoundTripWithFoldersAndOverwrite) {
  // At 100000 bytes the size does not fit in 16 bits, so the upper bytes of the size fields are
  // tested too.
  QByteArray Big;
  for (int I = 0; I < 100000; ++I)
    Big.append(char('a' + I % 26));
  const QByteArray Pack = DkAzt::PackEntry("", "mtsFBPRC", "CREATE PROCEDURE;") +
                          DkAzt::PackEntry("Alt\\Klasör", "büyük.txt", Big) + DkAzt::PackEntry("x/", "empty", "");
  // The layout: lengths, ANSI names, sizes little-endian, a zlib stream.
  EXPECT_EQ(quint8(Pack[0]), 0);
  // The header of the first entry can be counted out: folder length 0 at byte 0, name length 8 at
  // byte 1, the name in bytes 2 to 9, the unpacked size of 17 from byte 10, the packed size from
  // byte 14 and the compressed data from byte 18.
  EXPECT_EQ(quint8(Pack[1]), 8);
  EXPECT_EQ(Pack.mid(2, 8), "mtsFBPRC");
  EXPECT_EQ(quint8(Pack[10]), 17);
  EXPECT_EQ(quint8(Pack[18]), 0x78); // zlib header

  const auto Entries = DkAzt::ReadPack(Pack);
  ASSERT_EQ(Entries.size(), 3u);
  EXPECT_EQ(Entries[1].Folder, QString::fromUtf8("Alt\\Klasör"));
  EXPECT_EQ(Entries[1].Name, QString::fromUtf8("büyük.txt"));
  EXPECT_EQ(Entries[1].Data, Big);
  EXPECT_EQ(Entries[2].Data, "");

  const QString Dir = Testing::Home() + "out/";
  QDir().mkpath(Dir);
  // The old file has 36 bytes and the new text 17, so a write that did not cut the file first
  // would leave old text at the end.
  WriteFileBytes(Dir + "mtsFBPRC", "old text that is longer than the new");
  WriteFileBytes(Testing::Home() + "p.azt", Pack);
  DkAzt::UnpackFile(Testing::Home() + "p.azt", Dir);
  EXPECT_EQ(ReadFileBytes(Dir + "mtsFBPRC"), "CREATE PROCEDURE;");
  // The backslash in the stored folder becomes a directory level on disk, and the missing
  // directories are made while unpacking.
  EXPECT_EQ(ReadFileBytes(Dir + QString::fromUtf8("Alt/Klasör/büyük.txt")), Big);
  EXPECT_TRUE(QFile::exists(Dir + "x/empty"));
}

TEST(DkAztPack, DamagedPacksAndEntriesOutsideTheTargetAreRefused) {
  const QByteArray Good = DkAzt::PackEntry("", "a", "some text");
  QByteArray BadZlib = Good;
  // A zlib stream ends in a checksum of four bytes, so the sixth byte from the end is still
  // compressed data. Changing it must show up while unpacking or in the checksum.
  BadZlib[BadZlib.size() - 6] = char(BadZlib[BadZlib.size() - 6] ^ 0x55);
  QByteArray BadSize = Good;
  // With a name of one letter the unpacked size takes bytes 3 to 6, and byte 7 is the lowest byte
  // of the packed size. It now claims 127 bytes, more than the entry has left.
  BadSize[7] = char(0x7F); // packed size far beyond the file
  // The last case adds a single byte of value 3 after a good entry. It reads as the start of
  // another entry with a folder name of three letters that is not there, so leftover bytes make
  // the whole pack invalid.
  for (const QByteArray &Bad : {Good.left(Good.size() - 1), Good.left(5), BadZlib, BadSize, Good + QByteArray(1, 3)})
    EXPECT_THROW(DkAzt::ReadPack(Bad), EInOutError);

  const QString Dir = Testing::Home() + "target/";
  QDir().mkpath(Dir);
  // An entry may only land below the target folder. The pairs try a parent folder, a way down and
  // back up, an absolute path, a drive, a path inside the name and a name that is itself the
  // parent.
  for (const auto &[Folder, Name] : std::initializer_list<std::pair<QString, QString>>{
           {"..", "evil"}, {"a\\..\\..", "evil"}, {"/tmp", "evil"}, {"C:\\", "evil"}, {"", "../evil"}, {"", ".."}}) {
    WriteFileBytes(Testing::Home() + "evil.azt", DkAzt::PackEntry(Folder, Name, "x"));
    EXPECT_THROW(DkAzt::UnpackFile(Testing::Home() + "evil.azt", Dir), EInOutError) << Folder.toStdString();
  }
  // This is where the entries that climb one level out of "target/" would have been written.
  EXPECT_FALSE(QFile::exists(Testing::Home() + "evil"));
}

#ifdef MISAFIRA_FB_PACK
// The pack the build makes from the hotel database's pack source.
TEST(DkAztPack, TheBuiltPackHoldsThePackSource) {
  const QString Pack = Testing::BuildPath(MISAFIRA_FB_PACK);
  ASSERT_TRUE(QFile::exists(Pack));
  const auto Entries = DkAzt::ReadPack(ReadFileBytes(Pack));
  ASSERT_EQ(Entries.size(), 1u);
  EXPECT_EQ(Entries[0].Folder, "");
  EXPECT_EQ(Entries[0].Name, "mtsFBPRC");
  const QString Source = ReadTextFile(Testing::BuildPath(MISAFIRA_DATABASE_DIR) + "/ProcPack_FB.sql");
  // The packed bytes are decoded before the comparison, so it is the text that must agree with the
  // source file.
  EXPECT_EQ(DecodeText(Entries[0].Data), Source);
  EXPECT_TRUE(Source.contains("<[MISAFIRADB]>"));
  EXPECT_TRUE(Source.contains("</[DOSYADB]>"));
}
#endif

// A statement whose error only comes at the commit (a key over duplicate values) must
// not keep the statements after it from committing.
TEST_F(UpdateDbTest, AStatementFailingAtItsCommitDoesNotBlockTheRest) {
  MakeDatabase(0);
  TJvMultiStringHolder H;
  TJvMultiStringHolderCollectionItem *B1 = H.Add("1");
  // ID 1 goes in twice, so the key cannot be built. Both the column after it and the row with 2
  // must still be committed.
  for (const char *S : {"CREATE TABLE D (ID INTEGER NOT NULL)", "INSERT INTO D VALUES (1)", "INSERT INTO D VALUES (1)",
                        "ALTER TABLE D ADD CONSTRAINT PK_D PRIMARY KEY (ID)", "ALTER TABLE T ADD C1 INTEGER",
                        "INSERT INTO D VALUES (2)"})
    B1->Strings()->Add(S);
  const auto R = DkDBUpdate::ExecuteUpdate(Con.get(), H, QString(), Settings());
  EXPECT_EQ(R.StatementsFailed, 1);
  const QStringList Log = LogLines();
  // The heading and six statements, which puts the failing key at index 4.
  ASSERT_EQ(Log.size(), 7);
  EXPECT_TRUE(Log[4].startsWith("Error...:  ALTER TABLE D ADD CONSTRAINT PK_D PRIMARY KEY (ID) : "));
  EXPECT_EQ(Log[5], "OK......:  ALTER TABLE T ADD C1 INTEGER ");
  EXPECT_TRUE(HasColumn("T", "C1"));
  // The rows 1, 1 and 2. The failed key removed nothing, and the INSERT after it was committed.
  EXPECT_EQ(Count("D"), 3);
  EXPECT_EQ(Version(), 1);
}

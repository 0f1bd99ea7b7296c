// Scratch tables in a local SQLite file.
#include "dklib/core/data/DkTempDataU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "testing/TestHome.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// What the sqlite3 shell prints for a command on the file.
QString Shell(const QString &AFile, const QString &ACommand) {
  // The file name and the command go as separate arguments, so no command shell parses them and a
  // path with blanks needs no quoting.
  QProcess P;
  P.start(QStringLiteral("sqlite3"), {AFile, ACommand});
  // A program that cannot start, or one still running after 10 seconds, yields a null string. A
  // caller that looks for text in the result then fails its expectation instead of hanging.
  if (!P.waitForFinished(10000))
    return QString();
  return QString::fromUtf8(P.readAllStandardOutput());
}

// The schema as the sqlite3 shell shows it.
QString Schema(const QString &AFile) { return Shell(AFile, QStringLiteral(".schema")); }

// A scratch component with the fields given as (type, name, size).
struct TFieldSpec {
  TFieldType Type;
  const char *Name;
  // 0 leaves the size that the new field already has.
  int Size;
};

// Builds a component with its fields but does not open it, so a test can still set the file and
// the delete flags, which take effect in Open. An empty ATable keeps the name the component gave
// itself.
std::unique_ptr<TDkTempData> MakeTemp(std::initializer_list<TFieldSpec> AFields, const QString &ATable = QString()) {
  auto T = std::make_unique<TDkTempData>();
  if (!ATable.isEmpty())
    T->TableName = ATable;
  for (const TFieldSpec &S : AFields) {
    // release() keeps the returned holder from deleting the field at the end of this statement.
    // The field has to live on in the component.
    TField *F = CreateFieldOfType(S.Type, T.get()).release();
    F->SetFieldName(QString::fromLatin1(S.Name));
    if (S.Size > 0)
      F->Size = S.Size;
    // Attached last, so the data set receives a field that already has its name and size.
    F->SetDataSet(T.get());
  }
  return T;
}

// Needs an open component with a field AD. The key is left unset, so the table has to number the
// row. After Post the new row is the current one, which the key tests rely on when they read ID
// straight afterwards.
void AddRow(TDkTempData &T, const QString &AName) {
  T.Append();
  T.FieldByName(QStringLiteral("AD"))->SetAsString(AName);
  T.Post();
}

} // namespace

TEST(DkTempData, DefaultFileLiesUnderTheProgramFolderAndKeyIsWrittenAsDeclared) {
  auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 30}, {ftWideString, "ACIKLAMA", 40}, {ftFloat, "TUTAR", 0},
                     {ftDateTime, "TARIH", 0}, {ftWideMemo, "NOT1", 0}});
  // The name stays in its relative backslash form here, while DatabaseFile() further down gives
  // the resolved path under the home folder.
  EXPECT_EQ(T->DatabaseName(), QStringLiteral(".\\DATA\\Temp.asdb"));
  EXPECT_TRUE(T->TableName.startsWith(QStringLiteral("TDkTempData_")));
  T->Open();
  ASSERT_TRUE(T->Active());
  const QString File = Testing::Home() + QStringLiteral("DATA/Temp.asdb");
  EXPECT_EQ(T->DatabaseFile(), File);
  ASSERT_TRUE(QFileInfo::exists(File));
  // SQLite keeps the column list as it was written in the CREATE TABLE statement, so the
  // comparison is exact down to the two blanks before NOT NULL. It also pins the type mapping:
  // sizes appear for the two string types, and the first field becomes the key.
  EXPECT_TRUE(Schema(File).contains(QStringLiteral("CREATE TABLE ") + T->TableName +
                                    QStringLiteral(" (ID INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT, AD VARCHAR(30), "
                                                   "ACIKLAMA NVARCHAR(40), TUTAR FLOAT, TARIH DATETIME, NOT1 NTEXT)")))
      << qPrintable(Schema(File));

  // The key numbers itself.
  AddRow(*T, QStringLiteral("Bir"));
  AddRow(*T, QStringLiteral("İki"));
  T->Close();
  // Both flags are on by default and act on the next Open. They must be off here, or the two rows
  // just written would be gone before they are counted.
  T->TableDelete = false;
  T->DatabaseDelete = false;
  T->Open();
  ASSERT_EQ(T->RecordCount(), 2);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
  T->Last();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(T->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("İki"));
}

// The first field becomes the key whatever its type. A 64-bit key still numbers itself, while a
// text key takes the value that the caller sets.
TEST(DkTempData, BigintOrTextKeyStillMakesAWorkingTable) {
  {
    auto T = MakeTemp({{ftLargeint, "ID", 0}, {ftString, "AD", 20}});
    T->Open();
    ASSERT_TRUE(T->Active());
    AddRow(*T, QStringLiteral("a"));
    AddRow(*T, QStringLiteral("b"));
    // The key was not set by AddRow, so 2 shows that the second row was numbered and its key read
    // back after Post.
    EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsLargeInt(), 2);
    T->Append();
    // A key set by the caller is stored as given. 5000000000 is above 2147483647, so it would not
    // survive a pass through a 32-bit integer.
    T->FieldByName(QStringLiteral("ID"))->SetAsLargeInt(5000000000LL);
    T->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("c"));
    T->Post();
    T->Close();
    T->TableDelete = false;
    T->DatabaseDelete = false;
    T->Open();
    EXPECT_EQ(T->RecordCount(), 3);
    EXPECT_TRUE(T->Locate(QStringLiteral("ID"), qlonglong(5000000000LL)));
  }
  {
    auto T = MakeTemp({{ftString, "KOD", 10}, {ftInteger, "ADET", 0}});
    // The table is added to whatever file is there, as the file itself is not to be deleted.
    T->DatabaseDelete = false;
    T->Open();
    ASSERT_TRUE(T->Active());
    T->Append();
    T->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("X1"));
    T->FieldByName(QStringLiteral("ADET"))->SetAsInteger(3);
    T->Post();
    // A text key gets no AUTOINCREMENT, which SQLite accepts on an INTEGER PRIMARY KEY alone.
    EXPECT_TRUE(Schema(T->DatabaseFile()).contains(QStringLiteral("(KOD VARCHAR(10)  NOT NULL PRIMARY KEY, ADET INTEGER)")));
  }
}

// The row is written once and the component is opened three times. The second Open runs with both
// delete flags on and the third with TableDelete alone, and either way the count is 0.
TEST(DkTempData, ReopeningWithTableDeleteStartsEmpty) {
  auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}});
  T->Open();
  AddRow(*T, QStringLiteral("x"));
  EXPECT_EQ(T->RecordCount(), 1);
  T->Close();
  T->Open();
  EXPECT_EQ(T->RecordCount(), 0);
  T->Close();
  T->DatabaseDelete = false; // the table alone is dropped
  T->Open();
  EXPECT_EQ(T->RecordCount(), 0);
}

// Three components in separate blocks stand for three runs of a program: one is destroyed before
// the next opens the same file and table. With both delete flags off the row stays until the field
// list changes.
TEST(DkTempData, RowsSurviveRunsAndAnAddedFieldRecreatesTheTable) {
  const QString File = QStringLiteral("TEMP/Kalici.db");
  {
    // The table name is fixed because a generated name differs between components and would not
    // lead the next one to this table.
    auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}}, QStringLiteral("KALICI"));
    T->SetDatabaseName(File);
    T->DatabaseDelete = false;
    T->TableDelete = false;
    T->Open();
    AddRow(*T, QStringLiteral("kalır"));
  }
  {
    auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}}, QStringLiteral("KALICI"));
    T->SetDatabaseName(File);
    T->DatabaseDelete = false;
    T->TableDelete = false;
    T->Open();
    ASSERT_EQ(T->RecordCount(), 1);
    EXPECT_EQ(T->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("kalır"));
  }
  {
    auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}, {ftInteger, "YENI", 0}}, QStringLiteral("KALICI"));
    T->SetDatabaseName(File);
    T->DatabaseDelete = false;
    T->TableDelete = false;
    T->Open();
    // The new field YENI is not in the stored table, so the table is built anew and its row is
    // lost, although TableDelete is off.
    EXPECT_EQ(T->RecordCount(), 0);
    EXPECT_TRUE(Schema(T->DatabaseFile()).contains(QStringLiteral("YENI INTEGER")));
  }
}

// A and B use the same default file but different generated table names. B opens with
// DatabaseDelete on while A is connected, so the file has to stay, and A's row with it.
TEST(DkTempData, DatabaseDeleteKeepsAFileAnotherComponentUses) {
  auto A = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}});
  A->Open();
  AddRow(*A, QStringLiteral("A'nın satırı"));
  auto B = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}});
  B->Open(); // DatabaseDelete: would take A's file away
  AddRow(*B, QStringLiteral("B"));
  A->Close();
  // With the flags off, the reopening of A cannot remove anything itself, so the count shows what
  // the opening of B left behind.
  A->DatabaseDelete = false;
  A->TableDelete = false;
  A->Open();
  ASSERT_EQ(A->RecordCount(), 1);
  EXPECT_EQ(A->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("A'nın satırı"));

  // Without another user the file is deleted as asked.
  A->Close();
  // Both have to be closed first. As long as one is connected, the file is kept, as shown above.
  B->Close();
  auto C = MakeTemp({{ftInteger, "ID", 0}});
  // C takes A's table name and leaves TableDelete off, so that flag does not account for the empty
  // result.
  C->TableName = A->TableName;
  C->TableDelete = false;
  C->DatabaseDelete = true;
  C->Open();
  EXPECT_EQ(C->RecordCount(), 0);
}

TEST(DkTempData, EmptyDataSetCancelsAnInsertionAndDeletesAllRows) {
  auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}});
  T->Open();
  AddRow(*T, QStringLiteral("1"));
  AddRow(*T, QStringLiteral("2"));
  // This row is left in the insert state on purpose. EmptyDataSet must drop it unposted, delete
  // the two stored rows and end in dsBrowse.
  T->Append();
  T->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("yarım"));
  T->EmptyDataSet();
  EXPECT_EQ(T->State(), dsBrowse);
  EXPECT_EQ(T->RecordCount(), 0);
  T->Close();
  T->TableDelete = false;
  T->Open();
  EXPECT_EQ(T->RecordCount(), 0);
}

// Without fields there are no columns to create a table from. Open then returns quietly and leaves
// the component inactive, so a caller has to test Active() instead of waiting for an exception.
TEST(DkTempData, NoFieldsAndNoTableOpensNothing) {
  TDkTempData T;
  EXPECT_NO_THROW(T.Open());
  EXPECT_FALSE(T.Active());
}

TEST(DkTempData, CreateFieldAddsTheColumnToAKeptTable) {
  auto T = MakeTemp({{ftInteger, "ID", 0}, {ftString, "AD", 20}});
  // With the delete flags off, the row outlives the closing and opening at the end of the test.
  T->DatabaseDelete = false;
  T->TableDelete = false;
  T->Open();
  AddRow(*T, QStringLiteral("önce"));
  // Called on an open component: the column is added to the stored table, the existing row stays
  // and the component is active again afterwards.
  T->CreateField(ftWideString, QStringLiteral("EK"), 15);
  ASSERT_TRUE(T->Active());
  ASSERT_NE(T->FindField(QStringLiteral("EK")), nullptr);
  EXPECT_EQ(T->RecordCount(), 1);
  EXPECT_TRUE(Schema(T->DatabaseFile()).contains(QStringLiteral("EK NVARCHAR(15)")));
  T->Edit();
  T->FieldByName(QStringLiteral("EK"))->SetAsString(QStringLiteral("ğüşöç"));
  T->Post();
  T->Close();
  T->Open();
  EXPECT_EQ(T->FieldByName(QStringLiteral("EK"))->AsString(), QStringLiteral("ğüşöç"));
}

TEST(DkTempData, CopyStructureAndCopyRecordFromAnotherDataSet) {
  TADMemTable Source;
  Source.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  Source.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 25);
  Source.FieldDefs().Add(QStringLiteral("TUTAR"), ftCurrency);
  Source.FieldDefs().Add(QStringLiteral("TARIH"), ftDate);
  Source.CreateDataSet();
  for (int I = 1; I <= 3; ++I)
    Source.AppendRecord({I, QStringLiteral("Ad %1").arg(I), I * 1.5, QDate(2024, 3, I)});

  TDkTempData T;
  // Creates the fields from the source and opens the component, with no call of Open. Types can
  // change on the way: ftWideString arrives as ftString and ftDate as ftDateTime.
  T.CopyStructure(&Source);
  ASSERT_TRUE(T.Active());
  ASSERT_EQ(T.FieldCount(), 4);
  EXPECT_EQ(T.FieldByName(QStringLiteral("AD"))->DataType(), ftString);
  EXPECT_EQ(T.FieldByName(QStringLiteral("TARIH"))->DataType(), ftDateTime);

  // True copies the whole source. The list names the key, which is left to the table to number.
  // The last row has TUTAR 3 * 1.5 = 4.5.
  T.CopyRecord(&Source, true, {QStringLiteral("ID")});
  ASSERT_EQ(T.RecordCount(), 3);
  T.Last();
  EXPECT_EQ(T.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Ad 3"));
  EXPECT_DOUBLE_EQ(T.FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 4.5);
  EXPECT_EQ(T.FieldByName(QStringLiteral("ID"))->AsInteger(), 3); // numbered by the table

  // The current record only.
  Source.First();
  // Leaving out ID matters here: the source row has ID 1, which the table already holds, so
  // copying it would clash with the key.
  T.CopyRecord(&Source, false, {QStringLiteral("ID")});
  EXPECT_EQ(T.RecordCount(), 4);
}

// Components on several threads connect to the same file at the same moment, each asked
// to delete it first: the first one deletes it, and none deletes it from under another
// one already connected, so all of them end on one file. (They have no fields, so that
// nothing is written.)
TEST(DkTempData, ComponentsOnSeveralThreadsKeepTheFileTheOthersUse) {
  constexpr int CThreads = 8;
  // The outcome depends on how the threads happen to overlap, so one round would prove little.
  constexpr int CRounds = 30;
  const QString File = Testing::Home() + QStringLiteral("DATA/Temp.asdb");
  // Identifies the file itself and not its name: a file deleted and created again under the same
  // path normally has another inode number. 0 means that there is no file.
  const auto Inode = [&File]() -> ino_t {
    struct stat St {};
    return ::stat(QFile::encodeName(File).constData(), &St) == 0 ? St.st_ino : 0;
  };
  for (int Round = 0; Round < CRounds; ++Round) {
    // Start counts the worker threads alone. The other two count the main thread as well, which
    // lets it look at the file while the workers are held between Connected and Checked.
    std::barrier Start(CThreads), Connected(CThreads + 1), Checked(CThreads + 1);
    std::vector<ino_t> Seen(CThreads, 0);
    // Not std::vector<bool>, whose elements share bytes, so threads writing neighbouring elements
    // would race.
    std::vector<int> Open(CThreads, 0);
    std::vector<std::thread> Threads;
    for (int I = 0; I < CThreads; ++I)
      Threads.emplace_back([&, I] {
        TDkTempData T;
        Start.arrive_and_wait();
        T.Open();
        // Stored here and asserted by the main thread, since a failed ASSERT would leave just the
        // function of this thread.
        Open[size_t(I)] = T.AdConnection() && T.AdConnection()->Connected();
        Seen[size_t(I)] = Inode();
        Connected.arrive_and_wait();
        Checked.arrive_and_wait(); // connected until the file has been looked at
      });
    Connected.arrive_and_wait();
    // Taken while the workers still hold their components open. Had one of them deleted the file
    // after another had connected, the earlier one would have noted a different inode.
    const ino_t Final = Inode();
    Checked.arrive_and_wait();
    // Joined before the assertions: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the program.
    for (std::thread &T : Threads)
      T.join();
    ASSERT_NE(Final, ino_t(0));
    for (int I = 0; I < CThreads; ++I) {
      ASSERT_TRUE(Open[size_t(I)]);
      ASSERT_EQ(Seen[size_t(I)], Final) << "round " << Round << ", thread " << I;
    }
  }
}

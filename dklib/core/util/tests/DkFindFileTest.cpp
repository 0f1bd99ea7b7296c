/*
 * Checks the file finder against small folder trees built for each test. A test sets the public
 * filter fields of one finder, runs a scan and compares the finder's own list, which every scan
 * refills. Filters stay set between scans, so the tests put a field back to its neutral value
 * before they try the next one. The first argument of a scan chooses bare names (true) or full
 * paths (false).
 */
#include "dklib/core/util/DkFindFileU.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace DkFindFile;

namespace {

// Missing parent folders are made first, so writing "/alt/derin/c.FDB" also creates the two
// folders that the directory scan later expects.
void Write(const QString &APath, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile F(APath);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(AData);
}

QStringList Lines(TStringList *L) {
  QStringList R;
  for (int I = 0; I < L->Count(); ++I)
    R << (*L)[I];
  return R;
}

class DkFindFileTest : public testing::Test {
protected:
  // gtest builds a new fixture for each test, so the filters start at their defaults. The exact
  // lists compared below also need Root to hold no files from elsewhere.
  void SetUp() override {
    Root = Testing::Home() + QStringLiteral("ara");
    QDir().mkpath(Root);
    Find.CurDirectory = Root;
  }
  QString Root;
  TDkFindFile Find;
};

TEST_F(DkFindFileTest, MissingFolderGivesAnEmptyList) {
  // The stale entry proves that a scan of a missing folder empties the list instead of leaving it
  // as it was.
  Find.Files()->Add(QStringLiteral("eski"));
  Find.CurDirectory = Root + QStringLiteral("/yok");
  Find.ScanFiles(true, true);
  EXPECT_EQ(Find.Files()->Count(), 0);
  Find.ScanDirectories(true, true);
  EXPECT_EQ(Find.Files()->Count(), 0);
  EXPECT_EQ(TDkFindFile().CurDirectory, QStringLiteral("C:"));
  EXPECT_EQ(TDkFindFile().About(), QStringLiteral("s1.04"));
}

TEST_F(DkFindFileTest, MaskAndSortingIgnoreCase) {
  Write(Root + QStringLiteral("/BACKUP_20270104_0905.IBD"), "x");
  Write(Root + QStringLiteral("/backup_20261214_2359.ibd"), "x");
  Write(Root + QStringLiteral("/BACKUP_20270104_0900.IBD"), "x");
  Write(Root + QStringLiteral("/MISAFIRA.IBK"), "x");
  Find.FileName = QStringLiteral("*.IBD");
  Find.ScanFiles(true, true);
  // A case-sensitive sort would put the lower-case "backup_20261214" last; ignoring case, the date
  // digits decide and it comes first.
  EXPECT_EQ(Lines(Find.Files()), (QStringList{QStringLiteral("backup_20261214_2359.ibd"),
                                              QStringLiteral("BACKUP_20270104_0900.IBD"),
                                              QStringLiteral("BACKUP_20270104_0905.IBD")}));
  // Full paths; "*.*" takes every file, also one without a dot.
  Write(Root + QStringLiteral("/NOKTASIZ"), "x");
  Find.FileName = QStringLiteral("*.*");
  Find.ScanFiles(false, true);
  // Five are the three IBD files, MISAFIRA.IBK and the file without a dot.
  EXPECT_EQ(Find.Files()->Count(), 5);
  EXPECT_TRUE(Lines(Find.Files()).contains(Root + QStringLiteral("/NOKTASIZ")));
}

TEST_F(DkFindFileTest, SizeDateAndContentFilters) {
  Write(Root + QStringLiteral("/elli.dat"), QByteArray(50 * 1024, 'a'));
  Write(Root + QStringLiteral("/yuzelli.dat"), QByteArray(150 * 1024 + 1000, 'a'));
  // With a limit of 100 KB, fsMin keeps what lies below it (50 KB) and fsMax what lies above it
  // (150 KB).
  Find.FileSize = 100;
  Find.FileState = fsMin;
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("elli.dat")});
  Find.FileState = fsMax;
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("yuzelli.dat")});
  Find.FileSize = 150; // KB are whole: 150 KB and 1000 bytes is 150
  Find.FileState = fsEqual;
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("yuzelli.dat")});
  // Zero switches the size filter off. FileState is shared by the size and date filters, so a size
  // left here would also restrict the date scans.
  Find.FileSize = 0;

  // Dates: an old file and a new one.
  QFile Old(Root + QStringLiteral("/elli.dat"));
  // ReadWrite opens the file without truncating it, and setFileTime needs an open file.
  ASSERT_TRUE(Old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(Old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
  Old.close();
  // The limit lies between the two files: one is set back to 2020, the other was written during
  // this run.
  Find.FileDate = QDateTimeToDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  Find.FileState = fsMin;
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("elli.dat")});
  Find.FileState = fsMax;
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("yuzelli.dat")});
  Find.FileDate = 0;

  Write(Root + QStringLiteral("/BACKUP_1.IBD"), "Otomatik Yedekleme\r\n14.12.2026\r\n");
  Write(Root + QStringLiteral("/BACKUP_2.IBD"), "Manuel Yedekleme\r\n14.12.2026\r\n");
  Find.FileName = QStringLiteral("*.IBD");
  // The lower-case search text must find "Otomatik", so contents are compared without regard to
  // case; the second file has the same date line but not the word.
  Find.FileContents = QStringLiteral("otomatik");
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("BACKUP_1.IBD")});
}

TEST_F(DkFindFileTest, SubFoldersAttributesAndDirectories) {
  Write(Root + QStringLiteral("/a.FDB"), "x");
  Write(Root + QStringLiteral("/alt/b.fdb"), "x");
  Write(Root + QStringLiteral("/alt/derin/c.FDB"), "x");
  Write(Root + QStringLiteral("/.gizli/d.FDB"), "x");
  Write(Root + QStringLiteral("/.e.FDB"), "x");
  Find.FileName = QStringLiteral("*.FDB");
  // Any file takes hidden ones too; folders beginning with "." are not entered.
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), (QStringList{QStringLiteral(".e.FDB"), QStringLiteral("a.FDB")}));
  Find.SubFiles = true;
  Find.ScanFiles(false, true);
  // d.FDB is missing although its name fits the mask, because it lies in ".gizli"; ".e.FDB" is
  // listed because the dot rule concerns folders, not files.
  EXPECT_EQ(Lines(Find.Files()), (QStringList{Root + QStringLiteral("/.e.FDB"), Root + QStringLiteral("/a.FDB"),
                                              Root + QStringLiteral("/alt/b.fdb"),
                                              Root + QStringLiteral("/alt/derin/c.FDB")}));
  // Hidden files only for a mask that asks for them; read-only by its attribute.
  Find.SubFiles = false;
  Find.FileOptions = {foArchive};
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("a.FDB")});
  Find.FileOptions = {foHidden};
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral(".e.FDB")});
  // Leaving only the owner's read right makes a.FDB the one read-only file in Root.
  QFile::setPermissions(Root + QStringLiteral("/a.FDB"), QFileDevice::ReadOwner);
  Find.FileOptions = {foReadOnly};
  Find.ScanFiles(true, true);
  EXPECT_EQ(Lines(Find.Files()), QStringList{QStringLiteral("a.FDB")});

  Find.SubFiles = true;
  Find.ScanDirectories(true, true);
  // The "*.FDB" mask and the read-only option are still set here, yet both folders are listed, so
  // neither restricts a directory scan. ".gizli" stays out.
  EXPECT_EQ(Lines(Find.Files()), (QStringList{QStringLiteral("alt"), QStringLiteral("derin")}));
  Find.SubFiles = false;
  Find.ScanDirectories(false, false);
  EXPECT_EQ(Lines(Find.Files()), QStringList{Root + QStringLiteral("/alt")});
}

} // namespace

// Structure-version check and database maintenance (maintenance on the Firebird test
// server).
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "testing/DkTestConnection.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace BackupTest;

namespace {

// The structure version comes from a stand-in: the engine here only opens version 12.
class TODSStandIn : public TDKFBUtil {
public:
  // Each case below overwrites these before calling CheckODS, so the 12.0 default only matters
  // where a test leaves them alone.
  int Major = 12, Minor = 0;
  // Makes ReadODS throw before it assigns either number, as a lost connection would.
  bool Fail = false;

protected:
  // Overriding the read lets CheckODS run without SetDatabase, so the comparison is tested apart
  // from a server.
  void ReadODS(int &AMajor, int &AMinor) override {
    if (Fail)
      throw EDatabaseError(QStringLiteral("bağlantı koptu"));
    AMajor = Major;
    AMinor = Minor;
  }
};

// The limit is 11.1, and the pairs sit on both sides of it. 10.1 is old although its minor equals
// the required one, and 12.0 is not old although its minor is below it, so the minor counts only
// when the majors are equal.
TEST(DKFBUtilODS, FiresOnlyBelowTheRequiredVersion) {
  struct TCase {
    int Major, Minor;
    bool Old;
  } Cases[] = {{10, 1, true}, {11, 0, true}, {11, 1, false}, {11, 2, false}, {12, 0, false}};
  for (const TCase &C : Cases) {
    // The flag chooses which of the two events reports an old version. Both are counted, so a call
    // to the wrong one shows up too.
    for (bool Server : {true, false}) {
      TODSStandIn U;
      U.Major = C.Major;
      U.Minor = C.Minor;
      int ServerHits = 0, ClientHits = 0;
      // Adds 1 only when the sender is U itself; an event fired with another sender leaves the
      // count at 0 and fails the old cases.
      U.OnODSServer = [&](TObject *S) { ServerHits += S == &U; };
      U.OnODSClient = [&](TObject *S) { ClientHits += S == &U; };
      U.CheckODS(Server, nullptr);
      EXPECT_EQ(ServerHits, C.Old && Server ? 1 : 0) << C.Major << "." << C.Minor;
      EXPECT_EQ(ClientHits, C.Old && !Server ? 1 : 0) << C.Major << "." << C.Minor;
    }
  }
  TODSStandIn U;
  U.Fail = true;
  try {
    U.CheckODS(true, nullptr);
    FAIL() << "no error";
  } catch (const Exception &E) {
    // The cause is kept: the general message comes first, then a CR LF, then the text of the error
    // thrown by ReadODS.
    EXPECT_EQ(E.Message, QStringLiteral("Veritabanı versiyonu okunamadı.\r\nbağlantı koptu"));
  }
}

TEST(DKFBUtilODS, ReadsTheVersionOfARealDatabase) {
  const QString Path = Testing::Home() + QStringLiteral("ods.fdb");
  DbDriver::CreateFirebirdDatabase(Path, QString(), Testing::CUser, Testing::CPassword);
  const auto Con = Testing::OpenConnection(Path);
  TDKFBUtil U;
  U.SetDatabase(Con.get());
  int Hits = 0;
  U.OnODSServer = [&](TObject *) { ++Hits; };
  U.CheckODS(true, nullptr);
  EXPECT_EQ(Hits, 0);
  // Only the required major is raised. Hits is not reset, so the 1 expected below means that the
  // first check added nothing and the second fired once.
  U.ODSMajorVers = 13; // a version this engine's files do not reach
  U.CheckODS(true, nullptr);
  EXPECT_EQ(Hits, 1);
  // Without a connection the read fails.
  TDKFBUtil Empty;
  EXPECT_THROW(Empty.CheckODS(true, nullptr), Exception);
}

TEST(DKFBUtilNames, BackupFileOfTheMaintenance) {
  EXPECT_EQ(TDKFBUtil::BakimYedekDosyasi(QStringLiteral("/d/MISAFIRA.FDB")), QStringLiteral("/d/MISAFIRA.FBK"));
  // The base name keeps its case while the extension turns upper case, which matters on a
  // case-sensitive file system.
  EXPECT_EQ(TDKFBUtil::BakimYedekDosyasi(QStringLiteral("/d/dosya.fdb")), QStringLiteral("/d/dosya.FBK"));
  // The new extension follows the old one: GDB gives GBK, not FBK.
  EXPECT_EQ(TDKFBUtil::BakimYedekDosyasi(QStringLiteral("/d/ESKI.GDB")), QStringLiteral("/d/ESKI.GBK"));
}

// U outlives the connection here, so it has to drop its pointer when the connection is destroyed;
// otherwise Database() would return a dangling one.
TEST(DKFBUtilDatabase, IsClearedWhenTheConnectionGoes) {
  TDKFBUtil U;
  auto Con = std::make_unique<TADConnection>();
  U.SetDatabase(Con.get());
  Con.reset();
  EXPECT_EQ(U.Database(), nullptr);
}

// Gives each maintenance test two databases with different row counts, 3 and 2, so a mix-up
// between them is visible. The hooks record what U reports instead of showing it. U is declared
// after Con and is therefore destroyed first, while its connection still exists.
class DKFBUtilMaintenance : public testing::Test {
protected:
  void SetUp() override {
    BACKUP_TEST_NEEDS_SERVER(Srv);
    Folder = Testing::Home() + QStringLiteral("Database_FB");
    QDir().mkpath(Folder);
    Db = Folder + QStringLiteral("/MISAFIRA.FDB");
    MakeDatabase(Srv, Db, 3);
    MakeDatabase(Srv, Folder + QStringLiteral("/DOSYA.FDB"), 2);
    Log = Testing::Home() + QStringLiteral("DBRepair.Log");
    // The connection is only given its parameters here; the fixture does not open it.
    Con = std::make_unique<TADConnection>();
    Con->Params()->Add(QStringLiteral("Database=") + Db);
    Con->Params()->Add(QStringLiteral("User_Name=") + Srv.User);
    Con->Params()->Add(QStringLiteral("Password=") + Srv.Password);
    Con->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
    U.SetDatabase(Con.get());
    U.ServerName = Srv.Name();
    U.OnMesaj = [this](const QString &S) { Messages << S; };
    U.OnLogAc = [this](const QString &S) { Opened << S; };
    // Answer is read at the time of the question, so a test can change the reply between two runs
    // without setting the hook again.
    U.OnSoru = [this](const QString &S) {
      Questions << S;
      return Answer;
    };
  }

  QStringList LogLines() {
    TStringList L;
    L.LoadFromFile(Log);
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
      R << L[I];
    return R;
  }

  // Tells a replaced file from one left in place, which equal contents could not. It gives 0 when
  // stat fails, so a vanished file does not match the number taken before.
  static ino_t Inode(const QString &APath) {
    struct stat St {};
    return ::stat(QFile::encodeName(APath).constData(), &St) == 0 ? St.st_ino : 0;
  }

  TServer Srv;
  QString Folder, Db, Log;
  std::unique_ptr<TADConnection> Con;
  TDKFBUtil U;
  QStringList Messages, Opened, Questions;
  bool Answer = true;
};

TEST_F(DKFBUtilMaintenance, EveryFileIsRebuiltAndSwappedIn) {
  QStringList Events;
  const ino_t Before = Inode(Db);
  // An empty file list takes in every database of the folder. The callback runs twice for the
  // whole run, not per file: false at the start, true at the end. A "?" would mark a foreign
  // sender.
  const QStringList Left =
      U.DBBackupRestore(Folder, Log, {}, true, [&](TDKFBUtil *F, bool Done) { Events << (F == &U ? "" : "?") + QString::number(Done); });
  EXPECT_TRUE(Left.isEmpty());
  EXPECT_EQ(Events, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
  EXPECT_NE(Inode(Db), Before); // the restored copy took the database's place
  EXPECT_EQ(Rows(Srv, Db), 3);
  EXPECT_EQ(Rows(Srv, Folder + QStringLiteral("/DOSYA.FDB")), 2);
  // Only the two databases are left in the folder.
  EXPECT_EQ(QDir(Folder).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));
  // Three lines per database, in name order: DOSYA comes first although the fixture made it
  // second.
  EXPECT_EQ(LogLines(), (QStringList{Folder + QStringLiteral("/DOSYA.FDB"), QStringLiteral("Yedekleniyor : OK..."),
                                     QStringLiteral("Geri Yükleniyor : OK..."), Db,
                                     QStringLiteral("Yedekleniyor : OK..."), QStringLiteral("Geri Yükleniyor : OK...")}));
  // With auto start a clean run is silent: no closing message, and the log is not opened.
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(DKFBUtilMaintenance, AFailedRestoreLeavesTheDatabaseUntouched) {
  // The restore target cannot be made: a folder stands at "<file>2".
  QDir().mkpath(Db + QStringLiteral("2"));
  const ino_t Before = Inode(Db);
  const QStringList Left = U.DBBackupRestore(Folder, Log, {Db}, true);
  // The returned list holds the files whose maintenance did not finish.
  EXPECT_EQ(Left, QStringList{Db});
  // The same file stays in place (the backup only reads it).
  EXPECT_EQ(Inode(Db), Before);
  // The backup is removed after the failure too, since the database itself is still in place.
  EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FBK")));
  const QStringList L = LogLines();
  ASSERT_GE(L.size(), 3);
  EXPECT_EQ(L[0], Db);
  EXPECT_EQ(L[1], QStringLiteral("Yedekleniyor : OK..."));
  EXPECT_TRUE(L[2].startsWith(QStringLiteral("Geri Yükleniyor : ")));
  // Searched in the joined text because the error may stand on a line after the heading.
  EXPECT_TRUE(L.join('\n').contains(QStringLiteral("Is a directory")));
  // Unlike success, a failure is reported even with auto start, and the log is opened.
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.\r\n"
                                                 "Lütfen yetkili satıcınızla irtibat kurunuz.")});
  EXPECT_EQ(Opened, QStringList{Log});
  EXPECT_EQ(Rows(Srv, Db), 3);
}

TEST_F(DKFBUtilMaintenance, AFailedRenameKeepsAUsableDatabase) {
  U.RenameFile = [](const QString &AFrom, const QString &ATo) {
    if (AFrom.endsWith(QLatin1String("2")))
      return false; // the restored copy cannot take the database's name
    return QFile::rename(AFrom, ATo);
  };
  const QStringList Left = U.DBBackupRestore(Folder, Log, {Db}, true);
  EXPECT_EQ(Left, QStringList{Db});
  ASSERT_TRUE(QFileInfo::exists(Db));
  EXPECT_EQ(Rows(Srv, Db), 3);
  EXPECT_FALSE(QFileInfo::exists(Db + QStringLiteral(".old")));
  // A failed swap is logged under the restore heading, although the restore itself worked.
  EXPECT_TRUE(LogLines().last().startsWith(QStringLiteral("Geri Yükleniyor : ")));

  // When even the old file cannot go back, the restored copy and the backup stay.
  U.RenameFile = [](const QString &AFrom, const QString &ATo) {
    // Only the move aside succeeds; the copy's move in and the old file's way back are both
    // refused.
    if (!ATo.endsWith(QLatin1String(".old")))
      return false;
    return QFile::rename(AFrom, ATo);
  };
  U.DBBackupRestore(Folder, Log, {Db}, true);
  EXPECT_TRUE(QFileInfo::exists(Db + QStringLiteral("2")));
  EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FBK")));
  EXPECT_TRUE(QFileInfo::exists(Db + QStringLiteral(".old")));
  EXPECT_EQ(Rows(Srv, Db + QStringLiteral("2")), 3);
}

TEST_F(DKFBUtilMaintenance, QuestionsComeFirstWithoutAutoStart) {
  Answer = false;
  const ino_t Before = Inode(Db);
  // A "no" to the first question ends the run before the second one and before the log is created,
  // and the file comes back as not done.
  EXPECT_EQ(U.DBBackupRestore(Folder, Log, {Db}, false), QStringList{Db});
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_EQ(Questions[0], QStringLiteral("Veritabanı bakımına başlanılacaktır.\r\nDevam etmek istiyor musunuz?"));
  EXPECT_FALSE(QFileInfo::exists(Log));
  EXPECT_EQ(Inode(Db), Before);

  Answer = true;
  Questions.clear();
  EXPECT_TRUE(U.DBBackupRestore(Folder, Log, {Db}, false).isEmpty());
  ASSERT_EQ(Questions.size(), 2);
  EXPECT_EQ(Questions[1], QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                         "olun!..\r\nAksi takdirde problemle karşılaşabilirsiniz.\r\n"
                                         "Devam etmek istiyor musunuz?"));
  // Messages was not cleared after the refused run, so this exact match also shows that the
  // refusal sent none.
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Veritabanı bakımı işlemi tamamlandı.\r\nBakım log dosyası \"") +
                                  Log + QStringLiteral("\" olarak kaydedildi.")});
}

} // namespace

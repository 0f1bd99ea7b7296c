/*
 * Builds the hotel database and the file database, checks existing ones and writes the install
 * settings. SetupDataFolder runs the whole course: it settles a cut restore, locks the folder,
 * clears leftovers and then checks or builds each database. A build goes through CreateAndUpdate,
 * which creates the file, runs the schema, calls UpdateDatabase and ends with DatabaseProblem as
 * the final check. An empty Server means local files; with a server the folder, lock and rename
 * steps are left out. What differs between the two databases sits in TDatabaseKind, so both share
 * the same code.
 */
#include "misafira/database/DatabaseSetup.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADScript.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace DkGenel;
using namespace DbDriver;

namespace DatabaseSetup {

namespace {

// An empty name in the options means the default set at build time; PasswordOf treats the password
// the same way.
QString UserOf(const TSetupOptions &O) {
  return O.UserName.isEmpty() ? QStringLiteral(MISAFIRA_DB_DEFAULT_USER) : O.UserName;
}
QString PasswordOf(const TSetupOptions &O) {
  return O.Password.isEmpty() ? QStringLiteral(MISAFIRA_DB_DEFAULT_PASSWORD) : O.Password;
}

void Say(const TSetupOptions &O, const QString &AText) {
  if (O.OnMessage)
    O.OnMessage(AText);
}

// Runs one statement in a transaction of its own, so the next one finds its result committed.
// After a failure it rolls back only if the connection still lives and a transaction is open, then
// passes the first error on.
void ExecOne(IDbConnection &C, const QString &ASql) {
  C.StartTransaction();
  try {
    auto S = C.Prepare(ASql);
    S->Execute({});
    S->CloseCursor();
    C.Commit(false);
  } catch (...) {
    if (C.Connected() && C.InTransaction())
      C.Rollback(false);
    throw;
  }
}

// CR LF has to be replaced before the lone LF; the other way round a CR would stay behind at each
// line end.
QString OneLine(QString AText) {
  AText.replace(QLatin1String("\r\n"), QLatin1String(" "));
  AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return AText;
}

} // namespace

std::unique_ptr<IDbConnection> Connect(const QString &APath, const TSetupOptions &AOptions) {
  auto C = CreateDbConnection(QStringLiteral("IB"));
  TDbConnectParams P;
  P.Database = APath;
  P.Server = AOptions.Server;
  P.UserName = UserOf(AOptions);
  P.Password = PasswordOf(AOptions);
  C->Open(P);
  return C;
}

// Each statement is committed by itself, so a failure leaves the earlier ones in the database.
// CreateAndUpdate answers that by dropping the whole new database.
void RunScript(IDbConnection &AConnection, const QString &AScript) {
  for (const TADScriptCommand &Cmd : SplitSqlScript(AScript)) {
    try {
      ExecOne(AConnection, Cmd.Text);
    } catch (const EDatabaseError &E) {
      // The SQL text and the message go in with one arg call, so a "%3" inside the SQL is not
      // taken for a placeholder.
      throw EDatabaseError(QStringLiteral("Satır %1: %2 : %3").arg(Cmd.Line).arg(Cmd.Text.left(300), OneLine(E.Message)));
    }
  }
}

// GEN_ID with step 0 reads the generator without moving it. A database that lacks the generator, a
// failed read and a negative value all give 0, which is also the version of a bare base schema. It
// starts its own transaction, so the caller must have none open.
int SchemaVersion(IDbConnection &AConnection) {
  try {
    AConnection.StartTransaction();
    auto S = AConnection.Prepare(QStringLiteral("SELECT GEN_ID(VERSION_ID_GEN, 0) FROM RDB$DATABASE"));
    S->Execute({});
    const int V = S->Fetch() ? int(S->AsInt64(0)) : 0;
    S->CloseCursor();
    AConnection.Commit(false);
    return V > 0 ? V : 0;
  } catch (const EDatabaseError &) {
    if (AConnection.Connected() && AConnection.InTransaction())
      AConnection.Rollback(false);
    return 0;
  }
}

void SetSchemaVersion(IDbConnection &AConnection, int AVersion) {
  ExecOne(AConnection, QStringLiteral("SET GENERATOR VERSION_ID_GEN TO %1").arg(AVersion));
}

// Runs the update blocks over a connection of its own. Failed statements are not raised here; they
// come back in the result, and the caller has to look at StatementsFailed. A pack that was wanted
// but not loaded after a block ran does raise. An empty block name means that no pack is loaded.
DkDBUpdate::TDkDBUpdateResult UpdateDatabase(const QString &APath, const QString &ABlockName,
                                             const QString &ABlocksText, const TSetupOptions &AOptions) {
  TDkGenelCmp Genel;
  Genel.DatabaseType = dbtFirebird;
  Genel.DBCollate = AOptions.Collation;
  // The same character set that CreateAndUpdate gives to a new database.
  Genel.DBCharSet = QStringLiteral("WIN1254");
  // No dialog during a set-up: what the runner would show becomes the error raised below.
  QStringList Shown;
  Genel.OnMessageHook = [&Shown](bool &AAccept, TMesajHookType, const QString &AText, int &) {
    Shown << AText;
    AAccept = true;
  };

  // The runner unpacks the pack beside itself: give it a private copy (the folder is
  // made only when a pack is loaded).
  std::optional<QTemporaryDir> PackDir;
  QString Pack;
  const bool WantPack = AOptions.LoadProcedures && !ABlockName.isEmpty();
  if (WantPack) {
    const QString Source = AOptions.PackPath.isEmpty() ? DkDBUpdate::DefaultPackPath(&Genel) : AOptions.PackPath;
    if (!QFileInfo(Source).isFile())
      throw Exception(QStringLiteral("Yordam paketi bulunamadı: %1").arg(Source));
    PackDir.emplace(QDir::tempPath() + QStringLiteral("/misafira-pack-XXXXXX"));
    if (!PackDir->isValid())
      throw Exception(QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(PackDir->errorString()));
    // The copy keeps the pack's file name. Its folder is deleted when PackDir goes out of scope,
    // on an exception too, so Pack must not be used after this function.
    Pack = PackDir->path() + QLatin1Char('/') + QFileInfo(Source).fileName();
    if (!QFile::copy(Source, Pack))
      throw Exception(QStringLiteral("Yordam paketi kopyalanamadı: %1").arg(Source));
  }

  TDkAdConnection Con;
  Con.SetDriverName(QStringLiteral("IB"));
  Con.LoginPrompt = false;
  Con.Params()->Add(QStringLiteral("Database=") + APath);
  if (!AOptions.Server.isEmpty())
    Con.Params()->Add(QStringLiteral("Server=") + AOptions.Server);
  Con.Params()->Add(QStringLiteral("User_Name=") + UserOf(AOptions));
  Con.Params()->Add(QStringLiteral("Password=") + PasswordOf(AOptions));
  // The connection talks UTF-8 although the database stores WIN1254; Firebird converts between the
  // two.
  Con.Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  Con.Open();

  // Only a local database gets its log beside it by default. With a server, APath is a path on the
  // server's side, so LogFolder is passed on as given, even when empty.
  const QString LogFolder =
      AOptions.LogFolder.isEmpty() && AOptions.Server.isEmpty() ? QFileInfo(APath).absolutePath() : AOptions.LogFolder;
  DkDBUpdate::TDkDBUpdateResult R = DkDBUpdate::RunUpdates(&Con, ABlocksText, WantPack ? ABlockName : QString(), Pack,
                                                           &Genel, LogFolder);
  Con.Close();
  // A missing pack counts as an error only if a block ran; with BlocksRun at 0 nothing is raised.
  // The runner's own reload error is preferred, and the messages caught by the hook stand in when
  // it is empty.
  if (WantPack && R.BlocksRun > 0 && !R.ProceduresReloaded) {
    QString Why = R.ReloadError;
    if (Why.isEmpty())
      Why = Shown.join(QLatin1Char('\n'));
    throw EDatabaseError(QStringLiteral("Saklı yordamlar yüklenemedi (%1): %2").arg(ABlockName, Why));
  }
  return R;
}

// Reads the log as code page 1254 with CR LF line ends and keeps the lines that begin with the
// error mark. A log that cannot be opened gives an empty list, so callers can join the result
// without a check.
QStringList UpdateLogErrors(const QString &ALogFile) {
  QStringList R;
  QFile F(ALogFile);
  if (!F.open(QIODevice::ReadOnly))
    return R;
  const QString Text = Cp1254ToString(F.readAll());
  for (const QString &Line : Text.split(QStringLiteral("\r\n")))
    if (Line.startsWith(QLatin1String("Error...:  ")))
      R << Line;
  return R;
}

namespace {

// What this set-up makes of one database: its scripts and what a whole file holds.
struct TDatabaseKind {
  const char *Caption;
  // Functions rather than texts: the two constants below hold only addresses, and the resources
  // are read when one of them is called.
  QString (*Schema)();
  const char *BlockName;
  QString (*BlocksText)();
  QVector<DatabaseScripts::TUpdateBlock> (*Blocks)();
};

const TDatabaseKind HotelKind{"Otel veritabanı", &DatabaseScripts::AnaSchema, DatabaseScripts::AnaBlockName,
                              &DatabaseScripts::AnaUpdateBlocksText, &DatabaseScripts::AnaUpdateBlocks};
const TDatabaseKind FileKind{"Dosya veritabanı", &DatabaseScripts::DosyaSchema, DatabaseScripts::DosyaBlockName,
                             &DatabaseScripts::DosyaUpdateBlocksText, &DatabaseScripts::DosyaUpdateBlocks};

// The names a script creates with "CREATE [OR ALTER] <AKind> NAME", upper case.
QStringList CreatedNames(const QString &AScript, const QString &AKind) {
  // With "TABLE" as AKind, "CREATE TABLE Oda (" yields "ODA"; a quote before the name is skipped.
  // Upper case matters because Missing compares exactly and Names returns upper case too.
  const QRegularExpression Re(QStringLiteral("\\bCREATE\\s+(?:OR\\s+ALTER\\s+)?%1\\s+\"?(\\w+)").arg(AKind),
                              QRegularExpression::CaseInsensitiveOption);
  QStringList R;
  for (auto It = Re.globalMatch(AScript); It.hasNext();)
    R << It.next().captured(1).toUpper();
  R.removeDuplicates();
  return R;
}

// What a whole database of the kind holds when built with the options.
struct TExpected {
  QStringList Tables, Procedures, Functions, Triggers;
  int Version = 0;
};

// Works out the expected content from the same scripts that build the database. The options must
// be those of the build: with RunUpdates off only the base tables and version 0 are expected, so
// an updated database would be reported as having the wrong version.
TExpected ExpectedOf(const TDatabaseKind &K, const TSetupOptions &O) {
  TExpected E;
  E.Tables = CreatedNames(K.Schema(), QStringLiteral("TABLE"));
  if (!O.RunUpdates)
    return E;
  const QVector<DatabaseScripts::TUpdateBlock> Blocks = K.Blocks();
  for (const DatabaseScripts::TUpdateBlock &B : Blocks)
    E.Tables << CreatedNames(B.Strings.join(QLatin1Char('\n')), QStringLiteral("TABLE"));
  E.Tables.removeDuplicates();
  // Without blocks the version stays 0 and no procedures are expected, in step with
  // UpdateDatabase, which insists on the pack only after a block ran.
  if (Blocks.isEmpty())
    return E;
  E.Version = DatabaseScripts::LastBlockNumber(Blocks);
  // The pack is loaded when a block ran, which a new database always has.
  if (O.LoadProcedures) {
    // The names come from the pack text built into the program, not from the file at PackPath. A
    // section that is not found gives an empty text and so no expected names.
    const QString Pack =
        DatabaseScripts::PackSection(DatabaseScripts::ProcedurePackText(), QString::fromLatin1(K.BlockName));
    E.Procedures = CreatedNames(Pack, QStringLiteral("PROCEDURE"));
    E.Functions = CreatedNames(Pack, QStringLiteral("FUNCTION"));
    E.Triggers = CreatedNames(Pack, QStringLiteral("TRIGGER"));
  }
  return E;
}

// The caller must have a transaction open. Firebird pads the names in its system tables with
// blanks, so without trimming no comparison would match.
QStringList Names(IDbConnection &C, const QString &ASql) {
  QStringList R;
  auto S = C.Prepare(ASql);
  S->Execute({});
  while (S->Fetch())
    R << S->Value(0).toString().trimmed().toUpper();
  S->CloseCursor();
  return R;
}

// Only gaps count; names that are in AHave but not in AWanted are ignored, so extra objects in a
// database do no harm to the check.
QStringList Missing(const QStringList &AWanted, const QStringList &AHave) {
  QStringList R;
  for (const QString &W : AWanted)
    if (!AHave.contains(W))
      R << W;
  return R;
}

// Returns an empty text for a whole database and otherwise the reason in words; errors on opening
// or reading become text as well. The file checks are made only without a server, because a path
// on a server cannot be looked at from here.
QString DatabaseProblem(const QString &APath, const TDatabaseKind &K, const TSetupOptions &O) {
  const QString Kind = QString::fromUtf8(K.Caption).toLower();
  if (O.Server.isEmpty()) {
    const QFileInfo F(APath);
    if (F.isDir())
      return QStringLiteral("Bu ad bir klasöre ait; veritabanı dosyası değil.");
    if (!F.isFile())
      return QStringLiteral("Bu ad bir veritabanı dosyası değil.");
    if (F.size() == 0)
      return QStringLiteral("Dosya boş (0 bayt); bir veritabanı değil.");
  }
  std::unique_ptr<IDbConnection> C;
  try {
    C = Connect(APath, O);
  } catch (const Exception &E) {
    return QStringLiteral("Dosya bir Firebird veritabanı olarak açılamadı: %1").arg(OneLine(E.Message));
  }
  const TExpected Want = ExpectedOf(K, O);
  QStringList Problems;
  try {
    C->StartTransaction();
    // Views are listed in RDB$RELATIONS as well; only they have a RDB$VIEW_BLR, so the condition
    // leaves the tables. A null system flag is counted as a user object.
    const QStringList Tables = Names(*C, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    const QStringList NoTables = Missing(Want.Tables, Tables);
    // If every wanted table is missing, this is some other database and the check ends here. If
    // only some are, as 3 of 40, it goes on, so that all gaps appear in one message. The test for
    // an empty list keeps 0 of 0 from passing as "none there".
    if (!NoTables.isEmpty() && NoTables.size() == Want.Tables.size())
      return QStringLiteral("Bu dosya bir %1 değil: tablolarının hiçbiri yok.").arg(Kind);
    if (!NoTables.isEmpty())
      Problems << QStringLiteral("Eksik tablolar: %1.").arg(NoTables.join(QStringLiteral(", ")));
    const QStringList NoProcedures =
        Missing(Want.Procedures, Names(*C, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    const QStringList NoFunctions =
        Missing(Want.Functions, Names(*C, QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS "
                                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    const QStringList NoTriggers =
        Missing(Want.Triggers, Names(*C, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS "
                                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    // Missing functions and triggers are listed under the same heading as the procedures, as all
    // three come from the pack.
    if (!NoProcedures.isEmpty() || !NoFunctions.isEmpty() || !NoTriggers.isEmpty())
      Problems << QStringLiteral("Eksik saklı yordamlar: %1.")
                      .arg((NoProcedures + NoFunctions + NoTriggers).join(QStringLiteral(", ")));
    C->Commit(false);
  } catch (const Exception &E) {
    return QStringLiteral("Veritabanı okunamadı: %1").arg(OneLine(E.Message));
  }
  // Called after the commit because SchemaVersion starts a transaction itself. A version that is
  // too low is a problem here just as one that is too high, unlike in RestoredDatabaseProblem.
  const int Version = SchemaVersion(*C);
  if (Version != Want.Version)
    Problems << DkDBUpdate::VersionProblem(Version, Want.Version);
  C->Close();
  return Problems.join(QLatin1Char(' '));
}

// Creates a database from a schema script and, when the options say so, brings it to
// the current version and reads back that it is whole; the file is removed again when
// anything fails. Forced writes stay off while it is built (unless the options want
// them throughout) and are on when it is done.
void CreateAndUpdate(const QString &APath, const TSetupOptions &AOptions, const TDatabaseKind &K) {
  // Creation stands outside the try: if it fails, the handler below does not run and whatever
  // already lies at APath is not dropped.
  CreateFirebirdDatabase(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions), AOptions.PageSize,
                         QStringLiteral("WIN1254"), AOptions.ForcedWritesWhileBuilding);
  try {
    {
      auto C = Connect(APath, AOptions);
      RunScript(*C, K.Schema());
      C->Close();
    }
    // The runner on the new file has its own connection; the schema's is closed
    // first so that the runner's reconnect sees the committed schema.
    if (AOptions.RunUpdates) {
      const DkDBUpdate::TDkDBUpdateResult U =
          UpdateDatabase(APath, QString::fromLatin1(K.BlockName), K.BlocksText(), AOptions);
      // One failed statement is enough to give up the build; the message takes the error lines
      // from the update log.
      if (U.StatementsFailed > 0)
        throw EDatabaseError(QStringLiteral("Güncelleme betiği hata verdi:\n") +
                             UpdateLogErrors(U.LogFile).join(QLatin1Char('\n')));
    }
    if (!AOptions.ForcedWritesWhileBuilding)
      SetFirebirdForcedWrites(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions), true);
    const QString Problem = DatabaseProblem(APath, K, AOptions);
    if (!Problem.isEmpty())
      throw EDatabaseError(QStringLiteral("Yeni veritabanı eksik: %1").arg(Problem));
  } catch (...) {
    // An error while dropping must not replace the one that stopped the build, so it is swallowed
    // here and the outer throw passes on the first. If the drop fails, a local file is simply
    // deleted; a server's file is out of reach.
    try {
      DropFirebirdDatabase(APath, AOptions.Server, UserOf(AOptions), PasswordOf(AOptions));
    } catch (...) {
      if (AOptions.Server.isEmpty())
        QFile::remove(APath);
    }
    throw;
  }
}

// Reads errno, so it has to be called before anything else can change it; the callers that close a
// descriptor first fetch the text for that reason.
QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Writes what the system still holds of a file (or folder) to the disk.
void SyncToDisk(const QString &APath, bool AFolder) {
  // A folder can be opened only for reading. Syncing it puts the names in it on disk, which
  // syncing a file does not ensure for the file's own name.
  const int Fd = ::open(QFile::encodeName(APath).constData(), (AFolder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (Fd < 0 || ::fsync(Fd) != 0) {
    const QString Why = SystemError();
    if (Fd >= 0)
      ::close(Fd);
    throw Exception(QStringLiteral("Diske yazılamadı: %1 (%2)").arg(APath, Why));
  }
  ::close(Fd);
}

// Gives the finished file AFrom the name ATo, which must still be free: a file that
// appeared under that name meanwhile is never replaced.
void RenameToFreeName(const QString &AFrom, const QString &ATo) {
  const QByteArray From = QFile::encodeName(AFrom), To = QFile::encodeName(ATo);
  // RENAME_NOREPLACE makes the check for a free name and the rename one step, so no other process
  // can slip a file in between.
  if (::renameat2(AT_FDCWD, From.constData(), AT_FDCWD, To.constData(), RENAME_NOREPLACE) == 0)
    return;
  // A hard link also fails when the target name exists, so the rule holds here too. For a moment
  // both names lead to the same file; then the temporary one is removed.
  if (errno == EINVAL || errno == ENOSYS) { // a file system without that kind of rename
    if (::link(From.constData(), To.constData()) == 0) {
      ::unlink(From.constData());
      return;
    }
  }
  throw Exception(QStringLiteral("Veritabanı yerine konamadı: %1 (%2)").arg(ATo, SystemError()));
}

// A set-up of a data folder holds the folder locked for as long as it runs, so that two
// set-ups never build the same database; the lock goes with the process however it ends.
class TDataFolderLock {
public:
  // The lock is taken on the folder itself, so no lock file is left lying about. The constructor
  // waits until another holder is done instead of failing.
  explicit TDataFolderLock(const QString &AFolder)
      : FFd(::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (FFd < 0)
      throw Exception(QStringLiteral("Veri klasörü açılamadı: %1 (%2)").arg(AFolder, SystemError()));
    while (::flock(FFd, LOCK_EX) != 0) {
      // A signal can interrupt the wait without anything being wrong; then the lock is simply
      // asked for again.
      if (errno != EINTR) {
        const QString Why = SystemError();
        ::close(FFd);
        throw Exception(QStringLiteral("Veri klasörü kilitlenemedi: %1 (%2)").arg(AFolder, Why));
      }
    }
  }
  // Closing the descriptor releases the lock.
  ~TDataFolderLock() { ::close(FFd); }
  // A copy would close the same descriptor a second time and release the lock while the other
  // object still counts on it.
  TDataFolderLock(const TDataFolderLock &) = delete;
  TDataFolderLock &operator=(const TDataFolderLock &) = delete;

private:
  int FFd;
};

// Databases are built in a folder of this name pattern inside the data folder.
const QString BuildFolderPrefix = QStringLiteral(".kurulum-");

// Builds the database ready for use under a temporary name in the data folder, and gives
// it its name only when it is whole: whatever stops the set-up on the way leaves either
// no file under that name or a whole database.
void BuildInDataFolder(const QString &AFolder, const QString &AFileName, const TDatabaseKind &K,
                       const TSetupOptions &AOptions) {
  // The build folder lies inside the data folder because a rename works only within one file
  // system. QTemporaryDir fills in the XXXXXX and removes the folder with all that is left in it
  // when the function ends, also after an error.
  QTemporaryDir Build(AFolder + QLatin1Char('/') + BuildFolderPrefix + QStringLiteral("XXXXXX"));
  if (!Build.isValid())
    throw Exception(QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(Build.errorString()));
  const QString Temp = Build.path() + QLatin1Char('/') + AFileName;
  TSetupOptions O = AOptions;
  // Left empty, it would make UpdateDatabase put the log beside Temp, where it would vanish with
  // the build folder.
  if (O.LogFolder.isEmpty())
    O.LogFolder = AFolder; // the log is named after the file, in the data folder
  CreateAndUpdate(Temp, O, K);
  // The order matters: the content must be on disk before the final name exists, or a power cut
  // could leave that name on an incomplete file. The folder is synced last so that the new name
  // itself lasts.
  SyncToDisk(Temp, false);
  RenameToFreeName(Temp, AFolder + QLatin1Char('/') + AFileName);
  SyncToDisk(AFolder, true);
}

} // namespace

// Builds directly under APath, without the lock and the temporary name that SetupDataFolder uses
// for local files.
void CreateHotelDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateAndUpdate(APath, AOptions, HotelKind);
}

void CreateFileDatabase(const QString &APath, const TSetupOptions &AOptions) {
  CreateAndUpdate(APath, AOptions, FileKind);
}

namespace {

// The version is taken from the update blocks themselves, so a new block raises it without a
// constant to keep in step; a kind without blocks gives 0.
int LastBlock(const TDatabaseKind &K) { return DatabaseScripts::LastBlockNumber(K.Blocks()); }

QString NewerText(const TDatabaseKind &K, const QString &APath, int AVersion) {
  return DkDBUpdate::NewerDatabaseText(QString::fromUtf8(K.Caption), APath, AVersion, LastBlock(K));
}

} // namespace

int HotelSchemaVersion() { return LastBlock(HotelKind); }

int FileSchemaVersion() { return LastBlock(FileKind); }

QString NewerHotelDatabaseText(const QString &APath, int AVersion) { return NewerText(HotelKind, APath, AVersion); }

QString NewerFileDatabaseText(const QString &APath, int AVersion) { return NewerText(FileKind, APath, AVersion); }

// Judges a restored copy over the caller's connection; the name of the live file, in any case,
// decides which kind it must be. Only the tables of the base schema are demanded, since an older
// backup may lack those that later blocks add. An empty text means it can be used.
QString RestoredDatabaseProblem(IDbConnection &AConnection, const QString &ALiveFile) {
  const QString Name = QFileInfo(ALiveFile).fileName();
  const TDatabaseKind *K = Name.compare(QLatin1String(AnaFileName), Qt::CaseInsensitive) == 0     ? &HotelKind
                           : Name.compare(QLatin1String(DosyaFileName), Qt::CaseInsensitive) == 0 ? &FileKind
                                                                                                  : nullptr;
  if (!K)
    return QStringLiteral("%1 programın veritabanlarından biri değil; yalnızca %2 ve %3 geri yüklenir.")
        .arg(Name, QLatin1String(AnaFileName), QLatin1String(DosyaFileName));
  const QString Kind = QString::fromUtf8(K->Caption).toLower();
  try {
    AConnection.StartTransaction();
    const QStringList Tables = Names(AConnection, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    AConnection.Commit(false);
    const QStringList Base = CreatedNames(K->Schema(), QStringLiteral("TABLE"));
    const QStringList NoTables = Missing(Base, Tables);
    if (!NoTables.isEmpty() && NoTables.size() == Base.size())
      return QStringLiteral("Bu yedek bir %1 yedeği değil: tablolarının hiçbiri yok.").arg(Kind);
    if (!NoTables.isEmpty())
      return QStringLiteral("Bu yedek bir %1 yedeği değil; eksik tablolar: %2.").arg(Kind, NoTables.join(QStringLiteral(", ")));
  } catch (const Exception &E) {
    // The connection belongs to the caller and outlives this call, so it must not be handed back
    // with a transaction open.
    if (AConnection.Connected() && AConnection.InTransaction())
      AConnection.Rollback(false);
    return QStringLiteral("Geri yüklenen veritabanı okunamadı: %1").arg(OneLine(E.Message));
  }
  const int Version = SchemaVersion(AConnection);
  const int Installed = LastBlock(*K);
  // An older version is accepted and only a newer one refused: with 19 installed, a backup at 15
  // passes and one at 20 does not.
  if (Version > Installed)
    return DkDBUpdate::VersionProblem(Version, Installed);
  return QString();
}

QString HotelDatabaseProblem(const QString &APath, const TSetupOptions &AOptions) {
  return DatabaseProblem(APath, HotelKind, AOptions);
}

QString FileDatabaseProblem(const QString &APath, const TSetupOptions &AOptions) {
  return DatabaseProblem(APath, FileKind, AOptions);
}

// Returns the messages and also passes each to OnMessage as it arises. An existing local database
// is only checked, never updated here. A problem found in one is kept until the end, while a
// failed build stops the set-up at once.
QStringList SetupDataFolder(const QString &AFolder, const TSetupOptions &AOptions) {
  QStringList Messages;
  auto Note = [&](const QString &T) {
    Messages << T;
    Say(AOptions, T);
  };
  const bool Embedded = AOptions.Server.isEmpty();
  if (Embedded && !QDir().mkpath(AFolder))
    throw Exception(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(AFolder));
  // With a server the folder is a path on its side and must not be resolved against this machine's
  // directories.
  const QString Base = Embedded ? QDir(AFolder).absolutePath() : AFolder;
  if (Embedded) {
    // A restore that was cut while its copies took their places: the live databases
    // are put back before anything is looked at or made (a database aside is no missing
    // one).
    const TDKIBYedek::TYarimKalan Yarim = TDKIBYedek::YarimKalanGeriYukleme(Base);
    // Going on would be wrong here: the loop below would find no file where the live database is
    // only set aside, and would build an empty one in its place.
    if (Yarim.Bulundu && !Yarim.Duzeldi)
      throw Exception(Yarim.Metin);
    if (!Yarim.Metin.isEmpty())
      Note(Yarim.Metin);
  }
  // Stays empty with a server. Declared at this level so that the lock is held until the function
  // ends, through both builds.
  std::optional<TDataFolderLock> Lock;
  if (Embedded) {
    // Must come before the clean-up: without the lock, the build folder of a set-up still running
    // could be deleted.
    Lock.emplace(Base);
    // What a set-up that was stopped on the way left behind (none runs now).
    for (const QString &N : QDir(Base).entryList({BuildFolderPrefix + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
      QDir(Base + QLatin1Char('/') + N).removeRecursively();
  }
  struct TItem {
    const char *File;
    const TDatabaseKind *Kind;
  };
  const TItem Items[] = {{AnaFileName, &HotelKind}, {DosyaFileName, &FileKind}};
  QStringList Failures;
  for (const TItem &I : Items) {
    const QString FileName = QString::fromLatin1(I.File);
    const QString Path = Base + QLatin1Char('/') + FileName;
    const QString Caption = QString::fromUtf8(I.Kind->Caption);
    const QFileInfo Info(Path);
    // exists() follows links and is false for one whose target is gone. Asking isSymLink as well
    // makes such a name count as taken, and DatabaseProblem then reports it.
    if (Embedded && (Info.exists() || Info.isSymLink())) {
      const QString Problem = DatabaseProblem(Path, *I.Kind, AOptions);
      if (Problem.isEmpty())
        Note(QStringLiteral("%1 zaten var, denetlendi, hazır: %2").arg(Caption, Path));
      else
        Failures << DkDBUpdate::UnusableDatabaseText(Caption, Path, Problem);
      continue;
    }
    Note(QStringLiteral("%1 oluşturuluyor: %2").arg(Caption, Path));
    try {
      if (Embedded)
        BuildInDataFolder(Base, FileName, *I.Kind, AOptions);
      else
        CreateAndUpdate(Path, AOptions, *I.Kind);
    } catch (const Exception &E) {
      throw Exception(QStringLiteral("%1 oluşturulamadı (%2):\n%3").arg(Caption, Path, E.Message));
    }
    Note(QStringLiteral("%1 hazır.").arg(Caption));
  }
  // Raised only after both databases had their turn, so an unusable one does not keep the other
  // from being built.
  if (!Failures.isEmpty())
    throw Exception(Failures.join(QLatin1Char('\n')));
  return Messages;
}

} // namespace DatabaseSetup

namespace DatabaseSetup {

// Returns the path of the settings file. An existing file stays untouched unless the options bring
// a password; a new file gets the default when none is given.
QString WriteInstallSettings(const QString &AProgramFolder, const TSetupOptions &AOptions) {
  QString Folder = AProgramFolder;
  if (!Folder.endsWith(QLatin1Char('/')))
    Folder += QLatin1Char('/');
  const QString Path = Folder + QStringLiteral("Settings/Kurulum.ini");
  if (QFileInfo::exists(Path) && AOptions.Password.isEmpty())
    return Path;
  if (!QDir().mkpath(Folder + QStringLiteral("Settings")))
    throw Exception(QStringLiteral("Program klasöründe ayar klasörü oluşturulamadı: %1").arg(Folder));
  TMemIniFile Ini(Path);
  Ini.WriteString(QStringLiteral("Kurulum"), QStringLiteral("VarsayilanSifre"), PasswordOf(AOptions));
  // TMemIniFile keeps its changes in memory, so without this call nothing would reach the disk.
  Ini.UpdateFile();
  return Path;
}

} // namespace DatabaseSetup

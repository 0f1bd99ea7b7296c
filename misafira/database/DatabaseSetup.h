#pragma once
// Creates the hotel database (MISAFIRA.FDB) and the file database (DOSYA.FDB) from the
// scripts of DatabaseScripts and brings them to the current version with the schema
// update runner (update blocks, then the procedure pack).
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "misafira/database/DatabaseScripts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace DbDriver {
class IDbConnection;
}

namespace DatabaseSetup {

inline constexpr const char *AnaFileName = "MISAFIRA.FDB";
inline constexpr const char *DosyaFileName = "DOSYA.FDB";
inline constexpr const char *DefaultCollation = "PXW_TURK_CI_AI";

struct TSetupOptions {
  QString Server;   // empty: the embedded engine
  QString UserName; // empty: the build's default user
  QString Password; // empty: the build's default password
  int PageSize = 8192;
  bool RunUpdates = true;     // false leaves the database at version 0
  bool LoadProcedures = true; // procedure pack (reloaded when a block ran)
  QString Collation = QString::fromLatin1(DefaultCollation);
  // The Firebird procedure pack (mtsFBPRC.azt); empty: the one in the program folder.
  QString PackPath;
  // The update log goes to LogFolder + "DBUpdate/"; empty: the database file's folder.
  QString LogFolder;
  // False: forced writes are off while a new database is built and switched on when
  // it is done (a failed build is thrown away); true: on throughout.
  bool ForcedWritesWhileBuilding = false;
  // Progress messages (Turkish, for the user).
  std::function<void(const QString &)> OnMessage;
};

// Opens a connection to a database file (embedded when AOptions.Server is empty).
std::unique_ptr<DbDriver::IDbConnection> Connect(const QString &APath, const TSetupOptions &AOptions);

// Runs a script (SET TERM aware) statement by statement, each committed; the first
// failing statement raises EDatabaseError with the statement and the engine's text.
void RunScript(DbDriver::IDbConnection &AConnection, const QString &AScript);

// The database's schema version: GEN_ID(VERSION_ID_GEN, 0), 0 without the generator.
int SchemaVersion(DbDriver::IDbConnection &AConnection);
// Sets VERSION_ID_GEN to AVersion (committed).
void SetSchemaVersion(DbDriver::IDbConnection &AConnection, int AVersion);

// Brings the database file to the current version through the schema update runner
// (DkDBUpdate::RunUpdates): the blocks of ABlocksText above the recorded version, the
// log in <LogFolder>/DBUpdate/ and, when a block ran and AOptions.LoadProcedures is set,
// the section ABlockName of the procedure pack. The pack is copied into a private
// temporary folder first (the runner unpacks it beside itself, and the program folder
// may be read-only or shared by several runs).
DkDBUpdate::TDkDBUpdateResult UpdateDatabase(const QString &APath, const QString &ABlockName,
                                             const QString &ABlocksText, const TSetupOptions &AOptions);

// The "Error...:" lines of an update log.
QStringList UpdateLogErrors(const QString &ALogFile);

// Creates a new database file (it must not exist) with the hotel / file schema,
// updates it (UpdateDatabase) as the options say and reads back that it is whole
// (HotelDatabaseProblem / FileDatabaseProblem). An update statement that fails, a
// missing pack, procedures that do not load or a database that is not whole raise; a
// failure removes the new file. The file ends with forced writes on.
void CreateHotelDatabase(const QString &APath, const TSetupOptions &AOptions = {});
void CreateFileDatabase(const QString &APath, const TSetupOptions &AOptions = {});

// Why the database file APath is not a whole hotel / file database as these options
// make it (in Turkish, for the user); empty when it is: a Firebird database that opens,
// with every table of the schema and the update blocks, the version of the last block
// and the objects of the procedure pack. The file is opened, never changed.
QString HotelDatabaseProblem(const QString &APath, const TSetupOptions &AOptions = {});
QString FileDatabaseProblem(const QString &APath, const TSetupOptions &AOptions = {});

// --- The version of a database and the programs that may use it.

// The schema version the update blocks bring the hotel / file database to: the one this
// installation's programs work with.
int HotelSchemaVersion();
int FileSchemaVersion();
// What a program shows at sign-in for the hotel / file database APath of schema version
// AVersion (DkDBUpdate::NewerDatabaseText with this installation's version): empty
// unless a newer version of the program has updated it.
QString NewerHotelDatabaseText(const QString &APath, int AVersion);
QString NewerFileDatabaseText(const QString &APath, int AVersion);

// Why a database restored from a backup (open on AConnection) may not take the place of
// the database file ALiveFile, in Turkish: MISAFIRA.FDB takes a hotel database and
// DOSYA.FDB a file database, each with every table of its base schema and of a version
// not newer than this installation's; another name takes none. Empty when it may.
QString RestoredDatabaseProblem(DbDriver::IDbConnection &AConnection, const QString &ALiveFile);

// Makes MISAFIRA.FDB and DOSYA.FDB in a data folder (made when missing). Each new
// database is built under a temporary name in the folder and gets its name only when
// it is whole, so the names hold a whole database or nothing. A file that already
// exists is checked and never changed: one that is not whole is reported (the other
// database is still made) and the call raises. Returns the messages for the user.
QStringList SetupDataFolder(const QString &AFolder, const TSetupOptions &AOptions = {});

// The installation's settings file in the program folder: Settings/Kurulum.ini, whose
// section "Kurulum" holds under "VarsayilanSifre" the database administrator's factory
// password that the sign-in offers as its hint (and accepts on the embedded engine
// until the administrator sets one). Written whole when it is missing, or always when
// AOptions names a password; an existing file is otherwise left as it is. Returns the
// file's path.
QString WriteInstallSettings(const QString &AProgramFolder, const TSetupOptions &AOptions = {});

} // namespace DatabaseSetup

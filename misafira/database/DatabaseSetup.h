#pragma once
// Creates the hotel database (MISAFIRA.FDB) and the file database (DOSYA.FDB) from the
// scripts of DatabaseScripts, runs their update blocks and loads the procedure pack.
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
  bool LoadProcedures = true; // procedure pack (needs the update blocks)
  QString Collation = QString::fromLatin1(DefaultCollation);
  // Progress messages (Turkish, for the user).
  std::function<void(const QString &)> OnMessage;
};

// Result of running update blocks: the version reached and one line per statement in
// the update log's formats ("OK......:  %s " / "Error...:  %s : %s").
struct TUpdateResult {
  int Version = 0;
  int BlocksRun = 0;
  QStringList LogLines;
  QStringList ErrorLines;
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

// Runs every block above the database's version in order: each statement on its own
// and committed, a failing one logged and skipped, "***" commits, "***" inside a line
// is replaced by ACollate; after each block the version becomes the block's number.
TUpdateResult RunUpdateBlocks(DbDriver::IDbConnection &AConnection,
                              const QVector<DatabaseScripts::TUpdateBlock> &ABlocks,
                              const QString &ACollate = QString::fromLatin1(DefaultCollation));

// Runs the pack section of ABlockName with PXW_TURK replaced by ACollate.
void LoadProcedurePack(DbDriver::IDbConnection &AConnection, const QString &ABlockName,
                       const QString &ACollate = QString::fromLatin1(DefaultCollation));

// Creates a new database file (it must not exist) with the hotel / file schema, runs
// the update blocks and loads the pack as the options say. A failure removes the new
// file and raises.
void CreateHotelDatabase(const QString &APath, const TSetupOptions &AOptions = {});
void CreateFileDatabase(const QString &APath, const TSetupOptions &AOptions = {});

// Creates MISAFIRA.FDB and DOSYA.FDB in a data folder (made when missing); a file that
// already exists is left as it is. Returns the messages for the user; raises on failure.
QStringList SetupDataFolder(const QString &AFolder, const TSetupOptions &AOptions = {});

} // namespace DatabaseSetup

#pragma once
// Schema updates of an existing database: the numbered update blocks above the version
// the database records run statement by statement, each block's number becomes the new
// version, a log per database is kept in "DBUpdate/" of the settings folder, and when a
// block ran the stored procedures and triggers are reloaded from the packed procedure
// file beside the program ("mtsFBPRC.azt" for Firebird, "mtsMSPRC.azt" for MS SQL
// Server).
//
// The login component's ExecuteUpdate (TDkKPassword) and the database set-up tool both
// come here.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TADConnection;
class TDkGenelCmp;

// ---------------------------------------------------------------------------------------
// The update holder: an ordered list of named lists of lines (the block number and its
// statements, one per line).

class TJvMultiStringHolderCollectionItem {
public:
  explicit TJvMultiStringHolderCollectionItem(const QString &AName = QString()) : Name(AName) {}
  QString Name;
  TStringList *Strings() { return &FStrings; }
  const TStringList *Strings() const { return &FStrings; }

private:
  TStringList FStrings;
};

class TJvMultiStringHolder : public TComponent {
public:
  explicit TJvMultiStringHolder(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TJvMultiStringHolder"); }

  int Count() const { return int(FItems.size()); }
  TJvMultiStringHolderCollectionItem *Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
  // A new item at the end.
  TJvMultiStringHolderCollectionItem *Add(const QString &AName);
  // The first item of that name (case-blind), or nullptr.
  TJvMultiStringHolderCollectionItem *ItemByName(const QString &AName) const;
  void Clear() { FItems.clear(); }

  // Fills the holder from the text of an update-block file:
  //  - a line "[N]" (or "<[N]>") starts the item named N; "</[N]>" ends it;
  //  - inside an item every other non-blank line is one statement, kept as it stands;
  //  - blank lines and lines starting with "--" are left out (they are no statements);
  //  - lines outside any item are ignored.
  void LoadFromText(const QString &AText);

private:
  std::vector<std::unique_ptr<TJvMultiStringHolderCollectionItem>> FItems;
};

// ---------------------------------------------------------------------------------------
// Packed multi-file archives (".azt"): a sequence of entries up to the end of the file,
// without header or end marker. An entry is: folder length (1 byte), folder (ANSI),
// name length (1 byte), name (ANSI), unpacked size (4 bytes LE), packed size (4 bytes LE)
// and the file's bytes as one zlib stream.

namespace DkAzt {

struct TAztEntry {
  QString Folder; // relative folder ("" for none)
  QString Name;
  QByteArray Data; // unpacked bytes
};

// One packed entry. Raises EInOutError when the folder or name does not fit in 255 bytes.
QByteArray PackEntry(const QString &AFolder, const QString &AName, const QByteArray &AData);
// Every entry of a pack. Raises EInOutError for a damaged pack.
std::vector<TAztEntry> ReadPack(const QByteArray &APack);
// Unpacks the pack file into ATargetDir: each entry to the folder, its entry folder and
// its name, existing files overwritten. An entry that would land outside ATargetDir
// (absolute folder, "..") is refused: EInOutError and nothing of that entry written.
void UnpackFile(const QString &APackPath, const QString &ATargetDir);

} // namespace DkAzt

// ---------------------------------------------------------------------------------------
// The runner.

namespace DkDBUpdate {

struct TDkDBUpdateSettings {
  // The general component of the login (folders, SQL routines, database description).
  TDkGenelCmp *DkGenel = nullptr;
  // The version is the generator VERSION_ID_GEN (true) or the GEN_IDT row (false).
  bool YeniGenSistemi = true;
  // The settings folder: the log is written to AyarDizini + "DBUpdate/".
  QString AyarDizini;
  // The procedure pack; empty: "mtsFBPRC.azt" (Firebird) or "mtsMSPRC.azt" (MS SQL
  // Server) in the program folder. It is unpacked into its own folder.
  QString PackPath;
};

struct TDkDBUpdateResult {
  qint64 StartVersion = 0;      // the version the database recorded (0 when none)
  int BlocksRun = 0;            // blocks above that version
  int RepeatingBlocksRun = 0;   // repeating blocks (they run at every update)
  int StatementsFailed = 0;     // statements logged as errors
  bool ProceduresReloaded = false; // the procedure script of the pack ran without error
  QString ReloadError;          // the message shown when reloading failed
  QString LogFile;
};

// A holder item of this name (any case) is a repeating block: it runs at every update,
// after the numbered blocks and the procedure reload, moves no version and reloads no
// procedures. Its statements are checks that do their work only while it is still to be
// done (a unique index that the data of a database did not allow when its block ran is
// made once the data allow it). It is logged as a block of that name when one of its
// statements failed, and not at all else.
inline constexpr const char *CRepeatingBlockName = "TEKRAR";
bool IsRepeatingBlock(const QString &AName);

// The file name of the update log of a database: the file-name part of the connection
// parameter "Database" without its extension, followed by ".Log".
QString LogFileName(const TADConnection *Database);

// The log line texts.
QString LogVersionLine(const QString &ABlockName);
QString LogOkLine(const QString &AStatement);
QString LogErrorLine(const QString &AStatement, const QString &AMessage);

// A block statement as it runs: every "***" becomes DBCollate; on MS SQL Server the
// first "[UTILSPATH]" becomes the utilities folder and, with DBIsUnicode, VARCHAR
// becomes NVARCHAR (NVARCHAR stays as it is).
QString AdaptStatement(const QString &AStatement, const TDkGenelCmp *ADkGenel);
// A procedure section as it runs: on Firebird CREATE PROCEDURE/TRIGGER become CREATE OR
// ALTER; on MS SQL Server with DBIsUnicode VARCHAR becomes NVARCHAR, 5000 becomes 4000
// and WITH ENCRYPTION goes; then PXW_TURK becomes DBCollate and WIN1254 DBCharSet.
QString AdaptProcedureText(const QString &AText, const TDkGenelCmp *ADkGenel);
// The pack of the database's dialect in the program folder.
QString DefaultPackPath(const TDkGenelCmp *ADkGenel);

// Runs the update blocks of the holder on the database and reloads the procedure
// section BlockName of the pack when a block ran; then the repeating blocks. The log
// folder or file that cannot be made raises EInOutError before anything runs; a block
// name that is no whole number (nor the repeating block's) raises EConvertError.
TDkDBUpdateResult ExecuteUpdate(TADConnection *Database, const TJvMultiStringHolder &StrHolder,
                                const QString &BlockName, const TDkDBUpdateSettings &ASettings);

// The same for a caller without holder (the set-up tool): BlocksText is the text of an
// update-block file (see TJvMultiStringHolder::LoadFromText). A connection without a
// transaction component gets one for the run.
TDkDBUpdateResult RunUpdates(TADConnection *Database, const QString &BlocksText, const QString &BlockName,
                             const QString &PackPath, TDkGenelCmp *DkGenel, const QString &AyarDizini,
                             bool YeniGenSistemi = true);

// The schema version a database records (VERSION_ID_GEN), as the runner reads it; 0
// when it has none.
qint64 DatabaseVersion(TADConnection *Database, TDkGenelCmp *DkGenel);

// The words for a database whose schema version ADatabase is not the version AInstalled
// of the installation: "Veritabanı sürümü <n>; bu kurulumun sürümü <m>.", for a newer one
// followed by the sentence that a newer version of the program updated it.
QString VersionProblem(qint64 ADatabase, qint64 AInstalled);
// The words for a database file that is not used: "<caption> kullanılamıyor: <path>",
// the problem and "Dosyaya dokunulmadı." on three lines (ACaption "Otel veritabanı" or
// "Dosya veritabanı").
QString UnusableDatabaseText(const QString &ACaption, const QString &APath, const QString &AProblem);
// What a program says of the database APath (ACaption as above) of schema version
// ADatabase when a newer version of the program has updated it beyond AInstalled: this
// version would change it without knowing its schema. Empty when its version is
// AInstalled or older (the administrator's sign-in updates an older one).
QString NewerDatabaseText(const QString &ACaption, const QString &APath, qint64 ADatabase, qint64 AInstalled);

// The statement that drops every stored procedure of a Firebird database.
extern const QString CDropProceduresFB;

} // namespace DkDBUpdate

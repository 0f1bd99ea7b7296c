#pragma once
// Creating and dropping Firebird databases, and the client library's version.
#include <QString>

namespace DbDriver {

// Creates a new database file (embedded when AServer is empty, else on that server;
// AServer may carry a port as "host/port"). The file must not exist. The database
// gets SQL dialect 3, the page size and the default character set given; without
// AForcedWrites the engine leaves writing to the disk to the system (faster, for a
// database that is being built and is thrown away when that fails).
// Raises EDbEngineError with the engine's message.
void CreateFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                            const QString &APassword, int APageSize = 8192,
                            const QString &ADefaultCharset = QStringLiteral("WIN1254"),
                            bool AForcedWrites = true);

// Switches forced writes of a database on or off (the database's owner or SYSDBA;
// the setting is kept in the file).
void SetFirebirdForcedWrites(const QString &APath, const QString &AServer, const QString &AUser,
                             const QString &APassword, bool AOn);

// Drops (deletes) a database; nobody else may be attached to it.
void DropFirebirdDatabase(const QString &APath, const QString &AServer, const QString &AUser,
                          const QString &APassword);

// How many attachments other than the caller's own are open on a database (the engine's
// own workers not counted; the login must see every user's, as SYSDBA or the owner
// does); -1 when the engine cannot open the file as a database at all (it is none, or it
// is damaged), so that nobody can be attached to it. Other errors raise EDbEngineError.
int FirebirdOtherAttachments(const QString &APath, const QString &AServer, const QString &AUser,
                             const QString &APassword);

// The client library's version, "major.minor" ("3.0").
QString ClientVersion();
// The same as one number: major * 256 + minor (0x0300 for 3.0).
unsigned ClientVersionNumber();

} // namespace DbDriver

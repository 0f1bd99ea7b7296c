#pragma once
// One backup or one restore of a database file through the database server's backup and
// restore services, as the backup component and the database maintenance run them, and
// the event round that keeps their forms alive meanwhile.
#include "platform/rtl/Classes.h"

#include <QString>
#include <functional>

namespace DkIBService {

using TLineEvent = std::function<void(const QString &ALine)>;

// Lets the waiting events run (nothing without an application object).
void KeepUiAlive();

// Backs ADatabase up into ABackup on the server AServerName (TCP, no login prompt, the
// login parameters AParams); every line of the server's report goes to AOnLine.
void Backup(const QString &AServerName, const TStringList &AParams, const QString &ADatabase, const QString &ABackup,
            bool AVerbose, const TLineEvent &AOnLine);
// Restores ABackup into ADatabase (replaced, or made anew) with the server's page
// buffers; every line of the verbose report goes to AOnLine, the server's line about
// closing the backup file as AClosingText. The backup is read here and handed to the
// server, so that one cut short fails with the engine's read error.
void Restore(const QString &AServerName, const TStringList &AParams, const QString &ABackup,
             const QString &ADatabase, const QString &AClosingText, const TLineEvent &AOnLine);
// The engine's full validation of ADatabase, which nobody else may have open; what it
// finds wrong is raised.
void Validate(const QString &AServerName, const TStringList &AParams, const QString &ADatabase);

} // namespace DkIBService

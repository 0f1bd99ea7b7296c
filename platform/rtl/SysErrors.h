#pragma once
// The user's words for the system and engine errors whose cause is known (a full disk,
// the file size limit): a Turkish sentence first, the system's own text kept below it
// as the detail.
#include <QString>

class QFileDevice;

// The cause of a system error number in Turkish; empty when it is none of the known ones.
QString SysErrorCause(int AErrno);
// The cause on the first line and the detail on the next; the detail alone without a cause.
QString WithCause(const QString &ACause, const QString &ADetail);
// A file's last error as the user reads it: WithCause of its known cause and its
// errorString(). Qt keeps the system's text of the failed call, not its number, so the
// cause is found by that text.
QString FileErrorText(const QFileDevice &AFile);

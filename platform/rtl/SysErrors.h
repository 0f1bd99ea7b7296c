#pragma once
// The user's words for the system and engine errors whose cause is known (a full disk,
// the file size limit): a Turkish sentence first, the system's own text kept below it
// as the detail.
#include <QString>

class QFileDevice;
class QSaveFile;

// The cause of a system error number in Turkish; empty when it is none of the known ones.
QString SysErrorCause(int AErrno);
// The cause on the first line and the detail on the next; the detail alone without a cause.
QString WithCause(const QString &ACause, const QString &ADetail);
// A file's last error as the user reads it: WithCause of its known cause and its
// errorString(). Qt keeps the system's text of the failed call, not its number, so the
// cause is found by that text.
QString FileErrorText(const QFileDevice &AFile);

// Writes AData into AFile, a QSaveFile opened with QIODevice::WriteOnly |
// QIODevice::Unbuffered, and commits it only when every byte was written, so that the
// file is whole or not there at all; returns the error's text (FileErrorText) or empty.
// (A buffered QSaveFile whose writes fail at the end of the disk commits the cut file
// and says nothing; a write that reaches the end returns a short count without an
// error, so the rest is written again to learn why.)
QString WriteAndCommit(QSaveFile &AFile, const QByteArray &AData);

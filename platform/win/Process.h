#pragma once
// The process list of the machine, as a process snapshot gives it on Windows, and the
// restart of the own program.
#include <QList>
#include <QString>

#include <functional>

struct TProcessEntry {
  qint64 ProcessID = 0;
  // The file name of the process's executable, without its folder.
  QString ExeFile;
  // The real user id the process runs under; -1 when it cannot be read.
  qint64 Uid = -1;
};

// Every running process that can be seen (/proc). The executable's name is the last
// part of the /proc/<pid>/exe link; for processes of other users, whose link cannot be
// read, the first word of the command line, else the kernel's short name. False when
// the list cannot be taken.
bool ProcessSnapshot(QList<TProcessEntry> &AList);

// Where ProcessSnapshot takes its list from while set (a test hands the list in);
// an empty source gives the machine's list again.
using TProcessSnapshotSource = std::function<bool(QList<TProcessEntry> &AList)>;
void SetProcessSnapshotSource(TProcessSnapshotSource ASource);

// The real user id of this process.
qint64 CurrentUserId();

// Starts the own program file again through the shell (no parameters), then ends this
// process with AEnd (empty: at once, exit code 0, nothing saved or closed). AEnd runs
// also when the new start failed.
void RestartOwnProgram(const std::function<void()> &AEnd = {});

#pragma once
// The process list of the machine, as a process snapshot gives it on Windows.
#include <QList>
#include <QString>

struct TProcessEntry {
  qint64 ProcessID = 0;
  // The file name of the process's executable, without its folder.
  QString ExeFile;
};

// Every running process that can be seen (/proc). The executable's name is the last
// part of the /proc/<pid>/exe link; for processes of other users, whose link cannot be
// read, the first word of the command line, else the kernel's short name. False when
// the list cannot be taken.
bool ProcessSnapshot(QList<TProcessEntry> &AList);

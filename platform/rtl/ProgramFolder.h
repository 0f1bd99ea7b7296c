#pragma once
// The program folder: where the program keeps the files it places beside itself
// (err.txt, sqldebug.txt, Logs/, TEMP/, Settings/ ...).
//  - MISAFIRA_HOME, when set, names it (every test sets it);
//  - else ~/.local/share/Misafira/, the folder ./run.sh sets up, for every program of
//    the suite, wherever it was started from.
// The answer ends with "/" and the folder exists.
#include <QString>

QString ProgramFolder();

// Looks a file or folder up under ADir ignoring letter case; returns the path as it
// exists on disk, or ADir + AName when nothing matches.
QString FindFileIgnoringCase(const QString &ADir, const QString &AName);

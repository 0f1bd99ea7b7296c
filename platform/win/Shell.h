#pragma once
// Starting a file through the shell. A program file (executable) is started with the
// parameters; anything else is opened with the desktop's program for it (xdg-open).
#include <QString>

// Environment variables in AFileName and AParameters ($NAME, ${NAME}, %NAME%) are
// expanded. AVerb: "" or "open" opens; "runas" and other verbs are treated as "open";
// "explore" opens a folder. ACmdShow is not used (the desktop decides the window).
// AParameters is split as a command line (double quotes group words). True when the
// program could be started.
bool ShellExecuteEx(const QString &AFileName, const QString &AParameters, int ACmdShow,
                    const QString &AVerb);

// The environment variables of the text replaced by their values (unknown ones stay).
QString ExpandEnvironmentStrings(const QString &AText);

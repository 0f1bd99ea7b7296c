#pragma once
// Starting a file through the shell. A program file (executable, or a name found on the
// PATH) is started with the parameters (QProcess); a document, a folder or an address
// ("https:", "mailto:") is opened with the desktop's program for it (QDesktopServices).
//
// The start-and-wait form runs the program, or the desktop's program for the document's
// type (its desktop entry's command line, else xdg-open), and waits for its end while the
// application's messages are processed every 10 ms.
//
// One seam: a launcher set with SetShellLauncher receives every start, resolved as below,
// in place of the launch (tests use it, so that nothing is started).
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// A start as the shell resolved it: a program with its arguments, or a document (a local
// file or an address) for the desktop to open.
struct TShellStart {
  QString Program;      // absolute path of the program; empty for a document
  QStringList Arguments;
  QUrl Document;        // set when Program is empty
  QString Verb;         // the verb asked for ("open", "print", ...)
  bool Wait = false;    // the start-and-wait form
};

// The launcher takes a start and answers what the launch did: for a plain start 0 when it
// started, for a waited one the program's exit code; -1 when it could not be started.
using TShellLauncher = std::function<int(const TShellStart &AStart)>;
// Replaces the launch by ALauncher (an empty one puts the real launch back).
void SetShellLauncher(TShellLauncher ALauncher);

// Environment variables in AFileName ($NAME, ${NAME}, %NAME%) are expanded. AVerb: ""
// or "open" opens; "runas" and other verbs are treated as "open"; "explore" opens a
// folder. ACmdShow is not used (the desktop decides the window). AParameters is split as
// a command line (double quotes group words, see ShellQuote) and each word reaches the
// program as one argument as it stands: no variable is expanded in it and no shell sees
// it. True when the program could be started.
bool ShellExecuteEx(const QString &AFileName, const QString &AParameters, int ACmdShow,
                    const QString &AVerb);

// Starts as ShellExecuteEx does and waits until the started program ends, processing the
// application's messages every 10 ms meanwhile. The program's exit code; -1 when nothing
// could be started (or the program crashed).
int ShellExecuteAndWait(const QString &AFileName, const QString &AParameters,
                        const QString &AVerb = QString());

// What ShellExecuteEx (AWait false) or ShellExecuteAndWait (AWait true) would start;
// false when the file is neither a program, nor an existing document, nor an address.
bool ShellResolve(const QString &AFileName, const QString &AParameters, const QString &AVerb,
                  bool AWait, TShellStart &AStart);

// The command line that opens AFile with the desktop's default program for a MIME type
// ("text/plain"): the Exec line of the desktop entry that mimeapps.list (or defaults.list)
// names for it, else of one added for it there, else of one the desktop's cache
// (applications/mimeinfo.cache) lists for it; the program as its first word and AFile in
// place of the file code (or last). Empty when the desktop has no program for the type.
QStringList DesktopDefaultCommand(const QString &AMimeType, const QString &AFile);

// The environment variables of the text replaced by their values (unknown ones stay).
QString ExpandEnvironmentStrings(const QString &AText);

// The text as one word of a command line (double quotes around it when it holds a
// blank or a double quote; an inner double quote doubled).
QString ShellQuote(const QString &AText);

#pragma once
// The end of the program at the session's or the user's word (SIGTERM, Ctrl+C) must also
// reach work that holds a thread for long: a script in a loop, a report run, a statement
// the database engine works on, a transfer. The signal's road (TApplication::EndOnSignals)
// calls RequestProgramEnd on a thread of its own and then ends the program's loop on the
// window's thread; the libraries register here what breaks their long work off.
#include <chrono>
#include <functional>

// True once the end was requested (an atomic load, cheap enough for every turn of a loop).
bool ProgramEndRequested();

// AInterrupt is called once, on the thread that requests the end (at once when the end was
// requested already): it must be safe on any thread and return quickly (set a flag, cancel
// a statement). AResume, when given, is called on the window's thread when the program
// leaves its loop, before its closing road: it drops what the interrupt left behind for
// work that no longer runs (a cancel the database engine keeps for the next statement).
void AddProgramEndInterrupt(std::function<void()> AInterrupt, std::function<void()> AResume = {});

// Sets the request and calls every interrupt; any thread, and only the first call acts.
void RequestProgramEnd();

// Calls every resume of the interrupts (the window's thread, once the loop is left).
void ResumeAfterProgramEnd();

// The closing road after the program's loop (forms and data modules going, connections
// detached, the database client shut down) gets at most ALimit: past it the process ends
// with CClosingRoadCut, as timeout(1) ends a command it cut, and says so on standard error,
// so that a script or a session manager sees a program that did not end well. The
// embedded database engine's detach has been seen never to return (see the end signals
// below); what was committed is on disk by then, and the next start opens the database
// as after any ended process.
constexpr int CClosingRoadCut = 124;
void LimitClosingRoad(std::chrono::milliseconds ALimit);

// The end signals (SIGINT, SIGTERM) are taken on the signal's own thread only. After the
// signal had been handled on the window's thread, the embedded database engine's detach
// of a connection at the program's end was seen never to return; with both signals blocked
// in the window's thread and in every thread started after it (the engine's, the
// libraries'), the kernel hands them to the signal's thread and the end is at once.
// BlockEndSignals blocks both in the calling thread (TApplication::EndOnSignals calls it
// on the window's thread before the database is opened); OpenEndSignals opens both in the
// calling thread again (the signal's thread; a child process after fork, before exec:
// it only makes a system call).
void BlockEndSignals();
void OpenEndSignals();

// While it lives, the calling thread takes the end signals again: a program started in
// its life (QProcess's start and startDetached, QDesktopServices, fork) inherits the
// starting thread's blocked signals, and must end at the session's SIGTERM and at Ctrl+C
// as it would when started from a shell. Every start of a program goes through it.
class TEndSignalsOpen {
public:
  TEndSignalsOpen();
  ~TEndSignalsOpen();
  TEndSignalsOpen(const TEndSignalsOpen &) = delete;
  TEndSignalsOpen &operator=(const TEndSignalsOpen &) = delete;

private:
  bool FIntBlocked = false, FTermBlocked = false;
};

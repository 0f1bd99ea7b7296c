#pragma once
// The debug trace: a running account of form and dataset activity for an outside debug
// viewer. It is off when the program starts; the viewer switches it on and off with two
// messages to the program (they are not marked handled and go on to their destination).
//
// A text of up to 500 characters is written as one debugger output string. A longer text
// is cut into pieces of 500 that the viewer joins again, each written as
//   TAG|*_*|N|*_*|ID|*_*|PIECE
// with TAG "DKPARSESTR" for the first piece, "DKPARSEEND" for the last and "DKPARSECON"
// between them, N the 1-based piece number and ID one transfer id (a new GUID as 32
// hexadecimal digits) for all pieces of the text.
//
// The debugger output on Linux is a line on stderr; SetDebugOutputProc routes it
// elsewhere (a viewer connection, or a test that collects the strings).
#include "dklib/core/general/DkMessagesU.h" // WM_DEBUGTRACEAC (on), WM_DEBUGTRACEKAPAT (off)

#include <QString>
#include <functional>

// When the trace is on, writes AContext, ":" and AMsg (just AMsg when AContext, trimmed,
// is empty). An empty text writes nothing.
void DebugTrace(const QString &AMsg, const QString &AContext = QString());

bool DebugTraceActive();
void DebugTraceSetActive(bool AValue);

// Switches the trace by message number (WM_DEBUGTRACEAC / WM_DEBUGTRACEKAPAT); other
// numbers leave it as it is. Never marks a message handled.
void DebugTraceMessage(unsigned AMsg);

// Where the debugger output strings go. Returns the previous procedure; an empty one
// restores the default (one line on stderr per string).
using TDkDebugOutputProc = std::function<void(const QString &)>;
TDkDebugOutputProc SetDebugOutputProc(TDkDebugOutputProc AProc);

// Writes one string to the debugger output.
void DkOutputDebugString(const QString &AText);

// The application-events component TDkApplicationEvents, owned by the application, whose
// message hook switches the trace. It is made on its own once the program's TApplication
// has started (before any message posted after the start is delivered); DebugTraceInstall
// makes it at once (idempotent; nothing without a TApplication). Answers the component, or
// nullptr while there is none.
class TApplicationEvents;
TApplicationEvents *DebugTraceInstall();
TApplicationEvents *DebugTraceApplicationEvents();

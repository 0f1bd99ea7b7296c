#pragma once
// The watch over running scripts, inside the engine: how deep a script may go on the
// native stack, and the ends of a run that come from outside it: the host's Stop, the
// user's "Durdur" on the wait a long run shows (ScriptWait), the end of the program
// (platform/rtl/ProgramEnd.h). Both script hosts get it through the engine.
#include <QString>

#include <atomic>
#include <chrono>

namespace Script {

class TScriptEngine;

// Set by the watch's clock at every tick while a script runs on the window's thread, and
// by the end of the program: the executor looks at its stop check's slow path
// (RunAttention) at its next loop turn or call. Any thread may set it.
extern std::atomic<bool> GAttention;

// How long a run on the window's thread goes on before the wait shows: three seconds. A
// test that drives the wait shortens it (on the window's thread, while no script runs).
extern std::chrono::milliseconds GWaitAfter;

// The lowest address the native stack of this thread may reach while a script is compiled
// or runs (measured once per thread from the thread's stack bounds). Below it the executor
// raises a stack overflow and the compiler refuses deeper nesting; the room left under it
// serves the host's routines that the script calls.
const char *StackLimit();
// Whether the caller's frame lies below ALimit (an address comparison, no system call).
[[gnu::always_inline]] inline bool StackBelow(const char *ALimit) {
  return static_cast<const char *>(__builtin_frame_address(0)) < ALimit;
}

// The runs of scripts on this thread: the outermost one starts the watch's clock (on the
// window's thread) and its end takes the wait away.
class TRunScope {
public:
  TRunScope();
  ~TRunScope();
  TRunScope(const TRunScope &) = delete;
  TRunScope &operator=(const TRunScope &) = delete;
};

// The slow path of the executor's stop check: true when the run is to end (the engine's
// Stop, "Durdur", the end of the program). On the window's thread it shows the wait once
// the run has taken a few seconds and then lets the wait's events through.
bool RunAttention(TScriptEngine &AEngine);

// The engine's text for a run that was stopped.
QString StoppedText();
// The engine's text for a script that went deeper than the native stack allows.
QString StackOverflowText();

} // namespace Script

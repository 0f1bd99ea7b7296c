#pragma once
// The embedded engine's shared mutexes, made robust in our processes.
//
// In the shared (SuperClassic) mode every process that uses the lock folder maps the
// engine's lock table, its event and trace tables, and each table is guarded by one
// process-shared mutex inside the mapped file. The installed engine makes them ordinary
// mutexes: a process killed while it holds one leaves it locked for ever, and every other
// process in the folder, and every start while one of them still runs (the folder is
// cleared only when none does), waits for it without end.
//
// Every program that links this library defines, in front of the C library's, the
// functions the engine makes and takes its mutexes with (FbEngineMutexes.cpp; the
// library's link options export them from the program). A process-shared mutex the
// engine makes is then robust, and a lock of the engine's that finds the holder died gets
// the mutex, marked consistent: what the engine does itself where it is built with robust
// mutexes, after which its lock manager finishes or undoes what the dead holder left.
// Every other caller's mutexes are as the C library makes them.

namespace DbDriver {

// True when the engine's calls reach every one of these definitions (they stand first in
// the program's global scope). Master() asks it before the engine starts, which also keeps
// the definitions in every program that uses the engine.
bool EngineMutexesRobust();

} // namespace DbDriver

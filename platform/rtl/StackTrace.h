#pragma once
// Call stacks: the return addresses of the calling thread, taken where an exception is
// made (Exception's constructor keeps them), and the location of each address read from
// the program's symbol and debug information: procedure, offset into it, source file and
// line, module.
//
// A frame's text, as the exception log writes it:
//   [00005563A1B2C3D4] TDkGenelCmp::YetkiKontrol(QString const&, bool) (Line 42, "DkGenelRights.cpp" + 3) + $1B
// "Line" is the source line of the address and "+ 3" its distance from the procedure's
// first line; "+ $1B" is the byte offset into the procedure. Without debug information
// the part in brackets is left out, without a symbol the procedure too.
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class Exception;

// The return addresses of the calling thread's stack, innermost first, leaving out this
// routine's own frame and ASkip more (at most AMaxFrames).
std::vector<void *> CaptureStackAddresses(int ASkip = 0, int AMaxFrames = 64);

struct TStackLocation {
  quintptr Address = 0;   // the return address as captured
  QString ProcedureName;  // demangled; "" when no symbol covers the address
  quintptr OffsetFromProc = 0;
  QString SourcePath;     // as the debug information names it; "" without one
  QString SourceName;     // the file name alone
  QString UnitName;       // the file name without its extension
  int LineNumber = 0;     // 0: unknown
  int LineOffset = 0;     // lines from the procedure's first line
  QString BinaryFileName; // the program or library that holds the address
};

// The location of one return address.
TStackLocation StackLocationOf(const void *AAddress);
// The frame text above.
QString StackLocationText(const TStackLocation &ALocation);

// The locations of the stack an exception was made on, from the place that raised it
// outward: the frames of the exception classes' own constructors are left out.
QList<TStackLocation> RaiseLocations(const Exception &E);

#pragma once
// The integer form of a script function: a function whose parameters (by value), locals
// and result are all integers, and whose body only computes integers (assignments to its
// own variables, if, while, repeat, for, break, continue, exit, the integer operations,
// comparisons and calls of other such functions) is run on a tree of its own over a frame
// of plain integers on the native stack: no value is made and no slot stack is used. It
// does what the general executor does, step for step: the same operations in the same
// order, the same wrap of a narrow integer on assignment and on a call's argument, the
// stop check at every call and loop turn, the stack limit at every call and compound
// statement, and the errors where and as the general road raises them.
#include <QtGlobal>

namespace Script {

struct TRoutine;
class TExec;
struct TFastRoutine;

// The most slots an integer frame has (Result, parameters, locals): it lies on the native
// stack at every level of a recursion.
constexpr int CFastMaxSlots = 16;

struct TFastRoutineDelete {
  void operator()(TFastRoutine *F) const;
};

// The routine's integer form, made at its first call; nil for a routine not of that kind.
TFastRoutine *FastForm(TRoutine *R);

// Runs the integer form with its arguments, coming from the general executor (the
// caller's routine and position in AExec stay as they were); its result.
qint64 RunFast(TExec &AExec, TFastRoutine *F, const qint64 *AArgs, int APos);

} // namespace Script

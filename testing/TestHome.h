#pragma once
// Every test runs with its own program folder: MISAFIRA_HOME points at a fresh
// temporary folder that is removed when the test ends.
#include <QString>

namespace Testing {

// The current test's program folder, with a trailing "/".
QString Home();

// Creates a new, empty program folder and points MISAFIRA_HOME at it.
void NewHome();

// Folder of the test program's data files (fixtures shipped beside the tests).
QString SourceDir();

// A path of this build that a test reads (a program, a pack, a folder), by the name its
// source was given with misafira_build_path; empty for a name the build did not give.
QString BuildPath(const char *AName);

} // namespace Testing

#pragma once
// The master copies of the test databases: made once for a whole test run (by the build,
// see testing/CMakeLists.txt) and copied for each test that needs a fresh one
// (testing/HotelDatabase.h). Forced writes are off in the masters and so in every copy:
// a test database lives as long as its test.
#include <QString>

namespace Testing {

enum class TMasterKind {
  Hotel,     // MISAFIRA.FDB at the current version (update blocks and procedure pack)
  HotelBase, // MISAFIRA_V0.FDB: the base schema only (version 0, no procedures)
  Files,     // DOSYA.FDB at the current version
};

// The master's file name in a folder of masters.
QString MasterFileName(TMasterKind AKind);

// Makes the master of a kind at APath (under a temporary name first, so that a stopped
// run leaves a whole master or none), with APackPath as the procedure pack and update
// logs in ALogFolder. Throws on failure.
void MakeMaster(TMasterKind AKind, const QString &APath, const QString &APackPath, const QString &ALogFolder);

} // namespace Testing

#pragma once
// Hotel and file databases for tests. Every call copies a master into the current test's
// program folder (Testing::Home()). The masters are made once for the whole test run by
// the build (testing/TestDatabases.h), from the schema scripts, the schema update runner
// and the built procedure pack; a test program that finds none makes its own once.
#include <QString>

namespace Testing {

enum class THotelDbLevel {
  Current, // update blocks run and the procedure pack loaded (what a set-up leaves)
  Base,    // the base schema only (version 0, no procedures)
};

// A fresh copy of MISAFIRA.FDB (or AFileName) in Home(); returns its full path.
QString HotelDatabase(THotelDbLevel ALevel = THotelDbLevel::Current,
                      const QString &AFileName = QStringLiteral("MISAFIRA.FDB"));
// A fresh copy of the file database DOSYA.FDB (or AFileName) in Home().
QString FileDatabase(const QString &AFileName = QStringLiteral("DOSYA.FDB"));

// The procedure pack the build made (mtsFBPRC.azt).
QString ProcedurePackPath();

// User and password the copies open with.
QString DbUser();
QString DbPassword();

} // namespace Testing

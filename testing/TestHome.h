#pragma once
// Every test runs with its own program folder: MISAFIRA_HOME points at a fresh
// temporary folder that is removed when the test ends.
#include <QByteArray>
#include <QString>

namespace Testing {

// The current test's program folder, with a trailing "/".
QString Home();

// Creates a new, empty program folder and points MISAFIRA_HOME at it.
void NewHome();

// While it lives, the user's home folder (HOME) is a folder "ev" of the test's program folder,
// with a documents folder "Documents": what the programs open in the user's folders opens
// there, not in the home of the user who runs the tests.
class TUserHome {
public:
  TUserHome();
  ~TUserHome();
  TUserHome(const TUserHome &) = delete;
  TUserHome &operator=(const TUserHome &) = delete;
  QString Path() const { return FPath; }
  QString Documents() const { return FPath + QStringLiteral("/Documents"); }

private:
  QByteArray FOld;
  bool FHadOld = false;
  QString FPath;
};

// Folder of the test program's data files (fixtures shipped beside the tests).
QString SourceDir();

// A path of this build that a test reads (a program, a pack, a folder), by the name its
// source was given with misafira_build_path; empty for a name the build did not give.
QString BuildPath(const char *AName);

} // namespace Testing

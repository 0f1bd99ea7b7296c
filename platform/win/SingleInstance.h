#pragma once
// A system-wide named lock that one running instance of a program holds (a named mutex
// on Windows): the system's lock on a file in the user's runtime folder ($XDG_RUNTIME_DIR,
// else the temporary folder). The lock ends with the process that holds it, also when that
// process is killed, and the file stays; taking it writes nothing to the disk.
#include <QString>

class TNamedLock {
public:
  // Tries to take the lock of AName at once (blanks and separators in the name are
  // written as "_" in the file name).
  explicit TNamedLock(const QString &AName);
  ~TNamedLock();
  TNamedLock(const TNamedLock &) = delete;
  TNamedLock &operator=(const TNamedLock &) = delete;

  // True when this process holds the lock; false when another running process does.
  bool Acquired() const { return FAcquired; }
  // The lock file's path.
  QString FileName() const { return FFileName; }

private:
  QString FFileName;
  int FFile = -1; // open while the lock is held
  bool FAcquired = false;
};

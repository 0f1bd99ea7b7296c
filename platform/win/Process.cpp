/*
 * Lists processes by walking the numbered folders of /proc, and starts the own program anew
 * through ShellExecuteEx. A function kept in SnapshotSource answers ProcessSnapshot in place of
 * that walk. A process may end while it is being read, so a file that does not open leads to the
 * next way of finding the name, or to -1 for the user id.
 */
#include "platform/win/Process.h"

#include "platform/win/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace {

TProcessSnapshotSource &SnapshotSource() {
  static TProcessSnapshotSource Source;
  return Source;
}

// The real user id of a process, from the first value of the "Uid:" line of its status.
qint64 ProcessUid(const QString &ADir) {
  // A file of /proc has no size: it is read whole, not up to its end.
  QFile Status(ADir + QStringLiteral("/status"));
  if (!Status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &Line : Status.readAll().split('\n')) {
    if (Line.startsWith("Uid:")) {
      bool Ok = false;
      // The tabs become single blanks: "Uid:", 1000, 1001, 1000, 1000 gives "1000 1001 1000 1000",
      // whose first word is the real id.
      const qint64 Uid = Line.mid(4).simplified().split(' ').value(0).toLongLong(&Ok);
      return Ok ? Uid : -1;
    }
  }
  return -1;
}

} // namespace

void SetProcessSnapshotSource(TProcessSnapshotSource ASource) { SnapshotSource() = std::move(ASource); }

qint64 CurrentUserId() { return qint64(::getuid()); }

bool ProcessSnapshot(QList<TProcessEntry> &AList) {
  AList.clear();
  if (SnapshotSource())
    return SnapshotSource()(AList);
  QDir Proc(QStringLiteral("/proc"));
  if (!Proc.exists())
    return false;
  const QStringList Names = Proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &Name : Names) {
    bool Ok = false;
    const qint64 Pid = Name.toLongLong(&Ok);
    // Folders such as "sys" are no processes; their names fail the conversion.
    if (!Ok)
      continue;
    const QString Dir = QStringLiteral("/proc/") + Name;
    QString Exe = QFileInfo(Dir + QStringLiteral("/exe")).symLinkTarget();
    // The kernel adds these ten characters to the link once the executable is removed or replaced:
    // "/opt/app (deleted)" becomes "/opt/app".
    if (Exe.endsWith(QLatin1String(" (deleted)")))
      Exe.chop(10);
    if (Exe.isEmpty()) {
      QFile Cmd(Dir + QStringLiteral("/cmdline"));
      if (Cmd.open(QIODevice::ReadOnly)) {
        const QByteArray Line = Cmd.readAll();
        // A NUL ends each word of the command line. Kernel threads have an empty one, so Exe stays
        // empty and comm is read next.
        Exe = QString::fromLocal8Bit(Line.left(Line.indexOf('\0')));
      }
    }
    if (Exe.isEmpty()) {
      QFile Comm(Dir + QStringLiteral("/comm"));
      if (Comm.open(QIODevice::ReadOnly))
        Exe = QString::fromLocal8Bit(Comm.readAll()).trimmed();
    }
    if (Exe.isEmpty())
      continue; // gone meanwhile
    AList.append({Pid, QFileInfo(Exe).fileName(), ProcessUid(Dir)});
  }
  return true;
}

void RestartOwnProgram(const std::function<void()> &AEnd) {
  QString Exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (Exe.isEmpty())
    Exe = QCoreApplication::applicationFilePath();
  if (!Exe.isEmpty())
    ShellExecuteEx(Exe, QString(), 1, QStringLiteral("open"));
  // The start above does not wait, so both processes may run side by side for a while. With AEnd
  // given, this process ends only if AEnd ends it.
  if (AEnd)
    AEnd();
  else
    std::_Exit(0);
}

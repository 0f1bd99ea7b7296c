#include "platform/win/Process.h"

#include "platform/win/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

bool ProcessSnapshot(QList<TProcessEntry> &AList) {
  AList.clear();
  QDir Proc(QStringLiteral("/proc"));
  if (!Proc.exists())
    return false;
  const QStringList Names = Proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &Name : Names) {
    bool Ok = false;
    const qint64 Pid = Name.toLongLong(&Ok);
    if (!Ok)
      continue;
    const QString Dir = QStringLiteral("/proc/") + Name;
    QString Exe = QFileInfo(Dir + QStringLiteral("/exe")).symLinkTarget();
    if (Exe.endsWith(QLatin1String(" (deleted)")))
      Exe.chop(10);
    if (Exe.isEmpty()) {
      QFile Cmd(Dir + QStringLiteral("/cmdline"));
      if (Cmd.open(QIODevice::ReadOnly)) {
        const QByteArray Line = Cmd.readAll();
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
    AList.append({Pid, QFileInfo(Exe).fileName()});
  }
  return true;
}

void RestartOwnProgram(const std::function<void()> &AEnd) {
  QString Exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (Exe.isEmpty())
    Exe = QCoreApplication::applicationFilePath();
  if (!Exe.isEmpty())
    ShellExecuteEx(Exe, QString(), 1, QStringLiteral("open"));
  if (AEnd)
    AEnd();
  else
    std::_Exit(0);
}

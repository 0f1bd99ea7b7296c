#include "platform/rtl/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolder() {
  // One folder for the hotel program, the notification program and the set-up, wherever
  // the program files are: never the build or installation folder.
  QString Dir = qEnvironmentVariable("MISAFIRA_HOME");
  if (Dir.isEmpty())
    Dir = QDir::homePath() + QStringLiteral("/.local/share/Misafira");
  Dir = QDir::cleanPath(QDir(Dir).absolutePath());
  QDir().mkpath(Dir);
  if (!Dir.endsWith('/'))
    Dir += '/';
  return Dir;
}

QString FindFileIgnoringCase(const QString &ADir, const QString &AName) {
  QString Base = ADir;
  if (!Base.isEmpty() && !Base.endsWith('/'))
    Base += '/';
  if (QFileInfo::exists(Base + AName))
    return Base + AName;
  // Walk the relative path part by part, matching each part without regard to case.
  QString Current = Base.isEmpty() ? QStringLiteral("./") : Base;
  const QStringList Parts = AName.split('/', Qt::SkipEmptyParts);
  for (const QString &Part : Parts) {
    QDir D(Current);
    QString Found;
    const QStringList Entries = D.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &E : Entries)
      if (E.compare(Part, Qt::CaseInsensitive) == 0) {
        Found = E;
        break;
      }
    if (Found.isEmpty())
      return Base + AName;
    Current = D.filePath(Found) + '/';
  }
  Current.chop(1);
  return Current;
}
